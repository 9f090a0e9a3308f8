// Fuzzes the translators' PO files: any text is refused with a line and a
// reason, or gives a catalogue of valid UTF-8 with each term once.
#include <set>

#include "FuzzSupport.h"
#include "platform/i18n/PoFile.h"

namespace {
// Steps from lead byte to lead byte and checks the byte structure, not which character is encoded.
// An empty string is valid.
bool validUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of bytes that must follow: 0xC3 gives 1, 0xE2
        // gives 2. The value 4 marks a byte that cannot lead, such as a stray 0x80.
        const std::size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 4;
        // Catches a sequence cut off by the end before the loop below indexes it: a lone 0xC3 has
        // i + extra = 1 and size 1, so it is refused.
        if (extra == 4 || i + extra >= s.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const PoParseResult r = PoFile::Parse(Fuzz::text(data, size), "fuzz.po");
    // Equal flags mean both are set or neither is.
    if (r.catalog.has_value() == r.error.has_value()) Fuzz::finding("neither a catalogue nor an error, or both");
    if (r.error) {
        if (r.error->what.empty()) Fuzz::finding("a refusal without a reason");
        if (r.error->line < 0) Fuzz::finding("a refusal at a negative line");
        return 0;
    }
    std::set<std::string> seen;
    for (const PoMessage& m : r.catalog->messages) {
        if (!seen.insert(m.msgid).second) Fuzz::finding("a term read twice");
        if (!validUtf8(m.msgid) || !validUtf8(m.msgstr)) Fuzz::finding("a term or text that is not UTF-8");
        if (m.line < 1) Fuzz::finding("an entry without its line");
    }
    return 0;
}
