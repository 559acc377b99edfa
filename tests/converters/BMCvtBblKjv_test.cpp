// The bundled King James Version through the Bible text tools: its book
// files to a note set and back, and a Strong's note set made from it.
#include <QRegularExpression>
#include <set>

#include "modules/BibleDat.h"
#include "modules/DLLVTxt.h"
#include "tests/converters/BibleTextFixture.h"
#include "tests/support/CompiledKjv.h"

namespace {

// Takes the whole King James text through the Bible tools and compares the outcome verse by verse
// with a source that did not pass through them. Both tests first convert the book files into the
// note set _KJV. One writes that note set back to book files, compiles them as a second Bible and
// compares the two; the other builds a Strong's note set and checks where number 430 occurs.
class KjvBibleText : public BibleText {
 protected:
  // The KJV's book files converted into the Bible-text note set "_KJV".
  TNoteModule ConvertKjv() {
    // The note set is added first, because the conversion is given just its name as the
    // destination.
    const TNoteModule noteSet = AddNoteSet(QStringLiteral("_KJV"), mcBibleText);
    Convert(TestSupport::SourceDir() + QStringLiteral("/data/modules/KJV/"), QStringLiteral("_KJV"));
    EXPECT_EQ(tools_->LoggedProblems().errors, 0)
        << tools_->LoggedProblems().firstErrors.join('\n').toStdString();
    return noteSet;
  }
};

TEST_F(KjvBibleText, TheBookFilesConvertToANoteSetAndBackToBookFilesThatCompileToTheSameVerses) {
  (void)ConvertKjv();
  const QString books = UDPath + QStringLiteral("books/");
  tools_->SourcePath = QStringLiteral("_KJV");
  tools_->DestinationPath = books;
  RevertBibleTextToFileFormat();
  // Re is the last book, so its file shows that the run did not stop part way.
  ASSERT_TRUE(QFile::exists(books + QStringLiteral("Re")));
  const QString kjv = TestSupport::SourceDir() + QStringLiteral("/data/modules/KJV/");
  // The compiler needs these beside the books. QFile::copy does not overwrite, so the step also
  // fails if the reverted folder already holds one of them.
  for (const char* name : {"KJV.Def", "Books.Inp", "Copyrite.Dat"})
    ASSERT_TRUE(QFile::copy(kjv + QLatin1String(name), books + QLatin1String(name)));
  const QString compiled = UDPath + QStringLiteral("compiled/KJV");
  const QString error =
      TestSupport::RunQelBuild(TestSupport::QelBuildProgram(), {books, compiled, QStringLiteral("KJV")},
                               UDPath + QStringLiteral("log"));
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  EngineFixture::TEngineScope::AddCompiled(QStringLiteral("KJV2"), mcBible, compiled);
  const std::optional<TNoteModule> copy = FindNoteModule(QStringLiteral("KJV2"));
  ASSERT_TRUE(copy);
  // Strong's numbers, footnotes and variants are read along with the words, so losing any of them
  // on the way counts as a difference.
  const uint8_t flags = dfStrongs | dfFootnotes | dfVariants;
  int differences = 0;
  for (int32_t verse = 1; verse <= BibleCanon().totalVerses; ++verse) {
    QString original;
    QString again;
    ASSERT_EQ(VerseTxt(VSN, 0, verse, flags, original, lsPlain, false, {}, true, true), kVerseOk) << verse;
    ASSERT_EQ(VerseTxt(VSN, copy->notePtr, verse, flags, again, lsPlain, false, {}, true, true), kVerseOk)
        << verse;
    // Every difference is counted, but the texts are printed for the first ten, which keeps a wide
    // failure readable.
    if (original != again && ++differences <= 10)
      ADD_FAILURE() << verse << "\n was:   " << original.toStdString() << "\n again: " << again.toStdString();
  }
  EXPECT_EQ(differences, 0);
}

TEST_F(KjvBibleText, AStrongsNoteSetOfTheKjvListsGodH0430InExactlyTheVersesWhereItOccurs) {
  QEL_REQUIRE_SHARED_DATA();
  // An independent scan of the marked-up text: one line a verse, in order.
  QFile file(TestSupport::SharedDataDir() + QStringLiteral("/kjv.markup.tsv"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  // The scan takes line i as verse i + 1, which holds just when there is one line for each verse.
  ASSERT_EQ(lines.size(), BibleCanon().totalVerses);
  // Leading zeros are accepted, and the word boundary keeps 430 from matching the start of 4300.
  const QRegularExpression h0430(QStringLiteral("strong:H0*430\\b"));
  std::set<int32_t> expected;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (h0430.match(lines[i]).hasMatch()) expected.insert(static_cast<int32_t>(i + 1));
  }
  ASSERT_GT(expected.size(), 2000u);

  (void)ConvertKjv();
  const TNoteModule strongs = AddNoteSet(QStringLiteral("Strongs"), mcNotes);
  // A source named before the > is a reference source, and the empty range covers the whole Bible.
  CreateStrongsNoteset(QStringLiteral("Strongs _KJV >"), QString());
  EXPECT_EQ(tools_->LoggedProblems().errors, 0)
      << tools_->LoggedProblems().firstErrors.join('\n').toStdString();
  std::set<int32_t> found;
  // Book indexes start at 0, so 39 is the first book after the Old Testament. The loop stops there
  // because Greek numbers are a separate series in which 430 is another word.
  const int32_t firstNewTestament = BibleCanon().bookIndex[39];
  for (int32_t verse = 1; verse < firstNewTestament; ++verse) {
    const QStringList note = Note(strongs, verse);
    ASSERT_GE(note.size(), 2) << verse;
    ASSERT_EQ(note[1], QStringLiteral("// _KJV ") + VrsToRef(VSN, 0, verse, 2)) << verse;
    for (const QString& word : note.mid(2).join(u' ').split(u' ', Qt::SkipEmptyParts)) {
      // Just the leading digits are compared, so a number followed by punctuation still counts as
      // 430.
      qsizetype digits = 0;
      while (digits < word.size() && word[digits].isDigit()) ++digits;
      if (digits > 0 && word.left(digits).toInt() == 430) found.insert(verse);
    }
  }
  EXPECT_EQ(found, expected);
}

}  // namespace
