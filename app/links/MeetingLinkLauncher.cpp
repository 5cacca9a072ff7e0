/*
 * Opens meeting links and lists browsers through a UrlHandlers backend, GIO by default or one
 * passed in. open tries the meeting's own application for a rewritten link, then the chosen
 * browser, then the default handler; a failed step falls through to the next. browsers asks for
 * the https handlers, keeps one per id and sorts them by name with the user's collation.
 */
#include "app/links/MeetingLinkLauncher.h"

#include "core/links/MeetingLinkOpener.h"
#include "platform/desktop/GioUrlHandlers.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <set>

namespace pondrel {

namespace {

// The first non-empty of name, fullName and id, with ".desktop" dropped from the id; for example
// "firefox.desktop" gives "firefox".
std::string pickerName(const UrlHandlers::App& app) {
  if (!app.name.empty())
    return app.name;
  if (!app.fullName.empty())
    return app.fullName;
  std::string_view id = app.id;
  if (id.ends_with(".desktop"))
    id.remove_suffix(std::string_view(".desktop").size());
  return std::string(id);
}

}  // namespace

MeetingLinkLauncher::MeetingLinkLauncher() : MeetingLinkLauncher(std::make_unique<GioUrlHandlers>()) {}

MeetingLinkLauncher::MeetingLinkLauncher(std::unique_ptr<UrlHandlers> handlers) : handlers_(std::move(handlers)) {}

bool MeetingLinkLauncher::open(const Url& link, const AlertSettings& settings) {
  // A meeting application that is registered but fails to start must not leave the user
  // without the meeting, so its failure goes on to the browser steps.
  if (std::optional<Url> appLink = MeetingLinkOpener::appURL(link, settings)) {
    std::string scheme(appLink->scheme());
    // The step is skipped when no handler is registered for the rewritten scheme.
    if (handlers_->hasHandlerForScheme(scheme) && handlers_->openWithDefault(appLink->text()))
      return true;
  }
  // A chosen browser that is no longer installed is passed over, and the default handler is used.
  if (settings.meetingBrowserBundleID && handlers_->isInstalled(*settings.meetingBrowserBundleID) &&
      handlers_->openWith(*settings.meetingBrowserBundleID, link.text()))
    return true;
  return handlers_->openWithDefault(link.text());
}

std::vector<MeetingLinkLaunching::Browser> MeetingLinkLauncher::browsers() {
  std::vector<Browser> result;
  std::set<std::string> seen;
  for (const UrlHandlers::App& app : handlers_->appsForScheme("https"))
    if (!app.id.empty() && seen.insert(app.id).second)
      result.push_back({app.id, pickerName(app)});

  // Collates in the user's locale, ignoring case; stable_sort keeps the handler order for names
  // that compare equal.
  QCollator collator{QLocale()};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::stable_sort(result.begin(), result.end(), [&collator](const Browser& a, const Browser& b) {
    return collator.compare(QString::fromStdString(a.name), QString::fromStdString(b.name)) < 0;
  });
  return result;
}

}  // namespace pondrel
