// Typographic quotes and ellipses for a note set: the text rules, and the
// tool over every note file of a set.
#include "compiler/BMAscii.h"

#include "compiler/SystemTools.h"
#include "tests/compiler/ToolsFixture.h"

namespace {

// Checks that straight double quotes become typographic pairs and spaced dots become one ellipsis
// character. The first tests call the text functions directly on short notes. The later ones write
// note files, run the whole tool over them, and read back the files, the log and the error list.
// In both, a note with an odd number of quotes must stay as it was and be reported.
const QString kEllipsis(QChar(0x2026));

// Blanks on both sides of the dots go, but the blank that begins a line stays, because it marks
// the line as text of a note rather than a heading.
TEST(TypographicText, EllipsesLoseTheirBlanksButKeepTheLinesOwn) {
  const std::pair<QString, QString> cases[] = {
      {"and so . . . on", "and so" + kEllipsis + "on"},
      {"wait . . .", "wait" + kEllipsis},
      {"00001 Note\n . . . and then", "00001 Note\n " + kEllipsis + "and then"},
      {"already " + kEllipsis + " here", "already" + kEllipsis + "here"},
      {"no dots. Here.", "no dots. Here."},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(ConvertDittoToUnicode(text), expected) << text.toStdString();
}

TEST(TypographicText, AnOddNoteIsReportedByKeyAndTheOthersConverted) {
  const QStringList file = {"00001 One",     " He said \"yes\" and", " \"no\" . . . then", "00002 Two",
                            " an \"odd one", "00003 Three",          " \"fine\""};
  int count = 0;
  QStringList odd;
  const QStringList converted = ConvertNoteFileText(file, count, [&](const QString& key) { odd << key; });
  EXPECT_EQ(odd, QStringList{"00002"});
  // Counts quote characters converted: four in note 1 and two in note 3. The single one in note 2
  // is not counted.
  EXPECT_EQ(count, 6);
  // Lines are neither added nor dropped, so the same index finds a line before and after.
  ASSERT_EQ(converted.size(), file.size());
  EXPECT_EQ(converted[1], QString::fromUtf8(" He said \u201Cyes\u201D and"));
  EXPECT_EQ(converted[2], QString::fromUtf8(" \u201Cno\u201D") + kEllipsis + "then");
  EXPECT_EQ(converted[4], file[4]) << "left for the author";
  EXPECT_EQ(converted[6], QString::fromUtf8(" \u201Cfine\u201D"));

  QStringList lines = {"00001 A", " x", "00002 B"};
  // The first note, its heading and text, is taken out of the list, so repeated calls walk through
  // a file.
  EXPECT_EQ(ExtractNote(lines), (QStringList{"00001 A", " x"}));
  EXPECT_EQ(lines, QStringList{"00002 B"});
}

class QuotesToolTest : public NoteSetToolFixture {
 protected:
  void SetUp() override {
    NoteSetToolFixture::SetUp();
    InitialBMAscii();
  }
};

TEST_F(QuotesToolTest, EveryNoteFileIsConvertedAndOddQuotesReportedAsErrors) {
  Write("Study00/t03000", {"ModuleAbr=Study", "NoteType=ntTPC"});
  // A note file whose name holds "248" is converted like the others.
  Write("Study00/t00248", {"00248 First", " \"one\""});
  Write("Study00/t00300", {"00300 Odd", " \"half"});
  Write("Study01/t03001", {"03001 Later", " \"two\" . . ."});
  Run(15, "Study");
  EXPECT_EQ(Lines("Study00/t00248")[1], QString::fromUtf8(" \u201Cone\u201D"));
  EXPECT_EQ(Lines("Study01/t03001")[1], QString::fromUtf8(" \u201Ctwo\u201D") + kEllipsis);
  EXPECT_EQ(Lines("Study00/t00300")[1], " \"half");
  const QString errors = UserFile("Tools.Err").join('\n');
  EXPECT_TRUE(
      errors.contains("Unmatched Double Quotes, convert note manually: " + UDPath + "Study00/[00300]"))
      << errors.toStdString();
  ASSERT_EQ(tools_->EditErrors.size(), 1);
  EXPECT_TRUE(tools_->EditErrors[0].startsWith("300 1 ")) << tools_->EditErrors[0].toStdString();
  // Two quotes each from t00248 and t03001; the unmatched one in t00300 is left out.
  EXPECT_TRUE(UserFile("Tools.Log").join('\n').contains("Ascii Double Quotes changed: 4"));
}

// A verse note's file key is not its verse (the New Testament's notes come
// first): the error list sends the editor to the verse itself, Genesis 1:3.
TEST_F(QuotesToolTest, AnOddVerseNoteIsListedForTheEditorByItsVerse) {
  TNoteModule notes = StudyNoteSet();
  notes.noteType = NTS;
  notes.abbreviation = "Mine";
  notes.path = UDPath + "Mine";
  notes.noteControlPath = UDPath + "Mine00/";
  catalogue_.modules.push_back(notes);
  Write("Mine00/v03000", {"ModuleAbr=Mine", "NoteType=ntNTS"});
  // The keys run 7957 ahead of the verses: 07958 is Genesis 1:1 and 07960 is Genesis 1:3, so the
  // editor's list must say 3 and not 7960.
  Write("Mine06/v07950", {"07958-Ge1.1 <2026/12/17 04:51>", " \"fine\"", "07960-Ge1.3 <2026/12/17 05:00>",
                          " And God said \"Let there be light."});
  Run(15, "Mine");
  EXPECT_EQ(Lines("Mine06/v07950")[1], QString::fromUtf8(" \u201Cfine\u201D"));
  ASSERT_EQ(tools_->EditErrors.size(), 1);
  EXPECT_TRUE(tools_->EditErrors[0].startsWith("3 1 ")) << tools_->EditErrors[0].toStdString();
}

TEST_F(QuotesToolTest, AnUnknownOrCompiledSetIsAFailure) {
  // The tool is prepared by hand here, so that the conversion can be called directly and its
  // return value tested.
  tools_->FormInit(15, -1, false);
  tools_->SourcePath = "Nothing";
  SystemTools = tools_.get();
  EXPECT_FALSE(ConvertToUniocde());
  // A set with this code no longer counts as text, so the tool must refuse it even though its name
  // is known. The slash typed after "Study" does not appear in the message.
  catalogue_.modules[0].dbCode = 1;
  tools_->SourcePath = "Study/";
  EXPECT_FALSE(ConvertToUniocde());
  // The log is closed before the error file is read back.
  tools_->SysLogClose();
  const QString errors = UserFile("Tools.Err").join('\n');
  EXPECT_TRUE(errors.contains("Note Module not defined: Nothing"));
  EXPECT_TRUE(errors.contains("Module not in text format Study"));
}

}  // namespace
