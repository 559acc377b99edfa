// The English lexicon entry under an entry of a literal-translation lexicon.
#include "converters/CnvtInt.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <memory>

#include "compiler/SystemTools.h"
#include "core/StrngLst.h"
#include "tests/converters/NoteSetFixture.h"

namespace {

class EnglishLexicons : public NoteSetTest {};

// The module's name decides which English lexicon is used: _LitHeb leads to HebEng and _litgrk to
// GrkEng. The entry with the same number is added below a "\+" line. Where either module or the
// note is missing, the lines must come back unchanged.
TEST_F(EnglishLexicons, ALiteralLexiconsEntryGetsTheEnglishEntryOfItsLanguage) {
  const TNotePtr litHeb = Add(QStringLiteral("_LitHeb"), mcHebrew);
  const TNotePtr litGrk = Add(QStringLiteral("_litgrk"), mcGreek);
  const TNotePtr other = Add(QStringLiteral("Lexicon"), mcHebrew);
  const QStringList entry{QStringLiteral("430 as rendered")};
  QStringList lines = entry;
  // This call has to come before HebEng is added, because it covers a library that has the literal
  // lexicon but no English one.
  AppendEnglishLexicons(HEB, litHeb, 430, lines);
  EXPECT_EQ(lines, entry) << "no English lexicon";

  const TNotePtr hebEng = Add(QStringLiteral("HebEng"), mcHebrew);
  const TNotePtr grkEng = Add(QStringLiteral("GrkEng"), mcGreek);
  Write(HEB, hebEng, 430, {QStringLiteral("God, gods.")});
  Write(GRK, grkEng, 26, {QStringLiteral("Love, charity.")});
  // Reads the entry back through NoteRead, so the expected text is what the note set returns and
  // not what was written into it.
  const auto english = [](uint8_t noteType, TNotePtr module, int32_t number) {
    QStringList note;
    EXPECT_TRUE(NoteRead(noteType, module, number, note));
    return note;
  };
  // The last two cases guard the choice by name: HebEng must not have its own entry added to it a
  // second time, and 40 is a number under which no module was added here.
  const struct {
    const char* what;
    uint8_t noteType;
    TNotePtr module;
    int32_t number;
    QStringList added;
  } cases[] = {
      {"Hebrew", HEB, litHeb, 430, QStringList{QStringLiteral("\\+")} + english(HEB, hebEng, 430)},
      {"Greek, the name in any case", GRK, litGrk, 26,
       QStringList{QStringLiteral("\\+")} + english(GRK, grkEng, 26)},
      {"a note the English lexicon lacks", HEB, litHeb, 431, {}},
      {"another lexicon", HEB, other, 430, {}},
      {"the English lexicon itself", HEB, hebEng, 430, {}},
      {"no such module", HEB, 40, 430, {}},
  };
  // Without this check the Hebrew case could pass on an empty note, as the expected and the added
  // lines would both be just the "\+" line.
  ASSERT_TRUE(cases[0].added.join(QLatin1Char('|')).contains(QStringLiteral("God, gods.")));
  for (const auto& c : cases) {
    // The function appends to the list it is given, so each case has to start again from the
    // single original line.
    lines = entry;
    // Places the catalogue on a known module first. The call has to look up other modules by name,
    // and a caller walking through the catalogue would lose its place if the position were not
    // restored.
    ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("Lexicon")));
    const auto cursor = BibleCtl->GetModuleHandle();
    AppendEnglishLexicons(c.noteType, c.module, c.number, lines);
    EXPECT_EQ(lines, entry + c.added) << c.what;
    EXPECT_EQ(BibleCtl->GetModuleHandle(), cursor) << c.what << ": the catalogue's cursor is kept";
    BibleCtl->EndAccess();
  }
}

}  // namespace

// ---- The Hebrew interlinear converter -----------------------------------------

namespace {

// The export has curly quotation marks around the literal translation, and these must arrive as
// single characters for the quote check to pair them.
QString U(const char* text) {
  return QString::fromUtf8(text);
}

// A line of "Int.Txt": the reduced line padded to 50 characters, then the
// verse it came from.
QString IntLine(const char* form, const char* reference) {
  // Padding never shortens, so a form longer than 50 characters would push the reference to the
  // right. "0430 God \^Myhla\^ \^Myhla\^" has 28 characters and gets 22 blanks before " #".
  return U(form).leftJustified(50) + QStringLiteral(" #") + U(reference);
}

// Gives each converter test its own tools object, reached through the global SystemTools, and an
// empty store of parsings. The parsings are cleared before and after, because they outlive a
// single test and names loaded by one would otherwise show up in the next.
class InterlinearConverter : public NoteSetTest {
 protected:
  void SetUp() override {
    NoteSetTest::SetUp();
    ClearParsings();
    tools_ = std::make_unique<TSystemTools>();
    SystemTools = tools_.get();
  }
  void TearDown() override {
    // The global pointer is reset before the object it points to is destroyed, so it never refers
    // to a dead object.
    SystemTools = nullptr;
    tools_.reset();
    ClearParsings();
    NoteSetTest::TearDown();
  }
  // The export of two notes: Genesis 1:1 with a footnote and a variant
  // reading, Psalm 150:1 with Hallelujah, a pointed article, a prefix left
  // over, a note line and quotation marks around the literal translation.
  static QStringList Export() {
    return {U("$$$ Ge 1:1 <2024/01/02 10:00>"),
            U("\\^tyHar:Wb\\^ in \\@the\\@ beginning 7225 {the first}"),
            U("\\^arAb\\^ created 1254 8804"),
            U("\\^MyhAla\\^ God 430"),
            U("\\^Myms:h:w\\^ and the heavens 8064 [\\^Ura:h:w\\^ and the earth 776]"),
            U("\\&\\&"),
            U("In \\@the\\@ beginning 7225 God 430 created 1254 8804."),
            U("$$$ Ps 150:1 <2024/01/03 10:00>"),
            U("\\^hy:wllh\\^ praise ye the LORD 1984 8761 3050"),
            U("\\^MwFy:Bb\\^ in the day 3117"),
            U("\\^Ura:h\\^ %the earth 776"),
            U("\\&"),
            U("\\!(Selah)"),
            U("\\^la\\^ God 410"),
            U("\\&\\&"),
            U("“Praise ye the LORD 1984 8761 3050 in the day 3117 %the earth 776"),
            U("\\!(Selah)"),
            U("!!for God 410.”")};
  }
  // A failed ASSERT returns from this helper only and not from the test that called it. The test
  // goes on and is still marked as failed.
  static void WriteFile(const QString& name, const QStringList& lines) {
    ASSERT_TRUE(SaveToFile(lines, UDPath + name));
  }
  static QStringList ReadFile(const QString& name) {
    QStringList lines;
    // A file that cannot be read gives this marker, so that comparing with an empty list proves
    // that the file exists and has no lines.
    if (!LoadFromFile(lines, UDPath + name)) return {QStringLiteral("(missing)")};
    return lines;
  }
  static bool Exists(const char* name) { return QFile::exists(UDPath + QLatin1String(name)); }
  // The same form as the dates in the note headers, but without the time.
  static QString Today() { return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")); }

  // Owns the object; SystemTools only borrows it between SetUp and TearDown.
  std::unique_ptr<TSystemTools> tools_;
};

TEST_F(InterlinearConverter, TheExportBecomesLiteralTranslationStemListAndLexicon) {
  const TNotePtr hebEng = Add(QStringLiteral("_HebEng"), mcHebrew);
  // Code 8761 belongs to the verb of Ps 150:1. Its sorted entry in Lex.Txt carries the name from
  // this note as an extra tag, whereas 1254 8804, whose code has no note here, carries none.
  Write(HEB, hebEng, 8761, {QStringLiteral("8761 Piel_Imperative , Count 500")});
  WriteFile(QStringLiteral("_Interlinear.Exp"), Export());
  // Genesis 1:1 is dated one day earlier and so escapes the check against its literal translation.
  // Without this file that note would be checked and the run would end with one problem.
  WriteFile(QStringLiteral("_LastDate.Chk"), {QStringLiteral("2024/01/03")});

  // The result is the number of problems found, so 0 means that the lists were written.
  EXPECT_EQ(ConvertHebrewInterlinearWords(), 0);
  EXPECT_EQ(ReadFile(QStringLiteral("Errors.Txt")), QStringList())
      << "Genesis 1:1 is older than the last run";
  EXPECT_EQ(ReadFile(QStringLiteral("_LastDate.Chk")), QStringList{Today()});
  EXPECT_EQ(ReadFile(QStringLiteral("Articles.Txt")),
            QStringList{U("Ps 150:1 2 \\^MwFy:Bb\\^ in the day 3117 <--Missing %the/%those")});
  // The word lines and the "\&\&" line are gone, and the marks that served the check are removed
  // from the text: "%the" becomes "the" and "!!for" becomes "for". Italic markers and the Selah
  // line stay.
  EXPECT_EQ(ReadFile(QStringLiteral("_Literal.Exp")),
            (QStringList{U("$$$ Ge 1:1 <2024/01/02 10:00>"),
                         U("In \\@the\\@ beginning 7225 God 430 created 1254 8804."),
                         U("$$$ Ps 150:1 <2024/01/03 10:00>"),
                         U("“Praise ye the LORD 1984 8761 3050 in the day 3117 the earth 776"),
                         U("\\!(Selah)"), U("for God 410.”")}));
  // The vowel signs are gone, so "MwFy:Bb" is listed as "Mwy:b". Its English keeps "the" because
  // the word was not written "%the", the same line that Articles.Txt reports. The Hallelujah line
  // gives two entries, 1984 with its code and 3050 as "Jah". The h left in "Ura:h" is flagged, as
  // only "%the" stood there.
  EXPECT_EQ(ReadFile(QStringLiteral("Int.Txt")),
            (QStringList{IntLine("0410 God \\^la\\^ \\^la\\^", "Ps 150:1"),
                         IntLine("0430 God \\^Myhla\\^ \\^Myhla\\^", "Ge 1:1"),
                         IntLine("0776 earth \\^Ura:h\\^ \\^Ura:h\\^", "Ps 150:1") + U(" *** Invalid Prefix"),
                         IntLine("0776 earth \\^Ura\\^ \\^Ura:h:w\\^", "Ge 1:1"),
                         IntLine("1254 8804 created \\^arb\\^ \\^arb\\^", "Ge 1:1"),
                         IntLine("1984 8761 praise \\^wllh\\^ \\^wllh\\^", "Ps 150:1"),
                         IntLine("3050 Jah \\^hy\\^ \\^hy\\^", "Ps 150:1"),
                         IntLine("3117 the day \\^Mwy\\^ \\^Mwy:b\\^", "Ps 150:1"),
                         IntLine("7225 beginning \\^tyar\\^ \\^tyar:b\\^", "Ge 1:1"),
                         IntLine("8064 heavens \\^Myms\\^ \\^Myms:h:w\\^", "Ge 1:1"),
                         U("Invalid Suffix Count: 1")}));
  // The current chapter's entries keep their verse and come again at the end.
  EXPECT_EQ(ReadFile(QStringLiteral("Lex.Txt")),
            (QStringList{U("0410 God //#Ps 150:1//"), U("0430 God"), U("0776 earth (2)"),
                         U("1254 8804 created"), U("1984 8761 praise //#Ps 150:1// //Piel Imperative"),
                         U("3050 Jah //#Ps 150:1//"), U("3117 the day //#Ps 150:1//"), U("7225 beginning"),
                         U("8064 heavens"), U("0410 God //#Ps 150:1//"), U("1984 8761 praise //#Ps 150:1//"),
                         U("3050 Jah //#Ps 150:1//"), U("3117 the day //#Ps 150:1//")}));
  const QStringList lexicon = ReadFile(QStringLiteral("_LitHeb.Exp"));
  const QStringList start{U("$$$ 00410"),
                          U("\\="),
                          U("God //#Ps 150:1//"),
                          U("$$$ 00430"),
                          U("\\="),
                          U("God"),
                          U("$$$ 00776"),
                          U("\\="),
                          U("earth (2)"),
                          U("$$$ 01254"),
                          U("\\="),
                          U("Qal Perfect"),
                          U("8804 created"),
                          U("$$$ 01984"),
                          U("\\="),
                          U("Piel Imperative"),
                          U("8761 praise //#Ps 150:1// //Piel Imperative")};
  // Only the beginning is compared, which covers a plain noun, a counted entry and two verbs with
  // their parsing headings.
  EXPECT_EQ(lexicon.mid(0, start.size()), start);
  // The entries of the current chapter come a second time at the end of Lex.Txt, so their numbers
  // get a second header here.
  EXPECT_EQ(lexicon.count(U("$$$ 03050")), 2);
  EXPECT_TRUE(tools_->LogLines().join(u'|').contains(U("Interlinear lexicon written to ")))
      << tools_->LogLines().join(u'|').toStdString();
}

// There is no _LastDate.Chk, so no note counts as older than the last run and Genesis 1:1 is
// checked as well.
TEST_F(InterlinearConverter, AFirstRunChecksEveryNoteAndAMismatchKeepsTheListsUnwritten) {
  WriteFile(QStringLiteral("_Interlinear.Exp"), Export());
  EXPECT_EQ(ConvertHebrewInterlinearWords(), 1);
  const QString errors = UDPath + QStringLiteral("Errors.Txt");
  EXPECT_EQ(ReadFile(QStringLiteral("Errors.Txt")),
            QStringList{U("$$$ Ge 1:1 Unmatched Item in Interlinear: and the earth 776")})
      << "the variant reading's words stand after the line's last Hebrew word";
  // The date is written although a problem was found, unlike after a quotation error, and from
  // then on Genesis 1:1 counts as older than the last run.
  EXPECT_EQ(ReadFile(QStringLiteral("_LastDate.Chk")), QStringList{Today()});
  EXPECT_TRUE(Exists("Articles.Txt"));
  for (const char* name : {"_Literal.Exp", "Int.Txt", "Lex.Txt", "_LitHeb.Exp"})
    EXPECT_FALSE(Exists(name)) << name;
  EXPECT_TRUE(tools_->LogLines().join(u'|').contains(U("1 interlinear problems listed in ") + errors))
      << tools_->LogLines().join(u'|').toStdString();
}

TEST_F(InterlinearConverter, AQuotationProblemStopsTheRunAfterTheCheck) {
  QStringList source = Export();
  // Dropping the closing mark from the last line leaves the one before "Praise" open in the last
  // chapter, which is the chapter whose quotes are counted.
  source.last() = U("!!for God 410.");
  WriteFile(QStringLiteral("_Interlinear.Exp"), source);
  EXPECT_EQ(ConvertHebrewInterlinearWords(), 1);
  // Genesis 1:1 would fail the word check here too, for want of a last date. That its message is
  // absent shows that the run ends before the translations are compared.
  EXPECT_EQ(ReadFile(QStringLiteral("Errors.Txt")),
            QStringList{U("Unmatched double quotes: Ps 150:1 Ge 1:1")});
  EXPECT_TRUE(Exists("Articles.Txt"));
  // The date file is among the missing ones, so a run stopped by quotes does not move the date on,
  // while Articles.Txt is already written by then.
  for (const char* name : {"_LastDate.Chk", "_Literal.Exp", "Int.Txt", "Lex.Txt", "_LitHeb.Exp"})
    EXPECT_FALSE(Exists(name)) << name;
}

TEST_F(InterlinearConverter, WithoutTheExportNothingIsWritten) {
  // A negative result sets a missing export apart from a count of problems. The three patterns in
  // the listing below cover the endings of all the files the other tests look for, Errors.Txt and
  // the date file included.
  EXPECT_EQ(ConvertHebrewInterlinearWords(), -1);
  EXPECT_TRUE(
      QDir(UDPath)
          .entryList({QStringLiteral("*.Txt"), QStringLiteral("*.Exp"), QStringLiteral("*.Chk")}, QDir::Files)
          .isEmpty());
  EXPECT_TRUE(
      tools_->LogLines().join(u'|').contains(U("Unable to read file: ") + UDPath + U("_Interlinear.Exp")))
      << tools_->LogLines().join(u'|').toStdString();
}

}  // namespace
