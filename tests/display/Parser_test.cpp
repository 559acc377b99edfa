#include "display/Parser.h"

#include <gtest/gtest.h>

#include "core/Msgs.h"
#include "tests/support/TestSupport.h"

namespace {

// The Greek table of the shipped message file.
class GreekParsing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
    InitaliseParsingsCodes();
  }
  void TearDown() override {
    FinalParser();
    FinalMsgs();
  }
  static QString Parse(const QString& code) {
    QStringList list;
    const bool found = ParseGreek(code, list);
    EXPECT_EQ(found, !list.isEmpty()) << code.toStdString();
    return list.join(QLatin1Char('|'));
  }
};

TEST_F(GreekParsing, CodesReadAsTheirFeatures) {
  const struct {
    const char* code;
    const char* words;
  } cases[] = {
      // A finite verb: tense, voice, mood, then person and number.
      {"V-PAI-3S", "Verb|Present|Active|Indicative|Third person singular"},
      // A tense of the second series takes two characters.
      {"V-2AAI-1P", "Verb|Second aorist|Active|Indicative|First person plural"},
      // A participle declines: case, number and gender follow.
      {"V-PAP-NSM", "Verb|Present|Active|Participle|Nominative|Singular|Masculine"},
      {"N-GSF", "Noun|Genitive|Singular|Feminine"},
      {"A-NPM-C", "Adjective|Nominative|Plural|Masculine|Comparative"},
      {"<T-ASN>", "Definite article|Accusative|Singular|Neuter"},
      // Undeclined forms: whole codes, and codes by their first part.
      {"CONJ", "Conjunction"},
      {"PREP", "Preposition"},
      {"ADV-S", "Adverb|Superlative"},
      {"PRT-N", "Particle|Negative"},
      // A part that matches nothing adds nothing.
      {"N-ZZZ", "Noun"},
      // Not a code.
      {"ZZ-PAI", ""},
      {"Love", ""},
      {"v-pai-3s", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(QLatin1String(c.code)), QLatin1String(c.words)) << c.code;
}

TEST(GreekParsingTable, NothingParsesBeforeTheTableIsLoaded) {
  FinalParser();
  QStringList list{QStringLiteral("stale")};
  EXPECT_FALSE(ParseGreek(QStringLiteral("V-PAI-3S"), list));
  EXPECT_TRUE(list.isEmpty());
}

TEST(LatinWords, AbbreviationsBecomeWordsLongestFirst) {
  const struct {
    const char* output;
    const char* words;
  } cases[] = {
      {"V 3 1 PRES ACTIVE IND 3 S", "V 3 1 Present Active Indicative 3 S"},
      {"N 1 1 ABL S F", "N 1 1 Ablative S F"},
      // Longer abbreviations that begin with a shorter one.
      {"ADJECT", "Adjectival"},
      {"FUTP", "FutPure Perfect"},
      {"SEMIDEP", "SemiDep"},
      {"IMPF IMP", "Imperfect Imperative"},
      {"ADVERB ADV", "Numeral Adverb Adverb"},
      {"TO_BEING TO_BE", "ToBeing ToBe"},
      // A word put in is not read again ("Numeral" is not "NUM").
      {"NUM", "Numeral"},
      {"amo, amare", "amo, amare"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseLatin(QLatin1String(c.output)), QLatin1String(c.words)) << c.output;
}

}  // namespace
