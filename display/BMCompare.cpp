/*
 * Writes out the book names inside hypertext links. The list version joins the lines, so that a
 * link running over a line end is found whole, and hands the inside of each link to the string
 * version, which replaces it word by word.
 */
#include "display/BMCompare.h"

#include <QRegularExpression>

#include "core/EngineSeam.h"
#include "core/QelTypes.h"
#include "modules/BibleCtl.h"
#include "modules/BibleDat.h"

namespace {

constexpr int32_t kCallerExpandBooks = 61;

// Replaces the word where it stands as a word of its own, not inside a
// longer one ("Ge" must not change "Gen").
void ReplaceWord(QString& text, const QString& word, const QString& expansion) {
  // The double negatives also accept the start and end of the text, where no character stands.
  const QRegularExpression whole(QStringLiteral("(?<![^\\s(])") + QRegularExpression::escape(word) +
                                 QStringLiteral("(?![^\\s).,;:])"));
  // Backslashes are doubled because the replacement text would read "\1" as a captured group.
  text.replace(whole, QString(expansion).replace(QLatin1Char('\\'), QLatin1String("\\\\")));
}

}  // namespace

QString ExpandBookAbbreviations(const QString& link) {
  QString text = link;
  // Sets both ends of a range apart as words, "Ge-Ex" as "Ge - Ex"; the last replacement closes it
  // up again.
  text.replace(QLatin1Char('-'), QLatin1String(" - "));
  TEngineSelection* selection = EngineSelection();
  if (selection != nullptr) {
    MdsPtrSaver saver(*selection);
    (void)selection->SetMdsPtr(VSN, DefaultVersion, 0, -kCallerExpandBooks);
    // Words end at blanks and at line ends: a link may run on to the next line.
    static const QRegularExpression kBreaks(QStringLiteral("[ \r\n]+"));
    for (const QString& word : text.split(kBreaks, Qt::SkipEmptyParts)) {
      QString expansion;
      if (word.startsWith(QLatin1Char('/'))) {
        expansion = QLatin1Char('(') + word.mid(1) + QLatin1Char(')');
        if (BibleCtl && BibleCtl->FindModule(word.mid(1))) {
          const uint8_t noteType = BibleCtl->GetModuleNoteType();
          const int32_t notePtr = BibleCtl->GetModuleNotePtr();
          BibleCtl->EndAccess();
          // Words after this one are looked up in the named version.
          if (noteType == VSN) (void)selection->SetMdsPtr(VSN, notePtr, 0, -kCallerExpandBooks);
        }
      } else {
        expansion = BookAbrToBookName(word);
      }
      if (expansion != word) ReplaceWord(text, word, expansion);
    }
  }
  text.replace(QLatin1String(" - "), QLatin1String("-"));
  return text;
}

void ExpandBookAbbreviations(QStringList& lines) {
  QString text = lines.join(QStringLiteral("\r\n"));
  // Goes from the end backwards, so a longer replacement does not shift the positions still to be
  // visited.
  for (qsizetype at = text.lastIndexOf(QLatin1Char('#')); at >= 0;
       at = at > 0 ? text.lastIndexOf(QLatin1Char('#'), at - 1) : -1) {
    if (at < 2) break;
    const QString code = text.mid(at - 2, 2);
    const qsizetype end = text.indexOf(code, at + 1);
    if (end < 0) continue;
    const QString expanded = ExpandBookAbbreviations(text.mid(at + 1, end - at - 1));
    text.replace(at + 1, end - at - 1, expanded);
  }
  lines = text.split(QStringLiteral("\r\n"));
}
