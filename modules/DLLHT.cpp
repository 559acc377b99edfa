#include "modules/DLLHT.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/EngineSeam.h"
#include "core/UniCode.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/DLLData.h"
#include "modules/DLLNotes.h"
#include "modules/DLLVrsn.h"
#include "modules/DictCtl.h"
#include "modules/DictLib.h"
#include "modules/NoteCatalogue.h"
#include "platform/Seams.h"

namespace {

TLinkServices* linkServices = nullptr;
const TSeamDeclaration linkServicesSeam("DLLHT.linkServices", linkServices);

// The lexicon a Strong's link opens when it names none.
TNotePtr DefaultLexicon(uint8_t noteType) {
  return BibleCtl ? BibleCtl->GetModuleDefault(noteType) : kDefaultNotePtr;
}

// The active module of exactly this name.
std::optional<TNoteModule> ActiveModule(const QString& name) {
  std::optional<TNoteModule> module = FindNoteModule(name);
  if (module && module->header != 1) module.reset();
  return module;
}

// The active module a name stands for: its user-compiled form first.
std::optional<TNoteModule> ActiveModuleOfName(const QString& name) {
  if (name.isEmpty()) return std::nullopt;
  if (!IsUserCompiledTextModuleName(name)) {
    if (std::optional<TNoteModule> module = ActiveModule(QLatin1Char('_') + name)) return module;
  }
  if (std::optional<TNoteModule> module = ActiveModule(name)) return module;
  return ActiveModule(UserCompiledModuleName(name));
}

// The blank-separated tokens of a text that holds no double quotes.
std::vector<QString> SplitTokens(const QString& text) {
  std::vector<QString> tokens;
  qsizetype i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsTokenSeparator(text.at(i))) ++i;
    const qsizetype start = i;
    while (i < text.size() && !IsTokenSeparator(text.at(i))) ++i;
    if (i > start) tokens.push_back(text.mid(start, i - start));
  }
  return tokens;
}

int32_t ChaptersOfBook(const TVersification& header, int32_t book) {
  return header.GetBookChapterIndex(book + 1) - header.GetBookChapterIndex(book);
}

// Steps CurrentRef past the end of its chapter (chapter) or book (book) and
// back one verse. False when the next chapter or book cannot be placed.
bool StepToEnd(const TVersification& header, bool wholeBook) {
  if (!wholeBook) {
    CurrentRef.chapter += 1;
    CurrentRef.verseInChapter = 1;
    if (FndVerse(false)) {
      // found the first verse of the next chapter
    } else {
      CurrentRef.chapter = 1;
      CurrentRef.book += 1;
      if (CurrentRef.book >= header.NumberOfBooks()) {
        CurrentRef.verse = header.NumberOfVerses() + 1;
      } else if (!FndVerse(true)) {
        return false;
      }
    }
  } else {
    CurrentRef.chapter = 1;
    CurrentRef.verseInChapter = 1;
    CurrentRef.book += 1;
    if (CurrentRef.book >= header.NumberOfBooks()) {
      CurrentRef.verse = header.NumberOfVerses() + 1;
    } else if (!FndVerse(true)) {
      return false;
    }
  }
  QString reference;
  Vrs2Ref(CurrentRef.verse - 1, 3, reference);
  return true;
}

// Appends low unless it repeats the last entry; then, for a range, 0 and
// high. Keeps element 0 the count.
void SetList(int32_t low, int32_t high, TVerseListArray& list) {
  if (list.empty() || list[0] < 0) list.assign(1, 0);
  if (list.size() < 2 || list.back() != low) list.push_back(low);
  if (high > low) {
    list.push_back(0);
    list.push_back(high);
  }
  list[0] = static_cast<int32_t>(list.size() - 1);
}

QString RemoveAll(QString text, const QString& piece) {
  return ReplaceString(text, piece, QString());
}

// "1 John", "2 Kings", "I Cor": a lone number 1 to 3 in front of a book word
// belongs to the book name when the joined text names a book. A number that
// follows ":" or "-" is a verse and stays.
void JoinNumberedBooks(std::vector<QString>& tokens) {
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    const QString& number = tokens[i];
    if (number.size() != 1 || number.at(0) < QLatin1Char('1') || number.at(0) > QLatin1Char('3')) {
      continue;
    }
    if (i > 0 && (tokens[i - 1] == QLatin1String(":") || tokens[i - 1] == QLatin1String("-"))) {
      continue;
    }
    const QString& word = tokens[i + 1];
    if (word.isEmpty() || !IsAlpha(word.at(0))) continue;
    if (GetBookId(number + word) < 0) continue;
    tokens[i] = number + word;
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
}

// A book name of several words ("Song of Solomon") becomes the current
// module's abbreviation of the book: the parser reads a book as one token.
void JoinBookNames(std::vector<QString>& tokens) {
  const TVersification* header = CurrentVersification();
  if (header == nullptr) return;
  for (size_t i = 0; i < tokens.size(); ++i) {
    size_t words = 0;
    while (i + words < tokens.size() && words < static_cast<size_t>(kMostBookNameWords) &&
           !tokens[i + words].isEmpty() && IsAlpha(tokens[i + words].at(0))) {
      ++words;
    }
    for (size_t n = words; n >= 2; --n) {
      QStringList name;
      for (size_t k = 0; k < n; ++k) name << tokens[i + k];
      const int32_t book = GetBookId(name.join(QLatin1Char(' ')));
      if (book < 0) continue;
      tokens[i] = header->GetBookAbr(book);
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                   tokens.begin() + static_cast<std::ptrdiff_t>(i + n));
      break;
    }
  }
}

// The note of topic module 0 that indexes the topic index notes by letter.
constexpr int32_t kTopicLetterIndex = 23000;

// The number a line ends with; -1 when its last token is none.
int32_t LastNumber(const QString& line) {
  const QString text = Trim(line);
  return DigitsValue(text.mid(text.lastIndexOf(QLatin1Char(' ')) + 1));
}

// A word of the topic dictionary's index: the dictionary's own topic or a
// composite entry of the words found in several.
bool LookUpInTopicDictionary(const QString& word, TNotePtr module, const QString& abbreviation,
                             int32_t noteIndex, THT& ht) {
  const int loaded = LoadDictionary(abbreviation, noteIndex, QString(), false, false);
  if (loaded < 0) return false;
  const TLoadedDictionary& index = LoadedDictionaries()[static_cast<size_t>(loaded)];
  if (index.lines.isEmpty()) return false;
  int position = LocateString(TPC, module, index.lines, word);
  TNotePtr target = module;
  int32_t entry = position;
  if (position > 0 && BuildCompositeDictionaryEntry(TPC, target, index, word, entry, index.key)) {
    ht.noteType = TPC;
    ht.modulePtr = target;
    ht.noteNumber = entry;
  } else {
    position = std::clamp(std::abs(position), 0, static_cast<int>(index.lines.size()) - 1);
    QString headword = ToLower(index.lines.at(position));
    for (const QChar stop : {QLatin1Char(','), QLatin1Char(' ')}) {
      const qsizetype at = headword.indexOf(stop);
      if (at >= 0) headword.truncate(at);
    }
    if (WildStringCompare(headword, word) != 0) return false;
    ht.noteType = TPC;
    ht.modulePtr = module;
    ht.noteNumber = index.numbers[static_cast<size_t>(position)];
  }
  return GetDictionaryItem(index.key, ht);
}

// A word of the two-level topic index of topic module 0: note 23000 lists a
// first word and an index note for each stretch of the alphabet; the index
// note lists the words with their topics.
bool LookUpInTopicIndex(const QString& word, THT& ht) {
  QStringList letters;
  if (!NoteRead(TPC, 0, kTopicLetterIndex, letters)) return false;
  const QChar first = word.at(0);
  for (const QString& line : letters) {
    const QString start = ToLower(Token(line, 1));
    if (start.isEmpty()) continue;
    if (start.at(0) > first) break;
    if (start.at(0) != first) continue;
    const int32_t indexNote = LastNumber(line);
    if (indexNote < 0) continue;
    const TNotePtr module = indexNote < 200000 ? 0 : indexNote < 300000 ? 1 : indexNote < 400000 ? 2 : 3;
    QStringList words;
    if (!NoteRead(TPC, module, indexNote % 100000, words)) continue;
    for (const QString& entry : words) {
      const QString text = Trim(entry);
      const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
      if (blank < 0 || ToLower(DeleteChar(Trim(text.left(blank)), QLatin1Char('-'))) != word) continue;
      const int32_t topic = LastNumber(text);
      if (topic < 0) continue;
      ht.noteType = TPC;
      ht.modulePtr = 0;
      ht.noteNumber = topic;
      return true;
    }
  }
  return false;
}

// The topic of a cleaned word: in the chosen topic dictionary when there is
// one, else in the topic index.
bool LookUpTopic(const QString& word, THT& ht) {
  if (!BibleCtl) return false;
  const int32_t dictionary = BibleCtl->DefaultDictionary();
  const TNotePtr module = std::max(dictionary, 0);
  QString abbreviation;
  int32_t noteIndex = 0;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (!BibleCtl->FindModuleType(TPC, module)) return false;
    abbreviation = BibleCtl->GetModuleAbr();
    noteIndex = BibleCtl->GetModuleNoteIndex();
  }
  if (dictionary >= 0) return LookUpInTopicDictionary(word, module, abbreviation, noteIndex, ht);
  return LookUpInTopicIndex(word, ht);
}

enum class TTokenClass { Word, Number, Colon, Dash, End };

TTokenClass ClassOf(const QString& token) {
  if (token == QLatin1String("$")) return TTokenClass::End;
  if (token == QLatin1String("-")) return TTokenClass::Dash;
  if (token == QLatin1String(":")) return TTokenClass::Colon;
  if (token == QLatin1String("@") || IsNumber(token)) return TTokenClass::Number;
  return TTokenClass::Word;
}

// The passage parser's state while it walks the tokens.
struct TRangeParser {
  explicit TRangeParser(THT& record) : ht(record) {}
  THT& ht;
  QString book;
  QString chapter;
  QString verse = QStringLiteral("1");
  bool rangeOpen = false;
  int32_t low = 0;
  int32_t high = 0;

  // A reference is complete: parse it and add it (or its range) to the list.
  // 0 to go on, else the failure result.
  int32_t Complete(TTokenClass next) {
    const bool single = IsSingleChapterBook(book);
    bool whole = false;
    if (verse == QLatin1String("@")) {
      if (single) {
        verse = chapter;
        chapter = QStringLiteral("1");
        whole = verse == QLatin1String("1");
      } else {
        whole = true;
        verse = QStringLiteral("1");
      }
    }
    if (single && chapter == QLatin1String("0") && verse == QLatin1String("0")) {
      chapter = QStringLiteral("1");
      verse = QStringLiteral("1");
      whole = true;
    }
    const QString reference = book + QLatin1Char(' ') + chapter + QLatin1Char(' ') + verse;
    // "@" and "*" in the place of a book would be read as Parse's steps.
    const bool stepWord = book == QLatin1String("@") || book == QLatin1String("*");
    if (stepWord || Parse(reference) != 0 || CurrentRef.verse < 1) {
      SearchState.parseError = reference;
      return 3;
    }
    if (CurrentRef.chapter == 1 && verse == QLatin1String("0")) {
      verse = chapter;
      chapter = QStringLiteral("1");
    }
    if (whole) {
      low = CurrentRef.verse;
      if (Parse(QStringLiteral("@")) != 0) {
        SearchState.parseError = reference;
        return 3;
      }
      high = CurrentRef.verse;
      rangeOpen = false;
    } else if (next == TTokenClass::Dash) {
      low = CurrentRef.verse;
      high = 0;
      rangeOpen = true;
    } else if (!rangeOpen) {
      low = high = CurrentRef.verse;
    } else {
      rangeOpen = false;
      high = CurrentRef.verse;
    }
    SetList(low, high, ht.verseList);
    return 0;
  }

  // "/ABR" switches the following references to the Bible ABR; any other
  // word followed by a word makes no reference.
  int32_t ModuleOrFail(const QString& previous, const QString& current) {
    if (!previous.startsWith(QLatin1Char('/'))) {
      SearchState.parseError = previous + QLatin1Char(' ') + current;
      return 2;
    }
    const TNotePtr notePtr = FindModulePtr(previous.mid(1));
    if (notePtr < 0) return 0;  // an unknown name is passed over
    SetList(kModuleSwitchBase + notePtr, kModuleSwitchBase + notePtr, ht.verseList);
    TEngineSelection* selection = EngineSelection();
    if (selection == nullptr || !selection->SetMdsPtr(VSN, notePtr, DisplayFlags, -33)) {
      SearchState.parseError = book + QLatin1Char(' ') + chapter + QLatin1Char(' ') + verse;
      return 3;
    }
    return 0;
  }
};

}  // namespace

void InstallLinkServices(TLinkServices* services) {
  linkServices = services;
}

bool FndVerse(bool adjust) {
  const TVersification* header = CurrentVersification();
  if (header == nullptr) return false;
  const int32_t book = CurrentRef.book;
  if (book < 0 || book >= header->NumberOfBooks()) return false;
  const int32_t chapters = ChaptersOfBook(*header, book);
  if (chapters == 1 && CurrentRef.chapter > 1 && adjust) {
    CurrentRef.verseInChapter = CurrentRef.chapter;
    CurrentRef.chapter = 1;
  }
  const int32_t chapter = CurrentRef.chapter;
  if (chapter < 1 || chapter > chapters) return false;
  const int32_t firstChapter = header->GetBookChapterIndex(book);
  if (CurrentRef.verseInChapter < 1 ||
      CurrentRef.verseInChapter > header->GetVersesPerChapter(firstChapter + chapter - 1)) {
    return false;
  }
  int32_t verse = header->GetBookIndex(book);
  for (int32_t c = firstChapter; c < firstChapter + chapter - 1; ++c) {
    verse += header->GetVersesPerChapter(c);
  }
  CurrentRef.verse = verse + CurrentRef.verseInChapter - 1;
  return true;
}

int32_t Parse(const QString& text) {
  QString s = Trim(text);
  for (QChar& ch : s) {
    if (ch == QLatin1Char('.') || ch == QLatin1Char(':') || ch == QLatin1Char('#')) ch = QLatin1Char(' ');
  }
  const std::vector<QString> tokens = SplitTokens(s);
  if (tokens.empty()) return 4;
  const TVersification* header = CurrentVersification();
  const QString& first = tokens[0];
  if (first == QLatin1String("@")) {
    if (header == nullptr) return 1;
    return StepToEnd(*header, false) ? 0 : 1;
  }
  if (first == QLatin1String("*")) {
    if (header == nullptr) return 2;
    return StepToEnd(*header, true) ? 0 : 2;
  }

  TEngineSelection* selection = EngineSelection();
  if (selection == nullptr || header == nullptr) return 4;
  const int32_t book = BookId(selection->CurrentNoteType(), selection->CurrentNotePtr(), first);
  if (book < 0) return 4;
  int32_t chapter = 1;
  int32_t verse = 1;
  if (tokens.size() > 1) {
    chapter = DigitsValue(RomanNumeralsToArabic(tokens[1]));
    if (chapter < 0) return 4;
    if (tokens.size() > 2) {
      verse = DigitsValue(tokens[2]);
      if (verse < 0) return 5;
    }
  }
  CurrentRef.book = book;
  CurrentRef.chapter = chapter;
  CurrentRef.verseInChapter = verse;
  return FndVerse(true) ? 0 : 6;
}

bool IsSingleChapterBook(const QString& book) {
  const TVersification* header = CurrentVersification();
  TEngineSelection* selection = EngineSelection();
  if (header == nullptr || selection == nullptr) return false;
  const int32_t index = BookId(selection->CurrentNoteType(), selection->CurrentNotePtr(), book);
  if (index < 0) return false;
  return ChaptersOfBook(*header, index) == 1;
}

QString FixDashesInPassageReference(const QString& text) {
  return Translate(text, QStringLiteral("-"), QStringLiteral("\u2014"));
}

QString ConvertSemiColonsToChapters(const QString& text) {
  QString s = Trim(text);
  if (s.contains(QLatin1Char(';')) && !s.endsWith(QLatin1Char(';'))) s += QLatin1Char(';');
  bool afterVerse = true;
  for (QChar& ch : s) {
    if (ch == QLatin1Char('.') || ch == QLatin1Char(':')) {
      afterVerse = true;
    } else if (IsAlpha(ch)) {
      afterVerse = false;
    } else if (ch == QLatin1Char(';')) {
      ch = afterVerse ? QLatin1Char(' ') : QLatin1Char('$');
      afterVerse = false;
    }
  }
  return s;
}

int32_t SetRange(const QString& text, THT& ht) {
  if (ht.verseList.empty() || ht.verseList[0] < 0) ht.verseList.assign(1, 0);

  // Clean-up of the forms people write.
  QString s = FixDashesInPassageReference(text);
  const qsizetype star = s.indexOf(QLatin1Char('*'));
  if (star >= 0) s.truncate(star);
  const qsizetype hash = s.indexOf(QLatin1Char('#'));
  if (hash > 0) s = s.mid(hash);
  s = ReplaceString(s, QStringLiteral("/ "), QStringLiteral("/"));
  for (const char* piece : {" cf.", "ff.", "f.", "f;", "f,", "&"}) s = RemoveAll(s, QLatin1String(piece));
  while (s.endsWith(QLatin1Char('f'))) s.chop(1);
  s = ConvertSemiColonsToChapters(s);
  if (s.isEmpty()) return 1;

  s = Translate(s, QStringLiteral(":|        "), QStringLiteral(".\\,#\"()[]\u2019"));
  s = ReplaceString(s, QStringLiteral("$"), QStringLiteral(":1-@"));
  s += QStringLiteral(" $ ");
  const qsizetype bar = s.indexOf(QLatin1Char('|'));
  if (bar >= 0) s.truncate(bar);

  for (const QString& token : SplitTokens(s)) {
    if (token.count(QLatin1Char(':')) < 2) continue;
    if (token.count(QLatin1Char('-')) != 1 || token.count(QLatin1Char(':')) != 2) {
      SearchState.parseError = token;
      return 3;
    }
  }

  s = ReplaceString(s, QStringLiteral("-"), QStringLiteral(" - "));
  s = ReplaceString(s, QStringLiteral(":"), QStringLiteral(" : "));
  s = RemoveExcessBlanks(s);
  if (s.isEmpty()) return 1;

  std::vector<QString> tokens = SplitTokens(s);
  tokens[0] = RomanNumeralsToArabic(tokens[0]);
  JoinNumberedBooks(tokens);
  JoinBookNames(tokens);

  const TVersification* header = CurrentVersification();
  TRangeParser parser(ht);
  parser.book = header ? header->GetBookAbr(CurrentRef.book) : QString();
  parser.chapter = QString::number(CurrentRef.chapter);

  QString previous = tokens[0];
  TTokenClass previousClass = IsNumber(previous) ? TTokenClass::Number : TTokenClass::Word;
  const qsizetype limit = s.size();
  for (qsizetype i = 1; i < limit; ++i) {
    const QString current =
        i < static_cast<qsizetype>(tokens.size()) ? tokens[static_cast<size_t>(i)] : QString();
    const TTokenClass currentClass = ClassOf(current);
    int32_t result = 0;
    switch (previousClass) {
      case TTokenClass::End:
        return 0;
      case TTokenClass::Word:
        switch (currentClass) {
          case TTokenClass::Word:
          case TTokenClass::Colon:
            result = parser.ModuleOrFail(previous, current);
            break;
          case TTokenClass::Number:
            parser.book = previous;
            parser.chapter = parser.verse = QStringLiteral("0");
            break;
          case TTokenClass::Dash:
          case TTokenClass::End:
            parser.book = previous;
            parser.chapter = parser.verse = QStringLiteral("0");
            result = parser.Complete(currentClass);
            break;
        }
        break;
      case TTokenClass::Number:
        switch (currentClass) {
          case TTokenClass::Colon:
            parser.chapter = previous;
            parser.verse = QStringLiteral("0");
            break;
          case TTokenClass::Dash:
            if (parser.chapter == QLatin1String("0")) parser.chapter = QStringLiteral("1");
            parser.verse = previous;
            result = parser.Complete(currentClass);
            break;
          case TTokenClass::Number:
          case TTokenClass::End:
            if (IsSingleChapterBook(parser.book) && previous != QLatin1String("1") &&
                previous != QLatin1String("@")) {
              if (parser.chapter == QLatin1String("0")) parser.chapter = QStringLiteral("1");
              parser.verse = previous;
              result = parser.Complete(currentClass);
              break;
            }
            [[fallthrough]];
          case TTokenClass::Word:
            if (parser.chapter != QLatin1String("0")) {
              parser.verse = previous;
            } else if (IsSingleChapterBook(parser.book)) {
              parser.chapter = QStringLiteral("1");
              parser.verse = previous;
            } else {
              parser.chapter = previous;
              parser.verse = QStringLiteral("@");
            }
            result = parser.Complete(currentClass);
            break;
        }
        break;
      case TTokenClass::Colon:
        if (currentClass != TTokenClass::Number) result = parser.ModuleOrFail(previous, current);
        break;
      case TTokenClass::Dash:
        if (currentClass != TTokenClass::Word && currentClass != TTokenClass::Number) {
          result = parser.ModuleOrFail(previous, current);
        }
        break;
    }
    if (result != 0) return result;
    previous = current;
    previousClass = currentClass;
  }
  return 4;
}

void HTExtrct(QString& text) {
  const QString bars = QStringLiteral("\\\\");
  if (text.contains(QLatin1Char('#'))) {
    text = ReplaceString(text, QStringLiteral("ff.") + bars, bars);
    text = ReplaceString(text, QStringLiteral("f.") + bars, bars);
  }
  text = ReplaceString(text, QStringLiteral(".") + bars, bars);
  for (const char* tail : {"ff.", "f.", "."}) {
    if (text.endsWith(QLatin1String(tail))) text.chop(static_cast<qsizetype>(qstrlen(tail)));
  }
  QString cleaned;
  cleaned.reserve(text.size());
  for (QChar ch : text) {
    if (ch.unicode() >= 0x20) cleaned += ch;
  }
  text = cleaned;

  // Comments: "\*" ... "\*", then "*" ... "*", each stretch one blank; an
  // unclosed one runs to the end.
  for (const QString& mark : {QStringLiteral("\\*"), QStringLiteral("*")}) {
    qsizetype open = text.indexOf(mark);
    while (open >= 0) {
      const qsizetype close = text.indexOf(mark, open + mark.size());
      const qsizetype end = close < 0 ? text.size() : close + mark.size();
      text.replace(open, end - open, QStringLiteral(" "));
      open = text.indexOf(mark, open + 1);
    }
  }

  if (text.contains(bars)) {
    QString kept(text.size(), QLatin1Char(' '));
    qsizetype open = text.indexOf(bars);
    while (open >= 0) {
      const qsizetype close = text.indexOf(bars, open + 2);
      if (close < 0) break;
      for (qsizetype i = open + 2; i < close; ++i) kept[i] = text.at(i);
      open = text.indexOf(bars, close + 2);
    }
    text = kept;
  }

  const qsizetype hash = text.indexOf(QLatin1Char('#'));
  if (hash >= 0) {
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    QString rest = (slash >= 0 && slash < hash) ? text.mid(slash) : text.mid(hash + 1);
    for (qsizetype i = 0; i < rest.size(); ++i) {
      const QChar ch = rest.at(i);
      if (ch == QLatin1Char('\\') || ch == QLatin1Char('|') || ch == QLatin1Char(')')) {
        rest.truncate(i);
        break;
      }
    }
    text = QStringLiteral("# ") + rest;
  }

  text = Trim(text);
  if (text.size() >= 2 && QStringLiteral("([{").contains(text.front()) &&
      QStringLiteral(")]}").contains(text.back())) {
    text = Trim(text.mid(1, text.size() - 2));
  }
}

int32_t NoteCmd(const QString& word) {
  static const char* const kSee[] = {"see", "zie", "siehe", "voir", "==>", "exec", "goto", "vide"};
  const QString lower = ToLower(word);
  for (const char* see : kSee) {
    if (lower == QLatin1String(see)) return 0;
  }
  if (lower == QLatin1String("#")) return 1;
  if (lower == QLatin1String("*")) return 2;
  return -1;
}

uint8_t NoteCmdType(const QString& word) {
  // Several entries hold words typed in another code page and shown in this
  // one; they are kept as they are so that old notes still resolve.
  struct TTypeWord {
    const char16_t* word;
    uint8_t noteType;
  };
  static const TTypeWord kTypes[] = {
      {u"definition", GRK},
      {u"definitie", GRK},
      {u"d\u00e9finition", GRK},
      {u"d\u201afinition", GRK},
      {u"\u00f1\u00f2\u00e0\u00f2\u00fc\u00fe", GRK},
      {u"topic", TPC},
      {u"onderwerp", TPC},
      {u"artikel", TPC},
      {u"thema", TPC},
      {u"th\u00e8me", TPC},
      {u"th\u0160me", TPC},
      {u"figure", IMG},
      {u"figuur", IMG},
      {u"table", IMG},
      {u"tabel", IMG},
      {u"map", IMG},
      {u"kaart", IMG},
      {u"picture", IMG},
      {u"afbeelding", IMG},
      {u"foto", IMG},
      {u"carte", IMG},
      {u"image", IMG},
      {u"diagram", IMG},
      {u"\u00ea\u00e0\u00f0\u00f2\u00f3", IMG},
      {u"\u00f0\u00e8\u00f1\u00f3\u00ed\u00ee\u00ea", IMG},
      {u"\u00ea\u00e0\u00f0\u00f2\u00f3", IMG},
      {u"note", NTS},
      {u"notitie", NTS},
      {u"commentaar", NTS},
      {u"notiz", NTS},
      {u"\u00ea\u00ee\u00ec\u00ec\u00e5\u00ed\u00f2\u00e0\u00f0\u00e8\u00e9", NTS},
      {u"passage", VSN},
      {u"bibelstelle", VSN},
      {u"\u00f1\u00f2\u00e8\u00f5", VSN},
  };
  static_assert(std::size(kTypes) == 34);
  const QString lower = ToLower(word);
  for (const TTypeWord& entry : kTypes) {
    if (lower == QString::fromUtf16(entry.word)) return entry.noteType;
  }
  return ntUndefined;
}

bool NoteDictionary(THT& ht, const QString& word) {
  QString w = DeleteChar(word, QLatin1Char('-'));
  qsizetype first = 0;
  while (first < w.size() && !IsAlpha(w.at(first))) ++first;
  qsizetype last = w.size();
  while (last > first && !IsAlpha(w.at(last - 1))) --last;
  w = w.mid(first, last - first);
  if (w.endsWith(QStringLiteral("\u2019s")) || w.endsWith(QStringLiteral("s\u2019"))) w.chop(2);
  if (w.size() >= 2 && w.at(1) == QChar(0x2019)) w.remove(0, 2);
  w = ToLower(w);
  if (w.isEmpty()) return false;
  if (LookUpTopic(w, ht)) return true;
  if (w.size() > 2 && w.endsWith(QLatin1Char('s'))) {
    w.chop(1);
    return LookUpTopic(w, ht);
  }
  return false;
}

int32_t NotePars(const QString& text, THT& ht) {
  QString s = text;
  if (Trim(s).isEmpty()) return 2;
  QString command = Token(s, 1);
  const qsizetype underscore = command.indexOf(QLatin1Char('_'));
  if (underscore >= 0) {
    ht.language = command.mid(underscore + 1, 3);
    command.truncate(underscore);
  }
  const int32_t cmd = NoteCmd(command);
  if (cmd == 1 || cmd == 2 || (cmd != 0 && s.contains(QLatin1Char('#')))) return cmd == 2 ? 2 : 1;

  uint8_t noteType = ht.noteType;
  if (cmd == 0) {
    const QString typeWord = Token(s, 2);
    noteType = NoteCmdType(typeWord);
    if (noteType == ntUndefined) {
      NoteLd(typeWord, ht);
      noteType = ht.noteType;
    } else if (noteType != ht.noteType) {
      // The context's module is of another kind ("see definition" in a
      // Bible window holds the Bible's pointer): it names no module of the
      // kind linked to, so the kind's default is taken.
      ht.modulePtr = kDefaultNotePtr;
    }
  }

  if (s.count(QLatin1Char('"')) % 2 == 1) s.replace(QLatin1Char('"'), QLatin1Char(' '));
  // The target is the last token; "target @@ second" names a second text.
  std::vector<QString> tokens;
  for (int n = 1;; ++n) {
    const TTokenSpan span = FindToken(s, n);
    if (!span.found) break;
    tokens.push_back(Token(s, n));
  }
  if (tokens.empty()) return 2;
  QString target = tokens.back();
  if (tokens.size() >= 3 && tokens[tokens.size() - 2] == QLatin1String("@@")) {
    ht.secondText = target;
    target = tokens[tokens.size() - 3];
  }
  if (noteType == WE || noteType == DOC) ht.secondText = tokens.back();

  // "strong-1234", "g.25": a number after a separator is the target unless
  // the whole word is a reference.
  qsizetype digits = target.size();
  while (digits > 0 && target.at(digits - 1).isDigit() && target.at(digits - 1).unicode() < 128) --digits;
  if (digits > 0 && digits < target.size() &&
      (target.at(digits - 1) == QLatin1Char('-') || target.at(digits - 1) == QLatin1Char('.') ||
       target.at(digits - 1) == QLatin1Char('_'))) {
    const TRef saved = CurrentRef;
    const bool reference = Parse(target) == 0;
    CurrentRef = saved;
    if (!reference) target = target.mid(digits);
  }
  if (target.isEmpty()) return 2;

  bool filled = false;
  if (IsNumber(target)) {
    const int32_t n = DigitsValue(target);
    if (n < 0) return 2;
    if (n >= 1000000 && n <= 1099999) {
      noteType = IMG;
      ht.modulePtr = FindModulePtr(QStringLiteral("Image"));
    }
    const int32_t e = n % 100000;
    // A lexicon link goes to the lexicon of the number's language, by the
    // rule the word search uses.
    if (noteType == GRK || noteType == HEB) {
      const uint8_t language = IsHebrewStrongs(target, e) ? HEB : GRK;
      if (language != noteType) {
        noteType = language;
        ht.modulePtr = kDefaultNotePtr;  // a pointer of the other lexicon kind names no module here
      }
      if (noteType == HEB && e > 8853) return 2;
    }
    if (noteType == NTS && !(linkServices != nullptr && linkServices->MultiMediaType(ht.secondText) != 0)) {
      noteType = TPC;
    }
    if ((noteType == GRK || noteType == HEB) && ht.modulePtr < 0) ht.modulePtr = DefaultLexicon(noteType);
    ht.noteType = noteType;
    ht.noteNumber = e;
    filled = true;
  } else {
    if (noteType == GRK) {
      ht.noteType = noteType;
      filled = NoteDictionary(ht, target);
    }
    if (!filled && (noteType == WE || noteType == DOC)) {
      ht.noteType = noteType;
      filled = true;
    }
    if (!filled && cmd == 0) {
      if (noteType != VSN) noteType = NTS;
      if (Parse(target) == 0) {
        ht.noteType = noteType;
        ht.noteNumber = CurrentRef.verse;
        ht.linkKind = 1;
        filled = true;
      }
    }
  }
  if (!filled) return 2;

  if (linkServices != nullptr && !ht.secondText.isEmpty() &&
      linkServices->MultiMediaType(ht.secondText) != 0) {
    ht.linkedNoteType = ht.noteType;
    ht.noteType = linkServices->GetMultiMediaNoteType(ht.secondText);
    ht.secondText.clear();
  }
  return 0;
}

bool HTGet(const QString& text, THT& ht, uint8_t noteType, TNotePtr notePtr, int32_t verse) {
  ht.flags[0] = 0;
  return HTGetX(text, ht, noteType, notePtr, verse);
}

bool HTGetX(const QString& text, THT& ht, uint8_t noteType, TNotePtr notePtr, int32_t verse) {
  SearchState.query = text;
  HTExtrct(SearchState.query);
  const QString cleaned = SearchState.query;

  ht.language = Opt.language;
  ht.noteType = noteType;
  ht.noteNumber = verse;
  ht.modulePtr = notePtr;
  ht.secondText.clear();
  ht.linkKind = 0;
  ht.linkedNoteType = ntUndefined;
  ht.verseList.assign(1, -1);

  const int32_t kind = NotePars(cleaned, ht);
  if (kind == 0) return true;
  if (kind != 1) return false;

  // A passage, read relative to the verse the link stands in.
  TEngineSelection* selection = EngineSelection();
  if (selection == nullptr || !selection->SetMdsPtr(VSN, DefaultVersion, 0, 98)) return false;
  QString reference;
  Vrs2Ref(std::max(verse, 1), 3, reference);
  ht.verseList.assign(1, 0);
  const int32_t result = SetRange(cleaned, ht);
  ht.noteType = VSN;
  ht.linkKind = 2;
  return result == 0;
}

namespace {

int32_t RangeFailure(int32_t result, int32_t& low, int32_t& high) {
  low = -1;
  high = -2;
  return result;
}

// The start and end of a range "start - end", each trimmed; without a dash
// both are the whole text. "1 John" is one book, as the reference routines
// read it.
struct TRangeTexts {
  QString start;
  QString end;
};

TRangeTexts SplitRange(QString text) {
  if (text.size() > 2 && text.at(0) >= QLatin1Char('1') && text.at(0) <= QLatin1Char('3') &&
      text.at(1) == QLatin1Char(' ') && IsAlpha(text.at(2))) {
    text.remove(1, 1);
  }
  const qsizetype dash = text.indexOf(QLatin1Char('-'));
  return {Trim(dash < 0 ? text : text.left(dash)), Trim(dash < 0 ? text : text.mid(dash + 1))};
}

// Numbers of the lexicons, topics and pictures in the kind's own range:
// Strong's numbers of the lexicon's language; topics and pictures may be
// written with their kind's hundred-thousands ("100250"); a picture number
// stops at 1999.
int32_t FitNumbers(uint8_t noteType, int32_t& start, int32_t& end) {
  switch (noteType) {
    case GRK:
    case HEB:
      if (!ChkStrng(start, noteType == HEB)) return 9;
      if (!ChkStrng(end, noteType == HEB)) return 10;
      break;
    case TPC:
      if (start >= 100000 && start <= 499999 && end >= 100000 && end <= 499999) {
        start %= 100000;
        end %= 100000;
      }
      if (start > 99997 || end > 99997) return 11;
      break;
    case IMG:
      if (start >= 100000 && start <= 299999 && end >= 100000 && end <= 299999) {
        start %= 100000;
        end %= 100000;
      }
      start = std::min(start, 1999);
      end = std::min(end, 1999);
      break;
    default:
      break;
  }
  return 0;
}

int32_t NumberRange(uint8_t noteType, const TRangeTexts& range, int32_t& low, int32_t& high) {
  bool okStart = false;
  bool okEnd = false;
  int32_t start = range.start.toInt(&okStart);
  int32_t end = range.end.toInt(&okEnd);
  if (!okStart) return 5;
  if (!okEnd) return 6;
  if (start < 0) return 7;
  if (end < start) return 8;
  if (const int32_t result = FitNumbers(noteType, start, end); result != 0) return result;
  low = start;
  high = end;
  return 0;
}

// A passage reference made whole: "Gen" is its first verse, "Gen 3" its
// chapter's first verse; a book's name may have several words ("Song of
// Solomon 2"). In a book of one chapter a number is a verse ("Jude 5"),
// except 1, the chapter.
struct TCompletedReference {
  QString text;
  bool chapterOnly = false;
  bool bookOnly = false;
};

TCompletedReference CompletedReference(const TVersification& header, const QString& reference) {
  QStringList tokens;
  for (int n = 1; !Token(reference, n).isEmpty(); ++n) tokens << Token(reference, n);
  int32_t book = -1;
  const int32_t words = std::max(LeadingBookWords(tokens, book), 1);
  const QString chapter = tokens.value(words);
  if (chapter.isEmpty()) return {reference + QStringLiteral(" 1:1"), false, true};
  if (IsNumber(chapter) && tokens.value(words + 1).isEmpty()) {
    if (book >= 0 && ChaptersOfBook(header, book) == 1 && chapter != QLatin1String("1")) return {reference};
    return {reference + QStringLiteral(":1"), true, false};
  }
  return {reference};
}

// The end of a passage range as a reference of its own. "Gen 3-4:2", "Gen
// 3-5": the end continues the start's book. After a start that names a
// verse, a bare number is a verse of the same chapter ("Gen 3:5-10"), as
// the passage parser reads it too. The start was read last (CurrentRef).
QString EndReference(const QString& startText, const TCompletedReference& start, QString endText) {
  endText = Translate(endText, QStringLiteral(":"), QStringLiteral("."));
  if (Verify(endText, QStringLiteral("0123456789: ")) != 0) return endText;
  const std::vector<QString> startTokens = SplitTokens(start.text);
  const TTokenSpan last = FindToken(start.text, static_cast<int>(startTokens.size()));
  QString prefix = Trim(start.text.left(last.start));
  if (!startText.isEmpty() && !start.chapterOnly && !start.bookOnly && !endText.contains(QLatin1Char(':'))) {
    prefix += QLatin1Char(' ') + QString::number(CurrentRef.chapter) + QLatin1Char(':');
    return prefix + Trim(endText);
  }
  return prefix + QLatin1Char(' ') + endText;
}

// A range that ends in a chapter or a book reaches to its last verse: `high`
// is moved there from the chapter's or book's first verse, the end read
// last (CurrentRef). False when the book's end cannot be found.
bool ExtendToLastVerse(const TVersification& header, const TCompletedReference& end, int32_t& high) {
  const int32_t book = CurrentRef.book;
  const int32_t chapters = ChaptersOfBook(header, book);
  if (end.chapterOnly && CurrentRef.chapter < chapters) {
    high += header.GetVersesPerChapter(header.GetBookChapterIndex(book) + CurrentRef.chapter - 1) - 1;
    return true;
  }
  const int32_t next =
      book + 1 < header.NumberOfBooks() ? header.GetBookIndex(book + 1) : header.NumberOfVerses() + 1;
  if (next <= 0) return false;
  high = next - 1;
  return true;
}

// A range of passages in the versification of the Bible: the module's own
// for a Bible, its associated Bible's for notes.
int32_t PassageRange(uint8_t noteType, TNotePtr notePtr, const TRangeTexts& range, int32_t& low,
                     int32_t& high) {
  TEngineSelection* selection = EngineSelection();
  if (selection == nullptr) return 1;
  bool isDefault = true;
  const TNotePtr bible = noteType == NTS ? GetAssociatedBibleVersion(noteType, notePtr, isDefault) : notePtr;
  if (!selection->SetMdsPtr(VSN, bible, 0, 32)) return 1;
  const TVersification* header = CurrentVersification();
  if (header == nullptr) return 1;

  const TCompletedReference start = CompletedReference(*header, range.start);
  low = Ref2Vrs(start.text);
  if (low == 0) return RangeFailure(1, low, high);
  const TCompletedReference end = CompletedReference(*header, EndReference(range.start, start, range.end));
  high = Ref2Vrs(end.text);
  if (high == 0) return RangeFailure(2, low, high);
  if ((end.chapterOnly || end.bookOnly) && !ExtendToLastVerse(*header, end, high))
    return RangeFailure(3, low, high);
  if (high < low) return RangeFailure(4, low, high);
  return 0;
}

}  // namespace

int32_t GetRangeInner(uint8_t noteType, TNotePtr notePtr, const QString& text, int32_t& low, int32_t& high) {
  low = -1;
  high = -2;
  const QString trimmed = Trim(text);
  if (trimmed.isEmpty()) return 1;
  const TRangeTexts range = SplitRange(trimmed);
  if (noteType == NTS && IsNumber(range.start)) noteType = TPC;
  if (noteType <= IMG) return NumberRange(noteType, range, low, high);
  if (noteType != NTS && noteType != VSN) {
    low = high = 0;
    return 0;
  }
  return PassageRange(noteType, notePtr, range, low, high);
}

bool FindActiveModule(const QString& name) {
  return ActiveModuleOfName(name).has_value();
}

TNotePtr FindModulePtr(const QString& name) {
  const std::optional<TNoteModule> module = ActiveModuleOfName(name);
  return module ? module->notePtr : kDefaultNotePtr;
}

void NoteLd(const QString& name, THT& ht) {
  const std::optional<TNoteModule> module = ActiveModule(name);
  if (!module) return;
  ht.noteType = module->noteType;
  ht.modulePtr = module->notePtr;
}

int32_t GetRange(uint8_t noteType, TNotePtr notePtr, const QString& text, int32_t& low, int32_t& high) {
  TEngineSelection* selection = EngineSelection();
  if (selection == nullptr) return GetRangeInner(noteType, notePtr, text, low, high);
  MdsPtrSaver saved(*selection);
  int32_t result = GetRangeInner(noteType, notePtr, text, low, high);
  if (result != 0 && (noteType == NTS || noteType == VSN)) {
    // A passage the module's own versification lacks may be one of its
    // Bible's.
    bool isDefault = true;
    const TNotePtr bible = GetAssociatedBibleVersion(noteType, notePtr, isDefault);
    if (bible >= 0 && !(noteType == VSN && bible == notePtr)) {
      result = GetRangeInner(VSN, bible, text, low, high);
    }
  }
  return result;
}
