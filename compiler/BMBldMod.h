#pragma once
// The module build: the module being compiled (its header and replace list)
// and the line preparation that both tokenizer passes share. Source lines are
// rewritten so that punctuation glued to words comes apart at blanks, numbers
// such as "3:16" are marked and language-specific word breaks are made
// visible; after the cut into pieces, Stripper splits each piece into its
// leading marks, its word and its trailing marks.
//
// The routines read the module being compiled (BuildTarget) for its code page
// and replace list, and the run context (SystemTools) for the module option
// bits; with no context the options are 0. Positions are 0-based. GUI thread
// only.

#include <QChar>
#include <QString>
#include <QStringList>

#include "core/EngineSeam.h"
#include "core/QelTypes.h"
#include "modules/BibleDat.h"
#include "modules/CompiledModuleFormat.h"
#include "modules/TextOpt.h"

struct TToolPaths;
struct TLoggedProblems;

// ---- The module build ----------------------------------------------------------
// BuildModule compiles one module from its definition and book sources into
// the destination folder of the run context (SystemTools, shown, with its
// folders, FirstToken, ControlParmsText, CheckOnly and ModuleOptions set):
// the definition, the companion files, the source checks, the tokenizer,
// sort and merge, the hot tokens, the index optimisation and the text pass,
// then the header; the module is registered in the catalogue when there is
// one. The new files are made in a staging folder inside the destination
// folder and replace the old module's only when the build succeeded and the
// new module reads back (ModuleReadsBack), so a failed build leaves the
// installed module as it was. Only files the build
// wrote itself are ever deleted.

// True when the module was compiled (never for a check-only run).
[[nodiscard]] bool BuildModule();

// Makes BuildModule the routine of the Build Module tool (and so of the
// Check Module and Compile Notes runs) of the system tools.
void InitialBMBldMod();

// Compiles a module outside the system tools dialog (the command-line
// builder, benchmarks): a run context of its own with the given folders
// (source, destination, working, control files, control parms naming the
// module), its logs in the user data folder. For a note set (noteSet) the
// notes module builder runs first, as in the Compile Notes tool, and the
// module is compiled only when it succeeded without a critical error; the
// notes' cross references are read in the standard canon (a
// ScopedStandardBible stands in for the default Bible unless a selection
// is installed already). The notes builder writes its letter list into the
// set's control folder, so callers that must keep the sources untouched
// build from a copy.
// `problems`, when given, receives what the run logged.
[[nodiscard]] bool BuildModuleWithFolders(const TToolPaths& paths, bool noteSet = false,
                                          TLoggedProblems* problems = nullptr);

// Opens a compiled module folder as the engine does and checks that its
// verse index covers its text: every verse lies inside Text.Dat and begins
// where the one before it ended, and the last ends at the end of the text.
// False, with the reason in `fault`, for a module the engine could not read.
[[nodiscard]] bool ModuleReadsBack(const QString& folder, QString& fault);

// A default Bible for builds without the engine: the standard canon under
// the abbreviation KJV, selectable as the Bible text (VSN) of note pointer 0,
// installed as the engine's selection for the life of the object.
class ScopedStandardBible {
 public:
  ScopedStandardBible();
  ~ScopedStandardBible();
  ScopedStandardBible(const ScopedStandardBible&) = delete;
  ScopedStandardBible& operator=(const ScopedStandardBible&) = delete;

 private:
  class Selection : public TEngineSelection {
   public:
    Selection();
    const TVersification* CurrentHeader() override { return &header_; }
    uint8_t CurrentNoteType() override { return VSN; }
    TNotePtr CurrentNotePtr() override { return 0; }
    bool SetMdsPtr(uint8_t noteType, TNotePtr notePtr, uint8_t displayFlags, int32_t callerId) override;
    void MdsPtrPush() override {}
    void MdsPtrPop() override {}

   private:
    TDBControl header_;
  };
  Selection selection_;
  ScopedEngineSelection scope_;
};

// The staging folder of a build in a destination folder.
QString BuildStagingFolder(const QString& destinationFolder);

// After the notes builder ran without the module build (the Build Notes
// tool on its own): its staged module files are moved into the run's
// destination folder (`commit`: the installed Index.Dat and large index
// notes that the new build did not make are removed) or dropped.
void FinishStagedNotes(bool commit);

// Copies the module's TrueType fonts, name + ".Doc" and "Copyrite.Dat" from
// one folder into another (unless check-only); the result is always False.
bool FileSetup(const QString& from, const QString& to, const QString& name);

// At developer level the errors counted so far give way to the header's
// error count.
void ErrorToleranceMode();

// The character classes of "#", "&" and character 27 for a Bible build
// (`bible`: "#" punctuation, "&" and 27 small letters) or a note-sourced one
// ("#" a capital letter, "&" and 27 punctuation), until
// InitialUnicodeTranslationTables.
void NotesTranslateTable(bool bible);

// True when the folder holds "Text.Dat" and "Xref.Dat".
bool IsBinaryModule(const QString& folder);

// True when the catalogue holds the module and its code page is the
// program's Greek.
bool IsQelGreekModule(const QString& abbreviation);
bool IsQelGreekModule(uint8_t noteType, int32_t index);

// The module a build compiles. The build owns it for the length of a run;
// the definition compiler fills the header, the line preparation, the verse
// checks and the tokenizer read it.
struct TBuildTarget {
  TDBControl header;
  TReplaceList replaceList;
  bool invalidStrongs = false;  // set by the tokenizer, stops the build
  // The hot-token candidates of the merge (BMMerge), one line per token of
  // 1 to 9 characters; sorted before the hot tokens are chosen (BMHotok).
  QStringList hotTokenCandidates;
  // The token cache: chosen with the hot tokens, its word token numbers
  // filled in by the text pass once the word index is final.
  TTextOpt tokenCache;
  // The notes builder left its module files in the staging folder for the
  // module build that follows (BuildNotes).
  bool notesStaged = false;
};
TBuildTarget& BuildTarget();

// Makes the build's module the engine's current module for the life of the
// object, so that the reference routines place verses in its versification
// ("Ge 1:1" gives 1). Selecting any other module fails meanwhile; the
// previous selection comes back at the end.
class ScopedBuildSelection {
 public:
  ScopedBuildSelection();
  ~ScopedBuildSelection();
  ScopedBuildSelection(const ScopedBuildSelection&) = delete;
  ScopedBuildSelection& operator=(const ScopedBuildSelection&) = delete;

 private:
  class Selection : public TEngineSelection {
   public:
    const TVersification* CurrentHeader() override;
    uint8_t CurrentNoteType() override;
    TNotePtr CurrentNotePtr() override { return kBuildNotePtr; }
    bool SetMdsPtr(uint8_t noteType, TNotePtr notePtr, uint8_t displayFlags, int32_t callerId) override;
    void MdsPtrPush() override {}
    void MdsPtrPop() override {}
    static constexpr TNotePtr kBuildNotePtr = -2;
  };
  Selection selection_;
  ScopedEngineSelection scope_;
};

// The standard abbreviation of a book of the header (the built-in canon's
// for canon modules); empty for a book outside the canon.
QString StandardAbbreviation(const TDBControl& header, int book);

// Loads the run's definition file (ControlFilesPath + FirstToken + ".Def")
// and compiles it into BuildTarget().header with the run's options, user and
// batch flags and default Bible. A file that cannot be loaded shows
// "*** Error *** Open failed for <path>" on the status line. True when the
// header is complete.
[[nodiscard]] bool CreateVersionFile();

// The control directory of a note set: sourceFolder + the set's notes
// control folder name (name + "00") + "/"; when that folder is missing and
// the name is not a user-compiled name, the same for "_" + name.
QString ModuleControlPath(const QString& sourceFolder, const QString& name);

// Characters with a fixed meaning in prepared lines.
constexpr char16_t kJoinMark = 30;          // a piece of its own: the two sides were one word
constexpr char16_t kFormatPlaceholder = 2;  // inside FormatLine only
constexpr char16_t kQuotePlaceholder = 1;   // a double quote while a line is cut into pieces
constexpr char16_t kAmpersandPlaceholder = 3;
// The join mark with its blanks, as it is inserted: blank, 30, blank.
QString JoinMark();

// Code pages that change the preparation.
constexpr uint8_t kCodePageChinese = 3;
constexpr uint8_t kCodePageGreek = 4;
constexpr uint8_t kCodePageHebrew = 5;
constexpr uint8_t kCodePageSpecial = 7;
constexpr uint8_t kCodePageKorean = 10;
constexpr uint8_t kCodePageThai = 11;

// InsertChinesesSpaces, then InsertThaiSoftSpaces.
QString InsertSpaces(const QString& line);
// Code page 3 only: from the second-last character back to the first, a
// blank before every letter followed by a letter, so runs of letters fall
// into pairs counted from the right ("ABCDE" gives "A BC DE").
QString InsertChinesesSpaces(const QString& line);
// Code page 11 only: every "/" becomes U+200B, a break that shows nothing.
QString InsertThaiSoftSpaces(const QString& line);
// A capital of a script that has case ("D", not a Hebrew letter, which the
// character classes count as capital too but which has no small form).
bool IsCasedCapital(QChar ch);
// The join mark before every cased capital that follows a small letter or
// a digit ("McDonald" gives "Mc \036 Donald"), with the module option
// MixedCaseTokens and in every module that is not case sensitive (but for
// the Greek, Hebrew and special code pages), so that the case codes of the
// compiled text keep such capitals.
QString ProcessMixedCaseTokens(const QString& line);

// Splits glued punctuation: a hyphen, dash, colon, full stop or square
// bracket standing between two letters or digits with no blank on either
// side becomes a piece of its own between two join marks, and numbers in
// reference-like groups are marked with "#" ("3:16" gives "#3 \036 : \036 #16").
QString FormatLine(const QString& line);
// One pass of FormatLine for one mark (a single character).
QString FormatLineData(const QString& line, QChar mark, const QString& placeholder);

// Rewrites variant-reading groups "| A | B |" as "| A | \\II\\ A \\II\\ B \\II\\ |".
// `pending` and `count` belong to the caller, kept across the lines of one
// verse and reset at each new verse; pieces of an unfinished group stay in
// `pending`.
QString FormatVariantLine(const QString& line, QString& pending, int& count);

// Splits a piece into leading marks, word and trailing marks. `piece`
// becomes the word; `leading` and `trailing` get the mark strings, each
// beginning with its two-character kind (" +" marks standing alone, " -"
// marks glued to the front of a word, "  " marks glued to its end or a
// closing bracket), or empty. `open` and `close` are the footnote brackets
// (character 1 matches nothing). False only for the join mark.
bool Stripper(QString& piece, QString& leading, QString& trailing, QChar open, QChar close);

// IsInvalidTokenMarkerInToken, the "!!" mark of the tokenizer, lives with the
// token conventions of the compiled files (modules/CompiledModuleFormat.h):
// the verse text builder drops it too.
