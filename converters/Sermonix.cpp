/*
 * Joins a stored sermon to the note sets and text files of its collection. At print time
 * PrintExtras, handed over by InstallSermonPrintExtras, first replaces text references by lists of
 * sermons and then appends hymn texts, both read from companion note sets. AddHymnTitlesToSermon
 * and CreateSermonLink instead look things up in text files of the note folders and rewrite lines
 * in place. They share the catalogue reached through BibleCtl; when it or a needed companion
 * cannot be found, the lines stay as they were.
 */
#include "converters/Sermonix.h"

#include <optional>
#include <utility>
#include <vector>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/StrngLst.h"
#include "core/Tools.h"
#include "display/PrintJob.h"
#include "editor/MBCntrl.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/DLLNotes.h"

namespace {

const QString kSermons = QStringLiteral("_Sermonix_Sermons");
const QString kHymnal = QStringLiteral("_Sermonix_Hymnal");
const QString kSermonTexts = QStringLiteral("_Sermonix_SermonTexts");

// The note pointer of a companion note set; none when it is not catalogued.
std::optional<TNotePtr> Companion(const QString& abbreviation) {
  if (!BibleCtl) return std::nullopt;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl->FindModule(abbreviation)) return std::nullopt;
  return BibleCtl->GetModuleNotePtr();
}

// A note line without the blank every stored line begins with (the note
// store keeps it for compiled notes only).
QString WithoutLineMark(const QString& line) {
  return line.startsWith(QLatin1Char(' ')) ? line.mid(1) : line;
}

// The verse of the reference that ends the line, in the default Bible: its
// last token ("Joh.3:16"), or else its last two ("John 3:16"), which the
// last token alone would read as a verse of whatever book was current.
int32_t ReferenceAtEnd(const QString& line) {
  const QString last = GetLastTokenOnLine(line);
  if (const int32_t verse = ReferencePassageToVerseNumber(VSN, DefaultVersion, last); verse > 0) return verse;
  // The cut takes off as many characters as the last token has, so the line must end with that
  // token; the caller trims it first. For "John 3:16" this leaves "John".
  const QString before = GetLastTokenOnLine(line.left(line.size() - last.size()).trimmed());
  if (before.isEmpty()) return 0;
  return ReferencePassageToVerseNumber(VSN, DefaultVersion, before + QLatin1Char(' ') + last);
}

// The note folder of a companion note set; empty when it is not catalogued.
QString CompanionFolder(const QString& abbreviation) {
  if (!BibleCtl) return {};
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl->FindModule(abbreviation)) return {};
  return BibleCtl->GetModuleNoteControlPath();
}

// A companion text file of the note folder; False when it cannot be read.
bool LoadCompanionFile(const QString& abbreviation, const QString& name, QStringList& lines) {
  const QString folder = CompanionFolder(abbreviation);
  // Folder and name are joined as they stand, so the folder must already end in its separator. The
  // test for an empty folder keeps a bare file name from being looked up in the current directory.
  return !folder.isEmpty() && LoadFromFile(lines, folder + name);
}

// The hymnal's title put into a hymn link; a line without a hymn number is
// left.
void FillHymnTitle(QString& line, const QStringList& titles) {
  // The old title is cut out of a copy first, so that its words do not shift the tokens: {\\See
  // Sermonix_Hymnal “Old Name” 123\\} becomes {\\See Sermonix_Hymnal “” 123\\}, whose fourth token
  // is "123\\}". Only its leading digits count, which gives hymn 123 and titles[122].
  QString s = line;
  const qsizetype open = s.indexOf(QStringLiteral("“"));
  const qsizetype close = s.indexOf(QStringLiteral("”"));
  if (open >= 0 && close > open) s.remove(open + 1, close - open - 1);
  const QString token = Token(s, 4);
  qsizetype digits = 0;
  while (digits < token.size() && token[digits].isDigit()) ++digits;
  if (digits == 0) return;
  const int number = token.left(digits).toInt();
  // A number too large for an int converts to 0 and so ends up here as well.
  if (number < 1 || number > titles.size()) {
    line += QStringLiteral(" <<Hymn Number out of range.>>");
    return;
  }
  if (open < 0) return;
  s.insert(open + 1, Trim(titles[number - 1]));
  line = RemoveExcessBlanks(s);
}

// A verse heading of the exposition in its codes: "\\Verse 12\\ text" gives
// "\!\\12\\\! text".
void TidyVerseHeading(QString& line) {
  QString s = line;
  for (const auto& [find, replacement] : {std::pair{"\\\\\\@", "\\\\"}, std::pair{"\\@\\\\", "\\\\"},
                                          std::pair{"\\\\Verses ", "\\\\"}, std::pair{"\\\\Verse ", "\\\\"}})
    s = ReplaceString(s, QString::fromLatin1(find), QString::fromLatin1(replacement));
  // Only bold text that opens with a digit is a verse heading. The line is assigned at the very
  // end, so on any earlier return the replacements above are dropped with the copy.
  if (s.size() < 3 || !s.startsWith(QLatin1String("\\\\")) || !s[2].isDigit()) return;
  const qsizetype next = s.indexOf(QLatin1String("\\\\"), 2);
  if (next < 0) return;
  s.remove(0, 2);
  s.insert(next, QStringLiteral("\\!"));
  line = QStringLiteral("\\!\\\\") + s;
}

// "Love of God, The" reads "The Love of God".
QString TitleTurnedRound(const QString& title) {
  const qsizetype blank = title.lastIndexOf(u' ');
  // The comma must stand directly before the last blank, so only a single word behind it is moved;
  // "Faith, Hope and Love" stays as it is.
  if (blank < 1 || title[blank - 1] != u',') return title;
  return title.mid(blank + 1) + QLatin1Char(' ') + title.left(blank - 1);
}

void PrintExtras(uint8_t noteType, TNotePtr module, QStringList& lines) {
  if (!IsSermonixSermon(noteType, module)) return;
  // The hymns come second, so that the search for reference lines does not run over hymn text.
  InsertOtherSermonInformationIntoSermon(lines);
  AppendHymnsToSermon(lines);
}

}  // namespace

bool IsSermonixSermon(const QString& abbreviation) {
  return CompareModuleAbr(abbreviation, kSermons) == 0;
}

bool IsSermonixSermon(uint8_t noteType, TNotePtr module) {
  if (!BibleCtl) return false;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl->FindModuleType(noteType, module) && BibleCtl->GetModuleHandle() < 0) return false;
  return IsSermonixSermon(BibleCtl->GetModuleAbr());
}

void AppendHymnsToSermon(QStringList& lines) {
  const std::optional<TNotePtr> hymnal = Companion(kHymnal);
  if (!hymnal) return;
  // The numbers are gathered before anything is appended, because growing the list would upset the
  // loop that walks it. A hymn named on two lines is appended twice.
  std::vector<int32_t> hymns;
  for (const QString& line : lines) {
    if (!line.contains(QLatin1String("Sermonix_Hymnal"))) continue;
    QString link = line;
    const qsizetype comment = link.indexOf(QLatin1String(" @@ "));
    if (comment > 0) link = link.left(comment + 1);
    QString last = GetLastTokenOnLine(link);
    // "123\\}" becomes "123". If what remains is no number, the line names no hymn and is passed
    // over.
    last.remove(QStringLiteral("\\\\}"));
    bool number = false;
    const int32_t hymn = Tools::Token(last.trimmed(), 1).toInt(&number);
    if (number) hymns.push_back(hymn);
  }
  for (const int32_t hymn : hymns) {
    QStringList text;
    if (!NoteRead(TPC, *hymnal, hymn, text)) continue;
    for (const QString& line : text) lines << WithoutLineMark(line);
  }
}

void InsertOtherSermonInformationIntoSermon(QStringList& lines) {
  const std::optional<TNotePtr> texts = Companion(kSermonTexts);
  if (!texts) return;
  std::vector<std::pair<qsizetype, int32_t>> references;  // the reference line and its verse
  // The loop ends one line early because the reference is read from the line after the marker.
  for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
    if (!lines[i].contains(QLatin1String("\\!For other sermons on this text:\\!"))) continue;
    QString reference = lines[i + 1].trimmed();
    if (reference.isEmpty()) continue;
    reference.remove(QStringLiteral("\\\\}"));
    const int32_t verse = ReferenceAtEnd(reference.trimmed());
    if (verse > 0) references.emplace_back(i + 1, verse);
  }
  // From the last, so that the earlier lines keep their places.
  for (auto it = references.rbegin(); it != references.rend(); ++it) {
    QStringList sermons;
    if (!NoteRead(NTS, *texts, it->second, sermons)) continue;
    lines.removeAt(it->first);
    for (qsizetype k = sermons.size() - 1; k >= 1; --k)
      lines.insert(it->first, QStringLiteral("   ") + TrimLeft(sermons[k]));
  }
}

void InstallSermonPrintExtras() {
  SetSermonPrintExtras(PrintExtras);
}

bool AddHymnTitlesToSermon(QStringList& lines) {
  QStringList titles;
  if (!LoadCompanionFile(kHymnal, QStringLiteral("Titles.Txt"), titles)) return false;
  // The index stays valid through the loop because lines are changed but not added or removed.
  // With -1 neither of the exposition branches is taken.
  const qsizetype exposition = IsExposition(lines) ? StartOfExposition(lines) : -1;
  bool result = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString& line = lines[i];
    if (line.contains(QLatin1String("Sermonix_Hymnal"))) {
      result = true;
      FillHymnTitle(line, titles);
    }
    if (i == exposition) {
      const qsizetype link = line.indexOf(QLatin1String("{\\\\#"));
      line = QStringLiteral("\\\\Exposition\\\\ \\!By Sermonix\\! ") + (link < 0 ? line : line.mid(link));
    } else if (exposition >= 0 && i > exposition) {
      TidyVerseHeading(line);
    }
  }
  return result;
}

void CreateSermonLink(QStringList& lines, int32_t caretOffset, int32_t noteNumber) {
  QStringList index;
  if (!LoadCompanionFile(kSermons, QStringLiteral("SermonixIndex.Txt"), index)) return;
  int32_t column = 0;
  int32_t row = 0;
  if (!MapSelStart2ColumnRow(lines, caretOffset, column, row) || row < 0 || row >= lines.size()) return;
  QString& line = lines[row];
  const QString word = GetTokenAtOffset(line, column);
  // Gives -1 for anything but one to nine plain digits; the limit on the length rules out an
  // overflow.
  const auto wholeNumber = [](const QString& text) -> int64_t {
    if (text.isEmpty() || text.size() > 9) return -1;
    for (QChar ch : text)
      if (ch < u'0' || ch > u'9') return -1;
    return text.toLongLong();
  };
  int64_t c = wholeNumber(word);
  // One character behind the number is allowed: "123A" gives 123 as the place to search, while the
  // index entry must still equal the whole word. An empty word stays at -1.
  if (c < 0) c = wholeNumber(word.left(word.size() - 1));

  if (c >= 0 && c < index.size()) {
    // The search covers the indexes from fifteen below the number to five above it, cut off at the
    // ends of the list: 100 looks at 85 to 105.
    const qsizetype last = std::min<qsizetype>(c + 5, index.size() - 1);
    for (qsizetype k = std::max<qsizetype>(c - 15, 0); k <= last; ++k) {
      if (Token(index[k], 1) != word) continue;
      const QString title = TitleTurnedRound(Token(index[k], 5));
      const QString link = QStringLiteral("{\\\\See Sermonix_Sermons No. ") + word + QStringLiteral(", “") +
                           title + QStringLiteral("” ") + QString::number(k + 2) + QStringLiteral("\\\\}");
      line.replace(line.indexOf(word), word.size(), link);
      return;
    }
    // A number within the index but without an entry nearby ends here and is not tried as a chain
    // topic.
    return;
  }
  QStringList chain;
  if (!LoadCompanionFile(kSermons, QStringLiteral("KeldarChainIndex.txt"), chain)) return;
  // 10005 is topic 5 and reads chain[4]. A word that was no number gives a negative topic and is
  // turned away by the next test.
  const int64_t topic = c - 10000;
  if (topic < 1 || topic > chain.size()) return;
  QString title = lines.value(0);
  title.remove(QStringLiteral("\\$"));
  QString sermon;
  for (qsizetype i = 1; i <= std::min<qsizetype>(15, lines.size() - 1); ++i) {
    if (!lines[i].contains(QLatin1String("No."))) continue;
    sermon = Token(QString(lines[i]).replace(u'-', u' '), 2);
    break;
  }
  const QString entry = Trim(chain[topic - 1]).mid(1);
  // The whole note number, in at least four digits.
  const QString note = QStringLiteral("%1").arg(noteNumber, 4, 10, QLatin1Char('0'));
  line = QStringLiteral("&&& ") + entry + QStringLiteral("-") + note + QStringLiteral(" No. ") + sermon +
         QStringLiteral(", ") + title;
}
