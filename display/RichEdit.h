#pragma once
// What the text control tells screen readers. The control draws its text
// itself, so it answers the standard edit-control questions (the thirteen
// messages below) from its own text, selection and caret, the way an edit
// control holding the same text would: positions count characters of the
// control's text without marker characters, and lines are display lines.
// The accessibility layer of the window (RichEditAccessible.h) answers the
// platform's screen readers from these answers.
//
// Nothing here reads or writes through an address carried by a message: the
// caller hands over the point, the buffer size and the format record as
// values and receives the text and the record back. GUI thread only.

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <vector>

class TRichBoxModel;

// The character-format record a screen reader asks for: 116 bytes, of which
// callers that know only the older record take the first 92.
namespace EditCharFormat {
constexpr int kSize = 116;
constexpr int kShortSize = 92;
constexpr int kCbSize = 0;           // 32-bit: the record's size
constexpr int kMask = 4;             // 32-bit: which fields are valid
constexpr int kEffects = 8;          // 32-bit: 1 bold, 2 italic, 4 underline, 8 strike-out
constexpr int kHeight = 12;          // 32-bit: the font size in points
constexpr int kOffset = 16;          // 32-bit: the token's x in pixels
constexpr int kTextColour = 20;      // 32-bit: red + 256 green + 65536 blue
constexpr int kCharSet = 24;         // 8-bit
constexpr int kPitchAndFamily = 25;  // 8-bit
constexpr int kFaceName = 26;        // 32 UTF-16 characters, the last one 0
constexpr int kFaceNameLength = 32;
// Bold, italic, underline, strike-out, size, colour, face, offset, character set.
constexpr uint32_t kAnsweredMask = 0xF800000F;
}  // namespace EditCharFormat

// True for the thirteen messages the control answers.
bool IsEditControlMessage(unsigned message);

// One question and its answer. `message`, `wParam` and `lParam` are the
// message's numbers (wParam and lParam as positions, lines or flags, never
// addresses); the rest carries what an address would have pointed to.
struct TEditMessage {
  unsigned message = 0;
  intptr_t wParam = 0;
  intptr_t lParam = 0;
  QPoint point;          // EM_CHARFROMPOS: the client point
  int capacity = 0;      // EM_GETLINE, WM_GETTEXT: the caller's buffer in characters
  QByteArray structure;  // EM_GETCHARFORMAT: the caller's record in, the answer out
  QString text;          // EM_GETLINE, WM_GETTEXT: the text copied
  int start = 0;         // EM_GETSEL: the selection's start and end
  int end = 0;
};

// The edit child's window procedure after the memo's own handling, which
// answered `memoAnswer`: outside screen-reader mode only WM_GETTEXTLENGTH is
// changed (1); in screen-reader mode the control answers the messages of the
// table once it had the focus and holds text. A fault while answering is
// reported and the memo's answer kept. `parent` may be a control that is
// gone; it is then only compared, never used.
intptr_t RichEditWndProc(TRichBoxModel* parent, TEditMessage& message, intptr_t memoAnswer);

// Answers a message of the table from the control.
intptr_t WndProcProcessEditControlMessages(TRichBoxModel& control, TEditMessage& message);

// The answers one by one (positions and lines as above).
int WndMessageEM_CHARFROMPOS(TRichBoxModel& control, const QPoint& point);
// The format of the token at SelStart (which 1) or of token 0 into the
// caller's record (its size field picks 116 or 92 bytes); the mask, or 0
// when the record is too short to read or write.
uint32_t WndMessageEM_GETCHARFORMAT(TRichBoxModel& control, intptr_t which, QByteArray& structure);
// The display line's characters, at most capacity - 1; -1 when nothing can
// be copied (a capacity below 1).
int WndMessageEM_GETLINE(TRichBoxModel& control, int line, int capacity, QString& text);
int WndMessageEM_GETPARAFORMAT(TRichBoxModel& control);
// The caret's character position and that plus the selection's length;
// the answer packs both into 16-bit halves (0xFFFF from 65536 up).
uint32_t WndMessageEM_GETSEL(TRichBoxModel& control, int& start, int& end);
int WndMessageEM_LINEFROMCHAR(TRichBoxModel& control, int position);
int WndMessageEM_LINEINDEX(TRichBoxModel& control, int line);
int WndMessageEM_LINELENGTH(TRichBoxModel& control, int position);
// The client position of the character (x low, y high word) and the caret
// moves there. A value above 0xFFFFF would be an address on the original
// system and is refused: 0, nothing moves.
uint32_t WndMessageEM_POSFROMCHAR(TRichBoxModel& control, intptr_t position);
int WndMessageEM_SCROLLCARET(TRichBoxModel& control);
int WndMessageEM_SETSEL(TRichBoxModel& control, int start, int end);
// The whole text, at most capacity - 1 characters; 0 when nothing can be copied.
int WndMessageWM_GETTEXT(TRichBoxModel& control, int capacity, QString& text);
// The length of the text WM_GETTEXT gives.
int WndMessageWM_GETTEXTLENGTH(TRichBoxModel& control);

// The text a screen reader reads (WM_GETTEXT's) and where each text
// position of the control lies in it.
struct TReaderText {
  QString text;
  // offsetOfPosition[p] is the offset of text position p; one entry past
  // the last position gives the text's end.
  std::vector<int> offsetOfPosition;
  int OffsetOf(int position) const;
  // The text position at or before the offset.
  int PositionOf(int offset) const;
};
TReaderText ReaderText(const TRichBoxModel& control);
