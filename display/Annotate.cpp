/*
 * Runs a dialog that styles or colours words of one Bible verse and stores the result. The text
 * lives in current_, in the external form of the markup; the control only shows it, so each change
 * builds a new current_ and LoadMwpBox loads it again. FormInit has to succeed before the form is
 * shown, because it sets the verse that later reads and writes use. AddStyle keeps the former text
 * on undo_, and OK writes only if the text differs from opening_. Clearing, which a colour over
 * the whole verse also does, writes at once.
 */
#include "display/Annotate.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "core/FormDefaults.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/VCL_FM.h"
#include "display/Common.h"
#include "display/Markup.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "display/WindowServices.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/DLLCalls.h"
#include "modules/DLLVTxt.h"
#include "platform/SystemPalette.h"

namespace {

constexpr int kHelpAnnotate = 3;
constexpr uint16_t kKeyEnter = 13;
constexpr uint8_t kAnnotateWindowClass = wcUnknown;
constexpr uint8_t kAllDisplayFlags = dfStrongs | dfFootnotes | dfVariants;

// Turns each CR LF pair into one blank, so that a verse broken over lines becomes the single line
// that the dialog edits.
QString OneLine(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  return text.trimmed();
}

// The sixteen colours of "\cf1 " to "\cf16 ": entries 0 to 7 and 12 to 19
// of the system palette.
QColor GridColour(int index) {
  // The index must be 0 to 15; 8, for instance, takes entry 12. The lowest byte of an entry is
  // red, then come green and blue.
  const auto& palette = Platform::SystemDefaultPalette();
  const uint32_t c = palette[static_cast<size_t>(index < 8 ? index : index + 4)];
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

}  // namespace

TAnnotate::TAnnotate(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("Annotate"));
  (void)GetMessage(kFormAnnotateText);
  setWindowTitle(QStringLiteral("Annotate Bible Text"));
  QStringList captions;
  // The captions are read in sequence, so their order is fixed: text label, colours label, styles
  // label, Undo, Clear.
  for (int i = 0; i < 5; ++i) captions << GetMessage(0);
  ClearExcessMessageLines();
  // A missing or empty message falls back to the English caption.
  const auto caption = [&](int i, const char* fallback) {
    return captions.value(i).isEmpty() ? QString::fromLatin1(fallback) : captions[i];
  };

  boxLab_ = new TStaticText(caption(0, "Verse &text:"), this);
  boxLab_->setObjectName(QStringLiteral("MwpBoxLab"));
  boxLab_->setGeometry(12, 8, 400, 18);
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("RichBoxPanel"));
  panel->setGeometry(12, 26, 520, 120);
  box_ = new TRichBox(panel);
  box_->setGeometry(panel->rect());
  box_->HookRichBoxCreate(QStringLiteral("TAnnotate.SetMWPBoxCreateDefaults"), kAnnotateWindowClass);
  document_.Owner = this;
  boxLab_->setBuddy(box_);

  coloursLab_ = new TStaticText(caption(1, "Text &colours:"), this);
  coloursLab_->setObjectName(QStringLiteral("TextColoursLab"));
  coloursLab_->setGeometry(12, 154, 200, 18);
  // Eight buttons to a row: button 9 stands at x 12 + 1 * 26 = 38 and y 172 + 1 * 26 = 198. The
  // index goes on to MarkText as the colour number.
  for (int i = 0; i < kAnnotationColourCount; ++i) {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("TextColours%1").arg(i));
    button->setGeometry(12 + (i % 8) * 26, 172 + (i / 8) * 26, 24, 24);
    button->setStyleSheet(QStringLiteral("background-color: %1").arg(GridColour(i).name()));
    connect(button, &QToolButton::clicked, this, [this, i] { TextColoursClick(i); });
    colours_.push_back(button);
  }
  coloursLab_->setBuddy(colours_.front());

  stylesLab_ = new TStaticText(caption(2, "Text &styles:"), this);
  stylesLab_->setObjectName(QStringLiteral("TextStylesLab"));
  stylesLab_->setGeometry(240, 154, 200, 18);
  styles_ = new QListWidget(this);
  styles_->setObjectName(QStringLiteral("TextStyles"));
  styles_->setGeometry(240, 172, 292, 76);
  styles_->setFlow(QListView::TopToBottom);
  styles_->setWrapping(true);
  QStringList names;
  GetMessageList(kControlTextStyles, names);
  // The row of an entry is the style number given to MarkText, so the order of the messages
  // matters; entries past kAnnotationStyleCount are dropped.
  styles_->addItems(names.mid(0, kAnnotationStyleCount));
  stylesLab_->setBuddy(styles_);
  connect(styles_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { TextStylesClick(styles_->row(item)); });

  const auto button = [&](const char* name, const QString& text, int left) {
    return DialogButton(this, name, text, QRect(left, 258, 80, 25));
  };
  cmdUndo_ = button("CmdUndo", caption(3, "&Undo"), 12);
  cmdClear_ = button("CmdClear", caption(4, "C&lear"), 98);
  cmdOk_ = button("CmdOK", QStringLiteral("OK"), 280);
  cmdCancel_ = button("CmdCancel", QStringLiteral("Cancel"), 366);
  cmdHelp_ = button("CmdHelp", QStringLiteral("Help"), 452);
  if (TMdiLink* main = MdiForm()) {
    cmdOk_->setText(main->FButtonCaptions[bcOK]);
    cmdCancel_->setText(main->FButtonCaptions[bcCancel]);
    cmdHelp_->setText(main->FButtonCaptions[bcHelp]);
  }
  connect(cmdUndo_, &QPushButton::clicked, this, [this] { CmdUndoClick(); });
  connect(cmdClear_, &QPushButton::clicked, this, [this] { CmdClearClick(); });
  connect(cmdOk_, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(cmdCancel_, &QPushButton::clicked, this, [this] { reject(); });
  connect(cmdHelp_, &QPushButton::clicked, this, [] { TB_Help(kHelpAnnotate); });
  resize(544, 292);

  // The colours and styles apply to a selection: they wait for one.
  TRichBoxInputHandlers handlers;
  // The zero timer runs EnableControls once this event is finished, when the selection has
  // settled. With the dialog as its context, the call is dropped if the dialog is destroyed first.
  handlers.mouseUp = [this](TMouseButton button, TShiftState shift, const TCaretPosition& pointer) {
    box_->HookMouseUp(QStringLiteral("TAnnotate.MwpBoxMouseUp"), button, shift, pointer);
    QTimer::singleShot(0, this, [this] { EnableControls(); });
  };
  handlers.keyUp = [this](uint16_t& key, TShiftState shift) {
    box_->HookKeyUp(QStringLiteral("Markup.MwpBoxKeyUp"), key, shift);
    key = 0;
    QTimer::singleShot(0, this, [this] { EnableControls(); });
  };
  box_->SetInputHandlers(std::move(handlers));
}

// Returns false when the module is not found as a Bible or has no abbreviation; the dialog must
// then not be shown.
bool TAnnotate::FormInit(uint8_t noteType, TNotePtr notePtr, int32_t verse, TColour background) {
  noteType_ = noteType;
  notePtr_ = notePtr;
  verse_ = verse;
  background_ = background;
  QString abbreviation;
  if (BibleCtl) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (BibleCtl->FindModuleType(noteType, notePtr) && BibleCtl->GetModuleCode() == mcBible)
      abbreviation = BibleCtl->GetModuleAbr();
  }
  if (abbreviation.isEmpty()) return false;
  setWindowTitle(QLatin1Char(' ') + VrsToRef(noteType, notePtr, verse, 3) + QStringLiteral(" [") +
                 abbreviation + QLatin1Char(']'));
  SetFormDefaults(this);
  QStringList stored;
  if (ReadAnnotatedText(noteType, notePtr, verse, stored)) {
    for (QString& line : stored) line = ConvertAnnotatedTextToExternalRTFFormat(line);
    current_ = stored;
  } else {
    current_ = QStringList{PlainVerseText()};
  }
  // Taken after current_ is filled, so that OK on an untouched verse writes nothing, whether the
  // text was stored or plain.
  opening_ = CurrentText();
  LoadMwpBox(CurrentText());
  EnableControls();
  return true;
}

// Reads verse_ without its annotation. If the verse cannot be read the result is empty, and so is
// the dialog's text.
QString TAnnotate::PlainVerseText() const {
  HTXTBOX(noteType_, notePtr_, kHyperTextPlain, Opt.fontSize, Opt.fixedFontSize, 0);
  QString text;
  if (VerseTxt(noteType_, notePtr_, verse_, kAllDisplayFlags, text, lsNone, true, {}, true, true) != kVerseOk)
    return QString();
  // Both brackets become the same code, which switches a style on and then off: "[is]" turns into
  // "\@is\@".
  text.replace(QLatin1Char('['), QStringLiteral("\\@")).replace(QLatin1Char(']'), QStringLiteral("\\@"));
  return OneLine(text);
}

void TAnnotate::LoadMwpBox(const QString& text) {
  MWPBox_ControlInit(*box_);
  MWPBox_FormInit(*box_, document_, 0, notePtr_, {}, noteType_, kAnnotateWindowClass,
                  ReverseTextFlg(noteType_, notePtr_) ? 1 : 0);
  HTXTBOX(VSN, DefaultVersion, 0, Opt.fontSize, Opt.fontSize, 0);
  // The colour codes are kept out of the markup table's way.
  QString shown = HTStr(QStringLiteral("||") + ConvertAnnotatedTextToInternalRTFFormat(OneLine(text)) +
                        QStringLiteral("||"));
  // Drops what stands before the first blank of HTStr's result. Without a blank, indexOf gives -1
  // and the whole text is kept.
  shown = ConvertAnnotatedTextToExternalRTFFormat(shown.mid(shown.indexOf(QLatin1Char(' ')) + 1));
  MWPBox_ParaInsert(document_, 1, shown);
  MWPBox_FormEnd(*box_, document_, kAnnotateWindowClass, 1, -1, -1);
  box_->SetColor(background_);
}

// One of style and colour is given, the other is -1. The selection has to be read before
// LoadMwpBox, which fills the control anew.
void TAnnotate::AddStyle(int style, int colour) {
  undo_.push_back(current_);
  current_ = QStringList{MarkText(CurrentText(), box_->GetSelStart(), box_->GetSelLength(), style, colour)};
  LoadMwpBox(CurrentText());
  box_->SetSelLength(0);
  EnableControls();
}

void TAnnotate::TextColoursClick(int colour) {
  if (box_->GetSelLength() <= 0) return;
  // A colour over the whole verse starts from the plain verse.
  if (box_->GetSelStart() == 0 && box_->GetSelLength() >= box_->GetPlainTextForClipBoard().trimmed().size()) {
    CmdClearClick();
    // Clearing has reloaded the control, so the selection is made again, with the length of the
    // plain verse. Undo after this leads back to the plain verse.
    box_->SetSelStart(0);
    box_->SetSelLength(static_cast<int>(box_->GetPlainTextForClipBoard().trimmed().size()));
  }
  styles_->clearSelection();
  AddStyle(-1, colour);
}

void TAnnotate::TextStylesClick(int style) {
  // QListWidget::row gives -1 for an item it does not hold.
  if (box_->GetSelLength() <= 0 || style < 0) return;
  AddStyle(style, -1);
}

// Leaves opening_ alone, so undoing every change makes OK write nothing.
void TAnnotate::CmdUndoClick() {
  if (undo_.empty()) return;
  current_ = undo_.back();
  undo_.pop_back();
  LoadMwpBox(CurrentText());
  EnableControls();
}

// The empty list removes the stored annotation now, so Cancel does not bring it back. Resetting
// opening_ keeps a following OK from writing the plain verse as an annotation.
void TAnnotate::CmdClearClick() {
  undo_.clear();
  (void)WriteAnnotatedText(noteType_, notePtr_, verse_, {});
  current_ = QStringList{PlainVerseText()};
  opening_ = CurrentText();
  LoadMwpBox(CurrentText());
  EnableControls();
}

void TAnnotate::CmdOKClick() {
  // A text with nothing visible is stored as an empty list, the same as a clear.
  if (box_->GetPlainTextForClipBoard().trimmed().isEmpty()) current_.clear();
  if (CurrentText() != opening_) (void)WriteAnnotatedText(noteType_, notePtr_, verse_, current_);
  accept();
}

void TAnnotate::FormKeyDown(int& key, int shiftState) {
  // Enter in the text control stops here; elsewhere the base form handles it.
  if (key == kKeyEnter && box_->hasFocus()) {
    key = 0;
    return;
  }
  TForm::FormKeyDown(key, shiftState);
}

void TAnnotate::EnableControls() {
  const bool selected = box_->GetSelLength() > 0;
  for (QToolButton* colour : colours_) colour->setEnabled(selected);
  styles_->setEnabled(selected);
  coloursLab_->setEnabled(selected);
  stylesLab_->setEnabled(selected);
  cmdUndo_->setEnabled(!undo_.empty());
}

// The dialog is deleted here only if FormInit refuses the module; after ShowForm the pointer is
// not used again.
void AnnotateVerse(TMdiChild& window) {
  auto* dialog = new TAnnotate(&window);
  if (!dialog->FormInit(window.NoteType, window.NotePtr, window.CurrentVerse(),
                        static_cast<TColour>(Opt.backgroundColour[window.WindowClass % kWindowClassCount]))) {
    delete dialog;
    return;
  }
  (void)ShowForm(dialog);
  // Done whatever way the dialog was closed, since a clear has changed the verse even if Cancel
  // followed.
  window.FormRefresh(window.NoteNmbr);
}
