// Verses of the bundled King James Version through the markup table of every
// kind of text box: replacing the markup in one pass over a text gives what
// replacing it entry after entry gives.
#include <gtest/gtest.h>

#include <set>

#include "core/Common.h"
#include "display/Common.h"
#include "modules/DLLCalls.h"
#include "modules/DLLData.h"
#include "modules/DLLSrch.h"
#include "modules/DLLVTxt.h"
#include "modules/DLLVrsn.h"
#include "tests/modules/EngineFixture.h"

namespace {

constexpr int32_t kVerses = 31102;

class MarkupTablesKjv : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiledKjv()); }
  void TearDown() override {
    HTClr();
    (void)HTSelect(0);
  }

  // The verse texts as the markup replacement receives them from the verse
  // builder, labelled: with display flags that show nothing, and with flags
  // that show everything and every third token marked as a search hit.
  static QStringList VerseTexts() {
    QStringList texts;
    for (const uint8_t flags : {uint8_t{0}, uint8_t{dfStrongs | dfFootnotes | dfVariants}}) {
      for (int32_t verse = 1; verse <= kVerses; ++verse) {
        if (!SetMdsPtr(VSN, 0, flags, 0)) return {};
        MarkRst();
        Getext(VSN, 0, verse);
        if (flags != 0) {
          for (int32_t i = 3; i <= TextArea.verseData[0]; i += 3) MarkSet(i);
        }
        QString reference;
        Vrs2Ref(verse, 3, reference);  // the builder numbers combined records from it
        const QString label =
            QStringLiteral("\\!") + QChar(0xFF43) + QString::number(verse) + QStringLiteral(" \\!");
        QString text = QStringLiteral("||");
        if (BldVerse(true, VSN, 0, verse, text, label, true, {}, flags) != kVerseOk) return {};
        texts << RemoveFormattingCodes(text, lsVerseNumber);
      }
    }
    MarkRst();
    return texts;
  }

  EngineFixture::TEngineScope engine_;
};

TEST_F(MarkupTablesKjv, OnePassReplacesAsEntryAfterEntryDoes) {
  const QStringList texts = VerseTexts();
  ASSERT_EQ(texts.size(), 2 * kVerses);
  // Every kind of text box, for hits and not, for Greek modules and others;
  // the passage and search windows' tables see every verse, the others every
  // 29th (the whole sweep of every table takes minutes in a checked build).
  std::set<uint16_t> masks;
  for (uint8_t kind = 0; kind <= kHyperTextPlain; ++kind) {
    for (const uint8_t flag : {uint8_t{0}, uint8_t{1}}) {
      for (const int32_t codePage : {0, 4}) masks.insert(HTXTBOXMask(kind, flag, codePage));
    }
  }
  masks.insert(4);  // printing
  const std::set<uint16_t> windows = {HTXTBOXMask(0, 0, 0), HTXTBOXMask(0, 1, 0)};
  HTXTBOX(VSN, 0, 0, 12, 10, 0);
  for (const uint16_t mask : masks) {
    (void)HTSelect(mask);
    const bool window = windows.count(mask) != 0;
    // A table whose markup can match a placeholder is always replaced entry
    // by entry.
    EXPECT_TRUE(HTStrInOnePass() || !window) << "mask " << mask;
    if (!HTStrInOnePass()) continue;
    const qsizetype step = window ? 1 : 29;
    int mismatches = 0;
    for (qsizetype k = 0; k < texts.size(); k += step) {
      const QString& text = texts[k];
      // Both start from the same font state and must leave the same.
      const uint8_t font = MarkupReps.fontState;
      const QString expected = HTStrEntryByEntry(text);
      const uint8_t expectedFont = MarkupReps.fontState;
      MarkupReps.fontState = font;
      const QString got = HTStr(text);
      if ((got != expected || MarkupReps.fontState != expectedFont) && ++mismatches <= 3) {
        ADD_FAILURE() << "mask " << mask << "\n text: " << text.toStdString()
                      << "\n got:  " << got.toStdString() << "\n want: " << expected.toStdString();
      }
    }
    EXPECT_EQ(mismatches, 0) << "mask " << mask;
  }
}

}  // namespace
