// The dictionary index of a topic note set and its verse index: index keys
// made from titles, the article moved behind the words, verses gathered
// under their references, and the tool over a set's note files.
#include "compiler/BMIndex.h"

#include <QFile>

#include "compiler/SystemTools.h"
#include "modules/BibleCtl.h"
#include "modules/DLLNotes.h"
#include "modules/DictCtl.h"
#include "tests/compiler/ToolsFixture.h"

namespace {

// The article moves behind the title's words but stays before the first brace, so the references
// remain at the end; "The Word{Joh 1:1}" gets no blank added. A text comes back unchanged when the
// article is in capitals, is part of a longer word, or has no word after it, as in "A {Mt 1:1}".
TEST(DictionaryIndexKeys, ALeadingArticleMovesBehindTheWords) {
  struct Case {
    const char* text;
    const char* result;
  };
  const Case cases[] = {
      {"The Lord's Prayer {Mt 6:9}", "Lord's Prayer, The {Mt 6:9}"},
      {"A Prophet", "Prophet, A"},
      {"An Altar of Earth {Ex 20:24} {Ex 20:25}", "Altar of Earth, An {Ex 20:24} {Ex 20:25}"},
      {"The Word{Joh 1:1}", "Word, The{Joh 1:1}"},
      {"Then Came Jesus", "Then Came Jesus"},
      {"THE LAW", "THE LAW"},
      {"Anna the Prophetess", "Anna the Prophetess"},
      {"A {Mt 1:1}", "A {Mt 1:1}"},
      {"The", "The"},
      {"Abraham", "Abraham"},
  };
  for (const Case& c : cases) {
    // Filled beforehand, so a text that needs no change must still be copied to the result.
    QString result = "left over";
    Reposition_The_An_A_InIndexLine(QString::fromUtf8(c.text), result);
    EXPECT_EQ(result, QString::fromUtf8(c.result)) << c.text;
  }
}

// The codes, the full stops and the surplus blanks go first, then the article moves. The link
// codes around a reference are dropped but its # stays, as in "Sabbath {#Ex 20:8}";
// CreateVerseIndex removes that mark later. A title with nothing between its bold codes gives an
// empty key.
TEST(DictionaryIndexKeys, TheTitleLosesItsCodesDotsAndDoubledBlanks) {
  EXPECT_EQ(DictionaryIndexKey(" \\$The Lord's Prayer\\$ {Mt 6:9}"), "Lord's Prayer, The {Mt 6:9}");
  EXPECT_EQ(DictionaryIndexKey(" \\$St.  Paul's \\@Epistles\\@\\$  "), "St Paul's Epistles");
  EXPECT_EQ(DictionaryIndexKey(" \\$Sabbath\\$ {\\\\#Ex 20:8\\\\}"), "Sabbath {#Ex 20:8}");
  EXPECT_EQ(DictionaryIndexKey(" \\$\\$ "), "");
}

class VerseIndexTest : public ToolsFixture {
 protected:
  // The index is passed by reference because CreateVerseIndex also changes its lines. Messages are
  // kept in logged_ as the level, a blank and the text, so a test can check both.
  QStringList Verses(QStringList& index) {
    return CreateVerseIndex(index, "Study", 0, [this](const QString& text, int level) {
      logged_ << QString::number(level) + ' ' + text;
    });
  }

  CanonDefaultBible bible_;
  QStringList logged_;
};

TEST_F(VerseIndexTest, TopicsCitingOneVerseShareItsHeading) {
  // After the heading line, an entry is a five-digit topic number, a blank and the index key.
  QStringList index = {"$Index",
                       "00003 Lord's Prayer, The {Mt 6:9}",
                       "00001 Prayer {#Mt 6:9-10}",
                       "00002 Creation {Ge 1:1}",
                       "00004 Abraham",
                       "00005 Nowhere {Xyz 1:1}"};
  // Genesis comes first although the index cites Matthew before it. The range 6:9-10 puts topic
  // 00001 under both verses, and under Mt 6:9 topic 00003 stands before 00001, so entries are not
  // ordered by topic number. Abraham cites no verse and is left out.
  EXPECT_EQ(Verses(index),
            (QStringList{"$$$ Ge 1:1", "\\=", "Creation {Ge 1:1} {\\\\See Study 00002\\\\}", "$$$ Mt 6:9",
                         "\\=", "Lord's Prayer, The {Mt 6:9} {\\\\See Study 00003\\\\}",
                         "Prayer {Mt 6:9-10} {\\\\See Study 00001\\\\}", "$$$ Mt 6:10",
                         "\\=", "Prayer {Mt 6:9-10} {\\\\See Study 00001\\\\}"}));
  EXPECT_EQ(index[2], "00001 Prayer {Mt 6:9-10}") << "the index loses the link mark";
  EXPECT_EQ(index[4], "00004 Abraham");
  EXPECT_EQ(bible_.selection.current, nullptr) << "the engine's module is left as it was";
  // An unknown book gives no heading, just a level 3 message with the topic number and the
  // reference.
  EXPECT_EQ(logged_, QStringList{"3 Invalid Verse Reference in Title for Topic - 00005 <Xyz 1:1>"});
}

TEST_F(VerseIndexTest, AVerseCitedTwiceByOneTopicIsListedOnce) {
  // The repeated reference stays in the title's text; what is dropped is the second entry under Ge
  // 1:3.
  QStringList index = {"$Index", "00007 Light {Ge 1:3; Ge 1:3}"};
  const QStringList verses = Verses(index);
  EXPECT_EQ(verses.count("Light {Ge 1:3; Ge 1:3} {\\\\See Study 00007\\\\}"), 1)
      << verses.join('|').toStdString();
  QStringList none = {"$Index", "00001 Abraham"};
  EXPECT_TRUE(Verses(none).isEmpty());
}

// The topic note set "Study" as a book or dictionary, its index note 0.
class DictionaryIndexToolTest : public NoteSetToolFixture {
 protected:
  void SetUp() override {
    NoteSetToolFixture::SetUp();
    catalogue_.modules[0].moduleCode = mcBook;
    InitialDLLNotes();
    InitialBMIndex();
    // This file holds the set's properties. ModuleNoteIndex=0 makes note 0 the index, the note
    // that the tool rewrites and IndexNote reads.
    Write("Study00/t03000", {"ModuleAbr=Study", "NoteType=ntTPC", "ModuleCode=Book", "ModuleNoteIndex=0"});
  }
  // The note text and the dictionaries are released before the base fixture ends, the reverse of
  // the order in SetUp.
  void TearDown() override {
    NoteTextReset();
    UnloadDictionaries();
    NoteSetToolFixture::TearDown();
  }
  void RunTool() {
    // Tool 16 builds the dictionary index. Its source is the name of a note set, not a folder.
    tools_->FormInit(16, 0, false);
    tools_->SourcePath = "Study";
    tools_->CmdOKClick();
  }
  QStringList Errors() const {
    QStringList lines;
    for (const QString& line : UserFile("Tools.Err")) {
      // A message starts with its time, so a colon in third place picks it out from other lines;
      // the size test keeps at(2) within the line. The line that names the running program has a
      // time too and is skipped.
      if (line.size() > 9 && line.at(2) == ':' && !line.contains("Running Program"))
        lines << WithoutTime(line);
    }
    return lines;
  }
  // The index note as the note store gives it.
  QStringList IndexNote() const {
    QStringList lines;
    QString stamp;
    // EXPECT_TRUE, because the ASSERT macros return without a value and so cannot stand in a
    // method that returns a list.
    EXPECT_TRUE(NoteTextRead(TPC, 0, 0, lines, stamp));
    return lines;
  }

  CanonDefaultBible bible_;
};

TEST_F(DictionaryIndexToolTest, ABooksIndexNoteListsItsTopicsAndTheVerseIndexIsWritten) {
  // A line that starts with five digits opens a note, and the lines with a leading blank are its
  // text. The old index carries a stale entry, to show that it is built anew.
  Write("Study00/t00000", {"00000 Index", " $Index", " 00009 Stale entry", "00001 First",
                           " \\$The Prayer of Jesus\\$ {Mt 6:9}", " Our Father.", "00002 Second",
                           " \\$Creation\\$ {Ge 1:1}", "00003 Third", "00004 Fourth", " \\$\\$", " text"});
  Write("Study00/t00050", {"00050 Fifty", " \\$Prayer\\$ {Mt 6:9}", "00051 Last"});
  RunTool();
  // A book keeps its topics in number order, so Prayer stands before Creation; the entry 00009 is
  // gone.
  EXPECT_EQ(IndexNote(), (QStringList{"$Index", "00001 Prayer of Jesus, The {Mt 6:9}",
                                      "00002 Creation {Ge 1:1}", "00050 Prayer {Mt 6:9}"}));
  QStringList verses;
  ASSERT_TRUE(LoadFromFile(verses, Path("StudyIndex.Exp")));
  EXPECT_EQ(verses,
            (QStringList{"$$$ Ge 1:1", "\\=", "Creation {Ge 1:1} {\\\\See Study 00002\\\\}", "$$$ Mt 6:9",
                         "\\=", "Prayer of Jesus, The {Mt 6:9} {\\\\See Study 00001\\\\}",
                         "Prayer {Mt 6:9} {\\\\See Study 00050\\\\}"}));
  // Topics 3 and 51 have no text, while topic 4 has text but an empty bold title. They get
  // different messages, and none of the three enters the index.
  EXPECT_EQ(Errors(),
            (QStringList{"Missing Entry at Topic - 00003", "Missing BOLDED Index Entry at Topic - 00004",
                         "Missing Entry at Topic - 00051"}));
  const QStringList log = tools_->LogLines();
  EXPECT_FALSE(log.filter("Build Dictionary Index - Ended").isEmpty()) << log.join('|').toStdString();
}

TEST_F(DictionaryIndexToolTest, ADictionarysIndexIsSorted) {
  catalogue_.modules[0].moduleCode = mcDictionary;
  Write("Study00/t00000", {"00000 Index", " $Index", "00001 Z", " \\$Zion\\$", "00002 A", " \\$An Altar\\$",
                           "00003 B", " \\$Bethel\\$"});
  RunTool();
  // The sort goes by the finished key, with "An Altar" filed as "Altar, An", while the topic
  // numbers keep pointing at the notes.
  EXPECT_EQ(IndexNote(), (QStringList{"$Index", "00002 Altar, An", "00003 Bethel", "00001 Zion"}));
  EXPECT_FALSE(QFile::exists(Path("StudyIndex.Exp"))) << "no title cites a verse";
}

TEST_F(DictionaryIndexToolTest, SetsThatAreNoPlainBookOrDictionaryAreRefused) {
  Write("Study00/t00000", {"00000 Index", " $Index", " 00009 Kept", "00001 First", " \\$Zion\\$"});
  // The first kind fails on its module code; the second is a book but has a dbCode other than 0.
  const std::pair<int32_t, int32_t> kinds[] = {{mcNotes, 0}, {mcBook, 1}};
  for (const auto& [code, db] : kinds) {
    catalogue_.modules[0].moduleCode = code;
    catalogue_.modules[0].dbCode = db;
    RunTool();
  }
  tools_->FormInit(16, 0, false);
  // RunTool is fixed to "Study", so the unknown name is set by hand.
  tools_->SourcePath = "Nothing";
  tools_->CmdOKClick();
  EXPECT_EQ(Errors(), (QStringList{"Module not in a Dictionary or a Book Study",
                                   "Module not in text format Study", "Note Module not defined: Nothing"}));
  EXPECT_EQ(IndexNote(), (QStringList{"$Index", "00009 Kept"})) << "the index stays as it was";
}

TEST_F(DictionaryIndexToolTest, AFileThatCannotBeReadLeavesTheIndexAsItWas) {
  Write("Study00/t00000", {"00000 Index", " $Index", " 00009 Kept", "00001 First", " \\$Zion\\$"});
  // The link points to a file that does not exist, so its name stands in the folder but it cannot
  // be opened.
  ASSERT_TRUE(QFile::link(Path("Study00/gone"), Path("Study00/t00050")));
  RunTool();
  const QStringList errors = Errors();
  ASSERT_EQ(errors.size(), 1) << errors.join('|').toStdString();
  EXPECT_TRUE(errors[0].startsWith("Unable to read ")) << errors[0].toStdString();
  // Topic 00001 could be read, yet one unreadable file is enough to keep the old index whole.
  EXPECT_EQ(IndexNote(), (QStringList{"$Index", "00009 Kept"}));
}

}  // namespace
