#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace pondrel {

/// The page of one settings tab: a vertically scrolling column of sections on one uniform
/// background, at least `kSectionGap` pixels apart. Any widget can be a section, so the
/// sections other areas build sit in the same column.
class SettingsPage : public QScrollArea {
  Q_OBJECT

public:
  static constexpr int kSectionGap = 48;
  static constexpr int kMargin = 20;

  explicit SettingsPage(QWidget* parent = nullptr);

  /// Adds `section` below the others; nothing for null. A hidden section takes no room.
  void addSection(QWidget* section);

private:
  QVBoxLayout* sections_;
};

}  // namespace pondrel
