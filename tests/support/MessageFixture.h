/*
 * Keeps message sections in a map keyed by id and turns them into the lines of a file. The
 * constructor gives every id a default body derived from its name, then overwrites four sections
 * with fixed text. Lines puts a header before each body and ends with the check line, and Write
 * stores the result. Edits to the public members must come before Lines runs, since the check line
 * is worked out there.
 */
#pragma once
// A small but complete message file for tests: all 364 sections in id
// order, each with a few lines fitting its class, and a valid check line.
// A test changes the sections it needs before writing the file.

#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

#include "core/MessageIds.h"
#include "core/Msgs.h"

namespace TestSupport {

class MessageFixture {
 public:
  MessageFixture() {
    // Runs first because the assignments below replace some of these defaults.
    for (int id = 1; id < kMessageCount; ++id) sections[id] = DefaultSection(id);
    sections[kControl] = {QStringLiteral("Lumvera Bible"), QStringLiteral("Revision 4.28"),
                          QStringLiteral("Maps"), QStringLiteral("https://help.example.org/")};
    sections[kControlCmdButtons] = {QStringLiteral("Standard captions"),
                                    QStringLiteral("&OK"),
                                    QStringLiteral("&Cancel"),
                                    QStringLiteral("&Help"),
                                    QStringLiteral("E&xit"),
                                    QStringLiteral("&Yes"),
                                    QStringLiteral("&No"),
                                    QStringLiteral("&Browse"),
                                    QStringLiteral("&Apply"),
                                    QStringLiteral("Please Confirm"),
                                    QStringLiteral("Error"),
                                    QStringLiteral("Information"),
                                    QStringLiteral("Spare")};
    sections[kControlLibraryCategories] = {QStringLiteral("101 Bible Study"), QStringLiteral("102 History"),
                                           QStringLiteral("/*")};
    sections[kControlSystemLibraryByContent] = {QStringLiteral("System Library"),
                                                QStringLiteral("101 102 Everything"), QStringLiteral("/*")};
  }

  static QStringList DefaultSection(int id) {
    const QString name = MessageName(id);
    const auto is = [&](const char* prefix) { return name.startsWith(QLatin1String(prefix)); };
    if (is("Error") || is("Status") || is("Warning"))
      return {name + QStringLiteral(" caption"), QStringLiteral("Text of ") + name + QLatin1Char('.'),
              QStringLiteral("/*")};
    if (is("Query")) return {QStringLiteral("Question ") + name + QLatin1Char('?'), QStringLiteral("/*")};
    if (is("List")) return {QStringLiteral("First item"), QStringLiteral("/*")};
    return {name + QStringLiteral(" line 1")};
  }

  // The file's lines, with the check line computed.
  QStringList Lines() const {
    QStringList lines;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
      // QMap iterates by ascending key, so sections come out in id order whatever order a test set
      // them in.
      lines.append(QLatin1Char('_') + MessageName(it.key()));
      lines += it.value();
    }
    lines.append(extraSections);
    lines.append(QStringLiteral("_ZEnd ?????"));
    (void)MsgVerifyCrc(lines);
    return lines;
  }

  // Writes the given lines as they are, without recomputing the check line, so a test can alter
  // the result of Lines first.
  bool Write(const QString& path, const QStringList& lines) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    for (const QString& line : lines) file.write(line.toLatin1() + "\r\n");
    return true;
  }
  bool Write(const QString& path) const { return Write(path, Lines()); }

  QMap<int, QStringList> sections;  // by id, without the header
  // Copied verbatim, so each section here must bring its own "_" header line.
  QStringList extraSections;        // lines put before the check line
};

}  // namespace TestSupport
