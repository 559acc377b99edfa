// The editor's find and replace panels: they sit over the right edge of the
// text box and search its text with one routine and the smart-case rule
// (editor/BasicEd.h).
#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/KeyRtns.h"
#include "core/KeyRtnsGui.h"
#include "core/MessageIds.h"
#include "core/MessageReads.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/VB.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "editor/BasicEdGui.h"
#include "editor/BasicEdNoteSet.h"
#include "editor/MBCntrl.h"
#include "editor/MBCntrlGui.h"
#include "platform/WindowMessages.h"

namespace {

// The offset that stands for "not found": the caret goes to the end.
constexpr int32_t kNotFound = 1048576;

QComboBox* HistoryBox(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setMinimumWidth(180);
  return box;
}

QPushButton* PanelButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  return button;
}

// The box's text with typographic sequences turned into their characters,
// written back to the box.
QString ConvertedText(QComboBox* box) {
  const QString text = ExtendedAnsiToUnicode(box->currentText());
  if (text != box->currentText()) box->setEditText(text);
  return text;
}

// A panel over the text box ("FindMenu", "ReplaceMenu"): its caption and its
// close button in the first row of its grid.
QFrame* Panel(QWidget* host, const char* name, const QString& caption) {
  auto* panel = new QFrame(host);
  panel->setObjectName(QLatin1String(name) + QStringLiteral("Menu"));
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setAutoFillBackground(true);
  auto* grid = new QGridLayout(panel);
  auto* title = new TStaticText(caption, panel);
  title->setObjectName(QLatin1String(name) + QStringLiteral("Caption"));
  auto* close = new QToolButton(panel);
  close->setObjectName(QLatin1String(name) + QStringLiteral("Close"));
  close->setText(QStringLiteral("x"));
  close->setAutoRaise(true);
  grid->addWidget(title, 0, 0, 1, 2);
  grid->addWidget(close, 0, 2, Qt::AlignRight);
  return panel;
}

// A box's label, whose access key focuses the box.
TStaticText* LabelFor(QWidget* panel, const QString& caption, QWidget* box) {
  auto* label = new TStaticText(panel);
  SetCaptionForLabel(label, caption, box);
  return label;
}

}  // namespace

void TBasicEditor::BuildFindPanels() {
  const QStringList captions = GetMessageLines(kFormBasicEditor);
  QWidget* host = this;

  findMenu_ = Panel(host, "Find", MessageLineOr(captions, 1, "Find"));
  auto* find = static_cast<QGridLayout*>(findMenu_->layout());
  FindWhat = HistoryBox(findMenu_, "FindWhat");
  auto* findNext = PanelButton(findMenu_, "FindFindNext", MessageLineOr(captions, 3, "Find &Next"));
  auto* findPrevious =
      PanelButton(findMenu_, "FindFindPrevious", MessageLineOr(captions, 4, "Find &Previous"));
  auto* count = PanelButton(findMenu_, "FindCount", MessageLineOr(captions, 5, "&Count"));
  FindCountResult = new TStaticText(findMenu_);
  FindCountResult->setObjectName(QStringLiteral("FindCountResult"));
  FindCountResult->setAlignment(Qt::AlignCenter);
  find->addWidget(LabelFor(findMenu_, MessageLineOr(captions, 2, "Find &what:"), FindWhat), 1, 0);
  find->addWidget(FindWhat, 1, 1, 1, 2);
  find->addWidget(findNext, 2, 0);
  find->addWidget(findPrevious, 2, 1);
  find->addWidget(count, 3, 0);
  find->addWidget(FindCountResult, 3, 1, 1, 2);

  replaceMenu_ = Panel(host, "Replace", MessageLineOr(captions, 9, "Replace"));
  auto* replace = static_cast<QGridLayout*>(replaceMenu_->layout());
  ReplaceFindWhat = HistoryBox(replaceMenu_, "ReplaceFindWhat");
  ReplaceReplaceWith = HistoryBox(replaceMenu_, "ReplaceReplaceWith");
  auto* replaceFindNext =
      PanelButton(replaceMenu_, "ReplaceFindNext", MessageLineOr(captions, 12, "Find &Next"));
  auto* replaceOne = PanelButton(replaceMenu_, "ReplaceReplace", MessageLineOr(captions, 13, "&Replace"));
  auto* replaceNext =
      PanelButton(replaceMenu_, "ReplaceReplaceNext", MessageLineOr(captions, 14, "Replace an&d Next"));
  auto* replaceAll =
      PanelButton(replaceMenu_, "ReplaceReplaceAll", MessageLineOr(captions, 15, "Replace &All"));
  auto* status = new TStaticText(replaceMenu_);
  status->setObjectName(QStringLiteral("Status"));
  status->setAlignment(Qt::AlignCenter);
  replace->addWidget(LabelFor(replaceMenu_, MessageLineOr(captions, 10, "Find &what:"), ReplaceFindWhat), 1,
                     0);
  replace->addWidget(ReplaceFindWhat, 1, 1, 1, 2);
  replace->addWidget(
      LabelFor(replaceMenu_, MessageLineOr(captions, 11, "Replace w&ith:"), ReplaceReplaceWith), 2, 0);
  replace->addWidget(ReplaceReplaceWith, 2, 1, 1, 2);
  replace->addWidget(replaceFindNext, 3, 0);
  replace->addWidget(replaceOne, 3, 1);
  replace->addWidget(replaceNext, 4, 0);
  replace->addWidget(replaceAll, 4, 1);
  replace->addWidget(status, 5, 0, 1, 3);
  new TNoteSetPanel(*this);  // the note-set buttons of both panels
  for (QFrame* panel : {findMenu_, replaceMenu_}) {
    panel->adjustSize();
    panel->hide();
  }

  for (QFrame* panel : {findMenu_, replaceMenu_}) {
    connect(panel->findChild<QToolButton*>(), &QToolButton::clicked, this, [this] { HideFindPanels(); });
  }
  connect(findNext, &QPushButton::clicked, this, [this] { FindFindNextClick(); });
  connect(findPrevious, &QPushButton::clicked, this, [this] { FindFindPreviousClick(); });
  connect(count, &QPushButton::clicked, this, [this] { FindCountClick(); });
  connect(FindWhat, &QComboBox::activated, this, [this] { FindCountClick(); });
  connect(replaceFindNext, &QPushButton::clicked, this, [this] { ReplaceFindNextClick(); });
  connect(replaceOne, &QPushButton::clicked, this, [this] { ReplaceReplaceClick(); });
  connect(replaceNext, &QPushButton::clicked, this, [this] { ReplaceReplaceNextClick(); });
  connect(replaceAll, &QPushButton::clicked, this, [this] { ReplaceReplaceAllClick(); });
  // A box with the focus hands its keys straight to its line edit, past any
  // filter there; the line edit itself has the focus after a click in it.
  for (QComboBox* box : {FindWhat, ReplaceFindWhat, ReplaceReplaceWith}) {
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
  }
  // A clicked button keeps the keys; the editor's keys (Esc, Ctrl+S, Ctrl+F)
  // must still reach the editor from there, as from the boxes.
  for (QFrame* panel : {findMenu_, replaceMenu_}) {
    for (QAbstractButton* button : panel->findChildren<QAbstractButton*>()) button->installEventFilter(this);
  }
}

bool TBasicEditor::IsFindActive() const {
  return findMenu_ != nullptr && findMenu_->isVisible();
}

bool TBasicEditor::IsReplaceActive() const {
  return replaceMenu_ != nullptr && replaceMenu_->isVisible();
}

void TBasicEditor::HideFindPanels() {
  if (IsFindActive()) KeyPush(FindWhat->currentText(), ktFND);
  if (IsReplaceActive()) {
    KeyPush(ReplaceFindWhat->currentText(), ktPTN);
    KeyPush(ReplaceReplaceWith->currentText(), ktREP);
  }
  findMenu_->hide();
  replaceMenu_->hide();
}

void TBasicEditor::TBFindClick() {
  if (IsFindActive()) return;
  replaceMenu_->hide();
  KeyLoadComboBox(FindWhat, ktFND, true);
  if (MwpBox->textCursor().hasSelection()) {
    FindWhat->setEditText(Text().mid(MemoSelStart(MwpBox), MemoSelLength(MwpBox)));
    MemoSetSelection(MwpBox, MemoSelStart(MwpBox));
  }
  // Sized when it opens: its fonts and texts may have changed since it was
  // built, and a caption wider than its button would be cut off.
  findMenu_->adjustSize();
  FormResize();
  FindCountClick();
  findMenu_->show();
  findMenu_->raise();
  FindWhat->setFocus();
  (void)SysPostMessage(this, CM_BasicEditorFocusMsg, 0, 0);
}

void TBasicEditor::TBReplaceClick() {
  if (IsReplaceActive()) return;
  findMenu_->hide();
  KeyLoadComboBox(ReplaceFindWhat, ktPTN, true);
  KeyLoadComboBox(ReplaceReplaceWith, ktREP, true);
  if (MwpBox->textCursor().hasSelection()) {
    ReplaceFindWhat->setEditText(Text().mid(MemoSelStart(MwpBox), MemoSelLength(MwpBox)));
    MemoSetSelection(MwpBox, MemoSelStart(MwpBox));
  }
  replaceMenu_->adjustSize();
  FormResize();
  replaceMenu_->show();
  replaceMenu_->raise();
  ReplaceFindWhat->setFocus();
  (void)SysPostMessage(this, CM_BasicEditorFocusMsg, 0, 0);
}

void TBasicEditor::PositionFindTextInTextBox(int32_t offset, int32_t length) {
  const QStringList lines = Lines();
  if (offset >= kNotFound) {
    MemoPositionBox(MwpBox, static_cast<int32_t>(LengthOf(lines)));
  } else {
    // Four lines of context stay above the found text.
    int32_t column = 0, row = 0;
    (void)MapSelStart2ColumnRow(lines, offset, column, row);
    MemoPositionBox(MwpBox, MapColumnRow2SelStart(lines, 1, std::max(row - 4, 0)));
    MemoSetSelection(MwpBox, offset, length);
    MemoPositionCaret(MwpBox);
  }
  MwpBox->setFocus();
  (void)SysPostMessage(this, CM_BasicEditorMwpBoxFocusMsg, 0, 0);
}

// Where Find Next looks from: past the selection, which after a find is the
// text found; from the caret itself when nothing is selected, so that a
// find text right at the caret (the first word of a note just opened) is
// not passed over.
namespace {
int32_t FindNextStart(const QPlainTextEdit* box) {
  return MemoSelStart(box) + MemoSelLength(box);
}
}  // namespace

void TBasicEditor::FindFindNextClick() {
  const QString findText = ConvertedText(FindWhat);
  KeyPush(findText, ktFND);
  int32_t offset = FindNextStart(MwpBox);
  if (!FindNext(Text(), findText, offset, false)) offset = kNotFound;
  PositionFindTextInTextBox(offset, static_cast<int32_t>(findText.size()));
}

void TBasicEditor::FindFindPreviousClick() {
  const QString findText = ConvertedText(FindWhat);
  KeyPush(findText, ktFND);
  int32_t offset = MemoSelStart(MwpBox) - static_cast<int32_t>(findText.size());
  // Nothing before the caret: the caret goes to the start with nothing
  // selected, as Find Next leaves it at the end; the text there is no hit.
  if (offset >= 0 && FindNext(Text(), findText, offset, true)) {
    PositionFindTextInTextBox(offset, static_cast<int32_t>(findText.size()));
  } else {
    PositionFindTextInTextBox(0, 0);
  }
}

void TBasicEditor::FindCountClick() {
  const QString findText = FindWhat->currentText();
  KeyPush(findText, ktFND);
  FindCountResult->setText(QString::number(CountOccurrences(Text(), findText)));
}

void TBasicEditor::ReplaceFindNextClick() {
  const QString findText = ConvertedText(ReplaceFindWhat);
  KeyPush(findText, ktPTN);
  KeyPush(ConvertedText(ReplaceReplaceWith), ktREP);
  CheckpointDo(false);
  int32_t offset = FindNextStart(MwpBox);
  if (FindNext(Text(), findText, offset, false)) {
    PositionFindTextInTextBox(offset, static_cast<int32_t>(findText.size()));
  } else {
    MemoSetSelection(MwpBox, static_cast<int32_t>(LengthOf(Lines())));
  }
}

void TBasicEditor::ReplaceReplaceClick() {
  const QString findText = ConvertedText(ReplaceFindWhat);
  const QString replacement = ConvertedText(ReplaceReplaceWith);
  KeyPush(findText, ktPTN);
  KeyPush(replacement, ktREP);
  const int32_t offset = MemoSelStart(MwpBox);
  // Only the text Find Next found is replaced; elsewhere the button finds
  // the next place first.
  if (!IsFindTextAt(Text(), findText, offset)) {
    int32_t next = offset;
    if (FindNext(Text(), findText, next, false)) {
      PositionFindTextInTextBox(next, static_cast<int32_t>(findText.size()));
    } else {
      MemoSetSelection(MwpBox, static_cast<int32_t>(LengthOf(Lines())));
    }
    return;
  }
  CheckpointDo(false);
  QStringList lines = Lines();
  const int32_t caret = ReplaceAt(lines, offset, findText, replacement);
  MemoSetLines(MwpBox, lines);
  MemoSetSelection(MwpBox, caret);
  TBSaveState(true);
}

void TBasicEditor::ReplaceReplaceNextClick() {
  const QString findText = ConvertedText(ReplaceFindWhat);
  int32_t offset = MemoSelStart(MwpBox);
  if (!FindNext(Text(), findText, offset, false)) return;
  MemoSetSelection(MwpBox, offset, static_cast<int32_t>(findText.size()));
  ReplaceReplaceClick();
}

void TBasicEditor::ReplaceReplaceAllClick() {
  const QString findText = ConvertedText(ReplaceFindWhat);
  const QString replacement = ConvertedText(ReplaceReplaceWith);
  KeyPush(findText, ktPTN);
  KeyPush(replacement, ktREP);
  CheckpointDo(true);
  auto* button = replaceMenu_->findChild<QPushButton*>(QStringLiteral("ReplaceReplaceAll"));
  button->setEnabled(false);
  Doevents();
  UpdateBegin();
  QStringList lines = Lines();
  if (ReplaceAll(lines, findText, replacement) > 0) {
    MemoSetLines(MwpBox, lines);
    TBSaveState(true);
  }
  button->setEnabled(true);
  UpdateEnd();
  MemoSetSelection(MwpBox, static_cast<int32_t>(LengthOf(Lines())));
}
