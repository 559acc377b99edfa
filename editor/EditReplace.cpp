#include "editor/EditReplace.h"

#include <QFileInfo>
#include <algorithm>
#include <optional>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "editor/BasicEd.h"
#include "modules/Common.h"
#include "modules/DLLNotes.h"
#include "modules/NoteCatalogue.h"
#include "modules/NoteFiles.h"
#include "modules/NoteText.h"

namespace {

const QString kUndoExtension = QStringLiteral(".UnDo");

void Show(const TStatusLabel& status, const QString& text) {
  if (status) status(text);
}

// The note set's files: the notes control file first.
QStringList NoteSetFiles(const TWorkSpace& workSpace) {
  QStringList names;
  TNoteCatalogue* catalogue = NoteCatalogue();
  if (catalogue == nullptr) return names;
  const std::optional<TNoteModule> module = catalogue->FindModuleType(workSpace.NoteType, workSpace.Module);
  if (module) GetNoteFileNames(module->abbreviation, names);
  return names;
}

QString PadRight(const QString& text, int width) {
  return text.size() >= width ? text : text + QString(width - text.size(), u' ');
}

// The note being walked in a note file.
struct TNoteState {
  QString header;
  bool edited = false;  // the note the editor holds
  int32_t number = 0;
  int32_t line = 0;       // line within the note
  bool reported = false;  // its header is in the report
  bool hit = false;       // its first hit is in the results
};

// One pass over a file's lines.
class TFilePass {
 public:
  TFilePass(const TWorkSpace& workSpace, const QString& findText, const QString& replaceText,
            QStringList& report, TNoteFindResults& results, int& sequence)
      : workSpace_(workSpace),
        find_(findText),
        replace_(replaceText),
        report_(report),
        results_(results),
        sequence_(sequence) {
    const QString first = Token(findText, 1);
    multiWord_ = findText.contains(QLatin1Char(' ')) && !first.isEmpty();
    firstAfter_ = first + QLatin1Char(' ');
    firstBefore_ = QLatin1Char(' ') + first;
  }

  // The number of changed lines; lines are changed in place.
  int Run(QStringList& lines) {
    int changed = 0;
    bool nextDone = false;  // the line was rewritten with the one before it
    for (qsizetype j = 0; j < lines.size(); ++j) {
      const QString line = TrimRight(lines[j]);
      QString probe = line;
      if (IsHeader(probe)) {
        StartNote(line);
        nextDone = false;
        continue;
      }
      ++note_.line;
      if (nextDone) {
        nextDone = false;
        continue;
      }
      QString replaced = ReplaceStringWithCase(line, find_, replace_);
      std::optional<QString> next;
      if (replaced == line && multiWord_ && !note_.edited && j + 2 < lines.size() &&
          (line.contains(firstAfter_, Qt::CaseInsensitive) ||
           line.endsWith(firstBefore_, Qt::CaseInsensitive))) {
        next = AcrossLines(line, lines[j + 1], replaced);
      }
      if (replaced == line || note_.edited) continue;
      Report(line, replaced, next, j + 2 < lines.size() ? lines[j + 2] : QString(),
             next && j + 2 < lines.size());
      if (!note_.hit) {
        results_.push_back({note_.number, note_.line, line});
        note_.hit = true;
      }
      lines[j] = replaced;
      if (next) {
        lines[j + 1] = *next;
        nextDone = true;
      }
      ++changed;
    }
    return changed;
  }

 private:
  void StartNote(const QString& header) {
    note_ = TNoteState();
    note_.header = header;
    const int32_t key = GetHeader(header).toInt();
    note_.edited =
        IsNoteNmbrSameAsHeaderNmbr(workSpace_.NoteType, workSpace_.Module, workSpace_.NoteNumber, key);
    note_.number = NoteMapHeaderNoToNoteNmbr(workSpace_.NoteType, workSpace_.Module, key);
  }

  // A find text of several words that runs from this line into the next:
  // the line keeps the text before the replacement, the next line (at its
  // indentation plus one blank) gets the replacement and what follows it.
  // The new next line, or nothing when the join changes nothing.
  std::optional<QString> AcrossLines(const QString& line, const QString& nextLine, QString& replaced) {
    const QString joined = line + QLatin1Char(' ') + TrimLeft(nextLine);
    const QString result = ReplaceStringWithCase(joined, find_, replace_);
    if (result == joined) return std::nullopt;
    const qsizetype at = joined.indexOf(find_, 0, Qt::CaseInsensitive);
    if (at < 0 || at >= line.size()) return std::nullopt;
    const qsizetype blank = at > 0 ? result.lastIndexOf(QLatin1Char(' '), at - 1) : -1;
    if (blank < 0) {
      SignalContinue(QStringLiteral("Edit_ReplaceInNoteSet: Missing Replace for <") + find_ +
                     QStringLiteral(">") + QString::number(note_.number) + QStringLiteral(" LineNo: ") +
                     QString::number(note_.line));
      return std::nullopt;
    }
    replaced = TrimRight(result.left(blank));
    const QString rest = TrimRight(result.mid(blank + 1));
    if (rest.isEmpty()) {
      SignalContinue(QStringLiteral("Edit_ReplaceInNoteSet: Blank line inserted <") + find_ +
                     QStringLiteral(">") + QString::number(note_.number) + QStringLiteral(" LineNo: ") +
                     QString::number(note_.line));
      return QStringLiteral(" ???");
    }
    return QString(LeadingSpaces(nextLine) + 1, u' ') + rest;
  }

  void Add(const QString& text) {
    report_ << FmtDec(note_.number) + FmtDec(sequence_++) + QLatin1Char(' ') + text;
  }

  void Report(const QString& line, const QString& replaced, const std::optional<QString>& next,
              const QString& following, bool hasFollowing) {
    if (!note_.reported) {
      Add(note_.header);
      note_.reported = true;
    }
    Add(QStringLiteral("   ") + PadRight(QString::number(note_.line), 4) + line);
    if (replace_ == QString(kFindOnly)) return;
    Add(QStringLiteral("     ->") + replaced);
    if (next) {
      Add(QString(8, u' ') + *next);
      if (hasFollowing) Add(QString(8, u' ') + following);
    }
  }

  const TWorkSpace& workSpace_;
  const QString find_;
  const QString replace_;
  QStringList& report_;
  TNoteFindResults& results_;
  int& sequence_;
  bool multiWord_ = false;
  QString firstAfter_;
  QString firstBefore_;
  TNoteState note_;
};

}  // namespace

int Edit_ReplaceInNoteSet(const TWorkSpace& workSpace, const TStatusLabel& status, bool preview,
                          const QString& findText, const QString& replaceText, QStringList& report,
                          TNoteFindResults& results, TFileNames& fileNames) {
  results.clear();
  report.clear();
  if (workSpace.IsFile || findText.isEmpty()) return 0;
  Show(status, QString());
  // The files are read and written here directly: the note store's buffer
  // goes to disk first and is read again afterwards, so neither side writes
  // over the other's changes.
  (void)NoteTextFlushNoteBufferAndReset();
  // A find-only search never writes.
  const bool write = !preview && replaceText != QString(kFindOnly);
  QStringList files = fileNames;
  if (files.isEmpty()) {
    files = NoteSetFiles(workSpace);
    if (!files.isEmpty()) files.removeFirst();
  }
  int count = 0;
  int sequence = 0;
  TFilePass pass(workSpace, findText, replaceText, report, results, sequence);
  const qsizetype last = files.size() - 1;
  for (qsizetype i = 0; i < files.size(); ++i) {
    const QString& name = files[i];
    if (i % 10 == 0) Show(status, QString::number(i) + QLatin1Char('/') + QString::number(last));
    if (!IsNoteTextFile(QFileInfo(name).fileName(), workSpace.NoteType)) continue;
    QStringList lines;
    if (!LoadFromFile(lines, name)) continue;
    const qsizetype reportMark = report.size();
    const size_t resultsMark = results.size();
    const int changed = pass.Run(lines);
    if (changed == 0) continue;
    if (preview) {
      if (!fileNames.contains(name)) fileNames << name;
    } else if (write) {
      // The copy comes first: the note file is only replaced once its
      // previous text is safe beside it. A file left as it was (told here,
      // or by the save) is neither counted nor reported as replaced.
      bool written = FileCopy(name, name + kUndoExtension);
      if (!written) {
        SignalContinue(QStringLiteral("Edit_ReplaceInNoteSet: Nothing replaced in <") + name +
                       QStringLiteral(">: its Undo copy could not be made <") + name + kUndoExtension +
                       QLatin1Char('>'));
      } else {
        DeleteExtraneousLines(lines);
        written = SaveToFile(lines, name);
      }
      if (!written) {
        report.erase(report.begin() + reportMark, report.end());
        results.resize(resultsMark);
        continue;
      }
    }
    count += changed;
  }
  NoteTextReset();
  if (report.isEmpty()) {
    Show(status, QString());
  } else {
    std::sort(report.begin(), report.end(), [](const QString& a, const QString& b) {
      return QStringView(a).left(10) < QStringView(b).left(10);
    });
    for (QString& line : report) line.remove(0, 11);
    Show(status, QString::number(count));
  }
  return count;
}

bool Edit_ReplaceInNoteSetUndo(const TWorkSpace& workSpace, const TStatusLabel& status, int mode) {
  if (workSpace.IsFile) return false;
  Show(status, QString());
  (void)NoteTextFlushNoteBufferAndReset();
  QStringList copies = NoteSetFiles(workSpace);
  if (!copies.isEmpty()) copies.removeFirst();
  copies.removeIf([](const QString& name) { return !name.endsWith(kUndoExtension, Qt::CaseInsensitive); });
  const qsizetype last = copies.size() - 1;
  for (qsizetype i = 0; i < copies.size(); ++i) {
    Show(status, QString::number(i) + QLatin1Char('/') + QString::number(last));
    if (mode == 0) {
      (void)FileDelete(copies[i]);
    } else {
      (void)FileRename(copies[i], copies[i].chopped(kUndoExtension.size()));
    }
  }
  NoteTextReset();
  return !copies.isEmpty();
}
