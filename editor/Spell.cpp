/*
 * Keeps the word-list files sorted and paired with sound codes, and answers look-ups made on them.
 * UpdateDictionaries goes through a folder, normalises the lists whose date has changed and
 * rebuilds outdated sound-code files; LoadDictionary reads a pair as it stands, without sorting,
 * so the update has to come first. The loaded lists sit in the one shared SpellLists object, where
 * the searches rely on the ordinal order that SortOrdinal sets and AddWord keeps. The replacement
 * pairs live in the same object and have their own load and save.
 */
#include "editor/Spell.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "platform/PathResolver.h"
#include "platform/Seams.h"

namespace {

TSpellRegistryWriter registryWriter;
const TSeamDeclaration registryWriterSeam("Spell.registryWriter", registryWriter);

const QString kReplacementsFile = QStringLiteral("SpellRep.Lst");
const QString kOldMisspeltFile = QStringLiteral("SpellWrd.Lst");

// Must stay the comparison that BinarySearch uses; a list sorted by another rule, such as a
// locale's, would make look-ups miss words that are in it.
bool OrdinalLess(const QString& a, const QString& b) {
  return StringCompare(a, b) < 0;
}

void SortOrdinal(QStringList& list) {
  std::sort(list.begin(), list.end(), OrdinalLess);
}

QString CreationDateKey(const QString& fileName) {
  return QStringLiteral("CreationDate_") + QFileInfo(fileName).fileName();
}

// The list changed since its last normalisation: its file date differs from
// the one stored then.
bool IsChanged(const QString& fileName) {
  return FileCreationDate(fileName) != IniRegistryRead(CreationDateKey(fileName));
}

// Trims and lower-cases every line, keeping the non-empty ones at the front;
// True when a line changed or is not greater than the one before it.
bool Normalise(QStringList& words) {
  bool rewrite = false;
  qsizetype kept = 0;
  QString previous;
  for (qsizetype i = 0; i < words.size(); ++i) {
    const QString word = ToLower(Trim(words[i]));
    if (word != words[i] || (i > 0 && StringCompare(word, previous) <= 0)) rewrite = true;
    previous = word;
    if (!word.isEmpty()) words[kept++] = word;
  }
  // Catches an empty first line, which equals its trimmed form and is exempt from the order test
  // above, so the count alone shows it.
  if (kept != words.size()) rewrite = true;
  words.resize(kept);
  return rewrite;
}

QDateTime Modified(const QString& fileName) {
  return QFileInfo(Platform::ResolvePath(fileName)).lastModified();
}

// A binary search over the sorted list comparing each entry through key.
template <typename Key>
int BinarySearch(const QString& wanted, const QStringList& list, Key key) {
  if (list.isEmpty()) return -1;
  int low = 0;
  int high = static_cast<int>(list.size()) - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int order = StringCompare(key(list[middle]), wanted);
    if (order == 0) return middle;
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  // low has ended at the place where the entry would be inserted. Searching 'c' in {b, d} ends
  // with low 1 and returns -2; the extra 1 keeps a miss at place 0 apart from a hit at index 0.
  return -(low + 1);
}

bool IsScoreVowel(QChar c) {
  return QStringView(u"aeiouhy").contains(c);
}

QString OldMisspeltFile() {
  return UDPath + kOldMisspeltFile;
}
QString OldReplacementsFile() {
  return UDPath + kReplacementsFile;
}

}  // namespace

void SetSpellRegistryWriter(TSpellRegistryWriter writer) {
  registryWriter = std::move(writer);
}

QString GetSystemSpellDictionaryPath() {
  return SDPath + QStringLiteral("SpellSys") + PathDelimiter;
}
QString GetUserSpellDictionaryPath() {
  return UDPath + QStringLiteral("SpellUsr") + PathDelimiter;
}
QString GetSystemSpellDictionaryFileName() {
  return GetSystemSpellDictionaryPath() + IniRegistryRead(QStringLiteral("SystemSpellingDictionaryFileName"));
}
QString GetUserSpellDictionaryFileName() {
  return GetUserSpellDictionaryPath() + IniRegistryRead(QStringLiteral("UserSpellingDictionaryFileName"));
}

QString GetDictionaryControlFileName(const QString& dctName) {
  return dctName.chopped(4) + QStringLiteral(".Ctl");
}

bool IsSpellingArchive(const QString& name) {
  return name.compare(QLatin1String("SpellSys"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("SpellUsr"), Qt::CaseInsensitive) == 0;
}

bool IsSpellingDictionaryFileName(const QString& name) {
  return name.endsWith(QLatin1String(".Dct"), Qt::CaseInsensitive);
}

bool IsOriginalLanguageDictionary(const QString& name) {
  const QString file = QFileInfo(name).fileName();
  for (const char* fixed : {"Greek.Dct", "Hebrew.Dct", "Latin.Dct"}) {
    if (file.compare(QLatin1String(fixed), Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

bool SpellSystemDictionaryPresent() {
  if (SDPath.isEmpty()) return false;
  QStringList names;
  GetFileNames(GetSystemSpellDictionaryPath() + QStringLiteral("*.Dct"), names);
  return std::any_of(names.cbegin(), names.cend(), [](const QString& name) {
    return IsSpellingDictionaryFileName(name) && !IsOriginalLanguageDictionary(name);
  });
}

bool ProvideShippedDictionary(const QString& shipped) {
  if (SDPath.isEmpty() || SpellSystemDictionaryPresent() || !File_Exists(shipped)) return false;
  const QString folder = GetSystemSpellDictionaryPath();
  if (!QDir().mkpath(Platform::ResolvePath(folder))) return false;
  return FileCopy(shipped, folder + QFileInfo(shipped).fileName());
}

QString MailSoundex(const QString& word) {
  const QString w = ToLower(Trim(word));
  if (w.isEmpty()) return QStringLiteral("0000");
  // Groups consonants under the digits 1 to 6 and turns vowels, h and y into a blank. Blanks and
  // characters without a group, such as w, are dropped by the loop below.
  auto mapped = [](QChar c) -> QChar {
    switch (c.unicode()) {
      case u'a':
      case u'e':
      case u'h':
      case u'i':
      case u'o':
      case u'u':
      case u'y':
      case u' ':
        return u' ';
      case u'b':
      case u'f':
      case u'p':
      case u'v':
        return u'1';
      case u'c':
      case u'g':
      case u'j':
      case u'k':
      case u'q':
      case u's':
      case u'z':
      case u'x':
        return u'2';
      case u'd':
      case u't':
        return u'3';
      case u'l':
        return u'4';
      case u'm':
      case u'n':
        return u'5';
      case u'r':
        return u'6';
      default:
        break;
    }
    // Digits of the word become the letters a to j, so that they can't be mistaken for consonant
    // codes: 'a1' gives 'ab00'.
    if (c >= u'0' && c <= u'9') return QChar(u'a' + (c.unicode() - u'0'));
    return c;
  };
  QString code = w.left(1);
  for (qsizetype i = 1; i < w.size() && code.size() < 4; ++i) {
    const QChar m = mapped(w[i]);
    const bool codeCharacter = (m >= u'1' && m <= u'6') || (m >= u'a' && m <= u'j');
    // Doubled letters are compared as written, not by code: 'letter' gives 'l360' with one 3,
    // while the c and k of 'back' both count and give 'b220'.
    if (w[i] != w[i - 1] && m != w[i] && codeCharacter) code += m;
  }
  return code.leftJustified(4, u'0');
}

// Matches letters wherever they stand in the candidate, an early letter of the word weighing more
// than a later one. For 'recieve' and 'relieve' the hits earn 1150, the missing c costs 75 * 5 =
// 375 and the left-over l falls at weight 0, so points are 5775 and the result is 04225.
QString ScoreWord(const QString& word, const QString& candidate) {
  int points = 5000 - 500 * static_cast<int>(std::abs(word.size() - candidate.size()));
  QString rest = candidate;
  int weight = static_cast<int>(std::max(word.size(), candidate.size()));
  auto penalty = [](QChar c) { return IsScoreVowel(c) ? 25 : 75; };
  for (const QChar c : word) {
    const qsizetype at = rest.indexOf(c);
    if (at >= 0) {
      rest.remove(at, 1);
      points += 50 * weight;
    } else {
      points -= penalty(c) * weight;
    }
    --weight;
  }
  for (const QChar c : rest) {
    points -= penalty(c) * weight;
    --weight;
  }
  // Padded digits make text order agree with numeric order, which SortPossiblesByScore needs when
  // it sorts the scores as strings.
  return QString::number(std::max(0, 10000 - points)).rightJustified(5, u'0');
}

bool CreateDictionaryFile(const QString& fileName, QStringList& words) {
  if (!LoadFromFile(words, fileName)) return false;
  if (!IsChanged(fileName)) return true;
  bool result = true;
  if (Normalise(words)) {
    SortOrdinal(words);
    words.erase(std::unique(words.begin(), words.end()), words.end());
    if (words.isEmpty()) {
      (void)FileDelete(fileName);
      return false;
    }
    result = SaveToFile(words, fileName);
    (void)FileSetArchived(fileName);
  }
  // The date is read again here because the save may have changed it. It is also stored when
  // nothing needed rewriting, so the next run can skip the normalising.
  if (result && registryWriter) registryWriter(CreationDateKey(fileName), FileCreationDate(fileName));
  return result;
}

bool CreateSoundexFileForDictionaryFile(const QString& dctName, const QString& ctlName) {
  QStringList words;
  bool result = CreateDictionaryFile(dctName, words);
  if (result && (!File_Exists(ctlName) || Modified(ctlName) < Modified(dctName))) {
    QStringList codes;
    codes.reserve(words.size());
    // Each code has exactly four characters, so sorting whole lines also groups them by code, as
    // FindWordSoundex requires.
    for (const QString& word : words) codes << MailSoundex(word) + QLatin1Char(' ') + word;
    SortOrdinal(codes);
    result = SaveToFile(codes, ctlName);
    (void)FileSetArchived(ctlName);
  }
  return result;
}

bool UpdateDictionaries(const QString& folder) {
  QStringList names;
  GetFileNames(folder + QStringLiteral("*.Dct"), names);
  bool result = true;
  for (const QString& name : names) {
    if (!IsSpellingDictionaryFileName(name)) continue;
    QStringList words;
    const bool ok =
        IsOriginalLanguageDictionary(name)
            ? CreateDictionaryFile(folder + name, words)
            : CreateSoundexFileForDictionaryFile(folder + name, GetDictionaryControlFileName(folder + name));
    // ok is worked out before the two are combined, so a failing list doesn't keep the later ones
    // from being updated.
    result = result && ok;
  }
  return result;
}

bool UpdateSystemDictionaries() {
  return SDPath.isEmpty() || UpdateDictionaries(GetSystemSpellDictionaryPath());
}
bool UpdateUserDictionaries() {
  return UDPath.isEmpty() || UpdateDictionaries(GetUserSpellDictionaryPath());
}

int FindWord(const QString& word, const QStringList& words) {
  return BinarySearch(word, words, [](const QString& entry) { return QStringView(entry); });
}

// Lines sorted as a whole are also in order by their first characters, which is why the shortened
// comparison works. With several equal codes the hit can be any of them.
int FindWordSoundex(const QString& code, const QStringList& codes) {
  return BinarySearch(code, codes,
                      [&code](const QString& entry) { return QStringView(entry).left(code.size()); });
}

void FindMisspelledPossibles(const QString& code, const QStringList& codes, QStringList& candidates) {
  // The hit may lie in the middle of a run of equal codes, so the index moves back to the start of
  // the run before the words are collected forwards.
  int at = FindWordSoundex(code, codes);
  if (at < 0) return;
  while (at > 0 && codes[at - 1].startsWith(code)) --at;
  for (; at < codes.size() && codes[at].startsWith(code); ++at) candidates << Token(codes[at], 2);
}

void FindLookupPossibles(const QString& pattern, int prefixLength, const QStringList& words,
                         QStringList& candidates) {
  const QString prefix = pattern.left(prefixLength);
  int at = FindWord(prefix, words);
  // Without a word equal to the prefix, starts at the place where it would stand; the words
  // beginning with it follow from there.
  if (at < 0) at = -at - 1;
  const bool star = pattern.contains(QLatin1Char('*'));
  for (; at < words.size(); ++at) {
    const QString& word = words[at];
    if (StringCompare(QStringView(word).left(prefixLength), QStringView(prefix)) > 0) break;
    // Without a star the lengths must agree: 'lo?d' can take 'lord' but not 'lords'.
    if (WildStringCompare(word, pattern) == 0 && (star || word.size() == pattern.size())) candidates << word;
  }
}

TSpellLists& SpellLists() {
  static TSpellLists lists;
  return lists;
}

void ClearSystemDictionary() {
  SpellLists().systemWords.clear();
  SpellLists().systemCodes.clear();
}

void ClearUserDictionary() {
  SpellLists().userWords.clear();
  SpellLists().userCodes.clear();
}

// The codes are cleared when either file fails to load. A list whose sound-code file is missing
// can still be searched for known words, but yields no suggestions.
void LoadDictionary(const QString& fileName, QStringList& words, QStringList& codes) {
  if (!LoadFromFileEx(words, fileName) || !LoadFromFileEx(codes, GetDictionaryControlFileName(fileName)))
    codes.clear();
}

void LoadOrginalLanguageDictionaries(const QString& fileName, QStringList& words) {
  if (words.isEmpty()) (void)LoadFromFile(words, fileName);
}

void AddWord(const QString& word, QStringList& words, QStringList& codes) {
  const QString lower = ToLower(word);
  const int at = FindWord(lower, words);
  if (at >= 0) return;
  words.insert(-at - 1, lower);
  const QString line = MailSoundex(lower) + QLatin1Char(' ') + lower;
  const int codeAt = FindWord(line, codes);
  if (codeAt < 0) codes.insert(-codeAt - 1, line);
}

void LoadSpellingReplacements() {
  TSpellLists& lists = SpellLists();
  lists.misspelt.clear();
  lists.replacements.clear();
  // The older pair wins as long as SpellWrd.Lst exists, and the newer file is then not read.
  // SaveSpellingReplacements ends this state by deleting the older files.
  if (File_Exists(OldMisspeltFile())) {
    QStringList words;
    QStringList replacements;
    (void)LoadFromFile(words, OldMisspeltFile());
    (void)LoadFromFile(replacements, OldReplacementsFile());
    for (qsizetype i = 0; i < words.size() && i < replacements.size(); ++i)
      AddSpellingReplacement(Trim(words[i]), Trim(replacements[i]));
    return;
  }
  QStringList lines;
  if (!LoadFromFile(lines, GetUserSpellDictionaryPath() + kReplacementsFile)) return;
  for (const QString& line : lines) {
    const QString misspelt = Token(line, 1);
    if (!misspelt.isEmpty()) AddSpellingReplacement(misspelt, Token(line, 2));
  }
}

bool SaveSpellingReplacements() {
  const TSpellLists& lists = SpellLists();
  QStringList lines;
  for (qsizetype i = 0; i < lists.misspelt.size(); ++i) {
    // A replacement of several words is quoted so that Token reads it back as one: alot "a lot".
    const QString& replacement = lists.replacements[i];
    lines << lists.misspelt[i] + QLatin1Char(' ') +
                 (replacement.contains(QLatin1Char(' ')) ? QLatin1Char('"') + replacement + QLatin1Char('"')
                                                         : replacement);
  }
  SortOrdinal(lines);
  // With no pairs and no file there is nothing to write. An existing file is still overwritten
  // with the empty list, so that its old contents don't return.
  if (lines.isEmpty() && !File_Exists(GetUserSpellDictionaryPath() + kReplacementsFile)) return true;
  if (!SaveToFile(lines, GetUserSpellDictionaryPath() + kReplacementsFile)) return false;
  if (File_Exists(OldMisspeltFile())) {
    (void)FileDelete(OldMisspeltFile());
    (void)FileDelete(OldReplacementsFile());
  }
  return true;
}

QString SpellingReplacement(const QString& misspelt) {
  const TSpellLists& lists = SpellLists();
  const qsizetype at = lists.misspelt.indexOf(misspelt);
  return at < 0 ? QString() : lists.replacements[at];
}

void AddSpellingReplacement(const QString& misspelt, const QString& replacement) {
  TSpellLists& lists = SpellLists();
  // The first pair wins, for loaded duplicates too. Both lists grow together, because they are
  // matched by index.
  if (lists.misspelt.contains(misspelt)) return;
  lists.misspelt << misspelt;
  lists.replacements << replacement;
}
