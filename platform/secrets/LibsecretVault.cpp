#include "platform/secrets/LibsecretVault.h"

#include <QAbstractEventDispatcher>
#include <QTimer>

// GLib's headers use "signals" as a name, which Qt's keyword would turn into "public".
#undef signals
#include <libsecret/secret.h>

#include <coroutine>

// Why the asynchronous API rather than the blocking one on a worker thread: a blocking call
// stuck in a prompt nobody answers cannot always be given up, and would hold every later
// call behind it. Asynchronous calls each carry their own cancellable and time limit, and a
// stuck one holds nothing else up.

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

SecretVault::Answer timedOut() { return failure("The keyring did not answer in time."); }

/// One call to the keyring, of one or more asynchronous steps, under one cancellable and
/// one time limit. Each step resumes the call with its result, or with none once the time
/// limit has passed (then the step is cancelled, and its late result is dropped).
class Call : public std::enable_shared_from_this<Call> {
public:
  static std::shared_ptr<Call> start(std::chrono::milliseconds limit) {
    std::shared_ptr<Call> call(new Call());
    std::weak_ptr<Call> weak = call;
    // Outlives a call that finished in time, and then does nothing.
    QTimer::singleShot(limit, [weak] {
      if (auto alive = weak.lock())
        alive->expire();
    });
    return call;
  }

  ~Call() {
    g_cancellable_cancel(cancellable_);
    g_object_unref(cancellable_);
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  GCancellable* cancellable() const { return cancellable_; }

  /// The callback and its data for the next step's asynchronous call; the data keeps the
  /// call alive until the callback, which GIO always makes exactly once.
  static void finished(GObject*, GAsyncResult* result, gpointer data) {
    auto* holder = static_cast<std::shared_ptr<Call>*>(data);
    std::shared_ptr<Call> call = std::move(*holder);
    delete holder;
    call->complete(G_ASYNC_RESULT(g_object_ref(result)));
  }
  gpointer begin() {
    done_ = false;
    result_ = nullptr;
    return new std::shared_ptr<Call>(shared_from_this());
  }

  /// co_await this after starting a step: the step's result (owned by the caller), or null
  /// when the time limit passed first.
  auto next() {
    struct Awaiter {
      Call& call;
      bool await_ready() const noexcept { return call.done_; }
      void await_suspend(std::coroutine_handle<> waiter) { call.waiter_ = waiter; }
      GAsyncResult* await_resume() const noexcept { return std::exchange(call.result_, nullptr); }
    };
    return Awaiter{*this};
  }

private:
  Call() : cancellable_(g_cancellable_new()) {}

  void complete(GAsyncResult* result) {
    if (done_) {
      g_object_unref(result);
      return;
    }
    settle(result);
  }

  void expire() {
    g_cancellable_cancel(cancellable_);
    if (!done_)
      settle(nullptr);
  }

  void settle(GAsyncResult* result) {
    done_ = true;
    result_ = result;
    if (auto waiter = std::exchange(waiter_, {}))
      waiter.resume();
  }

  GCancellable* cancellable_;
  bool done_ = false;
  GAsyncResult* result_ = nullptr;
  std::coroutine_handle<> waiter_;
};

/// Frees a GAsyncResult at the end of a scope.
struct ResultRef {
  GAsyncResult* result;
  ~ResultRef() {
    if (result)
      g_object_unref(result);
  }
};

}  // namespace

/// The opened service, kept between calls; a failed call drops it, so a keyring that was
/// restarted or started late is found again by the next call.
struct LibsecretVault::Connection {
  SecretService* service = nullptr;

  ~Connection() { forget(); }
  void forget() { g_clear_object(&service); }
};

namespace {

/// The service of `connection`, opened within `call` when there is none yet; null with the
/// failure in `answer` otherwise. Gives a new reference.
QCoro::Task<SecretService*> openService(std::shared_ptr<LibsecretVault::Connection> connection,
                                        std::shared_ptr<Call> call, SecretVault::Answer& answer) {
  if (!LibsecretVault::runsOnGlibLoop()) {
    answer = failure("The keyring cannot be reached from this event loop.");
    co_return nullptr;
  }
  if (connection->service)
    co_return SECRET_SERVICE(g_object_ref(connection->service));
  secret_service_open(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, call->cancellable(), &Call::finished,
                      call->begin());
  ResultRef opened{co_await call->next()};
  if (!opened.result) {
    answer = timedOut();
    co_return nullptr;
  }
  GError* error = nullptr;
  SecretService* service = secret_service_open_finish(opened.result, &error);
  if (!service) {
    answer = failure(error);
    co_return nullptr;
  }
  if (!connection->service)
    connection->service = SECRET_SERVICE(g_object_ref(service));
  co_return service;
}

/// Gives back a call's reference to the service and drops the kept one, so that the next
/// call opens the service again.
SecretVault::Answer dropped(SecretService* secrets, LibsecretVault::Connection& connection,
                            SecretVault::Answer answer) {
  g_object_unref(secrets);
  connection.forget();
  return answer;
}

}  // namespace

LibsecretVault::LibsecretVault() : LibsecretVault(Limits()) {}

LibsecretVault::LibsecretVault(Limits limits) : connection_(std::make_shared<Connection>()), limits_(limits) {}

LibsecretVault::~LibsecretVault() = default;

bool LibsecretVault::runsOnGlibLoop() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  return dispatcher && dispatcher->inherits("QEventDispatcherGlib");
}

QCoro::Task<SecretVault::Answer> LibsecretVault::load(std::string service, std::string account) {
  std::shared_ptr<Connection> connection = connection_;
  std::shared_ptr<Call> call = Call::start(limits_.lookup);
  Answer answer;
  SecretService* secrets = co_await openService(connection, call, answer);
  if (!secrets)
    co_return answer;
  Attributes attributes(service, account);
  // Without SECRET_SEARCH_UNLOCK: locked items come back locked instead of raising a prompt.
  secret_service_search(secrets, itemSchema(), attributes.table(), SECRET_SEARCH_LOAD_SECRETS, call->cancellable(),
                        &Call::finished, call->begin());
  ResultRef searched{co_await call->next()};
  if (!searched.result) {
    co_return dropped(secrets, *connection, timedOut());
  }
  GError* error = nullptr;
  GList* items = secret_service_search_finish(secrets, searched.result, &error);
  g_object_unref(secrets);
  if (error) {
    g_list_free_full(items, g_object_unref);
    connection->forget();
    co_return failure(error);
  }
  if (!items)
    co_return Answer::missing();

  auto* item = static_cast<SecretItem*>(items->data);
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
  co_return answer;
}

QCoro::Task<SecretVault::Answer> LibsecretVault::save(std::string service, std::string account, std::string secret) {
  std::shared_ptr<Connection> connection = connection_;
  std::shared_ptr<Call> call = Call::start(limits_.prompt);
  Answer answer;
  SecretService* secrets = co_await openService(connection, call, answer);
  if (!secrets)
    co_return answer;
  Attributes attributes(service, account);
  std::string label = "Pondrel (" + service + ", " + account + ")";
  SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
  secret_service_store(secrets, itemSchema(), attributes.table(), SECRET_COLLECTION_DEFAULT, label.c_str(), value,
                       call->cancellable(), &Call::finished, call->begin());
  secret_value_unref(value);
  ResultRef stored{co_await call->next()};
  if (!stored.result) {
    co_return dropped(secrets, *connection, timedOut());
  }
  GError* error = nullptr;
  gboolean done = secret_service_store_finish(secrets, stored.result, &error);
  g_object_unref(secrets);
  if (!done) {
    connection->forget();
    co_return failure(error);
  }
  co_return Answer::success();
}

QCoro::Task<SecretVault::Answer> LibsecretVault::remove(std::string service, std::string account) {
  std::shared_ptr<Connection> connection = connection_;
  // Deleting a locked item asks to unlock it first.
  std::shared_ptr<Call> call = Call::start(limits_.prompt);
  Answer answer;
  SecretService* secrets = co_await openService(connection, call, answer);
  if (!secrets)
    co_return answer;
  Attributes attributes(service, account);
  secret_service_clear(secrets, itemSchema(), attributes.table(), call->cancellable(), &Call::finished, call->begin());
  ResultRef cleared{co_await call->next()};
  if (!cleared.result) {
    co_return dropped(secrets, *connection, timedOut());
  }
  GError* error = nullptr;
  gboolean removed = secret_service_clear_finish(secrets, cleared.result, &error);
  g_object_unref(secrets);
  if (error) {
    connection->forget();
    co_return failure(error);
  }
  co_return removed ? Answer::success() : Answer::missing();
}

}  // namespace pondrel
