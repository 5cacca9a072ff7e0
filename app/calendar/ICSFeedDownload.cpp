#include "app/calendar/ICSFeedDownload.h"

#include "core/base/Text.h"
#include "platform/system/LaterDeleter.h"
#include "platform/system/NetworkReachability.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <vector>

namespace pondrel::ICSFeedDownload {

namespace {

// Qt's own buffer for the reply stays small; the body is taken out as it arrives.
constexpr qint64 kReadBufferBytes = 1 << 20;

/// Connections to the reply and the caller's context whose slots refer to the download's
/// own state; they are cut before that state goes away.
class Connections {
public:
  Connections() = default;
  Connections(const Connections&) = delete;
  Connections& operator=(const Connections&) = delete;
  ~Connections() {
    for (const QMetaObject::Connection& connection : connections_)
      QObject::disconnect(connection);
  }
  void add(QMetaObject::Connection connection) { connections_.push_back(std::move(connection)); }

private:
  std::vector<QMetaObject::Connection> connections_;
};

/// Why the download stopped the transfer itself.
enum class Stop { none, timedOut, tooLarge, refusedStatus, cancelled };

bool isLoopbackHost(std::string_view host) {
  return host == "127.0.0.1" || host == "[::1]" || text::lowercased(host) == "localhost";
}

std::optional<QUrl> fetchAddress(const Url& address, const Settings& settings) {
  std::string text;
  if (settings.loopbackBase) {
    auto base = Url::parse(*settings.loopbackBase);
    if (!base || !isLoopbackHost(base->host()))
      return std::nullopt;
    std::string scheme = text::lowercased(base->scheme());
    if (scheme != "http" && scheme != "https")
      return std::nullopt;
    text = *settings.loopbackBase + std::string(address.path());
    if (auto query = address.query())
      text += "?" + std::string(*query);
  } else {
    if (text::lowercased(address.scheme()) != "https" || address.host().empty())
      return std::nullopt;
    text = address.text();
  }
  QUrl url(QString::fromStdString(text), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty())
    return std::nullopt;
  return url;
}

std::optional<int> httpStatus(const QNetworkReply& reply) {
  QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid())
    return std::nullopt;
  return status.toInt();
}

bool isSuccess(int status) { return status >= 200 && status <= 299; }

// Qt names the symptom (host not found, network unreachable, refused), which looks the same
// for a dead server and a computer without a network; only the computer's state tells them
// apart. A connection that drops after the answer began is a lost network, not a server that
// cannot be reached.
ICSSubscriptionError transferError(QNetworkReply::NetworkError error, bool answerBegan, bool certificateRefused,
                                   NetworkReachability& reachability) {
  // A refused certificate is the server's own fault or an attacker's, and trying again does
  // not help, so it is never passed off as an unreachable server.
  if (error == QNetworkReply::SslHandshakeFailedError && certificateRefused)
    return ICSSubscriptionError::certificateNotVerified();
  switch (error) {
  case QNetworkReply::TimeoutError:
    return ICSSubscriptionError::timedOut();
  case QNetworkReply::TemporaryNetworkFailureError:
  case QNetworkReply::NetworkSessionFailedError:
    return ICSSubscriptionError::offline();
  case QNetworkReply::RemoteHostClosedError:
  case QNetworkReply::UnknownNetworkError:
    if (answerBegan)
      return ICSSubscriptionError::offline();
    break;
  default:
    break;
  }
  return reachability.isOffline() ? ICSSubscriptionError::offline() : ICSSubscriptionError::unreachable();
}

bool containsCalendarStart(std::string_view text) {
  static constexpr std::string_view kNeedle = "begin:vcalendar";
  if (text.size() < kNeedle.size())
    return false;
  for (std::size_t at = 0; at + kNeedle.size() <= text.size(); ++at) {
    std::size_t i = 0;
    while (i < kNeedle.size() && (text[at + i] | 0x20) == kNeedle[i])
      ++i;
    if (i == kNeedle.size())
      return true;
  }
  return false;
}

std::string latin1ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 8);
  for (char byte : bytes) {
    auto value = static_cast<unsigned char>(byte);
    if (value < 0x80) {
      text += byte;
      continue;
    }
    text += static_cast<char>(0xC0 | (value >> 6));
    text += static_cast<char>(0x80 | (value & 0x3F));
  }
  return text;
}

QNetworkReply* sendRequest(QNetworkAccessManager& network, const QUrl& target) {
  network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkRequest request(target);
  request.setRawHeader("Accept", "text/calendar, text/plain, */*");
  request.setMaximumRedirectsAllowed(kMaxRedirects);
  QNetworkReply* reply = network.get(request);
  reply->setReadBufferSize(kReadBufferBytes);
  return reply;
}

/// Watches one transfer while it runs: its time limits, the answer's status and size, and
/// the caller's context; stops it for the first reason that comes and keeps the body that
/// arrived. Lives on the download's frame, and its connections go with it.
class TransferWatch {
public:
  TransferWatch(QNetworkReply& reply, const Settings& settings, const QPointer<QObject>& context) : reply_(reply) {
    idle_.setSingleShot(true);
    idle_.setInterval(settings.idleTimeout);
    whole_.setSingleShot(true);
    whole_.setInterval(settings.wholeTimeout);
    QObject::connect(&idle_, &QTimer::timeout, [this] { halt(Stop::timedOut); });
    QObject::connect(&whole_, &QTimer::timeout, [this] { halt(Stop::timedOut); });

    connections_.add(QObject::connect(&reply, &QNetworkReply::metaDataChanged, [this] { answerHeard(); }));
    connections_.add(QObject::connect(&reply, &QNetworkReply::readyRead, [this] { bodyHeard(); }));
    connections_.add(QObject::connect(&reply, &QNetworkReply::downloadProgress, [this] { heard(); }));
    // Only noted: the errors are never ignored, so Qt ends the handshake by itself.
    connections_.add(QObject::connect(&reply, &QNetworkReply::sslErrors,
                                      [this](const QList<QSslError>&) { certificateRefused_ = true; }));
    if (context)
      connections_.add(QObject::connect(context, &QObject::destroyed, [this] { halt(Stop::cancelled); }));
    idle_.start();
    whole_.start();
  }
  TransferWatch(const TransferWatch&) = delete;
  TransferWatch& operator=(const TransferWatch&) = delete;

  /// The transfer is over: the time limits no longer run.
  void end() {
    idle_.stop();
    whole_.stop();
  }

  Stop stop() const { return stop_; }
  bool answerBegan() const { return answerBegan_; }
  bool certificateRefused() const { return certificateRefused_; }
  int refusedStatus() const { return refusedStatus_; }
  std::string takeBody() { return std::move(body_); }

private:
  void heard() { idle_.start(); }

  // The first reason to stop is the one reported. The abort is queued so that the reply never
  // finishes inside one of its own signals. An answer refused for its status is not aborted:
  // Qt has its error on the way already and finishes it by itself (aborting too would only
  // draw a warning), while its body is read and dropped, within the time limits.
  void halt(Stop reason) {
    if (stop_ == Stop::none)
      stop_ = reason;
    if (reason == Stop::refusedStatus)
      return;
    QNetworkReply* reply = &reply_;
    QMetaObject::invokeMethod(
        reply,
        [reply] {
          if (!reply->isFinished())
            reply->abort();
        },
        Qt::QueuedConnection);
  }

  void answerHeard() {
    heard();
    std::optional<int> status = httpStatus(reply_);
    // A redirect's own answer is followed, or reported at the end when it cannot be.
    if (!status || (*status >= 300 && *status <= 399))
      return;
    answerBegan_ = true;
    if (!isSuccess(*status)) {
      refusedStatus_ = *status;
      halt(Stop::refusedStatus);
      return;
    }
    QVariant length = reply_.header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toULongLong() > kMaxBytes)
      halt(Stop::tooLarge);
    // A body of announced size is taken into one buffer, never regrown on the way.
    else if (length.isValid())
      body_.reserve(static_cast<std::size_t>(length.toULongLong()));
  }

  void bodyHeard() {
    heard();
    QByteArray received = reply_.readAll();
    // After a stop the rest is read and dropped, so that Qt's buffer never fills and stalls.
    if (stop_ != Stop::none)
      return;
    body_.append(received.constData(), static_cast<std::size_t>(received.size()));
    if (body_.size() > kMaxBytes)
      halt(Stop::tooLarge);
  }

  QNetworkReply& reply_;
  Stop stop_ = Stop::none;
  bool answerBegan_ = false;
  bool certificateRefused_ = false;
  int refusedStatus_ = 0;
  std::string body_;
  QTimer idle_;
  QTimer whole_;
  // Cut first, before the state its slots refer to.
  Connections connections_;
};

/// What a transfer the download stopped itself comes to; none when it ran its course.
std::optional<ICSSubscriptionError> stoppedOutcome(const TransferWatch& watch, std::optional<int> status) {
  switch (watch.stop()) {
  case Stop::refusedStatus:
    return ICSSubscriptionError::serverAnswered(watch.refusedStatus());
  case Stop::timedOut:
    return ICSSubscriptionError::timedOut();
  case Stop::cancelled:
    return ICSSubscriptionError::unreachable();
  case Stop::tooLarge:
    if (status && !isSuccess(*status))
      return ICSSubscriptionError::serverAnswered(*status);
    return ICSSubscriptionError::tooLarge();
  case Stop::none:
    break;
  }
  return std::nullopt;
}

ICSResult<std::string> outcome(TransferWatch& watch, QNetworkReply& reply, const Settings& settings) {
  std::optional<int> status = httpStatus(reply);
  if (std::optional<ICSSubscriptionError> stopped = stoppedOutcome(watch, status))
    return *stopped;

  // Errors below 200 are the transfer's own; from 200 on they describe an HTTP answer.
  QNetworkReply::NetworkError error = reply.error();
  if (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)
    return transferError(error, watch.answerBegan(), watch.certificateRefused(),
                         settings.reachability ? *settings.reachability : SystemNetworkReachability::shared());
  if (status && !isSuccess(*status))
    return ICSSubscriptionError::serverAnswered(*status);
  std::string body = watch.takeBody();
  QByteArray rest = reply.readAll();
  body.append(rest.constData(), static_cast<std::size_t>(rest.size()));
  if (body.size() > kMaxBytes)
    return ICSSubscriptionError::tooLarge();
  return feedText(std::move(body));
}

}  // namespace

ICSResult<std::string> feedText(std::string body) {
  std::string text = text::isValidUtf8(body) ? std::move(body) : latin1ToUtf8(body);
  if (!containsCalendarStart(text))
    return ICSSubscriptionError::notACalendar();
  return text;
}

QCoro::Task<ICSResult<std::string>> download(Url address, Settings settings, QPointer<QObject> context) {
  std::optional<QUrl> target = fetchAddress(address, settings);
  if (!target)
    co_return ICSSubscriptionError::badLink();

  // A manager of its own keeps this download's cookies and connections away from every other.
  std::unique_ptr<QNetworkAccessManager, LaterDeleter> network(new QNetworkAccessManager);
  std::unique_ptr<QNetworkReply, LaterDeleter> reply(sendRequest(*network, *target));
  TransferWatch watch(*reply, settings, context);
  co_await reply.get();
  watch.end();
  co_return outcome(watch, *reply, settings);
}

}  // namespace pondrel::ICSFeedDownload
