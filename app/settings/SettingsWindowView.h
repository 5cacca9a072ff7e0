#pragma once

#include "app/settings/SettingsTab.h"

#include <QMainWindow>

#include <array>
#include <functional>

class QAction;
class QStackedWidget;

namespace pondrel {

/// The settings window: a toolbar of the nine tabs, one chosen at a time, over the page of
/// the chosen tab. Closing it only hides it.
class SettingsWindowView final : public QMainWindow {
  Q_OBJECT

public:
  static constexpr QSize kDefaultSize{720, 640};
  static constexpr QSize kMinimumSize{620, 420};

  /// `pages` holds the page of each tab in `allSettingsTabs` order; a null page shows an
  /// empty one.
  explicit SettingsWindowView(const std::array<QWidget*, 9>& pages, QWidget* parent = nullptr);

  SettingsTab currentTab() const { return current_; }
  /// Shows `tab` without reporting it to `onSelect`.
  void select(SettingsTab tab);
  QWidget* page(SettingsTab tab) const;
  QAction* action(SettingsTab tab) const;

  /// Called with each tab the user chooses.
  std::function<void(SettingsTab)> onSelect;

private:
  QStackedWidget* stack_;
  std::array<QAction*, 9> actions_{};
  SettingsTab current_ = SettingsTab::general;
};

}  // namespace pondrel
