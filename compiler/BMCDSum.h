#pragma once
// "CD Summary" (tool 3): the inventory of a distribution medium's image
// before it is mastered. The source folder holds "Bible..." folders
// ("BibleLnd" aside) with module folders, note-set map files ("name.Map")
// and version batch files ("_name.Bat"). For every module it writes the
// header data and a quality band, flags missing and redundant Index.Dat
// files, deletes empty module folders (nothing else on the image changes)
// and writes:
//   Summary.Txt   in the destination folder: the blocks of each Bible
//                 folder, the modules by compile date, the obsolete DOS
//                 ASCII modules;
//   Modules.Lst   in the user data folder: code name, abbreviation, title;
//   Summary2.Txt  in the user data folder: quoted, comma-separated fields.
// Module blocks and the compile-date list are ordered by the compile date
// (yyyy/mm/dd). Headers are read, never rewritten or moved. GUI thread only
// (the tool logs to the shown SystemTools).

#include <QString>
#include <QStringList>
#include <cstdint>

// Characters 1-4, "/", 5-6, "/", 7-8 of a yyyymmdd text.
QString FmtDate(const QString& text);
// The compiler version number as four dotted pairs without leading zeros
// (1020000 gives "10.20.00.00").
QString FmtToolsVersion(int32_t number);
// The quality band of a module compiled with `errors` errors.
QString ModuleQuality(int32_t errors, const QString& author, int32_t compilerVersion);

// Tool 3 over the source folder; False when Summary.Txt cannot be written.
[[nodiscard]] bool CreateConfigurationSummary();

// Registers tool 3 with the tool catalogue.
void InitialBMCDSum();
