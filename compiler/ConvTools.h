#pragma once
// What the Conversion Tools dialog decides, without windows: its sixteen
// entries and the catalogue tool each runs, the modules each entry offers
// as input or output, the input/output pairs of a run, and what follows a
// run (the log to show, whether a multi-file run goes on).
//
// Reads the catalogue (BibleCtl) and the user data folder; GUI thread only.

#include <QString>
#include <QStringList>
#include <vector>

inline constexpr int kConversionEntryCount = 16;
// The entries the dialog treats apart.
inline constexpr int kConvertHtml = 0;
inline constexpr int kConvertBibleText = 1;
inline constexpr int kIndexEntriesFromList = 3;
inline constexpr int kCdSummary = 7;
inline constexpr int kCreateStrongsNoteSet = 13;
inline constexpr int kPrepareMessageFile = 15;

// The catalogue tool an entry runs (-1 outside 0..15).
int ConversionEntryTool(int entry);

// The list lines: the lines of the tool-names message for entries 0..12
// (entry 5 shown as "Autoformat an Entire Noteset"), then the Strong's
// entries and, at the developer level only, the message file entry.
QStringList ConversionToolLines();

// The choices an entry offers in its input and output boxes (modules of the
// catalogue, by abbreviation); an empty list where the box takes a history.
struct TConversionChoices {
  QStringList input;
  QStringList output;
};
TConversionChoices ConversionChoices(int entry);

// One file pair of a run.
struct TConversionPair {
  QString input;
  QString output;
};

// Entry 0 reads its input as a file pattern: every matching file gives the
// pair (input folder + name, output folder + name without extension +
// output extension). Other entries, or no match: the one pair of the boxes.
std::vector<TConversionPair> ConversionPairs(int entry, const QString& input, const QString& output);

// What follows a tool's run for an entry (the run's logs are in the user
// data folder).
struct TConversionOutcome {
  bool goOn = true;          // False stops a multi-file run
  QString showFile;          // a file to open in the editor (empty: none)
  bool deleteShown = false;  // the file goes once it is shown
  QString attachModule;      // the note set the shown file belongs to
};
// Entry 0 moves the converter's "html.log" lines under a "*" + input line
// into `htmlLog`; the other entries hand over the error log.
TConversionOutcome AfterConversionRun(int entry, const QString& input, QStringList& htmlLog);
