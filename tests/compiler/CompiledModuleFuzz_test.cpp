// The entries of the fuzz targets that read a compiled module (its files,
// and its verses decoded into display text) on their seeds, so that every
// test run exercises them: damaged and empty files, and the files of a real
// module compiled here (also left in the test output folder as corpus seeds
// for the fuzzers' own build).
#include <QDir>
#include <QFile>
#include <array>

#include "compiler/BMBldMod.h"
#include "compiler/SystemTools.h"
#include "fuzz/CompiledModuleInput.h"
#include "tests/compiler/ToolsFixture.h"
#include "tests/support/FuzzChecks.h"
#include "tests/support/TestSupport.h"

int FuzzCompiledModule(const uint8_t* data, size_t size);
int FuzzVerseText(const uint8_t* data, size_t size);

namespace {

using FuzzInput::FrameCompiledModule;

int RunSeed(int (*target)(const uint8_t*, size_t), const QByteArray& input) {
  return target(reinterpret_cast<const uint8_t*>(input.constData()), static_cast<size_t>(input.size()));
}

class CompiledModuleFuzz : public ToolsFixture {};

TEST_F(CompiledModuleFuzz, Seeds) {
  const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
  const QString fixture = TestSupport::SourceDir() + "/tests/compiler/fixtures/KJV3/";
  const QString module = UDPath + "KJV3/";
  ASSERT_TRUE(QDir().mkpath(module));
  ASSERT_TRUE(BuildModuleWithFolders(TToolPaths{fixture, module, UDPath, fixture, "KJV3"}));
  std::array<QByteArray, 6> files;
  const char* names[] = {"Text.Dat", "TextNdx.Dat", "Tokens.Dat", "Xref.Dat", "XrefNdx.Dat", "XrefNdxs.Dat"};
  for (size_t i = 0; i < files.size(); ++i) files[i] = TestSupport::ReadAll(module + names[i]);
  const QByteArray real = FrameCompiledModule(8, files);
  (void)TestSupport::WriteAll(TestSupport::OutputDir("fuzz-seeds") + "/compiled-module-kjv3", real);
  // The verse decoder's input: the display flags, then the module.
  (void)TestSupport::WriteAll(TestSupport::OutputDir("fuzz-seeds") + "/verse-text-kjv3",
                              QByteArray(1, '\0') + real);

  // Damage: every file cut short, a word index asking for a huge group, an
  // index of a block size no reader knows, a group whose words overflow.
  std::array<QByteArray, 6> cut = files;
  for (QByteArray& file : cut) file.truncate(file.size() / 3);
  std::array<QByteArray, 6> bad = files;
  bad[4][5] = char(0x7F);
  bad[4][6] = char(0x7F);
  bad[1][1] = char(44);
  std::array<QByteArray, 6> overflow = files;
  for (int i = 38; i < 60 && i < overflow[4].size(); ++i) overflow[4][i] = char(0xFF);

  const QByteArray seeds[] = {
      QByteArray(),
      QByteArray(1, '\x3F'),
      real,
      FrameCompiledModule(0x11, files),  // read as three-byte tokens and a legacy index
      FrameCompiledModule(2, files),     // read as 16-bit tokens
      FrameCompiledModule(8, cut),
      FrameCompiledModule(8, bad),
      FrameCompiledModule(8, overflow),
      QByteArray::fromHex("08"
                          "0200"
                          "8182"
                          "0d00"
                          "00000000000000000000000000"
                          "0000"
                          "0000"
                          "0d00"
                          "0223230000ffffffff"
                          "ffffffff"),
  };
  for (const QByteArray& seed : seeds) {
    EXPECT_EQ(RunSeed(FuzzCompiledModule, seed), 0);
    // Every display flag off, then all of them on (Strong's numbers,
    // footnotes, variants, red letters and the rest).
    for (const char flags : {'\0', '\xFF'}) EXPECT_EQ(RunSeed(FuzzVerseText, flags + seed), 0);
  }
  // Inputs the fuzzer found: a word index whose verse lists reach far beyond
  // Xref.Dat (the reader allocated what they asked for).
  const QString found = TestSupport::SourceDir() + "/tests/compiler/fixtures/CompiledModuleSeeds/";
  for (const QString& name : QDir(found).entryList(QDir::Files)) {
    EXPECT_EQ(RunSeed(FuzzCompiledModule, TestSupport::ReadAll(found + name)), 0) << name.toStdString();
  }
}

}  // namespace
