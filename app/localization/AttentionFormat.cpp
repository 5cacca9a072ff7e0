/*
 * Builds the alert texts: a headline and a short label from the alert's kind and its shown source,
 * and an elapsed-time phrase counted in whole minutes. Each phrase goes through L10n, so a catalog
 * entry can replace the English key.
 */
#include "app/localization/AttentionFormat.h"

#include "app/localization/L10n.h"
#include "app/localization/ShownText.h"

#include <algorithm>
#include <cmath>

namespace pondrel::AttentionFormat {

namespace {

using Kind = AttentionAlert::Kind;

/// Keeps the arithmetic in range for a creation time absurdly far in the past.
constexpr double kLongestAge = 1e12;

}  // namespace

std::string headline(const AttentionAlert& alert) {
  std::string source = shownSource(alert);
  switch (alert.kind) {
  case Kind::question:
    return L10n::format("%@ has a question for you", {source});
  case Kind::finished:
    return L10n::format("%@ is done and waiting on you", {source});
  case Kind::approval:
    return L10n::format("%@ needs your OK", {source});
  case Kind::other:
    return L10n::format("%@ needs you", {source});
  case Kind::done:
    return L10n::format("%@ finished", {source});
  case Kind::timer:
    return L10n::text("Your timer is up");
  }
  // Reached only by a kind value outside the listed enumerators.
  return L10n::format("%@ needs you", {source});
}

std::string shortKind(const AttentionAlert& alert) {
  switch (alert.kind) {
  case Kind::question:
    return L10n::text("Asked a question");
  case Kind::finished:
    return L10n::text("Waiting for a reply");
  case Kind::approval:
    return L10n::text("Needs your OK");
  case Kind::other:
    return L10n::text("Needs you");
  case Kind::done:
    return L10n::text("Finished");
  case Kind::timer:
    return L10n::text("Time's up");
  }
  return L10n::text("Needs you");
}

std::string age(Date since, Date now) {
  double elapsed = now - since;
  // Written as a negated comparison so that NaN, and any time in the future, become zero.
  if (!(elapsed > 0))
    elapsed = 0;
  // Clamped before the cast so it stays in range; the division truncates, so 59 seconds gives 0
  // minutes and "under a minute", and 7500 seconds gives 125 minutes.
  long long minutes = static_cast<long long>(std::min(elapsed, kLongestAge) / 60);
  if (minutes == 0)
    return L10n::text("under a minute");
  if (minutes < 60)
    return L10n::format("%lld min", {minutes});
  long long hours = minutes / 60;
  long long rest = minutes % 60;
  // 125 minutes gives 2 hours with 5 left, "2 hr 5 min"; exactly 120 gives "2 hr".
  if (rest == 0)
    return L10n::format("%lld hr", {hours});
  return L10n::format("%lld hr %lld min", {hours, rest});
}

std::string waiting(Date since, Date now) { return L10n::format("Waiting %@", {age(since, now)}); }

}  // namespace pondrel::AttentionFormat
