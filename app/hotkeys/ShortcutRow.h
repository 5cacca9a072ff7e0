#pragma once

#include "app/hotkeys/GlobalShortcutKeys.h"

#include <QWidget>

#include <vector>

class QKeyEvent;
class QLabel;
class QPushButton;
class QToolButton;

namespace pondrel {

class ShortcutStore;
class WorkspaceActions;

/// The settings row of one hot-key action: its label, a button that shows the combination
/// and records a new one, and a button that removes it. While recording, the row takes every
/// key press of the application and keeps `ShortcutStore::isRecording` set, so no hot key is
/// grabbed and the typed combination reaches the row. Esc alone cancels, Delete or Forward
/// Delete alone removes, Control, Alt or Super with a labelled key records; anything else
/// beeps and recording goes on. Hiding the row (closing the window, another tab) stops it.
class ShortcutRow : public QWidget {
  Q_OBJECT

public:
  ShortcutRow(ShortcutAction action, ShortcutStore& store, WorkspaceActions& workspace, QWidget* parent = nullptr);
  ~ShortcutRow() override;

  /// One row for each action, in the order the settings list them, without a parent yet.
  static std::vector<QWidget*> forEveryAction(ShortcutStore& store, WorkspaceActions& workspace);

  ShortcutAction action() const { return action_; }
  bool isRecording() const { return recording_; }
  QPushButton* recordButton() const { return recordButton_; }
  QToolButton* removeButton() const { return removeButton_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void start();
  void stop();
  void handle(const QKeyEvent& event);
  void refresh();

  ShortcutAction action_;
  ShortcutStore& store_;
  WorkspaceActions& workspace_;
  bool recording_ = false;
  bool monitoring_ = false;
  QLabel* title_ = nullptr;
  QPushButton* recordButton_ = nullptr;
  QToolButton* removeButton_ = nullptr;
};

}  // namespace pondrel
