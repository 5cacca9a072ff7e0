/*
 * Checks SoundFile::isPlayable against files whose leading bytes vary. WAV and Ogg Vorbis pass,
 * while Ogg Opus, a cut-short Ogg packet, an ID3-tagged file, a RIFF that is not WAVE, text and an
 * empty file fail, as do folders and missing paths.
 */
#include "platform/sound/SoundFile.h"

#include "support/app/Files.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pondrel {
namespace {

// Builds an Ogg first page with zeroed header fields and a one-entry segment table, so the cases
// differ only in the packet start that names the codec.
QByteArray oggFirstPage(const QByteArray& packetStart) {
  QByteArray page("OggS", 4);
  page.append(QByteArray(22, '\0'));
  page.append('\x01');  // one segment
  page.append('\x1e');  // its length
  page.append(packetStart);
  return page;
}

TEST(SoundFileTest, toldByTheFirstBytes) {
  struct Case {
    const char* name;
    QByteArray contents;
    bool playable;
  };
  const Case cases[] = {
      {"wave", testing::waveHeader(), true},
      {"vorbis", oggFirstPage(QByteArray("\x01vorbis\x00\x00\x00\x00", 11)), true},
      {"opus", oggFirstPage(QByteArray("OpusHead\x01\x02", 10)), false},
      {"ogg cut short", oggFirstPage(QByteArray("\x01vor", 4)), false},
      {"mp3", QByteArray("ID3\x04\x00\x00\x00\x00\x00\x00", 10), false},
      {"riff that is not wave", QByteArray("RIFF\x24\x00\x00\x00AVI LIST", 16), false},
      {"text", QByteArray("just some text"), false},
      {"empty", QByteArray(), false},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    // Case names, which have no extensions, become the file names, so only the contents can
    // decide.
    QString path = dir.filePath(QString::fromUtf8(c.name));
    ASSERT_TRUE(testing::writeFile(path, c.contents));
    EXPECT_EQ(SoundFile::isPlayable(path.toStdString()), c.playable) << c.name;
  }
}

TEST(SoundFileTest, onlyRegularFilesArePlayable) {
  QTemporaryDir dir;
  EXPECT_FALSE(SoundFile::isPlayable(dir.path().toStdString()));
  EXPECT_FALSE(SoundFile::isPlayable(dir.filePath("missing.wav").toStdString()));
}

// Relies on a real file of the installed sound theme and skips on machines without it.
TEST(SoundFileTest, theInstalledSoundThemeIsPlayable) {
  const QString bell = QStringLiteral("/usr/share/sounds/freedesktop/stereo/bell.oga");
  if (!QFile::exists(bell))
    GTEST_SKIP() << "sound-theme-freedesktop is not installed";
  EXPECT_TRUE(SoundFile::isPlayable(bell.toStdString()));
}

}  // namespace
}  // namespace pondrel
