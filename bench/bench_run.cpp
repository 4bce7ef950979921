// bench_run COMMAND [ARG...]
// Runs one command with its standard output going to /dev/null and prints, on this program's
// standard output, "EXIT SECONDS PEAK_KIB": its exit code (128 + signal when killed), its wall
// time and its peak resident memory. Linux carries the peak of the process image that an exec
// replaces into the new program's figure, so a command started straight from a large process
// (a Python runner) would report at least that one's size; this launcher is linked statically and
// stays small, so the figure is the command's own.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

double Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_run COMMAND [ARG...]\n");
        return 2;
    }
    const double start = Now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("bench_run: fork");
        return 2;
    }
    if (child == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull < 0 || dup2(devnull, STDOUT_FILENO) < 0) {
            _exit(127);
        }
        execvp(argv[1], argv + 1);
        std::perror("bench_run: exec");
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0) {
        std::perror("bench_run: wait4");
        return 2;
    }
    const double seconds = Now() - start;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("%d %.6f %ld\n", code, seconds, usage.ru_maxrss);
    return 0;
}
