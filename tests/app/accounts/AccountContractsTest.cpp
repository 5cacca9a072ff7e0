/*
 * Checks ConnectedAccount's JSON round trip and its refusals, how `make` builds an id, and
 * AccountError's equality and message text.
 */
#include "app/accounts/AccountError.h"
#include "app/accounts/ConnectedAccount.h"

#include <gtest/gtest.h>

using namespace pondrel;

TEST(ConnectedAccount, ReadsAndWritesItsJsonForm) {
  // The unknown key "extra" is ignored, and the email keeps its case.
  auto json =
      json::parse(R"({"id":"microsoft:ann@example.com","kind":"microsoft","email":"Ann@Example.com","extra":1})");
  ConnectedAccount account;
  ASSERT_TRUE(fromJson(*json, account));
  EXPECT_EQ(account, (ConnectedAccount{"microsoft:ann@example.com", AccountKind::microsoft, "Ann@Example.com"}));

  ConnectedAccount again;
  // Parsing the written JSON must give back an equal account.
  ASSERT_TRUE(fromJson(toJson(account), again));
  EXPECT_EQ(again, account);
  EXPECT_EQ(toJson(account)["kind"], "microsoft");
}

TEST(ConnectedAccount, RefusesAnUnknownKindOrAMissingKey) {
  // Each of these is refused: a kind in the wrong case, an unknown kind, a kind that is not a
  // string, a missing id, kind or email, a null email, and an array instead of an object.
  const char* refused[] = {
      R"({"id":"x","kind":"Google","email":"a@b.c"})",
      R"({"id":"x","kind":"outlook","email":"a@b.c"})",
      R"({"id":"x","kind":1,"email":"a@b.c"})",
      R"({"kind":"google","email":"a@b.c"})",
      R"({"id":"x","email":"a@b.c"})",
      R"({"id":"x","kind":"google"})",
      R"({"id":"x","kind":"google","email":null})",
      R"(["x","google","a@b.c"])",
  };
  for (const char* text : refused) {
    ConnectedAccount account;
    EXPECT_FALSE(fromJson(*json::parse(text), account)) << text;
  }
}

TEST(ConnectedAccount, IdIsTheKindAndTheLowerCasedAddress) {
  // Surrounding spaces are trimmed. Only the id is lower-cased, while the email keeps its case.
  // The kind prefix keeps one address under two kinds apart.
  auto first = ConnectedAccount::make(AccountKind::google, " Ann.Lee@Example.COM ");
  auto second = ConnectedAccount::make(AccountKind::google, "ann.lee@example.com");
  auto other = ConnectedAccount::make(AccountKind::microsoft, "Ann.Lee@Example.COM");

  EXPECT_EQ(first.id, "google:ann.lee@example.com");
  EXPECT_EQ(first.email, "Ann.Lee@Example.COM");
  EXPECT_EQ(first.id, second.id);
  EXPECT_EQ(other.id, "microsoft:ann.lee@example.com");
  EXPECT_NE(other.id, first.id);
}

// Equality compares both the kind and the text.
TEST(AccountError, ComparesCaseAndText) {
  EXPECT_EQ(AccountError::server("a"), AccountError::server("a"));
  EXPECT_NE(AccountError::server("a"), AccountError::server("b"));
  EXPECT_NE(AccountError::server("a"), AccountError::network("a"));
  EXPECT_EQ(AccountError::cancelled(), AccountError::cancelled());
  EXPECT_NE(AccountError::cancelled(), AccountError::signInExpired());
}

TEST(AccountError, SentencesCarryTheirNumbers) {
  // The number appears as given, negative or zero.
  EXPECT_EQ(AccountError::keyringSaveFailed(-25299).text(), "Could not save the sign-in to the keyring (code -25299).");
  EXPECT_EQ(AccountError::serviceAnsweredWithError(0).text(), "The service answered with an error (0).");
  EXPECT_EQ(AccountError::profileReadFailed(401).text(), "Could not read the account email (401).");
  EXPECT_EQ(AccountError::signInStateMismatch().text(), "Sign-in did not match the request. Try again.");
  // A state mismatch is classed as a server error.
  EXPECT_EQ(AccountError::signInStateMismatch().kind(), AccountError::Kind::server);
}
