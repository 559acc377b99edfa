#include "core/ClpBrd.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

#include "core/IoLib.h"
#include "core/RtfTokens.h"
#include "core/UniCode.h"
#include "platform/Clipboard.h"

namespace {

enum : uint8_t { kPlainAppended = 1, kRtfAppended = 2 };

// The RTF gathered since the last ClipClr, and what kind of text was appended.
QByteArray rtfBuffer;
uint8_t appended = 0;

const QByteArray kDoublePar = QByteArrayLiteral("\\par \\par ");

QString Prepared(const QString& text, uint8_t rightToLeft) {
  const QString plain = RemoveControlCharactersFromText(text);
  return rightToLeft == 1 ? FormatHebrewForClipBoard(plain) : plain;
}

// The end of the group that opens at `open`, or -1 when it is not closed.
qsizetype GroupEnd(const QByteArray& rtf, qsizetype open) {
  int depth = 0;
  for (qsizetype i = open; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '\\') {
      ++i;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}' && --depth == 0) {
      return i;
    }
  }
  return -1;
}

// A document's text without its braces and without its header: the control
// words after "{\rtf" and the tables (fonts, colours, styles, information)
// that come before the text.
QByteArray DocumentBody(const QByteArray& document) {
  static const char* const kTables[] = {"{\\fonttbl", "{\\colortbl", "{\\stylesheet", "{\\info", "{\\*"};
  const qsizetype last = document.size() - 1;
  qsizetype i = 1;
  if (document.mid(1).startsWith("\\rtf")) {
    i += 4;
    while (i < last && std::isdigit(static_cast<unsigned char>(document[i]))) ++i;
    if (i < last && document[i] == ' ') ++i;
  }
  qsizetype body = i;
  while (i < last) {
    const char c = document[i];
    if (c == '\r' || c == '\n' || c == ' ') {
      ++i;
    } else if (c == '\\' && i + 1 < last && std::isalpha(static_cast<unsigned char>(document[i + 1]))) {
      // A control word before or between the tables.
      ++i;
      while (i < last && (std::isalnum(static_cast<unsigned char>(document[i])) || document[i] == '-')) ++i;
      if (i < last && document[i] == ' ') ++i;
    } else if (c == '{' && std::any_of(std::begin(kTables), std::end(kTables), [&](const char* table) {
                 return document.mid(i).startsWith(table);
               })) {
      const qsizetype end = GroupEnd(document, i);
      if (end < 0) break;
      i = body = end + 1;
    } else {
      break;
    }
  }
  // Without tables the control words belong to the text.
  return document.mid(body, last - body);
}

// The documents appended one after the other gather as one group of
// documents; readers of RTF take one document only, so the clipboard gets
// the first document with the text of each further one after two "\par "
// (the header tables are built alike by every copy routine).
QByteArray OneRtfDocument(const QByteArray& merged) {
  if (!merged.startsWith("{{")) return merged;
  QByteArray one;
  for (qsizetype open = 1; open < merged.size() - 1;) {
    if (merged[open] != '{') {
      ++open;
      continue;
    }
    const qsizetype end = GroupEnd(merged, open);
    if (end < 0) return merged;
    const QByteArray document = merged.mid(open, end - open + 1);
    if (one.isEmpty()) {
      one = document.left(document.size() - 1);
    } else {
      one += kDoublePar + DocumentBody(document);
    }
    open = end + 1;
  }
  return one.isEmpty() ? merged : one + '}';
}

}  // namespace

bool ClipClr() {
  rtfBuffer.clear();
  appended = 0;
  return Platform::Clipboard().Clear();
}

void ClipAppend(const QString& text, uint8_t rightToLeft) {
  if (text.isEmpty()) return;
  if (appended & kRtfAppended) (void)ClipClr();
  appended |= kPlainAppended;
  QString result = Prepared(text, rightToLeft);
  Platform::ClipboardSeam& clipboard = Platform::Clipboard();
  const QString current = clipboard.Text();
  if (!current.trimmed().isEmpty()) result = current + QStringLiteral("\r\n\r\n") + result;
  clipboard.SetText(result);
}

void ClipAppendRTF(const QString& text, uint8_t rightToLeft) {
  if (text.isEmpty()) return;
  if (appended & kPlainAppended) (void)ClipClr();
  appended |= kRtfAppended;
  // Escaped, the RTF is plain 7-bit text.
  const QByteArray rtf = ConvertStringToUniCodeRTF(Prepared(text, rightToLeft)).toLatin1();
  if (rtfBuffer.isEmpty()) {
    rtfBuffer = rtf;
  } else if (!rtfBuffer.startsWith("{{")) {
    rtfBuffer = '{' + rtfBuffer + kDoublePar + rtf + '}';
  } else {
    // Already one group of documents: the new one goes inside it.
    rtfBuffer.chop(1);
    rtfBuffer += kDoublePar + rtf + '}';
  }
  Platform::ClipboardSeam& clipboard = Platform::Clipboard();
  clipboard.SetRtf(OneRtfDocument(rtfBuffer));
  clipboard.SetText(PlainTextOfRtf(QString::fromLatin1(rtfBuffer)));
}

namespace {

// The plain text of an RTF document as its tokens come: braces count groups,
// a table's group (fonts, colours, styles, information) shows nothing.
class TPlainTextOfRtf {
 public:
  void Token(QStringView prepared, const TRtfToken& token, int next) {
    const QStringView t = prepared.mid(token.start, token.length);
    if (t[0] == u'\r' || t[0] == u'\n') return;
    if (t[0] != u'\\') {
      Text(t);
      return;
    }
    const TRtfControl control = ReadRtfControl(t);
    int rest = control.end;
    if (control.name.isEmpty()) {
      rest = Symbol(t);
    } else {
      Word(control.name);
    }
    Text(t.mid(rest));
    // The tokenizer gives every control a delimiter; by RTF's rule only a
    // word takes one blank, and a lone "\" is a symbol of what follows it.
    const QStringView taken = prepared.mid(token.start + token.length, next - token.start - token.length);
    const bool takes = t.size() == 1 || (!control.name.isEmpty() && rest == t.size() && taken == u" ");
    if (!takes && (taken == u" " || taken == QStringView(&kZeroWidthSpace, 1))) Add(taken);
  }

  // No blank lines or blanks after the last words.
  QString Result() {
    while (!text_.isEmpty() && text_.back().isSpace()) text_.chop(1);
    return text_;
  }

 private:
  void Add(QStringView part) {
    if (hiddenFrom_ < 0) text_ += part;
  }

  void Text(QStringView part) {
    for (const QChar c : part) {
      if (c == u'{') {
        ++depth_;
      } else if (c == u'}') {
        if (hiddenFrom_ >= 0 && depth_ <= hiddenFrom_) hiddenFrom_ = -1;
        if (depth_ > 0) --depth_;
      } else if (c == QChar(kEscapedBackslash)) {
        Add(u"\\");
      } else {
        Add(QStringView(&c, 1));
      }
    }
  }

  // A control symbol: what it shows; the index where the token's text goes on.
  int Symbol(QStringView t) {
    if (t.size() < 2) return 1;
    const QChar symbol = t[1];
    if (symbol == u'{' || symbol == u'}') {
      Add(t.mid(1, 1));
    } else if (symbol == u'~') {
      Add(u" ");
    } else if (symbol == u'\'') {
      bool ok = false;
      const uint code = t.mid(2, 2).toUInt(&ok, 16);
      if (ok) Add(QString(QChar(static_cast<char16_t>(code))));
      return static_cast<int>(qMin<qsizetype>(4, t.size()));
    }
    return 2;
  }

  void Word(QStringView name) {
    if (name == u"fonttbl" || name == u"colortbl" || name == u"stylesheet" || name == u"info") {
      if (hiddenFrom_ < 0) hiddenFrom_ = depth_;
    } else if (name == u"par" || name == u"line" || name == u"page") {
      Add(u"\r\n");
    } else if (name == u"tab") {
      Add(u"\t");
    }
  }

  QString text_;
  int depth_ = 0;
  int hiddenFrom_ = -1;  // the depth of a table's group while it is passed over
};

}  // namespace

QString PlainTextOfRtf(const QString& rtf) {
  const QString prepared = PrepareRtfLine(ConvertUniCodeRTFToString(rtf));
  TPlainTextOfRtf reader;
  int pos = 0;
  TRtfToken token;
  while (GetToken(prepared, pos, token)) reader.Token(prepared, token, pos);
  return reader.Result();
}

void ClipPutText(const QString& text, uint8_t rightToLeft) {
  if (ClipClr()) ClipAppend(text, rightToLeft);
}

void ClipPutRTF(const QString& text, uint8_t rightToLeft) {
  (void)ClipClr();
  ClipAppendRTF(text, rightToLeft);
}

void ClipPutTextAndRTF(const QString& text, const QString& rtf, uint8_t rightToLeft) {
  (void)ClipClr();
  ClipAppendRTF(rtf, rightToLeft);
  // Set beside the RTF, not appended (an appended text would clear it).
  if (!text.isEmpty()) Platform::Clipboard().SetText(Prepared(text, rightToLeft));
}

QString ClipGetText() {
  return Platform::Clipboard().Text();
}

QString FormatHebrewForClipBoard(const QString& text) {
  QString result;
  result.reserve(text.size());
  for (const QChar c : text) {
    if (c.unicode() < 0x05B0 || c.unicode() > 0x05BC) result += c;
  }
  return result;
}

QString FormatRightToLeftText(const QString& text) {
  return FormatHebrewForClipBoard(text);
}

// ---- Tracked memory blocks -------------------------------------------------------

std::vector<TMemoryBlocks> MemoryBlocks;

namespace {

// A global block: its bytes and whether it is locked.
struct TGlobalMemory {
  void* bytes = nullptr;
  int locks = 0;
};

void GiveBack(const TMemoryBlocks& block) {
  if (block.handle != nullptr) {
    XMSUnLock(block.handle);
    XMSFree(block.handle);
  } else {
    std::free(block.pointer);
  }
}

}  // namespace

void* XMSAlloc(int64_t size) {
  if (size < 0) return nullptr;
  auto* memory = new (std::nothrow) TGlobalMemory;
  if (memory == nullptr) return nullptr;
  memory->bytes = std::calloc(static_cast<size_t>(std::max<int64_t>(size, 1)), 1);
  if (memory->bytes == nullptr) {
    delete memory;
    return nullptr;
  }
  return memory;
}

void* XMSLock(void* handle) {
  if (handle == nullptr) return nullptr;
  auto* memory = static_cast<TGlobalMemory*>(handle);
  ++memory->locks;
  return memory->bytes;
}

void XMSUnLock(void* handle) {
  if (handle != nullptr && static_cast<TGlobalMemory*>(handle)->locks > 0)
    --static_cast<TGlobalMemory*>(handle)->locks;
}

void XMSFree(void* handle) {
  if (handle == nullptr) return;
  auto* memory = static_cast<TGlobalMemory*>(handle);
  std::free(memory->bytes);
  delete memory;
}

void* AllocateMemory(int64_t size, const QString& tag) {
  if (size < 0 || size > UINT32_MAX) return nullptr;
  TMemoryBlocks block;
  block.size = static_cast<uint32_t>(size);
  block.tag = tag;
  if (size > kLargestHeapBlock) {
    block.handle = XMSAlloc(size);
    block.pointer = XMSLock(block.handle);
    if (block.pointer == nullptr) {
      XMSFree(block.handle);
      return nullptr;
    }
  } else {
    block.pointer = std::calloc(static_cast<size_t>(std::max<int64_t>(size, 1)), 1);
    if (block.pointer == nullptr) return nullptr;
  }
  MemoryBlocks.push_back(block);
  return block.pointer;
}

void FreeMemory(void*& pointer, int32_t caller) {
  if (pointer == nullptr) return;
  const auto found = std::find_if(MemoryBlocks.begin(), MemoryBlocks.end(),
                                  [pointer](const TMemoryBlocks& block) { return block.pointer == pointer; });
  if (found == MemoryBlocks.end())
    Signal(QStringLiteral("ClpBrd:FreeMemory - XMS Invalid Memory Pointer at ") + QString::number(caller));
  GiveBack(*found);
  // The last entry takes the freed one's place.
  *found = MemoryBlocks.back();
  MemoryBlocks.pop_back();
  pointer = nullptr;
}

uint32_t MemoryBlockSize(const void* pointer) {
  for (const TMemoryBlocks& block : MemoryBlocks) {
    if (block.pointer == pointer) return block.size;
  }
  return 0;
}

void InitialClpBrd() {
  rtfBuffer.clear();
  appended = 0;
  MemoryBlocks.clear();
}

void FinalClpBrd() {
  rtfBuffer.clear();
  appended = 0;
  const std::vector<TMemoryBlocks> leaked = std::move(MemoryBlocks);
  MemoryBlocks.clear();
  for (const TMemoryBlocks& block : leaked) {
    SignalContinue(QStringLiteral("Clpbrd:FinalClpBrd - Memory Leak at ") + block.tag);
    GiveBack(block);
  }
}
