/*
 * Builds a printable topic index, with its key and alias lists, from the "&&&" marker lines of a
 * note set. BuildTopicIndex runs the passes in a fixed order over a list of strings, where an
 * entry reads as four words: quoted sort key, "//" or "$$", place and quoted description. The
 * passes rewrite these strings in place or as a new list, and several depend on the sorting or on
 * the missing closing quote that an earlier pass left behind. BuildIndexForNoteSet supplies the
 * merged lines and writes the four results. The helpers that find a note set and merge its files
 * serve other tools as well.
 */
#include "compiler/BMFmtNdx.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "compiler/SystemTools.h"
#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "editor/BMParaNo.h"
#include "modules/Common.h"
#include "modules/DLLNotes.h"
#include "modules/NoteCatalogue.h"

namespace {

constexpr int kSortKeyWidth = 20;
// Both widths count text without its lead: one blank plus 40 characters on the first line, four
// blanks plus 36 on the next ones.
constexpr int kFirstLineWidth = 40;
constexpr int kNextLineWidth = 36;
const QString kMarker = QStringLiteral("&&&");
// Marks entries whose marker line had "-" first; kKeyEntry marks those with "*".
const QString kDescribed = QStringLiteral("//");
const QString kKeyEntry = QStringLiteral("$$");

QChar Quote() {
  return QLatin1Char('"');
}
QString Quoted(const QString& text) {
  return Quote() + text + Quote();
}

// "-" sorts after letters in the program's collation; "!" before them.
void SortUniqueWithDashesFirst(QStringList& list) {
  for (QString& line : list) line.replace(QLatin1Char('-'), QLatin1Char('!'));
  (void)SortStrings(list, -1);
  for (QString& line : list) line.replace(QLatin1Char('!'), QLatin1Char('-'));
  // Removes only equal neighbours, so it has to follow the sort.
  list.erase(std::unique(list.begin(), list.end()), list.end());
}

// The 0-based start of word n as Token reads it; -1 when there is none. A
// quoted word starts after its quote.
qsizetype WordStart(const QString& entry, int n) {
  const TTokenSpan span = FindToken(entry, n);
  return span.found ? span.start : -1;
}

bool IsDescribedEntry(const QString& entry) {
  return Token(entry, 2) == kDescribed;
}
bool IsKeyEntry(const QString& entry) {
  return Token(entry, 2) == kKeyEntry;
}
// An entry without a head is a marker line that had neither "-" nor "*"; the passes leave it as it
// stands and FormatIndexNotes prints it for correction.
bool HasHead(const QString& entry) {
  return IsDescribedEntry(entry) || IsKeyEntry(entry);
}

bool IsAliasCharacter(QChar ch) {
  // "_" stands for a blank inside an alias name, so an alias of several words can be read as one
  // run.
  return IsAlphaNumeric(ch) || ch == u'_' || ch == u'(' || ch == u')';
}

// A bracketed date ending `text`: the place of its "(", or -1.
qsizetype DatePosition(const QString& text) {
  if (!text.endsWith(QLatin1Char(')'))) return -1;
  const qsizetype open = text.lastIndexOf(QLatin1Char('('));
  // The digit behind "(" tells a date from other bracketed text: "Call of Abram (1975)" gives 14,
  // "Abram (see above)" gives -1.
  if (open < 0 || open + 1 >= text.size() || !IsNumber(text.at(open + 1))) return -1;
  return open;
}

// The state of the walk over the merged lines (step 5).
struct TIndexWalk {
  QString noteKey;
  // Shown until a paragraph number has been read in the current note.
  QString paragraph = QStringLiteral("????");
  // The first sermon number of the note with its dot, or empty; it goes in front of the paragraph
  // in the place.
  QString sermon;
  int lineInNote = 0;
  QString pending;
  bool hasPending = false;
  bool hadText = false;
  QStringList entries;

  // Closes the entry being gathered. It may be called with nothing pending, and an entry that
  // cleans up to nothing is dropped.
  void Store() {
    if (hasPending) {
      const QString stored = StoredIndexEntry(pending);
      if (!stored.isEmpty()) entries << stored;
    }
    pending.clear();
    hasPending = false;
  }
  // Used in log messages only; entries carry the sermon number and paragraph instead.
  QString Place() const { return noteKey + QLatin1Char('.') + paragraph; }
};

// One marker line: the entry it starts, or the text unchanged when it has
// neither "-" nor "*".
void StartEntry(TIndexWalk& walk, const QString& line, int runningLine, const QStringList& aliasNames,
                const std::function<void(const QString&, int)>& log) {
  // A new marker ends the entry before it, even without a blank line between them.
  walk.Store();
  const QString text = line.mid(line.indexOf(kMarker) + kMarker.size());
  // The end of the text serves as "not found", so comparing dash with star also works when only
  // one of them is there.
  const qsizetype end = text.size();
  // A dash after a blank is preferred, so the hyphen in "Anti-war -Text" stays part of the key.
  // Only without one does the first "-" of the text count.
  qsizetype dash = text.indexOf(QStringLiteral(" -"));
  dash = dash >= 0 ? dash + 1 : text.indexOf(QLatin1Char('-'));
  if (dash < 0) dash = end;
  qsizetype star = text.indexOf(QStringLiteral(" *"));
  star = star >= 0 ? star + 1 : end;
  walk.hasPending = true;
  if (dash == end && star == end) {
    log(QStringLiteral("Missing \"*\" or \"-\" in IndexNote at Note.Para Id ") + walk.Place() +
            QStringLiteral(" Note Line No: ") + QString::number(walk.lineInNote) + QStringLiteral(" ->> ") +
            line,
        2);
    walk.pending = text;
    return;
  }
  const QString place = walk.sermon + walk.paragraph;
  QString body;
  if (dash < star) {
    body = MarkAlias(aliasNames, text.mid(dash + 1).trimmed());
    walk.pending = Quoted(DoSortKey(text.left(dash))) + QLatin1Char(' ') + kDescribed + QLatin1Char(' ') +
                   place + QLatin1Char('-') + QString::number(runningLine) + QStringLiteral(" \"");
  } else {
    body = DoIndexNoteText(text);
    walk.pending = Quoted(DoSortKey(text.left(star))) + QLatin1Char(' ') + kKeyEntry + QLatin1Char(' ') +
                   place + QStringLiteral(" \"");
  }
  if (body.isEmpty() && walk.hadText) body = QStringLiteral("ToDo");
  if (!body.isEmpty()) walk.hadText = true;
  walk.pending += body;
}

}  // namespace

// ---- Marker and place lines ---------------------------------------------------

bool IsInvalidNoteIndexMarker(const QString& line) {
  const QString word = Token(line, 1);
  if (word.isEmpty() || word == kMarker) return false;
  // Catches words such as "&&" or "&&&&", made of "&" alone but not exactly three of them.
  return std::all_of(word.begin(), word.end(), [](QChar ch) { return ch == u'&'; });
}

bool IsSermonNo(const QString& line) {
  return Token(line, 1) == QLatin1String("\\!No.");
}

// Uses the leading digits only: "12a" gives "0012.", and a word without digits gives "0000.".
// Longer numbers are not cut.
QString GetSermonNo(const QString& line) {
  const QString word = Token(line, 2);
  qsizetype digits = 0;
  while (digits < word.size() && IsNumber(word.at(digits))) ++digits;
  return word.left(digits).rightJustified(4, QLatin1Char('0')) + QLatin1Char('.');
}

// ---- Entries -------------------------------------------------------------------

QString DoSortKey(const QString& key) {
  // Builds a key that sorts by name and then by number. "Faith 2" becomes "Faith 02", and "Faith"
  // becomes "Faith 00" and so comes before it. The "%" goes in front of the last two characters
  // and "~" fills the gap before it up to 20 characters. Longer keys are neither filled nor cut.
  QString sortKey = key.trimmed();
  const qsizetype lastBlank = sortKey.lastIndexOf(QLatin1Char(' '));
  const QString lastWord = sortKey.mid(lastBlank + 1);
  if (IsNumber(lastWord)) {
    if (lastWord.size() == 1) sortKey.insert(lastBlank + 1, QLatin1Char('0'));
  } else {
    sortKey += QStringLiteral(" 00");
  }
  const qsizetype percent = std::max<qsizetype>(0, sortKey.size() - 2);
  sortKey.insert(percent, QLatin1Char('%'));
  while (sortKey.size() < kSortKeyWidth) sortKey.insert(percent, QLatin1Char('~'));
  return sortKey;
}

QString StoredIndexEntry(const QString& entry) {
  QString stored = DeleteSpaces(entry).trimmed();
  if (stored.endsWith(QLatin1Char('.'))) stored.chop(1);
  // The fill becomes blanks only after DeleteSpaces has run, so the width of the sort key is not
  // exposed to it.
  stored.replace(QLatin1Char('~'), QLatin1Char(' '));
  return stored;
}

QString DoIndexNoteText(const QString& text) {
  QString result = text.trimmed();
  const qsizetype star = result.indexOf(QLatin1Char('*'));
  if (star < 0) return result;
  // Moves back over blanks, stars and digits, so the key's number goes together with the star:
  // "Faith 2 * see Hope" becomes "Faith see Hope".
  qsizetype from = star;
  while (from > 0) {
    const QChar ch = result.at(from - 1);
    if (ch != u' ' && ch != u'*' && !IsNumber(ch)) break;
    --from;
  }
  result.remove(from, star + 1 - from);
  return result.trimmed();
}

// Ends just behind the opening quote of the description, so a new description can be appended
// directly.
QString ExtractFullKey(const QString& entry) {
  const qsizetype start = WordStart(entry, 4);
  return start < 0 ? entry : entry.left(start);
}

QString ExtractFullDescription(const QString& entry) {
  return Token(entry, 4).trimmed();
}

QString ExtractDescriptionWithoutDate(const QString& entry) {
  const QString description = ExtractFullDescription(entry);
  const qsizetype date = DatePosition(description);
  return date < 0 ? description : description.left(date).trimmed();
}

// Looks at the raw end of the entry, so it finds a date only while the closing quote is missing,
// that is, before SortIndex.
QString ExtractDescriptionDate(const QString& entry) {
  const QString whole = entry.trimmed();
  const qsizetype date = DatePosition(whole);
  return date < 0 ? QString() : whole.mid(date);
}

QString DisplayKey(const QString& entry) {
  const QString key = Token(entry, 1);
  // Cuts the "%" and two digits that DoSortKey put at the end; trimming then removes the fill,
  // which is blanks by now.
  return key.left(std::max<qsizetype>(0, key.size() - 3)).trimmed();
}

// Drops the running line number and the padding zeros on both sides of the dot: "0012.00045-120"
// gives "12.45", "00045-120" gives "45".
QString DisplayPlace(const QString& entry) {
  QString place = Token(entry, 3);
  const qsizetype dash = place.indexOf(QLatin1Char('-'));
  if (dash >= 0) place.truncate(dash);
  qsizetype zeros = 0;
  while (zeros < place.size() && place.at(zeros) == u'0') ++zeros;
  place.remove(0, zeros);
  const qsizetype dot = place.indexOf(QLatin1Char('.'));
  if (dot >= 0) {
    qsizetype after = dot + 1;
    while (after < place.size() && place.at(after) == u'0') ++after;
    place.remove(dot + 1, after - dot - 1);
  }
  return place;
}

// ---- Passes --------------------------------------------------------------------

void MakeSingleLineIndexEntries(QStringList& lines) {
  // Runs from the bottom, so removing a joined line moves only lines already visited. The last
  // line has nothing to join, and with fewer than two lines the loop does not run. Later line
  // numbers count positions in this shortened list.
  for (qsizetype i = lines.size() - 2; i >= 0; --i) {
    if (!IsNoteIndexMarker(lines.at(i))) continue;
    while (i + 1 < lines.size()) {
      QString next = lines.at(i + 1);
      QString plain = next;
      // A blank line, or a rule made only of these characters, ends the entry.
      for (const QChar ch : {u'\\', u'-', u'+', u'='}) plain.replace(ch, QLatin1Char(' '));
      if (plain.trimmed().isEmpty()) break;
      // IsHeader gets a copy, so the line itself is joined as it was read.
      QString header = next;
      if (IsHeader(header) || IsBatchSeparator(next) || IsInvalidNoteIndexMarker(next) ||
          IsNoteIndexMarker(next))
        break;
      lines[i] = DeleteSpaces(lines.at(i) + QLatin1Char(' ') + next.trimmed());
      lines.removeAt(i + 1);
    }
  }
}

QStringList CreateAliasList(const QStringList& lines) {
  QStringList pairs;
  for (const QString& original : lines) {
    // An "=" in a marker line introduces an alias of its key: "&&& Faith 1 -=Belief, trust" yields
    // the pair "Faith" "Belief" and its reverse.
    if (!IsNoteIndexMarker(original) || !original.contains(QLatin1Char('='))) continue;
    QString line = original;
    line.remove(QStringLiteral("\\@"));
    // ExtractKey: before the first " -", less "&&&", one final digit gone.
    const qsizetype dash = line.indexOf(QStringLiteral(" -"));
    QString key = (dash < 0 ? line : line.left(dash)).trimmed().mid(kMarker.size()).trimmed();
    if (key.isEmpty()) key = QStringLiteral("???");
    if (key.size() > 1 && IsNumber(key.back())) key = key.chopped(1).trimmed();
    // ExtractAlias, for each "=" of the line.
    for (qsizetype at = line.indexOf(QLatin1Char('=')); at >= 0; at = line.indexOf(QLatin1Char('='))) {
      // Removing the sign lets the search move on to the next "=" and guarantees that the loop
      // ends, even when the alias turns out empty.
      line.remove(at, 1);
      qsizetype end = at;
      while (end < line.size() && IsAliasCharacter(line.at(end))) ++end;
      QString alias = line.mid(at, end - at).replace(QLatin1Char('_'), QLatin1Char(' ')).trimmed();
      if (alias.isEmpty()) continue;
      if (alias == key)
        alias += QStringLiteral(
                     "??"
                     "?<") +
                 original + QLatin1Char('>');
      pairs << Quoted(key) + QLatin1Char(' ') + Quoted(alias)
            << Quoted(alias) + QLatin1Char(' ') + Quoted(key);
    }
  }
  SortUniqueWithDashesFirst(pairs);
  return pairs;
}

QStringList CreateAlias(const QStringList& pairs) {
  QStringList names;
  // The first words suffice, since each pair was stored in both directions.
  for (const QString& pair : pairs) names << Token(pair, 1);
  // Searched with LocateString, so in its order.
  std::stable_sort(names.begin(), names.end(),
                   [](const QString& a, const QString& b) { return StringCompareText(a, b) < 0; });
  // Of names that compare equal the first one in pair order stays, because the sort is stable.
  names.erase(std::unique(names.begin(), names.end(),
                          [](const QString& a, const QString& b) { return StringCompareText(a, b) == 0; }),
              names.end());
  return names;
}

QString MarkAlias(const QStringList& aliasNames, const QString& description) {
  // Punctuation is blanked in a copy of equal length, so a position found in the copy holds for
  // the description too.
  QString copy = description;
  for (QChar& ch : copy) {
    if (!IsAlphaNumeric(ch) && ch != u'(' && ch != u')' && ch != u'-') ch = QLatin1Char(' ');
  }
  QList<qsizetype> marks;
  for (qsizetype pos = 0; pos < copy.size();) {
    if (copy.at(pos) == u' ') {
      ++pos;
      continue;
    }
    qsizetype end = pos;
    while (end < copy.size() && copy.at(end) != u' ') ++end;
    const QString word = copy.mid(pos, end - pos);
    if (!aliasNames.isEmpty()) {
      // The lookup only proposes a position, and a negative result is used by its size. The exact
      // comparison with the description below decides, also for names longer than the word.
      const int found = std::abs(LocateString(aliasNames, word, {}));
      if (found < aliasNames.size()) {
        const QString& name = aliasNames.at(found);
        // A word that belongs to an alias definition gets no mark: one directly after "=" or "_",
        // or with "=" three places before it, as in "=\@Faith".
        const bool defined =
            (pos >= 1 && (description.at(pos - 1) == u'=' || description.at(pos - 1) == u'_')) ||
            (pos >= 3 && description.at(pos - 3) == u'=');
        if (description.mid(pos, name.size()) == name && !defined) marks << pos;
      }
    }
    pos = end;
  }
  QString marked = description;
  // Inserting from the back keeps the earlier positions valid. The "=" signs go only afterwards,
  // since the positions were counted with them: "see Belief, =Trust" becomes "see @Belief, Trust".
  for (qsizetype k = marks.size() - 1; k >= 0; --k) marked.insert(marks.at(k), QLatin1Char('@'));
  marked.remove(QLatin1Char('='));
  return marked.trimmed().replace(QLatin1Char('_'), QLatin1Char(' '));
}

QStringList CollectIndexEntries(QStringList lines, const QStringList& aliasNames,
                                const std::function<void(const QString&, int)>& log) {
  TIndexWalk walk;
  for (qsizetype j = 0; j < lines.size(); ++j) {
    const int runningLine = static_cast<int>(j) + 1;
    // SystemTools is tested first, so the pass also works where no tool window state exists.
    if (runningLine % 1000 == 0 && SystemTools)
      SystemTools->SysStatus(QStringLiteral("Line: ") + QString::number(runningLine));
    QString line = lines[j];
    ++walk.lineInNote;
    if (IsHeader(line)) {
      walk.Store();
      walk.noteKey = line.left(5);
      walk.paragraph = QStringLiteral("????");
      walk.sermon.clear();
      walk.lineInNote = 1;
      continue;
    }
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || IsDocumentFlowControl(trimmed)) {
      walk.Store();
      continue;
    }
    if (IsSermonNo(trimmed)) {
      // The first number in a note wins; later ones are ignored until a header clears it.
      if (walk.sermon.isEmpty()) walk.sermon = GetSermonNo(trimmed);
      continue;
    }
    const QString paragraph = IsParagraphNumber(Token(trimmed, 1));
    if (!paragraph.isEmpty()) {
      // Five digits make places sort as numbers: "00045" comes before "00120".
      walk.paragraph = paragraph.rightJustified(5, QLatin1Char('0'));
      continue;
    }
    if (IsNoteIndexMarker(trimmed)) {
      StartEntry(walk, trimmed, runningLine, aliasNames, log);
      continue;
    }
    // The line is only reported. It then goes on to the step below and joins a pending entry like
    // ordinary text.
    if (IsInvalidNoteIndexMarker(trimmed)) {
      log(QStringLiteral("Possible corrupted index marker at Note.Para Id ") + walk.Place() +
              QStringLiteral(" Note Line No: ") + QString::number(walk.lineInNote) + QStringLiteral(" ->> ") +
              trimmed,
          2);
    }
    // Text outside an entry is ignored. Lines of fewer than five characters are attached without a
    // blank.
    if (walk.hasPending) walk.pending += (line.size() >= 5 ? QStringLiteral(" ") : QString()) + trimmed;
  }
  // No header or blank line follows the last entry, so it is closed here.
  walk.Store();
  return walk.entries;
}

void SortIndexEntries(QStringList& entries) {
  (void)SortStrings(entries, -1);
}

// A description of "*" alone means "as in the entry before", so the list must be sorted first.
// Going upwards lets a run of stars take over the same text.
void ExpandIndexDuplicates(QStringList& entries) {
  for (qsizetype i = 1; i < entries.size(); ++i) {
    if (!HasHead(entries.at(i)) || ExtractFullDescription(entries.at(i)) != QLatin1String("*")) continue;
    // Cuts the star itself, which is the last character only while the closing quote is missing.
    entries[i].chop(1);
    entries[i] += ExtractFullDescription(entries.at(i - 1));
  }
}

// Splits "Faith >> Hope (1975)" into "Faith (1975)" and "Hope (1975)" under the same key and
// place. Runs after ExpandIndexDuplicates, so a star that stood for such a description is split as
// well.
void ExpandCompoundIndices(QStringList& entries) {
  QStringList expanded;
  for (const QString& entry : entries) {
    if (!HasHead(entry) || !entry.contains(QStringLiteral(">>"))) {
      expanded << entry;
      continue;
    }
    const QString head = ExtractFullKey(entry);
    const QString date = ExtractDescriptionDate(entry);
    for (const QString& part : ExtractDescriptionWithoutDate(entry).split(QStringLiteral(">>")))
      expanded << head + (part.trimmed() + QLatin1Char(' ') + date).trimmed();
  }
  entries = expanded;
}

void SortIndex(QStringList& entries) {
  // SwapFields: the description before the place while sorting.
  QStringList swapped;
  for (const QString& entry : entries) {
    if (!HasHead(entry)) {
      swapped << entry;
      continue;
    }
    const TTokenSpan marker = FindToken(entry, 2);
    // The sorted form is key, marker, description, place. The blank added before the closing quote
    // is taken off again after the sort.
    swapped << entry.left(marker.start + marker.length + 1) + Quote() +
                   RemoveExcessBlanks(ExtractFullDescription(entry)) + QStringLiteral(" \" ") +
                   Quoted(Token(entry, 3));
  }
  SortIndexEntries(swapped);
  entries.clear();
  for (const QString& entry : swapped) {
    if (!HasHead(entry)) {
      entries << entry;
      continue;
    }
    const TTokenSpan marker = FindToken(entry, 2);
    // In the swapped form word 3 is the description and word 4 the place.
    QString description = Token(entry, 3);
    while (description.endsWith(QLatin1Char(' '))) description.chop(1);
    // From here on entries end in a closing quote, so later passes find the description by its
    // start rather than by the end of the entry.
    entries << entry.left(marker.start + marker.length + 1) + Token(entry, 4) + QStringLiteral(" \"") +
                   description + Quote();
  }
}

// Needs the order that SortIndex made, because only neighbours are compared. Dates are ignored:
// "Walk (1975)" after "Walk (1970)" under the same key becomes "*".
void CompressIndices(QStringList& entries) {
  QString lastKey;
  QString remembered;
  bool first = true;
  for (QString& entry : entries) {
    if (!HasHead(entry)) continue;
    const QString key = Token(entry, 1);
    const QString description = ExtractDescriptionWithoutDate(entry);
    const qsizetype start = WordStart(entry, 4);
    // The first flag keeps an empty first key from matching the empty start value.
    const bool sameKey = !first && key == lastKey;
    if (sameKey && description == remembered) {
      if (start >= 0) entry = entry.left(start) + QLatin1Char('*');
    } else {
      remembered = description;
      // A leading star is removed here and from the entry, because FormatIndexNotes reads a lone
      // "*" as a repeated description.
      if (remembered.startsWith(QLatin1Char('*'))) remembered.remove(0, 1);
      if (start >= 0 && start < entry.size() && entry.at(start) == u'*') entry.remove(start, 1);
    }
    lastKey = key;
    first = false;
  }
}

QStringList FormatIndexNote(const QString& line) {
  QString text = line;
  text.replace(QStringLiteral(" ,"), QStringLiteral(",")).replace(QStringLiteral(" :"), QStringLiteral(":"));
  text = text.trimmed();
  if (text.endsWith(QLatin1Char(';')) || text.endsWith(QLatin1Char(','))) text.chop(1);
  // Everything from the first star on is dropped, so callers must not pass a star in text they
  // want printed.
  const qsizetype star = text.indexOf(QLatin1Char('*'));
  if (star >= 0) text.truncate(star);
  QStringList written;
  while (!text.isEmpty()) {
    const int width = written.isEmpty() ? kFirstLineWidth : kNextLineWidth;
    const QString lead = written.isEmpty() ? QStringLiteral(" ") : QStringLiteral("    ");
    if (text.size() <= width) {
      written << lead + text;
      break;
    }
    // Break after the last blank within the width; a stretch without one is
    // cut at the width.
    qsizetype cut = text.lastIndexOf(QLatin1Char(' '), width - 1);
    // The blank stays on the line it ends. Either way at least one character is taken, so the loop
    // comes to an end.
    cut = cut > 0 ? cut + 1 : width;
    written << lead + text.left(cut);
    text = text.mid(cut);
  }
  // Empty text still yields one line.
  if (written.isEmpty()) written << QStringLiteral(" ");
  return written;
}

// Described entries are written at once, one paragraph each, while the "$$" entries of a key
// gather in pending until the key changes, an entry without a head comes or the list ends.
TFormattedIndex FormatIndexNotes(const QStringList& entries) {
  TFormattedIndex out;
  QString lastKey;
  QString lastDescription;
  QString pending;
  QString separator = QStringLiteral(",");
  int unprocessed = 0;
  int keyCount = 0;
  bool first = true;
  const auto write = [&](const QString& line) { out.index << FormatIndexNote(line); };
  const auto newKey = [&](const QString& key) {
    if (!pending.isEmpty()) write(pending);
    pending.clear();
    // An empty "\&" paragraph separates groups of keys with different first characters.
    if (first || key.left(1) != lastKey.left(1)) write(QStringLiteral(" \\&"));
    lastKey = key;
    first = false;
    ++keyCount;
  };
  for (const QString& entry : entries) {
    // The key keeps its number, so "Faith 1" and "Faith 2" count as two keys.
    const QString key = Token(entry, 1);
    const QString description = ExtractFullDescription(entry);
    const QString place = DisplayPlace(entry);
    // A "*" is what CompressIndices left of a description that the entry
    // before holds already.
    if (description != QLatin1String("*")) lastDescription = description;
    if (IsDescribedEntry(entry)) {
      if (first || key != lastKey) newKey(key);
      if (description.contains(QLatin1String("ToDo"))) ++unprocessed;
      // Written with its star, the line would be cut there, place and all.
      write(QStringLiteral("\\&") + lastDescription + QStringLiteral(", ") + place);
      continue;
    }
    if (!IsKeyEntry(entry)) {
      // A marker without "-" or "*": shown as it stands for the author.
      if (!pending.isEmpty()) write(pending);
      pending.clear();
      write(QStringLiteral("\\&") + entry);
      ++unprocessed;
      continue;
    }
    if (first || key != lastKey) {
      const QString display = DisplayKey(entry);
      const QStringList words = display.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      // Each further word of a key gets a marker line pointing to the full key: "Holy Spirit"
      // yields "&&& Spirit * , See Holy Spirit*".
      for (qsizetype w = 1; w < words.size(); ++w)
        out.keys << QStringLiteral("&&& ") + words.at(w) + QStringLiteral(" * , See ") + display +
                        QLatin1Char('*');
      newKey(key);
      out.keyList << key;
      pending = QStringLiteral("\\&") + display + QLatin1Char(':');
    }
    if (!description.isEmpty() && description != QLatin1String("*")) {
      separator = QStringLiteral(";");
      pending += QLatin1Char(' ') + description + QLatin1Char(' ') + place + QLatin1Char(';');
      if (description.contains(QLatin1String("ToDo"))) ++unprocessed;
    } else {
      // A repeated description adds only its place, as in "Walk 12.45; 13.2;".
      pending += QLatin1Char(' ') + place + separator;
      if (description.isEmpty()) ++unprocessed;
    }
  }
  // A pending text ends in a separator, which goes here.
  if (!pending.isEmpty()) write(pending.chopped(1));
  const QString counts = QStringLiteral("Count = ") + QString::number(entries.size()) +
                         QStringLiteral(", Keys = ") + QString::number(keyCount);
  out.index << QString();
  if (unprocessed == 0) {
    out.index << QLatin1Char(' ') + counts;
  } else {
    // Whole percent, rounded down: 3 of 40 gives 7. An entry is counted at most once, so the
    // figure stays within 100.
    const qsizetype percent = entries.isEmpty() ? 0 : unprocessed * 100 / entries.size();
    out.index << counts + QStringLiteral(", Unprocessed: ") + QString::number(unprocessed) +
                     QStringLiteral(", Yet to do: ") + QString::number(percent) + QLatin1Char('%');
  }

  (void)SortStrings(out.keys, -1);
  // Duplicates must go before numbering, which would make equal lines differ.
  out.keys.erase(std::unique(out.keys.begin(), out.keys.end()), out.keys.end());
  for (qsizetype k = 0; k < out.keys.size(); ++k) {
    const qsizetype star = out.keys[k].indexOf(QLatin1Char('*'));
    // Puts the number before the first star, counting from 100: "&&& Spirit 100 * , See Holy
    // Spirit*".
    out.keys[k].insert(star, QString::number(100 + k) + QLatin1Char(' '));
  }
  return out;
}

QStringList FormatAliasList(const QStringList& pairs) {
  QStringList out;
  QStringList names;
  for (qsizetype i = 0; i < pairs.size();) {
    const QString name = Token(pairs.at(i), 1);
    QString line = QStringLiteral("\\&") + name + QStringLiteral(" !!<=>");
    // Relies on the sorted pairs, where equal names stand together. The first round matches its
    // own pair, so each group has a partner and the outer loop moves on.
    for (; i < pairs.size() && Token(pairs.at(i), 1) == name; ++i)
      line += QLatin1Char(' ') + Token(pairs.at(i), 2) + QLatin1Char(',');
    line.chop(1);
    out << FormatIndexNote(line);
    names << name;
  }
  out << QString()
      << QStringLiteral(" Alias Count = ") + QString::number(pairs.size()) + QStringLiteral(", Names = ") +
             QString::number(names.size());
  return out;
}

// Lines are joined before aliases and entries are read, so both see whole markers. Expansion needs
// a first sort, its new descriptions need a second one, and compression comes last because it
// leaves stars behind.
TTopicIndex BuildTopicIndex(QStringList lines, const std::function<void(const QString&, int)>& log) {
  MakeSingleLineIndexEntries(lines);
  const QStringList pairs = CreateAliasList(lines);
  QStringList entries = CollectIndexEntries(lines, CreateAlias(pairs), log);
  SortIndexEntries(entries);
  ExpandIndexDuplicates(entries);
  ExpandCompoundIndices(entries);
  SortIndex(entries);
  CompressIndices(entries);
  return TTopicIndex{FormatIndexNotes(entries), FormatAliasList(pairs)};
}

std::optional<TNoteModule> ToolNoteSet() {
  // Trailing separators are removed, so the lookup gets the bare name.
  QString name = SystemTools->SourcePath;
  while (name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'))) name.chop(1);
  std::optional<TNoteModule> module = FindNoteModule(name);
  if (!module) SystemTools->SysLog(QStringLiteral("Note Module not defined: ") + name, 3);
  return module;
}

// Either failure is logged here or in ToolNoteSet, so callers can simply stop on an empty result.
std::optional<TNoteModule> ToolNoteSetWithControlFolder() {
  std::optional<TNoteModule> module = ToolNoteSet();
  if (module && module->noteControlPath.isEmpty()) {
    SystemTools->SysLog(QStringLiteral("No note control folder for ") + module->abbreviation, 3);
    return std::nullopt;
  }
  return module;
}

QStringList NoteSetFiles(const TNoteModule& module) {
  QStringList files;
  GetNoteFileNames(module.abbreviation, files);
  if (!files.isEmpty()) files.removeFirst();  // the notes control file
  QStringList noteFiles;
  for (const QString& file : std::as_const(files)) {
    if (IsNoteTextFile(QFileInfo(file).fileName(), module.noteType)) noteFiles << file;
  }
  return noteFiles;
}

QStringList MergeNote(const TNoteModule& module) {
  const QStringList files = NoteSetFiles(module);
  QStringList lines;
  for (qsizetype k = 0; k < files.size(); ++k) {
    ToolsStatus(QFileInfo(files.at(k)).fileName() + QLatin1Char(' ') + QString::number(k + 1) +
                QLatin1Char('/') + QString::number(files.size()));
    QStringList noteLines;
    if (!LoadFromFile(noteLines, files.at(k))) {
      // An unreadable file is skipped, and the rest are still merged without its lines.
      ToolsLog(QStringLiteral("Unable to read ") + files.at(k), 3);
      continue;
    }
    lines += noteLines;
  }
  return lines;
}

bool BuildIndexForNoteSet() {
  TSystemTools& tools = *SystemTools;
  const std::optional<TNoteModule> module = ToolNoteSetWithControlFolder();
  if (!module) return false;
  const QString folder = MakePath(module->noteControlPath);

  const QStringList lines = MergeNote(*module);

  const TTopicIndex index =
      BuildTopicIndex(lines, [&tools](const QString& text, int level) { tools.SysLog(text, level); });
  const std::pair<const QStringList*, const char*> outputs[] = {{&index.formatted.index, "Index.Fmt"},
                                                                {&index.formatted.keys, "Keys.fmt"},
                                                                {&index.formatted.keyList, "KeyList.fmt"},
                                                                {&index.alias, "Alias.Fmt"}};
  // A failed write is logged and the remaining files are still written; the result stays true.
  for (const auto& [content, file] : outputs) {
    if (!SaveToFile(*content, folder + QLatin1String(file), false))
      tools.SysLog(QStringLiteral("Unable to write ") + folder + QLatin1String(file), 3);
  }
  return true;
}

void InitialBMFmtNdx() {
  RegisterToolRoutine(kToolBuildIndexForNoteSet, [] { (void)BuildIndexForNoteSet(); });
}
