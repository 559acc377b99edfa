// The sermon formatter of the sermon collection.
#include <optional>

#include "converters/Sermonix.h"
#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/UniCode.h"
#include "display/Common.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/DLLVTxt.h"

namespace {

const QString kOpenQuote = QStringLiteral("“");
const QString kCloseQuote = QStringLiteral("”");
// In the text kBold is two backslashes, kItalic a backslash with "@" and kSmall a backslash with
// "!". The same code opens and closes its stretch of text.
const QString kBold = QStringLiteral("\\\\");
const QString kItalic = QStringLiteral("\\@");
const QString kSmall = QStringLiteral("\\!");

// The pairs act one after another, each on the result of those before it, so their order counts.
// The texts are read as UTF-8 because they hold typographic marks.
QString Replaced(QString text, std::initializer_list<std::pair<const char*, const char*>> pairs) {
  for (const auto& [find, replacement] : pairs)
    text = ReplaceString(text, QString::fromUtf8(find), QString::fromUtf8(replacement));
  return text;
}

bool IsBlank(const QString& line) {
  return Trim(line).isEmpty();
}

// The header's wording: codes, blanks, capitals, the minister's title, the
// Lord's Day, ordinal endings of dates and abbreviated months.
QString TidyHeader(QString h) {
  h = ReplaceString(h, QStringLiteral(".."), QStringLiteral("."));
  h.remove(kItalic);
  h.remove(kBold);
  h = DeCapitaliseText(RemoveExcessBlanks(h));
  // The added full stop may double one that is there already, and the first pair below reduces
  // "1870.." to "1870.". The header therefore ends in one full stop and "\!", which
  // FormatSermonixSermonHeaderDate relies on.
  h = kSmall + h + QStringLiteral(".") + kSmall;
  // "By Rev." first turns into "By Pastor", and only then can the next pair shorten "By Pastor
  // Sermonix" to "By Sermonix".
  h = Replaced(h, {{"..", "."},
                   {"The Rev.", "Pastor"},
                   {"By Rev.", "By Pastor"},
                   {"By Pastor Sermonix", "By Sermonix"},
                   {"Lord’S-Day", "Sunday"},
                   {"Lord’S Day", "Sunday"},
                   {"Lord’s-Day", "Sunday"},
                   {"Lord’s Day", "Sunday"},
                   {"Lord's Day", "Sunday"},
                   {"lord’s day", "Sunday"},
                   {"lord’s-day", "Sunday"}});
  for (const char* ending :
       {"St,", "Nd,", "Rd,", "Th,", "ST,", "ND,", "RD,", "TH,", "st,", "nd,", "rd,", "th,"})
    h = ReplaceString(h, QString::fromLatin1(ending), QStringLiteral(","));
  return Replaced(h, {{"Jan.", "January"},
                      {"Feb.", "February"},
                      {"Aug.", "August"},
                      {"Sep.", "September"},
                      {"Sept.", "September"},
                      {"Oct.", "October"},
                      {"Nov.", "November"},
                      {"Dec.", "December"}});
}

// "A Sermon" in front of "Delivered" or "Intended"; a published sermon is
// marked for review.
QString PublicationWording(QString h) {
  // PosText counts from 1 and gives 0 when the text is not found, hence the "- 1" wherever its
  // result serves as a QString index.
  if (PosText(QStringLiteral("Published"), h) == 0) {
    return Replaced(h, {{". Delivered", ". A Sermon Delivered"}, {". Intended", ". A Sermon Intended"}});
  }
  if (PosText(QStringLiteral("Sermon Published"), h) == 0) {
    // The star goes behind the six letters of "Sermon". It can move "Published" along, so that
    // word is searched again for the next insertion.
    if (const int sermon = PosText(QStringLiteral("Sermon"), h); sermon > 0) h.insert(sermon - 1 + 6, u'*');
    h.insert(PosText(QStringLiteral("Published"), h) - 1, QStringLiteral("A Sermon "));
  }
  return ReplaceString(h, QStringLiteral(". Delivered"), QStringLiteral(", Delivered"));
}

// The scripture text in bold codes and its reference in brackets.
QString ScriptureLine(QString v) {
  v = RemoveExcessBlanks(v);
  v.remove(kItalic);
  const qsizetype close = v.indexOf(kCloseQuote);
  QString reference = close < 0 ? v : Trim(v.mid(close + 1));
  QString text = (close < 0 ? QString() : v.left(close)) + kBold;
  text.replace(kOpenQuote, kBold);
  // Dashes are taken off one at a time, so "--" goes as well; the size test leaves at least one
  // character.
  while (reference.size() >= 2 && (reference.startsWith(u'-') || reference.startsWith(QStringLiteral("—"))))
    reference.remove(0, 1);
  reference.replace(u'.', u' ');
  reference = QStringLiteral("(") + Trim(reference) + QStringLiteral(")");
  reference.replace(QStringLiteral("Song of Solomon"), QStringLiteral("So"));
  return text + QLatin1Char(' ') + reference;
}

// The note pointer of "AV", when it is installed.
std::optional<TNotePtr> AuthorisedVersion() {
  if (!BibleCtl) return std::nullopt;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl->FindModule(QStringLiteral("AV"))) return std::nullopt;
  return BibleCtl->GetModuleNotePtr();
}

// The printed text of a verse of "AV", on one line; empty when it cannot be
// read.
QString VerseOf(const std::optional<TNotePtr>& bible, const QString& reference) {
  if (!bible) return {};
  const int32_t verse = ReferencePassageToVerseNumber(VSN, *bible, reference);
  if (verse <= 0) return {};
  HTPRT(VSN, *bible);
  QString text;
  // On any result but kVerseOk the text is dropped, and the caller then keeps the reference as it
  // was written. The paragraph codes and line ends go because the result must fit into one entry
  // of the line list.
  if (VerseTxt(VSN, *bible, verse, DisplayFlags, text, lsNone, true, {}, true, false) != kVerseOk) return {};
  text.remove(QStringLiteral("\\par "));
  text.remove(u'\r');
  text.remove(u'\n');
  return Trim(text);
}

// Accepts "\@12\@" or "\@12,13\@" and refuses "\@Grace\@": besides the codes only digits and the
// signs between numbers may occur.
bool IsVerseNumberToken(const QString& word) {
  if (!word.startsWith(kItalic)) return false;
  for (QChar ch : word)
    if (!QStringLiteral("0123456789\\@,.-").contains(ch)) return false;
  return true;
}

}  // namespace

int StartOfExposition(const QStringList& lines) {
  for (qsizetype i = lines.size() - 1; i >= 1; --i) {
    const QString start = lines[i].left(12);
    if (start.compare(QLatin1String("\\$Exposition"), Qt::CaseInsensitive) == 0 ||
        start.compare(QLatin1String("\\\\Exposition"), Qt::CaseInsensitive) == 0)
      return static_cast<int>(i);
  }
  return static_cast<int>(lines.size()) - 1;
}

bool IsExposition(const QStringList& lines) {
  // Without a heading StartOfExposition gives the last index, so a heading on the very last line
  // counts as none. An empty list gives -1 on both sides and so False.
  return StartOfExposition(lines) < lines.size() - 1;
}

QString FormatSermonixSermonHeaderDate(const QString& header) {
  QString h = ReplaceString(header, QStringLiteral("Newington "), QStringLiteral("Newington. "));
  qsizetype p = h.indexOf(QStringLiteral(", On "));
  if (p < 0) p = h.indexOf(QStringLiteral(". On "));
  const qsizetype d = h.indexOf(QStringLiteral("Delivered"));
  if (p < 0 || d < 0 || d >= p || h.size() < 3) return h;
  // Two signs change places in effect: the one before "On" becomes the full stop that ends the
  // header, and the old full stop becomes the comma behind the date. The phrase moves with its
  // leading blank, so it fits directly behind the nine letters of "Delivered".
  h[p] = u'.';
  const qsizetype last = h.size() - 3;  // the full stop in front of the closing "\!"
  if (last <= p) return h;
  QString phrase = h.mid(p + 1, last - p);
  phrase[phrase.size() - 1] = u',';
  h.remove(p + 1, last - p);
  // The index d is still right after the removal, because "Delivered" stands before the removed
  // phrase; the test above made sure of that.
  h.insert(d + 9, phrase);
  return h;
}

void FormatSermonixSermon(QStringList& lines) {
  if (lines.isEmpty() || IsSermonixSermonFormatted(lines)) return;
  FormatSermonixHyphens(lines, true);
  for (qsizetype i = 1; i < lines.size(); ++i) lines[i] = TrimLeft(lines[i]);
  QString title = QStringLiteral("\\$") + DeCapitaliseText(Trim(lines[0])) + QStringLiteral("\\$");
  title.replace(QStringLiteral(".\\$"), QStringLiteral("\\$"));

  qsizetype number = -1;
  for (qsizetype i = 1; i < lines.size() && number < 0; ++i)
    if (lines[i].left(4).toUpper() == QLatin1String("NO. ")) number = i;
  if (number < 0) return;
  lines[number][0] = u'N';
  // The full stop makes the number a sentence of its own once the header lines are joined;
  // TidyHeader reduces a doubled one.
  lines[number] += u'.';

  QString header;
  qsizetype scripture = -1;
  for (qsizetype i = number; i < lines.size(); ++i) {
    if (lines[i].contains(kOpenQuote)) {
      scripture = i;
      break;
    }
    header += QLatin1Char(' ') + lines[i];
  }
  if (scripture < 0) return;

  QString verse;
  qsizetype end = -1;
  bool blankMet = false;
  for (qsizetype i = scripture; i < lines.size(); ++i) {
    if (IsBlank(lines[i])) {
      // One blank line inside the scripture text is passed over as long as no closing mark has
      // been met; a second one ends the text anyway. With “God so loved, a blank line, the world.”
      // John 3:16 and a blank line, the end is the fourth line's predecessor, the one with the
      // reference.
      if (verse.contains(kCloseQuote) || blankMet) {
        end = i - 1;
        break;
      }
      blankMet = true;
      continue;
    }
    verse += QLatin1Char(' ') + lines[i];
  }
  if (end < 0) return;

  header = FormatSermonixSermonHeaderDate(PublicationWording(TidyHeader(header)));
  // Everything up to the end of the scripture text goes, the old title included, since the block
  // below replaces it. The blank line behind it stays and separates the new block from the body.
  lines.erase(lines.begin(), lines.begin() + end + 1);
  const QStringList top = {title,
                           QString(),
                           QStringLiteral("***Formatted but not modernized or thoroughly proofed.***"),
                           QString(),
                           header,
                           QString(),
                           ScriptureLine(verse)};
  lines = top + lines;
  // The exposition goes first: it writes the heading by which StartOfExposition tells the next
  // step where to stop. In the other order the verse paragraphs could be numbered as main points.
  FormatSermonixSermonExposition(lines);
  FormatSermonixSermonPoints(lines);
}

void FormatSermonixSermonExposition(QStringList& lines) {
  qsizetype heading = -1;
  // Two lines must follow the heading, because the passage is read from the second of them and
  // both are removed.
  for (qsizetype i = 0; i + 2 < lines.size() && heading < 0; ++i)
    if (Trim(lines[i]).toUpper().startsWith(QLatin1String("EXPOSITION"))) heading = i;
  if (heading < 0) return;
  QString e = QStringLiteral("\\$Exposition\\$ \\!Sermonix\\!");
  const QString passage = Trim(lines[heading + 2]);
  // A passage that is a link already only gets its braces; a plain one such as "PSALM 23" is put
  // into the link codes as well.
  if (IsBlank(lines[heading + 1]) && passage.startsWith(QLatin1String("\\\\#"))) {
    e += QStringLiteral(" {") + passage + QStringLiteral("}");
  } else {
    e += QStringLiteral(" {\\\\#") + DeCapitaliseText(passage) + QStringLiteral("\\\\}");
  }
  // The later line is removed first so that the index of the earlier one still holds.
  lines.removeAt(heading + 2);
  lines.removeAt(heading + 1);
  lines[heading] = e;

  const std::optional<TNotePtr> bible = AuthorisedVersion();
  for (qsizetype i = heading; i < lines.size(); ++i) {
    QString t = Trim(lines[i]);
    if (t.startsWith(QLatin1String("\\\\Verse"))) {
      const qsizetype blank = t.indexOf(u' ');
      // In "\\Verse 12\\" the blank is at 7, so six characters from 2 on are removed, which leaves
      // "\\12\\". Counting up to the blank makes "\\Verses " work too.
      if (blank >= 2) t.remove(2, blank - 1);
      lines[i] = t;
    }
    QString w1 = Token(t, 1);
    if (!IsVerseNumberToken(w1)) continue;
    const QString w2 = Token(t, 2);
    QString rest = t.mid(t.indexOf(w1) + w1.size());
    w1.remove(kItalic);
    w1 = kBold + Trim(w1) + kBold + QStringLiteral(" ") + kItalic;
    w1 = RemoveExcessBlanks(ReplaceString(w1, QStringLiteral(","), QStringLiteral(", ")));
    if (w2 == QLatin1String("+")) {
      // The verse named after the "+"; a verse that cannot be read keeps
      // its reference.
      const QString reference = Trim(rest.mid(rest.indexOf(u'+') + 1));
      const QString text = VerseOf(bible, reference);
      if (!text.isEmpty()) rest = text + kItalic;
    }
    lines[i] = w1 + rest;
  }
}

void FormatSermonixSermonPoints(QStringList& lines) {
  // A sermon that holds the first Roman number in this form has been through this step and must
  // not be numbered again.
  if (lines.join(QStringLiteral("\r\n")).contains(QLatin1String("\\\\I.\\\\"))) return;
  const int e = StartOfExposition(lines);
  int j = 0;
  // The first seven lines are the title block, so the search starts behind them. Both bounds keep
  // the two lines read below inside the list.
  for (int i = 10; i <= e - 2 && i + 2 < lines.size(); ++i) {
    if (!IsBlank(lines[i])) continue;
    const QString joined = lines[i + 1] + lines[i + 2];
    for (int n = 1;; ++n) {
      const QString token = Token(joined, n);
      if (token.isEmpty()) break;
      // Three characters are the least, so that "I" or "A" at the start of a sentence does not
      // make a main point, while "GOD" does. The count rises only for a point that was found,
      // which leaves no gaps in the numbering.
      if (token.size() <= 2 || !IsUpper(token)) continue;
      ++j;
      QString roman = ArabicToRomanNumerals(j).toUpper();
      if (roman.isEmpty()) roman = QString::number(j);
      lines[i + 1] = kBold + roman + QStringLiteral(".") + kBold + QStringLiteral(" ") + lines[i + 1];
      break;
    }
  }
}

void FormatSermonixSermonsVerseNumbers(QStringList& lines) {
  // Without an exposition the start is the last line and nothing is done; the test for i >= 0
  // covers the empty list.
  for (qsizetype i = StartOfExposition(lines); i >= 0 && i + 1 < lines.size(); ++i) {
    if (!lines[i].isEmpty()) continue;
    QString l = Trim(DeleteSpaces(lines[i + 1]));
    const QString w = Token(l, 1);
    if (w.size() <= 1) continue;
    const QString digits = w.left(w.size() - 1);
    if (!IsNumeric(digits)) continue;
    if (w.endsWith(u'.')) {
      l.remove(0, w.size());
      lines[i + 1] = kBold + w + kBold + l;
    } else if (w.endsWith(u',')) {
      const QString w2 = Token(l, 1) + QLatin1Char(' ') + Token(l, 2);
      // The length of "12, 13." counts one blank between the two tokens, so the line must have
      // just one there for the right stretch to be removed.
      l.remove(0, w2.size());
      lines[i + 1] = kBold + w2 + kBold + l;
    }
  }
}
