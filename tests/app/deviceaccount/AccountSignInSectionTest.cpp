/*
 * Drives the account sign-in flow through its widget section, its model and the device account
 * store. A scripted server, an in-memory vault and in-memory defaults stand behind them. A user
 * types an address and sends a code, which moves the section to the code step. There they type the
 * code and sign in, after which the store keeps a token and the section shows only Sign out. The
 * tests cover code cleaning, local address checks, the sentence shown for each server error and
 * starting over. They also cover offline sign-out, a token without an address, markup in an
 * address, and a keyring that cannot read or refuses to save until the next reload.
 */
#include "app/deviceaccount/AccountSignInModel.h"
#include "app/deviceaccount/AccountSignInSection.h"
#include "app/deviceaccount/DeviceAccountStore.h"
#include "app/widgets/SectionText.h"
#include "platform/secrets/MemorySecretVault.h"
#include "platform/system/MemoryDefaults.h"
#include "support/app/OutsideText.h"
#include "support/app/ScriptedAccountServer.h"
#include "support/app/SectionTestSupport.h"
#include "support/app/VaultCalls.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;

namespace {

class AccountSignInSectionTest : public ::testing::Test {
protected:
  // Requests run asynchronously, so this waits for the model to stop being busy; a failed ASSERT
  // here ends only this helper, not the calling test.
  void settle() {
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
  }

  void typeEmail(const QString& text) {
    section.emailField()->clear();
    section.emailField()->insert(text);
  }

  // Reaches the code step through the Return key on the email field, not the button.
  void reachCodeStep() {
    typeEmail("ann@example.com");
    emit section.emailField()->returnPressed();
    settle();
    ASSERT_EQ(model.codeSentTo(), "ann@example.com");
  }

  // Members are built in declaration order, and each one below needs the ones above it: store uses
  // vault, defaults and server, model uses store, and section uses model.
  MemorySecretVault vault;
  MemoryDefaults defaults;
  ScriptedAccountServer server;
  DeviceAccountStore store{vault, defaults, server};
  AccountSignInModel model{store};
  AccountSignInSection section{model};
};

}  // namespace

TEST_F(AccountSignInSectionTest, TheCodeKeepsTheFirstSixNumbersOfAnyScript) {
  struct Case {
    std::string typed;
    std::string kept;
  };
  // Digits of any script count and everything else is dropped, keeping at most six: "12a 3٤5678"
  // keeps 1, 2, 3, ٤, 5, 6, and the Arabic-Indic run of seven keeps its first six.
  const std::vector<Case> cases = {
      {"12a 3٤5678", "123٤56"}, {"", ""}, {"abc", ""}, {"١٢٣٤٥٦٧", "١٢٣٤٥٦"}, {" 98 76 5", "98765"},
  };
  for (const Case& c : cases) {
    model.cleanCode(c.typed);
    EXPECT_EQ(model.code(), c.kept) << c.typed;
  }
}

TEST_F(AccountSignInSectionTest, TheCodeIsSentToTheTrimmedAddressAndTheCodeStepShowsIt) {
  typeEmail("  a@b.c ");
  EXPECT_TRUE(shownButton(section, "Send code")->isEnabled());
  shownButton(section, "Send code")->click();
  settle();
  EXPECT_EQ(server.codeRequests, std::vector<std::string>{"a@b.c"});
  EXPECT_EQ(model.codeSentTo(), "a@b.c");
  EXPECT_NE(shownLabel(section, "We sent a 6-digit code to a@b.c. It works for 10 minutes."), nullptr);
  EXPECT_FALSE(section.emailField()->isVisibleTo(&section));
  // In the code step the email field is hidden, and Sign in stays disabled until a code is typed.
  EXPECT_FALSE(shownButton(section, "Sign in")->isEnabled());
}

TEST_F(AccountSignInSectionTest, AnAddressWithoutAtIsRefusedHereAndAnEmptyOneDoesNothing) {
  // An address of only spaces disables the button, and calling sendCode directly does nothing and
  // sets no error.
  typeEmail("   ");
  EXPECT_FALSE(shownButton(section, "Send code")->isEnabled());
  model.sendCode();
  EXPECT_FALSE(model.errorText());

  // An address without "@" is refused before any request, so the model never becomes busy and the
  // server gets no code request.
  typeEmail("abc");
  emit section.emailField()->returnPressed();
  EXPECT_FALSE(model.isBusy());
  EXPECT_TRUE(server.codeRequests.empty());
  EXPECT_EQ(model.errorText(), "That email doesn't look right.");
  QLabel* shown = shownLabel(section, "That email doesn't look right.");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->palette().color(QPalette::WindowText), SectionText::orange());
}

TEST_F(AccountSignInSectionTest, AWrongCodeKeepsTheCodeStepWithTheCodeTyped) {
  reachCodeStep();
  server.signInFailures = {AccountServerError::badCode};
  // The code field cleans what is inserted: spaces and the dash are dropped, leaving "123456".
  section.codeField()->insert("12 34-56");
  EXPECT_EQ(section.codeField()->text(), "123456");
  ASSERT_TRUE(shownButton(section, "Sign in")->isEnabled());
  shownButton(section, "Sign in")->click();
  settle();
  EXPECT_EQ(server.signIns, std::vector<std::string>{"ann@example.com 123456"});
  // A wrong code keeps the code step, the address it was sent to and the typed code, so the user
  // can retry or ask for a new code.
  EXPECT_EQ(model.errorText(), "That code didn't work. Check the email and try again, or send a new code.");
  EXPECT_EQ(model.codeSentTo(), "ann@example.com");
  EXPECT_EQ(model.code(), "123456");
  EXPECT_EQ(section.codeField()->text(), "123456");
  EXPECT_FALSE(model.signedInEmail());
}

TEST_F(AccountSignInSectionTest, ARightCodeSignsInAndShowsTheAddress) {
  reachCodeStep();
  model.cleanCode("654321");
  emit section.codeField()->returnPressed();
  settle();
  EXPECT_EQ(model.signedInEmail(), "ann@example.com");
  EXPECT_FALSE(model.codeSentTo());
  EXPECT_EQ(model.email(), "");
  // After sign-in the pending step and the typed address are cleared, and the only button left is
  // Sign out.
  EXPECT_EQ(shownButtons(section), std::vector<QString>{"Sign out"});
}

TEST_F(AccountSignInSectionTest, EveryServerErrorHasItsSentence) {
  const std::vector<std::pair<AccountServerError, std::string>> cases = {
      {AccountServerError::badRequest, "That email doesn't look right."},
      {AccountServerError::badCode, "That code didn't work. Check the email and try again, or send a new code."},
      {AccountServerError::rateLimited,
       "Too many tries. Wait 10 minutes, then send a new code. After 10 wrong codes, the wait is a day."},
      {AccountServerError::unavailable, "That isn't available right now. Please try again later."},
      {AccountServerError::signedOut, "Couldn't connect. Check your internet connection and try again."},
      {AccountServerError::network, "Couldn't connect. Check your internet connection and try again."},
      {AccountServerError::keyring, "Couldn't save the sign-in. Unlock your keyring and try again."},
  };
  for (const auto& [error, sentence] : cases)
    EXPECT_EQ(AccountSignInModel::message(error), sentence);
}

// A rate-limited code request leaves the section in the email step with the rate-limit sentence
// shown.
TEST_F(AccountSignInSectionTest, RateLimitedShowsItsSentenceInTheEmailStep) {
  server.codeFailures = {AccountServerError::rateLimited};
  typeEmail("ann@example.com");
  model.sendCode();
  settle();
  EXPECT_FALSE(model.codeSentTo());
  EXPECT_TRUE(section.emailField()->isVisibleTo(&section));
  EXPECT_NE(shownLabel(section,
                       "Too many tries. Wait 10 minutes, then send a new code. After 10 wrong codes, the "
                       "wait is a day."),
            nullptr);
}

// Starting over clears the step and the partly typed code, but keeps the address in the field.
TEST_F(AccountSignInSectionTest, StartingOverKeepsTheAddress) {
  reachCodeStep();
  model.cleanCode("12");
  shownButton(section, "Use a different email")->click();
  EXPECT_FALSE(model.codeSentTo());
  EXPECT_EQ(model.code(), "");
  EXPECT_EQ(section.emailField()->text(), "ann@example.com");
}

TEST_F(AccountSignInSectionTest, SignOutWhileOfflineEndsSignedOutWithoutErrorText) {
  // A saved token and a saved address make reload show the account as signed in.
  pondrel::testing::saved(vault, DeviceAccountStore::service, DeviceAccountStore::tokenEntry, "token");
  defaults.setText(DeviceAccountStore::emailKey, "ann@example.com");
  model.reload();
  ASSERT_EQ(model.signedInEmail(), "ann@example.com");
  server.offline = true;
  shownButton(section, "Sign out")->click();
  settle();
  // Sign-out is still attempted once while offline, and the computer ends signed out locally with
  // no error text.
  EXPECT_EQ(server.signOuts, 1);
  EXPECT_FALSE(model.signedInEmail());
  EXPECT_FALSE(model.errorText());
  EXPECT_TRUE(section.emailField()->isVisibleTo(&section));
}

TEST_F(AccountSignInSectionTest, ASignedInComputerWithoutAnAddressShowsSignedIn) {
  pondrel::testing::saved(vault, DeviceAccountStore::service, DeviceAccountStore::tokenEntry, "token");
  model.reload();
  // With a token but no saved address, the row shows "Signed in" in place of an address.
  EXPECT_EQ(model.signedInEmail(), "Signed in");
}

TEST_F(AccountSignInSectionTest, TheSignedInAddressShowsAsPlainTextInItsRowAndTooltip) {
  MarkupBait bait;
  QString address = bait.text() + "@example.com";
  typeEmail(address);
  emit section.emailField()->returnPressed();
  settle();
  section.codeField()->insert("123456");
  emit section.codeField()->returnPressed();
  settle();
  ASSERT_EQ(model.signedInEmail(), address.toStdString());
  // The address carries markup from the bait; it must appear once in its row and once in the
  // tooltip as plain text, and no picture named in it may be loaded.
  EXPECT_EQ(showEverything(section, address), (Showings{1, 1}));
  EXPECT_FALSE(bait.pictureOpened());
}

TEST_F(AccountSignInSectionTest, AKeyringThatCannotAnswerIsSaidAndAskedAgainAtTheNextOpen) {
  const QString sentence = "Couldn't read the sign-in. Unlock your keyring and try again.";
  pondrel::testing::saved(vault, DeviceAccountStore::service, DeviceAccountStore::tokenEntry, "token");
  // When the keyring cannot be read, the section shows the read sentence instead of a sign-in.
  vault.setFailure(std::pair{2, std::string("locked")});
  model.reload();
  EXPECT_FALSE(model.signedInEmail());
  EXPECT_NE(shownLabel(section, sentence), nullptr);

  vault.setFailure(std::nullopt);
  // Once the keyring answers again, a reload finds the token and the sentence is gone.
  model.reload();
  EXPECT_EQ(model.signedInEmail(), "Signed in");
  EXPECT_EQ(shownLabel(section, sentence), nullptr);
}

TEST_F(AccountSignInSectionTest, ASignInTheKeyringRefusesShowsSignedInWithTheSentenceUntilItIsKept) {
  const QString sentence = "Couldn't save the sign-in. Unlock your keyring and try again.";
  // The device id is stored before sign-in, so reading it succeeds before the keyring starts
  // refusing writes.
  vault.put(std::string(DeviceAccountStore::service), std::string(DeviceAccountStore::deviceIDEntry), "DEVICE-1");
  reachCodeStep();
  vault.setFailure(std::pair{2, std::string("locked")}, true);
  model.cleanCode("654321");
  const std::size_t callsBefore = vault.calls();
  emit section.codeField()->returnPressed();
  settle();
  // The server sign-in has succeeded, so the address shows as signed in even though the token
  // could not be kept, and the save sentence is shown next to it.
  EXPECT_EQ(model.signedInEmail(), "ann@example.com");
  EXPECT_NE(shownLabel(section, sentence), nullptr);
  // The device id is read and the token offered once: a refusal is not asked again at once.
  EXPECT_EQ(vault.calls(), callsBefore + 2);

  // The next open of the section offers the sign-in to the keyring again.
  vault.setFailure(std::nullopt);
  // A reload offers the kept sign-in to the keyring again; afterward the vault holds the token the
  // scripted server returned for this address and the sentence is gone.
  model.reload();
  EXPECT_EQ(shownLabel(section, sentence), nullptr);
  EXPECT_EQ(pondrel::testing::loaded(vault, DeviceAccountStore::service, DeviceAccountStore::tokenEntry).secret,
            "token-for-ann@example.com");
}
