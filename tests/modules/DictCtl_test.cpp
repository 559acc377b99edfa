/*
 * Checks how a dictionary's index note is converted, sorted, parsed and loaded, with small notes
 * kept in a test note store. An index line names its module either in quotes ("Extra-123") or as a
 * slot number multiplied by 100000 and added to the note number (100123), with "$Index 1 Extra"
 * naming slot 1. Loaded indexes and library outlines are state shared by the whole process, so the
 * fixture empties them before and after each test. Positions returned by a load therefore count
 * from 0 in each test.
 */
#include "modules/DictCtl.h"

#include <gtest/gtest.h>

#include "modules/DLLNotes.h"
#include "tests/modules/NoteFixture.h"

namespace {

// Dict and Extra are topic note sets with pointers 0 and 1. KJV is a verse module, also with
// pointer 0, so the note type has to tell it from Dict.
class DictCtl : public TestSupport::NoteStoreTest {
 protected:
  void SetUp() override {
    NoteStoreTest::SetUp();
    AddPlain(TPC, 0, QStringLiteral("Dict"));
    AddPlain(TPC, 1, QStringLiteral("Extra"));
    TNoteModule bibleModule;
    bibleModule.noteType = VSN;
    bibleModule.notePtr = 0;
    bibleModule.abbreviation = QStringLiteral("KJV");
    bibleModule.moduleCode = 0;
    catalogue.modules.push_back(bibleModule);
    UnloadDictionaries();
  }
  void TearDown() override {
    UnloadDictionaries();
    NoteStoreTest::TearDown();
  }
};

// Slots are given in order of first use: Extra gets 1 and KJV gets 2, so Gen 1:1 becomes 2 *
// 100000 + 1 = 200001. A name left empty means the dictionary itself, slot 0. Note number 100000
// does not fit below the slot digits: added to slot 1 it would read as slot 2, so the line is
// marked as an error.
TEST_F(DictCtl, ExternalAndInternalForms) {
  QStringList lines = {QStringLiteral("$Index"),
                       QStringLiteral("\"Extra-123\" Abraham"),
                       QStringLiteral("\"-77\" Aaron"),
                       QStringLiteral("\"KJV-Gen 1:1\" Creation"),
                       QStringLiteral("Hello"),
                       QStringLiteral("*Hello"),
                       QStringLiteral("\"Extra-100000\" Too far")};
  ASSERT_TRUE(ConvertToInternalDictionary(lines, QStringLiteral("Dict")));
  EXPECT_EQ(lines, QStringList({QStringLiteral("$Index"), QStringLiteral("$Index 1 Extra"),
                                QStringLiteral("$Index 2 KJV"), QStringLiteral("100123 Abraham"),
                                QStringLiteral("00077 Aaron"), QStringLiteral("200001 Creation"),
                                QStringLiteral("00000      ERR==>Hello"), QStringLiteral("*HelloERR==>5"),
                                QStringLiteral("00000      ERR==>\"Extra-100000\" Too far")}));

  // The first six lines leave out the error lines. Coming back, the two slot lines vanish, and the
  // empty module name returns spelled out as Dict.
  QStringList back = lines.mid(0, 6);
  ASSERT_TRUE(ConvertToExternalDictionary(back, QStringLiteral("Dict")));
  EXPECT_EQ(back,
            QStringList({QStringLiteral("$Index"), QStringLiteral("\"Extra-123\" Abraham"),
                         QStringLiteral("\"Dict-77\" Aaron"), QStringLiteral("\"KJV-Ge 1:1\" Creation")}));
}

// The number keeps its slot: 1000123 / 100000 gives slot 10 while the number stays 1000123. One
// space after the number is the separator; a second one belongs to the headword and marks a
// sub-entry.
TEST_F(DictCtl, ParseDictionaryLine) {
  struct Case {
    QString line;
    int32_t number, slot;
    QString headword;
  };
  const Case cases[] = {
      {QStringLiteral(" 00077 Aaron"), 77, 0, QStringLiteral("Aaron")},
      {QStringLiteral(" 1000123 Moses  "), 1000123, 10, QStringLiteral("Moses")},
      {QStringLiteral(" 100123  sub-entry"), 100123, 1, QStringLiteral(" sub-entry")},
      {QStringLiteral(" abcde Nothing"), 0, 0, QStringLiteral("Nothing")},
  };
  for (const Case& c : cases) {
    QString headword;
    // Starting at -1 shows that an unreadable number is written as 0 and not just left alone.
    int32_t number = -1, slot = -1;
    ParseDictionaryLine(c.line, headword, number, slot);
    EXPECT_EQ(number, c.number) << c.line.toStdString();
    EXPECT_EQ(slot, c.slot) << c.line.toStdString();
    EXPECT_EQ(headword, c.headword) << c.line.toStdString();
  }
}

// "(The) Ark" sorts as Ark, after Abraham, and the sub-entry "his call" travels with Abraham
// instead of being sorted by its own text.
TEST_F(DictCtl, SortKeepsSubEntriesUnderTheirHeadword) {
  QStringList lines = {QStringLiteral("$Index"),           QStringLiteral("\"Extra-3\" Zion"),
                       QStringLiteral("\"-1\" Abraham"),   QStringLiteral("\"-2\"  his call"),
                       QStringLiteral("\"-4\" (The) Ark"), QStringLiteral("\"-5\" Aaron")};
  ASSERT_TRUE(SortDictionary(lines, QStringLiteral("Dict"), 0, true));
  EXPECT_EQ(lines, QStringList({QStringLiteral("$Index"), QStringLiteral("\"Dict-5\" Aaron"),
                                QStringLiteral("\"Dict-1\" Abraham"), QStringLiteral("\"Dict-2\"  his call"),
                                QStringLiteral("\"Dict-4\" (The) Ark"), QStringLiteral("\"Extra-3\" Zion")}));
}

// Slot 3 has no "$Index 3" line, so "300004 Bad slot" is left out of both lists, which stay
// parallel.
TEST_F(DictCtl, LoadedIndexKeysAndItems) {
  QStringList ordered = {QStringLiteral("$Index"),          QStringLiteral("$Index 1 Extra"),
                         QStringLiteral("00001 Aaron"),     QStringLiteral("100002 Abraham"),
                         QStringLiteral("00003  his call"), QStringLiteral("300004 Bad slot")};
  ASSERT_TRUE(NoteTextWrite(TPC, 0, 0, ordered, QString(), false, true));
  const int index = LoadDictionary(QStringLiteral("Dict"), 0, QString(), false, true);
  ASSERT_EQ(index, 0);
  const TLoadedDictionary& loaded = LoadedDictionaries()[0];
  EXPECT_EQ(loaded.key, QStringLiteral("0 Dict  Extra \\$"));
  EXPECT_EQ(loaded.lines,
            QStringList({QStringLiteral("Aaron"), QStringLiteral("Abraham"), QStringLiteral(" his call")}));
  EXPECT_EQ(loaded.numbers, (std::vector<int32_t>{1, 100002, 3}));
  EXPECT_EQ(LoadDictionary(QStringLiteral("Dict"), 0, QString(), true, true), 0);

  THT item;
  item.noteNumber = 100002;
  // The slot is resolved through the names in the key: 100002 is split into slot 1, which is Extra
  // with pointer 1, and note 2.
  EXPECT_TRUE(GetDictionaryItem(loaded.key, item));
  EXPECT_EQ(item.noteNumber, 2);
  EXPECT_EQ(item.noteType, TPC);
  EXPECT_EQ(item.modulePtr, 1);

  // Zion before Aaron breaks the order, so the key ends in \U where the ordered index ended in \$.
  QStringList unordered = {QStringLiteral("$Index"), QStringLiteral("00001 Zion"),
                           QStringLiteral("00002 Aaron")};
  ASSERT_TRUE(NoteTextWrite(TPC, 1, 0, unordered, QString(), false, true));
  ASSERT_EQ(LoadDictionary(QStringLiteral("Extra"), 0, QString(), false, true), 1);
  EXPECT_TRUE(LoadedDictionaries()[1].key.endsWith(QStringLiteral(" \\U")));

  UnLoadDictionary(QStringLiteral("Dict"), 0);
  ASSERT_EQ(LoadedDictionaries().size(), 1u);
  EXPECT_EQ(LoadDictionary(QStringLiteral("Missing"), 0, QString(), false, true), -1);
}

// A library's outline goes with its index: unloading one note's index drops
// that note's outline (whatever case the caller spells the module in) and
// no other; unloading every index drops every outline.
TEST_F(DictCtl, UnloadingAnIndexDropsTheLibraryOutlineBuiltFromIt) {
  const QStringList outline = {QStringLiteral("Library\x1f")};
  // No index is loaded in this test, so the outline must be dropped even when there is no loaded
  // index to remove.
  LibraryOutlines()[BuildKey(QStringLiteral("Dict"), 0)] = outline;
  LibraryOutlines()[BuildKey(QStringLiteral("Dict"), 10)] = outline;
  LibraryOutlines()[BuildKey(QStringLiteral("Extra"), 0)] = outline;

  UnLoadDictionary(QStringLiteral("DICT"), 0);
  EXPECT_FALSE(LibraryOutlines().contains(BuildKey(QStringLiteral("Dict"), 0)));
  EXPECT_TRUE(LibraryOutlines().contains(BuildKey(QStringLiteral("Dict"), 10))) << "another note";
  EXPECT_TRUE(LibraryOutlines().contains(BuildKey(QStringLiteral("Extra"), 0))) << "another module";

  UnloadDictionaries();
  EXPECT_TRUE(LibraryOutlines().empty());
}

}  // namespace
