// The Backup Directory Tree dialog, offscreen: Start writes the command
// file, the dialog opened again offers Execute, which mirrors the trees and
// removes the file.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "install/DirBkup.h"
#include "install/QelBkUp.h"
#include "modules/BibleCtl.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/PumpingMainWindow.h"
#include "tests/support/TestSupport.h"

namespace {

// Each test gets its own temporary tree with a user, a source and a target folder. UDPath points
// into it while the other two program paths are empty, so the dialog's files stay inside the tree.
class DirectoryBackupForm : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order of the three paths must match the std::tie in TearDown, or they would be put back
    // into the wrong variables.
    saved_ = {UDPath, SDPath, HDPath};
    UDPath = dir_.path() + QStringLiteral("/User/");
    SDPath.clear();
    HDPath.clear();
    source_ = dir_.path() + QStringLiteral("/Source");
    target_ = dir_.path() + QStringLiteral("/Target");
    for (const QString& folder : {UDPath, source_, target_}) QDir().mkpath(folder);
    ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  }
  void TearDown() override {
    FinalMsgs();
    std::tie(UDPath, SDPath, HDPath) = saved_;
  }

  QTemporaryDir dir_;
  ErrorCapture errors_;
  std::tuple<QString, QString, QString> saved_;
  QString source_, target_;
};

// The two dialogs share no object. What the second one knows, the folders and the waiting command
// file, has to come from what the first one left behind.
TEST_F(DirectoryBackupForm, StartWritesTheCommandsAndTheDialogOpenedAgainCarriesThemOut) {
  ASSERT_TRUE(TestSupport::WriteAll(source_ + QStringLiteral("/Psalm.txt"), "23"));
  {
    TDirectoryBackup dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Backup Directory Tree"));
    EXPECT_FALSE(dialog.CmdExec()->isEnabled()) << "no command file waits";
    dialog.SourceDirectory()->setCurrentText(source_);
    dialog.TargetDirectory()->setCurrentText(target_);
    dialog.CmdStart()->click();
    EXPECT_TRUE(QFile::exists(DirectoryBackupCommandFile()));
    EXPECT_TRUE(dialog.CmdEdit()->isEnabled());
    EXPECT_FALSE(dialog.CmdStart()->isEnabled());
    EXPECT_FALSE(QFile::exists(target_ + QStringLiteral("/Psalm.txt"))) << "nothing runs before Execute";
  }
  TDirectoryBackup again;
  EXPECT_EQ(again.SourceDirectory()->currentText(), source_) << "the last folders come back";
  EXPECT_EQ(again.TargetDirectory()->currentText(), target_);
  // Execute is enabled here because the command file exists, while the first dialog found none and
  // kept it off.
  ASSERT_TRUE(again.CmdExec()->isEnabled());
  again.CmdExec()->click();
  EXPECT_TRUE(QFile::exists(target_ + QStringLiteral("/Psalm.txt")));
  // The command file is used up by the run, so a dialog opened after this would have nothing to
  // execute.
  EXPECT_FALSE(QFile::exists(DirectoryBackupCommandFile()));
  EXPECT_TRUE(errors_.boxes.shown.empty());
}

// The comparison and the run hand window messages on as they go, so Esc or
// the window's close box can come in while they work: neither closes the
// dialog under the work nor cuts it short.
TEST_F(DirectoryBackupForm, TheDialogStaysOpenWhileTheTreesAreComparedOrMirrored) {
  // A/One.txt also serves as a marker further down: as long as it is missing from the target, the
  // mirroring has not got past its first file.
  for (const char* name : {"/A/One.txt", "/B/Two.txt"}) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(source_ + QLatin1String(name)).path()));
    ASSERT_TRUE(TestSupport::WriteAll(source_ + QLatin1String(name), "x"));
  }
  const TestSupport::PumpingMainWindow mainWindow;
  struct Attempt {
    bool duringWork = false;
    bool stayedOpen = false;
  };
  // Delivered with the first window messages the work hands on.
  const auto tryToLeave = [](TDirectoryBackup& dialog, Attempt& attempt, const QString& notYet) {
    // The call is queued and not run at once. click() returns only when the work is over and the
    // test handles no events in between, so the call can arrive in time only if the work itself
    // processes events. The dialog and the attempt are held by reference and must outlive it.
    QMetaObject::invokeMethod(
        &dialog,
        [&dialog, &attempt, notYet] {
          // The file named by notYet appears as a result of the work, so its absence shows that
          // the call came in before that point. For Start it is the command file, for Execute the
          // first mirrored file.
          attempt.duringWork = !QFile::exists(notYet);
          int esc = 27;
          dialog.FormKeyDown(esc, 0);
          dialog.close();
          // Read after both Esc and close(), so one value covers the two ways of leaving.
          attempt.stayedOpen = dialog.isVisible();
        },
        Qt::QueuedConnection);
  };

  Attempt comparing;
  {
    TDirectoryBackup dialog;
    dialog.show();
    dialog.SourceDirectory()->setCurrentText(source_);
    dialog.TargetDirectory()->setCurrentText(target_);
    tryToLeave(dialog, comparing, DirectoryBackupCommandFile());
    dialog.CmdStart()->click();
    // The refused attempts must not be carried out late either: the dialog is still open after the
    // comparison has ended.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.CmdEdit()->isEnabled());
  }
  EXPECT_TRUE(comparing.duringWork);
  EXPECT_TRUE(comparing.stayedOpen);

  Attempt mirroring;
  TDirectoryBackup again;
  again.show();
  // Queued before the click on Execute, as with Start above, so that it waits for the mirroring to
  // process events.
  tryToLeave(again, mirroring, target_ + QStringLiteral("/A/One.txt"));
  again.CmdExec()->click();
  EXPECT_TRUE(mirroring.duringWork);
  EXPECT_TRUE(mirroring.stayedOpen);
  // Both files must have arrived, which shows that the attempt to leave did not cut the mirroring
  // short after the first folder.
  EXPECT_TRUE(QFile::exists(target_ + QStringLiteral("/A/One.txt")));
  EXPECT_TRUE(QFile::exists(target_ + QStringLiteral("/B/Two.txt")));
  EXPECT_FALSE(again.isVisible()) << "Execute closes the dialog once it has ended";
}

// Only the source is missing here, the target exists. The one box has to name the missing folder,
// and Edit stays off because there is no command file to edit.
TEST_F(DirectoryBackupForm, AMissingFolderStopsStartWithAMessageAndWritesNothing) {
  TDirectoryBackup dialog;
  dialog.SourceDirectory()->setCurrentText(dir_.path() + QStringLiteral("/Nowhere"));
  dialog.TargetDirectory()->setCurrentText(target_);
  dialog.CmdStart()->click();
  ASSERT_EQ(errors_.boxes.shown.size(), 1u);
  EXPECT_TRUE(errors_.boxes.shown.front().text.contains(QStringLiteral("Nowhere")));
  EXPECT_FALSE(QFile::exists(DirectoryBackupCommandFile()));
  EXPECT_FALSE(dialog.CmdEdit()->isEnabled());
}

// The companion exists twice, as a catalogue entry and as a folder on the disk. Merely opening the
// dialog, with no button pressed, must remove both.
TEST_F(DirectoryBackupForm, OpeningRemovesTheNonStandardBibleCompanion) {
  BibleCtl = std::make_unique<TBibleCtl>();
  const QString companion = UDPath + QStringLiteral("~NonStdBible");
  ASSERT_TRUE(QDir().mkpath(companion));
  ASSERT_TRUE(TestSupport::WriteAll(companion + QStringLiteral("/Text.Dat"), "x"));
  ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(QStringLiteral("~NonStdBible"), mcNonStdBible));
  BibleCtl->SetModulePath(companion);
  // The test ends its own access to the catalogue before the dialog is opened and works on the
  // same one.
  BibleCtl->EndAccess();
  { TDirectoryBackup dialog; }
  {
    // The cursor holds a plain pointer to the catalogue, so it lives in a block that ends before
    // BibleCtl is reset.
    ScopedCatalogueCursor cursor(BibleCtl.get());
    EXPECT_FALSE(BibleCtl->FindModule(QStringLiteral("~NonStdBible")));
  }
  EXPECT_FALSE(QDir(companion).exists());
  BibleCtl.reset();
}

}  // namespace
