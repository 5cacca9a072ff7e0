#pragma once

#include <string_view>

namespace pondrel {

/// Whether this computer has any way to a network beyond itself, asked after a transfer has
/// failed to tell "you are offline" from "that server is down". Main thread.
class NetworkReachability {
public:
  virtual ~NetworkReachability() = default;
  /// True only when the computer is known to have no way out.
  virtual bool isOffline() = 0;
};

/// The computer's own state: offline when no interface but loopback carries a route (read
/// from the kernel's routing tables of this process's network namespace), or when Qt's
/// network-information backend, where one loads, reports the network as disconnected. The
/// routes decide on their own when no backend is available, and they also overrule a backend
/// that watches another namespace (NetworkManager answers for the host over the system bus).
class SystemNetworkReachability final : public NetworkReachability {
public:
  bool isOffline() override;

  /// Whether the tables, in the text form of /proc/net/route and /proc/net/ipv6_route, hold
  /// a usable route through an interface other than loopback.
  static bool hasRouteOut(std::string_view ipv4Routes, std::string_view ipv6Routes);

  /// The one the program uses.
  static SystemNetworkReachability& shared();
};

}  // namespace pondrel
