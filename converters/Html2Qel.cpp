/*
 * Converts an HTML or ThML file, or lines already in memory, into note text. The tool's routine
 * loads the source, settles the associated Bible, passes the lines through the shared in-memory
 * routine, then saves the result and a log of problems. The shared routine keeps a fixed order:
 * tags are split onto lines of their own, replacements are made, ProcessHtml builds the
 * paragraphs, and only then are kept line breaks resolved. Lines and problems are changed in
 * place, while a THtmlRun gathers unknown names and index entries.
 */
#include "converters/Html2Qel.h"

#include <QFileInfo>
#include <algorithm>

#include "compiler/SystemTools.h"
#include "converters/AutoFmt.h"
#include "converters/AutoFmtLinks.h"
#include "converters/AutoFmtPunct.h"
#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "modules/DLLHT.h"

namespace {

// Html2QelTags.cpp tests for this value as a plain 0x7F, so a change here must be made there too.
constexpr QChar kKeptBreak(0x7F);
const QString kLog = QStringLiteral("html.log");

// A text with its trailing "/" or "\" removed.
QString WithoutDelimiter(QString path) {
  while (path.endsWith(u'/') || path.endsWith(u'\\')) path.chop(1);
  return path;
}

// Where the converted text of a source goes: beside it, named ".Txt"; a
// source that is already a ".Txt" file is never overwritten by its own
// result.
QString DestinationOf(const QString& source) {
  // Only the last suffix is replaced: "a.b.html" gives "a.b.Txt". The comparison ignores case, so
  // "x.TXT" goes to "x.Qel.Txt".
  const QFileInfo info(source);
  const QString folder = source.left(source.size() - info.fileName().size());
  const QString destination = folder + info.completeBaseName() + QStringLiteral(".Txt");
  if (destination.compare(source, Qt::CaseInsensitive) != 0) return destination;
  return folder + info.completeBaseName() + QStringLiteral(".Qel.Txt");
}

bool IsEndifLine(const QString& line) {
  return line == QLatin1String("<![endif]-->") || line == QLatin1String("<![endif]—>") ||
         line == QLatin1String("<![endif]>");
}

bool IsIfLine(const QString& line) {
  return line.startsWith(QLatin1String("<!--[if ")) || line.startsWith(QLatin1String("<!—[if ")) ||
         line.startsWith(QLatin1String("<![if "));
}

// Walking up from the last line: an "endif" line opens a block, an "if"
// line closes it; the block goes with both lines.
void DeleteConditionalComments(QStringList& lines) {
  int depth = 0;
  // Going upwards, a removal shifts only lines already visited, and depth lets blocks nest.
  for (qsizetype i = lines.size() - 1; i >= 0; --i) {
    const QString line = Trim(lines[i]);
    if (IsEndifLine(line)) {
      ++depth;
    } else if (depth > 0 && IsIfLine(line)) {
      --depth;
      lines.removeAt(i);
      // A nested opener leaves depth above 0, so without this jump the test below would remove a
      // second line, one from after the block.
      continue;
    }
    if (depth > 0) lines.removeAt(i);
  }
}

}  // namespace

void StatusLog(const QString& text) {
  ToolsStatus(text);
}

bool LoadHtmlFile(QStringList& lines, const QString& fileName) {
  TStrngLst* file = nullptr;
  if (!OpenList(fileName, kLineInput, file)) return false;
  lines.reserve(lines.size() + file->GetCount());
  QString line;
  while (GetLine(line, file)) lines << line;
  CloseList(file);
  return true;
}

bool IsHTML(const QStringList& lines) {
  // "<P class=x>" yields "p", which is in the table; "<!DOCTYPE" yields a name that is not, so the
  // search goes on to the next line.
  for (qsizetype i = 0; i < std::min<qsizetype>(11, lines.size()); ++i) {
    const QString first = Token(lines[i], 1);
    if (!first.startsWith(u'<')) continue;
    QString name = first.mid(1);
    if (const qsizetype end = name.indexOf(u'>'); end >= 0) name.truncate(end);
    if (HtmlTagNumber(name.toLower()) >= 0) return true;
  }
  return false;
}

void FormatCommands(QStringList& lines) {
  StatusLog(QStringLiteral("Preparing HTML/XML"));
  // Joining first lets a tag that spans several lines end up on one, its inner breaks turned into
  // blanks.
  const QString text = lines.join(QStringLiteral("\r\n"));
  QString out;
  out.reserve(text.size() + text.size() / 8);
  bool inTag = false;
  for (QChar ch : text) {
    switch (ch.unicode()) {
      case 0:
        out += u' ';
        break;
      // Line feeds separate the lines of out for the split below, so those of the source must go;
      // the break is taken from the carriage return.
      case u'\n':
      case 0xAD:
        break;
      case u'\r':
        // The first break leaves a blank at the end of out, so further ones add nothing: "a", two
        // breaks and "b" give a single U+007F.
        if (!out.endsWith(u' ')) {
          if (inTag) {
            out += u' ';
          } else {
            out += kKeptBreak;
            out += u' ';
          }
        }
        break;
      case u'<':
        inTag = true;
        out += u'\n';
        out += ch;
        break;
      case u'>':
        inTag = false;
        out += ch;
        out += u'\n';
        break;
      default:
        out += ch;
        break;
    }
  }
  StatusLog(QStringLiteral("Deleting Blank Lines that are of zero length"));
  lines.clear();
  for (QString line : out.split(u'\n')) {
    if (line.isEmpty()) continue;
    line.replace(QChar(0xA0), u' ');
    lines << line;
  }
  // Must follow the split, as the block markers are recognised only where a line begins with them.
  DeleteConditionalComments(lines);
}

void FixFormatStyles(QStringList& lines) {
  StatusLog(QStringLiteral("Preparing HTML/XML"));
  QStringList out;
  // Declared outside the loop because a section can begin on one line and end on a later one.
  bool keeping = false;
  for (const QString& line : std::as_const(lines)) {
    QString current;
    for (qsizetype i = 0; i < line.size(); ++i) {
      const QChar ch = line[i];
      // The code is only looked at here; both its characters are still copied to the output.
      if (ch == u'\\' && i + 1 < line.size()) {
        const QChar code = line[i + 1];
        if (code == u'+')
          keeping = false;
        else if (code == u'-' || code == u'=')
          keeping = true;
      }
      if (ch == kKeptBreak) {
        if (keeping) {
          out << current;
          current.clear();
        }
        continue;
      }
      current += ch;
    }
    out << current;
  }
  for (qsizetype i = out.size() - 2; i >= 1; --i) {
    if (!IsDocumentFlowControl(out[i])) continue;
    if (i + 1 < out.size() && Trim(out[i + 1]).isEmpty()) out.removeAt(i + 1);
    if (Trim(out[i - 1]).isEmpty()) {
      out.removeAt(i - 1);
      // The flow control line has moved up by one. Following it keeps the loop from meeting it
      // again and taking a second blank line on either side.
      --i;
    }
  }
  lines = out;
}

bool ConvertHtml2QelRoutine(QStringList& lines, QStringList& problems, TNotePtr associatedBible) {
  problems.clear();
  THtmlRun run;
  run.associatedBible = associatedBible;
  run.width = kHtmlLineWidth;
  FormatCommands(lines);
  // The reader's replacement list of the user data folder.
  lines = ReplaceStrings(lines.join(QStringLiteral("\r\n")), ntUndefined, kDefaultNotePtr)
              .split(QStringLiteral("\r\n"));
  ProcessHtml(lines, problems, run);
  FixFormatStyles(lines);
  // Only unknown names make this false. Unmatched tags and bad characters show in the problem list
  // alone, so ConvertHtml2Qel judges by the list instead.
  bool result = true;
  std::sort(run.undefinedEntities.begin(), run.undefinedEntities.end());
  std::sort(run.undefinedTags.begin(), run.undefinedTags.end());
  for (const QString& name : std::as_const(run.undefinedEntities)) {
    problems << QStringLiteral("Undefined MetaCode - ") + name;
    result = false;
  }
  for (const QString& name : std::as_const(run.undefinedTags)) {
    problems << QStringLiteral("Undefined Command - ") + name;
    result = false;
  }
  if (!run.index.isEmpty()) {
    QStringList index = {QStringLiteral("$$$ 0"), QStringLiteral("$Index")};
    index += run.index;
    lines = index + lines;
  }
  // An italic end met at once by an italic start cancels out: "\@a\@\@b\@" becomes "\@ab\@".
  for (QString& line : lines) line.remove(QStringLiteral("\\@\\@"));
  return result;
}

bool ConvertHtml2Qel() {
  ToolsLog(QStringLiteral("Convert Html/Xml to Qel - Starting"), 0);
  AutoFormatApocryphaCheck();
  QString source;
  QString controlFiles;
  if (SystemTools != nullptr) {
    // Despite its name, this is used as the path of the file to load.
    source = WithoutDelimiter(SystemTools->SourceFolder);
    controlFiles = WithoutDelimiter(SystemTools->ControlFilesPath);
  }
  const QString destination = DestinationOf(source);

  QStringList lines;
  lines.reserve(100000);
  const QString log = UDPath + kLog;
  // This is also the way out when SystemTools is null, since source is then empty.
  if (source.isEmpty() || !LoadHtmlFile(lines, source)) {
    const QString problem = QStringLiteral("Unabled to open file ") + source;
    ToolsLog(problem, 3);
    // The problem log is what the conversion dialog shows: without it a
    // misspelt source would end as if it had been converted.
    (void)SaveToFile({problem}, log);
    return false;
  }

  QStringList problems;
  TNotePtr bible = DefaultVersion;
  // Kept apart because ConvertHtml2QelRoutine clears the list it is given; the two are joined
  // after the call.
  QStringList found;
  // A folder there is the tools' control folder (the conversion dialog
  // always gives the user data folder), which names no Bible.
  if (!controlFiles.isEmpty() && !QFileInfo(controlFiles).isDir()) {
    const TNotePtr named = FindModulePtr(controlFiles);
    if (named >= 0) {
      bible = named;
    } else {
      found << QStringLiteral("Associated Bible Version does not exist <") + controlFiles + QLatin1Char('>');
    }
  }
  (void)ConvertHtml2QelRoutine(lines, problems, bible);
  problems = found + problems;

  lines = FormatOrphans(lines.join(QStringLiteral("\r\n"))).split(QStringLiteral("\r\n"));
  // A failed save becomes a problem, so it reaches the log and makes the result false.
  if (!SaveToFile(lines, destination)) problems << QStringLiteral("Unable to save ") + destination;

  problems.sort();
  problems.removeDuplicates();
  for (const QString& problem : std::as_const(problems)) ToolsLog(problem, 3);
  // A log left by an earlier run would otherwise pass for the outcome of this one.
  if (problems.isEmpty()) {
    (void)FileDelete(log);
  } else {
    (void)SaveToFile(problems, log);
  }
  ToolsLog(QStringLiteral("Convert Html/Xml to Qel Finished"), 0);
  return problems.isEmpty();
}

void InitialHtml2Qel() {
  RegisterToolRoutine(kToolHtmlImport, [] { (void)ConvertHtml2Qel(); });
}
