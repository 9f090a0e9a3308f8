// `pellimore levels check`: loads every catalogued level and plays its
// reference replay; prints a table (level, outcome, time, stars) and exits
// non-zero when a map is refused, a replay is missing or unreadable, or a
// replay does not complete its level. A catalogued level without a map is
// listed as missing (a warning until every map exists). The maps are checked
// in parallel, one worker process per usable core (--jobs N), and reported in
// catalogue order.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/CommandRegistry.h"
#include "app/ForkPool.h"
#include "app/HeadlessLevels.h"
#include "app/LevelClassList.h"
#include "app/commands/LevelsSolveCommand.h"
#include "app/LevelSizeCheck.h"
#include "app/StarTimes.h"
#include "level/LevelSetup.h"
#include "levelfiles/LevelClasses.h"
#include "levelfiles/LevelFile.h"
#include "levelfiles/ReplayFile.h"
#include "platform/core/Log.h"
#include "platform/prefs/DataDirectory.h"

namespace {

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_BAD_ARGUMENTS = 2;
/// The most worker processes --jobs takes: more than any machine here has cores.
constexpr int MAX_JOBS = 256;
/// Characters of the table's level column at least: "level" and two spaces, as scripts read it.
constexpr int MIN_LEVEL_COLUMN = 7;

struct Row {
    std::string level, outcome, frames, time, third, deaths, stars, note;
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

/// What one checked map gives: its table rows, its counts and the log lines
/// it wrote (kept, so they come out in level order however the work was shared).
struct Checked {
    std::vector<Row> rows;
    int failures = 0, completed = 0;
    std::string log;

    std::string toText() const {
        nlohmann::json j;
        j["failures"] = failures;
        j["completed"] = completed;
        j["log"] = log;
        j["rows"] = nlohmann::json::array();
        for (const Row& r : rows)
            j["rows"].push_back({r.level, r.outcome, r.frames, r.time, r.third, r.deaths, r.stars, r.note});
        return j.dump();
    }
    static Checked fromText(const std::string& text) {
        Checked c;
        const nlohmann::json j = nlohmann::json::parse(text);
        c.failures = j.at("failures").get<int>();
        c.completed = j.at("completed").get<int>();
        c.log = j.at("log").get<std::string>();
        for (const nlohmann::json& r : j.at("rows")) {
            Row row;
            std::string* fields[] = {&row.level, &row.outcome, &row.frames, &row.time,
                                     &row.third, &row.deaths, &row.stars, &row.note};
            for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = r.at(i).get<std::string>();
            c.rows.push_back(std::move(row));
        }
        return c;
    }
    void add(Row row, bool failed) {
        rows.push_back(std::move(row));
        failures += failed ? 1 : 0;
    }
};

/// One object test level (assets/levels/test/NAME.tmx, not catalogued): every
/// NAME.*.replay beside it is played on a fresh program and must end as its
/// expect line says; one row per replay.
void checkTestLevel(const HeadlessLevels::Storage& storage, const std::vector<LevelScenes::CatalogueEntry>& catalogue,
                    const std::filesystem::path& map, const std::vector<std::filesystem::path>& replays, Checked& out) {
    const std::string name = map.stem().string();
    LevelFileResult file = loadLevelFile(map.string());
    int played = 0;
    for (const std::filesystem::path& rp : replays) {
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
                row.frames = std::to_string(r->frames);
                row.time = HeadlessLevels::timeText(r->time);
                row.deaths = r->outcome == "died" ? "1" : "0";
                const std::string got = r->outcome == "died" ? "died " + r->cause : r->outcome;
                const std::string want = expectedEnding(*replay.replay);
                if (got == want) {
                    out.add(row, false);
                    continue;
                }
                row.note = "expected " + want + ", got " + got;
            }
        }
        out.add(row, true);
    }
    if (played == 0) {
        Row row;
        row.level = "test/" + name;
        row.outcome = "no replay";
        row.note = "a test level needs " + name + ".NAME.replay files";
        out.add(row, true);
    }
}

/// One catalogued level with a map: the map read and its sizes checked, then
/// its reference replay played on a fresh program, as `pellimore run` does.
void checkLevel(const HeadlessLevels::Storage& storage, const std::vector<LevelScenes::CatalogueEntry>& catalogue,
                const LevelScenes::CatalogueEntry& entry, Checked& out) {
    Row row;
    row.level = LevelScenes::sceneName(entry.world, entry.level);
    if (!entry.file()) {
        row.outcome = "refused";
        row.note = entry.error();
        out.add(row, true);
        return;
    }
    // Too small to see or to use at the player's scale: warned, the level still plays.
    const std::vector<std::string> sizeWarnings = LevelSizeCheck::warnings(*entry.file(), LevelSetup::playerSize());
    for (const std::string& w : sizeWarnings) out.log += "warning: " + w + "\n";
    const std::string sizeNote = sizeWarnings.empty() ? "" : fmt::format("{} size warning(s), see above", sizeWarnings.size());
    const std::string replayPath = LevelScenes::replayPath(entry.world, entry.level);
    ReplayParseResult replay = parseReplayFile(replayPath);
    if (!replay.replay) {
        row.outcome = std::filesystem::exists(replayPath) ? "bad replay" : "no replay";
        row.note = replay.error->text();
        out.add(row, true);
        return;
    }
    std::string error;
    if (!HeadlessLevels::prepare(storage, catalogue, error)) {
        row.outcome = "error";
        row.note = error;
        out.add(row, true);
        return;
    }
    std::optional<LevelRunner::Result> r = HeadlessLevels::play(row.level, *replay.replay, error);
    if (!r) {
        row.outcome = "not loaded";
        row.note = error;
        out.add(row, true);
        return;
    }
    row.outcome = r->outcome;
    row.frames = std::to_string(r->frames);
    row.time = HeadlessLevels::timeText(r->time);
    // A replay is one attempt: a death ends it.
    row.deaths = r->outcome == "died" ? "1" : "0";
    row.stars = r->outcome == "completed" ? std::to_string(r->stars) : "-";
    const bool completed = r->outcome == "completed";
    const StarTimes::Times authored{entry.file()->settings.getFloat("thirdStarTime"),
                                    entry.file()->settings.getFloat("secondStarTime")};
    const StarTimes::Times rule = StarTimes::FromReference(r->time);
    row.third = fmt::format("{:.1f}", authored.third);
    if (completed && !StarTimes::Follow(authored, rule)) {
        // Star times come from the reference run: a replay re-timed without them drifts.
        row.note = fmt::format("star times {:.1f} / {:.1f} s, the reference run sets {:.1f} / {:.1f} s", authored.third,
                               authored.second, rule.third, rule.second);
        out.add(row, true);
        return;
    }
    if (completed) {
        ++out.completed;
        row.note = sizeNote;
    } else {
        row.note = r->outcome == "died" ? "the reference replay dies (" + r->cause + ")"
                                        : "the reference replay does not reach the end point";
    }
    out.add(row, !completed);
}

int check(const HeadlessLevels::Storage& storage, int jobs) {
    // Diagnostics go to stderr; stdout carries the table.
    Log::setSink([](LogKind, const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    std::string error;
    auto catalogue = HeadlessLevels::prepare(storage, error);
    if (!catalogue) {
        std::fprintf(stderr, "pellimore levels check: %s\n", error.c_str());
        return EXIT_BAD_ARGUMENTS;  // an unreadable settings file or catalogue, as for `run`
    }

    // The work: every catalogued level with a map, then every object test level.
    std::vector<const LevelScenes::CatalogueEntry*> levels;
    int missing = 0;
    for (const LevelScenes::CatalogueEntry& entry : *catalogue) {
        if (entry.mapPresent) levels.push_back(&entry);
        else ++missing;  // summarised below: most of the catalogue may still be unbuilt
    }
    namespace fs = std::filesystem;
    const fs::path testDir = fs::path(LevelScenes::levelsDirectory()) / "test";
    std::vector<fs::path> testMaps, testReplays;
    std::error_code ec;
    if (fs::is_directory(testDir, ec))
        for (const fs::directory_entry& e : fs::directory_iterator(testDir, ec)) {
            if (e.path().extension() == ".tmx") testMaps.push_back(e.path());
            if (e.path().extension() == ".replay") testReplays.push_back(e.path());
        }
    std::sort(testMaps.begin(), testMaps.end());
    std::sort(testReplays.begin(), testReplays.end());

    const int count = static_cast<int>(levels.size() + testMaps.size());
    const std::vector<std::optional<std::string>> results = ForkPool::run(count, jobs, [&](int i) {
        Checked out;
        Log::setSink([&out](LogKind, const std::string& line) { out.log += line + "\n"; });
        if (static_cast<size_t>(i) < levels.size())
            checkLevel(storage, *catalogue, *levels[static_cast<size_t>(i)], out);
        else
            checkTestLevel(storage, *catalogue, testMaps[static_cast<size_t>(i) - levels.size()], testReplays, out);
        Log::setSink([](LogKind, const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
        return out.toText();
    });

    std::vector<Row> rows;
    int failures = 0, completed = 0;
    for (int i = 0; i < count; ++i) {
        const std::optional<std::string>& text = results[static_cast<size_t>(i)];
        const std::string name = static_cast<size_t>(i) < levels.size()
                                     ? LevelScenes::sceneName(levels[static_cast<size_t>(i)]->world, levels[static_cast<size_t>(i)]->level)
                                     : "test/" + testMaps[static_cast<size_t>(i) - levels.size()].stem().string();
        if (!text) {
            Row crashed;
            crashed.level = name;
            crashed.outcome = "crashed";
            crashed.note = "the check of this map ended its process";
            rows.push_back(std::move(crashed));
            ++failures;
            continue;
        }
        const Checked c = Checked::fromText(*text);
        std::fputs(c.log.c_str(), stderr);
        rows.insert(rows.end(), c.rows.begin(), c.rows.end());
        failures += c.failures;
        completed += c.completed;
    }

    const auto orDash = [](const std::string& s) { return s.empty() ? "-" : s.c_str(); };
    // The level column fits the longest name ("test/intervalrotating.passes").
    int width = MIN_LEVEL_COLUMN;
    for (const Row& row : rows) width = std::max(width, static_cast<int>(row.level.size()));
    std::printf("%-*s %-11s %-6s %-10s %-6s %-6s %-5s %s\n", width, "level", "outcome", "frames", "time", "third",
                "deaths", "stars", "note");
    for (const Row& row : rows)
        std::printf("%-*s %-11s %-6s %-10s %-6s %-6s %-5s %s\n", width, row.level.c_str(), row.outcome.c_str(),
                    orDash(row.frames), orDash(row.time), orDash(row.third), orDash(row.deaths), orDash(row.stars),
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
        std::fprintf(stderr, "usage: pellimore levels check [--jobs N] [--data-dir DIR]\n       pellimore levels classes\n"
                     "       pellimore levels solve (W-L | --level-file MAP.tmx) [--budget SECONDS] [--out FILE]\n");
        return EXIT_BAD_ARGUMENTS;
    }
    HeadlessLevels::Storage storage;
    int jobs = ForkPool::usableCores();
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--jobs" && i + 1 < args.size()) {
            const std::string& value = args[++i];
            char* end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || n < 1 || n > MAX_JOBS) {
                std::fprintf(stderr, "pellimore levels check: --jobs \"%s\" is not a number from 1 to %d\n", value.c_str(), MAX_JOBS);
                return EXIT_BAD_ARGUMENTS;
            }
            jobs = static_cast<int>(n);
        } else if (args[i] == "--data-dir" && i + 1 < args.size()) {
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
    // A data directory holds one save file: the levels share it one after another.
    return check(storage, storage.dataDir ? 1 : jobs);
}

}  // namespace

static CommandRegistrar reg("levels", "levels check: play every level's reference replay; levels classes: the map classes; levels solve W-L: search for a fast replay",
                            &runLevelsCommand);
