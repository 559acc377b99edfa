#pragma once
// The folders of the medium tests: the program, user and shared data
// folders and a program medium (CDPath = <root>/Medium/Qel/) in a temporary
// folder, the shipped messages, an empty module catalogue, a trash of the
// test's own, the error routines caught. UseAudioMedia lets the audio Bible
// be searched on folders the test names. Everything is put back after the
// test.

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <tuple>

#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "study/Audio.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

class MediaFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {UDPath, SDPath, HDPath, CDPath};
    savedCurrent_ = QDir::currentPath();
    savedWine_ = IsWine();
    oldHome_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (dir_.path() + QStringLiteral("/share")).toLocal8Bit());
    UDPath = dir_.path() + QStringLiteral("/User/");
    SDPath = dir_.path() + QStringLiteral("/Shared/");
    HDPath = dir_.path() + QStringLiteral("/Program/");
    CDPath = dir_.path() + QStringLiteral("/Medium/Qel/");
    for (const QString& folder : {UDPath, SDPath, HDPath, CDPath}) QDir().mkpath(folder);
    ASSERT_EQ(LoadMessages(TestSupport::SourceDir() + QStringLiteral("/data/Messages.Eng")), lmLoaded);
    BibleCtl = std::make_unique<TBibleCtl>();
  }
  void TearDown() override {
    BibleCtl.reset();
    FinalMsgs();
    std::tie(UDPath, SDPath, HDPath, CDPath) = saved_;
    // The program moves the current folder into the folders it works in,
    // and those go with the test's temporary folder.
    QDir::setCurrent(savedCurrent_);
    if (usedAudio_) {
      SetAudioMediumRoots(nullptr);
      InitialAudio(false);
      SetIsWine(savedWine_);
      ReconfigureAtShutdown = false;
    }
    if (oldHome_.isNull()) {
      qunsetenv("XDG_DATA_HOME");
    } else {
      qputenv("XDG_DATA_HOME", oldHome_);
    }
  }

  void Put(const QString& path, const QByteArray& bytes = "text") {
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(TestSupport::WriteAll(path, bytes));
  }
  // A compiled Bible `abbreviation` in `folder` (with its trailing "/").
  void AddBible(const QString& abbreviation, const QString& folder) {
    Put(folder + QStringLiteral("Text.Dat"));
    TDBControl header;
    header.SetModuleCode(mcBible);
    header.FVersionExt.moduleAbr = abbreviation;
    ASSERT_TRUE(BibleCtl->AddModuleFromVersionData(header, folder));
    BibleCtl->EndAccess();
  }
  // The audio Bible is searched on these roots only (not under the
  // compatibility branches, which search nothing).
  void UseAudioMedia(const QStringList& roots) {
    usedAudio_ = true;
    SetIsWine(false);
    SetAudioMediumRoots([roots] { return roots; });
  }
  // A recording: a control file and one chapter in `folder` + "Audio/".
  void PutAudioBible(const QString& folder) {
    Put(folder + QStringLiteral("Audio/Av.Ctl"), "control");
    Put(folder + QStringLiteral("Audio/Av/Ge1.wav"), "chapter");
  }

  QTemporaryDir dir_;
  ErrorCapture errors_;

 private:
  std::tuple<QString, QString, QString, QString> saved_;
  QString savedCurrent_;
  QByteArray oldHome_;
  bool savedWine_ = true;
  bool usedAudio_ = false;
};
