// Library outlines: the header, the lines of a library note, the levels and
// the pruning of headings left without works.
#include "shell/LibraryOutline.h"

#include <gtest/gtest.h>

namespace {

// Builds an expected outline entry: one tab for each level, the title, the link mark, then the
// link. The mark is written even when the link is empty, so a heading compares equal only if it
// carries the mark too.
QString Line(int depth, const char* title, const char* link = "") {
  return QString(depth, QLatin1Char('\t')) + QLatin1String(title) + kOutlineLinkMark + QLatin1String(link);
}

TEST(LibraryOutline, TheHeaderMayFollowAParagraphMarkInAnyCase) {
  EXPECT_TRUE(IsLibrary(QStringLiteral("$Library")));
  EXPECT_TRUE(IsLibrary(QStringLiteral("\\. $LIBRARY of works")));
  EXPECT_FALSE(IsLibrary(QStringLiteral("$Index")));
  // The keyword has to open the line, apart from a paragraph mark; found later in the text it does
  // not count.
  EXPECT_FALSE(IsLibrary(QStringLiteral("Library $Library")));
  EXPECT_FALSE(IsLibrary(QString()));
}

TEST(LibraryOutline, ALineGivesTitleLinkAndLevelAndMarkupLinesAreNoOutline) {
  const struct {
    const char* line;
    const char* title;
    // The link is the text between the first double backslash and the next one, so "rest" in the
    // fourth case is dropped.
    const char* link;
    // The first blank is the body character and each further pair adds a level: 1 + (blanks - 1) /
    // 2 in whole numbers. Three and four blanks both give 2, nine give 5.
    int depth;
  } cases[] = {
      {" Genesis \\\\ #TPC Gen 12", "Genesis", "#TPC Gen 12", 1},
      {"   History", "History", "", 2},         // two blanks after the body character
      {"    Odd blanks", "Odd blanks", "", 2},  // three: one more is dropped
      {"         Deep \\\\ #NTS MHC 1 \\\\ rest", "Deep", "#NTS MHC 1", 5},
      {" Paths \\\\= kept", "Paths", "= kept", 1},  // "\\=" is no markup
  };
  for (const auto& c : cases) {
    const std::optional<TLibraryLine> parsed = ParseLibraryLine(QLatin1String(c.line));
    // Stops here on an empty result, because the checks below dereference it.
    ASSERT_TRUE(parsed.has_value()) << c.line;
    EXPECT_EQ(parsed->title, QLatin1String(c.title)) << c.line;
    EXPECT_EQ(parsed->link, QLatin1String(c.link)) << c.line;
    EXPECT_EQ(parsed->depth, c.depth) << c.line;
  }
  for (const char* markup : {"\\. $Library", " \\=heading", " a \\- b"}) {
    EXPECT_FALSE(ParseLibraryLine(QLatin1String(markup)).has_value()) << markup;
  }
  EXPECT_EQ(FormatLibraryLine(QStringLiteral("   three")), QStringLiteral("  three"));
  EXPECT_EQ(FormatLibraryLine(QStringLiteral("  two")), QStringLiteral("  two"));
  QStringList note = {QStringLiteral("$Library"), QStringLiteral("   a"), QStringLiteral("  b")};
  // The list is changed in place: the three blanks of its second line become two, the line that
  // already has two stays.
  EXPECT_TRUE(FormatLibrary(note));
  EXPECT_EQ(note[1], QStringLiteral("  a"));
  QStringList index = {QStringLiteral("$Index"), QStringLiteral("   a")};
  EXPECT_FALSE(FormatLibrary(index)) << "only library notes";
}

TEST(LibraryOutline, LevelsNeverJumpAndWorksOfMissingModulesGo) {
  const QStringList note = {
      QStringLiteral("$Library"),
      QStringLiteral("         Too deep \\\\ #TPC Here 1"),  // level 5 straight after the title: level 1
      QStringLiteral(" Commentaries"),
      QStringLiteral("   Missing work \\\\ #NTS Gone 1"),
      QStringLiteral("   Present work \\\\ #NTS Here 2"),
      QStringLiteral(" Empty heading"),
      QStringLiteral(" Last \\\\ #TPC Here 3"),
  };
  // Gets the module name out of the link, "Gone" for "#NTS Gone 1".
  const auto installed = [](const QString& module) { return module == QLatin1String("Here"); };
  const QStringList outline = BuildLibraryOutline(QStringLiteral("Lib - My Library"), note, false, installed);
  EXPECT_EQ(outline, (QStringList{Line(0, "Lib - My Library"), Line(1, "Too deep", "#TPC Here 1"),
                                  Line(1, "Commentaries"), Line(2, "Present work", "#NTS Here 2"),
                                  Line(1, "Empty heading"), Line(1, "Last", "#TPC Here 3")}))
      << "a heading stays when a work follows it, at any level";
  const QStringList system = BuildLibraryOutline(QStringLiteral("SysLib"), note, true, installed);
  EXPECT_TRUE(system.contains(Line(2, "Missing work", "#NTS Gone 1")))
      << "the system library keeps every line";
  // Entry 3 is the present work, after the library's title, "Too deep" and "Commentaries"; the
  // missing work takes no place.
  EXPECT_EQ(OutlineTitle(outline[3]), QStringLiteral("Present work"));
  EXPECT_EQ(OutlineLink(outline[3]), QStringLiteral("#NTS Here 2"));
  EXPECT_EQ(OutlineDepth(outline[3]), 2);
}

TEST(LibraryOutline, PruningTakesNestedEmptyHeadingsFromTheInsideOut) {
  QStringList outline = {Line(0, "Title"),          Line(1, "A"), Line(2, "A1"), Line(3, "A1a"), Line(1, "B"),
                         Line(2, "B1", "#TPC X 1"), Line(1, "C")};
  EXPECT_TRUE(ShowLibraryPrune(outline));
  // Called until it reports no change. A1a is followed by B, which is no deeper, so it goes; that
  // leaves A1 empty, then A. B stays because the work B1 lies under it.
  while (ShowLibraryPrune(outline)) {
  }
  EXPECT_EQ(outline, (QStringList{Line(0, "Title"), Line(1, "B"), Line(2, "B1", "#TPC X 1"), Line(1, "C")}))
      << "the last line stays";
  QStringList clean = {Line(0, "Title"), Line(1, "B"), Line(2, "B1", "#TPC X 1")};
  EXPECT_FALSE(ShowLibraryPrune(clean));
}

}  // namespace
