/*
 * Holds an exclusive flock for as long as its descriptor stays open.
 */
#include "platform/prefs/FileLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

bool FileLock::acquire(const std::string& path, std::string& problem) {
    // An earlier lock is given up first, so a failed acquire leaves nothing held.
    release();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        problem = "cannot create the lock file " + path + ": " + std::strerror(errno);
        return false;
    }
    // flock belongs to the open file description, so a second open within the same process
    // conflicts too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close may change errno before the message is built.
        const int err = errno;
        ::close(fd);
        problem = err == EWOULDBLOCK ? "another Pellimore is using " + path
                                     : "cannot lock " + path + ": " + std::strerror(err);
        return false;
    }
    fd_ = fd;
    return true;
}

void FileLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);  // drops the lock
    fd_ = -1;
}
