/*
 * Builds a running-late message for one meeting, copies it to the clipboard and tries to open it
 * as a mail draft. It then snoozes the given alert ids and shows a banner saying which of the two
 * happened.
 */
#include "app/coordinator/AppCoordinator.h"

#include "app/localization/L10n.h"
#include "app/localization/LocalizedRunningLate.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace pondrel {

void AppCoordinator::runningLate(const MeetingEvent& event, const std::vector<std::string>& ids) {
  constexpr double kStartedRetrySeconds = 120;
  const RunningLateDraft draft = LocalizedRunningLate::draft(event, settings().runningLateMessage);
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(QString::fromStdString(draft.message));
  // A mail program that cannot take the draft is no failure: the message is copied.
  const bool draftOpened = draft.mailtoURL && services_.workspace->openURL(*draft.mailtoURL);

  const Date now = this->now();
  // Before the start, alerts return at the start; once the meeting has begun, they return two
  // minutes from now. For example, a 9:00 meeting at 9:05 gives 9:07.
  const Date back = event.start > now ? event.start : now + kStartedRetrySeconds;
  // The snoozes go into a copy that is handed whole to setAlertMemory.
  AlertMemoryStore::Saved memory = memory_;
  for (const std::string& id : ids)
    memory.snoozedUntil[id] = back;
  setAlertMemory(std::move(memory));

  const std::string detail =
      draftOpened ? L10n::text("Draft opened. The message is also copied.") : L10n::text("Copied. Paste it anywhere.");
  services_.banner->show(BannerContent::note(L10n::text("Running late"), detail), std::nullopt,
                         [](const BannerAction&) {});
}

}  // namespace pondrel
