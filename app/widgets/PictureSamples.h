#pragma once

#include "core/base/Date.h"
#include "core/model/AttentionAlert.h"

#include <vector>

/// Sample content that several picture jobs draw.
namespace pondrel::PictureSamples {

/// The three sample alerts from "Claude": a question with a body and a link, a finished
/// session and an approval, created 7, 26 and 64 minutes before `now`.
std::vector<AttentionAlert> sampleAlerts(Date now);

}  // namespace pondrel::PictureSamples
