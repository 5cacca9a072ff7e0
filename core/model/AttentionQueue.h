#pragma once

#include "core/base/Date.h"
#include "core/base/Json.h"
#include "core/model/AttentionAlert.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pondrel {

/// The waiting list of attention alerts, with the bookkeeping that decides which of them may
/// take over the screen and when. A value: the coordinator owns one, changes it only through
/// these operations and stores it whole. Time always comes in as an argument.
class AttentionQueue {
public:
  static constexpr std::size_t maxWaiting = 100;
  static constexpr double maxAgeSeconds = 43200;

  /// The alert that should take over next and the instant it should do so.
  struct Next {
    AttentionAlert alert;
    Date fireDate;
    bool operator==(const Next&) const = default;
  };

  /// Oldest first; ids are unique after every `add`.
  const std::vector<AttentionAlert>& waiting() const { return waiting_; }
  /// The alerts that are not `done`, oldest first.
  std::vector<AttentionAlert> needingAnswer() const;
  /// The `done` alerts, newest first.
  std::vector<AttentionAlert> finished() const;

  /// The unseen, allowed alert with the earliest fire date (its reminder, else its creation,
  /// moved to the hold and then the pause end when those are later); ties go to the older
  /// alert. The fire date may lie in the past or the future: the caller compares it with now.
  std::optional<Next> next(Date now, std::optional<Date> pausedUntil,
                           const std::function<bool(const AttentionAlert&)>& allowed) const;
  /// The number of unseen alerts with another id, whatever their reminders.
  std::size_t othersDue(std::string_view excludingID) const;

  /// Adds the alert at the newest position, replacing any with its id. A `done` notice never
  /// replaces an open alert of the same id.
  void add(const AttentionAlert& alert);
  void resolve(std::string_view id);
  /// Resolves every `done` alert.
  void clearFinished();
  /// The open alert with this id comes back at `at`.
  void remind(std::string_view id, Date at);
  /// The alert with this id stays in the list but no longer takes over by itself.
  void markSeen(std::string_view id);
  /// No alert takes over before `until`. Not stored.
  void hold(Date until) { holdUntil_ = until; }
  /// Drops the alerts created `maxAgeSeconds` or more before `now`.
  void expire(Date now);

  bool operator==(const AttentionQueue&) const = default;

  /// "waiting", "remindAt" and "seen" are all required; the hold is never read.
  friend bool fromJson(const Json& value, AttentionQueue& out);
  /// The hold is never written.
  friend Json toJson(const AttentionQueue& queue);

private:
  const AttentionAlert* firstWithID(std::string_view id) const;
  void forget(const std::string& id);
  void removeWhere(const std::function<bool(const AttentionAlert&)>& shouldRemove);
  void trim();

  std::vector<AttentionAlert> waiting_;
  std::map<std::string, Date, std::less<>> remindAt_;
  std::set<std::string, std::less<>> seen_;
  std::optional<Date> holdUntil_;
};

}  // namespace pondrel
