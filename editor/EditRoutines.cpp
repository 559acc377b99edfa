#include "editor/EditRoutines.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "editor/BMParaNo.h"
#include "modules/BibleCtl.h"
#include "modules/DLLNotes.h"
#include "modules/DictCtl.h"
#include "modules/NoteText.h"

namespace {
constexpr int kErrorInvalidPrintFileName = 94;
const QString kMark = QStringLiteral("$$");

qsizetype LeadingBlanks(const QString& text) {
  qsizetype n = 0;
  while (n < text.size() && text[n] == QLatin1Char(' ')) ++n;
  return n;
}

bool IsBlank(const QString& line) { return line.trimmed().isEmpty(); }
}  // namespace

void Edit_DeleteExtraneousSpaces(QString& text) {
  if (IsBlank(text)) return;
  const qsizetype lead = LeadingBlanks(text);
  QString rest = text.mid(lead);
  while (rest.endsWith(QLatin1Char(' '))) rest.chop(1);
  static const QRegularExpression runs(QStringLiteral(" {2,}"));
  rest.replace(runs, QStringLiteral(" "));
  text = text.left(lead) + rest;
}

QString Edit_StrIndent(const QString& text) {
  if (IsBlank(text)) return QString();
  return text.left(LeadingBlanks(text));
}

void Edit_FormatParagraphNumbers(QStringList& lines, int32_t skipBlankLines) {
  if (lines.isEmpty() || IsModuleContainParagraphNumbers(lines)) return;
  const qsizetype lastLine = lines.size() - 1;
  qsizetype last = lastLine;
  // A text that ends in an indented block is numbered above it.
  for (qsizetype k = lastLine; k >= 1; --k) {
    if (!IsDocumentFlowControl(lines[k])) continue;
    if (lines[k].trimmed() == QLatin1String("\\=")) last = k;
    break;
  }
  qsizetype first = 0;
  if (last >= 2) {
    int32_t blanks = 0;
    const int32_t wanted = std::max(skipBlankLines, 1);
    for (qsizetype k = 0; k <= last - 2; ++k) {
      if (IsBlank(lines[k]) && ++blanks == wanted) {
        first = k;
        break;
      }
    }
  }
  bool inBlock = false;
  for (qsizetype k = last - 2; k >= first; --k) {
    const QString next = k + 1 < lines.size() ? lines[k + 1] : QString();
    const QString nextToken = Token(next, 1);
    const QString line = lines[k];
    if (line.trimmed() == QLatin1String("\\=")) {
      inBlock = false;
    } else if (IsDocumentFlowControl(line)) {
      inBlock = true;
      if (!nextToken.isEmpty() && (IsUpper(nextToken[0]) || nextToken.startsWith(QLatin1Char('\\'))))
        lines.insert(k + 1, kMark);
    } else if (!inBlock && IsBlank(line) && !nextToken.startsWith(QLatin1String("\\!"))) {
      lines.insert(k + 1, kMark);
    }
  }
}

bool Edit_FormLoadTextFile(QStringList& list, const QString& fileName, bool isFile, uint8_t noteType,
                           TNotePtr module, int32_t noteNumber) {
  bool read = false;
  QString abbreviation;
  if (isFile) {
    read = LoadFromFile(list, fileName);
    if (!read) (void)ErrMsgRtn(kErrorInvalidPrintFileName, fileName, false);
  } else {
    read = NoteRead(noteType, module, noteNumber, list);
    if (read) {
      for (QString& line : list) {
        for (QChar& ch : line) {
          if (ch.unicode() < 0x20 && ch != QLatin1Char('\r') && ch != QLatin1Char('\n')) ch = QLatin1Char('%');
        }
      }
      list.removeAll(QStringLiteral("***Possible Missing Codes"));
      FormatDeleteExtraneousBlankLines(list);
    }
    if (BibleCtl) {
      ScopedCatalogueCursor cursor(BibleCtl.get());
      if (BibleCtl->FindModuleType(noteType, module)) abbreviation = BibleCtl->GetModuleAbr();
    }
  }
  if (!list.isEmpty() && IsDictionary(list.first())) (void)ConvertToExternalDictionary(list, abbreviation);
  (void)ConvertTablesToEditorFormat(list);
  return read;
}

bool ReplaceHtmlCodesWithQELCodes(QStringList& lines) {
  static const std::pair<const char*, const char*> kCodes[] = {
      {"<i>", "\\@"},    {"</i>", "\\@"},   {"<b>", "\\\\"},  {"</b>", "\\\\"}, {"<u>", "\\%"},
      {"</u>", "\\%"},   {"<h3>", "\\$"},   {"</h3>", "\\$"}, {"<grk>", "\\~"}, {"</grk>", "\\~"},
      {"<heb>", "\\^"},  {"</heb>", "\\^"}, {"<p>", "\n\n"},  {"</p>", ""},      {"<br>", "\\break"},
      {"<ul>", "\\="},   {"</ul>", "\\+"},  {"<ol>", "\\="},  {"</ol>", "\\+"},
  };
  bool changed = false;
  QStringList result;
  result.reserve(lines.size());
  for (const QString& line : lines) {
    if (!line.contains(QLatin1Char('<'))) {
      result.append(line);
      continue;
    }
    QString text = line;
    for (const auto& [html, code] : kCodes) text.replace(QLatin1String(html), QLatin1String(code));
    changed = changed || text != line;
    // A paragraph code breaks the line: the editor's text keeps lines apart.
    result.append(text.split(QLatin1Char('\n')));
  }
  lines = result;
  return changed;
}

void RemoveSpuriousIndent(QStringList& lines) {
  qsizetype indent = std::numeric_limits<qsizetype>::max();
  for (const QString& line : lines) {
    if (line.isEmpty()) continue;
    indent = std::min(indent, LeadingBlanks(line));
    if (indent == 0) return;
  }
  if (indent == std::numeric_limits<qsizetype>::max()) return;
  for (QString& line : lines) line.remove(0, std::min(indent, line.size()));
}
