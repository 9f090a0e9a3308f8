// The save file under kill -9: a process saving as fast as it can is killed
// at a random moment, 200 times, and the save is decoded after each kill. It
// must always hold the old or the new content, whole; with two processes on
// one data directory, the second one never writes at all.
#include <csignal>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

#include "ProgressFixture.h"
#include "progress/SaveSnapshot.h"

namespace {

using P = PlayerPrefsWrapper;

/// Padding that makes each write take several system calls (bytes).
constexpr std::size_t PAYLOAD_BYTES = 48 * 1024;
constexpr int KILLS = 200;
/// The longest wait before a kill (microseconds): several writes' worth.
constexpr int MAX_WAIT_US = 12000;

/// In the child: save forever, each save holding its number twice. One byte
/// on ready once the save is loaded, so the kill's random moment falls among
/// the saves however slow the start is (sanitizer builds start ten times slower).
[[noreturn]] void saveForever(const std::string& dataDir, const std::string& who, int ready) {
    ResetProgressState();
    P::SetUseWrapper(true);
    DataDirectory::Set(dataDir);
    StandaloneDataHelper::Initialize();
    StandaloneDataHelper::LoadLocalData();
    const char byte = 1;
    if (::write(ready, &byte, 1) != 1) ::_exit(1);
    int n = P::GetInt("n");
    for (;;) {
        ++n;
        P::SetInt("n", n);
        P::SetString("check", std::to_string(n) + who + std::string(PAYLOAD_BYTES, 'x'));
        StandaloneDataHelper::SaveLocalData();
    }
}

/// Starts a saving child and returns once it has loaded the save.
pid_t spawn(const std::string& dataDir, const std::string& who) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        saveForever(dataDir, who, ready[1]);
    }
    ::close(ready[1]);
    char byte = 0;
    if (pid > 0 && ::read(ready[0], &byte, 1) != 1) ADD_FAILURE() << "the saving process did not start";
    ::close(ready[0]);
    return pid;
}

void killNow(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

class SaveKillTest : public ProgressTest {
protected:
    std::filesystem::path saveFile() const { return dir / "data" / "PellimoreSave.local"; }

    /// Decodes the save: whole, its two copies of the number agree, and the
    /// number never goes back. Returns the number (0 before the first save).
    int checkSave(int previous, const std::string& afterWhat) {
        if (!std::filesystem::exists(saveFile())) {
            EXPECT_EQ(previous, 0) << afterWhat << ": the save vanished";
            return previous;
        }
        SaveSnapshot s;
        const SaveSnapshotReadResult r = SaveSnapshotReader::Read(readFile(saveFile()), s);
        EXPECT_TRUE(r.complete) << afterWhat << ": " << r.error;
        int n = -1;
        std::string check;
        for (const auto& [k, v] : s.ints)
            if (k == "n") n = v;
        for (const auto& [k, v] : s.strings)
            if (k == "check") check = v;
        EXPECT_EQ(check.rfind(std::to_string(n), 0), 0u) << afterWhat << ": number " << n << " and check disagree";
        EXPECT_EQ(check.size(), std::to_string(n).size() + 1 + PAYLOAD_BYTES) << afterWhat;
        EXPECT_GE(n, previous) << afterWhat << ": an older save came back";
        return n;
    }
    int temporaryFiles() const {
        int count = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir / "data"))
            if (e.path().filename().string().rfind("PellimoreSave.local.tmp.", 0) == 0) ++count;
        return count;
    }
};

TEST_F(SaveKillTest, KilledWhileSavingLeavesTheOldOrTheNewSave) {
    const std::string data = (dir / "data").string();
    std::mt19937 random(15);
    std::uniform_int_distribution<int> wait(0, MAX_WAIT_US);
    int n = 0, grew = 0, midWrite = 0;
    for (int kill = 1; kill <= KILLS && !HasFailure(); ++kill) {
        const pid_t pid = spawn(data, "A");
        ASSERT_GT(pid, 0);
        ::usleep(static_cast<useconds_t>(wait(random)));
        killNow(pid);
        const int now = checkSave(n, "kill " + std::to_string(kill));
        grew += now > n ? 1 : 0;
        n = now;
        // The next game's load removes what a killed write left; never more than one piles up.
        const int left = temporaryFiles();
        EXPECT_LE(left, 1) << "kill " << kill;
        midWrite += left;
    }
    std::printf("%d kills: %d in the middle of a write, %d after at least one new save\n", KILLS, midWrite, grew);
    EXPECT_GT(midWrite, KILLS / 10) << "the kills must hit writes, or the test shows nothing";
    EXPECT_GT(grew, KILLS / 10);
}

TEST_F(SaveKillTest, TwoProcessesOnOneDataDirectoryNeverMixTheirSaves) {
    const std::string data = (dir / "data").string();
    std::mt19937 random(16);
    std::uniform_int_distribution<int> wait(0, MAX_WAIT_US);
    int n = 0;
    for (int kill = 1; kill <= KILLS && !HasFailure(); ++kill) {
        const pid_t first = spawn(data, "A");
        const pid_t second = spawn(data, "B");
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        ::usleep(static_cast<useconds_t>(wait(random)));
        killNow(kill % 2 ? first : second);
        killNow(kill % 2 ? second : first);
        n = checkSave(n, "kill " + std::to_string(kill));
        EXPECT_LE(temporaryFiles(), 1) << "kill " << kill << ": only the lock holder writes";
    }
}

}  // namespace
