// qelsquash: squashes pictures (or any file) into the ".Qel" form that
// picture windows and picture stories read, and expands them again, without
// the workstation's windows. Authors use it to prepare the pictures of a
// module or of the picture stories from a shell; the System Tools dialog's
// "Compress Images" does the same for a whole folder of ".Bmp" pictures.
//
//   qelsquash [--expand] [--out <folder>] <file>...
//
// Each file is written beside it (or into the --out folder) under its name
// up to the first full stop and ".Qel" (with --expand: ".Bmp"), the names the
// picture tools give. Unlike those tools, the source file is kept, so that an
// author's originals are not lost. A file that cannot be read, a squashed
// file that is damaged and an output that cannot be written are named on the
// console and the rest go on.
//
// Exit code 0 when every file was converted, 1 when any failed, 2 for a
// wrong command line.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <cstdio>

#include "compiler/BMImSqsh.h"
#include "core/DLLSqsh.h"

namespace {

constexpr int kConverted = 0;
constexpr int kFailed = 1;
constexpr int kWrongCommandLine = 2;

int Usage() {
  std::fprintf(stderr, "usage: qelsquash [--expand] [--out <folder>] <file>...\n");
  return kWrongCommandLine;
}

void Complain(const QString& file, const char* what) {
  std::fprintf(stderr, "qelsquash: %s: %s\n", qPrintable(QDir::toNativeSeparators(file)), what);
}

bool WriteWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile out(path);
  return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

bool Convert(const QString& input, const QString& folder, bool expand) {
  QFile in(input);
  if (!in.open(QIODevice::ReadOnly)) {
    Complain(input, "cannot be read");
    return false;
  }
  const QByteArray bytes = in.readAll();
  QByteArray result;
  if (expand) {
    TSquashFault fault = TSquashFault::None;
    const std::optional<QByteArray> plain = ExpandSquashedBytes(bytes, &fault);
    if (!plain) {
      Complain(input, fault == TSquashFault::Overflow ? "a block expands beyond its room"
                                                      : "is not a squashed file or is damaged");
      return false;
    }
    result = *plain;
  } else {
    result = SquashBytes(bytes);
  }
  const QString target =
      QDir(folder.isEmpty() ? QFileInfo(input).path() : folder)
          .filePath(SquashedName(QFileInfo(input).fileName(),
                                 expand ? QStringLiteral(".Bmp") : QStringLiteral(".Qel")));
  if (QFileInfo(target).canonicalFilePath() == QFileInfo(input).canonicalFilePath()) {
    Complain(input, "would be written over itself");
    return false;
  }
  if (!WriteWhole(target, result)) {
    Complain(target, "cannot be written");
    return false;
  }
  std::printf("%s -> %s\n", qPrintable(QDir::toNativeSeparators(input)),
              qPrintable(QDir::toNativeSeparators(target)));
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  QStringList arguments = QCoreApplication::arguments().mid(1);
  bool expand = false;
  QString folder;
  QStringList files;
  for (int i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QLatin1String("--expand")) {
      expand = true;
    } else if (argument == QLatin1String("--out")) {
      if (++i >= arguments.size()) return Usage();
      folder = arguments[i];
    } else if (argument.startsWith(QLatin1String("--"))) {
      return Usage();
    } else {
      files.append(argument);
    }
  }
  if (files.isEmpty()) return Usage();
  if (!folder.isEmpty() && !QDir().mkpath(folder)) {
    Complain(folder, "cannot be made");
    return kFailed;
  }
  bool allConverted = true;
  for (const QString& file : files) allConverted = Convert(file, folder, expand) && allConverted;
  return allConverted ? kConverted : kFailed;
}
