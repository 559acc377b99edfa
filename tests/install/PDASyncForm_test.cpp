// The PDA Hotsync dialog, offscreen, on a folder that stands for the device.
#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <functional>

#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "install/PDASyncForm.h"
#include "modules/BibleCtl.h"
#include "modules/BibleCtlFormat.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

// Opens the PDA Hotsync dialog on a temporary folder laid out like a device, and checks what it
// offers, what its commands do and how it behaves while one of them runs. SetUp redirects the
// shared paths, lets the registry reader name the device folder, loads the English messages and
// fills the global catalogue with three small modules; the dialog reads all of this, so it must be
// built afterwards, in the test itself. TearDown takes these globals down again and restores the
// paths.
class PDAHotsyncForm : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {HDPath, UDPath, PDADataRoot()};
    HDPath = Path(QStringLiteral("Program/"));
    UDPath = Path(QStringLiteral("User/"));
    // PDADataRoot() hands out the shared value itself. It starts empty so that the dialog has to
    // find the storage folder on its own.
    PDADataRoot().clear();
    for (const QString& folder :
         {HDPath, UDPath, Device(QStringLiteral("Storage Card")), Device(QStringLiteral("Extra")),
          Device(QStringLiteral("Program Files/.NET CF 2.0"))}) {
      QDir().mkpath(folder);
    }
    const QString device = Device(QString());
    // The lambda holds its own copy of the path because it is called long after SetUp has
    // returned. Any other key reads as not set.
    SetIniRegistryReader([device](const QString& key) -> std::optional<QString> {
      if (key == QLatin1String("PocketPCDeviceFolder")) return device;
      return std::nullopt;
    });
    // A failed ASSERT in SetUp keeps the test body from running, so no test works with missing
    // messages.
    ASSERT_EQ(LoadMessages(TestSupport::SourceDir() + QStringLiteral("/data/Messages.Eng")), lmLoaded);
    BibleCtl = std::make_unique<TBibleCtl>();
    Add(QStringLiteral("KJV"), mcBible);
    Add(QStringLiteral("TSK"), mcXrefs);
    Add(QStringLiteral("Easton"), mcDictionary);
    BibleCtl->InitialFastIndexing();
  }
  void TearDown() override {
    BibleCtl.reset();
    FinalMsgs();
    SetIniRegistryReader(nullptr);
    HDPath = saved_[0];
    UDPath = saved_[1];
    PDADataRoot() = saved_[2];
  }

  QString Path(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }
  QString Device(const QString& relative) const { return Path(QStringLiteral("Device/")) + relative; }
  void Add(const QString& abbreviation, uint8_t code) {
    ASSERT_TRUE(QDir().mkpath(UDPath + abbreviation));
    ASSERT_TRUE(TestSupport::WriteAll(UDPath + abbreviation + QStringLiteral("/Text.Dat"), "text"));
    ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(abbreviation, code));
    BibleCtl->SetModuleCode(code);
    BibleCtl->SetModuleDBCode(BibleCtlFormat::kDbCompiled);
    BibleCtl->SetModulePath(UDPath + abbreviation);
    BibleCtl->SetModuleTitle(abbreviation + QStringLiteral(" title"));
    // The dictionary is the one module left unselected, which is why Easton is in the catalogue
    // but not in the dialog's dictionary list.
    BibleCtl->SetModuleSelected(code != mcDictionary);
    BibleCtl->EndAccess();
  }
  static QStringList Lines(const QListWidget* list) {
    QStringList lines;
    for (int row = 0; row < list->count(); ++row) lines << list->item(row)->text();
    return lines;
  }

  QTemporaryDir dir_;
  ErrorCapture errors_;
  QStringList saved_;
};

TEST_F(PDAHotsyncForm, OffersTheModulesAndTheStorageFolderOfANewDevice) {
  TPDAHotsync dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("PDA Hotsync Interface"));
  EXPECT_EQ(dialog.PageControl()->count(), 7);
  EXPECT_EQ(dialog.PageControl()->tabText(TPDAHotsync::kCrossReferences), QStringLiteral("Cross References"));
  // Nothing on the device yet: the base modules (KJV, TSK) come checked.
  EXPECT_EQ(Lines(dialog.Configuration()),
            (QStringList{QStringLiteral("KJV - KJV title"), QStringLiteral("TSK - TSK title")}));
  EXPECT_EQ(Lines(dialog.CheckList(TPDAHotsync::kBibles)), QStringList{QStringLiteral("KJV - KJV title")});
  EXPECT_EQ(dialog.CheckList(TPDAHotsync::kDictionaries)->count(), 0) << "not chosen in the catalogue";
  // Program Files exists on the device too but is not offered as a place for the data.
  EXPECT_EQ(Lines(dialog.Destination()),
            (QStringList{QStringLiteral("\\Extra\\"), QStringLiteral("\\Storage Card\\")}));
  // Building the dialog is enough to set the data root: of the two folders offered, Storage Card
  // is taken although Extra stands first.
  EXPECT_EQ(PDADataRoot(), QStringLiteral("\\Storage Card\\"));
  EXPECT_TRUE(dialog.CmdInstall()->isEnabled());
  EXPECT_TRUE(dialog.CmdUpdatePgm()->isEnabled());
  dialog.resize(dialog.sizeHint());
  EXPECT_TRUE(dialog.grab().save(TestSupport::OutputDir(QStringLiteral("install")) +
                                 QStringLiteral("/PDAHotsync.png")));
  EXPECT_TRUE(errors_.BoxTexts().isEmpty()) << errors_.BoxTexts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PDAHotsyncForm, InstallWithoutABibleCopiesNothing) {
  TPDAHotsync dialog;
  // KJV is the only Bible, so unchecking row 0 leaves none chosen, while the cross references of
  // TSK are still checked.
  dialog.CheckList(TPDAHotsync::kBibles)->item(0)->setCheckState(Qt::Unchecked);
  dialog.CmdInstall()->click();
  ASSERT_EQ(errors_.BoxTexts().size(), 1);
  EXPECT_TRUE(errors_.BoxTexts().front().contains(QStringLiteral("Choose at least one Bible")));
  // After the message the dialog turns to the Bibles page, where the choice has to be made, and
  // Install is disabled.
  EXPECT_EQ(dialog.PageControl()->currentIndex(), TPDAHotsync::kBibles);
  EXPECT_FALSE(dialog.CmdInstall()->isEnabled());
  EXPECT_FALSE(QFileInfo::exists(Device(QStringLiteral("Program Files/PocketLumveraBible"))));
}

TEST_F(PDAHotsyncForm, ADeviceWithoutTheFrameworkIsReportedAndTheDialogStillOpens) {
  // The fixture's 2.0 folder is replaced by a 1.0 folder, so the framework is present but in a
  // version that gets reported by name.
  QDir(Device(QStringLiteral("Program Files/.NET CF 2.0"))).removeRecursively();
  QDir().mkpath(Device(QStringLiteral("Program Files/.NET CF 1.0")));
  TPDAHotsync dialog;
  ASSERT_EQ(errors_.BoxTexts().size(), 1);
  EXPECT_TRUE(errors_.BoxTexts().front().contains(QStringLiteral(".NET CF 1.0")));
  EXPECT_EQ(dialog.Destination()->count(), 2);
}

// The copy lets window messages run between files, so clicks come in while
// it works: neither another command nor Exit may act under it.
TEST_F(PDAHotsyncForm, ACommandAtWorkIsNeitherJoinedByAnotherNorClosedUnderIt) {
  ASSERT_TRUE(QDir().mkpath(HDPath + QStringLiteral("PocketLumveraBible")));
  for (const char* name : {"PocketLumveraBible.Exe", "Messages.Eng", "HelpEng.htm"}) {
    ASSERT_TRUE(
        TestSupport::WriteAll(HDPath + QStringLiteral("PocketLumveraBible/") + QLatin1String(name), name));
  }
  TPDAHotsync dialog;
  dialog.show();
  bool clicked = false;
  bool othersWaited = false;
  bool stayedOpen = false;
  // A copy of the dialog's own handler, not a reference: the next statement replaces the original,
  // and a reference would make the new handler call itself without end.
  const std::function<void(const QString&)> shown = dialog.Transfer().status;
  dialog.Transfer().status = [&](const QString& text) {
    shown(text);
    // Acts once, at the first status text that names a path in the KJV folder, when the copy is
    // surely under way. Later texts are only passed on.
    if (clicked || !text.contains(QStringLiteral("\\KJV\\"))) return;
    clicked = true;
    othersWaited = !dialog.CmdUninstall()->isEnabled() && !dialog.PageControl()->isEnabled();
    // Qt ignores click() on a disabled button, so this shows that the disabling really keeps the
    // second command out; close() then tries the other way to interfere.
    dialog.CmdUninstall()->click();
    dialog.close();
    stayedOpen = dialog.isVisible();
  };
  // The click returns only when the install has ended, and the handler above runs inside it. The
  // flags can therefore be checked straight afterwards.
  dialog.CmdInstall()->click();
  ASSERT_TRUE(clicked);
  EXPECT_TRUE(othersWaited);
  EXPECT_TRUE(stayedOpen);
  // The files of both modules and of the program are there, so the copy ran on past the
  // interruption and nothing was uninstalled.
  for (const char* file :
       {"Storage Card/PocketLumveraBible/KJV/Text.Dat", "Storage Card/PocketLumveraBible/TSK/Text.Dat",
        "Program Files/PocketLumveraBible/UDPath.Dat"}) {
    EXPECT_TRUE(QFileInfo::exists(Device(QLatin1String(file)))) << file;
  }
  EXPECT_FALSE(dialog.isVisible()) << "Install closes the dialog once it has ended";
}

}  // namespace
