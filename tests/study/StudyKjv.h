#pragma once
// The study tools over the bundled King James Version (compiled once and
// kept, tests/support/CompiledKjv.h): the engine started over a catalogue
// that holds it, every module marked for the lists, the program's English
// message file, and empty keyboard histories.

#include <gtest/gtest.h>

#include "core/KeyRtns.h"
#include "core/Msgs.h"
#include "modules/DLLData.h"
#include "tests/modules/EngineFixture.h"
#include "tests/support/TestSupport.h"

// A verse list of the verses: the count, then the verses.
inline TVerseListArray List(std::initializer_list<int32_t> verses) {
  TVerseListArray list{static_cast<int32_t>(verses.size())};
  list.insert(list.end(), verses);
  return list;
}

class StudyKjv : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiledKjv());
    BibleCtl->SetSelected(true);
    ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
    InitialKeyRtns();
  }
  void TearDown() override {
    KeyEnd();
    InitialMsgs();
    SearchState.rangeLow = 1;
    SearchState.rangeHigh = INT32_MAX;
  }

  // Absolute verse numbers of the standard versification.
  static constexpr int32_t kJohn3v16 = 26137;
  static constexpr int32_t kMatthew1v1 = 23146;
  static constexpr int32_t kLastVerse = 31102;

  EngineFixture::TEngineScope engine;
};
