/*
 * Checks the layer below the spell check dialog: sound codes and scores, searches in sorted lists,
 * and the dictionary files on disk. A word list is paired with a control list of "code word"
 * entries, and both must stay sorted because look-ups rely on the order. The file tests run in a
 * temporary folder, with the registry replaced by a map, so a remembered list date can be
 * inspected or wiped. Paths, hooks and lists are global, so they are set before a file test and
 * put back after it.
 */
#include "editor/Spell.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>

#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "tests/support/TestSupport.h"

namespace {

// The first character is kept in lower case and the rest become digits, padded with zeros to four
// places: "lord" keeps l, skips o, and codes r as 6 and d as 3, giving l630. The doubled b of
// "abba" counts once, but c and k in "Back" each give a 2. Blanks around the word are ignored, and
// an empty word still gets a full-length code.
TEST(SpellCodes, MailSoundexOfTheExamples) {
  const struct {
    const char* word;
    const char* code;
  } cases[] = {{"lord", "l630"}, {"Lord", "l630"}, {"robert", "r163"}, {"abba", "a100"},  {"2nd", "2530"},
               {"x1", "xb00"},   {"a", "a000"},    {"", "0000"},       {" Back ", "b220"}};
  for (const auto& c : cases)
    EXPECT_EQ(MailSoundex(QString::fromUtf8(c.word)), QString::fromUtf8(c.code)) << c.word;
}

TEST(SpellCodes, ScoresOrderTheSuggestions) {
  // Scores are text of five digits with leading zeros, so sorting them as strings gives the
  // numeric order. Without the zero "3600" would sort after "15750", and a close match would land
  // behind a far-off one.
  EXPECT_EQ(ScoreWord(QStringLiteral("recieve"), QStringLiteral("receive")), QStringLiteral("03600"));
  EXPECT_EQ(ScoreWord(QStringLiteral("recieve"), QStringLiteral("relieve")), QStringLiteral("04225"));
  // A long word that matches scores no lower than 0; far-off candidates score high.
  EXPECT_EQ(ScoreWord(QStringLiteral("abcdefghijklmnopqrst"), QStringLiteral("abcdefghijklmnopqrst")),
            QStringLiteral("00000"));
  EXPECT_EQ(ScoreWord(QStringLiteral("a"), QStringLiteral("zzzzzzzzzzzz")), QStringLiteral("15750"));
}

TEST(SpellLookups, BinarySearchAndPatterns) {
  const QStringList words = {QStringLiteral("apple"), QStringLiteral("grace"), QStringLiteral("graces"),
                             QStringLiteral("grade"), QStringLiteral("grape"), QStringLiteral("great")};
  EXPECT_EQ(FindWord(QStringLiteral("grace"), words), 1);
  EXPECT_EQ(FindWord(QStringLiteral("aa"), words), -1);
  // A miss returns minus the insertion index minus one: "gradf" belongs at index 4, which gives
  // -5. A word that belongs at the very front therefore gives -1, as does an empty list, and 0
  // remains a real hit. Callers must test for a result of 0 or more.
  EXPECT_EQ(FindWord(QStringLiteral("gradf"), words), -5);  // between entries 3 and 4
  EXPECT_EQ(FindWord(QStringLiteral("x"), QStringList()), -1);

  QStringList found;
  // The 3 is the length of the fixed beginning "gra" before the first wildcard. "?" stands for
  // exactly one letter, so "graces" does not match here, while "*" below lets it in.
  FindLookupPossibles(QStringLiteral("gra?e"), 3, words, found);
  EXPECT_EQ(found, (QStringList{QStringLiteral("grace"), QStringLiteral("grade"), QStringLiteral("grape")}));
  found.clear();
  FindLookupPossibles(QStringLiteral("gra*"), 3, words, found);
  EXPECT_EQ(found, (QStringList{QStringLiteral("grace"), QStringLiteral("graces"), QStringLiteral("grade"),
                                QStringLiteral("grape")}));

  // Entries with the same code stand side by side because the list is sorted. The search returns
  // the word after the code, without the code itself.
  const QStringList codes = {QStringLiteral("g620 grace"), QStringLiteral("g630 grade"),
                             QStringLiteral("g630 great"), QStringLiteral("g630 greet"),
                             QStringLiteral("l630 lord")};
  found.clear();
  FindMisspelledPossibles(QStringLiteral("g630"), codes, found);
  EXPECT_EQ(found, (QStringList{QStringLiteral("grade"), QStringLiteral("great"), QStringLiteral("greet")}));
  found.clear();
  FindMisspelledPossibles(QStringLiteral("z000"), codes, found);
  EXPECT_TRUE(found.isEmpty());
}

// The spelling folders in a temporary shared and user data folder, with the
// User.Ini keys held in a map.
class SpellFiles : public ::testing::Test {
 protected:
  // Both paths end in a slash because file names are appended to them directly. They are
  // redirected before the folders are made, so that the spelling folders land in the temporary
  // directory and not in the real user data.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    saved_ = {SDPath, UDPath};
    SDPath = dir_.path() + QStringLiteral("/Shared/");
    UDPath = dir_.path() + QStringLiteral("/User/");
    QDir().mkpath(GetSystemSpellDictionaryPath());
    QDir().mkpath(GetUserSpellDictionaryPath());
    SetIniRegistryReader([this](const QString& key) -> std::optional<QString> {
      const auto at = keys_.find(key);
      // A key that was never written gives nullopt, not an empty string, so a list without a
      // remembered date can be told from one that has a date.
      return at == keys_.end() ? std::nullopt : std::optional<QString>(at->second);
    });
    SetSpellRegistryWriter([this](const QString& key, const QString& value) { keys_[key] = value; });
    SpellLists() = TSpellLists();
  }
  // The reader and the writer hold a pointer to this fixture, so they must be removed before it is
  // destroyed. The paths go back in the order they were saved: shared first, then user.
  void TearDown() override {
    SetSpellRegistryWriter({});
    SetIniRegistryReader({});
    SpellLists() = TSpellLists();
    SDPath = saved_[0];
    UDPath = saved_[1];
  }
  // Writes the bytes unchanged: without text mode the "\r\n" in the tests reaches the disk as it
  // stands. The function returns void because ASSERT_TRUE leaves through a plain return.
  static void Write(const QString& name, const QByteArray& text) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  // EXPECT_TRUE is used because a function that returns a value cannot contain a fatal assertion;
  // on failure the test goes on with the lines read so far.
  static QStringList Read(const QString& name) {
    QStringList lines;
    EXPECT_TRUE(LoadFromFileEx(lines, name)) << name.toStdString();
    return lines;
  }

  QTemporaryDir dir_;
  QStringList saved_;
  // Stands in for User.Ini. Clearing it makes the lists look as if they had never been processed.
  std::map<QString, QString> keys_;
};

TEST_F(SpellFiles, AChangedListIsRewrittenSortedOnceAndWithItsSoundCodes) {
  const QString dct = GetSystemSpellDictionaryPath() + QStringLiteral("English.Dct");
  // Six lines become four: the blank one goes, and "Lord" and " lord " fall together once trimmed
  // and put in lower case.
  Write(dct, "Lord\r\n\r\n_under\r\nabba\r\n lord \r\nZion\r\n");
  ASSERT_TRUE(UpdateSystemDictionaries());
  // Ordinal order: "_" sorts before the lower-case letters.
  EXPECT_EQ(Read(dct), (QStringList{QStringLiteral("_under"), QStringLiteral("abba"), QStringLiteral("lord"),
                                    QStringLiteral("zion")}));
  EXPECT_EQ(Read(GetDictionaryControlFileName(dct)),
            (QStringList{QStringLiteral("_536 _under"), QStringLiteral("a100 abba"),
                         QStringLiteral("l630 lord"), QStringLiteral("z500 zion")}));
  // The date is remembered under the file name; the steps below depend on it to tell a known list
  // from a changed one.
  EXPECT_EQ(keys_[QStringLiteral("CreationDate_English.Dct")], FileCreationDate(dct));
  EXPECT_TRUE(SpellSystemDictionaryPresent());

  // Once normalised, the list is left alone until its date changes.
  Write(dct, "zion\r\nabba\r\n");
  // The file now holds unsorted words, but its remembered creation date still fits, so they come
  // back in the order written.
  QStringList words;
  ASSERT_TRUE(CreateDictionaryFile(dct, words));
  EXPECT_EQ(words, (QStringList{QStringLiteral("zion"), QStringLiteral("abba")}));
  // Forgetting the date makes the same file count as changed, and this time it is sorted.
  keys_.clear();
  ASSERT_TRUE(CreateDictionaryFile(dct, words));
  EXPECT_EQ(words, (QStringList{QStringLiteral("abba"), QStringLiteral("zion")}));
}

TEST_F(SpellFiles, EmptyListsAreDeletedAndOriginalLanguageListsGetNoCodes) {
  const QString folder = GetSystemSpellDictionaryPath();
  // Nothing but blanks and line ends: after trimming no word is left, and the file itself is
  // removed.
  Write(folder + QStringLiteral("Empty.Dct"), " \r\n\r\n");
  Write(folder + QStringLiteral("greek.dct"), "\xce\xbb\xce\xbf\xce\xb3\xce\xbf\xcf\x82\r\n\xce\xb1\r\n");
  EXPECT_FALSE(UpdateSystemDictionaries());
  EXPECT_FALSE(QFile::exists(folder + QStringLiteral("Empty.Dct")));
  EXPECT_FALSE(QFile::exists(folder + QStringLiteral("greek.Ctl")));
  // The word written second comes first: an original-language list is sorted like the others,
  // although it gets no control file.
  EXPECT_EQ(Read(folder + QStringLiteral("greek.dct")).first(), QStringLiteral("\u03B1"));
  EXPECT_FALSE(SpellSystemDictionaryPresent());  // only an original-language list
  EXPECT_TRUE(UpdateUserDictionaries());         // a folder without lists
}

// The list the program ships goes into a system folder without a list of
// its own, and only there.
TEST_F(SpellFiles, TheShippedListIsProvidedOnlyWhereNoListIsInstalled) {
  const QString shipped = dir_.path() + QStringLiteral("/Program/English.Dct");
  QDir().mkpath(dir_.path() + QStringLiteral("/Program"));
  const QString installed = GetSystemSpellDictionaryPath() + QStringLiteral("English.Dct");
  EXPECT_FALSE(ProvideShippedDictionary(shipped)) << "nothing shipped";

  Write(shipped, "grace\r\nlord\r\n");
  // Removes the whole folder, not just its contents, so the call has to create it before it can
  // copy.
  ASSERT_TRUE(QDir(GetSystemSpellDictionaryPath()).removeRecursively());
  ASSERT_TRUE(ProvideShippedDictionary(shipped)) << "a shared folder without a spelling folder";
  EXPECT_EQ(Read(installed), (QStringList{QStringLiteral("grace"), QStringLiteral("lord")}));
  EXPECT_TRUE(SpellSystemDictionaryPresent());

  // Only an original-language list there: the English one still comes.
  ASSERT_TRUE(QFile::remove(installed));
  // The Greek list does not count as an installed list, so the English one is still copied beside
  // it.
  Write(GetSystemSpellDictionaryPath() + QStringLiteral("Greek.Dct"), "logos\r\n");
  EXPECT_TRUE(ProvideShippedDictionary(shipped));

  // A list of the reader's own, or the shipped one changed, is kept.
  ASSERT_TRUE(QFile::remove(installed));
  Write(GetSystemSpellDictionaryPath() + QStringLiteral("Mine.Dct"), "mine\r\n");
  EXPECT_FALSE(ProvideShippedDictionary(shipped));
  EXPECT_FALSE(QFile::exists(installed));
  ASSERT_TRUE(QFile::remove(GetSystemSpellDictionaryPath() + QStringLiteral("Mine.Dct")));
  // Same name as the shipped list but one word more. Three lines afterwards prove that it was not
  // overwritten with the shipped two.
  Write(installed, "grace\r\nlord\r\nmine\r\n");
  EXPECT_FALSE(ProvideShippedDictionary(shipped));
  EXPECT_EQ(Read(installed).size(), 3);
}

// The shipped list is read as it stands: normalising it changes nothing, so
// it is never rewritten in the reader's shared folder. The program reads a
// straight apostrophe as a typographic one: the list holds only the latter.
TEST_F(SpellFiles, TheShippedListIsInNormalForm) {
  const QString shipped = TestSupport::SourceDir() + QStringLiteral("/data/English.Dct");
  QStringList lines;
  ASSERT_TRUE(LoadFromFile(lines, shipped));
  // Works on a copy, so a rewrite would never touch the source tree. No date is remembered for it
  // yet, so the call below really goes through the normalising step.
  const QString copy = GetSystemSpellDictionaryPath() + QStringLiteral("English.Dct");
  ASSERT_TRUE(QFile::copy(shipped, copy));
  const QDateTime before = QFileInfo(copy).lastModified();
  QStringList words;
  ASSERT_TRUE(CreateDictionaryFile(copy, words));
  EXPECT_EQ(words, lines);
  EXPECT_EQ(QFileInfo(copy).lastModified(), before) << "the list was rewritten";
  for (const char* word : {"righteousness", "jerusalem", "thee", "don\u2019t", "a", "o"})
    EXPECT_GE(FindWord(QString::fromUtf8(word), words), 0) << word;
  for (const char* word : {"preists", "godcreated", "b", "don't"})
    EXPECT_LT(FindWord(QString::fromUtf8(word), words), 0) << word;
}

TEST_F(SpellFiles, WordsAddedKeepBothListsSortedAndLoadAgain) {
  TSpellLists& lists = SpellLists();
  AddWord(QStringLiteral("Grace"), lists.userWords, lists.userCodes);
  AddWord(QStringLiteral("abba"), lists.userWords, lists.userCodes);
  // Differs from the first word in case alone, so it must add nothing to either list.
  AddWord(QStringLiteral("grace"), lists.userWords, lists.userCodes);
  EXPECT_EQ(lists.userWords, (QStringList{QStringLiteral("abba"), QStringLiteral("grace")}));
  EXPECT_EQ(lists.userCodes, (QStringList{QStringLiteral("a100 abba"), QStringLiteral("g620 grace")}));

  const QString dct = GetUserSpellDictionaryPath() + QStringLiteral("User.Dct");
  ASSERT_TRUE(SaveToFile(lists.userWords, dct));
  ASSERT_TRUE(SaveToFile(lists.userCodes, GetDictionaryControlFileName(dct)));
  QStringList words;
  QStringList codes;
  LoadDictionary(dct, words, codes);
  EXPECT_EQ(words, lists.userWords);
  EXPECT_EQ(codes, lists.userCodes);
  // No file has this name. The codes loaded just before must not survive the failed load, or they
  // would be offered for the wrong list.
  LoadDictionary(dct + QStringLiteral("x"), words, codes);
  EXPECT_TRUE(codes.isEmpty());
}

TEST_F(SpellFiles, ReplacementsMoveFromTheOlderFilesIntoTheUserFolder) {
  Write(UDPath + QStringLiteral("SpellWrd.Lst"), "recieve\r\nalot\r\n");
  Write(UDPath + QStringLiteral("SpellRep.Lst"), "receive\r\na lot\r\n");
  LoadSpellingReplacements();
  EXPECT_EQ(SpellingReplacement(QStringLiteral("alot")), QStringLiteral("a lot"));
  AddSpellingReplacement(QStringLiteral("alot"), QStringLiteral("allot"));  // the first pair stays
  AddSpellingReplacement(QStringLiteral("teh"), QStringLiteral("the"));
  ASSERT_TRUE(SaveSpellingReplacements());
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("SpellWrd.Lst")));
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("SpellRep.Lst")));
  // The newer form keeps a pair on one line, sorted by the wrong word. A replacement with a blank
  // in it is quoted, otherwise "a lot" would read as two entries.
  EXPECT_EQ(Read(GetUserSpellDictionaryPath() + QStringLiteral("SpellRep.Lst")),
            (QStringList{QStringLiteral("alot \"a lot\""), QStringLiteral("recieve receive"),
                         QStringLiteral("teh the")}));

  // Empties the memory first, so the pairs checked below can come only from the new file, the
  // older ones being gone.
  SpellLists() = TSpellLists();
  LoadSpellingReplacements();
  EXPECT_EQ(SpellingReplacement(QStringLiteral("alot")), QStringLiteral("a lot"));
  EXPECT_EQ(SpellingReplacement(QStringLiteral("teh")), QStringLiteral("the"));
  // "the" is known as a correction, not as a mistake; a word without a replacement gives a null
  // string.
  EXPECT_TRUE(SpellingReplacement(QStringLiteral("the")).isNull());
}

}  // namespace
