#include "editor/BasicEdGui.h"
#include "editor/BasicEdNoteSet.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "core/ClpBrd.h"
#include "core/Common.h"
#include "core/FormDefaults.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/MessageReads.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/VB.h"
#include "core/VBForms.h"
#include "core/WinSys.h"
#include "display/Float.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "display/Tiling.h"
#include "display/WindowServices.h"
#include "editor/BMParaNo.h"
#include "editor/EditRoutines.h"
#include "editor/MBCntrl.h"
#include "editor/MBCntrlGui.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/DLLNotes.h"
#include "modules/DictCtl.h"
#include "modules/DictLib.h"
#include "modules/NoteCatalogue.h"
#include "modules/NoteFiles.h"
#include "modules/NoteText.h"
#include "platform/Boxes.h"
#include "platform/Seams.h"
#include "platform/TerminationSignals.h"
#include "platform/WindowMessages.h"

namespace {

constexpr uint8_t kHelpBasicEditor = 10;
constexpr int kCaptionStatusDelay = 1000;

TEditorHost defaultHost;
TEditorHost* installedHost = nullptr;
const TSeamDeclaration hostSeam("BasicEd.host", installedHost);

std::vector<QPointer<TBasicEditor>> editors;
QPointer<TBasicEditor> currentEditor;

// The main-menu commands an open editor disables: each would change or
// reload the data an editor may be working on.
const char* const kGuardedMenuItems[] = {"ToolsAddSupplementaryMaterial",
                                         "DeskTopLoad",
                                         "EditTools",
                                         "FileExit",
                                         "ImportModule",
                                         "mnuMailing",
                                         "ToolsReconfigureSystem",
                                         "ToolsCopyCDFilestoDisk",
                                         "ToolsDeleteFilesFromDisk",
                                         "ToolsRestore",
                                         "ToolsDirectoryBackup",
                                         "WindowResourcesMenu"};

void DropClosedEditors() {
  editors.erase(
      std::remove_if(editors.begin(), editors.end(), [](const QPointer<TBasicEditor>& e) { return !e; }),
      editors.end());
}

QString MessageLine(const QStringList& lines, int index) {
  return index < lines.size() ? lines[index] : QString();
}

// The quiet-time diaries: note sets whose abbreviation begins "QT_Diary".
bool IsDiaryModule(uint8_t noteType, int32_t module) {
  const std::optional<TNoteModule> found = FindNoteModule(noteType, module);
  return found && found->abbreviation.startsWith(QLatin1String("QT_Diary"), Qt::CaseInsensitive);
}

QString ModuleAbbreviation(uint8_t noteType, int32_t module) {
  const std::optional<TNoteModule> found = FindNoteModule(noteType, module);
  return found ? found->abbreviation : QString();
}

// The text box. Text that comes in past the editor's own Paste, pasted by
// the middle button from the selection or dropped from anywhere, is cleaned
// as Paste cleans it and goes in as one step the undo button takes back.
class TMwpBox : public QPlainTextEdit {
 public:
  explicit TMwpBox(TBasicEditor* editor) : QPlainTextEdit(editor), editor_(editor) {}

 protected:
  void insertFromMimeData(const QMimeData* source) override {
    if (!dropping_) {
      editor_->CheckpointDo(false);
      editor_->ClearEditorHint();
    }
    QMimeData cleaned;
    cleaned.setText(TextForPasting(source->text()));
    QPlainTextEdit::insertFromMimeData(&cleaned);
    editor_->TBSaveState(true);
  }
  void dropEvent(QDropEvent* event) override {
    // Text moved within the box is taken from its old place as it drops:
    // the step back is taken before both.
    editor_->CheckpointDo(false);
    editor_->ClearEditorHint();
    dropping_ = true;
    QPlainTextEdit::dropEvent(event);
    dropping_ = false;
  }

 private:
  TBasicEditor* editor_;
  bool dropping_ = false;
};

}  // namespace

void InstallEditorHost(TEditorHost* host) {
  installedHost = host;
}

TEditorHost& EditorHost() {
  return installedHost != nullptr ? *installedHost : defaultHost;
}

// ---- Creation ------------------------------------------------------------------------

TBasicEditor::TBasicEditor(QWidget* callerForm)
    : QWidget(MdiForm() != nullptr ? MdiForm()->window : nullptr) {
  setWindowFlag(Qt::Window);
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("BasicEditor"));
  setProperty("qelEditorWindow", true);
  CallerForm = callerForm != nullptr ? callerForm : ActiveChild();
  AddChild(this);
  SetChildActive(this, QStringLiteral("BasicEd.FormCreate"));
  SetActivateLock(true);
  if (TMdiLink* main = MdiForm()) FloatingLookup = main->FFloatingWindowLookup;

  // Bounds: at least a quarter of the child area each way; outside it or
  // larger than it, the whole area; running past its right or bottom edge
  // (a place kept from a larger screen), moved in whole.
  const QRect area = GetWindowChildSize();
  QRect bounds = EditorHost().EditorBounds();
  if (bounds.isEmpty()) bounds = QRect(area.topLeft(), QSize(area.width() * 3 / 4, area.height() * 3 / 4));
  bounds.setHeight(std::max(bounds.height(), area.height() / 4));
  bounds.setWidth(std::max(bounds.width(), area.width() / 4));
  if (bounds.top() < area.top() || bounds.left() < area.left() || bounds.height() > area.height() ||
      bounds.width() > area.width()) {
    bounds = area;
  }
  bounds.moveRight(std::min(bounds.right(), area.right()));
  bounds.moveBottom(std::min(bounds.bottom(), area.bottom()));
  EditorHost().SetEditorBounds(bounds);
  setGeometry(bounds);

  InializeStdWS(WorkSpace);
  HideAllFloatingWindows();

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(2, 2, 2, 2);
  outer->setSpacing(0);
  // The editor takes the shared place and size as they are; its tool bar
  // does not hold it wider.
  outer->setSizeConstraint(QLayout::SetNoConstraint);
  toolBar_ = new QWidget(this);
  toolBar_->setObjectName(QStringLiteral("ToolBarArea"));
  outer->addWidget(toolBar_);
  MwpBox = new TMwpBox(this);
  MwpBox->setObjectName(QStringLiteral("MwpBox"));
  MwpBox->setLineWrapMode(QPlainTextEdit::NoWrap);
  MwpBox->setCursorWidth(3);  // the wide caret
  MwpBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MwpBox->setContextMenuPolicy(Qt::CustomContextMenu);
  MwpBox->installEventFilter(this);
  MwpBox->viewport()->installEventFilter(this);
  MwpBox->viewport()->setMouseTracking(true);
  outer->addWidget(MwpBox, 1);

  BuildToolBar();
  BuildPopupMenu();
  BuildFindPanels();
  SetCaptions();
  SetFormDefaults(this);
  MemoInit(MwpBox, Opt.editorFontName, Opt.editorFontSize, Opt.editorFontStyle);

  captionTimer_ = new QTimer(this);
  captionTimer_->setSingleShot(true);
  connect(captionTimer_, &QTimer::timeout, this, [this] { UpdateCaptionNow(); });
  saveStatusTimer_ = new QTimer(this);
  saveStatusTimer_->setInterval(2000);
  connect(saveStatusTimer_, &QTimer::timeout, this, [this] {
    saveStatusTimer_->setInterval(1000);
    if (!SaveRequired && Text() != LastSavedText) TBSaveState(true);
  });
  saveStatusTimer_->start();
  connect(MwpBox, &QPlainTextEdit::customContextMenuRequested, this, [this](const QPoint& point) {
    PopupMenuPopup();
    popupMenu_->exec(MwpBox->mapToGlobal(point));
  });
  TBSaveState(false);
}

TBasicEditor::~TBasicEditor() {
  ForgetChild(this);
  DropClosedEditors();
}

QToolButton* TBasicEditor::Button(const QString& name) const {
  return findChild<QToolButton*>(name);
}

QAction* TBasicEditor::PopupItem(const QString& name) const {
  for (QAction* action : popupMenu_->actions()) {
    if (action->objectName() == name) return action;
  }
  return nullptr;
}

void TBasicEditor::BuildToolBar() {
  auto* row = new QHBoxLayout(toolBar_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  struct TButtonDef {
    const char* name;
    const char* caption;
    bool gapAfter;
    std::function<void()> click;
  };
  const TButtonDef buttons[] = {
      {"TBSave", "Save", true, [this] { (void)TBSaveClick(); }},
      {"TBBold", "B", false, [this] { InsertFormatCodes(fcBold); }},
      {"TBItalics", " I ", false, [this] { InsertFormatCodes(fcItalics); }},
      {"TBUnderline", "U", false, [this] { InsertFormatCodes(fcUnderline); }},
      {"TBLargeFont", "T", false, [this] { InsertFormatCodes(fcLargeFont); }},
      {"TBSmallFont", "T", true, [this] { InsertFormatCodes(fcSmallFont); }},
      {"TBFind", "Find", false, [this] { TBFindClick(); }},
      {"TBReplace", "Repl", true, [this] { TBReplaceClick(); }},
      {"TBCut", "Cut", false, [this] { TBCutClick(); }},
      {"TBCopy", "Copy", false, [this] { TBCopyClick(); }},
      {"TBPaste", "Paste", true, [this] { TBPasteClick(); }},
      {"TBGreek", "\xce\xb1", false, [this] { InsertFormatCodes(fcGreek); }},
      {"TBHebrew", "\xd7\x90", false, [this] { InsertFormatCodes(fcHebrew); }},
      {"TBLatin", "L", true, [this] { InsertFormatCodes(fcLatin); }},
      {"TBCheckpointUndo", "Undo", true, [this] { CheckpointUnDo(); }},
      {"TBUnicode", "U", false, [this] { TBUnicodeClick(); }},
  };
  for (const TButtonDef& def : buttons) {
    auto* button = new QToolButton(toolBar_);
    button->setObjectName(QLatin1String(def.name));
    button->setText(QString::fromUtf8(def.caption));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    // A button pressed before any key is the reader's first touch of the
    // item, as a key is: the hint of an empty item goes first, so that it
    // is never saved or formatted as the reader's text.
    connect(button, &QToolButton::clicked, this, [this, click = def.click] {
      ClearEditorHint();
      click();
    });
    row->addWidget(button);
    if (def.gapAfter) row->addSpacing(12);
  }
  QFont bold = Button(QStringLiteral("TBBold"))->font();
  bold.setBold(true);
  Button(QStringLiteral("TBBold"))->setFont(bold);
  QFont italic = Button(QStringLiteral("TBItalics"))->font();
  italic.setItalic(true);
  Button(QStringLiteral("TBItalics"))->setFont(italic);
  QFont underline = Button(QStringLiteral("TBUnderline"))->font();
  underline.setUnderline(true);
  Button(QStringLiteral("TBUnderline"))->setFont(underline);
  row->addStretch(1);
  const auto fixed = [&](const char* name, const char* caption, std::function<void()> click) {
    auto* button = new QToolButton(toolBar_);
    button->setObjectName(QLatin1String(name));
    button->setText(QString::fromUtf8(caption));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    if (click) connect(button, &QToolButton::clicked, this, click);
    row->addWidget(button);
    return button;
  };
  fixed("CmdEditorNext", ">>", [this] {
    DropClosedEditors();
    const auto at = std::find(editors.begin(), editors.end(), this);
    if (at == editors.end() || editors.size() < 2) return;
    currentEditor = (at + 1 == editors.end()) ? editors.front() : *(at + 1);
    (void)BasicEditorBringToFront();
  });
  fixed("CmdFloatWindow", "F", nullptr)->setEnabled(false);
  const auto fontStep = [this](int step) {
    PositionSaveCurrent();
    Opt.editorFontSize = std::clamp(Opt.editorFontSize + step, 8, 100);
    BasicEditorSetFont();
    MwpBox->setFocus();
    PositionRestoreCurrent();
  };
  fixed("CmdFontPlus", "+", [fontStep] { fontStep(1); });
  fixed("CmdFontMinus", "-", [fontStep] { fontStep(-1); });
  fixed("CmdHelp", "?", [] { TB_Help(kHelpBasicEditor); });
}

void TBasicEditor::BuildPopupMenu() {
  popupMenu_ = new QMenu(this);
  popupMenu_->setObjectName(QStringLiteral("PopupMenu"));
  const auto item = [this](const char* name, const char* caption, const char* shortCut,
                           std::function<void()> run) {
    QAction* action = popupMenu_->addAction(QString::fromUtf8(caption));
    action->setObjectName(QLatin1String(name));
    // The keys are the editor's own (KeyDownRtn); the menu only shows them.
    if (shortCut != nullptr) action->setShortcut(QKeySequence(QLatin1String(shortCut)));
    action->setShortcutContext(Qt::WidgetShortcut);
    connect(action, &QAction::triggered, this, std::move(run));
    return action;
  };
  item("PopupFormat", "Format", "Ctrl+T", [this] { RunPopupShortCut(Qt::Key_T); });
  item("PopupAutoFormat", "Auto Format", "Ctrl+Q", [this] { RunPopupShortCut(Qt::Key_Q); });
  item("PopupCheck", "Check", "Ctrl+K", [this] { RunPopupShortCut(Qt::Key_K); });
  item("PopupSpellCheck", "Spelling", "Ctrl+L", [this] { RunPopupShortCut(Qt::Key_L); });
  item("PopupNumberParagraphs", "Number Paragraphs", "Ctrl+N", [this] { PopupNumberParagraphsClick(); });
  item("PopupUpdateOldEnglish", "Update Old English", "Ctrl+E", [this] { RunPopupShortCut(Qt::Key_E); });
  item("PopupNotFix", "Fix X Not Verbs", nullptr, [] {});
  item("PopupSaveExit", "Save and Exit", "Ctrl+Z", [this] { PopupSaveExitClick(); });
  QAction* developerDivider = popupMenu_->addSeparator();
  developerDivider->setObjectName(QStringLiteral("PopupDivider"));
  item("PopupCustom", "Custom", nullptr, [this] { PopupCustomClick(); });
  item("PopupCustomLink", "Add Sermonix Sermon Link", nullptr, [this] { PopupCustomLinkClick(); });
  QAction* divider = popupMenu_->addSeparator();
  divider->setObjectName(QStringLiteral("PopupDivider2"));
  item("PopupCut", "Cut", "Ctrl+X", [this] { TBCutClick(); });
  item("PopupCopy", "Copy", "Ctrl+C", [this] { TBCopyClick(); });
  item("PopupPaste", "Paste", "Ctrl+V", [this] { TBPasteClick(); });
  // The fix of "X not" verbs is a developer's command that this program
  // leaves out. Custom and the sermon link are on a developer's menu only,
  // which then goes without the clipboard items (the tool bar has them).
  PopupItem(QStringLiteral("PopupNotFix"))->setVisible(false);
  const bool developer = IsMyComputer();
  for (const char* name : {"PopupDivider", "PopupCustom", "PopupCustomLink"})
    PopupItem(QLatin1String(name))->setVisible(developer);
  for (const char* name : {"PopupDivider2", "PopupCut", "PopupCopy", "PopupPaste"})
    PopupItem(QLatin1String(name))->setVisible(!developer);
}

void TBasicEditor::SetCaptions() {
  const QStringList popup = GetMessageLines(kPopMenuBasicEditor);
  const char* const popupNames[] = {"PopupFormat",          "PopupAutoFormat", "PopupCheck",
                                    "PopupSpellCheck",      "PopupSaveExit",   "PopupNumberParagraphs",
                                    "PopupUpdateOldEnglish"};
  for (int i = 0; i < 7; ++i) {
    const QString caption = MessageLine(popup, i + 1);
    if (!caption.isEmpty()) PopupItem(QLatin1String(popupNames[i]))->setText(caption);
  }
  const QStringList hints = GetMessageLines(kHintBasicEditor);
  const char* const buttonNames[] = {"TBSave",      "TBBold",      "TBItalics",        "TBUnderline",
                                     "TBLargeFont", "TBSmallFont", "TBFind",           "TBReplace",
                                     "TBCut",       "TBCopy",      "TBPaste",          "TBGreek",
                                     "TBHebrew",    "TBLatin",     "TBCheckpointUndo", "TBUnicode"};
  for (int i = 0; i < 16; ++i) {
    const QString hint = MessageLine(hints, i + 1);
    if (!hint.isEmpty()) Button(QLatin1String(buttonNames[i]))->setToolTip(FmtHint(hint));
  }
  Button(QStringLiteral("CmdHelp"))->setToolTip(FmtHint(MessageLine(hints, 17)));
  EmptyNoteText = MessageLine(hints, 18);
  if (EmptyNoteText.isEmpty()) EmptyNoteText = QStringLiteral("(Nothing is written here yet.)");
  Button(QStringLiteral("CmdEditorNext"))->setToolTip(MessageLine(hints, 19));
}

void TBasicEditor::TBUnicodeClick() {
  // The desktop's character map, when one is installed.
  for (const char* program : {"gucharmap", "kcharselect"}) {
    const QString path = QStandardPaths::findExecutable(QLatin1String(program));
    if (!path.isEmpty()) {
      (void)SysWinExec(path, {}, false, false);
      return;
    }
  }
  Button(QStringLiteral("TBUnicode"))->setEnabled(false);
}

// ---- Loading --------------------------------------------------------------------------

QString TBasicEditor::Text() const {
  return Lines().join(QStringLiteral("\r\n"));
}

QStringList TBasicEditor::Lines() const {
  return MemoLines(MwpBox);
}

void TBasicEditor::FormInit(QWidget* callerForm, uint8_t noteType, int32_t module, int32_t noteNumber,
                            const QString& fileName, const QString& findText, int32_t line, int32_t column,
                            TEditorReturnMode returnMode) {
  UpdateBegin();
  MwpBox->clear();
  QuickStudyWasOn = EditorHost().HideQuickStudy() || QuickStudyWasOn;

  WorkSpace.NoteType = noteType;
  WorkSpace.Module = module;
  WorkSpace.NoteNumber = noteNumber;
  WorkSpace.Line = line;
  WorkSpace.Column = column;
  WorkSpace.FileName = fileName;
  WorkSpace.FindText = findText;
  WorkSpace.BibleVersion = DefaultVersion;
  WorkSpace.IsFile = !fileName.isEmpty();
  WorkSpace.SelStart = 0;
  WorkSpace.SelLength = 0;
  ReturnMode = returnMode;

  if (returnMode == rmDictionary) {
    // The viewer closes but is kept, with its look-ups: closing the editor
    // brings it back with the one the edit was made from.
    if (TMdiLink* main = MdiForm(); main != nullptr && main->viewDictionaryForm != nullptr)
      main->viewDictionaryForm->close();
  } else if (returnMode == rmBookkeeping) {
    if (TMdiLink* main = MdiForm()) main->FDialogResultText = findText;
  }
  EnableCommandItems();

  if (noteType == GRK || noteType == HEB || noteType == TPC || noteType == NTS) {
    bool isDefault = false;
    WorkSpace.AssociatedBible = GetAssociatedBibleVersion(noteType, module, isDefault);
    WorkSpace.BibleVersion = WorkSpace.AssociatedBible;
  } else {
    WorkSpace.AssociatedBible = DefaultVersion;
    WorkSpace.BibleVersion = DefaultVersion;
  }
  CallerTextWindow = MdiCheck(callerForm);
  // A note opened from a text window starts where that window's caret is:
  // the caret is carried over by AutoPositionSelStart when the caller gives
  // it as the offset; here it only decides whether a find text places it.
  int32_t callerCaret = 0;
  if (const TMdiChild* window = MdiCheck(callerForm);
      !WorkSpace.IsFile && window != nullptr && window->MWPBox != nullptr) {
    callerCaret = window->MWPBox->GetSelStart();
  }

  QStringList lines;
  bool loaded = false;
  QString abbreviation;
  if (!WorkSpace.IsFile) {
    const std::optional<TNoteModule> found = FindNoteModule(noteType, module);
    if (found) {
      abbreviation = found->abbreviation;
      const QString title = found->abbreviation + QStringLiteral(" - ") + found->title;
      const QString reference = (noteType == NTS || noteType == VSN)
                                    ? VrsToRef(VSN, WorkSpace.AssociatedBible, noteNumber,
                                               MdiForm() != nullptr ? MdiForm()->FShortBookNames : 3)
                                    : QString::number(noteNumber);
      CaptionText = title + QStringLiteral(" (") + reference + QLatin1Char(')');
      loaded = NoteRead(noteType, module, noteNumber, lines);
      const QString path = NotePth(noteType, module, noteNumber);
      if (!path.isEmpty()) SaveDefaultDirectory(QFileInfo(path).path() + QLatin1Char('/'), 4);
    } else {
      CaptionText = QString::number(noteNumber);
    }
  } else {
    CaptionText = fileName;
    SaveDefaultDirectory(QFileInfo(fileName).path() + QLatin1Char('/'), 3);
    loaded = ReadFileLines(lines);
  }
  RememberFileOnDisk();
  RemoveSpuriousIndent(lines);

  // The place is found as the find panels find (a find text in lower case
  // takes any case), so a capitalised hit of a note-set search is selected.
  if (callerCaret == 0 && !findText.isEmpty()) {
    const QString text = lines.join(QStringLiteral("\r\n"));
    int32_t at = 0;
    if (line > 0 && line <= lines.size()) {
      if (FindNext(lines[line - 1], findText, at, false)) {
        WorkSpace.SelStart = MapColumnRow2SelStart(lines, at + 1, line - 1);
        WorkSpace.SelLength = static_cast<int32_t>(findText.size());
        WorkSpace.Line = 0;
        WorkSpace.Column = -WorkSpace.SelStart;
      }
    } else {
      const bool found = FindNext(text, findText, at, false);
      WorkSpace.SelStart = found ? at : 0;
      WorkSpace.SelLength = found ? static_cast<int32_t>(findText.size()) : 0;
    }
  }

  QString caption = CaptionText;
  if (AutoEditRemaining > 0) caption += QStringLiteral(" <Remaining:%1>").arg(AutoEditRemaining);
  CaptionText = caption;
  setWindowTitle(CaptionText);

  if (!loaded) {
    WorkSpace.SelStart = 0;
    lines = QStringList{EmptyNoteText};
  }
  ToEditorForm(lines, abbreviation);
  const bool sermon = loaded && IsSermonNote();
  if (sermon && EditorCommands().formatSermonQuotes) EditorCommands().formatSermonQuotes(lines);

  MwpBox->setPlainText(lines.join(QLatin1Char('\n')));
  BaselineText = Text();
  LastSavedText = BaselineText;

  if (!WorkSpace.IsFile && loaded) AutoPositionSelStart();

  MwpBox->show();
  UpdateEnd();
  MemoPositionBox(MwpBox, WorkSpace.SelStart);
  MemoSetSelection(MwpBox, WorkSpace.SelStart, WorkSpace.SelLength);
  MwpBox->setFocus();
  SavedLength = LengthOf(Lines());
  // A replace over the note set can no longer be undone once an editor opens.
  if (TNoteSetPanel* panel = NoteSetPanel(*this)) panel->DiscardUndoCopies();
  TBSaveState(false);
  // A sermon of the collection is numbered as it opens (and so is changed).
  if (sermon && IsNumberedSermon() && !IsModuleContainParagraphNumbers(Lines())) PopupNumberParagraphsClick();
}

void TBasicEditor::AutoPositionSelStart() {
  const QStringList lines = Lines();
  if (WorkSpace.Line < lines.size()) {
    if (WorkSpace.Column > 0) {
      if (WorkSpace.Line >= 1) {
        const int32_t column = ColumnOutsideFormatCodes(lines[WorkSpace.Line - 1], WorkSpace.Column);
        WorkSpace.SelStart = MapColumnRow2SelStart(lines, column, WorkSpace.Line - 1);
        WorkSpace.SelLength = 1;
      }
    } else if (WorkSpace.Column < 0) {
      // The offset is the caret of the text window the note was opened
      // from, which counts what that window shows; without one it is an
      // offset of this text.
      WorkSpace.SelStart = -WorkSpace.Column;
      const QString text = Text();
      qsizetype from = WorkSpace.SelStart;
      if (const TMdiChild* window = MdiCheck(CallerTextWindow);
          window != nullptr && window->MWPBox != nullptr) {
        const TRichBox& box = *window->MWPBox;
        WorkSpace.SelStart = RichBoxSelStartToMemoSelStart(
            box.Text(), box.AdjustSelStartForControlCharacters(WorkSpace.SelStart), text);
        // The find text is then the word at that caret, which may stand
        // inside it: the search starts where the word could begin.
        from = std::max<qsizetype>(0, WorkSpace.SelStart - WorkSpace.FindText.size() + 1);
      }
      if (!WorkSpace.FindText.isEmpty()) {
        int32_t at = static_cast<int32_t>(from);
        if (FindNext(text, WorkSpace.FindText, at, false)) {
          WorkSpace.SelStart = at;
          if (WorkSpace.Line > 0) WorkSpace.SelLength = static_cast<int32_t>(WorkSpace.FindText.size());
        }
      }
    }
  } else {
    WorkSpace.SelStart = static_cast<int32_t>(LengthOf(lines)) + 1;
  }
  (void)MapSelStart2ColumnRow(lines, WorkSpace.SelStart, WorkSpace.CaretColumn, WorkSpace.CaretRow);
  WorkSpace.TopLine = WorkSpace.CaretRow;
}

bool TBasicEditor::ReadFileLines(QStringList& lines) const {
  return KeepsTextAsWritten() ? LoadFromFileEx(lines, WorkSpace.FileName)
                              : LoadFromFile(lines, WorkSpace.FileName);
}

void TBasicEditor::ToEditorForm(QStringList& lines, const QString& abbreviation) {
  if (!lines.isEmpty() && IsDictionary(lines[0])) (void)ConvertToExternalDictionary(lines, abbreviation);
  (void)ConvertTablesToEditorFormat(lines);
  int quotes = 0;
  (void)UnicodeQuotes(lines, quotes);
}

// ---- Saving ---------------------------------------------------------------------------

// The bookkeeping's files are ledgers and fixed-column reports: the
// typography of notes would change what the check reads ("## " losing its
// blank no longer asks for a cheque number) and shift report columns ("..."
// becoming one character).
bool TBasicEditor::KeepsTextAsWritten() const {
  return ReturnMode == rmBookkeeping;
}

bool TBasicEditor::SaveLines(QStringList lines) {
  if (!KeepsTextAsWritten()) lines = ExtendedAnsiToUnicode(lines);
  FormatDeleteExtraneousBlankLines(lines);
  const bool dictionary = !lines.isEmpty() && IsDictionary(lines[0]);
  if (WorkSpace.IsFile) {
    if (dictionary) (void)ConvertToInternalDictionary(lines, QString());
    if (!lines.isEmpty() && IsIndex(lines[0])) UnloadDictionaries();
  } else {
    // Whatever was loaded from the note as it was, a dictionary's index or a
    // library's outline, is read again from what is saved now. Not only
    // for a note with an index header: the system library's outline notes
    // have none, and a header the edit took away leaves a stale index too.
    const QString abbreviation = ModuleAbbreviation(WorkSpace.NoteType, WorkSpace.Module);
    UnLoadDictionary(abbreviation, WorkSpace.NoteNumber);
    if (dictionary) (void)ConvertToInternalDictionary(lines, abbreviation);
  }
  (void)ConvertTablesToInternalFormat(lines);
  if (WorkSpace.IsFile) {
    // Another program's version is written over only when the reader says so.
    if (!MayOverwriteFileOnDisk()) return false;
    // The safe save puts a new file in place of the old one, which would
    // write over a file its owner locked and drop the lock with it. The
    // message gives the reason, so the reader knows what to change.
    QString problem = QStringLiteral("The file is read-only.");
    if (IsFileReadOnly(WorkSpace.FileName) || !SaveToFile(lines, WorkSpace.FileName, problem)) {
      (void)ErrMsgRtn(kErrorNoteSaveFailed, WorkSpace.FileName + QStringLiteral(" - ") + problem);
      return false;
    }
    RememberFileOnDisk();
    return true;
  }
  const std::optional<TNoteModule> module = FindNoteModule(WorkSpace.NoteType, WorkSpace.Module);
  if (module && module->dbCode == BibleCtlFormat::kDbCompiled) return SaveCompiledNote(*module, lines);
  // One message for a note that did not reach the disk: the file and the
  // system's reason. The editor keeps the text as not saved. When another
  // note file the buffer holds could not be written first, its changes stay
  // in the buffer for the next flush rather than being dropped here.
  QString problem;
  if (!NoteTextWrite(WorkSpace.NoteType, WorkSpace.Module, WorkSpace.NoteNumber, lines, QString(), false,
                     problem)) {
    (void)ErrMsgRtn(kErrorNoteSaveFailed, problem.isEmpty() ? windowTitle() : problem);
    return false;
  }
  if (!NoteTextFlushNoteBuffer(problem)) {
    (void)ErrMsgRtn(kErrorNoteSaveFailed, problem);
    NoteTextReset();
    return false;
  }
  NoteTextReset();
  return true;
}

// A compiled module's text cannot be rewritten: an edited entry goes to its
// override file, which is read ahead of the compiled text. A module without
// a folder for overrides keeps no edits, and the save says so rather than
// writing where nothing reads.
bool TBasicEditor::SaveCompiledNote(const TNoteModule& module, QStringList& lines) {
  const QString path = NoteOverridePath(module, WorkSpace.NoteNumber);
  if (path.isEmpty()) {
    (void)ErrMsgRtn(
        kErrorNoteSaveFailed,
        windowTitle() + QStringLiteral(": the compiled module has no folder for changed entries"));
    return false;
  }
  if (!NoteOverrideWrite(WorkSpace.NoteType, WorkSpace.Module, WorkSpace.NoteNumber, lines, QString())) {
    (void)ErrMsgRtn(kErrorNoteSaveFailed, path);
    return false;
  }
  return true;
}

bool TBasicEditor::TBSaveClick() {
  const QString text = Text();
  bool saved = false;
  try {
    saved = SaveLines(Lines());
  } catch (const std::exception& error) {
    (void)ErrMsgRtn(kErrorNoteSaveFailed, QString::fromUtf8(error.what()));
  }
  if (!saved) return false;
  BaselineText = text;
  LastSavedText = BaselineText;
  SaveRequired = true;  // so that TBSaveState(False) takes effect
  TBSaveState(false);
  return true;
}

void TBasicEditor::TBSaveState(bool required) {
  if (required == SaveRequired) return;
  if (!required) LastSavedText = Text();
  SaveRequired = required;
  if (QToolButton* save = Button(QStringLiteral("TBSave"))) {
    QFont font = save->font();
    font.setBold(required);
    save->setFont(font);
  }
}

// ---- Save and exit, the queue of places -------------------------------------------------

void TBasicEditor::PopupSaveExitClick() {
  // With a selection, a developer's machine runs the verb fix here, which
  // this program leaves out; a user's machine saves and exits all the same.
  if (MwpBox->textCursor().hasSelection() && IsMyComputer()) return;
  // A sermon keeps its paragraph numbers in order and gets the titles of
  // the hymns it names.
  if (IsSermonNote()) {
    UpdateBegin();
    if (IsModuleContainParagraphNumbers(Lines())) PopupNumberParagraphsClick();
    if (EditorCommands().addHymnTitles) {
      PositionSaveCurrent();
      QStringList lines = Lines();
      (void)EditorCommands().addHymnTitles(lines);
      if (lines != Lines()) MemoSetLines(MwpBox, lines);
      PositionRestoreCurrent();
    }
    UpdateEnd();
  }
  UpdateBegin();
  QStringList lines = Lines();
  DeleteExtraneousLines(lines);
  (void)TStringListVerify(lines);
  if (lines != Lines()) MemoSetLines(MwpBox, lines);
  UpdateEnd();
  if (!TBSaveClick()) return;
  QString findText;
  if (AutoErrorEdit(findText)) {
    FormInit(nullptr, WorkSpace.NoteType, WorkSpace.Module, WorkSpace.NoteNumber, QString(), findText,
             WorkSpace.Line, 1, ReturnMode);
  } else {
    close();
  }
}

bool TBasicEditor::IsAutoErrorEdit() {
  const QString path = AutoEditListPath();
  if (!File_Exists(path)) return false;
  QStringList lines;
  if (LoadFromFile(lines, path) && !lines.isEmpty()) return true;
  (void)FileDelete(path);
  return false;
}

bool TBasicEditor::AutoErrorEdit(QString& findText) {
  findText.clear();
  const QString path = AutoEditListPath();
  if (!File_Exists(path)) return false;
  QStringList lines;
  if (!LoadFromFile(lines, path)) {
    (void)MessageBox(QStringLiteral("AutoEdit Aborted. Unable to load file <") + path + QLatin1Char('>'), 0,
                     0, QStringLiteral("Auto Edit"));
    lines.clear();
  }
  bool taken = false;
  while (!lines.isEmpty() && !taken) {
    const std::optional<TAutoEditPlace> place = ParseAutoEditLine(lines.takeFirst());
    if (!place) continue;
    taken = true;
    AutoEditRemaining = static_cast<int32_t>(lines.size()) + 1;
    WorkSpace.NoteNumber = place->noteNumber;
    WorkSpace.Line = place->line;
    WorkSpace.Column = 1;
    if (place->find) {
      findText = place->text;
      // The text windows follow a commentary hit to its verse.
      if (WorkSpace.NoteType == NTS) MdiSync(nullptr, place->noteNumber, true, NTS, WorkSpace.Module);
    } else if (place->line > 0) {
      (void)MessageBox(place->text, 0, 0, QStringLiteral("Auto Edit"));
    } else {
      (void)SysPostMessage(this, CM_BasicEditorCheckMsg, 0, 0);
    }
  }
  if (lines.isEmpty()) {
    (void)FileDelete(path);
    if (WorkSpace.NoteType == NTS) MdiSync(nullptr, WorkSpace.NoteNumber, true, NTS, WorkSpace.Module);
  } else {
    (void)SaveToFile(lines, path);
  }
  return taken;
}

// ---- Closing ---------------------------------------------------------------------------

bool TBasicEditor::CloseRequested() {
  // Nor once it closes.
  if (TNoteSetPanel* panel = NoteSetPanel(*this)) panel->DiscardUndoCopies();
  (void)NoteTextFlushNoteBufferAndReset();
  if (Platform::TerminationRequested()) return CloseKeepingChanges();
  // A changed quiet-time diary note gets today's date in its first line.
  const QStringList lines = Lines();
  if (!WorkSpace.IsFile && IsDiaryModule(WorkSpace.NoteType, WorkSpace.Module) &&
      LengthOf(lines) != SavedLength && lines.size() > 1) {
    QStringList stamped = lines;
    stamped[0].replace(QStringLiteral("Date:\\@\\!"),
                       QStringLiteral("Date: ") +
                           QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")) +
                           QStringLiteral("\\@\\!"));
    (void)ReplaceHtmlCodesWithQELCodes(stamped);
    if (stamped != lines) MemoSetLines(MwpBox, stamped);
    if (!TBSaveClick()) return false;
  }
  (void)EditorKeyDownStatus(false);
  // Closing the compiler's error listing walks to its first error place.
  if (WorkSpace.FileName.contains(QLatin1String("Tools.Txt"), Qt::CaseInsensitive) && IsAutoErrorEdit()) {
    PopupSaveExitClick();
    return false;
  }
  const bool changed = Text() != BaselineText;
  // Several editors may be asked in a row (the program's end, behind the
  // main window): the one asked about comes forward and is named.
  if (changed) {
    currentEditor = this;
    (void)BasicEditorBringToFront();
  }
  const int answer = changed ? QueryMessageAnswer(kQueryEditDataChanged, CaptionText) : Platform::kAnswerNo;
  const bool save = answer == Platform::kAnswerYes || answer == Platform::kAnswerOk;
  // A request to end that came while the question was up put it away
  // unanswered: that is no No.
  if (changed && !save && Platform::TerminationRequested()) return CloseKeepingChanges();
  // Nor is the question put away by its title bar or Alt+F4: the editor
  // stays open with the text.
  if (changed && !save && answer != Platform::kAnswerNo) return false;
  if (save) {
    QStringList tidied = Lines();
    if (ReplaceHtmlCodesWithQELCodes(tidied)) MemoSetLines(MwpBox, tidied);
    // A save that fails keeps the editor open: nothing typed is lost.
    if (!TBSaveClick()) return false;
  }
  (void)FileDelete(AutoEditListPath());
  EditorHost().SetEditorBounds(geometry());
  return true;
}

bool TBasicEditor::CloseKeepingChanges() {
  // The diary's date stamp and the error listing's walk both save into
  // the item: not unasked.
  (void)EditorKeyDownStatus(false);
  if (Text() != BaselineText && !KeepChangesForRecovery()) return false;
  (void)FileDelete(AutoEditListPath());
  EditorHost().SetEditorBounds(geometry());
  return true;
}

namespace {

bool IsBookkeepingEditorOpen() {
  return std::any_of(editors.begin(), editors.end(), [](const QPointer<TBasicEditor>& editor) {
    return editor && editor->ReturnMode == rmBookkeeping;
  });
}

}  // namespace

void TBasicEditor::closeEvent(QCloseEvent* event) {
  if (closing_ || !CloseRequested()) {
    event->ignore();
    return;
  }
  closing_ = true;
  FormRefreshCallerForm(CallerForm);
  // Every other window on the module shows the note as saved too, not the
  // text it read before the edit.
  if (!WorkSpace.IsFile) FormRefreshModuleForms(WorkSpace.NoteType, WorkSpace.Module, MdiCheck(CallerForm));
  DropClosedEditors();
  const auto at = std::find(editors.begin(), editors.end(), this);
  if (at != editors.end()) {
    *at = editors.back();
    editors.pop_back();
  }
  currentEditor = editors.empty() ? nullptr : editors.back().data();
  if (currentEditor) {
    FormRefreshCallerForm(currentEditor->CallerForm);
    (void)BasicEditorBringToFront();
  }
  if (editors.empty()) EnableMainMenuItems(true);

  if (TMdiLink* main = MdiForm(); main != nullptr && main->messageWindow != nullptr) {
    switch (ReturnMode) {
      case rmDictionary:
        if (BibleCtl) {
          ScopedCatalogueCursor cursor(BibleCtl.get());
          if (BibleCtl->FindModuleType(WorkSpace.NoteType, WorkSpace.Module))
            (void)UpdateDictionaryAndLibrary();
        }
        // The viewer comes back with the look-up the edit was made from, as
        // after a note opened from it: a library edited in library mode
        // comes back as that library, not as the default dictionary.
        ReturnToDictionary(nullptr);
        break;
      case rmBookkeeping:
        // A check may have opened several files; the dialog, modal again,
        // would shut the others away behind it.
        if (!IsBookkeepingEditorOpen())
          (void)SysPostMessage(main->messageWindow, CM_ExecuteAccountingMsg, 0, 0);
        break;
      case rmDirectoryBackup:
        (void)SysPostMessage(main->messageWindow, CM_ExecuteBackupMsg, 0, 0);
        break;
      case rmVerseList:
        (void)SysPostMessage(main->messageWindow, CM_ExecuteVerseListMsg, 0, 0);
        break;
      case rmNone:
        break;
    }
  }
  if (QuickStudyWasOn) EditorHost().ShowQuickStudy();
  DeleteChild(this);
  if (TMdiLink* main = MdiForm()) main->WindowListDelete(this);
  if (!WorkSpace.IsFile) NoteHighLightForms(WorkSpace.NoteType, WorkSpace.Module);
  SetActivateLock(false);
  if (CallerForm) {
    SetChildActive(CallerForm, QStringLiteral("BasicEditor.FormClose"));
    ChildBringToFront(CallerForm, QStringLiteral("BasicEditor.FormClose"));
  }
  event->accept();
}

// ---- Window ----------------------------------------------------------------------------

void TBasicEditor::UpdateBegin() {
  if (updateDepth_++ == 0) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
  }
}

void TBasicEditor::UpdateEnd() {
  if (updateDepth_ == 0) return;
  if (--updateDepth_ == 0) {
    setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    update();
  }
}

void TBasicEditor::UpdateCaption() {
  captionTimer_->start(kCaptionStatusDelay);
}

void TBasicEditor::UpdateCaptionNow() {
  captionTimer_->stop();
  const QString caption =
      CaptionText + EditorCaptionStatus(Lines(), MemoSelStart(MwpBox), MemoSelLength(MwpBox));
  setWindowTitle(caption);
  if (TMdiLink* main = MdiForm()) main->WindowListUpdate(this, QStringLiteral("(Basic Editor) ") + caption);
}

void TBasicEditor::FormResize() {
  // Every editor shares this one's place and size.
  if (isVisible()) {
    for (const QPointer<TBasicEditor>& other : editors) {
      if (other && other != this && other->geometry() != geometry()) other->setGeometry(geometry());
    }
  }
  if (findMenu_ != nullptr) {
    const int right = MwpBox->geometry().left() + MwpBox->viewport()->width();
    findMenu_->move(right - findMenu_->width(), MwpBox->geometry().top());
    replaceMenu_->move(right - replaceMenu_->width(), MwpBox->geometry().top());
  }
  UpdateCaption();
}

void TBasicEditor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TBasicEditor::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    currentEditor = this;
    SetChildActive(this, QStringLiteral("BasicEd.FormActivate"));
    // The editor with the keys is in front. A text window that a file box
    // gave the keys back to comes to the front as it hears of that, which
    // may be after the editor opened over it.
    raise();
    // Another program may have changed the file meanwhile.
    PostFileOnDiskCheck();
  }
}

bool TBasicEditor::event(QEvent* event) {
  if (event->type() == Platform::MessageEventType(CM_BasicEditorFocusMsg)) {
    (void)BasicEditorBringToFront();
    if (IsFindActive()) {
      FindWhat->setFocus();
      FindWhat->lineEdit()->selectAll();
    } else if (IsReplaceActive()) {
      ReplaceFindWhat->setFocus();
      ReplaceFindWhat->lineEdit()->selectAll();
    } else {
      MwpBox->setFocus();
    }
    return true;
  }
  if (event->type() == Platform::MessageEventType(CM_BasicEditorMwpBoxFocusMsg)) {
    findFromKeyboard_ = false;
    MwpBox->setFocus();
    return true;
  }
  if (event->type() == Platform::MessageEventType(CM_BasicEditorCheckMsg)) {
    RunPopupShortCut(Qt::Key_K);
    return true;
  }
  // A box shown in the middle of a change (the check's error, say) stops the
  // change until it closes: the editor meanwhile paints, or whatever stood
  // over it last (the main window a former box brought forward) stays on the
  // screen in its place and the box points at text nobody can see.
  if (updateDepth_ > 0 && event->type() == QEvent::WindowBlocked) setUpdatesEnabled(true);
  if (updateDepth_ > 0 && event->type() == QEvent::WindowUnblocked) setUpdatesEnabled(false);
  return QWidget::event(event);
}

// ---- The editors ---------------------------------------------------------------------

TBasicEditor* BasicEditorFormInit(QWidget* callerForm, uint8_t noteType, int32_t module, int32_t noteNumber,
                                  const QString& fileName, const QString& findText, int32_t line,
                                  int32_t column, int32_t returnMode) {
  try {
    if (TBasicEditor* open = FindEditorForm(noteType, module, noteNumber, fileName)) {
      currentEditor = open;
    } else {
      auto* editor = new TBasicEditor(callerForm);
      editor->FormInit(callerForm, noteType, module, noteNumber, fileName, findText, line, column,
                       static_cast<TEditorReturnMode>(returnMode));
      DropClosedEditors();
      editors.push_back(editor);
      currentEditor = editor;
      EnableMainMenuItems(false);
      if (TMdiLink* main = MdiForm())
        main->WindowListAdd(editor, QStringLiteral("(Basic Editor) ") + editor->CaptionText);
      editor->show();
      (void)SetChildVisibleAttribute(editor, true);
    }
    TBasicEditor::CmdFloatWindowInitial();
    (void)BasicEditorBringToFront();
    (void)SysPostMessage(currentEditor, CM_BasicEditorFocusMsg, 0, 0);
    currentEditor->KeyDownTimerSet();
    return currentEditor;
  } catch (const std::exception& error) {
    // The caller copes with no editor; the reason goes to the log.
    StartupLog(QStringLiteral("BasicEditorFormInit: ") + QString::fromUtf8(error.what()));
    return nullptr;
  }
}

TBasicEditor* FindEditorForm(uint8_t noteType, int32_t module, int32_t noteNumber, const QString& fileName) {
  for (const QPointer<TBasicEditor>& editor : editors) {
    if (!editor) continue;
    const TWorkSpace& space = editor->WorkSpace;
    if (space.NoteType == noteType && space.Module == module && space.NoteNumber == noteNumber &&
        space.FileName == fileName) {
      return editor;
    }
  }
  return nullptr;
}

const std::vector<QPointer<TBasicEditor>>& BasicEditors() {
  DropClosedEditors();
  return editors;
}

TBasicEditor* CurrentBasicEditor() {
  return currentEditor;
}

bool IsBasicEditorActive() {
  DropClosedEditors();
  return !editors.empty();
}

bool IsBasicEditorClipboardTarget() {
  return IsBasicEditorActive();
}

bool IsBasicEditorForm(const QWidget* control) {
  return control != nullptr &&
         std::any_of(editors.begin(), editors.end(),
                     [control](const QPointer<TBasicEditor>& e) { return e == control; });
}

TBasicEditor* GetEditorForm(QWidget* control) {
  return static_cast<TBasicEditor*>(control);
}

bool CloseAllBasicEditors() {
  DropClosedEditors();
  while (!editors.empty()) {
    TBasicEditor* first = editors.front();
    if (!first->close()) return false;
    DropClosedEditors();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DropClosedEditors();
    if (!editors.empty() && editors.front() == first) return false;
  }
  return true;
}

bool BasicEditorBringToFront() {
  TBasicEditor* editor = currentEditor;
  if (editor == nullptr || IsModalForm()) return false;
  editor->UpdateBegin();
  if (editor->isMinimized()) editor->showNormal();
  editor->raise();
  editor->activateWindow();
  editor->MwpBox->setFocus();
  SetChildActive(editor, QStringLiteral("BasicEditorBringToFront"));
  editor->UpdateEnd();
  return true;
}

namespace {

// The dialog that copied is usually still open when its text is pasted (and
// the main window comes forward as it closes): the current editor comes
// forward once no dialog is open any more.
void BringEditorForwardOnceNoDialogIsOpen() {
  static bool waiting = false;
  if (waiting) return;
  waiting = true;
  const auto check = [](const auto& self) -> void {
    QTimer::singleShot(100, qApp, [self] {
      if (IsModalForm()) {
        self(self);
        return;
      }
      waiting = false;
      (void)BasicEditorBringToFront();
    });
  };
  check(check);
}

}  // namespace

bool BasicEditorPasteClipboard() {
  TBasicEditor* editor = CurrentBasicEditor();
  if (editor == nullptr) return false;
  if (!BasicEditorBringToFront()) BringEditorForwardOnceNoDialogIsOpen();
  editor->CheckpointDo(false);
  editor->ClearEditorHint();
  editor->MwpBox->textCursor().insertText(TextForPasting(ClipGetText()));
  editor->TBSaveState(true);
  return true;
}

void BasicEditorMinimizeRestore(bool visible) {
  for (const QPointer<TBasicEditor>& editor : editors) {
    if (editor) (void)SetChildVisibleAttribute(editor, visible);
  }
}

void BasicEditorSetColor() {
  for (const QPointer<TBasicEditor>& editor : editors) {
    if (editor) MemoInit(editor->MwpBox, Opt.editorFontName, Opt.editorFontSize, Opt.editorFontStyle);
  }
}

void BasicEditorSetFont() {
  BasicEditorSetColor();
}

void EnableMainMenuItems(bool enabled) {
  for (const char* name : kGuardedMenuItems) EditorHost().SetMenuItemEnabled(QLatin1String(name), enabled);
}

namespace {

// An edited entry of a compiled module is saved as its changed copy, which
// a notes window reads ahead of the compiled text: it is shown again as a
// plain note is.
bool ShowsEditableNotes(const TMdiChild& window) {
  if (window.FormId != ctNTS) return false;
  const std::optional<TNoteModule> module = FindNoteModule(window.NoteType, window.NotePtr);
  return module &&
         (module->dbCode == BibleCtlFormat::kDbText || module->dbCode == BibleCtlFormat::kDbCompiled);
}

}  // namespace

void FormRefreshCallerForm(QWidget* form) {
  TMdiChild* window = MdiCheck(form);
  if (window != nullptr && ShowsEditableNotes(*window)) window->FormRefresh(window->NoteNmbr);
}

void FormRefreshModuleForms(uint8_t noteType, int32_t module, const QWidget* refreshed) {
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (GetChild(cursor, window)) {
    if (window == refreshed || window->NoteType != noteType || window->NotePtr != module) continue;
    if (ShowsEditableNotes(*window)) window->FormRefresh(window->NoteNmbr);
  }
}

void InstallBasicEditor() {
  SetEditorOpener([](uint8_t noteType, int32_t module, int32_t noteNmbr, const QString& fileName,
                     const QString& findText, int32_t line, int32_t column, int32_t mode) -> QWidget* {
    return BasicEditorFormInit(ActiveChild(), noteType, module, noteNmbr, fileName, findText, line, column,
                               mode);
  });
  WindowServices().editorIsClipboardTarget = IsBasicEditorClipboardTarget;
  SetShownFileDeleted([](const QString& fileName) {
    for (const QPointer<TBasicEditor>& editor : BasicEditors()) {
      if (editor && editor->WorkSpace.IsFile &&
          QFileInfo(editor->WorkSpace.FileName).absoluteFilePath() == QFileInfo(fileName).absoluteFilePath())
        editor->ShownFileDeleted();
    }
  });
}
