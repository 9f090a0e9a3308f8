/*
 * submit() puts a job in a single slot and wakes run(), which moves it out, writes it with the
 * mutex released and records an Outcome. One mutex guards the slot, both flags and the outcome
 * list. wait() and the destructor sleep on idle_ until the slot is empty and writing_ is false.
 */
#include "platform/prefs/WriteBehindFile.h"

#include <exception>
#include <utility>

WriteBehindFile::WriteBehindFile(WriteFunction write) : write_(std::move(write)) {}

WriteBehindFile::~WriteBehindFile() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !waiting_ && !writing_; });  // the last request is written
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void WriteBehindFile::submit(std::string path, std::vector<std::uint8_t> bytes) {
    {
        std::lock_guard lock(mutex_);
        waiting_ = Job{std::move(path), std::move(bytes)};  // an older waiting request is dropped
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

std::vector<WriteBehindFile::Outcome> WriteBehindFile::takeOutcomes() {
    std::lock_guard lock(mutex_);
    return std::exchange(outcomes_, {});
}

void WriteBehindFile::wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !waiting_ && !writing_; });
}

bool WriteBehindFile::busy() const {
    std::lock_guard lock(mutex_);
    return waiting_ || writing_;
}

void WriteBehindFile::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || waiting_; });
        if (!waiting_) return;  // stop, nothing left
        Job job = std::move(*waiting_);
        waiting_.reset();
        // Set before unlocking: the slot is already empty, so this flag alone tells wait() and
        // busy() that a write is still going on.
        writing_ = true;
        lock.unlock();
        Outcome outcome{job.path, true, {}};
        try {
            write_(job.path, job.bytes);
        } catch (const std::exception& e) {
            outcome.ok = false;
            outcome.error = e.what();
        }
        lock.lock();
        writing_ = false;
        outcomes_.push_back(std::move(outcome));
        // A job submitted during the write keeps waiters asleep until that one is written too.
        if (!waiting_) idle_.notify_all();
    }
}
