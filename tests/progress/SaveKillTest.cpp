// The save file under kill -9: a process saving as fast as it can is killed
// at a random moment, 200 times, and the save is decoded after each kill. It
// must always hold the old or the new content, whole; with two processes on
// one data directory, the second one never writes at all.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "ProgressFixture.h"
#include "progress/SaveSnapshot.h"

namespace {

using P = PlayerPrefsWrapper;

/// Padding that makes each write take several system calls (bytes).
constexpr std::size_t PAYLOAD_BYTES = 48 * 1024;
constexpr int KILLS = 200;
/// The shortest span a kill's moment is drawn from (microseconds): several fast writes' worth.
constexpr int MAX_WAIT_US = 12000;
/// The span also covers this many saves of a slow build, measured by the child.
constexpr std::int64_t SAVES_PER_WAIT = 3;
/// A bound on the span (microseconds), so a stalled child cannot stretch the test.
constexpr std::int64_t MAX_SPAN_US = 2000000;

/// In the child: save forever, each save holding its number twice. Once the
/// first save is written, its duration (microseconds) goes to `ready`, so the
/// kill's random moment falls among the saves however slow this build and this
/// machine are (sanitizer builds under load save a hundred times slower).
[[noreturn]] void saveForever(const std::string& dataDir, const std::string& who, int ready) {
    ResetProgressState();
    P::SetUseWrapper(true);
    DataDirectory::Set(dataDir);
    StandaloneDataHelper::Initialize();
    StandaloneDataHelper::LoadLocalData();
    int n = P::GetInt("n");
    bool first = true;
    for (;;) {
        const auto start = std::chrono::steady_clock::now();
        ++n;
        P::SetInt("n", n);
        P::SetString("check", std::to_string(n) + who + std::string(PAYLOAD_BYTES, 'x'));
        StandaloneDataHelper::SaveLocalData();
        if (first) {
            first = false;
            const auto took =
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
            const std::int64_t us = took;
            if (::write(ready, &us, sizeof us) != static_cast<ssize_t>(sizeof us)) ::_exit(1);
        }
    }
}

struct Saver {
    pid_t pid = -1;
    std::int64_t saveMicros = 0;  ///< how long its first save took
};

/// Starts a saving child and returns once it has written its first save.
Saver spawn(const std::string& dataDir, const std::string& who) {
    Saver saver;
    int ready[2];
    if (::pipe(ready) != 0) return saver;
    saver.pid = ::fork();
    if (saver.pid == 0) {
        ::close(ready[0]);
        saveForever(dataDir, who, ready[1]);
    }
    ::close(ready[1]);
    std::int64_t us = 0;
    // The second process on a data directory never saves, so it never reports: a closed pipe is fine there.
    if (saver.pid > 0 && ::read(ready[0], &us, sizeof us) == static_cast<ssize_t>(sizeof us)) saver.saveMicros = us;
    ::close(ready[0]);
    return saver;
}

/// A random moment within the next few saves of a child (microseconds).
int killWait(std::mt19937& random, std::int64_t saveMicros) {
    const std::int64_t span = std::max<std::int64_t>(MAX_WAIT_US, SAVES_PER_WAIT * saveMicros);
    return std::uniform_int_distribution<int>(0, static_cast<int>(std::min<std::int64_t>(span, MAX_SPAN_US)))(random);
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
    /// Returns once a write's temporary file exists, or after at most `maxMicros`.
    void waitForTemporaryFile(int maxMicros) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(maxMicros);
        while (temporaryFiles() == 0 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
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
    int n = 0, grew = 0, midWrite = 0;
    for (int kill = 1; kill <= KILLS && !HasFailure(); ++kill) {
        const Saver saver = spawn(data, "A");
        ASSERT_GT(saver.pid, 0);
        // Every other kill waits for a write to begin, so the kills hit writes
        // however small a share of a save the write is on this build and disk.
        if (kill % 2 == 0) waitForTemporaryFile(killWait(random, saver.saveMicros));
        else ::usleep(static_cast<useconds_t>(killWait(random, saver.saveMicros)));
        killNow(saver.pid);
        const int now = checkSave(n, "kill " + std::to_string(kill));
        grew += now > n ? 1 : 0;
        n = now;
        // The next game's load removes what a killed write left; never more than one piles up.
        const int left = temporaryFiles();
        EXPECT_LE(left, 1) << "kill " << kill;
        midWrite += left;
    }
    std::printf("%d kills: %d in the middle of a write, %d after at least one new save\n", KILLS, midWrite, grew);
    // Half the kills wait for a write, so most of those land in one; fewer than one in ten
    // means the kills missed the writes and the test showed nothing.
    EXPECT_GE(midWrite, KILLS / 10) << "the kills must hit writes, or the test shows nothing";
    EXPECT_GT(grew, KILLS / 10);
}

TEST_F(SaveKillTest, TwoProcessesOnOneDataDirectoryNeverMixTheirSaves) {
    const std::string data = (dir / "data").string();
    std::mt19937 random(16);
    int n = 0;
    for (int kill = 1; kill <= KILLS && !HasFailure(); ++kill) {
        const Saver a = spawn(data, "A");
        const Saver b = spawn(data, "B");
        const pid_t first = a.pid;
        const pid_t second = b.pid;
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        ::usleep(static_cast<useconds_t>(killWait(random, std::max(a.saveMicros, b.saveMicros))));
        killNow(kill % 2 ? first : second);
        killNow(kill % 2 ? second : first);
        n = checkSave(n, "kill " + std::to_string(kill));
        EXPECT_LE(temporaryFiles(), 1) << "kill " << kill << ": only the lock holder writes";
    }
}

}  // namespace
