#pragma once
// A module catalogue in temporary folders with the note store over it, the
// test message file, and the rebuild flags the engine writes caught: the
// ground on which user note sets are created, regrouped and renamed.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

#include "core/KeyRtns.h"
#include "core/StrngLst.h"
#include "editor/CreateNotesRtns.h"
#include "modules/BibleCtl.h"
#include "modules/DLLNotes.h"
#include "modules/DictLib.h"
#include "modules/NoteCatalogue.h"
#include "modules/NoteMaps.h"
#include "tests/editor/EditorMessages.h"
#include "tests/modules/CatalogueFixture.h"

class NoteSetTest : public CatalogueTest {
 protected:
  NoteSetTest() {
    saved_ = std::move(BibleCtl);
    BibleCtl = std::make_unique<TBibleCtl>();
    InstallNoteCatalogue(&noteCatalogue_);
    InitialDLLNotes();
    NoteMapClear();
    SetRegistryFlagWriter([this](const QString& key, const QString& value) { flags[key] = value; });
    // The dialogs offer the folders and ranges typed before: every test
    // starts without any, and leaves none behind.
    InitialKeyRtns();
  }
  ~NoteSetTest() override {
    KeyEnd();
    NoteTextReset();
    InitialDLLNotes();
    NoteMapClear();
    SetRegistryFlagWriter({});
    InstallNoteCatalogue(nullptr);
    BibleCtl = std::move(saved_);
  }

  // What the dialog hands over for a new set of the kind list's row.
  static TNoteSetChoices Choices(const QString& name, int kindRow, const QString& notePath) {
    TNoteSetChoices choices;
    choices.name = name;
    choices.kindRow = kindRow;
    choices.notePath = notePath;
    choices.title = name + QStringLiteral(" title");
    choices.author = QStringLiteral("Unknown");
    choices.radix = DefaultRadix(kUserMaterialTypeCodes[static_cast<size_t>(kindRow)]);
    return choices;
  }

  // Creates a set and checks that it was registered.
  QString Create(const TNoteSetChoices& choices) {
    TNoteControl record;
    InitNotesCtl(record);
    QString modulePath;
    EXPECT_EQ(CreateNoteSet(record, choices, modulePath, {}), TNoteSetOutcome::Created)
        << BoxTexts().join('|').toStdString();
    return modulePath;
  }

  QStringList BoxTexts() const { return capture.BoxTexts(); }

  static void WriteLines(const QString& path, const QStringList& lines) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_TRUE(SaveToFile(lines, path));
  }
  static QStringList ReadLines(const QString& path) {
    QStringList lines;
    if (!LoadFromFile(lines, path)) return {};
    return lines;
  }
  // The files of a folder, sorted.
  static QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
  }

  EditorMessages messages;
  std::map<QString, QString> flags;

 private:
  std::unique_ptr<TBibleCtl> saved_;
  TBibleCtlNoteCatalogue noteCatalogue_;
};
