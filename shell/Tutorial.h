#pragma once
// The getting-started tutorial menu (Help > Getting Started Tutorial, and at
// the end of the start while the user has not turned it off). Its 25
// controls open the tutorial's help file at their topics: the speed buttons
// "F1" to "F12" (topics 1 to 12, with the tool bar's pictures), the menu
// items File to Window (13 to 19) and the buttons Setup, Tutorial,
// Questions, How To, Tips and Toolbar (20 to 25). Its check box ("do not
// show this menu at start") is kept in User.Ini and closes the menu when
// ticked. Texts come from the message file (message 274). GUI thread only.

#include <QString>
#include <array>

#include "core/VBForms.h"

class QCheckBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QToolButton;
class TMdiForm;

// The tutorial's help file: HDPath + "Tutor" + language + ".chm", or the
// English one when the language has none.
QString TutorialHelpFile();

// Opens the tutorial's help file at a topic. There is no compiled-help
// viewer of our own: the file goes to the desktop's viewer for it, and the
// topic is written to the start-up log. False (logged) when there is no
// tutorial file or nothing opened it.
bool ShowTutorialTopic(int contextId);

class TQelTutorial : public TForm {
 public:
  static constexpr int kSpeedButtons = 12;
  static constexpr int kMenuItems = 7;
  static constexpr int kButtons = 6;

  explicit TQelTutorial(TMdiForm& main);

  QToolButton* SpeedButton(int index) const { return speed_[index]; }
  QMenuBar* Menu() const { return menu_; }
  QPushButton* Button(int index) const { return buttons_[index]; }
  QPushButton* CmdExit() const { return exit_; }
  QCheckBox* DoNotShowTutorialMenu() const { return doNotShow_; }
  QLabel* HelpLabel() const { return help_; }

  // Shows the menu for the reader (not modal: the workstation stays usable
  // beside it); it is freed when closed. Nothing under Wine.
  static TQelTutorial* Open(TMdiForm& main);

  // Enter and Esc press Exit.
  void FormKeyDown(int& key, int shiftState) override;

 protected:
  // The menu is not modal, so its keys come here rather than through the
  // modal forms' key preview.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnClick(int contextId);
  void CmdExitClick();

  std::array<QToolButton*, kSpeedButtons> speed_{};
  QMenuBar* menu_ = nullptr;
  std::array<QPushButton*, kButtons> buttons_{};
  QPushButton* exit_ = nullptr;
  QCheckBox* doNotShow_ = nullptr;
  QLabel* help_ = nullptr;
};
