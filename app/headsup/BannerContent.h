/*
 * Holds a tagged value for the corner banner. `kind` picks the case, and only that case's fields
 * are filled, through one static factory per kind. The factories leave every other field empty.
 * Defaulted equality compares all five fields, so two contents of one kind with different meetings
 * or texts are unequal.
 */
#pragma once

#include "core/model/MeetingEvent.h"
#include "core/planning/DailyPreview.h"

#include <optional>
#include <string>

namespace pondrel {

/// What the corner banner shows.
struct BannerContent {
  enum class Kind { headsUp, meetingNow, heldMeeting, dailyPreview, note, heldWaiting, heldTimer };

  // Defaults to a note, so a default-constructed content is an empty note.
  Kind kind = Kind::note;
  /// The meeting of `headsUp`, `meetingNow` and `heldMeeting`.
  std::optional<MeetingEvent> event;
  /// The content of `dailyPreview`.
  std::optional<DailyPreview::Content> preview;
  /// The texts of `note`.
  std::string title;
  std::string detail;

  static BannerContent headsUp(MeetingEvent event) { return withEvent(Kind::headsUp, std::move(event)); }
  static BannerContent meetingNow(MeetingEvent event) { return withEvent(Kind::meetingNow, std::move(event)); }
  static BannerContent heldMeeting(MeetingEvent event) { return withEvent(Kind::heldMeeting, std::move(event)); }
  static BannerContent dailyPreview(DailyPreview::Content content) {
    BannerContent banner;
    banner.kind = Kind::dailyPreview;
    banner.preview = std::move(content);
    return banner;
  }
  static BannerContent note(std::string title, std::string detail) {
    BannerContent banner;
    banner.kind = Kind::note;
    banner.title = std::move(title);
    banner.detail = std::move(detail);
    return banner;
  }
  // Aggregate initialisation in field order: kind, event, preview, title, detail. Every field but
  // the kind stays empty.
  static BannerContent heldWaiting() { return BannerContent{Kind::heldWaiting, {}, {}, {}, {}}; }
  static BannerContent heldTimer() { return BannerContent{Kind::heldTimer, {}, {}, {}, {}}; }

  bool operator==(const BannerContent&) const = default;

private:
  static BannerContent withEvent(Kind kind, MeetingEvent event) {
    BannerContent banner;
    banner.kind = kind;
    banner.event = std::move(event);
    return banner;
  }
};

}  // namespace pondrel
