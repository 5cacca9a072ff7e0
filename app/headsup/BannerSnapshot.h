#pragma once

#include "app/headsup/BannerContent.h"
#include "app/localization/FormatContext.h"
#include "core/base/Calendar.h"
#include "core/base/Date.h"
#include "core/base/Result.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

/// The banner picture of "--snapshot-banner": a banner with sample content drawn off screen
/// into a PNG, through the same view the application shows, in the current look. The times
/// come from the format context it is given.
namespace pondrel::BannerSnapshot {

/// Space around the card in the picture, so its rounded corners show as transparent.
inline constexpr int kMargin = 12;

/// The sample content of a variant ("held", "waiting", "now", "note", "link-not-opened",
/// "preview", "preview-shared"); the heads-up for none or any other name.
BannerContent sampleContent(const std::optional<std::string>& variant, Date now, const Calendar& calendar);

/// The picture's root: the banner view of the variant's content, with nothing to answer to,
/// inside the transparent margin.
std::unique_ptr<QWidget> rootView(const std::optional<std::string>& variant, bool largeText,
                                  const FormatContext& context);

/// Draws the variant into a PNG at `path`. A failure says why nothing was
/// written.
Result<Done, QString> write(const QString& path, const std::optional<std::string>& variant, bool largeText,
                            const FormatContext& context);

}  // namespace pondrel::BannerSnapshot
