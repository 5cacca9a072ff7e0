#include "app/calendar/LocalCalendarLoader.h"
#include "app/calendar/LocalCalendarProvider.h"
#include "app/calendar/LocalCalendarStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

using namespace pondrel;

namespace {

constexpr int kSources = 5;
constexpr int kCalendarsPerSource = 10;
constexpr int kFilesPerCalendar = 400;

std::string twoDigits(int value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

/// One vdir item as a synchronising client writes it: mostly single meetings spread over
/// two months, every tenth a weekly series with alarms and attendees, every twentieth a
/// to-do item.
std::string item(int number) {
  std::string uid = "item-" + std::to_string(number) + "@bench.example";
  std::string day = "202503" + twoDigits(1 + number % 28);
  std::string hour = twoDigits(7 + number % 10);
  std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Pondrel bench//EN\r\n";
  if (number % 20 == 7) {
    text += "BEGIN:VTODO\r\nUID:" + uid + "\r\nDTSTAMP:20250101T000000Z\r\nDUE:" + day + "T" + hour +
            "0000Z\r\nSUMMARY:Task " + std::to_string(number) + "\r\nEND:VTODO\r\n";
  } else {
    text += "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20250101T000000Z\r\nDTSTART;TZID=Europe/Berlin:" + day + "T" +
            hour + "0000\r\nDTEND;TZID=Europe/Berlin:" + day + "T" + hour + "3000\r\nSUMMARY:Meeting " +
            std::to_string(number) + "\r\nLOCATION:https://zoom.us/j/" + std::to_string(100000000 + number) +
            "\r\nDESCRIPTION:Agenda for the meeting\\, with a few lines of notes that\r\n  go on for a while.\r\n"
            "ORGANIZER;CN=Ann:mailto:ann@example.com\r\n"
            "ATTENDEE;PARTSTAT=ACCEPTED:mailto:me@example.com\r\n"
            "ATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:bob@example.com\r\n";
    if (number % 10 == 3)
      text += "RRULE:FREQ=WEEKLY;COUNT=20\r\n";
    text += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT\r\n";
  }
  return text + "END:VCALENDAR\r\n";
}

/// The tree of 50 calendars and 20,000 files, made once and removed at exit.
class Tree {
public:
  Tree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pondrel-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
      std::abort();
    base_ = pattern;
    int number = 0;
    for (int source = 0; source < kSources; ++source) {
      std::filesystem::path sourceFolder = root() / ("source-" + std::to_string(source));
      std::filesystem::create_directories(sourceFolder);
      std::ofstream(sourceFolder / "owner") << "me@example.com\n";
      for (int calendar = 0; calendar < kCalendarsPerSource; ++calendar) {
        std::filesystem::path folder = sourceFolder / ("calendar-" + std::to_string(calendar));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "displayname") << "Calendar " << calendar;
        std::ofstream(folder / "color") << "#3366CC";
        for (int file = 0; file < kFilesPerCalendar; ++file, ++number)
          std::ofstream(folder / ("item-" + std::to_string(number) + ".ics"), std::ios::binary) << item(number);
      }
    }
  }
  ~Tree() {
    std::error_code ignored;
    std::filesystem::remove_all(base_, ignored);
  }
  std::filesystem::path root() const { return base_ / "calendars"; }

private:
  std::filesystem::path base_;
};

const Tree& tree() {
  static Tree made;
  return made;
}

const Date kNow = Calendar::utc().date(2025, 3, 10, 12);

Calendar berlin() { return Calendar::inZone("Europe/Berlin").value_or(Calendar::utc()); }

void report(benchmark::State& state, const LocalCalendarSnapshot& snapshot) {
  state.counters["calendars"] = static_cast<double>(snapshot.calendars.size());
  state.counters["parsed"] = static_cast<double>(snapshot.parsedFiles);
  state.counters["reused"] = static_cast<double>(snapshot.reusedFiles);
}

}  // namespace

// Every file read and parsed: the first load after start.
static void BM_LoadTreeFirstTime(benchmark::State& state) {
  const Tree& files = tree();
  Calendar zone = berlin();
  LocalCalendarSnapshot snapshot;
  for (auto _ : state) {
    LocalCalendarLoader::FileCache cache;
    snapshot = LocalCalendarLoader::load(files.root(), cache, kNow, zone);
    benchmark::DoNotOptimize(snapshot.calendars.data());
  }
  report(state, snapshot);
}
BENCHMARK(BM_LoadTreeFirstTime)->Unit(benchmark::kMillisecond)->Iterations(3);

// Nothing changed since the load before: only the folders are listed and the files' stamps
// compared.
static void BM_LoadTreeUnchanged(benchmark::State& state) {
  const Tree& files = tree();
  Calendar zone = berlin();
  LocalCalendarLoader::FileCache cache;
  LocalCalendarLoader::load(files.root(), cache, kNow, zone);
  LocalCalendarSnapshot snapshot;
  for (auto _ : state) {
    snapshot = LocalCalendarLoader::load(files.root(), cache, kNow, zone);
    benchmark::DoNotOptimize(snapshot.calendars.data());
  }
  report(state, snapshot);
}
BENCHMARK(BM_LoadTreeUnchanged)->Unit(benchmark::kMillisecond);

namespace {

/// The longest stretch the main thread spent without coming back to its event loop while
/// `work` ran, measured as the widest gap between the ticks of a timer that fires whenever
/// the loop is free; `work` returns once what it waits for has happened.
double longestBlockMs(const std::function<void(QEventLoop&)>& start) {
  QEventLoop loop;
  QElapsedTimer clock;
  qint64 last = 0;
  qint64 longest = 0;
  QTimer ticks;
  ticks.setInterval(0);
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    qint64 at = clock.nsecsElapsed();
    longest = std::max(longest, at - last);
    last = at;
  });
  clock.start();
  ticks.start();
  start(loop);
  longest = std::max(longest, clock.nsecsElapsed() - last);
  loop.exec();
  return static_cast<double>(longest) / 1e6;
}

}  // namespace

// The first load as the application sees it: the store reads on its thread, hands the
// snapshot back, and the provider's change makes the coordinator ask for the refresh window
// (6 hours back, 48 ahead). Reports the longest time the main thread was kept from its loop.
static void BM_StoreFirstLoadMainThread(benchmark::State& state) {
  const Tree& files = tree();
  double longest = 0;
  std::size_t meetings = 0;
  for (auto _ : state) {
    auto store = std::make_shared<LocalCalendarStore>(
        files.root(), [] { return kNow; }, [] { return berlin(); });
    LocalCalendarProvider provider(store, [] { return kNow; });
    double block = longestBlockMs([&](QEventLoop& loop) {
      provider.onChange = [&] {
        meetings = provider.events(kNow - 6 * 3600.0, kNow + 48 * 3600.0).size();
        loop.quit();
      };
      store->load();
    });
    longest = std::max(longest, block);
  }
  state.counters["longest_block_ms"] = longest;
  state.counters["meetings"] = static_cast<double>(meetings);
}
BENCHMARK(BM_StoreFirstLoadMainThread)->Unit(benchmark::kMillisecond)->Iterations(3);

// A reload through the store with nothing changed: listed, compared, handed back.
static void BM_StoreReloadUnchanged(benchmark::State& state) {
  const Tree& files = tree();
  auto store = std::make_shared<LocalCalendarStore>(
      files.root(), [] { return kNow; }, [] { return berlin(); });
  auto waitForLoad = [&] {
    QEventLoop loop;
    QObject::connect(store.get(), &LocalCalendarStore::loaded, &loop, &QEventLoop::quit);
    store->load();
    loop.exec();
  };
  waitForLoad();
  for (auto _ : state)
    waitForLoad();
  state.counters["parsed"] = static_cast<double>(store->snapshot()->parsedFiles);
  state.counters["reused"] = static_cast<double>(store->snapshot()->reusedFiles);
}
BENCHMARK(BM_StoreReloadUnchanged)->Unit(benchmark::kMillisecond);
