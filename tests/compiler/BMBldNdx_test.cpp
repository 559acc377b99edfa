// Index entries from a list: which words of a paragraph become entries and
// where they go, and the tool over a note set's files.
#include "compiler/BMBldNdx.h"

#include "compiler/SystemTools.h"
#include "tests/compiler/ToolsFixture.h"

namespace {

const QStringList kKeys = {"Aaron", "Moses", "Sinai"};

TEST(IndexEntriesFromList, KeysOfAParagraphAreAddedOnceBeforeItsClosingLines) {
  QStringList lines = {"00001 Note",
                       " \\!\\@1.\\@\\!",
                       " Moses, and Aaron with Moses; moses at mount horeb.",
                       " &&& Aaron - already there",
                       "",
                       " \\+",
                       " \\!\\@2.\\@\\!",
                       " Sinai \"Aaron\"",
                       " $Index",
                       "",
                       "00002 Next",
                       " Only Sinai here."};
  EXPECT_TRUE(ProcessNoteSet(lines, kKeys));
  EXPECT_EQ(
      lines,
      (QStringList{"00001 Note", " \\!\\@1.\\@\\!", " Moses, and Aaron with Moses; moses at mount horeb.",
                   " &&& Aaron - already there", " &&& Moses - ", "", " \\+", " \\!\\@2.\\@\\!",
                   " Sinai \"Aaron\"", " $Index", "", "00002 Next", " Only Sinai here.", " &&& Sinai - "}));
  QStringList none = {"00001 Note", " \\!\\@1.\\@\\! aaron and Pharaoh"};
  EXPECT_FALSE(ProcessNoteSet(none, kKeys));
  EXPECT_EQ(IsInList(kKeys, "Moses"), 1);
  EXPECT_EQ(IsInList(kKeys, "moses"), -1);
}

// The paragraph numbering tool writes each number at the head of its
// paragraph's first line: every such line starts a paragraph of its own.
TEST(IndexEntriesFromList, ANumberBeforeTheTextStartsAParagraph) {
  QStringList lines = {"00001 Note", " \\!\\@1.\\@\\! Moses went up.", "", " \\!\\@2.\\@\\! Aaron stayed.",
                       ""};
  EXPECT_TRUE(ProcessNoteSet(lines, kKeys));
  EXPECT_EQ(lines, (QStringList{"00001 Note", " \\!\\@1.\\@\\! Moses went up.", " &&& Moses - ", "",
                                " \\!\\@2.\\@\\! Aaron stayed.", " &&& Aaron - ", ""}));
}

class IndexEntriesToolTest : public NoteSetToolFixture {
 protected:
  void SetUp() override {
    NoteSetToolFixture::SetUp();
    InitialBMBldNdx();
  }
};

TEST_F(IndexEntriesToolTest, TheSetsNoteFilesGetTheirEntries) {
  Write("Study00/t03000", {"ModuleAbr=Study", "Title=Moses"});
  Write("Study00/Index.Dat", {"Moses 00012", "Sinai 00013"});
  Write("Study00/t00000", {"00001 First", " Moses went up."});
  Run(21, "Study");
  EXPECT_EQ(Lines("Study00/t00000"), (QStringList{"00001 First", " Moses went up.", " &&& Moses - "}));
  EXPECT_EQ(Lines("Study00/t03000"), (QStringList{"ModuleAbr=Study", "Title=Moses"}))
      << "the control file stays";
}

}  // namespace
