/*
 * Reads and edits INI text directly in its list of lines, with no parsed copy beside it.
 * IniSectionName and IniKeyLine classify a line, FindSection, SectionEnd and FindKey turn names
 * into line indexes, and the public methods read or change the lines found. Indexes are looked up
 * afresh in each call, because an insertion or removal shifts the lines after it.
 */
#include "platform/MemIniFile.h"

namespace Platform {

namespace {

bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool HasLineBreak(const QString& text) {
  return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

}  // namespace

// Blanks inside the brackets are dropped too: "[ Main ]" gives "Main". `name` is left alone when
// the line is no header.
bool IniSectionName(const QString& line, QString& name) {
  const QString trimmed = line.trimmed();
  if (!trimmed.startsWith(QLatin1Char('[')) || !trimmed.endsWith(QLatin1Char(']'))) return false;
  name = trimmed.mid(1, trimmed.size() - 2).trimmed();
  return true;
}

bool IniKeyLine(const QString& line, QString& key, QString& value) {
  const QString trimmed = line.trimmed();
  if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('['))) {
    return false;
  }
  // The first "=" divides the line, so a value may hold more of them: "Path=a=b" gives the key
  // "Path" and the value "a=b".
  const qsizetype equals = line.indexOf(QLatin1Char('='));
  if (equals < 0) return false;
  key = line.left(equals).trimmed();
  // A line such as "=x" has no name and counts as no key line. `key` has been overwritten by then,
  // so callers use the results only on True.
  if (key.isEmpty()) return false;
  value = line.mid(equals + 1).trimmed();
  return true;
}

int TMemIniFile::FindSection(const QString& section) const {
  QString name;
  for (int i = 0; i < lines_.size(); ++i) {
    if (IniSectionName(lines_[i], name) && SameName(name, section)) return i;
  }
  return -1;
}

// With no later header the result is the number of lines, so it serves as an exclusive bound and
// an insertion point.
int TMemIniFile::SectionEnd(int header) const {
  QString name;
  int i = header + 1;
  while (i < lines_.size() && !IniSectionName(lines_[i], name)) ++i;
  return i;
}

int TMemIniFile::FindKey(int header, int end, const QString& key) const {
  QString name, value;
  for (int i = header + 1; i < end; ++i) {
    if (IniKeyLine(lines_[i], name, value) && SameName(name, key)) return i;
  }
  return -1;
}

bool TMemIniFile::SectionExists(const QString& section) const {
  return FindSection(section) >= 0;
}

bool TMemIniFile::ValueExists(const QString& section, const QString& key) const {
  const int header = FindSection(section);
  return header >= 0 && FindKey(header, SectionEnd(header), key) >= 0;
}

QString TMemIniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const {
  const int header = FindSection(section);
  if (header < 0) return fallback;
  const int line = FindKey(header, SectionEnd(header), key);
  if (line < 0) return fallback;
  QString name, value;
  (void)IniKeyLine(lines_[line], name, value);
  return value;
}

bool TMemIniFile::ReadBool(const QString& section, const QString& key, bool fallback) const {
  // The default travels as 1 or 0, so a missing key, an empty value or a word such as "yes" gives
  // it back, while "2" reads as true.
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

int TMemIniFile::ReadInteger(const QString& section, const QString& key, int fallback) const {
  const QString text = ReadString(section, key);
  // An empty value is treated like a missing key.
  if (text.isEmpty()) return fallback;
  bool ok = false;
  // Hexadecimal values are written "$1F" or "0x1F" by older tools.
  int value = 0;
  if (text.startsWith(QLatin1Char('$'))) {
    // "$1F" gives 31. Text that is no number, or a number beyond the range of int, clears `ok` and
    // yields the fallback.
    value = text.mid(1).toInt(&ok, 16);
  } else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    value = text.mid(2).toInt(&ok, 16);
  } else {
    value = text.toInt(&ok, 10);
  }
  return ok ? value : fallback;
}

bool TMemIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  const QString sectionName = section.trimmed();
  const QString keyName = key.trimmed();
  // These names could not be found again: a key starting with ";" would read back as a comment,
  // and one holding "=" would be split too early. All checks come before the first change, so a
  // refusal leaves the lines untouched.
  if (sectionName.contains(QLatin1Char(']')) || HasLineBreak(sectionName) || keyName.isEmpty() ||
      keyName.contains(QLatin1Char('=')) || keyName.startsWith(QLatin1Char(';')) ||
      keyName.startsWith(QLatin1Char('[')) || HasLineBreak(keyName) || HasLineBreak(value)) {
    return false;
  }
  const QString line = keyName + QLatin1Char('=') + value.trimmed();
  // The trimmed name is searched, as IniSectionName trims the names it compares with.
  int header = FindSection(sectionName);
  if (header < 0) {
    // A new section is set apart from the text before it by an empty line.
    if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty()) lines_.append(QString());
    lines_.append(QLatin1Char('[') + sectionName + QLatin1Char(']'));
    lines_.append(line);
    return true;
  }
  const int end = SectionEnd(header);
  const int existing = FindKey(header, end, keyName);
  if (existing >= 0) {
    QString name, oldValue;
    (void)IniKeyLine(lines_[existing], name, oldValue);
    lines_[existing] = name + QLatin1Char('=') + value.trimmed();  // keeps the key's spelling
    return true;
  }
  // After the last line of the section that is not blank, so that an empty
  // line before the next section stays where it is.
  int insert = end;
  while (insert - 1 > header && lines_[insert - 1].trimmed().isEmpty()) --insert;
  // For a header at 0, a key at 1, a blank at 2 and the next header at 3, the new line goes to 2.
  // A section with nothing but its header gets it directly below.
  lines_.insert(insert, line);
  return true;
}

bool TMemIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList TMemIniFile::ReadSections() const {
  QStringList sections;
  QString name;
  for (const QString& line : lines_) {
    if (!IniSectionName(line, name)) continue;
    bool known = false;
    // Sections repeated in another case are listed once, though the lookups above use only the
    // first.
    for (const QString& s : sections) known = known || SameName(s, name);
    if (!known) sections.append(name);
  }
  return sections;
}

QStringList TMemIniFile::ReadSection(const QString& section) const {
  QStringList keys;
  const int header = FindSection(section);
  if (header < 0) return keys;
  const int end = SectionEnd(header);
  QString name, value;
  for (int i = header + 1; i < end; ++i) {
    // Repeated keys are not merged: a key on two lines is listed twice.
    if (IniKeyLine(lines_[i], name, value)) keys.append(name);
  }
  return keys;
}

void TMemIniFile::DeleteKey(const QString& section, const QString& key) {
  const int header = FindSection(section);
  if (header < 0) return;
  int end = SectionEnd(header);
  for (int line = FindKey(header, end, key); line >= 0; line = FindKey(header, end, key)) {
    lines_.removeAt(line);
    // The section is now one line shorter; with the old bound the next search could reach into the
    // following section.
    --end;
  }
}

void TMemIniFile::EraseSection(const QString& section) {
  // Each pass removes at least the header it found, so the loop ends when no section of that name
  // is left.
  for (int header = FindSection(section); header >= 0; header = FindSection(section)) {
    const int end = SectionEnd(header);
    lines_.erase(lines_.begin() + header, lines_.begin() + end);
  }
}

}  // namespace Platform
