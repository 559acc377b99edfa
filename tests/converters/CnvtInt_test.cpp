// The English lexicon entry under an entry of a literal-translation lexicon.
#include "converters/CnvtInt.h"

#include "tests/converters/NoteSetFixture.h"

namespace {

class EnglishLexicons : public NoteSetTest {};

TEST_F(EnglishLexicons, ALiteralLexiconsEntryGetsTheEnglishEntryOfItsLanguage) {
  const TNotePtr litHeb = Add(QStringLiteral("_LitHeb"), mcHebrew);
  const TNotePtr litGrk = Add(QStringLiteral("_litgrk"), mcGreek);
  const TNotePtr other = Add(QStringLiteral("Lexicon"), mcHebrew);
  const QStringList entry{QStringLiteral("430 as rendered")};
  QStringList lines = entry;
  AppendEnglishLexicons(HEB, litHeb, 430, lines);
  EXPECT_EQ(lines, entry) << "no English lexicon";

  const TNotePtr hebEng = Add(QStringLiteral("HebEng"), mcHebrew);
  const TNotePtr grkEng = Add(QStringLiteral("GrkEng"), mcGreek);
  Write(HEB, hebEng, 430, {QStringLiteral("God, gods.")});
  Write(GRK, grkEng, 26, {QStringLiteral("Love, charity.")});
  const auto english = [](uint8_t noteType, TNotePtr module, int32_t number) {
    QStringList note;
    EXPECT_TRUE(NoteRead(noteType, module, number, note));
    return note;
  };
  const struct {
    const char* what;
    uint8_t noteType;
    TNotePtr module;
    int32_t number;
    QStringList added;
  } cases[] = {
      {"Hebrew", HEB, litHeb, 430, QStringList{QStringLiteral("\\+")} + english(HEB, hebEng, 430)},
      {"Greek, the name in any case", GRK, litGrk, 26, QStringList{QStringLiteral("\\+")} + english(GRK, grkEng, 26)},
      {"a note the English lexicon lacks", HEB, litHeb, 431, {}},
      {"another lexicon", HEB, other, 430, {}},
      {"the English lexicon itself", HEB, hebEng, 430, {}},
      {"no such module", HEB, 40, 430, {}},
  };
  ASSERT_TRUE(cases[0].added.join(QLatin1Char('|')).contains(QStringLiteral("God, gods.")));
  for (const auto& c : cases) {
    lines = entry;
    ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("Lexicon")));
    const auto cursor = BibleCtl->GetModuleHandle();
    AppendEnglishLexicons(c.noteType, c.module, c.number, lines);
    EXPECT_EQ(lines, entry + c.added) << c.what;
    EXPECT_EQ(BibleCtl->GetModuleHandle(), cursor) << c.what << ": the catalogue's cursor is kept";
    BibleCtl->EndAccess();
  }
}

}  // namespace
