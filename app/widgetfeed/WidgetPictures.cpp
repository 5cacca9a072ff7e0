/*
 * Builds sample widget content for the two command-line jobs, a picture of the widget and a sample
 * widget file. sample makes four fixed meetings timed from now and changes them according to the
 * variant name. rootView places the resulting snapshot in a rounded background holding the same
 * content view the widget uses, and write renders that view through PictureWriter. sampleEvents
 * and writeSampleFile instead make calendar events and pass them through WidgetSnapshot::make, so
 * the sample file goes through the application's own selection of meetings.
 */
#include "app/widgetfeed/WidgetPictures.h"

#include "app/localization/FormatContext.h"

#include "app/theme/Theme.h"
#include "app/widgetfeed/WidgetFeed.h"
#include "app/widgets/PictureWriter.h"
#include "core/base/Text.h"
#include "core/companion/WidgetDisplay.h"
#include "platform/system/SystemClock.h"
#include "widgetviews/WidgetBackground.h"
#include "widgetviews/WidgetContentView.h"
#include "widgetviews/WidgetFile.h"
#include "widgetviews/WidgetReload.h"

#include <QVBoxLayout>

#include <ostream>

namespace pondrel::WidgetPictures {

namespace {

constexpr int kPadding = WidgetContentView::padding;
constexpr double kCornerRadius = 22;
// Every sample meeting lasts 1800 seconds, half an hour.
constexpr double kMeetingLength = 1800;

WidgetSnapshot::Meeting sampleMeeting(std::string id, std::string title, Date start,
                                      std::optional<std::string> joinService, std::optional<std::string> place,
                                      std::optional<std::string> colorHex) {
  return {std::move(id),    std::move(title),   start, start + kMeetingLength, std::move(joinService),
          std::move(place), std::move(colorHex)};
}

// minutes is the start's offset from now, so 12 gives a start 720 seconds ahead. Only events made
// with withLink carry a join link.
MeetingEvent sampleEvent(const std::string& title, double minutes, bool withLink, Date now) {
  MeetingEvent event;
  event.id = "sample-" + title;
  event.title = title;
  event.start = now + minutes * 60;
  event.end = event.start + kMeetingLength;
  event.calendarID = "sample";
  event.calendarName = "Work";
  event.attendeeStatus = AttendeeStatus::none;
  if (withLink)
    event.joinLink = MeetingLink{"Zoom", *Url::parse("https://meet.example.com/meet")};
  return event;
}

}  // namespace

// By default meeting "a" starts 2520 seconds (42 minutes) ahead. "join" and "small-join" move it
// to 240 seconds ahead, and "now" to 180 seconds ago, so it is already under way.
Sample sample(const std::optional<std::string>& variant, Look look, Date now) {
  const std::string name = variant.value_or("");
  std::vector<WidgetSnapshot::Meeting> meetings = {
      sampleMeeting("a", "Weekly sync", now + 2520, "Zoom", std::nullopt, std::nullopt),
      sampleMeeting("b", "Design review", now + 5700, std::nullopt, std::nullopt, "#2F7CF6"),
      sampleMeeting("c", "Team lunch", now + 10200, std::nullopt, "Corner Caf\xC3\xA9", "#2FA36B"),
      sampleMeeting("d", "1:1 check-in", now + 17400, "Google Meet", std::nullopt, "#A25CF0"),
  };
  Sample result;
  // The size test and the meeting tests are separate, so "small-join" takes both the small size
  // and the near start.
  if (name == "small" || name == "small-join")
    result.size = WidgetSize::small;
  if (name == "join" || name == "small-join") {
    meetings[0].start = now + 240;
    meetings[0].end = meetings[0].start + kMeetingLength;
  } else if (name == "now") {
    meetings[0].start = now - 180;
    meetings[0].end = meetings[0].start + kMeetingLength;
  } else if (name == "empty") {
    meetings.clear();
  }
  // "closed" returns before any snapshot is made, leaving snapshot empty at the default medium
  // size.
  if (name == "closed")
    return result;
  std::optional<Date> pause;
  // Only "paused" pauses, for 3600 seconds from now.
  if (name == "paused")
    pause = now + 3600;
  // The snapshot is built directly rather than through WidgetSnapshot::make, so the meetings stay
  // exactly as listed, and calendar access is always true.
  result.snapshot = WidgetSnapshot{now, true, pause, WidgetFeed::colors(look), std::move(meetings)};
  return result;
}

std::unique_ptr<QWidget> rootView(const std::optional<std::string>& variant, Look look, Date now) {
  Sample picture = sample(variant, look, now);
  // The background takes the look's colours even when the sample has no snapshot.
  WidgetSnapshot::Colors colors = WidgetFeed::colors(look);
  auto root = std::make_unique<WidgetBackground>(colors, kCornerRadius);
  root->setFixedSize(points(picture.size));
  auto* layout = new QVBoxLayout(root.get());
  layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  layout->addWidget(new WidgetContentView(WidgetDisplay::at(now, picture.snapshot), colors, picture.size, now,
                                          FormatContext::system()));
  return root;
}

Result<Done, QString> write(const QString& path, const std::optional<std::string>& variant, Look look) {
  // Uses the real clock, so the times shown are relative to when the picture is drawn. The image
  // takes the root's fixed size.
  std::unique_ptr<QWidget> root = rootView(variant, look, SystemClock::now());
  return PictureWriter::write(*root, path, root->size());
}

std::vector<MeetingEvent> sampleEvents(Date now) {
  return {sampleEvent("Weekly sync", 12, true, now), sampleEvent("Design review", 95, false, now),
          sampleEvent("1:1 check-in", 290, true, now)};
}

bool writeSampleFile(std::ostream& out, const std::optional<std::filesystem::path>& file, Look look, Date now,
                     const std::function<void()>& reload) {
  if (!file) {
    out << "No widget folder in this build. Configure it with PONDREL_WIDGET_GROUP.\n";
    return false;
  }
  // The events go through WidgetSnapshot::make as the application's do, with calendar access and
  // no pause.
  WidgetSnapshot snapshot = WidgetSnapshot::make(sampleEvents(now), true, std::nullopt, WidgetFeed::colors(look), now);
  SaveOutcome written = WidgetFile::write(snapshot, file);
  // Reload is asked for before the outcome is checked, so the widget is told even after a failed
  // write.
  if (reload)
    reload();
  if (written)
    out << "Wrote " << text::escapedControls(file->string()) << "\n";
  else
    out << "Could not write " << text::escapedControls(file->string()) << ": " << written.error().reason << "\n";
  return written.ok();
}

bool writeSampleFile(std::ostream& out) {
  return writeSampleFile(out, WidgetFile::url(), Theme::look(), SystemClock::now(),
                         [] { WidgetReload::send(QDBusConnection::sessionBus()); });
}

}  // namespace pondrel::WidgetPictures
