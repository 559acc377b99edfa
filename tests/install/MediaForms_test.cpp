// The medium and module dialogs, offscreen, on folders built here: Verify
// CD, Module Status with its download address rule, Copy to Hard Disk,
// Delete from Hard Disk and Add Supplementary Material.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <map>

#include "core/MdiLink.h"
#include "core/WinSys.h"
#include "install/AddCDForm.h"
#include "install/ArcWriter.h"
#include "install/CopyCDForm.h"
#include "install/DeleteHDForm.h"
#include "install/ModStatForm.h"
#include "install/VerifyCDForm.h"
#include "modules/DictLib.h"
#include "platform/UrlOpener.h"
#include "tests/install/MediaFixture.h"
#include "tests/support/DialogFit.h"
#include "tests/support/PumpingMainWindow.h"

namespace {

// Adds to the folders of MediaFolders an opener that records addresses where the real one would
// start a browser, so a test can read what a dialog asked to open. The tests drive the dialogs by
// calling their handlers or sending them events, then look at the buttons, the lists, the files on
// disk, the catalogue and the message boxes caught.
class MediaForms : public MediaFolders {
 protected:
  void SetUp() override {
    MediaFolders::SetUp();
    Platform::InstallUrlOpener(&opener_);
  }
  void TearDown() override {
    // The installed pointer leads to a member of this fixture, which is destroyed after the test.
    // Left in place, it would dangle for whatever opens an address next.
    Platform::InstallUrlOpener(nullptr);
    MediaFolders::TearDown();
  }

  // The compiled Bible "Tiny" on the program medium.
  void AddMediumBible() {
    // An ASSERT that fails inside a helper leaves only that helper. The wrapper makes the failure
    // end this function too, and the tests wrap their calls for the same reason.
    ASSERT_NO_FATAL_FAILURE(AddBible(QStringLiteral("Tiny"), CDPath + QStringLiteral("Bible/Tiny/")));
    // The search puts the catalogue on the entry. The setter below takes no module name, so it
    // works on whatever entry was found last.
    ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("Tiny")));
    BibleCtl->SetModuleCDPath(CDPath + QStringLiteral("Bible/Tiny"));
    BibleCtl->EndAccess();
  }

  Platform::RecordingUrlOpener opener_;
};

// The dialog is made twice because a fresh one shows whether the medium has a list: without one
// the OK button is disabled, with one it is enabled.
TEST_F(MediaForms, VerifyCDChecksTheMediumAndReportsTheChangedFile) {
  auto* before = new TVerifyCD;
  EXPECT_EQ(before->windowTitle(), QStringLiteral("Test CD-ROM"));
  EXPECT_FALSE(before->CmdOK()->isEnabled()) << "no list on the medium";
  EXPECT_FALSE(before->CmdLockCD()->isVisible());
  delete before;

  Put(CDPath + QStringLiteral("Bible/Kjv/Text.Dat"), QByteArray(3000, 'a'));
  Put(CDPath + QStringLiteral("Messages.Eng"));
  TMediumCheck lock(CDPath, {}, {});
  // The list has to be made while the files are as they should be. The change to Messages.Eng
  // comes after it, so the list and the medium disagree on that one file.
  ASSERT_TRUE(lock.Lock(dir_.path() + QStringLiteral("/Medium/"), {}));
  // The file held "text" before: the length stays at four bytes and one letter changes, so a
  // comparison of sizes alone would not notice it.
  Put(CDPath + QStringLiteral("Messages.Eng"), "texT");

  auto* dialog = new TVerifyCD;
  ASSERT_TRUE(dialog->CmdOK()->isEnabled());
  dialog->CmdOKClick();
  EXPECT_EQ(dialog->StatusText(), QStringLiteral("The check found errors."));
  // The reported path has the part below Medium in lower case, qel/messages.eng, although the
  // folder and the file were created as Qel and Messages.Eng.
  EXPECT_EQ(dialog->ErrorText(),
            QStringLiteral("Mismatch: 1/3 ") + dir_.path() + QStringLiteral("/Medium/qel/messages.eng"));
  EXPECT_FALSE(dialog->CmdOK()->isEnabled()) << "a new check needs the dialog again";
  delete dialog;
}

// Two modules that are not installed are listed, one with an https address and one with http. Both
// show up as new, but just the first may reach the opener.
TEST_F(MediaForms, ModuleStatusOpensOnlySecureDownloads) {
  // A quoted first field can hold two words, the abbreviation and the name to download. With one
  // word, as for Plain, that word serves as both, which gives plain.exe below.
  Put(SDPath + QStringLiteral("Internet.Lst"),
      "\"Darby DarbyZip\" 2003/01/01 \"Darby Bible\" 3MB https://files.example/\r\n"
      "Plain 2003/01/01 Plain 1MB http://files.example/\r\n");
  auto* dialog = new TModuleStatus;
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Module Status"));
  // The form opens on the update tab even though only the tab of new modules has entries here, so
  // the test changes the tab itself before it picks a row.
  EXPECT_EQ(dialog->PageControl()->currentIndex(), TModuleStatus::tabToUpdate);
  EXPECT_FALSE(dialog->PageControl()->isTabVisible(TModuleStatus::tabUnused));
  QListWidget* newModules = dialog->List(TModuleStatus::tabNew);
  ASSERT_EQ(newModules->count(), 2);
  dialog->PageControl()->setCurrentIndex(TModuleStatus::tabNew);

  newModules->setCurrentRow(1);  // an http address: reported, not opened
  dialog->CmdUpdateClick();
  EXPECT_TRUE(opener_.opened.empty());
  ASSERT_EQ(errors_.BoxTexts().size(), 1);
  EXPECT_TRUE(errors_.BoxTexts()[0].contains(QStringLiteral("http://files.example/plain.exe")));

  newModules->setCurrentRow(0);
  dialog->CmdUpdateClick();
  ASSERT_EQ(opener_.opened.size(), 1u);
  // The address is the base, the download name in lower case and ".exe": DarbyZip becomes
  // darbyzip.exe. The list is still at one entry, so the refused http address was not opened later
  // either.
  EXPECT_EQ(opener_.opened[0].toString(), QStringLiteral("https://files.example/darbyzip.exe"));

  dialog->PageControl()->setCurrentIndex(TModuleStatus::tabInternet);
  EXPECT_FALSE(dialog->CmdUpdate()->isEnabled());
  delete dialog;
}

TEST_F(MediaForms, CopyCDCopiesEverythingInAutomaticModeAndTurnsTheMediumScanOff) {
  std::map<QString, QString> flags;
  // The flags go into a local map in place of the real store. The lambda keeps a reference to that
  // map, so the writer has to be taken back before the test returns.
  SetRegistryFlagWriter([&flags](const QString& key, const QString& value) { flags[key] = value; });
  bool nothing = false;
  auto* empty = new TCopyCD;
  // The callback can be set after the constructor because the form reports an empty medium only
  // once events are processed.
  empty->nothingToCopy = [&nothing] { nothing = true; };
  EXPECT_EQ(empty->Selection()->count(), 0);
  QApplication::processEvents();
  EXPECT_TRUE(nothing) << "an empty medium closes the form and disables the command";
  delete empty;

  ASSERT_NO_FATAL_FAILURE(AddMediumBible());
  auto* copy = new TCopyCD;
  EXPECT_TRUE(
      copy->windowTitle().endsWith(QStringLiteral(" <") + CDPath + QStringLiteral(" --> ") + SDPath + ">"));
  ASSERT_EQ(copy->Selection()->count(), 1);
  EXPECT_FALSE(copy->CmdCopy()->isEnabled());
  // Automatic mode needs no selected row. The copy is not finished when this call returns: the
  // events have to be processed before the list and the disk can be checked.
  copy->FormAutoRunOnFormShow();
  QApplication::processEvents();
  EXPECT_EQ(copy->Selection()->count(), 0);
  EXPECT_TRUE(QFile::exists(SDPath + QStringLiteral("Tiny/Text.Dat")));
  // "0" is written after a complete copy, since nothing on the medium is needed any more. The
  // tests below expect "1" when an item fails or the form is closed early.
  EXPECT_EQ(flags[QStringLiteral("ScanForQelCD")], QStringLiteral("0"));
  delete copy;
  SetRegistryFlagWriter({});
}

// Current and selected are two states of a row. Focus makes the first row current without
// selecting it, and both the Copy button and the Enter key go by the selection.
TEST_F(MediaForms, TheFocusAloneChoosesNothingToCopy) {
  ASSERT_NO_FATAL_FAILURE(AddMediumBible());
  auto* copy = new TCopyCD;
  QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(copy->Selection(), &focus);
  ASSERT_EQ(copy->Selection()->currentRow(), 0);
  EXPECT_FALSE(copy->CmdCopy()->isEnabled());
  int enter = 13;  // Enter
  copy->FormKeyDown(enter, 0);
  // Enter came while no row was selected, so not even the target folder may have been created.
  EXPECT_FALSE(QFile::exists(SDPath + QStringLiteral("Tiny")));
  copy->Selection()->item(0)->setSelected(true);
  EXPECT_TRUE(copy->CmdCopy()->isEnabled()) << "a row the reader chose can be copied";
  delete copy;
}

TEST_F(MediaForms, CopyingEverythingWithAnItemThatFailsKeepsTheMediumScanOn) {
  std::map<QString, QString> flags;
  SetRegistryFlagWriter([&flags](const QString& key, const QString& value) { flags[key] = value; });
  ASSERT_NO_FATAL_FAILURE(AddMediumBible());
  // A folder in the place of the Bible's text: the disk cannot take it.
  QDir().mkpath(SDPath + QStringLiteral("Tiny/Text.Dat"));
  auto* copy = new TCopyCD;
  copy->FormAutoRunOnFormShow();
  QApplication::processEvents();
  // The item leaves the list although its copy failed. An empty list is therefore no proof of
  // success, and the message and the flag have to be checked as well.
  EXPECT_EQ(copy->Selection()->count(), 0);
  EXPECT_FALSE(errors_.BoxTexts().isEmpty());
  EXPECT_EQ(flags[QStringLiteral("ScanForQelCD")], QStringLiteral("1"))
      << "the next start must still find the Bible on the medium";
  delete copy;
  SetRegistryFlagWriter({});
}

// The close is queued after the automatic copy was started, so it arrives in the middle of the
// work. Had the copy run to its end inside FormAutoRunOnFormShow, the Bible would be in the shared
// folder and the check below would fail.
TEST_F(MediaForms, ClosingTheCopyFormStopsTheCopyAndKeepsTheMediumScanOn) {
  std::map<QString, QString> flags;
  SetRegistryFlagWriter([&flags](const QString& key, const QString& value) { flags[key] = value; });
  // Together with Text.Dat from AddBible this gives the Bible two files, so the copy has more than
  // one step in which it can be stopped.
  Put(CDPath + QStringLiteral("Bible/Tiny/Tokens.Dat"));
  ASSERT_NO_FATAL_FAILURE(AddMediumBible());
  const TestSupport::PumpingMainWindow mainWindow;
  auto* copy = new TCopyCD;
  copy->show();
  copy->FormAutoRunOnFormShow();
  // Delivered while the copy hands events on.
  QMetaObject::invokeMethod(
      copy, [copy] { copy->close(); }, Qt::QueuedConnection);
  QApplication::processEvents();
  // The whole folder must be absent: a stopped copy leaves no partly filled module behind.
  EXPECT_FALSE(QFile::exists(SDPath + QStringLiteral("Tiny")));
  EXPECT_EQ(flags[QStringLiteral("ScanForQelCD")], QStringLiteral("1"));
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("Tiny")));
    // The catalogue must still name the medium. An entry already moved to the shared folder would
    // point at files that are not there.
    EXPECT_EQ(UnMakePath(BibleCtl->GetModulePath()), CDPath + QStringLiteral("Bible/Tiny"));
  }
  delete copy;
  SetRegistryFlagWriter({});
}

// The delete dialog opens with its items whole, its title naming the
// program folder unclipped.
TEST_F(MediaForms, TheDeleteDialogOpensAsLargeAsItsContentsNeed) {
  ASSERT_NO_FATAL_FAILURE(AddBible(QStringLiteral("Tiny"), SDPath + QStringLiteral("Tiny/")));
  // The result names each item that is cut off, so an empty list passes and a failure prints the
  // names one to a line.
  const QStringList cut = TestSupport::OpenAndMeasure(new TDeleteHDFiles);
  EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

// One deletion sets off the whole chain: the folder and the catalogue entry go, the list becomes
// empty, the form leaves by itself and the warning appears. No call to the exit handler is needed.
TEST_F(MediaForms, DeletingAnItemAndLeavingWarnsThatTheProgramCloses) {
  ASSERT_NO_FATAL_FAILURE(AddBible(QStringLiteral("Tiny"), SDPath + QStringLiteral("Tiny/")));
  auto* dialog = new TDeleteHDFiles;
  ASSERT_EQ(dialog->DeleteItems()->count(), 1);
  EXPECT_FALSE(dialog->CmdDelete()->isEnabled());
  // Chosen with the arrow keys, as with a click, the item can be deleted.
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  // The event goes straight to the list, so the test does not depend on which widget has the
  // keyboard focus offscreen.
  QApplication::sendEvent(dialog->DeleteItems(), &down);
  EXPECT_EQ(dialog->DeleteItems()->currentRow(), 0);
  EXPECT_TRUE(dialog->CmdDelete()->isEnabled());
  dialog->CmdDeleteClick();
  EXPECT_FALSE(QFile::exists(SDPath + QStringLiteral("Tiny")));
  EXPECT_TRUE(dialog->Deleted());
  ASSERT_EQ(errors_.BoxTexts().size(), 1) << "the last item gone, the form leaves by itself";
  EXPECT_TRUE(errors_.BoxTexts()[0].startsWith(QStringLiteral("The material was deleted.")));
  EXPECT_FALSE(BibleCtl->FindModule(QStringLiteral("Tiny"))) << "the removed entry is dropped";
  delete dialog;
}

// The list marks its first item current as it takes the focus: that is no
// choice, so Delete stays disabled and Enter deletes nothing.
TEST_F(MediaForms, TheFocusAloneChoosesNothingToDelete) {
  ASSERT_NO_FATAL_FAILURE(AddBible(QStringLiteral("Tiny"), SDPath + QStringLiteral("Tiny/")));
  auto* dialog = new TDeleteHDFiles;
  QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(dialog->DeleteItems(), &focus);
  ASSERT_EQ(dialog->DeleteItems()->currentRow(), 0);
  EXPECT_FALSE(dialog->CmdDelete()->isEnabled());
  int enter = 13;  // Enter
  dialog->FormKeyDown(enter, 0);
  // Calling the handler directly gets past the disabled button. The handler therefore has to check
  // for a selected row itself, or the current row would be deleted here.
  dialog->CmdDeleteClick();
  EXPECT_TRUE(QFile::exists(SDPath + QStringLiteral("Tiny")));
  EXPECT_FALSE(dialog->Deleted());
  dialog->DeleteItems()->item(0)->setSelected(true);
  EXPECT_TRUE(dialog->CmdDelete()->isEnabled()) << "a row the reader chose can be deleted";
  delete dialog;
}

TEST_F(MediaForms, AddCDShowsTheDescriptionAndInstallsEverything) {
  CDPath.clear();  // no program medium to wait for
  const QString medium = dir_.path() + QStringLiteral("/Extra/");
  Put(dir_.path() + QStringLiteral("/source/Text.Dat"), "extra");
  QDir().mkpath(medium);
  TArcWriter writer(medium, QStringLiteral("Extra"), QStringLiteral("Extra - More"));
  // Begin comes before the first Add, and End completes the archive. Its result is checked because
  // the dialog can list only an archive that was finished.
  writer.Begin();
  ASSERT_TRUE(writer.Add(dir_.path() + QStringLiteral("/source/Text.Dat"), VSN, 50));
  ASSERT_TRUE(writer.End());
  Put(medium + QStringLiteral("QelOwner.Id"), "Extra material");
  // A recording next to the archive gives the dialog a second kind of item, which is why two rows
  // are expected and the recording comes first.
  PutAudioBible(medium);
  UseAudioMedia({medium});
  // The main window's lists of tab modules and of modules added in this run.
  struct MainWindowLists {
    TMdiLink link;
    MainWindowLists() { InstallMdiLink(&link); }
    // Takes the link back on every way out of the test, a failed ASSERT included, since the link
    // lives in this local object.
    ~MainWindowLists() { InstallMdiLink(nullptr); }
  } mainWindow;
  auto* dialog = new TAddCD(medium, nullptr);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Add Supplementary Material"));
  EXPECT_EQ(dialog->DescriptionText(), QStringLiteral("Extra material"));
  ASSERT_EQ(dialog->Selection()->count(), 2);
  EXPECT_EQ(dialog->Selection()->item(0)->text(), QStringLiteral("Audio Bible"));
  EXPECT_FALSE(dialog->CmdBrowse()->isEnabled());
  // click() goes through the button and its connection and does nothing on a disabled button,
  // unlike the direct call of CmdCopyClick below.
  dialog->CmdCopyAll()->click();
  ASSERT_TRUE(dialog->CmdCopy()->isEnabled());
  dialog->CmdCopyClick();
  EXPECT_TRUE(dialog->Installed());
  // The archive is unpacked into a folder named after it under the shared data folder, while the
  // recording goes into the Audio folder there.
  EXPECT_EQ(TestSupport::ReadAll(SDPath + QStringLiteral("Extra/Text.Dat")), QByteArray("extra"));
  EXPECT_EQ(TestSupport::ReadAll(SDPath + QStringLiteral("Audio/Av/Ge1.wav")), QByteArray("chapter"));
  EXPECT_EQ(mainWindow.link.FAddedModules, QStringList{QStringLiteral("Extra")})
      << "the recording is no module";
  EXPECT_EQ(mainWindow.link.FWindowTabModules, QStringList{QStringLiteral("Extra")});
  EXPECT_TRUE(errors_.BoxTexts().isEmpty()) << "started from the start: no warning";
  delete dialog;
}

// A click on a row, as the mouse gives it.
void ClickRow(QListWidget* list, int row) {
  // The rectangle is in the coordinates of the viewport. The events below are therefore sent to
  // the viewport and not to the list, which would take the point as its own.
  const QPoint at = list->visualItemRect(list->item(row)).center();
  // A click is a press and a release. Qt's button state is what is held after the event, so it is
  // the left button for the press and none for the release.
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent click(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &click);
  }
}

// Installing removes the row and leaves nothing selected, so Copy is disabled until the reader
// chooses again. A click on the one row left must enable it, even if the list has already made
// that row current.
TEST_F(MediaForms, AfterOneArchiveIsInstalledAClickOnTheNextOneOffersCopy) {
  CDPath.clear();  // no program medium to wait for
  const QString medium = dir_.path() + QStringLiteral("/Extra/");
  Put(dir_.path() + QStringLiteral("/source/Text.Dat"), "extra");
  QDir().mkpath(medium);
  // Both archives hold the same source file and differ in name and title. Each writer ends with
  // its turn of the loop, before the next one starts in the same folder.
  for (const char* name : {"Extra", "More"}) {
    TArcWriter writer(medium, QLatin1String(name), QLatin1String(name) + QStringLiteral(" - Material"));
    writer.Begin();
    ASSERT_TRUE(writer.Add(dir_.path() + QStringLiteral("/source/Text.Dat"), VSN, 50));
    ASSERT_TRUE(writer.End());
  }
  Put(medium + QStringLiteral("QelOwner.Id"), "Extra material");
  auto* dialog = new TAddCD(medium, nullptr);
  // The list needs its layout before ClickRow can ask where a row lies.
  dialog->show();
  ASSERT_EQ(dialog->Selection()->count(), 2);
  ClickRow(dialog->Selection(), 0);
  ASSERT_TRUE(dialog->CmdCopy()->isEnabled());
  dialog->CmdCopyClick();
  ASSERT_EQ(dialog->Selection()->count(), 1);
  EXPECT_FALSE(dialog->CmdCopy()->isEnabled());
  ClickRow(dialog->Selection(), 0);
  EXPECT_TRUE(dialog->CmdCopy()->isEnabled()) << "the row the reader clicked can be installed";
  delete dialog;
}

TEST_F(MediaForms, LeavingAddCDAsksForTheProgramMediumOnlyWhenItIsGone) {
  const QString medium = dir_.path() + QStringLiteral("/Extra/");
  Put(medium + QStringLiteral("QelOwner.Id"), "Extra material");
  // The program medium's integrity list marks it as back in its drive.
  Put(CDPath + QStringLiteral("filechk.crc"), "ab");
  // Each question answered No: the reader gives up waiting.
  errors_.boxes.answers.assign(4, Platform::kAnswerNo);
  auto* inPlace = new TAddCD(medium, nullptr);
  inPlace->CmdExitClick();
  EXPECT_TRUE(errors_.BoxTexts().isEmpty()) << errors_.BoxTexts().join(u'\n').toStdString();
  delete inPlace;

  // Without its integrity list the medium counts as taken out, though the folder itself is still
  // there.
  ASSERT_TRUE(QFile::remove(CDPath + QStringLiteral("filechk.crc")));
  auto* taken = new TAddCD(medium, nullptr);
  taken->CmdExitClick();
  // Exactly one box: the first No ends the waiting, and the form does not ask a second time.
  ASSERT_EQ(errors_.BoxTexts().size(), 1);
  EXPECT_TRUE(errors_.BoxTexts()[0].startsWith(QStringLiteral("Insert the Lumvera Bible CD")))
      << errors_.BoxTexts()[0].toStdString();
  delete taken;
}

TEST_F(MediaForms, TheCopyAndDeleteFormsOfferTheAudioBibleWhereItIs) {
  const QString disc = dir_.path() + QStringLiteral("/Disc/");
  PutAudioBible(disc);
  UseAudioMedia({disc});
  InitialAudio(true);
  // The second argument says whether the audio Bible is wanted. With false it is left out although
  // the recording can be found; with true the same folder gives one row.
  auto* notAsked = new TCopyCD(nullptr, false);
  EXPECT_EQ(notAsked->Selection()->count(), 0) << "the configuration does not ask for the audio Bible";
  delete notAsked;
  auto* copy = new TCopyCD(nullptr, true);
  ASSERT_EQ(copy->Selection()->count(), 1);
  EXPECT_EQ(copy->Selection()->item(0)->text(), QStringLiteral("Audio Bible"));
  copy->FormAutoRunOnFormShow();
  QApplication::processEvents();
  EXPECT_EQ(copy->Selection()->count(), 0);
  EXPECT_TRUE(QFile::exists(SDPath + QStringLiteral("Audio/Av/Ge1.wav")));
  delete copy;

  auto* dialog = new TDeleteHDFiles;
  ASSERT_EQ(dialog->DeleteItems()->count(), 1);
  EXPECT_EQ(dialog->DeleteItems()->item(0)->text(), QStringLiteral("Audio Bible"));
  // Unlike the focus, setCurrentRow also selects the row, so the delete handler accepts it.
  dialog->DeleteItems()->setCurrentRow(0);
  dialog->CmdDeleteClick();
  EXPECT_FALSE(QFile::exists(SDPath + QStringLiteral("Audio")));
  // Deleting removes the copy on the hard disk and leaves the recording on the disc alone.
  EXPECT_TRUE(QFile::exists(disc + QStringLiteral("Audio/Av.Ctl")));
  delete dialog;
}

}  // namespace
