#pragma once
// The Bible picture stories in their picture form: TBibleLand lists the
// stories of the story file (study/BibleLndRtns.h), TShowBibleStory shows
// one story frame by frame, a picture above its text, with Previous and
// Next. Next on the last frame returns to the list. A frame's picture is
// shown whole within the dialog: one larger than the room for it shrinks,
// keeping its proportions, so the dialog keeps its size; one that is missing
// or damaged is named in its place. GUI thread only.

#include <QPixmap>
#include <QStringList>

#include "core/VBForms.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TBibleLand : public TForm {
 public:
  explicit TBibleLand(QWidget* parent = nullptr);
  // False when there is no story to list: the dialog then closes once shown.
  bool HasStories() const;
  QListWidget* StoryList() const { return list_; }
  // Shows the selected story (hiding the list meanwhile).
  void CmdOKClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QStringList lines_;
  QLabel* title_ = nullptr;
  QListWidget* list_ = nullptr;
};

class TShowBibleStory : public TForm {
 public:
  explicit TShowBibleStory(QWidget* parent = nullptr);
  // The story whose first frame is line `first` of the (borrowed) lines.
  void FormInit(int first, const QStringList* lines);
  void FormKeyDown(int& key, int shiftState) override;

  void ShowNext();
  void ShowPrevious();
  int Frame() const { return frame_; }
  QLabel* Image() const { return image_; }
  QPlainTextEdit* StoryText() const { return text_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SetUpFrame();
  // The frame's picture fitted to the room the dialog gives it.
  void FitPicture();

  const QStringList* lines_ = nullptr;
  int first_ = 0;
  int last_ = 0;
  int frame_ = 0;
  QPixmap picture_;
  QString missingPicture_;  // the frame's picture file when it cannot be shown
  QLabel* image_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  QPushButton* previous_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* exit_ = nullptr;
  QPushButton* help_ = nullptr;
};
