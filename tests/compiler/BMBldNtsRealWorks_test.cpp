// The notes module builder on the real reference works: the Strong's
// lexicons shipped as note sets in data/modules, and the commentary and the
// topical Bible converted from ../shared/data by scripts/convert_notes.py.
// Each must build without a critical error; the warnings are counted by
// kind and printed, so that a change in them shows.

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <bit>
#include <functional>
#include <map>

#include "compiler/BMBldMod.h"
#include "compiler/BMBldNts.h"
#include "compiler/BMVersion.h"
#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/StrngLst.h"
#include "modules/BibleCtl.h"
#include "modules/DLLNotes.h"
#include "modules/NoteCatalogue.h"
#include "modules/VersionFormat.h"
#include "tests/compiler/ModuleReader.h"
#include "tests/compiler/ToolsFixture.h"
#include "tests/support/FakeEngineSelection.h"
#include "tests/support/FakeNoteCatalogue.h"
#include "tests/support/TestSupport.h"

namespace {

// The default Bible of the runs: the standard canon under the name KJV.
TDBControl& DefaultBibleHeader() {
  static TDBControl header = [] {
    TDBControl h;
    uint8_t options = 0;
    int32_t bible = 0;
    EXPECT_TRUE(MakeVersion(
        {QStringLiteral("ModuleShortTitle KJV ModuleTitle \"KJV\" ModuleCode Bible LanguageCode ENG")}, h,
        options, nullptr, false, false, bible));
    return h;
  }();
  return header;
}

class RealWorksTest : public BuildFixture {
 protected:
  void SetUp() override {
    BuildFixture::SetUp();
    selection_.Add(VSN, 0, &DefaultBibleHeader());
    tools_->DefaultBible = 0;
    tools_->CrossRefs = new QStringList;
    ASSERT_TRUE(work_.isValid());
    ASSERT_TRUE(QDir().mkpath(work_.path() + QStringLiteral("/work")));
    ASSERT_TRUE(QDir().mkpath(work_.path() + QStringLiteral("/dest")));
  }
  void TearDown() override {
    delete tools_->CrossRefs;
    tools_->CrossRefs = nullptr;
    BuildFixture::TearDown();
  }

  // Converts a work of ../shared/data into the temporary folder; False when
  // the converter cannot run.
  bool Convert(const QString& work, const QStringList& options = {}) {
    QProcess process;
    process.start(QStringLiteral("python3"),
                  QStringList{TestSupport::SourceDir() + QStringLiteral("/scripts/convert_notes.py"), work,
                              QStringLiteral("--data"), TestSupport::SharedDataDir(), QStringLiteral("--out"),
                              work_.path() + QStringLiteral("/src")} +
                      options);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
      ADD_FAILURE() << "convert_notes.py " << work.toStdString() << ": "
                    << process.readAllStandardError().toStdString();
      return false;
    }
    return true;
  }

  // A copy of a shipped note set in the temporary folder (the build writes
  // its letter list into the set's control folder); its folder.
  QString Shipped(const QString& set) {
    const QString from = TestSupport::SourceDir() + QStringLiteral("/data/modules/") + set;
    const QString to = work_.path() + QStringLiteral("/shipped/");
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString path = files.next();
      const QString target = to + path.mid(from.size() + 1);
      EXPECT_TRUE(QDir().mkpath(QFileInfo(target).path()));
      EXPECT_TRUE(QFile::copy(path, target));
    }
    return to;
  }

  // Builds the note set `name` found in `folder`; prints the warnings by kind.
  void Build(const QString& name, const QString& folder) {
    tools_->SourceFolder = folder;
    tools_->ControlFilesPath = folder;
    tools_->DestinationFolder = work_.path() + QStringLiteral("/dest/");
    tools_->WorkingFolder = work_.path() + QStringLiteral("/work/");
    tools_->FirstToken = name;
    tools_->ControlParmsText = name;
    tools_->SysLogClose();
    tools_->SysLogOpen();
    QElapsedTimer timer;
    timer.start();
    const bool built = BuildNotes();
    const qint64 ms = timer.elapsed();
    tools_->SysLogClose();
    QStringList errors;
    for (const QString& line : UserFile(QStringLiteral("Tools.Err"))) {
      if (!line.startsWith(QStringLiteral("*** Tools")) && !line.startsWith(QStringLiteral("****")) &&
          !line.startsWith(QStringLiteral("====")) && !line.trimmed().isEmpty())
        errors << WithoutTime(line);
    }
    EXPECT_TRUE(built) << errors.mid(0, 20).join('\n').toStdString();
    EXPECT_FALSE(tools_->CriticalError);

    // Warnings by kind: the text before its details.
    std::map<QString, int> kinds;
    static const QRegularExpression detail(QStringLiteral("( At - |<|Before Line|: \\d|--->|->).*$"));
    for (const QString& line : errors) {
      QString kind = line;
      kind.remove(detail);
      if (line.startsWith(QStringLiteral("--->"))) kind = QStringLiteral("---> (the text at fault)");
      ++kinds[kind.trimmed()];
    }
    for (const QString& l : errors)
      if (qEnvironmentVariableIsSet("QEL_SHOW_FAULTS") &&
          (l.startsWith(QStringLiteral("--->")) || l.startsWith(QStringLiteral("Orphan Token or"))))
        std::printf("%s\n", qPrintable(l));
    std::printf("%s: built in %lld ms, %d errors counted\n", qPrintable(name), static_cast<long long>(ms),
                tools_->ErrorCount);
    for (const auto& [kind, count] : kinds) std::printf("  %6d  %s\n", count, qPrintable(kind.left(100)));
  }

  QStringList BuildText(const QString& name) const {
    QStringList lines;
    EXPECT_TRUE(LoadBuildText(work_.path() + QStringLiteral("/work/") + name, lines));
    return lines;
  }

  TestSupport::FakeEngineSelection selection_;
  ScopedEngineSelection scope_{&selection_};
  QTemporaryDir work_;
};

TEST_F(RealWorksTest, ShippedNoteSetsAreWhatTheConverterWrites) {
  QEL_REQUIRE_SHARED_DATA();
  ASSERT_TRUE(Convert(QStringLiteral("strongs-greek")));
  ASSERT_TRUE(Convert(QStringLiteral("strongs-hebrew")));
  ASSERT_TRUE(Convert(QStringLiteral("scofield-xrefs")));
  ASSERT_TRUE(Convert(QStringLiteral("nave"), {QStringLiteral("--dictionary")}));
  ASSERT_TRUE(Convert(QStringLiteral("mhcc")));
  for (const QString& set : {QStringLiteral("StrongsG"), QStringLiteral("StrongsH"),
                             QStringLiteral("ScofXref"), QStringLiteral("Nave"), QStringLiteral("MHCC")}) {
    const QString shipped = TestSupport::SourceDir() + QStringLiteral("/data/modules/") + set;
    const QString fresh = work_.path() + QStringLiteral("/src");
    QDirIterator files(shipped, QDir::Files, QDirIterator::Subdirectories);
    int compared = 0;
    while (files.hasNext()) {
      const QString path = files.next();
      const QString relative = path.mid(shipped.size());
      EXPECT_EQ(TestSupport::ReadAll(path), TestSupport::ReadAll(fresh + relative))
          << relative.toStdString() << ": run scripts/convert_notes.py again";
      ++compared;
    }
    EXPECT_GT(compared, 100) << set.toStdString();
  }
}

// ---- Compiling notes modules ---------------------------------------------------------

class CompileTest : public RealWorksTest {
 protected:
  // Builds the note set and checks its build text, then compiles the build
  // text into a module, as the Compile Notes tool does, and compares a
  // sample of the compiled records with the build text, word by word.
  void Compile(const QString& name, const QString& folder,
               const std::function<void(const QStringList& buildText)>& checkBuildText = {}) {
    Build(name, folder);
    if (HasFailure()) return;
    const QStringList text = BuildText(name);
    if (checkBuildText) checkBuildText(text);
    const QString destination = work_.path() + QStringLiteral("/dest/");
    tools_->SysLogOpen();
    // A module with more than ten warnings asks whether to go on; yes.
    capture_.boxes.answers = {Platform::kAnswerYes};
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(BuildModule()) << UserFile(QStringLiteral("Tools.Err")).mid(0, 30).join('\n').toStdString();
    std::printf("%s: compiled in %lld ms\n", qPrintable(name), static_cast<long long>(timer.elapsed()));
    tools_->SysLogClose();

    // The build text's records: the words of each record's lines. Words are
    // compared without their case, which the compiler keeps in codes of its
    // own.
    std::vector<QStringList> records(1);
    for (const QString& line : text) {
      if (!line.startsWith(QLatin1Char(' '))) {
        records.emplace_back();
      } else {
        records.back() << LetterRuns(line.toLower());
      }
    }
    TModuleReader reader(destination);
    ASSERT_EQ(reader.Result(), 0);
    compiledErrors_ = reader.Record().header.StdInt(VersionFormat::kErrorCount);
    const int32_t count = reader.Record().header.NumberOfVerses();
    ASSERT_EQ(count + 1, static_cast<int32_t>(records.size()));
    int mismatches = 0;
    for (int32_t record = 1; record <= count; record += 13) {
      const QStringList actual = LetterRuns(reader.Texts(record).join(QLatin1Char(' ')).toLower());
      if (actual != records[record] && ++mismatches <= 3) {
        ADD_FAILURE() << name.toStdString() << " record " << record
                      << "\n built:    " << records[record].join(' ').toStdString()
                      << "\n compiled: " << actual.join(' ').toStdString();
      }
    }
    EXPECT_EQ(mismatches, 0);
  }

  // The warnings the compiled header counts; the start refuses a module
  // with more than ten as uncertified.
  int32_t compiledErrors_ = -1;
};

int NumberLines(const QStringList& text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(),
                                        [](const QString& l) { return !l.startsWith(QLatin1Char(' ')); }));
}

// The lexicons are compiled as the run script compiles them: at the user
// level, where the warnings count in the compiled header.
TEST_F(CompileTest, StrongsGreekLexicon) {
  SetDeveloperSetting(false);
  Compile(QStringLiteral("StrongsG"), Shipped(QStringLiteral("StrongsG")), [](const QStringList& text) {
    // One record per number 0 to 5624; record 2 holds Strong's 1, Alpha.
    EXPECT_EQ(NumberLines(text), 5625);
    const qsizetype alpha = text.indexOf(QStringLiteral("00002 \x1f"));
    ASSERT_GE(alpha, 0);
    EXPECT_TRUE(text[alpha + 1].startsWith(QStringLiteral(" \\$\u0391\\$ A \\@al")));
  });
  EXPECT_TRUE(QualityCheck(compiledErrors_))
      << compiledErrors_ << " warnings: the shipped lexicon would be refused";
}

TEST_F(CompileTest, StrongsHebrewLexicon) {
  SetDeveloperSetting(false);
  Compile(QStringLiteral("StrongsH"), Shipped(QStringLiteral("StrongsH")),
          [](const QStringList& text) { EXPECT_EQ(NumberLines(text), 8675); });
  EXPECT_TRUE(QualityCheck(compiledErrors_))
      << compiledErrors_ << " warnings: the shipped lexicon would be refused";
}

TEST_F(CompileTest, ConciseCommentary) {
  QEL_REQUIRE_SHARED_DATA();
  ASSERT_TRUE(Convert(QStringLiteral("mhcc")));
  Compile(QStringLiteral("MHCC"), work_.path() + QStringLiteral("/src/"));
  // The introduction went to Copyrite.Dat and the map holds every section.
  EXPECT_TRUE(QFile::exists(work_.path() + QStringLiteral("/dest/Copyrite.Dat")));
  const QByteArray map = TestSupport::ReadAll(work_.path() + QStringLiteral("/dest/Index.Dat"));
  ASSERT_EQ(map.size(), 3888);
  int notes = 0;
  for (char byte : map) notes += std::popcount(static_cast<uint8_t>(byte));
  // A note on the first verse of each section; the introductions of books
  // and chapters (verse 0) join the note on their first verse.
  QStringList firstVerses;
  QStringList rows;
  ASSERT_TRUE(LoadFromFileEx(rows, TestSupport::SharedDataDir() + QStringLiteral("/mhcc.tsv")));
  for (const QString& row : rows) {
    QStringList id = row.section(QLatin1Char('\t'), 0, 0).split(QLatin1Char('.'));
    for (int i = 1; i < 3; ++i) {
      if (id[i] == QLatin1String("0")) id[i] = QStringLiteral("1");
    }
    firstVerses << id.join(QLatin1Char('.'));
  }
  firstVerses.removeDuplicates();
  EXPECT_EQ(notes, firstVerses.size());
}

TEST_F(CompileTest, ReferenceNotes) {
  QEL_REQUIRE_SHARED_DATA();
  ASSERT_TRUE(Convert(QStringLiteral("scofield")));
  Compile(QStringLiteral("Scofield"), work_.path() + QStringLiteral("/src/"));
}

// The topical Bible ships as a dictionary (View Dictionary lists it) and is
// compiled as the run script compiles it, at the user level, where a
// warning would count in the compiled header.
TEST_F(CompileTest, TopicalBible) {
  SetDeveloperSetting(false);
  const QString set = Shipped(QStringLiteral("Nave"));
  EXPECT_TRUE(TestSupport::ReadAll(set + QStringLiteral("Nave.Def")).contains("ModuleCode Dictionary"));
  Compile(QStringLiteral("Nave"), set, [](const QStringList& text) { EXPECT_EQ(NumberLines(text), 5323); });
  EXPECT_EQ(compiledErrors_, 0);
  // The topic index is too long to stand in the module and is kept beside it.
  EXPECT_TRUE(QFile::exists(work_.path() + QStringLiteral("/dest/x00000")));
}

// ---- Reading notes back ---------------------------------------------------------------

// The words of a text: runs of letters, digits and marks, lower-cased; a
// Strong's reference ("H0175", "g427") without its leading zeros. Markup,
// punctuation and typography fall between words.
QStringList Words(const QString& text) {
  QStringList words;
  QString word;
  auto flush = [&] {
    if (word.isEmpty()) return;
    static const QRegularExpression strongs(QStringLiteral("^([hg])0*(\\d+)$"));
    const QRegularExpressionMatch m = strongs.match(word);
    words << (m.hasMatch() ? m.captured(1) + m.captured(2) : word);
    word.clear();
  };
  for (const QChar c : text) {
    if (c.isLetterOrNumber() || c.isMark()) {
      word += c.toLower();
    } else {
      flush();
    }
  }
  flush();
  return words;
}

// The text of a source entry as the converter documents it: the Beta-code
// spelling and the verse references (which become links) left out, the
// texts of other references kept, tags removed (those inside words without
// a blank), character references read.
QString SourceText(QString markup) {
  static const QRegularExpression writing(QStringLiteral("<orth type=\"writing\">[^<]*</orth>"));
  static const QRegularExpression verse(
      QStringLiteral("<(ref|reference) osisRef=\"(?!Scofield:)[^\"]*\">.*?</\\1>"));
  static const QRegularExpression inlineTag(QStringLiteral("</?(hi|foreign|w)\\b[^>]*>"));
  static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
  static const QRegularExpression character(QStringLiteral("&#(\\d+);"));
  // A name that the export took for a reference before a numbered book
  // ("Micah 1</ref>Ch 9:41") stays; the book's reference becomes a link.
  static const QRegularExpression splitBook(QStringLiteral(
      "<ref osisRef=\"[^\"]*\">([^<]*?) [1-3]</ref>(<ref osisRef=\"[^\"]*\">)?[A-Z][a-z]+ \\d+(:\\d+)?"));
  markup.replace(splitBook, QStringLiteral("\\1 "));
  // The verses the export wrote after a book of one chapter's reference
  // ("Jude 1</ref>:14,15") are part of its link.
  static const QRegularExpression oneChapter(
      QStringLiteral("(<ref osisRef=\"(?:Obad|Phlm|2John|3John|Jude)\\.1\\.1\">[^<]*? 1</ref>)"
                     ":\\d+(?:-\\d+)?(?:,\\d+(?:-\\d+)?)*"));
  markup.replace(oneChapter, QStringLiteral("\\1"));
  markup.remove(writing);
  markup.remove(verse);
  markup.remove(inlineTag);
  markup.replace(tag, QStringLiteral(" "));
  for (QRegularExpressionMatch m = character.match(markup); m.hasMatch(); m = character.match(markup))
    markup.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toInt()));
  markup.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
      .replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  return markup.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
}

// The text of a note read back, with verse links and topic and note links
// left out, format codes taken out of the words and Strong's links written
// as the source writes them.
QString NoteText(const QStringList& lines) {
  static const QRegularExpression verseLink(QStringLiteral("\\\\\\\\#[^\\\\]*\\\\\\\\"));
  static const QRegularExpression otherLink(QStringLiteral("\\\\\\\\(topic|see note) [^\\\\]*\\\\\\\\"));
  static const QRegularExpression hebrew(QStringLiteral("\\\\\\\\0(\\d+)\\\\\\\\"));
  static const QRegularExpression greek(QStringLiteral("\\\\\\\\(\\d+)\\\\\\\\"));
  QString text = lines.join(QLatin1Char(' '));
  text.remove(verseLink).remove(otherLink);
  // Format codes stand inside words.
  text.remove(QStringLiteral("\\@")).remove(QStringLiteral("\\$"));
  text.replace(hebrew, QStringLiteral(" H\\1 ")).replace(greek, QStringLiteral(" G\\1 "));
  return text;
}

class ReadBackTest : public RealWorksTest {
 protected:
  void SetUp() override {
    RealWorksTest::SetUp();
    DefaultVersion = 0;
    ASSERT_TRUE(selection_.SetMdsPtr(VSN, 0, 0, 0));
    InitialDLLNotes();
  }
  void TearDown() override {
    NoteTextReset();
    InitialDLLNotes();
    RealWorksTest::TearDown();
  }

  // Registers a plain note set lying in `folder` as the catalogue would.
  void Register(uint8_t noteType, const QString& name, const QString& folder) {
    TNoteModule module;
    module.noteType = noteType;
    module.notePtr =
        static_cast<TNotePtr>(std::count_if(catalogue_.modules.begin(), catalogue_.modules.end(),
                                            [&](const TNoteModule& m) { return m.noteType == noteType; }));
    module.abbreviation = name;
    module.title = name;
    module.path = folder + name;
    module.moduleCode = noteType == NTS   ? mcNotes
                        : noteType == TPC ? mcBook
                        : noteType == GRK ? mcGreek
                                          : mcHebrew;
    module.indexPath = folder + name + QStringLiteral(".Map");
    module.noteControlPath = folder + name + QStringLiteral("00/");
    catalogue_.modules.push_back(module);
  }

  // The notes the converter left with references that name no verse.
  static QSet<int32_t> Unlinked(const QString& folder, const QString& name) {
    QStringList lines;
    (void)LoadFromFile(lines, folder + name + QStringLiteral(".Unlinked"));
    QSet<int32_t> notes;
    for (const QString& line : lines) notes.insert(line.left(5).toInt());
    return notes;
  }

  // Compares the words of every note read back with its source (those with
  // a reference that names no verse left out); `note`
  // gives a row's note number and the number to read it by.
  void Compare(uint8_t noteType, TNotePtr notePtr, const QString& name, const QString& folder,
               const QString& source,
               const std::function<std::pair<int32_t, int32_t>(const QStringList& fields)>& note,
               bool headword) {
    QStringList rows;
    ASSERT_TRUE(LoadFromFileEx(rows, TestSupport::SharedDataDir() + QLatin1Char('/') + source));
    // The rows of one note (a commentary's introductions join the note on
    // the verse they stand before).
    std::map<int32_t, std::pair<int32_t, QString>> notes;
    QSet<QString> seen;
    for (const QString& row : rows) {
      // The Hebrew dictionary's export repeats one entry.
      if (seen.contains(row)) continue;
      seen.insert(row);
      const QStringList fields = row.split(QLatin1Char('\t'));
      const auto [number, key] = note(fields);
      auto& [readBy, text] = notes[number];
      readBy = key;
      text += QLatin1Char(' ') + (headword ? fields[0] + QLatin1Char(' ') : QString()) +
              SourceText(fields.last());
    }
    const QSet<int32_t> unlinked = Unlinked(folder, name);
    int compared = 0;
    for (const auto& [number, entry] : notes) {
      if (unlinked.contains(number)) continue;
      QStringList lines;
      ASSERT_TRUE(NoteRead(noteType, notePtr, entry.first, lines)) << name.toStdString() << " " << number;
      const QStringList read = Words(NoteText(lines));
      const QStringList source = Words(entry.second);
      if (read != source) {
        // Show where the two part.
        qsizetype at = 0;
        while (at < read.size() && at < source.size() && read[at] == source[at]) ++at;
        ADD_FAILURE() << name.toStdString() << " note " << number << " differs at word " << at
                      << "\n read:   " << read.mid(std::max<qsizetype>(0, at - 5), 15).join(' ').toStdString()
                      << "\n source: "
                      << source.mid(std::max<qsizetype>(0, at - 5), 15).join(' ').toStdString();
      }
      ++compared;
    }
    std::printf("%s: %d of %d notes read back\n", qPrintable(name), compared, static_cast<int>(notes.size()));
    EXPECT_GE(compared, static_cast<int>(notes.size()) * 99 / 100);
  }

  TestSupport::FakeNoteCatalogue catalogue_;
  TestSupport::ScopedNoteCatalogue catalogueScope_{&catalogue_};
};

std::pair<int32_t, int32_t> StrongsNumber(const QStringList& fields) {
  const int32_t number = fields[0].toInt();
  return {number, number};
}

TEST_F(ReadBackTest, LexiconNotesReadBackAsTheirSource) {
  QEL_REQUIRE_SHARED_DATA();
  const QString folder = TestSupport::SourceDir() + QStringLiteral("/data/modules/");
  Register(GRK, QStringLiteral("StrongsG"), folder + QStringLiteral("StrongsG/"));
  Register(HEB, QStringLiteral("StrongsH"), folder + QStringLiteral("StrongsH/"));
  Compare(GRK, 0, QStringLiteral("StrongsG"), folder + QStringLiteral("StrongsG/"),
          QStringLiteral("strongs-greek.tsv"), StrongsNumber, false);
  Compare(HEB, 0, QStringLiteral("StrongsH"), folder + QStringLiteral("StrongsH/"),
          QStringLiteral("strongs-hebrew.tsv"), StrongsNumber, false);
}

TEST_F(ReadBackTest, CommentaryAndTopicNotesReadBackAsTheirSource) {
  QEL_REQUIRE_SHARED_DATA();
  ASSERT_TRUE(Convert(QStringLiteral("mhcc")));
  ASSERT_TRUE(Convert(QStringLiteral("scofield")));
  ASSERT_TRUE(Convert(QStringLiteral("nave")));
  const QString folder = work_.path() + QStringLiteral("/src/");
  Register(NTS, QStringLiteral("MHCC"), folder);
  Register(NTS, QStringLiteral("Scofield"), folder);
  Register(TPC, QStringLiteral("Nave"), folder);
  // Notes are read by verse: a verse's number is its line in the KJV's list.
  QStringList verses;
  ASSERT_TRUE(LoadFromFileEx(verses, TestSupport::SharedDataDir() + QStringLiteral("/kjv.plain.tsv")));
  QHash<QString, int32_t> verseOf;
  for (int i = 0; i < verses.size(); ++i) verseOf.insert(verses[i].section(QLatin1Char('\t'), 0, 0), i + 1);
  // Verse notes are numbered New Testament first (the converter lists the
  // unlinked references by that number) and read by verse; verse 0
  // introduces the chapter's first verse.
  const int32_t total = static_cast<int32_t>(verses.size());
  const int32_t firstNt = verseOf.value(QStringLiteral("Matt.1.1"));
  const auto verseNote = [&](const QStringList& fields) {
    QStringList id = fields[0].split(QLatin1Char('.'));
    for (int i = 1; i < 3; ++i) {
      if (id[i] == QLatin1String("0")) id[i] = QStringLiteral("1");
    }
    const int32_t verse = verseOf.value(id.join(QLatin1Char('.')));
    const int32_t note = verse >= firstNt ? verse - firstNt + 1 : total - firstNt + 1 + verse;
    return std::pair<int32_t, int32_t>{note, verse};
  };
  Compare(NTS, 0, QStringLiteral("MHCC"), folder, QStringLiteral("mhcc.tsv"), verseNote, false);
  Compare(NTS, 1, QStringLiteral("Scofield"), folder, QStringLiteral("scofield.tsv"), verseNote, false);
  int topic = 0;
  Compare(
      TPC, 0, QStringLiteral("Nave"), folder, QStringLiteral("nave.tsv"),
      [&](const QStringList&) {
        ++topic;
        return std::pair<int32_t, int32_t>{topic, topic};
      },
      true);
}

}  // namespace
