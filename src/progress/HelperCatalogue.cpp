// Helper's builders of the catalogue tables from the "SceneInfo" resource.
#include <algorithm>

#include "platform/core/Log.h"
#include "progress/Helper.h"
#include "progress/ProgressHooks.h"
#include "progress/SceneInfo.h"
#include "progress/WorldInfo.h"

std::map<int, std::map<int, int>> Helper::GetWorldInfo() {
    std::map<int, std::map<int, int>> worlds;
    auto numbers = SceneInfo::Load();
    if (!numbers) return worlds;
    // The first number is the build index of the first level; number w is the level count of world
    // w. With 2, 3, 0, 4, world 1 gets indices 2 to 4, world 2 gets no entry, and world 3 gets 5
    // to 8.
    int a = (*numbers)[0];
    for (std::size_t w = 1; w < numbers->size(); ++w) {
        const int n = (*numbers)[w];
        if (n != 0) {
            auto& levels = worlds[static_cast<int>(w)];
            for (int level = 1; level <= n; ++level) levels[level] = a + level - 1;
        }
        // Must advance by the same rule as in GetLevelInfo, or the two tables would disagree on
        // build indices.
        a += n;
    }
    return worlds;
}

std::map<int, std::array<int, 3>> Helper::GetLevelInfo() {
    std::map<int, std::array<int, 3>> levels;
    auto numbers = SceneInfo::Load();
    if (!numbers) return levels;
    std::vector<const WorldInfo*> panels;
    // Without a menu or a hook the panel list stays empty, and all levels cost 0 with no warning.
    if (ProgressHooks::MainMenuExists() && ProgressHooks::MenuController_worldInfos)
        panels = ProgressHooks::MenuController_worldInfos();
    int a = (*numbers)[0];
    for (std::size_t w = 1; w < numbers->size(); ++w) {
        const int n = (*numbers)[w];
        std::vector<int> costs;
        if (panels.size() >= w && panels[w - 1]) {
            int position = 0;
            // tillLevel is the last level a tier covers, counted from the world's start. Tiers
            // ending at 2 and 5 price levels 1–2 and 3–5; a tier that ends no later than an
            // earlier one adds nothing.
            for (const auto& tier : panels[w - 1]->cost) {
                for (; position < tier.tillLevel; ++position) costs.push_back(tier.getCost());
                position = std::max(position, tier.tillLevel);
            }
            if (static_cast<int>(costs.size()) < n)
                Log::warningf("Catalogue: world {}'s cost tiers end at level {} but it has {} levels; "
                              "the levels beyond cost 0",
                              w, costs.size(), n);
        }
        for (int level = 1; level <= n; ++level) {
            // Levels count from 1 and costs from 0; tiers that reach past the world's last level
            // are simply not read.
            const int cost = static_cast<std::size_t>(level) <= costs.size() ? costs[static_cast<std::size_t>(level - 1)] : 0;
            levels[a + level - 1] = {static_cast<int>(w), level, cost};
        }
        a += n;
    }
    return levels;
}
