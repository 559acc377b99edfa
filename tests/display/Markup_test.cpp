/*
 * Checks how annotated verse text is shown, converted, edited and stored. Text moves between an
 * external form with backslash codes and an internal form in which colour codes start with U+FFFF,
 * and the conversion tests check that a round trip loses nothing. Editing works on positions that
 * count the characters a reader sees, not the codes between them. The storage tests write through
 * WriteAnnotatedText and look at the result twice: as the raw lines of the note, and as the
 * section read back for one Bible.
 */
#include "display/Markup.h"

#include <gtest/gtest.h>

#include "core/EngineSeam.h"
#include "core/StrngLst.h"
#include "modules/BibleDat.h"
#include "modules/DLLCalls.h"
#include "modules/DLLNotes.h"
#include "modules/NoteCatalogue.h"
#include "modules/NoteMapFormat.h"
#include "modules/NoteMaps.h"
#include "tests/modules/CatalogueFixture.h"
#include "tests/support/CanonHeader.h"
#include "tests/support/FakeEngineSelection.h"
#include "tests/support/FakeNoteCatalogue.h"

namespace {

// These are the parts the module contains; the display flags passed beside them are the parts the
// reader wants to see. A part is dropped when its bit is set here and its flag is missing.
constexpr int32_t kAll = 1 | 8 | 16;  // Strong's numbers, footnotes, variants

// In every row the marker {*} lands just before the closing ||, whether or not anything was
// hidden. The rows with attributes 0 show that missing display flags alone hide nothing: the
// braces of the footnote stay.
TEST(AnnotatedVerse, HiddenPartsGoAndTheVerseIsStarred) {
  const struct {
    const char16_t* text;
    int32_t attributes;
    uint8_t flags;
    const char16_t* shown;
  } cases[] = {
      // Strong's groups hidden: the blank, the bracket, the number go.
      {u"\\!1\\! \\cf2 God\\cf17  \\!<0430>\\! created \\!(8804)\\!||", kAll, dfFootnotes | dfVariants,
       u"1 \\cf2 God\\cf17  created {*}||"},
      // A highlight closed right before a hidden number keeps its code whole.
      {u"\\_the light \\_\\!<0216>\\! Day||", kAll, dfFootnotes | dfVariants, u"\\_the light \\_Day {*}||"},
      {u"\\\\the light \\\\\\!<0216>\\! Day||", kAll, 0, u"\\\\the light \\\\Day {*}||"},
      // A group whose closing bracket is missing ends with its number.
      {u"God \\!<0430 created||", kAll, 0, u"God created {*}||"},
      // Shown when asked for, with the marker added once.
      {u"God \\!<\uFF440430>\\!||", kAll, dfStrongs, u"God \\!<\uFF440430>\\! {*}||"},
      // Footnotes hidden with the blank after them.
      {u"light {Heb. lamp} shone||", kAll, dfStrongs | dfVariants, u"light shone {*}||"},
      // Variants hidden: the first reading stays.
      {u"a \\\\II\\\\ one \\\\II\\\\ two \\\\II\\\\ b||", kAll, dfStrongs | dfFootnotes, u"a one  b {*}||"},
      // A module without them keeps its text.
      {u"light {Heb. lamp} shone||", 0, 0, u"light {Heb. lamp} shone {*}||"},
      // Old stored colours.
      {u"~cf3 light||", 0, 0, u"\uFFFFcf3 light {*}||"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatMarkupText(QString::fromUtf16(c.text), c.attributes, c.flags),
              QString::fromUtf16(c.shown))
        << QString::fromUtf16(c.text).toStdString();
  }
}

TEST(AnnotatedVerse, ColourCodesTravelStoredAndComeBack) {
  const QString external = QStringLiteral(R"(\cf2 God\cf17 )");
  const QString stored = ConvertAnnotatedTextToInternalRTFFormat(external);
  EXPECT_EQ(stored,
            QString(QChar(0xFFFF)) + QStringLiteral("cf2 God") + QChar(0xFFFF) + QStringLiteral("cf17 "));
  EXPECT_EQ(ConvertAnnotatedTextToExternalRTFFormat(stored), external);
  // The first number lacks the U+FF44 sign and gets one; the second has it already and must not
  // get another.
  const QString strongs =
      QStringLiteral(R"(God \!<0430>\! \!()") + QChar(0xFF44) + QStringLiteral(R"(8804)\!)");
  EXPECT_EQ(ConvertMarkupToUnicode(strongs), QStringLiteral(R"(God \!<)") + QChar(0xFF44) +
                                                 QStringLiteral(R"(0430>\! \!()") + QChar(0xFF44) +
                                                 QStringLiteral(R"(8804)\!)"));
  // The edited text is 23 characters long and shrinks to 12 internally, so longer codes are folded
  // up; the round trip must unfold each of them exactly.
  const QString edited = QStringLiteral("a \\.{b}\\!<") + QChar(0xFF44) + QStringLiteral("12>\\! \\\\II\\\\");
  EXPECT_EQ(ConvertToExternalFormat(ConvertToInternalFormat(edited)), edited);
  EXPECT_EQ(ConvertToInternalFormat(edited).size(), 12);
}

// A style or colour of -1 means that none is asked for, and colour n is written as code n + 1, so
// colour 0 gives \cf1. Start and length count shown characters: "God <0430> created" is 18,
// without the \! codes and the U+FF44 sign. In the last row start 6 skips "light " but not the
// opening highlight code, and the colour closes with \cf18 instead of \cf17 because it lies inside
// a highlight.
TEST(AnnotationEditing, AStyleOrColourIsClosedAroundEveryCodeInside) {
  const QString group = QStringLiteral("\\!<") + QChar(0xFF44) + QStringLiteral("0430>\\!");
  const struct {
    QString text;
    int start, length, style, colour;
    QString marked;
  } cases[] = {
      // A word in italics.
      {QStringLiteral("In the beginning"), 3, 3, 4, -1, QStringLiteral(R"(In \@the\@ beginning)")},
      // A colour closes before a Strong's group and opens again after it.
      {QStringLiteral("God ") + group + QStringLiteral(" created"), 0, 18, -1, 1,
       QStringLiteral(R"(\cf2 God\cf17  )") + group + QStringLiteral(R"(\cf2  created\cf17 )")},
      // ... and around each brace of a footnote.
      {QStringLiteral("light {lamp} shone"), 0, 18, -1, 0,
       QStringLiteral(R"(\cf1 light\cf17  {\cf1 lamp\cf17 }\cf1  shone\cf17 )")},
      // Colouring the end of a highlighted phrase keeps its colour.
      {QStringLiteral(R"(\\light shone\\)"), 6, 5, -1, 2, QStringLiteral(R"(\\light \cf3 shone\cf18 \\)")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MarkText(c.text, c.start, c.length, c.style, c.colour).toStdString(), c.marked.toStdString());
  }
}

TEST(AnnotationEditing, PositionsCountShownCharacters) {
  // Positions in the string count from 1: the opening code takes 1 and 2, a and b are 3 and 4, the
  // closing code 5 and 6, the blank 7. So the next text character after 4 is 7, and a position
  // without a code has size -1.
  const QString text = ConvertToInternalFormat(QStringLiteral(R"(\\ab\\ c)"));
  EXPECT_EQ(RtfCodeSize(text, 1), 2);
  EXPECT_EQ(RtfCodeSize(text, 3), -1);
  EXPECT_EQ(GetSelStart(text, 1), 3);
  EXPECT_EQ(GetNextTextCharacter(text, 0), 3);
  EXPECT_EQ(GetNextTextCharacter(text, 4), 7);
  EXPECT_TRUE(IsTextBolded(text, 4));
  EXPECT_FALSE(IsTextBolded(text, 7));
  EXPECT_EQ(AnnotationCode(11), QStringLiteral("\\cf1 "));
  EXPECT_EQ(AnnotationCode(27), QStringLiteral("\\cf17 "));
}

// The annotations module in a catalogue of its own, beside two Bibles.
class AnnotationStore : public CatalogueTest {
 protected:
  void SetUp() override {
    BibleCtl = std::make_unique<TBibleCtl>();
    AddBible(*BibleCtl, QStringLiteral("KJV"));
    AddBible(*BibleCtl, QStringLiteral("WEB"));
    Add(*BibleCtl, kAnnotationsModule, mcNotes, UDPath + kAnnotationsModule);
    // The map starts as zero bytes of the full plain size, so no verse has a note before a test
    // writes one.
    ASSERT_TRUE(TestSupport::WriteAll(UDPath + kAnnotationsModule + QStringLiteral(".Map"),
                                      QByteArray(NoteMapFormat::kPlainMapBytes, '\0')));
    bible_ = TestSupport::CanonHeader(mcBible);
    // Index 39 is the fortieth book, where the New Testament begins. Both Bibles share this one
    // header.
    bible_.SetStdInt(VersionFormat::kFirstNTVerse, BibleCanon().bookIndex[39]);
    selection_.Add(VSN, 0, &bible_);
    selection_.Add(VSN, 1, &bible_);
    DefaultVersion = 0;
    InitialDLLNotes();
    NoteMapClear();
  }
  void TearDown() override {
    NoteTextReset();
    NoteMapClear();
    FinalBibleCtl();
  }
  // Returns the raw stored lines, with the sections of all Bibles and their header lines, so that
  // tests see the storage and not only what one Bible reads back.
  QStringList Note(int32_t verse) {
    QStringList lines;
    QString stamp;
    EXPECT_TRUE(NoteTextRead(NTS, AnnotationsModulePtr(), verse, lines, stamp));
    return lines;
  }

  // The order of these members matters: each scope holds the address of the object declared before
  // it, and members are destroyed in reverse, so a scope ends before its object goes.
  TDBControl bible_;
  TestSupport::FakeEngineSelection selection_;
  ScopedEngineSelection scoped_{&selection_};
  TBibleCtlNoteCatalogue notes_;
  TestSupport::ScopedNoteCatalogue notesScope_{&notes_};
};

TEST_F(AnnotationStore, EachModuleKeepsItsOwnSectionOfTheVerse) {
  ASSERT_GE(AnnotationsModulePtr(), 0);
  EXPECT_TRUE(IsSystemMarkup(NTS, AnnotationsModulePtr()));
  EXPECT_FALSE(IsSystemMarkup(VSN, 0));
  ASSERT_TRUE(
      WriteAnnotatedText(VSN, 0, 1, {QStringLiteral(R"(In \cf2 the\cf17)"), QStringLiteral("beginning")}));
  ASSERT_TRUE(WriteAnnotatedText(VSN, 1, 1, {QStringLiteral(R"(\@In\@ the beginning)")}));
  // The two lines written for the first Bible come back as one, joined by a blank, with their
  // colour codes in stored form. Each section opens with a header line naming its Bible.
  EXPECT_EQ(Note(1), (QStringList{QStringLiteral("&*& KJV"),
                                  QStringLiteral("In ") + QChar(0xFFFF) + QStringLiteral("cf2 the") +
                                      QChar(0xFFFF) + QStringLiteral("cf17 beginning"),
                                  QStringLiteral("&*& WEB"), QStringLiteral(R"(\@In\@ the beginning)")}));
  QStringList lines;
  ASSERT_TRUE(IsMarkupOnText(VSN, 1, 1, &lines));
  EXPECT_EQ(lines, QStringList{QStringLiteral(R"(\@In\@ the beginning)")});
  EXPECT_FALSE(IsMarkupOnText(VSN, 0, 2, nullptr)) << "another verse";
  EXPECT_FALSE(IsMarkupOnText(NTS, 0, 1, nullptr)) << "only Bibles";

  // Written again, a section moves to the end; written empty, it goes and
  // the other stays.
  ASSERT_TRUE(WriteAnnotatedText(VSN, 0, 1, {QStringLiteral("In the \\_beginning\\_")}));
  // Each section is now a header and one line, so the moved section's header is at index 2, behind
  // the two lines of the other.
  EXPECT_EQ(Note(1).value(2), QStringLiteral("&*& KJV"));
  ASSERT_TRUE(WriteAnnotatedText(VSN, 0, 1, {}));
  EXPECT_EQ(Note(1), (QStringList{QStringLiteral("&*& WEB"), QStringLiteral(R"(\@In\@ the beginning)")}));
  // The list still holds the other Bible's line from the read above; a failed read has to empty
  // it.
  EXPECT_FALSE(ReadAnnotatedText(VSN, 0, 1, lines));
  EXPECT_TRUE(lines.isEmpty());
  ASSERT_TRUE(WriteAnnotatedText(VSN, 1, 1, {}));
  EXPECT_FALSE(IsMarkupOnText(VSN, 1, 1, nullptr)) << "the empty note is gone from the map";
  EXPECT_FALSE(WriteAnnotatedText(VSN, 7, 1, {QStringLiteral("x")})) << "no such module";
}

}  // namespace
