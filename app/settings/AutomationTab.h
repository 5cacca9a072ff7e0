#pragma once

#include "app/settings/SettingsPage.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace pondrel {

class SettingsSection;
class SettingsStore;
class SettingsSwitch;

/// The Automation tab: the switch of the links and the session-bus commands, with an example
/// link and an example command while it is on, and the user's shortcuts that run at a
/// takeover and at a join.
class AutomationTab final : public SettingsPage {
  Q_OBJECT

public:
  /// The link "Copy this example" puts on the clipboard.
  static constexpr const char* kExampleLink =
      "pondrel://alert?title=Laundry%20is%20done&body=Move%20it%20to%20the%20dryer";
  /// The same alert asked for over the session bus, shown beside the link.
  static constexpr const char* kExampleCommand =
      "gdbus call --session --dest com.pondrel.Pondrel --object-path /com/pondrel/Pondrel --method "
      "com.pondrel.Pondrel.Script1.ShowAlert 'Laundry is done' \"{'body': <'Move it to the dryer'>}\"";

  /// `listShortcuts` gives the user's shortcut names; it reads the disk, so it runs away
  /// from the main thread and must touch nothing the main thread owns. `sampleNames`, when
  /// present, is shown instead and the list is never asked for.
  AutomationTab(SettingsStore& store, std::function<std::vector<std::string>()> listShortcuts,
                std::optional<std::vector<std::string>> sampleNames = std::nullopt, QWidget* parent = nullptr);

  SettingsSwitch* linksSwitch() const { return links_; }
  QLabel* exampleLink() const { return example_; }
  QLabel* exampleCommand() const { return command_; }
  QPushButton* copyButton() const { return copy_; }
  SettingsSection* linksSection() const { return linksSection_; }
  QComboBox* takeoverPicker() const { return takeover_; }
  QComboBox* joinPicker() const { return join_; }

  /// Reads the shortcut names again in the background and shows them once read (the sample
  /// names at once); done each time the tab is shown.
  void loadShortcutNames();
  /// Sets every control from the store.
  void refresh();

  /// The choices of a picker over `names` with `selected` stored: "None" (no value), each
  /// name, and, when `selected` is not among them, the stored name, labelled with the name
  /// alone while `names` is empty, else "Not found (<name>)".
  struct Choice {
    std::string label;
    std::optional<std::string> name;
    bool operator==(const Choice&) const = default;
  };
  static std::vector<Choice> pickerChoices(const std::vector<std::string>& names,
                                           const std::optional<std::string>& selected);

protected:
  void showEvent(QShowEvent* event) override;

private:
  void fill(QComboBox& picker, const std::optional<std::string>& selected);
  void choose(QComboBox& picker, int index);

  SettingsStore& store_;
  std::function<std::vector<std::string>()> listShortcuts_;
  std::optional<std::vector<std::string>> sampleNames_;
  std::vector<std::string> names_;
  /// Counts the readings asked for, so that an older one finishing late is dropped.
  int namesAsked_ = 0;
  SettingsSection* linksSection_ = nullptr;
  SettingsSwitch* links_ = nullptr;
  QWidget* exampleRow_ = nullptr;
  QLabel* example_ = nullptr;
  QLabel* command_ = nullptr;
  QPushButton* copy_ = nullptr;
  QComboBox* takeover_ = nullptr;
  QComboBox* join_ = nullptr;
};

}  // namespace pondrel
