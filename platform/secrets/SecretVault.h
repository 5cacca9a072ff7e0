#pragma once

#include <QCoroTask>

#include <string>

namespace pondrel {

/// The user's keyring: secrets named by a service and an account. Failures of the keyring
/// itself (locked, missing, refused, no answer in time) are kept apart from "no such
/// secret", so that callers never take a locked keyring for an empty one. There is no
/// plaintext fallback anywhere.
///
/// Every call is asynchronous and ends within its time limit: a keyring may ask the user to
/// unlock it, and that prompt may never be answered. Calls are started and finish on the
/// main thread.
class SecretVault {
public:
  enum class Status {
    ok,
    /// The keyring answered and holds no such secret.
    notFound,
    /// The keyring could not answer: not running, locked, refused, cancelled or too slow.
    failed,
  };

  struct Answer {
    Status status = Status::failed;
    /// The secret when `status` is ok.
    std::string secret;
    /// For `failed`: the keyring's error code (-1 when it gave none) and its own description,
    /// for a log line; neither ever holds the secret.
    int code = 0;
    std::string reason;

    bool ok() const { return status == Status::ok; }
    bool failed() const { return status == Status::failed; }

    static Answer success(std::string secret = {}) { return make(Status::ok, std::move(secret), 0, {}); }
    static Answer missing() { return make(Status::notFound, {}, 0, {}); }
    static Answer failure(int code, std::string reason) { return make(Status::failed, {}, code, std::move(reason)); }

  private:
    static Answer make(Status status, std::string secret, int code, std::string reason) {
      Answer answer;
      answer.status = status;
      answer.secret = std::move(secret);
      answer.code = code;
      answer.reason = std::move(reason);
      return answer;
    }
  };

  virtual ~SecretVault() = default;

  /// Reads without ever asking to unlock: a locked item answers `failed`.
  virtual QCoro::Task<Answer> load(std::string service, std::string account) = 0;
  /// Adds the item, or replaces the secret of the existing one. Answers ok or failed. May ask
  /// the user to unlock or create the keyring.
  virtual QCoro::Task<Answer> save(std::string service, std::string account, std::string secret) = 0;
  /// Answers ok when an item was deleted, notFound when there was none, failed otherwise.
  virtual QCoro::Task<Answer> remove(std::string service, std::string account) = 0;
};

}  // namespace pondrel
