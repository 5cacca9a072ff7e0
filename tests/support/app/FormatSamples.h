#pragma once

#include "app/localization/L10n.h"
#include "core/base/Calendar.h"
#include "core/base/Date.h"
#include "core/model/MeetingEvent.h"

#include <gtest/gtest.h>

namespace pondrel::testing {

/// A test of wording in English, whatever the machine's language.
class EnglishTest : public ::testing::Test {
protected:
  L10n::Scope english{L10n::shippedCatalog("en")};
};

/// The zone the formatting tests write wall-clock times in: one with summer time and days of
/// 23 and 25 hours.
inline Calendar newYork() { return *Calendar::inZone("America/New_York"); }

/// A meeting from `start` to `end`, with nothing else set.
inline MeetingEvent meetingBetween(Date start, Date end) {
  MeetingEvent event;
  event.id = "e";
  event.title = "Weekly sync";
  event.start = start;
  event.end = end;
  return event;
}

}  // namespace pondrel::testing
