/*
 * Counts one typed text after another in a fixed set of verses, showing the figure in a read-only
 * box. The constructor sets up controls and captions, FormInit stores the module, flags and
 * verses, and CmdOKClick passes these to CountWordInVerses. FormInit must come first, because
 * until then the verse list is the empty one. CmdOKClick does not close the form itself, so
 * another word can be tried at once.
 */
#include "study/WordCnt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/FormDefaults.h"
#include "core/KeyRtns.h"
#include "core/KeyRtnsGui.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/VCL_FM.h"
#include "display/Common.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "study/WordCountRtns.h"

namespace {

constexpr uint8_t kHelpSearchWordCount = 93;

}  // namespace

TWordCount::TWordCount(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("WordCount"));
  setWindowTitle(QStringLiteral("Word Count*"));
  wordLab_ = new TStaticText(QStringLiteral("Word*"), this);
  wordLab_->setObjectName(QStringLiteral("SearchWordLab"));
  wordLab_->setGeometry(12, 10, 250, 18);
  word_ = new QComboBox(this);
  word_->setObjectName(QStringLiteral("SearchWord"));
  word_->setEditable(true);
  word_->setInsertPolicy(QComboBox::NoInsert);
  word_->setGeometry(12, 28, 250, 24);
  countsLab_ = new TStaticText(QStringLiteral("Counts*"), this);
  countsLab_->setObjectName(QStringLiteral("CountsLab"));
  countsLab_->setGeometry(12, 60, 250, 18);
  counts_ = new QLineEdit(this);
  counts_->setObjectName(QStringLiteral("Counts"));
  counts_->setReadOnly(true);
  counts_->setGeometry(12, 78, 120, 24);
  caseSensitive_ = new QCheckBox(QStringLiteral("Case sensitive*"), this);
  caseSensitive_->setObjectName(QStringLiteral("CaseSensitiveSearch"));
  caseSensitive_->setGeometry(12, 110, 250, 22);
  const TDialogCommands commands = OkExitHelpButtons(this, QRect(274, 28, 95, 25), QPoint(0, 32));
  cmdOk_ = commands.ok;
  cmdExit_ = commands.exit;
  cmdHelp_ = commands.help;
  resize(381, 144);

  // The calls with 0 that follow fetch the captions in turn, so their order must match the order
  // of the form's messages: word label, counts label, check box.
  setWindowTitle(GetMessage(kFormWordCount));
  SetCaptionForLabel(wordLab_, GetMessage(0), word_);
  SetCaptionForLabel(countsLab_, GetMessage(0));
  // Takes the label's text, so the label must have its final caption by now.
  NameControlAfterCaption(counts_, countsLab_->text());
  SetCaptionForCheckBox(caseSensitive_, GetMessage(0));
  ClearExcessMessageLines();
  SetFormDefaults(this);
  connect(cmdOk_, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(cmdExit_, &QPushButton::clicked, this, [this] { reject(); });
  connect(cmdHelp_, &QPushButton::clicked, this, [] { TB_Help(kHelpSearchWordCount); });
}

void TWordCount::FormInit(uint8_t noteType, TNotePtr notePtr, uint8_t displayFlags,
                          const TVerseListArray& verses, const QString& text) {
  noteType_ = noteType;
  notePtr_ = notePtr;
  displayFlags_ = displayFlags;
  verses_ = verses;
  // The history is loaded before the proposed text goes in. With no proposal the box keeps
  // whatever loading left there.
  KeyLoadComboBox(word_, ktSCH, true);
  // The word offered is typed over, as in the other entry boxes.
  if (!text.isEmpty()) SetEditTextSelected(word_, text);
}

void TWordCount::CmdOKClick() {
  // Trimming serves the blank test alone; the word is counted with its blanks. A blank entry
  // returns before the counts box is touched, so the previous figure stays.
  const QString word = word_->currentText();
  if (word.trimmed().isEmpty()) return;
  // CountWordInVerses relies on this preparation and does not do it itself, so it is repeated
  // before each count.
  HTPRT(noteType_, notePtr_);
  counts_->setText(QString::number(
      CountWordInVerses(noteType_, notePtr_, displayFlags_, verses_, word, caseSensitive_->isChecked())));
}

// The text window is the dialog's parent. A window without a text box proposes an empty text,
// which FormInit leaves out.
void WordCountWindow(TMdiChild& window) {
  auto* dialog = new TWordCount(&window);
  dialog->FormInit(window.NoteType, window.NotePtr, window.ChildDisplayFlags, window.VerseList,
                   window.MWPBox != nullptr ? window.MWPBox->GetSelText() : QString());
  (void)ShowForm(dialog);
}
