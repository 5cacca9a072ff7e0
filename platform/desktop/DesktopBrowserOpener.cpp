#include "platform/desktop/DesktopBrowserOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace pondrel {

bool DesktopBrowserOpener::open(const std::string& url) {
  QUrl address(QString::fromStdString(url), QUrl::StrictMode);
  // Only web addresses go to the browser; anything else could start another program.
  if (!address.isValid() || (address.scheme() != "https" && address.scheme() != "http"))
    return false;
  return QDesktopServices::openUrl(address);
}

}  // namespace pondrel
