/*
 * Checks that AccessibleAnnouncer turns a text into a short run of accessibility events on an
 * alert-role cue, and that the cue sits directly under the application object in the accessibility
 * tree. The first test passes a callback that records each raised event, and the second uses the
 * default constructor.
 */
#include "platform/accessibility/AccessibleAnnouncer.h"

#include <QAccessible>
#include <QAccessibleInterface>

#include <gtest/gtest.h>

#include <vector>

using namespace pondrel;

namespace {

struct Raised {
  QAccessible::Event type;
  QAccessible::Role role;
  QString name;
  bool operator==(const Raised&) const = default;
};

}  // namespace

TEST(AccessibleAnnouncer, RaisesAnAlertNamedByTheText) {
  std::vector<Raised> events;
  // The callback records each event's type with the role and name of the object that raised it.
  // This lets the test compare whole sequences.
  AccessibleAnnouncer announcer([&](QAccessibleEvent* event) {
    QAccessibleInterface* accessible = event->accessibleInterface();
    ASSERT_TRUE(accessible);
    events.push_back({event->type(), accessible->role(), accessible->text(QAccessible::Name)});
  });
  announcer.announce("Weekly sync starts in 1 minute.");
  // The empty announcement adds nothing, so the expected list holds only the three events from the
  // first call.
  announcer.announce("");
  const QString text = "Weekly sync starts in 1 minute.";
  // The expected order is name change, then show, then alert, and each event names the announced
  // text.
  std::vector<Raised> expected{{QAccessible::NameChanged, QAccessible::AlertMessage, text},
                               {QAccessible::ObjectShow, QAccessible::AlertMessage, text},
                               {QAccessible::Alert, QAccessible::AlertMessage, text}};
  EXPECT_EQ(events, expected);
}

TEST(AccessibleAnnouncer, TheCueHangsOffTheApplication) {
  AccessibleAnnouncer announcer;
  announcer.announce("Nobody listens here.");
  // queryAccessibleInterface takes a non-const QObject pointer, while cue() returns a const
  // reference, hence the cast.
  QAccessibleInterface* cue = QAccessible::queryAccessibleInterface(const_cast<AnnouncementCue*>(&announcer.cue()));
  ASSERT_TRUE(cue);
  EXPECT_EQ(cue->text(QAccessible::Name), "Nobody listens here.");
  ASSERT_TRUE(cue->parent());
  EXPECT_EQ(cue->parent()->role(), QAccessible::Application);
  EXPECT_EQ(cue->childCount(), 0);
}
