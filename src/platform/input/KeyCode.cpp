/*
 * Turns key, pad button and pad axis names into enum values, and key values back into names. Three
 * tables hold each name at the index of its enum value, so a linear search gets the value by
 * casting the index. Matching is exact and case-sensitive.
 */
#include "KeyCode.h"

#include <array>
#include <string_view>

namespace {
// Entry order must follow KeyCode exactly. A surplus name fails to compile, but a missing one
// leaves a null pointer at the end, which the search would then compare against.
constexpr std::array<const char*, static_cast<std::size_t>(KeyCode::Count)> KEY_NAMES = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "BackQuote", "Minus", "Equals", "Comma", "Period", "Slash",
};
constexpr std::array<const char*, static_cast<std::size_t>(PadButton::Count)> BUTTON_NAMES = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder", "RightShoulder",
    "DpadUp", "DpadDown", "DpadLeft", "DpadRight",
};
constexpr std::array<const char*, static_cast<std::size_t>(PadAxis::Count)> AXIS_NAMES = {
    "LeftX", "LeftY", "RightX", "RightY", "TriggerLeft", "TriggerRight",
};
}  // namespace

KeyCode keyCodeFromName(const std::string& name) {
    // Starts at 1 because "None" gives KeyCode::None through the final return anyway.
    for (std::size_t i = 1; i < KEY_NAMES.size(); ++i)
        if (name == KEY_NAMES[i]) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

const char* keyCodeName(KeyCode key) {
    // A value past the table, such as KeyCode::Count, reads as "None".
    const auto i = static_cast<std::size_t>(key);
    return i < KEY_NAMES.size() ? KEY_NAMES[i] : "None";
}

PadButton padButtonFromName(const std::string& name) {
    for (std::size_t i = 0; i < BUTTON_NAMES.size(); ++i)
        if (name == BUTTON_NAMES[i]) return static_cast<PadButton>(i);
    // Index 0 is a real button, so Count marks the failure instead.
    return PadButton::Count;
}

PadAxis padAxisFromName(const std::string& name) {
    for (std::size_t i = 0; i < AXIS_NAMES.size(); ++i)
        if (name == AXIS_NAMES[i]) return static_cast<PadAxis>(i);
    return PadAxis::Count;
}
