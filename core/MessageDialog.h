#pragma once
// The program's own message box, which every error, warning, status report
// and yes/no question of the program goes through, and the box seam that
// puts it behind platform/Boxes.h for the headless units.
//
// A box shows an icon, the text and one to three buttons: OK (or Yes), then
// No (or Cancel), then Help. Enter presses the first, Esc the second (the
// first when there is only one), F1 Help, and a button's access letter
// pressed alone that button. GUI thread only.

#include <QString>
#include <cstdint>

#include "core/VBForms.h"
#include "platform/Boxes.h"

class QLabel;
class QPushButton;
class TStaticText;

class TMessageDialog : public TForm {
 public:
  explicit TMessageDialog(QWidget* parent = nullptr);

  // Lays the box out for a text: dialog type 0 warning, 1 error,
  // 2 information, 3 question (with a Help button when helpTopic is not 0);
  // button flag 8 turns a question's No into Cancel. The box grows by the
  // lines the text needs beyond two.
  void FormInit(const QString& text, const QString& caption, uint8_t helpTopic, uint8_t dialogType,
                uint16_t buttonFlags);

  // Where the answer goes: 6 after OK or Yes, 7 after No or Cancel. It is
  // set to 7 when the box is laid out, so a box closed without a button
  // (title bar, Alt+F4) answers No, never an earlier box's answer.
  void SetAnswerTarget(int* answer) { answer_ = answer; }
  // Set to whether a button (or its key) answered: false for a box closed
  // by its title bar or Alt+F4.
  void SetAnsweredTarget(bool* answered) { answered_ = answered; }

  void FormKeyDown(int& key, int shiftState) override;

  // For tests and pictures.
  QPushButton* CmdYes() const { return cmdYes_; }
  QPushButton* CmdNo() const { return cmdNo_; }
  QPushButton* CmdHelp() const { return cmdHelp_; }
  TStaticText* FormText() const { return formText_; }
  int LineCount() const { return lineCount_; }

  // The number of lines a text of the given width needs in a text field of
  // width f: ((w x 135 div 100 + f - 1) div f) + 1, at least 2.
  static int LinesForWidth(int textWidth, int fieldWidth);

  // Design sizes.
  static constexpr int kTextWidth = 557;
  static constexpr int kButtonWidth = 75;
  static constexpr int kButtonHeight = 25;

 private:
  void Answer(int value);

  QLabel* image_ = nullptr;
  TStaticText* formText_ = nullptr;
  QPushButton* cmdYes_ = nullptr;
  QPushButton* cmdNo_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
  uint8_t helpTopic_ = 0;
  int* answer_ = nullptr;
  bool* answered_ = nullptr;
  int lineCount_ = 2;
};

// Shows the program's message box modally and returns the answer: 6 for
// OK or Yes, 7 for No, Cancel or a box closed without a button (`answered`,
// when given, tells the last from the others).
int MessageDialogRtn(const QString& text, const QString& caption, uint8_t helpTopic, uint8_t dialogType,
                     uint16_t buttonFlags, bool* answered = nullptr);

// The box seam of the windowed program: the program's boxes through
// MessageDialogRtn, the plain system boxes through the toolkit's message
// box. The cursor is the arrow while a box is shown, and the top dialog
// comes to the front afterwards. A yes/no question closed without a button
// answers Cancel, which every caller that only asks for Yes takes as No.
class TProgramBoxes : public Platform::BoxSeam {
 public:
  int Show(const Platform::BoxRequest& request) override;
};

// Installs one TProgramBoxes as the box seam (start-up of the windowed
// program).
void InstallProgramBoxes();
