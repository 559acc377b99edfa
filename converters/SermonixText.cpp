// The clean-up steps of the sermon collection's scanned text.
#include <QRegularExpression>
#include <utility>
#include <vector>

#include "compiler/BMBldMod.h"
#include "converters/Sermonix.h"
#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "editor/BMParaNo.h"

namespace {

using TPairs = std::vector<std::pair<QString, QString>>;

// The spelling table in its written order: each pair replaces every
// occurrence, left to right, without scanning a replacement again.
const TPairs& WrittenSpellings() {
  // A later entry works on what the earlier ones have written, but not the other way round. A
  // blank in an entry is part of what it matches: " an one" does not act at the start of a line.
  static const TPairs table = {{" —", "—"},
                               {" ‘’", " -“"},
                               {" an one", " a one"},
                               {" heritor", " inheritor"},
                               {"-offering", " offering*"},
                               {"-tree", " tree"},
                               {"affright", "frighten"},
                               {"anti-Christ", "antichrist"},
                               {" any thing", " anything*"},
                               {"Brethren and sisters", "Brothers and sisters"},
                               {"brethren and sisters", "brothers and sisters"},
                               {"builded", "built"},
                               {"bullock", "young bull"},
                               {"burgess-ship", "citizenship"},
                               {"By Pastor", "By"},
                               {"by and by", "eventually*"},
                               {"cannot but", "can only/cannot but*"},
                               {"Cod ", "God "},
                               // Words whose modern form means something else are marked for review.
                               {"contemn", "condemn*"},
                               {"courser", "charger*"},
                               {"cross's foot", "foot of the cross"},
                               {"cross-foot", "foot of the cross"},
                               {"cross foot", "foot of the cross"},
                               {"dying bed", "deathbed*"},
                               {"emmet", "ant"},
                               {"exult", "exalt*"},
                               {"every thing", "everything*"},
                               {"favor", "favour"},
                               {"first-born", "firstborn"},
                               {"forever", "for ever"},
                               {"gray", "grey"},
                               {"He he says", "He says he"},
                               {"he he says", "he says he"},
                               {"I fear me", "I fear*"},
                               {"ill-treat", "mistreat*"},
                               {"inquir", "enquir"},
                               {"Jesu’s", "Jesus’"},
                               {"knew not ", "did not know* "},
                               {"labourious", "laborious"},
                               {"lazar-house", "leper house"},
                               {"like to", "like to*"},
                               {"looking-glass", "mirror"},
                               {"meet with", "meet*"},
                               {"met with", "met*"},
                               {"mercy-seat", "mercy seat"},
                               {"Methinks", "I think"},
                               {"methinks", "I think"},
                               {"o-day", "oday"},
                               {"o-morrow", "omorrow"},
                               {"o-night", "onight"},
                               {"of it ", "of it* "},
                               {"offenses", "offences"},
                               {"ow-a-days", "owadays"},
                               {"Pharoah", "Pharaoh"},
                               {"pourtray", "portray"},
                               {"practice", "practice*"},
                               {"practiced", "practised"},
                               {"practicing", "practising"},
                               {"prayer-meeting", "prayer meeting"},
                               {"realiz", "realis"},
                               {"recogniz", "recognis"},
                               {"reewill", "ree will"},
                               {"round about", "all around"},
                               {"Sabbath-day", "Sunday"},
                               {"Sabbath-school", "Sunday School"},
                               {"savor", "savour"},
                               {"self-same", "very same"},
                               {"selfsame", "very same"},
                               {"servitor", "servant"},
                               {"shouldst", "shouldest"},
                               {"so long as", "as long as"},
                               {"stedfast", "steadfast"},
                               {"straightway", "immediately"},
                               {"succor", "help"},
                               {"Sunday-school", "Sunday School"},
                               {"unfrequent", "infrequent"},
                               {"uppliant", "upplicant"},
                               {"waggon", "wagon*"},
                               {"water-floods", "flood waters"},
                               {"Wellbeloved", "Well-Beloved"},
                               {"wouldst", "wouldest"},
                               {"y-and-by", "y and by"},
                               {"y-and-bye", "y and by"},
                               {"- “", "—“"},
                               {"-”", "-“"},
                               {"-‘’", "-“"},
                               {"”!", "!”"},
                               {"”?", "?”"},
                               {"”- ", "“__"},
                               {"— ", "—"},
                               {"—”", "—“"},
                               {"“ ", "“"},
                               {"‘Tis", "’Tis"},
                               {"‘tis", "’tis"},
                               {"‘Twas", "’Twas"},
                               {"‘twas", "’twas"},
                               {"‘Twere", "’Twere"},
                               {"‘twere", "’twere"}};
  return table;
}

// The pairs in the order they act: an entry moves in front of every earlier
// entry whose text begins it, so that "practiced" is not first read as
// "practice" + "d".
TPairs LongerFirst(const TPairs& written) {
  TPairs ordered;
  for (const auto& pair : written) {
    // Without an earlier entry that begins this text the pair goes to the end, which keeps the
    // written order. "practiced" finds "practice" and is put before it, while "practicing" does
    // not begin with "practice" and stays behind.
    auto at = ordered.end();
    for (auto it = ordered.begin(); it != ordered.end(); ++it) {
      if (pair.first.size() > it->first.size() && pair.first.startsWith(it->first)) {
        at = it;
        // Stopping at the first such entry is enough, since a place in front of it is also in
        // front of any later one. Of two entries with the same text the earlier acts, and the
        // second finds nothing left.
        break;
      }
    }
    ordered.insert(at, pair);
  }
  return ordered;
}

const TPairs& Spellings() {
  // Sorted once, on the first call; later calls share the same table.
  static const TPairs table = LongerFirst(WrittenSpellings());
  return table;
}

// The replacements stand here without the star for proof-reading, which FormatSermonixSermonsOCR
// adds.
const TPairs kScanningErrors = {{",;", ";"}, {"..", "."}, {",?", "?"}, {".,", ","}, {".?", "?"},
                                {":;", ";"}, {":.", ":"}, {";:", ";"}, {",.", "."}};

// Each pair runs over the whole text before the next one starts, and an empty replacement deletes
// what it finds.
QString ApplyPairs(QString text, const TPairs& pairs) {
  for (const auto& [find, replacement] : pairs) text = ReplaceString(text, find, replacement);
  return text;
}

QString HyphenListFile() {
  return UDPath + QStringLiteral("Hypens.Lst");
}

// The hyphenated words of a line the list should propose.
void ProposeHyphenatedWords(const QString& line, QStringList& list) {
  // Only a copy is cut up: a long dash joins two words without a blank, and "well-known—and" must
  // give "well-known" rather than one long word.
  QString copy = line;
  copy.replace(QStringLiteral("—"), QStringLiteral(" "));
  for (int n = 1;; ++n) {
    QString word = Token(copy, n);
    if (word.isEmpty()) break;
    QString leading, trailing;
    // Brackets that never occur in text: no footnote marks are split off.
    (void)Stripper(word, leading, trailing, QChar(1), QChar(1));
    if (word.isEmpty()) break;
    // Only words with a hyphen are of interest; those beginning with "LORD" in any case are left
    // out, such as "Lord-like".
    if (!word.contains(u'-') || word.left(4).compare(QLatin1String("LORD"), Qt::CaseInsensitive) == 0)
      continue;
    // A sign that is still inside the word after the stripping shows that more than one plain word
    // was caught, so nothing is proposed for it.
    if (word.contains(QLatin1String("self-")) || word.contains(u',') || word.contains(u'.') ||
        word.contains(QStringLiteral("“")) || word.contains(QStringLiteral("”")))
      continue;
    // A hyphen at the end is no compound, as in a word broken off at the end of a line.
    if (!IsAlpha(word[0]) || word.endsWith(u'-')) continue;
    // "well-known" gives ~well-known "well known". The quotation marks hold a replacement of
    // several words together, so that it is read back as the second token of the entry.
    list << QStringLiteral("~") + word + QStringLiteral(" \"") + QString(word).replace(u'-', u' ') + u'"';
  }
}

}  // namespace

bool IsSermonixSermonFormatted(const QStringList& lines) {
  return !lines.isEmpty() && lines.first().contains(QLatin1String("\\$"));
}

void FormatSermonixHyphens(QStringList& lines, bool force) {
  // These pairs need a blank on both sides, so a mark at the start of a line is not touched here;
  // the spelling table has the same words without the blanks.
  static const TPairs quotes = {
      {" ‘tis ", " ’tis "},   {" ‘Tis ", " ’Tis "}, {" ‘twas ", " ’twas "},
      {" ‘Twas ", " ’Twas "}, {"__", "—"},          {"Holy Spirit*", "Holy Spirit"}};
  // This pass runs on a formatted sermon as well, because the test for one comes after it.
  for (QString& line : lines) line = ApplyPairs(line, quotes);
  // Some spellings match their own result: a second run would turn "practice*" into "practice**".
  // A formatted sermon therefore goes no further unless the caller insists.
  if (lines.isEmpty() || (IsSermonixSermonFormatted(lines) && !force)) return;

  QStringList list;
  // A list that cannot be read counts as empty. The words found below can still start a new one.
  if (!LoadFromFile(list, HyphenListFile())) list.clear();
  // Kept as loaded, to tell at the end whether the file needs writing.
  const QStringList read = list;
  TPairs hyphens;
  if (!list.isEmpty()) {
    DeleteBlankLines(list);
    DeleteDuplicates(list);
    for (const QString& entry : std::as_const(list)) {
      const QString text = Token(entry, 1);
      const QString replacement = Token(entry, 2);
      // An entry without a replacement would delete its text everywhere.
      if (replacement.isEmpty()) {
        SignalContinue(QStringLiteral("Missing replacement word for: ") + text);
        continue;
      }
      // These pairs act in the order of the list; they are not arranged longer first as the
      // spelling table is. They are complete before the first line is changed, so a word proposed
      // in this run cannot act in it.
      hyphens.emplace_back(text, replacement);
    }
    (void)SortAndCheckStringListText(list);
  }

  static const TPairs codes = {{"\\\\\\@", ""}, {"\\\\\\\\", ""}, {"\\@\\\\", ""}};
  for (QString& line : lines) {
    // The reader's list acts last and sees only what the spelling table has left. An entry for
    // "mercy-seat" would find nothing, because the table has already written "mercy seat".
    const QString changed = ApplyPairs(ApplyPairs(ApplyPairs(line, codes), Spellings()), hyphens);
    if (changed != line) line = changed;
    // The words are taken from the changed line, so a hyphen that a table has just removed is not
    // proposed.
    if (line.contains(u'-')) ProposeHyphenatedWords(line, list);
  }
  // Proposals for words the list holds already make it differ at first. Only after the duplicates
  // are gone does the second comparison show whether anything is new, and the file is left alone
  // when nothing is.
  if (list != read) {
    DeleteDuplicates(list);
    if (list != read) (void)SaveToFile(list, HyphenListFile());
  }
}

void FormatSermonixSermonsOCR(QStringList& lines) {
  static const QString italic = QStringLiteral("\\@");
  TPairs marked;
  // Each replacement gets its star here, so "grace,;" becomes "grace;*".
  for (const auto& [find, replacement] : kScanningErrors) marked.emplace_back(find, replacement + u'*');
  for (QString& line : lines) {
    QString text = ApplyPairs(TrimRight(line), marked);
    // An empty result means that the line is no paragraph number, and only then are italic codes
    // removed.
    if (IsParagraphNumber(text).isEmpty()) {
      // Holds the place of an italic code that no blank has followed yet, or -1. Two codes with no
      // blank between them enclose a single word, so "\@grace\@" becomes "grace", while the blank
      // in "\@free grace\@" resets the place and both codes stay.
      qsizetype open = -1;
      qsizetype p = 0;
      while (p + 1 < text.size()) {
        if (QStringView(text).mid(p, 2) == italic) {
          if (open < 0) {
            open = p;
            ++p;
          } else {
            // The later code is removed first, because taking out the earlier one would shift it
            // by two.
            text.remove(p, 2);
            text.remove(open, 2);
            open = -1;
          }
          continue;
        }
        if (text[p] == u' ') open = -1;
        ++p;
      }
    }
    if (text != line) line = text;
  }
}

void FormatSermonixQuotes(QStringList& lines) {
  if (lines.isEmpty() || IsSermonixSermonFormatted(lines)) return;
  // The lines are joined because the second replacement must see a hyphen at the end of one line
  // together with the quotation mark that begins the next.
  const QString text = lines.join(QStringLiteral("\r\n"));
  QString changed = ReplaceString(text, QStringLiteral("- “"), QStringLiteral("—“"));
  // The line end is part of what is replaced, so the two lines become one and the list gets
  // shorter. The hyphen has to be the last character of its line; a blank behind it prevents the
  // match.
  changed = ReplaceString(changed, QStringLiteral("-\r\n“"), QStringLiteral("—“"));
  // The list is rebuilt only after a change; otherwise it keeps its entries untouched.
  if (changed != text) lines = changed.split(QStringLiteral("\r\n"));
}
