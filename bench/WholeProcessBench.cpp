// Runs pondrel-ics-dump as a whole process on the generated 10 MB calendar over a 48-hour
// and a one-year window, and reports each run's wall time and the process's peak memory;
// where libical is installed, its reader runs the same file and windows beside it, so the
// ratios come from one run on one machine.

#include "ICSFeedText.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

/// The generated calendar as a file of its own, removed when the benchmark ends.
class FeedFile {
public:
  FeedFile()
      : path_((std::filesystem::temp_directory_path() / ("pondrel-bench-" + std::to_string(getpid()) + ".ics"))
                  .string()) {
    std::string text = pondrel::bench::generateFeed();
    if (std::FILE* out = std::fopen(path_.c_str(), "wb")) {
      std::fwrite(text.data(), 1, text.size(), out);
      std::fclose(out);
    }
  }
  ~FeedFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  FeedFile(const FeedFile&) = delete;
  FeedFile& operator=(const FeedFile&) = delete;
  const std::string& path() const { return path_; }

private:
  std::string path_;
};

const std::string& feedFile() {
  static const FeedFile file;
  return file.path();
}

struct Finished {
  double seconds = 0;
  long peakKiB = 0;
  bool ok = false;
};

/// Runs `arguments` through pondrel-process-peak and returns how long it took and its peak
/// resident memory as the kernel counted it.
Finished runProcess(const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(PONDREL_PROCESS_PEAK)};
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0)
    return {};
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    dup2(fds[1], STDOUT_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  char text[64] = {};
  ssize_t got = read(fds[0], text, sizeof text - 1);
  close(fds[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || got <= 0)
    return {};
  Finished run;
  if (std::sscanf(text, "%lf %ld", &run.seconds, &run.peakKiB) != 2)
    return {};
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

void measure(benchmark::State& state, const std::vector<std::string>& arguments) {
  long peak = 0;
  for (auto _ : state) {
    Finished run = runProcess(arguments);
    if (!run.ok) {
      state.SkipWithError("the process failed");
      return;
    }
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakKiB);
  }
  state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
}

const char* kFrom[] = {"2025-06-10", "2025-01-01"};
const char* kTo[] = {"2025-06-12", "2026-01-01"};

void BM_WholeProcess_Pondrel(benchmark::State& state) {
  auto w = state.range(0);
  measure(state, {PONDREL_ICS_DUMP, feedFile(), "--from", std::string(kFrom[w]) + "T00:00:00Z", "--to",
                  std::string(kTo[w]) + "T00:00:00Z", "--zone", "Europe/Berlin"});
}
BENCHMARK(BM_WholeProcess_Pondrel)->ArgName("year")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

#ifdef PONDREL_LIBICAL_DUMP
void BM_WholeProcess_Libical(benchmark::State& state) {
  auto w = state.range(0);
  measure(state, {PONDREL_LIBICAL_DUMP, feedFile(), kFrom[w], kTo[w]});
}
BENCHMARK(BM_WholeProcess_Libical)->ArgName("year")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

}  // namespace
