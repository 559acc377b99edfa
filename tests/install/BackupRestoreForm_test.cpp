// The Backup and Restore Backups dialogs, offscreen: a module is backed up
// into a folder, removed, and restored from its archive by title.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/VBForms.h"
#include "core/VCL_FM.h"
#include "install/ArcWriter.h"
#include "install/BackupForm.h"
#include "install/RestoreForm.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/AccessKeys.h"
#include "tests/support/DialogFit.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

namespace {

// Answers as the recording seam does, and keeps what the restore dialog's
// status line said when each box came up.
class StatusAtEachBox : public Platform::RecordingBoxes {
 public:
  explicit StatusAtEachBox(std::function<QString()> status) : status_(std::move(status)) {}
  int Show(const Platform::BoxRequest& request) override {
    statuses << status_();
    return RecordingBoxes::Show(request);
  }
  QStringList statuses;

 private:
  std::function<QString()> status_;
};

class BackupRestoreForms : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {UDPath, SDPath};
    UDPath = dir_.path() + QStringLiteral("/User/");
    SDPath = dir_.path() + QStringLiteral("/Shared/");
    backups_ = dir_.path() + QStringLiteral("/Backups/");
    for (const QString& folder : {UDPath, SDPath, backups_, SDPath + QStringLiteral("Tiny/")})
      QDir().mkpath(folder);
    ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
    for (const auto& [name, content] : files_)
      ASSERT_TRUE(TestSupport::WriteAll(SDPath + QStringLiteral("Tiny/") + name, content));
    BibleCtl = std::make_unique<TBibleCtl>();
    TDBControl header;
    header.SetModuleCode(mcBible);
    header.FVersionExt.moduleAbr = QStringLiteral("Tiny");
    header.FVersionExt.title = QStringLiteral("Tiny Bible");
    ASSERT_TRUE(BibleCtl->AddModuleFromVersionData(header, SDPath + QStringLiteral("Tiny/")));
    BibleCtl->SetModuleSelected(true);
    BibleCtl->EndAccess();
  }
  void TearDown() override {
    BibleCtl.reset();
    FinalMsgs();
    UDPath = saved_.first;
    SDPath = saved_.second;
  }

  QTemporaryDir dir_;
  ErrorCapture errors_;
  std::pair<QString, QString> saved_;
  QString backups_;
  const std::map<QString, QByteArray> files_ = {{QStringLiteral("Text.Dat"), QByteArray(9000, 't')},
                                                {QStringLiteral("Tokens.Dat"), QByteArray("tokens")}};
};

// The start installs and removes the archives of the user data folder: a
// backup is not written there.
TEST_F(BackupRestoreForms, ABackupIsNotWrittenWhereTheStartInstallsArchivesFrom) {
  TBackup backup;
  backup.Directory()->setCurrentText(UDPath);
  backup.NoteNames()->setCurrentRow(0);
  ASSERT_TRUE(backup.CmdOK()->isEnabled());
  backup.CmdOK()->click();
  EXPECT_TRUE(QDir(UDPath).entryList(QDir::Files).isEmpty()) << "the next start would install it";
  ASSERT_EQ(errors_.boxes.shown.size(), 1u);
  EXPECT_TRUE(errors_.boxes.shown[0].text.contains(QDir::toNativeSeparators(UDPath)))
      << errors_.boxes.shown[0].text.toStdString();
}

// The backup and restore dialogs open whole: title, lists and buttons.
TEST_F(BackupRestoreForms, TheDialogsOpenAsLargeAsTheirContentsNeed) {
  auto* backup = new TBackup;
  QStringList cut = TestSupport::OpenAndMeasure(backup);
  EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
  auto* restore = new TRestr;
  cut = TestSupport::OpenAndMeasure(restore);
  EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

// Each access key leads to one control, also with the developer's
// compression and Restore All shown.
TEST_F(BackupRestoreForms, EachAccessKeyLeadsToOneControl) {
  for (const bool developer : {false, true}) {
    SetDeveloperSetting(developer);
    TBackup backup;
    EXPECT_TRUE(TestSupport::ClashingAccessKeys(backup).isEmpty())
        << developer << ": "
        << TestSupport::ClashingAccessKeys(backup).join(QStringLiteral("; ")).toStdString();
    TRestr restore;
    EXPECT_TRUE(TestSupport::ClashingAccessKeys(restore).isEmpty())
        << developer << ": "
        << TestSupport::ClashingAccessKeys(restore).join(QStringLiteral("; ")).toStdString();
  }
  SetDeveloperSetting(false);
}

TEST_F(BackupRestoreForms, AModuleIsBackedUpAndRestoredByItsTitle) {
  {
    TBackup backup;
    QListWidget* names = backup.NoteNames();
    ASSERT_EQ(names->count(), 1);
    EXPECT_TRUE(names->item(0)->text().startsWith(QStringLiteral("Tiny - Tiny Bible")));
    EXPECT_FALSE(backup.CmdOK()->isEnabled());
    backup.Directory()->setCurrentText(backups_);
    names->setCurrentRow(0);
    ASSERT_TRUE(backup.CmdOK()->isEnabled());
    // A compiled module has no range of notes.
    EXPECT_FALSE(backup.RangeText()->isEnabled());
    backup.CmdOK()->click();
    EXPECT_TRUE(QFile::exists(backups_ + QStringLiteral("Tiny.801")));
    EXPECT_FALSE(backup.CmdOK()->isEnabled());
  }
  ASSERT_TRUE(QDir(SDPath + QStringLiteral("Tiny")).removeRecursively());
  {
    TRestr restore;
    restore.Directory()->setCurrentText(backups_);
    ASSERT_EQ(restore.TitleBox()->count(), 1);
    EXPECT_TRUE(restore.TitleBox()->item(0)->text().startsWith(QStringLiteral("Tiny - Tiny Bible")));
    EXPECT_FALSE(restore.CmdOK()->isEnabled());
    restore.TitleBox()->setCurrentRow(0);
    ASSERT_TRUE(restore.CmdOK()->isEnabled());
    restore.CmdOK()->click();
  }
  for (const auto& [name, content] : files_) {
    EXPECT_EQ(TestSupport::ReadAll(SDPath + QStringLiteral("Tiny/") + name), content) << name.toStdString();
  }
  ScopedCatalogueCursor cursor(BibleCtl.get());
  ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("Tiny")));
  EXPECT_EQ(BibleCtl->GetModuleNoteType(), VSN);
}

TEST_F(BackupRestoreForms, RestoreAllRestoresEveryLineAndDeletesEveryVolumeItRead) {
  TArcWriterOptions options;
  options.volumeSize = 4000;
  TArcWriter writer(backups_, QStringLiteral("Tiny"), QStringLiteral("Tiny - Tiny Bible"), options);
  writer.Begin();
  for (const auto& [name, content] : files_)
    ASSERT_TRUE(writer.Add(SDPath + QStringLiteral("Tiny/") + name, VSN));
  ASSERT_TRUE(writer.End());
  ASSERT_GE(writer.Volumes().size(), 3);
  ASSERT_TRUE(QDir(SDPath + QStringLiteral("Tiny")).removeRecursively());
  ASSERT_TRUE(TestSupport::WriteAll(backups_ + QStringLiteral("Notes.txt"), "the user's own file"));
  {
    TRestr restore;
    restore.Directory()->setCurrentText(backups_);
    ASSERT_EQ(restore.TitleBox()->count(), 1);
    restore.CmdRestoreAllClick();
    EXPECT_FALSE(restore.isVisible());
  }
  for (const auto& [name, content] : files_) {
    EXPECT_EQ(TestSupport::ReadAll(SDPath + QStringLiteral("Tiny/") + name), content) << name.toStdString();
  }
  EXPECT_EQ(QDir(backups_).entryList(QDir::Files), QStringList{QStringLiteral("Notes.txt")});
}

// The backup run disables the list the reader chose from; afterwards the
// focus is in it again, not on the format buttons, where the arrow keys
// meant for the next module would change the format.
TEST_F(BackupRestoreForms, AfterABackupTheFocusIsBackInTheModuleList) {
  TBackup backup;
  backup.show();
  backup.Directory()->setCurrentText(backups_);
  backup.NoteNames()->setCurrentRow(0);
  backup.NoteNames()->setFocus();
  ASSERT_EQ(backup.focusWidget(), backup.NoteNames());
  backup.CmdOKClick();
  ASSERT_TRUE(QFile::exists(backups_ + QStringLiteral("Tiny.801")));
  ASSERT_NE(backup.focusWidget(), nullptr);
  EXPECT_EQ(backup.focusWidget(), backup.NoteNames()) << backup.focusWidget()->objectName().toStdString();
}

// Set Range hides the dialog while the ranges are chosen: it comes back in
// its own modal run, which goes on until the reader leaves it.
TEST_F(BackupRestoreForms, TheDialogComesBackAfterTheRangesAreChosen) {
  struct Seen {
    bool ranges = false;
    bool backAfterwards = false;
  };
  auto seen = std::make_shared<Seen>();
  TestSupport::WhenModal([seen](QWidget* modal) {
    auto* backup = dynamic_cast<TBackup*>(modal);
    if (backup == nullptr) return;
    TestSupport::WhenModal(
        [seen](QWidget* ranges) {
          seen->ranges = true;
          static_cast<QDialog*>(ranges)->reject();
        },
        backup);
    backup->CmdSetRange()->setEnabled(true);
    backup->CmdSetRange()->click();
    // Runs only while the dialog's own run goes on.
    QTimer::singleShot(0, backup, [seen, backup] {
      seen->backAfterwards = backup->isVisible();
      backup->close();
    });
  });
  (void)ShowForm(new TBackup);
  EXPECT_TRUE(seen->ranges) << "the ranges were not shown";
  EXPECT_TRUE(seen->backAfterwards) << "the dialog's run ended with the ranges";
}

// A dialog opened on a folder without archives (a new user's) shows the
// titles of the folder typed afterwards whole.
TEST_F(BackupRestoreForms, TheTitlesOfAFolderTypedLaterAreShownWhole) {
  const QString empty = dir_.path() + QStringLiteral("/Empty/");
  QDir().mkpath(empty);
  ASSERT_TRUE(TestSupport::WriteAll(dir_.path() + QStringLiteral("/Other.Dat"), "another book"));
  TArcWriter writer(
      backups_, QStringLiteral("Long"),
      QStringLiteral("Long - A commentary with a title far wider than the list it is shown in"));
  writer.Begin();
  ASSERT_TRUE(writer.Add(dir_.path() + QStringLiteral("/Other.Dat"), VSN));
  ASSERT_TRUE(writer.End());

  TRestr restore;
  // The display's font, wider than the offscreen one: a title record's
  // fifty characters no longer fit the list the empty folder left.
  QFont font = restore.TitleBox()->font();
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * 1.6);
  } else {
    font.setPixelSize(font.pixelSize() * 8 / 5);
  }
  restore.TitleBox()->setFont(font);
  restore.Directory()->setCurrentText(empty);
  restore.show();
  restore.adjustSize();
  QApplication::processEvents();
  restore.Directory()->setCurrentText(backups_);
  ASSERT_EQ(restore.TitleBox()->count(), 1);
  QApplication::processEvents();
  EXPECT_GE(restore.TitleBox()->viewport()->width(), restore.TitleBox()->sizeHintForColumn(0));
}

// A volume missing from the folder fails the restore and replaces nothing;
// the line stays chosen with OK ready, so that the restore can be run again
// once the volume is there, and the free space is shown again.
TEST_F(BackupRestoreForms, ARestoreThatFailedCanBeRunAgainFromTheSameLine) {
  TArcWriterOptions options;
  options.volumeSize = 4000;
  TArcWriter writer(backups_, QStringLiteral("Tiny"), QStringLiteral("Tiny - Tiny Bible"), options);
  writer.Begin();
  std::map<QString, QByteArray> backedUp;
  for (const auto& [name, content] : files_) {
    backedUp[name] = QByteArray(content).replace('t', 'b');
    ASSERT_TRUE(TestSupport::WriteAll(dir_.path() + QLatin1Char('/') + name, backedUp[name]));
    ASSERT_TRUE(writer.Add(dir_.path() + QLatin1Char('/') + name, VSN));
  }
  ASSERT_TRUE(writer.End());
  ASSERT_GE(writer.Volumes().size(), 3);
  const QString third = writer.Volumes()[2], aside = dir_.path() + QStringLiteral("/aside");
  ASSERT_TRUE(QFile::rename(third, aside));

  TRestr restore;
  restore.Directory()->setCurrentText(backups_);
  ASSERT_EQ(restore.TitleBox()->count(), 1);
  restore.TitleBox()->setCurrentRow(0);
  // Replace the installed module: yes; the next disk: no. Asked for the next
  // disk (the second box; the failure is told after it), the reader sees
  // which volume was read last.
  StatusAtEachBox boxes([&restore] { return restore.Status()->text(); });
  boxes.answers = {Platform::kAnswerYes, Platform::kAnswerNo};
  {
    const Platform::ScopedBoxSeam seam(&boxes);
    restore.CmdOKClick();
  }
  ASSERT_GE(boxes.statuses.size(), 2u);
  EXPECT_TRUE(boxes.statuses[1].endsWith(QStringLiteral(" Tiny.102"))) << boxes.statuses[1].toStdString();
  for (const auto& [name, content] : files_) {
    EXPECT_EQ(TestSupport::ReadAll(SDPath + QStringLiteral("Tiny/") + name), content) << name.toStdString();
  }
  EXPECT_TRUE(restore.TitleBox()->currentItem()->isSelected());
  EXPECT_TRUE(restore.CmdOK()->isEnabled()) << "OK does nothing for the line still chosen";
  EXPECT_TRUE(restore.Status()->text().startsWith(QStringLiteral("Free disk space:")))
      << restore.Status()->text().toStdString();

  ASSERT_TRUE(QFile::rename(aside, third));
  errors_.boxes.answers = {Platform::kAnswerYes};
  restore.CmdOK()->click();
  for (const auto& [name, content] : backedUp) {
    EXPECT_EQ(TestSupport::ReadAll(SDPath + QStringLiteral("Tiny/") + name), content) << name.toStdString();
  }
}

// An archive of another module under an installed module's name replaces
// the installed one: the question names the installed module, not the
// archive's title, and No keeps it.
TEST_F(BackupRestoreForms, TheReplaceQuestionNamesTheInstalledModuleNotTheArchivesTitle) {
  ASSERT_TRUE(TestSupport::WriteAll(dir_.path() + QStringLiteral("/Other.Dat"), "another book"));
  TArcWriter writer(backups_, QStringLiteral("Tiny"), QStringLiteral("Topics - A topical book"));
  writer.Begin();
  ASSERT_TRUE(writer.Add(dir_.path() + QStringLiteral("/Other.Dat"), VSN));
  ASSERT_TRUE(writer.End());

  TRestr restore;
  restore.Directory()->setCurrentText(backups_);
  ASSERT_EQ(restore.TitleBox()->count(), 1);
  EXPECT_TRUE(restore.TitleBox()->item(0)->text().startsWith(QStringLiteral("Topics - A topical book")));
  restore.TitleBox()->setCurrentRow(0);
  errors_.boxes.answers = {Platform::kAnswerNo};
  restore.CmdOKClick();
  ASSERT_EQ(errors_.boxes.shown.size(), 1u);
  EXPECT_EQ(errors_.boxes.shown[0].text,
            QStringLiteral("Tiny - Tiny Bible is installed. Replace it with the backup?"));
  EXPECT_FALSE(QFile::exists(SDPath + QStringLiteral("Tiny/Other.Dat")));
  for (const auto& [name, content] : files_) {
    EXPECT_EQ(TestSupport::ReadAll(SDPath + QStringLiteral("Tiny/") + name), content) << name.toStdString();
  }
}

}  // namespace
