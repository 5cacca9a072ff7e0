/*
 * Builds the Automation page: a switch for links and session-bus commands, with an example that
 * shows only while it is on, and two pickers that store which of the user's shortcuts runs at a
 * takeover and at a join. The pickers are filled from names_, which stays empty until
 * loadShortcutNames runs on each show of the page; until then a stored shortcut appears by its
 * name alone. refresh sets every control from the store at construction, on each settingsChanged
 * and after each names read.
 */
#include "app/settings/AutomationTab.h"

#include "app/localization/L10n.h"
#include "app/localization/SettingsText.h"
#include "app/settings/SettingsView.h"
#include "app/state/SettingsStore.h"
#include "app/widgets/SectionText.h"
#include "app/widgets/SettingsRow.h"
#include "app/widgets/SettingsSection.h"
#include "app/widgets/SettingsSwitch.h"
#include "platform/system/BackgroundWork.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace pondrel {

namespace {

// Footer shown while links are on; refresh swaps it for the off text and passes either through
// settingsText.
constexpr const char* kOnFooter =
    "Scripts and other apps can open a link that starts with pondrel:// to take over the screen, start a timer, or "
    "pause alerts. The same commands answer on the session bus under com.pondrel.Pondrel.Shortcuts1 (pause, resume, "
    "timers, next meeting) and com.pondrel.Pondrel.Script1 (also alerts of your own), as the gdbus command above "
    "shows.";
constexpr const char* kOffFooter =
    "Off: pondrel:// links and the Pondrel commands on the session bus do nothing. Turn this on to use them.";

}  // namespace

AutomationTab::AutomationTab(SettingsStore& store, std::function<std::vector<std::string>()> listShortcuts,
                             std::optional<std::vector<std::string>> sampleNames, QWidget* parent)
    : SettingsPage(parent), store_(store), listShortcuts_(std::move(listShortcuts)),
      sampleNames_(std::move(sampleNames)) {
  linksSection_ = new SettingsSection(settingsText("Links and scripts"));
  links_ = new SettingsSwitch;
  linksSection_->addRow(new SettingsRow(settingsText("Let links and scripts trigger alerts"), links_));
  SettingsView::switchBinding(*links_, store_, &AlertSettings::linksEnabled);

  exampleRow_ = new QWidget;
  auto* exampleLayout = new QVBoxLayout(exampleRow_);
  exampleLayout->setContentsMargins(0, 0, 0, 0);
  exampleLayout->setSpacing(6);
  example_ = new QLabel(QString::fromUtf8(kExampleLink));
  command_ = new QLabel(QString::fromUtf8(kExampleCommand));
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // The fixed-width system font, at 95 percent of the label's own point size.
  mono.setPointSizeF(example_->font().pointSizeF() * 0.95);
  // Plain text so the link and quotes show as typed; selectable so the command can be copied by
  // hand.
  for (QLabel* label : {example_, command_}) {
    label->setFont(mono);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  }
  exampleLayout->addWidget(example_);
  copy_ = new QPushButton(settingsText("Copy this example"));
  exampleLayout->addWidget(copy_, 0, Qt::AlignLeft);
  exampleLayout->addWidget(command_);
  connect(copy_, &QPushButton::clicked, this, [] {
    // A fresh data object, so nothing else that was on the clipboard stays with the link.
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(kExampleLink));
    // The clipboard takes ownership of the data object.
    QApplication::clipboard()->setMimeData(data);
  });
  linksSection_->addRow(exampleRow_);
  addSection(linksSection_);

  auto* run = new SettingsSection(settingsText("Run a shortcut"));
  takeover_ = new QComboBox;
  join_ = new QComboBox;
  for (QComboBox* picker : {takeover_, join_}) {
    picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    picker->setMinimumContentsLength(12);
    connect(picker, &QComboBox::activated, this, [this, picker](int index) { choose(*picker, index); });
  }
  run->addRow(new SettingsRow(settingsText("When an alert takes over"), takeover_));
  run->addRow(new SettingsRow(settingsText("When I join a meeting"), join_));
  run->setFooter(settingsText(
      "Runs one of your shortcuts: the executable files in ~/.config/Pondrel/shortcuts, for example one that sets "
      "your Slack status or dims the lights. The shortcut gets the path of a JSON file describing the meeting or alert "
      "as its only argument. Test takeover runs it too. Nothing leaves this computer unless your shortcut sends it."));
  addSection(run);

  connect(&store_, &SettingsStore::settingsChanged, this, &AutomationTab::refresh);
  refresh();
}

std::vector<AutomationTab::Choice> AutomationTab::pickerChoices(const std::vector<std::string>& names,
                                                                const std::optional<std::string>& selected) {
  // Example: names {a, b} with c stored give None, a, b and "Not found (c)"; with no names yet
  // they give None and c. A stored name that is in the list adds nothing extra.
  std::vector<Choice> choices{{L10n::text("None"), std::nullopt}};
  for (const std::string& name : names)
    choices.push_back({name, name});
  if (selected && std::find(names.begin(), names.end(), *selected) == names.end())
    choices.push_back({names.empty() ? *selected : L10n::format("Not found (%@)", {*selected}), *selected});
  return choices;
}

void AutomationTab::fill(QComboBox& picker, const std::optional<std::string>& selected) {
  QSignalBlocker blocker(&picker);
  picker.clear();
  int current = 0;
  for (const Choice& choice : pickerChoices(names_, selected)) {
    // Compares optionals: with nothing stored, the None item matches and current stays 0;
    // otherwise the stored name's item is selected.
    if (choice.name == selected)
      current = picker.count();
    // The user's file names, and a stored name that may have been edited by hand.
    picker.addItem(SectionText::bounded(choice.label),
                   choice.name ? QVariant(QString::fromStdString(*choice.name)) : QVariant());
  }
  picker.setCurrentIndex(current);
}

void AutomationTab::choose(QComboBox& picker, int index) {
  QVariant data = picker.itemData(index);
  std::optional<std::string> name;
  // The None item holds an invalid QVariant, which leaves name empty.
  if (data.isValid())
    name = data.toString().toStdString();
  AlertSettings next = store_.settings();
  (&picker == takeover_ ? next.shortcutOnTakeover : next.shortcutOnJoin) = name;
  store_.setSettings(next);
}

void AutomationTab::refresh() {
  const AlertSettings& settings = store_.settings();
  {
    QSignalBlocker blocker(links_);
    links_->setChecked(settings.linksEnabled);
  }
  // The example row is hidden while links are off, and the footer switches to the off text.
  exampleRow_->setVisible(settings.linksEnabled);
  linksSection_->setFooter(settingsText(settings.linksEnabled ? kOnFooter : kOffFooter));
  fill(*takeover_, settings.shortcutOnTakeover);
  fill(*join_, settings.shortcutOnJoin);
}

void AutomationTab::loadShortcutNames() {
  if (sampleNames_) {
    // Sample names replace the disk read entirely and are shown at once.
    names_ = *sampleNames_;
    refresh();
    return;
  }
  if (!listShortcuts_)
    return;
  // Each read gets a number; a result whose number is not the latest is dropped, so a slow earlier
  // read cannot overwrite a newer one when the page is shown twice quickly.
  const int asked = ++namesAsked_;
  BackgroundWork::run(this, listShortcuts_, [this, asked](std::vector<std::string> names) {
    if (asked != namesAsked_)
      return;
    names_ = std::move(names);
    refresh();
  });
}

void AutomationTab::showEvent(QShowEvent* event) {
  // Names are read again on every show, so shortcuts added while the page was hidden appear.
  loadShortcutNames();
  SettingsPage::showEvent(event);
}

}  // namespace pondrel
