/*
 * Checks that PictureWriter renders a widget tree to an image, at a given size or at the preferred
 * size, with transparent unpainted areas, and that it writes the image as a PNG file. A layout
 * with 16-pixel margins around a solid green block gives known opaque and transparent pixels to
 * probe. Writing is checked for replacing an existing file, for leaving no other file in the
 * folder, and for returning an error that names the path.
 */
#include "app/widgets/PictureWriter.h"

#include "app/menubar/PrimaryButton.h"
#include "app/theme/Theme.h"

#include "support/app/Pixels.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace pondrel;
using namespace pondrel::testing;

namespace {

/// A solid block that prefers 100 × 40.
class Block : public QWidget {
public:
  QSize sizeHint() const override { return {100, 40}; }

protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(10, 200, 30)); }
};

/// A view with 16 pixels of empty margin around a block.
std::unique_ptr<QWidget> marginedView() {
  auto view = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(view.get());
  layout->setContentsMargins(16, 16, 16, 16);
  layout->addWidget(new Block);
  return view;
}

}  // namespace

TEST(PictureWriter, DrawsAtTheGivenSizeWithTransparentMargins) {
  auto view = marginedView();
  QImage image = PictureWriter::render(*view, QSize(300, 120));
  EXPECT_EQ(image.size(), QSize(300, 120));
  EXPECT_TRUE(image.hasAlphaChannel());
  // Pixel (16, 16) is the block's first pixel and column 15 is the margin's last, so the block
  // starts exactly at the margin.
  EXPECT_EQ(image.pixelColor(3, 3).alpha(), 0);
  EXPECT_EQ(image.pixelColor(299, 119).alpha(), 0);
  EXPECT_EQ(image.pixelColor(150, 60), QColor(10, 200, 30));
  EXPECT_EQ(image.pixelColor(16, 16), QColor(10, 200, 30));
  EXPECT_EQ(image.pixelColor(15, 60).alpha(), 0);
  // Rendering leaves the view hidden.
  EXPECT_FALSE(view->isVisible());
}

TEST(PictureWriter, UsesThePreferredSizeWhenNoneIsGiven) {
  auto view = marginedView();
  QImage image = PictureWriter::render(*view);
  // The block's 100 × 40 plus 16 on each side gives 132 × 72.
  EXPECT_EQ(image.size(), QSize(132, 72));
}

TEST(PictureWriter, WritesAnExactlySizedPngAndReplacesAnOldFile) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QString path = folder.filePath("panel.png");
  {
    // The path first holds a file of non-image bytes, which the write must replace.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("not a picture at all");
  }
  auto view = marginedView();
  EXPECT_TRUE(PictureWriter::write(*view, path, QSize(210, 90)));

  QImageReader reader(path);
  EXPECT_EQ(reader.format(), "png");
  QImage written = reader.read();
  ASSERT_FALSE(written.isNull());
  EXPECT_EQ(written.size(), QSize(210, 90));
  EXPECT_EQ(written.pixelColor(0, 0).alpha(), 0);
  EXPECT_EQ(written.pixelColor(105, 45), QColor(10, 200, 30));
  // Written whole: no temporary file is left beside it.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"panel.png"});
}

TEST(PictureWriter, ReportsAnUnwritablePath) {
  QTemporaryDir folder;
  auto view = marginedView();
  // A path under folders that do not exist fails, and so does the folder itself, which is a
  // directory. In both cases the result is false and its error text contains the path.
  for (const QString& path : {folder.filePath("missing/folder/picture.png"), folder.path()}) {
    SCOPED_TRACE(path.toStdString());
    auto written = PictureWriter::write(*view, path, QSize(50, 50));
    ASSERT_FALSE(written);
    EXPECT_TRUE(written.error().contains(path));
  }
  // Saving a null image fails and creates no file.
  EXPECT_FALSE(PictureWriter::save(QImage(), folder.filePath("empty.png")));
  EXPECT_FALSE(QFile::exists(folder.filePath("empty.png")));
}

TEST(PictureWriter, DrawsCustomControlsAndTheirEffects) {
  QWidget view;
  auto* layout = new QVBoxLayout(&view);
  layout->setContentsMargins(20, 20, 20, 20);
  auto* button = new PrimaryButton("Open Settings", "arrow.up.forward", {});
  layout->addWidget(button);
  QImage image = PictureWriter::render(view, QSize(300, 80));
  // The button's geometry is read after render has laid the view out. The pixel just inside its
  // bottom edge must be near the accent colour, and one a few pixels below it must have some
  // alpha, drawn outside the button's own rectangle.
  QRect shape = button->geometry();
  EXPECT_TRUE(near(image.pixelColor(shape.center().x(), shape.bottom() - 1), Theme::accent(), 8));
  EXPECT_GT(image.pixelColor(shape.center().x(), shape.bottom() + 4).alpha(), 10);
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}
