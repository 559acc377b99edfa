/*
 * Keeps one in-memory history and browse cursor per kind in a static array indexed by the kind
 * number. KeyPush puts entries at the front without moving the cursor, and KeyPop walks from the
 * cursor towards older ones, using empty text as its end signal. KeySave and KeyLoad turn the
 * histories into desktop lines and back, with the kind name in front of each entry.
 */
#include "core/KeyRtns.h"

#include <array>

#include "core/UniCode.h"

namespace {

struct TKeyStack {
  int cursor = -1;  // the entry KeyPop handed out last; -1: start at the newest
  QStringList entries;
};

std::array<TKeyStack, kKeyTypeCount> keyStacks;

const std::array<const char*, kKeyTypeCount> kKeyTypeNames = {
    "SCH", "TPC", "LEX", "VSN", "SRG", "DCT", "FLN", "PTN", "REP", "TIN", "TUT", "TPM", "CIN", "CUT", "CPM",
    "CPP", "MSC", "DSC", "DTG", "MOS", "UVL", "BRF", "IEF", "RFG", "QSY", "PTL", "IER", "FND", "NIL"};

const QString kKeyEntry = QStringLiteral("KeyEntry=");
const QString kTypedForm = QStringLiteral("$$KeyStackType$$");

bool Valid(uint8_t kind) {
  return kind < kKeyTypeCount && kind != ktNIL;
}

bool IsBlankOrControl(QChar c) {
  return c.unicode() <= ' ';
}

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

void KeyEnd() {
  InitialKeyRtns();
}

void KeyInit() {
  for (TKeyStack& stack : keyStacks) stack.cursor = -1;
}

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

// With entries A and B, successive calls move the cursor from -1 to 0, to 1 and back to -1,
// returning A, B and empty text.
QString KeyPop(uint8_t kind) {
  if (!Valid(kind)) return QString();
  TKeyStack& stack = keyStacks[kind];
  QString result;
  if (stack.cursor + 1 < stack.entries.size()) result = stack.entries[stack.cursor + 1];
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

// The push moves the entry to the front but leaves the cursor: in A, B, C with cursor 0 this
// returns B, makes the order B, A, C, and the next call returns C.
QString KeyGet(uint8_t kind) {
  const QString result = KeyPop(kind);
  KeyPush(result, kind);
  return result;
}

QStringList KeyEntries(uint8_t kind) {
  return kind < kKeyTypeCount ? keyStacks[kind].entries : QStringList();
}

QString KeyTypeToStr(uint8_t kind) {
  return kind < kKeyTypeCount ? QString::fromLatin1(kKeyTypeNames[kind]) : QString();
}

uint8_t StrToKeyType(QString& text) {
  for (uint8_t kind = 0; kind < kKeyTypeCount; ++kind) {
    if (text.startsWith(QLatin1String(kKeyTypeNames[kind]))) {
      // Removes the three-letter name and the blank KeySave wrote after it, so "TPC Grace" leaves
      // "Grace".
      text.remove(0, 4);
      return kind;
    }
  }
  return ktSCH;
}

void KeySave(QStringList& lines) {
  lines << QStringLiteral("[KeyBoard Stack]") << QString() << kKeyEntry + kTypedForm;
  for (uint8_t kind = 0; kind < kKeyTypeCount; ++kind) {
    for (const QString& entry : keyStacks[kind].entries) {
      if (entry.isEmpty()) break;
      lines << kKeyEntry + KeyTypeToStr(kind) + QLatin1Char(' ') + entry;
    }
  }
  lines << QString();
}

int KeyLoad(const QStringList& lines, int index) {
  QStringList values;
  int next = static_cast<int>(lines.size());
  // Starts past `index`, where KeySave put an empty line; examining that line would end the
  // section at once.
  for (int i = index + 1; i < lines.size(); ++i) {
    if (lines[i].isEmpty()) {
      next = i + 1;
      break;
    }
    if (lines[i].startsWith(kKeyEntry)) values << lines[i].mid(kKeyEntry.size());
  }
  for (TKeyStack& stack : keyStacks) stack.entries.clear();
  if (!values.isEmpty() && values.first() == kTypedForm) {
    for (int i = 1; i < values.size(); ++i) {
      QString value = values[i];
      const uint8_t kind = StrToKeyType(value);
      // Appending keeps the newest-first order of the file; KeyPush would reverse it.
      keyStacks[kind].entries.append(value);
    }
  } else {
    static const uint8_t kOldKinds[] = {ktSCH, ktTPC, ktLEX, ktVSN, ktSRG};
    // Value 7 goes to 7 % 5 = 2, LEX; 80 values fill the five histories with 16 entries each.
    for (int i = 0; i < values.size() && i < 80; ++i) keyStacks[kOldKinds[i % 5]].entries.append(values[i]);
  }
  return next;
}
