/*
 * Checks how paths written with backslashes or in another letter case are matched to what is on
 * disk. ResolvePath looks for an existing entry and returns its real spelling, while
 * ResolveForCreation matches only the folders and keeps the file name as given. The tests build
 * small trees in temporary folders, and some rely on a file system that tells upper from lower
 * case.
 */
#include "platform/PathResolver.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Makes an empty file. The folder must exist already, and a failed assertion leaves only this
// helper, not the calling test.
void Touch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
}  // namespace

TEST(PathResolver, StoredPathsUseBackslashes) {
  EXPECT_EQ(Platform::FromStoredPath(QStringLiteral("Bible\\Kjv\\Text.Dat")),
            QStringLiteral("Bible/Kjv/Text.Dat"));
  EXPECT_EQ(Platform::ToStoredPath(QStringLiteral("Bible/Kjv/")), QStringLiteral("Bible\\Kjv\\"));
}

TEST(PathResolver, FindsAnySpellingOnDisk) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("bible/KJV")));
  Touch(dir.filePath(QStringLiteral("bible/KJV/text.dat")));
  Touch(dir.filePath(QStringLiteral("bible/KJV/TEXTNDX.DAT")));

  const QString base = dir.path();
  EXPECT_EQ(Platform::ResolvePath(base + QStringLiteral("\\Bible\\Kjv\\Text.Dat")),
            base + QStringLiteral("/bible/KJV/text.dat"));
  EXPECT_EQ(Platform::ResolvePath(base + QStringLiteral("/Bible/kjv/TextNdx.Dat")),
            base + QStringLiteral("/bible/KJV/TEXTNDX.DAT"));
  // A folder counts as existing too, even with a slash at the end.
  EXPECT_TRUE(Platform::PathExistsAnyCase(base + QStringLiteral("/BIBLE/kjv/")));
  // Missing: comes back as given, so the caller can create it with our spelling.
  EXPECT_EQ(Platform::ResolvePath(base + QStringLiteral("/Bible/Kjv/Tokens.Dat")),
            base + QStringLiteral("/Bible/Kjv/Tokens.Dat"));
  EXPECT_FALSE(Platform::PathExistsAnyCase(base + QStringLiteral("/Bible/Kjv/Tokens.Dat")));
}

TEST(PathResolver, ExactSpellingWinsOverOtherCases) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  Touch(dir.filePath(QStringLiteral("a.txt")));
  Touch(dir.filePath(QStringLiteral("A.txt")));
  EXPECT_EQ(Platform::ResolvePath(dir.filePath(QStringLiteral("A.txt"))),
            dir.filePath(QStringLiteral("A.txt")));
  // Neither file matches this spelling exactly and both match without regard to case; the expected
  // choice is A.txt.
  EXPECT_EQ(Platform::ResolvePath(dir.filePath(QStringLiteral("a.TXT"))),
            dir.filePath(QStringLiteral("A.txt")));
}

TEST(PathResolver, ResolveForCreationKeepsTheNameAsGiven) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("BIBLE")));
  Touch(dir.filePath(QStringLiteral("BIBLE/TEXT.DAT")));
  // The folder takes its spelling from disk, but Text.Dat stays as given although TEXT.DAT is
  // there.
  EXPECT_EQ(Platform::ResolveForCreation(dir.path() + QStringLiteral("\\Bible\\Text.Dat")),
            dir.path() + QStringLiteral("/BIBLE/Text.Dat"));
  EXPECT_EQ(Platform::ResolveForCreation(QStringLiteral("Name.Dat")), QStringLiteral("Name.Dat"));
}

TEST(PathResolver, ResolveForCreationFindsTheFoldersThatExist) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("bible/KJV")));
  Touch(dir.filePath(QStringLiteral("bible/KJV/text.dat")));
  const QString base = dir.path();
  // Matching stops at the first folder that is missing: in the second case BIBLE becomes bible,
  // New is not found, and the rest stays as given with its backslashes turned.
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("/Bible/Kjv/Tokens.Dat"), QStringLiteral("/bible/KJV/Tokens.Dat")},
      {QStringLiteral("\\BIBLE\\New\\Sub\\Notes.Txt"), QStringLiteral("/bible/New/Sub/Notes.Txt")},
      {QStringLiteral("/Bible/Kjv/Text.Dat"), QStringLiteral("/bible/KJV/Text.Dat")},
      {QStringLiteral("/Other/x"), QStringLiteral("/Other/x")},
  };
  for (const auto& [given, expected] : cases) {
    EXPECT_EQ(Platform::ResolveForCreation(base + given), base + expected) << given.toStdString();
  }
}
