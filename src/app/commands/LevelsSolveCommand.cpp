// `pellimore levels solve W-L [--budget SECONDS] [--out FILE]`: searches for
// the fastest replay it can find that completes the level (LevelSolver),
// checks it on a fresh program, and writes it to FILE (or stdout). A level no
// search completes within the budget exits 1, naming the closest point reached.
// The replay names its level ("level W-L") whenever the map is a catalogued
// level's, also when it was given with --level-file, so `pellimore run
// --replay FILE` plays it as it stands.
#include "app/commands/LevelsSolveCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "app/HeadlessLevels.h"
#include "app/LevelSolver.h"
#include "app/ProgressField.h"
#include "camera/BottomLimit.h"
#include "level/LevelSetup.h"
#include "levelfiles/LevelFile.h"
#include "levelfiles/ReplayFile.h"
#include "platform/core/Log.h"

namespace {

// Turns a level choice into a checked replay text. The arguments settle on one map, named W-L or
// given as a file, which is loaded both as a scene for the runner and as the data behind the
// distance field that the solver is given. A found replay is played again after a second prepare,
// and its text is written only when that run also completes. World and level stay 0 when the map
// matches no catalogue entry, and the later steps rely on that. Replay text goes to stdout or the
// output file, all messages to stderr.
constexpr int EXIT_FAILED = 1;
// Returned for a bad command line, and also when the first prepare, the level lookup or reading
// the map fails. Everything from loading the scene onwards fails with EXIT_FAILED.
constexpr int EXIT_BAD_ARGUMENTS = 2;
/// Processes searching at once unless --jobs says otherwise: a share of a
/// machine that others use too.
constexpr unsigned DEFAULT_MAX_JOBS = 4;

// Returns the exit code, so that argument checks can print and leave in one statement: return
// usage(...).
int usage(const std::string& problem) {
    std::fprintf(stderr, "pellimore levels solve: %s\n", problem.c_str());
    std::fprintf(stderr,
                 "usage: pellimore levels solve (W-L | --level-file MAP.tmx) [--budget SECONDS] [--out FILE] "
                 "[--jobs N] [--beam N] [--data-dir DIR]\n"
                 "The replay names its level (\"level W-L\") when the map is a catalogued level's, also one given\n"
                 "with --level-file (assets/levels/1-3.tmx): `pellimore run --replay FILE` plays it. A map outside\n"
                 "the catalogue has no W-L: its replay names no level, and is played with\n"
                 "`pellimore run --level-file MAP.tmx --replay FILE`.\n");
    return EXIT_BAD_ARGUMENTS;
}

/// The catalogued level whose map is the file at path (the same file, by
/// whatever path it was given), or nullptr when it is none of them.
const LevelScenes::CatalogueEntry* catalogueEntryOfFile(const std::vector<LevelScenes::CatalogueEntry>& catalogue,
                                                        const std::string& path) {
    // The result points into the catalogue passed in, so it is valid only while that vector lives
    // unchanged.
    for (const LevelScenes::CatalogueEntry& e : catalogue) {
        std::error_code ec;
        // The error_code overload returns false instead of throwing, so a path that does not exist
        // simply matches nothing here and is reported later, when the map is loaded.
        if (e.mapPresent && std::filesystem::equivalent(e.mapPath, path, ec)) return &e;
    }
    return nullptr;
}

// On false, out may already hold a rejected number, so callers must not use it.
bool parsePositive(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        // std::stod stops at the first character it cannot use, so comparing the length refuses
        // "10s" (2 of 3 characters used). It also accepts "inf" and "nan", which isfinite turns
        // away.
        return used == text.size() && std::isfinite(out) && out > 0;
    } catch (...) {
        // std::stod throws when no number is found, as for an empty text or "abc", and when the
        // value is out of range, as for "1e999".
        return false;
    }
}

}  // namespace

int runLevelsSolveCommand(const std::vector<std::string>& args) {
    std::optional<std::string> levelName, levelFile, outFile;
    HeadlessLevels::Storage storage;
    LevelSolver::Options options;
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound: 0 gives
    // 1 job, 2 gives 2, 16 gives 4.
    options.jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, DEFAULT_MAX_JOBS));
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        double number = 0;
        if (a == "--budget" || a == "--jobs" || a == "--beam") {
            if (!hasValue) return usage(a + " needs a value");
            // The increment steps over the value, so the loop does not read it as an argument of
            // its own.
            if (!parsePositive(args[++i], number)) return usage(a + " \"" + args[i] + "\" is not a positive number");
            // The budget keeps its fraction, while jobs and beam are cut to whole numbers. "0.5"
            // therefore becomes 0 jobs, which the check below refuses, but a beam of 0 is raised
            // to 1. A beam above maxBeamWidth is lowered to it.
            if (a == "--budget") options.budgetSeconds = number;
            else if (a == "--jobs") options.jobs = static_cast<int>(number);
            else options.beamWidth = std::min(options.maxBeamWidth, std::max(1, static_cast<int>(number)));
            if (options.jobs < 1) return usage("--jobs needs at least 1");
        } else if (a == "--out" || a == "--level-file" || a == "--data-dir") {
            if (!hasValue) return usage(a + " needs a value");
            (a == "--out" ? outFile : a == "--level-file" ? levelFile : storage.dataDir) = args[++i];
        } else if (!a.empty() && a[0] != '-' && !levelName) {
            levelName = a;
        } else {
            return usage("unknown argument \"" + a + "\"");
        }
    }
    // Equal means both were given or neither was. Past this point exactly one is set, so the code
    // below may dereference levelFile whenever levelName is empty.
    if (levelName.has_value() == levelFile.has_value()) return usage("give exactly one of W-L and --level-file");
    int world = 0, level = 0;
    if (levelName && !parseLevelName(*levelName, world, level))
        return usage("\"" + *levelName + "\" is not W-L (for example 1-3)");

    // The search's own runs would log every death and completion: only errors show.
    Log::setSink([](LogKind kind, const std::string& line) {
        if (kind == LogKind::Error) std::fprintf(stderr, "%s\n", line.c_str());
    });
    std::string error;
    auto catalogue = HeadlessLevels::prepare(storage, error);
    if (!catalogue) {
        std::fprintf(stderr, "pellimore levels solve: %s\n", error.c_str());
        return EXIT_BAD_ARGUMENTS;
    }
    std::optional<LevelFile> file;
    std::string sceneName;
    if (levelFile) {
        // The match only supplies the numbers for the replay's level line; the map itself is still
        // read from the path given.
        if (const LevelScenes::CatalogueEntry* entry = catalogueEntryOfFile(*catalogue, *levelFile)) {
            world = entry->world;
            level = entry->level;
        }
    }
    if (levelName) {
        const LevelScenes::CatalogueEntry* entry = HeadlessLevels::playableEntry(*catalogue, world, level, error);
        if (!entry) {
            std::fprintf(stderr, "pellimore levels solve: %s\n", error.c_str());
            return EXIT_BAD_ARGUMENTS;
        }
        file = *entry->file();
        sceneName = LevelScenes::sceneName(world, level);
    } else {
        LevelFileResult read = loadLevelFile(*levelFile);
        if (!read.level) {
            std::fprintf(stderr, "pellimore levels solve: %s\n", read.error->text().c_str());
            return EXIT_BAD_ARGUMENTS;
        }
        file = *read.level;
    }
    const std::string shownName = levelName ? *levelName : *levelFile;

    // Declared outside the block so that it outlives the runner and the field, which are both gone
    // before the level is prepared again for the check.
    LevelSolver::Outcome outcome;
    {
        if (levelFile) sceneName = HeadlessLevels::addLevelFileScene(*file);
        LevelRunner runner(sceneName);
        // The requirement is registered before load is called.
        runner.addRequirement(LevelRunner::requireComponent<BottomLimit>("a BottomLimit"));
        if (!runner.load(error)) {
            std::fprintf(stderr, "pellimore levels solve: %s\n", error.c_str());
            return EXIT_FAILED;
        }
        const ProgressField field(*file, LevelSetup::playerSize());
        // An unreachable start only warns, and the search still runs.
        if (field.startDistance() == ProgressField::unreachable())
            std::fprintf(stderr,
                         "pellimore levels solve: warning: no free path leads from the start to an end point "
                         "in %s; searching anyway\n",
                         shownName.c_str());
        options.progress = [&shownName](const std::string& line) {
            std::fprintf(stderr, "pellimore levels solve: %s %s\n", shownName.c_str(), line.c_str());
        };
        outcome = LevelSolver::solve(runner, field, options);
    }
    if (!outcome.completed) {
        std::fprintf(stderr,
                     "pellimore levels solve: no replay completes %s (%s after %.1f s, %lld segments played); the "
                     "closest state reached (%.1f, %.1f), %.1f units from the end point (the start is %.1f away)\n",
                     shownName.c_str(), outcome.stopReason.c_str(), outcome.seconds, outcome.states,
                     outcome.closestPoint.x, outcome.closestPoint.y, outcome.closestDistance, outcome.startDistance);
        return EXIT_FAILED;
    }

    // The replay is checked as `pellimore run` would play it: a fresh program.
    outcome.replay.world = world;  // 0 (no "level" line) for a map outside the catalogue
    outcome.replay.level = level;
    // This second prepare starts the check afresh. A map given as a file has its scene added again
    // afterwards, and sceneName takes the name returned then.
    if (!HeadlessLevels::prepare(storage, *catalogue, error)) {
        std::fprintf(stderr, "pellimore levels solve: %s\n", error.c_str());
        return EXIT_FAILED;
    }
    if (levelFile) sceneName = HeadlessLevels::addLevelFileScene(*file);
    std::optional<LevelRunner::Result> check = HeadlessLevels::play(sceneName, outcome.replay, error);
    // An empty result means the replay could not be played and error says why; otherwise the
    // outcome word tells how the run ended. The message below picks between the two in the same
    // way.
    if (!check || check->outcome != "completed") {
        std::fprintf(stderr,
                     "pellimore levels solve: the replay found for %s does not complete it when played again "
                     "(%s): the simulation is not deterministic\n",
                     shownName.c_str(), check ? check->outcome.c_str() : error.c_str());
        return EXIT_FAILED;
    }

    std::string text = outcome.replay.toText();
    const size_t headerEnd = text.find('\n');
    std::string note =
        fmt::format("# found by pellimore levels solve: {:.3f} s, {} frames, beam {}, {}-frame segments\n", check->time,
                    check->frames, outcome.widestBeam, options.segmentFrames);
    // A catalogued map given with --level-file has a nonzero world by now and gets no such note,
    // since its replay names the level.
    if (levelFile && world == 0)
        note += "# a map outside the catalogue: play with pellimore run --level-file MAP.tmx --replay FILE\n";
    // The notes go in after the first line, so the header stays at the top of the text.
    text.insert(headerEnd + 1, note);
    if (outFile) {
        // Binary mode keeps the line ends as they are in the text on every platform; an existing
        // file is replaced.
        std::ofstream out(*outFile, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffer, so a write that fails only then, as on a full disk, still
        // shows in the test below. A file that could not be opened fails the same test.
        out.close();
        if (!out) {
            std::fprintf(stderr, "pellimore levels solve: cannot write %s\n", outFile->c_str());
            return EXIT_FAILED;
        }
    } else {
        std::fputs(text.c_str(), stdout);
    }
    std::fprintf(stderr,
                 "pellimore levels solve: %s completed in %s (%lld frames) after %.1f s: %d pass(es), widest beam %d, "
                 "%lld segments played; %s\n",
                 shownName.c_str(), HeadlessLevels::timeText(check->time).c_str(), check->frames, outcome.seconds,
                 outcome.passes, outcome.widestBeam, outcome.states, outcome.stopReason.c_str());
    return 0;
}
