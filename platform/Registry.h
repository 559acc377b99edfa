#pragma once
// Our stand-in for the system registry: hives of keys holding named string
// values. The program keeps only a few entries there (its uninstall entry,
// compatibility settings, folder overrides), so string values are all it has.
//
// Keys are paths of names separated by '\' (for example the uninstall key
// "\Software\...\Uninstall\LumveraBible"); a leading '\' is optional. Key and
// value names are found without regard to case, as the system registry does,
// and keep the spelling they were created with.
//
// The real store (IniRegistryStore) keeps one INI file per hive in a folder:
// "HKEY_CURRENT_USER.ini" and "HKEY_LOCAL_MACHINE.ini". Each key is a section
// "[Software\...\LumveraBible]" followed by its values, one "name=value" line
// each; a key without values is a section with no lines. In names and values
// '\' is written "\\", CR "\r" and LF "\n"; in names '=' is written "\=" and
// a leading '[' or ';' gets a '\' in front. The file is read on every call
// and replaced whole (write to a temporary file, then rename) on every
// change, so a second process sees each change at once. Only the GUI thread
// calls these routines.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace Platform {

enum class RegistryRoot { CurrentUser, LocalMachine };

// "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE".
QString RegistryRootName(RegistryRoot root);

class RegistryStore {
 public:
  virtual ~RegistryStore() = default;
  // True when the key exists (it may have no values).
  virtual bool KeyExists(RegistryRoot root, const QString& key) const = 0;
  // The value, or nullopt when the key or the value is missing.
  virtual std::optional<QString> ReadString(RegistryRoot root, const QString& key,
                                            const QString& name) const = 0;
  // Creates the key (and nothing else: keys are not nested objects here)
  // when missing and sets the value. False when the store cannot be written
  // or the key name holds a line break.
  [[nodiscard]] virtual bool WriteString(RegistryRoot root, const QString& key, const QString& name,
                                         const QString& value) = 0;
  // Removes the key, every key below it and their values. True when none of
  // them is left (also when there was none); false when the store cannot be
  // written.
  [[nodiscard]] virtual bool DeleteKey(RegistryRoot root, const QString& key) = 0;
  // The value names of a key in the order they were first written; empty
  // when the key is missing.
  virtual QStringList ValueNames(RegistryRoot root, const QString& key) const = 0;
};

// The keys and values of one hive, in memory. Key paths are kept without a
// leading or trailing '\'.
class RegistryHive {
 public:
  bool KeyExists(const QString& key) const;
  std::optional<QString> Read(const QString& key, const QString& name) const;
  // False (nothing written) when the key holds a line break.
  [[nodiscard]] bool Write(const QString& key, const QString& name, const QString& value);
  // Returns true when something was removed.
  bool DeleteKey(const QString& key);
  QStringList ValueNames(const QString& key) const;

  // The INI text of the hive (see above) and back. Parse skips lines it
  // cannot read (text before the first section, lines without '=').
  QByteArray Serialize() const;
  static RegistryHive Parse(const QByteArray& text);

 private:
  struct Key {
    QString spelling;
    std::vector<std::pair<QString, QString>> values;  // name spelling, value
  };
  static QString Normalize(const QString& key);
  Key* Find(const QString& key);
  const Key* Find(const QString& key) const;

  // Sorted by the lower-cased key path, so sub-keys follow their parent.
  std::map<QString, Key> keys_;
};

// One INI file per hive in a folder (created when first written).
class IniRegistryStore : public RegistryStore {
 public:
  explicit IniRegistryStore(const QString& folder);
  QString Folder() const { return folder_; }
  QString HiveFile(RegistryRoot root) const;

  bool KeyExists(RegistryRoot root, const QString& key) const override;
  std::optional<QString> ReadString(RegistryRoot root, const QString& key,
                                    const QString& name) const override;
  [[nodiscard]] bool WriteString(RegistryRoot root, const QString& key, const QString& name,
                                 const QString& value) override;
  [[nodiscard]] bool DeleteKey(RegistryRoot root, const QString& key) override;
  QStringList ValueNames(RegistryRoot root, const QString& key) const override;

 private:
  RegistryHive Load(RegistryRoot root) const;
  bool Save(RegistryRoot root, const RegistryHive& hive);
  QString folder_;
};

// An in-memory store for tests. With `readOnly` every change fails.
class MemoryRegistryStore : public RegistryStore {
 public:
  bool KeyExists(RegistryRoot root, const QString& key) const override;
  std::optional<QString> ReadString(RegistryRoot root, const QString& key,
                                    const QString& name) const override;
  [[nodiscard]] bool WriteString(RegistryRoot root, const QString& key, const QString& name,
                                 const QString& value) override;
  [[nodiscard]] bool DeleteKey(RegistryRoot root, const QString& key) override;
  QStringList ValueNames(RegistryRoot root, const QString& key) const override;

  bool readOnly = false;

 private:
  RegistryHive& Hive(RegistryRoot root) { return root == RegistryRoot::CurrentUser ? user_ : machine_; }
  const RegistryHive& Hive(RegistryRoot root) const {
    return root == RegistryRoot::CurrentUser ? user_ : machine_;
  }
  RegistryHive user_;
  RegistryHive machine_;
};

// The folder of the real store: "Qel/Registry" in the user's configuration
// folder (XDG_CONFIG_HOME, normally ~/.config).
QString DefaultRegistryFolder();

// The installed store (never null). Until one is installed (ScopedRegistry),
// an IniRegistryStore on DefaultRegistryFolder() answers. Not owned.
RegistryStore& Registry();

// Installs a store for the lifetime of the object, then restores the previous.
class ScopedRegistry {
 public:
  explicit ScopedRegistry(RegistryStore* store);
  ~ScopedRegistry();
  ScopedRegistry(const ScopedRegistry&) = delete;
  ScopedRegistry& operator=(const ScopedRegistry&) = delete;

 private:
  RegistryStore* previous_;
};

}  // namespace Platform
