/*
 * Turns an incoming pondrel link into a command, and builds the timer, pause, resume and cancel
 * links. `parse` checks the scheme, takes the command from the host or else from the path, reads
 * query values through `QueryMap`, and hands each command to its reader. Alert links are rebuilt
 * as a JSON message and go through the same parsing as any attention message. An unknown command,
 * or any failed reading, gives no command.
 */
#include "core/model/PondrelLink.h"

#include "core/base/Json.h"
#include "core/base/Text.h"
#include "core/model/AttentionMessage.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>

namespace pondrel {

namespace {

// Query values by lower-cased name; the first occurrence of a name wins, and reading a value
// trims it (an item without a value reads as empty). A "%00" in a value is dropped: the texts
// are stored and shown, and a NUL would cut them short in the places that read C strings.
class QueryMap {
public:
  explicit QueryMap(const Url& link) {
    for (auto& item : link.queryItems()) {
      std::string value = item.value.value_or("");
      std::erase(value, '\0');
      values_.try_emplace(text::lowercased(item.name), std::move(value));
    }
  }

  std::string read(const std::string& name) const {
    auto found = values_.find(name);
    return found == values_.end() ? std::string() : text::trimmed(found->second);
  }

private:
  std::map<std::string, std::string> values_;
};

// When the link has no host, the command comes from the path with its leading and trailing slashes
// cut, e.g. "/timer/" gives "timer". The command is lower-cased, so "Timer" matches too; a command
// that fails to percent-decode rejects the link.
std::optional<std::string> command(const Url& link) {
  std::string_view raw = link.host();
  if (raw.empty()) {
    raw = link.path();
    std::size_t first = raw.find_first_not_of('/');
    // A path made only of slashes, or an empty one, gives an empty command, which matches no
    // command.
    raw =
        first == std::string_view::npos ? std::string_view() : raw.substr(first, raw.find_last_not_of('/') - first + 1);
  }
  auto decoded = Url::percentDecode(raw);
  if (!decoded)
    return std::nullopt;
  return text::lowercased(*decoded);
}

// A decimal integer (optional sign, digits only, within range) above 0, capped at 1440. An
// empty value takes the default when there is one.
std::optional<int> readMinutes(const std::string& value, std::optional<int> fallback) {
  // An empty value returns the fallback: none for a timer, 60 for a pause.
  if (value.empty())
    return fallback;
  std::string_view digits = value;
  bool negative = false;
  if (digits.front() == '+' || digits.front() == '-') {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // Only ASCII digits pass after the sign, so "1.5" or "10m" reject the link.
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::uint64_t number = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // from_chars fails on values too large for 64 bits, and the INT64_MAX check also rejects
  // anything above that, e.g. "99999999999999999999" fails while "5000" passes.
  if (error != std::errc() || end != digits.data() + digits.size() || number > INT64_MAX)
    return std::nullopt;
  // The sign is checked only after the digits parse, so "-0", "-5" and "0" are all rejected.
  if (negative || number == 0)
    return std::nullopt;
  // The cap comes before the cast, which keeps the cast in range: "5000" gives 1440.
  return static_cast<int>(std::min<std::uint64_t>(number, PondrelLink::maxMinutes));
}

// A missing title rejects the link and the source defaults to "Shortcut". Without an id, one is
// built from source and title, so sending the same link again replaces the earlier alert in the
// queue instead of adding a second one.
std::optional<PondrelLink> alertLink(const QueryMap& query, Date now) {
  std::string title = query.read("title");
  if (title.empty())
    return std::nullopt;
  std::string source = query.read("source");
  if (source.empty())
    source = "Shortcut";
  std::string id = query.read("id");
  if (id.empty())
    id = "link|" + source + "|" + title;
  // A long given id is cut to the message limit here, whereas a done link with a too-long id is
  // rejected.
  Json message = {
      {"id", text::prefix(id, AttentionMessage::maxIDLength)},
      {"source", source},
      {"title", title},
      {"body", query.read("body")},
  };
  // Links may only open web pages, although agent messages may open agent applications.
  if (auto open = Url::parse(query.read("open"))) {
    // Any other scheme, or an open value that does not parse, leaves the alert with nothing to
    // open.
    std::string openScheme = text::lowercased(open->scheme());
    if (openScheme == "https" || openScheme == "http")
      message["open"] = open->text();
  }
  // The message is validated as any attention message would be, with `now` as its arrival time; a
  // result of any kind other than alert is refused.
  auto parsed = AttentionMessage::parseValue(message, now);
  if (!parsed || parsed->kind != AttentionMessage::Kind::alert)
    return std::nullopt;
  return PondrelLink::makeAlert(std::move(parsed->alert));
}

std::optional<PondrelLink> resolveLink(const QueryMap& query) {
  std::string id = query.read("id");
  // The length is counted in characters, not bytes.
  if (id.empty() || text::characterCount(id) > AttentionMessage::maxIDLength)
    return std::nullopt;
  return PondrelLink::makeResolve(std::move(id));
}

// Minutes are clamped to 1 to 1440 before writing, the same range readMinutes accepts, so a built
// link parses back to the same value.
Url minutesURL(std::string_view command, int minutes) {
  return Url::build(PondrelLink::scheme, command, {},
                    {{"minutes", std::to_string(PondrelLink::clampedMinutes(minutes))}});
}

}  // namespace

std::optional<PondrelLink> PondrelLink::parse(const Url& link, Date now) {
  // The scheme compares without regard to case.
  if (text::lowercased(link.scheme()) != scheme)
    return std::nullopt;
  auto name = command(link);
  if (!name)
    return std::nullopt;
  QueryMap query(link);
  if (*name == "alert")
    return alertLink(query, now);
  if (*name == "done")
    return resolveLink(query);
  if (*name == "timer") {
    auto minutes = readMinutes(query.read("minutes"), std::nullopt);
    return minutes ? std::optional(makeStartTimer(*minutes)) : std::nullopt;
  }
  if (*name == "pause") {
    auto minutes = readMinutes(query.read("minutes"), defaultPauseMinutes);
    return minutes ? std::optional(makePause(*minutes)) : std::nullopt;
  }
  if (*name == "cancel-timer")
    return makeCancelTimer();
  if (*name == "resume")
    return makeResume();
  return std::nullopt;
}

// Example: 0 gives 1 and 2000 gives 1440.
int PondrelLink::clampedMinutes(int minutes) { return std::clamp(minutes, 1, maxMinutes); }

Url PondrelLink::timerURL(int minutes) { return minutesURL("timer", minutes); }

Url PondrelLink::pauseURL(int minutes) { return minutesURL("pause", minutes); }

Url PondrelLink::resumeURL() { return Url::build(scheme, "resume"); }

Url PondrelLink::cancelTimerURL() { return Url::build(scheme, "cancel-timer"); }

}  // namespace pondrel
