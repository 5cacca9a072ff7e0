/*
 * Checks what AttentionTakeoverView shows and does for an alert: its texts and buttons per alert
 * kind, the action each button answers, the waiting line and its timer, how the buttons lay out,
 * how a long title and body fit, and how large text scales things. Each view is built by show(),
 * whose callback collects the answered actions in a Shown. TakeoverScope provides the format
 * context and a clock the tests move through scope.now. Views are shown off screen, and posted
 * layout requests are flushed before anything is measured.
 */
#include "app/takeover/AttentionTakeoverView.h"

#include "app/takeover/PondrelButton.h"
#include "app/takeover/TakeoverBox.h"
#include "app/takeover/TakeoverButtonArea.h"
#include "app/theme/Fonts.h"
#include "app/widgets/WrappedText.h"

#include "support/app/Pixels.h"
#include "support/app/TakeoverSamples.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;
using Kind = AttentionAlert::Kind;

namespace {

// A null widget reads as "(none)", so parts that are absent compare as plain text.
std::string text(WrappedText* text) { return text ? text->text().toStdString() : "(none)"; }

// Kept on the heap so the callback's pointer to answers stays valid while the view lives.
struct Shown {
  std::unique_ptr<AttentionTakeoverView> view;
  std::vector<TakeoverAction> answers;
};

std::unique_ptr<Shown> show(const FormatContext& context, AttentionAlert alert, int moreWaiting = 0,
                            AlertSettings settings = {}, QSize screen = {1728, 1117}) {
  auto shown = std::make_unique<Shown>();
  // A raw pointer is captured because the unique_ptr itself is moved out on return; the Shown
  // object stays where it is.
  Shown* raw = shown.get();
  shown->view =
      std::make_unique<AttentionTakeoverView>(std::move(alert), moreWaiting, settings, context,
                                              [raw](const TakeoverAction& action) { raw->answers.push_back(action); });
  // The view is sized to the screen but not shown, so tests that check layout show it themselves.
  shown->view->resize(screen);
  return shown;
}

}  // namespace

TEST(AttentionTakeoverView, TextsAndButtonsFollowTheAlert) {
  TakeoverScope scope;
  // With an empty title the view falls back to "Untitled session", as the last row expects.
  AttentionAlert untitled = takeoverAlert(Kind::done);
  untitled.title = "";
  struct Row {
    const char* name;
    AttentionAlert alert;
    int moreWaiting;
    std::string headline, title;
    bool framedBody;
    std::string waiting;
    std::vector<std::string> buttons;
    std::string returnButton, hint, more;
  };
  const Row rows[] = {
      {"question",
       takeoverAlert(Kind::question, "claude://s", "Should I update\nthe sample data too?"),
       3,
       "CLAUDE HAS A QUESTION FOR YOU",
       "Billing tests cleanup",
       true,
       "Waiting 7 min",
       {"Open Claude", "Remind me in 1 min", "Remind me in 2 min", "Remind me in 5 min", "Dismiss"},
       "Open Claude",
       "Return to open. Esc to dismiss.",
       "3 more are waiting on you."},
      {"timer",
       takeoverAlert(Kind::timer, std::nullopt, "Your 20 minute timer finished."),
       0,
       "YOUR TIMER IS UP",
       "Billing tests cleanup",
       false,
       "Finished at 7:53 AM",
       {"Snooze 1 min", "Snooze 2 min", "Snooze 5 min", "Dismiss"},
       "Dismiss",
       "Esc to dismiss.",
       "(none)"},
      {"timer with link",
       takeoverAlert(Kind::timer, "claude://t"),
       0,
       "YOUR TIMER IS UP",
       "Billing tests cleanup",
       false,
       "Finished at 7:53 AM",
       {"Open Claude", "Snooze 1 min", "Snooze 2 min", "Snooze 5 min", "Dismiss"},
       "Open Claude",
       "Return to open. Esc to dismiss.",
       "(none)"},
      {"done, untitled, no body",
       untitled,
       1,
       "CLAUDE FINISHED",
       "Untitled session",
       false,
       "Waiting 7 min",
       {"Open Claude", "Remind me in 1 min", "Remind me in 2 min", "Remind me in 5 min", "Dismiss"},
       "Open Claude",
       "Return to open. Esc to dismiss.",
       "1 more is waiting on you."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto shown = show(scope.context(), row.alert, row.moreWaiting);
    AttentionTakeoverView& view = *shown->view;
    EXPECT_EQ(text(view.label()), "PONDREL");
    EXPECT_EQ(text(view.headline()), row.headline);
    EXPECT_EQ(text(view.title()), row.title);
    EXPECT_EQ(view.bodyBox() != nullptr, row.framedBody);
    bool timer = row.alert.kind == Kind::timer;
    // A timer keeps its body widget even when the body text is empty; other kinds show none for an
    // empty body.
    EXPECT_EQ(text(view.body()), row.alert.body.empty() && !timer ? "(none)" : row.alert.body);
    EXPECT_EQ(text(view.waitingLine()), row.waiting);
    EXPECT_EQ(titles(view.buttons()), row.buttons);
    ASSERT_NE(view.returnButton(), nullptr);
    EXPECT_EQ(view.returnButton()->text().toStdString(), row.returnButton);
    EXPECT_EQ(text(view.keyHint()), row.hint);
    EXPECT_EQ(text(view.moreWaitingLine()), row.more);
    // Exactly one button responds to Return, and returnButton names it.
    int pressingReturn = 0;
    for (PondrelButton* button : view.buttons())
      pressingReturn += button->pressesOnReturn() ? 1 : 0;
    EXPECT_EQ(pressingReturn, 1);
  }
}

// Clicking every button in order gives their actions in the same order. Accessible names spell out
// minutes. A done alert with no link still opens, with no URL.
TEST(AttentionTakeoverView, EachButtonAnswersItsAction) {
  TakeoverScope scope;
  struct Row {
    AttentionAlert alert;
    std::vector<TakeoverAction> answers;
    std::vector<std::string> spoken;
  };
  const Row rows[] = {
      {takeoverAlert(Kind::approval, "claude://s"),
       {TakeoverAction::open(Url::parse("claude://s")), TakeoverAction::snooze(60), TakeoverAction::snooze(120),
        TakeoverAction::snooze(300), TakeoverAction::dismiss()},
       {"Open Claude", "Remind me in 1 minute", "Remind me in 2 minutes", "Remind me in 5 minutes", "Dismiss"}},
      {takeoverAlert(Kind::done),
       {TakeoverAction::open(std::nullopt), TakeoverAction::snooze(60), TakeoverAction::snooze(120),
        TakeoverAction::snooze(300), TakeoverAction::dismiss()},
       {"Open Claude", "Remind me in 1 minute", "Remind me in 2 minutes", "Remind me in 5 minutes", "Dismiss"}},
      {takeoverAlert(Kind::timer),
       {TakeoverAction::snooze(60), TakeoverAction::snooze(120), TakeoverAction::snooze(300),
        TakeoverAction::dismiss()},
       {"Snooze for 1 minute", "Snooze for 2 minutes", "Snooze for 5 minutes", "Dismiss"}},
  };
  for (const Row& row : rows) {
    auto shown = show(scope.context(), row.alert);
    std::vector<std::string> spoken;
    for (PondrelButton* button : shown->view->buttons()) {
      button->click();
      spoken.push_back(button->accessibleName().toStdString());
    }
    EXPECT_EQ(shown->answers, row.answers);
    EXPECT_EQ(spoken, row.spoken);
  }
}

TEST(AttentionTakeoverView, WaitingLineFollowsTheClockEveryFifteenSeconds) {
  TakeoverScope scope;
  AttentionAlert alert = takeoverAlert(Kind::question);
  struct Row {
    double ago;
    std::string waiting;
  };
  // Hours and minutes are shown whole: 59.9 seconds and a creation time 120 seconds in the future
  // both read "under a minute".
  for (Row row : {Row{2 * 3600 + 5 * 60, "Waiting 2 hr 5 min"}, Row{59.9, "Waiting under a minute"},
                  Row{3600, "Waiting 1 hr"}, Row{-120, "Waiting under a minute"}}) {
    alert.createdAt = scope.now - row.ago;
    auto shown = show(scope.context(), alert);
    EXPECT_EQ(text(shown->view->waitingLine()), row.waiting);
  }
  // 7550 seconds reads 2 hr 5 min. After 15 more seconds it is 7565, which reads 2 hr 6 min.
  alert.createdAt = scope.now - (2 * 3600 + 5 * 60 + 50);
  auto shown = show(scope.context(), alert);
  ASSERT_NE(shown->view->ticker(), nullptr);
  EXPECT_EQ(shown->view->ticker()->interval(), 15000);
  // The 15-second ticker runs only while the view is shown and stops again when it is hidden.
  EXPECT_FALSE(shown->view->ticker()->isActive());
  shown->view->setAttribute(Qt::WA_DontShowOnScreen);
  shown->view->show();
  EXPECT_TRUE(shown->view->ticker()->isActive());
  scope.now = scope.now + 15;
  // tick() is called directly, so the test does not wait for the timer.
  shown->view->tick();
  EXPECT_EQ(text(shown->view->waitingLine()), "Waiting 2 hr 6 min");
  shown->view->hide();
  EXPECT_FALSE(shown->view->ticker()->isActive());
}

// Three snooze options fit on one row at 1728 wide. Five at 1024 wide stack. None at 1024 wide
// still fit on one row. The area always stays 120 pixels narrower than the screen.
TEST(AttentionTakeoverView, ButtonsStackWhenOneRowDoesNotFit) {
  TakeoverScope scope;
  AlertSettings settings;
  settings.snoozeOptionsSeconds = {60, 120, 300, 600, 900};
  struct Row {
    QSize screen;
    std::vector<int> snooze;
    bool stacked;
  };
  for (Row row : {Row{{1728, 1117}, {60, 120, 300}, false}, Row{{1024, 768}, {60, 120, 300, 600, 900}, true},
                  Row{{1024, 768}, {}, false}}) {
    settings.snoozeOptionsSeconds = row.snooze;
    auto shown = show(scope.context(), takeoverAlert(Kind::question, "claude://s"), 0, settings, row.screen);
    shown->view->setAttribute(Qt::WA_DontShowOnScreen);
    shown->view->show();
    TakeoverButtonArea* area = shown->view->buttonArea();
    EXPECT_EQ(area->isStacked(), row.stacked) << row.screen.width() << " with " << row.snooze.size();
    EXPECT_LE(area->width(), row.screen.width() - 120);
    QList<PondrelButton*> buttons = area->buttons();
    // Buttons of different heights centred on one line can differ by a pixel of rounding.
    if (row.stacked) {
      // The open and dismiss buttons share the first row; the snooze buttons sit below.
      EXPECT_NEAR(buttons.first()->geometry().center().y(), buttons.last()->geometry().center().y(), 1);
      // In a stacked layout the second button starts below the bottom of the first row.
      EXPECT_GT(buttons[1]->y(), buttons.first()->geometry().bottom());
    } else {
      for (PondrelButton* button : buttons)
        EXPECT_NEAR(button->geometry().center().y(), buttons.first()->geometry().center().y(), 1);
    }
  }
}

TEST(AttentionTakeoverView, ALongTitleShrinksToItsOwnFloorBeforeItIsCut) {
  TakeoverScope scope;
  // Two or three copies of this phrase at 1920 fit whole, even with large text. Three at 1024 wide
  // must be cut.
  const std::string once = "Quarterly planning with the extended leadership group and partners";
  struct Row {
    std::string title;
    QSize screen;
    bool largeText;
    bool whole;
  };
  const Row rows[] = {{once + " " + once, {1920, 1080}, false, true},
                      {once + " " + once, {1920, 1080}, true, true},
                      {once + " " + once + " " + once, {1920, 1080}, false, true},
                      {once + " " + once + " " + once, {1024, 768}, false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.title.size()) + " at " + std::to_string(row.screen.width()) +
                 (row.largeText ? " large" : ""));
    AlertSettings settings;
    settings.largeText = row.largeText;
    AttentionAlert alert = takeoverAlert(Kind::question, "claude://s", "Should I update the sample data too?");
    alert.title = row.title;
    auto shown = show(scope.context(), alert, 2, settings, row.screen);
    shown->view->setAttribute(Qt::WA_DontShowOnScreen);
    shown->view->show();
    // Flushes posted layout requests so the widths measured below are final.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    WrappedText* title = shown->view->title();
    int width = title->width();
    EXPECT_EQ(title->isTruncated(width), !row.whole);
    EXPECT_LE(title->lineCount(width), 2);
    // The waiting line's size is no floor for fitting the title's two lines: 0.35 is.
    if (!row.whole) {
      // A cut title has shrunk all the way to exactly 0.35 of its size before cutting.
      EXPECT_DOUBLE_EQ(title->fittedScale(width), 0.35);
    }
    EXPECT_GE(title->fittedScale(width), 0.35);
    // The rendered pixels show one band of ink per reported line, so the line count matches what
    // is drawn.
    EXPECT_EQ(inkBands(rendered(*title)), title->lineCount(width));
  }
}

// Large text multiplies by 1.3: the title goes from 72 to 93.6, the headline from 20 to 26, the
// body box from 940 to 1222 wide, and the return button's text scale from 1.0 to 1.3.
TEST(AttentionTakeoverView, LargeTextGrowsTheFontsAndTheBodyBox) {
  TakeoverScope scope;
  AlertSettings settings;
  for (bool large : {false, true}) {
    settings.largeText = large;
    auto shown = show(scope.context(), takeoverAlert(Kind::question, std::nullopt, "A body."), 0, settings);
    shown->view->setAttribute(Qt::WA_DontShowOnScreen);
    shown->view->show();
    EXPECT_NEAR(Fonts::designSize(shown->view->title()->textFont()), large ? 93.6 : 72, 1e-6);
    EXPECT_NEAR(Fonts::designSize(shown->view->headline()->textFont()), large ? 26 : 20, 1e-6);
    EXPECT_EQ(shown->view->bodyBox()->width(), large ? 1222 : 940);
    EXPECT_NEAR(shown->view->returnButton()->textScale(), large ? 1.3 : 1.0, 1e-9);
  }
}

// Each newline starts its own line, so three short paragraphs give exactly three lines and three
// bands of ink.
TEST(AttentionTakeoverView, BodyKeepsItsParagraphsOnLinesOfTheirOwn) {
  TakeoverScope scope;
  auto shown = show(scope.context(),
                    takeoverAlert(Kind::question, std::nullopt,
                                  "The billing tests pass.\nThe flaky one was a clock.\nShall I open a pull request?"));
  shown->view->setAttribute(Qt::WA_DontShowOnScreen);
  shown->view->show();
  WrappedText* body = shown->view->body();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->lineCount(body->width()), 3);
  EXPECT_EQ(inkBands(rendered(*body)), 3);
}

TEST(AttentionTakeoverView, ALongBodyGivesUpLinesOnAShortScreen) {
  TakeoverScope scope;
  QString paragraph = "Step %1 is done and the tests pass.";
  std::string body;
  // Nine paragraphs joined by newlines, so an uncut body has exactly nine lines.
  for (int n = 1; n <= 9; ++n)
    body += (n > 1 ? "\n" : "") + paragraph.arg(n).toStdString();
  AlertSettings large;
  large.largeText = true;
  for (QSize screen : {QSize(1728, 1117), QSize(1024, 768)}) {
    auto shown = show(scope.context(), takeoverAlert(Kind::question, std::nullopt, body), 2, large, screen);
    shown->view->setAttribute(Qt::WA_DontShowOnScreen);
    shown->view->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    WrappedText* text = shown->view->body();
    // The body box's rectangle in view coordinates must lie inside the view on both screens.
    QRect box(shown->view->bodyBox()->mapTo(shown->view.get(), QPoint(0, 0)), shown->view->bodyBox()->size());
    EXPECT_TRUE(shown->view->rect().contains(box));
    // At 1117 high all nine lines fit. At 768 lines are dropped and the body is cut, but at least
    // one line remains.
    bool tall = screen.height() > 1000;
    EXPECT_EQ(text->lineCount(text->width()) == 9, tall);
    EXPECT_EQ(text->isTruncated(text->width()), !tall);
    EXPECT_GE(text->lineCount(text->width()), 1);
    EXPECT_EQ(inkBands(rendered(*text)), text->lineCount(text->width()));
  }
}
