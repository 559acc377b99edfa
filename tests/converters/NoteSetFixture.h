#pragma once
// Note sets of the reader's for the converters' tests: a user data folder of
// the test's own, an empty catalogue over the engine, and the note store
// reading through it.

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/DLLNotes.h"
#include "modules/NoteMapFormat.h"
#include "modules/NoteMaps.h"
#include "tests/modules/EngineFixture.h"
#include "tests/support/FakeNoteCatalogue.h"
#include "tests/support/TestSupport.h"

class NoteSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    savedUd_ = UDPath;
    UDPath = folder_.path() + QLatin1Char('/');
    InitialDLLNotes();
    NoteMapClear();
  }
  void TearDown() override {
    NoteTextReset();
    NoteMapClear();
    UDPath = savedUd_;
  }

  // A note set of the reader's, catalogued; its note pointer.
  static TNotePtr Add(const QString& name, int32_t code) {
    EXPECT_TRUE(BibleCtl->AddModuleWithModuleCode(name, code));
    BibleCtl->SetModuleCode(code);
    BibleCtl->SetModuleDBCode(BibleCtlFormat::kDbText);
    BibleCtl->SetModulePath(UDPath + name);
    BibleCtl->SetModuleTitle(name);
    const TNotePtr module = BibleCtl->GetModuleNotePtr();
    BibleCtl->EndAccess();
    if (code == mcNotes) {
      EXPECT_TRUE(TestSupport::WriteAll(UDPath + name + QStringLiteral(".Map"),
                                        QByteArray(NoteMapFormat::kPlainMapBytes, '\0')));
    }
    return module;
  }
  static void Write(uint8_t noteType, TNotePtr module, int32_t number, QStringList lines) {
    ASSERT_TRUE(NoteTextWrite(noteType, module, number, lines, QStringLiteral("T"), false, true));
  }

  EngineFixture::TEngineScope engine;
  QTemporaryDir folder_;
  QString savedUd_;
  TBibleCtlNoteCatalogue notes_;
  TestSupport::ScopedNoteCatalogue notesScope_{&notes_};
};
