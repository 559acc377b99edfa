// The text control on the (offscreen) screen. Each picture test keeps a PNG
// of what it drew under the test output folder "display" for people to look
// at, and checks the pixels it can.

#include "display/RichBox.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

#include "core/MdiLink.h"
#include "core/ShellServices.h"
#include "core/WinSys.h"
#include "display/Common.h"
#include "display/MwpCntrl.h"
#include "display/RichBoxMetrics.h"
#include "modules/DLLData.h"
#include "modules/DLLInit.h"
#include "modules/DLLVTxt.h"
#include "platform/WindowMessages.h"
#include "tests/core/ErrorCapture.h"
#include "tests/display/DisplayOptions.h"
#include "tests/modules/EngineFixture.h"
#include "tests/support/TestSupport.h"

namespace {

const QColor kBackground(255, 255, 240);
const QColor kHighlight(128, 0, 0);

// The paragraphs of a committed display RTF fixture, one per line.
QStringList Fixture(const QString& path) {
  const QString text = QString::fromUtf8(TestSupport::ReadAll(TestSupport::SourceDir() + path));
  return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void Save(const QImage& image, const QString& name) {
  ASSERT_TRUE(image.save(TestSupport::OutputDir(QStringLiteral("display")) + QLatin1Char('/') + name));
}

// Pixels of the rectangle that are not the colour.
int PixelsOtherThan(const QImage& image, const QRect& rect, const QColor& colour) {
  int count = 0;
  const QRect r = rect.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) count += image.pixelColor(x, y) != colour;
  return count;
}

int PixelsOf(const QImage& image, const QRect& rect, const QColor& colour) {
  const QRect r = rect.intersected(image.rect());
  return r.width() * r.height() - PixelsOtherThan(image, r, colour);
}

// True when the token looks in the image exactly as the font system draws
// its text with its own right-to-left ordering of Hebrew.
bool ReadsAsHebrew(const TRichBox& box, const QImage& image, int token) {
  const TTokenControl& t = box.Tokens()[static_cast<size_t>(token)];
  const QRect word = box.TokenDisplayRectangle(token, 0);
  QImage reference(image.size(), image.format());
  reference.fill(kBackground);
  QPainter p(&reference);
  p.setFont(RichBoxFont(box.Fonts()[static_cast<size_t>(t.font)]));
  p.setPen(Qt::black);
  p.drawText(QPoint(word.left(), word.top() + t.centringOffset + p.fontMetrics().ascent()),
             box.TokenText(token));
  p.end();
  return image.copy(word) == reference.copy(word);
}

class RichBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Opt;
    UseDisplayTestOptions();
    Opt.printerLineSpacing = 100;
    DefaultFontNames[4] = QStringLiteral("DejaVu Serif");
    DefaultFontNames[5] = QStringLiteral("Ezra SIL");
  }
  void TearDown() override {
    Opt = saved_;
    DefaultFontNames = {};
    SetReverseHebrewText(false);
  }

  // A shown control of the size holding the paragraphs, filled by its driver.
  std::unique_ptr<TRichBox> Show(const QStringList& paragraphs, int width, int height,
                                 bool rightToLeft = false, QWidget* owner = nullptr) {
    auto box = std::make_unique<TRichBox>(owner);
    box->resize(width, height);
    box->show();
    TMwpCntrl document;
    MWPBox_ControlInit(*box);
    MWPBox_FormInit(*box, document, 0, 0, {}, VSN, wcPassageWindow, rightToLeft ? 1 : 0);
    for (int i = 0; i < paragraphs.size(); ++i) MWPBox_ParaInsert(document, i + 1, paragraphs[i]);
    MWPBox_FormEnd(*box, document, wcPassageWindow, 1, -1, -1);
    return box;
  }

  // The paragraphs in `form`, shown at 400 x 300 and painted.
  std::unique_ptr<TRichBox> ShowPaintedIn(QWidget& form, const QStringList& paragraphs) {
    form.resize(400, 300);
    auto box = Show(paragraphs, 400, 300, false, &form);
    form.show();
    box->PaintRichBoxNow();
    return box;
  }
  // The box made a partial control of `owner`'s whole list of 5000
  // paragraphs: the bar that stands for the whole list.
  static QScrollBar* WholeListBar(TRichBox& box, QWidget& owner) {
    box.SetThreshHold(&owner, 100, 159, 1);
    box.SetScrollBarExtremeLimits(1, 5000, false);
    return box.ExtremeScrollBar();
  }

  int Find(const TRichBox& box, const QString& text) const {
    for (int i = 0; i < static_cast<int>(box.Tokens().size()); ++i)
      if (box.TokenText(i) == text) return i;
    return -1;
  }

  ErrorCapture capture;  // a missing font would be reported in a box

 private:
  TOpt saved_;
};

}  // namespace

TEST_F(RichBoxTest, DrawsGenesisOne) {
  const QStringList verses = Fixture(QStringLiteral("/tests/display/data/Genesis1.rtf"));
  ASSERT_EQ(verses.size(), 31);
  auto box =
      Show(QStringList{QStringLiteral("\\b1 \\fs32 \\qc GENESIS 1\\b0 \\fs24 \\par ")} + verses, 720, 1700);
  const QImage image = box->RenderToImage();
  Save(image, QStringLiteral("Genesis1.png"));

  EXPECT_FALSE(box->IsScrollBarActive()) << "the whole chapter fits";
  ASSERT_GE(box->LinesInRichBox(), 40);
  // Every line carries ink; below the last line there is only background.
  for (int line = 0; line < box->LinesInRichBox(); line += 7) {
    const TTokenControl& first =
        box->Tokens()[static_cast<size_t>(box->LineArray()[static_cast<size_t>(line)].firstToken)];
    EXPECT_GT(
        PixelsOtherThan(image, QRect(0, first.y, 720, box->LineArray()[static_cast<size_t>(line)].height),
                        kBackground),
        0)
        << line;
  }
  EXPECT_EQ(PixelsOtherThan(image, QRect(0, box->HighestY() + 2, 720, 1700), kBackground), 0);
  // The title is centred.
  const TTokenControl& title = box->Tokens()[0];
  EXPECT_NEAR(title.x + title.width / 2, 360, 20);
  EXPECT_FALSE(box->Text().contains(QStringLiteral("\\")));
}

TEST_F(RichBoxTest, DrawsPsalm119AlephWithItsScrollBar) {
  const QStringList verses = Fixture(QStringLiteral("/bench/data/Psalm119.rtf")).mid(0, 16);
  ASSERT_EQ(verses.size(), 16);
  auto box = Show(QStringList{QStringLiteral("\\qc \\b1 ALEPH.\\b0 \\par ")} + verses, 600, 300);
  const QImage image = box->RenderToImage();
  Save(image, QStringLiteral("Psalm119-1-16.png"));

  ASSERT_TRUE(box->IsScrollBarActive());
  EXPECT_TRUE(box->verticalScrollBar()->isVisible());
  EXPECT_LT(box->LayoutWidth(), 600);
  EXPECT_EQ(box->verticalScrollBar()->maximum(), box->LinesInRichBox() - 1);
  // Dragging the bar's thumb moves the first line shown when it is released.
  QScrollBar* bar = box->verticalScrollBar();
  bar->setSliderDown(true);
  bar->setSliderPosition(5);
  EXPECT_EQ(box->GetFirstVisibleLineNumber(), 0);
  bar->setSliderDown(false);
  const QImage scrolled = box->RenderToImage();
  EXPECT_EQ(box->GetFirstVisibleLineNumber(), 5);
  EXPECT_NE(scrolled, image);
}

// Passages of the bundled King James Version as a passage window shows
// them: compiled, read by the text engine and turned into display text by
// the markup table of a passage window.
class RichBoxKjvTest : public RichBoxTest {
 protected:
  void SetUp() override {
    RichBoxTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiledKjv());
    HTXTBOX(VSN, 0, 0, Opt.fontSize, Opt.fixedFontSize, 0);
    // The shipped paragraph map marks where the printed text starts a
    // paragraph.
    const QString savedProgramFolder = HDPath;
    HDPath = TestSupport::SourceDir() + QStringLiteral("/data/");
    ParaMInt();
    HDPath = savedProgramFolder;
    ASSERT_TRUE(ParagraphMap.has_value());
  }

  QStringList Verses(int32_t first, int32_t last) {
    QStringList verses;
    for (int32_t verse = first; verse <= last; ++verse) {
      QString text;
      EXPECT_EQ(VerseTxt(VSN, 0, verse, DisplayFlags, text, lsVerseNumber, false, {}, true, false), kVerseOk);
      verses << text;
    }
    return verses;
  }

  EngineFixture::TEngineScope engine;
};

TEST_F(RichBoxKjvTest, DrawsGenesisOneFromTheCompiledText) {
  const QStringList verses = Verses(1, 31);
  EXPECT_TRUE(
      verses.first().contains(QStringLiteral("In the beginning God created the heaven and the earth.")))
      << verses.first().toStdString();
  auto box =
      Show(QStringList{QStringLiteral("\\b1 \\fs32 \\qc GENESIS 1\\b0 \\fs24 \\par ")} + verses, 720, 1700);
  const QImage image = box->RenderToImage();
  Save(image, QStringLiteral("KjvGenesis1.png"));
  EXPECT_FALSE(box->Text().contains(QStringLiteral("\\"))) << "no markup is left to show";
  EXPECT_TRUE(box->Text().contains(QStringLiteral("And God said, Let there be light")));
  EXPECT_TRUE(verses[5].contains(QStringLiteral("\u00B6"))) << "a paragraph starts at verse 6";
  EXPECT_GT(PixelsOtherThan(image, QRect(0, 0, 720, box->HighestY()), kBackground), 0);
  EXPECT_EQ(PixelsOtherThan(image, QRect(0, box->HighestY() + 2, 720, 1700), kBackground), 0);
}

TEST_F(RichBoxKjvTest, DrawsPsalm119AlephFromTheCompiledText) {
  const QStringList verses = Verses(15900, 15915);  // Psalm 119:1-16
  EXPECT_TRUE(verses.first().contains(QStringLiteral("the undefiled in the way")))
      << verses.first().toStdString();
  auto box = Show(verses, 600, 300);
  const QImage image = box->RenderToImage();
  Save(image, QStringLiteral("KjvPsalm119-1-16.png"));
  EXPECT_TRUE(box->IsScrollBarActive()) << "sixteen verses do not fit";
  EXPECT_TRUE(box->Text().contains(QStringLiteral("ALEPH")));
  EXPECT_FALSE(box->Text().contains(QStringLiteral("\\")));
}

TEST_F(RichBoxTest, DrawsGreekAndHebrew) {
  const QString greekEntry = QStringLiteral(
      "\\b1 3056.\\b0  \\f3 \u03BB\u03CC\u03B3\u03BF\u03C2\\f1  l\u00F3gos, log'-os; from G3004; "
      "something said (including the thought); by implication, a topic (subject of discourse), "
      "also reasoning (the mental faculty) or motive.\\par ");
  const QString hebrewEntry = QStringLiteral(
      "\\b1 430.\\b0  \\f2 \\fs30 \u05D0\u05DC\u05D4\u05D9\u05DD\\fs24 \\f1  '\u0115l\u00F4h\u00EEym, "
      "el-o-heem'; plural of H433; gods in the ordinary sense; but specifically used of the "
      "supreme God.\\par ");
  // Genesis 1:1, pointed.
  const QString hebrewVerse = QStringLiteral(
      "\\f2 \\fs30 \u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u05D9\u05EA "
      "\u05D1\u05BC\u05B8\u05E8\u05B8\u05D0 \u05D0\u05B1\u05DC\u05B9\u05D4\u05B4\u05D9\u05DD "
      "\u05D0\u05B5\u05EA \u05D4\u05B7\u05E9\u05BC\u05C1\u05B8\u05DE\u05B7\u05D9\u05B4\u05DD "
      "\u05D5\u05B0\u05D0\u05B5\u05EA \u05D4\u05B8\u05D0\u05B8\u05E8\u05B6\u05E5\u05C3\\par ");
  const QString greekVerse = QStringLiteral(
      "\\f3 \u1F18\u03BD \u1F00\u03C1\u03C7\u1FC7 \u1F26\u03BD \u1F41 \u03BB\u03CC\u03B3\u03BF\u03C2, "
      "\u03BA\u03B1\u1F76 \u1F41 \u03BB\u03CC\u03B3\u03BF\u03C2 \u1F26\u03BD \u03C0\u03C1\u1F78\u03C2 "
      "\u03C4\u1F78\u03BD \u03B8\u03B5\u03CC\u03BD, \u03BA\u03B1\u1F76 \u03B8\u03B5\u1F78\u03C2 "
      "\u1F26\u03BD \u1F41 \u03BB\u03CC\u03B3\u03BF\u03C2.\\par ");
  auto box = Show({greekEntry, greekVerse, hebrewEntry, hebrewVerse}, 640, 360);
  const QImage ltr = box->RenderToImage();
  Save(ltr, QStringLiteral("GreekHebrew.png"));

  const int hebrew = Find(*box, QStringLiteral("\u05D0\u05DC\u05D4\u05D9\u05DD"));
  ASSERT_GE(hebrew, 0);
  const TTokenControl& token = box->Tokens()[static_cast<size_t>(hebrew)];
  const TFontControl& font = box->Fonts()[static_cast<size_t>(token.font)];
  EXPECT_EQ(font.name, "Ezra SIL");
  const QRect word = box->TokenDisplayRectangle(hebrew, 0);
  EXPECT_GT(PixelsOtherThan(ltr, word, kBackground), 0);
  // The word reads from the right as Hebrew does.
  EXPECT_TRUE(ReadsAsHebrew(*box, ltr, hebrew));

  // The reader's preference draws Hebrew in its stored order instead: the
  // same word, other pixels.
  SetReverseHebrewText(true);
  box->DebouncePaintMessages(QStringLiteral("test"));
  const QImage stored = box->RenderToImage();
  EXPECT_NE(ltr.copy(word), stored.copy(word));

  // A right-to-left control mirrors the layout; with the preference at its
  // default its words read from the right and each word reads as Hebrew.
  SetReverseHebrewText(false);
  auto rtl = Show({hebrewVerse}, 640, 80, true);
  Save(rtl->RenderToImage(), QStringLiteral("HebrewRightToLeft.png"));
  ASSERT_FALSE(rtl->Tokens().empty());
  const TTokenControl& first = rtl->Tokens()[0];
  EXPECT_TRUE(ReadsAsHebrew(*rtl, rtl->RenderToImage(), 0));
  EXPECT_EQ(rtl->TokenDisplayRectangle(0, 0).right() + 1, rtl->LayoutWidth() - first.x);
}

TEST_F(RichBoxTest, ShowsASelectionAcrossTwoParagraphsAndTheCaret) {
  const QStringList verses = Fixture(QStringLiteral("/tests/display/data/Genesis1.rtf")).mid(0, 3);
  auto box = Show(verses, 560, 220);
  const QImage before = box->RenderToImage();

  // Select from "God" in verse 1 to "earth" in verse 2, as a drag does.
  const int from = Find(*box, QStringLiteral("God"));
  const int to = Find(*box, QStringLiteral("earth"));
  ASSERT_GE(from, 0);
  ASSERT_GT(box->Tokens()[static_cast<size_t>(to)].paragraph,
            box->Tokens()[static_cast<size_t>(from)].paragraph);
  const auto caretOn = [&](int token) {
    const TTokenControl& t = box->Tokens()[static_cast<size_t>(token)];
    return TCaretPosition{t.x + 2, t.y, -1};
  };
  // (Verse 1 ends in "earth.", so this is the "earth" of verse 2.)
  const int secondEarth = to;
  TMouseCarets& mouse = box->MouseCarets();
  mouse.anchor = caretOn(from);
  mouse.selectionEnd = caretOn(secondEarth);
  box->SetSelLengthBetweenTwoCarets(mouse.anchor, mouse.selectionEnd);
  box->SetSelLength(box->Tokens()[static_cast<size_t>(secondEarth)].textPosition + 5 -
                    box->Tokens()[static_cast<size_t>(from)].textPosition);
  const QImage selected = box->RenderToImage();
  Save(selected, QStringLiteral("Selection.png"));

  EXPECT_TRUE(box->GetSelText().startsWith(QStringLiteral("God created")));
  EXPECT_TRUE(box->GetSelText().endsWith(QStringLiteral("earth.\r\n2  And the earth")));
  const QColor highlight =
      QColor::fromRgb(box->SelectionBackground() & 0xFF, (box->SelectionBackground() >> 8) & 0xFF,
                      (box->SelectionBackground() >> 16) & 0xFF);
  const QRect fromRect = box->TokenDisplayRectangle(from, 0);
  const QRect toRect = box->TokenDisplayRectangle(secondEarth, 0);
  EXPECT_GT(PixelsOf(selected, fromRect, highlight), fromRect.width() * fromRect.height() / 2);
  EXPECT_GT(PixelsOf(selected, toRect, highlight), toRect.width() * toRect.height() / 2);
  EXPECT_EQ(PixelsOf(before, fromRect, highlight), 0);
  // Text outside the selection stays as it was.
  const QRect outside = box->TokenDisplayRectangle(Find(*box, QStringLiteral("light:")), 0);
  EXPECT_EQ(selected.copy(outside), before.copy(outside));

  // The caret: a bar at the selection start, inverting what it covers.
  ASSERT_TRUE(box->IsCaretShown());
  const TCaretPosition caret = box->Caret();
  EXPECT_EQ(caret.z, from);
  const QRect bar(caret.x, caret.y, box->CaretWidth(), box->CaretHeight(caret));
  EXPECT_GE(bar.width(), 2);
  EXPECT_EQ(bar.height(),
            box->LineArray()[static_cast<size_t>(box->Tokens()[static_cast<size_t>(from)].line)].height);
  box->HookRichBoxKillFocus();
  const QImage withoutCaret = box->RenderToImage();
  EXPECT_NE(selected.copy(bar), withoutCaret.copy(bar));
}

TEST_F(RichBoxTest, ASizedPopUpFitsItsText) {
  QWidget popup;
  popup.resize(500, 500);
  auto box = std::make_unique<TRichBox>(&popup);
  popup.show();
  TMwpCntrl document;
  MWPBox_FormInit(*box, document, 0, 0, {}, VSN, wcFloatingWindow, 0);
  MWPBox_ParaInsert(document, 1, QStringLiteral("A short note.\\par "));
  MWPBox_FormEnd(*box, document, wcFloatingWindow, 1, -1, -1);
  box->AutoSizeWindow(600);
  const int frame = 2 * box->TextBoxMargin();
  EXPECT_EQ(popup.height(), box->HighestY() + frame);
  EXPECT_LT(popup.width(), 300);
  EXPECT_EQ(box->size(), popup.size());
  EXPECT_EQ(box->LinesInRichBox(), 1);
}

TEST(RichBoxMetrics, MeasuresInStoredOrderAndKnowsFontFamilies) {
  TQtTextMetrics metrics;
  EXPECT_EQ(metrics.PitchAndFamily(QStringLiteral("DejaVu Sans Mono")).value_or(0) & 0xF0, 48);
  EXPECT_EQ(metrics.PitchAndFamily(QStringLiteral("DejaVu Serif")).value_or(0) & 0xF0, 16);
  EXPECT_EQ(metrics.PitchAndFamily(QStringLiteral("DejaVu Sans")).value_or(0) & 0xF0, 32);
  // Families the system lacks (a Windows font among them) are measured as the
  // nearest installed one; the name still tells serif from sans.
  EXPECT_EQ(metrics.PitchAndFamily(QStringLiteral("No Such Family Here")).value_or(0) & 0xF0, 32);
  EXPECT_EQ(metrics.PitchAndFamily(QStringLiteral("Tahoma")).value_or(0) & 0xF0, 32);
  EXPECT_EQ(metrics.PitchAndFamily(QStringLiteral("Times New Roman")).value_or(0) & 0xF0, 16);

  metrics.SelectFont(TFontControl{QStringLiteral("DejaVu Sans"), 0, 12, 0});
  const TExtent word = metrics.Extent(u"word");
  EXPECT_GT(word.width, 0);
  EXPECT_GT(word.height, 12);
  EXPECT_EQ(metrics.Extent(u"").height, word.height);
  EXPECT_EQ(RichBoxFont(TFontControl{QStringLiteral("DejaVu Sans"), fsBold | fsItalic, 12, 0}).pixelSize(),
            16);
}

// Widths are kept per font once measured: measured again, in another order
// and after the other font was used, each text still has the width Qt's own
// metrics give it in its font, right-to-left scripts measured in stored order.
TEST(RichBoxMetrics, KeptWidthsAreThoseOfTheTextInItsOwnFont) {
  const TFontControl sans{QStringLiteral("DejaVu Sans"), 0, 12, 0};
  const TFontControl serifItalic{QStringLiteral("DejaVu Serif"), fsItalic, 15, 0};
  const QStringList texts{QStringLiteral("word"),
                          QStringLiteral("wor"),
                          QStringLiteral("Word,"),
                          QStringLiteral(" "),
                          QString(),
                          QStringLiteral("LORD"),
                          QStringLiteral("בְּרֵאשִׁית"),
                          QStringLiteral("λόγος")};
  auto expected = [](const TFontControl& font, const QString& text) {
    const QFontMetrics oracle(RichBoxFont(font));
    const bool rightToLeft =
        std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x0590; });
    return oracle.horizontalAdvance(rightToLeft ? LeftToRightRun(text) : text);
  };
  TQtTextMetrics metrics;
  for (int round = 0; round < 2; ++round) {
    for (const TFontControl& font : {sans, serifItalic}) {
      metrics.SelectFont(font);
      for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString() + " in " + font.name.toStdString() + ", round " +
                     std::to_string(round));
        EXPECT_EQ(metrics.Extent(text).width, expected(font, text));
      }
    }
  }
  // Past the number a font keeps, the widths are measured afresh and stay right.
  metrics.SelectFont(sans);
  for (int i = 0; i < 20050; ++i) (void)metrics.Extent(QString::number(i));
  EXPECT_EQ(metrics.Extent(u"word").width, expected(sans, QStringLiteral("word")));
  EXPECT_EQ(metrics.Extent(u"20049").width, expected(sans, QStringLiteral("20049")));
}

namespace {

// A form that records the program's messages and the keys that reach it.
class RecordingForm : public QWidget {
 public:
  bool event(QEvent* event) override {
    if (auto* m = dynamic_cast<Platform::MessageEvent*>(event)) {
      messages.push_back(m->message);
      lastWParam = m->wParam;
      lastLParam = m->lParam;
      if (onMessage) onMessage(m->message);
      return true;
    }
    return QWidget::event(event);
  }
  void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
  int Count(unsigned message) const {
    return static_cast<int>(std::count(messages.begin(), messages.end(), message));
  }

  std::vector<unsigned> messages;
  std::function<void(unsigned)> onMessage;  // runs as each message arrives
  intptr_t lastWParam = 0;
  intptr_t lastLParam = 0;
  std::vector<int> keys;
};

class CopyCountingMainWindow : public TMdiLink {
 public:
  void EditCopyClick() override { ++copies; }
  int copies = 0;
};

void SendKey(QWidget* to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(to, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(to, &release);
}

void SendMouse(QWidget* to, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(at), to->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(to, &event);
}

QStringList Numbered(int count) {
  QStringList paragraphs;
  for (int i = 1; i <= count; ++i) paragraphs << QStringLiteral("Paragraph %1 of the text.\\par ").arg(i);
  return paragraphs;
}

}  // namespace

TEST_F(RichBoxTest, KeysMouseAndWheelArriveAsTheControlsCodes) {
  RecordingForm form;
  form.resize(400, 300);
  CopyCountingMainWindow main;
  InstallMdiLink(&main);
  auto box = Show(Numbered(60), 400, 300, false, &form);
  form.show();
  box->PaintRichBoxNow();

  SendKey(box.get(), Qt::Key_Down);
  EXPECT_EQ(box->CaretRow(), 1);
  EXPECT_GT(form.Count(CM_RichBoxUpdateTitle), 0) << "the owner form hears the title";
  SendKey(box.get(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(main.copies, 1);
  // Shift, Shift+Down, Shift released: a selection. (The window system
  // gives a modifier key the state from before it went down or up, which Qt
  // turns round.)
  QKeyEvent shiftDown(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
  QApplication::sendEvent(box.get(), &shiftDown);
  SendKey(box.get(), Qt::Key_Down, Qt::ShiftModifier);
  QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
  QApplication::sendEvent(box.get(), &shiftUp);
  EXPECT_TRUE(box->GetSelText().startsWith(QStringLiteral("Paragraph 2 of the text.\r\n")));
  // A key the control does not use goes on to the form.
  SendKey(box.get(), Qt::Key_F5);
  EXPECT_EQ(form.keys, std::vector<int>{Qt::Key_F5});

  // A click places the caret; a drag selects.
  const int third = box->LineNumberToSelStart(2);
  const int lineHeight = box->LineArray()[0].height;
  SendMouse(box->viewport(), QEvent::MouseButtonPress, QPoint(3, 2 * lineHeight + 2), Qt::LeftButton);
  SendMouse(box->viewport(), QEvent::MouseMove, QPoint(3, 4 * lineHeight + 2), Qt::LeftButton);
  SendMouse(box->viewport(), QEvent::MouseButtonRelease, QPoint(3, 4 * lineHeight + 2), Qt::NoButton);
  EXPECT_EQ(box->GetSelStart(), third);
  EXPECT_TRUE(box->GetSelText().endsWith(QStringLiteral("\r\nParagraph")));

  QWheelEvent wheel(QPointF(10, 10), box->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(box->viewport(), &wheel);
  EXPECT_TRUE(wheel.isAccepted());
  EXPECT_EQ(box->GetFirstVisibleLineNumber(), 1);

  // A window that wants the keys first gets them, and the control only what
  // it hands on.
  int seen = 0;
  TRichBoxInputHandlers handlers;
  handlers.keyDown = [&](uint16_t& key, TShiftState) {
    ++seen;
    if (key == vkDown) key = 0;
  };
  box->SetInputHandlers(handlers);
  const int row = box->CaretRow();
  SendKey(box.get(), Qt::Key_Down);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(box->CaretRow(), row);
  InstallMdiLink(nullptr);
}

// Alt pressed and released alone goes to the main window's menu bar; Alt
// with a key that a short cut of the window takes (Alt+0 for an alternate
// version) leaves the keys where they are, though that key never reaches
// the control.
TEST_F(RichBoxTest, AltWithAShortCutKeyLeavesTheKeysInTheText) {
  struct MenuBarWatch : TMdiLink {
    void SetFocusOnMainMenuBar() override { ++menuBar; }
    int menuBar = 0;
  } main;
  InstallMdiLink(&main);
  RecordingForm form;
  form.resize(400, 300);
  auto box = Show(Numbered(10), 400, 300, false, &form);
  form.show();
  const auto altDown = [&] {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(box.get(), &press);
  };
  const auto altUp = [&] {
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(box.get(), &release);
  };
  altDown();
  altUp();
  EXPECT_EQ(main.menuBar, 1) << "Alt alone";

  altDown();
  QKeyEvent shortCut(QEvent::ShortcutOverride, Qt::Key_0, Qt::AltModifier);
  QApplication::sendEvent(box.get(), &shortCut);
  altUp();
  EXPECT_EQ(main.menuBar, 1) << "Alt+0 taken by a short cut";
  InstallMdiLink(nullptr);
}

TEST_F(RichBoxTest, ScrollBarsReportToTheControl) {
  RecordingForm form;
  auto box = ShowPaintedIn(form, Numbered(60));
  QScrollBar* bar = box->verticalScrollBar();
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(box->GetFirstVisibleLineNumber(), box->LinesOnCurrentScreen(0));
  EXPECT_EQ(bar->value(), box->ScrollBarPosition());
  bar->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(box->GetFirstVisibleLineNumber(), 0);

  // A partial control with a whole-list range shows that bar in the same place.
  RecordingForm owner;
  QScrollBar* extreme = WholeListBar(*box, owner);
  ASSERT_TRUE(extreme->isVisible());
  EXPECT_EQ(extreme->maximum(), 5000);
  EXPECT_EQ(extreme->geometry(), bar->parentWidget()->geometry());
  extreme->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(owner.Count(CM_RichBoxReloadThreshholdLoad), 1);
  EXPECT_EQ(owner.lastWParam, kReloadAround);
  EXPECT_EQ(owner.lastLParam, 5000);
}

// A thumb dragged with the mouse moves the slider as below: while it is
// held the caption follows it and nothing scrolls or loads; the release acts.
TEST_F(RichBoxTest, ADraggedThumbMovesOnlyTheCaptionUntilItIsReleased) {
  RecordingForm form;
  auto box = ShowPaintedIn(form, Numbered(60));
  QScrollBar* bar = box->verticalScrollBar();
  const int titles = form.Count(CM_RichBoxUpdateTitle);
  bar->setSliderDown(true);
  bar->setSliderPosition(20);
  EXPECT_EQ(form.Count(CM_RichBoxUpdateTitle), titles + 1);
  EXPECT_EQ(form.lastLParam, 21);
  EXPECT_EQ(box->GetFirstVisibleLineNumber(), 0);
  bar->setSliderDown(false);
  EXPECT_EQ(box->GetFirstVisibleLineNumber(), 20);

  RecordingForm owner;
  QScrollBar* extreme = WholeListBar(*box, owner);
  ASSERT_TRUE(extreme->isVisible());
  extreme->setSliderDown(true);
  extreme->setSliderPosition(3000);
  EXPECT_EQ(form.lastWParam, 3000) << "the caption names the paragraph under the thumb";
  EXPECT_EQ(owner.Count(CM_RichBoxReloadThreshholdLoad), 0);
  extreme->setSliderDown(false);
  EXPECT_EQ(owner.Count(CM_RichBoxReloadThreshholdLoad), 1);
  EXPECT_EQ(owner.lastWParam, kReloadAround);
  EXPECT_EQ(owner.lastLParam, 3000);
}

// A paint tells the window its title, and the window's handler may run a
// loop of events (a message box, a dialog) in which a picture of the text
// windows is asked for: no paint starts inside the paint under way, and that
// paint finishes whole.
TEST_F(RichBoxTest, APictureAskedForInsideAPaintLeavesThatPaintWhole) {
  RecordingForm form;
  form.resize(400, 200);
  auto box = Show(Numbered(60), 400, 200, false, &form);
  auto other = Show(Numbered(60), 400, 200);
  auto reference = Show(Numbered(60), 400, 200);
  form.show();
  const QImage whole = reference->RenderToImage();
  ASSERT_TRUE(box->IsPaintPending() && other->IsPaintPending());

  bool insidePaint = false;
  bool looped = false;
  bool otherStillPending = false;
  form.onMessage = [&](unsigned message) {
    if (message != CM_RichBoxUpdateTitle || looped) return;
    insidePaint = TRichBoxModel::IsAnyPaintInProgress();
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
      looped = true;
      (void)box->RenderToImage();
      (void)other->RenderToImage();
      // Read at once: the loop may still give the shown control its own
      // paint event, which is not a picture asked for.
      otherStillPending = other->IsPaintPending();
      loop.quit();
    });
    loop.exec();
  };
  const QImage image = box->RenderToImage();
  form.onMessage = nullptr;
  ASSERT_TRUE(looped) << "the paint sent no title";
  EXPECT_TRUE(insidePaint);
  EXPECT_TRUE(otherStillPending) << "the other control painted inside the paint";
  EXPECT_EQ(image, whole) << "the paint did not finish whole";
  EXPECT_FALSE(TRichBoxModel::IsAnyPaintInProgress());
}

// The windows of a desktop are laid out hidden and shown once the desktop
// has loaded: shown at the size its lines were laid out for, a control keeps
// them (and the caret on them) instead of laying them out once more; at
// another size it lays them out again.
TEST_F(RichBoxTest, AControlShownAtTheSizeItWasLaidOutForKeepsItsLines) {
  TRichBox box(nullptr);
  box.resize(400, 200);
  TMwpCntrl document;
  MWPBox_ControlInit(box);
  MWPBox_FormInit(box, document, 0, 0, {}, VSN, wcPassageWindow, 0);
  const QStringList paragraphs = Numbered(60);
  for (int i = 0; i < paragraphs.size(); ++i) MWPBox_ParaInsert(document, i + 1, paragraphs[i]);
  MWPBox_FormEnd(box, document, wcPassageWindow, 1, -1, -1);
  ASSERT_FALSE(box.isVisible());
  ASSERT_EQ(box.LaidOutClientSize(), QSize(400, 200));
  for (int i = 0; i < 3; ++i) SendKey(&box, Qt::Key_Down);
  const int row = box.CaretRow();
  ASSERT_GT(row, 0);

  box.show();
  QApplication::processEvents();
  EXPECT_EQ(box.CaretRow(), row) << "laid out again for the size it had";
  auto reference = Show(paragraphs, 400, 200);
  const QRect textBesideTheCaret(8, 0, 300, 100);
  EXPECT_EQ(box.RenderToImage().copy(textBesideTheCaret),
            reference->RenderToImage().copy(textBesideTheCaret));

  box.resize(300, 200);
  QApplication::processEvents();
  EXPECT_EQ(box.LaidOutClientSize(), QSize(300, 200));
  EXPECT_EQ(box.CaretRow(), 0) << "a new size lays the lines out again, the caret on the top line";
}
