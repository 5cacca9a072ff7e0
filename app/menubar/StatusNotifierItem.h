#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

namespace pondrel {

/// One picture of an icon as the tray protocol carries it: ARGB32 pixels in network byte
/// order, row by row.
struct StatusNotifierIcon {
  int width = 0;
  int height = 0;
  QByteArray pixels;

  static StatusNotifierIcon fromImage(const QImage& image);
};
using StatusNotifierIcons = QList<StatusNotifierIcon>;

struct StatusNotifierToolTip {
  QString iconName;
  StatusNotifierIcons icon;
  QString title;
  QString description;
};

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierIcon& icon);
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierIcon& icon);
QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierToolTip& toolTip);

/// The tray item on the session bus (the org.kde.StatusNotifierItem interface that KDE,
/// GNOME's AppIndicator extension, XFCE and most other panels host): a picture icon, a
/// tooltip, and the text label beside the icon that hosts supporting the Ayatana label
/// extension show. A click on the item reaches `onActivate` with the point the host gives.
/// Main thread only.
class StatusNotifierItem : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
  Q_PROPERTY(QString Category READ category)
  Q_PROPERTY(QString Id READ id)
  Q_PROPERTY(QString Title READ title)
  Q_PROPERTY(QString Status READ status)
  Q_PROPERTY(int WindowId READ windowId)
  Q_PROPERTY(QString IconName READ iconName)
  Q_PROPERTY(pondrel::StatusNotifierIcons IconPixmap READ iconPixmap)
  Q_PROPERTY(QString OverlayIconName READ emptyText)
  Q_PROPERTY(pondrel::StatusNotifierIcons OverlayIconPixmap READ noIcons)
  Q_PROPERTY(QString AttentionIconName READ emptyText)
  Q_PROPERTY(pondrel::StatusNotifierIcons AttentionIconPixmap READ noIcons)
  Q_PROPERTY(QString AttentionMovieName READ emptyText)
  Q_PROPERTY(pondrel::StatusNotifierToolTip ToolTip READ toolTip)
  Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
  Q_PROPERTY(QString XAyatanaLabel READ label)
  Q_PROPERTY(QString XAyatanaLabelGuide READ labelGuide)
  Q_PROPERTY(uint XAyatanaOrderingIndex READ orderingIndex)

public:
  static constexpr const char* kWatcherService = "org.kde.StatusNotifierWatcher";
  static constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
  static constexpr const char* kWatcherInterface = "org.kde.StatusNotifierWatcher";
  static constexpr const char* kItemPath = "/StatusNotifierItem";

  /// Registers the D-Bus types once per process.
  static void registerTypes();

  explicit StatusNotifierItem(QObject* parent = nullptr);

  /// Receives the point of a click (primary, secondary or context) in screen coordinates.
  std::function<void(QPoint)> onActivate;

  /// Sets what the item shows; signals the hosts about what changed. `toolTipText` is plain
  /// text, carried escaped because hosts read the description as markup.
  void setAppearance(const QImage& icon, const QString& toolTipTitle, const QString& toolTipText, const QString& label);

  QString category() const { return QStringLiteral("ApplicationStatus"); }
  QString id() const { return QStringLiteral("pondrel"); }
  QString title() const { return QStringLiteral("Pondrel"); }
  QString status() const { return QStringLiteral("Active"); }
  int windowId() const { return 0; }
  QString iconName() const { return {}; }
  StatusNotifierIcons iconPixmap() const { return icons_; }
  StatusNotifierIcons noIcons() const { return {}; }
  QString emptyText() const { return {}; }
  StatusNotifierToolTip toolTip() const { return toolTip_; }
  bool itemIsMenu() const { return false; }
  QString label() const { return label_; }
  /// The widest label the countdown gives, so hosts can keep the item's width steady.
  QString labelGuide() const { return QStringLiteral("in 60m"); }
  uint orderingIndex() const { return 0; }

public Q_SLOTS:
  void Activate(int x, int y);
  void SecondaryActivate(int x, int y);
  void ContextMenu(int x, int y);
  void Scroll(int delta, const QString& orientation);

Q_SIGNALS:
  void NewTitle();
  void NewIcon();
  void NewToolTip();
  void NewStatus(const QString& status);
  void XAyatanaNewLabel(const QString& label, const QString& guide);

private:
  void activate(int x, int y);

  StatusNotifierIcons icons_;
  StatusNotifierToolTip toolTip_;
  QString label_;
  QByteArray iconKey_;
};

}  // namespace pondrel

Q_DECLARE_METATYPE(pondrel::StatusNotifierIcon)
Q_DECLARE_METATYPE(pondrel::StatusNotifierToolTip)
