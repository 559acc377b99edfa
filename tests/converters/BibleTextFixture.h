#pragma once
// The Bible text tools' world for tests: a user data folder of the test's
// own, the bundled King James Version compiled as the default Bible, and a
// system tools run context whose logs the test reads back.

#include <QDir>
#include <QFile>
#include <memory>

#include "compiler/SystemTools.h"
#include "converters/BMCvtBbl.h"
#include "modules/DLLCalls.h"
#include "tests/converters/NoteSetFixture.h"

class BibleText : public NoteSetTest {
 protected:
  void SetUp() override {
    NoteSetTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiledKjv(QStringLiteral("KJV")));
    tools_ = std::make_unique<TSystemTools>();
    SystemTools = tools_.get();
    tools_->SysLogOpen();
  }
  void TearDown() override {
    tools_->SysLogClose();
    SystemTools = nullptr;
    tools_.reset();
    NoteSetTest::TearDown();
  }
  // A note set of the reader's whose verse notes follow the KJV.
  static TNoteModule AddNoteSet(const QString& name, int32_t code) {
    (void)Add(name, code);
    const std::optional<TNoteModule> module = FindNoteModule(name);
    EXPECT_TRUE(module);
    return module.value_or(TNoteModule{});
  }
  static QStringList Note(const TNoteModule& module, int32_t verse) {
    QStringList lines;
    if (!NoteRead(module.noteType, module.notePtr, verse, lines)) lines.clear();
    return lines;
  }
  // What the run logged so far (Tools.Log and Tools.Err), without the times.
  QStringList Logged() const {
    tools_->SysLogClose();
    QStringList lines;
    for (const char* name : {"Tools.Log", "Tools.Err"}) {
      QStringList file;
      if (!LoadFromFile(file, UDPath + QLatin1String(name))) continue;
      for (const QString& line : file) lines << line.mid(9);
    }
    tools_->SysLogOpen();
    return lines;
  }
  void Convert(const QString& source, const QString& destination, const QString& parms = QString()) {
    tools_->SourcePath = source;
    tools_->DestinationPath = destination;
    tools_->ControlParmsText = parms;
    ConvertBibleTextToNoteFormat();
  }
  static int32_t Verse(const QString& reference) { return ReferencePassageToVerseNumber(VSN, 0, reference); }

  std::unique_ptr<TSystemTools> tools_;
};
