#pragma once
// A small note store for tests: a temporary folder, a catalogue of note
// modules laid out in it as the program lays them out, a Bible of the
// standard canon as the default version (selected through a fake engine
// selection), and the error routines' output captured. Every test starts
// with an empty note buffer, no open note and no cached maps.

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/DLLNotes.h"
#include "modules/NoteCatalogue.h"
#include "modules/NoteMapFormat.h"
#include "modules/NoteMaps.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/CanonHeader.h"
#include "tests/support/FakeEngineSelection.h"
#include "tests/support/FakeNoteCatalogue.h"
#include "tests/support/TestSupport.h"

namespace TestSupport {

class NoteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    root = dir.path() + QLatin1Char('/');
    bible.SetStdInt(VersionFormat::kFirstNTVerse, BibleCanon().bookIndex[39]);
    DefaultVersion = 0;
    selection.Add(VSN, 0, &bible);
    ASSERT_TRUE(selection.SetMdsPtr(VSN, 0, 0, 0));
    InitialDLLNotes();
    NoteMapClear();
  }

  void TearDown() override {
    SetCompiledNoteBuilder({});
    NoteTextReset();
    InitialDLLNotes();
    NoteMapClear();
    SetSafeSaveHook({});
  }

  // A plain note set in the temporary folder, registered as the catalogue
  // registers one; the map of a verse-notes set is created empty, as new
  // note sets get it.
  TNoteModule& AddPlain(uint8_t noteType, TNotePtr notePtr, const QString& abbreviation, int32_t radix = 50) {
    TNoteModule module;
    module.noteType = noteType;
    module.notePtr = notePtr;
    module.abbreviation = abbreviation;
    module.title = abbreviation + QStringLiteral(" notes");
    module.path = root + abbreviation;
    module.radix = radix;
    module.span = noteType == IMG ? 200 : (radix == 4 ? 1000 : 3000);
    module.dbCode = 0;
    module.indexPath = root + abbreviation + QStringLiteral(".Map");
    module.noteControlPath = root + abbreviation + QStringLiteral("00/");
    catalogue.modules.push_back(module);
    if (noteType == NTS) WriteMap(module.indexPath, QByteArray(NoteMapFormat::kPlainMapBytes, '\0'));
    return catalogue.modules.back();
  }

  // A compiled note set: its texts come from the compiled-note builder and
  // its override files go into its notes control folder.
  TNoteModule& AddCompiled(uint8_t noteType, TNotePtr notePtr, const QString& abbreviation) {
    TNoteModule& module = AddPlain(noteType, notePtr, abbreviation);
    module.dbCode = 1;
    module.noteControlPath = root + abbreviation + QLatin1Char('/');
    selection.Add(noteType, notePtr, &compiledHeader);
    return module;
  }

  static void WriteMap(const QString& path, const QByteArray& bytes) { WriteFile(path, bytes); }

  // Writes a file, making its folder first.
  static void WriteFile(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_TRUE(WriteAll(path, bytes));
  }

  static QStringList Lines(const QString& path) {
    QStringList lines;
    if (!LoadFromFile(lines, path)) return {};
    return lines;
  }

  // Absolute verse of book (0-based), chapter and verse in the standard canon.
  static int32_t Verse(int book, int chapter, int verse) {
    const TCanon& canon = BibleCanon();
    int32_t result = canon.bookIndex[static_cast<size_t>(book)];
    for (int c = 1; c < chapter; ++c)
      result +=
          canon.versesPerChapter[static_cast<size_t>(canon.chapterIndex[static_cast<size_t>(book)] + c - 2)];
    return result + verse - 1;
  }

  // The note files live in memory where the system offers a memory file
  // system: the round trip saves thousands of files, and what it tests is
  // the program's bookkeeping, not the disk.
  static QString TemporaryTemplate() {
    const QString memory = QStringLiteral("/dev/shm");
    if (QFileInfo(memory).isDir() && QFileInfo(memory).isWritable())
      return memory + QStringLiteral("/qel-notes-XXXXXX");
    return QDir::tempPath() + QStringLiteral("/qel-notes-XXXXXX");
  }

  QTemporaryDir dir{TemporaryTemplate()};
  QString root;
  ErrorCapture capture;
  TDBControl bible = CanonHeader(mcBible);
  TDBControl compiledHeader = [] {
    TDBControl header;
    header.SetModuleCode(mcBook);
    return header;
  }();
  FakeEngineSelection selection;
  ScopedEngineSelection scopedSelection{&selection};
  FakeNoteCatalogue catalogue;
  ScopedNoteCatalogue catalogueScope{&catalogue};
};

}  // namespace TestSupport
