#pragma once
// The published settings ("Version", "VersionAndroid") read from a settings
// address over plain HTTP: a JSON object of whole numbers, for example
// {"Version": 11}. The request runs on its own thread with a time limit, so
// a slow or missing server never holds up a frame; the main thread collects
// the answer with poll().
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

class RemoteSettings {
public:
    struct Result {
        bool ok = false;
        std::map<std::string, long long> values;  ///< the whole-number members of the answer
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
    /// The answer's body to values; ok false with the reason for a body that is not a JSON object.
    static Result ParseBody(const std::string& body);

    /// Fetches url on this thread, giving up after timeout (connect, send and receive together).
    static Result FetchBlocking(const std::string& url, std::chrono::milliseconds timeout);

    /// Starts a fetch on a worker thread; a fetch still running is left to finish unheard.
    void start(const std::string& url, std::chrono::milliseconds timeout);
    /// The answer once it has come (once); nullopt while waiting or when nothing was started.
    std::optional<Result> poll();
    bool running() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};
