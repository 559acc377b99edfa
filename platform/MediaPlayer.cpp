/*
 * Keeps one shared player pointer, which the install function and ScopedMediaPlayer set and
 * CurrentMediaPlayer returns. MemoryMediaPlayer records its calls and simulates playing by
 * counting, without real time passing.
 */
#include "platform/MediaPlayer.h"

#include <QFileInfo>
#include <algorithm>

#include "platform/Seams.h"

namespace Platform {

namespace {
MediaPlayer* installedPlayer = nullptr;
const TSeamDeclaration playerSeam("MediaPlayer.player", installedPlayer);
}  // namespace

void InstallMediaPlayer(MediaPlayer* player) {
  installedPlayer = player;
}

MediaPlayer* CurrentMediaPlayer() {
  return installedPlayer;
}

// The previous player is saved before the pointer changes; nested scopes must end in reverse
// order.
ScopedMediaPlayer::ScopedMediaPlayer(MediaPlayer* player) : previous_(installedPlayer) {
  installedPlayer = player;
}

ScopedMediaPlayer::~ScopedMediaPlayer() {
  installedPlayer = previous_;
}

bool MemoryMediaPlayer::Open(const QString& file) {
  opened.push_back(file);
  if (failOpen || !QFileInfo::exists(file)) {
    error = QStringLiteral("Cannot open ") + file;
    open.clear();
    return false;
  }
  error.clear();
  open = file;
  position = 0;
  return true;
}

int64_t MemoryMediaPlayer::TrackLength() {
  if (open.isEmpty()) return 0;
  return lengths ? lengths(open) : 60000;
}

bool MemoryMediaPlayer::PlayStretch(int64_t from, int64_t to) {
  stretches.push_back({open, from, to});
  // A Stop from before this call has no effect; one made in a callback ends the loop after that
  // step.
  stopped = false;
  error.clear();
  position = from;
  while (!stopped && position < to) {
    // The last step is cut short: 0 to 1200 by 500 reports 500, 1000, 1200.
    position = std::min(position + step, to);
    if (failAt >= 0 && position > failAt) {
      error = QStringLiteral("Playback failed");
      return false;
    }
    if (positionChanged) positionChanged(position);
    if (duringPlay) duringPlay();
  }
  return true;
}

bool MemoryMediaPlayer::PlaySound(const QByteArray& wave, bool /*wait*/) {
  sounds.push_back(wave);
  if (failSound) {
    error = QStringLiteral("Cannot play the sound");
    return false;
  }
  error.clear();
  return true;
}

}  // namespace Platform
