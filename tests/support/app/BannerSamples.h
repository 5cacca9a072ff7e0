#pragma once

#include "app/coordinator/CoordinatorServices.h"
#include "app/localization/FormatContext.h"
#include "app/localization/L10n.h"
#include "app/sound/AlertSoundPlaying.h"
#include "app/theme/Accessibility.h"
#include "app/theme/Theme.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pondrel::testing {

/// 2026-03-10 08:00 in Berlin.
inline const Date kBannerNow = Date::fromUnix(1773126000);

inline MeetingEvent bannerMeeting(double secondsAhead, bool withLink = true, std::string title = "Weekly sync") {
  MeetingEvent event;
  event.id = "m";
  event.title = std::move(title);
  event.start = kBannerNow + secondsAhead;
  event.end = event.start + 1800;
  if (withLink)
    event.joinLink = MeetingLink{"Zoom", *Url::parse("https://meet.example.com/meet")};
  return event;
}

/// English texts, a pinned format context, the ember look and no motion, for one test.
class BannerScope {
public:
  explicit BannerScope(DisplayPreferences preferences = {.reduceMotion = true, .increaseContrast = false})
      : english_(L10n::shippedCatalog("en")), preferences_(preferences) {
    Theme::use(Look::ember);
  }
  Date now = kBannerNow;
  Accessibility::Scope& preferences() { return preferences_; }

  /// US English, Berlin's zone and `now`, which the test may move.
  FormatContext context() const {
    return {QLocale(QLocale::English, QLocale::UnitedStates), *Calendar::inZone("Europe/Berlin"),
            [this] { return now; }};
  }
  /// `context()` for an owner that asks at each view it builds.
  FormatContext::Source contextSource() const {
    return [this] { return context(); };
  }

private:
  L10n::Scope english_;
  Accessibility::Scope preferences_;
};

}  // namespace pondrel::testing
