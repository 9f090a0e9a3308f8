#pragma once
// Writes files on a thread of its own so the caller never waits for the disk
// (a crash-safe replace costs two fsyncs: 1-40 ms, sometimes over 100 ms).
// The caller hands over finished bytes; while a write runs, a newer request
// replaces the one still waiting (requests coalesce), so the last request is
// always the last one written. Outcomes wait in a list until the caller takes
// them, so failures are reported on the caller's thread. wait() and the
// destructor return only when nothing waits or runs.
//
// One owner thread calls every member; the writer thread only runs `write`.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class WriteBehindFile {
public:
    /// Replaces path with bytes; throws (std::exception) on failure.
    using WriteFunction = std::function<void(const std::string& path, const std::vector<std::uint8_t>& bytes)>;
    struct Outcome {
        std::string path;
        bool ok = false;
        std::string error;  ///< what() of the failure
    };

    explicit WriteBehindFile(WriteFunction write);
    ~WriteBehindFile();
    WriteBehindFile(const WriteBehindFile&) = delete;
    WriteBehindFile& operator=(const WriteBehindFile&) = delete;

    /// Queues the write, replacing one that has not started. Never blocks on
    /// the disk; starts the writer thread on first use.
    void submit(std::string path, std::vector<std::uint8_t> bytes);
    /// The outcomes of the writes finished since the last call, oldest first.
    std::vector<Outcome> takeOutcomes();
    /// Blocks until no write waits or runs.
    void wait();
    /// Whether a write waits or runs.
    bool busy() const;

private:
    struct Job {
        std::string path;
        std::vector<std::uint8_t> bytes;
    };
    void run();

    WriteFunction write_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;  ///< a job waits, or stop
    std::condition_variable idle_;  ///< nothing waits or runs
    std::optional<Job> waiting_;
    bool writing_ = false;
    bool stop_ = false;
    std::vector<Outcome> outcomes_;
    std::thread thread_;
};
