#pragma once

#include "app/slack/SlackError.h"
#include "core/base/Result.h"
#include "core/base/Url.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <map>

namespace pondrel {

class BrowserOpener;

/// The browser step of the Slack sign-in. Slack sends the browser back to
/// "pondrel://slack-auth?…"; the desktop hands that link to the running instance, whose
/// delegate offers it here before anything else sees it. Only a sign-in that is waiting
/// takes such a link; with none waiting it is left to the link handler, which ignores it.
/// Main thread.
class SlackBrowserSignIn : public QObject {
  Q_OBJECT

public:
  /// The browser must outlive the sign-in.
  explicit SlackBrowserSignIn(BrowserOpener& browser, QObject* parent = nullptr);
  ~SlackBrowserSignIn() override;

  /// How long a sign-in waits for the browser before it counts as cancelled.
  void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

  /// Opens the address in the browser and waits for the callback link. A browser that
  /// cannot be asked fails as "The sign-in window failed."; no callback in time, a newer
  /// sign-in or `cancel()` end it as `cancelled`.
  QCoro::Task<Result<Url, SlackError>> run(Url address);

  /// Whether the link is a sign-in callback that a waiting sign-in took.
  bool offer(const Url& link);
  void cancel();
  bool isWaiting() const { return waiting_ != 0; }

  static bool isCallback(const Url& link);

signals:
  void settled();

private:
  void finish(Result<Url, SlackError> outcome);

  BrowserOpener& browser_;
  std::chrono::milliseconds timeout_;
  QTimer timer_;
  std::uint64_t lastID_ = 0;
  /// The id of the sign-in waiting for its callback, 0 for none.
  std::uint64_t waiting_ = 0;
  std::map<std::uint64_t, Result<Url, SlackError>> outcomes_;
};

}  // namespace pondrel
