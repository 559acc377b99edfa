// The read-me of the installed version, offscreen: its caption before a
// main window exists, its lines, Print, and the quiet close without one.
#include <gtest/gtest.h>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "shell/SetupReadMe.h"
#include "tests/support/TestSupport.h"

namespace {

// Points the program folder, the language and install message 13 at test values, then builds the
// form on them and checks its caption, text, printed lines and closing. The globals are set before
// a form is made, since its load state is checked right after construction.
class SetupReadMeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedPath_ = HDPath;
    savedLanguage_ = Opt.language;
    savedCaption_ = InstallMessages[13];
    // The slash is needed because file names are appended to HDPath directly.
    HDPath = dir_.path() + QStringLiteral("/");
    Opt.language = QStringLiteral("Deu");
    InstallMessages[13] = QStringLiteral("Lumvera Bible Setup");
  }
  void TearDown() override {
    // The sink holds a reference to a local of the test body, which is gone by now.
    SetPrinterLineSink(nullptr);
    HDPath = savedPath_;
    Opt.language = savedLanguage_;
    InstallMessages[13] = savedCaption_;
  }

  QTemporaryDir dir_;
  QString savedPath_;
  QString savedLanguage_;
  QString savedCaption_;
};

TEST_F(SetupReadMeTest, TheLanguagesReadMeIsShownAndPrintedLineByLine) {
  ASSERT_TRUE(
      TestSupport::WriteAll(HDPath + QStringLiteral("WhatsNew.Deu"), "Neu in 4.28\r\n\r\n- Suche\r\n"));
  QStringList printed;
  SetPrinterLineSink([&printed](const QStringList& lines) { printed += lines; });
  TSetupReadMe form;
  EXPECT_TRUE(form.Loaded());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Lumvera Bible Setup")) << "no main window yet";
  // The CRLFs become plain line breaks, and the last one adds no fourth, empty line.
  EXPECT_EQ(form.ReadMe()->toPlainText(), QStringLiteral("Neu in 4.28\n\n- Suche"));
  form.CmdPrint()->click();
  EXPECT_EQ(printed, QStringList({QStringLiteral("Neu in 4.28"), QString(), QStringLiteral("- Suche")}));
}

TEST_F(SetupReadMeTest, WithoutAReadMeTheFormClosesByItself) {
  TSetupReadMe form;
  EXPECT_FALSE(form.Loaded());
  form.show();
  // The bound of five rounds makes a form that stays open fail the test instead of hanging it.
  for (int i = 0; i < 5 && form.isVisible(); ++i) QApplication::processEvents();
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
