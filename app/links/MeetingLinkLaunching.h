#pragma once

#include "core/base/Url.h"
#include "core/model/AlertSettings.h"

#include <string>
#include <vector>

namespace pondrel {

/// Opens meeting links and lists the browsers the settings can choose from. The coordinator
/// and the settings reach the launcher through this, so their tests can use a fake.
class MeetingLinkLaunching {
public:
  /// An installed application that opens web links.
  struct Browser {
    /// Its desktop-file id ("firefox.desktop"), the value stored in `meetingBrowserBundleID`;
    /// also its identity.
    std::string bundleID;
    /// The name shown in the picker.
    std::string name;

    const std::string& id() const { return bundleID; }
    bool operator==(const Browser&) const = default;
  };

  virtual ~MeetingLinkLaunching() = default;

  /// Opens the link in the meeting's own application, the chosen browser or the default
  /// browser; false when none of them could be started, so the user is not left believing
  /// they joined.
  virtual bool open(const Url& link, const AlertSettings& settings) = 0;
  /// The installed browsers, one per desktop-file id, sorted by name.
  virtual std::vector<Browser> browsers() = 0;
};

}  // namespace pondrel
