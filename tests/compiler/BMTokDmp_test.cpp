/*
 * Runs the word list tool on small catalogue modules and checks the files and log lines it leaves.
 * A test adds a module, calls Run, which fills in and confirms the tool's form, and then reads the
 * .Upr and .Lwr files in the out folder. The hooks, the remembered paths and the tool registration
 * are shared by the whole program, so the fixture sets them up before each test and clears them
 * afterwards.
 */
#include "compiler/BMTokDmp.h"

#include "compiler/SystemTools.h"
#include "core/StrngLst.h"
#include "tests/modules/EngineFixture.h"

namespace {

class UniqueWordListTest : public EngineTest {
 protected:
  UniqueWordListTest() {
    SystemToolsHooks() = TSystemToolsHooks{};
    // A batch run before leaves "batch" among the remembered control parms.
    RememberedToolPaths() = TToolPaths{};
    InitialBMTokDmp();
  }
  ~UniqueWordListTest() override {
    RegisterToolRoutine(kToolUniqueWordList, nullptr);
    SystemToolsHooks() = TSystemToolsHooks{};
  }

  // Runs the tool for the module; the lines logged (without the time).
  QStringList Run(const QString& module) {
    TSystemTools tools;
    tools.FormInit(kToolUniqueWordList, -1, false);
    tools.SourcePath = module;
    tools.DestinationPath = Folder("out");
    tools.CmdOKClick();
    QStringList logged;
    for (const QString& line : Lines(UDPath + "Tools.Log") + Lines(UDPath + "Tools.Err"))
      logged << line.mid(9);
    return logged;
  }
  // The result of the load is dropped, so a missing file is no failure here; a test that must know
  // whether a file was made asks QFile::exists.
  static QStringList Lines(const QString& file) {
    QStringList lines;
    (void)LoadFromFile(lines, file);
    return lines;
  }
  QString Out(const QString& name) { return Folder("out") + name; }
};

TEST_F(UniqueWordListTest, CapitalAndSmallWordsGoToTheirFiles) {
  EngineFixture::TModuleSource source;
  // "1000" begins with neither a capital nor a small letter, and it is expected in neither file.
  source.words = {"1000", "Aaron", "abide"};
  source.caseSensitive = true;
  AddModule(source);
  const QStringList log = Run("Fix");
  EXPECT_EQ(Lines(Out("Fix.Upr")), QStringList{"Aaron"});
  EXPECT_EQ(Lines(Out("Fix.Lwr")), QStringList{"abide"});
  EXPECT_TRUE(log.contains("Lowercase Word Count: 1")) << log.join("|").toStdString();
  EXPECT_TRUE(log.contains("Uppercase Word Count: 1"));
}

TEST_F(UniqueWordListTest, HebrewWordsAreWrittenReversed) {
  EngineFixture::TModuleSource source;
  source.abbreviation = "Heb";
  source.words = {"Abc", "xyz"};
  source.caseSensitive = true;
  AddModule(source);
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    ASSERT_TRUE(BibleCtl->FindModule("Heb"));
    BibleCtl->SetModuleCodePage(5);
  }
  (void)Run("Heb");
  // The first letter is judged after the reversal: "Abc" becomes "cbA", which begins small, so
  // both words land in the .Lwr file.
  EXPECT_EQ(Lines(Out("Heb.Lwr")), (QStringList{"cbA", "zyx"}));
  EXPECT_TRUE(Lines(Out("Heb.Upr")).isEmpty());
}

TEST_F(UniqueWordListTest, OnlyCompiledCatalogueModulesAreListed) {
  Add(*BibleCtl, "Set", mcNotes, Folder("Set").chopped(1), BibleCtlFormat::kDbText);
  EXPECT_TRUE(Run("Set").contains("Module not in compiled format Set"));
  EXPECT_TRUE(Run("None").contains("Note Module not defined: None"));
  EXPECT_FALSE(QFile::exists(Out("Set.Upr")));
  EXPECT_FALSE(QFile::exists(Out("None.Lwr")));
}

}  // namespace
