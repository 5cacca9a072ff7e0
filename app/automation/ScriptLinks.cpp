/*
 * Builds the pondrel links for a script's own alerts: raising one with a title and optional texts,
 * and clearing it by the same derived id.
 */
#include "app/automation/ScriptLinks.h"

#include "core/base/Text.h"
#include "core/model/PondrelLink.h"

#include <vector>

namespace pondrel::ScriptLinks {

// For example, a title of "  Laundry \n" gives "script|Laundry". The cut counts the prefix, so at
// most 193 characters of the title remain.
std::string alertID(std::string_view title) { return text::prefix("script|" + text::trimmed(title), maxIDLength); }

std::optional<Url> alertURL(std::string_view title, const std::optional<std::string>& body,
                            const std::optional<std::string>& open) {
  // The title goes in untrimmed for display, while the id uses the trimmed title. Showing "Laundry
  // " and clearing "Laundry" therefore address the same alert.
  std::vector<QueryItem> items{
      {"title", std::string(title)}, {"source", std::string(kScriptAlertSource)}, {"id", alertID(title)}};
  // An empty body or open text is left out entirely rather than sent as an empty query value.
  if (body && !body->empty())
    items.push_back({"body", *body});
  if (open && !open->empty())
    items.push_back({"open", *open});
  // When `Url::build` returns none, `ScriptAdaptor::run` reports it as a bad request.
  return Url::build(PondrelLink::scheme, "alert", {}, items);
}

std::optional<Url> clearURL(std::string_view title) {
  return Url::build(PondrelLink::scheme, "done", {}, {{"id", alertID(title)}});
}

}  // namespace pondrel::ScriptLinks
