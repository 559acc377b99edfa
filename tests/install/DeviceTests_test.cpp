// The diagnostics dialogs for sound, printer, mouse and video, offscreen.
#include "install/DeviceTests.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "platform/MediaPlayer.h"
#include "study/Audio.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(DeviceTestRules, ThePrinterPatternTurnsOneCharacterALine) {
  const QString pattern = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,");
  EXPECT_EQ(PrinterTestLine(1), pattern);
  EXPECT_EQ(PrinterTestLine(2), QStringLiteral(",") + pattern.left(63));
  EXPECT_EQ(PrinterTestLine(45), pattern.right(44) + pattern.left(20));
  EXPECT_EQ(PrinterTestDevicePath(QStringLiteral("PRN")), QStringLiteral("PRN"));
  // The port name is matched in mixed case and its number goes down by one, since the Linux
  // devices count from 0. PRN has no number and passes through unchanged.
  EXPECT_EQ(PrinterTestDevicePath(QStringLiteral("Lpt2")), QStringLiteral("/dev/lp1"));
}

// A press counts when three things hold together: the held buttons equal the panel's set exactly,
// no modifier key is down, and the double click flag matches the kind of panel. Each refused row
// breaks just one of these, such as Shift held on the left panel or the middle button added on the
// right one.
TEST(DeviceTestRules, APressCountsOnlyWithExactlyItsPanelsButtons) {
  struct Case {
    TMousePanel panel;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    bool doubleClick;
    bool counts;
  } cases[] = {
      {kTstLeft, Qt::LeftButton, Qt::NoModifier, false, true},
      {kTstLeft, Qt::LeftButton, Qt::NoModifier, true, false},  // the second press of a double click
      {kTstLeftDbl, Qt::LeftButton, Qt::NoModifier, true, true},
      {kTstLeftDbl, Qt::LeftButton, Qt::NoModifier, false, false},
      {kTstLeft, Qt::LeftButton, Qt::ShiftModifier, false, false},
      {kTstLeft, Qt::LeftButton | Qt::RightButton, Qt::NoModifier, false, false},
      {kTstLeftRight, Qt::LeftButton | Qt::RightButton, Qt::NoModifier, false, true},
      {kTstLeftRightDbl, Qt::LeftButton | Qt::RightButton, Qt::NoModifier, true, true},
      {kTstRight, Qt::RightButton | Qt::MiddleButton, Qt::NoModifier, false, false},
      {kTstRightDbl, Qt::RightButton, Qt::NoModifier, true, true},
  };
  for (const Case& c : cases) {
    // The panel, buttons and flag are printed on failure because the rows share one check and
    // could not be told apart otherwise.
    EXPECT_EQ(MouseTestCounts(c.panel, c.buttons, c.modifiers, c.doubleClick), c.counts)
        << c.panel << " " << c.buttons.toInt() << " " << c.doubleClick;
  }
}

// The second argument is a set of bits: 1 gives ssShift, and 6 gives ssAlt and ssCtrl together.
// Key 65 shows as a small letter without Shift and as a capital with it. Key 112 has no character,
// so the part in angle brackets is left out altogether.
TEST(DeviceTestRules, KeysAreShownWithTheirModifiersAndCharacter) {
  EXPECT_EQ(MouseTestKeyText(65, 1), QStringLiteral("  Key: 65 [ssShift] <A>"));
  EXPECT_EQ(MouseTestKeyText(65, 0), QStringLiteral("  Key: 65 <a>"));
  EXPECT_EQ(MouseTestKeyText(112, 6), QStringLiteral("  Key: 112 [ssAlt, ssCtrl]"));
  EXPECT_EQ(MouseTestKeyText(55, 0), QStringLiteral("  Key: 55 <7>"));
}

class DeviceTestDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before the first check that can fail, because TearDown runs even after a failed SetUp
    // and writes this value back.
    savedPrinter_ = Opt.printer;
    ASSERT_EQ(LoadMessages(TestSupport::SourceDir() + QStringLiteral("/data/Messages.Eng")), lmLoaded);
    // The lines of the printer test are gathered in printed_ through this sink. The lambda holds
    // the fixture's address, so TearDown has to take the sink out before the fixture is gone.
    SetPrinterLineSink([this](const QStringList& lines) { printed_ += lines; });
  }
  void TearDown() override {
    SetPrinterLineSink(nullptr);
    FinalMsgs();
    Opt.printer = savedPrinter_;
  }

  ErrorCapture errors_;
  QStringList printed_;
  QString savedPrinter_;
};

// OK starts the test on PRN and the watchdog then counts the seconds down. Pressing the printer
// button ends the wait and stores the device under test in Opt.printer.
TEST_F(DeviceTestDialogs, ThePrinterTestPrintsThePatternAndKeepsTheDeviceThatWorked) {
  TTstPrinter dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Test Printer"));
  // The button says the pattern came out; it starts nothing.
  EXPECT_EQ(dialog.CmdPrinter()->text().remove(QLatin1Char('&')), QStringLiteral("Printer OK"));
  EXPECT_FALSE(dialog.WatchDog()->isActive());
  dialog.CmdOK()->click();
  ASSERT_EQ(printed_.size(), 45);
  EXPECT_EQ(printed_[1], PrinterTestLine(2));
  EXPECT_EQ(dialog.Stage(), 1);
  EXPECT_EQ(dialog.Countdown(), 60);
  EXPECT_TRUE(dialog.WatchDog()->isActive());
  // The tick is called by hand, so no real second has to pass: one call takes the countdown from
  // 60 to 59.
  dialog.WatchDogTimer();
  EXPECT_EQ(dialog.StatusText(), QStringLiteral("Testing the printer on PRN 59"));
  // Set to another port first, so that finding PRN afterwards proves that the click wrote it.
  Opt.printer = QStringLiteral("Lpt2");
  dialog.CmdPrinter()->click();
  EXPECT_FALSE(dialog.WatchDog()->isActive());
  EXPECT_EQ(Opt.printer, QStringLiteral("PRN"));
}

// A device that opens gets 60 ticks, one that does not gets a single tick. The walk goes through
// stage 1 for PRN, 2 for LPT1 and 3 for LPT2, then back to 0 when the ports have run out.
TEST_F(DeviceTestDialogs, APrinterPortThatDoesNotOpenIsLeftWithinASecond) {
  TTstPrinter dialog;
  dialog.DoTest(QStringLiteral("Lpt9"));  // no such device
  EXPECT_EQ(dialog.Countdown(), 1);
  // With a real port here LPT1 or LPT2 could open and take the full countdown, and the single
  // ticks below would no longer match the stages.
  if (QFile::exists(QStringLiteral("/dev/lp0")) || QFile::exists(QStringLiteral("/dev/lp1"))) {
    GTEST_SKIP() << "this machine has a line printer port";
  }
  TTstPrinter walk;
  walk.CmdOK()->click();
  // PRN starts at 60, so exactly 60 ticks use up its time and the last of them moves on to LPT1.
  for (int tick = 0; tick < 60; ++tick) walk.WatchDogTimer();
  EXPECT_EQ(walk.Stage(), 2) << "PRN had its minute, LPT1 is next";
  walk.WatchDogTimer();  // LPT1 did not open: LPT2 is next
  EXPECT_EQ(walk.Stage(), 3);
  walk.WatchDogTimer();
  EXPECT_EQ(walk.Stage(), 0);
  EXPECT_EQ(walk.StatusText(),
            QStringLiteral("No printer answered. Check that it is switched on and connected."));
  EXPECT_FALSE(walk.WatchDog()->isActive());
  // Nobody confirmed a printout, so the setting from before the walk must still stand.
  EXPECT_EQ(Opt.printer, savedPrinter_);
}

TEST_F(DeviceTestDialogs, TheMouseTestCountsPressesPerPanelAndShowsKeysAndThePointer) {
  TTestMouse dialog;
  dialog.resize(dialog.sizeHint());
  // The event's own button is given as the left one throughout, and what differs is the set of
  // held buttons. That set is how a press with both buttons reaches the left-right panel.
  // sendEvent delivers at once, so an event on the stack is enough.
  const auto press = [](QWidget* target, QEvent::Type type, Qt::MouseButtons buttons) {
    const QPointF at(5, 5);
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  };
  QWidget* left = dialog.Panel(kTstLeft);
  // A double click arrives as a press followed by a double click event. The single panel counts
  // the first and ignores the second, the double panel does the reverse, so the same pair leaves
  // both at 1.
  press(left, QEvent::MouseButtonPress, Qt::LeftButton);
  press(left, QEvent::MouseButtonDblClick, Qt::LeftButton);
  press(dialog.Panel(kTstLeftDbl), QEvent::MouseButtonPress, Qt::LeftButton);
  press(dialog.Panel(kTstLeftDbl), QEvent::MouseButtonDblClick, Qt::LeftButton);
  press(dialog.Panel(kTstLeftRight), QEvent::MouseButtonPress, Qt::LeftButton | Qt::RightButton);
  EXPECT_EQ(dialog.Count(kTstLeft), 1);
  EXPECT_EQ(dialog.Count(kTstLeftDbl), 1);
  EXPECT_EQ(dialog.Count(kTstLeftRight), 1);
  int key = 65;
  dialog.FormKeyDown(key, 1);
  EXPECT_EQ(dialog.KeyText(), QStringLiteral("  Key: 65 [ssShift] <A>"));
  // The position is 12, 34 within the background widget, and the window title repeats these two
  // numbers.
  QMouseEvent move(QEvent::MouseMove, QPointF(12, 34), QPointF(12, 34), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(dialog.Background(), &move);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Test Mouse Buttons 12 34"));
  EXPECT_TRUE(dialog.grab().save(TestSupport::OutputDir(QStringLiteral("install")) +
                                 QStringLiteral("/TestMouse.png")));
  // OK sets the counts back to zero, so the buttons can be tried again in the same dialog.
  dialog.CmdOKClick();
  EXPECT_EQ(dialog.Count(kTstLeft), 0);
}

TEST_F(DeviceTestDialogs, TheAudioAndVideoTestsOpenWithTheirTexts) {
  TTstAudio audio;
  EXPECT_EQ(audio.windowTitle(), QStringLiteral("Test Audio"));
  // With neither a player nor audio files the status has two lines. The third line, with the path,
  // appears once a folder has been found, as the next test shows.
  EXPECT_EQ(audio.AudioBibleStatus(),
            QStringLiteral("1) DSP Drivers NOT Installed\n2) Audio Bible files not on computer"));
  audio.resize(audio.sizeHint());
  EXPECT_TRUE(audio.grab().save(TestSupport::OutputDir(QStringLiteral("install")) +
                                QStringLiteral("/TestAudio.png")));
  TTstVideo video;
  EXPECT_EQ(video.windowTitle(), QStringLiteral("Test Video Adapter"));
  // Opening either dialog must show no box, so the single box counted below can come only from the
  // click on OK.
  EXPECT_TRUE(errors_.BoxTexts().isEmpty()) << errors_.BoxTexts().join(QLatin1Char('\n')).toStdString();
  // Without a picture to show, the test says so instead of doing nothing or
  // blaming a note set.
  video.CmdOKClick();
  ASSERT_EQ(errors_.BoxTexts().size(), 1);
  EXPECT_TRUE(errors_.BoxTexts()[0].startsWith(QStringLiteral("Nothing of this kind is installed yet")))
      << errors_.BoxTexts()[0].toStdString();
}

// The sound test with the program's player (a silent one here), a program
// folder holding one of the two test sounds, and a recording on the disk or
// on a medium.
TEST_F(DeviceTestDialogs, TheAudioTestPlaysTheTestSoundsAndSaysWhereTheAudioBibleIs) {
  QTemporaryDir dir;
  // The three paths and the Wine flag are globals that outlive this test, so they are kept here
  // and put back at the end.
  const auto saved = std::make_tuple(HDPath, SDPath, UDPath);
  const bool savedWine = IsWine();
  SetIsWine(false);
  HDPath = dir.path() + QStringLiteral("/Program/");
  SDPath = dir.path() + QStringLiteral("/Shared/");
  UDPath = dir.path() + QStringLiteral("/User/");
  const QString medium = dir.path() + QStringLiteral("/Medium/");
  for (const QString& folder :
       {HDPath, SDPath + QStringLiteral("Audio"), UDPath, medium + QStringLiteral("Audio")})
    ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(TestSupport::WriteAll(HDPath + QStringLiteral("STD.wav"), "RIFF standard"));
  // Av.Ctl is the file that makes an Audio folder count as found. It lies only on the medium at
  // first, so the status names CD/DVD.
  ASSERT_TRUE(TestSupport::WriteAll(medium + QStringLiteral("Audio/Av.Ctl"), "control"));
  SetAudioMediumRoots([medium] { return QStringList{medium}; });
  // Called once the files and roots are in place, and again after each later change, so that the
  // dialogs opened next report the new state.
  InitialAudio(true);
  {
    TTstAudio noPlayer;
    EXPECT_FALSE(noPlayer.DSPAudio()->isEnabled()) << "no player: only the standard sound is offered";
    EXPECT_TRUE(noPlayer.StdAudio()->isEnabled());
    EXPECT_EQ(noPlayer.AudioBibleStatus(),
              QStringLiteral("1) DSP Drivers NOT Installed\n2) Audio Bible files on "
                             "CD/DVD\n3) Audio Path: <") +
                  medium + QStringLiteral("Audio/>"));
    // Even a failed attempt releases the button again, while OK goes off because nothing was
    // played.
    noPlayer.StdAudio()->click();
    EXPECT_FALSE(noPlayer.CmdOK()->isEnabled()) << "nothing could play";
    EXPECT_FALSE(noPlayer.StdAudio()->isChecked());
  }

  // The medium keeps its own copy, so the status below also shows that the shared folder on the
  // hard drive goes before the medium.
  ASSERT_TRUE(TestSupport::WriteAll(SDPath + QStringLiteral("Audio/Av.Ctl"), "control"));
  InitialAudio(false);
  Platform::MemoryMediaPlayer player;
  // The player is declared first and so destroyed last, which keeps the pointer handed over here
  // valid for as long as it is installed.
  Platform::ScopedMediaPlayer installed(&player);
  {
    TTstAudio dialog;
    EXPECT_EQ(dialog.AudioBibleStatus(),
              QStringLiteral("1) DSP Drivers Installed\n2) Audio Bible files on Hard "
                             "Drive\n3) Audio Path: <") +
                  SDPath + QStringLiteral("Audio/>"));
    ASSERT_TRUE(dialog.DSPAudio()->isEnabled());
    dialog.StdAudio()->click();
    ASSERT_EQ(player.sounds.size(), 1u);
    EXPECT_EQ(player.sounds[0], QByteArray("RIFF standard"));
    EXPECT_TRUE(dialog.CmdOK()->isEnabled());
    EXPECT_FALSE(dialog.StdAudio()->isChecked()) << "the button does not stay chosen";
    // OK was enabled by the sound before this one. The missing file turns it off again and adds
    // nothing to the player's list, so OK follows the latest attempt and not an earlier success.
    dialog.DSPAudio()->click();  // the program folder has no DSP.wav
    EXPECT_EQ(player.sounds.size(), 1u);
    EXPECT_FALSE(dialog.CmdOK()->isEnabled());
    EXPECT_FALSE(dialog.DSPAudio()->isChecked());
    player.failSound = true;
    dialog.StdAudio()->click();
    EXPECT_FALSE(dialog.CmdOK()->isEnabled()) << "the player could not play it";
  }

  // The roots and paths go back before InitialAudio runs a last time, so that it no longer works
  // from the temporary folders.
  SetAudioMediumRoots(nullptr);
  std::tie(HDPath, SDPath, UDPath) = saved;
  InitialAudio(false);
  SetIsWine(savedWine);
}

}  // namespace
