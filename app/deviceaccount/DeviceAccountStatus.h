#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

namespace pondrel {

/// Whether this computer is signed in to the product's account (`DeviceAccountStore`), for a
/// view that follows the sign-in without signing in or out itself. Main thread only.
class DeviceAccountStatus : public QObject {
  Q_OBJECT

public:
  /// What is known of the sign-in without asking the keyring again.
  enum class State {
    /// Not read yet, or being read.
    unknown,
    signedOut,
    signedIn,
    /// The keyring could not answer at the last read.
    keyringFailed,
  };

  using QObject::QObject;

  /// Signed in as far as is known now, without asking the keyring.
  virtual bool isSignedIn() const = 0;
  /// Reads the sign-in when it is not known yet, then tells `changed` when anything moved.
  virtual QCoro::Task<State> refresh() = 0;

signals:
  /// The sign-in moved (after a sign-in, a sign-out or a read of the keyring).
  void changed();
};

}  // namespace pondrel
