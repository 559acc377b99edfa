/*
 * Checks the turning of transliterated Greek and Hebrew into Unicode, of Greek back again, and the
 * stripping of accents and vowels. Runs are marked in the text itself: \~ opens and closes Greek,
 * \^ Hebrew, and the marks stay in the result. Where a function takes a bool by reference, it
 * carries whether a run is still open into the next call, so a test that leaves it true must reset
 * it.
 */
#include "modules/GrkHeb.h"

#include <gtest/gtest.h>

#include "tests/core/ErrorCapture.h"

namespace {

TEST(GrkHebTables, WordsOfBothScripts) {
  bool state = false;
  // No final-sigma correction: the transliteration writes a final sigma "v".
  EXPECT_EQ(ConvertQELGreekToUnicode(QStringLiteral("\\~lo/gos\\~"), state),
            QStringLiteral("\\~\u03BB\u03BF\u0301\u03B3\u03BF\u03C3\\~"));
  EXPECT_FALSE(state);
  EXPECT_EQ(FromQelHebrewToUnicode(QStringLiteral("br'cyyt")),
            QStringLiteral("\u05D1\u05E8'\u05E9\u05D9\u05D9\u05EA"));
  // The capitals K, M, N, P and U give the five final letter forms, so the text itself chooses
  // them and not the position in the word.
  EXPECT_EQ(FromQelHebrewToUnicode(QStringLiteral("KMNPU")),
            QStringLiteral("\u05DA\u05DD\u05DF\u05E3\u05E5"));
  EXPECT_EQ(FromQelGreekToUnicode(QStringLiteral("J1?")), QStringLiteral("J1?"))
      << "codes the table leaves alone";
  // Typographic quotes are the accents in a Greek run and nowhere else.
  EXPECT_EQ(ConvertQELGreekHebrewToUnicode(QStringLiteral("\u2018x\u2019 \\~\u2018a\u2019\\~")),
            QStringLiteral("\u2018x\u2019 \\~`\u03B1\u00B4\\~"));
}

TEST(GrkHebTables, UnicodeGreekTurnsBack) {
  // The combining acute after omicron becomes "/", but the free-standing one becomes an
  // apostrophe. Final sigma turns into "v"; the typographic quote, capitals and digits pass
  // through.
  const QString greek = QStringLiteral("\u03BB\u03BF\u0301\u03B3\u03BF\u03C2 \u00B4 \u0060 \u2019 A1");
  EXPECT_EQ(ConvertUnicodeToQelGreek(greek), QStringLiteral("lo/gov ' ` \u2019 A1"));
  const QString transliterated = QStringLiteral("*Ei)=pen au)toi=v, *)Ihsou=v|");
  EXPECT_EQ(ConvertUnicodeToQelGreek(FromQelGreekToUnicode(transliterated)), transliterated);
}

TEST(GrkHebRuns, AccentsAndVowelsLeaveOnlyTheirRuns) {
  bool state = false;
  EXPECT_EQ(RemoveGreekAccents(QStringLiteral("a/ \\~lo/gos)\\~ b/"), state),
            QStringLiteral("a/ \\~logos\\~ b/"));
  EXPECT_FALSE(state);
  EXPECT_EQ(RemoveGreekAccents(QStringLiteral("x \\~e)n a)rxh=|"), state), QStringLiteral("x \\~en arxh"));
  EXPECT_TRUE(state) << "the run is still open after the text";
  // A state left true would make the next text start inside a run, and its first A would then be
  // dropped as a vowel.
  state = false;
  EXPECT_EQ(RemoveHebrewVowels(QStringLiteral("A \\^bWrEacyt\\^ A"), state),
            QStringLiteral("A \\^bracyt\\^ A"));
}

TEST(GrkHebRuns, VowelRemovalOverLinesStopsAtBatchSeparators) {
  ErrorCapture capture;
  QStringList lines = {QStringLiteral("\\^bWrE"), QStringLiteral("acyt\\^ A"), QStringLiteral("\\^AbA"),
                       QStringLiteral("$$$ next"), QStringLiteral("A \\^AbA\\^")};
  // The run opened in the first line goes on into the second. The third line's run is never
  // closed: the $$$ line ends it and is reported, so the A before the last run survives as plain
  // text.
  RemoveHebrewVowels(lines);
  EXPECT_EQ(lines, QStringList({QStringLiteral("\\^br"), QStringLiteral("acyt\\^ A"), QStringLiteral("\\^b"),
                                QStringLiteral("$$$ next"), QStringLiteral("A \\^b\\^")}));
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_TRUE(
      capture.LogLines().last().contains(QStringLiteral("Unmatched Hebrew Marker **BEFORE**: $$$ next")));
}

// A space is put in when the run follows a word directly; an existing space is not doubled, and
// none is added at the start of the text.
TEST(GrkHebRuns, AHebrewRunNeverTouchesTheWordBefore) {
  EXPECT_EQ(ConvertQELGreekHebrewToUnicode(QStringLiteral("abc\\^a\\^")), QStringLiteral("abc \\^\u05D0\\^"));
  EXPECT_EQ(ConvertQELGreekHebrewToUnicode(QStringLiteral("abc \\^a\\^")),
            QStringLiteral("abc \\^\u05D0\\^"));
  EXPECT_EQ(ConvertQELGreekHebrewToUnicode(QStringLiteral("\\^a\\^")), QStringLiteral("\\^\u05D0\\^"));
}

}  // namespace
