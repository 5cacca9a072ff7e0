#include "app/widgets/PictureWriter.h"

#include "app/theme/Fonts.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QWidget>

namespace pondrel::PictureWriter {

namespace {

void settleLayout() {
  // Layouts apply their geometry through posted events; a picture needs them applied now.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

}  // namespace

QImage render(QWidget& view, std::optional<QSize> size) {
  Fonts::ensureLoaded();
  // Shown for layout purposes only: children count as visible and layouts run, but no
  // window reaches the screen.
  view.setAttribute(Qt::WA_DontShowOnScreen);
  view.show();
  settleLayout();
  QSize target = size.value_or(view.sizeHint()).expandedTo(QSize(1, 1));
  view.resize(target);
  settleLayout();

  QImage image(target, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(1);
  image.fill(Qt::transparent);
  view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  view.hide();
  return image;
}

Result<Done, QString> save(const QImage& image, const QString& path) {
  if (image.isNull())
    return QStringLiteral("There is no picture to write to %1.").arg(path);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return QStringLiteral("Could not write the picture to %1: %2.").arg(path, file.errorString());
  if (!image.save(&file, "PNG")) {
    file.cancelWriting();
    return QStringLiteral("Could not encode the picture for %1.").arg(path);
  }
  if (!file.commit())
    return QStringLiteral("Could not write the picture to %1: %2.").arg(path, file.errorString());
  return Done{};
}

Result<Done, QString> write(QWidget& view, const QString& path, std::optional<QSize> size) {
  return save(render(view, size), path);
}

}  // namespace pondrel::PictureWriter
