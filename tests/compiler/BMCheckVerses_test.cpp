/*
 * Checks that a module's source book files agree with its definition: verse order and counts,
 * balanced brackets, the list of book files and the two ways of numbering verses. The fixture
 * defines one small book, a test writes its source lines, and CheckVerses returns the verdict
 * while the details go to the error log. Both are compared, because some findings are logged
 * without failing the check. Tests that run several cases open the log again between them.
 */
#include "compiler/BMCheckVerses.h"

#include <QFileInfo>

#include "compiler/BMBldMod.h"
#include "tests/compiler/ToolsFixture.h"

namespace {

// A module of one book "Ob": chapter 1 of 5 verses, chapter 2 of 2.
const QStringList kOneBook = {
    "ModuleShortTitle O ModuleTitle O ModuleCode NonStdBible LanguageCode ENG FootnotesFlag",
    "NumberOfBooks 1 NumberOfChapters 2 NumberOfVerses 7 FirstNTVerse 8", "DefineContents", "Obadiah Ob 2 7",
    "5 2"};

class CheckVersesTest : public BuildFixture {
 protected:
  void SetUp() override {
    BuildFixture::SetUp();
    // Each test starts with the definition in place but no source file, which the missing file
    // test relies on.
    Define(kOneBook);
  }
  // Checks the book written from `lines`; the result and the error lines.
  bool Check(const QStringList& lines) {
    // The file is named after the book's short name in the definition, "Ob", which is where the
    // check looks when there is no Books.Inp.
    WriteSource("Ob", lines);
    return CheckVerses();
  }
  static QStringList Verses(std::initializer_list<const char*> texts) {
    QStringList lines;
    for (const char* text : texts) lines << text;
    return lines;
  }
};

// This matches the definition exactly, five verses and then two. The tests below spoil copies of
// it one line at a time.
const QStringList kGoodBook = {"1:1 a", "1:2 b", "1:3 c", "1:4 d", "1:5 e", "2:1 f", "2:2 g"};

TEST_F(CheckVersesTest, AGoodBookPasses) {
  EXPECT_TRUE(Check(kGoodBook));
  EXPECT_TRUE(WithoutTime(tools_->StatusLine()).startsWith("Correct Verse Count for Ob"));
  EXPECT_EQ(ErrLines(), QStringList{});
}

TEST_F(CheckVersesTest, VerseOrderAndCountFaults) {
  // A gap shows at the next verse: without 1:3 the message names 1:4. A verse missing at the very
  // end has no successor, so it appears only in the totals, 7 defined and 6 found. Verse 1:9 is
  // invalid because chapter 1 ends at 5.
  const std::pair<QStringList, QString> cases[] = {
      {Verses({"1:1 a", "1:2 b", "1:4 d", "1:5 e", "2:1 f", "2:2 g"}), "Missing Before Verse Ob 1:4"},
      {Verses({"1:1 a", "1:2 b", "1:3 c", "1:4 d", "1:5 e", "2:1 f"}), "Incorrect Total Verse Count Ob 7 6"},
      {Verses({"1:1 a", "1:1 b", "1:2 c", "1:3 c", "1:4 d", "1:5 e", "2:1 f", "2:2 g"}),
       "Repeated Verse Ob 1:1"},
      {Verses({"1:1 a", "2:1 f", "2:2 g", "1:2 b", "1:3 c", "1:4 d", "1:5 e"}),
       "Verse Out of Order Ob 1:2 after Ob 2:2"},
      {Verses({"1:1 a", "1:9 b"}), "Invalid Verse Ob 1:9"},
      {Verses({"heading", "1:1 a"}), "Invalid text before first verse in Book Ob"},
  };
  for (const auto& [lines, message] : cases) {
    EXPECT_FALSE(Check(lines)) << message.toStdString();
    EXPECT_TRUE(ErrLines().contains(message)) << message.toStdString();
    // The log is opened again because each case looks for its own message.
    tools_->SysLogOpen();
  }
}

TEST_F(CheckVersesTest, BracketBalance) {
  QStringList enumerated = kGoodBook;
  // The closing brackets of "1)" and "a)" have no opening partner, but as enumeration marks they
  // must not count as unmatched.
  enumerated[1] = "1:2 b {see 1) this and a) that}";
  EXPECT_TRUE(Check(enumerated));

  QStringList doubled = kGoodBook;
  // The double brackets around b pair off and leave nothing in the counts, so only the single "["
  // before c remains: one opened, none closed.
  doubled[1] = "1:2 [[b]] [c";
  EXPECT_FALSE(Check(doubled));
  EXPECT_TRUE(ErrLines().contains(QString("Unmatched Punctuation/Brackets [(Count=1)") + QChar(0x2026) +
                                  "](Count=0) Before Chapter: Ob 1:2"));

  tools_->SysLogOpen();
  QStringList angle = kGoodBook;
  // An angle bracket left open in 1:2 is reported at 1:5, the last verse of the chapter, whereas
  // the square bracket above is reported at its own verse.
  angle[1] = "1:2 b <c";
  EXPECT_TRUE(Check(angle));  // only a warning, at the next chapter
  EXPECT_TRUE(ErrLines().contains(QString("Unmatched Punctuation/Brackets <") + QChar(0x2026) +
                                  "> Before Chapter: Ob 1:5"));

  tools_->SysLogOpen();
  QStringList bars = kGoodBook;
  // The message shows the form as three bars around two texts; this line has only two bars and
  // fails.
  bars[2] = "1:3 | A | B";
  EXPECT_FALSE(Check(bars));
  EXPECT_TRUE(ErrLines().contains("Unmatched | ... | ... | at: Ob 1:3"));
}

TEST_F(CheckVersesTest, MissingBookFileFailsThatBook) {
  EXPECT_FALSE(CheckVerses());
  // The path is the source folder and the book's short name, with no file ending added.
  EXPECT_TRUE(ErrLines().contains("File Not Found - <" + Source() + "Ob>"));
}

TEST_F(CheckVersesTest, BooksInpListsFilesOfTheSourceFolder) {
  WriteSource("Books.Inp", {"obadiah.txt"});
  // With Books.Inp present the file may have any name; it is matched to the defined book by the
  // list.
  WriteSource("obadiah.txt", kGoodBook);
  EXPECT_TRUE(CheckVerses());
}

// A list of more or fewer files than the defined books fails the check,
// naming the counts, and checks no file against a book the module lacks.
TEST_F(CheckVersesTest, BooksInpMustListOneFileABook) {
  WriteSource("obadiah.txt", kGoodBook);
  // The definition has one book, so the two lists are one file short and one file over.
  const QStringList lists[] = {{}, {"obadiah.txt", "extra.txt"}};
  for (const QStringList& list : lists) {
    // The empty list is written as a line with a single blank, which must count as no file at all.
    WriteSource("Books.Inp", list.isEmpty() ? QStringList{" "} : list);
    // The extra file does exist, so the failure comes from the count and not from a file that
    // cannot be found.
    if (!list.isEmpty()) WriteSource("extra.txt", kGoodBook);
    EXPECT_FALSE(CheckVerses()) << list.size();
    EXPECT_TRUE(ErrLines().contains(
        QStringLiteral("Books.Inp lists %1 book files for the 1 books defined: ").arg(list.size()) +
        Source() + "Books.Inp"))
        << ErrLines().join('|').toStdString();
    tools_->SysLogOpen();
  }
}

TEST_F(CheckVersesTest, VerseIdentifiers) {
  // Either a colon or a full stop may separate chapter and verse, and digits are needed on both
  // sides.
  const std::pair<QString, bool> ids[] = {{"1:1", true}, {"12.3", true}, {":1", false},
                                          {"1:", false}, {"1:a", false}, {"1-1", false}};
  for (const auto& [id, valid] : ids) {
    // CheckVerse can rewrite the identifier it is given, so it gets a copy and not the constant
    // table entry.
    QString identifier = id;
    EXPECT_EQ(CheckVerse(identifier, id + " text"), valid) << id.toStdString();
  }
}

// Bible texts are numbered from Matthew 1:1; the Old Testament follows.
TEST_F(CheckVersesTest, BibleTextNumbersMapToTheDefaultBible) {
  // This module code makes CheckVerse expect running numbers instead of chapter and verse.
  BuildTarget().header.SetModuleCode(20);
  const std::pair<QString, QString> cases[] = {
      {"00002", "1:2"}, {"07957", "22:21"}, {"07959", "1:2"}, {"31102", "4:6"}};
  // The New Testament fills 1 to 7957, so 07957 is Revelation 22:21. Genesis 1:1 follows as 7958,
  // 07959 is Genesis 1:2, and 31102 is the last verse of Malachi, 4:6.
  for (const auto& [number, expected] : cases) {
    QString identifier = number;
    ASSERT_TRUE(CheckVerse(identifier, number + " text")) << number.toStdString();
    EXPECT_EQ(identifier, expected) << number.toStdString();
  }
  QString identifier = "1:1";
  // The form that is valid for other modules is refused here.
  EXPECT_FALSE(CheckVerse(identifier, "1:1 text"));
}

}  // namespace

namespace {

// A Bible text kept as a note set: its book files are the verse note files
// of the set's folders in the source folder; the control file and other
// files are not among them.
TEST_F(CheckVersesTest, TheNoteFilesOfABibleTextNoteSetAreItsVerseFiles) {
  for (const char* file : {"Gosp00/v00001", "Gosp00/v02999", "Gosp00/v03000", "Gosp00/notes.txt",
                           "Gosp03/v03001", "Other00/v00001"}) {
    // The folder of each file is created first, since a file cannot be written into a folder that
    // does not exist.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Source() + file).path()));
    WriteSource(QLatin1String(file), {"x"});
  }
  // v03000 in the first folder and notes.txt are left out, as is the folder of another set. The
  // result is in order of folder and then of file.
  EXPECT_EQ(SourceNoteFiles("Gosp"), (QStringList{Source() + "Gosp00/v00001", Source() + "Gosp00/v02999",
                                                  Source() + "Gosp03/v03001"}));
  EXPECT_TRUE(SourceNoteFiles("None").isEmpty());
}

}  // namespace
