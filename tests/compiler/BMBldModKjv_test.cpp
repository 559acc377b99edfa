// The bundled King James Version compiled in one run and read back through
// the engine's reader: every verse's tokens must give back the words of its
// source line, and the verse lists of a sample of words and Strong's numbers
// must be the verses that hold them in the source.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <cstdio>
#include <map>

#include "compiler/BMBldMod.h"
#include "compiler/BMToken.h"
#include "compiler/SystemTools.h"
#include "core/DLLMisc.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "modules/DLLVrsn.h"
#include "modules/VersionFormat.h"
#include "tests/compiler/ModuleReader.h"
#include "tests/compiler/ToolsFixture.h"
#include "tests/support/TestSupport.h"

namespace {

namespace VF = VersionFormat;

constexpr int32_t kBibleVerses = 31102;

// The source verses in order: the text of each line after its identifier.
QStringList SourceVerses(const QString& folder) {
  QStringList books;
  EXPECT_TRUE(LoadFromFile(books, folder + "Books.Inp"));
  QStringList verses;
  for (const QString& book : books) {
    if (book.trimmed().isEmpty()) continue;
    QStringList lines;
    EXPECT_TRUE(LoadFromFile(lines, folder + book.trimmed()));
    for (const QString& line : lines) {
      if (line.isEmpty()) continue;
      verses << line.mid(line.indexOf(QLatin1Char(' ')) + 1);
    }
  }
  return verses;
}

class KjvBuildTest : public ToolsFixture {};

TEST_F(KjvBuildTest, CompilesAndReadsBackEveryVerse) {
  const QString source = TestSupport::SourceDir() + "/data/modules/KJV/";
  const QString destination = UDPath + "KJV/";
  ASSERT_TRUE(QDir().mkpath(destination));

  QElapsedTimer timer;
  timer.start();
  ASSERT_TRUE(BuildModuleWithFolders(TToolPaths{source, destination, UDPath, source, "KJV"}))
      << UserFile("Tools.Err").join('\n').toStdString();
  const qint64 buildMs = timer.restart();
  for (const QString& line : UserFile("Tools.Err")) {
    EXPECT_TRUE(line.contains("Record Count") || line.contains("Record Size") || line.contains("****") ||
                line.startsWith("====="))
        << line.toStdString();
  }
  // A header block and 972 data blocks of 32 verses, the last with two
  // empty places.
  const QByteArray index = TestSupport::ReadAll(destination + "TextNdx.Dat");
  ASSERT_GE(index.size(), 2);
  EXPECT_EQ(index[0], 1);
  EXPECT_EQ(index.size(), 973 * static_cast<uchar>(index[1]));
  // Nothing of the build is left behind in the module folder.
  EXPECT_FALSE(QFileInfo::exists(BuildStagingFolder(destination)));
  EXPECT_TRUE(QFileInfo::exists(source + "Books.Inp"));

  TModuleReader reader(destination);
  ASSERT_EQ(reader.Result(), 0);
  const TDBControl& header = reader.Record().header;
  EXPECT_EQ(header.NumberOfVerses(), kBibleVerses);
  EXPECT_NE(header.StdByte(VF::kStrongsFlag), 0);

  const QStringList verses = SourceVerses(source);
  ASSERT_EQ(verses.size(), kBibleVerses);
  int mismatches = 0;
  std::map<QString, std::vector<int32_t>> wordVerses;     // sample words, folded
  std::map<int32_t, std::vector<int32_t>> strongsVerses;  // sample numbers
  const QStringList sampleWords = {"God",   "Jesus", "Lord",      "Begat",  "Melchizedek", "Charity",
                                   "Selah", "Amen",  "Jerusalem", "Heaven", "Beginning",   "Verily"};
  const QList<int32_t> sampleNumbers = {1, 430, 3068, 2424, 7225, 5921, 8674, 5624, 2316, 26};
  QSet<QChar> firstLetters;
  for (const QString& word : sampleWords) {
    wordVerses[word];
    firstLetters.insert(word[0]);
  }
  for (const int32_t number : sampleNumbers) strongsVerses[number];

  for (int32_t verse = 1; verse <= kBibleVerses; ++verse) {
    const QStringList expected = LetterRuns(verses[verse - 1]);
    const QStringList actual = LetterRuns(reader.Texts(verse).join(QLatin1Char(' ')));
    if (actual != expected && ++mismatches <= 5) {
      ADD_FAILURE() << "verse " << verse << "\n source:  " << expected.join(' ').toStdString()
                    << "\n decoded: " << actual.join(' ').toStdString();
    }
    for (const QString& run : expected) {
      bool number = false;
      const int value = run.toInt(&number);
      std::vector<int32_t>* list = nullptr;
      if (number) {
        const auto it = strongsVerses.find(value);
        if (it != strongsVerses.end()) list = &it->second;
      } else if (firstLetters.contains(run[0].toUpper())) {
        const auto it = wordVerses.find(FoldWord(run));
        if (it != wordVerses.end()) list = &it->second;
      }
      if (list != nullptr && (list->empty() || list->back() != verse)) list->push_back(verse);
    }
  }
  EXPECT_EQ(mismatches, 0);

  for (const auto& [word, list] : wordVerses) {
    EXPECT_FALSE(list.empty()) << word.toStdString();
    EXPECT_EQ(reader.WordVerses(word), list) << word.toStdString();
  }
  for (const auto& [number, list] : strongsVerses) {
    EXPECT_FALSE(list.empty()) << number;
    EXPECT_EQ(reader.StrongsVerses(number), list) << number;
  }
  // The commonest words keep no verse list.
  EXPECT_TRUE(reader.WordVerses("The").empty());
  std::printf("KJV compiled in %lld ms, read back in %lld ms\n", static_cast<long long>(buildMs),
              static_cast<long long>(timer.elapsed()));
}

}  // namespace
