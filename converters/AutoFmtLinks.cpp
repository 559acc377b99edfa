/*
 * Turns a note's "#" lines, bare verse numbers, commentary abbreviations and numbered index lines
 * into the link notation of the notes. The steps are free functions without shared state: some
 * change the line list in place, others take the whole text and return a changed copy. An empty
 * book or reference, or a missing replacement list, ends its step early.
 * AddBookAndChapterToNoteHyperlinks searches for "\\#", so it has to run before
 * StripVerseHyperLinks or ExpandCommentaryReferences, which take that code out.
 */
#include "converters/AutoFmtLinks.h"

#include <QFile>
#include <algorithm>

#include "compiler/BMVersion.h"
#include "converters/AutoFmtRefs.h"
#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "platform/ProgramEnvironment.h"

namespace {

constexpr QChar kBlank(u' ');
const QString kLink = QStringLiteral("\\\\");
const QString kLinkOpen = QStringLiteral("\\\\#");

QString RightTrimmed(QString text) {
  while (text.endsWith(kBlank)) text.chop(1);
  return text;
}

// Replaces every `find` by `replacement`; with `atLineStart` (`atLineEnd`)
// the leading (trailing) blank of both also matches a line break. The text
// is framed by a line break at each end so that its first and last lines
// count too.
void ReplaceAll(QString& text, const QString& find, const QString& replacement) {
  text.replace(find, replacement);
  // A leading blank also stands for a line start: " foo" with " bar" turns "\nfoo" into "\nbar".
  // The replacement keeps the break, so the character taken off below is the one put in front
  // here.
  if (find.startsWith(kBlank)) {
    const QString r = replacement.startsWith(kBlank) ? u'\n' + replacement.mid(1) : u'\n' + replacement;
    text.prepend(u'\n');
    text.replace(u'\n' + find.mid(1), r);
    text.remove(0, 1);
  }
  // A line end is recognised by its "\r", so inner lines match only where the text has "\r\n"
  // breaks.
  if (find.endsWith(kBlank)) {
    const QString r = replacement.endsWith(kBlank) ? replacement.chopped(1) + u'\r' : replacement + u'\r';
    text.append(u'\r');
    text.replace(find.chopped(1) + u'\r', r);
    text.chop(1);
  }
}

}  // namespace

void FormatVerseLinks(QStringList& lines) {
  // Gives "#" lines at the top of the note a line to attach to; it is dropped again below if it
  // stayed empty.
  lines.prepend(QString());
  QString collected;
  for (qsizetype i = lines.size() - 1; i >= 0; --i) {
    if (lines[i].trimmed().startsWith(u'#')) {
      QString references = lines[i];
      references.replace(u'#', kBlank);
      // The walk goes upwards, so a line is put in front of those already collected: "#Joh 3:16"
      // and "#Ro 5:8" under "text" end as "text {\\#Joh 3:16 Ro 5:8\\}".
      collected = references.trimmed() + kBlank + collected;
      lines.removeAt(i);
    } else if (!collected.isEmpty()) {
      lines[i] =
          RightTrimmed(lines[i]) + QStringLiteral(" {\\\\#") + collected.trimmed() + QStringLiteral("\\\\}");
      collected.clear();
    }
  }
  if (!lines.isEmpty() && lines.first().isEmpty()) lines.removeFirst();
}

void AddBookAndChapterToNoteHyperlinks(QStringList& lines, TNotePtr module, int32_t noteNumber) {
  QString book;
  QString chapter;
  CommentaryBookAndChapter(NTS, module, noteNumber, book, chapter);
  if (book.isEmpty()) return;
  for (QString& line : lines) {
    qsizetype end = line.size();
    // From the right, so that putting in a longer link moves only text that has already been
    // passed.
    for (qsizetype p = line.size() - 1; p >= 0; --p) {
      const QStringView here = QStringView(line).mid(p);
      if (here.startsWith(kLinkOpen)) {
        const QString part = line.mid(p + kLinkOpen.size(), end - p - kLinkOpen.size());
        // Digits and reference signs alone make a bare verse. "\\#Joh 3:16\\" yields the part
        // "Joh" and is left as it is.
        const bool verseOnly = !part.isEmpty() && std::all_of(part.cbegin(), part.cend(), [](QChar c) {
          return (c >= u'0' && c <= u'9') || QStringView(u"\\#:.,").contains(c);
        });
        if (verseOnly) {
          // With book "Ge" and chapter "1", "\\#5-7\\" gives the part "5" and becomes "\\#Ge
          // 1:5-7\\". A part with "." or ":" brings its own chapter and gains the book alone.
          const bool hasChapter = part.contains(u'.') || part.contains(u':');
          const QString rebuilt = kLinkOpen + book + kBlank + (hasChapter ? part : chapter + u':' + part);
          line.replace(p, end - p, rebuilt);
        }
      }
      if (here.startsWith(kLink) || line[p] == kBlank || line[p] == u'-') end = p;
    }
  }
}

QString StripVerseHyperLinks(const QString& text) {
  QString result = text;
  // The search resumes at the same position because the text after the removed code has moved
  // there. A link that is never closed loses just its opening code.
  for (qsizetype at = result.indexOf(kLinkOpen); at >= 0; at = result.indexOf(kLinkOpen, at)) {
    result.remove(at, kLinkOpen.size());
    const qsizetype close = result.indexOf(kLink, at);
    if (close >= 0) result.remove(close, kLink.size());
  }
  return result;
}

QString ExpandCommentaryReferences(const QString& text, int32_t noteNumber) {
  // The prefix makes the abbreviation begin a word, so the "v." in "Rev." is not taken for a
  // verse.
  static const QStringList prefixes = {QStringLiteral(" "), QStringLiteral("("), QStringLiteral("\n")};
  static const QStringList abbreviations = {QStringLiteral("ver."), QStringLiteral("vers."),
                                            QStringLiteral("v."), QStringLiteral("vv.")};
  const QString beforeLink = kBlank + kLink;
  QString t = text;
  // Has to come before the links are unwrapped: afterwards "v. \\#Ge 1:5\\" would read "v. Ge 1:5"
  // and beforeLink could not match.
  for (const QString& p : prefixes) {
    for (const QString& a : abbreviations) t.replace(p + a + beforeLink, beforeLink);
  }
  t = StripVerseHyperLinks(t);
  QString reference = VrsToRef(VSN, DefaultVersion, noteNumber, 2);
  if (reference.isEmpty()) return t;
  reference.replace(u':', kBlank);
  // For the reference "Ge 1:5", x is " Ge." and y is "  Ge. 1:". So " chap. 3" becomes "  Ge. 3",
  // its own number serving as the chapter, and " v. 7" becomes "   Ge. 1: 7".
  const QString x = kBlank + Token(reference, 1) + u'.';
  const QString y = kBlank + x + kBlank + Token(reference, 2) + u':';
  for (const QString& p : prefixes) {
    t.replace(p + QStringLiteral("chap."), p + x);
    for (const QString& a : abbreviations) {
      t.replace(p + a + beforeLink, beforeLink);
      t.replace(p + a, p + y);
    }
  }
  return t;
}

QString ReplaceStrings(const QString& text, uint8_t noteType, TNotePtr moduleIndex) {
  const QString listName = QStringLiteral("Replace.Lst");
  const QString file =
      noteType == ntUndefined ? UDPath + listName : GetFileNameForList(noteType, moduleIndex, listName);
  QStringList list;
  if (!QFile::exists(file) || !LoadFromFileEx(list, file)) return text;
  // The list is applied in sorted order; the reader's file is left as it
  // was written.
  std::stable_sort(list.begin(), list.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  QString result = text;
  for (const QString& line : list) {
    const QString find = Token(line, 1);
    const QString replacement = Token(line, 2);
    // A replacement that holds its search text, such as "vv" for "v", would match again and
    // lengthen the text whenever the note is formatted anew.
    if (find.isEmpty() || replacement.isEmpty() || replacement.contains(find)) continue;
    ReplaceAll(result, find, replacement);
  }
  return result;
}

// Capitals are lowered before the chain titles are put in, so the titles keep the case they have
// in the chain file.
void FormatTopicalIndex(QStringList& lines, const QString& abbreviation) {
  const bool themes = CompareModuleAbr(abbreviation, QStringLiteral("_Themes")) == 0;
  const bool themeIndex = CompareModuleAbr(abbreviation, QStringLiteral("_ThemeIndex")) == 0;
  if (!themes && !themeIndex) return;
  if (themes) {
    if (!lines.isEmpty() && lines.first().trimmed() == QLatin1String("\\=")) lines.removeFirst();
    for (qsizetype i = 0; i < lines.size(); ++i) {
      QString& line = lines[i];
      // The first line left after the "\=" code is treated as the heading: it gets em dashes and
      // keeps its capitals.
      if (i == 0) {
        line.replace(u'-', QChar(0x2014));
        continue;
      }
      line.replace(QLatin1String("SEE"), QLatin1String("See"));
      line.remove(QLatin1String("\\\\("));
      line.replace(QLatin1String(")\\\\"), QLatin1String(")"));
      // From the right, so that the letter before still has its old case: "LORD" becomes "Lord",
      // where a forward walk would give "LoRd". Two capital I's side by side stay, as in "II".
      for (qsizetype k = line.size() - 1; k >= 1; --k) {
        if (line[k].isUpper() && line[k - 1].isUpper() && !(line[k] == u'I' && line[k - 1] == u'I')) {
          line[k] = line[k].toLower();
        }
      }
    }
  } else if (lines.isEmpty() || lines.first().trimmed() != QLatin1String("\\=")) {
    lines.prepend(QStringLiteral("\\="));
  }

  const QString chainFile = Platform::CurrentProgramEnvironment()
                                .Setting(QStringLiteral("ChainIndexFile"))
                                .value_or(QStringLiteral("w:\\ToDo\\KeldarChainIndex.Txt"));
  // Without the chain file this list stays empty, and the numbered lines get the "Index Too Large"
  // mark.
  QStringList chain;
  if (QFile::exists(chainFile)) (void)LoadFromFileEx(chain, chainFile);
  for (QString& line : lines) {
    QString unslashed = line;
    unslashed.replace(u'\\', kBlank);
    bool ok = false;
    // The second token is joined on so that text after a number rules the line out: "5 loaves"
    // gives "5loaves", which is no number.
    const int32_t number = (Token(unslashed, 1) + Token(line, 2)).toInt(&ok);
    if (!ok) continue;
    if (number < 1 || number > chain.size()) {
      line += QStringLiteral(" *** Index Too Large");
      continue;
    }
    // Entry 1 is the first line of the file; the first six characters of an entry are left out of
    // the title.
    const QString title = chain[number - 1].mid(6).trimmed();
    line = themes ? title + QStringLiteral(" {\\\\See ") + QString::number(number) + QStringLiteral("\\\\}")
                  : title + QStringLiteral(" {\\\\See Themes on ") + QString::number(number) +
                        QStringLiteral("\\\\}");
  }
  if (themeIndex) {
    for (QString& line : lines) {
      const QString trimmed = line.trimmed();
      if (trimmed.startsWith(u'#')) {
        line = QStringLiteral("\\!cf.\\! {\\\\") + trimmed + QStringLiteral("\\\\}");
      } else if (line.startsWith(QLatin1String("cf "))) {
        line = QStringLiteral("\\!cf.\\! ") + line.mid(3);
      }
    }
  }
  // From the end, so that removing a line does not shift the pairs still to be compared.
  for (qsizetype i = lines.size() - 1; i >= 1; --i) {
    if (lines[i].isEmpty() && lines[i - 1].startsWith(kLink)) lines.removeAt(i);
  }
}
