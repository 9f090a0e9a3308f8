/*
 * Plays levels without a window and carries their results into the stored progress. A caller first
 * runs prepare(), which resets the program's shared state, loads the progress and registers the
 * level scenes; play() then drives one scene with a replay. record() puts a completed run into the
 * progress in memory, and finish() writes that progress out, so it belongs after the last
 * record(). Failures come back as a false or empty result with the reason in error.
 */
#include "app/HeadlessLevels.h"

#include <cmath>
#include <cstdio>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/ProgramState.h"
#include "camera/BottomLimit.h"
#include "level/CrossPlatformInputManager.h"
#include "level/InputController.h"
#include "level/LevelController.h"
#include "level/LevelResult.h"
#include "level/LevelSetup.h"
#include "level/PlayerController.h"
#include "levelfiles/LevelFile.h"
#include "levelfiles/ReplayFile.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputActions.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/prefs/DataDirectory.h"
#include "progress/CloudKeyValueStore.h"
#include "progress/FolderCloudStore.h"
#include "progress/Helper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/SceneController.h"
#include "progress/SaveStatus.h"
#include "progress/StandaloneDataHelper.h"
#include "shell/AnalyticsLog.h"
#include "shell/EventListeners.h"
#include "shell/PellimoreStatsManager.h"

namespace HeadlessLevels {

namespace {

/// The cloud folder's first synchronisation merges it into the progress, as
/// the game does at start (a run without a data directory only reads it:
/// nothing is remembered and the folder gets no file from a throw-away store).
void startCloud(const Storage& storage) {
    // Drops the store of an earlier run first, so a run without a chosen folder does not go on
    // using it.
    CloudKeyValueStore::SetInstance(nullptr);
    std::optional<std::string> folder = FolderCloudStore::ChosenFolder(storage.cloudDir);
    if (!folder) return;
    auto store = FolderCloudStore::Install(*folder);
    // The callback is set before Initialize() so that the result of the first synchronisation
    // cannot be missed.
    store->Synchronized = [](bool success) {
        if (success) EventListeners::InitialCloudSync();
    };
    store->Initialize();
}

/// Fresh statics and preferences and the project's physics settings.
bool resetProgram(const Storage& storage, std::string& error) {
    // The reset comes first because the lines after it set up the very state it clears.
    ProgramState::Reset();
    Helper::SetBuildProfile(storage.profile);
    PlayerPrefsWrapper::SetUseWrapper(true);
    if (storage.dataDir) {
        // The directory has to be set before the load that reads the progress from it.
        DataDirectory::Set(*storage.dataDir);
        StandaloneDataHelper::Initialize();
        StandaloneDataHelper::LoadLocalData();
        // A fresh data directory starts as the game's first start does.
        SceneController::CheckIfFirstTimePlaying();
        AnalyticsLog::Open(*storage.dataDir);
    } else {
        PlayerPrefsWrapper::OnSave = nullptr;  // memory only
    }
    if (!LevelSetup::loadProjectSettings()) {
        error = "the project settings " + LevelSetup::projectSettingsPath() + " cannot be read";
        return false;
    }
    // Comes after the local load, so there is progress to merge into, and after the first-run
    // check, which would wipe a folder setting stored before it.
    startCloud(storage);
    return true;
}

// The empty scenes go in ahead of the levels so that each level lands on the build index its
// catalogue entry names.
bool fillBuildList(const std::vector<LevelScenes::CatalogueEntry>& catalogue, std::string& error) {
    LevelScenes::addEmptyScenesBeforeLevels(catalogue);
    if (!LevelScenes::addToBuildList(catalogue)) {
        error = "the level scenes do not line up with the \"SceneInfo\" catalogue";
        return false;
    }
    return true;
}


}  // namespace

std::optional<std::vector<LevelScenes::CatalogueEntry>> prepare(const Storage& storage, std::string& error) {
    if (!resetProgram(storage, error)) return std::nullopt;
    std::vector<LevelScenes::CatalogueEntry> catalogue = LevelScenes::readCatalogue();
    if (catalogue.empty()) {
        error = "the \"SceneInfo\" catalogue lists no levels";
        return std::nullopt;
    }
    if (!fillBuildList(catalogue, error)) return std::nullopt;
    return catalogue;
}

// For repeated runs: the reset also clears the build list's surroundings, so the scenes are
// registered again, but the catalogue read earlier is reused.
bool prepare(const Storage& storage, const std::vector<LevelScenes::CatalogueEntry>& catalogue, std::string& error) {
    return resetProgram(storage, error) && fillBuildList(catalogue, error);
}

// The pointer returned points into the caller's catalogue, so it holds only while that vector is
// alive and unchanged. On nullptr, error tells a missing map, an unreadable one and an unlisted
// level apart.
const LevelScenes::CatalogueEntry* playableEntry(const std::vector<LevelScenes::CatalogueEntry>& catalogue, int world,
                                                 int level, std::string& error) {
    const std::string name = LevelScenes::sceneName(world, level);
    const int buildIndex = SceneController::GetBuildIndex(world, level);
    for (const LevelScenes::CatalogueEntry& e : catalogue) {
        if (e.buildIndex != buildIndex) continue;
        if (!e.mapPresent) error = "level " + name + " has no map: " + e.mapPath + " is missing";
        else if (!e.file()) error = e.error();
        else return &e;
        return nullptr;
    }
    error = "level " + name + " is not in the catalogue";
    return nullptr;
}

// The scene's builder shares ownership of a copy of the level, so the scene can be loaded after
// the caller's file is gone. The returned name is what play() takes as sceneName.
std::string addLevelFileScene(const LevelFile& file) {
    auto shared = std::make_shared<const LevelFile>(file);
    std::string name = file.file;
    SceneManager::AddToBuildList(name, [shared](Scene&) { LevelScenes::build(*shared); });
    return name;
}

// Empty only when the scene fails to load; a level that is lost or never finished still gives a
// result. The trace goes to stderr, which leaves stdout free for the caller.
std::optional<LevelRunner::Result> play(const std::string& sceneName, const ReplayFile& replay, std::string& error,
                                        bool trace) {
    LevelRunner runner(sceneName);
    // Has to be added before load(), which can then refuse a scene that lacks it.
    runner.addRequirement(LevelRunner::requireComponent<BottomLimit>("a BottomLimit"));
    if (!runner.load(error)) return std::nullopt;
    // The replay's frames one by one (never expanded in memory), then the idle timeout of LevelRunner::run.
    long long frame = 1;
    ReplayCursor cursor(replay);
    // The finished check runs before each step, so replay input left over after the level ends is
    // not played.
    for (const ReplayStep* s = cursor.next(); s && !LevelRunner::finished(); s = cursor.next()) {
        const ScriptedFrame f{s->horizontal, s->jump, s->restart};
        runner.step(f);
        // Counts before the trace prints, and starts from 1, so the replay's first step is shown
        // as frame 2.
        ++frame;
        if (!trace) continue;
        if (const PlayerController* p = PlayerController::Instance) {
            const Vector3 pos = p->transform().position();
            // Hanging is told from merely touching a wall by the gravity scale being exactly zero
            // while the player hugs it.
            const Vector2 v = p->rigid ? p->rigid->velocity() : Vector2{};
            // Headless frames are one physics step each; "step" is the step's game time.
            const bool hanging = p->isHuggingWall && p->rigid && p->rigid->gravityScale() == 0.0f;
            std::fprintf(stderr, "frame %lld step %.3f t %.3f in %g %d pos %.3f %.3f vel %.2f %.2f%s%s%s%s\n", frame,
                         Time::fixedTime(), LevelController::Instance ? LevelController::Instance->timeSinceStart : 0.0f,
                         f.horizontal, f.jump ? 1 : 0, pos.x, pos.y, v.x, v.y, p->isGrounded ? " grounded" : "",
                         p->isHuggingWall ? " hugging" : "", hanging ? " hanging" : "", p->isActive ? "" : " inactive");
        }
    }
    // With an empty script the runner adds no input of its own and only waits for the outcome.
    return runner.run({});
}

void record(const LevelRunner::Result& result) {
    if (result.outcome != "completed") return;
    const auto [worldNo, levelNo, cost] = SceneController::GetLevelInfo(result.buildIndex);
    // A scene outside the numbered worlds has no progress entry to update.
    if (worldNo <= 0) return;
    // Only ever raises the unlocked level: with 5 unlocked, completing level 3 leaves 5, while
    // completing level 7 makes it 7.
    if (SceneController::GetLevelUnlockedInWorld(worldNo) < levelNo)
        SceneController::SetLevelUnlockedInWorld(worldNo, levelNo, true, true);
    LevelResult::Record(result.buildIndex, worldNo, levelNo, result.time, result.stars);
}

// Without a data directory there is nothing to write and this succeeds at once, before the cloud
// store is touched.
bool finish(const Storage& storage, std::string& error) {
    if (!storage.dataDir) return true;
    CloudKeyValueStore::Instance().Flush();
    if (StandaloneDataHelper::SaveLocalData()) return true;
    // The status text is used when there is one, so error is never left empty on a failed save.
    error = SaveStatus::Current().empty() ? "the save file could not be written" : SaveStatus::Current();
    return false;
}

std::string timeText(float seconds) { return Helper::GetFormattedTime(seconds, true); }

std::string toJson(const LevelRunner::Result& r, bool catalogued) {
    // Rounds to the four decimals printed, so 12.34567 becomes 12.3457; timeText is made from the
    // unrounded time.
    const float time = std::round(r.time * 10000.0f) / 10000.0f;
    // The level name and the cause go through the JSON library, which adds their quotes and
    // escapes; the outcome is inserted as it is, so it must stay a plain word. A level outside the
    // catalogue gets a null buildIndex, and an empty cause becomes null.
    return fmt::format(
        "{{\"level\":{},\"buildIndex\":{},\"outcome\":\"{}\",\"time\":{:.4f},\"timeText\":\"{}\",\"stars\":{},"
        "\"cause\":{},\"frames\":{},\"jumps\":{},\"wallJumps\":{}}}",
        nlohmann::json(r.level).dump(), catalogued ? std::to_string(r.buildIndex) : "null", r.outcome, time,
        timeText(r.time), r.stars, r.cause.empty() ? "null" : nlohmann::json(r.cause).dump(), r.frames, r.jumps,
        r.wallJumps);
}

}  // namespace HeadlessLevels
