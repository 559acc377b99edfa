// The note checker on a real text: the concise commentary of
// ../shared/data as the note converter writes it. A note is reported only
// at a place its text breaks a rule, and mending that place leaves one note
// fewer to report.
#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "compiler/BMBldMod.h"
#include "core/StrngLst.h"
#include "editor/BasicEd.h"
#include "editor/EditCheck.h"
#include "modules/BibleCtl.h"
#include "tests/editor/EditorMessages.h"
#include "tests/modules/EngineFixture.h"
#include "tests/support/FakeNoteCatalogue.h"
#include "tests/support/TestSupport.h"

namespace {

struct TNote {
  QString header;
  QStringList lines;  // as the editor shows them: the one-blank indent gone
};

std::vector<TNote> ReadNotes(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString name = QFileInfo(path).fileName();
    if (name.size() == 6 && name.startsWith(u'v') && !name.endsWith(QLatin1String("03000"))) files << path;
  }
  files.sort();
  std::vector<TNote> notes;
  for (const QString& path : std::as_const(files)) {
    QStringList lines;
    EXPECT_TRUE(LoadFromFile(lines, path)) << path.toStdString();
    for (const QString& line : std::as_const(lines)) {
      if (!line.isEmpty() && !line.startsWith(u' ')) {
        notes.push_back({line, {}});
      } else if (!notes.empty()) {
        notes.back().lines << (line.isEmpty() ? line : line.mid(1));
      }
    }
  }
  return notes;
}

struct TFinding {
  bool passed = true;
  QString error;  // the message, with the offending text between "<<" and ">>"
  int line = -1;  // the line of the place reported
};

// The editor's check of the note, without boxes.
TFinding Check(QStringList lines) {
  TWorkSpace workSpace;
  workSpace.NoteType = NTS;
  workSpace.Module = 0;
  workSpace.AssociatedBible = 0;  // the KJV
  workSpace.BibleVersion = 0;
  workSpace.Lines = &lines;
  TFinding finding;
  finding.passed = Edit_FormCheck(workSpace, false);
  if (finding.passed) return finding;
  finding.error = LastCheckError();
  int offset = workSpace.SelStart;
  int line = 0;
  while (line < lines.size() && offset > lines[line].size())
    offset -= static_cast<int>(lines[line].size()) + 2, ++line;
  finding.line = line;
  return finding;
}

// The offending text a message names ("... <<text>>"), empty when none.
QString Detail(const QString& error) {
  const qsizetype at = error.indexOf(QStringLiteral(" <<"));
  return at < 0 || !error.endsWith(QLatin1String(">>")) ? QString()
                                                        : error.mid(at + 3, error.size() - at - 5);
}

class CommentaryCheck : public ::testing::Test {
 protected:
  void SetUp() override { CheckHooks().stripper = Stripper; }
  void TearDown() override { CheckHooks() = TCheckHooks(); }

  EditorMessages messages;
  EngineFixture::TEngineScope engine;
  TBibleCtlNoteCatalogue notes;
  TestSupport::ScopedNoteCatalogue notesScope{&notes};
};

TEST_F(CommentaryCheck, MarksOnlyWhereTheRulesSayAndOneFewerAfterAMend) {
  QEL_REQUIRE_SHARED_DATA();
  // The references of the notes are read in the KJV.
  ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiledKjv());
  QTemporaryDir out;
  QProcess process;
  process.start(
      QStringLiteral("python3"),
      {TestSupport::SourceDir() + QStringLiteral("/scripts/convert_notes.py"), QStringLiteral("mhcc"),
       QStringLiteral("--data"), TestSupport::SharedDataDir(), QStringLiteral("--out"), out.path()});
  ASSERT_TRUE(process.waitForFinished(120000) && process.exitCode() == 0)
      << process.readAllStandardError().toStdString();
  std::vector<TNote> notes = ReadNotes(out.path());
  ASSERT_GT(notes.size(), 4000u);

  std::map<QString, int> kinds;
  std::vector<size_t> reported;
  for (size_t i = 0; i < notes.size(); ++i) {
    const TFinding finding = Check(notes[i].lines);
    if (finding.passed) continue;
    reported.push_back(i);
    ++kinds[finding.error.section(u'.', 0, 0)];
    // The place reported holds the offending text the message names.
    ASSERT_GE(finding.line, 0);
    ASSERT_LT(finding.line, notes[i].lines.size()) << notes[i].header.toStdString();
    // An unmatched pair is named by its opening and closing marks
    // ("( ... )"), one of which stands alone; a token by itself.
    const QString text = notes[i].lines.join(u' ');
    const QStringList named = Detail(finding.error).split(QStringLiteral(" ... "));
    EXPECT_TRUE(std::any_of(named.begin(), named.end(),
                            [&text](const QString& part) { return !part.isEmpty() && text.contains(part); }))
        << notes[i].header.toStdString() << ": " << finding.error.toStdString();
  }
  std::printf("notes %zu, reported %zu\n", notes.size(), reported.size());
  for (const auto& [kind, count] : kinds) std::printf("  %5d %s\n", count, qPrintable(kind));
  // Most of the commentary is sound markup.
  EXPECT_LT(reported.size() * 10, notes.size());
  ASSERT_FALSE(reported.empty());

  // Mend the first note reported: drop the lines reported until it passes.
  TNote& mended = notes[reported.front()];
  for (int round = 0; round < 20; ++round) {
    const TFinding finding = Check(mended.lines);
    if (finding.passed) break;
    mended.lines.removeAt(finding.line);
  }
  ASSERT_TRUE(Check(mended.lines).passed) << mended.header.toStdString();
  size_t again = 0;
  for (const TNote& note : notes) again += Check(note.lines).passed ? 0 : 1;
  EXPECT_EQ(again, reported.size() - 1);
}

}  // namespace
