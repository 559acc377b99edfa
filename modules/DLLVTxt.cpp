#include "modules/DLLVTxt.h"

#include <algorithm>
#include <optional>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "core/MdiLink.h"
#include "core/StartupStatus.h"
#include "core/TextWriter.h"
#include "core/UniCode.h"
#include "modules/BibleCtl.h"
#include "modules/CompiledModuleFormat.h"
#include "modules/DLLCalls.h"
#include "modules/DLLData.h"
#include "modules/DLLNotes.h"
#include "modules/DLLSrch.h"
#include "modules/DLLVrsn.h"
#include "modules/GrkHeb.h"
#include "modules/VersionFormat.h"
#include "platform/Seams.h"

namespace {

namespace VF = VersionFormat;

// Display markers of the text control: a verse reference and a Strong's
// number follow.
constexpr char16_t kVerseIdMarker = 0xFF43;
constexpr char16_t kStrongsMarker = 0xFF44;

// Strong's numbers above these are shown in parentheses: the Hebrew and
// Greek dictionaries end here.
constexpr int32_t kLastHebrewEntry = 8674;
constexpr int32_t kLastGreekEntry = 5624;

// The progress window's "Building the Verse Text".
constexpr uint8_t kBuildingVerseText = 5;
constexpr int32_t kLongRecordTokens = 32000;

constexpr QChar kNoSpaceMark(0x1C);
constexpr QChar kEscapeMark(0x1B);
constexpr QChar kDoubleJoinMark(0x1E);
constexpr QChar kLineBreakMark(0x1F);
constexpr QChar kDroppedJoinMark(0x14);

TVerseAnnotations* annotations = nullptr;
const TSeamDeclaration annotationsSeam("DLLVTxt.annotations", annotations);

TMds& Mds() {
  if (MdsPtr == nullptr) Signal(QStringLiteral("DLLVTxt - No module selected"));
  return *MdsPtr;
}

bool IsCaseSensitive(const TDBControl& header) {
  return header.StdByte(VF::kCaseSensitive) != 0;
}
bool IsProse(const TDBControl& header) {
  return header.StdByte(VF::kNonBibleFlag) != 0;
}

QString LowerFirst(const QString& word) {
  if (word.isEmpty()) return word;
  QString result = word;
  result[0] = ToLower(result[0]);
  return result;
}

QString UpperFirst(const QString& word) {
  if (word.isEmpty()) return word;
  QString result = word;
  result[0] = ToUpper(result[0]);
  return result;
}

void MarkStrongs(bool hebrew, int32_t n) {
  if (hebrew) {
    if (n >= 0 && n <= kLastMarkedHebrew) StrongsMarkTable.hebrew[static_cast<size_t>(n)] = 1;
  } else if (n >= 0 && n <= kLastMarkedGreek) {
    StrongsMarkTable.greek[static_cast<size_t>(n)] = 1;
  }
}

// The display text of Strong's number n in a testament.
QString StrongsText(int32_t n, bool oldTestament) {
  const QString number = QString::number(n);
  const int32_t lastEntry = oldTestament ? kLastHebrewEntry : kLastGreekEntry;
  if (n > lastEntry) return QStringLiteral("\\!(") + QChar(kStrongsMarker) + number + QStringLiteral(")\\!");
  return QStringLiteral("\\!<") + QChar(kStrongsMarker) + (oldTestament ? QStringLiteral("0") : QString()) +
         number + QStringLiteral(">\\!");
}

bool OneOf(QChar ch, std::initializer_list<char16_t> set) {
  return std::find(set.begin(), set.end(), ch.unicode()) != set.end();
}

// A word of a Bible module beginning "#": a number or book-name word of the
// compiler's reference groups.
QString BookNumberWord(const QString& word) {
  if (word.size() < 2 || word.at(0) != QLatin1Char('#')) return word;
  const QString digits = word.mid(1, 2);
  if (std::all_of(digits.cbegin(), digits.cend(), [](QChar ch) { return IsNumber(ch); })) return word.mid(1);
  QString result = word;
  if (result.startsWith(QLatin1String("##"))) result.remove(0, 1);
  if (result.size() >= 2 && IsNumber(result.at(1))) {
    const qsizetype at = result.size() == 2 ? 1 : 2;
    result[at] = ToUpper(result.at(at));
  }
  return result;
}

// The spelling list of the main window (US spellings), when there is one.
const TReplaceList* SpellingList() {
  TMdiLink* link = MdiForm();
  return link == nullptr ? nullptr : &link->FSpellingReplaceList;
}

}  // namespace

void InstallVerseAnnotations(TVerseAnnotations* installed) {
  annotations = installed;
}
TVerseAnnotations* InstalledVerseAnnotations() {
  return annotations;
}

void BldText(QString& text, const QString& piece) {
  text += piece;
}

// ---- Tokens to words ------------------------------------------------------------------

void HotToken(int32_t token) {
  TMds& mds = Mds();
  QString& word = mds.qel.currentWord;
  if (token <= static_cast<int32_t>(CompiledModuleFormat::kVariantToken)) {
    word.clear();
    return;
  }
  word = mds.header.GetHotTokens(token);
  if (!IsCaseSensitive(mds.header) && !mds.header.GetHotTokensCase(token)) word = LowerFirst(word);
}

void FindTok(int32_t token, bool useCache) {
  TMds& mds = Mds();
  TQel& qel = mds.qel;
  const TDBControl& header = mds.header;
  qel.currentToken = token;
  if (header.StdByte(VF::kStrongsFlag) != 0 && token >= header.StdInt(VF::kStrongsBase)) {
    const int32_t n = token - header.StdInt(VF::kStrongsBase);
    const bool oldTestament = CurrentRef.verse < header.FirstNTVerse();
    MarkStrongs(oldTestament, n);
    qel.currentWord = StrongsText(n, oldTestament);
    return;
  }
  qel.currentWord.clear();
  if (token < 128) {
    HotToken(token);
    return;
  }
  const bool caseSensitive = IsCaseSensitive(header);
  if (useCache && mds.textOpt.LastCode >= 128) {
    uint8_t caseByte = 0;
    QString text;
    if (mds.textOpt.FindCacheToken(token, caseByte, text)) {
      qel.currentWord = (!caseSensitive && caseByte == 0) ? LowerFirst(text) : text;
      return;
    }
  }
  ReadFil(token - static_cast<int32_t>(CompiledModuleFormat::kFirstWordToken));
  QString word = TranslateLegacyTokens(qel.currentWord);
  if (word.startsWith(QLatin1Char(' '))) word = ConvertCompiledTokenToUnicode(word);
  if (!caseSensitive && WordEntry.wordLength < 0) {
    WordEntry.wordLength = static_cast<int8_t>(-WordEntry.wordLength);
    // Older modules folded the divine names too; those keep their capitals.
    const bool divineName = word == QLatin1String("LORD") || word == QLatin1String("GOD");
    if (!divineName || header.StdByte(VF::kWordCaseFlag) == 1) word = LowerFirst(word);
  }
  qel.currentWord = word;
}

namespace {

constexpr uint8_t kTextNotMade = 0;
constexpr uint8_t kTextMade = 1;
constexpr uint8_t kTextWithNoSpace = 2;

constexpr size_t kStrongsNumbers = CompiledModuleFormat::kMaxStrongsNumber + 1;

// What the unit builder reads of the module and the verse, read once a
// verse.
struct TUnitContext {
  bool prose = false;
  int32_t lowestHot = 0;
  bool strongs = false;
  int32_t strongsBase = 0;
  bool oldTestament = false;
  size_t words = 0;  // hot and word tokens: the first entry of the numbers
};

TUnitContext UnitContext(const TMds& mds) {
  const TDBControl& header = mds.header;
  TUnitContext context;
  context.prose = IsProse(header);
  context.lowestHot = std::max(header.StdInt(VF::kLowestHotSlot), VF::kFirstHotSlot);
  context.strongs = header.StdByte(VF::kStrongsFlag) != 0;
  context.strongsBase = header.StdInt(VF::kStrongsBase);
  context.oldTestament = CurrentRef.verse < header.FirstNTVerse();
  context.words = 257 + static_cast<size_t>(std::max(mds.qel.wordCount, 0));
  return context;
}

// The text the unit builder works with for a token: its FindTok text with
// the no-space mark turned into a blank and the marks the builder drops
// taken off, or a Strong's number's display text (marked as shown every
// time). The texts depend on the module alone and are kept with its record;
// a text stays valid until the next one is made.
QStringView UnitText(TMds& mds, const TUnitContext& context, int32_t token, bool& noSpace) {
  std::vector<TMds::TUnitText>& entries = mds.unitTexts;
  std::u16string& pool = mds.unitTextPool;
  const auto found = [&](const TMds::TUnitText& entry) {
    noSpace = entry.state == kTextWithNoSpace;
    return QStringView(pool.data() + entry.at, entry.size);
  };
  // A word's text made before is looked up first.
  const bool word = token >= 0 && static_cast<size_t>(token) < context.words;
  if (word && static_cast<size_t>(token) < entries.size() &&
      entries[static_cast<size_t>(token)].state != kTextNotMade)
    return found(entries[static_cast<size_t>(token)]);
  if (entries.empty()) entries.resize(context.words + 2 * kStrongsNumbers);
  const auto keep = [&](size_t slot, QStringView text, bool withNoSpace) {
    TMds::TUnitText& entry = entries[slot];
    entry.at = static_cast<uint32_t>(pool.size());
    entry.size = static_cast<uint16_t>(std::min<qsizetype>(text.size(), UINT16_MAX));
    entry.state = withNoSpace ? kTextWithNoSpace : kTextMade;
    pool.append(text.utf16(), entry.size);
    return found(entry);
  };
  if (context.strongs && token >= context.strongsBase) {
    // Getext keeps the numbers within 0..8853.
    const int32_t n = std::clamp(token - context.strongsBase, 0, CompiledModuleFormat::kMaxStrongsNumber);
    MarkStrongs(context.oldTestament, n);
    const size_t slot = context.words + (context.oldTestament ? 0 : kStrongsNumbers) + static_cast<size_t>(n);
    if (entries[slot].state != kTextNotMade) return found(entries[slot]);
    return keep(slot, StrongsText(n, context.oldTestament), false);
  }
  FindTok(token, true);
  QString t = mds.qel.currentWord;
  noSpace = t.contains(kNoSpaceMark);
  if (noSpace) t.replace(kNoSpaceMark, QLatin1Char(' '));
  if (t.startsWith(QLatin1String(" +\\&")) ||
      (t.startsWith(QLatin1String(" +")) && t.size() > 2 && t.at(2) == kEscapeMark))
    t.remove(0, 2);
  if (t.size() >= 4 && IsInvalidTokenMarkerInToken(t.mid(2))) t.remove(0, 4);
  if (!word) {
    static QString made;
    made = t;
    return made;
  }
  return keep(static_cast<size_t>(token), t, noSpace);
}

// In prose only these joins hold to the word before them (a hyphen, an
// apostrophe, a colon, a double join), and with a line break to the word
// after them. A hyphen inside a word comes between double joins, which
// hold it; a hyphen that is a join of its own stood between blanks in the
// source (the lexicons' "meaning: - renderings") and keeps them.
bool IsLoneHyphen(QStringView t) {
  return t == u" +-";
}
bool ProseJoinHoldsToWordBefore(QStringView t, QChar mark) {
  return OneOf(mark, {u'-', u'\u2019', u':', 0x1E}) && !IsLoneHyphen(t);
}
bool ProseJoinHoldsToWordAfter(QStringView t, QChar mark) {
  return OneOf(mark, {u'-', u'\u2019', u':', 0x1E, 0x1F}) && !IsLoneHyphen(t);
}

// The unit builder: one unit of the verse's tokens (see BldToken), a word
// with the marks joined to it, appended to the writer. Tokens below the
// module's lowest hot slot are codes, the case codes applying to the next
// word; a text beginning with a blank is a mark, its second character
// saying how it joins: " " stands after the word before, "+" joins both
// sides, "-" leads the word after.
class TUnitBuilder {
 public:
  TUnitBuilder(TTextWriter& out, const TUnitContext& context)
      : mds_(Mds()),
        qel_(mds_.qel),
        context_(context),
        data_(TextArea.verseData),
        count_(data_[0]),
        out_(out),
        unit_(out.Size()) {}

  // Appends the unit that begins at `start`; the position after it.
  int32_t Build(int32_t start);

 private:
  int32_t AtSeparator(int32_t i, int32_t start);
  void TakeCaseCode(int32_t token);
  // A mark: appended, and the position after the unit when it ends the
  // unit (before or after the mark).
  std::optional<int32_t> TakeMark(int32_t i, QStringView t, bool previousNoSpace);
  bool MarkEndsUnitBefore(QStringView t, QChar how, QChar mark, bool previousNoSpace);
  void AppendMark(QStringView t, QChar& how, QChar mark);
  bool NextMarkGoesOn(int32_t i);
  void TakeWord(QStringView t, bool hit);
  QString ChangedWord(const QString& word) const;

  bool Started() const { return out_.Size() != unit_; }

  TMds& mds_;
  TQel& qel_;
  const TUnitContext& context_;
  const std::vector<int32_t>& data_;
  const int32_t count_;
  TTextWriter& out_;
  const qsizetype unit_;  // where the unit begins in the writer

  bool wordSeen_ = false;
  bool stopAfterJoin_ = false;  // after a join in prose the unit ends before the next word
  bool noSpace_ = false;        // the last text had the no-space mark
  bool doubleJoin_ = false;
  bool capitaliseNext_ = false;
  bool upperNext_ = false;
};

int32_t TUnitBuilder::Build(int32_t start) {
  for (int32_t i = start; i <= count_; ++i) {
    const int32_t token = data_[static_cast<size_t>(i)];
    if (token == qel_.separatorToken) return AtSeparator(i, start);
    const bool hit = TextArea.verseMarkers[static_cast<size_t>(i)] != 0;
    const bool previousNoSpace = noSpace_;
    // Valid until the next text is made (the look-ahead of a mark).
    const QStringView t = UnitText(mds_, context_, token, noSpace_);
    if (token < context_.lowestHot) {
      if (wordSeen_ || stopAfterJoin_) return i;
      TakeCaseCode(token);
    } else if (!t.isEmpty() && t.at(0) == QLatin1Char(' ')) {
      if (const std::optional<int32_t> end = TakeMark(i, t, previousNoSpace)) return *end;
    } else {
      doubleJoin_ = false;
      if (wordSeen_ || stopAfterJoin_) return i;
      TakeWord(t, hit);
    }
  }
  return count_ + 1;
}

// A separator ends the unit; at the start of a unit it begins a part of a
// combined record, shown with its verse number on a line.
int32_t TUnitBuilder::AtSeparator(int32_t i, int32_t start) {
  if (Started() || i != start) return i;
  out_.Append(QStringView(u"\r\n "));
  out_.Append(QString::number(CurrentRef.verseInChapter));
  out_.Append(QLatin1Char(' '));
  return i + 1;
}

void TUnitBuilder::TakeCaseCode(int32_t token) {
  if (token == static_cast<int32_t>(CompiledModuleFormat::kCapitalFirstToken)) capitaliseNext_ = true;
  if (token == static_cast<int32_t>(CompiledModuleFormat::kAllCapitalsToken)) upperNext_ = true;
}

std::optional<int32_t> TUnitBuilder::TakeMark(int32_t i, QStringView t, bool previousNoSpace) {
  QChar how = t.size() > 1 ? t.at(1) : QChar();
  const QChar mark = t.size() > 2 ? t.at(2) : QChar();
  if (context_.prose && how == QLatin1Char('+') && mark == kDroppedJoinMark) return std::nullopt;
  if (MarkEndsUnitBefore(t, how, mark, previousNoSpace)) return i;
  AppendMark(t, how, mark);
  if (how == QLatin1Char(' ')) {
    if (!NextMarkGoesOn(i)) return i + 1;
  } else if (how == QLatin1Char('+')) {
    if (context_.prose && !ProseJoinHoldsToWordAfter(t, mark)) stopAfterJoin_ = true;
    wordSeen_ = false;
  }
  return std::nullopt;
}

// A mark that leads the word after it ends the unit of the word before, and
// in prose that of a join that holds to no word after it (the bullet before
// a quotation: "• “The", not "•“ The"). In prose a join ends the unit before
// it too, unless it holds to the word before or that word's text had no
// space after it.
bool TUnitBuilder::MarkEndsUnitBefore(QStringView t, QChar how, QChar mark, bool previousNoSpace) {
  if (how == QLatin1Char('-')) return wordSeen_ || stopAfterJoin_;
  if (!context_.prose || how != QLatin1Char('+') || !Started()) return false;
  if (doubleJoin_) {
    stopAfterJoin_ = false;
  } else if (!ProseJoinHoldsToWordBefore(t, mark)) {
    if (!previousNoSpace) return true;
    stopAfterJoin_ = false;
  }
  return false;
}

// Appends the mark's text (without its blank and joining character);
// a double join alone appends nothing and joins what stands on both sides.
void TUnitBuilder::AppendMark(QStringView t, QChar& how, QChar mark) {
  if (mark == kDoubleJoinMark && t.size() == 3) {
    // It holds the word after it also to a join that holds to none
    // ("(‘" and a double join before "s": "priest (‘s office)").
    doubleJoin_ = true;
    stopAfterJoin_ = false;
    return;
  }
  // Marks glued to a join mark ("\036\u2026" between two words) join as it
  // does and are shown.
  const bool joined = mark == kDoubleJoinMark;
  if (joined) doubleJoin_ = true;
  const qsizetype from = out_.Size();
  out_.Append(t.mid(joined ? 3 : 2));
  QChar* p = out_.Data();
  std::replace(p + from, p + out_.Size(), kEscapeMark, QChar(u' '));
  if (doubleJoin_) {
    // A mark joined to the word before ends the unit, unless it leads the
    // word after it ("T" join "\@homas" is one word).
    if (how != QLatin1Char('-')) how = QLatin1Char(' ');
    doubleJoin_ = false;
  } else if (Started() && out_.At(unit_) == QLatin1Char(' ')) {
    stopAfterJoin_ = false;
  }
}

// After a mark that stands apart the unit goes on only into another such
// mark or a double join.
bool TUnitBuilder::NextMarkGoesOn(int32_t i) {
  if (i + 1 > count_) return false;
  bool ignored = false;
  const QStringView next = UnitText(mds_, context_, data_[static_cast<size_t>(i + 1)], ignored);
  return next.size() >= 2 && next.at(0) == QLatin1Char(' ') &&
         (next.at(1) == QLatin1Char(' ') ||
          (next.size() == 3 && next.at(1) == QLatin1Char('+') && next.at(2) == kDoubleJoinMark));
}

void TUnitBuilder::TakeWord(QStringView t, bool hit) {
  wordSeen_ = true;
  // Most words stand as they are: only a replacement, a case code, a
  // reference-group word or an escape makes a new text.
  const QChar first = t.isEmpty() ? QChar() : t.at(0);
  const bool changes = qel_.replaceList.loaded || Opt.useUSSpellings || capitaliseNext_ || upperNext_ ||
                       (!context_.prose && first == QLatin1Char('#')) || first == kEscapeMark;
  QString changed;
  if (changes) changed = ChangedWord(t.toString());
  if (hit) out_.Append(QStringView(u"\\_"));
  out_.Append(changes ? QStringView(changed) : t);
  if (hit) out_.Append(QStringView(u"\\_"));
  capitaliseNext_ = false;
  upperNext_ = false;
}

// The word with the module's replacements, US spellings, the case code
// before it and, in a Bible, its reference-group form; an escaped word
// shows as two blanks.
QString TUnitBuilder::ChangedWord(const QString& word) const {
  QString changed = ReplaceWord(word, true, qel_.replaceList);
  if (Opt.useUSSpellings) {
    if (const TReplaceList* spelling = SpellingList()) changed = ReplaceWord(changed, false, *spelling);
  }
  if (capitaliseNext_) {
    changed = UpperFirst(changed);
  } else if (upperNext_) {
    changed = ToUpper(changed);
  }
  if (!context_.prose) changed = BookNumberWord(changed);
  if (!changed.isEmpty() && changed.at(0) == kEscapeMark) changed = QStringLiteral("  ");
  return changed;
}

void AppendUnit(int32_t& pos, TTextWriter& out, const TUnitContext& context) {
  TUnitBuilder unit(out, context);
  pos = unit.Build(pos);
}

}  // namespace

void BldToken(int32_t& pos, QString& text) {
  text.resize(0);  // keeps its buffer for the next unit
  TTextWriter out(text, 64);
  AppendUnit(pos, out, UnitContext(Mds()));
}

// ---- Verses ------------------------------------------------------------------------------

namespace {

// Takes every "||" out of the text, as QString::remove would: a verse holds
// the mark at its start and end, so the text between is moved in runs
// found by the library's character search.
void RemoveVerseMarks(QString& text) {
  qsizetype bar = text.indexOf(QLatin1Char('|'));
  if (bar < 0) return;
  QChar* p = text.data();
  const qsizetype size = text.size();
  const QStringView all(p, size);
  qsizetype n = bar;  // the text before this is final
  for (qsizetype i = bar; i < size;) {
    if (bar < 0) bar = size;
    if (n != i) std::copy(p + i, p + bar, p + n);
    n += bar - i;
    if (bar == size) break;
    if (bar + 1 < size && p[bar + 1] == u'|') {
      i = bar + 2;
    } else {
      p[n++] = p[bar];
      i = bar + 1;
    }
    bar = i < size ? all.indexOf(QLatin1Char('|'), i) : size;
  }
  text.truncate(n);
}

}  // namespace

int32_t BldVerseBinary(QString& text, const QString& label, bool suppressBrackets,
                       const TAltVersion& altVersions) {
  TMds& mds = Mds();
  const TQel& qel = mds.qel;
  const TDBControl& header = mds.header;

  bool bracket = !suppressBrackets;
  const bool defaultBible = qel.noteType == VSN && qel.notePtr == DefaultVersion;
  if (!defaultBible && (altVersions.empty() || altVersions.back() != qel.notePtr)) bracket = false;

  const bool greek = IsGreek();
  const bool hebrew = !greek && IsHebrew();
  const QString marker = greek ? QStringLiteral("\\~") : hebrew ? QStringLiteral("\\^") : QString();
  const int32_t count = TextArea.verseData[0];
  const bool showProgress = count > kLongRecordTokens;
  int32_t result = kVerseOk;
  try {
    if (bracket && (header.StdByte(VF::kReverseDisplay) != 0 || (MarkupReps.selectionMask & 0x80) != 0))
      text += QStringLiteral("\\&");
    text += label;
    if (showProgress) ProgressFormBegin(kBuildingVerseText, header.FVersionExt.title);
    const bool chinese = header.CodePage() == 3;
    bool runOpen = false;
    int32_t units = 0;
    // The units are written straight into the text: the blank before a
    // unit goes in first and is taken back when the unit is empty or begins
    // with a closing mark.
    {
      const TUnitContext context = UnitContext(mds);
      TTextWriter out(text, 8 * static_cast<qsizetype>(count) + 16);
      for (int32_t pos = 1; pos <= count;) {
        const qsizetype before = out.Size();
        const bool blank = chinese ? before > 0 : before > 0 && out.At(before - 1) != kLineBreakMark;
        if (blank) out.Append(chinese ? QChar(0x200B) : QChar(u' '));
        qsizetype unit = out.Size();
        AppendUnit(pos, out, context);
        if (showProgress && ++units % 1000 == 0)
          ProgressFormStatus(QString::number(pos) + QLatin1Char('/') + QString::number(count));
        if (out.Size() == unit) {
          out.Truncate(before);
          continue;
        }
        if (blank && OneOf(out.At(unit), {u')', u'>', u']', u'}'})) {
          out.Remove(before, 1);
          unit = before;
        }
        if (!marker.isEmpty()) {
          const QStringView made = out.Since(unit);
          qsizetype first = 0;
          if (greek) {
            while (first < made.size() && OneOf(made.at(first), {u'<', u'[', u'\\', u'_'})) ++first;
          }
          const bool inRun = hebrew || (first < made.size() && IsLower(made.at(first)));
          if (inRun != runOpen) {
            out.Insert(unit, marker);
            runOpen = inRun;
          }
        }
      }
    }
    if (runOpen) text += marker;
    if (bracket && (header.StdByte(VF::kReverseDisplay) != 0 || (MarkupReps.selectionMask & 0x80) != 0))
      text += QStringLiteral("\\&");
    text += QStringLiteral("||");
  } catch (const SystemError&) {
    if (showProgress) ProgressFormEnd(kBuildingVerseText);
    throw;
  } catch (const std::exception&) {
    result = kVerseTextFailure;
  }
  switch (header.ModuleCode()) {
    case mcBible:
    case mcNonStdBible:
    case mcApocrypha:
    case mcKoran:
      break;
    default:
      text = ConvertQELGreekHebrewToUnicode(text);
      break;
  }
  if (showProgress) ProgressFormEnd(kBuildingVerseText);
  return result;
}

int32_t BldVerseMarkup(uint8_t noteType, TNotePtr notePtr, QString& text, const QString& label,
                       const QStringList& lines, uint8_t displayFlags) {
  QString markup = label + QLatin1Char(' ');
  if (lines.size() == 1) {
    markup += lines.first();
  } else {
    for (const QString& line : lines) markup += QStringLiteral("\\&\\&") + line;
  }
  markup += QStringLiteral("||");
  // Appended like the token text: the caller's "||" opens the verse's
  // paragraph, and without it the verse ran on from the one before.
  text += annotations == nullptr
              ? markup
              : annotations->FormatMarkupVerseText(noteType, notePtr, markup, displayFlags);
  return kVerseOk;
}

int32_t BldVerse(bool annotationsOff, uint8_t noteType, TNotePtr notePtr, int32_t verse, QString& text,
                 const QString& label, bool suppressBrackets, const TAltVersion& altVersions,
                 uint8_t displayFlags) {
  QStringList lines;
  if (!annotationsOff && annotations != nullptr &&
      annotations->IsMarkupOnText(noteType, notePtr, verse, lines))
    return BldVerseMarkup(noteType, notePtr, text, label, lines, displayFlags);
  return BldVerseBinary(text, label, suppressBrackets, altVersions);
}

int32_t VerseTxt(uint8_t noteType, TNotePtr notePtr, int32_t verse, uint8_t displayFlags, QString& text,
                 int32_t style, bool suppressBrackets, const TAltVersion& altVersions, bool annotationsOff,
                 bool keepCodes) {
  (void)SetMdsPtr(noteType, notePtr, displayFlags, 27);
  text.clear();
  if (!VerseChk(verse)) {
    if (verse >= 1 && verse <= 31101) {
      text = QString::number(verse) + QStringLiteral("\\par ");
      return kVerseOk;
    }
    return kVerseInvalid;
  }
  TMds& mds = Mds();
  MarkRst();
  Getext(noteType, notePtr, verse);
  // Every style fills CurrentRef: a combined record numbers its parts from
  // it. The reference is formatted only where the label shows it.
  QString label;
  switch (style) {
    case lsModuleAbbreviation:
    case lsAbbreviationTagged:
    case lsAbbreviation:
      Vrs2Ref(verse, 1, label);
      break;
    case lsDefaultAbbreviation:
      Vrs2Ref(verse, 2, label);
      break;
    case lsBookName:
    case lsBookNameTagged:
      Vrs2Ref(verse, 3, label);
      break;
    case lsChapterVerse:
      Vrs2Ref(verse, 10, label);
      break;
    case lsVerseNumber:
    case lsVerseNumberTagged:
      (void)Vrs2Place(verse);
      label = QString::number(CurrentRef.verseInChapter);
      break;
    default:
      (void)Vrs2Place(verse);
      break;
  }

  text = QStringLiteral("||");
  if (style != lsNone && style != lsPlain) {
    label = NoteHighLight(QChar(kVerseIdMarker) + label, verse);
    if (mds.header.CodePage() == 0 && IsNewParagraph(noteType, verse)) {
      label += QStringLiteral(" \u00B6 ");
    } else {
      label += QLatin1Char(' ');
    }
  }
  if (!label.isEmpty()) label = QStringLiteral("\\!") + label + QStringLiteral("\\!");
  if (style == lsVerseNumberTagged || style == lsAbbreviationTagged || style == lsBookNameTagged)
    label += QStringLiteral(" \\!(") + mds.header.ModuleAbr() + QStringLiteral(")\\!");

  if (BldVerse(annotationsOff, noteType, notePtr, verse, text, label, suppressBrackets, altVersions,
               displayFlags) != kVerseOk) {
    text.clear();
    return kVerseTextFailure;
  }
  if (text.startsWith(QLatin1String("|| "))) text.remove(2, 1);
  if (!keepCodes) text = RemoveFormattingCodes(text, style);
  if (style == lsPlain) {
    RemoveVerseMarks(text);
  } else {
    text = HTStr(text);
    if (annotations != nullptr) text = annotations->ConvertAnnotatedTextToExternalRTFFormat(text);
  }
  return kVerseOk;
}

int32_t VrsAttr(uint8_t noteType, TNotePtr notePtr) {
  if (!SetMdsPtr(noteType, notePtr, 0, -28) || MdsPtr == nullptr) return 0;
  const TDBControl& header = MdsPtr->header;
  int32_t bits = 0;
  if (header.StdByte(VF::kStrongsFlag) != 0) bits |= 1;
  if (header.StdByte(VF::kReverseDisplay) != 0) bits |= 2;
  if (header.StdByte(VF::kCaseSensitive) != 0) bits |= 4;
  if (header.StdByte(VF::kFootnotesFlag) != 0) bits |= 8;
  if (header.StdByte(VF::kAlternateFlag) != 0) bits |= 16;
  return bits;
}

QString ConvertToParagraphMode(const QString& source, int32_t verse, bool rtf) {
  QString text;
  if (source.startsWith(QLatin1String("\\li"))) {
    const qsizetype blank = source.indexOf(QLatin1Char(' '));
    text = blank < 0 ? QString() : source.mid(blank);
  } else {
    text = QLatin1Char(' ') + source;
  }
  text.remove(QStringLiteral("\\par "));
  while (text.contains(QLatin1String("   "))) text.replace(QStringLiteral("   "), QStringLiteral("  "));
  if (IsNewParagraph(VSN, verse)) text.prepend(QStringLiteral("   "));
  if (IsNewParagraph(VSN, verse + 1)) text += rtf ? QStringLiteral("\\par ") : QStringLiteral("\r\n");
  return text;
}

bool Exegesis(int16_t& number, int32_t operation) {
  TStrongsMarkTable& table = StrongsMarkTable;
  const auto next = [&](int32_t& last, auto& marks, int32_t limit) {
    for (int32_t n = last + 1; n <= limit; ++n) {
      if (marks[static_cast<size_t>(n)] != 0) {
        last = n;
        number = static_cast<int16_t>(n);
        return true;
      }
    }
    return false;
  };
  switch (operation) {
    case exNextHebrew:
      return next(table.lastHebrew, table.hebrew, kLastMarkedHebrew);
    case exNextGreek:
      return next(table.lastGreek, table.greek, kLastMarkedGreek);
    case exClear:
      table = TStrongsMarkTable{};
      return false;
    case exMarkHebrew:
      MarkStrongs(true, number);
      return false;
    case exMarkGreek:
      MarkStrongs(false, number);
      return false;
    default:
      return false;
  }
}

void InstallCompiledNoteBuilder() {
  SetCompiledNoteBuilder([](uint8_t noteType, TNotePtr notePtr, int32_t number) -> std::optional<QString> {
    if (MdsPtr == nullptr) return std::nullopt;
    MarkRst();
    std::fill(TextArea.verseData.begin(), TextArea.verseData.end(), 0);
    if (noteType == NTS && number < 1) {
      TextArea.verseData[0] = 0;
    } else {
      Getext(noteType, notePtr, noteType == NTS ? number : number + 1);
    }
    QString text;
    if (BldVerse(true, noteType, notePtr, number, text, QString(), true, TAltVersion{},
                 MdsPtr->qel.displayFlags) != kVerseOk)
      return std::nullopt;
    return text;
  });
}
