#include "converters/Sermonix.h"

#include <optional>
#include <utility>
#include <vector>

#include "core/Common.h"
#include "core/Tools.h"
#include "display/PrintJob.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/DLLNotes.h"

namespace {

const QString kSermons = QStringLiteral("_Sermonix_Sermons");
const QString kHymnal = QStringLiteral("_Sermonix_Hymnal");
const QString kSermonTexts = QStringLiteral("_Sermonix_SermonTexts");

// The note pointer of a companion note set; none when it is not catalogued.
std::optional<TNotePtr> Companion(const QString& abbreviation) {
  if (!BibleCtl) return std::nullopt;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl->FindModule(abbreviation)) return std::nullopt;
  return BibleCtl->GetModuleNotePtr();
}

// A note line without the blank every stored line begins with (the note
// store keeps it for compiled notes only).
QString WithoutLineMark(const QString& line) { return line.startsWith(QLatin1Char(' ')) ? line.mid(1) : line; }

// The verse of the reference that ends the line, in the default Bible: its
// last token ("Joh.3:16"), or else its last two ("John 3:16"), which the
// last token alone would read as a verse of whatever book was current.
int32_t ReferenceAtEnd(const QString& line) {
  const QString last = GetLastTokenOnLine(line);
  if (const int32_t verse = ReferencePassageToVerseNumber(VSN, DefaultVersion, last); verse > 0) return verse;
  const QString before = GetLastTokenOnLine(line.left(line.size() - last.size()).trimmed());
  if (before.isEmpty()) return 0;
  return ReferencePassageToVerseNumber(VSN, DefaultVersion, before + QLatin1Char(' ') + last);
}

void PrintExtras(uint8_t noteType, TNotePtr module, QStringList& lines) {
  if (!IsSermonixSermon(noteType, module)) return;
  InsertOtherSermonInformationIntoSermon(lines);
  AppendHymnsToSermon(lines);
}

}  // namespace

bool IsSermonixSermon(const QString& abbreviation) { return CompareModuleAbr(abbreviation, kSermons) == 0; }

bool IsSermonixSermon(uint8_t noteType, TNotePtr module) {
  if (!BibleCtl) return false;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl->FindModuleType(noteType, module) && BibleCtl->GetModuleHandle() < 0) return false;
  return IsSermonixSermon(BibleCtl->GetModuleAbr());
}

void AppendHymnsToSermon(QStringList& lines) {
  const std::optional<TNotePtr> hymnal = Companion(kHymnal);
  if (!hymnal) return;
  std::vector<int32_t> hymns;
  for (const QString& line : lines) {
    if (!line.contains(QLatin1String("Sermonix_Hymnal"))) continue;
    QString link = line;
    const qsizetype comment = link.indexOf(QLatin1String(" @@ "));
    if (comment > 0) link = link.left(comment + 1);
    QString last = GetLastTokenOnLine(link);
    last.remove(QStringLiteral("\\\\}"));
    bool number = false;
    const int32_t hymn = Tools::Token(last.trimmed(), 1).toInt(&number);
    if (number) hymns.push_back(hymn);
  }
  for (const int32_t hymn : hymns) {
    QStringList text;
    if (!NoteRead(TPC, *hymnal, hymn, text)) continue;
    for (const QString& line : text) lines << WithoutLineMark(line);
  }
}

void InsertOtherSermonInformationIntoSermon(QStringList& lines) {
  const std::optional<TNotePtr> texts = Companion(kSermonTexts);
  if (!texts) return;
  std::vector<std::pair<qsizetype, int32_t>> references;  // the reference line and its verse
  for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
    if (!lines[i].contains(QLatin1String("\\!For other sermons on this text:\\!"))) continue;
    QString reference = lines[i + 1].trimmed();
    if (reference.isEmpty()) continue;
    reference.remove(QStringLiteral("\\\\}"));
    const int32_t verse = ReferenceAtEnd(reference.trimmed());
    if (verse > 0) references.emplace_back(i + 1, verse);
  }
  // From the last, so that the earlier lines keep their places.
  for (auto it = references.rbegin(); it != references.rend(); ++it) {
    QStringList sermons;
    if (!NoteRead(NTS, *texts, it->second, sermons)) continue;
    lines.removeAt(it->first);
    for (qsizetype k = sermons.size() - 1; k >= 1; --k)
      lines.insert(it->first, QStringLiteral("   ") + TrimLeft(sermons[k]));
  }
}

void InstallSermonPrintExtras() { SetSermonPrintExtras(PrintExtras); }
