#pragma once

#include "app/relay/PhoneRelaying.h"
#include "core/companion/RelayKey.h"
#include "core/companion/RelayMessage.h"
#include "platform/tasks/SharedOutcome.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace pondrel {

class PhoneDelivery;
class SecretVault;

/// This computer's end of the phone relay: it keeps the relay key in the keyring, seals
/// alerts and their resolutions with it and hands them to the account server for the
/// account's phones, and draws the pairing code that carries the key to a phone.
///
/// A keyring that cannot answer is never taken for one without a key: only "no such entry"
/// (or an entry that is no key) makes a new key, and a new key is used only once it is
/// stored. Otherwise a locked keyring would silently unpair every phone. While the keyring
/// fails, nothing is sent and no code is drawn; a new key that could not be stored is kept
/// and offered to the keyring again at the next use. The key is read when it is first
/// needed, never at start. Main thread only.
class PhoneRelay final : public PhoneRelaying {
public:
  static constexpr std::string_view service = "com.pondrel.mac.relay";
  static constexpr std::string_view keyEntry = "key";
  /// Pixels per module of the pairing code, as the settings section shows it.
  static constexpr int defaultScale = 8;

  /// How the user's presence is read. Both may wait on another process (the X server, the
  /// session's lock service), so they run on a worker thread and must touch nothing the
  /// main thread owns.
  struct Presence {
    /// Seconds since the user's last input.
    std::function<double()> idleSeconds;
    std::function<bool()> screenLocked;
  };
  /// Alerts kept while a reading of the presence is on its way; more are dropped, oldest
  /// first, so a reading that never comes cannot gather them without end.
  static constexpr std::size_t kMaxAwaitingPresence = 32;

  PhoneRelay(PhoneDelivery& account, SecretVault& vault, std::function<bool()> isEnabled, Presence presence);

  void offerAlert(const AttentionAlert& alert) override;
  void forwardResolve(const std::string& id) override;
  /// Seals and sends the alert when relaying is on, whatever the forwarding rule says.
  void forwardAlert(const AttentionAlert& alert);

  /// Alerts offered whose fate waits for the reading of the user's presence.
  std::size_t alertsAwaitingPresence() const { return awaitingPresence_.size(); }

  /// Seals and starts sending when relaying is on and the device is signed in; returns at
  /// once. Send failures are dropped: no retry, no queue while offline.
  void forward(const RelayMessage& message);

  /// The relay key: the cached one, the stored one, or a new one once stored. None while the
  /// keyring fails.
  QCoro::Task<std::optional<RelayKey>> key();
  /// The last attempt to get the key failed in the keyring.
  bool keyringFailed() const { return keyringFailed_; }

  /// The pairing link's QR code (error correction M) with `scale` pixels per module and a
  /// white quiet zone of four modules; a null image when there is no key or no code.
  QCoro::Task<QImage> pairingQRCode(int scale = defaultScale);

  /// Makes a new key and uses it from the next message on, once stored; if the keyring
  /// refuses it, the old key stays and this answers false.
  QCoro::Task<bool> resetKey();

  /// Messages handed to the account server whose answer has not come back yet.
  int sendsInFlight() const { return sendsInFlight_; }

private:
  PhoneDelivery& account_;
  SecretVault& vault_;
  std::function<bool()> isEnabled_;
  Presence presence_;
  using KeyOutcome = SharedOutcome<std::optional<RelayKey>>;

  QCoro::Task<> send(RelayMessage message);
  /// The read of the key under way, or a new one; its callers all get the same key.
  std::shared_ptr<KeyOutcome> sharedKeyTask();
  QCoro::Task<> runKeyTask(std::shared_ptr<KeyOutcome> outcome);
  /// The stored key, or a new one once stored.
  QCoro::Task<std::optional<RelayKey>> readOrMakeKey();
  enum class IfRefused {
    /// Offered to the keyring again at the next use of the key.
    keepForTheNextUse,
    /// The key in use stays.
    drop,
  };
  /// Saves `made` and uses it from then on; a refusal is logged with `refusedSentence`.
  QCoro::Task<bool> store(RelayKey made, const char* refusedSentence, IfRefused ifRefused);

  std::optional<RelayKey> cached_;
  /// Two reads at once could each find no key and make one of their own.
  std::shared_ptr<KeyOutcome> keyInFlight_;
  /// A new key the keyring has not kept yet.
  std::optional<RelayKey> unsaved_;
  bool keyringFailed_ = false;
  int sendsInFlight_ = 0;
  std::vector<AttentionAlert> awaitingPresence_;
  /// Holds the send completions: they do nothing once the relay is gone.
  QObject context_;
};

}  // namespace pondrel
