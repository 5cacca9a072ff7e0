// pondrel-process-peak: runs a command with its output thrown away and prints its wall time
// in seconds and its peak resident memory in KiB, as the kernel counted them. The benchmark
// starts commands through it because a process's peak includes what it held before it
// replaced itself with the command: forked from this small program, that is next to nothing;
// forked from the benchmark, it would be the benchmark's own memory.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: pondrel-process-peak COMMAND [ARG ...]\n", stderr);
    return 2;
  }
  auto begin = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child)
    return 1;
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
  std::printf("%.6f %ld\n", took.count(), usage.ru_maxrss);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
