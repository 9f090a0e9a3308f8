#pragma once
// The player's lifetime statistics; the member name is the preference key.
enum class HeroStatisticType {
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

/// The member's name, used as its preference key ("TotalJumps", …).
const char* HeroStatisticKey(HeroStatisticType type);
