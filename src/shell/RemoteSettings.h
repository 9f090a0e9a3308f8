#pragma once
// The published settings ("Version", "VersionAndroid") read from a settings
// address over plain HTTP: a JSON object of whole numbers, for example
// {"Version": 11}. The request runs on its own thread with a time limit, so
// a slow or missing server never holds up a frame; the main thread collects
// the answer with poll().
#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

class RemoteSettings {
public:
    /// An answer larger than this is not a settings file (bytes, headers included).
    static constexpr std::size_t MAX_RESPONSE_BYTES = std::size_t{64} * 1024;
    /// Members an answer may have: the game reads two; a few dozen leaves room for others' settings.
    static constexpr std::size_t MAX_MEMBERS = 64;
    /// Longest member name kept (bytes); longer ones are skipped.
    static constexpr std::size_t MAX_NAME_BYTES = 64;
    /// Longer than the fetch's own time limit the game never waits, whatever the
    /// name lookup does (it cannot be given a time limit): the answer is given up (ms).
    static constexpr std::chrono::milliseconds GIVE_UP_AFTER_LIMIT{500};

    struct Result {
        bool ok = false;
        /// The members that are whole numbers of 32 bits (settings are ints); others are skipped.
        std::map<std::string, long long> values;
        std::string error;                        ///< why not ok: address, connection, status or body
        /// values[key], or byDefault when absent.
        long long getInt(const std::string& key, long long byDefault) const;
    };

    struct Address {
        std::string host;
        int port = 80;
        std::string path = "/";
    };
    /// "http://host[:port][/path]"; nullopt for anything else (https is not spoken here).
    static std::optional<Address> ParseUrl(const std::string& url);
    /// The answer's body to values; ok false with the reason for a body that is not a JSON
    /// object or has more than MAX_MEMBERS members.
    static Result ParseBody(const std::string& body);

    /// Fetches url on this thread, giving up after timeout (connect, send and receive together).
    static Result FetchBlocking(const std::string& url, std::chrono::milliseconds timeout);

    /// Starts a fetch on a worker thread; a fetch still running is left to finish unheard.
    void start(const std::string& url, std::chrono::milliseconds timeout);
    /// The answer once it has come (once); nullopt while waiting or when nothing was started.
    /// A fetch still running GIVE_UP_AFTER_LIMIT past its time limit ends here as a failure.
    std::optional<Result> poll();
    bool running() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};
