/*
 * Shows every variant at seven common screen sizes, with and without large text (98 cases), and
 * checks that each part listed by mustShow is visible, non-empty and fully on screen. Companion
 * boxes must not fold and must fit their rows exactly. The title must be whole, at least as large
 * as the live line, and never smaller with large text than without. Each case is then written as a
 * PNG artifact named by nameOf. The large-text check depends on the plain case for the same screen
 * and variant having run first, which the loop order provides.
 */
#include "app/takeover/AttentionTakeoverView.h"
#include "app/takeover/MeetingTakeoverView.h"
#include "app/takeover/PondrelButton.h"
#include "app/takeover/TakeoverBox.h"
#include "app/takeover/TakeoverButtonArea.h"
#include "app/takeover/TakeoverColumn.h"
#include "app/takeover/TakeoverSnapshot.h"
#include "app/theme/Fonts.h"
#include "app/widgets/PictureWriter.h"
#include "app/widgets/WrappedText.h"

#include "support/app/Artifacts.h"
#include "support/app/TakeoverSamples.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <map>

using namespace pondrel;
using namespace pondrel::testing;

namespace {

// The empty name selects the default attention sample. nameOf labels it "attention".
const char* const kVariants[] = {"meeting", "snooze", "double", "reminder", "inperson", "timer", ""};

// For example, ("", 1280x720, true) gives "attention-1280x720-large".
std::string nameOf(const std::string& variant, QSize screen, bool largeText) {
  return (variant.empty() ? std::string("attention") : variant) + "-" + std::to_string(screen.width()) + "x" +
         std::to_string(screen.height()) + (largeText ? "-large" : "");
}

// The child's rectangle in the root's coordinates, for containment checks against root->rect().
QRect onScreen(const QWidget& child, const QWidget& root) { return {child.mapTo(&root, QPoint(0, 0)), child.size()}; }

/// The live line the title never gets smaller than: the countdown or the waiting line.
WrappedText* liveLineOf(QWidget* root) {
  // A non-meeting root is taken to be an attention view. The second cast assumes it is one of the
  // two.
  if (auto* meeting = qobject_cast<MeetingTakeoverView*>(root))
    return meeting->countdown();
  return qobject_cast<AttentionTakeoverView*>(root)->waitingLine();
}

/// Every button and every fact the takeover must keep, by what it is.
std::vector<std::pair<std::string, QWidget*>> mustShow(QWidget* root) {
  std::vector<std::pair<std::string, QWidget*>> parts;
  // Null parts are skipped, so optional parts such as the place line or the "more waiting" line
  // are checked only in variants that have them.
  auto add = [&parts](std::string what, QWidget* part) {
    if (part)
      parts.emplace_back(std::move(what), part);
  };
  if (auto* meeting = qobject_cast<MeetingTakeoverView*>(root)) {
    for (PondrelButton* button : meeting->shownButtons())
      add(button->text().toStdString(), button);
    add("running late", meeting->runningLateButton());
    add("countdown", meeting->countdown());
    add("when", meeting->whenLine());
    add("calendar", meeting->calendarRow());
    add("place", meeting->placeLine());
    add("key hint", meeting->keyHint());
    for (const auto& row : meeting->companionRows()) {
      add("companion " + row.name->text().toStdString(), row.name);
      add("companion time " + row.time->text().toStdString(), row.time);
      if (row.join)
        add("companion " + row.join->text().toStdString(), row.join);
    }
    return parts;
  }
  auto* attention = qobject_cast<AttentionTakeoverView*>(root);
  for (PondrelButton* button : attention->buttons())
    add(button->text().toStdString(), button);
  add("headline", attention->headline());
  add("body", attention->body());
  add("waiting", attention->waitingLine());
  add("more waiting", attention->moreWaitingLine());
  add("key hint", attention->keyHint());
  return parts;
}

}  // namespace

TEST(TakeoverSpace, EveryButtonAndFactStaysOnEveryScreen) {
  TakeoverScope scope;
  const QSize screens[] = {{1024, 768}, {1280, 720}, {1280, 800}, {1366, 768}, {1536, 864}, {1920, 1080}, {2560, 1440}};
  // Keyed by the plain-text name, so the large-text run can find the title size of its matching
  // plain run.
  std::map<std::string, double> plainTitleSizes;
  for (QSize screen : screens)
    for (bool largeText : {false, true})
      for (const std::string variant : kVariants) {
        std::string name = nameOf(variant, screen, largeText);
        SCOPED_TRACE(name);
        std::unique_ptr<QWidget> root = shownTakeover(variant, largeText, screen, scope.context());
        for (const auto& [what, part] : mustShow(root.get())) {
          EXPECT_TRUE(part->isVisibleTo(root.get())) << what;
          EXPECT_FALSE(part->size().isEmpty()) << what;
          EXPECT_TRUE(root->rect().contains(onScreen(*part, *root))) << what;
        }
        if (auto* meeting = qobject_cast<MeetingTakeoverView*>(root.get()); meeting && meeting->companionBox()) {
          EXPECT_FALSE(meeting->companionsFolded());
          // The box holds its rows and nothing more.
          TakeoverBox* box = meeting->companionBox();
          EXPECT_EQ(box->height(), box->heightForWidth(box->width()));
        }

        WrappedText* title = titleOf(root.get());
        EXPECT_FALSE(title->isTruncated(title->width()));
        double titleSize = Fonts::designSize(title->fittedFont());
        EXPECT_GE(titleSize, Fonts::designSize(liveLineOf(root.get())->textFont()) - 1e-6);
        std::string plainName = nameOf(variant, screen, false);
        // largeText loops false before true, so the plain size is stored first. Without that,
        // operator[] would insert 0 and the check would always pass.
        if (!largeText)
          plainTitleSizes[plainName] = titleSize;
        else
          EXPECT_GE(titleSize, plainTitleSizes[plainName] - 1e-6) << "without large text " << plainName;

        root->hide();
        // The picture is written at the screen size under the artifact path, one file per case,
        // and write must report success.
        EXPECT_TRUE(
            PictureWriter::write(*root, pondrel::testing::artifactPath(QString::fromStdString(name + ".png")), screen));
      }
}
