#include "study/BibleLnd.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "core/DLLSqsh.h"
#include "core/QelTypes.h"
#include "study/BibleLndRtns.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

class PictureStories : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {CDPath, SDPath, UDPath, Opt.language};
    CDPath = root_.path() + "/cd/";
    SDPath = root_.path() + "/shared/";
    UDPath = root_.path() + "/user/";
    Opt.language = "Eng";
    for (const QString& folder : {CDPath, SDPath, UDPath}) ASSERT_TRUE(QDir().mkpath(folder));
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
    Write(root + "BibleLnd/BibleLnd." + language,
          "0101 The Flood\r\n0102 The ark rests\r\n0201 Creation\r\n");
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(root_.path() + "/i00101.Bmp", "BMP"));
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
  ASSERT_EQ(list.StoryList()->count(), 2);
  EXPECT_EQ(list.StoryList()->item(0)->text(), "Creation") << "sorted by title";
  EXPECT_EQ(list.StoryList()->item(1)->text(), "The Flood");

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
  int key = 40;  // Down
  story.FormKeyDown(key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(story.StoryText()->toPlainText(), "The ark rests");
  EXPECT_TRUE(story.Image()->pixmap().isNull()) << "a frame without its picture shows the text";
  story.ShowNext();
  EXPECT_EQ(story.result(), QDialog::Accepted) << "Next on the last frame goes back to the list";
}

TEST_F(PictureStories, OnlyAThirdLanguagesStoriesGiveNoList) {
  WriteStories(SDPath, "Ger");
  Opt.language = "Fre";
  SetBibleLandPath();
  EXPECT_EQ(BibleLandPath, SDPath + "BibleLnd/");
  TBibleLand list;
  EXPECT_FALSE(list.HasStories());
}

}  // namespace
