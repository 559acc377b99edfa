#pragma once
// Tool 11, "Convert Text": a developer's switchboard. A keyword in the name
// of the current desktop picks a one-off converter:
//
//   "Fix Greek"            AddAccentsToGreekLexicon
//   "Interlinear Old"      ConvertHebrewInterlinearWords (converters/CnvtInt.h)
//   "Commentary (Spanish)" ConvertDorvekSpanish
//
// (first match in this order); then the archives dropped in the archive
// drop folder are always sorted into the work folder's "x/", "y/" and "z/".
// All folders are developer settings (converters/DevFolders.h). The tool
// that inserted trace calls into the program's own old source files has no
// meaning for this program and is not offered.
//
// Reads the catalogue and the note store and writes files: GUI thread only.

#include <QString>
#include <QStringList>
#include <functional>

// Runs the converter the desktop name picks, then sorts the archives.
// Always True.
bool ConvertText(const QString& desktopName);

// Copies every "*.801" archive of the archive drop folder, by the name P
// before its extension, into the work folder's "x/" when a module "_" + P is
// installed, else into "y/" when P is, else into "z/".
void SortDroppedArchives();

// The accented Greek words of the Strong's Greek table
// (ModuleSourceFolder + "eng/_GrkEng00/Strongs.CSV") put into the
// transliterated lexicon export (DeveloperWorkFolder +
// "aa/_Strong_Greek.Exp"): writes "Eng/_GrkEng00/Strongs.txt", the changed
// export "aa/_Strong_Greek.Txt" and the sorted reports "aa/Errors.txt".
void AddAccentsToGreekLexicon();

// `a` with "*" inserted before its first character that differs from `b`,
// or appended when they differ only in length.
QString FlagDifference(const QString& a, const QString& b);

// Lists the notes of the commentary's English and Spanish exports
// (DeveloperWorkFolder + "aa/_Dorvek.Exp", "aa/_DorvekSpa.Exp") that only one
// of them has, or whose italic counts differ, into "aa/Errors.Txt".
void ConvertDorvekSpanish();

// The desktop name the main window shows; the start installs it (empty
// without it).
std::function<QString()>& CurrentDesktopNameProvider();

// Registers tool 11. The start calls it.
void InitialBMCnvTxt();
