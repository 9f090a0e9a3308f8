/*
 * Turns a save file into one line of JSON and back. Dumping passes the file's bytes through the
 * snapshot reader to text; building feeds the text to a SAX handler that appends entries to a
 * snapshot, then encodes it, checks its size and writes it. The handler knows its place by nesting
 * depth and current section, and its first error ends the parse and becomes the message.
 */
#include "progress/SaveTool.h"

#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/prefs/AtomicFile.h"
#include "progress/StandaloneDataHelper.h"

namespace {

/// The JSON form of the largest save is a few times its size: digits, quotes, separators.
constexpr std::uintmax_t MAX_JSON_BYTES = 4 * StandaloneDataHelper::MAX_SAVE_BYTES;

// The library does the escaping, so a line break inside a value cannot split the one-line output.
// Invalid UTF-8 becomes U+FFFD; the default error handler would throw instead.
std::string quoted(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

/// Reads the four sections of the JSON form, keeping entry order and each
/// float's own digits.
class SnapshotSax final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit SnapshotSax(SaveSnapshot& out) : out_(out) {}
    std::string error;

    bool null() override { return fail("null is not a value of a save"); }
    bool boolean(bool) override { return fail("true/false is not a value of a save"); }
    bool number_integer(number_integer_t v) override { return integer(static_cast<long double>(v), v >= 0, v, 0); }
    // A value above the signed maximum would not survive the cast, so the signed argument is 0 and
    // the fourth carries it in full. For 18446744073709551615 the floats section takes its digits
    // from the fourth argument, while times refuses it by range.
    bool number_unsigned(number_unsigned_t v) override {
        return integer(static_cast<long double>(v), true, v <= static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max())
                                                            ? static_cast<std::int64_t>(v) : 0, v);
    }
    // The parser also sends integers too large for 64 bits here. Parsing the source text rather
    // than the double keeps a float such as 12.34568 exact.
    bool number_float(number_float_t, const string_t& text) override {
        if (depth_ != 2) return fail("a number must be a value inside a section");
        if (section_ != Floats) return fail("\"" + entryKey_ + "\": " + text + " is not an integer");
        auto d = Decimal::Parse(text);
        if (!d) return fail("\"" + entryKey_ + "\": " + text + " does not fit a save's decimal (96 bits, 28 places)");
        out_.floats.emplace_back(entryKey_, *d);
        return true;
    }
    bool string(string_t& v) override {
        if (depth_ != 2) return fail("a string must be a value inside a section");
        if (section_ != Strings) return fail("\"" + entryKey_ + "\": a string belongs in \"strings\"");
        out_.strings.emplace_back(entryKey_, v);
        return true;
    }
    bool binary(binary_t&) override { return fail("binary values are not supported"); }
    bool start_object(std::size_t) override {
        if (depth_ == 0 || (depth_ == 1 && section_ != None)) {
            ++depth_;
            return true;
        }
        return fail(depth_ == 1 ? "a section name must come before its object" : "values must be numbers or strings");
    }
    // At depth 1 a key selects a section, each allowed once and in any order. A deeper key is held
    // until its value arrives, since the parser reports the two separately. A key repeated within
    // a section is not refused: both entries are appended.
    bool key(string_t& k) override {
        if (depth_ == 1) {
            static const char* const names[] = {"times", "strings", "ints", "floats"};
            for (int i = 0; i < 4; ++i)
                if (k == names[i]) {
                    if (seen_[i]) return fail("section \"" + k + "\" appears twice");
                    seen_[i] = true;
                    section_ = static_cast<Section>(i);
                    return true;
                }
            return fail("unknown section \"" + k + "\" (expected times, strings, ints, floats)");
        }
        entryKey_ = k;
        return true;
    }
    bool end_object() override {
        if (--depth_ == 1) section_ = None;
        return true;
    }
    bool start_array(std::size_t) override { return fail("arrays are not part of a save"); }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        return fail(ex.what());
    }
    bool finished() const { return error.empty() && depth_ == 0; }

private:
    // The first four values double as indexes into the name list in key() and into seen_, so all
    // three must keep the same order.
    enum Section { Times = 0, Strings = 1, Ints = 2, Floats = 3, None = 4 };

    // Returning false from a handler method stops the parser; the first message is the one kept.
    bool fail(const std::string& message) {
        if (error.empty()) error = message;
        return false;
    }
    bool integer(long double value, bool nonNegative, std::int64_t asSigned, std::uint64_t asUnsigned) {
        if (depth_ != 2) return fail(depth_ == 0 ? "the save must be a JSON object" : "a section must be an object");
        switch (section_) {
            case Times:
                if (value > static_cast<long double>(std::numeric_limits<std::int64_t>::max()))
                    return fail("\"" + entryKey_ + "\": the time does not fit 64 bits");
                out_.times.emplace_back(entryKey_, asSigned);
                return true;
            case Ints:
                // Checked before the narrowing below, so 2147483648 is refused instead of wrapping
                // to a negative number.
                if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
                    return fail("\"" + entryKey_ + "\": the value does not fit 32 bits");
                out_.ints.emplace_back(entryKey_, static_cast<std::int32_t>(asSigned));
                return true;
            case Floats: {
                // A nonzero asUnsigned holds the full value; otherwise asSigned does, so 0 yields
                // "0" and -5 yields "-5".
                std::string digits = nonNegative ? std::to_string(asUnsigned ? asUnsigned : static_cast<std::uint64_t>(asSigned))
                                                 : std::to_string(asSigned);
                auto d = Decimal::Parse(digits);
                if (!d) return fail("\"" + entryKey_ + "\": " + digits + " does not fit a save's decimal");
                out_.floats.emplace_back(entryKey_, *d);
                return true;
            }
            default: return fail("\"" + entryKey_ + "\": a number belongs in \"times\", \"ints\" or \"floats\"");
        }
    }

    SaveSnapshot& out_;
    // 0 outside the outer object, 1 inside it, where keys name sections, and 2 inside a section,
    // where keys name entries. Back at 0 without an error, the text was complete.
    int depth_ = 0;
    Section section_ = None;
    bool seen_[4] = {false, false, false, false};
    std::string entryKey_;
};

bool readText(const std::string& path, std::string& text, std::ostream& err, const char* what) {
    try {
        auto bytes = AtomicFile::Read(path, MAX_JSON_BYTES);
        if (!bytes) {
            err << "save: " << what << " " << path << " does not exist\n";
            return false;
        }
        text.assign(bytes->begin(), bytes->end());
        return true;
    } catch (const std::exception& e) {
        err << "save: cannot read " << what << " " << path << ": " << e.what() << "\n";
        return false;
    }
}

}  // namespace

// Assembled by hand because the library's default object would sort the keys, merge repeated ones
// and hold floats as doubles. An empty section still appears, as {}.
std::string SaveTool::ToJson(const SaveSnapshot& s) {
    std::string j = "{\"times\":{";
    for (std::size_t i = 0; i < s.times.size(); ++i)
        j += (i ? "," : "") + quoted(s.times[i].first) + ":" + std::to_string(s.times[i].second);
    j += "},\"strings\":{";
    for (std::size_t i = 0; i < s.strings.size(); ++i)
        j += (i ? "," : "") + quoted(s.strings[i].first) + ":" + quoted(s.strings[i].second);
    j += "},\"ints\":{";
    for (std::size_t i = 0; i < s.ints.size(); ++i)
        j += (i ? "," : "") + quoted(s.ints[i].first) + ":" + std::to_string(s.ints[i].second);
    j += "},\"floats\":{";
    for (std::size_t i = 0; i < s.floats.size(); ++i)
        j += (i ? "," : "") + quoted(s.floats[i].first) + ":" + s.floats[i].second.toString();
    j += "}}";
    return j;
}

// Entries are appended, so the snapshot should start empty; those read before an error stay in it.
bool SaveTool::FromJson(const std::string& text, SaveSnapshot& snapshot, std::string& error) {
    SnapshotSax sax(snapshot);
    const bool ok = nlohmann::json::sax_parse(text, &sax) && sax.finished();
    if (!ok) error = sax.error.empty() ? "the text is not one JSON object" : sax.error;
    return ok;
}

int SaveTool::Dump(const std::string& file, std::ostream& out, std::ostream& err) {
    std::vector<std::uint8_t> bytes;
    try {
        auto read = AtomicFile::Read(file, StandaloneDataHelper::MAX_SAVE_BYTES);
        if (!read) {
            err << "save dump: " << file << " does not exist\n";
            return 2;
        }
        bytes = std::move(*read);
    } catch (const std::exception& e) {
        err << "save dump: cannot read " << file << ": " << e.what() << "\n";
        return 2;
    }
    SaveSnapshot snapshot;
    SaveSnapshotReadResult r = SaveSnapshotReader::Read(bytes, snapshot);
    // Printed before the result is checked, so entries read ahead of an error still come out: if
    // the ints section breaks off, times and strings are complete.
    out << ToJson(snapshot) << "\n";
    if (!r.complete) {
        // Flushed so that the JSON precedes the error when both streams go to the same terminal.
        out.flush();
        err << "save dump: " << file << ": " << r.error << " (" << r.where << ")\n";
        return 1;
    }
    return 0;
}

// The write comes last: outFile is not touched unless the JSON parses, encodes and fits the limit.
int SaveTool::Build(const std::string& jsonFile, const std::string& outFile, std::ostream& out, std::ostream& err,
                    std::uintmax_t maxSaveBytes) {
    std::string text;
    if (!readText(jsonFile, text, err, "JSON file")) return 2;
    SaveSnapshot snapshot;
    std::string error;
    if (!FromJson(text, snapshot, error)) {
        err << "save build: " << jsonFile << " is not a save's JSON: " << error << "\n";
        return 2;
    }
    std::vector<std::uint8_t> bytes;
    try {
        // Throws when a section has more entries than its 16-bit count can state, for example
        // 65,536 ints.
        bytes = snapshot.encode();
    } catch (const std::exception& e) {
        err << "save build: " << jsonFile << ": " << e.what() << "\n";
        return 2;
    }
    // The game would refuse to read a larger file: writing it would only make a save nobody can load.
    if (bytes.size() > maxSaveBytes) {
        err << "save build: " << jsonFile << " makes a save of " << bytes.size() << " bytes; the game reads at most "
            << maxSaveBytes << " bytes, so " << outFile << " was not written\n";
        return 2;
    }
    try {
        AtomicFile::Write(outFile, bytes);
        out << outFile << ": " << bytes.size() << " bytes (" << snapshot.times.size() << " times, "
            << snapshot.strings.size() << " strings, " << snapshot.ints.size() << " ints, " << snapshot.floats.size()
            << " floats)\n";
        return 0;
    } catch (const std::exception& e) {
        err << "save build: cannot write " << outFile << ": " << e.what() << "\n";
        return 1;
    }
}

int SaveTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 2 && args[0] == "dump") return Dump(args[1], out, err);
    if (args.size() == 3 && args[0] == "build") return Build(args[1], args[2], out, err);
    err << USAGE;
    return 2;
}
