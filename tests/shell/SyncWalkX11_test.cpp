// Four windows scrolled together by keys on a real X server: two Bibles,
// the commentary and the cross references stay on the verse the reader is
// at (the commentary on the section that covers it) at every step.
#include <QElapsedTimer>
#include <cstdio>

#include "display/DispXref.h"
#include "modules/Common.h"
#include "tests/shell/JourneyFixture.h"

namespace {

class SyncWalk : public Journey {
 protected:
  // The second Bible and the commentary besides the fixture's modules.
  void SetUp() override {
    Journey::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    QString error;
    CopyCompiledModule(TestSupport::CompiledBundledBible(QStringLiteral("WEB"), error), error,
                       program_ + QStringLiteral("WEB/"));
    CopyCompiledNoteSet(QStringLiteral("MHCC"), program_ + QStringLiteral("MHCC/"));
  }
  static int32_t Module(const char* name) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    return BibleCtl->FindActiveModule(QLatin1String(name)) ? BibleCtl->GetModuleNotePtr() : -1;
  }
  struct Windows {
    TMdiChild* kjv = nullptr;
    QPointer<TMdiChild> web;
    QPointer<TMdiChild> commentary;
    QPointer<TMdiChild> xrefs;
  };
  // Whether every follower is where the reader's window is.
  // A verse without cross references leaves the cross-reference window
  // where it was.
  static bool HasCrossReferences(const TMdiChild& window, int32_t verse) {
    THT item;
    return DispXref_CrossReferences(window, verse, item) && !item.verseList.empty() && item.verseList[0] >= 1;
  }
  static bool InStep(const Windows& w, int32_t verse, int32_t commentaryModule) {
    const int32_t section = SmartNoteMTst(NTS, commentaryModule, verse);
    return w.web->CurrentVerse() == verse &&
           (w.xrefs->XrefVerseNo == verse || !HasCrossReferences(*w.kjv, verse)) &&
           (section <= 0 || w.commentary->NoteNmbr == section);
  }
  // Keys pressed in the reader's window from `from` until it reaches
  // `last`; the steps where a follower was not in step, and the slowest
  // step of each tenth of the walk.
  void Walk(Windows& w, const QString& from, const QString& last, const QString& key,
            int32_t commentaryModule) {
    GoTo(*w.kjv, from);
    if (HasFatalFailure()) return;
    const int32_t end = ReferencePassageToVerseNumber(VSN, 0, last);
    int steps = 0;
    int behind = 0;
    QList<qint64> times;
    while (w.kjv->CurrentVerse() < end) {
      const int32_t before = w.kjv->CurrentVerse();
      QElapsedTimer step;
      step.start();
      ASSERT_TRUE(X11::Key(key));
      ASSERT_TRUE(X11::WaitFor([&] { return w.kjv->CurrentVerse() != before; }, 10000))
          << "the window stopped at " << before;
      const int32_t verse = w.kjv->CurrentVerse();
      ASSERT_GT(verse, before) << "the reader's window jumped back";
      ASSERT_FALSE(w.web.isNull() || w.commentary.isNull() || w.xrefs.isNull()) << "a follower closed";
      if (!X11::WaitFor([&] { return InStep(w, verse, commentaryModule); }, 5000)) {
        if (++behind <= 10)
          ADD_FAILURE() << "at " << verse << ": WEB " << w.web->CurrentVerse() << ", commentary "
                        << w.commentary->NoteNmbr << " (section "
                        << SmartNoteMTst(NTS, commentaryModule, verse) << "), cross references "
                        << w.xrefs->XrefVerseNo;
      }
      times << step.elapsed();
      ++steps;
    }
    std::printf("[ figures  ] %s to %s by %s: %d steps, %d out of step; ms per step by tenths:",
                qPrintable(from), qPrintable(last), qPrintable(key), steps, behind);
    const int tenth = std::max(1, static_cast<int>(times.size()) / 10);
    for (int i = 0; i < times.size(); i += tenth) {
      qint64 most = 0;
      for (int j = i; j < std::min(static_cast<int>(times.size()), i + tenth); ++j)
        most = std::max(most, times[j]);
      std::printf(" %lld", static_cast<long long>(most));
    }
    std::printf("\n");
    std::fflush(stdout);
  }
};

TEST_F(SyncWalk, FourWindowsFollowTheReaderVerseByVerseAndPageByPage) {
  TMdiChild* kjv = Begin();
  ASSERT_NE(kjv, nullptr);
  const int32_t web = Module("WEB");
  const int32_t mhcc = Module("MHCC");
  ASSERT_GE(web, 0);
  ASSERT_GE(mhcc, 0);
  main_->SetNewWindowFlg(true);
  Windows w;
  w.kjv = kjv;
  w.web = TB_Text(kjv, kJohn3v16, web, {}, 0);
  w.commentary = TB_Note(kjv, QString(), NTS, mhcc, kJohn3v16, QString(), false);
  ASSERT_FALSE(w.web.isNull() || w.commentary.isNull());
  main_->SetNewWindowFlg(false);
  ChooseFromMenu(QStringLiteral("WindowSynchroniseScrolling"));
  ASSERT_TRUE(X11::WaitFor([&] { return main_->FSyncScrolling; }));
  // The cross references of the verse at the caret, from the window's tool
  // bar; a cross-reference window follows only once the reader asks it to.
  GoTo(*kjv, QStringLiteral("3Jo 1:1"));
  ClickButton(kjv->ToolBarButtons[TBXrefs]);
  ASSERT_TRUE(X11::WaitFor([&] {
    int32_t cursor = 0;
    TMdiChild* window = nullptr;
    while (GetChild(cursor, window)) {
      if (window->FormId == ctXRF && window->isVisible()) w.xrefs = window;
    }
    return !w.xrefs.isNull();
  })) << "no cross-reference window";
  ChooseFromPopUp(*w.xrefs, QPoint(120, 8), PopMenuSyncScroll);
  ASSERT_TRUE(X11::WaitFor([&] { return w.xrefs->GetSyncScrolling(); }));
  ClickInto(*kjv);
  // Where the two Bibles number the verses differently, a chapter walked
  // verse by verse, and the longest psalm page by page.
  Walk(w, QStringLiteral("3Jo 1:1"), QStringLiteral("3Jo 1:14"), QStringLiteral("Down"), mhcc);
  Walk(w, QStringLiteral("Ro 16:1"), QStringLiteral("Ro 16:27"), QStringLiteral("Down"), mhcc);
  Walk(w, QStringLiteral("Ps 119:1"), QStringLiteral("Ps 119:176"), QStringLiteral("Next"), mhcc);
}

}  // namespace
