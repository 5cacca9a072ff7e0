#include "app/accounts/AccountStore.h"

#include "app/accounts/AccountSignIn.h"
#include "app/accounts/KeychainTokenStore.h"
#include "core/base/Json.h"
#include "platform/secrets/SecretVault.h"
#include "platform/system/Defaults.h"

#include <algorithm>

namespace pondrel {

namespace {

// The callers of a token task that was dropped by a remove.
AccountError cancelledTask() { return AccountError::network("Cancelled"); }

}  // namespace

AccountStore::AccountStore(Defaults& defaults, SecretVault& vault, AccountSignIn& signIn, std::function<Date()> now)
    : defaults_(defaults), vault_(vault), signIn_(signIn), now_(std::move(now)), storedAccounts_(read(defaults)) {}

AccountStore::~AccountStore() {
  // Whoever still waits for a token learns that it will not come.
  for (auto& [id, outcome] : inFlight_)
    outcome->set(cancelledTask());
}

std::vector<ConnectedAccount> AccountStore::read(const Defaults& defaults) {
  auto text = defaults.text(kDefaultsKey);
  if (!text)
    return {};
  auto json = json::parse(*text);
  if (!json || !json->is_array())
    return {};
  std::vector<ConnectedAccount> accounts;
  for (const Json& element : *json) {
    ConnectedAccount account;
    if (!fromJson(element, account))
      return {};
    // Ids are unique; a hand-edited list with a repeated one keeps its first entry.
    bool known = std::any_of(accounts.begin(), accounts.end(),
                             [&](const ConnectedAccount& other) { return other.id == account.id; });
    if (!known)
      accounts.push_back(std::move(account));
  }
  return accounts;
}

void AccountStore::persist(const std::vector<ConnectedAccount>& accounts) {
  Json array = Json::array();
  for (const ConnectedAccount& account : accounts)
    array.push_back(toJson(account));
  std::string text;
  try {
    text = array.dump();
  } catch (const Json::exception&) {
    // Only text that is not UTF-8 fails to encode; then nothing is written.
    return;
  }
  defaults_.setText(kDefaultsKey, text);
}

void AccountStore::notify() {
  if (auto callback = onAccountsChange)
    callback();
}

std::vector<ConnectedAccount> AccountStore::accounts() const {
  std::lock_guard guard(lock_);
  return storedAccounts_;
}

std::set<std::string> AccountStore::accountsNeedingSignIn() const {
  std::lock_guard guard(lock_);
  return needingSignIn_;
}

std::uint64_t AccountStore::generation(const std::string& accountID) const {
  auto found = generations_.find(accountID);
  return found == generations_.end() ? 0 : found->second;
}

void AccountStore::advanceGeneration(const std::string& accountID) { ++generations_[accountID]; }

QCoro::Task<AccountResult<ConnectedAccount>> AccountStore::connect(AccountKind kind) {
  std::weak_ptr<bool> alive = alive_;
  AccountResult<TokenSet> tokens = co_await signIn_.authorize(kind);
  if (alive.expired())
    co_return AccountError::cancelled();
  if (!tokens)
    co_return tokens.error();
  AccountResult<std::string> address = co_await signIn_.email(kind, tokens.value().accessToken);
  if (alive.expired())
    co_return AccountError::cancelled();
  if (!address)
    co_return address.error();

  ConnectedAccount account = ConnectedAccount::make(kind, address.value());
  // A token task still running for the earlier sign-in finishes for its own callers only;
  // later callers start from the new tokens.
  advanceGeneration(account.id);
  inFlight_.erase(account.id);
  Result<Done, AccountError> kept = co_await keep(tokens.value(), account.id);
  if (alive.expired())
    co_return AccountError::cancelled();
  addOrReplace(account);
  notify();
  // The account works for this run; the section says that its sign-in is not kept yet.
  if (!kept)
    co_return kept.error();
  co_return account;
}

void AccountStore::addOrReplace(const ConnectedAccount& account) {
  std::vector<ConnectedAccount> copy;
  {
    std::lock_guard guard(lock_);
    auto existing = std::find_if(storedAccounts_.begin(), storedAccounts_.end(),
                                 [&](const ConnectedAccount& other) { return other.id == account.id; });
    if (existing != storedAccounts_.end())
      *existing = account;
    else
      storedAccounts_.push_back(account);
    needingSignIn_.erase(account.id);
    copy = storedAccounts_;
  }
  persist(copy);
}

QCoro::Task<Result<Done, AccountError>> AccountStore::keep(TokenSet tokens, std::string accountID) {
  std::weak_ptr<bool> alive = alive_;
  const std::uint64_t startedAt = generation(accountID);
  unsavedTokens_[accountID] = tokens;
  Result<Done, AccountError> saved = co_await KeychainTokenStore::save(vault_, tokens, accountID);
  if (alive.expired())
    co_return saved;
  auto unsaved = unsavedTokens_.find(accountID);
  // Only the tokens this call saved are done with; newer ones wait for their own save.
  if (saved && generation(accountID) == startedAt && unsaved != unsavedTokens_.end() && unsaved->second == tokens)
    unsavedTokens_.erase(unsaved);
  co_return saved;
}

std::set<std::string> AccountStore::accountsNotSaved() const {
  std::set<std::string> ids;
  for (const auto& [id, tokens] : unsavedTokens_)
    ids.insert(id);
  return ids;
}

void AccountStore::remove(const ConnectedAccount& account) {
  // Runs on by itself; the account is gone from the list at once whatever the keyring does.
  KeychainTokenStore::remove(vault_, account.id);
  unsavedTokens_.erase(account.id);
  if (auto found = inFlight_.find(account.id); found != inFlight_.end()) {
    std::shared_ptr<TokenOutcome> outcome = found->second;
    inFlight_.erase(found);
    outcome->set(cancelledTask());
  }
  advanceGeneration(account.id);

  std::vector<ConnectedAccount> copy;
  {
    std::lock_guard guard(lock_);
    std::erase_if(storedAccounts_, [&](const ConnectedAccount& other) { return other.id == account.id; });
    needingSignIn_.erase(account.id);
    copy = storedAccounts_;
  }
  persist(copy);
  notify();
}

QCoro::Task<AccountResult<std::string>> AccountStore::accessToken(ConnectedAccount account) {
  std::shared_ptr<TokenOutcome> outcome = sharedTask(account);
  co_return co_await outcome->wait();
}

std::shared_ptr<AccountStore::TokenOutcome> AccountStore::sharedTask(const ConnectedAccount& account) {
  if (auto found = inFlight_.find(account.id); found != inFlight_.end())
    return found->second;
  auto outcome = TokenOutcome::make();
  inFlight_[account.id] = outcome;
  // Runs on by itself; its outcome reaches the callers through `outcome`.
  runTokenTask(account, outcome);
  return outcome;
}

QCoro::Task<> AccountStore::runTokenTask(ConnectedAccount account, std::shared_ptr<TokenOutcome> outcome) {
  std::weak_ptr<bool> alive = alive_;
  AccountResult<std::string> result = co_await currentToken(account, generation(account.id));
  if (!alive.expired()) {
    auto found = inFlight_.find(account.id);
    if (found != inFlight_.end() && found->second == outcome)
      inFlight_.erase(found);
  }
  outcome->set(std::move(result));
}

QCoro::Task<AccountResult<std::string>> AccountStore::currentToken(ConnectedAccount account, std::uint64_t startedAt) {
  std::weak_ptr<bool> alive = alive_;
  AccountResult<std::optional<TokenSet>> stored = std::optional<TokenSet>();
  if (auto unsaved = unsavedTokens_.find(account.id); unsaved != unsavedTokens_.end()) {
    // Used at once, and offered to the keyring again meanwhile; that save runs on by itself.
    TokenSet inMemory = unsaved->second;
    keep(inMemory, account.id);
    stored = std::optional<TokenSet>(std::move(inMemory));
  } else {
    stored = co_await KeychainTokenStore::load(vault_, account.id);
    if (alive.expired())
      co_return cancelledTask();
  }
  // A keyring that cannot answer is a passing failure, not a lost sign-in.
  if (!stored)
    co_return stored.error();
  if (!stored.value()) {
    markNeedsSignIn(account.id, startedAt);
    co_return AccountError::signInExpired();
  }
  const TokenSet tokens = *stored.value();
  if (tokens.expiresAt - now_() > kExpiryMarginSeconds)
    co_return tokens.accessToken;
  if (!tokens.refreshToken) {
    markNeedsSignIn(account.id, startedAt);
    co_return AccountError::signInExpired();
  }

  AccountResult<TokenSet> renewed = co_await signIn_.refresh(account.kind, *tokens.refreshToken);
  if (alive.expired())
    co_return cancelledTask();
  const bool unchanged = generation(account.id) == startedAt;
  if (!renewed) {
    if (renewed.error().kind() == AccountError::Kind::signInExpired)
      markNeedsSignIn(account.id, startedAt);
    co_return renewed.error();
  }
  // After a remove or a new connect the keyring holds nothing of this sign-in any more, and
  // must not get it back.
  // A renewal the keyring does not keep is still good for this run; the save runs on by
  // itself.
  if (unchanged)
    keep(renewed.value(), account.id);
  co_return renewed.value().accessToken;
}

void AccountStore::markNeedsSignIn(const std::string& accountID, std::uint64_t startedAt) {
  // A task of an earlier sign-in, or of an account that is gone, has nothing to report.
  if (generation(accountID) != startedAt)
    return;
  bool added = false;
  {
    std::lock_guard guard(lock_);
    bool listed = std::any_of(storedAccounts_.begin(), storedAccounts_.end(),
                              [&](const ConnectedAccount& account) { return account.id == accountID; });
    if (listed)
      added = needingSignIn_.insert(accountID).second;
  }
  if (added)
    notify();
}

}  // namespace pondrel
