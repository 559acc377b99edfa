#include "shell/ConfigureUserSystem.h"

#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/ShellServices.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(ConfigureUserSystem, WithoutAProgramMediumNothingIsCopiedAndOKSavesTheChoices) {
  UserFolderFixture folders;
  InitialConfigur();
  CDPath.clear();
  SetIsWine(true);
  TConfigureUserSystem dialog;
  EXPECT_FALSE(dialog.OptInstallQelCD2HD()->isChecked());
  EXPECT_FALSE(dialog.OptInstallQelCD2HD()->isEnabled());
  EXPECT_FALSE(dialog.OptInstallAudioCD2HD()->isEnabled()) << "no audio Bible to copy";
  EXPECT_TRUE(dialog.OptScreenReaderMode()->isHidden()) << "hidden on the compatibility branches";
  EXPECT_EQ(IniRegistryRead(QStringLiteral("ScanForQelCD")), QStringLiteral("0"));
  dialog.CmdOK()->click();
  EXPECT_TRUE(dialog.Accepted());
  EXPECT_EQ(IniRegistryRead(QStringLiteral("ScanForAudioCD")), QStringLiteral("1"));
  EXPECT_EQ(IniRegistryRead(QStringLiteral("ScanForQelCD")), QStringLiteral("0"));
  EXPECT_TRUE(TestSupport::ReadAll(UserConfigurationFileName()).contains("[Configure]"));
  SetIniRegistryReader({});
}

}  // namespace
