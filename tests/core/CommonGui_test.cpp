#include "core/CommonGui.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/ProgramEnvironment.h"
#include "platform/UrlOpener.h"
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
  Write(second + QStringLiteral("Books/Guide; rm -rf.pdf"));
  QDir().mkpath(first);
  Platform::FakeProgramEnvironment environment;
  environment.volumes = {first, second};
  Platform::ScopedProgramEnvironment scoped(&environment);
  Platform::RecordingUrlOpener opener;
  Platform::InstallUrlOpener(&opener);
  LinkToDocument(QStringLiteral("?:\\Books\\Guide; rm -rf.pdf"));
  LinkToDocument(QStringLiteral("?:/Books/Missing.pdf"));  // on no volume: nothing opens
  LinkToWindowsExplorer(QStringLiteral("javascript:alert(1)"));  // not an address the program opens
  Platform::InstallUrlOpener(nullptr);
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0], QUrl::fromLocalFile(second + QStringLiteral("Books/Guide; rm -rf.pdf")));
}

}  // namespace
