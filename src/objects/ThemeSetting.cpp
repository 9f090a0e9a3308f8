/*
 * Reads the interface colours from JSON and hands them out by world and selection. One table,
 * FIELDS, ties each JSON entry to its struct member, and both the loader and the built-in fallback
 * walk it. Shipped loads the packaged file on first use and falls back to the built-in colours if
 * that fails.
 */
#include "objects/ThemeSetting.h"


#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/FileRead.h"
#include "platform/core/Log.h"

namespace {

constexpr const char* SHIPPED_FILE = "worlds/ThemeSetting.json";

/// "#rrggbb" or "#rrggbbaa".
bool parseHex(const std::string& s, Color& out) {
    // Only the two full lengths pass, so the loop below always finds whole pairs and v is never
    // overrun.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha starts at 255, so the six-digit form is opaque.
    unsigned v[4] = {0, 0, 0, 255};
    // i steps over pairs and the digits start at i + 1, past the '#'. "#ff8000" gives the pairs
    // ff, 80 and 00, stored as 255, 128 and 0, which become 1.0, about 0.5 and 0.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const std::string pair = s.substr(i + 1, 2);
        // Checked before std::stoul, which throws on text without digits and would accept a sign
        // or stop quietly at a bad second character.
        if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
        v[i / 2] = static_cast<unsigned>(std::stoul(pair, nullptr, 16));
    }
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

struct Field {
    const char* group;
    const char* name;
    // A pointer to member, so one loop can fill any colour through t.*member.
    Color ThemeSetting::*member;
};

// A colour added to ThemeSetting needs a row here, or neither Load nor readable sets it. The names
// must match the JSON keys letter for letter, including "Hightlight".
constexpr Field FIELDS[] = {
    {"Background Image", "backgroundColor1", &ThemeSetting::backgroundColor1},
    {"Background Image", "backgroundHightlightColor1", &ThemeSetting::backgroundHightlightColor1},
    {"Background Image", "backgroundColor2", &ThemeSetting::backgroundColor2},
    {"Background Image", "backgroundHightlightColor2", &ThemeSetting::backgroundHightlightColor2},
    {"Background Image", "backgroundColor3", &ThemeSetting::backgroundColor3},
    {"Background Image", "backgroundHightlightColor3", &ThemeSetting::backgroundHightlightColor3},
    {"Text Control", "textColor1", &ThemeSetting::textColor1},
    {"Text Control", "textHighlightColor1", &ThemeSetting::textHighlightColor1},
    {"Text Control", "textColor2", &ThemeSetting::textColor2},
    {"Text Control", "textHighlightColor2", &ThemeSetting::textHighlightColor2},
    {"Text Control", "textColor3", &ThemeSetting::textColor3},
    {"Text Control", "textHighlightColor3", &ThemeSetting::textHighlightColor3},
};

ThemeSetting readable() {
    // Near-white on a dark grey: 4.5:1 or better whatever the world.
    const Color bg{0.2f, 0.2f, 0.24f, 1.0f}, hl{0.34f, 0.34f, 0.4f, 1.0f}, text{0.96f, 0.96f, 0.98f, 1.0f};
    ThemeSetting t;
    for (const Field& f : FIELDS) t.*f.member = std::string(f.group) == "Text Control" ? text : bg;
    // Comes after the loop, which has given the highlighted backgrounds the normal background
    // colour.
    t.backgroundHightlightColor1 = t.backgroundHightlightColor2 = t.backgroundHightlightColor3 = hl;
    return t;
}

}  // namespace

// The pointer refers into this object, so it is valid only as long as the ThemeSetting is.
const Color* ThemeSetting::background(int worldNo, bool selected) const {
    switch (worldNo) {
        case 1: return selected ? &backgroundHightlightColor1 : &backgroundColor1;
        case 2: return selected ? &backgroundHightlightColor2 : &backgroundColor2;
        case 3: return selected ? &backgroundHightlightColor3 : &backgroundColor3;
        default: return nullptr;
    }
}

const Color* ThemeSetting::text(int worldNo, bool selected) const {
    switch (worldNo) {
        case 1: return selected ? &textHighlightColor1 : &textColor1;
        case 2: return selected ? &textHighlightColor2 : &textColor2;
        case 3: return selected ? &textHighlightColor3 : &textColor3;
        default: return nullptr;
    }
}

bool ThemeSetting::Load(const std::string& path, ThemeSetting& out, std::string& error) {
    const FileRead::Result file = FileRead::read(path, FileRead::MAX_SETTINGS_BYTES);
    if (!file.ok()) {
        error = FileRead::describe(path, file);
        return false;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(file.text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    // Filled apart from out, so a file that fails halfway leaves the caller's colours untouched.
    ThemeSetting t;
    for (const Field& f : FIELDS) {
        const auto group = j.find(f.group);
        if (group == j.end() || !group->is_object()) {
            error = fmt::format("{}: the group \"{}\" is missing", path, f.group);
            return false;
        }
        const auto value = group->find(f.name);
        // The order matters: the type is checked before the string is taken, and parseHex writes
        // straight into the member. The first bad field ends the load and is the one named in the
        // error.
        if (value == group->end() || !value->is_string() || !parseHex(value->get<std::string>(), t.*f.member)) {
            error = fmt::format("{}: \"{}\" / \"{}\" needs a colour written #rrggbb or #rrggbbaa", path, f.group, f.name);
            return false;
        }
    }
    out = t;
    return true;
}

const ThemeSetting& ThemeSetting::Shipped() {
    // A function-local static runs this once, so a broken file is logged a single time and later
    // calls return the same object.
    static const ThemeSetting shipped = [] {
        ThemeSetting t;
        std::string error;
        if (Load(Assets::path(SHIPPED_FILE), t, error)) return t;
        Log::errorf("ThemeSetting: {}; the interface uses plain readable colours", error);
        return readable();
    }();
    return shipped;
}
