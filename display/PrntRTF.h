#pragma once
// The display RTF subset as every reader of it sees it: the tokenizer, the
// table of the 24 control words and the readers of the colour and font tables
// that a document header carries. The text control lays documents out with
// these routines and the page renderer prints with the same ones, so both
// agree on what a line of display RTF means.
//
// A document is a list of physical lines. Formatting state carries over from
// one line to the next; "{" and "}" are counted but save and restore nothing.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

// Stands in for each of the two characters of an escaped backslash while a
// line is cut into tokens, so that "\\" never starts a control word.
inline constexpr char16_t kEscapedBackslash = 0x0004;
inline constexpr char16_t kZeroWidthSpace = 0x200B;

// The control words, in table order: a token takes the first word that is a
// prefix of it, so "\fs24" is rwFontSize (not rwFont), "\pard" is
// rwParagraphDefaults (not rwPar) and every token beginning "\b" is rwBold.
enum TRtfControlWord : int8_t {
  rwNone = -1,
  rwBold = 0,             // \b
  rwColour,               // \cf
  rwFirstIndent,          // \fi
  rwFontSize,             // \fs
  rwFontTable,            // \fonttbl
  rwFont,                 // \f
  rwItalic,               // \i
  rwLeftIndent,           // \li
  rwParagraphDefaults,    // \pard
  rwPar,                  // \par
  rwUnderline,            // \ul
  rwOpenBrace,            // \{
  rwCloseBrace,           // \}
  rwCentre,               // \qc
  rwRight,                // \qr
  rwPage,                 // \page
  rwRightIndent,          // \ri
  rwLineSpacingMultiple,  // \slmult1
  rwLineSpacing,          // \sl
  rwUnicode,              // \u0
  rwAnsi,                 // \ansi
  rwColourTable,          // \colortbl;
  rwPlain,                // \plain
  rwRtf,                  // \rtf
};
inline constexpr int kRtfControlWordCount = 24;

// The spelling of a control word, backslash included ("\fs").
QString RtfControlWordText(TRtfControlWord word);

// One token of a physical line: `start` is the 0-based index of its first
// character in the line, `length` its number of characters. Indexes are the
// same in the prepared line and in the line as stored.
struct TRtfToken {
  int start = 0;
  int length = 0;
};

// The line with every escaped backslash "\\" turned into two
// kEscapedBackslash characters (same length, same indexes).
QString PrepareRtfLine(QStringView line);

// Cuts the token that begins at `pos` of a prepared line and moves `pos`
// past it and past any delimiter the token consumes. False at the end of the
// line. CR and LF come back as tokens; the caller drops them.
[[nodiscard]] bool GetToken(QStringView prepared, int& pos, TRtfToken& token);

// The control word a token (as cut from the prepared line) is, and its
// parameter: the number after the word's letters, 0 when there is none.
struct TRtfWordMatch {
  TRtfControlWord word = rwNone;
  int32_t parameter = 0;
};
// rwNone for a token that does not begin with "\" or matches no word.
TRtfWordMatch FindControlWord(QStringView token);

// The number carried by the rest of a control word: an optional minus and the
// digits that follow, after any letters ("24" of "\fs24", "255" of a stray
// "\blue255;"); 0 when there are no digits. Clamped to the int32 range.
int32_t RtfParameter(QStringView rest);

// Twips to pixels as the display counts them: n x 100 div 1440, truncated.
constexpr int TwipsToPixels(int32_t twips) {
  return static_cast<int>(static_cast<int64_t>(twips) * 100 / 1440);
}

// A token's text with every remaining kEscapedBackslash turned back into "\".
QString RtfTokenText(QStringView token);

// Reads a colour table. `text` runs from "\colortbl;" to the end of its
// physical line or to a "\fonttbl" in it. The table is cleared and starts
// with entry 0 (black); every red/green/blue triple appends the colour
// r + 256 g + 65536 b. A component outside 0..255 is clamped into it.
void LoadColourTable(QStringView text, std::vector<uint32_t>& colours);

// Reads one font-table entry: `text` is the rest of a physical line from its
// "\f" word on (for example "\f1\fswiss\fprq2 Arial;}"). Entry n of `names`
// and `charsets` (both grown as needed, new character sets default to 1)
// receives the name and the character set. An entry without a font number
// is entry 0. Returns True when the line ends the font table ("}}").
bool LoadFontTable(QStringView text, QStringList& names, std::vector<int>& charsets);

// ---- The page renderer ---------------------------------------------------------
//
// TPrintRTF prints display RTF page by page: margins, a running page title
// with the page number, one or two columns, line spacing, right-to-left
// lines and a test mode that lays pages out without drawing. The print jobs
// and the bookkeeping reports are its callers. It decides every position
// itself and hands a TPrintCanvas only fonts, text at a place and page
// breaks, so its layout is tested without a printer.
//
// Units: pixels of the device (its dots per inch); margins and sizes come
// from the printer options in tenths of an inch across and sixths of an
// inch down. GUI thread only.

// The font the renderer asks the device for.
struct TPrintFont {
  QString name;
  int charset = 1;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int size = 10;        // points
  uint32_t colour = 0;  // red + 256 green + 65536 blue
};

struct TPrintExtent {
  int width = 0;
  int height = 0;
};

// What the renderer draws on: a printer, a PDF file, or a recording fake.
class TPrintCanvas {
 public:
  virtual ~TPrintCanvas() = default;
  virtual int DpiX() const = 0;
  virtual int DpiY() const = 0;
  // Starts the document in portrait; False when the device refuses.
  [[nodiscard]] virtual bool BeginDocument() = 0;
  virtual void NewPage() = 0;
  virtual void EndDocument() = 0;
  // The font of what follows, for measuring and drawing.
  virtual void SetFont(const TPrintFont& font) = 0;
  // Width and height of the text in the current font, measured left to
  // right in the order of its characters.
  virtual TPrintExtent TextExtent(QStringView text) = 0;
  // Draws the text with its top-left corner at (x, y) of the page, strictly
  // left to right (the renderer has already reversed what must be).
  virtual void DrawText(int x, int y, const QString& text) = 0;
};

class TPrintRTF {
 public:
  // The renderer prints on `canvas`, which it does not own and which must
  // outlive it. A null canvas is a printer that could not be opened: the
  // reader is told (ErrorPrintOpenError) and the renderer stays invalid.
  explicit TPrintRTF(TPrintCanvas* canvas);

  bool Valid() const { return canvas_ != nullptr; }

  // A new job: margins, sizes and spacing from the printer options; no
  // title, left to right, every position at the start. Columns, colour and
  // test mode are kept.
  void PrintInit();
  // PrintInit, then (unless in test mode) the device's document begins.
  void PrintStart();
  // The held-back line, if any, printed once; the document ends.
  void PrintEnd();

  // Lines separated by CR LF (or LF), each through PrintText.
  void PrintLongString(const QString& text);
  // One line of a document. A long first line of a paragraph is held back
  // until the next line arrives, so that it can take that line's indents.
  void PrintText(const QString& line);
  // Lays out and draws one line at once.
  void PrintTextString(const QString& line);
  // The next column, or the next page with its title.
  void PrintNewPage();

  void SetLeftMargin(int tenths);
  void SetLineSize(int tenths);
  void SetTopMargin(int sixths);
  void SetPageSize(int sixths);
  // 2 single, 3 one and a half, 4 double; anything else counts as 2.
  void SetLineSpacing(int halfLines);
  void AdjustLineSpacing(int percent);
  // 1 = two columns, 0 = one.
  void SetColumns(int columns);
  // Printed at the top of every page; the first "%n" becomes the page number.
  void SetPageTitle(const QString& title);
  void SetParagraphDefaults();
  // 1 = right to left.
  void SetPrintDirection(uint8_t direction);
  void SetTestMode(bool on) { testMode_ = on; }
  void SetPrintInColour(bool on) { printInColour_ = on; }

  // What a job has done so far (pages started, the line held back).
  int PageCount() const { return pageCount_; }
  const QString& HeldLine() const { return held_; }
  int LineWidth() const { return lineWidth_; }
  int LineHeight() const { return lineHeight_; }

  // Gives the held first line of a paragraph the indents of the line after
  // it (see PrintText); exposed for tests.
  static void FixFirstParagraphLine(QString& held, QString& next);

 private:
  TPrintExtent TextSize(QStringView text);
  void RecomputeLineHeight();
  void SelectFont();
  void DrawToken(int x, int y, const QString& text, int width);
  // The effect of one control word; True only for "\u0" (its fallback
  // character is then skipped).
  bool ProcessRtfCode(TRtfControlWord word, int32_t parameter, QString& token);
  void PrintTitle();
  // The first text of a job opens page 1.
  void OpenFirstPage(const QString& token);
  int InchesAcross(int32_t n, int per) const;

  TPrintCanvas* canvas_ = nullptr;
  bool testMode_ = false;
  bool printInColour_ = false;
  int dpiX_ = 0;
  int dpiY_ = 0;

  // Page geometry.
  int leftMargin_ = 0;  // pixels from the page's left edge
  int columnLeft_ = 0;  // left edge of the current column
  int lineWidth_ = 0;   // of one column
  int fullLineWidth_ = 0;
  int topMargin_ = 0;
  int pageBottom_ = 0;  // y below the top margin
  int lineSpacing_ = 2;
  int lineHeight_ = 0;
  int lineHeightPercent_ = 100;
  bool twoColumns_ = false;
  bool secondColumn_ = true;  // so that the first page starts in the first column
  int columnGap_ = 0;
  int titleBottom_ = 0;
  bool printingTitle_ = false;  // a title longer than its page stays on that page

  // Job state.
  QString title_;
  int pageCount_ = 0;
  QString held_;
  bool rightToLeft_ = false;
  int x_ = 0;
  int y_ = 0;
  int lastDrawnY_ = -1;
  bool lastItalic_ = false;
  bool firstText_ = true;

  // Paragraph state.
  int lineInParagraph_ = 1;
  int firstIndent_ = 0;
  int leftIndent_ = 0;
  int rightIndent_ = 0;
  int leftIndentGrowth_ = 0;

  // Character state.
  TPrintFont font_;
  TPrintFont savedFont_;
  int baseSize_ = 0;  // half-points; 0 until the first "\fs"
  int smallerOffset_ = 0;
  int braceDepth_ = 0;
  bool fontTableMode_ = false;
  int currentFont_ = 0;

  std::vector<uint32_t> colours_;
  QStringList fontNames_;
  std::vector<int> charsets_;
};

// Prints plain text lines (a line file sent to "PRN") as they stand, one
// printed line each, through a renderer on the canvas: backslashes and
// braces print as themselves. A null canvas reports that no printer opened.
void PrintPlainLines(const QStringList& lines, TPrintCanvas* canvas);

// The page margins of the printer options as RTF codes, for documents that
// go to a file or the clipboard instead of the printer: CR LF, "\margl",
// "\margt", "\margr" and "\margb" in twips, CR LF, and "\cols2" CR LF for
// two columns.
QString GetRtfCodesForMarginSettings(bool twoColumns);
