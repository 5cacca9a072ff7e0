#pragma once

#include "app/links/MeetingLinkLaunching.h"
#include "platform/desktop/UrlHandlers.h"

#include <memory>

namespace pondrel {

/// Decides which application opens a meeting link: the meeting service's own application
/// when the settings want it and one is registered for the rewritten link (zoommtg:,
/// msteams:), otherwise the browser chosen in the settings, otherwise the default handler.
/// Main thread.
class MeetingLinkLauncher final : public MeetingLinkLaunching {
public:
  /// Launches through GIO.
  MeetingLinkLauncher();
  explicit MeetingLinkLauncher(std::unique_ptr<UrlHandlers> handlers);

  bool open(const Url& link, const AlertSettings& settings) override;
  std::vector<Browser> browsers() override;

private:
  std::unique_ptr<UrlHandlers> handlers_;
};

}  // namespace pondrel
