// The archives the Restore Backups dialog lists for a folder.
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "install/Restore.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(RestorableArchives, FirstVolumesOnlyWithoutTheInstallationsOwnOrObsoleteOnes) {
  QTemporaryDir dir;
  ErrorCapture errors;
  ASSERT_EQ(LoadMessages(TestSupport::SourceDir() + QStringLiteral("/data/Messages.Eng")), lmLoaded);
  const QString folder = dir.path() + QStringLiteral("/Backups/");
  QDir().mkpath(folder);
  for (const char* name : {"KJV.801", "Web.101", "Web.102", "Web.803", "&Setup.801", "install.801", "Common.801",
                           "LangEng.801", "Topics.801", "greek2.101", "Notes.txt", ".hidden.801"}) {
    ASSERT_TRUE(TestSupport::WriteAll(folder + QLatin1String(name), "x"));
  }
  const QStringList everyone = {QStringLiteral("KJV.801"), QStringLiteral("Topics.801"), QStringLiteral("Web.101"),
                                QStringLiteral("greek2.101")};
  EXPECT_EQ(RestorableArchives(folder, false), everyone);
  EXPECT_EQ(RestorableArchives(folder, true).size(), everyone.size() + 3);

  // A medium with the current topics module: the older topic and lexicon
  // archives are reported and left out.
  const QString savedMedium = CDPath;
  CDPath = dir.path() + QStringLiteral("/Medium/");
  QDir().mkpath(CDPath + QStringLiteral("bible/tpceng"));
  ASSERT_TRUE(TestSupport::WriteAll(CDPath + QStringLiteral("bible/tpceng/Text.Dat"), "x"));
  EXPECT_EQ(RestorableArchives(folder, false), (QStringList{QStringLiteral("KJV.801"), QStringLiteral("Web.101")}));
  EXPECT_EQ(errors.boxes.shown.size(), 2u);
  CDPath = savedMedium;
  FinalMsgs();
}

}  // namespace
