// A reader's long session on a real X server with a window manager: the
// same things done many times over, and what the process holds afterwards
// (open files, widgets, X windows, the lists it keeps) no more than after
// the first few rounds. The figures of each walk are printed, so that a run
// by hand shows how the footprint moves.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <functional>

#include "core/KeyRtns.h"
#include "shell/Desktop.h"
#include "shell/Env.h"
#include "tests/shell/JourneyFixture.h"

namespace {

constexpr int32_t kStrongsFaith = 4102;  // Greek pistis
constexpr int32_t kStrongsLight = 216;   // Hebrew 'owr

// What the process holds at one moment.
struct Footprint {
  int files = 0;     // open file descriptors
  int widgets = 0;   // live widgets of the application
  int objects = 0;   // objects under the top-level widgets (actions, timers, ...)
  int xWindows = 0;  // windows in the X server's tree
  long rssKb = 0;    // resident memory

  static Footprint Now() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    Footprint now;
    now.files =
        static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
    now.widgets = static_cast<int>(QApplication::allWidgets().size());
    for (QWidget* top : QApplication::topLevelWidgets())
      now.objects += 1 + static_cast<int>(top->findChildren<QObject*>().size());
    QProcess tree;
    tree.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    if (tree.waitForFinished(20000))
      now.xWindows = static_cast<int>(tree.readAllStandardOutput().count('\n'));
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
      for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) now.rssKb = line.mid(6).trimmed().split(' ').first().toLong();
      }
    }
    return now;
  }
  std::string Text() const {
    return QStringLiteral("fds %1, widgets %2, objects %5, X windows %3, RSS %4 kB")
        .arg(files)
        .arg(widgets)
        .arg(xWindows)
        .arg(rssKb)
        .arg(objects)
        .toStdString();
  }
};

void Report(const char* walk, const Footprint& before, const Footprint& after) {
  std::printf("[ figures  ] %s\n             before: %s\n             after:  %s\n", walk,
              before.Text().c_str(), after.Text().c_str());
}

class LongSession : public Journey {
 protected:
  // The topical Bible and the commentary besides the fixture's modules.
  void SetUp() override {
    Journey::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    AddTopicsAndCommentary();
  }
  static int32_t Module(const char* name) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    return BibleCtl->FindActiveModule(QLatin1String(name)) ? BibleCtl->GetModuleNotePtr() : -1;
  }
  // Fifty rounds of the windows `open` makes, each closed again: after the
  // first rounds, which settle caches and histories, the process must hold
  // no more files, widgets, objects or X windows than before.
  void OpenAndCloseFiftyTimes(const char* walk, const std::function<QList<QPointer<TMdiChild>>(int)>& open) {
    const auto round = [&](int n) {
      const QList<QPointer<TMdiChild>> opened = open(n);
      Settle();
      for (const QPointer<TMdiChild>& window : opened) {
        ASSERT_FALSE(window.isNull());
        window->close();
      }
      Settle();
      for (const QPointer<TMdiChild>& window : opened)
        ASSERT_TRUE(window.isNull()) << "a closed window stays";
    };
    for (int n = 0; n < 3; ++n) round(n);
    const Footprint before = Footprint::Now();
    for (int n = 3; n < 50; ++n) {
      round(n);
      if (HasFatalFailure()) return;
    }
    const Footprint after = Footprint::Now();
    Report(walk, before, after);
    EXPECT_EQ(ShownTextWindows().size(), 1);
    EXPECT_LE(after.files, before.files);
    EXPECT_LE(after.widgets, before.widgets);
    EXPECT_LE(after.objects, before.objects);
    if (before.xWindows > 0) {
      EXPECT_LE(after.xWindows, before.xWindows);
    }
  }

  // Deferred deletes done and the windows laid out.
  static void Settle() {
    for (int pass = 0; pass < 5; ++pass) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
  }
};

// A passage, both lexicons and the cross references opened in windows of
// their own and closed again, fifty times: afterwards no file, widget or X
// window is held that the first rounds did not hold.
TEST_F(LongSession, TextWindowsOpenedAndClosedFiftyTimesLeaveNothingBehind) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  main_->SetNewWindowFlg(true);
  const int32_t kjv = Module("KJV");
  const int32_t greek = Module("StrongsG");
  const int32_t hebrew = Module("StrongsH");
  ASSERT_GE(kjv, 0);
  ASSERT_GE(greek, 0);
  ASSERT_GE(hebrew, 0);
  const auto open = [&](int n) {
    QList<QPointer<TMdiChild>> opened;
    opened << TB_Text(passage, kJohn3v16 + n % 20, kjv, {}, 0);
    opened << TB_Note(passage, QString(), GRK, greek, kStrongsFaith + n % 5, QString(), false);
    opened << TB_Note(passage, QString(), HEB, hebrew, kStrongsLight + n % 5, QString(), false);
    opened << TB_Xref(passage, {3, kJohn3v16 - 1, kJohn3v16 + 2, 1}, kjv, kJohn3v16, 0, {}, false, false,
                      QStringLiteral("John 3:16"));
    return opened;
  };
  OpenAndCloseFiftyTimes("50 rounds of four text windows opened and closed", open);
}

// The topical Bible, the commentary and both lexicons opened in windows
// of their own and closed again, fifty times each: afterwards the process
// holds no more files, widgets or X windows than after the first rounds.
TEST_F(LongSession, NoteWindowsOfEveryKindOpenedAndClosedFiftyTimesLeaveNothingBehind) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  main_->SetNewWindowFlg(true);
  const int32_t topics = Module("Nave");
  const int32_t commentary = Module("MHCC");
  const int32_t greek = Module("StrongsG");
  const int32_t hebrew = Module("StrongsH");
  ASSERT_GE(topics, 0);
  ASSERT_GE(commentary, 0);
  ASSERT_GE(greek, 0);
  ASSERT_GE(hebrew, 0);
  const auto open = [&](int n) {
    QList<QPointer<TMdiChild>> opened;
    opened << TB_Note(passage, QString(), TPC, topics, 1 + n % 7, QString(), false);
    opened << TB_Note(passage, QString(), NTS, commentary, kJohn3v16 + n % 20, QString(), false);
    opened << TB_Note(passage, QString(), GRK, greek, kStrongsFaith + n % 5, QString(), false);
    opened << TB_Note(passage, QString(), HEB, hebrew, kStrongsLight + n % 5, QString(), false);
    return opened;
  };
  OpenAndCloseFiftyTimes("50 rounds of the topics, the commentary and both lexicons opened and closed", open);
}

// Go to Passage two hundred times through the dialog into the same
// window: the window's history keeps its ten newest places, the dialog's
// list of typed references its sixteen newest, and Esc walks the history
// back to the places last visited.
TEST_F(LongSession, GoToPassageTwoHundredTimesKeepsTheHistoriesBounded) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  const QPointer<TMdiChild> watched(passage);
  // Taken once the history is full: from then on nothing may grow.
  Footprint before;
  QAction* goTo = main_->MainMenu()->Item(QStringLiteral("ViewPassage"));
  std::vector<int32_t> visited;
  for (int n = 0; n < 200; ++n) {
    if (n == 20) before = Footprint::Now();
    const QString reference = QStringLiteral("Psalm %1:1").arg(1 + n % 150);
    bool walked = false;
    InDialog<TShowPass>(
        [&](TShowPass& dialog) {
          dialog.DLWindow()->setChecked(false);
          dialog.DLText()->setCurrentText(reference);
          dialog.CmdOK()->click();
        },
        walked);
    goTo->trigger();
    ASSERT_TRUE(CameAndWent(walked, "Go to Passage"));
    ASSERT_FALSE(watched.isNull());
    const int32_t verse = ReferencePassageToVerseNumber(VSN, 0, reference);
    ASSERT_TRUE(X11::WaitFor([&] { return passage->CurrentVerse() == verse; }))
        << reference.toStdString() << ": " << passage->CurrentVerse();
    visited.push_back(verse);
  }
  const Footprint after = Footprint::Now();
  Report("200 Go to Passage", before, after);
  EXPECT_EQ(ShownTextWindows().size(), 1);
  EXPECT_LE(after.files, before.files);
  EXPECT_LE(after.widgets, before.widgets);
  EXPECT_LE(after.objects, before.objects);
  EXPECT_EQ(passage->NoteStack.size(), 10u);
  EXPECT_EQ(KeyEntries(ktVSN).size(), kKeyHistoryLength);
  // Esc goes back through the places just left, newest first.
  for (int back = 2; back <= 4; ++back) {
    ClickInto(*passage);
    ASSERT_TRUE(X11::Key(QStringLiteral("Escape")));
    const int32_t expected = visited[visited.size() - static_cast<size_t>(back)];
    EXPECT_TRUE(X11::WaitFor([&] { return passage->CurrentVerse() == expected; }))
        << passage->CurrentVerse() << " instead of " << expected;
  }
}

// Fifty searches one after another, words, boolean and proximity queries,
// each shown in the search window and its first hit opened: one search
// window, a history within its fifty entries and nothing else left behind.
TEST_F(LongSession, FiftySearchesAndTheirHitsLeaveOneSearchWindow) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  const QStringList queries = {QStringLiteral("faith"),         QStringLiteral("love & truth"),
                               QStringLiteral("grace | mercy"), QStringLiteral("light @3 darkness"),
                               QStringLiteral("spirit"),        QStringLiteral("water & (wine | bread)")};
  QAction* search = main_->MainMenu()->Item(QStringLiteral("SearchForPhrase"));
  Footprint before;
  TMdiChild* results = nullptr;
  for (int n = 0; n < 50; ++n) {
    if (n == 3) before = Footprint::Now();
    const QString query = queries[n % queries.size()];
    bool walked = false;
    InDialog<TSearchDialog>(
        [&](TSearchDialog& dialog) {
          dialog.WordSearch()->setChecked(true);
          dialog.SchWindow()->setChecked(false);
          dialog.DLText()->setCurrentText(query);
          dialog.CmdOK()->click();
        },
        walked);
    search->trigger();
    ASSERT_TRUE(CameAndWent(walked, "the search dialog"));
    ASSERT_TRUE(X11::WaitFor([&] {
      results = TextWindow(ctSCH);
      return results != nullptr && results->ChildCaption.contains(query.section(QLatin1Char(' '), 0, 0));
    })) << query.toStdString();
    ASSERT_GT(results->VerseList[0], 0) << query.toStdString();
    // The first hit opened in the passage window.
    passage->FormRefresh(results->VerseList[1]);
  }
  const Footprint after = Footprint::Now();
  Report("50 searches", before, after);
  int searchWindows = 0;
  for (TMdiChild* window : ShownTextWindows()) searchWindows += window->FormId == ctSCH ? 1 : 0;
  EXPECT_EQ(searchWindows, 1);
  EXPECT_LE(results->NoteStack.size(), 50u);
  EXPECT_LE(after.files, before.files);
  EXPECT_LE(after.widgets, before.widgets);
}

// The desktop saved and loaded twenty times: the file keeps its size, each
// window comes back once and in its place.
TEST_F(LongSession, DesktopSavedAndLoadedTwentyTimesStaysTheSame) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  main_->SetNewWindowFlg(true);
  const int32_t kjv = Module("KJV");
  ASSERT_NE(TB_Text(passage, kJohn3v16, kjv, {}, 0), nullptr);
  ASSERT_NE(TB_Note(passage, QString(), GRK, Module("StrongsG"), kStrongsFaith, QString(), false), nullptr);
  Settle();
  const auto places = [this] {
    QStringList result;
    for (TMdiChild* window : ShownTextWindows()) {
      // As the window manager has framed it: a load's windows are new and
      // on a busy machine their frames come a while after they show.
      const QRect bounds = X11::FramedGeometry(window);
      result << QStringLiteral("%1 %2 %3,%4 %5x%6")
                    .arg(window->FormId)
                    .arg(window->CurrentVerse())
                    .arg(bounds.left())
                    .arg(bounds.top())
                    .arg(bounds.width())
                    .arg(bounds.height());
    }
    result.sort();
    return result.join(QStringLiteral(" | ")).toStdString();
  };
  const QString path = GetDeskTopPath(main_->FDesktopTitle);
  EnvDeskTopSave(path);
  LoadDesktop(main_->FDesktopTitle, false);
  Settle();
  const std::string firstPlaces = places();
  // Each save raises the run number of line 1; the rest stays as it was.
  const auto withoutRunNumber = [&path] {
    QStringList lines = QString::fromLatin1(TestSupport::ReadAll(path)).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty()) lines.removeFirst();
    return lines;
  };
  const QStringList firstLines = withoutRunNumber();
  const Footprint before = Footprint::Now();
  // Each round saves straight after its load, before the window manager
  // may have framed the new windows: the places written must not depend on
  // that.
  for (int n = 0; n < 20; ++n) {
    LoadDesktop(main_->FDesktopTitle, false);
    Settle();
    EnvDeskTopSave(path);
    ASSERT_EQ(withoutRunNumber(), firstLines) << "save " << n + 1;
    ASSERT_EQ(places(), firstPlaces) << "load " << n + 1;
  }
  const Footprint after = Footprint::Now();
  Report("20 desktop saves and loads", before, after);
  EXPECT_EQ(withoutRunNumber(), firstLines);
  EXPECT_EQ(ShownTextWindows().size(), 3);
  EXPECT_LE(after.files, before.files);
  EXPECT_LE(after.widgets, before.widgets);
}

}  // namespace
