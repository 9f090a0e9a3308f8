/*
 * Turns replay text into steps and back, and plays the steps out one frame at a time. Parsing
 * trims each line, splits it at blanks and checks it; the first bad line ends the parse, so a
 * result holds either a complete replay or an error. Reading from a path differs only in where the
 * text comes from. The writer emits the same line forms the parser accepts, so a format change has
 * to be made on both sides.
 */
#include "levelfiles/ReplayFile.h"

#include <algorithm>
#include <iterator>

#include <charconv>
#include <cmath>
#include <sstream>

#include <fmt/format.h>

#include "platform/core/FileRead.h"

namespace {

// Runs of blanks count as one separator and a blank line gives no words. No returned word is
// empty, which the parser relies on when it looks at words[0][0].
std::vector<std::string> splitBlanks(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string word;
    while (in >> word) out.push_back(word);
    return out;
}

// The whole word must be the number: "12x" stops before the end and is refused, and so is "+5",
// because from_chars takes no plus sign.
bool toInt(const std::string& t, int& out) {
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && p == t.data() + t.size() && !t.empty();
}

// The isfinite test is needed because from_chars also reads "nan" and "inf". A NaN would pass the
// parser's range check, where both comparisons are false.
bool toFloat(const std::string& t, float& out) {
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && p == t.data() + t.size() && !t.empty() && std::isfinite(out);
}

bool toFlag(const std::string& t, bool& out) {
    if (t == "0") out = false;
    else if (t == "1") out = true;
    else return false;
    return true;
}

// Also drops the carriage return that getline leaves on lines with Windows endings; with it the
// header would not compare equal.
std::string trimEnd(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// Whole values go through int, so 1 is written without a fraction and negative zero comes out as
// 0.
std::string formatAxis(float v) {
    if (v == std::floor(v)) return fmt::format("{}", static_cast<int>(v));
    return fmt::format("{}", v);
}

}  // namespace

// Splits at the first dash: "1-7" gives 1 and 7, while "1--7" leaves -7 for the level and is
// refused. The outputs are written only on success.
bool parseLevelName(const std::string& text, int& world, int& level) {
    size_t dash = text.find('-');
    if (dash == std::string::npos) return false;
    int w = 0, l = 0;
    if (!toInt(text.substr(0, dash), w) || !toInt(text.substr(dash + 1), l) || w < 1 || l < 1) return false;
    world = w;
    level = l;
    return true;
}

long long ReplayFile::totalFrames() const {
    long long n = 0;
    for (const ReplayStep& s : steps) n += s.frames;
    return n;
}

// Moves on only when the current step is used up: with steps of 40 and 30 frames, call 41 is the
// first to return the second step and call 71 returns nullptr. The cursor points into the replay,
// which must outlive it.
const ReplayStep* ReplayCursor::next() {
    while (step_ < replay_->steps.size() && usedOfStep_ >= replay_->steps[step_].frames) {
        ++step_;
        usedOfStep_ = 0;
    }
    if (step_ >= replay_->steps.size()) return nullptr;
    ++usedOfStep_;
    return &replay_->steps[step_];
}

std::string ReplayFile::toText() const {
    std::string out = std::string(HEADER) + "\n";
    if (world > 0) out += fmt::format("level {}-{}\n", world, level);
    if (!expectOutcome.empty())
        out += "expect " + expectOutcome + (expectCause.empty() ? "" : " " + expectCause) + "\n";
    out += "# frames horizontal jump [restart]\n";
    for (const ReplayStep& s : steps) {
        out += fmt::format("{} {} {}", s.frames, formatAxis(s.horizontal), s.jump ? 1 : 0);
        if (s.restart) out += " 1";
        out += "\n";
    }
    return out;
}

ReplayParseResult parseReplayString(const std::string& text, const std::string& source) {
    ReplayParseResult result;
    ReplayFile replay;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    long long frames = 0;  // 64 bits: a sum of many large counts must not wrap
    // Reads lineNo by reference, so the error names the line being parsed at the time of the call.
    auto fail = [&](const std::string& problem) {
        result.error = LevelFileError{source, fmt::format("line {}", lineNo), problem};
        return result;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string line = trimEnd(raw);
        if (lineNo == 1) {
            if (line != ReplayFile::HEADER)
                return fail(fmt::format("the first line must be \"{}\"", ReplayFile::HEADER));
            continue;
        }
        const std::vector<std::string> words = splitBlanks(line);
        if (words.empty() || words[0][0] == '#') continue;
        if (words[0] == "level") {
            if (words.size() != 2 || !parseLevelName(words[1], replay.world, replay.level))
                return fail("expected \"level W-L\" (for example \"level 1-3\")");
            continue;
        }
        if (words[0] == "expect") {
            static const char* const CAUSES[] = {"fall", "spike", "blade", "laser", "missile", "other"};
            const bool died = words.size() == 3 && words[1] == "died" &&
                              std::find(std::begin(CAUSES), std::end(CAUSES), words[2]) != std::end(CAUSES);
            const bool other = words.size() == 2 && (words[1] == "completed" || words[1] == "timeout");
            if (!died && !other)
                return fail("expected \"expect completed\", \"expect timeout\" or \"expect died CAUSE\" (fall, spike, "
                            "blade, laser, missile or other)");
            replay.expectOutcome = words[1];
            replay.expectCause = died ? words[2] : "";
            continue;
        }
        if (words.size() != 3 && words.size() != 4)
            return fail(fmt::format("expected \"FRAMES HORIZONTAL JUMP [RESTART]\", got {} value(s)", words.size()));
        ReplayStep step;
        if (!toInt(words[0], step.frames) || step.frames < 1)
            return fail(fmt::format("frame count \"{}\" is not a whole number from 1 to {}", words[0],
                                    ReplayFile::MAX_FRAMES));
        // Checked after each addition, so the error names the line that crosses the limit: 216000
        // frames in all pass, 216001 do not. This also catches a single count that is too large.
        frames += step.frames;
        if (frames > ReplayFile::MAX_FRAMES)
            return fail(fmt::format("the replay reaches {} frames here; a replay holds at most {} (one hour at 60 "
                                    "frames per second)",
                                    frames, ReplayFile::MAX_FRAMES));
        if (!toFloat(words[1], step.horizontal) || step.horizontal < -1.0f || step.horizontal > 1.0f)
            return fail(fmt::format("horizontal \"{}\" is not a number from -1 to 1", words[1]));
        if (!toFlag(words[2], step.jump)) return fail(fmt::format("jump \"{}\" must be 0 or 1", words[2]));
        if (words.size() == 4 && !toFlag(words[3], step.restart))
            return fail(fmt::format("restart \"{}\" must be 0 or 1", words[3]));
        replay.steps.push_back(step);
    }
    if (lineNo == 0) {
        lineNo = 1;
        return fail(fmt::format("the file is empty; the first line must be \"{}\"", ReplayFile::HEADER));
    }
    result.replay = std::move(replay);
    return result;
}

ReplayParseResult parseReplayFile(const std::string& path) {
    FileRead::Result file = FileRead::read(path, FileRead::MAX_REPLAY_BYTES);
    if (!file.ok()) {
        ReplayParseResult result;
        result.error = LevelFileError{path, "", file.status == FileRead::Status::Missing ? "does not exist" : file.problem};
        return result;
    }
    return parseReplayString(file.text, path);
}
