/*
 * Converts between UTF-8 and UTF-16, for whole strings and for single UTF-16 code units. UTF-8
 * input goes through decodeOne, which accepts or rejects one sequence at a time. The string
 * functions put REPLACEMENT where input is malformed and carry on, while the single-unit functions
 * take a TextEncoding that decides between REPLACEMENT and a SaveFormatError. No state is kept
 * between calls.
 */
#include "progress/TextEncoding.h"

#include <fmt/format.h>

namespace TextCodec {

namespace {

/// Decodes one strictly valid UTF-8 sequence at s[i..]; returns its length, or
/// 0 when s[i] does not start a valid sequence. cp receives the code point.
int decodeOne(const std::uint8_t* s, std::size_t size, std::size_t i, char32_t& cp) {
    std::uint8_t b = s[i];
    if (b < 0x80) { cp = b; return 1; }
    int len;
    char32_t min;
    std::uint8_t lo = 0x80, hi = 0xBF;
    // C0 and C1 could only start overlong forms, so two-byte leads begin at C2.
    if (b >= 0xC2 && b <= 0xDF) { len = 2; cp = b & 0x1F; min = 0x80; }
    else if (b >= 0xE0 && b <= 0xEF) {
        len = 3; cp = b & 0x0F; min = 0x800;
        // After E0, a second byte below A0 would encode a value under 0x800, which fits in two
        // bytes.
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;  // no encoded surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4; cp = b & 0x07; min = 0x10000;
        if (b == 0xF0) lo = 0x90;
        // Keeps the result at or below U+10FFFF, the last code point.
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + static_cast<std::size_t>(len) > size) return 0;
    // lo and hi narrow the second byte alone. Each byte adds six bits: E2 82 AC builds 0x2, 0x82,
    // then 0x20AC. On failure cp is left half built, so callers must check the length first.
    for (int k = 1; k < len; ++k) {
        std::uint8_t c = s[i + k];
        std::uint8_t l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
        if (c < l || c > h) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    (void)min;  // the ranges above already exclude overlong forms
    return len;
}

void appendUtf16(char32_t cp, std::u16string& out) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // Example: U+1F600 leaves 0xF600, which splits into D83D and DE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

void appendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        int len = decodeOne(s, utf8.size(), i, cp);
        if (len == 0) {
            // Skipping a single byte lets decoding resume at the next possible lead; a truncated
            // E2 82 at the end gives two replacements.
            out += REPLACEMENT;
            ++i;
        } else {
            appendUtf16(cp, out);
            i += static_cast<std::size_t>(len);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        // A high surrogate counts only with a low one right behind it, which the extra ++i
        // consumes; any other surrogate is replaced.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            appendUtf8(0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00), out);
            ++i;
        } else {
            appendUtf8(isSurrogate(c) ? REPLACEMENT : c, out);
        }
    }
    return out;
}

// A unit is at most FFFF, so three bytes are enough. Half of a valid pair is still treated as a
// lone surrogate, since one unit is seen at a time.
int EncodeCodeUnit(char16_t unit, std::uint8_t out[3], TextEncoding encoding) {
    char32_t c = unit;
    if (isSurrogate(c)) {
        if (encoding == TextEncoding::Utf8Strict)
            throw SaveFormatError(fmt::format("Unable to translate the lone surrogate \\u{:04X} to UTF-8.", static_cast<unsigned>(c)));
        c = REPLACEMENT;
    }
    if (c < 0x80) { out[0] = static_cast<std::uint8_t>(c); return 1; }
    if (c < 0x800) {
        out[0] = static_cast<std::uint8_t>(0xC0 | (c >> 6));
        out[1] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        return 2;
    }
    out[0] = static_cast<std::uint8_t>(0xE0 | (c >> 12));
    out[1] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    return 3;
}

char16_t DecodeFirstCodeUnit(const std::uint8_t* bytes, int count, TextEncoding encoding) {
    char32_t cp = 0;
    int len = decodeOne(bytes, static_cast<std::size_t>(count), 0, cp);
    // The sequence must fill count exactly: 41 42 with count 2 decodes to length 1 and is refused.
    if (len != count) {
        if (encoding == TextEncoding::Utf8Replacing) return REPLACEMENT;
        std::string hex;
        for (int i = 0; i < count; ++i) hex += fmt::format("{}[{:02X}]", i ? " " : "", bytes[i]);
        throw SaveFormatError(fmt::format("Unable to translate bytes {} to Unicode: invalid UTF-8.", hex));
    }
    std::u16string units;
    appendUtf16(cp, units);
    // Four-byte input makes two units and only the high surrogate is returned: F0 9F 98 80 gives
    // D83D.
    return units[0];
}

}  // namespace TextCodec
