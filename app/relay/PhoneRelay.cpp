#include "app/relay/PhoneRelay.h"

#include "app/account/DeviceAccountStore.h"
#include "core/companion/RelayPolicy.h"
#include "core/companion/RelaySeal.h"
#include "platform/secrets/SecretVault.h"
#include "platform/system/BackgroundWork.h"

#include <QDebug>
#include <QPainter>

#include <qrencode.h>

#include <memory>
#include <utility>

namespace pondrel {

namespace {

constexpr int kQuietZoneModules = 4;

void logKeyringFailure(const char* what, const SecretVault::Answer& answer) {
  // The keyring's code and reason never hold the key.
  qWarning().noquote() << what << "(keyring error" << answer.code << QString::fromStdString(answer.reason) + ")";
}

struct QRcodeFreer {
  void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

PhoneRelay::PhoneRelay(DeviceAccountStore& account, SecretVault& vault, std::function<bool()> isEnabled,
                       Presence presence)
    : account_(account), vault_(vault), isEnabled_(std::move(isEnabled)), presence_(std::move(presence)) {}

void PhoneRelay::offerAlert(const AttentionAlert& alert) {
  // Nothing is read while relaying is off: most users never turn it on.
  if (!isEnabled_ || !isEnabled_())
    return;
  const bool whateverThePresence = RelayPolicy::shouldForward(alert, 0, false);
  const bool withSomePresence = RelayPolicy::shouldForward(alert, RelayPolicy::awaySeconds, true);
  if (whateverThePresence || !withSomePresence) {
    if (whateverThePresence)
      forwardAlert(alert);
    return;
  }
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
        return Reading{presence.idleSeconds ? presence.idleSeconds() : 0,
                       presence.screenLocked && presence.screenLocked()};
      },
      [this](Reading reading) {
        for (const AttentionAlert& waiting : std::exchange(awaitingPresence_, {}))
          if (RelayPolicy::shouldForward(waiting, reading.idleSeconds, reading.screenLocked))
            forwardAlert(waiting);
      });
}

void PhoneRelay::forwardAlert(const AttentionAlert& alert) { forward(RelayMessage::makeAlert(alert)); }

void PhoneRelay::forwardResolve(const std::string& id) { forward(RelayMessage::makeResolve(id)); }

void PhoneRelay::forward(const RelayMessage& message) {
  if (!isEnabled_ || !isEnabled_())
    return;
  if (!account_.isSignedIn())
    return;
  auto sealingKey = key();
  if (!sealingKey)
    return;
  std::string sealed = RelaySeal::seal(message, *sealingKey);
  std::string kind = message.kind == RelayMessage::Kind::alert ? "alert" : "resolve";
  std::string collapseID = sealingKey->collapseID(message.id());
  ++sendsInFlight_;
  QCoro::connect(account_.sendToPhones(std::move(sealed), std::move(kind), std::move(collapseID)), &context_,
                 [this](const AccountServerResult<int>&) { --sendsInFlight_; });
}

std::optional<RelayKey> PhoneRelay::key() {
  if (cached_)
    return cached_;
  SecretVault::Answer stored = vault_.load(service, keyEntry);
  if (stored.status == SecretVault::Status::failed) {
    logKeyringFailure("The relay key could not be read", stored);
    return std::nullopt;
  }
  if (stored.ok()) {
    if (auto readKey = RelayKey::fromStored(stored.secret)) {
      cached_ = readKey;
      return cached_;
    }
    // Not a key: phones paired with whatever it was cannot open messages anyway.
  }
  RelayKey made = RelayKey::generate();
  SecretVault::Answer saved = vault_.save(service, keyEntry, made.stored());
  if (!saved.ok()) {
    logKeyringFailure("A new relay key could not be stored", saved);
    return std::nullopt;
  }
  cached_ = made;
  return cached_;
}

bool PhoneRelay::resetKey() {
  RelayKey made = RelayKey::generate();
  SecretVault::Answer saved = vault_.save(service, keyEntry, made.stored());
  if (!saved.ok()) {
    logKeyringFailure("The new relay key could not be stored; the old key stays", saved);
    return false;
  }
  cached_ = made;
  return true;
}

QImage PhoneRelay::pairingQRCode(int scale) {
  auto pairingKey = key();
  if (!pairingKey || scale < 1)
    return {};
  std::string link = pairingKey->pairingLink();
  std::unique_ptr<QRcode, QRcodeFreer> code(QRcode_encodeString8bit(link.c_str(), 0, QR_ECLEVEL_M));
  if (!code)
    return {};
  const int modules = code->width;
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

}  // namespace pondrel
