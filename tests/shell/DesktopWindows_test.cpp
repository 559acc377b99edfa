// The text windows of a desktop through the real windows of the started
// workstation with a second Bible: windows of every kind there is (a
// passage, a passage with Strong's numbers and the second Bible beside it,
// search results, cross references, a dictionary entry, notes and a
// picture), each placed and scrolled, are saved into the desktop, closed
// and made again from it as they were, and the desktop saved again is the
// same file.
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <algorithm>

#include "core/DLLMisc.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "display/DispImg.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "display/SrchXref.h"
#include "display/Tiling.h"
#include "modules/BibleCtl.h"
#include "shell/Desktop.h"
#include "shell/Env.h"
#include "shell/MdiForm.h"
#include "study/SearchRtns.h"
#include "study/SetNotesRtns.h"
#include "tests/shell/WholeStartFixture.h"

namespace {

constexpr int32_t kJohn3v16 = 26137;
constexpr int32_t kPsalm23v1 = 14237;
constexpr int32_t kRomans5v1 = 28033;
constexpr int32_t kJude1v3 = 30676;
constexpr int32_t kStrongsFaith = 4102;  // Greek pistis

class DesktopWindows : public WholeStartFixture {
 protected:
  void SetUp() override {
    WholeStartFixture::SetUp();
    if (HasFatalFailure()) return;
    QString error;
    CopyCompiledModule(TestSupport::CompiledKjvSample(error), error, program_ + QStringLiteral("KJVS/"));
  }

  static int32_t Module(const char* name) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    return BibleCtl->FindActiveModule(QLatin1String(name)) ? BibleCtl->GetModuleNotePtr() : -1;
  }

  // Every open text window's record as the desktop writes it, in the order
  // the windows were made.
  static QList<QStringList> Records() {
    QList<QStringList> records;
    int32_t cursor = 0;
    TMdiChild* window = nullptr;
    while (GetChild(cursor, window)) records << EnvChildSave(RecordOfWindow(*window));
    return records;
  }

  static void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }

  // The workstation started with its one text window: that window's record
  // as its desktop writes it, and the desktop saved and read back. The
  // record is empty when the start failed.
  struct TSavedOneWindow {
    QString path;
    QStringList lines;
    QStringList record;
  };
  TSavedOneWindow StartAndSaveDesktopOfOneWindow() {
    TSavedOneWindow saved;
    const TMdiForm* main = Start();
    EXPECT_NE(main, nullptr);
    if (main == nullptr) return saved;
    const QList<TMdiChild*> shown = ShownTextWindows();
    EXPECT_EQ(shown.size(), 1);
    if (shown.isEmpty()) return saved;
    saved.record = EnvChildSave(RecordOfWindow(*shown.first()));
    saved.path = GetDeskTopPath(main->FDesktopTitle);
    EnvDeskTopSave(saved.path);
    EXPECT_TRUE(LoadFromFile(saved.lines, saved.path));
    return saved;
  }

  // The desktop file without its run number, which every save raises.
  static QStringList SavedDesktop(const QString& path) {
    QStringList lines;
    EXPECT_TRUE(LoadFromFile(lines, path));
    if (!lines.isEmpty() && lines[0].startsWith(QLatin1String("RunNumber="))) lines.removeFirst();
    return lines;
  }

  // The reader ticks the second Bible on the Versions page of Select Notes
  // and then on its Alternates page, as the parallel version of the
  // default one.
  static bool ChooseAlternate(const QString& name) {
    QStringList tabs = MdiFormWindow()->FWindowTabModules;
    for (const int tab : {ntbVersions, ntbAlternates}) {
      TNotesTabLists lists = LoadNotesTab(tab, tabs);
      bool listed = false;
      for (TNotesItem& item : lists.modules) {
        if (item.abbreviation != name) continue;
        item.checked = listed = true;
      }
      if (!listed) return false;
      (void)ApplyNotesTab(tab, lists, tabs);
    }
    return true;
  }
};

TEST_F(DesktopWindows, SevenWindowsOfEveryKindComeBackFromTheirDesktopAsTheyWere) {
  TMdiForm* main = Start();
  ASSERT_NE(main, nullptr);
  QList<TMdiChild*> shown = ShownTextWindows();
  ASSERT_EQ(shown.size(), 1);
  TMdiChild* passage = shown.first();
  const int32_t kjv = DefaultVersion;
  const int32_t kjvs = Module("KJVS");
  const int32_t strongsG = Module("StrongsG");
  const int32_t notes = Module("Notes");
  ASSERT_GE(kjvs, 0) << "the second Bible was not found at start";
  ASSERT_GE(strongsG, 0);
  ASSERT_GE(notes, 0);
  ASSERT_TRUE(ChooseAlternate(QStringLiteral("KJVS")));
  ASSERT_EQ(AltVersions, TAltVersion{kjvs});
  main->SetNewWindowFlg(true);

  // A picture beside the Greek lexicon's entries, shown for the entry by
  // the picture driver the program's start installs with the window system.
  InstallPictureDriver();
  QString pictures;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    ASSERT_TRUE(BibleCtl->FindModuleType(GRK, strongsG));
    pictures = BibleCtl->GetModuleNoteControlPath();
  }
  QImage picture(120, 90, QImage::Format_RGB32);
  picture.fill(qRgb(40, 90, 160));
  ASSERT_TRUE(picture.save(
      PathCombine(pictures, QStringLiteral("i") + FmtDec(kStrongsFaith) + QStringLiteral(".png"))));

  passage->FormRefresh(kRomans5v1);
  TMdiChild* parallel = TB_Text(passage, kJude1v3, kjv, AltVersions, dfStrongs);
  TSearchRequest request;
  request.notePtr = kjv;
  request.query = QStringLiteral("faith");
  const TSearchOutcome outcome = RunSearch(request);
  ASSERT_EQ(outcome.kind, skFound);
  CurrentVerseList = outcome.list;
  main->FSearchText = request.query;
  TMdiChild* search = TB_Srch(passage, VSN, kjv, 0, false);
  const TVerseListArray references = {3, kJohn3v16 - 1, kJohn3v16 + 2, kRomans5v1};
  TMdiChild* xrefs =
      TB_Xref(passage, references, kjv, kJohn3v16, 0, {}, false, false, QStringLiteral("John 3:16"));
  TMdiChild* dictionary = TB_Note(passage, QString(), GRK, strongsG, kStrongsFaith, QString(), false);
  TMdiChild* note = TB_Note(passage, QString(), NTS, notes, kJohn3v16, QString(), false);
  TMdiChild* image = TB_Image(QString(), -1, kStrongsFaith, GRK, strongsG, false);
  const QList<TMdiChild*> made = {passage, parallel, search, xrefs, dictionary, note, image};
  ASSERT_FALSE(made.contains(nullptr));
  Settle();
  ASSERT_EQ(ShownTextWindows().size(), 7);
  // Each in a place of its own, the search results moved on to a later hit.
  for (int i = 0; i < made.size(); ++i)
    made[i]->setGeometry(20 + 60 * i, 30 + 25 * i, 380 + 10 * i, 260 - 5 * i);
  SrchXref_ReloadAroundIndex(*search, 40);
  Settle();
  EXPECT_EQ(search->NoteNmbr, outcome.list[40]);

  const QList<QStringList> before = Records();
  ASSERT_EQ(before.size(), 7);
  const QString path = GetDeskTopPath(main->FDesktopTitle);
  EnvDeskTopSave(path);
  const QStringList saved = SavedDesktop(path);
  EXPECT_TRUE(saved.contains(QStringLiteral("DefaultAltVersion=KJVS")));
  MdiCloseAll();
  AltVersions.clear();
  Settle();
  EXPECT_TRUE(ShownTextWindows().isEmpty());

  EnvDeskTopLoad(path, false);
  LoadDesktopCompletion();
  Settle();
  shown = ShownTextWindows();
  ASSERT_EQ(shown.size(), 7);
  EXPECT_EQ(AltVersions, TAltVersion{kjvs});
  const QList<QStringList> after = Records();
  ASSERT_EQ(after.size(), before.size());
  for (int i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].join(QLatin1Char('\n')).toStdString(), before[i].join(QLatin1Char('\n')).toStdString())
        << "window " << i + 1;
  }
  // What the reader sees: the kinds, the verses and the hits.
  std::sort(shown.begin(), shown.end(),
            [](TMdiChild* a, TMdiChild* b) { return a->SequenceNo < b->SequenceNo; });
  const TChildType kinds[] = {ctVSN, ctVSN, ctSCH, ctXRF, ctNTS, ctNTS, ctIMG};
  for (int i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i]->FormId, kinds[i]) << "window " << i + 1;
  EXPECT_EQ(shown[0]->NoteNmbr, kRomans5v1);
  EXPECT_EQ(shown[1]->NoteNmbr, kJude1v3);
  EXPECT_EQ(shown[1]->ChildDisplayFlags & dfStrongs, dfStrongs);
  EXPECT_EQ(shown[1]->AltVersionId, TAltVersion{kjvs});
  EXPECT_EQ(shown[2]->VerseList, outcome.list);
  EXPECT_EQ(shown[2]->NoteNmbr, outcome.list[40]);
  EXPECT_EQ(shown[3]->VerseList, references);
  EXPECT_EQ(shown[4]->NoteNmbr, kStrongsFaith);
  EXPECT_EQ(shown[5]->NoteNmbr, kJohn3v16);
  EXPECT_EQ(shown[6]->NoteNmbr, kStrongsFaith);
  EXPECT_FALSE(shown[6]->isMinimized());
  // Saved again, the desktop is the file it was.
  EnvDeskTopSave(path);
  const QStringList again = SavedDesktop(path);
  EXPECT_EQ(again.join(QLatin1Char('\n')).toStdString(), saved.join(QLatin1Char('\n')).toStdString());

  // The keyboard after a switch: the active window when it is a passage,
  // else the first window that is not minimised.
  const auto focusAfterASwitch = [](TMdiChild* active) {
    active->activateWindow();
    Settle();
    SetFocusForDesktop();
    Settle();
    return GetActiveChild();
  };
  EXPECT_EQ(focusAfterASwitch(shown[1]), shown[1]);
  shown[0]->showMinimized();
  EXPECT_EQ(focusAfterASwitch(shown[3]), shown[1]);
  Stop();
}

}  // namespace

// The default desktop naming a Bible the installation lacks (its template
// may): that window is left out without a word and the rest of the desktop
// opens. A desktop of the reader's own keeps such a window (Env_test).
TEST_F(DesktopWindows, AWindowOfAModuleNotInstalledIsLeftOutAndTheRestOpens) {
  auto [path, lines, record] = StartAndSaveDesktopOfOneWindow();
  ASSERT_FALSE(record.isEmpty());
  QStringList missing = record;
  for (QString& line : missing) {
    if (line.startsWith(QLatin1String("NotePtr=")) || line.startsWith(QLatin1String("VersionId=")))
      line = line.section(u'=', 0, 0) + QStringLiteral("=GONE");
  }
  lines << missing << record;
  ASSERT_TRUE(SaveToFile(lines, path));
  boxes_.shown.clear();
  EnvDeskTopLoad(path, false);
  LoadDesktopCompletion();
  Settle();
  EXPECT_EQ(ShownTextWindows().size(), 2) << "the windows of installed modules open";
  QStringList texts;
  for (const Platform::BoxRequest& box : boxes_.shown) texts << box.text;
  EXPECT_TRUE(texts.isEmpty()) << texts.join(u'|').toStdString();
  Stop();
}

// A desktop of 300 window records: a bounded number of windows open, the
// reader is told once (the start may load a desktop twice), and a save writes
// every record back, the unopened ones too.
TEST_F(DesktopWindows, ADesktopOfThreeHundredWindowsOpensABoundedNumberAndKeepsEveryRecord) {
  constexpr int kRecords = 300;
  auto [path, lines, record] = StartAndSaveDesktopOfOneWindow();
  ASSERT_FALSE(record.isEmpty());
  for (int i = 1; i < kRecords; ++i) lines << record;
  ASSERT_EQ(lines.count(QStringLiteral("[MdiChild Form]")), kRecords);
  ASSERT_TRUE(SaveToFile(lines, path));
  boxes_.shown.clear();
  for (int load = 0; load < 2; ++load) {
    EnvDeskTopLoad(path, false);
    LoadDesktopCompletion();
    Settle();
  }
  EXPECT_EQ(ShownTextWindows().size(), kMostWindowsOnLoad);
  const auto telling =
      std::count_if(boxes_.shown.begin(), boxes_.shown.end(), [&path](const Platform::BoxRequest& box) {
        return box.text.contains(path) && box.text.contains(QStringLiteral("holds 300 windows"));
      });
  EXPECT_EQ(telling, 1);
  EnvDeskTopSave(path);
  ASSERT_TRUE(LoadFromFile(lines, path));
  EXPECT_EQ(lines.count(QStringLiteral("[MdiChild Form]")), kRecords) << "records were lost";
  // Two windows closed: the next load opens two of the others in their place.
  for (TMdiChild* window : ShownTextWindows().mid(0, 2)) window->close();
  Settle();
  EnvDeskTopSave(path);
  EnvDeskTopLoad(path, false);
  LoadDesktopCompletion();
  Settle();
  EXPECT_EQ(ShownTextWindows().size(), kMostWindowsOnLoad);
  ASSERT_TRUE(LoadFromFile(lines, path));
  EXPECT_EQ(lines.count(QStringLiteral("[MdiChild Form]")), kRecords - 2);
  Stop();
}

// A desktop saved with the Quick Study panel on comes back as it was, in
// every tiling mode of the Window menu that keeps the panel (program style
// turns it off) and without the panel too: the windows are placed beside
// the panel while it is still held back by the load, and again when the
// workstation starts with that desktop.
TEST_F(DesktopWindows, ADesktopWithOrWithoutTheQuickStudyPanelComesBackAsItWasSaved) {
  TMdiForm* main = Start();
  ASSERT_NE(main, nullptr);
  QList<TMdiChild*> shown = ShownTextWindows();
  ASSERT_EQ(shown.size(), 1);
  main->SetNewWindowFlg(true);
  for (const int32_t verse : {kJohn3v16, kPsalm23v1, kRomans5v1})
    ASSERT_NE(TB_Text(shown.first(), verse, DefaultVersion, TAltVersion{}, 0), nullptr);
  Settle();
  ASSERT_EQ(ShownTextWindows().size(), 4);

  const auto places = [this] {
    QList<TMdiChild*> windows = ShownTextWindows();
    std::sort(windows.begin(), windows.end(),
              [](TMdiChild* a, TMdiChild* b) { return a->SequenceNo < b->SequenceNo; });
    QStringList result;
    for (TMdiChild* window : windows) {
      const QRect bounds = ChildBounds(window);
      result << QStringLiteral("%1,%2 %3x%4")
                    .arg(bounds.left())
                    .arg(bounds.top())
                    .arg(bounds.width())
                    .arg(bounds.height());
    }
    return result.join(QStringLiteral(" | ")).toStdString();
  };
  const QString path = GetDeskTopPath(main->FDesktopTitle);
  const std::string modes[] = {"", "cascade", "horizontal", "vertical", "both",
                               "", "single",  "custom",     "default"};
  for (const bool panel : {true, false}) {
    if (panel) {
      main->ActivateResourcePanel();
    } else {
      (void)main->ResourcesHide();
    }
    for (const int mode : {1, 2, 3, 4, 6, 7, 8}) {
      main->FTilingMode = mode;
      TileWindow();
      Settle();
      ASSERT_EQ(main->QuickStudyWidth() > 0, panel);
      const std::string before = places();
      EnvDeskTopSave(path);
      LoadDesktop(main->FDesktopTitle, false);
      Settle();
      EXPECT_EQ(main->QuickStudyWidth() > 0, panel) << modes[mode];
      EXPECT_EQ(places(), before) << modes[mode] << (panel ? " with the panel" : " without the panel");
    }
  }

  main->ActivateResourcePanel();
  main->FTilingMode = 3;
  TileWindow();
  Settle();
  const std::string before = places();
  Stop();
  main = Start();
  ASSERT_NE(main, nullptr);
  Settle();
  EXPECT_GT(main->QuickStudyWidth(), 0);
  EXPECT_EQ(places(), before) << "after a restart";
  Stop();
}
