/*
 * Checks the RTF strings that replace text markup and the font choices behind them. HTStrings
 * fills the global table MarkupReps from the sizes passed in, the module's code page, Opt and the
 * screen reader and projector modes; Entry then finds a row by its set and markup. A test that
 * changes an option or a mode calls HTStrings again before it reads the table.
 */
#include "display/TextBox.h"

#include <gtest/gtest.h>

#include "core/EngineSeam.h"
#include "core/ShellServices.h"
#include "modules/DLLCalls.h"
#include "tests/core/ErrorCapture.h"
#include "tests/display/DisplayFakes.h"
#include "tests/support/FakeEngineSelection.h"

namespace {

// The entry of the table for a markup string within a set.
const TReplacements* Entry(uint16_t set, const QString& markup) {
  // The mask is compared whole, because one markup can stand in several sets with different
  // replacements: "||" begins with an indent in set 2 but with the font alone in set 64. lastIndex
  // is itself a valid index, hence the <=.
  for (int i = 0; i <= MarkupReps.lastIndex; ++i) {
    const TReplacements& e = MarkupReps.entries[static_cast<size_t>(i)];
    if (e.mask == set && e.markup == markup) return &e;
  }
  return nullptr;
}

class TextBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Opt;
    Opt.fontSize = 12;
    Opt.fixedFontSize = 10;
    Opt.fontStyle = 0;
    Opt.fontName = QStringLiteral("Test Sans");
  }
  // Opt, the two modes and the font names are global, so a mode left on would change the sizes
  // that a later test sees.
  void TearDown() override {
    Opt = saved_;
    SetScreenReader(false);
    SetViewProjectorMode(false);
    DefaultFontNames = {};
  }
  TOpt saved_;
};

}  // namespace

TEST_F(TextBoxTest, FontSizesOfTheTextClasses) {
  // RTF counts \fs in half points: 12 gives \fs24, and the footnote's \fs16 is 8 points.
  EXPECT_EQ(GetNormalTextFontSize(12), "\\fs24 ");
  EXPECT_EQ(GetFixedTextFontSize(12), "\\fs24 ");
  EXPECT_EQ(GetFootNoteFontSize(12), "\\fs16 ");
  EXPECT_EQ(GetHebrewFontSize(12), "\\fs30 ");
  EXPECT_EQ(GetQuotedTextFontSize(12), "\\fs22 ");
  EXPECT_EQ(GetTitleFontSize(12), "\\b1 \\fs27 ");
  EXPECT_EQ(GetFootNoteFontSize(10), "\\fs14 ");
  SetScreenReader(true);
  EXPECT_EQ(GetFootNoteFontSize(12), "\\fs24 ");
  SetScreenReader(false);
  SetViewProjectorMode(true);
  EXPECT_EQ(GetFootNoteFontSize(12), "\\fs24 ");
}

TEST_F(TextBoxTest, FillsTheTableForTheModuleAndSizes) {
  ErrorCapture capture;
  TestSupport::CodePageHeader english(0);
  TestSupport::FakeEngineSelection engine;
  engine.Add(VSN, 0, &english);
  ScopedEngineSelection install(&engine);

  HTStrings(14, 10, 0, VSN, 0);
  // A size of -1 keeps the one set before: the normal font stays at \fs28, from 14, where
  // Opt.fontSize would give \fs24.
  HTStrings(-1, -1, 0, VSN, 0);
  EXPECT_EQ(MarkupReps.normalFont, "\\fs28 ");
  EXPECT_EQ(MarkupReps.footnoteFont, "\\fs19 ");
  EXPECT_EQ(MarkupReps.titleFont, "\\b1 \\fs31 ");
  int entries = 0;
  for (int i = 0; i <= MarkupReps.lastIndex; ++i)
    entries += !MarkupReps.entries[static_cast<size_t>(i)].markup.isEmpty();
  EXPECT_EQ(entries, 64);
  // The placeholders of the markup's own characters stay free.
  EXPECT_TRUE(MarkupReps.entries['[' - 32].markup.isEmpty());
  EXPECT_TRUE(MarkupReps.entries['\\' - 32].markup.isEmpty());
  EXPECT_TRUE(capture.boxes.shown.empty()) << "the table passes its own check";

  ASSERT_NE(Entry(2, "||"), nullptr);
  EXPECT_EQ(Entry(2, "||")->on, "\\li360\\fi-360 \\f10 \\b0 \\fs28 ");
  EXPECT_EQ(Entry(2, "||")->off, "\\par ");
  EXPECT_EQ(Entry(8, "\\-")->on, "\\fs20 \\f4 ");
  EXPECT_EQ(Entry(8, "\\!")->kind, rkFootnoteFont);
  EXPECT_EQ(Entry(2, "<<")->on, QStringLiteral("\\fs19 \u00AB\u00A0"));
  EXPECT_EQ(Entry(32, "}")->on, QStringLiteral("\u200A\\}\\i0 \\fs28 "));
  EXPECT_EQ(Entry(128, "\\\\")->on, "\\b1 ");

  // Fixed-font rendering.
  HTStrings(12, 10, 1, VSN, 0);
  EXPECT_EQ(Entry(2, "||")->on, "\\li360\\fi-360 \\f4 \\b0 \\fs20 ");

  // Printed in colour, highlights keep their colour.
  Opt.printInColour = true;
  HTStrings(12, 10, 0, VSN, 0);
  EXPECT_EQ(Entry(128, "\\_")->on, "\\ul1 \\cf18 ");
}

TEST_F(TextBoxTest, GreekAndUnselectableModulesKeepTheTextFont) {
  TestSupport::CodePageHeader english(0), greek(4);
  TestSupport::FakeEngineSelection engine;
  engine.Add(VSN, 0, &english);
  engine.Add(VSN, 1, &greek);
  ScopedEngineSelection install(&engine);
  struct Case {
    TNotePtr module;  // 2 is not installed
    const char* font;
  };
  // Only the module on code page 0 gets \f10; the one on page 4 and the one the engine cannot
  // select both fall back to \f1.
  for (const Case& c : {Case{0, "\\f10 "}, Case{1, "\\f1 "}, Case{2, "\\f1 "}}) {
    HTStrings(12, 10, 0, VSN, c.module);
    EXPECT_EQ(Entry(64, "||")->on, QString::fromLatin1(c.font) + "\\b0 \\fs24 ") << c.module;
  }
  Opt.fontStyle = fsBold;
  HTStrings(12, 10, 0, VSN, 0);
  EXPECT_EQ(Entry(64, "||")->on, "\\f10 \\b1 \\fs24 ");
}

TEST_F(TextBoxTest, ScreenReaderAndProjectorShowBracesDifferently) {
  SetScreenReader(true);
  HTStrings(12, 10, 0, VSN, 0);
  EXPECT_EQ(Entry(32, "{")->on, "\\fs24 \\{");
  EXPECT_EQ(Entry(32, "{")->kind, rkToggle);
  SetScreenReader(false);
  SetViewProjectorMode(true);
  HTStrings(12, 10, 0, VSN, 0);
  EXPECT_EQ(Entry(32, "{")->on, "\\fs24 \\i1 \\{");
  EXPECT_EQ(Entry(32, "{")->kind, rkFootnoteOpen);
}

TEST_F(TextBoxTest, DefaultFontsOfCodePages) {
  Opt.fontStyle = fsBold;
  DefaultFontNames[4] = QStringLiteral("Greek Font");
  const TDefaultFont hebrew = GetFont(5);
  EXPECT_EQ(hebrew.name, "Test Sans");
  EXPECT_EQ(hebrew.size, 15);
  EXPECT_FALSE(hebrew.bold);
  EXPECT_EQ(GetFont(4).name, "Greek Font");
  EXPECT_EQ(GetFont(4).size, 12);
  EXPECT_TRUE(GetFont(0).bold);
  // The enlargement of code page 5 stops at larger sizes: 12 became 15 above, but 18 stays 18.
  Opt.fontSize = 18;
  EXPECT_EQ(GetFont(5).size, 18);
}
