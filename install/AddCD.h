#pragma once
// Supplementary material: a medium (or a folder) carrying extra module
// archives, marked by the file "QelOwner.Id" at its root, whose text
// describes the material. Its archives are listed with their titles and
// sizes and installed into the shared data folder. Media are the mounted
// volumes (platform/ProgramEnvironment.h). Headless; GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

// The marker file at the root of a supplementary medium.
QString SupplementaryMarker();

// One archive of the source folder, or its audio Bible.
struct TSupplementaryItem {
  QString text;         // the archive's title, or its first volume's name
  QString firstVolume;  // full path of the ".101" or ".801" volume
  int64_t size = 0;     // bytes of the first and every following numbered volume
  bool audioBible = false;
};

// The room an audio Bible is given: 350 MB.
constexpr int64_t kSupplementaryAudioBibleBytes = 367001600;

// The audio Bible is searched anew; True when the one found is the medium's
// ("Audio" at the root of `folder`).
bool SupplementaryAudioBible(const QString& folder);

// The archives of the folder in directory order: each ".101" or ".801"
// starts one; the next files with a numeric extension add their length to
// it. Sorted by text.
std::vector<TSupplementaryItem> SupplementaryItems(const QString& folder);

// The roots of the mounted volumes holding the marker, in the system's
// order. Copies of the marker in the program, user and shared data folders
// are deleted first (they would make those folders look like a medium).
QStringList FindSupplementaryMedia();

// The folder an item is installed into: its name is the first word of its
// text without a volume extension; SDPath + name + "/".
QString SupplementaryTarget(const TSupplementaryItem& item);

// Installs one item into SDPath: refused (error 55) when the item's name is
// no module name (a title record naming "../.." would reach outside the
// shared data folder), and (error 136) when the shared
// folder's drive has less free space than the item's size; a failed
// install shows error 55 (an audio Bible that could not be copied error
// 48). The archive's volumes are left where they are; an installed module
// is registered in the catalogue (RegisterInstalledArchive). True when it
// was installed.
bool InstallSupplementaryItem(const TSupplementaryItem& item);
