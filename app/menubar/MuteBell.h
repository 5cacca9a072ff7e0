#pragma once

#include "app/widgets/HoverButton.h"

#include <QColor>

#include <string>

namespace pondrel {

/// The per-meeting mute button of the next-up card and the later rows: a bell (a struck-out
/// bell in the highlight colour while muted) on a small capsule.
class MuteBell : public HoverButton {
  Q_OBJECT
public:
  static constexpr int kWidth = 26;
  static constexpr int kHeight = 24;

  MuteBell(bool muted, std::function<void()> action, QWidget* parent = nullptr);

  bool isMuted() const { return muted_; }
  std::string symbol() const;
  QColor symbolColor() const;
  QColor fillColor() const;

  QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  bool muted_;
};

}  // namespace pondrel
