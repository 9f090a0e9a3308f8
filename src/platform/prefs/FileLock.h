#pragma once
// An advisory lock on a file, held until release or process exit (also a
// crash or kill -9: the system drops it with the process). Two holders never
// hold one file at once, whether in two processes or twice in one process.
#include <string>

class FileLock {
public:
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() { release(); }

    /// Takes the lock on path (created when missing, never through a symbolic
    /// link) without waiting. false with the reason in problem when another
    /// holder has it or the file cannot be made.
    bool acquire(const std::string& path, std::string& problem);
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
