#pragma once

#include "core/model/MeetingEvent.h"
#include "core/planning/DailyPreview.h"

#include <string>
#include <utility>
#include <variant>

namespace pondrel {

/// What one heads-up banner shows. Build values with the named constructors; two contents are
/// equal when the case and the whole payload are equal.
class BannerContent {
public:
  enum class Kind {
    /// Some minutes before a meeting or reminder.
    headsUp,
    /// A meeting alert that the settings turn into a banner.
    meetingNow,
    /// A due meeting alert held back while the screen is shared.
    heldMeeting,
    /// The daily preview of today's meetings.
    dailyPreview,
    /// A short note, such as calendar sign-ins that stopped working.
    note,
    /// A waiting attention alert held back while the screen is shared.
    heldWaiting,
    /// A finished quick timer held back while the screen is shared.
    heldTimer,
  };

  struct Note {
    std::string title;
    std::string detail;
    bool operator==(const Note&) const = default;
  };

  static BannerContent headsUp(MeetingEvent event) { return {Kind::headsUp, std::move(event)}; }
  static BannerContent meetingNow(MeetingEvent event) { return {Kind::meetingNow, std::move(event)}; }
  static BannerContent heldMeeting(MeetingEvent event) { return {Kind::heldMeeting, std::move(event)}; }
  static BannerContent dailyPreview(DailyPreview::Content content) { return {Kind::dailyPreview, std::move(content)}; }
  static BannerContent note(std::string title, std::string detail) {
    return {Kind::note, Note{std::move(title), std::move(detail)}};
  }
  static BannerContent heldWaiting() { return {Kind::heldWaiting, std::monostate{}}; }
  static BannerContent heldTimer() { return {Kind::heldTimer, std::monostate{}}; }

  Kind kind() const { return kind_; }
  /// The meeting of `headsUp`, `meetingNow` and `heldMeeting`; null otherwise.
  const MeetingEvent* event() const { return std::get_if<MeetingEvent>(&payload_); }
  /// The preview of `dailyPreview`; null otherwise.
  const DailyPreview::Content* preview() const { return std::get_if<DailyPreview::Content>(&payload_); }
  /// The texts of `note`; null otherwise.
  const Note* noteTexts() const { return std::get_if<Note>(&payload_); }

  /// Banners that may name what the user keeps private while the screen is shared (the held
  /// ones, notes, and a preview whose titles are hidden) ask not to be captured.
  bool wantsCaptureExclusion() const;

  /// Seconds a banner stays up without an answer: a heads-up 10, a note 6, the rest 45.
  int autoCloseSeconds() const;

  bool operator==(const BannerContent&) const = default;

private:
  using Payload = std::variant<std::monostate, MeetingEvent, DailyPreview::Content, Note>;
  BannerContent(Kind kind, Payload payload) : kind_(kind), payload_(std::move(payload)) {}

  Kind kind_;
  Payload payload_;
};

}  // namespace pondrel
