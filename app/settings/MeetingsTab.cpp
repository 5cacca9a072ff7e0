/*
 * Builds the Meetings page from FormTab helpers: switches tied to AlertSettings through
 * SettingsView::switchBinding, a browser picker, a running-late message field and a section
 * supplied by the caller. Each edit copies the store's current settings, changes one field and
 * writes the whole struct back. settingsChanged then calls display, which pushes every field into
 * the widgets with signals blocked. The browser list is read only in refreshBrowsers, which each
 * showEvent calls, so until the first showing the picker is built from an empty list.
 */
#include "app/settings/MeetingsTab.h"

#include "app/localization/L10n.h"
#include "app/localization/LocalizedRunningLate.h"
#include "app/settings/SettingsView.h"
#include "app/state/SettingsStore.h"
#include "app/widgets/SectionText.h"
#include "app/widgets/SettingsSwitch.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace pondrel {

MeetingsTab::MeetingsTab(SettingsStore& store, BrowserList browsers, QWidget* slackSection, QWidget* parent)
    : FormTab(parent), store_(store), readBrowsers_(std::move(browsers)) {
  Section links = addSection(tr("Meeting links"));
  zoom_ = addSwitch(links, tr("Open Zoom links in the Zoom app"));
  SettingsView::switchBinding(*zoom_, store_, &AlertSettings::openZoomInApp);
  teams_ = addSwitch(links, tr("Open Teams links in the Teams app"));
  SettingsView::switchBinding(*teams_, store_, &AlertSettings::openTeamsInApp);
  browserPicker_ = addPicker(links, tr("Open other meeting links in"));
  // activated fires only on a user's choice, so the picker's own rebuilding never reaches the
  // store; a null item value maps to nullopt, the default browser.
  connect(browserPicker_, &QComboBox::activated, this, [this](int index) {
    QVariant data = browserPicker_->itemData(index);
    AlertSettings settings = store_.settings();
    settings.meetingBrowserBundleID =
        data.isNull() ? std::nullopt : std::optional<std::string>(data.toString().toStdString());
    store_.setSettings(settings);
  });
  pauseMedia_ = addSwitch(links, tr("Pause music and videos when I join a meeting"));
  SettingsView::switchBinding(*pauseMedia_, store_, &AlertSettings::pauseMediaOnJoin);
  footer(links, tr("Join goes straight into Zoom or Teams with no browser tab left behind. If the app isn't "
                   "installed, the link opens in the browser instead. Pausing only happens to players that are open "
                   "and playing."));

  Section late = addSection(tr("Running late"));
  runningLate_ = addSwitch(late, tr("Show a \"Running late\" button"));
  SettingsView::switchBinding(*runningLate_, store_, &AlertSettings::runningLateEnabled);
  message_ = addTextField(late, tr("Message"), tr(AlertSettings::kDefaultRunningLateMessage));
  // Stored exactly as typed: what a blank or default message means is the draft's business.
  connect(message_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // The text is copied into a fresh copy of the settings, so other fields keep the store's
    // current values.
    AlertSettings settings = store_.settings();
    settings.runningLateMessage = text.toStdString();
    store_.setSettings(settings);
  });
  footer(late, tr("The button is on meeting alerts. It copies your message. When your calendar knows who organized "
                  "the meeting, it also opens a mail draft to them. You press send, and the app never sends "
                  "anything. The alert comes back at the start time."));

  addForeignSection(slackSection);

  // Every store change, including this tab's own writes, redraws the whole form.
  connect(&store_, &SettingsStore::settingsChanged, this, &MeetingsTab::display);
  // Shows the stored values once before any store change arrives.
  display(store_.settings());
}

void MeetingsTab::showEvent(QShowEvent* event) {
  refreshBrowsers();
  FormTab::showEvent(event);
}

void MeetingsTab::refreshBrowsers() {
  // A null reader gives no browsers, so the picker lists only the default browser and, if one is
  // chosen, its not-installed entry.
  browsers_ = readBrowsers_ ? readBrowsers_() : std::vector<MeetingLinkLaunching::Browser>{};
  fillBrowserPicker(store_.settings());
}

void MeetingsTab::fillBrowserPicker(const AlertSettings& settings) {
  // Clearing and refilling would otherwise emit the picker's index-change signals.
  QSignalBlocker blocker(browserPicker_);
  browserPicker_->clear();
  // Item 0 holds a null value, which is how both the activated handler and the branch below
  // recognise the default browser.
  browserPicker_->addItem(tr("The default browser"), QVariant());
  // Names as the browsers' desktop entries give them.
  for (const MeetingLinkLaunching::Browser& browser : browsers_)
    browserPicker_->addItem(SectionText::bounded(browser.name), QString::fromStdString(browser.bundleID));
  const std::optional<std::string>& chosen = settings.meetingBrowserBundleID;
  if (!chosen) {
    browserPicker_->setCurrentIndex(0);
    return;
  }
  // Compares bundle IDs exactly; the names are only for display.
  bool installed = std::any_of(browsers_.begin(), browsers_.end(), [&](const MeetingLinkLaunching::Browser& browser) {
    return browser.bundleID == *chosen;
  });
  // Keeps a browser that is gone visible and selected until the user picks another.
  if (!installed)
    browserPicker_->addItem(SectionText::bounded(L10n::format("Not installed (%@)", {*chosen})),
                            QString::fromStdString(*chosen));
  // The chosen ID is now either an installed entry or the appended one, so findData finds a row;
  // with duplicate IDs it picks the first.
  browserPicker_->setCurrentIndex(browserPicker_->findData(QString::fromStdString(*chosen)));
}

void MeetingsTab::display(const AlertSettings& settings) {
  // The four switches are set with their signals blocked, so showing a value never writes it back
  // through switchBinding.
  for (auto [box, on] :
       {std::pair{zoom_, settings.openZoomInApp}, std::pair{teams_, settings.openTeamsInApp},
        std::pair{pauseMedia_, settings.pauseMediaOnJoin}, std::pair{runningLate_, settings.runningLateEnabled}}) {
    QSignalBlocker blocker(box);
    box->setChecked(on);
  }
  fillBrowserPicker(settings);
  // The field is compared with the boxText form of the stored message, not with the raw stored
  // string.
  QString shown = QString::fromStdString(LocalizedRunningLate::boxText(settings.runningLateMessage));
  // Rewriting the text while the user types would move the cursor; the field already holds it.
  if (message_->text() != shown && !message_->hasFocus()) {
    QSignalBlocker blocker(message_);
    message_->setText(shown);
    message_->setCursorPosition(0);
  }
  // Turning running late off disables the field but keeps its message.
  message_->setEnabled(settings.runningLateEnabled);
}

}  // namespace pondrel
