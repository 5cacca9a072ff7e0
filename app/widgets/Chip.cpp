/*
 * A selectable capsule button whose title shrinks, and then is cut, to fit its width, with an
 * accessibility interface that reports its selected state. The constructor installs, once per
 * process, a factory that gives each pondrel::Chip a ChipAccessible. That interface reads
 * isSelected whenever it is queried and presses the chip through click. paintEvent draws a
 * vertical-gradient capsule, the fitted title and an inner border, with colours that follow
 * selection, hover and the increased-contrast setting.
 */
#include "app/widgets/Chip.h"

#include "app/theme/Accessibility.h"
#include "app/theme/Fonts.h"
#include "app/theme/Painting.h"
#include "app/theme/Theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pondrel {

namespace {

constexpr double kFontSize = 11.5;
constexpr double kMinimumScale = 0.8;
constexpr double kVerticalPadding = 7;
constexpr double kHorizontalPadding = 4;

QColor white(double opacity) { return QColor::fromRgbF(1, 1, 1, static_cast<float>(opacity)); }

/// A button that carries the selected state while its chip is the chosen one.
class ChipAccessible : public QAccessibleWidget {
public:
  explicit ChipAccessible(Chip* chip) : QAccessibleWidget(chip, QAccessible::Button) {}

  Chip* chip() const { return static_cast<Chip*>(widget()); }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.selectable = true;
    state.selected = chip()->isSelected();
    return state;
  }

  // Press is the only action offered; doAction ignores any other name.
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction())
      chip()->click();
  }
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
  // The factory is asked about every object. The class name must match the Q_OBJECT name including
  // its namespace, and any other object gets null so that another factory or the default interface
  // handles it.
  if (className == QLatin1String("pondrel::Chip") && object && object->isWidgetType())
    return new ChipAccessible(static_cast<Chip*>(object));
  return nullptr;
}

}  // namespace

Chip::Chip(QString title, bool selected, std::optional<QString> spokenLabel, std::function<void()> action,
           QWidget* parent)
    : HoverButton(std::move(action), parent), selected_(selected) {
  // A function-local static runs the lambda only once, however many chips are made.
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(accessibleFactory);
    return true;
  }();
  (void)factoryInstalled;
  setText(title);
  setAccessibleName(spokenLabel.value_or(title));
  // Expanding width lets the chips of a row share it, while the height stays at sizeHint.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QFont Chip::titleFont() const {
  QFont font = Fonts::rounded(kFontSize, QFont::DemiBold);
  // Example: a title 100 wide in a chip 88 wide has 80 available, so the scale is 0.8 and the font
  // becomes 9.2. In a chip 68 wide the ratio of 0.6 is raised to 0.8, and paintEvent elides the
  // rest.
  double available = width() - 2 * kHorizontalPadding;
  double natural = QFontMetricsF(font).horizontalAdvance(text());
  // A title that fits keeps the full size. The second test also keeps an empty title from reaching
  // the division below.
  if (natural <= available || natural <= 0)
    return font;
  double scale = std::max(kMinimumScale, available / natural);
  return Fonts::rounded(kFontSize * scale, QFont::DemiBold);
}

QColor Chip::textColor() const { return isSelected() ? Theme::onAccent() : Theme::text(); }

QColor Chip::fillTop() const {
  if (isSelected())
    return Theme::accentHover();
  return white(isHovering() ? 0.2 : 0.1);
}

QColor Chip::fillBottom() const {
  if (isSelected())
    return Theme::accent();
  // An unselected chip gets a flat fill, with the same colour at top and bottom.
  return fillTop();
}

QColor Chip::borderColor() const {
  if (Accessibility::increaseContrast())
    return Theme::contrastBorder();
  // A selected chip's border is fully transparent unless contrast is increased.
  return white(isSelected() ? 0 : 0.14);
}

double Chip::borderWidth() const { return Accessibility::increaseContrast() ? 2 : 1; }

QSize Chip::sizeHint() const {
  // Measured at the full font size, not the shrunk one, so the hint does not depend on the current
  // width.
  QFontMetricsF metrics(Fonts::rounded(kFontSize, QFont::DemiBold));
  return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()) + 2 * kHorizontalPadding)),
          static_cast<int>(std::ceil(metrics.height() + 2 * kVerticalPadding))};
}

// A zero minimum width lets a layout squeeze the chip; titleFont and elision then make the title
// fit.
QSize Chip::minimumSizeHint() const { return {0, sizeHint().height()}; }

void Chip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QRectF shape = rect();
  painter.setPen(Qt::NoPen);
  painter.setBrush(Painting::verticalGradient(shape, fillTop(), fillBottom()));
  painter.drawPath(Painting::capsule(shape));

  QFont font = titleFont();
  QRectF textBox = shape.adjusted(kHorizontalPadding, 0, -kHorizontalPadding, 0);
  painter.setFont(font);
  painter.setPen(textColor());
  painter.drawText(textBox, Qt::AlignCenter | Qt::TextSingleLine,
                   QFontMetricsF(font).elidedText(text(), Qt::ElideRight, textBox.width()));

  // The radius is half the height, matching the capsule's round ends.
  Painting::innerBorder(painter, shape, shape.height() / 2, borderColor(), borderWidth());
}

// A click counts only inside the capsule, not in the rectangle's corners.
bool Chip::hitButton(const QPoint& position) const { return Painting::capsule(rect()).contains(QPointF(position)); }

void Chip::setSelected(bool selected) {
  // An unchanged state causes no repaint.
  if (selected == selected_)
    return;
  selected_ = selected;
  update();
}

}  // namespace pondrel
