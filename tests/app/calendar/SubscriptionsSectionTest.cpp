/*
 * Drives the settings section for subscriptions through its model and an ICS provider, checking
 * what the link field, the add button, the rows and their detail lines show.
 * SubscriptionsSectionTest builds a provider, model and section over one subscription held in
 * memory. SubscriptionsSectionSyncTest stores a link in a memory vault and has a loopback server
 * answer each sync with a reply the test can swap. In both fixtures the members are declared in
 * build order, because each one is constructed from the one before it. Tests type or set a link,
 * click or press return, and wait for the work to finish before checking.
 */
#include "app/calendar/ICSCalendarProvider.h"
#include "app/calendar/SubscriptionsModel.h"
#include "app/calendar/SubscriptionsSection.h"
#include "app/widgets/SectionText.h"
#include "platform/secrets/MemorySecretVault.h"
#include "support/app/LoopbackHttpServer.h"
#include "support/app/SectionTestSupport.h"
#include "support/app/SubscriptionCalls.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;

namespace {

class SubscriptionsSectionTest : public ::testing::Test {
protected:
  // The one stored subscription. The duplicate test enters its https link again, written with
  // webcal, surrounding spaces and a newline.
  static ICSSubscription team() {
    return {"A1B2C3D4-0000-4000-8000-000000000001", *Url::parse("https://calendar.example.org/team.ics"), "Team",
            "#1C7ED6"};
  }

  // Clears the field before inserting, so each call replaces its text rather than adding to it.
  void type(const QString& text) {
    section.linkField()->clear();
    section.linkField()->insert(text);
  }

  // Additions run asynchronously, so the section is checked only after the model stops being busy.
  void waitForAddition() {
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
  }

  // Counts listChanged, so tests can tell a failed addition (no change) from a successful addition
  // or a removal (one change each).
  void countListChanges() {
    QObject::connect(&model, &SubscriptionsModel::listChanged, [this] { ++changes; });
  }

  // The provider is built from a plain list with no vault or server, and a removal shows in it
  // straight away.
  ICSCalendarProvider provider{std::vector<ICSSubscription>{team()}};
  SubscriptionsModel model{provider};
  SubscriptionsSection section{model};
  int changes = 0;
};

/// A section over a source that syncs its stored link from a server the test answers for.
class SubscriptionsSectionSyncTest : public ::testing::Test {
protected:
  // Each request gets whatever answer holds at that moment, so a test changes the server's reply
  // by assigning answer before it syncs.
  SubscriptionsSectionSyncTest() {
    server.setHandler([this](const LoopbackHttpServer::Request&) { return answer; });
  }

  ICSCalendarProvider::Options options() {
    ICSCalendarProvider::Options options;
    options.download.loopbackBase = server.baseURL();
    return options;
  }

  // Starts a sync and waits for it to end, so the section has had its chance to update the detail
  // line.
  void sync() {
    provider.syncNow();
    ASSERT_TRUE(processEventsUntil([&] { return !provider.isSyncing(); }));
  }

  /// The line under the link's title; rows taken out wait hidden for their deletion.
  std::string detail() {
    for (QLabel* label : section.findChildren<QLabel*>(QStringLiteral("detail")))
      if (label->isVisibleTo(&section))
        return label->text().toStdString();
    return {};
  }

  // A valid calendar with no events: a successful sync, which clears any problem shown before.
  static LoopbackHttpServer::Response emptyCalendar() {
    return {200, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n", "text/calendar"};
  }

  LoopbackHttpServer server;
  LoopbackHttpServer::Response answer = emptyCalendar();
  MemorySecretVault vault;
  // Stored before the source reads the keyring at its first sync.
  bool stored = saveLinks(vault, {{"A", *Url::parse("https://calendar.example.org/team.ics"), "Team", "#1C7ED6"}});
  ICSCalendarProvider provider{vault, options()};
  SubscriptionsModel model{provider};
  SubscriptionsSection section{model};
};

}  // namespace

TEST_F(SubscriptionsSectionSyncTest, ASyncThatChangesALinksProblemShowsInTheOpenSection) {
  ASSERT_TRUE(stored);
  // The provider's first sync starts by itself; while the server answers with an empty calendar,
  // the detail line shows the link's host.
  ASSERT_TRUE(processEventsUntil([&] { return !provider.isSyncing(); }));
  EXPECT_EQ(detail(), "calendar.example.org");

  // A server error replaces the host with the error's sentence, drawn in the orange that
  // SectionText uses for problems.
  answer = {500, "oops", "text/plain"};
  sync();
  const std::string problem = ICSSubscriptionError::serverAnswered(500).message();
  ASSERT_EQ(detail(), problem);
  QLabel* shown = shownLabel(section, QString::fromStdString(problem));
  EXPECT_EQ(shown->palette().color(QPalette::WindowText), SectionText::orange());

  // A second failure with a different status replaces the sentence instead of keeping the first
  // one.
  answer = {404, "", "text/plain"};
  sync();
  EXPECT_EQ(detail(), ICSSubscriptionError::serverAnswered(404).message());

  // A single good sync clears the problem, and the host comes back.
  answer = emptyCalendar();
  sync();
  EXPECT_EQ(detail(), "calendar.example.org");
}

TEST_F(SubscriptionsSectionTest, AddIsEnabledByMoreThanSpacesAndTabsButAddsOnlyATrimmedLink) {
  // Spaces and a tab alone leave the button disabled, and pressing return in the field starts no
  // addition.
  type("  \t ");
  EXPECT_FALSE(section.addButton()->isEnabled());
  emit section.linkField()->returnPressed();
  EXPECT_FALSE(model.isBusy());

  // Line breaks alone enable the button, yet the addition trims them too and asks nothing.
  model.setLink("\n\n");
  EXPECT_TRUE(section.addButton()->isEnabled());
  section.addButton()->click();
  EXPECT_FALSE(model.isBusy());
  EXPECT_FALSE(model.errorText());
  // The model keeps the untrimmed text, because nothing was added that would clear it.
  EXPECT_EQ(model.link(), "\n\n");
}

TEST_F(SubscriptionsSectionTest, AFailedAdditionKeepsTheLinkAndShowsTheSentenceInOrange) {
  countListChanges();
  // The ftp link is refused with the bad-link sentence. The field keeps the text exactly as typed,
  // spaces included, and the list does not change.
  type(" ftp://calendar.example.org/team.ics ");
  section.addButton()->click();
  waitForAddition();
  const std::string sentence = ICSSubscriptionError::badLink().message();
  EXPECT_EQ(model.errorText(), sentence);
  EXPECT_EQ(section.linkField()->text(), " ftp://calendar.example.org/team.ics ");
  QLabel* shown = shownLabel(section, QString::fromStdString(sentence));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->palette().color(QPalette::WindowText), SectionText::orange());
  EXPECT_EQ(changes, 0);
}

TEST_F(SubscriptionsSectionTest, AddingALinkAlreadySubscribedEmptiesTheFieldAndKeepsOneRow) {
  countListChanges();
  // After trimming, the webcal link is taken to be the stored https one. The addition succeeds
  // without a second row, still sends one list change, and empties both the model's link and the
  // field.
  type("  webcal://calendar.example.org/team.ics\n");
  emit section.linkField()->returnPressed();
  waitForAddition();
  EXPECT_FALSE(model.errorText());
  EXPECT_EQ(model.link(), "");
  EXPECT_EQ(section.linkField()->text(), "");
  EXPECT_EQ(model.list().size(), 1u);
  EXPECT_EQ(changes, 1);
  // Only the single row's Remove button and the Add button are shown.
  EXPECT_EQ(shownButtons(section), (std::vector<QString>{"Remove", "Add"}));
}

TEST_F(SubscriptionsSectionTest, ARowShowsTheHostAndRemoveEndsTheSubscriptionAtOnce) {
  // The row's detail line shows the link's host, not the whole URL.
  EXPECT_NE(shownLabel(section, "Team"), nullptr);
  EXPECT_NE(shownLabel(section, "calendar.example.org"), nullptr);
  countListChanges();
  QAbstractButton* remove = shownButton(section, "Remove");
  ASSERT_NE(remove, nullptr);
  // The accessible name includes the subscription's title, so the Remove buttons of different rows
  // can be told apart by name.
  EXPECT_EQ(remove->accessibleName(), "Remove Team");
  // Removal takes effect at once, with no confirmation step, in the provider, in the model and in
  // the rows shown.
  remove->click();
  EXPECT_TRUE(provider.subscriptions().empty());
  EXPECT_TRUE(model.list().empty());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(shownButton(section, "Remove"), nullptr);
}
