/*
 * Turns a list of verse numbers into one quoted document for the clipboard, either as RTF or as
 * plain text. The list is cut into blocks of consecutive verses, and a single writer object
 * appends each block to the result: opening quote, verse texts, closing quote, then the reference
 * in brackets. That writer carries the count of verses tried from block to block, so the verse
 * limit holds for the whole copy and not for one block. The result also records what the limits
 * dropped, and the message functions at the end turn this into text for the reader. Blocks are
 * built under a temporary value of the global DisplayFlags, which the verse reader is given.
 */
#include "study/VerseExportRtns.h"

#include <QRegularExpression>

#include <algorithm>

#include "core/ClpBrd.h"
#include "core/Common.h"
#include "core/StartupStatus.h"
#include "core/UniCode.h"
#include "display/Common.h"
#include "display/MwpCntrl.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/DLLCalls.h"
#include "modules/DLLHT.h"
#include "modules/DLLSrch.h"
#include "modules/DLLVTxt.h"
#include "modules/DLLVrsn.h"

namespace {

constexpr uint8_t kProgressExport = 10;
// Stands between the first and last verse of a range. Verse numbers start at 1, so 0 cannot be
// mistaken for one.
constexpr int32_t kRangeMark = 0;
constexpr int32_t kProgressEvery = 100;
// The markup table of a passage window, which the formatted copy renders as.
constexpr uint8_t kPassageWindowKind = 3;

// GetModuleAbr takes no version: it answers for the module FindModuleType has just found, so the
// two calls must stay in this order under one cursor. Without a catalogue, or for an unknown
// version, the text is empty.
QString Abbreviation(TNotePtr version) {
  if (!BibleCtl) return QString();
  ScopedCatalogueCursor cursor(BibleCtl.get());
  return BibleCtl->FindModuleType(VSN, version) ? BibleCtl->GetModuleAbr() : QString();
}

// Element 0 is the list's own count and the entries start at 1. The count is bounded by the real
// size: a list of 4 elements claiming 9 entries gives 3, and a negative count gives 0.
int32_t Held(const TVerseListArray& list) {
  if (list.empty()) return 0;
  return std::clamp<int32_t>(list[0], 0, static_cast<int32_t>(list.size()) - 1);
}

// Only the end is cut, so the blank that opens a block survives. isSpace also covers the line
// break PutVerse puts after a formatted verse, which lets a closing quote sit directly against the
// last word.
QString TrimmedRight(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1).isSpace()) --end;
  return text.left(end);
}

// RTF control words consist of ASCII letters only. QChar::isLetter would draw an accented or
// Hebrew letter that follows a code into the code's name.
bool IsAsciiLetter(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The engine puts a blank before every unit of a verse and another after its
// label, with formatting codes between them, so a trim cannot see the pair
// and a word processor shows both ("98  Thou", an opening mark followed by a
// blank). In RTF a blank that ends a control word is no text, so only the
// blanks a reader sees are looked at: those before the first shown
// character and after the last go, a run of them keeps one.
QString WithSingleBlanks(const QString& rtf) {
  QString result;
  result.reserve(rtf.size());
  bool afterBlank = true;  // nothing shown yet counts as a blank
  // Where the last kept blank stands in the result. Codes may be appended after it, so a blank
  // that turns out to end the text can no longer be found by looking at the last character.
  qsizetype lastBlank = -1;
  const qsizetype size = rtf.size();
  for (qsizetype i = 0; i < size;) {
    const QChar c = rtf.at(i);
    qsizetype end = i + 1;
    bool shown = true;
    if (c == u'\\' && end < size && IsAsciiLetter(rtf.at(end))) {
      while (end < size && IsAsciiLetter(rtf.at(end))) ++end;
      const bool unicode = end - i == 2 && rtf.at(i + 1) == u'u';
      if (end < size && rtf.at(end) == u'-') ++end;
      while (end < size && rtf.at(end).isDigit()) ++end;
      if (end < size && rtf.at(end) == u' ') ++end;
      // A Unicode escape shows its character in place of the one after it.
      if (unicode) {
        // The replacement character belongs to the escape and is copied along with it.
        if (end < size) ++end;
      } else {
        shown = false;
      }
    } else if (c == u'\\' && end < size) {
      // A control symbol ("\{", "\~", "\'e9") shows a character.
      end = rtf.at(end) == u'\'' ? std::min(i + 4, size) : end + 1;
    } else if (c == u' ') {
      // Codes leave afterBlank as it is, so blanks on both sides of a code form one run. In "98 \b
      // Thou" the first blank is kept, the next one ends the control word and is copied with it,
      // and the third is dropped: the reader sees "98 Thou".
      if (!afterBlank) {
        lastBlank = result.size();
        result += c;
      }
      afterBlank = true;
      i = end;
      continue;
    } else if (c == u'{' || c == u'}' || IsRtfMarker(c.unicode())) {
      shown = false;
    }
    result += QStringView(rtf).mid(i, end - i);
    if (shown) afterBlank = false;
    i = end;
  }
  // The text ended in a blank, perhaps with codes behind it. Only that one character goes; the
  // codes stay.
  if (afterBlank && lastBlank >= 0) result.remove(lastBlank, 1);
  return result;
}

// Puts DisplayFlags back at the end of a block.
class DisplayFlagsKept {
 public:
  DisplayFlagsKept() : saved_(DisplayFlags) {}
  ~DisplayFlagsKept() { DisplayFlags = saved_; }
  // A copy would write the saved value back a second time, at a moment of its own.
  DisplayFlagsKept(const DisplayFlagsKept&) = delete;
  DisplayFlagsKept& operator=(const DisplayFlagsKept&) = delete;

 private:
  uint8_t saved_;
};

// One copy: the buffer and the counters the blocks share.
class TExportWriter {
 public:
  TExportWriter(const TVerseExportOptions& options, TVerseExport& result)
      : options_(options), result_(result), versions_(ExportVersionsText(options)) {}

  void PutVerses(int32_t first, int32_t last);

 private:
  bool PutVerse(TNotePtr version, int32_t verse, int32_t style);
  QString BlockReference(int32_t first, int32_t last) const;
  QString ParagraphBreak() const {
    return options_.formatted ? QStringLiteral("\\par \\par ") : QStringLiteral("\r\n\r\n");
  }

  // Both are references: the options and the result must outlive the writer.
  const TVerseExportOptions& options_;
  TVerseExport& result_;
  const QString versions_;
  // Set by PutVerses after each opening quote and cleared by PutVerse, so that no separating blank
  // follows the quote.
  bool firstInBlock_ = true;
  int32_t counted_ = 0;  // verses tried in this copy, for the limit
};

void TExportWriter::PutVerses(int32_t first, int32_t last) {
  // A block past the limit is left out whole: a quotation without its
  // verses would say nothing.
  if (counted_ >= options_.verseLimit) {
    result_.leftOut += last - first + 1;
    return;
  }
  DisplayFlagsKept flags;
  // PutVerse hands this global to VerseTxt, so it must be set before the first verse is read. The
  // guard above has to be created first, or it would save the new value.
  DisplayFlags =
      static_cast<uint8_t>((options_.strongs ? dfStrongs : 0) | (options_.footnotes ? dfFootnotes : 0) |
                           (options_.variants ? dfVariants : 0));
  // The difference is one less than the number of verses: with a limit of 200, a block of 201
  // verses keeps its flags and one of 202 loses them. Blocks that asked for no flags are not
  // counted.
  if (last - first > options_.flagsLimit && DisplayFlags != 0) {
    DisplayFlags = 0;
    ++result_.blocksWithoutFlags;
  }
  const QString open = GetOpeningDoubleQuote(options_.frenchStyle);
  const QString close = GetClosingDoubleQuote(options_.frenchStyle);
  QString& buffer = result_.text;
  firstInBlock_ = true;
  buffer += QLatin1Char(' ') + open;
  int32_t inBlock = 0;
  for (int32_t verse = first; verse <= last; ++verse) {
    if (++inBlock % kProgressEvery == 0) ProgressFormStatus(QString::number(inBlock));
    // The first verse already follows an opening quote, and the last verse is never parted from
    // the text before it.
    if (options_.paragraphMode && verse > first && verse < last && IsNewParagraph(VSN, verse)) {
      firstInBlock_ = true;
      buffer = TrimmedRight(buffer) + close + ParagraphBreak() + open;
    }
    bool put = true;
    // With alternates every verse is numbered, even a single one, and its versions follow one
    // another before the next verse begins. The first refusal stops the remaining versions too.
    if (options_.alternates) {
      put = PutVerse(options_.version, verse, lsVerseNumber);
      for (size_t i = 0; put && i < AltVersions.size(); ++i)
        put = PutVerse(AltVersions[i], verse, lsVerseNumber);
    } else if (!options_.verseNumbers || first == last) {
      put = PutVerse(options_.version, verse, lsNone);
    } else {
      // Inside a block a verse 1 means a new chapter, so its label names the chapter as well. The
      // block's first verse is excepted, since the reference at the end already gives its chapter.
      const bool chapterStart = verse > first && ReferenceToVerseNumber(VSN, options_.version, verse) == 1;
      put = PutVerse(options_.version, verse, chapterStart ? lsChapterVerse : lsVerseNumber);
    }
    // PutVerse counts before it tests, so the counter passes the limit only when the limit was the
    // reason for stopping. With a limit of 200 and a first block of 1 to 250, verse 201 is refused
    // and 250 - 201 + 1 = 50 verses are left out.
    if (!put) {
      // The verses after the limit count as left out.
      if (counted_ > options_.verseLimit) result_.leftOut += last - verse + 1;
      break;
    }
  }
  buffer = TrimmedRight(buffer) + close;
  QString label = QLatin1Char(' ') + BlockReference(first, last);
  const int32_t codePage = CodePage(VSN, options_.version);
  if (options_.formatted && codePage != 0 && codePage != 4 && codePage != 5)
    label = QStringLiteral("\\f10") + label + QStringLiteral("\\f1 ");
  buffer += label + ParagraphBreak();
}

// Appends one verse in one version; false tells PutVerses to end the block. The limit counts
// calls, so a verse copied in three versions uses up three.
bool TExportWriter::PutVerse(TNotePtr version, int32_t verse, int32_t style) {
  if (++counted_ > options_.verseLimit) return false;
  QString text;
  if (VerseTxt(VSN, version, verse, DisplayFlags, text, style, false, AltVersions, false, false) != kVerseOk)
    return false;
  // Breaks inside a verse are removed so that a block runs on as one paragraph; paragraph breaks
  // come from ParagraphBreak alone.
  text.remove(QStringLiteral("\\par "));
  text.remove(QLatin1Char('\r'));
  text.remove(QLatin1Char('\n'));
  text = text.trimmed();
  if (options_.formatted) text = WithSingleBlanks(text);
  QString& buffer = result_.text;
  if (firstInBlock_) {
    firstInBlock_ = false;
  } else if (!(text.startsWith(QLatin1Char(' ')) && buffer.endsWith(QLatin1Char(' ')))) {
    buffer += QLatin1Char(' ');
  }
  buffer += TrimmedRight(text);
  // RTF readers ignore a bare line break, so this only divides the source into lines. The blank
  // between verses is added separately above.
  if (options_.formatted) buffer += QStringLiteral("\r\n");
  ++result_.copied;
  return true;
}

// The end of the range repeats only what differs from its start: "(Ge 1:1-3 KJV)" within a
// chapter, "(Ge 1:1-2:3 KJV)" across chapters, and a full second reference when the book changes.
QString TExportWriter::BlockReference(int32_t first, int32_t last) const {
  const TNotePtr version = options_.version;
  QString label = QLatin1Char('(') + VrsToRef(VSN, version, first, options_.referenceStyle);
  if (last != first) {
    label += QLatin1Char('-');
    const bool sameBook =
        ReferenceToBookNumber(VSN, version, first) == ReferenceToBookNumber(VSN, version, last);
    const int32_t chapter = ReferenceToChapterNumber(VSN, version, last);
    const int32_t number = ReferenceToVerseNumber(VSN, version, last);
    if (!sameBook) {
      label += VrsToRef(VSN, version, last, options_.referenceStyle);
    } else if (chapter == ReferenceToChapterNumber(VSN, version, first)) {
      label += QString::number(number);
    } else {
      label += QString::number(chapter) + QLatin1Char(':') + QString::number(number);
    }
  }
  return label + QLatin1Char(' ') + versions_ + QLatin1Char(')');
}

}  // namespace

std::vector<TExportVersion> ExportVersionChoices() {
  std::vector<TExportVersion> versions;
  if (!BibleCtl) return versions;
  // Versions are numbered from 0 without gaps as far as this loop is concerned: the first number
  // not found ends it.
  for (TNotePtr version = 0;; ++version) {
    bool found = false;
    {
      ScopedCatalogueCursor cursor(BibleCtl.get());
      found = BibleCtl->FindModuleType(VSN, version);
    }
    if (!found) break;
    if (SelectItem(VSN, version)) versions.push_back({version, BibleCtl->Title(VSN, version)});
  }
  // The stable sort keeps versions whose texts differ only in case in catalogue order.
  std::stable_sort(versions.begin(), versions.end(), [](const TExportVersion& a, const TExportVersion& b) {
    return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
  });
  return versions;
}

QString GetOpeningDoubleQuote(bool frenchStyle) {
  return frenchStyle ? QStringLiteral("\u00AB ") : QString(QChar(0x201C));
}

QString GetClosingDoubleQuote(bool frenchStyle) {
  return frenchStyle ? QStringLiteral("\u00BB") : QString(QChar(0x201D));
}

QString ExportVersionsText(const TVerseExportOptions& options) {
  QString text = Abbreviation(options.version);
  if (options.alternates) {
    for (const int32_t alternate : AltVersions) text += QLatin1Char('-') + Abbreviation(alternate);
  }
  return text;
}

TVerseListArray ParseExportReference(const QString& reference, TNotePtr version, QString* error) {
  TVerseListArray verses = EmptyVerseList();
  THT item;
  // For "Ge 1:1-3" in KJV the link reads "#/KJV Ge 1:1-3". The version prefix comes back as an
  // entry of its own, which the loop below drops.
  const QString link = QStringLiteral("#/") + Abbreviation(version) + QLatin1Char(' ') + reference;
  if (!HTPARSE(link, item, VSN, version, -1) || item.linkKind != 2) {
    if (error != nullptr) *error = Parserr();
    return verses;
  }
  const int32_t count = Held(item.verseList);
  for (int32_t i = 1; i <= count; ++i) {
    const int32_t entry = item.verseList[static_cast<size_t>(i)];
    // The entry naming the version the link was read for.
    if (entry >= kModuleSwitchBase) continue;
    verses.push_back(entry);
  }
  // The count covers range marks as well: a single range is held as first, 0, last and counts 3.
  verses[0] = static_cast<int32_t>(verses.size()) - 1;
  // A list without a verse is a failed parse.
  if (verses[0] == 0 && error != nullptr) *error = Parserr();
  return verses;
}

// A verse followed by a range mark always starts a block of its own, even when it continues the
// run before it. The entries 1, 2, 3, 0, 5, 9 give the blocks 1-2, 3-5 and 9-9.
std::vector<TVerseBlock> ExportBlocks(const TVerseListArray& list) {
  std::vector<TVerseBlock> blocks;
  const int32_t count = Held(list);
  const auto at = [&](int32_t i) { return list[static_cast<size_t>(i)]; };
  int32_t i = 1;
  while (i <= count) {
    if (at(i) == kRangeMark || at(i) >= kModuleSwitchBase) {
      ++i;
      continue;
    }
    // Needs an entry after the mark. A mark that ends the list is skipped by the test above, and
    // its verse becomes a block of one.
    if (i + 2 <= count && at(i + 1) == kRangeMark) {
      blocks.push_back({at(i), at(i + 2)});
      i += 3;
      continue;
    }
    TVerseBlock block{at(i), at(i)};
    ++i;
    while (i <= count && at(i) == block.last + 1 && !(i + 1 <= count && at(i + 1) == kRangeMark)) {
      block.last = at(i);
      ++i;
    }
    blocks.push_back(block);
  }
  return blocks;
}

TVerseExport BuildVerseExport(const TVerseListArray& list, const TVerseExportOptions& options,
                              TTextMetrics& metrics) {
  TVerseExport result;
  // The rendering for the chosen format is set up before any verse is read. The RTF header must be
  // in the text first, because the writer only appends; the brace added at the end closes the
  // group it opens.
  if (options.formatted) {
    HTXTBOX(VSN, options.version, kPassageWindowKind, Opt.fontSize, Opt.fixedFontSize, 1);
    result.text =
        MWPBox_BuildRTFHeader(metrics, 1, Opt.fontName, Opt.fixedFontName, Opt.fontSize, Opt.fontStyle,
                              options.version, options.alternates ? AltVersions : TAltVersion(), 0);
  } else {
    HTPRT(VSN, options.version);
  }
  ScopedProgressLevel progress(kProgressExport, Abbreviation(options.version));
  // One writer serves all blocks, since a new one would start counting towards the verse limit
  // again.
  TExportWriter writer(options, result);
  for (const TVerseBlock& block : ExportBlocks(list)) writer.PutVerses(block.first, block.last);
  if (options.formatted) result.text += QLatin1Char('}');
  return result;
}

void PutVerseExportOnClipboard(const TVerseExport& result, bool formatted) {
  if (formatted) {
    ClipAppendRTF(result.text, 1);
  } else {
    // Each block opens with a blank that parts it from the one before; the
    // blocks stand on lines of their own, so no line begins with one.
    static const QRegularExpression kBlanksOpeningALine(QStringLiteral("(^|\n) +"));
    // Collapsing comes first, then the blank left at the start of the text or after a line break
    // is removed; "\1" puts the line break back.
    QString text = DeleteSpaces(result.text);
    text.replace(kBlanksOpeningALine, QStringLiteral("\\1"));
    ClipAppend(text, 1);
  }
}

QString VerseExportLimitText(const TVerseExport& result, const TVerseExportOptions& options) {
  QStringList lines;
  if (result.leftOut > 0) {
    lines << QStringLiteral("Only the first %1 verses were copied to the clipboard; %2 more were left out.")
                 .arg(options.verseLimit)
                 .arg(result.leftOut);
  }
  // The limit is a difference of verse numbers, so one is added to name a number of verses: 200 is
  // told as "more than 201 verses". Both messages can appear, each on its own line.
  if (result.blocksWithoutFlags > 0) {
    lines
        << QStringLiteral(
               "Passages of more than %1 verses are copied without Strong's numbers, footnotes and variants.")
               .arg(options.flagsLimit + 1);
  }
  return lines.join(QLatin1Char('\n'));
}

QString VerseExportDoneText(bool formatted, TExportPaste paste) {
  QString text = formatted ? QStringLiteral("The verses are on the clipboard as formatted text (RTF)")
                           : QStringLiteral("The verses are on the clipboard as plain text");
  // Two outcomes return their own ending; with the paste switched off the switch is left and the
  // general Ctrl+V advice below applies.
  switch (paste) {
    case TExportPaste::Pasted:
      return text + QStringLiteral(" and were pasted into your word processor.");
    case TExportPaste::NoWordProcessor:
      return text + QStringLiteral(
                        ". No running word processor was found to paste them into: "
                        "paste them with Ctrl+V where you want them.");
    case TExportPaste::PasteOff:
      break;
  }
  return text + QStringLiteral(". Paste them with Ctrl+V where you want them.");
}
