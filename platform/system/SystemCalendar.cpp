/*
 * Builds the calendar from Qt's system zone id, with UTC when `Calendar::inZone` does not know
 * that id.
 */
#include "platform/system/SystemCalendar.h"

#include <QByteArray>
#include <QTimeZone>

namespace pondrel::SystemCalendar {

Calendar current() {
  QByteArray id = QTimeZone::systemTimeZoneId();
  if (auto calendar = Calendar::inZone(std::string_view(id.constData(), static_cast<std::size_t>(id.size()))))
    return *calendar;
  return Calendar::utc();
}

}  // namespace pondrel::SystemCalendar
