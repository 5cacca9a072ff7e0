#include "core/model/AttentionQueue.h"

#include <algorithm>

namespace pondrel {

namespace {

bool isDone(const AttentionAlert& alert) { return alert.kind == AttentionAlert::Kind::done; }

}  // namespace

std::vector<AttentionAlert> AttentionQueue::needingAnswer() const {
  std::vector<AttentionAlert> result;
  std::copy_if(waiting_.begin(), waiting_.end(), std::back_inserter(result), [](const auto& a) { return !isDone(a); });
  return result;
}

std::vector<AttentionAlert> AttentionQueue::finished() const {
  std::vector<AttentionAlert> result;
  std::copy_if(waiting_.rbegin(), waiting_.rend(), std::back_inserter(result), isDone);
  return result;
}

std::optional<AttentionQueue::Next> AttentionQueue::next(
    Date /*now*/, std::optional<Date> pausedUntil, const std::function<bool(const AttentionAlert&)>& allowed) const {
  const AttentionAlert* best = nullptr;
  Date bestFire;
  for (const auto& alert : waiting_) {
    if (seen_.contains(alert.id) || (allowed && !allowed(alert)))
      continue;
    auto reminder = remindAt_.find(alert.id);
    Date fire = reminder != remindAt_.end() ? reminder->second : alert.createdAt;
    if (holdUntil_ && *holdUntil_ > fire)
      fire = *holdUntil_;
    if (pausedUntil && *pausedUntil > fire)
      fire = *pausedUntil;
    // Strictly earlier only, so on equal fire dates the older alert keeps its place.
    if (!best || fire < bestFire) {
      best = &alert;
      bestFire = fire;
    }
  }
  if (!best)
    return std::nullopt;
  return Next{*best, bestFire};
}

std::size_t AttentionQueue::othersDue(std::string_view excludingID) const {
  return static_cast<std::size_t>(std::count_if(waiting_.begin(), waiting_.end(), [&](const auto& alert) {
    return alert.id != excludingID && !seen_.contains(alert.id);
  }));
}

void AttentionQueue::add(const AttentionAlert& alert) {
  if (isDone(alert)) {
    bool replacesOpenAlert = std::any_of(waiting_.begin(), waiting_.end(), [&](const auto& waiting) {
      return waiting.id == alert.id && !isDone(waiting);
    });
    if (replacesOpenAlert)
      return;
  }
  std::erase_if(waiting_, [&](const auto& waiting) { return waiting.id == alert.id; });
  waiting_.push_back(alert);
  trim();
  // A quiet alert that someone asked to be reminded of keeps that reminder.
  if (!alert.wantsTakeover && remindAt_.contains(alert.id))
    return;
  remindAt_.erase(alert.id);
  seen_.erase(alert.id);
  if (!alert.wantsTakeover || isDone(alert))
    seen_.insert(alert.id);
}

void AttentionQueue::resolve(std::string_view id) {
  removeWhere([&](const auto& alert) { return alert.id == id; });
}

void AttentionQueue::clearFinished() { removeWhere(isDone); }

void AttentionQueue::remind(std::string_view id, Date at) {
  auto found = std::find_if(waiting_.begin(), waiting_.end(),
                            [&](const auto& alert) { return alert.id == id && !isDone(alert); });
  if (found == waiting_.end())
    return;
  remindAt_.insert_or_assign(found->id, at);
  seen_.erase(found->id);
}

void AttentionQueue::markSeen(std::string_view id) {
  const AttentionAlert* alert = firstWithID(id);
  if (!alert)
    return;
  seen_.insert(alert->id);
  remindAt_.erase(alert->id);
}

void AttentionQueue::expire(Date now) {
  removeWhere([&](const auto& alert) { return now - alert.createdAt >= maxAgeSeconds; });
}

const AttentionAlert* AttentionQueue::firstWithID(std::string_view id) const {
  auto found = std::find_if(waiting_.begin(), waiting_.end(), [&](const auto& alert) { return alert.id == id; });
  return found == waiting_.end() ? nullptr : &*found;
}

void AttentionQueue::forget(const std::string& id) {
  remindAt_.erase(id);
  seen_.erase(id);
}

void AttentionQueue::removeWhere(const std::function<bool(const AttentionAlert&)>& shouldRemove) {
  // In place and in order (`trim` counts on the order), so that the list keeps its room and
  // the next alert added does not move it all.
  auto kept = waiting_.begin();
  for (auto alert = waiting_.begin(); alert != waiting_.end(); ++alert) {
    if (shouldRemove(*alert)) {
      forget(alert->id);
      continue;
    }
    if (kept != alert)
      *kept = std::move(*alert);
    ++kept;
  }
  waiting_.erase(kept, waiting_.end());
}

// One removal at a time would take the oldest done alert other than the newest entry, else the
// oldest alert of all. Removing the first `excess` such alerts in one pass gives the same list
// without quadratic work on an oversized stored list.
void AttentionQueue::trim() {
  if (waiting_.size() <= maxWaiting)
    return;
  std::size_t excess = waiting_.size() - maxWaiting;
  std::vector<bool> removed(waiting_.size(), false);
  std::size_t count = 0;
  for (std::size_t i = 0; i + 1 < waiting_.size() && count < excess; ++i) {
    if (isDone(waiting_[i])) {
      removed[i] = true;
      ++count;
    }
  }
  for (std::size_t i = 0; i + 1 < waiting_.size() && count < excess; ++i) {
    if (!removed[i]) {
      removed[i] = true;
      ++count;
    }
  }
  std::size_t index = 0;
  removeWhere([&](const AttentionAlert&) { return removed[index++]; });
}

bool fromJson(const Json& value, AttentionQueue& out) {
  JsonObjectReader reader(value);
  std::vector<AttentionAlert> waiting;
  std::map<std::string, Date> remindAt;
  std::set<std::string> seen;
  reader.require("waiting", waiting).require("remindAt", remindAt).require("seen", seen);
  if (!reader.ok())
    return false;
  AttentionQueue queue;
  queue.waiting_ = std::move(waiting);
  // Only waiting alerts have reminders and seen marks; entries for other ids in a damaged file
  // would otherwise attach themselves to a later alert with that id.
  std::set<std::string, std::less<>> ids;
  for (const auto& alert : queue.waiting_)
    ids.insert(alert.id);
  for (auto& [id, date] : remindAt)
    if (ids.contains(id))
      queue.remindAt_.emplace(id, date);
  for (auto& id : seen)
    if (ids.contains(id))
      queue.seen_.insert(id);
  out = std::move(queue);
  return true;
}

Json toJson(const AttentionQueue& queue) {
  Json waiting = Json::array();
  for (const auto& alert : queue.waiting_)
    waiting.push_back(toJson(alert));
  Json remindAt = Json::object();
  for (const auto& [id, date] : queue.remindAt_)
    remindAt[id] = toJson(date);
  Json seen = Json::array();
  for (const auto& id : queue.seen_)
    seen.push_back(id);
  return Json{{"waiting", std::move(waiting)}, {"remindAt", std::move(remindAt)}, {"seen", std::move(seen)}};
}

}  // namespace pondrel
