/*
 * Builds the card for one meeting from its own copy of the event, a mute flag and a format
 * context. Everything is laid out once in the constructor; afterwards only the countdown and its
 * spoken description change, through a one-second timer that calls tick with the context's current
 * time. The card never flips its own mute state: the bell forwards its click to the given handler,
 * and the card keeps showing the flag it was built with (dimmed title, different header). The join
 * button exists only when the event has a link, and it hands that link's URL to the join handler.
 */
#include "app/menubar/NextUpCard.h"

#include "app/localization/L10n.h"
#include "app/localization/PanelFormat.h"
#include "app/localization/ShownText.h"
#include "app/localization/TakeoverFormat.h"
#include "app/localization/Wording.h"
#include "app/menubar/MuteBell.h"
#include "app/menubar/PrimaryButton.h"
#include "app/menubar/SectionLabel.h"
#include "app/theme/ColorHex.h"
#include "app/theme/Fonts.h"
#include "app/theme/Painting.h"
#include "app/theme/Theme.h"
#include "app/widgets/ColorDot.h"
#include "app/widgets/QtString.h"
#include "app/widgets/SpokenGroup.h"
#include "app/widgets/WrappedText.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace pondrel {

// A colour string that does not parse falls back to the same soft white as a missing one.
QColor NextUpCard::calendarColorOf(const MeetingEvent& event) {
  if (event.calendarColorHex)
    if (auto color = colorFromPondrelHex(*event.calendarColorHex))
      return *color;
  return Theme::dimmedWhite(0.62);
}

NextUpCard::NextUpCard(MeetingEvent event, bool muted, FormatContext context, std::function<void()> onToggleMute,
                       std::function<void(const Url&)> onJoin, QWidget* parent)
    : QWidget(parent), event_(std::move(event)), muted_(muted), context_(std::move(context)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // The shadow falls outside the card, so it is an effect rather than paint.
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setOffset(kShadowOffset);
  shadow->setBlurRadius(kShadowRadius);
  shadow->setColor(Painting::withAlpha(Theme::accent(), 0.28));
  setGraphicsEffect(shadow);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  column->setSpacing(10);

  auto* top = new QHBoxLayout;
  header_ = new SectionLabel(q(L10n::text(muted_ ? "Up next, muted" : "Up next")), this);
  bell_ = new MuteBell(muted_, std::move(onToggleMute), this);
  top->addWidget(header_);
  top->addStretch(1);
  top->addWidget(bell_);
  column->addLayout(top);

  // The colour is given as a function capturing this opacity, so the theme's text colour is read
  // each time the title asks for it rather than fixed here.
  double titleOpacity = muted_ ? 0.6 : 1.0;
  title_ = new WrappedText(q(shownTitle(event_)),
                           {.font = Fonts::rounded(21, QFont::ExtraBold),
                            .color = [titleOpacity] { return Painting::withAlpha(Theme::text(), titleOpacity); },
                            .wrap = WrappedText::Wrap::words,
                            .maxLines = 2},
                           this);
  column->addWidget(title_);

  // The countdown never wraps; it may shrink down to 0.6 of its size to fit, and with no plain
  // colour it is painted by the brush, a top-to-bottom gradient from the highlight to the accent
  // colour over the text box.
  countdown_ = new WrappedText(
      q(TakeoverFormat::countdown(event_.start, context_.now(), false)),
      {.font = Fonts::rounded(26, QFont::Bold),
       .color = {},
       .wrap = WrappedText::Wrap::none,
       .minimumScale = 0.6,
       .counter = true,
       .brush = [](const QRectF& box) { return Painting::verticalGradient(box, Theme::highlight(), Theme::accent()); }},
      this);
  countdown_->setAccessibleName(q(L10n::text("Time until start")));
  countdown_->setAccessibleDescription(spokenCountdown(context_.now()));
  column->addWidget(countdown_);

  timeRow_ = new SpokenGroup(this);
  auto* timeRow = new QHBoxLayout(timeRow_);
  timeRow->setContentsMargins(0, 0, 0, 0);
  timeRow->setSpacing(7);
  QFont rowFont = Fonts::rounded(12.5, QFont::Medium);
  timeRow->addWidget(new ColorDot(calendarColorOf(event_), 8, timeRow_));
  when_ = new WrappedText(q(PanelFormat::when(event_, context_)),
                          {.font = rowFont, .color = [] { return Theme::text(); }, .wrap = WrappedText::Wrap::none},
                          timeRow_);
  // A fixed size keeps the time at its full width, so only the calendar name, which has stretch 1,
  // gives way when the row is short.
  when_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  timeRow->addWidget(when_);
  calendar_ = new WrappedText(
      q(event_.calendarName),
      {.font = rowFont, .color = [] { return Theme::dimmedWhite(0.62); }, .wrap = WrappedText::Wrap::none}, timeRow_);
  timeRow->addWidget(calendar_, 1);
  column->addWidget(timeRow_);
  // Screen readers get the time and the calendar name as one phrase, filled into the two
  // placeholders in that order.
  timeRow_->setAccessibleName(
      q(L10n::format("%@, %@ calendar", {PanelFormat::when(event_, context_), event_.calendarName})));

  if (event_.joinLink) {
    MeetingLink link = *event_.joinLink;
    // A link whose service is exactly "Link" gets the generic label; any other service name is put
    // into "Join %@".
    std::string label = link.service == "Link" ? L10n::text("Join meeting") : L10n::format("Join %@", {link.service});
    join_ = new PrimaryButton(
        q(label), "video.fill",
        [onJoin = std::move(onJoin), url = link.url] {
          if (onJoin)
            onJoin(url);
        },
        this);
    column->addSpacing(2);
    column->addWidget(join_);
  }

  // The timer is a child of the card, so Qt deletes it, and its ticks end, together with the card.
  ticker_ = new QTimer(this);
  ticker_->setInterval(1000);
  connect(ticker_, &QTimer::timeout, this, &NextUpCard::tick);
  ticker_->start();
}

QColor NextUpCard::calendarColor() const { return calendarColorOf(event_); }

QString NextUpCard::spokenCountdown(Date now) const {
  // Seconds until start are rounded up: 59.2 left gives 60, and after the start -3.5 gives -3,
  // which is passed on unchanged.
  auto seconds = static_cast<long long>(std::ceil(event_.start - now));
  return q(Wording::countdown(seconds, false));
}

void NextUpCard::tick() {
  Date now = context_.now();
  countdown_->setText(q(TakeoverFormat::countdown(event_.start, now, false)));
  countdown_->setAccessibleName(q(L10n::text("Time until start")));
  countdown_->setAccessibleDescription(spokenCountdown(now));
}

void NextUpCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The fill fades from the accent at 30% at the top to faint white at the bottom. The border is
  // inset by half a pixel so its 1-pixel stroke stays inside the widget, and its radius is reduced
  // by the same 0.5 so its curve follows the fill's corner.
  QRectF shape = rect();
  QPainterPath path = Painting::roundedRect(shape, kRadius);
  painter.setPen(Qt::NoPen);
  painter.setBrush(
      Painting::verticalGradient(shape, Painting::withAlpha(Theme::accent(), 0.30), QColor::fromRgbF(1, 1, 1, 0.05f)));
  painter.drawPath(path);
  QRectF border = shape.adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(
      Painting::verticalGradient(shape, Painting::withAlpha(Theme::accent(), 0.85), QColor::fromRgbF(1, 1, 1, 0.12f)),
      1));
  painter.drawPath(Painting::roundedRect(border, kRadius - 0.5));
}

}  // namespace pondrel
