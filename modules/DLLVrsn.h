#pragma once
// The reading side of a compiled module: the verse check and the conversion
// of an absolute verse into a reference on the current module (the engine's
// current-module selection, core/EngineSeam.h); opening the data files of a
// compiled module and reading them on the current open-module record
// (MdsPtr): the headers of its three index files, the compact index reader,
// the word reader and the verse lists. modules/CompiledModuleFormat.h and
// doc/formats/CompiledModule.md describe the bytes.
//
// Every read is bounded by the file: a stretch beyond its end reads as
// zeros, and a damaged index or word group is reported through Signal
// (SystemError) rather than read out of bounds. Entries of the index files
// count from 1, word numbers from 0. GUI thread only.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "modules/DLLData.h"
#include "modules/DLLSrch.h"

// Whether the verse is valid for the current module: 1 to its total verses,
// and the total + 1 too for modules that are neither notes (NTS) nor Bible
// text (VSN). False when no module is current.
bool VerseChk(int32_t verse);

// The reference of an absolute verse of the current module in a style:
// 1 the module's book abbreviation, 2 the default (canon) abbreviation, 3 the
// book name (a numbered book written "1 Samuel"), 10 no book; then a blank,
// chapter, ":" and verse, the whole trimmed. Any other style keeps `reference`
// as it was passed in, in front of the chapter. Also fills CurrentRef (verse,
// book, chapter, verse in chapter and the text). A verse the module does not
// have gives the empty text; topic modules answer the number itself.
void Vrs2Ref(int32_t verse, int32_t style, QString& reference);

// What Vrs2Place found for a verse.
enum class TVersePlace { None, TopicNumber, BookChapterVerse };
// Fills CurrentRef as Vrs2Ref does, without formatting the reference:
// CurrentRef.text is left empty. None for a verse the module does not have
// (chapter and verse in chapter 0), TopicNumber for a topic module (which
// numbers its entries only), else BookChapterVerse.
TVersePlace Vrs2Place(int32_t verse);

// Formats CurrentRef's book, chapter and verse in a style, as Vrs2Ref does;
// `reference` is the text kept before the chapter for the other styles.
void FmtRef(QString& reference, int32_t style);

// Decodes one coded verse list of Xref.Dat into list[0..]: list[0] the count
// n, list[1..n] the verses. `capacity` is the number of elements the list
// may use. A first byte with bit 7 set starts the coded form: such a byte
// begins an absolute verse in the two-byte token code (three bytes in
// modules of 32,768 verses or more), any other byte adds itself to the
// previous verse. A first byte below 0x80 is the older plain form of 32-bit
// verse numbers. Results: 0 decoded; 5 a verse the current module does not
// have (VerseChk) or a code cut short; 6 more verses than the list may hold
// or than the standard versification has (31,102). On failure list[0] is -1.
int32_t ListXref(int32_t* list, int32_t capacity, const uint8_t* bytes, int32_t byteCount);

// ---- The data files of the current module ----------------------------------

// Opens one data file (the name is found without regard to case). The file
// is read whole and its handle closed, so that a file changed or cut short
// on the disk while it is open changes nothing the engine reads; only a file
// too large for memory is kept open and read by seeking. For Tokens.Dat the
// word list reader learns its character width. False when the file cannot
// be opened.
[[nodiscard]] bool DLLOpen(uint8_t fileNumber, const QString& path);
// Closes the file when it is open.
void DLLClose(uint8_t fileNumber);
// Reads an open file whole into memory; a short read is fatal
// ("DllVrsn:Cache - Cache Read I/O Error. Clean your CD").
void Cache(uint8_t fileNumber, int64_t size, const QString& path);
// Reads `count` bytes at a byte offset into the buffer. Bytes beyond the
// end of the file (or of a closed file, or before offset 0) read as zero.
// A failed seek is fatal ("DllVrsn:F_Seek - Seek Error"). Returns the
// number of bytes read from the file; callers that must not decode zeros
// in place of data treat fewer than `count` as damage.
int32_t DRead(uint8_t fileNumber, int32_t count, void* buffer, int64_t offset);
// Where `length` bytes at `offset` of a data file lie in memory, when the
// file is held in memory and holds them all; nullptr otherwise
// (read them with DRead). Valid until the file is closed.
const uint8_t* DataFileBytes(uint8_t fileNumber, int64_t offset, int64_t length);
// The size of an open data file in bytes; -1 when it is not open.
int64_t DataFileSize(uint8_t fileNumber);

// Opens the module in `folder` (with its trailing delimiter) into MdsPtr:
// its seven data files, its header, the forms of its index files, its
// token cache, its blank token and its replacement list. 0 ok; 301 a
// required file exists but cannot be opened; 302 the header cannot be
// read; 303 an older module without its token cache; 304 a required file
// is missing.
int32_t DoInit(const QString& folder);
// Why the last DoInit failed, naming the file; empty after one that
// succeeded.
QString ModuleOpenFailure();
// Closes every open data file of MdsPtr.
void DoEnd();

// The forms of the three index files from their first 13 bytes, as opening
// a module reads them (the files must be open). A word index that asks for
// a word group work area above 2048 bytes is fatal ("DllVrsn:DoInit -
// XREFNDX TokenWork > 512 bytes").
void ReadTextIndexHeader();
void ReadWordIndexHeader();
void ReadStrongsIndexHeader();

// ---- Index files ----------------------------------------------------------------

// Entry n of an index file (TextNdx.Dat, XrefNdxs.Dat): its length, and its
// start in `offset`. A record size outside 1..67 is fatal ("DLLVrsn:ReadNdx
// - Invalid Recsize"). An entry below 1 is the empty stretch at 0.
int32_t ReadNdx(int32_t n, uint8_t fileNumber, int32_t& offset);
// Reads what entry n needs into `buffer` (at least 2 x recordSize bytes):
// record sizes 3 and 4 the records n - 1 and n, else the block holding n.
void ReadNdxA(uint8_t fileNumber, int32_t n, uint8_t* buffer, int32_t recordSize);
// Decodes entry n from what ReadNdxA read: the length (never negative) and
// the start in `offset`. A size other than 3, 4, 35, 51 and 67 is fatal
// ("DLLVrsn:ReadNdxB - Invalid Indexsize for <handle> - <size>"). `mask`
// is applied to the lengths of 8-bit blocks.
int32_t ReadNdxB(int32_t recordSize, int32_t n, const uint8_t* buffer, int32_t& offset, uint32_t mask);
// Add the lengths before `position` (0..31) of a block to `offset` and
// return the length at the position.
int32_t Index08(int32_t position, int32_t& offset, uint32_t mask, const uint8_t* block);
int32_t Index12(int32_t position, int32_t& offset, const uint8_t* block);
int32_t Index16(int32_t position, int32_t& offset, const uint8_t* block);

// ---- The word list -----------------------------------------------------------------

// Reads word w (from 0): fills WordEntry and the module's current word.
// The word length is negated when the list holds the word with a small
// first letter; in a module that is not case-sensitive the current word
// always gets a capital first letter. A verse list longer than 32767 bytes
// is fatal ("DLLVrsn:ReadFil - Xref length out of range").
void ReadFil(int32_t w);

// ---- The current module as the search reads it ---------------------------------------

// The open-module record MdsPtr points at, as a search source: its header,
// word list, verse lists and verse tokens. Getext gives the verse's tokens
// as the verse builder has them (Getext below, filtered by the display
// flags); DoElm is the engine's DoElm on the current module.
class TOpenModuleSource : public TSearchSource {
 public:
  const TDBControl& Header() override;
  uint8_t NoteType() override;
  uint8_t DisplayFlags() override;
  void SetDisplayFlags(uint8_t flags) override;
  int32_t WordCount() override;
  QString ReadFil(int32_t word, TSearchWord& entry) override;
  QString HotToken(int32_t slot) override;
  QByteArray ReadXref(int32_t offset, int32_t length) override;
  bool StrongsList(int32_t number, int32_t& offset, int32_t& length) override;
  void Getext(int32_t verse) override;
  bool DoElm(int32_t elements) override;
  std::array<int32_t, 3>& SkipState() override;
};
TOpenModuleSource& OpenModuleSource();

// Installs the open-module source for the life of the object (a build or a
// tool reading a module outside the catalogue) and puts back the previous
// source at its end.
class TScopedOpenModuleSource {
 public:
  TScopedOpenModuleSource() : previous_(SearchSource()) { InstallSearchSource(&OpenModuleSource()); }
  ~TScopedOpenModuleSource() { InstallSearchSource(previous_); }
  TScopedOpenModuleSource(const TScopedOpenModuleSource&) = delete;
  TScopedOpenModuleSource& operator=(const TScopedOpenModuleSource&) = delete;

 private:
  TSearchSource* previous_;
};

// The token numbers of a verse of the current module, as stored.
std::vector<int32_t> VerseTokens(int32_t verse);

// ---- Open modules ------------------------------------------------------------------
// An open module has one record (TMds), created when the module is first
// selected and freed when it is closed; the catalogue entry of the module
// holds it (TBibleCtl::GetModuleDatabasePtr). The engine owns the records.
// Modules are addressed here by their catalogue handle, -1 meaning none.

// Results of QELOpen and QELOpn.
constexpr int32_t kOpenOk = 0;
constexpr int32_t kOpenOutOfResources = 1;
constexpr int32_t kOpenHeaderUnreadable = 3;
constexpr int32_t kOpenFailed = 4;

// Opens the module of a catalogue handle as the current module (MdsPtr),
// also when it is open already (kOpenOk). When its files cannot be opened
// for lack of resources, the least used other open modules are closed one
// at a time and the open tried again; the module being opened is never one
// of them, and the retries end when no other module is left open. Then
// "DllVrsn:QELOpen - Out of resources for module: <abbreviation>" is shown
// (SignalContinue) and kOpenOutOfResources returned. A failed open leaves no
// record and MdsPtr none. On success the record's part mask follows the
// catalogue's module index (0 and 1 the first part, 2 the second, 3 the
// third).
int32_t QELOpen(uint8_t noteType, TNotePtr notePtr, int32_t handle);
// One attempt on the record MdsPtr (made by MDSCreate for the handle): the
// module's folder is opened (DoInit) and, on failure, closed again. The
// search range is clipped to the module's verses.
int32_t QELOpn(uint8_t noteType, TNotePtr notePtr, int32_t handle);
// Closes the module of a catalogue handle when it is open; MdsPtr is none
// afterwards.
void QelCls(int32_t handle);

// The record of a catalogue entry, made fresh (or the one the entry holds,
// emptied), held by the entry and returned. The catalogue cursor is left on
// the entry.
TMds* MDSCreate(int32_t handle);
// Frees the record the entry holds and detaches it; MdsPtr is none
// afterwards in every case.
void MDSDestroy(int32_t handle);
// The record of a catalogue handle: none for -1 or an entry not open.
TMds* MDSGet(int32_t handle);
// The catalogue handle of MdsPtr; -1 when none.
int32_t MDSGetMdsID();

// The catalogue's smart-scrolling flag of the module; False when it is not
// found. The cursor is released.
bool SmartScrollingFlag(uint8_t noteType, TNotePtr notePtr);

// ---- The tokens of a verse -------------------------------------------------------------
// Work on MdsPtr (selected by the caller) and TextArea.

// Reads the tokens of verse `verse` of the current module into
// TextArea.verseData (element 0 the count), filtered by the module's display
// flags (Strong's numbers, footnotes, alternate readings) and its part mask
// (the parts of a combined record, split by the separator token 3). A
// verse whose index entry reaches past the end of Text.Dat, or whose bytes
// cannot all be read, is damage: "DLLVrsn:Getext - Damaged verse index at
// <location>" (Signal), before anything is sized from the entry. A token
// that is no word, hot token or Strong's number of the module is fatal
// ("DLLVrsn:Getext1..3"); a Strong's number above 8853 is reported
// (SignalContinue, "DLLVrsn:Getext4") and clamped. `noteType` and `notePtr`
// only name the module in those texts.
void Getext(uint8_t noteType, TNotePtr notePtr, int32_t verse);

// Whether a token stays in the verse, advancing the module's footnote and
// variant states: token 0 brackets a footnote (kept with display flag bit
// 1), token 4 brackets the main and then the alternate reading (the
// alternate one kept with bit 2, else the main one). Both brackets are
// dropped. The states start at 0 for every verse.
bool FootNote(int32_t token);
bool Variants(int32_t token);

// True when a paragraph starts at the verse: the paragraph map is loaded,
// the note type is VSN, the current module has the standard 31,102 verses
// and the verse's bit in the map is set.
bool IsNewParagraph(uint8_t noteType, int32_t verse);

// Where a fault of a verse lies, for error texts: for notes and Bible
// modules the verse's reference in the default Bible (book abbreviation
// style), else its number; then a blank and the module's abbreviation. The
// selection is kept.
QString ErrorLocation(uint8_t noteType, TNotePtr notePtr, int32_t verse);
// The tail of a damage report: " (damaged: <file> or <file>)", each of the
// current module's data files named with its folder where the catalogue
// knows it.
QString DamagedFiles(std::initializer_list<uint8_t> files);
