// The system dictionary reads its sources' index notes through the editor's
// loader, as the program's start installs it: a compiled dictionary's index
// (its lines carry the store's body blank) and a plain one merge as before.
#include <gtest/gtest.h>

#include "editor/EditRoutines.h"
#include "modules/DLLNotes.h"
#include "modules/DictCtl.h"
#include "modules/DictLib.h"
#include "tests/modules/DictionaryFixture.h"
#include "tests/support/FakeEngineSelection.h"

namespace {

// Installs the editor's loader as the source of index notes for the dictionary code. The file name
// stays empty and the file flag false, so a note is found by its type, module and number.
class SystemDictionaryThroughTheEditor : public DictionaryTest {
 protected:
  void SetUp() override {
    DictionaryTest::SetUp();
    InstallIndexNoteLoader([](QStringList& lines, uint8_t noteType, TNotePtr notePtr, int32_t noteNumber) {
      return Edit_FormLoadTextFile(lines, QString(), false, noteType, notePtr, noteNumber);
    });
  }
  // The builder is cleared here too, because a failed ASSERT leaves the test before its own reset,
  // and the builder's lambda refers to locals that are gone by then.
  void TearDown() override {
    InstallIndexNoteLoader({});
    SetCompiledNoteBuilder({});
    DictionaryTest::TearDown();
  }
};

TEST_F(SystemDictionaryThroughTheEditor, CompiledAndPlainIndexesAreMerged) {
  TestSupport::FakeEngineSelection selection;
  ScopedEngineSelection selectionScope(&selection);
  TDBControl header;
  header.SetModuleCode(mcDictionary);
  Add(*BibleCtl, QStringLiteral("Easton"), mcDictionary, Folder(QStringLiteral("Easton")),
      BibleCtlFormat::kDbCompiled);
  const std::optional<TNoteModule> compiled = FindNoteModule(QStringLiteral("Easton"));
  ASSERT_TRUE(compiled);
  ASSERT_EQ(compiled->dbCode, 1);
  selection.Add(TPC, compiled->notePtr, &header);
  const QChar separator(0x1F);
  // Answers for note 0 of Easton alone, with 0x1F ending each line. The second blank in "00002
  // his call" belongs to the text and marks a line below "Abraham".
  SetCompiledNoteBuilder([&](uint8_t, TNotePtr ptr, int32_t number) -> std::optional<QString> {
    if (ptr != compiled->notePtr || number != 0) return std::nullopt;
    return QStringLiteral("$Index") + separator + QStringLiteral("00001 Abraham") + separator +
           QStringLiteral("00002  his call") + separator + QStringLiteral("00003 Grace") + separator;
  });
  AddDictionary(QStringLiteral("Smith"), {QStringLiteral("$Index"), QStringLiteral("00001 Abraham")});

  TItems items;
  GetTopicModules(items);
  ASSERT_TRUE(BuildSystemDictionary(items, QStringLiteral("SysDct")));
  SetCompiledNoteBuilder({});
  const int loaded = LoadDictionary(QStringLiteral("SysDct"), 0, QString(), false, true);
  ASSERT_GE(loaded, 0);
  // The merged index drops the numbers and "$Index", sorts by heading and names the source of each
  // line. Easton's " his call" stays under its own "Abraham" and is not sorted away from it.
  EXPECT_EQ(LoadedDictionaries()[static_cast<size_t>(loaded)].lines,
            QStringList({QStringLiteral("Abraham  [Easton]"), QStringLiteral(" his call  [Easton]"),
                         QStringLiteral("Abraham  [Smith]"), QStringLiteral("Grace  [Easton]")}));
}

}  // namespace
