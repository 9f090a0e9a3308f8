// The save snapshot: exact bytes of the store, round trips and damaged data.
#include "ProgressFixture.h"
#include "progress/SaveSnapshot.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The tests fill the wrapper's store through its setters, take the bytes with GetBinary, and
// either compare them with hand-written ones or feed them, sometimes damaged, to SetBinary. The
// store is static and shared, so a test that loads bytes back calls freshStore() first; otherwise
// the old values would still be there and hide a failed load.
class SnapshotTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        UseWrapper();
    }
    /// A fresh wrapper store (same run), as after a restart.
    static void freshStore() {
        // The wrapper is switched on again after the reset, so later calls go to its store.
        PlayerPrefsWrapper::ResetForTests();
        PlayerPrefsWrapper::SetUseWrapper(true);
    }
};

// The key first_time as the format stores it: the length 0x0A, then ten bytes.
const Bytes FIRST_TIME_KEY = {0x0A, 0x66, 0x69, 0x72, 0x73, 0x74, 0x5F, 0x74, 0x69, 0x6D, 0x65};

// Joins the parts in the order given, so that expected bytes can be written field by field.
Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// One format byte and four two-byte counts, all zero.
TEST_F(SnapshotTest, EmptyStoreIsNineZeroBytes) { EXPECT_EQ(PlayerPrefsWrapper::GetBinary(), Bytes(9, 0)); }

TEST_F(SnapshotTest, SingleIntWithRecordTime) {
    PlayerPrefsWrapper::SetInt("first_time", 1);
    // SetInt also stamps the key with the current record time; setting it to 1 afterwards gives
    // the snapshot fixed bytes.
    PlayerPrefsWrapper::SetTime("first_time", 1);
    const Bytes expected = concat({{0x00}, {0x01, 0x00}, FIRST_TIME_KEY, {1, 0, 0, 0, 0, 0, 0, 0}, {0x00, 0x00},
                                   {0x01, 0x00}, FIRST_TIME_KEY, {1, 0, 0, 0}, {0x00, 0x00}});
    ASSERT_EQ(expected.size(), 43u);
    EXPECT_EQ(PlayerPrefsWrapper::GetBinary(), expected);
}

TEST_F(SnapshotTest, FloatEntryIsKeyThenDecimal) {
    PlayerPrefsWrapper::SetFloat("bt_2", 12.5f);
    const Bytes bytes = PlayerPrefsWrapper::GetBinary();
    // 12.5 is held as 125 with one decimal place: 0x7D is the 125, and the 0x01 near the end is
    // the scale. The number takes 16 bytes after the 5-byte key.
    const Bytes entry = {0x04, 0x62, 0x74, 0x5F, 0x32, 0x7D, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x00};
    const Bytes tail = concat({{0x01, 0x00}, entry});
    ASSERT_GE(bytes.size(), tail.size());
    // Only the end is compared, because the float section comes last and the record time of bt_2
    // stands before it. The size check above keeps the subtraction inside the buffer.
    EXPECT_EQ(Bytes(bytes.end() - static_cast<std::ptrdiff_t>(tail.size()), bytes.end()), tail);
}

TEST_F(SnapshotTest, ValuesRoundTripAsTheFormatHoldsThem) {
    PlayerPrefsWrapper::SetFloat("bt_7", 12.3456789f);
    PlayerPrefsWrapper::SetInt("ls_7", -1);
    PlayerPrefsWrapper::SetString("first_opened_at_2", "638000000000000000");
    PlayerPrefsWrapper::SetString("name", "J\u00FCrgen \xF0\x9F\x98\x80");
    const Bytes bytes = PlayerPrefsWrapper::GetBinary();
    // Ints are four bytes in two's complement, so -1 is four times 0xFF.
    const Bytes minusOne = {0x04, 'l', 's', '_', '7', 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), minusOne.begin(), minusOne.end()), bytes.end());

    freshStore();
    ASSERT_TRUE(PlayerPrefsWrapper::SetBinary(bytes));
    EXPECT_EQ(PlayerPrefsWrapper::GetFloat("bt_7"), 12.34568f);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("ls_7"), -1);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("first_opened_at_2"), "638000000000000000");
    // The four-byte character does not survive: it comes back as two U+FFFD replacement
    // characters, while the two-byte ü is kept.
    EXPECT_EQ(PlayerPrefsWrapper::GetString("name"), "J\u00FCrgen \xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(PlayerPrefsWrapper::GetTime("bt_7", -1, PlayerPrefsWrapper::AllRecordTimes()), NOW);
    // Written again, it holds the same entries (record times now in merge order).
    SaveSnapshot before, after;
    ASSERT_TRUE(SaveSnapshotReader::Read(bytes, before).complete);
    ASSERT_TRUE(SaveSnapshotReader::Read(PlayerPrefsWrapper::GetBinary(), after).complete);
    std::sort(before.times.begin(), before.times.end());
    std::sort(after.times.begin(), after.times.end());
    EXPECT_EQ(after.times, before.times);
    // Ints and floats hold one entry each, so they need no sorting before the comparison.
    EXPECT_EQ(after.ints, before.ints);
    EXPECT_EQ(after.floats, before.floats);
    EXPECT_EQ(after.strings.size(), before.strings.size());
}

TEST_F(SnapshotTest, LongKeyHasTwoByteLengthPrefix) {
    PlayerPrefsWrapper::SetString(std::string(200, 'k'), "");
    const Bytes bytes = PlayerPrefsWrapper::GetBinary();
    // Lengths are written seven bits at a time, low bits first, with the high bit set when more
    // follow. 200 is 72 + 128, so the bytes are 0x48 | 0x80 = 0xC8 and then 1. Index 3 is the
    // first key of the times section, after the format byte and its count.
    EXPECT_EQ(bytes[3], 0xC8);
    EXPECT_EQ(bytes[4], 0x01);
}

TEST_F(SnapshotTest, CutInTheIntSectionKeepsWhatCameBefore) {
    PlayerPrefsWrapper::SetString("s1", "one");
    PlayerPrefsWrapper::SetString("s2", "two");
    PlayerPrefsWrapper::SetInt("i1", 11);
    PlayerPrefsWrapper::SetInt("i2", 22);
    PlayerPrefsWrapper::SetInt("i3", 33);
    PlayerPrefsWrapper::SetFloat("f1", 1.5f);
    Bytes bytes = PlayerPrefsWrapper::GetBinary();
    const Bytes i2 = {0x02, 'i', '2'};
    auto at = std::find_end(bytes.begin(), bytes.end(), i2.begin(), i2.end());  // the int entry, not its time
    ASSERT_NE(at, bytes.end());
    // Keeps the three key bytes and one of the four value bytes.
    bytes.erase(at + 4, bytes.end());  // inside i2's value

    freshStore();
    // A key the snapshot lacks; it must survive, since loading merges into the store and does not
    // replace it.
    PlayerPrefsWrapper::SetInt("local", 5);
    LogCapture log;
    EXPECT_FALSE(PlayerPrefsWrapper::SetBinary(bytes));
    EXPECT_EQ(PlayerPrefsWrapper::GetString("s1"), "one");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("s2"), "two");
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("i1"), 11);
    EXPECT_FALSE(PlayerPrefsWrapper::HasKey("i2"));
    EXPECT_FALSE(PlayerPrefsWrapper::HasKey("i3"));
    EXPECT_FALSE(PlayerPrefsWrapper::HasKey("f1"));
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("local"), 5);
    // The times section was complete and held i3, yet its time is not taken over, because the
    // value itself was never reached.
    EXPECT_EQ(PlayerPrefsWrapper::GetTime("i3", -7, PlayerPrefsWrapper::AllRecordTimes()), -7);
    ASSERT_TRUE(log.contains(LogKind::Error, "Exception while loading binary: "));
    EXPECT_TRUE(log.contains("int section, entry 2 of 3"));
}

TEST_F(SnapshotTest, DamagedDataIsLoggedNeverThrown) {
    struct Case { const char* name; Bytes bytes; const char* message; };
    // In the text file case 'h' passes as the format byte and "el" is read as a count of 0x6C65
    // entries. The next 'l' is then a key length of 108 with only 8 bytes left. The decimal case
    // has 0x1D, a scale of 29, in its flags.
    const std::vector<Case> cases = {
        {"empty", {}, "end of the data"},
        {"bad UTF-8 in a key", {0, 0, 0, 1, 0, 0x01, 0x80, 'v'}, "Malformed unicode format."},
        {"invalid decimal flags", concat({{0, 0, 0, 0, 0, 0, 0, 1, 0, 0x01, 'f'}, Bytes(12, 0), {0, 0, 0x1D, 0}}), "flags"},
        {"text file", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}, "end of the data"},
    };
    for (const auto& c : cases) {
        // A new store and a new log for each case, so an earlier case's message cannot satisfy a
        // later check.
        freshStore();
        LogCapture log;
        EXPECT_FALSE(PlayerPrefsWrapper::SetBinary(c.bytes)) << c.name;
        EXPECT_TRUE(log.contains(LogKind::Error, std::string("Exception while loading binary: "))) << c.name;
        EXPECT_TRUE(log.contains(c.message)) << c.name;
    }
}

TEST_F(SnapshotTest, FormatByteIsNotChecked) {
    Bytes bytes(9, 0);
    bytes[0] = 0x7F;
    EXPECT_TRUE(PlayerPrefsWrapper::SetBinary(bytes));
}

TEST_F(SnapshotTest, UnsavableValuesNeverReachTheSnapshot) {
    LogCapture log;
    PlayerPrefsWrapper::SetFloat("bt_2", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefsWrapper::SetFloat("bt_3", std::numeric_limits<float>::infinity());
    EXPECT_FALSE(PlayerPrefsWrapper::HasKey("bt_2"));
    EXPECT_FALSE(PlayerPrefsWrapper::HasKey("bt_3"));
    EXPECT_TRUE(log.contains(LogKind::Warning, "cannot be saved"));
    // Still the empty snapshot: a refused value leaves no record time behind either.
    EXPECT_EQ(PlayerPrefsWrapper::GetBinary(), Bytes(9, 0));
}

TEST_F(SnapshotTest, SectionAboveCountLimitIsRefused) {
    // One entry more than the 65535 a two-byte count can hold; cut to 16 bits, 65536 would be
    // written as 0.
    for (int i = 0; i < 65536; ++i) PlayerPrefsWrapper::SetInt("k" + std::to_string(i), i);
    EXPECT_THROW(PlayerPrefsWrapper::GetBinary(), std::length_error);
}

}  // namespace
