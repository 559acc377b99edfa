/*
 * Builds the tutorial menu window and turns a click on its topic controls into a numbered request
 * for the help file. The constructor binds a topic number to each such control; OnClick hands it
 * to ShowTutorialTopic, which logs it, finds the file through TutorialHelpFile and opens that file
 * as a whole. The Exit button, a ticked box and the plain Enter or Esc key all end in
 * CmdExitClick, which stores the box's state before closing. The texts are drawn from one message
 * in sequence, so the order in which the constructor creates the controls matters.
 */
#include "shell/Tutorial.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/FormDefaults.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "core/WinSysGui.h"
#include "platform/UrlOpener.h"
#include "shell/Configur.h"
#include "shell/Icons.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"

namespace {

constexpr int kTutorialIconSize = 32;
// Topic numbers run on from the speed buttons' 1 to 12: seven menu items from 13 end at 19, so the
// buttons start at 20. A change to one of the counts shifts the numbers after it.
constexpr int kFirstMenuId = 13;
constexpr int kFirstButtonId = 20;

// A name's position sets its topic: mnuAudio, at index 4, gives 13 + 4 = 17.
constexpr const char* kMenus[TQelTutorial::kMenuItems] = {"mnuFile",  "mnuEdit",  "mnuView",  "mnuLibrary",
                                                          "mnuAudio", "mnuTools", "mnuWindow"};
constexpr const char* kButtonNames[TQelTutorial::kButtons] = {"CmdSetup", "CmdTutorial", "CmdQuestions",
                                                              "CmdHowTo", "CmdTips",     "CmdToolbar"};

}  // namespace

QString TutorialHelpFile() {
  const QString own = HDPath + QStringLiteral("Tutor") + Opt.language + QStringLiteral(".chm");
  // The English path is returned unchecked, so the caller has to test that it exists.
  return QFileInfo::exists(own) ? own : HDPath + QStringLiteral("TutorEng.chm");
}

bool ShowTutorialTopic(int contextId) {
  const QString file = TutorialHelpFile();
  StartupLog(QStringLiteral("Tutorial: topic ") + QString::number(contextId) + QStringLiteral(" of <") +
             file + QLatin1Char('>'));
  // Unlike the exists test, isFile also turns down a directory of that name.
  if (!QFileInfo(file).isFile()) {
    StartupLog(QStringLiteral("Tutorial: no tutorial file <") + file + QLatin1Char('>'));
    return false;
  }
  // The path is made absolute because a relative one would give a URL without a full location.
  return Platform::OpenUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
}

TQelTutorial::TQelTutorial(TMdiForm& main) : TForm(&main) {
  setObjectName(QStringLiteral("QelTutorial"));
  // Until the start has placed the main window the menu must not fall
  // behind it.
  if (!main.FLayoutReady) setWindowFlag(Qt::WindowStaysOnTopHint, true);

  menu_ = new QMenuBar(this);
  menu_->setObjectName(QStringLiteral("TutorialMenu"));
  menu_->setNativeMenuBar(false);
  for (int i = 0; i < kMenuItems; ++i) {
    const QAction* source =
        main.MainMenu() != nullptr ? main.MainMenu()->Item(QLatin1String(kMenus[i])) : nullptr;
    // Without a main menu item the caption comes from the name less its first three letters:
    // mnuFile becomes File.
    QAction* item = menu_->addAction(source != nullptr ? source->text() : QLatin1String(kMenus[i]).mid(3));
    item->setObjectName(QLatin1String(kMenus[i]));
    const int id = kFirstMenuId + i;
    connect(item, &QAction::triggered, this, [this, id] { OnClick(id); });
  }

  // Each GetMessage(0) takes the next line of this message: title, help text, six button captions,
  // then the check box, nine in all.
  setWindowTitle(GetMessage(kFormTutorial));
  help_ = new TStaticText(GetMessage(0), this);
  help_->setObjectName(QStringLiteral("HelpLabel"));
  help_->setWordWrap(true);
  for (int i = 0; i < kButtons; ++i) {
    buttons_[i] = new QPushButton(GetMessage(0), this);
    buttons_[i]->setObjectName(QLatin1String(kButtonNames[i]));
    const int id = kFirstButtonId + i;
    connect(buttons_[i], &QPushButton::clicked, this, [this, id] { OnClick(id); });
  }
  doNotShow_ = new QCheckBox(GetMessage(0), this);
  doNotShow_->setObjectName(QStringLiteral("DoNotShowTutorialMenu"));
  ClearExcessMessageLines();
  exit_ = new QPushButton(QStringLiteral("E&xit"), this);
  exit_->setObjectName(QStringLiteral("CmdExit"));

  // The function-key buttons show the tool bar's pictures at the large size
  // and are named by their keys.
  auto* keys = new QHBoxLayout;
  keys->setSpacing(0);
  // The loop changes the main window's own icon size, restored after it; an early return in
  // between would leave that window at 32.
  const int savedIconSize = main.FIconSize;
  main.FIconSize = kTutorialIconSize;
  for (int i = 0; i < kSpeedButtons; ++i) {
    auto* button = new QToolButton(this);
    const QString key = QStringLiteral("F") + QString::number(i + 1);
    button->setObjectName(key);
    button->setAccessibleName(key);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (static_cast<size_t>(i) < main.FButtons.size()) {
      // Working on a copy keeps whatever the icon loading changes in the record out of the main
      // window's FButtons.
      TButtons record = main.FButtons[static_cast<size_t>(i)];
      if (!LoadButtonIcon(button, record, kTutorialIconSize)) {
        button->setText(key);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
      }
    } else {
      button->setText(key);
      button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    button->setFixedSize(kTutorialIconSize + 8, kTutorialIconSize + 8);
    const int id = i + 1;
    connect(button, &QToolButton::clicked, this, [this, id] { OnClick(id); });
    speed_[i] = button;
    keys->addWidget(button);
  }
  keys->addStretch();
  main.FIconSize = savedIconSize;

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu_);
  layout->addLayout(keys);
  layout->addWidget(help_);
  auto* row = new QHBoxLayout;
  for (QPushButton* button : buttons_) row->addWidget(button);
  layout->addLayout(row);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(doNotShow_);
  bottom->addStretch();
  bottom->addWidget(exit_);
  layout->addLayout(bottom);

  SetFormDefaults(this);
  // Set before toggled is connected: otherwise an initial tick would run CmdExitClick while the
  // window is still being built.
  doNotShow_->setChecked(!ShowTutorialMenu());

  connect(exit_, &QPushButton::clicked, this, &TQelTutorial::CmdExitClick);
  // Ticking the box is the reader's way of leaving the menu for good.
  connect(doNotShow_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) CmdExitClick();
  });
}

void TQelTutorial::OnClick(int contextId) {
  (void)ShowTutorialTopic(contextId);
}

// The leading :: is needed because the class has a method of the same name, which hides the global
// setting.
void TQelTutorial::CmdExitClick() {
  ::DoNotShowTutorialMenu = doNotShow_->isChecked();
  SaveUserConfiguration();
  close();
}

void TQelTutorial::FormKeyDown(int& key, int shiftState) {
  if ((key == 13 || key == 27) && shiftState == 0) {
    // Zero tells keyPressEvent that the key has been used up.
    key = 0;
    CmdExitClick();
    return;
  }
  TForm::FormKeyDown(key, shiftState);
}

void TQelTutorial::keyPressEvent(QKeyEvent* event) {
  int key = VirtualKeyOf(event->key());
  // Qt flags numeric pad keys with KeypadModifier; it is masked out so that it cannot count in the
  // shift state, which must be 0 for Exit.
  if (key != 0) FormKeyDown(key, ShiftStateOf(event->modifiers() & ~Qt::KeypadModifier));
  if (key == 0) {
    event->accept();
    return;
  }
  TForm::keyPressEvent(event);
}

// Callers must allow for a null result, and must not keep the pointer past closing, when the form
// deletes itself.
TQelTutorial* TQelTutorial::Open(TMdiForm& main) {
  if (IsWine()) return nullptr;
  auto* form = new TQelTutorial(main);
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->show();
  form->raise();
  form->activateWindow();
  return form;
}
