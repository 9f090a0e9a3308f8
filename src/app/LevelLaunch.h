#pragma once
// Opening one level straight from the command line (`pellimore play --level W-L`),
// optionally recording the attempts as replays (`--record FILE`).
#include <memory>
#include <string>

class ReplayRecorder;

namespace LevelLaunch {

/// Reads the catalogue's maps, puts the levels in the build list (after the
/// scenes before the first level, which stay as they are or are left empty)
/// and loads level W-L. false with a message naming the level or its map.
bool openLevel(const std::string& levelName, std::string& error);

/// Starts recording every attempt to path (see ReplayRecorder).
std::unique_ptr<ReplayRecorder> record(const std::string& path);

}  // namespace LevelLaunch
