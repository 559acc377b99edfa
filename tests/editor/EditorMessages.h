#pragma once
// The test message file loaded for one test: the editor's reports then read
// as the program's messages instead of internal errors.

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "core/Msgs.h"
#include "tests/support/MessageFixture.h"

class EditorMessages {
 public:
  EditorMessages() {
    const QString file = dir_.filePath(QStringLiteral("Messages.Tst"));
    EXPECT_TRUE(messages.Write(file));
    FinalMsgs();
    EXPECT_EQ(LoadMessages(file), lmLoaded);
  }
  ~EditorMessages() { FinalMsgs(); }

  TestSupport::MessageFixture messages;

 private:
  QTemporaryDir dir_;
};
