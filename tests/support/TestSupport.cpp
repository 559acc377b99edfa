/*
 * Finds the folders and tools the tests use, runs external programs, and compiles modules for
 * tests that need them. Apart from CompiledKjv, which forwards to an overload declared elsewhere,
 * the module functions describe their inputs and a build step in a TModuleRecipe and pass it to
 * CompiledModules with an output folder. A build step reports by string: empty means success,
 * anything else is the failure text. The source folder, output folder and tool paths are macros
 * fixed when the tests are built.
 */
#include "tests/support/TestSupport.h"

#include "tests/support/CompiledKjv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace TestSupport {

QString SourceDir() {
  return QStringLiteral(QEL_SOURCE_DIR);
}

QString ShippedMessagesFile() {
  return SourceDir() + QStringLiteral("/data/Messages.Eng");
}

// QEL_SHARED_DATA wins over the folder beside the sources, and there is no fallback to the latter
// when the variable names a folder without the data. The presence of kjv.plain.tsv alone decides;
// without it the result is empty, which callers can test for.
QString SharedDataDir() {
  const QString fromEnv = qEnvironmentVariable("QEL_SHARED_DATA");
  const QString dir = fromEnv.isEmpty() ? SourceDir() + QStringLiteral("/../shared/data") : fromEnv;
  return QFileInfo::exists(dir + QStringLiteral("/kjv.plain.tsv")) ? QDir(dir).absolutePath() : QString();
}

// Missing parent folders are created too, so a nested name such as "compiled/KJVS" works, and an
// existing folder is kept with its contents.
QString OutputDir(const QString& subfolder) {
  const QString dir =
      QStringLiteral(QEL_TEST_OUTPUT_DIR) + (subfolder.isEmpty() ? QString() : QLatin1Char('/') + subfolder);
  QDir().mkpath(dir);
  return dir;
}

// The images are written beside the PDF. An empty list means that pdftoppm is missing, failed or
// ran longer than a minute.
QStringList PdfPagesAsPngs(const QString& pdf, const QString& stem, int dpi) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) return {};
  const QString folder = QFileInfo(pdf).absolutePath();
  const QString pattern = stem + QStringLiteral("-*.png");
  // Pages of an earlier run must go first: if that run made five pages and this one makes three,
  // the listing below would still return pages four and five. The pattern also matches longer
  // stems, so "a" would remove "a-b-1.png"; stems sharing a folder must not extend each other with
  // a hyphen.
  for (const QString& old : QDir(folder).entryList({pattern})) QFile::remove(folder + QLatin1Char('/') + old);
  QProcess run;
  run.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                         pdf, folder + QLatin1Char('/') + stem});
  if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
    return {};
  QStringList pages;
  // pdftoppm pads page numbers to equal width, so sorting by name gives page order.
  for (const QString& page : QDir(folder).entryList({pattern}, QDir::Files, QDir::Name))
    pages << folder + QLatin1Char('/') + page;
  return pages;
}

QString CompiledKjv(QString& error) {
  return CompiledKjv(QelBuildProgram(), SourceDir(), OutputDir(QStringLiteral("kjv")), error);
}

// One conversion yields the sources of two modules, WEB and WEBDC, and each is then compiled on
// its own. The result is the folder that holds both, not a module's own folder as in the functions
// below.
QString CompiledWeb(QString& error) {
  const QString data = SharedDataDir();
  const TModuleRecipe recipe{
      {QStringLiteral("scripts/convert_bible.py"), data + QStringLiteral("/web.markup.tsv"),
       data + QStringLiteral("/web.intro.tsv")},
      [&](const QString& folder) {
        QProcess convert;
        // Merged so that a Python traceback on standard error ends up in the failure text.
        convert.setProcessChannelMode(QProcess::MergedChannels);
        convert.start(
            QStringLiteral("python3"),
            {SourceDir() + QStringLiteral("/scripts/convert_bible.py"), QStringLiteral("web"),
             QStringLiteral("--data"), data, QStringLiteral("--out"), folder + QStringLiteral("/src/WEB"),
             QStringLiteral("--name"), QStringLiteral("WEB"), QStringLiteral("--title"),
             QStringLiteral("World English Bible"), QStringLiteral("--language"), QStringLiteral("ENG"),
             QStringLiteral("--deuterocanon"), QStringLiteral("WEBDC")});
        if (!convert.waitForFinished(10 * 60 * 1000) || convert.exitStatus() != QProcess::NormalExit ||
            convert.exitCode() != 0)
          return QStringLiteral("convert_bible.py failed: ") + QString::fromLocal8Bit(convert.readAll());
        // The converter is told only src/WEB as its output, so the loop relies on it putting the
        // WEBDC sources beside that folder. The first failing module ends the build step.
        for (const QString& name : {QStringLiteral("WEB"), QStringLiteral("WEBDC")}) {
          const QString failed =
              RunQelBuild(QelBuildProgram(),
                          {folder + QStringLiteral("/src/") + name, folder + QLatin1Char('/') + name, name},
                          folder + QStringLiteral("/log"));
          if (!failed.isEmpty()) return failed;
        }
        return QString();
      }};
  return CompiledModules(SourceDir(), OutputDir(QStringLiteral("web")), recipe, error);
}

namespace {

// The module `name` compiled from the sources in `source` (relative to the
// source folder), with qelbuild's `options` before its folders.
QString CompiledModule(const QString& source, const QString& name, const QStringList& options,
                       QString& error) {
  // The build step captures the parameters by reference, so the recipe may only be used while this
  // call runs.
  const TModuleRecipe recipe{{source}, [&](const QString& folder) {
                               return RunQelBuild(
                                   QelBuildProgram(),
                                   options + QStringList{SourceDir() + QLatin1Char('/') + source,
                                                         folder + QLatin1Char('/') + name, name},
                                   folder + QStringLiteral("/log"));
                             }};
  const QString folder =
      CompiledModules(SourceDir(), OutputDir(QStringLiteral("compiled/") + name), recipe, error);
  // The name is appended without a separator, so CompiledModules has to return a folder ending in
  // a slash. An empty result stays empty to signal failure, with the reason left to error.
  return folder.isEmpty() ? folder : folder + name + QLatin1Char('/');
}

}  // namespace

// Differs from CompiledBundledBible only in passing --notes to qelbuild.
QString CompiledNoteSet(const QString& name, QString& error) {
  return CompiledModule(QStringLiteral("data/modules/") + name, name, {QStringLiteral("--notes")}, error);
}

QString CompiledBundledBible(const QString& name, QString& error) {
  return CompiledModule(QStringLiteral("data/modules/") + name, name, {}, error);
}

// Builds a reduced KJV under the name KJVS: the files listed in whole keep their text, and in the
// others each verse shrinks to one word. Chapter and verse numbers are untouched, so references
// still resolve as in the full text.
QString CompiledKjvSample(QString& error) {
  const QString kjv = SourceDir() + QStringLiteral("/data/modules/KJV/");
  const TModuleRecipe recipe{
      {QStringLiteral("data/modules/KJV")}, [&](const QString& folder) {
        const QString source = folder + QStringLiteral("/src/");
        QDir().mkpath(source);
        const QStringList whole = {QStringLiteral("Ob"), QStringLiteral("3Jo"), QStringLiteral("Jude"),
                                   QStringLiteral("Books.Inp"), QStringLiteral("Copyrite.Dat")};
        for (const QString& name : QDir(kjv).entryList(QDir::Files)) {
          QByteArray text = ReadAll(kjv + name);
          QString target = name;
          if (name == QLatin1String("KJV.Def")) {
            target = QStringLiteral("KJVS.Def");
            // Both replacements need the exact wording of KJV.Def and change nothing if it
            // differs. The line end in the first keeps it from matching a longer title that merely
            // begins with KJV.
            text.replace("ModuleShortTitle KJV\n", "ModuleShortTitle KJVS\n");
            text.replace("ModuleTitle \"King James Version\"", "ModuleTitle \"King James Version (sample)\"");
          } else if (!whole.contains(name)) {
            // Each line is "chapter:verse text": the text becomes one word.
            static const QRegularExpression verse(QStringLiteral("^(\\x{feff}?\\d+:\\d+) .*$"),
                                                  QRegularExpression::MultilineOption);
            // "1:1 In the beginning" becomes "1:1 Word". The optional byte order mark belongs to
            // the captured group; without it the first line of a marked file would not match and
            // would keep its full text. Lines without a chapter and verse number pass unchanged.
            text = QString::fromUtf8(text).replace(verse, QStringLiteral("\\1 Word")).toUtf8();
          }
          if (!WriteAll(source + target, text)) return QStringLiteral("cannot write ") + source + target;
        }
        return RunQelBuild(QelBuildProgram(),
                           {source, folder + QStringLiteral("/KJVS"), QStringLiteral("KJVS")},
                           folder + QStringLiteral("/log"));
      }};
  const QString folder =
      CompiledModules(SourceDir(), OutputDir(QStringLiteral("compiled/KJVS")), recipe, error);
  return folder.isEmpty() ? folder : folder + QStringLiteral("KJVS/");
}

QString QelBuildProgram() {
  return QStringLiteral(QEL_QELBUILD);
}

QString QelSquashProgram() {
  return QStringLiteral(QEL_QELSQUASH);
}

QString QelIconsProgram() {
  return QStringLiteral(QEL_QELICONS);
}

// Returns the program's exit code, or -1 if it did not start, crashed or outlasted waitMs. The
// output is filled in either way with what had arrived by then, both channels together.
int RunProgram(const QString& program, const QStringList& arguments, int waitMs, QString& output) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  const bool ended = process.waitForFinished(waitMs);
  output = QString::fromLocal8Bit(process.readAll());
  return ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Replaces any existing content. A short write counts as failure, as does a folder that does not
// exist, since none is created here.
bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(bytes) == bytes.size();
}

}  // namespace TestSupport
