#pragma once
// The keyboard entry histories: every box that takes a typed value (a search
// text, a passage, a file name) remembers what was entered, in a history of
// its kind shared by every dialog of that kind, newest first, at most 16
// entries. A browse cursor per kind lets the arrow keys step back through
// it. GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>

// The kinds of history, 0 to 28 (the names are those of the desktop files).
enum TKeyType : uint8_t {
  ktSCH = 0,  // search words and phrases
  ktTPC = 1,  // topic names
  ktLEX = 2,  // lexicon entries
  ktVSN = 3,  // passage references
  ktSRG = 4,  // search ranges
  ktDCT = 5,
  ktFLN = 6,
  ktPTN = 7,
  ktREP = 8,
  ktTIN = 9,
  ktTUT = 10,
  ktTPM = 11,
  ktCIN = 12,
  ktCUT = 13,
  ktCPM = 14,
  ktCPP = 15,
  ktMSC = 16,
  ktDSC = 17,
  ktDTG = 18,
  ktMOS = 19,
  ktUVL = 20,  // verse list file names
  ktBRF = 21,
  ktIEF = 22,
  ktRFG = 23,
  ktQSY = 24,
  ktPTL = 25,
  ktIER = 26,
  ktFND = 27,
  ktNIL = 28,  // no history at all
};
constexpr int kKeyTypeCount = 29;
constexpr int kKeyHistoryLength = 16;

// Start-up: empty histories, cursors at the newest entry. KeyEnd forgets
// every history.
void InitialKeyRtns();
void KeyEnd();

// Every cursor goes back to the newest entry.
void KeyInit();

// Records a text as the newest entry of its kind: a text that is empty once
// trimmed, and the kind NIL, record nothing; an equal entry (ignoring case)
// is removed first; the oldest goes beyond 16 entries. The cursor stays.
void KeyPush(const QString& text, uint8_t kind);

// The next older entry; after the oldest one empty text, then the newest
// again. Always empty for NIL.
QString KeyPop(uint8_t kind);

// As KeyPop, but after the oldest entry straight back to the newest; empty
// only for an empty history.
QString KeyPopWrap(uint8_t kind);

// KeyPop, then KeyPush of the entry handed out.
QString KeyGet(uint8_t kind);

// The entries of a kind, newest first.
QStringList KeyEntries(uint8_t kind);

// The names of the kinds in desktop files ("SCH", "TPC", ...).
QString KeyTypeToStr(uint8_t kind);
// Recognises a kind name at the start of the text (case-sensitive) and
// removes it with the character after it; SCH, text unchanged, when none.
uint8_t StrToKeyType(QString& text);

// Appends the "[KeyBoard Stack]" section of a desktop file: the section
// line, an empty line, "KeyEntry=$$KeyStackType$$", then for every kind its
// entries newest first as "KeyEntry=" + name + " " + entry, and an empty
// line.
void KeySave(QStringList& lines);
// Reads the section back; `index` is the line after the section header
// (that line itself is not examined). Every history is emptied first. Lines
// "KeyEntry=" give the values up to the first empty line; older desktops
// hold 80 values without kind names, five a group for SCH, TPC, LEX, VSN
// and SRG. Returns the index of the line after the empty line that ended
// the section (the line count when the list ended first).
int KeyLoad(const QStringList& lines, int index);
