// The converters on real texts of ../shared/data: the concise commentary
// written as HTML by a small conversion here is imported, and the
// commentary's note set converted for the "_Dorvek" conventions; each result
// must compile with the notes module builder.

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>

#include "compiler/BMBldMod.h"
#include "compiler/BMBldNts.h"
#include "compiler/BMVersion.h"
#include "converters/CnvtDorvek.h"
#include "converters/Html2Qel.h"
#include "core/DLLMisc.h"
#include "core/StrngLst.h"
#include "tests/compiler/ToolsFixture.h"
#include "tests/support/FakeEngineSelection.h"
#include "tests/support/TestSupport.h"

namespace {

// The commentary's OSIS markup as HTML: paragraphs, titles in bold,
// italics, references as scripture references. Tables stay as they are,
// with their rows and cells, which the import does not know.
QString OsisToHtml(QString text) {
  // The patterns are compiled once, on the first call, and applied in this order. The reference
  // rule turns "Gen.1.1-Gen.1.3" into "Gen 1:1", since what follows the first verse is matched but
  // not captured. A reference to a chapter alone, "Gen.1", becomes "Gen 1:" with nothing after the
  // colon.
  static const std::pair<QRegularExpression, QString> rules[] = {
      {QRegularExpression(QStringLiteral("<div [^>]*sID=\"[^\"]*\" type=\"x-p\"/>")), QStringLiteral("<p>")},
      {QRegularExpression(QStringLiteral("<div [^>]*eID=\"[^\"]*\" type=\"x-p\"/>")), QStringLiteral("</p>")},
      {QRegularExpression(QStringLiteral("<title[^>]*>")), QStringLiteral("<p><b>")},
      {QRegularExpression(QStringLiteral("</title>")), QStringLiteral("</b></p>")},
      {QRegularExpression(QStringLiteral("<hi type=\"italic\">")), QStringLiteral("<i>")},
      {QRegularExpression(QStringLiteral("</hi>")), QStringLiteral("</i>")},
      {QRegularExpression(QStringLiteral("<reference osisRef=\"([A-Za-z0-9]+)\\.(\\d+)\\.?(\\d*)[^\"]*\">")),
       QStringLiteral("<scripref passage=\"\\1 \\2:\\3\">")},
      {QRegularExpression(QStringLiteral("</reference>")), QStringLiteral("</scripref>")},
  };
  // The text was passed by value, so the replacements work on the function's own copy and the
  // caller's row stays as it was.
  for (const auto& [pattern, replacement] : rules) text.replace(pattern, replacement);
  return text;
}

// Gives each test a temporary root with src, dest and work folders, a Bible for the tools to refer
// to, and a compile step that takes a note set from src through BuildNotes and BuildModule. The
// tests differ in how they fill src.
class ConvertersRealWorks : public ToolsFixture {
 protected:
  void SetUp() override {
    ToolsFixture::SetUp();
    ASSERT_TRUE(work_.isValid());
    for (const char* folder : {"src", "dest", "work"})
      ASSERT_TRUE(QDir(Root()).mkpath(QString::fromLatin1(folder)));
    // Built once, in the first test that gets here, and shared by the later ones. It must be
    // static because the selection is given its address, and a local handle would be gone when
    // SetUp returns.
    static TDBControl bible = [] {
      TDBControl h;
      uint8_t options = 0;
      int32_t number = 0;
      EXPECT_TRUE(MakeVersion(
          {QStringLiteral("ModuleShortTitle KJV ModuleTitle \"KJV\" ModuleCode Bible LanguageCode ENG")}, h,
          options, nullptr, false, false, number));
      return h;
    }();
    selection_.Add(VSN, 0, &bible);
    // Cleared after the Bible is made and again in TearDown, so that each test starts its own
    // module with an empty header whether or not it was the one that built the Bible.
    BuildTarget().header.VersionClear();
    SystemTools = tools_.get();
    tools_->DefaultBible = 0;
    // The list is owned here by a bare pointer: TearDown deletes it and sets the pointer to null
    // before the base class takes the tools down.
    tools_->CrossRefs = new QStringList;
  }
  void TearDown() override {
    delete tools_->CrossRefs;
    tools_->CrossRefs = nullptr;
    SystemTools = nullptr;
    BuildTarget().header.VersionClear();
    ToolsFixture::TearDown();
  }
  QString Root() const { return work_.path() + QLatin1Char('/'); }

  // Builds the note set `name` of `folder` and compiles it as the Compile
  // Notes tool does.
  void Compile(const QString& name, const QString& folder) {
    tools_->SourceFolder = folder;
    tools_->ControlFilesPath = folder;
    tools_->DestinationFolder = Root() + QStringLiteral("dest/");
    tools_->WorkingFolder = Root() + QStringLiteral("work/");
    tools_->FirstToken = name;
    tools_->ControlParmsText = name;
    tools_->SysLogOpen();
    // Two questions may come up during a build, and both are answered with yes so that nothing
    // waits for a user.
    capture_.boxes.answers = {Platform::kAnswerYes, Platform::kAnswerYes};
    const bool built = BuildNotes();
    EXPECT_TRUE(built) << UserFile(QStringLiteral("Tools.Err")).mid(0, 30).join('\n').toStdString();
    EXPECT_FALSE(tools_->CriticalError);
    // BuildModule works on what BuildNotes produced, so it runs only after that step has
    // succeeded. When either fails, the first thirty lines of the error file go into the message.
    if (built) {
      EXPECT_TRUE(BuildModule()) << UserFile(QStringLiteral("Tools.Err")).mid(0, 30).join('\n').toStdString();
    }
    tools_->SysLogClose();
    // The count is printed and not tested. Real texts may give ordinary errors and still compile,
    // so only a failed build or a critical error fails the test.
    std::printf("%s: %d errors counted\n", qPrintable(name), tools_->ErrorCount);
  }

  // Compiles converted note text as the topic note set "Html": "$$$ n" heads
  // note n.
  void CompileAsTopics(const QStringList& lines) {
    QStringList notes;
    // Zero is a valid note number, since the import writes "$$$ 0" for its index, so -1 stands for
    // "no note yet". Lines before the first head are dropped.
    int number = -1;
    for (const QString& line : lines) {
      if (line.startsWith(QLatin1String("$$$ "))) {
        number = line.mid(4).toInt();
        notes << FmtDec(number) + QStringLiteral(" Section ") + QString::number(number);
      } else if (number >= 0) {
        // The leading blank tells note text from a head line, which begins in the first column.
        notes << QLatin1Char(' ') + line;
      }
    }
    const QString src = Root() + QStringLiteral("src/");
    ASSERT_TRUE(SaveToFile(
        {QStringLiteral("ModuleShortTitle Html ModuleTitle \"Html\" ModuleCode Topics LanguageCode ENG"),
         QStringLiteral("NumberOfBooks 1 NumberOfChapters 1 NumberOfVerses 50")},
        src + QStringLiteral("Html.Def")));
    // The radix agrees with the 50 verses declared in the definition above. Section numbers have
    // to stay below it, and the commentary uses 0 to 45.
    ASSERT_TRUE(SaveToFile({QStringLiteral("Radix=50")}, src + QStringLiteral("Html00/t03000")));
    ASSERT_TRUE(SaveToFile(notes, src + QStringLiteral("Html00/t00000")));
    Compile(QStringLiteral("Html"), src);
  }

  // Declared before scope_, which takes its address. Members are destroyed in reverse order, so
  // the scope ends while the selection still exists.
  TestSupport::FakeEngineSelection selection_;
  ScopedEngineSelection scope_{&selection_};
  QTemporaryDir work_;
};

TEST_F(ConvertersRealWorks, TheCommentaryAsHtmlImportsWithItsUnknownTagsListedAndCompiles) {
  QEL_REQUIRE_SHARED_DATA();
  QStringList rows;
  ASSERT_TRUE(LoadFromFileEx(rows, TestSupport::SharedDataDir() + QStringLiteral("/mhcc.tsv")));
  QStringList html = {QStringLiteral("<ThML>"), QStringLiteral("<ThML.body>")};
  // Forty-five rows become forty-five titled divisions. Together with the index note they give the
  // 46 heads counted below, which fit the 50 sections of the topic set.
  for (const QString& row : rows.mid(0, 45)) {
    const QStringList fields = row.split(u'\t');
    // The second field is the title and the third the marked-up text. The check protects the two
    // index accesses that follow.
    ASSERT_EQ(fields.size(), 3);
    html << QStringLiteral("<div1 title=\"") + fields[1] + QStringLiteral("\">") << OsisToHtml(fields[2])
         << QStringLiteral("</div1>");
  }
  html << QStringLiteral("</ThML.body>") << QStringLiteral("</ThML>");

  // The conversion rewrites the list in place, so it gets a copy of the HTML.
  QStringList lines = html;
  QStringList problems;
  (void)ConvertHtml2QelRoutine(lines, problems, 0);
  std::printf("problems:\n  %s\n", qPrintable(problems.join(QStringLiteral("\n  "))));
  // The converted text, for people to read.
  (void)SaveToFile(
      lines, TestSupport::OutputDir(QStringLiteral("converters")) + QStringLiteral("/mhcc-from-html.Txt"));
  // OsisToHtml leaves the table tags alone on purpose, so these two must be listed as unknown
  // while the rest of the text is still converted.
  EXPECT_TRUE(problems.contains(QStringLiteral("Undefined Command - cell")));
  EXPECT_TRUE(problems.contains(QStringLiteral("Undefined Command - row")));
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[0], QStringLiteral("$$$ 0"));
  EXPECT_EQ(lines[1], QStringLiteral("$Index"));
  EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^\\$\\$\\$ "))).size(), 46);

  CompileAsTopics(lines);
}

// A manual of a Debian package, HTML written by a documentation tool: tags
// split over lines, upper-case names, definition lists.
TEST_F(ConvertersRealWorks, AnInstalledHtmlManualImportsWithItsUnknownTagsListedAndCompiles) {
  const QString manual = QStringLiteral("/usr/share/doc/base-passwd/users-and-groups.html");
  if (!QFile::exists(manual))
    GTEST_SKIP() << qPrintable(manual) << " is not installed (package base-passwd); skipped";
  QStringList lines;
  ASSERT_TRUE(LoadHtmlFile(lines, manual));
  QStringList problems;
  // Unknown tags make the result false, but the lines have been converted all the same, and the
  // checks below read them.
  EXPECT_FALSE(ConvertHtml2QelRoutine(lines, problems, 0));
  std::printf("problems:\n  %s\n", qPrintable(problems.join(QStringLiteral("\n  "))));
  (void)SaveToFile(
      lines, TestSupport::OutputDir(QStringLiteral("converters")) + QStringLiteral("/users-and-groups.Txt"));
  for (const char* tag : {"dd", "dl", "dt", "tt"})
    EXPECT_TRUE(problems.contains(QStringLiteral("Undefined Command - ") + QLatin1String(tag))) << tag;
  EXPECT_EQ(problems.filter(QStringLiteral("Undefined MetaCode")), QStringList());
  // No tag is left in the text, and the headings and entries are there.
  EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("</?[A-Za-z]+[ >]"))), QStringList());
  EXPECT_TRUE(lines.contains(QStringLiteral("Chapter 1. Introduction")));
  EXPECT_FALSE(lines.filter(QStringLiteral("Copyright \u00A9 2001, 2002 Joey Hess")).isEmpty());
  // CompileAsTopics drops whatever stands before the first head, so the manual's opening text
  // needs this one to be compiled at all.
  lines.prepend(QStringLiteral("$$$ 1"));
  CompileAsTopics(lines);
}

TEST_F(ConvertersRealWorks, TheConciseCommentaryConvertsAndCompiles) {
  QEL_REQUIRE_SHARED_DATA();
  QProcess process;
  // The script writes the commentary as a note set into src, where the conversion below changes it
  // in place.
  process.start(QStringLiteral("python3"),
                {TestSupport::SourceDir() + QStringLiteral("/scripts/convert_notes.py"),
                 QStringLiteral("mhcc"), QStringLiteral("--data"), TestSupport::SharedDataDir(),
                 QStringLiteral("--out"), Root() + QStringLiteral("src")});
  // The exit code means something only once the process has ended, so the wait, of at most two
  // minutes, is tested first.
  ASSERT_TRUE(process.waitForFinished(120000) && process.exitCode() == 0)
      << process.readAllStandardError().toStdString();

  // Every note of the set through the commentary's conversion.
  int changed = 0;
  QDirIterator files(Root() + QStringLiteral("src"), QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    // Notes are in the files whose names begin with v. Those ending in 03000 are left out because
    // such a file holds settings, like the radix line that CompileAsTopics writes, and not note
    // text.
    if (!QFileInfo(path).fileName().startsWith(u'v') ||
        QFileInfo(path).fileName().endsWith(QLatin1String("03000")))
      continue;
    QStringList lines;
    ASSERT_TRUE(LoadFromFile(lines, path));
    QStringList out;
    QStringList body;
    // Converts the note collected so far and moves it to the output. The leading blank of each
    // text line was taken off while collecting, because the conversion works on bare text, and is
    // put back here; empty lines stay empty.
    const auto flush = [&] {
      // The conversion changes its argument, so the old text has to be kept to tell whether the
      // note was changed.
      const QStringList before = body;
      ConvertDorvek(body);
      if (body != before) ++changed;
      for (const QString& line : std::as_const(body))
        out << (line.isEmpty() ? QString() : QLatin1Char(' ') + line);
      body.clear();
    };
    for (const QString& line : std::as_const(lines)) {
      if (line.startsWith(u' ') || line.isEmpty()) {
        body << line.mid(1);
      } else {
        // A head line ends the note before it, so that note has to be written out first to stay
        // above the new head. Before the first head the body is still empty and nothing is added.
        flush();
        out << line;
      }
    }
    // No head follows the last note of a file, so without this call its text would be missing from
    // the saved file.
    flush();
    ASSERT_TRUE(SaveToFile(out, path));
  }
  std::printf("notes changed by the conversion: %d\n", changed);
  // Without this check the test would also pass if the conversion left each note as it was, since
  // the unconverted set could compile just as well.
  EXPECT_GT(changed, 0);
  Compile(QStringLiteral("MHCC"), Root() + QStringLiteral("src/"));
}

}  // namespace
