/*
 * Exercises the file helpers against a fresh temporary folder per test: AtomicFile writes and
 * owner-only narrowing, FileReader's bounded reads by path and relative to an OpenFolder
 * descriptor, OpenFolder listings and child opens, and DataFolder's location rules and private
 * folder creation. Failure cases check the exact system error text carried in SaveError and that
 * nothing half-made is left on disk. Cases that rely on permission checks are skipped under an
 * effective user id of 0, since root is not refused.
 */
#include "platform/files/AtomicFile.h"
#include "platform/files/DataFolder.h"
#include "platform/files/FileReader.h"
#include "platform/files/OpenFolder.h"
#include "support/platform/FileMode.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace pondrel {
namespace {

namespace fs = std::filesystem;

void writePlain(const fs::path& path, const std::string& bytes, mode_t mode) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // chmod sets the mode exactly, whatever umask applied at creation.
  std::ofstream(path, std::ios::binary) << bytes;
  ::chmod(path.c_str(), mode);
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file in binary; a file that cannot be opened yields an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FilesTest : public ::testing::Test {
protected:
  // Declared before folder so it is constructed first, as folder is initialised from its path; the
  // folder and everything in it go when the test ends.
  QTemporaryDir temporary;
  fs::path folder{temporary.path().toStdString()};
};

TEST_F(FilesTest, AtomicWriteReplacesWholeFileOwnerOnlyAndLeavesNoTemporary) {
  fs::path file = folder / "alerts.json";
  // The old content is longer than the new so that a write in place without truncation would leave
  // a tail behind, and its 0644 mode shows the result is narrowed rather than kept.
  writePlain(file, "old content that is longer than the new one", 0644);

  ASSERT_TRUE(AtomicFile::write(file, "{}"));
  EXPECT_EQ(contents(file), "{}");
  EXPECT_EQ(testing::modeOf(file), 0600u);
  // Exactly one entry means no temporary file survives beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, AFailedAtomicWriteNamesTheFileAndTheSystemsCauseAndLeavesNothing) {
  writePlain(folder / "plain", "x", 0600);
  fs::create_directory(folder / "taken.json");
  fs::create_directory(folder / "locked");
  writePlain(folder / "locked" / "alerts.json", "old", 0600);
  ::chmod((folder / "locked").c_str(), 0500);
  struct Case {
    const char* name;
    fs::path file;
    std::string reason;
    // False where root would succeed anyway; such cases are skipped under euid 0.
    bool asRoot;
  };
  const Case cases[] = {
      {"missing folder", folder / "missing" / "alerts.json", "No such file or directory", true},
      {"a file where the folder goes", folder / "plain" / "alerts.json", "Not a directory", true},
      {"a folder where the file goes", folder / "taken.json", "Is a directory", true},
      // Root writes into read-only folders; the small-disk tests cover read-only file systems.
      {"read-only folder", folder / "locked" / "alerts.json", "Permission denied", false},
  };
  for (const Case& c : cases) {
    if (::geteuid() == 0 && !c.asRoot)
      continue;
    SaveOutcome outcome = AtomicFile::write(c.file, "{}");
    ASSERT_FALSE(outcome) << c.name;
    // SaveError carries the target path as given and the system's message, so both must match.
    EXPECT_EQ(outcome.error(), (SaveError{c.file, c.reason})) << c.name;
  }
  ::chmod((folder / "locked").c_str(), 0700);
  // The write does not create missing parent folders.
  EXPECT_FALSE(fs::exists(folder / "missing"));
  EXPECT_EQ(contents(folder / "locked" / "alerts.json"), "old");
  std::set<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    left.insert(entry.path().lexically_relative(folder).string());
  // A recursive listing catches a leftover temporary anywhere, including inside the read-only
  // folder.
  EXPECT_EQ(left, (std::set<std::string>{"plain", "taken.json", "locked", "locked/alerts.json"}));
}

TEST_F(FilesTest, RestrictToOwnerNarrowsFilesButNeverFollowsLinks) {
  fs::path file = folder / "waiting.json";
  writePlain(file, "{}", 0644);
  EXPECT_TRUE(AtomicFile::restrictToOwner(file));
  EXPECT_EQ(testing::modeOf(file), 0600u);

  fs::path target = folder / "target";
  writePlain(target, "x", 0644);
  fs::create_symlink(target, folder / "link.json");
  // Refused on a link, and the link's 0644 target keeps its mode, so the call acts on the path
  // itself rather than following it.
  EXPECT_FALSE(AtomicFile::restrictToOwner(folder / "link.json"));
  EXPECT_EQ(testing::modeOf(target), 0644u);
  // A missing file is a failure, not a success with nothing to do.
  EXPECT_FALSE(AtomicFile::restrictToOwner(folder / "absent.json"));
}

TEST_F(FilesTest, ReaderTakesOnlyRegularFilesWithinTheLimit) {
  using Status = FileReader::Result::Status;
  // With a limit of 16, a 16-byte file is accepted and a 17-byte one is not, so the limit is
  // inclusive.
  writePlain(folder / "exact", std::string(16, 'a'), 0600);
  writePlain(folder / "over", std::string(17, 'a'), 0600);
  writePlain(folder / "empty", "", 0600);
  fs::create_directory(folder / "dir");
  // A fifo with no writer would block an ordinary read open; this case finishing at all shows the
  // reader settles on notRegular without waiting for a writer.
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  // A link to a regular file is not followed: it reads as failed rather than ok.
  fs::create_symlink(folder / "exact", folder / "link");

  struct Case {
    const char* name;
    Status status;
    std::size_t size;
  };
  // A refused file reports no bytes, as the size 0 on tooLarge shows; an absent name reports
  // missing rather than failed.
  const Case cases[] = {
      {"exact", Status::ok, 16},      {"over", Status::tooLarge, 0},   {"empty", Status::ok, 0},
      {"dir", Status::notRegular, 0}, {"fifo", Status::notRegular, 0}, {"link", Status::failed, 0},
      {"absent", Status::missing, 0},
  };
  // Each name is read both by full path and relative to this open descriptor, and the two must
  // agree in status and bytes.
  OpenFolder opened(folder);
  ASSERT_TRUE(opened);
  for (const auto& c : cases) {
    auto result = FileReader::read(folder / c.name, 16);
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(result.bytes.size(), c.size) << c.name;
    auto inFolder = FileReader::readAt(opened.fd(), c.name, 16);
    EXPECT_EQ(inFolder.status, c.status) << c.name << " in the open folder";
    EXPECT_EQ(inFolder.bytes, result.bytes) << c.name << " in the open folder";
  }
}

TEST_F(FilesTest, ReaderStampsTheFileItRead) {
  writePlain(folder / "item.ics", "first", 0600);
  OpenFolder opened(folder);
  auto first = FileReader::readAt(opened.fd(), "item.ics", 16);
  struct stat info {};
  ASSERT_EQ(::stat((folder / "item.ics").c_str(), &info), 0);
  // The readAt stamp and the path-read stamp of the same unchanged file both match the stamp built
  // from stat.
  EXPECT_EQ(first.stamp, FileStamp::of(info));
  EXPECT_EQ(FileReader::read(folder / "item.ics", 16).stamp, first.stamp);

  // A file put in its place, as a synchronising program does, is another file.
  writePlain(folder / "item.ics.new", "first", 0600);
  // Same five bytes and same name, but the rename puts a different file there, so the stamp tells
  // files apart by something other than content.
  fs::rename(folder / "item.ics.new", folder / "item.ics");
  EXPECT_NE(FileReader::readAt(opened.fd(), "item.ics", 16).stamp, first.stamp);
}

TEST_F(FilesTest, OpenFolderListsEveryEntryUpToTheLimit) {
  for (const char* name : {"a.json", ".hidden", "b"})
    writePlain(folder / name, "", 0600);
  fs::create_directory(folder / "sub");
  // A link back to the folder itself; the listing below must not recurse through it.
  fs::create_directory_symlink(folder, folder / "again");

  OpenFolder opened(folder);
  auto names = opened.names();
  ASSERT_TRUE(names);
  // No "." or ".." entries; hidden names, folders and links all appear.
  const std::set<std::string> all{"a.json", ".hidden", "b", "sub", "again"};
  EXPECT_EQ(std::set<std::string>(names->begin(), names->end()), all);
  // The folder stays usable: a second listing sees the same entries.
  EXPECT_EQ(opened.names()->size(), all.size());
  // A limit of 2 against five entries returns just 2; which two is not checked.
  EXPECT_EQ(opened.names(2)->size(), 2u);

  EXPECT_TRUE(OpenFolder(opened, "sub"));
  EXPECT_TRUE(OpenFolder(opened, "again")) << "a link to a folder is a folder";
  // A regular file is not a folder, so opening it as one fails.
  EXPECT_FALSE(OpenFolder(opened, "b"));
  EXPECT_TRUE(OpenFolder(folder / "again"));
  // With Link::refuse a path whose last part is a link fails even though it leads to a folder,
  // while a real folder still opens.
  EXPECT_FALSE(OpenFolder(folder / "again", OpenFolder::Link::refuse)) << "a folder of one's own is no link";
  EXPECT_TRUE(OpenFolder(folder / "sub", OpenFolder::Link::refuse));
  OpenFolder missing(folder / "absent");
  EXPECT_FALSE(missing);
  // A failed open stays false, and its listing and its child opens fail as well.
  EXPECT_FALSE(missing.names());
  EXPECT_FALSE(OpenFolder(missing, "sub"));
}

TEST(FileReaderTest, SizeClaimedByTheFileDoesNotMatter) {
  // Files under /proc claim size 0 and hold more: the limit is what counts.
  EXPECT_EQ(FileReader::read("/proc/self/maps", 16).status, FileReader::Result::Status::tooLarge);
  // 1 << 24 is a 16 MiB limit the maps file is expected to fit in, so the whole content is read
  // even though its claimed size is 0.
  auto whole = FileReader::read("/proc/self/maps", 1 << 24);
  EXPECT_TRUE(whole.ok());
  EXPECT_GT(whole.bytes.size(), 16u);
}

TEST(DataFolderTest, ResolvesFromXdgDataHomeOrHome) {
  struct Case {
    const char* xdg;
    const char* expected;
  };
  // A set XDG_DATA_HOME gets the application folder appended; an empty or relative value is
  // ignored and .local/share under home is used, as the XDG base directory rules accept only
  // absolute paths.
  const Case cases[] = {
      {"/data/me", "/data/me/Pondrel"},
      {"", "/home/me/.local/share/Pondrel"},
      {"relative/path", "/home/me/.local/share/Pondrel"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DataFolder::resolve(c.xdg, "/home/me"), fs::path(c.expected)) << c.xdg;
}

TEST_F(FilesTest, MakePrivateCreatesEveryMissingFolderOwnerOnly) {
  fs::path inbox = folder / "share" / "Pondrel" / "inbox";
  // All three levels are missing, and each one created gets 0700, not only the last.
  ASSERT_TRUE(DataFolder::makePrivate(inbox));
  EXPECT_EQ(testing::modeOf(folder / "share"), 0700u);
  EXPECT_EQ(testing::modeOf(folder / "share" / "Pondrel"), 0700u);
  EXPECT_EQ(testing::modeOf(inbox), 0700u);
}

TEST_F(FilesTest, MakePrivateNarrowsAnExistingFolderAndRefusesAFile) {
  fs::path existing = folder / "Pondrel";
  fs::create_directory(existing);
  ::chmod(existing.c_str(), 0755);
  // An existing folder is accepted and narrowed from 0755 to 0700.
  EXPECT_TRUE(DataFolder::makePrivate(existing));
  EXPECT_EQ(testing::modeOf(existing), 0700u);

  writePlain(folder / "file", "x", 0644);
  // A file at the path is refused and keeps its 0644 mode.
  EXPECT_FALSE(DataFolder::makePrivate(folder / "file"));
  EXPECT_EQ(testing::modeOf(folder / "file"), 0644u);
}

// The folder the system refused and its words, not what a write into the missing folder would
// give; a save of a file in it fails with the same cause.
TEST_F(FilesTest, AFolderThatCannotBeMadeNamesTheFolderRefusedAndTheSystemsCause) {
  writePlain(folder / "plain", "x", 0600);
  // A link naming itself, so resolving it never ends and the system reports too many levels of
  // links.
  fs::create_symlink(folder / "loop", folder / "loop");
  fs::create_directory(folder / "locked");
  ::chmod((folder / "locked").c_str(), 0500);
  // 300 characters is past the usual 255-byte limit on a single name.
  const fs::path tooLong = folder / std::string(300, 'x');
  struct Case {
    const char* name;
    fs::path wanted;
    fs::path refused;
    std::string reason;
    bool asRoot;
  };
  const Case cases[] = {
      {"a file where the folder goes", folder / "plain", folder / "plain", "Not a directory", true},
      {"a file where a parent goes", folder / "plain" / "Pondrel" / "group", folder / "plain" / "Pondrel",
       "Not a directory", true},
      {"a link to itself", folder / "loop", folder / "loop", "Too many levels of symbolic links", true},
      {"a name too long", tooLong / "group", tooLong, "File name too long", true},
      // Root makes folders in read-only ones.
      {"a read-only parent", folder / "locked" / "Pondrel" / "group", folder / "locked" / "Pondrel",
       "Permission denied", false},
  };
  for (const Case& c : cases) {
    if (::geteuid() == 0 && !c.asRoot)
      continue;
    SCOPED_TRACE(c.name);
    auto made = DataFolder::makePrivate(c.wanted);
    ASSERT_FALSE(made);
    // The refused folder is the first one that could not be made, e.g. folder/plain/Pondrel when
    // plain is a file, not the deepest folder wanted.
    EXPECT_EQ(made.error().folder, c.refused);
    EXPECT_EQ(made.error().describe(), c.refused.string() + ": " + c.reason);
    const fs::path file = c.wanted / "widget.json";
    // makeFolderFor makes the file's parent folder; its error names the file but carries the
    // folder-level description.
    SaveOutcome saved = DataFolder::makeFolderFor(file);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), (SaveError{file, c.refused.string() + ": " + c.reason}));
  }
  ::chmod((folder / "locked").c_str(), 0700);
  // No partial folder was left under the read-only parent.
  EXPECT_FALSE(fs::exists(folder / "locked" / "Pondrel"));
  // With nothing in the way the parent "made" is created and the call succeeds.
  EXPECT_TRUE(DataFolder::makeFolderFor(folder / "made" / "widget.json"));
  EXPECT_TRUE(fs::is_directory(folder / "made"));
}

}  // namespace
}  // namespace pondrel
