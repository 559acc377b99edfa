/*
 * Checks the token cache on disk and in memory: saving, loading, refusing bad files, and looking
 * up a token number. Cache() builds a filled TTextOpt in memory, which the first test saves to a
 * temporary folder, inspects as raw bytes and loads back through a second object. The damage tests
 * skip the save and write crafted bytes instead. The file tests share a fixture whose ErrorCapture
 * records the message boxes, so silence can be checked as well as a report.
 */
#include "modules/TextOpt.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtEndian>
#include <map>
#include <stdexcept>

#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace TF = TextOptFormat;

namespace {

class TextOptFile : public ::testing::Test {
 protected:
  QString Dir() const { return dir_.path() + QLatin1Char('/'); }
  QString FilePath() const { return Dir() + QStringLiteral("TextOpt.Dat"); }

  ErrorCapture capture_;
  QTemporaryDir dir_;
};

// A cache whose slots 128.. hold the given token numbers and texts.
TTextOpt Cache(const std::vector<std::pair<int32_t, QString>>& entries) {
  TTextOpt cache;
  // Three entries give 128 + 3 - 1 = 130; no entries would give 127, just below the first slot.
  cache.LastCode = TF::kFirstSlot + static_cast<int32_t>(entries.size()) - 1;
  for (size_t i = 0; i < entries.size(); ++i) {
    TCacheSlot& slot = cache.Slot(TF::kFirstSlot + static_cast<int32_t>(i));
    slot.tokenNumber = entries[i].first;
    slot.text = entries[i].second;
    // Alternates 0 and 1, so slot 129 carries 1 and a lookup that returns a neighbour's case byte
    // shows up.
    slot.caseByte = static_cast<uint8_t>(i % 2);
  }
  return cache;
}

}  // namespace

// The 8-bit form only when every text is ASCII; both forms give every slot
// back, and the slots above the last code are zero.
TEST_F(TextOptFile, SavesTheShortFormOnlyForAsciiTexts) {
  struct Case {
    const char* name;
    QString third;
    int size;
  };
  const Case cases[] = {{"ascii", QStringLiteral("shall"), TF::kShortFileSize},
                        {"greek", QString::fromUtf16(u"\u03B8\u03B5\u03CC\u03C2"), TF::kUnicodeFileSize}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TTextOpt cache =
        Cache({{300, QStringLiteral("and")}, {301, QStringLiteral("Jehoshaphat")}, {420, c.third}});
    ASSERT_TRUE(cache.SaveCache(Dir()));
    const QByteArray bytes = TestSupport::ReadAll(FilePath());
    ASSERT_EQ(bytes.size(), c.size);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData()), 130);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + TF::TokenNumberOffset(129)), 301);
    EXPECT_EQ(bytes[TF::CaseByteOffset(129)], 1);
    for (int s = 131; s <= TF::kLastSlot; ++s) {
      ASSERT_EQ(qFromLittleEndian<qint32>(bytes.constData() + TF::TokenNumberOffset(s)), 0) << s;
    }
    // The two forms keep their texts at different offsets, so the first unused text, slot 131, is
    // located by file size.
    const int firstUnused =
        c.size == TF::kShortFileSize ? TF::ShortTextOffset(131) : TF::UnicodeTextOffset(131);
    EXPECT_EQ(bytes.mid(firstUnused), QByteArray(bytes.size() - firstUnused, '\0'));

    TTextOpt loaded;
    ASSERT_TRUE(loaded.LoadCache(Dir()));
    EXPECT_EQ(loaded.LastCode, 130);
    EXPECT_EQ(loaded.Slot(128).text, QStringLiteral("and"));
    EXPECT_EQ(loaded.Slot(129).text, QStringLiteral("Jehoshaph"));  // nine characters kept
    EXPECT_EQ(loaded.Slot(130).text, c.third);
    EXPECT_EQ(loaded.Slot(130).tokenNumber, 420);
    EXPECT_EQ(loaded.Slot(129).caseByte, 1);
    EXPECT_EQ(loaded.Slot(131).tokenNumber, 0);
    EXPECT_TRUE(loaded.Slot(131).text.isEmpty());
  }
  EXPECT_TRUE(capture_.BoxTexts().isEmpty());
}

// Lengths other than the two forms are damage: reported, nothing read. A
// last code outside 128..1023 is an empty cache, silently.
TEST_F(TextOptFile, RejectsOtherLengthsAndLastCodes) {
  struct Case {
    int size;
    int32_t lastCode;
    bool reported;
  };
  // The two valid lengths are 13444 and 21508. Each is missed by one byte on either side, and then
  // paired with last codes such as 127 and 1024, just outside the range.
  const Case cases[] = {{0, 0, true},         {4, 200, true},       {13443, 200, true}, {13445, 200, true},
                        {21507, 200, true},   {21509, 200, true},   {40000, 200, true}, {13444, 127, false},
                        {13444, 1024, false}, {21508, -200, false}, {21508, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    SCOPED_TRACE(c.lastCode);
    capture_.boxes.shown.clear();
    QByteArray bytes(c.size, '\0');
    // An empty buffer has no room for the four-byte last code.
    if (c.size >= 4) qToLittleEndian<qint32>(c.lastCode, bytes.data());
    ASSERT_TRUE(TestSupport::WriteAll(FilePath(), bytes));
    // Starts with one entry, LastCode 128, so the zero expected below proves that a refused load
    // clears the old contents.
    TTextOpt cache = Cache({{5, QStringLiteral("left")}});
    EXPECT_FALSE(cache.LoadCache(Dir()));
    EXPECT_EQ(cache.LastCode, 0);
    EXPECT_EQ(capture_.BoxTexts().size(), c.reported ? 1 : 0);
    // The reported length stops at one byte over the long form: a file of 40000 bytes is reported
    // as 21509.
    if (c.reported) {
      EXPECT_TRUE(
          capture_.BoxTexts()[0].startsWith(QStringLiteral("TTextOpt.LoadCache - Damaged token cache (") +
                                            QString::number(std::min(c.size, TF::kUnicodeFileSize + 1))));
    }
  }

  // A missing file is reported too, but with its own text and not as damage.
  QFile::remove(FilePath());
  capture_.boxes.shown.clear();
  TTextOpt cache;
  EXPECT_FALSE(cache.LoadCache(Dir()));
  ASSERT_EQ(capture_.BoxTexts().size(), 1);
  EXPECT_TRUE(capture_.BoxTexts()[0].startsWith(QStringLiteral("Unable to Open File ") + FilePath()));
}

// A damaged length byte reads no further than its own slot.
TEST_F(TextOptFile, LengthBytesAreBoundedBySlot) {
  for (int size : {TF::kShortFileSize, TF::kUnicodeFileSize}) {
    SCOPED_TRACE(size);
    // Filling with a non-zero byte makes text read past a slot visible as extra characters.
    QByteArray bytes(size, 'A');
    qToLittleEndian<qint32>(TF::kLastSlot, bytes.data());
    const bool shortForm = size == TF::kShortFileSize;
    for (int s = TF::kFirstSlot; s <= TF::kLastSlot; ++s) {
      // 255 is far more than the nine characters a slot keeps, whichever form is read.
      bytes[shortForm ? TF::ShortTextOffset(s) : TF::UnicodeTextOffset(s)] = static_cast<char>(255);
    }
    ASSERT_TRUE(TestSupport::WriteAll(FilePath(), bytes));
    TTextOpt cache;
    ASSERT_TRUE(cache.LoadCache(Dir()));
    EXPECT_EQ(cache.Slot(TF::kLastSlot).text.size(), 9);
  }
}

TEST(TextOpt, FindsTheExamplesAndAgreesWithAPlainModel) {
  uint8_t caseByte = 7;
  QString text = QStringLiteral("unchanged");
  TTextOpt empty;
  // Unused slots hold token number 0, so searching for 0 in an empty cache must not match one of
  // them.
  EXPECT_FALSE(empty.FindCacheToken(0, caseByte, text));
  EXPECT_EQ(text, QStringLiteral("unchanged"));

  const TTextOpt one = Cache({{42, QStringLiteral("only")}});
  ASSERT_TRUE(one.FindCacheToken(42, caseByte, text));
  EXPECT_EQ(text, QStringLiteral("only"));
  EXPECT_EQ(caseByte, 0);

  const TTextOpt three =
      Cache({{5, QStringLiteral("a")}, {9, QStringLiteral("b")}, {12, QStringLiteral("c")}});
  ASSERT_TRUE(three.FindCacheToken(9, caseByte, text));
  EXPECT_EQ(text, QStringLiteral("b"));
  EXPECT_EQ(caseByte, 1);
  // A miss leaves the outputs alone: text still holds "b" from the hit before.
  EXPECT_FALSE(three.FindCacheToken(10, caseByte, text));
  EXPECT_EQ(text, QStringLiteral("b"));

  // Every size from one slot to all 896, against a map of the same entries.
  for (int count : {1, 2, 3, 4, 7, 64, 255, 895, 896}) {
    std::vector<std::pair<int32_t, QString>> entries;
    std::map<int32_t, QString> model;
    for (int i = 0; i < count; ++i) {
      // Gives 257, 261, 263, 267 and so on: strictly ascending with gaps of 4 and 2, so there are
      // absent numbers between the entries.
      const int32_t number = 257 + 3 * i + (i % 2);
      entries.push_back({number, QString::number(number)});
      model[number] = QString::number(number);
    }
    const TTextOpt cache = Cache(entries);
    // The range starts below the first entry and ends past the last, so misses at both ends are
    // covered.
    for (int32_t number = 250; number <= 257 + 3 * count + 2; ++number) {
      const bool found = cache.FindCacheToken(number, caseByte, text);
      ASSERT_EQ(found, model.count(number) == 1) << count << " " << number;
      if (found) {
        ASSERT_EQ(text, model[number]);
      }
    }
  }
}

TEST(TextOpt, SlotsOutsideTheCacheAreRangeErrors) {
  TTextOpt cache;
  // 127 and 1024 are the nearest slots outside the range, 1023 the last one inside.
  EXPECT_THROW(cache.Slot(127), std::out_of_range);
  EXPECT_THROW(cache.Slot(1024), std::out_of_range);
  EXPECT_NO_THROW(cache.Slot(1023));
}
