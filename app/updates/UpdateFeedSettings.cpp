#include "app/updates/UpdateFeedSettings.h"

// Set for this file alone by app/CMakeLists.txt, so changing them rebuilds one file.
#ifndef PONDREL_UPDATE_FEED_URL
#define PONDREL_UPDATE_FEED_URL ""
#endif
#ifndef PONDREL_UPDATE_PUBLIC_KEY
#define PONDREL_UPDATE_PUBLIC_KEY ""
#endif
#ifndef PONDREL_VERSION
#define PONDREL_VERSION ""
#endif

namespace pondrel {

std::optional<QUrl> UpdateFeedSettings::feedURL() const {
  QUrl url(QString::fromStdString(feedAddress), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty())
    return std::nullopt;
  if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
    return std::nullopt;
  return url;
}

UpdateFeedSettings UpdateFeedSettings::fromBuild() {
  return {PONDREL_UPDATE_FEED_URL, PONDREL_UPDATE_PUBLIC_KEY, PONDREL_VERSION};
}

}  // namespace pondrel
