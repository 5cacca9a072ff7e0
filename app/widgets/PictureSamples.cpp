/*
 * Builds three sample alerts through one lambda that fills the shared fields, each wanting a
 * takeover; only the question then gets a body and a link.
 */
#include "app/widgets/PictureSamples.h"

#include <string>
#include <utility>

namespace pondrel::PictureSamples {

std::vector<AttentionAlert> sampleAlerts(Date now) {
  auto alert = [now](std::string id, AttentionAlert::Kind kind, std::string title, double ago) {
    AttentionAlert result;
    result.id = std::move(id);
    result.source = "Claude";
    result.kind = kind;
    result.title = std::move(title);
    // ago is subtracted from now, so 420, 1560 and 3840 give the 7, 26 and 64 minutes the header
    // names.
    result.createdAt = now - ago;
    result.wantsTakeover = true;
    return result;
  };
  AttentionAlert question = alert("s1", AttentionAlert::Kind::question, "Billing tests cleanup", 420);
  question.body = "Two tests still fail because the sample data is out of date. Should I update the sample data too?";
  question.openURL = Url::parse("claude://session/billing-tests-cleanup");
  return {question, alert("s2", AttentionAlert::Kind::finished, "Changelog draft", 1560),
          alert("s3", AttentionAlert::Kind::approval, "Signup page copy", 3840)};
}

}  // namespace pondrel::PictureSamples
