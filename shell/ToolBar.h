#pragma once
// The Configure Button dialog (TToolBar): gives a tool bar button a command
// or a hypertext link, an icon and, from the thirteenth button on, a key of
// the user's choice; or clears, deletes or restores it. The dialog only
// collects the choice; TToolBarArea::UpdateButton stores it. GUI thread
// only.

#include <QString>
#include <cstdint>

#include "core/VBForms.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class TMdiForm;
class TStaticText;
class TToolBarArea;

// The short-cut field's text for a key pressed in it: only keys held with
// Shift or Ctrl are taken (Alt alone is refused); a text of one character
// (a modifier pressed alone) leaves the field empty.
QString ShortCutFieldText(int virtualKey, int shiftState);

// OK is enabled when a command is chosen or a hypertext is given, and an
// icon is chosen.
bool ConfigureButtonCanConfirm(bool commandChosen, const QString& hypertext, bool iconChosen);

class TToolBar : public TForm {
 public:
  TToolBar(TMdiForm& main, TToolBarArea& toolBar);

  // Shows the dialog modally for button `index` and frees it.
  static void Configure(TMdiForm& main, TToolBarArea& toolBar, int index);

  // Prepares the dialog for the button; with `restoreDefault` the button is
  // given its standard command at once (without closing).
  void FormInit(int index, bool restoreDefault);

  void FormKeyDown(int& key, int shiftState) override;

  QListWidget* ButtonIcons() const { return icons_; }
  QListWidget* MenuList() const { return commands_; }
  QLineEdit* ShortCutKey() const { return shortCut_; }
  QLineEdit* HyperText() const { return hypertext_; }
  QLineEdit* ButtonHintText() const { return hint_; }
  QPushButton* CmdOK() const { return ok_; }
  QPushButton* CmdDelete() const { return delete_; }
  QPushButton* CmdClear() const { return clear_; }
  QPushButton* CmdDefault() const { return default_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowRoutine();
  void IconChosen();
  void CommandChosen();
  void UpdateOk();
  uint8_t ChosenCommand() const;
  QString ChosenIcon() const;
  QString ButtonCaption() const;
  void OkClick();
  void DeleteClick();
  void ClearClick();
  void DefaultClick(bool close);

  TMdiForm& main_;
  TToolBarArea& toolBar_;
  int index_ = 0;
  QToolButton* preview_ = nullptr;
  QListWidget* icons_ = nullptr;
  QListWidget* commands_ = nullptr;
  QLineEdit* shortCut_ = nullptr;
  QLineEdit* hypertext_ = nullptr;
  QLineEdit* hint_ = nullptr;
  TStaticText* iconsLabel_ = nullptr;
  TStaticText* commandsLabel_ = nullptr;
  TStaticText* shortCutLabel_ = nullptr;
  TStaticText* hypertextLabel_ = nullptr;
  TStaticText* hintLabel_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* exit_ = nullptr;
  QPushButton* help_ = nullptr;
  QPushButton* default_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* clear_ = nullptr;
};
