#pragma once
// A world's authored data: its number, the level of the previous world that
// opens it, its sky and its cost tiers. Shipped as JSON files in assets/worlds/:
//   {"worldNo": 2, "unlocksAt": 35, "skybox": "world2",
//    "cost": [{"tillLevel": 10, "cost": "One"}, ...]}
// ("cost" also accepts the enum value as a number).
#include <optional>
#include <string>
#include <vector>

class WorldInfo {
public:
    struct LevelCost {
        enum CostNumber : int { One = 0, Three = 1, Five = 2, Seven = 3, Ten = 4 };

        int tillLevel = 0;   ///< number of the last level of this tier
        CostNumber cost = One;

        /// Stars the tier costs: 1, 3, 5, 7, 10; 0 for any other value.
        int getCost() const;
    };

    int worldNo = 0;
    int unlocksAt = 0;       ///< level number of the previous world that opens this one
    std::string skybox;      ///< name of the sky material shown behind the main menu
    std::vector<LevelCost> cost;  ///< tiers in level order

    /// Reads one world file. Problems are logged with the file name and the
    /// field; nullopt when the file cannot be used.
    static std::optional<WorldInfo> LoadFromFile(const std::string& path);
    /// The same from text; sourceName names it in messages.
    static std::optional<WorldInfo> Parse(const std::string& text, const std::string& sourceName);
    /// assets/worlds/world<n>.json of the shipped game (n = 1, 2, 3).
    static std::string ShippedPath(int worldNo);
};
