/*
 * Collects brace-enclosed footnotes from merged note lines, sorts them and checks the order of
 * their references. ExtractFootnotes walks the lines character by character and turns each closed
 * footnote into one string: well-formed reference footnotes get a GetSortKey prefix, the others
 * start with a blank or "{", which settles their place in the sort. Only after sorting is the
 * prefix cut off up to "$$", and FootNoteSortCheck then runs over the visible lines. The tool
 * routine gets the merged lines and the output folder from the note-set helpers that the index
 * builder uses too.
 */
#include "compiler/BMExFtnt.h"

#include <QFileInfo>
#include <algorithm>
#include <array>

#include "compiler/BMFmtNdx.h"
#include "compiler/SystemTools.h"
#include "core/DLLMisc.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "modules/NoteCatalogue.h"

namespace {

constexpr int kToolExtractFootnotes = 23;
constexpr int kPartWidth = 7;

// The characters of `blanks` read as blanks, the ends trimmed.
QString Blanked(QString text, const QString& blanks) {
  // Replaced one for one, so "012,013" stays two numbers, "012 013", instead of running together.
  for (QChar& ch : text) {
    if (blanks.contains(ch)) ch = QLatin1Char(' ');
  }
  return text.trimmed();
}

// One pass turns four blanks into two, so the replacement repeats until no pair is left.
QString WithoutDoubleBlanks(QString text) {
  while (text.contains(QStringLiteral("  "))) text.replace(QStringLiteral("  "), QStringLiteral(" "));
  return text;
}

// The part as the key holds it: three characters get " 000", then at most
// seven characters.
QString KeyPart(QString part) {
  // After FixNumbers a lone number has three characters; "012" becomes "012 000" and so sorts
  // before the range "012 013".
  if (part.size() == 3) part += QStringLiteral(" 000");
  // The cut keeps a long part from pushing later fields out of column: "012 013 014" ends as "012
  // 013". Parts of other short lengths are not filled up.
  return part.left(kPartWidth);
}

}  // namespace

QString FixNumbers(const QString& text) {
  QString result = text;
  qsizetype end = result.size();
  // Works from the right, so inserted zeros shift only text already dealt with: "7:12" becomes
  // "7:012", then "007:012". Runs of three or more digits stay as they are.
  while (end > 0) {
    if (!result.at(end - 1).isDigit()) {
      --end;
      continue;
    }
    qsizetype start = end;
    while (start > 0 && result.at(start - 1).isDigit()) --start;
    const qsizetype length = end - start;
    if (length == 1) result.insert(start, QStringLiteral("00"));
    if (length == 2) result.insert(start, QStringLiteral("0"));
    end = start;
  }
  return result;
}

bool SkipFootnote(const QString& text) {
  if (text.size() < 4 || !QStringLiteral("AEKL").contains(text.at(1))) return false;
  // The last character is left out because it is the closing brace.
  for (qsizetype k = 2; k < text.size() - 1; ++k) {
    if (!text.at(k).isDigit()) return false;
  }
  return true;
}

QString GetSortKey(const QString& text) {
  QString title;
  std::array<QString, 3> parts;  // l., c., and s. v. fr. ext. int.
  QString bracketed;
  QString reference;
  QString flags;
  bool partFound = false;
  // Words before the first part or bracket form the title. A part label also consumes the word
  // after it, and a long word with ":" is the reference and ends the scan. For example "Abc l.
  // 007. c. 012, Xyz:001:002}" gives "Abc007 000012 000000 000Xyz:001:002$$~2~ 012,".
  for (int n = 1;; ++n) {
    const QString word = Token(text, n);
    if (word.isEmpty()) break;
    int part = -1;
    if (word == QLatin1String("l.")) part = 0;
    if (word == QLatin1String("c.")) part = 1;
    // These labels share one slot, so when several occur the last one supplies the value.
    for (const char* section : {"s.", "v.", "fr.", "ext.", "int."}) {
      if (word == QLatin1String(section)) part = 2;
    }
    if (part >= 0) {
      const QString next = Token(text, ++n);
      parts[static_cast<size_t>(part)] = Blanked(next, QStringLiteral(".,-"));
      // A part whose value lacks its final "." is flagged with the slot number, 1 to 3; flag 4
      // marks other words found after the first part.
      if (!next.endsWith(QLatin1Char('.')))
        flags += QLatin1Char('~') + QString::number(part + 1) + QStringLiteral("~ ") + next;
      partFound = true;
    } else if (word.startsWith(QLatin1Char('('))) {
      bracketed = Blanked(word, QStringLiteral("(),-"));
      partFound = true;
    } else if (word.contains(QLatin1Char(':')) && word.size() > 6) {
      reference = Blanked(word, QStringLiteral("},-"));
      break;
    } else if (!partFound) {
      title += Blanked(word, QStringLiteral("{"));
    } else if (!word.contains(QLatin1String("Internet"))) {
      flags += QStringLiteral("~4~ ") + word;
    }
  }
  QString key = title;
  // A missing part still fills its seven characters as "000 000", so the parts behind it line up
  // between keys.
  for (const QString& part : parts) key += KeyPart(part.isEmpty() ? QStringLiteral("000") : part);
  key += bracketed.isEmpty() ? QString() : KeyPart(bracketed);
  return key + reference + QStringLiteral("$$") + flags;
}

void FootNoteSortCheck(QStringList& lines) {
  QString previousHead;
  QString previousReference;
  bool havePrevious = false;
  for (QString& line : lines) {
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0) continue;
    const qsizetype firstComma = line.indexOf(QLatin1Char(','));
    const qsizetype secondComma = firstComma < 0 ? -1 : line.indexOf(QLatin1Char(','), firstComma + 1);
    const QString head = secondComma < 0 ? QString() : line.left(secondComma + 1);
    // Without a blank before the colon lastIndexOf gives -1, and the word starts at 0.
    const qsizetype start = line.lastIndexOf(QLatin1Char(' '), colon) + 1;
    qsizetype end = colon;
    while (end < line.size() && line.at(end) != QLatin1Char(' ') && line.at(end) != QLatin1Char('}')) ++end;
    const QString reference = line.mid(start, end - start);
    // Lines without a head (fewer than two commas) form no group.
    if (havePrevious && !head.isEmpty() && head == previousHead &&
        !line.contains(QLatin1String("Internet"))) {
      // Only the common length is compared, so a reference that merely breaks off earlier than the
      // previous one does not count as going back.
      const qsizetype length = std::min(reference.size(), previousReference.size());
      if (reference.left(length) < previousReference.left(length)) line += QStringLiteral(" ??? ");
    }
    // A marked line also becomes the new yardstick: after 005, 003, 004 only 003 is marked,
    // because 004 is compared with 003.
    previousHead = head;
    previousReference = reference;
    havePrevious = true;
  }
}

QStringList ExtractFootnotes(const QStringList& lines, const std::function<void(const QString&, int)>& log) {
  QStringList found;
  // Stands as the note number until the first header line has been read.
  QString note = QStringLiteral("00000");
  int lineNumber = 0;
  int noteLine = 0;
  QString footnote;
  bool open = false;

  const auto store = [&](QString text) {
    // Padding comes before the key is built, since the sort compares text and "12" would otherwise
    // come before "7".
    text = FixNumbers(WithoutDoubleBlanks(text));
    // Read when the brace closes, so the place names the line where the footnote ends. It is added
    // after FixNumbers, and its own numbers stay unpadded.
    const QString place = QLatin1Char(' ') + note + QLatin1Char(':') + QString::number(noteLine) +
                          QLatin1Char('/') + QString::number(lineNumber);
    const bool reference = text.contains(QLatin1String("{*"));
    // References that mention "Internet" need no ":" and take the normal path below.
    if (reference && !text.contains(QLatin1Char(':')) && !text.contains(QLatin1String("Internet"))) {
      found << QLatin1Char(' ') + text + place + QStringLiteral(" *** ERROR-1");
    } else if (reference || !text.contains(QLatin1Char(':'))) {
      // Drops the brace and the "*" or "?" behind it; the closing brace stays in the text.
      const QString rest = text.mid(2).trimmed();
      if (text.size() > 1 && text.at(1) == QLatin1Char('*')) {
        found << GetSortKey(rest) + QLatin1Char('{') + rest + QStringLiteral(" *") + place;
      } else if (text.size() > 1 && text.at(1) == QLatin1Char('?')) {
        found << QLatin1Char('{') + rest + QStringLiteral(" ?") + place;
      } else {
        found << text + place;
      }
    } else {
      found << QLatin1Char(' ') + text + QLatin1Char('*') + place + QStringLiteral(" *** ERROR-2");
    }
  };

  for (const QString& line : lines) {
    ++lineNumber;
    if (lineNumber % 1000 == 0) ToolsStatus(QStringLiteral("Line: ") + QString::number(lineNumber));
    // A line without a leading blank starts a note. A footnote that is still open stays open
    // across it.
    if (!line.startsWith(QLatin1Char(' '))) {
      note = line.left(5);
      noteLine = 0;
      continue;
    }
    ++noteLine;
    // The line end counts as a blank, so words on either side do not join; surplus blanks go in
    // store.
    if (open) footnote += QLatin1Char(' ');
    if (line.contains(QLatin1String(">>")) && !line.contains(QLatin1String(">>}")))
      log(QStringLiteral("Invalid Xref at: ") + QString::number(lineNumber) + QLatin1Char(' ') + line, 3);
    // Column 0 is the blank that marks a text line, so the scan starts behind it.
    for (qsizetype k = 1; k < line.size(); ++k) {
      const QChar ch = line.at(k);
      if (ch == QLatin1Char('{')) {
        if (open) {
          log(QStringLiteral("Double {...{ at: ") + note + QLatin1Char(':') + QString::number(noteLine) +
                  QLatin1Char(' ') + footnote + QStringLiteral(" <") + line + QLatin1Char('>'),
              3);
        }
        // A second "{" starts afresh, and the text gathered since the first one is dropped.
        footnote = QStringLiteral("{");
        open = true;
      } else if (ch == QLatin1Char('}')) {
        if (!open) {
          log(QStringLiteral("Missing {...at: ") + note + QLatin1Char(':') + QString::number(noteLine), 3);
          continue;
        }
        footnote += QLatin1Char('}');
        open = false;
        // Plain markers and footnotes holding "#" or a backslash are left out of the list.
        if (!SkipFootnote(footnote) && !footnote.contains(QLatin1Char('#')) &&
            !footnote.contains(QLatin1Char('\\')))
          store(footnote + QLatin1Char(' '));
      } else if (open) {
        footnote += ch;
      }
    }
  }

  // Compares by character code: error lines come first through their leading blank, then keyed
  // references whose title starts with an ASCII letter or digit, then lines starting with "{".
  std::sort(found.begin(), found.end());
  for (QString& line : found) {
    const qsizetype key = line.indexOf(QLatin1String("$$"));
    // The flags stand behind "$$" and therefore stay visible at the front of the line.
    if (key >= 0) line.remove(0, key + 2);
  }
  FootNoteSortCheck(found);
  return found;
}

bool ExtractFootnotesFromNoteSet() {
  TSystemTools& tools = *SystemTools;
  const std::optional<TNoteModule> module = ToolNoteSetWithControlFolder();
  // The helper has already logged the reason, so nothing is added here.
  if (!module) return false;
  const QStringList lines = MergeNote(*module);
  const QStringList footnotes =
      ExtractFootnotes(lines, [&tools](const QString& text, int level) { tools.SysLog(text, level); });
  const QString file = MakePath(module->noteControlPath) + QStringLiteral("Footnote.Dat");
  if (!SaveToFile(footnotes, file, false)) {
    tools.SysLog(QStringLiteral("Unable to write ") + file, 3);
    return false;
  }
  tools.SysLog(QStringLiteral("Footnotes extracted: ") + QString::number(footnotes.size()) +
                   QStringLiteral(" to ") + file,
               0);
  return true;
}

void InitialBMExFtnt() {
  // The result is dropped because failures have been logged by then.
  RegisterToolRoutine(kToolExtractFootnotes, [] { (void)ExtractFootnotesFromNoteSet(); });
}
