#include "app/calendar/SubscriptionsModel.h"

#include "app/localization/L10n.h"
#include "core/base/Text.h"
#include "platform/tasks/GuardedTask.h"

#include <QPointer>

namespace pondrel {

SubscriptionsModel::SubscriptionsModel(ICSCalendarProvider& provider, QObject* parent)
    : QObject(parent), provider_(provider) {
  // The keyring's answers arrive later than the changes that asked for them. Either of the two
  // may go first when the program ends.
  provider_.onSubscriptionsChange = [self = QPointer<SubscriptionsModel>(this)] {
    if (self)
      self->readAndTell();
  };
  read();
}

void SubscriptionsModel::setLink(std::string link) {
  if (link == link_)
    return;
  link_ = std::move(link);
  emit changed();
}

void SubscriptionsModel::read() {
  list_ = provider_.subscriptions();
  problems_ = provider_.lastErrors();
  unsaved_ = provider_.unsaved();
  keyringProblem_ = provider_.keyringProblem();
}

void SubscriptionsModel::readAndTell() {
  read();
  emit changed();
}

void SubscriptionsModel::reload() {
  readAndTell();
  provider_.saveNow();
}

std::optional<std::string> SubscriptionsModel::keyringText() const {
  switch (keyringProblem_) {
  case ICSCalendarProvider::KeyringProblem::notRead:
    return L10n::text("Couldn't read your calendar links. Unlock your keyring and try again.");
  case ICSCalendarProvider::KeyringProblem::damaged:
    // Unlocking would not help here, and the list is kept as it is for whoever can read it.
    return L10n::text(
        "Couldn't read your calendar links. Part of the list in the keyring is damaged, so it is "
        "left as it is; new links wait on this computer.");
  case ICSCalendarProvider::KeyringProblem::notSaved:
    return L10n::text("Couldn't save your calendar links. Unlock your keyring and try again.");
  case ICSCalendarProvider::KeyringProblem::none:
    break;
  }
  return std::nullopt;
}

// Line breaks alone still enable "Add"; the addition itself then trims them too and does nothing.
bool SubscriptionsModel::canAdd() const { return !text::trimmedSpaces(link_).empty(); }

void SubscriptionsModel::add() {
  std::string address = text::trimmed(link_);
  if (isBusy_ || address.empty())
    return;
  isBusy_ = true;
  errorText_.reset();
  emit changed();
  QCoro::connect(guarded(provider_.add(std::move(address))), this,
                 [this](std::optional<ICSResult<ICSSubscription>> outcome) { finish(outcome); });
}

void SubscriptionsModel::finish(const std::optional<ICSResult<ICSSubscription>>& outcome) {
  if (outcome && outcome->ok()) {
    link_.clear();
    read();
    emit listChanged();
  } else {
    // The field keeps the link as typed, so it can be corrected.
    errorText_ = outcome ? outcome->error().message() : unexpectedFailureMessage();
  }
  isBusy_ = false;
  emit changed();
}

void SubscriptionsModel::remove(const ICSSubscription& subscription) {
  provider_.remove(subscription.id);
  read();
  emit listChanged();
  emit changed();
}

std::string SubscriptionsModel::unexpectedFailureMessage() {
  return L10n::text("Could not add that calendar. Please try again.");
}

}  // namespace pondrel
