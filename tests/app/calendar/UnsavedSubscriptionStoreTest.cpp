/*
 * Checks the file that keeps subscription additions and removals not yet saved. It covers the
 * round trip through save and load, the owner-only permissions, the error a failed save reports,
 * and how a partly readable file is salvaged. Each test works in a fresh temporary folder, and
 * save creates the Pondrel folder inside it when needed. Saving no changes deletes the file, and
 * loading a missing file gives empty Changes.
 */
#include "app/calendar/UnsavedSubscriptionStore.h"

#include "support/app/Files.h"
#include "support/platform/FileMode.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace pondrel;
using namespace pondrel::testing;
using UnsavedSubscriptionStore::Changes;

namespace {

// The link carries a token in its query, and the store keeps it in a file only its owner may read.
const ICSSubscription kNew{"N", *Url::parse("https://example.com/new.ics?token=Secret"), "New", "#1C7ED6"};
// kNew in the JSON form the store writes, used to build partly broken files by hand.
const std::string kNewJson =
    R"({"id":"N","url":"https://example.com/new.ics?token=Secret","title":"New","colorHex":"#1C7ED6"})";

class UnsavedSubscriptionStoreTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(data.isValid()); }

  QTemporaryDir data;
  const std::filesystem::path folder = std::filesystem::path(data.path().toStdString()) / "Pondrel";
  const std::filesystem::path file = folder / UnsavedSubscriptionStore::kFileName;
};

}  // namespace

TEST_F(UnsavedSubscriptionStoreTest, KeepsChangesInAPrivateFileThatGoesWhenThereAreNone) {
  // A file that does not exist loads as no changes.
  EXPECT_EQ(UnsavedSubscriptionStore::load(file), Changes());

  // Changes holds the added subscriptions first and the removed ids second.
  const Changes changes{{kNew}, {"A", "B"}};
  ASSERT_TRUE(UnsavedSubscriptionStore::save(file, changes));
  EXPECT_EQ(modeOf(folder), 0700u);
  EXPECT_EQ(modeOf(file), 0600u);
  EXPECT_EQ(UnsavedSubscriptionStore::load(file), changes);

  // An empty save deletes the file, and saving nothing again when no file exists still succeeds.
  ASSERT_TRUE(UnsavedSubscriptionStore::save(file, Changes()));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(UnsavedSubscriptionStore::save(file, Changes()));
}

TEST_F(UnsavedSubscriptionStoreTest, AFolderThatCannotBeMadeIsTheCauseOfTheFailedSave) {
  const std::filesystem::path root(data.path().toStdString());
  // A folder its owner may read and enter but not write, so no folder can be made inside it.
  std::filesystem::create_directory(root / "locked");
  std::filesystem::permissions(root / "locked",
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  struct Case {
    std::filesystem::path file;
    std::filesystem::path refused;
    std::string cause;
    bool asRoot;
  };
  // Each case gives the path save should report as refused and the system's text for the cause;
  // the expected error is that path, a colon and the cause.
  const Case cases[] = {
      {file, folder, "Not a directory", true},
      // Root makes folders in read-only ones.
      {root / "locked" / "Pondrel" / UnsavedSubscriptionStore::kFileName, root / "locked" / "Pondrel",
       "Permission denied", false},
  };
  // A file where the folder should be.
  ASSERT_TRUE(writeFile(QString::fromStdString(folder.string()), "in the way"));
  for (const Case& c : cases) {
    // Root can create folders inside the read-only one, so that case is skipped when the tests run
    // as root.
    if (::geteuid() == 0 && !c.asRoot)
      continue;
    SCOPED_TRACE(c.refused.string());
    SaveOutcome saved = UnsavedSubscriptionStore::save(c.file, Changes{{kNew}, {}});
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), (SaveError{c.file, c.refused.string() + ": " + c.cause}));
  }
  // Gives the owner write permission again, so the temporary folder can be removed.
  std::filesystem::permissions(root / "locked", std::filesystem::perms::owner_all);
}

TEST_F(UnsavedSubscriptionStoreTest, AFileThatDoesNotReadWholeGivesWhatReadsAndIsSetAsideUntouched) {
  struct Case {
    std::string text;
    Changes read;
  };
  // A bogus added entry and a numeric removed id are dropped while the rest is kept. Text that is
  // not JSON, or a top-level array, reads as nothing. An added value that is an object still lets
  // the removed ids through.
  const Case cases[] = {
      {R"({"added":[{"bogus":true},)" + kNewJson + R"(],"removed":["B",7]})", Changes{{kNew}, {"B"}}},
      {"not json", Changes()},
      {R"({"added":{},"removed":["B"]})", Changes{{}, {"B"}}},
      {"[" + kNewJson + "]", Changes()},
  };
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  int setAside = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(writeFile(QString::fromStdString(file.string()), QByteArray::fromStdString(c.text)));
    EXPECT_EQ(UnsavedSubscriptionStore::load(file), c.read);
    // load moves every file it could not read whole out of the way, so the next load does not read
    // it again.
    EXPECT_FALSE(std::filesystem::exists(file));
    // Each under a name of its own, never over one set aside before.
    ++setAside;
    std::filesystem::path aside = file;
    // The first copy set aside is named .unreadable, the second .unreadable-2, the third
    // .unreadable-3.
    aside += setAside == 1 ? std::string(".unreadable") : ".unreadable-" + std::to_string(setAside);
    // The copy set aside holds the text exactly as it was written.
    EXPECT_EQ(fileText(aside), c.text);
  }
}
