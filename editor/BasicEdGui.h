#pragma once
// TBasicEditor: the program's own plain-text editor window for the markup of
// notes and source files. One editor edits one item: a note of a note
// module (note type, module, note number) or a text file. Callers never
// make one themselves: every request goes through TB_Edit (display/MdiCTL.h),
// which the program's start points at BasicEditorFormInit.
//
// Several editors may be open at once. They share one place and size (the
// main window's editor bounds), are listed among the child windows and in the
// Window menu, and one of them is the current editor. While any is open the
// main-menu commands that would disturb the edited data are disabled. A
// dialog that hands the editor a file and closes names a return mode; when
// the editor closes it asks the main window to open that dialog again.
//
// Closing an editor whose text changed asks whether to save; a save that
// fails keeps the editor open with its text, so nothing typed is lost.
// Once the program has been asked to end from outside nobody may be there
// to answer: a changed text is then kept for the next start
// (editor/EditRecovery.h) instead of asking, also when the request put a
// question already shown away, and the note or file stays as last saved.
//
// The text lives in the text box MwpBox (a QPlainTextEdit); every offset
// the editor works with counts a line break as CR LF (editor/MBCntrl.h).
// The unit's engine half is editor/BasicEd.h; keys and the pop-up commands
// are in BasicEdKeys.cpp, find and replace in BasicEdFind.cpp. GUI thread
// only.

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "editor/BasicEd.h"
#include "editor/EditDiskFile.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QMouseEvent;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;
struct TNoteModule;
struct TFloatingSource;

// What the editor asks of the main window. The program's start installs the
// main window's answers (InstallEditorHost); without one the editor keeps
// these fields itself, which is what tests of the editor alone want.
class TEditorHost {
 public:
  virtual ~TEditorHost() = default;
  // The place and size every editor takes (the main window keeps them in
  // the desktop); an empty rectangle lets the editor choose.
  virtual QRect EditorBounds() const { return bounds; }
  virtual void SetEditorBounds(const QRect& rectangle) { bounds = rectangle; }
  // Typing a blank past the right margin wraps the line (when wrapping is
  // on); a click that moves a word reformats its paragraph (smart mouse).
  virtual int RightMargin() const { return rightMargin; }
  virtual bool WrapText() const { return wrapText; }
  virtual bool SmartMouseMove() const { return smartMouseMove; }
  // Enables or disables a main-menu item by its component name.
  virtual void SetMenuItemEnabled(const QString& name, bool on) { menuItems[name] = on; }
  // Hides the Quick Study panel (whether it was shown) and shows it again.
  virtual bool HideQuickStudy() { return false; }
  virtual void ShowQuickStudy() {}
  // The spell check's "Ignore Numbers, Filenames, Internet addresses" box,
  // which the main window keeps with the desktop.
  virtual bool IgnoreNumbers() const { return ignoreNumbers; }
  virtual void SetIgnoreNumbers(bool on) { ignoreNumbers = on; }
  // Shows the Customise dialog at its Editor page, where the word lists are
  // chosen (modal).
  virtual void ShowCustomiseEditorPage() { ++customiseShown; }

  QRect bounds;
  int rightMargin = 70;
  bool wrapText = true;
  bool smartMouseMove = true;
  bool ignoreNumbers = true;
  int customiseShown = 0;
  std::map<QString, bool> menuItems;
};
// Installs the main window's answers (not owned); nullptr takes them away.
void InstallEditorHost(TEditorHost* host);
TEditorHost& EditorHost();

class TBasicEditor;

// The pop-up commands whose work belongs to other tools: the auto-format
// pipeline, the note checker, the spell check dialog and the Old English
// updater. Each runs on the editor's text; an item whose tool is not
// installed stays disabled. (Format reflows through Edit_FormFmt and is
// offered once its paragraph formatter is installed.)
struct TEditorCommands {
  // Formats the work space's lines (AutoFormat, converters/AutoFmt.h):
  // False when the user declined; problems are shown below the note.
  std::function<bool(TWorkSpace& workSpace, QStringList& problems)> autoFormat;
  std::function<void(TBasicEditor&)> check;
  std::function<void(TBasicEditor&)> spellCheck;
  std::function<void(TBasicEditor&)> updateOldEnglish;
  // The sermon collection's steps (converters/Sermonix.h), run on its
  // sermons only (ParagraphReflowHooks().isSermon tells them): the dashes
  // before quotation marks mended as a sermon opens, the hymn titles filled
  // in by Save and Exit and Custom, and the sermon link or chain entry that
  // Add Sermonix Sermon Link makes of the number at the caret (a CR LF
  // offset).
  std::function<void(QStringList& lines)> formatSermonQuotes;
  std::function<void(QStringList& lines)> addHymnTitles;
  std::function<void(QStringList& lines, int32_t caretOffset, int32_t noteNumber)> sermonLink;
};
TEditorCommands& EditorCommands();

class TBasicEditor : public QWidget {
 public:
  // FormCreate: the window, its tool bar, text box, panels and pop-up menu,
  // placed at the shared editor bounds; hidden until FormInit.
  explicit TBasicEditor(QWidget* callerForm);
  ~TBasicEditor() override;

  // Loads the item and places the caret: a note when fileName is empty,
  // else the file. An item that cannot be loaded opens with the one line
  // EmptyNoteText. Also run again by Save and exit for the next place of
  // AutoEdit.Lst.
  void FormInit(QWidget* callerForm, uint8_t noteType, int32_t module, int32_t noteNumber,
                const QString& fileName, const QString& findText, int32_t line, int32_t column,
                TEditorReturnMode returnMode);

  TWorkSpace WorkSpace;
  QPointer<QWidget> CallerForm;
  QPointer<QWidget> CallerTextWindow;
  TEditorReturnMode ReturnMode = rmNone;
  QString CaptionText;
  QString BaselineText;   // as loaded or last saved: closing compares with it
  QString LastSavedText;  // when SaveRequired was last cleared
  int64_t SavedLength = 0;
  bool SaveRequired = false;
  QString EmptyNoteText;
  int32_t AutoEditRemaining = 0;
  bool QuickStudyWasOn = false;
  bool InsertMode = true;
  bool FloatingLookup = true;
  TCheckPoints CheckPoints;

  QPlainTextEdit* MwpBox = nullptr;

  // The text as the box holds it, lines joined by CR LF.
  QString Text() const;
  QStringList Lines() const;
  // Saves the item; False (reported, message 128) when it could not be
  // saved: the baseline then stays, so closing asks again.
  bool TBSaveClick();
  void TBSaveState(bool required);
  // Keeps the changed text for the next start (editor/EditRecovery.h);
  // False (reported) when it could not be kept.
  bool KeepChangesForRecovery();
  // Save and exit: saves, then opens the next place of AutoEdit.Lst in this
  // editor or closes it. With a selection, the developer's verb fix runs
  // instead (on a developer's machine only).
  void PopupSaveExitClick();
  // The next place of AutoEdit.Lst (and the note number, line and column
  // it names go into the work space); False when there is none.
  bool AutoErrorEdit(QString& findText);
  static bool IsAutoErrorEdit();

  // The file against the file on disk (BasicEdDisk.cpp), looked at as the
  // editor comes to the front: changed by another program, a text without
  // unsaved changes is offered the changed file; gone, the reader is told
  // and the text is kept as unsaved. A text with unsaved changes is asked
  // about when it is saved over a version the editor has not seen.
  void CheckFileOnDisk();
  // The program deleted the file it showed here and does not keep (the
  // listing of a tool's run): the text stays, as unchanged, and the look at
  // the disk does not tell the reader the file went.
  void ShownFileDeleted();

  // Nested brackets around a series of changes: the hourglass shows and the
  // window is not redrawn until the outermost end.
  void UpdateBegin();
  void UpdateEnd();
  // Restarts the caption's status timer.
  void UpdateCaption();
  // Shows the caption with its status now (what the timer does).
  void UpdateCaptionNow();

  // Keys (BasicEdKeys.cpp): the form's key routine; `key` set to 0 when it
  // consumed the key.
  void KeyDownRtn(int& key, Qt::KeyboardModifiers shift);
  void CheckpointDo(bool saveFirst);
  void CheckpointUnDo();
  void InsertFormatCodes(TFormatKind kind);
  void TBCopyClick();
  void TBCutClick();
  void TBPasteClick();
  void TBUnicodeClick();
  void PopupNumberParagraphsClick();
  // Custom and Add Sermonix Sermon Link, developer machines only: Custom
  // fills in a sermon's hymn titles and formats an entry of the scanned
  // dictionary "_TDNT" (editor/CnvtTDNT.h); the link command makes the
  // number at the caret a sermon link. One checkpoint before each.
  void PopupCustomClick();
  void PopupCustomLinkClick();
  // Format: reflows the paragraph at the caret (in formatted text only).
  // `fromMenu` takes a checkpoint first.
  void PopupFormatClick(bool fromMenu);
  // Auto Format: a weather diary note ("Diary") first goes through the
  // diary's formatter until it converts nothing more; then the auto-format
  // pipeline from the caret's row down; its problems are appended after a
  // line "*", then the note is checked.
  void PopupAutoFormatClick();
  bool IsWeatherDiaryNote() const;
  // A note of the sermon collection.
  bool IsSermonNote() const;
  // Clears the text when it is still the empty-note hint.
  void ClearEditorHint();
  void PositionSaveCurrent();
  void PositionRestoreCurrent();
  // The hover pop-ups wait ten seconds after a key, a click or a format
  // command (KeyDownTimerSet restarts the wait); the indicator button shows
  // when they may open in this editor.
  void KeyDownTimerSet();
  static bool FloatingLookupAllowed();
  static void CmdFloatWindowInitial();
  // The word and the hypertext under the mouse pointer (the pop-ups ask).
  QString GetWordAtMousePointer() const;
  QString GetHypertextAtMousePointer(bool keepCodes) const;
  TFloatingSource FloatingSourceAtPointer() const;
  QString GetWordAtCaret() const;
  // What the search dialog proposes from the editor: the selected text, or
  // without a selection the word at the caret, trimmed.
  QString SearchProposal() const;

  // Find and replace (BasicEdFind.cpp).
  void TBFindClick();
  void TBReplaceClick();
  bool IsFindActive() const;
  bool IsReplaceActive() const;
  void FindFindNextClick();
  void FindFindPreviousClick();
  void FindCountClick();
  void ReplaceFindNextClick();
  void ReplaceReplaceClick();
  void ReplaceReplaceNextClick();
  void ReplaceReplaceAllClick();
  void HideFindPanels();
  void PositionFindTextInTextBox(int32_t offset, int32_t length);
  QComboBox* FindWhat = nullptr;
  QComboBox* ReplaceFindWhat = nullptr;
  QComboBox* ReplaceReplaceWith = nullptr;
  QLabel* FindCountResult = nullptr;

  // Captions and commands by their component names (tests and the layout).
  QToolButton* Button(const QString& name) const;
  QAction* PopupItem(const QString& name) const;
  QMenu* PopupMenu() const { return popupMenu_; }
  // Enables the pop-up items for the state the menu opens in.
  void PopupMenuPopup();
  void FormResize();

 protected:
  void closeEvent(QCloseEvent* event) override;  // FormClose
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildToolBar();
  void BuildPopupMenu();
  void BuildFindPanels();
  void SetCaptions();
  void AutoPositionSelStart();
  bool SaveLines(QStringList lines);
  // The file as the editor loads it; False (told by the loading) when it
  // could not be read.
  bool ReadFileLines(QStringList& lines) const;
  // A loaded text as the editor shows it: a dictionary index in its
  // editable form, tables, typographic quotes.
  void ToEditorForm(QStringList& lines, const QString& abbreviation);
  void RememberFileOnDisk();
  void PostFileOnDiskCheck();
  // False when the file changed on disk and the reader will not have it
  // written over.
  bool MayOverwriteFileOnDisk();
  void ReloadFromDisk();
  // An entry of a compiled module, saved as its override; False (reported)
  // when it could not be.
  bool SaveCompiledNote(const TNoteModule& module, QStringList& lines);
  // A bookkeeping file is loaded and saved as written, without typography.
  bool KeepsTextAsWritten() const;
  bool CloseRequested();
  // Closing under a request to end: the changed text kept, nothing asked.
  bool CloseKeepingChanges();
  void EnableCommandItems();
  // A sermon of the collection proper, numbered as it opens.
  bool IsNumberedSermon() const;
  // Whether Auto Format has a formatter for this item.
  bool IsAutoFormatInstalled() const;
  void StopAutoFormatInFirstLine(int32_t selStart);
  // Key handling of the text box (BasicEdKeys.cpp).
  bool MwpBoxKeyPress(QKeyEvent* event);
  bool MwpBoxKeyRelease(QKeyEvent* event);
  // True when the event is used up (a word was moved on a mouse-down).
  bool MwpBoxMouse(QEvent* event);
  // True when a double click followed a link (the text box then selects
  // nothing).
  bool MwpBoxDoubleClick(const QMouseEvent& mouse);
  // Moving a word with two clicks (InterlinearEditing, editor/WordMoveBox.h),
  // in the interlinear note set and, with the smart mouse preference, in
  // any text.
  bool IsInterlinearNote() const;
  bool WordMovePress(const QMouseEvent& event);
  void WordMoveRelease(Qt::MouseButton button);
  void RunPopupShortCut(int key);
  // A command that rewrites the whole text: one checkpoint first, the caret
  // kept, the text marked changed when it changed.
  void RunOnLines(const std::function<void(QStringList&)>& change);

  QWidget* toolBar_ = nullptr;
  QFrame* findMenu_ = nullptr;
  QFrame* replaceMenu_ = nullptr;
  QMenu* popupMenu_ = nullptr;
  QTimer* captionTimer_ = nullptr;
  QTimer* saveStatusTimer_ = nullptr;
  QTimer* keyDownTimer_ = nullptr;
  int keyDownCountdown_ = 0;
  QPoint mouseDownPoint_;
  int updateDepth_ = 0;
  bool findFromKeyboard_ = false;
  int pendingPageKey_ = 0;
  int32_t enterSelStart_ = -1;
  int32_t savedTopOffset_ = 0;
  int32_t savedSelStart_ = 0;
  QPoint mouseMovePoint_, mouseUpPoint_, pointerPoint_;
  bool closing_ = false;
  TDiskFileStamp diskStamp_;  // the file as the editor last loaded, saved or was told of it
  bool diskCheckPosted_ = false;
  bool checkingDisk_ = false;
  bool linkFollowed_ = false;  // by the last double click
  // Auto Format after a run that ended in the first line, and Update Old
  // English after a run, are off until an undo restores them.
  bool autoFormatOn_ = true;
  bool updateOldEnglishOn_ = true;
  Qt::KeyboardModifiers lastShift_;
};

// ---- The editors ---------------------------------------------------------------------

// Opens the item in an editor and brings it forward: the open editor of
// the same item when there is one (left as it is), else a new one. Null
// when the editor could not be made.
TBasicEditor* BasicEditorFormInit(QWidget* callerForm, uint8_t noteType, int32_t module, int32_t noteNumber,
                                  const QString& fileName, const QString& findText, int32_t line,
                                  int32_t column, int32_t returnMode);
// The open editor of the item, or null.
TBasicEditor* FindEditorForm(uint8_t noteType, int32_t module, int32_t noteNumber, const QString& fileName);
// The open editors in order of opening (a closed one's slot taken by the
// last), and the one opened, activated or brought forward last.
const std::vector<QPointer<TBasicEditor>>& BasicEditors();
TBasicEditor* CurrentBasicEditor();
// Whether an editor is open; copied text then goes to it.
bool IsBasicEditorActive();
bool IsBasicEditorClipboardTarget();
bool IsBasicEditorForm(const QWidget* control);
TBasicEditor* GetEditorForm(QWidget* control);
// Closes every editor, each asking about unsaved changes. False when one
// stays open (its save failed): the program must not end then.
bool CloseAllBasicEditors();
// Keeps the changed text of every open editor for the next start, as a
// request to end does, but closes nothing and asks nothing: for an end with
// no display left to show a window on. An editor whose text cannot be kept
// is reported. False when one could not be kept.
bool KeepEveryEditorsChangesForRecovery();
// Brings the current editor forward and gives its text the keys; False
// when none is open or a modal dialog shows.
bool BasicEditorBringToFront();
void BasicEditorMinimizeRestore(bool visible);
// Brings the current editor forward and pastes the clipboard's text into its
// text at the caret (what is copied goes to an open editor); False when
// no editor can take it.
bool BasicEditorPasteClipboard();
// The options' editor colour and font to every editor.
void BasicEditorSetColor();
void BasicEditorSetFont();
// The main-menu commands an open editor guards.
void EnableMainMenuItems(bool enabled);
// The text window the editor was opened from shows the note again.
void FormRefreshCallerForm(QWidget* form);
// Every notes window on the module shows its note again, except
// `refreshed` (the caller, already shown again; may be null).
void FormRefreshModuleForms(uint8_t noteType, int32_t module, const QWidget* refreshed);
// The start, once the workstation is ready: every text kept when the
// program was last asked to end opens in an editor on its note or file,
// marked as changed, and the reader is told once; a text whose module or
// file is gone stays in its recovery file, which the message names.
void ReopenRecoveredEdits();
// Points TB_Edit and the text windows' clipboard question at the editor
// (the program's start).
void InstallBasicEditor();
