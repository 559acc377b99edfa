// The Convert Text tool run from the System Tools dialog: on the
// "Interlinear Old" desktop it runs the Hebrew interlinear converter and
// shows the problems it found.
#include <QPlainTextEdit>
#include <QPushButton>

#include "compiler/SystemToolsForm.h"
#include "converters/BMCnvTxt.h"
#include "tests/compiler/ToolsFixture.h"

namespace {

// Drives the system tools form as a user would: it opens the form on the Convert Text tool,
// presses OK, then reads the files and the log left behind. The desktop name decides which
// converter runs, so the fixture swaps the provider of that name before the form exists and puts
// it back afterwards. A small export with two mismatched phrases makes the converter report
// problems.
constexpr int kToolConvertText = 11;

class ConvertTextTool : public ToolsFixture {
 protected:
  void SetUp() override {
    ToolsFixture::SetUp();
    tools_.reset();  // the dialog owns the run context here
    InitialBMCnvTxt();
    // The provider is shared state outside the fixture, so the old one is kept for TearDown;
    // otherwise later tests would see this desktop.
    savedDesktop_ = CurrentDesktopNameProvider();
    CurrentDesktopNameProvider() = [] { return QStringLiteral("Hebrew Interlinear Old work"); };
  }
  void TearDown() override {
    CurrentDesktopNameProvider() = savedDesktop_;
    ToolsFixture::TearDown();
  }
  std::function<QString()> savedDesktop_;
};

TEST_F(ConvertTextTool, InterlinearOldRunsTheHebrewConverterAndShowsItsProblems) {
  ASSERT_TRUE(SaveToFile({QStringLiteral("$$$ Ge 1:1"), QStringLiteral("\\^Myhla\\^ God 430"),
                          QStringLiteral("\\&\\&"), QStringLiteral("The LORD 430")},
                         Path(QStringLiteral("_Interlinear.Exp"))));
  TSystemToolsForm form;
  form.FormInit(kToolConvertText, -1, false);
  form.CmdOK()->click();

  // Both phrases carry 430 but their words differ, so neither finds a partner and each side gives
  // one line, in lower case.
  const QStringList expected{QStringLiteral("$$$ Ge 1:1 Unmatched Item in Interlinear: god"),
                             QStringLiteral("$$$ Ge 1:1 Unmatched Item in Literal: the lord")};
  EXPECT_EQ(UserFile(QStringLiteral("Errors.Txt")), expected);
  const QString shown =
      QStringLiteral("2 interlinear problems listed in ") + Path(QStringLiteral("Errors.Txt"));
  EXPECT_TRUE(form.SystemLog()->toPlainText().contains(shown))
      << form.SystemLog()->toPlainText().toStdString();
  // With problems found, no lexicon list is written.
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Lex.Txt"))));
  form.CmdExit()->click();
  QStringList err;
  for (const QString& line : UserFile(QStringLiteral("Tools.Err"))) err << WithoutTime(line);
  EXPECT_TRUE(err.contains(shown)) << err.join(u'|').toStdString();
}

}  // namespace
