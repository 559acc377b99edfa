/*
 * Works out what the mouse points at and builds the contents of the pop-up for it. Classifiers try
 * the source in a fixed order and fill a THT; BuildFloatingWindowList then picks a filler from the
 * item's flags and note type, and GetFloatingWindowText puts the lines or a picture on screen. The
 * stages share file-level state: a Greek parsing or Latin definition is left in the result list
 * while classifying and read only when filling, so an item has to be filled before the next
 * look-up replaces that list. The Latin look-up talks to an outside program through two files and
 * turns itself off when that exchange fails.
 */
#include "display/FloatExt.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "core/Common.h"
#include "core/MdiLink.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "display/Common.h"
#include "display/DispImg.h"
#include "display/DispNote.h"
#include "display/Float.h"
#include "display/Mdicform.h"
#include "display/MwpCntrl.h"
#include "display/Parser.h"
#include "display/RichBox.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/DLLCalls.h"
#include "modules/DLLHT.h"
#include "modules/DLLNotes.h"
#include "modules/DLLVTxt.h"
#include "modules/DictLib.h"
#include "modules/NoteRTF.h"
#include "modules/NotesCtl.h"
#include "platform/ProcessRunner.h"
#include "platform/Seams.h"

namespace {

// The shared result list: the last Latin definition or Greek parsing.
QStringList results;
bool latinEnabled = true;
// Trimmed, lower-case form of the last word sent for look-up. It is set before the program runs,
// so a word without an answer is remembered too.
QString latinLastWord;
QString latinCached;
int latinWaitLimit = 5000;
// BuildFloatingWindowList sets this back to 1, FormatOriginalLanguageText raises it to 3, and
// FormatRichTextBox reads it afterwards. Building and formatting must therefore follow each other
// for the same item.
int fontFactor = 1;

// May be empty. GetNoteModuleText tests it first, because calling an empty std::function throws.
TEnglishLexicons englishLexicons;
const TSeamDeclaration englishLexiconsSeam("FloatExt.englishLexicons", englishLexicons);

// Counts list entries, not verses shown: with one module switch among the first 200 entries, at
// most 199 verses appear.
constexpr int kMaxVerses = 200;
// FormatRichTextBox stops inserting here; lines beyond it are dropped without a message.
constexpr int kMaxParagraphs = 8096;
// A verse-list entry up to this value is a verse; a larger one switches the module.
constexpr int32_t kLastVerse = 31102;
// Offset of a module switch: entry 31103 selects module 0 and entry 31105 module 2.
constexpr int32_t kModuleSwitch = 31103;
// Strong's numbers of a Bible-text note set: Hebrew below this, Greek from it.
constexpr int32_t kFirstGreekNumber = 23146;
constexpr int kClassifyCaller = 0;
constexpr uint8_t kFloatingWindowClass = 7;

// The name is appended directly, so UDPath has to end with a separator.
QString UserFile(const char* name) {
  return UDPath + QLatin1String(name);
}

// ---- The classifiers ---------------------------------------------------------------------

bool IsVerseNoteLookup(const TFloatingSource& source, THT& item) {
  if (!IsVerseId(source.markedHypertext) || !source.textWindow) return false;
  if (source.windowKind != ctXRF && source.windowKind != ctVSN) return false;
  if (!BibleCtl) return false;
  const int32_t notes = BibleCtl->GetModuleDefault(NTS);
  uint8_t textType = ntUndefined;
  int32_t textModule = -1;
  // Refused only when both conditions hold: NoteMTst fails and a text module is found for the
  // notes module. If NoteMTst fails and no such module is found, the item is still filled. The two
  // output variables are not used further.
  if (!NoteMTst(NTS, notes, source.verse) && FindTextModuleForBinaryModule(NTS, notes, textType, textModule))
    return false;
  item.noteType = NTS;
  item.modulePtr = notes;
  item.noteNumber = source.verse;
  return true;
}

// Strips the mark from the word and lets the reference parser do the rest: a word that reduces to
// 2316 is parsed as "See Definition 2316". The parser decides the note type, so the default module
// can be looked up only afterwards.
bool IsStrongsNumbers(const QString& word, THT& item) {
  if (!IsStrongsId(word)) return false;
  const QString number = RemoveControlCharactersFromText(word).trimmed();
  if (!IsNumber(number)) return false;
  if (!HTPARSE(QStringLiteral("See Definition ") + number, item, GRK, -1, 0)) return false;
  if (item.modulePtr == -1 && BibleCtl) item.modulePtr = BibleCtl->GetModuleDefault(item.noteType);
  return true;
}

// A bare number says nothing about its meaning, so it counts as a Strong's number only if the
// window's module has one of the four text codes and its note control file sets StrongsNumbers.
bool IsStrongsNumberInBibleTextNoteSet(const QString& word, const TFloatingSource& source, THT& item) {
  if (!BibleCtl || !IsNumber(word)) return false;
  QString controlFile;
  {
    // The cursor object lives only for this block, so it is gone before the control file is loaded
    // and FindDefaultNotePtr is called.
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (!BibleCtl->FindModuleType(source.noteType, source.notePtr)) return false;
    const int32_t code = BibleCtl->GetModuleCode();
    if (code != mcBibleText && code != mcNonStdBibleText && code != mcApocryphaText && code != mcKoranText)
      return false;
    controlFile = BibleCtl->GetModuleNoteControlFile(source.noteType);
  }
  TNoteControl control;
  if (!LoadNotesCtl(controlFile, control) || !control.StrongsNumbers) return false;
  item.noteNumber = word.toInt();
  // 23145 still selects HEB and 23146 is the first to select GRK. The number itself is stored
  // unchanged.
  item.noteType = item.noteNumber < kFirstGreekNumber ? HEB : GRK;
  item.modulePtr = BibleCtl->FindDefaultNotePtr(item.noteType);
  return true;
}

bool IsGreekParsing(const QString& hypertext, THT& item) {
  if (hypertext.size() < 2 || !hypertext.startsWith(QLatin1Char('{')) ||
      !hypertext.endsWith(QLatin1Char('}')))
    return false;
  // Drops the two braces, so "{abc}" is parsed as "abc".
  const QString code = hypertext.mid(1, hypertext.size() - 2);
  if (!ParseGreek(code, results)) return false;
  // The description already lies in the result list, so the item borrows the Latin note type; that
  // makes BuildFloatingWindowList show the list instead of reading a note.
  item.noteType = LAT;
  item.modulePtr = 0;
  item.noteNumber = 0;
  item.secondText = code;
  return true;
}

bool IsFootnoteMarker(const QString& hypertext, const TFloatingSource& source, THT& item) {
  if (!IsFootNoteMarkerInNote(hypertext)) return false;
  // The item keeps the window's own note type, so this flag is what tells a footnote from an
  // ordinary note. The marker in secondText is what FormatFootNoteMarker searches for.
  item.flags[1] = 1;
  item.noteType = source.noteType;
  item.modulePtr = source.notePtr;
  item.noteNumber = source.noteNmbr;
  item.secondText = hypertext;
  return true;
}

bool IsVerseReferencesOrHyperlink(const QString& hypertext, const TFloatingSource& source, THT& item) {
  QString target = hypertext;
  // Braces become blanks and the ends are trimmed, so "{Gen 1:1}" reaches the parser as "Gen 1:1".
  target.replace(QLatin1Char('{'), QLatin1Char(' ')).replace(QLatin1Char('}'), QLatin1Char(' '));
  target = target.trimmed();
  if (target.isEmpty() || !HTPARSE(target, item, source.noteType, -1, source.noteNmbr)) return false;
  switch (item.noteType) {
    case IMG:
      // A picture without a linked note type is taken from the window's module if that module has
      // an image path for it; otherwise the module stays as the parser left it.
      if (item.linkedNoteType == ntUndefined &&
          !GetImagePath(source.noteType, source.notePtr, item.noteNumber).isEmpty())
        item.modulePtr = source.notePtr;
      return true;
    case VSN:
      item.modulePtr = DefaultVersion;
      return true;
    case GRK:
    case HEB:
    case TPC:
    case NTS:
      // A link that names no module stays in the window's module when the note types agree, and
      // goes to module 0 otherwise. From topic module 4, a topic link gets module 4 and a Greek
      // link module 0.
      if (item.modulePtr < 0) item.modulePtr = item.noteType == source.noteType ? source.notePtr : 0;
      return true;
    // A target that parses but has another note type is refused, so the word look-ups can still be
    // tried.
    default:
      return false;
  }
}

bool IsOriginalLanguageText(const QString& hypertext, THT& item) {
  if (!hypertext.startsWith(QStringLiteral("\\~")) && !hypertext.startsWith(QStringLiteral("\\^")))
    return false;
  // Sends the item to FormatOriginalLanguageText. The leading code stays in secondText as part of
  // the line to show.
  item.flags[2] = 1;
  item.secondText = hypertext;
  return true;
}

bool IsDictionaryWord(const QString& word, THT& item) {
  return !word.trimmed().isEmpty() && NoteDictionary(item, word.trimmed());
}

void ClearItem(THT& item) {
  item = THT{};
  item.verseList = TVerseListArray{};
}

// ---- The fillers --------------------------------------------------------------------------

void SetUpMarkupTable(uint8_t noteType, int32_t notePtr, uint8_t kind, int factor) {
  const int32_t size = GetFloatingWindowFontSize(factor);
  HTXTBOX(noteType, notePtr, kind, size, size, 0);
}

bool FirstToken(const QString& line, const char* token) {
  // Leading blanks are skipped and the whole token is compared: "  \break" matches "\break", while
  // "\breakx" does not.
  return line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty) == QLatin1String(token);
}

// Tries three sources in turn: a composite dictionary entry, the stored note, and the verb
// parsings. Only a stored note gets the English lexicon's lines added. If all three fail the list
// ends up empty, which the caller reports as nothing to show.
void GetNoteModuleText(const THT& item, QStringList& list) {
  list.clear();
  SetUpMarkupTable(item.noteType, item.modulePtr, 1, fontFactor);
  if (const QStringList* entry =
          GetCompositeDictionaryEntry(item.noteType, item.modulePtr, item.noteNumber)) {
    list = *entry;
  } else if (NoteRead(item.noteType, item.modulePtr, item.noteNumber, list)) {
    if (englishLexicons) englishLexicons(item.noteType, item.modulePtr, item.noteNumber, list);
  } else {
    // Removes whatever the failed read may have left before the parsings are asked for.
    list.clear();
    if (!DispNote_GetGreekHebrewVerbParsings(item.noteType, item.noteNumber, list)) list.clear();
  }
  list.erase(std::remove_if(list.begin(), list.end(),
                            [](const QString& line) { return FirstToken(line, "\\break"); }),
             list.end());
  if (item.secondText.isEmpty()) return;
  // The pop-up starts at the line that holds the item's text; the lines
  // that control the document's flow stay.
  for (int i = 1; i < list.size(); ++i) {
    if (!list[i].contains(item.secondText)) continue;
    QStringList kept;
    for (int j = 0; j < i; ++j) {
      if (IsDocumentFlowControl(list[j])) kept.append(list[j]);
    }
    list = kept + list.mid(i);
    return;
  }
}

void FormatFootNoteMarker(const THT& item, QStringList& list) {
  GetNoteModuleText(item, list);
  int last = -1;
  for (int i = 0; i < list.size(); ++i) {
    // No break here: the last line that contains the marker wins, so earlier mentions in the note
    // are passed over.
    if (list[i].contains(item.secondText)) last = i;
  }
  // Without the marker, the list stays as GetNoteModuleText returned it.
  if (last < 0) return;
  list = list.mid(last);
  // One footnote: up to the next line that begins with a marker.
  for (int i = 2; i < list.size(); ++i) {
    // Only the first token is tested, so a marker in the middle of a line does not end the
    // footnote.
    if (IsFootNoteMarkerInNote(list[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty))) {
      list = list.mid(0, i);
      return;
    }
  }
}

void GetVerseText(THT& item, QStringList& list) {
  list.clear();
  // Written to the caller's item as well, because FormatRichTextBox later reads the module to
  // choose the text direction.
  item.modulePtr = DefaultVersion;
  TVerseListArray verses = item.verseList;
  if (item.linkKind == 2) {
    // Element 0 holds the number of entries, so this is an empty list for HTCOPY to fill.
    verses = TVerseListArray{0};
    HTCOPY(verses, item);
  }
  SetUpMarkupTable(VSN, DefaultVersion, 0, fontFactor);
  TMdiLink* main = MdiForm();
  const int32_t style = main != nullptr ? main->FVerseLabelStyle : lsModuleAbbreviation;
  int32_t module = DefaultVersion;
  // The stored count is capped by the real size, so a count that is too large cannot index past
  // the end.
  const int count = verses.empty() ? 0 : std::min<int>(verses[0], static_cast<int>(verses.size()) - 1);
  for (int i = 1; i <= std::min(count, kMaxVerses); ++i) {
    const int32_t entry = verses[static_cast<size_t>(i)];
    if (entry > kLastVerse) {
      // The switch holds for the verses after it. The list 3, 5, 31105, 7 shows verse 5 from the
      // default Bible and verse 7 from module 2.
      module = entry - kModuleSwitch;
      continue;
    }
    QString text;
    // A verse that cannot be read is left out, so the list may come back shorter or empty.
    if (VerseTxt(VSN, module, entry, DisplayFlags, text, style, false, {}, false, false) != kVerseOk)
      continue;
    // The paragraph's indent code goes with everything up to its first blank.
    const int blank = text.indexOf(QLatin1Char(' '));
    // If there is no blank, indexOf gives -1 and the whole text is kept.
    list.append(text.mid(blank + 1));
  }
}

void FormatResultList(QStringList& list) {
  SetUpMarkupTable(NTS, 0, 1, fontFactor);
  list = results;
}

void FormatOriginalLanguageText(const THT& item, QStringList& list) {
  // Read again when the pop-up is formatted, and handed to the caller as the factor. With a font
  // size of 12, the markup table is built for 36.
  fontFactor = 3;
  const int32_t size = 3 * Opt.fontSize;
  HTXTBOX(NTS, 0, 1, size, size, 0);
  list = QStringList{item.secondText};
}

void FormatRichTextBox(TRichBox& control, TMwpCntrl& document, const THT& item, QStringList list) {
  // Joined into one string because the broken-link pattern spans a line end; it is split again
  // afterwards. The list is a copy, so the caller's lines stay as they are.
  QString text = list.join(QStringLiteral("\r\n"));
  text.remove(QStringLiteral("\\!"));
  text.remove(QStringLiteral("\\$"));
  // A link broken over two lines is joined again.
  text.replace(QStringLiteral("\\\\\r\n \\\\#"), QStringLiteral("\r\n"));
  list = text.split(QStringLiteral("\r\n"));
  // Verse lines skip the note-to-RTF conversion, which is for note markup.
  if (item.noteType != VSN) {
    NoteConvertToRTF(list, true, item.noteType, item.modulePtr, item.noteNumber);
    list = UnicodeInsertPunctuationSpaces(list);
  }
  // Left off on return; GetFloatingWindowText saves the flag before this call and puts it back
  // after it.
  SetScreenReader(false);
  MWPBox_ControlInit(control);
  // MWPBox_FormInit takes no font size, so the pop-up's size is passed through the global option.
  // It must be put back right after the call, or the program's own font size would stay changed.
  const int32_t savedSize = Opt.fontSize;
  Opt.fontSize = GetFloatingWindowFontSize(fontFactor);
  MWPBox_FormInit(control, document, 0, DefaultVersion, {}, item.noteType, kFloatingWindowClass,
                  ReverseTextFlg(item.noteType, item.modulePtr) ? 1 : 0);
  Opt.fontSize = savedSize;
  if (list.size() == 1) list[0] = QStringLiteral("    ") + list[0].trimmed();
  for (int i = 0; i < list.size() && i < kMaxParagraphs; ++i) {
    QString line = list[i];
    while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
    // Paragraphs are numbered from 1, list lines from 0.
    MWPBox_ParaInsert(document, i + 1, line);
  }
  MWPBox_FormEnd(control, document, kFloatingWindowClass, 1, -1, -1);
}

// ---- The Latin protocol -------------------------------------------------------------------

// Runs the Latin program on the argument files; False when it could not be
// started or did not end within the limit (both switch the look-up off).
bool RunLatinProgram(const QString& in, const QString& out) {
  const QString program = LatinProgramPath();
  int error = 0;
  QString errorText;
  auto process = Platform::ChildProcess::Start(program, {in, out}, QFileInfo(program).absolutePath(), &error,
                                               &errorText);
  if (!process) {
    LatinDisable();
    return false;
  }
  // A program still running at the limit is ended.
  if (process->Wait(Platform::kWaitInfinite, latinWaitLimit) == Platform::WaitResult::Finished) return true;
  LatinDisable();
  return false;
}

bool ReadLatinAnswer(const QString& out) {
  // The raw answer overwrites the result list, which until now held the word that was looked up.
  if (!LoadFromFileEx(results, out)) {
    results.clear();
    return false;
  }
  const QString text = results.join(QStringLiteral("\r\n"));
  // "UNKNOWN" anywhere in the answer rejects all of it, even if other lines hold text.
  if (text.trimmed().isEmpty() || text.contains(QStringLiteral("UNKNOWN"))) {
    LatinReset();
    return false;
  }
  QStringList lines;
  for (const QString& line : results) {
    QString parsed = ParseLatin(line);
    while (!parsed.isEmpty() && parsed.back().isSpace()) parsed.chop(1);
    lines.append(parsed);
  }
  // A closing "*" line is dropped and a "\=" line goes in front: parsed lines "a", "b", "*" become
  // "\=", "a", "b".
  if (!lines.isEmpty() && lines.last() == QLatin1String("*")) lines.removeLast();
  lines.prepend(QStringLiteral("\\="));
  results = lines;
  // Cached after parsing and joined with the same line end at which LatinLoadDefinition splits it
  // again.
  latinCached = results.join(QStringLiteral("\r\n"));
  return true;
}

}  // namespace

// ---- Classifying --------------------------------------------------------------------------

bool ClassifyFloatingItem(const TFloatingSource& source, THT& item) {
  (void)SetMdsPtr(VSN, DefaultVersion, DisplayFlags, kClassifyCaller);
  // Cleared before the first test, so an empty source also leaves a blank item. Callers should
  // read the item only after True.
  ClearItem(item);
  if (source.hypertext.isEmpty() && source.word.isEmpty()) return false;
  // Evaluation stops at the first match, so the Greek parser replaces the result list only when
  // the three tests before it have failed.
  bool found = IsVerseNoteLookup(source, item) || IsStrongsNumbers(source.word, item) ||
               IsStrongsNumberInBibleTextNoteSet(source.word, source, item) ||
               IsGreekParsing(source.hypertext, item) || IsFootnoteMarker(source.hypertext, source, item) ||
               IsVerseReferencesOrHyperlink(source.hypertext, source, item);
  if (!found && source.wordLookup) {
    // IsLatinWord fills a separate item, so its note type shows afterwards which look-up matched.
    // Copying it over replaces everything an earlier classifier may have left behind. Standing
    // last, the Latin program, which can block up to the wait limit, is started only when nothing
    // else fits.
    THT latin;
    found = IsDictionaryWord(source.plainWord, item) || IsLatinWord(source.plainWord, latin);
    if (found && latin.noteType == LAT) item = latin;
  }
  // GetFloatingWindowText passes the linked note type on when it loads the picture, so it must be
  // set by now.
  if (found && item.noteType == IMG && item.linkedNoteType == ntUndefined)
    item.linkedNoteType = source.noteType;
  return found;
}

// Unlike ClassifyFloatingItem, this tries no verse mark, marked Strong's word or Greek parsing, so
// only its Latin look-up can change the result list.
bool ClassifyEditorItem(const TFloatingSource& source, THT& item) {
  (void)SetMdsPtr(VSN, DefaultVersion, DisplayFlags, kClassifyCaller);
  ClearItem(item);
  if (source.hypertext.isEmpty() && source.word.isEmpty()) return false;
  bool found = IsStrongsNumberInBibleTextNoteSet(source.word, source, item) ||
               IsFootnoteMarker(source.markedHypertext, source, item) ||
               IsVerseReferencesOrHyperlink(source.markedHypertext, source, item);
  if (!found && source.wordLookup) {
    THT latin;
    found = IsOriginalLanguageText(source.hypertext, item) || IsDictionaryWord(source.plainWord, item) ||
            IsLatinWord(source.plainWord, latin);
    if (found && latin.noteType == LAT) item = latin;
  }
  if (found && item.noteType == IMG && item.linkedNoteType == ntUndefined)
    item.linkedNoteType = source.noteType;
  return found;
}

bool IsFloatingHyperText(TRichBox& control, const TMdiChild* window, THT& item, uint8_t noteType,
                         int32_t notePtr, int32_t noteNmbr) {
  TFloatingSource source;
  source.hypertext = control.GetHypertextAtMousePointer(false);
  source.markedHypertext = control.GetHypertextAtMousePointer(true);
  source.word = control.GetWordAtMousePointer(true);
  source.plainWord = control.GetWordAtMousePointer(false);
  // False for a pop-up, which rules out the verse-note look-up; the window kind and verse then
  // keep their defaults.
  source.textWindow = window != nullptr;
  if (window != nullptr) {
    source.windowKind = window->FormId;
    source.verse = window->VerseAtParagraph(control.GetParagraphNoAt(control.MouseCarets().end));
  }
  source.noteType = noteType;
  source.notePtr = notePtr;
  source.noteNmbr = noteNmbr;
  source.wordLookup = FloatingWordLookupOn();
  return ClassifyFloatingItem(source, item);
}

// ---- Filling ------------------------------------------------------------------------------

bool BuildFloatingWindowList(THT& item, QStringList& list, int& factor) {
  list.clear();
  const bool screenReader = ScreenReader();
  // The markup table is built as for a screen reader: footnotes at the
  // normal size and plain braces.
  SetScreenReader(true);
  fontFactor = 1;
  // The order of these tests matters: a footnote carries an ordinary note type such as NTS, so its
  // flag has to be checked before the types. A picture item matches no branch and gives an empty
  // list.
  if (item.flags[1] != 0) {
    FormatFootNoteMarker(item, list);
  } else if (item.noteType == LAT) {
    FormatResultList(list);
  } else if (item.flags[2] != 0) {
    FormatOriginalLanguageText(item, list);
  } else if (item.noteType == GRK || item.noteType == HEB || item.noteType == TPC || item.noteType == NTS) {
    GetNoteModuleText(item, list);
  } else if (item.noteType == VSN) {
    GetVerseText(item, list);
  }
  SetScreenReader(screenReader);
  factor = fontFactor;
  return !list.isEmpty();
}

bool GetFloatingWindowText(TRichBox& control, TMwpCntrl& document, QWidget& image, THT& item) {
  if (item.noteType == IMG) {
    QPixmap picture;
    QString caption;
    if (!DispImg_LoadPicture({item.modulePtr, item.noteNumber, item.linkedNoteType, item.modulePtr}, picture,
                             caption))
      return false;
    DispImg_ShowPicture(image, picture);
    image.raise();
    control.hide();
    return true;
  }
  // Happens before the list is built, so the picture is hidden even when there turns out to be no
  // text.
  image.setEnabled(false);
  image.hide();
  QStringList list;
  int factor = 1;
  if (!BuildFloatingWindowList(item, list, factor)) return false;
  const bool screenReader = ScreenReader();
  FormatRichTextBox(control, document, item, list);
  SetScreenReader(screenReader);
  control.HookRichBoxShow(QStringLiteral("FloatExt.GetFloatingWindowText"));
  return true;
}

void SetEnglishLexicons(TEnglishLexicons append) {
  // Replaces the earlier function; an empty one turns the addition off.
  englishLexicons = std::move(append);
}

// ---- The Latin look-up --------------------------------------------------------------------

QString LatinProgramPath() {
  return HDPath + QStringLiteral("Latin") + PathDelimiter + QStringLiteral("Words.Exe");
}

bool IsLatinWord(const QString& word, THT& item) {
  if (!BibleCtl) return false;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (!BibleCtl->FindModuleType(LAT, 0)) return false;
  }
  if (!LatinLoadDefinition(word)) return false;
  // Reached only after a successful look-up, so a failed one leaves the caller's item untouched.
  ClearItem(item);
  item.noteType = LAT;
  item.modulePtr = 0;
  item.noteNumber = 0;
  item.secondText = word;
  return true;
}

bool LatinLoadDefinition(const QString& word) {
  const QString lower = word.toLower().trimmed();
  if (lower.isEmpty() || IsNumeric(lower)) return false;
  if (lower == latinLastWord) {
    if (latinCached.isEmpty()) return false;
    if (results.isEmpty()) results = latinCached.split(QStringLiteral("\r\n"));
    return true;
  }
  // Tested after the repeated word, so the last word can still be answered once the look-up is
  // off.
  if (!latinEnabled) return false;
  LatinReset();
  latinLastWord = lower;
  // The result list doubles as the one-line input file here.
  results = QStringList{lower};
  const QString in = UserFile("LatinIn.Txt");
  const QString out = UserFile("LatinOut.Txt");
  if (!SaveToFile(results, in, false)) {
    LatinDisable();
    return false;
  }
  const bool found = RunLatinProgram(in, out) && ReadLatinAnswer(out);
  if (!found) results.clear();
  for (const QString& file : {in, out}) {
    // Both files are deleted whether or not a definition was found. The existence test keeps an
    // answer file that was never written from counting as a failure. A failed deletion stops later
    // look-ups, but this word's result is still returned.
    if (QFileInfo::exists(file) && !FileDelete(file)) LatinDisable();
  }
  return found;
}

void LatinReset() {
  if (results.isEmpty()) return;
  results.clear();
  latinCached.clear();
}

void LatinDisable() {
  // Several failures can occur in one look-up; only the first is logged.
  if (!latinEnabled) return;
  latinEnabled = false;
  StartupLog(SysTimeStamp() + QStringLiteral(" Latin Parser disabled. Looking up Latin word: ") +
             latinLastWord);
}

bool LatinEnabled() {
  return latinEnabled;
}

void SetLatinWaitLimit(int milliseconds) {
  latinWaitLimit = milliseconds;
}

void InitialFloatExt() {
  // The wait limit and the installed English lexicon function keep their values.
  results.clear();
  latinEnabled = true;
  latinLastWord.clear();
  latinCached.clear();
  fontFactor = 1;
}

const QStringList& FloatingResultList() {
  // A reference to the live list: its contents change with the next look-up, so copy it to keep
  // them.
  return results;
}
