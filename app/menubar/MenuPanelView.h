#pragma once

#include "app/localization/FormatContext.h"
#include "app/menubar/MenuBarAction.h"
#include "app/menubar/MenuBarState.h"
#include "core/model/AlertSettings.h"
#include "core/model/AttentionAlert.h"
#include "core/model/MeetingEvent.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace pondrel {

class Chip;
class MenuPanelModel;
class QuickControls;
class WrappedText;
class SettingsStore;

/// The panel of the tray item, 348 wide: the header with the state pill, the agent alerts
/// waiting on the user and those finished, a card when a calendar sign-in stopped, the next
/// meeting with up to four later ones (or why there are none), the quick controls and the
/// footer. It is exactly as tall as its content up to the model's height limit and scrolls
/// beyond it. Every request leaves as one `MenuBarAction`; the only direct writes are to
/// the settings (lead time, the six switches, a meeting's mute). A change of the switches or
/// the lead time is shown in place, so the switch slides and hover stays where it is; any
/// other change of the state or the settings builds the tree again, so every colour and row
/// is read afresh. Main thread only.
class MenuPanelView : public QWidget {
  Q_OBJECT
public:
  using ActionHandler = std::function<void(const MenuBarAction&)>;

  static constexpr int kWidth = 348;
  static constexpr int kPadding = 16;
  static constexpr int kSpacing = 14;
  /// Up to this many alerts lie in a plain stack; more go into their own scroll view.
  static constexpr std::size_t kPlainAlertLimit = 7;
  static constexpr std::size_t kLaterLimit = 4;

  /// Writes times as `formatContext` says at each rebuild.
  MenuPanelView(MenuPanelModel& model, SettingsStore& store, FormatContext::Source formatContext,
                ActionHandler onAction, QWidget* parent = nullptr);
  ~MenuPanelView() override;

  /// True while the state's pause end lies after the current time.
  bool isPaused() const;

  /// Builds the tree again now; changes of the model or the settings do it on the next
  /// turn of the event loop, so a control never disappears under its own click.
  void rebuild();

  /// Height of the waiting list's scroll view for a panel height limit.
  static int waitingListHeight(double maxHeight);
  /// The waiting alerts (state order) and the finished ones (reverse state order).
  static std::pair<std::vector<AttentionAlert>, std::vector<AttentionAlert>> splitWaiting(
      const std::vector<AttentionAlert>& alerts);

  /// The scroll view of the whole column, and the column inside it.
  QScrollArea* scrollArea() const { return scroll_; }
  QWidget* column() const { return column_; }
  /// The waiting list's own scroll view; null while the alerts lie in a plain stack.
  QScrollArea* waitingScroll() const { return waitingScroll_; }
  /// The running timer's live text, null without a timer.
  WrappedText* timerText() const;
  WrappedText* leadSummary() const;
  /// The chip with this title, or null.
  Chip* chip(const QString& title) const;

  QSize sizeHint() const override { return size(); }

signals:
  /// After a rebuild changed the panel's size.
  void sizeChanged(QSize size);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void stateChanged();
  void settingsChanged();
  /// Shows the switches, the lead time and its summary as the settings now say.
  void updateInPlace();
  void scheduleRebuild();
  void send(const MenuBarAction& action);
  void toggleMute(const MeetingEvent& event);

  QWidget* header();
  QWidget* waitingList();
  QWidget* waitingSections(const std::vector<AttentionAlert>& waiting, const std::vector<AttentionAlert>& finished);
  QWidget* noticeCard(const char* label, const char* symbol, const QString& text, const char* button,
                      MenuBarAction action);
  QWidget* laterList();
  QWidget* emptyCard();
  QWidget* controls();
  QWidget* footer();

  MenuPanelModel& model_;
  SettingsStore& store_;
  FormatContext::Source formatContext_;
  ActionHandler onAction_;
  QScrollArea* scroll_ = nullptr;
  QPointer<QWidget> column_;
  QScrollArea* waitingScroll_ = nullptr;
  QPointer<QuickControls> quickControls_;
  bool rebuildPending_ = false;
  /// What the tree was last built from.
  MenuBarState builtState_;
  double builtMaxHeight_ = 0;
  AlertSettings builtSettings_;
};

}  // namespace pondrel
