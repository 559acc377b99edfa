// The handheld program and modules put on a folder that stands for the
// device, and taken off again.
#include "install/PDASync.h"

#include <sys/file.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "modules/BibleCtl.h"
#include "modules/BibleCtlFormat.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

// Runs the transfer class TPDATransfer against a folder that plays the device, and checks the
// files left on both sides. SetUp redirects the desktop paths, makes the registry reader answer
// with the device folder, sets English as the language and creates an empty catalogue. A test then
// writes desktop or device files, sets PDADataRoot() where the data folder matters, and calls the
// transfer; backslash paths such as \Data\x0001 are meant from the device's root. TearDown closes
// open connections before it takes the globals down.
class PDASyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // TearDown restores these by position, 0 to 3, so the order here and there must stay the same.
    saved_ = {HDPath, UDPath, Opt.language, PDADataRoot()};
    HDPath = Path(QStringLiteral("Program/"));
    UDPath = Path(QStringLiteral("User/"));
    for (const QString& folder : {HDPath, UDPath, Desktop(), Device(QString())}) QDir().mkpath(folder);
    Opt.language = QStringLiteral("Eng");
    PDADataRoot().clear();
    const QString device = Device(QString());
    SetIniRegistryReader([device](const QString& key) -> std::optional<QString> {
      if (key == QLatin1String("PocketPCDeviceFolder")) return device;
      return std::nullopt;
    });
    ASSERT_EQ(LoadMessages(TestSupport::SourceDir() + QStringLiteral("/data/Messages.Eng")), lmLoaded);
    BibleCtl = std::make_unique<TBibleCtl>();
  }
  // Connections are counted, and several tests call Connect without a matching Disconnect. The
  // loop brings the count to 0 while the device folder can still be looked up, so that no
  // connection reaches the next test.
  void TearDown() override {
    while (PocketPC::ConnectionLevel() > 0) PocketPC::Disconnect();
    BibleCtl.reset();
    FinalMsgs();
    SetIniRegistryReader(nullptr);
    HDPath = saved_[0];
    UDPath = saved_[1];
    Opt.language = saved_[2];
    PDADataRoot() = saved_[3];
  }

  QString Path(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }
  QString Desktop() const { return HDPath + QStringLiteral("PocketLumveraBible/"); }
  QString Device(const QString& relative) const { return Path(QStringLiteral("Device/")) + relative; }
  static void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(TestSupport::WriteAll(path, bytes));
  }
  // Each file holds its own name as content, so a test can tell which source a renamed copy came
  // from.
  void HandheldProgram(const QStringList& names) {
    for (const QString& name : names) Write(Desktop() + name, name.toUtf8());
  }

  // A compiled module in the catalogue, its files holding their names.
  void AddCompiled(const QString& abbreviation, uint8_t code, const QStringList& files, bool selected = true,
                   bool unicode = false) {
    // The files lie under UDPath/Bible, and the catalogue gets the same folder without the final
    // slash.
    const QString folder = UDPath + QStringLiteral("Bible/") + abbreviation + QLatin1Char('/');
    for (const QString& file : files) Write(folder + file, file.toUtf8());
    ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(abbreviation, code));
    BibleCtl->SetModuleCode(code);
    BibleCtl->SetModuleDBCode(BibleCtlFormat::kDbCompiled);
    BibleCtl->SetModulePath(UDPath + QStringLiteral("Bible/") + abbreviation);
    BibleCtl->SetModuleTitle(abbreviation + QStringLiteral(" title"));
    BibleCtl->SetModuleSelected(selected);
    BibleCtl->SetModuleUnicode(unicode);
    BibleCtl->EndAccess();
  }

  QTemporaryDir dir_;
  ErrorCapture errors_;
  QStringList saved_;
};

TEST_F(PDASyncTest, TheProgramGoesToTheDeviceWithOneMessageFileAndItsHelpPage) {
  HandheldProgram({QStringLiteral("PocketLumveraBible.Exe"), QStringLiteral("Engine.dll"),
                   QStringLiteral("Messages.Eng"), QStringLiteral("Messages.Fre"),
                   QStringLiteral("HelpEng.htm"), QStringLiteral("HelpFre.htm"),
                   QStringLiteral("System.SR.dll"), QStringLiteral("Times New Roman.ttf")});
  // A message file left by an earlier install in another language. It must be gone afterwards, as
  // the list of the program folder below shows.
  Write(Device(QStringLiteral("Program Files/PocketLumveraBible/Messages.Ger")), "old");
  // The data root is chosen before the update because it is written to UDPath.Dat and decides
  // where the Bookmarks folder is made.
  PDADataRoot() = QStringLiteral("\\Storage Card\\");
  QDir().mkpath(Device(QStringLiteral("Storage Card")));

  TPDATransfer transfer;
  ASSERT_TRUE(transfer.UpdateProgramFiles()) << errors_.BoxTexts().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(errors_.BoxTexts().isEmpty());
  const QString program = Device(QStringLiteral("Program Files/PocketLumveraBible/"));
  // The French files are not copied, and the help page, the System.SR library and the font go to
  // folders under Windows. UDPath.Dat is not among the desktop files: the transfer writes it.
  EXPECT_EQ(QDir(program).entryList(QDir::Files),
            (QStringList{QStringLiteral("Engine.dll"), QStringLiteral("Messages.Eng"),
                         QStringLiteral("PocketLumveraBible.Exe"), QStringLiteral("UDPath.Dat")}));
  EXPECT_EQ(TestSupport::ReadAll(program + QStringLiteral("UDPath.Dat")).trimmed(),
            QByteArray("\\Storage Card\\"));
  // The page gets a fixed name on the device whatever its language; its content shows that the
  // English one was taken.
  EXPECT_EQ(TestSupport::ReadAll(Device(QStringLiteral("Windows/PocketLumveraBible.Htm"))),
            QByteArray("HelpEng.htm"));
  EXPECT_EQ(TestSupport::ReadAll(Device(QStringLiteral("Windows/Help/PocketLumveraBible.Lnk"))).trimmed(),
            QByteArray("31#\\Windows\\PocketLumveraBible.Htm"));
  EXPECT_TRUE(QFileInfo::exists(Device(QStringLiteral("Windows/System.SR.dll"))));
  EXPECT_TRUE(QFileInfo::exists(Device(QStringLiteral("Windows/Fonts/Times New Roman.ttf"))));
  // The target is quoted because of the space in Program Files, and the quotes count: 56
  // characters of path and 2 quotes make 58.
  EXPECT_EQ(
      TestSupport::ReadAll(Device(QStringLiteral("Windows/Start Menu/Programs/Pocket Lumvera Bible.Lnk"))),
      QByteArray("58#\"\\Program Files\\PocketLumveraBible\\PocketLumveraBible.Exe\""));
  EXPECT_TRUE(QFileInfo(Device(QStringLiteral("Storage Card/PocketLumveraBible/Bookmarks"))).isDir());
  // UpdateProgramFiles connects by itself and gives its connection back.
  EXPECT_EQ(PocketPC::ConnectionLevel(), 0);
}

TEST_F(PDASyncTest, TheMessageAndHelpFilesFollowTheLanguageWithEnglishInReserve) {
  struct Case {
    const char* language;
    QStringList names;
    const char* message;  // kept, "" none
    const char* help;
    bool warned;
  } cases[] = {
      {"Fre",
       {"HelpEng.htm", "HelpFre.htm", "Messages.Eng", "Messages.Fre"},
       "Messages.Fre",
       "HelpFre.htm",
       false},
      {"Ger",
       {"HelpEng.htm", "HelpFre.htm", "Messages.Eng", "Messages.Fre"},
       "Messages.Eng",
       "HelpEng.htm",
       false},
      {"Ger", {"HelpFre.htm", "Messages.Fre"}, "", "HelpEng.htm", true},
  };
  // SelectMessageFile is called here on its own, so the test makes the connection; TearDown closes
  // it.
  ASSERT_TRUE(PocketPC::Connect());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // The boxes of one case must not count for the next.
    errors_.boxes.shown.clear();
    Opt.language = QLatin1String(c.language);
    TPDATransfer transfer;
    QStringList names = c.names;
    QString language;
    transfer.SelectMessageFile(names, language);
    // Names that were struck out may remain in the list as empty strings; they are dropped before
    // the comparison.
    names.removeAll(QString());
    QStringList expected;
    if (*c.message) expected << QLatin1String(c.message);
    // In the last case no English file stands in reserve, so both French names are struck out and
    // nothing is expected. helpFileName still says HelpEng.htm, and two boxes appear.
    if (!c.warned) expected << QLatin1String(c.help);
    expected.sort();
    names.sort();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(transfer.helpFileName, QLatin1String(c.help));
    EXPECT_EQ(errors_.BoxTexts().size(), c.warned ? 2 : 0);
  }
}

TEST_F(PDASyncTest, OnlyProgramFilesGetAShortcutNamedByTheirCapitals) {
  EXPECT_EQ(TPDATransfer::ShortCutName(QStringLiteral("PocketLumveraBible.Exe")),
            QStringLiteral("Pocket Lumvera Bible"));
  // A digit starts a new word just as a capital does, and the extension is matched whatever its
  // case: .exe here, .Exe above. Any other extension gives an empty name.
  EXPECT_EQ(TPDATransfer::ShortCutName(QStringLiteral("Go2.exe")), QStringLiteral("Go 2"));
  EXPECT_EQ(TPDATransfer::ShortCutName(QStringLiteral("PocketLumveraBible.dll")), QString());
}

TEST_F(PDASyncTest, AFastIndexIsConvertedForTheHandheld) {
  ASSERT_TRUE(PocketPC::Connect());
  QDir().mkpath(Device(QStringLiteral("Data")));
  const QString long70(70, QLatin1Char('L'));
  // The first line is skipped although it looks like an entry. The $Index lines give the names Gen
  // and Exo, the numbered lines give entries whose bracketed reference is cut off, and the first
  // line without a leading space ends the reading, so entry 8 is not taken.
  Write(UDPath + QStringLiteral("src/x0001"), QStringLiteral(" 99 header line is never an entry\r\n"
                                                             " $Index 1 Gen\r\n"
                                                             " 1234 In the Beginning [Gen 1:1]\r\n"
                                                             " 7 %1\r\n"
                                                             " $Index 2 Exo\r\n"
                                                             "stop here\r\n"
                                                             " 8 never read\r\n")
                                                  .arg(long70)
                                                  .toUtf8());
  Write(Device(QStringLiteral("Data/x0001")), "plain copy");
  TPDATransfer transfer;
  ASSERT_TRUE(transfer.CopyFastIndex(UDPath + QStringLiteral("src/x0001"), QStringLiteral("\\Data\\x0001")));
  EXPECT_EQ(TestSupport::ReadAll(Device(QStringLiteral("Data/y0001.Ext"))), QByteArray("Gen\r\nExo\r\n"));
  const QByteArray dat = TestSupport::ReadAll(Device(QStringLiteral("Data/y0001.Dat")));
  // Reads the i-th 32-bit number of the file, low byte first, whatever the byte order of the
  // machine that runs the test.
  const auto at = [&dat](int i) { return qFromLittleEndian<int32_t>(dat.constData() + 4 * i); };
  // Two entries need five numbers of 4 bytes: the count, two entry numbers and two text places.
  // The text starts at byte 20, and a shorter file would make the reads below run past its end.
  ASSERT_GE(dat.size(), 20);
  EXPECT_EQ(at(0), 2);
  EXPECT_EQ(at(1), 1234);
  EXPECT_EQ(at(2), 7);
  // Each place packs start and length into one number, start * 64 + length. The first text starts
  // at 0 and has 16 characters, which gives 16.
  EXPECT_EQ(at(3), 0 * 64 + 16);   // "In the Beginning"
  // The length has only six bits, so 63 is the most it can hold and the 70 letters are cut. The
  // start, 16, counts characters, not bytes: 16 * 64 + 63 = 1087.
  EXPECT_EQ(at(4), 16 * 64 + 63);  // cut to 63
  // The texts follow one another as UTF-16 without separators, two bytes to a character; only the
  // packed places tell where one ends. Here the pool holds 16 + 63 = 79 characters.
  const QString pool =
      QString::fromUtf16(reinterpret_cast<const char16_t*>(dat.constData() + 20), (dat.size() - 20) / 2);
  EXPECT_EQ(pool, QStringLiteral("In the Beginning") + long70.left(63));
  // The reading stopped early, so the plain copy on the device stays.
  EXPECT_TRUE(QFileInfo::exists(Device(QStringLiteral("Data/x0001"))));
  // No converted file may be left behind in the desktop's user folder.
  EXPECT_FALSE(QFileInfo::exists(UDPath + QStringLiteral("y0001.Dat")));

  // An index read to its end leaves only the converted form.
  Write(UDPath + QStringLiteral("src/x0002"), " h\r\n $Index 1 A\r\n 5 Five\r\n");
  Write(Device(QStringLiteral("Data/x0002")), "plain copy");
  ASSERT_TRUE(transfer.CopyFastIndex(UDPath + QStringLiteral("src/x0002"), QStringLiteral("\\Data\\x0002")));
  EXPECT_FALSE(QFileInfo::exists(Device(QStringLiteral("Data/x0002"))));
  EXPECT_TRUE(QFileInfo::exists(Device(QStringLiteral("Data/y0002.Dat"))));

  // Not an index of that form: copied as it stands.
  Write(UDPath + QStringLiteral("src/x0003"), "first\r\nsecond\r\n");
  ASSERT_TRUE(transfer.CopyFastIndex(UDPath + QStringLiteral("src/x0003"), QStringLiteral("\\Data\\x0003")));
  // The call still succeeds, and the file keeps its x name because nothing was converted.
  EXPECT_EQ(TestSupport::ReadAll(Device(QStringLiteral("Data/x0003"))), QByteArray("first\r\nsecond\r\n"));
  EXPECT_TRUE(errors_.BoxTexts().isEmpty());
}

TEST_F(PDASyncTest, TheDestinationIsAStorageFolderOfTheDevicesRoot) {
  // Only the first two count as storage. The other four are folders of the device's own system,
  // and File.Txt below is no folder at all.
  for (const char* folder : {"Extra", "Storage Card", "Temp", "My Documents", "ConnMgr", "Profiles"}) {
    QDir().mkpath(Device(QLatin1String(folder)));
  }
  Write(Device(QStringLiteral("File.Txt")), "x");
  TPDATransfer transfer;
  int selected = -1;
  EXPECT_EQ(transfer.LoadTargetDirectories(selected),
            (QStringList{QStringLiteral("\\Extra\\"), QStringLiteral("\\Storage Card\\")}));
  // The index points into the returned list. Storage Card is preferred at row 1 although Extra
  // sorts first; once it is gone, row 0 is selected.
  EXPECT_EQ(selected, 1);
  QDir(Device(QStringLiteral("Storage Card"))).removeRecursively();
  EXPECT_EQ(transfer.LoadTargetDirectories(selected), QStringList{QStringLiteral("\\Extra\\")});
  EXPECT_EQ(selected, 0);
  PDADataRoot() = QStringLiteral("\\Known\\");
  // A data root that is already known is returned as the only choice, even though the device has
  // no folder of that name.
  EXPECT_EQ(transfer.LoadTargetDirectories(selected), QStringList{QStringLiteral("\\Known\\")});
  EXPECT_EQ(selected, 0);
}

TEST_F(PDASyncTest, TheDataRootIsTakenFromTheDeviceOnlyWhenItIsSound) {
  QDir().mkpath(Device(QStringLiteral("Storage Card")));
  const QString file = Device(QStringLiteral("Program Files/PocketLumveraBible/UDPath.Dat"));
  // Only the first case gives a root: one line that names an existing folder right under the
  // device's root. Two lines, a missing folder, a step upwards with .. and a path two levels deep
  // all give an empty string.
  struct Case {
    QByteArray content;
    QString root;
  } cases[] = {
      {"\\Storage Card\\\r\n", QStringLiteral("\\Storage Card\\")},
      {"\\Storage Card\\\r\n\\Other\\\r\n", QString()},  // two lines
      {"\\Missing\\\r\n", QString()},
      {"\\..\\\r\n", QString()},
      {"\\Storage Card\\Deeper\\\r\n", QString()},
  };
  TPDATransfer transfer;
  for (const Case& c : cases) {
    Write(file, c.content);
    QFile(file).setFileTime(QDateTime::currentDateTime().addSecs(-100), QFileDevice::FileModificationTime);
    EXPECT_EQ(transfer.LoadPDADataPath(), c.root) << c.content.constData();
    // The desktop copy of UDPath.Dat must be gone after the call, whether its content was accepted
    // or refused.
    EXPECT_FALSE(QFileInfo::exists(GetUDPathValue()));
  }
}

TEST_F(PDASyncTest, BaseModulesAreOfferedCheckedUntilTheDeviceHoldsModules) {
  AddCompiled(QStringLiteral("KJV"), mcBible, {QStringLiteral("Text.Dat")});
  AddCompiled(QStringLiteral("WEB"), mcBible, {QStringLiteral("Text.Dat")});
  AddCompiled(QStringLiteral("ASV"), mcBible, {QStringLiteral("Text.Dat")},
              false);                                                            // neither chosen nor base
  AddCompiled(QStringLiteral("SysMrk"), mcBible, {QStringLiteral("Text.Dat")});  // never offered
  BibleCtl->InitialFastIndexing();
  TPDATransfer transfer;
  // The base modules are given as abbreviations with spaces between them. TSK is not in this
  // catalogue and simply does not appear.
  transfer.LoadBaseModules(QStringLiteral("KJV TSK"));
  const auto titles = [](const std::vector<TPDATransfer::TModuleChoice>& choices) {
    QStringList lines;
    for (const auto& choice : choices)
      lines << choice.title + (choice.checked ? QStringLiteral(" +") : QString());
    return lines;
  };
  // With installedModules empty, the base list decides the check marks: KJV is checked, WEB is
  // offered unchecked, and ASV is left out.
  EXPECT_EQ(titles(transfer.LoadSelectedModules(VSN, 9)),
            (QStringList{QStringLiteral("KJV - KJV title +"), QStringLiteral("WEB - WEB title")}));
  EXPECT_EQ(transfer.configuration, QStringList{QStringLiteral("KJV - KJV title")});
  // The first call put the checked KJV title into this list, so it is emptied before the second.
  transfer.configuration.clear();
  // Once the device holds modules, they decide instead. KJV loses its mark although it is a base
  // module, and ASV is offered with one although it is not selected in the catalogue.
  transfer.installedModules = {QStringLiteral("ASV")};
  EXPECT_EQ(titles(transfer.LoadSelectedModules(VSN, 9)),
            (QStringList{QStringLiteral("KJV - KJV title"), QStringLiteral("WEB - WEB title"),
                         QStringLiteral("ASV - ASV title +")}));
  EXPECT_TRUE(transfer.LoadSelectedModules(VSN, mcNotes).empty());
}

TEST_F(PDASyncTest, InstallCopiesTheWantedModulesAndRemovesTheOthers) {
  AddCompiled(QStringLiteral("KJV"), mcBible,
              {QStringLiteral("Text.Dat"), QStringLiteral("x0001"), QStringLiteral("Greek.ttf")}, true, true);
  // AddCompiled filled x0001 with its own name. This small index of one entry replaces it, so that
  // there is something to convert.
  Write(UDPath + QStringLiteral("Bible/KJV/x0001"), " h\r\n $Index 1 A\r\n 5 Five\r\n");
  BibleCtl->InitialFastIndexing();
  PDADataRoot() = QStringLiteral("\\Card\\");
  const QString data = Device(QStringLiteral("Card/PocketLumveraBible/"));
  Write(data + QStringLiteral("OLD/Text.Dat"), "old");
  Write(data + QStringLiteral("PPCLib/Text.Dat"), "library");
  QDir().mkpath(
      Device(QStringLiteral("Program Files/PocketLumveraBible")));  // as the program's install leaves it
  TPDATransfer transfer;
  // The list of what the device holds is set by hand here, to match the two folders written above.
  transfer.installedModules = {QStringLiteral("OLD"), QStringLiteral("PPCLib")};
  // The argument is the full set of wanted modules, not an addition: OLD is on the device but not
  // named, so it is removed. PPCLib is not named either, yet it stays and keeps its place in the
  // list.
  transfer.InstallModules({QStringLiteral("KJV")});
  EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("OLD")));
  EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("PPCLib/Text.Dat")));
  EXPECT_EQ(transfer.installedModules, (QStringList{QStringLiteral("KJV"), QStringLiteral("PPCLib")}));
  // The index arrives only in its converted form, y0001.Dat and y0001.Ext. The font is missing
  // here because it went to Windows/Fonts, and Fonts.Map, made during the copy, names it without
  // its extension.
  EXPECT_EQ(QDir(data + QStringLiteral("KJV")).entryList(QDir::Files),
            (QStringList{QStringLiteral("Fonts.Map"), QStringLiteral("Text.Dat"), QStringLiteral("y0001.Dat"),
                         QStringLiteral("y0001.Ext")}));
  EXPECT_EQ(TestSupport::ReadAll(data + QStringLiteral("KJV/Fonts.Map")).trimmed(),
            QByteArray("DefaultFont \"Greek\""));
  EXPECT_TRUE(QFileInfo::exists(Device(QStringLiteral("Windows/Fonts/Greek.ttf"))));
  // No handheld library could be built from this catalogue: said once.
  ASSERT_EQ(errors_.BoxTexts().size(), 1) << errors_.BoxTexts().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(errors_.BoxTexts().front().contains(QStringLiteral("Unable to build Dictionary or Library")));
}

TEST_F(PDASyncTest, FontsOfOtherModulesStayOnTheDesktop) {
  // The same font as in the install test, but the module is not marked as Unicode, the default of
  // AddCompiled. The font is then copied neither to the module's folder nor to Windows/Fonts, and
  // no Fonts.Map is made.
  AddCompiled(QStringLiteral("KJV"), mcBible, {QStringLiteral("Text.Dat"), QStringLiteral("Greek.ttf")});
  BibleCtl->InitialFastIndexing();
  PDADataRoot() = QStringLiteral("\\Card\\");
  // CopyDirectory is called without InstallModules around it, so the test itself connects and
  // creates the data folder.
  ASSERT_TRUE(PocketPC::Connect());
  QDir().mkpath(Device(QStringLiteral("Card/PocketLumveraBible")));
  TPDATransfer transfer;
  ASSERT_TRUE(transfer.CopyDirectory(QStringLiteral("KJV")));
  EXPECT_EQ(QDir(Device(QStringLiteral("Card/PocketLumveraBible/KJV"))).entryList(QDir::Files),
            QStringList{QStringLiteral("Text.Dat")});
  EXPECT_FALSE(QFileInfo::exists(Device(QStringLiteral("Windows/Fonts/Greek.ttf"))));
}

TEST_F(PDASyncTest, ErrorLogsAreCollectedAndOnlyTheFetchedOnesRemoved) {
  PDADataRoot() = QStringLiteral("\\Card\\");
  const QString data = Device(QStringLiteral("Card/PocketLumveraBible/"));
  Write(data + QStringLiteral("Error1.log"), "crash one\r\n");
  // Bible.Ini is fetched along with the error logs but belongs to the handheld program, so it must
  // stay on the device.
  Write(data + QStringLiteral("Bible.Ini"), "1 KJV\r\n");
  TPDATransfer transfer;
  transfer.GetLogs();
  const QString user = QStringLiteral(" <") + SysGetUserName() + QLatin1Char('>');
  QStringList log;
  ASSERT_TRUE(LoadFromFile(log, UDPath + QStringLiteral("PPCError.Log")));
  // Each fetched file has a heading of its name and the user, an empty line and then its text. An
  // empty line parts the two files, which makes 7 lines.
  EXPECT_EQ(log,
            (QStringList{QStringLiteral("Error1.log") + user, QString(), QStringLiteral("crash one"),
                         QString(), QStringLiteral("Bible.Ini") + user, QString(), QStringLiteral("1 KJV")}));
  EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("Error1.log")));
  EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("Bible.Ini")));
  // Without error logs the device's Bible.Ini is still appended.
  transfer.GetLogs();
  ASSERT_TRUE(LoadFromFile(log, UDPath + QStringLiteral("PPCError.Log")));
  // The second run adds to the log instead of replacing it: the 7 earlier lines, then an empty
  // line, the heading, another empty line and the one line of Bible.Ini, 11 in all.
  EXPECT_EQ(log.size(), 11);
  EXPECT_EQ(log.mid(7),
            (QStringList{QString(), QStringLiteral("Bible.Ini") + user, QString(), QStringLiteral("1 KJV")}));
  EXPECT_TRUE(errors_.BoxTexts().isEmpty());
}

TEST_F(PDASyncTest, UninstallTakesEverythingOffUnlessTheProgramRuns) {
  HandheldProgram({QStringLiteral("PocketLumveraBible.Exe"), QStringLiteral("Messages.Eng"),
                   QStringLiteral("HelpEng.htm"), QStringLiteral("Times New Roman.ttf")});
  PDADataRoot() = QStringLiteral("\\Card\\");
  QDir().mkpath(Device(QStringLiteral("Card")));
  // This file lies beside the data folder, in the folder the user chose for it. Uninstall may
  // remove the data folder but not what surrounds it.
  Write(Device(QStringLiteral("Card/Mine.txt")), "the user's own");
  TPDATransfer transfer;
  ASSERT_TRUE(transfer.UpdateProgramFiles());
  // Written after the program was installed, so Uninstall also has to clear module files that
  // UpdateProgramFiles did not put there.
  Write(Device(QStringLiteral("Card/PocketLumveraBible/KJV/Text.Dat")), "text");
  const QString exe = Device(QStringLiteral("Program Files/PocketLumveraBible/PocketLumveraBible.Exe"));
  {
    QFile running(exe);
    ASSERT_TRUE(running.open(QIODevice::ReadOnly));
    // A shared lock on the program file stands for the running program. It belongs to the open
    // file and ends when running is closed at the end of this block, so the second Uninstall finds
    // the program free.
    ASSERT_EQ(flock(running.handle(), LOCK_SH | LOCK_NB), 0);
    // The refusal must come before anything is deleted: the program file is still there, and one
    // message says why.
    EXPECT_FALSE(transfer.Uninstall());
    EXPECT_TRUE(QFileInfo::exists(exe));
    ASSERT_EQ(errors_.BoxTexts().size(), 1);
  }
  ASSERT_TRUE(transfer.Uninstall());
  EXPECT_FALSE(QFileInfo::exists(Device(QStringLiteral("Program Files/PocketLumveraBible"))));
  EXPECT_FALSE(QFileInfo::exists(Device(QStringLiteral("Card/PocketLumveraBible"))));
  EXPECT_TRUE(QFileInfo::exists(Device(QStringLiteral("Card/Mine.txt"))));
  // The shortcut, font, help page and help link lie outside the program's own folder, so each must
  // be taken off separately; removing the two PocketLumveraBible folders would leave them behind.
  EXPECT_TRUE(QDir(Device(QStringLiteral("Windows/Start Menu/Programs"))).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(Device(QStringLiteral("Windows/Fonts/Times New Roman.ttf"))));
  EXPECT_FALSE(QFileInfo::exists(Device(QStringLiteral("Windows/PocketLumveraBible.Htm"))));
  EXPECT_FALSE(QFileInfo::exists(Device(QStringLiteral("Windows/Help/PocketLumveraBible.Lnk"))));
}

}  // namespace
