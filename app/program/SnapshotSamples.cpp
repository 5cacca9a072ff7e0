/*
 * Supplies the offline account server and the look and timing helpers of the picture modes. Every
 * server call finishes at once without the network: code requests and sign-ins fail as network
 * errors, sign-out succeeds and sends reach zero phones.
 */
#include "app/program/SnapshotSamples.h"

#include <QApplication>
#include <QEventLoop>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

namespace pondrel::SnapshotSamples {

QCoro::Task<AccountServerResult<Done>> OfflineServer::requestCode(std::string) {
  co_return AccountServerError::network;
}

QCoro::Task<AccountServerResult<AccountServing::SignInAnswer>> OfflineServer::signIn(std::string, std::string,
                                                                                     std::string, std::string) {
  co_return AccountServerError::network;
}

QCoro::Task<AccountServerResult<Done>> OfflineServer::signOut(std::string) { co_return Done{}; }

QCoro::Task<AccountServerResult<int>> OfflineServer::sendToPhones(std::string, std::string, std::string,
                                                                  std::optional<std::string>) {
  co_return 0;
}

void useLightPalette() {
  // Fusion's own palette is the light one; the platform theme may prefer a dark scheme.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
    QApplication::setStyle(fusion);
  // Uses the standard palette of whatever style is current; if Fusion could not be created, it is
  // the previous style's palette.
  QApplication::setPalette(QApplication::style()->standardPalette());
}

void settle(double seconds) {
  QEventLoop loop;
  // Fractions of a millisecond are truncated, so 0.0005 seconds gives a 0 ms timer.
  QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace pondrel::SnapshotSamples
