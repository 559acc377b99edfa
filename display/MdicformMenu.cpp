// The text window's pop-up menus: their items, made at creation from the
// message file, and the set-up that decides which of them a window shows.
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QShortcut>

#include "core/EngineSeam.h"
#include "core/IoLib.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/PopMenus.h"
#include "display/RichBox.h"
#include "display/SrchXref.h"
#include "display/WindowServices.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/DLLVTxt.h"

namespace {

// The items' default captions (used when the message file has no line for
// them) and the short cuts set at creation.
struct TItemDefaults {
  // CreatePopMenus also makes this the action's object name, whatever the message file says, so
  // the report in PopMenuCheckHandlers names items the same way in any language.
  const char* caption;
  // An empty {} gives Qt::Key_unknown, which CreatePopMenus takes as no short cut.
  QKeyCombination shortCut;
};
// The item number is the index, so the rows must keep the order of the PopMenu constants and of
// the caption lines in the message file. A row put in the wrong place would give the items after
// it the wrong captions and short cuts.
const TItemDefaults kItemDefaults[kPopMenuItemCount] = {
    {"Next", QKeyCombination(Qt::ControlModifier, Qt::Key_Right)},
    {"Previous", QKeyCombination(Qt::ControlModifier, Qt::Key_Left)},
    {"Select Note", {}},
    {"Context", {}},
    {"VerseList", {}},
    {"Xrefs", {}},
    {"Themes", {}},
    {"Clipboard Copy", {}},
    {"Version", {}},
    {"Strongs", {}},
    {"Clipboard Append", {}},
    {"Help", QKeyCombination(Qt::Key_F1)},
    {"Footnotes", {}},
    {"Variants", {}},
    {"User Note", {}},
    {"Copy Window to Clipboard", {}},
    {"Paste from Clipboard", QKeyCombination(Qt::ControlModifier, Qt::Key_V)},
    {"Print Window", {}},
    {"Edit Note", {}},
    {"Word Wrap", {}},
    {"Copy to Clipboard (RTF)", {}},
    {"Rotate Carousel", {}},
    {"Alternate Version", {}},
    {"Note Search", {}},
    {"Maximize/Restore", QKeyCombination(Qt::ControlModifier, Qt::Key_R)},
    {"Sync Scrolling", {}},
    {"Append to Clipboard (RTF)", {}},
    {"Read Current Verse", {}},
    {"Start Reading from Current Verse", {}},
    {"Pronounce Word", {}},
    {"BookMark", {}},
    {"Word Count", {}},
    {"Show Primary Version Only", {}},
    {"Next Book", QKeyCombination(Qt::AltModifier, Qt::Key_PageDown)},
    {"Next Chapter", QKeyCombination(Qt::ControlModifier, Qt::Key_PageDown)},
    {"Previous Book", QKeyCombination(Qt::AltModifier, Qt::Key_PageUp)},
    {"Previous Chapter", QKeyCombination(Qt::ControlModifier, Qt::Key_PageUp)},
    {"Paragraph Mode", {}},
    {"Read Continuously", {}},
    {"Window List", {}},
    {"Annotate Bible Text", {}},
    {"Library", {}},
};
// The index is the same one the switch in CreatePopMenus compares with the PopImg constants, so
// the order here decides which command a caption runs.
const char* const kPictureDefaults[4] = {"Copy to Clipboard", "Print", "Print As Is", "Help"};

// The items that show a check mark and those that open a sub-menu.
bool IsCheckItem(int item) {
  switch (item) {
    case PopMenuStrongs:
    case PopMenuFootnotes:
    case PopMenuVariants:
    case PopMenuWordWrap:
    case PopMenuSyncScroll:
    case PopMenuParagraphMode:
      return true;
    default:
      return false;
  }
}
bool IsSubMenu(int item) {
  // These items get a menu instead of a triggered handler, and PopMenuCheckHandlers passes them
  // over for that reason.
  return item == PopMenuNote || item == PopMenuVrsn || item == PopMenuAltVrsn || item == PopMenuWindowList;
}

// The order of the menu: groups of items, the separator before each group.
struct TMenuGroup {
  // Index into PopMenuSeparators, where the action is kept so that set-up can show or hide it
  // later.
  int separator;  // -1 none
  std::vector<int> items;
};
// Built on the first call and shared by all windows. An item left out here would still be created,
// but would not appear in Popup.
const std::vector<TMenuGroup>& MenuLayout() {
  static const std::vector<TMenuGroup> layout = {
      {-1,
       {PopMenuNext, PopMenuPrevious, PopMenuNextChapter, PopMenuPreviousChapter, PopMenuNextBook,
        PopMenuPreviousBook}},
      {NotesBar,
       {PopMenuNote, PopMenuVrsn, PopMenuAltVrsn, PopMenuShowPrimaryVersion, PopMenuRotateCarousel,
        PopMenuContext, PopMenuVerseList, PopMenuXrefs, PopMenuThemes, PopMenuUser, PopMenuLibrary,
        PopMenuWindowList}},
      {N2,
       {PopMenuCopy, PopMenuCopyAppend, PopMenuCopyRTF, PopMenuCopyAppendRTF, PopMenuCopyWindow,
        PopMenuPaste}},
      {N3,
       {PopMenuStrongs, PopMenuFootnotes, PopMenuVariants, PopMenuParagraphMode, PopMenuWordWrap,
        PopMenuSyncScroll}},
      {N4,
       {PopMenuSearch, PopMenuWordCount, PopMenuBookMark, PopMenuAnnotate, PopMenuEdit, PopMenuPrintWindow,
        PopMenuHelp, PopMenuMaximizeRestore}},
      {N1,
       {PopMenuReadCurrentVerse, PopMenuStartReadingFromCurrentVerse, PopMenuReadContinuously,
        PopMenuPronounceWord}},
  };
  return layout;
}

// A caption line of the message file: the caption, and after " =&" the key
// that becomes the item's short cut.
void TakeCaptionLine(const QString& line, const char* fallback, QAction* action) {
  if (line.isEmpty()) {
    action->setText(QLatin1String(fallback));
    return;
  }
  // For "Copy =&C" the mark is at 4 and the key at 4 + 3 = 7, which gives the caption "Copy" and
  // the short cut C. If nothing follows the mark, the whole line becomes the caption and the short
  // cut stays as it was.
  const qsizetype mark = line.lastIndexOf(QStringLiteral(" =&"));
  if (mark >= 0 && mark + 3 < line.size()) {
    action->setText(line.left(mark));
    action->setShortcut(QKeySequence(QString(line.at(mark + 3))));
  } else {
    action->setText(line);
  }
}

}  // namespace

// Builds the actions once; PopMenuSetup later changes just their state and text. The message file
// is read in sequence: GetMessage with an id gives the first line and GetMessage(0) the next, so
// one line must be taken for each item, in order, or the captions after it shift.
void TMdiChild::CreatePopMenus() {
  Popup = new QMenu(this);
  Popup->setObjectName(QStringLiteral("Popup"));
  // Qt menus do not show tool tips unless told to, and PopMenuMarkWaitingCommands puts its reasons
  // there.
  Popup->setToolTipsVisible(true);
  PopImg = new QMenu(this);
  PopImg->setObjectName(QStringLiteral("PopImg"));
  // An item is marked once its handler is connected; PopMenuCheckHandlers reads the marks.
  handled_.assign(kPopMenuItemCount, false);

  // The picture items: line 1 of their message is the menu's title.
  const bool messages = IsMessageFileLoaded();
  if (messages) (void)GetMessage(kPopMenuImages);
  for (int i = 0; i < 4; ++i) {
    auto* action = new QAction(this);
    TakeCaptionLine(messages ? GetMessage(0) : QString(), kPictureDefaults[i], action);
    action->setData(0x200 + i);
    PopImg->addAction(action);
    PopImgItems[static_cast<size_t>(i)] = action;
    connect(action, &QAction::triggered, this, [this, i] {
      // The services are looked up when the item is chosen, so one installed after this window was
      // made is still found. An empty one makes the item do nothing.
      TWindowServices& services = WindowServices();
      switch (i) {
        case PopImgCopy:
          if (services.imageCopy) services.imageCopy(*this);
          break;
        case PopImgPrint:
          if (services.imagePrint) services.imagePrint(*this);
          break;
        case PopImgPrintAsIs:
          if (services.imagePrintAsIs) services.imagePrintAsIs(*this);
          break;
        default:
          TB_Help(PopMenuHelpId());
          break;
      }
    });
  }
  // Set after the loop, so F1 replaces any key taken from the caption line.
  PopImgItems[PopImgHelp]->setShortcut(QKeySequence(Qt::Key_F1));

  // The command items: line 2 is the Select Note caption of lexicons, lines
  // 3 to 44 the items' captions.
  if (messages) {
    (void)GetMessage(kPopMenuForChildWindow);
    LexiconNoteCaption = GetMessage(0);
  }
  // Covers both a missing message file and an empty line in it.
  if (LexiconNoteCaption.isEmpty()) LexiconNoteCaption = QStringLiteral("Select Lexicon");
  for (int item = 0; item < kPopMenuItemCount; ++item) {
    auto* action = new QAction(this);
    action->setObjectName(QLatin1String(kItemDefaults[item].caption));
    const QKeyCombination shortCut = kItemDefaults[item].shortCut;
    if (shortCut.key() != Qt::Key_unknown && shortCut.key() != 0) action->setShortcut(QKeySequence(shortCut));
    // Called after the default short cut is set, so that a key in the caption line replaces it.
    // Sub-menu items take their line here too, before the loop skips the rest for them.
    TakeCaptionLine(messages ? GetMessage(0) : QString(), kItemDefaults[item].caption, action);
    action->setCheckable(IsCheckItem(item));
    // The short cuts work while the window has the focus, as the menu's did.
    action->setShortcutContext(Qt::WindowShortcut);
    PopMenuItems[static_cast<size_t>(item)] = action;
    if (IsSubMenu(item)) {
      action->setMenu(new QMenu(this));
      continue;
    }
    // Adding the action to the window itself lets its short cut work while Popup is closed.
    addAction(action);
    handled_[static_cast<size_t>(item)] = true;
    connect(action, &QAction::triggered, this, [this, item, action] {
      // The command decides about the check itself.
      if (action->isCheckable()) action->setChecked(!action->isChecked());
      PopMenuItemClick(item);
    });
  }
  // Kept because PopMenuShowKindView replaces the text in lexicon windows and needs this one to
  // restore it. The loop must have set the caption by now.
  NoteMenuCaption = PopMenuItems[PopMenuNote]->text();
  // Maximize/Restore never shows, but its short cut works.
  auto* maximize = new QShortcut(PopMenuItems[PopMenuMaximizeRestore]->shortcut(), this);
  // A QShortcut does not depend on the action being visible. It copies the key as it stands after
  // the loop, including one from the message file.
  connect(maximize, &QShortcut::activated, this, [this] { PopMenuItemClick(PopMenuMaximizeRestore); });

  PopMenuSaveRTFText = new QAction(QStringLiteral("Save Window RTF Text"), this);
  connect(PopMenuSaveRTFText, &QAction::triggered, this, [this] { SaveRTFTextCommand(); });
  for (const TMenuGroup& group : MenuLayout()) {
    if (group.separator >= 0) {
      QAction* separator = Popup->addSeparator();
      PopMenuSeparators[static_cast<size_t>(group.separator)] = separator;
    }
    for (int item : group.items) Popup->addAction(PopMenuItems[static_cast<size_t>(item)]);
    // This action has no item number, so the loops over the items do not touch it;
    // PopMenuSetCommonItems shows it in debug mode.
    if (group.separator == N4) Popup->addAction(PopMenuSaveRTFText);
  }
}

// Chosen by the kind of window and used by F1 as well as by the picture menu's Help; a picture
// gets the default, 17.
uint8_t TMdiChild::PopMenuHelpId() const {
  switch (FormId) {
    case ctXRF:
      return 21;
    case ctSCH:
      return 20;
    case ctVSN:
      return 19;
    case ctNTS:
      return 18;
    default:
      return 17;
  }
}

void TMdiChild::ApplyPopView(int column) {
  PopView(*this, column);
}

// The order matters. The kind's view comes first, because the later steps read which items are
// visible or enabled and mostly narrow that down. The waiting commands come last, since a later
// ShowPopMenuItem could enable them again.
void TMdiChild::PopMenuSetup() {
  if (Popup == nullptr) return;
  PopMenuShowKindView();
  PopMenuSetCommonItems();
  PopMenuSetEditNote();
  PopMenuSetReadingAloud();
  PopMenuSetUserNote();
  PopMenuCheckHandlers();
  PopMenuSetStateItems();
  PopMenuMarkWaitingCommands();
}

// Sets both properties together, because later steps take either isVisible or isEnabled as the
// answer to whether the item is offered.
void TMdiChild::ShowPopMenuItem(int item, bool on) {
  PopMenuItems[static_cast<size_t>(item)]->setVisible(on);
  PopMenuItems[static_cast<size_t>(item)]->setEnabled(on);
}

void TMdiChild::PopMenuShowKindView() {
  switch (FormId) {
    case ctXRF:
      ApplyPopView(pvXrefs);
      // Comes after the view, whose setting for Strongs, Footnotes and Variants it replaces with
      // what the versions really contain.
      SetVersionAttributes();
      break;
    case ctSCH:
      ApplyPopView(pvSearch);
      if (NoteType == TPC) {
        ShowPopMenuItem(PopMenuVerseList, false);
        ShowPopMenuItem(PopMenuRotateCarousel, false);
      }
      if (NoteType != VSN) ShowPopMenuItem(PopMenuWordCount, false);
      SetVersionAttributes();
      break;
    case ctVSN:
      ApplyPopView(pvPassage);
      SetVersionAttributes();
      break;
    case ctNTS:
      // Both branches set the caption, since a reused notes window can change from a lexicon to
      // another note type between two set-ups.
      if (NoteType == GRK || NoteType == HEB) {
        PopMenuItems[PopMenuNote]->setText(LexiconNoteCaption);
        ApplyPopView(pvLexicon);
      } else {
        PopMenuItems[PopMenuNote]->setText(NoteMenuCaption);
        ApplyPopView(NoteType == NTS ? pvNotes : pvTopics);
      }
      break;
    case ctIMG:
      // A picture has its own menu (PopImg); none of these items is its.
      for (int item = 0; item < kPopMenuItemCount; ++item) ShowPopMenuItem(item, false);
      break;
  }
}

void TMdiChild::PopMenuSetCommonItems() {
  if (FormId == ctNTS) ShowPopMenuItem(PopMenuSearch, MWPBox != nullptr && MWPBox->isEnabled());
  PopMenuItems[PopMenuMaximizeRestore]->setEnabled(true);
  PopMenuItems[PopMenuMaximizeRestore]->setVisible(false);
  // The reading items start hidden at each set-up, so nothing stays from the item shown before;
  // PopMenuSetReadingAloud then turns on what applies.
  PopMenuSeparators[N1]->setVisible(false);
  for (int item : {PopMenuReadCurrentVerse, PopMenuStartReadingFromCurrentVerse, PopMenuReadContinuously,
                   PopMenuPronounceWord})
    ShowPopMenuItem(item, false);
  PopMenuSaveRTFText->setVisible(DebugMode());
  // Without that module the item is disabled, not hidden.
  if (!BibleCtl || BibleCtl->GetModuleTSK() < 0) PopMenuItems[PopMenuXrefs]->setEnabled(false);
}

// Edit Note needs the module's editable text; a consolidated note set is
// edited as a whole elsewhere.
void TMdiChild::PopMenuSetEditNote() {
  QAction* edit = PopMenuItems[PopMenuEdit];
  // A view that does not offer Edit Note settles the matter, and no module is looked up.
  if (!edit->isEnabled()) return;
  uint8_t textType = ntUndefined;
  int32_t textModule = -1;
  bool editable = false;
  if (NoteType == VSN) {
    // A passage window edits the reader's own note of its verse.
    textType = NTS;
    textModule = ReaderNotesModule();
    editable = textModule >= 0;
  } else {
    editable = FindTextModuleForBinaryModule(NoteType, NotePtr, textType, textModule);
  }
  ShowPopMenuItem(PopMenuEdit, editable);
  if (!editable) return;
  const QString name = PopModuleAbbreviation(textType, textModule);
  const TWindowServices& services = WindowServices();
  const QString consolidated =
      name.isEmpty() || !services.noteConsolidated ? QString() : services.noteConsolidated(name);
  if (consolidated.isEmpty()) return;
  // The item stays visible but disabled, with the consolidated set's name in brackets to tell the
  // reader why.
  edit->setEnabled(false);
  const QString mark = QStringLiteral(" (") + consolidated + QLatin1Char(')');
  // Set-up runs each time the menu opens; without this test the same mark would be added again
  // every time.
  if (!edit->text().contains(mark)) edit->setText(edit->text() + mark);
}

// Reading aloud, where an audio Bible or pronunciations are there.
void TMdiChild::PopMenuSetReadingAloud() {
  const TWindowServices& services = WindowServices();
  // Calling an empty std::function would throw, so a service that is not installed counts as a no.
  const auto answers = [](const std::function<bool()>& query) { return query && query(); };
  if (answers(services.audioBibleEnabled) && NoteType == VSN &&
      CatalogueModuleCode(NoteType, NotePtr) == mcBible) {
    // Without the drivers the reading items are shown but disabled.
    const bool drivers = answers(services.audioDriversInstalled);
    PopMenuSeparators[N1]->setVisible(true);
    for (int item : {PopMenuReadCurrentVerse, PopMenuStartReadingFromCurrentVerse}) {
      PopMenuItems[static_cast<size_t>(item)]->setVisible(true);
      PopMenuItems[static_cast<size_t>(item)]->setEnabled(drivers);
    }
    // Reading continuously is offered in the verse lists, not in a passage window.
    if (FormId == ctXRF || FormId == ctSCH) {
      PopMenuItems[PopMenuReadContinuously]->setVisible(true);
      PopMenuItems[PopMenuReadContinuously]->setEnabled(drivers);
    }
  }
  if (answers(services.audioLexiconEnabled) && (NoteType == GRK || NoteType == HEB)) {
    PopMenuSeparators[N1]->setVisible(true);
    // The number must lie in the range of its own language: 5625 is too high for Greek, but still
    // valid for Hebrew.
    ShowPopMenuItem(PopMenuPronounceWord, (NoteType == GRK && NoteNmbr >= 1 && NoteNmbr <= 5624) ||
                                              (NoteType == HEB && NoteNmbr >= 1 && NoteNmbr <= 8674));
  }
}

// User Note offers the reader's own notes beside another notes set.
void TMdiChild::PopMenuSetUserNote() {
  UserNotePtr = -1;
  if (!PopMenuItems[PopMenuUser]->isEnabled()) return;
  // Starting with the window's own module means that, unless another one is found, the comparison
  // below hides the item. If the window shows module 3 and the search finds 7, the item stays and
  // UserNotePtr is 7.
  UserNotePtr = NotePtr;
  if (NoteType == NTS && BibleCtl) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    // GetModuleNotePtr answers for the module that FindActiveModule has just found, so the two
    // calls belong together, inside the scope of the cursor guard.
    if (BibleCtl->FindActiveModule(QStringLiteral("Notes"))) UserNotePtr = BibleCtl->GetModuleNotePtr();
  }
  if (UserNotePtr == NotePtr) ShowPopMenuItem(PopMenuUser, false);
}

// Every item the reader can choose must run something.
void TMdiChild::PopMenuCheckHandlers() {
  for (int item = 0; item < kPopMenuItemCount; ++item) {
    QAction* action = PopMenuItems[static_cast<size_t>(item)];
    // Hidden items and sub-menus are passed over; what remains without a mark is reported to the
    // reader by its object name.
    if (!action->isVisible() || action->menu() != nullptr || handled_[static_cast<size_t>(item)]) continue;
    (void)MessageBox(QStringLiteral("Missing OnClick Handler for ") + action->objectName(), mtError, 0,
                     FormId == ctIMG ? QStringLiteral("PopImage Menus") : QStringLiteral("Pop Menus"));
  }
}

// The power user's items and what depends on the program's state.
void TMdiChild::PopMenuSetStateItems() {
  if (NoteType > TPC)
    ShowPopMenuItem(PopMenuSyncScroll, PopMenuItems[PopMenuSyncScroll]->isVisible() && !ScreenReader());
  // Combining the test with isVisible means that this step can take the item away, but cannot
  // bring back one the view has hidden.
  ShowPopMenuItem(PopMenuShowPrimaryVersion,
                  PopMenuItems[PopMenuShowPrimaryVersion]->isVisible() && !AltVersionId.empty());
  // For an audio item this replaces the answer PopMenuSetReadingAloud gave. The toolbar button is
  // set up first and AudioPresent is read after it.
  if (IsAudioItem(NoteType) && FormId == ctNTS) {
    SetupWindowToolBarAudioButton();
    ShowPopMenuItem(PopMenuPronounceWord, Audio.AudioPresent);
  }
  ShowPopMenuItem(PopMenuCopyWindow, FormId == ctNTS);
  PopMenuSetPowerUserOptions();
}

// Commands whose tool is not there yet stay in the menu, disabled, and say
// why.
void TMdiChild::PopMenuMarkWaitingCommands() {
  for (int item = 0; item < kPopMenuItemCount; ++item) {
    QAction* action = PopMenuItems[static_cast<size_t>(item)];
    const QString reason = CommandWaitingReason(item);
    if (!reason.isEmpty() && action->isVisible()) action->setEnabled(false);
    // Set for all items, so a reason from an earlier set-up disappears once the command is
    // available.
    action->setToolTip(reason.isEmpty() ? QString() : reason);
  }
  for (int item = 0; item < 4; ++item) {
    const QString reason = PictureCommandWaitingReason(item);
    // The picture items are switched both ways here, because no earlier step of the set-up enables
    // them.
    PopImgItems[static_cast<size_t>(item)]->setEnabled(reason.isEmpty());
    PopImgItems[static_cast<size_t>(item)]->setToolTip(reason);
  }
}

void TMdiChild::PopMenuSetPowerUserOptions() {
  TMdiLink* main = MdiForm();
  // Without a main form the reader does not count as a power user, and the items below are hidden.
  const bool powerUser = main != nullptr && main->FPowerUser;
  for (int item :
       {PopMenuWordWrap, PopMenuSearch, PopMenuCopyAppendRTF, PopMenuWordCount, PopMenuShowPrimaryVersion}) {
    QAction* action = PopMenuItems[static_cast<size_t>(item)];
    // An item that an earlier step disabled is hidden here even for a power user; Note Search, for
    // example, disappears when the text box is disabled.
    const bool on = action->isEnabled() && powerUser;
    action->setVisible(on);
    action->setEnabled(on);
  }
}

void TMdiChild::SetVersionAttributes() {
  TEngineSelection* engine = EngineSelection();
  // SetMdsPtr has to succeed before CurrentHeader is read, because that header belongs to the
  // version selected here. If it fails, the three items keep what the view gave them.
  if (engine == nullptr || VersionId < 0 || !engine->SetMdsPtr(VSN, VersionId, ChildDisplayFlags, 31)) return;
  if (const TVersification* header = engine->CurrentHeader()) LastVerseNo = header->NumberOfVerses();
  int32_t attributes = VrsAttr(VSN, VersionId);
  // The flags are joined, so one version with the feature is enough. A main version with 1 and an
  // alternate with 8 give 9: Strongs and Footnotes appear, while Variants, bit 16, stays hidden.
  for (int32_t alternate : AltVersionId) attributes |= VrsAttr(VSN, alternate);
  const std::pair<int, int32_t> flags[] = {
      {PopMenuStrongs, 1 << 0}, {PopMenuFootnotes, 1 << 3}, {PopMenuVariants, 1 << 4}};
  for (const auto& [item, bit] : flags) {
    PopMenuItems[static_cast<size_t>(item)]->setVisible((attributes & bit) != 0);
    PopMenuItems[static_cast<size_t>(item)]->setEnabled((attributes & bit) != 0);
  }
}

void TMdiChild::PopupPopup() {
  HideAllFloatingWindows();
  const int32_t noteNmbr = NoteNmbr;
  // The verse at the caret stands in for the window's own number while the menu and toolbar are
  // set up. A return added before the line that restores it would leave the window with the wrong
  // number.
  NoteNmbr = CurrentVerse();
  PopMenuSetup();
  SetupWindowToolbarResize();
  const bool selection = MWPBox != nullptr && MWPBox->GetSelLength() > 0;
  QAction* appendRtf = PopMenuItems[PopMenuCopyAppendRTF];
  // Has to follow the set-up, which decides whether the item is enabled; a selection can then only
  // switch it off.
  appendRtf->setEnabled(appendRtf->isEnabled() && !selection);
  NoteNmbr = noteNmbr;
}

void TMdiChild::PopupAt(const QPoint& globalPosition) {
  if (Closed) return;
  if (FormId == ctIMG) {
    // The picture menu opens as it stands, without the set-up that PopupPopup does for Popup.
    PopImg->popup(globalPosition);
    return;
  }
  PopupPopup();
  // popup returns at once and the choice arrives later through triggered, when NoteNmbr already
  // has its own value again.
  Popup->popup(globalPosition);
}
