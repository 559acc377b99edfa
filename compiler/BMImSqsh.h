#pragma once
// The picture tools of the System Tools dialog: "Compress Images" squashes
// every ".Bmp" picture of the source folder into a ".Qel" file of the same
// folder, "Expand Images" turns every ".Qel" file back into a ".Bmp". The
// squashed file format and the single-file routines are core/DLLSqsh.h.
//
// A picture's new name is its name up to the first full stop and the new
// extension ("Map.big.Bmp" gives "Map.Qel"). Two pictures whose names give
// one new name are refused before anything is converted, so that neither
// is overwritten by the other.
//
// Both run inside the shown run context (SystemTools) and log to it. GUI
// thread only.

#include <QString>
#include <QStringList>

// The file name (without folder) a picture is renamed to: its name up to
// the first full stop, then `extension` (with its dot).
QString SquashedName(const QString& fileName, const QString& extension);

// Tool 5: every SourceFolder + "*.Bmp" into a ".Qel" (the picture deleted).
// Stops at the first failure, leaving that picture and the rest in place.
[[nodiscard]] bool CompressImages();

// Tool 7: every SourceFolder + "*.Qel" into a ".Bmp" (the ".Qel" deleted).
[[nodiscard]] bool ExpandImages();

// Registers tools 5 and 7 with the tool catalogue.
void InitialBMImSqsh();
