// qelbuild: compiles a module from its definition and book sources into a
// module folder, without the workstation's windows. The run script uses it
// to build the bundled King James Version and Strong's lexicons on first use.
//
//   qelbuild [--if-missing] [--notes] [--user-data <folder>] [--working <folder>]
//            <source folder> <destination folder> [<module name>]
//
// The module name defaults to the destination folder's name; the definition
// is <source folder>/<module name>.Def. With --notes the source folder holds
// a note set (the definition and the set's numbered note folders), which the
// notes module builder turns into the build text first; the set is copied
// into the working folder (else the user data folder) for that, since the
// builder writes its lists beside the notes. Tools.Log and Tools.Err go to the user data folder
// (default: a "qelbuild" folder in the system's temporary folder). Exit code
// 0 when the module was compiled (or, with --if-missing, was there already),
// 1 when the build failed, 2 for a wrong command line.

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

#include "compiler/BMBldMod.h"
#include "compiler/SystemTools.h"
#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/WinSys.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: qelbuild [--if-missing] [--notes] [--user-data <folder>] [--working <folder>] "
               "<source folder> <destination folder> [<module name>]\n");
  return 2;
}

QString AsFolder(const QString& path) {
  QString folder = QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath());
  if (!folder.endsWith(PathDelimiter)) folder += PathDelimiter;
  return folder;
}

// Copies the files of a folder tree; False when one could not be copied.
bool CopyTree(const QString& from, const QString& to) {
  QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    const QString target = to + path.mid(from.size());
    QFile::remove(target);
    if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(path, target)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList arguments = QCoreApplication::arguments().mid(1);
  bool ifMissing = false;
  bool notes = false;
  QString userData = QDir::tempPath() + QStringLiteral("/qelbuild");
  QString working;
  QStringList positional;
  for (int i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QLatin1String("--if-missing")) {
      ifMissing = true;
    } else if (argument == QLatin1String("--notes")) {
      notes = true;
    } else if (argument == QLatin1String("--user-data") && i + 1 < arguments.size()) {
      userData = arguments[++i];
    } else if (argument == QLatin1String("--working") && i + 1 < arguments.size()) {
      working = arguments[++i];
    } else if (argument.startsWith(QLatin1String("--"))) {
      return Usage();
    } else {
      positional << argument;
    }
  }
  if (positional.size() < 2 || positional.size() > 3) return Usage();

  QString source = AsFolder(positional[0]);
  const QString destination = AsFolder(positional[1]);
  const QString name =
      positional.size() == 3 ? positional[2] : QFileInfo(destination.chopped(1)).fileName();
  if (ifMissing && IsBinaryModule(destination) && File_Exists(destination + QStringLiteral("Version.Dat"))) {
    std::printf("qelbuild: %s is built already\n", qPrintable(destination));
    return 0;
  }
  if (!QDir().mkpath(destination) || !QDir().mkpath(userData)) {
    std::fprintf(stderr, "qelbuild: cannot create %s or %s\n", qPrintable(destination), qPrintable(userData));
    return 1;
  }
  UDPath = AsFolder(userData);

  if (notes) {
    // The note set is built from a copy, so the sources stay as they are.
    const QString copy = (working.isEmpty() ? UDPath : AsFolder(working)) + name + QStringLiteral("-notes/");
    QDir(copy).removeRecursively();
    if (!CopyTree(source, copy)) {
      std::fprintf(stderr, "qelbuild: cannot copy %s into %s\n", qPrintable(source), qPrintable(copy));
      return 1;
    }
    source = copy;
  }
  const bool built = BuildModuleWithFolders(TToolPaths{source, destination, working, source, name}, notes);
  if (!built) {
    std::fprintf(stderr, "qelbuild: %s was not compiled; see %sTools.Err\n", qPrintable(name), qPrintable(UDPath));
    return 1;
  }
  std::printf("qelbuild: %s compiled into %s\n", qPrintable(name), qPrintable(destination));
  return 0;
}
