#include "compiler/BMBldMod.h"

#include "compiler/BMVersion.h"
#include "compiler/SystemTools.h"
#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/VersionFormat.h"

namespace {

uint8_t BuildCodePage() {
  return BuildTarget().header.StdByte(VersionFormat::kCodePage);
}

uint8_t BuildOptions() { return SystemTools ? SystemTools->ModuleOptions : 0; }

bool IsLetterOrDigit(QChar ch) {
  return (IsCharacterType(ch) & (chUpper | chLower | chNumber)) != 0;
}

bool IsDigit(QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); }

}  // namespace

TBuildTarget& BuildTarget() {
  static TBuildTarget target;
  return target;
}

ScopedBuildSelection::ScopedBuildSelection() : scope_(&selection_) {}
ScopedBuildSelection::~ScopedBuildSelection() = default;

const TVersification* ScopedBuildSelection::Selection::CurrentHeader() {
  return &BuildTarget().header;
}

uint8_t ScopedBuildSelection::Selection::CurrentNoteType() {
  return ModuleCodeToNoteType(BuildTarget().header.ModuleCode());
}

bool ScopedBuildSelection::Selection::SetMdsPtr(uint8_t noteType, TNotePtr notePtr, uint8_t, int32_t) {
  return (noteType == ntUndefined && notePtr == kDefaultNotePtr) ||
         (noteType == CurrentNoteType() && notePtr == kBuildNotePtr);
}

QString StandardAbbreviation(const TDBControl& header, int book) {
  try {
    return header.DefaultBookAbbreviation(book);
  } catch (const std::out_of_range&) {
    return QString();
  }
}

bool CreateVersionFile() {
  if (!SystemTools) return false;
  TSystemTools& tools = *SystemTools;
  const QString path = tools.ControlFilesPath + tools.FirstToken + QStringLiteral(".Def");
  QStringList lines;
  if (!LoadFromFile(lines, path)) {
    tools.SysStatus(QStringLiteral("*** Error *** Open failed for ") + path);
    return false;
  }
  return MakeVersion(lines, BuildTarget().header, tools.ModuleOptions, nullptr, tools.UserCompile,
                     tools.BatchRunning, tools.DefaultBible);
}

QString ModuleControlPath(const QString& sourceFolder, const QString& name) {
  const QString path = sourceFolder + CreateNoteControlDirectory(name) + QLatin1Char('/');
  if (Directory_Exists(path) || IsUserCompiledTextModuleName(name)) return path;
  return sourceFolder + CreateNoteControlDirectory(CreateUserCompiledTextModuleName(name)) + QLatin1Char('/');
}

QString JoinMark() {
  return QStringLiteral(" ") + QChar(kJoinMark) + QStringLiteral(" ");
}

QString InsertSpaces(const QString& line) {
  return InsertThaiSoftSpaces(InsertChinesesSpaces(line));
}

QString InsertChinesesSpaces(const QString& line) {
  if (BuildCodePage() != kCodePageChinese) return line;
  QString text = line;
  // Inserting at i leaves everything left of i in place, so the scan can go
  // on at i - 1; the blank just inserted keeps the letter before it unpaired.
  for (qsizetype i = text.size() - 2; i >= 0; --i) {
    if (IsAlpha(text[i]) && IsAlpha(text[i + 1])) text.insert(i, QLatin1Char(' '));
  }
  return text;
}

QString InsertThaiSoftSpaces(const QString& line) {
  if (BuildCodePage() != kCodePageThai) return line;
  QString text = line;
  text.replace(QLatin1Char('/'), QChar(0x200B));
  return text;
}

QString ProcessMixedCaseTokens(const QString& line) {
  if ((BuildOptions() & kOptionMixedCaseTokens) == 0) return line;
  QString text = line;
  for (qsizetype i = text.size() - 1; i >= 1; --i) {
    const uint8_t before = IsCharacterType(text[i - 1]);
    if (IsCharacterType(text[i]) == chUpper && (before == chLower || before == chNumber))
      text.insert(i, JoinMark());
  }
  return text;
}

QString FormatLineData(const QString& line, QChar mark, const QString& placeholder) {
  QString text = line;
  for (qsizetype at = text.indexOf(mark); at >= 0; at = text.indexOf(mark)) {
    bool gluedLeft = false;
    for (qsizetype i = at - 1; i >= 0 && text[i] != QLatin1Char(' '); --i) {
      if (IsLetterOrDigit(text[i])) {
        gluedLeft = true;
        break;
      }
    }
    bool gluedRight = false;
    for (qsizetype i = at + 1; i < text.size() && text[i] != QLatin1Char(' '); ++i) {
      if (IsLetterOrDigit(text[i])) {
        gluedRight = true;
        break;
      }
    }
    text.replace(at, 1, gluedLeft && gluedRight ? JoinMark() + placeholder + JoinMark() : placeholder);
  }
  return text;
}

QString FormatLine(const QString& line) {
  const QString one(QChar{kFormatPlaceholder});
  const QString two = one + one;
  const QChar dash(0x2014);
  QString text = FormatLineData(line, QLatin1Char('-'), one);
  text = FormatLineData(text, dash, two);

  // Number marks: "#", "." or ":" between a digit and a digit (or "#") marks
  // the numbers on both sides with "#".
  const auto isMark = [](QChar ch) {
    return ch == QLatin1Char('#') || ch == QLatin1Char('.') || ch == QLatin1Char(':');
  };
  for (qsizetype i = text.size() - 2; i >= 1; --i) {
    if (!isMark(text[i]) || !IsDigit(text[i - 1]) ||
        !(IsDigit(text[i + 1]) || text[i + 1] == QLatin1Char('#')))
      continue;
    if (text[i + 1] != QLatin1Char('#')) text.insert(i + 1, QLatin1Char('#'));
    qsizetype first = i - 1;
    while (first > 0 && IsDigit(text[first - 1])) --first;
    if (first == 0 || text[first - 1] != QLatin1Char('#')) text.insert(first, QLatin1Char('#'));
    // The digits just passed hold no mark; go on left of them.
    i = first;
  }

  // A digit glued to a capital letter ("1John") comes apart, except in Greek
  // and Hebrew modules whose transliterations use digits inside words.
  const uint8_t codePage = BuildCodePage();
  if (codePage != kCodePageGreek && codePage != kCodePageHebrew) {
    for (qsizetype i = text.size() - 2; i >= 1; --i) {
      if (!IsDigit(text[i]) || IsCharacterType(text[i + 1]) != chUpper ||
          text[i - 1] == QLatin1Char('#'))
        continue;
      text.insert(i + 1, JoinMark());
      if (text[i - 1] == QLatin1Char(' ')) text.insert(i, QLatin1Char('#'));
    }
  }

  text = FormatLineData(text, dash, two);
  text = FormatLineData(text, QLatin1Char('-'), one);
  text.replace(one, QStringLiteral("-"));
  text.replace(QStringLiteral("--"), QString(dash));

  for (const QChar mark : {QLatin1Char(':'), QLatin1Char('.'), QLatin1Char('['), QLatin1Char(']')}) {
    text = FormatLineData(text, mark, one);
    text.replace(one, QString(mark));
  }
  text.replace(QStringLiteral("}]"), QStringLiteral("} ]"));
  return text;
}

QString FormatVariantLine(const QString& line, QString& pending, int& count) {
  const QString bar = QStringLiteral("|");
  QString output;
  for (int n = 1;; ++n) {
    const TTokenSpan span = FindToken(line, n);
    if (!span.found) break;
    const QString piece = line.mid(span.start, span.length);
    if (count == 0 && piece != bar) {
      output += piece + QLatin1Char(' ');
      continue;
    }
    pending += piece + QLatin1Char(' ');
    if (piece != bar) continue;
    if (++count < 3) continue;

    count = 0;
    int bars = 0;
    for (int p = 1;; ++p) {
      const QString part = Token(pending, p);
      if (part.isEmpty()) break;
      output += part + QLatin1Char(' ');
      if (part == bar && ++bars == 2) break;
    }
    for (int p = 1;; ++p) {
      const QString part = Token(pending, p);
      if (part.isEmpty()) break;
      output += (part == bar ? QStringLiteral("\\\\II\\\\") : part) + QLatin1Char(' ');
    }
    output += QStringLiteral("| ");
    pending.clear();
  }
  return output;
}

bool Stripper(QString& piece, QString& leading, QString& trailing, QChar open, QChar close) {
  leading.clear();
  trailing.clear();
  bool result = true;

  const bool escapedAmpersand =
      piece.contains(QStringLiteral("\\&")) && piece != QStringLiteral("\\&");
  if (escapedAmpersand) piece.replace(QLatin1Char('&'), QChar(kAmpersandPlaceholder));

  if (!piece.isEmpty()) {
    const uint8_t type = GetTokenType(piece);
    if ((type & (chUpper | chLower | chNumber)) == 0) {
      // Marks only.
      if (piece.startsWith(open)) {
        if (piece.size() > 1 && piece.endsWith(close)) {
          leading = QStringLiteral(" +") + piece.left(piece.size() - 1);
          trailing = QStringLiteral("  ") + close;
        } else {
          leading = QStringLiteral(" +") + piece;
        }
        piece.clear();
      } else if (piece == QString(QChar(kJoinMark))) {
        trailing = QStringLiteral(" +") + QChar(kJoinMark);
        piece.clear();
        result = false;
      } else if (piece.endsWith(close)) {
        if (piece.size() > 1) leading = QStringLiteral(" +") + piece.left(piece.size() - 1);
        trailing = QStringLiteral("  ") + close;
        piece.clear();
      } else if (piece == QLatin1String("@@") || IsGoTo(piece)) {
        // Kept whole as the word.
      } else {
        trailing = QStringLiteral(" +") + piece;
        piece.clear();
      }
    } else if (type & chOther) {
      qsizetype front = 0;
      while (front < piece.size() && !IsLetterOrDigit(piece[front])) ++front;
      qsizetype back = piece.size();
      while (back > front && !IsLetterOrDigit(piece[back - 1])) --back;
      if (front > 0) leading = QStringLiteral(" -") + piece.left(front);
      if (back < piece.size()) trailing = QStringLiteral("  ") + piece.mid(back);
      piece = piece.mid(front, back - front);
    }
  }

  if (escapedAmpersand) {
    leading.replace(QChar(kAmpersandPlaceholder), QLatin1Char('&'));
    trailing.replace(QChar(kAmpersandPlaceholder), QLatin1Char('&'));
  }

  const TReplaceList& replacements = BuildTarget().replaceList;
  if (replacements.loaded && !piece.isEmpty()) {
    if (IsCharacterType(piece[0]) == chUpper) {
      QString replacement = ReplaceWord(ToLower(piece), false, replacements);
      if (!replacement.isEmpty()) replacement[0] = ToUpper(replacement[0]);
      piece = replacement;
    } else {
      piece = ReplaceWord(piece, false, replacements);
    }
  }
  return result;
}

bool IsInvalidTokenMarkerInToken(const QString& text) {
  return text.startsWith(QStringLiteral("!!"));
}
