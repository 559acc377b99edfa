/*
 * Turns a set of print choices into RTF or HTML and delivers it to the printer, a file or the
 * clipboard. Check completes the versions and works out the verses or entries; Run calls it if it
 * has not yet succeeded, then makes one RunOnce pass per copy. A pass opens its target, writes
 * header and title, lets PrintBody choose the routine for the kind of print, and closes the
 * target. Body text ends in PrtLine, which looks for renderer_, then file_, then falls back to
 * clipboard_. The free functions at the end hold the print form's rules: enabled controls, module
 * lists and kind mappings.
 */
#include "display/PrintJob.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "core/ClpBrd.h"
#include "core/Common.h"
#include "core/IoLib.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/Tools.h"
#include "core/UniCode.h"
#include "display/BMCompare.h"
#include "display/Cnvt2HTM.h"
#include "display/Common.h"
#include "display/MwpCntrl.h"
#include "display/PrntRTF.h"
#include "display/TextBox.h"
#include "modules/BibleCtl.h"
#include "modules/BibleFil.h"
#include "modules/Common.h"
#include "modules/DLLCalls.h"
#include "modules/DLLHT.h"
#include "modules/DLLNotes.h"
#include "modules/DLLVTxt.h"
#include "modules/NoteRTF.h"
#include "modules/NoteText.h"
#include "platform/Boxes.h"
#include "platform/Seams.h"

namespace {

// Text goes to a line in pieces of about this many characters, cut at word
// breaks, and never longer than the limit.
constexpr int kPrtLineSize = 247;
constexpr int kPrtLineLimit = 255;

// The reference style of headings and titles: the book's full name.
constexpr int32_t kFullReference = 3;

// Code pages whose text shows in the text font; the others need the
// module's own font (font 10 of the header).
bool InTextFont(int32_t codePage) {
  return codePage == 0 || codePage == 4 || codePage == 5;
}

QString ModuleName(uint8_t noteType, int32_t notePtr) {
  return BibleCtl ? BibleCtl->Name(noteType, notePtr) : QString();
}

// A link's marks in a module of plain text: "#" and the highlight codes
// around it go, so that a reference prints as words.
QString WithoutLinkMarks(QString text) {
  // Reducing "#/" to "#" first lets the loop below deal with one form of the mark.
  text.replace(QLatin1String("#/"), QLatin1String("#"));
  static const QString kHighlightOn = QStringLiteral("\\cf18 ");
  static const QString kHighlightOff = QStringLiteral("\\cf17 ");
  // The search resumes where the mark stood, since the text closes up after each removal. The
  // highlight code may end right before the "#" or one character earlier, hence the distances 1
  // and 2. In "\cf18 #Joh 3:16\cf17 " the "#" is at 6, distance 1 gives start 0, both codes go and
  // "Joh 3:16" is left.
  for (qsizetype at = text.indexOf(QLatin1Char('#')); at >= 0; at = text.indexOf(QLatin1Char('#'), at)) {
    text.remove(at, 1);
    for (const int distance : {1, 2}) {
      const qsizetype start = at - distance - kHighlightOn.size() + 1;
      if (start >= 0 && QStringView(text).mid(start, kHighlightOn.size()) == kHighlightOn) {
        text.remove(start, kHighlightOn.size());
        at = start;
        const qsizetype off = text.indexOf(kHighlightOff, at);
        if (off >= 0) text.remove(off, kHighlightOff.size());
        break;
      }
    }
  }
  text.replace(QLatin1String("{ "), QLatin1String("{"));
  return text;
}

// The version's abbreviation in small type, after its verse when several
// versions print.
QString VersionTag(int32_t version) {
  // The normal size is restored at the end, or the text after the tag would stay small.
  return QLatin1Char(' ') + GetFootNoteFontSize(Opt.printerFontSize) + QLatin1Char('(') +
         ModuleName(VSN, version) + QLatin1Char(')') + GetNormalTextFontSize(Opt.printerFontSize);
}

}  // namespace

QString PrintOutputFileName(const QString& fileName, bool html) {
  return WithOutputSuffix(fileName, html ? QStringLiteral("htm") : QStringLiteral("rtf"));
}

// The name is cut at its first dot, so "a/notes.v2.txt" with "rtf" becomes "a/notes.rtf". The
// folder is split off beforehand, which keeps a dot in a folder name from being taken for the
// suffix.
QString WithOutputSuffix(const QString& fileName, const QString& suffix) {
  const QString name = QFileInfo(fileName).fileName();
  const QString folder = fileName.left(fileName.size() - name.size());
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  return folder + (dot < 0 ? name : name.left(dot)) + QLatin1Char('.') + suffix;
}

// With a known suffix the stem keeps its dot, because just the suffix letters are cut; otherwise a
// dot is added. Both "out.htm" and "out" give "out.00042.htm" for note 42. The number is padded to
// five digits so that the files sort in note order; a longer number is written in full.
QString SplitNoteFileName(const QString& fileName, int32_t note) {
  const QString suffix = QFileInfo(fileName).suffix();
  const bool known = suffix.compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0 ||
                     suffix.compare(QLatin1String("htm"), Qt::CaseInsensitive) == 0;
  const QString stem = known ? fileName.left(fileName.size() - suffix.size()) : fileName + QLatin1Char('.');
  return stem + QStringLiteral("%1").arg(note, 5, 10, QLatin1Char('0')) + QStringLiteral(".htm");
}

// Removes the link marks inside braces and returns how many marks went, so a link with an opening
// and a closing mark counts as two. PrintNote runs it before PurgeTextCrossReferenceBolding, which
// then finds the links outside the footnotes.
int PurgeFootNoteCrossReferenceBolding(QStringList& lines) {
  if (std::none_of(lines.begin(), lines.end(),
                   [](const QString& line) { return line.contains(QLatin1Char('{')); }))
    return 0;
  int deletions = 0;
  for (QString& line : lines) {
    bool inFootnote = false;
    // Going backwards, a "}" enters a footnote and a "{" leaves it, and a removal does not shift
    // the characters still to be visited. The longest code is tried first; otherwise the bare
    // double backslash would match and leave "#/" in the text.
    for (qsizetype at = line.size() - 1; at >= 0; --at) {
      const QChar c = line.at(at);
      if (c == u'}') inFootnote = true;
      if (c == u'{') inFootnote = false;
      if (!inFootnote) continue;
      const QStringView rest = QStringView(line).mid(at);
      for (const QLatin1String code :
           {QLatin1String("\\\\#/"), QLatin1String("\\\\#"), QLatin1String("\\\\")}) {
        if (rest.startsWith(code)) {
          line.remove(at, code.size());
          ++deletions;
          break;
        }
      }
    }
  }
  return deletions;
}

int PurgeTextCrossReferenceBolding(QStringList& lines) {
  static const QString kOpen = QStringLiteral("\\\\#");
  static const QString kClose = QStringLiteral("\\\\");
  int links = 0;
  for (QString& line : lines) {
    for (qsizetype at = line.indexOf(kOpen); at >= 0; at = line.indexOf(kOpen, at)) {
      const qsizetype close = line.indexOf(kClose, at + kOpen.size());
      // The closing mark goes before the opening one: it lies further right, so the position of
      // the opening mark stays valid. A link without a closing mark still loses its opening, which
      // is also what lets the loop move on.
      if (close >= 0) line.remove(close, kClose.size());
      const bool slash = at + kOpen.size() < line.size() && line.at(at + kOpen.size()) == u'/';
      line.remove(at, kOpen.size() + (slash ? 1 : 0));
      ++links;
    }
  }
  return links;
}

namespace {
// One hook for all print jobs of the program. While it is empty, PrintNote leaves the note's lines
// as they were read.
TSermonPrintExtras sermonPrintExtras;
const TSeamDeclaration sermonSeam("PrintJob.sermonPrintExtras", sermonPrintExtras);
}  // namespace

void SetSermonPrintExtras(TSermonPrintExtras extras) {
  sermonPrintExtras = std::move(extras);
}
const TSermonPrintExtras& SermonPrintExtras() {
  return sermonPrintExtras;
}

// Replaces the global AltVersions for the life of the object. The old list is copied before it is
// overwritten, and the destructor puts it back on whichever path the scope is left. Nested scopes
// must therefore end in reverse order, as local objects do.
TAlternateVersionsScope::TAlternateVersionsScope(TAltVersion versions) : saved_(AltVersions) {
  AltVersions = std::move(versions);
}

TAlternateVersionsScope::~TAlternateVersionsScope() {
  AltVersions = saved_;
}

TPrintJob::TPrintJob(TPrintChoices choices, TTextMetrics& metrics)
    : choices_(std::move(choices)), metrics_(metrics) {}

// Defined here because deleting renderer_ needs the complete TPrintRTF type.
TPrintJob::~TPrintJob() = default;

// Holds the first version's code page once Check has run; PrtLine, Title and PrintNote choose
// fonts and filters by it.
uint8_t TPrintJob::MainCodePage() const {
  return mainCodePage_;
}

// Fills either verses_ (a list) or low_ and high_ (a range), then applies the limit for copies. It
// relies on main_, so Check must set that first. An invalid range is reported here and returns
// false.
bool TPrintJob::PrepareRange() {
  const bool listed = choices_.kind == pkVerseList || choices_.verseList;
  if (listed) {
    // Element 0 of the list is its count and the entries start at 1, so {2, 10, 15} yields 10 and
    // 15. A negative count is taken as 0, and a count larger than the array stops at the array's
    // end.
    const size_t count = choices_.list.empty() ? 0 : static_cast<size_t>(std::max(0, choices_.list[0]));
    for (size_t i = 1; i <= count && i < choices_.list.size(); ++i) verses_.push_back(choices_.list[i]);
  } else {
    const bool bible = choices_.kind == pkNotes || choices_.kind == pkPassage || choices_.kind == pkMain;
    // For the lexicon and topic kinds the note type is the kind less one, so the two enumerations
    // have to keep their order relative to each other.
    const uint8_t noteType = bible ? static_cast<uint8_t>(VSN) : static_cast<uint8_t>(choices_.kind - 1);
    if (GetRange(noteType, bible ? main_ : 0, choices_.rangeText, low_, high_) != 0 || low_ < 0 ||
        high_ < low_) {
      (void)ErrMsgRtn(kErrorInvalidPrintRange, choices_.rangeText);
      return false;
    }
  }
  // Copies for the clipboard and files stop at the verse limit.
  if (choices_.destination != pdPrinter) {
    const int32_t limit = std::max(1, PrintVerseLimit);
    if (listed && verses_.size() > static_cast<size_t>(limit)) {
      verses_.resize(static_cast<size_t>(limit));
      limited_ = true;
    } else if (!listed && choices_.kind >= pkGreek && choices_.kind <= pkTopics && high_ > low_) {
      high_ = low_;
      limited_ = true;
    } else if (!listed && high_ - low_ + 1 > limit) {
      // Both ends count: with a limit of 100, a range from 500 to 900 ends at 599.
      high_ = low_ + limit - 1;
      limited_ = true;
    }
  }
  return true;
}

// Just the pkMain kind is tested: notes need at least one note module, and an exegesis needs a
// Greek or a Hebrew lexicon, though not both. The choice is refused with a message before any
// output is begun.
bool TPrintJob::CheckModules() const {
  if (choices_.kind != pkMain) return true;
  if ((choices_.includeVerseNotes || choices_.verseTextWithVerseNotes) && choices_.notes.empty()) {
    (void)ErrMsgRtn(kErrorPrintNotes);
    return false;
  }
  if (choices_.exegesis && choices_.greek.empty() && choices_.hebrew.empty()) {
    (void)ErrMsgRtn(kErrorPrintExegesis);
    return false;
  }
  return true;
}

// Starts by clearing the results of an earlier call, so it can be repeated. The versions are
// completed first because main_ and the range depend on them, and checked_ is set last, so that a
// failure on the way leaves the job unchecked.
bool TPrintJob::Check() {
  checked_ = false;
  verses_.clear();
  limited_ = false;
  if (choices_.versions.empty()) choices_.versions.push_back(DefaultVersion);
  // Alternates go behind the chosen versions and duplicates are passed over. The main version thus
  // stays in front, and a second Check does not add the same alternates again.
  if (choices_.includeAlternateVersions) {
    for (const int32_t version : AltVersions)
      if (std::find(choices_.versions.begin(), choices_.versions.end(), version) == choices_.versions.end())
        choices_.versions.push_back(version);
  }
  main_ = choices_.versions.front();
  mainCodePage_ = static_cast<uint8_t>(CodePage(VSN, main_));
  // A blank file name fails without a message, unlike a bad range or a missing module.
  if (choices_.destination == pdFile && choices_.fileName.trimmed().isEmpty()) return false;
  if (!PrepareRange() || !CheckModules()) return false;
  checked_ = true;
  return true;
}

// Returns false when the check or a pass fails, and also when a pass was finished but a verse in
// it could not be read.
bool TPrintJob::Run(TPrintCanvas* printer) {
  if (!checked_ && !Check()) return false;

  // The versions after the first serve as AltVersions during the run. Taking begin() + 1 is valid
  // because Check leaves at least one version in the list.
  TAlternateVersionsScope alternates(TAltVersion(choices_.versions.begin() + 1, choices_.versions.end()));
  // Copies count for the printer alone, and a count below 1 prints once. Each copy is a complete
  // pass, so the copies come out collated.
  const int runs = choices_.destination == pdPrinter ? std::max(1, choices_.copies) : 1;
  for (int copy = 0; copy < runs; ++copy) {
    if (!RunOnce(printer)) return false;
  }
  // The two texts name different limits: the printer is stopped by ExportVerseLimit in PrintAll,
  // the other targets by PrintVerseLimit in PrepareRange.
  if (limited_) {
    Platform::BoxRequest box;
    box.caption = QStringLiteral("Print");
    box.text =
        choices_.destination == pdPrinter
            ? QStringLiteral("Only the first %1 verses were printed.").arg(std::max(1, ExportVerseLimit))
            : QStringLiteral("Only the first %1 verses were copied; print to the printer for more.")
                  .arg(std::max(1, PrintVerseLimit));
    box.icon = Platform::BoxIcon::Information;
    (void)Platform::ShowBox(box);
  }
  return !error_;
}

// The printer's title is a running page title and names the versions for passages and for lists
// that print verses; with versions A and B it ends in "/A-B". RTF files and the clipboard get a
// bold heading instead. HTML gets none here, because PrintNote writes a heading for each note.
QString TPrintJob::Title() const {
  if (choices_.pageTitle.isEmpty()) return QString();
  const QString font = MainCodePage() == 7 ? QStringLiteral("\\f10") : QStringLiteral("\\f1");
  if (choices_.destination == pdPrinter) {
    QString title =
        font + QStringLiteral("\\li0\\fi0 \\qc ") + choices_.pageTitle + QStringLiteral("\\qr %n");
    if (choices_.kind == pkPassage || (choices_.kind == pkVerseList && !ListsNotes())) {
      title += QLatin1Char('/') + ModuleName(VSN, main_);
      for (size_t i = 1; i < choices_.versions.size(); ++i)
        title += QLatin1Char('-') + ModuleName(VSN, choices_.versions[i]);
    }
    return title + QStringLiteral("\\par \\par ");
  }
  if (choices_.html) return QString();
  return font + QStringLiteral(" \\li0\\fi0 \\b1 \\qc ") + choices_.pageTitle +
         QStringLiteral("\\b0 \\par \\par ");
}

// Makes one complete pass. The target members decide where PrtLine writes, so they are set up
// before the first line and released at the end; a further copy starts with a new renderer.
bool TPrintJob::RunOnce(TPrintCanvas* printer) {
  clipboard_.clear();
  switch (choices_.destination) {
    case pdPrinter:
      renderer_ = std::make_unique<TPrintRTF>(printer);
      // Validity is tested twice, on creation and again after PrintStart, so that a printer that
      // fails at either point ends the pass before any text is sent.
      if (!renderer_->Valid()) return false;
      renderer_->SetColumns(choices_.twoColumns ? 1 : 0);
      renderer_->PrintStart();
      if (!renderer_->Valid()) return false;
      renderer_->SetPrintInColour(Opt.printInColour);
      renderer_->SetLineSpacing(choices_.doubleSpace ? 4 : 2);
      break;
    case pdFile:
      if (!OpenFile(PrintOutputFileName(choices_.fileName.trimmed(), choices_.html))) return false;
      // Split notes go to files of their own, named after this one, which
      // is not written.
      if (choices_.html && choices_.splitFiles) file_.reset();
      break;
    default:
      break;
  }

  const bool notes = (choices_.kind >= pkGreek && choices_.kind <= pkNotes) || ListsNotes();
  HTXTBOX(notes ? NTS : VSN, notes ? 0 : main_, notes ? 1 : (choices_.kind == pkVerseList ? 2 : 3),
          Opt.printerFontSize, Opt.printerFixedFontSize, 1);
  const QString title = Title();
  if (renderer_) {
    if (!title.isEmpty()) renderer_->SetPageTitle(title);
  }
  if (!choices_.html) {
    const QString header =
        MWPBox_BuildRTFHeader(metrics_, 1, Opt.printerFontName, Opt.printerFixedFontName, Opt.printerFontSize,
                              Opt.printerFontStyle, main_, AltVersions, 0);
    if (renderer_) {
      // The printer takes the header directly, past PrtLine's filtering; files and the clipboard
      // get it line by line with the margin codes added.
      renderer_->PrintLongString(header);
    } else {
      PrtLongLine(header + GetRtfCodesForMarginSettings(choices_.twoColumns));
      if (!title.isEmpty()) PrtLine(title);
    }
  }

  PrintBody();

  // Closes the RTF group that the header opened; without it the RTF would be incomplete.
  if (!choices_.html) PrtLine(QStringLiteral("}"));
  if (renderer_) {
    renderer_->PrintEnd();
    renderer_.reset();
  }
  // With split notes, the last note's file is still open at this point and is saved here; the
  // earlier ones were closed as the next note began.
  if (file_ && !CloseFile()) return false;
  if (choices_.destination == pdClipboard) ClipPutRTF(clipboard_, 0);
  return true;
}

// Nothing is written to disk yet: lines collect in file_ until CloseFile saves them. Testing the
// folder now reports a bad name before the whole text has been produced.
bool TPrintJob::OpenFile(const QString& name) {
  // The name must be one a file can have: its folder must exist.
  const QFileInfo info(name);
  if (info.fileName().isEmpty() || !info.absoluteDir().exists()) {
    (void)ErrMsgRtn(kErrorInvalidPrintFileName, name);
    return false;
  }
  file_ = QStringList();
  fileName_ = name;
  return true;
}

bool TPrintJob::CloseFile() {
  // The lines are moved out and file_ is emptied before saving, so that a failed save does not
  // leave a target that looks open.
  QStringList lines = std::move(*file_);
  file_.reset();
  if (choices_.html) DeleteHtmlHeaders(lines);
  if (!SaveToFile(lines, fileName_, false)) {
    (void)ErrMsgRtn(kErrorInvalidPrintFileName, fileName_);
    return false;
  }
  // The list names just the files that were really saved.
  written_ << fileName_;
  return true;
}

void TPrintJob::PrintBody() {
  // Set afresh for each pass, since PrintAll adds the Strong's flag to this copy and not to the
  // choices.
  verseFlags_ = choices_.displayFlags;
  switch (choices_.kind) {
    case pkGreek:
      PrintRange(GRK, choices_.notes);
      break;
    case pkHebrew:
      PrintRange(HEB, choices_.notes);
      break;
    case pkTopics:
      // Topics have a walk of their own, because it steps from one existing topic to the next
      // instead of trying every number.
      for (const int32_t module : choices_.notes) PrintTopics(module);
      break;
    case pkNotes:
      PrintRange(NTS, choices_.notes);
      break;
    case pkVerseList:
      if (ListsNotes()) {
        PrintListedNotes();
      } else {
        PrintXrefs(verses_, true);
      }
      break;
    case pkMain:
      PrintAll();
      break;
    // Passages come here: the range is spelled out as a list of verses, so that ranges and lists
    // share PrintXrefs.
    default: {
      std::vector<int32_t> range;
      for (int32_t verse = low_; verse <= high_; ++verse) range.push_back(verse);
      PrintXrefs(range, false);
    }
  }
}

// The common exit for text. HTML drops a line that is exactly "\par ", as it would show as plain
// text. Link marks are stripped when the main version has code page 0. RTF for a file or the
// clipboard is converted for Unicode characters, while the renderer gets the filtered text and
// HTML goes out without that conversion.
void TPrintJob::PrtLine(QString text) {
  if (choices_.html && text == u"\\par ") return;
  text = RemoveControlCharactersFromText(text);
  if (MainCodePage() == 0) text = WithoutLinkMarks(text);
  if (renderer_) {
    renderer_->PrintText(text);
  } else if (file_) {
    file_->append(choices_.html ? text : ConvertStringToUniCodeRTF(FormatHebrewForClipBoard(text)));
  } else {
    clipboard_ += ConvertStringToUniCodeRTF(text) + QStringLiteral("\r\n");
  }
}

// Both kinds of line end are brought to one first, so no stray carriage return is left at the end
// of a line. Empty lines are passed on too.
void TPrintJob::PrtLongLine(const QString& text) {
  QString lines = text;
  lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  for (const QString& line : lines.split(QLatin1Char('\n'))) PrtLine(line);
}

// The loop ends because BufChop takes the piece it returns out of the text.
void TPrintJob::PrtPieces(QString text) {
  while (!text.isEmpty()) PrtLine(BufChop(text, kPrtLineSize, kPrtLineLimit));
}

// Returns false without a message, leaving the report to the caller. When alternates are in force,
// styles 0, 1 and 3 are raised by 6, so that 3 becomes 9; other styles stay as they are.
bool TPrintJob::GetVerseText(int32_t version, int32_t verse, int32_t style, uint8_t flags, QString& text) {
  if (!AltVersions.empty() && (style == 0 || style == 1 || style == 3)) style += 6;
  if (VerseTxt(VSN, version, verse, flags, text, style, true, AltVersions, false, false) != kVerseOk)
    return false;
  if (CodePage(VSN, version) == 0) {
    // For code page 0, square brackets turn into italics: "[is]" becomes "\i1 is\i0 ".
    text.replace(QLatin1Char('['), QLatin1String("\\i1 "));
    text.replace(QLatin1Char(']'), QLatin1String("\\i0 "));
  }
  return true;
}

// Prints one version of a verse, with a heading where one is due. A verse that cannot be read is
// reported and marks the job as failed, but the pass goes on with the next one.
void TPrintJob::PrintPassage(int32_t version, int32_t previous, int32_t verse, size_t index,
                             bool verseListMode) {
  if (index == 0) {
    const QString reference = VrsToRef(VSN, version, verse, kFullReference);
    const bool chapterStart = reference.endsWith(QLatin1String(":1"));
    // A heading comes at a chapter's first verse and after a gap. For verses 10, 11 and 15 inside
    // a chapter it stands before 10 and 15. Testing for ":1" with the colon keeps verse 11 from
    // counting as a first verse. It is tied to index 0, so that further versions of the verse do
    // not repeat it.
    if (chapterStart || verse != previous + 1) {
      // A list shows the full reference, a range just the part before the colon: "Genesis 3:5"
      // gives "Genesis 3".
      const QString heading = verseListMode ? reference : reference.section(QLatin1Char(':'), 0, 0);
      QString line = QStringLiteral("\\li0\\fi0 \\par \\b1 ") + heading + QStringLiteral("\\b0 \\par \\par ");
      if (!InTextFont(CodePage(VSN, version)))
        line = QStringLiteral("\\f10") + line + QStringLiteral("\\f1 ");
      PrtLine(line);
    }
  }
  QString text;
  if (!GetVerseText(version, verse, 0, verseFlags_, text)) {
    (void)ErrMsgRtn(kErrorPrintPassage, VrsToRef(VSN, version, verse, kFullReference));
    error_ = true;
    return;
  }
  // The paragraph end, five characters long, is taken off so that the version tag stays on the
  // verse's last line; it is put back below.
  if (text.endsWith(QLatin1String("\\par "))) text.chop(5);
  if (choices_.versions.size() > 1) text += VersionTag(version);
  text += QStringLiteral("\\par ");
  if (choices_.paragraphMode) text = ConvertToParagraphMode(text, verse, true);
  const bool rightToLeft = ReverseTextFlg(VSN, version);
  if (renderer_ && rightToLeft) renderer_->SetPrintDirection(1);
  PrtPieces(text);
  // Back to the default direction, or the headings and versions that follow would also run right
  // to left.
  if (renderer_) renderer_->SetPrintDirection(0);
}

// Versions are the inner loop, so all versions of a verse stand together. In noteBook mode the
// verses are those a note refers to, and they carry their reference in the text instead of under
// headings.
void TPrintJob::PrintXrefs(const std::vector<int32_t>& verses, bool verseListMode, bool noteBook) {
  if (noteBook) PrtLine(QStringLiteral("\\par "));
  int32_t previous = -1;
  for (const int32_t verse : verses) {
    for (size_t i = 0; i < choices_.versions.size(); ++i) {
      if (noteBook) {
        PrintXrefsForNoteBook(choices_.versions[i], verse);
      } else {
        PrintPassage(choices_.versions[i], previous, verse, i, verseListMode);
      }
    }
    // Updated after all versions are done, so that each version of a verse is compared with the
    // same predecessor.
    previous = verse;
  }
}

void TPrintJob::PrintXrefsForNoteBook(int32_t version, int32_t verse) {
  // Each verse labelled with its reference, as the reader writes them.
  const TMdiLink* main = MdiForm();
  const int32_t style = main != nullptr && main->FShortBookNames == 1 ? lsModuleAbbreviation : lsBookName;
  QString text;
  // Without the exegesis' Strong's numbers: these verses are no part of it.
  if (!GetVerseText(version, verse, style, choices_.displayFlags, text)) {
    (void)ErrMsgRtn(kErrorPrintPassage, VrsToRef(VSN, version, verse, kFullReference));
    error_ = true;
    return;
  }
  text.remove(QStringLiteral("\u00B6 "));
  if (text.endsWith(QLatin1String("\\par "))) text.chop(5);
  if (choices_.versions.size() > 1) text += VersionTag(version);
  text += QStringLiteral("\\par ");
  if (choices_.paragraphMode) text = ConvertToParagraphMode(text, verse, true);
  PrtPieces(text);
  if (renderer_) renderer_->SetPrintDirection(0);
}

// Prints the combined form: for each verse its text, then its lexicon entries, then its notes.
// Without exegesis or notes it comes down to a plain list or range, and to nothing when a range is
// chosen without verse text.
void TPrintJob::PrintAll() {
  const bool verseNotes = choices_.includeVerseNotes || choices_.verseTextWithVerseNotes;
  if (!choices_.exegesis && !verseNotes) {
    if (choices_.verseList) {
      PrintXrefs(verses_, true);
    } else if (choices_.includeVerseText) {
      std::vector<int32_t> range;
      for (int32_t verse = low_; verse <= high_; ++verse) range.push_back(verse);
      PrintXrefs(range, false);
    }
    return;
  }
  std::vector<int32_t> verses = verses_;
  if (!choices_.verseList) {
    verses.clear();
    for (int32_t verse = low_; verse <= high_; ++verse) verses.push_back(verse);
  }
  // The exegesis needs the verses' Strong's numbers shown: showing them
  // marks them for its entries.
  if (choices_.exegesis) verseFlags_ |= dfStrongs;
  int16_t unused = 0;
  // A copy of its own, because modules are dropped from it once the print limit is reached.
  std::vector<int32_t> notes = choices_.notes;
  int32_t previous = -1;
  int32_t printed = 0;
  for (const int32_t verse : verses) {
    // Each verse's entries are its own numbers'.
    if (choices_.exegesis) (void)Exegesis(unused, exClear);
    const bool withNotes = verseNotes && IsNoteForVerse(notes, verse);
    // An exegesis prints the verse text even when it was not asked for, since showing the verse is
    // what marks its numbers for PrintExegesis.
    if (choices_.exegesis || (withNotes && choices_.verseTextWithVerseNotes) || choices_.includeVerseText) {
      for (size_t i = 0; i < choices_.versions.size(); ++i)
        PrintPassage(choices_.versions[i], previous, verse, i, choices_.verseList);
      // Verses without text do not count as predecessors. If just 10 and 12 of a range print, 12
      // no longer follows 10 directly and gets a new heading.
      previous = verse;
    }
    if (choices_.exegesis) PrintExegesis();
    if (withNotes) {
      for (const int32_t module : notes)
        (void)PrintNote(NTS, module, verse, choices_.crossReferences, !choices_.verseTextWithVerseNotes,
                        false);
      if (choices_.verseTextWithVerseNotes) PrtLine(QStringLiteral("\\par "));
    }
    // Counts the verses gone through, including those for which nothing was printed.
    ++printed;
    // Past the limit only the reader's own notes go on printing.
    if (printed == PrintVerseLimit)
      std::erase_if(notes, [](int32_t module) { return !IsUserNoteSet(NTS, module); });
    if (printed >= ExportVerseLimit) {
      // Reaching the limit on the very last verse leaves nothing out, so it does not set the flag
      // that brings up the message.
      limited_ = limited_ || printed < static_cast<int32_t>(verses.size());
      break;
    }
  }
  // Leaves no marked numbers behind for whatever shows verses next.
  if (choices_.exegesis) (void)Exegesis(unused, exClear);
}

bool TPrintJob::IsNoteForVerse(const std::vector<int32_t>& modules, int32_t verse) {
  return std::any_of(modules.begin(), modules.end(),
                     [verse](int32_t module) { return NoteMTst(NTS, module, verse); });
}

void TPrintJob::PrintExegesis() {
  // The Hebrew numbers first, then the Greek, each entry from every chosen
  // lexicon; the marks are cleared for the next verse.
  const std::pair<TExegesisOperation, const std::vector<int32_t>*> kinds[] = {
      {exNextHebrew, &choices_.hebrew}, {exNextGreek, &choices_.greek}};
  for (const auto& [next, lexicons] : kinds) {
    const uint8_t noteType = next == exNextHebrew ? HEB : GRK;
    // Exegesis puts the next marked number into the variable and returns false when none is left;
    // the count starts anew at 0 for each language. A lexicon without the entry is passed over,
    // because PrintNote's result is ignored.
    for (int16_t number = 0; Exegesis(number, next);) {
      for (const int32_t module : *lexicons) (void)PrintNote(noteType, module, number, false, false, true);
    }
  }
  int16_t unused = 0;
  (void)Exegesis(unused, exClear);
}

// True when the listed entries are to print as notes. A list that belongs to a Bible, or has no
// module chosen, prints as verses.
bool TPrintJob::ListsNotes() const {
  return choices_.kind == pkVerseList && choices_.listNoteType != VSN && !choices_.notes.empty();
}

void TPrintJob::PrintListedNotes() {
  // Each listed note of the window's module, as the window shows them; a
  // verse note names its verse, a lexicon or topic entry its heading. A
  // list of lexicon or topic entries holds each entry's number + 1.
  const uint8_t noteType = choices_.listNoteType;
  // A stored entry 6 therefore stands for lexicon or topic entry 5, while a verse note's number is
  // used as it is.
  const int32_t offset = noteType == GRK || noteType == HEB || noteType == TPC ? 1 : 0;
  for (const int32_t module : choices_.notes) {
    for (const int32_t entry : verses_)
      (void)PrintNote(noteType, module, entry - offset, false, true, offset != 0 && verses_.size() > 1);
  }
}

// Every number from low_ to high_ is tried in each module; numbers without a note are skipped, as
// PrintNote then returns false and prints nothing. The dividing rule is asked for when the range
// holds more than one number.
void TPrintJob::PrintRange(uint8_t noteType, const std::vector<int32_t>& modules) {
  for (const int32_t module : modules) {
    for (int32_t number = low_; number <= high_; ++number)
      (void)PrintNote(noteType, module, number, choices_.crossReferences, true, high_ > low_);
  }
}

void TPrintJob::PrintTopics(int32_t module) {
  // A compiled book ends at its last topic: stepping past it turns back,
  // which ends the walk.
  const int32_t high = high_;
  bool first = true;
  for (int32_t number = low_; number >= low_ && number <= high;) {
    if (!first) PrtLine(QStringLiteral("\\par "));
    if (progress_) progress_(number - low_ + 1, high - low_ + 1);
    const bool printed = PrintNote(TPC, module, number, choices_.crossReferences, true, high > low_);
    // The first number may be missing, since a range can begin between two topics; the walk then
    // looks for the next one. A failure after that ends it.
    if (!printed && !first) break;  // the walk found no topic up to the end
    first = false;
    // The next topic that exists, looked for no further than the range.
    const int32_t next = NoteNext(TPC, module, number, std::max(2, high - number), true);
    // A next number that is not higher means the walk turned back; without this test the loop
    // could go round for ever.
    if (next <= number) break;
    number = next;
  }
}

// Returns false just when the note cannot be read; a note that turns out empty or whose file fails
// still returns true. The steps depend on their order: the hook sees the lines first, references
// are collected while the link marks are still there, then the marks go, and conversion to HTML or
// RTF comes last.
bool TPrintJob::PrintNote(uint8_t noteType, int32_t module, int32_t number, bool crossReferences,
                          bool withReference, bool rule) {
  QStringList lines;
  if (!NoteRead(noteType, module, number, lines)) return false;
  if (SermonPrintExtras()) SermonPrintExtras()(noteType, module, lines);
  lines = UnicodeInsertPunctuationSpaces(lines);
  // The verses each section refers to, read before the links lose their
  // marks.
  const std::vector<std::vector<int32_t>> sections =
      crossReferences ? SectionReferences(noteType, module, lines) : std::vector<std::vector<int32_t>>(1);
  const TMdiLink* main = MdiForm();
  if (main != nullptr && main->FShortBookNames == 3) ExpandBookAbbreviations(lines);
  (void)PurgeFootNoteCrossReferenceBolding(lines);
  (void)PurgeTextCrossReferenceBolding(lines);

  const bool verseNote = noteType == NTS;
  QString title;
  if (verseNote) {
    title = (withReference ? VrsToRef(VSN, DefaultVersion, number, kFullReference) : QString()) +
            QStringLiteral(" (") + ModuleName(noteType, module) + QLatin1Char(')');
  } else if (choices_.html) {
    title = QString::number(number) + QStringLiteral(" (") + ModuleName(noteType, module) + QLatin1Char(')');
  }
  if (choices_.html) {
    if (choices_.splitFiles) {
      // The previous note's file is saved before this note's is opened. Either failure has already
      // been reported, so this note is given up and the job goes on.
      if (file_ && !CloseFile()) return true;
      if (!OpenFile(SplitNoteFileName(PrintOutputFileName(choices_.fileName.trimmed(), true), number)))
        return true;
    }
    ConvertToHtml(lines);
    // The heading goes behind the first line of the converted note, not in front of it.
    lines.insert(1, QStringLiteral("<h3>") + title.trimmed().toHtmlEscaped() + QStringLiteral("</h3>"));
    for (const QString& line : lines) PrtLine(line);
    return true;
  }
  if (verseNote) {
    const QString font = QStringLiteral("\\f1 \\b0 ");
    if (!InTextFont(MainCodePage())) title = QStringLiteral("\\f10 ") + title + font;
    title = QStringLiteral("\\li0\\fi0 \\par ") + font + QStringLiteral("\\b1 ") + title +
            QStringLiteral("\\b0 \\par \\par ");
  } else {
    // Entries of a lexicon or topics book carry their own heading; several
    // of them are parted by a rule.
    title = rule ? QStringLiteral("\\li0\\fi0 ") + QString(15, QChar(0x2014)) + QStringLiteral("\\par ")
                 : QString();
  }
  NoteConvertToRTF(lines, true, noteType, module, number);
  // A note with nothing left after conversion prints no title either, as the title is added
  // afterwards.
  if (lines.isEmpty()) return true;
  if (!title.isEmpty()) lines.prepend(title);
  // The renderer takes whole lines; files and the clipboard get them in pieces of limited length.
  const auto output = [this](const QString& text) {
    if (renderer_) {
      PrtLine(text);
    } else {
      PrtPieces(text);
    }
  };
  size_t section = 0;
  bool sectionEnded = false;
  for (QString line : lines) {
    while (line.endsWith(QLatin1Char(' '))) line.chop(1);
    // The end of a section has already written its paragraph end, so one bare "\par" right after
    // it is dropped to avoid an empty line.
    if (sectionEnded && line == u"\\par") {
      sectionEnded = false;
      continue;
    }
    sectionEnded = false;
    // A "\break" (with the character before it) ends the section where it
    // stands: the paragraph up to it, then the section's verses, then the
    // rest of the paragraph, which a line joined to it may hold.
    for (qsizetype at = line.indexOf(QLatin1String("\\break")); at >= 0;
         at = line.indexOf(QLatin1String("\\break"))) {
      // In "Pray. \break Next" the code is at 6: the first 5 characters print as "Pray.", the
      // section's verses follow, and the line goes on as "Next" from position 12. The lower bound
      // of 0 covers a code at the start of the line.
      output(line.left(std::max<qsizetype>(0, at - 1)) + QStringLiteral("\\par "));
      PrintSectionReferences(sections, section++);
      line = line.mid(at + 6).trimmed();
      sectionEnded = true;
    }
    if (!line.isEmpty() && !(sectionEnded && line == u"\\par")) output(line);
  }
  // The last section has no "\break" after it, so its verses are printed here; for a note without
  // breaks this is the whole note's list.
  PrintSectionReferences(sections, section);
  return true;
}

// Returns one list of verses per section, which is one more than the breaks found. PrintNote
// matches the lists to the breaks by position, so a section without references still needs its
// empty list.
std::vector<std::vector<int32_t>> TPrintJob::SectionReferences(uint8_t noteType, int32_t module,
                                                               const QStringList& lines) {
  std::vector<std::vector<int32_t>> sections(1);
  bool isDefault = false;
  const TNotePtr bible = GetAssociatedBibleVersion(noteType, module, isDefault);
  QString paragraph;
  // Parses a whole paragraph at once, so that a reference running over a line end is still found.
  // Element 0 of the resulting list is its count. The paragraph is cleared afterwards, even when
  // nothing was found in it.
  const auto finish = [&] {
    THT item;
    if (!paragraph.trimmed().isEmpty() && HTPARSE(paragraph, item, VSN, bible, -1)) {
      TVerseListArray list = EmptyVerseList();
      HTCOPY(list, item);
      for (int32_t i = 1; i <= list[0] && i < static_cast<int32_t>(list.size()); ++i)
        sections.back().push_back(list[i]);
    }
    paragraph.clear();
  };
  uint8_t state = pkProse;
  int lineCount = 0;
  for (int k = 0; k < lines.size(); ++k) {
    ++lineCount;
    const uint8_t before = state;
    if (IsParagraph(lines, lineCount, k, state, before)) {
      finish();
      // The count starts again with the new paragraph: at 0 after a blank line, at 1 when this
      // line is already its first.
      lineCount = Trim(lines[k]).isEmpty() ? 0 : 1;
    }
    if (Tools::Token(lines[k], 1) == u"\\break") {
      finish();
      sections.emplace_back();
      continue;
    }
    paragraph += lines[k];
  }
  // The last paragraph has no successor to trigger its parsing.
  finish();
  return sections;
}

void TPrintJob::PrintSectionReferences(const std::vector<std::vector<int32_t>>& sections, size_t section) {
  // Nothing is printed for a section without verses. This also covers notes printed without cross
  // references, for which PrintNote passes a single empty list.
  if (section >= sections.size() || sections[section].empty()) return;
  PrintXrefs(sections[section], true, true);
}

// Works out which controls of the form are enabled from its current state alone. Some results
// build on earlier ones, such as splitFile on html, so the order of the assignments matters.
TPrintFormEnabled PrintFormRules(const TPrintFormState& state) {
  TPrintFormEnabled enabled;
  const bool printer = state.destination == pdPrinter;
  const bool file = state.destination == pdFile;
  enabled.copies = !file;
  enabled.twoColumns = true;
  enabled.doubleSpace = printer;
  enabled.file = file;
  // Only notes and topics can be written as HTML, and only to files.
  enabled.html = file && (state.kind == pkTopics || state.kind == pkNotes);
  enabled.splitFile = enabled.html && state.html;
  enabled.verseList = state.kind == pkMain;
  enabled.range = state.developer || state.kind == pkMain || state.kind == pkPassage;
  // A verse list replaces the range, and this overrides the developer setting as well.
  if (state.kind == pkMain && state.verseList) enabled.range = false;
  // Verses with notes, lexicon entries or the verses a note refers to
  // between them cannot run on as paragraphs.
  enabled.paragraphMode = !(state.verseList || state.verseNotes || state.crossReferences || state.exegesis);
  const bool entries = state.kind >= pkGreek && state.kind <= pkTopics;
  enabled.exegesis = enabled.verseText = enabled.verseNotes = state.kind == pkMain;
  enabled.verseTextWithVerseNotes = !entries;
  enabled.crossReferences = state.kind != pkPassage && state.kind != pkVerseList;
  return enabled;
}

// The order here defines the form's lists: Greek, Hebrew, notes, Bibles. PrintDefaultModules and
// PrintListModule both go by it.
uint8_t PrintListNoteType(uint8_t list) {
  static constexpr uint8_t kTypes[kPrintModuleLists] = {GRK, HEB, NTS, VSN};
  return list < kPrintModuleLists ? kTypes[list] : static_cast<uint8_t>(ntUndefined);
}

// Remembered modules are entered first and checked, then the remaining selected ones unchecked,
// and each list is sorted at the end. Without a catalogue the lists come back empty.
std::array<TPrintModules, kPrintModuleLists> PrintDefaultModules(const QStringList& remembered) {
  std::array<TPrintModules, kPrintModuleLists> lists;
  if (!BibleCtl) return lists;
  const auto listOf = [](uint8_t noteType) -> int {
    for (uint8_t list = 0; list < kPrintModuleLists; ++list)
      if (PrintListNoteType(list) == noteType) return list;
    return -1;
  };
  // A line begins with the module's abbreviation, so comparing its first word tells whether the
  // module is already there. This keeps a module remembered twice from appearing twice, and the
  // second loop from adding it again unchecked.
  const auto listed = [](const TPrintModules& list, const QString& abbreviation) {
    return std::any_of(list.items.begin(), list.items.end(), [&abbreviation](const QString& line) {
      return CompareModuleAbr(line.section(QLatin1Char(' '), 0, 0), abbreviation) == 0;
    });
  };
  // Line and check mark are added together, because the two sequences are matched by index.
  const auto add = [](TPrintModules& list, const QString& line, bool checked) {
    list.items << line;
    list.checked.push_back(checked);
  };
  ScopedCatalogueCursor cursor(BibleCtl.get());
  for (const QString& abbreviation : remembered) {
    if (IsInstallationModule(abbreviation) || !BibleCtl->FindActiveModule(abbreviation) ||
        !BibleCtl->GetModuleSelected())
      continue;
    const uint8_t noteType = BibleCtl->GetModuleNoteType();
    const int list = listOf(noteType);
    // Remembered modules of a kind without a list, such as topics, are dropped here.
    if (list < 0 || listed(lists[list], abbreviation)) continue;
    add(lists[list], BibleCtl->Title(noteType, BibleCtl->GetModuleNotePtr()), true);
  }
  for (uint8_t list = 0; list < kPrintModuleLists; ++list) {
    const uint8_t noteType = PrintListNoteType(list);
    for (int32_t module = 0; module < BibleCtl->ModuleTypeCount(noteType); ++module) {
      if (!BibleCtl->FindModuleType(noteType, module) || !BibleCtl->GetModuleSelected()) continue;
      const QString abbreviation = BibleCtl->GetModuleAbr();
      if (IsInstallationModule(abbreviation) || listed(lists[list], abbreviation)) continue;
      add(lists[list], BibleCtl->Title(noteType, module), false);
    }
    // The form has no selection or scroll position to keep at this point; the variables are there
    // for the sort's parameters.
    int itemIndex = -1;
    int topIndex = 0;
    (void)SortCheckListBox(lists[list].items, lists[list].checked, itemIndex, topIndex);
  }
  return lists;
}

// Turns a line of a list back into its module index. The kind is compared too, so an abbreviation
// that belongs to a module of another list gives -1, as does one that is not active.
int32_t PrintListModule(uint8_t list, const QString& line) {
  if (!BibleCtl) return -1;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl->FindActiveModule(line.section(QLatin1Char(' '), 0, 0)) ||
      BibleCtl->GetModuleNoteType() != PrintListNoteType(list))
    return -1;
  return BibleCtl->GetModuleNotePtr();
}

int PrintFormCaption(uint8_t kind) {
  switch (kind) {
    case pkGreek:
      return 228;
    case pkHebrew:
      return 229;
    case pkNotes:
      return 230;
    case pkPassage:
      return 231;
    case pkVerseList:
      return 236;
    default:
      return 227;
  }
}

// The table is indexed by the kind, so its order must follow the kinds' values; a kind beyond its
// end gets 79.
uint8_t PrintFormHelpTopic(uint8_t kind) {
  static const uint8_t kTopics[] = {79, 80, 81, 84, 82, 83, 85};
  return kind < std::size(kTopics) ? kTopics[kind] : 79;
}

// Passages and verse lists count as Bible text, like the main form. An unknown kind gives
// ntUndefined.
uint8_t PrtTypeToNoteType(uint8_t kind) {
  switch (kind) {
    case pkMain:
    case pkPassage:
    case pkVerseList:
      return VSN;
    case pkGreek:
      return GRK;
    case pkHebrew:
      return HEB;
    case pkTopics:
      return TPC;
    case pkNotes:
      return NTS;
    default:
      return ntUndefined;
  }
}
