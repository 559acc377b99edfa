// Feeds arbitrary text to the tokenizer, the conversions and the common text
// routines: none may crash, hang or read outside its text, and the round
// trips that must hold do. The input bytes are taken as UTF-16, so every code
// unit (lone surrogates and the display markers included) can occur.

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/StrngLst.h"
#include "core/Tools.h"
#include "core/UniCode.h"
#include "fuzz/FuzzCheck.h"

namespace {

using FuzzCheck::Require;

}  // namespace

// Byte 0 sets the wrap width and byte 1 serves as a selector; the text starts at byte 2. Calls
// cast to void are made only to see that they survive the input, while Require states a result
// that must hold.
int FuzzTextRoutines(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int count = 1 + data[0] % 80;  // a line width
  const int selector = data[1];
  QString text;
  // Each pair is low byte first, so 0x41 0x00 gives "A"; an odd last byte is dropped.
  for (size_t i = 2; i + 1 < size; i += 2) text += QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  const QStringList lines = text.split(QLatin1Char('\n'));

  for (int n = 1; n <= 4; ++n) {
    const TTokenSpan span = FindToken(text, n);
    if (span.found) Require(span.start >= 0 && span.start + span.length <= text.size());
    (void)Token(text, n);
    (void)TokenInt(text, n);
    const int pos = TokenPos(text, n);
    // Positions count from 1, with -1 for no position; one past the end is still accepted.
    Require(pos == -1 || (pos >= 1 && pos <= text.size() + 1));
    (void)Tools::Token(text, n);
  }
  (void)GetLastTokenOnLine(text);

  (void)ExtendedAnsiToUnicode(text);
  (void)UnicodeToExtentedAnsi(text);
  (void)ConvertAsciiToUnicode(text);
  (void)ConvertCompiledTokenToUnicode(text);
  (void)UnicodeInsertPunctuationSpaces(text);
  (void)DeleteUnicodeQuotes(text);
  (void)FmtMacNotes(text);
  (void)HtmlMetaCharacterToUnicode(text);
  (void)HexToInt(text);
  (void)DeCapitaliseText(text);
  (void)IsNumeric(text);

  const QString escaped = ConvertStringToUniCodeRTF(text);
  Require(!IsUnicode(escaped));
  // Text that already spells a backslash, "u" and "0" is exempt from the round trip.
  if (!text.contains(QStringLiteral("\\u0"))) Require(ConvertUniCodeRTFToString(escaped) == text);
  (void)ConvertUniCodeRTFToString(text);

  if (text.size() < 128) {
    QByteArray raw;
    UnicodeToRawString(text, raw);
    Require(RawStringToUnicode(raw) == text);
  }
  Require(UnicodeToSystemCodePage(text).size() == text.size());

  // The list is passed on as a copy, so the later steps still start from the lines as read.
  QStringList quoted = lines;
  int pairs = 0;
  (void)UnicodeQuotes(quoted, pairs);
  Require(quoted.size() == lines.size());

  QStringList tables = lines;
  int first = 0;
  int last = 0;
  // A table found must span at least three lines, all inside the list.
  if (FindTable(tables, u'=', first, last)) Require(first >= 0 && last >= first + 2 && last < tables.size());
  (void)ConvertTablesToEditorFormat(tables);
  (void)ConvertTablesToInternalFormat(tables);
  ConvertTableToRTFUnicode(tables);

  QStringList wrapped = lines;
  WrapLines(wrapped);

  QString rest = text;
  // The guard turns an endless loop into a failure: a text of 3 code units may take four chops,
  // but a fifth fails. With bytes 200 and 45 the two limits passed are 41 and 46.
  for (int guard = 0; !rest.isEmpty(); ++guard) {
    Require(guard <= text.size());
    const QString line = BufChop(rest, count, count + selector % 20);
    Require(!line.isEmpty());
  }

  // For short text, 1 and the width lie past the end, which these routines must bear.
  for (int offset : {0, 1, count, static_cast<int>(text.size())}) {
    (void)GetTokenAtOffset(text, offset);
    (void)IsFormattingCode(text, offset);
    (void)PosText(text.left(2), text, offset);
  }
  if (lines.size() >= 2) {
    (void)WildStringCompare(lines[0], lines[1]);
    (void)WildStringCopy(lines[0], lines[1]);
    (void)CompareString(lines[0], lines[1]);
  }

  QStringList sorted = lines;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const QString& a, const QString& b) { return StringCompareText(a, b) < 0; });
  // Splitting even an empty text yields one empty line, so the modulo never divides by zero and
  // the key is a line of the list.
  const QString key = lines.value(selector % lines.size());
  const int found = LocateString(ntUndefined, -1, sorted, key);
  // Negative results are allowed down to minus the list size: three lines permit -3 to 2.
  Require(found >= -static_cast<int>(sorted.size()) && found < sorted.size());
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzTextRoutines(data, size);
}
#endif
