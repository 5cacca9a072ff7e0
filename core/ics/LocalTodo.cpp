/*
 * Reads the VTODO blocks of a calendar text into LocalTodo values. Each block is numbered in file
 * order before any filter. A block is then dropped when it is finished, when it is a single
 * instance of a repeating item, or when it has no DUE with a time of day. The rest have their
 * texts unescaped and their web address checked.
 */
#include "core/ics/LocalTodo.h"

#include "core/base/Text.h"
#include "core/ics/ICSComponent.h"
#include "core/ics/ICSText.h"
#include "core/ics/TimeValue.h"

namespace pondrel {

namespace {

using ics::Property;

std::optional<std::string> unescaped(const Property* property) {
  if (!property)
    return std::nullopt;
  return ics::unescape(property->value);
}

bool isFinished(const ICSComponent& todo) {
  if (todo.property("COMPLETED"))
    return true;
  const Property* status = todo.property("STATUS");
  if (!status)
    return false;
  // Status is compared after trimming spaces and upper-casing, so " cancelled" also counts as
  // finished.
  std::string value = text::uppercased(text::trimmedSpaces(status->value));
  return value == "COMPLETED" || value == "CANCELLED";
}

std::optional<Url> webAddress(const Property* property) {
  if (!property)
    return std::nullopt;
  // A link is kept only when it parses and names a scheme; any other value leaves url empty.
  std::optional<Url> url = Url::parse(text::trimmed(property->value));
  if (!url || url->scheme().empty())
    return std::nullopt;
  return url;
}

}  // namespace

std::vector<LocalTodo> LocalTodo::readAll(std::string_view text, const Calendar& zone) {
  std::vector<LocalTodo> todos;
  std::size_t block = 0;
  for (const ICSComponent& component : ICSComponent::readAll(text)) {
    if (component.name != "VTODO")
      continue;
    // The count goes up before the filters, so block stays the item's place among all to-do
    // blocks. With three blocks where the second is completed, the kept items get 0 and 2.
    std::size_t index = block++;
    if (isFinished(component) || component.property("RECURRENCE-ID"))
      continue;
    const Property* dueProperty = component.property("DUE");
    if (!dueProperty)
      continue;
    std::vector<ics::TimeValue> due = ics::timeValues(*dueProperty, zone);
    // Only the first DUE value counts. A date without a time, or an instant that is not finite,
    // gives no item.
    if (due.empty() || due.front().isDate || !due.front().date.isFinite())
      continue;
    LocalTodo todo;
    if (const Property* uid = component.property("UID"))
      todo.uid = text::trimmedSpaces(uid->value);
    todo.block = index;
    todo.due = due.front().date;
    todo.title = text::trimmed(unescaped(component.property("SUMMARY")).value_or(std::string()));
    todo.location = unescaped(component.property("LOCATION"));
    todo.notes = unescaped(component.property("DESCRIPTION"));
    todo.url = webAddress(component.property("URL"));
    todo.repeats = component.property("RRULE") || component.property("RDATE");
    todos.push_back(std::move(todo));
  }
  return todos;
}

}  // namespace pondrel
