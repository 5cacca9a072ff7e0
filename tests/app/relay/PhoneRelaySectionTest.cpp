/*
 * Drives a PhoneRelaySection built over a real SettingsStore, DeviceAccountStore and PhoneRelay
 * that share one in-memory vault and one set of defaults, and checks what the section shows and
 * enables as the relay setting, the sign-in and the keyring change. The fixture's helpers write
 * straight into those stores: switchRelay rewrites the stored setting, signedInBefore puts an
 * account token in the vault, and storedKey reads back the relay's key entry. Most tests set the
 * starting state first and build the section after it, so the section starts from that state.
 */
#include "app/deviceaccount/DeviceAccountStore.h"
#include "app/relay/PhoneRelay.h"
#include "app/relay/PhoneRelaySection.h"
#include "app/state/SettingsStore.h"
#include "app/widgets/SettingsSwitch.h"
#include "platform/secrets/MemorySecretVault.h"
#include "platform/system/MemoryDefaults.h"
#include "support/app/ScriptedAccountServer.h"
#include "support/app/SectionTestSupport.h"
#include "support/app/VaultCalls.h"
#include "support/platform/FakeLoginItem.h"

#include <QMessageBox>

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;

namespace {

class PhoneRelaySectionTest : public ::testing::Test {
protected:
  // Copies the whole settings value and writes it back, so every other field keeps its stored
  // value; the relay picks the flag up through the lambda it was given at construction.
  void switchRelay(bool on) {
    AlertSettings settings = settingsStore.settings();
    settings.phoneRelayEnabled = on;
    settingsStore.setSettings(settings);
  }

  // Any vault answer that is not ok becomes nullopt, so the tests compare only keys the vault
  // actually hands back.
  std::optional<std::string> storedKey() {
    auto answer = pondrel::testing::loaded(vault, PhoneRelay::service, PhoneRelay::keyEntry);
    return answer.ok() ? std::optional<std::string>(answer.secret) : std::nullopt;
  }

  /// A sign-in an earlier run left in the keyring, as the account store reads it.
  void signedInBefore() {
    // Goes straight to the vault under the account store's own service and entry names, so the
    // scripted server sees no sign-in request.
    vault.put(std::string(DeviceAccountStore::service), std::string(DeviceAccountStore::tokenEntry), "token");
  }

  // The exact sentence shownLabel must match; its presence tells whether the section is asking the
  // user to sign in first.
  static const QString hint() {
    return "Sign in to your Pondrel account in the Account tab, with the same email as on your phone.";
  }

  MemoryDefaults defaults;
  FakeLoginItem loginItem = FakeLoginItem::refusing();
  SettingsStore settingsStore{defaults, loginItem};
  MemorySecretVault vault;
  ScriptedAccountServer server;
  // Declared after the vault, defaults and server it takes, since members are built in declaration
  // order.
  DeviceAccountStore account{vault, defaults, server};
  // The enabled check reads the stored setting on every call, so switchRelay reaches the relay
  // without rebuilding it; the empty braces give it a default Presence.
  PhoneRelay relay{account, vault, [this] { return settingsStore.settings().phoneRelayEnabled; }, {}};
};

}  // namespace

// Signed out and off, only the switch shows, and it is disabled. With the relay already on, the
// switch stays usable so it can be turned off, and the hint and pairing button show; one click
// turns the setting off and the switch locks again.
TEST_F(PhoneRelaySectionTest, SignedOutTheSwitchIsOffLimitsUnlessTheRelayIsAlreadyOn) {
  PhoneRelaySection off(settingsStore, relay, account);
  EXPECT_FALSE(off.relaySwitch()->isEnabled());
  EXPECT_EQ(shownButtons(off), std::vector<QString>{"Send Claude and Codex questions to my phone"});
  EXPECT_EQ(shownLabel(off, hint()), nullptr);

  switchRelay(true);
  // A second section, built after the setting changed, so it starts from the on state.
  PhoneRelaySection on(settingsStore, relay, account);
  EXPECT_TRUE(on.relaySwitch()->isEnabled());
  EXPECT_NE(shownLabel(on, hint()), nullptr);
  EXPECT_NE(shownButton(on, "Pair a phone"), nullptr);
  on.relaySwitch()->click();
  EXPECT_FALSE(settingsStore.settings().phoneRelayEnabled);
  EXPECT_FALSE(on.relaySwitch()->isEnabled());
}

// With a token already in the vault the switch is usable; turning it on adds the pairing button,
// but no code is drawn until that button is pressed.
TEST_F(PhoneRelaySectionTest, SignedInSwitchingOnShowsThePairingGroupClosed) {
  signedInBefore();
  PhoneRelaySection section(settingsStore, relay, account);
  EXPECT_TRUE(section.relaySwitch()->isEnabled());
  section.relaySwitch()->click();
  EXPECT_TRUE(settingsStore.settings().phoneRelayEnabled);
  EXPECT_EQ(shownButtons(section),
            (std::vector<QString>{"Send Claude and Codex questions to my phone", "Pair a phone"}));
  EXPECT_EQ(shownLabel(section, hint()), nullptr);
  EXPECT_TRUE(section.shownCode().isNull());
}

// Pressing the pairing button stores a key and draws its code; Cancel in the confirmation leaves
// both the stored key and the image alone, and confirming stores a new key and redraws at once.
TEST_F(PhoneRelaySectionTest, ConfirmingANewCodeShowsADifferentCodeAtOnceAndCancellingKeepsTheKey) {
  switchRelay(true);
  signedInBefore();
  PhoneRelaySection section(settingsStore, relay, account);
  shownButton(section, "Pair a phone")->click();
  const QImage first = section.shownCode();
  ASSERT_FALSE(first.isNull());
  EXPECT_LE(first.width(), 180);
  const std::optional<std::string> key = storedKey();
  ASSERT_TRUE(key);

  shownButton(section, "Make a new code")->click();
  ASSERT_NE(section.newCodeDialog(), nullptr);
  EXPECT_EQ(section.newCodeDialog()->text(), "Make a new pairing code?");
  answer(section.newCodeDialog(), "Cancel");
  EXPECT_EQ(storedKey(), key);
  // QImage equality compares pixel contents, so this holds only if the same code is still shown.
  EXPECT_EQ(section.shownCode(), first);

  shownButton(section, "Make a new code")->click();
  answer(section.newCodeDialog(), "Make a new code");
  EXPECT_NE(storedKey(), key);
  const QImage second = section.shownCode();
  ASSERT_FALSE(second.isNull());
  EXPECT_NE(second, first);
}

// One section follows the account while it lives: signing in through the scripted server enables
// the switch, and signing out brings the hint back while the relay is on; turning the relay off
// then disables the switch.
TEST_F(PhoneRelaySectionTest, FollowsSignInAndSignOutWhileItShows) {
  PhoneRelaySection section(settingsStore, relay, account);
  EXPECT_FALSE(section.relaySwitch()->isEnabled());

  // waitFor runs the sign-in coroutine to completion before the section is checked.
  ASSERT_TRUE(QCoro::waitFor(account.signIn("ann@example.com", "123456")));
  EXPECT_TRUE(section.relaySwitch()->isEnabled());
  section.relaySwitch()->click();
  EXPECT_EQ(shownLabel(section, hint()), nullptr);

  QCoro::waitFor(account.signOut());
  EXPECT_NE(shownLabel(section, hint()), nullptr);
  section.relaySwitch()->click();
  EXPECT_FALSE(section.relaySwitch()->isEnabled());
}

TEST_F(PhoneRelaySectionTest, AKeyringThatCannotKeepTheKeySaysSoInsteadOfACode) {
  switchRelay(true);
  signedInBefore();
  PhoneRelaySection section(settingsStore, relay, account);
  // The vault fails before the button is pressed, so pairing gets no key to draw and the section
  // shows the keyring sentence.
  vault.setFailure(std::pair{2, std::string("locked")});
  shownButton(section, "Pair a phone")->click();
  EXPECT_TRUE(section.shownCode().isNull());
  const QString sentence = "Couldn't make the pairing code. Unlock your keyring and try again.";
  EXPECT_NE(shownLabel(section, sentence), nullptr);

  // The next time the section shows, the keyring is asked again.
  vault.setFailure(std::nullopt);
  section.show();
  EXPECT_FALSE(section.shownCode().isNull());
  EXPECT_EQ(shownLabel(section, sentence), nullptr);
}
