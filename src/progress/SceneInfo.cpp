/*
 * Turns a comma-separated text into a checked list of numbers, or into nothing with the reason
 * logged. Load fetches the resource text and hands it to Parse with its path, which serves only to
 * name the source in errors. Parse walks the pieces from left to right and stops at the first bad
 * one, so a caller gets the full list or none of it.
 */
#include "progress/SceneInfo.h"

#include <charconv>

#include "platform/core/Log.h"
#include "progress/TextResources.h"

namespace {
std::string trim(const std::string& s) {
    const char* blanks = " \t\r\n";
    std::size_t b = s.find_first_not_of(blanks);
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}
}  // namespace

std::optional<std::vector<int>> SceneInfo::Parse(const std::string& text, const std::string& sourceName) {
    std::vector<int> numbers;
    std::size_t start = 0;
    for (int position = 1;; ++position) {
        std::size_t comma = text.find(',', start);
        std::string raw = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        std::string piece = trim(raw);
        // from_chars accepts a minus but no plus, so one leading plus is skipped; a lone "+" stays
        // and fails.
        const char* begin = piece.data() + (piece.size() > 1 && piece[0] == '+' ? 1 : 0);
        int value = 0;
        auto [ptr, ec] = std::from_chars(begin, piece.data() + piece.size(), value);
        // Checking ptr refuses pieces that merely begin with a number, such as "12a" or "1 2"; the
        // empty piece after a trailing comma is refused too.
        if (piece.empty() || ec != std::errc() || ptr != piece.data() + piece.size()) {
            Log::errorf("SceneInfo: {}: piece {} \"{}\" is not a decimal integer{}", sourceName, position, raw,
                        ec == std::errc::result_out_of_range ? " in range" : "");
            return std::nullopt;
        }
        if (value < 0) {
            Log::errorf("SceneInfo: {}: piece {} \"{}\" is negative; {} must be 0 or more", sourceName, position, raw,
                        position == 1 ? "the first build index" : "a level count");
            return std::nullopt;
        }
        const int limit = position == 1 ? MAX_FIRST_BUILD_INDEX : MAX_LEVELS_PER_WORLD;
        if (value > limit) {
            Log::errorf("SceneInfo: {}: piece {} \"{}\" is above the limit of {} for {}", sourceName, position, raw,
                        limit, position == 1 ? "the first build index" : "a world's level count");
            return std::nullopt;
        }
        // Position 1 is the build index, so 100 worlds end at position 101 and 102 is refused.
        if (position > MAX_WORLDS + 1) {
            Log::errorf("SceneInfo: {}: lists more than {} worlds", sourceName, MAX_WORLDS);
            return std::nullopt;
        }
        numbers.push_back(value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // A text such as "5" passes the loop but describes no world.
    if (numbers.size() < 2) {
        Log::errorf("SceneInfo: {}: needs the first build index and at least one world's level count", sourceName);
        return std::nullopt;
    }
    return numbers;
}

std::optional<std::vector<int>> SceneInfo::Load() {
    auto text = TextResources::Load(RESOURCE_NAME);
    if (!text) return std::nullopt;
    return Parse(*text, TextResources::PathOf(RESOURCE_NAME));
}
