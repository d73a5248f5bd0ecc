// Runs a program and writes the peak resident memory of that program alone, in
// kibibytes, to a file: `launcher <figure file> <program> <arguments…>`. A child
// started straight from a large process inherits its high-water mark (the kernel
// carries it over the fork and the exec), so the benchmarks start their measured
// programs through this small one. Exits with the program's status.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const pid_t pid = ::fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        ::execvp(argv[2], argv + 2);
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    while (::wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR) return 2;
    std::FILE* figure = std::fopen(argv[1], "w");
    if (!figure) return 2;
    std::fprintf(figure, "%ld\n", usage.ru_maxrss);
    std::fclose(figure);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
