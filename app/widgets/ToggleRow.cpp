/*
 * Implements a settings row as a button. A click goes to flip, which writes the negated value
 * through the binding and then moves the switch to whatever the binding reads back. sync does the
 * same for changes made elsewhere and does nothing when the switch already agrees. The row paints
 * the tile, the symbol and the title itself; the Switch is a child widget that resizeEvent keeps
 * on the right edge. A factory installed once gives screen readers a single check box whose value
 * is stateText().
 */
#include "app/widgets/ToggleRow.h"

#include "app/theme/Accessibility.h"
#include "app/theme/Fonts.h"
#include "app/theme/Painting.h"
#include "app/theme/Symbols.h"
#include "app/theme/Theme.h"
#include "app/widgets/Switch.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace pondrel {

namespace {

constexpr double kTile = 24;
constexpr double kTileRadius = 7;
constexpr double kSpacing = 10;
constexpr double kSymbolSize = 11.5;

QFont titleFont() { return Fonts::rounded(13, QFont::Medium); }

/// The row as one check box: name, "On"/"Off" value, no children.
class ToggleRowAccessible : public QAccessibleWidget {
public:
  explicit ToggleRowAccessible(ToggleRow* row) : QAccessibleWidget(row, QAccessible::CheckBox) {}

  // The factory builds this object only for objects whose class name is pondrel::ToggleRow, which
  // this cast relies on.
  ToggleRow* row() const { return static_cast<ToggleRow*>(widget()); }

  QString text(QAccessible::Text kind) const override {
    switch (kind) {
    case QAccessible::Name:
      return row()->text();
    case QAccessible::Value:
      return row()->stateText();
    default:
      return QAccessibleWidget::text(kind);
    }
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = row()->isOn();
    return state;
  }

  // Reporting no children keeps the child Switch widget hidden from assistive tools.
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  QStringList actionNames() const override { return {toggleAction()}; }
  // Both action names lead to click(), which emits clicked and so runs flip, just as a mouse click
  // does.
  void doAction(const QString& name) override {
    if (name == toggleAction() || name == pressAction())
      row()->click();
  }
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("pondrel::ToggleRow") && object && object->isWidgetType())
    return new ToggleRowAccessible(static_cast<ToggleRow*>(object));
  return nullptr;
}

void installAccessibleFactory() {
  // A function-local static runs the lambda once, so each new row does not install the factory
  // again.
  static const bool installed = [] {
    QAccessible::installFactory(accessibleFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace

ToggleRow::ToggleRow(std::string symbol, QString title, FlagBinding isOn, StateWords words, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), isOn_(std::move(isOn)), words_(std::move(words)) {
  installAccessibleFactory();
  setText(title);
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  switch_ = new Switch(this->isOn(), this);
  connect(this, &QAbstractButton::clicked, this, &ToggleRow::flip);
  // Colours are read only at paint time, so a change in display preferences triggers a repaint.
  connect(&Accessibility::source(), &DisplayPreferencesSource::changed, this, [this] { update(); });
}

// A binding with no getter reads as off.
bool ToggleRow::isOn() const { return isOn_.get && isOn_.get(); }

QString ToggleRow::stateText() const { return isOn() ? words_.on : words_.off; }

QColor ToggleRow::symbolColor() const {
  if (isOn())
    return Theme::highlight();
  return Theme::dimmedWhite(0.62);
}

QColor ToggleRow::tileColor() const {
  if (!isOn())
    return QColor::fromRgbF(1, 1, 1, 0.07f);
  QColor tile = Theme::accent();
  tile.setAlphaF(0.22f);
  return tile;
}

QSize ToggleRow::sizeHint() const {
  double title = QFontMetricsF(titleFont()).horizontalAdvance(text());
  // This is the tile plus three spacings plus the switch, 24 + 30 + 36 = 90, added to the title's
  // width.
  double width = kTile + kSpacing + title + kSpacing + kSpacing + Switch::kWidth;
  double height = std::max({kTile, QFontMetricsF(titleFont()).height(), double(Switch::kHeight)});
  return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

QSize ToggleRow::minimumSizeHint() const {
  // 90 wide with no room for the title, which paintEvent then cuts down to "…" or to nothing.
  return {static_cast<int>(kTile + 3 * kSpacing) + Switch::kWidth, sizeHint().height()};
}

void ToggleRow::resizeEvent(QResizeEvent* event) {
  QAbstractButton::resizeEvent(event);
  // Example: a row 30 tall puts the switch at y (30 − 21) / 2 = 4, flush with the right edge.
  switch_->move(width() - Switch::kWidth, (height() - Switch::kHeight) / 2);
}

void ToggleRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QRectF tile(0, (height() - kTile) / 2, kTile, kTile);
  painter.setPen(Qt::NoPen);
  painter.setBrush(tileColor());
  painter.drawPath(Painting::roundedRect(tile, kTileRadius));
  Symbols::draw(painter, tile, symbol_, kSymbolSize, symbolColor());

  // tile.right() is 24, so the title gets width − 90: a 300-wide row leaves 210, with 20 between
  // the title and the switch.
  QRectF titleBox(tile.right() + kSpacing, 0, width() - tile.right() - 3 * kSpacing - Switch::kWidth, height());
  QFont font = titleFont();
  painter.setFont(font);
  painter.setPen(Theme::text());
  painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QFontMetricsF(font).elidedText(text(), Qt::ElideRight, titleBox.width()));
}

void ToggleRow::sync() {
  // Returning early when they already agree keeps a repeated sync from restarting the slide.
  if (switch_->isOn() == isOn())
    return;
  switch_->setOn(isOn());
  update();
}

void ToggleRow::flip() {
  // Without a setter nothing is written, and the switch keeps showing the value read back.
  if (isOn_.set)
    isOn_.set(!isOn());
  switch_->setOn(isOn());
  update();
  // Only the checked flag is raised, to say which state changed; screen readers then read the new
  // value from state().
  QAccessibleStateChangeEvent changed(this, [] {
    QAccessible::State state;
    state.checked = true;
    return state;
  }());
  QAccessible::updateAccessibility(&changed);
}

}  // namespace pondrel
