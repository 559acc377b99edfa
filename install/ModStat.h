#pragma once
// Module status: the installed compiled modules compared with the module
// list "Internet.Lst" of the shared data folder, which names every module
// that can be downloaded with its date.
//
// A list line holds blank-separated fields (a field with blanks in double
// quotes): 1 the abbreviation, optionally followed inside the quotes by the
// download name (else the download name is the abbreviation); 2 the date
// "yyyy/mm/dd"; 3 the title; 4 the size text; 5 optionally the download
// base address. A line without a base takes the previous line's; before any
// line gives one the default base is used.
//
// Headless; reads the module catalogue. GUI thread only.

#include <QString>
#include <QStringList>
#include <vector>

// SDPath + "Internet.Lst" exists.
bool IsModuleListFile();

// 0 for equal texts; otherwise the dates with every "/" read as "0"
// ("2005/01/01" reads 2005001001) and date1 - date2, except that a
// difference of 1 counts as 0 when date2 is below 2005/01/01. A date that is
// no number is reported without stopping (naming the module and both dates)
// and gives 0.
int CompareYYYYMMDD(const QString& abbreviation, const QString& date1, const QString& date2);

struct TModuleListEntry {
  QString abbreviation;
  QString downloadName;  // the abbreviation when the line names none
  QString date;
  QString title;
  QString size;
  QString base;
};

// The download base used before any line gives one: the setting
// "ModuleDownloadAddress", else the program's own download address.
QString DefaultModuleDownloadBase();

// Reads one line; `base` is the base in force, in and out.
TModuleListEntry ParseModuleListLine(const QString& line, QString& base);

// The line as it is kept while the dialog is open: "abbreviation
// [download name]" in quotes, the date, then title, size and base each in
// quotes, all separated by blanks.
QString ModuleListNormalForm(const TModuleListEntry& entry);

// The download of a kept line: base + (download name or abbreviation) +
// ".exe", all in lower case.
QString ModuleDownloadAddress(const QString& normalLine);

// Opens the download of a kept line through the desktop, only when its
// address is an https address; any other is reported and left alone. True
// when it was handed to the desktop.
bool OpenModuleDownload(const QString& normalLine);

// Modules for which no update, new-module or unused entry is ever shown
// (compared as abbreviations): "Greek", "Hebrew" and "Themes", and the
// blank-separated abbreviations of the setting "ModuleStatusExclusions".
bool IsExcludedModule(const QString& abbreviation);

struct TStatusItem {
  QString text;
  int line = -1;  // the list line the item came from; -1 for none
};

struct TModuleStatusLists {
  QStringList lines;  // the list's lines in normal form
  std::vector<TStatusItem> installed, toUpdate, newModules, internetToUpdate, unused;
};

// Fills the five lists from the catalogue (compiled modules of the Greek,
// Hebrew, topics, notes and Bible kinds) and the module list. At the
// developer level the modules the list does not mention and that lie
// outside the program, shared and user data folders go into `unused`, and
// UDPath + "Modules.Lst" is written with the four comparison lists.
TModuleStatusLists FillModuleStatus(bool developer);

// The lines of the printed report. Captions: the form's, then those of the
// update, new, list-behind, unused and installed tabs.
QStringList ModuleStatusReport(const TModuleStatusLists& lists, const QString& caption,
                               const QStringList& tabCaptions);
