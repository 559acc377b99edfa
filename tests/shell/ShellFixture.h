#pragma once
// A user data folder of its own for a shell test: UDPath points into a
// temporary folder for the test's lifetime, and the error routines' boxes,
// clipboard and log are caught (tests/core/ErrorCapture.h). The options and
// the configuration flags are put back afterwards.

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "editor/Spell.h"
#include "modules/DictLib.h"
#include "platform/Boxes.h"
#include "shell/Configur.h"
#include "tests/core/ErrorCapture.h"

// Message 24 as the program medium's language-group folders name it.
inline QStringList MediumGroupFoldersMessage() {
  return {QStringLiteral("Bible Version Folders"),
          QStringLiteral("BibleEng"),
          QStringLiteral("BibleDut"),
          QStringLiteral("BibleFre"),
          QStringLiteral("BibleGer"),
          QStringLiteral("BibleEEu"),
          QStringLiteral("BibleSEu"),
          QStringLiteral("BibleSca"),
          QStringLiteral("BibleAsi"),
          QStringLiteral("BibleOth"),
          QStringLiteral("BibleUsr")};
}

// The flags a loaded or confirmed user configuration sets for the whole
// program, as they were when this was made; Restore() puts them back.
struct SavedConfigurationFlags {
  bool screenReader = ScreenReader();
  bool audioToDisk = InstallAudioCD2HD;
  bool mediumToDisk = InstallQelCD2HD;
  bool supplementary = InstallSupplementryCDMaterial;
  bool noSplash = DoNotShowSplashMenu;
  bool noTutorial = DoNotShowTutorialMenu;
  bool legacyMdi = LegacyMdiApplication;

  void Restore() const {
    SetScreenReader(screenReader);
    InstallAudioCD2HD = audioToDisk;
    InstallQelCD2HD = mediumToDisk;
    InstallSupplementryCDMaterial = supplementary;
    DoNotShowSplashMenu = noSplash;
    DoNotShowTutorialMenu = noTutorial;
    LegacyMdiApplication = legacyMdi;
  }
};

class UserFolderFixture {
 public:
  UserFolderFixture() {
    savedUser_ = UDPath;
    savedProgram_ = HDPath;
    savedShared_ = SDPath;
    UDPath = dir_.path() + QStringLiteral("/User/");
    HDPath = dir_.path() + QStringLiteral("/Program/");
    SDPath = dir_.path() + QStringLiteral("/Shared/");
    QDir().mkpath(UDPath);
    QDir().mkpath(HDPath);
    QDir().mkpath(SDPath);
  }
  ~UserFolderFixture() {
    // Nothing reads or writes the folder's User.Ini once it is gone.
    SetIniRegistryReader({});
    SetRegistryFlagWriter({});
    SetSpellRegistryWriter({});
    UDPath = savedUser_;
    HDPath = savedProgram_;
    SDPath = savedShared_;
    // What a test's configuration file or options said stays with the test.
    savedConfiguration_.Restore();
    Opt = savedOptions_;
  }
  QString Root() const { return dir_.path() + QLatin1Char('/'); }

  ErrorCapture errors;

 private:
  QTemporaryDir dir_;
  QString savedUser_, savedProgram_, savedShared_;
  const SavedConfigurationFlags savedConfiguration_;
  const TOpt savedOptions_ = Opt;
};

// Answers questions from a queue (then No) and every other box OK; keeps
// every box it was shown.
class AnsweringBoxes : public Platform::BoxSeam {
 public:
  int Show(const Platform::BoxRequest& request) override {
    shown.push_back(request);
    if (request.buttons == Platform::kBoxOk) return Platform::kAnswerOk;
    if (answers.empty()) return Platform::kAnswerNo;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  std::vector<Platform::BoxRequest> shown;
  std::vector<int> answers;
};
