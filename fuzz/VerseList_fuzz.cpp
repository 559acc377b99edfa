// Arbitrary bytes as a verse list file, on a Bible of the standard canon
// with a second Bible "XYZ" that "/XYZ" switches to. Reading the lines and
// reading the file (VLGet, appending or replacing) must never crash or
// throw; every list read must be sound (its count, then verses of the canon
// or the switch to XYZ); a file refused must leave the user list as it
// was, a file taken must leave it and the current list alike. A list read
// without a switch is written again at the width byte 0 gives and must read
// back as the same verses.
//
// Input: byte 0 the width (0 for none) and, in its top bit, append or
// replace; the rest is the file's bytes, lines parted at CR or LF.

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>

#include "core/EngineSeam.h"
#include "core/QelTypes.h"
#include "fuzz/FuzzCheck.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"
#include "modules/DLLHT.h"
#include "modules/NoteCatalogue.h"
#include "platform/Boxes.h"
#include "study/VerseListRtns.h"
#include "tests/support/CanonHeader.h"
#include "tests/support/FakeEngineSelection.h"
#include "tests/support/FakeNoteCatalogue.h"

namespace {

using FuzzCheck::Require;

constexpr TNotePtr kSecondBible = 3;

class TwoBibleCatalogue : public TNoteCatalogue {
 public:
  std::optional<TNoteModule> FindModuleType(uint8_t noteType, TNotePtr notePtr) override {
    return noteType == VSN && notePtr == kSecondBible ? FindModule(QStringLiteral("XYZ")) : std::nullopt;
  }
  std::optional<TNoteModule> FindModule(const QString& abbreviation) override {
    if (CompareModuleAbr(abbreviation, QStringLiteral("XYZ")) != 0) return std::nullopt;
    TNoteModule module;
    module.abbreviation = QStringLiteral("XYZ");
    module.noteType = VSN;
    module.notePtr = kSecondBible;
    return module;
  }
};

void RequireSoundList(const TVerseListArray& list) {
  Require(!list.empty() && list[0] == static_cast<int32_t>(list.size()) - 1);
  for (size_t i = 1; i < list.size(); ++i) {
    const int32_t v = list[i];
    Require((v >= 1 && v <= 31102) || v == kModuleSwitchBase + kSecondBible);
  }
}

bool HoldsSwitch(const TVerseListArray& list) {
  return std::any_of(list.begin() + 1, list.end(), [](int32_t v) { return v >= kModuleSwitchBase; });
}

QStringList FileLines(const QByteArray& bytes) {
  static const QRegularExpression breaks(QStringLiteral("\\r\\n|\\r|\\n"));
  return QString::fromUtf8(bytes).split(breaks);
}

}  // namespace

int FuzzVerseList(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int32_t width = data[0] & 0x7F;
  const bool append = (data[0] & 0x80) != 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

  static Platform::RecordingBoxes boxes;
  boxes.shown.clear();
  const Platform::ScopedBoxSeam boxSeam(&boxes);
  const TDBControl bible = TestSupport::CanonHeader(mcBible);
  TestSupport::FakeEngineSelection selection;
  selection.Add(VSN, 0, &bible);
  selection.Add(VSN, kSecondBible, &bible);
  DefaultVersion = 0;
  selection.SetMdsPtr(VSN, 0, 0, 0);
  ScopedEngineSelection scoped(&selection);
  TwoBibleCatalogue catalogue;
  const TestSupport::ScopedNoteCatalogue catalogueScope(&catalogue);

  TVerseListArray read;
  ReadVerseListLines(FileLines(bytes), read);
  RequireSoundList(read);
  if (!HoldsSwitch(read)) {
    TVerseListArray again;
    ReadVerseListLines(BuildVerseList(QString(), read, width), again);
    Require(again == read);
  }

  static QTemporaryDir dir;
  const QString fileName = dir.filePath(QStringLiteral("Fuzz.Lst"));
  QFile file(fileName);
  Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
  file.close();
  UserVerseList = TVerseListArray{2, 1, 31102};
  const TVerseListArray before = UserVerseList;
  if (VLGet(fileName, append)) {
    RequireSoundList(UserVerseList);
    Require(CurrentVerseList == UserVerseList);
  } else {
    Require(UserVerseList == before);
  }
  Require(selection.stack.empty());
  UserVerseList = EmptyVerseList();
  CurrentVerseList = EmptyVerseList();
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzVerseList(data, size);
}
#endif
