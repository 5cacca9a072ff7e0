#pragma once

#include "app/localization/FormatContext.h"
#include "core/base/Date.h"
#include "core/model/AttentionAlert.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QTimer;

namespace pondrel {

class HoverButton;
class WrappedText;

/// One attention alert in the panel's waiting or finished list: a stripe, the title, the
/// one-line body and a detail line of source, kind and age that redraws every 30 seconds.
/// Clicking the row opens the alert; the small cross takes it off the list. A finished alert
/// is drawn quieter and worded in the past tense. Times come from the format context it
/// is given.
class WaitingRow : public QWidget {
  Q_OBJECT
public:
  static constexpr int kDetailTickMilliseconds = 30'000;

  WaitingRow(AttentionAlert alert, FormatContext context, std::function<void()> onOpen, std::function<void()> onClear,
             QWidget* parent = nullptr);

  const AttentionAlert& alert() const { return alert_; }
  bool isHovering() const { return hovering_; }

  /// The title, or "Untitled session".
  QString title() const;
  /// "Claude · Asked a question · 5 min", or "Claude · Finished 5 min ago".
  QString detail(Date now) const;
  /// The stripe: faint white for a finished alert, the highlight otherwise.
  QColor stripeColor() const;
  QColor backgroundColor() const;

  QAbstractButton* openButton() const { return open_; }
  HoverButton* clearButton() const { return clear_; }
  WrappedText* titleText() const { return title_; }
  /// Null when the body is empty.
  WrappedText* bodyText() const { return body_; }
  WrappedText* detailText() const { return detail_; }

  /// Redraws the detail line for the context's current time; the row's timer calls it.
  void tick();

protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  AttentionAlert alert_;
  FormatContext context_;
  bool hovering_ = false;
  QAbstractButton* open_ = nullptr;
  HoverButton* clear_ = nullptr;
  WrappedText* title_ = nullptr;
  WrappedText* body_ = nullptr;
  WrappedText* detail_ = nullptr;
  QTimer* ticker_ = nullptr;
};

}  // namespace pondrel
