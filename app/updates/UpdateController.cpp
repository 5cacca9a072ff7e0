/*
 * Owns one `UpdateFeedCheck` and keeps what the last finished check left behind. The
 * automatic-check switch lives only in the defaults and is read from there at every call.
 */
#include "app/updates/UpdateController.h"

namespace pondrel {

UpdateController::UpdateController(QNetworkAccessManager& network, QUrl feed, std::string appVersion,
                                   std::function<Date()> clock, Defaults& defaults,
                                   std::chrono::milliseconds feedTimeLimit, QObject* parent)
    : QObject(parent), clock_(std::move(clock)), defaults_(defaults),
      check_(std::make_unique<UpdateFeedCheck>(network, std::move(feed), std::move(appVersion), feedTimeLimit)) {}

UpdateController::~UpdateController() = default;

bool UpdateController::automaticallyChecks() const {
  // Any stored text but "false" counts as on: absent, "true" or anything else.
  return defaults_.text(automaticChecksKey).value_or("true") != "false";
}

void UpdateController::setAutomaticallyChecks(bool on) { defaults_.setFlag(automaticChecksKey, on); }

void UpdateController::checkInBackground() {
  if (check_->isRunning())
    return;
  check_->start([this](const UpdateFeedCheck::Outcome& outcome) {
    // Stamped when the check ends, for every kind of outcome, including a failure or no answer.
    lastCheckDate_ = clock_();
    lastMessage_ = outcome.message;
    // A failed or unanswered check leaves `availableUpdate_` as it was, so an update found earlier
    // survives, while `lastMessage_` takes the failure text.
    if (outcome.kind == UpdateFeedCheck::Outcome::Kind::updateFound)
      availableUpdate_ = outcome.release;
    else if (outcome.kind == UpdateFeedCheck::Outcome::Kind::noUpdate)
      availableUpdate_.reset();
    Q_EMIT checkFinished();
  });
}

}  // namespace pondrel
