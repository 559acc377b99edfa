#pragma once
// The Annotate Bible Text dialog: the reader selects words of a verse in
// the dialog's text control and gives them a style (the style list) or a
// colour (the colour grid). Every change can be undone while the dialog is
// open; OK stores the annotation (Markup.h), Clear removes it at once,
// Cancel leaves it as it was. The decisions are Markup.h's; the dialog
// shows the text and passes the selection on.
//
// Only Bible versions are annotated: FormInit for another module closes the
// dialog at once. GUI thread only.

#include <QStringList>
#include <cstdint>
#include <vector>

#include "core/QelTypes.h"
#include "core/VBForms.h"
#include "display/MwpCntrl.h"

class QListWidget;
class QPushButton;
class QToolButton;
class TRichBox;
class TStaticText;
class TMdiChild;

class TAnnotate : public TForm {
 public:
  explicit TAnnotate(QWidget* parent = nullptr);

  // The verse to annotate and the text control's background colour; shows
  // the stored annotation, else the verse's text. False for a module that
  // is not a Bible version (nothing to show).
  bool FormInit(uint8_t noteType, TNotePtr notePtr, int32_t verse, TColour background);

  // The text as it will be stored (external form, one line).
  QString CurrentText() const { return current_.join(QLatin1Char(' ')); }
  TRichBox* TextControl() const { return box_; }
  QListWidget* TextStyles() const { return styles_; }
  QPushButton* CmdUndo() const { return cmdUndo_; }
  QPushButton* CmdOK() const { return cmdOk_; }

  // The commands (the tests call them as the buttons do).
  void TextColoursClick(int colour);
  void TextStylesClick(int style);
  void CmdUndoClick();
  void CmdClearClick();
  void CmdOKClick();

  void FormKeyDown(int& key, int shiftState) override;

 private:
  void LoadMwpBox(const QString& text);
  QString PlainVerseText() const;
  void AddStyle(int style, int colour);
  void EnableControls();

  uint8_t noteType_ = VSN;
  TNotePtr notePtr_ = 0;
  int32_t verse_ = 0;
  TColour background_ = 0;
  QStringList current_;
  QString opening_;
  std::vector<QStringList> undo_;
  TRichBox* box_ = nullptr;
  TMwpCntrl document_;
  TStaticText* boxLab_ = nullptr;
  TStaticText* coloursLab_ = nullptr;
  TStaticText* stylesLab_ = nullptr;
  std::vector<QToolButton*> colours_;
  QListWidget* styles_ = nullptr;
  QPushButton* cmdUndo_ = nullptr;
  QPushButton* cmdClear_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
};

// The text window's Annotate command: the dialog for the window's verse,
// shown modally; the window shows the verse again afterwards.
void AnnotateVerse(TMdiChild& window);
