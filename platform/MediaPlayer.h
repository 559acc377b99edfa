#pragma once
// The seam through which headless code plays recordings: the audio Bible's
// chapter files (a stretch from one position to another, waited for), the
// lexicon pronunciations and other sounds (whole wave files held in memory,
// waited for or not). The program's start installs a player over the
// system's media playback (QtMediaPlayer.h); tests install a
// MemoryMediaPlayer. With nothing installed nothing plays and every play
// fails with "No media player".
//
// Positions and lengths are milliseconds. A waiting play keeps the windows
// alive (it runs the event loop) and always returns: when the stretch has
// played, when Stop is called (a close of the program, the reader's
// interrupt), when the player reports an error, or when playing makes no
// progress for a while. GUI thread only.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace Platform {

class MediaPlayer {
 public:
  virtual ~MediaPlayer() = default;
  // Opens a recording; False (ErrorText set) when it cannot be opened.
  virtual bool Open(const QString& file) = 0;
  // Closes the open recording; safe when none is open.
  virtual void Close() = 0;
  // The length of the open recording, 0 when unknown or none is open.
  virtual int64_t TrackLength() = 0;
  // Plays the open recording from `from` to `to` and returns when done;
  // False (ErrorText set) on an error. Stop ends it early with True.
  virtual bool PlayStretch(int64_t from, int64_t to) = 0;
  // Ends a stretch or sound being played; safe when nothing plays.
  virtual void Stop() = 0;
  // The position in the open recording.
  virtual int64_t Position() = 0;
  // The last error, empty when the last operation succeeded.
  virtual QString ErrorText() = 0;
  // Plays a whole wave file held in memory; with `wait` returns when it
  // has played. False when it cannot be played.
  virtual bool PlaySound(const QByteArray& wave, bool wait) = 0;
  // Whether the system has a device to play sound on: without one a sound
  // "plays" to its end in silence.
  virtual bool HasSoundOutput() { return true; }

  // Told of every position reached while a stretch plays (not owned by the
  // player; set by whoever shows what is being heard).
  std::function<void(int64_t position)> positionChanged;
};

// Installs the player (not owned; it must outlive its use); nullptr
// restores "no player".
void InstallMediaPlayer(MediaPlayer* player);
// The installed player, nullptr when none.
MediaPlayer* CurrentMediaPlayer();

// Installs a player for the lifetime of the object, then puts the previous
// one back (tests).
class ScopedMediaPlayer {
 public:
  explicit ScopedMediaPlayer(MediaPlayer* player);
  ~ScopedMediaPlayer();
  ScopedMediaPlayer(const ScopedMediaPlayer&) = delete;
  ScopedMediaPlayer& operator=(const ScopedMediaPlayer&) = delete;

 private:
  MediaPlayer* previous_;
};

// A player without sound for tests: recordings are files whose length comes
// from `lengths` (by file name) or 60000; a stretch "plays" by moving the
// position from `from` to `to` in steps of `step` ms, telling
// positionChanged each time and calling `duringPlay` (the test's chance to
// look or to act, e.g. to close the program) after each step, until Stop is
// called. Faults are injected by the `fail...` fields.
class MemoryMediaPlayer : public MediaPlayer {
 public:
  struct TStretch {
    QString file;
    int64_t from = 0;
    int64_t to = 0;
  };

  bool Open(const QString& file) override;
  void Close() override { open.clear(); }
  int64_t TrackLength() override;
  bool PlayStretch(int64_t from, int64_t to) override;
  void Stop() override { stopped = true; }
  int64_t Position() override { return position; }
  QString ErrorText() override { return error; }
  bool PlaySound(const QByteArray& wave, bool wait) override;
  bool HasSoundOutput() override { return soundOutput; }

  QString open;
  int64_t position = 0;
  int64_t step = 500;
  bool stopped = false;
  QString error;
  std::vector<QString> opened;
  std::vector<TStretch> stretches;
  std::vector<QByteArray> sounds;
  std::function<int64_t(const QString& file)> lengths;
  std::function<void()> duringPlay;
  bool failOpen = false;
  // The stretch fails with this error once the position passes failAt.
  int64_t failAt = -1;
  bool failSound = false;
  bool soundOutput = true;
};

}  // namespace Platform
