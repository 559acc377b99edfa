/*
 * Reads a module's book sources line by line and reports verses out of step and marks out of
 * balance. CheckVerses gets the list of files from BookFiles and hands them to CheckBook, which
 * asks CheckVerse whether a line begins a verse and has CheckBrackets settle the counts so far and
 * add the new line's. Ordinary books are also checked for verse order and number against the
 * header; Bible-text note sets skip that. The counters live in one static array, which CheckVerses
 * clears before the first file and, for Bible texts, settles once more after the last.
 */
#include "compiler/BMCheckVerses.h"

#include <QDir>
#include <QFileInfo>

#include "compiler/BMBldMod.h"
#include "compiler/SystemTools.h"
#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/VersionFormat.h"
#include "platform/PathResolver.h"

namespace {

// The tracked characters of each pair; "[[" and "]]" are counted as the
// characters 1 and 2 that stand for them.
const std::array<std::pair<QChar, QChar>, kBracketPairs> kPairs = {{
    {QLatin1Char('<'), QLatin1Char('>')},
    {QChar(1), QChar(2)},
    {QLatin1Char('['), QLatin1Char(']')},
    {QLatin1Char('('), QLatin1Char(')')},
    {QLatin1Char('"'), QLatin1Char('"')},
    {QLatin1Char('{'), QLatin1Char('}')},
    {QChar(0xAB), QChar(0xBB)},
    {QLatin1Char('|'), QLatin1Char('|')},
}};
// Places in kPairs. They also locate the counters through Opening and Closing, so pair 5 uses
// counters 10 and 11. The table and these numbers must change together.
constexpr int kDoubleBracketPair = 1;
constexpr int kSquarePair = 2;
constexpr int kRoundPair = 3;
constexpr int kQuotePair = 4;
constexpr int kBracePair = 5;
constexpr int kBarPair = 7;

QString PairText(int pair, bool closing) {
  if (pair == kDoubleBracketPair) return closing ? QStringLiteral("]]") : QStringLiteral("[[");
  return QString(closing ? kPairs[static_cast<size_t>(pair)].second
                         : kPairs[static_cast<size_t>(pair)].first);
}

int32_t& Opening(TBracketCounters& c, int pair) {
  return c[static_cast<size_t>(2 * pair)];
}
int32_t& Closing(TBracketCounters& c, int pair) {
  return c[static_cast<size_t>(2 * pair + 1)];
}

const TDBControl& Header() {
  return BuildTarget().header;
}

// The counters of the current check: cleared per book, except in Bible
// texts, whose note files run on from one to the next.
TBracketCounters& Counters() {
  static TBracketCounters counters{};
  return counters;
}

uint8_t CodePage() {
  return Header().StdByte(VersionFormat::kCodePage);
}

QString StandardAbbreviation(int book) {
  return StandardAbbreviation(Header(), book);
}

QString DoubleBracketsAsCharacters(const QString& line) {
  QString text = line;
  text.replace(QStringLiteral("[["), QString(QChar(1)));
  text.replace(QStringLiteral("]]"), QString(QChar(2)));
  return text;
}

// The header of a Bible of the built-in canon, for the numbering of
// Bible-text sources.
const TDBControl& StandardBible() {
  static const TDBControl bible = [] {
    TDBControl header;
    header.SetModuleCode(0);
    header.SetStdInt(VersionFormat::kNumberOfBooks, 66);
    header.SetStdInt(VersionFormat::kNumberOfChapters, 1189);
    header.SetStdInt(VersionFormat::kNumberOfVerses, 31102);
    return header;
  }();
  return bible;
}

}  // namespace

QStringList SourceNoteFiles(const QString& abbreviation) {
  QStringList files;
  if (!SystemTools || abbreviation.isEmpty()) return files;
  bool first = true;
  int counter = 0;
  QString name;
  while (GetNextFileName(first, QStringLiteral("v?????"), name, SystemTools->SourceFolder + abbreviation,
                         counter)) {
    files << name;
  }
  return files;
}

bool IsBibleTextModuleCode(int32_t code) {
  return code == mcBibleText || code == mcNonStdBibleText || code == mcApocryphaText || code == mcKoranText;
}

bool BookFiles(QStringList& files, bool& fromBooksInp) {
  files.clear();
  const QString source = SystemTools ? SystemTools->SourceFolder : QString();
  const QString control = SystemTools ? SystemTools->ControlFilesPath : QString();
  const QString booksInp = Platform::ResolvePath(control + QStringLiteral("Books.Inp"));
  fromBooksInp = QFileInfo(booksInp).isFile();
  if (fromBooksInp) {
    QStringList lines;
    if (!LoadFromFile(lines, booksInp, true)) return false;
    // Blank lines are dropped, so a file's book is its place among the remaining lines. Folder and
    // name are joined as they stand, so SourceFolder has to end in a separator.
    for (const QString& line : lines) {
      const QString name = QDir::fromNativeSeparators(line.trimmed());
      if (name.isEmpty()) continue;
      // A bare name lies in the source folder, so that a module's sources
      // can move without their list.
      files << Platform::ResolvePath(QDir::isAbsolutePath(name) ? name : source + name);
    }
    return true;
  }
  for (int book = 0; book < Header().NumberOfBooks(); ++book)
    files << Platform::ResolvePath(source + StandardAbbreviation(book));
  return true;
}

bool IsValidVerseIdFormat(const QString& token, QChar separator) {
  const qsizetype at = token.indexOf(separator);
  // Rejects ":16" and "3:", and also a token without the separator, where indexOf gives -1. The
  // test below admits the digits 0 to 9, not other Unicode digits.
  if (at <= 0 || at >= token.size() - 1) return false;
  for (const QChar ch : token) {
    if (ch != separator && !(ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))) return false;
  }
  return true;
}

bool CheckVerse(QString& identifier, const QString& line) {
  if (IsBibleTextModuleCode(Header().ModuleCode())) {
    if (line.size() < 5) return false;
    for (int i = 0; i < 5; ++i) {
      if (line[i] < QLatin1Char('0') || line[i] > QLatin1Char('9')) return false;
    }
    // Bible texts are numbered with the New Testament first: with T verses
    // and the New Testament at F, numbers from T - F + 2 up are the Old.
    const TCanon& canon = BibleCanon();
    const int32_t total = canon.totalVerses;
    const int32_t firstNew = canon.bookIndex[39];
    const int32_t number = line.left(5).toInt();
    // With T = 31102 and F = 23146 the New Testament has the numbers 1 to 7957 and the Old starts
    // at 7958. So 00001 becomes 1 + 23146 - 1 = 23146, and 07958 becomes 1, the first verse of the
    // canon.
    const int32_t verse =
        number >= total - firstNew + 2 ? number - (total - firstNew + 2) + 1 : number + firstNew - 1;
    const std::optional<TBookChapterVerse> place = SplitAbsoluteVerse(StandardBible(), verse);
    // A number that fits no verse leaves the identifier as it came, yet the line still counts as
    // the start of a verse.
    if (place)
      identifier = QString::number(place->chapter) + QLatin1Char(':') + QString::number(place->verse);
    return true;
  }
  return IsValidVerseIdFormat(identifier, QLatin1Char(':')) ||
         IsValidVerseIdFormat(identifier, QLatin1Char('.'));
}

bool CheckBrackets(TBracketCounters& counters, const QString& identifier, const QString& line,
                   const QString& reference) {
  if (CodePage() == 3) return false;
  bool serious = false;
  // A non-empty identifier means that a verse is starting, so the counts standing now belong to
  // the text before it. The caller must therefore pass a `reference` that has not yet moved on to
  // the new verse.
  if (!identifier.isEmpty()) {
    // A bar is both the opening and the closing mark of its pair and raises both counters, so the
    // opening counter is the plain number of bars. They must come in threes: 6 pass, while 4 leave
    // a remainder of 1 and are logged.
    if (Opening(counters, kBarPair) % 3 != 0) {
      ToolsLog(QStringLiteral("~Unmatched | ... | ... | at: ") + reference, 3);
      serious = true;
    }
    // Square brackets, braces and bars have to balance within a verse and start from zero with the
    // next. The other pairs may stay open from verse to verse.
    for (const int pair : {kSquarePair, kBracePair, kBarPair}) {
      const int32_t n = Opening(counters, pair);
      const int32_t m = Closing(counters, pair);
      if (n != m) {
        ToolsLog(QStringLiteral("~Unmatched Punctuation/Brackets ") + PairText(pair, false) +
                     QStringLiteral("(Count=") + QString::number(n) + QStringLiteral(")") + QChar(0x2026) +
                     PairText(pair, true) + QStringLiteral("(Count=") + QString::number(m) +
                     QStringLiteral(")") + QStringLiteral(" Before Chapter: ") + reference,
                 3);
        serious = true;
      }
      Opening(counters, pair) = 0;
      Closing(counters, pair) = 0;
    }
    // "4:1" starts a chapter, "4:11" does not. The pairs that may span verses are compared here,
    // but logged at level 2 and without setting `serious`; then all counters begin anew.
    if (identifier.endsWith(QStringLiteral(":1"))) {
      if (Opening(counters, kQuotePair) % 2 != 0) {
        Opening(counters, kQuotePair) = 0;
        Closing(counters, kQuotePair) = 0;
      }
      for (int pair = 0; pair < kBracketPairs; ++pair) {
        if (Opening(counters, pair) != Closing(counters, pair)) {
          ToolsLog(QStringLiteral("~Unmatched Punctuation/Brackets ") + PairText(pair, false) +
                       QChar(0x2026) + PairText(pair, true) + QStringLiteral(" Before Chapter: ") + reference,
                   2);
        }
      }
      counters.fill(0);
    }
  }

  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar ch = line[i];
    // Most characters are no bracket; they need no look at the pairs.
    if (ch.isLetterOrNumber() || ch == QLatin1Char(' ')) continue;
    for (int pair = 0; pair < kBracketPairs; ++pair) {
      const auto& [open, close] = kPairs[static_cast<size_t>(pair)];
      if (ch == open) ++Opening(counters, pair);
      if (ch != close) continue;
      // Inside a footnote an enumeration mark "1)" or "a)" after a blank or
      // "{" closes nothing.
      if (pair == kRoundPair && Opening(counters, kBracePair) > Closing(counters, kBracePair) && i >= 2) {
        const QChar mark = line[i - 1];
        const QChar before = line[i - 2];
        const bool enumeration = ((mark >= QLatin1Char('1') && mark <= QLatin1Char('9')) ||
                                  (mark >= QLatin1Char('a') && mark <= QLatin1Char('i'))) &&
                                 (before == QLatin1Char(' ') || before == QLatin1Char('{'));
        // In "{1) first" no round bracket is open, so 0 + 1 > 0 and the ")" is passed over. In
        // "{(see 1)" one is open, 0 + 1 > 1 fails, and the ")" counts as its partner.
        if (enumeration && Closing(counters, pair) + 1 > Opening(counters, pair)) continue;
      }
      ++Closing(counters, pair);
    }
  }
  return serious;
}

bool CheckBook(const QString& fileName, int book) {
  const ScopedBuildSelection selection;
  TStrngLst* file = nullptr;
  if (!OpenList(fileName, kLineInput, file)) {
    ToolsLog(QStringLiteral("File Not Found - <") + fileName + QLatin1Char('>'), 3);
    return false;
  }
  const TLineFileCloser closer(file);
  const bool bibleText = IsBibleTextModuleCode(Header().ModuleCode());
  TBracketCounters& counters = Counters();
  int32_t lastVerse = 0;
  int32_t expected = 0;
  const QString abbreviation = StandardAbbreviation(book);
  if (!bibleText) {
    counters.fill(0);
    // One below the book's first verse, so that the first verse passes the +1 test. If a book
    // starts at 1534 and the next at 2747, lastVerse is 1533 and 1213 verses are expected. For the
    // last book, GetBookIndex is asked for the place after it.
    lastVerse = Header().GetBookIndex(book) - 1;
    expected = Header().GetBookIndex(book + 1) - Header().GetBookIndex(book);
  }
  QString reference = QFileInfo(fileName).fileName() + QStringLiteral(" FirstLine");
  QString previousVerse;
  bool error = false;
  bool seenVerse = false;
  int32_t counted = 0;

  QString line;
  while (GetLine(line, file)) {
    if (SystemTools && SystemTools->SysBreak()) {
      error = true;
      break;
    }
    if (line.trimmed().isEmpty()) continue;
    line = DoubleBracketsAsCharacters(line);
    QString identifier = Token(line, 1);
    if (CheckVerse(identifier, line)) {
      seenVerse = true;
      if (CheckBrackets(counters, identifier, line, reference)) error = true;
      if (bibleText) continue;
      ++counted;
      reference = abbreviation + QLatin1Char(' ') + identifier;
      int32_t verse = Ref2Vrs(reference);
      if (verse == 0) {
        ToolsLog(QStringLiteral("~Invalid Verse ") + reference, 3);
        // A bad reference is taken as the next verse in turn, so that it does not upset the verses
        // behind it: after 100 it stands as 101, and a following 102 passes.
        verse = lastVerse + 1;
        error = true;
      } else if (verse == lastVerse) {
        ToolsLog(QStringLiteral("~Repeated Verse ") + reference, 3);
        error = true;
      } else if (verse < lastVerse) {
        ToolsLog(
            QStringLiteral("~Verse Out of Order ") + reference + QStringLiteral(" after ") + previousVerse,
            3);
        error = true;
      } else if (verse != lastVerse + 1) {
        ToolsLog(QStringLiteral("~Missing Before Verse ") + reference, 3);
        error = true;
      }
      // This follows the file and not the highest number seen: 5, 7, 6, 8 logs a gap before 7,
      // then 6 as out of order, then a gap before 8.
      lastVerse = verse;
      previousVerse = reference;
      continue;
    }
    if (!error && CheckBrackets(counters, QString(), line, reference)) error = true;
    if (!seenVerse) {
      ToolsLog(QStringLiteral("~Invalid text before first verse in Book ") + abbreviation, 3);
      error = true;
    }
  }

  if (!bibleText) {
    // "1:1" is not read from the file; it makes CheckBrackets settle both the last verse and the
    // last chapter, and the empty line adds no counts.
    if (!error && CheckBrackets(counters, QStringLiteral("1:1"), QString(), reference)) error = true;
    // Verses lacking at the end of a book show up only here, since the loop compares a verse with
    // the one before it. After an earlier error a wrong total is not logged as well.
    if (counted == expected) {
      if (SystemTools) SystemTools->SysStatus(QStringLiteral("Correct Verse Count for ") + abbreviation);
    } else if (!error) {
      ToolsLog(QStringLiteral("~Incorrect Total Verse Count ") + abbreviation + QLatin1Char(' ') +
                   QString::number(expected) + QLatin1Char(' ') + QString::number(counted),
               3);
      error = true;
    }
  }
  return !error;
}

bool CheckVerses() {
  ToolsLog(QStringLiteral("CheckVerses Started"), 0);
  const ScopedBuildSelection selection;
  const bool bibleText = IsBibleTextModuleCode(Header().ModuleCode());
  const QString control = SystemTools ? SystemTools->ControlFilesPath : QString();
  const QString booksInp = control + QStringLiteral("Books.Inp");
  // Holds the module's own Books.Inp while a Bible text puts a generated list in its place. The
  // end of this function puts it back, so a return added in between would leave the generated list
  // behind.
  const QString booksTmp = control + QStringLiteral("books.tmp");
  bool renamed = false;
  if (bibleText) {
    // The note set's files are the book files of a Bible text.
    renamed = File_Exists(booksInp) && FileRename(booksInp, booksTmp);
    const auto& noteFiles = SystemToolsHooks().noteFiles;
    const QStringList files =
        noteFiles ? noteFiles(SystemTools ? SystemTools->FirstToken : QString()) : QStringList();
    if (!SaveToFile(files, booksInp, true)) ToolsLog(QStringLiteral("Unable to Open ") + booksInp, 3);
  }

  bool ok = true;
  QStringList files;
  bool fromBooksInp = false;
  if (!BookFiles(files, fromBooksInp)) {
    ToolsLog(QStringLiteral("Unable to Open ") + booksInp, 3);
    ok = false;
  }
  // Each listed file is the book of its place in the definition: a list
  // that does not match the defined books would leave books out unnoticed
  // or check a file against a book the module does not have.
  const int32_t books = Header().NumberOfBooks();
  if (!bibleText && fromBooksInp && files.size() != books) {
    ToolsLog(QStringLiteral("~Books.Inp lists ") + QString::number(files.size()) +
                 QStringLiteral(" book files for the ") + QString::number(books) +
                 QStringLiteral(" books defined: ") + booksInp,
             3);
    ok = false;
  }
  // CheckBook does not clear the counters for Bible texts, so without this they would start with
  // what an earlier run left.
  Counters().fill(0);
  for (int i = 0; i < files.size(); ++i) {
    if (!bibleText && i >= books) break;
    if (!CheckBook(files[i], i)) ok = false;
  }
  // Bible-text files are not settled at their ends, so the counts of the last verse and chapter
  // are settled here. Malachi is named because that numbering ends with the Old Testament.
  if (bibleText && CheckBrackets(Counters(), QStringLiteral("1:1"), QString(), QStringLiteral("Mal 4:6")))
    ok = false;
  ToolsLog(QStringLiteral("CheckVerses Completed"), 0);
  if (bibleText) {
    FileDelete(booksInp);
    if (renamed && !FileRename(booksTmp, booksInp))
      ToolsLog(QStringLiteral("Unable to restore ") + booksInp, 3);
  }
  return ok;
}
