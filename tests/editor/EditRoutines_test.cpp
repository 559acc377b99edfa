#include "editor/EditRoutines.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/core/ErrorCapture.h"
#include "tests/editor/EditorMessages.h"
#include "tests/support/TestSupport.h"

TEST(EditRoutines, BlanksInALine) {
  struct Case {
    const char* text;
    const char* tidied;
    const char* indent;
  };
  const Case cases[] = {
      {"  a   b  ", "  a b", "  "}, {"   ", "   ", ""}, {"", "", ""}, {"x  y", "x y", ""}, {"  x ", "  x", "  "},
  };
  for (const Case& c : cases) {
    QString text = QString::fromUtf8(c.text);
    Edit_DeleteExtraneousSpaces(text);
    EXPECT_EQ(text, QString::fromUtf8(c.tidied)) << c.text;
    EXPECT_EQ(Edit_StrIndent(QString::fromUtf8(c.text)), QString::fromUtf8(c.indent)) << c.text;
  }
}

TEST(EditRoutines, ParagraphMarksGoAfterBlankLinesAndAboveTheSkippedOnes) {
  // Title, blank, para, blank, para, blank, "\!" small print, blank, para.
  const QStringList text = {QStringLiteral("Title"), QString(),       QStringLiteral("One"),
                            QString(),               QStringLiteral("Two"), QString(),
                            QStringLiteral("\\!small"), QString(),  QStringLiteral("Three"),
                            QStringLiteral("end")};
  QStringList lines = text;
  Edit_FormatParagraphNumbers(lines, 0);
  EXPECT_EQ(lines, (QStringList{QStringLiteral("Title"), QString(), QStringLiteral("$$"), QStringLiteral("One"),
                                QString(), QStringLiteral("$$"), QStringLiteral("Two"), QString(),
                                QStringLiteral("\\!small"), QString(), QStringLiteral("$$"), QStringLiteral("Three"),
                                QStringLiteral("end")}));

  // With three blank lines to skip, nothing goes above the third one.
  lines = text;
  Edit_FormatParagraphNumbers(lines, 3);
  EXPECT_EQ(lines.count(QStringLiteral("$$")), 1);
  EXPECT_EQ(lines.indexOf(QStringLiteral("$$")), 8);

  // A numbered text is left alone.
  lines = {QStringLiteral("\\!\\@1.\\@\\!"), QString(), QStringLiteral("a"), QStringLiteral("b")};
  const QStringList numbered = lines;
  Edit_FormatParagraphNumbers(lines, 0);
  EXPECT_EQ(lines, numbered);
}

TEST(EditRoutines, HtmlCodesBecomeNoteCodes) {
  QStringList lines = {QStringLiteral("<b>bold</b> <i>it</i><br>end<p>next</p>"), QStringLiteral("plain"),
                       QStringLiteral("<ul><grk>logos</grk></ul>")};
  EXPECT_TRUE(ReplaceHtmlCodesWithQELCodes(lines));
  EXPECT_EQ(lines, (QStringList{QStringLiteral("\\\\bold\\\\ \\@it\\@\\breakend"), QString(), QStringLiteral("next"),
                                QStringLiteral("plain"), QStringLiteral("\\=\\~logos\\~\\+")}));
  EXPECT_FALSE(ReplaceHtmlCodesWithQELCodes(lines));
}

TEST(EditRoutines, CommonIndentGoes) {
  QStringList lines = {QStringLiteral("   a"), QString(), QStringLiteral("  b"), QStringLiteral("    c")};
  RemoveSpuriousIndent(lines);
  EXPECT_EQ(lines, (QStringList{QStringLiteral(" a"), QString(), QStringLiteral("b"), QStringLiteral("  c")}));
  lines = {QStringLiteral("  a"), QStringLiteral("b")};
  RemoveSpuriousIndent(lines);
  EXPECT_EQ(lines, (QStringList{QStringLiteral("  a"), QStringLiteral("b")}));
}

TEST(EditRoutines, LoadingATextFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Notes.Txt"));
  ASSERT_TRUE(TestSupport::WriteAll(path, "first\r\n$Index\r\n"));
  QStringList list;
  EXPECT_TRUE(Edit_FormLoadTextFile(list, path, true, ntUndefined, -1, 0));
  EXPECT_EQ(list, (QStringList{QStringLiteral("first"), QStringLiteral("$Index")}));

  EditorMessages messages;
  ErrorCapture capture;
  EXPECT_FALSE(Edit_FormLoadTextFile(list, dir.filePath(QStringLiteral("Missing.Txt")), true, ntUndefined, -1, 0));
  EXPECT_TRUE(list.isEmpty());
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_TRUE(capture.boxes.shown[0].text.contains(QStringLiteral("Missing.Txt"))) << capture.boxes.shown[0].text.toStdString();
}
