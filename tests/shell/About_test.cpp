// The about box of the Help menu: product, version and date, the copyright
// year of the program file, and the web site's address.
#include "shell/About.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "platform/UrlOpener.h"
#include "tests/support/TestSupport.h"

namespace {

// ProgramDate and InstallMessages[15] are globals which the test overwrites, so the fixture keeps
// copies and TearDown puts them back for the tests that follow.
class AboutBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded); }
  void TearDown() override {
    ProgramDate = savedDate_;
    InstallMessages[15] = savedProduct_;
    FinalMsgs();
  }
  // Member initialisers run when the fixture is constructed, before SetUp loads the message file,
  // so the two copies hold the values from before the load.
  const QString savedDate_ = ProgramDate;
  const QString savedProduct_ = InstallMessages[15];
};

TEST_F(AboutBoxTest, TheAboutBoxShowsTheProductVersionYearAndItsLinkOpensTheWebSite) {
  EXPECT_EQ(ProgramYear(QStringLiteral("Dec. 15, 2009, 10.30")), QStringLiteral("2009"));
  EXPECT_EQ(ProgramYear(QStringLiteral("")), QString());
  EXPECT_EQ(WebSiteAddress(QStringLiteral("Visit HTTPS://www.example.org/qel")),
            QStringLiteral("HTTPS://www.example.org/qel"));
  EXPECT_EQ(WebSiteAddress(QStringLiteral("www.example.org")), QStringLiteral("https://www.example.org"));
  EXPECT_EQ(WebSiteAddress(QStringLiteral("Our site: www.example.org/qel")),
            QStringLiteral("https://www.example.org/qel"));
  EXPECT_EQ(WebSiteAddress(QStringLiteral("About the program")), QString());
  EXPECT_EQ(WebSiteAddress(QStringLiteral("www.")), QString());

  ProgramDate = QStringLiteral("Dec. 15, 2009, 10.30");
  InstallMessages[15] = QStringLiteral("Qel Bible Workstation");
  {
    // The box is built after the two globals are set, because its labels are expected to show
    // them.
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(box.ProductName()->text(), QStringLiteral("Qel Bible Workstation"));
    EXPECT_TRUE(box.Version()->text().startsWith(QStringLiteral("Version: ") + ProgramVersion +
                                                 QStringLiteral(", Dec. 15, 2009, 10.30")));
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(box.Copyright(i)->text().contains(QStringLiteral("2009"))) << i;
      EXPECT_FALSE(box.Copyright(i)->text().contains(QLatin1Char('$'))) << i;
    }
    EXPECT_EQ(box.WebSite()->text(), QStringLiteral("www.lumverabible.org"));
    // A click on the label opens the site.
    Platform::RecordingUrlOpener urls;
    // The recorder lives on the stack, so it is taken out again with nullptr before the block
    // ends; otherwise the installed pointer would outlive it.
    Platform::InstallUrlOpener(&urls);
    // A release without a press before it has to be enough for the label. The held buttons are
    // NoButton because at a release the left button is no longer down.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), box.WebSite()->mapToGlobal(QPointF(2, 2)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box.WebSite(), &release);
    Platform::InstallUrlOpener(nullptr);
    ASSERT_EQ(urls.opened.size(), 1u);
    EXPECT_EQ(urls.opened[0], QUrl(QStringLiteral("https://www.lumverabible.org")));
    box.resize(box.sizeHint());
    EXPECT_TRUE(
        box.grab().save(TestSupport::OutputDir(QStringLiteral("screens")) + QStringLiteral("/AboutBox.png")));
  }
}

}  // namespace
