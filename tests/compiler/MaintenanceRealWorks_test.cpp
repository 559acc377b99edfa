// The note-set maintenance tools on the commentary and the topical Bible
// converted from ../shared/data by scripts/convert_notes.py: each runs over
// every note file of the set without an error and leaves the notes whole.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <iostream>
#include <map>
#include <vector>

#include "compiler/BMAscii.h"
#include "compiler/BMExFtnt.h"
#include "compiler/BMFmtNdx.h"
#include "compiler/BMIndex.h"
#include "core/UniCode.h"
#include "modules/DLLCalls.h"
#include "modules/DLLNotes.h"
#include "modules/DictCtl.h"
#include "modules/NoteCatalogue.h"
#include "tests/compiler/ToolsFixture.h"

namespace {

class MaintenanceRealWorksTest : public ToolsFixture {
 protected:
  // Converts a work into the user data folder and makes it known to the
  // note store as `name` of the note type; False when the converter fails.
  bool Convert(const QString& work, const QString& name, uint8_t noteType, int32_t moduleCode = mcNotes) {
    QProcess process;
    process.start(QStringLiteral("python3"),
                  {TestSupport::SourceDir() + QStringLiteral("/scripts/convert_notes.py"), work,
                   QStringLiteral("--data"), TestSupport::SharedDataDir(), QStringLiteral("--out"),
                   UDPath + QStringLiteral("src")});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
      ADD_FAILURE() << "convert_notes.py " << work.toStdString() << ": "
                    << process.readAllStandardError().toStdString();
      return false;
    }
    Register(name, noteType, moduleCode);
    return true;
  }
  // Makes the note set `name` of the folder src known to the note store.
  void Register(const QString& name, uint8_t noteType, int32_t moduleCode) {
    TNoteModule module;
    module.noteType = noteType;
    module.notePtr = static_cast<TNotePtr>(catalogue_.modules.size());
    module.moduleCode = moduleCode;
    module.abbreviation = name;
    module.path = UDPath + QStringLiteral("src/") + name;
    module.noteControlPath = module.path + QStringLiteral("00/");
    catalogue_.modules.push_back(module);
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
  CanonDefaultBible bible_;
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
    EXPECT_EQ(footnotes.errors, 0) << set.toStdString() << ": "
                                   << footnotes.firstErrors.join('\n').toStdString();
    QStringList written;
    EXPECT_TRUE(LoadFromFile(written, UDPath + "src/" + set + "00/Footnote.Dat") || written.isEmpty());
    std::cout << set.toStdString() << ": " << before.size() << " note lines, " << written.size()
              << " footnotes\n";
  }
}

// The first `column` fields of a TAB-separated file of ../shared/data, line by line.
QStringList SharedColumn(const QString& name, int column) {
  QFile file(TestSupport::SharedDataDir() + QLatin1Char('/') + name);
  QStringList values;
  if (!file.open(QIODevice::ReadOnly)) return values;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.isEmpty()) continue;
    values << QString::fromUtf8(line).split(QLatin1Char('\t')).value(column);
  }
  return values;
}

TEST_F(MaintenanceRealWorksTest, TheTopicalBiblesIndexNoteIsRebuiltFromItsTopicTitles) {
  QEL_REQUIRE_SHARED_DATA();
  InitialDLLNotes();
  InitialBMIndex();
  ASSERT_TRUE(Convert(QStringLiteral("nave"), QStringLiteral("Nave"), TPC, mcBook));
  // The index the converter wrote from the export's topic names, less the
  // dots and doubled blanks an index key drops.
  QStringList first;
  ASSERT_TRUE(LoadFromFile(first, UDPath + "src/Nave00/t00000"));
  QStringList expected{"$Index"};
  for (qsizetype k = first.indexOf(" $Index") + 1; k < first.size() && first.at(k).startsWith(' '); ++k) {
    QString key = first.at(k).mid(7);
    key.remove('.');
    while (key.contains("  ")) key.replace("  ", " ");
    expected << first.at(k).mid(1, 5) + ' ' + key;
  }
  ASSERT_GT(expected.size(), 5000);

  const TLoggedProblems problems = Run(16, "Nave");
  EXPECT_EQ(problems.errors, 0) << problems.firstErrors.join('\n').toStdString();
  QStringList index;
  QString stamp;
  ASSERT_TRUE(NoteTextRead(TPC, FindNoteModule("Nave")->notePtr, 0, index, stamp));
  EXPECT_EQ(index.size(), expected.size());
  for (qsizetype k = 0; k < std::min(index.size(), expected.size()); ++k)
    ASSERT_EQ(index.at(k).toStdString(), expected.at(k).toStdString()) << "index line " << k;
  EXPECT_FALSE(QFile::exists(UDPath + "NaveIndex.Exp")) << "the topic names cite no verse";
  std::cout << "Nave: " << index.size() - 1 << " topics in the rebuilt index\n";
  NoteTextReset();
  UnloadDictionaries();
}

// A book of the commentary's sections, each titled with the passage it
// covers, gets a verse index; the export's own map of the section shown at
// each verse checks every entry.
TEST_F(MaintenanceRealWorksTest, TheVerseIndexOfTheCommentarysSectionsPointsEachVerseAtItsSection) {
  QEL_REQUIRE_SHARED_DATA();
  InitialDLLNotes();
  InitialBMIndex();
  ASSERT_TRUE(Convert(QStringLiteral("mhcc"), QStringLiteral("MHCC"), NTS));
  const QStringList osis = SharedColumn("kjv.plain.tsv", 0);
  const QStringList shown = SharedColumn("mhcc.versemap.tsv", 1);
  ASSERT_EQ(osis.size(), 31102);
  ASSERT_EQ(shown.size(), 31102);
  const auto book = [&osis](int32_t verse) { return osis.at(verse - 1).section('.', 0, 0); };

  // The sections begin at the verses of the commentary's notes (numbered
  // from Matthew 1:1: the New Testament's 7957 verses first).
  std::vector<int32_t> starts;
  for (const QString& line : AllNoteLines("MHCC")) {
    if (line.size() < 6 || line.at(5) != '-' || !IsNumber(line.left(5))) continue;
    const int32_t n = line.left(5).toInt();
    starts.push_back(n < 7958 ? n + 23145 : n - 7957);
  }
  std::sort(starts.begin(), starts.end());
  ASSERT_GT(starts.size(), 4000u);

  // Topic k (from 1) is section k, titled with its passage; note 0 the index.
  std::map<QString, QStringList> files;
  files["Sections00/t00000"] = {"00000 Index", " $Index"};
  int32_t covered = 0;
  for (size_t k = 0; k < starts.size(); ++k) {
    const int32_t start = starts[k];
    int32_t end = k + 1 < starts.size() ? starts[k + 1] - 1 : 31102;
    while (book(end) != book(start)) --end;
    covered += end - start + 1;
    const int32_t topic = static_cast<int32_t>(k + 1);
    const QString reference = VrsToRef(VSN, 0, start, 2);
    const QString name = QStringLiteral("Sections%1/t%2")
                             .arg(topic / 3000 * 3, 2, 10, QLatin1Char('0'))
                             .arg(topic / 50 * 50, 5, 10, QLatin1Char('0'));
    files[name] << QStringLiteral("%1 Section").arg(topic, 5, 10, QLatin1Char('0'))
                << " \\$Commentary on " + reference + "\\$ {" + reference + '-' +
                       VrsToRef(VSN, 0, end, 2).section(' ', -1) + '}'
                << " The commentary's section.";
  }
  files["Sections00/t03000"] = {"ModuleAbr=Sections", "ModuleNoteIndex=0"};
  for (const auto& [name, lines] : files) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(UDPath + "src/" + name).path()));
    ASSERT_TRUE(TestSupport::WriteAll(UDPath + "src/" + name, lines.join("\r\n").toUtf8()));
  }
  Register("Sections", TPC, mcBook);

  const TLoggedProblems problems = Run(16, "Sections");
  EXPECT_EQ(problems.errors, 0) << problems.firstErrors.join('\n').toStdString();
  QStringList verseIndex;
  ASSERT_TRUE(LoadFromFile(verseIndex, UDPath + "SectionsIndex.Exp"));

  // The verse index read on its own: each heading's verse and the topics
  // listed under it.
  std::map<QString, int32_t> verseOf;
  for (int32_t verse = 1; verse <= 31102; ++verse) verseOf[VrsToRef(VSN, 0, verse, 2)] = verse;
  std::vector<QStringList> topics(31103);
  int32_t headings = 0;
  int32_t verse = 0;
  for (const QString& line : std::as_const(verseIndex)) {
    if (line.startsWith("$$$ ")) {
      ++headings;
      verse = verseOf[line.mid(4)];
      ASSERT_GT(verse, 0) << line.toStdString();
    } else if (line != "\\=") {
      const qsizetype see = line.indexOf("{\\\\See Sections ");
      ASSERT_GT(see, 0) << line.toStdString();
      topics[static_cast<size_t>(verse)] << line.mid(see + 16, 5);
    }
  }
  EXPECT_EQ(headings, covered) << "every verse of every section, once";

  int32_t checked = 0;
  QStringList wrong;
  for (int32_t v = 1; v <= 31102; ++v) {
    const QString& section = shown.at(v - 1);
    if (section.isEmpty()) continue;
    ++checked;
    const QStringList& listed = topics[static_cast<size_t>(v)];
    const int32_t topic = listed.value(0).toInt();
    if (listed.size() != 1 || topic < 1 || osis.at(starts[static_cast<size_t>(topic - 1)] - 1) != section)
      wrong << osis.at(v - 1) + ": " + listed.join(',') + " not " + section;
  }
  EXPECT_GT(checked, 28000);
  EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " verses, e.g. "
                               << wrong.mid(0, 5).join("; ").toStdString();
  const int32_t prayer = verseOf["Mt 6:9"];
  std::cout << "MHCC sections: " << starts.size() << " topics, " << headings << " verses indexed, " << checked
            << " checked against the export's verse map; Mt 6:9 -> topic "
            << topics[static_cast<size_t>(prayer)].join(',').toStdString() << " ("
            << shown.at(prayer - 1).toStdString() << ")\n";
  NoteTextReset();
}

}  // namespace
