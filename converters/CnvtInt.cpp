#include "converters/CnvtInt.h"

#include <QDate>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "compiler/SystemTools.h"
#include "converters/DevFolders.h"
#include "converters/InterLin.h"
#include "core/Common.h"
#include "core/IoLib.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "modules/BibleCtl.h"
#include "modules/DLLNotes.h"
#include "modules/GrkHeb.h"
#include "modules/NoteCatalogue.h"
#include "modules/NoteFiles.h"

namespace {

// The literal-translation lexicons and the English lexicon of each.
constexpr std::pair<const char*, const char*> kEnglishLexicons[] = {{"_LitHeb", "HebEng"},
                                                                    {"_LitGrk", "GrkEng"}};

struct TModule {
  uint8_t noteType = ntUndefined;
  TNotePtr notePtr = -1;
};

// The English lexicon for the catalogue entry, when it is a literal one.
std::optional<TModule> EnglishLexiconFor(uint8_t noteType, TNotePtr notePtr) {
  if (!BibleCtl) return std::nullopt;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl->FindModuleType(noteType, notePtr)) return std::nullopt;
  const QString abbreviation = BibleCtl->GetModuleAbr();
  for (const auto& [literal, english] : kEnglishLexicons) {
    if (CompareModuleAbr(abbreviation, QLatin1String(literal)) != 0) continue;
    if (!BibleCtl->FindModule(QLatin1String(english))) return std::nullopt;
    return TModule{BibleCtl->GetModuleNoteType(), BibleCtl->GetModuleNotePtr()};
  }
  return std::nullopt;
}

}  // namespace

void AppendEnglishLexicons(uint8_t noteType, TNotePtr notePtr, int32_t number, QStringList& lines) {
  const std::optional<TModule> english = EnglishLexiconFor(noteType, notePtr);
  if (!english) return;
  QStringList entry;
  if (!NoteRead(english->noteType, english->notePtr, number, entry)) return;
  lines.append(QStringLiteral("\\+"));
  lines.append(entry);
}

TParsings HebrewParsingTexts;
TParsings GreekParsingTexts;

void AutoLoadParsings() {
  if (GreekParsingTexts.isEmpty())
    LoadParsings(QStringLiteral("_GrkEng"), kFirstGreekParsing, kLastGreekParsing, GreekParsingTexts);
  if (HebrewParsingTexts.isEmpty())
    LoadParsings(QStringLiteral("_HebEng"), kFirstHebrewParsing, kLastHebrewParsing, HebrewParsingTexts);
}

void ClearParsings() {
  HebrewParsingTexts.clear();
  GreekParsingTexts.clear();
}

void LoadParsings(const QString& abbreviation, int32_t firstCode, int32_t lastCode, TParsings& table) {
  table.clear();
  const std::optional<TNoteModule> module = FindNoteModule(abbreviation);
  if (!module || module->header != 1) return;
  for (int32_t code = firstCode; code <= lastCode; ++code) {
    QStringList lines;
    QString stamp;
    QString text;
    if (NoteTextRead(module->noteType, module->notePtr, code, lines, stamp) && !lines.isEmpty())
      text = lines.first();
    for (QChar& ch : text) {
      if (ch == u'\\' || ch == u'_' || IsNumber(ch)) ch = u' ';
    }
    const qsizetype count = text.indexOf(QLatin1String("Count"));
    if (count >= 0) text.truncate(count);
    text.truncate(100);
    if (module->noteType == GRK) {
      text = text.trimmed();
      const qsizetype blank = text.indexOf(u' ');
      text = blank < 0 ? QString() : text.mid(blank + 1);
    }
    text = text.simplified();
    text.replace(QLatin1String(" ,"), QLatin1String(","));
    if (text.endsWith(u',')) text.chop(1);
    table.append(text);
  }
}

QString AutoAddVerbParsings(const QString& line, bool hebrew) {
  const QStringList numbers = AutoFormatInterlinearGetStrongsNumber(line).split(u' ', Qt::SkipEmptyParts);
  bool ok = false;
  const int32_t code = numbers.size() > 1 ? numbers[1].toInt(&ok) : 0;
  if (!ok) return line;
  const int32_t first = hebrew ? kFirstHebrewParsing : kFirstGreekParsing;
  const TParsings& table = hebrew ? HebrewParsingTexts : GreekParsingTexts;
  if (code < first) return line;
  if (hebrew && code > kLastHebrewParsing) {
    SignalContinue(QStringLiteral("Invalid Hebrew Parsing <") + QString::number(code) + QStringLiteral("> ") +
                   line);
    return line;
  }
  // A lexicon that is not installed leaves no text to add.
  if (code - first >= table.size()) return line;
  return line + QStringLiteral(" //") + table[code - first];
}

// ---- The Hebrew interlinear converter -----------------------------------------

namespace {

const QString kHebrewCode = QStringLiteral("\\^");
const QString kPoetryMarker = QStringLiteral("\\&");

QStringList Tokens(const QString& line) {
  return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString RemoveBlanksFromLine(QString line) {
  while (line.contains(QStringLiteral("  "))) line.replace(QStringLiteral("  "), QStringLiteral(" "));
  return line;
}

QString TagAdd(const QString& line, const QString& tag) {
  return (line + QLatin1Char(' ') + tag).trimmed();
}

// The header's date ("yyyy/mm/dd"); a note without a stamp counts as
// written on the earliest date.
QString HeaderDate(const QString& header) {
  const QString date = GetDateFromTimeStamp(ExtractNoteTimeStampFromHeader(header));
  return date.isEmpty() ? QStringLiteral("0000/00/00") : date;
}

void Save(const QStringList& lines, const QString& fileName) {
  if (!SaveToFile(lines, fileName)) ToolsLog(QStringLiteral("Unable to write file: ") + fileName, 3);
}

// Text the check compares: lower case, punctuation blanked, untranslated
// marks dropped, a "!!" glued to the word it excludes.
QString CheckText(QString text) {
  static const QString kBlanked = QStringLiteral("\"[]()-,.:;?!_\u00AB\u00BB\u2018\u2019\u201C\u201D\u2014");
  static const QString kProtected = QStringLiteral("\u0001\u0002");
  text.remove(QStringLiteral("\\!"));
  text.replace(QStringLiteral("%_ "), QStringLiteral(" "));
  text.replace(QStringLiteral("_ "), QStringLiteral(" "));
  text.replace(QStringLiteral("!!"), kProtected);
  text = text.toLower();
  text.replace(QStringLiteral("\\@\\^("), QStringLiteral("\\@\\^"));
  text.replace(QStringLiteral(")\\^\\@"), QStringLiteral("\\^\\@"));
  for (QChar& ch : text) {
    if (kBlanked.contains(ch)) ch = QLatin1Char(' ');
  }
  text.replace(kProtected, QStringLiteral("!!"));
  text.replace(QStringLiteral("!!_ "), QStringLiteral("_ "));
  text.replace(QStringLiteral("!! "), QStringLiteral("!!"));
  return text;
}

// A line with a variant reading ("[" ...) as lines: the reading without the
// bracket, then each Hebrew word of the bracket with its rendering; every
// line keeps the tag.
QStringList ProcessVariantReadings(const QString& line) {
  QString tag;
  const QString rest = TagDelete(line, tag);
  const qsizetype open = rest.indexOf(QLatin1Char('['));
  if (open < 0) return {line};
  const qsizetype close = rest.indexOf(QLatin1Char(']'), open);
  const QString inside = close < 0 ? rest.mid(open + 1) : rest.mid(open + 1, close - open - 1);
  QStringList lines{
      TagAdd(RemoveBlanksFromLine(rest.left(open) + (close < 0 ? QString() : rest.mid(close + 1))), tag)};
  // Each word starts at an opening code: every other "\^" from the first.
  QList<qsizetype> openings;
  bool opening = true;
  for (qsizetype at = inside.indexOf(kHebrewCode); at >= 0; at = inside.indexOf(kHebrewCode, at + 2)) {
    if (opening) openings.append(at);
    opening = !opening;
  }
  for (qsizetype i = 0; i < openings.size(); ++i) {
    const qsizetype end = i + 1 < openings.size() ? openings[i + 1] : inside.size();
    lines.append(TagAdd(inside.mid(openings[i], end - openings[i]).trimmed(), tag));
  }
  return lines;
}

// A lexicon entry as the collapsing compares it.
QString CollapseKey(const QString& entry) {
  QString tag;
  QString key = TagDelete(entry, tag).toLower();
  key.remove(QStringLiteral("'s"));
  key.remove(QStringLiteral("\u2019s"));
  return key;
}

// Steps after a clean quotation check: vowels out, literal check, then the
// outputs. Problems go to `errors`.
void BuildInterlinearLexicon(QStringList& source, const QString& folder, QStringList& errors) {
  RemoveHebrewVowels(source);
  QStringList dateFile;
  const QString dateName = folder + QStringLiteral("_LastDate.Chk");
  const QString lastDate = LoadFromFile(dateFile, dateName) && !dateFile.isEmpty()
                               ? dateFile.first().trimmed()
                               : QStringLiteral("0000/00/00");
  Save({QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"))}, dateName);

  // The check keeps the "!!" marks; the lists lose them.
  QString header;
  QStringList note;
  const auto check = [&] {
    if (!header.isEmpty() && HeaderDate(header) >= lastDate)
      (void)CheckInterlinearWithLiteral(note, errors, header);
  };
  for (QString& line : source) {
    if (IsBatchSeparator(line)) {
      check();
      header = line;
      note.clear();
      continue;
    }
    line = RemoveFootnotes(line);
    note.append(line);
    line.remove(QStringLiteral("!!"));
  }
  check();
  if (!errors.isEmpty()) return;

  QStringList literal;
  bool inLiteral = false;
  for (const QString& line : source) {
    if (IsBatchSeparator(line)) {
      literal.append(line);
      inLiteral = false;
    } else if (!inLiteral) {
      inLiteral = line.contains(kPoetryMarker);
    } else if (!IsHebrewLine(line) && !IsGreekLine(line)) {
      literal.append(QString(line).remove(QStringLiteral("!!")).remove(QLatin1Char('%')).replace(u'_', u' '));
    }
  }
  Save(literal, folder + QStringLiteral("_Literal.Exp"));

  // The Hebrew lines, each tagged with its verse.
  QString reference;
  QStringList hebrew;
  for (const QString& line : source) {
    if (IsBatchSeparator(line)) {
      reference = InterlinearHeaderReference(line);
      continue;
    }
    QString text =
        (RemoveFootnotes(RemoveItalics(line)) + QStringLiteral(" //#") + reference + QStringLiteral("//"));
    text = text.trimmed();
    if (text.isEmpty()) continue;
    text = FormatPrefixesAndSuffixes(text);
    text.replace(QStringLiteral("-\\^"), QStringLiteral("+\\^"));
    text.replace(QStringLiteral("\\^-"), QStringLiteral("\\^"));
    if (IsHebrewLine(text)) hebrew.append(text);
  }
  const QString chapter = reference.left(reference.lastIndexOf(QLatin1Char(':')) + 1);

  QStringList lines;
  for (const QString& line : hebrew) {
    for (QString part : ProcessVariantReadings(RemoveBlanksFromLine(line))) {
      part = RemoveFootnotes(RemoveItalics(part));
      if (part.contains(QStringLiteral("hy:wllh")) && part.contains(QStringLiteral("3050"))) {
        // Hallelujah: "praise" and "Jah" are two words of the lexicon.
        QString tag;
        (void)TagDelete(part, tag);
        lines.append(TagAdd(QStringLiteral("\\^wllh\\^ praise 1984 8761"), tag));
        lines.append(TagAdd(QStringLiteral("\\^hy\\^ Jah 3050"), tag));
        continue;
      }
      lines += part.split(QLatin1Char('\n'));
    }
  }

  QStringList lexicon;
  QStringList interlinear;
  for (const QString& line : lines) {
    QString tag;
    const QString rest = TagDelete(line, tag);
    QString lexiconForm;
    QString interlinearForm;
    EliminateExtraneousWords(rest, lexiconForm, interlinearForm);
    lexicon.append(tag.contains(QLatin1Char('#') + chapter) ? TagAdd(lexiconForm, tag) : lexiconForm);
    interlinear.append(interlinearForm.leftJustified(50) + QLatin1Char(' ') +
                       QString(tag).remove(QStringLiteral("//")));
  }
  (void)SortAndCheckStringList(interlinear);
  const int32_t invalid = CheckSuffixes(interlinear, chapter);
  interlinear.append(QStringLiteral("Invalid Suffix Count: ") + QString::number(invalid));
  Save(interlinear, folder + QStringLiteral("Int.Txt"));

  CollapseLexicon(lexicon);
  AutoLoadParsings();
  QStringList current;
  for (QString& entry : lexicon) {
    if (entry.contains(QStringLiteral("//#"))) current.append(entry);
  }
  for (QString& entry : lexicon) {
    if (entry.contains(QLatin1Char('#'))) entry = AutoAddVerbParsings(entry, true);
  }
  lexicon += current;
  Save(CreateLexicon(lexicon), folder + QStringLiteral("_LitHeb.Exp"));
  Save(lexicon, folder + QStringLiteral("Lex.Txt"));
}

}  // namespace

QString InterlinearHeaderReference(const QString& header) {
  QString text = header.trimmed();
  if (text.startsWith(QLatin1String("$$$"))) text.remove(0, 3);
  if (!ExtractNoteTimeStampFromHeader(text).isEmpty()) text.truncate(text.lastIndexOf(QLatin1Char('<')));
  return text.trimmed();
}

void RemoveHebrewPoetryMarkers(QStringList& source) {
  for (qsizetype i = 0; i + 2 < source.size(); ++i) {
    if (source[i] != kPoetryMarker) continue;
    const QString& next = source[i + 1];
    const bool hebrew = next.contains(kHebrewCode) && !next.startsWith(kPoetryMarker);
    const bool note = !next.contains(kHebrewCode) && next.startsWith(QStringLiteral("\\!(")) &&
                      source[i + 2].contains(kHebrewCode);
    if (hebrew || note) source.removeAt(i--);
  }
}

bool CheckQuotes(const QStringList& source, QStringList& errors) {
  if (source.isEmpty()) return true;
  // Only the last chapter of the export is checked.
  qsizetype start = 0;
  for (qsizetype i = source.size() - 1; i >= 0; --i) {
    if (IsBatchSeparator(source[i]) && InterlinearHeaderReference(source[i]).endsWith(QStringLiteral(":1"))) {
      start = i;
      break;
    }
  }
  const qsizetype before = errors.size();
  int doubleOpen = 0;
  int doubleClose = 0;
  int singleOpen = 0;
  int singleClose = 0;
  int straight = 0;
  QString current;
  QString remembered;
  const auto report = [&](const QString& text) {
    errors.append(text + remembered + QLatin1Char(' ') + current);
  };
  const auto reset = [&] { doubleOpen = doubleClose = singleOpen = singleClose = straight = 0; };
  const auto test = [&] {
    if (doubleOpen != doubleClose) report(QStringLiteral("Unmatched double quotes: "));
    if (singleOpen != singleClose) report(QStringLiteral("Unmatched single quotes: "));
    if (straight % 2 != 0) report(QStringLiteral("Unmatched \" quotes: "));
  };
  for (qsizetype i = start; i < source.size(); ++i) {
    if (IsBatchSeparator(source[i])) {
      current = InterlinearHeaderReference(source[i]);
      if (current.endsWith(QStringLiteral(":1"))) {
        test();
        reset();
        remembered = current;
      }
      continue;
    }
    const QString line = QString(source[i]).replace(QStringLiteral("ram\u2019s"), QStringLiteral("rams_s"));
    for (const QChar ch : line) {
      switch (ch.unicode()) {
        case 0x201C:
          if (doubleOpen == doubleClose) remembered = current;
          ++doubleOpen;
          break;
        case 0x201D:
          ++doubleClose;
          test();
          reset();
          remembered = current;
          break;
        case 0x2018:
          ++singleOpen;
          break;
        case 0x2019:
          ++singleClose;
          if (straight % 2 == 0) {
            if (singleOpen != singleClose) report(QStringLiteral("Unmatched single quotes: "));
            singleOpen = singleClose = straight = 0;
          }
          break;
        case u'"':
          ++straight;
          break;
        default:
          break;
      }
    }
  }
  // The end of the export closes its last chapter, whatever its first line.
  if (IsBatchSeparator(source.first())) current = InterlinearHeaderReference(source.first());
  test();
  return errors.size() == before;
}

bool CheckInterlinearWithLiteral(const QStringList& noteLines, QStringList& errors, const QString& header) {
  QString title = header;
  const qsizetype stamp = title.indexOf(QLatin1Char('<'));
  if (stamp >= 0) title.truncate(stamp);
  title = title.trimmed();
  QStringList lines;
  for (const QString& line : noteLines) lines.append(CheckText(line));
  const int32_t literalStart = LiteralStart(lines);
  QStringList interlinearWords;
  QStringList literalWords;
  bool passedOver = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QStringList tokens = Tokens(lines[i]);
    if (!passedOver && !tokens.isEmpty() &&
        (tokens.first() == QLatin1String("\\&\\&") || tokens.first() == kPoetryMarker)) {
      passedOver = true;
      continue;
    }
    if (i < literalStart) {
      // The English words and numbers: what follows the line's last Hebrew
      // or Greek code.
      const qsizetype code =
          std::max(lines[i].lastIndexOf(kHebrewCode), lines[i].lastIndexOf(QStringLiteral("\\~")));
      for (const QString& word : Tokens(code < 0 ? lines[i] : lines[i].mid(code + 2))) {
        if (word != QLatin1String("_") && word != QLatin1String("%_") &&
            !word.startsWith(QLatin1String("!!")))
          interlinearWords.append(word);
      }
    } else {
      QString line = lines[i];
      const qsizetype marker = line.indexOf(kPoetryMarker);
      if (marker >= 0) line.remove(marker, 2);
      for (const QString& word : Tokens(line)) {
        if (!word.startsWith(QLatin1String("!!"))) literalWords.append(word);
      }
    }
  }
  QStringList unmatched;
  for (const QString& word : literalWords) {
    const qsizetype at = interlinearWords.indexOf(word);
    if (at >= 0)
      interlinearWords.removeAt(at);
    else
      unmatched.append(word);
  }
  if (!interlinearWords.isEmpty())
    errors.append(title + QStringLiteral(" Unmatched Item in Interlinear: ") +
                  interlinearWords.join(QLatin1Char(' ')));
  if (!unmatched.isEmpty())
    errors.append(title + QStringLiteral(" Unmatched Item in Literal: ") + unmatched.join(QLatin1Char(' ')));
  return interlinearWords.isEmpty() && unmatched.isEmpty();
}

void CollapseLexicon(QStringList& lexicon) {
  // Entries that count as one must stand together: sorted by the compared
  // form first, then as they are.
  struct TEntry {
    QString key;
    QString text;
  };
  std::vector<TEntry> entries;
  entries.reserve(static_cast<size_t>(lexicon.size()));
  for (const QString& entry : lexicon) entries.push_back({CollapseKey(entry), entry});
  std::sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) {
    const int order = StringCompare(a.key, b.key);
    return order != 0 ? order < 0 : StringCompare(a.text, b.text) < 0;
  });
  QStringList collapsed;
  for (size_t first = 0; first < entries.size();) {
    size_t end = first + 1;
    while (end < entries.size() && entries[end].key == entries[first].key) ++end;
    QString entry = entries[first].text;
    const QString numbers = GetStrongs(entry);
    if (first > 0 && end < entries.size() && GetStrongs(entries[first - 1].text) == numbers &&
        GetStrongs(entries[end].text) == numbers)
      entry.append(QLatin1Char('*'));
    if (end - first > 1) entry.append(QStringLiteral(" (") + QString::number(end - first) + QLatin1Char(')'));
    collapsed.append(entry);
    first = end;
  }
  lexicon = collapsed;
}

QStringList CreateLexicon(const QStringList& lexicon) {
  QStringList lines;
  QString number;
  QString previous;
  for (const QString& entry : lexicon) {
    const QString key = entry.left(4);
    if (key.size() < 4 || !IsNumber(key)) break;
    if (key != number) {
      lines.append(QStringLiteral("$$$ 0") + key);
      lines.append(QStringLiteral("\\="));
      number = key;
      previous.clear();
    }
    const QString text = entry.mid(5);
    const QString first = text.section(QLatin1Char(' '), 0, 0);
    if (first.size() == 4 && IsNumber(first) && first != previous) {
      QString type;
      (void)HebrewStrongsType(first.toInt(), type);
      if (!type.isEmpty()) lines.append(type);
      previous = first;
    }
    lines.append(text);
  }
  return lines;
}

int32_t ConvertHebrewInterlinearWords() {
  const QString folder = DeveloperWorkFolder();
  const QString exportFile = folder + QStringLiteral("_Interlinear.Exp");
  QStringList source;
  if (!LoadFromFile(source, exportFile)) {
    ToolsLog(QStringLiteral("Unable to read file: ") + exportFile, 3);
    return -1;
  }
  ToolsLog(QStringLiteral("~Converting ") + exportFile, 0);
  QStringList errors;
  Save(FindPointedArticles(source), folder + QStringLiteral("Articles.Txt"));
  RemoveHebrewPoetryMarkers(source);
  if (CheckQuotes(source, errors)) BuildInterlinearLexicon(source, folder, errors);
  const QString errorFile = folder + QStringLiteral("Errors.Txt");
  Save(errors, errorFile);
  if (errors.isEmpty())
    ToolsLog(QStringLiteral("Interlinear lexicon written to ") + folder, 1);
  else
    ToolsLog(QString::number(errors.size()) + QStringLiteral(" interlinear problems listed in ") + errorFile,
             2);
  return static_cast<int32_t>(errors.size());
}
