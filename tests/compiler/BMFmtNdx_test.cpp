/*
 * Builds a topic index from the "&&&" markers in note lines and checks each stage: sort keys, the
 * parts of an entry, line joining and breaking, aliases and the finished text. A marker is tied to
 * the sermon number and paragraph number read before it, sorted by its key, and merged with others
 * or written on its own line. Most tests call the functions directly on short lists; the last two
 * run the tool on a note set and read the files it leaves. Log lines are kept beside the index,
 * because a bad marker is reported and still kept.
 */
#include "compiler/BMFmtNdx.h"

#include <QDir>

#include "compiler/SystemTools.h"
#include "core/StrngLst.h"
#include "modules/Common.h"
#include "tests/compiler/ToolsFixture.h"
#include "tests/support/FakeNoteCatalogue.h"
#include "tests/support/TestSupport.h"

namespace {

// The index built from note lines, with what was logged.
struct TBuilt {
  TTopicIndex index;
  QStringList logged;
};
// The callback writes into built while the index is being made, so logged is complete when this
// returns.
TBuilt Build(const QStringList& lines) {
  TBuilt built;
  built.index = BuildTopicIndex(
      lines, [&](const QString& text, int level) { built.logged << QString::number(level) + ' ' + text; });
  return built;
}

// The key, the filling and the number together make twenty characters: "Abraham " has 8, nine
// tildes follow, and "%05" has 3. A key without a number gets %00, and a key that is already too
// long gets no filling and is not cut.
TEST(TopicIndex, SortKeysPadTheNumberToTwentyCharacters) {
  const std::pair<QString, QString> cases[] = {
      {"Abraham 5", "Abraham ~~~~~~~~~%05"},
      {" Abraham ", "Abraham ~~~~~~~~~%00"},
      {"Psalm 23", "Psalm ~~~~~~~~~~~%23"},
      {"A very long key that goes on", "A very long key that goes on %00"},
  };
  for (const auto& [key, sortKey] : cases) EXPECT_EQ(DoSortKey(key), sortKey) << key.toStdString();
  // The stored form has blanks in place of the tildes, and DisplayKey then removes both the
  // filling and the number.
  EXPECT_EQ(StoredIndexEntry("\"" + DoSortKey("Abraham 5") + "\" $$ x"), "\"Abraham          %05\" $$ x");
  EXPECT_EQ(DisplayKey("\"Abraham          %05\" $$ x"), "Abraham");
}

TEST(TopicIndex, PlacesAndEntryParts) {
  // Leading zeros go and so does the part after the dash: 0012.00034-17 is shown as 12.34.
  EXPECT_EQ(DisplayPlace("\"k\" // 0012.00034-17 \"d"), "12.34");
  EXPECT_EQ(DisplayPlace("\"k\" $$ 00003 \"d"), "3");
  // The number is filled to four digits and ends with a dot, while the letter after it is dropped.
  EXPECT_EQ(GetSermonNo("\\!No. 12a"), "0012.");
  EXPECT_TRUE(IsSermonNo("\\!No. 12"));
  // Two ampersands are taken for a mistyped marker; three are the right number.
  EXPECT_TRUE(IsInvalidNoteIndexMarker("&& Abraham - x"));
  EXPECT_FALSE(IsInvalidNoteIndexMarker("&&& Abraham - x"));
  EXPECT_EQ(DoIndexNoteText(" Isaac *"), "Isaac");
  EXPECT_EQ(DoIndexNoteText(" Isaac 5 * more"), "Isaac more");
  EXPECT_EQ(DoIndexNoteText(" Isaac ** more"), "Isaac* more") << "only the first star goes";
  const QString entry = "\"k\" // 00003-1 \"first >> second (1890)";
  // The full key ends with the quote that opens the description, so key and description can be
  // split there.
  EXPECT_EQ(ExtractFullKey(entry), "\"k\" // 00003-1 \"");
  EXPECT_EQ(ExtractDescriptionWithoutDate(entry), "first >> second");
  EXPECT_EQ(ExtractDescriptionDate(entry), "(1890)");
}

TEST(TopicIndex, ADescribedEntryIsWrittenWithItsSermonAndParagraph) {
  const TBuilt built =
      Build({"00001 Sermon", "\\!No. 12", "\\!\\@34.\\@\\! The text", "&&& Abraham - The father of many"});
  // The 12 comes from the sermon line and the 34 from the paragraph mark before the marker. The
  // key Abraham is used for sorting and is not printed; a bare marker line opens its group.
  EXPECT_EQ(built.index.formatted.index,
            (QStringList{" \\&", " \\&The father of many, 12.34", "", " Count = 1, Keys = 1"}));
  EXPECT_TRUE(built.logged.isEmpty());
}

// One description under one key at two places (parallel passages, a thought
// repeated in a later sermon): each place keeps its line.
TEST(TopicIndex, ADescriptionRepeatedAtAnotherPlaceKeepsThatPlace) {
  const TBuilt built = Build(
      {"00001 Sermon", "\\!No. 12", "\\!\\@3.\\@\\! One", "&&& David - The king went in", "00002 Sermon",
       "\\!No. 40", "\\!\\@7.\\@\\! Two", "&&& David - The king went in", "&&& David - Another thought"});
  // Within a key the lines go by description and then by place, so the thought read last comes
  // first. Joining both sides into one string makes a failure easier to read.
  EXPECT_EQ(built.index.formatted.index.join('\n').toStdString(),
            QStringList({" \\&", " \\&Another thought, 40.7", " \\&The king went in, 12.3",
                         " \\&The king went in, 40.7", "", " Count = 3, Keys = 1"})
                .join('\n')
                .toStdString());
}

TEST(TopicIndex, KeyEntriesOfOneKeyShareALine) {
  const TBuilt built =
      Build({"00001 Note", "\\!\\@3.\\@\\! One", "&&& Isaac *", "", "\\!\\@9.\\@\\! Two", "&&& Isaac *"});
  // Two star entries with the same text become one line with both paragraphs, yet Count still
  // gives 2. There is no sermon line, so the place is the paragraph alone.
  EXPECT_EQ(built.index.formatted.index,
            (QStringList{" \\&", " \\&Isaac: Isaac 3; 9", "", " Count = 2, Keys = 1"}));
  EXPECT_EQ(built.index.formatted.keyList, QStringList{"Isaac            %00"});
}

TEST(TopicIndex, AMarkerWithoutDashOrStarIsReportedAndKeptAsItStands) {
  const TBuilt built = Build({"00007 Note", "&&& Abraham and Sarah"});
  ASSERT_EQ(built.logged.size(), 1);
  EXPECT_TRUE(built.logged[0].startsWith(
      "2 Missing \"*\" or \"-\" in IndexNote at Note.Para Id 00007.???? Note Line No: 2"))
      << built.logged[0].toStdString();
  EXPECT_TRUE(built.index.formatted.index.contains(" \\&Abraham and Sarah"));
  EXPECT_TRUE(built.index.formatted.index.last().contains("Unprocessed: 1"));
}

TEST(TopicIndex, CompoundDescriptionsKeepTheirDate) {
  // The ">>" splits one marker into two entries, and the date at the end is given to both.
  const TBuilt built = Build({"00001 Note", "&&& Moses - Law giver >> Prophet (1890)"});
  EXPECT_EQ(built.index.formatted.index,
            (QStringList{" \\&", " \\&Law giver (1890), ????", " \\&Prophet (1890), ????", "",
                         " Count = 2, Keys = 1"}));
}

TEST(TopicIndex, ContinuationLinesJoinTheirMarkerAndLongLinesBreak) {
  QStringList lines = {"&&& Paul - apostle", "to the", "Gentiles", "", "more"};
  // The list is changed in place: lines are joined with a blank until the empty line, which stays
  // along with the text behind it.
  MakeSingleLineIndexEntries(lines);
  EXPECT_EQ(lines, (QStringList{"&&& Paul - apostle to the Gentiles", "", "more"}));

  const QStringList written =
      FormatIndexNote("\\&one two three four five six seven eight nine ten eleven twelve");
  ASSERT_EQ(written.size(), 2);
  // The break falls after a blank, which stays at the end of the first line; the next line is
  // indented by four.
  EXPECT_EQ(written[0], " \\&one two three four five six seven ");
  EXPECT_EQ(written[1], "    eight nine ten eleven twelve");
  // A stretch without blanks is cut rather than left unbroken.
  const QStringList cut = FormatIndexNote(QString(90, 'x'));
  EXPECT_EQ(cut.size(), 3);
  EXPECT_EQ(cut[0].size(), 41);
}

TEST(TopicIndex, AliasesAreListedAndMarked) {
  // Only "=Abram" defines an alias. The plain "Abram" in the second line adds no pair.
  const QStringList lines = {"&&& Abraham - father of the faithful =Abram", "&&& Sarah - wife of Abram"};
  const QStringList pairs = CreateAliasList(lines);
  // Each alias is stored in both directions, so either name leads to the other; this is why one
  // definition gives a count of 2 below.
  EXPECT_EQ(pairs, (QStringList{"\"Abraham\" \"Abram\"", "\"Abram\" \"Abraham\""}));
  const QStringList names = CreateAlias(pairs);
  EXPECT_EQ(MarkAlias(names, "wife of Abram"), "wife of @Abram");
  EXPECT_EQ(MarkAlias(names, "called =Abram"), "called Abram") << "a definition is not marked";
  EXPECT_EQ(FormatAliasList(pairs), (QStringList{" \\&Abraham !!<=> Abram", " \\&Abram !!<=> Abraham", "",
                                                 " Alias Count = 2, Names = 2"}));
}

TEST(TopicIndex, MultiWordKeysGetSeeMarkers) {
  const TBuilt built = Build({"00001 Note", "&&& Red Sea crossing *"});
  // Each word after the first gets a marker that refers to the full key. "Red" needs none, as the
  // full key already begins with it.
  EXPECT_EQ(built.index.formatted.keys, (QStringList{"&&& crossing 100 * , See Red Sea crossing*",
                                                     "&&& Sea 101 * , See Red Sea crossing*"}));
}

class BuildIndexToolTest : public NoteSetToolFixture {
 protected:
  void SetUp() override {
    NoteSetToolFixture::SetUp();
    InitialBMFmtNdx();
  }
  // This Run hides the one of the base class, which therefore has to be called by its full name.
  void Run(const QString& set) { NoteSetToolFixture::Run(kToolBuildIndexForNoteSet, set); }
};

TEST_F(BuildIndexToolTest, TheNoteSetsMarkersBecomeItsIndexFiles) {
  // A t03000 file is the control file only in the set's first folder. The file of the same name in
  // Study01 below holds notes and is read.
  Write("Study00/t03000", {"ModuleAbr=Study", "&&& Control - never read"});
  Write("Study00/t00000", {"00001 First", "&&& Isaac *"});
  Write("Study01/t03000", {"03001 Later", "&&& Jacob - the younger twin"});
  Run("Study");
  EXPECT_EQ(Lines("Study00/Index.Fmt"),
            (QStringList{" \\&", " \\&Isaac: Isaac ????", " \\&", " \\&the younger twin, ????", "",
                         " Count = 2, Keys = 2"}));
  // Only the star entry appears in the key list; Jacob has a description and is left out.
  EXPECT_EQ(Lines("Study00/KeyList.fmt"), QStringList{"Isaac            %00"});
  EXPECT_TRUE(QFile::exists(Path("Study00/Keys.fmt")));
  EXPECT_TRUE(QFile::exists(Path("Study00/Alias.Fmt")));
}

TEST_F(BuildIndexToolTest, AnUnknownSetIsReported) {
  Run("Nothing");
  // A set that is not defined is reported in the log, and no index file is created.
  EXPECT_FALSE(QFile::exists(Path("Study00/Index.Fmt")));
  EXPECT_TRUE(UserFile("Tools.Err").join('\n').contains("Note Module not defined: Nothing"));
}

}  // namespace
