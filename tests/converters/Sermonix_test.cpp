// The sermon collection's companions over the bundled King James Version:
// hymns appended by number, the other sermons on a text put in place of
// its reference, and the print jobs getting both for the collection only.
#include "converters/Sermonix.h"

#include "display/PrintJob.h"
#include "tests/converters/NoteSetFixture.h"

namespace {

// Adds the King James Version to the note set fixture, because references such as John 3:16 must
// resolve to verse numbers before notes can be written or looked up.
class SermonixKjv : public NoteSetTest {
 protected:
  void SetUp() override {
    NoteSetTest::SetUp();
    // A fatal failure inside the helper would return only from the helper; the wrapper makes SetUp
    // stop as well.
    ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiledKjv());
  }
};

TEST_F(SermonixKjv, HymnsNamedBySermonLinksAreAppendedInOrder) {
  // The hymns follow the order of the links, 12 before 5, not that of their numbers. The 99 stands
  // after its link and must not be taken for a hymn. Hymn 77 is never written, so its link adds
  // nothing.
  const QStringList sermon = {QStringLiteral("We sang {\\\\See Sermonix_Hymnal “Rock of Ages” 12\\\\}"),
                              QStringLiteral("then {\\\\See Sermonix_Hymnal “Abide” 5\\\\} @@ sung twice 99"),
                              QStringLiteral("and {\\\\See Sermonix_Hymnal “Lost” 77\\\\}"),
                              QStringLiteral("Amen.")};
  QStringList unchanged = sermon;
  AppendHymnsToSermon(unchanged);
  EXPECT_EQ(unchanged, sermon) << "no hymnal, nothing added";

  const TNotePtr hymnal = Add(QStringLiteral("_Sermonix_Hymnal"), mcBook);
  Write(TPC, hymnal, 12,
        {QStringLiteral("Rock of ages, cleft for me,"), QStringLiteral("Let me hide myself in Thee.")});
  Write(TPC, hymnal, 5, {QStringLiteral("Abide with me; fast falls the eventide.")});
  QStringList lines = sermon;
  AppendHymnsToSermon(lines);
  EXPECT_EQ(lines, (sermon + QStringList{QStringLiteral("Rock of ages, cleft for me,"),
                                         QStringLiteral("Let me hide myself in Thee."),
                                         QStringLiteral("Abide with me; fast falls the eventide.")}));
}

TEST_F(SermonixKjv, EachOtherSermonsBlockGetsTheSermonsOnItsOwnVerse) {
  const QString header = QStringLiteral("\\!For other sermons on this text:\\!");
  // Three blocks share one header text, and each must be served from the reference right below it.
  // The second names no verse and keeps its line; the third has an abbreviated book and only the
  // tail of a link, yet has to find Romans 5:8.
  const QStringList sermon = {header,
                              QStringLiteral("{\\\\See Texts John 3:16\\\\}"),
                              QStringLiteral("Body."),
                              header,
                              QStringLiteral("Nowhere 99:99"),
                              header,
                              QStringLiteral("See Ro.5:8\\\\}")};
  const TNotePtr texts = Add(QStringLiteral("_Sermonix_SermonTexts"), mcNotes);
  // Checks first that the engine knows the short form, so that a failure further down points to
  // the insertion and not to the reference.
  ASSERT_GT(ReferencePassageToVerseNumber(VSN, 0, QStringLiteral("Ro 5:8")), 0);
  // The first line of each note is its own heading and is not copied. The others replace the
  // reference line with an indent of exactly three blanks, whatever they had before, as the line
  // for No. 40 shows.
  Write(NTS, texts, ReferencePassageToVerseNumber(VSN, 0, QStringLiteral("John 3:16")),
        {QStringLiteral("Sermons on John 3:16"), QStringLiteral("No. 12 God So Loved"),
         QStringLiteral("  No. 40 Whosoever")});
  Write(NTS, texts, ReferencePassageToVerseNumber(VSN, 0, QStringLiteral("Romans 5:8")),
        {QStringLiteral("Sermons on Romans 5:8"), QStringLiteral("No. 7 While We Were Sinners")});
  QStringList lines = sermon;
  InsertOtherSermonInformationIntoSermon(lines);
  const QStringList expected = {header,
                                QStringLiteral("   No. 12 God So Loved"),
                                QStringLiteral("   No. 40 Whosoever"),
                                QStringLiteral("Body."),
                                header,
                                QStringLiteral("Nowhere 99:99"),
                                header,
                                QStringLiteral("   No. 7 While We Were Sinners")};
  EXPECT_EQ(lines.join(u'|').toStdString(), expected.join(u'|').toStdString());
}

TEST_F(SermonixKjv, PrintJobsGetTheExtrasForTheCollectionOnly) {
  // The hymnal is needed even for the module that gets no extras: with hymn 3 available, an
  // unchanged study text proves that the module was refused, not that the hymn was lacking.
  const TNotePtr hymnal = Add(QStringLiteral("_Sermonix_Hymnal"), mcBook);
  const TNotePtr sermons = Add(QStringLiteral("_Sermonix_Sermons"), mcBook);
  const TNotePtr other = Add(QStringLiteral("Study"), mcBook);
  Write(TPC, hymnal, 3, {QStringLiteral("Amazing grace!")});
  EXPECT_TRUE(IsSermonixSermon(TPC, sermons));
  EXPECT_TRUE(IsSermonixSermon(QStringLiteral("_sermonix_sermons")));
  EXPECT_FALSE(IsSermonixSermon(TPC, other));
  EXPECT_FALSE(IsSermonixSermon(TPC, 99));

  InstallSermonPrintExtras();
  // The hook is called directly below, without a print job, so it must be known to be set before
  // going on.
  ASSERT_TRUE(SermonPrintExtras());
  const QStringList sermon = {QStringLiteral("{\\\\See Sermonix_Hymnal “Grace” 3\\\\}")};
  QStringList printed = sermon;
  SermonPrintExtras()(TPC, sermons, printed);
  EXPECT_EQ(printed, (sermon + QStringList{QStringLiteral("Amazing grace!")}));
  QStringList study = sermon;
  SermonPrintExtras()(TPC, other, study);
  EXPECT_EQ(study, sermon);
  // The hook is kept outside the fixture and would stay installed for later tests if it were not
  // emptied.
  SetSermonPrintExtras({});
}

}  // namespace
