#include "platform/QtMediaPlayer.h"

#include <gtest/gtest.h>
#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>

#include "tests/support/TestSupport.h"

namespace {

// Whatever the machine's playback can do (this one may have no audio
// device at all), a play comes back: played, stopped or failed.
TEST(QtMediaPlayer, APlayAlwaysComesBack) {
  Platform::QtMediaPlayer player;
  EXPECT_FALSE(player.Open(QStringLiteral("/nonexistent/Ge1.wav")));
  EXPECT_FALSE(player.ErrorText().isEmpty());
  (void)player.Open(TestSupport::SourceDir() + QStringLiteral("/tests/study/data/AudioBible/Av/Ge2.wav"));
  QElapsedTimer clock;
  clock.start();
  const bool played = player.PlayStretch(500, 1500);
  EXPECT_LT(clock.elapsed(), 3 * Platform::QtMediaPlayer::kStallMilliseconds);
  EXPECT_TRUE(played || !player.ErrorText().isEmpty()) << "a failed play says why";
  if (QMediaDevices::audioOutputs().isEmpty()) {
    EXPECT_FALSE(played) << "nothing can be heard: the play fails rather than running silently";
    EXPECT_EQ(player.ErrorText(), QString::fromLatin1(Platform::QtMediaPlayer::kNoSoundDevice));
  }
  player.Stop();
  player.Close();
}

// A sound played from memory (the sound test, a lexicon word) fails the same
// way where nothing can be heard, so that the sound test does not take
// silence for a working sound card.
TEST(QtMediaPlayer, ASoundComesBackAndFailsWhereNothingCanBeHeard) {
  Platform::QtMediaPlayer player;
  const QByteArray wave = TestSupport::ReadAll(TestSupport::SourceDir() +
                                               QStringLiteral("/tests/study/data/AudioBible/Av/Ge2.wav"));
  ASSERT_FALSE(wave.isEmpty());
  const bool played = player.PlaySound(wave, true);
  EXPECT_TRUE(played || !player.ErrorText().isEmpty()) << "a failed sound says why";
  if (QMediaDevices::audioOutputs().isEmpty()) {
    EXPECT_FALSE(played) << "nothing can be heard";
    EXPECT_EQ(player.ErrorText().toStdString(), Platform::QtMediaPlayer::kNoSoundDevice);
  }
  player.Stop();
}

}  // namespace
