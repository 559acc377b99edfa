#pragma once
// The bundled modules, compiled once for the tests (TestSupport::CompiledKjv,
// TestSupport::CompiledNoteSet), copied into a module folder of the test's
// own.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QString>

#include "tests/support/TestSupport.h"

inline void CopyCompiledModule(const QString& compiled, const QString& error, const QString& dir) {
  ASSERT_FALSE(compiled.isEmpty()) << error.toStdString();
  QDir().mkpath(dir);
  for (const QString& name : QDir(compiled).entryList(QDir::Files)) {
    if (name == QLatin1String("Compiled.Ok")) continue;
    ASSERT_TRUE(QFile::copy(compiled + name, dir + name)) << name.toStdString();
  }
}

inline void CopyCompiledKjv(const QString& dir) {
  QString error;
  const QString compiled = TestSupport::CompiledKjv(error);
  CopyCompiledModule(compiled, error, dir);
}

inline void CopyCompiledNoteSet(const QString& name, const QString& dir) {
  QString error;
  const QString compiled = TestSupport::CompiledNoteSet(name, error);
  CopyCompiledModule(compiled, error, dir);
}
