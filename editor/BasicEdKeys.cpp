// The editor's keys, pointer, checkpoints, format buttons, clipboard buttons
// and pop-up commands.
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <optional>
#include <utility>

#include "core/ClpBrd.h"
#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/UniCode.h"
#include "core/VBForms.h"
#include "core/WinSys.h"
#include "display/Float.h"
#include "display/FloatExt.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/WindowServices.h"
#include "editor/BMParaNo.h"
#include "editor/BasicEdGui.h"
#include "editor/CnvtTDNT.h"
#include "editor/EditRoutines.h"
#include "editor/EditRoutinesGui.h"
#include "editor/MBCntrl.h"
#include "editor/MBCntrlGui.h"
#include "editor/Spell.h"
#include "editor/WeatherDiary.h"
#include "editor/WordMoveBox.h"
#include "modules/BibleCtl.h"
#include "modules/DictCtl.h"
#include "modules/NoteCatalogue.h"
#include "modules/NoteText.h"
#include "platform/Seams.h"
#include "platform/WindowMessages.h"

namespace {

TEditorCommands commands;
const TSeamDeclaration commandSeams[] = {
    {"BasicEd.commands autoFormat", commands.autoFormat},
    {"BasicEd.commands check", commands.check},
    {"BasicEd.commands spellCheck", commands.spellCheck},
    {"BasicEd.commands updateOldEnglish", commands.updateOldEnglish},
    {"BasicEd.commands formatSermonQuotes", commands.formatSermonQuotes},
    {"BasicEd.commands addHymnTitles", commands.addHymnTitles},
    {"BasicEd.commands sermonLink", commands.sermonLink},
};

// The collection's sermons proper: they are numbered as they open, and
// their numbers leave out the text below the fourth blank line from the end.
constexpr int32_t kFirstNumberedSermon = 2;
constexpr int32_t kLastNumberedSermon = 3565;

bool IsCursorMoveKey(int key) {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return true;
    default:
      return false;
  }
}

bool IsModifierKey(int key) {
  switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_AltGr:
      return true;
    default:
      return false;
  }
}

// The letters the editor takes with Ctrl before the text box sees them.
bool IsEditorControlKey(int key) {
  switch (key) {
    case Qt::Key_A:
    case Qt::Key_B:
    case Qt::Key_I:
    case Qt::Key_U:
    case Qt::Key_G:
    case Qt::Key_H:
    case Qt::Key_C:
    case Qt::Key_D:
    case Qt::Key_F:
    case Qt::Key_R:
    case Qt::Key_S:
    case Qt::Key_V:
    case Qt::Key_X:
    case Qt::Key_T:
    case Qt::Key_Q:
    case Qt::Key_K:
    case Qt::Key_L:
    case Qt::Key_N:
    case Qt::Key_E:
    case Qt::Key_Z:
    case Qt::Key_F5:
    case Qt::Key_F8:
    case Qt::Key_Tab:
      return true;
    default:
      return false;
  }
}

// The keys the editor takes with Alt alone; the other Alt keys are left to
// the access keys of its find and replace panels.
bool IsEditorAltKey(int key) {
  return key == Qt::Key_F || key == Qt::Key_F5 || key == Qt::Key_F8;
}

bool IsEditorShortcutKey(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (modifiers & Qt::ControlModifier) return IsEditorControlKey(event.key());
  return (modifiers & Qt::AltModifier) && IsEditorAltKey(event.key());
}

// Alt with a letter is a command key on the desktop: whatever no command
// took is not typed into the text (AltGr, which comes with Ctrl on some
// systems, still types its characters).
bool IsUntypedAltKey(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  return (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) && !event.text().isEmpty();
}

QString ToClipboardText(const QString& text) {
  QString plain = text;
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return plain;
}

bool floatingLookupAllowed = true;
constexpr int kKeyDownTicks = 10;

}  // namespace

TEditorCommands& EditorCommands() {
  return commands;
}

// ---- The wait of the hover pop-ups -------------------------------------------------------

bool TBasicEditor::FloatingLookupAllowed() {
  return floatingLookupAllowed;
}

void TBasicEditor::KeyDownTimerSet() {
  if (keyDownTimer_ == nullptr) {
    keyDownTimer_ = new QTimer(this);
    keyDownTimer_->setInterval(1000);
    connect(keyDownTimer_, &QTimer::timeout, this, [this] {
      if (--keyDownCountdown_ > 0) return;
      keyDownTimer_->stop();
      floatingLookupAllowed = true;
      CmdFloatWindowInitial();
    });
  }
  keyDownTimer_->stop();
  keyDownCountdown_ = kKeyDownTicks;
  floatingLookupAllowed = false;
  keyDownTimer_->start();
  CmdFloatWindowInitial();
  HideAllFloatingWindows();
}

void TBasicEditor::CmdFloatWindowInitial() {
  const bool menuChecked = MdiForm() == nullptr || MdiForm()->FFloatingWindowLookup;
  for (const QPointer<TBasicEditor>& editor : BasicEditors()) {
    if (QToolButton* indicator = editor->Button(QStringLiteral("CmdFloatWindow"))) {
      indicator->setVisible(floatingLookupAllowed && menuChecked && editor->FloatingLookup);
    }
  }
}

// ---- Keys --------------------------------------------------------------------------------

void TBasicEditor::KeyDownRtn(int& key, Qt::KeyboardModifiers shift) {
  // A hover pop-up does not take the keys: Esc while one shows is meant for
  // it, not to close the editor under it.
  const bool popUpShown = FloatingWindowsShown();
  HideAllFloatingWindows();
  (void)EditorKeyDownStatus(false);
  shift &= Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
  if (popUpShown && key == Qt::Key_Escape && shift == Qt::NoModifier) {
    key = 0;
    return;
  }
  if (key == Qt::Key_Escape && shift == Qt::NoModifier && !IsFindActive() && !IsReplaceActive()) {
    // Esc with no find or replace panel to put away closes the editor as
    // its frame does (unsaved changes are asked about); the text is left
    // as it is, the hint of an empty item included.
    key = 0;
    QTimer::singleShot(0, this, [this] { close(); });
    return;
  }
  const bool ctrl = shift == Qt::ControlModifier;
  if (key != 0 && !IsCursorMoveKey(key) && !ctrl && !IsModifierKey(key)) TBSaveState(true);
  ClearEditorHint();
  const bool selection = MwpBox->textCursor().hasSelection();
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      if (ctrl) {
        int32_t cursor = 0;
        TMdiChild* window = nullptr;
        if (GetChild(cursor, window))
          TMdiChild::FormSetFocus(window, QStringLiteral("BasicEditor.KeyDownRtn"));
      }
      key = 0;
      break;
    case Qt::Key_Escape:
      HideFindPanels();
      break;
    case Qt::Key_Insert:
      if (shift == Qt::NoModifier) {
        InsertMode = !InsertMode;
        MwpBox->viewport()->setCursor(InsertMode ? Qt::IBeamCursor : Qt::DragMoveCursor);
      } else if (shift == Qt::ShiftModifier) {
        // Shift+Insert is Paste, as Ctrl+V (the text box would paste the
        // clipboard as it stands).
        CheckpointDo(false);
        TBPasteClick();
        key = 0;
      }
      break;
    case Qt::Key_Delete:
      if (selection) {
        // Delete removes the selection without touching the clipboard.
        CheckpointDo(false);
        const QString kept = ClipGetText();
        TBCutClick();
        ClipPutText(kept, 0);
        key = 0;
      }
      break;
    case Qt::Key_F1:
      TB_Help(10);
      key = 0;
      break;
    case Qt::Key_F5:
    case Qt::Key_F8:
      if (shift == Qt::ControlModifier || shift == Qt::AltModifier) {
        findFromKeyboard_ = true;
        if (key == Qt::Key_F5)
          TBFindClick();
        else
          TBReplaceClick();
        key = 0;
      }
      break;
    default:
      break;
  }
  if (key != 0 && (ctrl || (shift == Qt::AltModifier && key == Qt::Key_F))) {
    switch (key) {
      case Qt::Key_A:
        // Not consumed: in a find or replace box Ctrl+A goes on to select
        // the box's own text.
        MwpBox->selectAll();
        break;
      case Qt::Key_B:
        InsertFormatCodes(fcBold);
        key = 0;
        break;
      case Qt::Key_I:
        InsertFormatCodes(fcItalics);
        key = 0;
        break;
      case Qt::Key_U:
        InsertFormatCodes(fcUnderline);
        key = 0;
        break;
      case Qt::Key_G:
        InsertFormatCodes(fcLargeFont);
        key = 0;
        break;
      case Qt::Key_H:
        InsertFormatCodes(fcSmallFont);
        key = 0;
        break;
      case Qt::Key_C:
        if (selection) {
          CheckpointDo(false);
          TBCopyClick();
          key = 0;
        }
        break;
      case Qt::Key_D:
        FloatingLookup = !FloatingLookup;
        CmdFloatWindowInitial();
        key = 0;
        break;
      case Qt::Key_F:
        findFromKeyboard_ = true;
        if (IsFindActive()) {
          FindFindNextClick();
          FindCountClick();
        } else if (IsReplaceActive()) {
          ReplaceFindNextClick();
        } else {
          TBFindClick();
        }
        key = 0;
        break;
      case Qt::Key_R:
        findFromKeyboard_ = true;
        if (IsReplaceActive())
          ReplaceFindNextClick();
        else
          TBReplaceClick();
        key = 0;
        break;
      case Qt::Key_S:
        (void)TBSaveClick();
        key = 0;
        break;
      case Qt::Key_V:
        CheckpointDo(false);
        TBPasteClick();
        key = 0;
        break;
      case Qt::Key_X:
        if (selection) {
          CheckpointDo(false);
          TBCutClick();
          key = 0;
        }
        break;
      case Qt::Key_T:
      case Qt::Key_Q:
      case Qt::Key_K:
      case Qt::Key_L:
      case Qt::Key_N:
      case Qt::Key_E:
      case Qt::Key_Z:
        RunPopupShortCut(key);
        key = 0;
        break;
      default:
        break;
    }
  }
  UpdateCaption();
  KeyDownTimerSet();
}

bool TBasicEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MwpBox) {
    if (event->type() == QEvent::ShortcutOverride) {
      auto* keyEvent = static_cast<QKeyEvent*>(event);
      // The editor's own Ctrl keys (Ctrl+Z saves and exits) come before the
      // text box's standard ones.
      if (IsEditorShortcutKey(*keyEvent)) {
        event->accept();
        return true;
      }
    } else if (event->type() == QEvent::KeyPress) {
      return MwpBoxKeyPress(static_cast<QKeyEvent*>(event));
    } else if (event->type() == QEvent::KeyRelease) {
      return MwpBoxKeyRelease(static_cast<QKeyEvent*>(event));
    }
    return false;
  }
  if (watched == MwpBox->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseMove:
      case QEvent::MouseButtonRelease:
        return MwpBoxMouse(event);
      case QEvent::MouseButtonDblClick:
        return MwpBoxDoubleClick(*static_cast<QMouseEvent*>(event));
      default:
        break;
    }
    return false;
  }
  // The find and replace boxes hand their keys to the editor's key routine;
  // Enter in the find box finds the next place.
  if (event->type() == QEvent::KeyPress) {
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    int key = keyEvent->key();
    Qt::KeyboardModifiers shift = keyEvent->modifiers();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FindWhat != nullptr &&
        (watched == FindWhat || watched == FindWhat->lineEdit())) {
      key = Qt::Key_F;
      shift = Qt::ControlModifier;
    }
    const bool findKey = (key == Qt::Key_F || key == Qt::Key_R) && shift == Qt::ControlModifier;
    KeyDownRtn(key, shift);
    // A find started from a panel leaves the keys in its find box: Enter
    // again finds on, where in the text box it would type over the found
    // text.
    if (findKey && key == 0 && (IsFindActive() || IsReplaceActive()))
      (void)SysPostMessage(this, CM_BasicEditorFocusMsg, 0, 0);
    return key == 0 || IsUntypedAltKey(*keyEvent);
  }
  return QWidget::eventFilter(watched, event);
}

bool TBasicEditor::MwpBoxKeyPress(QKeyEvent* event) {
  lastShift_ = event->modifiers();
  (void)EditorKeyDownStatus(true);
  if (InterlinearEditing().clear) InterlinearEditing().clear();
  int key = event->key();
  KeyDownRtn(key, event->modifiers());
  if (key == 0 || IsUntypedAltKey(*event)) return true;
  switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      pendingPageKey_ = key;
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      enterSelStart_ = MemoSelStart(MwpBox);
      return false;
    default:
      break;
  }
  // A bookkeeping file is a line file, one record a line: a wrap would split
  // an entry in two and the check would flag its second half.
  if (event->text() == QLatin1String(" ") && !IsFindActive() && !IsReplaceActive() &&
      EditorHost().WrapText() && !KeepsTextAsWritten() && !MwpBox->textCursor().hasSelection()) {
    QStringList lines = Lines();
    int32_t caret = 0;
    if (WrapAtMargin(lines, MemoSelStart(MwpBox), EditorHost().RightMargin(), caret)) {
      MemoSetLines(MwpBox, lines);
      MemoSetSelection(MwpBox, caret);
      return true;
    }
  }
  return false;
}

bool TBasicEditor::MwpBoxKeyRelease(QKeyEvent* event) {
  const int key = event->key();
  if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(event->modifiers() & Qt::ControlModifier)) {
    QStringList lines = Lines();
    int32_t caret = 0;
    const bool backward = key == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    if (TabStop(lines, MemoSelStart(MwpBox), Opt.editorTabSize, backward, InsertMode, caret)) {
      if (lines != Lines()) MemoSetLines(MwpBox, lines);
      MemoSetSelection(MwpBox, caret);
    }
  }
  if (findFromKeyboard_) {
    findFromKeyboard_ = false;
    (void)SysPostMessage(this, CM_BasicEditorFocusMsg, 0, 0);
  }
  if (pendingPageKey_ != 0) {
    const int step = pendingPageKey_ == Qt::Key_PageUp ? -1 : 1;
    pendingPageKey_ = 0;
    const QStringList lines = Lines();
    const int32_t page =
        NumberOfLinesInWindow(this, MwpBox, MwpBox->font().family(), MwpBox->font().pointSize());
    const int32_t top = std::clamp(MemoFirstVisibleLine(MwpBox) + step * page, 0,
                                   std::max(static_cast<int32_t>(lines.size()) - 1, 0));
    MemoPositionBox(MwpBox, MapColumnRow2SelStart(lines, 1, top));
  }
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && enterSelStart_ >= 0) {
    QStringList lines = Lines();
    int32_t caret = 0;
    if (NewLineAfterEnter(lines, enterSelStart_, InsertMode, caret)) {
      if (lines != Lines()) MemoSetLines(MwpBox, lines);
      MemoSetSelection(MwpBox, caret);
    }
    enterSelStart_ = -1;
  }
  UpdateCaption();
  (void)EditorKeyDownStatus(false);
  return false;
}

// What lies under the mouse pointer, as the pop-up classifiers read it: the
// link or word there and the note being edited.
TFloatingSource TBasicEditor::FloatingSourceAtPointer() const {
  TFloatingSource source;
  source.hypertext = GetHypertextAtMousePointer(false);
  source.markedHypertext = GetHypertextAtMousePointer(true);
  source.word = source.plainWord = GetWordAtMousePointer();
  source.noteType = WorkSpace.NoteType;
  source.notePtr = WorkSpace.Module;
  source.noteNmbr = WorkSpace.NoteNumber;
  source.wordLookup = FloatingWordLookupOn();
  return source;
}

bool TBasicEditor::MwpBoxMouse(QEvent* event) {
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint point = mouse->position().toPoint();
  pointerPoint_ = point;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      mouseDownPoint_ = point;
      KeyDownTimerSet();
      ClearEditorHint();
      UpdateCaption();
      // A moved word uses the click: the text box does not start a selection.
      return WordMovePress(*mouse);
    case QEvent::MouseMove: {
      mouseMovePoint_ = point;
      // Moving well away from the click shortens the wait.
      const QPoint away = point - mouseDownPoint_;
      if (keyDownTimer_ != nullptr && keyDownTimer_->isActive() &&
          away.x() * away.x() + away.y() * away.y() > 10000 && --keyDownCountdown_ <= 0) {
        keyDownTimer_->stop();
        floatingLookupAllowed = true;
        CmdFloatWindowInitial();
      }
      if (FloatingLookup && FloatingLookupAllowed()) {
        const auto shift =
            static_cast<TShiftState>(ShiftStateOf(static_cast<QMouseEvent*>(event)->modifiers()));
        (void)EditorMouseMoveRtn(*this, *MwpBox->viewport(), shift, point, FloatingSourceAtPointer(),
                                 MwpBox->font().pointSize(), 1000);
      }
      break;
    }
    case QEvent::MouseButtonRelease:
      mouseUpPoint_ = point;
      CheckPoints.UpdateSelection(MemoSelStart(MwpBox), MemoSelLength(MwpBox));
      HideAllFloatingWindows();
      // The selection (or the caret on a number) is final by now: it becomes
      // the word a next click moves, unless the click followed a link.
      if (!std::exchange(linkFollowed_, false)) WordMoveRelease(mouse->button());
      UpdateCaption();
      break;
    default:
      break;
  }
  return false;
}

// A double click on a link follows it as the note's text windows do; on
// anything else it selects the word as usual.
bool TBasicEditor::MwpBoxDoubleClick(const QMouseEvent& mouse) {
  if (mouse.button() != Qt::LeftButton) return false;
  pointerPoint_ = mouse.position().toPoint();
  const QString link = GetHypertextAtMousePointer(false);
  if (link.trimmed().isEmpty()) return false;
  HideAllFloatingWindows();
  KeyDownTimerSet();
  if (!Edit_HyperText(link, WorkSpace.NoteType, WorkSpace.Module, WorkSpace.NoteNumber, this, CaptionText)) {
    return false;
  }
  // The link is no word to move with the next click.
  linkFollowed_ = true;
  if (InterlinearEditing().clear) InterlinearEditing().clear();
  return true;
}

// ---- Moving a word with two clicks ------------------------------------------------------------

namespace {

// The text box as the word moving sees it.
class TMemoWordMoveBox : public TWordMoveBox {
 public:
  explicit TMemoWordMoveBox(QPlainTextEdit* memo) : memo_(memo) {}
  QString Text() const override { return MemoLines(memo_).join(QStringLiteral("\r\n")); }
  int32_t SelStart() const override { return MemoSelStart(memo_); }
  int32_t SelLength() const override { return MemoSelLength(memo_); }
  void SetSelection(int32_t start, int32_t length) override { MemoSetSelection(memo_, start, length); }
  void SetLines(const QStringList& lines) override { MemoSetLines(memo_, lines); }
  void BeginUpdate() override { memo_->setUpdatesEnabled(false); }
  void EndUpdate() override { memo_->setUpdatesEnabled(true); }
  int32_t FirstVisibleLine() const override { return MemoFirstVisibleLine(memo_); }
  void ScrollToLine(int32_t line) override {
    const int32_t caret = MemoSelStart(memo_);
    MemoPositionBox(memo_, MapColumnRow2SelStart(MemoLines(memo_), 1, line));
    MemoSetSelection(memo_, caret);
  }

 private:
  QPlainTextEdit* memo_;
};

TWordMoveButton ButtonOf(Qt::MouseButton button) {
  if (button == Qt::LeftButton) return TWordMoveButton::Left;
  return button == Qt::RightButton ? TWordMoveButton::Right : TWordMoveButton::Other;
}

}  // namespace

bool TBasicEditor::IsInterlinearNote() const {
  const TInterlinearEditing& editing = InterlinearEditing();
  return !WorkSpace.IsFile && editing.isInterlinear &&
         editing.isInterlinear(WorkSpace.NoteType, WorkSpace.Module);
}

bool TBasicEditor::WordMovePress(const QMouseEvent& event) {
  const TInterlinearEditing& editing = InterlinearEditing();
  const bool interlinear = IsInterlinearNote();
  if (!editing.mouseDown || (!interlinear && !EditorHost().SmartMouseMove())) return false;
  CheckpointDo(false);
  TMemoWordMoveBox box(MwpBox);
  const int32_t click = MemoMouseCaretToSelStart(MwpBox, event.position().toPoint());
  if (!editing.mouseDown(box, ButtonOf(event.button()), interlinear, event.modifiers() & Qt::ControlModifier,
                         click))
    return false;
  TBSaveState(true);
  // Outside the interlinear lines the paragraph the word went to is reflowed.
  const QStringList lines = Lines();
  int32_t column = 0;
  int32_t row = 0;
  (void)MapSelStart2ColumnRow(lines, MemoSelStart(MwpBox), column, row);
  const QString target = row < lines.size() ? lines[row] : QString();
  if (!target.contains(QLatin1String("\\~")) && !target.contains(QLatin1String("\\^")) &&
      !target.contains(QLatin1String("\\&")) && ParagraphReflowHooks().formatParagraph)
    PopupFormatClick(false);
  return true;
}

void TBasicEditor::WordMoveRelease(Qt::MouseButton button) {
  const TInterlinearEditing& editing = InterlinearEditing();
  if (!editing.mouseUp || (!IsInterlinearNote() && !EditorHost().SmartMouseMove())) return;
  TMemoWordMoveBox box(MwpBox);
  (void)editing.mouseUp(box, ButtonOf(button));
}

void TBasicEditor::ClearEditorHint() {
  const QStringList lines = Lines();
  if (lines.size() != 1 || lines[0] != EmptyNoteText) return;
  // The hint was never the reader's text: without it the item is as empty
  // as it was opened, and closing it asks nothing.
  const bool untouched = Text() == BaselineText;
  MwpBox->clear();
  if (!untouched) return;
  BaselineText = Text();
  LastSavedText = BaselineText;
}

// ---- The word under the pointer ---------------------------------------------------------------

namespace {

// The word at the point, when the point lies on its line's text (or one
// line below it, as the pointer's hot spot sits under the text).
QString WordAtPoint(const QPlainTextEdit* memo, const QPoint& point) {
  const int32_t offset = MemoMouseCaretToSelStart(memo, point);
  QRect line;
  MemoLineRectangle(memo, offset, line);
  const int lineHeight = memo->fontMetrics().height();
  if (!line.contains(point) && !line.contains(point - QPoint(0, lineHeight))) return QString();
  return WordAtOffset(MemoLines(memo).join(QStringLiteral("\r\n")), offset);
}

}  // namespace

QString TBasicEditor::GetWordAtMousePointer() const {
  return WordAtPoint(MwpBox, mouseMovePoint_);
}

QString TBasicEditor::GetWordAtCaret() const {
  return WordAtPoint(MwpBox, mouseUpPoint_);
}

QString TBasicEditor::SearchProposal() const {
  const int32_t start = MemoSelStart(MwpBox);
  const int32_t length = MemoSelLength(MwpBox);
  const QString text = Text();
  return (length > 0 ? text.mid(start, length) : WordAtOffset(text, start)).trimmed();
}

QString TBasicEditor::GetHypertextAtMousePointer(bool keepCodes) const {
  return HypertextAtOffset(Text(), MemoMouseCaretToSelStart(MwpBox, pointerPoint_), keepCodes);
}

// ---- Checkpoints -------------------------------------------------------------------------

void TBasicEditor::CheckpointDo(bool saveFirst) {
  if (saveFirst) (void)TBSaveClick();
  TCheckPoint point;
  point.autoFormatEnabled = autoFormatOn_;
  point.updateOldEnglishEnabled = updateOldEnglishOn_;
  point.text = Text();
  point.topLine = MemoFirstVisibleLine(MwpBox);
  point.selStart = MemoSelStart(MwpBox);
  point.selLength = MemoSelLength(MwpBox);
  CheckPoints.Do(point);
}

void TBasicEditor::CheckpointUnDo() {
  const std::optional<TCheckPoint> point = CheckPoints.Undo();
  if (!point) return;
  UpdateBegin();
  updateOldEnglishOn_ = point->updateOldEnglishEnabled;
  const QStringList lines = point->text.split(QStringLiteral("\r\n"));
  MemoSetLines(MwpBox, lines);
  MemoPositionBox(MwpBox, MapColumnRow2SelStart(lines, 1, point->topLine));
  MemoSetSelection(MwpBox, point->selStart, point->selLength);
  UpdateEnd();
  // The text from before may be formatted again.
  autoFormatOn_ = true;
  EnableCommandItems();
  (void)TBSaveClick();
}

void TBasicEditor::PositionSaveCurrent() {
  savedTopOffset_ = MapColumnRow2SelStart(Lines(), 1, MemoFirstVisibleLine(MwpBox));
  savedSelStart_ = MemoSelStart(MwpBox);
}

void TBasicEditor::PositionRestoreCurrent() {
  MemoPositionBox(MwpBox, savedTopOffset_);
  MemoSetSelection(MwpBox, savedSelStart_);
}

// ---- Format and clipboard buttons -------------------------------------------------------------

void TBasicEditor::InsertFormatCodes(TFormatKind kind) {
  int32_t selStart = MemoSelStart(MwpBox);
  int32_t selLength = MemoSelLength(MwpBox);
  const QString text = Text();
  if (selLength == 0) {
    if (selStart >= text.size()) return;
    selLength = 1;
  }
  CheckpointDo(true);
  UpdateBegin();
  TBSaveState(true);
  QStringList lines = Lines();
  const int32_t start = ::InsertFormatCodes(lines, selStart, selLength, kind);
  MemoSetLines(MwpBox, lines);
  MemoSetSelection(MwpBox, start);
  UpdateEnd();
  if (ParagraphReflowHooks().formatParagraph) PopupFormatClick(false);
  KeyDownTimerSet();
}

void TBasicEditor::TBCopyClick() {
  const int32_t start = MemoSelStart(MwpBox);
  const int32_t length = MemoSelLength(MwpBox);
  if (length == 0) return;
  ClipPutText(ToClipboardText(Text().mid(start, length)), 0);
  MemoSetSelection(MwpBox, start);
}

void TBasicEditor::TBCutClick() {
  const int32_t length = MemoSelLength(MwpBox);
  if (length == 0) return;
  CheckpointDo(false);
  ClipPutText(ToClipboardText(Text().mid(MemoSelStart(MwpBox), length)), 0);
  QTextCursor cursor = MwpBox->textCursor();
  cursor.removeSelectedText();
  MwpBox->setTextCursor(cursor);
  TBSaveState(true);
}

void TBasicEditor::TBPasteClick() {
  CheckpointDo(false);
  ClearEditorHint();
  const bool selection = MwpBox->textCursor().hasSelection();
  const QString piece =
      selection ? ToClipboardText(Text().mid(MemoSelStart(MwpBox), MemoSelLength(MwpBox))) : ClipGetText();
  if (IsFindActive()) {
    FindWhat->setEditText(piece);
  } else if (IsReplaceActive()) {
    QComboBox* box = ReplaceReplaceWith->hasFocus() || ReplaceReplaceWith->lineEdit()->hasFocus()
                         ? ReplaceReplaceWith
                         : ReplaceFindWhat;
    box->setEditText(piece);
  } else {
    MwpBox->textCursor().insertText(TextForPasting(ClipGetText()));
  }
  TBSaveState(true);
}

// ---- Pop-up commands -----------------------------------------------------------------------

void TBasicEditor::PopupMenuPopup() {
  HideAllFloatingWindows();
  (void)EditorKeyDownStatus(false);
  ClearEditorHint();
  HideFindPanels();
  // On a developer's machine a selection turns Save and Exit into the verb
  // fix; elsewhere it always saves and exits.
  const bool selection = MwpBox->textCursor().hasSelection();
  PopupItem(QStringLiteral("PopupSaveExit"))->setEnabled(!selection || !IsMyComputer());
  EnableCommandItems();
}

void TBasicEditor::EnableCommandItems() {
  // A command is offered when its tool is installed; a bookkeeping file is
  // not a note, so it is neither formatted nor checked.
  const bool notes = ReturnMode != rmBookkeeping;
  PopupItem(QStringLiteral("PopupFormat"))->setEnabled(notes && ParagraphReflowHooks().formatParagraph);
  PopupItem(QStringLiteral("PopupAutoFormat"))->setEnabled(notes && autoFormatOn_ && IsAutoFormatInstalled());
  PopupItem(QStringLiteral("PopupCheck"))->setEnabled(notes && commands.check);
  PopupItem(QStringLiteral("PopupSpellCheck"))
      ->setEnabled(commands.spellCheck && SpellSystemDictionaryPresent());
  PopupItem(QStringLiteral("PopupUpdateOldEnglish"))
      ->setEnabled(commands.updateOldEnglish && updateOldEnglishOn_);
  const bool sermon = IsSermonNote();
  PopupItem(QStringLiteral("PopupCustom"))
      ->setEnabled((sermon && commands.addHymnTitles) ||
                   (!WorkSpace.IsFile && IsTDNT(WorkSpace.NoteType, WorkSpace.Module)));
  PopupItem(QStringLiteral("PopupCustomLink"))->setEnabled(sermon && commands.sermonLink);
}

bool TBasicEditor::IsSermonNote() const {
  const TParagraphReflowHooks& hooks = ParagraphReflowHooks();
  return !WorkSpace.IsFile && hooks.isSermon && hooks.isSermon(WorkSpace.NoteType, WorkSpace.Module);
}

bool TBasicEditor::IsNumberedSermon() const {
  return IsSermonNote() && WorkSpace.NoteNumber >= kFirstNumberedSermon &&
         WorkSpace.NoteNumber <= kLastNumberedSermon;
}

void TBasicEditor::RunPopupShortCut(int key) {
  const auto run = [this](const char* item, const std::function<void(TBasicEditor&)>& command) {
    if (command && PopupItem(QLatin1String(item))->isEnabled()) command(*this);
  };
  switch (key) {
    case Qt::Key_T:
      if (PopupItem(QStringLiteral("PopupFormat"))->isEnabled()) PopupFormatClick(true);
      break;
    case Qt::Key_Q:
      if (PopupItem(QStringLiteral("PopupAutoFormat"))->isEnabled()) PopupAutoFormatClick();
      break;
    case Qt::Key_K:
      run("PopupCheck", commands.check);
      break;
    case Qt::Key_L:
      run("PopupSpellCheck", commands.spellCheck);
      break;
    case Qt::Key_E:
      if (commands.updateOldEnglish && PopupItem(QStringLiteral("PopupUpdateOldEnglish"))->isEnabled()) {
        commands.updateOldEnglish(*this);
        // Once is enough: the item comes back with an undo.
        updateOldEnglishOn_ = false;
        EnableCommandItems();
      }
      break;
    case Qt::Key_N:
      PopupNumberParagraphsClick();
      break;
    case Qt::Key_Z:
      PopupSaveExitClick();
      break;
    default:
      break;
  }
}

bool TBasicEditor::IsWeatherDiaryNote() const {
  if (WorkSpace.IsFile) return false;
  const std::optional<TNoteModule> module = FindNoteModule(WorkSpace.NoteType, WorkSpace.Module);
  return module && CompareModuleAbr(module->abbreviation, QStringLiteral("Diary")) == 0;
}

void TBasicEditor::PopupNumberParagraphsClick() {
  UpdateBegin();
  CheckpointDo(false);
  PositionSaveCurrent();
  QStringList lines = Lines();
  Edit_FormatParagraphNumbers(lines, IsNumberedSermon() ? 4 : 0);
  int32_t counter = 0;
  (void)AddParagraphNumbers(lines, counter, false);
  if (lines != Lines()) MemoSetLines(MwpBox, lines);
  UpdateEnd();
  PositionRestoreCurrent();
  TBSaveState(true);
}

void TBasicEditor::RunOnLines(const std::function<void(QStringList&)>& change) {
  UpdateBegin();
  CheckpointDo(true);
  PositionSaveCurrent();
  QStringList lines = Lines();
  change(lines);
  const bool changed = lines != Lines();
  if (changed) MemoSetLines(MwpBox, lines);
  PositionRestoreCurrent();
  UpdateEnd();
  if (changed) TBSaveState(true);
}

void TBasicEditor::PopupCustomClick() {
  RunOnLines([this](QStringList& lines) {
    const TParagraphReflowHooks& reflow = ParagraphReflowHooks();
    if (commands.addHymnTitles && !WorkSpace.IsFile && reflow.isSermon &&
        reflow.isSermon(WorkSpace.NoteType, WorkSpace.Module))
      commands.addHymnTitles(lines);
    if (!WorkSpace.IsFile && IsTDNT(WorkSpace.NoteType, WorkSpace.Module)) AddItalicsForGreekWords(lines);
  });
}

void TBasicEditor::PopupCustomLinkClick() {
  if (!IsMyComputer() || !PopupItem(QStringLiteral("PopupCustomLink"))->isEnabled()) return;
  const int32_t caret = MemoSelStart(MwpBox);
  RunOnLines([this, caret](QStringList& lines) { commands.sermonLink(lines, caret, WorkSpace.NoteNumber); });
}

// ---- Format and Auto Format --------------------------------------------------------------------

namespace {

// The first row of the paragraph at `row`: a footnote line starts one; an
// empty line, a document flow control line or a paragraph-number line ends
// the one above.
int32_t ParagraphStartRow(const QStringList& lines, int32_t row) {
  for (int32_t r = std::min<int32_t>(row, static_cast<int32_t>(lines.size()) - 1); r >= 0; --r) {
    const QString& line = lines[r];
    if (IsFootNoteMarkerInNote(Token(line, 1))) return r;
    if (line.isEmpty() || IsDocumentFlowControl(line) || !IsParagraphNumber(line).isEmpty()) return r + 1;
  }
  return 0;
}

}  // namespace

void TBasicEditor::PopupFormatClick(bool fromMenu) {
  if (fromMenu) CheckpointDo(true);
  // In the interlinear note set the menu's Format is its Auto Format; Ctrl+T
  // (a modifier held at the last key) still reflows the paragraph.
  if (fromMenu && IsInterlinearNote() && lastShift_ == Qt::NoModifier) {
    PopupAutoFormatClick();
    return;
  }
  const int32_t selStart = MemoSelStart(MwpBox);
  QStringList lines = ExtendedAnsiToUnicode(Lines());
  int32_t column = 0;
  int32_t row = 0;
  (void)MapSelStart2ColumnRow(lines, selStart, column, row);
  if (!IsInFormattedText(lines, row)) return;
  UpdateBegin();
  WorkSpace.CaretColumn = column;
  WorkSpace.CaretRow = ParagraphStartRow(lines, row);
  WorkSpace.TopLine = MemoFirstVisibleLine(MwpBox);
  (void)ReplaceHtmlCodesWithQELCodes(lines);
  Edit_FormFmt(WorkSpace, lines, WorkSpace.CaretRow, pkProse, WorkSpace.AssociatedBible, false);
  if (lines != Lines()) MemoSetLines(MwpBox, lines);
  UpdateEnd();
  if (lines.isEmpty() || !IsDictionary(lines.first())) {
    MemoPositionBox(MwpBox, MapColumnRow2SelStart(lines, 1, WorkSpace.TopLine));
    MemoSetSelection(MwpBox, std::min<int32_t>(selStart, static_cast<int32_t>(Text().size())));
  }
  (void)TBSaveClick();
}

bool TBasicEditor::IsAutoFormatInstalled() const {
  if (IsInterlinearNote()) return static_cast<bool>(InterlinearEditing().autoFormat);
  return commands.autoFormat || IsWeatherDiaryNote();
}

void TBasicEditor::PopupAutoFormatClick() {
  if (!IsAutoFormatInstalled()) return;
  const bool diary = IsWeatherDiaryNote();
  CheckpointDo(true);
  const QStringList current = Lines();
  // A dictionary index is sorted by Format instead.
  if (!current.isEmpty() && IsDictionary(current.first())) {
    PopupFormatClick(false);
    return;
  }
  const int32_t selStart = MemoSelStart(MwpBox);
  int32_t column = 0;
  int32_t row = 0;
  (void)MapSelStart2ColumnRow(current, selStart, column, row);
  const std::optional<TNoteModule> module =
      WorkSpace.IsFile ? std::nullopt : FindNoteModule(WorkSpace.NoteType, WorkSpace.Module);
  const bool topicIndex =
      module && (CompareModuleAbr(module->abbreviation, QStringLiteral("_ThemeIndex")) == 0 ||
                 CompareModuleAbr(module->abbreviation, QStringLiteral("_Themes")) == 0);
  UpdateBegin();
  WorkSpace.Line = topicIndex ? 0 : row;
  WorkSpace.TopLine = MemoFirstVisibleLine(MwpBox);
  QStringList lines = current;
  // The weather diary's pasted reports are converted first, until none is left.
  if (diary) {
    while (AutoFormatWeather(lines)) {
    }
    if (lines != current) {
      MemoSetLines(MwpBox, lines);
      TBSaveState(true);
    }
  }
  (void)RemoveHypenAndParagraphMarkers(lines);
  // The interlinear note set has its own formatter, and the caret stays.
  if (IsInterlinearNote()) {
    (void)InterlinearEditing().autoFormat(lines, WorkSpace.NoteNumber);
    PositionSaveCurrent();
    lines = ConvertAsciiToUnicode(lines);
    if (lines != Lines()) {
      MemoSetLines(MwpBox, lines);
      TBSaveState(true);
    }
    UpdateEnd();
    PositionRestoreCurrent();
    return;
  }
  if (!commands.autoFormat) {
    UpdateEnd();
    return;
  }
  (void)ReplaceHtmlCodesWithQELCodes(lines);
  QStringList* const own = WorkSpace.Lines;
  WorkSpace.Lines = &lines;
  QStringList problems;
  const bool formatted = commands.autoFormat(WorkSpace, problems);
  WorkSpace.Lines = own;
  if (!formatted) {
    UpdateEnd();
    StopAutoFormatInFirstLine(MemoSelStart(MwpBox));
    return;
  }
  if (!problems.isEmpty()) lines << QStringLiteral("*") << problems;
  MemoSetLines(MwpBox, lines);
  MemoSetSelection(MwpBox, 0);
  UpdateEnd();
  MemoPositionBox(MwpBox, 0);
  int32_t checked = 0;
  if (commands.check) {
    commands.check(*this);
    checked = MemoSelStart(MwpBox);
    // Nothing found: the caret is back where it was.
    if (checked >= static_cast<int32_t>(Text().size())) {
      MemoSetSelection(MwpBox, std::min<int32_t>(selStart, static_cast<int32_t>(Text().size())));
    }
  }
  TBSaveState(true);
  StopAutoFormatInFirstLine(checked);
}

void TBasicEditor::StopAutoFormatInFirstLine(int32_t selStart) {
  // Auto Format is offered again only while the place the run ended at (the
  // check's first fault, or the end when it found none) lies below the
  // first line: a fault in the first line is mended by hand before the next
  // run, and an undo offers it again.
  const QStringList lines = Lines();
  autoFormatOn_ = !lines.isEmpty() && lines.first().size() < selStart;
  EnableCommandItems();
}
