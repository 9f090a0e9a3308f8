#pragma once
// A strict reader of gettext PO files, the format translators' tools write.
//
// Debian ships libgettextpo, but it exits the process when memory runs out and
// wants its fatal-error handler never to return, so a bad file could not be
// refused with a message while the game carries on; this reader covers the
// part of the format the game uses and refuses everything else by line:
//   - comments (# translator, #. extracted, #: reference, #, flags, #| previous),
//     obsolete entries (#~) skipped;
//   - msgid / msgstr with continued strings and the escapes \n \t \" \\;
//   - the header entry (msgid "") as "Field: value" lines.
// Refused: msgctxt and plural forms (no term of the game has them), unknown
// keywords or escapes, unterminated strings, invalid UTF-8, a msgid without
// msgstr, a msgid given twice. An entry flagged "fuzzy" is read but marked, as
// gettext leaves such entries out of the compiled catalogue.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct PoMessage {
    std::string msgid;
    std::string msgstr;
    int line = 0;  ///< line of its msgid, 1-based
    bool fuzzy = false;
};

struct PoCatalog {
    /// The header entry's "Field: value" lines in file order.
    std::vector<std::pair<std::string, std::string>> header;
    /// Every entry but the header, in file order.
    std::vector<PoMessage> messages;

    /// The header field's value; "" when it is missing.
    std::string headerField(std::string_view field) const;
};

struct PoError {
    std::string file;
    int line = 0;
    std::string what;
    /// "file:line: what"
    std::string text() const;
};

struct PoParseResult {
    std::optional<PoCatalog> catalog;
    std::optional<PoError> error;
};

class PoFile {
public:
    /// A file larger than this is not a term list (bytes; the game's are about 8 KB).
    static constexpr std::size_t MAX_FILE_BYTES = 4u << 20;
    /// text: the whole file; fileName names it in errors.
    static PoParseResult Parse(std::string_view text, const std::string& fileName);
    /// Reads and parses a regular file of at most MAX_FILE_BYTES; anything else
    /// (missing, a directory, a FIFO, too large) is an error at line 0 naming it.
    static PoParseResult Read(const std::string& path);
};
