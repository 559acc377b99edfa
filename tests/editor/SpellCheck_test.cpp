/*
 * Runs the spelling walk over short texts and checks where it stops and what it leaves in the
 * lines. The walk is pulled with Next(): a finding is answered by replacing, adding, skipping or
 * deleting, or passed over by calling Next() again, until End comes back. The word lists and the
 * splitter hook are program-wide state, so the fixture fills them before a test and clears them
 * after it. One test loads its list from disk instead, and the last one tries the small word
 * helpers directly.
 */
#include "editor/SpellCheck.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "compiler/BMBldMod.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "editor/EditCheck.h"
#include "editor/Spell.h"
#include "tests/support/TestSupport.h"

namespace {

// A system word list in memory and the tokenizer's splitter, as in the program.
class SpellWalk : public ::testing::Test {
 protected:
  SpellWalk() {
    CheckHooks().stripper = Stripper;
    SpellLists() = TSpellLists();
    for (const char* word : {"abord", "cat", "grace", "peter", "receive", "relieve", "sat", "the"})
      ::AddWord(QString::fromLatin1(word), SpellLists().systemWords, SpellLists().systemCodes);
  }
  ~SpellWalk() override {
    CheckHooks() = TCheckHooks();
    SpellLists() = TSpellLists();
  }
  // The words the walk stops at, skipping each once.
  static QStringList Stops(const QStringList& lines) {
    TSpellWalk walk(lines, true, 24);
    QStringList words;
    // No finding is answered here, so the loop ends only because Next() moves past an unanswered
    // word by itself.
    for (TSpellWalk::TFinding found = walk.Next(); found.stop != TSpellWalk::TStop::End; found = walk.Next())
      words << found.word;
    return words;
  }
};

TEST_F(SpellWalk, OnlyUnknownWordsStop) {
  // "Peter’s" passes through the entry "peter" and "d’abord" through "abord"; of the whole line
  // just "said" is missing from the list.
  EXPECT_EQ(Stops({QStringLiteral("The cat sat, said Peter\u2019s d\u2019abord.")}),
            QStringList{QStringLiteral("said")});
  EXPECT_EQ(Stops({QStringLiteral("NATO at 3:16, www.example.org and c:\\docs 12th")}),
            (QStringList{QStringLiteral("at"), QStringLiteral("and")}));
  // Findings carry the word in lower case. "the" is in the list, so it is the odd capital that
  // stops the walk here, not a failed look-up.
  EXPECT_EQ(Stops({QStringLiteral("tHe cat")}), QStringList{QStringLiteral("the")}) << "a scanning error";
  EXPECT_EQ(Stops({QStringLiteral("!!xyzzy cat \\~logos\\~")}), QStringList{QStringLiteral("logos")})
      << "Greek words are looked up in the Greek list";
}

TEST_F(SpellWalk, ARepeatedWordStopsAndEitherOccurrenceGoes) {
  // The finding gives both places: the first "the" starts at 0, the second at 4, after three
  // letters and a blank.
  TSpellWalk first({QStringLiteral("the the cat")}, true, 24);
  TSpellWalk::TFinding found = first.Next();
  ASSERT_EQ(found.stop, TSpellWalk::TStop::Repeated);
  EXPECT_EQ(found.firstPosition, 0);
  EXPECT_EQ(found.position, 4);
  first.DeleteRepeated(true);
  // Just the letters go and the blank stays, hence the leading blank here and the double blank
  // when the second occurrence is deleted.
  EXPECT_EQ(first.Lines(), QStringList{QStringLiteral(" the cat")});
  EXPECT_EQ(first.Next().stop, TSpellWalk::TStop::End);

  TSpellWalk second({QStringLiteral("the the cat")}, true, 24);
  (void)second.Next();
  second.DeleteRepeated(false);
  EXPECT_EQ(second.Lines(), QStringList{QStringLiteral("the  cat")});
  EXPECT_EQ(second.Next().stop, TSpellWalk::TStop::End);
}

TEST_F(SpellWalk, APickedSuggestionIsRememberedAndAppliedAgain) {
  TSpellWalk walk({QStringLiteral("Recieve grace"), QStringLiteral("and RECIEVE it")}, false, 24);
  TSpellWalk::TFinding found = walk.Next();
  ASSERT_EQ(found.stop, TSpellWalk::TStop::Unknown);
  EXPECT_EQ(found.word, QStringLiteral("recieve"));
  ASSERT_FALSE(found.candidates.isEmpty());
  EXPECT_EQ(found.candidates.first(), QStringLiteral("receive"));
  EXPECT_TRUE(walk.ReplaceWord(found.candidates.first()));
  // The list entry is lower case; the replacement takes over the capital of the word it replaces,
  // and the capitals of RECIEVE further down.
  EXPECT_EQ(walk.Lines().first(), QStringLiteral("Receive grace"));
  EXPECT_EQ(SpellingReplacement(QStringLiteral("recieve")), QStringLiteral("receive"));
  found = walk.Next();
  EXPECT_EQ(found.word, QStringLiteral("and"));
  walk.AddWord();
  EXPECT_TRUE(walk.UserDictionaryChanged());
  found = walk.Next();
  EXPECT_EQ(found.word, QStringLiteral("it"));
  EXPECT_EQ(walk.Lines().last(), QStringLiteral("and RECEIVE it")) << "corrected without stopping";
  walk.SkipWord();
  EXPECT_EQ(walk.Next().stop, TSpellWalk::TStop::End);
  EXPECT_GE(FindWord(QStringLiteral("and"), SpellLists().userWords), 0);
}

TEST_F(SpellWalk, SuggestionsAreScoredAndCut) {
  QStringList candidates = {QStringLiteral("relieve"), QStringLiteral("receive"), QStringLiteral("re"),
                            QStringLiteral("recitative"), QStringLiteral("retrieve")};
  // The lowest score comes first: "receive" scores 03600 against "recieve", "relieve" 04225.
  SortPossiblesByScore(QStringLiteral("recieve"), candidates, 24);
  EXPECT_EQ(candidates.first(), QStringLiteral("receive"));
  EXPECT_FALSE(candidates.contains(QStringLiteral("re"))) << "too short";
  EXPECT_LE(candidates.size(), 3);
  QStringList many;
  // Ten equal candidates come back as six, so the limit cuts the list and repeats are not merged.
  for (int i = 0; i < 10; ++i) many << QStringLiteral("recieve");
  SortPossiblesByScore(QStringLiteral("recieve"), many, 6);
  EXPECT_EQ(many.size(), 6);

  TSpellWalk walk({}, true, 24);
  EXPECT_EQ(walk.LookUp(QStringLiteral("re*")),
            (QStringList{QStringLiteral("receive"), QStringLiteral("relieve")}));
  // A pattern that begins with a wildcard finds nothing, although "cat" and "sat" are both in the
  // list.
  EXPECT_EQ(walk.LookUp(QStringLiteral("?at")), QStringList());
  EXPECT_EQ(walk.LookUp(QStringLiteral("s?t")), QStringList{QStringLiteral("sat")});
}

// John 1 of the bundled King James text, checked against a word list made
// from the chapter itself, stops nowhere.
TEST_F(SpellWalk, AChapterCheckedAgainstItsOwnWordsReportsNothing) {
  QStringList source;
  ASSERT_TRUE(LoadFromFile(source, TestSupport::SourceDir() + QStringLiteral("/data/modules/KJV/Joh")));
  QStringList chapter;
  QStringList words;
  for (const QString& line : source) {
    if (!line.startsWith(QStringLiteral("1:"))) continue;
    // Drops the verse reference up to the first blank; the next step removes numbers standing
    // after a blank within the verse.
    QString text = line.mid(line.indexOf(u' ') + 1);
    text.remove(QRegularExpression(QStringLiteral(" [0-9]+")));
    chapter << text;
    for (const QString& word :
         text.split(QRegularExpression(QStringLiteral("[^\\p{L}\u2019]+")), Qt::SkipEmptyParts)) {
      words << word;
      if (word.endsWith(QStringLiteral("\u2019s"))) words << word.chopped(2);  // looked up without "’s"
    }
  }
  ASSERT_EQ(chapter.size(), 51);
  QTemporaryDir dir;
  const QString list = dir.path() + QStringLiteral("/English.Dct");
  ASSERT_TRUE(SaveToFile(words, list));
  ASSERT_TRUE(CreateSoundexFileForDictionaryFile(list, GetDictionaryControlFileName(list)));
  // Drops the fixture's eight words, so the chapter is judged by its own list alone.
  SpellLists() = TSpellLists();
  LoadDictionary(list, SpellLists().systemWords, SpellLists().systemCodes);
  EXPECT_EQ(Stops(chapter), QStringList());
}

TEST(SpellWords, TheSmallTests) {
  // Each replaced character gives exactly one character, so offsets in the prepared line still fit
  // the original text.
  EXPECT_EQ(PrepareLine(QStringLiteral("a-b \"c\" d/e_f")), QStringLiteral("a b \u0001c\u0001 d e f"));
  EXPECT_TRUE(IsMixedCaseScanningError(QStringLiteral("tHe")));
  EXPECT_FALSE(IsMixedCaseScanningError(QStringLiteral("The")));
  EXPECT_FALSE(IsMixedCaseScanningError(QStringLiteral("x2Y")));
  EXPECT_TRUE(IsValidNumber(QStringLiteral("3:16")));
  EXPECT_FALSE(IsValidNumber(QStringLiteral("3a")));
  EXPECT_EQ(FormatHebrewWord(QStringLiteral("-ab:c")), QStringLiteral("abc"));
  EXPECT_EQ(SetLanguage(QStringLiteral("\\^\\~"), true, 0), 1);
  EXPECT_EQ(SetLanguage(QStringLiteral("\\;"), false, 3), 0);
  // A string without a language mark hands back the value passed in last, here 2, while "\\;"
  // turns 3 into 0.
  EXPECT_EQ(SetLanguage(QStringLiteral("("), true, 2), 2);
}

}  // namespace
