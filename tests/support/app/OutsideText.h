#pragma once

#include "platform/files/InotifyEvents.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <string>

namespace pondrel::testing {

/// A text from outside (a calendar's name, an agent's body, an address) that Qt would draw in
/// bold and with a picture it loads from a file of this test, were it taken for rich text; and
/// a watch that tells whether anything opened that file.
class MarkupBait {
public:
  MarkupBait() {
    imagePath_ = dir_.filePath(QStringLiteral("bait.png"));
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    picture.save(imagePath_);
    text_ = QStringLiteral("<b>x</b><img src=\"%1\">").arg(imagePath_);
    watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(watch_, imagePath_.toLocal8Bit().constData(), IN_OPEN);
  }
  ~MarkupBait() { close(watch_); }
  MarkupBait(const MarkupBait&) = delete;
  MarkupBait& operator=(const MarkupBait&) = delete;

  const QString& text() const { return text_; }
  std::string utf8() const { return text_.toStdString(); }

  /// Whether the picture was opened since the last call (or since the bait was made).
  bool pictureOpened() const {
    bool opened = false;
    drainInotifyEvents(watch_, [&](const inotify_event&) { opened = true; });
    return opened;
  }

private:
  QTemporaryDir dir_;
  QString imagePath_;
  QString text_;
  int watch_ = -1;
};

/// What a tooltip reads as once Qt has made its guess at rich text.
inline QString toolTipAsShown(const QString& toolTip) {
  if (!Qt::mightBeRichText(toolTip))
    return toolTip;
  QTextDocument document;
  document.setHtml(toolTip);
  return document.toPlainText();
}

/// The labels and tooltips under `root` that showed a text.
struct Showings {
  int labels = 0;
  int toolTips = 0;
  bool operator==(const Showings&) const = default;
};

inline void PrintTo(const Showings& showings, std::ostream* out) {
  *out << showings.labels << " labels, " << showings.toolTips << " tooltips";
}

/// Draws every label under `root` and shows every tooltip there as a hover would, and counts
/// those that read `text` exactly as it stands. A label drawn as rich text or a tooltip whose
/// markup Qt follows reads otherwise and is not counted.
inline Showings showEverything(QWidget& root, const QString& text) {
  Showings found;
  root.adjustSize();
  QList<QWidget*> widgets = root.findChildren<QWidget*>();
  widgets.prepend(&root);
  for (QWidget* widget : widgets) {
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->text().contains(text)) {
      (void)label->sizeHint();
      (void)label->grab();
      bool plain = label->textFormat() == Qt::PlainText ||
                   (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
      found.labels += plain && label->text() == text;
    }
    QString tip = widget->toolTip();
    if (tip.isEmpty())
      continue;
    QToolTip::showText(widget->mapToGlobal(QPoint(1, 1)), tip, widget);
    QLabel* shown = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->inherits("QTipLabel") && top->isVisible())
        shown = qobject_cast<QLabel*>(top);
    if (!shown) {
      ADD_FAILURE() << "no tooltip shows " << tip.toStdString();
      continue;
    }
    (void)shown->grab();
    found.toolTips += toolTipAsShown(shown->text()) == text;
    // Gone at once: a tip hidden the usual way fades out over a while, a child of the widget.
    delete shown;
  }
  return found;
}

}  // namespace pondrel::testing
