#pragma once
// The two screen readers the program knows by name, JAWS and Window-Eyes,
// and what it does for them: it finds them by their top-level windows (the
// desktop's windows, Platform::TopLevelWindows), tells JAWS how to treat the
// program's window classes by writing a configuration file "<program>.Jcf"
// into every JAWS settings folder, moves the JAWS key-override files shipped
// in the Icons folder into place, and trims the paragraph marks of note text
// that a reader would read aloud as empty lines.
//
// The flags found here are the ones of core/ShellServices.h
// (IsJawsScreenReader, IsWindowEyesScreenReader, IsScreenReader); a screen
// reader the system's accessibility layer serves counts as "some other"
// reader there. The unit sits beside the text windows because the note
// display prepares its text with PrepareRTFTextForScreenReader.
//
// Files are written with the safe save; a folder that cannot be written is
// reported and passed over. GUI thread only (the window list is the
// desktop's).

#include <QString>
#include <QStringList>
#include <cstdint>

// How a screen reader is found: the class and caption of its window.
// Detection may replace them by those of the window actually found.
struct TScreenReaderIdentity {
  QString className;
  QString title;
};
// JAWS: "JFWUI2" / "JAWS"; Window-Eyes: "GWMExternalControl" /
// "External Control", until detection changes them.
TScreenReaderIdentity& JawsIdentity();
TScreenReaderIdentity& WindowEyesIdentity();

// Detects both readers and records the flags (SetScreenReadersDetected); the
// flag argument has no effect (phase 1 passes 0, the module scan 1).
void InitialJaws(int flag);

// True when a window of that class and caption exists, or else when some
// window's "class caption" holds the title (case ignored) and is not a
// window showing this unit's source file; that window's class and caption
// then replace the identity's. The flag has no effect.
bool InitialScreenReader(int flag, QString& className, QString& title);

// The configuration file's lines: "[WindowClasses]", the 40 pairs, then the
// edit-control, Braille and off-screen-model options.
QStringList BuildJawsControlFile();

// The folders that receive the configuration file, each with a trailing
// delimiter, sorted (case ignored); empty unless the JAWS window exists.
// Every language folder of every JAWS version under the application-data
// folder's "Freedom Scientific/Jaws/<version>/Settings/", then every
// sub-folder except "mrgtemp" of the "Settings" folder beside the running
// JAWS program.
QStringList JawsSettingsDirectories();

// Writes "<folder><programName>.Jcf" into every settings folder whose file
// does not already hold the built text; logs each file written and reports
// each that could not be. True when at least one file was written.
bool SetupJawsClasses(const QString& programName);

// Moves the key-override files "<folder><programName>.*" into the program
// folder (HDPath) while JAWS runs, deleting each from `folder` while every
// copy so far has worked; without JAWS deletes them from both places.
// False when a copy failed.
bool MoveQelControlKeyOverrides(const QString& programName, const QString& folder);

// Readies display RTF paragraphs for a screen reader, in place, from the
// last to the first: a paragraph ending in "\par " loses that ending; else a
// short one (under 100 characters) whose first token is the control word
// "\par" loses that word with its delimiter. No entry is added or removed.
void PrepareRTFTextForScreenReader(QStringList& lines);

// The full path of the program that owns a top-level window (its handle in
// the window list); empty when the window is gone or the path is unknown.
QString GetProcessNameFromWnd(uint64_t window);

// The caret's blink rate is the system's; nothing to do.
void SetBlinkingCursorRate();
