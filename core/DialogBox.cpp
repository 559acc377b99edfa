/*
 * Asks for one line of text and hands it to the main window link. The constructor builds the
 * controls with placeholder captions; FormInit then chooses the history list, help topic and real
 * captions, which the buttons and the key filter read later, so it has to run before the dialog is
 * shown. OK stores the text by message id, and leaving any other way stores nothing.
 */
#include "core/DialogBox.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

#include "core/FormDefaults.h"
#include "core/KeyRtns.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/VCL_FM.h"

namespace {

constexpr uint8_t kHelpSearchPattern = 91;
constexpr uint8_t kHelpSearchReplace = 92;

}  // namespace

TDialogBox::TDialogBox(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("DialogBox"));
  setWindowTitle(QStringLiteral("Enter Data*"));
  prompt_ = new TStaticText(QStringLiteral("Prompt*"), this);
  prompt_->setObjectName(QStringLiteral("DLPrompt"));
  prompt_->setGeometry(12, 12, 320, 18);
  text_ = new QComboBox(this);
  text_->setObjectName(QStringLiteral("DLText"));
  text_->setEditable(true);
  text_->setInsertPolicy(QComboBox::NoInsert);
  text_->setCompleter(nullptr);  // what is typed is what is taken, as in every history box
  text_->setGeometry(12, 32, 320, 24);
  prompt_->setBuddy(text_);
  const TDialogCommands commands = OkExitHelpButtons(this, QRect(92, 68, 75, 25), QPoint(82, 0));
  cmdOk_ = commands.ok;
  cmdExit_ = commands.exit;
  cmdHelp_ = commands.help;
  resize(344, 105);
  text_->installEventFilter(this);
  // Key events may arrive at the combo box or at its inner line edit, so the filter watches both.
  if (text_->lineEdit()) text_->lineEdit()->installEventFilter(this);
  connect(cmdOk_, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(cmdExit_, &QPushButton::clicked, this, [this] { reject(); });
  connect(cmdHelp_, &QPushButton::clicked, this, [this] { TB_Help(helpTopic_); });
}

void TDialogBox::FormInit(const QString& initialText, int messageId) {
  messageId_ = messageId;
  history_ = ktVSN;
  helpTopic_ = 0;
  QString shown = initialText;
  if (messageId == kFormSetSearchPattern) {
    helpTopic_ = kHelpSearchPattern;
    history_ = ktSCH;
    if (shown.isEmpty()) {
      const QStringList entries = KeyEntries(ktSCH);
      // Only the first word of the entry is offered: "love 12" would give "love".
      if (!entries.isEmpty()) shown = entries.first().trimmed().section(QLatin1Char(' '), 0, 0);
    }
  } else if (messageId == kFormSetSearchReplacePattern) {
    helpTopic_ = kHelpSearchReplace;
  }
  // reads: FormSetSearchPattern FormSetSearchReplacePattern
  setWindowTitle(GetMessage(messageId));
  // GetMessage(0) reads the next line of the message opened just above, so the caption has to be
  // fetched first.
  SetCaptionForLabel(prompt_, GetMessage(0), text_);

  // The history position is reset before the loop, and again after it so that Up and Down do not
  // start where the loop ended.
  KeyInit();
  for (QString entry = KeyPop(history_); !entry.isEmpty(); entry = KeyPop(history_)) text_->addItem(entry);
  KeyInit();
  // Set after the items, because adding the first item to an empty combo box puts that item into
  // the edit field.
  text_->setEditText(shown);

  if (TMdiLink* mdi = MdiForm()) mdi->FDialogResultText.clear();
  SetFormDefaults(this);
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void TDialogBox::CmdOKClick() {
  enteredText_ = text_->currentText();
  // OK on an empty field counts as a cancel: neither the patterns nor the history change.
  if (enteredText_.isEmpty()) {
    reject();
    return;
  }
  if (TMdiLink* mdi = MdiForm()) {
    if (messageId_ == kFormSetSearchPattern) mdi->FSearchPattern = enteredText_;
    if (messageId_ == kFormSetSearchReplacePattern) mdi->FReplacePattern = enteredText_;
    mdi->FDialogResultText = enteredText_;
  }
  KeyPush(enteredText_, history_);
  accept();
}

bool TDialogBox::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == text_ || watched == text_->lineEdit())) {
    QToolTip::hideText();
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      text_->setEditText(KeyPopWrap(history_));
      // Swallows the key, or the combo box would also step its own list.
      return true;
    }
  }
  return TForm::eventFilter(watched, event);
}
