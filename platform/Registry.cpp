/*
 * Keeps named string values under key paths, in hives held in memory or stored as one INI text
 * each. RegistryHive holds the rules for names, order and escaping, and both stores pass their
 * work to it. The INI store keeps no hive between calls: a read parses the file afresh, and a
 * change loads the hive, alters it and saves the whole of it. The memory store works on two hives
 * that live as long as it does. Registry() picks the store that callers get, which ScopedRegistry
 * can replace for a while.
 */
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/Seams.h"

namespace Platform {

QString RegistryRootName(RegistryRoot root) {
  return root == RegistryRoot::CurrentUser ? QStringLiteral("HKEY_CURRENT_USER")
                                           : QStringLiteral("HKEY_LOCAL_MACHINE");
}

// ---- One hive -------------------------------------------------------------

namespace {

bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Makes a name or value fit on one line that Parse can split again. The name "[a=b" becomes
// "\[a\=b", as a bare '[' could pass for a section header and a bare '=' would end the name. A
// value keeps both characters, because by then the line has already been split at its first
// unescaped '='.
QString Escape(const QString& text, bool isName) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (ch == QLatin1Char('\\')) {
      out += QStringLiteral("\\\\");
    } else if (ch == QLatin1Char('\r')) {
      out += QStringLiteral("\\r");
    } else if (ch == QLatin1Char('\n')) {
      out += QStringLiteral("\\n");
    } else if (isName &&
               (ch == QLatin1Char('=') || (i == 0 && (ch == QLatin1Char('[') || ch == QLatin1Char(';'))))) {
      out += QLatin1Char('\\');
      out += ch;
    } else {
      out += ch;
    }
  }
  return out;
}

// Undoes Escape from `from` up to the first unescaped `stop` (or the end;
// with no stop, to the end); `end` receives the position of that stop.
QString Unescape(const QString& text, qsizetype from, std::optional<QChar> stop, qsizetype* end) {
  QString out;
  qsizetype i = from;
  for (; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (stop && ch == *stop) break;
    // The character after a backslash is consumed here, so it is never tested against `stop`. In
    // "a\=b=c" the scan passes the '=' at index 2 and stops at index 4, giving the name "a=b". A
    // lone backslash at the very end of the text is kept as it is.
    if (ch == QLatin1Char('\\') && i + 1 < text.size()) {
      const QChar next = text[++i];
      if (next == QLatin1Char('r')) {
        out += QLatin1Char('\r');
      } else if (next == QLatin1Char('n')) {
        out += QLatin1Char('\n');
      } else {
        out += next;
      }
    } else {
      out += ch;
    }
  }
  if (end) *end = i;
  return out;
}

}  // namespace

QString RegistryHive::Normalize(const QString& key) {
  // Blanks and delimiters at either end, in any mix, until none is left, so
  // that a key read back from the file normalizes to itself.
  QString path = key;
  qsizetype start = 0;
  qsizetype end = path.size();
  const auto trimmable = [&](qsizetype i) { return path[i].isSpace() || path[i] == QLatin1Char('\\'); };
  while (start < end && trimmable(start)) ++start;
  while (end > start && trimmable(end - 1)) --end;
  // Only the ends are trimmed: "\Software\Qel\" becomes "Software\Qel", while doubled delimiters
  // inside the path stay and make a different key. A key of nothing but blanks and delimiters
  // becomes the empty path.
  return path.mid(start, end - start);
}

RegistryHive::Key* RegistryHive::Find(const QString& key) {
  // The map is keyed by the lower-cased path, so lookups must fold case the same way as Write,
  // DeleteKey and Parse do.
  auto it = keys_.find(Normalize(key).toLower());
  return it == keys_.end() ? nullptr : &it->second;
}

const RegistryHive::Key* RegistryHive::Find(const QString& key) const {
  auto it = keys_.find(Normalize(key).toLower());
  return it == keys_.end() ? nullptr : &it->second;
}

bool RegistryHive::KeyExists(const QString& key) const {
  return Find(key) != nullptr;
}

std::optional<QString> RegistryHive::Read(const QString& key, const QString& name) const {
  const Key* found = Find(key);
  if (!found) return std::nullopt;
  for (const auto& [valueName, value] : found->values) {
    if (SameName(valueName, name)) return value;
  }
  return std::nullopt;
}

bool RegistryHive::Write(const QString& key, const QString& name, const QString& value) {
  const QString path = Normalize(key);
  // A key is one line of the file; names and values are escaped instead.
  if (path.contains(QLatin1Char('\r')) || path.contains(QLatin1Char('\n'))) return false;
  // Creates the key when it is missing, which is why the line break test has to come first: a
  // refused write must leave no empty key behind.
  Key& entry = keys_[path.toLower()];
  // The first spelling stays, so a later write to "software\qel" does not rename "Software\Qel".
  if (entry.spelling.isEmpty()) entry.spelling = path;
  for (auto& [valueName, stored] : entry.values) {
    if (SameName(valueName, name)) {
      // An existing value keeps its place and the spelling of its name; only new names go to the
      // end, which gives ValueNames its order.
      stored = value;
      return true;
    }
  }
  entry.values.emplace_back(name, value);
  return true;
}

bool RegistryHive::DeleteKey(const QString& key) {
  const QString lower = Normalize(key).toLower();
  // The delimiter keeps siblings apart: deleting "software\qel" takes "software\qel\a" but not
  // "software\qelother".
  const QString below = lower + QLatin1Char('\\');
  bool removed = false;
  // The whole map is scanned because a key and its sub-keys need not be neighbours: "a b" sorts
  // between "a" and "a\c", as a blank comes before the backslash.
  for (auto it = keys_.begin(); it != keys_.end();) {
    if (it->first == lower || it->first.startsWith(below)) {
      it = keys_.erase(it);
      removed = true;
    } else {
      ++it;
    }
  }
  return removed;
}

QStringList RegistryHive::ValueNames(const QString& key) const {
  QStringList names;
  if (const Key* found = Find(key)) {
    for (const auto& value : found->values) names << value.first;
  }
  return names;
}

QByteArray RegistryHive::Serialize() const {
  QString text;
  for (const auto& [lower, key] : keys_) {
    if (!text.isEmpty()) text += QLatin1Char('\n');
    // The key path is written without escaping, which works because Write lets no line break into
    // a key.
    text += QLatin1Char('[') + key.spelling + QStringLiteral("]\n");
    for (const auto& [name, value] : key.values) {
      text += Escape(name, true) + QLatin1Char('=') + Escape(value, false) + QLatin1Char('\n');
    }
  }
  return text.toUtf8();
}

RegistryHive RegistryHive::Parse(const QByteArray& bytes) {
  RegistryHive hive;
  QString current;
  bool inSection = false;
  const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
  for (QString line : lines) {
    // Accepts files with CR LF line ends. A CR that belongs to a value is not lost, since Escape
    // wrote it as a backslash and 'r'.
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
    // Escape puts a backslash before a name's leading '[', so a value line that happens to end in
    // ']' is not taken for a header.
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      // A key name may itself hold ']': the header runs to the last one.
      current = Normalize(line.mid(1, line.size() - 2));
      // The entry is made by the header itself, so a key without values survives a save and load.
      // A section that appears twice is merged, and the later of two equal names wins.
      Key& entry = hive.keys_[current.toLower()];
      if (entry.spelling.isEmpty()) entry.spelling = current;
      inSection = true;
      continue;
    }
    if (!inSection) continue;
    qsizetype equals = 0;
    const QString name = Unescape(line, 0, QLatin1Char('='), &equals);
    // Unescape leaves `equals` at the line's length when it finds no unescaped '=', so such a line
    // holds no value.
    if (equals >= line.size()) continue;
    (void)hive.Write(current, name, Unescape(line, equals + 1, std::nullopt, nullptr));
  }
  return hive;
}

// ---- Stores -----------------------------------------------------------------

IniRegistryStore::IniRegistryStore(const QString& folder) : folder_(folder) {}

QString IniRegistryStore::HiveFile(RegistryRoot root) const {
  return QDir(folder_).filePath(RegistryRootName(root) + QStringLiteral(".ini"));
}

RegistryHive IniRegistryStore::Load(RegistryRoot root) const {
  QFile file(HiveFile(root));
  // A file that cannot be opened reads as an empty hive, which is also the state before the first
  // write.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return RegistryHive::Parse(file.readAll());
}

bool IniRegistryStore::Save(RegistryRoot root, const RegistryHive& hive) {
  if (!QDir().mkpath(folder_)) return false;
  QSaveFile file(HiveFile(root));
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = hive.Serialize();
  if (file.write(bytes) != bytes.size()) {
    // Discards the temporary file, so the hive file keeps its earlier content.
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

bool IniRegistryStore::KeyExists(RegistryRoot root, const QString& key) const {
  return Load(root).KeyExists(key);
}

std::optional<QString> IniRegistryStore::ReadString(RegistryRoot root, const QString& key,
                                                    const QString& name) const {
  return Load(root).Read(key, name);
}

bool IniRegistryStore::WriteString(RegistryRoot root, const QString& key, const QString& name,
                                   const QString& value) {
  RegistryHive hive = Load(root);
  // A refused key ends the call before Save, leaving the file untouched.
  return hive.Write(key, name, value) && Save(root, hive);
}

bool IniRegistryStore::DeleteKey(RegistryRoot root, const QString& key) {
  RegistryHive hive = Load(root);
  // With nothing to remove, the file is not rewritten and the folder not created, so this succeeds
  // even where the store cannot be written.
  if (!hive.DeleteKey(key)) return true;
  return Save(root, hive);
}

QStringList IniRegistryStore::ValueNames(RegistryRoot root, const QString& key) const {
  return Load(root).ValueNames(key);
}

bool MemoryRegistryStore::KeyExists(RegistryRoot root, const QString& key) const {
  return Hive(root).KeyExists(key);
}

std::optional<QString> MemoryRegistryStore::ReadString(RegistryRoot root, const QString& key,
                                                       const QString& name) const {
  return Hive(root).Read(key, name);
}

bool MemoryRegistryStore::WriteString(RegistryRoot root, const QString& key, const QString& name,
                                      const QString& value) {
  return !readOnly && Hive(root).Write(key, name, value);
}

bool MemoryRegistryStore::DeleteKey(RegistryRoot root, const QString& key) {
  if (readOnly) return !Hive(root).KeyExists(key);
  // The hive's answer is dropped, because having found nothing to remove counts as success too.
  Hive(root).DeleteKey(key);
  return true;
}

QStringList MemoryRegistryStore::ValueNames(RegistryRoot root, const QString& key) const {
  return Hive(root).ValueNames(key);
}

// ---- The installed store ----------------------------------------------------

QString DefaultRegistryFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
      .filePath(QStringLiteral("Qel/Registry"));
}

namespace {
RegistryStore* installedStore = nullptr;
// The program keeps the reader's own store; tests put one of theirs in.
const TSeamDeclaration storeSeam("Registry.store", installedStore, TSeamUse::TestsOnly);
}  // namespace

RegistryStore& Registry() {
  if (installedStore) return *installedStore;
  // Made on the first call that finds no installed store, so the folder is worked out once and
  // then kept for the rest of the run.
  static IniRegistryStore userStore(DefaultRegistryFolder());
  return userStore;
}

// Scopes may be nested but must end in reverse order, and the given store must outlive the scope.
// A null pointer brings the user's own store back for that time.
ScopedRegistry::ScopedRegistry(RegistryStore* store) : previous_(installedStore) {
  installedStore = store;
}

ScopedRegistry::~ScopedRegistry() {
  installedStore = previous_;
}

}  // namespace Platform
