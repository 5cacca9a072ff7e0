#pragma once

#include "platform/desktop/BrowserOpener.h"

namespace pondrel {

/// The desktop's default browser, through the desktop's URL handler (xdg-open or the portal).
class DesktopBrowserOpener final : public BrowserOpener {
public:
  bool open(const std::string& url) override;
};

}  // namespace pondrel
