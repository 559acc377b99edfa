// The word count over Genesis 1:1 of the King James Version ("In the
// beginning God 430 created the heaven and the earth.").
#include "study/WordCnt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "tests/study/StudyDialogs.h"

namespace {

class WordCount : public StudyDialogs {};

TEST_F(WordCount, CountsWithAndWithoutCaseBlanksIncludedAndStrongsNumbersForANumber) {
  TWordCount dialog;
  // The leading 2 is the number of entries that follow, both of them verse 1, so the counts below
  // are twice those of a single verse.
  dialog.FormInit(VSN, 0, 0, {2, 1, 1}, QStringLiteral("the"));  // Genesis 1:1 twice
  EXPECT_EQ(dialog.SearchWord()->currentText(), QStringLiteral("the"));
  EXPECT_EQ(dialog.SearchWord()->lineEdit()->selectedText(), QStringLiteral("the")) << "typed over";
  // Matches are substrings: "in" is found in "In" and twice in "beginning", 3 per verse and 6 in
  // all. " in " finds none, because the "In" that opens the verse has no blank before it.
  const struct {
    const char* word;
    bool caseSensitive;
    const char* count;
  } cases[] = {
      {"the", false, "6"},  {"THE", false, "6"}, {"The", true, "0"},
      {"in", false, "6"},   {"In", true, "2"},   {" the ", false, "6"},
      {" in ", false, "0"}, {"430", false, "2"}, {"beginning God", false, "2"},
  };
  for (const auto& c : cases) {
    dialog.SearchWord()->setEditText(QString::fromLatin1(c.word));
    dialog.CaseSensitiveSearch()->setChecked(c.caseSensitive);
    dialog.CmdOKClick();
    EXPECT_EQ(dialog.Counts()->text(), QString::fromLatin1(c.count)) << '"' << c.word << '"';
  }
  Keep(&dialog, QStringLiteral("WordCount.png"));

  // The 2 expected here is left from the last case, "beginning God": a blank text leaves the shown
  // count as it was, so a new last case changes this number.
  dialog.SearchWord()->setEditText(QStringLiteral("   "));
  dialog.CmdOKClick();
  EXPECT_EQ(dialog.Counts()->text(), QStringLiteral("2")) << "a blank text counts nothing";

  TWordCount empty;
  empty.FormInit(VSN, 0, 0, {0}, QString());
  empty.SearchWord()->setEditText(QStringLiteral("the"));
  empty.CmdOKClick();
  EXPECT_EQ(empty.Counts()->text(), QStringLiteral("0"));
}

}  // namespace
