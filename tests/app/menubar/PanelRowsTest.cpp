/*
 * Tests how the menu-bar panel rows present themselves: WaitingRow for an agent's alert, LaterRow
 * for a later meeting and NextUpCard for the next one. Each test opens a BannerScope, which
 * supplies the format context and a settable now. A row reads that clock when it is built or
 * ticked, so moving scope.now alone changes nothing shown. Texts are compared as the user meets
 * them: accessible names and descriptions, tooltips through toolTipAsShown, and the spoken tree
 * through spokenNames and showEverything.
 */
#include "app/localization/PanelFormat.h"
#include "app/localization/Wording.h"
#include "app/menubar/LaterRow.h"
#include "app/menubar/MuteBell.h"
#include "app/menubar/NextUpCard.h"
#include "app/menubar/PrimaryButton.h"
#include "app/menubar/SectionLabel.h"
#include "app/menubar/WaitingRow.h"
#include "app/theme/Fonts.h"
#include "app/widgets/AgendaTagPill.h"
#include "app/widgets/HoverButton.h"
#include "app/widgets/WrappedText.h"

#include "support/app/BannerSamples.h"
#include "support/app/OutsideText.h"
#include "support/app/Pixels.h"
#include "support/app/SpokenTree.h"

#include <QAccessible>
#include <QAccessibleInterface>

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;
using pondrel::testing::toolTipAsShown;

namespace {

// Builds an alert created 300 seconds before kBannerNow, so its age reads as 5 min, and only its
// kind and body vary between callers.
AttentionAlert question(AttentionAlert::Kind kind, std::string body) {
  AttentionAlert alert;
  alert.id = "a";
  alert.source = "Claude";
  alert.kind = kind;
  alert.title = "Billing tests cleanup";
  alert.body = std::move(body);
  alert.createdAt = kBannerNow - 300;
  return alert;
}

}  // namespace

TEST(WaitingRow, TextsOfAWaitingAndAFinishedAlert) {
  BannerScope scope;
  struct Case {
    AttentionAlert::Kind kind;
    std::string body;
    QString detail;
    QString spoken;
    QString hint;
    QString tooltip;
    bool bodyLine;
  };
  // The question's raw body survives in the tooltip, but the spoken name joins its lines and trims
  // its spaces; a finished alert changes the detail, the hint and the stripe; an approval with an
  // empty body gets no body line and a tooltip that falls back to the open wording.
  const Case cases[] = {
      {AttentionAlert::Kind::question, "Should I update\n  the sample data?  \n\n", "Claude · Asked a question · 5 min",
       "Billing tests cleanup, Asked a question, waiting 5 min. Should I update the sample data?", "Opens Claude.",
       "Should I update\n  the sample data?  \n\n", true},
      {AttentionAlert::Kind::done, "Done with it", "Claude · Finished 5 min ago",
       "Billing tests cleanup, finished 5 min ago", "Opens Claude and takes this off the list.", "Done with it", true},
      {AttentionAlert::Kind::approval, "", "Claude · Needs your OK · 5 min",
       "Billing tests cleanup, Needs your OK, waiting 5 min", "Opens Claude.", "Open Claude", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.detail.toStdString());
    WaitingRow row(question(c.kind, c.body), scope.context(), {}, {});
    EXPECT_EQ(row.detailText()->text(), c.detail);
    EXPECT_EQ(row.openButton()->accessibleName(), c.spoken);
    EXPECT_EQ(row.openButton()->accessibleDescription(), c.hint);
    EXPECT_EQ(toolTipAsShown(row.openButton()->toolTip()), c.tooltip);
    // A body line exists only when the alert has a non-empty body.
    EXPECT_EQ(row.bodyText() != nullptr, c.bodyLine);
    // A finished alert's stripe dims to 32% white, while waiting kinds keep the highlight colour.
    EXPECT_EQ(row.stripeColor(),
              c.kind == AttentionAlert::Kind::done ? QColor::fromRgbF(1, 1, 1, 0.32f) : Theme::highlight());
  }
  // The line break and the spaces around it collapse to one space, and the trailing space is
  // dropped: "one\n two " becomes "one two".
  WaitingRow multiline(question(AttentionAlert::Kind::question, "one\n two "), scope.context(), {}, {});
  EXPECT_EQ(multiline.bodyText()->text(), "one two");
}

// An empty title shows as "Untitled session", and the clear button's name is built from that shown
// title.
TEST(WaitingRow, DetailMovesOnAtItsTickAndAnEmptyTitleIsUntitled) {
  BannerScope scope;
  AttentionAlert alert = question(AttentionAlert::Kind::question, "");
  alert.title = "";
  WaitingRow row(alert, scope.context(), {}, {});
  EXPECT_EQ(row.title(), "Untitled session");
  EXPECT_EQ(row.clearButton()->accessibleName(), "Clear Untitled session");
  EXPECT_EQ(row.clearButton()->toolTip(), "Take this off the list");
  // Moving the clock 120 seconds leaves the detail at 5 min until tick() runs, after which the age
  // reads 5 + 2 = 7 min.
  scope.now = kBannerNow + 120;
  EXPECT_EQ(row.detailText()->text(), "Claude · Asked a question · 5 min");
  row.tick();
  EXPECT_EQ(row.detailText()->text(), "Claude · Asked a question · 7 min");
}

TEST(LaterRow, SpokenSummaryActionsAndJoinPill) {
  BannerScope scope;
  MeetingEvent event = bannerMeeting(1800);
  event.calendarName = "Work";
  event.joinLink->service = "Link";
  int mutes = 0;
  std::vector<Url> joins;
  // The true argument marks the row muted, which adds "muted" to the summary and offers unmuting;
  // the first callback counts mute toggles and the second records each joined URL.
  LaterRow row(
      event, AgendaTag::overlaps, true, scope.context(), [&] { ++mutes; },
      [&](const Url& url) { joins.push_back(url); });
  QString when = QString::fromStdString(PanelFormat::when(event, scope.context()));
  // The summary runs title, time, calendar, tag and mute state, joined by commas.
  EXPECT_EQ(row.spokenSummary(), "Weekly sync, " + when + ", Work calendar, overlaps another meeting, muted");
  EXPECT_EQ(row.accessibleActionNames(), QStringList({"Join meeting", "Unmute this meeting"}));
  ASSERT_NE(row.joinPill(), nullptr);
  EXPECT_EQ(toolTipAsShown(row.joinPill()->toolTip()), "Join Link");
  ASSERT_NE(row.tagPill(), nullptr);
  EXPECT_EQ(row.tagPill()->text(), "Overlaps");
  EXPECT_EQ(row.tagPill()->fillColor(), Theme::highlight());
  EXPECT_EQ(row.tagPill()->textColor(), Theme::onAccent());
  EXPECT_EQ(row.bell()->symbol(), "bell.slash.fill");
  EXPECT_EQ(row.bell()->symbolColor(), Theme::highlight());
  EXPECT_EQ(row.bell()->toolTip(), "Muted. Click to alert for this meeting again.");

  // Only action names the row offers succeed; "Mute this meeting" fails because a muted row offers
  // only the unmute action.
  EXPECT_TRUE(row.performAccessibleAction("Join meeting"));
  EXPECT_TRUE(row.performAccessibleAction("Unmute this meeting"));
  EXPECT_FALSE(row.performAccessibleAction("Mute this meeting"));
  EXPECT_EQ(joins, std::vector<Url>{event.joinLink->url});
  EXPECT_EQ(mutes, 1);

  // Passed false as its second argument, bannerMeeting yields an event without a join pill, which
  // leaves muting as the only action.
  MeetingEvent plain = bannerMeeting(3600, false);
  LaterRow quiet(plain, AgendaTag::rightAfter, false, scope.context(), {}, {});
  EXPECT_EQ(quiet.joinPill(), nullptr);
  EXPECT_EQ(quiet.accessibleActionNames(), QStringList({"Mute this meeting"}));
  EXPECT_TRUE(quiet.spokenSummary().endsWith(", starts right after the one before"));
  EXPECT_EQ(quiet.tagPill()->text(), "Right after");
  // Without a tag there is no pill, and the summary ends at the calendar.
  LaterRow untagged(plain, std::nullopt, false, scope.context(), {}, {});
  EXPECT_EQ(untagged.tagPill(), nullptr);
  EXPECT_TRUE(untagged.spokenSummary().endsWith(" calendar"));
}

// The same bait text goes into a meeting's title and calendar name and into an alert's body, and
// each row must give the Showings result {0, 1} for it, while pictureOpened stays false
// throughout.
TEST(PanelRows, ACalendarNameAndAnAgentsBodyShowAsPlainTextInTheirTooltips) {
  BannerScope scope;
  pondrel::testing::MarkupBait bait;
  MeetingEvent event = bannerMeeting(1800);
  event.title = bait.utf8();
  event.calendarName = bait.utf8();
  LaterRow later(event, std::nullopt, false, scope.context(), {}, {});
  EXPECT_EQ(pondrel::testing::showEverything(later, bait.text()), (pondrel::testing::Showings{0, 1}));
  WaitingRow waiting(question(AttentionAlert::Kind::question, bait.utf8()), scope.context(), {}, {});
  EXPECT_EQ(pondrel::testing::showEverything(waiting, bait.text()), (pondrel::testing::Showings{0, 1}));
  EXPECT_FALSE(bait.pictureOpened());
}

TEST(NextUpCard, HeaderJoinButtonCountdownAndCalendarColour) {
  BannerScope scope;
  struct Case {
    std::optional<std::string> service;
    bool muted;
    QString header;
    QString join;
  };
  // Under a service of "Link" the join button uses the generic wording, with no service the card
  // has no join button, and muting adds ", MUTED" to the header and dims the title to 60% alpha.
  const Case cases[] = {{"Zoom", false, "UP NEXT", "Join Zoom"},
                        {"Link", true, "UP NEXT, MUTED", "Join meeting"},
                        {std::nullopt, false, "UP NEXT", ""}};
  for (const Case& c : cases) {
    MeetingEvent event = bannerMeeting(29.2, c.service.has_value());
    if (c.service)
      event.joinLink->service = *c.service;
    NextUpCard card(event, c.muted, scope.context(), {}, {});
    EXPECT_EQ(card.header()->shownText(), c.header);
    EXPECT_EQ(card.joinButton() ? card.joinButton()->text() : QString(), c.join);
    EXPECT_EQ(card.bell()->isMuted(), c.muted);
    EXPECT_NEAR(card.title()->color().alphaF(), c.muted ? 0.6 : 1.0, 0.001);
  }
  MeetingEvent event = bannerMeeting(29.2);
  NextUpCard card(event, false, scope.context(), {}, {});
  // The expected 30 at kBannerNow and 0 at 29.6 seconds later, for a meeting built with 29.2, show
  // the countdown rounding a fractional remainder up and holding at zero once the start has
  // passed.
  EXPECT_EQ(card.spokenCountdown(kBannerNow), QString::fromStdString(Wording::countdown(30, false)));
  EXPECT_EQ(card.spokenCountdown(kBannerNow + 29.6), QString::fromStdString(Wording::countdown(0, false)));
  // Without a calendar colour the card falls back to 62% white; calendarColorOf parses a "#RRGGBB"
  // hex into the matching colour.
  EXPECT_TRUE(near(card.calendarColor(), QColor::fromRgbF(1, 1, 1, 0.62f), 1));
  event.calendarColorHex = "#4D9BFF";
  EXPECT_EQ(NextUpCard::calendarColorOf(event), QColor(0x4D, 0x9B, 0xFF));
  QString before = card.countdown()->text();
  // Advancing the clock 600 seconds and ticking changes the countdown text.
  scope.now = kBannerNow + 600;
  card.tick();
  EXPECT_NE(card.countdown()->text(), before);
}

TEST(NextUpCard, TimeRowIsReadOnceAsOneLine) {
  BannerScope scope;
  MeetingEvent event = bannerMeeting(600);
  event.calendarName = "Work";
  NextUpCard card(event, false, scope.context(), {}, {});
  QString when = card.when()->text();
  QString line = when + ", Work calendar";
  // The time row must be a single accessible element with no children whose name joins the time
  // and the calendar, so a screen reader reads it once instead of piece by piece.
  QAccessibleInterface* row = QAccessible::queryAccessibleInterface(card.timeRow());
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->text(QAccessible::Name), line);
  EXPECT_EQ(row->childCount(), 0);
  QStringList names = spokenNames(card);
  EXPECT_EQ(names.count(line), 1) << names.join(" | ").toStdString();
  EXPECT_FALSE(names.contains(when)) << names.join(" | ").toStdString();
  EXPECT_FALSE(names.contains("Work")) << names.join(" | ").toStdString();
  // The countdown and the join button stay elements of their own.
  EXPECT_TRUE(names.contains("Time until start"));
  EXPECT_TRUE(names.contains("Join Zoom"));
}
