#pragma once
// The notes control file of a note module: key=value lines that describe a
// plain note set or a compiled notes module (its name, kind, fonts, radix,
// flags and description), and the record they fill. Also the classifier of
// the file names found in a note set's folders. doc/formats/NotesControl.md
// describes the file. GUI thread only.

#include <QString>
#include <cstdint>

#include "core/QelTypes.h"
#include "modules/BibleDat.h"

// The contents of a notes control file, one field per key.
struct TNoteControl {
  QString ModuleAbr;
  uint8_t NoteType = NTS;  // TNoteType
  QString Font;
  uint8_t FontStyle = 0;  // TFontStyleBit set
  QString FixedFont;
  int32_t Radix = 50;      // notes per note file
  uint8_t ModuleCode = 6;  // TModuleCode (Notes)
  int32_t ModuleNoteIndex = 0;
  QString AssociatedBibleVersion;
  uint8_t CodePage = 0;
  bool StrongsNumbers = false;
  bool FootNotes = false;
  bool Variants = false;
  bool LargeDatabase = false;
  bool ReverseDisplay = false;
  bool CaseSensitive = false;
  bool SmartScrolling = false;
  uint8_t Language = 0;  // 0..23
  bool UseModuleFont = false;
  QString Author;
  QString Title;
  QString CopyRightHolder;
  QString Creator;
  QString CreationDatePlace;
  TCategories Categories;
  // Read, never written: set by older files.
  bool DosAsciiFormat = false;  // the notes were written in DOS ASCII
  int32_t TopicBookType = 0;    // "TopicBookType=" as a number; 0 when absent or no number
};

// Every field but ModuleAbr back to its default: note type NTS, the
// program's default text and fixed-pitch fonts (SystemVariableFont,
// SystemFixedFont), radix 50, module code 6 (Notes); everything else empty,
// zero or False.
void InitNotesCtl(TNoteControl& record);

// Reads a notes control file into the record. False, with the record left
// alone, when the file cannot be opened or holds a key that is none of the
// 28 (keys are compared exactly, "=" included). A line without "=" is
// reported and ends the reading; the values read before it are used. A
// value that cannot be taken over is reported as message 89; False.
// Missing keys keep their defaults; a repeated key keeps its last value.
[[nodiscard]] bool LoadNotesCtl(const QString& fileName, TNoteControl& record);

// Writes the record as the 25 lines of a notes control file, creating the
// folder when needed, through the safe save (the old file stays whole until
// the new one is complete). False, reported, when the folder or the file
// cannot be written.
[[nodiscard]] bool SaveNotesCtl(const QString& fileName, const TNoteControl& record);

// The kind of a file in a note set's folders, by its name: 1 to 6 for a
// name of the letter G, H, T, N, I or M (either case) and five digits
// (kinds 1 to 4 only without an extension), 7 for "Replace.Lst", 8 for a
// TrueType font file, 0 for anything else. The folder part is ignored.
int NoteFileType(const QString& fileName);
