/*
 * Runs the message file tool on target files that match, disorder or break the English one, and
 * checks its result, its log, its message boxes and the text left on disk. The fixture writes a
 * small English file into the folder HDPath names; a test changes a copy of the same sections,
 * saves it with a spoilt check line and passes its path to PrepareUnicodeMessageFile. A good
 * target comes back with a valid check line, which LoadMessages then confirms, while a faulty one
 * keeps the spoilt line. HDPath and the log sink are global, so they are set before a run and
 * cleared after it. The last tests use the shipped English file instead of the fixture's.
 */
#include "compiler/BMCKMsgs.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/IoLib.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "platform/Boxes.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/MessageFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using TestSupport::MessageFixture;

// Stores each log line with its level in front, so a test can compare level and text as one
// string, such as "1 Message CRC updated.".
struct RecordingToolLog : ToolLogSink {
  void SysLog(const QString& text, int level) override {
    lines.append(QString::number(level) + QLatin1Char(' ') + text);
  }
  // The blank after the 3 belongs to the pattern: it ties the match to the level number, not to a
  // text that happens to contain a 3.
  QStringList Errors() const { return lines.filter(QRegularExpression(QStringLiteral("^3 "))); }
  QStringList lines;
};

class BMCKMsgsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    HDPath = dir.path() + QLatin1Char('/');
    english = dir.filePath(QStringLiteral("Messages.Eng"));
    target = dir.filePath(QStringLiteral("Messages.Fre"));
    // The first string is the caption and the rest are menu items. The part after "$" is the
    // control descriptor, which a translation may not drop.
    fixture.sections[223] = {QStringLiteral("Main"), QStringLiteral("&File"), QStringLiteral("&Open $ Open"),
                             QStringLiteral("&Print $ Print")};
    fixture.sections[170] = {QStringLiteral("Bookmarks"), QStringLiteral("&Bookmarks:"),
                             QStringLiteral("&Add"), QStringLiteral("&Delete")};
    ASSERT_TRUE(fixture.Write(english));
    // The sink is a plain pointer to a member of this fixture, so TearDown has to take it back
    // before the fixture is destroyed.
    SetToolLogSink(&log);
  }
  void TearDown() override {
    SetToolLogSink(nullptr);
    HDPath.clear();
    InitialMsgs();
  }

  // The target as the fixture writes it, but with its check line spoilt.
  void WriteTarget(const MessageFixture& f) {
    QStringList lines = f.Lines();
    // The check line is the last line of the file. Spoiling it lets a test tell a run that wrote a
    // new one from a run that left the file alone.
    lines.last() = QStringLiteral("_ZEnd ?????");
    ASSERT_TRUE(f.Write(target, lines));
  }
  QStringList TargetLines() {
    QStringList lines;
    // A function that returns a value cannot use the ASSERT macros, so a failed load is recorded
    // here and the caller goes on with whatever lines there are.
    EXPECT_TRUE(LoadFromFileRaw(lines, target));
    return lines;
  }

  QTemporaryDir dir;
  QString english, target;
  MessageFixture fixture;
  RecordingToolLog log;
  ErrorCapture capture;
  // This reference is bound in declaration order, so capture must stay declared above it.
  Platform::RecordingBoxes& boxes = capture.boxes;
};

TEST_F(BMCKMsgsTest, AMatchingTargetGetsACheckLineTheCatalogueAccepts) {
  MessageFixture french = fixture;
  // "&Signets:" and "&Supprimer" both claim the letter S, which gives the one duplicate hot key
  // expected below.
  french.sections[170] = {QStringLiteral("Signets"), QStringLiteral("&Signets:"), QStringLiteral("&Ajouter"),
                          QStringLiteral("&Supprimer")};
  WriteTarget(french);
  EXPECT_TRUE(BMCKMsgs::PrepareUnicodeMessageFile(target));
  EXPECT_TRUE(log.lines.contains(QStringLiteral("1 Message CRC updated.")));
  EXPECT_EQ(log.lines.last(), QStringLiteral("1 Check QEL Messages Finished"));
  // The duplicate S is only noted.
  EXPECT_EQ(log.Errors().size(), 1);
  // The duplicate is logged at level 3 like a real error, yet the run succeeds and updates the
  // check line. The number of level 3 lines therefore does not decide the result.
  EXPECT_TRUE(log.Errors()[0].startsWith(QStringLiteral("3 Duplicate Hot Key at Line: ")));
  // Loading the file is the real proof of the new check line, since the target was written with an
  // unusable one.
  EXPECT_EQ(LoadMessages(target), lmLoaded);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(BMCKMsgsTest, SectionsOutOfOrderAreSortedInMessageOrder) {
  QStringList lines = fixture.Lines();
  lines.last() = QStringLiteral("_ZEnd ?????");
  // Move the main window's section (whose name does not sort by its letters)
  // and message 36 to the front.
  const auto take = [&](const QString& header) {
    // The header must be present and another section must follow it, because the search for the
    // end stops only at the next line that starts with an underscore.
    const int from = lines.indexOf(header);
    int to = from + 1;
    while (!lines[to].startsWith(QLatin1Char('_'))) ++to;
    const QStringList section = lines.mid(from, to - from);
    // Each removal moves the following lines up by one, so the same index is removed to - from
    // times.
    for (int i = from; i < to; ++i) lines.removeAt(from);
    return section;
  };
  const QStringList main = take(QStringLiteral("_FormLumveraBibleParentForm"));
  const QStringList error = take(QStringLiteral("_ErrorAssociatedBibleNotFound"));
  // Both sections now stand before everything else, in the wrong place for each, so the tool has
  // to move them back.
  lines = error + main + lines;
  ASSERT_TRUE(fixture.Write(target, lines));

  EXPECT_TRUE(BMCKMsgs::PrepareUnicodeMessageFile(target));
  const QStringList sorted = TargetLines();
  const int at = sorted.indexOf(QStringLiteral("_FormLumveraBibleParentForm"));
  ASSERT_GT(at, 0);
  // The section before has a header and one line of text, which puts its header two lines above
  // this one.
  EXPECT_EQ(sorted[at - 2], QStringLiteral("_FormModuleStatus"));
  // Five lines are the header and the four strings of section 223: a section must move as a whole,
  // with its lines in their old order.
  EXPECT_EQ(sorted.mid(at, 5), main);
  EXPECT_EQ(LoadMessages(target), lmLoaded);
}

TEST_F(BMCKMsgsTest, ProblemsAreCountedAndLeaveTheCheckLineAlone) {
  MessageFixture french = fixture;
  // "Signets:" has lost its hot key mark and "Supprimer&" has it with no letter behind it, which
  // are two separate errors.
  french.sections[170] = {QStringLiteral("Signets"), QStringLiteral("Signets:"), QStringLiteral("&Ajouter"),
                          QStringLiteral("Supprimer&")};
  // "&Imprimer" drops the "$ Print" part of the English item. This is the fault that must stay
  // unreported here.
  french.sections[223] = {QStringLiteral("Main"), QStringLiteral("&Fichier"),
                          QStringLiteral("&Ouvrir $ Ouvrir"), QStringLiteral("&Imprimer")};
  french.sections[36].removeLast();  // no end mark
  // Section 40 is _ErrorBackupDirectoryNotExist, reported below as missing.
  french.sections.remove(40);
  // Section 16 is _ControlFontObjects, which now has more lines than its English counterpart.
  french.sections[16] = {QStringLiteral("one"), QStringLiteral("two")};
  WriteTarget(french);

  EXPECT_FALSE(BMCKMsgs::PrepareUnicodeMessageFile(target));
  const QStringList errors = log.Errors();
  const auto has = [&](const QString& start) {
    return errors.filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(start))).size() ==
           1;
  };
  EXPECT_TRUE(has(QStringLiteral("3 Too Many lines in Message _ControlFontObjects")));
  EXPECT_TRUE(has(
      QStringLiteral("3 Missing End Of Message Indicator \"/*\" for Message _ErrorAssociatedBibleNotFound")));
  EXPECT_TRUE(has(QStringLiteral("3 Missing Message _ErrorBackupDirectoryNotExist")));
  EXPECT_TRUE(has(QStringLiteral("3 Missing Hot Key at Line: ")));
  EXPECT_TRUE(has(QStringLiteral("3 Hot Key & at end of line ")));
  // The five are the surplus lines, the missing end mark, the missing message, the missing hot key
  // and the "&" at the end of a line.
  EXPECT_TRUE(has(QStringLiteral("3 Message CRC not added due to errors. 5")));
  // The control descriptors are checked only once everything else is right.
  EXPECT_FALSE(has(QStringLiteral("3 Missing control descriptor on &Imprimer")));
  EXPECT_EQ(TargetLines().last(), QStringLiteral("_ZEnd ?????"));
}

TEST_F(BMCKMsgsTest, ATargetThatCannotBeWrittenFailsTheRunAndKeepsItsText) {
  WriteTarget(fixture);
  const QStringList before = TargetLines();
  // The hook makes each step of the safe save that asks it fail, so the file is checked and found
  // good but cannot be stored.
  SetSafeSaveHook([](TSaveStep) { return TSaveStepAction::Fail; });
  const bool prepared = BMCKMsgs::PrepareUnicodeMessageFile(target);
  // The hook is global and is removed before the first check, so that no later save meets it.
  SetSafeSaveHook({});
  EXPECT_FALSE(prepared);
  EXPECT_FALSE(log.lines.contains(QStringLiteral("1 Message CRC updated.")));
  EXPECT_TRUE(log.Errors().contains(QStringLiteral("3 Message file not written: ") + target));
  EXPECT_FALSE(boxes.shown.empty()) << "the failed save is reported";
  // A failed save must leave the old file whole, spoilt check line included.
  EXPECT_EQ(TargetLines(), before);
}

TEST_F(BMCKMsgsTest, ToolBarNamesOfTheMainMenuMustBeKept) {
  MessageFixture french = fixture;
  french.sections[223] = {QStringLiteral("Main"), QStringLiteral("&Fichier"),
                          QStringLiteral("&Ouvrir $ Ouvrir"), QStringLiteral("&Imprimer")};
  WriteTarget(french);
  // With no other fault in the target, the run gets as far as the descriptor check, which the test
  // with five errors never reaches.
  EXPECT_FALSE(BMCKMsgs::PrepareUnicodeMessageFile(target));
  EXPECT_TRUE(log.Errors().contains(QStringLiteral("3 Missing control descriptor on &Imprimer")));
}

TEST_F(BMCKMsgsTest, MissingFilesAndLanguageIds) {
  // A name without a language ending only logs the usage text and counts as success.
  EXPECT_TRUE(BMCKMsgs::PrepareUnicodeMessageFile(dir.filePath(QStringLiteral("Messages"))));
  EXPECT_TRUE(log.lines.filter(QStringLiteral("Usage")).size() == 1);
  EXPECT_FALSE(BMCKMsgs::PrepareUnicodeMessageFile(dir.filePath(QStringLiteral("Messages.Ger"))));
  // Exactly one box shows that the missing file was reported on screen and that the usage case
  // before it opened none.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.startsWith(
      QStringLiteral("BMCKMsgs.PrepareUnicodeMessageFile - Target message File Not Found: ")));
}

TEST(BMCKMsgsFormat, LoaderCountsLinesAndEndMarks) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("Messages.Eng"));
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  // The indented comment is kept without its blanks but not counted, so _Control has one line.
  // _ErrorX has two, the caption and the end mark, and the blanks around that mark must not hide
  // it.
  out.write("_Control\r\nline\r\n   // indented comment\r\n_ErrorX\r\ncaption\r\n  /*  \r\n_ZEnd ABC\r\n");
  out.close();
  QStringList lines;
  BMCKMsgs::TMessageHeaders headers;
  ASSERT_TRUE(BMCKMsgs::LoadMessages(lines, headers, file));
  ASSERT_EQ(headers.size(), 3u);
  EXPECT_EQ(headers[0].header, QStringLiteral("_Control"));
  EXPECT_EQ(headers[0].count, 1);
  // Finding the end mark adds kEndMarkCount to the line count, so one number carries both facts;
  // code that needs the plain number of lines must allow for it.
  EXPECT_EQ(headers[1].count, 2 + BMCKMsgs::kEndMarkCount);
  // The header is cut at the blank, so the check value ABC is not part of the name.
  EXPECT_EQ(headers[2].header, QStringLiteral("_ZEnd"));
  EXPECT_TRUE(lines.contains(QStringLiteral("// indented comment")));
  EXPECT_TRUE(lines.contains(QStringLiteral("/*")));
}

TEST(BMCKMsgsShipped, TheEnglishFilePassesTheToolUnchanged) {
  QTemporaryDir dir;
  const QString shipped = TestSupport::ShippedMessagesFile();
  const QString copy = dir.filePath(QStringLiteral("Messages.Eng"));
  ASSERT_TRUE(QFile::copy(shipped, copy));
  // QFile::copy also copies the permissions, and a read-only original would give a copy the tool
  // could not write.
  QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
  // The copy is named Messages.Eng and lies in this folder, so the English file is prepared as a
  // target itself.
  HDPath = dir.path() + QLatin1Char('/');
  RecordingToolLog log;
  SetToolLogSink(&log);
  Platform::RecordingBoxes boxes;
  // The seam points to boxes, so it is declared after them and is destroyed first.
  Platform::ScopedBoxSeam seam(&boxes);
  EXPECT_TRUE(BMCKMsgs::PrepareUnicodeMessageFile(copy));
  // The log is a local object, so the sink is cleared before it goes out of scope. The check
  // before this line is an EXPECT, so a failure still reaches the clean-up.
  SetToolLogSink(nullptr);
  HDPath.clear();
  EXPECT_TRUE(log.lines.filter(QStringLiteral("Sort Error")).isEmpty())
      << log.lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(log.lines.contains(QStringLiteral("1 Message CRC updated.")));
  // The check line is written anew, yet the bytes must equal the shipped file: neither sorting nor
  // saving may change anything.
  EXPECT_EQ(TestSupport::ReadAll(copy), TestSupport::ReadAll(shipped));
}

// With the shipped English file the target is also held to the program's
// reads, beyond the comparison of line counts (which leaves Status messages
// alone): a thank-you report reduced to its caption is refused, named.
TEST(BMCKMsgsShipped, ATargetThatDoesNotFitTheProgramIsRefused) {
  QTemporaryDir dir;
  const QString english = dir.filePath(QStringLiteral("Messages.Eng"));
  const QString target = dir.filePath(QStringLiteral("Messages.Fre"));
  ASSERT_TRUE(QFile::copy(TestSupport::ShippedMessagesFile(), english));
  QFile::setPermissions(english, QFile::ReadOwner | QFile::WriteOwner);
  QStringList lines;
  ASSERT_TRUE(LoadFromFileRaw(lines, english));
  const int at = lines.indexOf(QStringLiteral("_StatusMailThankYouNote"));
  // The loop below needs a valid start. It keeps the header and the caption at at + 1 and removes
  // lines at at + 2 until the end mark moves up there.
  ASSERT_GE(at, 0);
  while (lines[at + 2] != QLatin1String("/*")) lines.removeAt(at + 2);
  ASSERT_TRUE(SaveToFileRaw(lines, target));
  HDPath = dir.path() + QLatin1Char('/');
  RecordingToolLog log;
  SetToolLogSink(&log);
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam seam(&boxes);
  EXPECT_FALSE(BMCKMsgs::PrepareUnicodeMessageFile(target));
  SetToolLogSink(nullptr);
  HDPath.clear();
  // The whole filtered list is compared, so a second complaint of this kind would also fail the
  // test.
  EXPECT_EQ(log.Errors().filter(QStringLiteral("does not fit")),
            QStringList{QStringLiteral(
                "3 Message does not fit the program: StatusMailThankYouNote: not enough lines: "
                "a report needs its caption and a text")})
      << log.lines.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
