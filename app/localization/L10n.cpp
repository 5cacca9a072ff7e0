/*
 * Implements catalog lookup, placeholder filling and locale choice. format looks up the key, picks
 * a plural form with ICU's rules for the catalog's locale from the first integer value, and hands
 * the pattern to fillValues. current returns the catalog of the innermost live Scope if there is
 * one, otherwise a catalog chosen once from the environment. Only the English catalog ships, and
 * its table holds just the singular forms.
 */
#include "app/localization/L10n.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace pondrel::L10n {

struct Catalog::PluralRules {
  std::unique_ptr<icu::PluralRules> rules;

  // Without rules, for instance after ICU failed to load them, every number falls into "other".
  std::string category(long long number) const {
    if (!rules)
      return "other";
    std::string keyword;
    rules->select(static_cast<double>(number)).toUTF8String(keyword);
    return keyword;
  }
};

namespace {

// Set and restored by Scope, so nested scopes behave as a stack.
const Catalog* activeOverride = nullptr;

/// English needs singular forms only where a count can be 1.
Table englishTable() {
  auto counted = [](std::string other, std::string one) { return Entry{std::move(other), {{"one", std::move(one)}}}; };
  Table table;
  for (auto& [other, one] : std::initializer_list<std::pair<std::string, std::string>>{
           {"%lld seconds", "%lld second"},
           {"%lld minutes", "%lld minute"},
           {"%lld hours", "%lld hour"},
           {"%lld meetings today", "%lld meeting today"},
           {"%lld minutes before", "%lld minute before"},
           {"%lld seconds before", "%lld second before"},
           {"%lld more are waiting on you.", "%lld more is waiting on you."},
           {"%lld other meetings start at the same time.", "%lld other meeting starts at the same time."},
           {"Timer set for %lld minutes.", "Timer set for %lld minute."},
       })
    table.emplace(other, counted(other, one));
  return table;
}

std::string valueText(const Value& value) {
  if (const auto* number = std::get_if<long long>(&value))
    return std::to_string(*number);
  return std::get<std::string>(value);
}

/// Length of the conversion after "%" and any "N$" at `pattern[at]`, or 0 for none.
std::size_t conversionLength(std::string_view pattern, std::size_t at) {
  // Only these conversions are recognised; "%s" or "%f" gives 0, and the '%' is then copied
  // literally.
  for (std::string_view conversion : {"lld", "llu", "ld", "lu", "d", "i", "u", "@"})
    if (pattern.substr(at, conversion.size()) == conversion)
      return conversion.size();
  return 0;
}

std::string fillValues(std::string_view pattern, const Value* values, std::size_t count) {
  std::string out;
  out.reserve(pattern.size() + 16);
  std::size_t nextValue = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      out += pattern[i];
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    std::size_t at = i + 1;
    std::size_t position = 0;
    bool numbered = false;
    std::size_t digits = at;
    while (digits < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[digits])) && digits - at < 3)
      position = position * 10 + static_cast<std::size_t>(pattern[digits++] - '0');
    // The digits count only when a '$' follows and the position is at least 1. For "%5 min" the
    // digits are dropped, no conversion follows, the '%' is copied, and the loop copies "5 min".
    if (digits > at && digits < pattern.size() && pattern[digits] == '$' && position >= 1) {
      numbered = true;
      at = digits + 1;
    }
    std::size_t length = conversionLength(pattern, at);
    if (length == 0) {
      out += '%';
      continue;
    }
    // Numbered placeholders do not advance nextValue; "%2$@ %1$@" with "a", "b" gives "b a".
    std::size_t index = numbered ? position - 1 : nextValue++;
    // A missing value writes nothing.
    if (index < count)
      out += valueText(values[index]);
    // Moves to the conversion's last character; the loop's increment steps past it.
    i = at + length - 1;
  }
  return out;
}

std::string normalisedLocale(std::string_view raw) {
  // Drops the codeset and modifier and uses dashes: "de_DE.UTF-8" becomes "de-DE".
  std::string name(raw.substr(0, raw.find_first_of(".@")));
  std::replace(name.begin(), name.end(), '_', '-');
  if (name.empty() || name == "C" || name == "POSIX")
    return {};
  return name;
}

std::string lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string_view languageOf(std::string_view locale) { return locale.substr(0, locale.find('-')); }

}  // namespace

Catalog::Catalog(std::string locale, Table table) : locale_(std::move(locale)), table_(std::move(table)) {
  UErrorCode status = U_ZERO_ERROR;
  auto plurals = std::make_shared<PluralRules>();
  plurals->rules.reset(icu::PluralRules::forLocale(icu::Locale::forLanguageTag(locale_, status), status));
  // On failure the rules stay empty, so every count uses the entry's other form.
  if (U_FAILURE(status))
    plurals->rules.reset();
  plurals_ = std::move(plurals);
}

std::string Catalog::text(std::string_view key) const { return format(key, {}); }

std::string Catalog::format(std::string_view key, std::initializer_list<Value> values) const {
  std::string_view pattern = key;
  if (auto found = table_.find(key); found != table_.end()) {
    const Entry& entry = found->second;
    pattern = entry.other;
    // The form is chosen by the first integer among the values, which need not be the first value.
    auto firstNumber = std::find_if(values.begin(), values.end(),
                                    [](const Value& value) { return std::holds_alternative<long long>(value); });
    if (firstNumber != values.end() && !entry.plural.empty()) {
      // In English, 1 selects "one" and its singular form; 5 selects "other", which has no plural
      // entry, so entry.other stays.
      auto form = entry.plural.find(plurals_->category(std::get<long long>(*firstNumber)));
      if (form != entry.plural.end())
        pattern = form->second;
    }
  }
  return fillValues(pattern, values.begin(), values.size());
}

std::string fill(std::string_view pattern, std::initializer_list<Value> values) {
  return fillValues(pattern, values.begin(), values.size());
}

std::vector<std::string> availableLocales() { return {"en"}; }

Catalog shippedCatalog(std::string_view locale) {
  (void)locale;
  return Catalog("en", englishTable());
}

std::vector<std::string> preferredLocales() {
  std::vector<std::string> preferred;
  // LANGUAGE is a colon-separated list; empty or C entries are skipped.
  if (const char* language = std::getenv("LANGUAGE")) {
    std::string_view list(language);
    while (!list.empty()) {
      auto colon = list.find(':');
      if (auto name = normalisedLocale(list.substr(0, colon)); !name.empty())
        preferred.push_back(name);
      list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
  }
  // Only the first non-empty variable counts, even when it names none; with LC_ALL=C, LANG is not
  // read.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value)
      continue;
    if (auto name = normalisedLocale(value); !name.empty())
      preferred.push_back(name);
    break;
  }
  return preferred;
}

std::string chooseLocale(const std::vector<std::string>& preferred, const std::vector<std::string>& available) {
  for (const auto& wanted : preferred) {
    // For each wanted locale an exact match, ignoring case, comes before a match by language, so
    // the user's order wins over match quality.
    for (const auto& candidate : available)
      if (lowercase(candidate) == lowercase(wanted))
        return candidate;
    for (const auto& candidate : available)
      if (lowercase(candidate) == lowercase(std::string(languageOf(wanted))))
        return candidate;
  }
  return "en";
}

const Catalog& current() {
  if (activeOverride)
    return *activeOverride;
  // Built once; later changes to the environment have no effect.
  static const Catalog shipped = shippedCatalog(chooseLocale(preferredLocales(), availableLocales()));
  return shipped;
}

QLocale qLocale() { return QLocale(QString::fromStdString(locale())); }

// The copy lives on the heap, so the pointer held by activeOverride stays valid; scopes must end
// in reverse order for each to restore its predecessor.
Scope::Scope(Catalog catalog) : catalog_(std::make_unique<Catalog>(std::move(catalog))), previous_(activeOverride) {
  activeOverride = catalog_.get();
}

Scope::~Scope() { activeOverride = previous_; }

}  // namespace pondrel::L10n
