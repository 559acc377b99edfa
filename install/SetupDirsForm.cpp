/*
 * Lets the user choose the three installation folders and passes the choice to
 * AcceptInstallFolders, whose answer keeps the dialog open, closes it as accepted or leaves the
 * setup. Editing the program folder derives the data folder from it, or both data folders when the
 * memory-stick box is checked. Because setting a field from code emits the same signal as typing,
 * the flag showing_ is raised around such writes and makes ProgramChanged return at once. Leaving
 * through CmdExitClick clears SetupOK.
 */
#include "install/SetupDirsForm.h"

#include "core/FormDefaults.h"
#include "core/IoLibGui.h"
#include "core/QelTypes.h"
#include "core/WinSys.h"
#include "install/InstallMode.h"
#include "platform/ProgramEnvironment.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include "core/VCL_FM.h"

namespace {

constexpr int kTextIntroduction = 0;
constexpr int kTextProgramFolder = 1;
constexpr int kTextLeaveHint = 2;
constexpr int kTextContinue = 3;
constexpr int kTextExit = 4;
constexpr int kTextBrowse = 10;
constexpr int kTextSetupCaption = 13;
constexpr int kTextSetDefault = 20;
constexpr int kTextDataFolder = 23;
constexpr int kTextSharedFolder = 26;
constexpr int kTextMemoryStick = 30;

// The built-in English wording stands in for an empty installer text, so that captions and buttons
// do not appear blank.
QString Text(int index, const char* fallback) {
  return InstallMessages[static_cast<size_t>(index)].isEmpty() ? QString::fromLatin1(fallback)
                                                               : InstallMessages[static_cast<size_t>(index)];
}

// Sets the text only when it differs as a file name, so change events do
// not chase each other.
void AssignPath(QLineEdit* edit, const QString& path) {
  if (edit->text().compare(path, Qt::CaseInsensitive) != 0) edit->setText(path);
}

}  // namespace

TSetupDirectory::TSetupDirectory(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("SetupDirectory"));
  setWindowTitle(InstallMessages[kTextSetupCaption]);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QGridLayout(this);
  auto* intro = new TStaticText(InstallMessages[kTextIntroduction], this);
  intro->setObjectName(QStringLiteral("InstallMessage"));
  intro->setWordWrap(true);
  layout->addWidget(intro, 0, 0, 1, 3);
  // `edit` refers to a member pointer, so each call creates one line of the grid and also stores
  // its field in program_, data_ or shared_. The Browse button of that line keeps the pointer to
  // its own field.
  const auto row = [&](int at, int label, const char* fallback, const char* name, QLineEdit*& edit) {
    auto* caption = new TStaticText(Text(label, fallback), this);
    layout->addWidget(caption, at, 0);
    edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    caption->setBuddy(edit);
    layout->addWidget(edit, at, 1);
    auto* browse = new QPushButton(Text(kTextBrowse, "Browse"), this);
    layout->addWidget(browse, at, 2);
    QLineEdit* target = edit;
    connect(browse, &QPushButton::clicked, this, [this, target] { Browse(target); });
  };
  row(1, kTextProgramFolder, "Program folder", "DirectoryName", program_);
  row(2, kTextDataFolder, "User data folder", "DataDirectoryName", data_);
  row(3, kTextSharedFolder, "Shared folder", "SharedDirectoryName", shared_);
  stick_ = new QCheckBox(Text(kTextMemoryStick, "Memory stick"), this);
  stick_->setObjectName(QStringLiteral("MemoryStickInstall"));
  layout->addWidget(stick_, 4, 0, 1, 3);
  status_ = new TStaticText(this);
  status_->setObjectName(QStringLiteral("Status"));
  layout->addWidget(status_, 5, 0, 1, 3);
  auto* hint = new TStaticText(InstallMessages[kTextLeaveHint], this);
  hint->setObjectName(QStringLiteral("ExitMessage"));
  hint->setWordWrap(true);
  layout->addWidget(hint, 6, 0, 1, 3);
  default_ = new QPushButton(Text(kTextSetDefault, "Set Default"), this);
  default_->setObjectName(QStringLiteral("CmdDefault"));
  ok_ = new QPushButton(Text(kTextContinue, "Continue"), this);
  ok_->setObjectName(QStringLiteral("CmdOK"));
  ok_->setDefault(true);
  exit_ = new QPushButton(Text(kTextExit, "Exit Setup"), this);
  exit_->setObjectName(QStringLiteral("CmdExit"));
  layout->addWidget(default_, 7, 0);
  layout->addWidget(ok_, 7, 1);
  layout->addWidget(exit_, 7, 2);
  resize(560, 300);
  SetFormDefaults(this);

  connect(default_, &QPushButton::clicked, this, &TSetupDirectory::CmdDefaultClick);
  connect(ok_, &QPushButton::clicked, this, &TSetupDirectory::CmdOKClick);
  connect(exit_, &QPushButton::clicked, this, &TSetupDirectory::CmdExitClick);
  // clicked() is not emitted by setChecked(), so only a real click on the box leads to
  // StickClicked.
  connect(stick_, &QCheckBox::clicked, this, &TSetupDirectory::StickClicked);
  connect(program_, &QLineEdit::textChanged, this, &TSetupDirectory::ProgramChanged);
  // Fills the fields with the first proposal, which is possible only now that all the widgets
  // exist.
  CmdDefaultClick();
  // A run with nobody to ask takes the proposed folders, and leaves the
  // setup when they will not do: nobody could choose others.
  if (Platform::CurrentProgramEnvironment().Setting(QStringLiteral("Unattended"))) {
    // Queued so that it runs from the event loop, after the constructor has returned. When the
    // first call ends in ExitSetup, CmdExitClick has already run, and the second call merely
    // repeats it.
    QTimer::singleShot(0, this, [this] {
      CmdOKClick();
      if (!accepted_) CmdExitClick();
    });
  }
}

// Without showing_, setting program_ would run ProgramChanged, which would enable Set Default
// again and put a derived data folder in data_.
void TSetupDirectory::Show(const TInstallFolders& folders) {
  showing_ = true;
  AssignPath(program_, folders.program);
  AssignPath(data_, folders.data);
  AssignPath(shared_, folders.shared);
  showing_ = false;
}

void TSetupDirectory::CmdDefaultClick() {
  // Stays disabled until ProgramChanged sees the program folder edited, since the defaults are
  // what the fields now show.
  default_->setEnabled(false);
  {
    const QSignalBlocker blocker(stick_);
    stick_->setChecked(false);
  }
  const TInstallFolders folders = DefaultInstallFolders();
  // Kept beside the visible field so that AcceptInstallFolders can tell when the user has chosen
  // another data folder and rename the earlier one to it.
  defaultDataPath_ = folders.data;
  Show(folders);
}

void TSetupDirectory::ProgramChanged() {
  if (showing_) return;
  default_->setEnabled(true);
  if (stick_->isChecked()) {
    Show(MemoryStickFolders(program_->text().trimmed()));
  } else {
    showing_ = true;
    // Each edit of the program folder replaces the text of the data field, including something
    // typed there by hand; the shared folder keeps its text.
    AssignPath(data_, DataFolderFor(program_->text().trimmed()));
    showing_ = false;
  }
}

void TSetupDirectory::StickClicked() {
  const bool stick = stick_->isChecked();
  for (QWidget* widget : {static_cast<QWidget*>(data_), static_cast<QWidget*>(shared_)})
    widget->setEnabled(!stick);
  // Checking the box derives both data folders from the program folder and locks their fields.
  // Unchecking it brings back all the defaults, the program folder included.
  if (stick) {
    Show(MemoryStickFolders(program_->text().trimmed()));
  } else {
    CmdDefaultClick();
  }
}

void TSetupDirectory::Browse(QLineEdit* edit) {
  QString folder = UnMakePath(edit->text().trimmed());
  // A folder picked for program_ goes through textChanged just like typing, so the data folder
  // follows it. If the dialogue returns false, the field is left as it was.
  if (DialogueBrowseInstallDirectories(folder, this)) edit->setText(UnMakePath(folder));
}

void TSetupDirectory::CmdOKClick() {
  const TFolderChoice choice =
      AcceptInstallFolders({program_->text(), data_->text(), shared_->text()}, defaultDataPath_,
                           [this](const QString& text) { status_->setText(text); });
  // Shows the paths as they were taken over, without outer delimiters. This also happens after a
  // refusal, because AcceptInstallFolders sets the globals before its first check.
  Show({UnMakePath(HDPath), UnMakePath(UDPath), UnMakePath(SDPath)});
  if (choice == TFolderChoice::Accepted) {
    accepted_ = true;
    close();
  } else if (choice == TFolderChoice::ExitSetup) {
    CmdExitClick();
  }
}

void TSetupDirectory::CmdExitClick() {
  SetupOK = false;
  close();
}

void TSetupDirectory::FormKeyDown(int& key, int shiftState) {
  if (shiftState == 0 && (key == 13 || key == 27)) {
    // key is cleared before the action runs, so the value is saved first to tell Enter (13,
    // Continue) from Esc (27, Exit).
    const int pressed = key;
    key = 0;
    if (pressed == 13) {
      CmdOKClick();
    } else {
      CmdExitClick();
    }
    return;
  }
  TForm::FormKeyDown(key, shiftState);
}
