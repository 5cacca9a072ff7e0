#pragma once

#include <QLocale>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// The one lookup every user-visible text of the application goes through. A text's key is
/// its English wording, with "%lld" where an integer goes and "%@" where a text goes; a
/// sentence with inserted values is one entry. A key without an entry shows the English key
/// with its values filled in. Translations may reorder values with "%1$@", "%2$lld".
namespace pondrel::L10n {

/// One inserted value: an integer for "%lld", a text for "%@".
using Value = std::variant<long long, std::string>;

/// The wordings of one key. An entry may give a form per plural category of the locale
/// ("one", "few", "many", …), chosen by the first integer among the values; `other` is the
/// form for every category without one of its own.
struct Entry {
  std::string other;
  std::map<std::string, std::string, std::less<>> plural = {};
};

using Table = std::map<std::string, Entry, std::less<>>;

/// A locale with its table.
class Catalog {
public:
  Catalog(std::string locale, Table table);

  /// The locale identifier, such as "en" or "de-DE".
  const std::string& locale() const { return locale_; }

  /// The text of a key without values.
  std::string text(std::string_view key) const;
  /// The text of a key with its values inserted in order.
  std::string format(std::string_view key, std::initializer_list<Value> values) const;

private:
  struct PluralRules;
  std::string locale_;
  Table table_;
  std::shared_ptr<const PluralRules> plurals_;
};

/// The application's catalog: the best of the shipped locales for the user's environment
/// (LANGUAGE, then LC_ALL, LC_MESSAGES or LANG), "en" when none fits; made once.
const Catalog& current();

inline std::string text(std::string_view key) { return current().text(key); }
inline std::string format(std::string_view key, std::initializer_list<Value> values) {
  return current().format(key, values);
}
inline const std::string& locale() { return current().locale(); }
/// The same locale for Qt's number, date and time formatting.
QLocale qLocale();

/// The locales that have a catalog, "en" first.
std::vector<std::string> availableLocales();
/// The shipped catalog of one of `availableLocales()`; the English one for any other.
Catalog shippedCatalog(std::string_view locale);

/// The user's preferred locales from the environment, most preferred first, normalised to
/// identifiers such as "de-DE"; "C" and "POSIX" name none.
std::vector<std::string> preferredLocales();
/// The first preferred locale that is available, matching exactly or by language alone
/// ("de-AT" takes "de"); "en" when none is.
std::string chooseLocale(const std::vector<std::string>& preferred, const std::vector<std::string>& available);

/// Inserts values into a text with "%lld", "%@", "%d", "%%" and numbered placeholders.
/// A placeholder without a value becomes empty; a value of the other kind is written as
/// it is. Never fails.
std::string fill(std::string_view pattern, std::initializer_list<Value> values);

/// Makes `catalog` the current one while the scope lives (a picture job drawn in a chosen
/// language, or a test); scopes nest.
class Scope {
public:
  explicit Scope(Catalog catalog);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

private:
  std::unique_ptr<Catalog> catalog_;
  const Catalog* previous_;
};

}  // namespace pondrel::L10n
