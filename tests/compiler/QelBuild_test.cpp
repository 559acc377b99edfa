// The command-line module builder (qelbuild) run as a program on small
// generated sources: records far larger than a verse, builds that must be
// refused, and what a refused build leaves behind.

#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include "compiler/BMBldMod.h"
#include "core/DLLMisc.h"
#include "core/StrngLst.h"
#include "modules/BibleDat.h"
#include "modules/VersionFormat.h"
#include "tests/compiler/ModuleReader.h"
#include "tests/support/TestSupport.h"

namespace {

namespace VF = VersionFormat;

// "aa", "ab", ... "zz", "aa", ... for 0, 1, ...
QString TwoLetters(int n) {
  return QString(QChar('a' + n / 26 % 26)) + QChar('a' + n % 26);
}

class QelBuildTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.isValid()); }

  QString Path(const QString& name) const { return temp_.path() + QLatin1Char('/') + name; }

  // Runs qelbuild with its logs in the temporary folder; the exit code, with
  // what it printed in `output`.
  int Run(const QStringList& arguments) {
    return TestSupport::RunProgram(TestSupport::QelBuildProgram(),
                                   QStringList{"--user-data", Path("log")} + arguments, 10 * 60 * 1000,
                                   output);
  }

  // The three-book Bible of the fixtures, copied to src/.
  void CopyBible() {
    const QString fixture = TestSupport::SourceDir() + "/tests/compiler/fixtures/KJV3/";
    ASSERT_TRUE(QDir().mkpath(Path("src")));
    for (const QString& name : QDir(fixture).entryList(QDir::Files))
      ASSERT_TRUE(QFile::copy(fixture + name, Path("src/") + name));
  }
  // Replaces the text of verse `verse` (its line) of a book of the copy.
  void SetVerse(const QString& book, int verse, const QString& text) {
    QStringList lines;
    ASSERT_TRUE(LoadFromFile(lines, Path("src/") + book));
    lines[verse - 1] = lines[verse - 1].section(' ', 0, 0) + ' ' + text;
    Write("src/" + book, lines);
  }
  void Write(const QString& name, const QStringList& lines) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Path(name)).path()));
    ASSERT_TRUE(TestSupport::WriteAll(Path(name), (lines.join("\r\n") + "\r\n").toUtf8()));
  }
  // A note line of words of its own (a module needs a few hundred words).
  static QString NoteAbout(int n) {
    QStringList words;
    for (int w = 0; w < 12; ++w) words << TwoLetters(12 * n + w);
    return " The note about " + words.join(' ');
  }
  // A topic note set "Big" of 40 notes in src/, note n holding `notes[n]`
  // when given, else a sentence of its own.
  void WriteNoteSet(const std::map<int, QStringList>& notes) {
    Write("src/Big.Def", {"ModuleShortTitle Big ModuleTitle \"Big notes\" ModuleCode Topics LanguageCode ENG",
                          "NumberOfBooks 1 NumberOfChapters 1 NumberOfVerses 40"});
    Write("src/Big00/t03000", {"Radix=50"});
    QStringList lines;
    for (int n = 1; n < 40; ++n) {
      lines << FmtDec(n) + " Topic";
      const auto it = notes.find(n);
      if (it != notes.end()) {
        lines << it->second;
      } else {
        lines << NoteAbout(n) + '.';
      }
    }
    Write("src/Big00/t00000", lines);
  }
  // A commentary note set "Comm" in src/: an introduction (note 0) and notes
  // on Matthew 1:1 to 1:39; the first `dotted` notes end in "..", which the
  // notes builder counts as an error each.
  void WriteCommentary(int dotted, const QString& introduction = "About these notes.") {
    QStringList lines = {"00000 Introduction", ' ' + introduction};
    for (int n = 1; n < 40; ++n)
      lines << FmtDec(n) + " Note" << NoteAbout(n) + (n <= dotted ? " and so on.." : ".");
    Write("src/Comm.Def", {"ModuleShortTitle Comm ModuleTitle \"Comments\" ModuleCode Notes LanguageCode ENG",
                           "NumberOfBooks 66 NumberOfChapters 1189 NumberOfVerses 31102 FirstNTVerse 23146"});
    Write("src/Comm00/v00000", lines);
  }
  QByteArray File(const QString& name) const { return TestSupport::ReadAll(Path(name)); }

  QTemporaryDir temp_;
  QString output;
};

// Words of two letters, "aa" to "zz" over and over, written with a comma
// after each (a word token and a mark token), until they fill `bytes`: more
// than 64 KB of compiled text per 100,000 bytes.
QStringList Words(int bytes) {
  QStringList words;
  for (int size = 0, i = 0; size < bytes; ++i, size += 4) words << TwoLetters(i);
  return words;
}

// A record past 64 KB keeps the plain verse index, whose record width the
// reader takes from the compiler version in the header: the whole module,
// not only the large record, must read back.
TEST_F(QelBuildTest, RecordsLargerThanSixtyFourKilobytesReadBackWhole) {
  // A note of 100,000 bytes in lines of about 100, a blank line between
  // paragraphs of ten lines.
  const QStringList noteWords = Words(100000);
  QStringList note;
  for (qsizetype at = 0; at < noteWords.size(); at += 16) {
    if (note.size() % 11 == 10) note << QString();
    note << ' ' + noteWords.mid(at, 16).join(", ") + '.';
  }
  // Its verse index stays unoptimised, which the build counts as an error
  // of the module and its exit status tells.
  WriteNoteSet({{7, note}});
  ASSERT_EQ(Run({"--notes", Path("src"), Path("Big"), "Big"}), 3) << output.toStdString();
  EXPECT_TRUE(output.contains("TextNdx.Dat:a - Not Optimized")) << output.toStdString();
  EXPECT_TRUE(output.contains("Big was compiled with errors; the module records 1")) << output.toStdString();
  {
    TModuleReader reader(Path("Big/"));
    ASSERT_EQ(reader.Result(), 0);
    EXPECT_EQ(reader.Record().header.StdInt(VF::kErrorCount), 1);
    EXPECT_EQ(LetterRuns(reader.Texts(8).join(' ')), noteWords);
    EXPECT_EQ(LetterRuns(reader.Texts(2).join(' ')).mid(0, 5),
              QStringList({"The", "note", "about", "am", "an"}));
    EXPECT_EQ(LetterRuns(reader.Texts(40).join(' ')).mid(0, 4), QStringList({"The", "note", "about", "sa"}));
  }

  // A verse of 2 MB in a Bible: it is reported as too long and leaves the
  // verse index unoptimised, two errors, which the program tolerates: the
  // module is written, records them, and the exit status says so.
  CopyBible();
  const QStringList verseWords = Words(2 * 1024 * 1024);
  SetVerse("Ob", 2, verseWords.join(", "));
  ASSERT_EQ(Run({Path("src"), Path("KJV3"), "KJV3"}), 3) << output.toStdString();
  EXPECT_TRUE(output.contains("Verse larger than 3072 <Ob Ob 1:2>")) << output.toStdString();
  EXPECT_TRUE(output.contains("KJV3 was compiled with errors; the module records 2")) << output.toStdString();
  TModuleReader reader(Path("KJV3/"));
  ASSERT_EQ(reader.Result(), 0);
  EXPECT_EQ(reader.Record().header.StdInt(VF::kErrorCount), 2);
  EXPECT_EQ(LetterRuns(reader.Texts(2).join(' ')), verseWords);
  EXPECT_EQ(LetterRuns(reader.Texts(1).join(' ')).mid(0, 4), QStringList({"The", "vision", "2377", "of"}));
  EXPECT_EQ(LetterRuns(reader.Texts(60).join(' ')).mid(0, 2), QStringList({"To", "the"}));
}

// A build the program would refuse at start-up (more than ten errors)
// fails: nothing is installed, an installed module stays, a destination the
// build made goes again, and the console names the errors with their places.
TEST_F(QelBuildTest, ABuildWithTooManyErrorsIsRefused) {
  CopyBible();
  // Each word cut to 31 characters counts two errors.
  const QString tooMany = QStringList(6, QString(40, 'x')).join(' ');
  SetVerse("Ob", 2, tooMany);
  EXPECT_EQ(Run({Path("src"), Path("new/KJV3"), "KJV3"}), 1) << output.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Path("new"))) << "a failed build leaves no empty folder";
  EXPECT_TRUE(output.contains("answered No")) << output.toStdString();
  EXPECT_TRUE(output.contains("KJV3 was not compiled: 7 errors, 0 warnings")) << output.toStdString();
  EXPECT_TRUE(output.contains("  Token Truncated <" + QString(40, 'x') + ">  At - File: Ob-2; Ob 1:2"))
      << output.toStdString();

  // Over an installed module.
  SetVerse("Ob", 2, "Behold, I have made thee small.");
  ASSERT_EQ(Run({Path("src"), Path("KJV3"), "KJV3"}), 0) << output.toStdString();
  const QByteArray text = File("KJV3/Text.Dat");
  const QByteArray header = File("KJV3/Version.Dat");
  SetVerse("Ob", 2, tooMany);
  EXPECT_EQ(Run({Path("src"), Path("KJV3"), "KJV3"}), 1) << output.toStdString();
  EXPECT_EQ(File("KJV3/Text.Dat"), text);
  EXPECT_EQ(File("KJV3/Version.Dat"), header);
}

// Twelve verses over the size limit are twelve errors: more than the
// program takes, so the build is refused and --if-missing does not take the
// module as built.
TEST_F(QelBuildTest, TwelveVersesOverTheSizeLimitAreRefused) {
  CopyBible();
  const QString tooLong = Words(4000).join(", ");
  for (int verse = 2; verse <= 13; ++verse) SetVerse("Ob", verse, tooLong);
  EXPECT_EQ(Run({Path("src"), Path("KJV3"), "KJV3"}), 1) << output.toStdString();
  EXPECT_TRUE(output.contains("Module has 12 serious formatting errors")) << output.toStdString();
  EXPECT_TRUE(output.contains("KJV3 was not compiled: 13 errors")) << output.toStdString();
  EXPECT_EQ(Run({"--if-missing", Path("src"), Path("KJV3"), "KJV3"}), 1) << output.toStdString();
  EXPECT_FALSE(output.contains("built already")) << output.toStdString();
}

// A definition or source folder that is not there is named on the console
// and in the tool log.
TEST_F(QelBuildTest, WhatIsMissingIsNamed) {
  CopyBible();
  ASSERT_TRUE(QFile::remove(Path("src/KJV3.Def")));
  const std::pair<QStringList, QString> cases[] = {
      {{Path("src"), Path("KJV3"), "KJV3"}, "Open failed for " + Path("src/KJV3.Def")},
      {{Path("nowhere"), Path("KJV3"), "KJV3"}, "Source folder not found: " + Path("nowhere/")},
      {{"--notes", Path("nowhere"), Path("KJV3"), "KJV3"}, "Source folder not found: " + Path("nowhere/")},
  };
  for (const auto& [arguments, missing] : cases) {
    EXPECT_EQ(Run(arguments), 1) << output.toStdString();
    EXPECT_TRUE(output.contains("1 error, 0 warnings")) << output.toStdString();
    EXPECT_TRUE(output.contains(missing)) << output.toStdString();
    EXPECT_TRUE(QString::fromUtf8(File("log/Tools.Err")).contains(missing)) << missing.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(Path("KJV3")));
}

// --if-missing takes an installed module as built only when the program
// would open it: one that records too many errors, or does not read back,
// is compiled again.
TEST_F(QelBuildTest, IfMissingRebuildsAModuleTheProgramWouldRefuse) {
  CopyBible();
  ASSERT_EQ(Run({Path("src"), Path("KJV3"), "KJV3"}), 0) << output.toStdString();
  ASSERT_EQ(Run({"--if-missing", Path("src"), Path("KJV3"), "KJV3"}), 0);
  EXPECT_TRUE(output.contains("is built already")) << output.toStdString();
  const QByteArray text = File("KJV3/Text.Dat");
  const QByteArray header = File("KJV3/Version.Dat");

  const std::function<void()> damages[] = {
      [&] {
        QByteArray uncertified = header;
        const int32_t errors = 11;
        std::memcpy(uncertified.data() + VF::kErrorCount, &errors, 4);
        ASSERT_TRUE(TestSupport::WriteAll(Path("KJV3/Version.Dat"), uncertified));
      },
      [&] { ASSERT_TRUE(TestSupport::WriteAll(Path("KJV3/Text.Dat"), text.chopped(10))); },
  };
  for (const auto& damage : damages) {
    damage();
    ASSERT_EQ(Run({"--if-missing", Path("src"), Path("KJV3"), "KJV3"}), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("compiled into")) << output.toStdString();
    EXPECT_EQ(File("KJV3/Text.Dat"), text);
    TModuleReader reader(Path("KJV3/"));
    EXPECT_EQ(reader.Record().header.StdInt(VF::kErrorCount), 0);
  }
}

// A termination signal stops a build at its next check: the work folder
// goes, the installed module stays as it was, and the build ends as one
// that failed, saying why. A book that is a pipe holds the build at a known
// step, its work folder made, until the signal has been sent.
TEST_F(QelBuildTest, ATerminationSignalStopsTheBuildWhichCleansUpAfterItself) {
  CopyBible();
  ASSERT_EQ(Run({Path("src"), Path("KJV3"), "KJV3"}), 0) << output.toStdString();
  const QByteArray text = File("KJV3/Text.Dat");
  const QByteArray header = File("KJV3/Version.Dat");
  const QString workFolder = BuildStagingFolder(Path("KJV3/"));
  SetVerse("Ob", 2, "Behold, I have made thee small among the nations.");
  const QByteArray book = File("src/Ob");
  const QString pipe = Path("src/Ob");
  ASSERT_TRUE(QFile::remove(pipe));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

  QProcess build;
  build.setProcessChannelMode(QProcess::MergedChannels);
  build.start(TestSupport::QelBuildProgram(),
              {"--user-data", Path("log"), Path("src"), Path("KJV3"), "KJV3"});
  ASSERT_TRUE(build.waitForStarted());
  // The pipe opens for writing once the build opens the book to read it.
  int writer = -1;
  while (writer < 0 && build.state() == QProcess::Running) {
    writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
    if (writer < 0) build.waitForFinished(10);
  }
  ASSERT_GE(writer, 0) << build.readAll().toStdString();
  EXPECT_TRUE(QFileInfo::exists(workFolder));
  ASSERT_EQ(::kill(static_cast<pid_t>(build.processId()), SIGTERM), 0);
  const int flags = ::fcntl(writer, F_GETFL);
  ASSERT_EQ(::fcntl(writer, F_SETFL, flags & ~O_NONBLOCK), 0);
  EXPECT_EQ(::write(writer, book.constData(), static_cast<size_t>(book.size())), book.size());
  ::close(writer);
  ASSERT_TRUE(build.waitForFinished(10 * 60 * 1000));
  output = QString::fromLocal8Bit(build.readAll());
  EXPECT_EQ(build.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(build.exitCode(), 1) << output.toStdString();
  EXPECT_TRUE(output.contains("stopped by a termination signal")) << output.toStdString();
  EXPECT_FALSE(QFileInfo::exists(workFolder));
  EXPECT_EQ(File("KJV3/Text.Dat"), text);
  EXPECT_EQ(File("KJV3/Version.Dat"), header);

  // What a build killed outright leaves is no matter to the next one.
  ASSERT_TRUE(QFile::remove(pipe));
  ASSERT_TRUE(TestSupport::WriteAll(pipe, book));
  ASSERT_TRUE(QDir().mkpath(workFolder + "Sorted"));
  ASSERT_TRUE(TestSupport::WriteAll(workFolder + "Sorted/Tokens.Dat", "half"));
  ASSERT_TRUE(TestSupport::WriteAll(workFolder + "Text.Dat", "half"));
  ASSERT_EQ(Run({Path("src"), Path("KJV3"), "KJV3"}), 0) << output.toStdString();
  EXPECT_FALSE(QFileInfo::exists(workFolder));
  EXPECT_NE(File("KJV3/Text.Dat"), text);
  TModuleReader reader(Path("KJV3/"));
  EXPECT_EQ(reader.Result(), 0);
}

// A notes build that fails, in the notes builder or in the module build
// after it, leaves every file of the installed module as it was: the notes
// builder's Index.Dat and Copyrite.Dat wait with the compiled files until
// the whole build is good.
TEST_F(QelBuildTest, AFailedNotesBuildLeavesTheInstalledModuleAsItWas) {
  WriteCommentary(0);
  ASSERT_EQ(Run({"--notes", Path("src"), Path("Comm"), "Comm"}), 0) << output.toStdString();
  QStringList files = QDir(Path("Comm")).entryList(QDir::Files);
  ASSERT_TRUE(files.contains("Index.Dat") && files.contains("Copyrite.Dat")) << files.join(' ').toStdString();
  std::map<QString, QByteArray> installed;
  for (const QString& name : files) installed[name] = File("Comm/" + name);

  const std::pair<std::function<void()>, QString> failures[] = {
      // Eleven errors in the notes: the module build refuses them, and says so.
      {[&] { WriteCommentary(11, "Other words."); }, "Module has 11 serious formatting errors"},
      // A note number that goes back is a critical error of the notes builder.
      {[&] {
         WriteCommentary(0, "Other words.");
         QStringList lines;
         ASSERT_TRUE(LoadFromFile(lines, Path("src/Comm00/v00000")));
         Write("src/Comm00/v00000", lines << "00003 Again"
                                          << " Once more.");
       },
       "Critical Error. Module NOT COMPILED"},
  };
  for (const auto& [fail, reason] : failures) {
    fail();
    EXPECT_EQ(Run({"--notes", Path("src"), Path("Comm"), "Comm"}), 1) << output.toStdString();
    EXPECT_TRUE(output.contains(reason)) << output.toStdString();
    EXPECT_FALSE(output.contains("too small")) << output.toStdString();
    EXPECT_EQ(QDir(Path("Comm")).entryList(QDir::Files), files);
    for (const auto& [name, bytes] : installed) EXPECT_EQ(File("Comm/" + name), bytes) << name.toStdString();
  }
}

}  // namespace
