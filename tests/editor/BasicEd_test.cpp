/*
 * Checks the lookup that names the consolidated data file of a note set, or gives an empty string
 * when there is no file, no such set or no catalogue.
 */
#include "editor/BasicEd.h"

#include <gtest/gtest.h>

#include "tests/modules/CatalogueFixture.h"

TEST_F(CatalogueTest, ANoteSetIsConsolidatedWhenItsDataFileIsThere) {
  BibleCtl = std::make_unique<TBibleCtl>();
  AddBible(*BibleCtl);
  Add(*BibleCtl, QStringLiteral("_Sermons_2010"), mcBook, UDPath + QStringLiteral("Sermons"));
  const QString folder = UDPath + QStringLiteral("Sermons00/");
  QDir().mkpath(folder);
  BibleCtl->SetModuleHandle(0);

  EXPECT_EQ(IsNoteConsolidated(QStringLiteral("_Sermons_2010")), QString());
  ASSERT_TRUE(TestSupport::WriteAll(folder + QStringLiteral("Sermons.dat"), "x"));
  EXPECT_EQ(IsNoteConsolidated(QStringLiteral("_Sermons_2010")),
            QStringLiteral("Sermons.dat"));  // cut at "_"
  // With both files there the full name wins over the cut one, and the answer keeps the letter
  // case that was asked for.
  ASSERT_TRUE(TestSupport::WriteAll(folder + QStringLiteral("Sermons_2010.dat"), "x"));
  EXPECT_EQ(IsNoteConsolidated(QStringLiteral("_sermons_2010")), QStringLiteral("sermons_2010.dat"));
  EXPECT_EQ(IsNoteConsolidated(QStringLiteral("Unknown")), QString());
  EXPECT_EQ(BibleCtl->GetModuleHandle(), 0);
  FinalBibleCtl();
  EXPECT_EQ(IsNoteConsolidated(QStringLiteral("_Sermons_2010")), QString());
}
