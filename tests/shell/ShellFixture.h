#pragma once
// A user data folder of its own for a shell test: UDPath points into a
// temporary folder for the test's lifetime, and the error routines' boxes,
// clipboard and log are caught (tests/core/ErrorCapture.h).

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "editor/Spell.h"
#include "modules/DictLib.h"
#include "platform/Boxes.h"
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
  }
  QString Root() const { return dir_.path() + QLatin1Char('/'); }

  ErrorCapture errors;

 private:
  QTemporaryDir dir_;
  QString savedUser_, savedProgram_, savedShared_;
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
