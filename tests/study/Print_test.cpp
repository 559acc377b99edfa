// The printer options dialog: its boxes follow the destination, and OK runs
// the job and remembers the choices in the main window.
#include "study/Print.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "core/MdiLink.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"
#include "tests/display/VerseListFixture.h"

namespace {

class PrinterOptions : public TextWindowKjv {
 protected:
  void SetUp() override {
    TextWindowKjv::SetUp();
    previous_ = MdiForm();
    InstallMdiLink(&main_);
  }
  void TearDown() override {
    InstallMdiLink(previous_);
    TextWindowKjv::TearDown();
  }
  TMdiLink main_;
  TMdiLink* previous_ = nullptr;
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam boxScope{&boxes};
  Platform::MemoryClipboard clipboard;
  Platform::ScopedClipboardSeam clipboardScope{&clipboard};
};

TEST_F(PrinterOptions, NotesOfferHtmlAndSplitFilesOnlyForFileOutput) {
  TPrinter dialog;
  dialog.FormInit(pkNotes, {}, 0, EmptyVerseList(), QStringLiteral("Notes"), QStringLiteral("John 3:16"), 0);
  EXPECT_FALSE(dialog.HtmlFormat()->isEnabled());
  dialog.Destination(pdFile)->setChecked(true);
  EXPECT_TRUE(dialog.HtmlFormat()->isEnabled());
  EXPECT_FALSE(dialog.SplitFile()->isEnabled());
  dialog.HtmlFormat()->setChecked(true);
  EXPECT_TRUE(dialog.SplitFile()->isEnabled());
  dialog.SplitFile()->setChecked(true);
  dialog.Destination(pdClipboard)->setChecked(true);
  EXPECT_FALSE(dialog.HtmlFormat()->isChecked());
  EXPECT_FALSE(dialog.SplitFile()->isChecked());

  TPrinter passage;
  passage.FormInit(pkPassage, {}, 0, EmptyVerseList(), QStringLiteral("KJV"), QStringLiteral("John 3:16"), 0);
  passage.Destination(pdFile)->setChecked(true);
  EXPECT_FALSE(passage.HtmlFormat()->isEnabled());
}

TEST_F(PrinterOptions, OkCopiesThePassageAndRemembersTheChoices) {
  TPrinter dialog;
  dialog.FormInit(pkPassage, {}, 0, EmptyVerseList(), QStringLiteral("KJV"), QStringLiteral("John 3:16"), 0);
  dialog.Destination(pdClipboard)->setChecked(true);
  dialog.CmdOkClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(QString::fromUtf8(clipboard.rtf).contains(QStringLiteral("For God so loved the world")));
  EXPECT_EQ(main_.FPrinterOutput, pdClipboard);

  // The next dialog starts where this one ended.
  TPrinter again;
  again.FormInit(pkPassage, {}, 0, EmptyVerseList(), QStringLiteral("KJV"), QStringLiteral("John 3:16"), 0);
  EXPECT_TRUE(again.Destination(pdClipboard)->isChecked());

  // A range that does not parse keeps the dialog open.
  TPrinter wrong;
  wrong.FormInit(pkPassage, {}, 0, EmptyVerseList(), QStringLiteral("KJV"), QStringLiteral("Nowhere 99"), 0);
  wrong.CmdOkClick();
  EXPECT_NE(wrong.result(), QDialog::Accepted);
  EXPECT_FALSE(boxes.shown.empty());
}

}  // namespace
