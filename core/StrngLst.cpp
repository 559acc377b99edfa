#include "core/StrngLst.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <set>
#include <utility>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/UniCode.h"
#include "core/VB.h"
#include "core/WinSys.h"
#include "platform/PathResolver.h"
#include "platform/Seams.h"
#include "platform/SystemErrors.h"

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
const QByteArray kUtf16LeBom("\xFF\xFE");
const QByteArray kUtf16BeBom("\xFE\xFF");

// Splits at CR LF, CR and LF; a line break at the very end starts no line.
QStringList SplitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar ch = text[i];
    if (ch != QLatin1Char('\r') && ch != QLatin1Char('\n')) continue;
    lines << text.mid(start, i - start);
    if (ch == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  if (start < n) lines << text.mid(start);
  return lines;
}

// The encoding rules of the loader. A text without byte-order mark that is
// valid UTF-8 is taken as UTF-8: files made on other systems seldom carry a
// mark, and text in the Windows code page with characters above 127 is
// practically never valid UTF-8.
QString DecodeText(const QByteArray& bytes) {
  if (bytes.startsWith(kUtf8Bom)) return QString::fromUtf8(bytes.mid(kUtf8Bom.size()));
  if (bytes.startsWith(kUtf16LeBom) || bytes.startsWith(kUtf16BeBom)) {
    QStringDecoder decoder(bytes.startsWith(kUtf16LeBom) ? QStringConverter::Utf16LE
                                                         : QStringConverter::Utf16BE);
    return decoder.decode(bytes.mid(2));
  }
  QStringDecoder utf8(QStringConverter::Utf8);
  const QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  return SystemCodePageToUnicode(bytes);
}

// The whole file, or nullopt when it cannot be read.
std::optional<QByteArray> ReadWholeFile(const QString& name) {
  QFile file(Platform::ResolvePath(name));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return bytes;
}

bool IsByteOrderMarkOnly(const QByteArray& bytes) {
  return bytes == kUtf8Bom || bytes == kUtf16LeBom || bytes == kUtf16BeBom;
}

// True when the file holds bytes but the list no text: a file of nothing but
// a byte-order mark is an empty text, not a damaged one.
bool LostItsText(const QStringList& list, const QString& fileName) {
  if (!list.isEmpty() || FileLength(fileName) < 1) return false;
  const std::optional<QByteArray> bytes = ReadWholeFile(fileName);
  return !(bytes && IsByteOrderMarkOnly(*bytes));
}

void ReportNotLoaded(const QString& name) {
  SignalContinue(QStringLiteral("StrngLst.LoadFromFile: File not loaded: ") + name);
}

}  // namespace

// ---- Loading --------------------------------------------------------------

bool LoadFromFileEx(QStringList& list, const QString& fileName) {
  const QString name = CreateValidFileName(fileName);
  list.clear();
  if (!File_Exists(name)) return false;
  const std::optional<QByteArray> bytes = ReadWholeFile(name);
  if (!bytes) return false;
  list = SplitLines(DecodeText(*bytes));
  return LoadFromFileCheck(list, name);
}

bool LoadFromFileCheck(const QStringList& list, const QString& fileName) {
  if (!LostItsText(list, fileName)) return true;
  ReportNotLoaded(fileName);
  return false;
}

namespace {

enum class TLoadOutcome { Loaded, Missing, Unreadable, NoText };

// LoadFromFile's steps without a report. readError: the system's error
// number when the file could not be read.
TLoadOutcome LoadText(QStringList& list, const QString& name, int& readError) {
  list.clear();
  if (!File_Exists(name)) return TLoadOutcome::Missing;
  errno = 0;
  const std::optional<QByteArray> bytes = ReadWholeFile(name);
  if (!bytes) {
    readError = errno != 0 ? errno : EIO;
    return TLoadOutcome::Unreadable;
  }
  list = SplitLines(DecodeText(*bytes));
  if (LostItsText(list, name)) return TLoadOutcome::NoText;

  // Files from DOS editors end in a Ctrl-Z.
  if (!list.isEmpty()) {
    QString& last = list.last();
    const qsizetype ctrlZ = last.indexOf(QChar(0x1A));
    if (ctrlZ >= 0) {
      last.remove(ctrlZ, 1);
      if (last.isEmpty()) list.removeLast();
    }
  }

  // Note exchange files and plain text files keep their characters as typed.
  const QString suffix = QFileInfo(Platform::FromStoredPath(name)).suffix();
  if (suffix.compare(QLatin1String("Exp"), Qt::CaseInsensitive) != 0 &&
      suffix.compare(QLatin1String("Txt"), Qt::CaseInsensitive) != 0) {
    list = ExtendedAnsiToUnicode(list);
  }
  return TLoadOutcome::Loaded;
}

}  // namespace

bool LoadFromFile(QStringList& list, const QString& fileName, bool /*report*/) {
  const QString name = CreateValidFileName(fileName);
  int readError = 0;
  const TLoadOutcome outcome = LoadText(list, name, readError);
  if (outcome == TLoadOutcome::Unreadable || outcome == TLoadOutcome::NoText) ReportNotLoaded(name);
  return outcome == TLoadOutcome::Loaded;
}

bool LoadFromFile(QStringList& list, const QString& fileName, QString& problem) {
  int readError = 0;
  const TLoadOutcome outcome = LoadText(list, CreateValidFileName(fileName), readError);
  problem.clear();
  if (outcome == TLoadOutcome::Missing) problem = QStringLiteral("The file does not exist.");
  if (outcome == TLoadOutcome::Unreadable) problem = Platform::SystemErrorFromErrno(readError).text;
  if (outcome == TLoadOutcome::NoText) problem = QStringLiteral("The file holds no readable text.");
  return outcome == TLoadOutcome::Loaded;
}

bool LoadFromFileRaw(QStringList& list, const QString& fileName, const TCharacterTable& table) {
  list.clear();
  TFileRec* f = nullptr;
  if (!VBOpen(fileName, kOpenRead, f)) return false;
  QByteArray bytes;
  QByteArray block(65536, '\0');
  int32_t count = static_cast<int32_t>(block.size());
  while (GetRec(block.data(), count, f)) {
    bytes.append(block.constData(), count);
    count = static_cast<int32_t>(block.size());
  }
  const bool readFailed = f->IOResultCode != 0;
  VBClose(f);
  if (readFailed) return false;

  // Even a file of one or two bytes is loaded as what it holds.
  if (bytes.startsWith(kUtf8Bom)) {
    if (!LoadFromFileEx(list, fileName)) return false;
    for (QString& line : list) {
      for (QChar& ch : line) ch = QChar(table[ch.unicode()]);
    }
    return true;
  }
  QString text(bytes.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i) text[i] = QChar(table[static_cast<uint8_t>(bytes[i])]);
  list = SplitLines(text);
  return true;
}

bool LoadFromFileRaw(QStringList& list, const QString& fileName) {
  static const TCharacterTable identity = [] {
    TCharacterTable table{};
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<char16_t>(i);
    return table;
  }();
  return LoadFromFileRaw(list, fileName, identity);
}

bool LoadFromFileAscii(QStringList& list, const QString& fileName) {
  if (!LoadFromFileRaw(list, fileName)) return false;
  list = ConvertAsciiToUnicode(list);
  return true;
}

// ---- Saving ---------------------------------------------------------------

namespace {

TSafeSaveHook safeSaveHook;
const TSeamDeclaration safeSaveSeam("StrngLst.safeSaveHook", safeSaveHook, TSeamUse::TestsOnly);

// The system's error number of the last save that failed; 0 after one
// that succeeded.
int lastSaveFailure = 0;

// Thrown by a test hook's crash: the save stops where it stands.
struct SimulatedCrash {};

// False when the step is to fail.
bool StepMayRun(TSaveStep step) {
  if (!safeSaveHook) return true;
  switch (safeSaveHook(step)) {
    case TSaveStepAction::Run:
      return true;
    case TSaveStepAction::Fail:
      return false;
    case TSaveStepAction::Crash:
      throw SimulatedCrash{};
  }
  return true;
}

QByteArray EncodeLines(const QStringList& lines) {
  QString text;
  text.reserve(LengthOf(lines));
  for (const QString& line : lines) {
    text += line;
    text += QStringLiteral("\r\n");
  }
  const bool unicode = std::any_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.unicode() > 127; });
  return unicode ? kUtf8Bom + text.toUtf8() : text.toLatin1();
}

// The system's error number of the call that just failed; one that left
// none is taken as a failed device.
int FailureNumber() {
  return errno != 0 ? errno : EIO;
}

// failure: the system's error number when the text is not on the disk.
bool WriteAndSync(const QString& path, const QByteArray& bytes, int& failure) {
  errno = 0;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    failure = FailureNumber();
    return false;
  }
  bool ok = file.write(bytes) == bytes.size() && file.flush();
  ok = ok && ::fsync(file.handle()) == 0;
  if (!ok) failure = FailureNumber();
  file.close();
  if (ok && file.error() != QFileDevice::NoError) {
    failure = FailureNumber();
    ok = false;
  }
  return ok;
}

// The rename is an entry of the folder: until the folder reaches the disk
// too, a power cut may bring the old name back. The new text is on the
// disk by then whatever happens, so a folder that cannot be synced is
// logged and the save stands.
void SyncFolderAfterRename(const QString& folder) {
  int failure = 0;
  if (!StepMayRun(TSaveStep::SyncFolder)) {
    failure = EIO;
  } else {
    failure = ::SyncFolder(folder);
  }
  if (failure != 0) {
    StartupLog(QStringLiteral("StrngLst.SaveToFile: Folder not synced after the rename: <") + folder +
               QStringLiteral("> (") + Platform::SystemErrorFromErrno(failure).text + QLatin1Char(')'));
  }
}

// One attempt of the save. The old file keeps its name throughout: the
// backup is a second name for it (a hard link, or a copy where links are not
// possible), and the new text replaces it in one rename. A crash at any
// point leaves the complete old or the complete new text under the name.
// failure: the system's error number of the step that failed (EIO for a
// step a test hook failed).
bool SaveAttempt(const QByteArray& bytes, const QString& target, const QString& temporary, int& failure) {
  failure = EIO;
  if (!StepMayRun(TSaveStep::WriteTemporary) || !WriteAndSync(temporary, bytes, failure)) {
    QFile::remove(temporary);
    return false;
  }
  // The new file takes the old one's place: it takes its permissions too,
  // so that a private file does not become readable to everyone.
  if (const QFileInfo old(target); old.isFile()) (void)QFile::setPermissions(temporary, old.permissions());
  const QString backup = target + QStringLiteral(".Bak");
  bool backedUp = false;
  if (StepMayRun(TSaveStep::MakeBackup) && QFileInfo(target).isFile()) {
    QFile::remove(backup);
    backedUp = ::link(QFile::encodeName(target).constData(), QFile::encodeName(backup).constData()) == 0 ||
               QFile::copy(target, backup);
  }
  errno = 0;
  if (!StepMayRun(TSaveStep::RenameNew) ||
      ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
    failure = FailureNumber();
    if (backedUp) QFile::remove(backup);
    QFile::remove(temporary);
    return false;
  }
  SyncFolderAfterRename(QFileInfo(target).path());
  if (backedUp && StepMayRun(TSaveStep::DeleteBackup)) QFile::remove(backup);
  StepMayRun(TSaveStep::Done);
  return true;
}

}  // namespace

void SetSafeSaveHook(TSafeSaveHook hook) {
  safeSaveHook = std::move(hook);
}

namespace {

// The system's error number when the folder is not there and cannot be
// made; 0 when it is there now.
int MakeFolder(const QString& folder) {
  if (QFileInfo(folder).isDir()) return 0;
  errno = 0;
  if (QDir().mkpath(folder)) return 0;
  const int failure = FailureNumber();
  // A file where a folder of the path should be: the path cannot exist.
  for (QFileInfo up(folder); up.filePath() != up.path(); up = QFileInfo(up.path())) {
    if (up.exists()) return up.isDir() ? failure : ENOTDIR;
  }
  return failure;
}

struct TSaveOutcome {
  bool saved = false;
  QString folderNotMade;  // the folder that could not be created, if that failed
  QString name;           // the file's name as the save spelled it
  int failure = 0;        // the system's error number when not saved
  bool stopped = false;   // a test hook stopped it dead, as a crash would
};

TSaveOutcome WriteSafely(const QByteArray& bytes, const QString& fileName) {
  TSaveOutcome outcome;
  outcome.name = CreateValidFileName(fileName);
  const QString& name = outcome.name;
  // A file found under another letter case gets our spelling first, so the
  // save replaces it instead of adding a second file beside it.
  if (Platform::PathExistsAnyCase(name)) FileCreateCaseSensitiveFileName(name);
  QString target = Platform::ResolveForCreation(name);
  // A link is saved through: the file it names takes the text and the link
  // stays (a rename would put a file of its own in the link's place).
  if (const QFileInfo link(target); link.isSymLink() && !link.canonicalFilePath().isEmpty())
    target = link.canonicalFilePath();
  const QString folder = QFileInfo(target).path();

  if (const int failure = MakeFolder(folder); failure != 0) {
    outcome.folderNotMade = folder;
    outcome.failure = failure;
    return outcome;
  }

  const QString temporary = QDir(folder).filePath(GetTempFileName(name));

  try {
    if (SaveAttempt(bytes, target, temporary, outcome.failure)) {
      outcome.saved = true;
      return outcome;
    }
    // Virus scanners and indexers sometimes hold a file for a moment.
    Doevents();
    if (SaveAttempt(bytes, target, temporary, outcome.failure)) {
      StartupLog(QStringLiteral("StrngLst.SaveToFile: Saved at the second attempt: ") + name);
      outcome.saved = true;
    }
  } catch (const SimulatedCrash&) {
    outcome.failure = EIO;
    outcome.stopped = true;
  }
  return outcome;
}

QByteArray EncodeList(const QStringList& list) {
  QStringList lines = list;
  if (!lines.isEmpty() && lines.first() == QLatin1String("{\\rtf\\ansi"))
    lines = ConvertStringsToUniCodeRTF(lines);
  return EncodeLines(lines);
}

// The save, its failure kept for SaveFailureReason.
TSaveOutcome SaveSafely(const QByteArray& bytes, const QString& fileName) {
  const TSaveOutcome outcome = WriteSafely(bytes, fileName);
  lastSaveFailure = outcome.saved ? 0 : outcome.failure;
  return outcome;
}

TSaveOutcome SaveSafely(const QStringList& list, const QString& fileName) {
  return SaveSafely(EncodeList(list), fileName);
}

}  // namespace

bool SaveToFile(const QStringList& list, const QString& fileName, bool report) {
  const TSaveOutcome outcome = SaveSafely(list, fileName);
  if (outcome.saved || outcome.stopped || !report) return outcome.saved;
  if (!outcome.folderNotMade.isEmpty()) {
    SignalContinue(QStringLiteral("StrngLst.SaveToFile.ForceDirectories: Unable to create directory: <") +
                   outcome.folderNotMade + QStringLiteral("> ") + InstallMessages[29]);
  } else {
    SignalContinue(QStringLiteral("StrngLst.SaveToFile: File not saved: <") + outcome.name +
                   QStringLiteral("> ") + SaveFailureReason() + InstallMessages[29]);
  }
  return false;
}

bool SaveToFile(const QStringList& list, const QString& fileName, QString& problem) {
  const TSaveOutcome outcome = SaveSafely(list, fileName);
  problem = outcome.saved ? QString() : Platform::SystemErrorFromErrno(outcome.failure).text;
  return outcome.saved;
}

bool SaveBytesToFile(const QByteArray& bytes, const QString& fileName, QString& problem) {
  const TSaveOutcome outcome = SaveSafely(bytes, fileName);
  problem = outcome.saved ? QString() : Platform::SystemErrorFromErrno(outcome.failure).text;
  return outcome.saved;
}

QString SaveFailureReason() {
  if (lastSaveFailure == 0) return QString();
  return QLatin1Char('(') + Platform::SystemErrorFromErrno(lastSaveFailure).text + QStringLiteral(") ");
}

bool SaveToFileRaw(QStringList& list, const QString& fileName) {
  list = UnicodeToExtentedAnsi(list);
  QByteArray bytes;
  for (const QString& line : list) {
    for (QChar ch : line) {
      if (ch.unicode() > 255) {
        SignalContinue(QStringLiteral("StrngLst.SaveToFileAnsi: File contains unicode characters: <") +
                       fileName + QLatin1Char('>'));
        return false;
      }
    }
    bytes += line.toLatin1();
    bytes += "\r\n";
  }
  TFileRec* f = nullptr;
  if (!VBOpen(fileName, kOpenCreate, f)) return false;
  bool written = PutRec(bytes.constData(), static_cast<int32_t>(bytes.size()), f);
  try {
    VBClose(f);
  } catch (const SystemError&) {
    // The close refused a file whose write failed; the old file is kept.
    written = false;
  }
  if (!written) {
    SignalContinue(QStringLiteral("StrngLst.SaveToFileAnsi: Save failed: <") + fileName + QLatin1Char('>'));
  }
  return written;
}

// ---- Tracked string lists ---------------------------------------------------

namespace {
std::vector<std::pair<QString, QStringList*>> stringListRegistry;

auto FindRegistered(const QStringList* list) {
  return std::find_if(stringListRegistry.begin(), stringListRegistry.end(),
                      [list](const auto& entry) { return entry.second == list; });
}
}  // namespace

QStringList* TStringListCreate(const QString& caption) {
  auto* list = new QStringList;
  stringListRegistry.emplace_back(caption, list);
  return list;
}

void TStringListSetCaption(QStringList* list, const QString& caption) {
  const auto entry = FindRegistered(list);
  if (entry != stringListRegistry.end()) entry->first = caption;
}

void TStringListFreeAndNil(QStringList*& list) {
  if (!list) return;
  const auto entry = FindRegistered(list);
  const bool registered = entry != stringListRegistry.end();
  if (registered) stringListRegistry.erase(entry);
  delete list;
  list = nullptr;
  if (!registered)
    Signal(QStringLiteral("StrngList.StringListFree String list free that was not in the list"));
}

int TStringListCount() {
  return static_cast<int>(stringListRegistry.size());
}

void InitialStrngLst() {
  stringListRegistry.clear();
}

void FinalStngLst() {
  while (!stringListRegistry.empty()) {
    auto [caption, list] = stringListRegistry.back();
    stringListRegistry.pop_back();
    delete list;
    SignalContinue(QStringLiteral("StrngLst.FinalStrngLst Stringlist not freed: ") + caption);
  }
  CloseAllLists();
}

// ---- List utilities ---------------------------------------------------------

bool TStringListVerify(QStringList& list) {
  bool clean = true;
  for (QString& line : list) {
    const qsizetype before = line.size();
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    if (line.size() != before) clean = false;
  }
  return clean;
}

QString GetLineInStringList(const QStringList& list, int index) {
  return index >= 0 && index < list.size() ? list[index] : QString();
}

int64_t LengthOf(const QStringList& list) {
  int64_t length = 0;
  for (const QString& line : list) length += line.size() + 2;
  return length;
}

void GrowStringList(QStringList& list) {
  if (list.capacity() == list.size()) list.reserve(std::max<qsizetype>(2 * list.size(), 1));
}

void AddStringToHugeStringList(QStringList& list, const QString& text) {
  GrowStringList(list);
  list.append(text);
}

void DeleteBlankLines(QStringList& list) {
  list.removeIf([](const QString& line) { return Trim(line).isEmpty(); });
}

void DeleteDuplicates(QStringList& list) {
  SortAndCheckStringList(list);
  for (qsizetype i = list.size() - 1; i > 0; --i) {
    if (StringCompare(list[i], list[i - 1]) == 0) list.removeAt(i);
  }
}

void DeleteExtraneousLines(QStringList& list) {
  for (QString& line : list) line = TrimRight(line);
  while (!list.isEmpty() && list.first().isEmpty()) list.removeFirst();
  while (!list.isEmpty() &&
         (list.last().isEmpty() || (IsDocumentFlowControl(list.last()) && Token(list.last(), 2).isEmpty()))) {
    list.removeLast();
  }
  for (qsizetype i = list.size() - 3; i >= 1; --i) {
    if (list[i].isEmpty() && (list[i + 1].isEmpty() || IsDocumentFlowControl(list[i + 1]))) list.removeAt(i);
  }
  for (qsizetype i = list.size() - 3; i >= 1; --i) {
    if (list[i].isEmpty() && IsDocumentFlowControl(list[i - 1])) list.removeAt(i);
  }
}

namespace {
bool SortAndCheck(QStringList& list, int (*compare)(const QString&, const QString&), const QString& orderText,
                  const QString& sizeText) {
  const int64_t before = LengthOf(list);
  std::stable_sort(list.begin(), list.end(),
                   [compare](const QString& a, const QString& b) { return compare(a, b) < 0; });
  for (qsizetype i = 1; i < list.size(); ++i) {
    if (compare(list[i - 1], list[i]) > 0) {
      SignalContinue(orderText + QString::number(i));
      break;
    }
  }
  const int64_t after = LengthOf(list);
  if (after != before) {
    SignalContinue(sizeText + QString::number(before) + QStringLiteral(" After:") + QString::number(after));
  }
  return true;
}
}  // namespace

bool SortAndCheckStringList(QStringList& list) {
  return SortAndCheck(list, StringCompare, QStringLiteral("StrngLst:SortAndCheckStringList: Sort Error at "),
                      QStringLiteral("StrngLst:SortAndCheckStringList: Sort Size Error Before: "));
}

bool SortAndCheckStringListText(QStringList& list) {
  return SortAndCheck(list, StringCompareText,
                      QStringLiteral("StrngLst:SortAndCheckStringListText: Sort Error at "),
                      QStringLiteral("StrngLst:SortAndCheckStringListText: Sort Size Error Before: "));
}

int SortCompare(const QStringList& list, int index1, int index2) {
  return StringCompare(list[index1], list[index2]);
}

int SortCompareText(const QStringList& list, int index1, int index2) {
  return StringCompareText(list[index1], list[index2]);
}

int StringCompare(const QString& a, const QString& b) {
  return StringCompare(QStringView(a), QStringView(b));
}

int StringCompare(QStringView a, QStringView b) {
  // Raw code units: the sorts of the module compiler compare millions of
  // records with long common beginnings.
  const char16_t* x = a.utf16();
  const char16_t* y = b.utf16();
  const qsizetype common = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < common; ++i) {
    if (x[i] != y[i]) return int{x[i]} - int{y[i]};
  }
  if (a.size() > common) return int{x[common]};
  if (b.size() > common) return -int{y[common]};
  return 0;
}

int StringCompareText(const QString& a, const QString& b) {
  return StringCompare(ToUpper(a), ToUpper(b));
}

// ---- Line files -------------------------------------------------------------

namespace {
std::vector<TStrngLst*> openLineFiles;
int32_t lineFileCounter = 0;
std::function<void(const QStringList&)> printerLineSink;
const TSeamDeclaration printerSeam("StrngLst.printerLineSink", printerLineSink);
// Every line file object alive, open or not, so that an error text may
// name a line file only when it still exists.
std::set<const TStrngLst*> liveLineFiles;

int IndexOfLineFile(const TStrngLst* f) {
  const auto it = std::find(openLineFiles.begin(), openLineFiles.end(), f);
  return it == openLineFiles.end() ? -1 : static_cast<int>(it - openLineFiles.begin());
}

bool IsOutputMode(uint8_t mode) {
  return mode >= kLineOutput && mode <= kLineAppend;
}
}  // namespace

TStrngLst::TStrngLst() {
  liveLineFiles.insert(this);
}
TStrngLst::~TStrngLst() {
  liveLineFiles.erase(this);
}

QString TStrngLst::Location() const {
  return QStringLiteral("File: ") + FileName + QStringLiteral(" Line: ") + QString::number(CurrentLine + 1);
}

const std::vector<TStrngLst*>& OpenLineFiles() {
  return openLineFiles;
}

void SetPrinterLineSink(std::function<void(const QStringList&)> sink) {
  printerLineSink = std::move(sink);
}

bool IsInputFile(uint8_t mode) {
  return mode == kLineInput || mode == kLineRawInput;
}

TStrngLst* FastInputOpen(const QString& fileName) {
  for (TStrngLst* f : openLineFiles) {
    if (f->Kind == kLineFileTemporary && f->FileName.compare(fileName, Qt::CaseInsensitive) == 0) return f;
  }
  return nullptr;
}

int64_t ListFileSize(const QString& fileName) {
  const TStrngLst* f = FastInputOpen(fileName);
  return f ? f->GetSize() : 0;
}

void CloseListForRereading(TStrngLst* f) {
  f->CurrentLine = -1;
  f->Mode = kLineInput;
}

bool OpenList(const QString& fileName, uint8_t mode, TStrngLst*& f, uint8_t kind) {
  if (IsInputFile(mode)) {
    if (TStrngLst* open = FastInputOpen(fileName)) {
      CloseListForRereading(open);
      f = open;
      return true;
    }
  }
  auto* file = new TStrngLst;
  file->Id = QString::number(++lineFileCounter);
  file->Kind = kind;
  file->Mode = mode;
  // Output gets our spelling of an existing file's name; nothing on disk is
  // created or deleted before the close writes the new text safely.
  if (IsOutputMode(mode) && kind == kLineFileDisk && Platform::PathExistsAnyCase(fileName)) {
    FileCreateCaseSensitiveFileName(fileName);
  }
  file->FileName = CreateValidFileName(fileName);

  if (IsInputFile(mode)) {
    file->CurrentLine = -1;
    file->SetCapacity(static_cast<int>(std::max<int64_t>(4096, FileLength(file->FileName) / 30)));
    const bool loaded = mode == kLineInput ? LoadFromFile(file->Lines, file->FileName, false)
                                           : LoadFromFileRaw(file->Lines, file->FileName);
    if (!loaded) {
      delete file;
      f = nullptr;
      return false;
    }
  } else if (mode == kLineAppend) {
    const int64_t estimate = FileLength(file->FileName) / 30;
    file->SetCapacity(estimate > 2047 ? static_cast<int>(2 * estimate) : 4096);
    if (!LoadFromFile(file->Lines, file->FileName, false)) file->Lines.clear();
    file->CurrentLine = kLineOutputPosition;
  } else {
    file->SetCapacity(4096);
    file->CurrentLine = kLineOutputPosition;
  }
  openLineFiles.push_back(file);
  f = file;
  return true;
}

void DisposeOfStrngList(TStrngLst*& f, int index) {
  delete f;
  f = nullptr;
  if (index < 0 || index >= static_cast<int>(openLineFiles.size())) return;
  openLineFiles[index] = openLineFiles.back();
  openLineFiles.pop_back();
}

void CloseList(TStrngLst*& f) {
  if (!f) return;
  const int index = IndexOfLineFile(f);
  if (index < 0) {
    const QString name = liveLineFiles.count(f) ? f->FileName : QString();
    Signal(QStringLiteral("StrngLst.Close: Invalid StrngLst Pointer ") + name);
  }
  if (f->Kind == kLineFileDisk && IsOutputMode(f->Mode)) {
    if (f->FileName.compare(QLatin1String("PRN"), Qt::CaseInsensitive) == 0) {
      if (printerLineSink) {
        printerLineSink(f->Lines);
      } else {
        StartupLog(QStringLiteral("StrngLst.Close: no printer for PRN, ") + QString::number(f->GetCount()) +
                   QStringLiteral(" lines dropped"));
      }
    } else if (f->Mode == kLineRawOutput) {
      (void)SaveToFileRaw(f->Lines, f->FileName);
    } else {
      (void)SaveToFile(f->Lines, f->FileName, true);
    }
    DisposeOfStrngList(f, index);
  } else if (f->Kind == kLineFileDisk || IsInputFile(f->Mode)) {
    DisposeOfStrngList(f, index);
  }
  // A temporary output file stays in memory for a later input open.
}

bool GetLine(QString& text, TStrngLst* f) {
  if (f->CurrentLine + 1 < f->GetCount()) {
    ++f->CurrentLine;
    text = f->Lines[f->CurrentLine];
    return true;
  }
  if (f->CurrentLine < f->GetCount()) f->CurrentLine = f->GetCount();
  text.clear();
  return false;
}

bool PutLine(const QString& text, TStrngLst* f) {
  AddStringToHugeStringList(f->Lines, text);
  ++f->LinesWritten;
  return true;
}

void RenameStrngLstPath(const QString& newName, TStrngLst* f) {
  if (f->Kind == kLineFileDisk) (void)FileRename(f->FileName, newName);
  f->FileName = newName;
}

void CloseAllTemporaryLists() {
  // Closing moves the last entry into the closed one's place; walking down
  // from the end, that entry has been looked at already.
  for (int i = static_cast<int>(openLineFiles.size()) - 1; i >= 0; --i) {
    TStrngLst* f = openLineFiles[i];
    if (f->Kind != kLineFileTemporary) continue;
    f->Mode = kLineInput;
    CloseList(f);
  }
}

void CloseAllLists() {
  CloseAllTemporaryLists();
  while (!openLineFiles.empty()) {
    TStrngLst* f = openLineFiles.back();
    CloseList(f);
    if (f) DisposeOfStrngList(f, static_cast<int>(openLineFiles.size()) - 1);
  }
}
