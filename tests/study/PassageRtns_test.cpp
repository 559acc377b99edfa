// The Go to Passage dialog's decisions over the King James Version: the
// modules it lists, the book, chapter and verse lists, where a verse lies
// in them, which verse a typed reference names, and which open window it
// may reuse.
#include "study/PassageRtns.h"

#include <gtest/gtest.h>

#include "tests/study/StudyKjv.h"

namespace {

using PassageKjv = StudyKjv;

// Three entries join the fixture's KJV, all from one compiled folder, so only name and mark set
// them apart. Hidden loses its mark and &Install begins with an ampersand, which leaves two lines,
// ASV first although it was added after KJV.
TEST_F(PassageKjv, ListsTheMarkedModulesSortedWithoutPseudoEntries) {
  QString error;
  const QString folder = TestSupport::CompiledKjv(error);
  EngineFixture::TEngineScope::AddCompiled(QStringLiteral("ASV"), mcBible, folder);
  EngineFixture::TEngineScope::AddCompiled(QStringLiteral("Hidden"), mcBible, folder);
  EngineFixture::TEngineScope::AddCompiled(QStringLiteral("&Install"), mcBible, folder);
  BibleCtl->SetSelected(true);
  ASSERT_TRUE(BibleCtl->FindActiveModule(QStringLiteral("Hidden")));
  BibleCtl->SetModuleSelected(false);
  ASSERT_TRUE(BibleCtl->FindActiveModule(QStringLiteral("ASV")));
  // Taken after the last FindActiveModule, which moves the current entry. The listing has to leave
  // the catalogue on this same entry.
  const TModuleHandle callers = BibleCtl->GetModuleHandle();

  QStringList lines;
  for (const TModuleItem& item : PassageModuleItems(VSN, false)) {
    lines << item.line;
    // The note pointer must lead back to the module named in the line.
    EXPECT_EQ(BibleCtl->Title(VSN, item.notePtr), item.line);
  }
  EXPECT_EQ(BibleCtl->GetModuleHandle(), callers) << "the caller's catalogue entry stays selected";
  BibleCtl->EndAccess();
  EXPECT_EQ(lines, (QStringList{QStringLiteral("ASV - ASV title"), QStringLiteral("KJV - KJV title")}));
  EXPECT_TRUE(PassageModuleItems(VSN, true).empty()) << "the edit form lists note sets kept as text only";
}

// Books and chapters are counted from 0, so book 42 with chapter 2 is John 3. An index just past
// the end, book 66 or chapter 21 of John, counts 0 instead of failing.
TEST_F(PassageKjv, BooksChaptersAndVersesOfTheBible) {
  const QStringList full = PassageBookNames(0, false);
  const QStringList short_ = PassageBookNames(0, true);
  ASSERT_EQ(full.size(), 66);
  ASSERT_EQ(short_.size(), 66);
  EXPECT_EQ(full.at(42), QStringLiteral("John"));
  EXPECT_EQ(short_.at(42), QStringLiteral("Joh"));
  EXPECT_EQ(PassageChapterCount(0, 18), 150) << "Psalms";
  EXPECT_EQ(PassageChapterCount(0, 64), 1) << "Jude";
  EXPECT_EQ(PassageChapterCount(0, 66), 0);
  EXPECT_EQ(PassageVerseCount(0, 42, 2), 36) << "John 3";
  EXPECT_EQ(PassageVerseCount(0, 18, 118), 176) << "Psalm 119";
  EXPECT_EQ(PassageVerseCount(0, 42, 21), 0) << "John has 21 chapters";
}

// A place holds list positions, each one less than the printed number: John 3:16 is 42, 2, 15, and
// the reference adds the one back to chapter and verse. Verses run from 1 to kLastVerse; a number
// just outside gives no place.
TEST_F(PassageKjv, AVerseAndItsPlaceInTheLists) {
  const std::optional<TPassagePlace> place = PassagePlaceOfVerse(0, kJohn3v16);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->book, 42);
  EXPECT_EQ(place->chapter, 2);
  EXPECT_EQ(place->verse, 15);
  EXPECT_EQ(PassagePlaceReference(0, *place), QStringLiteral("Joh 3:16"));
  EXPECT_FALSE(PassagePlaceOfVerse(0, 0));
  EXPECT_FALSE(PassagePlaceOfVerse(0, kLastVerse + 1));
}

// The start is the text before the first hyphen, trimmed and with its case kept, so a leading
// hyphen leaves it empty. A start that names no verse, such as John 30:1 or a plain word, still
// comes back as text but gives verse 0.
TEST_F(PassageKjv, ATypedReferenceNamesTheVerseOfItsStart) {
  const struct {
    const char* text;
    QString start;
    int32_t verse;
  } cases[] = {
      {"John 3:16", QStringLiteral("John 3:16"), kJohn3v16},
      {" joh 3:16-18 ", QStringLiteral("joh 3:16"), kJohn3v16},
      {"Mt 1:1 - Re 22:21", QStringLiteral("Mt 1:1"), kMatthew1v1},
      {"Rev 22:21", QStringLiteral("Rev 22:21"), kLastVerse},
      {"-John 3:16", QString(), 0},
      {"John 30:1", QStringLiteral("John 30:1"), 0},
      {"faith", QStringLiteral("faith"), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PassageReferenceStart(QString::fromUtf8(c.text)), c.start) << c.text;
    EXPECT_EQ(PassageReferenceVerse(0, QString::fromUtf8(c.text)), c.verse) << c.text;
  }
}

// The first two flags, minimised and locked, each rule a window out even when all else agrees. The
// last field must match for a Bible window but not for a notes window, where mcUndefined serves a
// request for mcNotes.
TEST(PassageRtns, AWindowIsReusedOnlyForItsKindTypeAndVersification) {
  const TReuseCandidate bible{false, false, ctVSN, VSN, mcBible};
  EXPECT_TRUE(PassageWindowReusable(bible, ctVSN, VSN, mcBible));
  EXPECT_FALSE(PassageWindowReusable(bible, ctVSN, VSN, mcApocrypha)) << "another versification";
  EXPECT_FALSE(PassageWindowReusable(bible, ctNTS, NTS, mcNotes));
  EXPECT_FALSE(PassageWindowReusable({true, false, ctVSN, VSN, mcBible}, ctVSN, VSN, mcBible)) << "minimised";
  EXPECT_FALSE(PassageWindowReusable({false, true, ctVSN, VSN, mcBible}, ctVSN, VSN, mcBible)) << "locked";
  EXPECT_TRUE(PassageWindowReusable({false, false, ctNTS, NTS, mcUndefined}, ctNTS, NTS, mcNotes))
      << "notes windows of any set";
  EXPECT_EQ(PassageHelpTopic(pmEditNote), 38);
  EXPECT_EQ(PassageHelpTopic(pmViewNote), 141);
  EXPECT_EQ(PassageHelpTopic(pmViewPassage), 142);
}

}  // namespace
