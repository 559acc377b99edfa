#pragma once
// A run context in a temporary user data folder, with the error routines'
// boxes, clipboard and start-up log caught, for the compiler's tests.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "compiler/SystemTools.h"
#include "core/EngineSeam.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "modules/DLLNotes.h"
#include "modules/DictCtl.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/CanonHeader.h"
#include "tests/support/FakeEngineSelection.h"
#include "tests/support/FakeNoteCatalogue.h"
#include "tests/support/TestSupport.h"

class ToolsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(userData_.isValid());
    savedUserData_ = UDPath;
    UDPath = userData_.path() + QLatin1Char('/');
    // The developer level needs the native branches (not those of Wine).
    savedWine_ = IsWine();
    SetIsWine(false);
    SetDeveloperSetting(true);
    SystemToolsHooks() = TSystemToolsHooks{};
    RememberedToolPaths() = TToolPaths{};
    tools_ = std::make_unique<TSystemTools>();
  }
  void TearDown() override {
    tools_.reset();
    SystemToolsHooks() = TSystemToolsHooks{};
    RememberedToolPaths() = TToolPaths{};
    for (int tool = 0; tool < kToolCount; ++tool) RegisterToolRoutine(tool, nullptr);
    SetDeveloperSetting(false);
    SetIsWine(savedWine_);
    UDPath = savedUserData_;
  }

  // The lines of a file of the user data folder (empty when missing).
  QStringList UserFile(const QString& name) const {
    QFile file(UDPath + name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }
  QString Path(const QString& name) const { return UDPath + name; }

  ErrorCapture capture_;
  QTemporaryDir userData_;
  QString savedUserData_;
  bool savedWine_ = true;
  std::unique_ptr<TSystemTools> tools_;
};

// Drops the time of day from a log line ("hh:mm:ss text" gives "text").
inline QString WithoutTime(const QString& line) {
  return line.mid(9);
}

// A module source in the temporary folder: its definition compiled into the
// build target, its book files written, the run context's folders set and
// its logs open.
class BuildFixture : public ToolsFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Compiles the definition into BuildTarget().header; False on failure.
  bool Define(const QStringList& definition);
  // Writes a source file of the source folder (lines joined with CR LF).
  void WriteSource(const QString& name, const QStringList& lines) const;
  // The lines logged to Tools.Err (without their time), closing the logs.
  QStringList ErrLines();
  QString Source() const { return UDPath + QStringLiteral("src/"); }
};

// The standard canon as Bible 0 of the engine and the default Bible, for
// the object's life.
struct CanonDefaultBible {
  CanonDefaultBible() {
    DefaultVersion = 0;
    selection.Add(VSN, 0, &bible);
  }
  ~CanonDefaultBible() { DefaultVersion = saved; }
  CanonDefaultBible(const CanonDefaultBible&) = delete;
  CanonDefaultBible& operator=(const CanonDefaultBible&) = delete;

  TNotePtr saved = DefaultVersion;
  TDBControl bible = TestSupport::CanonHeader(mcBible);
  TestSupport::FakeEngineSelection selection;
  ScopedEngineSelection scoped{&selection};
};

// The topic note set "Study" of the user data folder as the note store
// knows it: note folders Study00, Study01, ...
inline TNoteModule StudyNoteSet() {
  TNoteModule module;
  module.noteType = TPC;
  module.notePtr = 0;
  module.abbreviation = "Study";
  module.path = UDPath + "Study";
  module.noteControlPath = UDPath + "Study00/";
  return module;
}

// The set "Study" written as a book whose index note (note 0) lists
// nothing yet, topic 1 titled "Zion" and topic 2 without a title; its entry
// for the note store's catalogue.
inline TNoteModule WriteStudyBook() {
  const QString folder = UDPath + "Study00/";
  EXPECT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(TestSupport::WriteAll(folder + "t03000", "ModuleAbr=Study\r\nModuleNoteIndex=0\r\n"));
  EXPECT_TRUE(TestSupport::WriteAll(
      folder + "t00000", "00000 Index\r\n $Index\r\n00001 First\r\n \\$Zion\\$\r\n00002 Second\r\n"));
  TNoteModule book = StudyNoteSet();
  book.moduleCode = mcBook;
  return book;
}

// The index note of the set "Study" as the note store reads it; the note
// buffer and loaded indexes are emptied afterwards.
inline QStringList TakeStudyIndexNote() {
  QStringList lines;
  QString stamp;
  EXPECT_TRUE(NoteTextRead(TPC, 0, 0, lines, stamp));
  NoteTextReset();
  UnloadDictionaries();
  return lines;
}

// A topic note set "Study" in the user data folder (note folders Study00,
// Study01, ...) known to the note store, for the tools that work on a set.
class NoteSetToolFixture : public ToolsFixture {
 protected:
  void SetUp() override {
    ToolsFixture::SetUp();
    catalogue_.modules.push_back(StudyNoteSet());
  }
  void Write(const QString& name, const QStringList& lines) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Path(name)).path()));
    ASSERT_TRUE(TestSupport::WriteAll(Path(name), lines.join("\r\n").toUtf8()));
  }
  // Runs the tool on the set as the System Tools dialog's OK does.
  void Run(int tool, const QString& set) {
    tools_->FormInit(tool, -1, false);
    tools_->SourcePath = set;
    tools_->CmdOKClick();
  }
  QStringList Lines(const QString& name) const {
    QStringList lines;
    (void)LoadFromFile(lines, Path(name));
    return lines;
  }
  TestSupport::FakeNoteCatalogue catalogue_;
  TestSupport::ScopedNoteCatalogue scope_{&catalogue_};
};
