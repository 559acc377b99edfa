/*
 * Checks which documents and addresses a link may open, without opening anything. The url opener,
 * the message boxes and the list of volumes are replaced by recording or fake ones, so a test can
 * tell an opened address from a question or a refusal. LinkToDocument turns the link into a path,
 * looks for it, holds it against the permitted folders and asks the reader before the opener is
 * reached.
 */
#include "core/CommonGui.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include "core/QelTypes.h"
#include "platform/Boxes.h"
#include "platform/ProgramEnvironment.h"
#include "platform/UrlOpener.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

void Write(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  ASSERT_TRUE(TestSupport::WriteAll(path, "x"));
}

TEST(CommonGui, ADocumentOnAnyVolumeOpensAsOneFileAddress) {
  QTemporaryDir dir;
  const QString first = dir.path() + QStringLiteral("/VolumeC/");
  const QString second = dir.path() + QStringLiteral("/VolumeE/");
  // The semicolon and blanks are there to show that the name is passed on whole, as one file
  // address, and not cut up like a command line.
  Write(second + QStringLiteral("Books/Guide; rm -rf.pdf"));
  QDir().mkpath(first);
  Platform::FakeProgramEnvironment environment;
  // The "?:" in a link stands for a volume not yet known. The first volume exists but has no Books
  // folder, so the search has to go on to the second.
  environment.volumes = {first, second};
  Platform::ScopedProgramEnvironment scoped(&environment);
  ErrorCapture capture;
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam scopedBoxes(&boxes);
  Platform::RecordingUrlOpener opener;
  Platform::InstallUrlOpener(&opener);
  LinkToDocument(QStringLiteral("?:\\Books\\Guide; rm -rf.pdf"), second + QStringLiteral("Books"));
  LinkToDocument(QStringLiteral("?:/Books/Missing.pdf"), second + QStringLiteral("Books"));  // on no volume
  // Refused without a box: the two boxes counted below are the question about the guide and the
  // message about the missing file.
  LinkToWindowsExplorer(QStringLiteral("javascript:alert(1)"));  // not an address the program opens
  // The installed opener is a local object, so it is taken out again before it goes out of scope.
  Platform::InstallUrlOpener(nullptr);
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0], QUrl::fromLocalFile(second + QStringLiteral("Books/Guide; rm -rf.pdf")));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("Guide; rm -rf.pdf"))) << "asked first";
  EXPECT_TRUE(boxes.shown[1].text.contains(QStringLiteral("Missing.pdf"))) << "a missing document is told";
}

// A link in module text opens only a document of the module's folder or the
// program's folders, never a program, and only when the reader says Yes.
TEST(CommonGui, ALinkOpensOnlyAgreedDocumentsInsideTheProgramsFolders) {
  QTemporaryDir dir;
  const QString root = dir.path() + QLatin1Char('/');
  const QString module = root + QStringLiteral("Modules/Notes");
  Write(module + QStringLiteral("/Intro.pdf"));
  Write(module + QStringLiteral("/Setup.exe"));
  Write(module + QStringLiteral("/tool"));
  // This file has no extension to judge by; its execute permission alone makes it a program.
  QFile(module + QStringLiteral("/tool")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  Write(root + QStringLiteral("Outside/Secret.txt"));
  Write(root + QStringLiteral("User/Sermon.doc"));
  const QString savedUser = UDPath;
  // Makes the User folder one of the program's own, which is why Sermon.doc opens although it lies
  // outside the module's folder.
  UDPath = root + QStringLiteral("User/");
  struct Case {
    QString link;
    int answer;
    bool opens;
  };
  // The refused links are answered Yes as well, so a refusal cannot come from the reader. The one
  // with two steps up leads from Modules/Notes to the root and on into Outside, where the file
  // does exist.
  const Case cases[] = {
      {QStringLiteral("Intro.pdf"), Platform::kAnswerYes, true},  // from the module's folder
      {QStringLiteral("Intro.pdf"), Platform::kAnswerNo, false},  // the reader said No
      {root + QStringLiteral("User/Sermon.doc"), Platform::kAnswerYes, true},
      {root + QStringLiteral("Outside/Secret.txt"), Platform::kAnswerYes, false},
      {QStringLiteral("..\\..\\Outside\\Secret.txt"), Platform::kAnswerYes, false},
      {QStringLiteral("Setup.exe"), Platform::kAnswerYes, false},
      {QStringLiteral("tool"), Platform::kAnswerYes, false},
  };
  Platform::RecordingUrlOpener opener;
  Platform::InstallUrlOpener(&opener);
  ErrorCapture capture;
  for (const Case& c : cases) {
    // New boxes for each case keep the answers and the count of one box from running over into the
    // next.
    Platform::RecordingBoxes boxes;
    boxes.answers = {c.answer};
    Platform::ScopedBoxSeam scopedBoxes(&boxes);
    opener.opened.clear();
    LinkToDocument(c.link, module);
    EXPECT_EQ(opener.opened.size(), c.opens ? 1u : 0u) << c.link.toStdString();
    ASSERT_EQ(boxes.shown.size(), 1u) << c.link.toStdString() << ": one question or one refusal";
  }
  Platform::InstallUrlOpener(nullptr);
  UDPath = savedUser;
}

}  // namespace
