#pragma once
// Bookmarks: a place in a text window kept under a name. A bookmark is one
// line of text, five fields separated by single blanks:
//   "<name>" <module> <number> SelStart=<caret> <language>
// the name between double quotes (it may hold blanks, never a quote), the
// module's abbreviation ("-1" when the catalogue has no module there), the
// note or verse number in decimal, the caret position and the note language
// (possibly empty: the text then ends in a blank). The main window keeps
// them, one "BookMark=" desktop line each. The dialog lists the bookmarks
// of available modules as "<position>-<name>", the position doubling as a
// digit short cut. GUI thread only (it reads the module catalogue).

#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/QelTypes.h"

QString BookMarkCreate(const QString& name, const QString& language, uint8_t noteType, TNotePtr notePtr,
                       int32_t number, const QString& place);

struct TBookMark {
  QString name;
  QString language;
  uint8_t noteType = ntUndefined;
  TNotePtr notePtr = -1;
  int32_t number = 0;
  QString place;
};
// Reads a bookmark text. False when its module is not available (the note
// type is then 15, the pointer -1) and when its number is no decimal
// integer (a damaged line: nothing is read from it).
bool BookMarkExtract(const QString& text, TBookMark& mark);

// A name may be kept when it is not empty and holds no double quote (the
// quote would end it early when it is read back).
bool IsValidBookMarkName(const QString& name);

// position + "-" + the first token of text (of a bookmark: its name).
QString ShortCutAdd(const QString& text, int position);
// The text after "<digits>-" when it begins so; else the text.
QString ShortCutRemove(const QString& text);

// The name proposed for a window's place: "<abbreviation> - <title>" and
// the number for a lexicon or topic, the reference in angle brackets for a
// Bible verse or a verse note (in the default Bible); empty for any other
// kind. `style` is the reference style of the book names.
QString ProposedBookMarkName(uint8_t noteType, TNotePtr notePtr, int32_t number, int32_t style);

// The dialog's list: the bookmarks of available modules, in order, and
// beside them, untouched, those it cannot list now (modules not installed or
// not selected, damaged lines), which leaving the dialog keeps.
class TBookMarkList {
 public:
  void Load(const QStringList& bookMarks);
  const QStringList& Texts() const { return listed_; }
  // The list box's items, "<position>-<name>".
  QStringList Items() const;
  // A bookmark of that name (case matters) is replaced in its place;
  // otherwise the new one is added and the list sorted by its texts,
  // ignoring case. The row of the bookmark.
  int Add(const QString& text);
  void Delete(int row);
  // What the main window keeps after the dialog: the listed bookmarks,
  // then those it could not list.
  QStringList Commit() const { return listed_ + aside_; }

 private:
  QStringList listed_;
  QStringList aside_;
};
