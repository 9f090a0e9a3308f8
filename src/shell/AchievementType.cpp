/*
 * Converts achievements between enum member, number and name, using one table indexed by the enum
 * value.
 */
#include "shell/AchievementType.h"

namespace {
// The order must match the enum values, since nothing checks it. A missing name would leave a null
// pointer at the end.
constexpr const char* NAMES[ACHIEVEMENT_TYPE_COUNT] = {
    "World1Tier1", "World1Tier2", "World1Tier3", "World1Tier4", "World1Tier5", "World2Tier1",
    "World2Tier2", "World2Tier3", "World2Tier4", "World3Tier1", "World3Tier2", "World3Tier3",
    "World3Tier4", "Stars10",     "Stars25",     "Stars50",     "Stars100",    "Stars200",
    "Stars300",    "Stars400",    "Stars465",    "AllWorld1Stars", "AllWorld2Stars", "AllWorld3Stars",
};
}  // namespace

const char* AchievementName(AchievementType type) {
    // The range is checked because an enum class variable can hold a number that has no member;
    // such a value gives an empty string.
    const int v = static_cast<int>(type);
    return v >= 0 && v < ACHIEVEMENT_TYPE_COUNT ? NAMES[v] : "";
}

std::optional<AchievementType> AchievementFromValue(int value) {
    if (value < 0 || value >= ACHIEVEMENT_TYPE_COUNT) return std::nullopt;
    return static_cast<AchievementType>(value);
}

std::vector<std::string> AllAchievementNames() { return {std::begin(NAMES), std::end(NAMES)}; }
