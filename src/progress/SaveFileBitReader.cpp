/*
 * Turns a byte stream back into values of any bit width, lowest bit first. Every read ends in
 * ReadOneBit, which calls reload when the buffered bits run out, so a value may start inside a
 * byte or straddle two buffer loads. The stream carries no type marks: callers must ask for the
 * same widths in the same order as they were written. A bad width or count throws
 * std::invalid_argument before a bit is consumed, while data that ends early throws
 * SaveFormatError.
 */
#include "progress/SaveFileBitReader.h"

#include <stdexcept>

#include <fmt/format.h>

namespace {
void checkWidth(int numBits, int min, int max) {
    if (numBits < min || numBits > max)
        throw std::invalid_argument(fmt::format("numBits: {} is outside {}..{}", numBits, min, max));
}
void checkCount(int count) {
    if (count < 0) throw std::invalid_argument(fmt::format("count: {} is negative", count));
}
}  // namespace

SaveFileBitReader::SaveFileBitReader() : SaveFileBitReader(std::make_shared<MemoryStream>()) {}

SaveFileBitReader::SaveFileBitReader(std::shared_ptr<ByteStream> stream, TextEncoding encoding)
    : BaseStream_(std::move(stream)), Encoding_(encoding), buffer(16) {
    if (!BaseStream_) throw std::invalid_argument("stream: a SaveFileBitReader needs a stream");
}

SaveFileBitReader::SaveFileBitReader(std::shared_ptr<ByteStream> stream, std::uint64_t offsetBits)
    : SaveFileBitReader(std::move(stream)) {
    // Skipped bits are really read, so they count in BitsRead, and an offset past the end throws
    // from the constructor.
    for (std::uint64_t i = 0; i < offsetBits; ++i) ReadOneBit();
}

SaveFileBitReader::~SaveFileBitReader() {
    // Closing the stream may throw, and an exception leaving a destructor would end the program.
    try {
        Dispose();
    } catch (...) {
    }
}

void SaveFileBitReader::SetBufferSize(int size) {
    // Bits already loaded are dropped although the stream has moved past them, so call this before
    // the first read.
    buffer.assign(static_cast<std::size_t>(size < 1 ? 1 : size), 0);
    bufferAvailableBits = 0;
    bufferCurrentPosition = 0;
}

void SaveFileBitReader::reload() {
    if (!BaseStream_) throw std::logic_error("Cannot read from a disposed SaveFileBitReader.");
    std::size_t got = BaseStream_->read(buffer.data(), buffer.size());
    if (got == 0) throw SaveFormatError(fmt::format("Unable to read beyond the end of the data (after {} bytes).", BitsRead_ / 8));
    // Counts only the bytes delivered: 5 bytes into a 16-byte buffer give 40 bits, and the old
    // bytes behind them are not served.
    bufferAvailableBits = static_cast<std::int64_t>(got) * 8;
    // Loads normally happen exactly when the position wraps; starting at 0
    // keeps a short read from a stream that is not at its end correct too.
    bufferCurrentPosition = 0;
}

std::vector<std::uint8_t> SaveFileBitReader::ReadBits(int count) {
    checkCount(count);
    std::vector<std::uint8_t> out(static_cast<std::size_t>((count + 7) / 8), 0);
    // Bit 10 of an 11-bit read lands in byte 1 as bit 2; the unused top bits of the last byte stay
    // 0.
    for (int i = 0; i < count; ++i)
        out[static_cast<std::size_t>(i / 8)] = static_cast<std::uint8_t>(out[static_cast<std::size_t>(i / 8)] | (ReadOneBit() << (i % 8)));
    return out;
}

std::vector<std::uint8_t> SaveFileBitReader::ReadBytes(int count) {
    checkCount(count);
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(count < 4096 ? count : 4096));
    for (int i = 0; i < count; ++i) out.push_back(ReadByte());
    return out;
}

std::uint32_t SaveFileBitReader::ReadUInt(int numBits) {
    checkWidth(numBits, 1, 32);
    return static_cast<std::uint32_t>(readLow(numBits));
}

std::int32_t SaveFileBitReader::ReadLSB(int length) {
    checkWidth(length, 1, 32);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(readLow(length)));
}

std::uint64_t SaveFileBitReader::ReadULong(int numBits) {
    checkWidth(numBits, 1, 64);
    return readLow(numBits);
}

std::int32_t SaveFileBitReader::ReadInt(int numBits) {
    checkWidth(numBits, 2, 32);
    const bool negative = ReadOneBit() != 0;
    auto v = static_cast<std::uint32_t>(readLow(numBits - 1));
    // The sign comes first and the rest is two's complement, not a magnitude. With numBits 4, a
    // set sign and low bits worth 5 give 5 | 0xFFFFFFF8, which is -3.
    if (negative) v |= ~((1u << (numBits - 1)) - 1u);
    return static_cast<std::int32_t>(v);
}

std::int64_t SaveFileBitReader::ReadLong(int numBits) {
    checkWidth(numBits, 2, 64);
    const bool negative = ReadOneBit() != 0;
    std::uint64_t v = readLow(numBits - 1);
    // The one must be 64 bits wide, since the shift can reach 63.
    if (negative) v |= ~((std::uint64_t{1} << (numBits - 1)) - 1u);
    return static_cast<std::int64_t>(v);
}

Decimal SaveFileBitReader::ReadDecimal(int numBits) {
    checkWidth(numBits, 1, 128);
    std::uint32_t words[4] = {0, 0, 0, 0};
    // Bit 40 goes to bit 8 of words[1], the mid word.
    for (int i = 0; i < numBits; ++i) words[i / 32] |= static_cast<std::uint32_t>(ReadOneBit()) << (i % 32);
    return Decimal::FromBits(words[0], words[1], words[2], words[3]);
}

std::int32_t SaveFileBitReader::Read7BitEncodedInt() {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        std::uint8_t b = ReadByte();
        // The fifth byte supplies bits 28 to 31, so only its low four bits fit. A larger value
        // would overflow 32 bits or announce a sixth byte.
        if (shift == 28 && b > 0x0F)
            throw SaveFormatError("Too many bytes in what should have been a 7-bit encoded integer.");
        // The bytes 0xAC 0x02 give 44 + (2 << 7) = 300.
        result |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) return static_cast<std::int32_t>(result);
    }
    throw SaveFormatError("Too many bytes in what should have been a 7-bit encoded integer.");
}

char16_t SaveFileBitReader::ReadChar() {
    std::uint8_t bytes[8];
    bytes[0] = ReadByte();
    if ((bytes[0] & 0x80) == 0) return bytes[0];
    int more = 0;
    // The ones after the top bit tell how many bytes follow: 0xE2 (11100010) has two, so three
    // bytes in all. Even 0xFF asks for only seven more, which fits the array.
    for (int bit = 6; bit >= 0 && ((bytes[0] >> bit) & 1); --bit) ++more;
    if (more == 0) throw SaveFormatError("Malformed unicode format.");
    for (int i = 1; i <= more; ++i) bytes[i] = ReadByte();
    return TextCodec::DecodeFirstCodeUnit(bytes, more + 1, Encoding_);
}

std::u16string SaveFileBitReader::ReadChars(int count) {
    checkCount(count);
    std::u16string out;
    // The count may come from a damaged length field, so only the reservation is capped. The loop
    // still reads count characters and throws once the data runs out.
    out.reserve(static_cast<std::size_t>(count < 4096 ? count : 4096));
    for (int i = 0; i < count; ++i) out += ReadChar();
    return out;
}

std::u16string SaveFileBitReader::ReadString() {
    const std::int32_t n = Read7BitEncodedInt();
    if (n < 0) throw SaveFormatError(fmt::format("Invalid string length {}.", n));
    return ReadChars(n);
}

void SaveFileBitReader::Dispose() {
    if (!BaseStream_) return;
    // The member is emptied before closing, so a second Dispose returns at once even if close
    // threw.
    std::shared_ptr<ByteStream> s = std::move(BaseStream_);
    BaseStream_.reset();
    buffer.clear();
    buffer.shrink_to_fit();
    // Zero makes a later read enter reload, which reports the disposed reader instead of indexing
    // the emptied buffer.
    bufferAvailableBits = 0;
    s->close();
}

