/*
 * Checks the clean-up of scanned dictionary text and the test that tells which module gets it. The
 * formatter tests share one helper that formats its own copy of the lines and returns it, so each
 * expectation compares a whole list. The module test stands on a fake catalogue instead.
 */
#include "editor/CnvtTDNT.h"

#include <gtest/gtest.h>

#include "compiler/BMBldMod.h"
#include "editor/EditCheck.h"
#include "tests/support/FakeNoteCatalogue.h"

namespace {

// The formatter splits tokens with the tokenizer's splitter, as in the program.
class DictionaryFormatter : public ::testing::Test {
 protected:
  // The splitter is a global hook: set before each formatter test and cleared after it, so that it
  // does not reach other tests.
  DictionaryFormatter() { CheckHooks().stripper = Stripper; }
  ~DictionaryFormatter() override { CheckHooks() = TCheckHooks(); }
  static QStringList Format(QStringList lines) {
    AddItalicsForGreekWords(lines);
    return lines;
  }
};

TEST_F(DictionaryFormatter, RecognitionErrorsAreCorrectedOrMarked) {
  const struct {
    const char* line;
    const char* formatted;
  } cases[] = {{" see the round table", " see the found??? table"},
               {" in Jn. 3:16: 5 of. Mr. 4", " in Jn. 3:16:? 5 cf. Mt. 4"},
               {" a word: next", " a word: next"},
               {" (see Pss. 23)", " (see Ps. 23)"},
               {" e.g.. this", " e.g., this"},
               {" he said \x22go\x22 then", " he said \u201Cgo\u201D then"}};
  for (const auto& c : cases)
    EXPECT_EQ(Format({QString::fromUtf8(c.line)}), QStringList{QString::fromUtf8(c.formatted)}) << c.line;
}

TEST_F(DictionaryFormatter, ItalicWordsAreItalicEverywhereAndListedOnce) {
  // One marked "logos" is enough to put the codes around the bare ones on both lines.
  const QStringList once =
      Format({QStringLiteral(" \\@logos\\@ and logos."), QStringLiteral(" more logos here")});
  EXPECT_EQ(once, (QStringList{QStringLiteral(" \\@logos\\@ and \\@logos\\@."),
                               QStringLiteral(" more \\@logos\\@ here"), QStringLiteral("* logos")}));
  EXPECT_EQ(Format(once), once) << "a second run rebuilds the one list line";
  // Headwords of Greek lines are not listed.
  EXPECT_EQ(Format({QStringLiteral("\\@rhema\\@ \\~rhma\\~ word")}),
            QStringList{QStringLiteral("\\@rhema\\@ \\~rhma\\~ word")});
}

TEST_F(DictionaryFormatter, BlankLinesAroundLabelsAndPageMarkers) {
  // The label "A." and the page marker gain a blank line before them, while the blank lines before
  // "1." and "II." are taken out.
  EXPECT_EQ(
      Format({QStringLiteral("Head"), QStringLiteral(" text"), QStringLiteral("A. First"),
              QStringLiteral(" more"), QString(), QStringLiteral("1. one"), QString(),
              QStringLiteral("II. two"), QStringLiteral(" end"), QStringLiteral("\\!*Page 5")}),
      (QStringList{QStringLiteral("Head"), QStringLiteral(" text"), QString(), QStringLiteral("A. First"),
                   QStringLiteral(" more"), QStringLiteral("1. one"), QStringLiteral("II. two"),
                   QStringLiteral(" end"), QString(), QStringLiteral("\\!*Page 5")}));
}

TEST(DictionaryModule, OnlyTheScannedDictionaryIsFormatted) {
  TestSupport::FakeNoteCatalogue catalogue;
  TNoteModule module;
  module.noteType = TPC;
  module.notePtr = 3;
  module.abbreviation = QStringLiteral("_tdnt");
  catalogue.modules.push_back(module);
  TestSupport::ScopedNoteCatalogue scope(&catalogue);
  EXPECT_TRUE(IsTDNT(TPC, 3));
  EXPECT_FALSE(IsTDNT(TPC, 4));
}

}  // namespace
