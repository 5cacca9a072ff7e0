#pragma once

#include "core/base/Date.h"
#include "core/model/AttentionAlert.h"

#include <string>

/// The texts that describe an attention alert, for the attention takeover, its window title
/// and announcement, and the panel's waiting rows. Every phrase goes through `L10n`.
namespace pondrel::AttentionFormat {

/// What the alert wants, with its shown source: "Claude has a question for you", "Codex
/// needs your OK", "Your timer is up".
std::string headline(const AttentionAlert& alert);

/// The kind in a few words: "Asked a question", "Needs your OK", "Time's up".
std::string shortKind(const AttentionAlert& alert);

/// How long since `since`, in whole minutes: "under a minute", "12 min", "2 hr",
/// "2 hr 5 min"; a `since` in the future counts as now.
std::string age(Date since, Date now);

/// "Waiting 12 min".
std::string waiting(Date since, Date now);

}  // namespace pondrel::AttentionFormat
