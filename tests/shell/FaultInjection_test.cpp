// The workstation under faults, as separate processes on the offscreen
// display: killed at each save step of a first start, of a later start and
// of their shutdowns, then started again; and started with the files of a
// Bible or of the catalogue damaged in the ways a kill, a full disk or a bad
// copy leave them. Every restart is Ready and ends in order, nothing of the
// catalogue or the desktop is lost, and every damage is named. The runs go
// four at a time, each on a user data folder of its own.
#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <memory>
#include <vector>

#include "tests/shell/ModuleFixture.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kAtOnce = 4;
// A sanitizer build on a busy machine starts slowly.
constexpr int kReadyWaitMs = 180000;

struct TRun {
  QString userFolder;
  QString sharedFolder;  // the Bibles' folder, when not the suite's own
  int killAt = 0;
  QStringList settings;                        // more of the probe's environment, NAME=value
  QByteArray terminateOn;                      // on either output: SIGTERM then (else at Ready)
  std::function<void()> insteadOfTerminating;  // what then happens instead of the SIGTERM
  int endWithinMs = 0;  // after the SIGTERM, when bounded: else it is killed, and fails
  std::unique_ptr<QProcess> process;
  QByteArray out, err;
  bool ready = false;
  bool ended = false;
  bool terminated = false;
  QElapsedTimer sinceTerminated;
  int steps = 0;          // save steps reported
  int stepsAtReady = -1;  // ... when it was Ready: the start's, the rest the shutdown's
};

class FaultInjection : public ::testing::Test {
 protected:
  void SetUp() override {
    shared_ = temp_.path() + QStringLiteral("/Shared/");
    CopyCompiledKjv(shared_ + QStringLiteral("KJV/"));
    QString error;
    CopyCompiledModule(TestSupport::CompiledKjvSample(error), error, shared_ + QStringLiteral("KJVS/"));
  }

  QString Folder(const QString& name) const {
    return temp_.path() + QLatin1Char('/') + name + QLatin1Char('/');
  }

  void Launch(TRun& run) const {
    run.process = std::make_unique<QProcess>();
    QProcessEnvironment environment = TestSupport::ProgramEnvironment(
        run.userFolder, run.sharedFolder.isEmpty() ? shared_ : run.sharedFolder);
    environment.insert(QStringLiteral("QEL_TEST_KILL_AT_SAVE_STEP"), QString::number(run.killAt));
    for (const QString& setting : run.settings)
      environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    run.process->setProcessEnvironment(environment);
    run.process->start(QStringLiteral(QEL_FAULT_PROBE), {});
  }

  // Runs each to its end: started, Ready (then asked to end with SIGTERM),
  // or ended (killed at its step, or failed) on the way; a few at a time.
  static void RunAll(std::vector<TRun>& runs, const std::function<void(TRun&)>& launch) {
    size_t next = 0;
    std::vector<TRun*> running;
    QElapsedTimer timer;
    while (next < runs.size() || !running.empty()) {
      while (running.size() < kAtOnce && next < runs.size()) {
        TRun& run = runs[next++];
        launch(run);
        run.process->waitForStarted();
        timer.start();
        running.push_back(&run);
      }
      for (auto it = running.begin(); it != running.end();) {
        TRun& run = **it;
        run.process->waitForReadyRead(20);
        run.out += run.process->readAllStandardOutput();
        run.err += run.process->readAllStandardError();
        if (!run.ready && run.out.contains("Ready ")) {
          run.ready = true;
          run.stepsAtReady = static_cast<int>(run.err.count("save step "));
        }
        if (!run.terminated && (run.terminateOn.isEmpty() ? run.ready
                                                          : run.err.contains(run.terminateOn) ||
                                                                run.out.contains(run.terminateOn))) {
          run.terminated = true;
          run.sinceTerminated.start();
          if (run.insteadOfTerminating)
            run.insteadOfTerminating();
          else
            run.process->terminate();  // SIGTERM: the ordered shutdown
        }
        if (run.terminated && run.endWithinMs > 0 && run.sinceTerminated.hasExpired(run.endWithinMs) &&
            run.process->state() != QProcess::NotRunning) {
          ADD_FAILURE() << "no end within " << run.endWithinMs
                        << " ms of the request: " << run.userFolder.toStdString() << "\n"
                        << run.err.toStdString();
          run.process->kill();
          run.process->waitForFinished();
        }
        if (run.process->state() == QProcess::NotRunning) {
          run.out += run.process->readAllStandardOutput();
          run.err += run.process->readAllStandardError();
          run.steps = static_cast<int>(run.err.count("save step "));
          run.ended = true;
          it = running.erase(it);
          continue;
        }
        ++it;
      }
      if (timer.hasExpired(kReadyWaitMs)) {
        for (TRun* run : running) {
          ADD_FAILURE() << "no end in time: " << run->userFolder.toStdString() << " kill at " << run->killAt
                        << "\n"
                        << run->err.toStdString();
          run->process->kill();
          run->process->waitForFinished();
        }
        return;
      }
    }
  }

  // A run that was not killed: Ready, ended in order by SIGTERM, and no
  // fault report of the program or of the sanitizers.
  static void ExpectReadyAndInOrder(const TRun& run, const std::string& what) {
    EXPECT_TRUE(run.ready) << what << ": not Ready\n" << run.err.toStdString();
    EXPECT_EQ(run.process->exitStatus(), QProcess::NormalExit) << what << "\n" << run.err.toStdString();
    EXPECT_EQ(run.process->exitCode(), 0) << what << "\n" << run.err.toStdString();
    for (const char* fault : {"Unhandled exception", "runtime error:", "ERROR: AddressSanitizer"})
      EXPECT_FALSE(run.err.contains(fault)) << what << ": " << fault << "\n" << run.err.toStdString();
  }

  // What must survive every fault: the catalogue lists both Bibles, and the
  // desktop holds its window.
  static void ExpectNothingLost(const QString& userFolder, const std::string& what) {
    const QByteArray catalogue = TestSupport::ReadAll(userFolder + QStringLiteral("Bible.Ext"));
    EXPECT_TRUE(catalogue.contains("\r\nKJV\r\n") || catalogue.startsWith("KJV\r\n")) << what;
    EXPECT_TRUE(catalogue.contains("KJVS\r\n")) << what;
    const QByteArray desktop =
        TestSupport::ReadAll(userFolder + QStringLiteral("Desktops/Lumvera Bible DeskTop.Usr"));
    EXPECT_TRUE(desktop.contains("[MdiChild Form]")) << what << ": the desktop lost its window";
  }

  static bool CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& entry :
         QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
      const QString target = to + entry.fileName();
      if (entry.isDir() ? !CopyFolder(entry.filePath() + QLatin1Char('/'), target + QLatin1Char('/'))
                        : !QFile::copy(entry.filePath(), target))
        return false;
    }
    return true;
  }

  // The save steps of a run where it can be killed: the first step of each
  // kind (a file's temporary copy, backup, rename...; the catalogue's
  // staged files, commit, replacements) in the start and in the shutdown.
  // The same step of the next file's save leaves the folder as this one's
  // does, so a kill there proves nothing more and costs a run.
  static std::vector<int> KillPoints(const TRun& run, bool shutdownToo) {
    std::vector<int> points;
    QStringList seenInStart, seenInShutdown;
    int n = 0;
    for (const QByteArray& line : run.err.split('\n')) {
      if (!line.startsWith("save step ")) continue;
      ++n;
      const QString kind = QString::fromLatin1(line).section(QLatin1Char(' '), 3);
      const bool inShutdown = run.stepsAtReady >= 0 && n > run.stepsAtReady;
      if (inShutdown && !shutdownToo) break;
      QStringList& seen = inShutdown ? seenInShutdown : seenInStart;
      if (seen.contains(kind)) continue;
      seen << kind;
      points.push_back(n);
    }
    return points;
  }

  // Kills a run at each kind of its save steps (of its start alone, or of
  // its shutdown too), each on a copy of `seed` (an empty folder for a first
  // start), then starts each copy again.
  void KillAtEveryStep(const QString& seed, const QString& name, bool shutdownToo) {
    std::vector<TRun> counting(1);
    counting[0].userFolder = Folder(name + QStringLiteral("-count"));
    ASSERT_TRUE(CopyFolder(seed, counting[0].userFolder));
    RunAll(counting, [this](TRun& run) { Launch(run); });
    ExpectReadyAndInOrder(counting[0], name.toStdString() + " without a kill");
    const std::vector<int> points = KillPoints(counting[0], shutdownToo);
    ASSERT_FALSE(points.empty()) << "the run reported no save step";
    ASSERT_GT(counting[0].steps, counting[0].stepsAtReady) << "the shutdown saved nothing";

    std::vector<TRun> killed(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      TRun& run = killed[i];
      run.userFolder = Folder(name + QStringLiteral("-kill%1").arg(points[i]));
      run.killAt = points[i];
      ASSERT_TRUE(CopyFolder(seed, run.userFolder));
    }
    RunAll(killed, [this](TRun& run) { Launch(run); });
    for (const TRun& run : killed) {
      EXPECT_EQ(run.process->exitStatus(), QProcess::CrashExit)
          << name.toStdString() << ": no kill at " << run.killAt;
    }
    std::vector<TRun> again(killed.size());
    for (size_t i = 0; i < killed.size(); ++i) again[i].userFolder = killed[i].userFolder;
    RunAll(again, [this](TRun& run) { Launch(run); });
    for (size_t i = 0; i < again.size(); ++i) {
      const std::string what =
          name.toStdString() + ", restart after the kill at step " + std::to_string(points[i]);
      ExpectReadyAndInOrder(again[i], what);
      ExpectNothingLost(again[i].userFolder, what);
    }
  }

  QTemporaryDir temp_;
  QString shared_;
};

TEST_F(FaultInjection, AKillAtAnySaveStepOfAFirstOrALaterStartLeavesAWorkstationThatStartsReady) {
  const QString empty = Folder(QStringLiteral("Empty"));
  QDir().mkpath(empty);
  // The shutdown of a first start is that of any start, killed below.
  KillAtEveryStep(empty, QStringLiteral("first"), false);
  // A later start: the folder a whole first start and shutdown left.
  std::vector<TRun> first(1);
  first[0].userFolder = Folder(QStringLiteral("Seed"));
  RunAll(first, [this](TRun& run) { Launch(run); });
  ExpectReadyAndInOrder(first[0], "the seed's first start");
  ExpectNothingLost(first[0].userFolder, "the seed");
  KillAtEveryStep(first[0].userFolder, QStringLiteral("later"), true);
}

// Each file of the default Bible and of the catalogue damaged: the start
// names the module (or the catalogue) and the file, goes on without what is
// damaged and is Ready; once the file is whole again the next start uses
// it.
TEST_F(FaultInjection, EachDamagedFileIsNamedAndTheStartIsReadyWithoutIt) {
  std::vector<TRun> first(1);
  first[0].userFolder = Folder(QStringLiteral("Seed"));
  RunAll(first, [this](TRun& run) { Launch(run); });
  ExpectReadyAndInOrder(first[0], "the seed's first start");

  using TDamage = std::function<QByteArray(const QByteArray&)>;
  const std::vector<std::pair<const char*, TDamage>> damages = {
      {"empty", [](const QByteArray&) { return QByteArray(); }},
      {"half", [](const QByteArray& bytes) { return bytes.left(bytes.size() / 2); }},
      {"cut to 100 bytes", [](const QByteArray& bytes) { return bytes.left(100); }},
      {"garbage",
       [](const QByteArray& bytes) {
         QByteArray garbage(bytes.size(), '\0');
         for (qsizetype i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
         return garbage;
       }},
  };
  struct TCase {
    std::string what;
    QString file;     // damaged, in the Bibles' folder or the user folder
    bool moduleFile;  // a file of the KJV
    TDamage damage;
    QString expected;  // what names the damage
  };
  std::vector<TCase> cases;
  for (const char* file : {"TextNdx.Dat", "XrefNdx.Dat", "Text.Dat"}) {
    for (const auto& [how, damage] : damages) {
      cases.push_back({std::string(file) + " " + how, QStringLiteral("KJV/") + QLatin1String(file), true,
                       damage, QStringLiteral("KJV/") + QLatin1String(file)});
    }
  }
  for (const auto& [how, damage] : damages) {
    if (std::string(how) == "empty") continue;  // an empty catalogue is rebuilt without blame
    // Garbage whose lines happen to fill whole entries no longer fits
    // Bible.Ctl, and is told as that.
    cases.push_back({std::string("Bible.Ext ") + how, QStringLiteral("Bible.Ext"), false, damage,
                     std::string(how) == "garbage" ? QStringLiteral(" Corrupted")
                                                   : QStringLiteral("Bible.Ext Corrupted")});
  }
  std::vector<TRun> runs(cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const TCase& c = cases[i];
    TRun& run = runs[i];
    run.userFolder = Folder(QStringLiteral("Damage%1").arg(i));
    ASSERT_TRUE(CopyFolder(first[0].userFolder, run.userFolder));
    // Each run damages Bibles of its own.
    run.sharedFolder = Folder(QStringLiteral("Shared%1").arg(i));
    ASSERT_TRUE(CopyFolder(shared_, run.sharedFolder));
    const QString target = (c.moduleFile ? run.sharedFolder : run.userFolder) + c.file;
    const QByteArray whole = TestSupport::ReadAll(target);
    ASSERT_FALSE(whole.isEmpty()) << c.what;
    ASSERT_TRUE(TestSupport::WriteAll(target, c.damage(whole))) << c.what;
  }
  RunAll(runs, [this](TRun& run) { Launch(run); });
  for (size_t i = 0; i < cases.size(); ++i) {
    ExpectReadyAndInOrder(runs[i], cases[i].what);
    EXPECT_TRUE(QString::fromUtf8(runs[i].err).contains(cases[i].expected))
        << cases[i].what << ": the damage was not named\n"
        << runs[i].err.toStdString();
    if (!cases[i].moduleFile) ExpectNothingLost(runs[i].userFolder, cases[i].what);
  }
}

// A request to end (SIGTERM) while a modal window is open, Go to Passage or
// the program's error box, opened once the workstation is ready or while
// it still starts (the start's end and its ready report, which paints the
// text windows into a picture, then run in the modal window's loop): the
// window gives way, the code that opened it returns, and the program ends
// in order with its desktop saved.
TEST_F(FaultInjection, ATerminationRequestInAModalWindowEndsTheProgramInOrder) {
  struct TCase {
    const char* modal;
    bool inStart;
  };
  const TCase cases[] = {{"passage", false}, {"box", false}, {"passage", true}, {"box", true}};
  std::vector<TRun> runs(std::size(cases));
  for (size_t i = 0; i < runs.size(); ++i) {
    const TCase& c = cases[i];
    TRun& run = runs[i];
    run.userFolder = Folder(QStringLiteral("Modal-%1-%2").arg(QLatin1String(c.modal)).arg(c.inStart));
    if (c.inStart) {
      // A first start: its desktop, written from the template, is loaded
      // again in the modal window's loop; the request comes once the
      // picture of the ready workstation is saved.
      run.settings << QStringLiteral("QEL_TEST_MODAL_IN_START=") + QLatin1String(c.modal)
                   << QStringLiteral("QEL_READY_SCREENSHOT=") + run.userFolder + QStringLiteral("Ready.png");
      run.terminateOn = "Screenshot: ";
    } else {
      run.settings << QStringLiteral("QEL_TEST_MODAL_AT_READY=") + QLatin1String(c.modal);
      run.terminateOn = "modal open";
    }
  }
  RunAll(runs, [this](TRun& run) { Launch(run); });
  for (size_t i = 0; i < runs.size(); ++i) {
    const TRun& run = runs[i];
    const std::string what = std::string("SIGTERM in the modal window of ") + cases[i].modal +
                             (cases[i].inStart ? " opened during the start" : " opened when ready");
    ExpectReadyAndInOrder(run, what);
    EXPECT_TRUE(run.err.contains("modal open")) << what << ": no modal window\n" << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("modal returned")) << what << ": the window never returned";
    const qsizetype open = run.err.indexOf("modal open");
    EXPECT_FALSE(run.err.mid(open, run.err.indexOf("modal returned") - open).contains("save step "))
        << what << ": the shutdown saved under the modal window";
    if (cases[i].inStart) {
      EXPECT_LT(run.err.indexOf("opening the modal window in the start"), run.err.indexOf("windows "))
          << what << ": the modal window opened after the start";
      EXPECT_TRUE(run.out.contains("Screenshot: ")) << what << "\n" << run.out.toStdString();
    }
    ExpectNothingLost(run.userFolder, what);
    const QByteArray log = TestSupport::ReadAll(run.userFolder + QStringLiteral("Startup.Log"));
    EXPECT_FALSE(log.contains("Shutdown failure")) << what << "\n" << log.constData();
  }
}

// A failure raised by a dialog's button (a module whose files went away
// under the running program): the reader is told once, the dialog stays
// usable and closes as any other, and the program ends in order. It never
// unwinds through the dialog's loop, which the dialog would still name when
// it closed.
TEST_F(FaultInjection, AFailureInADialogsButtonIsReportedAndTheDialogClosesSafely) {
  std::vector<TRun> runs(1);
  TRun& run = runs[0];
  run.userFolder = Folder(QStringLiteral("FailingDialog"));
  run.settings << QStringLiteral("QEL_TEST_MODAL_AT_READY=failing");
  // The toolkit's own frames that the failure passes on its way to the
  // report are built without clean-ups and keep a few bytes each; that is
  // the price of going on, and not what this test is about.
  const QString sanitizer = qEnvironmentVariable("ASAN_OPTIONS");
  run.settings << QStringLiteral("ASAN_OPTIONS=") + sanitizer +
                      (sanitizer.isEmpty() ? QString() : QStringLiteral(":")) +
                      QStringLiteral("detect_leaks=0");
  run.terminateOn = "modal returned";
  RunAll(runs, [this](TRun& run) { Launch(run); });
  ExpectReadyAndInOrder(run, "a failing dialog button");
  EXPECT_EQ(run.err.count("[Error] Probe:Fail - pressed"), 1) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("modal returned")) << run.err.toStdString();
  EXPECT_FALSE(run.err.contains("failure reached the caller")) << run.err.toStdString();
}

// A request to end (SIGTERM) with a text typed into the editor and not
// saved, the editor open or its "save changes?" question up: nothing is
// asked, the program ends in order within seconds, the file stays as it
// was saved and the text is kept; the next start opens it in an editor on
// the file, marked as changed, and tells the reader once; asked to end
// again, it keeps the text again.
TEST_F(FaultInjection, ATextTypedWhenTheEndIsAskedForIsKeptAndTheNextStartOpensItAgain) {
  const QByteArray saved = "In the beginning\r\n";
  const QString typed = QStringLiteral("kept across the end");
  struct TCase {
    const char* what;
    bool asking;
  };
  const TCase cases[] = {{"an editor open", false}, {"the question up", true}};
  std::vector<TRun> runs(std::size(cases));
  for (size_t i = 0; i < runs.size(); ++i) {
    TRun& run = runs[i];
    run.userFolder = Folder(QStringLiteral("Edit%1").arg(i));
    const QString file = run.userFolder + QStringLiteral("Sermon.txt");
    ASSERT_TRUE(QDir().mkpath(run.userFolder));
    ASSERT_TRUE(TestSupport::WriteAll(file, saved));
    run.settings << QStringLiteral("QEL_TEST_EDIT_AT_READY=") + file
                 << QStringLiteral("QEL_TEST_EDIT_TYPED=") + typed;
    if (cases[i].asking) run.settings << QStringLiteral("QEL_TEST_EDIT_ASK=1");
    run.terminateOn = cases[i].asking ? "modal open" : "editor typed";
    run.endWithinMs = 30000;
  }
  RunAll(runs, [this](TRun& run) { Launch(run); });

  const auto keptTexts = [](const QString& userFolder) {
    return TestSupport::ReadAll(userFolder + QStringLiteral("Recovered/Recovered.Lst")).count("\n");
  };
  for (size_t i = 0; i < runs.size(); ++i) {
    const TRun& run = runs[i];
    const std::string what = std::string("SIGTERM with ") + cases[i].what;
    ExpectReadyAndInOrder(run, what);
    if (cases[i].asking) {
      EXPECT_TRUE(run.err.contains("modal open")) << what << ": no question\n" << run.err.toStdString();
      EXPECT_TRUE(run.err.contains("editor close returned")) << what << ": the question never returned";
    }
    EXPECT_FALSE(run.err.contains("QueryEditDataChanged") || run.err.contains("save the changes?"))
        << what << ": asked with nobody to answer\n"
        << run.err.toStdString();
    EXPECT_EQ(TestSupport::ReadAll(run.userFolder + QStringLiteral("Sermon.txt")), saved) << what;
    EXPECT_EQ(keptTexts(run.userFolder), 1) << what;
    EXPECT_TRUE(TestSupport::ReadAll(run.userFolder + QStringLiteral("Recovered/Sermon.Txt"))
                    .contains(typed.toUtf8()))
        << what << ": the text was not kept";
    ExpectNothingLost(run.userFolder, what);
  }

  std::vector<TRun> again(runs.size());
  for (size_t i = 0; i < again.size(); ++i) {
    again[i].userFolder = runs[i].userFolder;
    again[i].terminateOn = "windows ";  // the editors are reported by then
    again[i].endWithinMs = 30000;
  }
  RunAll(again, [this](TRun& run) { Launch(run); });
  for (size_t i = 0; i < again.size(); ++i) {
    const TRun& run = again[i];
    const std::string what = std::string("the start after SIGTERM with ") + cases[i].what;
    ExpectReadyAndInOrder(run, what);
    const QByteArray editorLine = "editor " + (run.userFolder + QStringLiteral("Sermon.txt")).toUtf8() + ": ";
    const qsizetype at = run.err.indexOf(editorLine);
    ASSERT_GE(at, 0) << what << ": no editor\n" << run.err.toStdString();
    const QByteArray line = run.err.mid(at, run.err.indexOf('\n', at) - at);
    EXPECT_TRUE(line.contains(typed.toUtf8()) && line.endsWith(" changed 1"))
        << what << ": " << line.constData();
    EXPECT_EQ(run.err.count("[Unsaved Changes Kept]"), 1) << what << "\n" << run.err.toStdString();
    EXPECT_EQ(TestSupport::ReadAll(run.userFolder + QStringLiteral("Sermon.txt")), saved) << what;
    // Still not saved when asked to end again: kept again.
    EXPECT_EQ(keptTexts(run.userFolder), 1) << what;
  }
}

// The display going away (the X server ends) while a text typed into the
// editor is not saved: the toolkit ends the program at once, with no window
// left to ask in, but the text is kept and the next start opens it in an
// editor, the file stays as it was saved, and the desktop is saved with the
// reader's verse list, as the ordered shutdown would have saved it.
TEST_F(FaultInjection, TheDisplayGoingAwayKeepsTheTypedTextAndTheDesktop) {
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
  QProcess display;
  display.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp")});
  ASSERT_TRUE(display.waitForStarted());
  while (!display.canReadLine() && display.waitForReadyRead(30000)) {
  }
  const QString number = QString::fromUtf8(display.readLine()).trimmed();
  ASSERT_FALSE(number.isEmpty()) << "Xvfb gave no display";

  const QByteArray saved = "In the beginning\r\n";
  const QString typed = QStringLiteral("kept when the display went");
  std::vector<TRun> runs(1);
  TRun& run = runs[0];
  run.userFolder = Folder(QStringLiteral("Display"));
  const QString file = run.userFolder + QStringLiteral("Sermon.txt");
  ASSERT_TRUE(QDir().mkpath(run.userFolder));
  ASSERT_TRUE(TestSupport::WriteAll(file, saved));
  run.settings << QStringLiteral("QT_QPA_PLATFORM=xcb") << QStringLiteral("DISPLAY=:") + number
               << QStringLiteral("QEL_TEST_EDIT_AT_READY=") + file
               << QStringLiteral("QEL_TEST_EDIT_TYPED=") + typed
               << QStringLiteral("QEL_TEST_USER_VERSE=1234");
  run.terminateOn = "editor typed";
  run.insteadOfTerminating = [&display]() { display.terminate(); };
  run.endWithinMs = 30000;
  RunAll(runs, [this](TRun& run) { Launch(run); });
  display.waitForFinished();

  const std::string what = "the display gone with a typed text";
  ASSERT_TRUE(run.ready) << what << ": not Ready\n" << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("The X11 connection broke")) << what << "\n" << run.err.toStdString();
  for (const char* fault : {"Unhandled exception", "runtime error:", "ERROR: AddressSanitizer"})
    EXPECT_FALSE(run.err.contains(fault)) << what << ": " << fault << "\n" << run.err.toStdString();
  EXPECT_EQ(TestSupport::ReadAll(file), saved) << what;
  EXPECT_TRUE(
      TestSupport::ReadAll(run.userFolder + QStringLiteral("Recovered/Sermon.Txt")).contains(typed.toUtf8()))
      << what << ": the text was not kept\n"
      << run.err.toStdString();
  EXPECT_TRUE(TestSupport::ReadAll(run.userFolder + QStringLiteral("Desktops/Lumvera Bible DeskTop.Usr"))
                  .contains("UL=1234"))
      << what << ": the desktop was not saved with the verse list";

  std::vector<TRun> again(1);
  again[0].userFolder = run.userFolder;
  again[0].terminateOn = "windows ";
  again[0].endWithinMs = 30000;
  RunAll(again, [this](TRun& run) { Launch(run); });
  ExpectReadyAndInOrder(again[0], "the start after the display went");
  const qsizetype at = again[0].err.indexOf("editor " + file.toUtf8() + ": ");
  ASSERT_GE(at, 0) << "no editor on the kept text\n" << again[0].err.toStdString();
  const QByteArray line = again[0].err.mid(at, again[0].err.indexOf('\n', at) - at);
  EXPECT_TRUE(line.contains(typed.toUtf8()) && line.endsWith(" changed 1")) << line.constData();
  EXPECT_EQ(again[0].err.count("[Unsaved Changes Kept]"), 1) << again[0].err.toStdString();
}

// A desktop of 300 window records: the start is Ready with the bounded
// number of windows and tells the reader why the rest did not open; asked to
// end while that desktop loads, it opens no more windows, ends in order and
// loses no record.
TEST_F(FaultInjection, ADesktopOfThreeHundredWindowsIsReadyBoundedAndEndsOnRequestWhileLoading) {
  constexpr int kRecords = 300;
  std::vector<TRun> first(1);
  first[0].userFolder = Folder(QStringLiteral("Seed"));
  RunAll(first, [this](TRun& run) { Launch(run); });
  ExpectReadyAndInOrder(first[0], "the seed's first start");
  const QString desktopFile = QStringLiteral("Desktops/Lumvera Bible DeskTop.Usr");
  QByteArray desktop = TestSupport::ReadAll(first[0].userFolder + desktopFile);
  const qsizetype begin = desktop.indexOf("[MdiChild Form]");
  const qsizetype end = desktop.indexOf("[MdiChild End]");
  ASSERT_TRUE(begin >= 0 && end > begin) << desktop.constData();
  const qsizetype afterEnd = desktop.indexOf('\n', end) + 1;
  const QByteArray record = desktop.mid(begin, afterEnd - begin);
  desktop.insert(afterEnd, record.repeated(kRecords - 1));
  ASSERT_TRUE(TestSupport::WriteAll(first[0].userFolder + desktopFile, desktop));

  std::vector<TRun> runs(2);
  for (TRun& run : runs) run.userFolder = Folder(QStringLiteral("Big%1").arg(&run - runs.data()));
  runs[1].settings << QStringLiteral("QEL_TEST_TERM_IN_DESKTOP_LOAD=5");
  runs[1].terminateOn = "not asked from outside";  // the probe asks itself
  for (TRun& run : runs) ASSERT_TRUE(CopyFolder(first[0].userFolder, run.userFolder));
  RunAll(runs, [this](TRun& run) { Launch(run); });

  ExpectReadyAndInOrder(runs[0], "the big desktop");
  EXPECT_TRUE(runs[0].err.contains("windows 32\n")) << runs[0].err.toStdString();
  EXPECT_TRUE(runs[0].err.contains("holds 300 windows; at most 32 are opened")) << runs[0].err.toStdString();

  const TRun& asked = runs[1];
  const std::string what = "SIGTERM while the big desktop loads";
  EXPECT_TRUE(asked.err.contains("asking to end while the desktop loads")) << what << "\n"
                                                                           << asked.err.toStdString();
  EXPECT_FALSE(asked.ready) << what << ": the start went on to Ready";
  EXPECT_EQ(asked.process->exitStatus(), QProcess::NormalExit) << what << "\n" << asked.err.toStdString();
  EXPECT_EQ(asked.process->exitCode(), 0) << what << "\n" << asked.err.toStdString();
  for (const char* fault : {"Unhandled exception", "runtime error:", "ERROR: AddressSanitizer"})
    EXPECT_FALSE(asked.err.contains(fault)) << what << ": " << fault << "\n" << asked.err.toStdString();
  EXPECT_FALSE(asked.err.contains("holds 300 windows"))
      << what << ": told about windows it was asked not to open";
  for (const TRun& run : runs) {
    EXPECT_EQ(TestSupport::ReadAll(run.userFolder + desktopFile).count("[MdiChild Form]"), kRecords)
        << run.userFolder.toStdString() << ": records were lost";
  }
}

}  // namespace
