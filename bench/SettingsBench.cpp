#include "core/model/AlertSettings.h"

#include <benchmark/benchmark.h>

using namespace pondrel;

namespace {

AlertSettings sampleSettings() {
  AlertSettings settings;
  settings.headsUpSeconds = {600, 300};
  settings.skipTitleKeywords = {"Focus", "Lunch", "OOO"};
  for (int i = 0; i < 20; ++i) {
    settings.calendarRules["calendar-" + std::to_string(i)] =
        CalendarRule{CalendarAlertStyle::bannerOnly, 300, i % 2 == 0};
    settings.mutedMeetings["event-" + std::to_string(i)] = Date{800000000.0 + i};
    settings.disabledCalendarIDs.insert("off-" + std::to_string(i));
  }
  return settings;
}

}  // namespace

// The settings store writes the whole record on every change and reads it at launch.
static void BM_SettingsJsonRoundTrip(benchmark::State& state) {
  AlertSettings settings = sampleSettings();
  for (auto _ : state) {
    std::string text = toJson(settings).dump();
    auto read = decodeAlertSettings(*json::parse(text));
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_SettingsJsonRoundTrip);

// Every planner asks this of every event on every refresh.
static void BM_IncludesWithKeywords(benchmark::State& state) {
  AlertSettings settings = sampleSettings();
  MeetingEvent event;
  event.id = "e";
  event.title = "Weekly planning with the platform team";
  event.calendarID = "work";
  for (auto _ : state)
    benchmark::DoNotOptimize(settings.includes(event));
}
BENCHMARK(BM_IncludesWithKeywords);
