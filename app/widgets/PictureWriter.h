#pragma once

#include "core/base/Result.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;

/// Turns a view into a picture without showing it: the picture jobs draw the panel, the
/// takeovers and the banner through the same widgets the application shows. The image has
/// one pixel per logical pixel and is transparent wherever nothing is painted.
namespace pondrel::PictureWriter {

/// Lays `view` out off screen at `size`, or at its own preferred size when none is given,
/// and draws it into an ARGB image of exactly that size. The view is left laid out at that
/// size and hidden.
QImage render(QWidget& view, std::optional<QSize> size = std::nullopt);

/// Renders `view` as `render` does and saves it as a PNG at `path`, replacing any file there
/// (written whole: a failed write leaves the old file). A failure carries a sentence saying
/// why nothing was written.
Result<Done, QString> write(QWidget& view, const QString& path, std::optional<QSize> size = std::nullopt);

/// Saves an image as a PNG at `path` the same way.
Result<Done, QString> save(const QImage& image, const QString& path);

}  // namespace pondrel::PictureWriter
