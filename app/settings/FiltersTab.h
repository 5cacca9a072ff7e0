#pragma once

#include "app/settings/FormTab.h"

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace pondrel {

class SettingsSwitch;

struct AlertSettings;
class SettingsStore;

/// Which events may alert at all, and the working hours outside which none takes over.
class FiltersTab : public FormTab {
public:
  explicit FiltersTab(SettingsStore& store, QWidget* parent = nullptr);

  QComboBox* alertMeAbout() const { return alertMeAbout_; }
  QLineEdit* keywordsField() const { return keywords_; }
  QLabel* eventsFooter() const { return eventsFooter_; }
  SettingsSwitch* workingHoursSwitch() const { return workingHours_; }
  QTimeEdit* fromPicker() const { return from_; }
  QTimeEdit* untilPicker() const { return until_; }
  /// Monday first.
  const std::vector<QPushButton*>& dayButtons() const { return dayButtons_; }
  /// Sets the keywords field from the stored list, as each showing of the tab does.
  void fillKeywords();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void display(const AlertSettings& settings);
  void typed(const QString& text);

  SettingsStore& store_;
  QComboBox* alertMeAbout_;
  std::vector<std::pair<SettingsSwitch*, bool AlertSettings::*>> switches_;
  QLineEdit* keywords_;
  QLabel* eventsFooter_;
  SettingsSwitch* workingHours_;
  QTimeEdit* from_;
  QTimeEdit* until_;
  QWidget* daysRow_;
  std::vector<QPushButton*> dayButtons_;
};

}  // namespace pondrel
