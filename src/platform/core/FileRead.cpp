/*
 * Reads a whole regular file into memory under a size limit and reports failures through a Result.
 * A path that does not exist is Missing; other failures are Refused, with a problem text worded to
 * follow the path in describe(). Type and size come from the open descriptor, so they belong to
 * the file being read even if the path is replaced meanwhile.
 */
#include "platform/core/FileRead.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace FileRead {
namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a pipe (FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

Result refused(std::string problem) {
    Result r;
    r.status = Status::Refused;
    r.problem = std::move(problem);
    return r;
}

}  // namespace

Result read(const std::string& path, std::uintmax_t maxBytes) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // A default Result stands for a missing file.
        if (errno == ENOENT) return Result{};
        return refused(fmt::format("cannot be opened: {}", std::strerror(errno)));
    }
    // Closes the descriptor on every return below, refusals included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return refused(fmt::format("cannot be examined: {}", std::strerror(errno)));
    if (!S_ISREG(st.st_mode)) return refused(fmt::format("is {}, not a regular file", kindOf(st.st_mode)));
    // A file of exactly maxBytes is accepted. Checking before the reserve below also keeps that
    // allocation within the limit.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        Result big = refused(fmt::format("is {} bytes; the limit is {} bytes", st.st_size, maxBytes));
        big.tooLarge = true;
        return big;
    }
    Result r;
    r.status = Status::Read;
    r.text.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            // An interrupted read has delivered nothing, so it is simply tried again.
            if (errno == EINTR || errno == EAGAIN) continue;
            return refused(fmt::format("cannot be read: {}", std::strerror(errno)));
        }
        // A read may return less than a full chunk; only 0 means the end of the file.
        if (n == 0) break;
        r.text.append(chunk, static_cast<std::size_t>(n));
        // A file still being written may grow past its size at open time.
        if (r.text.size() > maxBytes) {
            Result big = refused(fmt::format("grew beyond the limit of {} bytes while being read", maxBytes));
            big.tooLarge = true;
            return big;
        }
    }
    return r;
}

// Meant for results that are not Read: a successful one has no problem text, which would leave
// just the path and a colon.
std::string describe(const std::string& path, const Result& result) {
    if (result.status == Status::Missing) return path + ": does not exist";
    return path + ": " + result.problem;
}

}  // namespace FileRead
