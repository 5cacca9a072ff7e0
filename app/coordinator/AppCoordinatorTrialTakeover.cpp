#include "app/coordinator/AppCoordinator.h"

#include "app/localization/L10n.h"
#include "platform/system/Trace.h"

#include <QPointer>

namespace pondrel {

namespace {

constexpr double kTestStartsInSeconds = 60;
constexpr double kTestLengthSeconds = 1800;
/// A takeover on screen puts the test's return off by this long, again and again.
constexpr double kTestRetrySeconds = 5;

MeetingEvent testMeeting(Date now) {
  MeetingEvent event;
  event.id = "pondrel-test";
  event.title = L10n::text("Test meeting");
  event.start = now + kTestStartsInSeconds;
  event.end = event.start + kTestLengthSeconds;
  event.isAllDay = false;
  event.calendarID = "test";
  event.calendarName = "Pondrel";
  event.calendarColorHex = "#FF5A36";
  event.attendeeStatus = AttendeeStatus::none;
  event.hasOtherPeople = false;
  if (std::optional<Url> url = Url::parse("https://zoom.us/j/0000000000"))
    event.joinLink = MeetingLink{"Zoom", *url};
  return event;
}

}  // namespace

void AppCoordinator::showTestTakeover() { presentTest(testMeeting(now())); }

void AppCoordinator::presentTest(const MeetingEvent& event) {
  testReturnTimer_.reset();
  AlertSettings shown = settings();
  shown.runningLateEnabled = false;
  // Nothing real is on screen any more; no answer, stale check or resolve may take the test
  // takeover for what it replaced.
  services_.banner->close();
  qCInfo(takeoverTrace) << "the test takeover replaces takeover" << showing_.current();
  showing_.close();
  services_.shortcuts->run(shown.shortcutOnTakeover, ShortcutRunning::Moment::takeover, event);

  QPointer<AppCoordinator> self(this);
  services_.takeover->showMeeting(event, {}, shown, [self, event](const TakeoverAction& action) {
    if (!self)
      return;
    const Date now = self->now();
    if (action.kind == TakeoverAction::Kind::snooze)
      self->bringBackTest(event, now + static_cast<double>(action.seconds));
    else if (action.kind == TakeoverAction::Kind::snoozeUntilStart)
      self->bringBackTest(event, event.start > now ? event.start : now);
    self->refresh("test takeover answer");
  });
}

void AppCoordinator::bringBackTest(const MeetingEvent& event, Date at) {
  testReturnTimer_.reset();
  QPointer<AppCoordinator> self(this);
  testReturnTimer_ = services_.scheduler->at(at, alertTimerToleranceSeconds, [self, event] {
    if (!self)
      return;
    // Both calls replace the timer that owns this callback and its copy of the event.
    const MeetingEvent test = event;
    if (self->services_.takeover->isShowing())
      self->bringBackTest(test, self->now() + kTestRetrySeconds);
    else
      self->presentTest(test);
  });
}

}  // namespace pondrel
