#pragma once
// An engine selection for tests: a few module headers addressed by note type
// and note pointer, a current one, and the push/pop stack. Headers are not
// owned. Selecting an unknown module fails and leaves the current one.

#include <map>
#include <utility>
#include <vector>

#include "core/EngineSeam.h"

namespace TestSupport {

// A module header that answers only its code page; every versification
// query finds nothing.
class CodePageHeader : public TVersification {
 public:
  explicit CodePageHeader(int32_t codePage) : codePage_(codePage) {}
  int32_t ModuleCode() const override { return 0; }
  int32_t NumberOfBooks() const override { return 0; }
  QString GetBooks(int32_t) const override { return {}; }
  QString GetBookAbr(int32_t) const override { return {}; }
  int32_t GetBookIndex(int32_t) const override { return 0; }
  int32_t GetBookChapterIndex(int32_t) const override { return 0; }
  int32_t GetVersesPerChapter(int32_t) const override { return 0; }
  QString DefaultBookAbbreviation(int32_t) const override { return {}; }
  int32_t CodePage() const override { return codePage_; }

 private:
  int32_t codePage_;
};

class FakeEngineSelection : public TEngineSelection {
 public:
  void Add(uint8_t noteType, TNotePtr notePtr, const TVersification* header) {
    modules[{noteType, notePtr}] = header;
  }

  const TVersification* CurrentHeader() override { return current; }
  uint8_t CurrentNoteType() override { return noteType; }
  TNotePtr CurrentNotePtr() override { return notePtr; }

  bool SetMdsPtr(uint8_t type, TNotePtr pointer, uint8_t, int32_t) override {
    ++selections;
    if (type == 15 && pointer == -1) return current != nullptr;
    const auto found = modules.find({type, pointer});
    if (found == modules.end()) return false;
    current = found->second;
    noteType = type;
    notePtr = pointer;
    return true;
  }

  void MdsPtrPush() override { stack.push_back({current, {noteType, notePtr}}); }

  void MdsPtrPop() override {
    current = stack.back().first;
    noteType = stack.back().second.first;
    notePtr = stack.back().second.second;
    stack.pop_back();
  }

  std::map<std::pair<uint8_t, TNotePtr>, const TVersification*> modules;
  const TVersification* current = nullptr;
  uint8_t noteType = 15;
  TNotePtr notePtr = -1;
  std::vector<std::pair<const TVersification*, std::pair<uint8_t, TNotePtr>>> stack;
  int selections = 0;
};

}  // namespace TestSupport
