#include "study/MultiMed.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMediaPlayer>
#include <QPushButton>
#include <QVideoWidget>

#include "platform/MediaPlayer.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

namespace {

const QString kSound = QStringLiteral("/tests/study/data/AudioBible/Av/Ge2.wav");

TEST(MediaWindow, ASoundShowsOnlyThePlayersButtonsAVideoItsScreen) {
  TMultiMedia sound(nullptr, TestSupport::SourceDir() + kSound, QString(), false);
  EXPECT_FALSE(sound.VideoScreen()->isVisibleTo(&sound));
  EXPECT_EQ(sound.VideoScreen()->height(), 0);
  EXPECT_EQ(sound.windowTitle(), "Ge2.wav") << "the file name when no caption is given";
  for (const char* name : {"Play", "Pause", "Stop", "Next", "Prev", "Step", "Back"})
    EXPECT_NE(sound.Button(name), nullptr) << name;
  TMultiMedia video(nullptr, "film.avi", "A film", true);
  EXPECT_TRUE(video.VideoScreen()->isVisibleTo(&video));
  EXPECT_EQ(video.windowTitle(), "A film");
  EXPECT_EQ(video.height() - sound.height(), 320);
  EXPECT_EQ(video.width(), 328);
}

TEST(MediaWindow, AMediumThatCannotBeOpenedIsReportedAndTheWindowCloses) {
  ErrorCapture capture;
  MultiMediaFormInit("/nonexistent/m00001.avi", "Film");
  EXPECT_TRUE(MultiMediaWindow.isNull());
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_EQ(capture.boxes.shown[0].caption, "/nonexistent/m00001.avi");
}

// Without a sound device a sound would "play" to its end in silence and the
// window close as if it had been heard: the reader is told instead. A
// video still shows its pictures.
TEST(MediaWindow, ASoundWhereThereIsNoSoundDeviceIsReportedNotPlayedInSilence) {
  ErrorCapture capture;
  Platform::MemoryMediaPlayer player;
  player.soundOutput = false;
  Platform::ScopedMediaPlayer installed(&player);
  MultiMediaFormInit(TestSupport::SourceDir() + kSound, "Genesis 2");
  EXPECT_TRUE(MultiMediaWindow.isNull());
  ASSERT_EQ(capture.BoxTexts(), QStringList{"No sound device was found on this computer"});
  EXPECT_EQ(capture.boxes.shown[0].caption, TestSupport::SourceDir() + kSound);

  TMultiMedia video(nullptr, TestSupport::SourceDir() + kSound, QString(), true);
  video.show();
  QApplication::processEvents();
  EXPECT_TRUE(video.isVisible());
  EXPECT_EQ(capture.boxes.shown.size(), 1u);
  video.close();
}

// A stream the player cannot read is reported more than once, the next
// report coming while the reader still looks at the box of the first: one
// box tells the reader, and the window closes.
TEST(MediaWindow, AFailureReportedAgainWhileItsBoxIsUpGivesOneBox) {
  ErrorCapture capture;
  struct TBoxesWhilePlaying : Platform::BoxSeam {
    int Show(const Platform::BoxRequest& request) override {
      texts << request.text;
      if (window != nullptr && texts.size() == 1)
        Q_EMIT window->Player()->errorOccurred(QMediaPlayer::ResourceError, "Internal data stream error.");
      return Platform::DefaultAnswer(request.buttons);
    }
    TMultiMedia* window = nullptr;
    QStringList texts;
  } boxes;
  Platform::ScopedBoxSeam seam(&boxes);
  TMultiMedia window(nullptr, "/nonexistent/m00008.avi", QString(), true);
  boxes.window = &window;
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(boxes.texts.join(" | "), "The file does not exist.");
  EXPECT_FALSE(window.isVisible());
}

TEST(MediaWindow, OpeningAnotherMediumClosesTheFirstWindow) {
  ErrorCapture capture;
  auto* first = new TMultiMedia(nullptr, TestSupport::SourceDir() + kSound, QString(), false);
  first->setAttribute(Qt::WA_DeleteOnClose, true);
  QPointer<TMultiMedia> watch(first);
  MultiMediaWindow = first;
  first->show();
  MultiMediaFormInit("/nonexistent/m00002.mpg", QString());
  QApplication::processEvents();
  EXPECT_TRUE(watch.isNull() || !watch->isVisible());
  EXPECT_TRUE(MultiMediaWindow.isNull());
  // Stop and Esc close the window themselves.
  TMultiMedia stopped(nullptr, TestSupport::SourceDir() + kSound, QString(), false);
  stopped.show();
  stopped.Button("Stop")->click();
  EXPECT_FALSE(stopped.isVisible());
  EXPECT_TRUE(stopped.Clicked());
}

// Without a mouse the player is run from the keyboard: the first button
// has the focus, Tab moves on and Space presses the button.
TEST(MediaWindow, ThePlayersButtonsWorkFromTheKeyboard) {
  TMultiMedia window(nullptr, TestSupport::SourceDir() + kSound, QString(), false);
  window.show();
  window.activateWindow();
  QApplication::processEvents();
  EXPECT_EQ(window.focusWidget(), window.Button("Play"));
  TestSupport::PressKey(&window, Qt::Key_Tab);
  TestSupport::PressKey(&window, Qt::Key_Tab);
  ASSERT_EQ(window.focusWidget(), window.Button("Stop"));
  TestSupport::PressKey(&window, Qt::Key_Space);
  EXPECT_TRUE(window.Clicked());
  EXPECT_FALSE(window.isVisible()) << "Stop closes the window";
}

}  // namespace
