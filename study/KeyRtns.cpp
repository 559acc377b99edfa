/*
 * Keeps one history of texts per kind, newest first, with a cursor that KeyPop moves towards older
 * entries. Pushing leaves the cursor where it is; KeyInit sends every cursor back without touching
 * the entries.
 */
#include "study/KeyRtns.h"

#include <array>

#include "core/UniCode.h"

namespace {

struct TKeyStack {
  int cursor = -1;  // the entry KeyPop handed out last; -1: start at the newest
  QStringList entries;
};

std::array<TKeyStack, kKeyTypeCount> keyStacks;

bool Valid(uint8_t kind) { return kind < kKeyTypeCount && kind != ktNIL; }

bool IsBlankOrControl(QChar c) { return c.unicode() <= ' '; }

QString TrimBlanksAndControls(const QString& text) {
  int start = 0;
  int end = text.size();
  while (start < end && IsBlankOrControl(text.at(start))) ++start;
  while (end > start && IsBlankOrControl(text.at(end - 1))) --end;
  return text.mid(start, end - start);
}

}  // namespace

void InitialKeyRtns() {
  for (TKeyStack& stack : keyStacks) stack = TKeyStack();
}

void KeyEnd() { InitialKeyRtns(); }

void KeyInit() {
  for (TKeyStack& stack : keyStacks) stack.cursor = -1;
}

// Trimming only tests for blank text; the text is stored as given, and replaces an entry
// SysSameText finds equal.
void KeyPush(const QString& text, uint8_t kind) {
  if (!Valid(kind) || TrimBlanksAndControls(text).isEmpty()) return;
  QStringList& entries = keyStacks[kind].entries;
  for (int i = 0; i < entries.size(); ++i) {
    if (SysSameText(entries[i], text)) {
      entries.removeAt(i);
      break;
    }
  }
  entries.prepend(text);
  while (entries.size() > kKeyHistoryLength) entries.removeLast();
}

QString KeyPop(uint8_t kind) {
  if (!Valid(kind)) return QString();
  TKeyStack& stack = keyStacks[kind];
  QString result;
  if (stack.cursor + 1 < stack.entries.size()) result = stack.entries[stack.cursor + 1];
  // Past the oldest entry the cursor resets: with two entries, successive calls give the newest,
  // the older, an empty string, then the newest again.
  stack.cursor = result.isEmpty() ? -1 : stack.cursor + 1;
  return result;
}

QString KeyPopWrap(uint8_t kind) {
  QString result = KeyPop(kind);
  if (result.isEmpty() && Valid(kind)) {
    keyStacks[kind].cursor = -1;
    result = KeyPop(kind);
  }
  return result;
}

QString KeyGet(uint8_t kind) {
  const QString result = KeyPop(kind);
  // Moving the entry to the front leaves those beyond the cursor in place: A, B, C are returned in
  // turn and end as C, B, A.
  KeyPush(result, kind);
  return result;
}

QStringList KeyEntries(uint8_t kind) {
  return kind < kKeyTypeCount ? keyStacks[kind].entries : QStringList();
}
