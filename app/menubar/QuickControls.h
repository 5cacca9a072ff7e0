#pragma once

#include "app/localization/FormatContext.h"
#include "app/menubar/MenuBarAction.h"
#include "app/menubar/MenuBarState.h"
#include "core/model/AlertSettings.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

namespace pondrel {

class Chip;
class SettingsStore;
class WrappedText;

/// The panel's quick controls, the content of their card: the lead time with its summary, the
/// six switches, the quick timer and the pause. The switches and the lead time write the
/// settings themselves; the timer and the pause leave as a `MenuBarAction`. Built from the
/// state of one rebuild of the panel. Main thread only.
class QuickControls : public QWidget {
public:
  using Send = std::function<void(const MenuBarAction&)>;

  static constexpr std::array<int, 5> leadSeconds = {0, 60, 120, 300, 600};
  static constexpr std::array<int, 3> pauseSeconds = {1800, 3600, 7200};

  /// `paused` says whether the state's pause end lies ahead.
  QuickControls(const MenuBarState& state, bool paused, SettingsStore& store, FormatContext::Source formatContext,
                Send onAction, QWidget* parent = nullptr);

  /// "right at the start", else the lead-time wording starting in lower case.
  static QString leadSummaryText(int leadSeconds);

  /// Whether the settings went from `shown` to `now` by the switches and the lead time
  /// alone, which the controls can show in place.
  static bool showsInPlace(const AlertSettings& shown, const AlertSettings& now);
  /// Brings the switches and the lead time to the stored settings, in place.
  void showStoredSettings();

  /// The running timer's live text, null without a timer.
  WrappedText* timerText() const { return timerText_; }
  WrappedText* leadSummary() const { return leadSummary_; }

private:
  /// Marks the chip of this lead time and says it in the summary, in place.
  void showLeadTime(int seconds);
  QWidget* leadBlock();
  QWidget* timerControl(const std::optional<Date>& endsAt);
  QWidget* pauseControl(bool paused, const std::optional<Date>& pausedUntil);
  void send(const MenuBarAction& action);
  void setFlag(bool AlertSettings::*field, bool value);
  void setLeadTime(int seconds);

  SettingsStore& store_;
  FormatContext::Source formatContext_;
  Send send_;
  WrappedText* timerText_ = nullptr;
  WrappedText* leadSummary_ = nullptr;
  QList<QPair<QPointer<Chip>, int>> leadChips_;
};

}  // namespace pondrel
