#pragma once
// A compiled Bible as the module scan finds it: its header files and a text
// file, in a folder of the test's own.

#include <QString>
#include <gtest/gtest.h>

#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "tests/support/TestSupport.h"

inline void WriteBibleModule(const QString& dir, const QString& abbreviation = QStringLiteral("KJV")) {
  namespace VF = VersionFormat;
  TDBControl header;
  header.SetStdByte(VF::kVersionId, 8);
  header.SetStdByte(VF::kFlags, VF::kFlagUnicodeCompiled);
  header.SetStdByte(VF::kLanguageCode, 0);
  header.SetModuleCode(mcBible);
  header.SetStdInt(VF::kNumberOfBooks, 66);
  header.SetStdInt(VF::kNumberOfVerses, 31102);
  header.FVersionExt.moduleAbr = abbreviation;
  header.FVersionExt.title = QStringLiteral("King James Version");
  ASSERT_TRUE(header.VersionSave(dir));
  ASSERT_TRUE(TestSupport::WriteAll(dir + QStringLiteral("Text.Dat"), QByteArray(64, '\0')));
}
