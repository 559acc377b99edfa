// The Help buttons of the verse list and export dialogs open the pages of
// their own topics.
#include <gtest/gtest.h>

#include <QPushButton>
#include <functional>
#include <memory>

#include "core/Msgs.h"
#include "platform/UrlOpener.h"
#include "study/SelWp.h"
#include "study/Vlform.h"
#include "study/Vrs2Cpbd.h"
#include "study/Vrslst.h"
#include "tests/study/StudyKjv.h"

namespace {

// Checks the path from a click on a dialog's CmdHelp button to the address handed to the URL
// opener. The fixture replaces program-wide settings and the opener with test values before the
// test, then restores the settings and removes the opener. The test builds each dialog from a
// table, clicks its button and compares the one recorded address with the base address plus the
// page name of the topic.
class DialogHelp : public StudyKjv {
 protected:
  void SetUp() override {
    StudyKjv::SetUp();
    // Both settings are copied before they are overwritten, or TearDown would write the test
    // values back and leave them to later tests.
    savedAddress_ = WebHelpBaseAddress;
    savedAsk_ = AskWebHelp;
    WebHelpBaseAddress = QStringLiteral("https://help.example/");
    AskWebHelp = false;
    Platform::InstallUrlOpener(&urls_);
  }
  void TearDown() override {
    // The recorder is a member of the fixture, so it is uninstalled before it dies with the
    // fixture.
    Platform::InstallUrlOpener(nullptr);
    WebHelpBaseAddress = savedAddress_;
    AskWebHelp = savedAsk_;
    StudyKjv::TearDown();
  }

  Platform::RecordingUrlOpener urls_;
  QString savedAddress_;
  bool savedAsk_ = true;
};

TEST_F(DialogHelp, EachDialogsHelpButtonOpensItsOwnTopic) {
  struct Case {
    const char* dialog;
    std::function<std::unique_ptr<QWidget>()> make;
    int topic;
  };
  // Each row holds a function, so its dialog is built in its own pass of the loop and destroyed at
  // the end of it.
  const std::vector<Case> cases = {
      {"Verses to Clipboard",
       [] {
         auto dialog = std::make_unique<TExport2ClipBoard>();
         dialog->FormInit(DefaultVersion, 1, false, false, TExportShell());
         return std::unique_ptr<QWidget>(std::move(dialog));
       },
       134},
      {"Export a Verse List",
       [] {
         auto dialog = std::make_unique<TVL>();
         dialog->CreateFormInit(true, false, TVerseListShell());
         return std::unique_ptr<QWidget>(std::move(dialog));
       },
       45},
      {"Import a Verse List",
       [] {
         auto dialog = std::make_unique<TVL>();
         dialog->CreateFormInit(false, false, TVerseListShell());
         return std::unique_ptr<QWidget>(std::move(dialog));
       },
       50},
      {"Edit Verse List",
       [] {
         auto dialog = std::make_unique<TVerseLst>();
         dialog->FormInit(TVerseListShell());
         return std::unique_ptr<QWidget>(std::move(dialog));
       },
       42},
      {"Select Word Processor",
       [] {
         auto dialog = std::make_unique<TSelectWordProcessor>();
         dialog->FormInit({QStringLiteral("Writer")});
         return std::unique_ptr<QWidget>(std::move(dialog));
       },
       103},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    const std::unique_ptr<QWidget> dialog = c.make();
    auto* help = dialog->findChild<QPushButton*>(QStringLiteral("CmdHelp"));
    ASSERT_NE(help, nullptr);
    // One recorder serves all the rows. Without this the second dialog would find two addresses,
    // and the size check could not tell whose click opened them.
    urls_.opened.clear();
    help->click();
    ASSERT_EQ(urls_.opened.size(), 1u);
    EXPECT_EQ(urls_.opened[0].toString().toStdString(),
              (WebHelpBaseAddress + HelpPageName(c.topic)).toStdString());
  }
}

}  // namespace
