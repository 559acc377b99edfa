// Module builds of a three-book module (the converted Obadiah, 3 John and
// Jude) from a copy of its sources, read back through the engine's reader.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <map>

#include "compiler/BMBldMod.h"
#include "compiler/BMBldNts.h"
#include "compiler/SystemTools.h"
#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "modules/AsmRtns.h"
#include "modules/BibleCtl.h"
#include "modules/CompiledModuleFormat.h"
#include "modules/VersionFormat.h"
#include "platform/Boxes.h"
#include "tests/compiler/ModuleReader.h"
#include "tests/compiler/ToolsFixture.h"
#include "tests/support/TestSupport.h"

namespace {

namespace CMF = CompiledModuleFormat;
namespace VF = VersionFormat;

class ModuleBuildTest : public ToolsFixture {
 protected:
  void SetUp() override {
    ToolsFixture::SetUp();
    const QString fixture = TestSupport::SourceDir() + "/tests/compiler/fixtures/KJV3/";
    ASSERT_TRUE(QDir().mkpath(Source()));
    ASSERT_TRUE(QDir().mkpath(Module()));
    for (const QString& name : QDir(fixture).entryList(QDir::Files))
      ASSERT_TRUE(QFile::copy(fixture + name, Source() + name));
  }
  QString Source() const { return UDPath + "src/"; }
  QString Module() const { return UDPath + "KJV3/"; }

  // Replaces verse `verse` (1-based line) of a book file of the copy.
  void SetVerse(const QString& book, int verse, const QString& text) {
    QStringList lines;
    ASSERT_TRUE(LoadFromFile(lines, Source() + book));
    lines[verse - 1] = lines[verse - 1].section(' ', 0, 0) + ' ' + text;
    ASSERT_TRUE(TestSupport::WriteAll(Source() + book, (lines.join("\r\n") + "\r\n").toUtf8()));
  }
  bool Build() { return BuildModuleWithFolders(TToolPaths{Source(), Module(), UDPath, Source(), "KJV3"}); }
  QStringList Errors() {
    QStringList lines;
    for (const QString& line : UserFile("Tools.Err")) {
      const QString text = WithoutTime(line);
      // The run headers and the sort's totals are no faults.
      if (!text.contains("Record Count") && !text.contains("Record Size") && !text.startsWith("****") &&
          !text.startsWith("=====") && text.contains(QRegularExpression("[A-Za-z]")))
        lines << text;
    }
    return lines;
  }
  QByteArray ModuleFile(const QString& name) { return TestSupport::ReadAll(Module() + name); }
};

TEST_F(ModuleBuildTest, EveryVerseReadsBackAsItsSource) {
  ASSERT_TRUE(Build()) << Errors().join('\n').toStdString();
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join('\n').toStdString();
  QStringList verses;
  for (const QString& book : QStringList{"Ob", "3Jo", "Jude"}) {
    QStringList lines;
    ASSERT_TRUE(LoadFromFile(lines, Source() + book));
    for (const QString& line : lines) verses << line.section(' ', 1);
  }
  TModuleReader reader(Module());
  ASSERT_EQ(reader.Result(), 0);
  ASSERT_EQ(reader.Record().header.NumberOfVerses(), verses.size());
  for (int verse = 1; verse <= verses.size(); ++verse)
    EXPECT_EQ(LetterRuns(reader.Texts(verse).join(' ')), LetterRuns(verses[verse - 1])) << verse;

  // The compact verse index: 60 verses in one full block and one of 28
  // verses; the plain one would have 61 numbers.
  const QByteArray index = ModuleFile("TextNdx.Dat");
  ASSERT_FALSE(index.isEmpty());
  EXPECT_EQ(index[0], 1);
  EXPECT_EQ(index.size(), 3 * static_cast<uchar>(index[1]));
  EXPECT_TRUE(QFileInfo::exists(Module() + "TextOpt.Dat"));
  EXPECT_TRUE(QFileInfo::exists(Module() + "XrefNdxs.Dat"));
  EXPECT_TRUE(QFileInfo::exists(Module() + "Copyrite.Dat"));
}

// Footnotes, variant bars, capitals and Strong's numbers in the token stream.
TEST_F(ModuleBuildTest, TextPassCodes) {
  SetVerse("Ob", 2, "Behold {a b} | A | B | LORD Lord lord GOD 3069 { x}");
  ASSERT_TRUE(Build()) << Errors().join('\n').toStdString();
  TModuleReader reader(Module());
  ASSERT_EQ(reader.Result(), 0);
  const TDBControl& header = reader.Record().header;
  const int32_t base = header.StdInt(VF::kStrongsBase);
  const std::vector<int32_t> tokens = reader.Tokens(2);
  QStringList shown;
  for (const int32_t token : tokens) {
    if (token <= 4)
      shown << QString::number(token);
    else if (token >= base)
      shown << "S" + QString::number(token - base);
    else
      shown << reader.TokenText(token);
  }
  // "{a b}": code 0, the leading mark, two words, the closing mark, code 0;
  // each bar standing alone is code 4; "{" alone is a mark of its own. The
  // word list holds "lord" (not every occurrence has a capital) and "God":
  // code 1 gives a capital first letter, code 2 capitals throughout.
  const QStringList expected = {"0", "{",   "a",     "b", "}", "0",    "4", "2",    "a",
                                "4", "2",   "b",     "4", "2", "lord", "1", "lord", "lord",
                                "2", "God", "S3069", "0", "{", "x",    "}", "0"};
  EXPECT_EQ(shown.mid(shown.indexOf("0")), expected) << shown.join(' ').toStdString();
  // Strong's numbers are the first Strong's token plus the number.
  EXPECT_NE(std::find(tokens.begin(), tokens.end(), base + 3069), tokens.end());
  EXPECT_EQ(base, CMF::kDefaultStrongsBase);
}

TEST_F(ModuleBuildTest, AFailedBuildLeavesTheInstalledModuleAndTheSources) {
  ASSERT_TRUE(Build());
  const QByteArray text = ModuleFile("Text.Dat");
  const QByteArray header = ModuleFile("Version.Dat");
  QFile hand(Module() + "Notes.Txt");
  ASSERT_TRUE(hand.open(QIODevice::WriteOnly));
  hand.close();

  // A verse missing from its book stops the build in the source checks.
  QStringList lines;
  ASSERT_TRUE(LoadFromFile(lines, Source() + "Jude"));
  lines.removeAt(3);
  ASSERT_TRUE(TestSupport::WriteAll(Source() + "Jude", (lines.join("\r\n") + "\r\n").toUtf8()));
  EXPECT_FALSE(Build());
  EXPECT_EQ(ModuleFile("Text.Dat"), text);
  EXPECT_EQ(ModuleFile("Version.Dat"), header);
  EXPECT_FALSE(QFileInfo::exists(BuildStagingFolder(Module())));
  EXPECT_TRUE(QFileInfo::exists(Source() + "Books.Inp"));
  EXPECT_TRUE(QFileInfo::exists(Module() + "Notes.Txt"));
  EXPECT_TRUE(UserFile("Tools.Err").filter("File not deleted: Notes.Txt").size() == 1);
  TModuleReader reader(Module());
  EXPECT_EQ(reader.Result(), 0);
}

// In the System Tools dialog a build stopped by a fault that only the status
// line showed ("~Invalid Verse") ends with the outcome and the fault on the
// screen, not with the lines of a good run.
TEST_F(ModuleBuildTest, TheDialogsScreenEndsWithTheFaultThatStoppedABuild) {
  InitialBMBldMod();
  SystemToolsHooks().freeMegabytes = [](const QString&) { return int64_t{100000}; };
  QStringList lines;
  ASSERT_TRUE(LoadFromFile(lines, Source() + "Jude"));
  lines[3].replace(QRegularExpression("^1:4 "), "1:99 ");
  ASSERT_TRUE(TestSupport::WriteAll(Source() + "Jude", (lines.join("\r\n") + "\r\n").toUtf8()));

  tools_->FormInit(kToolBuildModule, -1, false);
  tools_->SourcePath = Source();
  tools_->DestinationPath = Module();
  tools_->ControlParms = "KJV3";
  tools_->CmdOKClick();
  EXPECT_FALSE(IsBinaryModule(Module()));
  QStringList screen;
  for (const QString& line : tools_->LogLines())
    screen << (line.startsWith("    ") ? line : WithoutTime(line));
  ASSERT_GE(screen.size(), 3);
  EXPECT_EQ(screen.mid(screen.size() - 3),
            QStringList({"Process Completed with 2 errors and 0 warnings, listed in " + UDPath + "Tools.Err",
                         "    Invalid Verse Jude 1:99", "    Module NOT COMPILED"}))
      << screen.join('\n').toStdString();
  EXPECT_TRUE(tools_->StatusLine().endsWith("Process Completed with 2 errors and 0 warnings, listed in " +
                                            UDPath + "Tools.Err"));
}

// A Cancel stops a build at any of its checks, from the very first to the
// last one before the new module takes the old one's place: the module in
// the folder stays as it was, nothing of the new one is left beside it, and
// the screen ends with the word that it was cancelled. A build left alone
// then compiles.
TEST_F(ModuleBuildTest, ACancelAtAnyCheckLeavesTheModuleAsItWas) {
  InitialBMBldMod();
  SystemToolsHooks().freeMegabytes = [](const QString&) { return int64_t{100000}; };
  // The reader presses Cancel while the n-th check lets messages through.
  class TCancellingView : public TSystemToolsView {
   public:
    void ProcessMessages() override {
      if (++pumps == cancelAt) tools->Cancelled = true;
    }
    TSystemTools* tools = nullptr;
    int pumps = 0;
    int cancelAt = 0;
  };
  const auto run = [&](int cancelAt) {
    TCancellingView view;
    view.cancelAt = cancelAt;
    TSystemTools tools(&view);
    view.tools = &tools;
    tools.FormInit(kToolBuildModule, -1, false);
    tools.SourcePath = Source();
    tools.DestinationPath = Module();
    tools.WorkingPath = UDPath;
    tools.ControlParms = "KJV3";
    tools.CmdOKClick();
    return std::make_pair(view.pumps, WithoutTime(tools.StatusLine()));
  };
  const auto [all, first] = run(0);
  ASSERT_TRUE(first.startsWith("Process Completed"));
  ASSERT_GT(all, 8);
  std::map<QString, QByteArray> old;
  for (const QString& name : QDir(Module()).entryList(QDir::Files)) old[name] = ModuleFile(name);
  // The sources change: a build that goes through changes the module.
  SetVerse("Jude", 1, "Jude, a servant of the Lord, to all the called.");
  for (const int at : {1, 2, all / 4, all / 2, all - 3, all - 2, all - 1, all}) {
    SCOPED_TRACE(at);
    const auto [pumps, last] = run(at);
    const bool compiled = ModuleFile("Text.Dat") != old["Text.Dat"];
    // Early on the build stops; a Cancel after its last check stops nothing,
    // and the last word says which.
    if (at <= all / 2) {
      EXPECT_EQ(last, "Operation Cancelled");
    }
    EXPECT_EQ(last == "Operation Cancelled", !compiled) << last.toStdString();
    EXPECT_FALSE(QFileInfo::exists(BuildStagingFolder(Module())));
    if (!compiled) {
      for (const auto& [name, bytes] : old) EXPECT_EQ(ModuleFile(name), bytes) << name.toStdString();
      continue;
    }
    ASSERT_TRUE(QDir(Module()).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(Module()));
    for (const auto& [name, bytes] : old) ASSERT_TRUE(TestSupport::WriteAll(Module() + name, bytes));
  }
  TModuleReader reader(Module());
  EXPECT_EQ(reader.Result(), 0);
  EXPECT_TRUE(run(0).second.startsWith("Process Completed"));
  EXPECT_NE(ModuleFile("Text.Dat"), old["Text.Dat"]);
}

// Files of an older build that the new one does not make are removed; the
// build's own inputs in the same folder stay.
// A stop asked from outside the run (the command-line compiler's
// termination signal) ends a build at its next check as a Cancel does.
TEST_F(ModuleBuildTest, AStopAskedFromOutsideEndsTheBuildAtItsNextCheck) {
  ASSERT_TRUE(Build());
  std::map<QString, QByteArray> old;
  for (const QString& name : QDir(Module()).entryList(QDir::Files)) old[name] = ModuleFile(name);
  SetVerse("Jude", 1, "Jude, a servant of the Lord, to all the called.");
  for (const int at : {1, 2, 5}) {
    SCOPED_TRACE(at);
    int checks = 0;
    SystemToolsHooks().stopRequested = [&checks, at] { return ++checks >= at; };
    EXPECT_FALSE(Build());
    SystemToolsHooks().stopRequested = nullptr;
    EXPECT_EQ(checks, at) << "asked once a check, and not after the stop";
    EXPECT_FALSE(QFileInfo::exists(BuildStagingFolder(Module())));
    for (const auto& [name, bytes] : old) EXPECT_EQ(ModuleFile(name), bytes) << name.toStdString();
  }
  EXPECT_TRUE(Build());
  EXPECT_NE(ModuleFile("Text.Dat"), old["Text.Dat"]);
}

TEST_F(ModuleBuildTest, ABuildIntoItsSourceFolderReplacesOnlyCompiledFiles) {
  QFile stale(Source() + "VerseNdx.Dat");
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();
  ASSERT_TRUE(BuildModuleWithFolders(TToolPaths{Source(), Source(), UDPath, Source(), "KJV3"}));
  EXPECT_FALSE(QFileInfo::exists(Source() + "VerseNdx.Dat"));
  for (const QString& input : QStringList{"Books.Inp", "KJV3.Def", "Ob", "3Jo", "Jude", "Copyrite.Dat"})
    EXPECT_TRUE(QFileInfo::exists(Source() + input)) << input.toStdString();
  EXPECT_TRUE(IsBinaryModule(Source()));
}

TEST_F(ModuleBuildTest, SeriousErrorsAskInvalidStrongsNumbersStop) {
  SetDeveloperSetting(false);
  const QString longWord = QString(40, 'x');
  // Each word cut to 31 characters counts two errors.
  SetVerse("Ob", 2, QStringList(5, longWord).join(' '));
  EXPECT_TRUE(Build()) << Errors().join('\n').toStdString();
  EXPECT_TRUE(capture_.boxes.shown.empty());

  SetVerse("Ob", 2, QStringList(6, longWord).join(' '));
  capture_.boxes.answers = {Platform::kAnswerNo};
  EXPECT_FALSE(Build());
  ASSERT_EQ(capture_.boxes.shown.size(), 1u);
  EXPECT_EQ(
      capture_.boxes.shown[0].text,
      "Module has 12 serious formatting errors which should be corrected first. Do you wish to continue?");

  capture_.boxes.shown.clear();
  SetVerse("Ob", 2, "Behold 99999");
  EXPECT_FALSE(Build());
  EXPECT_TRUE(capture_.boxes.shown.empty());
}

// A verse over the size limit is an error of the module: it is counted
// with the others, asked about past ten, and recorded in the header, so
// that the start refuses a module built with too many.
TEST_F(ModuleBuildTest, VersesOverTheSizeLimitAreErrorsRecordedInTheModule) {
  SetDeveloperSetting(false);
  QStringList words;
  for (int i = 0; i < 1000; ++i) words << QString(QChar('a' + i / 26 % 26)) + QChar('a' + i % 26);
  const QString tooLong = words.join(", ");  // about 4000 characters
  SetVerse("Ob", 2, tooLong);
  ASSERT_TRUE(Build()) << Errors().join('\n').toStdString();
  EXPECT_TRUE(capture_.boxes.shown.empty());
  EXPECT_EQ(TModuleReader(Module()).Record().header.StdInt(VF::kErrorCount), 1);

  for (int verse = 3; verse <= 13; ++verse) SetVerse("Ob", verse, tooLong);
  capture_.boxes.answers = {Platform::kAnswerNo};
  EXPECT_FALSE(Build());
  ASSERT_EQ(capture_.boxes.shown.size(), 1u);
  EXPECT_EQ(
      capture_.boxes.shown[0].text,
      "Module has 12 serious formatting errors which should be corrected first. Do you wish to continue?");
  EXPECT_EQ(TModuleReader(Module()).Record().header.StdInt(VF::kErrorCount), 1) << "the module stays";

  capture_.boxes.answers = {Platform::kAnswerYes};
  ASSERT_TRUE(Build()) << Errors().join('\n').toStdString();
  const int32_t recorded = TModuleReader(Module()).Record().header.StdInt(VF::kErrorCount);
  EXPECT_EQ(recorded, 12);
  EXPECT_FALSE(QualityCheck(recorded));
}

TEST_F(ModuleBuildTest, CharacterClassesAreRestoredAfterABuild) {
  ASSERT_TRUE(Build());
  EXPECT_EQ(IsCharacterType(QLatin1Char('#')), chUpper);
  EXPECT_EQ(IsCharacterType(QLatin1Char('&')), chUpper);
  EXPECT_EQ(IsCharacterType(QChar(27)), CharacterTypeDefinition(QChar(27)));
}

}  // namespace

namespace {

// A compiled module is registered in the catalogue; compiling the module
// that is the default Bible is refused before anything is touched.
TEST_F(ModuleBuildTest, TheModuleIsCataloguedAndTheDefaultBibleIsNotRebuilt) {
  std::unique_ptr<TBibleCtl> saved = std::move(BibleCtl);
  BibleCtl = std::make_unique<TBibleCtl>();
  const int32_t savedDefault = DefaultVersion;
  DefaultVersion = 0;
  ASSERT_TRUE(Build()) << Errors().join('\n').toStdString();
  ASSERT_TRUE(BibleCtl->FindModule("KJV3"));
  EXPECT_EQ(BibleCtl->GetModuleAbr(), "KJV3");
  BibleCtl->EndAccess();

  const QByteArray text = ModuleFile("Text.Dat");
  EXPECT_FALSE(Build());
  EXPECT_TRUE(
      Errors().contains("Cannot compile default Bible version, change default Bible to anything but KJV3"));
  EXPECT_EQ(ModuleFile("Text.Dat"), text);
  BibleCtl = std::move(saved);
  DefaultVersion = savedDefault;
}

// The catalogue knows a module by its name: a module compiled into another
// folder under the name of one in the library would take its place there.
// The author is asked; No leaves the library and both folders as they were.
TEST_F(ModuleBuildTest, ANameTheLibraryHoldsFromAnotherFolderIsAskedAbout) {
  std::unique_ptr<TBibleCtl> saved = std::move(BibleCtl);
  BibleCtl = std::make_unique<TBibleCtl>();
  const int32_t savedDefault = DefaultVersion;
  DefaultVersion = -1;
  const auto cataloguedFolder = [] {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    return BibleCtl->FindModule("KJV3") ? QDir::cleanPath(BibleCtl->GetModulePath()) : QString();
  };
  ASSERT_TRUE(Build()) << Errors().join('\n').toStdString();
  EXPECT_TRUE(capture_.boxes.shown.empty()) << "a first build asks nothing";
  ASSERT_TRUE(Build()) << Errors().join('\n').toStdString();
  EXPECT_TRUE(capture_.boxes.shown.empty()) << "nor does a build into the module's own folder";

  const QString other = UDPath + "Other/";
  const TToolPaths elsewhere{Source(), other, UDPath, Source(), "KJV3"};
  capture_.boxes.answers = {Platform::kAnswerNo};
  EXPECT_FALSE(BuildModuleWithFolders(elsewhere));
  ASSERT_EQ(capture_.boxes.shown.size(), 1u);
  EXPECT_TRUE(capture_.boxes.shown[0].text.startsWith("The library already holds a module KJV3, from "))
      << capture_.boxes.shown[0].text.toStdString();
  EXPECT_TRUE(Errors().filter("The library already holds a module KJV3").size() == 1)
      << Errors().join('\n').toStdString();
  EXPECT_EQ(cataloguedFolder(), QDir::cleanPath(Module()));
  EXPECT_FALSE(IsBinaryModule(other));
  EXPECT_TRUE(IsBinaryModule(Module()));

  capture_.boxes.answers = {Platform::kAnswerYes};
  ASSERT_TRUE(BuildModuleWithFolders(elsewhere)) << Errors().join('\n').toStdString();
  EXPECT_EQ(cataloguedFolder(), QDir::cleanPath(other));
  EXPECT_TRUE(IsBinaryModule(Module())) << "the older folder is kept";
  BibleCtl = std::move(saved);
  DefaultVersion = savedDefault;
}

// A first Strong's token that the word tokens would run into is refused.
TEST_F(ModuleBuildTest, AStrongsBaseInsideTheWordTokensIsRefused) {
  QByteArray definition = TestSupport::ReadAll(Source() + "KJV3.Def");
  definition.replace("StrongsBase 0", "StrongsBase 300");
  ASSERT_TRUE(TestSupport::WriteAll(Source() + "KJV3.Def", definition));
  EXPECT_FALSE(Build());
  const QStringList errors = Errors();
  EXPECT_EQ(
      errors
          .filter(QRegularExpression("^Merge - StrongsBase 300 does not fit: word tokens run from 257 to "
                                     "\\d+, Strong's tokens must end by 32767$"))
          .size(),
      1)
      << errors.join('\n').toStdString();
  EXPECT_FALSE(IsBinaryModule(Module()));
}

}  // namespace

namespace {

// A note set compiled through the notes builder and then the module build:
// the build reads the builder's text through a list of books of its own,
// and a list of books that was there already comes back unchanged.
class NoteSetBuildTest : public ToolsFixture {};

TEST_F(NoteSetBuildTest, ANoteSetCompilesAndItsFolderKeepsItsOwnFiles) {
  for (const char* folder : {"src/Topic00", "dest", "work"}) ASSERT_TRUE(QDir(UDPath).mkpath(folder));
  const auto write = [&](const QString& name, const QStringList& lines) {
    ASSERT_TRUE(TestSupport::WriteAll(Path(name), (lines.join("\r\n") + "\r\n").toUtf8()));
  };
  write("src/Topic.Def", {"ModuleShortTitle Topic ModuleTitle \"Topics\" ModuleCode Topics LanguageCode ENG",
                          "NumberOfBooks 1 NumberOfChapters 1 NumberOfVerses 40"});
  QStringList notes;
  for (int n = 1; n < 40; ++n) {
    notes << FmtDec(n) + " Topic" + QString::number(n);
    QStringList words;
    for (int w = 0; w < 12; ++w) words << QStringLiteral("word%1x%2").arg(n).arg(w);
    notes << " The note about " + words.join(' ') + '.';
  }
  write("src/Topic00/t00000", notes);
  write("src/Books.Inp", {"hand-made list"});

  TSystemTools tools;
  tools.FormShowRtn();
  tools.SourceFolder = Path("src/");
  tools.DestinationFolder = Path("dest/");
  tools.WorkingFolder = Path("work/");
  tools.ControlFilesPath = Path("src/");
  tools.FirstToken = "Topic";
  tools.ControlParmsText = "Topic";
  tools.CrossRefs = new QStringList;
  tools.SysLogOpen();
  ASSERT_TRUE(BuildNotes());
  EXPECT_TRUE(QFileInfo::exists(Path("work/Topic")));
  const bool built = BuildModule();
  tools.SysLogClose();
  delete tools.CrossRefs;
  tools.CrossRefs = nullptr;
  ASSERT_TRUE(built) << UserFile("Tools.Err").join('\n').toStdString();

  EXPECT_EQ(TestSupport::ReadAll(Path("src/Books.Inp")), QByteArray("hand-made list\r\n"));
  EXPECT_FALSE(QFileInfo::exists(Path("work/Topic")));
  EXPECT_TRUE(IsBinaryModule(Path("dest/")));
  TModuleReader reader(Path("dest/"));
  ASSERT_EQ(reader.Result(), 0);
  QStringList words;
  for (int verse = 1; verse <= 40; ++verse) words << LetterRuns(reader.Texts(verse).join(' '));
  EXPECT_TRUE(words.contains("word17x11"));
  EXPECT_TRUE(words.contains("word39x0"));
}

// More than ten errors in the notes keep the tokenizer from running and ask
// whether to go on: going on compiles the module, saying no names the errors.
TEST_F(NoteSetBuildTest, ElevenNoteErrorsAskAndGoingOnCompiles) {
  SetDeveloperSetting(false);
  ASSERT_TRUE(QDir(UDPath).mkpath("src/Topic00"));
  QStringList notes;
  for (int n = 1; n < 40; ++n) {
    QStringList words;
    for (int w = 0; w < 12; ++w) words << QStringLiteral("word%1x%2").arg(n).arg(w);
    notes << FmtDec(n) + " Topic"
          << " The note about " + words.join(' ') + (n <= 11 ? " and so on.." : ".");
  }
  ASSERT_TRUE(TestSupport::WriteAll(Path("src/Topic00/t00000"), (notes.join("\r\n") + "\r\n").toUtf8()));
  ASSERT_TRUE(TestSupport::WriteAll(
      Path("src/Topic.Def"),
      "ModuleShortTitle Topic ModuleTitle \"Topics\" ModuleCode Topics LanguageCode ENG\r\n"
      "NumberOfBooks 1 NumberOfChapters 1 NumberOfVerses 40\r\n"));
  const TToolPaths paths{Path("src/"), Path("dest/"), Path("work/"), Path("src/"), "Topic"};

  capture_.boxes.answers = {Platform::kAnswerNo};
  EXPECT_FALSE(BuildModuleWithFolders(paths, true));
  EXPECT_TRUE(UserFile("Tools.Err").filter("Module has 11 serious formatting errors").size() == 1)
      << UserFile("Tools.Err").join('\n').toStdString();
  EXPECT_FALSE(IsBinaryModule(Path("dest/")));

  capture_.boxes.answers = {Platform::kAnswerYes};
  ASSERT_TRUE(BuildModuleWithFolders(paths, true)) << UserFile("Tools.Err").join('\n').toStdString();
  TModuleReader reader(Path("dest/"));
  ASSERT_EQ(reader.Result(), 0);
  EXPECT_EQ(LetterRuns(reader.Texts(3).join(' ')).mid(0, 4),
            QStringList({"The", "note", "about", "word2x0"}));
  EXPECT_EQ(reader.Record().header.StdInt(VF::kErrorCount), 11);
}

}  // namespace
