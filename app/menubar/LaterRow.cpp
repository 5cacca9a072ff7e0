/*
 * Builds one later-agenda row from a calendar stripe, the title with an optional overlap tag, the
 * time line, a mute bell and, when the event has a join link, a Join pill. The row keeps its own
 * hover flag and paints a faint rounded background only while hovered. The Join pill reads that
 * flag through a reference to the row, so the row repaints the pill on enter and leave. For
 * assistive tools, a factory installed once presents the row as one element. Its name is
 * spokenSummary, and its actions route through performAccessibleAction.
 */
#include "app/menubar/LaterRow.h"

#include "app/localization/L10n.h"
#include "app/localization/PanelFormat.h"
#include "app/localization/ShownText.h"
#include "app/menubar/MuteBell.h"
#include "app/menubar/NextUpCard.h"
#include "app/theme/Accessibility.h"
#include "app/theme/Fonts.h"
#include "app/theme/Painting.h"
#include "app/theme/Theme.h"
#include "app/widgets/AgendaTagPill.h"
#include "app/widgets/ColorStripe.h"
#include "app/widgets/HoverButton.h"
#include "app/widgets/PlainToolTip.h"
#include "app/widgets/QtString.h"
#include "app/widgets/SymbolLabel.h"
#include "app/widgets/WrappedText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace pondrel {

namespace {

/// "Join" with a camera on a capsule that brightens while its row is hovered.
class JoinPill : public HoverButton {
public:
  // Keeps a reference to its row, which it is built as a child of and destroyed with.
  JoinPill(const LaterRow& row, const QString& tooltip, std::function<void()> action, QWidget* parent)
      : HoverButton(std::move(action), parent), row_(row) {
    setText(q(L10n::text("Join")));
    setToolTip(plainToolTip(tooltip));
    setAccessibleName(tooltip);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }

  SymbolLabel label() const { return {"video.fill", 11.5, text(), Fonts::rounded(11.5, QFont::DemiBold), 4}; }

  QSize sizeHint() const override {
    QSizeF content = label().size();
    return {static_cast<int>(std::ceil(content.width() + 20)), static_cast<int>(std::ceil(content.height() + 10))};
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF shape = rect();
    painter.setPen(Qt::NoPen);
    // The fill follows the row's hover rather than the pill's own, so hovering anywhere on the row
    // lights the button.
    painter.setBrush(QColor::fromRgbF(1, 1, 1, row_.isHovering() ? 0.22f : 0.12f));
    painter.drawPath(Painting::capsule(shape));
    if (Accessibility::increaseContrast())
      Painting::innerBorder(painter, shape, shape.height() / 2, Theme::contrastBorder(), 2);
    label().draw(painter, shape, Theme::text());
  }

  // Only the capsule takes clicks, not the square corners around it.
  bool hitButton(const QPoint& position) const override {
    return Painting::capsule(rect()).contains(QPointF(position));
  }

private:
  const LaterRow& row_;
};

/// The row as one element with its summary and named actions.
class LaterRowAccessible : public QAccessibleWidget {
public:
  // A row with a join link is announced as a button, and any other row as a list item.
  explicit LaterRowAccessible(LaterRow* row)
      : QAccessibleWidget(row, row->event().joinLink ? QAccessible::Button : QAccessible::ListItem) {}

  LaterRow* row() const { return static_cast<LaterRow*>(widget()); }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name)
      return row()->spokenSummary();
    return QAccessibleWidget::text(kind);
  }
  // No children are exposed, so the stripe, labels, bell and pill are not reached one by one.
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  // With a link, the standard press action comes first, followed by the row's own named actions.
  QStringList actionNames() const override {
    QStringList names;
    if (row()->event().joinLink)
      names << pressAction();
    return names + row()->accessibleActionNames();
  }
  // Press runs the first named action, which is the join action whenever the row has a link.
  void doAction(const QString& name) override {
    if (name == pressAction()) {
      row()->performAccessibleAction(row()->accessibleActionNames().value(0));
      return;
    }
    row()->performAccessibleAction(name);
  }
};

// Only widgets whose class name is pondrel::LaterRow get this interface; returning null leaves
// every other object to Qt's default.
QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("pondrel::LaterRow") && object && object->isWidgetType())
    return new LaterRowAccessible(static_cast<LaterRow*>(object));
  return nullptr;
}

// A service named "Link" reads as the generic "Join meeting"; any other service name is placed
// into "Join %@".
QString joinActionName(const MeetingLink& link) {
  return q(link.service == "Link" ? L10n::text("Join meeting") : L10n::format("Join %@", {link.service}));
}

}  // namespace

LaterRow::LaterRow(MeetingEvent event, std::optional<AgendaTag> tag, bool muted, FormatContext context,
                   std::function<void()> onToggleMute, std::function<void(const Url&)> onJoin, QWidget* parent)
    : QWidget(parent), event_(std::move(event)), context_(std::move(context)), tag_(tag), muted_(muted),
      onToggleMute_(std::move(onToggleMute)), onJoin_(std::move(onJoin)) {
  // The function-local static installs the accessibility factory when the first row is built and
  // never again.
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(accessibleFactory);
    return true;
  }();
  (void)factoryInstalled;
  setAttribute(Qt::WA_Hover);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 6, 8, 6);
  row->setSpacing(10);
  auto* stripe = new ColorStripe(NextUpCard::calendarColorOf(event_), this);
  stripe->setFixedHeight(26);
  stripe->setToolTip(plainToolTip(q(event_.calendarName)));
  row->addWidget(stripe);

  auto* column = new QVBoxLayout;
  column->setSpacing(1);
  auto* titleLine = new QHBoxLayout;
  titleLine->setSpacing(6);
  // A muted row draws its title at 60 percent opacity. The colour is a callback that reads
  // Theme::text each time it is called.
  double opacity = muted_ ? 0.6 : 1.0;
  title_ = new WrappedText(q(shownTitle(event_)),
                           {.font = Fonts::rounded(13, QFont::DemiBold),
                            .color = [opacity] { return Painting::withAlpha(Theme::text(), opacity); },
                            .wrap = WrappedText::Wrap::none},
                           this);
  titleLine->addWidget(title_, 1);
  // The tag pill shares the title line, and the title's stretch of 1 gives it the spare width.
  if (tag_) {
    QString words = q(L10n::text(*tag_ == AgendaTag::overlaps ? "Overlaps" : "Right after"));
    tagPill_ = new AgendaTagPill(*tag_, words, this);
    titleLine->addWidget(tagPill_);
  }
  column->addLayout(titleLine);
  when_ = new WrappedText(q(PanelFormat::when(event_, context_)),
                          {.font = Fonts::rounded(11.5),
                           .color = [] { return Theme::dimmedWhite(0.7); },
                           .wrap = WrappedText::Wrap::none,
                           .minimumScale = 0.85},
                          this);
  column->addWidget(when_);
  row->addLayout(column, 1);
  row->addSpacing(6);

  // The bell checks onToggleMute_ when clicked, so an empty callback makes it do nothing.
  bell_ = new MuteBell(
      muted_,
      [this] {
        if (onToggleMute_)
          onToggleMute_();
      },
      this);
  row->addWidget(bell_);
  if (event_.joinLink) {
    QString tooltip = q(L10n::format("Join %@", {event_.joinLink->service}));
    joinPill_ = new JoinPill(
        *this, tooltip, [this] { join(); }, this);
    row->addWidget(joinPill_);
  }
  setAccessibleName(spokenSummary());
}

// Joins title, time text and calendar, then the tag phrase if any and "muted" if muted, separated
// by a comma and space.
QString LaterRow::spokenSummary() const {
  QStringList parts;
  parts << q(shownTitle(event_)) << q(PanelFormat::when(event_, context_))
        << q(L10n::format("%@ calendar", {event_.calendarName}));
  if (tag_ == AgendaTag::rightAfter)
    parts << q(L10n::text("starts right after the one before"));
  else if (tag_ == AgendaTag::overlaps)
    parts << q(L10n::text("overlaps another meeting"));
  if (muted_)
    parts << q(L10n::text("muted"));
  return parts.join(QStringLiteral(", "));
}

// Order matters here. The join action, when present, comes first and the mute toggle always comes
// last, which performAccessibleAction relies on.
QStringList LaterRow::accessibleActionNames() const {
  QStringList names;
  if (event_.joinLink)
    names << joinActionName(*event_.joinLink);
  names << q(L10n::text(muted_ ? "Unmute this meeting" : "Mute this meeting"));
  return names;
}

bool LaterRow::performAccessibleAction(const QString& name) {
  QStringList names = accessibleActionNames();
  int index = static_cast<int>(names.indexOf(name));
  if (index < 0)
    return false;
  // The last name is always the mute toggle, whatever its wording; any earlier name can only be
  // the join action.
  if (index == names.size() - 1) {
    if (onToggleMute_)
      onToggleMute_();
    return true;
  }
  join();
  return true;
}

// Does nothing without a link or a join callback; otherwise it passes the link's URL to the
// callback.
void LaterRow::join() {
  if (event_.joinLink && onJoin_)
    onJoin_(event_.joinLink->url);
}

QColor LaterRow::backgroundColor() const {
  return hovering_ ? QColor::fromRgbF(1, 1, 1, 0.07f) : QColor(Qt::transparent);
}

void LaterRow::enterEvent(QEnterEvent* event) {
  hovering_ = true;
  update();
  // The pill's fill depends on this row's hover, so the pill has to repaint too.
  if (joinPill_)
    joinPill_->update();
  QWidget::enterEvent(event);
}

void LaterRow::leaveEvent(QEvent* event) {
  hovering_ = false;
  update();
  if (joinPill_)
    joinPill_->update();
  QWidget::leaveEvent(event);
}

void LaterRow::paintEvent(QPaintEvent*) {
  // An unhovered row paints nothing, leaving the card behind it visible.
  if (!hovering_)
    return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(backgroundColor());
  painter.drawPath(Painting::roundedRect(rect(), 10));
}

}  // namespace pondrel
