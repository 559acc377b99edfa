// The display RTF tokenizer and the readers of a document header's tables.
#include "core/RtfTokens.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

// The tokens of one line as read back from the line as stored (the way the
// text control reads a token's text).
QStringList Tokens(const QString& line) {
  const QString prepared = PrepareRtfLine(line);
  QStringList tokens;
  int pos = 0;
  TRtfToken token;
  while (GetToken(prepared, pos, token)) tokens << line.mid(token.start, token.length);
  return tokens;
}

}  // namespace

TEST(RtfTokens, CutsLinesIntoTokens) {
  struct Case {
    QString line;
    QStringList tokens;
  };
  const QString zwsp = QString(QChar(kZeroWidthSpace));
  const QString verseMark = QString(QChar(0xFF43));
  const Case cases[] = {
      // A blank after a control word is eaten; after text it is a token.
      {"\\fs24 Hello world", {"\\fs24", "Hello", " ", "world"}},
      {"\\b1\\i1 x", {"\\b1", "\\i1", "x"}},
      // An escaped backslash shows as one backslash.
      {"a\\\\b", {"a", "\\b"}},
      {"\\\\par", {"\\", "par"}},
      // A literal brace keeps the blank after it; a closing one does not.
      {"\\{ a", {"\\{", " ", "a"}},
      {"\\{note\\} x", {"\\{note", "\\}", "x"}},
      // Braces glued to text are text.
      {"word} x", {"word}", " ", "x"}},
      {"{\\rtf\\ansi", {"{", "\\rtf", "\\ansi"}},
      // Marker characters stand alone.
      {verseMark + "Gen 1:1", {verseMark, "Gen", " ", "1:1"}},
      {"ab" + zwsp + "cd", {"ab", zwsp + "cd"}},
      // CR LF after a control word goes with it; elsewhere they are tokens.
      {"\\par\r\nx", {"\\par", "x"}},
      {"x\r\ny", {"x", "\r", "\n", "y"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.line), c.tokens) << c.line.toStdString();
}

TEST(RtfTokens, MatchesControlWordsInTableOrder) {
  struct Case {
    const char* token;
    TRtfControlWord word;
    int32_t parameter;
  };
  const Case cases[] = {
      {"\\fs21", rwFontSize, 21},
      {"\\f10", rwFont, 10},
      {"\\fonttbl", rwFontTable, 0},
      {"\\fi-360", rwFirstIndent, -360},
      {"\\li360", rwLeftIndent, 360},
      {"\\b", rwBold, 0},
      {"\\b1", rwBold, 1},
      // A colour-table word strayed into the text is taken as bold.
      {"\\blue255;", rwBold, 255},
      {"\\pard", rwParagraphDefaults, 0},
      {"\\par", rwPar, 0},
      {"\\page", rwPage, 0},
      {"\\plain", rwPlain, 0},
      {"\\slmult1", rwLineSpacingMultiple, 0},
      {"\\sl240", rwLineSpacing, 240},
      {"\\u01488", rwUnicode, 1488},
      {"\\ul0", rwUnderline, 0},
      {"\\ulnone", rwUnderline, 0},
      {"\\cf17", rwColour, 17},
      {"\\{", rwOpenBrace, 0},
      {"\\}", rwCloseBrace, 0},
      {"\\qc", rwCentre, 0},
      {"\\colortbl;", rwColourTable, 0},
      {"\\rtf1", rwRtf, 1},
      {"\\xyz", rwNone, 0},
      {"word", rwNone, 0},
      {"\\fs99999999999", rwFontSize, 2147483647},
  };
  for (const Case& c : cases) {
    const TRtfWordMatch match = FindControlWord(QString::fromLatin1(c.token));
    EXPECT_EQ(match.word, c.word) << c.token;
    EXPECT_EQ(match.parameter, c.parameter) << c.token;
  }
  EXPECT_EQ(TwipsToPixels(360), 25);
  EXPECT_EQ(TwipsToPixels(-360), -25);
  EXPECT_EQ(TwipsToPixels(14), 0);
}

TEST(RtfTokens, ReadsTheColourTableAndClampsComponents) {
  std::vector<uint32_t> colours;
  LoadColourTable(
      u"\\colortbl;\\red0\\green0\\blue0;\\red128\\green0\\blue0;"
      u"\\red300\\green-5\\blue7;}",
      colours);
  ASSERT_EQ(colours.size(), 4u);
  EXPECT_EQ(colours[0], 0u);
  EXPECT_EQ(colours[1], 0u);
  EXPECT_EQ(colours[2], 128u);
  EXPECT_EQ(colours[3], 255u + 7u * 65536u);

  LoadColourTable(u"\\colortbl;}", colours);
  EXPECT_EQ(colours, std::vector<uint32_t>{0});
}

TEST(RtfTokens, ReadsFontTableEntries) {
  QStringList names;
  std::vector<int> charsets;
  EXPECT_FALSE(LoadFontTable(u"\\f1\\fswiss\\fprq2 Arial;}", names, charsets));
  EXPECT_FALSE(LoadFontTable(u"\\f2\\froman\\fcharset177\\fprq2 Ezra SIL;}", names, charsets));
  EXPECT_FALSE(LoadFontTable(u"\\f3 Bare Name;}", names, charsets));
  EXPECT_TRUE(LoadFontTable(u"\\f10\\fnil\\fprq2 Times New Roman;}}", names, charsets));
  ASSERT_EQ(names.size(), 11);
  EXPECT_EQ(names[1], "Arial");
  EXPECT_EQ(names[2], "Ezra SIL");
  EXPECT_EQ(names[3], "Bare Name");
  EXPECT_EQ(names[10], "Times New Roman");
  EXPECT_TRUE(names[5].isEmpty());
  EXPECT_EQ(charsets[1], 1);
  EXPECT_EQ(charsets[2], 177);

  // A damaged number does not blow the tables up.
  EXPECT_FALSE(LoadFontTable(u"\\f99999999\\fnil Huge;}", names, charsets));
  EXPECT_EQ(names.size(), 11);
}
