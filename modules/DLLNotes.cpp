#include "modules/DLLNotes.h"

#include <QFileInfo>
#include <algorithm>
#include <list>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/EngineSeam.h"
#include "core/IoLib.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/DLLCalls.h"
#include "modules/DLLHT.h"
#include "modules/DLLVrsn.h"
#include "modules/DictLib.h"
#include "modules/NoteFiles.h"
#include "modules/NoteMaps.h"
#include "modules/NoteText.h"
#include "platform/Seams.h"

namespace {

DLLNotes::TNoteControl buffer;

// ---- The open note ----
TStrngLst* openFile = nullptr;  // the line file of a plain note
bool compiledOpen = false;      // a compiled note text is open
QString openPath;               // the note or override file that was opened
QString compiledText;           // the text of the open compiled note
qsizetype readPosition = -1;    // 0-based into compiledText; -1 used up or none

TCompiledNoteBuilder compiledNoteBuilder;
std::function<void(int)> windowsRefresh;
const TSeamDeclaration builderSeam("DLLNotes.compiledNoteBuilder", compiledNoteBuilder);
const TSeamDeclaration refreshSeam("DLLNotes.windowsRefresh", windowsRefresh);

// ---- The cache of long compiled note texts ----
struct TNoteCache {
  TNotePtr notePtr;
  uint8_t noteType;
  int32_t number;
  QString text;
};
constexpr qsizetype kCachedTextMinimum = 2048;
constexpr size_t kCacheEntries = 21;
std::list<TNoteCache> noteCache;  // most recently used first

constexpr auto kInstallFilesTitle = "Install Files - DO NOT ACCESS";
constexpr QChar kLineSeparator{0x1F};

bool IsBodyLine(const QString& line) {
  return line.isEmpty() || line.at(0) == QLatin1Char(' ');
}

// IsHeader on a copy: the buffer is not repaired while it is searched.
bool IsHeaderLine(const QString& line) {
  QString copy = line;
  return IsHeader(copy);
}

// The line after the last body line of the note whose header is at `header`.
int32_t EndOfNote(const QStringList& lines, int32_t header) {
  int32_t end = header + 1;
  while (end < lines.size() && !IsHeaderLine(lines.at(end))) ++end;
  return end;
}

void ReportCorruptLine(int32_t index, const QString& line) {
  SignalContinue(QStringLiteral("DLLNotes.NoteTextFlushNoteBuffer: Corrupted Noteset <") + buffer.fileName +
                 QStringLiteral("> Line No. ") + QString::number(index) + QStringLiteral(" Text <") + line +
                 QLatin1Char('>'));
}

}  // namespace

const DLLNotes::TNoteControl& NoteBuffer() {
  return buffer;
}

// ---- Note file lines --------------------------------------------------------------

bool IsHeader(QString& line) {
  if (line.size() < 5) return false;
  const QChar first = line[0];
  if (first == QLatin1Char(' ') || first == QChar(0x1B) || first == QChar(0x1C)) return false;
  if (line == QLatin1String("@@@@@")) return true;
  const QString key = line.left(5);
  bool integer = true;
  for (const QChar ch : key) {
    if (!(ch.isDigit() && ch.unicode() < 128) && ch != QLatin1Char('-')) integer = false;
  }
  if (integer) {
    bool ok = false;
    key.toLongLong(&ok);
    if (ok) return true;
  }
  line.prepend(QLatin1Char(' '));
  return false;
}

QString GetHeader(const QString& line) {
  return line.left(5);
}

// ---- The note buffer -------------------------------------------------------------

void NoteTextReset() {
  buffer.modified = false;
  buffer.noteType = ntUndefined;
  buffer.notePtr = kDefaultNotePtr;
  buffer.lastFound = -1;
  buffer.searchPosition = -1;
  buffer.fileName.clear();
  buffer.low = -1;
  buffer.high = -2;
  buffer.lines.clear();
  buffer.diskTime = QDateTime();
  buffer.diskSize = -1;
}

namespace {

void RememberFileOnDisk() {
  const QFileInfo file(buffer.fileName);
  buffer.diskTime = file.exists() ? file.lastModified() : QDateTime();
  buffer.diskSize = file.exists() ? file.size() : -1;
}

// Another program (a second editor, a synchronising tool) may have written
// the file since the buffer read it; lines taken from it then would write
// its notes over at the next flush.
bool FileOnDiskAsRemembered() {
  const QFileInfo file(buffer.fileName);
  if (!file.exists()) return buffer.diskSize < 0;
  return file.size() == buffer.diskSize && file.lastModified() == buffer.diskTime;
}

// NoteTextLoad. With `report` each failure is reported here; without, none
// is, and problem names the file and the reason for the caller's one message.
bool LoadNoteBuffer(uint8_t noteType, TNotePtr notePtr, int32_t number, bool report, QString& problem) {
  problem.clear();
  // The lines held stay while they are the file's, or hold changes of their own.
  if (buffer.noteType == noteType && buffer.notePtr == notePtr && !buffer.fileName.isEmpty() &&
      buffer.low <= number && number <= buffer.high && (buffer.modified || FileOnDiskAsRemembered()))
    return true;
  // The buffer moves to another file only once its changes are on disk; a
  // buffer that cannot be written keeps its lines for the next flush.
  if (report ? !NoteTextFlushNoteBuffer() : !NoteTextFlushNoteBuffer(problem)) return false;
  NoteTextReset();
  const QString path = NotePth(noteType, notePtr, number);
  if (path.isEmpty()) return false;
  buffer.noteType = noteType;
  buffer.notePtr = notePtr;
  buffer.fileName = path;
  buffer.low = CurrentNote.low;
  buffer.high = CurrentNote.high;
  if (File_Exists(path)) {
    QString reason;
    const bool loaded =
        report ? LoadFromFile(buffer.lines, path, true) : LoadFromFile(buffer.lines, path, reason);
    if (!loaded) {
      if (!report) problem = path + QStringLiteral(" - ") + reason;
      NoteTextReset();
      return false;
    }
    buffer.fileDate = QFileInfo(path).lastModified();
  } else {
    buffer.fileDate = QDateTime::currentDateTime();
  }
  RememberFileOnDisk();
  buffer.lastFound = -1;
  buffer.searchPosition = 0;
  return true;
}

}  // namespace

bool NoteTextLoad(uint8_t noteType, TNotePtr notePtr, int32_t number) {
  QString unused;
  return LoadNoteBuffer(noteType, notePtr, number, true, unused);
}

int32_t NoteTextFind(int32_t number) {
  const QStringList& lines = buffer.lines;
  if (lines.isEmpty()) return -1;
  const QString key = FmtDec(number);
  const int32_t last = static_cast<int32_t>(lines.size()) - 1;
  if (buffer.lastFound >= 0 && buffer.lastFound < last && IsHeaderLine(lines.at(buffer.lastFound)) &&
      GetHeader(lines.at(buffer.lastFound)) == key)
    return buffer.lastFound;
  buffer.lastFound = -1;
  // Runs of ascending or descending note numbers stay cheap: the scans start
  // where the last one stopped.
  for (int32_t i = std::max(buffer.searchPosition, 0); i <= last; ++i) {
    if (!IsHeaderLine(lines.at(i))) continue;
    buffer.searchPosition = i;
    const int compared = StringCompare(GetHeader(lines.at(i)), key);
    if (compared == 0) return buffer.lastFound = i;
    if (compared > 0) break;
  }
  for (int32_t i = std::min(std::max(buffer.searchPosition, 0), last); i >= 0; --i) {
    if (!IsHeaderLine(lines.at(i))) continue;
    buffer.searchPosition = i;
    const int compared = StringCompare(GetHeader(lines.at(i)), key);
    if (compared == 0) return buffer.lastFound = i;
    if (compared < 0) break;
  }
  // The scans rely on the notes standing in key order. A file put out of
  // order by hand would hide a note from them, or show it only after some
  // reads and not after others; one plain pass settles it.
  for (int32_t i = 0; i <= last; ++i) {
    if (IsHeaderLine(lines.at(i)) && GetHeader(lines.at(i)) == key) {
      buffer.searchPosition = i;
      return buffer.lastFound = i;
    }
  }
  return -1;
}

bool NoteTextRead(uint8_t noteType, TNotePtr notePtr, int32_t number, QStringList& lines, QString& stamp) {
  lines.clear();
  stamp.clear();
  // The generated dictionary's composite entry lives in memory only.
  if (const QStringList* composite = GetCompositeDictionaryEntry(noteType, notePtr, number)) {
    lines = *composite;
    return true;
  }
  if (noteType == NTS) number = NoteMap(noteType, notePtr, number);
  if (!NoteTextLoad(noteType, notePtr, number)) return false;
  const int32_t header = NoteTextFind(number);
  if (header < 0) return true;
  int32_t i = header + 1;
  for (; i < buffer.lines.size() && IsBodyLine(buffer.lines.at(i)); ++i)
    lines.append(buffer.lines.at(i).mid(1));
  buffer.searchPosition = i;
  stamp = ExtractNoteTimeStampFromHeader(buffer.lines.at(header));
  if (!lines.isEmpty() && stamp.isEmpty()) stamp = CreateNoteTimeStamp(buffer.fileDate);
  return true;
}

namespace {

// Puts one note into the buffer, which holds its file.
void PutNoteIntoBuffer(uint8_t noteType, TNotePtr notePtr, int32_t number, QStringList& lines,
                       const QString& headerText, bool append) {
  (void)NotePth(noteType, notePtr, number);  // the key and name of the header
  // The lines are tidied before anything is decided on them, so that lines
  // that tidy away to nothing delete the note rather than leave a header
  // without text behind.
  FormatDeleteExtraneousBlankLines(lines);

  QStringList& text = buffer.lines;
  int32_t header = NoteTextFind(number);
  const bool found = header >= 0;
  if (!found) {
    const QString& key = CurrentNote.key;
    header = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < text.size(); ++i) {
      if (StringCompare(text.at(i).left(5), key) > 0) {
        header = i;
        break;
      }
    }
    text.insert(header, QString());
  }
  // A new note owns no lines yet, even when a stray line follows the place
  // it was put.
  const int32_t oldBody = found ? EndOfNote(text, header) - header - 1 : 0;

  int32_t firstBody = header + 1;
  if (append || !lines.isEmpty()) {
    text[header] = FormatNoteHeader(noteType, headerText);
  } else {
    text.removeAt(header);
    firstBody = header;
  }
  int32_t deleted = 0;
  int32_t insertAt = firstBody + oldBody;
  if (!append) {
    for (int32_t i = 0; i < oldBody; ++i) text.removeAt(firstBody);
    deleted = oldBody;
    insertAt = firstBody;
  }
  for (const QString& line : lines) text.insert(insertAt++, QLatin1Char(' ') + line);
  const int32_t inserted = static_cast<int32_t>(lines.size());
  const int32_t bodyAfter = (append ? oldBody : 0) + inserted;

  const bool changed = deleted > 0 || inserted > 0 || (append && oldBody > 0);
  if (changed) {
    buffer.modified = true;
    if (noteType == NTS) (void)NoteUpdateBitMapInMemory(noteType, notePtr, number, bodyAfter == 0);
  }
  buffer.lastFound = -1;
}

}  // namespace

bool NoteTextWrite(uint8_t noteType, TNotePtr notePtr, int32_t number, QStringList& lines,
                   const QString& headerText, bool append, bool flush) {
  if (noteType == NTS) number = NoteMap(noteType, notePtr, number);
  if (!NoteTextLoad(noteType, notePtr, number)) return false;
  PutNoteIntoBuffer(noteType, notePtr, number, lines, headerText, append);
  if (flush) return NoteTextFlushNoteBuffer();
  return true;
}

bool NoteTextWrite(uint8_t noteType, TNotePtr notePtr, int32_t number, QStringList& lines,
                   const QString& headerText, bool append, QString& problem) {
  if (noteType == NTS) number = NoteMap(noteType, notePtr, number);
  if (!LoadNoteBuffer(noteType, notePtr, number, false, problem)) return false;
  PutNoteIntoBuffer(noteType, notePtr, number, lines, headerText, append);
  return true;
}

namespace {

// What a flush could not write: the notes or the map, the file and the
// system's reason.
struct TFlushFailure {
  bool mapNotSaved = false;
  QString file;
  QString reason;
};

// The flush without a report. On a failure the lines and the mark stay, so
// the next flush (at the latest the one at program end) tries again;
// nothing is lost by it.
std::optional<TFlushFailure> WriteNoteBuffer() {
  if (!buffer.modified) return std::nullopt;
  if (buffer.fileName.isEmpty()) {
    buffer.modified = false;
    return std::nullopt;
  }
  if (buffer.lines.isEmpty()) {
    if (!FileDelete(buffer.fileName))
      return TFlushFailure{false, buffer.fileName, QStringLiteral("The file could not be deleted.")};
  } else {
    for (int32_t i = 0; i < buffer.lines.size(); ++i) {
      QString& line = buffer.lines[i];
      if (IsBodyLine(line) || IsHeaderLine(line)) continue;
      ReportCorruptLine(i, line);
      line.prepend(QLatin1Char(' '));
    }
    // The save makes a missing folder itself, and says why when it cannot.
    QString reason;
    if (!SaveToFile(buffer.lines, buffer.fileName, reason))
      return TFlushFailure{false, buffer.fileName, reason};
  }
  RememberFileOnDisk();
  buffer.modified = false;
  if (buffer.noteType == NTS) {
    QString reason;
    if (!NoteMapWriteBack(buffer.noteType, buffer.notePtr, reason))
      return TFlushFailure{true, buffer.fileName, reason};
  }
  return std::nullopt;
}

}  // namespace

bool NoteTextFlushNoteBuffer() {
  const std::optional<TFlushFailure> failure = WriteNoteBuffer();
  if (!failure) return true;
  const QString reason =
      failure->reason.isEmpty() ? QString() : QLatin1Char('(') + failure->reason + QStringLiteral(") ");
  if (failure->mapNotSaved) {
    SignalContinue(QStringLiteral("DLLNotes.NoteTextFlushNoteBuffer: Note map not saved for <") +
                   failure->file + QStringLiteral("> ") + reason);
  } else {
    SignalContinue(QStringLiteral("DLLNotes.NoteTextFlushNoteBuffer: Notes not saved <") + failure->file +
                   QStringLiteral("> ") + reason + InstallMessages[29]);
  }
  return false;
}

bool NoteTextFlushNoteBuffer(QString& problem) {
  const std::optional<TFlushFailure> failure = WriteNoteBuffer();
  problem.clear();
  if (!failure) return true;
  problem = failure->file + QStringLiteral(" - ") +
            (failure->mapNotSaved ? QStringLiteral("its note map not saved: ") : QString()) + failure->reason;
  return false;
}

bool NoteTextFlushNoteBufferAndReset() {
  if (!NoteTextFlushNoteBuffer()) return false;
  NoteTextReset();
  return true;
}

bool NoteOverrideWrite(uint8_t noteType, TNotePtr notePtr, int32_t number, QStringList& lines,
                       const QString& headerText) {
  const std::optional<TNoteModule> module = FindNoteModule(noteType, notePtr);
  if (!module || number < 0) return false;
  const QString path = NoteOverridePath(*module, number);
  if (path.isEmpty()) return false;
  // The override is named by the number as given, but its header carries
  // the key the reader looks for: a verse note's note number.
  const int32_t key = noteType == NTS ? NoteMap(noteType, notePtr, number) : number;
  if (NotePth(noteType, notePtr, key).isEmpty()) return false;
  FormatDeleteExtraneousBlankLines(lines);
  QStringList file{FormatNoteHeader(noteType, headerText)};
  for (const QString& line : lines) file.append(QLatin1Char(' ') + line);
  if (!MakeDir4File(path) || !SaveToFile(file, path, false)) return false;
  // A compiled module's index stays as built: the note added or emptied
  // here is marked in its map in memory, as the next load marks it.
  if (module->dbCode == BibleCtlFormat::kDbCompiled) {
    NoteMapOverrideWritten(noteType, notePtr, number, NoteBodyHoldsText(lines));
  }
  return true;
}

// ---- Note access ----------------------------------------------------------------

void SetCompiledNoteBuilder(TCompiledNoteBuilder builder) {
  compiledNoteBuilder = std::move(builder);
}

void DLLNotes::NoteCls() {
  if (openFile != nullptr) CloseList(openFile);
  compiledOpen = false;
  compiledText.clear();
  readPosition = -1;
}

bool DLLNotes::NoteOpen(uint8_t noteType, TNotePtr notePtr, int32_t number, QString& stamp) {
  stamp.clear();
  NoteCls();
  if (!NoteChk(noteType, notePtr, number)) return false;
  const std::optional<TNoteModule> module = FindNoteModule(noteType, notePtr);
  if (!module || module->title == QLatin1String(kInstallFilesTitle)) return false;

  const QString overridePath = NoteOverridePath(*module, number);
  const int32_t fileNumber = noteType == NTS ? NoteMap(noteType, notePtr, number) : number;
  QString path = NotePth(noteType, notePtr, fileNumber);
  const bool overridden = !overridePath.isEmpty() && File_Exists(overridePath);
  if (overridden) path = overridePath;

  if (overridden || module->dbCode != 1) {
    // A note whose file the buffer holds with unsaved changes is read as
    // changed: the buffer goes to disk first.
    if (buffer.modified && CompareFileName(buffer.fileName, path) == 0) (void)NoteTextFlushNoteBuffer();
    for (;;) {
      openPath = path;
      if (OpenList(path, kLineInput, openFile) && NoteFind(openFile, stamp)) return true;
      if (openFile != nullptr) CloseList(openFile);
      if (!NoteRetry(path)) return false;
    }
  }

  QString text;
  if (!NoteCacheLookup(noteType, notePtr, number, text)) {
    TEngineSelection* selection = EngineSelection();
    if (selection == nullptr || !compiledNoteBuilder) return false;
    MdsPtrSaver saver(*selection);
    if (!selection->SetMdsPtr(noteType, notePtr, Userlevel(1) ? 7 : 0, -38)) return false;
    const std::optional<QString> built = compiledNoteBuilder(noteType, notePtr, number);
    if (!built) return false;
    text = *built;
    NoteCacheAdd(noteType, notePtr, number, text);
  }
  compiledText = text;
  compiledOpen = true;
  readPosition = 0;
  openPath = path;
  return true;
}

bool NoteFind(TStrngLst* file, QString& stamp) {
  QString line;
  while (GetLine(line, file)) {
    if (line.left(5) == CurrentNote.key) {
      stamp = ExtractNoteTimeStampFromHeader(line);
      return true;
    }
  }
  return false;
}

bool NoteGetLine(QString& line, TStrngLst* file) {
  if (file != nullptr) {
    if (!GetLine(line, file)) return false;
  } else {
    if (readPosition < 0 || readPosition > compiledText.size()) return false;
    qsizetype end = compiledText.indexOf(kLineSeparator, readPosition);
    qsizetype next = end + 1;
    if (end < 0) {
      end = compiledText.indexOf(QStringLiteral("||"), readPosition);
      next = end + 2;
    }
    if (end < 0) {
      readPosition = -1;
      return false;
    }
    line = QLatin1Char(' ') + TrimRight(compiledText.mid(readPosition, end - readPosition));
    readPosition = next;
  }
  qsizetype length = line.size();
  while (length > 1 && line.at(length - 1) == QLatin1Char(' ')) --length;
  line.truncate(length);
  if (line.isEmpty()) line = QStringLiteral(" ");
  return true;
}

bool NoteGet(QString& line, bool raw) {
  if (openFile == nullptr && !compiledOpen) return false;
  if (!NoteGetLine(line, openFile)) {
    DLLNotes::NoteCls();
    return false;
  }
  if (line.at(0) != QLatin1Char(' ')) {
    if (IsHeader(line)) {
      DLLNotes::NoteCls();
      return false;
    }
    if (DebugMode())
      (void)MessageBox(QStringLiteral("NoteGet: Invalid Note Text data in first column of note"), mtError, 0,
                       QString());
  }
  if (!raw) {
    line = QStringLiteral("||") + line + QStringLiteral("||");
    NoteFmt(line);
  }
  return true;
}

bool NoteRetry(QString& path) {
  bool changed = false;
  if (!CDPath.isEmpty() && CompareFileName(path.left(CDPath.size()), CDPath) == 0) {
    // An eight-letter folder right below the CD path carries the language
    // in its last three letters ("BibleFre"); the English folder lacks them.
    const qsizetype length = CDPath.size();
    if (path.size() <= length + 8 || path.at(length + 8) != PathDelimiter) return false;
    path.remove(length + 5, 3);
    changed = true;
  }
  const QString language = Opt.language;
  if (language.size() == 3 && language.compare(QLatin1String("Eng"), Qt::CaseInsensitive) != 0) {
    // Only the module's own folder (the last folder of the path) carries
    // the language; a folder higher up that happens to contain the same
    // letters is left alone.
    const qsizetype fileStart = path.lastIndexOf(PathDelimiter);
    const qsizetype folderStart = fileStart <= 0 ? 0 : path.lastIndexOf(PathDelimiter, fileStart - 1) + 1;
    const qsizetype found = fileStart < 0 ? -1 : path.indexOf(language, folderStart, Qt::CaseInsensitive);
    if (found >= 0 && found + language.size() <= fileStart) {
      path.replace(found, language.size(), QStringLiteral("Eng"));
      changed = true;
    }
  }
  return changed;
}

bool NoteRead(uint8_t noteType, TNotePtr notePtr, int32_t number, QStringList& lines) {
  lines.clear();
  QString name = QStringLiteral("Unknown");
  bool read = false;
  if (const std::optional<TNoteModule> module = FindNoteModule(noteType, notePtr)) {
    name = module->abbreviation;
    if (module->dbCode == 1) {
      QString stamp;
      if (DLLNotes::NoteOpen(noteType, notePtr, number, stamp)) {
        QString line;
        while (NoteGet(line, true)) lines.append(line);
        DLLNotes::NoteCls();
        read = true;
      } else {
        name += QStringLiteral(" (NoteOpen Failed)");
        // A module that cannot be opened names the file at fault.
        const QString failure = ModuleOpenFailure();
        if (!module->path.isEmpty() && CompareFileName(failure.left(module->path.size()), module->path) == 0)
          name += QStringLiteral(": ") + failure;
      }
    } else {
      QString stamp;
      read = NoteTextRead(noteType, notePtr, number, lines, stamp);
    }
  }
  if (read) return !lines.isEmpty();

  const QString detail = name + QStringLiteral(" NoteType: ") + NoteTypeToStr(noteType) +
                         QStringLiteral(" NotePtr: ") + QString::number(notePtr) +
                         QStringLiteral(" NoteNmbr: ") + QString::number(number);
  switch (noteType) {
    case GRK:
    case HEB:
      (void)ErrMsgRtn(kErrorUnableToAccessDefinition, detail);
      break;
    case TPC:
      (void)ErrMsgRtn(kErrorUnableToAccessTopics, detail);
      break;
    case NTS:
      (void)ErrMsgRtn(kErrorUnableToAccessNotes, detail);
      break;
    default:
      break;
  }
  StartupLog(QStringLiteral("NoteRead Error: ") + detail);
  return false;
}

bool NoteCxref(THT& item) {
  QString stamp;
  if (!DLLNotes::NoteOpen(item.noteType, item.modulePtr, item.noteNumber, stamp)) {
    if (item.noteType == NTS) item.verseList = {1, item.noteNumber};
    return false;
  }
  QString line;
  while (NoteGet(line, true)) {
    if (line.contains(QLatin1Char('#'))) (void)SetRange(line, item);
  }
  return true;
}

void NoteCacheAdd(uint8_t noteType, TNotePtr notePtr, int32_t number, const QString& text) {
  if (text.size() <= kCachedTextMinimum) return;
  if (noteCache.size() >= kCacheEntries) noteCache.pop_back();
  noteCache.push_front({notePtr, noteType, number, text});
}

bool NoteCacheLookup(uint8_t noteType, TNotePtr notePtr, int32_t number, QString& text) {
  for (auto it = noteCache.begin(); it != noteCache.end(); ++it) {
    if (it->noteType == noteType && it->notePtr == notePtr && it->number == number) {
      noteCache.splice(noteCache.begin(), noteCache, it);
      text = noteCache.front().text;
      return true;
    }
  }
  return false;
}

namespace {

std::optional<TNoteModule> HighlightModule() {
  std::optional<TNoteModule> module = FindNoteModule(QStringLiteral("Notes"));
  if (module && module->header != 1) return std::nullopt;
  return module;
}

}  // namespace

QString NoteHighLight(const QString& text, int32_t verse) {
  const std::optional<TNoteModule> module = HighlightModule();
  if (module && NoteMTst(module->noteType, module->notePtr, verse))
    return QStringLiteral(R"(\\)") + text + QStringLiteral(R"(\\)");
  return text;
}

bool IsNoteHightlightModule(const QString& abbreviation) {
  if (CompareModuleAbr(abbreviation, QStringLiteral("Notes")) == 0) return true;
  const std::optional<TNoteModule> module = FindNoteModule(abbreviation);
  return module && IsNoteHightlightModule(module->noteType, module->notePtr);
}

bool IsNoteHightlightModule(uint8_t noteType, TNotePtr notePtr) {
  if (noteType != NTS) return false;
  const std::optional<TNoteModule> module = HighlightModule();
  return module && module->notePtr == notePtr;
}

void NoteHighLightForms(uint8_t noteType, TNotePtr notePtr) {
  if (windowsRefresh && IsNoteHightlightModule(noteType, notePtr)) windowsRefresh(7);
}

void SetNoteWindowsRefresh(std::function<void(int)> refresh) {
  windowsRefresh = std::move(refresh);
}

void NoteFmt(QString& text) {
  constexpr QChar kProtected{0x02};
  int open = 0;
  for (QChar& ch : text) {
    if (ch == QLatin1Char('[')) {
      ++open;
    } else if (ch == QLatin1Char(']')) {
      if (open != 1) ch = kProtected;
      open = 0;
    }
  }
  text = HTStr(text);
  text.replace(kProtected, QLatin1Char(']'));
}

void NoteInsertFormatCodes(QStringList& lines) {
  for (QString& line : lines) {
    line = QStringLiteral("||") + line + QStringLiteral("||");
    NoteFmt(line);
  }
}

int32_t NoteIncr(int32_t number, bool up, int32_t maximum) {
  if (up) return number == maximum ? 0 : number + 1;
  return number == 0 ? maximum : number - 1;
}

bool NoteErase(const QString& abbreviation) {
  QStringList names;
  GetNoteFileNames(abbreviation, names);
  bool erased = true;
  for (qsizetype i = 1; i < names.size(); ++i) erased = FileDelete(names.at(i)) && erased;
  return erased;
}

namespace {

// A link's marks ("\\...\\") and the mark before its file or second text.
const QString kLink = QStringLiteral("\\\\");
const QString kLinkTarget = QStringLiteral(" @@ ");

}  // namespace

QString SearchExtractLinksAsWords(const QString& text) {
  static const QString kHit = QStringLiteral("\\_");
  QString result;
  qsizetype from = 0;
  for (qsizetype open = text.indexOf(kLink); open >= 0; open = text.indexOf(kLink, from)) {
    const qsizetype close = text.indexOf(kLink, open + kLink.size());
    if (close < 0) break;
    QString link = text.mid(open + kLink.size(), close - open - kLink.size());
    const qsizetype target = link.indexOf(kLinkTarget);
    if (target >= 0) link.truncate(target);
    // A hit on the reference's first word puts its mark before the "#".
    const qsizetype mark = link.startsWith(kHit) ? kHit.size() : 0;
    if (QStringView(link).mid(mark).startsWith(QLatin1Char('#'))) {
      const bool slash = QStringView(link).mid(mark + 1).startsWith(QLatin1Char('/'));
      link.remove(mark, slash ? 2 : 1);
    }
    result += QStringView(text).mid(from, open - from);
    result += kLink + link + kLink;
    from = close + kLink.size();
  }
  if (from == 0) return text;
  result += QStringView(text).mid(from);
  return result;
}

namespace {

// Where the link holding the " @@ " at `at` ends (its closing "\\" or "}"),
// -1 when the mark stands in no link.
qsizetype LinkTargetEnd(const QString& line, qsizetype at) {
  const QStringView before = QStringView(line).left(at);
  const bool inBraces = before.lastIndexOf(QLatin1Char('{')) > before.lastIndexOf(QLatin1Char('}'));
  if (!inBraces && before.count(kLink) % 2 == 0) return -1;
  const qsizetype link = line.indexOf(kLink, at);
  const qsizetype brace = line.indexOf(QLatin1Char('}'), at);
  if (link < 0) return brace;
  return brace < 0 ? link : std::min(link, brace);
}

}  // namespace

QString NoteLineWithoutLinkTargets(const QString& line) {
  QString result = line;
  for (qsizetype at = result.indexOf(kLinkTarget); at >= 0; at = result.indexOf(kLinkTarget, at + 1)) {
    const qsizetype end = LinkTargetEnd(result, at);
    if (end >= 0) result.remove(at, end - at);
  }
  return result;
}

QString NoteLinkWithTarget(const QStringList& lines, const QString& shown) {
  const QString wanted = shown.simplified();
  for (QString line : lines) {
    line.remove(QStringLiteral("!!"));
    for (qsizetype at = line.indexOf(kLinkTarget); at >= 0; at = line.indexOf(kLinkTarget, at + 1)) {
      const qsizetype end = LinkTargetEnd(line, at);
      const qsizetype link = line.lastIndexOf(kLink, at);
      const qsizetype brace = line.lastIndexOf(QLatin1Char('{'), at);
      if (end < 0 || (link < 0 && brace < 0)) continue;
      const qsizetype start = link > brace ? link + kLink.size() : brace + 1;
      if (line.mid(start, at - start).simplified() == wanted) return line.mid(start, end - start).trimmed();
    }
  }
  return shown;
}

void NoteSearchExtract(std::vector<int32_t>& tokens, std::vector<uint8_t>& flags, int32_t lineBreak) {
  if (tokens.empty()) return;
  const int32_t n = std::min<int32_t>(tokens[0], static_cast<int32_t>(tokens.size()) - 1);
  flags.resize(tokens.size(), 0);
  std::vector<bool> dropped(static_cast<size_t>(n) + 1, false);
  const auto at = [&](int32_t i) { return tokens[static_cast<size_t>(i)]; };

  int32_t end = 1;
  int32_t extracts = 0;
  for (int32_t j = 1; j <= n && extracts < 4; ++j) {
    if (flags[static_cast<size_t>(j)] != 1) continue;
    int32_t k = j;
    while (k > end && at(k) != lineBreak) --k;
    if (at(k) != lineBreak) k = end;
    int32_t last = j;
    while (last < n && at(last) != lineBreak) ++last;
    // What lies between the previous extract and this one goes; an extract
    // that starts where the previous one ended joins it.
    if (k == end) {
      if (at(k) == lineBreak) dropped[static_cast<size_t>(k)] = true;
    } else {
      for (int32_t i = k - 1; i > end && !dropped[static_cast<size_t>(i)]; --i)
        dropped[static_cast<size_t>(i)] = true;
      if (end == 1) dropped[1] = true;
    }
    end = last;
    j = last;
    ++extracts;
  }

  std::vector<int32_t> keptTokens{0};
  std::vector<uint8_t> keptFlags{0};
  for (int32_t i = 1; i <= end && i <= n; ++i) {
    if (dropped[static_cast<size_t>(i)]) continue;
    keptTokens.push_back(at(i));
    keptFlags.push_back(flags[static_cast<size_t>(i)]);
  }
  if (keptTokens.size() < 2 || keptTokens[1] != lineBreak) {
    keptTokens.insert(keptTokens.begin() + 1, lineBreak);
    keptFlags.insert(keptFlags.begin() + 1, 0);
  }
  if (keptTokens.size() > 301) {
    keptTokens.resize(301);
    keptFlags.resize(301);
  }
  if (keptTokens.back() != lineBreak) {
    keptTokens.back() = lineBreak;
    keptFlags.back() = 0;
  }
  keptTokens[0] = static_cast<int32_t>(keptTokens.size()) - 1;
  tokens = std::move(keptTokens);
  flags = std::move(keptFlags);
}

// ---- Start and end -----------------------------------------------------------------

void NoteCacheClear() {
  noteCache.clear();
}

void InitialDLLNotes() {
  DLLNotes::NoteCls();
  NoteTextReset();
  NoteCacheClear();
}

void FinalDLLNotes() {
  (void)NoteTextFlushNoteBuffer();
  DLLNotes::NoteCls();
}
