/*
 * Runs the formatting steps over a note in a fixed order, for one work space or for a whole note
 * set. AutoFormat works on a copy of the lines and stores the result only at the end.
 * AutoFormatNoteSet reads the notes one by one, passes them to AutoFormat through a single reused
 * work space and writes back those that changed. The optional steps sit in one shared table,
 * reached through AutoFormatSteps, and each is tested before it is called.
 */
#include "converters/AutoFmt.h"

#include "compiler/SystemTools.h"
#include "converters/AutoFmtCase.h"
#include "converters/AutoFmtLines.h"
#include "converters/AutoFmtLinks.h"
#include "converters/AutoFmtRefs.h"
#include "converters/Sermonix.h"
#include "core/Common.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/UniCode.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/DLLNotes.h"
#include "modules/NoteCatalogue.h"
#include "platform/Seams.h"

namespace {

// Must stay above stepSeams: objects of one file are constructed in the order they are defined,
// and those declarations refer to its members. Calling an empty entry would throw, hence the tests
// before each call.
TAutoFormatSteps steps;
const TSeamDeclaration stepSeams[] = {
    {"AutoFmt.steps isConciseCommentary", steps.isConciseCommentary},
    {"AutoFmt.steps convertConciseCommentary", steps.convertConciseCommentary},
    {"AutoFmt.steps formatSermonBefore", steps.formatSermonBefore},
    {"AutoFmt.steps formatSermonAfter", steps.formatSermonAfter},
    {"AutoFmt.steps isHtml", steps.isHtml},
    {"AutoFmt.steps convertHtml", steps.convertHtml},
    {"AutoFmt.steps createPoetryFormat", steps.createPoetryFormat},
    {"AutoFmt.steps formatWeather", steps.formatWeather, "the weather diary formatter"},
    {"AutoFmt.steps isInterlinear", steps.isInterlinear},
};

constexpr int kToolAutoformatNoteSet = 17;
// Inclusive upper bound of the note numbers AutoFormatNoteSet visits, the same for every note
// type.
constexpr int32_t kLastVerse = 31102;

// The notice of a missing apocrypha module changes nothing in the text
// formatted: a reader sees it once a run of the program, not at every note
// or conversion.
bool apocryphaWarned = false;

QString ModuleAbbreviation(uint8_t noteType, TNotePtr module) {
  const std::optional<TNoteModule> found = FindNoteModule(noteType, module);
  return found ? found->abbreviation : QString();
}

}  // namespace

void AutoFormatApocryphaCheck() {
  // Finding a module does not set the flag, so the warning can still come later in the run if the
  // module is gone by then.
  if (apocryphaWarned || GetAssociatedApocrypha() >= 0) return;
  apocryphaWarned = true;
  (void)ErrMsgRtn(kWarningAutoFormatApocrypha);
}

void ForgetApocryphaNotice() {
  apocryphaWarned = false;
}

TAutoFormatSteps& AutoFormatSteps() {
  return steps;
}

void InitialAutoFmt() {
  RegisterToolRoutine(kToolAutoformatNoteSet, [] {
    // The dialog is looked up when the tool runs, not when it is registered; without a dialog
    // nothing happens.
    if (SystemTools != nullptr) (void)AutoFormatNoteSet(SystemTools->SourcePath.trimmed());
  });
}

// Searches from the end, so earlier control lines stay in the header. With 5 lines and the last
// control line at index 2, 2 < 3 holds: the header gets three lines and two remain. At index 3 the
// whole note goes to the header and nothing is left to format.
void HeaderExtract(QStringList& lines, QStringList& header) {
  header.clear();
  qsizetype last = -1;
  for (qsizetype i = lines.size() - 1; i >= 0; --i) {
    if (IsDocumentFlowControl(lines[i])) {
      last = i;
      break;
    }
  }
  if (last >= 0 && last < lines.size() - 2) {
    header = lines.mid(0, last + 1);
    lines = lines.mid(last + 1);
  } else {
    header = lines;
    lines.clear();
  }
}

void HeaderRestore(QStringList& lines, const QStringList& header) {
  lines = header + lines;
}

// Counts each "{" line that follows a blank line, and after the first of them every line that
// starts with anything but a blank or "{". A count above 1 means that something follows the first
// block. Row 0 cannot open a block, because the test needs a line before it.
bool CheckForImbeddedFootNotes(const QStringList& lines, QString& firstFootnote) {
  int count = 0;
  firstFootnote.clear();
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QString& line = lines[i];
    const QChar first = line.isEmpty() ? QChar(u' ') : line[0];
    if (first == u'{' && lines[i - 1].trimmed().isEmpty()) {
      if (count == 0) firstFootnote = line;
      ++count;
    } else if (count > 0 && first != u' ' && first != u'{') {
      ++count;
    }
  }
  return count > 1;
}

bool AutoFormat(TWorkSpace& workSpace, QStringList& problems) {
  const TApocryphaLookupScope apocryphaOnce;
  QStringList empty;
  QStringList& lines = workSpace.Lines != nullptr ? *workSpace.Lines : empty;
  QString footnote;
  if (CheckForImbeddedFootNotes(lines, footnote) && !QueryMessage(kQueryEmbeddedFootnotes, footnote))
    return false;

  // The steps change this copy, so declining the question above leaves the note untouched.
  QStringList l = lines;
  if (steps.isConciseCommentary && steps.convertConciseCommentary &&
      steps.isConciseCommentary(workSpace.NoteType, workSpace.Module)) {
    steps.convertConciseCommentary(l);
  }
  l = ExtendedAnsiToUnicode(l);
  FormatTopicalIndex(l, ModuleAbbreviation(workSpace.NoteType, workSpace.Module));
  FormatVerseLinks(l);

  // The rows above the caret are set aside; the steps see the document flow
  // mode in force where formatting starts as their first line.
  const qsizetype setAsideCount = std::clamp<qsizetype>(workSpace.Line, 0, l.size());
  const QStringList setAside = l.mid(0, setAsideCount);
  l = l.mid(setAsideCount);
  // "\+" stands in when no control line was set aside. The placeholder is never empty, so
  // StripLines keeps it at the top, and the end of the method takes it off again.
  QString placeholder = QStringLiteral("\\+");
  for (qsizetype i = setAside.size() - 1; i >= 0; --i) {
    if (IsDocumentFlowControl(setAside[i])) {
      placeholder = setAside[i];
      break;
    }
  }
  l.prepend(placeholder);

  AutoFormatApocryphaCheck();
  problems.clear();
  StripLines(l);
  BoldVerseText(l);
  // Belongs with DeleteBlankLinesAroundHeader below: this call masks the blanks in header lines
  // and that one restores them, so neither may be dropped or moved past the other.
  InsertBlankLinesAroundHeader(l);
  const bool sermon = IsSermonixSermon(workSpace.NoteType, workSpace.Module);
  if (sermon && steps.formatSermonBefore) steps.formatSermonBefore(l);
  if (workSpace.NoteType == NTS) AddBookAndChapterToNoteHyperlinks(l, workSpace.Module, workSpace.NoteNumber);

  // The replacements see the note as one string, line ends included, so they may change the number
  // of lines; the split rebuilds the list.
  QString text = ReplaceStrings(l.join(QStringLiteral("\r\n")), workSpace.NoteType, workSpace.Module);
  if (workSpace.NoteType == NTS) text = ExpandCommentaryReferences(text, workSpace.NoteNumber);
  l = text.split(QStringLiteral("\r\n"));
  if (!l.isEmpty()) {
    // An HTML note is laid out by its converter instead of FormatParagraphs; the steps after this
    // run for both.
    if (steps.isHtml && steps.convertHtml && steps.isHtml(l)) {
      steps.convertHtml(l, problems, workSpace.AssociatedBible);
    } else {
      FormatParagraphs(workSpace, l);
    }
  }
  FormatIndex(l);
  if (steps.createPoetryFormat) steps.createPoetryFormat(l);
  FormatSmallCaps(l);
  ConvertGodPronounsToLowerCase(l);
  DeleteBlankLinesAroundHeader(l);
  if (sermon && steps.formatSermonAfter) steps.formatSermonAfter(l);

  if (!l.isEmpty()) l.removeFirst();
  lines = setAside + l;
  return true;
}

bool AutoFormatNoteSet(const QString& noteSetAbbreviation) {
  // Said in the tool's log: the conversion dialog shows it, where a run
  // that did nothing would otherwise read as done.
  const std::optional<TNoteModule> noteSet = FindNoteModule(noteSetAbbreviation);
  if (!noteSet || noteSet->header != 1) {
    ToolsLog(QStringLiteral("Note Module not defined: ") + noteSetAbbreviation, 3);
    return false;
  }
  // A note set that names no Bible reads its references against the
  // default Bible, as the editor's Auto Format of one of its notes does.
  TNotePtr associatedBible = kDefaultNotePtr;
  if (noteSet->associatedBible.isEmpty()) {
    bool isDefault = false;
    associatedBible = GetAssociatedBibleVersion(noteSet->noteType, noteSet->notePtr, isDefault);
  } else if (const std::optional<TNoteModule> bible = FindNoteModule(noteSet->associatedBible)) {
    associatedBible = bible->notePtr;
  } else {
    ToolsLog(QStringLiteral("Associated Bible Version does not exist <") + noteSet->associatedBible +
                 QLatin1Char('>'),
             3);
    return false;
  }

  QStringList problems;
  QStringList lines;
  TWorkSpace workSpace;
  workSpace.NoteType = noteSet->noteType;
  workSpace.Module = noteSet->notePtr;
  workSpace.AssociatedBible = associatedBible;
  // The notes are assigned into this same list one after another, so the pointer holds for the
  // whole run.
  workSpace.Lines = &lines;
  const bool diary = CompareModuleAbr(noteSet->abbreviation, QStringLiteral("Diary")) == 0;
  const bool interlinear = steps.isInterlinear && steps.isInterlinear(noteSet->noteType, noteSet->notePtr);

  const TApocryphaLookupScope apocryphaOnce;
  AutoFormatApocryphaCheck();
  // Every number is visited: a note set may have gaps of any length.
  for (int32_t n = 1; n <= kLastVerse; ++n) {
    const QString label =
        noteSetAbbreviation + QLatin1Char(' ') +
        (noteSet->noteType == NTS ? VrsToRef(noteSet->noteType, noteSet->notePtr, n, 1) : QString::number(n));
    if (n % 25 == 0) ToolsStatus(label);
    QStringList read;
    QString stamp;
    if (!NoteTextRead(noteSet->noteType, noteSet->notePtr, n, read, stamp) || read.isEmpty()) continue;
    lines = read;
    workSpace.Line = 0;
    workSpace.NoteNumber = n;
    if (diary && steps.formatWeather) {
      // Repeats until the step reports that it converted nothing, so several reports in one note
      // are all handled. A step that keeps returning True would never let the run end.
      while (steps.formatWeather(lines)) {
      }
    }
    QStringList header;
    if (interlinear) HeaderExtract(lines, header);
    if (AutoFormat(workSpace, problems)) {
      for (const QString& problem : problems) ToolsLog(label + QStringLiteral(" <") + problem + u'>', 3);
    }
    // Needed even when AutoFormat returned False, because the header was cut off before the call.
    if (interlinear) HeaderRestore(lines, header);
    // The comparison is with the text as read, so a note that the steps leave alone is not
    // written.
    if (lines == read) continue;
    if (!NoteTextWrite(noteSet->noteType, noteSet->notePtr, n, lines, stamp, false, false)) {
      ToolsLog(label + QStringLiteral(" <Update failed.>"), 3);
      break;
    }
  }
  // Also reached after a failed write, since the break only leaves the loop.
  if (!NoteTextFlushNoteBuffer()) ToolsLog(noteSetAbbreviation + QStringLiteral(" <Update failed.>"), 3);
  // AutoFormat clears the list for each note it formats, so the result tells of the last one only;
  // the problems of earlier notes are just in the log.
  return !problems.isEmpty();
}
