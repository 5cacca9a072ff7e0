// Reads and expands a generated 10 MB calendar of 20,000 events (a quarter of them weekly or
// monthly series with exclusions and moved instances) over a 48-hour and a one-year window,
// with Pondrel's engine. Each benchmark also reports the peak
// memory one read adds (measured once in a forked child) and the occurrences it found.

#include "ICSFeedText.h"
#include "core/base/Calendar.h"
#include "core/ics/ICSEvents.h"
#include "core/ics/ICSFeed.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace pondrel;

namespace {

const std::string& feed() {
  static const std::string text = bench::generateFeed();
  return text;
}

struct Window {
  Date from;
  Date to;
};

Window window(bool year) {
  Calendar utc = Calendar::utc();
  if (year)
    return {utc.date(2025, 1, 1), utc.date(2026, 1, 1)};
  return {utc.date(2025, 6, 10), utc.date(2025, 6, 12)};
}

std::size_t readWithPondrel(const Window& w) {
  static const Calendar newYork = *Calendar::inZone("America/New_York");
  CalendarInfo calendar{"bench", "Bench", "Links", std::nullopt};
  return ics::events(feed(), calendar, w.from, w.to, newYork).size();
}

long residentKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string name;
  while (status >> name) {
    if (name == field) {
      long kib = 0;
      status >> kib;
      return kib;
    }
    status.ignore(4096, '\n');
  }
  return 0;
}

/// The memory one read adds at its peak, in MiB: measured in a forked child after the
/// parent's free heap pages were handed back, so every page the read touches counts.
double peakMiB(const std::function<void()>& work) {
  malloc_trim(0);
  int fds[2];
  if (pipe(fds) != 0)
    return -1;
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    long before = residentKiB("VmRSS:");
    work();
    long peak = residentKiB("VmHWM:") - before;
    ssize_t written = write(fds[1], &peak, sizeof peak);
    _exit(written == sizeof peak ? 0 : 1);
  }
  close(fds[1]);
  long peak = -1;
  if (read(fds[0], &peak, sizeof peak) != sizeof peak)
    peak = -1;
  close(fds[0]);
  waitpid(child, nullptr, 0);
  return static_cast<double>(peak) / 1024.0;
}

void run(benchmark::State& state, std::size_t (*reader)(const Window&), bool year) {
  Window w = window(year);
  state.counters["feed_MiB"] = static_cast<double>(feed().size()) / (1024.0 * 1024.0);
  state.counters["peak_MiB"] = peakMiB([&] { benchmark::DoNotOptimize(reader(w)); });
  std::size_t found = 0;
  for (auto _ : state) {
    found = reader(w);
    benchmark::DoNotOptimize(found);
  }
  state.counters["occurrences"] = static_cast<double>(found);
}

void BM_ICS48Hours_Pondrel(benchmark::State& state) { run(state, readWithPondrel, false); }
void BM_ICSOneYear_Pondrel(benchmark::State& state) { run(state, readWithPondrel, true); }

/// Heap bytes in use, mapped blocks included.
double heapMiB() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// What the application keeps for one subscription: the downloaded text, the feed read from
// it, and the meetings of the last window asked for (48 hours, or a whole year).
void BM_ICSSubscriptionKept(benchmark::State& state) {
  static const Calendar berlin = *Calendar::inZone("Europe/Berlin");
  CalendarInfo calendar{"ics|bench", "Bench", "Subscribed calendars", std::nullopt};
  Window w = window(state.range(0) == 1);
  double kept = 0;
  for (auto _ : state) {
    malloc_trim(0);
    double before = heapMiB();
    {
      auto text = std::make_shared<const std::string>(feed());
      auto read = std::make_shared<const ICSFeed>(text, berlin);
      std::vector<MeetingEvent> window = read->events(calendar, w.from, w.to);
      kept = heapMiB() - before;
      benchmark::DoNotOptimize(window.data());
    }
  }
  double feedMiB = static_cast<double>(feed().size()) / (1024.0 * 1024.0);
  state.counters["feed_MiB"] = feedMiB;
  state.counters["kept_MiB"] = kept;
  state.counters["kept_per_feed"] = kept / feedMiB;
}

}  // namespace

BENCHMARK(BM_ICSSubscriptionKept)->ArgName("year")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ICS48Hours_Pondrel)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ICSOneYear_Pondrel)->Unit(benchmark::kMillisecond)->MinTime(2);
