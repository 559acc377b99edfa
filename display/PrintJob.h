#pragma once
// Print jobs: what the printer options dialog asked for, turned into one
// document of display RTF and sent to one place: the printer (through the
// page renderer), the clipboard (one RTF text) or a file (RTF, or HTML for
// notes, optionally one file per note).
//
// Bible text prints verse by verse in each chosen version, with a heading
// where a chapter starts or the verses jump; notes print one after another
// with their verse as title. The main window's Print can put each verse's
// notes beside it and the lexicon entries of its Strong's numbers after it
// (exegesis); a note can be followed by the verses each of its sections
// refers to. Clipboard and file output stop at the program's verse limit
// (PrintVerseLimit) and the reader is told.
//
// The program's alternate versions are the job's versions while it runs
// and are put back on every way out. GUI thread only.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/QelTypes.h"

class TPrintCanvas;
class TPrintRTF;
class TTextMetrics;

enum TPrintDestination : uint8_t { pdPrinter = 0, pdClipboard = 1, pdFile = 2 };

// What the job prints, by the window it was asked from.
enum TPrintKind : uint8_t {
  pkMain = 0,       // the main window's Print: a range of the chosen versions
  pkGreek = 1,      // a Greek lexicon
  pkHebrew = 2,     // a Hebrew lexicon
  pkTopics = 3,     // a topics book
  pkNotes = 4,      // a notes module over a range of verses
  pkPassage = 5,    // a passage window's versions over a range
  pkVerseList = 6,  // a search or cross-reference window's verse list
};

struct TPrintChoices {
  uint8_t kind = pkPassage;
  std::vector<int32_t> versions;  // Bible versions (note pointers); the first is the main version
  // Notes modules (note pointers): the verse notes of the main window's
  // Print, or the module a lexicon, topics or notes window prints.
  std::vector<int32_t> notes;
  std::vector<int32_t> greek;   // Greek lexicons of the exegesis
  std::vector<int32_t> hebrew;  // Hebrew lexicons of the exegesis
  uint8_t destination = pdPrinter;
  bool twoColumns = false;
  bool doubleSpace = false;
  int copies = 1;           // printer only
  QString fileName;         // file output
  bool html = false;        // notes as HTML files
  bool splitFiles = false;  // one HTML file per note
  bool verseList = false;   // print `list` instead of the range
  bool includeAlternateVersions = false;
  bool paragraphMode = false;
  // The main window's Print: what each verse brings.
  bool includeVerseText = true;
  bool includeVerseNotes = false;
  bool verseTextWithVerseNotes = false;  // the text only of verses with notes, each note after it
  bool exegesis = false;                 // the lexicon entries of the verse's Strong's numbers
  // After each section of a note (and a lexicon or topic entry), the
  // verses it refers to.
  bool crossReferences = false;
  uint8_t displayFlags = 0;
  // What the verse list of a search or cross-reference window numbers: Bible
  // verses (VSN), or the notes of the module in `notes` (a search of a
  // commentary or a dictionary), which print as the window shows them.
  uint8_t listNoteType = VSN;
  QString pageTitle;
  QString rangeText;     // "John 3", "Gen 1:1-2:3", ...
  TVerseListArray list;  // element 0 the count, as verse lists are kept
};

// The file an output goes to: the file name's suffix (after its first dot)
// becomes "rtf", or "htm" for HTML; a name without a dot gets one. Only the
// file name changes, never a folder of its path.
QString PrintOutputFileName(const QString& fileName, bool html);
// The same with any suffix ("pdf" for the PDF file printer).
QString WithOutputSuffix(const QString& fileName, const QString& suffix);

// The file of one note when notes are split into files: the output file's
// name up to and including the dot of its ".rtf" or ".htm", the note
// number in five digits and ".htm".
QString SplitNoteFileName(const QString& fileName, int32_t note);

// Links inside footnote braces lose their marks ("\\#/", "\\#", "\\"),
// scanning each line from its end; the number of marks removed.
int PurgeFootNoteCrossReferenceBolding(QStringList& lines);
// Every link "\\#" + reference + "\\" of the text loses its marks, so
// that it prints as words; the number of links.
int PurgeTextCrossReferenceBolding(QStringList& lines);

// What a printed sermon of the sermon collection gains: the other sermons
// on its text and its hymns. Called with every note a job prints, before
// it is laid out. The start installs it; none leaves the notes as stored.
using TSermonPrintExtras = std::function<void(uint8_t noteType, TNotePtr module, QStringList& lines)>;
void SetSermonPrintExtras(TSermonPrintExtras extras);
const TSermonPrintExtras& SermonPrintExtras();

// Makes the program's alternate versions those given, and puts the previous
// ones back when it goes out of scope.
class TAlternateVersionsScope {
 public:
  explicit TAlternateVersionsScope(TAltVersion versions);
  ~TAlternateVersionsScope();
  TAlternateVersionsScope(const TAlternateVersionsScope&) = delete;
  TAlternateVersionsScope& operator=(const TAlternateVersionsScope&) = delete;

 private:
  TAltVersion saved_;
};

class TPrintJob {
 public:
  // `metrics` measures the fonts named in the document header.
  TPrintJob(TPrintChoices choices, TTextMetrics& metrics);
  ~TPrintJob();

  // Told how far a long job has come (the topics printed of a range).
  void SetProgress(std::function<void(int32_t done, int32_t total)> progress) {
    progress_ = std::move(progress);
  }

  // Checks, before anything is printed, that there is something to print:
  // a file name for file output (silently), a range that reads, the
  // modules the choices need (told to the reader). Run checks too when the
  // caller has not.
  [[nodiscard]] bool Check();

  // Runs the job. For the printer, `printer` is the device of each copy
  // (nullptr when no printer could be opened: reported, nothing printed).
  // False when it stopped on an error the reader was told about; the dialog
  // then stays open.
  [[nodiscard]] bool Run(TPrintCanvas* printer);

  // The RTF put on the clipboard by a clipboard job.
  const QString& ClipboardText() const { return clipboard_; }
  // The files a file job wrote.
  const QStringList& WrittenFiles() const { return written_; }
  // The range was cut at the verse limit.
  bool Limited() const { return limited_; }
  // Verses or notes that could not be printed were skipped.
  bool Errors() const { return error_; }

 private:
  bool PrepareRange();
  bool CheckModules() const;
  bool checked_ = false;
  bool RunOnce(TPrintCanvas* printer);
  void PrintBody();
  void PrtLine(QString text);
  void PrtLongLine(const QString& text);
  void PrtPieces(QString text);
  QString Title() const;
  bool GetVerseText(int32_t version, int32_t verse, int32_t style, uint8_t flags, QString& text);
  void PrintPassage(int32_t version, int32_t previous, int32_t verse, size_t index, bool verseListMode);
  void PrintXrefs(const std::vector<int32_t>& verses, bool verseListMode, bool noteBook = false);
  void PrintXrefsForNoteBook(int32_t version, int32_t verse);
  void PrintAll();
  void PrintExegesis();
  void PrintRange(uint8_t noteType, const std::vector<int32_t>& modules);
  // A verse list window over notes rather than Bible verses.
  bool ListsNotes() const;
  void PrintListedNotes();
  void PrintTopics(int32_t module);
  // False when the note does not exist.
  bool PrintNote(uint8_t noteType, int32_t module, int32_t number, bool crossReferences, bool withReference,
                 bool rule);
  static bool IsNoteForVerse(const std::vector<int32_t>& modules, int32_t verse);
  // The verses each section of a note's paragraphs refer to, a line
  // beginning "\break" starting the next section.
  static std::vector<std::vector<int32_t>> SectionReferences(uint8_t noteType, int32_t module,
                                                             const QStringList& lines);
  void PrintSectionReferences(const std::vector<std::vector<int32_t>>& sections, size_t section);
  bool OpenFile(const QString& name);
  bool CloseFile();
  uint8_t MainCodePage() const;

  TPrintChoices choices_;
  TTextMetrics& metrics_;
  int32_t main_ = 0;
  uint8_t mainCodePage_ = 0;
  int32_t low_ = 0;
  int32_t high_ = 0;
  std::vector<int32_t> verses_;  // the verse list to print when one is given
  uint8_t verseFlags_ = 0;       // the display flags verse texts are built with
  std::function<void(int32_t, int32_t)> progress_;
  std::unique_ptr<TPrintRTF> renderer_;
  std::optional<QStringList> file_;
  QString fileName_;
  QString clipboard_;
  QStringList written_;
  bool limited_ = false;
  bool error_ = false;
};

// ---- The printer options dialog's rules ---------------------------------------

// What the dialog's boxes say now.
struct TPrintFormState {
  uint8_t kind = pkMain;
  uint8_t destination = pdPrinter;
  bool html = false;
  bool verseList = false;
  bool developer = false;  // the developer level
  // Checked boxes that take paragraph style away.
  bool verseNotes = false;
  bool crossReferences = false;
  bool exegesis = false;
};

// Which of the dialog's boxes may be used; a box that may not is also
// unchecked.
struct TPrintFormEnabled {
  bool copies = true;
  bool twoColumns = true;
  bool doubleSpace = true;
  bool file = false;  // the file name, its label and Browse
  bool html = false;
  bool splitFile = false;
  bool verseList = false;
  bool range = true;  // the range, its label and Set Range
  bool paragraphMode = true;
  // What the main window's Print alone can add to the verses.
  bool exegesis = true;
  bool verseText = true;
  bool verseNotes = true;
  bool verseTextWithVerseNotes = true;
  bool crossReferences = true;
};
TPrintFormEnabled PrintFormRules(const TPrintFormState& state);

// The module lists of the main window's Print, in the order of its tabs.
enum TPrintModuleList : uint8_t { plGreek = 0, plHebrew = 1, plNotes = 2, plVersions = 3 };
constexpr uint8_t kPrintModuleLists = 4;
// The note type of each list.
uint8_t PrintListNoteType(uint8_t list);

// One list: lines "abbreviation - title" and their check marks.
struct TPrintModules {
  QStringList items;
  std::vector<bool> checked;
};
// The lists as the dialog first shows them: each remembered module (by
// abbreviation) that is installed, selected and no installation entry,
// checked in the list of its kind; then every other such module of the
// kind unchecked; each list sorted.
std::array<TPrintModules, kPrintModuleLists> PrintDefaultModules(const QStringList& remembered);
// The module a line names by its first word, in the list's note type; -1
// when it is not installed.
int32_t PrintListModule(uint8_t list, const QString& line);

// The dialog's caption message and help topic for a kind.
int PrintFormCaption(uint8_t kind);
uint8_t PrintFormHelpTopic(uint8_t kind);
// The note type whose numbers a kind's range counts.
uint8_t PrtTypeToNoteType(uint8_t kind);
