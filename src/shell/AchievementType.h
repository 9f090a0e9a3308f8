#pragma once
// The achievements; the member name is the global identifier at the game services.
#include <optional>
#include <string>
#include <vector>

enum class AchievementType {
    World1Tier1 = 0, World1Tier2 = 1, World1Tier3 = 2, World1Tier4 = 3, World1Tier5 = 4,
    World2Tier1 = 5, World2Tier2 = 6, World2Tier3 = 7, World2Tier4 = 8,
    World3Tier1 = 9, World3Tier2 = 10, World3Tier3 = 11, World3Tier4 = 12,
    Stars10 = 13, Stars25 = 14, Stars50 = 15, Stars100 = 16, Stars200 = 17, Stars300 = 18, Stars400 = 19, Stars465 = 20,
    AllWorld1Stars = 21, AllWorld2Stars = 22, AllWorld3Stars = 23,
};

/// How many members AchievementType has (values 0 … COUNT − 1).
constexpr int ACHIEVEMENT_TYPE_COUNT = 24;

/// The member's name ("Stars10", …).
const char* AchievementName(AchievementType type);
/// The member with that value, if any.
std::optional<AchievementType> AchievementFromValue(int value);
/// Every member's name in value order.
std::vector<std::string> AllAchievementNames();
