#include "app/widgets/SectionText.h"

#include "app/theme/TextBounds.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace pondrel::SectionText {

namespace {

/// A name gets the characters of one line, which a settings row wraps into a few.
constexpr int kNameLines = 1;

}  // namespace

QString bounded(const std::string& text) {
  // Only the head of a long text is decoded: four bytes at most per character, and more
  // characters than the cut and the look past it need. A character the byte cut splits lies
  // beyond both.
  const std::size_t head = 4 * static_cast<std::size_t>(kNameLines * TextBounds::kCharactersPerLine + 128);
  if (text.size() <= head)
    return bounded(plain(text));
  return bounded(QString::fromUtf8(text.data(), static_cast<qsizetype>(head)));
}

QString bounded(const QString& text) { return TextBounds::shownPart(text, kNameLines); }

QColor secondary(const QWidget& like) {
  QColor color = like.palette().color(QPalette::WindowText);
  color.setAlphaF(0.6);
  return color;
}

QColor orange() { return QColor(0xE0, 0x70, 0x10); }
QColor red() { return QColor(0xD0, 0x30, 0x30); }

QLabel* header(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  label->setWordWrap(true);
  return label;
}

QLabel* note(const QString& text, QWidget* parent, bool caption) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  if (caption) {
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
  }
  return label;
}

QLabel* problem(const QString& text, QWidget* parent, bool caption) {
  QLabel* label = note(text, parent, caption);
  setColor(*label, orange());
  return label;
}

void setColor(QLabel& label, const QColor& color) {
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, color);
  label.setPalette(palette);
}

void showText(QLabel& label, const std::optional<std::string>& text) {
  label.setText(text ? TextBounds::shownPart(plain(*text), 0) : QString());
  label.setVisible(text.has_value());
}

}  // namespace pondrel::SectionText
