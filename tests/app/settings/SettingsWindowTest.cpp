/*
 * Tests the settings window controller and its tabs against in-memory defaults stores and a fake
 * login item. The Fixture builds a SettingsStore and a SettingsWindowController whose injected
 * callbacks count reloads, supply shortcut rows and record which tabs were asked for from outside.
 * Most tests show the window, switch tabs through toolbar actions, click switches or emit picker
 * activations, and then read the stored settings back. Other tests build single tabs or a bare
 * view with their own store, and check how pages scroll, how a page is taken out, and how rendered
 * pictures of each tab separate their sections.
 */
#include "app/settings/SettingsWindowController.h"

#include "app/settings/AccountTab.h"
#include "app/settings/AppearanceTab.h"
#include "app/settings/AutomationTab.h"
#include "app/settings/ClaudeTab.h"
#include "app/settings/GeneralTab.h"
#include "app/settings/SettingsWindowView.h"
#include "app/state/SettingsStore.h"
#include "app/theme/Theme.h"
#include "app/widgets/PictureWriter.h"
#include "app/widgets/SettingsRow.h"
#include "app/widgets/SettingsSection.h"
#include "app/widgets/SettingsSwitch.h"
#include "platform/system/MemoryDefaults.h"
#include "support/app/Artifacts.h"
#include "support/app/EventWaiting.h"
#include "support/platform/FakeLoginItem.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace pondrel {
namespace {

/// A controller over memory stores, counting what it asks of the models.
struct Fixture {
  // userDefaults holds the window's own values such as the last tab, and settingsDefaults backs
  // the SettingsStore, so a test can count writes to one without the other.
  MemoryDefaults userDefaults;
  MemoryDefaults settingsDefaults;
  testing::FakeLoginItem login;
  // Members are built in declaration order, so the store and the counters exist before the
  // controller below takes them.
  SettingsStore store{settingsDefaults, login};
  int accountReloads = 0;
  int signInReloads = 0;
  int subscriptionCopies = 0;
  // Every tab that makeTab was asked for, in the order of the requests.
  std::vector<SettingsTab> builtByOthers;
  // Declared last because its initializer calls parts(), whose lambdas capture this and update the
  // counters above.
  SettingsWindowController controller{store, userDefaults, parts()};

  // Each callback only counts or records, so tests can check exactly when and how often the
  // controller asks the models to reload.
  SettingsWindowParts parts() {
    SettingsWindowParts parts;
    parts.reloadAccounts = [this] { ++accountReloads; };
    parts.reloadSignIn = [this] { ++signInReloads; };
    parts.refreshCalendars = [this] { ++subscriptionCopies; };
    parts.listShortcuts = [] { return std::vector<std::string>{"Dim the lights", "Focus"}; };
    // The rows are plain-text QLabels so the check over every label in the window also passes for
    // them. They are created without a parent, so whoever receives them must parent them.
    parts.makeShortcutRows = [] {
      std::vector<QWidget*> rows;
      for (const char* text : {"Open the panel", "Join"}) {
        auto* row = new QLabel(text);
        row->setTextFormat(Qt::PlainText);
        rows.push_back(row);
      }
      return rows;
    };
    // Returning nullptr for every tab lets a test check that the controller still places a page
    // for those tabs.
    parts.makeTab = [this](SettingsTab tab) -> QWidget* {
      builtByOthers.push_back(tab);
      return nullptr;
    };
    return parts;
  }
  // Dereferences controller.window(), which stays null until the window is made, so call this only
  // after show().
  SettingsWindowView& window() { return *controller.window(); }
  template <class Tab>
  Tab& page(SettingsTab tab) {
    return *qobject_cast<Tab*>(window().page(tab));
  }
};

// Index i of allSettingsTabs must map to raws[i] in both directions, so the order of
// allSettingsTabs is fixed by this list.
TEST(SettingsTabTest, RawValuesParseExactlyAndInToolbarOrder) {
  const std::vector<std::string> raws = {"general",    "calendars", "alerts",     "filters", "meetings",
                                         "appearance", "claude",    "automation", "account"};
  for (std::size_t i = 0; i < raws.size(); ++i) {
    EXPECT_EQ(rawValue(allSettingsTabs[i]), raws[i]);
    EXPECT_EQ(settingsTabFromRawValue(raws[i]), allSettingsTabs[i]);
  }
  // Parsing is exact: a different case, a trailing space, the empty string and a name that is not
  // a raw value all give nullopt.
  for (const char* text : {"Calendars", "General", "general ", "", "claudeandcodex"})
    EXPECT_EQ(settingsTabFromRawValue(text), std::nullopt) << text;
  EXPECT_EQ(title(SettingsTab::claude), "Claude and Codex");
}

// The cases are a missing value, a valid one, a wrong-case one and an unknown one. Opening must
// not write, and it leaves an unreadable stored value as it was. Only a tab chosen through the
// toolbar is stored.
TEST(SettingsWindowTest, TheStoredTabOpensAndOnlyTheUsersChoiceIsStored) {
  struct Case {
    std::optional<std::string> stored;
    SettingsTab opens;
  };
  const Case cases[] = {
      {std::nullopt, SettingsTab::general},
      {"automation", SettingsTab::automation},
      {"Calendars", SettingsTab::general},
      {"bogus", SettingsTab::general},
  };
  for (const Case& c : cases) {
    Fixture f;
    if (c.stored)
      f.userDefaults.setText("settingsLastTab", *c.stored);
    // Taken after seeding, so only writes made by show() would change the count.
    int writes = f.userDefaults.writeCount();
    f.controller.show();
    EXPECT_EQ(f.window().currentTab(), c.opens) << c.stored.value_or("none");
    EXPECT_EQ(f.userDefaults.writeCount(), writes) << c.stored.value_or("none");
    // For example "bogus" stays stored as "bogus" even though the general tab opened.
    EXPECT_EQ(f.userDefaults.text("settingsLastTab"), c.stored);

    f.window().action(SettingsTab::filters)->trigger();
    EXPECT_EQ(f.window().currentTab(), SettingsTab::filters);
    EXPECT_EQ(f.userDefaults.text("settingsLastTab"), "filters");
  }
}

// Closing only hides the window, so a second show() returns the same object with the last chosen
// tab still selected. Each show runs every reload callback and bumps the reload counter once more.
TEST(SettingsWindowTest, ClosingHidesAndShowingAgainBringsTheSameWindowAndReloads) {
  Fixture f;
  f.controller.show();
  SettingsWindowView* first = f.controller.window();
  EXPECT_EQ(first->size(), SettingsWindowView::kDefaultSize);
  EXPECT_EQ(first->minimumSize(), SettingsWindowView::kMinimumSize);
  // Asking for less than the minimum still leaves the window at least 620 by 420.
  first->resize(300, 200);
  EXPECT_GE(first->width(), 620);
  EXPECT_GE(first->height(), 420);
  EXPECT_EQ(f.accountReloads, 1);
  EXPECT_EQ(f.signInReloads, 1);
  EXPECT_EQ(f.controller.reload().counter(), 1);

  f.window().action(SettingsTab::appearance)->trigger();
  EXPECT_TRUE(first->close());
  EXPECT_FALSE(first->isVisible());
  f.controller.show();
  EXPECT_EQ(f.controller.window(), first);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->currentTab(), SettingsTab::appearance);
  EXPECT_EQ(f.accountReloads, 2);
  EXPECT_EQ(f.signInReloads, 2);
  // The calendar refresh also ran on each show, which makes two after two shows.
  EXPECT_EQ(f.subscriptionCopies, 2);
  EXPECT_EQ(f.controller.reload().counter(), 2);
  // The four tabs built elsewhere were asked for once, as empty pages here.
  EXPECT_EQ(f.builtByOthers, (std::vector<SettingsTab>{SettingsTab::calendars, SettingsTab::alerts,
                                                       SettingsTab::filters, SettingsTab::meetings}));
  // A page exists for calendars even though makeTab returned nullptr for it.
  EXPECT_NE(first->page(SettingsTab::calendars), nullptr);
}

// Builds the view directly from nine slots, with unfilled slots left null. The 1500-high form goes
// on alerts, and a QScrollArea goes on general.
TEST(SettingsWindowTest, APageTallerThanTheWindowScrollsAndCanBeTakenOutForAPicture) {
  std::array<QWidget*, 9> pages{};
  auto* form = new QWidget;
  form->setMinimumHeight(1500);
  auto* scrolling = new QScrollArea;
  pages[static_cast<std::size_t>(SettingsTab::alerts)] = form;
  pages[static_cast<std::size_t>(SettingsTab::general)] = scrolling;
  SettingsWindowView window(pages);
  window.select(SettingsTab::alerts);
  // Rendering at the default size lays the window out, so the heights below are the ones laid out.
  PictureWriter::render(window, SettingsWindowView::kDefaultSize);
  // Kept at its own height inside a scroll area instead of squeezed into the window.
  EXPECT_EQ(window.page(SettingsTab::alerts), form);
  // The form sits in the scroll area's viewport, so the QScrollArea is its grandparent and not its
  // parent.
  EXPECT_NE(qobject_cast<QScrollArea*>(form->parentWidget()->parentWidget()), nullptr);
  EXPECT_GE(form->height(), 1500);
  // A page that scrolls itself is placed as it is.
  EXPECT_NE(qobject_cast<QStackedWidget*>(scrolling->parentWidget()), nullptr);
  EXPECT_EQ(window.page(SettingsTab::general), scrolling);

  // takePage hands ownership to the caller, unparents the widget and empties the slot. A second
  // take then returns nullptr.
  std::unique_ptr<QWidget> taken = window.takePage(SettingsTab::alerts);
  EXPECT_EQ(taken.get(), form);
  EXPECT_EQ(form->parentWidget(), nullptr);
  EXPECT_EQ(window.page(SettingsTab::alerts), nullptr);
  // Alone, it takes any size: the scroll area no longer fits it to itself.
  EXPECT_EQ(PictureWriter::render(*taken, QSize(540, 2400)).size(), QSize(540, 2400));
  EXPECT_EQ(taken->size(), QSize(540, 2400));
  EXPECT_EQ(window.takePage(SettingsTab::alerts), nullptr);
}

// Every QLabel under the window counts, including the rows from makeShortcutRows. Requiring more
// than 20 keeps a nearly empty window from passing.
TEST(SettingsWindowTest, EveryLabelOfEveryTabDrawsPlainText) {
  Fixture f;
  auto window = f.controller.makeWindow();
  for (SettingsTab tab : allSettingsTabs)
    window->select(tab);
  QList<QLabel*> labels = window->findChildren<QLabel*>();
  EXPECT_GT(labels.size(), 20);
  for (QLabel* label : labels)
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
}

// Works with no window: the window stays null, the callback runs once and the reload counter
// reaches 1.
TEST(SettingsWindowTest, RefreshingCalendarsNeedsNoWindow) {
  Fixture f;
  f.controller.refreshCalendars();
  EXPECT_EQ(f.controller.window(), nullptr);
  EXPECT_EQ(f.subscriptionCopies, 1);
  EXPECT_EQ(f.controller.reload().counter(), 1);
}

// While links are off, the example link, the command and the copy button are hidden. Turning the
// switch on stores linksEnabled and shows them, and copying puts only plain text holding
// kExampleLink on the clipboard.
TEST(AutomationTabTest, TheExampleLinkShowsOnlyWhileLinksAreOnAndCopiesAlone) {
  Fixture f;
  f.controller.show();
  auto& tab = f.page<AutomationTab>(SettingsTab::automation);
  EXPECT_FALSE(tab.exampleLink()->isVisibleTo(&tab));
  EXPECT_FALSE(tab.exampleCommand()->isVisibleTo(&tab));
  EXPECT_FALSE(tab.copyButton()->isVisibleTo(&tab));
  EXPECT_TRUE(tab.linksSection()->footer()->text().startsWith("Off: pondrel:// links"));

  // Seeded with other text, so the check below sees only what the copy button wrote.
  QApplication::clipboard()->setText("something else");
  tab.linksSwitch()->click();
  EXPECT_TRUE(f.store.settings().linksEnabled);
  EXPECT_TRUE(tab.exampleLink()->isVisibleTo(&tab));
  EXPECT_TRUE(tab.exampleCommand()->isVisibleTo(&tab));
  EXPECT_TRUE(tab.linksSection()->footer()->text().startsWith("Scripts and other apps can open a link"));
  tab.copyButton()->click();
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->formats(), QStringList{"text/plain"});
  EXPECT_EQ(data->text(), QString(AutomationTab::kExampleLink));
}

// pickerChoices starts with None (no value) and then lists each name as itself. A stored name
// missing from a non-empty list is added as "Not found (name)". With an empty list, as before
// loading, the stored name shows plainly: ({}, "Lights") gives None, Lights.
TEST(AutomationTabTest, PickerChoicesKeepAStoredNameThatIsNotListed) {
  using Choice = AutomationTab::Choice;
  const Choice none{"None", std::nullopt};
  EXPECT_EQ(AutomationTab::pickerChoices({}, std::string("Lights")), (std::vector<Choice>{none, {"Lights", "Lights"}}));
  EXPECT_EQ(AutomationTab::pickerChoices({"Focus"}, std::string("Lights")),
            (std::vector<Choice>{none, {"Focus", "Focus"}, {"Not found (Lights)", "Lights"}}));
  EXPECT_EQ(AutomationTab::pickerChoices({"Focus", "Lights"}, std::string("Lights")),
            (std::vector<Choice>{none, {"Focus", "Focus"}, {"Lights", "Lights"}}));
  EXPECT_EQ(AutomationTab::pickerChoices({"Focus"}, std::nullopt), (std::vector<Choice>{none, {"Focus", "Focus"}}));
}

// The picker shows the stored "Lights" before loading, "Not found (Lights)" once {"Focus"} is
// loaded, and plain "Lights" again after an empty load. The lister never runs on the main thread.
TEST(AutomationTabTest, PickersShowTheStoredNameBeforeAndAfterLoadingAndNoneClearsIt) {
  MemoryDefaults defaults;
  testing::FakeLoginItem login;
  SettingsStore store(defaults, login);
  AlertSettings stored = store.settings();
  stored.shortcutOnJoin = "Lights";
  store.setSettings(stored);
  std::vector<std::string> listed = {"Focus"};
  // Atomic because the lister is called off the main thread.
  std::atomic<int> listedOnTheMainThread = 0;
  AutomationTab tab(store, [&] {
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
      ++listedOnTheMainThread;
    return listed;
  });

  QComboBox& join = *tab.joinPicker();
  EXPECT_EQ(join.currentText(), "Lights");
  tab.loadShortcutNames();
  // Pumps events until the names loaded on the worker reach the picker.
  EXPECT_TRUE(pondrel::testing::processEventsUntil([&] { return join.currentText() == "Not found (Lights)"; }))
      << join.currentText().toStdString();
  listed.clear();
  tab.loadShortcutNames();
  EXPECT_TRUE(pondrel::testing::processEventsUntil([&] { return join.currentText() == "Lights"; }))
      << join.currentText().toStdString();
  EXPECT_EQ(listedOnTheMainThread, 0);

  // Emitting activated(0) acts like a user choosing None. It clears the stored name and leaves
  // None as the picker's only entry, since nothing is listed or stored.
  emit join.activated(0);
  EXPECT_EQ(store.settings().shortcutOnJoin, std::nullopt);
  EXPECT_EQ(join.currentText(), "None");
  EXPECT_EQ(join.count(), 1);
}

TEST(GeneralTabTest, TheShortcutRowsMadeElsewhereFillTheShortcutsSectionInTheirOrder) {
  Fixture f;
  f.controller.show();
  auto& tab = f.page<GeneralTab>(SettingsTab::general);
  EXPECT_EQ(tab.shortcutsSection()->header()->text(), "Keyboard shortcuts");
  QStringList shown;
  // Only direct children of the card count, and only visible ones, so the rows must keep the order
  // that makeShortcutRows gave them.
  for (QLabel* row : tab.shortcutsSection()->card()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    if (row->isVisibleTo(&tab))
      shown << row->text();
  EXPECT_EQ(shown, (QStringList{"Open the panel", "Join"}));
}

// While available() is false, only the version row shows. After refresh() with present true, the
// automatic row and the check button appear.
TEST(GeneralTabTest, WithoutAnUpdaterTheUpdatesSectionHoldsOnlyTheVersion) {
  MemoryDefaults defaults;
  testing::FakeLoginItem login;
  SettingsStore store(defaults, login);
  bool present = false;
  bool automatic = true;
  SettingsUpdates updates;
  updates.version = "1.4.2";
  updates.available = [&present] { return present; };
  updates.automaticallyChecks = [&automatic] { return automatic; };
  updates.setAutomaticallyChecks = [&automatic](bool on) { automatic = on; };
  // Calls done at once, so the outcome text is set before click() returns.
  updates.check = [](std::function<void(const std::string&)> done) { done("Pondrel is up to date."); };
  GeneralTab tab(store, {}, updates);
  tab.show();

  EXPECT_EQ(tab.versionRow()->label()->text(), "Version 1.4.2");
  EXPECT_TRUE(tab.versionRow()->isVisibleTo(&tab));
  EXPECT_FALSE(tab.automaticRow()->isVisibleTo(&tab));
  EXPECT_FALSE(tab.checkButton()->isVisibleTo(&tab));

  present = true;
  tab.refresh();
  EXPECT_TRUE(tab.automaticRow()->isVisibleTo(&tab));
  ASSERT_TRUE(tab.checkButton()->isVisibleTo(&tab));
  // automatic starts true, so the click must pass false to setAutomaticallyChecks.
  qobject_cast<SettingsSwitch*>(tab.automaticRow()->trailing())->click();
  EXPECT_FALSE(automatic);
  tab.checkButton()->click();
  EXPECT_EQ(tab.checkOutcome()->text(), "Pondrel is up to date.");
  EXPECT_TRUE(tab.checkOutcome()->isVisibleTo(&tab));
}

// The tab hands watch a callback. Calling it makes the tab read news again, whichever check ended.
TEST(GeneralTabTest, ANewerReleaseFoundByAnyCheckShowsAsALine) {
  MemoryDefaults defaults;
  testing::FakeLoginItem login;
  SettingsStore store(defaults, login);
  std::string news;
  std::function<void()> checkEnded;
  SettingsUpdates updates;
  updates.version = "1.4.2";
  updates.available = [] { return true; };
  updates.automaticallyChecks = [] { return true; };
  updates.news = [&news] { return news; };
  // Keeps the callback so the test can fire it as if a check had ended elsewhere.
  updates.watch = [&checkEnded](QObject*, std::function<void()> changed) { checkEnded = std::move(changed); };
  GeneralTab tab(store, {}, updates);
  tab.show();
  EXPECT_FALSE(tab.checkOutcome()->isVisibleTo(&tab));
  // The tab must have registered with watch by the time it is shown.
  ASSERT_TRUE(checkEnded);

  // Found by the panel's check while the window is open.
  news = "Pondrel 1.5.0 is available.";
  checkEnded();
  EXPECT_EQ(tab.checkOutcome()->text(), "Pondrel 1.5.0 is available.");
  EXPECT_TRUE(tab.checkOutcome()->isVisibleTo(&tab));
}

// Built without a relay widget, so there is no relay section. Turning alerts off dims the takeover
// switch but keeps its stored value. A change made elsewhere still updates the switch and its
// footer.
TEST(ClaudeTabTest, TheTakeoverSwitchIsDimmedWhileAlertsAreOffAndKeepsItsValue) {
  MemoryDefaults defaults;
  testing::FakeLoginItem login;
  SettingsStore store(defaults, login);
  ClaudeTab tab(store);
  EXPECT_EQ(tab.phoneRelaySection(), nullptr);
  tab.takeoverSwitch()->click();
  EXPECT_TRUE(store.settings().takeOverWhileViewing);
  EXPECT_TRUE(tab.section()->footer()->text().startsWith("Every session"));

  tab.alertsSwitch()->click();
  EXPECT_FALSE(store.settings().attentionAlertsEnabled);
  EXPECT_TRUE(store.settings().takeOverWhileViewing);
  EXPECT_FALSE(tab.takeoverSwitch()->isEnabled());
  EXPECT_TRUE(tab.takeoverSwitch()->isChecked());
  EXPECT_TRUE(tab.section()->footer()->text().startsWith("Every session"));

  // Changed elsewhere while dimmed: the footer still follows the stored value.
  AlertSettings next = store.settings();
  next.takeOverWhileViewing = false;
  store.setSettings(next);
  EXPECT_FALSE(tab.takeoverSwitch()->isChecked());
  EXPECT_TRUE(tab.section()->footer()->text().startsWith("A question in the Claude chat"));
}

// Any widget given to a tab's constructor ends up inside that tab.
TEST(ClaudeTabTest, TheSectionsOfOtherAreasArePlacedWhenGiven) {
  MemoryDefaults defaults;
  testing::FakeLoginItem login;
  SettingsStore store(defaults, login);
  auto* relay = new QLabel("relay");
  ClaudeTab claude(store, relay);
  EXPECT_TRUE(claude.isAncestorOf(relay));
  auto* signIn = new QLabel("sign in");
  AccountTab account(signIn);
  EXPECT_TRUE(account.isAncestorOf(signIn));
}

// Theme::use is passed to the store, so a look chosen here reaches the process-wide Theme as well
// as the settings.
TEST(AppearanceTabTest, ChoicesChangeOneFieldAndTheLook) {
  MemoryDefaults defaults;
  testing::FakeLoginItem login;
  SettingsStore store(defaults, login, Theme::use);
  AppearanceTab tab(store);
  // Index 2 of the menu bar picker is iconOnly. Index 3 of the look picker below is plum.
  emit tab.menuBarPicker()->activated(2);
  EXPECT_EQ(store.settings().menuBarDisplay, MenuBarDisplay::iconOnly);
  // Changing showInDock leaves menuBarDisplay untouched.
  tab.showInDock()->click();
  EXPECT_TRUE(store.settings().showInDock);
  EXPECT_EQ(store.settings().menuBarDisplay, MenuBarDisplay::iconOnly);
  emit tab.lookPicker()->activated(3);
  EXPECT_EQ(store.settings().look, Look::plum);
  EXPECT_EQ(Theme::look(), Look::plum);
  EXPECT_EQ(tab.lookPicker()->currentText(), "Plum");

  // Each swatch: the look's background at the rim's inside, its accent in the middle.
  QImage harbor = AppearanceTab::swatch(Look::harbor);
  QImage graphite = AppearanceTab::swatch(Look::graphite);
  // A 16 by 16 swatch: (8, 8) is the centre, and (3, 8) lies just inside the rim.
  EXPECT_EQ(harbor.size(), QSize(16, 16));
  EXPECT_EQ(harbor.pixelColor(8, 8), QColor("#2F7CF6"));
  EXPECT_EQ(graphite.pixelColor(8, 8), QColor("#E5484D"));
  EXPECT_EQ(harbor.pixelColor(3, 8), QColor("#07131F"));
  // Puts the process-wide theme back to ember, so later tests do not start in plum.
  Theme::use(Look::ember);
}

// linksEnabled is stored with the wrong type. A fresh store is built after seeding so that it
// reads this text. It shows the defaults (links off), and by the time of the first change the old
// text has been kept under alertSettingsUnreadable.
TEST(SettingsWindowTest, UndecodableStoredSettingsShowTheDefaultsAndAreKeptAside) {
  Fixture f;
  f.settingsDefaults.setText("alertSettings", R"({"linksEnabled":"yes"})");
  SettingsStore store(f.settingsDefaults, f.login);
  AutomationTab tab(store, {});
  EXPECT_FALSE(tab.linksSwitch()->isChecked());
  tab.linksSwitch()->click();
  EXPECT_EQ(f.settingsDefaults.text("alertSettingsUnreadable"), R"({"linksEnabled":"yes"})");
  EXPECT_TRUE(store.settings().linksEnabled);
}

/// The blocks of drawn rows of a page's picture that lie between bands of at least 44 blank
/// rows: what the picture cutter takes for sections.
int sectionBlocks(const QImage& picture, int top) {
  // The background is sampled near the top-left of the page. A row is blank when every pixel,
  // except the rightmost 20 columns, equals it. blankRun starts at 44, so the first drawn row
  // opens a block. For example, drawn rows, then 44 blank rows, then drawn rows make 2 blocks,
  // while 43 blank rows make 1.
  QRgb background = picture.pixel(2, top + 2);
  int blocks = 0;
  int blankRun = 44;
  for (int y = top; y < picture.height(); ++y) {
    bool blank = true;
    // Stops at the first pixel that differs from the background.
    for (int x = 0; x < picture.width() - 20 && blank; ++x)
      blank = picture.pixel(x, y) == background;
    if (!blank && blankRun >= 44)
      ++blocks;
    blankRun = blank ? blankRun + 1 : 0;
  }
  return blocks;
}

/// Pictures of the tabs built here, at the window's size, for people to look at; each keeps
/// its sections apart by at least 44 blank rows and holds no such band inside one.
TEST(SettingsWindowTest, PicturesOfTheTabsKeepTheirSectionsApart) {
  // Links are turned on so the automation page includes its example rows in the picture.
  Fixture f;
  AlertSettings linksOn = f.store.settings();
  linksOn.linksEnabled = true;
  f.store.setSettings(linksOn);
  auto window = f.controller.makeWindow();
  struct Case {
    SettingsTab tab;
    int sections;
  };
  for (const Case& c :
       {Case{SettingsTab::general, 3}, Case{SettingsTab::automation, 2}, Case{SettingsTab::appearance, 2},
        Case{SettingsTab::claude, 1}, Case{SettingsTab::account, 0}}) {
    window->select(c.tab);
    QImage picture = PictureWriter::render(*window, SettingsWindowView::kDefaultSize);
    EXPECT_EQ(picture.size(), SettingsWindowView::kDefaultSize);
    // The page's top in window coordinates, so the toolbar above it is not scanned.
    int top = window->page(c.tab)->mapTo(window.get(), QPoint(0, 0)).y();
    EXPECT_EQ(sectionBlocks(picture, top), c.sections) << rawValue(c.tab);
    // For example settings-general.png.
    QString name = QStringLiteral("settings-%1.png").arg(QString::fromUtf8(rawValue(c.tab).data()));
    EXPECT_TRUE(PictureWriter::save(picture, testing::artifactPath(name)));
  }
  window->select(SettingsTab::general);
  // An extra picture of the general tab at the minimum size, saved for viewing with nothing
  // checked on it.
  QImage smallest = PictureWriter::render(*window, SettingsWindowView::kMinimumSize);
  EXPECT_TRUE(PictureWriter::save(smallest, testing::artifactPath("settings-general-smallest.png")));
}

}  // namespace
}  // namespace pondrel
