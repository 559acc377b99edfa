// The markup table prepared for a kind of window.
#include "display/Common.h"

#include <gtest/gtest.h>

#include "core/MdiLink.h"
#include "modules/DLLCalls.h"
#include "tests/support/FakeNoteCatalogue.h"

namespace {

TEST(HyperTextKinds, SelectionMasks) {
  struct Case {
    uint8_t kind, flag;
    int32_t codePage;
    uint16_t mask;
  };
  // The mask starts from a base for the kind, gains 0x900, gains 0x80 when the flag is set and
  // loses 0x10 for code page 4. Kind 0 gives 0x3A | 0x900 | 0x80 = 0x9BA, less 0x10 = 0x9AA. Kind
  // 9 takes none of these steps.
  const Case cases[] = {
      {0, 1, 4, 0x9AA},  // 58 with 0x900 and 0x80, without 0x10 (Greek)
      {3, 1, 0, 0x9B8},  // 184 holds 0x80 already
      {3, 0, 0, 0x9B8},  {4, 0, 0, 0x900}, {5, 0, 0, 0x90A}, {9, 1, 4, 1024},  // kind 9 as it stands
      {12, 0, 0, 0x900},  // an unknown kind has base mask 0
  };
  for (const Case& c : cases) EXPECT_EQ(HTXTBOXMask(c.kind, c.flag, c.codePage), c.mask) << int(c.kind);
}

TEST(HyperTextKinds, PreparingRecordsTheKindAndSelects) {
  TestSupport::FakeNoteCatalogue catalogue;
  TNoteModule greek;
  greek.noteType = GRK;
  greek.notePtr = 0;
  greek.abbreviation = QStringLiteral("Grk");
  // HTXTBOX is given only a type and a pointer, so code page 4 has to come from this entry; the
  // mask then matches the first case above.
  greek.codePage = 4;
  catalogue.modules.push_back(greek);
  TestSupport::ScopedNoteCatalogue scope(&catalogue);
  TMdiLink link;
  InstallMdiLink(&link);
  HTXTBOX(GRK, 0, 0, 12, 10, 1);
  EXPECT_EQ(link.FHyperTextKind, 0);
  EXPECT_EQ(MarkupReps.selectionMask, 0x9AA);
  EXPECT_GE(MarkupReps.lastIndex, 0) << "the table is filled";
  HTPRT(GRK, 0);
  EXPECT_EQ(link.FHyperTextKind, kHyperTextPrint);
  EXPECT_EQ(MarkupReps.selectionMask, 4);
  // The link is a local variable and must be uninstalled before the test returns.
  InstallMdiLink(nullptr);
  HTClr();
  HTSelect(0);
}

}  // namespace

// ---- Finding a text in a text control -----------------------------------------------

#include "tests/display/RichBoxFixture.h"

namespace {

class FindLocation : public RichBoxModelTest {};

TEST_F(FindLocation, NextOccurrenceWrappingToTheStart) {
  Show({QStringLiteral("\\b1 1\\b0  In the beginning\\par "),
        QStringLiteral("\\b1 2\\b0  And the earth\\par ")});
  const int first = box.FindText(QStringLiteral("the"), 0);
  const int second = box.FindText(QStringLiteral("the"), first + 1);
  ASSERT_GT(second, first);
  // Offset 0 is not itself an occurrence, so the first match is returned. A search that starts
  // exactly on a match answers -1, which is why moving on needs first + 1. Case is ignored.
  EXPECT_EQ(FindTextLocation(QStringLiteral("the"), box, 0), first);
  EXPECT_EQ(FindTextLocation(QStringLiteral("the"), box, first + 1), second);
  EXPECT_EQ(FindTextLocation(QStringLiteral("THE"), box, second + 1), first) << "from the start again";
  EXPECT_EQ(FindTextLocation(QStringLiteral("the"), box, first), -1) << "the occurrence already there";
  EXPECT_EQ(FindTextLocation(QStringLiteral("nowhere"), box, 0), -1);
}

}  // namespace
