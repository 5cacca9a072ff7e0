/*
 * Pins the exact sentence that message() returns for seven ICSSubscriptionError values built by
 * their named factories. All but badLink and notACalendar open with the same lead about not
 * downloading the calendar, and serverAnswered puts its status code into the text.
 */
#include "app/calendar/ICSSubscriptionError.h"

#include <gtest/gtest.h>

using namespace pondrel;

TEST(ICSSubscriptionError, SaysWhatWentWrong) {
  struct Case {
    ICSSubscriptionError error;
    const char* message;
  } cases[] = {
      {ICSSubscriptionError::badLink(),
       "That does not look like a calendar link. Paste one that starts with https:// or webcal://."},
      {ICSSubscriptionError::notACalendar(),
       "That link did not return a calendar. Check that you copied the whole link."},
      {ICSSubscriptionError::serverAnswered(404),
       "Could not download the calendar. The server answered with code 404."},
      {ICSSubscriptionError::timedOut(), "Could not download the calendar. The server took too long to answer."},
      {ICSSubscriptionError::offline(), "Could not download the calendar. You are offline."},
      {ICSSubscriptionError::unreachable(), "Could not download the calendar. The server could not be reached."},
      {ICSSubscriptionError::tooLarge(), "Could not download the calendar. The calendar file is larger than 10 MB."},
  };
  // Whole strings are compared, so any change of wording must also be made in ICSFeedDownloadTest,
  // which checks several of the same sentences.
  for (const auto& c : cases)
    EXPECT_EQ(c.error.message(), c.message);
}
