/*
 * Turns bookmarks into one line of text and back, and keeps the dialog's list of them. A line
 * holds the quoted name, module abbreviation, number, place and language, read back by position
 * with Token. The module is looked up in the catalogue at each reading, so the same text can fail
 * when its module is not available. TBookMarkList::Load divides the texts by that outcome, and its
 * rows are indexes into the usable ones.
 */
#include "study/BookMarkRtns.h"

#include <QRegularExpression>
#include <algorithm>

#include "core/DLLMisc.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"

namespace {

QString ModuleAbbreviation(uint8_t noteType, TNotePtr notePtr) {
  if (!BibleCtl) return QStringLiteral("-1");
  // FindModuleType moves the catalogue to the module, and GetModuleAbr then reads from there.
  // Without a match "-1" fills the field, so that the later ones keep their positions.
  ScopedCatalogueCursor cursor(BibleCtl.get());
  return BibleCtl->FindModuleType(noteType, notePtr) ? BibleCtl->GetModuleAbr() : QStringLiteral("-1");
}

// The desktop file is read with the program's typography, which moves a
// colon or semicolon before a closing quote behind it ("See:" becomes
// "See":). A bookmark never has anything but a blank after its name's
// closing quote, so the mark found there goes back inside the name.
QString WithTypographyUndone(const QString& text) {
  // Group 1 is the name with its opening quote and an optional list number such as 3-, group 2 the
  // marks to put back; a text without such marks stays as it is.
  static const QRegularExpression moved(QStringLiteral("^((?:[0-9]+-)?\"[^\"]*)\"([:;]+) "));
  QString result = text;
  return result.replace(moved, QStringLiteral("\\1\\2\" "));
}

}  // namespace

QString BookMarkCreate(const QString& name, const QString& language, uint8_t noteType, TNotePtr notePtr,
                       int32_t number, const QString& place) {
  return QLatin1Char('"') + name + QStringLiteral("\" ") + ModuleAbbreviation(noteType, notePtr) +
         QLatin1Char(' ') + QString::number(number) + QLatin1Char(' ') + place + QLatin1Char(' ') + language;
}

bool BookMarkExtract(const QString& stored, TBookMark& mark) {
  mark = TBookMark();
  const QString text = WithTypographyUndone(stored);
  bool numeric = false;
  const int32_t number = Token(text, 3).toInt(&numeric, 10);
  if (!numeric) return false;
  mark.name = ShortCutRemove(Token(text, 1));
  mark.language = Token(text, 5);
  mark.number = number;
  mark.place = Token(text, 4);
  if (!BibleCtl) return false;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  // When this lookup fails, name, language, number and place are already filled in, while the note
  // type and pointer keep their defaults.
  if (!BibleCtl->FindActiveModule(Token(text, 2))) return false;
  mark.noteType = BibleCtl->GetModuleNoteType();
  mark.notePtr = BibleCtl->GetModuleNotePtr();
  return true;
}

bool IsValidBookMarkName(const QString& name) {
  return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('"'));
}

QString ShortCutAdd(const QString& text, int position) {
  return QString::number(position) + QLatin1Char('-') + Token(text, 1);
}

QString ShortCutRemove(const QString& text) {
  static const QRegularExpression shortCut(QStringLiteral("^[0-9]+-"));
  const QRegularExpressionMatch match = shortCut.match(text);
  return match.hasMatch() ? text.mid(match.capturedLength()) : text;
}

QString ProposedBookMarkName(uint8_t noteType, TNotePtr notePtr, int32_t number, int32_t style) {
  if (!BibleCtl) return {};
  const QString title = BibleCtl->Title(noteType, notePtr);
  switch (noteType) {
    case GRK:
    case HEB:
    case TPC:
      return title + QLatin1Char(' ') + QString::number(number);
    case NTS:
      // A note's reference is written with the default version; for VSN the pointer itself is the
      // version.
      return title + QStringLiteral(" <") + VrsToRef(VSN, DefaultVersion, number, style) + QLatin1Char('>');
    case VSN:
      return title + QStringLiteral(" <") + VrsToRef(VSN, notePtr, number, style) + QLatin1Char('>');
    default:
      return {};
  }
}

void TBookMarkList::Load(const QStringList& bookMarks) {
  listed_.clear();
  aside_.clear();
  for (const QString& text : bookMarks) {
    TBookMark mark;
    (BookMarkExtract(text, mark) ? listed_ : aside_).append(text);
  }
}

QStringList TBookMarkList::Items() const {
  QStringList items;
  // Numbers come from the current row, not from the stored text, so they close up after a
  // deletion.
  for (int i = 0; i < listed_.size(); ++i) items.append(ShortCutAdd(listed_[i], i));
  return items;
}

int TBookMarkList::Add(const QString& text) {
  const QString name = Token(text, 1);
  for (int i = 0; i < listed_.size(); ++i) {
    // Names compare with case, the sort below without: Job and job are two bookmarks. A replaced
    // one keeps its row.
    if (Token(listed_[i], 1) == name) {
      listed_[i] = text;
      return i;
    }
  }
  listed_.append(text);
  std::stable_sort(listed_.begin(), listed_.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  // The sort may have moved the new text: Job added to Adam and Noah lands in row 1.
  return static_cast<int>(listed_.indexOf(text));
}

void TBookMarkList::Delete(int row) {
  if (row >= 0 && row < listed_.size()) listed_.removeAt(row);
}
