/*
 * Checks the picture stories from the search for their folder to the dialogs that show them. Each
 * test writes small story files and pictures below a temporary folder, and SetBibleLandPath then
 * sets the global path and HTML flag that the list dialog works from. The list gathers numbered
 * frames into stories, and a story dialog is started from the line at which its story begins. The
 * paths, the language and the menu hook are shared by the whole program, so the fixture puts them
 * back after every test.
 */
#include "study/BibleLnd.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include "core/DLLSqsh.h"
#include "core/QelTypes.h"
#include "core/VBForms.h"
#include "study/BibleLndRtns.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

class PictureStories : public ::testing::Test {
 protected:
  void SetUp() override {
    // TearDown restores these by index, so the order here and there must stay the same.
    saved_ = {CDPath, SDPath, UDPath, Opt.language};
    CDPath = root_.path() + "/cd/";
    SDPath = root_.path() + "/shared/";
    UDPath = root_.path() + "/user/";
    Opt.language = "Eng";
    for (const QString& folder : {CDPath, SDPath, UDPath}) ASSERT_TRUE(QDir().mkpath(folder));
    // The hook captures this fixture and has to be removed in TearDown before the fixture is
    // destroyed.
    SetBibleLandMenuHook([this](bool visible) { menuVisible_ = visible; });
  }
  void TearDown() override {
    SetBibleLandMenuHook(nullptr);
    BibleLandPath.clear();
    BibleLandHtml = false;
    CDPath = saved_[0];
    SDPath = saved_[1];
    UDPath = saved_[2];
    Opt.language = saved_[3];
  }
  void Write(const QString& file, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    ASSERT_TRUE(TestSupport::WriteAll(file, bytes));
  }
  // A story file of three frames (two stories) and the first frame's picture.
  void WriteStories(const QString& root, const QString& language = "Eng") {
    // The first two digits number the story and the next two its frame: 0101 and 0102 belong to
    // one story, 0201 starts another. The first frame's text serves as the story's title.
    Write(root + "BibleLnd/BibleLnd." + language,
          "0101 The Flood\r\n0102 The ark rests\r\n0201 Creation\r\n");
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(root_.path() + "/i00101.Bmp", "BMP"));
    // The picture is named after the digits of its frame: 0101 gives i00101. Frames 0102 and 0201
    // get none, which lets a test show a frame whose picture is missing.
    ASSERT_TRUE(CrushFile(root_.path() + "/i00101.Bmp", root + "BibleLnd/i00101.Qel"));
  }

  ErrorCapture capture_;
  QTemporaryDir root_;
  QStringList saved_;
  bool menuVisible_ = false;
};

TEST_F(PictureStories, TheSharedFolderWinsOverTheMediumAndHtmlOverPictures) {
  SetBibleLandPath();
  EXPECT_EQ(BibleLandPath, QString());
  EXPECT_FALSE(menuVisible_);
  WriteStories(CDPath);
  SetBibleLandPath();
  EXPECT_EQ(BibleLandPath, CDPath + "BibleLnd/");
  EXPECT_TRUE(menuVisible_);
  WriteStories(SDPath);
  SetBibleLandPath();
  EXPECT_EQ(BibleLandPath, SDPath + "BibleLnd/");
  EXPECT_FALSE(BibleLandHtml);
  // The shared folder still holds its pictures, so this shows that the HTML form on the medium
  // outranks even the folder that won before.
  Write(CDPath + "BibleLnd/Index.Htm", "<html></html>");
  SetBibleLandPath();
  EXPECT_EQ(BibleLandPath, CDPath + "BibleLnd/") << "the HTML form first";
  EXPECT_TRUE(BibleLandHtml);
}

TEST_F(PictureStories, AStoryShowsItsFramesAndNextOnTheLastReturnsToTheList) {
  WriteStories(SDPath);
  SetBibleLandPath();
  TBibleLand list;
  ASSERT_TRUE(list.HasStories());
  // Three frames make two entries, since 0101 and 0102 are one story.
  ASSERT_EQ(list.StoryList()->count(), 2);
  EXPECT_EQ(list.StoryList()->item(0)->text(), "Creation") << "sorted by title";
  EXPECT_EQ(list.StoryList()->item(1)->text(), "The Flood");
  ASSERT_NE(list.StoryList()->currentItem(), nullptr);
  EXPECT_EQ(list.StoryList()->currentItem()->text().toStdString(), "The Flood")
      << "the file's first story stays chosen";

  const QStringList lines = LoadStoryLines(BibleLandPath, "Eng");
  TShowBibleStory story;
  story.FormInit(list.StoryList()->item(1)->data(Qt::UserRole).toInt(), &lines);
  QApplication::processEvents();
  EXPECT_EQ(story.windowTitle(), "The Flood");
  EXPECT_EQ(story.StoryText()->toPlainText(), "The Flood");
  EXPECT_FALSE(story.Image()->pixmap().isNull());
  EXPECT_FALSE(QFileInfo::exists(UDPath + "i00101.Bmp")) << "the expanded picture is deleted";
  story.ShowPrevious();
  EXPECT_EQ(story.Frame(), 0) << "nothing before the first frame";
  // The key is passed by reference; the dialog sets it to 0 to mark it as used.
  int key = 40;  // Down
  story.FormKeyDown(key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(story.StoryText()->toPlainText(), "The ark rests");
  EXPECT_TRUE(story.Image()->pixmap().isNull()) << "a frame without its picture shows the text";
  EXPECT_TRUE(story.Image()->text().contains("i00102.Qel")) << "and names the picture it lacks";
  // The line after 0102 is 0201, which belongs to another story, so this frame is the last
  // although the file goes on.
  story.ShowNext();
  EXPECT_EQ(story.result(), QDialog::Accepted) << "Next on the last frame goes back to the list";
}

TEST_F(PictureStories, TheListComesBackAfterAStoryAndStaysOpen) {
  WriteStories(SDPath);
  SetBibleLandPath();
  // The list lives on the heap because it is freed on closing; the QPointer turns null then, which
  // the last check relies on.
  QPointer<TBibleLand> list = new TBibleLand;
  ASSERT_TRUE(list->HasStories());
  list->StoryList()->setCurrentRow(0);  // "Creation", one frame
  bool hiddenDuringStory = false;
  bool listOpenAfterStory = false;
  // Both dialogs run event loops of their own, so the steps are queued. The outer timer fires once
  // the list is shown. The inner one is queued before CmdOKClick blocks, so it fires while the
  // story is open and closes it; without it the test would hang.
  QTimer::singleShot(0, list, [&] {
    QTimer::singleShot(0, list, [&] {
      hiddenDuringStory = !list->isVisible();
      auto* story = list->findChild<TShowBibleStory*>();
      ASSERT_NE(story, nullptr);
      story->ShowNext();  // the last frame: back to the list
    });
    list->CmdOKClick();
    // The list is still the dialog being shown: it answers after the story.
    QTimer::singleShot(0, list, [&] {
      listOpenAfterStory = list->isVisible();
      list->reject();
    });
  });
  (void)ShowForm(list);
  EXPECT_TRUE(hiddenDuringStory) << "the list steps aside while a story is shown";
  EXPECT_TRUE(listOpenAfterStory) << "the reader comes back to the list";
  EXPECT_TRUE(list.isNull()) << "the list is freed once it closes";
}

TEST_F(PictureStories, APictureLargerThanTheFrameShrinksToItAndASmallOneKeepsItsSize) {
  Write(SDPath + "BibleLnd/BibleLnd.Eng", "0101 The Land\r\n0102 Small\r\n");
  QImage large(1800, 1200, QImage::Format_RGB32);
  large.fill(Qt::darkGreen);
  ASSERT_TRUE(large.save(root_.path() + "/i00101.Bmp", "BMP"));
  ASSERT_TRUE(CrushFile(root_.path() + "/i00101.Bmp", SDPath + "BibleLnd/i00101.Qel"));
  QImage small(40, 30, QImage::Format_RGB32);
  small.fill(Qt::red);
  ASSERT_TRUE(small.save(root_.path() + "/i00102.Bmp", "BMP"));
  ASSERT_TRUE(CrushFile(root_.path() + "/i00102.Bmp", SDPath + "BibleLnd/i00102.Qel"));
  SetBibleLandPath();
  const QStringList lines = LoadStoryLines(BibleLandPath, "Eng");
  TShowBibleStory story;
  // Taken before a picture is loaded, as the size the large picture must not change.
  const QSize before = story.size();
  story.FormInit(0, &lines);
  story.show();
  QApplication::processEvents();
  EXPECT_EQ(story.size(), before) << "the dialog keeps its size: its text and buttons stay in reach";
  const QSize least = story.layout()->minimumSize();
  EXPECT_TRUE(least.width() <= before.width() && least.height() <= before.height())
      << "the picture makes the dialog no larger: " << least.width() << "x" << least.height();
  const QPixmap shown = story.Image()->pixmap();
  ASSERT_FALSE(shown.isNull());
  EXPECT_LE(shown.width(), story.Image()->width());
  EXPECT_LE(shown.height(), story.Image()->height());
  // The height is rounded to whole pixels, and one pixel of it shifts the computed width by about
  // 1800 / height. For a picture shown at 600 x 400 the result is 1800, with a tolerance of 5.5.
  EXPECT_NEAR(shown.width() * 1200.0 / shown.height(), 1800.0, 1800.0 / shown.height() + 1)
      << "not stretched: " << shown.width() << "x" << shown.height();
  story.ShowNext();
  EXPECT_EQ(story.Image()->pixmap().size(), QSize(40, 30)) << "a small picture is not blown up";
}

// A story file as an editor saves it: UTF-8 led by a byte-order mark (the
// program's own editor writes one), or the Windows code page of older
// media. Every story is listed and its accented letters read as written.
TEST_F(PictureStories, AStoryFileWithAByteOrderMarkOrInTheWindowsCodePageReadsWhole) {
  // The byte-order mark is a string literal of its own because a hex escape takes in all hex
  // digits that follow: joined to the text, \xBF would swallow the 0101.
  const struct {
    const char* what;
    QByteArray bytes;
  } files[] = {
      {"UTF-8 with a byte-order mark",
       "\xEF\xBB\xBF"
       "0101 No\xC3\xA9 and the ark\r\n0201 Creation\r\n"},
      {"the Windows code page", "0101 No\xE9 and the ark\r\n0201 Creation\r\n"},
  };
  for (const auto& file : files) {
    Write(SDPath + "BibleLnd/BibleLnd.Eng", file.bytes);
    const QStringList lines = LoadStoryLines(SDPath + "BibleLnd/", "Eng");
    const std::vector<TStoryTitle> titles = StoryTitles(lines);
    ASSERT_EQ(titles.size(), 2u) << file.what;
    EXPECT_EQ(titles[0].title, "Creation") << file.what;
    EXPECT_EQ(titles[1].title, QString::fromUtf8("No\xC3\xA9 and the ark")) << file.what;
    // The story sorts second but must still point to the first line of the file, where its frames
    // begin.
    EXPECT_EQ(titles[1].line, 0) << file.what;
  }
}

TEST_F(PictureStories, OnlyAThirdLanguagesStoriesGiveNoList) {
  WriteStories(SDPath, "Ger");
  Opt.language = "Fre";
  SetBibleLandPath();
  // The folder is accepted although it holds only German stories and French is chosen. The lack
  // shows up in the list alone, so HasStories has to be asked before the list is used.
  EXPECT_EQ(BibleLandPath, SDPath + "BibleLnd/");
  TBibleLand list;
  EXPECT_FALSE(list.HasStories());
}

}  // namespace
