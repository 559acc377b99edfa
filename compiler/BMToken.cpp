#include "compiler/BMToken.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>

#include "compiler/BMBldMod.h"
#include "compiler/BMCheckVerses.h"
#include "compiler/BMTokens.h"
#include "compiler/SystemTools.h"
#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "modules/BibleCtl.h"
#include "modules/DLLNotes.h"
#include "modules/VersionFormat.h"

namespace {

namespace VF = VersionFormat;

constexpr int32_t kFirstGreekVerse = 23146;
const QString kNoVerse = QStringLiteral("$$$$$");

// What ErrorLog needs to say where a message arose.
struct TPlace {
  QString reference;  // of the verse or note being read
};
TPlace& Place() {
  static TPlace place;
  return place;
}

TSystemTools& Tools() {
  return *SystemTools;
}

// Messages that count one error more than ErrorLog does.
void ErrorLogTwice(const QString& text) {
  ErrorLog(text, 3);
  ++Tools().ErrorCount;
}

bool IsLetterOrDigit(QChar ch) {
  return (IsCharacterType(ch) & (chUpper | chLower | chNumber)) != 0;
}

// The characters a Bible word may hold besides letters and digits.
bool HoldsOnlyNumberMarks(const QString& word) {
  static const QString allowed = QStringLiteral("0123456789,./-#") + QChar(kJoinMark) + QChar(0x2014);
  for (const QChar ch : word) {
    if (!allowed.contains(ch)) return false;
  }
  return true;
}

bool IsOrphanExempt(QChar mark) {
  static const QString exempt =
      QStringLiteral("\u2019-[]:.") + QChar(28) + QChar(0x2014) + QChar(kJoinMark) + QChar(20);
  return exempt.contains(mark);
}

}  // namespace

void AddEditError(int32_t verse, int32_t line, const QString& text) {
  if (SystemTools) SystemTools->AddEditError(verse, line, text);
}

void ErrorLog(const QString& text, int level) {
  if (!SystemTools) return;
  TSystemTools& tools = Tools();
  if (level == 3) ++tools.ErrorCount;
  const int32_t line = tools.FileLine - tools.VerseLine;
  const QString& reference = Place().reference;
  QString message;
  switch (ModuleCodeToNoteType(BuildTarget().header.ModuleCode())) {
    case NTS:
      message = text + QStringLiteral(" At - ") + QStringLiteral(" Line: ") + QString::number(line);
      if (!reference.isEmpty()) message += QStringLiteral("; ") + reference;
      AddEditError(tools.CurrentVerse, line, text);
      break;
    case VSN:
      message = text + QStringLiteral(" At - File: ") + tools.CurrentFile + QLatin1Char('-') +
                QString::number(tools.FileLine);
      if (!reference.isEmpty()) message += QStringLiteral("; ") + reference;
      break;
    default:
      message = text + QStringLiteral(" At - ") + QStringLiteral(" Note: ") +
                QString::number(tools.CurrentVerse) + QLatin1Char('-') + QString::number(line);
      AddEditError(tools.CurrentVerse, line, text);
      break;
  }
  ToolsLog(message, level);
}

void WriteToken(int kind, int flags, const QString& token, const QString& verse) {
  if (!IsNumber(verse.mid(1))) Signal(QStringLiteral("Invalid Verse Id - <") + verse + QLatin1Char('>'));
  if (!Tools().CheckOnly)
    WriteSortToken(static_cast<char16_t>(kind), token, verse, static_cast<char16_t>(kRecordFlags + flags));
  if (kind == kRecordMarks || kind == kRecordWord) ++Tools().WordRecordCount;
}

// A prepared line as TBookSource hands it out, with the run context's
// counters at that line.
struct TBookSource::TPreparedLine {
  QString line;
  QString reference;
  int32_t verseNumber = 0;
  qsizetype firstPiece = 0;
  bool newVerse = false;
  bool groupWasOpen = false;
  int32_t fileLine = 0;
  int32_t verseLine = 0;
  int32_t currentVerse = 0;
};

namespace {

struct TKeptBook {
  bool complete = false;
  std::vector<TBookSource::TPreparedLine> lines;
};

struct TKeptLines {
  bool on = false;
  std::map<QString, TKeptBook> books;
};
TKeptLines& Kept() {
  static TKeptLines kept;
  return kept;
}

}  // namespace

size_t TPieceHash::operator()(QStringView text) const noexcept {
  return qHash(text);
}

void KeepPreparedLines(bool on) {
  Kept().on = on;
  Kept().books.clear();
}

TBookSource::TBookSource(const QString& fileName, int book) : fileName_(fileName), book_(book) {
  const TDBControl& header = BuildTarget().header;
  code_ = header.ModuleCode();
  noteSource = header.StdByte(VF::kNonBibleFlag) != 0;
  footnotes_ = header.StdByte(VF::kFootnotesFlag) != 0;
  variants_ = header.StdByte(VF::kAlternateFlag) != 0;
  strongs = header.StdByte(VF::kStrongsFlag) != 0;
  caseSensitive = header.StdByte(VF::kCaseSensitive) != 0;
  codePage = header.StdByte(VF::kCodePage);
  bibleText_ = IsBibleTextModuleCode(code_);
  noteType_ = ModuleCodeToNoteType(code_);
  // In note-sourced modules braces and bars are markup only when the module
  // says so; character 1 never matches.
  open = (!noteSource || footnotes_) ? QLatin1Char('{') : QChar(1);
  close = (!noteSource || footnotes_) ? QLatin1Char('}') : QChar(1);
  bar = (!noteSource || variants_) ? QLatin1Char('|') : QChar(1);
}

TBookSource::~TBookSource() {
  CloseList(file_);
}

bool TBookSource::Open() {
  TSystemTools& tools = Tools();
  tools.CurrentFile = QFileInfo(fileName_).fileName();
  tools.FileLine = 0;
  tools.VerseLine = 0;
  tools.CurrentVerse = 0;
  verseNumber = 0;
  reference.clear();
  pending_.clear();
  pendingCount_ = 0;
  TKeptLines& kept = Kept();
  if (kept.on) {
    const auto it = kept.books.find(fileName_);
    if (it != kept.books.end() && it->second.complete) {
      kept_ = &it->second.lines;
      next_ = 0;
      return true;
    }
  }
  if (!OpenList(fileName_, kLineInput, file_)) return false;
  // The notes builder wrote its build text in its final form; reading it
  // with the loader's typography again would undo some of its work ("# "
  // before a join mark closes up and glues the mark to the word).
  if (noteSource) {
    QStringList asWritten;
    if (LoadFromFileEx(asWritten, fileName_)) file_->Lines = asWritten;
  }
  if (kept.on) {
    TKeptBook& book = kept.books[fileName_];
    book = TKeptBook{};
    keeping_ = &book.lines;
  }
  return true;
}

bool TBookSource::NextLine() {
  TSystemTools& tools = Tools();
  if (kept_ != nullptr) {
    if (next_ >= kept_->size()) return false;
    const TPreparedLine& kept = (*kept_)[next_++];
    sourceLine.clear();
    line = kept.line;
    reference = kept.reference;
    verseNumber = kept.verseNumber;
    firstPiece = kept.firstPiece;
    newVerse = kept.newVerse;
    groupWasOpen = kept.groupWasOpen;
    tools.FileLine = kept.fileLine;
    tools.VerseLine = kept.verseLine;
    tools.CurrentVerse = kept.currentVerse;
    return true;
  }
  if (!ReadLine()) {
    if (keeping_ != nullptr) Kept().books[fileName_].complete = true;
    keeping_ = nullptr;
    return false;
  }
  if (keeping_ != nullptr)
    keeping_->push_back(TPreparedLine{line, reference, verseNumber, firstPiece, newVerse, groupWasOpen,
                                      tools.FileLine, tools.VerseLine, tools.CurrentVerse});
  return true;
}

bool TBookSource::ReadLine() {
  TSystemTools& tools = Tools();
  const TDBControl& header = BuildTarget().header;
  const QString quote(QChar{kQuotePlaceholder});
  while (GetLine(sourceLine, file_)) {
    ++tools.FileLine;
    line = ProcessMixedCaseTokens(InsertSpaces(sourceLine));
    newVerse = false;
    groupWasOpen = false;
    firstPiece = 0;

    if (noteSource) {
      line.replace(QLatin1Char('"'), quote);
      if (IsHeader(line)) {
        line = line.left(5);
        const int32_t n = line.toInt();
        tools.CurrentVerse = noteType_ == NTS ? n : n - 1;
        reference = QString::number(tools.CurrentVerse);
        // The words belong to the record the header numbers (note n - 1 of
        // a lexicon or topics module is record n, where the text pass puts
        // its text); only the messages name the note.
        verseNumber = n;
        tools.VerseLine = tools.FileLine;
        newVerse = true;
        groupWasOpen = pendingCount_ % 3 != 0;
        pending_.clear();
        pendingCount_ = 0;
      }
      if (tools.FileLine % 500 == 0) tools.SysStatus(QStringLiteral("Processing Note No. ") + reference);
      if (bibleText_) {
        if (variants_) {
          line.replace(QStringLiteral("|"), QStringLiteral(" | "));
          line = FormatVariantLine(line, pending_, pendingCount_);
        }
        line = FormatLine(line);
      }
    } else {
      if (line.isEmpty()) continue;
      line.replace(QLatin1Char('"'), quote);
      // The verse identifier is looked for before the variant groups are
      // rewritten: an unfinished group of the verse before would otherwise
      // take the identifier into its pending pieces and hide the new verse.
      QString identifier = Token(line, 1);
      const bool startsVerse = CheckVerse(identifier, line);
      if (startsVerse) {
        groupWasOpen = pendingCount_ % 3 != 0;
        pending_.clear();
        pendingCount_ = 0;
      }
      if (variants_) line = FormatVariantLine(line, pending_, pendingCount_);
      if (startsVerse) {
        tools.VerseLine = tools.FileLine;
        reference = StandardAbbreviation(header, book_) + QLatin1Char(' ') + identifier;
        verseNumber = Ref2Vrs(reference);
        tools.CurrentVerse = verseNumber;
        // The identifier is no token; its colon must not make a number mark.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon >= 0) line[colon] = QLatin1Char('0');
        newVerse = true;
      }
      line = FormatLine(line);
    }
    if (newVerse) {
      const TTokenSpan identifierSpan = NextPiece(0);
      firstPiece = identifierSpan.start + identifierSpan.length + 1;
    }
    return true;
  }
  return false;
}

TTokenSpan TBookSource::NextPiece(qsizetype from) const {
  // Pieces are walked from a position, not counted from the line start, so
  // that a long verse costs one pass.
  return FindToken(line, 1, TTokenSeparators::Engine, from);
}

bool TBookSource::NextIsJoinMark(qsizetype from) const {
  const TTokenSpan next = NextPiece(from);
  return next.found && next.length == 1 && line[next.start] == QChar(kJoinMark);
}

bool TBookSource::SplitPiece(const TTokenSpan& span, QString& piece, QString& word, QString& leading,
                             QString& trailing) const {
  word = line.mid(span.start, span.length);
  word.replace(QChar(kQuotePlaceholder), QLatin1Char('"'));
  piece = word;
  leading.clear();
  trailing.clear();
  if (codePage == kCodePageChinese || codePage == kCodePageKorean)
    return true;  // the whole piece is the word
  return Stripper(word, leading, trailing, open, close);
}

QString UpdateInternalVerseState(int& state, const QString& word, const QString& leading,
                                 const QString& trailing, bool nextIsJoinMark) {
  if (leading == QLatin1String(" -(") && trailing.isEmpty() && IsNumber(word) && nextIsJoinMark) {
    state = 5;
  } else {
    --state;
  }
  QString fault;
  switch (state) {
    case 5:
      if (!(IsNumber(word) && leading == QLatin1String(" -("))) fault = QStringLiteral("(5)");
      break;
    case 4:
    case 2:
      if (trailing != QStringLiteral(" +") + QChar(kJoinMark)) fault = QStringLiteral("(2)");
      break;
    case 3:
      if (trailing != QLatin1String(" +-") && trailing != QLatin1String(" +:")) fault = QStringLiteral("(3)");
      break;
    case 1:
      if (word.isEmpty() || word[0] < QLatin1Char('0') || word[0] > QLatin1Char('9'))
        fault = QStringLiteral("(1)");
      break;
    default:
      break;
  }
  if (!fault.isEmpty()) state = 0;
  return fault;
}

namespace {

// A piece of a prepared line as the tokenizer sees it: split, cut, and
// everything the checks need that depends on the piece alone. Pieces repeat
// all through a book, so each distinct one is worked out once; what depends
// on its place (the verse, the piece before it) is decided as it comes.
struct TTokenPiece {
  QString raw;                      // the piece
  QString split;                    // the word as Stripper left it, before any cut
  QString word, leading, trailing;  // cut to kMaxToken
  QStringList truncated;            // the parts that were cut, before the cut
  bool stripResult = true;
  bool invalidFromStripper = false;
  bool leadingOpen = false;
  bool digits = false;
  bool numberOk = false;
  int number = 0;
  QString strongsToken;  // four digits
  bool startsWithEscape = false;
  bool mixedCase = false;
  bool capital = false;
  QString folded;                  // the word as the word list keys it
  bool invalidCharacters = false;  // unless the piece follows a join mark
  bool controlCodes = false;
  bool trailingBar = false;
  bool orphan = false;
  bool trailingClose = false;
  bool closeNotLast = false;
};

class TTokenPieces {
 public:
  const TTokenPiece& Get(const TBookSource& source, const TTokenSpan& span) {
    const QStringView raw = QStringView(source.line).mid(span.start, span.length);
    const auto it = pieces_.find(raw);
    if (it != pieces_.end()) return it->second;
    return pieces_.emplace(raw.toString(), Analyse(source, span)).first->second;
  }

 private:
  static TTokenPiece Analyse(const TBookSource& source, const TTokenSpan& span) {
    TTokenPiece p;
    const uint8_t codePage = source.codePage;
    const bool wordsOnly = codePage == kCodePageChinese || codePage == kCodePageKorean;
    p.stripResult = source.SplitPiece(span, p.raw, p.word, p.leading, p.trailing);
    p.split = p.word;
    p.invalidFromStripper =
        !wordsOnly && !p.word.isEmpty() && !IsLetterOrDigit(p.word[0]) && p.word != QLatin1String("@@");
    for (QString* text : {&p.word, &p.leading, &p.trailing}) {
      if (text->size() > kMaxToken) {
        p.truncated << *text;
        text->truncate(kMaxToken);
      }
    }
    const QString& word = p.word;
    p.leadingOpen = p.leading.contains(source.open);
    p.digits = IsNumber(word);
    if (p.digits) {
      p.number = word.toInt(&p.numberOk);
      p.strongsToken = QStringLiteral("%1").arg(p.number, 4, 10, QLatin1Char('0'));
    }
    p.folded = word;
    if (!word.isEmpty()) {
      if (!wordsOnly) {
        const int32_t code = BuildTarget().header.ModuleCode();
        p.startsWithEscape = source.noteSource && word[0] == QChar(27) && word.size() > 1;
        const uint8_t rest = GetTokenType(word.mid(1));
        // Letters without case (Hebrew in an English footnote) count as
        // capitals in the character classes but mix with nothing.
        const bool casedCapital = std::any_of(word.cbegin() + 1, word.cend(), IsCasedCapital);
        p.mixedCase = casedCapital && (rest & chLower) && codePage != kCodePageHebrew &&
                      codePage != kCodePageSpecial && !source.caseSensitive &&
                      !word.contains(QLatin1Char('#'));
        p.capital =
            IsCharacterType(word[0]) == chUpper && !(word[0] == QLatin1Char('#') && code == mcBibleText);
        if (!source.caseSensitive) p.folded = FoldWord(word);
        p.invalidCharacters = (GetTokenType(p.folded) & chOther) &&
                              !IsInvalidTokenMarkerInToken(p.leading.mid(2)) &&
                              !IsInvalidTokenMarkerInToken(p.trailing.mid(2)) && !source.noteSource &&
                              !HoldsOnlyNumberMarks(p.folded) && !p.folded.contains(QLatin1Char('@'));
      }
      p.controlCodes = p.folded[0].unicode() < 30;
    }
    const QString& trailing = p.trailing;
    if (!trailing.isEmpty()) {
      p.trailingBar = trailing.contains(source.bar);
      if (!source.noteSource && codePage != kCodePageGreek && codePage != kCodePageHebrew &&
          trailing.startsWith(QLatin1String(" +")) && trailing.size() > 2 && !IsOrphanExempt(trailing[2])) {
        const QStringView marks = QStringView(trailing).mid(2);
        p.orphan = !marks.startsWith(QChar(0x2026)) && !marks.startsWith(QLatin1String("!!")) &&
                   !marks.startsWith(QLatin1String("\\&"));
      }
      p.trailingClose = trailing.contains(source.close);
      p.closeNotLast = p.trailingClose && !trailing.endsWith(source.close);
    }
    return p;
  }

  std::unordered_map<QString, TTokenPiece, TPieceHash, TPieceEqual> pieces_;
};

}  // namespace

bool TokenizeBook(const QString& fileName, int book) {
  TSystemTools& tools = Tools();
  TTokenPieces pieces;
  const int32_t code = BuildTarget().header.ModuleCode();
  const bool bibleText = IsBibleTextModuleCode(code);

  const ScopedBuildSelection selection;
  Place().reference.clear();
  QString verseField = kNoVerse;

  TBookSource source(fileName, book);
  if (!source.Open()) {
    ErrorLog(QStringLiteral("File Not Found - <") + fileName + QLatin1Char('>'), 3);
    return false;
  }
  const bool noteSource = source.noteSource;
  const bool strongs = source.strongs;
  const int maxVerse = (!noteSource || bibleText) ? kMaxVerseSize : std::numeric_limits<int>::max();

  bool result = true;
  int footnoteDepth = 0;
  int variantCount = 0;
  int internalVerse = 0;
  int verseSize = 0;
  bool previousStripper = true;

  // Checked when the next verse begins and at the end of the book; the
  // message names the verse that is too long. Each counts as an error of
  // the module.
  const auto checkVerseSize = [&] {
    if (verseSize <= maxVerse) return;
    ToolsLog(QStringLiteral("Verse larger than ") + QString::number(maxVerse) + QStringLiteral(" <") +
                 QFileInfo(fileName).fileName() + QLatin1Char(' ') + Place().reference + QStringLiteral("> "),
             3);
    ++tools.ErrorCount;
    result = false;
  };
  while (source.NextLine()) {
    const QString& line = source.line;
    qsizetype from = 0;
    if (source.newVerse) {
      checkVerseSize();
      verseSize = line.size();
      if (book > 38) tools.SysStatus(QStringLiteral("Processing Note No. ") + source.reference);
      // The runaway messages belong to the verse that ended.
      --tools.CurrentVerse;
      if (footnoteDepth != 0) {
        ErrorLog(QStringLiteral("Runaway FootNote "), 3);
        result = false;
        footnoteDepth = 0;
      }
      if (variantCount % 3 != 0 || source.groupWasOpen) {
        ErrorLog(QStringLiteral("Runaway Variant "), 3);
        result = false;
      }
      ++tools.CurrentVerse;
      Place().reference = source.reference;
      // The pending group text was cleared before this line was formatted.
      variantCount = 0;
      verseField = FmtDec(source.verseNumber);
      from = source.firstPiece;
    } else {
      verseSize += line.size();
    }

    for (;;) {
      const TTokenSpan span = source.NextPiece(from);
      if (!span.found || span.length == 0) break;
      from = span.start + span.length + 1;
      const TTokenPiece& piece = pieces.Get(source, span);
      const QString& word = piece.word;
      const QString& leading = piece.leading;
      const QString& trailing = piece.trailing;
      if (piece.invalidFromStripper)
        ErrorLog(QStringLiteral("Invalid Token from Stripper: <") + piece.split + QStringLiteral("> from <") +
                     piece.raw + QLatin1Char('>'),
                 3);
      for (const QString& text : piece.truncated)
        ErrorLogTwice(QStringLiteral("Token Truncated <") + text + QStringLiteral("> "));

      if (strongs) {
        const QString fault =
            UpdateInternalVerseState(internalVerse, word, leading, trailing, source.NextIsJoinMark(from));
        if (!fault.isEmpty()) {
          ErrorLog(QStringLiteral("Invalid ") + fault +
                       QStringLiteral(" Internal Verse Number Format eg. (1-1): <") + word +
                       QStringLiteral("> "),
                   3);
          result = false;
        }
      }

      if (!leading.isEmpty()) {
        WriteToken(kRecordMarks, 0, leading, verseField);
        if (piece.leadingOpen) ++footnoteDepth;
      }

      // A Strong's number follows its word in the verse text; digits in a
      // footnote are the footnote's own words ("70 talents").
      if (strongs && internalVerse < 1 && piece.digits && footnoteDepth == 0) {
        const bool hebrew = source.verseNumber < kFirstGreekVerse;
        if (piece.numberOk && piece.number == 0) {
          // Nothing is written for 0.
        } else if (piece.numberOk && piece.number <= 8853 && ChkStrng(piece.number, hebrew)) {
          WriteToken(kRecordStrongs, 0, piece.strongsToken, verseField);
        } else {
          ErrorLog(QStringLiteral("Invalid Strongs Number <") + word + QStringLiteral("> "), 3);
          result = false;
          BuildTarget().invalidStrongs = true;
        }
      } else if (!word.isEmpty()) {
        if (piece.startsWithEscape)
          ErrorLogTwice(QStringLiteral("Token Starts with $FF <") + word + QStringLiteral("> "));
        if (piece.mixedCase)
          ErrorLogTwice(QStringLiteral("~Mixed Case in Token <") + word + QLatin1Char('>'));
        // Characters other than letters and digits: only number marks,
        // unless the piece follows a join mark or its marks switch the
        // check off with "!!".
        if (piece.invalidCharacters && previousStripper)
          ErrorLogTwice(QStringLiteral("~Invalid Token Characters <") + piece.folded + QLatin1Char('>'));
        if (piece.controlCodes) {
          ErrorLog(
              QStringLiteral("Token Contains System Control Codes - <") + piece.folded + QLatin1Char('>'), 3);
          result = false;
        }
        WriteToken(kRecordWord, piece.capital ? kRecordCapital : 0, piece.folded, verseField);
      }

      if (!trailing.isEmpty()) {
        if (piece.trailingBar) {
          variantCount = (variantCount + 1) % 3;
          previousStripper = piece.stripResult;
          continue;
        }
        if (piece.orphan) {
          ErrorLogTwice(QStringLiteral("~Orphan Token Characters <<") + trailing + QStringLiteral(">>"));
          ToolsLog(QStringLiteral("~<<") + source.sourceLine + QStringLiteral(">>"), 3);
        }
        if (piece.trailingClose) {
          --footnoteDepth;
          if (piece.closeNotLast) {
            ErrorLogTwice(QStringLiteral("~Trailing Characters After <") + trailing + QLatin1Char('>'));
            result = false;
          }
        }
        WriteToken(kRecordMarks, 0, trailing, verseField);
      }
      previousStripper = piece.stripResult;
    }
  }
  checkVerseSize();
  return result;
}

bool Tokenize() {
  TSystemTools& tools = Tools();
  ToolsLog(QStringLiteral("Tokenizing Starting"), 0);
  const ScopedBuildSelection selection;
  QStringList files;
  bool fromBooksInp = false;
  if (!BookFiles(files, fromBooksInp)) {
    ToolsLog(QStringLiteral("Unable to Open ") + tools.ControlFilesPath + QStringLiteral("Books.Inp"), 3);
    return false;
  }
  bool result = true;
  for (int book = 0; book < files.size(); ++book) {
    if (tools.SysBreak()) return false;
    tools.SysStatus(QStringLiteral("Processing ") + QFileInfo(files[book]).fileName());
    if (!TokenizeBook(files[book], book)) result = false;
  }
  ToolsLog(QStringLiteral("Word  Record Count - ") + QString::number(tools.WordRecordCount), 1);
  if (tools.WordRecordCount == 0) {
    ToolsLog(QStringLiteral("No Tokens written"), 3);
    return false;
  }
  ToolsLog(QStringLiteral("Tokenizing Finished"), 0);
  return result;
}
