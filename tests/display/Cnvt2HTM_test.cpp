#include "display/Cnvt2HTM.h"

#include <gtest/gtest.h>

namespace {

// The converted note without its "<html>" and "</html>" lines.
QStringList Body(QStringList lines) {
  ConvertToHtml(lines);
  EXPECT_EQ(lines.first(), QStringLiteral("<html>"));
  EXPECT_EQ(lines.last(), QStringLiteral("</html>"));
  return lines.mid(1, lines.size() - 2);
}

}  // namespace

TEST(Cnvt2HTM, TurnsStyleCodesIntoTagsThatNest) {
  struct Case {
    QStringList note;
    QStringList html;
  };
  const Case cases[] = {
      // A code switches its style on and off; a third one opens it again.
      {{"\\\\bold\\\\ plain \\\\again"}, {"<p><b>bold</b> plain <b>again</b>"}},
      {{"\\@it\\@ \\%under\\% \\;also\\; \\!small\\! \\$big\\$"},
       {"<p><i>it</i> <u>under</u> <i>also</i> <small>small</small> <big><b>big</b></big>"}},
      // Bold underline closes in the order it opened.
      {{"\\_both\\_"}, {"<p><b><u>both</u></b>"}},
      // A style switched off inside another closes the inner one first.
      {{"\\\\bold \\@both\\\\ italic\\@"}, {"<p><b>bold <i>both</i></b><i> italic</i>"}},
      // Styles still open at the end of a line close there and open again.
      {{"\\\\one", "two\\\\"}, {"<p><b>one</b>", "<b>two</b>"}},
      // The note's own text is text.
      {{"a < b && c > d <script>"}, {"<p>a &lt; b &amp;&amp; c &gt; d &lt;script&gt;"}},
      // Braces hold small text; a line that opens with one starts a line.
      {{"text {note}", "{aside}"}, {"<p>text <small>{note}</small>", "<br><small>{aside}</small>"}},
      // A code without a tag stays in the text.
      {{"a \\x b"}, {"<p>a \\x b"}},
      // Empty lines end paragraphs.
      {{"one", "", "two"}, {"<p>one</p>", "", "<p>two"}},
      // A "#" whose code does not come again is left alone.
      {{"see #here"}, {"<p>see #here"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Body(c.note), c.html) << c.note.join(u'|').toStdString();
}

TEST(Cnvt2HTM, PoetryKeepsItsIndentationUntilItEnds) {
  EXPECT_EQ(Body({"\\=", "  line one", "    line two", "\\+", "after"}),
            (QStringList{"<br>", "<br>&nbsp;&nbsp;line one", "<br>&nbsp;&nbsp;&nbsp;&nbsp;line two", "<p>",
                         "after"}));
  EXPECT_EQ(FormatPoetryLine(QStringLiteral("<br>kept")), QStringLiteral("<br>kept"));
}

TEST(Cnvt2HTM, NotesWrittenToOneFileMakeOneDocument) {
  QStringList first{"one"};
  QStringList second{"two"};
  ConvertToHtml(first);
  ConvertToHtml(second);
  QStringList file = first + second;
  DeleteHtmlHeaders(file);
  EXPECT_EQ(file, (QStringList{"<html>", "<p>one", "<p>two", "</html>"}));
}
