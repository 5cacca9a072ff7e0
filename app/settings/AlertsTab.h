#pragma once

#include "app/settings/FormTab.h"
#include "app/sound/AlertSoundPlaying.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTimeEdit;

namespace pondrel {

class SettingsSwitch;

struct AlertSettings;
class SettingsStore;

/// When and where the full-screen alert takes over, its sound, the heads-up banners before
/// it, the snooze lengths, the morning preview and holding off while the screen is shared.
class AlertsTab : public FormTab {
public:
  /// Asks the user for one sound file and returns at once; `picked` is called with the file
  /// once one is chosen, and never when they cancel.
  using SoundFilePicker = std::function<void(QWidget* parent, std::function<void(const std::string& path)> picked)>;

  AlertsTab(SettingsStore& store, AlertSoundPlaying& sounds, SoundFilePicker pickSoundFile = askForSoundFile,
            QWidget* parent = nullptr);

  /// A file dialog for audio files, modal to the settings window only: a nested event loop
  /// would hold up everything behind it, and an application-modal one would keep a
  /// takeover from taking its answer.
  static void askForSoundFile(QWidget* parent, std::function<void(const std::string& path)> picked);

  /// The Sound picker's value: "::custom" for the imported file, else the system sound's name.
  QString soundValue() const;
  void setSoundValue(const QString& value);
  /// Opens the picker; the file chosen is imported as the custom sound.
  void chooseSoundFile();
  void removeSoundFile();

  QComboBox* leadPicker() const { return lead_; }
  QComboBox* inPersonPicker() const { return inPerson_; }
  QComboBox* screensPicker() const { return screens_; }
  QComboBox* soundPicker() const { return sound_; }
  QPushButton* removeSoundButton() const { return removeSound_; }
  QLabel* soundErrorLabel() const { return soundError_; }
  QLabel* eventAlertHelp() const { return eventAlertHelp_; }
  /// 900, 600, 300, 120 seconds.
  const std::vector<SettingsSwitch*>& headsUpSwitches() const { return headsUp_; }
  /// 60, 120, 300, 600, 900 seconds.
  const std::vector<SettingsSwitch*>& snoozeSwitches() const { return snooze_; }
  QTimeEdit* previewTimePicker() const { return previewTime_; }

private:
  // One builder per section, in the order the tab shows them.
  void addTakeoverSection();
  void addSoundSection();
  void addHeadsUpSection();
  void addSnoozeSection();
  void addMorningSection();
  void addSharingSection();
  void display(const AlertSettings& settings);
  void fillSoundPicker(const AlertSettings& settings);
  void preview();
  void useSoundFile(const std::string& path);

  SettingsStore& store_;
  AlertSoundPlaying& sounds_;
  SoundFilePicker pickSoundFile_;
  QComboBox* lead_;
  QComboBox* inPerson_;
  SettingsSwitch* useEventAlerts_;
  QLabel* eventAlertHelp_;
  QComboBox* screens_;
  SettingsSwitch* soundOn_;
  QComboBox* sound_;
  QWidget* soundButtons_;
  QPushButton* removeSound_;
  QLabel* soundError_;
  std::vector<SettingsSwitch*> headsUp_;
  std::vector<SettingsSwitch*> snooze_;
  SettingsSwitch* previewOn_;
  QTimeEdit* previewTime_;
  SettingsSwitch* holdWhileSharing_;
};

}  // namespace pondrel
