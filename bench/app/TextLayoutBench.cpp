#include "app/takeover/MeetingTakeoverView.h"
#include "app/theme/Fonts.h"
#include "app/widgets/WrappedText.h"
#include "widgetviews/WidgetText.h"

#include "support/app/BannerSamples.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>

#include <benchmark/benchmark.h>

#include <string>

using namespace pondrel;

namespace {

/// A title of about `length` characters made of ordinary words.
std::string titleOf(std::int64_t length) {
  const std::string words = "Quarterly planning with the extended leadership group ";
  std::string title;
  while (static_cast<std::int64_t>(title.size()) < length)
    title += words;
  return title.substr(0, static_cast<std::size_t>(length));
}

// A takeover's title as its column lays it out: the fit at the column's width and a paint.
// The cost of a megabyte title should be that of a title just too long for three lines.
void BM_TakeoverTitle(benchmark::State& state) {
  Fonts::ensureLoaded();
  QString title = QString::fromStdString(titleOf(state.range(0)));
  QImage canvas(1200, 400, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    WrappedText text(title, {.font = alertFont(88, QFont::ExtraBold, 1),
                             .maxLines = 3,
                             .minimumScale = 0.35,
                             .alignment = Qt::AlignHCenter});
    text.resize(1200, text.heightForWidth(1200));
    benchmark::DoNotOptimize(text.sizeHint());
    text.render(&canvas);
  }
}
BENCHMARK(BM_TakeoverTitle)->Arg(60)->Arg(600)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The widget's two-line title, fitted at every scale step it tries.
void BM_WidgetTitle(benchmark::State& state) {
  Fonts::ensureLoaded();
  QString title = QString::fromStdString(titleOf(state.range(0)));
  for (auto _ : state) {
    WidgetText text(title, {Fonts::rounded(16, QFont::Bold), Qt::white, 2, 0.85, false, 0});
    benchmark::DoNotOptimize(text.heightForWidth(138));
    benchmark::DoNotOptimize(text.fit(138));
  }
}
BENCHMARK(BM_WidgetTitle)->Arg(60)->Arg(600)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A whole meeting takeover built and laid out on a 1366 × 768 screen.
void BM_MeetingTakeover(benchmark::State& state) {
  testing::BannerScope scope;
  MeetingEvent event = testing::bannerMeeting(60, true, titleOf(state.range(0)));
  event.calendarName = "Work";
  QImage canvas(1366, 768, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    MeetingTakeoverView view(event, {}, AlertSettings{}, scope.context(), [](const TakeoverAction&) {});
    view.resize(1366, 768);
    view.render(&canvas);
  }
}
BENCHMARK(BM_MeetingTakeover)->Arg(60)->Arg(600)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A meeting takeover 1024 wide and as tall as its second argument, laid out again after each tick
// of its countdown. The screens are short enough that the column searches for the padding that
// fits, measuring every child at a dozen widths; only the countdown's text changes, so the title
// should not be fitted again at any of them.
void BM_TakeoverTick(benchmark::State& state) {
  testing::BannerScope scope;
  MeetingEvent event = testing::bannerMeeting(3600, true, titleOf(state.range(0)));
  event.calendarName = "Work";
  MeetingTakeoverView view(event, {}, AlertSettings{}, scope.context(), [](const TakeoverAction&) {});
  view.resize(1024, static_cast<int>(state.range(1)));
  view.setAttribute(Qt::WA_DontShowOnScreen);
  view.show();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  for (auto _ : state) {
    scope.now = scope.now + 1;
    view.tick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  }
}
BENCHMARK(BM_TakeoverTick)->Args({11, 600})->Args({30, 768})->Args({200, 650})->Unit(benchmark::kMillisecond);

}  // namespace
