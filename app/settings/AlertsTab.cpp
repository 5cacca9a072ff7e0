/*
 * Builds the Alerts settings tab as six form sections and keeps its controls in step with the
 * SettingsStore. Each control's handler copies the store's current AlertSettings, changes one
 * field and writes the whole struct back. display runs on each settingsChanged from the store and
 * redraws every control with its signals blocked, so redrawing never writes back. The sound picker
 * is rebuilt on each display from the system sound names plus the imported file. Choosing,
 * importing or removing a sound goes through AlertSoundPlaying, which copies, deletes and plays
 * the files.
 */
#include "app/settings/AlertsTab.h"

#include "app/localization/L10n.h"
#include "app/settings/SettingsView.h"
#include "app/state/SettingsStore.h"
#include "app/widgets/SectionText.h"
#include "app/widgets/SettingsSection.h"
#include "app/widgets/SettingsSwitch.h"
#include "core/planning/SnoozeChoices.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace pondrel {
namespace {

// Sets a switch without emitting its toggled signal, so showing stored settings does not run the
// handler that would write them back to the store.
void check(SettingsSwitch* box, bool on) {
  QSignalBlocker blocker(box);
  box->setChecked(on);
}

bool contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Sections are built first because display fills the controls they create; display then runs once
// for the current settings and again on each settingsChanged.
AlertsTab::AlertsTab(SettingsStore& store, AlertSoundPlaying& sounds, SoundFilePicker pickSoundFile, QWidget* parent)
    : FormTab(parent), store_(store), sounds_(sounds), pickSoundFile_(std::move(pickSoundFile)) {
  addTakeoverSection();
  addSoundSection();
  addHeadsUpSection();
  addSnoozeSection();
  addMorningSection();
  addSharingSection();

  connect(&store_, &SettingsStore::settingsChanged, this, &AlertsTab::display);
  display(store_.settings());
}

void AlertsTab::addTakeoverSection() {
  Section takeover = addSection(tr("Full-screen alert"));
  lead_ = addPicker(takeover, tr("Take over the screen"));
  for (const SettingsView::LeadChoice& choice : SettingsView::leadTimes())
    lead_->addItem(QString::fromStdString(choice.label), choice.seconds);
  // Each item's data holds the lead in seconds, so the chosen index maps straight to the stored
  // value.
  connect(lead_, &QComboBox::activated, this, [this](int index) {
    AlertSettings settings = store_.settings();
    settings.leadTimeSeconds = lead_->itemData(index).toInt();
    store_.setSettings(settings);
  });
  inPerson_ = addPicker(takeover, tr("In-person meetings"));
  for (const SettingsView::OptionalLeadChoice& choice : SettingsView::inPersonChoices())
    inPerson_->addItem(QString::fromStdString(choice.label), choice.seconds ? QVariant(*choice.seconds) : QVariant());
  // A choice with no seconds was added with a null QVariant, which is stored as nullopt.
  connect(inPerson_, &QComboBox::activated, this, [this](int index) {
    QVariant data = inPerson_->itemData(index);
    AlertSettings settings = store_.settings();
    settings.inPersonLeadSeconds = data.isNull() ? std::nullopt : std::optional<int>(data.toInt());
    store_.setSettings(settings);
  });
  help(takeover, tr("An in-person meeting has a location and no video link. Its alert says \"Open in Maps\"."));
  useEventAlerts_ = addSwitch(takeover, tr("Use the alert time set on each event"));
  SettingsView::switchBinding(*useEventAlerts_, store_, &AlertSettings::useEventAlertTimes);
  // Kept so that display can show this text only while the switch above is on.
  eventAlertHelp_ = help(takeover, tr("An event with its own alert, like \"15 minutes before\", takes over at that "
                                      "time. Events with no alert, or one more than 2 hours ahead, use the time "
                                      "above."));
  screens_ = addPicker(takeover, tr("Show the alert on"));
  // Each item carries its TakeoverScreens value as an int, which the handler casts back and
  // display looks up with findData.
  screens_->addItem(tr("Every screen"), static_cast<int>(TakeoverScreens::all));
  screens_->addItem(tr("The main screen"), static_cast<int>(TakeoverScreens::main));
  screens_->addItem(tr("The screen with the pointer"), static_cast<int>(TakeoverScreens::pointer));
  connect(screens_, &QComboBox::activated, this, [this](int index) {
    AlertSettings settings = store_.settings();
    settings.takeoverScreens = static_cast<TakeoverScreens>(screens_->itemData(index).toInt());
    store_.setSettings(settings);
  });
}

void AlertsTab::addSoundSection() {
  Section sound = addSection(tr("Sound"));
  soundOn_ = addSwitch(sound, tr("Play a sound"));
  SettingsView::switchBinding(*soundOn_, store_, &AlertSettings::soundEnabled);
  sound_ = addPicker(sound, tr("Sound"));
  connect(sound_, &QComboBox::activated, this,
          [this](int index) { setSoundValue(sound_->itemData(index).toString()); });
  // The two file buttons share one row widget so display can enable or disable both together with
  // the sound switch.
  soundButtons_ = new QWidget(sound.frame);
  auto* buttons = new QHBoxLayout(soundButtons_);
  buttons->setContentsMargins(0, 0, 0, 0);
  auto* choose = new QPushButton(tr("Choose a sound file…"), soundButtons_);
  connect(choose, &QPushButton::clicked, this, &AlertsTab::chooseSoundFile);
  removeSound_ = new QPushButton(tr("Remove my sound"), soundButtons_);
  connect(removeSound_, &QPushButton::clicked, this, &AlertsTab::removeSoundFile);
  buttons->addWidget(choose);
  buttons->addWidget(removeSound_);
  buttons->addStretch(1);
  addRow(sound, soundButtons_);
  // Hidden until an import fails; plain text and word wrap keep a long message inside the section,
  // and the palette turns it red.
  soundError_ = new QLabel(sound.frame);
  soundError_->setTextFormat(Qt::PlainText);
  soundError_->setWordWrap(true);
  QPalette red = soundError_->palette();
  red.setColor(QPalette::WindowText, QColor(0xD7, 0x26, 0x1E));
  soundError_->setPalette(red);
  soundError_->hide();
  addRow(sound, soundError_);
}

void AlertsTab::addHeadsUpSection() {
  Section headsUp = addSection(tr("Heads-up banners"));
  // One switch per heads-up choice, pushed in the table's order, so headsUp_[i] pairs with
  // headsUpChoices()[i] in display.
  for (const SettingsView::LeadChoice& choice : SettingsView::headsUpChoices()) {
    SettingsSwitch* box = addSwitch(headsUp, QString::fromStdString(choice.label));
    int seconds = choice.seconds;
    connect(box, &SettingsSwitch::toggled, this, [this, seconds](bool on) {
      AlertSettings settings = store_.settings();
      // headsUpToggled works out the new list from the stored one, this choice's seconds and the
      // switch's new state.
      settings.headsUpSeconds = SettingsView::headsUpToggled(settings.headsUpSeconds, seconds, on);
      store_.setSettings(settings);
    });
    headsUp_.push_back(box);
  }
  footer(headsUp, tr("A small banner in the corner that clears itself after 10 seconds, ahead of the full-screen "
                     "alert. Only times earlier than the takeover can be picked."));
}

void AlertsTab::addSnoozeSection() {
  Section snooze = addSection(tr("Snooze buttons"));
  for (int length : SnoozeChoices::available) {
    SettingsSwitch* box = addSwitch(snooze, QString::fromStdString(SettingsView::snoozeLabel(length)));
    // The lambda ignores the switch state: SnoozeChoices::toggled flips this length in the stored
    // list, and display's enabling rules stop the list being emptied or grown past four from here.
    connect(box, &SettingsSwitch::toggled, this, [this, length] {
      AlertSettings settings = store_.settings();
      settings.snoozeOptionsSeconds = SnoozeChoices::toggled(settings.snoozeOptionsSeconds, length);
      store_.setSettings(settings);
    });
    snooze_.push_back(box);
  }
  footer(snooze, tr("Pick up to four. A meeting alert that shows before the start also offers \"Until it starts\"."));
}

void AlertsTab::addMorningSection() {
  Section morning = addSection(tr("Morning preview"));
  previewOn_ = addSwitch(morning, tr("Show today's meetings each morning"));
  SettingsView::switchBinding(*previewOn_, store_, &AlertSettings::dailyPreviewEnabled);
  previewTime_ = addTimePicker(morning, tr("At"));
  SettingsView::timeBinding(*previewTime_, store_, &AlertSettings::dailyPreviewMinutes);
  footer(morning, tr("A small banner lists what's left of today's meetings, once a day. If your computer was asleep, "
                     "it shows when it wakes, up to 3 hours later. Nothing shows on a day with no meetings. While your "
                     "screen is shared, it shows only the count."));
}

void AlertsTab::addSharingSection() {
  Section sharing = addSection(tr("Screen sharing"));
  holdWhileSharing_ = addSwitch(sharing, tr("Hold off while I share my screen"));
  SettingsView::switchBinding(*holdWhileSharing_, store_, &AlertSettings::holdWhileSharing);
  footer(sharing, tr("While your screen is shared, mirrored, or recorded, you get the sound and a small banner with "
                     "no meeting details. The full-screen alert shows once sharing stops, if the meeting started "
                     "less than 5 minutes ago."));
}

void AlertsTab::askForSoundFile(QWidget* parent, std::function<void(const std::string& path)> picked) {
  // The dialog deletes itself when closed and open() returns at once; picked is moved into the
  // handler and lives as long as the dialog.
  auto* dialog = new QFileDialog(parent, tr("Pick a short sound for alerts. A copy is kept in the app's own folder."));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setMimeTypeFilters({QStringLiteral("audio/x-wav"), QStringLiteral("audio/mpeg"), QStringLiteral("audio/ogg"),
                              QStringLiteral("audio/flac"), QStringLiteral("audio/aac"), QStringLiteral("audio/mp4")});
  // The extension filter is appended after the MIME-type filters and selected, so files are listed
  // by extension by default, including AIFF, which the MIME list does not name.
  dialog->setNameFilters(dialog->nameFilters()
                         << QStringLiteral("Audio (*.wav *.mp3 *.ogg *.oga *.flac *.aac *.m4a *.aif *.aiff)"));
  dialog->selectNameFilter(dialog->nameFilters().constLast());
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [picked = std::move(picked)](const QString& file) {
    // An empty path is dropped, as is a missing callback.
    if (!file.isEmpty() && picked)
      picked(file.toStdString());
  });
  dialog->open();
}

QString AlertsTab::soundValue() const {
  const AlertSettings& settings = store_.settings();
  // The tag is returned only when the custom sound is on and a file is stored; with the switch on
  // but no file, the system sound's name is returned and the picker selects that.
  if (settings.useCustomSound && settings.customSoundFile)
    return QString::fromLatin1(SettingsView::kCustomSoundTag);
  return QString::fromStdString(settings.soundName);
}

void AlertsTab::setSoundValue(const QString& value) {
  AlertSettings settings = store_.settings();
  if (value == QLatin1String(SettingsView::kCustomSoundTag)) {
    settings.useCustomSound = true;
    store_.setSettings(settings);
  } else {
    // Switching to a system sound writes twice, re-reading the store in between so the name is set
    // on whatever the store kept after useCustomSound was cleared.
    settings.useCustomSound = false;
    store_.setSettings(settings);
    settings = store_.settings();
    settings.soundName = value.toStdString();
    store_.setSettings(settings);
  }
  // Plays the alert as now stored, so the user hears the choice at once.
  preview();
}

void AlertsTab::preview() { sounds_.play(AlertSoundPlaying::Request::alert(store_.settings())); }

void AlertsTab::chooseSoundFile() {
  if (!pickSoundFile_)
    return;
  // The tab may be destroyed before a file is picked; the QPointer turns that late answer into
  // nothing.
  pickSoundFile_(this, [self = QPointer<AlertsTab>(this)](const std::string& path) {
    if (self)
      self->useSoundFile(path);
  });
}

void AlertsTab::useSoundFile(const std::string& path) {
  // importFile copies the file and gives back the name it is stored under, or nothing on failure;
  // on failure the settings stay as they were and only the error line shows.
  std::optional<std::string> name = sounds_.importFile(path);
  if (!name) {
    soundError_->setText(tr("Couldn't copy that file. Try another one."));
    soundError_->show();
    return;
  }
  AlertSettings settings = store_.settings();
  // A file of the same name was already replaced by the import.
  if (settings.customSoundFile && *settings.customSoundFile != *name)
    sounds_.removeFile(*settings.customSoundFile);
  // The file name and the switch to it are written separately, each on a fresh read of the store,
  // as in setSoundValue; the error line is then cleared and the new sound previewed.
  settings.customSoundFile = *name;
  store_.setSettings(settings);
  settings = store_.settings();
  settings.useCustomSound = true;
  store_.setSettings(settings);
  soundError_->clear();
  soundError_->hide();
  preview();
}

void AlertsTab::removeSoundFile() {
  AlertSettings settings = store_.settings();
  // The copied file is deleted before the setting is cleared; useCustomSound goes off in a second
  // write so soundValue falls back to the system sound name.
  if (settings.customSoundFile)
    sounds_.removeFile(*settings.customSoundFile);
  settings.customSoundFile.reset();
  store_.setSettings(settings);
  settings = store_.settings();
  settings.useCustomSound = false;
  store_.setSettings(settings);
}

void AlertsTab::fillSoundPicker(const AlertSettings& settings) {
  // Blocked so that clearing and refilling emits no index-change signals.
  QSignalBlocker blocker(sound_);
  sound_->clear();
  for (const std::string& name : SettingsView::soundNames())
    sound_->addItem(QString::fromStdString(name), QString::fromStdString(name));
  if (settings.customSoundFile) {
    const std::string& file = *settings.customSoundFile;
    // The imported file gets its own item after a separator; its data is the custom tag, so
    // soundValue's result selects it.
    sound_->insertSeparator(sound_->count());
    // The name of the user's file, as stored.
    sound_->addItem(SectionText::bounded(sounds_.fileExists(file) ? file : L10n::format("%@ (file missing)", {file})),
                    QString::fromLatin1(SettingsView::kCustomSoundTag));
  }
  // A stored sound name that is not among the items gives -1 here and selects nothing.
  sound_->setCurrentIndex(sound_->findData(soundValue()));
}

void AlertsTab::display(const AlertSettings& settings) {
  {
    QSignalBlocker blocker(lead_);
    // A stored lead outside the table stays stored and selects nothing.
    lead_->setCurrentIndex(lead_->findData(settings.leadTimeSeconds));
  }
  {
    QSignalBlocker blocker(inPerson_);
    // With no in-person lead stored the first item is selected; a stored value missing from the
    // table gives -1 and selects nothing.
    inPerson_->setCurrentIndex(settings.inPersonLeadSeconds ? inPerson_->findData(*settings.inPersonLeadSeconds) : 0);
  }
  check(useEventAlerts_, settings.useEventAlertTimes);
  eventAlertHelp_->setVisible(settings.useEventAlertTimes);
  {
    QSignalBlocker blocker(screens_);
    screens_->setCurrentIndex(screens_->findData(static_cast<int>(settings.takeoverScreens)));
  }

  check(soundOn_, settings.soundEnabled);
  fillSoundPicker(settings);
  // The picker and file buttons stay visible but are disabled while sound is off; the remove
  // button shows only while a file is stored.
  sound_->setEnabled(settings.soundEnabled);
  soundButtons_->setEnabled(settings.soundEnabled);
  removeSound_->setVisible(settings.customSoundFile.has_value());

  const auto& headsUpChoices = SettingsView::headsUpChoices();
  for (std::size_t i = 0; i < headsUp_.size(); ++i) {
    check(headsUp_[i], contains(settings.headsUpSeconds, headsUpChoices[i].seconds));
    // A banner can be changed only when it comes earlier than the takeover: with a 300-second lead
    // a 600-second banner is enabled and a 300-second one is not. A disabled switch keeps its
    // checked state.
    headsUp_[i]->setEnabled(settings.leadTimeSeconds < headsUpChoices[i].seconds);
  }

  std::size_t picked = settings.snoozeOptionsSeconds.size();
  for (std::size_t i = 0; i < snooze_.size(); ++i) {
    bool on = contains(settings.snoozeOptionsSeconds, SnoozeChoices::available[i]);
    check(snooze_[i], on);
    // A checked switch can be turned off only while at least two are picked, so the last one
    // cannot be cleared here; an unchecked one can be turned on only while three or fewer are
    // picked. With four picked, every unchecked switch is disabled.
    snooze_[i]->setEnabled(on ? picked >= 2 : picked <= 3);
  }

  check(previewOn_, settings.dailyPreviewEnabled);
  SettingsView::showTime(*previewTime_, settings.dailyPreviewMinutes);
  previewTime_->setEnabled(settings.dailyPreviewEnabled);
  check(holdWhileSharing_, settings.holdWhileSharing);
}

}  // namespace pondrel
