// Verse recognition on real commentary text: the references the source
// marks as such (<reference> elements) against the links the auto-format
// recognition makes on the same text with the markup taken away. Skips
// without the shared real texts.
#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <vector>

#include "converters/AutoFmtRefs.h"
#include "tests/converters/AutoFmtFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// The numbers of a text, in order ("17:26-29,32" gives 17 26 29 32).
std::vector<int> Numbers(const QString& text) {
  static const QRegularExpression digits(QStringLiteral("\\d+"));
  std::vector<int> result;
  for (const QRegularExpressionMatch& m : digits.globalMatch(text)) result.push_back(m.captured().toInt());
  return result;
}

bool Contains(const std::vector<int>& haystack, const std::vector<int>& needle) {
  if (needle.empty() || needle.size() > haystack.size()) return false;
  for (size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
    if (std::equal(needle.begin(), needle.end(), haystack.begin() + static_cast<std::ptrdiff_t>(i)))
      return true;
  }
  return false;
}

struct TNote {
  QString text;                 // the markup taken away
  std::vector<QString> marked;  // the texts of its <reference> elements
};

TNote Plain(const QString& markup) {
  TNote note;
  QString open;
  bool inReference = false;
  for (qsizetype i = 0; i < markup.size();) {
    if (markup[i] == u'<') {
      const qsizetype end = markup.indexOf(u'>', i);
      if (end < 0) break;
      const QStringView tag = QStringView(markup).mid(i, end - i + 1);
      if (tag.startsWith(QLatin1String("<reference"))) {
        inReference = true;
        open.clear();
      } else if (tag.startsWith(QLatin1String("</reference"))) {
        inReference = false;
        note.marked.push_back(open);
      } else if (tag.startsWith(QLatin1String("<div")) || tag.startsWith(QLatin1String("<item")) ||
                 tag.startsWith(QLatin1String("<lb"))) {
        note.text += u' ';
      }
      i = end + 1;
      continue;
    }
    note.text += markup[i];
    if (inReference) open += markup[i];
    ++i;
  }
  note.text.replace(QLatin1String("&amp;"), QLatin1String("&"));
  note.text.replace(QLatin1String("&lt;"), QLatin1String("<"));
  note.text.replace(QLatin1String("&gt;"), QLatin1String(">"));
  note.text.replace(QLatin1String("&quot;"), QLatin1String("\""));
  return note;
}

// The passages of the verse links of a formatted text, in order.
std::vector<QString> Links(const QString& text) {
  std::vector<QString> links;
  const QString open = QStringLiteral("\\\\#");
  for (qsizetype at = text.indexOf(open); at >= 0; at = text.indexOf(open, at + 1)) {
    const qsizetype end = text.indexOf(QLatin1String("\\\\"), at + open.size());
    links.push_back(text.mid(at + open.size(), end < 0 ? -1 : end - at - open.size()));
  }
  return links;
}

class RealCommentary : public AutoFmtTest {
 protected:
  // Recall and precision of the recognition over one commentary file.
  void Measure(const char* file, double& recall, double& precision) {
    // The concise commentary writes some books its own way; a note set
    // says so in its book name list.
    QTemporaryDir user;
    const QString savedUser = UDPath;
    UDPath = user.path() + u'/';
    ASSERT_TRUE(
        TestSupport::WriteAll(UDPath + QStringLiteral("BookName.Lst"), "Jr Jer\r\nDn Da\r\nEp Eph\r\n"));
    const auto restore = qScopeGuard([&] { UDPath = savedUser; });
    QFile source(TestSupport::SharedDataDir() + QLatin1Char('/') + QLatin1String(file));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&source);
    int64_t marked = 0;
    int64_t found = 0;
    int64_t links = 0;
    int64_t rightLinks = 0;
    while (!in.atEnd()) {
      const QStringList fields = in.readLine().split(u'\t');
      if (fields.size() < 3) continue;
      const TNote note = Plain(fields[2]);
      const std::vector<QString> made = Links(HyperTextVerses(note.text, kBible, TPC, 0, -1));
      std::vector<bool> used(made.size(), false);
      size_t from = 0;
      for (const QString& reference : note.marked) {
        // The chapter and verse: the numbers after the book's name.
        qsizetype lastLetter = reference.size() - 1;
        while (lastLetter >= 0 && !reference[lastLetter].isLetter()) --lastLetter;
        std::vector<int> numbers = Numbers(reference.mid(lastLetter + 1));
        if (numbers.empty()) continue;  // "Read first chapter of Genesis" names no verse
        if (numbers.size() > 4) numbers.resize(4);
        ++marked;
        for (size_t k = from; k < made.size(); ++k) {
          if (!Contains(Numbers(made[k]), numbers)) continue;
          ++found;
          used[k] = true;
          from = k;
          break;
        }
      }
      links += static_cast<int64_t>(made.size());
      for (bool u : used) rightLinks += u ? 1 : 0;
    }
    recall = marked > 0 ? static_cast<double>(found) / static_cast<double>(marked) : 0;
    precision = links > 0 ? static_cast<double>(rightLinks) / static_cast<double>(links) : 0;
    std::printf(
        "%s: %lld marked references, %lld found; %lld links, %lld on a marked reference; "
        "recall %.1f %%, precision %.1f %%\n",
        file, static_cast<long long>(marked), static_cast<long long>(found), static_cast<long long>(links),
        static_cast<long long>(rightLinks), 100 * recall, 100 * precision);
  }
};

// Links the source left unmarked count against precision here; those seen
// on the concise commentary were real references ("see Nu 32", "(Eccl.
// 1:1-3)") that its markup does not mark.
TEST_F(RealCommentary, MarkedReferencesAreRecognised) {
  QEL_REQUIRE_SHARED_DATA();
  const struct {
    const char* file;
    double recall;
    double precision;
  } commentaries[] = {{"scofield.tsv", 0.95, 0.93}, {"mhcc.tsv", 0.95, 0.8}};
  for (const auto& c : commentaries) {
    double recall = 0;
    double precision = 0;
    Measure(c.file, recall, precision);
    EXPECT_GT(recall, c.recall) << c.file;
    EXPECT_GT(precision, c.precision) << c.file;
  }
}

}  // namespace
