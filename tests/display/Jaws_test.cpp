/*
 * Tests how screen readers are recognised and what the program then does for them. InitialJaws
 * scans the list of windows and keeps the flags and identities that the later calls go by, so a
 * test changes the desktop first and then calls it again. With JAWS found, control files go into
 * its settings folders and the shipped key files into the program folder. The trimming of RTF
 * lines needs none of this and is tested on its own.
 */
#include "display/Jaws.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "platform/TopLevelWindows.h"
#include "tests/core/ErrorCapture.h"

namespace {

// A desktop of windows, the identities and flags as found, and a temporary
// application-data and program folder; everything restored afterwards.
class JawsTest : public ::testing::Test {
 protected:
  // The seams point at the public members desktop and registry, which are declared earlier and so
  // outlive them.
  JawsTest() : windowsSeam_(&desktop), registrySeam_(&registry) {}

  void SetUp() override {
    savedJaws_ = JawsIdentity();
    savedWindowEyes_ = WindowEyesIdentity();
    savedHd_ = HDPath;
    HDPath = Path(QStringLiteral("Program/"));
    ASSERT_TRUE(QDir().mkpath(HDPath));
    // Redirects the application-data folder into the temporary one, so the search for settings
    // folders sees only what a test has made.
    ASSERT_TRUE(registry.WriteString(Platform::RegistryRoot::CurrentUser,
                                     Platform::SpecialFolderOverrideKey(), QStringLiteral("26"),
                                     Path(QStringLiteral("AppData"))));
  }
  void TearDown() override {
    JawsIdentity() = savedJaws_;
    WindowEyesIdentity() = savedWindowEyes_;
    // The flags are process-wide and would make later tests believe that a reader is running.
    SetScreenReadersDetected(false, false, false);
    HDPath = savedHd_;
  }

  QString Path(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }
  void MakeFolder(const QString& relative) { ASSERT_TRUE(QDir().mkpath(Path(relative))); }

  // JAWS running from <temp>/Jaws/jfw.
  void RunJaws() {
    desktop.windows.push_back({7, QStringLiteral("JFWUI2"), QStringLiteral("JAWS")});
    // Keyed by the window's number 7. The program's path leads to the settings folders beside it,
    // here Jaws/Settings.
    desktop.programs[7] = Path(QStringLiteral("Jaws/jfw"));
    InitialJaws(0);
  }

  Platform::MemoryTopLevelWindows desktop;
  Platform::MemoryRegistryStore registry;
  ErrorCapture errors;

 private:
  QTemporaryDir dir_;
  Platform::ScopedTopLevelWindows windowsSeam_;
  Platform::ScopedRegistry registrySeam_;
  TScreenReaderIdentity savedJaws_, savedWindowEyes_;
  QString savedHd_;
};

TEST_F(JawsTest, ReadersAreFoundByTheirWindowsButNeverByAWindowShowingThisUnit) {
  InitialJaws(0);
  EXPECT_FALSE(IsJawsScreenReader());
  EXPECT_FALSE(IsScreenReader());

  // An editor holding the unit's source names JAWS in its caption.
  desktop.windows.push_back(
      {1, QStringLiteral("gedit.Gedit"), QStringLiteral("Jaws.cpp (~/qel/display) - JAWS")});
  // The caption contains JAWS but also names Jaws.cpp, and that must rule the window out.
  InitialJaws(0);
  EXPECT_FALSE(IsJawsScreenReader());

  // Another build of the reader: its window's class and caption are taken.
  desktop.windows.push_back({2, QStringLiteral("jfw.Jfw"), QStringLiteral("Jaws Professional")});
  desktop.windows.push_back({3, QStringLiteral("GWMExternalControl"), QStringLiteral("External Control")});
  InitialJaws(1);
  EXPECT_TRUE(IsJawsScreenReader());
  EXPECT_TRUE(IsWindowEyesScreenReader());
  EXPECT_TRUE(IsScreenReader());
  // The identity now holds the class and caption found on the desktop, which is why the fixture
  // saves and restores it.
  EXPECT_EQ(JawsIdentity().className, QStringLiteral("jfw.Jfw"));
  EXPECT_EQ(JawsIdentity().title, QStringLiteral("Jaws Professional"));
  EXPECT_EQ(WindowEyesIdentity().className, QStringLiteral("GWMExternalControl"));
}

TEST_F(JawsTest, AReaderTheSystemServesCountsAsAScreenReader) {
  bool active = false;
  SetSystemScreenReaderQuery([&active] { return active; });
  EXPECT_FALSE(IsScreenReader());
  // No new scan follows: the query is asked at the time of the call, so the change shows at once.
  active = true;
  EXPECT_TRUE(IsScreenReader());
  EXPECT_FALSE(IsJawsScreenReader());
  // The query refers to a local variable and must be removed before the test returns.
  SetSystemScreenReaderQuery(nullptr);
  EXPECT_FALSE(IsScreenReader());
}

TEST_F(JawsTest, TheControlFileListsTheFortyClassesThenTheOptions) {
  const QStringList lines = BuildJawsControlFile();
  ASSERT_EQ(lines.size(), 47);
  EXPECT_EQ(lines.first(), QStringLiteral("[WindowClasses]"));
  EXPECT_EQ(lines[1], QStringLiteral("TButton=Button"));
  EXPECT_EQ(lines[3], QStringLiteral("TCheckListBox=ExtendedSelectListBox"));
  EXPECT_EQ(lines[28], QStringLiteral("TRichEdit=Edit"));
  EXPECT_EQ(lines[40], QStringLiteral("TUpDown=SpinBox"));
  EXPECT_EQ(lines.mid(41),
            (QStringList{QStringLiteral("[RichEdit and Edit Control Options]"), QStringLiteral("UseOSM=0"),
                         QStringLiteral("[Braille]"), QStringLiteral("UseOSMForEdit=0"),
                         QStringLiteral("[OSM]"), QStringLiteral("IncludeGraphics=1")}));
}

// Two versions with two languages each under the application data, one
// version without settings, and the running program's own settings folders
// (its merge folder left out): five files, written once.
TEST_F(JawsTest, EverySettingsFolderGetsTheControlFileOnce) {
  EXPECT_TRUE(JawsSettingsDirectories().isEmpty()) << "no folders while JAWS does not run";
  const QString root = QStringLiteral("AppData/Freedom Scientific/Jaws/");
  for (const char* folder :
       {"10.0/Settings/enu", "10.0/Settings/deu", "11.0/Settings/enu", "11.0/Settings/fra", "9.0/Scripts",
        "Jaws/Settings/enu", "Jaws/Settings/MrgTemp"}) {
    // Names starting with Jaws/ go directly under the temporary folder, where RunJaws places the
    // program; the others go under the application data.
    MakeFolder((QLatin1String(folder).startsWith(QLatin1String("Jaws/")) ? QString() : root) +
               QLatin1String(folder));
  }
  RunJaws();
  ASSERT_TRUE(IsJawsScreenReader());
  const QString data = Path(root);
  // Sorted by version and language, with the running program's folder last. Version 9.0 has only
  // Scripts and gives nothing.
  EXPECT_EQ(
      JawsSettingsDirectories(),
      (QStringList{data + QStringLiteral("10.0/Settings/deu/"), data + QStringLiteral("10.0/Settings/enu/"),
                   data + QStringLiteral("11.0/Settings/enu/"), data + QStringLiteral("11.0/Settings/fra/"),
                   Path(QStringLiteral("Jaws/Settings/enu/"))}));

  // The result tells whether a file was written, not whether the files are in order: the last call
  // below finds nothing to do and returns false.
  EXPECT_TRUE(SetupJawsClasses(QStringLiteral("Qel")));
  const QStringList written =
      errors.LogLines().filter(QStringLiteral("Jaws.SetupJawsClasses: Updated Jaws Control file: "));
  EXPECT_EQ(written.size(), 5);
  QStringList text;
  ASSERT_TRUE(LoadFromFileEx(text, data + QStringLiteral("11.0/Settings/fra/Qel.Jcf")));
  EXPECT_EQ(text, BuildJawsControlFile());

  // A file already holding the text is left; a changed one is written again.
  ASSERT_TRUE(
      SaveToFile({QStringLiteral("[WindowClasses]")}, Path(QStringLiteral("Jaws/Settings/enu/Qel.Jcf"))));
  EXPECT_TRUE(SetupJawsClasses(QStringLiteral("Qel")));
  // The log keeps growing, so the five files of the first call and the one rewritten now make 6.
  EXPECT_EQ(errors.LogLines().filter(QStringLiteral("Updated Jaws Control file: ")).size(), 6);
  EXPECT_FALSE(SetupJawsClasses(QStringLiteral("Qel")));
  EXPECT_EQ(errors.LogLines().filter(QStringLiteral("Updated Jaws Control file: ")).size(), 6);
  EXPECT_TRUE(errors.BoxTexts().isEmpty());
}

TEST_F(JawsTest, KeyOverridesMoveIntoTheProgramFolderOnlyWhileJawsRuns) {
  const QString icons = HDPath + QStringLiteral("Icons/");
  // Puts a fresh set into the icon folder for both halves of the test; Other.jkm has a different
  // base name and must stay where it is.
  auto ship = [&] {
    for (const char* name : {"Qel.jkm", "Qel.jss", "Other.jkm"}) {
      ASSERT_TRUE(SaveToFile({QStringLiteral("keys")}, icons + QLatin1String(name)));
    }
  };
  ship();
  RunJaws();
  EXPECT_TRUE(MoveQelControlKeyOverrides(QStringLiteral("Qel"), icons));
  for (const char* name : {"Qel.jkm", "Qel.jss"}) {
    EXPECT_TRUE(QFile::exists(HDPath + QLatin1String(name))) << name;
    EXPECT_FALSE(QFile::exists(icons + QLatin1String(name))) << name;
  }
  EXPECT_TRUE(QFile::exists(icons + QStringLiteral("Other.jkm")));

  // The program folder still holds the files moved by the first half, so this half starts with
  // copies in both places.
  ship();
  desktop.windows.clear();
  // Emptying the desktop is not enough; the flag changes only with a new scan.
  InitialJaws(0);
  // Without JAWS both copies have to go, the shipped ones and those moved earlier, and the call
  // still reports success.
  EXPECT_TRUE(MoveQelControlKeyOverrides(QStringLiteral("Qel"), icons));
  for (const char* name : {"Qel.jkm", "Qel.jss"}) {
    EXPECT_FALSE(QFile::exists(HDPath + QLatin1String(name))) << name;
    EXPECT_FALSE(QFile::exists(icons + QLatin1String(name))) << name;
  }
}

TEST(JawsText, ParagraphMarksAreTrimmedForTheReader) {
  const QString longText(120, QLatin1Char('x'));
  // A closing \par is removed. An opening one goes only when another control word follows, and
  // stays before plain text, as in the first case. \pard is a different word, a \par further
  // inside is left, and so is one at the start of a long line.
  const struct {
    QString line, expected;
  } cases[] = {
      {QStringLiteral("\\par In the beginning\\par "), QStringLiteral("\\par In the beginning")},
      {QStringLiteral("\\par \\b Genesis"), QStringLiteral("\\b Genesis")},
      {QStringLiteral("\\par\\b Genesis"), QStringLiteral("\\b Genesis")},
      {QStringLiteral("\\par "), QString()},
      {QStringLiteral("\\pard Genesis"), QStringLiteral("\\pard Genesis")},
      {QStringLiteral("\\b \\par Genesis"), QStringLiteral("\\b \\par Genesis")},
      {QStringLiteral("\\par ") + longText, QStringLiteral("\\par ") + longText},
      {QStringLiteral("Genesis"), QStringLiteral("Genesis")},
      {QString(), QString()},
  };
  QStringList lines, expected;
  for (const auto& c : cases) {
    lines << c.line;
    expected << c.expected;
  }
  PrepareRTFTextForScreenReader(lines);
  // A line trimmed to nothing stays in the list as an empty one, so results and cases keep the
  // same index.
  ASSERT_EQ(lines.size(), expected.size());
  for (qsizetype i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], expected[i]) << cases[i].line.toStdString();
}

}  // namespace
