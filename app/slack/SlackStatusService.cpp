/*
 * Holds the Slack connection, the switch, the status text and the sign-in flags, does every
 * keyring and network step for them, and reports each change through changed. loadNow reads the
 * connection lazily from the token store, keep saves it, connect replaces it and disconnect clears
 * it; generation_ lets a read that finishes after a connect or disconnect be dropped. A join calls
 * setStatusOnJoin, which waits for any renewal, loads, renews a soon-expiring rotating token and
 * sends the status. Every coroutine holds a QPointer and stops after an await once the service is
 * gone.
 */
#include "app/slack/SlackStatusService.h"

#include "app/localization/L10n.h"
#include "app/slack/SlackHTTP.h"
#include "app/slack/SlackRequests.h"
#include "app/slack/SlackTokenStoring.h"
#include "core/base/Text.h"
#include "platform/network/PKCE.h"
#include "platform/system/Defaults.h"

#include <QCoroSignal>
#include <QPointer>

namespace pondrel {

SlackStatusService::SlackStatusService(Defaults& defaults, SlackTokenStoring& store, SlackHTTP& http,
                                       SlackConfig config, SignIn signIn, Log log, Clock now, QObject* parent)
    : QObject(parent), defaults_(defaults), store_(store), http_(http), config_(std::move(config)),
      signIn_(std::move(signIn)), log_(std::move(log)), now_(std::move(now)) {
  // The switch, text and needs-sign-in flag come from the settings at once; the connection waits
  // for load, since the keyring read is asynchronous.
  isOn_ = defaults_.flag(kEnabledKey);
  text_ = defaults_.text(kTextKey).value_or("");
  needsSignIn_ = defaults_.flag(kNeedsSignInKey);
}

std::string SlackStatusService::keyringReadMessage() {
  return L10n::text("Couldn't read the Slack sign-in. Unlock your keyring and try again.");
}

std::string SlackStatusService::keyringSaveMessage() {
  return L10n::text("Couldn't save the Slack sign-in. Unlock your keyring and try again.");
}

void SlackStatusService::load() {
  // The task is tied to this object with an empty continuation, so the caller does not wait for
  // it.
  QCoro::connect(loadNow(), this, [] {});
}

QCoro::Task<> SlackStatusService::loadNow() {
  QPointer<SlackStatusService> self(this);
  if (loaded_) {
    // Offered again without holding up whoever asked: a join sends its status meanwhile.
    if (unsaved_ && connection_)
      QCoro::connect(keep(*connection_), this, [] {});
    co_return;
  }
  // A second caller waits for the read under way.
  if (loading_) {
    co_await qCoro(this, &SlackStatusService::loadSettled);
    co_return;
  }
  loading_ = true;
  // Captured before the await, so a connect or disconnect during the read can be detected
  // afterwards.
  const int started = generation_;
  SlackTokenStoring::Loaded stored = co_await store_.load();
  if (!self)
    co_return;
  loading_ = false;
  // A connect or disconnect meanwhile knows better than what was stored before it.
  if (generation_ == started && !loaded_)
    takeLoaded(std::move(stored));
  // Emitted on every path where the service survives, also after a failed read, so callers waiting
  // in the loading_ branch resume. After a failure loaded_ stays false and the next load reads
  // again.
  emit loadSettled();
}

void SlackStatusService::takeLoaded(SlackTokenStoring::Loaded stored) {
  // A failed read shows the keyring message but leaves loaded_ false.
  if (!stored) {
    log_("Slack connection could not be read: " + stored.error().describe());
    message_ = keyringReadMessage();
    emit changed();
    return;
  }
  loaded_ = true;
  connection_ = std::move(stored).value();
  // Only the read message is cleared; a save or sign-in message stays.
  if (message_ == keyringReadMessage())
    message_.reset();
  emit changed();
}

QCoro::Task<> SlackStatusService::keep(SlackConnection connection) {
  QPointer<SlackStatusService> self(this);
  Result<Done, SlackError> saved = co_await store_.save(connection);
  if (!self)
    co_return;
  // Only the connection still in use is marked.
  if (!connection_ || connection_->token != connection.token)
    co_return;
  if (!saved) {
    log_("Slack connection could not be saved: " + saved.error().describe());
    unsaved_ = true;
    message_ = keyringSaveMessage();
  } else {
    unsaved_ = false;
    if (message_ == keyringSaveMessage())
      message_.reset();
  }
  emit changed();
}

SlackStatusService::~SlackStatusService() = default;

void SlackStatusService::setOn(bool on) {
  isOn_ = on;
  defaults_.setFlag(kEnabledKey, on);
  emit changed();
}

void SlackStatusService::setText(std::string text) {
  text_ = std::move(text);
  // Settings store the text cut to kTextCharacters, while text_ keeps it whole; statusText cuts
  // again when sending.
  defaults_.setText(kTextKey, text::prefix(text_, kTextCharacters));
  emit changed();
}

std::string SlackStatusService::statusText() const {
  // Trimmed, then cut; a blank text falls back to the translated "In a meeting".
  std::string status = text::prefix(text::trimmed(text_), kTextCharacters);
  if (status.empty())
    return L10n::text("In a meeting");
  return status;
}

void SlackStatusService::setNeedsSignIn(bool needsSignIn) {
  needsSignIn_ = needsSignIn;
  // Emits nothing; each caller emits changed once after its other updates.
  defaults_.setFlag(kNeedsSignInKey, needsSignIn);
}

void SlackStatusService::setStatusOnJoin(Date endingAt) {
  // Counts status sends under way; the continuation lowers the count when the task ends, whatever
  // its outcome.
  ++updatesInFlight_;
  QCoro::connect(setStatus(endingAt), this, [this] { --updatesInFlight_; });
}

bool SlackStatusService::expiresSoon(const SlackConnection& connection) const {
  // Only a rotating token is renewed. With a margin of M seconds, a token expiring at 1000 is
  // renewed at any time after 1000 - M.
  return connection.refreshToken && connection.expiresAt &&
         *connection.expiresAt - now_().toUnix() < kRenewalMarginSeconds;
}

QCoro::Task<> SlackStatusService::setStatus(Date endingAt) {
  QPointer<SlackStatusService> self(this);
  // Joins close together share one renewal: a rotated refresh token works only once.
  while (self && renewing_)
    co_await qCoro(this, &SlackStatusService::renewalSettled);
  // Checked after the wait, because the renewal waited for may just have set needsSignIn_.
  if (!self || !isOn_ || needsSignIn_)
    co_return;
  co_await loadNow();
  if (!self || !connection_)
    co_return;

  // Copied, so a disconnect or new sign-in during the awaits does not change the token this send
  // uses.
  SlackConnection current = *connection_;
  if (expiresSoon(current)) {
    auto renewed = co_await renew(current);
    // Nothing is sent for a connection the user removed or replaced meanwhile.
    if (!self || !renewed || !connection_ || connection_->token != renewed->token)
      co_return;
    current = std::move(*renewed);
  }

  auto answer = co_await http_.send(SlackRequests::statusRequest(config_, current.token, statusText(), endingAt));
  if (!self)
    co_return;
  if (!answer) {
    joinFailed(answer.error(), current.token);
    co_return;
  }
  if (auto checked = SlackRequests::checkAnswer(answer.value().body, answer.value().status); !checked)
    joinFailed(checked.error(), current.token);
}

QCoro::Task<std::optional<SlackConnection>> SlackStatusService::renew(SlackConnection current) {
  QPointer<SlackStatusService> self(this);
  renewing_ = true;
  // setStatus calls this only after expiresSoon confirmed a refresh token, so the empty fallback
  // is not reached from there.
  auto answer = co_await http_.send(SlackRequests::refreshRequest(config_, current.refreshToken.value_or("")));
  if (!self)
    co_return std::nullopt;
  // Cleared here, and renewalSettled is emitted below, so joins waiting in setStatus resume on
  // every outcome.
  renewing_ = false;

  std::optional<SlackConnection> renewed;
  if (!answer) {
    joinFailed(answer.error(), current.token);
  } else {
    auto parsed = SlackRequests::parseRenewal(answer.value().body, answer.value().status, current, now_());
    if (!parsed) {
      joinFailed(parsed.error(), current.token);
    } else {
      renewed = std::move(parsed).value();
      // A disconnect or a new sign-in meanwhile wins over the renewed old connection.
      if (connection_ && connection_->token == current.token) {
        connection_ = renewed;
        emit changed();
        // The status goes out without waiting for the keyring.
        QCoro::connect(keep(*renewed), this, [] {});
      }
    }
  }
  emit renewalSettled();
  // The renewed connection is returned even when it was not adopted; setStatus then sees the token
  // mismatch and sends nothing.
  co_return renewed;
}

void SlackStatusService::joinFailed(const SlackError& error, const std::string& token) {
  // Network and server failures are only logged; only signedOut marks the sign-in as needed.
  if (error.kind != SlackError::Kind::signedOut) {
    log_("Slack status failed: " + error.describe());
    return;
  }
  log_("Slack status: the sign-in no longer works");
  // A refusal of a token that has since been replaced says nothing about the new one.
  if (!connection_ || connection_->token != token)
    return;
  setNeedsSignIn(true);
  emit changed();
}

QCoro::Task<> SlackStatusService::connect() {
  if (isWorking_)
    co_return;
  QPointer<SlackStatusService> self(this);
  isWorking_ = true;
  message_.reset();
  emit changed();

  auto outcome = co_await signIn();
  if (!self)
    co_return;
  if (outcome) {
    // Raising generation_ and setting loaded_ makes a keyring read still under way drop its older
    // result.
    ++generation_;
    loaded_ = true;
    connection_ = std::move(outcome).value();
    setNeedsSignIn(false);
    // isWorking_ is cleared and changed emitted before the save, so the section shows the new
    // connection while the keyring works.
    isWorking_ = false;
    emit changed();
    co_await keep(*connection_);
    co_return;
  } else if (outcome.error().kind != SlackError::Kind::cancelled) {
    log_("Slack sign-in failed: " + outcome.error().describe());
    message_ = L10n::text("Could not connect to Slack. Try again.");
  }
  isWorking_ = false;
  emit changed();
}

QCoro::Task<Result<SlackConnection, SlackError>> SlackStatusService::signIn() {
  QPointer<SlackStatusService> self(this);
  // A fresh verifier and state for each attempt. The state is checked against the callback in
  // code, and the verifier goes only into the token request.
  const std::string verifier = PKCE::randomString(64);
  const std::string state = PKCE::randomString(32);
  auto address = SlackRequests::authorizeURL(config_, PKCE::challenge(verifier), state);
  if (!address)
    co_return SlackError::server("Could not build the sign-in address.");
  if (!signIn_)
    co_return SlackError::server("The sign-in window failed.");

  auto callback = co_await signIn_(std::move(*address));
  // A destroyed service reports cancelled, so no message or log follows.
  if (!self)
    co_return SlackError::cancelled();
  if (!callback)
    co_return callback.error();
  auto code = SlackStatusService::code(callback.value(), state);
  if (!code)
    co_return code.error();

  auto answer = co_await http_.send(SlackRequests::tokenRequest(config_, code.value(), verifier));
  if (!self)
    co_return SlackError::cancelled();
  if (!answer)
    co_return answer.error();
  co_return SlackRequests::parseToken(answer.value().body, now_());
}

QCoro::Task<> SlackStatusService::disconnect() {
  QPointer<SlackStatusService> self(this);
  // The old connection is kept for the revoke before the state is cleared.
  std::optional<SlackConnection> previous = std::move(connection_);
  ++generation_;
  // The same generation step as connect, so a pending keyring read cannot bring the removed
  // connection back.
  loaded_ = true;
  unsaved_ = false;
  connection_.reset();
  setNeedsSignIn(false);
  message_.reset();
  emit changed();
  co_await store_.remove();
  if (!self)
    co_return;

  // The sample connection from useSample is never sent to Slack.
  if (!previous || previous->token == kSampleToken)
    co_return;
  // The revoke runs after the local state and the store are cleared, so a failed revoke is only
  // logged and the service stays disconnected.
  auto answer = co_await http_.send(SlackRequests::jsonRequest(config_.revokeURL(), previous->token));
  if (!self)
    co_return;
  if (!answer) {
    log_("Slack revoke failed: " + answer.error().describe());
    co_return;
  }
  if (auto checked = SlackRequests::checkAnswer(answer.value().body, answer.value().status); !checked)
    log_("Slack revoke failed: " + checked.error().describe());
}

void SlackStatusService::useSample(const std::string& workspace, bool on, const std::string& text) {
  // Sets the connection directly, without the keyring; setOn and setText still write the settings
  // and emit changed.
  loaded_ = true;
  connection_ = SlackConnection{std::string(kSampleToken), workspace, std::nullopt, std::nullopt};
  needsSignIn_ = false;
  setOn(on);
  setText(text);
}

Result<std::string, SlackError> SlackStatusService::code(const Url& callback, std::string_view expectedState) {
  auto items = callback.queryItems();
  // The first item of a name decides; one without a value counts as absent.
  auto value = [&items](std::string_view name) -> std::optional<std::string> {
    for (const auto& item : items)
      if (item.name == name)
        return item.value;
    return std::nullopt;
  };
  if (auto error = value("error")) {
    // access_denied counts as cancelled, so connect shows no failure message for it.
    if (*error == "access_denied")
      return SlackError::cancelled();
    // Anyone can open such a link, so its text is held to one short line.
    auto lines = text::splitLines(*error);
    return SlackError::server(text::prefix(lines.empty() ? std::string_view() : lines.front(), 200));
  }
  auto state = value("state");
  // A missing or different state rejects the callback before its code is used.
  if (!state || *state != expectedState)
    return SlackError::server("Sign-in did not match the request.");
  auto code = value("code");
  if (!code || code->empty())
    return SlackError::server("Sign-in returned no code.");
  return *code;
}

}  // namespace pondrel
