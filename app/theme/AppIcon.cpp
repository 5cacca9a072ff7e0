/*
 * Builds the application icon from one embedded PNG for each side in `kSizes`, each at its square
 * size.
 */
#include "app/theme/AppIcon.h"

#include <QSize>
#include <QString>

namespace pondrel::AppIcon {

QIcon icon() {
  QIcon icon;
  for (int side : kSizes)
    icon.addFile(QStringLiteral(":/com/pondrel/Pondrel/icons/%1x%1/com.pondrel.Pondrel.png").arg(side),
                 QSize(side, side));
  return icon;
}

}  // namespace pondrel::AppIcon
