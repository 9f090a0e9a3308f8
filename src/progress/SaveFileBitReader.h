#pragma once
// Reads what SaveFileBitWriter wrote, one bit at a time, from a buffer of
// BufferSize bytes (default 16) reloaded from the stream when it runs out.
// Reading beyond the end of the data throws SaveFormatError; it never yields
// bits that are not in the stream.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "progress/ByteStream.h"
#include "progress/Decimal.h"
#include "progress/TextEncoding.h"

class SaveFileBitReader {
public:
    /// A new empty MemoryStream.
    SaveFileBitReader();
    explicit SaveFileBitReader(std::shared_ptr<ByteStream> stream, TextEncoding encoding = TextEncoding::Utf8Strict);
    /// Skips the first offsetBits bits of the stream.
    SaveFileBitReader(std::shared_ptr<ByteStream> stream, std::uint64_t offsetBits);
    ~SaveFileBitReader();
    SaveFileBitReader(const SaveFileBitReader&) = delete;
    SaveFileBitReader& operator=(const SaveFileBitReader&) = delete;

    const std::shared_ptr<ByteStream>& BaseStream() const { return BaseStream_; }
    TextEncoding Encoding() const { return Encoding_; }
    int BufferSize() const { return static_cast<int>(buffer.size()); }
    /// Clamped to at least 1. Set before use.
    void SetBufferSize(int size);
    std::uint64_t BitsRead() const { return BitsRead_; }
    std::uint64_t BytesRead() const { return BitsRead_ / 8; }

    /// One bit as 0 or 1.
    std::uint8_t ReadOneBit() {
        if (bufferAvailableBits < 1) reload();
        std::uint8_t bit = (buffer[static_cast<std::size_t>(bufferCurrentPosition >> 3)] >> (bufferCurrentPosition & 7)) & 1u;
        --bufferAvailableBits;
        if (++bufferCurrentPosition == static_cast<std::int64_t>(buffer.size()) * 8) bufferCurrentPosition = 0;
        ++BitsRead_;
        return bit;
    }
    bool ReadBit() { return ReadOneBit() != 0; }
    bool ReadBool() { return ReadOneBit() != 0; }
    /// count bits into ceil(count / 8) bytes: bit i → bit (i mod 8) of byte (i div 8).
    std::vector<std::uint8_t> ReadBits(int count);
    std::uint8_t ReadByte() { return static_cast<std::uint8_t>(readLow(8)); }
    std::vector<std::uint8_t> ReadBytes(int count);
    /// numBits 1 to 32, least significant first.
    std::uint32_t ReadUInt(int numBits);
    /// ReadUInt as a signed int (same bit pattern); length 1 to 32.
    std::int32_t ReadLSB(int length);
    /// numBits 1 to 64.
    std::uint64_t ReadULong(int numBits);
    /// A sign bit, then numBits − 1 bits (numBits 2 to 32); a set sign bit sets
    /// bits numBits − 1 to 31 of the result.
    std::int32_t ReadInt(int numBits);
    /// The same for 64 bits (numBits 2 to 64).
    std::int64_t ReadLong(int numBits);
    /// numBits 1 to 128 into lo, mid, hi, flags (missing bits 0). An invalid
    /// flags word throws std::invalid_argument.
    Decimal ReadDecimal(int numBits);
    /// At most 5 groups; a longer or overflowing one throws SaveFormatError.
    std::int32_t Read7BitEncodedInt();
    /// One UTF-8 encoded character, as its first UTF-16 code unit. A stray
    /// continuation byte throws "Malformed unicode format."
    char16_t ReadChar();
    std::u16string ReadChars(int count);
    /// A 7-bit encoded length n (negative: SaveFormatError), then n characters.
    std::u16string ReadString();
    /// ReadString as UTF-8 (lone surrogates become U+FFFD).
    std::string ReadStringUtf8() { return TextCodec::Utf16ToUtf8(ReadString()); }

    /// Drops the buffer, closes the stream and drops it.
    void Dispose();

private:
    void reload();
    std::uint64_t readLow(int numBits) {
        std::uint64_t v = 0;
        for (int i = 0; i < numBits; ++i) v |= static_cast<std::uint64_t>(ReadOneBit()) << i;
        return v;
    }

    std::shared_ptr<ByteStream> BaseStream_;
    TextEncoding Encoding_;
    std::vector<std::uint8_t> buffer;
    std::int64_t bufferAvailableBits = 0;
    std::int64_t bufferCurrentPosition = 0;
    std::uint64_t BitsRead_ = 0;
};
