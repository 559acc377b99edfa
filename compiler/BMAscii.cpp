/*
 * Rewrites the note files of one note set in place with typographic quotes and ellipses.
 * ConvertToUniocde picks the set and loads each file; ConvertNoteFileText cuts it into notes with
 * ExtractNote and sends each through TypographicQuotes, then ConvertDittoToUnicode. Quotes are
 * paired within a note, so an unmatched one cannot turn round those of the notes after it. A file
 * is saved only when its line count held and its text changed.
 */
#include "compiler/BMAscii.h"

#include <QFileInfo>

#include "compiler/BMFmtNdx.h"
#include "compiler/SystemTools.h"
#include "core/StrngLst.h"
#include "display/Markup.h"
#include "modules/BibleCtl.h"
#include "modules/DLLNotes.h"
#include "modules/NoteCatalogue.h"
#include "modules/NoteFiles.h"
#include "modules/NotesCtl.h"

namespace {

constexpr int kToolConvertAsciiToAnsi = 15;
const QChar kEllipsis(0x2026);
const QChar kOpenQuote(0x201C);
const QChar kCloseQuote(0x201D);

}  // namespace

// The replacements build on each other: "end . . . then" becomes "end … then" and after that
// "end…then".
QString ConvertDittoToUnicode(const QString& text) {
  QString result = text;
  result.replace(QStringLiteral(". . ."), QString(kEllipsis));
  result.replace(QLatin1Char(' ') + kEllipsis, QString(kEllipsis));
  result.replace(kEllipsis + QLatin1Char(' '), QString(kEllipsis));
  // Has to come last, since the step that drops a blank before an ellipsis would take this one
  // away again.
  result.replace(QLatin1Char('\n') + kEllipsis, QStringLiteral("\n ") + kEllipsis);
  return result;
}

QStringList ExtractNote(QStringList& lines) {
  QStringList note;
  if (lines.isEmpty()) return note;
  // Taken without a header test, so each call on a filled list shortens it and the caller's loop
  // ends. Lines ahead of the first header come out as a note of their own.
  note << lines.takeFirst();
  while (!lines.isEmpty()) {
    QString line = lines.first();
    if (IsHeader(line)) break;
    note << line;
    lines.removeFirst();
  }
  return note;
}

bool TypographicQuotes(QStringList& note, int& count) {
  int straight = 0;
  for (const QString& line : std::as_const(note)) straight += static_cast<int>(line.count(QLatin1Char('"')));
  // Decided before any character changes, so a refused note keeps all its quotes.
  if (straight % 2 != 0) return false;
  // Carried from line to line, so a quotation may open on one line and close on a later one.
  bool opening = true;
  for (QString& line : note) {
    for (QChar& ch : line) {
      if (ch != QLatin1Char('"')) continue;
      ch = opening ? kOpenQuote : kCloseQuote;
      opening = !opening;
    }
  }
  count += straight;
  return true;
}

QStringList ConvertNoteFileText(QStringList lines, int& count,
                                const std::function<void(const QString& key)>& unmatched) {
  QStringList converted;
  while (!lines.isEmpty()) {
    QStringList note = ExtractNote(lines);
    // A note with unpaired quotes still goes through the ellipsis step.
    if (!TypographicQuotes(note, count) && unmatched) unmatched(GetHeader(note.first()));
    // The ellipsis rules look across line ends; no line is added or lost.
    const QStringList text = ConvertDittoToUnicode(note.join(QLatin1Char('\n'))).split(QLatin1Char('\n'));
    converted += text.size() == note.size() ? text : note;
  }
  return converted;
}

bool ConvertToUniocde() {
  TSystemTools& tools = *SystemTools;
  tools.SysLog(tools.Caption() + QStringLiteral(" - Started"), 0);
  const std::optional<TNoteModule> module = ToolNoteSet();
  if (!module) return false;
  if (module->dbCode != 0) {
    tools.SysLog(QStringLiteral("Module not in text format ") + module->abbreviation, 3);
    return false;
  }
  const QString control =
      module->noteControlPath + GetModuleSuffix(module->noteType) + QStringLiteral("03000");
  TNoteControl record;
  InitNotesCtl(record);
  if (!LoadNotesCtl(control, record)) {
    tools.SysLog(QStringLiteral("Note Module Control File not found: ") + control, 3);
    return false;
  }
  // A failed save makes the result false but does not stop the conversion.
  bool ok = SaveNotesCtl(control, record);
  const bool markup = IsSystemMarkup(module->noteType, module->notePtr);

  int count = 0;
  for (const QString& file : NoteSetFiles(*module)) {
    tools.SysStatus(QStringLiteral("Converting ") + file);
    QStringList lines;
    if (!LoadFromFile(lines, file)) {
      tools.SysLog(QStringLiteral("Unable to read ") + file, 3);
      ok = false;
      continue;
    }
    if (markup) ConvertMarkupToUnicode(lines);
    const QString folder = QFileInfo(file).path() + QLatin1Char('/');
    const QStringList converted = ConvertNoteFileText(lines, count, [&](const QString& key) {
      const QString message = QStringLiteral("Unmatched Double Quotes, convert note manually: ") + folder +
                              QLatin1Char('[') + key + QLatin1Char(']');
      tools.SysLog(message, 3);
      // The editor's error list names a verse note by its verse, not by the
      // key its file stores it under.
      tools.AddEditError(NoteMapHeaderNoToNoteNmbr(module->noteType, module->notePtr, key.toInt()), 1,
                         message);
      // Marks the run as failed without stopping it; changes to the file's other notes are still
      // saved.
      ok = false;
    });
    if (converted.size() != lines.size()) {
      tools.SysLog(QStringLiteral("ConvertToUniocde: Note not updated. Lines dropped in ") + file, 3);
      ok = false;
    } else if (converted != lines && !SaveToFile(converted, file)) {
      ok = false;
    }
  }
  tools.SysLog(
      tools.Caption() + QStringLiteral(" - Ended. Ascii Double Quotes changed: ") + QString::number(count),
      0);
  return ok;
}

void InitialBMAscii() {
  RegisterToolRoutine(kToolConvertAsciiToAnsi, [] { (void)ConvertToUniocde(); });
}
