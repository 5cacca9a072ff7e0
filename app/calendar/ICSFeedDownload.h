#pragma once

#include "app/calendar/ICSResult.h"
#include "core/base/Url.h"

#include <QCoroTask>
#include <QPointer>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class QObject;

namespace pondrel {
class NetworkReachability;
}

/// Fetches the text of a subscribed calendar feed over https: a GET with its own network
/// manager (nothing shared with other downloads: no cookies, no cache, no credentials),
/// bounded in time and size, then checked to be an iCalendar text.
namespace pondrel::ICSFeedDownload {

/// A feed larger than this is refused; exactly this many bytes are allowed.
inline constexpr std::size_t kMaxBytes = 10 * 1024 * 1024;
/// Redirects are followed up to this many, never from https to http.
inline constexpr int kMaxRedirects = 10;

struct Settings {
  /// The longest silence of the server during the transfer.
  std::chrono::milliseconds idleTimeout{30'000};
  /// The longest time the whole transfer may take, whatever the server does.
  std::chrono::milliseconds wholeTimeout{60'000};
  /// Tests only: a loopback base ("http://127.0.0.1:PORT") from which every address is
  /// fetched instead, keeping its path and query. Anything but an http or https address on
  /// 127.0.0.1, [::1] or localhost is refused. Without it only https addresses are fetched.
  std::optional<std::string> loopbackBase;
  /// Asked when a transfer fails to connect, to tell "offline" from "unreachable"; none means
  /// the computer's own state. Must outlive the download.
  NetworkReachability* reachability = nullptr;

  bool operator==(const Settings&) const = default;
};

/// The feed's text as UTF-8. Fails with `badLink` for an address that is not https,
/// `network` for a transfer that failed, timed out, was answered outside 200-299 or grew past
/// `kMaxBytes` (stopped as soon as it does; "You are offline." when the computer has no way
/// out or the connection dropped during the answer), and `notACalendar` for a body without
/// "BEGIN:VCALENDAR". The transfer is abandoned when `context` (if given) is destroyed.
QCoro::Task<ICSResult<std::string>> download(Url address, Settings settings = {}, QPointer<QObject> context = {});

/// A downloaded body as a feed text: UTF-8 as it is, anything else read as ISO Latin-1; it
/// must hold "BEGIN:VCALENDAR" in any letter case.
ICSResult<std::string> feedText(std::string body);

}  // namespace pondrel::ICSFeedDownload
