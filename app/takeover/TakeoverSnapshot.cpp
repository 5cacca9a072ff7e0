/*
 * Builds one takeover view filled with sample meetings or alerts, chosen by variant name, sizes it
 * to a screen, and hands it to `PictureWriter` to write a PNG. Every sample time is a fixed offset
 * from the context's current time, so each run's picture shows the same countdowns. The views get
 * a handler that does nothing, since the picture is never answered. `write` rejects out-of-range
 * sizes before anything is drawn.
 */
#include "app/takeover/TakeoverSnapshot.h"

#include "app/localization/FormatContext.h"
#include "app/localization/L10n.h"
#include "app/localization/Wording.h"
#include "app/takeover/AttentionTakeoverView.h"
#include "app/takeover/MeetingTakeoverView.h"
#include "app/widgets/PictureSamples.h"
#include "app/widgets/PictureWriter.h"
#include "core/model/AlertSettings.h"

namespace pondrel::TakeoverSnapshot {

namespace {

// Every sample join link points at this address.
const char* const kMeetingURL = "https://meet.example.com/meet";

// Fills in the calendar fields all samples share; callers override what their variant needs.
MeetingEvent sampleMeeting(std::string id, std::string title, Date start, Date end) {
  MeetingEvent event;
  event.id = std::move(id);
  event.title = std::move(title);
  event.start = start;
  event.end = end;
  event.calendarID = "sample";
  event.calendarName = "Work";
  event.calendarColorHex = "#FF5A36";
  return event;
}

// Pairs a service name with the one sample address.
MeetingLink link(std::string service) { return {std::move(service), *Url::parse(kMeetingURL)}; }

MeetingEvent weeklySync(Date now) {
  MeetingEvent event = sampleMeeting("m", "Weekly sync", now + 58, now + 58 + 1800);
  event.joinLink = link("Zoom");
  return event;
}

// The design review starts together with the weekly sync and has its own link; the coffee meeting
// starts later.
std::vector<MeetingCompanion> companions(Date now) {
  MeetingEvent design = sampleMeeting("c1", "Design review", now + 58, now + 58 + 1800);
  design.joinLink = link("Google Meet");
  MeetingEvent coffee = sampleMeeting("c2", "Coffee with Priya from the partnerships team", now + 298, now + 2098);
  return {{design, true}, {coffee, false}};
}

// Starts at `now`, so the reminder is due the moment the picture is drawn.
MeetingEvent reminder(Date now) {
  MeetingEvent event = sampleMeeting("r", "Pick up prescriptions", now, now + 900);
  event.calendarName = "Errands";
  event.calendarColorHex = "#34C759";
  event.isReminder = true;
  return event;
}

// Starts at 898, just inside the 900 lead that the "inperson" variant sets. It has other people
// and a two-line location.
MeetingEvent lunch(Date now) {
  MeetingEvent event = sampleMeeting("p", "Lunch with Priya", now + 898, now + 898 + 3600);
  event.hasOtherPeople = true;
  event.location = "Café Lumen\n418 Valencia Street, San Francisco, CA";
  return event;
}

// A timer alert without a link.
AttentionAlert timerAlert(Date now) {
  AttentionAlert alert;
  alert.id = "t";
  alert.source = "Timer";
  alert.kind = AttentionAlert::Kind::timer;
  alert.title = L10n::text("Time's up");
  alert.body = Wording::timerFinished(20);
  alert.createdAt = now;
  alert.wantsTakeover = true;
  return alert;
}

}  // namespace

std::unique_ptr<QWidget> rootView(const std::optional<std::string>& variant, bool largeText, QSize screen,
                                  const FormatContext& context) {
  Date now = context.now();
  AlertSettings settings;
  settings.largeText = largeText;
  settings.look = Look::ember;
  auto nothing = [](const TakeoverAction&) {};
  // No variant becomes the empty name, which matches no branch and falls through to the sample
  // alert.
  std::string name = variant.value_or("");

  std::unique_ptr<QWidget> view;
  if (name == "meeting") {
    view = std::make_unique<MeetingTakeoverView>(weeklySync(now), std::vector<MeetingCompanion>{}, settings, context,
                                                 nothing);
  } else if (name == "snooze") {
    settings.snoozeOptionsSeconds = {60, 300, 600, 900};
    view = std::make_unique<MeetingTakeoverView>(weeklySync(now), std::vector<MeetingCompanion>{}, settings, context,
                                                 nothing);
  } else if (name == "double") {
    view = std::make_unique<MeetingTakeoverView>(weeklySync(now), companions(now), settings, context, nothing);
  } else if (name == "reminder") {
    settings.remindersEnabled = true;
    view = std::make_unique<MeetingTakeoverView>(reminder(now), std::vector<MeetingCompanion>{}, settings, context,
                                                 nothing);
  } else if (name == "inperson") {
    settings.inPersonLeadSeconds = 900;
    view =
        std::make_unique<MeetingTakeoverView>(lunch(now), std::vector<MeetingCompanion>{}, settings, context, nothing);
  } else if (name == "timer") {
    view = std::make_unique<AttentionTakeoverView>(timerAlert(now), 0, settings, context, nothing);
  } else {
    // The first sample alert, shown with 2 more waiting.
    view = std::make_unique<AttentionTakeoverView>(PictureSamples::sampleAlerts(now).front(), 2, settings, context,
                                                   nothing);
  }
  view->resize(screen);
  return view;
}

Result<Done, QString> write(const QString& path, const std::optional<std::string>& variant, bool largeText,
                            std::optional<QSize> screen, const FormatContext& context) {
  QSize size = screen.value_or(kDefaultScreen);
  // A size such as 0×1117, or one wider than 16384, is refused with a message, and nothing is
  // drawn.
  if (size.width() < 1 || size.height() < 1 || size.width() > kLargestSide || size.height() > kLargestSide)
    return QStringLiteral("The screen size must be between 1 and %1 pixels on each side.").arg(kLargestSide);
  // The root view is owned here and destroyed once the picture is written.
  std::unique_ptr<QWidget> root = rootView(variant, largeText, size, context);
  return PictureWriter::write(*root, path, size);
}

}  // namespace pondrel::TakeoverSnapshot
