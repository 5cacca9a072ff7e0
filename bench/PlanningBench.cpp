/*
 * Times AlertPlanner::plan, AlertPlanner::headsUps and the two together, over 500 and 10,000
 * generated events at one fixed instant in Berlin time. Settings, snoozes and the handled and
 * shown sets are built once per benchmark, outside the timed loop. Each benchmark reports its time
 * per event as well as per call.
 */
#include "core/base/Calendar.h"
#include "core/planning/AlertPlanner.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

using namespace pondrel;

namespace {

// A busy user's settings: working hours, heads-ups, skip words, a few calendar rules and
// mutes, in-person and event alarm leads.
AlertSettings realisticSettings(Date now) {
  AlertSettings settings;
  settings.headsUpSeconds = {600, 300};
  settings.workingHoursEnabled = true;
  settings.workStartMinutes = 8 * 60;
  settings.workEndMinutes = 19 * 60;
  settings.skipTitleKeywords = {"Focus time", "Lunch"};
  settings.skipTentativeEvents = true;
  settings.useEventAlertTimes = true;
  settings.inPersonLeadSeconds = 900;
  // The two rules differ in style, lead and flag. Events in "work" and "personal" fall under no
  // rule at all.
  settings.calendarRules["team"] = CalendarRule{CalendarAlertStyle::bannerOnly, 120, false};
  settings.calendarRules["clients"] = CalendarRule{CalendarAlertStyle::fullScreen, 300, true};
  // Mutes fall on ids 0, 37, 74 … 703 and end an hour after now. With 500 events, only the first
  // 14 of them match a real event.
  for (int i = 0; i < 20; ++i)
    settings.mutedMeetings["event-" + std::to_string(i * 37)] = now + 3600;
  return settings;
}

// Events spread over the window the coordinator reads (6 hours back to 48 hours ahead),
// mostly on the quarter hour, with the variety the calendar sources produce.
std::vector<MeetingEvent> realisticEvents(int count, Date now) {
  static const char* const calendars[] = {"work", "team", "clients", "personal"};
  static const char* const titles[] = {"Standup",       "1:1 with Dana", "Sprint planning", "Réunion d'équipe",
                                       "Customer call", "Lunch",         "Focus time",      "Design review"};
  std::vector<MeetingEvent> events;
  events.reserve(count);
  const double windowSeconds = 54 * 3600;
  for (int i = 0; i < count; ++i) {
    MeetingEvent event;
    event.id = "event-" + std::to_string(i);
    event.title = titles[i % 8];
    // Offsets spread evenly over 54 hours and are cut down to a 900-second step counted from six
    // hours before now. With 500 events, i = 3 gives 1166.4 s, less 266.4, so 900 s.
    double offset = static_cast<double>(i) / count * windowSeconds;
    event.start = now - 6 * 3600 + offset - std::fmod(offset, 900);
    event.end = event.start + 1800 + (i % 3) * 1800;
    event.calendarID = calendars[i % 4];
    event.calendarName = event.calendarID;
    event.attendeeStatus = i % 7 == 0 ? AttendeeStatus::tentative : AttendeeStatus::accepted;
    event.hasOtherPeople = i % 5 != 0;
    // Even indices get a join link. Of the odd ones, only multiples of three (3, 9, 15 …) get a
    // location, and the rest get neither.
    if (i % 2 == 0)
      event.joinLink = MeetingLink{"Zoom", *Url::parse("https://example.zoom.us/j/" + std::to_string(1000 + i))};
    else if (i % 3 == 0)
      event.location = "Room 4.12, Main Street 5";
    if (i % 4 == 0)
      event.alertLeadSeconds = {600, 300};
    events.push_back(std::move(event));
  }
  return events;
}

struct Inputs {
  // now is declared before settings and events because both are built from it, and members are
  // initialised in declaration order.
  Date now = Calendar::utc().date(2026, 3, 10, 11, 2);
  Calendar calendar = *Calendar::inZone("Europe/Berlin");
  AlertSettings settings = realisticSettings(now);
  std::vector<MeetingEvent> events;
  std::map<std::string, Date> snoozedUntil;
  std::set<std::string> handled;
  std::set<std::string> shown;

  explicit Inputs(int count) : events(realisticEvents(count, now)) {
    // For 500 events this marks 10 ids handled and 10 shown, each shown key pairing the next id
    // with the 600-second heads-up. Snoozes land on ids 3, 203 and 403 for two minutes.
    for (int i = 0; i < count; i += 50) {
      handled.insert("event-" + std::to_string(i));
      shown.insert("event-" + std::to_string(i + 1) + "|600");
    }
    for (int i = 3; i < count; i += 200)
      snoozedUntil["event-" + std::to_string(i)] = now + 120;
  }
};

void perEvent(benchmark::State& state, std::size_t events) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * events));
  // The iteration-invariant rate is events times iterations over elapsed time, so inverting it
  // reports seconds per event.
  state.counters["time_per_event"] = benchmark::Counter(
      static_cast<double>(events), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_AlertPlannerPlan(benchmark::State& state) {
  Inputs in(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(
        AlertPlanner::plan(in.events, in.settings, in.now, in.snoozedUntil, in.handled, in.calendar));
  perEvent(state, in.events.size());
}
BENCHMARK(BM_AlertPlannerPlan)->Arg(500)->Arg(10000);

void BM_AlertPlannerHeadsUps(benchmark::State& state) {
  Inputs in(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(AlertPlanner::headsUps(in.events, in.settings, in.now, in.shown, in.handled, in.calendar));
  perEvent(state, in.events.size());
}
BENCHMARK(BM_AlertPlannerHeadsUps)->Arg(500)->Arg(10000);

// What one refresh asks of the planners.
void BM_AlertPlannerRefresh(benchmark::State& state) {
  Inputs in(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        AlertPlanner::plan(in.events, in.settings, in.now, in.snoozedUntil, in.handled, in.calendar));
    benchmark::DoNotOptimize(AlertPlanner::headsUps(in.events, in.settings, in.now, in.shown, in.handled, in.calendar));
  }
  perEvent(state, in.events.size());
}
BENCHMARK(BM_AlertPlannerRefresh)->Arg(500)->Arg(10000);

}  // namespace
