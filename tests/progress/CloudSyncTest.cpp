// The cloud merge's rules, and the desktop cloud folder shared by computers.
#include <nlohmann/json.hpp>

#include "../hostile/HostileFile.h"
#include "ProgressFixture.h"
#include "platform/prefs/DeviceId.h"
#include "progress/FolderCloudStore.h"

namespace {

using S = SceneController;

// Runs InitialCloudSync between the local preferences and an in-memory cloud whose values a test
// can plant directly. The catalogue is needed too, because unlocked counts from the cloud are
// limited by each world's number of levels.
class CloudMergeTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        UseWrapper();
        TextResources::Provide("SceneInfo", "2,55,50,50");
        cloud = std::make_shared<MemoryCloudKeyValueStore>();
        CloudKeyValueStore::SetInstance(cloud);
    }
    std::shared_ptr<MemoryCloudKeyValueStore> cloud;
};

TEST_F(CloudMergeTest, FirstOpenedDateKeepsTheEarlierKnownDate) {
    constexpr std::int64_t LAST_YEAR = NOW - 315'360'000'000'000;  // 365 days of 100 ns ticks
    // Stands for a side that has no date. The loop then leaves the key unwritten, since
    // SetFirstOpenedAt(0) would store the current time.
    constexpr std::int64_t ABSENT = 0;
    struct Case {
        const char* what;
        std::int64_t cloud, local, expectLocal, expectCloud;
    };
    for (const Case& c : std::vector<Case>{
             {"empty cloud: the local date goes up, not now", ABSENT, LAST_YEAR, LAST_YEAR, LAST_YEAR},
             {"no date anywhere: now", ABSENT, ABSENT, NOW, NOW},
             {"earlier cloud date is adopted", 100, 200, 100, 100},
             {"later cloud date: local kept, cloud untouched", 300, 200, 200, 300},
             {"local 0 adopts the cloud's", 300, ABSENT, 300, 300},
             {"negative cloud value: the local one goes up", -5, 200, 200, 200},
         }) {
        // The rows share one fixture, so both sides are emptied before each of them.
        PlayerPrefsWrapper::DeleteAll();
        cloud->values.clear();
        if (c.local != ABSENT) S::SetFirstOpenedAt(c.local);
        // Setting the local date also sent it to the cloud. Clearing again lets the row's own
        // cloud value, or its absence, be what the sync meets.
        cloud->values.clear();
        if (c.cloud != ABSENT) cloud->values[S::FIRST_OPENED_AT] = c.cloud;
        S::InitialCloudSync();
        // The local side ends with the earlier of the two known dates, and zero or a negative
        // value counts as unknown. The cloud is written just when it has no usable date: with 300
        // in the cloud and 200 here, both stay as they are.
        EXPECT_EQ(S::GetFirstOpenedAt(), c.expectLocal) << c.what;
        EXPECT_EQ(cloud->GetLong(S::FIRST_OPENED_AT), c.expectCloud) << c.what;
    }
}

TEST_F(CloudMergeTest, CloudValuesAreClampedBeforeTheyAreMerged) {
    S::SetLevelCompletionStat(17, 1);
    S::SetLevelUnlockedInWorld(3, 4, false, false);
    // The values break the limits on both sides: stars belong in 0 to 3 and a count may not exceed
    // its world's levels. The low 32 bits of 1 << 40 are all zero, so narrowing before clamping
    // would give 0 stars instead of 3.
    cloud->values = {{"ls_17", 99}, {"ls_18", -7}, {"ls_19", 2}, {"luw_2", 1000}, {"luw_3", -2},
                     {"ls_2", 1LL << 40}};
    S::InitialCloudSync();
    EXPECT_EQ(S::GetLevelCompletionStat(17), 3) << "stars never above three";
    EXPECT_EQ(S::GetLevelCompletionStat(18), 0);
    EXPECT_EQ(S::GetLevelCompletionStat(19), 2);
    EXPECT_EQ(S::GetLevelCompletionStat(2), 3) << "a value beyond int range is clamped, not truncated";
    EXPECT_EQ(S::GetLevelUnlockedInWorld(2), 50) << "world 2 has 50 levels";
    EXPECT_EQ(S::GetLevelUnlockedInWorld(3), 4) << "a negative count lowers nothing";
}

TEST_F(CloudMergeTest, ClearingTheCloudKeepsLocalProgress) {
    S::SetLevelCompletionStat(17, 3);
    S::SetLevelUnlockedInWorld(1, 20, true, false);
    S::SetLevelUnlockedInWorld(2, 9, true, false);
    S::SetFirstOpenedAt(500);
    // A key outside the game's progress, to show that clearing removes keys by name and does not
    // empty the store.
    cloud->values["unrelated"] = 4;
    // Clears the cloud and leaves the local side alone. The local values must not be sent up again
    // on the way, or the keys checked below would come back.
    S::ResetEverything(false, true);
    EXPECT_EQ(S::GetLevelCompletionStat(17), 3);
    EXPECT_EQ(S::GetLevelUnlockedInWorld(1), 20);
    EXPECT_EQ(S::GetLevelUnlockedInWorld(2), 9) << "nothing is relocked";
    EXPECT_EQ(S::GetFirstOpenedAt(), 500);
    for (const char* k : {"ls_17", "luw_1", "luw_2", "first_opened_at_2"}) EXPECT_FALSE(cloud->has(k)) << k;
    EXPECT_TRUE(cloud->has("unrelated")) << "only the progress keys are the game's to remove";
}

// ---- the shared folder ------------------------------------------------------------

class FolderCloudTest : public ProgressTest {
protected:
    // Fixed ids make the file names predictable, since a store's own file is named after its id.
    // Two stores with different ids on one folder act as two computers.
    static constexpr const char* A = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
    static constexpr const char* B = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";

    void SetUp() override {
        ProgressTest::SetUp();
        folder = dir / "cloud";
    }
    // The store reads the time through the test's clock, so adding to clock moves every store
    // forward without waiting.
    std::unique_ptr<FolderCloudStore> store(const char* id) {
        return std::make_unique<FolderCloudStore>(folder.string(), id, [this] { return clock; });
    }
    // Creates the folder when needed, because SetUp sets just its path. A test can so plant a file
    // as if it had arrived from another computer.
    void write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder);
        writeFile(folder / name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    // Wraps the values in the header that Parse asks for, so that a planted file differs from a
    // valid one just in what the test means to vary.
    static std::string storeFile(const std::string& values) {
        return std::string("{\"format\":\"pellimore cloud 1\",\"device\":\"x\",\"values\":") + values + "}";
    }

    std::filesystem::path folder;
    double clock = 100.0;  // seconds
};

TEST_F(FolderCloudTest, EachComputerWritesItsOwnFileAndReadsTheOthers) {
    auto a = store(A);
    a->Initialize();
    a->SetLong("ls_2", 3);
    // The two keys merge in opposite directions: for stars the highest value in the folder wins,
    // for the first-opened date the lowest.
    a->SetLong("first_opened_at_2", 200);
    EXPECT_FALSE(std::filesystem::exists(a->ownFilePath())) << "writes wait for the frame";
    a->Update();
    const auto doc = nlohmann::json::parse(readFile(a->ownFilePath()));
    EXPECT_EQ(doc["format"], "pellimore cloud 1");
    EXPECT_EQ(doc["values"]["ls_2"], 3);

    auto b = store(B);
    bool synced = false;
    // Set before Initialize, which reports its result before it returns.
    b->Synchronized = [&](bool ok) { synced = ok; };
    b->Initialize();
    EXPECT_TRUE(synced);
    EXPECT_EQ(b->GetLong("ls_2"), 3);
    b->SetLong("ls_2", 1);  // an older result on B never hides A's better one
    b->SetLong("first_opened_at_2", 100);
    b->SetLong("luw_1", 7);
    // Flush writes at once, without waiting for the next Update, so A can find the file below.
    b->Flush();
    // Reading takes the best value of all files, max(3, 1) = 3, while B's own file holds 1. The
    // end of this test relies on that 1.
    EXPECT_EQ(b->GetLong("ls_2"), 3);

    std::vector<std::string> changed;
    int events = 0;
    a->ChangedExternally = [&](CloudKeyValueStore::ChangeReason reason, const std::vector<std::string>& keys) {
        EXPECT_EQ(reason, CloudKeyValueStore::ChangeReason::ServerChange);
        changed = keys;
        ++events;
    };
    // Half an interval is too soon for another look; the full interval added below brings the
    // total to one and a half.
    clock += FolderCloudStore::POLL_INTERVAL / 2;
    a->Update();
    EXPECT_EQ(events, 0) << "the folder is looked at once a poll interval";
    clock += FolderCloudStore::POLL_INTERVAL;
    a->Update();
    EXPECT_EQ(events, 1);
    // The keys come sorted. ls_2 is listed although A's merged value stays 3, so a listener must
    // read the value and not assume that it changed.
    EXPECT_EQ(changed, (std::vector<std::string>{"first_opened_at_2", "ls_2", "luw_1"}));
    EXPECT_EQ(a->GetLong("ls_2"), 3);
    EXPECT_EQ(a->GetLong("first_opened_at_2"), 100) << "the earliest date";
    EXPECT_EQ(a->GetLong("luw_1"), 7);
    clock += FolderCloudStore::POLL_INTERVAL;
    a->Update();
    EXPECT_EQ(events, 1) << "an unchanged folder raises nothing";

    // A file removed behind the game's back is written again at the next look.
    std::filesystem::remove(a->ownFilePath());
    clock += FolderCloudStore::POLL_INTERVAL;
    a->Update();
    // The first Update looks at the folder; the second leaves a frame for the write that the look
    // asked for.
    a->Update();
    EXPECT_TRUE(std::filesystem::exists(a->ownFilePath()));

    // A later run of A finds what it wrote before.
    a.reset();
    auto again = store(A);
    again->Initialize();
    EXPECT_EQ(again->GetLong("ls_2"), 3);
    // Removes A's own 3, after which B's 1 becomes the best value left. A never set luw_1, so
    // removing that key changes nothing.
    again->RemoveKey("ls_2");
    again->RemoveKey("luw_1");
    EXPECT_EQ(again->GetLong("ls_2"), 1) << "only this computer's own value went";
    EXPECT_EQ(again->GetLong("luw_1"), 7) << "another computer's file is never changed";
}

TEST_F(FolderCloudTest, ConflictCopiesCountAndBrokenFilesAreSkippedOnce) {
    // File synchronisers keep both versions of a file under altered names when two computers
    // clash. Such a copy still holds real results and is read like any other computer's file.
    write(std::string(B) + ".sync-conflict-20261225-061500-XYZ.json", storeFile("{\"ls_5\":2}"));
    write(std::string(B) + " (1).json", storeFile("{\"ls_6\":1}"));
    // Cut off in the middle, like a file that is still being copied.
    write("broken.json", "{\"format\":\"pellimore cloud 1\",\"values\":{\"ls_7\":");
    write("foreign.json", "[1,2,3]");
    write("ls.json.tmp", storeFile("{\"ls_8\":3}"));
    write(".hidden.json", storeFile("{\"ls_8\":3}"));
    // One value of the wrong type beside a good one: the bad value is dropped and the rest of the
    // file counts.
    write("mixed.json", storeFile("{\"ls_9\":\"three\",\"ls_10\":2}"));
    LogCapture log;
    auto a = store(A);
    a->Initialize();
    EXPECT_EQ(a->GetLong("ls_5"), 2);
    EXPECT_EQ(a->GetLong("ls_6"), 1);
    EXPECT_EQ(a->GetLong("ls_7"), 0);
    EXPECT_EQ(a->GetLong("ls_8"), 0) << "temporary and hidden files are not read";
    EXPECT_EQ(a->GetLong("ls_9"), 0);
    EXPECT_EQ(a->GetLong("ls_10"), 2) << "a bad value skips only itself";
    EXPECT_TRUE(log.contains(LogKind::Warning, "broken.json"));
    EXPECT_TRUE(log.contains(LogKind::Warning, "foreign.json"));
    // Three more looks at an unchanged broken file must not repeat the warning.
    for (int i = 0; i < 3; ++i) {
        clock += FolderCloudStore::POLL_INTERVAL;
        a->Update();
    }
    EXPECT_EQ(log.count("broken.json"), 1u) << "warned once until the file changes";

    write("broken.json", storeFile("{\"ls_7\":3,\"padding\":0}"));
    std::vector<std::string> changed;
    a->ChangedExternally = [&](CloudKeyValueStore::ChangeReason, const std::vector<std::string>& keys) { changed = keys; };
    clock += FolderCloudStore::POLL_INTERVAL;
    a->Update();
    EXPECT_EQ(a->GetLong("ls_7"), 3) << "the mended file is read";
    // Keys that mean nothing to the game are carried and reported too; the store does not filter
    // by name.
    EXPECT_EQ(changed, (std::vector<std::string>{"ls_7", "padding"}));
}

TEST_F(FolderCloudTest, UnusableFolderReportsAFailedSynchronisation) {
    write("not-a-folder", "x");
    // The folder's path now leads to a plain file, so no directory can be opened or created there.
    folder = folder / "not-a-folder";
    auto a = store(A);
    // Optional, so that a callback that was not called differs from one that reported failure.
    std::optional<bool> synced;
    a->Synchronized = [&](bool ok) { synced = ok; };
    LogCapture log;
    a->Initialize();
    EXPECT_EQ(synced, false);
    a->SetLong("ls_2", 3);
    // Two frames, so that the write fails and is tried again; the log must still hold one message.
    a->Update();
    a->Update();
    EXPECT_EQ(log.count("cannot write"), 1u) << "the failing write is retried but reported once";
    EXPECT_EQ(a->GetLong("ls_2"), 3) << "the value is kept for this run";
}

TEST_F(FolderCloudTest, FolderIsRememberedInTheSettings) {
    // The chosen folder is remembered in the preferences, so the wrapper has to be set up first.
    UseWrapper();
    EXPECT_EQ(FolderCloudStore::ChosenFolder(std::nullopt), std::nullopt) << "none by default";
    // A folder passed in is used and stored. The next call passes nullopt, meaning that none was
    // given, and gets the stored one back.
    EXPECT_EQ(FolderCloudStore::ChosenFolder(folder.string()), folder.string());
    EXPECT_EQ(FolderCloudStore::ChosenFolder(std::nullopt), folder.string());
    EXPECT_EQ(FolderCloudStore::ChosenFolder(std::string()), std::nullopt) << "an empty value forgets it";
    EXPECT_EQ(FolderCloudStore::ChosenFolder(std::nullopt), std::nullopt);
}

TEST_F(FolderCloudTest, DeviceIdIsStableAndReplacedWhenDamaged) {
    const std::string first = DeviceId::Get(dir.string());
    EXPECT_TRUE(DeviceId::IsValid(first)) << first;
    // The first call made the id and saved it; this one must read it back rather than make
    // another.
    EXPECT_EQ(DeviceId::Get(dir.string()), first);
    // The id file lies in dir, one level above the cloud folder, hence the "../". write creates
    // the cloud folder first, so the path can be resolved.
    write("../" + std::string(DeviceId::FILE_NAME), "not an id\n");
    LogCapture log;
    const std::string second = DeviceId::Get(dir.string());
    EXPECT_TRUE(DeviceId::IsValid(second));
    EXPECT_NE(second, first);
    EXPECT_TRUE(log.contains(LogKind::Warning, "does not hold a device id"));
    // The replacement must be saved as well, or the computer would get a new id, and with it a new
    // file, at each start.
    EXPECT_EQ(DeviceId::Get(dir.string()), second);
}

}  // namespace

// Another computer's file comes over the network: anything may be in it.
TEST(FolderCloudParseTest, StoreFilesWithWrongTypesAreRefusedAndNamed) {
    struct Case {
        const char* name;
        std::string text;
        const char* problem;  ///< nullptr: accepted
    };
    // Builds one value more than MAX_VALUES, the smallest object over the limit. The comma after
    // the last entry is overwritten with the closing brace.
    const std::string tooMany = [] {
        std::string values = "{";
        for (std::size_t i = 0; i <= FolderCloudStore::MAX_VALUES; ++i) values += "\"k" + std::to_string(i) + "\":1,";
        values.back() = '}';
        return values;
    }();
    const Case cases[] = {
        {"not JSON", "{\"format\":", "not JSON"},
        {"an array", "[1]", "not a store file"},
        {"format is a number", "{\"format\":1,\"values\":{}}", "not a store file"},
        {"another format", "{\"format\":\"pellimore cloud 2\",\"values\":{}}", "not a store file"},
        {"device is a number", "{\"format\":\"pellimore cloud 1\",\"device\":5,\"values\":{}}", "\"device\""},
        {"values is a list", "{\"format\":\"pellimore cloud 1\",\"values\":[1]}", "\"values\" is not an object"},
        {"too many values", "{\"format\":\"pellimore cloud 1\",\"values\":" + tooMany + "}", "the limit is 10000"},
        {"a good file", "{\"format\":\"pellimore cloud 1\",\"device\":\"d\",\"values\":{\"ls_2\":3}}", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        const auto values = FolderCloudStore::Parse(c.text, problem);
        if (!c.problem) {
            // An ASSERT, because the next line reads through the result, which is empty for a
            // refused text.
            ASSERT_TRUE(values) << problem;
            EXPECT_EQ(values->at("ls_2"), 3);
            continue;
        }
        EXPECT_FALSE(values);
        // A refusal gives its reason through problem, and a fragment is compared so that the rest
        // of the wording may change.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

TEST(FolderCloudParseTest, OnlyWholeNumbersInSixtyFourBitsCount) {
    std::string problem;
    std::vector<std::string> skipped;
    // Six values go in, and just the two limits of a signed 64-bit integer are kept. The number
    // that is too large, the fraction, the text and the list are each skipped and named in
    // skipped, and the file itself is still accepted.
    const auto values = FolderCloudStore::Parse(
        "{\"format\":\"pellimore cloud 1\",\"values\":{\"huge\":18446744073709551615,\"float\":1.5,"
        "\"text\":\"3\",\"list\":[3],\"max\":9223372036854775807,\"min\":-9223372036854775808}}",
        problem, &skipped);
    ASSERT_TRUE(values) << problem;
    EXPECT_EQ(*values, (FolderCloudStore::Values{{"max", INT64_MAX}, {"min", INT64_MIN}}))
        << "2^64-1 must not wrap to -1 (a first-opened date of -1 reads as not set)";
    EXPECT_EQ(skipped.size(), 4u);
}

TEST_F(FolderCloudTest, FilesThatAreNotPlainFilesAreSkippedAtOnce) {
    const HostileFile::Case cases[] = {
        {"a FIFO nobody writes", HostileFile::Kind::Fifo, ""},
        {"a directory", HostileFile::Kind::Directory, ""},
        {"a file over the limit", HostileFile::Kind::Oversize, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round needs an empty folder: what the last one left under the same two names would
        // get in the way of the next case.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        write(std::string(B) + ".json", storeFile("{\"ls_5\":2}"));
        // The bad thing both as this computer's own file and as another's.
        HostileFile::make((folder / (std::string(A) + ".json")).string(), c, FolderCloudStore::MAX_FILE_BYTES);
        HostileFile::make((folder / "C.json").string(), c, FolderCloudStore::MAX_FILE_BYTES);
        LogCapture log;
        auto a = store(A);
        a->Initialize();  // returns: a FIFO is never waited on
        EXPECT_EQ(a->GetLong("ls_5"), 2) << "the good file still counts";
        // For the oversized file the log must also name the file and mention the limit, so the
        // user can tell which one was left out.
        if (c.kind == HostileFile::Kind::Oversize) {
            EXPECT_TRUE(log.contains(LogKind::Warning, "C.json"));
            EXPECT_TRUE(log.contains("the limit is"));
        }
    }
}
