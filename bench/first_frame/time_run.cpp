// Runs a program once and prints what it cost, as one line of figures:
//   FRAME_US END_US RSS_KIB CPU_US TREE_KIB LEFT
// FRAME_US: microseconds from just before it is started to the first line it writes on stdout (it
// says "shown" once its first frame is on the X server); a program that never says it has the moment
// it is found ended. END_US: to its end. RSS_KIB: the largest peak resident set of any one process of
// its tree. CPU_US: user plus system time of the whole tree: time_run is a subreaper, so every process
// the program starts and leaves is reaped here, and getrusage(RUSAGE_CHILDREN) holds them all (with
// the ones the program reaped itself). TREE_KIB: the peak of the memory the whole tree was charged at
// once (anonymous and shared pages, page tables, pages of files it was the first to read), from a
// memory control group of its own; -1 where none can be made. LEFT: processes of the tree still alive
// a moment after the program ended (killed then, so that nothing is left behind).
// Its stdout and stderr go nowhere else.
// Usage: time_run PROGRAM [ARGS...]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

long long MicrosecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
}

long long Microseconds(const timeval& t) { return (long long)t.tv_sec * 1000000 + t.tv_usec; }

// A memory control group for one run, beside this process's own: cgroup v1's memory controller or
// cgroup v2 (where memory.peak is kept).
struct MemoryGroup {
    std::string path, peak_file;

    bool Make() {
        std::ifstream own("/proc/self/cgroup");
        std::string line, v1, v2;
        while (std::getline(own, line)) {
            const size_t colon = line.find(':'), second = line.find(':', colon + 1);
            if (colon == std::string::npos || second == std::string::npos) continue;
            const std::string controllers = line.substr(colon + 1, second - colon - 1), where = line.substr(second + 1);
            if (controllers == "memory") v1 = "/sys/fs/cgroup/memory" + where;
            if (line.compare(0, 3, "0::") == 0) v2 = "/sys/fs/cgroup" + where;
        }
        const std::string name = "/time_run." + std::to_string(getpid());
        if (!v1.empty() && mkdir((v1 + name).c_str(), 0755) == 0) {
            path = v1 + name;
            peak_file = path + "/memory.max_usage_in_bytes";
            return true;
        }
        if (!v2.empty() && access((v2 + "/memory.peak").c_str(), R_OK) == 0 && mkdir((v2 + name).c_str(), 0755) == 0) {
            path = v2 + name;
            peak_file = path + "/memory.peak";
            if (access(peak_file.c_str(), R_OK) == 0) return true;
            Remove();
        }
        return false;
    }
    // Called in the child before it becomes the program (async-signal-safe calls only).
    void Join() const {
        if (path.empty()) return;
        char file[4200], pid[24];
        std::snprintf(file, sizeof file, "%s/cgroup.procs", path.c_str());
        const int n = std::snprintf(pid, sizeof pid, "%d\n", int(getpid()));
        const int fd = open(file, O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            if (write(fd, pid, size_t(n)) < 0) _exit(126);
            close(fd);
        }
    }
    long long PeakKib() const {
        if (path.empty()) return -1;
        std::ifstream in(peak_file);
        long long bytes = -1;
        return in >> bytes ? bytes / 1024 : -1;
    }
    void Remove() {
        if (!path.empty()) rmdir(path.c_str());
        path.clear();
    }
};

// Reaps every child left (orphans of the program's tree come here); those still alive after a short
// grace are killed. Returns how many were still alive when the program had ended.
int ReapTheRest() {
    std::set<pid_t> alive_after;
    const auto deadline = Clock::now() + std::chrono::milliseconds(200);
    for (;;) {
        const pid_t pid = waitpid(-1, nullptr, WNOHANG);
        if (pid > 0) continue;
        if (pid < 0) return int(alive_after.size());  // no child left
        if (Clock::now() >= deadline) {
            std::ifstream children("/proc/self/task/" + std::to_string(getpid()) + "/children");
            for (pid_t child; children >> child;) {
                alive_after.insert(child);
                kill(child, SIGKILL);
            }
        }
        usleep(2000);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: time_run PROGRAM [ARGS...]\n");
        return 2;
    }
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    MemoryGroup group;
    group.Make();
    int said[2];
    if (pipe2(said, O_CLOEXEC) != 0) return 2;
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        group.Join();
        dup2(said[1], 1);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 2);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    close(said[1]);
    // The first frame: the first end of a line the program writes. Only that is waited for, not the
    // end of its output: a process it started may hold its stdout open for longer.
    long long frame_us = -1;
    int status = 0;
    bool ended = false;
    while (frame_us < 0 && !ended) {
        pollfd out = {said[0], POLLIN, 0};
        if (poll(&out, 1, 10) > 0) {
            char buffer[256];
            ssize_t n = read(said[0], buffer, sizeof buffer);
            if (n > 0 && std::memchr(buffer, '\n', size_t(n))) frame_us = MicrosecondsSince(start);
            if (n == 0) break;
        }
        ended = waitpid(pid, &status, WNOHANG) == pid;
    }
    if (frame_us < 0) frame_us = MicrosecondsSince(start);
    if (!ended && waitpid(pid, &status, 0) != pid) return 2;
    const long long end_us = MicrosecondsSince(start);
    const int left = ReapTheRest();
    struct rusage tree = {};
    getrusage(RUSAGE_CHILDREN, &tree);
    const long long tree_kib = group.PeakKib();
    group.Remove();
    std::printf("%lld %lld %ld %lld %lld %d\n", frame_us, end_us, tree.ru_maxrss,
                Microseconds(tree.ru_utime) + Microseconds(tree.ru_stime), tree_kib, left);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
