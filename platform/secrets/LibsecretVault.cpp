#include "platform/secrets/LibsecretVault.h"

#include <libsecret/secret.h>

namespace pondrel {

namespace {

// Items are matched by service and account alone, so an item stored by another tool with
// the same two attributes (secret-tool, say) is the same item.
const SecretSchema* itemSchema() {
  static const SecretSchema schema = [] {
    SecretSchema made{};
    made.name = "com.pondrel.Pondrel.Secret";
    made.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
    made.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    made.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    made.attributes[2] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
    return made;
  }();
  return &schema;
}

// Owns the copies of the two attribute values, which the table only points to.
class Attributes {
public:
  Attributes(std::string_view service, std::string_view account)
      : service_(service), account_(account), table_(g_hash_table_new(g_str_hash, g_str_equal)) {
    g_hash_table_insert(table_, const_cast<char*>("service"), service_.data());
    g_hash_table_insert(table_, const_cast<char*>("account"), account_.data());
  }
  ~Attributes() { g_hash_table_unref(table_); }
  Attributes(const Attributes&) = delete;
  Attributes& operator=(const Attributes&) = delete;

  GHashTable* table() const { return table_; }

private:
  std::string service_;
  std::string account_;
  GHashTable* table_;
};

SecretVault::Answer failure(GError* error) {
  auto answer = error ? SecretVault::Answer::failure(error->code, error->message)
                      : SecretVault::Answer::failure(-1, "The keyring did not answer.");
  g_clear_error(&error);
  return answer;
}

SecretVault::Answer failure(std::string reason) { return SecretVault::Answer::failure(-1, std::move(reason)); }

}  // namespace

struct LibsecretVault::Connection {
  SecretService* service = nullptr;

  ~Connection() { forget(); }

  // Opened on first use and kept; a failed call drops it, so a keyring that was restarted or
  // started late is found again by the next call.
  SecretService* open(GError** error) {
    if (!service)
      service = secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr, error);
    return service;
  }

  void forget() { g_clear_object(&service); }
};

LibsecretVault::LibsecretVault() : connection_(std::make_unique<Connection>()) {}

LibsecretVault::~LibsecretVault() = default;

SecretVault::Answer LibsecretVault::load(std::string_view service, std::string_view account) {
  GError* error = nullptr;
  SecretService* secrets = connection_->open(&error);
  if (!secrets)
    return failure(error);
  Attributes attributes(service, account);
  // Without SECRET_SEARCH_UNLOCK: locked items come back locked instead of raising a prompt.
  GList* items = secret_service_search_sync(secrets, itemSchema(), attributes.table(), SECRET_SEARCH_LOAD_SECRETS,
                                            nullptr, &error);
  if (error) {
    g_list_free_full(items, g_object_unref);
    connection_->forget();
    return failure(error);
  }
  if (!items)
    return Answer::missing();

  auto* item = static_cast<SecretItem*>(items->data);
  Answer answer;
  if (secret_item_get_locked(item)) {
    answer = failure("The keyring is locked.");
  } else if (SecretValue* value = secret_item_get_secret(item)) {
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    answer = Answer::success(std::string(bytes, length));
    secret_value_unref(value);
  } else {
    answer = failure("The keyring did not hand out the secret.");
  }
  g_list_free_full(items, g_object_unref);
  return answer;
}

SecretVault::Answer LibsecretVault::save(std::string_view service, std::string_view account, std::string_view secret) {
  GError* error = nullptr;
  SecretService* secrets = connection_->open(&error);
  if (!secrets)
    return failure(error);
  Attributes attributes(service, account);
  std::string label = "Pondrel (" + std::string(service) + ", " + std::string(account) + ")";
  SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
  gboolean stored = secret_service_store_sync(secrets, itemSchema(), attributes.table(), SECRET_COLLECTION_DEFAULT,
                                              label.c_str(), value, nullptr, &error);
  secret_value_unref(value);
  if (!stored) {
    connection_->forget();
    return failure(error);
  }
  return Answer::success();
}

SecretVault::Answer LibsecretVault::remove(std::string_view service, std::string_view account) {
  GError* error = nullptr;
  SecretService* secrets = connection_->open(&error);
  if (!secrets)
    return failure(error);
  Attributes attributes(service, account);
  gboolean removed = secret_service_clear_sync(secrets, itemSchema(), attributes.table(), nullptr, &error);
  if (error) {
    connection_->forget();
    return failure(error);
  }
  return removed ? Answer::success() : Answer::missing();
}

}  // namespace pondrel
