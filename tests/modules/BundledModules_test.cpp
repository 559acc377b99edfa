// The bundled modules read as a text window reads them. Every link is
// followed as a double click in a text window follows it (HTPARSE in the
// window's module and note, or the cross-reference window's read of a
// verse's note): each must reach the verse, lexicon entry or topic it names.
// Every note reads back as the note set's source. The modules are those of
// data/modules, compiled as the run script compiles them; the check of the
// Bibles' Strong's numbers against the export's markup needs ../shared/data.

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <map>

#include "core/Common.h"
#include "core/EngineSeam.h"
#include "core/QelTypes.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/DLLCalls.h"
#include "modules/DLLData.h"
#include "modules/DLLNotes.h"
#include "modules/DLLVTxt.h"
#include "modules/DLLVrsn.h"
#include "modules/NoteCatalogue.h"
#include "modules/VersionFormat.h"
#include "tests/modules/EngineFixture.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int32_t kVerses = 31102;
constexpr int32_t kGreekEntries = 5624;
constexpr int32_t kHebrewEntries = 8674;
constexpr int32_t kTopics = 5322;
constexpr int kShownFaults = 25;

// The numbers Strong left out of the Greek dictionary: no entries the
// program opens.
bool IsUnusedGreekNumber(int32_t number) {
  return number == 2717 || (number >= 3203 && number <= 3302);
}

// The bundled Bibles and note sets catalogued as the program's first start
// catalogues them: the note pointers below are their places among the
// modules of their note type.
class BundledModules : public ::testing::Test {
 protected:
  static constexpr TNotePtr kKjv = 0;
  static constexpr TNotePtr kWeb = 1;
  static constexpr TNotePtr kCommentary = 0;
  static constexpr TNotePtr kCrossReferences = 1;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiledKjv());
    for (const auto& [name, code] : {std::pair{"WEB", mcBible},
                                     {"StrongsG", mcGreek},
                                     {"StrongsH", mcHebrew},
                                     {"MHCC", mcNotes},
                                     {"ScofXref", mcXrefs},
                                     {"Nave", mcDictionary}}) {
      QString error;
      const QString module = QLatin1String(name);
      const QString folder = code == mcBible ? TestSupport::CompiledBundledBible(module, error)
                                             : TestSupport::CompiledNoteSet(module, error);
      ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
      EngineFixture::TEngineScope::AddCompiled(module, code, folder);
    }
    InstallNoteCatalogue(&catalogue_);
    InitialDLLNotes();
  }
  void TearDown() override {
    NoteTextReset();
    InstallNoteCatalogue(nullptr);
  }

  // A note's lines; empty when it has none.
  static QStringList Note(uint8_t noteType, TNotePtr notePtr, int32_t number) {
    QStringList lines;
    (void)NoteRead(noteType, notePtr, number, lines);
    return lines;
  }

  // The links of a note's lines: the texts between the two pairs of
  // backslashes.
  static QStringList Links(const QStringList& lines) {
    static const QRegularExpression link(QStringLiteral("\\\\\\\\(.*?)\\\\\\\\"));
    QStringList links;
    for (const QString& line : lines)
      for (auto m = link.globalMatch(line); m.hasNext();) links << m.next().captured(1);
    return links;
  }

  // What a double click on the link does, in a window showing note `number`
  // of the module: the parsed item, or a fault.
  static std::optional<THT> Follow(const QString& link, uint8_t noteType, TNotePtr notePtr, int32_t number) {
    THT item;
    if (!HTPARSE(link, item, noteType, notePtr, number)) return std::nullopt;
    return item;
  }

  // The verses a verse link leads to; empty with a fault when one lies
  // outside the Bible or the first is not the verse the link names.
  static QString VerseLinkFault(const QString& link, const THT& item) {
    TVerseListArray verses = EmptyVerseList();
    HTCOPY(verses, item);
    if (verses.empty() || verses[0] < 1) return QStringLiteral("reaches no verse");
    for (int32_t i = 1; i <= verses[0]; ++i) {
      const int32_t verse = verses[static_cast<size_t>(i)];
      if (verse == 0 && i > 1 && i < verses[0]) continue;  // a range
      if (verse < 1 || verse > kVerses) return QStringLiteral("reaches verse %1").arg(verse);
    }
    // The first verse reads back as the link's own reference.
    QString reference = link.mid(1).section(QLatin1Char('-'), 0, 0).trimmed();
    if (!reference.contains(QLatin1Char(':'))) reference += QStringLiteral(":1");
    const QString reached = VrsToRef(VSN, kKjv, verses[1], 1);
    if (reached != reference) return QStringLiteral("reaches ") + reached;
    return QString();
  }

  // A verse list with its ranges (a 0 between two verses) written out.
  static std::vector<int32_t> Expanded(const TVerseListArray& list) {
    std::vector<int32_t> verses;
    for (int32_t i = 1; !list.empty() && i <= list[0]; ++i) {
      const int32_t verse = list[static_cast<size_t>(i)];
      if (verse == 0 && !verses.empty() && i < list[0]) {
        for (int32_t v = verses.back() + 1; v < list[static_cast<size_t>(i) + 1]; ++v) verses.push_back(v);
      } else {
        verses.push_back(verse);
      }
    }
    return verses;
  }

  // Fails with the first few faults; all are counted.
  static void Report(const QString& what, const QStringList& faults, int links) {
    std::printf("%s: %d links followed, %d faults\n", qPrintable(what), links,
                static_cast<int>(faults.size()));
    EXPECT_TRUE(faults.isEmpty()) << what.toStdString() << ": " << faults.size() << " links lead astray\n"
                                  << faults.mid(0, kShownFaults).join('\n').toStdString();
    EXPECT_GT(links, 0);
  }

  EngineFixture::TEngineScope engine_;
  TBibleCtlNoteCatalogue catalogue_;
};

TEST_F(BundledModules, LexiconLinksReachTheEntriesAndVersesTheyName) {
  for (const auto& [noteType, last, name] :
       {std::tuple{GRK, kGreekEntries, "StrongsG"}, {HEB, kHebrewEntries, "StrongsH"}}) {
    QStringList faults;
    int links = 0;
    for (int32_t number = 1; number <= last; ++number) {
      if (noteType == GRK && IsUnusedGreekNumber(number)) continue;
      for (const QString& link : Links(Note(noteType, 0, number))) {
        ++links;
        const QString where =
            QStringLiteral("%1 %2 \\\\%3\\\\: ").arg(QLatin1String(name)).arg(number).arg(link);
        const std::optional<THT> item = Follow(link, noteType, 0, number);
        if (!item) {
          faults << where + QStringLiteral("not understood");
          continue;
        }
        if (link.startsWith(QLatin1Char('#'))) {
          const QString fault = VerseLinkFault(link, *item);
          if (!fault.isEmpty()) faults << where + fault;
          continue;
        }
        // A number: Hebrew with its leading 0, else Greek.
        const uint8_t wanted = link.startsWith(QLatin1Char('0')) ? HEB : GRK;
        const int32_t entry = link.toInt();
        if (item->noteType != wanted || item->noteNumber != entry) {
          faults
              << where +
                     QStringLiteral("reaches note %1 of type %2").arg(item->noteNumber).arg(item->noteType);
          continue;
        }
        const QStringList target =
            Note(wanted, item->modulePtr == kDefaultNotePtr ? 0 : item->modulePtr, entry);
        if (target.isEmpty()) faults << where + QStringLiteral("reaches an entry that is not there");
      }
    }
    Report(QLatin1String(name), faults, links);
  }
}

// The verse links of the commentary and the topical Bible, and the topical
// Bible's "See" references: a topic link reaches a topic whose headword
// begins as the reference names it (the plural, a qualifier or a word more
// are allowed: "See JESUS" reaches "JESUS, THE CHRIST").
TEST_F(BundledModules, CommentaryAndTopicLinksReachTheVersesAndTopicsTheyName) {
  QStringList faults;
  int links = 0;
  for (int32_t verse = 1; verse <= kVerses; ++verse) {
    for (const QString& link : Links(Note(NTS, kCommentary, verse))) {
      ++links;
      const QString where = QStringLiteral("MHCC %1 \\\\%2\\\\: ").arg(VrsToRef(VSN, kKjv, verse, 1), link);
      const std::optional<THT> item = Follow(link, NTS, kCommentary, verse);
      const QString fault = item ? VerseLinkFault(link, *item) : QStringLiteral("not understood");
      if (!fault.isEmpty()) faults << where + fault;
    }
  }
  Report(QStringLiteral("MHCC"), faults, links);

  faults.clear();
  links = 0;
  static const QRegularExpression topicLink(
      QStringLiteral("([^\\s(][^(]*?) \\(\\\\\\\\(topic \\d+)\\\\\\\\\\)"));
  for (int32_t number = 1; number <= kTopics; ++number) {
    const QStringList lines = Note(TPC, 0, number);
    if (lines.isEmpty()) {
      faults << QStringLiteral("Nave %1: no topic").arg(number);
      continue;
    }
    for (const QString& link : Links(lines)) {
      ++links;
      const QString where = QStringLiteral("Nave %1 \\\\%2\\\\: ").arg(number).arg(link);
      const std::optional<THT> item = Follow(link, TPC, 0, number);
      if (!item) {
        faults << where + QStringLiteral("not understood");
      } else if (link.startsWith(QLatin1Char('#'))) {
        const QString fault = VerseLinkFault(link, *item);
        if (!fault.isEmpty()) faults << where + fault;
      } else if (item->noteType != TPC || item->noteNumber != link.section(QLatin1Char(' '), 1).toInt() ||
                 Note(TPC, 0, item->noteNumber).isEmpty()) {
        faults << where +
                      QStringLiteral("reaches note %1 of type %2").arg(item->noteNumber).arg(item->noteType);
      }
    }
    // The topic a "See" reference reaches is headed by the name it shows:
    // the name ends in the headword (without its qualifier, a plural or the
    // singular allowed), or the headword goes on from it.
    for (const QString& line : lines) {
      for (auto m = topicLink.globalMatch(line); m.hasNext();) {
        const QRegularExpressionMatch see = m.next();
        const QString name =
            see.captured(1).toUpper().replace(QStringLiteral("\u00C6"), QStringLiteral("AE"));
        const QStringList target = Note(TPC, 0, see.captured(2).section(QLatin1Char(' '), 1).toInt());
        QString headword = target.value(0).trimmed().remove(QStringLiteral("\\$")).toUpper();
        const QString base = headword.section(QStringLiteral(" ("), 0, 0).section(QLatin1Char(','), 0, 0);
        const auto stem = [](const QString& word) {
          return word.left(std::max<qsizetype>(3, word.size() - 2));
        };
        const QString last = name.section(QLatin1Char(' '), -1);
        if (!name.contains(stem(base)) && !headword.startsWith(stem(last)))
          faults
              << QStringLiteral("Nave %1 \"%2\": reaches \"%3\"").arg(number).arg(see.captured(1), headword);
      }
    }
  }
  Report(QStringLiteral("Nave"), faults, links);
}

// The cross-reference window lists, for a verse, the verses its note in
// the cross-reference module names: each is a verse of the Bible, the one
// its reference names.
TEST_F(BundledModules, CrossReferencesReachTheVersesTheyName) {
  ASSERT_EQ(BibleCtl->GetModuleTSK(), kCrossReferences);
  QStringList faults;
  int links = 0;
  int notes = 0;
  for (int32_t verse = 1; verse <= kVerses; ++verse) {
    THT item;
    item.noteType = NTS;
    item.modulePtr = kCrossReferences;
    item.noteNumber = verse;
    const QString where = QStringLiteral("ScofXref %1: ").arg(VrsToRef(VSN, kKjv, verse, 1));
    const bool read = GetCXref(kKjv, 0, item);
    // A verse without a note of its own has no cross references.
    if (!NoteMTst(NTS, kCrossReferences, verse)) {
      if (read && !item.verseList.empty() && item.verseList[0] > 0)
        faults << where + QStringLiteral("lists the verses of another verse's note");
      continue;
    }
    ++notes;
    const QStringList lines = Note(NTS, kCrossReferences, verse);
    if (!read) {
      faults << where + QStringLiteral("no list");
      continue;
    }
    // The note's references in order, each a passage: the window lists
    // each one's first verse, in the note's order (a repeat of the verse
    // before is left out, and a chapter reference of a book of one chapter
    // lists the chapter).
    TVerseListArray verses = EmptyVerseList();
    HTCOPY(verses, item);
    const std::vector<int32_t> listed = Expanded(verses);
    size_t at = 0;
    for (const QString& line : lines) {
      if (!line.trimmed().startsWith(QLatin1Char('#'))) continue;
      for (const QString& reference : line.trimmed().mid(1).split(QStringLiteral("; "))) {
        ++links;
        THT passage;
        const bool parsed = HTPARSE(QLatin1Char('#') + reference, passage, NTS, kCrossReferences, verse);
        const QString fault =
            parsed ? VerseLinkFault(QLatin1Char('#') + reference, passage) : QStringLiteral("not understood");
        if (!fault.isEmpty()) {
          faults << where + reference + QStringLiteral(": ") + fault;
          continue;
        }
        const int32_t first = passage.verseList[1];
        if (at > 0 && listed[at - 1] == first) continue;  // the repeat left out
        const auto found = std::find(listed.begin() + static_cast<qsizetype>(at), listed.end(), first);
        if (found == listed.end()) {
          faults << where + reference + QStringLiteral(" is not listed in its place");
          continue;
        }
        at = static_cast<size_t>(found - listed.begin()) + 1;
      }
    }
    for (const int32_t v : listed)
      if (v < 1 || v > kVerses) faults << where + QStringLiteral("lists verse %1").arg(v);
  }
  EXPECT_EQ(notes, 2764);
  Report(QStringLiteral("ScofXref"), faults, links);
}

// The Strong's numbers a Bible window shows for a verse are those of the
// export's markup, in order, and a double click on each opens its entry.
TEST_F(BundledModules, StrongsNumbersOfTheBiblesReachTheirEntries) {
  QEL_REQUIRE_SHARED_DATA();
  static const QRegularExpression shown(QStringLiteral("[<(]\\x{FF44}(\\d+)[>)]"));
  static const QRegularExpression lemma(QStringLiteral("strong:([HG])(\\d+)"));
  QHash<QString, int32_t> entryFound;
  for (const auto& [bible, name, source] :
       {std::tuple{kKjv, "KJV", "kjv.markup.tsv"}, {kWeb, "WEB", "web.markup.tsv"}}) {
    QFile file(TestSupport::SharedDataDir() + QLatin1Char('/') + QLatin1String(source));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QHash<QString, QString> markup;
    for (const QByteArray& row : file.readAll().split('\n')) {
      const QString line = QString::fromUtf8(row);
      markup.insert(line.section(QLatin1Char('\t'), 0, 0), line.section(QLatin1Char('\t'), 2));
    }
    QFile plain(TestSupport::SharedDataDir() + QStringLiteral("/kjv.plain.tsv"));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    QStringList faults;
    int links = 0;
    int32_t verse = 0;
    for (const QByteArray& row : plain.readAll().split('\n')) {
      if (row.isEmpty()) continue;
      ++verse;
      const QString osis = QString::fromUtf8(row).section(QLatin1Char('\t'), 0, 0);
      QStringList wanted;
      for (auto m = lemma.globalMatch(markup.value(osis)); m.hasNext();) {
        const QRegularExpressionMatch l = m.next();
        wanted << (l.captured(1) == QLatin1String("H") ? QStringLiteral("0") : QString()) +
                      QString::number(l.captured(2).toInt());
      }
      QString text;
      if (VerseTxt(VSN, bible, verse, dfStrongs, text, lsPlain, true, {}, true, false) != kVerseOk) {
        faults << QStringLiteral("%1 %2: not read").arg(QLatin1String(name), osis);
        continue;
      }
      QStringList numbers;
      for (auto m = shown.globalMatch(text); m.hasNext();) numbers << m.next().captured(1);
      if (numbers != wanted) {
        faults << QStringLiteral("%1 %2: shows %3, the source has %4")
                      .arg(QLatin1String(name), osis, numbers.join(' '), wanted.join(' '));
      }
      for (const QString& number : numbers) {
        ++links;
        if (entryFound.contains(number)) continue;
        // The window's double click on the number: "see definition" and the
        // word without its mark.
        THT item;
        const bool parsed = HTPARSE(QStringLiteral("see definition ") + number, item, VSN, bible, verse);
        const uint8_t type = number.startsWith(QLatin1Char('0')) ? HEB : GRK;
        const bool reached = parsed && item.noteType == type && item.noteNumber == number.toInt() &&
                             !Note(type, 0, item.noteNumber).isEmpty();
        entryFound.insert(number, reached);
        if (!reached)
          faults << QStringLiteral("%1 %2: %3 reaches note %4 of type %5")
                        .arg(QLatin1String(name), osis, number)
                        .arg(item.noteNumber)
                        .arg(item.noteType);
      }
    }
    Report(QLatin1String(name), faults, links);
  }
}

// A commentary window that follows a Bible window shows, for every verse,
// the section of the commentary the export's verse map names for it: the
// note of the verse or of the verse before it in its chapter that has one
// (the commentary's smart scrolling). A verse the map gives no section is
// left out.
TEST_F(BundledModules, TheCommentaryShowsTheSectionOfEveryVerse) {
  QEL_REQUIRE_SHARED_DATA();
  QFile file(TestSupport::SharedDataDir() + QStringLiteral("/mhcc.versemap.tsv"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QList<QPair<QString, QString>> map;
  QHash<QString, int32_t> verseOf;
  for (const QByteArray& row : file.readAll().split('\n')) {
    if (row.isEmpty()) continue;
    const QString line = QString::fromUtf8(row);
    map.append({line.section(QLatin1Char('\t'), 0, 0), line.section(QLatin1Char('\t'), 1, 1)});
    verseOf.insert(map.last().first, static_cast<int32_t>(map.size()));
  }
  ASSERT_EQ(map.size(), kVerses);
  // The start takes the flag into the catalogue from the compiled header.
  ASSERT_TRUE(EngineSelection()->SetMdsPtr(NTS, kCommentary, 0, 0));
  ASSERT_NE(MdsPtr->header.StdByte(VersionFormat::kSmartScrolling), 0) << "compiled with smart scrolling";
  ASSERT_TRUE(BibleCtl->FindModuleType(NTS, kCommentary));
  BibleCtl->SetModuleSmartScrolling(true);
  BibleCtl->EndAccess();
  QStringList faults;
  int followed = 0;
  for (int32_t verse = 1; verse <= kVerses; ++verse) {
    const QString& section = map[verse - 1].second;
    if (section.isEmpty()) continue;
    ++followed;
    const int32_t first = verseOf.value(section);
    const int32_t shown = SmartNoteMTst(NTS, kCommentary, verse);
    if (first == 0 || shown != first)
      faults << QStringLiteral("%1: shows the section at %2, not %3")
                    .arg(map[verse - 1].first, shown > 0 ? map[shown - 1].first : QStringLiteral("none"),
                         section);
  }
  Report(QStringLiteral("MHCC verse map"), faults, followed);
}

// ---- The words and marks of the notes ------------------------------------------------

// A shipped note set's notes as its source files hold them: each note's
// lines after its header line, by note number.
std::map<int32_t, QStringList> SourceNotes(const QString& set, QChar letter) {
  std::map<int32_t, QStringList> notes;
  const QString folder = TestSupport::SourceDir() + QStringLiteral("/data/modules/") + set;
  QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    const QString name = QFileInfo(path).fileName();
    // The notes control file lies in the first folder under a note's name.
    if (!name.startsWith(letter) ||
        path.endsWith(set + QStringLiteral("00/") + letter + QStringLiteral("03000")))
      continue;
    QStringList* note = nullptr;
    QString text = QString::fromUtf8(TestSupport::ReadAll(path));
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    for (const QString& line : text.split(QLatin1Char('\n'))) {
      const QString l = line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line;
      if (!l.isEmpty() && !l.startsWith(QLatin1Char(' '))) {
        note = &notes[l.left(5).toInt()];
      } else if (note != nullptr) {
        *note << l;
      }
    }
  }
  return notes;
}

// A note's text for comparing: its lines joined without their blanks (the
// engine sets blanks of its own around dashes, ellipses and the numbers
// after a link) and without the markup's "!!", which shows as nothing.
// The notes builder writes a capital "AE" after a blank as the ligature of
// English type ("See ÆNEAS"); it is compared as the two letters.
QString Comparable(const QStringList& lines) {
  QString text = lines.join(QString());
  text.remove(QStringLiteral("!!")).replace(QChar(0x00C6), QStringLiteral("AE"));
  text.removeIf([](QChar c) { return c.isSpace(); });
  return text;
}

// Every note of the shipped lexicons, topical Bible, commentary and cross
// references reads back as its source: the same words and marks in the
// same order, none lost or doubled (a hyphen that leads a word read from
// the word list was lost: "hear(-er, ken)" for "hear(-er, -ken)").
TEST_F(BundledModules, NotesReadAsTheirSource) {
  const int32_t firstNt = 23146;
  const auto verseOfNote = [&](int32_t note) {
    return note <= kVerses - firstNt + 1 ? note + firstNt - 1 : note - (kVerses - firstNt + 1);
  };
  for (const auto& [set, letter, noteType, notePtr] : {std::tuple{"StrongsG", 'g', GRK, TNotePtr{0}},
                                                       {"StrongsH", 'h', HEB, TNotePtr{0}},
                                                       {"Nave", 't', TPC, TNotePtr{0}},
                                                       {"MHCC", 'v', NTS, kCommentary},
                                                       {"ScofXref", 'v', NTS, kCrossReferences}}) {
    const bool verses = noteType == NTS;
    QStringList faults;
    int compared = 0;
    for (const auto& [number, source] : SourceNotes(QLatin1String(set), QLatin1Char(letter))) {
      if (number == 0) continue;  // the introduction or the index
      const QString wanted = Comparable(source);
      if (noteType == GRK && IsUnusedGreekNumber(number)) continue;
      const QString read = Comparable(Note(noteType, notePtr, verses ? verseOfNote(number) : number));
      ++compared;
      if (read == wanted) continue;
      qsizetype at = 0;
      while (at < read.size() && at < wanted.size() && read[at] == wanted[at]) ++at;
      faults << QStringLiteral("%1 %2: reads \"%3\" for \"%4\"")
                    .arg(QLatin1String(set))
                    .arg(number)
                    .arg(read.mid(std::max<qsizetype>(0, at - 30), 60),
                         wanted.mid(std::max<qsizetype>(0, at - 30), 60));
    }
    std::printf("%s: %d notes compared, %d differ\n", set, compared, static_cast<int>(faults.size()));
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " notes differ\n"
                                  << faults.mid(0, kShownFaults).join('\n').toStdString();
    EXPECT_GT(compared, 1000);
  }
}

}  // namespace
