// The English message file that ships with the program (data/Messages.Eng).

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "core/MessageIds.h"
#include "core/MessageReads.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "platform/Boxes.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/TestSupport.h"

namespace {

class MessagesEngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitialMsgs();
    file = TestSupport::ShippedMessagesFile();
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    UDPath.clear();
  }
  void TearDown() override { InitialMsgs(); }

  // Every line of a message up to its end (the shipped file has no empty
  // lines); the report of reading past the end is dropped.
  QStringList Section(int id) {
    QStringList lines{GetMessage(id)};
    while (lines.last() != QLatin1String("/*")) {
      const QString line = GetMessage(0);
      if (line.isEmpty()) break;
      lines.append(line);
    }
    boxes.shown.clear();
    ClearExcessMessageLines();
    return lines;
  }

  QString file;
  ErrorCapture capture;
  Platform::RecordingBoxes& boxes = capture.boxes;
};

TEST_F(MessagesEngTest, LoadsWithoutAFindingAndKeepsItsCheckLine) {
  // The check line is right as shipped.
  QFile raw(file);
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  QStringList lines = QString::fromLatin1(raw.readAll()).split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.last(), QString());
  lines.removeLast();
  const QStringList shipped = lines;
  EXPECT_TRUE(MsgVerifyCrc(lines));
  EXPECT_EQ(lines, shipped);

  EXPECT_EQ(LoadMessages(file), lmLoaded);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].text.toStdString();
}

TEST_F(MessagesEngTest, EverySectionHasTheLinesItsReadersExpect) {
  ASSERT_EQ(LoadMessages(file), lmLoaded);
  for (int id = 1; id < kMessageCount; ++id) {
    const QStringList lines = Section(id);
    ASSERT_FALSE(lines.isEmpty()) << id;
    EXPECT_FALSE(lines[0].isEmpty()) << "message " << id << " " << MessageName(id).toStdString();
    const uint8_t cls = GetMessageClass(id);
    if (cls == mcError || cls == mcStatus || cls == mcWarning || cls == mcQuery || cls == mcList) {
      EXPECT_EQ(lines.last(), QStringLiteral("/*")) << MessageName(id).toStdString();
    }
  }

  EXPECT_TRUE(GetMessage(kControl).contains(QStringLiteral("Lumvera")));
  EXPECT_TRUE(GetMessage(0).contains(QStringLiteral("4.28")));
  ClearExcessMessageLines();
  EXPECT_EQ(Section(kControlCmdButtons).size(), 13);
  EXPECT_EQ(Section(kFormLumveraBibleParentForm).size(), 110);
  EXPECT_EQ(Section(kFormLumveraBibleParentForm)[33], QStringLiteral("&Passage $ Go to Passage"));

  // Reports and questions read to their end without a finding.
  for (int id = 36; id <= 161; ++id) {
    EXPECT_FALSE(ErrMsgRtn(id, QStringLiteral("x"), false, false).isEmpty()) << id;
  }
  for (int id = 339; id < kMessageCount; ++id) {
    if (id != 339 && id != 359 && id != 362) (void)ErrMsgRtn(id, QString(), false, false);
  }
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].text.toStdString();
}

// A question shows its detail after its text: a "%1" in the text would be
// shown as it stands.
TEST_F(MessagesEngTest, QuestionsLeaveNoPlaceForTheirDetail) {
  ASSERT_EQ(LoadMessages(file), lmLoaded);
  for (int id = 1; id < kMessageCount; ++id) {
    if (GetMessageClass(id) != mcQuery) continue;
    EXPECT_FALSE(Section(id).join(u' ').contains(QStringLiteral("%1"))) << MessageName(id).toStdString();
  }
}

// The shipped file serves every read the program makes: the line counts and
// end marks of the reads table (core/MessageReads.cpp, held to the code by
// the MessageReads test of scripts/check_message_reads.py), and every report
// and question closed by its "/*".
TEST_F(MessagesEngTest, ServesEveryReadOfTheProgram) {
  QFile raw(file);
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromLatin1(raw.readAll()).split(QStringLiteral("\r\n"));
  const QStringList findings = CheckMessageReads(lines);
  EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
}

// Each kind of disagreement is found, named after its message.
TEST(MessageReads, FindsEachKindOfDisagreement) {
  QFile raw(TestSupport::ShippedMessagesFile());
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QStringList shipped = QString::fromLatin1(raw.readAll()).split(QStringLiteral("\r\n"));
  // Replaces the lines of one message.
  const auto with = [&](const char* name, const QStringList& body) {
    QStringList lines;
    bool skipping = false;
    for (const QString& line : shipped) {
      if (line.startsWith(QLatin1Char('_'))) {
        skipping = line == QLatin1Char('_') + QLatin1String(name);
        lines << line;
        if (skipping) lines << body;
        continue;
      }
      if (!skipping) lines << line;
    }
    return CheckMessageReads(lines);
  };
  struct Case {
    const char* name;
    QStringList body;
    const char* finding;
  };
  const Case cases[] = {
      {"ControlDesktops",
       {"Manage Desktops", "Load", "Create", "Daily", "Lock", "Delete", "Rename", "Save As", "Merge"},
       "ControlDesktops: missing end of message \"/*\""},
      {"ControlDesktops",
       {"Manage Desktops", "Load", "/*"},
       "ControlDesktops: not enough lines: 2, the program needs 9"},
      {"FormAboutBox", {"About", "OK", "Extra"}, "FormAboutBox: too many lines: 3, the program reads 2"},
      {"FormAboutBox", {"About"}, "FormAboutBox: not enough lines: 1, the program reads 2"},
      {"FormAboutBox",
       {"About", "/*"},
       "FormAboutBox: an end of message \"/*\" in a message read line by line"},
      {"ErrorDeleteFile",
       {"Delete File", "The file could not be deleted."},
       "ErrorDeleteFile: missing end of message \"/*\""},
      {"ErrorDeleteFile",
       {"Delete File", "/*"},
       "ErrorDeleteFile: not enough lines: a report needs its caption and a text"},
      {"QueryClearData", {"Clear?", "/*", "more"}, "QueryClearData: lines after the end of message \"/*\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(with(c.name, c.body).join(QLatin1Char('\n')).toStdString(), c.finding) << c.name;
  }
}

}  // namespace
