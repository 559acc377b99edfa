/*
 * Runs install code against a temporary folder tree instead of the real machine. SetUp saves the
 * globals, leads the data, menu and desktop folders into the tree through XDG_DATA_HOME and
 * registry values, then leaves SPPath on the medium and the other folder paths empty. TearDown
 * puts the saved values back by position. Between the two, tests fill the medium with archives and
 * message blocks, and read the reported errors from the capture object.
 */
#pragma once
// A temporary world for install mode: a medium folder, a root for the
// installation's folders, the user's data, applications and desktop folders
// and trash under it, an in-memory registry, and the program's globals put
// back afterwards.

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include "core/QelTypes.h"
#include "core/WinSys.h"
#include "install/ArcWriter.h"
#include "install/InstallMode.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

class SetupFixture : public ::testing::Test {
 protected:
  SetupFixture() : registry_(&store_) {}

  void SetUp() override {
    // TearDown reads this list by index, 0 for HDPath up to 7 for LanguageDefaultVersion, so a
    // change of order here has to be made there too.
    saved_ = {HDPath, UDPath, SDPath, SPPath, CDPath, ProductName, Opt.language, LanguageDefaultVersion};
    savedTexts_ = InstallMessages;
    savedFontChosen_ = Opt.standardFontChosen;
    oldData_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", Path(QStringLiteral("share")).toLocal8Bit());
    const QString key = Platform::SpecialFolderOverrideKey();
    // Several value names share a folder: 0 and 25 lead to Desktop, 42 and 38 to opt, 26 and 46 to
    // share.
    for (const auto& [number, folder] :
         {std::pair{"0", "Desktop"}, std::pair{"25", "Desktop"}, std::pair{"23", "share/applications"},
          std::pair{"26", "share"}, std::pair{"5", "Documents"}, std::pair{"42", "opt"},
          std::pair{"38", "opt"}, std::pair{"46", "share"}}) {
      ASSERT_TRUE(store_.WriteString(Platform::RegistryRoot::CurrentUser, key, QLatin1String(number),
                                     Path(QLatin1String(folder))));
    }
    QDir().mkpath(Medium());
    SPPath = Medium();
    HDPath.clear();
    UDPath.clear();
    SDPath.clear();
    CDPath.clear();
    ResetInstallRun();
  }

  void TearDown() override {
    ResetInstallRun();
    SetRunningProgramFile(QString());
    HDPath = saved_[0];
    UDPath = saved_[1];
    SDPath = saved_[2];
    SPPath = saved_[3];
    CDPath = saved_[4];
    ProductName = saved_[5];
    Opt.language = saved_[6];
    LanguageDefaultVersion = saved_[7];
    InstallMessages = savedTexts_;
    Opt.standardFontChosen = savedFontChosen_;
    // A null array means the variable was not set before, which differs from set but empty, so it
    // is removed again.
    if (oldData_.isNull()) {
      qunsetenv("XDG_DATA_HOME");
    } else {
      qputenv("XDG_DATA_HOME", oldData_);
    }
  }

  QString Path(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }
  QString Medium() const { return Path(QStringLiteral("Medium/")); }

  // An archive of the named files (each holding its name) on the medium.
  void Archive(const QString& base, const QStringList& names, uint8_t noteType = VSN) {
    const QString source = Path(QStringLiteral("source/"));
    // Clears the source files of an earlier call, so that two archives of one test do not mix
    // their files.
    QDir(source).removeRecursively();
    QDir().mkpath(source);
    TArcWriter writer(Medium(), base, base);
    writer.Begin();
    for (const QString& name : names) {
      ASSERT_TRUE(TestSupport::WriteAll(source + name, name.toUtf8()));
      ASSERT_TRUE(writer.Add(source + name, noteType, 50));
    }
    ASSERT_TRUE(writer.End());
  }

  // An Install.Msg block: the header, then 35 texts "<code> text N"
  // (text 14 is the product name, 8 holds the drive mark).
  static QByteArray MessageBlock(const QString& code, const QString& version, const QString& name) {
    QString text =
        code + QLatin1Char(' ') + version + QStringLiteral(" \"") + name + QStringLiteral("\"\r\n");
    for (int i = 0; i < 35; ++i) {
      QString entry = code + QStringLiteral(" text ") + QString::number(i);
      if (i == 14) entry = QStringLiteral("Lumvera Bible ");
      if (i == 8) entry = QStringLiteral(" KB more on drive *X:");
      // The number is padded to three digits and the text follows without a blank: i = 5 gives "
      // 005ENG text 5".
      text += QStringLiteral(" ") + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')) + entry +
              QStringLiteral("\r\n");
    }
    return text.toUtf8();
  }

  QTemporaryDir dir_;
  ErrorCapture errors_;
  // Declared before registry_, which holds its address: members are built in this order and
  // destroyed in reverse, so the store outlives its user.
  Platform::MemoryRegistryStore store_;
  Platform::ScopedRegistry registry_;

 private:
  QStringList saved_;
  std::array<QString, 35> savedTexts_;
  bool savedFontChosen_ = false;
  QByteArray oldData_;
};
