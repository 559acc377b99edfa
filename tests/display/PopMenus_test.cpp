// The context menus of the text windows: the items each kind of window
// shows, the sub-menus of versions, alternates and note modules with their
// short cuts, and the history list.
#include "display/PopMenus.h"

#include <gtest/gtest.h>
#include <QMenu>

#include "display/WindowServices.h"
#include "tests/display/MenuFixture.h"

namespace {

using ContextMenus = TextWindowMenus;

// Joining the names makes order count in the comparison, and a failure prints both menus as
// readable lists.
std::string Items(const QStringList& names) {
  return names.join(QStringLiteral(", ")).toStdString();
}

// Each case pins the whole visible list in menu order, so an item that turns up in the wrong
// window fails as surely as one that is missing.
TEST_F(ContextMenus, EachWindowShowsTheItemsThatFitItsKindAndModule) {
  AddBible("KJV", true);  // Strong's numbers, footnotes and variants
  AddBible("WEB");
  AddListed("MHC", mcNotes);
  AddListed("Notes", mcNotes);
  AddListed("TSK", mcXrefs);
  AddListed("Themes", mcThemes);
  AddListed("StrongsG", mcGreek);
  AddListed("Nave", mcBook);
  // Finds a module by its abbreviation and reads its number within its own kind; that number is
  // what Window takes. FindActiveModule opens the access that GetModuleNotePtr reads through, and
  // EndAccess must close it again. EXPECT is used because ASSERT cannot stand in a lambda that
  // returns a value.
  const auto ntsIndex = [](const char* abbreviation) {
    EXPECT_TRUE(BibleCtl->FindActiveModule(QLatin1String(abbreviation)));
    const int32_t module = BibleCtl->GetModuleNotePtr();
    BibleCtl->EndAccess();
    return module;
  };
  // One window to open and the menu it must show. The kind alone does not settle the menu: notes,
  // topics and lexicon are all ctNTS and differ only in noteType.
  struct Case {
    const char* what;
    TChildType kind;
    uint8_t noteType;
    int32_t module;
    QStringList shown;
  };
  const QStringList navigation = {"Next", "Previous"};
  // ntsIndex runs while this table is being filled, so the modules must be in the catalogue before
  // this point. Among the lists, Library belongs to topics alone, Paragraph Mode to the passage
  // alone, and Word Count to search and cross references.
  const Case cases[] = {
      {"verse notes",
       ctNTS,
       NTS,
       ntsIndex("MHC"),
       {"Next",
        "Previous",
        "Select Note",
        "Context",
        "VerseList",
        "Xrefs",
        "Clipboard Copy",
        "Clipboard Append",
        "Help",
        "User Note",
        "Copy Window to Clipboard",
        "Print Window",
        "Edit Note",
        "Word Wrap",
        "Copy to Clipboard (RTF)",
        "Rotate Carousel",
        "Note Search",
        "Sync Scrolling",
        "Append to Clipboard (RTF)",
        "BookMark",
        "Next Book",
        "Next Chapter",
        "Previous Book",
        "Previous Chapter"}},
      {"topics",
       ctNTS,
       TPC,
       0,
       {"Next", "Previous", "Clipboard Copy", "Clipboard Append", "Help", "Copy Window to Clipboard",
        "Print Window", "Edit Note", "Word Wrap", "Copy to Clipboard (RTF)", "Note Search",
        "Append to Clipboard (RTF)", "BookMark", "Library"}},
      {"lexicon",
       ctNTS,
       GRK,
       0,
       {"Next", "Previous", "Select Note", "Clipboard Copy", "Clipboard Append", "Help",
        "Copy Window to Clipboard", "Print Window", "Edit Note", "Word Wrap", "Copy to Clipboard (RTF)",
        "Rotate Carousel", "Note Search", "Sync Scrolling", "Append to Clipboard (RTF)", "BookMark"}},
      {"passage",
       ctVSN,
       VSN,
       0,
       {"Next",
        "Previous",
        "Select Note",
        "VerseList",
        "Xrefs",
        "Themes",
        "Clipboard Copy",
        "Version",
        "Strongs",
        "Clipboard Append",
        "Help",
        "Footnotes",
        "Variants",
        "Print Window",
        "Edit Note",
        "Copy to Clipboard (RTF)",
        "Rotate Carousel",
        "Alternate Version",
        "Sync Scrolling",
        "Append to Clipboard (RTF)",
        "BookMark",
        "Next Book",
        "Next Chapter",
        "Previous Book",
        "Previous Chapter",
        "Paragraph Mode",
        "Annotate Bible Text"}},
      {"search",
       ctSCH,
       VSN,
       0,
       {"Next",
        "Previous",
        "Select Note",
        "Context",
        "VerseList",
        "Xrefs",
        "Themes",
        "Clipboard Copy",
        "Version",
        "Strongs",
        "Clipboard Append",
        "Help",
        "Footnotes",
        "Variants",
        "Print Window",
        "Edit Note",
        "Copy to Clipboard (RTF)",
        "Rotate Carousel",
        "Alternate Version",
        "Sync Scrolling",
        "Append to Clipboard (RTF)",
        "Word Count"}},
      {"cross references",
       ctXRF,
       VSN,
       0,
       {"Next",
        "Previous",
        "Select Note",
        "Context",
        "VerseList",
        "Xrefs",
        "Themes",
        "Clipboard Copy",
        "Version",
        "Strongs",
        "Clipboard Append",
        "Help",
        "Footnotes",
        "Variants",
        "Print Window",
        "Edit Note",
        "Copy to Clipboard (RTF)",
        "Rotate Carousel",
        "Alternate Version",
        "Sync Scrolling",
        "Append to Clipboard (RTF)",
        "Word Count",
        "Annotate Bible Text"}},
  };
  for (const Case& c : cases) {
    TMdiChild* window = Window(c.kind, c.noteType, c.module);
    window->PopMenuSetup();
    EXPECT_EQ(Items(Shown(*window)), Items(c.shown)) << c.what;
    // Commands whose tool is not installed show, disabled, and say why.
    for (int item : {PopMenuPrintWindow, PopMenuBookMark, PopMenuEdit}) {
      const QAction* action = window->PopMenuItems[static_cast<size_t>(item)];
      // BookMark is missing from the search and cross reference lists, yet it is checked there
      // too: the disabled state and the tool tip do not depend on the item being visible.
      EXPECT_FALSE(action->isEnabled()) << c.what << " " << item;
      EXPECT_TRUE(action->toolTip().startsWith(QStringLiteral("Not available in this version"))) << c.what;
    }
  }
}

// The same passage window is set up again after each change, so the test also shows that
// PopMenuSetup works out the visibility anew on every call and keeps nothing from the call before.
TEST_F(ContextMenus, PowerUserItemsAndTheSecondSeparatorFollowTheOptionsAndTheText) {
  AddBible("KJV", true);
  TMdiChild* passage = Window(ctVSN, VSN);
  main.FPowerUser = false;
  passage->PopMenuSetup();
  EXPECT_FALSE(passage->PopMenuItems[PopMenuCopyAppendRTF]->isVisible()) << "a power user's item";
  EXPECT_TRUE(passage->PopMenuItems[PopMenuCopyRTF]->isVisible());
  EXPECT_TRUE(passage->PopMenuSeparators[N2]->isVisible());

  // A right-to-left module appends nothing to the clipboard.
  main.FPowerUser = true;
  // WLC has code page 2 and reversed text. It is the second Bible added, so the window below opens
  // it as module 1.
  AddBible("WLC", false, mcBible, 2, true);
  TMdiChild* hebrew = Window(ctVSN, VSN, 1);
  hebrew->PopMenuSetup();
  for (int item : {PopMenuCopyWindow, PopMenuCopyAppend, PopMenuCopyAppendRTF})
    EXPECT_FALSE(hebrew->PopMenuItems[static_cast<size_t>(item)]->isVisible()) << item;
  EXPECT_FALSE(hebrew->PopMenuItems[PopMenuCopy]->isVisible()) << "its code page has no plain copy";

  // An open editor takes what is copied: no appending either.
  TWindowServices services;
  services.editorIsClipboardTarget = [] { return true; };
  // Installed only now, so the earlier checks ran without this editor. The passage reads left to
  // right and the power user option is on, which leaves the editor as the reason for hiding the
  // append item.
  ScopedWindowServices scope(services);
  passage->PopMenuSetup();
  EXPECT_FALSE(passage->PopMenuItems[PopMenuCopyAppendRTF]->isVisible());
  EXPECT_TRUE(passage->PopMenuItems[PopMenuCopyRTF]->isVisible());
}

// Windows name their version by its place in the catalogue, which follows the order of adding: KJV
// 0, Byz 1, WLC 2, Apo 3, Ap2 4. Adding a Bible in the middle would shift the numbers used below.
TEST_F(ContextMenus, VersionsAndAlternatesListWhatMayStandBesideTheVersion) {
  AddBible("KJV");
  AddBible("Byz", false, mcBible, 4);        // Greek: beside English
  AddBible("WLC", false, mcBible, 2, true);  // right to left
  AddBible("Apo", false, mcApocrypha);
  AddBible("Ap2", false, mcApocrypha);
  TMdiChild* english = Window(ctVSN, VSN, 0);
  english->PopMenuSetup();
  // The window's own version is left out of its list, and so are both Apocrypha modules. WLC is
  // offered as a version but drops out of the alternates on the next line.
  EXPECT_EQ(Captions(english->TPopMenus[pmlVersions]), (QStringList{"Byz - Byz title", "WLC - WLC title"}));
  EXPECT_EQ(Captions(english->TPopMenus[pmlAltVersions]), QStringList{"Byz - Byz title"});

  // The Hebrew version lists the others as versions, none as an alternate:
  // its Version sub-menu shows all the same.
  TMdiChild* hebrew = Window(ctVSN, VSN, 2);
  hebrew->PopMenuSetup();
  EXPECT_EQ(Captions(hebrew->TPopMenus[pmlVersions]), (QStringList{"KJV - KJV title", "Byz - Byz title"}));
  EXPECT_TRUE(hebrew->PopMenuItems[PopMenuVrsn]->isVisible());
  EXPECT_FALSE(hebrew->PopMenuItems[PopMenuAltVrsn]->isVisible());

  // The Apocrypha stands only beside the Apocrypha.
  TMdiChild* apocrypha = Window(ctVSN, VSN, 3);
  apocrypha->PopMenuSetup();
  EXPECT_EQ(Captions(apocrypha->TPopMenus[pmlAltVersions]), QStringList{"Ap2 - Ap2 title"});

  // The default version is checked; a chosen alternate is checked.
  DefaultVersion = 1;
  // Both the default and the alternate now name version 1, Byz. In the sub-menus Byz is item 0,
  // because KJV, the window's own version, takes no place there.
  english->AltVersionId = {1};
  english->PopMenuSetup();
  EXPECT_TRUE(english->TPopMenus[pmlVersions][0]->isChecked());
  EXPECT_TRUE(english->TPopMenus[pmlAltVersions][0]->isChecked());
  EXPECT_TRUE(english->PopMenuItems[PopMenuShowPrimaryVersion]->isVisible()) << "with alternates shown";
  // DefaultVersion is global, so it is put back for the tests that follow.
  DefaultVersion = 0;
}

// Twelve modules are two more than there are digits: N0 to N9 get Ctrl+0 to Ctrl+9, while N10 and
// N11 stay without a short cut.
TEST_F(ContextMenus, OnlyTheFirstTenTabModulesGetDigitShortCuts) {
  AddBible("KJV");
  for (int i = 0; i < 12; ++i) {
    const QByteArray name = "N" + QByteArray::number(i);
    AddListed(name.constData(), mcNotes);
    // The tab list is filled in the same order as the catalogue, so item i of the sub-menu is also
    // entry i of the tab list.
    main.FWindowTabModules << QString::fromLatin1(name);
  }
  TMdiChild* notes = Window(ctNTS, NTS, 0);
  notes->PopMenuSetup();
  // A reference, not a copy: the second PopMenuSetup below changes the menu, and items must then
  // show the new state.
  const std::vector<QAction*>& items = notes->TPopMenus[pmlNotes];
  // Stops the test here if the count is wrong, since the loop below indexes all twelve items.
  ASSERT_EQ(Captions(items).size(), 12);
  for (int i = 0; i < 12; ++i) {
    const QKeySequence expected = i < 10 ? QKeySequence(QStringLiteral("Ctrl+%1").arg(i)) : QKeySequence();
    EXPECT_EQ(items[static_cast<size_t>(i)]->shortcut(), expected) << i;
  }
  // Modules outside the tab list get none.
  main.FWindowTabModules.clear();
  notes->PopMenuSetup();
  EXPECT_TRUE(items[0]->shortcut().isEmpty());
}

TEST_F(ContextMenus, APictureWindowOffersNoneOfTheTextItems) {
  AddBible("KJV");
  TMdiChild* picture = Window(ctIMG, IMG, 0);
  picture->PopMenuSetup();
  EXPECT_TRUE(Shown(*picture).isEmpty());
  // The picture window has its own set of four items in PopImgItems, apart from the PopMenuItems
  // that Shown found empty.
  for (int item = 0; item < 4; ++item)
    EXPECT_TRUE(picture->PopImgItems[static_cast<size_t>(item)]->isVisible());
  EXPECT_FALSE(picture->PopImgItems[PopImgPrint]->isEnabled()) << "no picture driver prints yet";
  EXPECT_TRUE(picture->PopImgItems[PopImgHelp]->isEnabled());
}

// The history is pushed oldest first and must be listed in reverse. The empty caption in the
// middle tells an entry's place in the history apart from its place in the menu.
TEST_F(ContextMenus, TheWindowListOffersTheHistoryNewestFirst) {
  AddBible("KJV");
  TMdiChild* passage = Window(ctVSN, VSN);
  for (const char* caption : {"Genesis 1:1", "", "Exodus 2:3", "John 3:16"}) {
    TState entry;
    entry.TopicCaption = QLatin1String(caption);
    passage->NoteStack.push_back(entry);
  }
  passage->PopMenuSetup();
  EXPECT_TRUE(passage->PopMenuItems[PopMenuWindowList]->isVisible());
  const std::vector<QAction*>& items = passage->TPopMenus[pmlWindowList];
  EXPECT_EQ(Captions(items), (QStringList{"John 3:16", "Exodus 2:3", "Genesis 1:1"}))
      << "an entry without caption is left out";
  // The places are Genesis 0, the empty caption 1, Exodus 2 and John 3, so the newest entry
  // carries 3 although it is the first item.
  EXPECT_EQ(items[0]->data().toInt(), 3) << "the tag is the entry's place in the history";
  EXPECT_EQ(items[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+0")));
  // Digits count the items shown, not places in the history: Genesis is at place 0 but is the
  // third item, so it gets 2.
  EXPECT_EQ(items[2]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+2")));
}

}  // namespace
