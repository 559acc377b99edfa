// The Hebrew interlinear converter over real text: an interlinear export
// made from the Strong's-tagged King James text of Genesis 1 and 2 (each
// tagged word a line with its Hebrew word from the Strong's dictionary,
// the verse's words as the literal translation) passes the checks, and the
// stem list and the lexicon list hold what an independent scan of the
// source finds.
#include <QFile>
#include <QRegularExpression>
#include <map>

#include "converters/CnvtInt.h"
#include "core/StrngLst.h"
#include "modules/GrkHeb.h"
#include "tests/converters/NoteSetFixture.h"
#include "tests/support/TestSupport.h"

namespace {

QStringList DataLines(const char* name) {
  QFile file(TestSupport::SharedDataDir() + QLatin1Char('/') + QLatin1String(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Unicode Hebrew letters in the program's transliteration, written from
// the last letter to the first; points and marks are left out.
QString QelHebrew(const QString& unicode) {
  static const std::map<char16_t, QChar> letters = [] {
    std::map<char16_t, QChar> map;
    for (char16_t ch = 45; ch < 128; ++ch) {
      const QChar hebrew = FromQelHebrewToUnicode(QChar(ch));
      if (hebrew.unicode() >= 0x05D0 && hebrew.unicode() <= 0x05EA) map.emplace(hebrew.unicode(), QChar(ch));
    }
    return map;
  }();
  QString word;
  for (const QChar ch : unicode) {
    const auto found = letters.find(ch.unicode());
    if (found != letters.end()) word.prepend(found->second);
  }
  return word;
}

struct TVerse {
  QString reference;  // "Genesis 1:1"
  QString markup;
};

class KjvInterlinear : public NoteSetTest {
 protected:
  // The verses of the chapters, in order.
  static std::vector<TVerse> Chapters(const QStringList& chapters) {
    std::vector<TVerse> verses;
    for (const QString& line : DataLines("kjv.markup.tsv")) {
      const QStringList fields = line.split(QLatin1Char('\t'));
      if (fields.size() < 3) continue;
      if (chapters.contains(fields[0].section(QLatin1Char('.'), 0, 1)))
        verses.push_back({fields[1], fields[2]});
    }
    return verses;
  }
  // Strong's number -> the dictionary's Hebrew word.
  static std::map<int, QString> HebrewWords() {
    std::map<int, QString> words;
    for (const QString& line : DataLines("strongs-hebrew.tsv")) {
      const qsizetype open = line.indexOf(QStringLiteral("<orth>"));
      const qsizetype close = line.indexOf(QStringLiteral("</orth>"), open);
      if (open >= 0 && close > open)
        words[line.section(QLatin1Char('\t'), 0, 0).toInt()] = line.mid(open + 6, close - open - 6);
    }
    return words;
  }
  // One note a verse: a line for each Strong's-tagged word, "\&\&" and the
  // tagged words with their numbers as the literal translation.
  static QStringList Export(const std::vector<TVerse>& verses, const std::map<int, QString>& hebrew) {
    static const QRegularExpression note(QStringLiteral("<note[^>]*>.*?</note>"));
    static const QRegularExpression word(QStringLiteral("<w lemma=\"strong:H(\\d+)\">(.*?)</w>"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QStringList lines;
    for (const TVerse& verse : verses) {
      lines.append(QStringLiteral("$$$ ") + verse.reference);
      QStringList literal;
      QString markup = verse.markup;
      markup.remove(note);
      for (auto it = word.globalMatch(markup); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString english = QString(m.captured(2)).remove(tag).simplified();
        if (english.isEmpty()) continue;
        const int number = m.captured(1).toInt();
        const auto found = hebrew.find(number);
        const QString stored = found == hebrew.end() ? QString() : QelHebrew(found->second);
        lines.append(QStringLiteral("\\^") + (stored.isEmpty() ? QStringLiteral("x") : stored) +
                     QStringLiteral("\\^ ") + english + QLatin1Char(' ') + QString::number(number));
        literal.append(english + QLatin1Char(' ') + QString::number(number));
      }
      lines.append(QStringLiteral("\\&\\&"));
      lines.append(literal.join(QLatin1Char(' ')));
    }
    return lines;
  }
  // The independent scan: for each tagged word of the verse, its number
  // (four digits) and its words.
  static QStringList ScanWords(const QString& markup) {
    QStringList found;
    const QString marker = QStringLiteral("<w lemma=\"strong:H");
    for (qsizetype at = markup.indexOf(marker); at >= 0; at = markup.indexOf(marker, at + 1)) {
      const qsizetype quote = markup.indexOf(QLatin1Char('"'), at + marker.size());
      const qsizetype end = markup.indexOf(QStringLiteral("</w>"), quote);
      const QString text = markup.mid(quote + 2, end - quote - 2);
      if (text.contains(QLatin1Char('<')) || text.trimmed().isEmpty()) continue;
      found.append(markup.mid(at + marker.size(), quote - at - marker.size()) + QLatin1Char(' ') +
                   text.simplified());
    }
    found.sort();
    return found;
  }
};

TEST_F(KjvInterlinear, GenesisOneAndTwoPassTheChecksAndGiveTheirWordsToTheLexicon) {
  QEL_REQUIRE_SHARED_DATA();
  const std::vector<TVerse> verses = Chapters({QStringLiteral("Gen.1"), QStringLiteral("Gen.2")});
  ASSERT_EQ(verses.size(), 31u + 25u);
  ASSERT_TRUE(SaveToFile(Export(verses, HebrewWords()), UDPath + QStringLiteral("_Interlinear.Exp")));

  EXPECT_EQ(ConvertHebrewInterlinearWords(), 0);
  QStringList errors;
  ASSERT_TRUE(LoadFromFile(errors, UDPath + QStringLiteral("Errors.Txt")));
  EXPECT_TRUE(errors.isEmpty()) << errors.mid(0, 5).join(u'\n').toStdString();

  QStringList stems;
  ASSERT_TRUE(LoadFromFile(stems, UDPath + QStringLiteral("Int.Txt")));
  ASSERT_FALSE(stems.isEmpty());
  EXPECT_EQ(stems.last(), QStringLiteral("Invalid Suffix Count: 0"));
  for (const TVerse& verse : {verses[0], verses[31 + 3], verses.back()}) {
    QStringList words;
    for (const QString& line : stems) {
      if (line.endsWith(QStringLiteral(" #") + verse.reference))
        words.append(line.section(QStringLiteral(" \\^"), 0, 0));
    }
    words.sort();
    EXPECT_EQ(words, ScanWords(verse.markup)) << verse.reference.toStdString();
  }

  // "God" for H0430: one entry of the lexicon list, counted.
  int gods = 0;
  for (const TVerse& verse : verses) {
    for (const QString& word : ScanWords(verse.markup))
      gods += word.compare(QStringLiteral("0430 God"), Qt::CaseInsensitive) == 0;
  }
  ASSERT_GT(gods, 40);
  QStringList lexicon;
  ASSERT_TRUE(LoadFromFile(lexicon, UDPath + QStringLiteral("Lex.Txt")));
  const QStringList entries = lexicon.filter(QRegularExpression(QStringLiteral("^0430 God\\*? \\(")));
  EXPECT_EQ(entries.size(), 1) << entries.join(u'|').toStdString();
  EXPECT_TRUE(entries.value(0).endsWith(QStringLiteral(" (") + QString::number(gods) + QLatin1Char(')')))
      << entries.value(0).toStdString() << " " << gods;
  // Genesis 2 is the current chapter: its entries keep their verse.
  EXPECT_FALSE(lexicon.filter(QStringLiteral("//#Genesis 2:")).isEmpty());
  EXPECT_TRUE(lexicon.filter(QStringLiteral("//#Genesis 1:")).isEmpty());
}

}  // namespace
