/*
 * Offers replacements for the word that Parserr reports and writes the reader's choice back into
 * the main window's FSearchText. FormInit fills the list from SoundAlikeWords and keeps a pointer
 * to the caller's flag, so it has to run before the form is used. Picking a row merely copies it
 * into the text box; CmdOKClick reads that box, so picked and typed words take the same path.
 */
#include "study/Wheel.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/FormDefaults.h"
#include "core/KeyRtns.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/VCL_FM.h"
#include "modules/DLLSrch.h"
#include "study/SearchRtns.h"

namespace {

constexpr uint8_t kHelpWordWheel = 149;

}  // namespace

TWordWheel::TWordWheel(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("WordWheel"));
  setWindowTitle(QStringLiteral("Word Wheel*"));
  prompt_ = new TStaticText(QStringLiteral("Choose a word:*"), this);
  prompt_->setObjectName(QStringLiteral("WWPrompt"));
  prompt_->setGeometry(12, 10, 220, 18);
  text_ = new QLineEdit(this);
  text_->setObjectName(QStringLiteral("WWText"));
  text_->setGeometry(12, 28, 220, 24);
  prompt_->setBuddy(text_);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("WWList"));
  list_->setGeometry(12, 58, 220, 190);
  NameListAfterLabel(list_, prompt_);
  const TDialogCommands commands = OkExitHelpButtons(this, QRect(244, 28, 85, 25), QPoint(0, 32));
  cmdOk_ = commands.ok;
  cmdExit_ = commands.exit;
  cmdHelp_ = commands.help;
  resize(341, 260);
  // A word the reader picks (a click, or the arrow keys) goes into the box;
  // the list taking the keys by Tab picks none, and the word typed stays.
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
    // A deselection also arrives here; without the emptiness test first() would be called on an
    // empty list.
    const QList<QListWidgetItem*> picked = list_->selectedItems();
    if (!picked.isEmpty() && !picked.first()->text().isEmpty()) text_->setText(picked.first()->text());
  });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
    if (list_->currentItem() != nullptr) text_->setText(list_->currentItem()->text());
    CmdOKClick();
  });
  connect(cmdOk_, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(cmdExit_, &QPushButton::clicked, this, [this] { reject(); });
  connect(cmdHelp_, &QPushButton::clicked, this, [] { TB_Help(kHelpWordWheel); });
}

void TWordWheel::FormInit(uint8_t noteType, TNotePtr notePtr, bool& answer) {
  noteType_ = noteType;
  notePtr_ = notePtr;
  answer_ = &answer;
  // Cleared before the early return, so the caller reads False when there is no word to replace or
  // the reader cancels.
  answer = false;
  const QString word = Parserr();
  if (word.isEmpty()) return;
  setWindowTitle(GetMessage(kFormWordWheel) + QStringLiteral(" <") + word + QLatin1Char('>'));
  SetCaptionForLabel(prompt_, GetMessage(0), text_);
  ClearExcessMessageLines();
  text_->clear();
  list_->clear();
  const TWheelOffer offer = SoundAlikeWords(noteType, notePtr, word);
  list_->addItems(offer.words);
  // With no candidates the box starts with the offer's own text, and typing is the way left to
  // answer.
  if (offer.words.isEmpty()) {
    text_->setText(offer.editText);
    list_->setEnabled(false);
  }
  SetFormDefaults(this);
  NameListAfterLabel(list_, prompt_);
}

// The missing word is asked for again here, not kept from FormInit. A query without a replacement
// leaves both the search text and the answer as they were. The form is accepted in either case, so
// the caller must test the answer, not how the dialog closed.
void TWordWheel::CmdOKClick() {
  const QString word = Parserr();
  TMdiLink* main = MdiForm();
  if (!text_->text().isEmpty() && !word.isEmpty() && main != nullptr) {
    if (const std::optional<QString> query = ReplaceUnresolvedWord(main->FSearchText, word, text_->text())) {
      main->FSearchText = *query;
      KeyPush(*query, ktSCH);
      if (answer_ != nullptr) *answer_ = true;
    }
  }
  accept();
}
