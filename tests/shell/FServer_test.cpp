// The automation interpreter over the bundled King James Version: every
// command and error reply through the function, the clients' open counts,
// and the same interpreter once over a bus of the test's own.
#include "shell/FServer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <gtest/gtest.h>

#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "platform/AutomationBus.h"
#include "tests/modules/EngineFixture.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TestSupport.h"

namespace {

class AutomationKjv : public CatalogueTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiledKjv());
    BibleCtl->SetSelected(true);
    ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
    InstallMdiLink(&main_);
    TServerWindows windows;
    windows.ready = [this] { return ready; };
    windows.openServer = [this] { calls << QStringLiteral("open"); };
    windows.closeProgram = [this] { calls << QStringLiteral("close"); };
    windows.firstBibleVerse = [this] { return firstVerse; };
    windows.syncToVerse = [this](int32_t verse) { calls << QStringLiteral("sync %1").arg(verse); };
    SetServerWindows(windows);
    ResetServer();
  }
  void TearDown() override {
    ResetServer();
    SetServerWindows({});
    InstallMdiLink(nullptr);
    InitialMsgs();
  }

  QString Ask(const QString& request, const QString& client = QStringLiteral(":1.1")) {
    return ExecuteRequest(request, client);
  }

  EngineFixture::TEngineScope engine_;
  TMdiLink main_;
  bool ready = true;
  int32_t firstVerse = 0;
  QStringList calls;
};

TEST_F(AutomationKjv, AnswersEveryCommandAboutTheVersions) {
  ready = false;
  EXPECT_EQ(Ask(QStringLiteral("OpenServer")), QStringLiteral("    LumveraBible Not Ready"));
  EXPECT_TRUE(calls.isEmpty());
  ready = true;
  EXPECT_EQ(Ask(QStringLiteral("GetVersionList")),
            QStringLiteral("Error: (6) The server is not open <GetVersionList>"));
  EXPECT_FALSE(IsServerOpen());
  EXPECT_EQ(Ask(QStringLiteral("OpenServer")), QStringLiteral("Reply: 2.20"));
  EXPECT_TRUE(IsServerOpen());
  EXPECT_EQ(calls, QStringList{QStringLiteral("open")});

  const struct {
    const char* request;
    const char* reply;
  } cases[] = {
      {"GetVersionList", "Reply: KJV"},
      {"GetChapterCountForBook KJV Genesis", "Reply: 50"},
      {"GetChapterCountForBook KJV Jude", "Reply: 1"},
      {"GetChapterCountForBook KJV Revelation", "Reply: 22"},
      {"GetVerseCountForChapter KJV Genesis 1", "Reply: 31"},
      {"GetVerseCountForChapter KJV Ps 119", "Reply: 176"},
      {"GetVerseText KJV \"John 11:35\"", "Reply: Joh 11:35 Jesus wept."},
      {"GetPassage", "Reply: Ge 1:1"},
      {"ShowPassage KJV \"Ps 23:1\"", "Reply: "},
      {"Options ,", "Reply: "},
      {"GetSearchList KJV \"Jesus wept\" 1 *", "Reply: John 11:35"},
      {"GetSearchList KJV begotten 0 \"1 John\"", "Reply: 1 John 4:9,1 John 5:1,1 John 5:18"},
      // Errors: the detail names what failed.
      {"getpassage", "Error: (0) Unknown command <getpassage>"},
      {"GetChapterCountForBook NONE Genesis", "Error: (1) Version not installed or not selectable <NONE>"},
      {"GetVerseText * \"John 3:16\"", "Error: (1) Version not installed or not selectable"},
      {"GetChapterCountForBook KJV Nowhere", "Error: (2) Reference not recognised <Nowhere 1:1>"},
      {"GetVerseCountForChapter KJV Genesis 51", "Error: (2) Reference not recognised <Genesis 51:1>"},
      {"GetVerseText KJV \"Jude 2:1\"", "Error: (2) Reference not recognised <Jude 2:1>"},
      {"ShowPassage KJV Nowhere", "Error: (2) Reference not recognised <Nowhere>"},
      {"GetSearchList KJV \"wept Jesus\" 1 *", "Error: (3) The search found no verse <wept Jesus>"},
      {"GetSearchList KJV zzzzqqq 0 *", "Error: (4) The search failed <zzzzqqq>"},
      {"GetSearchList KJV love 0 \"no such range\"", "Error: (5) Range not recognised <no such range>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Ask(QString::fromUtf8(c.request)).toStdString(), c.reply) << c.request;
  EXPECT_EQ(calls.value(1), QStringLiteral("sync %1").arg(ReferencePassageToVerseNumber(VSN, 0, QStringLiteral("Ps 23:1"))));

  firstVerse = ReferencePassageToVerseNumber(VSN, 0, QStringLiteral("John 3:16"));
  EXPECT_EQ(Ask(QStringLiteral("GetPassage")), QStringLiteral("Reply: Joh 3:16"));
  // The book lists, joined by the separator of the last "Options".
  const QStringList names = Ask(QStringLiteral("GetBookNamesForVersion KJV")).mid(7).split(QLatin1Char(','));
  ASSERT_EQ(names.size(), 66);
  EXPECT_EQ(names.first(), QStringLiteral("Genesis"));
  const QStringList abbreviations = Ask(QStringLiteral("GetBookAbbreviationsForVersion KJV")).mid(7).split(QLatin1Char(','));
  ASSERT_EQ(abbreviations.size(), 66);
  EXPECT_EQ(abbreviations.first(), QStringLiteral("Ge"));
  EXPECT_EQ(Ask(QStringLiteral("GetVersionTitleList")), QStringLiteral("Reply: ") + BibleCtl->Title(VSN, 0)) << "abbreviation - title";
  // Another "OpenServer" brings the separator back to CR LF.
  EXPECT_EQ(Ask(QStringLiteral("OpenServer")), QStringLiteral("Reply: 2.20"));
  EXPECT_EQ(Ask(QStringLiteral("GetSearchList KJV \"only begotten Son\" 1 John")),
            QStringLiteral("Reply: John 1:18\r\nJohn 3:16\r\nJohn 3:18"));
}

TEST_F(AutomationKjv, VerseTextKeepsItsCharactersOnlyForAUnicodeClient) {
  ASSERT_EQ(Ask(QStringLiteral("OpenServer Unicode")), QStringLiteral("Reply: 2.20"));
  const QString unicode = Ask(QStringLiteral("GetVerseText KJV \"Gen 1:1\""));
  EXPECT_EQ(unicode, QStringLiteral("Reply: Ge 1:1 In the beginning God created the heaven and the earth."));
  EXPECT_FALSE(unicode.contains(QLatin1Char('\\'))) << "no formatting codes";
  ASSERT_EQ(Ask(QStringLiteral("OpenServer")), QStringLiteral("Reply: 2.20"));
  EXPECT_EQ(Ask(QStringLiteral("GetVerseText KJV \"Gen 1:1\"")), unicode) << "plain letters either way";
}

TEST_F(AutomationKjv, EachClientClosesOnlyWhatItOpened) {
  EXPECT_EQ(Ask(QStringLiteral("OpenServer"), QStringLiteral(":1.1")), QStringLiteral("Reply: 2.20"));
  EXPECT_EQ(Ask(QStringLiteral("OpenServer"), QStringLiteral(":1.2")), QStringLiteral("Reply: 2.20"));
  // A close of a client that opened nothing, and a second close, leave the
  // other client's server open.
  EXPECT_EQ(Ask(QStringLiteral("CloseServer"), QStringLiteral(":1.3")), QStringLiteral("Reply: CloseServer"));
  EXPECT_EQ(Ask(QStringLiteral("CloseServer"), QStringLiteral(":1.1")), QStringLiteral("Reply: CloseServer"));
  EXPECT_EQ(Ask(QStringLiteral("CloseServer"), QStringLiteral(":1.1")), QStringLiteral("Reply: CloseServer"));
  EXPECT_EQ(ServerOpenCount(QStringLiteral(":1.1")), 0) << "never below 0";
  EXPECT_EQ(ServerOpenCount(QStringLiteral(":1.2")), 1);
  EXPECT_FALSE(calls.contains(QStringLiteral("close")));
  EXPECT_EQ(Ask(QStringLiteral("CloseServer"), QStringLiteral(":1.2")), QStringLiteral("Reply: CloseServer"));
  EXPECT_EQ(calls.count(QStringLiteral("close")), 1) << "the last client's close ends the program";
  EXPECT_TRUE(IsServerOpen()) << "the server stays open";
}

TEST_F(AutomationKjv, AnswersOverTheBus) {
  TestSupport::PrivateBus bus;
  if (!bus.Started()) GTEST_SKIP() << bus.Why().toStdString();
  ASSERT_TRUE(Platform::StartAutomationService(bus.Connect(QStringLiteral("workstation")), ExecuteRequest));
  const QDBusConnection client = bus.Connect(QStringLiteral("script"));
  const auto call = [&client](const QString& request) {
    QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(Platform::kAutomationService),
                                                          QLatin1String(Platform::kAutomationObject),
                                                          QLatin1String(Platform::kAutomationInterface),
                                                          QStringLiteral("ExecuteRequest"));
    message.setArguments({request});
    return client.call(message, QDBus::BlockWithGui, 20000).arguments().value(0).toString();
  };
  EXPECT_EQ(call(QStringLiteral("OpenServer")), QStringLiteral("Reply: 2.20"));
  EXPECT_EQ(ServerOpenCount(client.baseService()), 1) << "the client is its bus connection";
  EXPECT_EQ(call(QStringLiteral("GetChapterCountForBook KJV Genesis")), QStringLiteral("Reply: 50"));
  EXPECT_EQ(call(QStringLiteral("GetVerseCountForChapter KJV Genesis 1")), QStringLiteral("Reply: 31"));
  EXPECT_EQ(call(QStringLiteral("CloseServer")), QStringLiteral("Reply: CloseServer"));
  EXPECT_EQ(calls.count(QStringLiteral("close")), 1);
  Platform::StopAutomationService();
}

}  // namespace
