#pragma once
// The program services of the common unit that reach the module catalogue,
// the engine or the windows: a module's updated header taken into the
// catalogue, documents and folders opened with the desktop, a module's
// pictures, media files and read-me, the free-space label and the engine's
// error box. (Its headless services are in core/Common.h, its form look in
// core/FormDefaults.h.) GUI thread only.

#include <QString>
#include <cstdint>

class TStaticText;

// Loads the module's header from its folder again and brings its catalogue
// entry up to date (the entry keeps the abbreviation it was found by). False,
// logged, when the catalogue does not know the module or its header does not
// load.
bool UpDateConfiguration(const QString& abbreviation, int rebuild);

// Opens a document with the program the desktop associates with it. A path
// beginning "?:" is looked for below the root of every mounted volume. The
// path is handed over as one file address; nothing in it is run as a
// command. A missing file is ignored.
void LinkToDocument(const QString& path);
// Opens a folder, file or web address (http, https) with the desktop; other
// kinds of address are refused.
void LinkToWindowsExplorer(const QString& path);

// Picture n of a module: its notes control folder + "i" + five digits (no
// extension) when a file of that name with any extension exists; else empty.
QString GetImagePath(uint8_t noteType, int32_t notePtr, int32_t number);
// Media file n: the first (sorted) file "m" + five digits + "." + any
// extension in the notes control folder; else empty.
QString GetMultiMediaPath(uint8_t noteType, int32_t notePtr, int32_t number);
// The picture of the diagnostics: number 193 of the maps module of the
// user's language ("Map" + language), else of "MapENG", else picture 193 of
// the first image module; else ntUndefined and -1.
void GetTestImage(uint8_t& noteType, int32_t& notePtr, int32_t& number);

// The read-me of the module a list line names by its first token: its notes
// control folder + abbreviation + ".doc", else "Copyrite.Dat" there; empty
// when neither exists.
QString SetUpReadMe(const QString& listLine);
// Shows that read-me with the copyright and the licence (message 339) in
// the text viewer.
void ShowModuleReadme(const QString& listLine);

// caption + " " + the free MB of the path's volume + " MB" in the label;
// returns the MB.
int32_t ShowFreeSpace(TStaticText* label, const QString& caption, const QString& path);

// The engine's error box: text + " - Dll Error Message <" + the word the
// last search stopped at + ">", captioned "Window's Error".
void WinError(const QString& text);
