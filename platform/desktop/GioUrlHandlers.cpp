/*
 * Finds which applications handle a link scheme and launches links, through GIO's app-info lookup.
 * Scheme names and desktop-file ids are checked before they reach GIO, so malformed input gives
 * false or empty without a lookup. GIO objects and strings are held in unique_ptr with
 * g_object_unref or g_free deleters, so each lookup releases what it got.
 */
#include "platform/desktop/GioUrlHandlers.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <memory>

namespace pondrel {

namespace {

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using AppInfoPtr = std::unique_ptr<GAppInfo, ObjectUnref>;
using DesktopAppInfoPtr = std::unique_ptr<GDesktopAppInfo, ObjectUnref>;

struct Freer {
  void operator()(gpointer memory) const { g_free(memory); }
};
using OwnedText = std::unique_ptr<char, Freer>;

// Follows the URI scheme grammar, a letter and then letters, digits, '+', '-' or '.': "x-y.z"
// passes, while "1x" and "a b" fail.
bool isSchemeName(const std::string& scheme) {
  if (scheme.empty() || !g_ascii_isalpha(scheme[0]))
    return false;
  for (char c : scheme)
    if (!g_ascii_isalnum(c) && c != '+' && c != '-' && c != '.')
      return false;
  return true;
}

// Empty when the key is missing; OwnedText frees the copy GIO returned.
std::string localeString(GDesktopAppInfo* info, const char* key) {
  OwnedText value(g_desktop_app_info_get_locale_string(info, key));
  return value ? std::string(value.get()) : std::string();
}

bool launch(GAppInfo* app, const std::string& link) {
  // A single-node list on the stack; the link's buffer is only borrowed for the length of the
  // call.
  GList uris{};
  uris.data = const_cast<char*>(link.c_str());
  GError* error = nullptr;
  gboolean launched = g_app_info_launch_uris(app, &uris, nullptr, &error);
  // The error's detail is dropped; only success or failure reaches the caller.
  g_clear_error(&error);
  return launched;
}

}  // namespace

bool GioUrlHandlers::isDesktopFileID(const std::string& appID) {
  constexpr std::string_view suffix = ".desktop";
  // "app.desktop" passes; ".desktop", ".x.desktop" and "a/b.desktop" fail; an embedded NUL would
  // cut the id short at c_str, so it is refused.
  return appID.size() > suffix.size() && appID.ends_with(suffix) && appID.front() != '.' &&
         appID.find('/') == std::string::npos && appID.find('\0') == std::string::npos;
}

bool GioUrlHandlers::hasHandlerForScheme(const std::string& scheme) {
  if (!isSchemeName(scheme))
    return false;
  // The temporary AppInfoPtr releases the default handler right after the null check.
  return AppInfoPtr(g_app_info_get_default_for_uri_scheme(scheme.c_str())) != nullptr;
}

bool GioUrlHandlers::isInstalled(const std::string& appID) {
  return isDesktopFileID(appID) && DesktopAppInfoPtr(g_desktop_app_info_new(appID.c_str())) != nullptr;
}

bool GioUrlHandlers::openWith(const std::string& appID, const std::string& link) {
  if (!isDesktopFileID(appID))
    return false;
  DesktopAppInfoPtr app(g_desktop_app_info_new(appID.c_str()));
  return app && launch(G_APP_INFO(app.get()), link);
}

bool GioUrlHandlers::openWithDefault(const std::string& link) {
  GError* error = nullptr;
  gboolean launched = g_app_info_launch_default_for_uri(link.c_str(), nullptr, &error);
  g_clear_error(&error);
  return launched;
}

std::vector<UrlHandlers::App> GioUrlHandlers::appsForScheme(const std::string& scheme) {
  if (!isSchemeName(scheme))
    return {};
  std::string contentType = "x-scheme-handler/" + scheme;
  GList* all = g_app_info_get_all_for_type(contentType.c_str());
  std::vector<App> apps;
  for (GList* each = all; each; each = each->next) {
    auto* info = static_cast<GAppInfo*>(each->data);
    const char* id = g_app_info_get_id(info);
    // Entries with no id, or with no desktop file behind them, are skipped, because the names are
    // read from the desktop file.
    if (!id || !G_IS_DESKTOP_APP_INFO(info))
      continue;
    auto* desktop = G_DESKTOP_APP_INFO(info);
    apps.push_back({id, localeString(desktop, "Name"), localeString(desktop, "X-GNOME-FullName")});
  }
  // Frees the list and unrefs each app info; the id and names were already copied into
  // std::string.
  g_list_free_full(all, g_object_unref);
  return apps;
}

}  // namespace pondrel
