// `pellimore levels check`: loads every catalogued level and plays its
// reference replay; prints a table (level, outcome, time, stars) and exits
// non-zero when a map is refused, a replay is missing or unreadable, or a
// replay does not complete its level. A catalogued level without a map is
// listed as missing (a warning until every map exists).
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/CommandRegistry.h"
#include "app/HeadlessLevels.h"
#include "app/LevelClassList.h"
#include "app/commands/LevelsSolveCommand.h"
#include "app/LevelSizeCheck.h"
#include "level/LevelSetup.h"
#include "levelfiles/LevelClasses.h"
#include "levelfiles/LevelFile.h"
#include "levelfiles/ReplayFile.h"
#include "platform/core/Log.h"
#include "platform/prefs/DataDirectory.h"

namespace {

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_BAD_ARGUMENTS = 2;

struct Row {
    std::string level, outcome, time, stars, note;
};

/// "1-11…1-55, 2-1…2-50": the levels without a map, as runs within each world.
std::string missingRanges(const std::vector<LevelScenes::CatalogueEntry>& catalogue) {
    std::string out;
    for (size_t i = 0; i < catalogue.size();) {
        if (catalogue[i].mapPresent) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j + 1 < catalogue.size() && !catalogue[j + 1].mapPresent && catalogue[j + 1].world == catalogue[i].world) ++j;
        const std::string first = LevelScenes::sceneName(catalogue[i].world, catalogue[i].level);
        const std::string last = LevelScenes::sceneName(catalogue[j].world, catalogue[j].level);
        out += (out.empty() ? "" : ", ") + (i == j ? first : first + "…" + last);
        i = j + 1;
    }
    return out;
}

/// What a replay must end in: its expect line, or a completion.
std::string expectedEnding(const ReplayFile& r) {
    if (r.expectOutcome.empty()) return "completed";
    return r.expectCause.empty() ? r.expectOutcome : r.expectOutcome + " " + r.expectCause;
}

/// The object test levels (assets/levels/test/NAME.tmx, not catalogued): every
/// NAME.*.replay beside a map is played on a fresh program and must end as its
/// expect line says. Returns the failures; rows get one line per replay.
int checkTestLevels(const HeadlessLevels::Storage& storage, const std::vector<LevelScenes::CatalogueEntry>& catalogue,
                    std::vector<Row>& rows) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(LevelScenes::levelsDirectory()) / "test";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return 0;
    std::vector<fs::path> maps, replays;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        if (e.path().extension() == ".tmx") maps.push_back(e.path());
        if (e.path().extension() == ".replay") replays.push_back(e.path());
    }
    std::sort(maps.begin(), maps.end());
    std::sort(replays.begin(), replays.end());
    int failures = 0;
    for (const fs::path& map : maps) {
        const std::string name = map.stem().string();
        LevelFileResult file = loadLevelFile(map.string());
        int played = 0;
        for (const fs::path& rp : replays) {
            const std::string stem = rp.stem().string();
            if (stem.rfind(name + ".", 0) != 0) continue;
            ++played;
            Row row;
            row.level = "test/" + stem;
            std::string error;
            ReplayParseResult replay = parseReplayFile(rp.string());
            if (!file.level) {
                row.outcome = "refused";
                row.note = file.error->text();
            } else if (!replay.replay) {
                row.outcome = "bad replay";
                row.note = replay.error->text();
            } else if (!HeadlessLevels::prepare(storage, catalogue, error)) {
                row.outcome = "error";
                row.note = error;
            } else {
                const std::string scene = HeadlessLevels::addLevelFileScene(*file.level);
                std::optional<LevelRunner::Result> r = HeadlessLevels::play(scene, *replay.replay, error);
                if (!r) {
                    row.outcome = "not loaded";
                    row.note = error;
                } else {
                    row.outcome = r->outcome;
                    row.time = HeadlessLevels::timeText(r->time);
                    const std::string got = r->outcome == "died" ? "died " + r->cause : r->outcome;
                    const std::string want = expectedEnding(*replay.replay);
                    if (got == want) {
                        rows.push_back(row);
                        continue;
                    }
                    row.note = "expected " + want + ", got " + got;
                }
            }
            ++failures;
            rows.push_back(row);
        }
        if (played == 0) {
            rows.push_back({"test/" + name, "no replay", "", "", "a test level needs " + name + ".NAME.replay files"});
            ++failures;
        }
    }
    return failures;
}

int check(const HeadlessLevels::Storage& storage) {
    // Diagnostics go to stderr; stdout carries the table.
    Log::setSink([](LogKind, const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    std::string error;
    auto catalogue = HeadlessLevels::prepare(storage, error);
    if (!catalogue) {
        std::fprintf(stderr, "pellimore levels check: %s\n", error.c_str());
        return EXIT_BAD_ARGUMENTS;  // an unreadable settings file or catalogue, as for `run`
    }

    std::vector<Row> rows;
    int failures = 0, missing = 0, completed = 0;
    for (const LevelScenes::CatalogueEntry& entry : *catalogue) {
        Row row;
        row.level = LevelScenes::sceneName(entry.world, entry.level);
        if (!entry.mapPresent) {
            ++missing;
            continue;  // summarised below: most of the catalogue may still be unbuilt
        }
        if (!entry.file) {
            row.outcome = "refused";
            row.note = entry.error;
            ++failures;
            rows.push_back(row);
            continue;
        }
        // Too small to see or to use at the player's scale: warned, the level still plays.
        const std::vector<std::string> sizeWarnings = LevelSizeCheck::warnings(*entry.file, LevelSetup::playerSize());
        for (const std::string& w : sizeWarnings) std::fprintf(stderr, "warning: %s\n", w.c_str());
        const std::string sizeNote =
            sizeWarnings.empty() ? "" : fmt::format("{} size warning(s), see above", sizeWarnings.size());
        const std::string replayPath = LevelScenes::replayPath(entry.world, entry.level);
        ReplayParseResult replay = parseReplayFile(replayPath);
        if (!replay.replay) {
            row.outcome = std::filesystem::exists(replayPath) ? "bad replay" : "no replay";
            row.note = replay.error->text();
            ++failures;
            rows.push_back(row);
            continue;
        }
        // Every level starts from a fresh program, as `pellimore run` does.
        if (!HeadlessLevels::prepare(storage, *catalogue, error)) {
            row.outcome = "error";
            row.note = error;
            ++failures;
            rows.push_back(row);
            continue;
        }
        std::optional<LevelRunner::Result> r = HeadlessLevels::play(row.level, *replay.replay, error);
        if (!r) {
            row.outcome = "not loaded";
            row.note = error;
            ++failures;
        } else {
            row.outcome = r->outcome;
            row.time = HeadlessLevels::timeText(r->time);
            row.stars = r->outcome == "completed" ? std::to_string(r->stars) : "-";
            if (r->outcome == "completed") {
                ++completed;
                row.note = sizeNote;
            } else {
                ++failures;
                row.note = r->outcome == "died" ? "the reference replay dies (" + r->cause + ")"
                                                : "the reference replay does not reach the end point";
            }
        }
        rows.push_back(row);
    }

    const int testFailures = checkTestLevels(storage, *catalogue, rows);
    failures += testFailures;

    std::printf("%-7s %-11s %-10s %-5s %s\n", "level", "outcome", "time", "stars", "note");
    for (const Row& row : rows)
        std::printf("%-7s %-11s %-10s %-5s %s\n", row.level.c_str(), row.outcome.c_str(),
                    row.time.empty() ? "-" : row.time.c_str(), row.stars.empty() ? "-" : row.stars.c_str(),
                    row.note.c_str());
    if (missing > 0)
        std::fprintf(stderr, "warning: %d catalogued level(s) have no map yet: %s\n", missing,
                     missingRanges(*catalogue).c_str());
    std::printf("%d level(s) completed, %d failed, %d missing (of %zu catalogued)\n", completed, failures, missing,
                catalogue->size());
    return failures > 0 ? EXIT_FAILED : 0;
}

int runLevelsCommand(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "classes" && args.size() == 1) {
        // The designers' tables, exactly as assets/levels/README.md must hold them.
        LevelClassList::install();
        std::fputs(levelClassTables().c_str(), stdout);
        return 0;
    }
    if (!args.empty() && args[0] == "solve") return runLevelsSolveCommand({args.begin() + 1, args.end()});
    if (args.empty() || args[0] != "check") {
        std::fprintf(stderr, "usage: pellimore levels check [--data-dir DIR]\n       pellimore levels classes\n"
                     "       pellimore levels solve W-L [--budget SECONDS] [--out FILE]\n");
        return EXIT_BAD_ARGUMENTS;
    }
    HeadlessLevels::Storage storage;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--data-dir" && i + 1 < args.size()) {
            storage.dataDir = args[++i];
            std::string problem;
            if (!DataDirectory::CheckArgument(*storage.dataDir, problem)) {
                std::fprintf(stderr, "pellimore levels check: %s\n", problem.c_str());
                return EXIT_BAD_ARGUMENTS;
            }
        } else {
            std::fprintf(stderr, "pellimore levels check: unknown argument \"%s\"\n", args[i].c_str());
            return EXIT_BAD_ARGUMENTS;
        }
    }
    return check(storage);
}

}  // namespace

static CommandRegistrar reg("levels", "levels check: play every level's reference replay; levels classes: the map classes; levels solve W-L: search for a fast replay",
                            &runLevelsCommand);
