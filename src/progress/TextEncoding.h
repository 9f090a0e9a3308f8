#pragma once
// Text as the save codec sees it: a character is one UTF-16 code unit, written
// on its own as UTF-8. The game's own strings are UTF-8 std::strings.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

enum class TextEncoding {
    Utf8Replacing,  ///< invalid input becomes U+FFFD (the writer's default)
    Utf8Strict,     ///< invalid input is an error (the reader's default)
};

/// Malformed data met while decoding a save (bad UTF-8, bad integer, end of data).
class SaveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace TextCodec {

inline constexpr char16_t REPLACEMENT = 0xFFFD;

/// UTF-8 → UTF-16; each byte that does not start a valid sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
/// UTF-16 → UTF-8; surrogate pairs are combined, lone surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

/// The UTF-8 bytes of one code unit on its own (1 to 3 bytes) into out; returns
/// the count. A surrogate is U+FFFD (Utf8Replacing) or an error (Utf8Strict).
int EncodeCodeUnit(char16_t unit, std::uint8_t out[3], TextEncoding encoding);

/// Decodes one UTF-8 sequence of exactly `count` bytes (1 to 8) and returns the
/// first UTF-16 code unit of the result. An invalid sequence throws
/// SaveFormatError (Utf8Strict) or gives U+FFFD (Utf8Replacing).
char16_t DecodeFirstCodeUnit(const std::uint8_t* bytes, int count, TextEncoding encoding);

}  // namespace TextCodec
