// The whole start of the workstation with its real units, in this process:
// phase 1 in its recorded order, the main window, phase 2 with the message
// file, the scan of the module folders and the default desktop, then the
// ordered shutdown; and a second start on the same folders, which only
// checks the catalogue.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <functional>

#include "compiler/SystemTools.h"
#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "core/MessageDialog.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StartupStatus.h"
#include "core/VBForms.h"
#include "core/WinSys.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "install/DeviceTests.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/DLLCalls.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"
#include "platform/ProgramEnvironment.h"
#include "platform/Registry.h"
#include "platform/Seams.h"
#include "shell/Desktop.h"
#include "shell/FServer.h"
#include "shell/Initial.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"
#include "shell/Multinst.h"
#include "shell/Qel.h"
#include "study/Audio.h"
#include "study/ShowPass.h"
#include "tests/shell/WholeStartFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// The order of phase 1: every unit's start-up routine, the steps whose unit
// this program does not have marked.
const QStringList kPhaseOne = {
    QStringLiteral("ElapsedTime"),
    QStringLiteral("ApplicationTitle"),
    QStringLiteral("ApplicationInitialize"),
    QStringLiteral("InitialStrngLst"),
    QStringLiteral("InitialUnicodeTranslationTables"),
    QStringLiteral("InitialWinSys"),
    QStringLiteral("InitialQELTypes"),
    QStringLiteral("InitialBibleDat"),
    QStringLiteral("InitialIOLib"),
    QStringLiteral("InitialConfigur"),
    QStringLiteral("InitialBibleCtlPaths"),
    QStringLiteral("InitialMultInst"),
    QStringLiteral("CheckUserFolder"),
    QStringLiteral("RemoveStaleTemporaryFiles"),
    QStringLiteral("InitialBibleCtl"),
    QStringLiteral("CheckPrerequisites"),
    QStringLiteral("InitialWine"),
    QStringLiteral("InitialShellLnk"),
    QStringLiteral("InitialDebug"),
    QStringLiteral("InitialClpBrd"),
    QStringLiteral("InitialStartUp"),
    QStringLiteral("InitialDLLInit"),
    QStringLiteral("InitialDLLNotes"),
    QStringLiteral("InitialRandom"),
    QStringLiteral("InitialKeyRtns"),
    QStringLiteral("InitialModuleCompiler"),
    QStringLiteral("InitialArchives"),
    QStringLiteral("InitialCompileModule"),
    QStringLiteral("InitialDirectoryBackup"),
    QStringLiteral("InitialPopRtns"),
    QStringLiteral("InitialMwpCntrl"),
    QStringLiteral("InitialDictLib"),
    QStringLiteral("InitialJaws"),
    QStringLiteral("InitialRichBox"),
    QStringLiteral("InitialMarkup"),
    QStringLiteral("InitialBkRtns"),
    QStringLiteral("ProgramDate"),
    QStringLiteral("DoSetup"),
    QStringLiteral("InitialAudio"),
};

class WholeStart : public WholeStartFixture {
 protected:
  void TearDown() override {
    SetStepObserver(nullptr);
    WholeStartFixture::TearDown();
  }

  // The shared folder's stamp made newer, as an update of the shared folder
  // does: the next start rebuilds the catalogue.
  void UpdateSharedFolder() {
    const QString sharedStamp = root_ + QStringLiteral("Shared/SDPath.Txt");
    QFile stamp(sharedStamp);
    ASSERT_TRUE(stamp.open(QIODevice::ReadWrite)) << sharedStamp.toStdString();
    ASSERT_TRUE(
        stamp.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
  }

  // Phase 1 in its recorded order, the main window until it is ready, then
  // its close. A desktop that fails to load may show its windows early.
  void RunOnce(const std::function<void(TMdiForm&)>& whileReady, bool desktopLoads = true) {
    QStringList steps;
    SetStepObserver([&steps](const QString& name, bool hasRoutine) {
      steps << (hasRoutine ? name : QLatin1Char('-') + name);
    });
    bool madeHidden = false;
    SetMainWindowReadyHook([&madeHidden](TMdiForm& main) {
      // The text windows made during the start wait hidden until the posted
      // requests of the ready window have run.
      const QList<TMdiChild*> made = main.findChildren<TMdiChild*>();
      madeHidden = std::none_of(made.begin(), made.end(), [](TMdiChild* w) { return w->isVisible(); });
    });
    TMdiForm* main = Start();
    SetStepObserver(nullptr);
    EXPECT_EQ(steps, kPhaseOne);
    ASSERT_NE(main, nullptr);
    if (desktopLoads) {
      EXPECT_TRUE(madeHidden);
    }
    whileReady(*main);
    Stop();
    EXPECT_FALSE(BibleCtl) << "the shutdown frees the catalogue";
  }
};

TEST_F(WholeStart, FirstRunRebuildsTheCatalogueSecondRunChecksItAndBothShutDownInOrder) {
  RunOnce([this](TMdiForm& main) {
    EXPECT_EQ(HDPath, program_);
    EXPECT_EQ(UDPath, user_);
    EXPECT_EQ(Opt.language, QStringLiteral("Eng"));
    // The catalogue was built by the scan and holds the Bible.
    ASSERT_TRUE(BibleCtl->FindActiveModule(QStringLiteral("KJV")));
    EXPECT_EQ(BibleCtl->GetModuleNoteType(), VSN);
    const int32_t kjv = BibleCtl->GetModuleNotePtr();
    BibleCtl->EndAccess();
    EXPECT_EQ(DefaultVersion, kjv);
    EXPECT_TRUE(main.FLayoutReady && main.FStarted && main.FAllowMessagePump);
    EXPECT_TRUE(main.isVisible());
    // The default desktop opened its passage: Genesis 1 in the default Bible.
    ASSERT_EQ(main.FWindowRecords.size(), 1u);
    const TDesktopWindowRecord& record = main.FWindowRecords[0];
    EXPECT_EQ(record.formId, ctVSN);
    EXPECT_EQ(record.versionId, kjv);
    EXPECT_EQ(record.noteNmbr, 1);
    QList<TMdiChild*> windows = main.findChildren<TMdiChild*>(QString(), Qt::FindDirectChildrenOnly);
    windows.removeIf([](TMdiChild* w) { return !w->isVisible(); });  // windows closed by a reload go later
    ASSERT_EQ(windows.size(), 1);
    TMdiChild& passage = *windows.first();
    EXPECT_TRUE(passage.Initialised && passage.isVisible());
    EXPECT_TRUE(passage.ChildCaption.contains(QStringLiteral("<Ge 1:1>")))
        << passage.ChildCaption.toStdString();
    ASSERT_GT(passage.Paragraphs().size(), 31);  // Genesis 1:1 and the verses after it
    EXPECT_TRUE(passage.Paragraphs()[0].contains(
        QStringLiteral("In the beginning God created the heaven and the earth.")));
    EXPECT_EQ(main.FDesktopTitle, QStringLiteral("Lumvera Bible DeskTop"));
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Lumvera Bible 4.28"));
    // The shipped cross references serve a verse: Genesis 1:2 refers to
    // Jeremiah 4:23-27, Isaiah 24:1 and 45:18, Ezekiel 28:12-15 and Isaiah
    // 14:9-14, each verse of a range listed.
    const int32_t xrefs = BibleCtl->GetModuleTSK();
    ASSERT_GE(xrefs, 0);
    THT item;
    item.noteType = NTS;
    item.modulePtr = xrefs;
    item.noteNumber = 2;
    ASSERT_TRUE(GetCXref(kjv, 0, item));
    TVerseListArray verses;
    HTCOPY(verses, item);
    ASSERT_EQ(verses.size(), 18u);
    EXPECT_EQ(verses[0], 17);
    EXPECT_EQ(verses[1], Ref2Vrs(QStringLiteral("Jer 4:23")));
    EXPECT_EQ(verses[5], Ref2Vrs(QStringLiteral("Jer 4:27")));
    EXPECT_EQ(verses[6], Ref2Vrs(QStringLiteral("Isa 24:1")));
    EXPECT_EQ(verses[7], Ref2Vrs(QStringLiteral("Isa 45:18")));
    // The picture of the ready workstation: the main window with its passage
    // (the text control paints what is pending first).
    const QImage box = passage.MWPBox->RenderToImage();
    // The verses are painted, not only the title: the lower half of the text
    // control holds dark text.
    int dark = 0;
    for (int y = box.height() / 2; y < box.height(); ++y) {
      for (int x = 0; x < box.width(); ++x) dark += qGray(box.pixel(x, y)) < 96 ? 1 : 0;
    }
    EXPECT_GT(dark, 500) << "the passage shows no verses";
    const QRect area = main.geometry().united(passage.geometry());
    QImage picture(area.size(), QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    QPainter painter(&picture);
    painter.drawPixmap(main.geometry().topLeft() - area.topLeft(), main.grab());
    painter.drawPixmap(passage.geometry().topLeft() - area.topLeft(), passage.grab());
    painter.end();
    EXPECT_TRUE(picture.save(TestSupport::OutputDir(QStringLiteral("shell")) +
                             QStringLiteral("/MainWindowReady.png")));
  });
  EXPECT_EQ(LogLines().filter(QStringLiteral(">>>> Starting Phase 2 of Setup")).size(), 1);
  EXPECT_EQ(LogLines()
                .filter(QStringLiteral("  Vsn8:  Version added to Bible.Win KJV 1Update Path: ") + program_ +
                        QStringLiteral("KJV"))
                .size(),
            1);
  // No cross-reference box: the bundled content has its module. (Whether
  // any box shows at all is for the real display to say: this platform
  // knows no font families by their Windows names.)
  for (const Platform::BoxRequest& box : boxes_.shown)
    EXPECT_FALSE(box.caption.startsWith(QStringLiteral("Cross References"))) << box.text.toStdString();
  // The log says what is so: no module is catalogued yet (once), not that
  // the modules lack a Bible; and nothing calls the system Wine.
  EXPECT_EQ(LogLines().filter(QStringLiteral("ControlFile - No Bible Modules")).size(), 0);
  EXPECT_EQ(LogLines().filter(QStringLiteral("ControlFile - No modules catalogued yet")).size(), 1);
  EXPECT_EQ(LogLines().filter(
                QRegularExpression(QStringLiteral("\\bwine\\b"), QRegularExpression::CaseInsensitiveOption)),
            QStringList());
  // The ordered shutdown saved the catalogue, the configuration and the desktop.
  for (const char* file : {"Bible.Ctl", "Bible.Ext", "Bible.Win"}) {
    EXPECT_TRUE(QFile::exists(user_ + QLatin1String(file))) << file;
  }
  const QByteArray ini = TestSupport::ReadAll(user_ + QStringLiteral("User.Ini"));
  EXPECT_TRUE(ini.contains("[Install]") && ini.contains("[Configure]")) << ini.constData();
  const QByteArray desktop =
      TestSupport::ReadAll(user_ + QStringLiteral("Desktops/Lumvera Bible DeskTop.Usr"));
  EXPECT_TRUE(desktop.contains("DefaultVersion=KJV")) << desktop.constData();
  EXPECT_TRUE(desktop.contains("[MdiChild Form]")) << "the passage's record is kept";

  RunOnce([](TMdiForm& main) {
    ASSERT_EQ(main.FWindowRecords.size(), 1u);
    EXPECT_EQ(main.FWindowRecords[0].noteNmbr, 1);
    // The editor's settings a desktop may leave out start where the editor
    // can work with them.
    EXPECT_EQ(Opt.editorTabSize, 8);
    EXPECT_EQ(Opt.editorMaximumMemoLines, 200);
    QList<TMdiChild*> windows = main.findChildren<TMdiChild*>(QString(), Qt::FindDirectChildrenOnly);
    windows.removeIf([](TMdiChild* w) { return !w->isVisible(); });
    ASSERT_EQ(windows.size(), 1);
    // The start gives the passage's text control the focus; on a real
    // display the window manager activates the window a moment later.
    QElapsedTimer waited;
    waited.start();
    while (QApplication::focusWidget() != windows.first()->MWPBox && waited.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(QApplication::focusWidget(), windows.first()->MWPBox);
  });
  // The second start only checked the catalogue: still one scan in the log.
  EXPECT_EQ(LogLines().filter(QStringLiteral(">>>> Starting Phase 2 of Setup")).size(), 1);
  EXPECT_TRUE(QFile::exists(user_ + QStringLiteral("Bible.Ctl")));
}

TEST_F(WholeStart, AFirstStartWithoutAdministratorRightsGoesOnAndBuildsWhatItMarked) {
  environment_.settings[QStringLiteral("LimitedUser")] = QStringLiteral("1");
  RunOnce([](TMdiForm& main) {
    EXPECT_FALSE(IsAdministrator());
    EXPECT_TRUE(main.FStarted);
    QList<TMdiChild*> windows = main.findChildren<TMdiChild*>(QString(), Qt::FindDirectChildrenOnly);
    windows.removeIf([](TMdiChild* w) { return !w->isVisible(); });
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows.first()->ChildCaption.contains(QStringLiteral("<Ge 1:1>")));
  });
  for (const Platform::BoxRequest& box : boxes_.shown) {
    EXPECT_FALSE(box.text.contains(QLatin1String("Initialisation failed")) ||
                 box.text.contains(QLatin1String("Does not exist")))
        << box.text.toStdString();
  }
  // The limited start marks the system dictionary and library for a build;
  // the build at the end of the check consumes the marks.
  const QByteArray ini = TestSupport::ReadAll(user_ + QStringLiteral("User.Ini"));
  EXPECT_TRUE(ini.contains("RebuildSystemDictionary=0") && ini.contains("RebuildSystemLibrary=0"))
      << ini.constData();
  EXPECT_TRUE(QFile::exists(user_ + QStringLiteral("Bible.Ctl")));
}

// A start that fails asks in its box for the program to be started again.
// A start made while that box shows is not told that the failing program
// came to the front (it ends right after): it waits for it to end and goes
// on as the first.
TEST_F(WholeStart, AStartMadeWhileTheFailedStartsBoxShowsWaitsForItToEnd) {
  ASSERT_TRUE(QDir(program_ + QStringLiteral("KJV/")).removeRecursively());
  class TRestartingReader : public Platform::BoxSeam {
   public:
    explicit TRestartingReader(const QString& folder) : folder_(folder) {}
    int Show(const Platform::BoxRequest& request) override {
      if (!later && request.text.contains(QLatin1String("Initialisation failed"))) {
        later = std::make_unique<QProcess>();
        later->start(QStringLiteral(QEL_INSTANCE_PROBE), {folder_, QStringLiteral("0")});
        // The later start asks while the box shows.
        QElapsedTimer shown;
        shown.start();
        while (!shown.hasExpired(2000)) QApplication::processEvents(QEventLoop::AllEvents, 50);
      }
      return Platform::DefaultAnswer(request.buttons);
    }
    std::unique_ptr<QProcess> later;

   private:
    QString folder_;
  } reader(user_);
  Platform::ScopedBoxSeam seam(&reader);
  ASSERT_TRUE(InitialQEL());
  main_ = new TMdiForm;
  main_->show();
  QElapsedTimer timer;
  timer.start();
  while (!(reader.later && !main_->isVisible()) && !timer.hasExpired(kReadyWaitMs))
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_TRUE(reader.later) << "the start showed no failure box";
  ASSERT_FALSE(main_->isVisible()) << "the failed start did not close";
  EXPECT_FALSE(main_->FStarted);
  delete main_;
  main_ = nullptr;
  FinalizeMultInst();  // the failed program's end
  ASSERT_TRUE(reader.later->state() == QProcess::NotRunning || reader.later->waitForFinished(20000));
  EXPECT_EQ(QString::fromUtf8(reader.later->readAllStandardOutput()).trimmed(), QStringLiteral("first"));
}

// A run killed while it saved its first desktop leaves the template's copy
// and no desktop. The next start shows the default desktop and says so.
TEST_F(WholeStart, AUserFolderWithTheTemplateCopyButNoDesktopStartsWithTheDefaultDesktop) {
  ASSERT_TRUE(QDir().mkpath(user_));
  ASSERT_TRUE(QFile::copy(program_ + QStringLiteral("Desktop.Idt"), user_ + QStringLiteral("Desktop.Idt")));
  RunOnce([](TMdiForm& main) {
    QList<TMdiChild*> windows = main.findChildren<TMdiChild*>(QString(), Qt::FindDirectChildrenOnly);
    windows.removeIf([](TMdiChild* w) { return !w->isVisible(); });
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows.first()->ChildCaption.contains(QStringLiteral("<Ge 1:1>")));
  });
  const auto said = std::count_if(
      boxes_.shown.begin(), boxes_.shown.end(),
      [](const Platform::BoxRequest& box) { return box.text.contains(QLatin1String("default desktop")); });
  EXPECT_EQ(said, 1);
  EXPECT_TRUE(QFile::exists(user_ + QStringLiteral("Desktops/Lumvera Bible DeskTop.Usr")));
}

// A damaged file of the default Bible: the reader is told which module and
// which file, in a box, and the desktop that showed it is kept.
TEST_F(WholeStart, ADamagedModuleFileIsNamedInABoxAndTheDesktopIsKept) {
  RunOnce([](TMdiForm&) {});
  const QString desktop = user_ + QStringLiteral("Desktops/Lumvera Bible DeskTop.Usr");
  ASSERT_TRUE(QFile::exists(desktop));
  boxes_.shown.clear();
  // The text cut to a few bytes: the verse index points past its end. The
  // only Bible cannot be opened, so the start stops as for a missing file.
  const QString kjv = program_ + QStringLiteral("KJV/");
  ASSERT_TRUE(QFile::resize(kjv + QStringLiteral("Text.Dat"), 16));
  ASSERT_TRUE(InitialQEL());
  auto* main = new TMdiForm;
  main->show();
  QElapsedTimer timer;
  timer.start();
  while (main->isVisible() && !main->FStarted && !timer.hasExpired(20000)) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  EXPECT_FALSE(main->FStarted);
  delete main;
  const auto naming =
      std::count_if(boxes_.shown.begin(), boxes_.shown.end(), [](const Platform::BoxRequest& box) {
        return box.text.contains(QLatin1String("KJV")) && box.text.contains(QLatin1String("Text.Dat"));
      });
  EXPECT_EQ(naming, 1) << "one box names the module and its file";
  EXPECT_TRUE(QFile::exists(desktop)) << "the desktop was thrown away for a module's fault";
}

// A file of the only Bible deleted: the start cannot go on, and says which
// file is missing instead of asking for the program's disc alone.
TEST_F(WholeStart, ADeletedModuleFileIsNamed) {
  ASSERT_TRUE(QFile::remove(program_ + QStringLiteral("KJV/Xref.Dat")));
  ASSERT_TRUE(InitialQEL());
  auto* main = new TMdiForm;
  main->show();
  QElapsedTimer timer;
  timer.start();
  while (main->isVisible() && !main->FStarted && !timer.hasExpired(20000)) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  EXPECT_FALSE(main->FStarted);
  const auto naming =
      std::count_if(boxes_.shown.begin(), boxes_.shown.end(), [this](const Platform::BoxRequest& box) {
        return box.text.contains(program_ + QStringLiteral("KJV/Xref.Dat is missing"));
      });
  EXPECT_EQ(naming, 1);
  delete main;
}

// An automation client that opened the server while the program started
// keeps it minimised: the end of the start does not bring it forward.
TEST_F(WholeStart, AnAutomationClientThatOpenedTheServerKeepsTheStartedProgramMinimised) {
  ResetServer();
  ASSERT_EQ(ExecuteRemoteRequest(QStringLiteral("OpenServer"), QStringLiteral(":1.7")),
            QStringLiteral("Reply: 2.20"));
  TMdiForm* main = Start();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->isMinimized());
  EXPECT_TRUE(main->FReady);
  ResetServer();
  Stop();
}

TEST_F(WholeStart, TheAutomationSwitchesWriteOrRemoveTheServiceFileAndEndPhaseOne) {
  environment_.settings[QStringLiteral("DataHome")] = root_ + QStringLiteral("Data");
  const QString serviceFile = root_ + QStringLiteral("Data/dbus-1/services/org.qel.Qel.service");
  for (const auto& [switchText, written] : {std::pair{"/regserver", true}, {"/UnRegServer", false}}) {
    environment_.arguments = {QLatin1String(switchText)};
    QStringList steps;
    SetStepObserver([&steps](const QString& name, bool) { steps << name; });
    EXPECT_FALSE(InitialQEL());
    EXPECT_EQ(PhaseOneEnd(), TPhaseOneEnd::AutomationSwitch);
    EXPECT_EQ(steps, kPhaseOne.mid(0, 3)) << switchText;
    EXPECT_EQ(QFile::exists(serviceFile), written) << switchText;
    if (written) {
      EXPECT_TRUE(TestSupport::ReadAll(serviceFile).contains(program_.toUtf8() + "Qel\" /automation"));
    }
  }
}

// The desktop saved at shutdown holds the windows open then, where they
// are and at their verses: a second passage window moved to John 3:16 and a
// first one moved away from its place both come back at the next start.
TEST_F(WholeStart, TheWindowsOpenAtShutdownComeBackWhereTheyWereAtTheirVerses) {
  constexpr int32_t kJohn3v16 = 26137;
  QRect firstBounds, secondBounds;
  RunOnce([&](TMdiForm& main) {
    QList<TMdiChild*> windows = main.findChildren<TMdiChild*>(QString(), Qt::FindDirectChildrenOnly);
    windows.removeIf([](TMdiChild* w) { return !w->isVisible(); });
    ASSERT_EQ(windows.size(), 1);
    TMdiChild& first = *windows.first();
    first.setGeometry(first.geometry().translated(40, 30));
    QApplication::processEvents();
    main.SetNewWindowFlg(true);
    TMdiChild* second = TB_Text(&first, kJohn3v16, first.NotePtr, {}, 0);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, &first);
    QApplication::processEvents();
    second->setGeometry(first.geometry().right() + 20, first.geometry().top() + 10, 300, 250);
    QApplication::processEvents();
    EXPECT_EQ(second->NoteNmbr, kJohn3v16);
    firstBounds = first.geometry();
    secondBounds = second->geometry();
  });
  const QByteArray desktop =
      TestSupport::ReadAll(user_ + QStringLiteral("Desktops/Lumvera Bible DeskTop.Usr"));
  EXPECT_EQ(desktop.count("[MdiChild Form]"), 2) << desktop.constData();

  RunOnce([&](TMdiForm& main) {
    QList<TMdiChild*> windows = main.findChildren<TMdiChild*>(QString(), Qt::FindDirectChildrenOnly);
    windows.removeIf([](TMdiChild* w) { return !w->isVisible(); });
    ASSERT_EQ(windows.size(), 2);
    std::sort(windows.begin(), windows.end(),
              [](TMdiChild* a, TMdiChild* b) { return a->SequenceNo < b->SequenceNo; });
    EXPECT_EQ(windows[0]->NoteNmbr, 1);
    EXPECT_EQ(windows[1]->NoteNmbr, kJohn3v16);
    EXPECT_TRUE(windows[1]->ChildCaption.contains(QStringLiteral("3:16")))
        << windows[1]->ChildCaption.toStdString();
    EXPECT_EQ(windows[0]->geometry(), firstBounds);
    EXPECT_EQ(windows[1]->geometry(), secondBounds);
    EXPECT_EQ(windows[1]->CallerForm.data(), windows[0])
        << "the caller of a restored window is a window again";
  });
}

// Making a text window is the dearest part of loading a desktop: a start
// makes each window of its desktop once, however the start reaches Ready.
TEST_F(WholeStart, TheStartMakesEachWindowOfItsDesktopOnce) {
  int32_t verses[] = {1, 0, 0};  // Genesis 1:1, John 3:16, Psalm 23:1
  QString desktop;
  RunOnce([&](TMdiForm& main) {
    desktop = GetDeskTopPath(main.FDesktopTitle);
    verses[1] = Ref2Vrs(QStringLiteral("John 3:16"));
    verses[2] = Ref2Vrs(QStringLiteral("Ps 23:1"));
    const QList<TMdiChild*> shown = ShownTextWindows();
    ASSERT_EQ(shown.size(), 1);
    main.SetNewWindowFlg(true);
    for (const int32_t verse : {verses[1], verses[2]})
      ASSERT_NE(TB_Text(shown.first(), verse, shown.first()->NotePtr, {}, 0), nullptr);
    QApplication::processEvents();
  });
  // Saved by an earlier build of the program: the line naming it changes
  // with the save, and nothing else.
  QStringList lines;
  ASSERT_TRUE(LoadFromFile(lines, desktop));
  const auto version = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
    return line.startsWith(QLatin1String("ProgramVersion="));
  });
  ASSERT_NE(version, lines.end());
  *version = QStringLiteral("ProgramVersion=1.0 2020/01/01");
  ASSERT_TRUE(SaveToFile(lines, desktop));
  RunOnce([&](TMdiForm& main) {
    QList<TMdiChild*> shown = ShownTextWindows();
    ASSERT_EQ(shown.size(), 3);
    std::sort(shown.begin(), shown.end(),
              [](TMdiChild* a, TMdiChild* b) { return a->SequenceNo < b->SequenceNo; });
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shown[i]->NoteNmbr, verses[i]);
    EXPECT_EQ(main.FTextWindowSequence, 3) << "windows made during the start";
  });
}

// A request to end while a loop of a window is open that a plain cancel
// does not end (a dialog busy with its work refuses it) or that is no modal
// window (a pop-up menu): the window is put away all the same, the code
// that opened it goes on with the engine still there, and then the program
// ends in order with its desktop saved.
TEST_F(WholeStart, ARequestToEndWaitsUntilADialogThatRefusesItsCancelOrAMenuHasReturned) {
  class TRefusingDialog : public TForm {
   public:
    TRefusingDialog(QWidget* parent, int& refused) : TForm(parent), refused_(refused) {}
    void reject() override { ++refused_; }

   private:
    int& refused_;
  };
  int refused = 0;
  const struct {
    const char* what;
    std::function<void(TMdiForm&)> open;
  } cases[] = {
      {"a dialog that refuses its cancel",
       [&refused](TMdiForm& main) { (void)ShowForm(new TRefusingDialog(&main, refused)); }},
      {"a pop-up menu",
       [](TMdiForm& main) {
         QMenu menu(&main);
         menu.addAction(QStringLiteral("Copy"));
         (void)menu.exec(main.geometry().center());
       }},
  };
  for (const auto& c : cases) {
    TMdiForm* main = Start();
    ASSERT_NE(main, nullptr) << c.what;
    const QString desktop = user_ + QStringLiteral("Desktops/Lumvera Bible DeskTop.Usr");
    QFile::remove(desktop);
    bool returned = false;
    bool engineThere = false;
    QTimer asker;
    QObject::connect(&asker, &QTimer::timeout, [&asker]() {
      if (QApplication::activeModalWidget() == nullptr && QApplication::activePopupWidget() == nullptr)
        return;
      asker.stop();
      ShutDownProgram();
    });
    asker.start(20);
    // A window still open by then fails the test instead of holding it.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool putAway = false;
    QObject::connect(&watchdog, &QTimer::timeout, [&returned, &putAway]() {
      QWidget* open = QApplication::activePopupWidget() != nullptr ? QApplication::activePopupWidget()
                                                                   : QApplication::activeModalWidget();
      if (open == nullptr || returned) return;
      putAway = true;
      open->hide();
    });
    watchdog.start(60000);
    QTimer::singleShot(0, main, [&]() {
      c.open(*main);
      returned = true;
      engineThere = static_cast<bool>(BibleCtl);
    });
    QElapsedTimer timer;
    timer.start();
    while ((!returned || BibleCtl) && !timer.hasExpired(90000))
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(returned && !putAway) << c.what << ": the window stayed open";
    EXPECT_TRUE(engineThere) << c.what << ": the shutdown ran under the window";
    EXPECT_FALSE(BibleCtl) << c.what << ": the program did not end";
    EXPECT_TRUE(QFile::exists(desktop)) << c.what << ": the desktop was not saved";
    Stop();
  }
  EXPECT_GE(refused, 1) << "the dialog was not asked to cancel";
}

// A long operation lets events run through the progress window while it
// works (a search over several Bibles, a word list, a print): a close of the
// main window or a request to end from outside that comes then waits until
// the operation has returned, and the program then ends in order.
TEST_F(WholeStart, ACloseOrARequestToEndDuringALongOperationWaitsUntilItHasReturned) {
  const struct {
    const char* what;
    std::function<void(TMdiForm&)> ask;
  } cases[] = {
      {"the main window closed", [](TMdiForm& main) { (void)main.close(); }},
      {"a request to end from outside", [](TMdiForm&) { ShutDownProgram(); }},
  };
  for (const auto& c : cases) {
    TMdiForm* main = Start();
    ASSERT_NE(main, nullptr) << c.what;
    const QString desktop = user_ + QStringLiteral("Desktops/Lumvera Bible DeskTop.Usr");
    QFile::remove(desktop);
    bool asked = false;
    bool returned = false;
    bool engineThroughout = true;
    QTimer::singleShot(0, main, [&]() {
      ScopedProgressLevel level(6);
      // Long enough for the request and a few of its repetitions to come
      // while the operation works.
      QTimer::singleShot(0, main, [&]() {
        asked = true;
        c.ask(*main);
      });
      QElapsedTimer working;
      working.start();
      while (!working.hasExpired(300)) {
        ProgressFormStatus(QStringLiteral("working"));
        engineThroughout = engineThroughout && BibleCtl && MdiFormWindow() == main && main->FReady;
      }
      returned = true;
    });
    QElapsedTimer timer;
    timer.start();
    while ((!returned || BibleCtl) && !timer.hasExpired(90000))
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(asked) << c.what << ": the request never came during the operation";
    EXPECT_TRUE(engineThroughout) << c.what << ": the shutdown ran under the operation";
    EXPECT_FALSE(BibleCtl) << c.what << ": the program did not end after the operation";
    EXPECT_TRUE(QFile::exists(desktop)) << c.what << ": the desktop was not saved";
    EXPECT_FALSE(ProgressWindowOpen()) << c.what;
    Stop();
  }
}

// This program plays recordings through its own media player, so the start
// on this system, which takes the compatibility branches, offers the Audio
// menu and looks for a recording set in the shared data folder: one put
// there after the first start is found and registered at the next.
TEST_F(WholeStart, ARecordingSetPutInTheSharedFolderIsOfferedAtTheNextStart) {
  InstallWindowSystemSeams();  // the program's player among them
  const QString audio = root_ + QStringLiteral("Shared/Audio/");
  const auto testAudioSays = [] { return TTstAudio().AudioBibleStatus().toStdString(); };
  RunOnce([&](TMdiForm& main) {
    EXPECT_TRUE(IsWine()) << "the compatibility branches are taken here";
    const QAction* menu = main.MainMenu()->Item(QStringLiteral("mnuAudio"));
    EXPECT_TRUE(menu->isVisible() && menu->isEnabled());
    EXPECT_FALSE(main.MainMenu()->Item(QStringLiteral("AudioReadCurrentVerse"))->isEnabled());
    EXPECT_EQ(main.MainMenu()->Item(QStringLiteral("AudioDiagnosticsTestAudio"))->text().toStdString(),
              "Test &Audio")
        << "the caption of Tools > Diagnostics > Test Audio";
    EXPECT_EQ(testAudioSays(), "1) DSP Drivers Installed\n2) Audio Bible files not on computer");
  });
  ASSERT_TRUE(QDir().mkpath(audio + QStringLiteral("Av")));
  ASSERT_TRUE(TestSupport::WriteAll(audio + QStringLiteral("Av.Ctl"), "control"));
  ASSERT_TRUE(
      QFile::copy(TestSupport::SourceDir() + QStringLiteral("/tests/study/data/AudioBible/Av/Ge1.wav"),
                  audio + QStringLiteral("Av/Ge1.wav")));
  RunOnce([&](TMdiForm& main) {
    const QAction* menu = main.MainMenu()->Item(QStringLiteral("mnuAudio"));
    EXPECT_TRUE(menu->isVisible() && menu->isEnabled());
    for (const char* item : {"AudioReadCurrentVerse", "AudioStartReadingFromCurrentVerse"})
      EXPECT_TRUE(main.MainMenu()->Item(QLatin1String(item))->isEnabled()) << item;
    EXPECT_EQ(GetAudioPath(), audio);
    EXPECT_EQ(testAudioSays(),
              "1) DSP Drivers Installed\n2) Audio Bible files on Hard Drive\n3) Audio Path: <" +
                  audio.toStdString() + '>');
  });
}

// A desktop saved before a Bible was shipped does not name it. When the
// shared folder was updated since the reader's last start, the catalogue is
// built again: the Bible it finds beyond the reader's previous catalogue is
// selected and gets a tab as a freshly added module does, and the desktop
// keeps it from then on; a module the reader had and left unselected stays so.
TEST_F(WholeStart, ABibleNewToTheReadersCatalogueIsOfferedInTheDesktopSavedBeforeIt) {
  const auto selected = [](const QString& name) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    return BibleCtl->FindActiveModule(name) && BibleCtl->GetModuleSelected();
  };
  bool xrefsSelected = true;
  RunOnce([&](TMdiForm& main) {
    EXPECT_TRUE(main.FAddedModules.isEmpty()) << "a first start tells no module from another";
    xrefsSelected = selected(QStringLiteral("ScofXref"));
  });
  QString error;
  ASSERT_NO_FATAL_FAILURE(
      CopyCompiledModule(TestSupport::CompiledKjvSample(error), error, program_ + QStringLiteral("KJVS/")));
  ASSERT_NO_FATAL_FAILURE(UpdateSharedFolder());

  RunOnce([&](TMdiForm& main) {
    EXPECT_EQ(main.FAddedModules, QStringList{QStringLiteral("KJVS")});
    EXPECT_TRUE(selected(QStringLiteral("KJVS")));
    EXPECT_TRUE(main.FWindowTabModules.contains(QStringLiteral("KJVS")))
        << main.FWindowTabModules.join(u' ').toStdString();
    EXPECT_EQ(selected(QStringLiteral("ScofXref")), xrefsSelected);
  });
  EXPECT_EQ(LogLines().filter(QStringLiteral(">>>> Starting Phase 2 of Setup")).size(), 2) << "rebuilt";
  const QByteArray desktop =
      TestSupport::ReadAll(user_ + QStringLiteral("Desktops/Lumvera Bible DeskTop.Usr"));
  EXPECT_TRUE(desktop.contains("Versions=KJVS")) << desktop.constData();
}

// A catalogue rebuilt by an administrator's start (here for an updated
// shared folder) keeps the generated system library and dictionary: the
// scan does not find them as modules, so they are built again.
TEST_F(WholeStart, ACatalogueRebuiltByAnAdministratorKeepsTheSystemLibraryAndDictionary) {
  const auto catalogued = [] {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    return BibleCtl->FindModule(QStringLiteral("SysLib")) && BibleCtl->FindModule(QStringLiteral("SysDct"));
  };
  CopyCompiledNoteSet(QStringLiteral("Nave"), program_ + QStringLiteral("Nave/"));  // a dictionary to index
  RunOnce([&](TMdiForm&) {
    EXPECT_TRUE(IsAdministrator());
    EXPECT_TRUE(catalogued());
  });
  ASSERT_NO_FATAL_FAILURE(UpdateSharedFolder());
  RunOnce([&](TMdiForm&) { EXPECT_TRUE(catalogued()) << "the Library tab would be empty"; });
  EXPECT_EQ(LogLines().filter(QStringLiteral(">>>> Starting Phase 2 of Setup")).size(), 2) << "rebuilt";
}

// The start registers a routine for every tool of the System Tools
// catalogue: choosing one always runs something (tool 0 and the reserved
// entries excepted, which have no batch command).
TEST(ModuleCompilerStep, EveryToolOfTheCatalogueRunsARoutine) {
  const std::vector<QString> before = InstalledSeams();
  int ran = 0;
  for (const TOrderedStep& step : InitialQELSteps()) {
    if (step.name != QLatin1String("InitialModuleCompiler")) continue;
    ASSERT_TRUE(step.run);
    EXPECT_TRUE(step.run());
    ++ran;
  }
  ASSERT_EQ(ran, 1);
  for (int tool = 1; tool < kToolCount; ++tool) {
    if (*ToolEntry(tool).batchCommand == '\0') continue;
    EXPECT_TRUE(ToolHasRoutine(tool)) << tool << ' ' << ToolEntry(tool).displayName;
  }
  // What the step installed goes again, as the program's end takes it.
  for (int tool = 0; tool < kToolCount; ++tool) RegisterToolRoutine(tool, nullptr);
  for (const TSeam& seam : DeclaredSeams()) {
    if (std::find(before.begin(), before.end(), seam.name) == before.end()) seam.reset();
  }
}

}  // namespace
