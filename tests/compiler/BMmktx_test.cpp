#include "compiler/BMmktx.h"

#include <QDir>
#include <QFile>

#include "compiler/BMBldMod.h"
#include "compiler/BMHotok.h"
#include "compiler/BMMerge.h"
#include "compiler/BMOptNdx.h"
#include "compiler/BMToken.h"
#include "compiler/BMTokens.h"
#include "core/StrngLst.h"
#include "modules/AsmRtns.h"
#include "modules/CompiledModuleFormat.h"
#include "tests/compiler/ToolsFixture.h"
#include "tests/support/TestSupport.h"

namespace {

namespace CMF = CompiledModuleFormat;

TEST(CaseCode, CodesThatGiveBackTheSourceCapitals) {
  struct Case {
    bool storedCapital;
    QString token;
    int code;
  };
  const Case cases[] = {
      {false, "Lord", 1},                                         // the list holds "lord"
      {false, "LORD", 2}, {false, "lord", 0}, {true, "LORD", 2},  // the list holds "Lord"
      {true, "Lord", 0},  {true, "I", 0},                         // one capital letter is the stored form
      {false, "A", 2},    {true, "430", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CaseCode(false, c.storedCapital, c.token), c.code) << c.token.toStdString();
    EXPECT_EQ(CaseCode(true, c.storedCapital, c.token), 0) << c.token.toStdString();
  }
}

TEST(EncodedToken, TwoAndThreeByteForms) {
  EXPECT_EQ(EncodedToken(300, false).toHex(), QByteArray("ac02"));
  // Strong's number 430 in a module whose first Strong's token is 23900.
  EXPECT_EQ(EncodedToken(23900 + 430, false), EncodedToken(24330, false));
  EXPECT_EQ(EncodedToken(24330, false).toHex(), QByteArray("8abe"));
  EXPECT_EQ(EncodedToken(70000, true).toHex(), QByteArray("f02202"));
  struct Case {
    const char* hex;
    TTokenForm form;
    std::vector<int32_t> tokens;
  };
  const Case cases[] = {
      {"11ac02", TTokenForm::TwoByte, {17, 300}},
      {"11f02202", TTokenForm::ThreeByte, {17, 70000}},
      {"1100ed41", TTokenForm::SixteenBit, {17, 0x41ED}},
      {"11ac", TTokenForm::TwoByte, {17}},  // a code cut short by the end is dropped
  };
  for (const Case& c : cases) {
    std::vector<int32_t> tokens;
    DecodeTokenCodes(QByteArray::fromHex(c.hex), c.form, tokens);
    EXPECT_EQ(tokens, c.tokens) << c.hex;
  }
}

// The text pass looks every word up in the word list the merge made; a word
// it does not find is an error, not a silent gap in the text.
class TextPassTest : public BuildFixture {};

TEST_F(TextPassTest, AWordMissingFromTheWordListFailsThePass) {
  const QString fixture = TestSupport::SourceDir() + "/tests/compiler/fixtures/KJV3/";
  for (const QString& name : QDir(fixture).entryList(QDir::Files)) {
    QFile::remove(Source() + name);
    ASSERT_TRUE(QFile::copy(fixture + name, Source() + name));
  }
  QStringList definition;
  ASSERT_TRUE(LoadFromFile(definition, Source() + "KJV3.Def"));
  ASSERT_TRUE(Define(definition));
  OpenSortFiles();
  ASSERT_TRUE(Tokenize());
  SortSortFiles();
  ASSERT_TRUE(Merge());
  CloseSortFiles();
  SortAndCheckStringList(BuildTarget().hotTokenCandidates);
  ASSERT_TRUE(HotTokens());
  ASSERT_TRUE(OptXrefIndex());

  QStringList lines;
  ASSERT_TRUE(LoadFromFile(lines, Source() + "Ob"));
  lines[1] += " Zerubbabelite";
  ASSERT_TRUE(SaveToFile(lines, Source() + "Ob"));
  EXPECT_FALSE(MakeText());
  const QStringList errors = ErrLines().filter("Not Found");
  ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
  EXPECT_TRUE(errors[0].startsWith("Token Not Found - \"Zerubbabelite\" VerseCount=2 Ob 1:2 <"))
      << errors[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(Source() + CMF::kTextFile));
}

}  // namespace
