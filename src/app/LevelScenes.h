#pragma once
// Level scenes from level maps: where the maps and reference replays live, the
// level template every level scene holds, and the build list entries of the
// catalogued levels.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class LevelController;
struct LevelFile;

namespace LevelScenes {

/// assets/levels of the build (or the assets directory set at run time).
std::string levelsDirectory();
/// "<levels>/W-L.tmx" and "<levels>/W-L.replay".
std::string mapPath(int world, int level);
std::string replayPath(int world, int level);
/// The scene name of a level: "W-L".
std::string sceneName(int world, int level);

/// Builds a level scene into the scene being made: the template (level
/// settings, camera, player, level session with the input) and the map's
/// objects, in the creation order the level session and the camera need.
/// Call from a scene factory (or with the active scene empty). configureSession
/// runs before the level session is created (labels, buttons, windows). world
/// (1 to 3, from the level's catalogue entry) chooses the colours.
void build(const LevelFile& level, const std::function<void(LevelController&)>& configureSession = {},
           int world = 1);

/// Builds extra pieces into a level scene before the level (the window's heads-up
/// display and panels) and returns what hands them to its level session.
using Dressing = std::function<std::function<void(LevelController&)>()>;

/// A catalogued level's map, read the first time it is asked for (a command
/// that plays one level reads one map, not the whole catalogue). Copies of a
/// catalogue entry share it, so a map is read at most once per catalogue.
class CatalogueMap;

/// One catalogued level and its map.
struct CatalogueEntry {
    int buildIndex = -1;
    int world = 0;
    int level = 0;
    std::string mapPath;
    bool mapPresent = false;
    std::shared_ptr<CatalogueMap> map;  ///< null when the map is missing

    /// The map, read and checked on first use (its warnings logged then); null
    /// when missing or refused.
    std::shared_ptr<const LevelFile> file() const;
    /// Why the map was refused (file, object, problem); "" when it was not (or is missing).
    std::string error() const;
};

/// Every level of the "SceneInfo" catalogue in build order, with whether its
/// map exists. Maps are read when a level is first used (see CatalogueEntry).
std::vector<CatalogueEntry> readCatalogue();

/// Fills the build list up to the catalogue's first level with empty scenes
/// ("Start", "Main", "Front N"); scenes already there stay as they are.
/// Headless runs and a level opened straight from the command line have no menus.
void addEmptyScenesBeforeLevels(const std::vector<CatalogueEntry>& catalogue);

/// Appends the catalogued levels to the build list, which must already hold
/// the scenes before the first level. A level whose map is missing or refused
/// keeps its build index but cannot be loaded: loading it logs an error naming
/// the map and keeps the current scene. Returns false (logged) when the
/// catalogue cannot be read or the build list does not line up. dressing, when
/// given, runs in every level scene as it is built (headless levels have none).
bool addToBuildList(const std::vector<CatalogueEntry>& catalogue, const Dressing& dressing = {});

/// Whether loading buildIndex builds a level from its map: false for a level
/// whose map is missing or refused and for scenes that are not levels.
bool loadsLevel(int buildIndex);

}  // namespace LevelScenes
