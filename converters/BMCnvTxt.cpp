/*
 * Runs developer conversions of text files, chosen by the name of the current desktop, and then
 * distributes dropped archives into folders. InitialBMCnvTxt registers ConvertText as a tool
 * routine, and ConvertText picks at most one conversion before it calls SortDroppedArchives. The
 * Greek conversion puts accented words from a table into a lexicon export and reports notes that
 * don't fit; the Spanish one compares the note headers of two exports. Files that can't be read or
 * written are reported in the tools log.
 */
#include "converters/BMCnvTxt.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <map>

#include "compiler/SystemTools.h"
#include "converters/CnvtInt.h"
#include "converters/DevFolders.h"
#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/Tools.h"
#include "core/WinSys.h"
#include "modules/DLLCalls.h"
#include "modules/GrkHeb.h"
#include "modules/NoteCatalogue.h"
#include "platform/Seams.h"

namespace {

constexpr int kToolConvertText = 11;
constexpr int kLastGreekNumber = 6000;
const QString kGreekCode = QStringLiteral("\\~");

std::function<QString()> desktopName;
const TSeamDeclaration desktopSeam{"BMCnvTxt.desktopName", desktopName};

void Save(const QStringList& lines, const QString& fileName) {
  if (!SaveToFile(lines, fileName)) ToolsLog(QStringLiteral("Unable to write file: ") + fileName, 3);
}

// The export's notes, one entry each: the five-digit verse of the header's
// reference (with "-" and the note's italic count behind it when there are
// italics), a blank and the reference.
QStringList ExtractHeaders(const QStringList& lines) {
  QStringList entries;
  int italics = 0;
  const auto close = [&] {
    if (entries.isEmpty() || italics == 0) return;
    // Position 5 is just behind the five-digit verse, giving for example "00005-4 Ge 1:5". The
    // count is known only once the note's lines are read, so a note is closed at the next header
    // and the last one after the loop.
    entries.last().insert(5, u'-' + QString::number(italics));
  };
  for (const QString& line : lines) {
    if (line.startsWith(QLatin1String("$$$"))) {
      close();
      italics = 0;
      const QString reference = line.section(u' ', 1, 2, QString::SectionSkipEmpty);
      entries.append(FmtDec(ReferencePassageToVerseNumber(VSN, DefaultVersion, reference)) + u' ' +
                     reference);
      continue;
    }
    // Opening and closing codes both count, so one italic stretch adds 2.
    italics += static_cast<int>(line.count(QLatin1String("\\@")));
  }
  close();
  return entries;
}

// The Greek case of the found word: the first letter of the accented word
// that is the found first letter in upper case is made upper case.
QString FixGreekCase(const QString& accented, QChar upper) {
  QString fixed = accented;
  for (QChar& ch : fixed) {
    // Accents in front of the first letter are passed over. The loop then ends at that letter
    // whether or not it was changed.
    if (IsGreekAccent(ch)) continue;
    if (ch.toUpper() == upper) ch = upper;
    break;
  }
  return fixed;
}

// The first Greek run ("\~" ... "\~") of the lines, with its codes; empty
// when there is none.
QString FirstGreekRun(const QStringList& lines) {
  for (const QString& line : lines) {
    const qsizetype open = line.indexOf(kGreekCode);
    if (open < 0) continue;
    const qsizetype close = line.indexOf(kGreekCode, open + 2);
    if (close >= 0) return line.mid(open, close + 2 - open);
  }
  return {};
}

}  // namespace

std::function<QString()>& CurrentDesktopNameProvider() {
  return desktopName;
}

bool ConvertText(const QString& desktop) {
  // The tests are tried in order and the first match decides. The archives are sorted afterwards
  // in every case, also when no conversion matches.
  if (desktop.contains(QLatin1String("Fix Greek"))) {
    AddAccentsToGreekLexicon();
  } else if (desktop.contains(QLatin1String("Interlinear Old"))) {
    (void)ConvertHebrewInterlinearWords();
  } else if (desktop.contains(QLatin1String("Commentary (Spanish)"))) {
    ConvertDorvekSpanish();
  }
  SortDroppedArchives();
  return true;
}

void SortDroppedArchives() {
  const QString drop = ArchiveDropFolder();
  const QString work = DeveloperWorkFolder();
  const QStringList archives = QDir(drop).entryList({QStringLiteral("*.801")}, QDir::Files, QDir::Name);
  for (const QString& name : archives) {
    const QString module = QFileInfo(name).completeBaseName();
    // The name with an underscore is looked up first, so a module catalogued under both names goes
    // to "x/". A failed copy is logged and the next archive follows.
    const char* folder = FindNoteModule(QLatin1Char('_') + module) ? "x/"
                         : FindNoteModule(module)                  ? "y/"
                                                                   : "z/";
    const QString target = work + QLatin1String(folder);
    if (!MakeDir(target) || !FileCopy(drop + name, target + name))
      ToolsLog(QStringLiteral("Unable to copy file: ") + drop + name, 3);
  }
}

// Marks with "*" the place where the first text departs from the second: "abcd" against "abxd"
// gives "ab*cd". Texts of different length are not compared, and the mark goes at the end.
QString FlagDifference(const QString& a, const QString& b) {
  if (a.size() != b.size()) return a + u'*';
  for (qsizetype i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return a.left(i) + u'*' + a.mid(i);
  }
  return a;
}

void AddAccentsToGreekLexicon() {
  QStringList reports;
  std::map<int, QString> accented;
  QStringList table;
  const QString tableFile = ModuleSourceFolder() + QStringLiteral("eng/_GrkEng00/Strongs.CSV");
  // Read as written: the typographic quotes would hide the fields' quotes.
  if (!LoadFromFileEx(table, tableFile)) {
    ToolsLog(QStringLiteral("Unable to read file: ") + tableFile, 3);
    return;
  }
  for (qsizetype i = 1; i < table.size(); ++i) {
    const QString& line = table[i];
    if (line.trimmed().isEmpty()) continue;
    const QStringList fields = line.split(u'\t');
    const int number = QString(fields.first()).remove(u'"').trimmed().toInt();
    if (accented.contains(number)) SignalContinue(QStringLiteral("Duplicate Index for <") + line + u'>');
    if (fields.size() > 3) SignalContinue(QStringLiteral("Duplicate Entries on a line <") + line + u'>');
    // Taking the third field through mid gives an empty word for a line with fewer fields, where
    // direct indexing would fail. Of several lines with one number, the last read stands.
    accented[number] = fields.mid(2, 1).join(QString()).remove(u'"').trimmed();
  }
  // The accents go only inside a Greek run.
  const auto unaccented = [](const QString& word) {
    bool state = false;
    return RemoveGreekAccents(kGreekCode + word + kGreekCode, state).chopped(2).mid(2);
  };

  QStringList lexicon;
  const QString lexiconFile = DeveloperWorkFolder() + QStringLiteral("aa/_Strong_Greek.Exp");
  if (!LoadFromFile(lexicon, lexiconFile)) {
    ToolsLog(QStringLiteral("Unable to read file: ") + lexiconFile, 3);
    return;
  }
  QString number;
  QString target;
  QString word;
  QString found;  // the text the target matched, else the note's first Greek word
  QStringList note;
  bool matched = false;
  int codes = 0;
  // Reports on the note just finished, so it must run before a header resets these variables. At
  // the first header the number is still empty and nothing is reported.
  const auto judge = [&] {
    if (number.isEmpty()) return;
    if (!matched) found = FirstGreekRun(note);
    if (!matched && !word.isEmpty()) {
      reports.append(QStringLiteral("1-Word: ") + number + QStringLiteral(" No Match found for <") +
                     FlagDifference(target, found) + QStringLiteral("> QelGreek Word: ") +
                     FlagDifference(found, target));
    }
    // One Greek run has two codes, so a higher count means the note holds more Greek than the
    // single word looked for.
    if (codes > 2) {
      reports.append(QStringLiteral("2-Word: ") + number + QStringLiteral(" Unmatched Words in <") + target +
                     QStringLiteral("> QelGreek Word: ") + found + QStringLiteral(" Count ") +
                     QString::number(codes));
    }
  };
  for (QString& line : lexicon) {
    // Closes the Greek run before the "\\" stretch around it. The target ends in "\~" directly
    // behind the word and would not be found with the "\\" in between.
    line.replace(QStringLiteral("\\\\\\~ "), QStringLiteral("\\~\\\\ "));
    if (line.startsWith(QLatin1String("$$$"))) {
      judge();
      const int n = line.section(u' ', 1, 1, QString::SectionSkipEmpty).toInt();
      number = FmtDec(n);
      word = accented.count(n) ? accented[n] : QString();
      // Without a word the target stays empty, so the search below is skipped and does not look
      // for a bare pair of codes.
      target = word.isEmpty() ? QString() : kGreekCode + unaccented(word) + kGreekCode;
      note.clear();
      found.clear();
      matched = false;
      codes = 0;
      continue;
    }
    note.append(line);
    if (!target.isEmpty()) {
      const int at = Tools::PosText(target, line);
      if (at > 0) {
        found = line.mid(at - 1, target.size());
        QString replacement = word;
        const QChar first = found.size() > 2 ? found[2] : QChar();
        // The found text can differ from the target in case. When its first letter, behind the
        // two-character code, is a capital, the accented word takes that capital over.
        if (found != target && first.isUpper()) replacement = FixGreekCase(word, first);
        line.replace(at - 1, target.size(), kGreekCode + replacement + kGreekCode);
        matched = true;
      }
    }
    codes += static_cast<int>(line.count(kGreekCode));
  }
  // No header follows the last note, so it is judged here.
  judge();

  QStringList words;
  // Numbers without a word are written too, with empty quotes, so each line's place in the file
  // matches its number.
  for (int n = 0; n <= kLastGreekNumber; ++n) {
    const QString w = accented.count(n) ? accented[n] : QString();
    words.append(QString::number(n) + QStringLiteral(" \"") + w + QStringLiteral("\" \"") + unaccented(w) +
                 u'"');
  }
  Save(words, ModuleSourceFolder() + QStringLiteral("Eng/_GrkEng00/Strongs.txt"));
  Save(lexicon, DeveloperWorkFolder() + QStringLiteral("aa/_Strong_Greek.Txt"));
  reports.sort();
  Save(reports, DeveloperWorkFolder() + QStringLiteral("aa/Errors.txt"));
}

void ConvertDorvekSpanish() {
  const QString folder = DeveloperWorkFolder() + QStringLiteral("aa/");
  QStringList english;
  QStringList spanish;
  // The report names the edition that could not be read.
  const auto read = [&folder](QStringList& lines, const QString& name) {
    if (LoadFromFile(lines, folder + name)) return true;
    ToolsLog(QStringLiteral("Unable to read file: ") + folder + name, 3);
    return false;
  };
  if (!read(english, QStringLiteral("_Dorvek.Exp")) || !read(spanish, QStringLiteral("_DorvekSpa.Exp")))
    return;
  QStringList e = ExtractHeaders(english);
  QStringList s = ExtractHeaders(spanish);
  // The end marks sort behind the verses, so when one list runs out the rest of the other is still
  // reported. Both lists must be in ascending order for this merge. A verse whose italic counts
  // differ has two unequal entries and appears as both "English+" and "Spanish+".
  e.append(QStringLiteral("99999"));
  s.append(QStringLiteral("99999"));
  QStringList report;
  qsizetype i = 0;
  qsizetype j = 0;
  while (i < e.size() && j < s.size()) {
    const int order = StringCompare(e[i], s[j]);
    if (order == 0) {
      ++i;
      ++j;
    } else if (order < 0) {
      report.append(QStringLiteral("English+ ") + e[i++]);
    } else {
      report.append(QStringLiteral("Spanish+ ") + s[j++]);
    }
  }
  Save(report, folder + QStringLiteral("Errors.Txt"));
}

void InitialBMCnvTxt() {
  // The desktop's name is asked for when the tool runs, not at registration, so a provider set
  // later still counts. Without one no conversion is chosen and the archives alone are sorted.
  RegisterToolRoutine(kToolConvertText, [] { (void)ConvertText(desktopName ? desktopName() : QString()); });
}
