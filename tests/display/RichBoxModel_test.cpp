#include "display/RichBoxModel.h"

#include <gtest/gtest.h>

#include "core/Common.h"
#include "core/IoLib.h"
#include "core/ShellServices.h"
#include "tests/core/ErrorCapture.h"
#include "tests/display/DisplayFakes.h"
#include "tests/display/RichBoxFixture.h"

TEST_F(RichBoxModelTest, AnEmptyDocumentHasNoTokensAndNoLines) {
  Show({});
  EXPECT_TRUE(box.Tokens().empty());
  EXPECT_EQ(box.LinesInRichBox(), 0);
  EXPECT_FALSE(box.IsTextBoxLoaded());
  EXPECT_EQ(box.LineNumberToSelStart(3), 0);
}

TEST_F(RichBoxModelTest, WrapsAtBlanksAndDropsTheBlankAtABreak) {
  // 100 pixels less the right margin leave 94: fifteen characters of six.
  Show({"alpha beta gamma delta\\par ", "abcdefghijklmno pq\\par "}, 100);
  EXPECT_EQ(TokenTexts(),
            (QStringList{"alpha", " ", "beta", " ", "gamma", " ", "delta", "abcdefghijklmno", "pq"}));
  const int lines[] = {0, 0, 0, 0, 1, 1, 1, 2, 3};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Token(i).line, lines[i]) << i;
  EXPECT_EQ(Token(Find("gamma")).x, 0);
  EXPECT_EQ(Token(Find("gamma")).y, 16);
  // The blank that broke the second paragraph is neither laid out nor counted.
  EXPECT_EQ(Token(Find("pq")).textPosition, Token(Find("abcdefghijklmno")).textPosition + 15);
  EXPECT_EQ(box.Text(),
            kFF42 + "alpha beta " + kFF40 + "gamma delta" + kFF41 + "abcdefghijklmno" + kFF40 + "pq");
  EXPECT_EQ(box.LineNumberToSelStart(1), Token(Find("gamma")).textPosition);
  EXPECT_EQ(box.LineNumberToSelStart(99), 39);
  EXPECT_EQ(box.LineNumberToSelStart(-1), 0);
}

TEST_F(RichBoxModelTest, AWordOfSeveralTokensMovesDownWhole) {
  Show({"aaaaaaaaaa bb\\ul1 cc\\ul0 dd\\par "}, 100);
  EXPECT_EQ(TokenTexts(), (QStringList{"aaaaaaaaaa", " ", "bb", "cc", "dd"}));
  EXPECT_EQ(Token(2).line, 1);
  EXPECT_EQ(Token(2).x, 0);
  EXPECT_EQ(Token(3).x, 12);
  EXPECT_EQ(Token(4).x, 24);
  EXPECT_EQ(Token(4).line, 1);
  EXPECT_EQ(Token(2).y, 16);
}

// A taller word that does not fit takes its height down to its new line;
// the line it left keeps its own. The lines stack as their heights say, which
// is what the screen's line counts add up (a last line drawn lower than they
// count is cut at the bottom of the last screen).
TEST_F(RichBoxModelTest, ATallerWordThatWrapsTakesItsHeightToItsNewLine) {
  // 94 pixels: fifteen characters of 12 points, seven and a half of 24.
  Show({"aaaaaaaaaa \\fs48 BBB\\fs24  cc\\par ", "aaaaaaaaaa bb\\fs48 BBB\\fs24  cc\\par "}, 100);
  ASSERT_EQ(box.LinesInRichBox(), 4);
  for (int line = 1; line < box.LinesInRichBox(); ++line) {
    const TLineControl& above = box.LineArray()[static_cast<size_t>(line - 1)];
    EXPECT_EQ(Token(box.LineArray()[static_cast<size_t>(line)].firstToken).y,
              Token(above.firstToken).y + above.height)
        << line;
  }
  EXPECT_EQ(box.LineArray()[0].height, 16);
  EXPECT_EQ(box.LineArray()[1].height, 28);
  EXPECT_EQ(box.LineArray()[2].height, 16);
  EXPECT_EQ(Token(Find("bb")).line, 3) << "the word's first part goes down with it";
}

TEST_F(RichBoxModelTest, TwoParagraphEndsLeaveAnEmptyLineOfTheLineHeight) {
  Show({"one\\par \\par two\\par "});
  ASSERT_EQ(box.LinesInRichBox(), 3);
  EXPECT_EQ(box.LineArray()[1].height, 16);
  const TTokenControl& empty = Token(box.LineArray()[1].firstToken);
  EXPECT_EQ(empty.width, 0);
  EXPECT_EQ(empty.length, 0);
  EXPECT_EQ(Token(Find("two")).y, 32);
  EXPECT_EQ(box.Text(), kFF42 + "one" + kFF41 + kFF41 + "two");
}

TEST_F(RichBoxModelTest, ItalicTextKeepsItsPadOnlyBeforeUprightText) {
  Show({"x\\i1 ab\\i0 cd\\i1 ef gh\\b1 ij\\par "});
  const int ab = Find("ab"), cd = Find("cd"), ef = Find("ef"), gh = Find("gh");
  EXPECT_EQ(Token(ab).width, 18) << "followed by upright text it keeps a blank's width";
  EXPECT_EQ(Token(cd).x, Token(ab).x + 18);
  EXPECT_EQ(Token(ef).width, 12) << "a blank after italic text takes the pad back";
  EXPECT_EQ(Token(gh).width, 12) << "so does more italic text";
  EXPECT_EQ(Token(gh + 1).x, Token(gh).x + 12);

  // The very first token of the control never gives its pad back.
  Show({"\\i1 ab cd\\par "});
  EXPECT_EQ(Token(0).width, 18);

  // Punctuation that closes stands right after the italic word (a supplied
  // word at the end of a clause: "in Egypt [already]."); a mark that opens
  // or a dash keeps its distance.
  const struct {
    const char16_t* after;
    bool givesBack;
  } marks[] = {{u".", true},      {u",", true},  {u";", true},       {u"?", true},      {u")", true},
               {u"\u2019", true}, {u"(", false}, {u"\u201C", false}, {u"\u2014", false}};
  for (const auto& mark : marks) {
    const QString after = QString::fromUtf16(mark.after);
    Show({QStringLiteral("in Egypt \\i1 already\\i0 ") + after + QStringLiteral("x\\par ")});
    const int already = Find("already");
    EXPECT_EQ(Token(already).width, mark.givesBack ? 42 : 48) << after.toStdString();
    EXPECT_EQ(Token(already + 1).x, Token(already).x + Token(already).width) << after.toStdString();
  }
}

TEST_F(RichBoxModelTest, KeepsMarksOutOfTheDrawingAndOutOfPositions) {
  Show({"\\fs16 " + kVerseMark + "1 \\fs24 In the beginning\\par ", "\\cf1 God\\par "});
  const int one = Find("1");
  EXPECT_EQ(Token(one).mark, 0xFF43);
  EXPECT_EQ(Token(one).textPosition, 0);
  EXPECT_EQ(Token(Find("In")).textPosition, 2);
  // Font changes and paragraph changes are marked in the control's text.
  EXPECT_EQ(box.Text(), kFF42 + kVerseMark + "1 " + kFF42 + "In the beginning" + kFF41 + kFF42 + "God");
  EXPECT_EQ(box.AdjustSelStartForControlCharacters(0), 2);
  EXPECT_EQ(box.AdjustSelStartForControlCharacters(2), 5);
  EXPECT_EQ(box.AdjustSelStartWithoutControlCharacters(5), 2);
  EXPECT_EQ(box.AdjustSelStartWithoutControlCharacters(0), -1);
  EXPECT_EQ(Token(Find("God")).paragraph, 2);
  EXPECT_EQ(box.Fonts()[static_cast<size_t>(Token(Find("God")).font)].colour, RgbColour(255, 0, 0));
  EXPECT_EQ(box.Fonts()[static_cast<size_t>(Token(one).font)].size, 8);

  box.DebounceTimer();
  for (const QString& drawn : view.Texts()) EXPECT_FALSE(drawn.contains(kVerseMark));
}

TEST_F(RichBoxModelTest, ReadsFontsSizesAndEscapesFromTheDocument) {
  Show({"\\f2 shalom \\f1 a\\\\b \\{note\\} \\fs21 small \\xyz\\par "});
  EXPECT_EQ(TokenTexts(), (QStringList{"shalom", " ", "a", "\\b", " ", "{note", "}", "small", " ", "xyz"}));
  EXPECT_EQ(box.Fonts()[static_cast<size_t>(Token(0).font)].name, "Test Hebrew");
  EXPECT_EQ(box.Fonts()[static_cast<size_t>(Token(Find("small")).font)].size, 10);
  // Nothing of the header's tables shows.
  EXPECT_FALSE(box.Text().contains("Sans"));
  EXPECT_FALSE(box.Text().contains("red"));
}

TEST_F(RichBoxModelTest, CentresAndRightAlignsTitles) {
  Show({"\\qc Title\\par ", "\\qr Right\\par ", "\\li720\\qc Title"});
  EXPECT_EQ(Token(0).x, (400 - 30) / 2);
  EXPECT_EQ(Token(1).x, 400 - 30);
  // Counted from the left edge: 50 pixels of indent and the 3-pixel margin.
  EXPECT_EQ(Token(2).x, 53 + (400 - 30 - 53) / 2);
}

TEST_F(RichBoxModelTest, HangsTheFirstLineOfAnIndentedParagraph) {
  Show({"\\li360\\fi-360 1 aaaa bbbb cccc dddd\\par "}, 100);
  // Left edge: 360 twips (25 pixels) and the 3-pixel margin; first line 25 left of it.
  EXPECT_EQ(Token(0).x, 3);
  const int wrapped = Find("cccc");
  EXPECT_EQ(Token(wrapped).line, 1);
  EXPECT_EQ(Token(wrapped).x, 28);
}

TEST_F(RichBoxModelTest, DropsTheScrollBarWhenTheTextFits) {
  Show({"short\\par "});
  EXPECT_FALSE(box.IsScrollBarActive());
  EXPECT_EQ(box.LayoutWidth(), 400);
  EXPECT_FALSE(view.scrollBarShown);

  QStringList many;
  for (int i = 0; i < 40; ++i) many << QStringLiteral("line %1\\par ").arg(i);
  Show(many);
  EXPECT_TRUE(box.IsScrollBarActive());
  EXPECT_EQ(box.LayoutWidth(), 383);
  EXPECT_TRUE(view.scrollBarShown);
  EXPECT_EQ(view.scrollBarMaximum, 39);
}

TEST_F(RichBoxModelTest, PaintsAfterTheDebounceAndThenWithoutDelay) {
  Show({"In the beginning\\par "});
  EXPECT_TRUE(view.timerRunning);
  EXPECT_EQ(view.timerInterval, TRichBoxModel::kFirstDebounceInterval);
  EXPECT_TRUE(view.drawn.empty());
  box.DebounceTimer();
  // (The token under the caret is drawn again when the caret is first placed.)
  EXPECT_EQ(view.Texts().mid(0, 3), (QStringList{"In", "the", "beginning"})) << "blanks carry no ink";
  EXPECT_EQ(box.DebounceInterval(), 1);
  box.DebouncePaintMessages(QStringLiteral("test"));
  EXPECT_EQ(view.timerInterval, 1);
  box.PaintRichBoxNow();
  EXPECT_FALSE(box.IsPaintPending());

  // In screen-reader mode blanks are painted too.
  SetScreenReader(true);
  view.Forget();
  box.DebouncePaintMessages(QStringLiteral("test"));
  box.PaintRichBoxNow();
  EXPECT_EQ(view.Texts(), (QStringList{"In", " ", "the", " ", "beginning"}));
}

TEST_F(RichBoxModelTest, PaintsFromTheDisplayLineDown) {
  QStringList many;
  for (int i = 0; i < 40; ++i) many << QStringLiteral("line%1\\par ").arg(i);
  Show(many, 400, 100);
  box.PositionToLineNo(10);
  box.PaintRichBoxNow();
  ASSERT_FALSE(view.drawn.empty());
  EXPECT_EQ(view.drawn.front().text, "line10");
  EXPECT_EQ(view.drawn.front().y, 0);
  // Only what fits in (or reaches into) the 100 pixels: 16-pixel lines.
  EXPECT_TRUE(view.Texts().contains("line16"));
  EXPECT_FALSE(view.Texts().contains("line17"));
  EXPECT_EQ(box.GetFirstVisibleLineNumber(), 10);
  EXPECT_EQ(box.GetLastVisibleLineNumber(), 15);
}

TEST_F(RichBoxModelTest, CaretSizeFollowsTheTextAndTheScreenReaderSetting) {
  Show({});
  box.HookRichBoxSetFocus(QStringLiteral("test"));
  EXPECT_TRUE(view.caretShown);
  EXPECT_EQ(view.caret, QRect(0, 0, 3, 17)) << "no text: 17 high at the origin";
  EXPECT_EQ(box.TextBoxMargin(), 3);

  Show({"\\fs40 Big\\par "});
  box.DebounceTimer();
  EXPECT_TRUE(view.caretShown);
  EXPECT_EQ(view.caret.height(), 24);
  EXPECT_EQ(box.GetSelStart(), 0);

  SetScreenReader(true);
  EXPECT_EQ(box.CaretWidth(), 1);
  box.HookRichBoxKillFocus();
  EXPECT_FALSE(view.caretShown);
  EXPECT_FALSE(box.IsCaretShown());
}

TEST_F(RichBoxModelTest, ConvertsBetweenPositionsTokensAndPoints) {
  Show({"alpha beta gamma delta\\par ", "second\\par "}, 100);
  box.DebounceTimer();
  const int beta = Find("beta");
  // A position inside a token resolves to the token; the absolute point is exact.
  EXPECT_EQ(box.SelStartToTokenControlPtr(Token(beta).textPosition + 2), beta);
  EXPECT_EQ(box.SelStartToPoint(Token(beta).textPosition + 2), QPoint(Token(beta).x, 0));
  EXPECT_EQ(box.SelStartToPointAbsolute(Token(beta).textPosition + 2), QPoint(Token(beta).x + 12, 0));
  EXPECT_EQ(box.PointToTokenControlPtr(QPoint(Token(beta).x + 5, 3)), beta);
  EXPECT_EQ(box.PointToTokenControlPtr(QPoint(-20, 20)), Find("gamma"));
  EXPECT_EQ(box.CaretToTextColumn(TCaretPosition{Token(beta).x + 13, 0, -1}), 8);
  EXPECT_EQ(box.CaretToSelStartAbsolute(TCaretPosition{Token(beta).x + 13, 0, -1}), 8);
  EXPECT_EQ(box.TextColumnToCaret_X(1, 2), 12);
  EXPECT_EQ(box.TextRowToCaret_Y(2), 32);
  EXPECT_EQ(box.CaretToLineControlPtr(TCaretPosition{50, 20, -1}), 1);
  EXPECT_TRUE(box.IsSelStartInVisibleArea(Token(Find("second")).textPosition));

  // A window's selection inside a word keeps its start; the caret snaps to the word.
  box.SetSelStart(Token(beta).textPosition + 2);
  EXPECT_EQ(box.GetSelStart(), Token(beta).textPosition + 2);
  EXPECT_EQ(box.Caret().z, beta);
  EXPECT_EQ(view.caret.topLeft(), QPoint(Token(beta).x, 0));
  box.SetSelStart(-1);
  EXPECT_EQ(box.GetSelStart(), -1);
}

TEST_F(RichBoxModelTest, HighlightsASelectionAcrossParagraphs) {
  Show({"first verse\\par ", "second verse\\par "});
  box.DebounceTimer();
  const int first = Find("first");
  const int verse = Find("verse");
  const int second = Find("second");
  TMouseCarets& mouse = box.MouseCarets();
  mouse.anchor = CaretOn(first);
  mouse.selectionEnd = CaretOn(second);
  box.SetSelLengthBetweenTwoCarets(mouse.anchor, mouse.selectionEnd);
  view.Forget();
  box.SetSelLength(Token(second).textPosition + 6);

  EXPECT_EQ(box.GetSelStart(), 0);
  EXPECT_EQ(box.GetSelText(), "first verse\r\nsecond");
  EXPECT_EQ(box.GetSelLength(), 19);
  QStringList highlighted;
  for (const DrawnText& d : view.drawn) {
    if (d.colour == RgbColour(255, 255, 255)) highlighted << d.text;
  }
  EXPECT_EQ(highlighted, (QStringList{"first", " ", "verse", "second"}));
  int filled = 0;
  for (const FilledRect& f : view.fills) filled += f.colour == box.SelectionBackground();
  EXPECT_EQ(filled, 4);

  // Dragging back over "second" unhighlights only that word.
  view.Forget();
  box.MouseMoveHighLightExtend(mouse.anchor, CaretOn(verse), mouse.selectionEnd);
  ASSERT_EQ(view.drawn.size(), 1u);
  EXPECT_EQ(view.drawn[0].text, "second");
  EXPECT_EQ(view.drawn[0].colour, box.FontColour());
  // The end position is the next paragraph's first: its paragraph mark comes along.
  EXPECT_EQ(box.GetSelText(), "first verse\r\n");

  // Clearing the selection puts every mouse caret on the anchor.
  box.SetSelLength(0);
  EXPECT_TRUE(IsSameCaret(mouse.selectionEnd, mouse.anchor));
  EXPECT_EQ(box.GetSelText(), "");

  // A window's own selection (carets coinciding) sets positions without a highlight.
  box.SetSelStart(Token(second).textPosition);
  view.Forget();
  box.SetSelLength(6);
  for (const FilledRect& f : view.fills) EXPECT_NE(f.colour, box.SelectionBackground());
  EXPECT_EQ(box.GetSelStart(), Token(second).textPosition);
}

TEST_F(RichBoxModelTest, TurnsHebrewRoundAndMirrorsRightToLeftControls) {
  const QString word = QString::fromUtf8("\xD7\x91\xD6\xB0\xD7\xA8\xD7\x90");  // bet sheva resh alef
  const QString reversed = QString::fromUtf8("\xD7\x90\xD7\xA8\xD7\x91\xD6\xB0");
  Show({word + " [x]\\par "});
  box.DebounceTimer();
  EXPECT_EQ(view.Texts().mid(0, 2), (QStringList{reversed, "[x]"})) << "points stay with their letter";

  SetReverseHebrewText(true);
  view.Forget();
  box.DebouncePaintMessages(QStringLiteral("test"));
  box.PaintRichBoxNow();
  EXPECT_EQ(view.Texts(), (QStringList{word, "[x]"}));

  // A right-to-left control follows the same rule: by default the word is
  // turned round, with the preference it stands as stored.
  box.SetRightToLeft(true);
  SetReverseHebrewText(false);
  Show({word + " [x]\\par "});
  view.Forget();
  box.DebounceTimer();
  ASSERT_GE(view.drawn.size(), 2u);
  EXPECT_EQ(view.drawn[0].text, reversed);
  EXPECT_EQ(view.drawn[0].x, 400 - Token(0).width);
  EXPECT_EQ(view.drawn[1].text, " x ");
  EXPECT_EQ(view.drawn[1].x, 400 - Token(2).x - Token(2).width);
  SetReverseHebrewText(true);
  view.Forget();
  box.DebouncePaintMessages(QStringLiteral("test"));
  box.PaintRichBoxNow();
  ASSERT_GE(view.drawn.size(), 1u);
  EXPECT_EQ(view.drawn[0].text, word);
}

TEST_F(RichBoxModelTest, ADestroyedControlIsNoLongerLive) {
  ErrorCapture capture;
  Show({"text\\par "});
  EXPECT_TRUE(TRichBoxModel::IsRichBoxExists(&box));
  box.DestroyControl();
  EXPECT_FALSE(TRichBoxModel::IsRichBoxExists(&box));
  box.AddLines({"more"});
  EXPECT_TRUE(box.Lines().isEmpty());
  EXPECT_EQ(box.GetSelStart(), 0);
  box.DestroyControl();
  EXPECT_EQ(capture.BoxTexts().size(), 1);
  EXPECT_TRUE(capture.BoxTexts().value(0).startsWith("TRichBox.DestroyControl: Richbox not found"));
}

TEST_F(RichBoxModelTest, ReportsAShowWithoutAGroupSize) {
  ErrorCapture capture;
  box.HookRichBoxCreate(QStringLiteral("test"), wcNoteWindow);
  box.AddLines({kHeader, "x\\par ", "}"});
  box.HookRichBoxShow(QStringLiteral("test"));
  EXPECT_EQ(box.GroupSize(), 1);
  ASSERT_EQ(capture.BoxTexts().size(), 1);
  EXPECT_TRUE(capture.BoxTexts()[0].startsWith("RichBox.HookRichBoxShow ScrollBarSmallChange not set"));
  EXPECT_THROW(box.SetScrollBarSmallChange(0), SystemError);
  EXPECT_THROW(box.SetScrollBarSmallChange(32768), SystemError);
}
