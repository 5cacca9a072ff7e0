#pragma once

#include "core/base/Date.h"
#include "core/ics/BlockList.h"
#include "core/ics/RawRecord.h"

#include <cstddef>
#include <functional>

namespace pondrel::ics {

/// Takes one occurrence: its record's index, its start and its end; answers how many
/// occurrences have been kept so far.
using OccurrenceSink = std::function<std::size_t(std::size_t record, Date start, Date end)>;

/// Calls `emit` for every occurrence of `records` in [from, to), record by record in file
/// order, and stops at the meeting cap. Instances sent on their own replace the starts of
/// their series, and the feed's whole expansion shares one budget of rule periods.
void expand(const BlockList<RawRecord>& records, Date from, Date to, const OccurrenceSink& emit);

}  // namespace pondrel::ics
