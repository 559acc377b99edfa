#include "modules/NoteFiles.h"

#include <QDir>
#include <algorithm>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/EngineSeam.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/DLLCalls.h"
#include "modules/DLLNotes.h"

TCurrentNote CurrentNote;

namespace {

constexpr int32_t kHighestVerseNote = 31102;

// The first New Testament verse and the verse count of the standard canon,
// for when no Bible version can be selected.
int32_t StandardFirstNTVerse() {
  return BibleCanon().bookIndex[39];
}
int32_t StandardTotalVerses() {
  return BibleCanon().totalVerses;
}

struct TBibleShape {
  int32_t firstNT;
  int32_t total;
};

// The shape of the Bible version selected now, or the standard canon's.
TBibleShape SelectedBibleShape() {
  TEngineSelection* selection = EngineSelection();
  const TVersification* header = selection == nullptr ? nullptr : selection->CurrentHeader();
  if (header == nullptr || header->NumberOfVerses() < 1 || header->FirstNTVerse() < 1)
    return {StandardFirstNTVerse(), StandardTotalVerses()};
  return {header->FirstNTVerse(), header->NumberOfVerses()};
}

// Selects the Bible version a verse-notes module follows.
bool SelectAssociatedBible(uint8_t noteType, TNotePtr notePtr, int32_t callerId) {
  TEngineSelection* selection = EngineSelection();
  if (selection == nullptr) return false;
  bool isDefault = true;
  const TNotePtr bible = GetAssociatedBibleVersion(noteType, notePtr, isDefault);
  return selection->SetMdsPtr(VSN, bible, 0, callerId);
}

}  // namespace

// ---- Note numbers -------------------------------------------------------------

bool NoteChk(uint8_t noteType, TNotePtr notePtr, int32_t number) {
  if (number < 0) return false;
  if (!FindNoteModule(noteType, notePtr)) return false;
  switch (noteType) {
    case GRK:
      return number <= 5999 && number != 2717 && !(number >= 3203 && number <= 3302);
    case HEB:
      return number <= 8853;
    case TPC:
      return true;
    case IMG:
      return number <= 1999;
    case NTS:
    case VSN:
      return number <= kHighestVerseNote;
    default:
      return false;
  }
}

int32_t VerseToNoteNumber(int32_t verse, int32_t firstNT, int32_t total) {
  if (verse < 1) return 0;
  if (verse >= firstNT) return verse - firstNT + 1;
  return (total - firstNT + 1) + verse;
}

int32_t NoteNumberToVerse(int32_t noteNumber, int32_t firstNT, int32_t total) {
  if (noteNumber < 1 || noteNumber > total) return 0;
  const int32_t newTestament = total - firstNT + 1;
  if (noteNumber <= newTestament) return noteNumber + firstNT - 1;
  return noteNumber - newTestament;
}

int32_t NoteMap(uint8_t noteType, TNotePtr notePtr, int32_t verse) {
  if (verse < 1) return 0;
  TEngineSelection* selection = EngineSelection();
  if (selection == nullptr) return VerseToNoteNumber(verse, StandardFirstNTVerse(), StandardTotalVerses());
  MdsPtrSaver saver(*selection);
  const TBibleShape shape = SelectAssociatedBible(noteType, notePtr, 37)
                                ? SelectedBibleShape()
                                : TBibleShape{StandardFirstNTVerse(), StandardTotalVerses()};
  return VerseToNoteNumber(verse, shape.firstNT, shape.total);
}

int32_t NoteMapHeaderNoToNoteNmbr(uint8_t noteType, TNotePtr notePtr, int32_t noteNumber) {
  if (noteType != NTS) return noteNumber;
  const TBibleShape shape = SelectAssociatedBible(noteType, notePtr, 2)
                                ? SelectedBibleShape()
                                : TBibleShape{StandardFirstNTVerse(), StandardTotalVerses()};
  return NoteNumberToVerse(noteNumber, shape.firstNT, shape.total);
}

bool IsNoteNmbrSameAsHeaderNmbr(uint8_t noteType, TNotePtr notePtr, int32_t number, int32_t headerNumber) {
  if (noteType != NTS) return number == headerNumber;
  return number == NoteMapHeaderNoToNoteNmbr(noteType, notePtr, headerNumber);
}

// ---- Note files -------------------------------------------------------------------

TNoteFileLocation NoteFileLocation(const TNoteModule& module, int32_t number) {
  const int32_t radix = module.radix > 0 ? module.radix : 50;
  const int32_t span = module.span > 0 ? module.span : 3000;
  TNoteFileLocation location;
  location.low = (number / radix) * radix;
  location.high = location.low + radix - 1;
  location.fileName = GetModuleSuffix(module.noteType) + FmtDec(location.low);
  // Folders are numbered by the first note of their span: the first two
  // digits of its key for spans of 1000 and more (Study03 holds 3000..5999),
  // the second and third for smaller spans (images: folder 12 holds 1200..1399).
  const QString spanKey = FmtDec((number / span) * span);
  const QString digits = span >= 1000 ? spanKey.mid(0, 2) : spanKey.mid(1, 2);
  const qsizetype slash = module.path.lastIndexOf(PathDelimiter);
  location.folder = module.path.left(slash + 1) + module.abbreviation + digits + PathDelimiter;
  return location;
}

QString NotePth(uint8_t noteType, TNotePtr notePtr, int32_t number) {
  if (number < 0) return QString();
  const std::optional<TNoteModule> module = FindNoteModule(noteType, notePtr);
  if (!module) return QString();
  const TNoteFileLocation location = NoteFileLocation(*module, number);
  CurrentNote.low = location.low;
  CurrentNote.high = location.high;
  CurrentNote.key = FmtDec(number);
  CurrentNote.name = GetModuleSuffix(noteType) + CurrentNote.key;
  if (noteType == NTS && number > 0 && SelectAssociatedBible(noteType, notePtr, 79)) NoteFlnm(number);
  return location.Path();
}

void NoteFlnm(int32_t noteNumber) {
  TEngineSelection* selection = EngineSelection();
  const TVersification* header = selection == nullptr ? nullptr : selection->CurrentHeader();
  if (header == nullptr) return;
  const TBibleShape shape = SelectedBibleShape();
  const int32_t verse = NoteNumberToVerse(noteNumber, shape.firstNT, shape.total);
  if (verse < 1) return;
  const std::optional<TBookChapterVerse> place = SplitAbsoluteVerse(*header, verse);
  if (!place) return;
  CurrentNote.name = header->DefaultBookAbbreviation(place->book) + QString::number(place->chapter) +
                     QLatin1Char('.') + QString::number(place->verse);
}

QString NoteOverridePath(const TNoteModule& module, int32_t number) {
  if (module.noteControlPath.isEmpty()) return QString();
  return module.noteControlPath + QLatin1Char('x') + FmtDec(number);
}

std::vector<TNoteOverride> NoteOverrides(const TNoteModule& module) {
  std::vector<TNoteOverride> overrides;
  if (module.noteControlPath.isEmpty()) return overrides;
  const QDir folder(module.noteControlPath);
  for (const QString& name : folder.entryList({QStringLiteral("x?????")}, QDir::Files)) {
    const QStringView digits = QStringView(name).mid(1);
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); })) continue;
    QStringList lines;
    if (!LoadFromFile(lines, folder.filePath(name))) continue;
    // The first line is the note's header; its text is in the lines after it.
    overrides.push_back({digits.toInt(), NoteBodyHoldsText(lines.mid(1))});
  }
  return overrides;
}

bool NoteBodyHoldsText(const QStringList& body) {
  return std::any_of(body.cbegin(), body.cend(),
                     [](const QString& line) { return !line.trimmed().isEmpty(); });
}

// ---- Note file lines --------------------------------------------------------------

QString FormatNoteHeader(uint8_t noteType, const QString& headerText) {
  QString header = CurrentNote.key;
  if (noteType == NTS) header += QLatin1Char('-') + CurrentNote.name;
  header += QLatin1Char(' ');
  header += headerText.isEmpty() ? CreateNoteTimeStamp(QDateTime::currentDateTime()) : headerText;
  return header;
}

// ---- Time stamps -------------------------------------------------------------------

QString CreateNoteTimeStamp(const QDateTime& moment) {
  // Stamps are stored in note files and read back by position, so they keep
  // one spelling whatever the locale: "/" between the date's parts and ":"
  // between the time's.
  return QLatin1Char('<') + moment.toString(QStringLiteral("yyyy/MM/dd hh:mm")) + QLatin1Char('>');
}

QString ExtractNoteTimeStampFromHeader(const QString& header) {
  const QString trimmed = Trim(header);
  if (!trimmed.endsWith(QLatin1Char('>'))) return QString();
  const qsizetype open = trimmed.lastIndexOf(QLatin1Char('<'));
  if (open < 0) return QString();
  QString stamp = trimmed.mid(open);
  if (stamp.size() > 1 && stamp.at(1) == QLatin1Char(' ')) stamp.remove(1, 1);
  return stamp;
}

QString GetDateFromTimeStamp(const QString& stamp) {
  // Notes written on machines whose date separator is a full stop or a
  // hyphen carry it in their stamps; compared as they stand, such a date
  // sorts before every date written with "/" in the same year, and an
  // export from a date would leave those notes out.
  QString date = stamp.mid(1, 10);
  for (const qsizetype separator : {4, 7}) {
    if (separator < date.size() && !date.at(separator).isDigit()) date[separator] = QLatin1Char('/');
  }
  return date;
}
