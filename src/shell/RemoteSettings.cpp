/*
 * Fetches a small JSON object of whole-number settings over plain HTTP without holding up the
 * game's frame. start launches a thread that runs FetchBlocking, which parses the address,
 * connects, sends, reads to the end and parses the body; poll later hands the result over once.
 * The two threads meet only in Shared, which both own. Failures travel as text in Result, and one
 * deadline bounds the socket work, while poll has its own later limit.
 */
#include "shell/RemoteSettings.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

namespace {
constexpr int HTTP_OK = 200;
constexpr int MAX_PORT = 65535;
using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as "wait for ever". After the deadline the
// 0 makes it check once and return.
int msLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

/// Waits for fd to be ready for events until the deadline.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    pollfd p{fd, events, 0};
    // A signal may interrupt the wait. The time left is computed anew on each turn, so
    // interruptions cannot stretch the deadline.
    for (;;) {
        const int r = ::poll(&p, 1, msLeft(deadline));
        if (r > 0) return true;
        if (r == 0) return false;
        if (errno != EINTR) return false;
    }
}

// Owns one descriptor and closes it on every way out of a scope; -1 means it holds none.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};
}  // namespace

// State shared by the caller and the thread. giveUpAt and timeout are set before the thread starts
// and only read afterwards; result is guarded by the mutex, and done turns true once result is
// filled.
struct RemoteSettings::Shared {
    std::mutex mutex;
    std::optional<Result> result;
    std::atomic<bool> done{false};
    Clock::time_point giveUpAt;
    std::chrono::milliseconds timeout{0};
};

long long RemoteSettings::Result::getInt(const std::string& key, long long byDefault) const {
    const auto it = values.find(key);
    return it == values.end() ? byDefault : it->second;
}

// After the scheme, "host:8080/v.json" splits into host "host", port 8080 and path "/v.json". The
// path is cut off first, so a colon inside it is not taken for a port.
std::optional<RemoteSettings::Address> RemoteSettings::ParseUrl(const std::string& url) {
    const std::string scheme = "http://";
    if (url.rfind(scheme, 0) != 0) return std::nullopt;
    std::string rest = url.substr(scheme.size());
    Address a;
    const std::size_t slash = rest.find('/');
    if (slash != std::string::npos) {
        a.path = rest.substr(slash);
        rest = rest.substr(0, slash);
    }
    const std::size_t colon = rest.find(':');
    if (colon != std::string::npos) {
        const std::string port = rest.substr(colon + 1);
        int p = 0;
        const auto r = std::from_chars(port.data(), port.data() + port.size(), p);
        // The number must use up the whole text: "80a" stops early and is refused, as are an empty
        // port, "0" and "65536".
        if (port.empty() || r.ec != std::errc() || r.ptr != port.data() + port.size() || p < 1 || p > MAX_PORT)
            return std::nullopt;
        a.port = p;
        rest = rest.substr(0, colon);
    }
    if (rest.empty()) return std::nullopt;
    // No spaces or line breaks may reach the request line.
    for (char c : rest + a.path)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return std::nullopt;
    a.host = rest;
    return a;
}

RemoteSettings::Result RemoteSettings::ParseBody(const std::string& body) {
    Result r;
    // The last argument turns exceptions off, so broken JSON comes back as a discarded value. An
    // exception leaving the fetch thread would end the whole program.
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        r.error = "the answer is not a JSON object";
        return r;
    }
    if (j.size() > MAX_MEMBERS) {
        r.error = "the answer has " + std::to_string(j.size()) + " members; the limit is " + std::to_string(MAX_MEMBERS);
        return r;
    }
    for (const auto& [key, value] : j.items()) {
        // An unsuitable member is skipped and does not fail the answer: a version of 11 beside a
        // text note still yields 11. Too many members, above, refuse the answer as a whole.
        if (key.size() > MAX_NAME_BYTES || !value.is_number_integer()) continue;
        // An unsigned beyond the signed range reads as a negative long long: refuse it by its kind.
        if (value.is_number_unsigned() && value.get<unsigned long long>() > std::numeric_limits<std::int32_t>::max()) continue;
        const long long v = value.get<long long>();
        // Values are held as long long but kept within 32 bits: -2147483648 passes and -2147483649
        // is skipped.
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) continue;
        r.values[key] = v;
    }
    r.ok = true;
    return r;
}

namespace {
/// A connected socket to address before the deadline, or -1 with the reason in error.
int connectTo(const RemoteSettings::Address& address, Clock::time_point deadline, std::string& error) {
    addrinfo hints{};
    // Accepts both IPv4 and IPv6 addresses.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(address.port);
    // The lookup takes no deadline and can block past it; poll's giveUpAt covers that case.
    if (const int e = ::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found); e != 0 || !found) {
        error = "cannot find " + address.host + ": " + ::gai_strerror(e);
        return -1;
    }
    int connected = -1;
    // Tries the found addresses in turn until one connects. They share the deadline, so a slow
    // first one leaves less time for the next.
    for (addrinfo* ai = found; ai && connected < 0; ai = ai->ai_next) {
        Fd s;
        s.fd = ::socket(ai->ai_family, ai->ai_socktype, ai->ai_protocol);
        if (s.fd < 0) continue;
        ::fcntl(s.fd, F_SETFL, ::fcntl(s.fd, F_GETFL, 0) | O_NONBLOCK);
        int c = ::connect(s.fd, ai->ai_addr, ai->ai_addrlen);
        // A non-blocking connect usually reports EINPROGRESS. The socket turns writable on failure
        // as well as on success, so SO_ERROR has to be read to tell them apart.
        if (c != 0 && errno == EINPROGRESS && waitFor(s.fd, POLLOUT, deadline)) {
            int err = 0;
            socklen_t len = sizeof err;
            ::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &err, &len);
            c = err == 0 ? 0 : -1;
        }
        // The swap takes the descriptor out of s and leaves -1 there, so the destructor closes
        // failed sockets but not this one.
        if (c == 0) std::swap(connected, s.fd);
    }
    ::freeaddrinfo(found);
    if (connected < 0) error = "cannot connect to " + address.host + ":" + port + (msLeft(deadline) == 0 ? " in time" : "");
    return connected;
}

/// Sends the whole request before the deadline; false with the reason in error.
bool sendAll(int fd, const std::string& request, const std::string& host, Clock::time_point deadline, std::string& error) {
    std::size_t sent = 0;
    while (sent < request.size()) {
        if (!waitFor(fd, POLLOUT, deadline)) {
            error = "timed out sending to " + host;
            return false;
        }
        // send may take only a part: if 100 of 120 bytes go out, the next turn continues at offset
        // 100. MSG_NOSIGNAL turns a closed connection into an error return instead of a signal
        // that would end the process.
        const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            error = std::string("cannot send: ") + std::strerror(errno);
            return false;
        }
        if (n > 0) sent += static_cast<std::size_t>(n);
    }
    return true;
}

/// The whole answer until the server closes, at most MAX_RESPONSE_BYTES, before
/// the deadline; false with the reason in error.
bool receiveAll(int fd, const std::string& host, Clock::time_point deadline, std::string& response, std::string& error) {
    char buffer[4096];
    for (;;) {
        if (!waitFor(fd, POLLIN, deadline)) {
            error = "no answer from " + host + " in time";
            return false;
        }
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // The server's close marks the end of the answer, which is why the request asks for
        // "Connection: close".
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            error = std::string("cannot read the answer: ") + std::strerror(errno);
            return false;
        }
        response.append(buffer, static_cast<std::size_t>(n));
        // Checked after each piece, so the text can pass the limit by at most one buffer before it
        // is refused.
        if (response.size() > RemoteSettings::MAX_RESPONSE_BYTES) {
            error = "the answer is larger than " + std::to_string(RemoteSettings::MAX_RESPONSE_BYTES) + " bytes";
            return false;
        }
    }
}
}  // namespace

RemoteSettings::Result RemoteSettings::FetchBlocking(const std::string& url, std::chrono::milliseconds timeout) {
    Result r;
    const auto address = ParseUrl(url);
    if (!address) {
        r.error = "\"" + url + "\" is not an http://host[:port]/path address";
        return r;
    }
    // Set once for all the steps: of 3000 ms, a connect that takes 1000 leaves 2000 for sending
    // and receiving together.
    const Clock::time_point deadline = Clock::now() + timeout;
    Fd sock;
    sock.fd = connectTo(*address, deadline, r.error);
    if (sock.fd < 0) return r;
    // HTTP/1.0 has no chunked transfer, so the body can be taken as it arrives.
    const std::string request = "GET " + address->path + " HTTP/1.0\r\nHost: " + address->host +
                                "\r\nAccept: application/json\r\nConnection: close\r\n\r\n";
    std::string response;
    if (!sendAll(sock.fd, request, address->host, deadline, r.error) ||
        !receiveAll(sock.fd, address->host, deadline, response, r.error))
        return r;
    // "HTTP/1.x 200 ...", headers, a blank line, the body.
    const std::size_t space = response.find(' ');
    // Stays 0 when no status can be read, which the error below tells apart from a real one.
    // Redirects are not followed: a 301 is reported as an error.
    int status = 0;
    if (response.rfind("HTTP/", 0) == 0 && space != std::string::npos)
        std::from_chars(response.data() + space + 1, response.data() + response.size(), status);
    if (status != HTTP_OK) {
        r.error = status == 0 ? "the answer is not HTTP" : "the server answered " + std::to_string(status);
        return r;
    }
    const std::size_t bodyAt = response.find("\r\n\r\n");
    if (bodyAt == std::string::npos) {
        r.error = "the answer has no body";
        return r;
    }
    return ParseBody(response.substr(bodyAt + 4));
}

void RemoteSettings::start(const std::string& url, std::chrono::milliseconds timeout) {
    // Each start gets a new state, so a thread still running from an earlier start writes into its
    // own and cannot mix its result with this one.
    auto shared = std::make_shared<Shared>();
    shared->timeout = timeout;
    // Later than the fetch's own deadline, which gives the thread time to deliver its more exact
    // error first.
    shared->giveUpAt = Clock::now() + timeout + GIVE_UP_AFTER_LIMIT;
    shared_ = shared;
    // Detached: the thread owns its share of the state, so a game that quits first never waits for it.
    std::thread([shared, url, timeout] {
        Result r = FetchBlocking(url, timeout);
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->result = std::move(r);
        // Set last, so a poll that sees it finds the result already in place.
        shared->done = true;
    }).detach();
}

// False before the first start and again once poll has handed over an answer.
bool RemoteSettings::running() const { return shared_ && !shared_->done; }

// Empty while the request is under way, then one result or error, then empty again until the next
// start.
std::optional<RemoteSettings::Result> RemoteSettings::poll() {
    if (!shared_) return std::nullopt;
    if (!shared_->done) {
        if (Clock::now() < shared_->giveUpAt) return std::nullopt;
        // Stuck where no time limit reaches (the name lookup): the thread finishes unheard.
        Result late;
        // Built before the reset, after which shared_ can no longer be read.
        late.error = "no answer within " + std::to_string(shared_->timeout.count()) + " ms";
        shared_.reset();
        return late;
    }
    std::optional<Result> r;
    {
        // The inner scope releases the lock before shared_.reset(), which may destroy the mutex
        // together with the state.
        std::lock_guard<std::mutex> lock(shared_->mutex);
        r = std::move(shared_->result);
    }
    shared_.reset();
    return r;
}
