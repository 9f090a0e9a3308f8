#include "platform/prefs/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int err) {
    throw std::system_error(err, std::generic_category(), what + " " + path);
}

/// Closes the descriptor and removes the temporary file unless released.
struct TempFile {
    std::string path;
    int fd = -1;
    bool keep = false;
    ~TempFile() {
        if (fd >= 0) ::close(fd);
        if (!keep) ::unlink(path.c_str());
    }
};

void writeAll(int fd, const std::uint8_t* data, std::size_t size, const std::string& path) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("write", path, errno);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void syncDirectoryOf(const std::string& path) {
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) fail("open directory", dir.string(), errno);
    int rc = ::fsync(fd);
    int err = errno;
    ::close(fd);
    // Some file systems cannot sync a directory; the rename itself is done.
    if (rc != 0 && err != EINVAL && err != ENOTSUP) fail("fsync directory", dir.string(), err);
}

}  // namespace

void AtomicFile::Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    TempFile tmp;
    tmp.path = TemporaryPathFor(path);
    tmp.fd = ::open(tmp.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (tmp.fd < 0) {
        tmp.keep = true;  // nothing of ours to remove
        fail("create", tmp.path, errno);
    }
    writeAll(tmp.fd, bytes.data(), bytes.size(), tmp.path);
    if (::fsync(tmp.fd) != 0) fail("fsync", tmp.path, errno);
    if (::close(tmp.fd) != 0) {
        tmp.fd = -1;
        fail("close", tmp.path, errno);
    }
    tmp.fd = -1;
    if (::rename(tmp.path.c_str(), path.c_str()) != 0) fail("rename over", path, errno);
    tmp.keep = true;
    syncDirectoryOf(path);
}

std::optional<std::vector<std::uint8_t>> AtomicFile::Read(const std::string& path, std::uintmax_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        fail("open", path, errno);
    }
    struct Closer { int fd; ~Closer() { ::close(fd); } } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) fail("stat", path, errno);
    if (S_ISDIR(st.st_mode)) fail("read", path, EISDIR);
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        throw std::length_error(path + " is " + std::to_string(st.st_size) + " bytes, more than a save can hold");
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t chunk[8192];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("read", path, errno);
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
        if (bytes.size() > maxBytes)
            throw std::length_error(path + " grew beyond " + std::to_string(maxBytes) + " bytes while reading");
    }
    return bytes;
}
