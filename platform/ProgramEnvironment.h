#pragma once
// Where the running program stands: its own file, its command line, the
// volumes mounted on the machine, and the settings that override the
// folders it would otherwise choose. The start-up finds the program, user
// data, shared data and medium folders through this seam.
//
// On Windows a program medium or a moved installation was found by trying
// drive letters. Here the same searches try the root folder of each
// mounted volume instead (QStorageInfo), and a path "on another drive" is
// the same path below another volume's root.
//
// Settings are named texts ("UserDataFolder", "DebugCDFolder", ...; the
// catalogue's start-up documents the names it reads). The system
// environment takes each from the environment variable "QEL_" + the name
// in upper case with "_" between its words ("QEL_USER_DATA_FOLDER"); an
// empty variable counts as not set. GUI thread only.

#include <QString>
#include <QStringList>
#include <map>
#include <optional>

namespace Platform {

class ProgramEnvironment {
 public:
  virtual ~ProgramEnvironment() = default;
  // The full local path of the running program file; empty when unknown.
  virtual QString ProgramFile() const = 0;
  // The command-line arguments after the program file, as given.
  virtual QStringList Arguments() const = 0;
  // The root folders of the volumes mounted and readable now, each ending
  // in '/', in the order the system lists them.
  virtual QStringList MountedVolumes() const = 0;
  // A setting's value; nullopt when it is not set.
  virtual std::optional<QString> Setting(const QString& name) const = 0;
};

// The environment variable of a setting: "UserDataFolder" gives
// "QEL_USER_DATA_FOLDER".
QString SettingVariableName(const QString& name);

// The real machine: QCoreApplication's file path and arguments (empty
// before the application object exists), QStorageInfo's volumes and the
// environment variables above.
class SystemProgramEnvironment : public ProgramEnvironment {
 public:
  QString ProgramFile() const override;
  QStringList Arguments() const override;
  QStringList MountedVolumes() const override;
  std::optional<QString> Setting(const QString& name) const override;
};

// For tests: every answer is a field.
class FakeProgramEnvironment : public ProgramEnvironment {
 public:
  QString ProgramFile() const override { return programFile; }
  QStringList Arguments() const override { return arguments; }
  QStringList MountedVolumes() const override { return volumes; }
  std::optional<QString> Setting(const QString& name) const override;

  QString programFile;
  QStringList arguments;
  QStringList volumes;
  std::map<QString, QString> settings;
};

// The installed environment; the system's until one is installed.
ProgramEnvironment& CurrentProgramEnvironment();

// Installs an environment for the lifetime of the object (not owned) and
// restores the previous one.
class ScopedProgramEnvironment {
 public:
  explicit ScopedProgramEnvironment(ProgramEnvironment* environment);
  ~ScopedProgramEnvironment();
  ScopedProgramEnvironment(const ScopedProgramEnvironment&) = delete;
  ScopedProgramEnvironment& operator=(const ScopedProgramEnvironment&) = delete;

 private:
  ProgramEnvironment* previous_;
};

}  // namespace Platform
