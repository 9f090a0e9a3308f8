// The merge rules applied when a snapshot is imported.
#include <optional>

#include "ProgressFixture.h"

namespace {

using P = PlayerPrefsWrapper;

// Picks the typed setter, merge call and getter a row goes through; the row itself holds its
// numbers as doubles and they are cast to this kind on the way in.
enum class Kind { Int, Float, String };

// One row of the table: what the store holds, what is imported, and what must remain. The
// optionals come in pairs: a row with `stored` must give `storedTime`, and one with `expected`
// must give `expectedTime`, because the loop dereferences the time without checking it.
struct MergeCase {
    const char* name;
    P::MergeType mergeType;
    Kind kind;
    std::optional<double> stored;          ///< none: the key is not in the store
    std::optional<std::int64_t> storedTime;
    double imported;
    // None means the import carries no time for the key at all, which is a different case from a
    // time of 0.
    std::optional<std::int64_t> importedTime;
    bool network;
    std::optional<double> expected;        ///< none: still absent
    std::optional<std::int64_t> expectedTime;
};

class MergeTest : public ProgressTest {
protected:
    // The base set-up resets the wrapper, so switching it on has to come afterwards.
    void SetUp() override {
        ProgressTest::SetUp();
        UseWrapper();
    }
};

// Goes through an integer so that 9.0 becomes "9" and not "9.000000". A fraction would be cut off,
// so string rows need whole numbers.
std::string text(double v) { return std::to_string(static_cast<long long>(v)); }

// Each row stores a value with its time, merges one import and compares what is left. In the first
// row 5 at time 10 meets 3 at time 20 under TakeLargest: 3 is smaller, so both the 5 and the 10
// must stay, although the import is later.
TEST_F(MergeTest, RulesByTypeAndRecordTime) {
    const std::vector<MergeCase> cases = {
        {"largest int: smaller import kept out", P::TakeLargest, Kind::Int, 5, 10, 3, 20, false, 5, 10},
        {"largest int: larger import wins with its time", P::TakeLargest, Kind::Int, 5, 10, 7, 20, false, 7, 20},
        {"largest int: tie keeps", P::TakeLargest, Kind::Int, 5, 10, 5, 20, false, 5, 10},
        {"smallest float: tie keeps", P::TakeSmallest, Kind::Float, 12.5, 10, 12.5, 20, false, 12.5, 10},
        {"smallest float: smaller wins", P::TakeSmallest, Kind::Float, 12.5, 10, 11.0, 20, false, 11.0, 20},
        {"largest float: larger wins", P::TakeLargest, Kind::Float, 2.0, 10, 2.5, 20, false, 2.5, 20},
        {"newest: same time keeps", P::TakeNewest, Kind::Int, 1, 100, 2, 100, false, 1, 100},
        {"newest: later time wins", P::TakeNewest, Kind::Int, 1, 100, 2, 101, false, 2, 101},
        {"newest: import without time never replaces", P::TakeNewest, Kind::Int, 1, 0, 2, std::nullopt, false, 1, 0},
        {"oldest: import without time never replaces", P::TakeOldest, Kind::Int, 1, 50, 0, std::nullopt, false, 1, 50},
        {"oldest: earlier time wins", P::TakeOldest, Kind::Int, 1, 10, 0, 5, false, 0, 5},
        {"oldest: same time keeps", P::TakeOldest, Kind::Int, 1, 10, 0, 10, false, 1, 10},
        {"oldest string: earlier wins", P::TakeOldest, Kind::String, 1, 10, 2, 5, false, 2, 5},
        {"newest float: later wins", P::TakeNewest, Kind::Float, 1.5, 10, 2.5, 11, false, 2.5, 11},
        {"string registered largest is replaced by any import", P::TakeLargest, Kind::String, 9, 10, 1, 20, false, 1, 20},
        {"settings: local import replaces", P::IgnoreWhenImportingFromNetworkElseOverride, Kind::Int, 0, 10, 1, 20, false, 1, 20},
        {"settings: network import ignored", P::IgnoreWhenImportingFromNetworkElseOverride, Kind::Int, 0, 10, 1, 20, true, 0, 10},
        {"settings: network import does not add", P::IgnoreWhenImportingFromNetworkElseOverride, Kind::Int, std::nullopt,
         std::nullopt, 1, 20, true, std::nullopt, std::nullopt},
        {"absent key is added whatever the type", P::TakeSmallest, Kind::Int, std::nullopt, std::nullopt, 99, 20, true, 99, 20},
        {"absent key added by oldest, even without time", P::TakeOldest, Kind::Int, std::nullopt, std::nullopt, 4,
         std::nullopt, false, 4, 0},
        {"override without import time keeps the old time", P::Override, Kind::Int, 1, 42, 2, std::nullopt, false, 2, 42},
        {"unregistered key overrides", P::Override, Kind::Float, 3.0, 10, 4.0, 20, true, 4.0, 20},
        {"unknown merge type keeps", static_cast<P::MergeType>(9), Kind::Int, 1, 10, 2, 20, false, 1, 10},
    };
    for (const auto& c : cases) {
        // All rows share one key, so a value or merge type left by the previous row would decide
        // this one; the rows that start with an absent key would fail first.
        P::ResetForTests();
        P::SetUseWrapper(true);
        const std::string key = "key";
        // Override rows register nothing, so they check what a key without a merge type does. The
        // out-of-range type 9 is registered like the others.
        if (c.mergeType != P::Override) P::SetMergeType(key, c.mergeType);
        if (c.stored) {
            if (c.kind == Kind::Int) P::SetInt(key, static_cast<int>(*c.stored));
            else if (c.kind == Kind::Float) P::SetFloat(key, static_cast<float>(*c.stored));
            else P::SetString(key, text(*c.stored));
            // Set after the value, so the row's time is the one that stands, whatever the setter
            // recorded.
            P::SetTime(key, *c.storedTime);
        }
        P::RecordTimes imported;
        // Without a time the key is left out of the import's table rather than entered as 0.
        if (c.importedTime) imported.set(key, *c.importedTime);
        if (c.kind == Kind::Int) P::MergeInt(key, static_cast<int>(c.imported), imported, c.network);
        else if (c.kind == Kind::Float) P::MergeFloat(key, static_cast<float>(c.imported), imported, c.network);
        else P::MergeString(key, text(c.imported), imported, c.network);

        // Wrong presence ends the whole test here, while the value checks below only report and go
        // on to the next row.
        ASSERT_EQ(P::HasKey(key), c.expected.has_value()) << c.name;
        // A row that expects no key has neither value nor time to compare, and dereferencing them
        // would be undefined.
        if (!c.expected) continue;
        // Floats can be compared exactly: the expected double goes through the same cast as the
        // stored or imported one.
        if (c.kind == Kind::Int) EXPECT_EQ(P::GetInt(key), static_cast<int>(*c.expected)) << c.name;
        else if (c.kind == Kind::Float) EXPECT_EQ(P::GetFloat(key), static_cast<float>(*c.expected)) << c.name;
        else EXPECT_EQ(P::GetString(key), text(*c.expected)) << c.name;
        // Checked for kept values too, since a refused import must not leave its time behind on
        // the old value.
        EXPECT_EQ(P::GetTime(key, -1, P::AllRecordTimes()), *c.expectedTime) << c.name;
    }
}

// Runs the rules through an encoded snapshot instead of single merge calls. Stars go from 2 to 3
// under TakeLargest, and the time stays 10 because 11 is not smaller.
TEST_F(MergeTest, SnapshotImportUsesTheRegisteredTypes) {
    // The device's store: some progress and settings.
    P::SetMergeType("ls_2", P::TakeLargest);
    P::SetMergeType("bt_2", P::TakeSmallest);
    P::SetMergeType("s_music", P::IgnoreWhenImportingFromNetworkElseOverride);
    P::SetInt("ls_2", 2);
    P::SetFloat("bt_2", 10.0f);
    P::SetInt("s_music", 1);
    // The snapshot: better stars, a worse time, another music setting.
    SaveSnapshot other;
    // One tick past the pinned clock, so bt_2 is refused for its value and not for being old.
    other.times = {{"ls_2", NOW + 1}, {"bt_2", NOW + 1}, {"s_music", NOW + 1}};
    other.ints = {{"ls_2", 3}, {"s_music", 0}};
    other.floats = {{"bt_2", Decimal::FromFloat(11.0f)}};
    ASSERT_TRUE(P::SetBinary(other.encode(), true));
    EXPECT_EQ(P::GetInt("ls_2"), 3);
    EXPECT_EQ(P::GetFloat("bt_2"), 10.0f);
    EXPECT_EQ(P::GetInt("s_music"), 1) << "a network import leaves settings alone";
    // The same bytes again with only the network flag changed, so the different result for s_music
    // comes from that flag alone.
    ASSERT_TRUE(P::SetBinary(other.encode(), false));
    EXPECT_EQ(P::GetInt("s_music"), 0) << "a local import restores settings";
}

// With the wrapper off, the registered TakeLargest does not protect the 3 from a 1. The result is
// read from PlayerPrefs directly to show where the import landed.
TEST_F(MergeTest, PassThroughImportReplacesThroughTheEnginePreferences) {
    P::SetUseWrapper(false);
    P::SetMergeType("ls_2", P::TakeLargest);
    P::SetInt("ls_2", 3);
    SaveSnapshot s;
    s.ints = {{"ls_2", 1}};
    ASSERT_TRUE(P::SetBinary(s.encode()));
    EXPECT_EQ(PlayerPrefs::GetInt("ls_2"), 1) << "the wrapper's tables are empty, so every merge replaces";
    EXPECT_TRUE(P::AllInts().empty());
}

}  // namespace
