// The desktop save file: frame-by-frame load and write, damaged files, and a
// write that fails half-way.
#include <csignal>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include <sys/resource.h>

#include "ProgressFixture.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/FileLock.h"
#include "progress/SaveSnapshot.h"
#include "progress/SaveStatus.h"
#include "progress/StandaloneUpdater.h"

namespace {

using P = PlayerPrefsWrapper;
using Bytes = std::vector<std::uint8_t>;

class LocalSaveTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        UseWrapper();
        // Points the save at the test's own directory, and comes before OnGameStart so that the
        // helper starts with this path.
        DataDirectory::Set((dir / "data").string());
        // ls_5 keeps the larger value and bt_5 the smaller one when a loaded file meets values
        // already in the store.
        P::SetMergeType("ls_5", P::TakeLargest);
        P::SetMergeType("bt_5", P::TakeSmallest);
        StandaloneHelper::OnGameStart();
        ConsoleHelper::OnGameLoaded = [this] { ++gameLoaded; };
    }
    std::filesystem::path saveFile() const { return dir / "data" / "PellimoreSave.local"; }
    /// One frame of the save file's driver, then the writer thread's write done and reported.
    static void update() {
        StandaloneHelper::Update();
        // Without this wait the checks on the file and the log would race with the writer thread.
        StandaloneDataHelper::WaitForWrites();
    }
    /// A save file as another run left it.
    void writeSave(const SaveSnapshot& s) {
        std::filesystem::create_directories(dir / "data");
        writeFile(saveFile(), s.encode());
    }
    SaveSnapshot fileContent(bool expectComplete = true) const {
        SaveSnapshot s;
        // Reading is a check of its own: a file that decodes only in part fails the calling test
        // unless the caller passes false.
        EXPECT_EQ(SaveSnapshotReader::Read(readFile(saveFile()), s).complete, expectComplete);
        return s;
    }
    // The later tests look for these numbers. 20.25 is exact both as a float and within seven
    // digits, so it can be compared for equality after a round trip.
    static SaveSnapshot someProgress() {
        SaveSnapshot s;
        s.times = {{"ls_5", 10}, {"bt_5", 10}, {"s_music", 10}};
        s.ints = {{"ls_5", 3}, {"s_music", 1}};
        s.floats = {{"bt_5", Decimal::FromFloat(20.25f)}};
        return s;
    }
    /// How many files of the data directory start with prefix.
    int filesStartingWith(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 matches only at the start of the name. The iterator throws if the
        // directory is missing, so it must exist before this is called.
        for (const auto& e : std::filesystem::directory_iterator(dir / "data"))
            if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
        return n;
    }
    // Without a match the path returned is empty, and with several it is the last one found; in
    // both cases the count check has already failed the test.
    std::filesystem::path onlyFileStartingWith(const std::string& prefix) const {
        std::filesystem::path found;
        for (const auto& e : std::filesystem::directory_iterator(dir / "data"))
            if (e.path().filename().string().rfind(prefix, 0) == 0) found = e.path();
        EXPECT_EQ(filesStartingWith(prefix), 1) << prefix;
        return found;
    }
    int gameLoaded = 0;
};

TEST_F(LocalSaveTest, FirstRunLoadsNothingAndStillReportsTheGameLoaded) {
    LogCapture log;
    update();
    EXPECT_TRUE(log.contains("LoadLocalData: No local data found."));
    EXPECT_EQ(gameLoaded, 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data"));
    // A second frame must not load again, so the counter stays at 1.
    update();
    EXPECT_EQ(gameLoaded, 1);
    EXPECT_FALSE(std::filesystem::exists(saveFile())) << "nothing to write yet";
}

TEST_F(LocalSaveTest, TwoSavesInOneFrameWriteOnceOnTheNextFrame) {
    update();  // frame 1: load
    LogCapture log;
    // Save only records a request. Both requests fall before the next update, so they share one
    // write.
    P::SetInt("ls_5", 1);
    P::Save();
    P::SetInt("ls_6", 2);
    P::Save();
    EXPECT_EQ(log.count("SaveLocalData: Succeeded"), 0u);
    update();  // frame 2
    EXPECT_EQ(log.count("SaveLocalData: Succeeded"), 1u);
    update();  // frame 3: nothing pending
    EXPECT_EQ(log.count("SaveLocalData: Succeeded"), 1u);
    // Comparing with the whole store shows that the single write also holds ls_6, set after the
    // first request.
    EXPECT_EQ(readFile(saveFile()), P::GetBinary());
}

TEST_F(LocalSaveTest, SaveBeforeTheFirstLoadIsWrittenAfterIt) {
    writeSave(someProgress());
    // The order is the point: a write that went ahead of the load would replace the old file with
    // a store holding only ls_6, and ls_5 and bt_5 would be lost.
    P::SetInt("ls_6", 2);  // e.g. the first-run check, before the first frame
    P::Save();
    LogCapture log;
    update();  // frame 1: load only
    EXPECT_TRUE(log.contains("LoadLocalData: Read data of size " + std::to_string(someProgress().encode().size())));
    EXPECT_EQ(log.count("SaveLocalData"), 0u);
    EXPECT_EQ(readFile(saveFile()), someProgress().encode()) << "not written in the loading frame";
    update();  // frame 2: the write, holding both
    EXPECT_EQ(log.count("SaveLocalData: Succeeded"), 1u);
    // The store is emptied first, so the values checked below can only come from the file.
    P::ResetForTests();
    P::SetUseWrapper(true);
    ASSERT_TRUE(P::SetBinary(readFile(saveFile())));
    EXPECT_EQ(P::GetInt("ls_5"), 3);
    EXPECT_EQ(P::GetInt("ls_6"), 2);
    EXPECT_EQ(P::GetFloat("bt_5"), 20.25f);
}

TEST_F(LocalSaveTest, LoadMergesWithTheRegisteredTypes) {
    // Each rule has a winner to show: of 1 and 3 the largest is 3, of 30 and 20.25 the smallest is
    // 20.25. s_music is only in the file and is taken from there.
    P::SetInt("ls_5", 1);
    P::SetFloat("bt_5", 30.0f);
    writeSave(someProgress());
    update();
    EXPECT_EQ(P::GetInt("ls_5"), 3);
    EXPECT_EQ(P::GetFloat("bt_5"), 20.25f);
    EXPECT_EQ(P::GetInt("s_music"), 1);
}

TEST_F(LocalSaveTest, TruncatedFileMergesWhatItCanAndTheNextSaveRewritesIt) {
    SaveSnapshot s = someProgress();
    s.strings = {{"first_opened_at_2", "123"}};
    s.ints.push_back({"ls_7", 2});
    Bytes bytes = s.encode();
    const Bytes ls7 = {0x04, 'l', 's', '_', '7'};
    // Cuts behind the last "ls_7": five bytes for the length and the name, plus one byte of its
    // value. What lies before the cut, the string and ls_5, is still merged; ls_7 has no whole
    // value, and the floats that hold bt_5 come after it.
    bytes.erase(std::find_end(bytes.begin(), bytes.end(), ls7.begin(), ls7.end()) + 6, bytes.end());
    std::filesystem::create_directories(dir / "data");
    writeFile(saveFile(), bytes);

    LogCapture log;
    update();
    EXPECT_TRUE(log.contains(LogKind::Error, "Exception while loading binary: "));
    EXPECT_EQ(gameLoaded, 1);
    EXPECT_EQ(P::GetString("first_opened_at_2"), "123");
    EXPECT_EQ(P::GetInt("ls_5"), 3);
    EXPECT_FALSE(P::HasKey("ls_7"));
    EXPECT_FALSE(P::HasKey("bt_5"));
    EXPECT_EQ(readFile(onlyFileStartingWith("PellimoreSave.local.damaged-")), bytes) << "the damaged file is kept";
    EXPECT_NE(SaveStatus::Current().find("damaged"), std::string::npos) << "the player is told";

    P::SetInt("ls_8", 1);
    P::Save();
    // A damaged load does not turn saving off. This write replaces the damaged file, and
    // fileContent then insists that the new one decodes completely.
    update();
    SaveSnapshot after = fileContent();
    EXPECT_EQ(after.ints.size(), 3u) << "ls_5, s_music and the new ls_8";
    EXPECT_EQ(after.strings.size(), 1u);
}

TEST_F(LocalSaveTest, ForeignFilesNeverCrashOrLoseTheStore) {
    const std::vector<std::pair<const char*, Bytes>> files = {
        {"text", Bytes{'{', '"', 'a', '"', ':', '1', '}', '\n'}},
        {"zeros", Bytes(4096, 0)},
        {"ones", Bytes(4096, 0xFF)},
        {"empty", Bytes{}},
    };
    for (const auto& [name, content] : files) {
        // The reset lets the first update of each pass load again; otherwise only the first
        // content in the list would be read.
        StandaloneDataHelper::ResetForTests();
        StandaloneHelper::OnGameStart();
        P::SetInt("mine", 4);
        std::filesystem::create_directories(dir / "data");
        // Must be in place before update, whose first call reads the file.
        writeFile(saveFile(), content);
        update();
        EXPECT_EQ(P::GetInt("mine"), 4) << name;
        P::Save();
        update();
        // The foreign content would not pass the completeness check in fileContent, so this also
        // shows that a proper save has replaced it.
        SaveSnapshot after = fileContent();
        EXPECT_FALSE(after.ints.empty()) << name;
    }
}

TEST_F(LocalSaveTest, WriteFailingHalfWayLeavesTheOldFile) {
    writeSave(someProgress());
    const Bytes old = readFile(saveFile());
    // The load takes this frame, so that the update under the size limit does the write.
    update();
    for (int i = 0; i < 200; ++i) P::SetInt("key_" + std::to_string(i), i);  // a save far larger than the limit
    P::Save();

    // The file-size limit makes the write stop after 32 bytes with EFBIG.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, which lets an ordinary
    // process raise the soft one again afterwards.
    rlimit small = saved;
    // SIGXFSZ has to be ignored before the limit applies, because its default action ends the
    // process; when it is ignored, write returns an error instead.
    small.rlim_cur = 32;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture log;
    update();
    // The limit and the handler hold for the whole process, so both are put back before the checks
    // and the later write.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(log.contains(LogKind::Error, "SaveLocalData: Exception! write "));
    EXPECT_TRUE(log.contains("File too large")) << "the write stopped part-way";
    EXPECT_FALSE(log.contains("SaveLocalData: Succeeded"));
    // The new bytes go to a file with a temporary name first, so a write that stops early never
    // touches the save itself.
    EXPECT_EQ(readFile(saveFile()), old);
    EXPECT_EQ(filesStartingWith("PellimoreSave.local.tmp."), 0) << "no half-written file left behind";

    P::Save();  // retried at the next request
    update();
    EXPECT_EQ(readFile(saveFile()), P::GetBinary());
}

TEST_F(LocalSaveTest, SnapshotThatCannotBeBuiltLeavesTheOldFile) {
    writeSave(someProgress());
    const Bytes old = readFile(saveFile());
    update();
    // So many keys cannot be put into one snapshot. Here the failure comes from building the
    // bytes, not from the disk, and the old file has to survive this one too.
    for (int i = 0; i < 65536; ++i) P::SetInt("k" + std::to_string(i), i);
    P::Save();
    LogCapture log;
    update();
    EXPECT_TRUE(log.contains(LogKind::Error, "SaveLocalData: Exception! "));
    EXPECT_EQ(readFile(saveFile()), old);
}

TEST_F(LocalSaveTest, UnusableDirectoryTurnsSavingOffAndTellsThePlayerOnce) {
    writeFile(dir / "data", Bytes{1});  // a file where the directory should be
    std::vector<std::string> told;
    SaveStatus::OnNotice = [&](const std::string& m) { told.push_back(m); };
    LogCapture log;
    update();
    EXPECT_TRUE(log.contains(LogKind::Error, "Ensure directory failed!"));
    EXPECT_EQ(gameLoaded, 1);
    // The notice already came with the failed load, so three more save requests must not add
    // another.
    for (int i = 0; i < 3; ++i) {
        P::Save();
        update();
    }
    // Calling the save directly returns the result that the frame update does not hand back.
    EXPECT_FALSE(StandaloneDataHelper::SaveLocalData()) << "reported as a failure, never as success";
    ASSERT_EQ(told.size(), 1u) << "told once, not at every save";
    EXPECT_NE(told[0].find((dir / "data").string()), std::string::npos);
    EXPECT_TRUE(SaveStatus::SavingDisabled());
    // The file that blocks the directory is not the game's own, so it must be neither removed nor
    // changed.
    EXPECT_EQ(readFile(dir / "data"), Bytes{1});
    // The callback refers to the local vector, so it has to go before the vector does.
    SaveStatus::OnNotice = nullptr;
}

TEST_F(LocalSaveTest, QuitWritesTheLastFramesSave) {
    writeSave(someProgress());
    // Set while the old save is still unread. Quitting must load first, or the write would drop
    // ls_5 and s_music from the file.
    P::SetInt("ls_6", 1);
    P::Save();
    StandaloneHelper::OnGameEnd();  // quit before the first frame ran: load, then write
    SaveSnapshot after = fileContent();
    EXPECT_EQ(after.ints.size(), 3u) << "the old file's progress and the new key";
    // Uses up whatever might still be pending, so that the call watched by the capture has nothing
    // left to do.
    StandaloneHelper::OnGameEnd();
    LogCapture log;
    StandaloneHelper::OnGameEnd();
    EXPECT_FALSE(log.contains("SaveLocalData")) << "nothing pending";
}

TEST_F(LocalSaveTest, FrameLoopDrivesLoadAndWrite) {
    writeSave(someProgress());
    GameObject* go = GameObject::Create("Persistent");
    GameObject::DontDestroyOnLoad(go);
    go->addComponent<StandaloneUpdater>();
    // Added after the updater, so it runs later in the same frame: its save in frame 3 is first
    // seen by the updater in frame 4. The two requests must again give one write.
    struct Saver : Component {
        int frames = 0;
        void update() override {
            if (++frames == 3) {
                PlayerPrefsWrapper::SetInt("ls_9", 1);
                PlayerPrefsWrapper::Save();
                PlayerPrefsWrapper::Save();
            }
        }
    };
    go->addComponent<Saver>();
    LogCapture log;
    frame();
    EXPECT_EQ(P::GetInt("ls_5"), 3) << "loaded on the first frame";
    frame();
    frame();  // saves after the updater ran
    EXPECT_EQ(log.count("SaveLocalData: Succeeded"), 0u);
    frame();
    // A frame only hands the data to the writer thread, so the test waits before it counts.
    StandaloneDataHelper::WaitForWrites();
    EXPECT_EQ(log.count("SaveLocalData: Succeeded"), 1u);
    frame();
    StandaloneDataHelper::WaitForWrites();
    EXPECT_EQ(log.count("SaveLocalData: Succeeded"), 1u);
    P::SetInt("ls_10", 1);
    P::Save();
    // Quitting has to finish the write before it returns, which is why no wait stands between this
    // call and the count.
    FrameLoop::instance().sendApplicationQuit();
    EXPECT_EQ(log.count("SaveLocalData: Succeeded"), 2u);
}

}  // namespace

namespace {

class SaveSafetyTest : public LocalSaveTest {
protected:
    std::vector<std::string> told;
    void SetUp() override {
        LocalSaveTest::SetUp();
        // Collects each notice in order, so a test can check both the wording and how often the
        // player was told.
        SaveStatus::OnNotice = [this](const std::string& m) { told.push_back(m); };
    }
    void TearDown() override {
        // The callback holds this fixture's address, so it is cleared before the fixture goes
        // away.
        SaveStatus::OnNotice = nullptr;
        LocalSaveTest::TearDown();
    }
    /// Plays one save after the load: a new key, a save request, the next frame.
    void playAndSave() {
        P::SetInt("ls_9", 1);
        P::Save();
        update();
    }
};

TEST_F(SaveSafetyTest, SaveThatExistsButCannotBeReadIsNeverOverwritten) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    };
    // In each case something stands at the save's path but cannot be loaded, which must not be
    // taken for a first run. A blocking open of the pipe would wait for a writer, so that case
    // also shows that the load does not hang.
    const std::vector<Case> cases = {
        {"larger than a save can be",
         [](const std::filesystem::path& p) {
             // One byte is written first because resize_file works only on a file that exists.
             std::ofstream(p).put('x');
             std::filesystem::resize_file(p, StandaloneDataHelper::MAX_SAVE_BYTES + 1);  // sparse: costs no disk
         },
         "the limit is 67108864 bytes"},
        {"a directory", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, "is a directory"},
        {"a pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "is a pipe"},
        {"not readable by the player",
         [](const std::filesystem::path& p) {
             std::ofstream(p).put('x');
             std::filesystem::permissions(p, std::filesystem::perms::none);
         },
         "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "not readable by the player" && ::geteuid() == 0) continue;  // root reads anything
        // Starts each case as a new run, so that the load and its one notice can happen again.
        StandaloneDataHelper::ResetForTests();
        told.clear();
        // Clears what the case before left at the save's path, be it a file, a directory or a
        // pipe.
        std::filesystem::remove_all(dir / "data");
        std::filesystem::create_directories(dir / "data");
        c.make(saveFile());
        const auto before = std::filesystem::status(saveFile()).type();
        // file_size throws for a directory or a pipe, so those get 0, and the size comparison
        // below is skipped for them.
        const auto sizeBefore = before == std::filesystem::file_type::regular ? std::filesystem::file_size(saveFile()) : 0;
        StandaloneHelper::OnGameStart();
        LogCapture log;
        update();  // the load
        EXPECT_EQ(gameLoaded > 0, true) << "the game still starts";
        for (int i = 0; i < 3; ++i) playAndSave();
        EXPECT_EQ(P::GetInt("ls_9"), 1) << "play goes on in memory";
        // Saving stays off after the failed load, and a direct call has to say so.
        EXPECT_FALSE(StandaloneDataHelper::SaveLocalData());
        EXPECT_EQ(std::filesystem::status(saveFile()).type(), before) << "the save is kept as it is";
        if (sizeBefore) {
            EXPECT_EQ(std::filesystem::file_size(saveFile()), sizeBefore);
        }
        EXPECT_TRUE(log.contains(LogKind::Warning, saveFile().string())) << "the log names the file";
        EXPECT_TRUE(log.contains(LogKind::Warning, c.reason)) << "and the reason";
        ASSERT_EQ(told.size(), 1u) << "the player is told once";
        EXPECT_NE(told[0].find(saveFile().string()), std::string::npos);
        EXPECT_NE(told[0].find("will not be saved"), std::string::npos);
        EXPECT_TRUE(SaveStatus::SavingDisabled());
        std::filesystem::permissions(saveFile(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    }
}

TEST_F(SaveSafetyTest, FailedSaveIsToldOnceUntilASaveSucceeds) {
    // Loads while the directory is still usable. The trouble then starts at the write, which
    // counts as a failure to retry and does not turn saving off.
    update();
    const std::filesystem::path data = dir / "data";
    std::filesystem::rename(data, dir / "away");
    writeFile(data, Bytes{1});  // a file where the directory should be, after the start
    playAndSave();
    playAndSave();
    ASSERT_EQ(told.size(), 1u) << "two failed saves, one message";
    EXPECT_NE(told[0].find("Progress could not be saved"), std::string::npos);
    EXPECT_EQ(SaveStatus::Current(), told[0]) << "still showing";
    EXPECT_FALSE(SaveStatus::SavingDisabled()) << "the next save tries again";

    // The blocking file goes first, because a directory cannot be renamed onto a regular file.
    std::filesystem::remove(data);
    std::filesystem::rename(dir / "away", data);
    playAndSave();
    // A successful save withdraws the notice, so a later failure can be told again.
    EXPECT_EQ(SaveStatus::Current(), "") << "saved again: the message goes";
    EXPECT_EQ(readFile(saveFile()), P::GetBinary());
}

TEST_F(SaveSafetyTest, SecondGameOnOneDataDirectoryIsToldItCannotSave) {
    writeSave(someProgress());
    FileLock otherGame;
    std::string problem;
    // Taken before the first update and held to the end of the test, so this game finds the lock
    // in use from its load onwards.
    ASSERT_TRUE(otherGame.acquire(saveFile().string() + ".lock", problem)) << problem;
    update();
    EXPECT_EQ(P::GetInt("ls_5"), 3) << "this game still shows the progress";
    playAndSave();
    // The store now also has ls_9, so a file equal to the old bytes shows that nothing was
    // written.
    EXPECT_EQ(readFile(saveFile()), someProgress().encode()) << "only the first game writes";
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("another Pellimore is using"), std::string::npos) << told[0];
    EXPECT_TRUE(SaveStatus::SavingDisabled());
}

TEST_F(SaveSafetyTest, TemporaryFilesAreNeverPlantedOnesAndStaleOnesAreRemoved) {
    std::filesystem::create_directories(dir / "data");
    const std::filesystem::path victim = dir / "victim";
    // A writer that opened one of the links below would overwrite these three bytes, which makes
    // them the sign that a link was followed.
    writeFile(victim, Bytes{7, 7, 7});
    // Names a writer with one fixed temporary name would follow.
    std::filesystem::create_symlink(victim, saveFile().string() + ".tmp");
    // The literal XXXXXX is the pattern that mkstemp fills in, so this link lies in wait for a
    // writer that uses the pattern as a name.
    std::filesystem::create_symlink(victim, saveFile().string() + ".tmp.XXXXXX");
    writeFile(saveFile().string() + ".tmp.abc123", Bytes{1, 2});  // left by a killed writer
    update();
    EXPECT_FALSE(std::filesystem::exists(saveFile().string() + ".tmp.abc123")) << "stale file removed at load";
    playAndSave();
    EXPECT_EQ(readFile(victim), (Bytes{7, 7, 7})) << "no link was followed";
    EXPECT_EQ(readFile(saveFile()), P::GetBinary());
    // The plain .tmp name is not taken for a stale file, so the clean-up at load leaves the link
    // where it is.
    EXPECT_TRUE(std::filesystem::is_symlink(saveFile().string() + ".tmp"));
}

TEST_F(SaveSafetyTest, EveryDamagedSaveKeepsACopyOfItsOwn) {
    Bytes damaged = someProgress().encode();
    // Three missing bytes are enough to make the save incomplete, so the load treats it as damaged
    // and keeps a copy.
    damaged.resize(damaged.size() - 3);
    for (int run = 0; run < 2; ++run) {
        // The second pass must count as a new run, or the damaged file written below would not be
        // loaded.
        StandaloneDataHelper::ResetForTests();
        StandaloneHelper::OnGameStart();
        std::filesystem::create_directories(dir / "data");
        // The last byte is 0 in the first run and 1 in the second, so the two copies can be told
        // apart.
        damaged.back() = static_cast<std::uint8_t>(run);  // two different damaged saves, in one second
        writeFile(saveFile(), damaged);
        update();
        playAndSave();
    }
    std::vector<Bytes> copies;
    for (const auto& e : std::filesystem::directory_iterator(dir / "data"))
        if (e.path().filename().string().rfind("PellimoreSave.local.damaged-", 0) == 0) copies.push_back(readFile(e.path()));
    // A copy named by the second alone would get the same name in both runs, and one file would be
    // left.
    ASSERT_EQ(copies.size(), 2u) << "the second copy does not replace the first";
    EXPECT_NE(copies[0], copies[1]);
}

}  // namespace
