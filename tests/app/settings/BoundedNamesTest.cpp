/*
 * Checks that every settings surface showing text from outside the app shows only a bounded part
 * of it: calendar and source names, feed titles and hosts, account addresses, sound file names,
 * browser names, stored shortcut names and update news. Each case builds its surface inside a
 * fresh Surfaces, which holds the language scope, display preferences, stores and fakes a surface
 * needs, then lays the surface out and gathers every label, picker item and accessible name. The
 * bounded part must be among them, and no gathered text may reach two lines' worth of characters.
 */
#include "app/calendar/ICSCalendarProvider.h"
#include "app/calendar/SubscriptionsModel.h"
#include "app/calendar/SubscriptionsSection.h"
#include "app/localization/L10n.h"
#include "app/settings/AccountsModel.h"
#include "app/settings/AccountsSection.h"
#include "app/settings/AlertsTab.h"
#include "app/settings/AutomationTab.h"
#include "app/settings/CalendarsTab.h"
#include "app/settings/GeneralTab.h"
#include "app/settings/MeetingsTab.h"
#include "app/state/SettingsStore.h"
#include "app/theme/Accessibility.h"
#include "app/theme/TextBounds.h"
#include "app/widgets/SectionText.h"
#include "platform/system/MemoryDefaults.h"
#include "support/app/FakeAccounts.h"
#include "support/app/FakeCalendar.h"
#include "support/app/FakeSounds.h"
#include "support/app/SectionTestSupport.h"
#include "support/platform/FakeLoginItem.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace pondrel {
namespace {

/// A megabyte of `words` over and over, as a feed's X-WR-CALNAME, a folder's display name or a
/// server's answer may be.
std::string megabyteOf(const std::string& words) {
  std::string name;
  // Appends whole copies, so the result is at least 1,000,000 bytes and may run past that by less
  // than one copy.
  while (name.size() < 1'000'000)
    name += words;
  return name;
}

/// What the settings ever hold of outside texts, with what a surface needs to show them.
struct Surfaces {
  L10n::Scope english{L10n::shippedCatalog("en")};
  Accessibility::Scope preferences{DisplayPreferences{}};
  MemoryDefaults defaults;
  testing::FakeLoginItem login = testing::FakeLoginItem::refusing();
  SettingsStore store{defaults, login};
  testing::FakeCalendar calendars;
  testing::FakeSounds sounds;
  testing::FakeAccounts accounts;
  // The provider and the model are kept here, so the section feedSection returns can keep
  // referring to them while the case runs.
  std::unique_ptr<ICSCalendarProvider> feeds;
  std::unique_ptr<SubscriptionsModel> feedList;
  std::unique_ptr<AccountsModel> accountList;

  SubscriptionsSection* feedSection(const std::string& title, const Url& url) {
    feeds = std::make_unique<ICSCalendarProvider>(
        std::vector<ICSSubscription>{{"A1B2C3D4-0000-4000-8000-000000000001", url, title, "#1C7ED6"}});
    feedList = std::make_unique<SubscriptionsModel>(*feeds);
    // Returned as a raw pointer; the case wraps it in its own unique_ptr.
    return new SubscriptionsSection(*feedList);
  }
};

/// The texts a surface shows or speaks: its labels, its pickers' choices and every accessible
/// name.
QStringList shownTexts(QWidget& surface) {
  QStringList texts;
  QList<QWidget*> widgets = surface.findChildren<QWidget*>();
  // The surface itself is included, so its own accessible name is gathered too.
  widgets.prepend(&surface);
  for (QWidget* widget : widgets) {
    if (auto* label = qobject_cast<QLabel*>(widget))
      texts << label->text();
    if (auto* picker = qobject_cast<QComboBox*>(widget))
      for (int index = 0; index < picker->count(); ++index)
        texts << picker->itemText(index);
    // Every widget's accessible name is gathered, empty ones included.
    texts << widget->accessibleName();
  }
  return texts;
}

TEST(BoundedNamesTest, EverySettingsLabelOfAnOutsideNameShowsOnlyItsBoundedPart) {
  struct Case {
    const char* what;
    /// Builds the surface showing `name`; the text it shows it in, whole.
    std::function<std::pair<std::unique_ptr<QWidget>, std::string>(Surfaces&, const std::string& name)> make;
  };
  using Made = std::pair<std::unique_ptr<QWidget>, std::string>;
  const Case cases[] = {
      {"a calendar's name",
       [](Surfaces& s, const std::string& name) {
         s.calendars.listed = {{"c", name, "Work", "#FF5A36"}};
         return Made{std::make_unique<CalendarsTab>(s.store, s.calendars, CalendarsTab::Seams{}, nullptr, nullptr),
                     name};
       }},
      {"a calendar source's name",
       [](Surfaces& s, const std::string& name) {
         s.calendars.listed = {{"c", "Work", name, "#FF5A36"}};
         return Made{std::make_unique<CalendarsTab>(s.store, s.calendars, CalendarsTab::Seams{}, nullptr, nullptr),
                     name};
       }},
      {"a feed's own name",
       [](Surfaces& s, const std::string& name) {
         return Made{s.feedSection(name, *Url::parse("https://calendar.example.org/team.ics")), name};
       }},
      {"a calendar link's host",
       [](Surfaces& s, const std::string&) {
         // The host gets its own megabyte, so the link rather than the title carries the long
         // text; this case ignores the shared name.
         const std::string host = megabyteOf("team-rota-for-the-regional-support-desk-") + "example.org";
         return Made{s.feedSection("Team", *Url::parse("https://" + host + "/team.ics")), host};
       }},
      {"an account's address",
       [](Surfaces& s, const std::string& name) {
         s.accounts.connected = {ConnectedAccount::make(AccountKind::google, name)};
         s.accountList = std::make_unique<AccountsModel>(s.accounts, AccountServiceSettings{});
         return Made{std::make_unique<AccountsSection>(*s.accountList), name};
       }},
      {"a sound file's name",
       [](Surfaces& s, const std::string& name) {
         AlertSettings settings = s.store.settings();
         settings.customSoundFile = name;
         s.store.setSettings(settings);
         s.sounds.present = {name};
         return Made{std::make_unique<AlertsTab>(s.store, s.sounds, AlertsTab::SoundFilePicker{}), name};
       }},
      {"a browser's name",
       [](Surfaces& s, const std::string& name) {
         // A single browser whose shown name is the long text.
         auto browsers = [name] { return std::vector<MeetingLinkLaunching::Browser>{{"b.desktop", name}}; };
         auto tab = std::make_unique<MeetingsTab>(s.store, browsers, nullptr);
         // The browsers are read each time the tab shows.
         tab->show();
         return Made{std::move(tab), name};
       }},
      {"a shortcut's name, as stored",
       [](Surfaces& s, const std::string& name) {
         AlertSettings settings = s.store.settings();
         settings.shortcutOnTakeover = name;
         s.store.setSettings(settings);
         return Made{std::make_unique<AutomationTab>(s.store, nullptr), name};
       }},
      {"the update feed's version",
       [](Surfaces& s, const std::string& name) {
         // The version sits inside a sentence, so the whole text compared is the full news
         // sentence.
         const std::string news = "Pondrel " + name + " is available.";
         SettingsUpdates updates;
         updates.available = [] { return true; };
         updates.news = [news] { return news; };
         return Made{std::make_unique<GeneralTab>(s.store, GeneralTab::ShortcutRowsFactory{}, updates), news};
       }},
  };
  // Characters of two, three and four bytes, and clusters of several, wherever the cut falls.
  const std::string name = megabyteOf("Équipe de garde 会议 🧑🏽‍💻 support ");
  for (const Case& c : cases) {
    Surfaces surfaces;
    auto [surface, whole] = c.make(surfaces, name);
    testing::layOut(*surface);
    // What SectionText makes of the whole text; the next assertion ties it to TextBounds' part for
    // one line.
    const QString bounded = SectionText::bounded(whole);
    // The line's worth of characters the alert surfaces keep of a one-line title.
    ASSERT_EQ(bounded, TextBounds::shownPart(QString::fromStdString(whole), 1)) << c.what;
    const QStringList texts = shownTexts(*surface);
    EXPECT_TRUE(texts.contains(bounded)) << c.what;
    for (const QString& text : texts)
      EXPECT_LT(text.size(), 2 * TextBounds::kCharactersPerLine) << c.what;
  }
}

}  // namespace
}  // namespace pondrel
