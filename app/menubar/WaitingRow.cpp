/*
 * Builds one alert row of the panel: a transparent clickable area holding a colour stripe and a
 * column of title, optional body and detail line, followed by a round clear cross. The constructor
 * reads the time once from the format context. A 30-second timer then calls tick, which rewrites
 * only the detail line. Hover state is tracked on the row itself to lighten its rounded
 * background. A finished alert changes the stripe colour, the detail wording and the spoken label.
 */
#include "app/menubar/WaitingRow.h"

#include "app/localization/AttentionFormat.h"
#include "app/localization/L10n.h"
#include "app/localization/ShownText.h"
#include "app/theme/Fonts.h"
#include "app/theme/Painting.h"
#include "app/theme/Symbols.h"
#include "app/theme/Theme.h"
#include "app/widgets/ColorStripe.h"
#include "app/widgets/HoverButton.h"
#include "app/widgets/PlainToolTip.h"
#include "app/widgets/QtString.h"
#include "app/widgets/WrappedText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace pondrel {

namespace {

const QString kSeparator = QStringLiteral(" \u00B7 ");

/// The clickable part of the row; its children only draw.
class OpenArea : public QAbstractButton {
public:
  // Tab focus only, so a mouse click does not take keyboard focus. Expanding, so the area takes
  // the row's width beside the cross.
  explicit OpenArea(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  }
  // The hint comes from the layout the row installs on it; without a layout it is an invalid size.
  QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }

protected:
  // Draws nothing itself: the row paints the background and the child widgets draw the text.
  void paintEvent(QPaintEvent*) override {}
  // Any point inside the area's rectangle counts as a hit.
  bool hitButton(const QPoint& position) const override { return rect().contains(position); }
};

/// The cross that takes the alert off the list.
class ClearCross : public HoverButton {
public:
  ClearCross(std::function<void()> action, QWidget* parent) : HoverButton(std::move(action), parent) {
    // The 24-pixel square exactly holds the hit circle of radius 12 below.
    setFixedSize(24, 24);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A faint disc appears only under the pointer, and the cross brightens with it.
    if (isHovering()) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.16f));
      painter.drawEllipse(QRectF(rect()));
    }
    Symbols::draw(painter, rect(), "xmark", 9.5, isHovering() ? Theme::text() : Theme::dimmedWhite(0.62));
  }
  bool hitButton(const QPoint& position) const override {
    QPointF offset = QPointF(position) - QRectF(rect()).center();
    // Squared distance from the centre against 12 squared: the corner (0,0) lies about 17 from the
    // centre (12,12), so it misses.
    return offset.x() * offset.x() + offset.y() * offset.y() <= 144;
  }
};

}  // namespace

WaitingRow::WaitingRow(AttentionAlert alert, FormatContext context, std::function<void()> onOpen,
                       std::function<void()> onClear, QWidget* parent)
    : QWidget(parent), alert_(std::move(alert)), context_(std::move(context)) {
  setAttribute(Qt::WA_Hover);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Decides the past-tense wording of the spoken label and description below.
  bool done = alert_.kind == AttentionAlert::Kind::done;
  std::string source = shownSource(alert_);
  std::string oneLine = alert_.oneLineBody();
  // One time for the whole build, so the detail line and the spoken age show the same value.
  Date built = context_.now();

  auto* row = new QHBoxLayout(this);
  // The right margin of 4 keeps the cross off the row's rounded edge.
  row->setContentsMargins(0, 0, 4, 0);
  row->setSpacing(2);

  open_ = new OpenArea(this);
  // onOpen is moved into the lambda; an empty function makes the click do nothing.
  connect(open_, &QAbstractButton::clicked, this, [onOpen = std::move(onOpen)] {
    if (onOpen)
      onOpen();
  });
  auto* label = new QHBoxLayout(open_);
  label->setContentsMargins(8, 6, 0, 6);
  label->setSpacing(10);
  // As tall as the row's content less 2 at either end.
  auto* stripe = new ColorStripe([this] { return stripeColor(); }, 2, open_);
  // The stripe lets clicks fall through to the open area.
  stripe->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->addWidget(stripe);
  auto* column = new QVBoxLayout;
  column->setSpacing(1);
  // The title, body and detail never wrap; each stays on one line.
  title_ = new WrappedText(title(),
                           {.font = Fonts::rounded(13, QFont::DemiBold),
                            .color = [] { return Theme::text(); },
                            .wrap = WrappedText::Wrap::none},
                           open_);
  column->addWidget(title_);
  // The body widget exists only for a non-empty one-line body, so bodyText stays null otherwise.
  if (!oneLine.empty()) {
    body_ = new WrappedText(q(oneLine),
                            {.font = Fonts::rounded(12),
                             .color =
                                 [] {
                                   QColor color = Theme::text();
                                   color.setAlphaF(0.88f);
                                   return color;
                                 },
                             .wrap = WrappedText::Wrap::none},
                            open_);
    column->addWidget(body_);
  }
  detail_ = new WrappedText(detail(built),
                            {.font = Fonts::rounded(11.5),
                             .color = [] { return Theme::dimmedWhite(0.7); },
                             .wrap = WrappedText::Wrap::none,
                             .counter = true},
                            open_);
  column->addWidget(detail_);
  label->addLayout(column, 1);
  label->addSpacing(4);
  row->addWidget(open_, 1);

  // The tooltip shows the full body; with no body it names the source that a click opens.
  open_->setToolTip(plainToolTip(alert_.body.empty() ? q(L10n::format("Open %@", {source})) : q(alert_.body)));
  std::string age = AttentionFormat::age(alert_.createdAt, built);
  // Waiting example: "<title>, <short kind>, waiting <age>"; finished: "<title>, finished <age>
  // ago".
  std::string spoken =
      done ? L10n::format("%@, finished %@ ago", {title().toStdString(), age})
           : L10n::format("%@, %@, waiting %@", {title().toStdString(), AttentionFormat::shortKind(alert_), age});
  // The one-line body is read aloud only for alerts still waiting.
  if (!done && !oneLine.empty())
    spoken += ". " + oneLine;
  open_->setAccessibleName(q(spoken));
  open_->setAccessibleDescription(
      q(L10n::format(done ? "Opens %@ and takes this off the list." : "Opens %@.", {source})));

  clear_ = new ClearCross(
      [onClear = std::move(onClear)] {
        if (onClear)
          onClear();
      },
      this);
  clear_->setToolTip(q(L10n::text("Take this off the list")));
  clear_->setAccessibleName(q(L10n::format("Clear %@", {title().toStdString()})));
  row->addWidget(clear_, 0, Qt::AlignVCenter);

  // The ticker is a child of the row, so it is destroyed with the row.
  ticker_ = new QTimer(this);
  ticker_->setInterval(kDetailTickMilliseconds);
  connect(ticker_, &QTimer::timeout, this, &WaitingRow::tick);
  ticker_->start();
}

QString WaitingRow::title() const { return q(shownTitle(alert_)); }

// The age is recomputed from createdAt against the given time, so each call reflects that moment.
QString WaitingRow::detail(Date now) const {
  QString source = q(shownSource(alert_));
  std::string age = AttentionFormat::age(alert_.createdAt, now);
  if (alert_.kind == AttentionAlert::Kind::done)
    return source + kSeparator + q(L10n::format("Finished %@ ago", {age}));
  return source + kSeparator + q(AttentionFormat::shortKind(alert_)) + kSeparator + q(age);
}

QColor WaitingRow::stripeColor() const {
  return alert_.kind == AttentionAlert::Kind::done ? QColor::fromRgbF(1, 1, 1, 0.32f) : Theme::highlight();
}

// Alpha 0.10 under the pointer and 0.04 otherwise, so hovering lightens the background.
QColor WaitingRow::backgroundColor() const { return QColor::fromRgbF(1, 1, 1, hovering_ ? 0.10f : 0.04f); }

// Only the detail line changes over time; the title and body are fixed at construction.
void WaitingRow::tick() { detail_->setText(detail(context_.now())); }

void WaitingRow::enterEvent(QEnterEvent* event) {
  hovering_ = true;
  // Repaints so the background follows the hover state.
  update();
  QWidget::enterEvent(event);
}

void WaitingRow::leaveEvent(QEvent* event) {
  hovering_ = false;
  update();
  QWidget::leaveEvent(event);
}

void WaitingRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(backgroundColor());
  // The background is drawn as a rounded rectangle with corner radius 10.
  painter.drawPath(Painting::roundedRect(rect(), 10));
}

}  // namespace pondrel
