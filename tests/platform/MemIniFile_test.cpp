/*
 * Checks an INI file held as a list of lines: lookups, edits in place and refused writes. Each
 * test builds its own object from the same sample lines, so edits do not carry over from one test
 * to the next. The writing tests compare the whole list of lines afterwards, which shows both the
 * change and that comments, spacing and order elsewhere are kept.
 */
#include "platform/MemIniFile.h"

#include <gtest/gtest.h>

using Platform::TMemIniFile;

namespace {

// The sample is uneven on purpose of the checks: a comment before the first section, spaces around
// one equals sign, an empty value, and a value with an equals sign in it.
const QStringList kFile = {
    QStringLiteral("; written by hand"),
    QStringLiteral("[Registry]"),
    QStringLiteral("ScanForQelCD = 0"),
    QStringLiteral("LoadDefaultDesktop="),
    QString(),
    QStringLiteral("[CDOption]"),
    QStringLiteral("Audio=1"),
    QStringLiteral("Custom Key=a=b"),
    QString(),
    QStringLiteral("[Install]"),
    QStringLiteral("ScreenReader=7"),
};

TEST(MemIniFile, ReadsNamesWithoutRegardToCaseAndTrimsAroundValues) {
  const TMemIniFile ini(kFile);
  EXPECT_EQ(ini.ReadString(QStringLiteral("registry"), QStringLiteral("SCANFORQELCD")), QStringLiteral("0"));
  // Only the first equals sign parts key from value, so the second stays in the value.
  EXPECT_EQ(ini.ReadString(QStringLiteral("CDOption"), QStringLiteral("custom key")), QStringLiteral("a=b"));
  // A key that is there with an empty value is not the default.
  EXPECT_TRUE(ini.ValueExists(QStringLiteral("Registry"), QStringLiteral("LoadDefaultDesktop")));
  EXPECT_EQ(
      ini.ReadString(QStringLiteral("Registry"), QStringLiteral("LoadDefaultDesktop"), QStringLiteral("x")),
      QString());
  EXPECT_EQ(ini.ReadString(QStringLiteral("Registry"), QStringLiteral("Missing"), QStringLiteral("x")),
            QStringLiteral("x"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("Nowhere"), QStringLiteral("Audio"), QStringLiteral("x")),
            QStringLiteral("x"));
  // Booleans: any number but 0 is true; a value that is no number is the default.
  EXPECT_TRUE(ini.ReadBool(QStringLiteral("Install"), QStringLiteral("ScreenReader"), false));
  // The default is the opposite of the expected result, so the answer must come from the stored 0.
  EXPECT_FALSE(ini.ReadBool(QStringLiteral("Registry"), QStringLiteral("ScanForQelCD"), true));
  // Here the value is a=b, which is no number, so the default of true comes back.
  EXPECT_TRUE(ini.ReadBool(QStringLiteral("CDOption"), QStringLiteral("Custom Key"), true));
  EXPECT_EQ(ini.ReadSections(),
            (QStringList{QStringLiteral("Registry"), QStringLiteral("CDOption"), QStringLiteral("Install")}));
  EXPECT_EQ(ini.ReadSection(QStringLiteral("cdoption")),
            (QStringList{QStringLiteral("Audio"), QStringLiteral("Custom Key")}));
}

TEST(MemIniFile, WritesInPlaceAndKeepsEverythingElse) {
  TMemIniFile ini(kFile);
  ASSERT_TRUE(
      ini.WriteString(QStringLiteral("REGISTRY"), QStringLiteral("scanforqelcd"), QStringLiteral("1")));
  ASSERT_TRUE(ini.WriteString(QStringLiteral("Registry"), QStringLiteral("RebuildSystemLibrary"),
                              QStringLiteral("1")));
  // The section does not exist yet: it is added at the end, after an empty line.
  ASSERT_TRUE(ini.WriteBool(QStringLiteral("Configure"), QStringLiteral("DoNotShowSplashMenu"), true));
  const QStringList expected = {
      QStringLiteral("; written by hand"),
      QStringLiteral("[Registry]"),
      QStringLiteral("ScanForQelCD=1"),  // the first spelling of the key stays
      QStringLiteral("LoadDefaultDesktop="),
      QStringLiteral("RebuildSystemLibrary=1"),  // before the empty line that parts the sections
      QString(),
      QStringLiteral("[CDOption]"),
      QStringLiteral("Audio=1"),
      QStringLiteral("Custom Key=a=b"),
      QString(),
      QStringLiteral("[Install]"),
      QStringLiteral("ScreenReader=7"),
      QString(),
      QStringLiteral("[Configure]"),
      QStringLiteral("DoNotShowSplashMenu=1"),
  };
  EXPECT_EQ(ini.Lines(), expected);
}

TEST(MemIniFile, EraseSectionAndDeleteKeyTouchOnlyTheirLines) {
  TMemIniFile ini(kFile);
  // The section goes with its header and one empty line, so a single empty line still parts
  // Registry from Install.
  ini.EraseSection(QStringLiteral("cdoption"));
  ini.DeleteKey(QStringLiteral("Registry"), QStringLiteral("LoadDefaultDesktop"));
  EXPECT_EQ(ini.Lines(), (QStringList{QStringLiteral("; written by hand"), QStringLiteral("[Registry]"),
                                      QStringLiteral("ScanForQelCD = 0"), QString(),
                                      QStringLiteral("[Install]"), QStringLiteral("ScreenReader=7")}));
  EXPECT_FALSE(ini.SectionExists(QStringLiteral("CDOption")));
}

TEST(MemIniFile, RefusesNamesAndValuesThatWouldChangeTheFileStructure) {
  TMemIniFile ini(kFile);
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } refused[] = {
      {"Registry", "Key", "one\ntwo"},  // a value that would add a line
      {"Registry", "A=B", "1"},         // a key that would read back as another
      {"Registry", "", "1"},           {"Registry", "[Install]", "1"},  // a key that would start a section
      {"Reg]istry", "Key", "1"},       {"Registry", "; note", "1"},
  };
  // Each write must report failure, and the comparison after the loop shows that none of them left
  // a partial change behind.
  for (const auto& c : refused) {
    EXPECT_FALSE(
        ini.WriteString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.value)))
        << c.section << "/" << c.key;
  }
  EXPECT_EQ(ini.Lines(), kFile);
}

}  // namespace
