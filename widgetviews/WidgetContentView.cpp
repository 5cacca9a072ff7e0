#include "widgetviews/WidgetContentView.h"

#include "app/localization/L10n.h"
#include "app/localization/PanelFormat.h"
#include "app/localization/TakeoverFormat.h"
#include "app/theme/Fonts.h"
#include "app/widgets/ColorStripe.h"
#include "core/companion/WidgetLink.h"
#include "widgetviews/WidgetText.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pondrel {

namespace {

/// How many later meetings the medium size lists.
constexpr std::size_t kLaterShown = 3;
// Line heights tighter than the rounded face's own, which keeps room above its capitals for
// accents: with them the later list's three rows and its count line fit the face. A kicker
// is capitals only, a row's time line digits, capitals and a comma; a row's title keeps the
// accents' room.
constexpr int kKickerLine = 12;
constexpr int kLaterTitleLine = 15;
constexpr int kLaterWhenLine = 12;
constexpr int kMoreLine = 13;
/// The later list's spacing between rows, and the height of a row's calendar bar.
constexpr int kLaterSpacing = 7;
constexpr int kLaterBarHeight = 28;
/// How far a headline text may move down to keep its stacked accents whole.
constexpr int kHeadlineInkRise = 6;
/// Within this many seconds of the start the countdown is a running timer.
constexpr double kTimerSeconds = 3600;

QString qs(const std::string& text) { return QString::fromStdString(text); }

WidgetText* makeText(const char* name, const std::string& text, WidgetText::Style style) {
  auto* widget = new WidgetText(qs(text), std::move(style));
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

WidgetText* addText(QBoxLayout* layout, const char* name, const std::string& text, WidgetText::Style style) {
  WidgetText* widget = makeText(name, text, std::move(style));
  layout->addWidget(widget);
  return widget;
}

WidgetText::Style textStyle(double size, QFont::Weight weight, const QColor& color, int maxLines = 1,
                            double minimumScale = 1.0) {
  return {Fonts::rounded(size, weight), color, maxLines, minimumScale, false};
}

WidgetText::Style tightStyle(double size, QFont::Weight weight, const QColor& color, int lineHeight) {
  WidgetText::Style style = textStyle(size, weight, color);
  style.lineHeight = lineHeight;
  return style;
}

/// The coloured bar in front of a later meeting.
ColorStripe* calendarBar(const QColor& color) {
  auto* bar = new ColorStripe(color);
  bar->setFixedHeight(kLaterBarHeight);
  bar->setObjectName(QStringLiteral("laterBar"));
  return bar;
}

QVBoxLayout* column(QWidget* parent, int spacing) {
  auto* layout = new QVBoxLayout(parent);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return layout;
}

int lineHeight(double size, QFont::Weight weight) {
  return static_cast<int>(std::ceil(QFontMetricsF(Fonts::rounded(size, weight)).height()));
}

/// How many later meetings the medium size lists: three, unless the rows and the count line
/// under them would not fit the face; a row cut off at the bottom would hide more than the
/// count does.
std::size_t laterRowsShown(std::size_t count) {
  const int height = WidgetContentView::contentHeight(WidgetSize::medium);
  const int row = std::max(kLaterBarHeight, kLaterTitleLine + 1 + kLaterWhenLine);
  const int countLine = kLaterSpacing + kMoreLine;
  auto needed = [&](std::size_t rows, bool withCount) {
    return kKickerLine + static_cast<int>(rows) * (kLaterSpacing + row) + (withCount ? countLine : 0);
  };
  std::size_t shown = std::min(count, kLaterShown);
  while (shown > 1 && needed(shown, count > shown) > height)
    --shown;
  return shown;
}

}  // namespace

WidgetContentView::WidgetContentView(WidgetDisplay display, const WidgetSnapshot::Colors& colors, WidgetSize size,
                                     Date now, FormatContext context, QWidget* parent)
    : QWidget(parent), display_(std::move(display)), colors_(WidgetColors::from(colors)), size_(size),
      context_(std::move(context)) {
  Fonts::ensureLoaded();
  setAttribute(Qt::WA_TranslucentBackground);
  switch (display_.kind) {
  case WidgetDisplay::Kind::openTheApp:
    buildMessage(L10n::text("Open Pondrel"), L10n::text("It shows your next meeting here while it runs."));
    break;
  case WidgetDisplay::Kind::noAccess:
    buildMessage(L10n::text("No calendar access"), L10n::text("Open Pondrel to allow it."));
    break;
  case WidgetDisplay::Kind::empty:
    buildMessage(L10n::text("Nothing coming up"),
                 display_.pausedUntil ? L10n::format("Alerts paused until %@.", {shortTime(*display_.pausedUntil)})
                                      : L10n::text("No meetings in the next two days."));
    break;
  case WidgetDisplay::Kind::meetings:
    buildMeetings(now);
    break;
  }
}

void WidgetContentView::buildMessage(const std::string& title, const std::string& detail) {
  QVBoxLayout* layout = column(this, 6);
  addText(layout, "kicker", L10n::text("PONDREL"), tightStyle(10, QFont::Bold, colors_.highlight, kKickerLine));
  addText(layout, "messageTitle", title, textStyle(17, QFont::Bold, colors_.text, 2, 0.85));
  addText(layout, "messageDetail", detail, textStyle(12, QFont::Normal, colors_.dim, 4));
  layout->addStretch(1);
}

void WidgetContentView::buildMeetings(Date now) {
  const WidgetSnapshot::Meeting& meeting = *display_.headline;
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(14);

  auto* headline = new QWidget;
  headline->setObjectName(QStringLiteral("headline"));
  QVBoxLayout* lines = column(headline, 3);
  addText(lines, "kicker", L10n::text(display_.isNow ? "NOW" : "NEXT"),
          tightStyle(10, QFont::Bold, colors_.highlight, kKickerLine));
  // In the small face a two-line title beside the join button is a few pixels too tall, so
  // the title gets the height the other rows leave and shrinks into it.
  QWidget* footer = buildFooter(meeting);
  int footerHeight = 0;
  if (auto* text = qobject_cast<WidgetText*>(footer))
    footerHeight = 3 + text->heightForWidth(QWIDGETSIZE_MAX);
  else if (footer)
    footerHeight = 3 + footer->sizeHint().height();
  WidgetText::Style titleStyle = textStyle(16, QFont::Bold, colors_.text, 2, 0.85);
  titleStyle.maxHeight = contentHeight(size_) - kKickerLine - 3 - 3 - lineHeight(26, QFont::ExtraBold) - 3 -
                         lineHeight(12, QFont::Medium) - footerHeight;
  titleStyle.maxInkRise = kHeadlineInkRise;
  addText(lines, "title", meeting.title, titleStyle);
  WidgetText::Style countdownStyle = textStyle(26, QFont::ExtraBold, colors_.accent, 1, 0.6);
  countdownStyle.counter = true;
  countdown_ = addText(lines, "countdown", countdown(meeting, display_.isNow, now), countdownStyle);
  std::string timeLine =
      display_.isNow ? L10n::format("Until %@", {shortTime(meeting.end)}) : when(meeting.start, now, context_);
  addText(lines, "timeLine", timeLine, textStyle(12, QFont::Medium, colors_.dim));
  lines->addStretch(1);
  if (footer)
    lines->addWidget(footer, 0, Qt::AlignLeft);
  headline_ = headline;
  nameHeadline();
  row->addWidget(headline, 1);

  if (size_ != WidgetSize::medium)
    return;
  row->addWidget(buildLater(now), 1);
}

QWidget* WidgetContentView::buildFooter(const WidgetSnapshot::Meeting& meeting) const {
  if (display_.canJoin && meeting.joinService) {
    auto* pill = new WidgetPill(qs(L10n::format("Join %@", {*meeting.joinService})), Fonts::rounded(12, QFont::Bold),
                                colors_.onAccent, colors_.accent);
    pill->setObjectName(QStringLiteral("join"));
    return pill;
  }
  if (display_.pausedUntil)
    return makeText("footer", L10n::format("Alerts paused until %@", {shortTime(*display_.pausedUntil)}),
                    textStyle(11, QFont::Medium, colors_.highlight, 1, 0.8));
  std::optional<std::string> where = meeting.place ? meeting.place : meeting.joinService;
  if (!where)
    return nullptr;
  WidgetText::Style style = textStyle(11, QFont::Medium, colors_.dim);
  style.maxInkRise = kHeadlineInkRise;
  return makeText("footer", *where, style);
}

QWidget* WidgetContentView::buildLater(Date now) {
  auto* later = new QWidget;
  later->setObjectName(QStringLiteral("later"));
  // The spacing is set between each pair, so a row can take some of the room above it.
  QVBoxLayout* list = column(later, 0);
  addText(list, "laterKicker", L10n::text("LATER"), tightStyle(10, QFont::Bold, colors_.highlight, kKickerLine));
  if (display_.later.empty()) {
    list->addSpacing(kLaterSpacing);
    addText(list, "nothingLater", L10n::text("Nothing after this."), textStyle(12, QFont::Normal, colors_.dim, 2));
  }
  std::size_t shown = laterRowsShown(display_.later.size());
  for (std::size_t index = 0; index < shown; ++index) {
    const WidgetSnapshot::Meeting& next = display_.later[index];
    auto* entry = new QWidget;
    entry->setAccessibleName(qs(next.title + ", " + when(next.start, now, context_)));
    auto* entryRow = new QHBoxLayout(entry);
    entryRow->setContentsMargins(0, 0, 0, 0);
    entryRow->setSpacing(kLaterSpacing);
    QVBoxLayout* texts = new QVBoxLayout;
    texts->setSpacing(1);
    // A title whose accents stack above the tight line takes their room from the gap above
    // its row: the bar and the time stay where they were, and the list keeps its height.
    WidgetText::Style titleStyle = tightStyle(12, QFont::DemiBold, colors_.text, kLaterTitleLine);
    titleStyle.maxInkRise = kLaterSpacing - 1;
    WidgetText* title = addText(texts, "laterTitle", next.title, titleStyle);
    addText(texts, "laterWhen", when(next.start, now, context_),
            tightStyle(11, QFont::Normal, colors_.dim, kLaterWhenLine));
    // It does not shrink, so it rises as far at every width.
    int rise = title->inkRise(QWIDGETSIZE_MAX);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(0);
    bar->addSpacing(rise);
    bar->addWidget(calendarBar(widgetColor(next.colorHex.value_or(""), colors_.accent)));
    bar->addStretch(1);
    entryRow->addLayout(bar);
    entryRow->addLayout(texts, 1);
    list->addSpacing(kLaterSpacing - rise);
    list->addWidget(entry);
  }
  if (long long extra = static_cast<long long>(display_.later.size() - shown); extra > 0) {
    list->addSpacing(kLaterSpacing);
    addText(list, "more", L10n::format("and %lld more", {extra}),
            tightStyle(11, QFont::Normal, colors_.dim, kMoreLine));
  }
  list->addStretch(1);
  return later;
}

void WidgetContentView::advance(Date now) {
  if (!countdown_ || !display_.headline)
    return;
  countdown_->setText(qs(countdown(*display_.headline, display_.isNow, now)));
  nameHeadline();
}

void WidgetContentView::nameHeadline() {
  // A screen reader reads the headline as one element: its lines in order.
  QStringList spoken;
  for (QObject* child : headline_->children())
    if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->accessibleName().isEmpty())
      spoken << widget->accessibleName();
  headline_->setAccessibleName(spoken.join(QStringLiteral(", ")));
}

Url WidgetContentView::tapURL(const WidgetDisplay& display) {
  if (display.kind == WidgetDisplay::Kind::meetings && display.canJoin && display.headline)
    return WidgetLink::joinURL(display.headline->id);
  return WidgetLink::openURL();
}

std::string WidgetContentView::shortTime(Date date) const { return TakeoverFormat::time(date, context_); }

std::string WidgetContentView::when(Date date, Date now, const FormatContext& context) {
  std::string time = TakeoverFormat::time(date, context);
  if (context.calendar.isSameDay(date, now))
    return time;
  if (context.calendar.isSameDay(date, context.calendar.startOfNextDay(now)))
    return L10n::format("Tomorrow, %@", {time});
  return PanelFormat::weekday(date, context) + " " + time;
}

std::string WidgetContentView::countdown(const WidgetSnapshot::Meeting& meeting, bool isNow, Date now) {
  if (isNow)
    return L10n::text("Started");
  double ahead = meeting.start - now;
  if (ahead <= kTimerSeconds) {
    long long seconds = static_cast<long long>(std::ceil(std::max(0.0, ahead)));
    char buffer[48];
    if (seconds >= 3600)
      std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
      std::snprintf(buffer, sizeof buffer, "%lld:%02lld", seconds / 60, seconds % 60);
    return buffer;
  }
  // A start years away (a damaged file) must not overflow the count.
  long long minutes = static_cast<long long>(std::min(ahead, 1e12) / 60);
  long long hours = minutes / 60;
  long long rest = minutes % 60;
  if (rest == 0)
    return L10n::format("in %lld hr", {hours});
  return L10n::format("in %lld hr %lld min", {hours, rest});
}

}  // namespace pondrel
