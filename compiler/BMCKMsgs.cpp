/*
 * Compares two message files by reducing them to sorted lists of headers with line counts and
 * walking the lists side by side like a merge. PrepareUnicodeMessageFile drives it: LoadMessages
 * sorts, tidies and counts, the walk names missing, extra and misshapen sections, and the full
 * lines are consulted again for hot keys and "$" marks. The walk relies on both lists having been
 * ordered by the same SortCompare. Problems that bar the file are summed in one error count, and
 * WriteCheckLine runs only while that count is zero, on the file as saved to disk.
 */
#include "compiler/BMCKMsgs.h"

#include <QFileInfo>
#include <algorithm>

#include "compiler/SystemTools.h"
#include "core/IoLib.h"
#include "core/MessageIds.h"
#include "core/MessageReads.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "platform/PathResolver.h"

namespace BMCKMsgs {

namespace {

const QString kZEndHeader = QStringLiteral("_ZEnd");
const QString kEndMark = QStringLiteral("/*");
const QString kMainFormHeader = QStringLiteral("_FormLumveraBibleParentForm");

// Tool log levels.
constexpr int kLogBoth = 1;
constexpr int kLogError = 3;

// Without a current sink the text is dropped, but the callers still count their errors, so a
// result does not depend on an open log.
void Log(const QString& text, int level) {
  if (ToolLogSink* sink = CurrentToolLogSink()) sink->SysLog(text, level);
}

bool IsHeader(const QString& line) {
  return line.startsWith(QLatin1Char('_'));
}
bool IsComment(const QString& line) {
  return line.startsWith(QLatin1String("//"));
}

QString FirstToken(const QString& line) {
  return line.section(QLatin1Char(' '), 0, 0);
}

// Where a header stands in message order: its id, or between the last
// message and the check line for a name the catalogue does not know.
int Rank(const QString& header) {
  // mid(1) drops the underscore. Known ids give even ranks and unknown names share one odd rank,
  // so the two cannot collide: id 7 gives 14, while with 500 messages an unknown name would give
  // 999.
  const QString name = FirstToken(header).mid(1);
  const int id = MessageIdForName(name);
  return id > 0 ? 2 * id : 2 * kMessageCount - 1;
}

// The part of a line before its comment, "&&" (a literal ampersand) removed.
QString HotKeyText(const QString& line) {
  QString text = line;
  const int comment = text.indexOf(QLatin1String("//"));
  if (comment >= 0) text.truncate(comment);
  // Removed before a caller looks for "&", so that "Save && &Exit" has E as its hot key.
  text.remove(QStringLiteral("&&"));
  return text;
}

int FindHeader(const QStringList& lines, const QString& header) {
  const QString name = FirstToken(header);
  for (int i = 0; i < lines.size(); ++i) {
    if (IsHeader(lines[i]) && FirstToken(lines[i]) == name) return i;
  }
  return -1;
}

// The next line of a section from `index` on that is no comment; -1 at the
// next header or the end.
int NextContentLine(const QStringList& lines, int index) {
  for (int i = index; i < lines.size(); ++i) {
    if (IsHeader(lines[i])) return -1;
    if (!IsComment(lines[i])) return i;
  }
  return -1;
}

void LogUsage() {
  const char* usage[] = {
      "Usage: put the translated message file beside the English one, named",
      "\"Messages.\" and the language id, and name it in the source box:",
      "  DUT Dutch       Messages.DUT",
      "  ENG English     Messages.ENG",
      "  FRE French      Messages.FRE",
      "  GER German      Messages.GER",
      "  ITY Italian     Messages.ITY",
      "  POR Portuguese  Messages.POR",
      "  RUS Russian     Messages.RUS",
      "  SPA Spanish     Messages.SPA",
      "  UKR Ukrainian   Messages.UKR",
      "Errors are written to Tools.Err.",
  };
  for (const char* line : usage) Log(QString::fromLatin1(line), kLogBoth);
}

void LogNotWritten(const QString& target) {
  Log(QStringLiteral("Message file not written: ") + target, kLogError);
}

// Writes the check line of a file that passed, and reads it back as the
// catalogue will. False when the file was not written or does not read back.
bool WriteCheckLine(const QString& target) {
  // Read again from disk, because the caller has saved the sorted text there. The first
  // MsgVerifyCrc call is made for what it does to the lines, so its result is dropped; the second,
  // on the text read back, is the real test.
  QStringList lines;
  if (!LoadFromFileEx(lines, target)) {
    Log(QStringLiteral("Message file not found: ") + target, kLogError);
    return false;
  }
  (void)MsgVerifyCrc(lines);
  if (!SaveToFile(lines, target)) {
    LogNotWritten(target);
    return false;
  }
  QStringList raw;
  if (!LoadFromFileRaw(raw, target) || !MsgVerifyCrc(raw)) {
    MessageBox(QStringLiteral("Message file CRC corrupt: ") + target, mtError, 0, target);
    (void)SaveToFile(raw, target + QStringLiteral(".CRC"));
    return false;
  }
  Log(QStringLiteral("Message CRC updated."), kLogBoth);
  return true;
}

}  // namespace

uint8_t GetMessageClassForHeader(const QString& header) {
  // The place in this table, counted from 1, is the class number: "_FormMain" matches the third
  // prefix and gives 3. Callers compare that number with the mc constants, so entries must not be
  // reordered. No prefix begins another, so a header matches at most one.
  static const char* const prefixes[] = {"_Control", "_Error", "_Form",   "_Hint",    "_List",
                                         "_PopMenu", "_Query", "_Status", "_Warning", "_ZEnd"};
  for (int c = 0; c < 10; ++c) {
    if (header.startsWith(QLatin1String(prefixes[c]))) return static_cast<uint8_t>(c + 1);
  }
  return 0;
}

int SortCompare(const QString& a, const QString& b) {
  // Names matter only at equal rank, which gives unknown headers a fixed order among themselves.
  // The result is 0 only for identical first tokens.
  const int ra = Rank(a);
  const int rb = Rank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  const QString na = FirstToken(a);
  const QString nb = FirstToken(b);
  // Character codes compared one by one, the first difference decides.
  return na < nb ? -1 : (nb < na ? 1 : 0);
}

void SortMessageFile(QStringList& lines) {
  struct TSection {
    QString header;  // empty for the lines before the first header
    QStringList lines;
  };
  // Section 0 exists from the start, so back() is valid for the first line too. Comparing and
  // sorting begin at section 1, because section 0 has no header to rank.
  std::vector<TSection> sections(1);
  for (const QString& line : lines) {
    if (IsHeader(line)) sections.push_back(TSection{line, {}});
    sections.back().lines.append(line);
  }
  bool ascending = true;
  for (size_t i = 2; i < sections.size(); ++i) {
    if (SortCompare(sections[i - 1].header, sections[i].header) >= 0) ascending = false;
  }
  if (!ascending) {
    // A stable sort keeps each section whole and in its place among equals.
    std::stable_sort(sections.begin() + 1, sections.end(), [](const TSection& x, const TSection& y) {
      return SortCompare(x.header, y.header) < 0;
    });
    lines.clear();
    for (const TSection& section : sections) lines += section.lines;
  }
  // After the sort a neighbour can fail this test only by repeating a header. That is logged here
  // without being counted; the merge in PrepareUnicodeMessageFile counts a copy that the English
  // file lacks.
  for (size_t i = 2; i < sections.size(); ++i) {
    if (SortCompare(sections[i - 1].header, sections[i].header) >= 0)
      Log(QStringLiteral("Sort Error after ") + sections[i - 1].header, kLogError);
  }
}

bool LoadMessages(QStringList& lines, TMessageHeaders& headers, const QString& fileName) {
  headers.clear();
  if (!LoadFromFileEx(lines, fileName)) {
    Log(QStringLiteral("Message file not found: ") + fileName, kLogError);
    return false;
  }
  SortMessageFile(lines);
  for (QString& line : lines) {
    if (line.trimmed() == kEndMark) {
      line = kEndMark;
    } else {
      // The search starts at 1 because a comment in the first column needs no move. "   // note"
      // becomes "// note", while "Open // note" stays as it is. IsComment below looks at the first
      // column alone, so the count depends on this.
      const int comment = line.indexOf(QLatin1String("//"), 1);
      if (comment > 0 && line.left(comment).trimmed().isEmpty()) line = line.mid(comment);
    }
    if (IsHeader(line)) {
      headers.push_back(TMessageHeader{line.startsWith(kZEndHeader) ? kZEndHeader : FirstToken(line), 0});
      continue;
    }
    if (headers.empty() || IsComment(line)) continue;
    headers.back().count += 1;
    if (line.startsWith(kEndMark)) headers.back().count += kEndMarkCount;
  }
  return true;
}

void CheckForDuplicateHotKeys(const QStringList& english, const QStringList& target, const QString& header,
                              int& errors) {
  const int e0 = FindHeader(english, header);
  const int t0 = FindHeader(target, header);
  if (e0 < 0 || t0 < 0) return;
  QString used;
  int e = e0 + 1;
  int t = t0 + 1;
  // Both files advance by content lines, so their comment lines may differ. The English section
  // sets the length; once the target section ends, t stays -1, its text counts as empty and its
  // line number is given as 0.
  while (true) {
    e = NextContentLine(english, e);
    if (e < 0) break;
    if (t >= 0) t = NextContentLine(target, t);
    const QString englishText = HotKeyText(english[e]);
    const QString targetText = t >= 0 ? HotKeyText(target[t]) : QString();
    const QString lineNumber = QString::number(t >= 0 ? t + 1 : 0);
    const int amp = targetText.indexOf(QLatin1Char('&'));
    if (englishText.contains(QLatin1Char('&')) && amp < 0) {
      Log(QStringLiteral("Missing Hot Key at Line: ") + lineNumber + QStringLiteral(", for Message ") +
              header + QStringLiteral(" = ") + englishText + QStringLiteral(" -- ") + targetText,
          kLogError);
      ++errors;
    } else if (amp >= 0 && amp == targetText.size() - 1) {
      // This case has to come before the next one, which reads the character after the "&" and
      // would run past the end of the text.
      Log(QStringLiteral("Hot Key & at end of line ") + lineNumber + QStringLiteral(", for Message ") +
              header + QStringLiteral(" = ") + targetText,
          kLogError);
      ++errors;
    } else if (amp >= 0) {
      const QChar key = targetText.at(amp + 1).toUpper();
      if (used.contains(key)) {
        Log(QStringLiteral("Duplicate Hot Key at Line: ") + lineNumber + QStringLiteral(", for Message ") +
                header + QStringLiteral(" = ") + targetText,
            kLogError);
      } else {
        used += key;
      }
    }
    ++e;
    if (t >= 0) ++t;
  }
}

// Both lists are copies, so stripping comments does not reach the caller's. Lines are paired by
// their distance from the header, which works because the caller runs this only when no error was
// counted, and a differing size of this section is one.
int VerifyMessageComments(QStringList english, QStringList target) {
  StripComments(english);
  StripComments(target);
  const int e0 = english.indexOf(kMainFormHeader);
  const int t0 = target.indexOf(kMainFormHeader);
  if (e0 < 0 || t0 < 0) {
    Log(QStringLiteral("Missing Header: ") + kMainFormHeader, kLogError);
    return 1;
  }
  int problems = 0;
  for (int e = e0 + 1, t = t0 + 1; e < english.size() && !IsHeader(english[e]); ++e, ++t) {
    const QString targetLine = t < target.size() && !IsHeader(target[t]) ? target[t] : QString();
    if (english[e].contains(QLatin1Char('$')) && !targetLine.contains(QLatin1Char('$'))) {
      Log(QStringLiteral("Missing control descriptor on ") + targetLine, kLogError);
      ++problems;
    }
  }
  return problems;
}

bool PrepareUnicodeMessageFile(const QString& targetFile) {
  Log(QStringLiteral("Check QEL Messages, July 25, 2009"), kLogBoth);
  Log(QString(), kLogBoth);
  const QString english = Platform::ResolvePath(HDPath + QStringLiteral("Messages.Eng"));
  const QString target = Platform::ResolvePath(targetFile);
  const QString language = QFileInfo(target).suffix();
  if (language.size() != 3) {
    LogUsage();
    return true;
  }
  Log(QStringLiteral("English Message Path: ") + english, kLogBoth);
  Log(QStringLiteral("Processing Target Message path: ") + target, kLogBoth);

  QStringList englishLines, targetLines;
  TMessageHeaders englishHeaders, targetHeaders;
  const struct {
    const QString& file;
    QStringList& lines;
    TMessageHeaders& headers;
    const char* which;
  } files[] = {{english, englishLines, englishHeaders, "English"},
               {target, targetLines, targetHeaders, "Target"}};
  for (const auto& f : files) {
    if (!QFileInfo(f.file).isFile() || !LoadMessages(f.lines, f.headers, f.file)) {
      const QString text = QStringLiteral("BMCKMsgs.PrepareUnicodeMessageFile - ") + QLatin1String(f.which) +
                           QStringLiteral(" message File Not Found: ") + f.file;
      SignalContinue(text);
      Log(text, kLogError);
      return false;
    }
  }
  int errors = 0;
  // The target is written back in message order; one that cannot be written
  // gets no check line either.
  if (!SaveToFile(targetLines, target)) {
    LogNotWritten(target);
    ++errors;
  }
  // The revision is the second line after the first header, comment lines included: with the
  // header at index 3 it is index 5. A file too short for that gives an empty text.
  const auto revision = [](const QStringList& lines) {
    for (int i = 0; i < lines.size(); ++i) {
      if (IsHeader(lines[i])) return i + 2 < lines.size() ? lines[i + 2] : QString();
    }
    return QString();
  };
  if (revision(englishLines) != revision(targetLines)) {
    Log(QStringLiteral("Wrong Revision number for message file."), kLogError);
    ++errors;
  }

  size_t ei = 0, ti = 0;
  // Serves as the next header once a list has run out. The check line ranks behind the messages,
  // so the other list is then worked off alone, and a target that has no check line yet is not
  // reported for it.
  const TMessageHeader zend{kZEndHeader, 0};
  while (true) {
    const TMessageHeader& eh = ei < englishHeaders.size() ? englishHeaders[ei] : zend;
    const TMessageHeader& th = ti < targetHeaders.size() ? targetHeaders[ti] : zend;
    const int order = SortCompare(eh.header, th.header);
    if ((order <= 0 ? eh.header : th.header) == kZEndHeader) break;
    // English A, B, C against target A, C: B sorts before C, so B is logged as missing and only ei
    // moves on, then C meets C. With target A, A, C the second A sorts before B and is logged as
    // extra.
    if (order < 0) {
      Log(QStringLiteral("Missing Message ") + eh.header, kLogError);
      ++errors;
    } else if (order > 0) {
      Log(QStringLiteral("Extra or Duplicate Message ") + th.header, kLogError);
      ++errors;
    } else {
      const QString& name = eh.header;
      const uint8_t cls = GetMessageClassForHeader(name);
      int targetCount = th.count;
      if (eh.count == targetCount) {
        if (cls == mcForm || cls == mcPopMenu)
          CheckForDuplicateHotKeys(englishLines, targetLines, name, errors);
      } else {
        const QString mark = QStringLiteral(" \"/*\" for Message ") + name;
        // A count above 1000 carries an end mark. When just one file has it, that is logged and
        // 1000 is added or taken away, so the comparison below sees the sizes: 1004 against 3
        // becomes 1004 against 1003, still one apart because the mark's own line counts too.
        if (eh.count > kEndMarkCount && targetCount < kEndMarkCount) {
          Log(QStringLiteral("Missing End Of Message Indicator") + mark, kLogError);
          ++errors;
          targetCount += kEndMarkCount;
        } else if (eh.count < kEndMarkCount && targetCount > kEndMarkCount) {
          Log(QStringLiteral("Extraneous End Of Message Indicator") + mark, kLogError);
          ++errors;
          targetCount -= kEndMarkCount;
        }
        if (eh.count != targetCount) {
          if (cls == mcError || cls == mcList || cls == mcQuery || cls == mcWarning) {
            // In these classes a translation may differ in its number of lines, and it is an error
            // only when at most one line is there. With 1004 in English, a target of 1003 passes,
            // while 1001, the mark alone, does not.
            if (targetCount % kEndMarkCount <= 1) {
              Log(QStringLiteral("Incorrect Line Count for Message ") + name, kLogError);
              ++errors;
            }
          } else if (cls == mcControl || cls == mcForm || cls == mcHint || cls == mcPopMenu) {
            Log((targetCount > eh.count ? QStringLiteral("Too Many lines in Message ")
                                        : QStringLiteral("Missing lines in Message ")) +
                    name,
                kLogError);
            ++errors;
          }
        }
      }
    }
    if (order <= 0) ++ei;
    if (order >= 0) ++ti;
  }

  // The target must also serve every read the program makes of it (line
  // counts, end marks, reports closed), the rules the message tests hold the
  // English file to. An English file that does not serve them itself is no
  // program's file (a maker's draft): then it is the only measure.
  const QStringList englishFindings = CheckMessageReads(englishLines);
  if (englishFindings.isEmpty()) {
    for (const QString& finding : CheckMessageReads(targetLines)) {
      Log(QStringLiteral("Message does not fit the program: ") + finding, kLogError);
      ++errors;
    }
  } else {
    Log(QStringLiteral("English message file does not fit the program (") +
            QString::number(englishFindings.size()) +
            QStringLiteral(" findings): the target is compared with it alone."),
        kLogBoth);
  }
  if (errors == 0) errors += VerifyMessageComments(englishLines, targetLines);
  if (errors > 0) {
    Log(QStringLiteral("Message CRC not added due to errors. ") + QString::number(errors), kLogError);
  } else if (!WriteCheckLine(target)) {
    ++errors;
  }
  Log(QString(), kLogBoth);
  Log(QStringLiteral("Check QEL Messages Finished"), kLogBoth);
  return errors == 0;
}

}  // namespace BMCKMsgs

void InitialBMCKMsgs() {
  RegisterToolRoutine(kToolPrepareMessageFile, [] {
    // SystemTools is looked at when the tool runs, not when it is registered.
    if (SystemTools) (void)BMCKMsgs::PrepareUnicodeMessageFile(SystemTools->SourcePath.trimmed());
  });
}
