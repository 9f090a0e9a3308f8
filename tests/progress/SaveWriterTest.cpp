// Saves off the main thread: a frame hands the snapshot to the writer thread
// and goes on; requests made while a write runs coalesce into one, the last
// request is always the one left on disk, quitting waits for the writer, and a
// write that fails there is still told to the player.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "ProgressFixture.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/WriteBehindFile.h"
#include "progress/SaveStatus.h"

namespace {

using P = PlayerPrefsWrapper;
using Bytes = std::vector<std::uint8_t>;

/// Long enough for any loaded machine, short enough that a writer which never
/// starts fails the test instead of hanging it (seconds).
constexpr auto GATE_TIMEOUT = std::chrono::seconds(10);

/// Holds writes until opened; counts the writes that reached it.
class Gate {
public:
    void pass() {
        std::unique_lock lock(mutex_);
        ++entered_;
        changed_.notify_all();
        changed_.wait_for(lock, GATE_TIMEOUT, [this] { return open_; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    /// Whether n writes have reached the gate within the timeout.
    bool reached(int n) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, GATE_TIMEOUT, [&] { return entered_ >= n; });
    }
    int entered() {
        std::lock_guard lock(mutex_);
        return entered_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    int entered_ = 0;
};

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// ------------------------------------------------------------ the writer alone

struct Recorded {
    std::mutex mutex;
    std::vector<std::string> written;
    void add(const Bytes& b) {
        std::lock_guard lock(mutex);
        written.emplace_back(b.begin(), b.end());
    }
};

TEST(WriteBehindFileTest, RequestsDuringAWriteCoalesceAndTheLastIsWritten) {
    Gate gate;
    Recorded rec;
    WriteBehindFile writer([&](const std::string&, const Bytes& b) {
        gate.pass();
        rec.add(b);
    });
    writer.submit("save", bytesOf("first"));
    ASSERT_TRUE(gate.reached(1));
    for (const char* s : {"second", "third", "last"}) writer.submit("save", bytesOf(s));  // the first still runs
    EXPECT_TRUE(writer.busy());
    gate.open();
    writer.wait();
    EXPECT_EQ(rec.written, (std::vector<std::string>{"first", "last"}));
    const auto outcomes = writer.takeOutcomes();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_TRUE(outcomes[0].ok && outcomes[1].ok);
    EXPECT_TRUE(writer.takeOutcomes().empty()) << "each outcome is taken once";
    EXPECT_FALSE(writer.busy());
}

TEST(WriteBehindFileTest, DestroyingItWaitsForTheWriteAndTheRequestBehindIt) {
    Gate gate;
    Recorded rec;
    std::thread opener;
    {
        WriteBehindFile writer([&](const std::string&, const Bytes& b) {
            gate.pass();
            rec.add(b);
        });
        writer.submit("save", bytesOf("running"));
        ASSERT_TRUE(gate.reached(1));
        writer.submit("save", bytesOf("waiting"));
        opener = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            gate.open();
        });
    }
    opener.join();
    EXPECT_EQ(rec.written, (std::vector<std::string>{"running", "waiting"}));
}

TEST(WriteBehindFileTest, AFailedWriteIsAnOutcomeWithItsMessage) {
    WriteBehindFile writer([](const std::string&, const Bytes&) { throw std::runtime_error("write save: No space left on device"); });
    writer.submit("save", bytesOf("x"));
    writer.wait();
    const auto outcomes = writer.takeOutcomes();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].ok);
    EXPECT_EQ(outcomes[0].error, "write save: No space left on device");
}

// ------------------------------------------------------ the save file's writer

class SaveWriterTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        P::SetUseWrapper(true);
        DataDirectory::Set((dir / "data").string());
        StandaloneHelper::OnGameStart();
        SaveStatus::OnNotice = [this](const std::string& m) { told.push_back(m); };
        StandaloneHelper::Update();  // the first frame's load
    }
    void TearDown() override {
        gate.open();
        SaveStatus::OnNotice = nullptr;
        ProgressTest::TearDown();
    }
    std::filesystem::path saveFile() const { return dir / "data" / "PellimoreSave.local"; }
    /// Every write of the save file waits at the gate first.
    void gateWrites() {
        StandaloneDataHelper::writeFile = [this](const std::string& path, const Bytes& bytes) {
            gate.pass();
            AtomicFile::Write(path, bytes);
        };
    }
    Gate gate;
    std::vector<std::string> told;
};

TEST_F(SaveWriterTest, AFrameNeverWaitsForTheDiskAndQuittingWritesTheLastSave) {
    gateWrites();
    LogCapture log;
    P::SetInt("ls_5", 1);
    P::Save();
    StandaloneHelper::Update();  // hands the snapshot over and returns while the write is held
    ASSERT_TRUE(gate.reached(1));
    EXPECT_FALSE(std::filesystem::exists(saveFile())) << "the frame went on before the file was written";
    for (int i = 2; i <= 4; ++i) {  // three more frames' saves while the first is on its way
        P::SetInt("ls_5", i);
        P::Save();
        StandaloneHelper::Update();
    }
    EXPECT_EQ(gate.entered(), 1);
    P::SetInt("ls_6", 1);  // saved in the last frame, not yet handed over
    P::Save();
    std::thread opener([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gate.open();
    });
    StandaloneHelper::OnGameEnd();  // quit: waits for the writer, then writes what is left
    opener.join();
    EXPECT_EQ(readFile(saveFile()), P::GetBinary()) << "the last save is on disk";
    EXPECT_EQ(gate.entered(), 3) << "the held write, one for the three coalesced frames, and the quit's";
    EXPECT_EQ(log.count("SaveLocalData: Succeeded"), 3u);
    EXPECT_TRUE(told.empty());
}

TEST_F(SaveWriterTest, AWriteThatFailsOnTheWriterIsToldToThePlayerOnce) {
    StandaloneDataHelper::writeFile = [](const std::string& path, const Bytes&) {
        throw std::runtime_error("write " + path + ".tmp.a1b2c3: No space left on device");
    };
    LogCapture log;
    for (int i = 0; i < 2; ++i) {
        P::SetInt("ls_5", i);
        P::Save();
        StandaloneHelper::Update();
        StandaloneDataHelper::WaitForWrites();
    }
    EXPECT_TRUE(log.contains(LogKind::Error, "SaveLocalData: Exception! write "));
    EXPECT_FALSE(log.contains("SaveLocalData: Succeeded"));
    ASSERT_EQ(told.size(), 1u) << "two failed saves, one message";
    EXPECT_NE(told[0].find("Progress could not be saved"), std::string::npos);
    EXPECT_NE(told[0].find("No space left on device"), std::string::npos) << told[0];
    EXPECT_EQ(SaveStatus::Current(), told[0]);

    P::SetInt("ls_5", 7);
    P::Save();
    StandaloneHelper::Update();  // fails on the writer while the game quits
    EXPECT_FALSE(StandaloneDataHelper::FlushPendingWrite()) << "quitting learns of the failure";

    StandaloneDataHelper::writeFile = &AtomicFile::Write;
    P::Save();
    EXPECT_TRUE(StandaloneDataHelper::FlushPendingWrite());
    EXPECT_EQ(SaveStatus::Current(), "") << "saved again: the message goes";
    EXPECT_EQ(readFile(saveFile()), P::GetBinary());
}

}  // namespace
