#pragma once
// An initialisation file held in memory: section header lines ("[Name]") and
// key lines ("Key=Value"), as the program's configuration file User.Ini and
// the class library's in-memory INI object keep them.
//
// The lines are kept as they were loaded, in their order: comments, blank
// lines, lines before the first section and sections the program does not
// know all come back unchanged from Lines(). Section and key names are found
// without regard to case (ASCII letters) and keep the spelling they were
// first written with. Blanks around a key name and around a value are not
// part of them. A key written to a missing section appends the section at
// the end; a new key goes after the last key line of its section.
//
// Booleans are written "1" and "0" and read as true for any number other
// than 0; a value that is no number reads as the default.
//
// Nothing here touches a file: the caller loads the lines and saves them
// (shell/Configur does so through the safe save of core/StrngLst.h).

#include <QString>
#include <QStringList>

namespace Platform {

class TMemIniFile {
 public:
  TMemIniFile() = default;
  explicit TMemIniFile(const QStringList& lines) : lines_(lines) {}

  // The whole text, one entry per line, and its replacement.
  const QStringList& Lines() const { return lines_; }
  void SetLines(const QStringList& lines) { lines_ = lines; }

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;

  // The value of the first line of the key in the section; `fallback` when
  // either is missing.
  QString ReadString(const QString& section, const QString& key, const QString& fallback = QString()) const;
  bool ReadBool(const QString& section, const QString& key, bool fallback) const;
  int ReadInteger(const QString& section, const QString& key, int fallback) const;

  // Sets the key's value, replacing its first line or adding one. A section
  // or key name holding a line break or "]" (section) / "=" (key), or an
  // empty key name, is refused: nothing changes and False is returned. Line
  // breaks in a value are refused the same way.
  bool WriteString(const QString& section, const QString& key, const QString& value);
  bool WriteBool(const QString& section, const QString& key, bool value);

  // The names of the sections, in file order (first spelling of each).
  QStringList ReadSections() const;
  // The key names of a section in file order; empty when it is missing.
  QStringList ReadSection(const QString& section) const;

  // Removes every line of the key in the section.
  void DeleteKey(const QString& section, const QString& key);
  // Removes the section's header and every line up to the next section
  // (all the sections of that name, when there are several).
  void EraseSection(const QString& section);

 private:
  // Index of the header line of the first section of that name, -1 when none.
  int FindSection(const QString& section) const;
  // One past the last line belonging to the section whose header is at
  // `header` (the next header, or the end).
  int SectionEnd(int header) const;
  // Index of the key's first line within [header + 1, end), -1 when none.
  int FindKey(int header, int end, const QString& key) const;

  QStringList lines_;
};

// The parts of one line: a section header gives its name; a key line its
// name and value (both trimmed). Comments (";" first) and lines without "="
// are neither.
bool IniSectionName(const QString& line, QString& name);
bool IniKeyLine(const QString& line, QString& key, QString& value);

}  // namespace Platform
