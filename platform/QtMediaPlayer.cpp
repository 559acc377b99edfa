/*
 * Plays recordings and in-memory sounds through two separate Qt players, and turns their
 * asynchronous signals into calls that return when the work is done. A waiting call runs a local
 * event loop and leaves its address in the shared state, so that Stop or the error handler,
 * running inside that loop, can quit it. The waiting call then drops its connections and clears
 * the address before its loop goes out of scope. The state is made by the first call that needs to
 * load or play; queries before that answer zero or an empty text.
 */
#include "platform/QtMediaPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QBuffer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace Platform {

struct QtMediaPlayer::TState {
  QMediaPlayer player;
  QAudioOutput output;
  QMediaPlayer soundPlayer;
  QAudioOutput soundOutput;
  QBuffer soundBuffer;
  // Shared by recordings and sounds: Open, PlayStretch and PlaySound clear it, so it tells only of
  // the latest of them.
  QString error;
  // The loop a waiting call runs in, nullptr when none waits.
  QEventLoop* waiting = nullptr;
  // Kept apart from `waiting` because a sound can be waited for while a stretch is waiting too,
  // each in its own loop.
  QEventLoop* waitingSound = nullptr;
};

namespace {

// Runs `loop` until it is quit, or until `watch` finds no progress.
void RunUntil(QEventLoop& loop, QObject* context, const std::function<bool()>& stalled) {
  QTimer watchdog(context);
  // The callers multiply their count of idle ticks by this same 250 to get milliseconds, so the
  // numbers must change together.
  watchdog.setInterval(250);
  QObject::connect(&watchdog, &QTimer::timeout, &loop, [&] {
    if (stalled()) loop.quit();
  });
  watchdog.start();
  loop.exec();
}

}  // namespace

// Defined here, like the destructor, because the unique_ptr member needs the complete TState,
// which the header only declares.
QtMediaPlayer::QtMediaPlayer() = default;

// The media playback starts on first use, so a start that plays nothing
// does not pay for it.
QtMediaPlayer::TState& QtMediaPlayer::State() {
  if (state_) return *state_;
  state_ = std::make_unique<TState>();
  state_->player.setAudioOutput(&state_->output);
  state_->soundPlayer.setAudioOutput(&state_->soundOutput);
  QObject::connect(&state_->player, &QMediaPlayer::errorOccurred, &state_->player,
                   [this](QMediaPlayer::Error, const QString& text) {
                     state_->error = text.isEmpty() ? QStringLiteral("Media player error") : text;
                     // Ends the wait at once; the waiting call then finds the error text set and
                     // returns false.
                     if (state_->waiting) state_->waiting->quit();
                   });
  QObject::connect(&state_->player, &QMediaPlayer::positionChanged, &state_->player, [this](qint64 position) {
    if (positionChanged) positionChanged(position);
  });
  return *state_;
}

QtMediaPlayer::~QtMediaPlayer() = default;

bool QtMediaPlayer::Open(const QString& file) {
  TState& s = State();
  s.error.clear();
  s.player.setSource(QUrl::fromLocalFile(file));
  QEventLoop loop;
  s.waiting = &loop;
  const QMetaObject::Connection status =
      QObject::connect(&s.player, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus) {
        const QMediaPlayer::MediaStatus now = s.player.mediaStatus();
        if (now != QMediaPlayer::LoadingMedia && now != QMediaPlayer::NoMedia) loop.quit();
      });
  // With the loop as its context, the timer dies with it and cannot fire into a loop that has
  // gone.
  QTimer::singleShot(kOpenMilliseconds, &loop, &QEventLoop::quit);
  // A quit before exec has no effect, so the loop is entered only while loading is still going on;
  // otherwise a source that was settled at once would wait out the whole time limit.
  if (s.player.mediaStatus() == QMediaPlayer::LoadingMedia) loop.exec();
  QObject::disconnect(status);
  s.waiting = nullptr;
  // These two texts only fill in where the error handler has left none, so the player's own
  // message wins.
  if (s.error.isEmpty() && s.player.mediaStatus() == QMediaPlayer::InvalidMedia)
    s.error = QStringLiteral("Cannot play ") + file;
  if (s.error.isEmpty() && s.player.mediaStatus() == QMediaPlayer::LoadingMedia)
    s.error = QStringLiteral("Timed out opening ") + file;
  return s.error.isEmpty();
}

void QtMediaPlayer::Close() {
  Stop();
  if (state_) state_->player.setSource(QUrl());
}

int64_t QtMediaPlayer::TrackLength() {
  return state_ ? state_->player.duration() : 0;
}

bool QtMediaPlayer::PlayStretch(int64_t from, int64_t to) {
  TState& s = State();
  s.error.clear();
  // Without a sound device the playback runs silently to its end: the
  // reader would hear nothing and never learn why.
  if (!HasSoundOutput()) {
    s.error = QString::fromLatin1(kNoSoundDevice);
    return false;
  }
  QEventLoop loop;
  s.waiting = &loop;
  const QMetaObject::Connection reached =
      QObject::connect(&s.player, &QMediaPlayer::positionChanged, &loop, [&](qint64 position) {
        // Positions are reported in steps, so the play may run a little past `to`; an exact
        // comparison could miss the end.
        if (position >= to) loop.quit();
      });
  const QMetaObject::Connection ended = QObject::connect(
      &s.player, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia) loop.quit();
      });
  s.player.setPosition(from);
  s.player.play();
  int64_t last = -1;
  int stalledTicks = 0;
  RunUntil(loop, &s.player, [&] {
    const int64_t now = s.player.position();
    // `last` starts at -1, so the first tick counts as progress. With 250 ms ticks and a limit of
    // 5000, the count must then reach 20, which a player that never moves does at the 21st tick,
    // after about 5.25 seconds.
    stalledTicks = now == last ? stalledTicks + 1 : 0;
    last = now;
    if (stalledTicks * 250 < kStallMilliseconds) return false;
    s.error = QStringLiteral("Playing made no progress");
    return true;
  });
  QObject::disconnect(reached);
  QObject::disconnect(ended);
  s.waiting = nullptr;
  // Pausing keeps the position, where stopping would set it back to the start.
  s.player.pause();
  // A stretch cut short by Stop leaves no error and so returns true, just like one that reached
  // its end.
  return s.error.isEmpty();
}

void QtMediaPlayer::Stop() {
  if (!state_) return;
  TState& s = *state_;
  // Only asks the loop to quit: the waiting call goes on, and clears its pointer, after control
  // has returned to it.
  if (s.waiting) s.waiting->quit();
  if (s.waitingSound) s.waitingSound->quit();
  s.player.pause();
  s.soundPlayer.stop();
}

int64_t QtMediaPlayer::Position() {
  return state_ ? state_->player.position() : 0;
}

QString QtMediaPlayer::ErrorText() {
  return state_ ? state_->error : QString();
}

bool QtMediaPlayer::PlaySound(const QByteArray& wave, bool wait) {
  TState& s = State();
  s.soundPlayer.stop();
  // The player must let go of the buffer before its bytes are replaced, and the buffer must be
  // closed first because QBuffer ignores setData while it is open.
  s.soundPlayer.setSourceDevice(nullptr);
  s.soundBuffer.close();
  s.soundBuffer.setData(wave);
  if (!s.soundBuffer.open(QIODevice::ReadOnly)) return false;
  s.error.clear();
  // As with a verse: silence would pass for a sound that played.
  if (!HasSoundOutput()) {
    s.error = QString::fromLatin1(kNoSoundDevice);
    return false;
  }
  // The bytes come from the buffer; the URL names no real file and only hints at the format.
  s.soundPlayer.setSourceDevice(&s.soundBuffer, QUrl(QStringLiteral("sound.wav")));
  s.soundPlayer.play();
  // Without waiting, only an error already known at this moment can be returned.
  if (!wait) return s.soundPlayer.error() == QMediaPlayer::NoError;
  QEventLoop loop;
  s.waitingSound = &loop;
  const QMetaObject::Connection ended = QObject::connect(
      &s.soundPlayer, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia) loop.quit();
      });
  const QMetaObject::Connection failed =
      QObject::connect(&s.soundPlayer, &QMediaPlayer::errorOccurred, &loop, [&] { loop.quit(); });
  int64_t last = -1;
  int stalledTicks = 0;
  RunUntil(loop, &s.soundPlayer, [&] {
    const int64_t now = s.soundPlayer.position();
    stalledTicks = now == last ? stalledTicks + 1 : 0;
    last = now;
    return stalledTicks * 250 >= kStallMilliseconds;
  });
  QObject::disconnect(ended);
  QObject::disconnect(failed);
  s.waitingSound = nullptr;
  // Unlike a stretch, a waited sound must have reached its end: one that was stopped or stalled
  // returns false.
  return s.soundPlayer.error() == QMediaPlayer::NoError &&
         s.soundPlayer.mediaStatus() == QMediaPlayer::EndOfMedia;
}

bool QtMediaPlayer::HasSoundOutput() {
  return !QMediaDevices::audioOutputs().isEmpty();
}

void InstallQtMediaPlayer() {
  // Lives as long as the program; never destroyed after the application
  // object has gone.
  static QtMediaPlayer* player = new QtMediaPlayer;
  InstallMediaPlayer(player);
}

}  // namespace Platform
