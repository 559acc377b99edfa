/*
 * Checks BuildDefFile, which turns a note set into a definition the module compiler can read. A
 * test registers the set "Study" in a fake catalogue, writes its control file and perhaps note
 * files under the temporary user folder, runs BuildDefFile and reads Study_.Def back. Two of the
 * tests also pass the result to MakeVersion, so the text must compile as well as match.
 */
#include "compiler/UsrTools.h"

#include <QDir>

#include "compiler/BMVersion.h"
#include "core/StrngLst.h"
#include "modules/BibleCtl.h"
#include "modules/VersionFormat.h"
#include "tests/compiler/ToolsFixture.h"
#include "tests/support/FakeNoteCatalogue.h"
#include "tests/support/TestSupport.h"

namespace {

class DefinitionWriterTest : public ToolsFixture {
 protected:
  // A plain note set "Study" of the note type, with its notes control file.
  void AddSet(uint8_t noteType, const QStringList& control, int32_t dbCode = 0) {
    TNoteModule module;
    module.noteType = noteType;
    module.notePtr = 0;
    module.abbreviation = QStringLiteral("Study");
    module.path = UDPath + QStringLiteral("Study");
    // Zero stands for a plain set; the refusal test passes 1 to get a compiled one.
    module.dbCode = dbCode;
    module.noteControlPath = UDPath + QStringLiteral("Study00/");
    catalogue_.modules.push_back(module);
    Write(QStringLiteral("Study00/") + GetModuleSuffix(noteType) + QStringLiteral("03000"), control);
  }
  void Write(const QString& name, const QStringList& lines) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Path(name)).path()));
    ASSERT_TRUE(TestSupport::WriteAll(Path(name), lines.join(QStringLiteral("\r\n")).toUtf8()));
  }
  // One value drives all seven switches, so a test sees either every flag keyword or none. "Study"
  // selects the set, while "Study_" names the output file and becomes the short title.
  bool Write(bool flags) {
    return BuildDefFile(QStringLiteral("Study"), QStringLiteral("Study_"), UDPath,
                        QStringLiteral("A. Author"), QString(), QStringLiteral("2009 Here"), QString(),
                        QString(), flags, flags, flags, flags, flags, flags, flags);
  }
  QStringList Definition() const {
    QStringList lines;
    // EXPECT is used because ASSERT cannot return from a function that has a result.
    EXPECT_TRUE(LoadFromFile(lines, Path(QStringLiteral("Study_.Def"))));
    return lines;
  }

  // Declared before scope_, which holds its address, so that it is destroyed after it.
  TestSupport::FakeNoteCatalogue catalogue_;
  TestSupport::ScopedNoteCatalogue scope_{&catalogue_};
};

TEST_F(DefinitionWriterTest, TopicSetTakesItsVerseCountFromItsLastNoteFile) {
  AddSet(TPC, {QStringLiteral("ModuleAbr=Study"), QStringLiteral("Title=My Study"),
               QStringLiteral("NoteType=ntTPC"), QStringLiteral("Font=Arial"),
               QStringLiteral("FixedFont=Courier"), QStringLiteral("ModuleCode=Topics"),
               QStringLiteral("ModuleNoteIndex=7"), QStringLiteral("CaseSensitive=1")});
  // The highest folder with a note file counts, whatever its number; an
  // empty higher folder is passed over.
  Write(QStringLiteral("Study03/t03000"), {QStringLiteral("03001 A"), QStringLiteral(" a")});
  Write(QStringLiteral("Study03/t03050"),
        {QStringLiteral("03050 B"), QStringLiteral(" b"), QStringLiteral("03061 C"), QStringLiteral(" c")});
  // The last note, 04061, lies inside a file named after 04000, so the count has to come from the
  // file's contents and not from its name. Numbering starts at 0, which makes 4061 + 1 = 4062
  // verses; stopping at Study03 would give 3062.
  Write(QStringLiteral("Study04/t04000"),
        {QStringLiteral("04000 D"), QStringLiteral(" d"), QStringLiteral("04061 E"), QStringLiteral(" e")});
  ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Study05"))));
  ASSERT_TRUE(Write(false));
  // The whole list is compared, so order matters and an extra line fails. The empty arguments
  // leave no line, the flags are off, and the control file's Topics comes out as Book.
  EXPECT_EQ(Definition(), QStringList({
                              QStringLiteral("ModuleTitle \"My Study\""),
                              QStringLiteral("ModuleShortTitle Study_"),
                              QStringLiteral("LanguageCode English"),
                              QStringLiteral("FontName \"Arial\""),
                              QStringLiteral("FixedFontName \"Courier\""),
                              QStringLiteral("ModuleCode Book"),
                              QStringLiteral("LanguageCode ENG"),
                              QStringLiteral("CaseSensitive"),
                              QStringLiteral("Author \"A. Author\""),
                              QStringLiteral("CreationDatPlace \"2009 Here\""),
                              QStringLiteral("NumberOfBooks 1"),
                              QStringLiteral("NumberOfChapters 1"),
                              QStringLiteral("NumberOfVerses 4062"),
                              QStringLiteral("CodePage English"),
                              QStringLiteral("NoteIndex 7"),
                          }));
  // The definition compiles.
  TDBControl header;
  uint8_t options = 0;
  int32_t bible = 0;
  EXPECT_TRUE(MakeVersion(Definition(), header, options, nullptr, true, false, bible));
  EXPECT_EQ(header.NumberOfVerses(), 4062);
}

TEST_F(DefinitionWriterTest, CommentarySetGetsTheWholeBibleAndTheFlagsGiven) {
  // No note files are written here, so the book, chapter and verse totals checked below cannot
  // come from counting notes.
  AddSet(NTS, {QStringLiteral("ModuleAbr=Study"), QStringLiteral("Title=Notes"),
               QStringLiteral("NoteType=ntNTS"), QStringLiteral("Language=GER"),
               QStringLiteral("StrongsNumbers=1"), QStringLiteral("AssociatedBibleVersion=KJV")});
  ASSERT_TRUE(Write(true));
  const QStringList lines = Definition();
  EXPECT_TRUE(lines.contains(QStringLiteral("LanguageCode GER")));
  EXPECT_TRUE(lines.contains(QStringLiteral("StrongsBase 0")));
  for (const char* keyword : {"SmartScrolling", "BlankLines", "CheckAns", "OrphanCheck", "CheckGrammar",
                              "CheckStrict", "ImbeddedBrackets"})
    EXPECT_TRUE(lines.contains(QString::fromLatin1(keyword))) << keyword;
  EXPECT_TRUE(lines.contains(QStringLiteral("NumberOfBooks 66")));
  EXPECT_TRUE(lines.contains(QStringLiteral("NumberOfChapters 1189")));
  EXPECT_TRUE(lines.contains(QStringLiteral("NumberOfVerses 31102")));
  EXPECT_EQ(lines.last(), QStringLiteral("AssociatedBibleVersion KJV"));
}

// The reader's own notes are made without a title; the definition takes
// the set's name, as the library shows it, and compiles.
TEST_F(DefinitionWriterTest, ASetWithoutATitleTakesItsName) {
  AddSet(NTS, {QStringLiteral("ModuleAbr=Study"), QStringLiteral("Title="), QStringLiteral("NoteType=ntNTS"),
               QStringLiteral("ModuleCode=Notes")});
  ASSERT_TRUE(Write(false));
  // The title is the set's name without the underscore, which tells it apart from the output name
  // "Study_".
  EXPECT_EQ(Definition().first(), QStringLiteral("ModuleTitle \"Study\""));
  TDBControl header;
  uint8_t options = 0;
  int32_t bible = 0;
  EXPECT_TRUE(MakeVersion(Definition(), header, options, nullptr, true, false, bible));
}

TEST_F(DefinitionWriterTest, CompiledOrMissingSetsGetNoFile) {
  AddSet(TPC, {QStringLiteral("ModuleAbr=Study")}, 1);
  // An old definition is put in place first, so the test shows that a refused set also has its
  // earlier file removed and no stale definition is left to compile.
  Write(QStringLiteral("Study_.Def"), {QStringLiteral("old")});
  EXPECT_FALSE(Write(false));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Study_.Def"))));
  // A compiled set is refused without a message. This also proves that the single box counted
  // below belongs to the missing set.
  EXPECT_TRUE(capture_.BoxTexts().isEmpty());

  catalogue_.modules.clear();
  EXPECT_FALSE(Write(false));
  // ASSERT stops the test here if no box was shown, since the next check reads element 0.
  ASSERT_EQ(capture_.BoxTexts().size(), 1);
  EXPECT_TRUE(
      capture_.BoxTexts()[0].startsWith(QStringLiteral("UsrTools.BuildDefFile: Module Note Found: Study")));
}

}  // namespace
