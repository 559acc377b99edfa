/*
 * Checks the INI form of the registry at two levels: a hive held in memory that turns into text
 * and back, and a store that keeps one file for each root in a folder. The hive tests settle
 * escaping, letter case and the reach of a delete. The store tests add what the files bring: roots
 * kept apart, a folder made on the first write, and values passed between processes by way of a
 * helper program.
 */
#include "platform/Registry.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QTemporaryDir>

using Platform::IniRegistryStore;
using Platform::RegistryHive;
using Platform::RegistryRoot;

namespace {

// Names and values that the INI form has to escape.
const std::pair<QString, QString> kAwkward[] = {
    {QStringLiteral("InstallPath"), QStringLiteral("/opt/Bible/")},
    {QStringLiteral("UninstallString"), QStringLiteral("C:\\Bible\\QelDel.Exe \"Lumvera Bible\" \"x\"")},
    {QStringLiteral("a=b"), QStringLiteral("c=d")},
    {QStringLiteral("[section]"), QStringLiteral("[not a section]")},
    {QStringLiteral(";comment"), QStringLiteral(";kept")},
    {QStringLiteral("lines"), QStringLiteral("one\r\ntwo\nthree\\n")},
    {QStringLiteral("blanks"), QStringLiteral("  padded  ")},
    {QString(), QStringLiteral("the key's default value")},
    {QStringLiteral("Gr\u00FC\u00DFe"), QStringLiteral("\u03BB\u03CC\u03B3\u03BF\u03C2")},
    {QStringLiteral("empty"), QString()},
};

const QString kKey =
    QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LumveraBible");

}  // namespace

// Everything goes through text once: write, serialize, parse, read. A character that is not
// escaped would show up as a changed value, a lost name or an extra one.
TEST(RegistryHive, SerializeRoundTripsAwkwardNamesAndValues) {
  RegistryHive hive;
  for (const auto& [name, value] : kAwkward) ASSERT_TRUE(hive.Write(kKey, name, value));
  ASSERT_TRUE(hive.Write(QStringLiteral("Control Panel\\Desktop"), QStringLiteral("FontSmoothing"),
                         QStringLiteral("2")));

  const RegistryHive back = RegistryHive::Parse(hive.Serialize());
  for (const auto& [name, value] : kAwkward) {
    const std::optional<QString> read = back.Read(kKey, name);
    // Presence is checked apart from the value, because an entry with empty text must still be
    // told from an entry that does not exist.
    ASSERT_TRUE(read.has_value()) << name.toStdString();
    EXPECT_EQ(*read, value) << name.toStdString();
  }
  // An equal count shows that no name or value broke into further entries, as the line breaks in
  // "lines" would cause if they were written raw.
  EXPECT_EQ(back.ValueNames(kKey).size(), static_cast<qsizetype>(std::size(kAwkward)));
  // The key was written without outer backslashes and is read with one at each end; both forms
  // name the same key.
  EXPECT_EQ(back.Read(QStringLiteral("\\Control Panel\\Desktop\\"), QStringLiteral("FontSmoothing")),
            QStringLiteral("2"));
}

TEST(RegistryHive, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
  RegistryHive hive;
  ASSERT_TRUE(
      hive.Write(QStringLiteral("\\Software\\Qel"), QStringLiteral("DisplayName"), QStringLiteral("one")));
  // Differs from the first write in case and in the leading backslash, yet must land on the same
  // entry: the value becomes "two" while the stored spelling stays "DisplayName".
  ASSERT_TRUE(
      hive.Write(QStringLiteral("SOFTWARE\\QEL"), QStringLiteral("DISPLAYNAME"), QStringLiteral("two")));
  EXPECT_EQ(hive.Read(QStringLiteral("software\\qel"), QStringLiteral("displayname")), QStringLiteral("two"));
  EXPECT_EQ(hive.ValueNames(QStringLiteral("Software\\Qel")), QStringList{QStringLiteral("DisplayName")});
  EXPECT_TRUE(hive.Serialize().contains("[Software\\Qel]\nDisplayName=two\n"));
  EXPECT_FALSE(hive.Read(QStringLiteral("Software\\Qel"), QStringLiteral("Other")).has_value());
  // Writing to Software\Qel does not make its parent a key of its own.
  EXPECT_FALSE(hive.KeyExists(QStringLiteral("Software")));
  EXPECT_FALSE(hive.Write(QStringLiteral("Software\nQel"), QStringLiteral("x"), QStringLiteral("y")))
      << "a key is one line of the file";
}

// The match has to stop at a backslash: A\B\C lies below A\B, while A\BC merely begins with the
// same letters and must survive.
TEST(RegistryHive, DeletingAKeyTakesItsSubKeysButNotItsNeighbours) {
  RegistryHive hive;
  ASSERT_TRUE(hive.Write(QStringLiteral("A\\B"), QStringLiteral("v"), QStringLiteral("1")));
  ASSERT_TRUE(hive.Write(QStringLiteral("A\\B\\C"), QStringLiteral("v"), QStringLiteral("2")));
  ASSERT_TRUE(hive.Write(QStringLiteral("A\\BC"), QStringLiteral("v"), QStringLiteral("3")));
  EXPECT_TRUE(hive.DeleteKey(QStringLiteral("\\a\\b")));
  EXPECT_FALSE(hive.KeyExists(QStringLiteral("A\\B")));
  EXPECT_FALSE(hive.KeyExists(QStringLiteral("A\\B\\C")));
  EXPECT_TRUE(hive.KeyExists(QStringLiteral("A\\BC")));
  // The hive answers false when there is nothing left to delete.
  EXPECT_FALSE(hive.DeleteKey(QStringLiteral("A\\B")));
}

TEST(IniRegistryStore, HivesAreSeparateFilesAndAMissingFolderReadsEmpty) {
  QTemporaryDir dir;
  // The folder does not exist yet. Reading from it finds nothing and is no error, and the first
  // write creates it.
  IniRegistryStore store(dir.filePath(QStringLiteral("not/yet")));
  EXPECT_FALSE(store.KeyExists(RegistryRoot::CurrentUser, kKey));
  ASSERT_TRUE(store.WriteString(RegistryRoot::LocalMachine, kKey, QStringLiteral("InstallPath"),
                                QStringLiteral("/x/")));
  EXPECT_FALSE(store.ReadString(RegistryRoot::CurrentUser, kKey, QStringLiteral("InstallPath")).has_value());
  EXPECT_EQ(store.ReadString(RegistryRoot::LocalMachine, kKey, QStringLiteral("InstallPath")),
            QStringLiteral("/x/"));
  EXPECT_TRUE(QFile::exists(store.HiveFile(RegistryRoot::LocalMachine)));
  EXPECT_TRUE(store.HiveFile(RegistryRoot::LocalMachine).endsWith(QStringLiteral("/HKEY_LOCAL_MACHINE.ini")));
  ASSERT_TRUE(store.DeleteKey(RegistryRoot::LocalMachine, kKey));
  EXPECT_FALSE(store.KeyExists(RegistryRoot::LocalMachine, kKey));
  // Unlike the hive, the store counts deleting a key that was never there as success, so a caller
  // can clean up without asking first.
  EXPECT_TRUE(store.DeleteKey(RegistryRoot::LocalMachine, QStringLiteral("\\Never\\There")));
}

TEST(IniRegistryStore, ANewProcessReadsWhatTheLastOneWrote) {
  QTemporaryDir dir;
  const QString probe = QStringLiteral(QEL_REGISTRY_PROBE);
  // Puts the store's folder in front of the arguments, runs the helper to its end and returns its
  // exit code. Because the helper has ended before the next step, whatever is read afterwards must
  // have come from the file.
  const auto run = [&](const QStringList& args, QByteArray* out = nullptr) {
    QProcess process;
    process.start(probe, QStringList{dir.path()} + args);
    EXPECT_TRUE(process.waitForFinished(10000));
    if (out) *out = process.readAllStandardOutput();
    return process.exitCode();
  };
  // Backslashes, quotes and a line break have to survive both the command line and the line-based
  // file.
  const QString value = QStringLiteral("C:\\Bible\\QelDel.Exe \"Lumvera Bible\"\nsecond line");
  ASSERT_EQ(
      run({QStringLiteral("write"), QStringLiteral("HKCU"), kKey, QStringLiteral("UninstallString"), value}),
      0);

  // This process reads what the first wrote, then writes for a third to read.
  IniRegistryStore store(dir.path());
  // Asks in lower case for a name the other process wrote as UninstallString, so case is ignored
  // across processes too.
  EXPECT_EQ(store.ReadString(RegistryRoot::CurrentUser, kKey, QStringLiteral("uninstallstring")), value);
  ASSERT_TRUE(store.WriteString(RegistryRoot::CurrentUser, kKey, QStringLiteral("DisplayName"),
                                QStringLiteral("Qel")));

  QByteArray out;
  ASSERT_EQ(run({QStringLiteral("read"), QStringLiteral("HKCU"), kKey, QStringLiteral("DisplayName")}, &out),
            0);
  EXPECT_EQ(out, QByteArray("Qel"));
  ASSERT_EQ(
      run({QStringLiteral("read"), QStringLiteral("HKCU"), kKey, QStringLiteral("UninstallString")}, &out),
      0);
  EXPECT_EQ(QString::fromUtf8(out), value);
  // DisplayName was written under HKCU only; the helper exits with 1 when it finds no value.
  EXPECT_NE(run({QStringLiteral("read"), QStringLiteral("HKLM"), kKey, QStringLiteral("DisplayName")}), 0);
}
