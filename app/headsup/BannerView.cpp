/*
 * Builds and paints the banner card for one BannerContent. The constructor fills any missing
 * payload. `build` then lays out a top row (glowing dot, text column, close cross) and, when
 * `buttons` yields entries, a button row whose first button is primary. Title, subtitle, buttons
 * and the spoken announcement are all derived per kind from the content. For non-preview kinds, a
 * one-second timer started on show and stopped on hide refreshes the subtitle from the format
 * context's clock. Every button and the close cross reach the owner only through `send`.
 */
#include "app/headsup/BannerView.h"

#include "app/headsup/BannerButton.h"
#include "app/headsup/BannerCloseButton.h"
#include "app/headsup/BannerPreviewRow.h"
#include "app/localization/L10n.h"
#include "app/localization/ShownText.h"
#include "app/localization/TakeoverFormat.h"
#include "app/localization/Wording.h"
#include "app/theme/Fonts.h"
#include "app/theme/Painting.h"
#include "app/theme/Theme.h"
#include "app/widgets/QtString.h"
#include "app/widgets/WrappedText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QRadialGradient>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace pondrel {

namespace {

constexpr double kTitleSize = 14.5;
constexpr double kSecondLineSize = 12.5;
constexpr double kMoreSize = 12;
constexpr double kDotGlowRadius = 5;
constexpr int kTickMilliseconds = 1000;

std::string heldBackLine() { return L10n::text("Held back while your screen is shared."); }
std::string titlesHiddenLine() { return L10n::text("Titles are hidden while your screen is shared."); }

// Rounds a scaled length to the nearest whole pixel; for example, 12 at scale 1.25 gives 15.
int scaled(double length, double scale) { return static_cast<int>(std::lround(length * scale)); }

}  // namespace

BannerView::BannerView(BannerContent content, bool largeText, FormatContext context, ActionHandler onAction,
                       QWidget* parent)
    : QWidget(parent), content_(std::move(content)), scale_(alertTextScale(largeText)), onAction_(std::move(onAction)),
      context_(std::move(context)) {
  // A content whose payload is missing for its case draws as an empty one of that case.
  bool meeting = content_.kind == BannerContent::Kind::headsUp || content_.kind == BannerContent::Kind::meetingNow ||
                 content_.kind == BannerContent::Kind::heldMeeting;
  // Meeting kinds get an empty MeetingEvent, so the later reads of the event in title, subtitle
  // and buttons always find one.
  if (meeting && !content_.event)
    content_.event = MeetingEvent{};
  if (content_.kind == BannerContent::Kind::dailyPreview && !content_.preview)
    content_.preview = DailyPreview::Content{};
  Fonts::ensureLoaded();
  setAttribute(Qt::WA_TranslucentBackground);
  build();
}

BannerView::~BannerView() = default;

std::string BannerView::title() const {
  switch (content_.kind) {
  case BannerContent::Kind::headsUp:
  case BannerContent::Kind::meetingNow:
    return shownTitle(*content_.event);
  case BannerContent::Kind::heldMeeting:
    // A held meeting does not show the meeting's own title; it says only whether a reminder or a
    // meeting is due.
    return L10n::text(content_.event->isReminder ? "A reminder is due" : "A meeting is starting");
  case BannerContent::Kind::dailyPreview:
    return Wording::previewHeadline(content_.preview->count);
  case BannerContent::Kind::note:
    return content_.title;
  case BannerContent::Kind::heldWaiting:
    return L10n::text("Something is waiting on you");
  case BannerContent::Kind::heldTimer:
    return L10n::text("Your timer is up");
  }
  return {};
}

std::string BannerView::subtitle(Date now) const {
  switch (content_.kind) {
  case BannerContent::Kind::headsUp:
  case BannerContent::Kind::meetingNow: {
    const MeetingEvent& event = *content_.event;
    double seconds = event.start - now;
    // Written as `!(seconds > 0)` so that zero, negative and NaN differences all read as now.
    if (!(seconds > 0))
      return L10n::text(event.isReminder ? "Due now" : "Starting now");
    // Minutes round up: 61 seconds ahead reads as 2 minutes, and 60 seconds as 1.
    auto minutes = static_cast<long long>(std::ceil(seconds / 60));
    return L10n::format(event.isReminder ? "Due in %@" : "Starts in %@", {L10n::format("%lld minutes", {minutes})});
  }
  case BannerContent::Kind::heldMeeting:
  case BannerContent::Kind::heldWaiting:
  case BannerContent::Kind::heldTimer:
    return heldBackLine();
  case BannerContent::Kind::note:
    return content_.detail;
  case BannerContent::Kind::dailyPreview:
    return {};
  }
  return {};
}

std::vector<BannerView::ButtonEntry> BannerView::buttons() const {
  auto showIt = [] {
    return ButtonEntry{L10n::text("Show it"), BannerAction::showAnyway(), L10n::text("Shows the full screen alert.")};
  };
  const std::optional<MeetingEvent>& event = content_.event;
  switch (content_.kind) {
  case BannerContent::Kind::headsUp:
  case BannerContent::Kind::meetingNow:
    // A heads-up or meeting-now banner gets a single Join button naming the link's service, or no
    // buttons when there is no link.
    if (!event->joinLink)
      return {};
    return {{L10n::format("Join %@", {event->joinLink->service}), BannerAction::join(event->joinLink->url), {}}};
  case BannerContent::Kind::heldMeeting:
    if (!event->joinLink)
      return {showIt()};
    // Join comes first and so is primary. Without a link, Show it stands alone and becomes
    // primary.
    return {{L10n::text("Join"), BannerAction::join(event->joinLink->url), {}}, showIt()};
  case BannerContent::Kind::heldWaiting:
  case BannerContent::Kind::heldTimer:
    return {showIt()};
  case BannerContent::Kind::dailyPreview:
  case BannerContent::Kind::note:
    return {};
  }
  return {};
}

std::string BannerView::announcement(Date now) const {
  std::string headline = title();
  // A preview is announced as its headline alone, plus the hidden-titles sentence when titles are
  // hidden. Other kinds join headline and subtitle with a comma unless the subtitle is empty.
  if (content_.kind == BannerContent::Kind::dailyPreview)
    return content_.preview->titlesHidden
               ? L10n::format("%@. Titles are hidden while your screen is shared.", {headline})
               : headline;
  std::string second = subtitle(now);
  return second.empty() ? headline : headline + ", " + second;
}

void BannerView::build() {
  double s = scale_;
  // The width is fixed at the scaled kWidth, and the height follows it through heightForWidth.
  setFixedWidth(scaled(kWidth, s));
  QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);

  auto* card = new QVBoxLayout(this);
  int padding = scaled(kPadding, s);
  card->setContentsMargins(padding, padding, padding, padding);
  card->setSpacing(10);

  auto* top = new QHBoxLayout;
  top->setSpacing(10);
  dot_ = new QWidget(this);
  // The dot's box is taller than the dot by its scaled top padding, and is top-aligned, so the
  // drawn circle sits that padding below the row's top. dotRect finds the circle inside this box.
  dot_->setFixedSize(scaled(kDotSize, s), scaled(kDotSize + kDotTopPadding, s));
  top->addWidget(dot_, 0, Qt::AlignTop);
  top->addWidget(buildTextColumn(), 1, Qt::AlignTop);
  // Closing goes through `send`, like the other buttons, with the close action.
  close_ = new BannerCloseButton([this] { send(BannerAction::close()); }, this);
  top->addWidget(close_, 0, Qt::AlignTop);
  card->addLayout(top);

  std::vector<ButtonEntry> entries = buttons();
  // Kinds without buttons end the card after the top row.
  if (entries.empty())
    return;
  auto* row = new QHBoxLayout;
  row->setSpacing(scaled(8, s));
  row->setContentsMargins(scaled(kButtonRowIndent, s), 0, 0, 0);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Copied for each button, so every lambda owns its action instead of pointing into `entries`,
    // which is gone once build returns.
    BannerAction action = entries[i].action;
    // Index 0 makes the primary button.
    auto* button = new BannerButton(
        q(entries[i].label), q(entries[i].hint), i == 0, s, [this, action] { send(action); }, this);
    buttonRow_.append(button);
    row->addWidget(button, 0, Qt::AlignVCenter);
  }
  row->addStretch(1);
  card->addLayout(row);
}

QWidget* BannerView::buildTextColumn() {
  auto* column = new QWidget(this);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(3);
  // The title wraps to at most two lines.
  title_ = new WrappedText(
      q(title()), {.font = alertFont(kTitleSize, QFont::Bold, scale_), .maxLines = 2, .centredVertically = false},
      column);
  layout->addWidget(title_);
  if (content_.kind == BannerContent::Kind::dailyPreview) {
    buildPreview(*layout);
    return column;
  }
  // The subtitle is filled with the current time now. The ticker created below starts only when
  // the view is shown.
  subtitle_ = new WrappedText(q(subtitle(context_.now())),
                              {.font = alertFont(kSecondLineSize, QFont::Normal, scale_),
                               .color = [] { return Theme::dimmedWhite(0.70); },
                               .counter = true,
                               .centredVertically = false},
                              column);
  layout->addWidget(subtitle_);
  ticker_ = new QTimer(this);
  ticker_->setInterval(kTickMilliseconds);
  connect(ticker_, &QTimer::timeout, this, &BannerView::tick);
  return column;
}

void BannerView::buildPreview(QVBoxLayout& column) {
  const DailyPreview::Content& preview = *content_.preview;
  QWidget* parent = column.parentWidget();
  // With titles hidden, no rows are built; the note stands in for them.
  if (preview.titlesHidden) {
    previewNote_ = new WrappedText(q(titlesHiddenLine()),
                                   {.font = alertFont(kSecondLineSize, QFont::Normal, scale_),
                                    .color = [] { return Theme::dimmedWhite(0.70); },
                                    .centredVertically = false},
                                   parent);
    column.addWidget(previewNote_);
    return;
  }
  auto* rows = new QVBoxLayout;
  rows->setSpacing(4);
  for (const DailyPreview::Row& entry : preview.rows) {
    QString time = q(TakeoverFormat::time(entry.start, context_));
    // A title equal to the untranslated placeholder is shown in the user's language; any other
    // title is shown as given.
    std::string name = entry.title == "Untitled meeting" ? L10n::text("Untitled meeting") : entry.title;
    auto* row = new BannerPreviewRow(time, q(name), scale_, parent);
    previewRows_.append(row);
    rows->addWidget(row);
  }
  // "and N more" appears only when at least one meeting got no row.
  if (preview.moreCount >= 1) {
    previewNote_ = new WrappedText(q(L10n::format("and %lld more", {static_cast<long long>(preview.moreCount)})),
                                   {.font = alertFont(kMoreSize, QFont::Normal, scale_),
                                    .color = [] { return Theme::dimmedWhite(0.62); },
                                    .centredVertically = false},
                                   parent);
    rows->addWidget(previewNote_);
  }
  column.addLayout(rows);
}

void BannerView::tick() {
  // subtitle_ is null for previews, which also have no ticker.
  if (subtitle_)
    subtitle_->setText(q(subtitle(context_.now())));
}

bool BannerView::isTicking() const { return ticker_ && ticker_->isActive(); }

void BannerView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!ticker_)
    return;
  // Ticking once on show keeps a banner built earlier from showing a stale countdown for up to a
  // second.
  tick();
  ticker_->start();
}

// Stopping the ticker on hide means a hidden banner does no work until it is shown again.
void BannerView::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (ticker_)
    ticker_->stop();
}

void BannerView::send(const BannerAction& action) {
  // The handler may close the panel that owns this view; a copy keeps it alive for the call.
  ActionHandler handler = onAction_;
  // An empty handler drops the action.
  if (handler)
    handler(action);
}

QRectF BannerView::dotRect() const {
  if (!dot_)
    return {};
  double size = kDotSize * scale_;
  QPointF origin = dot_->geometry().topLeft();
  // For example, a box at (16, 16) with a top padding of 3 at scale 1 gives a circle whose
  // top-left is (16, 19).
  return {origin.x(), origin.y() + kDotTopPadding * scale_, size, size};
}

// Delegates to the card layout, so the height follows the wrapped texts at the given width.
int BannerView::heightForWidth(int width) const { return layout()->totalHeightForWidth(width); }

QSize BannerView::sizeHint() const {
  int width = scaled(kWidth, scale_);
  return {width, heightForWidth(width)};
}

void BannerView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts the 1-pixel hairline on whole pixels, so it is not clipped at the
  // widget's edge.
  QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath shape = Painting::roundedRect(card, kCornerRadius);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Theme::background());
  // The fill is drawn first and the hairline stroked over the same path, so the border lies on
  // top.
  painter.drawPath(shape);
  painter.setPen(QPen(Theme::hairline(), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(shape);

  // The dot glows in its own colour beyond its edge.
  QRectF dot = dotRect();
  QColor accent = Theme::accent();
  double reach = dot.width() / 2 + kDotGlowRadius;
  QRadialGradient glow(dot.center(), reach);
  QColor inner = accent;
  inner.setAlphaF(0.9f);
  QColor outer = accent;
  outer.setAlphaF(0);
  // Example: a 10-point dot has a reach of 10. The stop at 0.5 keeps 0.9 alpha at the dot's rim,
  // and the colour fades to clear at radius 10.
  glow.setColorAt(dot.width() / 2 / reach, inner);
  glow.setColorAt(1, outer);
  painter.setPen(Qt::NoPen);
  painter.setBrush(glow);
  painter.drawEllipse(dot.center(), reach, reach);
  painter.setBrush(accent);
  // The solid dot is drawn over the glow's inner part.
  painter.drawEllipse(dot);
}

}  // namespace pondrel
