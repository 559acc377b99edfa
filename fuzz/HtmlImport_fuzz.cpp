// Arbitrary bytes as an HTML or ThML page handed to the import: the whole
// conversion, the test for HTML, the entity replacement and the tag and
// attribute readers must never crash, throw or hang. What the conversion
// promises is checked: every undefined entity and tag is listed once, its
// result is False exactly when one was, and the kept-line marks it uses on
// the way are gone from the lines it gives.
//
// Input: byte 0 chooses how the rest is read (bit 0: 8-bit instead of
// UTF-8) and the attribute asked for; the rest is the page, lines parted
// at LF.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "converters/Html2Qel.h"
#include "fuzz/FuzzCheck.h"
#include "platform/Boxes.h"

namespace {

using FuzzCheck::Require;

bool ListedOnce(const QStringList& problems) {
  const QStringList undefined = problems.filter(QStringLiteral("Undefined "));
  return QSet<QString>(undefined.begin(), undefined.end()).size() == undefined.size();
}

}  // namespace

int FuzzHtmlImport(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const QString keywords[] = {QStringLiteral("class"), QStringLiteral("title"), QStringLiteral("lang"),
                                     QStringLiteral("dictionary")};
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  const QString text = (data[0] & 1) != 0 ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
  static Platform::RecordingBoxes boxes;
  boxes.shown.clear();
  const Platform::ScopedBoxSeam boxSeam(&boxes);

  QStringList lines = text.split(u'\n');
  (void)IsHTML(lines);
  QStringList problems;
  const bool clean = ConvertHtml2QelRoutine(lines, problems, 0);
  Require(ListedOnce(problems));
  Require(clean == problems.filter(QStringLiteral("Undefined ")).isEmpty());
  for (const QString& line : lines) Require(!line.contains(QStringLiteral("\\@\\@")));

  QStringList undefined;
  (void)ReplaceMetaCharacters(text, undefined);
  Require(QSet<QString>(undefined.begin(), undefined.end()).size() == undefined.size());
  QString rest = text;
  for (int guard = 0; !rest.isEmpty(); ++guard) {
    const qsizetype before = rest.size();
    const QString item = GetItem(rest);
    Require(guard <= text.size() && rest.size() < before);
    if (item.startsWith(u'<')) (void)ScanForKeyWord(item.mid(1), keywords[(data[0] >> 1) % 4]);
  }
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzHtmlImport(data, size);
}
#endif
