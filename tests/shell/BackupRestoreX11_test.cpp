// Backup and Restore Backups on the started workstation, on a real X display
// with the program's own boxes, worked with real keys and clicks: the backup
// folder offered lies in the user data folder, a backup written is told,
// and a restore asks before it replaces an installed module and tells when
// it is done.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <functional>

#include "install/BackupForm.h"
#include "install/RestoreForm.h"
#include "modules/BibleCtl.h"
#include "shell/MainMenu.h"
#include "tests/shell/JourneyFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/X11Session.h"

namespace {

constexpr const char* kModule = "StrongsG";

// The boxes a step expects are shown and answered with the reader's keys;
// any other box fails the test.
class BackupRestoreX11 : public Journey {
 protected:
  void SetUp() override {
    Journey::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NE(Begin(), nullptr);
  }

  // Tools and the item's letter from the main window; `work` runs in the
  // dialog once it is the active window, which is closed afterwards.
  template <class Dialog>
  void InToolsDialog(const char* letter, const std::function<void(Dialog&)>& work) {
    InMainWindowDialog<Dialog>(
        std::string("Tools and ") + letter,
        [this, letter] {
          QMenu* tools = main_->MainMenu()->Menu(QStringLiteral("mnuTools"));
          ASSERT_TRUE(X11::Key(QStringLiteral("alt+t")));
          ASSERT_TRUE(X11::WaitFor([tools] { return tools->isVisible(); }, 10000));
          (void)X11::Key(QString::fromLatin1(letter));  // the dialog's whole run happens inside
        },
        work);
  }

  // The line that begins with the text, chosen from the keyboard: the
  // list's access key, then the text typed.
  static bool ChooseLine(QListWidget* list, const QString& accessKey, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchStartsWith);
    if (found.isEmpty()) return false;
    if (!X11::Key(QStringLiteral("alt+") + accessKey) ||
        !X11::WaitFor([list] { return list->hasFocus(); }, 5000))
      return false;
    return X11::TypeText(text) &&
           X11::WaitFor([&] { return list->currentItem() == found.first() && found.first()->isSelected(); },
                        5000);
  }

  // Enter in the dialog; the boxes it brings are answered with `answers`, in
  // turn. The boxes shown.
  std::vector<Platform::BoxRequest> EnterAnswering(QWidget& dialog, const QStringList& answers) {
    const size_t before = boxes_.requests.size();
    for (const QString& key : answers) boxes_.Expect(QString(), key);
    // The key's own run may report a failure when what it started took
    // longer than its wait: what it did is checked instead.
    (void)X11::Key(QStringLiteral("Return"));
    X11::WaitFor([&] { return boxes_.requests.size() >= before + static_cast<size_t>(answers.size()); });
    EXPECT_TRUE(X11::WaitFor([&] { return QApplication::activeModalWidget() == &dialog; }));
    return {boxes_.requests.begin() + static_cast<std::ptrdiff_t>(before), boxes_.requests.end()};
  }

  // The installed module's folder.
  static QString ModuleFolder() {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (!BibleCtl->FindModule(QLatin1String(kModule))) return {};
    return QDir(BibleCtl->GetModulePath()).absolutePath() + QLatin1Char('/');
  }
};

TEST_F(BackupRestoreX11, ABackupIsToldAndARestoreAsksBeforeItReplacesTheInstalledModule) {
  const QString backups = user_ + QStringLiteral("Backups/");
  std::vector<Platform::BoxRequest> written;
  InToolsDialog<TBackup>("b", [&](TBackup& dialog) {
    // The folder offered is the user data folder's Backups folder.
    EXPECT_EQ(QDir::cleanPath(dialog.Directory()->currentText()), QDir::cleanPath(backups));
    QStringList offered;
    for (int row = 0; row < dialog.NoteNames()->count(); ++row)
      offered << dialog.NoteNames()->item(row)->text();
    ASSERT_TRUE(ChooseLine(dialog.NoteNames(), QStringLiteral("m"), QLatin1String(kModule)))
        << "the module is not offered: " << offered.join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(X11::WaitFor([&] { return dialog.CmdOK()->isEnabled(); }, 5000));
    written = EnterAnswering(dialog, {QStringLiteral("Return")});
  });
  ASSERT_EQ(written.size(), 1u) << boxes_.shown.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(written[0].icon, Platform::BoxIcon::Information);
  EXPECT_TRUE(written[0].text.contains(QStringLiteral("StrongsG.801"))) << written[0].text.toStdString();
  ASSERT_TRUE(QFile::exists(backups + QStringLiteral("StrongsG.801")));

  // A file of the installed module goes missing; No to the question keeps
  // things as they are, Yes restores the module and says so.
  const QString folder = ModuleFolder();
  const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
  ASSERT_FALSE(files.isEmpty()) << folder.toStdString();
  const QString missing = files.first();
  ASSERT_TRUE(QFile::remove(folder + missing));
  std::vector<Platform::BoxRequest> refused, restored;
  InToolsDialog<TRestr>("r", [&](TRestr& dialog) {
    ASSERT_TRUE(ChooseLine(dialog.TitleBox(), QStringLiteral("a"), QLatin1String(kModule)))
        << "the backup is not listed";
    refused = EnterAnswering(dialog, {QStringLiteral("Escape")});
    EXPECT_FALSE(QFile::exists(folder + missing)) << "No restored the module";
    ASSERT_TRUE(ChooseLine(dialog.TitleBox(), QStringLiteral("a"), QLatin1String(kModule)));
    restored = EnterAnswering(dialog, {QStringLiteral("Return"), QStringLiteral("Return")});
  });
  ASSERT_EQ(refused.size(), 1u) << "nobody was asked";
  EXPECT_EQ(refused[0].buttons, Platform::kBoxYesNo);
  EXPECT_TRUE(refused[0].text.contains(QStringLiteral("Replace it with the backup?")))
      << refused[0].text.toStdString();
  ASSERT_EQ(restored.size(), 2u) << boxes_.shown.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(restored[0].text, refused[0].text);
  EXPECT_EQ(restored[1].icon, Platform::BoxIcon::Information);
  EXPECT_TRUE(restored[1].text.endsWith(QStringLiteral("is restored."))) << restored[1].text.toStdString();
  EXPECT_TRUE(QFile::exists(ModuleFolder() + missing)) << "the module was not restored";
}

}  // namespace
