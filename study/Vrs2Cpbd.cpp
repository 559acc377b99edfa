/*
 * Lets the reader choose a passage or the user's verse list, a version and a format, and copies
 * the verses to the clipboard. FormInit must run before the dialog is shown: it loads the controls
 * from the caller's shell and the remembered ticks, and sets version_ and codePage_. SelectVersion
 * keeps those two in step with the version list, and the copy and range handlers call it before
 * they read version_. CmdCopyClick turns the controls into options, builds the export, replaces or
 * extends the clipboard and then tries the paste.
 */
#include "study/Vrs2Cpbd.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "core/ClpBrd.h"
#include "core/FormDefaults.h"
#include "core/KeyRtns.h"
#include "core/KeyRtnsGui.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/VBForms.h"
#include "core/VCL_FM.h"
#include "display/PopRtns.h"
#include "display/RichBoxMetrics.h"
#include "modules/DLLCalls.h"
#include "platform/Boxes.h"
#include "study/SelWpRtns.h"
#include "study/Setrange.h"
#include "study/VerseExportRtns.h"

namespace {

// Help topics are named by their number in the topic table, not by their
// help context id.
constexpr uint8_t kHelpVersesToClipboard = 134;
constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;

// The first entry is the verse count: {0} holds nothing, {2, a, b} holds two verses.
bool HoldsVerses(const TVerseListArray& list) {
  return !list.empty() && list[0] > 0;
}

}  // namespace

TExportRemembered& ExportRemembered() {
  static TExportRemembered remembered;
  return remembered;
}

TExport2ClipBoard::TExport2ClipBoard(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("Export2ClipBoard"));
  referenceLab_ = new TStaticText(QStringLiteral("Reference*"), this);
  referenceLab_->setObjectName(QStringLiteral("VerseReferenceLab"));
  referenceLab_->setGeometry(12, 10, 300, 18);
  reference_ = new QComboBox(this);
  reference_->setObjectName(QStringLiteral("VerseReference"));
  reference_->setEditable(true);
  // CmdCopyClick puts references into the drop-down itself, so Enter must not add text that was
  // never copied.
  reference_->setInsertPolicy(QComboBox::NoInsert);
  reference_->setGeometry(12, 28, 300, 24);
  versionsLab_ = new TStaticText(QStringLiteral("Version*"), this);
  versionsLab_->setObjectName(QStringLiteral("SelVersionLab"));
  versionsLab_->setGeometry(12, 58, 300, 18);
  versions_ = new QListWidget(this);
  versions_->setObjectName(QStringLiteral("SelVersion"));
  versions_->setGeometry(12, 76, 300, 110);
  const auto check = [&](const char* name, const char* caption, int top) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), this);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(12, top, 300, 22);
    return box;
  };
  userList_ = check("CopyUserVerseList", "User verse list*", 192);
  alternates_ = check("CopyAlternateVersion", "Alternate versions*", 214);
  verseNumbers_ = check("CopyIncludeVerseNumbers", "Verse numbers*", 236);
  strongs_ = check("CopyIncludeStrongs", "Strong's numbers*", 258);
  footnotes_ = check("CopyIncludeFootnotes", "Footnotes*", 280);
  variants_ = check("CopyIncludeVariants", "Variants*", 302);
  paragraphMode_ = check("CopyInParagraphMode", "Paragraph mode*", 324);
  mode_ = new QGroupBox(QStringLiteral("Clipboard format*"), this);
  mode_->setObjectName(QStringLiteral("CopyClipBoard"));
  mode_->setGeometry(324, 192, 200, 76);
  rtfMode_ = new QRadioButton(QStringLiteral("RTF*"), mode_);
  rtfMode_->setObjectName(QStringLiteral("CopyRTFMode"));
  rtfMode_->setGeometry(10, 20, 180, 22);
  textMode_ = new QRadioButton(QStringLiteral("Plain text*"), mode_);
  textMode_->setObjectName(QStringLiteral("CopyTextMode"));
  textMode_->setGeometry(10, 46, 180, 22);
  rtfMode_->setChecked(true);
  limits_ = new TStaticText(this);
  limits_->setObjectName(QStringLiteral("CopyLimits"));
  limits_->setWordWrap(true);
  limits_->setGeometry(12, 352, 512, 36);
  // Without it a copy that no word processor took would look like nothing.
  done_ = new TStaticText(this);
  done_->setObjectName(QStringLiteral("CopyDone"));
  done_->setWordWrap(true);
  done_->setGeometry(12, 392, 512, 36);
  const auto button = [&](const char* name, const char* caption, int top) {
    return DialogButton(this, name, QString::fromLatin1(caption), QRect(324, top, 110, 25));
  };
  cmdCopy_ = button("CmdCopy", "Copy*", 28);
  cmdExit_ = button("CmdExit", "Exit*", 60);
  cmdHelp_ = button("CmdHelp", "Help*", 92);
  cmdSetRange_ = button("CmdSetRange", "Set Range*", 124);
  cmdCopy_->setDefault(true);
  resize(536, 436);

  setWindowTitle(GetMessage(kFormSendVersesToClipBoard));
  // GetMessage(0) gives the message's next line, so this order follows the message and not the
  // screen; a call added or moved here shifts the captions after it.
  SetCaptionForButton(cmdSetRange_, GetMessage(0));
  SetCaptionForGroupBox(mode_, GetMessage(0));
  SetCaptionForRadioButton(rtfMode_, GetMessage(0));
  SetCaptionForRadioButton(textMode_, GetMessage(0));
  SetCaptionForCheckBox(userList_, GetMessage(0));
  SetCaptionForCheckBox(alternates_, GetMessage(0));
  SetCaptionForCheckBox(verseNumbers_, GetMessage(0));
  SetCaptionForLabel(referenceLab_, GetMessage(0), reference_);
  SetCaptionForLabel(versionsLab_, GetMessage(0), versions_);
  SetCaptionForCheckBox(strongs_, GetMessage(0));
  SetCaptionForCheckBox(footnotes_, GetMessage(0));
  SetCaptionForCheckBox(variants_, GetMessage(0));
  SetCaptionForButton(cmdCopy_, GetMessage(0));
  SetCaptionForCheckBox(paragraphMode_, GetMessage(0));
  ClearExcessMessageLines();

  connect(cmdCopy_, &QPushButton::clicked, this, [this] { CmdCopyClick(); });
  connect(cmdExit_, &QPushButton::clicked, this, [this] { reject(); });
  connect(cmdHelp_, &QPushButton::clicked, this, [] { TB_Help(kHelpVersesToClipboard); });
  connect(cmdSetRange_, &QPushButton::clicked, this, [this] { CmdSetRangeClick(); });
  connect(versions_, &QListWidget::currentRowChanged, this, [this] { SelectVersion(); });
}

void TExport2ClipBoard::FormInit(TNotePtr version, int32_t verse, bool append, bool closeAfterCopy,
                                 TExportShell shell) {
  append_ = append;
  closeAfterCopy_ = closeAfterCopy;
  shell_ = std::move(shell);
  // The clipboard is emptied by a copy, not by opening the dialog: what the
  // reader had there survives a look at the dialog that ends in Exit.
  if (verse > 0) reference_->setEditText(VrsToRef(VSN, version, verse, 1));

  // The versions offered, the given one selected.
  const QSignalBlocker blocker(versions_);
  // The blocker lasts to the end of this method, so filling and selecting do not run
  // SelectVersion; version_ and codePage_ are set by hand below.
  versions_->clear();
  for (const TExportVersion& choice : ExportVersionChoices()) {
    auto* item = new QListWidgetItem(choice.text, versions_);
    item->setData(Qt::UserRole, choice.version);
    if (choice.version == version) versions_->setCurrentItem(item);
  }
  if (versions_->currentRow() < 0 && versions_->count() > 0) versions_->setCurrentRow(0);
  if (versions_->currentItem() != nullptr) versions_->scrollToItem(versions_->currentItem());

  userList_->setEnabled(HoldsVerses(UserVerseList));
  alternates_->setEnabled(!AltVersions.empty());
  strongs_->setChecked((DisplayFlags & dfStrongs) != 0);
  footnotes_->setChecked((DisplayFlags & dfFootnotes) != 0);
  variants_->setChecked((DisplayFlags & dfVariants) != 0);
  paragraphMode_->setChecked(shell_.paragraphMode);
  KeyInit();
  // Kept aside because loading the history may change the text of the box.
  const QString text = reference_->currentText();
  KeyLoadComboBox(reference_, ktVSN, true);
  // The passage offered is typed over, as in the other entry boxes.
  SetEditTextSelected(reference_, text);
  // Cleared in the shell too, before SetTextMode and the remember callback read it.
  if (shell_.wineForMac) {
    rtfMode_->setEnabled(false);
    shell_.formatted = false;
  }
  version_ =
      versions_->currentItem() != nullptr ? versions_->currentItem()->data(Qt::UserRole).toInt() : version;
  // Set here so that a first SelectVersion on the same version sees no change of code page and
  // leaves the format alone; the initial -1 would look like a change.
  codePage_ = CodePage(VSN, version_);
  SetTextMode(!shell_.editorTarget && shell_.formatted);
  // A remembered tick returns only if its box is enabled, so the boxes must be enabled or disabled
  // before this.
  userList_->setChecked(ExportRemembered().userVerseList && userList_->isEnabled());
  alternates_->setChecked(ExportRemembered().alternateVersion && alternates_->isEnabled());
  verseNumbers_->setChecked(shell_.verseNumbers);
  // The second number is one above the constant: an ExportFlagsLimit of 10 would be shown as 11.
  limits_->setText(
      QStringLiteral("At most %1 verses are copied at a time; Strong's numbers, footnotes and variants "
                     "only in passages of up to %2 verses.")
          .arg(ExportVerseLimit)
          .arg(ExportFlagsLimit + 1));
  SetFormDefaults(this);
}

// Falls back to plain text when wineForMac is set or ClipWPUsesRTF returns 0. Both buttons are set
// because Qt ignores unchecking the checked button of an exclusive pair; checking the other one
// makes the switch.
void TExport2ClipBoard::SetTextMode(bool formatted) {
  if (shell_.wineForMac) formatted = false;
  const bool rtf = formatted && ClipWPUsesRTF() != 0;
  rtfMode_->setChecked(rtf);
  textMode_->setChecked(!rtf);
}

// Takes the version from the list's current row. It runs on a row change and again before a copy
// or a range choice, where repeating it with the same version leaves the format as the reader set
// it.
void TExport2ClipBoard::SelectVersion() {
  const QListWidgetItem* item = versions_->currentItem();
  if (item == nullptr) return;
  version_ = item->data(Qt::UserRole).toInt();
  const int32_t codePage = CodePage(VSN, version_);
  // Going from code page 0 to 4 asks for formatted text, and going back to 0 for plain text; two
  // versions with the same code page keep the reader's choice.
  if (codePage != codePage_) {
    codePage_ = codePage;
    // A version in another script needs its font: formatted text.
    SetTextMode(codePage != 0);
  }
  for (const int32_t alternate : AltVersions) {
    // One alternate refused for this version unticks the box, and nothing here ticks it again.
    if (!PopAltVrsnCheck(alternate, version_)) alternates_->setChecked(false);
  }
}

void TExport2ClipBoard::CmdCopyClick() {
  done_->clear();
  // Saved before SelectVersion, which may untick the alternates, so the reader's own choice is
  // what is remembered.
  ExportRemembered().userVerseList = userList_->isChecked();
  ExportRemembered().alternateVersion = alternates_->isChecked();
  // With an editor as target FormInit set the buttons to plain text, so the earlier choice is
  // handed back in place of their state.
  if (shell_.remember)
    shell_.remember(shell_.editorTarget ? shell_.formatted : rtfMode_->isChecked(),
                    verseNumbers_->isChecked());
  SelectVersion();

  TVerseListArray list;
  QString error;
  if (userList_->isChecked()) {
    // The box applies to one copy.
    userList_->setChecked(false);
    ExportRemembered().userVerseList = false;
    list = UserVerseList;
  } else {
    const QString reference = reference_->currentText().trimmed();
    if (reference.isEmpty()) return;
    KeyPush(reference, ktVSN);
    // The drop-down is not reloaded from the history here, so the reference is also put on top of
    // it, unless it is there already.
    if (reference_->count() == 0 || reference_->itemText(0) != reference)
      reference_->insertItem(0, reference);
    list = ParseExportReference(reference, version_, &error);
  }
  // A snapshot of the controls, so that the builder, the clipboard call and the limit text work
  // from the same settings.
  TVerseExportOptions options;
  options.version = version_;
  options.alternates = alternates_->isChecked();
  options.verseNumbers = verseNumbers_->isChecked();
  options.strongs = strongs_->isChecked();
  options.footnotes = footnotes_->isChecked();
  options.variants = variants_->isChecked();
  options.paragraphMode = paragraphMode_->isChecked();
  options.formatted = rtfMode_->isChecked();
  options.frenchStyle = shell_.frenchStyle;
  options.referenceStyle = shell_.referenceStyle;
  options.verseLimit = ExportVerseLimit;
  options.flagsLimit = ExportFlagsLimit;
  // Declared outside the block because the text is shown after TBusyPointer has ended with it.
  QString limitText;
  {
    TBusyPointer busy;
    reference_->setEditText(QString());
    if (!HoldsVerses(list)) {
      (void)ErrMsgRtn(kErrorInvalidVerseReference, error);
      return;
    }
    TQtTextMetrics metrics;
    const TVerseExport result = BuildVerseExport(list, options, metrics);
    // Emptied only now: an empty or mistyped passage leaves the clipboard as
    // it was.
    if (!append_) (void)ClipClr();
    PutVerseExportOnClipboard(result, options.formatted);
    limitText = VerseExportLimitText(result, options);
  }
  // Told before the paste moves the focus to the word processor.
  if (!limitText.isEmpty()) {
    Platform::BoxRequest box;
    box.caption = windowTitle();
    box.text = limitText;
    box.icon = Platform::BoxIcon::Information;
    (void)Platform::ShowBox(box);
  }
  const bool pasted = ClipPasteIntoWordProcessor();
  const TWordProcessorHooks& hooks = WordProcessorHooks();
  const bool automatic = hooks.automaticPaste && hooks.automaticPaste();
  // A paste that happened decides the text; failing that, an automaticPaste hook that returns true
  // selects the no word processor text, and an unset hook or one returning false selects the text
  // for pasting being off.
  done_->setText(VerseExportDoneText(options.formatted, pasted      ? TExportPaste::Pasted
                                                        : automatic ? TExportPaste::NoWordProcessor
                                                                    : TExportPaste::PasteOff));
  if (shell_.editorTarget || closeAfterCopy_) {
    accept();
    return;
  }
  // The next passage is typed where the last one was, wherever the reader
  // went to choose the format or the version.
  reference_->setFocus();
}

void TExport2ClipBoard::CmdSetRangeClick() {
  // The range box opens over this dialog, which stays shown: hiding a dialog
  // would end it.
  SelectVersion();
  // The range dialog reports through range and answer, which are read after ShowForm returns, so
  // both must live until that dialog is done.
  QString range = reference_->currentText();
  bool answer = false;
  auto* dialog = new TSetRanges(parentWidget());
  dialog->FormInit(range, version_, answer);
  (void)ShowForm(dialog);
  if (answer) reference_->setEditText(range);
  reference_->setFocus();
}

// Up and Down alike put the newest stored passage in the reference box; setting key to 0 marks the
// key as used, so the general handler below is skipped. With an empty history the key goes on to
// that handler.
void TExport2ClipBoard::FormKeyDown(int& key, int shiftState) {
  // The version list and the format buttons choose with the arrows; taking
  // the keys there would also put an older passage in the reference box
  // unseen, and that passage would be copied.
  const QWidget* focus = focusWidget();
  // The format buttons are children of mode_, so comparing the parent covers both.
  const bool arrowsChoose = focus != nullptr && (focus == versions_ || focus->parentWidget() == mode_);
  if ((key == kKeyUp || key == kKeyDown) && shiftState == 0 && !arrowsChoose) {
    const QString newest = KeyGet(ktVSN);
    if (!newest.isEmpty()) {
      reference_->setEditText(newest);
      key = 0;
    }
  }
  if (key != 0) VBFormKeyDown(cmdCopy_, cmdExit_, cmdHelp_, key, shiftState);
  KeyInit();
}
