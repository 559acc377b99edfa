#pragma once
// The media window, "Show Video*" (TMultiMedia): plays one video, movie or
// sound file with the player's buttons (Play, Pause, Stop, Next, Prev,
// Step, Back) under a screen that only a video shows. Only one exists at a
// time (MultiMediaWindow); opening another medium closes the first. The
// window closes itself at the end of the medium unless a button was
// pressed, on Esc and on Stop; a medium that cannot be opened or played is
// reported in a box headed by the file name and the window closes.
//
// Also the media links of the text windows: ShowMultiMedia shows a media
// note, SoundPlayer plays a sound note. GUI thread only.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <cstdint>

class QMediaPlayer;
class QAudioOutput;
class QVideoWidget;
class QPushButton;
class QWidget;

class TMultiMedia : public QDialog {
 public:
  // The medium and the caption (the file name when empty); `video` shows
  // the screen.
  TMultiMedia(QWidget* parent, const QString& file, const QString& caption, bool video);
  ~TMultiMedia() override;

  QVideoWidget* VideoScreen() const { return screen_; }
  QMediaPlayer* Player() const { return player_; }
  QPushButton* Button(const QString& name) const;
  bool IsVideo() const { return video_; }
  bool Clicked() const { return clicked_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Layout();
  void FormShowRtn();
  void Failed(const QString& text);

  QString file_;
  bool video_ = false;
  bool started_ = false;
  bool clicked_ = false;
  bool failed_ = false;  // reported; later reports of the player are not
  QVideoWidget* screen_ = nullptr;
  QMediaPlayer* player_ = nullptr;
  QAudioOutput* output_ = nullptr;
};

// The open media window, nullptr when none.
extern QPointer<TMultiMedia> MultiMediaWindow;

// Closes an open media window, then shows the file in a new one (modal,
// freed when it closes).
void MultiMediaFormInit(const QString& file, const QString& caption);
// Closes the media window when one is open and waits until it is gone.
void MultiMediaClose();

// The media file `number` of the first module, else of the second
// (GetMultiMediaPath), shown in the media window; False when neither has it.
bool ShowMultiMedia(uint8_t noteType, int32_t notePtr, uint8_t secondType, int32_t secondPtr, int32_t number,
                    const QString& caption);
// The same file: a wave sound is played without waiting, anything else (or
// a sound that cannot be started) goes to the media window. False when no
// file was found or it could not be handled ("Invalid WAV format file: ").
bool SoundPlayer(uint8_t noteType, int32_t notePtr, uint8_t secondType, int32_t secondPtr, int32_t number,
                 const QString& caption);
