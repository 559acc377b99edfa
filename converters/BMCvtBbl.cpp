/*
 * Moves Bible texts between plain book files and the note store, and builds and takes apart note
 * sets that place several texts under one verse. Import cleans a book's lines, fits its verse ids
 * to the standard numbering and writes a note per verse; the reverse run walks the associated
 * Bible's verses and saves a file per book. The tool entry points take their input from the shared
 * SystemTools fields. File conversions number verses by the associated Bible, the side-by-side
 * sets by the default Bible. Writes go through the store's buffer, which has to be flushed before
 * a writing run ends.
 */
#include "converters/BMCvtBbl.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <map>
#include <optional>

#include "compiler/BMBldNts.h"
#include "compiler/BMCheckVerses.h"
#include "compiler/NonStdBL.h"
#include "compiler/SystemTools.h"
#include "core/Common.h"
#include "core/EngineSeam.h"
#include "core/IoLib.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/UniCode.h"
#include "editor/ImportNotesRtns.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/DLLCalls.h"
#include "modules/DLLHT.h"
#include "modules/DLLNotes.h"
#include "modules/DLLVTxt.h"
#include "modules/NoteCatalogue.h"

namespace {

constexpr int kToolConvertBibleText = 13;
constexpr int kToolRevertBibleText = 19;
constexpr int kToolCreateStrongsNoteSet = 25;
constexpr int kToolExtractStrongsNoteSet = 26;
// The loops go on while the count is at most this, so the 101st error is the one that stops a
// conversion.
constexpr int kMaximumErrors = 100;
constexpr int kProgressEvery = 500;
constexpr int kTextMakeDirFailed = 12;
const QString kWholeBible = QStringLiteral("ge - re");
// Stands alone between blanks in a module list: sources after it are editable, those before it are
// for reading.
const QString kMarker = QStringLiteral(">");

void Log(const QString& text, int level) {
  ToolsLog(text, level);
}

// Blanks go first, so that a delimiter followed by a blank is still found at the end: "texts/ "
// gives "texts". A path made up of delimiters comes out empty.
QString WithoutDelimiter(QString path) {
  path = path.trimmed();
  while (path.endsWith(u'/') || path.endsWith(u'\\')) path.chop(1);
  return path;
}

// An empty path stays empty; adding a delimiter would turn "no folder" into the root folder.
QString WithDelimiter(const QString& path) {
  return path.isEmpty() || path.endsWith(u'/') || path.endsWith(u'\\') ? path : path + u'/';
}

// The absolute verse of (book, chapter, verse) in a header; 0 when it has
// no such verse.
int32_t AbsoluteVerse(const TVersification& header, int32_t book, int32_t chapter, int32_t verse) {
  if (book < 0 || book >= header.NumberOfBooks()) return 0;
  const int32_t firstChapter = header.GetBookChapterIndex(book);
  const int32_t chapters = header.GetBookChapterIndex(book + 1) - firstChapter;
  if (chapter < 1 || chapter > chapters) return 0;
  // GetBookIndex gives the absolute number of the book's first verse. With a book starting at 1
  // and chapters of 31 and 25 verses, 3:2 becomes 1 + 31 + 25 = 57, and the return adds 2 - 1,
  // giving 58.
  int32_t absolute = header.GetBookIndex(book);
  for (int32_t c = 1; c < chapter; ++c) absolute += header.GetVersesPerChapter(firstChapter + c - 1);
  // The verse is checked against its own chapter, so 1:32 in a chapter of 31 verses gives 0 and
  // does not slide into 2:1.
  if (verse < 1 || verse > header.GetVersesPerChapter(firstChapter + chapter - 1)) return 0;
  return absolute + verse - 1;
}

// The book (from 0) of an absolute verse in a header.
int32_t BookOfVerse(const TVersification& header, int32_t verse) {
  // Moves on while the next book starts at or before the verse. A verse beyond the last book's
  // start stays with the last book, so the result is a usable index as long as the header has
  // books.
  int32_t book = 0;
  while (book + 1 < header.NumberOfBooks() && header.GetBookIndex(book + 1) <= verse) ++book;
  return book;
}

// The standard versification's id ("chapter:verse") of the n-th verse (from
// 0) of a book; empty past the book's end.
QString StandardId(int32_t bookIndex, int32_t n) {
  const TCanon& canon = BibleCanon();
  if (bookIndex < 0 || bookIndex >= static_cast<int32_t>(canon.rows.size())) return {};
  // Besides answering for surplus verses, this keeps the loop below inside the book's own
  // chapters.
  if (n >= canon.rows[static_cast<size_t>(bookIndex)].verses) return {};
  const int32_t firstChapter = canon.chapterIndex[static_cast<size_t>(bookIndex)];
  int32_t chapter = 1;
  // Takes whole chapters off n until the rest fits into the current one. The index has - 2 because
  // both chapterIndex and chapter count from 1 here, while versesPerChapter counts from 0. With 31
  // verses in chapter 1, n = 31 leaves 0 in chapter 2, which gives "2:1".
  while (n >= canon.versesPerChapter[static_cast<size_t>(firstChapter + chapter - 2)]) {
    n -= canon.versesPerChapter[static_cast<size_t>(firstChapter + chapter - 2)];
    ++chapter;
  }
  return QString::number(chapter) + u':' + QString::number(n + 1);
}

bool IsVerseId(const QString& token) {
  return IsValidVerseIdFormat(token, QLatin1Char(':'));
}

// The verse id lines of a book: (line index, id).
std::vector<std::pair<qsizetype, QString>> VerseIds(const QStringList& lines) {
  // The ids are copies, so they keep the old numbering after the lines have been rewritten. They
  // are taken as they stand: leading zeros must have been removed before, or "01:01" would not
  // equal the standard "1:1".
  std::vector<std::pair<qsizetype, QString>> ids;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString id = lines[i].section(u' ', 0, 0);
    if (IsVerseId(id)) ids.emplace_back(i, id);
  }
  return ids;
}

// Makes the module current for the life of the object and puts the
// previous selection back.
class TSelectedBible {
 public:
  explicit TSelectedBible(TNotePtr bible) {
    if (selection_ == nullptr) return;
    // Pushed before the attempt to select, and popped by the destructor even when that attempt
    // fails, so the two stay balanced. After a failure the header stays null, which callers must
    // test before they use it.
    selection_->MdsPtrPush();
    if (selection_->SetMdsPtr(VSN, bible, 0, 0)) header_ = selection_->CurrentHeader();
  }
  ~TSelectedBible() {
    if (selection_ != nullptr) selection_->MdsPtrPop();
  }
  // Not copyable, since a second object would pop a selection it never pushed.
  TSelectedBible(const TSelectedBible&) = delete;
  TSelectedBible& operator=(const TSelectedBible&) = delete;
  const TVersification* Header() const { return header_; }

 private:
  TEngineSelection* selection_ = EngineSelection();
  const TVersification* header_ = nullptr;
};

// The book file extension a destination note set takes.
QString BookFileExtension(const QString& destination, const QString& sourceFolder) {
  static const std::pair<const char*, const char*> kExtensions[] = {
      {"_TR", ".TRP"},  {"_BYZ", ".BP5"}, {"_BYZa", ".UTF"},   {"_WH", ".WHP"},
      {"_ANT", ".ANP"}, {"_WHa", ".UTF"}, {"_Elzevir", ".ELP"}};
  // The names are told apart by case ("_BYZ", "_BYZa"), so they are compared exactly.
  for (const auto& [name, extension] : kExtensions) {
    if (destination == QLatin1String(name)) return QLatin1String(extension);
  }
  // For other names the presence of a file "Mtpr" decides: with it, book files are looked for as
  // the abbreviation plus "pr", without it as the bare abbreviation.
  return QFileInfo::exists(sourceFolder + QStringLiteral("Mtpr")) ? QStringLiteral("pr") : QString();
}

// Reads a file of the source folder by the run's rule.
struct TReader {
  bool useTable = false;
  bool dosAscii = false;
  TCharacterTable table{};
  bool Load(QStringList& lines, const QString& fileName) const {
    // A missing file is reported to the caller as false, and the caller decides whether that is an
    // error.
    if (!QFileInfo::exists(fileName)) return false;
    // The character table wins over the DOS setting when both are on, so a folder with a usable
    // Fonts.Map is read through the map whatever the run's parameter says.
    if (useTable) return LoadFromFileRaw(lines, fileName, table);
    if (dosAscii) return LoadFromFileAscii(lines, fileName);
    return LoadFromFile(lines, fileName);
  }
};

void ReplaceTypography(QString& line) {
  static const std::pair<const char*, const char*> kDots[] = {
      {" . . . ", "\u2026"}, {". . . ", "\u2026"}, {". . .", "\u2026"}};
  for (const auto& [from, to] : kDots) line.replace(QString::fromUtf8(from), QString::fromUtf8(to));
  // An ellipsis closes up to the word before it; one standing free between
  // blanks ("Shupham … Hupham") stays so, so that a Bible text written back
  // to book files compiles to the verses it came from.
  static const QRegularExpression blankEllipsis(QStringLiteral(" \u2026(?! )"));
  line.replace(blankEllipsis, QStringLiteral("\u2026"));
  static const std::pair<const char*, const char*> kQuotes[] = {{"\u2019 \"", "\u2019\""},
                                                                {"\u2019, \"", "\u2019,\""},
                                                                {"\u2019 ,\"", "\u2019,\""},
                                                                {"\" \"", "\"\u2018"}};
  // Closes the gap between a single and a double closing quote, and turns two double quotes parted
  // by a blank into a double quote followed by an opening single one.
  for (const auto& [from, to] : kQuotes) line.replace(QString::fromUtf8(from), QString::fromUtf8(to));
}

// One book file into the note set's verse notes.
struct TBookConversion {
  TNoteModule noteSet;
  const TVersification* bible = nullptr;
  TLetters* letters = nullptr;
  QStringList* remapList = nullptr;
  // The absolute verse of the text being collected, carried on from book to book. Counting it up
  // and comparing it with the verse computed from the id is how gaps are found.
  int32_t counter = 0;
  int32_t errors = 0;
  QString previousLocation;

  // Stores the lines under the verse in counter, so it has to run before counter moves on to the
  // next verse. A failed write counts towards the error limit.
  void Write(const QStringList& collection, const QString& location) {
    QStringList lines = collection;
    if (!NoteTextWrite(noteSet.noteType, noteSet.notePtr, counter, lines, QString(), false, false)) {
      Log(QStringLiteral("Unable to write note: ") + location, 3);
      ++errors;
    }
  }

  void Convert(QStringList& lines, int32_t book, const QString& abbreviation, const QString& folder) {
    // Has to come before the resequencing, which compares ids as text and expects them at the
    // start of the line without leading zeros.
    FormatTextIntoStandardBookFormat(lines);
    if (noteSet.moduleCode == mcBibleText) {
      QString message;
      // The standard numbering is applied to "BibleText" modules alone; the other kinds keep the
      // ids of their files. A wrong verse count is logged, and the book is converted all the same.
      if (!ResequenceVerses(lines, *remapList, book, message)) Log(message, 3);
    }
    QStringList collection;
    bool inVerse = false;
    for (qsizetype i = 0; i < lines.size() && errors <= kMaximumErrors; ++i) {
      QString line = lines[i];
      ReplaceTypography(line);
      const QString location = QStringLiteral("File: ") + folder + abbreviation + QStringLiteral(" Line: ") +
                               QString::number(i + 1);
      const QString id = FormatVerseId(line.section(u' ', 0, 0));
      line.replace(QStringLiteral("{ "), QStringLiteral("{"));
      line.replace(QStringLiteral(" }"), QStringLiteral("}"));
      if (IsVerseId(id)) {
        // A new id ends the previous verse. Its text is written while counter still holds that
        // verse; a counter of 0 means there is no verse to store it under.
        if (counter > 0 && !collection.isEmpty()) Write(collection, previousLocation);
        collection.clear();
        // Drops the id from the text. An old number that ResequenceBook put behind the id stays at
        // the start of the note.
        line = line.section(u' ', 1);
        ++counter;
        const int32_t chapter = id.section(u':', 0, 0).toInt();
        const int32_t verse = id.section(u':', 1).toInt();
        const int32_t real = AbsoluteVerse(*bible, book, chapter, verse);
        // If 1:4 follows 1:2, counter is 3 but the id gives 4: one error is logged and counter is
        // set to 4, so the following verses match again. The same happens at the first verse after
        // a book whose file was missing.
        if (real != counter) {
          Log(QStringLiteral("Missing Verse at: ") + abbreviation + u' ' + id + QStringLiteral(" (") +
                  QString::number(i) + QStringLiteral(") Previous: ") + previousLocation,
              3);
          ++errors;
          counter = real;
        }
        previousLocation = abbreviation + u' ' + id + QStringLiteral(" (") + QString::number(i) + u')';
        // An id the Bible does not have gives 0. The lines that follow it are then passed over
        // until a valid id comes.
        inVerse = real > 0;
      } else if (!inVerse) {
        // Text before a book's first verse, or of a verse the Bible does
        // not have, belongs to no note.
        Log(QStringLiteral("Text outside any verse: ") + location, 2);
        continue;
      }
      line = StripSpaces(line);
      // Blank lines are dropped until the verse has some text and kept after that, so an id
      // without text stores no note.
      if (!line.isEmpty() || !collection.isEmpty()) collection.append(line);
      LettersFrequencyCountListIncrement(*letters, line,
                                         location + QStringLiteral(" (") + previousLocation + u')');
    }
    // No further id follows the last verse of a book, so it is written here.
    if (inVerse && counter > 0 && !collection.isEmpty()) Write(collection, previousLocation);
  }
};

void SaveCompanionFiles(const TReader& reader, const QString& sourceFolder, const QString& controlFolder,
                        const QString& destination) {
  // Without a control folder the names would be taken as relative to the current directory.
  if (controlFolder.isEmpty()) return;
  for (const QString& name :
       {QStringLiteral("Copyrite.Dat"), QStringLiteral("Fonts.Map"),
        UserCompiledModuleName(destination) + QStringLiteral(".Doc"), QStringLiteral("NewBkNms.Lst")}) {
    QStringList lines;
    // These files are optional, so a missing one is passed over without a message. They are read
    // by the same rule as the book files and thus get the same character translation.
    if (!reader.Load(lines, sourceFolder + name)) continue;
    if (!SaveToFile(lines, controlFolder + name))
      Log(QStringLiteral("Unable to write file: ") + controlFolder + name, 3);
  }
}

void ConvertBookFiles(const TNoteModule& noteSet, const QString& sourceFolder) {
  const int32_t code = noteSet.moduleCode;
  if (code != mcBibleText && code != mcNonStdBibleText && code != mcApocryphaText && code != mcKoranText) {
    Log(QStringLiteral("Note Module not defined as \"BibleText\" or NonStdBibleText <") +
            noteSet.abbreviation + u'>',
        3);
    return;
  }
  auto letters = std::make_unique<TLetters>();
  LettersFrequencyCountListInitialize(*letters);
  bool isDefault = false;
  // The note set is filled by verse number, and this Bible supplies the books, chapters and verse
  // counts those numbers come from.
  const TNotePtr bible = GetAssociatedBibleVersion(noteSet.noteType, noteSet.notePtr, isDefault);
  // Must live until the end of the function: the conversion works with its header throughout the
  // book loop.
  const TSelectedBible selected(bible);
  if (selected.Header() == nullptr) {
    Log(QStringLiteral("Bible Module not found for: ") + noteSet.abbreviation, 3);
    return;
  }
  const QString controlFolder = noteSet.noteControlPath;
  const QString extension = BookFileExtension(noteSet.abbreviation, sourceFolder);

  // The reader holds its character table by value, and codes up to 0xFFFF index into it, so it is
  // kept on the heap.
  auto reader = std::make_unique<TReader>();
  // A map with a faulty entry returns false and is then not used at all, so the books are never
  // read through a half-filled table.
  reader->useTable = LoadFontTranslationTable(sourceFolder, reader->table);
  reader->dosAscii =
      SystemTools != nullptr && SystemTools->ControlParmsText == QLatin1String("DOS Ascii->Unicode");
  SaveCompanionFiles(*reader, sourceFolder, controlFolder, noteSet.abbreviation);

  QStringList remapList;
  TBookConversion conversion;
  conversion.noteSet = noteSet;
  conversion.bible = selected.Header();
  conversion.letters = letters.get();
  conversion.remapList = &remapList;
  const TVersification& header = *selected.Header();
  for (int32_t book = 0; book < header.NumberOfBooks() && conversion.errors <= kMaximumErrors; ++book) {
    const QString abbreviation = header.DefaultBookAbbreviation(book);
    ToolsStatus(QStringLiteral("Processing Book: ") + abbreviation);
    QStringList lines;
    if (!reader->Load(lines, sourceFolder + abbreviation + extension)) {
      Log(QStringLiteral("Missing Bible File: ") + sourceFolder + abbreviation, 3);
      ++conversion.errors;
      // counter is left where it was; the next book's first verse will bring it back into step and
      // add one more error.
      continue;
    }
    conversion.Convert(lines, book, abbreviation, sourceFolder);
  }
  if (!controlFolder.isEmpty()) {
    // Removed first, so that a run without renumbered verses does not leave the list of an earlier
    // run behind.
    QFile::remove(controlFolder + QStringLiteral("NewIds.Txt"));
    if (!remapList.isEmpty() && !SaveToFile(remapList, controlFolder + QStringLiteral("NewIds.Txt")))
      Log(QStringLiteral("Unable to write file: ") + controlFolder + QStringLiteral("NewIds.Txt"), 3);
    (void)LettersFrequencyCountListDisplay(controlFolder, *letters);
  }
}

// The verses of a range in the default Bible; nullopt (logged) when the
// range cannot be read.
std::optional<std::pair<int32_t, int32_t>> ParseRange(const QString& range) {
  const QString text = range.trimmed().isEmpty() ? kWholeBible : range.trimmed();
  int32_t low = 0;
  int32_t high = 0;
  // A usable range is inclusive at both ends and starts at verse 1 or later, so callers can use
  // high - low + 1 as a size.
  if (GetRange(VSN, DefaultVersion, text, low, high) != 0 || low < 1 || high < low) {
    Log(QStringLiteral("Invalid Extraction Range: ") + range, 3);
    return std::nullopt;
  }
  return std::make_pair(low, high);
}

// Counts in the default Bible, the same one ParseRange reads the range in, so a verse of the range
// and its reference belong together.
QString Reference(int32_t verse) {
  return VrsToRef(VSN, DefaultVersion, verse, 2);
}

// The note of the verse, as stored; none when it cannot be read (a verse a
// note set lacks is no fault here, so nothing is reported).
QStringList ReadVerseNote(const TNoteModule& source, int32_t verse) {
  QStringList lines;
  QString stamp;
  // The way of reading depends on how the module is kept: dbCode 1 goes through NoteRead, other
  // values through NoteTextRead, whose stamp is not needed here.
  const bool read = source.dbCode == 1 ? NoteRead(source.noteType, source.notePtr, verse, lines)
                                       : NoteTextRead(source.noteType, source.notePtr, verse, lines, stamp);
  if (!read) lines.clear();
  return lines;
}

}  // namespace

// ---- Tool 13 and tool 19 -------------------------------------------------------------------------

void ConvertBibleTextToNoteFormat() {
  if (SystemTools == nullptr) return;
  Log(QStringLiteral("Bible Conversion Text Started"), 0);
  const QString sourceBox = WithoutDelimiter(SystemTools->SourcePath);
  const QString destination = WithoutDelimiter(SystemTools->DestinationPath);
  // Worked out apart from sourceBox because the book file names are appended straight to it and
  // need the delimiter at its end.
  const QString sourceFolder = WithDelimiter(SystemTools->SourcePath.trimmed());
  SystemTools->SourcePath = sourceBox;
  SystemTools->DestinationPath = destination;

  std::vector<TNoteModule> sourceBibles;
  // The source box can hold a folder or a list of modules. Tokens that name no Bible, such as the
  // ">" marker, are left out of the list for the reading check.
  for (const QString& token : sourceBox.split(u' ', Qt::SkipEmptyParts)) {
    const std::optional<TNoteModule> module = FindNoteModule(token);
    if (module && module->header == 1 && module->noteType == VSN) sourceBibles.push_back(*module);
  }
  const std::optional<TNoteModule> noteSet = FindNoteModule(destination);
  if (!noteSet || noteSet->header != 1) {
    Log(QStringLiteral("Note Module not defined: ") + destination, 3);
    return;
  }
  // Three ways from here: a folder is imported as book files, other text is taken as a module list
  // for a side-by-side note set, and an empty box means the destination is taken apart into
  // exchange files.
  if (!sourceBox.isEmpty() && QFileInfo(sourceBox).isDir()) {
    ConvertBookFiles(*noteSet, sourceFolder);
  } else {
    if (!sourceBox.isEmpty()) {
      CreateStrongsNoteset(destination + u' ' + sourceBox, SystemTools->ControlParmsText);
    } else {
      (void)ExtractStrongsNoteSet(destination, SystemTools->ControlParmsText);
    }
    // The source Bibles are read verse by verse, as a check that each can be shown.
    for (const TNoteModule& bible : sourceBibles) {
      // Selected anew for each Bible and released at the end of each pass, so the verse count
      // belongs to the module being read.
      const TSelectedBible selected(bible.notePtr);
      const int32_t verses = selected.Header() != nullptr ? selected.Header()->NumberOfVerses() : 0;
      const uint8_t flags = Userlevel(1) ? static_cast<uint8_t>(dfStrongs | dfFootnotes | dfVariants) : 0;
      for (int32_t verse = 1; verse <= verses; ++verse) {
        QString text;
        const QString reference = VrsToRef(VSN, bible.notePtr, verse, 2);
        if (VerseTxt(VSN, bible.notePtr, verse, flags, text, lsChapterVerse, true, {}, true, false) !=
            kVerseOk)
          Log(QStringLiteral("Unable to retrieve text for ") + reference, 3);
        if (verse % kProgressEvery == 0) Log(QStringLiteral("Processing: ") + reference, 0);
      }
    }
  }
  // The last notes may still be in the store's buffer; without the flush they would not reach
  // their file in this run.
  if (!NoteTextFlushNoteBufferAndReset()) Log(QStringLiteral("Unable to write note: ") + destination, 3);
  (void)DeleteAssociatedNonStandardBibleModule();
  Log(QStringLiteral("Bible Conversion Text Ended"), 0);
}

void RevertBibleTextToFileFormat() {
  if (SystemTools == nullptr) return;
  Log(QStringLiteral("Bible Conversion Text to Old Format Started"), 0);
  const QString source = WithoutDelimiter(SystemTools->SourcePath);
  SystemTools->SourcePath = source;
  const QString folder = WithDelimiter(SystemTools->DestinationPath.trimmed());
  // A run that writes nothing says why: the tools' dialog would otherwise
  // show the run as completed.
  const std::optional<TNoteModule> noteSet = FindNoteModule(source);
  if (!noteSet) {
    Log(QStringLiteral("Note Module not defined: ") + source, 3);
    return;
  }
  if (!MakeDir(folder)) {
    (void)MessageBox(InstallMessages[kTextMakeDirFailed] + QStringLiteral(" <") + folder + u'>', mtError, 0,
                     ProductName);
    return;
  }
  // This run reads with NoteTextRead, so a module kept in another form is turned away before a
  // file is written.
  if (noteSet->dbCode != 0) {
    Log(QStringLiteral("Bible Module is not in text format: ") + source, 3);
    return;
  }
  bool isDefault = false;
  const TNotePtr bible = GetAssociatedBibleVersion(noteSet->noteType, noteSet->notePtr, isDefault);
  const TSelectedBible selected(bible);
  if (selected.Header() == nullptr) {
    Log(QStringLiteral("Bible Module not found for: ") + source, 3);
    return;
  }
  const TVersification& header = *selected.Header();
  // The files are named by the bare abbreviation, without an extension, and a failed write does
  // not keep the later books from being saved.
  const auto save = [&](int32_t book, const QStringList& lines) {
    const QString abbreviation = header.DefaultBookAbbreviation(book);
    Log(abbreviation, 0);
    if (!SaveToFile(lines, folder + abbreviation))
      Log(QStringLiteral("Unable to write file: ") + folder + abbreviation, 3);
  };
  int32_t book = BookOfVerse(header, 1);
  QStringList collected;
  const int32_t verses = header.NumberOfVerses();
  for (int32_t verse = 1; verse <= verses; ++verse) {
    const int32_t verseBook = BookOfVerse(header, verse);
    // Verses come in ascending order, so a change of book means the collected lines are complete.
    // They have to be saved under the old book before the variable is changed.
    if (verseBook != book) {
      save(book, collected);
      collected.clear();
      book = verseBook;
    }
    QStringList note;
    QString stamp;
    // A verse without a note still gets a line with its reference, so the numbering in the book
    // file has no gaps.
    if (!NoteTextRead(noteSet->noteType, noteSet->notePtr, verse, note, stamp) || note.isEmpty())
      note = {QString()};
    // The reference goes on the note's first line and further lines follow without one. Trimming
    // removes the blank that would trail the reference of an empty verse.
    note[0] = (VrsToRef(VSN, bible, verse, 10) + u' ' + note[0]).trimmed();
    collected.append(note);
  }
  // The loop saves a book when the next one begins, so the last book is saved here.
  save(book, collected);
}

// ---- Strong's note sets -----------------------------------------------------------------------------

void CreateStrongsNoteset(const QString& moduleList, const QString& range) {
  Log(QStringLiteral("CreateStrongsNoteSet Started"), 0);
  const std::optional<std::pair<int32_t, int32_t>> verses = ParseRange(range);
  if (!verses) return;
  const auto [low, high] = *verses;

  const QStringList tokens = moduleList.split(u' ', Qt::SkipEmptyParts);
  std::vector<TNoteModule> modules;
  qsizetype marker = -1;
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    // The marker is kept as the index of the next module to be added. For "T A B > C D" the
    // modules are T, A, B, C, D and marker is 3, so C and D are editable. The first token is the
    // target and is not tested as a marker.
    if (i > 0 && tokens[i] == kMarker) {
      marker = static_cast<qsizetype>(modules.size());
      continue;
    }
    const std::optional<TNoteModule> module = FindNoteModule(tokens[i]);
    if (!module) {
      Log(QStringLiteral("Bible Module not found: ") + tokens[i], 3);
      return;
    }
    // The target is exempt here because it is a note set; its own test comes after the list has
    // been read.
    if (i > 0 && module->moduleCode != mcBibleText) {
      Log(QStringLiteral("Bible Module is not in text format: ") + tokens[i], 3);
      return;
    }
    modules.push_back(*module);
  }
  if (modules.empty()) {
    Log(QStringLiteral("Bible Module not found: ") + moduleList, 3);
    return;
  }
  if (marker < 0) {
    Log(QStringLiteral("Missing \">\" Marker in input line"), 3);
    return;
  }
  // Only a note set of notes kept as text files is ever erased and
  // rewritten: a slip in the list must not wipe a Bible or a source.
  const TNoteModule& target = modules.front();
  if (target.moduleCode != mcNotes || target.dbCode != 0) {
    Log(QStringLiteral("Strongs Target Noteset is not a note set: ") + target.abbreviation, 3);
    return;
  }
  // Asked whatever the range: a whole-Bible run rewrites every verse but
  // would otherwise drop the notes the set keeps outside the Bible's verses.
  if (MessageBox(QStringLiteral("Erase Strongs Target Noteset?"), mtConfirmation, 0,
                 QStringLiteral("Create Strongs Noteset"))) {
    (void)NoteTextFlushNoteBufferAndReset();
    // The erase covers the whole set, not just the range. If it fails, that is logged and the
    // verses of the range are still written.
    if (!NoteErase(target.abbreviation))
      Log(QStringLiteral("Unable to erase module: ") + target.abbreviation, 2);
  }

  // Held at index verse - low, as the blocks are: with low = 100, verse 103 is at index 3.
  std::vector<QString> references;
  references.reserve(static_cast<size_t>(high - low + 1));
  for (int32_t verse = low; verse <= high; ++verse) references.push_back(Reference(verse));
  // Each source is read whole before its blocks are written: the note store
  // keeps one note file in memory, and alternating between the source and
  // the target would save and load a file for every verse.
  std::vector<QStringList> blocks(references.size());
  // Starts at 1 because module 0 is the target.
  for (size_t s = 1; s < modules.size(); ++s) {
    const TNoteModule& source = modules[s];
    const bool first = s == 1;
    const bool editable = static_cast<qsizetype>(s) >= marker;
    for (int32_t verse = low; verse <= high; ++verse) {
      const QString& reference = references[static_cast<size_t>(verse - low)];
      if (verse % kProgressEvery == 0)
        Log(QStringLiteral("Reading Module: ") + source.abbreviation + QStringLiteral(" Passage: ") +
                reference,
            0);
      QStringList& block = blocks[static_cast<size_t>(verse - low)];
      // The blocks are reused for the next source, so the lines of the previous one must go or
      // they would be written again.
      block.clear();
      if (first) {
        // The first source opens the verse's note and carries the reference. It gets the "// "
        // heading wherever the marker stands, so ExtractStrongsNoteSet makes no exchange file for
        // it.
        block << QStringLiteral("\\=") << QStringLiteral("// ") + source.abbreviation + u' ' + reference;
      } else {
        block << (editable ? QStringLiteral("$$ ") : QStringLiteral("// ")) + source.abbreviation;
      }
      // A verse the source lacks leaves just the heading, so each source still shows in the
      // verse's note.
      block += ReadVerseNote(source, verse);
    }
    for (int32_t verse = low; verse <= high; ++verse) {
      const QString& reference = references[static_cast<size_t>(verse - low)];
      if (verse % kProgressEvery == 0)
        Log(QStringLiteral("Updating to Module: ") + target.abbreviation + QStringLiteral(" Passage: ") +
                reference,
            0);
      // The flag is false for the first source, whose block begins the verse's note, and true for
      // the later ones, whose blocks hold just their own lines and have to join what is already
      // there.
      if (!NoteTextWrite(target.noteType, target.notePtr, verse, blocks[static_cast<size_t>(verse - low)],
                         QString(), !first, false))
        Log(QStringLiteral("Unable to Write note: ") + reference, 3);
    }
    if (!NoteTextFlushNoteBufferAndReset())
      Log(QStringLiteral("Unable to Write note: ") + target.abbreviation, 3);
  }
}

bool ExtractStrongsNoteSet(const QString& noteSetName, const QString& range) {
  Log(QStringLiteral("ExtractStrongsNoteSet Started"), 0);
  bool result = true;
  const auto problem = [&](const QString& text) {
    Log(text, 3);
    result = false;
  };
  const std::optional<std::pair<int32_t, int32_t>> verses = ParseRange(range);
  if (!verses) return false;
  const std::optional<TNoteModule> noteSet = FindNoteModule(noteSetName);
  if (!noteSet) {
    problem(QStringLiteral("Strongs Noteset not found: ") + noteSetName);
    return result;
  }
  // Each editable source's exchange file, in the order the sources were met.
  std::map<QString, QStringList> files;
  // The map sorts by file name, so the order of first appearance is kept separately. A std::map is
  // needed above because current points into it, and its entries stay in place when new ones are
  // added.
  QStringList order;
  for (int32_t verse = verses->first; verse <= verses->second; ++verse) {
    const QStringList lines = ReadVerseNote(*noteSet, verse);
    if (lines.isEmpty()) continue;
    // Starts as null for each verse, so the lines before the first "$$" heading, which come from
    // the read-only sources, go to no file.
    QStringList* current = nullptr;
    for (const QString& line : lines) {
      // The whole first token is compared, so a line that begins with "$$$" is not taken for a
      // heading. "$$ C" sends the lines after it to the file "C#.Exp" in UDPath, under a "$$$ "
      // line with the verse's reference.
      if (line.section(u' ', 0, 0, QString::SectionSkipEmpty) == QLatin1String("$$")) {
        const QString source = line.section(u' ', 1, 1, QString::SectionSkipEmpty);
        const QString fileName = UDPath + source + QStringLiteral("#.Exp");
        if (!files.contains(fileName)) order.append(fileName);
        current = &files[fileName];
        current->append(QStringLiteral("$$$ ") + Reference(verse));
        continue;
      }
      if (current != nullptr) current->append(line);
    }
  }
  for (const QString& fileName : order) {
    // A file that cannot be written makes the result false, but the remaining files are still
    // saved.
    if (!SaveToFile(files[fileName], fileName)) problem(QStringLiteral("Unable to write file: ") + fileName);
  }
  return result;
}

// ---- Helpers ------------------------------------------------------------------------------------------

bool LoadFontTranslationTable(const QString& folder, TCharacterTable& table) {
  // Each character first stands for itself, so codes the map does not mention pass through
  // unchanged.
  for (size_t code = 0; code < table.size(); ++code) table[code] = static_cast<char16_t>(code);
  QStringList lines;
  const QString fileName = WithDelimiter(folder) + QStringLiteral("Fonts.Map");
  if (!QFileInfo::exists(fileName) || !LoadFromFileEx(lines, fileName)) return false;
  bool result = true;
  QHash<char16_t, QList<int32_t>> mappedTo;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QStringList tokens = lines[i].split(u' ', Qt::SkipEmptyParts);
    // Empty lines, lines starting with "*" and lines without a decimal code as second token are
    // passed over without an error.
    if (tokens.isEmpty() || tokens.first() == QLatin1String("*")) continue;
    bool ok = false;
    const int32_t code = tokens.size() > 1 ? tokens[1].toInt(&ok) : -1;
    if (!ok || code < 0 || code > 0xFFFF) continue;
    // The hex value is the fifth token when the fourth is "*", otherwise the sixth. In "a 97 b *
    // 03B1" code 97 is thus mapped to 03B1.
    const qsizetype targetToken = tokens.size() > 3 && tokens[3] == QLatin1String("*") ? 4 : 5;
    if (targetToken >= tokens.size()) continue;
    const QString targetText = tokens[targetToken];
    const int32_t target = HexToInt(targetText);
    if (target < 0 || target > 0xFFFF) {
      Log(QStringLiteral("LoadFontTranslationTable: Invalid hex unicode entry:") + targetText, 3);
      result = false;
      continue;
    }
    // Two codes must not share a target, or different characters would become the same one. An
    // earlier code that maps to itself is let pass: 945 to 03B1 (945 in decimal) followed by 97 to
    // 03B1 is accepted.
    for (const int32_t other : mappedTo.value(static_cast<char16_t>(target))) {
      if (other == target) continue;
      Log(QStringLiteral("LoadFontTranslationTable: Duplicate hex unicode entry:") + targetText +
              QStringLiteral(" at line ") + QString::number(i),
          3);
      result = false;
    }
    // After the first fault nothing more is entered, but the loop runs on so that invalid values
    // further down are still logged.
    if (!result) continue;
    table[static_cast<size_t>(code)] = static_cast<char16_t>(target);
    mappedTo[static_cast<char16_t>(target)].append(code);
  }
  return result;
}

void FormatTextIntoStandardBookFormat(QStringList& lines) {
  // Goes backwards, so that removing a line does not shift the ones still to be visited.
  for (qsizetype i = lines.size() - 1; i >= 0; --i) {
    QString line = lines[i];
    // The paragraph sign becomes a blank before the trimming, so a line holding nothing else
    // counts as empty and is removed.
    line.replace(u'\u00B6', u' ');
    line = RemoveExcessBlanks(line.trimmed());
    if (line.isEmpty()) {
      lines.removeAt(i);
      continue;
    }
    const QString first = line.section(u' ', 0, 0);
    lines[i] = FormatVerseId(first) + line.mid(first.size());
  }
}

QString FormatVerseId(const QString& id) {
  // Strips zeros at the start and after the colon, one at a time: "001:003" becomes "1:003", then
  // "1:03", then "1:3".
  QString result = id;
  while (result.startsWith(u'0')) result.remove(0, 1);
  while (result.contains(QStringLiteral(":0"))) result.replace(QStringLiteral(":0"), QStringLiteral(":"));
  return result;
}

QString FormatAlternateVerseNumber(const QString& id) {
  // For "1:4" this gives "\!(1:4)\!", the form in which a replaced verse number is kept in the
  // text.
  return QStringLiteral("\\!(") + id + QStringLiteral(")\\!");
}

bool ResequenceVerses(QStringList& lines, QStringList& remapList, int32_t bookIndex, QString& message) {
  message.clear();
  // Collected before the book is rewritten: the count and the message below need the ids as the
  // file had them.
  const std::vector<std::pair<qsizetype, QString>> ids = VerseIds(lines);
  qsizetype firstDifference = -1;
  for (qsizetype n = 0; n < static_cast<qsizetype>(ids.size()); ++n) {
    if (ids[static_cast<size_t>(n)].second != StandardId(bookIndex, static_cast<int32_t>(n))) {
      firstDifference = n;
      break;
    }
  }
  if (firstDifference < 0) return true;
  ResequenceBook(lines, remapList, bookIndex);
  const TCanon& canon = BibleCanon();
  const int32_t canonCount = bookIndex >= 0 && bookIndex < static_cast<int32_t>(canon.rows.size())
                                 ? canon.rows[static_cast<size_t>(bookIndex)].verses
                                 : 0;
  // With the right number of verses the renumbering accounts for the difference and the book
  // passes. Otherwise false is returned and the message names the first id that differed, but the
  // lines remain renumbered.
  if (static_cast<int32_t>(ids.size()) == canonCount) return true;
  const QString book = bookIndex >= 0 && bookIndex < static_cast<int32_t>(canon.rows.size())
                           ? canon.rows[static_cast<size_t>(bookIndex)].abbreviation
                           : QString::number(bookIndex);
  message = QStringLiteral("ResequenceVerses: ") + book + QStringLiteral(" has incorrect number of verses ") +
            QString::number(ids.size()) + QStringLiteral(" Correct Verse Count: ") +
            QString::number(canonCount) + QStringLiteral(" First resequenced verse ") +
            QStringLiteral("Std Verse Id=") + StandardId(bookIndex, static_cast<int32_t>(firstDifference)) +
            QStringLiteral(" Verse ID=") + ids[static_cast<size_t>(firstDifference)].second;
  return false;
}

void ResequenceBook(QStringList& lines, QStringList& remapList, int32_t bookIndex) {
  const TCanon& canon = BibleCanon();
  const QString book = bookIndex >= 0 && bookIndex < static_cast<int32_t>(canon.rows.size())
                           ? canon.rows[static_cast<size_t>(bookIndex)].abbreviation
                           : QString::number(bookIndex);
  // Line indexes stay valid throughout, because lines are replaced in place and none is added or
  // removed.
  const std::vector<std::pair<qsizetype, QString>> ids = VerseIds(lines);
  for (size_t n = 0; n < ids.size(); ++n) {
    const auto& [index, id] = ids[n];
    const QString standard = StandardId(bookIndex, static_cast<int32_t>(n));
    // Verses beyond the standard book's end have no standard id and keep their own.
    if (standard.isEmpty() || standard == id) continue;
    // Ids are given out by position, not by value. If the third verse reads "1:4 In those" and the
    // standard id is 1:3, the line becomes "1:3 \!(1:4)\! In those"; the blank after the old id
    // comes along with the rest of the line.
    lines[index] = standard + u' ' + FormatAlternateVerseNumber(id) + lines[index].mid(id.size());
    remapList.append(QStringLiteral("Remap ") + book + u' ' + standard + QStringLiteral(" to [") + id +
                     QStringLiteral("] at Line No. ") + QString::number(index));
  }
}

void InitialBMCvtBbl() {
  RegisterToolRoutine(kToolConvertBibleText, [] { ConvertBibleTextToNoteFormat(); });
  RegisterToolRoutine(kToolRevertBibleText, [] { RevertBibleTextToFileFormat(); });
  // The destination is put first because CreateStrongsNoteset takes the first name in the list as
  // the target.
  RegisterToolRoutine(kToolCreateStrongsNoteSet, [] {
    if (SystemTools == nullptr) return;
    CreateStrongsNoteset(
        WithoutDelimiter(SystemTools->DestinationPath) + u' ' + WithoutDelimiter(SystemTools->SourcePath),
        SystemTools->ControlParmsText);
  });
  // The note set may be named in either box; the source box counts when the destination is empty.
  RegisterToolRoutine(kToolExtractStrongsNoteSet, [] {
    if (SystemTools == nullptr) return;
    const QString destination = WithoutDelimiter(SystemTools->DestinationPath);
    (void)ExtractStrongsNoteSet(
        destination.isEmpty() ? WithoutDelimiter(SystemTools->SourcePath) : destination,
        SystemTools->ControlParmsText);
  });
}
