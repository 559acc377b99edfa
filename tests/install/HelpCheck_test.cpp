// The obsolete check over a source tree built by the test, and Help.Err.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "install/HelpCheck.h"
#include "tests/support/TestSupport.h"

namespace {

// The source built here uses each name from number 1 up except topic 5 and message 42, and exactly
// these two must come back.
TEST(HelpCheck, NamesNothingInTheSourcesUsesAreListed) {
  QTemporaryDir dir;
  const QString root = dir.path() + QLatin1Char('/');
  const QString unusedTopic = HelpTopicName(5);
  const QString prefixOnly = MessageName(42);
  QByteArray source = "// every name but two\n";
  // Number 0 is left out of both loops and is not in the expected result either, so entry 0 is not
  // reported as unused.
  for (int topic = 1; topic < kHelpTopicCount; ++topic) {
    if (topic != 5) source += "TB_Help(\"" + HelpTopicName(topic).toUtf8() + "\");\n";
  }
  // 42 is itself divisible by 3, so its case has to be tested first. Message 3 is written by name,
  // message 4 by its constant, and 42 only as part of a longer word.
  for (int id = 1; id < kMessageCount; ++id) {
    // One name only inside a longer identifier, which does not count; the
    // others by their constants or, every third, by name.
    source += (id == 42      ? "k" + MessageName(id).toUtf8() + "Extra"
               : id % 3 == 0 ? "MessageIdForName(\"" + MessageName(id).toUtf8() + "\")"
                             : "ErrMsgRtn(k" + MessageName(id).toUtf8() + ")") +
              ";\n";
  }
  QDir().mkpath(root + QStringLiteral("core"));
  QDir().mkpath(root + QStringLiteral("shell"));
  ASSERT_TRUE(TestSupport::WriteAll(root + QStringLiteral("shell/Uses.cpp"), source));
  // The message unit holds every name; it is not read.
  ASSERT_TRUE(TestSupport::WriteAll(root + QStringLiteral("core/Msgs.cpp"),
                                    unusedTopic.toUtf8() + " " + prefixOnly.toUtf8()));
  // This declaration holds the constant as a whole word, yet message 42 must still be reported:
  // being declared is not being used.
  ASSERT_TRUE(TestSupport::WriteAll(root + QStringLiteral("core/MessageIds.h"),
                                    "constexpr int k" + prefixOnly.toUtf8() + " = 42;"));
  EXPECT_FALSE(IsProgramSourceFolder(root)) << "no CMakeLists.txt yet";
  ASSERT_TRUE(TestSupport::WriteAll(root + QStringLiteral("CMakeLists.txt"), "project(Qel)"));
  EXPECT_TRUE(IsProgramSourceFolder(root));

  // The comparison includes the order, with help topics before messages.
  EXPECT_EQ(UnusedHelpAndMessageNames(root), (QStringList{unusedTopic, prefixOnly}));
}

// Run over the real source tree, this checks two names known to be used and not the whole list,
// which changes with the program.
TEST(HelpCheck, TheProgramsOwnSourcesAreRead) {
  ASSERT_TRUE(IsProgramSourceFolder(TestSupport::SourceDir()));
  const QStringList unused = UnusedHelpAndMessageNames(TestSupport::SourceDir());
  EXPECT_FALSE(unused.contains(QStringLiteral("ErrorCopyingFile"))) << "used by the directory mirror";
  EXPECT_FALSE(unused.contains(QStringLiteral("FormHelpTest"))) << "used by this dialog";
}

TEST(HelpCheck, HelpErrHoldsTheFailedTopicsOrGoes) {
  QTemporaryDir dir;
  const QString saved = UDPath;
  UDPath = dir.path() + QLatin1Char('/');
  const QString file = UDPath + QStringLiteral("Help.Err");
  ASSERT_TRUE(SaveDefectiveHelps({QStringLiteral("HelpSearch")}));
  EXPECT_TRUE(QFile::exists(file));
  // An empty list deletes the file instead of writing an empty one, and the call still reports
  // success.
  ASSERT_TRUE(SaveDefectiveHelps({}));
  EXPECT_FALSE(QFile::exists(file));
  UDPath = saved;
}

}  // namespace
