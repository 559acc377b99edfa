#pragma once
// TMdiChild: the text window, in which module text is read. This is its
// first form: a Bible passage window (kind ctVSN) that shows the chapter of
// its verse in its text control, read from the engine verse by verse. The
// other kinds, the window's tool and tab bars, its menus, history, reload
// and synchronised scrolling join it as they are built.
//
// A text window is a top-level window owned by the main window (the
// non-MDI mode): it stays above the main window and moves with it. GUI
// thread only.

#include <QRect>
#include <QString>

#include "core/QelTypes.h"
#include "core/VBForms.h"
#include "display/MwpCntrl.h"

class TRichBox;

class TMdiChild : public TForm {
 public:
  // Owned by `main` (may be null in tests).
  explicit TMdiChild(QWidget* main);
  ~TMdiChild() override;

  TRichBox* MWPBox() const { return box_; }

  // The window's data (named as the desktop records name them).
  TChildType FormId = ctVSN;
  QString NoteLang;
  uint8_t NoteType = ntUndefined;
  int32_t NotePtr = -1;
  int32_t NoteNmbr = -1;
  int32_t VersionId = -1;
  TAltVersion AltVersionIds;
  uint8_t DisplayFlags = 0;
  QString ChildCaption;
  bool Initialised = false;

  // Fills the window for its kind and verse: for a passage window the
  // chapter of the verse in the Bible version (its title, then one
  // paragraph per verse). False, with the window left empty, when the kind
  // is not shown yet or the module cannot be selected.
  bool FormInit(TChildType kind, const QString& noteLang, uint8_t noteType, int32_t notePtr, int32_t noteNmbr,
                int32_t version, const TAltVersion& altVersions, uint8_t displayFlags);

  // The paragraphs the window shows (its title first).
  const QStringList& Paragraphs() const { return paragraphs_; }

 protected:
  // CM_SetChildFocus: the window comes to the front with its text control
  // focused.
  bool event(QEvent* event) override;

 private:
  TRichBox* box_ = nullptr;
  TMwpCntrl document_;
  QStringList paragraphs_;
};

// Makes a text window of the kind with the main window as owner, at the
// bounds (an empty rectangle: placed by the window system), minimised when
// asked. The window is not filled (FormInit) nor shown.
TMdiChild* MdiMake(QWidget* main, TChildType kind, bool minimised, const QRect& bounds, uint8_t noteType,
                   int32_t notePtr);
