#include "modules/DictLib.h"

#include <gtest/gtest.h>

#include <map>

#include "core/Common.h"
#include "core/ShellServices.h"
#include "modules/BibleCtl.h"
#include "modules/DLLNotes.h"
#include "modules/DictCtl.h"
#include "tests/modules/CatalogueFixture.h"
#include "tests/support/FakeNoteCatalogue.h"

namespace {

// Installed dictionaries as plain note sets of a real catalogue, with their
// index notes written through the note store.
class DictLibTest : public CatalogueTest {
 protected:
  void SetUp() override {
    BibleCtl = std::make_unique<TBibleCtl>();
    AddBible(*BibleCtl);
    SetIniRegistryReader([this](const QString& key) -> std::optional<QString> {
      const auto it = flags.find(key);
      return it == flags.end() ? std::nullopt : std::optional<QString>(it->second);
    });
    SetRegistryFlagWriter([this](const QString& key, const QString& value) { flags[key] = value; });
    InitialDLLNotes();
    InitialDictLib();
  }
  void TearDown() override {
    FinalDictLib();
    UnloadDictionaries();
    NoteTextReset();
    SetRegistryFlagWriter({});
    FinalBibleCtl();
  }

  void AddDictionary(const QString& abbreviation, QStringList index) {
    TNoteControl record;
    InitializeNoteControl(record, abbreviation, mcDictionary);
    record.Title = abbreviation + QStringLiteral(" Bible Dictionary");
    ASSERT_TRUE(BibleCtl->AddModuleFromNoteControlData(record, UDPath + abbreviation));
    ASSERT_TRUE(SaveNotesCtl(BibleCtl->GetModuleNoteControlFile(TPC), record));
    BibleCtl->EndAccess();
    const std::optional<TNoteModule> module = FindNoteModule(abbreviation);
    ASSERT_TRUE(module);
    ASSERT_TRUE(NoteTextWrite(TPC, module->notePtr, 0, index, QString(), false, true));
  }

  std::map<QString, QString> flags;
  TBibleCtlNoteCatalogue notes;
  TestSupport::ScopedNoteCatalogue notesScope{&notes};
};

TEST_F(DictLibTest, SystemDictionaryMergesDictionariesAndBuildsCompositeEntries) {
  AddDictionary(QStringLiteral("Easton"), {QStringLiteral("$Index"), QStringLiteral("00001 Abraham"),
                                           QStringLiteral("00002 Grace"), QStringLiteral("00003 Moses")});
  AddDictionary(QStringLiteral("Smith"), {QStringLiteral("$Index"), QStringLiteral("00001 Aaron"),
                                          QStringLiteral("00002 Abraham"), QStringLiteral("00003 Grace")});
  AddDictionary(QStringLiteral("Lexicon"), {QStringLiteral("$Index"), QStringLiteral("00001 \\~lo/gov\\~ word")});

  BuildSystemDictionaryAndLibrary();  // no flag: nothing
  EXPECT_FALSE(FindNoteModule(QStringLiteral("SysDct")));

  flags[QStringLiteral("RebuildSystemDictionary")] = QStringLiteral("1");
  BuildSystemDictionaryAndLibrary();
  EXPECT_EQ(flags[QStringLiteral("RebuildSystemDictionary")], QStringLiteral("0"));
  const std::optional<TNoteModule> system = FindNoteModule(QStringLiteral("SysDct"));
  ASSERT_TRUE(system);
  EXPECT_TRUE(system->title.contains(QStringLiteral("(Easton Smith)"))) << system->title.toStdString();
  EXPECT_EQ(GetSystemDictionaryNotePtr(), system->notePtr);

  const int loaded = LoadDictionary(QStringLiteral("SysDct"), 0, QString(), false, true);
  ASSERT_GE(loaded, 0);
  const TLoadedDictionary& index = LoadedDictionaries()[static_cast<size_t>(loaded)];
  EXPECT_TRUE(index.key.endsWith(QStringLiteral(" \\$"))) << index.key.toStdString();
  EXPECT_EQ(index.lines,
            QStringList({QStringLiteral("Aaron  [Smith]"), QStringLiteral("Abraham  [Easton]"),
                         QStringLiteral("Abraham  [Smith]"), QStringLiteral("Grace  [Easton]"),
                         QStringLiteral("Grace  [Smith]"), QStringLiteral("Moses  [Easton]")}));

  // Every word held by both dictionaries is found and gets a composite entry
  // linking the two.
  for (const char* word : {"abraham", "grace"}) {
    int32_t entry = LocateString(TPC, system->notePtr, index.lines, QString::fromLatin1(word));
    ASSERT_GE(entry, 0) << word;
    EXPECT_TRUE(SystemDictionaryEntry(index.lines[entry]).compare(QLatin1String(word), Qt::CaseInsensitive) == 0);
    TNotePtr ptr = system->notePtr;
    ASSERT_TRUE(BuildCompositeDictionaryEntry(TPC, ptr, index, QString::fromLatin1(word), entry, index.key)) << word;
    EXPECT_EQ(entry, kCompositeEntryNote);
    const QStringList* composite = GetCompositeDictionaryEntry(TPC, ptr, entry);
    ASSERT_NE(composite, nullptr);
    ASSERT_EQ(composite->size(), 3);
    EXPECT_EQ(composite->at(0), QStringLiteral("\\="));
    EXPECT_TRUE(composite->at(1).startsWith(QStringLiteral("\\\\==> Easton <"))) << composite->at(1).toStdString();
    EXPECT_TRUE(composite->at(2).startsWith(QStringLiteral("\\\\==> Smith <")));
  }
  // A word of one dictionary has no composite entry.
  int32_t moses = LocateString(TPC, system->notePtr, index.lines, QStringLiteral("moses"));
  TNotePtr ptr = system->notePtr;
  EXPECT_FALSE(BuildCompositeDictionaryEntry(TPC, ptr, index, QStringLiteral("moses"), moses, index.key));
}

TEST_F(DictLibTest, CompositeEntrySurvivesARestart) {
  AddDictionary(QStringLiteral("Easton"), {QStringLiteral("$Index"), QStringLiteral("00001 Abraham")});
  AddDictionary(QStringLiteral("Smith"), {QStringLiteral("$Index"), QStringLiteral("00002 Abraham")});
  flags[QStringLiteral("RebuildSystemDictionary")] = QStringLiteral("1");
  BuildSystemDictionaryAndLibrary();
  const int loaded = LoadDictionary(QStringLiteral("SysDct"), 0, QString(), false, true);
  ASSERT_GE(loaded, 0);
  const TLoadedDictionary index = LoadedDictionaries()[static_cast<size_t>(loaded)];
  TNotePtr ptr = GetSystemDictionaryNotePtr();
  int32_t entry = 0;
  ASSERT_TRUE(BuildCompositeDictionaryEntry(TPC, ptr, index, QStringLiteral("abraham"), entry, index.key));
  const QStringList before = *GetCompositeDictionaryEntry(TPC, ptr, entry);

  FinalDictLib();
  InitialDictLib();
  const QStringList* after = GetCompositeDictionaryEntry(TPC, ptr, kCompositeEntryNote);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(*after, before);
  // The note store reads it like any note.
  QStringList read;
  QString stamp;
  EXPECT_TRUE(NoteTextRead(TPC, ptr, kCompositeEntryNote, read, stamp));
  EXPECT_EQ(read, before);
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("SysLib$$")));
}

}  // namespace
