// Module status: installed compiled modules against the module list.
#include "install/ModStat.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/QelTypes.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "platform/ProgramEnvironment.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

// Dates are compared as numbers, with a tolerance of one before 2005. 20040601 and 20040602 differ
// by 1 and count as equal, while 20040601 and 20040603 differ by 2 and do not. 20041231 and
// 20050101 are neighbouring days but 8870 apart as numbers, so the first is older.
TEST(ModStatDates, CompareYYYYMMDD) {
  ErrorCapture errors;
  struct Case {
    const char* date1;
    const char* date2;
    // The expected sign: -1 when date1 is the older one, 1 when it is the newer one, 0 when the
    // two count as equal.
    int sign;
  } const cases[] = {
      {"2004/06/01", "2004/06/02", 0},                                     // one day apart before 2005: equal
      {"2004/06/02", "2004/06/01", 0},  {"2006/06/01", "2006/06/02", -1},  // from 2005 on a day counts
      {"2006/06/02", "2006/06/01", 1},  {"2004/06/01", "2004/06/03", -1},
      {"2004/12/31", "2005/01/01", -1},  // not one apart as numbers
      {"2005/01/02", "2005/01/01", 1},   // date2 not below 2005/01/01
      {"2007/01/01", "2007/01/01", 0},
  };
  for (const Case& c : cases) {
    const int result = CompareYYYYMMDD(QStringLiteral("Kjv"), QLatin1String(c.date1), QLatin1String(c.date2));
    // Reduces the result to -1, 0 or 1, so the test fixes only the sign and not the size of the
    // number returned. For -5 this is 0 - 1 = -1.
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.date1 << " " << c.date2;
  }
  // Checked before the bad date is tried: no valid pair may open a box, and the single box counted
  // below then belongs to the bad date.
  EXPECT_TRUE(errors.BoxTexts().isEmpty());
  // A date that cannot be read makes the pair count as equal, so it never calls for an update. The
  // message names the module and both dates.
  EXPECT_EQ(
      CompareYYYYMMDD(QStringLiteral("Kjv"), QStringLiteral("2004/xx/01"), QStringLiteral("2004/06/01")), 0);
  ASSERT_EQ(errors.BoxTexts().size(), 1);
  EXPECT_TRUE(errors.BoxTexts()[0].contains(
      QStringLiteral("Invalid Module Date: Kjv Date1: 2004/xx/01 Date2: 2004/06/01")));
}

TEST(ModStatList, LinesBasesAndDownloadAddresses) {
  Platform::FakeProgramEnvironment environment;
  environment.settings[QStringLiteral("ModuleDownloadAddress")] = QStringLiteral("https://Default.example/");
  // Declared after the environment it points to, so it is destroyed first and the fake is no
  // longer in use when it goes.
  Platform::ScopedProgramEnvironment scoped(&environment);
  // The parser takes this variable along from line to line. It starts as the configured address
  // and changes when a line brings its own, so the order of the three calls below matters.
  QString base = DefaultModuleDownloadBase();
  const TModuleListEntry first =
      ParseModuleListLine(QStringLiteral("Kjv 2004/06/02 \"King James\" \"4 MB\""), base);
  EXPECT_EQ(first.base, QStringLiteral("https://Default.example/"));
  const TModuleListEntry second = ParseModuleListLine(
      QStringLiteral("\"Web WebBible\" 2006/03/02 \"World English\" 5MB https://Files.example/"), base);
  const TModuleListEntry third = ParseModuleListLine(QStringLiteral("Asv 2006/01/01 ASV 2MB"), base);
  EXPECT_EQ(third.base, QStringLiteral("https://Files.example/"));
  EXPECT_EQ(second.abbreviation, QStringLiteral("Web"));
  EXPECT_EQ(second.downloadName, QStringLiteral("WebBible"));
  // The normal form writes out each field, quotes all but the date and adds the base in force, so
  // a line can later be read without the lines before it.
  EXPECT_EQ(
      ModuleListNormalForm(second),
      QStringLiteral("\"Web WebBible\" 2006/03/02 \"World English\" \"5MB\" \"https://Files.example/\""));
  // When the download name equals the abbreviation it is written once, as "Kjv" and not as two
  // words.
  EXPECT_EQ(ModuleListNormalForm(first),
            QStringLiteral("\"Kjv\" 2004/06/02 \"King James\" \"4 MB\" \"https://Default.example/\""));
  // The whole address is put into lower case, host and file name alike: Files.example and WebBible
  // become files.example/webbible.exe.
  EXPECT_EQ(ModuleDownloadAddress(ModuleListNormalForm(second)),
            QStringLiteral("https://files.example/webbible.exe"));
  EXPECT_EQ(ModuleDownloadAddress(ModuleListNormalForm(third)),
            QStringLiteral("https://files.example/asv.exe"));
  // This holds with no exclusions configured: the Greek lexicon is excluded from the start, and
  // the case of the name does not matter.
  EXPECT_TRUE(IsExcludedModule(QStringLiteral("GREEK")));
  EXPECT_FALSE(IsExcludedModule(QStringLiteral("Kjv")));
  // The setting is a list with blanks between the names. It is read at each call, since the same
  // module was not excluded one line earlier.
  environment.settings[QStringLiteral("ModuleStatusExclusions")] = QStringLiteral("Kjv Rv");
  EXPECT_TRUE(IsExcludedModule(QStringLiteral("kjv")));
}

// Fixture with the three folders, an empty catalogue and a fake environment that supplies the
// default download address. The medium path is left alone, so only three paths are saved and put
// back.
class ModStatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {UDPath, SDPath, HDPath};
    UDPath = dir_.path() + QStringLiteral("/User/");
    SDPath = dir_.path() + QStringLiteral("/Shared/");
    HDPath = dir_.path() + QStringLiteral("/Program/");
    for (const QString& folder : {UDPath, SDPath, HDPath}) QDir().mkpath(folder);
    BibleCtl = std::make_unique<TBibleCtl>();
    environment_.settings[QStringLiteral("ModuleDownloadAddress")] =
        QStringLiteral("https://default.example/");
  }
  void TearDown() override {
    BibleCtl.reset();
    std::tie(UDPath, SDPath, HDPath) = saved_;
  }
  // Registers a module and then gives it the date and title the status is computed from. The
  // folder has to end with "/", as the file name is appended directly.
  void Add(const QString& abbreviation, int32_t code, const QString& folder, const QString& date) {
    QDir().mkpath(folder);
    ASSERT_TRUE(TestSupport::WriteAll(folder + QStringLiteral("Text.Dat"), "x"));
    TDBControl header;
    header.SetModuleCode(static_cast<uint8_t>(code));
    header.FVersionExt.moduleAbr = abbreviation;
    ASSERT_TRUE(BibleCtl->AddModuleFromVersionData(header, folder));
    // Puts the catalogue on the new entry. The two setters below name no module and would
    // otherwise change whichever entry is current.
    ASSERT_TRUE(BibleCtl->FindModule(abbreviation));
    BibleCtl->SetModuleDate(date);
    BibleCtl->SetModuleTitle(abbreviation + QStringLiteral(" title"));
    BibleCtl->EndAccess();
  }
  static QStringList Texts(const std::vector<TStatusItem>& items) {
    QStringList texts;
    for (const TStatusItem& item : items) texts << item.text;
    return texts;
  }

  QTemporaryDir dir_;
  ErrorCapture errors_;
  Platform::FakeProgramEnvironment environment_;
  // Must stay below environment_, whose address it takes: members are built in the order of
  // declaration and destroyed in reverse.
  Platform::ScopedProgramEnvironment scoped_{&environment_};
  std::tuple<QString, QString, QString> saved_;
};

// Each module stands for one outcome. Kjv is one day behind before 2005 and counts as current, Web
// is one day behind in 2006 and needs an update, Asv is newer than the list, Greek is excluded,
// and Stray lies outside the program's folders. Darby is only in the list and so is new.
TEST_F(ModStatTest, InstalledModulesAreComparedWithTheList) {
  Add(QStringLiteral("Kjv"), mcBible, SDPath + QStringLiteral("Kjv/"), QStringLiteral("2004/06/01"));
  Add(QStringLiteral("Web"), mcBible, SDPath + QStringLiteral("Web/"), QStringLiteral("2006/03/01"));
  Add(QStringLiteral("Asv"), mcBible, SDPath + QStringLiteral("Asv/"), QStringLiteral("2007/01/01"));
  Add(QStringLiteral("Greek"), mcGreek, SDPath + QStringLiteral("Greek/"), QStringLiteral("1998/01/01"));
  Add(QStringLiteral("Stray"), mcBible, dir_.path() + QStringLiteral("/Elsewhere/Stray/"),
      QStringLiteral("2001/01/01"));
  // KJV in the list has to match the installed Kjv. The Darby line has no address of its own and
  // takes the one given with Web two modules earlier.
  ASSERT_TRUE(
      TestSupport::WriteAll(SDPath + QStringLiteral("Internet.Lst"),
                            "KJV 2004/06/02 \"King James\" \"4 MB\"\r\n"
                            "\"Web WebBible\" 2006/03/02 \"World English\" 5MB https://files.example/\r\n"
                            "Greek 2009/01/01 Greek 1MB\r\n"
                            "Asv 2006/01/01 ASV 2MB\r\n"
                            "\"Darby DarbyZip\" 2003/01/01 \"Darby Bible\" 3MB\r\n"));
  ASSERT_TRUE(IsModuleListFile());

  const TModuleStatusLists plain = FillModuleStatus(false);
  // All five are shown as installed, the excluded lexicon and the stray module among them.
  EXPECT_EQ(plain.installed.size(), 5u);
  ASSERT_EQ(plain.toUpdate.size(), 1u);
  EXPECT_TRUE(
      plain.toUpdate[0].text.startsWith(QStringLiteral("<WebBible> Web - Web title <2006/03/01> 5MB ")))
      << plain.toUpdate[0].text.toStdString();
  // An item keeps an index into `lines`, not an address. The normal form at that index is what the
  // download address is made from.
  EXPECT_EQ(ModuleDownloadAddress(plain.lines[plain.toUpdate[0].line]),
            QStringLiteral("https://files.example/webbible.exe"));
  EXPECT_EQ(Texts(plain.newModules), QStringList{QStringLiteral("<DarbyZip>  Darby - Darby Bible 3MB")});
  EXPECT_EQ(ModuleDownloadAddress(plain.lines[plain.newModules[0].line]),
            QStringLiteral("https://files.example/darbyzip.exe"));
  // The installed Asv is of 2007 and the list has 2006, so here it is the list that is behind.
  ASSERT_EQ(plain.internetToUpdate.size(), 1u);
  EXPECT_TRUE(plain.internetToUpdate[0].text.startsWith(QStringLiteral("Asv - Asv title")));
  // The stray module is reported only in developer mode, which the second call below turns on.
  EXPECT_TRUE(plain.unused.empty());
  // The excluded lexicon is out of date but shows only as installed.
  EXPECT_EQ(plain.lines[0],
            QStringLiteral("\"Kjv\" 2004/06/02 \"Kjv title\" \"4 MB\" \"https://default.example/\""));
  // An ordinary run writes no file. This has to be checked before the developer run, which creates
  // it.
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("Modules.Lst")));

  const TModuleStatusLists developer = FillModuleStatus(true);
  ASSERT_EQ(developer.unused.size(), 1u);
  EXPECT_TRUE(developer.unused[0].text.startsWith(QStringLiteral("Stray Stray title ")));
  const QByteArray written = TestSupport::ReadAll(UDPath + QStringLiteral("Modules.Lst"));
  EXPECT_TRUE(written.startsWith("*** ModulesToUpdate\r\n<WebBible> Web"));
  EXPECT_TRUE(written.contains("*** UnusedBibleCtlModules\r\nStray Stray title"));

  const QStringList report = ModuleStatusReport(plain, QStringLiteral("Module Status"),
                                                {"Update", "New", "Behind", "Unused", "Installed"});
  // The report opens with its title and two empty lines, then has each heading, an empty line and
  // the items under it.
  EXPECT_EQ(report.mid(0, 6), (QStringList{"Module Status", "", "", "Update", "", plain.toUpdate[0].text}));
  EXPECT_TRUE(report.contains(QStringLiteral("Unused")));  // always, even empty
}

// Without a list there is nothing to compare with, so the module appears as installed and the
// other lists stay empty, with no error needed.
TEST_F(ModStatTest, WithoutAListOnlyTheInstalledModulesShow) {
  Add(QStringLiteral("Kjv"), mcBible, SDPath + QStringLiteral("Kjv/"), QStringLiteral("2004/06/01"));
  EXPECT_FALSE(IsModuleListFile());
  const TModuleStatusLists lists = FillModuleStatus(false);
  EXPECT_EQ(lists.installed.size(), 1u);
  EXPECT_TRUE(lists.toUpdate.empty() && lists.newModules.empty() && lists.lines.isEmpty());
}

}  // namespace
