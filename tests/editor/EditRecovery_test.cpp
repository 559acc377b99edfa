// Texts kept for the next start: their list's lines read back as written
// (and anything else is refused), the kept text comes back unchanged, two
// texts of one item keep apart, and a damaged list is set aside.
#include "editor/EditRecovery.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include <cerrno>

#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "platform/SystemErrors.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

class EditRecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    saved_ = UDPath;
    UDPath = dir_.path() + QLatin1Char('/');
  }
  void TearDown() override { UDPath = saved_; }

  static TRecoveredEdit Note(const QString& module, int32_t number) {
    TRecoveredEdit edit;
    edit.noteType = TPC;
    edit.module = module;
    edit.noteNumber = number;
    return edit;
  }

 private:
  QTemporaryDir dir_;
  QString saved_;
};

TEST(EditRecoveryLines, ALineReadsBackAsWrittenAndAnythingElseIsRefused) {
  TRecoveredEdit note;
  note.recoveryFile = QStringLiteral("Topics 7.Txt");
  note.noteType = NTS;
  note.module = QStringLiteral("Topics");
  note.noteNumber = 7;
  TRecoveredEdit file;
  file.recoveryFile = QStringLiteral("Sermon (2).Txt");
  file.isFile = true;
  file.fileName = QStringLiteral("/home/reader/notes/a\ttabbed name.txt");
  for (const TRecoveredEdit& edit : {note, file}) {
    const std::optional<TRecoveredEdit> back = ParseRecoveredEdit(FormatRecoveredEdit(edit));
    ASSERT_TRUE(back) << FormatRecoveredEdit(edit).toStdString();
    EXPECT_EQ(back->recoveryFile, edit.recoveryFile);
    EXPECT_EQ(back->isFile, edit.isFile);
    EXPECT_EQ(back->noteType, edit.noteType);
    EXPECT_EQ(back->module, edit.module);
    EXPECT_EQ(back->noteNumber, edit.noteNumber);
    EXPECT_EQ(back->fileName, edit.fileName);
  }
  for (const char* line : {"", "Topics 7.Txt\tN\t4\tTopics\t7",  // a field short
                           "Topics 7.Txt\tX\t4\tTopics\t7\t", "Topics 7.Txt\tN\t16\tTopics\t7\t",
                           "Topics 7.Txt\tN\tfour\tTopics\t7\t", "Topics 7.Txt\tN\t4\tTopics\tseven\t",
                           "\tN\t4\tTopics\t7\t", "../Topics 7.Txt\tN\t4\tTopics\t7\t",
                           "Topics 7.Txt\tN\t4\t\t7\t",  // a note without its module
                           "a.Txt\tF\t15\t\t-1\t"}) {    // a file without its name
    EXPECT_FALSE(ParseRecoveredEdit(QString::fromUtf8(line))) << line;
  }
}

TEST_F(EditRecoveryTest, AKeptTextComesBackUnchangedAndTwoOfOneItemKeepApart) {
  // Quotes and dashes that a load would otherwise turn into typography.
  const QStringList first = {QStringLiteral("\"Grace\" -- and peace"),
                             QStringLiteral("\u1F00\u03B3\u03B1\u03C0\u03B7"), QString(),
                             QStringLiteral("amen"), QString()};
  const QStringList second = {QStringLiteral("a later text")};
  TRecoveredEdit a = Note(QStringLiteral("Topics"), 7);
  TRecoveredEdit b = Note(QStringLiteral("Topics"), 7);
  QString failure;
  ASSERT_TRUE(KeepForRecovery(a, first, failure)) << failure.toStdString();
  ASSERT_TRUE(KeepForRecovery(b, second, failure)) << failure.toStdString();
  EXPECT_NE(a.recoveryFile, b.recoveryFile);

  const TRecoveryList list = ReadRecoveryList();
  EXPECT_TRUE(list.setAside.isEmpty());
  ASSERT_EQ(list.edits.size(), 2u);
  EXPECT_EQ(LoadRecoveredText(list.edits[0]), first);
  EXPECT_EQ(LoadRecoveredText(list.edits[1]), second);
  EXPECT_EQ(list.edits[0].module, QStringLiteral("Topics"));
  EXPECT_EQ(list.edits[1].noteNumber, 7);

  ForgetRecoveryList();
  EXPECT_TRUE(ReadRecoveryList().edits.empty());
  EXPECT_TRUE(QFile::exists(RecoveryFilePath(a))) << "the texts stay until their editors have them";
}

TEST_F(EditRecoveryTest, ADamagedListIsSetAsideAndNothingOfItIsTaken) {
  TRecoveredEdit kept = Note(QStringLiteral("Topics"), 3);
  QString failure;
  ASSERT_TRUE(KeepForRecovery(kept, {QStringLiteral("text")}, failure));
  QStringList lines;
  ASSERT_TRUE(LoadFromFileEx(lines, RecoveryListPath()));
  lines << QStringLiteral("half a li");
  ASSERT_TRUE(SaveToFile(lines, RecoveryListPath(), false));

  const TRecoveryList list = ReadRecoveryList();
  EXPECT_TRUE(list.edits.empty());
  EXPECT_EQ(list.setAside, RecoveryFolder() + QStringLiteral("Recovered (damaged).Lst"));
  EXPECT_TRUE(QFile::exists(list.setAside));
  EXPECT_FALSE(QFile::exists(RecoveryListPath()));
  EXPECT_TRUE(QFile::exists(RecoveryFilePath(kept)));
  // Told once: the next read finds nothing.
  const TRecoveryList again = ReadRecoveryList();
  EXPECT_TRUE(again.edits.empty() && again.setAside.isEmpty());
}

// A text that cannot be kept says which file and the system's own reason,
// in the one message the editor shows: a full disk or a failing device is
// not told as a folder that cannot be made.
TEST_F(EditRecoveryTest, AFailureNamesTheFileAndGivesTheSystemsReasonInOneMessage) {
  struct Case {
    const char* what;
    bool folderBlocked;  // a file where the folder must go
    int savesBefore;     // else the saves after this many fail
    int reason;          // the system's error number told
    bool listNamed;      // the list is the file named, else the text's file
  };
  const Case cases[] = {
      {"a file in the folder's place", true, 0, ENOTDIR, false},
      {"the text's file", false, 0, EIO, false},
      {"its place in the list", false, 1, EIO, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ErrorCapture capture;
    ASSERT_TRUE(QDir(RecoveryFolder()).removeRecursively());
    (void)QFile::remove(UDPath + QStringLiteral("Recovered"));
    if (c.folderBlocked) {
      ASSERT_TRUE(TestSupport::WriteAll(UDPath + QStringLiteral("Recovered"), "in the way"));
    } else {
      SetSafeSaveHook([&c, saved = 0](TSaveStep step) mutable {
        if (step == TSaveStep::Done) ++saved;
        return step == TSaveStep::WriteTemporary && saved >= c.savesBefore ? TSaveStepAction::Fail
                                                                           : TSaveStepAction::Run;
      });
    }
    TRecoveredEdit edit = Note(QStringLiteral("Topics"), 1);
    QString failure;
    EXPECT_FALSE(KeepForRecovery(edit, {QStringLiteral("text")}, failure));
    SetSafeSaveHook({});
    const QString named = c.listNamed ? RecoveryListPath() : RecoveryFilePath(edit);
    EXPECT_TRUE(
        failure.contains(named + QStringLiteral(" - ") + Platform::SystemErrorFromErrno(c.reason).text))
        << failure.toStdString();
    EXPECT_FALSE(failure.contains(QStringLiteral("cannot be made"))) << failure.toStdString();
    EXPECT_TRUE(capture.boxes.shown.empty()) << capture.BoxTexts().join(u'|').toStdString();
  }
}

}  // namespace
