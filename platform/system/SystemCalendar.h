#pragma once

#include "core/base/Calendar.h"

namespace pondrel::SystemCalendar {

/// The calendar of the machine's current zone (TZ, else the system setting), falling back to
/// UTC when the zone is unknown to the zone database. Read afresh on each call, so a zone
/// change shows at the next read; the core library never reads it and is handed the result.
Calendar current();

}  // namespace pondrel::SystemCalendar
