// Passage references, ranges and hypertext links, on the built-in Bible canon.
#include "modules/DLLHT.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <tuple>

#include "core/EngineSeam.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/DLLCalls.h"
#include "modules/DLLData.h"
#include "modules/DictCtl.h"
#include "modules/DictLib.h"
#include "modules/NoteCatalogue.h"
#include "tests/modules/NoteFixture.h"
#include "tests/support/CanonHeader.h"
#include "tests/support/FakeEngineSelection.h"

namespace {

using TestSupport::CanonHeader;

// Book positions counted from 0, as they index the canon's tables. The numbers shown to a user are
// one higher.
enum Book { Gen = 0, Exod = 1, Ps = 18, Obad = 30, John = 42, Rom = 44, Jude = 64, Rev = 65 };

// Gives the running verse number of a place, worked out from the canon's tables instead of by the
// code under test. V(Gen, 3, 5) is 1 for the book's first verse, plus 31 and 25 for the chapters
// before, plus 5 - 1, which makes 61. Nothing is checked, so the place has to exist.
int32_t V(int book, int chapter, int verse) {
  const TCanon& canon = BibleCanon();
  int32_t result = canon.bookIndex[static_cast<size_t>(book)];
  // Adds up the chapters before the one asked for. The chapter index counts from 1, so chapter c
  // of a book sits at index + c - 2; for chapter 1 the loop does not run.
  for (int c = 1; c < chapter; ++c) {
    result +=
        canon.versesPerChapter[static_cast<size_t>(canon.chapterIndex[static_cast<size_t>(book)] + c - 2)];
  }
  return result + verse - 1;
}

// Puts the count in front, as verse lists are stored: List({1, 0, 3}) gives 3, 1, 0, 3, a range
// from verse 1 to verse 3. The 0 is counted as an entry.
TVerseListArray List(std::initializer_list<int32_t> entries) {
  TVerseListArray list{static_cast<int32_t>(entries.size())};
  list.insert(list.end(), entries);
  return list;
}

// Places CurrentRef on a verse, as the context of relative references.
void At(int book, int chapter, int verse) {
  // These fields describe one place and have to agree, since a relative reference may take its
  // book from one and its chapter from another.
  CurrentRef.verse = V(book, chapter, verse);
  CurrentRef.book = book;
  CurrentRef.chapter = chapter;
  CurrentRef.verseInChapter = verse;
}

// Judges media files by their ending alone, so the link tests need no files: 2 for sound, 1 for
// pictures, 0 for other names.
class LinkServices : public TLinkServices {
 public:
  int32_t MultiMediaType(const QString& name) override {
    if (name.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive)) return 2;
    if (name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)) return 1;
    return 0;
  }
  uint8_t GetMultiMediaNoteType(const QString& name) override {
    // A name that is not sound counts as a picture, even one with type 0.
    return MultiMediaType(name) == 2 ? MMP : IMG;
  }
};

// The KJV canon as the default Bible (VSN, 0), current, with CurrentRef in
// John 1:1.
class Hypertext : public ::testing::Test {
 protected:
  void SetUp() override {
    DefaultVersion = 0;
    // The three Bibles share one header, so a place has the same verse number in each and only the
    // module pointer tells them apart.
    selection.Add(VSN, 0, &bible);
    selection.Add(VSN, 3, &bible);
    selection.Add(VSN, 4, &bible);
    ASSERT_TRUE(selection.SetMdsPtr(VSN, 0, 0, 0));
    At(John, 1, 1);
    InstallLinkServices(&services);
    for (const auto& [abbreviation, type, pointer] :
         {std::tuple{"XYZ", VSN, 3}, std::tuple{"_UC", VSN, 4}, std::tuple{"Image", IMG, 2},
          std::tuple{"Strong", HEB, 1}, std::tuple{"Gone", VSN, 5}}) {
      TNoteModule module;
      module.abbreviation = QString::fromLatin1(abbreviation);
      module.noteType = type;
      module.notePtr = pointer;
      // The header value 2 makes "Gone" a module that is listed but not usable: links naming it
      // must fall back as if it were unknown.
      module.header = module.abbreviation == QLatin1String("Gone") ? 2 : 1;
      catalogue.modules.push_back(module);
    }
    InstallNoteCatalogue(&catalogue);
  }
  void TearDown() override {
    // Services and catalogue are members of the fixture and die with it, so the installed pointers
    // are taken back first.
    InstallLinkServices(nullptr);
    InstallNoteCatalogue(nullptr);
  }

  // The order of the members matters: the selection points at the header, and the scope at the
  // selection. Destruction runs the other way round, so nothing outlives what it refers to.
  TDBControl bible = CanonHeader(mcBible);
  TestSupport::FakeEngineSelection selection;
  ScopedEngineSelection scoped{&selection};
  LinkServices services;
  TestSupport::FakeNoteCatalogue catalogue;
};

}  // namespace

TEST_F(Hypertext, ParseFindsBookChapterAndVerse) {
  struct Case {
    const char* text;
    int32_t result;
    int32_t verse;
  };
  // 0 means found. 4 is an unknown book or a chapter that is no number, 5 a verse that is no
  // number, and 6 a number the canon does not have, such as verse 32 in a chapter of 31. A missing
  // chapter or verse counts as 1, and a lone number after a book of one chapter is the verse.
  const Case cases[] = {
      {"Gen 1:1", 0, 1},
      {"Gen.1.3", 0, 3},
      {"Ps cxix 176", 0, V(Ps, 119, 176)},
      {"Jude 5", 0, V(Jude, 1, 5)},
      {"John 3", 0, V(John, 3, 1)},
      {"Rom", 0, V(Rom, 1, 1)},
      {"Gen 51", 6, -1},
      {"Gen 1 32", 6, -1},
      {"Gen 1 0", 6, -1},
      {"Xyz 1", 4, -1},
      {"Gen q", 4, -1},
      {"Gen 1 y", 5, -1},
      {"", 4, -1},
  };
  for (const Case& c : cases) {
    // Parse moves CurrentRef, so it is put back before each text.
    At(John, 1, 1);
    EXPECT_EQ(Parse(QString::fromUtf8(c.text)), c.result) << c.text;
    if (c.result == 0) {
      EXPECT_EQ(CurrentRef.verse, c.verse) << c.text;
    }
  }
}

TEST_F(Hypertext, ParseStepsToTheEndOfChapterOrBook) {
  // "@" ends the chapter whatever verse CurrentRef holds.
  At(Gen, 1, 5);
  // The mark is read relative to CurrentRef and moves it: from Genesis 1:5 to verse 31 of the same
  // chapter, not one chapter on.
  ASSERT_EQ(Parse(QStringLiteral("@")), 0);
  EXPECT_EQ(CurrentRef.verse, V(Gen, 1, 31));
  EXPECT_EQ(CurrentRef.chapter, 1);
  At(Gen, 50, 1);
  ASSERT_EQ(Parse(QStringLiteral("@")), 0);
  EXPECT_EQ(CurrentRef.verse, V(Gen, 50, 26));
  At(Rev, 22, 1);
  ASSERT_EQ(Parse(QStringLiteral("@")), 0);
  // In the last chapter there is no following one to count back from, so the end of the canon has
  // to serve.
  EXPECT_EQ(CurrentRef.verse, 31102);

  At(Gen, 3, 4);
  // The star goes to the end of the book, from whatever chapter CurrentRef is in.
  ASSERT_EQ(Parse(QStringLiteral("*")), 0);
  EXPECT_EQ(CurrentRef.verse, V(Gen, 50, 26));
  At(Rev, 1, 1);
  ASSERT_EQ(Parse(QStringLiteral("*")), 0);
  EXPECT_EQ(CurrentRef.verse, 31102);
  // The place is also spelled out, with the book's full name, for showing to the user.
  EXPECT_EQ(CurrentRef.text, QStringLiteral("Revelation 22:21"));
}

TEST(ReferenceText, ConvertSemiColonsToChapters) {
  // A part without a colon is a whole chapter and gets "$"; a part with a verse gets a space. Once
  // a semicolon is present the last part is closed in the same way, which explains the space after
  // "4:2". A text without semicolons is just trimmed.
  const std::pair<const char*, const char*> cases[] = {
      {"Gen 1; 3", "Gen 1$ 3$"},     {"John 3:16; 4:2", "John 3:16  4:2 "},
      {"Gen 1:1; 3", "Gen 1:1  3$"}, {"Gen 1;", "Gen 1$"},
      {" Gen 1:1 ", "Gen 1:1"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(ConvertSemiColonsToChapters(QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
  }
  // The dash typed here is the long one, U+2014, which the range reader does not take for a
  // hyphen.
  EXPECT_EQ(FixDashesInPassageReference(QStringLiteral("Gen 1:1\u20143")), QStringLiteral("Gen 1:1-3"));
}

TEST_F(Hypertext, SetRangeBuildsVerseLists) {
  struct Case {
    const char* text;
    int32_t result;
    TVerseListArray list;
  };
  // The list may be filled even when the result is not 0. "John 1:1-2 Kings 3" reads the 2 as a
  // verse, keeps John 1:1-2 and then fails on the rest with 3. A module named after a slash is
  // stored as kModuleSwitchBase plus its pointer, before the verses it applies to; an unknown or
  // unusable one leaves no entry. "Jude" alone is its one chapter, whereas "Gen" alone is refused.
  const Case cases[] = {
      {"Gen 1:1-3", 0, List({1, 0, 3})},
      {"John 3", 0, List({V(John, 3, 1), 0, V(John, 3, 36)})},
      {"Jude 5", 0, List({V(Jude, 1, 5)})},
      {"Jude", 0, List({V(Jude, 1, 1), 0, V(Jude, 1, 25)})},
      {"Obad 1:3", 0, List({V(Obad, 1, 3)})},
      {"Gen 1:1; 3", 0, List({1, V(Gen, 3, 1), 0, V(Gen, 3, 24)})},
      {"John 3:16; 4:2", 0, List({V(John, 3, 16), V(John, 4, 2)})},
      {"Gen 1:1, 5", 0, List({1, 5})},
      {"Rom 8:28-9:3", 0, List({V(Rom, 8, 28), 0, V(Rom, 9, 3)})},
      {"Gen 1:1\u20143", 0, List({1, 0, 3})},
      {"Gen 1:1ff.", 0, List({1})},
      {"(Gen 1:2)", 0, List({2})},
      {"3:16", 0, List({V(John, 3, 16)})},
      {"1 John 2:1; 3 John 4", 0, List({V(61, 2, 1), V(63, 1, 4)})},
      {"I Cor 13", 0, List({V(45, 13, 1), 0, V(45, 13, 13)})},
      {"John 1:1-2 Kings 3", 3, List({V(John, 1, 1), 0, V(John, 1, 2)})},
      {"/XYZ Gen 1:1", 0, List({kModuleSwitchBase + 3, 1})},
      {"/ABC Gen 1:1", 0, List({1})},
      {"/UC Gen 1:1", 0, List({kModuleSwitchBase + 4, 1})},
      {"/Gone Gen 1:1", 0, List({1})},
      {"Gen 1:1 /XYZ Gen 1:2", 0, List({1, kModuleSwitchBase + 3, 2})},
      {"Gen", 3, List({})},
      {"Gen 51:1", 3, List({})},
      {"1:2:3", 3, List({})},
      {"Genesis Exodus", 2, List({})},
      {"", 1, List({})},
      {"Gen 1:1 \\ rest", 2, List({1})},
  };
  for (const Case& c : cases) {
    // Both the place and the selected module serve as context, as in "3:16", which takes its book
    // from here. They are set again so that no text depends on the one before.
    At(John, 1, 1);
    ASSERT_TRUE(selection.SetMdsPtr(VSN, 0, 0, 0));
    THT ht;
    EXPECT_EQ(SetRange(QString::fromUtf8(c.text), ht), c.result) << c.text;
    EXPECT_EQ(ht.verseList, c.list) << c.text;
  }
}

TEST_F(Hypertext, SetRangeLeavesTheFailingTextAsParseError) {
  // The error text is what the reader had made of the input when it gave up, not the input as
  // typed: the colon of "51:1" has become a space, and in the third case the book has already been
  // taken off.
  const std::pair<const char*, const char*> cases[] = {
      {"Genesis Exodus", "Genesis Exodus"},
      {"Gen 51:1", "Gen 51 1"},
      {"Gen 1:2:3", "1:2:3"},
  };
  for (const auto& [text, error] : cases) {
    THT ht;
    SetRange(QString::fromUtf8(text), ht);
    EXPECT_EQ(SearchState.parseError, QString::fromUtf8(error)) << text;
  }
}

TEST(LinkText, HTExtrctCleansLinks) {
  // The link is the part between double backslashes, or up to a bar; what follows is dropped.
  // Comments between stars go, and an open star takes the rest with it. A passage gets "# " in
  // front, even if a module name comes first. Control characters vanish without leaving a space,
  // so "see" and "topic" run together after a tab.
  const std::pair<const char*, const char*> cases[] = {
      {"see topic 1234", "see topic 1234"},
      {"#Rom 8:28", "# Rom 8:28"},
      {"\\\\Rom 8:28\\\\ and more", "Rom 8:28"},
      {"see \\\\#Rom 8:28ff.\\\\", "# Rom 8:28"},
      {"/KJV #Rom 8:28", "# /KJV #Rom 8:28"},
      {"#Rom 8:28|John 3:16", "# Rom 8:28"},
      {"(see topic 12)", "see topic 12"},
      {"[see topic 12 \\*why\\*]", "see topic 12"},
      {"see topic *a note* 12", "see topic   12"},
      {"see topic 12 *open", "see topic 12"},
      {"Gen 1:1.", "Gen 1:1"},
      {"Gen 1:1ff.", "Gen 1:1"},
      {"see\ttopic\x01 5", "seetopic 5"},
  };
  for (const auto& [text, expected] : cases) {
    QString s = QString::fromUtf8(text);
    // The text is rewritten in place, hence the copy made above.
    HTExtrct(s);
    EXPECT_EQ(s, QString::fromUtf8(expected)) << text;
  }
}

TEST(LinkText, CommandWords) {
  // 0 is the answer for each way of saying "see", whatever the language or the case. The hash and
  // the star have their own codes, and other words give -1.
  for (const char* see : {"see", "SEE", "Zie", "siehe", "voir", "==>", "exec", "goto", "vide"}) {
    EXPECT_EQ(NoteCmd(QString::fromUtf8(see)), 0) << see;
  }
  EXPECT_EQ(NoteCmd(QStringLiteral("#")), 1);
  EXPECT_EQ(NoteCmd(QStringLiteral("*")), 2);
  EXPECT_EQ(NoteCmd(QStringLiteral("look")), -1);

  // The French word is split into two literals because a hex escape runs on as long as hex digits
  // follow: the "f" after \xa9 would become part of it. "verse" is not a kind of note here,
  // although "passage" is.
  const std::pair<const char*, uint8_t> types[] = {
      {"Definition", GRK},
      {"d\xc3\xa9"
       "finition",
       GRK},
      {"topic", TPC},
      {"Thema", TPC},
      {"th\xc3\xa8me", TPC},
      {"map", IMG},
      {"afbeelding", IMG},
      {"note", NTS},
      {"notiz", NTS},
      {"passage", VSN},
      {"Bibelstelle", VSN},
      {"verse", ntUndefined},
      {"", ntUndefined},
  };
  for (const auto& [word, type] : types) EXPECT_EQ(NoteCmdType(QString::fromUtf8(word)), type) << word;
}

TEST_F(Hypertext, HTGetFindsNoteTargets) {
  struct Case {
    const char* text;
    uint8_t contextType;
    bool found;
    uint8_t noteType;
    int32_t number;
  };
  // A bare number in a lexicon window is sorted by its form: a leading zero means Hebrew,
  // otherwise it is Greek up to 5999 and Hebrew above that, and past the last Hebrew number it is
  // refused. Topic 101234 carries a module prefix of 100000, which leaves note 1234. "see note"
  // with a number leads to a topic, but with a passage to the note on that verse.
  const Case cases[] = {
      {"see topic 1234", VSN, true, TPC, 1234},
      {"see topic 101234", VSN, true, TPC, 1234},
      {"0430", GRK, true, HEB, 430},
      {"6000", GRK, true, HEB, 6000},
      {"5999", GRK, true, GRK, 5999},  // the search's rule: Greek up to 5999
      {"25", GRK, true, GRK, 25},
      {"25", HEB, true, GRK, 25},
      {"0025", HEB, true, HEB, 25},
      {"9000", GRK, false, 0, 0},
      {"see definition g-25", VSN, true, GRK, 25},
      {"see note 12", VSN, true, TPC, 12},
      {"see note Rom.8.28", VSN, true, NTS, V(Rom, 8, 28)},
      {"see passage Gen.1.3", NTS, true, VSN, 3},
      {"see figure 1000005", VSN, true, IMG, 5},
      {"* hidden", VSN, false, 0, 0},
      {"see nothing here", VSN, false, 0, 0},
      {"", VSN, false, 0, 0},
  };
  for (const Case& c : cases) {
    THT ht;
    // A leftover from an earlier link. HTGet has to clear it even when it finds no target.
    ht.flags[0] = 7;
    const bool found = HTGet(QString::fromUtf8(c.text), ht, c.contextType, 0, 1);
    EXPECT_EQ(found, c.found) << c.text;
    EXPECT_EQ(ht.flags[0], 0) << c.text;
    if (!c.found || !found) continue;
    EXPECT_EQ(ht.noteType, c.noteType) << c.text;
    EXPECT_EQ(ht.noteNumber, c.number) << c.text;
  }
}

TEST_F(Hypertext, HTGetParsesPassagesRelativeToTheLinkVerse) {
  THT ht;
  // The hash makes this a passage, although "see" comes first, and the closing backslashes must
  // not reach the range reader.
  ASSERT_TRUE(HTGet(QStringLiteral("see \\\\#Rom 8:28-30\\\\"), ht, NTS, 2, V(John, 3, 1)));
  EXPECT_EQ(ht.noteType, VSN);
  EXPECT_EQ(ht.linkKind, 2);
  EXPECT_EQ(ht.verseList, List({V(Rom, 8, 28), 0, V(Rom, 8, 30)}));

  // A verse-only passage continues the book of the verse the link stands in.
  ASSERT_TRUE(HTGet(QStringLiteral("#16"), ht, VSN, 0, V(John, 3, 1)));
  EXPECT_EQ(ht.verseList, List({V(John, 3, 16)}));
  ASSERT_TRUE(HTGet(QStringLiteral("#5:1"), ht, VSN, 0, V(Rom, 1, 1)));
  EXPECT_EQ(ht.verseList, List({V(Rom, 5, 1)}));

  // An unknown book makes the link fail instead of falling back on the verse it stands in.
  EXPECT_FALSE(HTGet(QStringLiteral("#Xyz 1:1"), ht, VSN, 0, 1));
}

// A link of another kind than the window it stands in ("see definition 25"
// as a Strong's number is followed in a window of the second Bible) names no
// module of the window's: the linked kind's default is taken, where the
// window's pointer would name a lexicon that is not there. A link of the
// window's own kind stays in the window's module.
TEST_F(Hypertext, AContextModuleOfAnotherKindIsNotTheLinksModule) {
  const struct {
    const char* text;
    uint8_t contextType;
    TNotePtr contextModule;
    uint8_t noteType;
    TNotePtr module;
  } cases[] = {
      {"see definition 25", VSN, 3, GRK, kDefaultNotePtr},
      {"see definition 0430", VSN, 3, HEB, kDefaultNotePtr},
      {"see topic 12", VSN, 3, TPC, kDefaultNotePtr},
      {"see definition 25", GRK, 1, GRK, 1},
      {"see topic 12", TPC, 2, TPC, 2},
  };
  // Pointers count within one kind of note: 3 is a Bible in the first three cases and would mean
  // something else among the lexicons or topics.
  for (const auto& c : cases) {
    THT ht;
    ASSERT_TRUE(HTGet(QString::fromLatin1(c.text), ht, c.contextType, c.contextModule, 1)) << c.text;
    EXPECT_EQ(ht.noteType, c.noteType) << c.text;
    EXPECT_EQ(ht.modulePtr, c.module) << c.text << " in a window of kind " << int(c.contextType);
  }
}

TEST_F(Hypertext, LinksNamingAModule) {
  THT ht;
  // The catalogue finds the word "Strong" as a Hebrew lexicon at pointer 1. The leading zero makes
  // the number Hebrew too, so the link stays in that module.
  ASSERT_TRUE(HTGet(QStringLiteral("see Strong 0430"), ht, VSN, 0, 1));
  EXPECT_EQ(ht.noteType, HEB);
  EXPECT_EQ(ht.modulePtr, 1);
  EXPECT_EQ(ht.noteNumber, 430);
  // A Greek number in the Hebrew lexicon goes to the default Greek lexicon.
  ErrorCapture capture;
  // The Greek default comes from the module list, so one with two lexicons is needed here. The
  // second is made the default, to tell a real look-up from an answer of 0.
  BibleCtl = std::make_unique<TBibleCtl>();
  for (const char* lexicon : {"Thayer", "Vine"}) {
    ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(QString::fromLatin1(lexicon), mcGreek));
    BibleCtl->SetModuleCode(mcGreek);
  }
  BibleCtl->SetModuleDefault(GRK, 1);
  ASSERT_TRUE(HTGet(QStringLiteral("see Strong 25"), ht, VSN, 0, 1));
  EXPECT_EQ(ht.noteType, GRK);
  EXPECT_EQ(ht.modulePtr, 1);
  // Without a module list there is no default to ask for, so the link carries the marker
  // kDefaultNotePtr. The reset also keeps the list from reaching later tests.
  BibleCtl.reset();
  ASSERT_TRUE(HTGet(QStringLiteral("see Strong 25"), ht, VSN, 0, 1));
  EXPECT_EQ(ht.modulePtr, kDefaultNotePtr);
  // The link names no module, and the one picture module in the catalogue, at pointer 2, is taken.
  ASSERT_TRUE(HTGet(QStringLiteral("see figure 1000005"), ht, VSN, 0, 1));
  EXPECT_EQ(ht.modulePtr, 2);

  // Case does not matter in a module's name, and neither does a leading underscore: "UC" finds
  // "_UC".
  EXPECT_TRUE(FindActiveModule(QStringLiteral("xyz")));
  EXPECT_EQ(FindModulePtr(QStringLiteral("UC")), 4);
  EXPECT_EQ(FindModulePtr(QStringLiteral("Gone")), kDefaultNotePtr);
  EXPECT_EQ(FindModulePtr(QString()), kDefaultNotePtr);
}

TEST_F(Hypertext, HTGetRecordsLanguageSecondTextsAndMedia) {
  THT ht;
  // The language is written onto the command word, which is still read as "see".
  ASSERT_TRUE(HTGet(QStringLiteral("see_GER topic 5"), ht, VSN, 0, 1));
  EXPECT_EQ(ht.language, QStringLiteral("GER"));

  // The text after "@@" is cut off before the number is read.
  ASSERT_TRUE(HTGet(QStringLiteral("see topic 12 @@ Flood"), ht, VSN, 0, 1));
  EXPECT_EQ(ht.noteNumber, 12);
  EXPECT_EQ(ht.secondText, QStringLiteral("Flood"));

  // A media file as second text: the target opens in the media player.
  ASSERT_TRUE(HTGet(QStringLiteral("see note 12 @@ psalm23.mp3"), ht, VSN, 0, 1));
  EXPECT_EQ(ht.noteType, MMP);
  // The kind the link names is kept beside the player's. Without the media file "see note 12"
  // leads to a topic; here NTS stays as it was written.
  EXPECT_EQ(ht.linkedNoteType, NTS);
  EXPECT_EQ(ht.noteNumber, 12);
  // The record still held "Flood" from the link before, so it has to be emptied as well.
  EXPECT_TRUE(ht.secondText.isEmpty());

  // Documents and programs are only named; the record carries the file.
  ASSERT_TRUE(HTGet(QStringLiteral("\"Study Guide.pdf\""), ht, DOC, 0, 1));
  EXPECT_EQ(ht.noteType, DOC);
  EXPECT_EQ(ht.secondText, QStringLiteral("Study Guide.pdf"));
  ASSERT_TRUE(HTGet(QStringLiteral("setup.exe"), ht, WE, 0, 1));
  EXPECT_EQ(ht.noteType, WE);
  EXPECT_EQ(ht.secondText, QStringLiteral("setup.exe"));
}

namespace {

// A text GetRange reads as a link of `noteType`: what it returns, and the
// range it sets (-1 and -2 where it refuses).
struct RangeCase {
  // The order of the fields is the order in the tables below: kind of link, text, result, then the
  // lowest and the highest number.
  uint8_t noteType;
  const char* text;
  int32_t result, low, high;
};

// Taking the array by reference lets the compiler supply its size, so a table can grow without a
// count to keep in step.
template <size_t N>
void ExpectRanges(const RangeCase (&cases)[N]) {
  for (const RangeCase& c : cases) {
    // 99 is neither a refusal mark nor a result in the tables, so a range that GetRange leaves
    // unset shows up.
    int32_t low = 99;
    int32_t high = 99;
    EXPECT_EQ(GetRange(c.noteType, 0, QString::fromUtf8(c.text), low, high), c.result) << c.text;
    EXPECT_EQ(low, c.low) << c.text;
    EXPECT_EQ(high, c.high) << c.text;
  }
}

}  // namespace

TEST_F(Hypertext, GetRangeOfNumbersAndPassages) {
  // Number ranges and passage ranges use different codes. For numbers, 5 and 6 mean that the start
  // or the end is no number, 8 that they are reversed, 9 and 10 that the start or the end does not
  // exist, 11 that a topic number is out of bounds. For passages, 1 and 2 name the side that
  // cannot be read, and 4 is a reversed order. Pictures are the exception: an end that is too high
  // is cut to 1999 instead of refused.
  const RangeCase cases[] = {
      {TPC, "100250-100260", 0, 250, 260},
      {TPC, "1-99998", 11, -1, -2},
      {IMG, "5-2500", 0, 5, 1999},
      {IMG, "100005-100007", 0, 5, 7},
      {GRK, "1-5999", 0, 1, 5999},
      {GRK, "1-2717", 10, -1, -2},
      {GRK, "2717-2718", 9, -1, -2},
      {HEB, "1-8853", 0, 1, 8853},
      {HEB, "1-9000", 10, -1, -2},
      {GRK, "x-5", 5, -1, -2},
      {GRK, "5-x", 6, -1, -2},
      {GRK, "5-3", 8, -1, -2},
      {GRK, "7", 0, 7, 7},
      {NTS, "5-10", 0, 5, 10},
      {VSN, "", 1, -1, -2},
      {VSN, "Gen 1-Gen 3", 0, 1, V(Gen, 3, 24)},
      {VSN, "Gen 3-5", 0, V(Gen, 3, 1), V(Gen, 5, 32)},
      {VSN, "Gen 3:5-10", 0, V(Gen, 3, 5), V(Gen, 3, 10)},
      {VSN, "Gen 3:5-4:2", 0, V(Gen, 3, 5), V(Gen, 4, 2)},
      {VSN, "Gen-Exod", 0, 1, V(Exod, 40, 38)},
      {VSN, "1 John", 0, V(61, 1, 1), V(61, 5, 21)},
      {VSN, "1 John 2-3", 0, V(61, 2, 1), V(61, 3, 24)},
      {VSN, "Rev 22-Rev", 0, V(Rev, 22, 1), 31102},
      {VSN, "Exod-Gen", 4, -1, -2},
      {VSN, "Xyz 1", 1, -1, -2},
      {VSN, "Gen 1-Xyz", 2, -1, -2},
      {DOC, "anything", 0, 0, 0},
  };
  ExpectRanges(cases);
}

// A bare number in a book of one chapter is a verse, but 1, the chapter; a
// bare end after a verse is a verse of the same chapter; a chapter or a
// book reaches to its last verse; a notes range of numbers is a topic range.
TEST_F(Hypertext, GetRangeOfChaptersBooksAndBareNumbers) {
  // "Gen 3:5-4" fails because the bare 4 is a verse of chapter 3 and so lies before verse 5. In
  // "1-100002" the start has no module prefix, so the end is taken as a plain number and cut to
  // 1999, while two ends with a prefix both lose it.
  const RangeCase cases[] = {
      {VSN, "Jude 5", 0, V(Jude, 1, 5), V(Jude, 1, 5)},
      {VSN, "Jude 1", 0, V(Jude, 1, 1), V(Jude, 1, 25)},
      {VSN, "Jude", 0, V(Jude, 1, 1), V(Jude, 1, 25)},
      {VSN, "Obad 3-5", 0, V(Obad, 1, 3), V(Obad, 1, 5)},
      {VSN, "Ps 119", 0, V(Ps, 119, 1), V(Ps, 119, 176)},
      {VSN, "Ps 23-Ps 24:3", 0, V(Ps, 23, 1), V(Ps, 24, 3)},
      {VSN, "Gen 3:5-4", 4, -1, -2},
      {NTS, " 12 ", 0, 12, 12},
      {TPC, "300001-300002", 0, 1, 2},
      {IMG, "1-100002", 0, 1, 1999},
      {WE, "x", 0, 0, 0},
  };
  ExpectRanges(cases);
}

// A typed reference as the passage dialogs read it: the verse it names in
// the Bible, and back into book, chapter and verse.
TEST_F(Hypertext, ReferencePassageToVerseNumberAndBack) {
  // A range gives its first verse. 0 stands for text that names no place, whether the book is
  // unknown or the chapter is beyond the book's last.
  const struct {
    const char* text;
    int32_t verse;
  } cases[] = {
      {"John 3:16", V(John, 3, 16)},
      {"joh 3:16", V(John, 3, 16)},
      {"John 3", V(John, 3, 1)},
      {"Jude 5", V(Jude, 1, 5)},
      {"Gen 3:5-4:2", V(Gen, 3, 5)},
      {"Rev 22:21", 31102},
      {"", 0},
      {"faith", 0},
      {"John 30:1", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReferencePassageToVerseNumber(VSN, 0, QString::fromUtf8(c.text)), c.verse) << c.text;
  }
  // Another Bible is made current before asking about module 0, so that a call which forgets to
  // switch back is noticed.
  ASSERT_TRUE(selection.SetMdsPtr(VSN, 3, 0, 0));
  EXPECT_EQ(ReferencePassageToVerseNumber(VSN, 0, QStringLiteral("John 3:16")), V(John, 3, 16));
  EXPECT_EQ(selection.CurrentNotePtr(), 3) << "the current module stays";
  const int32_t verse = V(John, 3, 16);
  // The enum counts books from 0, the call from 1.
  EXPECT_EQ(ReferenceToBookNumber(VSN, 0, verse), John + 1);
  EXPECT_EQ(ReferenceToChapterNumber(VSN, 0, verse), 3);
  EXPECT_EQ(ReferenceToVerseNumber(VSN, 0, verse), 16);
  // Past the end of the canon.
  EXPECT_EQ(ReferenceToChapterNumber(VSN, 0, 40000), 0);
}

namespace {

// Topic module 0 ("Dict", a dictionary) and 1 ("Extra") as plain note sets,
// known to the catalogue so that a link word can be looked up in them.
class TopicLinks : public TestSupport::NoteStoreTest {
 protected:
  void SetUp() override {
    // The base fixture comes first, because AddPlain needs the note store it sets up.
    NoteStoreTest::SetUp();
    AddPlain(TPC, 0, QStringLiteral("Dict"));
    AddPlain(TPC, 1, QStringLiteral("Extra"));
    BibleCtl = std::make_unique<TBibleCtl>();
    for (const char* name : {"Dict", "Extra"}) {
      ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(QString::fromLatin1(name), mcDictionary));
      BibleCtl->SetModuleCode(mcDictionary);
      BibleCtl->SetModuleNoteIndex(0);
    }
    // Loaded dictionaries are kept between look-ups. They are dropped here and in TearDown, so
    // that no test searches the words of another.
    UnloadDictionaries();
  }
  void TearDown() override {
    UnloadDictionaries();
    BibleCtl.reset();
    NoteStoreTest::TearDown();
  }
  // Writes one note with the given lines. A failed ASSERT leaves this helper but not the test that
  // called it.
  void Write(TNotePtr module, int32_t number, QStringList lines) {
    ASSERT_TRUE(NoteTextWrite(TPC, module, number, lines, QString(), false, true));
  }
  // The target of a link word, or {note type 99} when none was found.
  static std::tuple<uint8_t, TNotePtr, int32_t> Target(const char* word) {
    // A fresh record for each word, so that no field of an earlier target can pass for a result.
    THT ht;
    if (!NoteDictionary(ht, QString::fromUtf8(word))) return {99, 0, 0};
    return {ht.noteType, ht.modulePtr, ht.noteNumber};
  }
};

using TargetCase = std::pair<const char*, std::tuple<uint8_t, TNotePtr, int32_t>>;

}  // namespace

TEST_F(TopicLinks, WordsAreFoundInTheChosenDictionary) {
  // Note 0 is the word index. Its "$Index 1 Extra" line ties prefix 1 to the second module, so
  // 100003 is note 3 of module 1; in the topic index of the next test the same prefix means module
  // 0. "Cattle" appears under both modules on purpose.
  Write(0, 0,
        {QStringLiteral("$Index"), QStringLiteral("$Index 1 Extra"), QStringLiteral("00001 Aaron"),
         QStringLiteral("00002 Abraham, call of"), QStringLiteral("100003 Ark"),
         QStringLiteral("00004 Bread"), QStringLiteral("00006 Cattle"), QStringLiteral("100007 Cattle")});
  // Choosing a dictionary is what makes look-ups read its index instead of the topic index.
  BibleCtl->SetDefaultDictionary(0);
  // Brackets, hyphens and case do not count. A word has to match a headword in full, so "Abram"
  // does not find "Abraham", and "--" has nothing left to look for.
  const TargetCase cases[] = {
      {"Abraham\u2019s", {TPC, 0, 2}},  // the possessive goes; the headword is cut at its comma
      {"(Aarons)", {TPC, 0, 1}},        // tried again without its plural "s"
      {"bread", {TPC, 0, 4}},
      {"Ark", {TPC, 1, 3}},  // an entry of another module of the index
      {"ar-k", {TPC, 1, 3}},
      {"Abram", {99, 0, 0}},
      {"zebra", {99, 0, 0}},
      {"is", {99, 0, 0}},
      {"--", {99, 0, 0}},
  };
  for (const auto& [word, target] : cases) EXPECT_EQ(Target(word), target) << word;
  // A word with entries in both modules opens the composite entry that links them.
  EXPECT_EQ(Target("cattle"),
            (std::tuple<uint8_t, TNotePtr, int32_t>{TPC, GetSystemDictionaryNotePtr(), kCompositeEntryNote}));

  // A Greek link that is no number is a topic word.
  THT ht;
  // HTGet tries the lexicon number first; a text that is none goes on to the word look-up and
  // leaves the Greek window's kind.
  ASSERT_TRUE(HTGet(QStringLiteral("Bread"), ht, GRK, 0, 0));
  EXPECT_EQ(ht.noteType, TPC);
  EXPECT_EQ(ht.noteNumber, 4);
}

TEST_F(TopicLinks, WithoutADictionaryTheTopicIndexIsUsed) {
  // Note 23000 names an index note per stretch of the alphabet; 100500 is
  // note 500 of topic module 0, 200600 note 600 of module 1.
  Write(0, 23000,
        {QStringLiteral("aaron 100500"), QStringLiteral("abyss 200600"), QStringLiteral("bread 100700")});
  // These lines give the final targets. Their plain numbers have no module prefix and lead to
  // module 0, even from the index note stored in module 1.
  Write(0, 500, {QStringLiteral("aaron 11"), QStringLiteral("abraham 12")});
  Write(1, 600, {QStringLiteral("abyss 21"), QStringLiteral("ark-of-noah 22")});
  Write(0, 700, {QStringLiteral("bread 31")});
  // "Abraham" sorts between "aaron" and "abyss", so index note 500 is read and gives 12.
  // "ArkOfNoah" lies after "abyss", so note 600 of module 1 is read, where it matches with its
  // hyphens ignored. "Breads" is found without its "s", but "arks" is not, since there is no entry
  // for "ark" alone.
  const TargetCase cases[] = {
      {"Abraham", {TPC, 0, 12}}, {"arks", {99, 0, 0}},     {"ArkOfNoah", {TPC, 0, 22}},
      {"abyss", {TPC, 0, 21}},   {"Breads", {TPC, 0, 31}}, {"cattle", {99, 0, 0}},
  };
  for (const auto& [word, target] : cases) EXPECT_EQ(Target(word), target) << word;

  // No topic module at all: nothing is found.
  BibleCtl.reset();
  // The notes are still on disk; it is the module list that is gone, and the look-up has to give
  // up without it.
  EXPECT_EQ(Target("Abraham"), (std::tuple<uint8_t, TNotePtr, int32_t>{99, 0, 0}));
}
