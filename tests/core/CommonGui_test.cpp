#include "core/CommonGui.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/QelTypes.h"
#include "modules/BibleCtl.h"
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

TEST(CommonGui, PicturesMediaAndUnknownModules) {
  QTemporaryDir dir;
  ErrorCapture capture;
  const QString saved = UDPath;
  UDPath = dir.path() + QLatin1Char('/');
  BibleCtl = std::make_unique<TBibleCtl>();
  ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(QStringLiteral("Maps"), mcBook));
  BibleCtl->SetModuleCode(mcBook);
  BibleCtl->SetModulePath(UDPath + QStringLiteral("Maps"));
  const int32_t maps = BibleCtl->GetModuleNotePtr();
  const QString folder = BibleCtl->GetModuleNoteControlPath();
  BibleCtl->EndAccess();
  Write(folder + QStringLiteral("i00193.jpg"));
  Write(folder + QStringLiteral("m00007.wav"));
  Write(folder + QStringLiteral("m00007.avi"));
  EXPECT_EQ(GetImagePath(TPC, maps, 193), folder + QStringLiteral("i00193"));
  EXPECT_EQ(GetImagePath(TPC, maps, 194), QString());
  EXPECT_EQ(GetMultiMediaPath(TPC, maps, 7), folder + QStringLiteral("m00007.avi"));
  EXPECT_FALSE(UpDateConfiguration(QStringLiteral("Nowhere"), 0));
  EXPECT_TRUE(capture.LogLines().contains(QStringLiteral("UPDT: Module not found: Nowhere")));
  BibleCtl.reset();
  UDPath = saved;
}

}  // namespace
