#include "support/app/CoordinatorFakes.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace pondrel;

namespace {

// A busy calendar over the window a refresh reads (6 hours back, 48 hours ahead) and a full
// waiting list, with nothing due, so every refresh plans everything and shows nothing: the
// cost paid every minute and at every wake.
void setUp(testing::CoordinatorHarness& h, int eventCount, int waitingCount) {
  const Date now = h.clock.now;
  const double first = -6 * 3600.0;
  const double step = (48 * 3600.0 - first) / eventCount;
  for (int i = 0; i < eventCount; ++i) {
    double offset = first + i * step;
    // Nothing starts close enough to now to be due.
    if (offset > -900 && offset < 900)
      offset += 1800;
    MeetingEvent event = testing::meeting("event-" + std::to_string(i), now + offset, 25 + i % 4 * 15);
    event.calendarID = i % 5 == 0 ? "team" : "work";
    if (i % 3 == 0)
      event.joinLink = MeetingLink{"Zoom", *Url::parse("https://zoom.us/j/" + std::to_string(100000 + i))};
    h.calendar->stored.push_back(event);
  }

  AlertSettings settings;
  settings.headsUpSeconds = {600, 300};
  settings.calendarRules["team"] = CalendarRule{CalendarAlertStyle::bannerOnly, 120, false};
  h.startWith(settings);

  std::vector<AttentionMessage> messages;
  for (int i = 0; i < waitingCount; ++i) {
    AttentionAlert alert;
    alert.id = "agent-" + std::to_string(i);
    alert.source = "Claude";
    alert.kind = AttentionAlert::Kind::question;
    alert.title = "Question " + std::to_string(i);
    alert.createdAt = now - 60;
    alert.wantsTakeover = false;
    messages.push_back(AttentionMessage::makeAlert(alert));
  }
  h.coordinator->receive(messages);
}

void BM_Refresh(benchmark::State& state) {
  testing::CoordinatorHarness h;
  setUp(h, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state)
    h.coordinator->refresh();
  state.counters["shown"] = static_cast<double>(h.takeover->shows.size() + h.banner->shows.size());
}
BENCHMARK(BM_Refresh)->Args({2000, 100})->Args({200, 10})->Unit(benchmark::kMicrosecond);

}  // namespace
