/*
 * Turns a world's JSON text into a WorldInfo, or into nullopt when a required field is missing or
 * has the wrong type. LoadFromFile hands the file's text to Parse, which stops at the first such
 * problem and logs it. The result is all or nothing: one bad tier discards the whole world.
 * ShippedPath follows the directory set in TextResources, so moving that moves the world files
 * too.
 */
#include "progress/WorldInfo.h"


#include <nlohmann/json.hpp>

#include "platform/core/FileRead.h"
#include "platform/core/Log.h"
#include "progress/TextResources.h"

int WorldInfo::LevelCost::getCost() const {
    // Compared as a plain int because costFromJson casts integers unchecked, so cost may hold a
    // value with no enumerator.
    switch (static_cast<int>(cost)) {
        case One: return 1;
        case Three: return 3;
        case Five: return 5;
        case Seven: return 7;
        case Ten: return 10;
        default: return 0;
    }
}

namespace {
bool costFromJson(const nlohmann::json& j, WorldInfo::LevelCost::CostNumber& out) {
    static const char* const names[] = {"One", "Three", "Five", "Seven", "Ten"};
    if (j.is_number_integer()) {
        // The number is the enum value, not the stars: 3 means Seven, so getCost gives 7.
        out = static_cast<WorldInfo::LevelCost::CostNumber>(j.get<int>());
        return true;
    }
    if (j.is_string())
        for (int i = 0; i < 5; ++i)
            if (j.get<std::string>() == names[i]) {
                // The names stand in enum order, so the index is the value: "Five" is found at 2,
                // which is Five.
                out = static_cast<WorldInfo::LevelCost::CostNumber>(i);
                return true;
            }
    return false;
}
}  // namespace

std::optional<WorldInfo> WorldInfo::Parse(const std::string& text, const std::string& sourceName) {
    // With exceptions turned off, bad syntax comes back as a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::errorf("WorldInfo: {} is not a JSON object", sourceName);
        return std::nullopt;
    }
    WorldInfo info;
    auto intField = [&](const char* name, int& out) {
        auto it = j.find(name);
        if (it == j.end() || !it->is_number_integer()) {
            Log::errorf("WorldInfo: {}: \"{}\" must be an integer", sourceName, name);
            return false;
        }
        out = it->get<int>();
        return true;
    };
    if (!intField("worldNo", info.worldNo) || !intField("unlocksAt", info.unlocksAt)) return std::nullopt;
    // The sky is optional: when missing or not a string it stays empty and nothing is logged.
    if (auto it = j.find("skybox"); it != j.end() && it->is_string()) info.skybox = it->get<std::string>();
    auto tiers = j.find("cost");
    if (tiers == j.end() || !tiers->is_array()) {
        Log::errorf("WorldInfo: {}: \"cost\" must be an array of tiers", sourceName);
        return std::nullopt;
    }
    for (std::size_t i = 0; i < tiers->size(); ++i) {
        const auto& t = (*tiers)[i];
        LevelCost tier;
        // The order matters: contains must come before [], which on a const object requires the
        // key to exist.
        if (!t.is_object() || !t.contains("tillLevel") || !t["tillLevel"].is_number_integer() || !t.contains("cost") ||
            !costFromJson(t["cost"], tier.cost)) {
            Log::errorf("WorldInfo: {}: cost tier {} needs an integer \"tillLevel\" and a \"cost\" of One, Three, "
                        "Five, Seven or Ten",
                        sourceName, i + 1);
            return std::nullopt;
        }
        tier.tillLevel = t["tillLevel"].get<int>();
        info.cost.push_back(tier);
    }
    return info;
}

std::optional<WorldInfo> WorldInfo::LoadFromFile(const std::string& path) {
    FileRead::Result file = FileRead::read(path, FileRead::MAX_SETTINGS_BYTES);
    if (!file.ok()) {
        Log::errorf("WorldInfo: {}", FileRead::describe(path, file));
        return std::nullopt;
    }
    return Parse(file.text, path);
}

std::string WorldInfo::ShippedPath(int worldNo) {
    return TextResources::AssetsDirectory() + "/worlds/world" + std::to_string(worldNo) + ".json";
}
