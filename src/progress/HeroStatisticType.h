#pragma once
// The player's lifetime statistics; each member's name is also its preference key.
#include <string>

enum class HeroStatisticType : int {
    TotalAttempts = 0,
    LevelsCompleted = 1,
    StarsEarned = 2,
    World1StarsEarned = 3,
    World2StarsEarned = 4,
    World3StarsEarned = 5,
    TotalJumps = 6,
    TotalWallJumps = 7,
    DeathByFall = 8,
    DeathBySpike = 9,
    DeathBySaw = 10,
    DeathByLaser = 11,
    DeathByMissile = 12,
};

/// The member's name ("TotalAttempts", …), the statistic's preference key; "" for other values.
const char* HeroStatisticTypeName(HeroStatisticType type);
