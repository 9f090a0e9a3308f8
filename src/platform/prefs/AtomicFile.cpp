/*
 * Replaces a file by way of a temporary one beside it, and reads or cleans up such files. Write
 * runs a fixed sequence: create, set mode, write, sync, close, rename, then sync the directory.
 * TempFile guards that sequence, so an exception from a step before the rename also takes the
 * temporary file away. System call failures go through fail, which turns errno into a
 * std::system_error naming step and path.
 */
#include "platform/prefs/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/core/FileRead.h"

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
    // -1 means there is no open descriptor, so the destructor has nothing to close.
    int fd = -1;
    bool keep = false;
    ~TempFile() {
        if (fd >= 0) ::close(fd);
        if (!keep) ::unlink(path.c_str());
    }
};

void writeAll(int fd, const std::uint8_t* data, std::size_t size, const std::string& path) {
    while (size > 0) {
        // write may take fewer bytes than asked. With 10 bytes left and a result of 4, the next
        // call starts 4 bytes on and asks for 6.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // A signal arrived before anything was written, so the same range is tried again.
            if (errno == EINTR) continue;
            fail("write", path, errno);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void syncDirectoryOf(const std::string& path) {
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    // A bare name such as "a.txt" has an empty parent path, which open would reject.
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) fail("open directory", dir.string(), errno);
    int rc = ::fsync(fd);
    // Kept before close, which may overwrite errno.
    int err = errno;
    ::close(fd);
    // Some file systems cannot sync a directory; the rename itself is done.
    if (rc != 0 && err != EINVAL && err != ENOTSUP) fail("fsync directory", dir.string(), err);
}

}  // namespace

void AtomicFile::Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    TempFile tmp;
    // mkostemp creates the name exclusively (O_CREAT | O_EXCL): never a file or
    // symbolic link planted there, never another writer's temporary file.
    std::string name = TemporaryPrefixFor(path) + "XXXXXX";
    // The six X are replaced in place, so name holds the real file name after this call.
    tmp.fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (tmp.fd < 0) {
        tmp.keep = true;  // nothing of ours to remove
        fail("create", TemporaryPrefixFor(path) + "XXXXXX", errno);
    }
    tmp.path = name;
    // mkostemp creates the file with mode 0600; fchmod sets 0644 whatever the umask is.
    if (::fchmod(tmp.fd, 0644) != 0) fail("chmod", tmp.path, errno);
    writeAll(tmp.fd, bytes.data(), bytes.size(), tmp.path);
    // The content must be on disk before the rename, or a power loss could leave the target's name
    // on incomplete data.
    if (::fsync(tmp.fd) != 0) fail("fsync", tmp.path, errno);
    if (::close(tmp.fd) != 0) {
        // The descriptor must not be closed a second time by the destructor, as its number may
        // already belong to another file.
        tmp.fd = -1;
        fail("close", tmp.path, errno);
    }
    tmp.fd = -1;
    if (::rename(tmp.path.c_str(), path.c_str()) != 0) fail("rename over", path, errno);
    // The temporary name no longer exists after the rename, so there is nothing to unlink.
    tmp.keep = true;
    syncDirectoryOf(path);
}

std::optional<std::vector<std::uint8_t>> AtomicFile::Read(const std::string& path, std::uintmax_t maxBytes) {
    FileRead::Result r = FileRead::read(path, maxBytes);
    if (r.status == FileRead::Status::Missing) return std::nullopt;
    if (!r.ok()) {
        // std::length_error does not derive from std::runtime_error, so a handler for the latter
        // alone misses this case.
        if (r.tooLarge) throw std::length_error(path + " " + r.problem);
        throw std::runtime_error(path + " " + r.problem);
    }
    return std::vector<std::uint8_t>(r.text.begin(), r.text.end());
}

int AtomicFile::RemoveStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string prefix = TemporaryPrefixFor(target.filename().string());
    int removed = 0;
    // A directory that cannot be opened sets ec and ends the loop at once, giving 0.
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The exact length keeps longer names out: for "a.txt" the prefix "a.txt.tmp." has 10
        // characters, so only names of 16 qualify.
        if (name.size() == prefix.size() + 6 && name.rfind(prefix, 0) == 0 && it->is_regular_file(ec)) {
            if (fs::remove(it->path(), ec)) ++removed;
        }
    }
    return removed;
}
