// Fuzzes the level loader: any bytes are refused with the file and a reason,
// or give a level that is built into a scene and played for 60 frames of
// input taken from the map's own bytes. A crash, an assertion of the physics
// engine, a hang or a sanitizer report is a finding.
#include <optional>

#include "FuzzSupport.h"
#include "app/HeadlessLevels.h"
#include "levelfiles/LevelFile.h"
#include "level/LevelRunner.h"

namespace {

/// Frames each accepted map is played for: one second of play at 60 frames per second.
constexpr int PLAY_FRAMES = 60;

std::optional<std::vector<LevelScenes::CatalogueEntry>>& catalogue() {
    static std::optional<std::vector<LevelScenes::CatalogueEntry>> c;
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::quietLog();
    std::string error;
    catalogue() = HeadlessLevels::prepare(HeadlessLevels::Storage{}, error);
    if (!catalogue()) Fuzz::finding("the shipped catalogue does not load");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LevelFileResult r = loadLevelFileFromString(Fuzz::text(data, size), "fuzz.tmx");
    if (r.level.has_value() == r.error.has_value()) Fuzz::finding("a map must be either accepted or refused");
    if (!r.level) return 0;
    std::string error;
    if (!HeadlessLevels::prepare(HeadlessLevels::Storage{}, *catalogue(), error)) Fuzz::finding("fresh program failed");
    const std::string scene = HeadlessLevels::addLevelFileScene(*r.level);
    LevelRunner runner(scene);
    if (!runner.load(error)) return 0;  // e.g. no fall line: refused with a message, fine
    // Run left or right and jump as the map's own bytes say, so different maps get different play.
    for (int i = 0; i < PLAY_FRAMES && !LevelRunner::finished(); ++i) {
        const std::uint8_t b = data[static_cast<std::size_t>(i) % size];
        runner.step({(b & 2) ? 1.0f : -1.0f, (b & 1) != 0, false});
    }
    return 0;
}
