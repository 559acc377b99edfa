#pragma once
// The page renderer of display RTF (core/RtfTokens.h reads the text).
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

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "core/RtfTokens.h"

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
