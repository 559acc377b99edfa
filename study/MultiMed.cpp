#include "study/MultiMed.h"

#include <QAudioOutput>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMediaPlayer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>

#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/VB.h"
#include "core/VBForms.h"
#include "core/WinSys.h"
#include "display/TextBoxGui.h"
#include "modules/Common.h"
#include "platform/MediaPlayer.h"
#include "platform/QtMediaPlayer.h"
#include "study/Audio.h"
#include "study/MultiMedRtns.h"

QPointer<TMultiMedia> MultiMediaWindow;

namespace {

constexpr int kFormWidth = 328;
constexpr int kScreenHeight = 320;
constexpr int kPlayerWidth = 300;
constexpr int kPlayerHeight = 30;

const char* const kButtons[] = {"Play", "Pause", "Stop", "Next", "Prev", "Step", "Back"};
constexpr int64_t kStepMilliseconds = 1000;

}  // namespace

TMultiMedia::TMultiMedia(QWidget* parent, const QString& file, const QString& caption, bool video)
    : QDialog(parent), file_(file), video_(video) {
  setObjectName(QStringLiteral("MultiMedia"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(caption.isEmpty() ? QFileInfo(file).fileName() : caption);
  screen_ = new QVideoWidget(this);
  screen_->setObjectName(QStringLiteral("VideoScreen"));
  player_ = new QMediaPlayer(this);
  output_ = new QAudioOutput(this);
  player_->setAudioOutput(output_);
  player_->setVideoOutput(screen_);
  auto* buttons = new QWidget(this);
  buttons->setObjectName(QStringLiteral("MediaPlayer"));
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  for (const char* name : kButtons) {
    auto* button = new QPushButton(QString::fromLatin1(name), buttons);
    button->setObjectName(QStringLiteral("Cmd") + QLatin1String(name));
    // Tab moves between the buttons and Space presses one: a reader who
    // works from the keyboard, or with a screen reader, runs the player too.
    button->setFocusPolicy(Qt::StrongFocus);
    row->addWidget(button);
    // A click on a button means the reader is in charge: the end of the
    // medium no longer closes the window. Stop closes it.
    connect(button, &QPushButton::clicked, this, [this, name = QString::fromLatin1(name)] {
      clicked_ = true;
      if (name == QLatin1String("Play")) player_->play();
      if (name == QLatin1String("Pause")) player_->pause();
      if (name == QLatin1String("Stop")) close();
      if (name == QLatin1String("Next")) player_->setPosition(player_->duration());
      if (name == QLatin1String("Prev")) player_->setPosition(0);
      if (name == QLatin1String("Step")) player_->setPosition(player_->position() + kStepMilliseconds);
      if (name == QLatin1String("Back"))
        player_->setPosition(std::max<int64_t>(0, player_->position() - kStepMilliseconds));
    });
  }
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 5);
  column->addWidget(screen_);
  column->addWidget(buttons, 0, Qt::AlignHCenter);
  buttons->setFixedSize(kPlayerWidth, kPlayerHeight);
  connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
    if (status == QMediaPlayer::EndOfMedia && !clicked_) close();
  });
  connect(player_, &QMediaPlayer::errorOccurred, this,
          [this](QMediaPlayer::Error, const QString& text) { Failed(text); });
  Layout();
}

TMultiMedia::~TMultiMedia() {
  if (MultiMediaWindow == this) MultiMediaWindow = nullptr;
}

QPushButton* TMultiMedia::Button(const QString& name) const {
  return findChild<QPushButton*>(QStringLiteral("Cmd") + name);
}

void TMultiMedia::Layout() {
  // A sound has no screen: the buttons move up and the window shrinks.
  screen_->setVisible(video_);
  screen_->setFixedHeight(video_ ? kScreenHeight : 0);
  setFixedSize(kFormWidth, (video_ ? kScreenHeight : 0) + kPlayerHeight + 45);
}

void TMultiMedia::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (started_) return;
  started_ = true;
  // Started once the window is up, so that a failure can close it.
  QTimer::singleShot(0, this, &TMultiMedia::FormShowRtn);
}

void TMultiMedia::FormShowRtn() {
  clicked_ = false;
  SetFormDefaults(this);
  if (const TMdiLink* main = MdiForm()) BottomRightChild(this, main->ChildArea());
  if (!QFileInfo::exists(file_)) {
    Failed(QStringLiteral("The file does not exist."));
    return;
  }
  // A sound has nothing to show: without a sound device it would "play"
  // to its end in silence and the window close as if it had been heard. A
  // video still shows its pictures.
  if (Platform::MediaPlayer* sound = Platform::CurrentMediaPlayer();
      !video_ && sound != nullptr && !sound->HasSoundOutput()) {
    Failed(QString::fromLatin1(Platform::QtMediaPlayer::kNoSoundDevice));
    return;
  }
  player_->setSource(QUrl::fromLocalFile(file_));
  player_->play();
}

void TMultiMedia::Failed(const QString& text) {
  if (failed_ || !isVisible()) return;
  // The player goes on reporting the same failure while the box is up (a
  // stream it cannot read reports twice); one box tells the reader.
  failed_ = true;
  player_->blockSignals(true);
  player_->stop();
  (void)MessageBox(text.isEmpty() ? QStringLiteral("The medium cannot be played.") : text, mtError, 0, file_);
  close();
}

void TMultiMedia::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TMultiMedia::closeEvent(QCloseEvent* event) {
  // The player stops before the window goes; nothing it reports then matters.
  player_->blockSignals(true);
  player_->stop();
  if (MultiMediaWindow == this) MultiMediaWindow = nullptr;
  QDialog::closeEvent(event);
}

void TMultiMedia::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Restored from the minimised state: the layout again, normal state.
  if (event->type() == QEvent::WindowStateChange && !(windowState() & Qt::WindowMinimized) &&
      (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized)) {
    Layout();
    setWindowState(Qt::WindowNoState);
  }
}

void MultiMediaFormInit(const QString& file, const QString& caption) {
  MultiMediaClose();
  const TMdiLink* main = MdiForm();
  auto* form = new TMultiMedia(main != nullptr ? main->window : nullptr, file, caption,
                               MultiMediaType(MultiMediaExtension(file)) == mkVideo);
  MultiMediaWindow = form;
  (void)ShowForm(form);
}

void MultiMediaClose() {
  if (MultiMediaWindow.isNull()) return;
  MultiMediaWindow->close();
  for (int pass = 0; pass < 100 && !MultiMediaWindow.isNull(); ++pass) Doevents();
  MultiMediaWindow = nullptr;
}

namespace {

QString MediaFile(uint8_t noteType, int32_t notePtr, uint8_t secondType, int32_t secondPtr, int32_t number) {
  QString file = GetMultiMediaPath(noteType, notePtr, number);
  if (file.isEmpty()) file = GetMultiMediaPath(secondType, secondPtr, number);
  return file;
}

}  // namespace

bool ShowMultiMedia(uint8_t noteType, int32_t notePtr, uint8_t secondType, int32_t secondPtr, int32_t number,
                    const QString& caption) {
  const QString file = MediaFile(noteType, notePtr, secondType, secondPtr, number);
  if (file.isEmpty()) return false;
  MultiMediaFormInit(file, caption);
  return true;
}

bool SoundPlayer(uint8_t noteType, int32_t notePtr, uint8_t secondType, int32_t secondPtr, int32_t number,
                 const QString& caption) {
  MultiMediaClose();
  const QString file = MediaFile(noteType, notePtr, secondType, secondPtr, number);
  if (file.isEmpty()) return false;
  if (GetMultiMediaNoteType(MultiMediaExtension(file)) == SMP && AsyncSoundPlayer(file)) return true;
  try {
    MultiMediaFormInit(file, caption);
  } catch (const std::exception&) {
    SignalContinue(QStringLiteral("Invalid WAV format file: ") + file, mtWarning);
    return false;
  }
  return true;
}
