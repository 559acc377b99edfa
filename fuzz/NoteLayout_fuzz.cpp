// Arbitrary bytes as a note's lines, each with a verse list: the layout
// passes and the conversion to display RTF must keep the lists in step with
// the lines and never make verses up; the same lines read as a dictionary
// index go to the internal form and back and are sorted. Byte 0 chooses
// word wrap (bit 0) and the verse numbers (the rest); the lines are UTF-8
// split at line feeds.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <numeric>

#include "core/WinSys.h"
#include "fuzz/FuzzCheck.h"
#include "modules/DLLCalls.h"
#include "modules/DictCtl.h"
#include "modules/NoteRTF.h"
#include "modules/NoteText.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"

namespace {

using FuzzCheck::Require;

int64_t Verses(const TLineVerseLists& lists) {
  return std::accumulate(lists.begin(), lists.end(), int64_t{0},
                         [](int64_t sum, const TVerseListArray& list) {
                           Require(!list.empty() && list[0] == static_cast<int32_t>(list.size()) - 1);
                           return sum + list[0];
                         });
}

}  // namespace

int FuzzNoteLayout(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static Platform::RecordingBoxes boxes;
  static Platform::MemoryClipboard clipboard;
  boxes.shown.clear();
  clipboard.text.clear();
  const Platform::ScopedBoxSeam boxSeam(&boxes);
  const Platform::ScopedClipboardSeam clipboardSeam(&clipboard);
  HTClr();

  const bool wordWrap = (data[0] & 1) != 0;
  const QStringList source =
      QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1))
          .split(QLatin1Char('\n'));

  // Every other line carries one verse; a short vector leaves the rest empty.
  TLineVerseLists lists;
  for (int i = 0; i < source.size(); i += 2) {
    lists.push_back({1, data[0] + i});
    lists.push_back(EmptyVerseList());
  }
  lists.resize(static_cast<size_t>(source.size()) / 2 + 1, EmptyVerseList());
  const int64_t before = Verses(lists);

  QStringList lines = source;
  uint8_t state = pkProse;
  for (int i = 0, count = 0; i < lines.size(); ++i) {
    ++count;
    const uint8_t stateBefore = state;
    if (IsParagraph(lines, count, i, state, stateBefore)) count = 1;
    int extra = 0, indent = 0, spaces = 0;
    const int type = NoteFormatType(lines, i, extra, indent, spaces);
    Require(type >= 0 && type <= 2 && extra >= 0 && indent >= 0 && spaces >= 0);
    (void)IsBlockQuoteParagraph(lines, i);
    Require(LastLineOfParagraph(lines, i) >= i);
  }

  NoteConvertToRTF(lines, lists, wordWrap, NTS, 0, 1);
  Require(lists.size() == static_cast<size_t>(lines.size()));
  Require(Verses(lists) <= before);

  for (const QString& line : source) {
    QString headword;
    int32_t number = -1, slot = -1;
    ParseDictionaryLine(line, headword, number, slot);
    Require(number >= 0 && slot == number / kDictionarySlotSpan);
  }
  QStringList index = source;
  index.prepend(QStringLiteral("$Index"));
  Require(ConvertToInternalDictionary(index, QStringLiteral("Fuzz")));
  Require(index.size() >= source.size() + 1);
  Require(ConvertToExternalDictionary(index, QStringLiteral("Fuzz")));
  QStringList sorted = source;
  sorted.prepend(QStringLiteral("$Index"));
  (void)SortDictionary(sorted, QStringLiteral("Fuzz"), 0, (data[0] & 2) != 0);
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzNoteLayout(data, size);
}
#endif
