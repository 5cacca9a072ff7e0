#include "platform/system/QSettingsDefaults.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/DataFolder.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>

namespace pondrel {

namespace {

QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// Named outright: QSettings' own user-scope name for the INI format ends in ".ini".
QSettingsDefaults::QSettingsDefaults()
    : QSettingsDefaults(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                            QStringLiteral("/Pondrel/Pondrel.conf"),
                        Folder::own) {}

QSettingsDefaults::QSettingsDefaults(const QString& filePath) : QSettingsDefaults(filePath, Folder::callers) {}

QSettingsDefaults::QSettingsDefaults(const QString& filePath, Folder folder)
    : settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat)), folder_(folder) {
  saves_.holdUpdatesOf(*settings_);
}

QSettingsDefaults::~QSettingsDefaults() { saves_.flush(); }

void QSettingsDefaults::save() {
  const std::filesystem::path file = QFileInfo(settings_->fileName()).absoluteFilePath().toStdString();
  const std::filesystem::path folder = file.parent_path();
  std::error_code error;
  // Made before QSettings makes it with the ordinary permissions; while it is 0700 nobody
  // else can open the new file in the moment before it is tightened below.
  if (folder_ == Folder::own || !std::filesystem::exists(folder, error))
    DataFolder::makePrivate(folder);
  // Tightened first as well, so the replacement written next takes over a private file.
  AtomicFile::restrictToOwner(file);
  settings_->sync();
  AtomicFile::restrictToOwner(file);
}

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
  saves_.request();
}

void QSettingsDefaults::remove(std::string_view key) {
  // QSettings reads an empty key as "everything".
  if (key.empty())
    return;
  settings_->remove(toQString(key));
  saves_.request();
}

}  // namespace pondrel
