#pragma once
// A module catalogue in temporary folders: the program, user data and
// shared data folders set for the test and put back afterwards (the default
// Bible too), the error routines captured, and helpers that add entries and
// read the files.

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "modules/BibleCtl.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

class CatalogueTest : public ::testing::Test {
 protected:
  CatalogueTest()
      : savedPaths_{SPPath, CDPath, HDPath, SDPath, UDPath},
        savedWine_(IsWine()),
        savedCurrent_(QDir::currentPath()) {
    root = QDir(temp_.path()).absolutePath() + QLatin1Char('/');
    HDPath = Folder(QStringLiteral("Program"));
    UDPath = Folder(QStringLiteral("User"));
    SDPath = Folder(QStringLiteral("Shared"));
    CDPath.clear();
    SPPath.clear();
    SetIsWine(false);
    SetIniRegistryReader([this](const QString& key) -> std::optional<QString> {
      if (key == QLatin1String("ScanForQelCD")) return scanForCd;
      return std::nullopt;
    });
  }
  ~CatalogueTest() override {
    SetIniRegistryReader(nullptr);
    SetCatalogueSaveHook(nullptr);
    SetIsWine(savedWine_);
    // Tests that choose the default Bible of their catalogue choose it for
    // this test only.
    DefaultVersion = savedDefaultVersion_;
    SPPath = savedPaths_[0];
    CDPath = savedPaths_[1];
    HDPath = savedPaths_[2];
    SDPath = savedPaths_[3];
    UDPath = savedPaths_[4];
    QDir::setCurrent(savedCurrent_);
  }

  // A folder below the test's root, created, with a trailing delimiter.
  QString Folder(const QString& name) {
    QDir().mkpath(root + name);
    return root + name + QLatin1Char('/');
  }

  // Adds an available entry and fills the fields the catalogue checks.
  void Add(TBibleCtl& catalogue, const QString& abbreviation, uint8_t code, const QString& path,
           uint8_t dbCode = BibleCtlFormat::kDbText) {
    ASSERT_TRUE(catalogue.AddModuleWithModuleCode(abbreviation, code)) << abbreviation.toStdString();
    catalogue.SetModuleCode(code);
    catalogue.SetModuleDBCode(dbCode);
    catalogue.SetModulePath(path);
    catalogue.SetModuleTitle(abbreviation + QStringLiteral(" title"));
    catalogue.EndAccess();
  }

  // The smallest catalogue that loads: one Bible version with a path.
  void AddBible(TBibleCtl& catalogue, const QString& abbreviation = QStringLiteral("KJV")) {
    Add(catalogue, abbreviation, mcBible, UDPath + QStringLiteral("Bible/") + abbreviation);
  }

  QByteArray Bytes(const QString& dir, const char* name) const {
    return TestSupport::ReadAll(dir + QLatin1String(name));
  }

  // The three files of a folder, for comparing whole catalogues.
  QList<QByteArray> Files(const QString& dir) const {
    return {Bytes(dir, "Bible.Ctl"), Bytes(dir, "Bible.Ext"), Bytes(dir, "Bible.Win")};
  }

  ErrorCapture capture;
  QString root;
  QString scanForCd = QStringLiteral("0");

 private:
  QTemporaryDir temp_;
  std::array<QString, 5> savedPaths_;
  const TNotePtr savedDefaultVersion_ = DefaultVersion;
  bool savedWine_;
  QString savedCurrent_;
};
