/*
 * Tests QuickTimerStore, which keeps one optional QuickTimer as JSON text under the quickTimer key
 * of a defaults store. An in-memory defaults lets each test check the raw stored text.
 */
#include "app/state/QuickTimerStore.h"

#include "platform/system/MemoryDefaults.h"

#include <gtest/gtest.h>

namespace pondrel {
namespace {

const Date kNow = Date::fromUnix(1735689600);  // 2025-01-01T00:00:00Z

TEST(QuickTimerStoreTest, StoresTheTimerAsJsonAndRemovesTheKeyForNone) {
  MemoryDefaults defaults;
  QuickTimerStore store(defaults);
  EXPECT_EQ(store.timer(), std::nullopt);

  // kNow is written as 757382400, the Date's own count, so 300 s later gives endsAt 757382700.
  QuickTimer timer{kNow + 300, 5};
  store.setTimer(timer);
  EXPECT_EQ(defaults.text("quickTimer"), R"({"endsAt":757382700,"minutes":5})");
  EXPECT_EQ(store.timer(), timer);

  // No timer removes the key rather than storing an empty value.
  store.setTimer(std::nullopt);
  EXPECT_FALSE(defaults.contains("quickTimer"));
  EXPECT_EQ(store.timer(), std::nullopt);
}

TEST(QuickTimerStoreTest, AnUnreadableValueReadsAsNoTimerAndStays) {
  // The cases are: not JSON, minutes missing, and endsAt a string.
  for (const char* stored : {"not json", R"({"endsAt":1})", R"({"endsAt":"soon","minutes":5})"}) {
    MemoryDefaults defaults;
    defaults.setText("quickTimer", stored);
    EXPECT_EQ(QuickTimerStore(defaults).timer(), std::nullopt) << stored;
    // Reading an unreadable value leaves it stored, unchanged.
    EXPECT_EQ(defaults.text("quickTimer"), stored);
  }
}

}  // namespace
}  // namespace pondrel
