#pragma once
// What the headless level commands (run, levels check) share: a fresh program
// with the catalogued levels in the build list, one replayed attempt, and the
// one-line JSON report of it.
#include <optional>
#include <string>
#include <vector>

#include "app/LevelScenes.h"
#include "level/LevelRunner.h"
#include "progress/Helper.h"

struct LevelFile;
struct ReplayFile;

namespace HeadlessLevels {

/// Where the preferences come from: none = a fresh, empty store in memory
/// (the player's save is never touched); a directory = its save file.
/// A cloud folder (given, or remembered in the save) is merged in at the start
/// and written with the results at finish().
struct Storage {
    std::optional<std::string> dataDir;
    /// --cloud-dir DIR ("" forgets the remembered one).
    std::optional<std::string> cloudDir;
    /// --profile desktop|phone|tv.
    Helper::BuildProfile profile = Helper::BuildProfile::Desktop();
};

/// A fresh program: no objects, fresh statics and preferences, the project's
/// physics settings, and the build list (the scenes before the first level,
/// which hold nothing headless, then every catalogued level). Returns the
/// catalogue, or nothing after writing the reason to error.
std::optional<std::vector<LevelScenes::CatalogueEntry>> prepare(const Storage& storage, std::string& error);
/// The same fresh program with a catalogue prepare() already read (its maps
/// are not read again); false after writing the reason to error.
bool prepare(const Storage& storage, const std::vector<LevelScenes::CatalogueEntry>& catalogue, std::string& error);

/// The catalogued level W-L whose map was read, or nullptr after writing why
/// to error: "level 9-9 is not in the catalogue", "level 1-12 has no map:
/// PATH is missing" or the map's refusal.
const LevelScenes::CatalogueEntry* playableEntry(const std::vector<LevelScenes::CatalogueEntry>& catalogue, int world,
                                                 int level, std::string& error);

/// Appends a level read from a map file outside the catalogue; returns its scene name.
std::string addLevelFileScene(const LevelFile& file);

/// Loads the scene and plays the replay; nothing (error set) when the level
/// does not load. trace: one line per replayed frame (player position,
/// velocity, ground and wall state) to stderr, for designers tuning a replay.
std::optional<LevelRunner::Result> play(const std::string& sceneName, const ReplayFile& replay, std::string& error,
                                        bool trace = false);

/// A completed run of a catalogued level is stored as the game stores it: the
/// level counts as unlocked, a new best time and its stars are kept, and the
/// statistics and achievements hear of it. Other outcomes store nothing.
void record(const LevelRunner::Result& result);

/// Writes the preferences back when a data directory is in use, and the
/// cloud folder's file when one is in use; false with the reason in error
/// when the save could not be written.
bool finish(const Storage& storage, std::string& error);

/// {"level":"1-1","buildIndex":2,"outcome":"completed","time":4.2167,"timeText":"00:04:217",
///  "stars":3,"cause":null,"frames":312,"jumps":3,"wallJumps":0}
/// buildIndex is null for a level that is not catalogued.
std::string toJson(const LevelRunner::Result& r, bool catalogued);

/// "00:04:217": minutes, seconds, milliseconds.
std::string timeText(float seconds);

}  // namespace HeadlessLevels
