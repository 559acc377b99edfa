// The Convert Text tool: its converters and the sorting of dropped archives.
#include "converters/BMCnvTxt.h"

#include <QDir>
#include <QFile>

#include "tests/converters/BibleTextFixture.h"

namespace {

// Checks the word comparison helper and then the Convert Text tool through the files it leaves in
// the user data folder. The desktop name passed to the tool selects the converter: a Spanish
// commentary comparison, a Greek lexicon fix, or none for an ordinary name. Archives dropped in
// the folder are sorted even when no converter runs. Each test writes its input files first, calls
// the tool once and reads back the results or the log.
TEST(ConvertTextHelpers, FlagDifferenceMarksTheFirstDifference) {
  // The asterisk goes before the first differing character of the first word, so logos against
  // lOgos differs at index 1 and gives l*ogos. When one word merely continues the other, it goes
  // at the end.
  const struct {
    const char* a;
    const char* b;
    const char* flagged;
  } cases[] = {
      {"logos", "logos", "logos"}, {"logos", "lOgos", "l*ogos"}, {"logos", "logo", "logos*"}, {"", "a", "*"}};
  for (const auto& c : cases)
    EXPECT_EQ(FlagDifference(QLatin1String(c.a), QLatin1String(c.b)), QLatin1String(c.flagged))
        << c.a << " " << c.b;
}

class ConvertText : public BibleText {
 protected:
  // The developer folders are the user data folder while they are not set.
  static void WriteFile(const QString& name, const QByteArray& text) {
    // Names such as aa/_Dorvek.Exp carry a subfolder, which must exist before the file can be
    // written.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(UDPath + name).absolutePath()));
    ASSERT_TRUE(TestSupport::WriteAll(UDPath + name, text));
  }
  static QStringList ReadFile(const QString& name) {
    QStringList lines;
    // A file that cannot be read gives an empty list, so the comparison in the test fails and
    // shows what was expected.
    if (!LoadFromFile(lines, UDPath + name)) lines.clear();
    return lines;
  }
};

TEST_F(ConvertText, DroppedArchivesAreSortedByTheModulesInstalledWhateverTheDesktop) {
  (void)Add(QStringLiteral("_Abc"), mcNotes);
  (void)Add(QStringLiteral("Abc"), mcNotes);
  (void)Add(QStringLiteral("Def"), mcNotes);
  // Abc has an underscored partner and goes to x, Def is installed without one and goes to y, and
  // Ghi is not installed and goes to z.
  for (const char* name : {"Abc.801", "Def.801", "Ghi.801", "Abc.101"})
    WriteFile(QLatin1String(name), "archive");
  // The leading colons are needed because the fixture class has the same name and hides the
  // function inside the test body.
  EXPECT_TRUE(::ConvertText(QStringLiteral("My Desktop")));
  EXPECT_TRUE(QFile::exists(UDPath + QStringLiteral("x/Abc.801"))) << "its underscored partner is installed";
  EXPECT_TRUE(QFile::exists(UDPath + QStringLiteral("y/Def.801")));
  EXPECT_TRUE(QFile::exists(UDPath + QStringLiteral("z/Ghi.801")));
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("z/Abc.101"))) << "only the last volumes";
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("aa/Errors.Txt"))) << "no converter ran";
}

TEST_F(ConvertText, TheSpanishCommentaryComparisonNamesTheEditionItCannotRead) {
  WriteFile(QStringLiteral("aa/_Dorvek.Exp"), "$$$ Ge 1:1\r\nIn the beginning.\r\n");
  // A missing edition is logged, yet the tool still returns true.
  EXPECT_TRUE(::ConvertText(QStringLiteral("Dorvek Commentary (Spanish) check")));
  EXPECT_TRUE(Logged().contains(QStringLiteral("Unable to read file: ") + UDPath +
                                QStringLiteral("aa/_DorvekSpa.Exp")))
      << Logged().join('\n').toStdString();
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("aa/Errors.Txt")));
}

TEST_F(ConvertText, TheSpanishCommentaryListsNotesOnlyOneEditionHasOrWithOtherItalics) {
  WriteFile(QStringLiteral("aa/_Dorvek.Exp"),
            "$$$ Ge 1:1\r\nIn the \\@beginning\\@.\r\n$$$ Ge 1:2\r\nThe earth.\r\n$$$ Ge 1:4\r\nLight.\r\n");
  WriteFile(
      QStringLiteral("aa/_DorvekSpa.Exp"),
      "$$$ Ge 1:1\r\nEn el \\@principio\\@ \\@creo\\@.\r\n$$$ Ge 1:3\r\nLuz.\r\n$$$ Ge 1:4\r\nLuz.\r\n");
  EXPECT_TRUE(::ConvertText(QStringLiteral("Dorvek Commentary (Spanish) check")));
  // The number after the dash counts italic markers: one English phrase has 2, two Spanish phrases
  // have 4, so Ge 1:1 is listed for both. Ge 1:4 has none in either edition and is left out
  // although the words differ.
  EXPECT_EQ(ReadFile(QStringLiteral("aa/Errors.Txt")),
            (QStringList{QStringLiteral("English+ 00001-2 Ge 1:1"), QStringLiteral("Spanish+ 00001-4 Ge 1:1"),
                         QStringLiteral("English+ 00002 Ge 1:2"), QStringLiteral("Spanish+ 00003 Ge 1:3")}));
}

TEST_F(ConvertText, TheGreekLexiconGetsItsAccentedWordsInTheirCase) {
  WriteFile(
      QStringLiteral("eng/_GrkEng00/Strongs.CSV"),
      "Number\tTranslit\tWord\r\n3056\tlogos\t\"lo/goj\"\r\n26\tagape\ta)ga/ph\r\n2316\ttheos\tqeo/j\r\n");
  WriteFile(
      QStringLiteral("aa/_Strong_Greek.Exp"),
      "$$$ 3056\r\n\\~Logoj\\~ a word\r\n$$$ 26\r\nlove, \\~agaph\\~\r\n$$$ 2316\r\n\\~qeoj\\~ \\~qeou\\~ "
      "\\~qew|\\~\r\n$$$ 40\r\nnothing known\r\n");
  EXPECT_TRUE(::ConvertText(QStringLiteral("Fix Greek")));
  // The dictionary word is matched without its accents and without regard to case, and the capital
  // is carried over: Logoj with lo/goj gives Lo/goj. Other forms of the word, such as qeou, stay
  // as they were.
  EXPECT_EQ(ReadFile(QStringLiteral("aa/_Strong_Greek.Txt")),
            (QStringList{QStringLiteral("$$$ 3056"), QStringLiteral("\\~Lo/goj\\~ a word"),
                         QStringLiteral("$$$ 26"), QStringLiteral("love, \\~a)ga/ph\\~"),
                         QStringLiteral("$$$ 2316"), QStringLiteral("\\~qeo/j\\~ \\~qeou\\~ \\~qew|\\~"),
                         QStringLiteral("$$$ 40"), QStringLiteral("nothing known")}));
  // Entry 2316 holds three marked words, hence six markers, and is reported even though its first
  // word was replaced.
  EXPECT_EQ(ReadFile(QStringLiteral("aa/Errors.txt")),
            QStringList{QStringLiteral(
                "2-Word: 02316 Unmatched Words in <\\~qeoj\\~> QelGreek Word: \\~qeoj\\~ Count 6")});
  const QStringList words = ReadFile(QStringLiteral("Eng/_GrkEng00/Strongs.txt"));
  // The line index equals the Strong's number, from 0 to 6000, so a number without a word, such as
  // 27, keeps a line with empty quotes.
  ASSERT_EQ(words.size(), 6001);
  EXPECT_EQ(words[26], QStringLiteral("26 \"a)ga/ph\" \"agaph\""));
  EXPECT_EQ(words[27], QStringLiteral("27 \"\" \"\""));
}

}  // namespace
