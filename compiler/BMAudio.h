#pragma once
// The "Create Audio Control File" tool: turns the timing list of an audio
// Bible recording (a text file, one verse a line: a reference and the time
// at which that verse starts in its chapter's recording) into the control
// file the audio Bible player reads. Both formats are described in
// doc/formats/AudioControlFile.md; the scrambler is study/DLLCrypt, shared
// with the player.
//
// References are read in the default Bible's versification (DefaultVersion).
// The tool runs inside the run context (SystemTools) and logs to it; every
// problem of the list is logged at level 3 and leaves no control file.
// GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Milliseconds of a time written minutes ":" seconds "." fraction ("0:03.5"
// gives 3500, "1:02" 62000; a lone "3.25" counts 3 as minutes: 180250); -1
// for a text holding anything but digits, ":" and ".". The fraction counts
// its first three digits, padded with "0" on the right.
int64_t ConvertTimeToMilliSeconds(const QString& text);

// The control values of a timing list's lines (AudioControlFileFormat::
// kValues of them) and the problems found, each as the tool logs it. The
// values are meaningless when a problem was found.
struct TAudioTimings {
  std::vector<int16_t> values;
  QStringList problems;
};
TAudioTimings ReadAudioTimings(const QStringList& lines);

// Tool 18: SourceFolder names the timing list, DestinationFolder the control
// file (a trailing delimiter is dropped from each, and stored back). True
// when the list had no problem and the file was written.
[[nodiscard]] bool CreateAudioControlFile();

// Registers tool 18 with the tool catalogue.
void InitialBMAudio();
