#pragma once
// Helpers shared by the test suites.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "tests/support/ProgramEnvironment.h"  // ProgramEnvironment, for the tests that start the program

namespace TestSupport {

// The project's source folder (for committed fixtures and default content).
QString SourceDir();

// The English message file the program ships (data/Messages.Eng).
QString ShippedMessagesFile();

// The folder of real texts beside the project, or empty when it is absent.
// Tests that need it skip with a clear message when it is empty.
QString SharedDataDir();

// A folder under the build tree where tests keep pictures and other output
// for people to look at; created on demand.
QString OutputDir(const QString& subfolder = QString());

// The bundled King James Version compiled (tests/support/CompiledKjv.h) and
// kept under OutputDir("kjv"); empty, with the reason in `error`, when it
// could not be built.
QString CompiledKjv(QString& error);
// A bundled note set (data/modules/<name>) compiled the same way, kept under
// OutputDir("compiled/<name>").
QString CompiledNoteSet(const QString& name, QString& error);
// A bundled Bible (data/modules/<name>) compiled the same way, kept under
// OutputDir("compiled/<name>").
QString CompiledBundledBible(const QString& name, QString& error);
// A small second Bible, "KJVS": the bundled King James Version's books and
// verses with the whole text of Obadiah, 3 John and Jude and the word "Word"
// for every other verse, compiled the same way and kept under
// OutputDir("compiled/KJVS").
QString CompiledKjvSample(QString& error);

// The World English Bible of the shared data folder converted by
// scripts/convert_bible.py and compiled, kept under OutputDir("web"): the
// folder (with a trailing "/") holding the module folders WEB (its 66
// books) and WEBDC (its deuterocanonical books) and their sources in src/;
// empty, with the reason in `error`, when it could not be made.
QString CompiledWeb(QString& error);

// The module compiler program (qelbuild) of this build tree.
QString QelBuildProgram();
// The picture squasher program (qelsquash) of this build tree.
QString QelSquashProgram();
// The tool bar icon painter (qelicons) of this build tree.
QString QelIconsProgram();
// Runs `program` to its end (at most `waitMs`): its exit code, or -1 when it
// crashed or did not end in time, with what it printed in `output`.
int RunProgram(const QString& program, const QStringList& arguments, int waitMs, QString& output);

// Turns the pages of a PDF file into PNG files beside it (stem-1.png, ...,
// earlier ones of that stem removed) at `dpi` dots per inch, for people to
// look at and for tests to read; their paths in page order, none when
// pdftoppm is not installed or failed.
QStringList PdfPagesAsPngs(const QString& pdf, const QString& stem, int dpi = 60);

// The runs of characters `isWordCharacter` accepts, in order. Inline: the
// benchmarks that read modules use it without the rest of this support.
inline QStringList Words(const QString& text, bool (*isWordCharacter)(QChar)) {
  QStringList words;
  QString word;
  for (const QChar ch : text) {
    if (isWordCharacter(ch)) {
      word += ch;
    } else if (!word.isEmpty()) {
      words << word;
      word.clear();
    }
  }
  if (!word.isEmpty()) words << word;
  return words;
}

QByteArray ReadAll(const QString& path);
bool WriteAll(const QString& path, const QByteArray& bytes);

}  // namespace TestSupport

// Skips the current test when the real texts are not beside the project.
#define QEL_REQUIRE_SHARED_DATA()                                              \
  do {                                                                         \
    if (TestSupport::SharedDataDir().isEmpty())                                \
      GTEST_SKIP() << "../shared/data is not present; real-text test skipped"; \
  } while (0)
