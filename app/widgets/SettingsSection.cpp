/*
 * Builds a section as a vertical stack of header, card and footer; rows go into the card's own
 * layout through addRow, and the card paints its rounded background and the hairlines between
 * rows, placing them from the rows' positions and the padding constant that both the painter and
 * the layout use.
 */
#include "app/widgets/SettingsSection.h"

#include "app/widgets/SectionText.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

namespace pondrel {

namespace {

/// The card under a section's header: rounded, filled with the base colour, with a hairline
/// between each two visible rows.
class SectionCard final : public QFrame {
public:
  explicit SectionCard(QWidget* parent) : QFrame(parent) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor line = palette().color(QPalette::Mid);
    painter.setPen(QPen(line, 1));
    painter.setBrush(palette().color(QPalette::Base));
    // Insetting by half a pixel puts the 1-pixel outline on pixel centres, so it stays whole
    // inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // Antialiasing is off for the dividers so each 1-pixel line stays sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    line.setAlphaF(0.5);
    painter.setPen(QPen(line, 1));
    bool first = true;
    for (QObject* child : children()) {
      auto* row = qobject_cast<QWidget*>(child);
      // The cast skips the card's layout, which is also a child; hidden rows get no divider, so
      // hiding a row leaves no double line.
      if (!row || row->isHidden())
        continue;
      if (!first) {
        // Each divider sits kRowPadding above a row's top, inside the 15-pixel gap that the layout
        // spacing of 2 × 7 + 1 leaves between rows.
        int y = row->geometry().top() - kRowPadding;
        painter.drawLine(12, y, width() - 12, y);
      }
      first = false;
    }
  }

public:
  static constexpr int kRowPadding = 7;
};

}  // namespace

SettingsSection::SettingsSection(const QString& header, QWidget* parent)
    : QWidget(parent), header_(SectionText::header(header, this)), card_(new SectionCard(this)),
      rows_(new QVBoxLayout(card_)), footer_(new QLabel(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);

  // An empty header is hidden, so it takes no room in the layout.
  header_->setVisible(!header.isEmpty());
  layout->addWidget(header_);

  rows_->setContentsMargins(12, SectionCard::kRowPadding, 12, SectionCard::kRowPadding);
  rows_->setSpacing(2 * SectionCard::kRowPadding + 1);
  layout->addWidget(card_);

  QFont footerFont = footer_->font();
  footerFont.setPointSizeF(footerFont.pointSizeF() * 0.9);
  footer_->setTextFormat(Qt::PlainText);
  footer_->setFont(footerFont);
  footer_->setForegroundRole(QPalette::PlaceholderText);
  footer_->setWordWrap(true);
  footer_->setContentsMargins(4, 0, 4, 0);
  // Hidden until setFooter gets a non-empty text.
  footer_->hide();
  layout->addWidget(footer_);
}

SettingsSection* SettingsSection::fill(QWidget& owner, const QString& header) {
  auto* layout = new QVBoxLayout(&owner);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* section = new SettingsSection(header, &owner);
  layout->addWidget(section);
  return section;
}

QHBoxLayout* SettingsSection::lineOn(QWidget& row) {
  auto* line = new QHBoxLayout(&row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  return line;
}

QProgressBar* SettingsSection::busyBar(QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  // A 0-to-0 range makes Qt show a busy animation instead of a fill.
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  bar->setFixedSize(48, 8);
  return bar;
}

void SettingsSection::addRow(QWidget* row) {
  row->setParent(card_);
  rows_->addWidget(row);
}

QHBoxLayout* SettingsSection::addLine() {
  auto* row = new QWidget(card_);
  QHBoxLayout* line = lineOn(*row);
  addRow(row);
  return line;
}

void SettingsSection::setFooter(const QString& text) {
  footer_->setText(text);
  footer_->setVisible(!text.isEmpty());
}

}  // namespace pondrel
