#include "compiler/BMToken.h"

#include <QElapsedTimer>
#include <algorithm>

#include "compiler/BMBldMod.h"
#include "compiler/BMCheckVerses.h"
#include "compiler/BMTokens.h"
#include "compiler/BMVersion.h"
#include "core/IoLib.h"
#include "core/StrngLst.h"
#include "tests/compiler/ToolsFixture.h"
#include "tests/support/TestSupport.h"

namespace {

const QStringList kBible = {"ModuleShortTitle T ModuleTitle T ModuleCode Bible LanguageCode ENG",
                            "StrongsBase 0 FootnotesFlag AlternateFlag"};

// A record as "kind|token|verse|flags", with the join mark shown as "^".
QString Readable(const QString& record) {
  QString text = record;
  text.replace(QChar(0x1e), QLatin1Char('^'));
  const qsizetype zero = text.indexOf(QChar(0));
  return QString::number(text[0].unicode()) + '|' + text.mid(1, zero - 1) + '|' + text.mid(zero + 1, 5) +
         '|' + QString::number(text.back().unicode() - 16);
}

class TokenizerTest : public BuildFixture {
 protected:
  void SetUp() override {
    BuildFixture::SetUp();
    OpenSortFiles();
  }
  void TearDown() override {
    InitializationBMTokens();
    BuildFixture::TearDown();
  }
  // Tokenizes `lines` as book `book` of a Bible with Strong's numbers,
  // footnotes and variants; the records, sorted.
  QStringList Records(const QStringList& lines, int book = 0, const QStringList& definition = kBible) {
    if (!Define(definition)) return {};
    const QString name = QStringLiteral("book%1").arg(book);
    WriteSource(name, lines);
    result = TokenizeBook(Source() + name, book);
    return Collected();
  }
  static QStringList Collected() {
    SortSortFiles();
    QStringList records;
    for (int bucket = 1; bucket <= kSortBuckets; ++bucket) {
      for (int i = 0; !IsEndOfFile(bucket, i); ++i) records << Readable(ReadSortToken(bucket, i));
    }
    records.sort();
    return records;
  }
  // Compiles a module source of the project (folder below the source
  // tree) and makes its folder the source and control-files folder.
  bool UseModule(const QString& folder, const QString& definitionFile) {
    const QString path = TestSupport::SourceDir() + folder;
    QStringList definition;
    if (!LoadFromFile(definition, path + definitionFile) || !Define(definition)) return false;
    tools_->SourceFolder = path;
    tools_->ControlFilesPath = path;
    return true;
  }
  bool result = false;
};

TEST_F(TokenizerTest, WordsMarksAndStrongsNumbers) {
  const QStringList records =
      Records({"1:1 In the beginning 7225 God 430, {or, first} [was] well-known. Lord lord"});
  QStringList expected = {
      "2|In|00001|1",    "2|The|00001|0",  "2|Beginning|00001|0", "3|7225|00001|0", "2|God|00001|1",
      "3|0430|00001|0",  "1|  ,|00001|0",  "1| -{|00001|0",       "2|Or|00001|0",   "1|  ,|00001|0",
      "2|First|00001|0", "1|  }|00001|0",  "1| -[|00001|0",       "2|Was|00001|0",  "1|  ]|00001|0",
      "2|Well|00001|0",  "1| +^|00001|0",  "1| +-|00001|0",       "1| +^|00001|0",  "2|Known|00001|0",
      "1|  .|00001|0",   "2|Lord|00001|1", "2|Lord|00001|0",
  };
  expected.sort();
  EXPECT_EQ(records, expected);
  EXPECT_TRUE(result);
  EXPECT_EQ(tools_->WordRecordCount, 21);  // Strong's numbers are not counted
  EXPECT_EQ(tools_->ErrorCount, 0);
}

TEST_F(TokenizerTest, StrongsNumbersByTestament) {
  // Book 39 is Matthew: its verses are Greek.
  const QStringList greek = Records({"1:1 a 2717 b 0 c 5624 (1-1)"}, 39);
  EXPECT_FALSE(result);
  EXPECT_TRUE(BuildTarget().invalidStrongs);
  EXPECT_TRUE(greek.contains("3|5624|23146|0"));
  EXPECT_FALSE(greek.contains("3|2717|23146|0"));
  EXPECT_EQ(std::count_if(greek.begin(), greek.end(), [](const QString& r) { return r.startsWith("3|"); }),
            1);
  EXPECT_EQ(greek.count("2|1|23146|0"), 2);  // the internal verse number's words
  EXPECT_TRUE(ErrLines().contains("Invalid Strongs Number <2717>  At - File: book39-1; Mt 1:1"));
}

// The notes module builder writes note n as record n + 1 (record 1 holds
// note 0), and the text pass stores each record there: the words of a
// lexicon or topic note must be found at that same record, so that a search
// hit shows the note that holds the word.
TEST_F(TokenizerTest, TheWordsOfANoteBelongToItsRecord) {
  const QStringList greek = {"ModuleShortTitle G ModuleTitle G ModuleCode Greek LanguageCode ENG",
                             "NumberOfBooks 1 NumberOfChapters 1 NumberOfVerses 4"};
  const QStringList records = Records({"00001", " Index", "00002", " Alpha", "00003", " Aaron"}, 0, greek);
  EXPECT_TRUE(records.contains("2|Alpha|00002|1")) << records.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(records.contains("2|Aaron|00003|1")) << records.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(tools_->ErrorCount, 0);
}

TEST_F(TokenizerTest, RunawayFootnotesAndVariantsAreReportedAtTheNextVerse) {
  Records({"1:1 a {b", "1:2 x | A | B | y", "1:3 c | d", "1:4 e"});
  EXPECT_FALSE(result);
  const QStringList errors = ErrLines();
  EXPECT_TRUE(errors.contains("Runaway FootNote  At - File: book0-2; Ge 1:1"));
  EXPECT_TRUE(errors.contains("Runaway Variant  At - File: book0-4; Ge 1:3"))
      << errors.join("\n").toStdString();
  EXPECT_EQ(errors.size(), 2) << errors.join("\n").toStdString();
}

TEST_F(TokenizerTest, TokenChecks) {
  const QString longWord(40, QLatin1Char('a'));
  // "McDonald" would be cut at its capital; "MCDonald" cannot be. A pointed
  // Hebrew word has letters and marks but no case.
  const QStringList records = Records({"1:1 " + longWord + " MCDonald king’s word ¶ x יצִ֛ת"});
  const QStringList errors = ErrLines();
  EXPECT_TRUE(errors.contains("Token Truncated <" + longWord + ">  At - File: book0-1; Ge 1:1"));
  EXPECT_TRUE(records.contains("2|" + QString("A") + QString(30, 'a') + "|00001|0"));
  EXPECT_TRUE(errors.contains("Mixed Case in Token <MCDonald> At - File: book0-1; Ge 1:1"));
  EXPECT_TRUE(errors.contains(QString("Invalid Token Characters <King’s> At - File: book0-1; Ge 1:1")));
  EXPECT_TRUE(errors.contains(QString("Orphan Token Characters << +¶>> At - File: book0-1; Ge 1:1")));
  EXPECT_EQ(tools_->ErrorCount, 8);  // each of the four counts twice
}

TEST_F(TokenizerTest, ATokenBeforeTheFirstVerseEndsTheBuild) {
  ASSERT_TRUE(Define(kBible));
  WriteSource("book0", {"stray words", "1:1 a"});
  try {
    TokenizeBook(Source() + "book0", 0);
    FAIL() << "no error raised";
  } catch (const SystemError& error) {
    EXPECT_TRUE(error.Message().startsWith("Invalid Verse Id - <$$$$$>"));
  }
}

TEST_F(TokenizerTest, NoTokensFailsThePass) {
  ASSERT_TRUE(Define({"ModuleShortTitle O ModuleTitle O ModuleCode NonStdBible LanguageCode ENG",
                      "NumberOfBooks 1 NumberOfChapters 1 NumberOfVerses 1 FirstNTVerse 2", "DefineContents",
                      "Obadiah Ob 1 1", "1"}));
  WriteSource("Ob", {"1:1"});
  EXPECT_FALSE(Tokenize());
  const QStringList errors = ErrLines();
  EXPECT_TRUE(errors.contains("Word  Record Count - 0"));
  EXPECT_TRUE(errors.contains("No Tokens written"));
}

TEST_F(TokenizerTest, CheckRunsCountButWriteNothing) {
  tools_->CheckOnly = true;
  Records({"1:1 a b"});
  EXPECT_EQ(tools_->WordRecordCount, 2);
  EXPECT_EQ(SortRecordCount(), 0);
}

// The three-book fixture made by the KJV converter passes every check and
// tokenizes without an error.
TEST_F(TokenizerTest, ConvertedFixtureChecksAndTokenizes) {
  ASSERT_TRUE(UseModule("/tests/compiler/fixtures/KJV3/", "KJV3.Def"));
  EXPECT_TRUE(CheckVerses());
  EXPECT_TRUE(Tokenize());
  EXPECT_EQ(tools_->ErrorCount, 0);
  const QStringList records = Collected();
  EXPECT_TRUE(records.contains("3|3069|00001|0"));  // Ob 1:1 "GOD 3069"
  EXPECT_TRUE(records.contains("2|Lord|00001|1"));
  EXPECT_TRUE(records.contains("1| +’|00028|0"));  // 3Jo 1:7 "name’s"
  const QStringList errors = ErrLines();
  EXPECT_FALSE(std::any_of(errors.begin(), errors.end(), [](const QString& l) {
    return !l.startsWith("Word");
  })) << errors.join('\n').toStdString();
}

// The bundled King James Version: its definition compiles, every book passes
// the source checks and the whole text tokenizes without an error.
TEST_F(TokenizerTest, BundledKjvChecksAndTokenizes) {
  ASSERT_TRUE(UseModule("/data/modules/KJV/", "KJV.Def"));
  QElapsedTimer timer;
  timer.start();
  EXPECT_TRUE(CheckVerses());
  const qint64 checkMs = timer.restart();
  EXPECT_TRUE(Tokenize());
  const qint64 tokenizeMs = timer.restart();
  EXPECT_EQ(tools_->ErrorCount, 0);
  EXPECT_FALSE(BuildTarget().invalidStrongs);

  // The buckets are read as dealt out; sorting is tested on its own.
  int64_t words = 0, marks = 0, strongs = 0;
  for (int bucket = 1; bucket <= kSortBuckets; ++bucket) {
    for (int i = 0; !IsEndOfFile(bucket, i); ++i) {
      const QChar kind = ReadSortToken(bucket, i)[0];
      (kind == QChar(2) ? words : kind == QChar(3) ? strongs : marks) += 1;
    }
  }
  // Every Strong's number of the public-domain text is one record.
  EXPECT_EQ(strongs, 349308);
  EXPECT_EQ(words + marks, tools_->WordRecordCount);
  std::printf(
      "KJV: %lld sort records: %lld words, %lld mark strings, %lld Strong's numbers "
      "(checks %lld ms, tokenizer %lld ms)\n",
      static_cast<long long>(SortRecordCount()), static_cast<long long>(words), static_cast<long long>(marks),
      static_cast<long long>(strongs), static_cast<long long>(checkMs), static_cast<long long>(tokenizeMs));
  const QStringList errors = ErrLines();
  EXPECT_FALSE(std::any_of(errors.begin(), errors.end(), [](const QString& l) {
    return !l.startsWith("Word  Record Count");
  })) << errors.mid(0, 20).join('\n').toStdString();
}

}  // namespace
