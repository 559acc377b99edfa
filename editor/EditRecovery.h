#pragma once
// Texts kept for the next start: when the program is asked to end from
// outside (a session ending, a signal) nobody may be there to answer the
// editor's "save changes?" question, and a note must not be written over
// unasked. An editor whose text changed then keeps the text in a file of
// its own in the folder "Recovered" of the user data folder and records in
// the list "Recovered.Lst" there what it was, so that the next start opens
// it in the editor on its note or file again.
//
// The list holds one line a text, its fields separated by a tab:
//   recovery file \t N (a note) or F (a file) \t note type \t module
//   abbreviation \t note number \t file name
// The recovery file is a name inside the folder; the file name comes last,
// so that it may hold a tab itself. A note's module is recorded by its
// abbreviation: its note pointer may change when the catalogue is rebuilt.
//
// Files are read and written with the program's own line-file routines;
// a failure is logged (StartupLog) and handed back for the caller to
// report. GUI thread only (the user data folder).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

struct TRecoveredEdit {
  QString recoveryFile;  // the file's name inside RecoveryFolder()
  bool isFile = false;
  uint8_t noteType = 15;  // ntUndefined
  QString module;         // the note's module by abbreviation
  int32_t noteNumber = -1;
  QString fileName;  // the edited file
};

// UDPath + "Recovered/", and the list in it.
QString RecoveryFolder();
QString RecoveryListPath();
QString RecoveryFilePath(const TRecoveredEdit& edit);

// One line of the list, and back; nothing for a line that is not one.
QString FormatRecoveredEdit(const TRecoveredEdit& edit);
std::optional<TRecoveredEdit> ParseRecoveredEdit(const QString& line);

// Writes the lines into a new recovery file (a free name made from the
// note's module and number, or the file's name, ending ".Txt" so that a
// load gives the text back unchanged) and adds the edit to the list;
// `edit.recoveryFile` is set. False when either could not be written: the
// reason, naming the file, is logged and put into `failure`.
[[nodiscard]] bool KeepForRecovery(TRecoveredEdit& edit, const QStringList& lines, QString& failure);

struct TRecoveryList {
  std::vector<TRecoveredEdit> edits;
  // Where a damaged list was set aside (empty when it was whole).
  QString setAside;
};
// Reads the list (none: empty). A list with a line that does not parse is
// set aside as "Recovered (damaged).Lst" in the folder, logged, and
// nothing of it is taken.
TRecoveryList ReadRecoveryList();

// The list is done with: deleted.
void ForgetRecoveryList();

// The kept text; nothing when its file cannot be read.
std::optional<QStringList> LoadRecoveredText(const TRecoveredEdit& edit);
