// Feeds arbitrary desktop files to the desktop reader: whatever the lines
// hold, the load neither crashes nor sizes anything from a count it read
// (histories, verse lists and search trailers are cut to the entries that
// follow them), every window record it hands on is consistent, and what the
// reader took in saves and loads again. The first byte chooses whether the
// main window is laid out (before that only the lines up to the colours
// apply); the rest is the file's text in UTF-8, lines parted at CR or LF.

#include <QApplication>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "fuzz/FuzzCheck.h"
#include "platform/Boxes.h"
#include "shell/Env.h"
#include "shell/MdiForm.h"

namespace {

using FuzzCheck::Require;

void RequireSound(const TDesktopWindowRecord& record) {
  const TVerseListArray& list = record.verseList;
  Require(!list.empty());
  Require(list[0] >= 0 && static_cast<size_t>(list[0]) < list.size());
  Require(record.noteStack.size() <= 50);
  for (const TState& entry : record.noteStack) {
    Require(!entry.SrchVerseList.empty());
    Require(entry.SrchVerseList[0] >= 0 &&
            static_cast<size_t>(entry.SrchVerseList[0]) < entry.SrchVerseList.size());
  }
}

}  // namespace

int FuzzDesktopFile(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (QApplication::instance() == nullptr) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "qel_fuzz_desktop";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam seam(&boxes);
  TMdiForm main(nullptr, false);
  main.FLayoutReady = (data[0] & 1) != 0;
  int made = 0;
  SetTextWindowFactory([&made](TMdiForm&, const TDesktopWindowRecord& record) {
    RequireSound(record);
    ++made;
    return true;
  });
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
  const QStringList lines =
      QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1))
          .split(lineBreak);
  try {
    (void)EnvLoad(lines, false, QStringLiteral("Fuzz.Usr"));
    // What was taken in is written and read back without a fault.
    const QStringList saved = EnvSysSave();
    (void)EnvLoad(saved, false, QStringLiteral("Fuzz.Usr"));
  } catch (const SystemError&) {
    // The load's own protection reports it and sets the file aside.
  }
  SetTextWindowFactory(nullptr);
  UserVerseList = CurrentVerseList = EmptyVerseList();
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzDesktopFile(data, size);
}
#endif
