/*
 * Tests AccountsSection and AccountsModel over FakeAccounts, whose pending outcome a test sets by
 * hand to finish a sign-in. The model holds the busy state, error text and account list; the
 * section draws buttons, labels and a removal dialog from it and calls back into it. Tests cover
 * one sign-in at a time, the error sentences, rereading the list and reporting changes, plain-text
 * addresses, per-account marks, removal with confirmation, and the captions shown when a service
 * has no client ID.
 */
#include "app/settings/AccountsModel.h"
#include "app/settings/AccountsSection.h"
#include "app/widgets/SectionText.h"
#include "platform/tasks/SharedOutcome.h"
#include "support/app/FakeAccounts.h"
#include "support/app/OutsideText.h"
#include "support/app/SectionTestSupport.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace pondrel;
using namespace pondrel::testing;

namespace {

using ConnectOutcome = AccountResult<ConnectedAccount>;

// Gives both services a client ID, so both connect buttons start enabled.
AccountServiceSettings bothSetUp() {
  AccountServiceSettings services;
  services.googleClientID = "google-client";
  services.microsoftClientID = "microsoft-client";
  return services;
}

class AccountsSectionTest : public ::testing::Test {
protected:
  // A sign-in still waiting at the end is finished, so its coroutine is not left suspended.
  void TearDown() override {
    // Only when a sign-in is still waiting and the fake holds the outcome it is waiting on.
    if (model.isBusy() && accounts.pending)
      finishConnect(AccountError::network("the test is over"));
  }

  void finishConnect(ConnectOutcome outcome) {
    // Setting the shared outcome resumes the model's waiting sign-in; the event loop then runs
    // until the model is no longer busy.
    accounts.pending->set(std::move(outcome));
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
  }

  void countListChanges() {
    QObject::connect(&model, &AccountsModel::listChanged, [this] { ++changes; });
  }

  FakeAccounts accounts;
  AccountsModel model{accounts, bothSetUp()};
  int changes = 0;
  ConnectedAccount work = ConnectedAccount::make(AccountKind::google, "ann@work.example");
  ConnectedAccount home = ConnectedAccount::make(AccountKind::microsoft, "ann@home.example");
};

}  // namespace

// Two clicks and a direct connect for the other service make one connect call, and both connect
// buttons are disabled while it runs. A cancelled sign-in sets no error text and emits no
// listChanged, yet the list is read again and shows what the fake now holds.
TEST_F(AccountsSectionTest, TwoQuickConnectsStartOneSignInAndCancellingEndsQuietlyWithTheListReadAgain) {
  countListChanges();
  AccountsSection section(model);
  shownButton(section, "Connect Google Calendar")->click();
  shownButton(section, "Connect Google Calendar")->click();
  model.connect(AccountKind::microsoft);
  EXPECT_EQ(accounts.connects, 1);
  EXPECT_TRUE(model.isBusy());
  EXPECT_FALSE(shownButton(section, "Connect Google Calendar")->isEnabled());
  EXPECT_FALSE(shownButton(section, "Connect Outlook or Microsoft 365")->isEnabled());

  accounts.connected = {work};
  finishConnect(AccountError::cancelled());
  EXPECT_FALSE(model.errorText());
  EXPECT_EQ(model.list(), std::vector<ConnectedAccount>{work});
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(shownButton(section, "Connect Google Calendar")->isEnabled());
}

TEST_F(AccountsSectionTest, AFailedSignInShowsItsSentenceInRed) {
  struct Case {
    AccountError error;
    std::string text;
  };
  // Server and expired-sign-in errors share one sentence; each case is checked both in errorText
  // and as a red label in the section.
  const std::vector<Case> cases = {
      {AccountError::network("offline"), "Couldn't reach the service. Check your connection and try again."},
      {AccountError::server("bad answer"), "Sign-in didn't finish. Please try again."},
      {AccountError::keyringSaveFailed(4), "Couldn't save the sign-in. Unlock your keyring and try again."},
      {AccountError::notConfigured(), "This sign-in isn't set up yet."},
      {AccountError::signInExpired(), "Sign-in didn't finish. Please try again."},
  };
  AccountsSection section(model);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    model.connect(AccountKind::google);
    finishConnect(c.error);
    EXPECT_EQ(model.errorText(), c.text);
    QLabel* shown = shownLabel(section, QString::fromStdString(c.text));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->palette().color(QPalette::WindowText), SectionText::red());
  }
  // The next start clears the line.
  model.connect(AccountKind::google);
  EXPECT_FALSE(model.errorText());
}

// The fake throws something that is no AccountError on finish, so the model shows the generic
// sentence and does not take up the fake's new list.
TEST_F(AccountsSectionTest, AFailureThatIsNoAccountErrorLeavesTheListAsItWas) {
  model.connect(AccountKind::google);
  accounts.connected = {work};
  accounts.throwOnFinish = true;
  finishConnect(work);
  EXPECT_EQ(model.errorText(), "Sign-in didn't finish. Please try again.");
  EXPECT_TRUE(model.list().empty());
}

// A successful sign-in rereads the fake's list and emits listChanged exactly once.
TEST_F(AccountsSectionTest, ASuccessfulSignInReadsTheListAndReportsTheChange) {
  countListChanges();
  model.connect(AccountKind::google);
  accounts.connected = {work};
  finishConnect(work);
  EXPECT_EQ(model.list(), std::vector<ConnectedAccount>{work});
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(model.errorText());
}

TEST_F(AccountsSectionTest, AnAddressShowsAsPlainTextInItsRowAndTooltip) {
  MarkupBait bait;
  accounts.connected = {ConnectedAccount::make(AccountKind::google, bait.utf8())};
  model.reload();
  AccountsSection section(model);
  // The bait text must show once in a row and once in a tooltip, with nothing opened as a picture.
  EXPECT_EQ(showEverything(section, bait.text()), (Showings{1, 1}));
  EXPECT_FALSE(bait.pictureOpened());
}

TEST_F(AccountsSectionTest, OnlyAnAccountNeedingSignInOffersSignIn) {
  accounts.connected = {work, home};
  accounts.needingSignIn = {home.id};
  model.reload();
  AccountsSection section(model);
  // Buttons come in list order: the first row offers only Remove, the second Sign in then Remove,
  // and the two connect buttons follow.
  EXPECT_EQ(shownButtons(section), (std::vector<QString>{"Remove", "Sign in", "Remove", "Connect Google Calendar",
                                                         "Connect Outlook or Microsoft 365"}));
  EXPECT_NE(shownLabel(section, "Sign in again"), nullptr);
  EXPECT_EQ(shownButton(section, "Sign in")->accessibleName(), "Sign in again to ann@home.example");

  // Sign in starts a connect like the connect buttons do, and is disabled while it runs.
  shownButton(section, "Sign in")->click();
  EXPECT_EQ(accounts.connects, 1);
  EXPECT_FALSE(shownButton(section, "Sign in")->isEnabled());
}

TEST_F(AccountsSectionTest, OnlyAnAccountTheKeyringHasNotKeptIsMarked) {
  accounts.connected = {work, home};
  accounts.notSaved = {home.id};
  model.reload();
  AccountsSection section(model);
  std::vector<QLabel*> marks;
  for (QLabel* label : section.findChildren<QLabel*>())
    if (label->text() == "Not saved in the keyring yet" && label->isVisibleTo(&section))
      marks.push_back(label);
  ASSERT_EQ(marks.size(), 1u);
  // Each mark is found by its text and visibility; its parent's object name is the account id,
  // which ties the one mark to the second account.
  EXPECT_EQ(marks.front()->parentWidget()->objectName(), QString::fromStdString(home.id));
}

// The section keeps the account awaiting confirmation in pendingRemoval; both answers clear it,
// but only Remove calls the fake, rereads the list and emits listChanged.
TEST_F(AccountsSectionTest, CancelInTheDialogKeepsTheAccountAndRemoveForgetsIt) {
  accounts.connected = {work};
  model.reload();
  countListChanges();
  AccountsSection section(model);

  shownButton(section, "Remove")->click();
  ASSERT_NE(section.removalDialog(), nullptr);
  EXPECT_EQ(section.pendingRemoval(), work);
  EXPECT_EQ(section.removalDialog()->text(), "Remove this account?");
  answer(section.removalDialog(), "Cancel");
  EXPECT_TRUE(accounts.removed.empty());
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(section.pendingRemoval());
  EXPECT_EQ(model.list().size(), 1u);

  shownButton(section, "Remove")->click();
  answer(section.removalDialog(), "Remove");
  EXPECT_EQ(accounts.removed, std::vector<ConnectedAccount>{work});
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(model.list().empty());
  EXPECT_FALSE(section.pendingRemoval());
}

TEST_F(AccountsSectionTest, WithoutClientIdentifiersBothButtonsAreDisabledAndBothCaptionsShow) {
  // Without client IDs both connect buttons are disabled and each service's caption shows.
  AccountsModel unset(accounts, AccountServiceSettings{});
  AccountsSection section(unset);
  EXPECT_EQ(shownButtons(section),
            (std::vector<QString>{"Connect Google Calendar", "Connect Outlook or Microsoft 365"}));
  EXPECT_FALSE(shownButton(section, "Connect Google Calendar")->isEnabled());
  EXPECT_FALSE(shownButton(section, "Connect Outlook or Microsoft 365")->isEnabled());
  QLabel* google = shownLabel(section, "Google sign-in is being set up.");
  QLabel* microsoft = shownLabel(section, "Microsoft sign-in is being set up.");
  QLabel* readOnly = shownLabel(section, "Read-only access. Your events stay on this computer.");
  ASSERT_TRUE(google && microsoft && readOnly);
  // Captions stack in order: the first service's above the second's, and both above the read-only
  // note.
  EXPECT_LT(placeIn(section, *microsoft).y(), placeIn(section, *readOnly).y());
  EXPECT_LT(placeIn(section, *google).y(), placeIn(section, *microsoft).y());

  // With both set up, neither caption shows.
  AccountsSection ready(model);
  EXPECT_EQ(shownLabel(ready, "Google sign-in is being set up."), nullptr);
  EXPECT_EQ(shownLabel(ready, "Microsoft sign-in is being set up."), nullptr);
  EXPECT_TRUE(shownButton(ready, "Connect Google Calendar")->isEnabled());
}
