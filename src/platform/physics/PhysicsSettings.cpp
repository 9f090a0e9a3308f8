/*
 * Turns JSON text into a complete PhysicsSettings or nothing at all. LoadFile reads the file and
 * hands its text to Parse, which runs the internal parse function and turns what that throws into
 * a log line and an empty result. Parsing starts from Defaults, so an absent key keeps its
 * default. Layer names are settled before the collision lists that refer to them, and the matrix
 * is then written through setCollision, which keeps it symmetric.
 */
#include "platform/physics/PhysicsSettings.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/FileRead.h"
#include "platform/core/Log.h"

using nlohmann::json;

PhysicsSettings PhysicsSettings::Defaults() {
    PhysicsSettings s;
    s.layerNames[0] = "Default";
    // The member's own initial value is all zero bits, with which no pair collides; this fill is
    // what makes colliding the default.
    s.collisionMatrix.fill(0xFFFFFFFFu);
    return s;
}

void PhysicsSettings::setCollision(int layerA, int layerB, bool collide) {
    if (layerA < 0 || layerA >= LAYER_COUNT || layerB < 0 || layerB >= LAYER_COUNT) {
        Log::warningf("Physics settings: layer pair ({}, {}) refused (layers are 0 to 31)", layerA, layerB);
        return;
    }
    // Both rows change together, so collides answers the same whichever way round a pair is given.
    // For layers 3 and 5, bit 5 (0x20) changes in row 3 and bit 3 (0x08) in row 5.
    std::uint32_t bitB = 1u << layerB, bitA = 1u << layerA;
    if (collide) {
        collisionMatrix[layerA] |= bitB;
        collisionMatrix[layerB] |= bitA;
    } else {
        collisionMatrix[layerA] &= ~bitB;
        collisionMatrix[layerB] &= ~bitA;
    }
}

bool PhysicsSettings::collides(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= LAYER_COUNT || layerB < 0 || layerB >= LAYER_COUNT) return false;
    // The shift binds tighter than &, so layerB's bit moves down to bit 0 before it is masked.
    return (collisionMatrix[layerA] >> layerB & 1u) != 0;
}

namespace {

// Carries a message from any depth of parsing out to Parse. It has no base class, so it needs a
// catch clause of its own there.
struct ParseError {
    std::string what;
};

[[noreturn]] void fail(std::string what) { throw ParseError{std::move(what)}; }

float readNumber(const json& j, const char* key) {
    if (!j.is_number()) fail(fmt::format("\"{}\" must be a number", key));
    float v = j.get<float>();
    // A number can be valid JSON and still exceed float's range: 1e39 ends up as infinity and is
    // refused here.
    if (!std::isfinite(v)) fail(fmt::format("\"{}\" must be finite", key));
    return v;
}

int readInt(const json& j, const char* key, int lo, int hi) {
    // The test is on the JSON type, not the value: 8.0 is stored as a floating-point number and is
    // refused.
    if (!j.is_number_integer()) fail(fmt::format("\"{}\" must be a whole number", key));
    long long v = j.get<long long>();
    // Checked while still a long long: narrowed first, 4294967297 would turn into 1 and pass.
    if (v < lo || v > hi) fail(fmt::format("\"{}\" must be within {} to {} (got {})", key, lo, hi, v));
    return static_cast<int>(v);
}

int layerByName(const PhysicsSettings& s, const std::string& name, const char* where) {
    for (int i = 0; i < PhysicsSettings::LAYER_COUNT; ++i)
        if (s.layerNames[i] == name) return i;
    // No return value is needed after this, as fail always throws.
    fail(fmt::format("{} names the unknown layer \"{}\"", where, name));
}

PhysicsSettings parse(const json& root) {
    if (!root.is_object()) fail("the top level must be an object");
    PhysicsSettings s = PhysicsSettings::Defaults();
    for (const auto& [key, value] : root.items()) {
        if (key == "gravity") {
            if (!value.is_array() || value.size() != 2) fail("\"gravity\" must be [x, y]");
            s.gravity = {readNumber(value[0], "gravity"), readNumber(value[1], "gravity")};
        } else if (key == "fixedTimestep") {
            float step = readNumber(value, "fixedTimestep");
            if (!(step >= PhysicsSettings::MIN_FIXED_TIMESTEP && step <= PhysicsSettings::MAX_FIXED_TIMESTEP))
                fail(fmt::format("\"fixedTimestep\" must be within [1/240, 1/30] s (got {})", step));
            s.fixedTimestep = step;
        } else if (key == "velocityIterations") {
            s.velocityIterations = readInt(value, "velocityIterations", 1, 100);
        } else if (key == "positionIterations") {
            s.positionIterations = readInt(value, "positionIterations", 1, 100);
        } else if (key == "queriesHitTriggers") {
            if (!value.is_boolean()) fail("\"queriesHitTriggers\" must be true or false");
            s.queriesHitTriggers = value.get<bool>();
        } else if (key == "queriesStartInColliders") {
            if (!value.is_boolean()) fail("\"queriesStartInColliders\" must be true or false");
            s.queriesStartInColliders = value.get<bool>();
        } else if (key == "layers" || key == "collisions") {
            // Read below, layers first.
        } else if (key == "playerSize") {
            // The player's box: checked and used by the level (LevelSetup), not by the world.
            s.gameSettings[key] = value.dump();
        } else {
            // One unknown key rejects the whole text, so a misspelt setting is reported instead of
            // silently keeping its default.
            fail(fmt::format("unknown setting \"{}\"", key));
        }
    }
    // This waits until the loop is over because the library walks object keys in sorted order:
    // "collisions" would come before "layers" and be looked up among the default names.
    if (root.contains("layers")) {
        const json& layers = root["layers"];
        if (!layers.is_object()) fail("\"layers\" must map layer names to numbers");
        // A given "layers" object replaces the default names altogether; number 0 gets "Default"
        // back below only if no entry claimed it.
        s.layerNames.fill("");
        for (const auto& [name, number] : layers.items()) {
            if (name.empty()) fail("\"layers\" holds an empty layer name");
            int n = readInt(number, "layers", 0, PhysicsSettings::LAYER_COUNT - 1);
            // Empty names were refused above, so a non-empty slot can only mean an earlier entry
            // took this number.
            if (!s.layerNames[n].empty())
                fail(fmt::format("layers \"{}\" and \"{}\" share number {}", s.layerNames[n], name, n));
            s.layerNames[n] = name;
        }
        if (s.layerNames[0].empty()) s.layerNames[0] = "Default";
    }
    if (root.contains("collisions")) {
        // name -> layers it collides with; a layer left out collides with all.
        const json& col = root["collisions"];
        if (!col.is_object()) fail("\"collisions\" must map layer names to lists of layer names");
        // Holds each layer's one-sided wishes apart from the matrix, since a pair can be decided
        // only once both lists have been read.
        std::array<std::uint32_t, PhysicsSettings::LAYER_COUNT> allowed;
        allowed.fill(0xFFFFFFFFu);
        for (const auto& [name, list] : col.items()) {
            int a = layerByName(s, name, "\"collisions\"");
            if (!list.is_array()) fail(fmt::format("\"collisions\" of \"{}\" must be a list of layer names", name));
            // Starting from zero makes a list exhaustive: an empty one collides with nothing, and
            // a layer must name itself to collide with itself.
            std::uint32_t bits = 0;
            for (const json& other : list) {
                if (!other.is_string()) fail(fmt::format("\"collisions\" of \"{}\" must hold layer names", name));
                bits |= 1u << layerByName(s, other.get<std::string>(), fmt::format("\"collisions\" of \"{}\"", name).c_str());
            }
            allowed[a] = bits;
        }
        // A pair collides only when both sides allow it.
        for (int i = 0; i < PhysicsSettings::LAYER_COUNT; ++i)
            for (int j = 0; j < PhysicsSettings::LAYER_COUNT; ++j)
                s.setCollision(i, j, (allowed[i] >> j & 1u) && (allowed[j] >> i & 1u));
    }
    return s;
}

}  // namespace

std::optional<PhysicsSettings> PhysicsSettings::Parse(const std::string& text, const std::string& sourceName) {
    // The false turns the library's exceptions off for syntax errors; a discarded value comes back
    // instead.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        Log::errorf("Physics settings '{}': not valid JSON", sourceName);
        return std::nullopt;
    }
    try {
        return parse(root);
    } catch (const ParseError& e) {
        Log::errorf("Physics settings '{}': {}", sourceName, e.what);
    } catch (const json::exception& e) {
        Log::errorf("Physics settings '{}': {}", sourceName, e.what());
    }
    return std::nullopt;
}

std::optional<PhysicsSettings> PhysicsSettings::LoadFile(const std::string& path) {
    // The read is given a size limit; whatever makes it fail is logged below and ends in an empty
    // result.
    FileRead::Result file = FileRead::read(path, FileRead::MAX_SETTINGS_BYTES);
    if (!file.ok()) {
        Log::errorf("Physics settings '{}': {}", path,
                    file.status == FileRead::Status::Missing ? "the file does not exist" : file.problem);
        return std::nullopt;
    }
    return Parse(file.text, path);
}
