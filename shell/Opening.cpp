/*
 * Builds the licence screen from message texts, shows it modally and turns the button pressed into
 * a yes or no for the start. The constructor fills and wires the widgets, and Run takes the result
 * over while the form is still open. Accept and Reject also leave their outcome outside the form,
 * in the startup window's FStartupAborted and, for Accept, in the user configuration.
 */
#include "shell/Opening.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/Common.h"
#include "core/FormDefaults.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "editor/MBCntrlGui.h"
#include "shell/Configur.h"
#include "shell/Startup.h"

namespace {
constexpr uint8_t kHelpTutorial = 127;
}  // namespace

void PrepareReadMeBox(QPlainTextEdit* box) {
  // The size is capped, not fixed: 16 becomes 12, while 10 stays 10. Only the family is replaced
  // afterwards, so size and style are kept.
  MemoInit(box, Opt.fontName, std::min<int32_t>(Opt.fontSize, kReadMeFontSizeLimit), Opt.fontStyle);
  if (Opt.standardFontName.isEmpty()) return;
  QFont font = box->font();
  font.setFamily(Opt.standardFontName);
  box->setFont(font);
}

TOpenscr::TOpenscr(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("Openscr"));
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("TxtBox"));
  text_->setReadOnly(true);
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  // The licence: its first line is the caption, the rest runs as paragraphs.
  QStringList licence;
  GetMessageList(kStatusConsumerLicence, licence);
  if (!licence.isEmpty()) setWindowTitle(licence.takeFirst());
  WrapLines(licence);
  text_->setPlainText(licence.join(QLatin1Char('\n')));

  // Line 1 is the menu's own title, unused here.
  (void)GetMessage(kFormOpeningMenu);
  // Each GetMessage(0) takes the next line of the message begun above, so the order of these calls
  // decides which button gets which caption.
  tutorial_ = new QPushButton(GetMessage(0), this);
  tutorial_->setObjectName(QStringLiteral("CmdTutorial"));
  accept_ = new QPushButton(GetMessage(0), this);
  accept_->setObjectName(QStringLiteral("CmdAccept"));
  reject_ = new QPushButton(GetMessage(0), this);
  reject_->setObjectName(QStringLiteral("CmdReject"));
  ClearExcessMessageLines();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(tutorial_);
  buttons->addStretch();
  buttons->addWidget(accept_);
  buttons->addWidget(reject_);
  layout->addLayout(buttons);
  resize(560, 380);

  text_->moveCursor(QTextCursor::Start);
  SetFormDefaults(this);
  PrepareReadMeBox(text_);
  // The screen opens on the licence text, and Enter presses no button: a
  // stray Enter neither accepts the licence nor prints. The buttons are
  // pressed by their keys (Alt+A), a click or Space.
  for (QPushButton* button : {tutorial_, accept_, reject_}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  text_->setFocusPolicy(Qt::StrongFocus);
  text_->setFocus();

  connect(accept_, &QPushButton::clicked, this, &TOpenscr::CmdAcceptClick);
  connect(reject_, &QPushButton::clicked, this, &TOpenscr::CmdRejectClick);
  connect(tutorial_, &QPushButton::clicked, this, []() { TB_Help(kHelpTutorial); });
}

void TOpenscr::CmdAcceptClick() {
  // Set before the save, so that the configuration is written with the new value.
  DoNotShowSplashMenu = true;
  SaveUserConfiguration();
  StartupWindow().FStartupAborted = false;
  accepted_ = true;
  close();
}

void TOpenscr::CmdRejectClick() {
  StartupWindow().FStartupAborted = true;
  close();
}

bool TOpenscr::Run(QWidget* parent) {
  auto* form = new TOpenscr(parent);
  bool accepted = false;
  // Slots run in the order they were connected: CmdAcceptClick, connected in the constructor, has
  // set accepted_ before this copies it. Closing the form any other way leaves the local false,
  // and the form is not read after ShowForm.
  QObject::connect(form->accept_, &QPushButton::clicked, form,
                   [&accepted, form]() { accepted = form->accepted_; });
  (void)ShowForm(form);
  return accepted;
}
