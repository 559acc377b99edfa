// The Bible passage window over the bundled King James Version: the verse it
// opens at and its picture, reading from the first verse to the last, and
// the chapter and book keys.
#include "display/DispTxt.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

#include "display/DispNote.h"
#include "display/SrchXref.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/DLLData.h"
#include "modules/DLLInit.h"
#include "tests/display/VerseListFixture.h"

namespace {

constexpr int32_t kJohn3v16 = 26137;
constexpr int32_t kLastVerse = 31102;
constexpr int32_t kExodus1v1 = 1534;

int32_t BookOf(int32_t verse) {
  return ReferenceToBookNumber(VSN, 0, verse);
}

TEST_F(TextWindowKjv, APassageWindowOpensAtItsVerse) {
  ASSERT_EQ(VrsToRef(VSN, 0, kJohn3v16, 3), QStringLiteral("John 3:16"));
  TMdiChild* window = Open(ctVSN, kJohn3v16);
  ASSERT_NE(window, nullptr);
  ShowWindow(*window);
  // The verse and those after it; nothing before it.
  EXPECT_EQ(window->SrchIndexLow, kJohn3v16);
  EXPECT_GT(window->SrchIndexHigh, kJohn3v16 + 20);
  EXPECT_EQ(window->NoteNmbr, kJohn3v16);
  EXPECT_TRUE(window->ChildCaption.contains(QStringLiteral("3:16"))) << window->ChildCaption.toStdString();
  EXPECT_TRUE(Paragraph(*window, kJohn3v16).contains(QStringLiteral("For God so loved the world")));

  TRichBox& box = *window->MWPBox;
  const QImage image = box.RenderToImage();
  EXPECT_TRUE(
      image.save(TestSupport::OutputDir(QStringLiteral("display")) + QStringLiteral("/PassageJohn3-16.png")));
  EXPECT_EQ(box.GetScrollBarPosition(), kJohn3v16);
  // The first line shown is the verse.
  QString shown = box.GetTextBoxText(box.LineNumberToSelStart(box.GetFirstVisibleLineNumber()), 60);
  shown.remove(QRegularExpression(QStringLiteral("[\\x{FF40}-\\x{FF44}]")));
  EXPECT_TRUE(shown.simplified().startsWith(QStringLiteral("16 For God so loved"))) << shown.toStdString();
}

TEST_F(TextWindowKjv, ReadingFromTheFirstVerseReachesTheLast) {
  TMdiChild* window = Open(ctVSN, 1);
  ASSERT_NE(window, nullptr);
  ShowWindow(*window);
  TRichBox& box = *window->MWPBox;

  // Page by page through the first stretch and its reloads.
  int32_t previous = box.GetScrollBarPosition();
  for (int page = 0; page < 80; ++page) {
    uint16_t key = vkNext;
    box.HookKeyDown(QStringLiteral("test"), key, 0);
    const int32_t top = box.GetScrollBarPosition();
    ASSERT_GE(top, previous) << "page " << page;
    previous = top;
  }
  EXPECT_GT(window->SrchIndexLow, 1) << "verses were unloaded at the top";
  EXPECT_GT(previous, 150) << "the reader has gone on through the reloads";
  EXPECT_TRUE(
      Paragraph(*window, previous).contains(VrsToRef(VSN, 0, previous, 0).section(QLatin1Char(':'), 1)));

  // Then book by book, chapter by chapter and verse by verse to the end.
  int32_t book = BookOf(box.GetScrollBarPosition());
  for (int32_t top = 0; top != box.GetScrollBarPosition();) {
    top = box.GetScrollBarPosition();
    uint16_t key = vkNext;
    DispTxt_FormKeyDown(*window, key, ssAlt);
    EXPECT_EQ(key, 0);
    if (top == box.GetScrollBarPosition()) break;
    ASSERT_EQ(BookOf(box.GetScrollBarPosition()), ++book);
    ASSERT_EQ(ReferenceToVerseNumber(VSN, 0, box.GetScrollBarPosition()), 1)
        << "a book starts at its first verse";
  }
  EXPECT_EQ(book, 66);
  for (int32_t top = 0; top != box.GetScrollBarPosition();) {
    top = box.GetScrollBarPosition();
    uint16_t key = vkNext;
    DispTxt_FormKeyDown(*window, key, ssCtrl);
  }
  EXPECT_TRUE(VrsToRef(VSN, 0, box.GetScrollBarPosition(), 3).endsWith(QStringLiteral(" 22:1")));
  while (window->NoteNmbr < kLastVerse) {
    const int32_t before = window->NoteNmbr;
    uint16_t key = vkDown;
    DispTxt_FormKeyDown(*window, key, ssCtrl);
    ASSERT_EQ(window->NoteNmbr, before + 1);
  }
  EXPECT_TRUE(window->ChildCaption.contains(QStringLiteral("22:21"))) << window->ChildCaption.toStdString();
  EXPECT_TRUE(Paragraph(*window, kLastVerse).contains(QStringLiteral("The grace of our Lord Jesus Christ")));
  EXPECT_EQ(window->SrchIndexHigh, kLastVerse);

  // The last verse: Ctrl+Right does nothing, and any key is consumed here.
  uint16_t key = vkRight;
  DispTxt_FormKeyDown(*window, key, ssCtrl);
  EXPECT_EQ(window->NoteNmbr, kLastVerse);
  key = 'A';
  DispTxt_FormKeyDown(*window, key, 0);
  EXPECT_EQ(key, 0);
}

// In paragraph mode the verses of a paragraph run on; a paragraph break ends
// the verse before the next paragraph (Genesis 1:6 starts one).
TEST_F(TextWindowKjv, ParagraphModeRunsTheVersesOfAParagraphOn) {
  const QString savedProgramFolder = HDPath;
  HDPath = TestSupport::SourceDir() + QStringLiteral("/data/");
  ParaMInt();
  HDPath = savedProgramFolder;
  ASSERT_TRUE(ParagraphMap.has_value());
  TMdiChild* window = Make(ctVSN);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->FormInit(ctVSN, QString(), VSN, 0, 1, ntUndefined, -1, 0, {}, EmptyVerseList(), 0, 0,
                               true, true, QString()));
  EXPECT_FALSE(Paragraph(*window, 4).endsWith(QStringLiteral("\\par ")))
      << Paragraph(*window, 4).toStdString();
  EXPECT_TRUE(Paragraph(*window, 5).endsWith(QStringLiteral("\\par ")))
      << Paragraph(*window, 5).toStdString();
  ParagraphMap.reset();
}

TEST_F(TextWindowKjv, ChapterAndBookTargets) {
  const int32_t leviticus = BookOf(2800) == 3 ? 2800 : -1;
  ASSERT_NE(leviticus, -1);
  const struct {
    int32_t at;
    int32_t (*target)(TMdiChild&);
    int32_t expected;
    const char* what;
  } cases[] = {
      {5, Disptxt_TabChapterUp, 1, "Gen 1:5 back to the chapter's start"},
      {32, Disptxt_TabChapterUp, 1, "Gen 2:1 back to the previous chapter"},
      {1, Disptxt_TabChapterUp, -1, "no chapter before the first"},
      {5, Disptxt_TabChapterDown, 32, "Gen 1:5 on to Gen 2:1"},
      {kLastVerse, Disptxt_TabChapterDown, -1, "no chapter after the last"},
      {leviticus, Disptxt_TabBookUp, kExodus1v1, "the start of the previous book"},
      {100, Disptxt_TabBookUp, -1, "no book before Genesis"},
      {100, Disptxt_TabBookDown, kExodus1v1, "Genesis on to Exodus"},
      {kExodus1v1 - 1, Disptxt_TabBookDown, kExodus1v1, "the last verse of Genesis on to Exodus"},
      {kLastVerse - 5, Disptxt_TabBookDown, -1, "no book after Revelation"},
  };
  for (const auto& c : cases) {
    TMdiChild* window = Open(ctVSN, c.at);
    ASSERT_NE(window, nullptr);
    window->resize(640, 360);
    EXPECT_EQ(c.target(*window), c.expected) << c.what;
  }

  // Ctrl+Page Up moves the window there.
  TMdiChild* window = Open(ctVSN, 5);
  ShowWindow(*window);
  uint16_t key = vkPrior;
  DispTxt_FormKeyDown(*window, key, ssCtrl);
  EXPECT_EQ(window->MWPBox->GetScrollBarPosition(), 1);
  EXPECT_EQ(window->SrchIndexLow, 1);
}

// The reader goes from John 3:16 to Tobit, which only the deuterocanon's own
// Bible holds, in the same window, and back with Esc: the window is the King
// James Version at John 3:16 again, not that verse number read in the
// deuterocanon's shorter versification.
TEST_F(TextWindowKjv, EscapeFromADeuterocanonReturnsToTheBibleAndVerseLeft) {
  QString error;
  const QString folder = TestSupport::CompiledBundledBible(QStringLiteral("WEBDC"), error);
  ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
  EngineFixture::TEngineScope::AddCompiled(QStringLiteral("WEBDC"), mcNonStdBible, folder);
  ASSERT_TRUE(BibleCtl->FindActiveModule(QStringLiteral("WEBDC")));
  const TNotePtr deuterocanon = BibleCtl->GetModuleNotePtr();
  BibleCtl->EndAccess();
  ASSERT_GT(deuterocanon, 0);
  TMdiChild* window = Open(ctVSN, kJohn3v16);
  ASSERT_NE(window, nullptr);
  ShowWindow(*window);

  // As the passage opener reuses the window for another Bible.
  DispNote_PushItem(*window);
  window->NotePtr = deuterocanon;
  window->SetVersionId(deuterocanon);
  window->FormRefresh(1);
  ASSERT_TRUE(Paragraph(*window, 1).contains(QStringLiteral("Tobit"))) << Paragraph(*window, 1).toStdString();

  uint16_t key = 27;  // Esc
  DispTxt_FormKeyDown(*window, key, 0);
  EXPECT_EQ(window->NotePtr, 0);
  EXPECT_EQ(window->VersionId, 0);
  EXPECT_EQ(window->NoteNmbr, kJohn3v16);
  EXPECT_EQ(window->CurrentVerse(), kJohn3v16);
  EXPECT_TRUE(Paragraph(*window, kJohn3v16).contains(QStringLiteral("For God so loved the world")))
      << Paragraph(*window, kJohn3v16).toStdString();
}

}  // namespace
