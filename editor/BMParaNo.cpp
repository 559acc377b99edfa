/*
 * Renumbers the marked paragraphs of a module's note files in one running sequence.
 * CreateParagraphNumbers finds the files through the catalogue or a folder, sorts them and passes
 * each one's lines to AddParagraphNumbers, which uses IsParagraphNumber to recognise a "$$" mark
 * or an earlier number. Files are rewritten in place, and only when a line changed.
 */
#include "editor/BMParaNo.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"

namespace {
const QString kMark = QStringLiteral("$$");
const QString kNumberOpening = QStringLiteral("\\!\\@");
const QString kNumberClosing = QStringLiteral(".\\@\\!");

// Without a current sink the message is dropped.
void ToolLog(const QString& text, int level) {
  if (ToolLogSink* sink = CurrentToolLogSink()) sink->SysLog(text, level);
}
}  // namespace

QString IsParagraphNumber(const QString& text) {
  // A "$$" mark has no number yet, so a fixed one is returned; the callers here only test whether
  // the result is empty.
  if (Token(text, 1) == kMark) return QStringLiteral("9999");
  if (!text.contains(kNumberOpening)) return QString();
  // Blanks out the marker characters, so a token such as "\!\@12.\@\!*" leaves "12".
  const QString digits = Translate(text, QStringLiteral("     "), QStringLiteral("\\!@.*")).trimmed();
  return IsNumber(digits) ? digits : QString();
}

bool IsModuleContainParagraphNumbers(const QStringList& lines) {
  for (const QString& line : lines) {
    if (!IsParagraphNumber(line).isEmpty()) return true;
  }
  return false;
}

// The counter belongs to the caller and runs on from file to file. Old numbers are replaced, not
// kept: with the counter at 4, "$$ In the beginning" becomes "\!\@5.\@\! In the beginning", after
// a blank when indented.
bool AddParagraphNumbers(QStringList& lines, int32_t& counter, bool indent) {
  bool changed = false;
  for (QString& line : lines) {
    const TTokenSpan token = FindToken(line, 1);
    if (!token.found) continue;
    const QString first = line.mid(token.start, token.length);
    if (IsParagraphNumber(first).isEmpty()) continue;
    // Counts lines that already carry the right number too, so those after them stay in sequence.
    ++counter;
    // Only the token and the blanks around it go: an indented "$$" line
    // keeps every letter of its text.
    const QString text = line.mid(token.start + token.length).trimmed();
    const QString star = first.endsWith(QLatin1Char('*')) ? QStringLiteral("*") : QString();
    QString numbered =
        kNumberOpening + QString::number(counter) + kNumberClosing + star + QLatin1Char(' ') + text;
    if (indent) numbered.prepend(QLatin1Char(' '));
    if (numbered != line) {
      line = numbered;
      changed = true;
    }
  }
  return changed;
}

bool CreateParagraphNumbers(const QString& module) {
  QString source = module.trimmed();
  // A trailing separator would make fileName() below return an empty folder name. The size test
  // keeps a lone "/" intact.
  while (source.size() > 1 && (source.endsWith(QLatin1Char('/')) || source.endsWith(QLatin1Char('\\'))))
    source.chop(1);
  ToolLog(QStringLiteral("Number Paragraphs Starting: ") + source, 0);
  // The catalogued module of that name, or of the folder's name.
  const QString folderName = QFileInfo(source).fileName();
  uint8_t noteType = TPC;
  QString abbreviation = source;
  if (BibleCtl) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (BibleCtl->FindModule(source)) {
      noteType = BibleCtl->GetModuleNoteType();
    } else if (!folderName.isEmpty() && BibleCtl->FindModule(folderName)) {
      noteType = BibleCtl->GetModuleNoteType();
      abbreviation = folderName;
    }
  }
  QStringList names;
  GetNoteFileNames(abbreviation, names);
  if (names.isEmpty() && !folderName.isEmpty()) GetNoteFileNames(folderName, names);
  if (!names.isEmpty()) {
    // Only the catalogue's list starts with this file; the folder walk below has none to remove.
    names.removeFirst();  // the notes control file
  } else if (QFileInfo(source).isDir()) {
    QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) names.append(files.next());
  }
  // The order of the files decides the numbers, so sorting must come before the counting.
  SortFileNames(names);

  int32_t counter = 0;
  int files = 0;
  int changed = 0;
  for (const QString& name : names) {
    // The folder walk collects every file, so others are left out here, judged by the bare name
    // without its path.
    if (!IsNoteTextFile(QFileInfo(name).fileName(), noteType)) continue;
    ++files;
    QStringList lines;
    if (!LoadFromFile(lines, name)) {
      ToolLog(QStringLiteral("Unable to open ") + name, 3);
      continue;
    }
    // The counter has moved on even when the save below fails, so later files keep the numbers
    // they would have had.
    if (!AddParagraphNumbers(lines, counter, true)) continue;
    if (!SaveToFile(lines, name)) {
      ToolLog(QStringLiteral("Unable to save ") + name, 3);
      continue;
    }
    ++changed;
  }
  // Only finding no note file at all gives False; files that cannot be opened or saved are logged
  // and passed over.
  if (files == 0) {
    ToolLog(QStringLiteral("No note files found for ") + source, 3);
    return false;
  }
  ToolLog(QStringLiteral("Number Paragraphs Finished: %1 paragraphs numbered, %2 of %3 files changed")
              .arg(counter)
              .arg(changed)
              .arg(files),
          1);
  return true;
}
