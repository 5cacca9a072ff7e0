#pragma once

#include "app/takeover/AttentionTakeoverView.h"
#include "app/takeover/MeetingTakeoverView.h"
#include "app/takeover/PondrelButton.h"
#include "app/takeover/ScreenSource.h"
#include "app/takeover/TakeoverSnapshot.h"
#include "app/widgets/WrappedText.h"
#include "support/app/BannerSamples.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pondrel::testing {

/// English texts, a pinned clock (`now`) and Berlin's zone, the ember look and no motion:
/// the same setting as the banner's tests.
using TakeoverScope = BannerScope;

/// A meeting starting `secondsAhead` after the pinned now, on the "Work" calendar.
inline MeetingEvent takeoverMeeting(double secondsAhead, std::optional<std::string> service = "Zoom",
                                    std::string title = "Weekly sync") {
  MeetingEvent event = bannerMeeting(secondsAhead, service.has_value(), std::move(title));
  if (service)
    event.joinLink->service = *service;
  event.calendarName = "Work";
  event.calendarColorHex = "#FF5A36";
  return event;
}

inline MeetingEvent takeoverReminder(std::optional<std::string> service = std::nullopt) {
  MeetingEvent event = takeoverMeeting(0, service, "Pick up prescriptions");
  event.isReminder = true;
  return event;
}

inline MeetingEvent inPersonMeeting(std::string location = "Café Lumen\n418 Valencia Street, San Francisco, CA") {
  MeetingEvent event = takeoverMeeting(900, std::nullopt, "Lunch with Priya");
  event.hasOtherPeople = true;
  event.location = std::move(location);
  return event;
}

inline AttentionAlert takeoverAlert(AttentionAlert::Kind kind, std::optional<std::string> link = std::nullopt,
                                    std::string body = "") {
  AttentionAlert alert;
  alert.id = "a";
  alert.source = "Claude";
  alert.kind = kind;
  alert.title = "Billing tests cleanup";
  alert.body = std::move(body);
  if (link)
    alert.openURL = Url::parse(*link);
  alert.createdAt = kBannerNow - 420;
  return alert;
}

/// The texts of `buttons`, in order.
inline std::vector<std::string> titles(const QList<PondrelButton*>& buttons) {
  std::vector<std::string> result;
  for (PondrelButton* button : buttons)
    result.push_back(button->text().toStdString());
  return result;
}

/// The picture job's takeover of `variant` (empty: the attention alert) on `screen`, shown
/// off screen and laid out as it would be on the display.
inline std::unique_ptr<QWidget> shownTakeover(const std::string& variant, bool largeText, QSize screen,
                                              const FormatContext& context) {
  std::unique_ptr<QWidget> root = TakeoverSnapshot::rootView(
      variant.empty() ? std::nullopt : std::optional<std::string>(variant), largeText, screen, context);
  root->setAttribute(Qt::WA_DontShowOnScreen);
  root->show();
  // A layout pass can post further requests, which the next one carries out.
  for (int pass = 0; pass < 3; ++pass)
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  return root;
}

/// The title of a meeting's or an attention alert's takeover; null for any other widget.
inline WrappedText* titleOf(QWidget* root) {
  if (auto* meeting = qobject_cast<MeetingTakeoverView*>(root))
    return meeting->title();
  if (auto* attention = qobject_cast<AttentionTakeoverView*>(root))
    return attention->title();
  return nullptr;
}

/// A screen list the test sets; by default every screen Qt knows, the primary first.
class ListedScreens : public ScreenSource {
public:
  ListedScreens() : listed_(QGuiApplication::screens()) {}
  QList<QScreen*> screens() const override { return listed_; }
  QPoint pointer() const override { return pointer_; }
  void set(QList<QScreen*> screens) {
    listed_ = std::move(screens);
    emit changed();
  }
  void setPointer(QPoint pointer) { pointer_ = pointer; }

private:
  QList<QScreen*> listed_;
  QPoint pointer_{1, 1};
};

}  // namespace pondrel::testing
