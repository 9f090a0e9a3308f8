#pragma once
// Writes values bit by bit: a value of n bits takes exactly n bits, least
// significant bit first, with no alignment between values. Bit k of the stream
// is bit (k mod 8) of byte (k div 8). A full byte reaches the stream only when
// the next bit arrives or on Flush; Flush also writes an incomplete last byte
// (padded with 0 bits) and rewrites it once more bits complete it.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "progress/ByteStream.h"
#include "progress/Decimal.h"
#include "progress/TextEncoding.h"

class SaveFileBitWriter {
public:
    /// A new empty MemoryStream.
    SaveFileBitWriter();
    explicit SaveFileBitWriter(std::shared_ptr<ByteStream> stream, TextEncoding encoding = TextEncoding::Utf8Replacing);
    ~SaveFileBitWriter();
    SaveFileBitWriter(const SaveFileBitWriter&) = delete;
    SaveFileBitWriter& operator=(const SaveFileBitWriter&) = delete;

    /// None after Dispose.
    const std::shared_ptr<ByteStream>& BaseStream() const { return BaseStream_; }
    TextEncoding Encoding() const { return Encoding_; }
    /// Flush threshold in bytes (default 16); clamped to at least 1. Set before use.
    int BufferSize() const { return bufferSize; }
    void SetBufferSize(int size) { bufferSize = size < 1 ? 1 : size; }

    /// One bit: 1 when value is non-zero.
    void WriteBit(std::uint8_t value) {
        if (currentBit == 8) {
            giveCurrentByte();
            currentByte = 0;
            currentBit = 0;
        }
        if (newBytesWritten >= bufferSize) stream().flush();
        if (value != 0) currentByte = static_cast<std::uint8_t>(currentByte | (1u << currentBit));
        ++currentBit;
    }
    void WriteBool(bool value) { WriteBit(value ? 1 : 0); }
    /// One bit per element: 1 when the element is non-zero.
    void WriteBits(const std::vector<std::uint8_t>& bits);
    void WriteByte(std::uint8_t value) { writeLow(value, 8); }
    void WriteBytes(const std::vector<std::uint8_t>& bytes);
    /// The low numBits (1 to 32) bits of value; std::invalid_argument otherwise.
    void WriteUInt(std::uint32_t value, int numBits);
    /// WriteUInt of the int's bit pattern; length 1 to 32.
    void WriteLSB(std::int32_t value, int length);
    /// The low numBits (1 to 64) bits of value.
    void WriteULong(std::uint64_t value, int numBits);
    /// The first numBits (1 to 128) bits of lo, mid, hi, flags in that order.
    void WriteDecimal(const Decimal& value, int numBits);
    /// value as unsigned 32-bit in 7-bit groups, lowest first; top bit set while more follow.
    void Write7BitEncodedInt(std::int32_t value);
    /// The UTF-8 bytes of the single code unit c, 8 bits each.
    void WriteChar(char16_t c);
    void WriteChars(std::u16string_view chars);
    /// 7-bit encoded count of UTF-16 code units, then each unit.
    void WriteString(std::u16string_view s);
    /// The UTF-8 text as UTF-16 (invalid bytes become U+FFFD), then WriteString.
    void WriteString(std::string_view utf8);

    /// Gives the current byte (even incomplete) to the stream and flushes it.
    void Flush();
    void Align() { Flush(); }
    /// Flushes and closes the stream and drops it; an incomplete byte is not
    /// written (Align first). Later writes throw std::logic_error.
    void Dispose();

private:
    ByteStream& stream() {
        if (!BaseStream_) throw std::logic_error("Cannot write to a disposed SaveFileBitWriter.");
        return *BaseStream_;
    }
    void giveCurrentByte();
    /// The low numBits of value, lowest first: the same bytes as numBits WriteBit
    /// calls, but filling the current byte a run of bits at a time (a save's text
    /// is written 8 bits per byte, and bit by bit it cost most of a save's time).
    void writeLow(std::uint64_t value, int numBits) {
        while (numBits > 0) {
            if (currentBit == 8) {
                giveCurrentByte();
                currentByte = 0;
                currentBit = 0;
            }
            if (newBytesWritten >= bufferSize) stream().flush();
            const int run = std::min(8 - currentBit, numBits);
            const auto bits = static_cast<std::uint8_t>(value & ((1u << run) - 1u));
            currentByte = static_cast<std::uint8_t>(currentByte | (bits << currentBit));
            currentBit += run;
            value >>= run;
            numBits -= run;
        }
    }

    std::shared_ptr<ByteStream> BaseStream_;
    TextEncoding Encoding_;
    std::uint8_t currentByte = 0;
    int currentBit = 0;        ///< bits of currentByte already used, 0..8
    bool rewriteByte = false;  ///< the stream's last byte is an incomplete currentByte
    int newBytesWritten = 0;   ///< bytes given since the last explicit Flush
    int bufferSize = 16;
};
