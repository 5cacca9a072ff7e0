/*
 * Drives the calendars, alerts, filters and meetings settings tabs as real widgets over a
 * SettingsStore backed by in-memory defaults. Tests click switches, type into fields and trigger
 * menus, then check both what the store holds and what the widgets show. Fake calendars, sounds
 * and a refusing login item feed the tabs, and the callbacks in each tab's options count opened
 * privacy settings or supply denial and read problems. The fixture holds the English catalogue and
 * the default display preferences for every test. A final test renders each tab 540 pixels wide,
 * counts the wide blank gaps between its sections and saves the pictures.
 */
#include "app/localization/L10n.h"
#include "app/settings/AlertsTab.h"
#include "app/settings/CalendarsTab.h"
#include "app/settings/FiltersTab.h"
#include "app/settings/MeetingsTab.h"
#include "app/state/SettingsStore.h"
#include "app/theme/Accessibility.h"
#include "app/widgets/PictureWriter.h"
#include "app/widgets/SettingsSwitch.h"
#include "platform/system/MemoryDefaults.h"
#include "support/app/Artifacts.h"
#include "support/app/FakeCalendar.h"
#include "support/app/FakeSounds.h"
#include "support/app/Files.h"
#include "support/app/OutsideText.h"
#include "support/platform/FakeLoginItem.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <tuple>

namespace pondrel {
namespace {

class SettingsTabsTest : public ::testing::Test {
protected:
  // Edits a copy and hands the whole settings back through setSettings. Tests use this both to
  // seed settings before building a tab and to change them under a tab that is already built,
  // which the tab must then reflect.
  void change(const std::function<void(AlertSettings&)>& edit) {
    AlertSettings settings = store.settings();
    edit(settings);
    store.setSettings(settings);
  }

  // The catalogue scope lives as long as the fixture, so every text comparison below is against
  // English wording.
  L10n::Scope english_{L10n::shippedCatalog("en")};
  // Starts with default display preferences. The day-dimming test later switches increaseContrast
  // on through this same scope.
  Accessibility::Scope preferences_{DisplayPreferences{}};
  MemoryDefaults defaults;
  testing::FakeLoginItem login = testing::FakeLoginItem::refusing();
  // The store reads and writes through defaults, so the keyword test can count its writes with
  // writeCount.
  SettingsStore store{defaults, login};
};

// Calendars

TEST_F(SettingsTabsTest, CalendarListGroupsBySourceAndSwitchesCalendarsOffAndOn) {
  testing::FakeCalendar calendars;
  // The sources "google", "Google" and the empty one produce three groups. The empty source is
  // titled Other and comes first, then Google before google by character code.
  calendars.listed = {
      {"w", "Work", "google", "#ff5A36"}, {"h", "Home", "Google", std::nullopt}, {"l", "Local", "", std::nullopt}};
  CalendarsTab tab(store, calendars, {}, nullptr, nullptr);
  EXPECT_EQ(tab.groupTitles(), (QStringList{"Other", "Google", "google"}));
  EXPECT_FALSE(tab.noAccessNote()->isVisibleTo(&tab));

  // The first click adds w to the disabled set and unchecks its switch, and the second click
  // removes it again, leaving the set empty.
  tab.calendarSwitch("w")->click();
  EXPECT_EQ(store.settings().disabledCalendarIDs, std::set<std::string>{"w"});
  EXPECT_FALSE(tab.calendarSwitch("w")->isChecked());
  tab.calendarSwitch("w")->click();
  EXPECT_TRUE(store.settings().disabledCalendarIDs.empty());
}

TEST_F(SettingsTabsTest, CalendarAndSourceNamesShowAsPlainText) {
  testing::MarkupBait bait;
  testing::FakeCalendar calendars;
  // The bait text serves as both the calendar name and its source. showEverything must report {2,
  // 0} for it, no picture may be opened, and every label must use plain text.
  calendars.listed = {{"w", bait.utf8(), bait.utf8(), "#ff5A36"}};
  CalendarsTab tab(store, calendars, {}, nullptr, nullptr);
  EXPECT_EQ(testing::showEverything(tab, bait.text()), (testing::Showings{2, 0}));
  EXPECT_FALSE(bait.pictureOpened());
  for (QLabel* label : tab.findChildren<QLabel*>())
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
}

TEST_F(SettingsTabsTest, WithoutAccessTheNoteAndItsButtonShow) {
  testing::FakeCalendar calendars;
  // Without access the note shows and no groups are listed. Its button runs openPrivacySettings
  // exactly once.
  calendars.access = false;
  int opened = 0;
  CalendarsTab tab(store, calendars,
                   {.openPrivacySettings = [&] { ++opened; }, .remindersDenied = {}, .readProblem = {}}, nullptr,
                   nullptr);
  EXPECT_TRUE(tab.noAccessNote()->isVisibleTo(&tab));
  EXPECT_TRUE(tab.groupTitles().isEmpty());
  tab.noAccessNote()->findChild<QPushButton*>()->click();
  EXPECT_EQ(opened, 1);
}

TEST_F(SettingsTabsTest, WhatCannotBeReadShowsWithItsPathBesideTheCalendars) {
  testing::FakeCalendar calendars;
  calendars.listed = {{"w", "Work", "google", std::nullopt}};
  // The problem is captured by reference, so the tab only learns of a new value when it is
  // reloaded.
  std::optional<std::string> problem;
  int opened = 0;
  CalendarsTab tab(
      store, calendars,
      {.openPrivacySettings = [&] { ++opened; }, .remindersDenied = {}, .readProblem = [&] { return problem; }},
      nullptr, nullptr);
  EXPECT_FALSE(tab.readProblemNote()->isVisibleTo(&tab));

  // The sentence carries markup and a path, so the checks prove it is shown verbatim in plain
  // text.
  problem = "Pondrel cannot read /home/ada/cal/<b>team</b>. Its meetings won't alert until it can.";
  tab.reload();
  ASSERT_TRUE(tab.readProblemNote()->isVisibleTo(&tab));
  auto* sentence = tab.readProblemNote()->findChild<QLabel*>();
  EXPECT_EQ(sentence->text().toStdString(), *problem);
  EXPECT_EQ(sentence->textFormat(), Qt::PlainText);
  // The note sits beside the calendar list rather than replacing it, so the single group still
  // shows.
  EXPECT_EQ(tab.groupTitles().size(), 1);
  tab.readProblemNote()->findChild<QPushButton*>()->click();
  EXPECT_EQ(opened, 1);
}

TEST_F(SettingsTabsTest, RuleMenuStoresRulesEvenTheDefaultAndTheCaptionFollows) {
  testing::FakeCalendar calendars;
  calendars.listed = {{"w", "Work", "google", std::nullopt}};
  CalendarsTab tab(store, calendars, {}, nullptr, nullptr);
  QToolButton* button = tab.ruleButton("w");
  EXPECT_EQ(button->toolTip(), "Alert style, time, and joining by itself for this calendar");
  QStringList labels;
  for (QAction* action : button->menu()->actions())
    labels << action->text();
  // Either plural form is accepted for the one-minute default, so the check does not rest on how
  // the catalogue words one minute.
  EXPECT_TRUE(labels.contains("Default (1 minutes before)") || labels.contains("Default (1 minute before)"));
  EXPECT_TRUE(labels.contains("Join by itself at the start time"));

  // Each call looks the action up by its text in the button's current menu. A text that is not
  // found fails the test.
  auto trigger = [&](const QString& text) {
    for (QAction* action : tab.ruleButton("w")->menu()->actions())
      if (action->text() == text)
        return action->trigger();
    FAIL() << text.toStdString();
  };
  // Captions build up as overrides are chosen, always in the order style, lead, joining.
  trigger("Banner only");
  EXPECT_EQ(tab.captionLabel("w")->text(), "Banner only");
  trigger("2 minutes before");
  trigger("Join by itself at the start time");
  EXPECT_EQ(tab.captionLabel("w")->text(), "Banner only, 2 minutes before, joins by itself");
  // Setting every override back to its default (full screen, joining off, and the default lead at
  // menu index 4) leaves a stored rule equal to CalendarRule{}, and the caption disappears.
  trigger("Full screen");
  trigger("Join by itself at the start time");
  trigger(tab.ruleButton("w")->menu()->actions()[4]->text());  // the default lead
  ASSERT_TRUE(store.settings().calendarRules.contains("w"));
  EXPECT_EQ(store.settings().calendarRules.at("w"), CalendarRule{});
  EXPECT_EQ(tab.captionLabel("w"), nullptr);
}

TEST_F(SettingsTabsTest, RemindersNoteShowsOnlyWhileOnAndRefused) {
  testing::FakeCalendar calendars;
  bool denied = false;
  CalendarsTab tab(store, calendars,
                   {.openPrivacySettings = {}, .remindersDenied = [&] { return denied; }, .readProblem = {}}, nullptr,
                   nullptr);
  // The note needs reminders to be on and the callback to report a refusal. Showing it needs a
  // reload to ask the callback again, while a store change that turns reminders off hides it by
  // itself.
  change([](AlertSettings& s) { s.remindersEnabled = true; });
  EXPECT_FALSE(tab.remindersNote()->isVisibleTo(&tab));
  denied = true;
  tab.reload();
  EXPECT_TRUE(tab.remindersNote()->isVisibleTo(&tab));
  change([](AlertSettings& s) { s.remindersEnabled = false; });
  EXPECT_FALSE(tab.remindersNote()->isVisibleTo(&tab));
}

// Alerts

TEST_F(SettingsTabsTest, HeadsUpSwitchesStoreLargestFirst) {
  // A 60-second lead is below all four heads-up times, so every switch is enabled.
  change([](AlertSettings& s) { s.leadTimeSeconds = 60; });
  testing::FakeSounds sounds;
  AlertsTab tab(store, sounds, {});
  const auto& switches = tab.headsUpSwitches();  // 900, 600, 300, 120
  // Clicks 120, then 900, then 600. The store keeps them largest first, not in click order.
  for (int index : {3, 0, 1})
    switches[index]->click();
  EXPECT_EQ(store.settings().headsUpSeconds, (std::vector<int>{900, 600, 120}));
}

TEST_F(SettingsTabsTest, HeadsUpSwitchesAtOrAboveTheLeadAreDisabledAndShowTheirState) {
  change([](AlertSettings& s) {
    // With a 300-second lead, only 900 and 600 stay enabled. The stored 300 is disabled but still
    // shows as checked.
    s.leadTimeSeconds = 300;
    s.headsUpSeconds = {300};
  });
  testing::FakeSounds sounds;
  AlertsTab tab(store, sounds, {});
  const auto& switches = tab.headsUpSwitches();
  EXPECT_TRUE(switches[0]->isEnabled());
  EXPECT_TRUE(switches[1]->isEnabled());
  EXPECT_FALSE(switches[2]->isEnabled());
  EXPECT_TRUE(switches[2]->isChecked());
  EXPECT_FALSE(switches[3]->isEnabled());
}

TEST_F(SettingsTabsTest, SnoozeSwitchesKeepOneToFourLengths) {
  // With only one length, 300, chosen, its switch is disabled so the last length cannot be
  // removed.
  change([](AlertSettings& s) { s.snoozeOptionsSeconds = {300}; });
  testing::FakeSounds sounds;
  AlertsTab tab(store, sounds, {});
  const auto& switches = tab.snoozeSwitches();  // 60, 120, 300, 600, 900
  EXPECT_FALSE(switches[2]->isEnabled());
  EXPECT_TRUE(switches[0]->isEnabled());
  // Adding 60, 120 and 600 reaches four lengths, stored in ascending order. That disables the
  // unchosen 900 and lets 300 be switched off again.
  for (int index : {0, 1, 3})
    switches[index]->click();
  EXPECT_EQ(store.settings().snoozeOptionsSeconds, (std::vector<int>{60, 120, 300, 600}));
  EXPECT_FALSE(switches[4]->isEnabled());
  EXPECT_TRUE(switches[2]->isEnabled());
}

TEST_F(SettingsTabsTest, ChoosingASoundFileReplacesOnlyAnOldFileOfAnotherName) {
  struct Case {
    std::string chosen;
    std::vector<std::string> removed;
  };
  // In the first case the chosen file has the stored name, so nothing is removed. In the second
  // case it has another name, so the old mine.wav is removed. Either way the stored name is the
  // part after the last slash, the custom sound turns on, and it is previewed once.
  for (const Case& c : {Case{"/tmp/in/mine.wav", {}}, Case{"/tmp/in/other.wav", {"mine.wav"}}}) {
    // Reseeds the store on each pass, because the fixture's store carries the previous case's
    // result.
    change([](AlertSettings& s) {
      s.customSoundFile = "mine.wav";
      s.useCustomSound = false;
    });
    testing::FakeSounds sounds;
    sounds.present = {"mine.wav"};
    // The chooser fake calls back at once with the case's path, so chooseSoundFile finishes within
    // this call.
    AlertsTab tab(store, sounds, [&](QWidget*, const auto& picked) { picked(c.chosen); });
    tab.chooseSoundFile();
    EXPECT_EQ(sounds.removed, c.removed) << c.chosen;
    EXPECT_EQ(store.settings().customSoundFile, c.chosen.substr(c.chosen.rfind('/') + 1));
    EXPECT_TRUE(store.settings().useCustomSound);
    EXPECT_EQ(tab.soundValue(), "::custom");
    ASSERT_EQ(sounds.played.size(), 1u);
  }
}

TEST_F(SettingsTabsTest, TheSoundFileDialogReturnsAtOnceAndHoldsUpOnlyTheSettingsWindow) {
  QTemporaryDir folder;
  const QString file = folder.filePath("chime.wav");
  // Writes a real file so the dialog has something to select.
  ASSERT_TRUE(testing::writeFile(file, "RIFF"));
  QWidget window;
  window.show();
  std::vector<std::string> picked;
  // Uses the real dialog. The call must return before any choice is made, leaving a window-modal
  // dialog under the window, and the callback must run only once the dialog is accepted.
  AlertsTab::askForSoundFile(&window, [&](const std::string& path) { picked.push_back(path); });

  auto* dialog = window.findChild<QFileDialog*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
  EXPECT_TRUE(picked.empty());
  dialog->setDirectory(folder.path());
  dialog->selectFile(file);
  static_cast<QDialog*>(dialog)->accept();
  EXPECT_EQ(picked, std::vector<std::string>{file.toStdString()});
}

TEST_F(SettingsTabsTest, FailedImportKeepsTheSettingsAndShowsTheErrorUntilAnImportWorks) {
  change([](AlertSettings& s) {
    s.customSoundFile = "mine.wav";
    s.useCustomSound = true;
  });
  AlertSettings before = store.settings();
  testing::FakeSounds sounds;
  sounds.importWorks = false;
  // Because picked is optional, the same chooser can later act like a cancelled dialog by not
  // calling back.
  std::optional<std::string> picked = "/tmp/in/broken.wav";
  AlertsTab tab(store, sounds, [&](QWidget*, const auto& choose) {
    if (picked)
      choose(*picked);
  });
  // The failed import leaves the settings as they were, removes no old file, and shows the error.
  tab.chooseSoundFile();
  EXPECT_EQ(store.settings(), before);
  EXPECT_TRUE(sounds.removed.empty());
  EXPECT_TRUE(tab.soundErrorLabel()->isVisibleTo(&tab));
  EXPECT_EQ(tab.soundErrorLabel()->text(), "Couldn't copy that file. Try another one.");

  // Picking a system sound, a cancelled choice and removing the file all leave the error on
  // screen. Only an import that succeeds clears it.
  tab.setSoundValue("Pop");
  picked.reset();
  tab.chooseSoundFile();
  tab.removeSoundFile();
  EXPECT_TRUE(tab.soundErrorLabel()->isVisibleTo(&tab));

  sounds.importWorks = true;
  picked = "/tmp/in/good.wav";
  tab.chooseSoundFile();
  EXPECT_FALSE(tab.soundErrorLabel()->isVisibleTo(&tab));
  EXPECT_EQ(store.settings().customSoundFile, "good.wav");
}

TEST_F(SettingsTabsTest, PickingASystemSoundTurnsTheFileOffAndPreviewsIt) {
  change([](AlertSettings& s) {
    s.customSoundFile = "gone.wav";
    s.useCustomSound = true;
  });
  testing::FakeSounds sounds;
  AlertsTab tab(store, sounds, {});
  QComboBox* picker = tab.soundPicker();
  EXPECT_EQ(picker->currentData().toString(), "::custom");
  // The entry for the stored file is marked as missing and stays selected under the ::custom data.
  EXPECT_EQ(picker->currentText(), "gone.wav (file missing)");
  tab.setSoundValue("Pop");
  EXPECT_FALSE(store.settings().useCustomSound);
  EXPECT_EQ(store.settings().soundName, "Pop");
  EXPECT_EQ(picker->currentText(), "Pop");
  // The custom entry stays in the picker after a system sound is picked. Only removeSoundFile
  // takes it out, along with the remove button and the file itself.
  EXPECT_NE(picker->findData("::custom"), -1);
  ASSERT_EQ(sounds.played.size(), 1u);
  EXPECT_EQ(sounds.played[0], AlertSoundPlaying::Request::alert(store.settings()));

  tab.removeSoundFile();
  EXPECT_EQ(store.settings().customSoundFile, std::nullopt);
  EXPECT_EQ(picker->findData("::custom"), -1);
  EXPECT_FALSE(tab.removeSoundButton()->isVisibleTo(&tab));
  EXPECT_EQ(sounds.removed, std::vector<std::string>{"gone.wav"});
}

TEST_F(SettingsTabsTest, AlertPickersShowTheStoredChoices) {
  change([](AlertSettings& s) {
    s.leadTimeSeconds = 45;
    s.dailyPreviewMinutes = 510;
  });
  testing::FakeSounds sounds;
  AlertsTab tab(store, sounds, {});
  // 45 seconds is not among the offered lead times, so the picker selects nothing (-1).
  EXPECT_EQ(tab.leadPicker()->currentIndex(), -1);
  EXPECT_EQ(tab.inPersonPicker()->currentText(), "Same as above");
  // 510 minutes after midnight shows as 8:30, and setting 17:45 stores 17 * 60 + 45 = 1065.
  EXPECT_EQ(tab.previewTimePicker()->time(), QTime(8, 30));
  EXPECT_FALSE(tab.eventAlertHelp()->isVisibleTo(&tab));
  change([](AlertSettings& s) { s.useEventAlertTimes = true; });
  EXPECT_TRUE(tab.eventAlertHelp()->isVisibleTo(&tab));
  tab.previewTimePicker()->setTime(QTime(17, 45));
  EXPECT_EQ(store.settings().dailyPreviewMinutes, 1065);
}

// Filters

TEST_F(SettingsTabsTest, KeywordsAreStoredNormalisedAndOnlyWhenTheListChanges) {
  FiltersTab tab(store, nullptr);
  QLineEdit* field = tab.keywordsField();
  EXPECT_EQ(field->placeholderText(), "Focus, Lunch");
  // The store gets the normalised list while the field keeps exactly what was typed.
  QTest::keyClicks(field, " Focus ,, Lunch ,");
  EXPECT_EQ(store.settings().skipTitleKeywords, (std::vector<std::string>{"Focus", "Lunch"}));
  EXPECT_EQ(field->text(), " Focus ,, Lunch ,");

  field->clear();
  // Retyping the same list writes along the way, since partial lists such as Lunc differ from the
  // stored one. The trailing space yields the same normalised list, so it writes nothing.
  int writes = defaults.writeCount();
  QTest::keyClicks(field, "Focus, Lunch");
  // "Focus, Lunc" differs on the way; the last letter brings back the stored list.
  int afterTyping = defaults.writeCount();
  QTest::keyClick(field, Qt::Key_Space);
  EXPECT_EQ(defaults.writeCount(), afterTyping);
  EXPECT_GT(afterTyping, writes);
  // fillKeywords rebuilds the field from the stored list, joined by comma and space.
  tab.fillKeywords();
  EXPECT_EQ(field->text(), "Focus, Lunch");

  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  EXPECT_TRUE(store.settings().skipTitleKeywords.empty());
}

TEST_F(SettingsTabsTest, WorkingHoursStoreMinutesAndDays) {
  FiltersTab tab(store, nullptr);
  // The hour pickers stay disabled until the working-hours switch is turned on.
  EXPECT_FALSE(tab.fromPicker()->isEnabled());
  tab.workingHoursSwitch()->click();
  EXPECT_TRUE(tab.fromPicker()->isEnabled());
  // 22:00 to 06:00 crosses midnight, and the store keeps 1320 and 360 as set, with the start after
  // the end.
  tab.fromPicker()->setTime(QTime(22, 0));
  tab.untilPicker()->setTime(QTime(6, 0));
  EXPECT_EQ(store.settings().workStartMinutes, 1320);
  EXPECT_EQ(store.settings().workEndMinutes, 360);

  // Unchecking every checked day empties the set. The last button is Sunday, which is stored as 1.
  for (QPushButton* button : tab.dayButtons())
    if (button->isChecked())
      button->click();
  EXPECT_TRUE(store.settings().workDays.empty());
  tab.dayButtons().back()->click();
  EXPECT_EQ(store.settings().workDays, std::set<int>{1});
}

TEST_F(SettingsTabsTest, UnselectedDaysAreDimmedUnlessContrastIsIncreased) {
  FiltersTab tab(store, nullptr);
  // Reads the opacity property that the tab sets on each day button.
  auto opacity = [&](std::size_t index) { return tab.dayButtons()[index]->property("opacity").toDouble(); };
  EXPECT_DOUBLE_EQ(opacity(0), 1.0);   // Monday
  EXPECT_DOUBLE_EQ(opacity(6), 0.55);  // Sunday
  EXPECT_TRUE(tab.dayButtons()[0]->isChecked());
  // Increased contrast removes the dimming of unselected days, so Sunday goes from 0.55 to 1.0.
  preferences_.set({.reduceMotion = false, .increaseContrast = true});
  EXPECT_DOUBLE_EQ(opacity(6), 1.0);
}

TEST_F(SettingsTabsTest, FilterFooterFollowsAlertMeAbout) {
  FiltersTab tab(store, nullptr);
  EXPECT_TRUE(tab.eventsFooter()->text().startsWith("Everything on the calendars"));
  // setCurrentIndex does not emit activated, so the signal is sent by hand to run the tab's
  // handler.
  tab.alertMeAbout()->setCurrentIndex(1);
  emit tab.alertMeAbout()->activated(1);
  EXPECT_TRUE(store.settings().onlyMeetingsWithPeople);
  EXPECT_TRUE(tab.eventsFooter()->text().startsWith("Events with someone else invited"));
}

// Meetings

TEST_F(SettingsTabsTest, BrowserPickerKeepsAnUnknownBrowserUntilAnotherIsPicked) {
  change([](AlertSettings& s) { s.meetingBrowserBundleID = "gone.desktop"; });
  int reads = 0;
  MeetingsTab tab(
      store,
      [&] {
        ++reads;
        return std::vector<MeetingLinkLaunching::Browser>{{"firefox.desktop", "Firefox"}};
      },
      nullptr);
  tab.refreshBrowsers();
  QComboBox* picker = tab.browserPicker();
  EXPECT_EQ(reads, 1);
  // There are three entries: the default browser, Firefox, and the unknown stored browser, which
  // stays selected and is shown as not installed.
  ASSERT_EQ(picker->count(), 3);
  EXPECT_EQ(picker->itemText(1), "Firefox");
  EXPECT_EQ(picker->currentText(), "Not installed (gone.desktop)");

  // Picking the default clears the stored id and drops the unknown entry, leaving two entries.
  emit picker->activated(0);
  EXPECT_EQ(store.settings().meetingBrowserBundleID, std::nullopt);
  EXPECT_EQ(picker->count(), 2);
  EXPECT_EQ(picker->currentText(), "The default browser");

  emit picker->activated(1);
  EXPECT_EQ(store.settings().meetingBrowserBundleID, "firefox.desktop");
  EXPECT_EQ(picker->currentText(), "Firefox");
}

TEST_F(SettingsTabsTest, RunningLateMessageIsStoredAsTyped) {
  MeetingsTab tab(store, {}, nullptr);
  QLineEdit* field = tab.messageField();
  EXPECT_EQ(field->text(), "Running a few minutes late. Be there soon.");
  EXPECT_EQ(field->placeholderText(), "Running a few minutes late. Be there soon.");
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  // The message is stored exactly as typed, empty after the delete and with its spaces kept after
  // typing.
  EXPECT_EQ(store.settings().runningLateMessage, "");
  QTest::keyClicks(field, " Late ");
  EXPECT_EQ(store.settings().runningLateMessage, " Late ");
  // Turning running late off disables the field but keeps its text.
  change([](AlertSettings& s) { s.runningLateEnabled = false; });
  EXPECT_FALSE(field->isEnabled());
  EXPECT_EQ(field->text(), " Late ");
}

// Pictures

/// Runs of at least 44 rows of background between drawn rows: the cuts between sections.
int wideGaps(const QImage& image) {
  // The top-left pixel is taken as the background, and a row is blank if every pixel in it
  // matches. A gap counts only when at least 44 blank rows lie between two drawn rows, so blank
  // space above the first drawing or below the last never counts. For example, drawn, 50 blank,
  // drawn, 10 blank, drawn gives 1.
  QRgb background = image.pixel(0, 0);
  int gaps = 0;
  int blank = 0;
  bool drawnAbove = false;
  for (int y = 0; y < image.height(); ++y) {
    bool empty = true;
    // Stops scanning a row at its first pixel that differs from the background.
    for (int x = 0; x < image.width() && empty; ++x)
      empty = image.pixel(x, y) == background;
    if (empty) {
      ++blank;
      continue;
    }
    if (drawnAbove && blank >= 44)
      ++gaps;
    drawnAbove = true;
    blank = 0;
  }
  return gaps;
}

TEST_F(SettingsTabsTest, TabsDrawAt540PixelsWide) {
  change([](AlertSettings& s) {
    s.calendarRules["w"] = {CalendarAlertStyle::bannerOnly, 120, true};
    s.disabledCalendarIDs = {"h"};
    s.remindersEnabled = true;
    s.customSoundFile = "chime.wav";
    s.headsUpSeconds = {300};
    s.useEventAlertTimes = true;
    s.skipTitleKeywords = {"Focus", "Lunch"};
    s.meetingBrowserBundleID = "gone.desktop";
  });
  testing::FakeCalendar calendars;
  calendars.listed = {{"w", "Work", "jo@example.com", "#FF5A36"},
                      {"h", "Holidays in a country with a rather long calendar name", "jo@example.com", "#2F7CF6"},
                      {"l", "Personal", "", std::nullopt}};
  testing::FakeSounds sounds;
  // Labels at least 60 pixels tall fill the slots for the accounts, calendar links and Slack
  // status sections, so those parts of each picture have height.
  auto placeholder = [](const QString& name) {
    auto* label = new QLabel(name);
    label->setMinimumHeight(60);
    return label;
  };
  CalendarsTab calendarsTab(store, calendars,
                            {.openPrivacySettings = {}, .remindersDenied = [] { return true; }, .readProblem = {}},
                            placeholder("Accounts"), placeholder("Calendar links"));
  AlertsTab alertsTab(store, sounds, {});
  FiltersTab filtersTab(store, nullptr);
  MeetingsTab meetingsTab(
      store,
      [] {
        return std::vector<MeetingLinkLaunching::Browser>{{"firefox.desktop", "Firefox"}};
      },
      placeholder("Slack status"));
  // Each tab is paired with the number of wide gaps expected in its picture and the name used for
  // its file.
  const std::tuple<FormTab*, QString, int> tabs[] = {{&calendarsTab, "calendars", 3},
                                                     {&alertsTab, "alerts", 5},
                                                     {&filtersTab, "filters", 1},
                                                     {&meetingsTab, "meetings", 2}};
  for (auto [tab, name, gaps] : tabs) {
    // The height comes from heightAt(540), so each picture shows the whole tab at that width.
    QImage image = PictureWriter::render(*tab, QSize(540, tab->heightAt(540)));
    EXPECT_EQ(image.width(), 540);
    EXPECT_GT(image.height(), 200);
    EXPECT_EQ(wideGaps(image), gaps) << name.toStdString();
    PictureWriter::save(image, testing::artifactPath("settings-tab-" + name + ".png"));
  }
}

}  // namespace
}  // namespace pondrel
