#pragma once
// The notes module builder: a note set (the note files of one module) becomes
// the build text that the module compiler then compiles, one numbered record
// per verse or note, together with the verse bit map Index.Dat of notes
// modules, the introduction Copyrite.Dat of commentaries, the letter list
// Letters.Lst and the module log.
//
// On the way every note line is normalised for the tokenizer and checked.
// The tokenizer splits words at blanks only; the normalisation cuts
// compounds, abbreviations, numbers, transliterated Greek and Hebrew and
// overlong runs into separate tokens by inserting join marks (blank, U+001E,
// blank: the text engine shows the two sides joined again) and encodes runs
// of blanks (U+001C for the second blank of two, U+001B for the inner blanks
// of longer runs), so that the text still shows as written.
//
// The routines read the module being built (BuildTarget: its header's module
// code, code page and flags) and the run context (SystemTools: folders,
// option bits, counters, the logs); without a context the option bits are 0
// and nothing is logged. Character positions count from 1, list indexes
// from 0. Only one build runs at a time: the builder's state belongs to this
// unit. GUI thread only.

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/QelTypes.h"
#include "modules/NoteText.h"

class TStrngLst;

// ---- Characters of the build text ------------------------------------------

constexpr char16_t kEndOfLine = 0x1F;      // ends every text line of a record
constexpr char16_t kTwoBlanks = 0x1C;      // the second blank of a run of two
constexpr char16_t kInnerBlank = 0x1B;     // inner blanks of a longer run
constexpr char16_t kLongNoteBreak = 0x14;  // paragraph mark inside a very long note

// Records of the build text: a number line, then text lines " ... " + U+001F.
constexpr int kHighestRecord = 99997;
// Below this many characters the build text is too small to compile.
constexpr int64_t kSmallestBuildText = 2048;
// Index notes of more lines than this are kept as "x" files.
constexpr int kLargeIndexNoteLines = 199;
// A paragraph longer than this is refused; a note longer than the second
// gets paragraph marks.
constexpr int kHugeParagraph = 16384;
constexpr int kLongNote = 32767;

// ---- Letter frequency list -------------------------------------------------------
// Every character of every line is counted per UTF-16 code unit, with the
// place where it first occurred, so that the module maker sees which
// characters the text uses (and gets a template for the font map of those
// above 127). Each line also counts CR and LF once, as a line of its own.

struct TLetters {
  std::array<int32_t, 65536> count{};
  std::vector<QString> first = std::vector<QString>(65536);  // empty until first counted
};

void LettersFrequencyCountListInitialize(TLetters& letters);
// `location` says where the line stands ("File: t00050 Line: 12 (Title)").
void LettersFrequencyCountListIncrement(TLetters& letters, const QString& line, const QString& location);
// The list's lines, as LettersFrequencyCountListDisplay writes them.
QStringList LettersFrequencyCountListLines(const TLetters& letters);
// Writes folder + "Letters.Lst". True when the counted characters from 32
// up hold capitals and no lower-case letter (the text is in capitals only);
// False for a text without letters.
bool LettersFrequencyCountListDisplay(const QString& folder, const TLetters& letters);

// ---- Builder state -------------------------------------------------------------

struct TNotesBuildState {
  QString moduleName;   // the run's first token
  QString noteSetName;  // the note set's name (its control directory less "00")
  uint8_t noteType = ntUndefined;
  bool greekModule = false;  // written in the program's Greek transliteration
  // Numbers of the image note files of the set; an entry is negated once a
  // hyperlink refers to it.
  TInt32DynArray images;
  QStringList imageLinks;               // image hyperlinks of the paragraph being checked
  QString noteTitle;                    // " (" + header text + ")" of the note being read, or empty
  uint8_t orphanCheck = 1;              // switched by SetOrphanCheck
  bool sawA = false;                    // the a/an check: an "a" was seen ...
  bool sawAn = false;                   // ... an "an" was seen
  bool indexNote = false;               // the note being read is an index note
  QMap<QString, int32_t> orphanTokens;  // orphan token and how often it was seen
  QHash<QString, bool> parsedLinks;     // whether a cross reference that names its book parses
  std::unique_ptr<TLetters> letters = std::make_unique<TLetters>();
};
TNotesBuildState& NotesBuild();
// Clears the state for a new run (the letter table included).
void ResetNotesBuild();

// ---- Note line normalisation -------------------------------------------------------
// Each rewrites the line in place. Scans that insert text run from the end
// of the line towards its start, so an insertion never moves a position
// still to be visited.

// (FixOrphanFormatCodes is in modules/NoteText.h.)
// Inside "\~" (greek) or "\^" runs every ASCII letter that follows one gets
// a join mark in front. Nothing for the Bible-text module codes 20 and 22
// to 24.
void FixGrkHeb(QString& line, bool greek);
// Join marks after ".", "&", "/" inside words, around "=", before a glued
// "\@"; a blank after ";" and after a comma glued to punctuation; in Hebrew
// lexicons (module code 3) a join mark after a quote inside a word.
void FixAbbreviations(QString& line);
// Numbers around "," "-" "." ":" are marked as reference numbers with "#"
// and split: " 3:16" gives " #3: \036 #16".
QString FixNumericPunctuation(const QString& line);
// Every `ch` between two letters or digits gets a join mark before it
// (before = True) or after it.
void FixPunctuationImbedded(QString& line, QChar ch, bool before);
// Every "# " loses its blank; a verse link glued to the end of a word (after
// its punctuation) gets the join mark in front of it.
void FixXref(QString& line);
// Modules that are not case sensitive: a join mark at every change of case
// and before digits glued to punctuation inside a word.
void FixCase(QString& line);
// No piece between blanks, hyphens and join marks is longer than 29
// characters: the 30th character of a run gets a join mark in front.
void FixLongToken(QString& line);
// Encodes runs of blanks inside the line (a run at its end is left);
// reports "Formatting Error <line>" when two blanks in a row remain.
void FixBlanks(QString& line);

// ---- Note text checks ----------------------------------------------------------------

// Format codes paired and Greek, Hebrew and Latin runs valid in one
// paragraph; True when valid, else the fault is logged.
bool CheckLine(const QString& paragraph);
// Collects the paragraph's links into the run context's CrossRefs and the
// image-link list and validates the cross references; True when none is
// invalid.
bool CheckXrefs(const QString& paragraph);
// Counts the braces of the line; at a blank line the counts of the
// paragraph must be equal. False (logged, counts reset) when they are not.
bool CheckFootNotes(const QString& line);
// Orphan tokens, grammar, periods for commas and a/an for one note line.
void NoteEditCheck(const QString& line, bool indexNote);

// The editor's English checks: an empty message when the text passes;
// otherwise the message and the position of the offending word (in the
// prepared text for DoAnACheck, in the text itself for DoGrammarCheck).
void DoAnACheck(const QString& text, int& position, QString& message);
void DoGrammarCheck(const QString& text, int& position, QString& message);
// True when "an" belongs before the lower-case word.
bool WordRequiresAn(const QString& word);
// Blanks the addresses of quoted web links ("http://..." after a double
// quote, up to the next double quote).
QString DeleteWebAddresses(const QString& text);

// The builder's logger: text + " At - File: <file>-<line>; Note: <note>-<line
// in note>", to the tool log at `level`; level 3 counts an error, and every
// line goes to the editor's list of places too. The tokenizer has a logger
// of the same name, hence the namespace.
namespace BMBldNts {
void ErrorLog(const QString& text, int level);
}

// ---- Images ----------------------------------------------------------------------------

// Registers an image note file ("i" + five digits, any extension).
void AddImage(const QString& fileName);
// Marks the images the paragraph's image links refer to; a link to an image
// the set lacks is logged. True when every link found its image.
bool CheckImages();
// Logs every image no hyperlink refers to.
void CheckImagesMissingHyperlinks();
// Logs every orphan token seen more than 10 times, sorted.
void FmtStats();

// ---- The build ---------------------------------------------------------------------------

// Start-up: registers BuildNotes as the routine of tool 2 ("Build Notes
// Module", batch command BuildNotes), which the Compile Notes and Check
// Notes tools run too.
void InitialBMBldNts();

// Set by the Compile Module dialog's "Create Demo Module" box: the build text
// is cut down to a sample.
extern bool IsDemoModule;

// Builds the note set named by the run context into the build text
// (WorkingFolder + module name) and the notes module files. True when the
// build text was written without a failure; a critical error (invalid
// header, sequence error, write failure, the case rule) also sets the run
// context's CriticalError.
//
// The module files (Index.Dat, Copyrite.Dat, the large index notes) are
// written into the build's staging folder (BuildStagingFolder of the
// destination), never over the installed module's: after a good build they
// wait there for the module build (BuildTarget().notesStaged), which moves
// them in with the compiled files; a failed build drops them. Run as the
// Build Notes tool on its own, a good build moves them in at once.
[[nodiscard]] bool BuildNotes();

// Reads one note file into the build text. `lastRecord` is the last record
// written. True on success.
[[nodiscard]] bool ReadFileName(const QString& fileName, int32_t& lastRecord, TStrngLst* out);
// The next usable line of a note file, prepared: a note header becomes the
// five-digit record number (key + 1) and sets `record`; a body line keeps
// its leading blank. False at the end of the file (which is then closed).
[[nodiscard]] bool GetNoteLine(QString& line, int32_t& record, int32_t& lineNumber, bool& indexNote,
                               TStrngLst*& file, const QString& fileName);
// Writes filler records up to `record` and one line, normalised. False when
// the write failed.
[[nodiscard]] bool PutNoteLine(const QString& line, int32_t record, int32_t& lastRecord, TStrngLst* out);
// Checks and writes the collected lines of one note; True on success. On a
// failure the build text is closed (out becomes nullptr).
[[nodiscard]] bool CheckLineAndXrefs(QStringList& list, int32_t record, int32_t& lastRecord, TStrngLst*& out,
                                     const QString& fileName);

// Post-passes over the build text, each True on success.
// Verse notes are numbered New Testament first; FmtNotes renumbers the
// records so that record n is verse n and moves note 0 to Copyrite.Dat.
[[nodiscard]] bool FmtNotes(const QString& moduleName);
// Writes Index.Dat, one bit per record that holds a note.
[[nodiscard]] bool BuildNotesMap(const QString& moduleName);
// Every number line must be the previous one + 1.
[[nodiscard]] bool CheckSequence(const QString& moduleName);
// Cuts the build text down to its first twentieth (the number lines stay).
void CreateDemoModule(const QString& moduleName);

// The word edge around a dash or ellipsis: the 1-based position of the
// nearest letter or digit after the `count` characters at `position`
// (backward: before `position`), found before a blank; 0 when there is none.
int IsSpecialCharacters(const QString& text, int position, int count, bool backward);

// The build text as lines (raw, as written), for the post-passes and tests.
[[nodiscard]] bool LoadBuildText(const QString& fileName, QStringList& lines);
