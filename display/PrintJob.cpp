#include "display/PrintJob.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "core/ClpBrd.h"
#include "core/Common.h"
#include "core/IoLib.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "display/Cnvt2HTM.h"
#include "display/Common.h"
#include "display/MwpCntrl.h"
#include "display/PrntRTF.h"
#include "display/TextBox.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/DLLCalls.h"
#include "modules/DLLHT.h"
#include "modules/DLLNotes.h"
#include "modules/DLLVTxt.h"
#include "modules/NoteRTF.h"
#include "platform/Boxes.h"

namespace {

constexpr int kErrorInvalidPrintFileName = 94;
constexpr int kErrorInvalidPrintRange = 95;
constexpr int kErrorPrintPassage = 147;

// Text goes to a line in pieces of about this many characters, cut at word
// breaks, and never longer than the limit.
constexpr int kPrtLineSize = 247;
constexpr int kPrtLineLimit = 255;

// The reference style of headings and titles: the book's full name.
constexpr int32_t kFullReference = 3;

// Code pages whose text shows in the text font; the others need the
// module's own font (font 10 of the header).
bool InTextFont(int32_t codePage) { return codePage == 0 || codePage == 4 || codePage == 5; }

QString ModuleName(uint8_t noteType, int32_t notePtr) {
  return BibleCtl ? BibleCtl->Name(noteType, notePtr) : QString();
}

// A link's marks in a module of plain text: "#" and the highlight codes
// around it go, so that a reference prints as words.
QString WithoutLinkMarks(QString text) {
  text.replace(QLatin1String("#/"), QLatin1String("#"));
  static const QString kHighlightOn = QStringLiteral("\\cf18 ");
  static const QString kHighlightOff = QStringLiteral("\\cf17 ");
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

}  // namespace

QString PrintOutputFileName(const QString& fileName, bool html) {
  const QString suffix = html ? QStringLiteral("htm") : QStringLiteral("rtf");
  const QString name = QFileInfo(fileName).fileName();
  const QString folder = fileName.left(fileName.size() - name.size());
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  return folder + (dot < 0 ? name : name.left(dot)) + QLatin1Char('.') + suffix;
}

QString SplitNoteFileName(const QString& fileName, int32_t note) {
  const QString suffix = QFileInfo(fileName).suffix();
  const bool known = suffix.compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0 ||
                     suffix.compare(QLatin1String("htm"), Qt::CaseInsensitive) == 0;
  const QString stem = known ? fileName.left(fileName.size() - suffix.size()) : fileName + QLatin1Char('.');
  return stem + QStringLiteral("%1").arg(note, 5, 10, QLatin1Char('0')) + QStringLiteral(".htm");
}

TAlternateVersionsScope::TAlternateVersionsScope(TAltVersion versions) : saved_(AltVersions) {
  AltVersions = std::move(versions);
}

TAlternateVersionsScope::~TAlternateVersionsScope() { AltVersions = saved_; }

TPrintJob::TPrintJob(TPrintChoices choices, TTextMetrics& metrics)
    : choices_(std::move(choices)), metrics_(metrics) {}

TPrintJob::~TPrintJob() = default;

uint8_t TPrintJob::MainCodePage() const { return mainCodePage_; }

bool TPrintJob::PrepareRange() {
  const bool listed = choices_.kind == pkVerseList || choices_.verseList;
  if (listed) {
    const size_t count = choices_.list.empty() ? 0 : static_cast<size_t>(std::max(0, choices_.list[0]));
    for (size_t i = 1; i <= count && i < choices_.list.size(); ++i) verses_.push_back(choices_.list[i]);
  } else {
    const bool bible = choices_.kind == pkNotes || choices_.kind == pkPassage || choices_.kind == pkMain;
    const uint8_t noteType = bible ? VSN : static_cast<uint8_t>(choices_.kind - 1);
    if (GetRange(noteType, bible ? main_ : 0, choices_.rangeText, low_, high_) != 0 || low_ < 0 || high_ < low_) {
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
      high_ = low_ + limit - 1;
      limited_ = true;
    }
  }
  return true;
}

bool TPrintJob::Run(TPrintCanvas* printer) {
  if (choices_.versions.empty()) choices_.versions.push_back(DefaultVersion);
  if (choices_.includeAlternateVersions) {
    for (const int32_t version : AltVersions)
      if (std::find(choices_.versions.begin(), choices_.versions.end(), version) == choices_.versions.end())
        choices_.versions.push_back(version);
  }
  main_ = choices_.versions.front();
  mainCodePage_ = static_cast<uint8_t>(CodePage(VSN, main_));
  if (choices_.destination == pdFile && choices_.fileName.trimmed().isEmpty()) return false;
  if (!PrepareRange()) return false;

  TAlternateVersionsScope alternates(TAltVersion(choices_.versions.begin() + 1, choices_.versions.end()));
  const int runs = choices_.destination == pdPrinter ? std::max(1, choices_.copies) : 1;
  for (int copy = 0; copy < runs; ++copy) {
    if (!RunOnce(printer)) return false;
  }
  if (limited_) {
    Platform::BoxRequest box;
    box.caption = QStringLiteral("Print");
    box.text = QStringLiteral("Only the first %1 verses were copied; print to the printer for more.")
                   .arg(std::max(1, PrintVerseLimit));
    box.icon = Platform::BoxIcon::Information;
    (void)Platform::ShowBox(box);
  }
  return !error_;
}

QString TPrintJob::Title() const {
  if (choices_.pageTitle.isEmpty()) return QString();
  const QString font = MainCodePage() == 7 ? QStringLiteral("\\f10") : QStringLiteral("\\f1");
  if (choices_.destination == pdPrinter) {
    QString title = font + QStringLiteral("\\li0\\fi0 \\qc ") + choices_.pageTitle + QStringLiteral("\\qr %n");
    if (choices_.kind == pkPassage || choices_.kind == pkVerseList) {
      title += QLatin1Char('/') + ModuleName(VSN, main_);
      for (size_t i = 1; i < choices_.versions.size(); ++i)
        title += QLatin1Char('-') + ModuleName(VSN, choices_.versions[i]);
    }
    return title + QStringLiteral("\\par \\par ");
  }
  if (choices_.html) return QString();
  return font + QStringLiteral(" \\li0\\fi0 \\b1 \\qc ") + choices_.pageTitle + QStringLiteral("\\b0 \\par \\par ");
}

bool TPrintJob::RunOnce(TPrintCanvas* printer) {
  clipboard_.clear();
  switch (choices_.destination) {
    case pdPrinter:
      renderer_ = std::make_unique<TPrintRTF>(printer);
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

  const bool notes = choices_.kind >= pkGreek && choices_.kind <= pkNotes;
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
      renderer_->PrintLongString(header);
    } else {
      PrtLongLine(header + GetRtfCodesForMarginSettings(choices_.twoColumns));
      if (!title.isEmpty()) PrtLine(title);
    }
  }

  PrintBody();

  if (!choices_.html) PrtLine(QStringLiteral("}"));
  if (renderer_) {
    renderer_->PrintEnd();
    renderer_.reset();
  }
  if (file_ && !CloseFile()) return false;
  if (choices_.destination == pdClipboard) ClipPutRTF(clipboard_, 0);
  return true;
}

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
  QStringList lines = std::move(*file_);
  file_.reset();
  if (choices_.html) DeleteHtmlHeaders(lines);
  if (!SaveToFile(lines, fileName_, false)) {
    (void)ErrMsgRtn(kErrorInvalidPrintFileName, fileName_);
    return false;
  }
  written_ << fileName_;
  return true;
}

void TPrintJob::PrintBody() {
  switch (choices_.kind) {
    case pkGreek:
    case pkHebrew:
    case pkTopics:
    case pkNotes:
      PrintNotes();
      break;
    case pkVerseList:
      PrintXrefs(verses_, true);
      break;
    default: {
      if (choices_.verseList) {
        PrintXrefs(verses_, true);
        break;
      }
      std::vector<int32_t> range;
      for (int32_t verse = low_; verse <= high_; ++verse) range.push_back(verse);
      PrintXrefs(range, false);
    }
  }
}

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

void TPrintJob::PrtLongLine(const QString& text) {
  QString lines = text;
  lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  for (const QString& line : lines.split(QLatin1Char('\n'))) PrtLine(line);
}

void TPrintJob::PrtPieces(QString text) {
  while (!text.isEmpty()) PrtLine(BufChop(text, kPrtLineSize, kPrtLineLimit));
}

bool TPrintJob::GetVerseText(int32_t version, int32_t verse, int32_t style, QString& text) {
  if (!AltVersions.empty() && (style == 0 || style == 1 || style == 3)) style += 6;
  if (VerseTxt(VSN, version, verse, choices_.displayFlags, text, style, true, AltVersions, false, false) != kVerseOk)
    return false;
  if (CodePage(VSN, version) == 0) {
    text.replace(QLatin1Char('['), QLatin1String("\\i1 "));
    text.replace(QLatin1Char(']'), QLatin1String("\\i0 "));
  }
  return true;
}

void TPrintJob::PrintPassage(int32_t version, int32_t previous, int32_t verse, size_t index, bool verseListMode) {
  if (index == 0) {
    const QString reference = VrsToRef(VSN, version, verse, kFullReference);
    const bool chapterStart = reference.endsWith(QLatin1String(":1"));
    if (chapterStart || verse != previous + 1) {
      const QString heading = verseListMode ? reference : reference.section(QLatin1Char(':'), 0, 0);
      QString line = QStringLiteral("\\li0\\fi0 \\par \\b1 ") + heading + QStringLiteral("\\b0 \\par \\par ");
      if (!InTextFont(CodePage(VSN, version))) line = QStringLiteral("\\f10") + line + QStringLiteral("\\f1 ");
      PrtLine(line);
    }
  }
  QString text;
  if (!GetVerseText(version, verse, 0, text)) {
    (void)ErrMsgRtn(kErrorPrintPassage, VrsToRef(VSN, version, verse, kFullReference));
    error_ = true;
    return;
  }
  if (text.endsWith(QLatin1String("\\par "))) text.chop(5);
  if (choices_.versions.size() > 1) {
    text += QLatin1Char(' ') + GetFootNoteFontSize(Opt.printerFontSize) + QLatin1Char('(') + ModuleName(VSN, version) +
            QLatin1Char(')') + GetNormalTextFontSize(Opt.printerFontSize);
  }
  text += QStringLiteral("\\par ");
  if (choices_.paragraphMode) text = ConvertToParagraphMode(text, verse, true);
  const bool rightToLeft = ReverseTextFlg(VSN, version);
  if (renderer_ && rightToLeft) renderer_->SetPrintDirection(1);
  PrtPieces(text);
  if (renderer_) renderer_->SetPrintDirection(0);
}

void TPrintJob::PrintXrefs(const std::vector<int32_t>& verses, bool verseListMode) {
  int32_t previous = -1;
  for (const int32_t verse : verses) {
    for (size_t i = 0; i < choices_.versions.size(); ++i)
      PrintPassage(choices_.versions[i], previous, verse, i, verseListMode);
    previous = verse;
  }
}

void TPrintJob::PrintNotes() {
  const uint8_t noteType = PrtTypeToNoteType(choices_.kind);
  for (const int32_t module : choices_.notes) {
    for (int32_t number = low_; number <= high_; ++number) PrintNote(noteType, module, number);
  }
}

void TPrintJob::PrintNote(uint8_t noteType, int32_t module, int32_t number) {
  QStringList lines;
  if (!NoteRead(noteType, module, number, lines)) return;
  const bool verseNote = noteType == NTS;
  QString title = (verseNote ? VrsToRef(VSN, DefaultVersion, number, kFullReference) : QString::number(number)) +
                  QStringLiteral(" (") + ModuleName(noteType, module) + QLatin1Char(')');
  if (choices_.html) {
    if (choices_.splitFiles) {
      if (file_ && !CloseFile()) return;
      if (!OpenFile(SplitNoteFileName(PrintOutputFileName(choices_.fileName.trimmed(), true), number))) return;
    }
    ConvertToHtml(lines);
    QString escaped = title.toHtmlEscaped();
    lines.insert(1, QStringLiteral("<h3>") + escaped + QStringLiteral("</h3>"));
    for (const QString& line : lines) PrtLine(line);
    return;
  }
  if (verseNote) {
    const QString font = QStringLiteral("\\f1 \\b0 ");
    if (!InTextFont(MainCodePage())) title = QStringLiteral("\\f10 ") + title + font;
    title = QStringLiteral("\\li0\\fi0 \\par ") + font + QStringLiteral("\\b1 ") + title + QStringLiteral("\\b0 \\par \\par ");
  } else {
    // Entries of a lexicon or topics book carry their own heading; a
    // range of them is parted by a rule.
    title = high_ > low_ ? QStringLiteral("\\li0\\fi0 ") + QString(15, QChar(0x2014)) + QStringLiteral("\\par ") : QString();
  }
  NoteConvertToRTF(lines, true, noteType, module, number);
  if (lines.isEmpty()) return;
  if (!title.isEmpty()) lines.prepend(title);
  for (QString line : lines) {
    while (line.endsWith(QLatin1Char(' '))) line.chop(1);
    const qsizetype at = line.indexOf(QLatin1String("\\break"));
    if (at >= 0) line.replace(std::max<qsizetype>(0, at - 1), at > 0 ? 7 : 6, QStringLiteral("\\par "));
    if (renderer_) {
      PrtLine(line);
    } else {
      PrtPieces(line);
    }
  }
}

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
  if (state.kind == pkMain && state.verseList) enabled.range = false;
  enabled.paragraphMode = !state.verseList;
  return enabled;
}

int PrintFormCaption(uint8_t kind) {
  switch (kind) {
    case pkGreek: return 228;
    case pkHebrew: return 229;
    case pkNotes: return 230;
    case pkPassage: return 231;
    case pkVerseList: return 236;
    default: return 227;
  }
}

uint8_t PrintFormHelpTopic(uint8_t kind) {
  static const uint8_t kTopics[] = {79, 80, 81, 84, 82, 83, 85};
  return kind < std::size(kTopics) ? kTopics[kind] : 79;
}

uint8_t PrtTypeToNoteType(uint8_t kind) {
  switch (kind) {
    case pkMain:
    case pkPassage:
    case pkVerseList: return VSN;
    case pkGreek: return GRK;
    case pkHebrew: return HEB;
    case pkTopics: return TPC;
    case pkNotes: return NTS;
    default: return ntUndefined;
  }
}
