/*
 * Checks the generated modules: a system dictionary that merges the indexes of the installed
 * dictionaries, and a system library that lists works by subject, author and title. The fixture
 * installs modules in a catalogue, a build writes the generated notes, and the tests read them
 * back through the note store or the index loader. BuildSystemDictionaryAndLibrary works from the
 * rebuild flags and sets a used flag to "0"; the handheld build takes a list of chosen modules
 * instead. Composite entries link the dictionaries that share a word, and need the merged index
 * loaded first.
 */
#include "modules/DictLib.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <map>
#include <optional>

#include "core/Common.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "modules/BibleCtl.h"
#include "modules/DLLInit.h"
#include "modules/DLLNotes.h"
#include "modules/DictCtl.h"
#include "modules/NoteFiles.h"
#include "tests/modules/DictionaryFixture.h"
#include "tests/support/FakeEngineSelection.h"
#include "tests/support/FakeNoteCatalogue.h"
#include "tests/support/MessageFixture.h"

namespace {

constexpr int kByAuthor = 29;  // the heading of the author notes

// Installed dictionaries as plain note sets of a real catalogue, with their
// index notes written through the note store.
class DictLibTest : public DictionaryTest {
 protected:
  // A note of a generated module as the note store reads it.
  static QStringList Note(const QString& abbreviation, int32_t number) {
    // A missing module gives a marker line and an unreadable note gives an empty list, so a test
    // that expects an empty note cannot pass merely because the library was never built.
    const std::optional<TNoteModule> module = FindNoteModule(abbreviation);
    if (!module) return {QStringLiteral("<no module>")};
    QStringList lines;
    if (!NoteRead(TPC, module->notePtr, number, lines)) return {};
    return lines;
  }
};

// Easton and Smith share Abraham and Grace, while Aaron and Moses have one source each. The
// headword of Lexicon stands between \~ marks, and that module stays out of the title and the
// merged lines.
TEST_F(DictLibTest, SystemDictionaryMergesDictionariesAndBuildsCompositeEntries) {
  AddDictionary(QStringLiteral("Easton"), {QStringLiteral("$Index"), QStringLiteral("00001 Abraham"),
                                           QStringLiteral("00002 Grace"), QStringLiteral("00003 Moses")});
  AddDictionary(QStringLiteral("Smith"), {QStringLiteral("$Index"), QStringLiteral("00001 Aaron"),
                                          QStringLiteral("00002 Abraham"), QStringLiteral("00003 Grace")});
  AddDictionary(QStringLiteral("Lexicon"),
                {QStringLiteral("$Index"), QStringLiteral("00001 \\~lo/gov\\~ word")});

  BuildSystemDictionaryAndLibrary();  // no flag: nothing
  EXPECT_FALSE(FindNoteModule(QStringLiteral("SysDct")));

  flags[QStringLiteral("RebuildSystemDictionary")] = QStringLiteral("1");
  BuildSystemDictionaryAndLibrary();
  // The value "0" shows that the flag was used; a flag that had been removed would read as an
  // empty string here.
  EXPECT_EQ(flags[QStringLiteral("RebuildSystemDictionary")], QStringLiteral("0"));
  const std::optional<TNoteModule> system = FindNoteModule(QStringLiteral("SysDct"));
  ASSERT_TRUE(system);
  EXPECT_TRUE(system->title.contains(QStringLiteral("(Easton Smith)"))) << system->title.toStdString();
  EXPECT_EQ(GetSystemDictionaryNotePtr(), system->notePtr);

  const int loaded = LoadDictionary(QStringLiteral("SysDct"), 0, QString(), false, true);
  ASSERT_GE(loaded, 0);
  const TLoadedDictionary& index = LoadedDictionaries()[static_cast<size_t>(loaded)];
  // The ending \$ marks an index whose lines are in order, which the merge has to achieve across
  // its sources.
  EXPECT_TRUE(index.key.endsWith(QStringLiteral(" \\$"))) << index.key.toStdString();
  // Equal headwords stay next to each other, ordered by source, and the source in brackets is what
  // tells them apart.
  EXPECT_EQ(index.lines, QStringList({QStringLiteral("Aaron  [Smith]"), QStringLiteral("Abraham  [Easton]"),
                                      QStringLiteral("Abraham  [Smith]"), QStringLiteral("Grace  [Easton]"),
                                      QStringLiteral("Grace  [Smith]"), QStringLiteral("Moses  [Easton]")}));

  // Every word held by both dictionaries is found and gets a composite entry
  // linking the two.
  for (const char* word : {"abraham", "grace"}) {
    // The look-up takes the bare word in lower case although the lines carry capitals and a
    // source: "abraham" finds "Abraham  [Easton]".
    int32_t entry = LocateString(TPC, system->notePtr, index.lines, QString::fromLatin1(word));
    ASSERT_GE(entry, 0) << word;
    EXPECT_TRUE(SystemDictionaryEntry(index.lines[entry]).compare(QLatin1String(word), Qt::CaseInsensitive) ==
                0);
    TNotePtr ptr = system->notePtr;
    ASSERT_TRUE(BuildCompositeDictionaryEntry(TPC, ptr, index, QString::fromLatin1(word), entry, index.key))
        << word;
    // The build changes entry from a position in the index to the number of the composite note, so
    // index.lines must not be read with it afterwards.
    EXPECT_EQ(entry, kCompositeEntryNote);
    const QStringList* composite = GetCompositeDictionaryEntry(TPC, ptr, entry);
    ASSERT_NE(composite, nullptr);
    // One opening line and one link for each of the two dictionaries, in the order of the merged
    // index.
    ASSERT_EQ(composite->size(), 3);
    EXPECT_EQ(composite->at(0), QStringLiteral("\\="));
    EXPECT_TRUE(composite->at(1).startsWith(QStringLiteral("\\\\==> Easton <")))
        << composite->at(1).toStdString();
    EXPECT_TRUE(composite->at(2).startsWith(QStringLiteral("\\\\==> Smith <")));
  }
  // A word of one dictionary has no composite entry.
  int32_t moses = LocateString(TPC, system->notePtr, index.lines, QStringLiteral("moses"));
  TNotePtr ptr = system->notePtr;
  EXPECT_FALSE(BuildCompositeDictionaryEntry(TPC, ptr, index, QStringLiteral("moses"), moses, index.key));
}

// Installed dictionaries are mostly compiled: their index is read through
// the engine (the note builder stands in for it here). A user's plain copy
// of a compiled dictionary ("_" + its name) is not taken in beside it.
TEST_F(DictLibTest, CompiledDictionariesComeFirstAndTheirUserCopiesStayOut) {
  // The fake selection answers for the engine as long as the scope object lives; the compiled
  // module is registered with it by note type and pointer.
  TestSupport::FakeEngineSelection selection;
  ScopedEngineSelection selectionScope(&selection);
  TDBControl header;
  header.SetModuleCode(mcDictionary);
  Add(*BibleCtl, QStringLiteral("Easton"), mcDictionary, Folder(QStringLiteral("Easton")),
      BibleCtlFormat::kDbCompiled);
  const std::optional<TNoteModule> compiled = FindNoteModule(QStringLiteral("Easton"));
  ASSERT_TRUE(compiled);
  // This code is what makes the module a compiled one; without it the index would not be asked of
  // the note builder below.
  ASSERT_EQ(compiled->dbCode, 1);
  selection.Add(TPC, compiled->notePtr, &header);
  const QChar separator(0x1F);
  // A compiled note arrives as one string with 0x1F after each line. The builder answers only for
  // note 0 of Easton, the index, and gives nothing for other notes.
  SetCompiledNoteBuilder([&](uint8_t, TNotePtr ptr, int32_t number) -> std::optional<QString> {
    if (ptr != compiled->notePtr || number != 0) return std::nullopt;
    return QStringLiteral("$Index") + separator + QStringLiteral("00001 Abraham") + separator +
           QStringLiteral("00002  his call") + separator + QStringLiteral("00003 Grace") + separator;
  });
  AddDictionary(QStringLiteral("_Easton"), {QStringLiteral("$Index"), QStringLiteral("00001 Abraham")});
  AddDictionary(QStringLiteral("Smith"), {QStringLiteral("$Index"), QStringLiteral("00001 Abraham")});

  TItems items;
  GetTopicModules(items);
  QStringList names;
  for (const TItem& item : items) names << item.abbreviation + QLatin1Char('|') + item.title;
  // Three dictionaries are installed but two are listed: _Easton is dropped because Easton itself
  // is there.
  EXPECT_EQ(names, QStringList({QStringLiteral("Easton|Easton title"),
                                QStringLiteral("Smith|Smith Bible Dictionary (Text)")}));

  ASSERT_TRUE(BuildSystemDictionary(items, QStringLiteral("SysDct")));
  // The builder refers to local variables of this test, so it is taken out once the merge has read
  // the index. The load below works without it.
  SetCompiledNoteBuilder({});
  const int loaded = LoadDictionary(QStringLiteral("SysDct"), 0, QString(), false, true);
  ASSERT_GE(loaded, 0);
  // The sub-entry stays directly under Easton's Abraham, ahead of Smith's, and carries its source
  // as well. Sorted as a line of its own it would lose its headword.
  EXPECT_EQ(LoadedDictionaries()[static_cast<size_t>(loaded)].lines,
            QStringList({QStringLiteral("Abraham  [Easton]"), QStringLiteral(" his call  [Easton]"),
                         QStringLiteral("Abraham  [Smith]"), QStringLiteral("Grace  [Easton]")}));
}

TEST_F(DictLibTest, CompositeEntrySurvivesARestart) {
  AddDictionary(QStringLiteral("Easton"), {QStringLiteral("$Index"), QStringLiteral("00001 Abraham")});
  AddDictionary(QStringLiteral("Smith"), {QStringLiteral("$Index"), QStringLiteral("00002 Abraham")});
  flags[QStringLiteral("RebuildSystemDictionary")] = QStringLiteral("1");
  BuildSystemDictionaryAndLibrary();
  const int loaded = LoadDictionary(QStringLiteral("SysDct"), 0, QString(), false, true);
  ASSERT_GE(loaded, 0);
  const TLoadedDictionary index = LoadedDictionaries()[static_cast<size_t>(loaded)];
  TNotePtr ptr = GetSystemDictionaryNotePtr();
  // The merged index holds nothing but the two Abraham lines, so position 0 is the word's first
  // entry and no look-up is needed.
  int32_t entry = 0;
  ASSERT_TRUE(BuildCompositeDictionaryEntry(TPC, ptr, index, QStringLiteral("abraham"), entry, index.key));
  // The lines are copied, not kept as a pointer, because the library is shut down before the
  // comparison.
  const QStringList before = *GetCompositeDictionaryEntry(TPC, ptr, entry);

  // Ending and starting the library stands for a restart of the program; the entry must then come
  // from what was stored, as it is not built again.
  FinalDictLib();
  InitialDictLib();
  const QStringList* after = GetCompositeDictionaryEntry(TPC, ptr, kCompositeEntryNote);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(*after, before);
  // The note store reads it like any note.
  QStringList read;
  QString stamp;
  EXPECT_TRUE(NoteTextRead(TPC, ptr, kCompositeEntryNote, read, stamp));
  EXPECT_EQ(read, before);
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("SysLib$$")));
}

// Works of one language: the subject note follows the template of message 30
// with its categories filled and empty headings dropped; the author note
// and the title index list every work.
TEST_F(DictLibTest, SystemLibraryOfOneLanguage) {
  // The code in quotes files the work under a subject: 102 lands under Dictionaries and
  // Encyclopedias, 101 under Commentaries, 132 under Sermons and 133 under Hymns and Poetry. The
  // number after it is the language, 0 for English.
  AddTopic(QStringLiteral("Easton"), mcDictionary,
           {QStringLiteral("$Index"), QStringLiteral("00001 Abraham")}, QStringLiteral("102"), 0,
           QStringLiteral("M. G. Easton"));
  AddTopic(QStringLiteral("Barnes"), mcBook, {QStringLiteral("Notes")}, QStringLiteral("101"), 0,
           QStringLiteral("Albert Barnes"));
  AddTopic(QStringLiteral("Spurgeon"), mcBook, {QStringLiteral("Sermons")}, QStringLiteral("132"), 0,
           QStringLiteral("C. H. Spurgeon"));
  // Without an author, the work is listed under "***" in the author note, and its title line has
  // no author part.
  AddTopic(QStringLiteral("Hymns"), mcBook, {QStringLiteral("Hymns")}, QStringLiteral("133"));
  flags[QStringLiteral("RebuildSystemLibrary")] = QStringLiteral("1");
  BuildSystemDictionaryAndLibrary();
  EXPECT_EQ(flags[QStringLiteral("RebuildSystemLibrary")], QStringLiteral("0"));
  EXPECT_FALSE(FindNoteModule(QStringLiteral("SysDct")));  // its flag was not set
  const std::optional<TNoteModule> library = FindNoteModule(QStringLiteral("SysLib"));
  ASSERT_TRUE(library);
  EXPECT_EQ(library->title, QStringLiteral("System Library"));
  EXPECT_EQ(library->moduleCode, mcLibraryIndex);

  // Sermons get a further level for the author, so the work is indented by six spaces there, while
  // the other subjects list their works directly at four.
  EXPECT_EQ(Note(QStringLiteral("SysLib"), 0),
            QStringList({
                QStringLiteral("Lumvera Bible Library"),
                QStringLiteral("  Works listed by author \\\\==> SysLib 1\\\\"),
                QStringLiteral("  Works listed by title \\\\==> SysLib 2\\\\"),
                QStringLiteral("Bible Study"),
                QStringLiteral("  Commentaries"),
                QStringLiteral("    Barnes Works (Text) \\\\==> Barnes 0\\\\"),
                QStringLiteral("  Dictionaries and Encyclopedias"),
                QStringLiteral("    Easton Bible Dictionary (Text) \\\\==> Easton 0\\\\"),
                QStringLiteral("Devotion and Worship"),
                QStringLiteral("  Sermons"),
                QStringLiteral("    C. H. Spurgeon"),
                QStringLiteral("      Spurgeon Works (Text) \\\\==> Spurgeon 0\\\\"),
                QStringLiteral("  Hymns and Poetry"),
                QStringLiteral("    Hymns Works (Text) \\\\==> Hymns 0\\\\"),
            }));
  // Authors are sorted by the name as written, initials first, not by surname. The asterisks come
  // before the letters.
  EXPECT_EQ(Note(QStringLiteral("SysLib"), 1),
            QStringList({
                QStringLiteral("Library Works by Author"),
                QStringLiteral("  ***"),
                QStringLiteral("    Hymns Works (Text) \\\\==> Hymns 0\\\\"),
                QStringLiteral("  Albert Barnes"),
                QStringLiteral("    Barnes Works (Text) \\\\==> Barnes 0\\\\"),
                QStringLiteral("  C. H. Spurgeon"),
                QStringLiteral("    Spurgeon Works (Text) \\\\==> Spurgeon 0\\\\"),
                QStringLiteral("  M. G. Easton"),
                QStringLiteral("    Easton Bible Dictionary (Text) \\\\==> Easton 0\\\\"),
            }));
  // The slots follow the sorted titles. Each link goes to note 0 of its work, so Barnes in slot 1
  // is 1 * 100000 + 0 = 100000.
  EXPECT_EQ(Note(QStringLiteral("SysLib"), 2),
            QStringList({
                QStringLiteral("$Index"),
                QStringLiteral("$Index 1 Barnes"),
                QStringLiteral("$Index 2 Easton"),
                QStringLiteral("$Index 3 Hymns"),
                QStringLiteral("$Index 4 Spurgeon"),
                QStringLiteral("100000 Barnes Works (Text) - Albert Barnes"),
                QStringLiteral("200000 Easton Bible Dictionary (Text) - M. G. Easton"),
                QStringLiteral("300000 Hymns Works (Text)"),
                QStringLiteral("400000 Spurgeon Works (Text) - C. H. Spurgeon"),
            }));
  // With a single language there are no separate language libraries, so nothing is written from
  // note 50 on.
  EXPECT_TRUE(Note(QStringLiteral("SysLib"), 50).isEmpty());

  // The flag was used: a second call builds nothing.
  const QString notes = NotePth(TPC, library->notePtr, 0);
  // With the notes file deleted, a second build would show itself by creating the file again.
  ASSERT_TRUE(QFile::remove(notes));
  BuildSystemDictionaryAndLibrary();
  EXPECT_FALSE(QFile::exists(notes));
}

// English and German works: a consolidated library (notes 0 to 2) that
// leads to one library a language (50 to 52 English, 100 to 102 German),
// each listing only its language's works.
TEST_F(DictLibTest, SystemLibraryPerLanguage) {
  constexpr uint8_t kGerman = 2;
  AddTopic(QStringLiteral("Easton"), mcDictionary,
           {QStringLiteral("$Index"), QStringLiteral("00001 Abraham")}, QStringLiteral("102"));
  AddTopic(QStringLiteral("Luther"), mcBook, {QStringLiteral("Predigten")}, QStringLiteral("132"), kGerman,
           QStringLiteral("Martin Luther"));
  TItems items;
  GetTopicModules(items);
  // The first name stands for the consolidated library and the empty one for English. The position
  // in this list matches the first note of each library in steps of 50: 0, 50 and 100.
  EXPECT_EQ(GetLanguages(items), QStringList({QStringLiteral("ConsolidatedLanguageLibrary"), QString(),
                                              QStringLiteral("German")}));
  ASSERT_TRUE(BuildSystemLibrary(items, QStringLiteral("SysLib"), nullptr));

  const QStringList consolidated = Note(QStringLiteral("SysLib"), 0);
  ASSERT_GE(consolidated.size(), 6);
  // The language links follow the "English" heading, and the author and title links lead to the
  // consolidated notes 1 and 2.
  EXPECT_EQ(consolidated.mid(0, 6),
            QStringList({QStringLiteral("Lumvera Bible Library"), QStringLiteral("  English"),
                         QStringLiteral("  English \\\\==> SysLib 50\\\\"),
                         QStringLiteral("  German \\\\==> SysLib 100\\\\"),
                         QStringLiteral("  Works listed by author \\\\==> SysLib 1\\\\"),
                         QStringLiteral("  Works listed by title \\\\==> SysLib 2\\\\")}));
  const QString all = consolidated.join(QLatin1Char('\n'));
  EXPECT_TRUE(all.contains(QStringLiteral("\\\\==> Easton 0\\\\")));
  EXPECT_TRUE(all.contains(QStringLiteral("Luther Works (Text) \\\\==> Luther 0\\\\")));

  const QStringList german = Note(QStringLiteral("SysLib"), 100);
  ASSERT_GE(german.size(), 3);
  // The links now lead to 101 and 102, the author and title notes of the German library, and no
  // language links appear.
  EXPECT_EQ(german.mid(0, 3),
            QStringList({QStringLiteral("Lumvera Bible Library"),
                         QStringLiteral("  Works listed by author  [German] \\\\==> SysLib 101\\\\"),
                         QStringLiteral("  Works listed by title \\\\==> SysLib 102\\\\")}));
  EXPECT_TRUE(german.join(QLatin1Char('\n')).contains(QStringLiteral("\\\\==> Luther 0\\\\")));
  EXPECT_FALSE(german.join(QLatin1Char('\n')).contains(QStringLiteral("Easton")));
  EXPECT_FALSE(Note(QStringLiteral("SysLib"), 50).join(QLatin1Char('\n')).contains(QStringLiteral("Luther")));
  // Slots are numbered anew for each library, so Luther is slot 1 here although Easton is
  // installed too. The language follows the author in the title line.
  EXPECT_EQ(Note(QStringLiteral("SysLib"), 102).mid(1),
            QStringList({QStringLiteral("$Index 1 Luther"),
                         QStringLiteral("100000 Luther Works (Text) - Martin Luther [German]")}));
  EXPECT_EQ(Note(QStringLiteral("SysLib"), 101),
            QStringList({QStringLiteral("Library Works by Author"), QStringLiteral("  Martin Luther"),
                         QStringLiteral("    Luther Works (Text) \\\\==> Luther 0\\\\")}));
  EXPECT_FALSE(Note(QStringLiteral("SysLib"), 52).isEmpty());
  // Note 150 would start the library of a third language, and there is none.
  EXPECT_TRUE(Note(QStringLiteral("SysLib"), 150).isEmpty());
}

// Links the subject template holds itself stay only where their module is
// installed, of the library's language and, for the handheld, chosen.
TEST_F(DictLibTest, TemplateLinksFollowTheLanguageAndTheChoice) {
  TestSupport::MessageFixture messages;
  messages.sections[kControlLibraryCategories] = {QStringLiteral("101 Commentaries"),
                                                  QStringLiteral("200 System Indexes"), QStringLiteral("/*")};
  messages.sections[kByAuthor] = {QStringLiteral("By Author"), QStringLiteral("/*")};
  // The three lines under Featured name a German work, an English work and a module that is not
  // installed, one for each case the link filter has to decide.
  messages.sections[kControlSystemLibraryByContent] = {QStringLiteral("System Library"),
                                                       QStringLiteral("Library"),
                                                       QStringLiteral("  English"),
                                                       QStringLiteral("  By author \\\\==> &0 &1\\\\"),
                                                       QStringLiteral("  By title \\\\==> &0 &2\\\\"),
                                                       QStringLiteral("Featured"),
                                                       QStringLiteral("  Sermons \\\\==> Luther 0\\\\"),
                                                       QStringLiteral("  Notes \\\\==> Barnes 0\\\\"),
                                                       QStringLiteral("  Lost \\\\==> Gone 0\\\\"),
                                                       QStringLiteral("Commentaries"),
                                                       QStringLiteral("  101"),
                                                       QStringLiteral("Indexes"),
                                                       QStringLiteral("  200"),
                                                       QStringLiteral("/*")};
  const QString file = UDPath + QStringLiteral("Messages.Tst");
  ASSERT_TRUE(messages.Write(file));
  // The messages already loaded are dropped first, so that the library is built from the template
  // just written.
  FinalMsgs();
  ASSERT_EQ(LoadMessages(file), lmLoaded);

  constexpr uint8_t kGerman = 2;
  AddTopic(QStringLiteral("Barnes"), mcBook, {QStringLiteral("Notes")}, QStringLiteral("101"));
  AddTopic(QStringLiteral("Luther"), mcBook, {QStringLiteral("Predigten")}, QStringLiteral("101"), kGerman);
  TItems items;
  GetTopicModules(items);
  ASSERT_TRUE(BuildSystemLibrary(items, QStringLiteral("SysLib"), nullptr));
  // The pattern wants exactly two spaces before the word, so works listed under a category, which
  // are indented by four, do not match.
  const auto featured = [](const QStringList& note) {
    return note.filter(QRegularExpression(QStringLiteral("^  (Sermons|Notes|Lost) ")));
  };
  // The consolidated library takes both languages, so only the link to the missing module Gone is
  // dropped.
  EXPECT_EQ(featured(Note(QStringLiteral("SysLib"), 0)),
            QStringList({QStringLiteral("  Sermons \\\\==> Luther 0\\\\"),
                         QStringLiteral("  Notes \\\\==> Barnes 0\\\\")}));
  EXPECT_EQ(featured(Note(QStringLiteral("SysLib"), 50)),
            QStringList({QStringLiteral("  Notes \\\\==> Barnes 0\\\\")}));
  EXPECT_EQ(featured(Note(QStringLiteral("SysLib"), 100)),
            QStringList({QStringLiteral("  Sermons \\\\==> Luther 0\\\\")}));
  // The heading of a category without works goes with it.
  EXPECT_FALSE(Note(QStringLiteral("SysLib"), 0).contains(QStringLiteral("Indexes")));

  // Luther is still installed, so its link can now go only because it was not chosen.
  const QStringList chosen = {QStringLiteral("Barnes")};
  BuildSystemDictionaryAndLibraryPDA(chosen);
  EXPECT_EQ(featured(Note(QStringLiteral("PPCLib"), 0)),
            QStringList({QStringLiteral("  Notes \\\\==> Barnes 0\\\\")}));
}

// The floating word look-up keeps the default dictionary's index loaded.
TEST_F(DictLibTest, DefaultDictionaryIsLoadedForTheWordLookUp) {
  AddDictionary(QStringLiteral("Easton"), {QStringLiteral("$Index"), QStringLiteral("00001 Abraham")});
  const std::optional<TNoteModule> easton = FindNoteModule(QStringLiteral("Easton"));
  ASSERT_TRUE(easton);
  BibleCtl->SetDefaultDictionary(easton->notePtr);
  BibleCtl->EndAccess();
  // With the option off the call must not only return -1 but also leave no index loaded.
  EXPECT_EQ(LoadDefaultDictionary(), -1);  // the option is off
  EXPECT_TRUE(LoadedDictionaries().empty());
  SetFloatingWordLookupChecked([] { return true; });
  const int loaded = LoadDefaultDictionary();
  ASSERT_EQ(loaded, 0);
  EXPECT_EQ(LoadedDictionaries()[0].lines, QStringList({QStringLiteral("Abraham")}));
}

// The handheld's modules: only those chosen, in both generated modules.
TEST_F(DictLibTest, HandheldDictionaryAndLibraryTakeOnlyTheChosenModules) {
  AddDictionary(QStringLiteral("Easton"), {QStringLiteral("$Index"), QStringLiteral("00001 Abraham")});
  AddDictionary(QStringLiteral("Smith"), {QStringLiteral("$Index"), QStringLiteral("00001 Aaron")});
  BuildSystemDictionaryAndLibraryPDA({QStringLiteral("Smith")});
  const std::optional<TNoteModule> dictionary = FindNoteModule(QStringLiteral("PPCDct"));
  ASSERT_TRUE(dictionary);
  EXPECT_TRUE(dictionary->title.endsWith(QStringLiteral("(Smith)"))) << dictionary->title.toStdString();
  // The slots count only the chosen works: Smith gets slot 1 although Easton is installed before
  // it.
  EXPECT_EQ(Note(QStringLiteral("PPCLib"), 2).mid(1),
            QStringList(
                {QStringLiteral("$Index 1 Smith"), QStringLiteral("100000 Smith Bible Dictionary (Text)")}));
  // The handheld build neither needs the rebuild flags nor leaves any behind.
  EXPECT_TRUE(flags.empty());
}

// A compiled dictionary rebuilds the generated modules, once the main
// window shows its text windows.
TEST_F(DictLibTest, BuildingADictionaryRebuildsTheGeneratedModules) {
  AddDictionary(QStringLiteral("Easton"), {QStringLiteral("$Index"), QStringLiteral("00001 Abraham")});
  AddTopic(QStringLiteral("Barnes"), mcBook, {QStringLiteral("Notes")}, QStringLiteral("101"));
  // An empty flag table shows that the call returned before asking for a rebuild. These checks
  // must come before the flags are read by name, since reading with [] adds an entry.
  BuildSystemDictionaryAndLibraryForModule(QStringLiteral("Easton"));  // no main window yet
  EXPECT_TRUE(flags.empty());
  bool shown = false;
  // The function captures shown by reference, so changing the variable later changes the answer
  // without setting the function again.
  SetMainWindowShowsTextWindows([&shown] { return shown; });
  BuildSystemDictionaryAndLibraryForModule(QStringLiteral("Easton"));
  EXPECT_TRUE(flags.empty());
  shown = true;
  BuildSystemDictionaryAndLibraryForModule(QStringLiteral("Barnes"));  // a book: not here
  EXPECT_TRUE(flags.empty());
  BuildSystemDictionaryAndLibraryForModule(QStringLiteral("Easton"));
  // "0" means that the flag was raised and then used by the build; an untouched flag would read as
  // an empty string.
  EXPECT_EQ(flags[QStringLiteral("RebuildSystemDictionary")], QStringLiteral("0"));
  EXPECT_EQ(flags[QStringLiteral("RebuildSystemLibrary")], QStringLiteral("0"));
  EXPECT_TRUE(FindNoteModule(QStringLiteral("SysDct")));
  EXPECT_TRUE(FindNoteModule(QStringLiteral("SysLib")));
}

// The topical Bible converted from the shared texts and compiled, installed
// as a dictionary beside a small hand-made one, with the shipped Strong's
// lexicons installed too (lexicons are no topic modules and stay out). The
// generated dictionary finds each sample word in every dictionary that
// holds it, as the sources say.
TEST_F(DictLibTest, SystemDictionaryOfRealWorks) {
  QEL_REQUIRE_SHARED_DATA();
  QTemporaryDir converted;
  ASSERT_TRUE(converted.isValid());
  const QString work = converted.path() + QLatin1Char('/');
  // The result is returned so that the caller can stop the test with ASSERT, which cannot be used
  // in a function that returns a value. Both output channels are merged to put error text into the
  // failure message. Each program may take 300000 ms, five minutes.
  const auto run = [](const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool done = process.waitForFinished(300000) && process.exitStatus() == QProcess::NormalExit &&
                      process.exitCode() == 0;
    EXPECT_TRUE(done) << program.toStdString() << ": " << process.readAll().toStdString();
    return done;
  };
  ASSERT_TRUE(run(QStringLiteral("python3"),
                  {TestSupport::SourceDir() + QStringLiteral("/scripts/convert_notes.py"),
                   QStringLiteral("nave"), QStringLiteral("--data"), TestSupport::SharedDataDir(),
                   QStringLiteral("--out"), work + QStringLiteral("src")}));
  // The second program compiles the src folder that the first one wrote, so it must not run before
  // the conversion has succeeded.
  ASSERT_TRUE(run(TestSupport::QelBuildProgram(),
                  {QStringLiteral("--notes"), QStringLiteral("--user-data"), work + QStringLiteral("log"),
                   work + QStringLiteral("src"), work + QStringLiteral("Nave"), QStringLiteral("Nave")}));

  // The compiled topics are read through the engine. The converter files
  // them as a book; they are installed here as the dictionary they are.
  InitialDLLInit();
  // A destructor stops the engine even when an ASSERT leaves the test early. It is declared after
  // the temporary folder and so runs before that folder is deleted, with the databases shut down
  // ahead of the engine itself.
  struct EngineStop {
    ~EngineStop() {
      ShutDownAllDatabases();
      FinalDLLInit();
    }
  } engineStop;
  Add(*BibleCtl, QStringLiteral("Nave"), mcDictionary, work + QStringLiteral("Nave"),
      BibleCtlFormat::kDbCompiled);

  // A note set as the catalogue installs it, from its notes control file.
  const auto install = [](const QString& folder, const QString& name, const QString& controlFile) {
    TNoteControl record;
    ASSERT_TRUE(LoadNotesCtl(folder + name + QStringLiteral("00/") + controlFile, record))
        << name.toStdString();
    ASSERT_TRUE(BibleCtl->AddModuleFromNoteControlData(record, folder + name)) << name.toStdString();
    BibleCtl->EndAccess();
  };
  const QString shipped = TestSupport::SourceDir() + QStringLiteral("/data/modules/");
  install(shipped + QStringLiteral("StrongsG/"), QStringLiteral("StrongsG"), QStringLiteral("g03000"));
  install(shipped + QStringLiteral("StrongsH/"), QStringLiteral("StrongsH"), QStringLiteral("h03000"));
  const QStringList smith = {QStringLiteral("Aaron"), QStringLiteral("Abraham"), QStringLiteral("Grace"),
                             QStringLiteral("Melchizedek"), QStringLiteral("Zion")};
  QStringList smithIndex{QStringLiteral("$Index")};
  // Note numbers start at 1 and are padded to five digits, so the first line is "00001 Aaron".
  for (int i = 0; i < smith.size(); ++i)
    smithIndex << QStringLiteral("%1 %2").arg(i + 1, 5, 10, QLatin1Char('0')).arg(smith[i]);
  AddDictionary(QStringLiteral("Smith"), smithIndex);

  // Who holds a word, read from the sources themselves.
  QStringList rows;
  ASSERT_TRUE(LoadFromFileEx(rows, TestSupport::SharedDataDir() + QStringLiteral("/nave.tsv")));
  // Topics are kept in lower case to match the sample words, and the set folds repeated rows of a
  // topic into one.
  QSet<QString> topics;
  for (const QString& row : rows) topics.insert(row.section(QLatin1Char('\t'), 0, 0).toLower());
  // Nave is added before Smith, which is alphabetical order; the names found in the index are
  // sorted before they are compared with this list.
  const auto holders = [&](const QString& word) {
    QStringList expected;
    if (topics.contains(word)) expected << QStringLiteral("Nave");
    if (smith.contains(word, Qt::CaseInsensitive)) expected << QStringLiteral("Smith");
    return expected;
  };

  flags[QStringLiteral("RebuildSystemDictionary")] = QStringLiteral("1");
  BuildSystemDictionaryAndLibrary();
  const std::optional<TNoteModule> system = FindNoteModule(QStringLiteral("SysDct"));
  ASSERT_TRUE(system);
  // Just two names in the title show that the installed lexicons were not merged.
  EXPECT_TRUE(system->title.endsWith(QStringLiteral("(Nave Smith)"))) << system->title.toStdString();
  const int loaded = LoadDictionary(QStringLiteral("SysDct"), 0, QString(), false, true);
  ASSERT_GE(loaded, 0);
  const TLoadedDictionary& index = LoadedDictionaries()[static_cast<size_t>(loaded)];
  EXPECT_TRUE(index.key.endsWith(QStringLiteral(" \\$"))) << index.key.toStdString();
  // The topics are counted once each, while the index may hold several lines for a topic and also
  // has those of Smith, so this is a lower bound.
  EXPECT_GE(index.lines.size(), topics.size());

  int shared = 0;
  for (const char* sample :
       {"abraham", "grace", "faith", "zion", "melchizedek", "bethlehem", "aaron", "repentance"}) {
    const QString word = QString::fromLatin1(sample);
    const QStringList expected = holders(word);
    // A sample that no source holds would make the comparison below meaningless, so it stops the
    // test.
    ASSERT_FALSE(expected.isEmpty()) << sample;
    // The look-up lands on the word's first entry; the entries of every
    // holder follow it.
    int32_t entry = LocateString(TPC, system->notePtr, index.lines, word);
    ASSERT_GE(entry, 0) << sample;
    QStringList found;
    // Equal headwords are adjacent in the ordered index, so the walk can stop at the first
    // different one.
    for (int j = entry; j < index.lines.size(); ++j) {
      const QString line = index.lines[j];
      if (SystemDictionaryEntry(line).compare(word, Qt::CaseInsensitive) != 0) break;
      // In "Abraham  [Nave]" the last "  [" is at 7; three characters on leaves "Nave]", and
      // chopping one leaves "Nave". Searching from the end keeps brackets in a headword from being
      // taken for the source.
      const QString source = line.mid(line.lastIndexOf(QStringLiteral("  [")) + 3).chopped(1);
      // A dictionary may have several entries for one word, but it counts once as a holder.
      if (!found.contains(source)) found << source;
    }
    found.sort();
    EXPECT_EQ(found, expected) << sample;
    if (expected.size() < 2) continue;
    // A word of several dictionaries gets a composite entry linking each.
    ++shared;
    TNotePtr ptr = system->notePtr;
    // This call comes after the walk because it replaces entry with the composite note's number.
    ASSERT_TRUE(BuildCompositeDictionaryEntry(TPC, ptr, index, word, entry, index.key)) << sample;
    const QStringList* composite = GetCompositeDictionaryEntry(TPC, ptr, entry);
    ASSERT_NE(composite, nullptr);
    for (const QString& holder : expected)
      EXPECT_TRUE(composite->join(QLatin1Char('\n'))
                      .contains(QStringLiteral("\\\\==> ") + holder + QStringLiteral(" <")))
          << sample << " " << holder.toStdString();
  }
  // Without this bound the test could pass with no composite entry ever built, if the sources
  // shared no sample word.
  EXPECT_GE(shared, 2);
}

}  // namespace
