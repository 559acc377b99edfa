/*
 * Builds and lays out a modal message box and turns the user's click or key into an answer code
 * for the caller. MessageDialogRtn creates the box, gives it the places to write to, then lets
 * FormInit preset those places and fit text, captions, buttons and icon before ShowForm runs it.
 * Both the buttons and the keys in FormKeyDown end in the click handlers, and Answer stores the
 * result before it closes the box. TProgramBoxes::Show translates a platform request into such a
 * box, or into a QMessageBox, and maps the result back to platform answer codes.
 */
#include "core/MessageDialog.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>

#include "core/FormDefaults.h"
#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "core/VCL_FM.h"

namespace {

// The design of the box, in pixels.
constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kGap = 8;
constexpr int kDesignLineHeight = 20;
constexpr int kTextLeft = kMargin + kIconSize + kMargin;
constexpr int kClientWidth = kTextLeft + TMessageDialog::kTextWidth + kMargin;

// The client width is 64 + 557 + 16 = 637, so places 0, 1 and 2 start at 380, 463 and 546. The
// last button ends at 621, one margin short of the right edge.
int ButtonLeft(int place) {  // places 0, 1, 2 from the left of the row
  return kClientWidth - kMargin - (3 - place) * TMessageDialog::kButtonWidth - (2 - place) * kGap;
}

QString OrDefault(const QString& caption, const char* fallback) {
  return caption.isEmpty() ? QString::fromLatin1(fallback) : caption;
}

// A widget that takes typed letters as text.
bool TypingField(const QWidget* widget) {
  // With no focused widget nothing can take the letter, so access letters stay active.
  if (widget == nullptr) return false;
  if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return !line->isReadOnly();
  if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
  // A combo box that only offers a list does not count as a text field; an editable one does.
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
  return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

}  // namespace

TMessageDialog::TMessageDialog(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("MessageDialog"));
  auto* panel = new TPanel(this);
  panel->setObjectName(QStringLiteral("Panel"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  image_ = new TImage(panel);
  image_->setObjectName(QStringLiteral("Image"));
  image_->setGeometry(kMargin, kMargin, kIconSize, kIconSize);
  formText_ = new TStaticText(panel);
  formText_->setObjectName(QStringLiteral("FormText"));
  formText_->setWordWrap(true);
  formText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  formText_->setGeometry(kTextLeft, kMargin, kTextWidth, 2 * kDesignLineHeight);
  const int buttonTop = kMargin + 2 * kDesignLineHeight + kMargin;
  const auto button = [&](const char* name, const char* caption, int place) {
    return DialogButton(panel, name, QString::fromLatin1(caption),
                        QRect(ButtonLeft(place), buttonTop, kButtonWidth, kButtonHeight));
  };
  // These captions and places are only the starting state; FormInit replaces the captions and may
  // move or hide buttons.
  cmdYes_ = button("CmdYes", "OK", 0);
  cmdNo_ = button("CmdNo", "Cancel", 1);
  cmdHelp_ = button("CmdHelp", "Help", 2);
  // With two design lines the buttons start at 16 + 40 + 16 = 72, which makes the client area 72 +
  // 25 + 16 = 113 high.
  const int clientHeight = buttonTop + kButtonHeight + kMargin;
  panel->setGeometry(0, 0, kClientWidth, clientHeight);
  resize(kClientWidth, clientHeight);
  connect(cmdYes_, &QPushButton::clicked, this, [this] { Answer(kDialogAnswerYes); });
  connect(cmdNo_, &QPushButton::clicked, this, [this] { Answer(kDialogAnswerNo); });
  // Help does not go through Answer, so it neither records a result nor closes the box.
  connect(cmdHelp_, &QPushButton::clicked, this, [this] { TB_Help(helpTopic_); });
}

int TMessageDialog::LinesForWidth(int textWidth, int fieldWidth) {
  // Guards the division below against a zero width.
  if (fieldWidth <= 0) return 2;
  // Adding the field width less one rounds the division up. A 500 pixel text in a 557 pixel field
  // gives 675, then 1231 / 557 = 2, plus 1 makes 3 lines.
  return std::max(2, (textWidth * 135 / 100 + fieldWidth - 1) / fieldWidth + 1);
}

// Meant to run once on a newly built box, after both targets are set: the growth is added to
// current positions and sizes, so a second call would add it again, and buttons hidden here are
// not shown again.
void TMessageDialog::FormInit(const QString& text, const QString& caption, uint8_t helpTopic,
                              uint8_t dialogType, uint16_t buttonFlags) {
  if (answer_) *answer_ = kDialogAnswerNo;
  if (answered_) *answered_ = false;
  helpTopic_ = helpTopic;
  formText_->setText(text);
  setWindowTitle(caption);

  // The lines the text needs, at the buttons' scale of their design width.
  const int scale = 100 * cmdHelp_->width() / kButtonWidth;
  // A Help button 94 pixels wide gives a scale of 125 and a line height of 26; the extra pixel
  // makes up for the fraction the division drops.
  const int lineHeight = scale <= 100 ? kDesignLineHeight : scale * kDesignLineHeight / 100 + 1;
  const QFontMetrics metrics(formText_->font());
  int lines = 1;
  for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
    // Each paragraph wraps on its own, so its lines are rounded up separately. An empty paragraph
    // adds 556 / 557 = 0 lines.
    lines += (metrics.horizontalAdvance(paragraph) * 135 / 100 + kTextWidth - 1) / kTextWidth;
  }
  lineCount_ = std::max(2, lines);
  // The design already has room for two lines of 20, so three such lines give a growth of 20.
  const int growth = std::max(0, lineCount_ * lineHeight - 2 * kDesignLineHeight);
  formText_->resize(kTextWidth, lineCount_ * lineHeight);
  // The buttons, the panel and the form take the same growth, which keeps the bottom margin
  // unchanged.
  for (QPushButton* b : {cmdYes_, cmdNo_, cmdHelp_}) b->move(b->x(), b->y() + growth);
  if (auto* panel = formText_->parentWidget()) panel->resize(panel->width(), panel->height() + growth);
  resize(width(), height() + growth);

  SetFormDefaults(this);
  setWindowFlag(Qt::WindowStaysOnTopHint, true);

  const TMdiLink* mdi = MdiForm();
  cmdYes_->setText(OrDefault(mdi ? mdi->FButtonCaptions[bcOK] : QString(), "OK"));
  cmdNo_->setText(OrDefault(mdi ? mdi->FButtonCaptions[bcNo] : QString(), "No"));
  cmdHelp_->setText(OrDefault(mdi ? mdi->FButtonCaptions[bcHelp] : QString(), "Help"));

  // SP_CustomBase stands for "no icon": an unknown dialog type leaves the image empty.
  QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
  if (dialogType == mtConfirmation) {
    if (helpTopic == 0) {
      cmdHelp_->setEnabled(false);
      cmdHelp_->hide();
      // Without Help the other two close up to the right edge; they keep their y, which already
      // includes the growth.
      cmdNo_->move(ButtonLeft(2), cmdNo_->y());
      cmdYes_->move(ButtonLeft(1), cmdYes_->y());
    }
    if (buttonFlags & kButtonsOkCancel)
      cmdNo_->setText(OrDefault(mdi ? mdi->FButtonCaptions[bcCancel] : QString(), "Cancel"));
    icon = QStyle::SP_MessageBoxQuestion;
  } else {
    for (QPushButton* b : {cmdHelp_, cmdNo_}) {
      // Disabling matters as well as hiding, because FormKeyDown picks the Esc button by whether
      // No is enabled.
      b->setEnabled(false);
      b->hide();
    }
    cmdYes_->move(ButtonLeft(2), cmdYes_->y());
    if (dialogType == mtWarning) icon = QStyle::SP_MessageBoxWarning;
    if (dialogType == mtError) icon = QStyle::SP_MessageBoxCritical;
    if (dialogType == mtInformation) icon = QStyle::SP_MessageBoxInformation;
  }
  if (icon != QStyle::SP_CustomBase)
    image_->setPixmap(style()->standardIcon(icon).pixmap(kIconSize, kIconSize));
}

void TMessageDialog::FormKeyDown(int& key, int shiftState) {
  // A button's access letter answers pressed alone, as in the system's own
  // dialog boxes, unless a text field has the focus and takes the letter.
  if (shiftState == 0 && ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) &&
      !TypingField(focusWidget())) {
    for (QPushButton* button : {cmdYes_, cmdNo_, cmdHelp_}) {
      if (!button->isVisible() || !button->isEnabled()) continue;
      // A caption "&Yes" has the mnemonic Alt+Y, so a plain Y matches it. A caption without an
      // ampersand has an empty mnemonic and matches no key.
      if (QKeySequence::mnemonic(button->text()) != QKeySequence(Qt::ALT | Qt::Key(key))) continue;
      // The key is marked as used before the click, since the click may close the box, and the
      // return keeps VBFormKeyDown from handling it too.
      key = 0;
      button->click();
      return;
    }
  }
  // A one-button box takes Esc as its one answer.
  QAbstractButton* second = cmdNo_->isEnabled() ? cmdNo_ : cmdYes_;
  VBFormKeyDown(cmdYes_, second, cmdHelp_, key, shiftState);
}

void TMessageDialog::Answer(int value) {
  // Either target may be null. Closing the box without coming through here leaves the values
  // FormInit preset.
  if (answer_) *answer_ = value;
  if (answered_) *answered_ = true;
  if (value == kDialogAnswerYes) {
    accept();
  } else {
    reject();
  }
}

int MessageDialogRtn(const QString& text, const QString& caption, uint8_t helpTopic, uint8_t dialogType,
                     uint16_t buttonFlags, bool* answered) {
  int answer = kDialogAnswerNo;
  auto* dialog = new TMessageDialog;
  // The targets come before FormInit, which writes the presets through them. The box points at
  // this local variable, so it must be finished with it before this function returns.
  dialog->SetAnswerTarget(&answer);
  dialog->SetAnsweredTarget(answered);
  dialog->FormInit(text, caption, helpTopic, dialogType, buttonFlags);
  ShowForm(dialog);
  return answer;
}

int TProgramBoxes::Show(const Platform::BoxRequest& request) {
  using namespace Platform;
  // Pairs with restoreOverrideCursor at the end; Qt stacks override cursors, so a return in
  // between would leave the arrow in place.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  int answer = kAnswerCancel;
  if (request.systemBox) {
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (request.buttons) {
      case kBoxOkCancel:
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
      case kBoxAbortRetryIgnore:
        buttons = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
        break;
      case kBoxYesNoCancel:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
      case kBoxYesNo:
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
      case kBoxRetryCancel:
        buttons = QMessageBox::Retry | QMessageBox::Cancel;
        break;
      default:
        // Any other button set keeps the single OK button.
        break;
    }
    QMessageBox box(QMessageBox::Critical, request.caption, request.text, buttons);
    switch (box.exec()) {
      case QMessageBox::Ok:
        answer = kAnswerOk;
        break;
      case QMessageBox::Abort:
        answer = kAnswerAbort;
        break;
      case QMessageBox::Retry:
        answer = kAnswerRetry;
        break;
      case QMessageBox::Ignore:
        answer = kAnswerIgnore;
        break;
      case QMessageBox::Yes:
        answer = kAnswerYes;
        break;
      case QMessageBox::No:
        answer = kAnswerNo;
        break;
      default:
        answer = kAnswerCancel;
        break;
    }
  } else {
    // A request with any other icon is shown as an error.
    uint8_t type = mtError;
    switch (request.icon) {
      case BoxIcon::Warning:
        type = mtWarning;
        break;
      case BoxIcon::Information:
        type = mtInformation;
        break;
      case BoxIcon::Question:
        type = mtConfirmation;
        break;
      default:
        break;
    }
    const bool okCancel = request.buttons == kBoxOkCancel;
    bool answered = true;
    const int reply = MessageDialogRtn(request.text, request.caption, static_cast<uint8_t>(request.helpTopic),
                                       type, okCancel ? kButtonsOkCancel : 0, &answered);
    const bool question = type == mtConfirmation;
    if (reply == kDialogAnswerYes) {
      // OK and Yes come back as the same reply, so the request decides which it was: a question
      // without OK/Cancel means Yes, everything else OK.
      answer = question && !okCancel ? kAnswerYes : kAnswerOk;
    } else if (!answered) {
      // The reply alone cannot tell a pressed No from a closed box, as both give the No value; the
      // answered flag does.
      answer = kAnswerCancel;
    } else {
      answer = question && !okCancel ? kAnswerNo : kAnswerCancel;
    }
  }
  QApplication::restoreOverrideCursor();
  BringModalFormToFront();
  return answer;
}

void InstallProgramBoxes() {
  // The static object lives until the program ends, so the pointer handed over stays valid, and
  // repeated calls install the same object.
  static TProgramBoxes boxes;
  Platform::InstallBoxSeam(&boxes);
}
