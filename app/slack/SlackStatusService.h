#pragma once

#include "app/slack/SlackConfig.h"
#include "app/slack/SlackConnection.h"
#include "app/slack/SlackError.h"
#include "app/slack/SlackStatusSetting.h"
#include "core/base/Date.h"
#include "core/base/Result.h"
#include "core/base/Url.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pondrel {

class Defaults;
class SlackHTTP;
class SlackTokenStoring;

/// The user's Slack connection and the status set while they are in a meeting. The sign-in
/// runs in the browser (OAuth v2 with PKCE, user scope only); the connection is kept in the
/// keyring; the switch, the status text and a refused sign-in are kept in the defaults. A
/// join's status update never shows its failures: they go to the log, and a sign-in that
/// Slack no longer takes is remembered for the settings to show. Rotating tokens are renewed
/// shortly before they expire. The connection is read from the keyring when it is first
/// needed (the settings section, a join with the switch on), never at start; a connection the
/// keyring could not keep stays in use for the run and is offered to it again at the next
/// join or the next open of the section. Main thread; `changed` follows every change of what
/// the settings show.
class SlackStatusService : public QObject, public SlackStatusSetting {
  Q_OBJECT

public:
  /// The browser step: from the sign-in address to the callback link.
  using SignIn = std::function<QCoro::Task<Result<Url, SlackError>>(Url address)>;
  /// Writes one line to the system log, as literal text.
  using Log = std::function<void(const std::string& line)>;
  using Clock = std::function<Date()>;

  static constexpr std::string_view kEnabledKey = "slackStatusEnabled";
  static constexpr std::string_view kTextKey = "slackStatusText";
  static constexpr std::string_view kNeedsSignInKey = "slackNeedsSignIn";
  /// Marks the sample connection of the settings pictures; no Slack token has this form.
  static constexpr std::string_view kSampleToken = "pondrel-sample-connection";
  static constexpr std::size_t kTextCharacters = 100;
  /// A rotating token is renewed when it expires within this many seconds.
  static constexpr double kRenewalMarginSeconds = 300;

  /// Every argument but the config must outlive the service.
  SlackStatusService(Defaults& defaults, SlackTokenStoring& store, SlackHTTP& http, SlackConfig config, SignIn signIn,
                     Log log, Clock now, QObject* parent = nullptr);
  ~SlackStatusService() override;

  const std::optional<SlackConnection>& connection() const { return connection_; }
  bool needsSignIn() const { return needsSignIn_; }
  /// A sign-in is running.
  bool isWorking() const { return isWorking_; }
  /// Status updates started at joins that have not finished yet.
  int updatesInFlight() const { return updatesInFlight_; }
  /// The last sign-in failure, or why the keyring could not read or keep the connection, for
  /// the settings.
  const std::optional<std::string>& message() const { return message_; }
  /// The keyring has been read (or a connection was made or removed since).
  bool isLoaded() const { return loaded_; }
  /// The connection in use has not been kept by the keyring yet.
  bool isUnsaved() const { return unsaved_; }
  /// Reads the connection from the keyring when that has not been done, and offers an unsaved
  /// one to it again. Returns at once; the outcome shows through `changed`.
  void load();
  /// `load`, to wait for.
  QCoro::Task<> loadNow();

  /// The sentences the settings show for the keyring.
  static std::string keyringReadMessage();
  static std::string keyringSaveMessage();

  bool isOn() const override { return isOn_; }
  void setOn(bool on);
  /// What the user typed; its first 100 characters are stored.
  const std::string& text() const { return text_; }
  void setText(std::string text);
  /// The text trimmed and cut to 100 characters, or "In a meeting" when that is blank.
  std::string statusText() const;

  /// Starts `setStatus` and returns at once.
  void setStatusOnJoin(Date endingAt) override;
  /// Sets the status until `endingAt` when the switch is on and the sign-in works.
  QCoro::Task<> setStatus(Date endingAt);
  /// The whole sign-in; a second one while one runs does nothing.
  QCoro::Task<> connect();
  /// Forgets the connection, then revokes its token at Slack; the switch and text stay.
  QCoro::Task<> disconnect();
  /// A sample connection for the settings pictures; the switch and text go to the defaults.
  void useSample(const std::string& workspace, bool on, const std::string& text);

  /// The authorisation code of a callback link: `cancelled` for "access_denied", another
  /// "error" as `server` with it, a foreign or missing state or a missing code as `server`
  /// with a sentence.
  static Result<std::string, SlackError> code(const Url& callback, std::string_view expectedState);

signals:
  void changed();
  /// A token renewal finished, whatever its outcome.
  void renewalSettled();
  /// A read of the keyring finished, whatever its outcome.
  void loadSettled();

private:
  QCoro::Task<Result<SlackConnection, SlackError>> signIn();
  /// The renewed connection, or none when the failure has been handled.
  QCoro::Task<std::optional<SlackConnection>> renew(SlackConnection current);
  bool expiresSoon(const SlackConnection& connection) const;
  void joinFailed(const SlackError& error, const std::string& token);
  void setNeedsSignIn(bool needsSignIn);
  void takeLoaded(Result<std::optional<SlackConnection>, SlackError> stored);
  /// Saves the connection in use; keeps it marked unsaved and says so when the keyring fails.
  QCoro::Task<> keep(SlackConnection connection);

  Defaults& defaults_;
  SlackTokenStoring& store_;
  SlackHTTP& http_;
  SlackConfig config_;
  SignIn signIn_;
  Log log_;
  Clock now_;

  std::optional<SlackConnection> connection_;
  bool needsSignIn_ = false;
  bool isWorking_ = false;
  int updatesInFlight_ = 0;
  std::optional<std::string> message_;
  bool isOn_ = false;
  std::string text_;
  bool renewing_ = false;
  bool loaded_ = false;
  bool loading_ = false;
  bool unsaved_ = false;
  /// Raised by every connect and disconnect, so a read of the keyring started before one
  /// does not undo it.
  int generation_ = 0;
};

}  // namespace pondrel
