#include "app/ForkPool.h"

#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace ForkPool {

namespace {

/// One result on a worker's pipe: the task's index, the byte count, the bytes.
struct Header {
    int32_t index = 0;
    uint64_t size = 0;
};

bool writeAll(int fd, const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

/// What the parent has read of one worker so far.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string buffer;
};

/// Takes every whole result out of a worker's buffer.
void takeResults(Worker& w, std::vector<std::optional<std::string>>& out) {
    for (;;) {
        if (w.buffer.size() < sizeof(Header)) return;
        Header h;
        std::memcpy(&h, w.buffer.data(), sizeof h);
        if (w.buffer.size() - sizeof h < h.size) return;
        if (h.index >= 0 && static_cast<size_t>(h.index) < out.size())
            out[static_cast<size_t>(h.index)] = w.buffer.substr(sizeof h, h.size);
        w.buffer.erase(0, sizeof h + h.size);
    }
}

/// One task in a process of its own; nothing when that process dies first.
std::optional<std::string> runAlone(int index, const std::function<std::string(int)>& task) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string result = task(index);
        const Header h{index, result.size()};
        if (writeAll(fds[1], &h, sizeof h)) writeAll(fds[1], result.data(), result.size());
        std::fflush(nullptr);
        _exit(0);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return std::nullopt;
    }
    Worker w{pid, fds[0], {}};
    std::vector<std::optional<std::string>> one(static_cast<size_t>(index) + 1);
    std::vector<char> chunk(1 << 16);
    for (;;) {
        const ssize_t n = read(w.fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        w.buffer.append(chunk.data(), static_cast<size_t>(n));
    }
    takeResults(w, one);
    close(w.fd);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return one[static_cast<size_t>(index)];
}

}  // namespace

int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return CPU_COUNT(&set) > 0 ? CPU_COUNT(&set) : 1;
}

std::vector<std::optional<std::string>> run(int count, int jobs, const std::function<std::string(int)>& task) {
    std::vector<std::optional<std::string>> out(static_cast<size_t>(count > 0 ? count : 0));
    if (count <= 0) return out;
    if (jobs > count) jobs = count;
    if (jobs <= 1) {
        for (int i = 0; i < count; ++i) out[static_cast<size_t>(i)] = task(i);
        return out;
    }
    std::fflush(nullptr);  // nothing buffered is written twice by the workers
    std::vector<Worker> workers;
    for (int w = 0; w < jobs; ++w) {
        int fds[2];
        if (pipe(fds) != 0) break;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            for (const Worker& other : workers) close(other.fd);
            for (int i = w; i < count; i += jobs) {
                const std::string result = task(i);
                const Header h{i, result.size()};
                if (!writeAll(fds[1], &h, sizeof h) || !writeAll(fds[1], result.data(), result.size())) break;
            }
            std::fflush(nullptr);
            _exit(0);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            break;
        }
        workers.push_back({pid, fds[0], {}});
    }
    if (workers.empty()) {  // no process could be made: play them here
        for (int i = 0; i < count; ++i) out[static_cast<size_t>(i)] = task(i);
        return out;
    }
    // A worker that could not be started leaves its tasks to run here afterwards.
    const int started = static_cast<int>(workers.size());

    size_t open = workers.size();
    std::vector<char> chunk(1 << 16);
    while (open > 0) {
        std::vector<pollfd> polls;
        for (const Worker& w : workers)
            if (w.fd >= 0) polls.push_back({w.fd, POLLIN, 0});
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (const pollfd& p : polls) {
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            for (Worker& w : workers) {
                if (w.fd != p.fd) continue;
                const ssize_t n = read(w.fd, chunk.data(), chunk.size());
                if (n < 0 && errno == EINTR) break;
                if (n <= 0) {
                    close(w.fd);
                    w.fd = -1;
                    --open;
                    break;
                }
                w.buffer.append(chunk.data(), static_cast<size_t>(n));
                takeResults(w, out);
                break;
            }
        }
    }
    for (Worker& w : workers) {
        if (w.fd >= 0) close(w.fd);
        while (waitpid(w.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    for (int w = started; w < jobs; ++w)
        for (int i = w; i < count; i += jobs) out[static_cast<size_t>(i)] = task(i);
    // A worker that died took its later tasks with it: each is tried again on
    // its own, so only the task that really ends its process goes unreported.
    for (int i = 0; i < count; ++i)
        if (!out[static_cast<size_t>(i)]) out[static_cast<size_t>(i)] = runAlone(i, task);
    return out;
}

}  // namespace ForkPool
