/*
 * Runs the browser leg of the Slack sign-in. run() opens the address, marks its id as waiting and
 * suspends on `settled` until finish() stores an outcome under that id. The callback through
 * offer(), the timer, cancel() or a newer run() each end the wait through finish(), which acts
 * only while an id is waiting.
 */
#include "app/slack/SlackBrowserSignIn.h"

#include "app/accounts/SignInTimeout.h"
#include "core/base/Text.h"
#include "platform/desktop/BrowserOpener.h"

#include <QCoroSignal>
#include <QPointer>

namespace pondrel {

SlackBrowserSignIn::SlackBrowserSignIn(BrowserOpener& browser, QObject* parent)
    : QObject(parent), browser_(browser), timeout_(kSignInTimeout) {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { finish(SlackError::cancelled()); });
}

SlackBrowserSignIn::~SlackBrowserSignIn() {
  // A waiting sign-in ends rather than waiting forever on a signal that can no longer come.
  cancel();
}

bool SlackBrowserSignIn::isCallback(const Url& link) {
  return text::lowercased(link.scheme()) == "pondrel" && text::lowercased(link.host()) == "slack-auth";
}

QCoro::Task<Result<Url, SlackError>> SlackBrowserSignIn::run(Url address) {
  cancel();
  // Each run gets a fresh id; the cancel() before it files `cancelled` under the previous id, so
  // an older run wakes to its own outcome, not this one's.
  const std::uint64_t id = ++lastID_;
  if (!browser_.open(address.text()))
    co_return SlackError::server("The sign-in window failed.");
  waiting_ = id;
  timer_.start(timeout_);

  QPointer<SlackBrowserSignIn> self(this);
  // `settled` wakes every suspended run, so each one loops until its own id has an outcome; the
  // QPointer ends the loop if the sign-in is destroyed meanwhile.
  while (self && !outcomes_.contains(id))
    co_await qCoro(this, &SlackBrowserSignIn::settled);
  if (!self)
    co_return SlackError::cancelled();
  auto found = outcomes_.find(id);
  Result<Url, SlackError> outcome = std::move(found->second);
  // Erasing the taken outcome keeps outcomes_ from growing with each run.
  outcomes_.erase(found);
  co_return outcome;
}

bool SlackBrowserSignIn::offer(const Url& link) {
  if (!waiting_ || !isCallback(link))
    return false;
  finish(link);
  return true;
}

void SlackBrowserSignIn::cancel() {
  if (waiting_)
    finish(SlackError::cancelled());
}

void SlackBrowserSignIn::finish(Result<Url, SlackError> outcome) {
  if (!waiting_)
    return;
  timer_.stop();
  outcomes_.insert_or_assign(waiting_, std::move(outcome));
  // Waiting is cleared before `settled` is emitted, so a link offered afterwards is refused.
  waiting_ = 0;
  emit settled();
}

}  // namespace pondrel
