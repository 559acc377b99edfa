/*
 * Tests the text file layer against real files in a temporary folder: loading with encoding
 * detection, saving in steps that can be interrupted, raw files of one byte per character,
 * registered string lists and files handled line by line. TextFileTest supplies the folder,
 * helpers that read and write plain bytes, and an ErrorCapture that shows which boxes and log
 * lines a call produced. The save hook, the registered lists and the open line files are shared by
 * the whole program, so a test has to leave them as it found them.
 */
#include "core/StrngLst.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <utility>

#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/UniCode.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    InitialIOLib();
  }
  // A test that stops at a failed ASSERT may leave its hook installed, and the hooks refer to
  // local variables of the test that are gone by then.
  void TearDown() override { SetSafeSaveHook({}); }

  QString Path(const QString& name) const { return dir.filePath(name); }
  QByteArray Bytes(const QString& name) const { return TestSupport::ReadAll(Path(name)); }
  void Write(const QString& name, const QByteArray& bytes) const {
    ASSERT_TRUE(TestSupport::WriteAll(Path(name), bytes));
  }
  // Sorted by name so that a whole listing can be compared; a backup or temporary file left beside
  // the saved one shows up as an extra entry.
  QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

  QTemporaryDir dir;
  ErrorCapture capture;
};

}  // namespace

// ---- Loading --------------------------------------------------------------

TEST_F(TextFileTest, LoadsEachEncodingItMeets) {
  struct Case {
    const char* what;
    QByteArray bytes;
    QStringList lines;
  };
  // In the first case the bytes 93 and 94 are curly quotes in code page 1252 but control
  // characters in Latin-1, so the case tells the two apart. Without a mark, CE BB CF 8C is valid
  // UTF-8 and gives two Greek letters, not four code page characters. The UTF-16 bytes hold zeros,
  // so their length is given: 10 bytes for the mark, the letter, CR, LF and x. A lone CR or LF
  // ends a line as well, and a last line needs no line end.
  const Case cases[] = {
      {"Windows code page",
       "caf\xE9\r\n\x93q\x94\r\n",
       {QStringLiteral("caf\u00E9"), QStringLiteral("\u201Cq\u201D")}},
      {"UTF-8 with mark",
       "\xEF\xBB\xBF\xCE\xBB\xCF\x8C\r\nb",
       {QStringLiteral("\u03BB\u03CC"), QStringLiteral("b")}},
      {"UTF-8 without mark", "\xCE\xBB\xCF\x8C\nb\n", {QStringLiteral("\u03BB\u03CC"), QStringLiteral("b")}},
      {"UTF-16 with mark",
       QByteArray("\xFF\xFE\xBB\x03\r\0\n\0x\0", 10),
       {QStringLiteral("\u03BB"), QStringLiteral("x")}},
      {"mixed line ends",
       "a\rb\r\n\r\nc",
       {QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("c")}},
      {"mark only", "\xEF\xBB\xBF", {}},
      {"one byte", "a", {QStringLiteral("a")}},
  };
  for (const Case& c : cases) {
    Write(QStringLiteral("File.Txt"), c.bytes);
    // The old entry must go in every case, also where the file holds only a mark and the result is
    // empty.
    QStringList list{QStringLiteral("stale")};
    EXPECT_TRUE(LoadFromFile(list, Path(QStringLiteral("File.Txt")))) << c.what;
    EXPECT_EQ(list, c.lines) << c.what;
  }
  EXPECT_TRUE(capture.boxes.shown.empty());
}

TEST_F(TextFileTest, TypographyExceptForExchangeAndPlainTextFiles) {
  const QString typed = QStringLiteral("He said \"go\" -- and 'went'...");
  // If the conversion left this text as it is, the loop below could not tell a converted file from
  // an unconverted one.
  ASSERT_NE(ExtendedAnsiToUnicode(typed), typed);
  // The extension decides, whatever its case: .Exp and .Txt keep the typed quotes and dashes, .Lst
  // and .Usr get them converted. Read.Txt and READ.TXT hold the same bytes, so it does not matter
  // if one is found for the other.
  const std::pair<QString, bool> cases[] = {
      {QStringLiteral("Verses.Lst"), true},  {QStringLiteral("Notes.Exp"), false},
      {QStringLiteral("Read.Txt"), false},   {QStringLiteral("READ.TXT"), false},
      {QStringLiteral("Desktop.Usr"), true},
  };
  for (const auto& [name, converted] : cases) {
    Write(name, typed.toLatin1() + "\r\n");
    QStringList list;
    ASSERT_TRUE(LoadFromFile(list, Path(name))) << name.toStdString();
    EXPECT_EQ(list, QStringList{converted ? ExtendedAnsiToUnicode(typed) : typed}) << name.toStdString();
  }
}

TEST_F(TextFileTest, MissingFilesAndDosEndings) {
  QStringList list{QStringLiteral("stale")};
  EXPECT_FALSE(LoadFromFile(list, Path(QStringLiteral("Missing.Txt")), true));
  // The list is emptied although the load returned false, so a caller that goes on does not work
  // with old lines.
  EXPECT_TRUE(list.isEmpty());
  EXPECT_TRUE(capture.boxes.shown.empty()) << "a missing file is not an error";

  // 1A is the DOS end-of-file character. It must vanish both on a line of its own, where it would
  // add a third entry, and straight after the last word, as in the second file.
  Write(QStringLiteral("Dos.Txt"), "one\r\ntwo\r\n\x1A");
  ASSERT_TRUE(LoadFromFile(list, Path(QStringLiteral("Dos.Txt"))));
  EXPECT_EQ(list, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
  Write(QStringLiteral("Dos.Txt"), "one\r\ntwo\x1A");
  ASSERT_TRUE(LoadFromFile(list, Path(QStringLiteral("Dos.Txt"))));
  EXPECT_EQ(list, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
}

TEST_F(TextFileTest, NamesAreFoundWhateverTheirCase) {
  Write(QStringLiteral("BOOKS.INP"), "Genesis\r\n");
  QStringList list;
  // On a disk that tells upper from lower case, opening the name as given would fail, so the load
  // has to look for another spelling of it.
  ASSERT_TRUE(LoadFromFile(list, Path(QStringLiteral("Books.Inp"))));
  EXPECT_EQ(list, QStringList{QStringLiteral("Genesis")});
}

TEST_F(TextFileTest, RawLoadingKeepsEveryByte) {
  struct Case {
    QByteArray bytes;
    QStringList lines;
  };
  // Here a byte becomes the character of the same number: 93 gives U+0093, not the curly quote
  // that LoadFromFile makes of it. The exception is a file with a UTF-8 mark, which is decoded as
  // UTF-8, so CE BB gives one Greek letter. A file of just CR LF holds one empty line, not none.
  const Case cases[] = {
      {"a", {QStringLiteral("a")}},  // one or two bytes are a text too
      {"ab", {QStringLiteral("ab")}},
      {"\r\n", {QString()}},
      {"\x93q\x94\r\n\xE9", {QStringLiteral("\u0093q\u0094"), QStringLiteral("\u00E9")}},
      {"\xEF\xBB\xBF\xCE\xBB\r\n", {QStringLiteral("\u03BB")}},
  };
  for (const Case& c : cases) {
    Write(QStringLiteral("Raw.Dat"), c.bytes);
    QStringList list;
    ASSERT_TRUE(LoadFromFileRaw(list, Path(QStringLiteral("Raw.Dat")))) << c.bytes.toHex().constData();
    EXPECT_EQ(list, c.lines) << c.bytes.toHex().constData();
  }

  TCharacterTable upper{};
  // The table starts out as all zeros, so each character is first mapped to itself; only then do
  // the two changed entries stand out.
  for (size_t i = 0; i < upper.size(); ++i) upper[i] = static_cast<char16_t>(i);
  upper['a'] = u'A';
  upper[0x03BB] = u'L';
  QStringList list;
  // Raw.Dat still holds the last case of the loop, the marked Greek letter. The table is applied
  // after decoding: U+03BB becomes L, whereas the bytes CE and BB on their own would have stayed
  // as they were.
  ASSERT_TRUE(LoadFromFileRaw(list, Path(QStringLiteral("Raw.Dat")), upper));
  EXPECT_EQ(list, QStringList{QStringLiteral("L")});
  Write(QStringLiteral("Raw.Dat"), "abc");
  ASSERT_TRUE(LoadFromFileRaw(list, Path(QStringLiteral("Raw.Dat")), upper));
  EXPECT_EQ(list, QStringList{QStringLiteral("Abc")});

  EXPECT_FALSE(LoadFromFileRaw(list, Path(QStringLiteral("Missing.Dat"))));
  // Neither the loads above nor the failed one may leave an open file in the table.
  EXPECT_TRUE(OpenFileTable().empty());
}

// ---- Saving ---------------------------------------------------------------

TEST_F(TextFileTest, SavesAsciiPlainAndAnythingElseAsUtf8WithMark) {
  const QString name = Path(QStringLiteral("Notes/Sub/Plain.Txt"));
  ASSERT_TRUE(SaveToFile({QStringLiteral("a"), QString(), QStringLiteral("b")}, name));
  EXPECT_EQ(TestSupport::ReadAll(name), QByteArray("a\r\n\r\nb\r\n")) << "the folder is created";

  // One character outside ASCII is enough to turn the whole file into UTF-8 with a mark, the plain
  // first line included.
  const QStringList unicode{QStringLiteral("plain"),
                            QStringLiteral("caf\u00E9 \u03BB\u03CC\u03B3\u03BF\u03C2")};
  ASSERT_TRUE(SaveToFile(unicode, Path(QStringLiteral("Uni.Txt"))));
  EXPECT_EQ(Bytes(QStringLiteral("Uni.Txt")),
            QByteArray("\xEF\xBB\xBFplain\r\n") +
                QStringLiteral("caf\u00E9 \u03BB\u03CC\u03B3\u03BF\u03C2\r\n").toUtf8());
  QStringList back;
  ASSERT_TRUE(LoadFromFile(back, Path(QStringLiteral("Uni.Txt"))));
  EXPECT_EQ(back, unicode);

  // An empty list gives a file of no bytes, with neither a mark nor a line end.
  ASSERT_TRUE(SaveToFile({}, Path(QStringLiteral("Empty.Txt"))));
  EXPECT_EQ(Bytes(QStringLiteral("Empty.Txt")), QByteArray());

  ASSERT_TRUE(
      SaveToFile({QStringLiteral("{\\rtf\\ansi"), QStringLiteral("\u00E9}")}, Path(QStringLiteral("W.Rtf"))));
  EXPECT_EQ(Bytes(QStringLiteral("W.Rtf")), QByteArray("{\\rtf\\ansi\r\n\\u0233  }\r\n"))
      << "RTF stays 7-bit";
  // Plain.Txt is absent here because it lies in Notes/Sub and the listing covers only the top
  // folder.
  EXPECT_EQ(Files(),
            (QStringList{QStringLiteral("Empty.Txt"), QStringLiteral("Uni.Txt"), QStringLiteral("W.Rtf")}))
      << "no backup or temporary file is left";
}

// A name as long as a folder entry may be, in letters of one byte or of
// several: the save's temporary file still has a name the disk takes, and
// the file is saved, and saved again over itself.
TEST_F(TextFileTest, NamesAtTheSystemsLengthLimitAreSaved) {
  // The limit is 255 bytes of UTF-8, not characters: 251 + 4, 120 x 2 + 7, 80 x 3 + 6 and 62 x 4 +
  // 4. Each letter of the last name also takes two QChars, so shortening such a name at an
  // arbitrary position could cut a letter in half.
  const QString names[] = {
      QString(251, u'a') + QStringLiteral(".Lst"),                              // 255 bytes
      QString(120, QChar(0x00E9)) + QStringLiteral(" -x.Lst"),                  // 247 bytes
      QString(80, QChar(0x3042)) + QStringLiteral("'q.Lst"),                    // 246 bytes
      QString::fromUtf16(u"\U0001D11E").repeated(62) + QStringLiteral(".Lst"),  // 252 bytes
  };
  for (const QString& name : names) {
    for (const char* text : {"first", "second"}) {
      ASSERT_TRUE(SaveToFile({QLatin1String(text)}, Path(name)))
          << name.size() << capture.BoxTexts().join(u'|').toStdString();
      EXPECT_EQ(Bytes(name), QByteArray(text) + "\r\n") << name.size();
    }
  }
  EXPECT_TRUE(capture.BoxTexts().isEmpty()) << capture.BoxTexts().join(u'|').toStdString();
  EXPECT_EQ(Files().size(), std::size(names)) << "no backup or temporary file is left";
}

TEST_F(TextFileTest, SavingReplacesAFileOfAnotherCase) {
  Write(QStringLiteral("BIBLE.EXT"), "old\r\n");
  ASSERT_TRUE(SaveToFile({QStringLiteral("new")}, Path(QStringLiteral("Bible.Ext"))));
  // Exactly one file may remain, in the new spelling. With both on disk, a load that ignores case
  // would have two candidates, one of them holding the old text.
  EXPECT_EQ(Files(), QStringList{QStringLiteral("Bible.Ext")});
  EXPECT_EQ(Bytes(QStringLiteral("Bible.Ext")), QByteArray("new\r\n"));
}

// A save puts a new file in the old one's place: the file keeps who may read
// it (a private file stays private), and a link keeps pointing at the file
// that now holds the text.
TEST_F(TextFileTest, ASavedFileKeepsItsPermissionsAndALinkIsSavedThrough) {
  const QFileDevice::Permissions modes[] = {
      QFileDevice::ReadOwner | QFileDevice::WriteOwner,
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
          QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther};
  for (const QFileDevice::Permissions mode : modes) {
    Write(QStringLiteral("Kept.Txt"), "old\r\n");
    ASSERT_TRUE(QFile::setPermissions(Path(QStringLiteral("Kept.Txt")), mode));
    ASSERT_TRUE(SaveToFile({QStringLiteral("new")}, Path(QStringLiteral("Kept.Txt"))));
    EXPECT_EQ(Bytes(QStringLiteral("Kept.Txt")), QByteArray("new\r\n"));
    // Qt gives owner, user, group and others one hexadecimal digit each. The mask drops the user
    // digit, which Qt fills in for whoever runs the test and which the modes above do not set. The
    // first mode thus compares as 0x6000 and the second as 0x7055.
    EXPECT_EQ(QFile::permissions(Path(QStringLiteral("Kept.Txt"))) & 0x7077, mode & 0x7077)
        << std::hex << int(mode);
  }

  QDir(dir.path()).mkdir(QStringLiteral("Real"));
  Write(QStringLiteral("Real/Text.Txt"), "old\r\n");
  ASSERT_TRUE(QFile::link(Path(QStringLiteral("Real/Text.Txt")), Path(QStringLiteral("Link.Txt"))));
  ASSERT_TRUE(SaveToFile({QStringLiteral("new")}, Path(QStringLiteral("Link.Txt"))));
  EXPECT_TRUE(QFileInfo(Path(QStringLiteral("Link.Txt"))).isSymLink());
  EXPECT_EQ(Bytes(QStringLiteral("Real/Text.Txt")), QByteArray("new\r\n"));
  // Looks in the folder of the real file, since a save through the link could leave its helper
  // files there and not beside the link.
  EXPECT_EQ(QDir(Path(QStringLiteral("Real"))).entryList(QDir::Files),
            QStringList{QStringLiteral("Text.Txt")})
      << "no backup or temporary file is left";
}

TEST_F(TextFileTest, AnUncreatableFolderIsReported) {
  Write(QStringLiteral("Blocker"), "a file where the folder should go");
  // The advice after a failed write has a built-in text: the tests after
  // this one still get it.
  const QString savedAdvice =
      std::exchange(InstallMessages[29], QStringLiteral("Check your virus protection."));
  EXPECT_FALSE(SaveToFile({QStringLiteral("x")}, Path(QStringLiteral("Blocker/Sub/File.Txt"))));
  // Put back before the first ASSERT, because a failing one leaves the test at once and would skip
  // this line.
  InstallMessages[29] = savedAdvice;
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  // The report names the folder that could not be made, not the file, and is followed by the
  // advice set above.
  EXPECT_TRUE(capture.boxes.shown[0].text.startsWith(
      QStringLiteral("StrngLst.SaveToFile.ForceDirectories: Unable to create directory: <") +
      Path(QStringLiteral("Blocker/Sub")) + QStringLiteral("> Check your virus protection.")))
      << capture.boxes.shown[0].text.toStdString();
  EXPECT_FALSE(SaveToFile({QStringLiteral("x")}, Path(QStringLiteral("Blocker/Sub/File.Txt")), false));
  EXPECT_EQ(capture.boxes.shown.size(), 1u) << "no report without the flag";
}

// The quiet save gives the system's reason for a refusal, in the words the
// program reports system errors with, and shows nothing.
TEST_F(TextFileTest, AQuietSaveGivesTheSystemsReason) {
  Write(QStringLiteral("Blocker"), "a file where the folder should go");
  ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Folder.Txt"))));
  const struct {
    const char* name;
    const char* problem;
  } cases[] = {
      {"Blocker/Sub/File.Txt", "The system cannot find the path specified."},
      {"Folder.Txt", "Access is denied."},  // a folder where the file should go
      {"Saved.Txt", ""},
  };
  for (const auto& c : cases) {
    // Starts with a text so that the case that succeeds proves the call empties it, not merely
    // that it left it alone.
    QString problem = QStringLiteral("not asked");
    // The save is expected to succeed exactly where no problem text is expected, which the test of
    // the text's first character decides.
    EXPECT_EQ(SaveToFile({QStringLiteral("x")}, Path(QLatin1String(c.name)), problem), !*c.problem) << c.name;
    EXPECT_EQ(problem, QLatin1String(c.problem)) << c.name;
  }
  EXPECT_TRUE(capture.boxes.shown.empty());
}

// The report says why, in the system's words: a full disk or a read-only
// folder is then told as such, not only as a virus scanner's doing. Here a
// folder stands where the file should go.
TEST_F(TextFileTest, AFailedSaveIsReportedWithTheSystemsReason) {
  ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Taken.Txt"))));
  EXPECT_FALSE(SaveToFile({QStringLiteral("x")}, Path(QStringLiteral("Taken.Txt"))));
  // The reason comes with its brackets and a trailing space, so it fits into the report between
  // the file name and whatever follows.
  const QString reason = QStringLiteral("(Access is denied.) ");
  EXPECT_EQ(SaveFailureReason(), reason);
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_TRUE(capture.boxes.shown[0].text.startsWith(
      QStringLiteral("StrngLst.SaveToFile: File not saved: <") + Path(QStringLiteral("Taken.Txt")) +
      QStringLiteral("> ") + reason))
      << capture.boxes.shown[0].text.toStdString();
  // The refused save must not have removed or replaced the folder that was in its way.
  EXPECT_TRUE(QFileInfo(Path(QStringLiteral("Taken.Txt"))).isDir());
  // A save that succeeds leaves no reason behind.
  ASSERT_TRUE(SaveToFile({QStringLiteral("x")}, Path(QStringLiteral("Free.Txt"))));
  EXPECT_TRUE(SaveFailureReason().isEmpty());
}

// Interrupts the save before each of its steps, once as a crash would (the
// save stops dead) and once as a failing system call would. Whatever happens,
// the file holds the complete old or the complete new text, and a later
// load finds it.
TEST_F(TextFileTest, AnInterruptedSaveNeverLosesTheFile) {
  const QStringList oldText{QStringLiteral("old line 1"), QStringLiteral("old line 2")};
  const QStringList newText{QStringLiteral("new \u00E9 line 1"), QStringLiteral("new line 2"),
                            QStringLiteral("3")};
  struct Case {
    TSaveStep step;
    TSaveStepAction action;
    bool saved;      // what SaveToFile returns
    bool newOnDisk;  // which text a later load finds
  };
  // The rows follow the order of the steps, and RenameNew is the turning point. A stop before it
  // leaves the old text, a stop at SyncFolder or later finds the new one. A crash returns false
  // even when the new text is already on disk, because the save never came to its end. Of the
  // failing steps only WriteTemporary and RenameNew make the save fail; without a backup, a folder
  // sync or the backup's removal it still counts as done.
  const Case cases[] = {
      {TSaveStep::WriteTemporary, TSaveStepAction::Crash, false, false},
      {TSaveStep::MakeBackup, TSaveStepAction::Crash, false, false},
      {TSaveStep::RenameNew, TSaveStepAction::Crash, false, false},
      {TSaveStep::SyncFolder, TSaveStepAction::Crash, false, true},
      {TSaveStep::DeleteBackup, TSaveStepAction::Crash, false, true},
      {TSaveStep::Done, TSaveStepAction::Crash, false, true},
      {TSaveStep::WriteTemporary, TSaveStepAction::Fail, false, false},
      {TSaveStep::MakeBackup, TSaveStepAction::Fail, true, true},
      {TSaveStep::RenameNew, TSaveStepAction::Fail, false, false},
      {TSaveStep::SyncFolder, TSaveStepAction::Fail, true, true},
      {TSaveStep::DeleteBackup, TSaveStepAction::Fail, true, true},
  };
  int caseNumber = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << caseNumber);
    // Each case gets its own folder, so what a crash leaves behind cannot help or disturb the next
    // case. The number goes up only after the trace above has used it.
    const QString name = Path(QStringLiteral("Case%1/Notes.Lst").arg(caseNumber++));
    ASSERT_TRUE(SaveToFile(oldText, name));
    // Reports pile up in the capture over the cases; without this, a box from an earlier case
    // would count as this one's.
    capture.boxes.shown.clear();

    // The hook answers the same way each time the step comes up, so a second attempt at the save
    // meets the same failure and cannot rescue it.
    SetSafeSaveHook([&c](TSaveStep step) { return step == c.step ? c.action : TSaveStepAction::Run; });
    EXPECT_EQ(SaveToFile(newText, name), c.saved);
    // Removed before the load and the next save: it would interrupt that save too, and it refers
    // to the current case.
    SetSafeSaveHook({});

    QStringList loaded;
    // Loaded by its plain name right after the interruption, before another save could tidy the
    // folder.
    ASSERT_TRUE(LoadFromFile(loaded, name));
    EXPECT_EQ(loaded, c.newOnDisk ? newText : oldText);
    const bool reported = !capture.boxes.shown.empty();
    EXPECT_EQ(reported, !c.saved && c.action == TSaveStepAction::Fail)
        << "a failure is reported, a crash is not";
    if (reported) {
      EXPECT_TRUE(capture.boxes.shown.back().text.startsWith(
          QStringLiteral("StrngLst.SaveToFile: File not saved: <")));
    }

    // The next save succeeds whatever was left behind.
    ASSERT_TRUE(SaveToFile(newText, name));
    ASSERT_TRUE(LoadFromFile(loaded, name));
    EXPECT_EQ(loaded, newText);
    // An interrupted save can leave Notes.Lst.Bak behind; once a later save has gone through, it
    // must be gone.
    EXPECT_FALSE(QFile::exists(name + QStringLiteral(".Bak")));
  }
}

// The rename is put on the disk by syncing the folder. The text is safe
// before that, so a folder that cannot be synced is logged, not a failure.
TEST_F(TextFileTest, AFolderThatCannotBeSyncedAfterTheRenameIsLoggedAndTheSaveStands) {
  Write(QStringLiteral("S.Txt"), "old\r\n");
  int syncs = 0;
  SetSafeSaveHook([&syncs](TSaveStep step) {
    if (step != TSaveStep::SyncFolder) return TSaveStepAction::Run;
    ++syncs;
    return TSaveStepAction::Fail;
  });
  EXPECT_TRUE(SaveToFile({QStringLiteral("new")}, Path(QStringLiteral("S.Txt"))));
  SetSafeSaveHook({});
  // The hook would fail every sync it is asked about, so a count of one also shows that a failed
  // sync does not start the save over.
  EXPECT_EQ(syncs, 1) << "once, after the rename";
  EXPECT_EQ(Bytes(QStringLiteral("S.Txt")), QByteArray("new\r\n"));
  EXPECT_TRUE(capture.boxes.shown.empty());
  // The failed sync counts as no reason, since the save as a whole succeeded.
  EXPECT_TRUE(SaveFailureReason().isEmpty());
  ASSERT_FALSE(capture.LogLines().isEmpty());
  EXPECT_TRUE(capture.LogLines().last().startsWith(
      QStringLiteral("StrngLst.SaveToFile: Folder not synced after the rename: <")))
      << capture.LogLines().last().toStdString();
}

TEST_F(TextFileTest, OneFailedAttemptIsRetried) {
  Write(QStringLiteral("R.Txt"), "old\r\n");
  // Only the first rename fails; the counter is then 0 and the second attempt runs through. In the
  // interrupted saves above the rename fails each time, and there the save gives up with a report.
  int failures = 1;
  SetSafeSaveHook([&failures](TSaveStep step) {
    if (step == TSaveStep::RenameNew && failures > 0) {
      --failures;
      return TSaveStepAction::Fail;
    }
    return TSaveStepAction::Run;
  });
  EXPECT_TRUE(SaveToFile({QStringLiteral("new")}, Path(QStringLiteral("R.Txt"))));
  EXPECT_EQ(Bytes(QStringLiteral("R.Txt")), QByteArray("new\r\n"));
  EXPECT_TRUE(capture.boxes.shown.empty());
  // The user sees nothing of the first failure, but the log keeps a trace of it.
  ASSERT_FALSE(capture.LogLines().isEmpty());
  EXPECT_TRUE(capture.LogLines().last().startsWith(
      QStringLiteral("StrngLst.SaveToFile: Saved at the second attempt: ")));
  EXPECT_EQ(Files(), QStringList{QStringLiteral("R.Txt")});
}

TEST_F(TextFileTest, RawSavingWritesOneBytePerCharacterOrNothing) {
  QStringList list{QStringLiteral("\u201Cna\u00EFve\u201D \u2014 ok")};
  ASSERT_TRUE(SaveToFileRaw(list, Path(QStringLiteral("Ansi.Txt"))));
  // Curly double quotes become two backquotes or two apostrophes and the long dash becomes two
  // hyphens, while U+00EF fits into one byte and stays. The change is made in the caller's own
  // list, so a caller that still needs the typographic text must keep a copy.
  EXPECT_EQ(list, QStringList{QStringLiteral("``na\u00EFve'' -- ok")}) << "the list itself is converted";
  EXPECT_EQ(Bytes(QStringLiteral("Ansi.Txt")), QByteArray("``na\xEFve'' -- ok\r\n"));

  Write(QStringLiteral("Greek.Txt"), "old\r\n");
  // These letters have no one-byte form, so the save is refused before the old file is touched.
  QStringList greek{QStringLiteral("\u03BB\u03CC\u03B3\u03BF\u03C2")};
  EXPECT_FALSE(SaveToFileRaw(greek, Path(QStringLiteral("Greek.Txt"))));
  EXPECT_EQ(Bytes(QStringLiteral("Greek.Txt")), QByteArray("old\r\n")) << "nothing is written";
  ASSERT_EQ(capture.boxes.shown.size(), 1u);
  EXPECT_TRUE(capture.boxes.shown[0].text.startsWith(
      QStringLiteral("StrngLst.SaveToFileAnsi: File contains unicode characters: <")));

  // Unlike SaveToFile, the raw save does not create the folder that is missing.
  QStringList nowhere{QStringLiteral("x")};
  EXPECT_FALSE(SaveToFileRaw(nowhere, Path(QStringLiteral("NoFolder/X.Txt")))) << "an open that failed";
}

// ---- Tracked string lists ---------------------------------------------------

TEST_F(TextFileTest, ListsNeverFreedAreReportedAtShutdown) {
  InitialStrngLst();
  QStringList* kept = TStringListCreate(QStringLiteral("Search history"));
  QStringList* freed = TStringListCreate(QStringLiteral("Temporary"));
  // This list and kept are left unfreed on purpose, to be found at shutdown.
  QStringList* renamed = TStringListCreate(QStringLiteral("Old caption"));
  TStringListSetCaption(renamed, QStringLiteral("Verse list"));
  TStringListFreeAndNil(freed);
  EXPECT_EQ(freed, nullptr);
  TStringListFreeAndNil(freed);  // nullptr: nothing
  EXPECT_EQ(TStringListCount(), 2);
  (void)kept;

  // Reports each list still registered in a box of its own and leaves the registry empty.
  FinalStngLst();
  EXPECT_EQ(TStringListCount(), 0);
  const QStringList texts = capture.BoxTexts();
  ASSERT_EQ(texts.size(), 2);
  // The list created last is reported first, and under the caption it has now, not the one it was
  // created with.
  EXPECT_EQ(texts[0], QStringLiteral("StrngLst.FinalStrngLst Stringlist not freed: Verse list"));
  EXPECT_EQ(texts[1], QStringLiteral("StrngLst.FinalStrngLst Stringlist not freed: Search history"));
}

TEST_F(TextFileTest, FreeingAListThatWasNeverRegisteredIsFatal) {
  InitialStrngLst();
  // Made with plain new instead of TStringListCreate, so the registry does not know it.
  auto* stray = new QStringList{QStringLiteral("x")};
  try {
    TStringListFreeAndNil(stray);
    FAIL() << "no error";
  } catch (const SystemError& e) {
    EXPECT_TRUE(e.Message().startsWith(
        QStringLiteral("StrngList.StringListFree String list free that was not in the list")));
  }
  // The pointer is cleared before the exception leaves the call, so a caller that catches it
  // cannot free the list a second time.
  EXPECT_EQ(stray, nullptr) << "freed all the same";
}

// ---- List utilities ---------------------------------------------------------

TEST(StringListUtilities, Comparisons) {
  // The result is the difference of the codes at the first place where the texts differ, and its
  // value is checked, not only its sign: 'c' - 'd' is -1, 0 - 'c' is -99 and 'B' - 'a' is 66 - 97
  // = -31.
  const std::tuple<QString, QString, int> cases[] = {
      {QStringLiteral("abc"), QStringLiteral("abc"), 0},
      {QStringLiteral("abc"), QStringLiteral("abd"), -1},
      {QStringLiteral("ab"), QStringLiteral("abc"), -'c'},    // a missing character counts as 0
      {QStringLiteral("B"), QStringLiteral("a"), 'B' - 'a'},  // by code, not alphabet
      {QString(), QString(), 0},
  };
  for (const auto& [a, b, expected] : cases) {
    EXPECT_EQ(StringCompare(a, b), expected) << a.toStdString() << " " << b.toStdString();
  }
  EXPECT_EQ(StringCompareText(QStringLiteral("abc"), QStringLiteral("ABC")), 0);
  // Ignoring case puts a before B; by code it would come after, as 97 is more than 66.
  EXPECT_LT(StringCompareText(QStringLiteral("a"), QStringLiteral("B")), 0);
}

TEST(StringListUtilities, SortingDuplicatesAndTidying) {
  ErrorCapture capture;
  QStringList list{QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b"),
                   QStringLiteral("")};
  // Four characters plus two for each of the five entries, the room a CR LF takes after each: 14.
  EXPECT_EQ(LengthOf(list), 4 + 2 * 5);
  DeleteDuplicates(list);
  // The list comes back sorted by code, B (66) before a (97) before b (98). Only the second b is
  // dropped, because B differs from it in case.
  EXPECT_EQ(list, (QStringList{QString(), QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b")}));
  SortAndCheckStringListText(list);
  EXPECT_EQ(list.first(), QString());
  // Compared in upper case because B and b are equal for this sort, so either may come last.
  EXPECT_EQ(list.last().toUpper(), QStringLiteral("B"));
  DeleteBlankLines(list);
  EXPECT_EQ(list.size(), 3);
  EXPECT_TRUE(capture.boxes.shown.empty());

  // A line break inside an entry would split it in two once the list is saved and loaded again.
  // The check takes the break out and returns false, so a second call on the mended list returns
  // true.
  QStringList broken{QStringLiteral("a\r\nb"), QStringLiteral("c")};
  EXPECT_FALSE(TStringListVerify(broken));
  EXPECT_EQ(broken, (QStringList{QStringLiteral("ab"), QStringLiteral("c")}));
  EXPECT_TRUE(TStringListVerify(broken));
  EXPECT_EQ(GetLineInStringList(broken, 1), QStringLiteral("c"));
  // Lines count from 0, so 2 is just past the end; an index outside the list gives an empty string
  // instead of an error.
  EXPECT_EQ(GetLineInStringList(broken, 2), QString());
  EXPECT_EQ(GetLineInStringList(broken, -1), QString());
}

// ---- Line files -------------------------------------------------------------

namespace {
class LineFileTest : public TextFileTest {
 protected:
  // Line files stay open beyond a test that stops early, and closing them may still write to disk.
  // This therefore runs in TearDown, while the temporary folder exists.
  void TearDown() override {
    CloseAllLists();
    TextFileTest::TearDown();
  }
};
}  // namespace

TEST_F(LineFileTest, DiskFilesReadAndWriteLineByLine) {
  const QString name = Path(QStringLiteral("Books.Inp"));
  TStrngLst* out = nullptr;
  ASSERT_TRUE(OpenList(name, kLineOutput, out));
  EXPECT_TRUE(PutLine(QStringLiteral("Genesis"), out));
  EXPECT_TRUE(PutLine(QStringLiteral("Exodus"), out));
  EXPECT_EQ(out->LinesWritten, 2);
  EXPECT_FALSE(QFile::exists(name)) << "nothing on disk before the close";
  CloseList(out);
  EXPECT_EQ(out, nullptr);
  // CloseList has set the pointer to nullptr, and a second call with it does nothing.
  CloseList(out);  // nullptr: nothing
  EXPECT_EQ(Bytes(QStringLiteral("Books.Inp")), QByteArray("Genesis\r\nExodus\r\n"));

  TStrngLst* in = nullptr;
  ASSERT_TRUE(OpenList(name, kLineInput, in));
  QString line;
  ASSERT_TRUE(GetLine(line, in));
  EXPECT_EQ(line, QStringLiteral("Genesis"));
  // The position names the line read last and counts from 1.
  EXPECT_EQ(in->Location(), QStringLiteral("File: ") + name + QStringLiteral(" Line: 1"));
  ASSERT_TRUE(GetLine(line, in));
  // Reading on past the end keeps returning false and empties the line each time, so no caller
  // sees the last line twice.
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(GetLine(line, in));
    EXPECT_EQ(line, QString());
  }
  CloseList(in);
  EXPECT_EQ(in, nullptr);
  EXPECT_TRUE(OpenLineFiles().empty());
}

TEST_F(LineFileTest, OutputKeepsTheOldFileUntilTheNewTextIsWritten) {
  Write(QStringLiteral("Index.Lst"), "old\r\n");
  TStrngLst* out = nullptr;
  ASSERT_TRUE(OpenList(Path(QStringLiteral("Index.Lst")), kLineOutput, out));
  // Opening for output does not cut the old file short; it stays whole until CloseList puts the
  // new text in its place.
  EXPECT_EQ(Bytes(QStringLiteral("Index.Lst")), QByteArray("old\r\n"));
  (void)PutLine(QStringLiteral("new"), out);
  CloseList(out);
  EXPECT_EQ(Bytes(QStringLiteral("Index.Lst")), QByteArray("new\r\n"));

  // Raw output writes U+00E9 as the single byte E9, without the UTF-8 mark that SaveToFile puts
  // before such text.
  ASSERT_TRUE(OpenList(Path(QStringLiteral("Raw.Dat")), kLineRawOutput, out));
  (void)PutLine(QStringLiteral("caf\u00E9"), out);
  CloseList(out);
  EXPECT_EQ(Bytes(QStringLiteral("Raw.Dat")), QByteArray("caf\xE9\r\n"));
}

TEST_F(LineFileTest, MissingFilesAndAppend) {
  TStrngLst* f = nullptr;
  EXPECT_FALSE(OpenList(Path(QStringLiteral("Missing.Lst")), kLineInput, f));
  EXPECT_EQ(f, nullptr);
  EXPECT_FALSE(OpenList(Path(QStringLiteral("Missing.Lst")), kLineRawInput, f));

  ASSERT_TRUE(OpenList(Path(QStringLiteral("Log.Lst")), kLineAppend, f));
  // Appending to a file that does not exist starts with no lines and is no failure, unlike opening
  // it for input.
  EXPECT_EQ(f->GetCount(), 0);
  (void)PutLine(QStringLiteral("first"), f);
  CloseList(f);
  ASSERT_TRUE(OpenList(Path(QStringLiteral("Log.Lst")), kLineAppend, f));
  (void)PutLine(QStringLiteral("second"), f);
  CloseList(f);
  EXPECT_EQ(Bytes(QStringLiteral("Log.Lst")), QByteArray("first\r\nsecond\r\n"));
  EXPECT_TRUE(capture.boxes.shown.empty());
}

TEST_F(LineFileTest, TemporaryFilesStayInMemory) {
  const QString name = Path(QStringLiteral("SortWk01.Tmp"));
  TStrngLst* out = nullptr;
  ASSERT_TRUE(OpenList(name, kLineOutput, out, kLineFileTemporary));
  (void)PutLine(QStringLiteral("one"), out);
  (void)PutLine(QStringLiteral("two"), out);
  // Kept because CloseList takes the pointer by reference and could clear it; the address shows
  // that later calls return the same object.
  TStrngLst* const written = out;
  CloseList(out);
  EXPECT_EQ(out, written) << "a temporary output file stays open";
  EXPECT_EQ(FastInputOpen(name.toUpper()), written);
  // Two lines of three letters with two characters for each line end: 2 x (3 + 2) = 10.
  EXPECT_EQ(ListFileSize(name), 10);
  EXPECT_FALSE(QFile::exists(name));

  TStrngLst* in = nullptr;
  ASSERT_TRUE(OpenList(name, kLineInput, in));
  // Input reads the very object that was written, not a copy of it, so in and again below share a
  // single reading position.
  EXPECT_EQ(in, written);
  QString line;
  ASSERT_TRUE(GetLine(line, in));
  EXPECT_EQ(line, QStringLiteral("one"));
  TStrngLst* again = nullptr;
  ASSERT_TRUE(OpenList(name, kLineInput, again));
  EXPECT_EQ(again, written);
  ASSERT_TRUE(GetLine(line, again));
  EXPECT_EQ(line, QStringLiteral("one")) << "opened again, rewound";

  // written and again point to the same object as in, so neither may be used to reach it after
  // this call.
  CloseList(in);
  EXPECT_EQ(in, nullptr) << "closing the input frees it";
  EXPECT_EQ(FastInputOpen(name), nullptr);
  EXPECT_FALSE(QFile::exists(name)) << "never written to disk";
  EXPECT_EQ(ListFileSize(name), 0);
}

TEST_F(LineFileTest, ClosingAllWritesPendingOutputAndFreesTemporaries) {
  TStrngLst* disk = nullptr;
  TStrngLst* temporary = nullptr;
  TStrngLst* input = nullptr;
  Write(QStringLiteral("In.Lst"), "x\r\n");
  ASSERT_TRUE(OpenList(Path(QStringLiteral("Out.Lst")), kLineOutput, disk));
  ASSERT_TRUE(OpenList(Path(QStringLiteral("Work.Tmp")), kLineOutput, temporary, kLineFileTemporary));
  ASSERT_TRUE(OpenList(Path(QStringLiteral("In.Lst")), kLineInput, input));
  (void)PutLine(QStringLiteral("kept"), disk);
  // Closing a temporary output file keeps it in the table, so it takes CloseAllLists to free it
  // here.
  CloseList(temporary);
  // It takes no pointers and cannot reset disk, temporary or input, so none of them is used
  // afterwards. The call in TearDown then finds an empty table.
  CloseAllLists();
  EXPECT_TRUE(OpenLineFiles().empty());
  EXPECT_EQ(Bytes(QStringLiteral("Out.Lst")), QByteArray("kept\r\n"));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Work.Tmp"))));
}

TEST_F(LineFileTest, ClosingALineFileThatIsNotOpenIsFatal) {
  // A local object that was never opened and so is not in the table. CloseList must find that out
  // before it frees anything, as a local must not be deleted.
  TStrngLst stray;
  stray.FileName = QStringLiteral("Stray.Lst");
  TStrngLst* f = &stray;
  try {
    CloseList(f);
    FAIL() << "no error";
  } catch (const SystemError& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("StrngLst.Close: Invalid StrngLst Pointer Stray.Lst")));
  }
}

TEST_F(LineFileTest, RenamingMovesTheFileOnDisk) {
  Write(QStringLiteral("Old.Lst"), "a\r\n");
  TStrngLst* f = nullptr;
  ASSERT_TRUE(OpenList(Path(QStringLiteral("Old.Lst")), kLineInput, f));
  // The file is renamed while it is open for input, so the name in the object and the name on disk
  // must change together.
  RenameStrngLstPath(Path(QStringLiteral("New.Lst")), f);
  EXPECT_EQ(f->FileName, Path(QStringLiteral("New.Lst")));
  EXPECT_EQ(Files(), QStringList{QStringLiteral("New.Lst")});
  CloseList(f);
}

TEST(StringListUtilities, DeleteExtraneousLinesTidiesANote) {
  struct Case {
    QStringList in;
    QStringList out;
  };
  // Traced on the first case: the blank lines at the start go, "Text  " loses its spaces, two
  // blank lines in a row shrink to one, and the closing \page goes together with the blanks around
  // it. A blank line next to \- or \+ is dropped altogether, while the marker itself stays. A note
  // of nothing but blank lines ends up empty.
  const Case cases[] = {
      {{"", "  ", "Text  ", "", "", "more", "", "\\page", ""}, {"Text", "", "more"}},
      {{"a", "", "\\-", "", "b", "\\& Heading"}, {"a", "\\-", "b", "\\& Heading"}},
      {{"a", "", "", "b", "c"}, {"a", "", "b", "c"}},
      {{"a", "\\+", "", "b", "c"}, {"a", "\\+", "b", "c"}},
      {{"", "  "}, {}},
  };
  for (const Case& c : cases) {
    QStringList list = c.in;
    DeleteExtraneousLines(list);
    EXPECT_EQ(list, c.out) << c.in.join(QLatin1Char('|')).toStdString();
  }
}
