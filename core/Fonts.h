#pragma once
// The program's TrueType fonts. Fonts a module brings are first copied into
// the staging folder UDPath + "Fonts" (FontLoad); the next start moves them
// into the user's font folder (FontLoadIntoWindows) and registers each with
// the running program's font list, so it can be used at once. GUI thread
// only.

#include <QString>
#include <functional>

// The staging folder, with its trailing delimiter.
QString FontStagingFolder();

// ".ttf" and ".ttc" (any case).
bool IsTTFont(const QString& fileName);

// Copies the "*.tt?" files of the source folder into the target folder
// (created when missing) unless an identical copy is there. True when there
// was at least one font and every needed copy succeeded.
bool CopyTTFonts(const QString& sourceFolder, const QString& targetFolder);

// CopyTTFonts(folder, FontStagingFolder()).
bool FontLoad(const QString& sourceFolder);

// Moves every staged font into the user's font folder: a font already there,
// identical and not older, only leaves the staging folder; any other is
// copied there and registered, and leaves the staging folder once copied.
// A font that cannot be copied stays staged and is logged; the next start
// tries again. Nothing is ever copied through the command interpreter.
void FontLoadIntoWindows();

// Deletes the program folder's "Fonts" folder with its contents and the
// "*.ttf" files of the program and user data folders.
void DeleteQELFontDirectory();

// How a font file that has just been installed is made known to the running
// program (the windowed program registers it with its font database). With
// none installed nothing is registered.
using TFontRegistrar = std::function<void(const QString& fontFile)>;
void SetFontRegistrar(TFontRegistrar registrar);
