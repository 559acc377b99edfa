/*
 * Answers where the program runs and which settings it was given, either from Qt and the process
 * environment or from made-up fields. Callers go through CurrentProgramEnvironment, which hands
 * out what `installed` points to, or one shared system object while that is null.
 * ScopedProgramEnvironment swaps the pointer and later puts the old one back.
 */
#include "platform/ProgramEnvironment.h"

#include <QCoreApplication>
#include <QStorageInfo>

#include "platform/Seams.h"

namespace Platform {

namespace {
ProgramEnvironment* installed = nullptr;
// The program reads its own process; tests give it made-up settings.
const TSeamDeclaration environmentSeam("ProgramEnvironment.environment", installed, TSeamUse::TestsOnly);
}  // namespace

QString SettingVariableName(const QString& name) {
  QString variable = QStringLiteral("QEL_");
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar ch = name[i];
    // An underscore goes only between a lower-case letter and a capital after it, so a run of
    // capitals stays together: "DebugCDFolder" gives "QEL_DEBUG_CDFOLDER".
    if (i > 0 && ch.isUpper() && name[i - 1].isLower()) variable += QLatin1Char('_');
    variable += ch.toUpper();
  }
  return variable;
}

QString SystemProgramEnvironment::ProgramFile() const {
  if (!QCoreApplication::instance()) return {};
  return QCoreApplication::applicationFilePath();
}

QStringList SystemProgramEnvironment::Arguments() const {
  if (!QCoreApplication::instance()) return {};
  QStringList arguments = QCoreApplication::arguments();
  if (!arguments.isEmpty()) arguments.removeFirst();
  return arguments;
}

QStringList SystemProgramEnvironment::MountedVolumes() const {
  QStringList roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady()) continue;
    QString root = volume.rootPath();
    if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
    // Compared after the slash is added, so a root mounted twice is listed once, at its first
    // place.
    if (!roots.contains(root)) roots << root;
  }
  return roots;
}

std::optional<QString> SystemProgramEnvironment::Setting(const QString& name) const {
  const QString value = qEnvironmentVariable(SettingVariableName(name).toLatin1().constData());
  if (value.isEmpty()) return std::nullopt;
  return value;
}

// Names must match exactly, and a stored empty text counts as set, unlike in the system
// environment.
std::optional<QString> FakeProgramEnvironment::Setting(const QString& name) const {
  const auto it = settings.find(name);
  if (it == settings.end()) return std::nullopt;
  return it->second;
}

ProgramEnvironment& CurrentProgramEnvironment() {
  static SystemProgramEnvironment system;
  return installed ? *installed : system;
}

// Nested scopes must end in reverse order, since each puts back the pointer it found.
ScopedProgramEnvironment::ScopedProgramEnvironment(ProgramEnvironment* environment) : previous_(installed) {
  installed = environment;
}

ScopedProgramEnvironment::~ScopedProgramEnvironment() {
  installed = previous_;
}

}  // namespace Platform
