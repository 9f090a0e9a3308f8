/*
 * Packs values into a byte stream without gaps. The unfinished byte waits in currentByte, with
 * currentBit counting its used bits, until giveCurrentByte hands it to the stream. The last byte
 * waits there even when full, so callers must call Flush or Align before Dispose to keep it.
 */
#include "progress/SaveFileBitWriter.h"

#include <stdexcept>

#include <fmt/format.h>

namespace {
void checkWidth(int numBits, int max) {
    if (numBits < 1 || numBits > max)
        throw std::invalid_argument(fmt::format("numBits: {} is outside 1..{}", numBits, max));
}
}  // namespace

SaveFileBitWriter::SaveFileBitWriter() : SaveFileBitWriter(std::make_shared<MemoryStream>()) {}

SaveFileBitWriter::SaveFileBitWriter(std::shared_ptr<ByteStream> stream, TextEncoding encoding)
    : BaseStream_(std::move(stream)), Encoding_(encoding) {
    if (!BaseStream_) throw std::invalid_argument("stream: a SaveFileBitWriter needs a stream");
}

SaveFileBitWriter::~SaveFileBitWriter() {
    try {
        Dispose();
    } catch (...) {
        // A destructor must not throw; the stream is dropped regardless.
    }
}

void SaveFileBitWriter::giveCurrentByte() {
    ByteStream& s = stream();
    // After a flush in mid-byte the stream already ends with a padded copy of this byte. Three
    // bits, a Flush and five more bits must still make one byte, so the copy is overwritten; this
    // needs a stream that can seek.
    if (rewriteByte) {
        s.seekRelative(-1);
        rewriteByte = false;
    }
    s.write(currentByte);
    ++newBytesWritten;
}

void SaveFileBitWriter::WriteBits(const std::vector<std::uint8_t>& bits) {
    for (std::uint8_t b : bits) WriteBit(b);
}

void SaveFileBitWriter::WriteBytes(const std::vector<std::uint8_t>& bytes) {
    for (std::uint8_t b : bytes) WriteByte(b);
}

void SaveFileBitWriter::WriteUInt(std::uint32_t value, int numBits) {
    checkWidth(numBits, 32);
    writeLow(value, numBits);
}

void SaveFileBitWriter::WriteLSB(std::int32_t value, int length) {
    checkWidth(length, 32);
    writeLow(static_cast<std::uint32_t>(value), length);
}

void SaveFileBitWriter::WriteULong(std::uint64_t value, int numBits) {
    checkWidth(numBits, 64);
    writeLow(value, numBits);
}

void SaveFileBitWriter::WriteDecimal(const Decimal& value, int numBits) {
    checkWidth(numBits, 128);
    // The reader fills its four words in this same order.
    const std::uint32_t words[4] = {value.lo, value.mid, value.hi, value.flags};
    for (int i = 0; i < numBits; ++i) WriteBit(static_cast<std::uint8_t>((words[i / 32] >> (i % 32)) & 1u));
}

void SaveFileBitWriter::Write7BitEncodedInt(std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    while (v >= 0x80) {
        // The cast drops the higher bits: 300 | 0x80 is 0x1AC, so 0xAC goes out and 300 >> 7 = 2
        // follows. A negative value takes five bytes.
        WriteByte(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    WriteByte(static_cast<std::uint8_t>(v));
}

void SaveFileBitWriter::WriteChar(char16_t c) {
    std::uint8_t bytes[3];
    // One UTF-16 code unit needs at most three UTF-8 bytes.
    int n = TextCodec::EncodeCodeUnit(c, bytes, Encoding_);
    for (int i = 0; i < n; ++i) WriteByte(bytes[i]);
}

void SaveFileBitWriter::WriteChars(std::u16string_view chars) {
    for (char16_t c : chars) WriteChar(c);
}

void SaveFileBitWriter::WriteString(std::u16string_view s) {
    // The length counts code units, not bytes, because the reader uses it as its number of
    // ReadChar calls.
    Write7BitEncodedInt(static_cast<std::int32_t>(s.size()));
    WriteChars(s);
}

void SaveFileBitWriter::WriteString(std::string_view utf8) { WriteString(TextCodec::Utf8ToUtf16(utf8)); }

void SaveFileBitWriter::Flush() {
    // With no bit in the current byte there is nothing to give: the stream
    // already holds every bit written (its length stays ceil(bits / 8)).
    if (currentBit > 0) giveCurrentByte();
    stream().flush();
    if (currentBit < 8) {
        rewriteByte = true;
    } else {
        // A full byte is finished, so the next bit starts a new one.
        currentByte = 0;
        currentBit = 0;
    }
    newBytesWritten = 0;
}

void SaveFileBitWriter::Dispose() {
    if (!BaseStream_) return;
    // Taking the pointer out first makes a repeated call harmless, such as the destructor's after
    // an explicit Dispose.
    std::shared_ptr<ByteStream> s = std::move(BaseStream_);
    BaseStream_.reset();
    s->flush();
    s->close();
}
