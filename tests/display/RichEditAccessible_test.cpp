// Screen readers read the text control through Qt's accessibility text
// interface, with the answers of the edit-control emulation.

#include "display/RichEditAccessible.h"

#include <gtest/gtest.h>
#include <QAccessible>

#include "core/ShellServices.h"
#include "display/MwpCntrl.h"
#include "display/RichBox.h"
#include "display/RichEdit.h"
#include "platform/WindowMessages.h"
#include "tests/core/ErrorCapture.h"

namespace {

// Reads a displayed text control as a screen reader would, through the QAccessible interface Qt
// hands out for it. SetUp fixes the fonts and the width, loads two paragraphs, paints them and
// only then fetches the interface, so the tests start from wrapped text. They compare the
// interface's answers with those of the WM_GETTEXT and EM_GETLINE helpers or with the control's
// own selection, which ties both routes to the same text. Opt outlives the fixture, so SetUp keeps
// a copy and TearDown puts it back.
class RichEditAccessibleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Opt;
    Opt.fontName = QStringLiteral("DejaVu Sans");
    Opt.fixedFontName = QStringLiteral("DejaVu Sans Mono");
    Opt.fontSize = 12;
    Opt.printerLineSpacing = 100;
    form.resize(220, 200);
    box = std::make_unique<TRichBox>(&form);
    box->resize(220, 200);
    form.show();
    // The document is local and gone when SetUp returns; the tests go on reading the box alone.
    TMwpCntrl document;
    MWPBox_FormInit(*box, document, 0, 0, {}, VSN, wcPassageWindow, 0);
    MWPBox_ParaInsert(document, 1,
                      QStringLiteral("In the beginning God created the heaven and the earth.\\par "));
    MWPBox_ParaInsert(document, 2, QStringLiteral("And the earth was without form.\\par "));
    MWPBox_FormEnd(*box, document, wcPassageWindow, 1, -1, -1);
    box->PaintRichBoxNow();
    box->HookRichBoxSetFocus(QStringLiteral("test"));
    reader = QAccessible::queryAccessibleInterface(box.get());
    ASSERT_NE(reader, nullptr);
    text = reader->textInterface();
    ASSERT_NE(text, nullptr);
  }
  void TearDown() override {
    // The box goes while its parent form still lives: a deleted child leaves its parent's list, so
    // form does not delete it again. reader and text must not be used after this.
    box.reset();
    Opt = saved_;
  }

  ErrorCapture capture;
  QWidget form;
  std::unique_ptr<TRichBox> box;
  QAccessibleInterface* reader = nullptr;
  QAccessibleTextInterface* text = nullptr;

 private:
  TOpt saved_;
};

}  // namespace

TEST_F(RichEditAccessibleTest, TheControlIsNamedAfterItsWindow) {
  // With no accessible name set, the window title serves as the name; a name set on the box then
  // takes precedence.
  form.setWindowTitle(QStringLiteral("(King James Version) Genesis 1"));
  EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("(King James Version) Genesis 1"));
  box->setAccessibleName(QStringLiteral("Passage"));
  EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Passage"));
}

TEST_F(RichEditAccessibleTest, TheReaderSeesTheTextTheEditAnswersGive) {
  EXPECT_EQ(reader->role(), QAccessible::EditableText);
  EXPECT_TRUE(reader->state().readOnly);
  EXPECT_TRUE(reader->state().multiLine);
  ASSERT_GE(box->LinesInRichBox(), 3) << "the first paragraph wraps";

  QString whole;
  // Room for 10000 characters keeps the text from being cut, so length is that of the whole text.
  const int length = WndMessageWM_GETTEXT(*box, 10000, whole);
  EXPECT_EQ(text->characterCount(), length);
  EXPECT_EQ(text->text(0, length), whole);
  EXPECT_TRUE(whole.contains(QStringLiteral("earth.\r\nAnd")));

  // A line is a display line, as EM_GETLINE gives it.
  QString second;
  WndMessageEM_GETLINE(*box, 1, 200, second);
  int start = 0;
  int end = 0;
  const QString line =
      text->textAtOffset(text->characterCount() / 4, QAccessible::LineBoundary, &start, &end);
  EXPECT_TRUE(line.startsWith(second.trimmed())) << line.toStdString() << " / " << second.toStdString();

  // The selection and the caret, in the reader's offsets.
  const int earth = static_cast<int>(whole.indexOf(QStringLiteral("And the earth")));
  text->setSelection(0, earth, earth + 7);
  EXPECT_EQ(box->GetSelText(), QStringLiteral("And the"));
  EXPECT_EQ(text->selectionCount(), 1);
  text->selection(0, &start, &end);
  EXPECT_EQ(start, earth);
  EXPECT_EQ(end, earth + 7);
  text->removeSelection(0);
  EXPECT_EQ(text->selectionCount(), 0);

  const int god = static_cast<int>(whole.indexOf(QStringLiteral("God")));
  text->setCursorPosition(god);
  EXPECT_EQ(text->cursorPosition(), god);
  // A round trip: the middle of the character's rectangle has to lead back to the same offset.
  const QRect rect = text->characterRect(god);
  ASSERT_FALSE(rect.isEmpty());
  EXPECT_EQ(text->offsetAtPoint(rect.center()), god);
}

// A reader asking for the format at a place hears what the edit control
// would give for it: the font of that stretch of text.
TEST_F(RichEditAccessibleTest, TheReaderHearsTheFormatOfTheStretchAtAnOffset) {
  // Refills the box after the interface was fetched, so text has to answer from the new content.
  TMwpCntrl document;
  MWPBox_FormInit(*box, document, 0, 0, {}, VSN, wcPassageWindow, 0);
  MWPBox_ParaInsert(document, 1, QStringLiteral("Plain words \\b1 Strong\\b0  plain again.\\par "));
  MWPBox_FormEnd(*box, document, wcPassageWindow, 1, -1, -1);
  box->PaintRichBoxNow();

  const QString whole = text->text(0, text->characterCount());
  const int strong = static_cast<int>(whole.indexOf(QStringLiteral("Strong")));
  ASSERT_GE(strong, 0) << whole.toStdString();
  int start = -1;
  int end = -1;
  const QString bold = text->attributes(strong + 2, &start, &end);
  EXPECT_TRUE(bold.contains(QStringLiteral("font-weight:700"))) << bold.toStdString();
  EXPECT_TRUE(bold.contains(QStringLiteral("font-size:12pt"))) << bold.toStdString();
  // The stretch may take in a space next to the word, hence the trim.
  EXPECT_EQ(whole.mid(start, end - start).trimmed(), QStringLiteral("Strong"));

  const QString plain = text->attributes(1, &start, &end);
  EXPECT_TRUE(plain.contains(QStringLiteral("font-weight:400"))) << plain.toStdString();
  EXPECT_TRUE(plain.contains(QStringLiteral("font-style:normal"))) << plain.toStdString();
  // The stretch is half open: start may equal the offset asked for, end must lie beyond it.
  EXPECT_LE(start, 1);
  EXPECT_GT(end, 1);
}
