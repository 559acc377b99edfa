#pragma once
// Dictionaries as plain note sets of a real catalogue in temporary folders
// (one Bible beside them), their index notes written through the note
// store, the program's message file loaded and the dictionary cache emptied
// after each test.

#include <map>

#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "modules/BibleCtl.h"
#include "modules/DLLNotes.h"
#include "modules/DictCtl.h"
#include "modules/DictLib.h"
#include "modules/NoteFiles.h"
#include "tests/modules/CatalogueFixture.h"
#include "tests/support/FakeNoteCatalogue.h"

// An index of `count` headwords "Word000", "Word001", ... (entries 1, 2, ...).
inline QStringList WordIndex(int count) {
  QStringList index{QStringLiteral("$Index")};
  for (int i = 0; i < count; ++i) {
    index << QStringLiteral("%1 Word%2").arg(i + 1, 5, 10, QLatin1Char('0')).arg(i, 3, 10, QLatin1Char('0'));
  }
  return index;
}

class DictionaryTest : public CatalogueTest {
 protected:
  void SetUp() override {
    BibleCtl = std::make_unique<TBibleCtl>();
    AddBible(*BibleCtl);
    // The catalogue's one Bible is the default one, whatever an earlier
    // start in this process chose.
    DefaultVersion = 0;
    SetIniRegistryReader([this](const QString& key) -> std::optional<QString> {
      const auto it = flags.find(key);
      return it == flags.end() ? std::nullopt : std::optional<QString>(it->second);
    });
    SetRegistryFlagWriter([this](const QString& key, const QString& value) { flags[key] = value; });
    ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
    InitialDLLNotes();
    InitialDictLib();
  }
  void TearDown() override {
    FinalDictLib();
    FinalMsgs();
    SetMainWindowShowsTextWindows({});
    SetFloatingWordLookupChecked({});
    UnloadDictionaries();
    NoteTextReset();
    SetRegistryFlagWriter({});
    FinalBibleCtl();
  }

  void AddDictionary(const QString& abbreviation, QStringList index) {
    AddTopic(abbreviation, mcDictionary, std::move(index));
  }

  // A topic module with its index (or, for a book, its first) note, of the
  // categories (as the notes control file writes them) and language given.
  void AddTopic(const QString& abbreviation, uint8_t code, QStringList index,
                const QString& categories = QString(), uint8_t language = 0,
                const QString& author = QString()) {
    TNoteControl record;
    InitializeNoteControl(record, abbreviation, code);
    record.Title = abbreviation +
                   (code == mcDictionary ? QStringLiteral(" Bible Dictionary") : QStringLiteral(" Works"));
    record.Categories = ConvertToInternalCategories(categories, abbreviation);
    record.Language = language;
    record.Author = author;
    ASSERT_TRUE(BibleCtl->AddModuleFromNoteControlData(record, UDPath + abbreviation));
    ASSERT_TRUE(SaveNotesCtl(BibleCtl->GetModuleNoteControlFile(TPC), record));
    BibleCtl->EndAccess();
    const std::optional<TNoteModule> module = FindNoteModule(abbreviation);
    ASSERT_TRUE(module);
    ASSERT_TRUE(NoteTextWrite(TPC, module->notePtr, 0, index, QString(), false, true));
  }

  // Writes a note of a topic module.
  static void WriteNote(const QString& abbreviation, int32_t number, QStringList lines) {
    const std::optional<TNoteModule> module = FindNoteModule(abbreviation);
    ASSERT_TRUE(module);
    ASSERT_TRUE(NoteTextWrite(TPC, module->notePtr, number, lines, QString(), false, true));
  }

  std::map<QString, QString> flags;
  TBibleCtlNoteCatalogue notes;
  TestSupport::ScopedNoteCatalogue notesScope{&notes};
};
