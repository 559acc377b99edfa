// The clean-up of the sermon collection's scanned text: spellings, the
// reader's hyphen list and its proposals, scanning errors and dashes.
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "converters/Sermonix.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "tests/core/ErrorCapture.h"

namespace {

// Needs no engine or catalogue, only a user folder of its own: the formatter reads and writes the
// hyphen list under UDPath, so each test starts without one.
class SermonixText : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    saved_ = UDPath;
    UDPath = folder_.path() + QLatin1Char('/');
  }
  void TearDown() override { UDPath = saved_; }
  // The file name is spelled this way on purpose of matching: the tests must open the very file
  // that FormatSermonixHyphens writes.
  static QString ListFile() { return UDPath + QStringLiteral("Hypens.Lst"); }
  // A list that cannot be loaded comes back empty, the same as one without entries.
  static QStringList List() {
    QStringList list;
    if (!LoadFromFile(list, ListFile())) return {};
    return list;
  }

  ErrorCapture capture_;
  QTemporaryDir folder_;
  QString saved_;
};

TEST_F(SermonixText, SpellingsActLongestFirstAndMarkWhatNeedsReview) {
  // "practiced" becomes "practised" without a mark while "practice" gets one. Were the shorter
  // word handled first, the longer one would end up with a mark in its middle. The two underscores
  // take the blanks around them along when they become a dash.
  QStringList lines = {"He practiced the practice of Sabbath-school by the waggon.",
                       "‘Tis so, and it is ‘tis here; they exult and contemn.",
                       "He is practicing; the Brethren and sisters came __ late."};
  FormatSermonixHyphens(lines, false);
  EXPECT_EQ(lines.join(u'|').toStdString(),
            QStringList({"He practised the practice* of Sunday School by the wagon*.",
                         "’Tis so, and it is ’tis here; they exalt* and condemn*.",
                         "He is practising; the Brothers and sisters came—late."})
                .join(u'|')
                .toStdString());
}

TEST_F(SermonixText, AFormattedSermonGetsOnlyTheQuotationMarksUnlessForced) {
  // The title between "\\$" marks on the first line is what makes the text count as formatted. The
  // dash is still made, but the spelling stays and no hyphen list is written until the call is
  // forced.
  const QStringList sermon = {"\\$Title\\$", "a ‘tis b__c in the Sabbath-school"};
  QStringList lines = sermon;
  FormatSermonixHyphens(lines, false);
  EXPECT_EQ(lines, (QStringList{"\\$Title\\$", "a ’tis b—c in the Sabbath-school"}));
  EXPECT_FALSE(QFile::exists(ListFile()));
  FormatSermonixHyphens(lines, true);
  EXPECT_EQ(lines[1], QStringLiteral("a ’tis b—c in the Sunday School"));
}

TEST_F(SermonixText, HyphenatedWordsAreProposedAndActOnlyOnceEdited) {
  // Only "well-known" and "ill-used" are proposed; "self-denial", the word with capitals and the
  // one with an open hyphen are passed over. The list comes out in alphabetical order, not in that
  // of the text. The tilde in front keeps an entry from acting, so the line itself is unchanged.
  QStringList lines = {"a well-known man, self-denial, LORD-like and high-, not ill-used"};
  FormatSermonixHyphens(lines, false);
  EXPECT_EQ(List(), (QStringList{"~ill-used \"ill used\"", "~well-known \"well known\""}));
  EXPECT_EQ(lines[0], QStringLiteral("a well-known man, self-denial, LORD-like and high-, not ill-used"));

  // A token of punctuation only ends the proposals of its line.
  QStringList stopped = {"the end -- far-off"};
  FormatSermonixHyphens(stopped, false);
  EXPECT_EQ(List().size(), 2);

  // The editor takes the tilde away; an entry without a replacement is
  // reported and deletes nothing.
  ASSERT_TRUE(SaveToFile({"well-known \"well known\"", "ill-used"}, ListFile()));
  FormatSermonixHyphens(lines, false);
  EXPECT_EQ(lines[0], QStringLiteral("a well known man, self-denial, LORD-like and high-, not ill-used"));
  EXPECT_EQ(capture_.BoxTexts().size(), 1u);
  EXPECT_TRUE(
      capture_.BoxTexts().value(0).contains(QStringLiteral("Missing replacement word for: ill-used")));
}

TEST_F(SermonixText, ScanningErrorsAndSingleWordItalics) {
  // A doubled or clashing stop is reduced to one and marked for review. Italics around the single
  // word "Yes" are removed, but a phrase keeps them, and so does the number 12 inside its "\\!"
  // marks.
  QStringList lines = {"It is done..  ", "\\@Yes\\@, he said,; then", "\\@Yes indeed\\@ said he",
                       "\\!\\@12\\@\\!"};
  FormatSermonixSermonsOCR(lines);
  EXPECT_EQ(lines, (QStringList{"It is done.*", "Yes, he said;* then", "\\@Yes indeed\\@ said he",
                                "\\!\\@12\\@\\!"}));
}

TEST_F(SermonixText, HyphensBeforeOpeningQuotationMarksBecomeDashes) {
  // The hyphen that ends the first line is followed by a quotation mark opening the second, so the
  // two lines are joined and the list shrinks to one entry. The blank before the hyphen stays; the
  // one after it goes.
  QStringList lines = {"He said - “Come”, and said -", "“Come” again."};
  FormatSermonixQuotes(lines);
  EXPECT_EQ(lines, (QStringList{"He said —“Come”, and said —“Come” again."}));
  QStringList formatted = {"\\$T\\$", "said - “Come"};
  FormatSermonixQuotes(formatted);
  EXPECT_EQ(formatted[1], QStringLiteral("said - “Come"));
  EXPECT_TRUE(IsSermonixSermon(QStringLiteral("_sermonix_sermons")));
}

}  // namespace
