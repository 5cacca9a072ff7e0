#include "platform/system/QSettingsDefaults.h"

#include <QStandardPaths>

namespace pondrel {

namespace {

QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// Named outright: QSettings' own user-scope name for the INI format ends in ".ini".
QSettingsDefaults::QSettingsDefaults()
    : QSettingsDefaults(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                        QStringLiteral("/Pondrel/Pondrel.conf")) {}

QSettingsDefaults::QSettingsDefaults(const QString& filePath)
    : settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {}

std::optional<std::string> QSettingsDefaults::text(std::string_view key) const {
  if (key.empty())
    return std::nullopt;
  QVariant value = settings_->value(toQString(key));
  // A value of another kind (a list written by hand, say) is not one of ours.
  switch (value.typeId()) {
  case QMetaType::QString:
    return value.toString().toStdString();
  case QMetaType::QByteArray:
    return value.toByteArray().toStdString();
  default:
    return std::nullopt;
  }
}

void QSettingsDefaults::setText(std::string_view key, std::string_view value) {
  if (key.empty())
    return;
  settings_->setValue(toQString(key), toQString(value));
  settings_->sync();
}

void QSettingsDefaults::remove(std::string_view key) {
  // QSettings reads an empty key as "everything".
  if (key.empty())
    return;
  settings_->remove(toQString(key));
  settings_->sync();
}

}  // namespace pondrel
