// The version check against a local HTTP server this test starts: the
// published "Version" is read on a worker thread, a newer one raises the
// update notice, an equal one does not, and a server that never answers or a
// bad address ends in a logged failure within the time limit, never a frame
// held up.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "ShellFixture.h"

#include "platform/core/GameObject.h"
#include "shell/GameController.h"
#include "shell/RemoteSettings.h"

namespace {

using namespace std::chrono_literals;

/// A one-connection-at-a-time HTTP server on 127.0.0.1 with a port of the system's choosing.
class LocalServer {
public:
    /// body: what it answers with status 200; silent: accept and never answer.
    explicit LocalServer(std::string body, bool silent = false) : body_(std::move(body)), silent_(silent) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 makes the system pick a free one, so tests running side by side do not collide.
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 4);
        // Reads back the port the system picked; it goes in with the size of the structure and
        // comes out with the size filled in.
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, because the thread uses the listening socket. A client that connects
        // before the thread reaches accept waits in the listen queue.
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalServer() {
        // Set before the shutdown: it ends the silent wait, and the loop sees it after a finished
        // reply. The shutdown wakes a thread blocked in accept, and the join keeps the members
        // alive until the thread is done with them.
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string url(const std::string& path = "/settings.json") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::atomic<int> requests{0};
    std::string lastRequest;

private:
    void serve() {
        while (!stop_) {
            const int c = ::accept(fd_, nullptr, nullptr);
            // Accept fails once the destructor has shut the socket down, which ends the thread.
            if (c < 0) return;
            char buf[2048];
            // One read only, so lastRequest holds at most the first 2048 bytes of a request.
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n > 0) lastRequest.assign(buf, static_cast<std::size_t>(n));
            // Counted before the reply goes out, so a client that has its answer is already in the
            // count. A connection that sent nothing counts too.
            ++requests;
            // The connection stays open and quiet until the destructor sets stop_, so the client
            // sees neither data nor a close and has to rely on its own time limit.
            if (silent_) {
                while (!stop_) std::this_thread::sleep_for(10ms);
            } else {
                // The length is counted in bytes of the body. MSG_NOSIGNAL below matters when the
                // client hangs up early: without it the write could raise SIGPIPE and end the
                // whole test program.
                const std::string reply = "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                          std::to_string(body_.size()) + "\r\n\r\n" + body_;
                ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
            ::close(c);
        }
    }
    std::string body_;
    bool silent_;
    int fd_ = -1;
    int port_ = 0;
    // Atomic because the test's thread writes it while the server's thread reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(RemoteSettings, ReadsTheWholeNumbersOfTheAnswerAndRefusesWhatIsNotHttpOrJson) {
    LocalServer server(R"({"Version": 11, "VersionAndroid": 9, "Note": "x"})");
    const RemoteSettings::Result r = RemoteSettings::FetchBlocking(server.url(), 2000ms);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.getInt("Version", 1), 11);
    EXPECT_EQ(r.getInt("VersionAndroid", 1), 9);
    EXPECT_EQ(r.getInt("Note", 1), 1);  // not a number: the default
    // A search for the text at position 0 only, so the request must begin with this method, path
    // and protocol version.
    EXPECT_EQ(server.lastRequest.rfind("GET /settings.json HTTP/1.0\r\n", 0), 0u);

    LocalServer broken("<html>not json</html>");
    // The status is 200 here, so it is the body alone that makes the fetch fail.
    EXPECT_FALSE(RemoteSettings::FetchBlocking(broken.url(), 2000ms).ok);
    // Each address breaks a rule: nothing at all, another scheme, no host, a port outside 1 to
    // 65535, letters in the port, a space in the host or the path.
    for (const char* bad : {"", "https://example.org/", "ftp://h/", "http://", "http://host:0/", "http://host:99999/",
                            "http://host:12ab/", "http://ho st/", "http://host/a b"})
        EXPECT_FALSE(RemoteSettings::ParseUrl(bad)) << bad;
    EXPECT_TRUE(RemoteSettings::ParseUrl("http://localhost:8080/v.json"));
}

// The answer comes from outside: its size, member count, names and numbers are bounded.
TEST(RemoteSettings, AnAnswerBeyondItsBoundsIsRefusedOrLosesOnlyTheBadMembers) {
    std::string many = "{";
    // The loop includes the limit itself, so it writes one member too many: with a limit of 64, k0
    // to k64 make 65. A comma precedes each member but the first.
    for (std::size_t i = 0; i <= RemoteSettings::MAX_MEMBERS; ++i) many += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    many += "}";
    const RemoteSettings::Result crowded = RemoteSettings::ParseBody(many);
    EXPECT_FALSE(crowded.ok);
    EXPECT_NE(crowded.error.find("the limit is 64"), std::string::npos) << crowded.error;

    const std::string longName(RemoteSettings::MAX_NAME_BYTES + 1, 'V');
    // 99999999999 and 18446744073709551615 are above the 32-bit maximum of 2147483647, and
    // -2147483649 is one below the minimum. The inner Version of 40 must not replace the outer 12,
    // so only that 12 remains.
    const RemoteSettings::Result r = RemoteSettings::ParseBody(
        R"({"Version": 12, "VersionAndroid": 99999999999, "Big": 18446744073709551615, "Low": -2147483649, ")" + longName +
        R"(": 3, "Nested": {"Version": 40}})");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.values.size(), 1u) << "only the 32-bit whole numbers with short names are kept";
    EXPECT_EQ(r.getInt("Version", 1), 12);
    // A dropped member reads like an absent one: the caller gets its default.
    EXPECT_EQ(r.getInt("VersionAndroid", 1), 1);

    // The padding alone is as long as the limit, so the JSON around it pushes the body over.
    LocalServer huge("{\"Version\": 11, \"Pad\": \"" + std::string(RemoteSettings::MAX_RESPONSE_BYTES, 'x') + "\"}");
    const RemoteSettings::Result tooLarge = RemoteSettings::FetchBlocking(huge.url(), 2000ms);
    EXPECT_FALSE(tooLarge.ok);
    EXPECT_NE(tooLarge.error.find("larger than"), std::string::npos) << tooLarge.error;
}

TEST(RemoteSettings, AServerThatNeverAnswersEndsAtTheTimeLimit) {
    LocalServer silent("", true);
    const auto start = std::chrono::steady_clock::now();
    const RemoteSettings::Result r = RemoteSettings::FetchBlocking(silent.url(), 300ms);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("in time"), std::string::npos) << r.error;
    // Well above the 300 ms limit to allow for a slow machine, yet low enough to catch a fetch
    // that ignores its limit.
    EXPECT_LT(took, 2s);
}

class VersionCheck : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        GameObject::Create("Helper")->addComponent<Helper>();  // the delayed calls' runner
    }
    void TearDown() override {
        // The handlers capture locals of the test by reference and this static outlives them, so
        // it is emptied before the next test runs.
        GameController::OnNewVersionAvailable = nullptr;
        GameController::LastPublishedVersion = 0;
        ShellTest::TearDown();
    }
    /// Frames of 1/60 s until the check has answered (a real-time wait for the worker thread).
    static bool runUntilAnswered() {
        // 600 rounds with a 5 ms sleep allow at least 3 s of real time and 10 s of game time;
        // after that the answer is false.
        for (int i = 0; i < 600; ++i) {
            // The frame comes before the poll because the check starts from a delayed call, which
            // only advances with frames.
            FrameLoop::instance().runFrame(1.0f / 60.0f);
            if (GameController::PollVersionCheck()) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
};

TEST_F(VersionCheck, ANewerPublishedVersionRaisesTheNoticeAndAnEqualOneDoesNot) {
    struct Case {
        long long published;
        bool notice;
    };
    // One above the game's own version must raise the notice, the same version must not; the pair
    // pins the comparison to strictly newer.
    for (const Case c : {Case{GameController::GameVersion + 1, true}, Case{GameController::GameVersion, false}}) {
        // Phones compare "VersionAndroid", the desktop "Version": both published alike here.
        const std::string v = std::to_string(c.published);
        // Each case has its own server and port, so the address is stored anew below and the
        // request count starts from 0.
        LocalServer server("{\"Version\": " + v + ", \"VersionAndroid\": " + v + "}");
        PlayerPrefsWrapper::SetString(GameController::REMOTE_SETTINGS_URL, server.url());
        // 0 stands for no notice, which the last check of the loop relies on.
        long long heard = 0;
        GameController::OnNewVersionAvailable = [&](long long version) { heard = version; };
        GameController::CheckIfNewVersionIsAvailable();
        // Nothing is asked during the first second after the menu opens.
        for (int i = 0; i < 30; ++i) FrameLoop::instance().runFrame(1.0f / 60.0f);
        // 30 frames of 1/60 s are half a second of game time, still inside the wait.
        EXPECT_EQ(server.requests, 0);
        ASSERT_TRUE(runUntilAnswered());
        EXPECT_EQ(server.requests, 1);
        // The published number is kept even when it is not newer, so this holds for both cases.
        EXPECT_EQ(GameController::LastPublishedVersion, c.published);
        EXPECT_EQ(heard, c.notice ? c.published : 0);
    }
}

TEST_F(VersionCheck, NoAddressMeansNoRequestAndNoNotice) {
    bool heard = false;
    GameController::OnNewVersionAvailable = [&](long long) { heard = true; };
    GameController::CheckIfNewVersionIsAvailable();
    // 120 frames are 2 s of game time, past the one-second delay, so a request would have had time
    // to start.
    for (int i = 0; i < 120; ++i) {
        FrameLoop::instance().runFrame(1.0f / 60.0f);
        EXPECT_FALSE(GameController::PollVersionCheck());
    }
    EXPECT_FALSE(heard);
}

TEST_F(VersionCheck, AnUnreachableServerIsLoggedAndShowsNothing) {
    LogCapture log;
    // A port nobody listens on: the connection is refused at once.
    int port = 0;
    {
        // The server lives only to obtain a port number; the end of this block closes it before
        // the port is used.
        LocalServer gone("{}");
        // With the prefix cut off, "40000/settings.json" remains, and stoi stops at the slash and
        // gives 40000.
        port = std::stoi(gone.url().substr(std::string("http://127.0.0.1:").size()));
    }
    PlayerPrefsWrapper::SetString(GameController::REMOTE_SETTINGS_URL, "http://127.0.0.1:" + std::to_string(port) + "/");
    bool heard = false;
    GameController::OnNewVersionAvailable = [&](long long) { heard = true; };
    GameController::CheckIfNewVersionIsAvailable();
    // A failure counts as an answer too: the poll turns true, and only the log tells what
    // happened.
    ASSERT_TRUE(runUntilAnswered());
    EXPECT_FALSE(heard);
    EXPECT_TRUE(log.contains("Version check: cannot connect"));
}

}  // namespace
