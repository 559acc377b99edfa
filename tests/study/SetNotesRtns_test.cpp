// The Select Notes dialog's decisions over a catalogue of two Bibles, a
// book and two dictionaries: which tabs show, what a tab lists, and what
// leaving a tab writes.
#include "study/SetNotesRtns.h"

#include "platform/Boxes.h"
#include "tests/modules/DictionaryFixture.h"

namespace {

// ApplyNotesTab writes to the catalogue and to the globals DefaultVersion and AltVersions, so the
// fixture builds a new catalogue for each test and restores both globals. KJV has note pointer 0
// and WEB has 1, the numbers the tests use.
class SelectNotesTabs : public DictionaryTest {
 protected:
  void SetUp() override {
    DictionaryTest::SetUp();
    AddBible(*BibleCtl, QStringLiteral("WEB"));
    AddDictionary(QStringLiteral("Easton"), WordIndex(2));
    AddDictionary(QStringLiteral("Smith"), WordIndex(2));
    AddTopic(QStringLiteral("Nave"), mcBook, {QStringLiteral("Aaron")});
    // Selects the modules added so far, which is why the lists start out ticked; a test that adds
    // a module later selects it itself.
    BibleCtl->SetSelected(true);
    savedDefault_ = DefaultVersion;
    savedAlternates_ = AltVersions;
    DefaultVersion = 0;
  }
  void TearDown() override {
    DefaultVersion = savedDefault_;
    AltVersions = savedAlternates_;
    DictionaryTest::TearDown();
  }
  // Adds a plus to the abbreviation of a ticked item, so one comparison covers the order of the
  // list and its ticks.
  static QStringList Lines(const std::vector<TNotesItem>& items) {
    QStringList lines;
    for (const TNotesItem& item : items)
      lines << item.abbreviation + (item.checked ? QStringLiteral("+") : QString());
    return lines;
  }
  // The Set calls act on the module just added, so they have to stand between the adding and
  // EndAccess. A failed ASSERT leaves this helper only, not the test that called it.
  static void AddNotes(const QString& abbreviation) {
    ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(abbreviation, mcNotes));
    BibleCtl->SetModuleCode(mcNotes);
    BibleCtl->SetModulePath(UDPath + abbreviation);
    BibleCtl->SetModuleTitle(abbreviation + QStringLiteral(" title"));
    BibleCtl->SetModuleSelected(true);
    BibleCtl->EndAccess();
  }
  static bool Selected(uint8_t /*noteType*/, const QString& abbreviation) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    // GetModuleSelected reads the module FindActiveModule has just moved to, so the order matters;
    // a module that is not found counts as not selected. The abbreviation alone decides which
    // module is read.
    return BibleCtl->FindActiveModule(abbreviation) && BibleCtl->GetModuleSelected();
  }

 private:
  TNotePtr savedDefault_ = 0;
  TAltVersion savedAlternates_;
};

TEST_F(SelectNotesTabs, OnlyTheKindsInstalledShowAndPositionsMapToThem) {
  // The array is indexed by kind, while the row of tabs counts just the kinds present. Here
  // positions 0 to 3 stand for kinds 0, 1, 3 and 5, and a position past the last tab falls back to
  // 0.
  const std::array<bool, kNotesTabCount> present = NotesTabsPresent(false);
  EXPECT_EQ(present,
            (std::array<bool, kNotesTabCount>{true, true, false, true, false, true, false, false, false}));
  EXPECT_EQ(Map2TabIndex(present, 2), ntbTopics) << "the tabs after a missing kind keep their own kinds";
  EXPECT_EQ(Map2TabIndex(present, 3), ntbDictionaries);
  EXPECT_EQ(Map2TabIndex(present, 4), 0);
  EXPECT_TRUE(NotesTabsPresent(true)[ntbShowTabs]);
}

TEST_F(SelectNotesTabs, ShowTabsDecidesOnlyTheTabsOfTheModulesItLists) {
  QStringList windowTabs{QStringLiteral("KJV"), QStringLiteral("Gone")};
  TNotesTabLists lists = LoadNotesTab(ntbShowTabs, windowTabs);
  // A tick on this tab means that the module has a window tab, not that it is selected: WEB is
  // selected in the catalogue and still comes up unticked.
  EXPECT_EQ(Lines(lists.modules), (QStringList{QStringLiteral("KJV+"), QStringLiteral("WEB")}));
  EXPECT_TRUE(lists.defaults.empty());
  lists.modules[0].checked = false;
  lists.modules[1].checked = true;
  (void)ApplyNotesTab(ntbShowTabs, lists, windowTabs);
  EXPECT_EQ(windowTabs, (QStringList{QStringLiteral("Gone"), QStringLiteral("WEB")}))
      << "the tab of a module not listed here stays";
}

TEST_F(SelectNotesTabs, LeavingATabWritesTheChecksAndTheDefault) {
  QStringList windowTabs;
  TNotesTabLists dictionaries = LoadNotesTab(ntbDictionaries, windowTabs);
  ASSERT_EQ(Lines(dictionaries.modules), (QStringList{QStringLiteral("Easton+"), QStringLiteral("Smith+")}));
  dictionaries.modules[0].checked = false;
  dictionaries.modules[1].checked = false;
  // The default row counts within lists.defaults. Applying the tab selects the default module even
  // though its own tick was removed, so the default dictionary cannot end up unselected.
  dictionaries.defaultRow = 1;  // Smith: ticked because it is the default
  (void)ApplyNotesTab(ntbDictionaries, dictionaries, windowTabs);
  EXPECT_FALSE(Selected(TPC, QStringLiteral("Easton")));
  EXPECT_TRUE(Selected(TPC, QStringLiteral("Smith")));
  EXPECT_EQ(BibleCtl->DefaultDictionary(), dictionaries.defaults[1].notePtr);
  // Topics and dictionaries share the note type TPC, so writing the dictionaries must touch the
  // listed modules and not the whole type.
  EXPECT_TRUE(Selected(TPC, QStringLiteral("Nave"))) << "another kind of the note type keeps its mark";

  AltVersions = {1};
  TNotesTabLists versions = LoadNotesTab(ntbVersions, windowTabs);
  // Row -1 means that no default is highlighted; it must leave DefaultVersion alone and not be
  // used as an index.
  versions.defaultRow = -1;
  EXPECT_FALSE(ApplyNotesTab(ntbVersions, versions, windowTabs).defaultBibleChanged)
      << "no default: the Bible stays";
  EXPECT_EQ(DefaultVersion, 0);
  versions.defaultRow = 1;  // WEB
  EXPECT_TRUE(ApplyNotesTab(ntbVersions, versions, windowTabs).defaultBibleChanged);
  EXPECT_EQ(DefaultVersion, 1);
  EXPECT_TRUE(AltVersions.empty()) << "the new default Bible is no alternate";

  // WEB is made an alternate again, because the step before removed it. This time KJV becomes the
  // default, so the removal can come only from the missing tick on WEB.
  AltVersions = {1};
  versions.defaultRow = 0;
  versions.modules[1].checked = false;
  (void)ApplyNotesTab(ntbVersions, versions, windowTabs);
  EXPECT_TRUE(AltVersions.empty()) << "a Bible unticked leaves the alternates";
  EXPECT_TRUE(LoadNotesTab(ntbAlternates, windowTabs).modules.size() == 1u)
      << "only Bibles ticked are alternates";
}

// The verse annotations' store is a notes module of the program's own.
TEST_F(SelectNotesTabs, TheAnnotationsStoreIsOnNoList) {
  QStringList windowTabs;
  // The store alone must not bring up the Notes tab. It is also missing from the defaults and from
  // the window tabs list below, where MyNotes does appear.
  AddNotes(QStringLiteral("SysMrk"));
  EXPECT_FALSE(NotesTabsPresent(false)[ntbNotes]) << "no notes of the reader's";
  AddNotes(QStringLiteral("MyNotes"));
  EXPECT_TRUE(NotesTabsPresent(false)[ntbNotes]);
  TNotesTabLists notes = LoadNotesTab(ntbNotes, windowTabs);
  EXPECT_EQ(Lines(notes.modules), QStringList{QStringLiteral("MyNotes+")});
  ASSERT_EQ(notes.defaults.size(), 1u);
  EXPECT_EQ(Lines(LoadNotesTab(ntbShowTabs, windowTabs).modules),
            (QStringList{QStringLiteral("KJV"), QStringLiteral("MyNotes"), QStringLiteral("WEB")}));

  notes.modules[0].checked = false;
  (void)ApplyNotesTab(ntbNotes, notes, windowTabs);
  EXPECT_FALSE(Selected(NTS, QStringLiteral("MyNotes")));
  // The store is selected but not listed, so applying the tab has to write the listed modules one
  // by one; clearing the type first would deselect it.
  EXPECT_TRUE(Selected(NTS, QStringLiteral("SysMrk"))) << "leaving the tab leaves the store alone";
}

// A Bible in the old combined format ticked as a version or an alternate
// is warned about (message 356); elsewhere it is not.
TEST_F(SelectNotesTabs, ACombinedBibleTickedAsAVersionIsWarnedAbout) {
  {
    // The block ends the cursor's scope before the lists are loaded. Module index 1 is what makes
    // WEB count as a Bible in the combined format here.
    ScopedCatalogueCursor cursor(BibleCtl.get());
    ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("WEB")));
    BibleCtl->SetModuleIndex(1);
    BibleCtl->EndAccess();
  }
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam scope(&boxes);
  QStringList windowTabs;
  // The cases share one catalogue, so their order matters: the Alternates tab lists ticked Bibles
  // only, and the last case unticks WEB. KJV is ticked throughout and causes no box.
  const struct {
    int tab;
    bool ticked;
    size_t boxes;
  } cases[] = {
      {ntbVersions, true, 1}, {ntbAlternates, true, 1}, {ntbShowTabs, true, 0}, {ntbVersions, false, 0}};
  for (const auto& c : cases) {
    boxes.shown.clear();
    TNotesTabLists lists = LoadNotesTab(c.tab, windowTabs);
    for (TNotesItem& item : lists.modules)
      item.checked = item.abbreviation == QStringLiteral("KJV") || c.ticked;
    (void)ApplyNotesTab(c.tab, lists, windowTabs);
    ASSERT_EQ(boxes.shown.size(), c.boxes) << c.tab << " " << c.ticked;
    if (c.boxes == 0) continue;
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("old combined format")))
        << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("WEB"))) << boxes.shown[0].text.toStdString();
  }
}

}  // namespace
