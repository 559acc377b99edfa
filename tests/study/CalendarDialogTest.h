#pragma once
// The calendar dialogs over the program's English messages: the standard
// button captions come from a main-window link and boxes are recorded.

#include <gtest/gtest.h>

#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "platform/Boxes.h"
#include "tests/support/TestSupport.h"

class CalendarDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loaded with the main window there, as the program loads them: the
    // standard button captions (Help, Exit) are then the file's.
    InstallMdiLink(&main);
    ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  }
  void TearDown() override {
    InstallMdiLink(nullptr);
    InitialMsgs();
  }

  TMdiLink main;  // the standard button captions
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam seam{&boxes};
};
