/*
 * Finds, cuts out and replaces pieces of short texts, working on copies so the caller's strings
 * stay as they are.
 */
#include "core/Tools.h"

#include <stdexcept>

#include "core/DLLMisc.h"

namespace Tools {

int PosText(const QString& piece, const QString& text) {
  // Character by character, so that positions in the lower-cased copies are
  // positions in the originals.
  auto lower = [](const QString& s) {
    QString result = s;
    for (QChar& ch : result) ch = ch.toLower();
    return result;
  };
  // indexOf counts from 0 and gives -1 for a missing piece, so adding 1 yields both the 1-based
  // position and the 0 for absent.
  return static_cast<int>(lower(text).indexOf(lower(piece))) + 1;
}

QString Token(const QString& text, int n) {
  const TTokenSpan span = FindToken(text, n, TTokenSeparators::Tools);
  return span.found ? text.mid(span.start, span.length) : QString();
}

QString Translate(const QString& text, const QString& toTable, const QString& fromTable) {
  QString result = text;
  for (QChar& ch : result) {
    // The first place in fromTable counts when a character stands there twice.
    const qsizetype at = fromTable.indexOf(ch);
    if (at < 0) continue;
    if (at >= toTable.size()) throw std::out_of_range("Tools:Translate - translation table too short");
    ch = toTable[at];
  }
  return result;
}

}  // namespace Tools
