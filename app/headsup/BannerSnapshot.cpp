/*
 * Produces a banner picture off screen. A variant name chooses a sample content, which is built
 * into the same BannerView the application shows. That view is wrapped in a translucent root with
 * a fixed margin and handed to the picture writer. The sample meeting starts ten minutes after the
 * context's current time, and preview times are placed on the current day, so the picture reads
 * the same at any hour.
 */
#include "app/headsup/BannerSnapshot.h"

#include "app/headsup/BannerView.h"
#include "app/localization/FormatContext.h"
#include "app/localization/L10n.h"
#include "app/widgets/PictureWriter.h"

#include <QVBoxLayout>

namespace pondrel::BannerSnapshot {

namespace {

/// Every meeting banner pictures the same sample meeting, ten minutes ahead: the heads-up,
/// the held one and the meeting-now banner alike.
constexpr double kSampleLead = 600;

MeetingEvent sampleMeeting(Date start) {
  MeetingEvent event;
  event.id = "b";
  event.title = "Weekly sync";
  event.start = start;
  // The sample meeting lasts 1800 seconds, that is 30 minutes.
  event.end = event.start + 1800;
  event.calendarID = "sample";
  event.calendarName = "Work";
  event.calendarColorHex = "#FF5A36";
  event.joinLink = MeetingLink{"Zoom", *Url::parse("https://meet.example.com/meet")};
  return event;
}

DailyPreview::Content samplePreview(Date now, const Calendar& calendar) {
  Date today = calendar.startOfDay(now);
  DailyPreview::Content content;
  // Seven meetings in all: five get rows, and the two left over are counted in `moreCount`.
  content.count = 7;
  content.moreCount = 2;
  content.rows = {
      {today + 9 * 3600.0, "Weekly sync"},       {today + 10.5 * 3600.0, "Design review with the whole product team"},
      {today + 12 * 3600.0, "Lunch with Priya"}, {today + 14.25 * 3600.0, "Investor update"},
      {today + 16 * 3600.0, "1:1 with Sam"},
  };
  return content;
}

}  // namespace

BannerContent sampleContent(const std::optional<std::string>& variant, Date now, const Calendar& calendar) {
  // No variant, or a name matching none of the tests below, falls through to the heads-up sample.
  std::string name = variant.value_or("");
  if (name == "held")
    return BannerContent::heldMeeting(sampleMeeting(now + kSampleLead));
  if (name == "waiting")
    return BannerContent::heldWaiting();
  if (name == "now")
    return BannerContent::meetingNow(sampleMeeting(now + kSampleLead));
  if (name == "note")
    return BannerContent::note(L10n::text("Running late"), L10n::text("Draft opened. The message is also copied."));
  if (name == "link-not-opened")
    return BannerContent::note(L10n::text("The meeting link could not be opened"),
                               L10n::text("No app on this computer opened it. The link is copied: paste it into "
                                          "your browser to join."));
  if (name == "preview")
    return BannerContent::dailyPreview(samplePreview(now, calendar));
  // The shared-screen preview has no rows. With titles hidden, the view shows only the count
  // headline and the hidden-titles note.
  if (name == "preview-shared")
    return BannerContent::dailyPreview({.count = 7, .rows = {}, .moreCount = 0, .titlesHidden = true});
  return BannerContent::headsUp(sampleMeeting(now + kSampleLead));
}

std::unique_ptr<QWidget> rootView(const std::optional<std::string>& variant, bool largeText,
                                  const FormatContext& context) {
  auto root = std::make_unique<QWidget>();
  root->setAttribute(Qt::WA_TranslucentBackground);
  auto* layout = new QVBoxLayout(root.get());
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  // SetFixedSize makes the root take the banner's size hint plus the margins, so the picture is
  // the card with a transparent edge.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // The handler does nothing, since a picture has no one to answer.
  layout->addWidget(new BannerView(
      sampleContent(variant, context.now(), context.calendar), largeText, context, [](const BannerAction&) {},
      root.get()));
  return root;
}

Result<Done, QString> write(const QString& path, const std::optional<std::string>& variant, bool largeText,
                            const FormatContext& context) {
  // The root lives only until the picture is written, and is destroyed with its view when this
  // returns.
  std::unique_ptr<QWidget> root = rootView(variant, largeText, context);
  return PictureWriter::write(*root, path);
}

}  // namespace pondrel::BannerSnapshot
