#include "app/calendar/ICSCalendarProvider.h"
#include "app/calendar/SubscriptionsModel.h"
#include "app/calendar/SubscriptionsSection.h"
#include "app/settings/CalendarsTab.h"
#include "app/state/SettingsStore.h"
#include "platform/system/MemoryDefaults.h"

#include "support/app/FakeCalendar.h"
#include "support/platform/FakeLoginItem.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <string>

using namespace pondrel;

namespace {

/// A name of about `length` characters made of ordinary words, as a feed's X-WR-CALNAME or a
/// calendar folder's display name may be.
std::string nameOf(std::int64_t length) {
  const std::string words = "Team rota for the regional support desk ";
  std::string name;
  while (static_cast<std::int64_t>(name.size()) < length)
    name += words;
  return name.substr(0, static_cast<std::size_t>(length));
}

// The Calendars tab as the settings window opens it: a subscribed feed and a calendar that both
// carry the name, and a source named like it, laid out at the window's width and drawn. A
// megabyte of name should cost what a long one does.
void BM_CalendarsTabOpens(benchmark::State& state) {
  const std::string name = nameOf(state.range(0));
  MemoryDefaults defaults;
  testing::FakeLoginItem login = testing::FakeLoginItem::refusing();
  SettingsStore store(defaults, login);
  ICSCalendarProvider provider(std::vector<ICSSubscription>{
      {"A1B2C3D4-0000-4000-8000-000000000001", *Url::parse("https://calendar.example.org/team.ics"), name, "#1C7ED6"}});
  SubscriptionsModel model(provider);
  testing::FakeCalendar calendars;
  calendars.listed = {{"feed", name, name, "#1C7ED6"}, {"work", "Work", "jo@example.com", "#FF5A36"}};
  QImage canvas(540, 1200, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    CalendarsTab tab(store, calendars, {}, nullptr, new SubscriptionsSection(model));
    tab.resize(540, tab.heightAt(540));
    tab.render(&canvas);
  }
}
BENCHMARK(BM_CalendarsTabOpens)->Arg(40)->Arg(2'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
