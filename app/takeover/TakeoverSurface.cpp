#include "app/takeover/TakeoverSurface.h"

#include "app/localization/L10n.h"
#include "app/takeover/TakeoverColumn.h"
#include "app/theme/Accessibility.h"
#include "app/theme/Fonts.h"
#include "app/theme/Painting.h"
#include "app/theme/Theme.h"
#include "app/widgets/WrappedText.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace pondrel {

namespace {

constexpr double kLabelSize = 15;
constexpr double kLabelTracking = 5;
constexpr double kKeyHintSize = 14;

}  // namespace

TakeoverSurface::TakeoverSurface(bool largeText, double spacing, ActionHandler onAction, QWidget* parent)
    : QWidget(parent), scale_(alertTextScale(largeText)), onAction_(std::move(onAction)),
      column_(new TakeoverColumn(spacing, QMargins(kPadding, kPadding, kPadding, kPadding), this)) {
  Fonts::ensureLoaded();
  setAttribute(Qt::WA_TranslucentBackground);
  label_ = new WrappedText(QString::fromStdString(L10n::text("PONDREL")),
                           {.font = alertFont(kLabelSize, QFont::Bold, scale_),
                            .color = dimmed(0.62),
                            .maxLines = 1,
                            .alignment = Qt::AlignHCenter,
                            .letterSpacing = kLabelTracking});
  // Decoration: the window title already names the application.
  label_->setAccessibleName(QString());
  column_->add(label_);
  column_->setGoes(label_, kLabelGoes);
  column_->setSpacingGives(kRoomGives, kSpacingFloor, kPaddingFloor);
  // A change of the desktop's contrast preference redraws the dimmed texts.
  connect(&Accessibility::source(), &DisplayPreferencesSource::changed, this, [this] { update(); });
}

TakeoverSurface::~TakeoverSurface() = default;

void TakeoverSurface::setHeadline(WrappedText* title, WrappedText* live) {
  title_ = title;
  live_ = live;
  column_->setShrinks(title, kTitleShrinks, [title](int width) { return title->heightAtSmallestScale(width); });
  updateTitleFloor();
}

double TakeoverSurface::titleFloor() const {
  double floor = live_ ? Fonts::designSize(live_->textFont()) : 0;
  if (scale_ > 1)
    floor = std::max(floor, plainTitleSize_);
  return floor;
}

double TakeoverSurface::plainTitleSize() {
  if (size() == plainMeasuredAt_)
    return plainTitleSize_;
  if (!plain_)
    plain_ = withoutLargeText();
  if (!plain_ || !plain_->title_)
    return 0;
  // Never shown, so its layout runs here rather than on resize events.
  plain_->setGeometry(rect());
  plain_->arrange();
  plain_->column_->relayout();
  plainMeasuredAt_ = size();
  plainTitleSize_ = Fonts::designSize(plain_->title_->fittedFont());
  return plainTitleSize_;
}

void TakeoverSurface::updateTitleFloor() {
  if (!title_)
    return;
  if (scale_ > 1 && !size().isEmpty())
    plainTitleSize();
  // The floor holds only while the title gives way to the screen's height: fitting a long
  // title into its lines may take it further down, to the title's own smallest scale.
  double natural = Fonts::designSize(title_->textFont());
  if (natural > 0)
    title_->setShortHeightScale(std::clamp(titleFloor() / natural, 0.01, 1.0));
}

void TakeoverSurface::send(const TakeoverAction& action) {
  ActionHandler handler = onAction_;
  if (handler)
    handler(action);
}

std::function<QColor()> TakeoverSurface::dimmed(double opacity) {
  return [opacity] { return Theme::dimmedWhite(opacity); };
}

WrappedText* TakeoverSurface::makeKeyHint(const QString& text) {
  auto* hint = new WrappedText(text, {.font = alertFont(kKeyHintSize, QFont::Medium, scale_),
                                      .color = dimmed(0.62),
                                      .minimumScale = kKeyHintSmallest,
                                      .alignment = Qt::AlignHCenter});
  // The buttons' own hints say the same to the screen reader.
  hint->setAccessibleName(QString());
  return hint;
}

void TakeoverSurface::letShrink(TakeoverColumn* column, QWidget* child, WrappedText* text, int order, int padding) {
  column->setShrinks(child, order, [text, padding](int) { return text->smallestHeight() + padding; });
}

void TakeoverSurface::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(rect(), Painting::withAlpha(Theme::background(), kBackgroundOpacity));
}

void TakeoverSurface::arrange() {
  updateTitleFloor();
  // What does not fit the screen's height gives way rather than run off its edges.
  column_->setAvailableHeight(height());
  int height = column_->heightForWidth(width());
  column_->setGeometry(0, std::max(0, (this->height() - height) / 2), width(), height);
}

void TakeoverSurface::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrange();
}

bool TakeoverSurface::event(QEvent* event) {
  if (event->type() == QEvent::LayoutRequest)
    arrange();
  return QWidget::event(event);
}

}  // namespace pondrel
