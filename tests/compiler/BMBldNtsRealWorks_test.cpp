// The notes module builder on the real reference works: the Strong's
// lexicons shipped as note sets in data/modules, and the commentary and the
// topical Bible converted from ../shared/data by scripts/convert_notes.py.
// Each must build without a critical error; the warnings are counted by
// kind and printed, so that a change in them shows.

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <bit>
#include <map>

#include "compiler/BMBldMod.h"
#include "compiler/BMBldNts.h"
#include "compiler/BMVersion.h"
#include "core/DLLMisc.h"
#include "core/StrngLst.h"
#include "modules/BibleCtl.h"
#include "tests/compiler/ToolsFixture.h"
#include "tests/support/FakeEngineSelection.h"
#include "tests/support/TestSupport.h"

namespace {

// The default Bible of the runs: the standard canon under the name KJV.
TDBControl& DefaultBibleHeader() {
  static TDBControl header = [] {
    TDBControl h;
    uint8_t options = 0;
    int32_t bible = 0;
    EXPECT_TRUE(MakeVersion({QStringLiteral("ModuleShortTitle KJV ModuleTitle \"KJV\" ModuleCode Bible LanguageCode ENG")},
                            h, options, nullptr, false, false, bible));
    return h;
  }();
  return header;
}

class RealWorksTest : public BuildFixture {
 protected:
  void SetUp() override {
    BuildFixture::SetUp();
    selection_.Add(VSN, 0, &DefaultBibleHeader());
    tools_->DefaultBible = 0;
    tools_->CrossRefs = new QStringList;
    ASSERT_TRUE(work_.isValid());
    ASSERT_TRUE(QDir().mkpath(work_.path() + QStringLiteral("/work")));
    ASSERT_TRUE(QDir().mkpath(work_.path() + QStringLiteral("/dest")));
  }
  void TearDown() override {
    delete tools_->CrossRefs;
    tools_->CrossRefs = nullptr;
    BuildFixture::TearDown();
  }

  // Converts a work of ../shared/data into the temporary folder; False when
  // the converter cannot run.
  bool Convert(const QString& work) {
    QProcess process;
    process.start(QStringLiteral("python3"),
                  {TestSupport::SourceDir() + QStringLiteral("/scripts/convert_notes.py"), work,
                   QStringLiteral("--data"), TestSupport::SharedDataDir(), QStringLiteral("--out"),
                   work_.path() + QStringLiteral("/src")});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
      ADD_FAILURE() << "convert_notes.py " << work.toStdString() << ": "
                    << process.readAllStandardError().toStdString();
      return false;
    }
    return true;
  }

  // A copy of a shipped note set in the temporary folder (the build writes
  // its letter list into the set's control folder); its folder.
  QString Shipped(const QString& set) {
    const QString from = TestSupport::SourceDir() + QStringLiteral("/data/modules/") + set;
    const QString to = work_.path() + QStringLiteral("/shipped/");
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString path = files.next();
      const QString target = to + path.mid(from.size() + 1);
      EXPECT_TRUE(QDir().mkpath(QFileInfo(target).path()));
      EXPECT_TRUE(QFile::copy(path, target));
    }
    return to;
  }

  // Builds the note set `name` found in `folder`; prints the warnings by kind.
  void Build(const QString& name, const QString& folder) {
    tools_->SourceFolder = folder;
    tools_->ControlFilesPath = folder;
    tools_->DestinationFolder = work_.path() + QStringLiteral("/dest/");
    tools_->WorkingFolder = work_.path() + QStringLiteral("/work/");
    tools_->FirstToken = name;
    tools_->SysLogClose();
    tools_->SysLogOpen();
    QElapsedTimer timer;
    timer.start();
    const bool built = BuildNotes();
    const qint64 ms = timer.elapsed();
    tools_->SysLogClose();
    QStringList errors;
    for (const QString& line : UserFile(QStringLiteral("Tools.Err"))) {
      if (!line.startsWith(QStringLiteral("*** Tools")) && !line.startsWith(QStringLiteral("****")) &&
          !line.startsWith(QStringLiteral("====")) && !line.trimmed().isEmpty())
        errors << WithoutTime(line);
    }
    EXPECT_TRUE(built) << errors.mid(0, 20).join('\n').toStdString();
    EXPECT_FALSE(tools_->CriticalError);

    // Warnings by kind: the text before its details.
    std::map<QString, int> kinds;
    static const QRegularExpression detail(QStringLiteral("( At - |<|Before Line|: \\d|--->|->).*$"));
    for (const QString& line : errors) {
      QString kind = line;
      kind.remove(detail);
      if (line.startsWith(QStringLiteral("--->"))) kind = QStringLiteral("---> (the text at fault)");
      ++kinds[kind.trimmed()];
    }
    for (const QString& l : errors) if (qEnvironmentVariableIsSet("QEL_SHOW_FAULTS") && (l.startsWith(QStringLiteral("--->")) || l.startsWith(QStringLiteral("Orphan Token or")))) std::printf("%s\n", qPrintable(l));
    std::printf("%s: built in %lld ms, %d errors counted\n", qPrintable(name), static_cast<long long>(ms),
                tools_->ErrorCount);
    for (const auto& [kind, count] : kinds) std::printf("  %6d  %s\n", count, qPrintable(kind.left(100)));
  }

  QStringList BuildText(const QString& name) const {
    QStringList lines;
    EXPECT_TRUE(LoadBuildText(work_.path() + QStringLiteral("/work/") + name, lines));
    return lines;
  }

  TestSupport::FakeEngineSelection selection_;
  ScopedEngineSelection scope_{&selection_};
  QTemporaryDir work_;
};

TEST_F(RealWorksTest, StrongsGreekLexicon) {
  Build(QStringLiteral("StrongsG"), Shipped(QStringLiteral("StrongsG")));
  const QStringList text = BuildText(QStringLiteral("StrongsG"));
  // One record per number 0 to 5624; record 2 holds Strong's 1, Alpha.
  EXPECT_EQ(std::count_if(text.begin(), text.end(), [](const QString& l) { return !l.startsWith(QLatin1Char(' ')); }),
            5625);
  const qsizetype alpha = text.indexOf(QStringLiteral("00002 \x1f"));
  ASSERT_GE(alpha, 0);
  EXPECT_TRUE(text[alpha + 1].startsWith(QStringLiteral(" \\$\u0391\\$ A \\@al")));
}

TEST_F(RealWorksTest, StrongsHebrewLexicon) {
  Build(QStringLiteral("StrongsH"), Shipped(QStringLiteral("StrongsH")));
  EXPECT_EQ(BuildTarget().header.NumberOfVerses(), 8675);
}

TEST_F(RealWorksTest, ShippedLexiconsAreWhatTheConverterWrites) {
  QEL_REQUIRE_SHARED_DATA();
  ASSERT_TRUE(Convert(QStringLiteral("strongs-greek")));
  ASSERT_TRUE(Convert(QStringLiteral("strongs-hebrew")));
  for (const QString& set : {QStringLiteral("StrongsG"), QStringLiteral("StrongsH")}) {
    const QString shipped = TestSupport::SourceDir() + QStringLiteral("/data/modules/") + set;
    const QString fresh = work_.path() + QStringLiteral("/src");
    QDirIterator files(shipped, QDir::Files, QDirIterator::Subdirectories);
    int compared = 0;
    while (files.hasNext()) {
      const QString path = files.next();
      const QString relative = path.mid(shipped.size());
      EXPECT_EQ(TestSupport::ReadAll(path), TestSupport::ReadAll(fresh + relative))
          << relative.toStdString() << ": run scripts/convert_notes.py again";
      ++compared;
    }
    EXPECT_GT(compared, 100) << set.toStdString();
  }
}

TEST_F(RealWorksTest, ConciseCommentary) {
  QEL_REQUIRE_SHARED_DATA();
  ASSERT_TRUE(Convert(QStringLiteral("mhcc")));
  Build(QStringLiteral("MHCC"), work_.path() + QStringLiteral("/src/"));
  // The introduction went to Copyrite.Dat and the map holds every section.
  EXPECT_TRUE(QFile::exists(work_.path() + QStringLiteral("/dest/Copyrite.Dat")));
  const QByteArray map = TestSupport::ReadAll(work_.path() + QStringLiteral("/dest/Index.Dat"));
  ASSERT_EQ(map.size(), 3888);
  int notes = 0;
  for (char byte : map) notes += std::popcount(static_cast<uint8_t>(byte));
  // A note on the first verse of each section; the introductions of books
  // and chapters (verse 0) join the note on their first verse.
  QStringList firstVerses;
  QStringList rows;
  ASSERT_TRUE(LoadFromFileEx(rows, TestSupport::SharedDataDir() + QStringLiteral("/mhcc.tsv")));
  for (const QString& row : rows) {
    QStringList id = row.section(QLatin1Char('\t'), 0, 0).split(QLatin1Char('.'));
    for (int i = 1; i < 3; ++i) {
      if (id[i] == QLatin1String("0")) id[i] = QStringLiteral("1");
    }
    firstVerses << id.join(QLatin1Char('.'));
  }
  firstVerses.removeDuplicates();
  EXPECT_EQ(notes, firstVerses.size());
}

TEST_F(RealWorksTest, TopicalBible) {
  QEL_REQUIRE_SHARED_DATA();
  ASSERT_TRUE(Convert(QStringLiteral("nave")));
  Build(QStringLiteral("Nave"), work_.path() + QStringLiteral("/src/"));
  // The topic index is too long to stand in the module and is kept beside it.
  EXPECT_TRUE(QFile::exists(work_.path() + QStringLiteral("/dest/x00000")));
}

TEST_F(RealWorksTest, ReferenceNotes) {
  QEL_REQUIRE_SHARED_DATA();
  ASSERT_TRUE(Convert(QStringLiteral("scofield")));
  Build(QStringLiteral("Scofield"), work_.path() + QStringLiteral("/src/"));
}

}  // namespace
