#include "app/desktop/DesktopWorkspace.h"

#include "core/base/Text.h"
#include "platform/desktop/GioUrlHandlers.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>

#include <cctype>

namespace pondrel {

DesktopWorkspace::DesktopWorkspace()
    : DesktopWorkspace(std::make_unique<GioUrlHandlers>(), QDBusConnection::sessionBus()) {}

DesktopWorkspace::DesktopWorkspace(std::unique_ptr<UrlHandlers> handlers, QDBusConnection bus)
    : handlers_(std::move(handlers)), bus_(std::move(bus)) {}

bool DesktopWorkspace::openURL(const Url& url) {
  if (text::lowercased(url.scheme()) == kMapsScheme) {
    // Few Linux desktops register an application for maps links; the browser always has a map.
    if (handlers_->hasHandlerForScheme(std::string(kMapsScheme)) && handlers_->openWithDefault(url.text()))
      return true;
    return handlers_->openWithDefault(webMapSearch(url.queryValue("q").value_or("")));
  }
  return handlers_->openWithDefault(url.text());
}

std::string DesktopWorkspace::webMapSearch(const std::string& query) {
  return std::string(kWebMapSearch) + Url::percentEncode(query);
}

std::optional<std::string> DesktopWorkspace::busName(const std::string& desktopID) {
  constexpr std::string_view kSuffix = ".desktop";
  std::string name = desktopID;
  if (name.size() > kSuffix.size() && name.ends_with(kSuffix))
    name.resize(name.size() - kSuffix.size());
  // A well-known bus name: at most 255 characters, two or more elements of letters, digits,
  // "_" and "-", none empty and none starting with a digit.
  if (name.empty() || name.size() > 255 || name.find('.') == std::string::npos)
    return std::nullopt;
  bool elementStart = true;
  for (char c : name) {
    if (c == '.') {
      if (elementStart)
        return std::nullopt;
      elementStart = true;
      continue;
    }
    bool allowed = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    if (!allowed || (elementStart && std::isdigit(static_cast<unsigned char>(c))))
      return std::nullopt;
    elementStart = false;
  }
  if (elementStart)
    return std::nullopt;
  return name;
}

void DesktopWorkspace::activateApplication(const std::string& desktopID) {
  std::optional<std::string> name = busName(desktopID);
  if (!name || !bus_.isConnected() || !bus_.interface())
    return;
  QString service = QString::fromStdString(*name);
  if (!bus_.interface()->isServiceRegistered(service).value())
    return;
  QString path = "/" + QString(service).replace('.', '/').replace('-', '_');
  QDBusMessage call =
      QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.Application"), "Activate");
  call << QVariantMap{};
  // Between the check and the call the application may have quit; it must not be started.
  call.setAutoStartService(false);
  bus_.send(call);
}

void DesktopWorkspace::beep() { QApplication::beep(); }

}  // namespace pondrel
