/*
 * Forwards meeting alerts and their resolution to paired phones, sealed with a relay key kept in
 * the keyring, and draws the pairing QR code from that key. offerAlert decides by policy whether
 * an alert goes at once, is dropped, or waits for one background presence reading. forward and
 * send then fetch the device token and the key, seal and send. Concurrent key() calls join one
 * runKeyTask, which reads or makes the key and caches it. Each coroutine checks that context_ is
 * still alive after every await before it touches members.
 */
#include "app/relay/PhoneRelay.h"

#include "app/deviceaccount/PhoneDelivery.h"
#include "core/companion/RelayPolicy.h"
#include "core/companion/RelaySeal.h"
#include "platform/secrets/SecretVault.h"
#include "platform/system/BackgroundWork.h"

#include <QDebug>
#include <QPainter>
#include <QPointer>

#include <qrencode.h>

#include <memory>
#include <utility>

namespace pondrel {

namespace {

// The width of the white margin, in modules, on each side of the code.
constexpr int kQuietZoneModules = 4;
constexpr const char* kNewKeyRefused = "A new relay key could not be stored";

void logKeyringFailure(const char* what, const SecretVault::Answer& answer) {
  // The keyring's code and reason never hold the key.
  qWarning().noquote() << what << "(keyring error" << answer.code << QString::fromStdString(answer.reason) + ")";
}

// Lets unique_ptr release a qrencode result through QRcode_free.
struct QRcodeFreer {
  void operator()(QRcode* code) const { QRcode_free(code); }
};

/// `scale` is at least 1.
QImage drawCode(const RelayKey& pairingKey, int scale) {
  std::string link = pairingKey.pairingLink();
  // Version 0 lets qrencode choose the smallest version that fits the link, at error-correction
  // level M; a null result gives an empty image.
  std::unique_ptr<QRcode, QRcodeFreer> code(QRcode_encodeString8bit(link.c_str(), 0, QR_ECLEVEL_M));
  if (!code)
    return {};
  const int modules = code->width;
  // For example, a 25-module code at scale 4 gives (25 + 2 * 4) * 4 = 132 pixels per side.
  const int side = (modules + 2 * kQuietZoneModules) * scale;
  QImage image(side, side, QImage::Format_RGB32);
  if (image.isNull())
    return {};
  image.fill(Qt::white);
  QPainter painter(&image);
  for (int y = 0; y < modules; ++y)
    for (int x = 0; x < modules; ++x)
      if (code->data[y * modules + x] & 1)
        painter.fillRect((x + kQuietZoneModules) * scale, (y + kQuietZoneModules) * scale, scale, scale, Qt::black);
  painter.end();
  return image;
}

}  // namespace

PhoneRelay::PhoneRelay(PhoneDelivery& account, SecretVault& vault, std::function<bool()> isEnabled, Presence presence)
    : account_(account), vault_(vault), isEnabled_(std::move(isEnabled)), presence_(std::move(presence)) {}

void PhoneRelay::offerAlert(const AttentionAlert& alert) {
  // Nothing is read while relaying is off: most users never turn it on.
  if (!isEnabled_ || !isEnabled_())
    return;
  // The policy is asked twice: with no presence, and with away-long-enough and locked. Forwarding
  // in the first case means send now. Refusal in the second means drop. Only an alert between the
  // two needs a presence reading.
  const bool whateverThePresence = RelayPolicy::shouldForward(alert, 0, false);
  const bool withSomePresence = RelayPolicy::shouldForward(alert, RelayPolicy::awaySeconds, true);
  if (whateverThePresence || !withSomePresence) {
    if (whateverThePresence)
      forwardAlert(alert);
    return;
  }
  // At most kMaxAwaitingPresence alerts wait; the oldest is dropped to make room.
  if (awaitingPresence_.size() >= kMaxAwaitingPresence)
    awaitingPresence_.erase(awaitingPresence_.begin());
  awaitingPresence_.push_back(alert);
  // A reading on its way answers for every alert offered meanwhile.
  if (awaitingPresence_.size() > 1)
    return;
  struct Reading {
    double idleSeconds = 0;
    bool screenLocked = false;
  };
  BackgroundWork::run(
      &context_,
      [presence = presence_] {
        // A missing idle reader counts as 0 seconds, and a missing lock reader counts as unlocked;
        // the reading works on a copy of presence_.
        return Reading{presence.idleSeconds ? presence.idleSeconds() : 0,
                       presence.screenLocked && presence.screenLocked()};
      },
      [this](Reading reading) {
        // exchange empties the list before forwarding, so an alert offered after this starts a
        // fresh reading.
        for (const AttentionAlert& waiting : std::exchange(awaitingPresence_, {}))
          if (RelayPolicy::shouldForward(waiting, reading.idleSeconds, reading.screenLocked))
            forwardAlert(waiting);
      });
}

void PhoneRelay::forwardAlert(const AttentionAlert& alert) { forward(RelayMessage::makeAlert(alert)); }

void PhoneRelay::forwardResolve(const std::string& id) { forward(RelayMessage::makeResolve(id)); }

void PhoneRelay::forward(const RelayMessage& message) {
  // Checked again here because resolves arrive directly, and relaying may have been turned off
  // while an alert waited for presence.
  if (!isEnabled_ || !isEnabled_())
    return;
  ++sendsInFlight_;
  // The count drops when the send task finishes; the continuation is tied to context_.
  QCoro::connect(send(message), &context_, [this] { --sendsInFlight_; });
}

QCoro::Task<> PhoneRelay::send(RelayMessage message) {
  QPointer<QObject> alive(&context_);
  SecretVault::Answer token = co_await account_.deviceToken();
  // Without a device token the message is dropped silently.
  if (!alive || !token.ok())
    co_return;
  auto sealingKey = co_await key();
  if (!alive || !sealingKey)
    co_return;
  std::string sealed = RelaySeal::seal(message, *sealingKey);
  std::string kind = message.kind == RelayMessage::Kind::alert ? "alert" : "resolve";
  std::string collapseID = sealingKey->collapseID(message.id());
  co_await account_.sendToPhones(std::move(sealed), std::move(kind), std::move(collapseID));
}

QCoro::Task<std::optional<RelayKey>> PhoneRelay::key() {
  // The task moves from what it is given, so it is always given a copy of the cache.
  if (cached_)
    co_return std::optional<RelayKey>(cached_);
  // Concurrent callers share one outcome, so the keyring is read, or a key made, once for all of
  // them.
  std::shared_ptr<KeyOutcome> outcome = sharedKeyTask();
  co_return co_await outcome->wait();
}

std::shared_ptr<PhoneRelay::KeyOutcome> PhoneRelay::sharedKeyTask() {
  if (keyInFlight_)
    return keyInFlight_;
  auto outcome = KeyOutcome::make();
  keyInFlight_ = outcome;
  // Runs on by itself, and may be done before it returns; its key reaches the callers
  // through `outcome`.
  runKeyTask(outcome);
  return outcome;
}

QCoro::Task<> PhoneRelay::runKeyTask(std::shared_ptr<KeyOutcome> outcome) {
  QPointer<QObject> alive(&context_);
  std::optional<RelayKey> made = co_await readOrMakeKey();
  // Clears the in-flight slot only while it still holds this task's outcome. The outcome is set
  // even when the relay is gone, so the waiters still resume.
  if (alive && keyInFlight_ == outcome)
    keyInFlight_.reset();
  outcome->set(std::move(made));
}

QCoro::Task<std::optional<RelayKey>> PhoneRelay::readOrMakeKey() {
  QPointer<QObject> alive(&context_);
  // A new key the keyring refused earlier is stored again before anything is read, instead of
  // another key being generated.
  if (unsaved_) {
    bool kept = co_await store(*unsaved_, kNewKeyRefused, IfRefused::keepForTheNextUse);
    if (!alive || !kept)
      co_return std::nullopt;
    co_return std::optional<RelayKey>(cached_);
  }
  SecretVault::Answer stored = co_await vault_.load(std::string(service), std::string(keyEntry));
  if (!alive)
    co_return std::nullopt;
  // A key cached while the load was awaited wins over what was read.
  if (cached_)
    co_return std::optional<RelayKey>(cached_);
  // A failed read yields no key and generates none, so a stored key that could not be read is not
  // overwritten.
  if (stored.failed()) {
    logKeyringFailure("The relay key could not be read", stored);
    keyringFailed_ = true;
    co_return std::nullopt;
  }
  if (stored.ok()) {
    if (auto readKey = RelayKey::fromStored(stored.secret)) {
      keyringFailed_ = false;
      cached_ = readKey;
      co_return std::optional<RelayKey>(cached_);
    }
    // Not a key: phones paired with whatever it was cannot open messages anyway.
  }
  // Reached when nothing is stored or the stored value is not a key: a fresh key is generated and
  // stored.
  bool kept = co_await store(RelayKey::generate(), kNewKeyRefused, IfRefused::keepForTheNextUse);
  if (!alive || !kept)
    co_return std::nullopt;
  co_return std::optional<RelayKey>(cached_);
}

QCoro::Task<bool> PhoneRelay::store(RelayKey made, const char* refusedSentence, IfRefused ifRefused) {
  QPointer<QObject> alive(&context_);
  SecretVault::Answer saved = co_await vault_.save(std::string(service), std::string(keyEntry), made.stored());
  if (!alive)
    co_return false;
  // keyringFailed_ follows the outcome of the latest save.
  keyringFailed_ = !saved.ok();
  if (!saved.ok()) {
    logKeyringFailure(refusedSentence, saved);
    // keepForTheNextUse keeps the key in unsaved_ for readOrMakeKey to retry; drop leaves both
    // cached_ and unsaved_ as they were.
    if (ifRefused == IfRefused::keepForTheNextUse)
      unsaved_ = made;
    co_return false;
  }
  unsaved_.reset();
  cached_ = made;
  co_return true;
}

QCoro::Task<bool> PhoneRelay::resetKey() {
  // If the save is refused, the current cached key stays in use and nothing is kept for a retry.
  return store(RelayKey::generate(), "The new relay key could not be stored; the old key stays", IfRefused::drop);
}

QCoro::Task<QImage> PhoneRelay::pairingQRCode(int scale) {
  QPointer<QObject> alive(&context_);
  auto pairingKey = co_await key();
  // A missing key, or a scale below 1, gives an empty image.
  if (!alive || !pairingKey || scale < 1)
    co_return QImage();
  co_return drawCode(*pairingKey, scale);
}

}  // namespace pondrel
