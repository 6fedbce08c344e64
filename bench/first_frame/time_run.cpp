// Runs a program once and prints, in microseconds from just before it is started, when it said its
// first frame was shown (its first line on stdout, "shown") and when it had ended, then its peak
// memory in KiB (the whole process's largest resident set): "FRAME_US END_US KIB". The first figure
// is the one a user waits for; the second adds the process's own ending (a program that never says
// "shown" has the moment it is found ended as its frame). Its stdout and stderr go nowhere else.
// Usage: time_run PROGRAM [ARGS...]
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

long long MicrosecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: time_run PROGRAM [ARGS...]\n");
        return 2;
    }
    int said[2];
    if (pipe2(said, O_CLOEXEC) != 0) return 2;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, said[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[1], &actions, nullptr, argv + 1, environ) != 0) {
        std::fprintf(stderr, "time_run: cannot start %s\n", argv[1]);
        return 2;
    }
    close(said[1]);
    // The first frame: the first end of a line the program writes. Only that is waited for, not the
    // end of its output: a process it started may hold its stdout open for longer.
    long long frame_us = -1;
    int status = 0;
    struct rusage usage = {};
    bool ended = false;
    while (frame_us < 0 && !ended) {
        pollfd out = {said[0], POLLIN, 0};
        if (poll(&out, 1, 10) > 0) {
            char buffer[256];
            ssize_t n = read(said[0], buffer, sizeof buffer);
            if (n > 0 && std::memchr(buffer, '\n', size_t(n))) frame_us = MicrosecondsSince(start);
            if (n == 0) break;
        }
        ended = wait4(pid, &status, WNOHANG, &usage) == pid;
    }
    if (frame_us < 0) frame_us = MicrosecondsSince(start);
    if (!ended && wait4(pid, &status, 0, &usage) != pid) return 2;
    const long long end_us = MicrosecondsSince(start);
    std::printf("%lld %lld %ld\n", frame_us, end_us, usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
