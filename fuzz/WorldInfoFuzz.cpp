// Fuzzes the world data files: any text is refused or gives a world whose
// cost tiers the catalogue can read.
#include "FuzzSupport.h"
#include "progress/WorldInfo.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto info = WorldInfo::Parse(Fuzz::text(data, size), "world.json");
    if (!info) return 0;
    for (const WorldInfo::LevelCost& tier : info->cost) {
        const int cost = tier.getCost();
        if (cost < 0 || cost > 10) Fuzz::finding("a tier's cost is outside One to Ten");
    }
    return 0;
}
