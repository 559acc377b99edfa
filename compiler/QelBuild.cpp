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
// into the working folder for that, since the builder writes its lists
// beside the notes. Tools.Log and Tools.Err go to the user data folder
// (default: a "qelbuild" folder in the system's temporary folder), which is
// also the working folder unless one is given.
//
// Nobody is there to answer the compiler's questions: each is printed and
// refused, so a module the program would refuse at start-up (more errors
// than it accepts) is not compiled. With --if-missing a module that is there
// already counts as built only when the program would accept it and it
// reads back. A failed build leaves an installed module as it was and a
// destination folder it made removed again; the errors it logged are
// counted and the first of them printed.
//
// A source folder or definition that is not there is named on the console
// and in Tools.Err.
//
// SIGTERM, SIGINT or SIGHUP stop the build at its next check, as a Cancel
// does: the work folder goes, an installed module stays as it was, and the
// build ends as one that failed. A build that could not clean up (killed
// outright) leaves its work folder, which the next build replaces.
//
// Exit code 0 when the module was compiled without errors (or, with
// --if-missing, was there already), 1 when the build failed, 2 for a wrong
// command line, 3 when the module was compiled but the build found errors
// (they are recorded in its Version.Dat, and a module with more than ten is
// refused by the program).

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

#include "compiler/BMBldMod.h"
#include "compiler/SystemTools.h"
#include "core/Common.h"
#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/WinSys.h"
#include "modules/BibleDat.h"
#include "modules/VersionFormat.h"
#include "platform/Boxes.h"
#include "platform/TerminationSignals.h"

namespace {

// The exit codes.
constexpr int kBuilt = 0;
constexpr int kFailed = 1;
constexpr int kWrongCommandLine = 2;
constexpr int kBuiltWithErrors = 3;

int Usage() {
  std::fprintf(stderr,
               "usage: qelbuild [--if-missing] [--notes] [--user-data <folder>] [--working <folder>] "
               "<source folder> <destination folder> [<module name>]\n"
               "exit status: 0 compiled, 1 not compiled, 2 wrong command line, "
               "3 compiled with errors (recorded in the module)\n");
  return kWrongCommandLine;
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

// A module that is there already and that the program would take: it
// reads back and records no more errors than the start-up accepts.
bool IsAcceptedModule(const QString& folder) {
  if (!IsBinaryModule(folder) || !File_Exists(folder + QStringLiteral("Version.Dat"))) return false;
  TDBControl header;
  if (!header.VersionLoad(folder, folder) || !QualityCheck(header.StdInt(VersionFormat::kErrorCount)))
    return false;
  QString fault;
  return ModuleReadsBack(folder, fault);
}

QString Counted(int32_t count, const char* what) {
  return QString::number(count) + QLatin1Char(' ') + QLatin1String(what) + (count == 1 ? "" : "s");
}

void PrintProblems(const TLoggedProblems& problems) {
  for (const QString& line : problems.firstErrors.mid(0, 5)) std::fprintf(stderr, "  %s\n", qPrintable(line));
  if (problems.errors > 5) std::fprintf(stderr, "  ...\n");
}

// The folders of `path` that do not exist yet, the deepest first.
QStringList MissingFolders(const QString& path) {
  QStringList missing;
  for (QString folder = QDir::cleanPath(path); !folder.isEmpty() && !QFileInfo::exists(folder);) {
    missing << folder;
    const QString parent = QFileInfo(folder).path();
    if (parent == folder) break;
    folder = parent;
  }
  return missing;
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
  const QString name = positional.size() == 3 ? positional[2] : QFileInfo(destination.chopped(1)).fileName();
  if (ifMissing && IsAcceptedModule(destination)) {
    std::printf("qelbuild: %s is built already\n", qPrintable(destination));
    return kBuilt;
  }
  const QStringList madeFolders = MissingFolders(destination);
  if (!QDir().mkpath(destination) || !QDir().mkpath(userData)) {
    std::fprintf(stderr, "qelbuild: cannot create %s or %s\n", qPrintable(destination), qPrintable(userData));
    return kFailed;
  }
  UDPath = AsFolder(userData);
  // The build's work files (the notes' build text among them) stay in a
  // folder of this run, never in the shared temporary folder.
  if (working.isEmpty()) working = UDPath;

  if (notes && QFileInfo(source).isDir()) {
    // The note set is built from a copy, so the sources stay as they are
    // (a folder that is not there is named by the build).
    const QString copy = AsFolder(working) + name + QStringLiteral("-notes/");
    QDir(copy).removeRecursively();
    if (!CopyTree(source, copy)) {
      std::fprintf(stderr, "qelbuild: cannot copy %s into %s\n", qPrintable(source), qPrintable(copy));
      return kFailed;
    }
    source = copy;
  }
  Platform::UnattendedBoxes boxes;
  const Platform::ScopedBoxSeam unattended(&boxes);
  // No event loop runs during the build: the build asks for the signal
  // itself at each of its checks.
  Platform::InstallTerminationRequest([] {});
  SystemToolsHooks().stopRequested = [] { return Platform::TerminationRequested(); };
  TLoggedProblems problems;
  const bool built =
      BuildModuleWithFolders(TToolPaths{source, destination, working, source, name}, notes, &problems);
  SystemToolsHooks().stopRequested = nullptr;
  const QString counts =
      Counted(problems.errors, "error") + QStringLiteral(", ") + Counted(problems.warnings, "warning");
  if (!built) {
    // A folder made for this build goes again; rmdir leaves one that is not empty.
    for (const QString& folder : madeFolders) QDir().rmdir(folder);
    if (Platform::TerminationRequested()) std::fprintf(stderr, "qelbuild: stopped by a termination signal\n");
    std::fprintf(stderr, "qelbuild: %s was not compiled: %s (all in %sTools.Err)%s\n", qPrintable(name),
                 qPrintable(counts), qPrintable(UDPath), problems.errors > 0 ? "; the first:" : "");
    PrintProblems(problems);
    return kFailed;
  }
  std::printf("qelbuild: %s compiled into %s\n", qPrintable(name), qPrintable(destination));
  if (problems.errors + problems.warnings > 0) {
    std::fprintf(stderr, "qelbuild: %s (all in %sTools.Err)%s\n", qPrintable(counts), qPrintable(UDPath),
                 problems.errors > 0 ? "; the first:" : "");
    PrintProblems(problems);
  }
  TDBControl header;
  const int32_t recorded =
      header.VersionLoad(destination, destination) ? header.StdInt(VersionFormat::kErrorCount) : 0;
  if (problems.errors > 0 || recorded > 0) {
    std::fprintf(stderr, "qelbuild: %s was compiled with errors; the module records %d\n", qPrintable(name),
                 static_cast<int>(recorded));
    return kBuiltWithErrors;
  }
  return kBuilt;
}
