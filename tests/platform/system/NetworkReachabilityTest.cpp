/*
 * Checks SystemNetworkReachability::hasRouteOut on hand-made texts laid out like the kernel's IPv4
 * and IPv6 route tables. A usable route through any interface but loopback, in either table,
 * counts as a route out. Empty tables, loopback-only routes, and routes that are down, rejecting
 * or have unparsable flags do not.
 */
#include "platform/system/NetworkReachability.h"

#include <gtest/gtest.h>

#include <string>

using namespace pondrel;

namespace {

// The IPv4 table's header line; the "header only" case expects this line alone to give no route.
const std::string kIpv4Header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// Only the interface and flags columns vary; every other field is fixed.
std::string ipv4Route(const std::string& interface, const std::string& flags) {
  return interface + "\t00000000\t010200C0\t" + flags + "\t0\t0\t0\t00000000\t0\t0\t0\n";
}

// In the IPv6 layout the flags come just before the padded interface name, which ends the line.
std::string ipv6Route(const std::string& interface, const std::string& flags) {
  return "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
         "00000000000000000000000000000000 ffffffff 00000001 00000000 " +
         flags + "       " + interface + "\n";
}

}  // namespace

TEST(SystemNetworkReachability, FindsARouteThroughAnInterfaceOtherThanLoopback) {
  struct Case {
    const char* name;
    std::string ipv4;
    std::string ipv6;
    bool routeOut;
  } cases[] = {
      {"default route over ethernet", kIpv4Header + ipv4Route("eth0", "0003"), "", true},
      {"ipv6 only, over wifi", kIpv4Header, ipv6Route("wlan0", "00000001"), true},
      {"a namespace without interfaces", "", "", false},
      {"header only", kIpv4Header, "", false},
      {"loopback only", kIpv4Header + ipv4Route("lo", "0001"), ipv6Route("lo", "00200001"), false},
      {"a route that is down", kIpv4Header + ipv4Route("eth0", "0000"), "", false},
      {"a rejecting route", kIpv4Header, ipv6Route("eth0", "00200201"), false},
      {"unreadable flags", kIpv4Header + ipv4Route("eth0", "zz"), "", false},
      {"a route that is not the first line", kIpv4Header + ipv4Route("lo", "0001") + ipv4Route("eth0", "0001"), "",
       true},
  };
  // The last case puts loopback first, so every route line must be checked, not only the first.
  for (const auto& c : cases)
    EXPECT_EQ(SystemNetworkReachability::hasRouteOut(c.ipv4, c.ipv6), c.routeOut) << c.name;
}
