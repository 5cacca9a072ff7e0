/*
 * Runs the settings sections that use the keyring against the session's real keyring, in the mode
 * that PONDREL_SESSION_KEYRING picks. The fixture builds one LibsecretVault with short limits, a
 * loopback HTTP server that answers with a small calendar, and in-memory defaults, and each test
 * wires its stores, models and sections onto them. The first test checks that the sections draw at
 * once and show the keyring-failure sentences only when there is no keyring. The second adds a
 * calendar link, checks that it stays marked as unsaved until the keyring works, and then finds it
 * in the vault. Both tests save screenshots named after the keyring mode.
 */
#include "app/accounts/AccountSignIn.h"
#include "app/accounts/AccountStore.h"
#include "app/calendar/ICSCalendarProvider.h"
#include "app/calendar/SubscriptionsModel.h"
#include "app/calendar/SubscriptionsSection.h"
#include "app/deviceaccount/AccountSignInModel.h"
#include "app/deviceaccount/AccountSignInSection.h"
#include "app/deviceaccount/DeviceAccountStore.h"
#include "app/settings/AccountsModel.h"
#include "app/settings/AccountsSection.h"
#include "app/slack/KeychainSlackStore.h"
#include "app/slack/SlackHTTP.h"
#include "app/slack/SlackStatusSection.h"
#include "app/slack/SlackStatusService.h"
#include "platform/secrets/LibsecretVault.h"
#include "platform/system/MemoryDefaults.h"
#include "support/app/Artifacts.h"
#include "support/app/FakeAccountSignIn.h"
#include "support/app/FakeSlackHTTP.h"
#include "support/app/LoopbackHttpServer.h"
#include "support/app/ScriptedAccountServer.h"
#include "support/app/SectionTestSupport.h"
#include "support/app/Session.h"
#include "support/app/SessionKeyring.h"
#include "support/app/SubscriptionCalls.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;
using namespace std::chrono_literals;

namespace {

// The calendar name in this body is Team, and the second test looks for a label reading Team after
// adding a link, so the two must match.
const std::string kFeed = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-WR-CALNAME:Team\r\nEND:VCALENDAR\r\n";

/// The settings sections that use the keyring, over the session's real keyring as the test
/// command chose it (PONDREL_SESSION_KEYRING): unlocked, prompting and never answered, or none.
class KeyringSectionsInSession : public ::testing::Test {
protected:
  void SetUp() override {
    PONDREL_REQUIRE_SESSION();
    // When the variable is unset the mode is unlocked, so a plain run expects a working keyring.
    keyring = qEnvironmentVariable("PONDREL_SESSION_KEYRING", QStringLiteral("unlocked"));
    // Every request gets the same 200 reply with kFeed, whatever its path, so any link downloaded
    // through the loopback base resolves to the Team calendar.
    server.setHandler([](const LoopbackHttpServer::Request&) {
      return LoopbackHttpServer::Response{200, kFeed, "text/calendar"};
    });
  }

  // Only unlocked counts as working, so both the prompting mode and none take the not-saved branch
  // of the link test.
  bool working() const { return keyring == QLatin1String("unlocked"); }

  // Short enough that a prompt nobody answers ends within the test's own limits.
  LibsecretVault vault{LibsecretVault::Limits{5s, 8s}};
  // Besides choosing the branches, the mode string names the screenshot files, for example
  // slack-keyring-none.png.
  QString keyring;
  LoopbackHttpServer server;
  MemoryDefaults defaults;
};

}  // namespace

TEST_F(KeyringSectionsInSession, SectionsShowAtOnceAndSayWhenTheKeyringCannotAnswer) {
  // Only the none mode makes lookups fail. A prompting keyring answers with nothing, so the
  // failure sentences must not show under it.
  const bool none = keyring == QLatin1String("none");

  ScriptedAccountServer accountServer;
  DeviceAccountStore account(vault, defaults, accountServer);
  AccountSignInModel signInModel(account);
  AccountSignInSection signIn(signInModel);
  // The account state stays unknown until this reload's keyring read settles, which is what the
  // wait below polls for.
  signInModel.reload();

  FakeSlackHTTP http;
  KeychainSlackStore slackStore(vault);
  // The clock is pinned to a fixed instant and the text callback discards its input, so what the
  // section shows depends only on the keyring and the fake HTTP.
  SlackStatusService slack(
      defaults, slackStore, http, SlackConfig{}, {}, [](const std::string&) {},
      [] { return Date::fromUnix(1'772'460'000); });
  SlackStatusSection slackSection(slack);

  FakeAccountSignIn browser = FakeAccountSignIn::cancelling();
  AccountStore accounts(defaults, vault, browser);
  AccountsModel accountsModel(accounts);
  AccountsSection accountsSection(accountsModel);
  // The calendar accounts come from the defaults and draw at once.
  EXPECT_TRUE(shownButton(accountsSection, "Connect Google Calendar") ||
              shownLabel(accountsSection, "Google sign-in is being set up."));

  // A prompting keyring answers lookups (it has nothing); one that is not there fails them.
  const QString signInSentence = "Couldn't read the sign-in. Unlock your keyring and try again.";
  const QString slackSentence = QString::fromStdString(SlackStatusService::keyringReadMessage());
  // Both waits must come before the label checks, otherwise the checks would run before either
  // section had heard back from the keyring.
  EXPECT_TRUE(processEventsUntil([&] { return account.state() != DeviceAccountStore::State::unknown; }));
  // Slack counts as settled when it has either loaded or produced a message, which covers both an
  // answering keyring and a failing one.
  EXPECT_TRUE(processEventsUntil([&] { return slack.isLoaded() || slack.message(); }));
  // The label shows exactly when the keyring is absent: the comparison is false == false under
  // unlocked and prompting, and true == true under none.
  EXPECT_EQ(shownLabel(signIn, signInSentence) != nullptr, none);
  for (auto [name, widget] : {std::pair<const char*, QWidget*>{"account", &signIn}, {"slack", &slackSection}}) {
    // Each section is sized 540 wide at its preferred height before the grab, giving files such as
    // account-keyring-prompting.png.
    widget->resize(540, widget->sizeHint().height());
    widget->grab().save(artifactPath(QStringLiteral("%1-keyring-%2.png").arg(name, keyring)));
  }
  EXPECT_EQ(shownLabel(slackSection, slackSentence) != nullptr, none);
  // The connect button must show in every mode, whether the read failed or found nothing.
  EXPECT_EQ(shownButton(slackSection, "Connect Slack") != nullptr, true);
}

TEST_F(KeyringSectionsInSession, ALinkTheKeyringCannotKeepStaysMarkedAndIsSavedOnceItWorks) {
  ICSCalendarProvider::Options options;
  // Pointing downloads at the loopback server is what lets the added link fetch kFeed, and so show
  // Team.
  options.download.loopbackBase = server.baseURL();
  ICSCalendarProvider provider(vault, options);
  SubscriptionsModel model(provider);
  SubscriptionsSection section(model);
  // Waits for the provider's first sync to end, so the add below does not overlap it.
  ASSERT_TRUE(processEventsUntil([&] { return !provider.isSyncing(); }));

  section.linkField()->insert(QStringLiteral("https://calendar.example.org/keyring-check.ics"));
  section.addButton()->click();
  ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
  ASSERT_EQ(model.list().size(), 1u);
  // The id is kept so it can be compared with what the vault holds at the end.
  const std::string id = model.list().front().id;
  EXPECT_NE(shownLabel(section, "Team"), nullptr);

  if (!working()) {
    // Until the keyring has kept it, the link stays on screen marked as not saved, and the
    // section says why once the keyring has failed.
    EXPECT_NE(shownLabel(section, "Not saved in the keyring yet"), nullptr);
    // The keyring text appears only after the vault's attempt has failed, which under prompting
    // can take as long as the vault's limits, hence the wait.
    EXPECT_TRUE(processEventsUntil([&] { return model.keyringText().has_value(); }));
    EXPECT_NE(shownLabel(section, QString::fromStdString(*model.keyringText())), nullptr);
    EXPECT_EQ(model.list().size(), 1u);
    section.resize(540, section.sizeHint().height());
    section.grab().save(artifactPath(QStringLiteral("calendar-links-keyring-%1.png").arg(keyring)));
    // The rest of the test needs a keyring that works, so it stops here if one cannot be had.
    ASSERT_TRUE(makeTheKeyringWork());
  }

  // The next open of the section offers the list to the keyring again.
  EXPECT_TRUE(processEventsUntil([&] {
    // Reload is called on every poll, because each reload offers the unsaved list to the keyring
    // again. The loop ends once nothing is unsaved and no keyring message remains.
    model.reload();
    return model.unsaved().empty() && !model.keyringText();
  }));
  EXPECT_EQ(shownLabel(section, "Not saved in the keyring yet"), nullptr);
  // Reads the vault directly, not through the model, to prove the link was actually written.
  std::vector<ICSSubscription> stored = storedLinks(vault);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored.front().id, id);
  // Empties the stored links so a later run against the same session keyring starts clean.
  saveLinks(vault, {});
}
