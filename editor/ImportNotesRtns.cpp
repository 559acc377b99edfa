/*
 * Moves notes between a module and plain text, either through one exchange file or through one
 * file per note. In the exchange file a "$$$" line opens each note, with a header that names it or
 * bare for the next number, and the note's lines follow. An import loads the file, applies the
 * remap list, checks every header without writing, asks before touching existing notes and only
 * then writes. The export produces the same form and marks lines the import would misread. Notes
 * pass through a shared buffer, so the transfers flush it before they start and again at the end,
 * and an import counts as done only if that last flush succeeds.
 */
#include "editor/ImportNotesRtns.h"

#include <QFileInfo>
#include <algorithm>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/BibleFil.h"
#include "modules/DLLCalls.h"
#include "modules/DLLHT.h"
#include "modules/DLLNotes.h"
#include "modules/NoteFiles.h"
#include "modules/NoteText.h"

namespace {

// The check pass stops with the eleventh message, so a file of the wrong kind does not bring one
// message per line.
constexpr int kMostCheckMessages = 11;
// Put by the export before a body line that would read as a separator, and before the first line
// of a note whose indentation must last; WriteExchangeLines takes it off again.
const QChar kBodySeparatorMark(u'\u0001');
const QString kSeparator = QStringLiteral("$$$");

bool IsAllDigits(const QString& text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.isDigit(); });
}

// The header of a separator line: the text after "$$$", trimmed.
QString SeparatorHeader(const QString& line) {
  // Relies on the caller having found the line to be a separator, since the first three characters
  // are cut unseen. A bare "$$$" gives an empty text.
  return line.trimmed().mid(kSeparator.size()).trimmed();
}

// A header's parts: the header with its time stamp taken off, and the stamp.
struct THeader {
  QString text;
  QString stamp;
};
THeader SplitHeader(const QString& raw) {
  THeader header;
  // The blank goes in first, so that the stamp is taken from the same text that is then cut at its
  // last "<".
  header.text = InsertSpaceInHeader(raw);
  header.stamp = ExtractNoteTimeStampFromHeader(header.text);
  if (!header.stamp.isEmpty())
    header.text = header.text.left(header.text.lastIndexOf(QLatin1Char('<'))).trimmed();
  return header;
}

TNotePtr AssociatedBible(const TNoteExchangeModule& module) {
  bool isDefault = false;
  return GetAssociatedBibleVersion(module.noteType, module.notePtr, isDefault);
}

// Whether the module has the note already.
bool NoteExists(const TNoteExchangeModule& module, int32_t number) {
  // A negative number names no note. For types other than NTS the test opens the note, and NoteCls
  // follows whether or not the opening worked.
  if (number < 0) return false;
  if (module.noteType == NTS) return NoteMTst(NTS, module.notePtr, number);
  QString stamp;
  const bool open = NoteOpen(module.noteType, module.notePtr, number, stamp);
  NoteCls();
  return open;
}

void Show(const TStatusLabel& status, const QString& text) {
  if (status) status(text);
}

// Reads the exchange file as the import reads it: each line converted from
// the older form when the first line says the file is in it.
bool LoadExchangeLines(const QString& fileName, bool verseNotes, QStringList& lines) {
  if (!File_Exists(fileName) || !LoadFromFile(lines, fileName, true)) return false;
  // A form feed anywhere in the first line marks the whole file as the older form, so every line
  // is converted, body text included.
  if (!lines.isEmpty() && lines.first().contains(QChar(u'\f'))) {
    for (QString& line : lines) line = ConvertFromMacFormat(line, verseNotes);
  }
  return true;
}

// ---- The check pass -------------------------------------------------------------------

struct TCheckPass {
  // Headers accepted so far, and below it how many of their notes the module already has; the
  // question before an import shows the two as "3/10".
  int notes = 0;
  int existing = 0;
  QStringList messages;
  bool stopped = false;
};

// Walks the separators alone and writes nothing to the module; one message is enough to cancel the
// import. `previous` follows the number the write pass would reach, and `bare` tells whether the
// last separator had no header. `bare` starts true, so a file without separators fails the closing
// test when the sequence check is on.
TCheckPass CheckExchangeLines(const TNoteExchangeModule& module, const QStringList& lines,
                              const QStringList& remap, const TBatchImportOptions& options,
                              const TStatusLabel& status) {
  TCheckPass pass;
  int32_t previous = -1;
  bool bare = true;
  int progress = 0;
  const auto record = [&](int id, const QString& detail) {
    pass.messages << ErrMsgRtn(id, detail);
    if (pass.messages.size() >= kMostCheckMessages) pass.stopped = true;
  };
  const auto progressShown = [&](const QString& text) {
    if (progress++ % 100 == 0) Show(status, QStringLiteral("Chk Hdr: ") + text);
  };
  for (int index = 0; index < lines.size() && !pass.stopped; ++index) {
    QString line = lines[index].trimmed();
    // Converted before the separator test, as in the write pass, so that both passes see the same
    // headers.
    if (options.ansiToUnicode) line = ExtendedAnsiToUnicode(line);
    if (!IsBatchSeparator(line)) continue;
    const QString detail = QString::number(index + 1) + QStringLiteral(": ") + line;
    const QString raw = SeparatorHeader(line);
    if (raw.isEmpty()) {
      bare = true;
      // A bare separator means one more than the number before, so there has to be a number before
      // it.
      if (previous < 0) record(kErrorMissingBatchSeparatorBeginningDestination, QString());
      ++previous;
      ++pass.notes;
      if (NoteExists(module, previous)) ++pass.existing;
      progressShown(QString::number(previous));
      continue;
    }
    const THeader header = SplitHeader(raw);
    const QString remapped = RemapVerses(header.text, remap);
    progressShown(remapped);
    int32_t low = -1;
    int32_t high = -2;
    const QString firstWord = Token(InsertSpaceInHeader(line), 2);
    // A header must name something in the module, and its first word must survive the remap: "Gen
    // 1:1" may become "Gen 1:2" but not "Exo 1:1". The last condition refuses text before the
    // first header; until a note has been counted, each numbered header after the first line
    // fails.
    const bool valid = GetRange(module.noteType, module.notePtr, remapped, low, high) == 0 &&
                       remapped.startsWith(firstWord) && (index == 0 || pass.notes > 0);
    if (!valid) {
      record(kErrorInvalidNoteHeader, detail);
      continue;
    }
    // One header stands for one note, so a header that covers a span is refused.
    if (low < high) {
      record(kErrorInvalidNoteHeaderSequence, detail);
    } else {
      // Only a run of bare separators is checked against the next header. After "$$$ 5" and a bare
      // "$$$" the count stands at 6, so "$$$ 7" passes and "$$$ 8" is reported. Two numbered
      // headers in a row may leave a gap.
      if (options.sequenceCheck && bare && previous >= 0 && low != previous + 1)
        record(kErrorMissingItemInBatchImport, detail);
      ++pass.notes;
      if (NoteExists(module, low)) ++pass.existing;
    }
    previous = low;
    bare = false;
  }
  // With the sequence check on, a run of bare separators must be closed by a numbered header,
  // which confirms the count.
  if (!pass.stopped && options.sequenceCheck && bare)
    record(kErrorMissingBatchSeparatorEndingDestination, QString());
  return pass;
}

// ---- The import pass -------------------------------------------------------------------

// The one message of an import that cannot write its notes (a full disk, a
// notes folder that cannot be written): the file and the system's reason.
void ReportNotesNotSaved(const QString& problem) {
  (void)ErrMsgRtn(kErrorNoteSaveFailed, problem);
}

// The number of notes written; -1 when one could not be written (reported
// once: the disk is full or the notes folder cannot be written, so every
// note after it would fail the same way).
int WriteExchangeLines(const TNoteExchangeModule& module, const QStringList& lines, const QStringList& remap,
                       const TBatchImportOptions& options, const TStatusLabel& status) {
  const TNotePtr bible = module.noteType == NTS ? AssociatedBible(module) : kDefaultNotePtr;
  // Lines before the first separator have no note to go to; finishNote drops them while the number
  // is negative.
  int32_t number = -1;
  int written = 0;
  int separators = 0;
  bool failed = false;
  QStringList body;
  QString stamp;
  // Writes the note gathered so far under the current number and stamp, so it has to run before a
  // new header changes either. A header with no lines below it writes nothing and leaves an
  // existing note as it is.
  const auto finishNote = [&]() {
    if (separators++ % 100 == 0)
      Show(status, QStringLiteral("Impt ") + NoteFl(module.noteType, module.notePtr, number));
    if (!body.isEmpty() && number >= 0) {
      // The marks go once the common indentation has: a marked line is
      // not indented, so a note exported with its lines indented keeps them.
      DeleteLeadingSpacesFromNote(body);
      for (QString& line : body) {
        if (line.startsWith(kBodySeparatorMark)) line.remove(0, 1);
      }
      QString problem;
      // A refusal without a problem text is passed over and not counted; one with a text ends the
      // import.
      if (NoteTextWrite(module.noteType, module.notePtr, number, body, stamp, options.append, problem)) {
        ++written;
      } else if (!problem.isEmpty()) {
        ReportNotesNotSaved(problem);
        failed = true;
      }
    }
    body.clear();
    stamp.clear();
  };
  for (int index = 0; index <= lines.size() && !failed; ++index) {
    // The end of the file closes the last note as a bare separator would.
    QString line = index < lines.size() ? lines[index] : kSeparator;
    if (options.ansiToUnicode) line = ExtendedAnsiToUnicode(line);
    // A text line that looks like a separator, or that keeps its note's
    // indentation, carries a mark in front.
    const bool text = line.startsWith(kBodySeparatorMark);
    // The mark comes off so that format codes are mended on the real text, and goes back on below
    // so that the line counts as not indented when finishNote strips the common indentation.
    if (text) line.remove(0, 1);
    FixOrphanFormatCodes(line);
    if (text || !IsBatchSeparator(line)) {
      body << (text ? kBodySeparatorMark + line : line);
      continue;
    }
    finishNote();
    const QString raw = SeparatorHeader(line);
    if (raw.isEmpty()) {
      // The note takes the next number and, as finishNote has cleared it, no time stamp.
      ++number;
      continue;
    }
    const THeader header = SplitHeader(raw);
    stamp = header.stamp;
    const QString remapped = RemapVerses(header.text, remap);
    // These types are numbered directly, while a NTS header is a reference that the associated
    // Bible turns into a verse number. The check pass has already refused headers that do not
    // resolve.
    switch (module.noteType) {
      case GRK:
      case HEB:
      case TPC:
        number = remapped.toInt();
        break;
      case NTS:
        // If a Bible text's "Ps 3:1" is remapped to "Ps 3:2", the note goes to 3:2 and begins with
        // the line "\!(3:1)\!". That line alone is enough for the note to be written.
        number = ReferencePassageToVerseNumber(VSN, bible, remapped);
        // A Bible text keeps the verse it was given before the remap.
        if (module.bibleText && remapped != header.text)
          body << QStringLiteral("\\!(") + Token(header.text, 2) + QStringLiteral(")\\!");
        break;
      default:
        break;
    }
  }
  // Notes may still wait in the buffer here, so the count holds only once the flush has succeeded.
  if (failed || !NoteTextFlushNoteBufferAndReset()) return -1;
  return written;
}

}  // namespace

// Looks the module up by abbreviation and copies what the transfers need to know, so that they
// need not keep the catalogue on it. Without a catalogue, or for an unknown abbreviation, the
// default-built record comes back with an empty abbreviation.
TNoteExchangeModule NoteExchangeModule(const QString& abbreviation) {
  TNoteExchangeModule module;
  if (!BibleCtl) return module;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl->FindActiveModule(abbreviation)) return module;
  module.noteType = BibleCtl->GetModuleNoteType();
  module.notePtr = BibleCtl->GetModuleNotePtr();
  module.abbreviation = BibleCtl->GetModuleAbr();
  const int32_t code = BibleCtl->GetModuleCode();
  // The two flags overlap: a module with code mcNonStdBibleText is both a Bible text, whose notes
  // record a remapped verse, and non-standard, which rules out the Set Range dialog.
  module.bibleText = code == mcBibleText || (code >= mcNonStdBibleText && code <= mcKoranText);
  module.nonStandardBible = code == mcNonStdBible || code == mcNonStdBibleText;
  module.compiled = BibleCtl->GetModuleDBCode() == BibleCtlFormat::kDbCompiled;
  return module;
}

// Collects the modules that may be exchanged and sets `selected` to the index of the default one,
// or -1. The order of the types matters: the first type whose default module is offered provides
// the selection.
QStringList ExchangeModuleNames(bool exportMode, int& selected) {
  QStringList names;
  selected = -1;
  if (!BibleCtl) return names;
  std::vector<uint8_t> types = {NTS, TPC, GRK, HEB};
  if (Userlevel(1)) types.push_back(VSN);
  ScopedCatalogueCursor cursor(BibleCtl.get());
  for (const uint8_t noteType : types) {
    const int32_t defaultModule = BibleCtl->GetModuleDefault(noteType);
    for (int32_t notePtr = 0; notePtr < BibleCtl->ModuleTypeCount(noteType); ++notePtr) {
      if (!BibleCtl->FindModuleType(noteType, notePtr) || !BibleCtl->GetModuleSelected()) continue;
      if (IsInstallationModule(BibleCtl->GetModuleAbr())) continue;
      const bool plain =
          BibleCtl->GetModuleDBCode() == BibleCtlFormat::kDbText && !IsOnHardDrive(BibleCtl->GetModulePath());
      // Other modules than plain ones are offered for export only, and only at user level 1.
      if (!plain && !(exportMode && Userlevel(1))) continue;
      if (selected < 0 && notePtr == defaultModule) selected = static_cast<int>(names.size());
      names << BibleCtl->Title(noteType, notePtr);
    }
  }
  // Offered by name, whatever their kind; the default stays the one chosen.
  const QString chosen = selected >= 0 ? names[selected] : QString();
  names.sort(Qt::CaseInsensitive);
  // Sorting moves the names, so the default has to be found again by its title.
  if (selected >= 0) selected = static_cast<int>(names.indexOf(chosen));
  return names;
}

QString NoteExchangeFileName(const QString& abbreviation) {
  return abbreviation + QStringLiteral(".Exp");
}

QString StripSpaces(const QString& text) {
  QString result = text.trimmed();
  // The search resumes where a blank was removed, because that spot may still hold a pair: "a   b"
  // becomes "a  b" and then "a b".
  for (qsizetype at = result.indexOf(QStringLiteral("  ")); at >= 0;
       at = result.indexOf(QStringLiteral("  "), at))
    result.remove(at, 1);
  return result;
}

// Parts a book name from a chapter written against it: "Gen1:1" becomes "Gen 1:1". Leading digits
// are stepped over, so "1John2:3" becomes "1John 2:3". Only the first later digit is looked at,
// and one right after "<" opens a time stamp and is left alone.
QString InsertSpaceInHeader(const QString& text) {
  QString result = text.trimmed();
  if (IsAllDigits(result)) return result;
  qsizetype nonDigit = 0;
  while (nonDigit < result.size() && result[nonDigit].isDigit()) ++nonDigit;
  for (qsizetype at = nonDigit + 1; at < result.size(); ++at) {
    if (!result[at].isDigit()) continue;
    if (result[at - 1] != QLatin1Char(' ') && result[at - 1] != QLatin1Char('<'))
      result.insert(at, QLatin1Char(' '));
    break;
  }
  return result;
}

// Removes the indentation shared by the lines: leads of 2 and 4 become 0 and 2. Empty lines are
// passed over, but an empty first line, or any line made only of blanks, stops the removal for the
// whole note.
void DeleteLeadingSpacesFromNote(QStringList& lines) {
  if (lines.isEmpty()) return;
  qsizetype indent = lines.first().size();
  for (const QString& line : lines) {
    if (line.isEmpty()) continue;
    qsizetype lead = 0;
    while (lead < line.size() && line[lead] == QLatin1Char(' ')) ++lead;
    indent = std::min(indent, lead == line.size() ? qsizetype{-1} : lead);
  }
  if (indent <= 0) return;
  for (QString& line : lines) line.remove(0, indent);
}

// Accepts the form yyyy/mm/dd from 1990 on, with month and day up to 12 and 31. The fixed width
// lets the parts be compared as text, and the export relies on the same form when it compares
// dates.
bool IsValidFromDate(const QString& text) {
  if (text.size() != 10) return false;
  if (!IsNumeric(text.mid(0, 4)) || !IsNumeric(text.mid(5, 2)) || !IsNumeric(text.mid(8, 2))) return false;
  if (text[4] != QLatin1Char('/') || text[7] != QLatin1Char('/')) return false;
  return text.mid(0, 4) >= QLatin1String("1990") && text.mid(5, 2) <= QLatin1String("12") &&
         text.mid(8, 2) <= QLatin1String("31");
}

QString ConvertFromMacFormat(const QString& line, bool verseNotes) {
  QString result = line;
  if (result.startsWith(QChar(u'\f'))) {
    if (verseNotes) {
      QString rest = result.mid(1);
      if (!rest.contains(QLatin1Char(':'))) {
        // A book of one chapter: its verse becomes chapter 1's.
        const TTokenSpan third = FindToken(rest, 3);
        // The third word is taken as the verse, and "1:" goes directly before it.
        if (third.found) rest.insert(third.start, QStringLiteral("1:"));
      }
      result = kSeparator + QLatin1Char(' ') + rest;
    } else {
      result = kSeparator + QLatin1Char(' ') + result.mid(2);
    }
  }
  // Runs from the end so that a backslash put before "#" does not shift the characters still to be
  // seen; going forward would meet the same "#" again. "a#b|" becomes "a\#b\".
  for (qsizetype at = result.size() - 1; at >= 0; --at) {
    if (result[at] == QLatin1Char('#')) {
      result.insert(at, QLatin1Char('\\'));
    } else if (result[at] == QLatin1Char('|')) {
      result[at] = QLatin1Char('\\');
    }
  }
  return result;
}

// Reads pairs of references, old then new, and brings them to one form: "Ps 3.1,Ps 3.2" becomes
// "Ps 3:1 Ps 3:2". A missing file gives an empty list, which means no remapping.
QStringList LoadRemapList(const QString& fileName) {
  QStringList lines;
  if (!File_Exists(fileName) || !LoadFromFile(lines, fileName, true)) return {};
  QStringList list;
  for (QString line : lines) {
    line.replace(QLatin1Char('.'), QLatin1Char(':')).replace(QLatin1Char(','), QLatin1Char(' '));
    line = StripSpaces(line);
    if (!line.isEmpty()) list << line;
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  // The tidied and sorted list replaces the file on disk, but only when it differs from what was
  // read.
  if (!list.isEmpty() && list != lines) (void)SaveToFile(list, fileName);
  return list;
}

QString RemapVerses(const QString& header, const QStringList& list) {
  if (list.isEmpty()) return header;
  // The blank at the end of the key keeps "Ps 3:1" from matching a line for "Ps 3:10". If several
  // lines share a key, the first in sorted order counts.
  const QString key = StripSpaces(header) + QLatin1Char(' ');
  for (const QString& line : list) {
    if (line.startsWith(key, Qt::CaseInsensitive)) return line.mid(key.size()).trimmed();
  }
  return header;
}

TBatchImportResult ImportNoteExchangeFile(const TNoteExchangeModule& module, const QString& folder,
                                          const TBatchImportOptions& options, const TStatusLabel& status,
                                          int* count) {
  // Set at once, so the caller reads 0 on every path that does not finish the import.
  if (count != nullptr) *count = 0;
  const QString fileName = folder + NoteExchangeFileName(module.abbreviation);
  QStringList lines;
  if (!LoadExchangeLines(fileName, module.noteType == NTS, lines)) {
    (void)ErrMsgRtn(kWarningNoItemsImported, NoteExchangeFileName(module.abbreviation));
    return TBatchImportResult::Missing;
  }
  const QStringList remap = LoadRemapList(folder + module.abbreviation + QStringLiteral(".RMP"));
  (void)NoteTextFlushNoteBufferAndReset();
  // The buffer was flushed just above, so that the test for existing notes also covers those still
  // waiting in it.
  const TCheckPass check = CheckExchangeLines(module, lines, remap, options, status);
  bool goOn = check.messages.isEmpty();
  // Any note that would be replaced or added to is asked about first.
  if (goOn && check.existing > 0)
    goOn = QueryMessage(kQueryImportAppend,
                        QString::number(check.existing) + QLatin1Char('/') + QString::number(check.notes));
  if (!check.messages.isEmpty()) (void)SaveToFile(check.messages, UDPath + QStringLiteral("Tools.Err"));
  // Up to this point the module's notes have not been changed by the import, so a refusal or a
  // failed check costs nothing.
  if (!goOn) return TBatchImportResult::Cancelled;

  const int written = WriteExchangeLines(module, lines, remap, options, status);
  // Returns before the exchange file is renamed, so the import can be repeated from the same file.
  if (written < 0) return TBatchImportResult::NotSaved;
  if (count != nullptr) *count = written;
  // Setting the file aside keeps it from being imported twice: "ABC.Exp" becomes "ABC.Exp.$$$", in
  // place of an older one of that name.
  if (!options.keepFile) {
    (void)FileDelete(fileName + QStringLiteral(".$$$"));
    (void)FileRename(fileName, fileName + QStringLiteral(".$$$"));
  }
  return TBatchImportResult::Imported;
}

int ExportNoteExchangeFile(const TNoteExchangeModule& module, const QString& folder, const QString& range,
                           const TBatchExportOptions& options, const TStatusLabel& status) {
  // An empty span, left so when the verse list supplies the numbers and the range is not read.
  int32_t low = 0;
  int32_t high = -1;
  if (!options.verseList && GetRange(module.noteType, module.notePtr, range, low, high) != 0) {
    (void)ErrMsgRtn(kErrorInvalidModuleRange, range);
    return -1;
  }
  if (!IsValidFromDate(options.fromDate)) {
    (void)ErrMsgRtn(kErrorInvalidDate, options.fromDate);
    return -1;
  }
  QString moduleStamp;
  if (BibleCtl) {
    BibleCtl->SetModuleDefault(module.noteType, module.notePtr);
    // For a compiled module the date of the module stands in as the stamp of each note, as
    // NoteRead hands back no stamp.
    if (module.compiled && BibleCtl->FindModuleType(module.noteType, module.notePtr))
      moduleStamp = QStringLiteral(" <") + BibleCtl->GetModuleDate() + QLatin1Char('>');
    BibleCtl->EndAccess();
  }
  std::vector<int32_t> numbers;
  if (options.verseList) {
    // Element 0 is the count and the verses start at 1; the loop also stops at the real end should
    // the count be larger. A list of 3, 40, 12, 40 yields 12 and 40, each verse once and in order.
    const size_t count = UserVerseList.empty() ? 0 : static_cast<size_t>(std::max(UserVerseList[0], 0));
    for (size_t i = 1; i <= count && i < UserVerseList.size(); ++i) numbers.push_back(UserVerseList[i]);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  } else {
    for (int32_t number = low; number <= high; ++number) numbers.push_back(number);
  }
  const TNotePtr bible = module.noteType == NTS ? AssociatedBible(module) : kDefaultNotePtr;
  const QString fileName = folder + NoteExchangeFileName(module.abbreviation);
  QStringList out;
  // Earlier contents are loaded in front and the whole file is saved again at the end, so
  // appending never writes to the file piecemeal.
  if (options.append && File_Exists(fileName)) (void)LoadFromFile(out, fileName, true);
  (void)NoteTextFlushNoteBufferAndReset();
  int written = 0;
  int32_t lastWritten = -2;
  for (size_t position = 1; position <= numbers.size(); ++position) {
    const int32_t number = numbers[position - 1];
    if (position % 1000 == 1)
      Show(status, QStringLiteral("Expt ") + NoteFl(module.noteType, module.notePtr, number));
    QStringList lines;
    QString stamp = moduleStamp;
    if (module.compiled) {
      if (!NoteRead(module.noteType, module.notePtr, number, lines)) continue;
    } else if (!NoteTextRead(module.noteType, module.notePtr, number, lines, stamp)) {
      continue;
    }
    // Both dates are year first and compared as text; a note older than the chosen date is left
    // out.
    if (lines.isEmpty() || GetDateFromTimeStamp(stamp) < options.fromDate) continue;
    if (options.unicodeToAnsi) lines = UnicodeToExtentedAnsi(lines);
    if (module.noteType == NTS) {
      out << kSeparator + QLatin1Char(' ') + VrsToRef(VSN, bible, number, 2) + QLatin1Char(' ') + stamp;
    } else if (written == 0 || number != lastWritten + 1 || options.fromDate != QLatin1String("1990/01/02")) {
      // A note that does not follow the one before keeps its number, so
      // that a re-import puts it back where it was.
      out << kSeparator + QLatin1Char(' ') + QString::number(number) + QLatin1Char(' ') + stamp;
    } else {
      // The import counts on by one here, so a bare separator may only follow the note directly
      // before it. The first note of a run gets its number even when appended, as the earlier
      // contents may end anywhere.
      out << kSeparator;
    }
    // A note whose lines are all indented would lose the indentation to
    // the import's tidying of notes written elsewhere; its first line is
    // marked, so that the note comes back as it is.
    QStringList tidied = lines;
    // A copy is tidied just as the import would do it. If that changes anything, as with "  a" and
    // "  b", the first line is marked; the marked line has no leading blank, so the common
    // indentation becomes 0 and the lines keep theirs.
    DeleteLeadingSpacesFromNote(tidied);
    const bool keepIndent = tidied != lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
      const QString& line = lines[i];
      out << ((IsBatchSeparator(line) || (keepIndent && i == 0)) ? kBodySeparatorMark + line : line);
    }
    lastWritten = number;
    ++written;
  }
  (void)NoteTextFlushNoteBufferAndReset();
  // Nothing to export leaves an earlier exchange file of the module as it
  // was: an empty file in its place would lose the notes it holds.
  if (written == 0) return 0;
  // Text already converted to ANSI goes through the raw save, other text through the usual one.
  const bool saved = options.unicodeToAnsi ? SaveToFileRaw(out, fileName) : SaveToFile(out, fileName);
  // A file the disk refused was told by the save: -1, so that no "nothing
  // to export" follows it.
  return saved ? written : -1;
}

// Moves one file per note, named by NoteFl, for each number in the range. It returns the number
// moved, 0 if there was nothing to move, and -1 after an error that stopped it.
int ImportExportSingleNotes(const TNoteExchangeModule& module, const QString& folder, const QString& range,
                            bool import, bool append, const TStatusLabel& status) {
  int32_t low = -1;
  int32_t high = -2;
  if (GetRange(module.noteType, module.notePtr, range, low, high) != 0) {
    (void)ErrMsgRtn(kErrorInvalidModuleRange, range);
    return -1;
  }
  if (BibleCtl) {
    BibleCtl->SetModuleDefault(module.noteType, module.notePtr);
    BibleCtl->EndAccess();
  }
  (void)NoteTextFlushNoteBufferAndReset();
  int moved = 0;
  if (import) {
    // A file is set aside only once its note is on the disk.
    QStringList written;
    for (int32_t number = low; number <= high; ++number) {
      const QString name = NoteFl(module.noteType, module.notePtr, number);
      if (name.isEmpty()) continue;
      Show(status, QStringLiteral("Impt ") + name);
      const QString file = folder + name;
      QStringList lines;
      // Gaps in the range are normal; a number without a readable file is skipped without a
      // message.
      if (!File_Exists(file) || !LoadFromFile(lines, file, true)) continue;
      QString problem;
      if (NoteTextWrite(module.noteType, module.notePtr, number, lines, QString(), append, problem)) {
        ++moved;
        written << file;
      } else if (!problem.isEmpty()) {
        ReportNotesNotSaved(problem);
        // Leaves before any file is renamed, so all of them can be imported again, including those
        // whose notes were already written.
        return -1;
      }
    }
    // The files may only be set aside once the buffered notes have been written out; a failed
    // flush leaves every file under its own name.
    if (!NoteTextFlushNoteBufferAndReset()) return -1;
    for (const QString& file : written) {
      (void)FileDelete(file + QStringLiteral(".$$$"));
      (void)FileRename(file, file + QStringLiteral(".$$$"));
    }
    return moved;
  }
  // Steps from note to note with NoteNext instead of trying each number, so a wide range with few
  // notes stays quick. The first number need not have a note.
  for (int32_t number = low; number >= 0 && number <= high;) {
    const QString name = NoteFl(module.noteType, module.notePtr, number);
    QStringList lines;
    QString stamp;
    if (!name.isEmpty() && NoteTextRead(module.noteType, module.notePtr, number, lines, stamp) &&
        !lines.isEmpty()) {
      Show(status, QStringLiteral("Expt ") + name);
      // The save told why it failed; every note after it would fail alike.
      if (!SaveToFile(lines, folder + name)) return -1;
      ++moved;
    }
    const int32_t next = NoteNext(module.noteType, module.notePtr, number, 1, true);
    // A next number that does not go up means there are no more notes, and stopping here keeps the
    // loop from running for ever.
    if (next <= number) break;
    number = next;
  }
  (void)NoteTextFlushNoteBufferAndReset();
  return moved;
}
