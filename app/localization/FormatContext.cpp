/*
 * Maps the C locale to US English for time texts, and assembles the live context from the system's
 * locale, calendar and clock.
 */
#include "app/localization/FormatContext.h"

#include "platform/system/SystemCalendar.h"
#include "platform/system/SystemClock.h"

namespace pondrel {

QLocale FormatContext::timeLocale(const QLocale& locale) {
  if (locale.language() == QLocale::C)
    return QLocale(QLocale::English, QLocale::UnitedStates);
  return locale;
}

FormatContext FormatContext::system() {
  return {timeLocale(QLocale::system()), SystemCalendar::current(), SystemClock::now};
}

}  // namespace pondrel
