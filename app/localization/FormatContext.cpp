#include "app/localization/FormatContext.h"

#include "platform/system/SystemCalendar.h"
#include "platform/system/SystemClock.h"

namespace pondrel {

namespace {

const FormatContext* activeOverride = nullptr;

}  // namespace

QLocale FormatContext::timeLocale(const QLocale& locale) {
  if (locale.language() == QLocale::C)
    return QLocale(QLocale::English, QLocale::UnitedStates);
  return locale;
}

FormatContext FormatContext::system() { return {timeLocale(QLocale::system()), SystemCalendar::current(), SystemClock::now}; }

FormatContext FormatContext::current() { return activeOverride ? *activeOverride : system(); }

FormatContext::Scope::Scope(FormatContext context)
    : context_(std::make_unique<FormatContext>(std::move(context))), previous_(activeOverride) {
  context_->locale = timeLocale(context_->locale);
  activeOverride = context_.get();
}

FormatContext::Scope::~Scope() { activeOverride = previous_; }

}  // namespace pondrel
