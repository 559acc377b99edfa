// The windows of install mode, offscreen: the language form, the directory
// dialog, and a whole run in the host window from a medium built here.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <functional>

#include "core/IoLib.h"
#include "core/StrngLst.h"
#include "install/InstallForm.h"
#include "install/LanguageForm.h"
#include "install/SetupCopyForm.h"
#include "install/SetupDirsForm.h"
#include "platform/ProgramEnvironment.h"
#include "tests/install/SetupFixture.h"
#include "tests/support/ModalDriver.h"

using TestSupport::ReadAll;

namespace {

bool Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  return TestSupport::WriteAll(path, bytes);
}

class InstallForms : public SetupFixture {
 protected:
  void SetUp() override {
    SetupFixture::SetUp();
    InstallMessages = {};
  }

  // A medium in one language with the program, its setup and one module.
  void MakeMedium() {
    ASSERT_TRUE(Write(Medium() + "Install.Msg", MessageBlock("ENG", "KJV", "English")));
    Archive("LangENG", {"Messages.Eng", "helpEng.chm", "TutorEng.Chm"});
    Archive("Common", {"VIReadMe.Eng", "Paragrap.Map", "WhatsNew.Eng"});
    Archive("Kjv", {"Text.Dat", "Xref.Dat"});
    ASSERT_TRUE(Write(Medium() + "QelSetup.Exe", "setup program"));
    ASSERT_TRUE(Write(Medium() + "Qel.Exe", "the workstation"));
    SetRunningProgramFile(Medium() + "Qel.Exe");
  }

  // Shows the host window and waits until its run has ended.
  static void RunHost(TInstall& host) {
    host.show();
    QElapsedTimer waited;
    waited.start();
    while (host.isVisible() && !waited.hasExpired(20000))
      QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
};

// Runs the action on the top modal widget once it is a T (tried every 10
// ms for at most ten seconds): install mode's host is modal below it.
template <typename T>
void WhenShown(std::function<void(T*)> action, int triesLeft = 1000) {
  QTimer::singleShot(10, qApp, [action = std::move(action), triesLeft]() mutable {
    if (auto* shown = dynamic_cast<T*>(QApplication::activeModalWidget())) {
      action(shown);
    } else if (triesLeft > 0) {
      WhenShown<T>(std::move(action), triesLeft - 1);
    }
  });
}

// A key pressed in a setup dialog, as the reader's keyboard sends it: to
// the widget that has the focus.
void Press(QWidget* widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

TEST_F(InstallForms, TheLanguageFormOffersTheMediumsLanguagesAndAppliesTheChoiceOnClosing) {
  ASSERT_TRUE(Write(Medium() + "Install.Msg", MessageBlock("ENG", "KJV", "English") +
                                                  MessageBlock("DEU", "LUT", "Deutsch") +
                                                  MessageBlock("FRA", "LSG", "Francais")));
  for (const char* name : {"LangENG.801", "LangDEU.101"}) ASSERT_TRUE(Write(Medium() + name, "x"));
  Opt.language = "deu";
  {
    TLanguage form;
    ASSERT_EQ(form.Count(), 2) << "no archive, no message file: French is not offered";
    EXPECT_EQ(form.Languages()->item(1)->text(), "Deutsch");
    EXPECT_EQ(form.Languages()->currentRow(), 1);
    form.Languages()->setCurrentRow(0);
    form.show();
    form.CmdOK()->click();
  }
  EXPECT_EQ(Opt.language, "Eng");
  EXPECT_EQ(LanguageDefaultVersion, "KJV");
  EXPECT_EQ(InstallMessages[0], "ENG text 0");

  // By keys: the arrow keys move in the list as soon as the form shows, and
  // Enter takes the language.
  InstallMessages = {};
  {
    TLanguage form;
    ASSERT_EQ(form.Count(), 2);
    form.Languages()->setCurrentRow(0);
    TestSupport::WhenModal([](QWidget* modal) {
      QWidget* focus = modal->focusWidget() ? modal->focusWidget() : modal;
      Press(focus, Qt::Key_Down);
      Press(focus, Qt::Key_Return);
    });
    (void)ExecForm(&form);
    form.Apply();
  }
  EXPECT_EQ(Opt.language, "Deu");
  EXPECT_EQ(InstallMessages[0], "DEU text 0");

  QFile::remove(Medium() + "Install.Msg");
  EXPECT_THROW(TLanguage{}, SystemError);
}

TEST_F(InstallForms, TheDirectoryDialogProposesFoldersAndKeepsThemBesideAMemoryStick) {
  TSetupDirectory form;
  EXPECT_EQ(form.DirectoryName()->text(), Path("opt/Bible"));
  EXPECT_EQ(form.DataDirectoryName()->text(), Path("share/Bible"));
  EXPECT_FALSE(form.CmdDefault()->isEnabled());
  form.DirectoryName()->setText(Path("opt/Bible2"));
  EXPECT_EQ(form.DataDirectoryName()->text(), Path("share/Bible2"));
  EXPECT_TRUE(form.CmdDefault()->isEnabled());

  form.MemoryStickInstall()->click();
  EXPECT_EQ(form.DataDirectoryName()->text(), Path("opt/Bible2/MemoryStickData"));
  EXPECT_EQ(form.SharedDirectoryName()->text(), Path("opt/Bible2/SharedMemoryStickData"));
  EXPECT_FALSE(form.DataDirectoryName()->isEnabled());
  form.DirectoryName()->setText(Path("stick/Bible"));
  EXPECT_EQ(form.DataDirectoryName()->text(), Path("stick/Bible/MemoryStickData"));
  form.MemoryStickInstall()->click();
  EXPECT_EQ(form.DirectoryName()->text(), Path("opt/Bible"));

  SetupOK = true;
  form.CmdExit()->click();
  EXPECT_FALSE(SetupOK);
  EXPECT_FALSE(form.Accepted());
}

// Nobody at the screen: the proposed folders are taken, and when they will
// not do the setup is left instead of waiting for someone to choose others.
TEST_F(InstallForms, AnUnattendedRunLeavesTheSetupWhenTheProposedFolderWillNotDo) {
  Platform::FakeProgramEnvironment environment;
  environment.settings[QStringLiteral("Unattended")] = QStringLiteral("1");
  Platform::ScopedProgramEnvironment scoped(&environment);
  ASSERT_TRUE(Write(Path("opt/Bible"), "a file where the program folder would go"));
  SetupOK = true;
  TSetupDirectory form;
  bool waitedForSomeone = false;
  QTimer::singleShot(5000, &form, [&form, &waitedForSomeone] {
    waitedForSomeone = true;
    form.CmdExit()->click();
  });
  form.exec();
  EXPECT_FALSE(waitedForSomeone);
  EXPECT_FALSE(form.Accepted());
  EXPECT_FALSE(SetupOK);
  EXPECT_EQ(errors_.BoxTexts().last(), " <" + Path("opt/Bible/") + ">") << "the folder was refused";
}

TEST_F(InstallForms, WithoutAnInstallSourceNothingIsInstalled) {
  const QString current = QDir::currentPath();  // install mode works in the temporary folder
  SPPath.clear();
  EXPECT_FALSE(DoSetup());
  EXPECT_TRUE(errors_.boxes.shown.empty());
  // A source without its install set is told and ends the run.
  SPPath = Medium();
  EXPECT_TRUE(DoSetup());
  EXPECT_EQ(errors_.BoxTexts().last(), "Damaged Install Disk, Install Aborted");
  EXPECT_TRUE(HDPath.isEmpty());
  QDir::setCurrent(current);
  SetStartupLogPath(QString());
}

// A new user's installation in the host window: one language (never
// shown), the proposed folders taken,
// the file copy closing itself.
TEST_F(InstallForms, ARunInTheHostWindowInstallsTheMedium) {
  MakeMedium();

  TInstall host;
  EXPECT_TRUE(host.BringToFrontTimer()->isActive());
  const QSize designed = host.size();
  host.resize(designed / 2);
  QResizeEvent resized(designed / 2, designed);
  QApplication::sendEvent(&host, &resized);
  EXPECT_EQ(host.size(), designed) << "the host keeps its size";
  TestSupport::WhenModal(
      [](QWidget* modal) {
        auto* directories = dynamic_cast<TSetupDirectory*>(modal);
        ASSERT_NE(directories, nullptr) << "the directory dialog comes first";
        directories->CmdOK()->click();
      },
      &host);
  RunHost(host);
  ASSERT_FALSE(host.isVisible());
  EXPECT_TRUE(SetupOK) << errors_.BoxTexts().join("\n").toStdString();
  EXPECT_EQ(host.Panel()->palette().color(QPalette::Window), QColor(Qt::green));
  // This system runs the program as under Wine: no anti-virus question; the
  // new program folder is offered for creation.
  EXPECT_EQ(errors_.BoxTexts().first(), "ENG text 22 <" + Path("opt/Bible/") + ">");
  EXPECT_EQ(HDPath, Path("opt/Bible/"));
  EXPECT_EQ(ReadAll(HDPath + "Qel.Exe"), "the workstation");
  EXPECT_EQ(ReadAll(HDPath + "QelDel.Exe"), "setup program");
  EXPECT_TRUE(QFile::exists(Path("Desktop/Lumvera Bible.desktop")));
  EXPECT_EQ(RegistryRead("InstallPath"), HDPath);
}

// Keys alone carry a reader through the setup: Enter in a folder field is
// Continue, and Esc while the files are copied cancels the installation.
TEST_F(InstallForms, EnterContinuesFromAFolderFieldAndEscCancelsTheCopy) {
  MakeMedium();
  TInstall host;
  bool copyShown = false;
  TestSupport::WhenModal(
      [&copyShown, &host](QWidget* modal) {
        auto* directories = dynamic_cast<TSetupDirectory*>(modal);
        ASSERT_NE(directories, nullptr);
        // Should Enter do nothing, the dialog is left so that the run ends.
        QTimer::singleShot(5000, directories, [directories] { directories->CmdExit()->click(); });
        Press(directories->DirectoryName(), Qt::Key_Return);
        TestSupport::WhenModal(
            [&copyShown](QWidget* copy) {
              copyShown = dynamic_cast<TSetUpFileCopy*>(copy) != nullptr;
              Press(copy, Qt::Key_Escape);
            },
            directories);
      },
      &host);
  RunHost(host);
  ASSERT_FALSE(host.isVisible());
  EXPECT_TRUE(QFileInfo(Path("opt/Bible/Go.Bat")).isFile()) << "Enter took the folders and prepared them";
  EXPECT_TRUE(copyShown) << errors_.BoxTexts().join("\n").toStdString();
  EXPECT_FALSE(SetupOK) << "Esc cancelled the installation";
  EXPECT_EQ(host.Panel()->palette().color(QPalette::Window), QColor(Qt::red));
  EXPECT_EQ(errors_.BoxTexts().last(), "ENG text 5");
}

// Asked to end from outside (a script's SIGTERM) while the folders are
// still being chosen: nothing has been changed yet, so the run ends there,
// installs nothing and keeps nobody waiting with a box.
TEST_F(InstallForms, ARequestToEndBeforeTheFoldersArePreparedInstallsNothing) {
  MakeMedium();
  TInstall host;
  TestSupport::WhenModal(
      [](QWidget* modal) {
        auto* directories = dynamic_cast<TSetupDirectory*>(modal);
        ASSERT_NE(directories, nullptr);
        // Should the request do nothing, the dialog is left so that the run ends.
        QTimer::singleShot(5000, directories, [directories] { directories->CmdExit()->click(); });
        RequestInstallModeEnd();
      },
      &host);
  RunHost(host);
  ASSERT_FALSE(host.isVisible()) << "the directory dialog was left open";
  EXPECT_FALSE(SetupOK);
  EXPECT_EQ(InstallModeExitCode(), 1);
  EXPECT_FALSE(QFileInfo::exists(Path("opt/Bible"))) << "a folder was made";
  EXPECT_TRUE(QFile::exists(Medium() + "LangENG.801")) << "the medium was changed";
  EXPECT_FALSE(errors_.BoxTexts().contains("ENG text 5")) << "the failure box was shown";
}

// Installing again, the reader leaves at the folders: the installation the
// dialog proposed stays as it was, its automation registration too.
TEST_F(InstallForms, LeavingTheSetupAtTheFoldersLeavesTheEarlierInstallationAlone) {
  MakeMedium();
  const QString earlier = Path("opt/Bible/");
  ASSERT_TRUE(Write(earlier + "Qel.Exe", "the installed workstation"));
  ASSERT_TRUE(Write(earlier + "Notes.fts", "the reader's index"));
  ASSERT_TRUE(RegistryWrite("UninstallString", earlier + "QelDel.Exe \"x\" \"x\" \"\" \"\"", false));
  const QString current = QDir::currentPath();  // install mode works in the temporary folder
  WhenShown<TSetupDirectory>([](TSetupDirectory* directories) { directories->CmdExit()->click(); });
  EXPECT_TRUE(DoSetup());
  QDir::setCurrent(current);
  SetStartupLogPath(QString());
  EXPECT_FALSE(SetupOK);
  EXPECT_EQ(HDPath, earlier) << "the earlier installation was proposed";
  const QByteArray log = ReadAll(Medium() + "Startup.Log");
  EXPECT_TRUE(errors_.BoxTexts().contains("ENG text 5")) << "the reader is told the setup ended";
  EXPECT_FALSE(log.contains("UnRegistering Com Interface")) << log.right(2000).constData();
  EXPECT_EQ(ReadAll(earlier + "Notes.fts"), "the reader's index");
}

// Asked to end once the folders are prepared (an earlier installation may
// already be cleared away): the file copy is finished, leaving a whole
// installation with its uninstall entry, and the installed program is not
// started.
TEST_F(InstallForms, ARequestToEndDuringTheCopyFinishesTheInstallationWithoutStartingIt) {
  MakeMedium();
  const QString current = QDir::currentPath();  // install mode works in the temporary folder
  WhenShown<TSetupDirectory>([](TSetupDirectory* directories) {
    WhenShown<TSetUpFileCopy>([](TSetUpFileCopy*) { RequestInstallModeEnd(); });
    directories->CmdOK()->click();
  });
  EXPECT_TRUE(DoSetup());
  QDir::setCurrent(current);
  SetStartupLogPath(QString());
  EXPECT_TRUE(InstallEndRequested());
  EXPECT_TRUE(SetupOK) << errors_.BoxTexts().join("\n").toStdString();
  EXPECT_EQ(InstallModeExitCode(), 0);
  EXPECT_EQ(ReadAll(Path("opt/Bible/Qel.Exe")), "the workstation");
  EXPECT_EQ(RegistryRead("InstallPath"), Path("opt/Bible/"));
  const QByteArray log = ReadAll(UDPath + "Startup.Log");
  EXPECT_TRUE(log.contains("asked to end, it does not start")) << log.right(2000).constData();
  EXPECT_FALSE(log.contains("Invoking Program to complete install"));
}

}  // namespace
