/*
 * Checks how the lines of a module definition become a version header, option bits and error
 * messages. Most tests build a short definition, pass it through Make to MakeVersion, and read the
 * header by offset or the first message in errors. Others call the abbreviation check or the book
 * name update directly on a header prepared by hand. A fault either stops the build, so that Make
 * returns false, or is only reported while Make still returns true, and the tables of cases state
 * which is expected.
 */
#include "compiler/BMVersion.h"

#include "core/StrngLst.h"
#include "modules/BibleCtl.h"
#include "modules/VersionFormat.h"
#include "tests/compiler/ToolsFixture.h"
#include "tests/support/TestSupport.h"

namespace {

namespace VF = VersionFormat;

class DefinitionTest : public ToolsFixture {
 public:
  // Clears the messages first, so that errors holds those of the latest call alone. The header and
  // options are members and keep their values for the checks that follow.
  bool Make(const QStringList& lines) {
    errors.clear();
    int32_t bible = 0;
    return MakeVersion(lines, header, options, &errors, false, false, bible);
  }
  // The least a Bible needs: short title, title, module code and language. Text after a bare "*"
  // is a comment, while a quoted star, as in "*Arabic" below, is part of the value. The extra
  // lines come last, so a keyword given again there replaces the value set here.
  static QStringList Minimal(const QStringList& extra = {}) {
    return QStringList{"ModuleShortTitle KJV ModuleTitle \"King James\" * a comment",
                       "ModuleCode Bible LanguageCode eng"} +
           extra;
  }
  int32_t Int(int offset) const { return header.StdInt(offset); }
  uint8_t Byte(int offset) const { return header.StdByte(offset); }

  TDBControl header;
  uint8_t options = 0;
  QStringList errors;
};

TEST_F(DefinitionTest, MinimalBibleDefinitionKeepsTheBuiltInVersification) {
  ASSERT_TRUE(Make(Minimal())) << errors.join('\n').toStdString();
  EXPECT_EQ(header.NumberOfBooks(), 66);
  EXPECT_EQ(header.NumberOfChapters(), 1189);
  EXPECT_EQ(header.NumberOfVerses(), 31102);
  // Verses are numbered through from 1: 23145 in the Old Testament put the first of the New at
  // 23146, and the remaining 7957 make up the 31102.
  EXPECT_EQ(Int(VF::kFirstNTVerse), 23146);
  EXPECT_EQ(header.GetBooks(0), "Genesis");
  EXPECT_EQ(header.GetBookAbr(65), "Re");
  EXPECT_EQ(Byte(VF::kVersionId), 8);
  EXPECT_EQ(Byte(VF::kLanguageCode), 0);
  // Without a StrongsBase line the base is the largest 32-bit number, which no token number can
  // exceed.
  EXPECT_EQ(Int(VF::kStrongsBase), INT32_MAX);
  EXPECT_EQ(Int(VF::kCompilerVersion), 428000000);
  EXPECT_EQ(header.FVersionExt.title, "King James");
  EXPECT_EQ(options, kOptionOrphanCheck);  // not a user compile
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(DefinitionTest, KeywordEffects) {
  struct Case {
    QString line;
    std::function<void(const DefinitionTest&)> check;
  };
  // Each case adds one line to the minimal definition and checks the header fields it changes,
  // including those it sets indirectly: a StrongsBase of 40000 also sets the large database flag,
  // and the Arabic code page also makes the module case sensitive and turns the orphan check off.
  const Case cases[] = {
      {"StrongsBase 0",
       [](const DefinitionTest& t) {
         EXPECT_EQ(t.Int(VF::kStrongsBase), 23900);
         EXPECT_EQ(t.Byte(VF::kStrongsFlag), 1);
         EXPECT_EQ(t.Byte(VF::kLargeDataBase), 0);
       }},
      {"StrongsBase 40000", [](const DefinitionTest& t) { EXPECT_EQ(t.Byte(VF::kLargeDataBase), 1); }},
      {"LanguageCode Thai", [](const DefinitionTest& t) { EXPECT_EQ(t.Byte(VF::kCodePage), 11); }},
      {"CodePage \"*Arabic\"",
       [](const DefinitionTest& t) {
         EXPECT_EQ(t.Byte(VF::kCaseSensitive), 1);
         EXPECT_EQ(t.options & kOptionOrphanCheck, 0);
       }},
      {"LanguageCode Chinese",
       [](const DefinitionTest& t) {
         EXPECT_EQ(t.Byte(VF::kCodePage), 3);
         EXPECT_EQ(t.Byte(VF::kCaseSensitive), 1);
       }},
      {"ModuleOwner pd",
       [](const DefinitionTest& t) { EXPECT_EQ(t.header.FVersionExt.author, "Public Domain"); }},
      {"FootnotesFlag MixedCaseTokens NoteIndex 7",
       [](const DefinitionTest& t) {
         // Flags take no value, so three keywords fit on one line and only NoteIndex consumes the
         // word after it.
         EXPECT_EQ(t.Byte(VF::kFootnotesFlag), 1);
         EXPECT_EQ(t.options, kOptionMixedCaseTokens | kOptionOrphanCheck);
         EXPECT_EQ(t.Int(VF::kNoteIndex), 7);
       }},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Make(Minimal({c.line}))) << c.line.toStdString() << errors.join('\n').toStdString();
    c.check(*this);
  }
}

TEST_F(DefinitionTest, TopicsIsABookWithoutTestaments) {
  // No counts are given here, and none are needed for this module code. A first New Testament
  // verse of 1 leaves no verse before it.
  ASSERT_TRUE(Make(
      {"ModuleShortTitle T ModuleTitle Topics", "ModuleCode Topics LanguageCode English", "FootnotesFlag"}))
      << errors.join('\n').toStdString();
  EXPECT_EQ(Byte(VF::kModuleCode), 5);
  EXPECT_EQ(Int(VF::kFirstNTVerse), 1);
  EXPECT_EQ(Byte(VF::kNonBibleFlag), 1);
}

TEST_F(DefinitionTest, StoppingFaultsGiveTheirMessage) {
  // Each definition has one fault, and its message must be the first one logged. Keywords are
  // matched with their case, so "Modulecode" is unknown. A plain Bible cannot change its verse
  // count, which is why 100 verses are refused.
  const std::pair<QStringList, QString> cases[] = {
      {Minimal({"Modulecode Bible"}), "*** Error *** Invalid Keyword Modulecode"},
      {Minimal({"NumberOfBooks many"}), "*** Error *** Invalid Number \"NumberOfBooks many\""},
      {Minimal({"LanguageCode Klingon"}), "*** Error *** Undefined Language Klingon"},
      {{"ModuleCode Nonsense"}, "Undefined ModuleCode Nonsense"},
      {{"ModuleShortTitle X", "ModuleCode Bible LanguageCode ENG"}, "*** Error *** Missing Module Title"},
      {Minimal({"NumberOfVerses 100"}), "*** Error *** Bible or Notes Module must has 31102 verses"},
      {{"ModuleTitle X", "ModuleCode Bible LanguageCode ENG"}, "*** Error *** Missing Module Abbreviation"},
      {{"ModuleShortTitle X ModuleTitle X", "LanguageCode ENG"}, "*** Error *** Missing Module Code"},
      {{"ModuleShortTitle X ModuleTitle X", "ModuleCode Bible"}, "*** Error *** Missing Language Code"},
      {Minimal({"NoteIndex x"}), "*** Error *** Invalid Note Index"},
      {Minimal({"AssociatedBibleVersion NIV"}), "*** Error *** Associated Bible Version not Found NIV"},
  };
  for (const auto& [lines, message] : cases) {
    EXPECT_FALSE(Make(lines)) << message.toStdString();
    ASSERT_FALSE(errors.isEmpty()) << message.toStdString();
    EXPECT_EQ(errors.first(), message);
  }
}

// The counts of a definition size what the build makes: out of their range
// they stop it before anything is made (a lexicon of 2147483647 entries
// used to grow until the system killed the build).
TEST_F(DefinitionTest, CountsOutsideTheirRangeStopTheBuild) {
  // Gives a sound lexicon heading, so that only the counts on the second line can stop the build.
  const auto lexicon = [](const QString& counts) {
    return QStringList{"ModuleShortTitle Lex ModuleTitle Lex ModuleCode Greek LanguageCode ENG", counts};
  };
  // The limits are tried at their edges where possible: 0 and -1 lie below the lowest count, and
  // 16777216 books is one above the highest. In the last case 16000000 books is within the range,
  // but the list after DefineContents has only two lines, so the count is refused against the list
  // instead.
  const std::pair<QStringList, QString> cases[] = {
      {lexicon("NumberOfBooks 1 NumberOfChapters 1 NumberOfVerses 2147483647"),
       "*** Error *** Invalid Number of Verses 2147483647: a module holds 1 to 99999"},
      {lexicon("NumberOfBooks 1 NumberOfChapters 1 NumberOfVerses -1"),
       "*** Error *** Invalid Number of Verses -1: a module holds 1 to 99999"},
      {lexicon("NumberOfBooks 1 NumberOfChapters 1 NumberOfVerses 0"),
       "*** Error *** Invalid Number of Verses 0: a module holds 1 to 99999"},
      // The build numbers verses in five digits: a larger Bible would be
      // searched as verses of other numbers.
      {QStringList{"ModuleShortTitle Big ModuleTitle Big ModuleCode NonStdBible LanguageCode ENG",
                   "NumberOfBooks 1 NumberOfChapters 1 NumberOfVerses 124408 FirstNTVerse 124409",
                   "DefineContents", "Long Lo 1 124408", "124408"},
       "*** Error *** Invalid Number of Verses 124408: a module holds 1 to 99999"},
      {lexicon("NumberOfBooks 1 NumberOfChapters 0 NumberOfVerses 5"),
       "*** Error *** Invalid Number of Chapters 0: a module holds 1 to 16777215"},
      {lexicon("NumberOfBooks 16777216 NumberOfChapters 1 NumberOfVerses 5"),
       "*** Error *** Invalid Number of Books 16777216: a module holds 1 to 16777215"},
      {QStringList{"ModuleShortTitle K ModuleTitle K ModuleCode NonStdBible LanguageCode ENG",
                   "NumberOfBooks 16000000 NumberOfChapters 3 NumberOfVerses 10", "DefineContents",
                   "Kings Ki 3 10", "2 3 5"},
       "*** Error *** Number of Books 16000000 exceeds the lines of the book list"},
  };
  for (const auto& [lines, message] : cases) {
    EXPECT_FALSE(Make(lines)) << message.toStdString();
    ASSERT_FALSE(errors.isEmpty()) << message.toStdString();
    EXPECT_EQ(errors.first(), message);
  }
}

// A one-book module of its own versification.
QStringList OneBook(const QString& bookLine, const QStringList& counts) {
  // The book line holds name, abbreviation, chapters and verses, and the verse count of each
  // chapter follows in counts. The heading promises 3 chapters and 10 verses, so a sound book has
  // three counts that add up to 10. The first New Testament verse, 11, is one past the end: the
  // module has none.
  return QStringList{"ModuleShortTitle K ModuleTitle K ModuleCode NonStdBible LanguageCode ENG",
                     "NumberOfBooks 1 NumberOfChapters 3 NumberOfVerses 10 FirstNTVerse 11", "DefineContents",
                     bookLine} +
         counts;
}

TEST_F(DefinitionTest, BookListGivesNamesAbbreviationsAndChapters) {
  // The percent sign stands for a space within the name, the abbreviation is cut to four
  // characters, and the chapter counts may run over several lines.
  ASSERT_TRUE(Make(OneBook("1%Kings 1Kings 3 10", {"2 3", "5"}))) << errors.join('\n').toStdString();
  EXPECT_EQ(header.GetBooks(0), "1 Kings");
  EXPECT_EQ(header.GetBookAbr(0), "1Kin");
  // Book 0 has verses 1 to 10, so the next book would begin at 11. Books are counted from 0 but
  // chapters from 1: chapter 3 is the last, with 5 verses.
  EXPECT_EQ(header.GetBookIndex(1), 11);
  EXPECT_EQ(header.GetVersesPerChapter(3), 5);
}

TEST_F(DefinitionTest, BookListFaults) {
  // A case holds the book line, the chapter counts, the result of Make and a message. In the
  // first, the chapters add up to the 10 verses of the heading and only the book's own 9 is wrong,
  // so the fault is reported and the build goes on. With 2, 3 and 6 the book agrees with its 11,
  // but the module total does not, and that stops it.
  const std::tuple<QString, QStringList, bool, QString> cases[] = {
      {"Kings Ki 3 9",
       {"2 3 5"},
       true,
       "*** Error *** Incorrect Verse Total for Book Ki Correct Total: 10 Total Specified: 9"},
      {"Kings K 3 10",
       {"2 3 5"},
       false,
       "*** Error *** One character book abbreviations are invalidpuser: \"K\" Line Number 1"},
      {"Kings Ki x 10", {"2 3 5"}, false, "*** Error *** Invalid Chapter Number <x> for book Kings"},
      {"Kings Ki 3 10",
       {"2 three 5"},
       false,
       "*** Error *** Invalid Verse/Chapter Number <three> for book Kings"},
      {"Kings Ki 3 10", {"2 3"}, false, "*** Error *** Unexpected End-of-File"},
      {"Kings Ki 3 10",
       {"2 3 5", "Extra Ex 1 1"},
       false,
       "*** Error *** Unprocessed data in file <Extra Ex 1 1> Number of Books likely too small."},
      {"Kings Ki 3 11",
       {"2 3 6"},
       false,
       "*** Error *** Incorrect Total Number of Verses.  Correct Total: 11 Total Specified: 10"},
      // Counts whose sum is beyond 32 bits are reported with their true sum.
      {"Kings Ki 3 10",
       {"2147483647 2147483647 5"},
       false,
       "*** Error *** Incorrect Verse Total for Book Ki Correct Total: 4294967299 Total Specified: 10"},
      {"Kings Ki 3 10",
       {"2147483647 2147483647 5"},
       false,
       "*** Error *** Incorrect Total Number of Verses.  Correct Total: 4294967299 Total Specified: 10"},
  };
  for (const auto& [bookLine, counts, result, message] : cases) {
    EXPECT_EQ(Make(OneBook(bookLine, counts)), result) << message.toStdString();
    // One definition can log several messages, so the expected one may stand anywhere: the last
    // two cases share their input and look for one message each. Their true sum is 4294967299,
    // which 32 bits would wrap to 3.
    EXPECT_TRUE(errors.contains(message)) << errors.join('\n').toStdString();
  }
}

TEST_F(DefinitionTest, AbbreviationsAreCheckedAgainstTheCanonAndEarlierBooks) {
  header.VersionClear();
  header.SetStdInt(VF::kNumberOfBooks, 66);
  header.SetStdByte(VF::kModuleCode, 0);
  header.FVersionExt.bookAbbreviations = TArrayOfString(66);
  header.FVersionExt.bookAbbreviations[0] = "Gen";
  // Book 0 is not compared with its own stored "Gen". For book 1 "Ge" is refused although it
  // differs from that text, and for book 2 "Gen" is refused as a repeat of it.
  EXPECT_TRUE(CheckAbbreviation(header, "Ge", 0));
  EXPECT_FALSE(CheckAbbreviation(header, "Ge", 1));
  EXPECT_FALSE(CheckAbbreviation(header, "Gen", 2));
  EXPECT_TRUE(CheckAbbreviation(header, "Exo", 1));
}

TEST_F(DefinitionTest, BookNameFileReplacesNamesAndAbbreviations) {
  const QString file = Path("NewBkNms.Lst");
  // Writes the lines as the book name file and starts from a cleared header for two books, so
  // names from an earlier run cannot make a later one pass.
  const auto run = [&](const QStringList& lines) {
    EXPECT_TRUE(SaveToFile(lines, file, false));
    header.VersionClear();
    header.SetStdInt(VF::kNumberOfBooks, 2);
    return UpdateBookNames(header, file);
  };
  // The last word of a line is the abbreviation. Plain spaces inside the name are dropped, while
  // "_" and "%" become spaces, so "1 Sam_uel" gives "1Sam uel". Blank lines are skipped and do not
  // count as a book.
  EXPECT_TRUE(run({"1 Sam_uel   1Sa", "", "Song%of Songs So"}));
  EXPECT_EQ(header.GetBooks(0), "1Sam uel");
  EXPECT_EQ(header.GetBooks(1), "Song of Songs");
  EXPECT_EQ(header.GetBookAbr(0), "1Sa");
  EXPECT_FALSE(run({"Only"}));
  // The first line is sound, but the second has a name and no abbreviation, so the whole update
  // fails.
  EXPECT_FALSE(run({"Onlyone Oo", "Missing"}));
  // An absent file is no fault.
  EXPECT_TRUE(UpdateBookNames(header, Path("absent.Lst")));
}

// Without a book-name file a module takes the names of its associated
// Bible, when that is an installed Bible naming its books itself.
TEST_F(DefinitionTest, WithoutABookNameFileTheAssociatedBibleNamesTheBooks) {
  TDBControl bible;
  bible.SetModuleCode(mcNonStdBible);
  bible.SetStdInt(VF::kNumberOfBooks, 2);
  bible.FVersionExt.bookNames = {"First Words", "Last Words"};
  bible.FVersionExt.bookAbbreviations = {"FWo", "LWo"};
  // A copy that differs from the Bible in its module code alone, so a refusal of "NOT" can only
  // come from the code.
  TDBControl notes = bible;
  notes.SetModuleCode(mcNotes);
  TestSupport::FakeEngineSelection selection;
  // The headers are handed over by address. The last case relies on this when it empties the names
  // of the Bible in place and expects the next lookup to find none.
  selection.Add(VSN, 4, &bible);
  selection.Add(VSN, 5, &notes);
  const ScopedEngineSelection installed(&selection);
  // Stands in for the catalogue: it turns an abbreviation into the module number used above, and
  // an empty result means that the module is not installed.
  SystemToolsHooks().findActiveModule = [](const QString& abbreviation) -> std::optional<int32_t> {
    if (abbreviation == "NSB") return 4;
    if (abbreviation == "NOT") return 5;
    return std::nullopt;
  };

  // Returns the names taken over, from a header cleared each time. The update must succeed even
  // when no names are found, so an empty list is the only sign that nothing was taken.
  const auto take = [&](const QString& associated, int32_t books) {
    header.VersionClear();
    header.SetStdInt(VF::kNumberOfBooks, books);
    header.FVersionExt.associatedBible = associated;
    EXPECT_TRUE(UpdateBookNames(header, Path("absent.Lst")));
    return header.FVersionExt.bookNames;
  };
  EXPECT_EQ(take("NSB", 2), QStringList({"First Words", "Last Words"}));
  EXPECT_EQ(header.FVersionExt.bookAbbreviations, QStringList({"FWo", "LWo"}));
  // Reading the other module's header must leave no selection behind on the stack.
  EXPECT_TRUE(selection.stack.empty());
  // Not a Bible, other books, no associated Bible, or one not installed.
  EXPECT_TRUE(take("NOT", 2).isEmpty());
  // The Bible names two books, and a module of three takes none of them rather than the first two.
  EXPECT_TRUE(take("NSB", 3).isEmpty());
  EXPECT_TRUE(take("", 2).isEmpty());
  EXPECT_TRUE(take("XYZ", 2).isEmpty());
  // A Bible without names of its own gives none.
  bible.FVersionExt.bookNames.clear();
  bible.FVersionExt.bookAbbreviations.clear();
  EXPECT_TRUE(take("NSB", 2).isEmpty());
}

// The bundled module's definition compiles to the standard versification.
TEST_F(DefinitionTest, BundledKjvDefinitionCompiles) {
  QStringList lines;
  ASSERT_TRUE(LoadFromFile(lines, TestSupport::SourceDir() + "/data/modules/KJV/KJV.Def"));
  ASSERT_TRUE(Make(lines)) << errors.join('\n').toStdString();
  EXPECT_EQ(header.NumberOfBooks(), 66);
  EXPECT_EQ(header.NumberOfChapters(), 1189);
  EXPECT_EQ(header.NumberOfVerses(), 31102);
  EXPECT_EQ(Int(VF::kFirstNTVerse), 23146);
  EXPECT_EQ(Int(VF::kStrongsBase), 23900);
  EXPECT_EQ(Byte(VF::kFootnotesFlag), 1);
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(DefinitionTest, LogsGoToTheToolLogWhenShown) {
  tools_->FormShowRtn();
  // The unknown keyword comes after sound lines, so the start message is logged first, then the
  // one fault, and nothing after it.
  EXPECT_FALSE(Make(Minimal({"Bogus"})));
  QStringList screen;
  for (const QString& line : tools_->LogLines()) screen << WithoutTime(line);
  EXPECT_EQ(screen, (QStringList{"MakeVersion Starting", "*** Error *** Invalid Keyword Bogus"}));
}

}  // namespace
