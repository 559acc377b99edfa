// The note-set maintenance tools on the commentary and the topical Bible
// converted from ../shared/data by scripts/convert_notes.py: each runs over
// every note file of the set without an error and leaves the notes whole.

#include <QProcess>
#include <algorithm>
#include <iostream>

#include "compiler/BMAscii.h"
#include "compiler/BMExFtnt.h"
#include "compiler/BMFmtNdx.h"
#include "modules/NoteCatalogue.h"
#include "tests/compiler/ToolsFixture.h"

namespace {

class MaintenanceRealWorksTest : public ToolsFixture {
 protected:
  // Converts a work into the user data folder and makes it known to the
  // note store as `name` of the note type; False when the converter fails.
  bool Convert(const QString& work, const QString& name, uint8_t noteType) {
    QProcess process;
    process.start(QStringLiteral("python3"), {TestSupport::SourceDir() + QStringLiteral("/scripts/convert_notes.py"),
                                              work, QStringLiteral("--data"), TestSupport::SharedDataDir(),
                                              QStringLiteral("--out"), UDPath + QStringLiteral("src")});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
      ADD_FAILURE() << "convert_notes.py " << work.toStdString() << ": "
                    << process.readAllStandardError().toStdString();
      return false;
    }
    TNoteModule module;
    module.noteType = noteType;
    module.notePtr = static_cast<TNotePtr>(catalogue_.modules.size());
    module.abbreviation = name;
    module.path = UDPath + QStringLiteral("src/") + name;
    module.noteControlPath = module.path + QStringLiteral("00/");
    catalogue_.modules.push_back(module);
    return true;
  }
  // Runs a tool on the set; the problems it logged.
  TLoggedProblems Run(int tool, const QString& set) {
    tools_->FormInit(tool, -1, false);
    tools_->SourcePath = set;
    tools_->CmdOKClick();
    return tools_->LoggedProblems();
  }
  QStringList AllNoteLines(const QString& name) const {
    QStringList lines;
    for (const QString& file : NoteSetFiles(*FindNoteModule(name))) {
      QStringList fileLines;
      EXPECT_TRUE(LoadFromFile(fileLines, file));
      lines += fileLines;
    }
    return lines;
  }

  TestSupport::FakeNoteCatalogue catalogue_;
  TestSupport::ScopedNoteCatalogue scope_{&catalogue_};
};

TEST_F(MaintenanceRealWorksTest, QuotesAndFootnotesOfTheCommentaryAndTheTopicalBible) {
  QEL_REQUIRE_SHARED_DATA();
  InitialBMAscii();
  InitialBMExFtnt();
  ASSERT_TRUE(Convert(QStringLiteral("mhcc"), QStringLiteral("MHCC"), NTS));
  ASSERT_TRUE(Convert(QStringLiteral("nave"), QStringLiteral("Nave"), TPC));
  for (const QString& set : {QStringLiteral("MHCC"), QStringLiteral("Nave")}) {
    const QStringList before = AllNoteLines(set);
    ASSERT_GT(before.size(), 1000) << set.toStdString();
    const TLoggedProblems quotes = Run(15, set);
    EXPECT_EQ(quotes.errors, 0) << set.toStdString() << ": " << quotes.firstErrors.join('\n').toStdString();
    const QStringList after = AllNoteLines(set);
    EXPECT_EQ(after.size(), before.size()) << "no note line lost";
    EXPECT_EQ(after.join('\n').count(QLatin1Char('"')), 0) << "no straight quote left";

    const TLoggedProblems footnotes = Run(23, set);
    EXPECT_EQ(footnotes.errors, 0) << set.toStdString() << ": " << footnotes.firstErrors.join('\n').toStdString();
    QStringList written;
    EXPECT_TRUE(LoadFromFile(written, UDPath + "src/" + set + "00/Footnote.Dat") || written.isEmpty());
    std::cout << set.toStdString() << ": " << before.size() << " note lines, " << written.size() << " footnotes\n";
  }
}

}  // namespace
