/*
 * Supplies free-standing helpers for texts, line lists, note folders, verse lists, error reports
 * and window placement, the larger ones built on the smaller. Positions given to Character count
 * from 1 while Qt's indexes count from 0, so several functions convert between the two. Verse
 * lists carry their count in element 0 and their verses from element 1 on. What is remembered
 * between calls is the installed dictionary seam, the window names once read, and the errors
 * already shown. Helpers that post to the main form or keep folders in it do nothing while there
 * is no main form.
 */
#include "core/Common.h"

#include <QDir>
#include <QStorageInfo>
#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <set>
#include <tuple>

#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/VB.h"
#include "core/WinSys.h"
#include "platform/Seams.h"

namespace {

// Every code up to U+0020 counts, so tabs, line ends and other control characters go with the
// blanks. A no-break space (U+00A0) stays, unlike with QString::trimmed.
bool IsTrimmed(QChar ch) {
  return ch.unicode() <= 0x20;
}

// Borrowed, not owned. While it is nullptr, LocateString compares header lines as they stand.
TSystemDictionarySeam* systemDictionarySeam = nullptr;
const TSeamDeclaration systemDictionarySeamDeclaration("Common.systemDictionary", systemDictionarySeam);

// Equal lines keep their order, so results do not depend on the sort's luck.
template <typename Less>
std::vector<qsizetype> SortedOrder(const QStringList& items, Less less) {
  // Element k becomes the old index of the line that belongs in place k: "b", "a" gives 1, 0.
  // SortCheckListBox needs the indexes to move the check marks along with the lines.
  std::vector<qsizetype> order(items.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](qsizetype a, qsizetype b) { return less(items[a], items[b]); });
  return order;
}

bool ListLess(const QString& a, const QString& b) {
  return SysCompareText(a, b) < 0;
}

// The collation first; the character codes decide between texts it calls equal.
bool ArrayLess(const QString& a, const QString& b) {
  const int byCollation = SysCompareStr(a, b);
  // Returning equality only for identical texts brings duplicates next to each other, which
  // std::unique in SortStringArray relies on. It also makes the result of the unstable std::sort
  // there definite.
  return byCollation != 0 ? byCollation < 0 : a < b;
}

}  // namespace

// ---- Blanks ------------------------------------------------------------------------

QString Trim(const QString& text) {
  return TrimRight(TrimLeft(text));
}

QString TrimLeft(const QString& text) {
  qsizetype start = 0;
  while (start < text.size() && IsTrimmed(text[start])) ++start;
  return text.mid(start);
}

QString TrimRight(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && IsTrimmed(text[end - 1])) --end;
  return text.left(end);
}

// ---- Replacement and blanks ------------------------------------------------------------

QString ReplaceString(const QString& text, const QString& find, const QString& replacement) {
  // An empty search text would match at every position in QString::replace, so the text goes back
  // unchanged.
  if (find.isEmpty()) return text;
  QString result = text;
  result.replace(find, replacement);
  return result;
}

QString ReplaceString(const QString& text, QChar ch, QChar newCh) {
  QString result = text;
  result.replace(ch, newCh);
  return result;
}

// Works in two passes: the text as given, then, when it starts with a lower-case letter, both
// texts with a capital first letter. Replacing "lord" by "king" turns "lord Lord" into "king
// King". A search text that starts with a capital gets the first pass only.
QString ReplaceStringWithCase(const QString& text, const QString& find, const QString& replacement) {
  // A replacement that is exactly a backslash and an "n" stands for a line feed. Inside a longer
  // replacement the two characters stay as they are.
  const QString replace = replacement == QStringLiteral("\\n") ? QStringLiteral("\n") : replacement;
  QString result = ReplaceString(text, find, replace);
  if (!find.isEmpty() && IsLower(find[0])) {
    auto capitalised = [](const QString& s) { return s.isEmpty() ? s : ToUpper(s[0]) + s.mid(1); };
    result = ReplaceString(result, capitalised(find), capitalised(replace));
  }
  return result;
}

QString DeleteSpaces(const QString& text) {
  const QChar* from = text.constData();
  const qsizetype size = text.size();
  // Looks for the first pair of blanks, so that a text without one is returned as it is and no new
  // buffer is filled. Starting at 1 also sends texts of no or one character out through the next
  // test.
  qsizetype first = 1;
  while (first < size && !(from[first] == u' ' && from[first - 1] == u' ')) ++first;
  if (first >= size) return text;
  QString result(size, Qt::Uninitialized);
  QChar* to = result.data();
  qsizetype n = 0;
  for (qsizetype i = 0; i < size; ++i) {
    // The comparison is with the last character written, not the last one read, so a run of any
    // length leaves one blank. Only U+0020 counts; tabs stay.
    if (from[i] == u' ' && n > 0 && to[n - 1] == u' ') continue;
    to[n++] = from[i];
  }
  result.truncate(n);
  return result;
}

QString RemoveExcessBlanks(const QString& text) {
  return DeleteSpaces(Trim(text));
}

QString FixHyperlinkPath(const QString& text) {
  QString result = text;
  // Each backslash loses one blank before it. The result is not searched again, so of two blanks
  // one remains.
  result.replace(QStringLiteral(" \\"), QStringLiteral("\\"));
  return result;
}

namespace {

// RemoveFormattingCodes in one pass, for a text without a backslash, a
// colour code's mark or the stand-in of a kept blank (most verse texts):
// square brackets go when `brackets`, runs of blanks become one, the ends
// are trimmed. Nothing when the text holds one of those.
std::optional<QString> WithoutBracketsAndBlanks(const QString& text, bool brackets) {
  if (text.contains(QLatin1Char('\\'))) return std::nullopt;
  const qsizetype size = text.size();
  const QChar* from = text.constData();
  QString result(size, Qt::Uninitialized);
  QChar* to = result.data();
  qsizetype n = 0;
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t c = from[i].unicode();
    // Both characters mean something to the slower path: U+FFFF can open a colour code, and U+FF20
    // is turned into a blank at its end. A text with either must go that way or the two paths
    // would give different results.
    if (c == 0xFFFF || c == 0xFF20) return std::nullopt;
    if (brackets && (c == u'[' || c == u']')) continue;
    // Because it looks at what was written, blanks on both sides of a removed bracket also fall
    // together: "a [ ] b" becomes "a b".
    if (c == u' ' && n > 0 && to[n - 1] == u' ') continue;
    to[n++] = from[i];
  }
  qsizetype first = 0;
  while (first < n && IsTrimmed(to[first])) ++first;
  while (n > first && IsTrimmed(to[n - 1])) --n;
  // The ranges may overlap. A forward copy is right here because the target lies before the
  // source.
  if (first > 0) std::copy(to + first, to + n, to);
  result.truncate(n - first);
  return result;
}

}  // namespace

// Styles 0 to 3, 6 and 7 keep the text untouched. Style 5 removes all the codes of the table,
// square brackets included; every other style removes the first six. Blanks are then reduced and
// the ends trimmed, except for the blank that closes a colour code.
QString RemoveFormattingCodes(const QString& text, int labelStyle) {
  switch (labelStyle) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
      return text;
    default:
      break;
  }
  if (std::optional<QString> done = WithoutBracketsAndBlanks(text, labelStyle == 5)) return *std::move(done);
  static const char* const kCodes[] = {"\\-", "\\+", "\\=", "\\\\", "\\$", "\\&", "\\_",
                                       "\\%", "[",   "]",   "\\@",  "\\;", "\\!"};
  // The table's order matters: the first six codes are those removed for every style that gets
  // this far, so a new code for style 5 belongs after them.
  const int codes = labelStyle == 5 ? 13 : 6;
  QString result = text;
  // Every code holds a backslash or a square bracket: only the codes the text
  // holds are removed, in the table's order. A removal can join a backslash
  // to a code letter, so the codes held are found again after one.
  const auto held = [&result](const char* code) {
    return code[1] == '\0' ? result.contains(QLatin1Char(code[0])) : result.contains(QLatin1String(code));
  };
  // Builds a quick filter with one bit for each character after a backslash, taken modulo 32.
  // Different characters can share a bit: "-" is 45 and "m" is 109, and both give 13. A set bit
  // therefore means the code may be there, and at worst costs an idle remove; a clear bit means it
  // is certainly absent.
  const auto codesHeld = [&result]() {
    uint32_t letters = 0;
    const QChar* p = result.constData();
    for (qsizetype i = 0; i + 1 < result.size(); ++i) {
      if (p[i] == u'\\' && p[i + 1].unicode() < 128) letters |= 1u << (p[i + 1].unicode() % 32);
    }
    return letters;
  };
  // False for a text that came here only because of U+FFFF or U+FF20; the loop over the codes is
  // then skipped.
  bool any = result.contains(QLatin1Char('\\')) || result.contains(QLatin1Char('[')) ||
             result.contains(QLatin1Char(']'));
  uint32_t letters = any ? codesHeld() : 0;
  for (int i = 0; i < codes && any; ++i) {
    const char* code = kCodes[i];
    const bool backslashCode = code[0] == '\\';
    if (backslashCode && (letters & (1u << (static_cast<unsigned char>(code[1]) % 32))) == 0) continue;
    if (!backslashCode && !held(code)) continue;
    const qsizetype before = result.size();
    result.remove(QLatin1String(code));
    // With two backslashes followed by "-=", removing the code "\-" leaves "\=", whose bit was not
    // set before. Without a new filter that code, which comes later in the table, would be passed
    // over.
    if (result.size() != before) letters = codesHeld();
  }
  // The blank that ends a colour code is part of it.
  constexpr QChar kKeptBlank(0xFF20);
  const bool colours = result.contains(QLatin1Char('\\')) || result.contains(QChar(0xFFFF));
  for (qsizetype at = 0; colours && at + 2 < result.size(); ++at) {
    const bool colour = (result.at(at) == QLatin1Char('\\') || result.at(at) == QChar(0xFFFF)) &&
                        result.at(at + 1) == QLatin1Char('c') && result.at(at + 2) == QLatin1Char('f');
    if (!colour) continue;
    const qsizetype blank = result.indexOf(QLatin1Char(' '), at + 3);
    if (blank >= 0) result[blank] = kKeptBlank;
  }
  result = Trim(DeleteSpaces(result));
  // Must come after the trimming; turned back earlier, the kept blanks would be merged or cut off.
  result.replace(kKeptBlank, QLatin1Char(' '));
  return result;
}

// Raises the whole text, then lowers each capital that follows a letter, so the first letter of a
// word stays large: "THE KING" becomes "The King". A letter after "#" keeps its capital.
QString DeCapitaliseText(const QString& text) {
  QString result = ToUpper(text);
  bool treated = false;
  for (qsizetype i = 1; i < result.size(); ++i) {
    const QChar before = result[i - 1];
    if (IsUpper(result[i]) && IsAlpha(before) && before != u'#') {
      result[i] = ToLower(result[i]);
      treated = true;
    }
  }
  // The loop judges a letter only by the one character before it, so the possessive S after a
  // typographic apostrophe gets its own step. The blank in the pattern limits it to an S that ends
  // a word.
  if (treated) result.replace(QStringLiteral("\u2019S "), QStringLiteral("\u2019s "));
  return result;
}

// ---- Searching and comparing -------------------------------------------------------------

qsizetype IndexOfText(QStringView text, QStringView needle, qsizetype from) {
  if (from < 0) from = 0;
  // An empty needle is found where the search starts, as long as that is not beyond the text's
  // end. The return also keeps n[0] below from being read without a character there.
  if (needle.isEmpty()) return from <= text.size() ? from : -1;
  // A plain loop: the texts are short and a markup code's first character
  // (a backslash) stands in many places, where a library search would be
  // called again each time.
  const char16_t* t = text.utf16();
  const char16_t* n = needle.utf16();
  const qsizetype size = needle.size();
  // Negative when the needle is longer than the text; the loop then does not run and the result is
  // -1.
  const qsizetype last = text.size() - size;
  for (qsizetype at = from; at <= last; ++at) {
    if (t[at] != n[0]) continue;
    qsizetype k = 1;
    while (k < size && t[at + k] == n[k]) ++k;
    if (k == size) return at;
  }
  return -1;
}

// Ignores case and counts from 1. Qt's -1 for a miss becomes 0, which is also the answer for an
// empty piece.
int PosText(const QString& piece, const QString& text) {
  if (piece.isEmpty()) return 0;
  return static_cast<int>(ToLower(text).indexOf(ToLower(piece))) + 1;
}

int PosText(const QString& piece, const QString& text, int offset) {
  if (offset <= 0) return PosText(piece, text);
  const int found = PosText(piece, text.mid(offset));
  // The found place is counted from the offset, so adding the two gives the place in the whole
  // text: "b" in "abcb" with offset 2 is place 2 of "cb" and so 4. A miss is -1 here but 0 in the
  // form without an offset, so callers should test for a result above 0.
  return found > 0 ? offset + found : -1;
}

int CompareString(const QString& text, const QString& pattern) {
  int result = 0;
  // A star counts only as the last character and turns the comparison into one of beginnings:
  // "Genesis" against "Gen*" compares "Gen" with "Gen" and gives 0.
  if (pattern.endsWith(QLatin1Char('*'))) {
    const qsizetype length = pattern.size() - 1;
    result = SysCompareText(text.left(length), pattern.left(length));
  } else {
    result = SysCompareText(text, pattern);
  }
  return result < 0 ? -1 : result > 0 ? 1 : 0;
}

// Wildcards work in either text: "?" matches one character, and "*" ends the comparison as equal
// whatever follows. The shorter text is filled up with blanks, so trailing blanks make no
// difference. Otherwise the result is the difference of the first unlike characters: "abc" against
// "a?d" gives -1.
int WildStringCompare(const QString& text, const QString& pattern) {
  const qsizetype length = std::max(text.size(), pattern.size());
  for (qsizetype i = 0; i < length; ++i) {
    const QChar a = i < text.size() ? text[i] : QChar(u' ');
    const QChar b = i < pattern.size() ? pattern[i] : QChar(u' ');
    if (a == u'*' || b == u'*') return 0;
    if (a == u'?' || b == u'?') continue;
    if (a != b) return a.unicode() - b.unicode();
  }
  return 0;
}

int WildStringCompareText(const QString& text, const QString& pattern) {
  return WildStringCompare(ToLower(text), ToLower(pattern));
}

QString WildStringCopy(const QString& templateText, const QString& source) {
  QString result = templateText;
  // Each "?" takes the character at its own place in the source: "a?c" with "xyz" gives "ayc". The
  // length stays that of the template.
  for (qsizetype i = 0; i < result.size(); ++i)
    if (result[i] == u'?') result[i] = Character(source, static_cast<int>(i) + 1);
  return result;
}

bool IsItemInList(const QString& text, const QStringList& items, int lastIndex) {
  // The last index is itself searched, and one beyond the list is cut back to its end. A negative
  // one searches nothing.
  const qsizetype end = std::min<qsizetype>(lastIndex, items.size() - 1);
  for (qsizetype i = 0; i <= end; ++i)
    if (items[i] == text) return true;
  return false;
}

bool IsItemInListText(const QString& text, const QStringList& items, int lastIndex) {
  const qsizetype end = std::min<qsizetype>(lastIndex, items.size() - 1);
  for (qsizetype i = 0; i <= end; ++i)
    if (SysSameText(items[i], text)) return true;
  return false;
}

// A line that starts with a blank continues the entry above it, so the search goes upwards to the
// line that heads the entry. When there is none, the index comes back as it was given.
int LocateItem(const QStringList& list, int index) {
  for (int i = std::min<int>(index, static_cast<int>(list.size()) - 1); i >= 0; --i)
    if (Character(list[i], 1) != u' ') return i;
  return index;
}

void InstallSystemDictionarySeam(TSystemDictionarySeam* seam) {
  // Only the pointer is kept: the seam must outlive its use here, or be taken out with nullptr.
  systemDictionarySeam = seam;
}

int LocateString(uint8_t noteType, TNotePtr notePtr, const QStringList& list, const QString& key) {
  if (list.isEmpty() || key.isEmpty()) return 0;
  TSystemDictionarySeam* seam = systemDictionarySeam;
  if (seam != nullptr && seam->IsSystemDictionary(noteType, notePtr))
    return LocateString(list, key, [seam](const QString& line) { return seam->SystemDictionaryEntry(line); });
  return LocateString(list, key, {});
}

// Returns the index of the first line whose entry equals the key. When a list of two or more lines
// lacks the key, the result is minus the index where the halving ended: in "a", "c", "e", the key
// "c" gives 1 and "d" gives -2. An empty list or key gives 0.
int LocateString(const QStringList& list, const QString& key,
                 const std::function<QString(const QString&)>& entryOf) {
  if (list.isEmpty() || key.isEmpty()) return 0;
  // The lists searched here are sorted with StringCompareText (the index sort
  // of dictionaries and topic lists), so the search compares the same way;
  // comparing lower-cased texts instead would put "_" and "[" on the other
  // side of the letters and miss entries the sort placed correctly.
  auto entry = [&](int index) {
    // A probe can land on a continuation line. Comparing the header above it keeps the order the
    // search depends on, since continuation lines are not sorted themselves.
    const QString& header = list[LocateItem(list, index)];
    return entryOf ? entryOf(header) : header;
  };
  int low = 0;
  int high = static_cast<int>(list.size()) - 1;
  // Ends with two neighbouring lines. The key lies above every line that became low and not above
  // any that became high, so equal entries end at high or run on below it.
  while (high - low > 1) {
    const int middle = (low + high) / 2;
    if (StringCompareText(key, entry(middle)) > 0)
      low = middle;
    else
      high = middle;
  }
  int result = -high;
  // Walks back over equal entries to the first of them. Continuation lines compare as their header
  // does, so the walk passes them and stops at the header line itself.
  for (int i = high; i >= 0; --i) {
    const int order = StringCompareText(entry(i), key);
    if (order == 0)
      result = i;
    else if (order < 0)
      break;
  }
  return result;
}

QString GetLastTokenOnLine(const QString& text) {
  QString last;
  for (int n = 1;; ++n) {
    const TTokenSpan span = FindToken(text, n);
    // The first number without a token ends the search, and the token before it is the last. A
    // line without tokens gives an empty text.
    if (!span.found) return last;
    last = text.mid(span.start, span.length);
  }
}

// The offset is the number of characters before the caret, and the word may lie on either side of
// it. In "in the day" offset 4 stops at the blanks 3 and 7 and gives "the". Between two characters
// that belong to no word the result is empty.
QString GetTokenAtOffset(const QString& text, int offset) {
  int start = offset;
  while (start >= 1 && IsTokenCharacter(Character(text, start))) --start;
  int end = offset + 1;
  while (end <= text.size() && IsTokenCharacter(Character(text, end))) ++end;
  // start and end are the non-word characters (or the ends) around the word.
  const int first = std::max(start + 1, 1);
  return first < end ? text.mid(first - 1, end - first) : QString();
}

// ---- Tests on source lines -------------------------------------------------------------

bool IsBatchSeparator(const QString& line) {
  return Token(line, 1) == QStringLiteral("$$$");
}
bool IsNoteIndexMarker(const QString& line) {
  return Token(line, 1) == QStringLiteral("&&&");
}
bool IsGoTo(const QString& line) {
  // The arrow must be the very end of the line; a blank after it makes the answer false.
  return line.endsWith(QStringLiteral("==>"));
}

bool IsDocumentFlowControl(const QString& line) {
  const QString trimmed = Trim(line);
  // The first four codes must fill the line apart from blanks at its ends, while "\&" may have
  // text after it.
  return trimmed == QStringLiteral("\\-") || trimmed == QStringLiteral("\\+") ||
         trimmed == QStringLiteral("\\=") || trimmed == QStringLiteral("\\page") ||
         trimmed.startsWith(QStringLiteral("\\&"));
}

bool IsFormattingCode(const QString& text, int position) {
  static const QString kCodes = QStringLiteral("!$%&+-;=@\\^_~");
  auto isCode = [&](int at) {
    return Character(text, at) == u'\\' && kCodes.contains(Character(text, at + 1));
  };
  // The place may be on either character of the code: in "a\+b" both 2 and 3 give true, one
  // through each test.
  return isCode(position - 1) || isCode(position);
}

bool IsFloppyDrive(const QString& path) {
  const QChar first = Character(path, 1);
  return first == u'A' || first == u'B' || first == u'a' || first == u'b';
}

bool IsSameCaret(const TCaretPosition& a, const TCaretPosition& b) {
  // The third member, which XYToCaret sets to -1, is left out, so carets that differ only there
  // count as the same.
  return a.x == b.x && a.y == b.y;
}

bool IsSamePoint(const QPoint& a, const QPoint& b) {
  return a == b;
}
bool QualityCheck(int number) {
  return number < 11;
}

// ---- Lines and lists ----------------------------------------------------------------------

int BufBreak(const QString& text, int count, int limit) {
  if (text.size() <= count) return static_cast<int>(text.size());
  for (int i = 0; i <= count - 2; ++i) {
    if (Character(text, count - i) == u' ' && Character(text, count - i - 1) != u' ') return count - i - 1;
    if (count + i <= limit && Character(text, count + i) == u' ') return count + i - 1;
  }
  return count;
}

QString BufChop(QString& text, int count, int limit) {
  const int cut = BufBreak(text, count, limit);
  QString line = text.left(cut);
  const qsizetype cr = line.indexOf(QLatin1Char('\r'));
  // A carriage return ends the line early and stays on it, so a paragraph's end is not lost. What
  // follows it remains in the text for the next call.
  if (cr >= 0) line.truncate(cr + 1);
  // Only what is returned is removed; the blank at the break therefore starts the rest. With a
  // count of 0 a text that is not empty would not get shorter, so a caller looping until it is
  // empty must pass a positive count.
  text.remove(0, line.size());
  return line;
}

void WrapLines(QStringList& list) {
  while (!list.isEmpty() && list.last().isEmpty()) list.removeLast();
  if (list.isEmpty()) return;
  QStringList result;
  QString paragraph = list[0];
  for (qsizetype i = 1; i < list.size(); ++i) {
    const QString& line = list[i];
    // A leading blank starts a new paragraph; other lines are joined to the current one. "In the",
    // "beginning", " And" become "In the beginning" and " And", the blank staying as the mark.
    if (Character(line, 1) == u' ') {
      if (!paragraph.isEmpty()) result << paragraph;
      if (Trim(line).isEmpty()) result << QString();
      paragraph = line;
    } else {
      paragraph += QLatin1Char(' ') + line;
    }
  }
  if (!paragraph.isEmpty()) result << paragraph;
  list = result;
}

QStringList ToStringList(const QStringList& items) {
  return items;
}

int SortStrings(QStringList& strings, int selected) {
  const bool hasSelection = selected >= 0 && selected < strings.size();
  const QString selectedText = hasSelection ? strings[selected] : QString();
  std::stable_sort(strings.begin(), strings.end(), ListLess);
  // The selection is found again by its text, so among equal lines the first one is selected.
  return hasSelection ? static_cast<int>(strings.indexOf(selectedText)) : -1;
}

void SortListBox(QStringList& items, int& itemIndex, int& topIndex) {
  // The selected line keeps its distance from the top of the box: index 5 with top 3 gives 2. If
  // sorting moves it to index 1, the top would be -1 and is held at 0.
  const int distance = itemIndex - topIndex;
  const int selected = SortStrings(items, itemIndex);
  itemIndex = selected;
  if (selected >= 0) topIndex = std::max(0, selected - distance);
}

int SortCheckListBox(QStringList& items, std::vector<bool>& checked, int& itemIndex, int& topIndex) {
  // Gives each line exactly one mark, missing ones being unchecked, so that reading by the sorted
  // indexes below stays in range.
  checked.resize(items.size(), false);
  const std::vector<qsizetype> order = SortedOrder(items, ListLess);
  QStringList sortedItems;
  std::vector<bool> sortedChecks;
  sortedItems.reserve(items.size());
  sortedChecks.reserve(items.size());
  int selected = -1;
  for (qsizetype from : order) {
    // Follows the line's index and not its text, so the same line stays selected even among equal
    // ones, unlike in SortStrings.
    if (from == itemIndex) selected = static_cast<int>(sortedItems.size());
    sortedItems << items[from];
    sortedChecks.push_back(checked[from]);
  }
  // Must be taken before itemIndex is overwritten below.
  const int distance = itemIndex - topIndex;
  items = sortedItems;
  checked = sortedChecks;
  itemIndex = selected;
  if (selected >= 0) topIndex = std::max(0, selected - distance);
  return selected;
}

void SortStringArray(QStringList& items) {
  // Trimming comes before sorting so that lines differing only in blanks at their end become
  // duplicates and are removed.
  for (QString& item : items) item = TrimRight(item);
  std::sort(items.begin(), items.end(), ArrayLess);
  items.erase(std::unique(items.begin(), items.end()), items.end());
}

void SortFileNames(QStringList& names) {
  std::stable_sort(names.begin(), names.end(), ListLess);
}

void DeleteArrayItem(TInt32DynArray& items, int index) {
  if (items.empty() || index < 0) return;
  // An index past the end removes the last element; only a negative index or an empty array leaves
  // things as they are.
  if (static_cast<size_t>(index) >= items.size()) {
    items.pop_back();
    return;
  }
  items.erase(items.begin() + index);
}

// The length counts only for an empty array, which gets that many zeros. An array that already has
// elements grows by a single zero whatever length is passed.
void GrowArray(TInt32DynArray& items, int length) {
  if (items.empty())
    items.resize(std::max(length, 0));
  else
    items.push_back(0);
}

void Exchange(int32_t& a, int32_t& b) {
  std::swap(a, b);
}

// ---- Program services ------------------------------------------------------------

namespace {

// The (message, wParam, lParam) triples already shown by ErrorProcessingMessage.
std::set<std::tuple<unsigned, intptr_t, intptr_t>> reportedMessages;
// The texts of module damage already shown.
std::set<QString> reportedDamage;
}  // namespace

int32_t FreeSpaceInKB(int64_t bytes) {
  if (bytes < 0) return 0;
  const int64_t kb = bytes / 1024;
  // A volume of 4 TiB has 4294967296 KB, more than the result can hold, so the largest int32_t is
  // returned instead of a wrapped and possibly negative number.
  return kb > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                  : static_cast<int32_t>(kb);
}

int32_t FreeHardDriveSpace(const QString& path) {
  // Linux has no drive letters: the volume is the one the path (or its
  // nearest existing folder) lies on.
  const QString folder = path.trimmed().isEmpty() ? QDir::currentPath() : NearestExistingFolder(path);
  QStorageInfo volume(folder);
  // The negative size stands for an unknown volume and is reported as 0 KB free.
  if (!volume.isValid() || !volume.isReady()) return FreeSpaceInKB(-1);
  return FreeSpaceInKB(volume.bytesAvailable());
}

void ShutDownProgram() {
  TMdiLink* main = MdiForm();
  if (main == nullptr || main->messageWindow == nullptr) return;
  (void)SysPostMessage(main->messageWindow, CM_ShutDownMsg, 0, 0);
}

bool SendToRecycleBin(const QString& path) {
  if (SysSendToRecycleBin(path)) return true;
  // The message appears only when there was something to move. For a path that does not exist the
  // result is false without a message.
  if (File_Exists(path) || Directory_Exists(path)) (void)ErrMsgRtn(kErrorSendToRecycleBin, path);
  return false;
}

void SaveDefaultDirectory(const QString& folder, int slot) {
  TMdiLink* main = MdiForm();
  if (main == nullptr || IsFloppyDrive(folder)) return;
  main->FDefaultDirectory[slot] = MakePath(folder);
}

void SetDefaultDirectory(int slot) {
  TMdiLink* main = MdiForm();
  if (main == nullptr) return;
  // Searched with find because the index operator would add an empty folder for an unknown slot.
  // Such a slot leaves the current folder alone.
  const auto found = main->FDefaultDirectory.find(slot);
  if (found != main->FDefaultDirectory.end()) (void)SetPath(found->second);
}

QString GetIconPath(const QString& name, const QString& extension) {
  QString base = name;
  // A name may come with or without the underscore that marks the small icon; both forms lead to
  // the same pair of files.
  if (base.endsWith(QLatin1Char('_'))) base.chop(1);
  const QString folder = HDPath + QStringLiteral("Icons") + PathDelimiter;
  const QString plain = folder + base + extension;
  const QString small = folder + base + QLatin1Char('_') + extension;
  // Without the plain file the small one's path is returned unchecked, so the caller can receive
  // the path of a file that does not exist.
  if (!File_Exists(plain)) return small;
  const TMdiLink* main = MdiForm();
  if (main != nullptr && main->FIconSize == 16 && File_Exists(small)) return small;
  return plain;
}

void ErrorProcessingMessage(const QString& text, unsigned message, intptr_t wParam, intptr_t lParam) {
  const QString report = text + QStringLiteral(": Error processing message: ") +
                         WindowsMessageToString(message) + QStringLiteral(" WParam: ") +
                         WindowMessageWParamToStr(message, wParam) + QStringLiteral(" LParam: ") +
                         QString::number(lParam);
  // A message that keeps failing would otherwise open one box after another; repeats go only to
  // the log. The text is not part of the key, so the same triple reported from another place
  // counts as a repeat too.
  if (!reportedMessages.insert({message, wParam, lParam}).second) {
    StartupLog(report);
    return;
  }
  SignalContinue(report, mtError);
}

void ErrorProcessingMessage(const QString& text, unsigned message, intptr_t wParam, intptr_t lParam,
                            const std::exception& failure) {
  const auto* damage = dynamic_cast<const ModuleDamageError*>(&failure);
  // Other failures are reported by their message triple alone; what the exception itself says does
  // not enter that report.
  if (damage == nullptr) {
    ErrorProcessingMessage(text, message, wParam, lParam);
    return;
  }
  // Every window showing the module fails alike: the reader is told once.
  // The report is logged and on the clipboard already.
  if (!reportedDamage.insert(damage->Message()).second) return;
  (void)MessageBox(damage->Message(), mtError, 0, QStringLiteral("Error"));
}

void ClearReportedMessages() {
  reportedMessages.clear();
  reportedDamage.clear();
}

// ---- Note set folders and files -----------------------------------------------------

QString CreateNoteDirectory(const QString& abbreviation, int k) {
  if (k == -1) return abbreviation;
  // Adding 100 supplies the leading zero: 7 becomes 107 and then "07". Only two digits are kept,
  // so numbers from 0 to 99 give distinct folders.
  return abbreviation + QString::number(k + 100).right(2);
}

QString CreateNoteControlDirectory(const QString& abbreviation) {
  return CreateNoteDirectory(abbreviation, 0);
}

// Hands out one file per call, through the folders 00 to 99 in turn. The caller sets first to true
// once, then passes first and counter back unchanged until the result is false.
bool GetNextFileName(bool& first, const QString& pattern, QString& name, const QString& base, int& counter) {
  QString found;
  if (first) {
    first = false;
    counter = 100;
    found = ReadDir(base + QStringLiteral("00/") + pattern, 0, true);
  } else {
    // Names no folder and so goes on with the listing begun by the last ReadDir with true. Another
    // listing started between two calls would disturb the walk.
    found = ReadDir(QString(), 0, false);
  }
  // The notes control file sorts after every note file of folder 00.
  if (counter == 100 && found.size() == 6 && found.mid(1) == QLatin1String("03000")) found.clear();
  while (found.isEmpty()) {
    // The counter runs from 100 to 199 so that its last two digits are the folder's name. Folders
    // without a match are passed over here.
    if (++counter >= 200) return false;
    found = ReadDir(base + QString::number(counter).right(2) + QLatin1Char('/') + pattern, 0, true);
  }
  name = base + QString::number(counter).right(2) + QLatin1Char('/') + found;
  return true;
}

bool IsNoteTextFile(const QString& fileName, uint8_t noteType) {
  QChar letter;
  switch (noteType) {
    case GRK:
      letter = QLatin1Char('g');
      break;
    case HEB:
      letter = QLatin1Char('h');
      break;
    case TPC:
      letter = QLatin1Char('t');
      break;
    case IMG:
      letter = QLatin1Char('i');
      break;
    case NTS:
      letter = QLatin1Char('v');
      break;
    default:
      return false;
  }
  // The pattern is a letter, in either case, and five digits: "g01001" fits GRK.
  if (fileName.size() != 6 || fileName[0].toLower() != letter) return false;
  for (qsizetype i = 1; i < 6; ++i) {
    // Compared by code because QChar::isDigit would also accept the digits of other scripts.
    if (fileName[i] < QLatin1Char('0') || fileName[i] > QLatin1Char('9')) return false;
  }
  return true;
}

QString CreateUserCompiledTextModuleName(const QString& abbreviation) {
  return IsUserCompiledTextModuleName(abbreviation) ? abbreviation : QStringLiteral("_") + abbreviation;
}

bool IsUserCompiledTextModuleName(const QString& abbreviation) {
  return abbreviation.startsWith(QLatin1Char('_'));
}

QString UserCompiledModuleName(const QString& name) {
  // "_ABC" gives "ABC", and "ABC" gives "ABC_".
  return IsUserCompiledTextModuleName(name) ? name.mid(1) : name + QLatin1Char('_');
}

// ---- Note text helpers -------------------------------------------------------------

void DeleteNoteIndexMarkers(QStringList& lines) {
  lines.removeIf([](const QString& line) { return IsNoteIndexMarker(line); });
}

bool IsFootNoteMarkerInNote(const QString& text) {
  // The length test demands at least one character between the braces, so "{}" is no marker.
  if (text.size() < 3 || !text.startsWith(QLatin1Char('{')) || !text.endsWith(QLatin1Char('}'))) return false;
  const uint8_t classes = GetTokenType(text.mid(1, text.size() - 2));
  // The type is a set of bits; one bit beyond lower-case letters and digits is enough to refuse
  // the text.
  return (classes & ~(chLower | chNumber)) == 0;
}

// ---- Verse lists -------------------------------------------------------------------

void AssignAltVersion(TAltVersion& target, const TAltVersion& source) {
  target = source;
}

namespace {

// The number of verses a list holds: its count, bounded by its elements.
int32_t HeldCount(const TVerseListArray& list) {
  if (list.empty()) return 0;
  // A count of 5 in a list of 4 elements becomes 3, and a negative one 0, so loops up to the
  // result stay inside the list.
  return std::clamp<int32_t>(list[0], 0, static_cast<int32_t>(list.size()) - 1);
}

}  // namespace

void ConcatenateVerseList(TVerseListArray& list, const TVerseListArray& more) {
  if (list.empty()) list.push_back(0);
  const int32_t held = HeldCount(list);
  const int32_t added = HeldCount(more);
  // Cuts off elements beyond the count, so the new verses follow the held ones directly: 2, 5, 6,
  // 99 joined with 1, 7 becomes 3, 5, 6, 7.
  list.resize(static_cast<size_t>(held) + 1);
  list.insert(list.end(), more.begin() + 1, more.begin() + 1 + added);
  list[0] = held + added;
}

// ---- Window names ---------------------------------------------------------------------

namespace {

// The lines of message 35, read once the message file is there.
const QStringList& WindowNames() {
  static QStringList names;
  // While the list is empty each call tries again, so asking before the message file is loaded
  // does no lasting harm. Once filled, the names are not read again.
  if (names.isEmpty() && IsMessageFileLoaded()) GetMessageList(kControlWindowNames, names);
  return names;
}

}  // namespace

QString AddWindowName(uint8_t index, uint8_t variant, const QString& text) {
  const QStringList& names = WindowNames();
  QString name = index < names.size() ? names.at(index) : QString();
  // When the line has several tokens, the first is not shown: variant 0 takes the second token,
  // variant 1 the third. A line of one token serves for every variant.
  if (!Token(name, 2).isEmpty()) name = Token(name, variant + 2);
  return text + QStringLiteral(" [") + name + QLatin1Char(']');
}

// ---- Hypertext verse lists ---------------------------------------------------------

void HTCOPY(TVerseListArray& list, const THT& item) {
  const TVerseListArray& verses = item.verseList;
  const int32_t count = HeldCount(verses);
  if (count == 0) return;
  if (list.empty()) list.push_back(0);
  list.resize(static_cast<size_t>(HeldCount(list)) + 1);
  const auto append = [&](int32_t verse) {
    list.push_back(verse);
    ++list[0];
  };
  for (int32_t i = 1; i <= count; ++i) {
    const int32_t verse = verses[static_cast<size_t>(i)];
    if (verse != 0) {
      append(verse);
      continue;
    }
    // A range mark needs a verse on both sides; one at either end of the
    // list has nothing to expand.
    if (i == 1 || i == count) continue;
    const int32_t from = verses[static_cast<size_t>(i) - 1];
    const int32_t to = verses[static_cast<size_t>(i) + 1];
    // Both ends are left out because they are elements of their own and are appended on their own
    // turns.
    for (int32_t v = from + 1; v < to; ++v) append(v);
  }
}

// ---- Carets, points and edit boxes ------------------------------------------------

QPoint CaretToScreenPoint(const TCaretPosition& caret) {
  return QPoint(caret.x, caret.y);
}

TCaretPosition XYToCaret(int32_t x, int32_t y) {
  return TCaretPosition{x, y, -1};
}

QPoint XYToPoint(int32_t x, int32_t y) {
  return QPoint(x, y);
}

QString GetEditBoxText(const QString& text) {
  return Trim(text);
}

// Splits at the first dash: "Gen 1 - 12" returns "Gen 1" and sets the number to 12. If no number
// follows the dash it is set to 0, but the text is still cut there.
QString SetLineNumber(const QString& text, int32_t& number) {
  const qsizetype dash = text.indexOf(QLatin1Char('-'));
  if (dash < 0) {
    number = 0;
    return Trim(text);
  }
  bool isNumber = false;
  number = Trim(text.mid(dash + 1)).toInt(&isNumber);
  if (!isNumber) number = 0;
  return Trim(text.left(dash));
}

QPoint CentreFormPosition(const QSize& form, const QRect& reference) {
  // The form's middle goes to 45 percent of the height, a little above the centre: a form 200 high
  // in a reference 1000 high starts at 450 - 100 = 350. Multiplying before dividing by 20 keeps
  // the integer division from losing more than a fraction.
  return QPoint(reference.left() + reference.width() / 2 - form.width() / 2,
                reference.top() + 9 * reference.height() / 20 - form.height() / 2);
}

QPoint CentreChildPosition(const QSize& form, const QRect& childArea) {
  // A form larger than the area gets a start before the area's edge: 140 wide in 100 gives -20, so
  // it sticks out evenly on both sides.
  return QPoint(childArea.left() + (childArea.width() - form.width()) / 2,
                childArea.top() + (childArea.height() - form.height()) / 2);
}

QPoint BottomRightChildPosition(const QSize& form, const QRect& childArea) {
  // Adds the width and height instead of using QRect::right() and bottom(), which lie one pixel
  // short of the true edge.
  return QPoint(childArea.left() + childArea.width() - form.width(),
                childArea.top() + childArea.height() - form.height());
}

void DoClick(uint8_t menuItem) {
  TMdiLink* link = MdiForm();
  if (link == nullptr || link->messageWindow == nullptr) return;
  (void)SysPostMessage(link->messageWindow, CM_ExecuteDictionaryMsg, menuItem, 0);
}
