// The bit codec: exact bytes for known values, round trips, argument and data errors.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "progress/Decimal.h"
#include "progress/SaveFileBitReader.h"
#include "progress/SaveFileBitWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns only what has reached the stream, so each case must end with Align or Flush; a last byte
// the writer still holds would be missing from the result.
Bytes written(const std::function<void(SaveFileBitWriter&)>& write) {
    auto stream = std::make_shared<MemoryStream>();
    SaveFileBitWriter w(stream);
    write(w);
    return stream->toArray();
}

SaveFileBitReader readerOver(const Bytes& bytes) { return SaveFileBitReader(std::make_shared<MemoryStream>(bytes)); }

struct WriterCase {
    const char* name;
    std::function<void(SaveFileBitWriter&)> write;
    Bytes expected;
};

// Bits fill a byte from its lowest bit upwards: 5 in 3 bits is 101, the next 1 lands on bit 3, and
// 1101 is 0x0D. Wider values go out low byte first.
TEST(SaveFileBitWriter, WritesExactBytes) {
    // A 7-bit integer goes out in groups of seven, lowest first, with 0x80 set while more follow:
    // 300 is 2 * 128 + 44, so 0xAC then 0x02. -1 is taken as 32 one bits, which leaves four for
    // the fifth byte, 0x0F. The string prefix counts UTF-16 code units, not bytes, so e-acute has
    // prefix 1 with two bytes after it. Each half of a surrogate pair is written as U+FFFD.
    const std::vector<WriterCase> cases = {
        {"5 in 3 bits then 1 in 1 bit", [](auto& w) { w.WriteUInt(5, 3); w.WriteUInt(1, 1); w.Align(); }, {0x0D}},
        {"0x1234 in 16 bits", [](auto& w) { w.WriteUInt(0x1234, 16); w.Align(); }, {0x34, 0x12}},
        {"7-bit 300", [](auto& w) { w.Write7BitEncodedInt(300); w.Align(); }, {0xAC, 0x02}},
        {"7-bit 0", [](auto& w) { w.Write7BitEncodedInt(0); w.Align(); }, {0x00}},
        {"7-bit -1", [](auto& w) { w.Write7BitEncodedInt(-1); w.Align(); }, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
        {"string e-acute", [](auto& w) { w.WriteString(std::u16string(u"\u00E9")); w.Align(); }, {0x01, 0xC3, 0xA9}},
        {"string outside the BMP", [](auto& w) { w.WriteString(std::string_view("\xF0\x9F\x98\x80")); w.Align(); },
         {0x02, 0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD}},
        {"second flush rewrites the incomplete byte",
         [](auto& w) { w.WriteBool(true); w.Flush(); w.WriteBool(true); w.Flush(); }, {0x03}},
        {"full byte, flush, one more bit", [](auto& w) {
             // These eight bits complete a byte, so the first flush is final for it and the ninth
             // bit opens a second byte. In the case before, the flushed byte was incomplete and
             // the second flush replaced it.
             for (int i = 0; i < 8; ++i) w.WriteBit(1);
             w.Flush();
             w.WriteBit(1);
             w.Flush();
         }, {0xFF, 0x01}},
        {"flush with nothing pending adds no byte", [](auto& w) { w.WriteByte(0xAB); w.Flush(); w.Flush(); }, {0xAB}},
        {"signed int bit pattern", [](auto& w) { w.WriteLSB(-1, 32); w.Align(); }, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"64-bit value little-endian", [](auto& w) { w.WriteULong(0x0102030405060708ull, 64); w.Align(); },
         {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
        {"decimal 12.5", [](auto& w) { w.WriteDecimal(Decimal::FromFloat(12.5f), 128); w.Align(); },
         {0x7D, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(written(c.write), c.expected) << c.name;
}

TEST(SaveFileBitWriter, ByteReachesStreamOnlyWithNextBitOrFlush) {
    auto stream = std::make_shared<MemoryStream>();
    SaveFileBitWriter w(stream);
    // Eight bits complete the byte, yet it stays in the writer until another bit or a flush pushes
    // it out, so the length is still 0.
    w.WriteByte(0x5A);
    EXPECT_EQ(stream->length(), 0u);
    w.WriteBit(1);
    EXPECT_EQ(stream->toArray(), (Bytes{0x5A}));
    w.Dispose();  // the incomplete byte is not written
    EXPECT_EQ(stream->toArray(), (Bytes{0x5A}));
    // Dispose also lets go of the stream. The test can still look at the bytes because it holds a
    // shared pointer of its own.
    EXPECT_EQ(w.BaseStream(), nullptr);
}

TEST(SaveFileBitCodec, WidthsOutOfRangeNameNumBits) {
    SaveFileBitWriter w;
    // 32 bytes are enough for any width in the table, so an exception can only come from the width
    // check and not from running out of data.
    auto r = readerOver(Bytes(32, 0));
    // The limits differ by type: 32 bits for an int, 64 for a long, 128 for a decimal. A signed
    // read needs at least 2 bits, one for the sign and one for the value, so ReadInt refuses 1.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"WriteULong 65", [&] { w.WriteULong(1, 65); }}, {"WriteUInt 0", [&] { w.WriteUInt(1, 0); }},
        {"WriteUInt 33", [&] { w.WriteUInt(1, 33); }},   {"WriteDecimal 129", [&] { w.WriteDecimal({}, 129); }},
        {"ReadUInt 0", [&] { r.ReadUInt(0); }},          {"ReadULong 65", [&] { r.ReadULong(65); }},
        {"ReadInt 1", [&] { r.ReadInt(1); }},            {"ReadLong 65", [&] { r.ReadLong(65); }},
        {"ReadDecimal 0", [&] { r.ReadDecimal(0); }},
    };
    for (const auto& [name, call] : calls) {
        try {
            call();
            // ADD_FAILURE records the miss and lets the loop go on, so one run reports every width
            // that is wrongly accepted.
            ADD_FAILURE() << name << " did not throw";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("numBits"), std::string::npos) << name;
        }
    }
    EXPECT_EQ(r.BitsRead(), 0u) << "nothing is read before the check";
}

TEST(SaveFileBitReader, ReadsSignedAndText) {
    auto r = readerOver({0x03});  // sign bit 1, then the 7-bit value 1
    // The sign bit weighs -128 and is not a minus in front of the value: -128 + 1 = -127, where
    // sign and magnitude would give -1.
    EXPECT_EQ(r.ReadInt(8), -127);

    auto s = readerOver({0x01, 0xC3, 0xA9});
    EXPECT_EQ(s.ReadString(), u"\u00E9");

    // The character does not survive the trip: the writer has already replaced both surrogate
    // halves, so two replacement characters come back.
    auto bmp = readerOver(written([](auto& w) { w.WriteString(std::string_view("\xF0\x9F\x98\x80")); w.Align(); }));
    EXPECT_EQ(bmp.ReadString(), std::u16string(u"\uFFFD\uFFFD"));

    auto four = readerOver({0xF0, 0x9F, 0x98, 0x80});  // a 4-byte sequence gives its first code unit
    EXPECT_EQ(four.ReadChar(), char16_t(0xD83D));
}

TEST(SaveFileBitReader, MalformedTextAndEndOfDataAreErrors) {
    struct Case { const char* name; Bytes bytes; const char* message; };
    // Each entry breaks a different UTF-8 rule: 0x80 cannot start a character, 0x41 cannot
    // continue one, C0 80 spends two bytes on U+0000, ED A0 80 encodes U+D800, and 0xE2 announces
    // three bytes where only two exist.
    const std::vector<Case> cases = {
        {"stray continuation byte", {0x80}, "Malformed unicode format."},
        {"bad continuation", {0xC3, 0x41}, "invalid UTF-8"},
        {"overlong form", {0xC0, 0x80}, "invalid UTF-8"},
        {"encoded surrogate", {0xED, 0xA0, 0x80}, "invalid UTF-8"},
        {"lead byte 0xFF", {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, "invalid UTF-8"},
        {"sequence cut by the end", {0xE2, 0x82}, "end of the data"},
    };
    for (const auto& c : cases) {
        auto r = readerOver(c.bytes);
        try {
            r.ReadChar();
            ADD_FAILURE() << c.name << " did not throw";
        } catch (const SaveFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
    // Reading 16 bits uses up both bytes exactly, so even a single further bit has to fail.
    auto r = readerOver({0x01, 0x02});
    EXPECT_EQ(r.ReadUInt(16), 0x0201u);
    EXPECT_THROW(r.ReadOneBit(), SaveFormatError);
    auto len = readerOver({0xFF, 0xFF, 0xFF, 0xFF, 0x7F});  // too many groups
    EXPECT_THROW(len.Read7BitEncodedInt(), SaveFormatError);
    // The writer produces these same five bytes for -1, so the number is well formed and it is the
    // string length that must be refused.
    auto neg = readerOver({0xFF, 0xFF, 0xFF, 0xFF, 0x0F});  // length −1
    EXPECT_THROW(neg.ReadString(), SaveFormatError);
    auto bad = readerOver(Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1D, 0});  // scale 29
    // Byte 14 holds the scale, and 0x1D is 29, one above the largest scale of 28. This is reported
    // as an invalid argument, not as a format error.
    EXPECT_THROW(bad.ReadDecimal(128), std::invalid_argument);
}

TEST(SaveFileBitCodec, MixedWidthsRoundTripThroughEveryBufferSize) {
    // The fixed seed gives the same 400 values on every run, so a failure can be repeated.
    std::mt19937_64 rng(12345);
    std::vector<std::pair<int, std::uint64_t>> values;
    for (int i = 0; i < 400; ++i) {
        int bits = 1 + static_cast<int>(rng() % 64);
        // Width 64 needs its own branch because shifting a 64-bit value by 64 is undefined. For 3
        // bits the mask is 8 - 1 = 7.
        std::uint64_t v = rng() & (bits == 64 ? ~0ull : ((1ull << bits) - 1));
        values.emplace_back(bits, v);
    }
    auto stream = std::make_shared<MemoryStream>();
    SaveFileBitWriter w(stream);
    // So small a buffer fills up many times over, which makes values straddle its end.
    w.SetBufferSize(3);
    for (auto [bits, v] : values) w.WriteULong(v, bits);
    w.Flush();
    const Bytes bytes = stream->toArray();
    std::uint64_t totalBits = 0;
    for (auto [bits, v] : values) totalBits += static_cast<std::uint64_t>(bits);
    // A partly used last byte counts as a whole one: 9 bits give (9 + 7) / 8 = 2 bytes.
    EXPECT_EQ(bytes.size(), (totalBits + 7) / 8);
    // Sizes other than the writer's 3 show that the buffer size leaves no trace in the bytes.
    for (int bufferSize : {1, 3, 16, 1000}) {
        SaveFileBitReader r(std::make_shared<MemoryStream>(bytes));
        r.SetBufferSize(bufferSize);
        // ASSERT stops at the first mismatch, since after one wrong read every later value would
        // be out of step.
        for (auto [bits, v] : values) ASSERT_EQ(r.ReadULong(bits), v) << "buffer " << bufferSize;
        EXPECT_EQ(r.BitsRead(), totalBits);
    }
}

TEST(SaveFileBitReader, OffsetSkipsBitsAndBitsLandInBytes) {
    // Skipping four bits leaves the high half of 0xF0, which becomes the low half of the result;
    // the low half of 0x0F fills the rest, giving 0xFF.
    SaveFileBitReader r(std::make_shared<MemoryStream>(Bytes{0xF0, 0x0F}), std::uint64_t{4});
    EXPECT_EQ(r.ReadByte(), 0xFF);
    auto bits = readerOver({0xB5, 0x01});
    // The first eight bits fill one byte, and the two left over land in the low end of the next
    // with zeros above them.
    EXPECT_EQ(bits.ReadBits(10), (Bytes{0xB5, 0x01}));
    auto bits3 = readerOver({0xFF});
    EXPECT_EQ(bits3.ReadBits(3), (Bytes{0x07}));
}

TEST(Decimal, FromFloatKeepsSevenSignificantDigits) {
    struct Case { float value; std::uint64_t mantissa; int scale; bool negative; const char* text; };
    // The value is mantissa / 10^scale with trailing zeros removed: 12.3456789 rounds to 1234568
    // with scale 5. Above seven digits the rest becomes zeros, so 12345678 turns into 12345680.
    const std::vector<Case> cases = {
        {12.5f, 125, 1, false, "12.5"},          {12.3456789f, 1234568, 5, false, "12.34568"},
        {1e-5f, 1, 5, false, "0.00001"},         {0.0f, 0, 0, false, "0"},
        {-1.5f, 15, 1, true, "-1.5"},            {1e10f, 10000000000ull, 0, false, "10000000000"},
        {100000.0f, 100000, 0, false, "100000"}, {12345678.0f, 12345680, 0, false, "12345680"},
        {3600.25f, 360025, 2, false, "3600.25"},
    };
    for (const auto& c : cases) {
        Decimal d = Decimal::FromFloat(c.value);
        // A mantissa can be as large as 2^96 - 1; the cast loses nothing here because the values
        // in the table fit in 64 bits.
        EXPECT_EQ(static_cast<std::uint64_t>(d.mantissa()), c.mantissa) << c.text;
        EXPECT_EQ(d.scale(), c.scale) << c.text;
        EXPECT_EQ(d.negative(), c.negative) << c.text;
        EXPECT_EQ(d.toString(), c.text);
    }
    EXPECT_EQ(Decimal::FromFloat(12.3456789f).toFloat(), 12.34568f);
    // The largest decimal is about 7.9e28, so 1e29 is already too big in either sign.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e29f, -1e30f})
        EXPECT_THROW(Decimal::FromFloat(bad), std::overflow_error) << bad;
}

TEST(Decimal, ParsesExactText) {
    struct Case { const char* text; const char* canonical; };
    // Unlike FromFloat, Parse keeps trailing zeros, so "1.50" stays at scale 2. The 29-digit
    // number is 2^96 - 1, the largest mantissa.
    for (Case c : std::vector<Case>{{"12.34568", "12.34568"}, {"1.50", "1.50"}, {"-0.5", "-0.5"}, {"1e-5", "0.00001"},
                                    {"1.5E3", "1500"}, {"79228162514264337593543950335", "79228162514264337593543950335"},
                                    {"0.0000000000000000000000000001", "0.0000000000000000000000000001"}}) {
        auto d = Decimal::Parse(c.text);
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(d->toString(), c.canonical);
    }
    // Bad text gives an empty result, not an exception. The list includes the largest mantissa
    // plus one and values that would need 29 decimals.
    for (const char* bad : {"", "-", "abc", "1.2.3", "79228162514264337593543950336", "1e-29", "0.00000000000000000000000000001",
                            "1e", "12x", "1e99999999999"})
        EXPECT_FALSE(Decimal::Parse(bad)) << bad;
}

}  // namespace
