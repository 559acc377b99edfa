/*
 * Fills a notes window with one note and moves it from note to note. Stepping, syncing, going back
 * and following a link work alike: they write the wanted note into the window's fields and then
 * call Fill, and DispNote_FormLoad reads, converts and shows whatever those fields name. Index
 * notes leave this path and open in the dictionary instead. Before a forward step or a link
 * replaces the note, DispNote_PushItem saves it on the window's NoteStack, and Escape takes it
 * back from there. A fill borrows the shared font options in Opt and must put them back.
 */
#include "display/DispNote.h"
#include "display/WindowServices.h"

#include <QAction>
#include <QApplication>

#include "core/Common.h"
#include "core/CommonGui.h"
#include "core/FormDefaults.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StartupStatus.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/VCL_FM.h"
#include "display/Common.h"
#include "display/DispTxt.h"
#include "display/Jaws.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/MwpCntrl.h"
#include "display/RichBox.h"
#include "display/SrchXref.h"
#include "modules/BibleCtl.h"
#include "modules/BibleCtlFormat.h"
#include "modules/Common.h"
#include "modules/DLLCalls.h"
#include "modules/DLLNotes.h"
#include "modules/DLLSrch.h"
#include "modules/DictCtl.h"
#include "modules/DictLib.h"
#include "modules/NoteCatalogue.h"
#include "modules/NoteRTF.h"

namespace {

constexpr uint16_t kKeyEscape = 27;
// Caller id of the module selection of a fill.
constexpr int32_t kFillCaller = 71;
// Window classes of notes windows.
constexpr uint8_t kBookWindowClass = 3;
constexpr uint8_t kLexiconWindowClass = 4;
constexpr uint8_t kNoteWindowClass = 5;
// The text control numbers the paragraphs it is handed from 1 to this.
constexpr int kMaxParagraphs = 8096;
// The progress line of a long note is renewed after this many paragraphs.
constexpr int kProgressEvery = 100;
// Verse notes step over the verses without a note; other notes step by one.
constexpr int32_t kVerseNoteSteps = 31102;

bool IsLexicon(uint8_t noteType) {
  return noteType == GRK || noteType == HEB;
}
bool FollowsSync(uint8_t noteType) {
  return IsLexicon(noteType) || noteType == NTS;
}

bool IsCompositeDictionaryEntry(const TMdiChild& window) {
  return window.NoteNmbr == kCompositeEntryNote && BibleCtl &&
         BibleCtl->Name(window.NoteType, window.NotePtr)
                 .compare(QStringLiteral("SysDct"), Qt::CaseInsensitive) == 0;
}

// These six fields make two history entries the same item. Position, search data and verse lists
// are left out, so a note seen again at another line is still the same entry.
bool SameItem(const TState& entry, const TMdiChild& window) {
  return entry.TopicCaption == window.ChildCaption && entry.TopicFormId == window.FormId &&
         entry.TopicLang == window.NoteLang && entry.TopicType == window.NoteType &&
         entry.TopicNmbr == window.NoteNmbr && entry.TopicPtr == window.NotePtr;
}

// The catalogue's facts of the module a fill needs.
struct TModuleFacts {
  QString title;
  QString fontName;
  uint8_t fontStyle = 0;
  bool compiled = false;
};

TModuleFacts ModuleFacts(uint8_t noteType, int32_t notePtr) {
  TModuleFacts facts;
  if (const std::optional<TNoteModule> module = FindNoteModule(noteType, notePtr)) {
    facts.title = module->title;
    facts.compiled = module->dbCode == BibleCtlFormat::kDbCompiled;
  }
  ScopedCatalogueCursor cursor(BibleCtl.get());
  // The font getters name no module: they answer for the one this lookup has just found, so they
  // may be called only after it succeeded. A module not found leaves the font name empty, and the
  // fill then keeps the reader's font.
  if (BibleCtl && BibleCtl->FindModuleType(noteType, notePtr)) {
    facts.fontName = BibleCtl->GetModuleFontName();
    facts.fontStyle = BibleCtl->GetModuleFontStyle();
  }
  return facts;
}

// A note that may be edited (a plain module) is marked with the first word
// of the window's Edit Note command, in the reader's language; the caption's
// hot-key mark would show as such in the title and is left out. A window
// without the command still gets a mark.
QString EditMark(const TMdiChild& window, const TModuleFacts& facts) {
  if (facts.compiled) return QString();
  const QString caption = DeleteShortCutKey(GetCaptionForMenuItem(window.PopMenuItems[PopMenuEdit]));
  QString word = caption.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
  if (word.isEmpty()) word = QStringLiteral("Edit");
  // A command captioned "&Edit Note" gives " {Edit}" at the end of the title.
  return QStringLiteral(" {") + word + QLatin1Char('}');
}

// The window's note for the next fill.
void Fill(TMdiChild& window, bool noSync) {
  DispNote_FormLoad(window, window.NoteLang, window.NoteType, window.NotePtr, window.NoteNmbr, noSync);
}

// The seams of the window's menus and tabs after its note changed, and the
// focus back on the text.
void AfterNoteChange(TMdiChild& window) {
  window.PopMenuSetup();
  window.ShowTabs();
  if (window.MWPBox != nullptr) window.MWPBox->setFocus();
}

// Shows the previous or next note; going on keeps the note left in the
// history (verse notes follow the Bible and keep none).
void StepNote(TMdiChild& window, bool up, int32_t steps) {
  const int32_t next = NoteNext(window.NoteType, window.NotePtr, window.NoteNmbr, steps, up);
  if (next != -1 && next != window.NoteNmbr) {
    // The push must come before the number changes, because it records the note from the window's
    // current fields.
    if (up && window.NoteType != NTS) DispNote_PushItem(window);
    window.NoteNmbr = next;
    window.MwpCntrl.SelStart = 0;
    Fill(window, false);
  }
  // Menus, tabs and focus are renewed even at the first or last note, where no step was made.
  AfterNoteChange(window);
}

}  // namespace

// ---- Filling ------------------------------------------------------------------------------

void DispNote_FormLoad(TMdiChild& window, const QString& /*noteLang*/, uint8_t noteType, int32_t notePtr,
                       int32_t noteNmbr, bool noSync) {
  // The note comes from the window's own fields rather than from the arguments, so a caller sets
  // NoteType, NotePtr and NoteNmbr before the fill.
  if (window.MWPBox == nullptr) return;
  TRichBox& box = *window.MWPBox;
  box.HookRichBoxReload();
  // The window's own font size stands in the shared options for the length of the fill, since the
  // code below takes its sizes from there. Both ways out from here on restore it, and a new early
  // return has to do the same.
  const int32_t savedSize = Opt.fontSize;
  if (window.ChildFontSize > 0) Opt.fontSize = window.ChildFontSize;

  // One step up from the number before lands on the topic itself when it exists and otherwise on
  // the next one: for 12 the step starts at 11. When there is none, the number stays as it is.
  if (window.NoteType == TPC && window.NoteNmbr > 0) {
    const int32_t next = NoteNext(TPC, window.NotePtr, window.NoteNmbr - 1, 1, true);
    if (next > 0) window.NoteNmbr = next;
  }
  window.NoteLineCount = 0;
  QStringList lines;
  if (!NoteRead(window.NoteType, window.NotePtr, window.NoteNmbr, lines)) {
    // A lexicon entry missing in this module is looked for in the other modules of its type. For
    // other note types the lines stay empty, and the window shows a title over an empty text.
    lines.clear();
    (void)DispNote_GetGreekHebrewVerbParsings(window.NoteType, window.NoteNmbr, lines);
  }
  if (!lines.isEmpty()) {
    // An index note is shown by the dictionary, so the fill ends before the text control or the
    // title is touched.
    if (IsIndex(lines.first()) && DispNote_Dictionary(window, lines.first())) {
      Opt.fontSize = savedSize;
      return;
    }
    // Link targets vanish from the shown text here; DispNote_TxtBoxDblClick reads the stored note
    // again to get them back when a link is followed.
    for (QString& line : lines) line = NoteLineWithoutLinkTargets(line.remove(QStringLiteral("!!")));
    // Lines whose first word is exactly "\break" are dropped, leading blanks or not: "  \break 2"
    // goes, while "\breaks" stays.
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const QString& line) {
                                 return line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty) ==
                                        QStringLiteral("\\break");
                               }),
                lines.end());
    if (!lines.isEmpty()) window.NoteLineCount = 1;
  }

  // The user's own material shows in its own fonts for the fill.
  const TModuleFacts facts = ModuleFacts(window.NoteType, window.NotePtr);
  const QString savedFont = Opt.fontName;
  const QString savedFixedFont = Opt.fixedFontName;
  const uint8_t savedStyle = Opt.fontStyle;
  const bool personal = PersonalNotes(window.NoteType, window.NotePtr);
  if (personal && !facts.fontName.isEmpty()) {
    if (facts.fontName != Opt.fontName) {
      Opt.fontName = facts.fontName;
      Opt.fontStyle = facts.fontStyle;
    }
  }

  // Opt already holds the window's size at this point, so the markup table is built for it. Kind 1
  // with flag 0 selects mask 0x968 (104 | 0x900) in any code page, as 104 does not contain bit
  // 0x10.
  HTXTBOX(window.NoteType, window.NotePtr, 1, Opt.fontSize, Opt.fixedFontSize, 0);
  window.WindowClass = IsLexicon(window.NoteType) ? kLexiconWindowClass
                       : window.NoteType == NTS   ? kNoteWindowClass
                                                  : kBookWindowClass;
  MWPBox_FormInit(box, window.MwpCntrl, 0, window.VersionId, window.AltVersionId, window.NoteType,
                  window.WindowClass, ReverseTextFlg(window.NoteType, window.NotePtr) ? 1 : 0);
  QString title;
  FmtTitle(window.VersionId, window.NoteType, window.NotePtr, window.NoteNmbr, title);
  window.NoteTitle = QStringLiteral("(") + facts.title + QStringLiteral(") ") +
                     AddWindowName(window.FormId, window.NoteType, title) + EditMark(window, facts);

  if (!lines.isEmpty()) {
    // Compiled notes are read through their module's word list.
    if (facts.compiled) (void)SetMdsPtr(window.NoteType, window.NotePtr, 0, kFillCaller);
    // Counted before the conversion, so this is the number of the note's lines, which can differ
    // from the number of paragraphs handed to the control.
    window.NoteLineCount = static_cast<int32_t>(lines.size());
    for (QString& line : lines) line = FormatFootNoteBolding(line);
    NoteConvertToRTF(lines, window.ChildWordWrap, window.NoteType, window.NotePtr, window.NoteNmbr);
    lines = UnicodeInsertPunctuationSpaces(lines);
    if (ScreenReader()) PrepareRTFTextForScreenReader(lines);
    // The control numbers at most kMaxParagraphs paragraphs: the rest of a
    // longer note joins the last one.
    while (lines.size() > kMaxParagraphs) lines[kMaxParagraphs - 1] += lines.takeAt(kMaxParagraphs);
    // A converted note of 8098 lines arrives here with 8096, the last two joined to the paragraph
    // before them, so i + 1 stays in the control's range.
    for (int i = 0; i < lines.size(); ++i) {
      MWPBox_ParaInsert(window.MwpCntrl, i + 1, lines.at(i));
      if ((i + 1) % kProgressEvery == 0) {
        ProgressFormStatus(QString::number(i + 1) + QLatin1Char('/') + QString::number(lines.size()));
      }
    }
  }
  // Closes what MWPBox_FormInit began, for an empty note too.
  MWPBox_FormEnd(box, window.MwpCntrl, window.WindowClass, 1, -1, -1);
  // The fonts were changed only for a personal note, and they are needed until the text is
  // complete, so they go back after MWPBox_FormEnd.
  if (personal) {
    Opt.fontName = savedFont;
    Opt.fixedFontName = savedFixedFont;
    Opt.fontStyle = savedStyle;
  }
  // The title shows the control's line count, which is right only once the text is in.
  DispNote_ShowTitle(window, 1);
  if (!noSync && FollowsSync(window.NoteType)) window.SyncScrollingDebounce(window.NoteNmbr);
  Opt.fontSize = savedSize;
  (void)noteType;
  (void)notePtr;
  (void)noteNmbr;
}

// With exactNote the number is shown as it stands and no sync is sent. Otherwise the window first
// moves to the note SmartNoteMTst finds for the number, and sync scrolling is off during the fill,
// so opening the window does not move the others. The earlier sync setting is read first and put
// back at the end.
void DispNote_FormInit(TMdiChild& window, bool exactNote) {
  const bool sync = window.GetSyncScrolling();
  if (!exactNote) {
    const int32_t nearest = SmartNoteMTst(window.NoteType, window.NotePtr, window.NoteNmbr);
    if (nearest > 0) window.NoteNmbr = nearest;
    window.SetSyncScrolling(false);
  }
  Fill(window, exactNote);
  if (!window.Closed && window.NoteLine > 1 && window.MWPBox != nullptr) {
    window.NoteLine = window.MWPBox->CaretRow();
    window.NoteChar = window.MWPBox->CaretColumn();
  }
  window.SetSyncScrolling(sync);
}

// Filling again loses the place in the text, so the selection start is kept across it, both in the
// window's record and in the control. No sync is sent, as the note itself has not changed.
void DispNote_FormRefresh(TMdiChild& window) {
  const int32_t selStart = window.MwpCntrl.SelStart;
  Fill(window, true);
  window.MwpCntrl.SelStart = selStart;
  if (selStart != 0 && window.MWPBox != nullptr) window.MWPBox->SetSelStart(selStart);
}

// Verse notes go to the note found for the verse, and never below 1; a lexicon takes the number as
// it comes. Other note types ignore the call.
void DispNote_FormSync(TMdiChild& window, int32_t verse) {
  if (window.NoteType == NTS) {
    const int32_t nearest = SmartNoteMTst(window.NoteType, window.NotePtr, verse);
    if (nearest > 0) verse = nearest;
    verse = std::max(verse, 1);
  }
  // The fill below sends a sync of its own. A window that already shows the number stops here,
  // which spares a refill and keeps such messages from going round between windows.
  if (FollowsSync(window.NoteType) && verse != window.NoteNmbr) {
    window.NoteNmbr = verse;
    window.NoteLine = 1;
    Fill(window, false);
  }
}

void DispNote_ShowTitle(TMdiChild& window, int32_t currentLine) {
  const int lines = window.MWPBox != nullptr ? window.MWPBox->LinesInRichBox() : 0;
  // NoteTitle is kept without the count, so the caption can be rebuilt for another line, for
  // example " (12/240)". The numbers are put into the short literal before the title is joined to
  // it, so a "%1" in a title is not replaced.
  window.FormCaptionSet(window.NoteTitle + QStringLiteral(" (%1/%2)").arg(currentLine).arg(lines));
}

void DispNote_TxtBoxClick(TMdiChild& window) {
  if (window.MWPBox == nullptr) return;
  window.NoteLine = window.MWPBox->CaretRow();
  window.NoteChar = window.MWPBox->CaretColumn();
}

void DispNote_FormKeyDown(TMdiChild& window, uint16_t& key, TShiftState shift) {
  const bool ctrl = shift == ssCtrl;
  const int32_t steps = window.NoteType == NTS ? kVerseNoteSteps : 1;
  // This must be matched by the restore at the end: the cases leave with break, and a return among
  // them would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  switch (key) {
    case kKeyEscape: {
      int32_t position = 0;
      int32_t version = 0;
      // With an empty history the key keeps its value, so the caller can still act on Escape; it
      // is set to 0 only after a note was brought back.
      if (!DispNote_PopItemIntoWindow(window, position, version)) break;
      window.SetVersionId(version);
      window.MwpCntrl.SelStart = 0;
      Fill(window, false);
      // The saved place can be set only after the fill has put the older note's text in the
      // control; before it, the place would refer to the note being left.
      window.MwpCntrl.SelStart = position;
      if (window.MWPBox != nullptr) window.MWPBox->SetSelStart(position);
      AfterNoteChange(window);
      key = 0;
      break;
    }
    case vkLeft:
    case vkUp:
      if (ctrl) {
        key = 0;
        StepNote(window, false, steps);
      }
      break;
    case vkRight:
    case vkDown:
      if (ctrl) {
        key = 0;
        StepNote(window, true, steps);
        if (TMdiLink* main = MdiForm(); main != nullptr && main->DesktopIsCurrent())
          main->SaveCurrentDesktop();
      }
      break;
    case vkPrior:
    case vkNext:
      // The chapter and book keys of verse notes move the Bible beside them;
      // plain paging stays in the note.
      if (window.NoteType == NTS && (shift == ssCtrl || shift == ssAlt)) {
        // The key is passed on by reference, so the Bible window's handler decides whether it
        // counts as used.
        if (TMdiChild* bible = DispTxt_FindBibleVersionWindow()) DispTxt_FormKeyDown(*bible, key, shift);
      }
      break;
    default:
      break;
  }
  QApplication::restoreOverrideCursor();
}

namespace {

// Opens what a parsed hypertext item names: a picture, a passage or verse
// list, an outside document, or a note (in this window when it may be
// reused and the note is of its own module).
void FollowHypertext(TMdiChild& window, const QString& text, THT& item) {
  // The list holds its length in element 0 and the verses from element 1. A list that is not empty
  // turns the item into a verse link, whatever type the parser gave it.
  TVerseListArray verses = EmptyVerseList();
  if (item.linkKind == 2) HTCOPY(verses, item);
  if (!verses.empty() && verses[0] > 0) {
    item.noteType = VSN;
    item.linkKind = 2;
  }
  switch (item.noteType) {
    case IMG: {
      // A picture link that names no linked module belongs to the note it stands in, so this
      // window's type and module are passed instead.
      const bool ownSource = item.linkedNoteType == ntUndefined;
      TB_Image(text, std::max(item.modulePtr, 0), item.noteNumber,
               ownSource ? window.NoteType : item.linkedNoteType, ownSource ? window.NotePtr : item.modulePtr,
               false);
      return;
    }
    case VSN:
      // A list {1, 500} opens the text at verse 500, an empty list opens it at the item's number,
      // and {3, ...} opens a list window with the three verses.
      if (verses.empty() || verses[0] <= 1) {
        TB_Text(&window, verses.size() > 1 && verses[0] == 1 ? verses[1] : item.noteNumber, DefaultVersion,
                AltVersions, DisplayFlags);
      } else {
        TB_Xref(&window, verses, window.VersionId, window.NoteType == NTS ? window.NoteNmbr : 0, DisplayFlags,
                window.AltVersionId, false, false, QString());
      }
      return;
    case DOC:
    case WE:
      // The file is the link's last word; the words before it name the kind.
      LinkToDocument(FixHyperlinkPath(item.secondText), ModuleFolderOf(window.NoteType, window.NotePtr));
      return;
    case MMP:
    case SMP: {
      // The link's own module first, then this window's.
      const TWindowServices& services = WindowServices();
      const TWindowServices::TMediaLink& play =
          item.noteType == MMP ? services.showMultiMedia : services.soundPlayer;
      // The slot may be empty, and the link then does nothing.
      if (play)
        (void)play(item.linkedNoteType, item.modulePtr, window.NoteType, window.NotePtr, item.noteNumber,
                   window.ChildCaption);
      return;
    }
    default:
      break;
  }
  int32_t module = item.modulePtr;
  // A link without a module of its own stays in this window's module when the type is the same.
  // For another type it goes to the catalogue's default for that type, or to 0 without a
  // catalogue.
  if (module == kDefaultNotePtr) {
    module = item.noteType == window.NoteType ? window.NotePtr
                                              : (BibleCtl ? BibleCtl->GetModuleDefault(item.noteType) : 0);
  }
  const TMdiLink* main = MdiForm();
  // Tiling mode 5 overrides the reader's wish for new windows, so links there can still reuse this
  // one.
  const bool newWindows = main != nullptr && main->FOpenNewWindow && main->FTilingMode != 5;
  const bool otherModule = item.noteType != window.NoteType || module != window.NotePtr;
  if (otherModule || newWindows || !IsWindowReusable(&window)) {
    TB_Note(&window, text, item.noteType, module, item.noteNumber, item.secondText, false);
    return;
  }
  // The note being left is saved before the fields below are overwritten. Because just those
  // fields tell the fill what to show, all of them are set before it runs.
  DispNote_PushItem(window);
  window.NoteLang = text;
  window.NoteType = item.noteType;
  window.NotePtr = module;
  window.NoteNmbr = item.noteNumber;
  window.NoteLine = 0;
  window.PositionText = item.secondText;
  Fill(window, false);
  // The position text is searched for in the filled lines, so this has to follow the fill.
  window.PositionToText(window.PositionText, 0, static_cast<int32_t>(LengthOf(window.MwpCntrl.Lines)));
}

}  // namespace

// The result is False only for text that is neither a link nor contains "#". Nothing under the
// mouse, a footnote marker and a faulty verse reference all count as handled.
bool DispNote_TxtBoxDblClick(TMdiChild& window) {
  if (window.MWPBox == nullptr) return true;
  TRichBox& box = *window.MWPBox;
  const QString target = box.GetHypertextAtMousePointer(false);
  if (target.isEmpty()) return true;
  if (IsFootNoteMarkerInNote(target)) {
    // The marker's other occurrence: the footnote, or back at the text. The
    // markup puts a spacer before the closing brace of an italic item and
    // the text under the mouse comes without it, so the marker is looked for
    // as the control shows it first, then as it was read.
    const QString shown = target.chopped(1) + SpacerBeforeItalics() + QLatin1Char('}');
    for (const QString& marker : {shown, target}) {
      const int length = static_cast<int>(marker.size());
      // The search starts behind the marker clicked. For a marker of three characters at 100 and
      // its partner at 500, it starts at 103 and finds 500; from there it starts at 503, finds
      // nothing further, wraps round and returns to 100.
      int position = FindTextLocation(marker, box, window.MwpCntrl.SelStart + length);
      // A partner directly behind the start is rejected as too near, so a second search runs from
      // the top of the text.
      if (position < 0) position = FindTextLocation(marker, box, 0);
      if (position < 0) continue;
      window.MwpCntrl.SelStart = position;
      window.MwpCntrl.SelLength = length;
      box.SetSelStart(position);
      box.SetSelLength(length);
      break;
    }
    return true;
  }
  QString text = target;
  text.replace(QLatin1Char('{'), QLatin1Char(' ')).replace(QLatin1Char('}'), QLatin1Char(' '));
  text = text.trimmed();
  // The window shows a link without its target: the note has it.
  QStringList note;
  if (window.FormId == ctNTS && NoteRead(window.NoteType, window.NotePtr, window.NoteNmbr, note))
    text = NoteLinkWithTarget(note, text);
  TMdiLink* main = MdiForm();
  // Opening a link may fill this window or others, and with sync scrolling on that would move the
  // windows beside them. The branches below run on to the end without returning, so the old
  // setting is always put back.
  const bool sync = main != nullptr && main->FSyncScrolling;
  if (main != nullptr) main->SetSyncScrolling(false);
  bool result = true;
  THT item;
  if (HTPARSE(text, item, window.NoteType, window.NotePtr, window.NoteNmbr)) {
    FollowHypertext(window, text, item);
  } else if (text.contains(QLatin1Char('#'))) {
    // Text with a "#" was meant as a verse reference, so a failed parse is reported instead of
    // being passed over as plain text.
    ErrMsgRtn(kErrorInvalidVerseReference, Parserr());
  } else {
    result = false;
    box.setFocus();
  }
  if (main != nullptr) main->SetSyncScrolling(sync);
  return result;
}

// ---- History ------------------------------------------------------------------------------

int32_t DispNote_HistoryLimit(const TMdiChild& window) {
  return window.FormId == ctSCH ? kSearchNoteStackLimit : kNoteStackLimit;
}

int32_t DispNote_FindItem(const TMdiChild& window) {
  for (size_t i = 0; i < window.NoteStack.size(); ++i) {
    if (SameItem(window.NoteStack[i], window)) return static_cast<int32_t>(i);
  }
  return -1;
}

// An index outside the stack is ignored, so the -1 of DispNote_FindItem may be passed straight in.
void DispNote_DeleteItem(TMdiChild& window, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(window.NoteStack.size())) return;
  window.NoteStack.erase(window.NoteStack.begin() + index);
}

// Keeps each note at most once, the latest at the back: with A, B, C in the history, pushing A
// leaves B, C, A. A composite dictionary entry is not recorded.
void DispNote_PushItem(TMdiChild& window) {
  if (IsCompositeDictionaryEntry(window)) return;
  std::vector<TState>& stack = window.NoteStack;
  // A note already on top stays as it was recorded, with its earlier position.
  if (!stack.empty() && SameItem(stack.back(), window)) return;
  // Going from the back to the front means an erased entry shifts just those already looked at.
  for (int32_t i = static_cast<int32_t>(stack.size()) - 1; i >= 0; --i) {
    if (SameItem(stack[static_cast<size_t>(i)], window)) DispNote_DeleteItem(window, i);
  }
  while (static_cast<int32_t>(stack.size()) >= DispNote_HistoryLimit(window)) DispNote_DeleteItem(window, 0);
  // The loop above has dropped the oldest entries from the front, so adding this one stays within
  // the window's limit.
  TState entry;
  entry.TopicCaption = window.ChildCaption;
  entry.TopicFormId = window.FormId;
  entry.TopicLang = window.NoteLang;
  entry.TopicType = window.NoteType;
  entry.TopicPtr = window.NotePtr;
  entry.TopicNmbr = window.NoteNmbr;
  if (window.MWPBox != nullptr) {
    // Despite its name the field holds a character position, the start of the first visible line,
    // which Escape later hands to SetSelStart. It is not the caret's place.
    entry.TopicLine = window.MWPBox->LineNumberToSelStart(MWPBox_GetFirstVisibleLine(*window.MWPBox));
  }
  entry.SrchVerseList = window.VerseList;
  entry.SrchIndexLow = window.SrchIndexLow;
  entry.SrchIndexHigh = window.SrchIndexHigh;
  entry.SrchIndexPtr = window.SrchIndexPtr;
  entry.SrchSearchText = window.SearchText;
  entry.CreatedFromDictionary = window.CreatedFromDictionary;
  entry.AltVersions = window.AltVersionId;
  entry.XrefVerseNo = window.XrefVerseNo;
  entry.VerseListTitle = window.VerseListTitle;
  stack.push_back(std::move(entry));
}

// Removes the latest entry and splits it: the note's identity and position go to the caller, while
// the form, search, caption and verse list data go straight into the window. The version is the
// window's present one, as the history keeps none. An empty history changes nothing.
bool DispNote_PopItem(TMdiChild& window, QString& noteLang, uint8_t& noteType, int32_t& notePtr,
                      int32_t& noteNmbr, int32_t& position, int32_t& version) {
  if (window.NoteStack.empty()) return false;
  TState entry = std::move(window.NoteStack.back());
  window.NoteStack.pop_back();
  noteLang = entry.TopicLang;
  noteType = entry.TopicType;
  notePtr = entry.TopicPtr;
  noteNmbr = entry.TopicNmbr;
  position = entry.TopicLine;
  version = window.VersionId;
  window.FormId = entry.TopicFormId;
  window.CreatedFromDictionary = entry.CreatedFromDictionary;
  window.VerseList = std::move(entry.SrchVerseList);
  window.SrchIndexLow = entry.SrchIndexLow;
  window.SrchIndexHigh = entry.SrchIndexHigh;
  window.SrchIndexPtr = entry.SrchIndexPtr;
  window.SearchText = entry.SrchSearchText;
  window.ChildCaption = entry.TopicCaption;
  window.AltVersionId = std::move(entry.AltVersions);
  // An entry saved without a cross-reference verse leaves the window's present verse and list
  // title alone.
  if (entry.XrefVerseNo > 0) {
    window.XrefVerseNo = entry.XrefVerseNo;
    window.VerseListTitle = entry.VerseListTitle;
  }
  return true;
}

// Changes the fields only; the text still shows the old note until the caller fills the window.
bool DispNote_PopItemIntoWindow(TMdiChild& window, int32_t& position, int32_t& version) {
  QString noteLang;
  uint8_t noteType = 0;
  int32_t notePtr = 0;
  int32_t noteNmbr = 0;
  if (!DispNote_PopItem(window, noteLang, noteType, notePtr, noteNmbr, position, version)) return false;
  window.NoteLang = noteLang;
  window.NoteType = noteType;
  window.NotePtr = notePtr;
  window.NoteNmbr = noteNmbr;
  return true;
}

// ---- Index notes and lexicons ---------------------------------------------------------------

bool DispNote_Dictionary(TMdiChild& window, const QString& firstLine) {
  if (!IsIndex(firstLine)) return false;
  NoteCls();
  const int kind = IsDictionary(firstLine) ? 0 : 1;  // else a library
  // A window that is still being filled closes once its initialisation
  // ends; the dictionary shows the index either way.
  if (window.MwpCntrl.Enabled == 0) window.CloseAfterInit = true;
  // Without a main window nothing is opened, yet the answer below is still True, so
  // DispNote_FormLoad does not show the index lines as a note.
  if (TMdiLink* main = MdiForm())
    main->ViewDictionary(window.NoteType, window.NotePtr, window.NoteNmbr, kind);
  return true;
}

// Modules are tried from 0 upward until a number is not in the catalogue, and the first that has
// the entry wins. The lines are cleared before each try and after the last, so a failed read
// leaves no text behind.
bool DispNote_GetGreekHebrewVerbParsings(uint8_t noteType, int32_t noteNmbr, QStringList& lines) {
  if (!IsLexicon(noteType)) return false;
  for (int32_t notePtr = 0; FindNoteModule(noteType, notePtr).has_value(); ++notePtr) {
    lines.clear();
    if (NoteRead(noteType, notePtr, noteNmbr, lines)) return true;
  }
  lines.clear();
  return false;
}
