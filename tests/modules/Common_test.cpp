// The engine half of the common unit: note file lists, note tidying, the map
// rebuild, Strong's numbers of a verse, smart scrolling, module names and a
// module's pictures and media files.
#include "modules/Common.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/NoteMapFormat.h"
#include "tests/core/ErrorCapture.h"
#include "tests/modules/NoteFixture.h"

namespace {

using TestSupport::NoteStoreTest;
using TestSupport::ReadAll;

// The tests write small note files below the fixture's root, call the common unit's routines on
// them, and compare the returned lists, the bytes on disk or the captured message boxes.
// CommonNotes and MapRebuild take their folder and module tables from NoteStoreTest, while the
// last two tests stand without a fixture and put back the paths they change themselves. A note
// file lies in the folder numbered by its thousands, so t03050 is in Study03; a file numbered
// 03000 inside folder 00 is the control file instead.
class CommonNotes : public NoteStoreTest {};

// A new note set's map is put in place whole: a crash while it is written
// leaves none, so the next start makes it again, radix and all.
TEST_F(CommonNotes, ANewNoteSetsMapIsThereWholeOrNotAtAll) {
  const QString map = root + QStringLiteral("Study.Map");
  // The hook stops the save at the moment the new file would be renamed into place, when its
  // contents exist only under another name.
  SetSafeSaveHook([](TSaveStep step) {
    return step == TSaveStep::RenameNew ? TSaveStepAction::Crash : TSaveStepAction::Run;
  });
  BldNote(QStringLiteral("Study"), 80, root);
  // The hook stays installed until it is cleared, so without this the second build would stop at
  // the same step.
  SetSafeSaveHook({});
  EXPECT_FALSE(QFile::exists(map));

  BldNote(QStringLiteral("Study"), 80, root);
  // A new map has no bits set and ends in the block size as four bytes, low byte first: 80 is
  // 0x50. The length 4 is passed because the literal contains zero bytes, at which a plain C
  // string would end.
  QByteArray expected(NoteMapFormat::kPlainMapBytes, '\0');
  expected.append(QByteArray("\x50\0\0\0", 4));
  EXPECT_EQ(TestSupport::ReadAll(map), expected);
}

// By number t00000 would come before t03000, but the control file leads the list whatever its
// number. The note files follow in ascending order across the folders.
TEST_F(CommonNotes, NoteFileNamesListTheControlFileFirst) {
  AddPlain(TPC, 0, QStringLiteral("Study"));
  WriteFile(root + QStringLiteral("Study00/t00000"), "00001 A\r\n a\r\n");
  WriteFile(root + QStringLiteral("Study00/t03000"), "ModuleAbr=Study\r\n");
  WriteFile(root + QStringLiteral("Study03/t03000"), "03000 B\r\n b\r\n");
  WriteFile(root + QStringLiteral("Study03/t03050"), "03050 C\r\n c\r\n");
  QStringList names;
  GetNoteFileNames(QStringLiteral("Study"), names);
  EXPECT_EQ(names,
            (QStringList{root + QStringLiteral("Study00/t03000"), root + QStringLiteral("Study00/t00000"),
                         root + QStringLiteral("Study03/t03000"), root + QStringLiteral("Study03/t03050")}));
  EXPECT_EQ(CreateNoteDirectoryPath(QStringLiteral("Study"), 3), root + QStringLiteral("Study03"));
  // The list still holds the four names from the call above, so this also shows that the routine
  // clears it when the module is unknown.
  GetNoteFileNames(QStringLiteral("Nothing"), names);
  EXPECT_TRUE(names.isEmpty());

  EXPECT_TRUE(NoteErase(QStringLiteral("Study")));
  GetNoteFileNames(QStringLiteral("Study"), names);
  EXPECT_EQ(names, QStringList{root + QStringLiteral("Study00/t03000")}) << "the control file stays";
}

// A note set is compiled again when its module is unknown, nothing was
// compiled yet, or a note file changed after the compiled text.
TEST_F(CommonNotes, ANoteSetNeedsCompilingWhenANoteIsNewerThanItsText) {
  AddPlain(TPC, 0, QStringLiteral("Study"));
  const QString note = root + QStringLiteral("Study03/t03050");
  const QString text = root + QStringLiteral("Dest/Text.Dat");
  WriteFile(note, "03050 C\r\n c\r\n");
  const QString dest = root + QStringLiteral("Dest/");
  EXPECT_TRUE(NoteSetNeedsCompiling(QStringLiteral("Study"), dest)) << "nothing compiled yet";
  WriteFile(text, "compiled");
  // Sets a file's modification time a number of days back, so the comparison does not depend on
  // how quickly the files were written. ReadWrite opens the file without emptying it, and the time
  // can only be set while it is open.
  const auto age = [](const QString& file, int days) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        f.setFileTime(QDateTime::currentDateTime().addDays(-days), QFileDevice::FileModificationTime));
  };
  // The note is two days old and the text one day, so the text is up to date. Setting the note to
  // today then makes it the newer of the two.
  age(note, 2);
  age(text, 1);
  EXPECT_FALSE(NoteSetNeedsCompiling(QStringLiteral("Study"), dest));
  age(note, 0);
  EXPECT_TRUE(NoteSetNeedsCompiling(QStringLiteral("Study"), dest));
  EXPECT_TRUE(NoteSetNeedsCompiling(QStringLiteral("Unknown"), dest));
}

// Trailing spaces go, as do blank lines after a header and before the next one, and a run of blank
// lines inside a note shrinks to one. Note 2 has no body and note 3 only the placeholder, so both
// lose their headers too. Note 4 stays because its sentence merely contains the words "no note".
TEST_F(CommonNotes, CleanUpTidiesNotesAndDropsOnlyThePlaceholder) {
  const QString file = root + QStringLiteral("Notes00/v00000");
  WriteFile(file,
            "00001 One  \r\n"
            "\r\n"
            " first\r\n"
            "\r\n"
            "\r\n"
            " second\r\n"
            "\r\n"
            "00002 Empty\r\n"
            "00003 Placeholder\r\n"
            " No note here \r\n"
            "00004 Kept\r\n"
            " There is no note on this verse in the source.\r\n");
  QStringList lines;
  CleanUpNotes(QStringLiteral("Notes"), file, lines);
  const QStringList expected{QStringLiteral("00001 One"),
                             QStringLiteral(" first"),
                             QString(),
                             QStringLiteral(" second"),
                             QStringLiteral("00004 Kept"),
                             QStringLiteral(" There is no note on this verse in the source.")};
  EXPECT_EQ(lines, expected);
  // The tidied text must be both handed back in the list and written to the file.
  EXPECT_EQ(Lines(file), expected);

  // The only note is the placeholder, here in lower case, so nothing is left to write and the file
  // itself is deleted.
  WriteFile(file, "00003 Placeholder\r\n no note here\r\n");
  CleanUpNotes(QStringLiteral("Notes"), file, lines);
  EXPECT_FALSE(File_Exists(file));
  EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("Notes00"))) << "the empty folder goes too";
}

TEST_F(CommonNotes, OneCommentaryLosesLinesBeforeItsFirstNote) {
  QStringList lines{QStringLiteral("junk"), QStringLiteral(" more"), QStringLiteral("22150 Note"),
                    QStringLiteral(" text")};
  // The routine edits its list in place, so the copy for the other module is taken before the
  // first call.
  QStringList other = lines;
  FixDalnorNote(QStringLiteral("DNOUT"), QStringLiteral("dnout06/v22150"), lines);
  EXPECT_EQ(lines, (QStringList{QStringLiteral("22150 Note"), QStringLiteral(" text")}));
  FixDalnorNote(QStringLiteral("Notes"), QStringLiteral("Notes06/v22150"), other);
  EXPECT_EQ(other.size(), 4);
  // With no note header in the list every line counts as coming before the first note, and the
  // list ends up empty. The module name matches in either case.
  QStringList noNote{QStringLiteral("a"), QStringLiteral("b")};
  FixDalnorNote(QStringLiteral("dnout"), QStringLiteral("dnout06/v22150"), noNote);
  EXPECT_TRUE(noNote.isEmpty());
}

class MapRebuild : public NoteStoreTest {
 protected:
  // Rebuilds the map of the Notes module from the files now on disk and returns the bytes of the
  // map file. Each test therefore writes its note files first.
  QByteArray Rebuild(int32_t blockSize) {
    BldNoteMap(QStringLiteral("Notes"), blockSize, {}, root);
    return ReadAll(root + QStringLiteral("Notes.Map"));
  }
  // The index is not checked, so the tests confirm the map's size before they look at bits. The
  // cast keeps a byte of 0x80 or more from being sign-extended.
  static bool Bit(const QByteArray& map, int32_t k) {
    return (uint8_t(map[NoteMapFormat::NoteBitByte(k)]) & NoteMapFormat::NoteBitMask(k)) != 0;
  }
  // The code is two bytes, low byte first. It holds the block size with its decimal digits read as
  // hexadecimal ones: 50 becomes 0x50 and 250 becomes 0x250, which is 592 as a plain number.
  static uint16_t Code(const QByteArray& map) {
    return uint16_t(uint8_t(map[NoteMapFormat::kBlockSizeCodeOffset]) |
                    (uint8_t(map[NoteMapFormat::kBlockSizeCodeOffset + 1]) << 8));
  }
};

TEST_F(MapRebuild, BitsOfNotesWithText) {
  WriteFile(root + QStringLiteral("Notes00/v00000"),
            "00001 A\r\n text\r\n00002 B\r\n \r\n00009 C\r\n nine\r\n");
  // This file is in folder 00 although its number is 3000, which makes it the control file; note
  // 42 inside it must not set a bit.
  WriteFile(root + QStringLiteral("Notes00/v03000"), "00042 control files are no note files\r\n x\r\n");
  WriteFile(root + QStringLiteral("Notes03/v03000"), "03000 D\r\n d\r\n");
  const QByteArray map = Rebuild(50);
  ASSERT_EQ(map.size(), NoteMapFormat::kRebuiltMapBytes);
  EXPECT_TRUE(Bit(map, 1));
  EXPECT_FALSE(Bit(map, 2)) << "a single blank line is no text";
  EXPECT_TRUE(Bit(map, 9));
  EXPECT_FALSE(Bit(map, 42));
  EXPECT_TRUE(Bit(map, 3000));
  EXPECT_TRUE(capture.boxes.shown.empty());
}

// The file numbers can overrule the requested size. Files 0 and 25 do not fit a requested 50, so
// 25 is taken; 0 and 250 fit a requested 5, which stays, but not 12, which gives way to 250. A
// spacing of 7 is not taken up, and the requested 12 stays. With no files the requested size is
// used.
TEST_F(MapRebuild, BlockSizeCodeFollowsTheFileNumbers) {
  struct Case {
    std::vector<const char*> files;
    int32_t requested;
    uint16_t code;
  };
  const Case cases[] = {
      {{"v00000", "v00050", "v00100"}, 50, 0x50},
      {{"v00000", "v00025"}, 50, 0x25},
      {{"v00000", "v00250"}, 5, 0x05},
      {{"v00000", "v00250"}, 12, 0x250},
      {{"v00000", "v00007"}, 12, 0x12},
      {{}, 25, 0x25},
  };
  for (const Case& c : cases) {
    // Files left from the previous case would take part in working out the block size.
    QDir(root + QStringLiteral("Notes00")).removeRecursively();
    for (const char* name : c.files) {
      // The leading letter is dropped and the rest read as decimal, so v00025 gives 25. The note
      // is numbered one higher, which keeps v00000 from holding a note 0.
      const int32_t key = QString::fromLatin1(name).mid(1).toInt();
      WriteFile(root + QStringLiteral("Notes00/") + QLatin1String(name),
                FmtDec(key + 1).toLatin1() + " H\r\n text\r\n");
    }
    EXPECT_EQ(Code(Rebuild(c.requested)), c.code) << c.files.size() << " " << c.requested;
  }
}

TEST_F(MapRebuild, DamageIsReportedAndTheRebuildGoesOn) {
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  // Unloads the messages when the test ends, also when a failed ASSERT returns early.
  struct Unload {
    ~Unload() { FinalMsgs(); }
  } unload;
  WriteFile(root + QStringLiteral("Notes00/v00000"), "00042 A\r\n a\r\n");
  // Note 42 is already in the first file, so this is its second appearance. Note 60 stands after
  // the damage and must still get its bit.
  WriteFile(root + QStringLiteral("Notes00/v00050"), "00042 B\r\n b\r\nBad header\r\n00060 C\r\n c\r\n");
  const QByteArray map = Rebuild(50);
  EXPECT_TRUE(Bit(map, 42));
  EXPECT_TRUE(Bit(map, 60));
  const QStringList boxes = capture.BoxTexts();
  ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('\n')).toStdString();
  // The stray line became a body line when the file was tidied, so the one
  // report is the note set down twice.
  EXPECT_TRUE(boxes.first().contains(QStringLiteral("v00050 - 00060"))) << boxes.first().toStdString();
}

TEST_F(MapRebuild, NotesBeyondTheMapAreReportedNotWritten) {
  // Note 31100 still has a bit in the map, while 31105 lies past the last one. One box reports the
  // note left out.
  WriteFile(root + QStringLiteral("Notes30/v31100"), "31100 A\r\n a\r\n31105 B\r\n b\r\n");
  const QByteArray map = Rebuild(50);
  ASSERT_EQ(map.size(), NoteMapFormat::kRebuiltMapBytes);
  EXPECT_TRUE(Bit(map, 31100));
  EXPECT_EQ(Code(map), 0x50) << "the code is not overwritten by the bit of 31105";
  EXPECT_EQ(capture.boxes.shown.size(), 1u);
}

// Numbers are returned in text order. Quotes, a comma or a letter after the digits do no harm, as
// with 1254a, but x12 is passed over because a letter stands before the digits. An unknown module
// gives an empty list.
TEST_F(CommonNotes, StrongsNumbersOfAVerse) {
  AddPlain(NTS, 0, QStringLiteral("Notes"));
  QStringList lines{QStringLiteral("In 7225 the \"430\" beginning"), QStringLiteral("1254a x12 3068,")};
  ASSERT_TRUE(NoteTextWrite(NTS, 0, 1, lines, QStringLiteral("H"), false, false));
  EXPECT_EQ(GetStrongsNumbersFromBible(QStringLiteral("Notes"), 1),
            (std::vector<int32_t>{7225, 430, 1254, 3068}));
  EXPECT_TRUE(GetStrongsNumbersFromBible(QStringLiteral("Other"), 1).empty());
}

// Both modules get notes at Genesis 2:1 and 2:5, so only the smartScrolling flag tells them apart.
// From 2:10 the search goes back to 2:5, and from 2:5 it finds that verse itself. The verse before
// 2:1 belongs to chapter 1, so the search must not cross into it and gives -1.
TEST_F(CommonNotes, SmartScrollingFindsTheNearestEarlierNoteOfTheChapter) {
  TNoteModule& smart = AddPlain(NTS, 0, QStringLiteral("Smart"));
  smart.smartScrolling = true;
  AddPlain(NTS, 1, QStringLiteral("Plain"));
  const int32_t verse1 = Verse(0, 2, 1);  // Genesis 2:1
  for (TNotePtr ptr : {0, 1})
    for (int32_t verse : {verse1, verse1 + 4}) {
      QStringList lines{QStringLiteral("note")};
      ASSERT_TRUE(NoteTextWrite(NTS, ptr, verse, lines, QStringLiteral("H"), false, false));
    }
  // Written notes can still be waiting in the buffer, so they are flushed before the searches
  // start.
  ASSERT_TRUE(NoteTextFlushNoteBuffer());
  EXPECT_EQ(SmartNoteMTst(NTS, 0, verse1 + 9), verse1 + 4);
  EXPECT_EQ(SmartNoteMTst(NTS, 0, verse1 + 4), verse1 + 4);
  EXPECT_EQ(SmartNoteMTst(NTS, 0, verse1 - 1), -1) << "the chapter before has none";
  EXPECT_EQ(SmartNoteMTst(NTS, 1, verse1 + 9), -1) << "no smart scrolling";
  EXPECT_EQ(SmartNoteMTst(TPC, 0, verse1), -1);
  EXPECT_EQ(SmartNoteMTst(NTS, 0, 0), -1);
}

TEST_F(CommonNotes, ModuleTests) {
  TNoteModule& compiled = AddPlain(TPC, 2, QStringLiteral("Dict"));
  compiled.dbCode = 1;
  compiled.reverseText = true;
  compiled.selected = true;
  // The text module of a compiled one is found by its name with an underscore in front: Dict leads
  // to _Dict at 3. A module that is not compiled, such as Mine, is its own text module.
  AddPlain(TPC, 3, QStringLiteral("_Dict"));
  TNoteModule& own = AddPlain(GRK, 4, QStringLiteral("Mine"));
  own.extension = true;
  uint8_t type = 0;
  TNotePtr ptr = 0;
  EXPECT_TRUE(FindTextModuleForBinaryModule(TPC, 2, type, ptr));
  EXPECT_EQ(ptr, 3);
  EXPECT_TRUE(FindTextModuleForBinaryModule(GRK, 4, type, ptr));
  EXPECT_EQ(ptr, 4);
  // The outputs still hold the last successful answer, so this shows that a failed search resets
  // both instead of leaving a stale module behind.
  EXPECT_FALSE(FindTextModuleForBinaryModule(GRK, 9, type, ptr));
  EXPECT_EQ(type, ntUndefined);
  EXPECT_EQ(ptr, -1);

  EXPECT_TRUE(PersonalNotes(NTS, 0));
  EXPECT_TRUE(PersonalNotes(HEB, 1));
  EXPECT_TRUE(PersonalNotes(GRK, 4));
  EXPECT_FALSE(PersonalNotes(TPC, 2));
  EXPECT_TRUE(SelectItem(MMP, 0));
  EXPECT_TRUE(SelectItem(TPC, 2));
  EXPECT_FALSE(SelectItem(TPC, 3));
  EXPECT_TRUE(ReverseTextFlg(TPC, 2));
  EXPECT_FALSE(ReverseTextFlg(TPC, 9));
}

TEST_F(CommonNotes, VersionNamesAndWindowTabs) {
  TNoteModule kjv = AddPlain(VSN, 0, QStringLiteral("KJV"));
  AddPlain(VSN, 1, QStringLiteral("ASV"));
  AddPlain(VSN, 2, QStringLiteral("WEB"));
  // A verse of -1 leaves the reference out. Books count from 0, so 42 is John. In the third call
  // the first module does not exist: its name stays empty, but the dash before ASV remains.
  EXPECT_EQ(AddVersionNames(VSN, 0, {1, 2}, -1), QStringLiteral("(KJV-ASV-WEB)"));
  EXPECT_EQ(AddVersionNames(VSN, 0, {}, Verse(42, 3, 16)), QStringLiteral("(KJV Joh 3:16)"));
  EXPECT_EQ(AddVersionNames(NTS, 9, {1}, 1), QStringLiteral("(-ASV)"));

  TMdiLink link;
  InstallMdiLink(&link);
  AddWindowTabModule(QStringLiteral("KJV"), false);
  AddWindowTabModule(QStringLiteral("ASV"), false);
  // Names are compared without regard to case, so this one counts as already present and the list
  // stays at three.
  AddWindowTabModule(QStringLiteral("kjv"), false);
  AddWindowTabModule(QStringLiteral("WEB"), false);
  EXPECT_EQ(link.FWindowTabModules,
            (QStringList{QStringLiteral("KJV"), QStringLiteral("ASV"), QStringLiteral("WEB")}));
  EXPECT_EQ(IsWindowTabModule(QStringLiteral("asv")), 1);
  RemoveWindowTabModule(QStringLiteral("KJV"));
  // The last entry moves into the gap, so removal does not keep the order: WEB goes from position
  // 2 to 0. A position obtained before a removal may be out of date afterwards.
  EXPECT_EQ(link.FWindowTabModules, (QStringList{QStringLiteral("WEB"), QStringLiteral("ASV")}));
  EXPECT_EQ(IsWindowTabModule(QStringLiteral("KJV")), -1);
  // The link is a local variable, so the installed pointer must be withdrawn before it goes out of
  // scope.
  InstallMdiLink(nullptr);
}

TEST_F(CommonNotes, HypertextTitlesAndTargets) {
  AddPlain(VSN, 0, QStringLiteral("KJV"));
  AddPlain(NTS, 0, QStringLiteral("Notes"));
  QString title = QStringLiteral("kept");
  // The second argument selects the form of the title. Kind 1 pads to four digits, so 430 becomes
  // 0430, while kind 0 writes the number as it is. Kinds 4 and 5 read the number as a verse, and
  // verse 1 is Genesis 1:1.
  FmtTitle(0, 1, 0, 430, title);
  EXPECT_EQ(title, QStringLiteral("<0430>"));
  FmtTitle(0, 0, 0, 25, title);
  EXPECT_EQ(title, QStringLiteral("<25>"));
  FmtTitle(0, 2, 0, 12, title);
  EXPECT_EQ(title, QStringLiteral("<@12>"));
  FmtTitle(0, 5, 0, 1, title);
  EXPECT_EQ(title, QStringLiteral("<Ge 1:1>"));
  FmtTitle(0, 4, 0, 1, title);
  EXPECT_EQ(title, QStringLiteral("<Ge 1:1@7958>"));
  FmtTitle(0, 3, 0, 1, title);
  EXPECT_EQ(title, QStringLiteral("<Ge 1:1@7958>")) << "other kinds leave the title";

  const int32_t romans = Verse(44, 8, 28);
  THT item;
  ASSERT_TRUE(HTPARSE(QStringLiteral("see note Rom.8.28"), item, VSN, 0, 1));
  EXPECT_EQ(item.noteType, NTS);
  // The first element of a verse list is the number of verses that follow, not a verse itself.
  EXPECT_EQ(item.verseList, (TVerseListArray{1, romans})) << "one verse gets a list of one";
  THT passage;
  // A bare verse number takes its chapter as well as its book from the current verse: 16 seen from
  // John 3:1 is John 3:16.
  ASSERT_TRUE(HTPARSE(QStringLiteral("#16"), passage, VSN, 0, Verse(42, 3, 1)));
  EXPECT_EQ(passage.verseList, (TVerseListArray{1, Verse(42, 3, 16)})) << "the verse gives the book";
}

// Creates the missing folders first, since writing a file does not make them. The content is a
// single byte because the lookups here go by file name.
void Write(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  ASSERT_TRUE(TestSupport::WriteAll(path, "x"));
}

TEST(CommonModuleFiles, PicturesMediaAndUnknownModules) {
  QTemporaryDir dir;
  ErrorCapture capture;
  const QString saved = UDPath;
  UDPath = dir.path() + QLatin1Char('/');
  BibleCtl = std::make_unique<TBibleCtl>();
  ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(QStringLiteral("Maps"), mcBook));
  BibleCtl->SetModuleCode(mcBook);
  BibleCtl->SetModulePath(UDPath + QStringLiteral("Maps"));
  // The note number and folder belong to the entry just added, so they are read before EndAccess.
  const int32_t maps = BibleCtl->GetModuleNotePtr();
  const QString folder = BibleCtl->GetModuleNoteControlPath();
  BibleCtl->EndAccess();
  Write(folder + QStringLiteral("i00193.jpg"));
  Write(folder + QStringLiteral("m00007.wav"));
  Write(folder + QStringLiteral("m00007.avi"));
  // The image path comes back without its extension, and a missing picture gives an empty string.
  // The media path keeps its extension, and the avi is preferred when a wav has the same number.
  EXPECT_EQ(GetImagePath(TPC, maps, 193), folder + QStringLiteral("i00193"));
  EXPECT_EQ(GetImagePath(TPC, maps, 194), QString());
  EXPECT_EQ(GetMultiMediaPath(TPC, maps, 7), folder + QStringLiteral("m00007.avi"));
  EXPECT_FALSE(UpDateConfiguration(QStringLiteral("Nowhere"), 0));
  EXPECT_TRUE(capture.LogLines().contains(QStringLiteral("UPDT: Module not found: Nowhere")));
  BibleCtl.reset();
  UDPath = saved;
}

// The read-me viewer shows a module's read-me, then the copyright beside it;
// a module that has neither shows no copyright at all, whatever folder the
// program is working in.
TEST(CommonModuleReadme, ReadmeThenCopyrightOfTheModuleFolderOnly) {
  QTemporaryDir module;
  QTemporaryDir elsewhere;
  const QString folder = module.path() + QLatin1Char('/');
  ASSERT_TRUE(TestSupport::WriteAll(folder + QStringLiteral("Study.doc"), "About this study\x1f\r\n"));
  ASSERT_TRUE(TestSupport::WriteAll(folder + QStringLiteral("Copyrite.Dat"), "Public domain.\r\n"));
  ASSERT_TRUE(TestSupport::WriteAll(elsewhere.filePath(QStringLiteral("Copyrite.Dat")),
                                    "Another copyright holder\r\n"));

  // The control character at the end of the read-me line is removed, and a blank line separates
  // the two texts. Only the first three lines are compared, so more may follow.
  const QStringList withReadme = ModuleReadmeLines(folder + QStringLiteral("Study.doc"));
  EXPECT_EQ(withReadme.mid(0, 3),
            (QStringList{QStringLiteral("About this study"), QString(), QStringLiteral("Public domain.")}));
  const QStringList copyrightOnly = ModuleReadmeLines(folder + QStringLiteral("Copyrite.Dat"));
  EXPECT_EQ(copyrightOnly.count(QStringLiteral("Public domain.")), 1)
      << copyrightOnly.join(QLatin1Char('|')).toStdString();

  const QString working = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
  const QStringList neither = ModuleReadmeLines(QString());
  ASSERT_TRUE(QDir::setCurrent(working));
  EXPECT_FALSE(neither.contains(QStringLiteral("Another copyright holder")))
      << neither.join(QLatin1Char('|')).toStdString();
}

}  // namespace
