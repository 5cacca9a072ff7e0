#include "app/slack/SlackHTTP.h"
#include "app/slack/SlackStatusSection.h"
#include "app/slack/SlackStatusService.h"
#include "app/slack/SlackTokenStoring.h"
#include "app/widgets/SectionText.h"
#include "core/base/Text.h"
#include "platform/system/MemoryDefaults.h"
#include "support/app/FakeSlackHTTP.h"
#include "support/app/SectionTestSupport.h"
#include "support/app/VaultCalls.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;

namespace {

class MemorySlackStore final : public SlackTokenStoring {
public:
  std::optional<SlackConnection> stored;
  /// While set, the keyring answers nothing but failures.
  bool failing = false;
  // A failing read returns a server error rather than an empty connection, so the service can tell
  // a locked keyring from an empty one.
  QCoro::Task<Loaded> load() override {
    if (failing)
      co_return SlackError::server("locked");
    co_return stored;
  }
  // A failing save returns the error before the assignment, so stored keeps its previous value.
  QCoro::Task<Result<Done, SlackError>> save(SlackConnection connection) override {
    if (failing)
      co_return SlackError::server("locked");
    stored = connection;
    co_return Done{};
  }
  QCoro::Task<> remove() override {
    stored.reset();
    co_return;
  }
};

// Holds the defaults, store and fake HTTP that each service refers to; tests set these before
// calling makeService.
class SlackStatusSectionTest : public ::testing::Test {
protected:
  // The service is given references to defaults, store and http, so it must not outlive the
  // fixture. The sign-in callback ignores the address it gets, the log sink drops every line, and
  // the clock returns one fixed instant, so nothing depends on real time.
  std::unique_ptr<SlackStatusService> makeService() {
    return std::make_unique<SlackStatusService>(
        defaults, store, http, SlackConfig{}, [this](Url) { return browser(); }, [](const std::string&) {},
        [] { return Date::fromUnix(1'772'460'000); });
  }

  // Reads signInPage when called, not when the service is made, so a test can change it after
  // makeService and before clicking.
  QCoro::Task<Result<Url, SlackError>> browser() { co_return signInPage; }

  // Seeds a connection with no refresh token and no expiry and writes the needs-sign-in flag; call
  // it before makeService so the service finds both when it reads.
  void connect(bool needsSignIn) {
    store.stored = SlackConnection{"xoxp-token", "Acme", std::nullopt, std::nullopt};
    defaults.setFlag(SlackStatusService::kNeedsSignInKey, needsSignIn);
  }

  /// Where Slack's sign-in page sends the browser back; by default the user closes it.
  Result<Url, SlackError> signInPage = SlackError::cancelled();
  MemoryDefaults defaults;
  MemorySlackStore store;
  FakeSlackHTTP http;
};

}  // namespace

// With an empty store and no flags, Connect Slack is the only button and is enabled; the status
// field is hidden and no label is shown.
TEST_F(SlackStatusSectionTest, NotConnectedShowsOnlyConnectSlack) {
  auto slack = makeService();
  SlackStatusSection section(*slack);
  EXPECT_EQ(shownButtons(section), std::vector<QString>{"Connect Slack"});
  EXPECT_TRUE(shownButton(section, "Connect Slack")->isEnabled());
  EXPECT_FALSE(section.statusField()->isVisibleTo(&section));
  EXPECT_EQ(shownLabel(section, "Status text"), nullptr);
}

// kEnabledKey is never set here, so the switch starts off: the field is visible but disabled until
// the switch is clicked, which turns the service on. No sign-in notice appears because
// connect(false) cleared the flag.
TEST_F(SlackStatusSectionTest, ConnectedShowsTheWorkspaceTheSwitchAndTheText) {
  connect(false);
  auto slack = makeService();
  SlackStatusSection section(*slack);
  EXPECT_NE(shownLabel(section, "Acme"), nullptr);
  EXPECT_EQ(shownButtons(section), (std::vector<QString>{"Disconnect", "Set my Slack status when I join a meeting"}));
  EXPECT_EQ(shownLabel(section,
                       "Slack stopped accepting the saved sign-in. Sign in again to keep setting your "
                       "status."),
            nullptr);
  // Off: the text is shown but cannot be edited.
  EXPECT_TRUE(section.statusField()->isVisibleTo(&section));
  EXPECT_FALSE(section.statusField()->isEnabled());
  EXPECT_EQ(section.statusField()->placeholderText(), "In a meeting");
  shownButton(section, "Set my Slack status when I join a meeting")->click();
  EXPECT_TRUE(slack->isOn());
  EXPECT_TRUE(section.statusField()->isEnabled());
}

// The loop appends a 22-character phrase until the name reaches one million characters; after
// layOut the section must show SectionText::bounded's form of it, which the test requires to be
// under 1,000 characters.
TEST_F(SlackStatusSectionTest, AWorkspaceNameShowsOnlyThePartItsRowCanHold) {
  connect(false);
  std::string name;
  while (name.size() < 1'000'000)
    name += "Acme regional support ";
  store.stored->teamName = name;
  auto slack = makeService();
  SlackStatusSection section(*slack);
  layOut(section);
  const QString shown = SectionText::bounded(name);
  ASSERT_LT(shown.size(), 1'000);
  EXPECT_NE(shownLabel(section, shown), nullptr);
}

// With the needs-sign-in flag set, Sign in again appears before Disconnect, the notice label is
// shown, and the status field stays visible.
TEST_F(SlackStatusSectionTest, NeedsSignInShowsTheNoticeAndSignInAgainBeforeDisconnect) {
  connect(true);
  auto slack = makeService();
  SlackStatusSection section(*slack);
  EXPECT_EQ(shownButtons(section),
            (std::vector<QString>{"Sign in again", "Disconnect", "Set my Slack status when I join a meeting"}));
  EXPECT_NE(shownLabel(section,
                       "Slack stopped accepting the saved sign-in. Sign in again to keep setting your "
                       "status."),
            nullptr);
  EXPECT_TRUE(section.statusField()->isVisibleTo(&section));
}

// Worked count: each "Standup ⏰" is 9 characters, so 12 copies make 108; inserting the 12 digits
// at the front (last one first, giving "109876543210") brings it to 120. The first 100 characters
// are the 12 digits plus 88 more, which is 9 whole copies and then "Standup". Counts are in
// characters, not bytes, since ⏰ takes several bytes in UTF-8; both the service and the field must
// keep this same prefix.
TEST_F(SlackStatusSectionTest, PastingALongTextKeepsItsFirstHundredCharacters) {
  connect(false);
  defaults.setFlag(SlackStatusService::kEnabledKey, true);
  auto slack = makeService();
  SlackStatusSection section(*slack);
  std::string pasted;
  for (int i = 0; i < 12; ++i)
    pasted += "Standup ⏰";  // 9 characters, 10 with the digit below
  for (int i = 0; i < 12; ++i)
    pasted.insert(pasted.begin(), '0' + char(i % 10));
  ASSERT_EQ(text::characterCount(pasted), 120u);
  section.statusField()->insert(QString::fromStdString(pasted));
  EXPECT_EQ(slack->text(), text::prefix(pasted, 100));
  EXPECT_EQ(section.statusField()->text().toStdString(), text::prefix(pasted, 100));
}

// The sign-in page returns a callback carrying an error instead of a code. The click starts an
// asynchronous connect, so the test processes events until the service stops working, then expects
// Connect Slack enabled again and the generic failure message shown.
TEST_F(SlackStatusSectionTest, AFailedSignInShowsTheMessageAndConnectIsUsableAgain) {
  signInPage = *Url::parse("pondrel://slack-auth?error=invalid_team_for_non_distributed_app");
  auto slack = makeService();
  SlackStatusSection section(*slack);
  shownButton(section, "Connect Slack")->click();
  ASSERT_TRUE(processEventsUntil([&] { return !slack->isWorking(); }));
  EXPECT_TRUE(shownButton(section, "Connect Slack")->isEnabled());
  EXPECT_NE(shownLabel(section, "Could not connect to Slack. Try again."), nullptr);
}
