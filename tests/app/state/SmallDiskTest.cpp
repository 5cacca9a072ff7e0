#include "app/coordinator/AppCoordinator.h"
#include "app/state/SaveProblems.h"
#include "app/state/SettingsStore.h"
#include "app/state/WaitingListStore.h"
#include "app/widgetfeed/WidgetFeed.h"
#include "platform/system/QSettingsDefaults.h"
#include "support/app/CoordinatorFakes.h"
#include "support/app/IsolatedRun.h"
#include "support/platform/FakeLoginItem.h"
#include "support/platform/SmallDisk.h"
#include "widgetviews/WidgetFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pondrel {
namespace {

namespace fs = std::filesystem;

/// One store of the user's data on the small disk, saving a number at each change.
class SavingStore {
public:
  virtual ~SavingStore() = default;
  virtual fs::path file() const = 0;
  virtual void change(int number) = 0;
  /// What the program goes on with; none for a store that keeps nothing of its own.
  virtual std::optional<int> inMemory() const = 0;
  /// What a later run would find in the file.
  virtual std::optional<int> onDisk() const = 0;
};

/// The settings, through the settings store, with the lead time in minutes as the number.
class SettingsFile final : public SavingStore {
public:
  SettingsFile(const fs::path& disk, SaveReporting& saves)
      : file_(disk / "Pondrel" / "Pondrel.conf"), defaults_(QString::fromStdString(file_.string()), &saves),
        store_(defaults_, login_) {}
  fs::path file() const override { return file_; }
  void change(int number) override {
    AlertSettings settings = store_.settings();
    settings.leadTimeSeconds = number * 60;
    store_.setSettings(settings);
    // Saves wait for the next turn of the event loop; the test looks at each one.
    defaults_.flush();
  }
  std::optional<int> inMemory() const override { return store_.settings().leadTimeSeconds / 60; }
  std::optional<int> onDisk() const override {
    // A copy elsewhere is read afresh: QSettings shares what it read of a file in one process.
    QTemporaryDir later;
    const QString copy = later.filePath(QStringLiteral("Pondrel.conf"));
    if (!QFile::copy(QString::fromStdString(file_.string()), copy))
      return std::nullopt;
    std::optional<std::string> stored = QSettingsDefaults(copy).text(SettingsStore::settingsKey);
    std::optional<Json> value = stored ? json::parse(*stored) : std::nullopt;
    std::optional<AlertSettings> settings = value ? decodeAlertSettings(*value) : std::nullopt;
    return settings ? std::optional<int>(settings->leadTimeSeconds / 60) : std::nullopt;
  }

private:
  fs::path file_;
  testing::FakeLoginItem login_;
  QSettingsDefaults defaults_;
  SettingsStore store_;
};

/// The coordinator's waiting list, with a question "q<number>" at each change.
class WaitingFile final : public SavingStore {
public:
  WaitingFile(const fs::path& disk, SaveReporting& saves) : file_(disk / "Pondrel" / "waiting.json") {
    harness_.built.dataFolder = file_.parent_path();
    harness_.built.saves = &saves;
    harness_.make().start();
  }
  fs::path file() const override { return file_; }
  void change(int number) override {
    AttentionAlert alert;
    alert.id = "q" + std::to_string(number);
    alert.source = "Claude";
    alert.kind = AttentionAlert::Kind::question;
    alert.title = "Which branch?";
    alert.createdAt = harness_.clock.now;
    harness_.coordinator->receive({AttentionMessage::makeAlert(alert)});
  }
  std::optional<int> inMemory() const override { return highest(harness_.coordinator->attention()); }
  std::optional<int> onDisk() const override { return highest(WaitingListStore(file_).load().queue); }

private:
  static std::optional<int> highest(const AttentionQueue& queue) {
    std::optional<int> found;
    for (const AttentionAlert& alert : queue.waiting())
      found = std::max(found.value_or(0), std::stoi(alert.id.substr(1)));
    return found;
  }
  fs::path file_;
  testing::CoordinatorHarness harness_;
};

/// The widget file, with a meeting "m<number>" at each change. The feed keeps nothing of its
/// own: the coordinator hands it the meetings again at every refresh.
class WidgetFileStore final : public SavingStore {
public:
  WidgetFileStore(const fs::path& disk, SaveReporting& saves)
      : file_(disk / "Pondrel" / "group" / "widget.json"), feed_(
                                                               file_, [] { return Look::ember; }, {}, &saves) {}
  fs::path file() const override { return file_; }
  void change(int number) override {
    // A minute apart, so that no change falls in the burst of the write before it.
    now_ += 60;
    MeetingEvent event = testing::meeting("m" + std::to_string(number), now_ + 600);
    feed_.update({&event}, true, std::nullopt, now_);
  }
  std::optional<int> inMemory() const override { return std::nullopt; }
  std::optional<int> onDisk() const override {
    std::optional<WidgetSnapshot> snapshot = WidgetFile::read(file_);
    if (!snapshot || snapshot->meetings.empty())
      return std::nullopt;
    return std::stoi(snapshot->meetings.front().id.substr(1));
  }

private:
  Date now_{757382400};
  fs::path file_;
  WidgetFeed feed_;
};

// A full disk and a read-only one, as a user meets them: each store's save is told once per
// cause with the file and the system's words, the value stays with the program, and the next
// change after the disk is fit again saves it.
TEST(SmallDiskTest, AFailedSaveIsToldOnceKeptAndMadeAtTheNextChange) {
  QString reason;
  auto run = testing::runWithPrivateMounts(QStringLiteral("SmallDiskTest.InsideTheNamespace"), true, reason);
  if (!run)
    GTEST_SKIP() << reason.toStdString();
  EXPECT_EQ(run->exitCode, 0) << run->output.toStdString();
  EXPECT_TRUE(run->output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << run->output.toStdString();
}

TEST(SmallDiskTest, InsideTheNamespace) {
  PONDREL_REQUIRE_ISOLATED();
  struct Case {
    const char* name;
    std::function<std::unique_ptr<SavingStore>(const fs::path& disk, SaveReporting& saves)> make;
  };
  const Case cases[] = {
      {"settings", [](const auto& disk, auto& saves) { return std::make_unique<SettingsFile>(disk, saves); }},
      {"waiting list", [](const auto& disk, auto& saves) { return std::make_unique<WaitingFile>(disk, saves); }},
      {"widget file", [](const auto& disk, auto& saves) { return std::make_unique<WidgetFileStore>(disk, saves); }},
  };
  for (const Case& c : cases) {
    testing::SmallDisk disk;
    ASSERT_TRUE(disk.mount()) << c.name;
    std::vector<SaveError> told;
    SaveProblems problems([&told](const SaveError& error) { told.push_back(error); });
    std::unique_ptr<SavingStore> store = c.make(disk.path(), problems);
    auto inMemoryIs = [&](int number) { return !store->inMemory() || store->inMemory() == number; };

    store->change(1);
    EXPECT_EQ(store->onDisk(), 1) << c.name;

    disk.fill();
    store->change(2);
    store->change(3);
    EXPECT_EQ(told, (std::vector<SaveError>{{store->file(), "No space left on device"}})) << c.name;
    EXPECT_TRUE(inMemoryIs(3)) << c.name;
    EXPECT_EQ(store->onDisk(), 1) << c.name;

    disk.makeRoom();
    store->change(4);
    EXPECT_EQ(store->onDisk(), 4) << c.name;

    ASSERT_TRUE(disk.setReadOnly(true)) << c.name;
    store->change(5);
    store->change(6);
    ASSERT_EQ(told.size(), 2u) << c.name;
    EXPECT_EQ(told.back(), (SaveError{store->file(), "Read-only file system"})) << c.name;
    EXPECT_TRUE(inMemoryIs(6)) << c.name;
    EXPECT_EQ(store->onDisk(), 4) << c.name;

    ASSERT_TRUE(disk.setReadOnly(false)) << c.name;
    store->change(7);
    EXPECT_EQ(store->onDisk(), 7) << c.name;
    EXPECT_EQ(told.size(), 2u) << c.name;
  }
}

}  // namespace
}  // namespace pondrel
