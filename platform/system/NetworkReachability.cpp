#include "platform/system/NetworkReachability.h"

#include <QFile>
#include <QNetworkInformation>

#include <charconv>
#include <string>
#include <vector>

namespace pondrel {

namespace {

// Route flags of the kernel (linux/route.h): the route is up; the route refuses packets.
constexpr unsigned kRouteUp = 0x0001;
constexpr unsigned kRouteReject = 0x0200;

std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> result;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
      ++at;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t')
      ++end;
    if (end > at)
      result.push_back(line.substr(at, end - at));
    at = end;
  }
  return result;
}

bool usableRoute(std::string_view interface, std::string_view flagsHex) {
  unsigned flags = 0;
  auto [end, error] = std::from_chars(flagsHex.data(), flagsHex.data() + flagsHex.size(), flags, 16);
  if (error != std::errc() || end != flagsHex.data() + flagsHex.size())
    return false;
  return interface != "lo" && (flags & kRouteUp) && !(flags & kRouteReject);
}

// Every line of the table; `skipFirst` drops a header line.
template <typename LineCheck>
bool anyLine(std::string_view table, bool skipFirst, LineCheck check) {
  bool first = true;
  while (!table.empty()) {
    std::size_t end = table.find('\n');
    std::string_view line = table.substr(0, end);
    table = end == std::string_view::npos ? std::string_view() : table.substr(end + 1);
    if (first && skipFirst) {
      first = false;
      continue;
    }
    first = false;
    if (check(fields(line)))
      return true;
  }
  return false;
}

std::string readAll(const char* path) {
  QFile file(QString::fromLatin1(path));
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return file.readAll().toStdString();
}

// Loading a backend can mean a round trip over the system bus, so it is tried once per run.
QNetworkInformation* networkInformation() {
  static QNetworkInformation* information = [] {
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
      return static_cast<QNetworkInformation*>(nullptr);
    return QNetworkInformation::instance();
  }();
  return information;
}

}  // namespace

bool SystemNetworkReachability::hasRouteOut(std::string_view ipv4Routes, std::string_view ipv6Routes) {
  // "Iface Destination Gateway Flags …", after a header line.
  bool ipv4 = anyLine(ipv4Routes, true, [](const std::vector<std::string_view>& row) {
    return row.size() >= 4 && usableRoute(row[0], row[3]);
  });
  // "destination length source length next-hop metric refcount use flags interface", no header.
  bool ipv6 = anyLine(ipv6Routes, false, [](const std::vector<std::string_view>& row) {
    return row.size() >= 10 && usableRoute(row[9], row[8]);
  });
  return ipv4 || ipv6;
}

bool SystemNetworkReachability::isOffline() {
  if (!hasRouteOut(readAll("/proc/net/route"), readAll("/proc/net/ipv6_route")))
    return true;
  QNetworkInformation* information = networkInformation();
  return information && information->reachability() == QNetworkInformation::Reachability::Disconnected;
}

SystemNetworkReachability& SystemNetworkReachability::shared() {
  static SystemNetworkReachability reachability;
  return reachability;
}

}  // namespace pondrel
