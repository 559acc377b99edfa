// The dictionary viewer and the Topics dialog over real texts: the shipped
// Strong's Hebrew lexicon compiled, and the topical Bible of the shared
// texts converted and compiled. They skip without the shared texts.
#include <QComboBox>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "modules/DLLSrch.h"
#include "modules/DLLVTxt.h"
#include "study/Dctnry.h"
#include "study/ShowTpcs.h"
#include "tests/study/DictionaryDialogs.h"
#include "tests/support/ModalDriver.h"

namespace {

// Runs the dictionary viewer, the lexicon search and the Topics dialog over whole compiled texts.
// Each test builds a note set in a folder, adds it to the catalogue and selects it, in that order,
// before it opens a dialog or searches. Results are read from the viewer's view, the active text
// window or a hit list, whose element 0 holds the count and whose hits start at element 1.
class RealDictionaries : public DictionaryDialogs {
 protected:
  // Runs a program to its end; false (reported) when it fails.
  static bool Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    // Error output joins standard output, so the readAll in the failure message shows both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits up to 600000 ms, ten minutes. The exit code means something only after a normal exit,
    // so it is tested last; a program that cannot be started already fails at the wait.
    const bool done = process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit &&
                      process.exitCode() == 0;
    EXPECT_TRUE(done) << program.toStdString() << ": " << process.readAll().toStdString();
    return done;
  }
};

TEST_F(RealDictionaries, TheHebrewLexiconListsItsEntriesInOrderFinds430AndPagesToTheEndAndBack) {
  QEL_REQUIRE_SHARED_DATA();
  QString error;
  const QString folder = TestSupport::CompiledNoteSet(QStringLiteral("StrongsH"), error);
  ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
  // chopped(1) takes off the last character without looking at it, so the folder must come with
  // its closing slash.
  Add(*BibleCtl, QStringLiteral("StrongsH"), mcHebrew, folder.chopped(1), BibleCtlFormat::kDbCompiled);
  SelectAll();

  TViewDictionary viewer;
  ASSERT_TRUE(viewer.FormInit(HEB, PtrOf(QStringLiteral("StrongsH")), -1, -1, -1));
  // Kept as a reference, as the paging loops below watch current change through it after each key.
  const TDictionaryView& view = viewer.View();
  ASSERT_GT(view.Count(), 8000);
  EXPECT_EQ(view.script, 2);
  // Strictly rising numbers also rule out duplicates. The loop starts at 1 because each line is
  // compared with the one before it, and the assertion stops at the first bad pair instead of
  // reporting thousands.
  for (int32_t i = 1; i < view.Count(); ++i) {
    ASSERT_LT(view.numbers[static_cast<size_t>(i - 1)], view.numbers[static_cast<size_t>(i)]) << "line " << i;
  }
  viewer.DictionaryEntry()->setEditText(QStringLiteral("430"));
  ASSERT_NE(viewer.DictionaryItems()->currentItem(), nullptr);
  // The list pads the number to five digits, so 430 is shown as 00430, while view.numbers holds
  // the plain number.
  EXPECT_TRUE(viewer.DictionaryItems()->currentItem()->text().startsWith(QStringLiteral("00430 ")))
      << viewer.DictionaryItems()->currentItem()->text().toStdString();
  EXPECT_EQ(view.numbers[static_cast<size_t>(view.current)], 430);

  viewer.show();
  viewer.DictionaryItems()->setFocus();
  // The cap of 2000 presses ends the loop if paging stalls, and the check after it then fails
  // instead of the test hanging.
  for (int i = 0; i < 2000 && view.current < view.Count() - 1; ++i) {
    TestSupport::PressKey(viewer.DictionaryItems(), Qt::Key_PageDown);
  }
  EXPECT_EQ(view.current, view.Count() - 1) << "Page Down reaches the last entry";
  EXPECT_EQ(viewer.DictionaryItems()->item(viewer.DictionaryItems()->count() - 1)->text(), view.shown.last());
  for (int i = 0; i < 2000 && view.current > 0; ++i)
    TestSupport::PressKey(viewer.DictionaryItems(), Qt::Key_PageUp);
  EXPECT_EQ(view.top, 0);
  EXPECT_EQ(view.current, 0) << "and Page Up the first";
  // Emptied first so that setting 430 is a change whatever the box holds after the paging; a combo
  // box signals no text change when it is given the text it already has.
  viewer.DictionaryEntry()->setEditText(QString());
  viewer.DictionaryEntry()->setEditText(QStringLiteral("430"));
  EXPECT_TRUE(viewer.grab().save(TestSupport::OutputDir(QStringLiteral("study")) +
                                 QStringLiteral("/ViewHebrewLexicon.png")));

  viewer.CmdOKClick();
  const TMdiChild* window = GetActiveChild();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(int{window->NoteType}, int{HEB});
  EXPECT_EQ(window->NoteNmbr, 430);
  viewer.hide();
}

// A search of a lexicon finds the entries that hold the word, and the
// search window shows those entries (not the ones before them).
TEST_F(RealDictionaries, ASearchOfTheGreekLexiconShowsTheEntriesThatHoldTheWord) {
  QEL_REQUIRE_SHARED_DATA();
  QString error;
  const QString folder = TestSupport::CompiledNoteSet(QStringLiteral("StrongsG"), error);
  ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
  Add(*BibleCtl, QStringLiteral("StrongsG"), mcGreek, folder.chopped(1), BibleCtlFormat::kDbCompiled);
  SelectAll();
  const TNotePtr greek = PtrOf(QStringLiteral("StrongsG"));
  TVerseListArray hits;
  ASSERT_EQ(SearchPh(GRK, greek, 0, QStringLiteral("Aaron"), hits), srFound);
  ASSERT_GE(hits[0], 1);
  for (int32_t i = 1; i <= hits[0]; ++i) {
    QString text;
    ASSERT_EQ(VerseSch(GRK, greek, hits[static_cast<size_t>(i)], 0, text, hits, lsNone, true, true), 0)
        << "hit " << i;
    EXPECT_TRUE(text.contains(QStringLiteral("Aaron"), Qt::CaseInsensitive))
        << "hit " << i << " (" << hits[static_cast<size_t>(i)] << "): " << text.left(200).toStdString();
  }
}

TEST_F(RealDictionaries, TheTopicsDialogFindsFaithInTheTopicalBibleAndOpensItsVerses) {
  QEL_REQUIRE_SHARED_DATA();
  // Holds both the converted source and the compiled module, and deletes them when it goes out of
  // scope, so it must outlive the dialog that reads them.
  QTemporaryDir converted;
  ASSERT_TRUE(converted.isValid());
  const QString work = converted.path() + QLatin1Char('/');
  ASSERT_TRUE(Run(QStringLiteral("python3"),
                  {TestSupport::SourceDir() + QStringLiteral("/scripts/convert_notes.py"),
                   QStringLiteral("nave"), QStringLiteral("--data"), TestSupport::SharedDataDir(),
                   QStringLiteral("--out"), work + QStringLiteral("src")}));
  // Reads the src folder that the conversion above wrote, so the two runs cannot change places.
  ASSERT_TRUE(Run(TestSupport::QelBuildProgram(),
                  {QStringLiteral("--notes"), QStringLiteral("--user-data"), work + QStringLiteral("log"),
                   work + QStringLiteral("src"), work + QStringLiteral("Nave"), QStringLiteral("Nave")}));
  Add(*BibleCtl, QStringLiteral("Nave"), mcBook, work + QStringLiteral("Nave"), BibleCtlFormat::kDbCompiled);
  SelectAll();

  TShowTopics dialog;
  dialog.FormInit(nullptr, tmViewTopic);
  ASSERT_EQ(Items(dialog.Topics()), QStringList{QStringLiteral("Nave - Nave title")});
  // Closed before the click on OK, or GetActiveChild could return the index window and hide that
  // OK opened nothing.
  MdiCloseAll();  // the index, opened at once for the only topics module
  QCoreApplication::processEvents();
  main.requests.clear();
  dialog.TopicItem()->setEditText(QStringLiteral("FAITH"));
  dialog.CmdOKClick();
  ASSERT_FALSE(dialog.Failed());
  const TMdiChild* window = GetActiveChild();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(int{window->NoteType}, int{TPC});
  EXPECT_EQ(window->NoteNmbr, 1783) << "FAITH is the topical Bible's topic 1783";
  ASSERT_NE(window->MWPBox, nullptr);
  const QString text = window->MWPBox->Text();
  // Either form of the book name passes, so the check does not depend on how the window
  // abbreviates it.
  EXPECT_TRUE(text.contains(QStringLiteral("2Sa 22:31")) || text.contains(QStringLiteral("2 Samuel 22:31")))
      << text.left(300).toStdString();
}

}  // namespace

// The search window shows a lexicon's reference links as references, not
// with the passage mark that codes them as links.
TEST_F(RealDictionaries, ASearchOfTheHebrewLexiconShowsItsReferencesWithoutLinkCodes) {
  QString error;
  const QString folder = TestSupport::CompiledNoteSet(QStringLiteral("StrongsH"), error);
  ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
  Add(*BibleCtl, QStringLiteral("StrongsH"), mcHebrew, folder.chopped(1), BibleCtlFormat::kDbCompiled);
  SelectAll();
  const TNotePtr hebrew = PtrOf(QStringLiteral("StrongsH"));
  TVerseListArray hits;
  // This search only has to succeed: the entry read next is a fixed one, not taken from the hits.
  ASSERT_EQ(SearchPh(HEB, hebrew, 0, QStringLiteral("density"), hits), srFound);
  QString text;
  ASSERT_EQ(VerseSch(HEB, hebrew, 5646, 0, text, hits, lsNone, true, true), 0);  // entry 5645
  EXPECT_TRUE(text.contains(QStringLiteral("2Ch 4:17"))) << text.toStdString();
  // The reference was found just above, so this cannot pass merely because the text is empty.
  EXPECT_FALSE(text.contains(QLatin1Char('#'))) << text.toStdString();
}

// A pointed Hebrew headword is one word of the compiled lexicon: its
// search finds the entry that holds it.
TEST_F(RealDictionaries, ASearchOfTheHebrewLexiconFindsAPointedWord) {
  QString error;
  const QString folder = TestSupport::CompiledNoteSet(QStringLiteral("StrongsH"), error);
  ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
  Add(*BibleCtl, QStringLiteral("StrongsH"), mcHebrew, folder.chopped(1), BibleCtlFormat::kDbCompiled);
  SelectAll();
  const TNotePtr hebrew = PtrOf(QStringLiteral("StrongsH"));
  // Both words carry the point U+05BC, the first inside the word and the second at its end, so
  // splitting a word at the point would show in either place.
  const struct {
    QString word;
    int32_t entry;
  } cases[] = {
      {QStringLiteral("\u05D1\u05BC\u05E8\u05D0"), 1254},  // bara, create
      {QStringLiteral("\u05D0\u05DC\u05D5\u05BC"), 431},   // alu, lo
  };
  for (const auto& c : cases) {
    TVerseListArray hits;
    ASSERT_EQ(SearchPh(HEB, hebrew, 0, c.word, hits), srFound) << c.entry;
    // The range leaves out element 0, as the count could happen to equal the number sought, and
    // ends after the last hit: with 3 hits it covers elements 1 to 3.
    const auto first = hits.begin() + 1;
    const auto last = hits.begin() + 1 + hits[0];
    // Hits are numbered one above the entry, so entry 1254 is looked for as 1255; find returns
    // last when it is absent.
    EXPECT_NE(std::find(first, last, c.entry + 1), last) << c.entry;
  }
}
