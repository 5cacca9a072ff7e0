#pragma once

#include "app/settings/SettingsTab.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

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
  /// Takes `tab`'s page out of the window, for a picture of the page alone; the window then
  /// shows an empty page for that tab.
  std::unique_ptr<QWidget> takePage(SettingsTab tab);
  QAction* action(SettingsTab tab) const;

  /// Called with each tab the user chooses.
  std::function<void(SettingsTab)> onSelect;

private:
  QStackedWidget* stack_;
  /// The tabs' pages as given; a page that does not scroll itself sits in a scroll area.
  std::array<QWidget*, 9> pages_{};
  std::array<QAction*, 9> actions_{};
  SettingsTab current_ = SettingsTab::general;
};

}  // namespace pondrel
