/*
 * Drives the dialog that copies Bible verses to the clipboard, with a memory clipboard, recorded
 * message boxes and, in one test, a memory desktop in place of the real ones. FormInit sets the
 * version, the starting verse and the shell; a test then fills the reference box or ticks the user
 * list and calls the Copy handler directly. Results are read from the clipboard text, the dialog's
 * widgets, the boxes and the ktVSN history of passages. The remembered export settings and the
 * word processor hooks are shared by the whole process, so they are reset around the tests that
 * use them.
 */
#include "study/Vrs2Cpbd.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "core/KeyRtns.h"
#include "core/VCL_FM.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"
#include "platform/TopLevelWindows.h"
#include "study/SelWpRtns.h"
#include "tests/study/StudyKjv.h"
#include "tests/support/FakeNoteCatalogue.h"

namespace {

class VersesToClipboard : public StudyKjv {
 protected:
  void SetUp() override {
    StudyKjv::SetUp();
    savedUser_ = UserVerseList;
    savedFlags_ = DisplayFlags;
    DisplayFlags = 0;
    // Reset here and again in TearDown, so that no choice remembered from one dialog decides how
    // the next test's dialog opens.
    ExportRemembered() = TExportRemembered();
  }
  void TearDown() override {
    UserVerseList = savedUser_;
    DisplayFlags = savedFlags_;
    ExportRemembered() = TExportRemembered();
    StudyKjv::TearDown();
  }
  // Plain text is the starting format, and the remember callback stores in the fixture what a copy
  // reports.
  TExportShell Shell() {
    TExportShell shell;
    shell.formatted = false;
    shell.remember = [this](bool formatted, bool verseNumbers) {
      rememberedFormatted_ = formatted;
      rememberedNumbers_ = verseNumbers;
    };
    return shell;
  }

  TBibleCtlNoteCatalogue notes_;
  TestSupport::ScopedNoteCatalogue notesScope_{&notes_};
  Platform::RecordingBoxes boxes_;
  Platform::ScopedBoxSeam boxScope_{&boxes_};
  Platform::MemoryClipboard clipboard_;
  Platform::ScopedClipboardSeam clipboardScope_{&clipboard_};
  TVerseListArray savedUser_;
  uint8_t savedFlags_ = 0;
  // Both start as the opposite of what the first test expects, so its checks pass only if the
  // callback was really called.
  bool rememberedFormatted_ = true;
  bool rememberedNumbers_ = false;
};

TEST_F(VersesToClipboard, CopiesAPassageAsPlainTextAndStatesTheLimits) {
  TExport2ClipBoard dialog;
  dialog.FormInit(DefaultVersion, 1, false, false, Shell());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Verses to Clipboard"));
  EXPECT_EQ(dialog.VerseReference()->currentText(), QStringLiteral("Ge 1:1"));
  // Typed over, not appended to.
  EXPECT_EQ(dialog.VerseReference()->lineEdit()->selectedText(), QStringLiteral("Ge 1:1"));
  ASSERT_NE(dialog.SelVersion()->currentItem(), nullptr);
  EXPECT_TRUE(dialog.SelVersion()->currentItem()->text().startsWith(QStringLiteral("KJV - ")));
  EXPECT_FALSE(dialog.CopyUserVerseList()->isEnabled());
  EXPECT_TRUE(dialog.CopyTextMode()->isChecked());
  EXPECT_TRUE(dialog.Limits()->text().contains(QStringLiteral("At most 200 verses")));

  // The verse number goes inside the opening quotation mark, so the text begins with the mark,
  // then "1", then the verse.
  dialog.VerseReference()->setEditText(QStringLiteral("Ge 1:1-3"));
  dialog.CopyIncludeVerseNumbers()->setChecked(true);
  dialog.CmdCopyClick();
  EXPECT_TRUE(clipboard_.text.startsWith(QStringLiteral("\u201C1 In the beginning")))
      << clipboard_.text.toStdString();
  EXPECT_TRUE(clipboard_.text.endsWith(QStringLiteral("(Ge 1:1-3 KJV)\r\n\r\n")));
  // A copy that worked empties the box and puts the passage at the top of the history.
  EXPECT_TRUE(dialog.VerseReference()->currentText().isEmpty());
  EXPECT_EQ(KeyEntries(ktVSN).value(0), QStringLiteral("Ge 1:1-3"));
  EXPECT_TRUE(rememberedNumbers_);
  EXPECT_FALSE(rememberedFormatted_);
  EXPECT_TRUE(boxes_.shown.empty());

  // A reference that does not parse is reported and copies nothing.
  clipboard_.text.clear();
  dialog.VerseReference()->setEditText(QStringLiteral("Xyz 4:4"));
  dialog.CmdCopyClick();
  EXPECT_TRUE(clipboard_.text.isEmpty());
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_TRUE(boxes_.shown[0].text.contains(QStringLiteral("not valid")))
      << boxes_.shown[0].text.toStdString();
}

TEST_F(VersesToClipboard, TheUserListIsCopiedOnceAndACutIsTold) {
  // Three verses after the count: 1 and 2 are consecutive and share the reference Ge 1:1-2, while
  // 5 starts a new quotation with its own.
  UserVerseList = {3, 1, 2, 5};
  TExport2ClipBoard dialog;
  dialog.FormInit(DefaultVersion, -1, false, false, Shell());
  ASSERT_TRUE(dialog.CopyUserVerseList()->isEnabled());
  dialog.CopyUserVerseList()->setChecked(true);
  dialog.CmdCopyClick();
  // The tick has to go, or the next Copy would take the list again instead of the passage typed
  // below.
  EXPECT_FALSE(dialog.CopyUserVerseList()->isChecked());
  EXPECT_TRUE(clipboard_.text.contains(QStringLiteral("(Ge 1:1-2 KJV)\r\n\r\n\u201CAnd God called")))
      << clipboard_.text.toStdString();
  EXPECT_TRUE(clipboard_.text.contains(QStringLiteral("(Ge 1:5 KJV)")));

  // Genesis 1 to 9 has 235 verses, so this passage has 236 and runs past the limit of 200. The
  // first 200 are still copied, and the box tells of the cut.
  dialog.VerseReference()->setEditText(QStringLiteral("Ge 1:1-10:1"));
  dialog.CmdCopyClick();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_TRUE(boxes_.shown[0].text.startsWith(QStringLiteral("Only the first 200 verses were copied")))
      << boxes_.shown[0].text.toStdString();
  EXPECT_TRUE(clipboard_.text.contains(QStringLiteral("(Ge 1:1-10:1 KJV)")));
}

// What the reader had on the clipboard goes only when verses take its
// place: not on opening the dialog, nor on a Copy with no passage typed
// (after a copy the focus may be on the format buttons, where a passage typed
// goes nowhere). After a copy the reference box has the focus again.
TEST_F(VersesToClipboard, TheClipboardIsKeptUntilVersesReplaceIt) {
  clipboard_.text = QStringLiteral("the reader's own text");
  TExport2ClipBoard dialog;
  dialog.FormInit(DefaultVersion, 1, false, false, Shell());
  EXPECT_EQ(clipboard_.text, QStringLiteral("the reader's own text"));
  dialog.VerseReference()->setEditText(QString());
  dialog.CmdCopyClick();
  EXPECT_EQ(clipboard_.text, QStringLiteral("the reader's own text"));
  EXPECT_TRUE(boxes_.shown.empty());

  // Focus is moved away first; otherwise the check below could pass without Copy having set it.
  dialog.CopyTextMode()->setFocus();
  dialog.VerseReference()->setEditText(QStringLiteral("Ge 1:1"));
  dialog.CmdCopyClick();
  EXPECT_TRUE(clipboard_.text.startsWith(QStringLiteral("\u201CIn the beginning")))
      << clipboard_.text.toStdString();
  // An editable combo box may leave the focus with its inner line edit, so either widget counts as
  // the reference box.
  const QWidget* focus = dialog.focusWidget();
  EXPECT_TRUE(focus == dialog.VerseReference() || focus == dialog.VerseReference()->lineEdit());
}

// The dialog stays open after a copy; it says where the verses went, most
// of all when no word processor took them.
TEST_F(VersesToClipboard, SaysWhereTheCopyWent) {
  // The hook set below refers to a local variable, so the saved hooks must be back before this
  // test returns. The messages are therefore collected first and checked after the hooks are
  // restored.
  const TWordProcessorHooks savedHooks = WordProcessorHooks();
  bool automatic = true;
  WordProcessorHooks() = TWordProcessorHooks();
  WordProcessorHooks().automaticPaste = [&] { return automatic; };
  ResetWordProcessors();
  Platform::MemoryTopLevelWindows desktop;
  Platform::ScopedTopLevelWindows desktopScope(&desktop);
  TExport2ClipBoard dialog;
  dialog.FormInit(DefaultVersion, 1, false, false, Shell());
  EXPECT_TRUE(dialog.Done()->text().isEmpty());
  // The passage is set each time because a copy empties the box. It stays the same, so the
  // messages differ only through the desktop and the automatic setting.
  const auto copy = [&] {
    dialog.VerseReference()->setEditText(QStringLiteral("Ge 1:1"));
    dialog.CmdCopyClick();
    return dialog.Done()->text();
  };
  const QString none = copy();
  desktop.windows.push_back({7, QStringLiteral("Notepad"), QStringLiteral("Untitled - Notepad")});
  const QString pasted = copy();
  // The Notepad window is still there, so only the setting can stop this paste.
  automatic = false;
  const QString off = copy();
  dialog.VerseReference()->setEditText(QStringLiteral("Xyz 4:4"));
  dialog.CmdCopyClick();
  // The message of the copy before must be cleared, or it would seem to speak of this failed one.
  const QString failed = dialog.Done()->text();
  WordProcessorHooks() = savedHooks;
  ResetWordProcessors();

  EXPECT_TRUE(none.startsWith(QStringLiteral("The verses are on the clipboard as plain text.")))
      << none.toStdString();
  EXPECT_TRUE(none.contains(QStringLiteral("No running word processor was found"))) << none.toStdString();
  // Three copies succeeded, but only the second had both a window to paste into and automatic
  // pasting on.
  EXPECT_EQ(desktop.pastes, 1);
  EXPECT_TRUE(pasted.endsWith(QStringLiteral("were pasted into your word processor.")))
      << pasted.toStdString();
  EXPECT_TRUE(off.endsWith(QStringLiteral("Paste them with Ctrl+V where you want them.")))
      << off.toStdString();
  EXPECT_FALSE(off.contains(QStringLiteral("No running")));
  EXPECT_TRUE(failed.isEmpty()) << "a failed copy is reported by its box alone";
}

// Up and Down bring back the last passage in the reference box; in the
// version list they move the choice and leave the passage typed alone.
TEST_F(VersesToClipboard, ArrowsInTheVersionListLeaveTheReference) {
  // Pushed before the dialog opens, yet the box still starts at Ge 1:1: the history entry appears
  // only when an arrow key asks for it.
  KeyPush(QStringLiteral("Ps 23:1"), ktVSN);
  TExport2ClipBoard dialog;
  dialog.FormInit(DefaultVersion, 1, false, false, Shell());
  constexpr int kDown = 40;
  for (QWidget* chooser : std::initializer_list<QWidget*>{dialog.SelVersion(), dialog.CopyTextMode()}) {
    chooser->setFocus();
    int key = kDown;
    // The key is passed by reference: the form sets it to 0 when it has used it, and an unchanged
    // value leaves it to the focused widget.
    dialog.FormKeyDown(key, 0);
    EXPECT_EQ(key, kDown) << "left to " << chooser->objectName().toStdString();
    EXPECT_EQ(dialog.VerseReference()->currentText(), QStringLiteral("Ge 1:1"));
  }
  // The same key now acts on the history, because the focus alone decides who gets it.
  dialog.VerseReference()->setFocus();
  int key = kDown;
  dialog.FormKeyDown(key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(dialog.VerseReference()->currentText(), QStringLiteral("Ps 23:1"));
}

}  // namespace
