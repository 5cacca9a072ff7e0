/*
 * Exposes the tray item on D-Bus: it turns images into the protocol's pixel structs, marshals
 * icons and tooltips, and holds the icon list, tooltip and label that the exported properties
 * return. setAppearance is the single update path. It compares each new value with the stored one
 * and emits NewIcon, NewToolTip or XAyatanaNewLabel only for what changed. Every kind of click the
 * host sends goes through activate to the onActivate callback. The constructor registers the
 * marshalled types before any of them can be sent.
 */
#include "app/menubar/StatusNotifierItem.h"

#include <QDBusMetaType>
#include <QtEndian>

namespace pondrel {

StatusNotifierIcon StatusNotifierIcon::fromImage(const QImage& image) {
  // Converting first guarantees 32 bits per pixel, so each scanline can be read as quint32 words
  // below.
  QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  StatusNotifierIcon icon;
  icon.width = argb.width();
  icon.height = argb.height();
  // Four bytes per pixel; a 22 by 22 image gives 1936 bytes.
  icon.pixels.resize(static_cast<qsizetype>(argb.width()) * argb.height() * 4);
  auto* out = reinterpret_cast<quint32*>(icon.pixels.data());
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const quint32*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x)
      *out++ = qToBigEndian(line[x]);
  }
  return icon;
}

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierIcon& icon) {
  // The field order width, height, pixels must match operator>> below.
  argument.beginStructure();
  argument << icon.width << icon.height << icon.pixels;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierIcon& icon) {
  argument.beginStructure();
  argument >> icon.width >> icon.height >> icon.pixels;
  argument.endStructure();
  return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierToolTip& toolTip) {
  argument.beginStructure();
  argument << toolTip.iconName << toolTip.icon << toolTip.title << toolTip.description;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierToolTip& toolTip) {
  argument.beginStructure();
  argument >> toolTip.iconName >> toolTip.icon >> toolTip.title >> toolTip.description;
  argument.endStructure();
  return argument;
}

void StatusNotifierItem::registerTypes() {
  // The function-local static runs the lambda once per process, however many items are built.
  static const bool registered = [] {
    qDBusRegisterMetaType<StatusNotifierIcon>();
    qDBusRegisterMetaType<StatusNotifierIcons>();
    qDBusRegisterMetaType<StatusNotifierToolTip>();
    return true;
  }();
  (void)registered;
}

StatusNotifierItem::StatusNotifierItem(QObject* parent) : QObject(parent) { registerTypes(); }

void StatusNotifierItem::setAppearance(const QImage& icon, const QString& toolTipTitle, const QString& toolTipText,
                                       const QString& label) {
  StatusNotifierIcons icons;
  // Two square pictures, 22 and 44 pixels, are offered. KeepAspectRatio means a non-square source
  // gives one side smaller than the requested size.
  for (int side : {22, 44})
    icons.append(StatusNotifierIcon::fromImage(icon.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  // The bytes of the 22-pixel picture stand for the whole set when deciding whether to emit
  // NewIcon.
  QByteArray key = icons.isEmpty() ? QByteArray() : icons.front().pixels;
  if (key != iconKey_) {
    iconKey_ = key;
    icons_ = icons;
    emit NewIcon();
  }
  // Hosts read the description as markup that may name images by path; the meeting title in
  // it stays text.
  QString description = toolTipText.toHtmlEscaped();
  // The comparison uses the escaped text, so a repeated call with the same plain text emits
  // nothing.
  if (toolTip_.title != toolTipTitle || toolTip_.description != description) {
    toolTip_.title = toolTipTitle;
    toolTip_.description = description;
    emit NewToolTip();
  }
  if (label_ != label) {
    label_ = label;
    // The guide is sent with every new label so hosts can size the item for the widest countdown.
    emit XAyatanaNewLabel(label_, labelGuide());
  }
}

void StatusNotifierItem::Activate(int x, int y) { activate(x, y); }
void StatusNotifierItem::SecondaryActivate(int x, int y) { activate(x, y); }
void StatusNotifierItem::ContextMenu(int x, int y) { activate(x, y); }
// Scrolling over the item is ignored.
void StatusNotifierItem::Scroll(int, const QString&) {}

void StatusNotifierItem::activate(int x, int y) {
  if (onActivate)
    onActivate(QPoint(x, y));
}

}  // namespace pondrel
