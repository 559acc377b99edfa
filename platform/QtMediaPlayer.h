#pragma once
// The media player over the system's media playback (Qt Multimedia):
// recordings through a QMediaPlayer with an audio output, sounds in memory
// through a second one reading a buffer. A stretch is played by seeking to
// its start and waiting in a local event loop until the position reaches
// its end, the recording ends, the player reports an error, Stop is called,
// or the position has not moved for kStallMilliseconds (an error: "no
// progress"), so a play always comes back. A stretch or a sound fails at
// once where the system has no sound device. GUI thread only.

#include <memory>

#include "platform/MediaPlayer.h"

namespace Platform {

class QtMediaPlayer : public MediaPlayer {
 public:
  QtMediaPlayer();
  ~QtMediaPlayer() override;
  QtMediaPlayer(const QtMediaPlayer&) = delete;
  QtMediaPlayer& operator=(const QtMediaPlayer&) = delete;

  static constexpr int kStallMilliseconds = 5000;
  static constexpr int kOpenMilliseconds = 10000;
  // The error of a stretch or a sound played where the system has no sound
  // device.
  static constexpr const char* kNoSoundDevice = "No sound device was found on this computer";

  bool Open(const QString& file) override;
  void Close() override;
  int64_t TrackLength() override;
  bool PlayStretch(int64_t from, int64_t to) override;
  void Stop() override;
  int64_t Position() override;
  QString ErrorText() override;
  bool PlaySound(const QByteArray& wave, bool wait) override;
  bool HasSoundOutput() override;

 private:
  struct TState;
  TState& State();
  std::unique_ptr<TState> state_;
};

// Makes the program's player and installs it (for the program's life).
void InstallQtMediaPlayer();

}  // namespace Platform
