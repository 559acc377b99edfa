// The automation interpreter over the bundled King James Version: every
// command and error reply through the function, the clients' open counts,
// and the same interpreter once over a bus of the test's own.
#include "shell/FServer.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <functional>

#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/UniCode.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "platform/AutomationBus.h"
#include "tests/core/ErrorCapture.h"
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
    windows.openServer = [this] {
      calls << QStringLiteral("open");
      if (!leavingWhileOpening.isEmpty()) ServerClientGone(leavingWhileOpening);
    };
    windows.closeProgram = [this] { calls << QStringLiteral("close"); };
    windows.restoreWindows = [this] { calls << QStringLiteral("restore"); };
    windows.firstBibleVerse = [this] { return firstVerse; };
    windows.syncToVerse = [this](int32_t verse, int32_t version) {
      calls << QStringLiteral("sync %1 in %2").arg(verse).arg(version);
    };
    SetServerWindows(windows);
    ResetServer();
  }
  void TearDown() override {
    ResetServer();
    SetServerWindows({});
    InstallMdiLink(nullptr);
    InitialMsgs();
    // A client's search leaves its hits as the current verse list.
    CurrentVerseList = savedCurrentList_;
  }

  QString Ask(const QString& request, const QString& client = QStringLiteral(":1.1")) {
    return ExecuteRequest(request, client);
  }

  EngineFixture::TEngineScope engine_;
  TMdiLink main_;
  const TVerseListArray savedCurrentList_ = CurrentVerseList;
  bool ready = true;
  int32_t firstVerse = 0;
  // A client whose connection ends while the windows close for its opening.
  QString leavingWhileOpening;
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
      // The reference reader makes Ps 1 of these: no count but the asked one's.
      {"GetVerseCountForChapter KJV Ps -5", "Error: (2) Reference not recognised <Ps -5:1>"},
      {"GetVerseCountForChapter KJV Ps 1x", "Error: (2) Reference not recognised <Ps 1x:1>"},
      {"GetVerseText KJV \"Jude 2:1\"", "Error: (2) Reference not recognised <Jude 2:1>"},
      {"ShowPassage KJV Nowhere", "Error: (2) Reference not recognised <Nowhere>"},
      {"GetSearchList KJV \"wept Jesus\" 1 *", "Error: (3) The search found no verse <wept Jesus>"},
      {"GetSearchList KJV zzzzqqq 0 *", "Error: (4) The search failed <zzzzqqq>"},
      {"GetSearchList KJV love 0 \"no such range\"", "Error: (5) Range not recognised <no such range>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Ask(QString::fromUtf8(c.request)).toStdString(), c.reply) << c.request;
  EXPECT_EQ(
      calls.value(1),
      QStringLiteral("sync %1 in 0").arg(ReferencePassageToVerseNumber(VSN, 0, QStringLiteral("Ps 23:1"))));

  firstVerse = ReferencePassageToVerseNumber(VSN, 0, QStringLiteral("John 3:16"));
  EXPECT_EQ(Ask(QStringLiteral("GetPassage")), QStringLiteral("Reply: Joh 3:16"));
  // The book lists, joined by the separator of the last "Options".
  const QStringList names = Ask(QStringLiteral("GetBookNamesForVersion KJV")).mid(7).split(QLatin1Char(','));
  ASSERT_EQ(names.size(), 66);
  EXPECT_EQ(names.first(), QStringLiteral("Genesis"));
  const QStringList abbreviations =
      Ask(QStringLiteral("GetBookAbbreviationsForVersion KJV")).mid(7).split(QLatin1Char(','));
  ASSERT_EQ(abbreviations.size(), 66);
  EXPECT_EQ(abbreviations.first(), QStringLiteral("Ge"));
  EXPECT_EQ(Ask(QStringLiteral("GetVersionTitleList")), QStringLiteral("Reply: ") + BibleCtl->Title(VSN, 0))
      << "abbreviation - title";
  // Another "OpenServer" brings the separator back to CR LF.
  EXPECT_EQ(Ask(QStringLiteral("OpenServer")), QStringLiteral("Reply: 2.20"));
  EXPECT_EQ(Ask(QStringLiteral("GetSearchList KJV \"only begotten Son\" 1 John")),
            QStringLiteral("Reply: John 1:18\r\nJohn 3:16\r\nJohn 3:18"));
}

// A request is answered at once: a phrase flag it cannot read is logged,
// not put in a box in front of the reader (which would hold the reply and
// take the clipboard).
TEST_F(AutomationKjv, AnUnreadablePhraseFlagIsLoggedNotShownInABox) {
  ErrorCapture errors;
  ASSERT_EQ(Ask(QStringLiteral("OpenServer")), QStringLiteral("Reply: 2.20"));
  const QString reply = Ask(QStringLiteral("GetSearchList KJV \"Jesus wept\" x *"));
  EXPECT_TRUE(reply.startsWith(QStringLiteral("Reply: Matthew 26:75")) &&
              reply.contains(QStringLiteral("John 11:35")))
      << "read as a word search: " << reply.toStdString();
  EXPECT_TRUE(errors.BoxTexts().isEmpty()) << errors.BoxTexts().join(u'|').toStdString();
  EXPECT_TRUE(errors.clipboard.Text().isEmpty());
  EXPECT_TRUE(errors.LogLines().contains(QStringLiteral("StrToBool Conversion Error <x>")))
      << errors.LogLines().join(u'|').toStdString();
}

// A verse beyond ASCII (1 John 2:12, "his name’s sake"): a Unicode
// client gets its characters, any other client their extended-ANSI form.
// A long separator between thousands of hits, or a huge unknown request
// echoed back, would make a reply no bus can carry: it is not built, and
// the transport refuses the request; the next one is answered as before.
TEST_F(AutomationKjv, AReplyPastTheLimitIsNotMade) {
  ASSERT_EQ(Ask(QStringLiteral("OpenServer")), QStringLiteral("Reply: 2.20"));
  ASSERT_EQ(Ask(QStringLiteral("Options ") + QString(2000, QLatin1Char('-'))), QStringLiteral("Reply: "));
  EXPECT_TRUE(Ask(QStringLiteral("GetSearchList KJV the 0 *")).isNull()) << "thousands of hits";
  EXPECT_FALSE(Ask(QStringLiteral("GetSearchList KJV \"Jesus wept\" 1 *")).isNull()) << "one hit";
  const QString huge = QStringLiteral("Unknown") + QString(kServerReplyLimit, QLatin1Char('x'));
  EXPECT_TRUE(Ask(huge).isNull());
  ASSERT_EQ(Ask(QStringLiteral("Options ,")), QStringLiteral("Reply: "));
  EXPECT_EQ(Ask(QStringLiteral("GetSearchList KJV \"Jesus wept\" 1 *")), QStringLiteral("Reply: John 11:35"));
}

TEST_F(AutomationKjv, VerseTextKeepsItsCharactersOnlyForAUnicodeClient) {
  const QString request = QStringLiteral("GetVerseText KJV \"1Jo 2:12\"");
  ASSERT_EQ(Ask(QStringLiteral("OpenServer Unicode")), QStringLiteral("Reply: 2.20"));
  const QString unicode = Ask(request);
  EXPECT_TRUE(unicode.contains(QChar(0x2019))) << unicode.toStdString();
  EXPECT_FALSE(unicode.contains(QLatin1Char('\\'))) << "no formatting codes";
  ASSERT_EQ(Ask(QStringLiteral("OpenServer")), QStringLiteral("Reply: 2.20"));
  const QString ansi = Ask(request);
  EXPECT_EQ(ansi, UnicodeToExtentedAnsi(unicode));
  EXPECT_FALSE(ansi.contains(QChar(0x2019))) << ansi.toStdString();
  EXPECT_TRUE(std::all_of(ansi.begin(), ansi.end(), [](QChar c) { return c.unicode() <= 0xFF; }))
      << ansi.toStdString();
  EXPECT_TRUE(ansi.contains(QStringLiteral("little children"))) << ansi.toStdString();
  EXPECT_EQ(Ask(QStringLiteral("GetVerseText KJV \"Gen 1:1\"")),
            QStringLiteral("Reply: Ge 1:1 In the beginning God created the heaven and the earth."))
      << "plain letters either way";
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

// Closing the windows lets events run; a client that leaves the bus then
// gives its count up all the same, and no gone client holds the program.
TEST_F(AutomationKjv, AClientLeavingWhileItsWindowsCloseHoldsNothingOpen) {
  leavingWhileOpening = QStringLiteral(":1.1");
  EXPECT_EQ(Ask(QStringLiteral("OpenServer"), QStringLiteral(":1.1")), QStringLiteral("Reply: 2.20"));
  EXPECT_EQ(ServerOpenCount(QStringLiteral(":1.1")), 0);
  EXPECT_EQ(calls, (QStringList{QStringLiteral("open"), QStringLiteral("restore")}));
  leavingWhileOpening.clear();
  EXPECT_EQ(Ask(QStringLiteral("OpenServer"), QStringLiteral(":1.2")), QStringLiteral("Reply: 2.20"));
  EXPECT_EQ(Ask(QStringLiteral("CloseServer"), QStringLiteral(":1.2")), QStringLiteral("Reply: CloseServer"));
  EXPECT_EQ(calls.count(QStringLiteral("close")), 1) << "the one client still there closes the program";
}

TEST_F(AutomationKjv, AnswersOverTheBus) {
  TestSupport::PrivateBus bus;
  if (!bus.Started()) GTEST_SKIP() << bus.Why().toStdString();
  ASSERT_TRUE(Platform::StartAutomationService(bus.Connect(QStringLiteral("workstation")), ExecuteRequest));
  const QDBusConnection client = bus.Connect(QStringLiteral("script"));
  const auto call = [&client](const QString& request) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        QLatin1String(Platform::kAutomationService), QLatin1String(Platform::kAutomationObject),
        QLatin1String(Platform::kAutomationInterface), QStringLiteral("ExecuteRequest"));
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

// A script of separate calls (each gdbus process a client of its own that
// leaves the bus when it ends) opens the server, asks and closes the
// program; a client that goes without closing gives its count up and the
// windows come back.
TEST_F(AutomationKjv, AScriptOfSeparateClientProcessesOpensAsksAndClosesTheProgram) {
  TestSupport::PrivateBus bus;
  if (!bus.Started()) GTEST_SKIP() << bus.Why().toStdString();
  const QString gdbus = QStandardPaths::findExecutable(QStringLiteral("gdbus"));
  if (gdbus.isEmpty()) GTEST_SKIP() << "gdbus is not installed (package libglib2.0-bin)";
  ASSERT_TRUE(Platform::StartAutomationService(bus.Connect(QStringLiteral("workstation")), ExecuteRequest,
                                               ServerClientGone));
  // One call in a process of its own; the service answers on this thread.
  const auto call = [&](const QString& request) {
    QProcess client;
    client.start(
        gdbus, {QStringLiteral("call"), QStringLiteral("--address"), bus.Address(), QStringLiteral("--dest"),
                QLatin1String(Platform::kAutomationService), QStringLiteral("--object-path"),
                QLatin1String(Platform::kAutomationObject), QStringLiteral("--method"),
                QLatin1String(Platform::kAutomationInterface) + QStringLiteral(".ExecuteRequest"), request});
    QElapsedTimer timer;
    timer.start();
    while (client.state() != QProcess::NotRunning && !timer.hasExpired(60000)) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      client.waitForFinished(20);
    }
    return QString::fromUtf8(client.readAllStandardOutput()).trimmed();
  };
  const auto settle = [](const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && !timer.hasExpired(60000))
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
  };

  EXPECT_EQ(call(QStringLiteral("OpenServer")), QStringLiteral("('Reply: 2.20',)"));
  // The client's exit may be seen while its call is still being awaited.
  EXPECT_EQ(calls.value(0), QStringLiteral("open"));
  EXPECT_TRUE(settle([this] { return calls.contains(QStringLiteral("restore")); }))
      << "the client went without closing: its count is given up";
  EXPECT_EQ(calls, (QStringList{QStringLiteral("open"), QStringLiteral("restore")}));
  EXPECT_EQ(call(QStringLiteral("GetChapterCountForBook KJV Genesis")), QStringLiteral("('Reply: 50',)"))
      << "the server stays open";
  EXPECT_EQ(call(QStringLiteral("CloseServer")), QStringLiteral("('Reply: CloseServer',)"));
  EXPECT_EQ(calls.count(QStringLiteral("close")), 1) << "no client holds the server open: the program closes";

  // A client still connected keeps the program open against another's close.
  calls.clear();
  const QDBusConnection holder = bus.Connect(QStringLiteral("holder"));
  QDBusMessage open = QDBusMessage::createMethodCall(
      QLatin1String(Platform::kAutomationService), QLatin1String(Platform::kAutomationObject),
      QLatin1String(Platform::kAutomationInterface), QStringLiteral("ExecuteRequest"));
  open.setArguments({QStringLiteral("OpenServer")});
  EXPECT_EQ(holder.call(open, QDBus::BlockWithGui, 20000).arguments().value(0).toString(),
            QStringLiteral("Reply: 2.20"));
  EXPECT_EQ(call(QStringLiteral("CloseServer")), QStringLiteral("('Reply: CloseServer',)"));
  EXPECT_FALSE(calls.contains(QStringLiteral("close")));
  EXPECT_EQ(ServerOpenCount(holder.baseService()), 1);
  Platform::StopAutomationService();
}

}  // namespace
