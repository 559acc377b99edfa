#pragma once
// The one place through which the program puts text on the clipboard: plain
// text, or RTF, either replacing what is there or appended to what the
// program put there before. Plain appends and RTF appends do not mix: an
// append of the other kind empties the clipboard first. GUI thread only;
// the clipboard itself is platform/Clipboard.h's seam.

#include <QString>
#include <cstdint>

// Empties the clipboard and the RTF gathered so far and forgets what was
// appended; False when the clipboard could not be emptied.
bool ClipClr();

// Appends the text (nothing for an empty one) to the clipboard's text after
// an empty line, or sets it when the clipboard holds no text. Marker
// characters of the display are removed; with rightToLeft 1 the Hebrew vowel
// points too.
void ClipAppend(const QString& text, uint8_t rightToLeft);

// Appends an RTF document (nothing for an empty one): marker characters (and
// with rightToLeft 1 the Hebrew vowel points) are removed and characters
// above 127 written as RTF Unicode escapes. Several documents are merged into
// one group, joined by two "\par "; the clipboard gets them as one document
// (the first, then the text of each further one without its header). The
// plain text of the whole is offered beside it (PlainTextOfRtf), so a program
// that takes only text pastes it too.
void ClipAppendRTF(const QString& text, uint8_t rightToLeft);

// The text an RTF document shows, for the programs that paste plain text:
// "\par" and "\line" end lines (CR LF), "\tab" is a tab, "\u0" escapes and
// "\'" codes become their characters, escaped backslashes and braces stay,
// the font and colour tables and every other control word go.
QString PlainTextOfRtf(const QString& rtf);

// ClipClr, then ClipAppend only when clearing worked.
void ClipPutText(const QString& text, uint8_t rightToLeft);
// ClipClr, then ClipAppendRTF.
void ClipPutRTF(const QString& text, uint8_t rightToLeft);
// One copy in both forms, as a paste elsewhere chooses: ClipClr, then the
// plain text as ClipAppend and the RTF as ClipAppendRTF put them.
void ClipPutTextAndRTF(const QString& text, const QString& rtf, uint8_t rightToLeft);
// The clipboard's text, empty when it holds none.
QString ClipGetText();

// The text without the Hebrew vowel points U+05B0..U+05BC.
QString FormatHebrewForClipBoard(const QString& text);
QString FormatRightToLeftText(const QString& text);

// ---- Tracked memory blocks -------------------------------------------------------

// Blocks above this size are "global" memory (a handle of their own, locked
// while in use); smaller ones come from the heap.
constexpr int64_t kLargestHeapBlock = 65535;

struct TMemoryBlocks {
  void* pointer = nullptr;
  void* handle = nullptr;  // the global memory's handle; nullptr for a heap block
  uint32_t size = 0;       // bytes
  QString tag;             // the place that took it
};

// One entry per live block, in no particular order.
extern std::vector<TMemoryBlocks> MemoryBlocks;

// A zeroed block of `size` bytes registered under `tag`; nullptr when the
// memory cannot be had (also for a negative size).
void* AllocateMemory(int64_t size, const QString& tag);
// Gives a registered block back and sets the pointer to nullptr (nothing for
// nullptr). A pointer that is not registered is a fatal error naming the
// caller's number ("ClpBrd:FreeMemory - XMS Invalid Memory Pointer at n").
void FreeMemory(void*& pointer, int32_t caller);
// The registered size of the block; 0 when the pointer is not registered.
uint32_t MemoryBlockSize(const void* pointer);

// Global memory: a handle, then its bytes while locked. XMSAlloc gives
// nullptr for a negative size or when the memory cannot be had.
void* XMSAlloc(int64_t size);
void* XMSLock(void* handle);
void XMSUnLock(void* handle);
void XMSFree(void* handle);

// Unit start: nothing gathered, nothing appended, no blocks. Unit end: each
// block still registered is reported as a leak with its tag (the message
// routine's continue form) and given back.
void InitialClpBrd();
void FinalClpBrd();
