// `pellimore run --level W-L --replay FILE` (or `--level-file MAP.tmx`, or
// neither when the replay names its level): one attempt played headless from a
// replay, reported as one JSON line.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/CommandRegistry.h"
#include "app/HeadlessLevels.h"
#include "app/LevelClassList.h"
#include "levelfiles/LevelFile.h"
#include "levelfiles/ReplayFile.h"
#include "platform/core/Log.h"
#include "platform/prefs/DataDirectory.h"
#include "progress/Helper.h"

namespace {

constexpr int EXIT_BAD_ARGUMENTS = 2;
constexpr int EXIT_NOT_SAVED = 1;

int usage(const std::string& problem) {
    std::fprintf(stderr, "pellimore run: %s\n", problem.c_str());
    std::fprintf(
        stderr,
        "usage: pellimore run [--level W-L | --level-file MAP.tmx] --replay FILE [--data-dir DIR] [--cloud-dir DIR]\n"
        "                     [--profile desktop|phone|tv] [--trace]\n"
        "Without --level or --level-file the replay's own \"level W-L\" line names the level; a replay\n"
        "of a map outside the catalogue names none and needs --level-file MAP.tmx.\n");
    return EXIT_BAD_ARGUMENTS;
}

// Works in stages: read the options, check how they combine, parse the replay, settle which level
// to play, prepare storage, play, save, print. Failures up to and including the level lookup
// return 2 with nothing on stdout. A failed play returns 1, also without JSON, so exit code 1 with
// a JSON line means that only the save failed.
int runRunCommand(const std::vector<std::string>& args) {
    std::optional<std::string> levelName, levelFile, replayFile;
    HeadlessLevels::Storage storage;
    bool trace = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves i onto it, so the loop's own ++i then
        // steps past both. The next argument is taken whatever it looks like: "--level --trace"
        // sets the level to "--trace". With nothing left it returns false and leaves out unset. An
        // option given twice keeps its last value.
        auto value = [&](std::optional<std::string>& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        bool ok = true;
        if (a == "--level") ok = value(levelName);
        else if (a == "--level-file") ok = value(levelFile);
        else if (a == "--replay") ok = value(replayFile);
        else if (a == "--data-dir") ok = value(storage.dataDir);
        else if (a == "--cloud-dir") ok = value(storage.cloudDir);
        else if (a == "--profile") {
            std::optional<std::string> name;
            ok = value(name);
            if (ok) {
                auto profile = Helper::BuildProfile::Named(*name);
                if (!profile) return usage("--profile needs desktop, phone or tv, got \"" + *name + "\"");
                storage.profile = *profile;
            }
        } else if (a == "--trace") trace = true;
        else return usage("unknown argument \"" + a + "\"");
        // a was bound before value() moved i, so it still names the option and not its value.
        if (!ok) return usage(a + " needs a value");
    }
    std::string problem;
    if (storage.dataDir && !DataDirectory::CheckArgument(*storage.dataDir, problem)) return usage(problem);
    if (levelName && levelFile) return usage("give --level or --level-file, not both");
    if (!replayFile) return usage("--replay FILE is required");
    if (storage.cloudDir && !storage.dataDir)
        return usage("--cloud-dir goes with --data-dir (a run without one keeps nothing)");

    int world = 0, level = 0;
    // Fills world and level only when --level was given; otherwise both stay 0 until the replay
    // supplies them.
    if (levelName && !parseLevelName(*levelName, world, level))
        return usage("--level \"" + *levelName + "\" is not W-L (for example 1-3)");

    ReplayParseResult replay = parseReplayFile(*replayFile);
    if (!replay.replay) {
        std::fprintf(stderr, "pellimore run: %s\n", replay.error->text().c_str());
        return EXIT_BAD_ARGUMENTS;
    }
    if (!levelName && !levelFile) {
        // World 0 marks a replay without a level line.
        if (replay.replay->world == 0)
            return usage(*replayFile +
                         " names no level (no \"level W-L\" line): give --level W-L or --level-file "
                         "MAP.tmx");
        world = replay.replay->world;
        level = replay.replay->level;
        // Setting levelName sends a level taken from the replay down the same catalogue branch as
        // --level below. World 1, level 3 becomes "1-3".
        levelName = fmt::format("{}-{}", world, level);
    } else if (levelName && replay.replay->world > 0 &&
               (replay.replay->world != world || replay.replay->level != level)) {
        // A mismatch only warns, and the command line wins. With --level-file no comparison is
        // made, since levelName is empty then.
        std::fprintf(stderr, "pellimore run: warning: %s was recorded on level %d-%d; playing it on %s\n",
                     replayFile->c_str(), replay.replay->world, replay.replay->level, levelName->c_str());
    }

    // Diagnostics go to stderr; stdout carries the one JSON line.
    Log::setSink([](LogKind, const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    // Shared by the calls below; each failing step leaves its message here for stderr.
    std::string error;
    auto catalogue = HeadlessLevels::prepare(storage, error);
    if (!catalogue) {
        std::fprintf(stderr, "pellimore run: %s\n", error.c_str());
        return EXIT_BAD_ARGUMENTS;
    }

    std::string sceneName;
    bool catalogued = false;
    if (levelName) {
        if (!HeadlessLevels::playableEntry(*catalogue, world, level, error)) {
            std::fprintf(stderr, "pellimore run: %s\n", error.c_str());
            return EXIT_BAD_ARGUMENTS;
        }
        sceneName = LevelScenes::sceneName(world, level);
        // Decides two later things: whether the result is recorded as progress, and what toJson is
        // told about the level.
        catalogued = true;
    } else {
        LevelClassList::install();
        LevelFileResult file = loadLevelFile(*levelFile);
        if (!file.level) {
            std::fprintf(stderr, "pellimore run: %s\n", file.error->text().c_str());
            return EXIT_BAD_ARGUMENTS;
        }
        // Map warnings do not stop the run; they reach stderr through the sink set above.
        for (const std::string& w : file.level->warnings) Log::warning(w);
        sceneName = HeadlessLevels::addLevelFileScene(*file.level);
    }

    std::optional<LevelRunner::Result> result = HeadlessLevels::play(sceneName, *replay.replay, error, trace);
    if (!result) {
        std::fprintf(stderr, "pellimore run: %s\n", error.c_str());
        return 1;
    }
    // Must come before finish(), which does the saving. An attempt on a map loaded from a file is
    // not recorded.
    if (catalogued) HeadlessLevels::record(*result);
    // The outcome is kept rather than acted on at once, so the attempt's JSON line is printed even
    // when saving failed.
    const bool saved = HeadlessLevels::finish(storage, error);
    std::printf("%s\n", HeadlessLevels::toJson(*result, catalogued).c_str());
    if (!saved) {
        // stdout may be buffered when it is piped, so it is flushed to put the JSON line ahead of
        // the error message.
        std::fflush(stdout);
        std::fprintf(stderr, "pellimore run: progress was not saved: %s\n", error.c_str());
        return EXIT_NOT_SAVED;
    }
    return 0;
}

}  // namespace

// Built during static initialisation, so the command is registered before main() starts.
static CommandRegistrar reg("run", "play one level headless from a replay file and report the outcome as JSON",
                            &runRunCommand);
