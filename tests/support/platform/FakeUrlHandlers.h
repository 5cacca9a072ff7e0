#pragma once

#include "platform/desktop/UrlHandlers.h"

#include <set>
#include <string>
#include <vector>

namespace pondrel::testing {

/// A desktop with the applications the test lists, noting every launch in `log` when given
/// one. Without settings it has no handlers and opens nothing with a named application.
class FakeUrlHandlers final : public UrlHandlers {
public:
  bool hasHandlerForScheme(const std::string& scheme) override { return schemesWithHandler.contains(scheme); }
  bool isInstalled(const std::string& appID) override { return installed.contains(appID); }
  bool openWith(const std::string& appID, const std::string& link) override {
    note(appID + " " + link);
    return !failingToStart.contains(appID);
  }
  bool openWithDefault(const std::string& link) override {
    note("default " + link);
    return defaultStarts;
  }
  std::vector<App> appsForScheme(const std::string& scheme) override {
    return scheme == "https" ? httpsApps : std::vector<App>{};
  }

  std::set<std::string> schemesWithHandler;
  std::set<std::string> installed;
  std::set<std::string> failingToStart;
  bool defaultStarts = true;
  std::vector<App> httpsApps;
  std::vector<std::string>* log = nullptr;

private:
  void note(std::string launch) {
    if (log)
      log->push_back(std::move(launch));
  }
};

}  // namespace pondrel::testing
