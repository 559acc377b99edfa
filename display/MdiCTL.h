#pragma once
// The child window registry: the list of open child windows (text windows
// and the editors), which one is active, the making of text windows
// (MdiMake) and the openers (TB_*) that decide, for every request to show
// a passage, search result, cross-reference list, note or picture, whether
// an open window of that kind is reused or a new one is made. Also the
// synchronised scrolling of the windows of one module family (MdiSync).
// Every other part of the program opens text windows only through here.
//
// The list is kept in activation order, the most recently active last;
// GetChild walks the live text windows in creation order (SequenceNo)
// instead. A window is added by its own creation and removed by its own
// close. GUI thread only.

#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>

#include "core/QelTypes.h"
#include "display/Mdicform.h"

class QWidget;

// ---- Modes and form kinds ---------------------------------------------------

// MDI mode: text windows are sub-windows of the main window's QMdiArea
// (the main window installs its area); otherwise top-level windows owned
// by the main window. The user configuration's flag sets it at start.
void SetMdiApplication(bool on, QWidget* mdiArea);
bool IsMdiApplication();
// True exactly in MDI mode, whatever the form.
bool FormStyleChild(const QWidget* form);
// 1 a basic editor (a widget with the property "qelEditorWindow"), 2 a text
// window, 0 anything else.
int FormType(const QWidget* form);
bool IsMdiChild(const QWidget* form);
// " (Mdi)" or " (non-MDI)".
QString MdiCaption();
// Where the child area starts: 0 in MDI mode, else its screen position.
int GetClientAreaLeft();
int GetClientAreaTop();
// A window's top relative to the child area (as stored) and back.
int ChildFormTopExternal(int top);
int ChildFormTopInternal(int top);
// The frame that carries a window on the screen: its MDI sub-window in MDI
// mode, else the window itself.
QWidget* ChildFrame(QWidget* form);

// ---- The list and activation --------------------------------------------------

// Appends the form (a duplicate is reported and not added again). In
// screen-reader mode only the newest 11 entries stay open.
void AddChild(QWidget* form);
// Removes the form (an unknown one is reported); sets the activate lock,
// or brings the main window to front when the list is now empty.
void DeleteChild(QWidget* form);
// Drops a form that is being destroyed without its close: no report, no
// activation.
void ForgetChild(QWidget* form);
// Makes the form the most recently active one (unless the lock is set).
// In single-window tiling the text windows' SequenceNo follow the list.
void SetChildActive(QWidget* form, const QString& caller);
// On: the activation that a vanishing window causes does not reorder the
// list; the lock is released 100 ms later (and then the active window is
// brought to front).
void SetActivateLock(bool on);
bool IsActivateLocked();

QWidget* ActiveChild();
QWidget* GetActiveForm();
// The last entry when it is a live text window; else the first entry with
// the keyboard focus when it is one; else null.
TMdiChild* GetActiveChild();
// GetActiveChild when its text control is enabled and showing.
TMdiChild* ActiveMdiChildForm();
// The window when it is a live text window, else null.
TMdiChild* MdiCheck(const QWidget* form);
// Iterator over the live text windows by increasing SequenceNo: start with
// cursor 0; False (window null) at the end.
bool GetChild(int32_t& cursor, TMdiChild*& window);
// The list entry at the index (null outside, or for an editor).
QWidget* GetChildren(int index);
int GetChildCount();
// The neighbours of the form in list order, wrapping; False when absent.
bool GetChildNextAndPrevious(const QWidget* form, QWidget*& next, QWidget*& previous);
// 0-based position of the form in GetChild order, -1 when absent.
int CallerFormToId(const QWidget* form);
QWidget* IdToCallerForm(int id);
// Non-MDI mode: brings the windows to front in list order (only the active
// one when it is maximised or in single-window tiling).
void BringChildrenToFront();
// Non-MDI mode: moves every listed window with the main window.
void FormMove(int dTop, int dLeft);
// Shows or hides every listed window; True when any changed.
bool SetChildrenVisible(bool visible);
// Non-MDI mode only: True when the visibility changed. A window shown again
// comes back minimised only when it was minimised as it was hidden.
bool SetChildVisibleAttribute(QWidget* form, bool visible);
// The number of live picture windows.
int PictureWindowCount();

// ---- Reuse -------------------------------------------------------------------

// The openers.
enum class TOpener { Text, NoteNts, NoteOther, Srch, Xref, ProgramStyleResize };

// A 16-bit set over TNoteType.
using TNoteTypeSet = uint16_t;
constexpr TNoteTypeSet NoteTypeBit(uint8_t noteType) {
  return static_cast<TNoteTypeSet>(1u << noteType);
}

// What an opener looks for in an open window.
struct TReuseQuery {
  TChildType kind1;
  TChildType kind2;
  TNoteTypeSet noteTypes;
};
// The window kinds and module kinds an opener may take over, by tiling mode.
TReuseQuery ReuseQueryFor(TOpener opener, int tilingMode);
// An opener reuses a window only in program-style tiling (5) or when Open
// New Window is off.
bool OpenerMayReuse(int tilingMode, bool openNewWindow);

// The reusable window: the active text window when it matches, else (with
// searchAll) the first other match in GetChild order; null when none. A
// minimised window never matches.
TMdiChild* FindChild(TChildType kind1, TChildType kind2, TNoteTypeSet noteTypes, bool searchAll);
// A locked window is reusable only with Open New Window off, and only when
// the reader says so: asked once per window, the answer kept while it is open.
bool IsWindowReusable(TMdiChild* window);
bool IsChildWindowReusable(TMdiChild* window);

// ---- Making and opening --------------------------------------------------------

// Makes a text window (its FormCreate runs now) with the main window as
// owner; null when the making failed. A bounds height below 1 leaves the
// placement to the tiling.
TMdiChild* MdiMake(QWidget* caller, TChildType kind, TWindowState state, const QRect& bounds,
                   uint8_t noteType, int32_t module);

TMdiChild* TB_Text(QWidget* caller, int32_t verse, int32_t version, const TAltVersion& altVersions,
                   uint8_t displayFlags);
// Null also when the note went to the View Dictionary window.
TMdiChild* TB_Note(QWidget* caller, const QString& noteLang, uint8_t noteType, int32_t module,
                   int32_t noteNmbr, const QString& positionText, bool fromDictionary);
// Shows the global search result list (CurrentVerseList).
TMdiChild* TB_Srch(QWidget* caller, uint8_t noteType, int32_t module, uint8_t displayFlags,
                   bool useAltVersions);
TMdiChild* TB_Xref(QWidget* caller, const TVerseListArray& verseList, int32_t version, int32_t verse,
                   uint8_t displayFlags, const TAltVersion& altVersions, bool tskXrefs, bool fromDictionary,
                   const QString& title);
// A picture window, always new, 200 x 200 in the middle of the child area.
TMdiChild* TB_Image(const QString& noteLang, int32_t module, int32_t noteNmbr, uint8_t sourceType,
                    int32_t sourceModule, bool fromDictionary);
// The basic editor, when one is installed (else null).
using TEditorOpener =
    std::function<QWidget*(uint8_t noteType, int32_t module, int32_t noteNmbr, const QString& fileName,
                           const QString& findText, int32_t line, int32_t column, int32_t mode)>;
void SetEditorOpener(TEditorOpener opener);
// Whether an editor is installed (TB_Edit opens nothing without one).
bool EditorOpenerInstalled();
QWidget* TB_Edit(QWidget* caller, int32_t spare, uint8_t noteType, int32_t module, int32_t noteNmbr,
                 const QString& fileName, const QString& findText, int32_t line, int32_t column,
                 int32_t mode);
// Deletes a file the program has just shown in the editor and does not
// keep (the listing of a tool's run): the editors showing it keep their
// text, as a text the reader has not changed, and are not told that the
// file went. The editor installs what tells them.
void DeleteShownFile(const QString& fileName);
using TShownFileDeleted = std::function<void(const QString& fileName)>;
void SetShownFileDeleted(TShownFileDeleted told);

// The first step of every opener: stops reading aloud and forgets the
// last-opened window.
void MdiPrefixRoutine(const QString& caller);
// Stores the flag; on closes the View Dictionary window.
void SetCreatedFromDictionary(TMdiChild* window, bool on);
// The synchronised-scrolling state a new window takes: on (it follows
// whenever the main window's synchronising is on), unless the form is a
// text window the reader took out of step; the new window is then out of
// step too.
bool SetSyncScrolling(const QWidget* form);

// ---- The whole set -------------------------------------------------------------

// Closes every text window (locks lifted, quietly) and waits until they
// have left the registry.
void MdiCloseAll();
// Re-validates versions and rebuilds menus, tabs and tool bars.
void MdiUpdateChildren();
// Refreshes the windows of the kinds (a set of bits 1 << TChildType; 0
// means all but pictures).
void MdiRefresh(uint8_t kinds);

// What the engine and the dialogs ask of the text windows goes to the
// registry while the main window lives: the refresh after a note of the
// highlight module changed (NoteHighLightForms), and stopping a reading
// when a dialog opens (ShowForm). FinalMdiCTL takes both away.
void InitialMdiCTL();
void FinalMdiCTL();

// Synchronised scrolling: moves every other window of the source's module
// family to the verse, and lets one cross-reference window follow.
void MdiSync(TMdiChild* window, int32_t verse, bool syncOn, uint8_t noteType, int32_t module);
// Window > Synchronise Scrolling switched on: every passage and notes
// window follows from now on, unless the reader excluded it.
void MdiSyncAll();
// The family of a module for synchronised scrolling: its kind (notes
// count as Bibles) and module code (notes as 0); a module that no longer
// exists is (ntUndefined, 9).
struct TSyncFamily {
  uint8_t noteType;
  uint8_t moduleCode;
};
TSyncFamily SyncFamilyOf(uint8_t noteType, int32_t module);
// Whether a follower of the kind, showing the family and module, follows a
// source of the family: passage windows need the same module code; notes
// windows skip the source module itself and follow a Bible source only of
// code 0; search and picture windows never follow. Cross-reference windows
// are chosen apart (one of them follows).
bool SyncFollows(TChildType followerKind, const TSyncFamily& follower, uint8_t followerNoteType,
                 int32_t followerModule, const TSyncFamily& source, uint8_t sourceNoteType,
                 int32_t sourceModule);
// The cross-reference window's follow step: it shows the cross references
// of the verse (the cross-reference driver installs it).
using TXrefSync = std::function<void(TMdiChild& window, int32_t verse)>;
void SetXrefSync(TXrefSync sync);
void SyncXrefWindow(TMdiChild* window, int32_t verse);

// Stops reading aloud in every text window; True unless a modifier is held.
// Writes the log line when a reading stopped.
bool SetAudioInterruptFlg(const QString& caller);
bool SetAudioInterruptFlg(const QString& caller, uint16_t& key, uint8_t shift);
// Whether audio plays (a window may not close then); the audio player
// installs the answer.
void SetAudioActive(std::function<bool()> active);
bool AudioActive();
// The View Dictionary window takes back its look-up when a window made from
// it closes; the dictionary installs it.
void SetReturnToDictionary(std::function<void(TMdiChild*)> hook);
void ReturnToDictionary(TMdiChild* window);
