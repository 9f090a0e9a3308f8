/*
 * Turns the text of a PO file into a catalogue of header fields and messages, or into one error
 * with file and line. Reading checks the file and hands its text to the parser, which validates
 * the encoding, splits the text into lines and dispatches each by its first character. The parser
 * gathers one entry at a time in member fields, and finishEntry() checks and stores it when a
 * blank line, a comment, the next msgid or the end of the text closes it. The first error stops
 * the parse, and no partial catalogue is returned.
 */
#include "platform/i18n/PoFile.h"

#include <set>
#include <sstream>

#include <fmt/format.h>

#include "platform/core/FileRead.h"

namespace {

// Decodes each sequence to its code point and then checks the range. The bytes C3 A9 give 3
// shifted left by 6, plus 0x29, which is 0xE9 and valid; C0 80 gives 0, below the two-byte minimum
// of 0x80, and is refused.
bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
        else return false;
        // The sequence must end inside the text, or the loop below would read past it.
        if (i + static_cast<std::size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode.
        static constexpr char32_t MIN_OF[] = {0, 0x80, 0x800, 0x10000};
        if (cp < MIN_OF[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Lines are split at \n alone, so removing a trailing \r here lets files with Windows line ends
// parse the same way.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Parses one text, once. The text and its lines are views, so the caller's buffer must outlive
// run(); the catalogue holds its own copies of the strings.
class Parser {
public:
    Parser(std::string_view text, const std::string& file) : text_(text), file_(file) {}

    PoParseResult run() {
        if (!validUtf8(text_)) return fail(0, "not valid UTF-8 text");
        splitLines();
        for (line_ = 0; line_ < lines_.size(); ++line_) {
            std::string_view l = trimmed(lines_[line_]);
            if (l.empty()) {
                if (!finishEntry()) return failed();
                fuzzy_ = false;  // flags belong to the entry right below them
                continue;
            }
            if (l.front() == '#') {
                if (!comment(l)) return failed();
                continue;
            }
            if (l.front() == '"') {
                if (!continuation(l)) return failed();
                continue;
            }
            if (!keyword(l)) return failed();
        }
        // The last entry may have no blank line after it, so it is closed here.
        if (!finishEntry()) return failed();
        PoParseResult r;
        r.catalog = std::move(catalog_);
        return r;
    }

private:
    enum class Field { None, Msgid, Msgstr };

    void splitLines() {
        std::size_t start = 0;
        // Running one step past the last character also stores the final line when no newline ends
        // it.
        for (std::size_t i = 0; i <= text_.size(); ++i)
            if (i == text_.size() || text_[i] == '\n') {
                lines_.push_back(text_.substr(start, i - start));
                start = i + 1;
            }
    }

    int lineNo() const { return static_cast<int>(line_) + 1; }

    // Records the error at the current line and returns false, so that a parsing step can fail
    // with a single return. run() then hands it out through failed().
    bool error(const std::string& what) {
        err_ = PoError{file_, lineNo(), what};
        return false;
    }
    PoParseResult fail(int line, const std::string& what) {
        PoParseResult r;
        r.error = PoError{file_, line, what};
        return r;
    }
    PoParseResult failed() {
        PoParseResult r;
        r.error = err_;
        return r;
    }

    bool comment(std::string_view l) {
        if (l.starts_with("#~")) return true;  // obsolete entry, kept by tools for history
        // A comment after a msgstr belongs to the next entry. The finished one is stored first,
        // with its own fuzzy flag, before the flags read below can set a new one. A comment
        // between msgid and msgstr closes nothing.
        if (field_ == Field::Msgstr && !finishEntry()) return false;
        if (l.starts_with("#,")) {
            std::string flags(l.substr(2));
            std::stringstream in(flags);
            // Flags are separated by commas: "#, fuzzy, c-format" yields " fuzzy" and " c-format",
            // which is why each is trimmed before the comparison.
            for (std::string flag; std::getline(in, flag, ',');)
                if (trimmed(flag) == "fuzzy") fuzzy_ = true;
        }
        return true;
    }

    /// A quoted string starting at s[0] == '"', the rest of the line must be empty.
    bool quoted(std::string_view s, std::string& out) {
        if (s.empty() || s.front() != '"') return error("a string in double quotes was expected");
        for (std::size_t i = 1; i < s.size(); ++i) {
            const char c = s[i];
            if (c == '"') {
                if (!trimmed(s.substr(i + 1)).empty()) return error("text after the closing quote");
                return true;
            }
            if (c != '\\') {
                // Characters are appended, never assigned, so continued strings join up: an empty
                // msgid string followed by "Save " and "game" gives "Save game".
                out += c;
                continue;
            }
            // A backslash as the last character of the line has nothing to escape, so it ends in
            // the missing-quote error.
            if (++i >= s.size()) break;
            switch (s[i]) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                default: return error(fmt::format("unknown escape \\{} (the game reads \\n \\t \\\" \\\\)", s[i]));
            }
        }
        return error("the string has no closing quote");
    }

    bool keyword(std::string_view l) {
        const std::size_t space = l.find_first_of(" \t");
        const std::string_view word = l.substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? std::string_view{} : trimmed(l.substr(space));
        if (word == "msgid") {
            // Entries need no blank line between them: a new msgid stores the one before it.
            if (!finishEntry()) return false;
            if (field_ != Field::None) return error("msgid follows another msgid without a msgstr");
            field_ = Field::Msgid;
            entryLine_ = lineNo();
            return quoted(rest, msgid_);
        }
        if (word == "msgstr") {
            if (field_ != Field::Msgid) return error("msgstr without a msgid before it");
            field_ = Field::Msgstr;
            return quoted(rest, msgstr_);
        }
        if (word == "msgctxt") return error("msgctxt is not used by the game's terms");
        if (word == "msgid_plural" || word.starts_with("msgstr[")) return error("plural forms are not used by the game's terms");
        return error(fmt::format("unknown keyword \"{}\"", word));
    }

    bool continuation(std::string_view l) {
        if (field_ == Field::Msgid) return quoted(l, msgid_);
        if (field_ == Field::Msgstr) return quoted(l, msgstr_);
        return error("a string outside any msgid or msgstr");
    }

    /// Closes the entry being read, if any.
    bool finishEntry() {
        if (field_ == Field::None) return true;
        if (field_ == Field::Msgid) return error(fmt::format("msgid \"{}\" (line {}) has no msgstr", msgid_, entryLine_));
        // Whether the msgid is empty can only be judged here, since a long msgid also starts with
        // an empty string and gets its text from the lines below it.
        if (msgid_.empty()) {
            if (headerSeen_ || !catalog_.messages.empty())
                return error("the header entry (msgid \"\") must come first and only once");
            headerSeen_ = true;
            if (!header(msgstr_)) return false;
        } else {
            if (!seen_.insert(msgid_).second) {
                line_ = static_cast<std::size_t>(entryLine_ - 1);
                return error(fmt::format("msgid \"{}\" is given twice", msgid_));
            }
            catalog_.messages.push_back(PoMessage{msgid_, msgstr_, entryLine_, fuzzy_});
        }
        msgid_.clear();
        msgstr_.clear();
        // The flag must not carry over to an entry that follows without a blank line.
        fuzzy_ = false;
        field_ = Field::None;
        return true;
    }

    bool header(const std::string& text) {
        // The escapes are already decoded, so each \n in the header's msgstr ends one field line
        // here.
        std::stringstream in(text);
        for (std::string l; std::getline(in, l);) {
            if (trimmed(l).empty()) continue;
            // Only the first colon separates, so a value may contain more: "X-Time: 10:30" gives
            // "X-Time" and "10:30".
            const std::size_t colon = l.find(':');
            if (colon == std::string::npos || colon == 0)
                return error(fmt::format("header line \"{}\" is not \"Field: value\"", l));
            catalog_.header.emplace_back(std::string(trimmed(std::string_view(l).substr(0, colon))),
                                         std::string(trimmed(std::string_view(l).substr(colon + 1))));
        }
        return true;
    }

    std::string_view text_;
    std::string file_;
    std::vector<std::string_view> lines_;
    std::size_t line_ = 0;
    PoCatalog catalog_;
    PoError err_;
    Field field_ = Field::None;
    std::string msgid_, msgstr_;
    int entryLine_ = 0;
    bool fuzzy_ = false;
    bool headerSeen_ = false;
    std::set<std::string> seen_;
};

}  // namespace

std::string PoCatalog::headerField(std::string_view field) const {
    // Names must match exactly, including case, and the first of several equal names wins.
    for (const auto& [name, value] : header)
        if (name == field) return value;
    return "";
}

std::string PoError::text() const { return line > 0 ? fmt::format("{}:{}: {}", file, line, what) : fmt::format("{}: {}", file, what); }

PoParseResult PoFile::Parse(std::string_view text, const std::string& fileName) {
    // The mark has to go before parsing, or the first line would begin with its bytes and be
    // refused as an unknown keyword.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark some editors add
    return Parser(text, fileName).run();
}

PoParseResult PoFile::Read(const std::string& path) {
    // Size and kind are checked before a byte is read: a FIFO or a device is
    // refused at once instead of blocking or filling memory.
    const FileRead::Result file = FileRead::read(path, PoFile::MAX_FILE_BYTES);
    PoParseResult r;
    if (!file.ok()) {
        r.error = PoError{path, 0, file.status == FileRead::Status::Missing ? "does not exist" : file.problem};
        return r;
    }
    return Parse(file.text, path);
}
