/*
 * Tests PanelSnapshot, which builds the menu panel as a scene for a named variant, look and
 * context and writes it as a picture, along with the command-line job that drives it. Scenes built
 * through inMemory keep their settings in MemoryDefaults, and ConfigHome and a redirected TMPDIR
 * let a test check that writing leaves the user's configuration and temporary folders as they
 * were. Theme::use sets one look for the whole process, so tests that change it set Look::ember
 * back at the end.
 */
#include "app/menubar/LaterRow.h"
#include "app/menubar/MenuPanelModel.h"
#include "app/menubar/MenuPanelView.h"
#include "app/menubar/NextUpCard.h"
#include "app/menubar/PanelSnapshot.h"
#include "app/menubar/WaitingRow.h"
#include "app/program/CommandLineJobs.h"
#include "app/state/SettingsStore.h"
#include "app/theme/Fonts.h"
#include "app/theme/Theme.h"
#include "app/widgets/PictureWriter.h"
#include "app/widgets/StatusPill.h"
#include "app/widgets/WrappedText.h"
#include "platform/system/MemoryDefaults.h"
#include "platform/system/QSettingsDefaults.h"

#include "support/app/BannerSamples.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontInfo>
#include <QGraphicsEffect>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>

using namespace pondrel;
using namespace pondrel::testing;

namespace {

/// Points the user's configuration folder at a folder of the test's own while it lives.
class ConfigHome {
public:
  // previous_ is null when the variable was unset, which lets the destructor tell an unset
  // variable from an empty one and restore exactly what was there.
  ConfigHome() : previous_(qgetenv("XDG_CONFIG_HOME")) { qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8()); }
  ~ConfigHome() {
    if (previous_.isNull())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", previous_);
  }
  QString path(const QString& name) const { return dir_.filePath(name); }

private:
  // Members are destroyed in reverse order of declaration, and the destructor body runs before
  // either, so the variable is restored while the temporary folder still exists.
  QTemporaryDir dir_;
  QByteArray previous_;
};

// An unreadable or missing file gives an empty array, which the emptiness check later turns into a
// failure.
QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fixes the look at ember and the third argument at nullopt, and hands over MemoryDefaults so no
// settings reach disk.
std::unique_ptr<PanelSnapshot::Scene> inMemory(const std::optional<std::string>& variant,
                                               const FormatContext& context) {
  return PanelSnapshot::scene(variant, Look::ember, std::nullopt, context, std::make_unique<MemoryDefaults>());
}

QStringList texts(const MenuPanelView& view) {
  QStringList texts;
  for (WrappedText* text : view.column()->findChildren<WrappedText*>())
    texts << text->text();
  return texts;
}

}  // namespace

// Without a screen size the height limit is 900; a 1440 x 600 screen lowers it to 600. Large text
// makes the panel tall, so the limit has to bind.
TEST(PanelSnapshot, PictureIsTheFullWidthPanelWithinItsHeightLimit) {
  BannerScope scope;
  ConfigHome home;
  QTemporaryDir folder;
  struct Case {
    std::optional<CommandLine::ScreenSize> screen;
    int limit;
  };
  for (const Case& c : {Case{std::nullopt, 900}, Case{CommandLine::ScreenSize{1440, 600}, 600}}) {
    QString path = folder.filePath(QStringLiteral("panel-%1.png").arg(c.limit));
    CommandLine::Job job{.kind = CommandLine::JobKind::snapshotPanel, .path = path.toStdString()};
    CommandLine::PictureOptions options{.look = std::nullopt, .largeText = true, .screen = c.screen};
    std::ostringstream out;
    std::ostringstream err;
    // run returns 0 on success, and err is printed if it fails.
    EXPECT_EQ(CommandLineJobs::run(job, options, out, err), 0) << err.str();
    QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), MenuPanelView::kWidth);
    EXPECT_LE(image.height(), c.limit);
    EXPECT_GT(image.height(), 500);
    // The backdrop is the look's background, opaque, in the lower corners.
    EXPECT_EQ(image.pixelColor(2, image.height() - 2).rgb(), Theme::background().rgb());
  }
}

TEST(PanelSnapshot, TheSceneIsDrawnInTheLookAskedFor) {
  BannerScope scope;
  // Setting ember first means the moss look seen afterwards can only come from the scene.
  Theme::use(Look::ember);
  auto scene =
      PanelSnapshot::scene(std::nullopt, Look::moss, std::nullopt, scope.context(), std::make_unique<MemoryDefaults>());
  EXPECT_EQ(Theme::look(), Look::moss);
  Theme::use(Look::ember);
}

TEST(PanelSnapshot, TheUsersSettingsStayUntouchedAndNothingIsLeftInTheirConfiguration) {
  BannerScope scope;
  ConfigHome home;
  QTemporaryDir folder;
  QString user = home.path("Pondrel/Pondrel.conf");
  {
    QSettingsDefaults userDefaults(user);
    AlertSettings mine;
    mine.look = Look::harbor;
    mine.leadTimeSeconds = 120;
    userDefaults.setText(SettingsStore::settingsKey, toJson(mine).dump());
  }
  QByteArray before = contents(user);
  ASSERT_FALSE(before.isEmpty());
  // Lists every entry under the configuration home, hidden ones and subfolders included, sorted so
  // two listings compare regardless of the order they were walked in.
  auto listing = [&home] {
    QStringList names;
    QDirIterator files(home.path(""), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
      names << files.next();
    names.sort();
    return names;
  };
  QStringList configuration = listing();
  // The settings file goes into a temporary folder, which is gone once the picture is written.
  QTemporaryDir temporary;
  // TMPDIR points at an empty folder of its own, so any leftover file from either write would show
  // up there.
  QByteArray previousTemporary = qgetenv("TMPDIR");
  qputenv("TMPDIR", temporary.path().toUtf8());
  EXPECT_TRUE(PanelSnapshot::write(folder.filePath("a.png"), "muted", Look::moss, std::nullopt, scope.context()));
  EXPECT_TRUE(PanelSnapshot::write(folder.filePath("b.png"), std::nullopt, Look::plum, std::nullopt, scope.context()));
  EXPECT_TRUE(QDir(temporary.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
  // Restored the same way ConfigHome restores its variable: unset when it was unset before.
  if (previousTemporary.isNull())
    qunsetenv("TMPDIR");
  else
    qputenv("TMPDIR", previousTemporary);
  EXPECT_EQ(contents(user), before);
  EXPECT_EQ(listing(), configuration);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name), QStringList({"a.png", "b.png"}));
  Theme::use(Look::ember);
}

TEST(PanelSnapshot, ManyAlertsScrollInTheirOwnList) {
  BannerScope scope;
  auto scene = inMemory("many", scope.context());
  QStringList ids;
  for (WaitingRow* row : scene->view->column()->findChildren<WaitingRow*>())
    ids << QString::fromStdString(row->alert().id);
  // The expected order is the one in which the rows appear as children of the column.
  EXPECT_EQ(ids, QStringList({"s1", "s2", "s3", "m1", "m2", "m3", "m4", "m5", "d2", "d1"}));
  QScrollArea* list = scene->view->waitingScroll();
  ASSERT_NE(list, nullptr);
  // With this many alerts the list is capped at 360 high and gains a scroll range; the "finished"
  // variant builds no scroll area.
  EXPECT_EQ(list->height(), 360);
  EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(inMemory("finished", scope.context())->view->waitingScroll(), nullptr);
}

TEST(PanelSnapshot, Variants) {
  BannerScope scope;
  struct Case {
    std::optional<std::string> variant;
    QString pill;
    int laterRows;
    QString text;
  };
  // Each case names a variant, the status pill text it should show, how many later rows it has and
  // one text it must contain; no variant has waiting alerts.
  const Case cases[] = {
      {std::nullopt, "On watch", 3, "Weekly sync"},
      {"Muted", "On watch", 3, "Weekly sync"},
      {"empty", "On watch", 0, "Nothing coming up"},
      {"paused", "Paused", 3, "Alerts are paused"},
      {"holding", "Holding: sharing", 3, "Weekly sync"},
      {"timer", "On watch", 3, "Timer: 12:34 left"},
      {"signin", "On watch", 3,
       "Your Google sign-in for sam@example.com stopped working. Until you sign in again, its new and changed "
       "meetings won't alert."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant.value_or("(none)"));
    auto scene = inMemory(c.variant, scope.context());
    MenuPanelView& view = *scene->view;
    EXPECT_EQ(view.column()->findChild<StatusPill*>()->text(), c.pill);
    EXPECT_EQ(view.column()->findChildren<LaterRow*>().size(), c.laterRows);
    EXPECT_TRUE(texts(view).contains(c.text));
    EXPECT_TRUE(scene->model->state().waiting.empty());
  }
  auto muted = inMemory("muted", scope.context());
  QStringList mutedIDs;
  for (LaterRow* row : muted->view->column()->findChildren<LaterRow*>())
    if (row->isMuted())
      mutedIDs << QString::fromStdString(row->event().id);
  // In the "muted" variant only the event with id "2" is muted, and the next-up card stays
  // unmuted.
  EXPECT_EQ(mutedIDs, QStringList({"2"}));
  EXPECT_FALSE(muted->view->column()->findChild<NextUpCard*>()->isMuted());
}

TEST(PanelSnapshot, AWrappingTextGetsTheHeightOfItsLines) {
  BannerScope scope;
  auto scene = inMemory("signin", scope.context());
  // Rendering first lays the view out, so width() is the final width the wrapping is measured at.
  PictureWriter::render(*scene->view);
  WrappedText* problem = nullptr;
  for (WrappedText* text : scene->view->column()->findChildren<WrappedText*>())
    if (text->text().startsWith("Your Google sign-in"))
      problem = text;
  ASSERT_NE(problem, nullptr);
  // The sign-in message wraps to at least 3 lines, and the widget is at least as tall as
  // heightForWidth asks for that width.
  EXPECT_GE(problem->lineCount(problem->width()), 3);
  EXPECT_GE(problem->height(), problem->heightForWidth(problem->width()));
}

TEST(PanelSnapshot, EveryTextIsInTheRoundedFace) {
  BannerScope scope;
  for (const char* variant : {"many", "signin", "timer", "paused", "empty", "muted"}) {
    SCOPED_TRACE(variant);
    auto scene = inMemory(variant, scope.context());
    // Sizing to the hint lays out the texts before their fonts are checked.
    scene->view->resize(scene->view->sizeHint());
    int texts = 0;
    for (QWidget* widget : scene->view->findChildren<QWidget*>()) {
      if (auto* text = qobject_cast<WrappedText*>(widget)) {
        ++texts;
        // QFontInfo reports the family actually resolved, so a missing face fails here even if it
        // was requested by name.
        EXPECT_EQ(QFontInfo(text->textFont()).family(), Fonts::kRoundedFamily) << text->text().toStdString();
      }
    }
    EXPECT_GE(texts, 3);
    // The painted pills draw in the face they size themselves with.
    for (StatusPill* pill : scene->view->findChildren<StatusPill*>())
      EXPECT_EQ(QFontInfo(pill->font()).family(), Fonts::kRoundedFamily);
  }
}

TEST(PanelSnapshot, TheNextUpCardCastsItsShadowAndTheHeaderDotGlows) {
  BannerScope scope;
  auto scene = inMemory(std::nullopt, scope.context());
  MenuPanelView& view = *scene->view;
  auto* card = view.column()->findChild<NextUpCard*>();
  ASSERT_NE(card, nullptr);
  auto* dot = view.column()->findChild<QWidget*>("headerDot");
  ASSERT_NE(dot, nullptr);
  ASSERT_NE(card->graphicsEffect(), nullptr);

  // Each drawing starts from a transparent image, so only what the view paints shows in the
  // samples.
  auto drawn = [&view] {
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image);
    return image;
  };
  // 4 pixels under the card's bottom edge, where the shadow can show but the card itself does not
  // paint.
  QPoint belowCard = card->mapTo(&view, QPoint(card->width() / 2, card->height() + 4));
  // The glow: around the 11-point dot in the middle of its square, inside the panel.
  QPoint besideDot = dot->mapTo(&view, QPoint(2, dot->height() / 2));
  ASSERT_GE(besideDot.x(), 0);
  QImage lit = drawn();
  // The second drawing turns off the card's effect and hides the dot, so the backdrop alone shows
  // at both sample points.
  card->graphicsEffect()->setEnabled(false);
  dot->hide();
  QImage plain = drawn();
  // The accent shows where the plain panel has only its backdrop.
  auto redder = [](QColor a, QColor b) { return a.red() - a.blue() > b.red() - b.blue() + 3; };
  EXPECT_TRUE(redder(lit.pixelColor(belowCard), plain.pixelColor(belowCard)));
  EXPECT_TRUE(redder(lit.pixelColor(besideDot), plain.pixelColor(besideDot)))
      << lit.pixelColor(besideDot).name(QColor::HexArgb).toStdString() << " "
      << plain.pixelColor(besideDot).name(QColor::HexArgb).toStdString() << " " << besideDot.x() << ","
      << besideDot.y();
}
