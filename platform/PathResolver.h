#pragma once
// File names keep the spelling the program gives them ("Text.Dat", "Bible.Ctl"),
// but a Linux file system compares names exactly. These helpers find the file
// that is really on disk, whatever its case, and turn the stored Windows form
// of a path ("Bible\Kjv\Text.Dat") into the local form.

#include <QString>

namespace Platform {

// Replaces every '\' by '/'. Drive letters and prefixes are left alone.
QString FromStoredPath(const QString& stored);

// Replaces every '/' by '\', for writing a path into one of our stored files.
QString ToStoredPath(const QString& local);

// Returns the path as it exists on disk when some spelling of it exists,
// matching each component case-insensitively from the first that does not
// exist as given. When nothing matches, the path comes back unchanged (after
// FromStoredPath), so a caller can still create the file with our spelling.
// When several entries of one folder differ only in case, the exact spelling
// wins, else the first in byte order.
QString ResolvePath(const QString& path);

// The local form of a path about to be created: its folder as found on disk,
// whatever its case (as far as it exists; folders still to be made keep the
// spelling given), and its last component spelt exactly as given.
QString ResolveForCreation(const QString& path);

// True when some spelling of the path exists (file or folder).
bool PathExistsAnyCase(const QString& path);

}  // namespace Platform
