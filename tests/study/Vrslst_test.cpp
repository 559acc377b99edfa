#include "study/Vrslst.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <csignal>

#include "core/KeyRtns.h"
#include "core/WinSys.h"
#include "display/MdiCTL.h"
#include "modules/DLLHT.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"
#include "platform/TerminationSignals.h"
#include "study/VerseListRtns.h"
#include "tests/study/StudyKjv.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int32_t kEx1v1 = 1534;

QStringList Rows(const QListWidget* list) {
  QStringList rows;
  for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
  return rows;
}

class VerseListEditor : public StudyKjv {
 protected:
  void SetUp() override {
    StudyKjv::SetUp();
    savedUser_ = UserVerseList;
    savedCurrent_ = CurrentVerseList;
    UserVerseList = EmptyVerseList();
    CurrentVerseList = EmptyVerseList();
    KeyPush(folder_.filePath(QStringLiteral("Verse.Lst")), ktUVL);
  }
  void TearDown() override {
    UserVerseList = savedUser_;
    CurrentVerseList = savedCurrent_;
    StudyKjv::TearDown();
  }
  void Type(TVerseLst& dialog, const char* text) { dialog.TxtBox()->setEditText(QString::fromUtf8(text)); }

  QTemporaryDir folder_;
  TVerseListShell shell_;
  Platform::RecordingBoxes boxes_;
  Platform::ScopedBoxSeam boxScope_{&boxes_};
  Platform::MemoryClipboard clipboard_;
  Platform::ScopedClipboardSeam clipboardScope_{&clipboard_};
  TVerseListArray savedUser_;
  TVerseListArray savedCurrent_;
};

// The row chosen when the editor opens shows its verse, and a click on it
// (it is current already) shows it again after the pane showed another.
TEST_F(VerseListEditor, TheRowChosenOnOpeningShowsItsVerse) {
  UserVerseList = List({kEx1v1, 1});
  TVerseLst dialog;
  dialog.FormInit(shell_);
  EXPECT_EQ(dialog.VrsLst()->currentRow(), 0);
  EXPECT_TRUE(dialog.VrsTxt()->toPlainText().startsWith(QStringLiteral("Ex 1:1 Now these")))
      << dialog.VrsTxt()->toPlainText().toStdString();
  dialog.CmdContextClick();
  EXPECT_FALSE(dialog.VrsTxt()->toPlainText().startsWith(QStringLiteral("Ex 1:1 Now these")));
  Q_EMIT dialog.VrsLst()->itemClicked(dialog.VrsLst()->item(0));
  EXPECT_TRUE(dialog.VrsTxt()->toPlainText().startsWith(QStringLiteral("Ex 1:1 Now these")))
      << dialog.VrsTxt()->toPlainText().toStdString();
}

TEST_F(VerseListEditor, AddInsertChangeDeleteAndSort) {
  TVerseLst dialog;
  dialog.FormInit(shell_);
  EXPECT_TRUE(dialog.windowTitle().endsWith(QStringLiteral("Verse.Lst")));
  EXPECT_FALSE(dialog.Button("CmdDelete")->isEnabled());

  Type(dialog, "Ge 1:1-3");
  ASSERT_TRUE(dialog.Button("CmdAdd")->isEnabled());
  dialog.CmdAddClick();
  EXPECT_EQ(dialog.List(), List({1, 2, 3}));
  EXPECT_TRUE(dialog.TxtBox()->currentText().isEmpty());
  EXPECT_TRUE(dialog.VrsTxt()->toPlainText().startsWith(QStringLiteral("Ge 1:1 In the beginning")))
      << dialog.VrsTxt()->toPlainText().toStdString();

  // Insert goes before the selected item.
  dialog.VrsLst()->setCurrentRow(2);
  Type(dialog, "Ex 1:1");
  dialog.CmdInsertClick();
  EXPECT_EQ(dialog.List(), List({1, 2, kEx1v1, 3}));
  EXPECT_EQ(dialog.VrsLst()->currentRow(), 2);

  // Change takes the item back into the entry box.
  dialog.VrsLst()->setCurrentRow(0);
  dialog.CmdChangeClick();
  EXPECT_EQ(dialog.TxtBox()->currentText(), QStringLiteral("Ge 1:1"));
  EXPECT_EQ(dialog.List(), List({2, kEx1v1, 3}));

  // Delete keeps the place, or takes the new last item.
  dialog.VrsLst()->setCurrentRow(2);
  dialog.CmdDeleteClick();
  EXPECT_EQ(dialog.List(), List({2, kEx1v1}));
  EXPECT_EQ(dialog.VrsLst()->currentRow(), 1);

  // A reference that does not parse adds nothing and is reported.
  Type(dialog, "Xyz 1:1");
  EXPECT_FALSE(dialog.Button("CmdAdd")->isEnabled());
  EXPECT_FALSE(dialog.Button("CmdOK")->isEnabled());
  EXPECT_FALSE(dialog.AddVrs(1));
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_TRUE(boxes_.shown[0].text.contains(QStringLiteral("#Xyz 1:1")));

  // Sort removes repeats and disables itself with one item left.
  Type(dialog, "Ge 1:2");
  dialog.CmdAddClick();
  Type(dialog, "Ex 1:1");
  dialog.CmdAddClick();
  dialog.CmdSortClick();
  EXPECT_EQ(Rows(dialog.VrsLst()), (QStringList{QStringLiteral("Ge 1:2"), QStringLiteral("Ex 1:1")}));
  // The pane follows the selection, not the verse added last.
  EXPECT_TRUE(dialog.VrsTxt()->toPlainText().startsWith(QStringLiteral("Ge 1:2 ")))
      << dialog.VrsTxt()->toPlainText().toStdString();
  EXPECT_TRUE(dialog.Button("CmdSort")->isEnabled());
  EXPECT_TRUE(UserVerseList.size() <= 1) << "only OK hands the list over";
}

TEST_F(VerseListEditor, ContextAddListAndOk) {
  CurrentVerseList = List({31105, 12});
  UserVerseList = List({3});
  TVerseLst dialog;
  dialog.FormInit(shell_);
  dialog.VrsLst()->setCurrentRow(0);
  dialog.CmdContextClick();
  const QStringList lines = dialog.VrsTxt()->toPlainText().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 8);
  EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Ge 1:1 ")));
  EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Ge 1:8 ")));
  EXPECT_EQ(dialog.VrsTxt()->textCursor().blockNumber(), 2);

  dialog.CmdAddListClick();
  EXPECT_EQ(dialog.List(), List({3, 12}));

  // OK with a reference still typed adds it; the next OK hands the list over.
  Type(dialog, "Ex 1:1");
  dialog.CmdOKClick();
  EXPECT_EQ(dialog.List(), List({3, 12, kEx1v1}));
  EXPECT_EQ(UserVerseList, List({3}));
  dialog.CmdOKClick();
  EXPECT_EQ(UserVerseList, List({3, 12, kEx1v1}));
  EXPECT_EQ(CurrentVerseList, UserVerseList);
}

// The reader's Cancel drops the verses added; when the session ends with
// the dialog open (the shutdown cancels it) they become the user's list, as
// OK would make them, so that the desktop saved on the way out keeps them.
TEST_F(VerseListEditor, CancelDropsTheEditsButAnEndFromOutsideKeepsThem) {
  UserVerseList = List({3});
  const auto addAndCancel = [this] {
    TVerseLst dialog;
    dialog.FormInit(shell_);
    Type(dialog, "Ex 1:1");
    dialog.CmdAddClick();
    dialog.reject();
  };
  addAndCancel();
  EXPECT_EQ(UserVerseList, List({3}));

  struct TRequestForgotten {
    ~TRequestForgotten() { Platform::InstallTerminationRequest(nullptr); }
  } forgotten;
  Platform::InstallTerminationRequest([] {});
  ::raise(SIGTERM);
  ASSERT_TRUE(Platform::TerminationRequested());
  addAndCancel();
  EXPECT_EQ(UserVerseList, List({3, kEx1v1}));
  EXPECT_EQ(CurrentVerseList, UserVerseList);
}

TEST_F(VerseListEditor, ACancelledLoadKeepsTheEditsAndALoadReplacesThem) {
  const QString file = folder_.filePath(QStringLiteral("Mine.Lst"));
  ASSERT_TRUE(TestSupport::WriteAll(file, "User List\r\n\r\n# Ex 1:1,2\r\n"));
  TVerseLst dialog;
  dialog.FormInit(shell_);
  Type(dialog, "Ge 1:1");
  dialog.CmdAddClick();

  TestSupport::WhenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); }, &dialog);
  dialog.CmdLoadClick();
  EXPECT_EQ(dialog.List(), List({1}));

  TestSupport::WhenModal(
      [file](QWidget* modal) {
        auto* names = modal->findChild<QComboBox*>(QStringLiteral("VLFileName"));
        names->setEditText(file);
        modal->findChild<QPushButton*>(QStringLiteral("CmdOk"))->click();
      },
      &dialog);
  dialog.CmdLoadClick();
  // Appended (the file dialog's default) to the user's list, which the edits
  // had not yet become.
  EXPECT_EQ(dialog.List(), List({kEx1v1, kEx1v1 + 1}));
  EXPECT_TRUE(dialog.windowTitle().endsWith(QStringLiteral("Mine.Lst")));
  EXPECT_TRUE(dialog.VrsTxt()->toPlainText().startsWith(QStringLiteral("Ex 1:1 ")))
      << dialog.VrsTxt()->toPlainText().toStdString();
}

TEST_F(VerseListEditor, SaveToClipboardAndASwitchOfBibleKeepsRowsAndEntriesTogether) {
  UserVerseList = List({1, 2, 3, kModuleSwitchBase, kEx1v1});
  TVerseLst dialog;
  dialog.FormInit(shell_);
  EXPECT_EQ(dialog.VrsLst()->count(), 4);
  dialog.CmdSaveClipboardClick();
  EXPECT_TRUE(clipboard_.text.contains(QStringLiteral("# Ge 1:1-3"))) << clipboard_.text.toStdString();
  // Deleting the row of Ex 1:1 deletes that verse, not the switch before it.
  dialog.VrsLst()->setCurrentRow(3);
  dialog.CmdDeleteClick();
  EXPECT_EQ(dialog.List(), List({1, 2, 3, kModuleSwitchBase}));
  dialog.CmdClearClick();
  EXPECT_EQ(UserVerseList, EmptyVerseList());
  EXPECT_FALSE(dialog.Button("CmdSave")->isEnabled());
}

}  // namespace

namespace {

// Edit hands the list over, queues the other verses for the editor in
// AutoEdit.Lst and opens the first verse's note in the editor's verse list
// mode; a list of one verse queues nothing.
TEST_F(VerseListEditor, EditQueuesTheVersesAndOpensTheFirstNote) {
  // The opener and the user folder are put back however the test ends.
  struct Restore {
    QString userPath = UDPath;
    ~Restore() {
      SetEditorOpener(nullptr);
      UDPath = userPath;
    }
  } restore;
  UDPath = folder_.path() + QLatin1Char('/');
  struct Opened {
    int32_t note = -1;
    QString find;
    int32_t mode = -1;
  } opened;
  SetEditorOpener([&](uint8_t, int32_t, int32_t note, const QString&, const QString& find, int32_t, int32_t,
                      int32_t mode) -> QWidget* {
    opened = {note, find, mode};
    return nullptr;
  });
  KeyPush(QStringLiteral("light"), ktFND);
  const QString queue = folder_.filePath(QStringLiteral("AutoEdit.Lst"));

  UserVerseList = List({1});
  {
    TVerseLst dialog;
    dialog.FormInit(shell_);
    ASSERT_TRUE(dialog.Button("CmdEdit")->isEnabled());
    dialog.CmdEditClick();
  }
  EXPECT_EQ(opened.note, 1);
  EXPECT_EQ(opened.mode, 4);
  EXPECT_EQ(opened.find, QStringLiteral("light"));
  EXPECT_FALSE(QFile::exists(queue));

  UserVerseList = List({kEx1v1, 3});
  {
    TVerseLst dialog;
    dialog.FormInit(shell_);
    dialog.CmdEditClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(opened.note, 3);
  EXPECT_EQ(QString::fromUtf8(TestSupport::ReadAll(queue)).split(QStringLiteral("\r\n")).value(0),
            QStringLiteral("01534 00001 \"light\" ") + QChar(0xFFFF));
  EXPECT_EQ(UserVerseList, List({kEx1v1, 3}));
}

}  // namespace
