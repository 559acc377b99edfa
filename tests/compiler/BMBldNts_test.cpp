// The notes module builder on small note sets built by the tests.

#include "compiler/BMBldNts.h"

#include <QDir>

#include "compiler/BMBldMod.h"
#include "core/DLLMisc.h"
#include "core/StrngLst.h"
#include "editor/EditCheck.h"
#include "modules/BibleCtl.h"
#include "modules/VersionFormat.h"
#include "tests/compiler/ToolsFixture.h"
#include "tests/support/FakeEngineSelection.h"
#include "tests/support/MessageFixture.h"
#include "tests/support/TestSupport.h"

namespace {

namespace VF = VersionFormat;

// Closes the lines of a record that holds a note. The number line of a record without a note has
// neither the space nor this mark, so "00004 " with the mark is a present note and a bare "00003"
// is a gap.
const QChar kEnd(0x1F);

// Gives each test a private source, destination and work folder plus a tools object filled in as
// the builder expects it. A test writes a note set with WriteSet, runs BuildNotes, the tool or the
// whole module build, and then reads back the build text, the staged files or the error log. The
// tools object, the SystemTools pointer, the build header and IsDemoModule are shared with the
// code under test, so SetUp and TearDown put them into a known state around every test.
class NotesBuildTest : public ToolsFixture {
 protected:
  void SetUp() override {
    ToolsFixture::SetUp();
    // The build header outlives a single test, so values left by an earlier build are cleared here
    // and again in TearDown.
    BuildTarget().header.VersionClear();
    for (const char* folder : {"src", "dest", "work"})
      ASSERT_TRUE(QDir(UDPath).mkpath(QString::fromLatin1(folder)));
    // The builder is called without arguments and finds its folders and set name through this
    // global, so it must point at the fixture's object before BuildNotes runs.
    SystemTools = tools_.get();
    // These folder values end in a slash because file names are appended to them directly, as
    // BuildText does with the work folder.
    tools_->SourceFolder = Path(QStringLiteral("src/"));
    tools_->DestinationFolder = Path(QStringLiteral("dest/"));
    tools_->WorkingFolder = Path(QStringLiteral("work/"));
    tools_->ControlFilesPath = Path(QStringLiteral("src/"));
    // A raw pointer that the fixture owns and TearDown deletes. A test that lets the tool make its
    // own list must delete this one first and set the field to null.
    tools_->CrossRefs = new QStringList;
    tools_->SysLogOpen();
  }
  void TearDown() override {
    // The field may be null here, which delete accepts. It is cleared afterwards so that the base
    // TearDown never sees a freed list.
    delete tools_->CrossRefs;
    tools_->CrossRefs = nullptr;
    // The global must not go on pointing at the fixture's tools object once the base class has
    // taken the fixture down.
    SystemTools = nullptr;
    BuildTarget().header.VersionClear();
    // Reset here and not in the demo test, so that it is also undone when an assertion ends that
    // test early.
    IsDemoModule = false;
    ToolsFixture::TearDown();
  }

  // A note set: its definition file and note files (folder-relative name
  // and lines) under src/.
  void WriteSet(const QString& name, const QStringList& definition,
                const std::vector<std::pair<QString, QStringList>>& files) {
    // FirstToken names the set to build and is also the file name BuildText opens in the work
    // folder. After several WriteSet calls both therefore refer to the last set written.
    tools_->FirstToken = name;
    Write(QStringLiteral("src/") + name + QStringLiteral(".Def"), definition);
    for (const auto& [file, lines] : files) Write(QStringLiteral("src/") + file, lines);
  }
  // Takes a name relative to the test's own folder and makes missing parent folders, so sets can
  // use subfolders such as Topic00 freely. A failed assertion ends only this function; the calling
  // test carries on.
  void Write(const QString& name, const QStringList& lines) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Path(name)).path()));
    // Every line, the last included, ends in CR LF. Tests that compare whole files or quote line
    // numbers count on this.
    ASSERT_TRUE(TestSupport::WriteAll(
        Path(name), (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()));
  }
  // The definition comes back as a fresh list, so a test can append an option line such as
  // BlankLines or CheckStrict with << and not affect other tests. The verse count sets the number
  // of the last record in the build text, whatever notes exist.
  static QStringList TopicDefinition(int verses) {
    return {
        QStringLiteral("ModuleShortTitle Topic ModuleTitle \"Topics\" ModuleCode Topics LanguageCode ENG"),
        QStringLiteral("NumberOfBooks 1 NumberOfChapters 1 NumberOfVerses ") + QString::number(verses)};
  }
  // Describes a full Bible of 31102 verses whose New Testament starts at verse 23146. That leaves
  // 31102 - 23145 = 7957 New Testament verses, the figure on which the renumbering in the
  // commentary test rests.
  static QStringList CommentaryDefinition() {
    return {
        QStringLiteral("ModuleShortTitle Comm ModuleTitle \"Comments\" ModuleCode Notes LanguageCode ENG"),
        QStringLiteral("NumberOfBooks 66 NumberOfChapters 1189 NumberOfVerses 31102 FirstNTVerse 23146")};
  }
  // A body line long enough that the build text passes the size limit.
  static QString Filler(int n) {
    // The leading space marks a body line; a line that begins with digits would start a new note.
    return QStringLiteral(" Filler text for note number ") + QString::number(n) +
           QStringLiteral(", written only to give the build text some length.");
  }
  // A module file the builder wrote; it waits for the module build in the
  // destination's staging folder.
  QString Staged(const QString& name) const {
    // An empty name gives the staging folder itself, which the tool test uses to check that the
    // folder is gone.
    return BuildStagingFolder(Path(QStringLiteral("dest/"))) + name;
  }
  QStringList BuildText() const {
    QStringList lines;
    // EXPECT is used because ASSERT cannot return from a function that has a result. After a
    // failed load the list may be short, so callers check its size before they index into it.
    EXPECT_TRUE(LoadBuildText(Path(QStringLiteral("work/")) + tools_->FirstToken, lines));
    return lines;
  }
  QStringList ErrLines() {
    // The log is closed before its file is read, so anything a test wants logged must happen
    // before this call. In a message streamed after ASSERT_TRUE the call is made only when the
    // assertion fails, so a passing check leaves the log open.
    tools_->SysLogClose();
    QStringList lines;
    for (const QString& line : UserFile(QStringLiteral("Tools.Err"))) {
      // Lines of asterisks are left out and the time is stripped, which lets tests compare the
      // start of a message with fixed text.
      if (!line.startsWith(QStringLiteral("***"))) lines << WithoutTime(line);
    }
    return lines;
  }
  static bool AnyStartsWith(const QStringList& lines, const QString& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(text); });
  }
};

TEST_F(NotesBuildTest, TopicNotesBecomeNumberedRecords) {
  // Note 2 is left out on purpose, and note 1 holds three blank lines, an apostrophe and a hyphen.
  // The words after a note number, such as Aaron, are a heading and do not reach the build text.
  QStringList notes = {QStringLiteral("00000 Introduction"),
                       QStringLiteral(" The first note."),
                       QStringLiteral("00001 Aaron"),
                       QStringLiteral(" Brother of Moses."),
                       QString(),
                       QString(),
                       QString(),
                       QStringLiteral(" Aaron's rod, well-known."),
                       QStringLiteral("00003 Abel"),
                       QStringLiteral(" Keeper of sheep.")};
  // Notes 4 to 29 bring the text over the size limit and stop short of the 40 verses in the
  // definition, so the last records have no notes.
  for (int n = 4; n < 30; ++n) notes << FmtDec(n) + QStringLiteral(" Topic") << Filler(n);
  WriteSet(QStringLiteral("Topic"), TopicDefinition(40),
           {{QStringLiteral("Topic00/t03000"), {QStringLiteral("Radix=50")}},
            {QStringLiteral("Topic00/t00000"), notes}});
  tools_->ModuleOptions = 0;
  ASSERT_TRUE(BuildNotes()) << ErrLines().join('\n').toStdString();
  EXPECT_FALSE(tools_->CriticalError);

  const QStringList text = BuildText();
  // Record r holds note r - 1; note 2 is missing and its record stands alone.
  const QString J = QStringLiteral(" \x1e ");
  // Stops the test before the fixed indexes below could read past the end of a short text.
  ASSERT_GE(text.size(), 12);
  EXPECT_EQ(text[0], QStringLiteral("00001 ") + kEnd);
  EXPECT_EQ(text[1], QStringLiteral(" The first note. ") + kEnd);
  EXPECT_EQ(text[2], QStringLiteral("00002 ") + kEnd);
  EXPECT_EQ(text[3], QStringLiteral(" Brother of Moses. ") + kEnd);
  EXPECT_EQ(text[4], QStringLiteral(" ") + kEnd);  // three blank lines keep one
  // The straight apostrophe becomes a typographic one, and both it and the hyphen are set apart by
  // the 0x1E joiner so that they stand as separate words. The comma stays attached to its word.
  EXPECT_EQ(text[5], QStringLiteral(" Aaron") + J + QStringLiteral("\u2019") + J +
                         QStringLiteral("s rod, well") + J + QStringLiteral("-") + J +
                         QStringLiteral("known. ") + kEnd);
  EXPECT_EQ(text[6], QStringLiteral("00003"));
  EXPECT_EQ(text[7], QStringLiteral("00004 ") + kEnd);
  // The records run on to the header's verse count.
  EXPECT_EQ(text.last(), QStringLiteral("00040"));
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("src/Topic00/Letters.Lst"))));
  // Topics are compiled as a book.
  EXPECT_EQ(BuildTarget().header.ModuleCode(), mcBook);
}

TEST_F(NotesBuildTest, ExcessBlankLinesAreLoggedWhenAsked) {
  // Two blank lines are already one too many, since a run of them is cut down to one.
  QStringList notes = {QStringLiteral("00001 A"), QStringLiteral(" one"), QString(), QString(),
                       QStringLiteral(" two")};
  for (int n = 2; n < 30; ++n) notes << FmtDec(n) + QStringLiteral(" T") << Filler(n);
  WriteSet(QStringLiteral("Topic"), TopicDefinition(30) << QStringLiteral("BlankLines"),
           {{QStringLiteral("Topic00/t00000"), notes}});
  ASSERT_TRUE(BuildNotes());
  // The line number is that of the text after the blanks: heading 1, " one" 2, blanks 3 and 4, "
  // two" 5. NoteId is the number in the source, not the record number, which would be 2. The
  // excess is only reported; the build still succeeds.
  EXPECT_TRUE(AnyStartsWith(
      ErrLines(),
      QStringLiteral(
          "Too Many Blank Lines?? - Excess Deleted - t00000 LineNo: 5 NoteId: 1 Before Line < two>")));
}

TEST_F(NotesBuildTest, StrictCheckingRunsTheEditorsCheckOnEveryNote) {
  // The program's messages, so that the check's error reads as its text.
  QTemporaryDir messageDir;
  const QString messageFile = messageDir.filePath(QStringLiteral("Messages.Tst"));
  ASSERT_TRUE(TestSupport::MessageFixture().Write(messageFile));
  // Messages loaded earlier are dropped first, so that the names checked below can come only from
  // the file just written.
  FinalMsgs();
  ASSERT_EQ(LoadMessages(messageFile), lmLoaded);
  CheckHooks().stripper = Stripper;
  // Note 1 opens a bracket and never closes it, while note 2 has a matched pair. Exactly one error
  // is therefore expected, and it must name note 1.
  QStringList notes = {QStringLiteral("00001 A"), QStringLiteral(" one (two three"),
                       QStringLiteral("00002 B"), QStringLiteral(" four (five) six.")};
  for (int n = 3; n < 30; ++n) notes << FmtDec(n) + QStringLiteral(" T") << Filler(n);
  WriteSet(QStringLiteral("Topic"), TopicDefinition(30) << QStringLiteral("CheckStrict"),
           {{QStringLiteral("Topic00/t00000"), notes}});
  // The result is kept and asserted only after the hooks and messages are restored. An ASSERT here
  // would return at once and leave both changed for later tests.
  const bool built = BuildNotes();
  CheckHooks() = TCheckHooks();
  FinalMsgs();
  ASSERT_TRUE(built);
  const QStringList errors = ErrLines().filter(QStringLiteral("Do Editor Check to locate error ("));
  ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
  EXPECT_TRUE(errors[0].contains(QStringLiteral("ErrorUnmatchedFormattingCodes"))) << errors[0].toStdString();
  EXPECT_TRUE(errors[0].contains(QStringLiteral("Note: 1"))) << errors[0].toStdString();
}

TEST_F(NotesBuildTest, NoteNumbersGoingBackAreCritical) {
  // Note 5 in the first file is followed by note 3 in the second, so the order has to be checked
  // across files and not just inside one.
  QStringList first = {QStringLiteral("00005 E")};
  for (int n = 0; n < 40; ++n) first << Filler(n);
  WriteSet(QStringLiteral("Topic"), TopicDefinition(60),
           {{QStringLiteral("Topic00/t00000"), first},
            {QStringLiteral("Topic00/t00050"), {QStringLiteral("00003 C"), QStringLiteral(" back")}}});
  EXPECT_FALSE(BuildNotes());
  EXPECT_TRUE(tools_->CriticalError);
  // The message gives record numbers, which for topics are one above the note numbers: note 5 is 6
  // and note 3 is 4. The line number counts within the second file.
  EXPECT_TRUE(AnyStartsWith(
      ErrLines(), QStringLiteral("Note Sequence Error Previous: 6 New: 4 FileName t00050 Line Number: 1")));
}

TEST_F(NotesBuildTest, TheBuildNotesToolRunsTheBuilder) {
  QStringList notes;
  for (int n = 0; n < 40; ++n) notes << FmtDec(n) + QStringLiteral(" T") << Filler(n);
  WriteSet(QStringLiteral("Topic"), TopicDefinition(40), {{QStringLiteral("Topic00/t00000"), notes}});
  InitialBMBldNts();
  // The run makes its own cross-reference list.
  delete tools_->CrossRefs;
  // Without this the field would hold a freed pointer, which TearDown would delete a second time.
  tools_->CrossRefs = nullptr;
  // A fixed amount of free space keeps the outcome independent of the disk the tests run on.
  SystemToolsHooks().freeMegabytes = [](const QString&) { return int64_t{100000}; };
  tools_->FormInit(kToolBuildNotes, -1, false);
  tools_->SourcePath = Path(QStringLiteral("src"));
  tools_->DestinationPath = Path(QStringLiteral("dest"));
  tools_->WorkingPath = Path(QStringLiteral("work"));
  tools_->ControlParms = QStringLiteral("Topic");
  // The run is complete when this returns, so its files and log can be checked straight away.
  tools_->CmdOKClick();
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("src/Topic00/Letters.Lst"))));
  EXPECT_TRUE(
      UserFile(QStringLiteral("Tools.Log")).filter(QStringLiteral("Build Notes Module Started")).size() == 1);
}

TEST_F(NotesBuildTest, TheDefaultBibleCannotBeRebuilt) {
  TDBControl bible;
  // The lower-case abbreviation has to match a set reported as Topic, so the comparison must
  // ignore case.
  bible.FVersionExt.moduleAbr = QStringLiteral("topic");
  TestSupport::FakeEngineSelection selection;
  selection.Add(VSN, 0, &bible);
  // Declared after the selection and the Bible it refers to, so it is destroyed before them.
  ScopedEngineSelection scope(&selection);
  // Index 0 is the slot under which the fake selection holds the Bible above; the two must agree
  // for the refusal to happen.
  tools_->DefaultBible = 0;
  WriteSet(QStringLiteral("Topic_"), TopicDefinition(5),
           {{QStringLiteral("Topic00/t00000"), {QStringLiteral("00001 A")}}});
  EXPECT_FALSE(BuildNotes());
  EXPECT_TRUE(AnyStartsWith(
      ErrLines(),
      QStringLiteral("Cannot compile default Bible version, change default Bible to anything but Topic")));
}

TEST_F(NotesBuildTest, ASmallSetIsTooSmallToCompile) {
  // One note with a one-letter body stays under the size limit, which is why the sets meant to
  // build are padded with Filler.
  WriteSet(QStringLiteral("Topic"), TopicDefinition(5),
           {{QStringLiteral("Topic00/t00000"), {QStringLiteral("00001 A"), QStringLiteral(" a")}}});
  EXPECT_FALSE(BuildNotes());
  EXPECT_TRUE(AnyStartsWith(ErrLines(), QStringLiteral("BMBldNts: Module too Small to Compile Topic")));
}

TEST_F(NotesBuildTest, LongIndexNotesAreKeptBesideTheModule) {
  // The two passes sit on either side of the limit of 200 body lines. The shorter one goes first,
  // so no x00007 from the longer pass can be lying in the staging folder when its absence is
  // checked.
  for (int lines : {199, 200}) {
    QStringList notes = {QStringLiteral("00007 Index"), QStringLiteral(" $Index")};
    // The $Index line counts as the first body line, so lines - 1 more are added. One arg call
    // fills both places: n = 1 gives " 00101 Word101".
    for (int n = 1; n < lines; ++n) notes << QStringLiteral(" 00%1 Word%1").arg(100 + n);
    for (int n = 8; n < 40; ++n) notes << FmtDec(n) + QStringLiteral(" T") << Filler(n);
    WriteSet(QStringLiteral("Topic"), TopicDefinition(40), {{QStringLiteral("Topic00/t00000"), notes}});
    ASSERT_TRUE(BuildNotes()) << lines;
    const QStringList text = BuildText();
    // Note 7 is record 8, as topic records are numbered one above their notes.
    const qsizetype at = text.indexOf(QStringLiteral("00008 ") + kEnd);
    ASSERT_GE(at, 0);
    // From 200 lines on, the build text holds only this placeholder, and the full index goes to a
    // file named after the note number.
    const bool optimised = text[at + 1] == QStringLiteral(" Index Optimised ") + kEnd;
    EXPECT_EQ(optimised, lines == 200) << lines;
    EXPECT_EQ(QFile::exists(Staged(QStringLiteral("x00007"))), lines == 200) << lines;
  }
  QStringList kept;
  ASSERT_TRUE(LoadFromFile(kept, Staged(QStringLiteral("x00007"))));
  EXPECT_EQ(kept.first(), QStringLiteral("00007"));
  EXPECT_EQ(kept[1], QStringLiteral(" $Index"));
  // The number line and the 200 body lines; the heading word after the number is not kept.
  EXPECT_EQ(kept.size(), 201);
}

TEST_F(NotesBuildTest, CommentaryNotesAreRenumberedIntoBibleOrderWithTheirMap) {
  // Notes are numbered New Testament first: 1 is Matthew 1:1, 7957
  // Revelation 22:21, 7958 Genesis 1:1 and 31102 Malachi 4:6.
  QStringList low = {QStringLiteral("00000 Introduction"), QStringLiteral(" About these notes."),
                     QStringLiteral("00001-Mat1.1 Matthew"), QStringLiteral(" The book of the generation.")};
  // Notes 1 to 39 go to verses 23146 to 23184, one unbroken run in the map checked below.
  for (int n = 2; n < 40; ++n) low << FmtDec(n) + QStringLiteral(" x") << Filler(n);
  WriteSet(QStringLiteral("Comm"), CommentaryDefinition(),
           {{QStringLiteral("Comm00/v00000"), low},
            {QStringLiteral("Comm06/v07950"),
             {QStringLiteral("07957 Rev"), QStringLiteral(" Amen."), QStringLiteral("07958 Gen"),
              QStringLiteral(" In the beginning.")}},
            {QStringLiteral("Comm30/v31100"), {QStringLiteral("31102 Mal"), QStringLiteral(" Elijah.")}}});
  ASSERT_TRUE(BuildNotes()) << ErrLines().join('\n').toStdString();

  const QStringList text = BuildText();
  // Returns the first body line of a record, or an empty string when the next line is another
  // number or the text ends. Body lines start with a space, so the search by number cannot stop at
  // one of them.
  auto recordText = [&](int record) {
    const qsizetype at = std::find_if(text.begin(), text.end(),
                                      [&](const QString& l) { return l.startsWith(FmtDec(record)); }) -
                         text.begin();
    return at + 1 < text.size() && text[at + 1].startsWith(QLatin1Char(' ')) ? text[at + 1] : QString();
  };
  // Commentary records carry the verse number in Bible order. A note up to 7957 has 23145 added,
  // so 1 becomes 23146 and 7957 becomes 31102; a later one has 7957 taken off, so 7958 becomes 1
  // and 31102 becomes 23145.
  EXPECT_EQ(recordText(1), QStringLiteral(" In the beginning. ") + kEnd);
  EXPECT_EQ(recordText(23145), QStringLiteral(" Elijah. ") + kEnd);
  EXPECT_EQ(recordText(23146), QStringLiteral(" The book of the generation. ") + kEnd);
  EXPECT_EQ(recordText(31102), QStringLiteral(" Amen. ") + kEnd);
  EXPECT_EQ(recordText(2), QString());
  EXPECT_EQ(text[text.size() - 2], QStringLiteral("31102 ") + kEnd);

  QStringList introduction;
  // Note 0 belongs to no verse. Its body goes to a file of its own, without the heading and
  // without the end marks of the build text.
  ASSERT_TRUE(LoadFromFile(introduction, Staged(QStringLiteral("Copyrite.Dat"))));
  EXPECT_EQ(introduction, QStringList({QStringLiteral(" About these notes.")}));

  const QByteArray map = TestSupport::ReadAll(Staged(QStringLiteral("Index.Dat")));
  // One bit for each verse: 31102 / 8 is 3887.75, rounded up to 3888 bytes.
  QByteArray expected(3888, '\0');
  std::vector<int> verses = {1, 23145, 31102};
  for (int v = 23146; v <= 23184; ++v) verses.push_back(v);
  // Verse v is bit (v - 1) % 8 of byte (v - 1) / 8, counted from the high bit. Verse 23146 gives
  // byte 2893 and mask 0x40; verse 31102 gives byte 3887 and mask 0x04.
  for (int v : verses)
    expected[(v - 1) / 8] = static_cast<char>(expected[(v - 1) / 8] | (0x80 >> ((v - 1) % 8)));
  EXPECT_EQ(map, expected);
  // Checks the bit order against a plain value: verse 1 has a note and verses 2 to 8 have none.
  EXPECT_EQ(static_cast<uint8_t>(map[0]), 0x80);
}

// The Build Notes tool run on its own moves the module files of a good
// build into the module folder (an older large index note it did not make
// goes) and leaves the folder untouched when the build fails.
TEST_F(NotesBuildTest, TheBuildNotesToolMovesItsFilesInOnlyAfterAGoodBuild) {
  QStringList notes = {QStringLiteral("00000 Introduction"), QStringLiteral(" About these notes.")};
  for (int n = 1; n < 40; ++n) notes << FmtDec(n) + QStringLiteral(" x") << Filler(n);
  WriteSet(QStringLiteral("Comm"), CommentaryDefinition(), {{QStringLiteral("Comm00/v00000"), notes}});
  // Stands for the files of an earlier build. The map must be replaced, which its size shows, and
  // x00009 must go because the new set has no large index note.
  Write(QStringLiteral("dest/Index.Dat"), {QStringLiteral("old map")});
  Write(QStringLiteral("dest/x00009"), {QStringLiteral("00009"), QStringLiteral(" old index note")});
  InitialBMBldNts();
  // A tool run makes its own list of cross references.
  delete tools_->CrossRefs;
  tools_->CrossRefs = nullptr;
  // Fills in all the paths again after each FormInit, so the second run starts from the same
  // settings as the first.
  const auto runTool = [&] {
    tools_->FormInit(kToolBuildNotes, 0, false);
    tools_->SourcePath = Path(QStringLiteral("src"));
    tools_->DestinationPath = Path(QStringLiteral("dest"));
    tools_->WorkingPath = Path(QStringLiteral("work"));
    tools_->ControlPath = Path(QStringLiteral("src"));
    tools_->ControlParms = QStringLiteral("Comm");
    tools_->CmdOKClick();
  };

  runTool();
  ASSERT_FALSE(tools_->CriticalError) << ErrLines().join('\n').toStdString();
  EXPECT_EQ(TestSupport::ReadAll(Path(QStringLiteral("dest/Index.Dat"))).size(), 3888);
  EXPECT_EQ(TestSupport::ReadAll(Path(QStringLiteral("dest/Copyrite.Dat"))),
            QByteArray(" About these notes.\r\n"));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("dest/x00009"))));
  // Once the files have been moved, the staging folder itself must be gone too.
  EXPECT_FALSE(QFile::exists(Staged(QString())));

  // A note number that goes back fails the build: nothing moves.
  const QByteArray map = TestSupport::ReadAll(Path(QStringLiteral("dest/Index.Dat")));
  // The introduction is changed as well, so a Copyrite.Dat moved in by the failed build would
  // differ from the old one.
  notes[1] = QStringLiteral(" Other words.");
  // The extra note goes onto a copy of the list. Note 5 after note 39 breaks the rising order.
  Write(QStringLiteral("src/Comm00/v00000"), QStringList(notes)
                                                 << QStringLiteral("00005 Again") << QStringLiteral(" x"));
  runTool();
  EXPECT_TRUE(tools_->CriticalError);
  EXPECT_EQ(TestSupport::ReadAll(Path(QStringLiteral("dest/Index.Dat"))), map);
  EXPECT_EQ(TestSupport::ReadAll(Path(QStringLiteral("dest/Copyrite.Dat"))),
            QByteArray(" About these notes.\r\n"));
  EXPECT_FALSE(QFile::exists(Staged(QString())));
}

// The command-line builder's way: a run context of its own, the notes
// builder, then the module compiler only when the notes built.
TEST_F(NotesBuildTest, ANoteSetCompilesWithARunContextOfItsOwn) {
  // The compiler wants a few hundred different words.
  const auto word = [](int i) {
    // Turns a number into a word of its own for 0 to 675: 0 gives "waa" and 27 gives "wbb". The 40
    // notes of 8 words use 0 to 319, so none repeats.
    return QStringLiteral("w") + QChar(u'a' + i % 26) + QChar(u'a' + i / 26 % 26);
  };
  QStringList notes;
  for (int n = 0; n < 40; ++n) {
    QStringList words;
    for (int i = 0; i < 8; ++i) words << word(n * 8 + i);
    notes << FmtDec(n) + QStringLiteral(" T")
          << QLatin1Char(' ') + words.join(QLatin1Char(' ')) + QStringLiteral(" (see \\\\#Ge 1:1\\\\).");
  }
  WriteSet(QStringLiteral("Topic"), TopicDefinition(40), {{QStringLiteral("Topic00/t00000"), notes}});
  WriteSet(QStringLiteral("Small"), TopicDefinition(5),
           {{QStringLiteral("Small00/t00000"), {QStringLiteral("00001 A"), QStringLiteral(" a")}}});
  // The build below sets up its own run context and log, so the fixture's log is closed and the
  // global cleared first; otherwise the fixture's context could hide a missing one.
  tools_->SysLogClose();
  SystemTools = nullptr;
  // Each module gets a destination folder of its own, so a Text.Dat found there can only come from
  // that module's build. The set name is passed here, so FirstToken, now Small, does not matter.
  const auto paths = [&](const QString& name) {
    return TToolPaths{Path(QStringLiteral("src/")), Path(QStringLiteral("dest/")) + name + QLatin1Char('/'),
                      Path(QStringLiteral("work/")), Path(QStringLiteral("src/")), name};
  };
  ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("dest/Topic"))));
  ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("dest/Small"))));
  EXPECT_TRUE(BuildModuleWithFolders(paths(QStringLiteral("Topic")), true))
      << UserFile(QStringLiteral("Tools.Err")).join(QLatin1Char(10)).toStdString();
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("dest/Topic/Text.Dat"))));
  // The verse links were read in the standard canon: no invalid reference.
  EXPECT_FALSE(
      UserFile(QStringLiteral("Tools.Err")).join('\n').contains(QStringLiteral("Invalid Cross Reference")));

  // The notes builder rejects this set as too small, so the module compiler must not run and no
  // Text.Dat may appear.
  EXPECT_FALSE(BuildModuleWithFolders(paths(QStringLiteral("Small")), true));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("dest/Small/Text.Dat"))));
  EXPECT_TRUE(AnyStartsWith(ErrLines(), QStringLiteral("Critical Error. Module NOT COMPILED")));
}

TEST_F(NotesBuildTest, TheDemoModuleKeepsEveryRecordAndAFewLines) {
  QStringList notes;
  // Two body lines in each of the 40 notes would give 80 in a full build, far above the limit
  // checked below.
  for (int n = 0; n < 40; ++n) notes << FmtDec(n) + QStringLiteral(" T") << Filler(n) << Filler(n);
  WriteSet(QStringLiteral("Topic"), TopicDefinition(40), {{QStringLiteral("Topic00/t00000"), notes}});
  IsDemoModule = true;
  ASSERT_TRUE(BuildNotes());
  const QStringList text = BuildText();
  // Number lines are those without a leading space. All 40 must remain, so record numbers stay
  // complete even where the demo drops the text.
  const auto numbers = std::count_if(text.begin(), text.end(),
                                     [](const QString& l) { return !l.startsWith(QLatin1Char(' ')); });
  EXPECT_EQ(numbers, 40);
  EXPECT_LT(text.size() - numbers, 8);
}

}  // namespace
