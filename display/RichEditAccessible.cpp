/*
 * Presents the text control to Qt's accessibility layer as a multi-line, read-only text object.
 * The installed factory wraps a control in a TRichBoxAccessible when Qt asks for its interface.
 * Text methods work through a ReaderText built afresh for the call: offsets become control
 * positions, the control or the edit-message functions are asked, and the answers become offsets
 * again. Offsets and positions differ after a paragraph break, so the two must not be mixed.
 */
#include "display/RichEditAccessible.h"

#include <QStringList>
#include <algorithm>

#include "core/QelTypes.h"
#include "display/RichBox.h"
#include "display/RichEdit.h"
#include "platform/WindowMessages.h"

namespace {

QAccessibleInterface* RichBoxFactory(const QString& /*className*/, QObject* object) {
  // Qt asks for every class of the object's ancestry; the first question
  // already settles it.
  if (auto* box = dynamic_cast<TRichBox*>(object)) return new TRichBoxAccessible(box);
  return nullptr;
}

// The font of a stretch as the accessibility layer names it: what the
// edit control tells a reader who asks for the character format (bold,
// italic, underline, strike-out, size, colour, face).
QString FormatAttributes(const TFontControl& font) {
  // Each part has its own arg call, so a font name containing a percent sign cannot disturb the
  // values of the other parts.
  QStringList parts{QStringLiteral("font-family:\"%1\"").arg(font.name),
                    QStringLiteral("font-size:%1pt").arg(font.size),
                    QStringLiteral("font-weight:%1").arg((font.style & fsBold) ? 700 : 400),
                    QStringLiteral("font-style:%1").arg((font.style & fsItalic) ? "italic" : "normal")};
  if (font.style & fsUnderline) parts << QStringLiteral("text-underline-style:solid");
  if (font.style & fsStrikeOut) parts << QStringLiteral("text-line-through-type:single");
  // The colour is kept as red + 256 green + 65536 blue.
  parts << QStringLiteral("color:rgb(%1,%2,%3)")
               .arg(font.colour & 0xFF)
               .arg((font.colour >> 8) & 0xFF)
               .arg((font.colour >> 16) & 0xFF);
  return parts.join(QLatin1Char(';')) + QLatin1Char(';');
}

}  // namespace

void InstallRichBoxAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(RichBoxFactory);
    return true;
  }();
  (void)installed;
}

TRichBoxAccessible::TRichBoxAccessible(TRichBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

TRichBox* TRichBoxAccessible::Box() const {
  return static_cast<TRichBox*>(widget());
}

void* TRichBoxAccessible::interface_cast(QAccessible::InterfaceType type) {
  // Qt casts the void pointer back to QAccessibleTextInterface, so it must point to that base;
  // with two base classes, a plain this could be a different address.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TRichBoxAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  s.readOnly = true;
  s.multiLine = true;
  s.selectableText = true;
  s.focusable = true;
  return s;
}

QString TRichBoxAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return ReaderText(*Box()).text;
  if (t == QAccessible::Name && Box()->accessibleName().isEmpty()) {
    // The search climbs up to and including the first real window and takes the first title found;
    // with none, the base class supplies the name.
    for (const QWidget* w = Box()->parentWidget(); w != nullptr; w = w->parentWidget()) {
      if (!w->windowTitle().isEmpty()) return w->windowTitle();
      if (w->isWindow()) break;
    }
  }
  return QAccessibleWidget::text(t);
}

void TRichBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  TRichBox* box = Box();
  // These conditions have to agree with selectionCount, or a reader would be told of a selection
  // and then get an empty one.
  if (selectionIndex != 0 || box->SelLengthVariable() <= 0 || box->GetSelStart() < 0) return;
  const TReaderText reader = ReaderText(*box);
  *startOffset = reader.OffsetOf(box->GetSelStart());
  *endOffset = reader.OffsetOf(box->GetSelStart() + box->SelLengthVariable());
}

int TRichBoxAccessible::selectionCount() const {
  return Box()->SelLengthVariable() > 0 && Box()->GetSelStart() >= 0 ? 1 : 0;
}

void TRichBoxAccessible::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

void TRichBoxAccessible::removeSelection(int /*selectionIndex*/) {
  // A start of -1 makes EM_SETSEL clear the selection's length and leave its start where it was.
  WndMessageEM_SETSEL(*Box(), -1, 0);
}

void TRichBoxAccessible::setSelection(int /*selectionIndex*/, int startOffset, int endOffset) {
  const TReaderText reader = ReaderText(*Box());
  // PositionOf does not answer below 0, so the special meanings EM_SETSEL gives to -1 cannot arise
  // here.
  WndMessageEM_SETSEL(*Box(), reader.PositionOf(startOffset), reader.PositionOf(endOffset));
}

int TRichBoxAccessible::cursorPosition() const {
  TRichBox* box = Box();
  int start = 0;
  int end = 0;
  // The packed return value is ignored because its halves stop at 0xFFFF; start holds the full
  // position.
  WndMessageEM_GETSEL(*box, start, end);
  return ReaderText(*box).OffsetOf(start);
}

void TRichBoxAccessible::setCursorPosition(int position) {
  TRichBox* box = Box();
  box->SetSelStart(ReaderText(*box).PositionOf(position));
  // cursorPosition reads the caret, not SelStart, so the caret has to follow, and only after
  // SelStart has its new value.
  box->PositionCaretToSelStart();
}

QString TRichBoxAccessible::text(int startOffset, int endOffset) const {
  const QString whole = ReaderText(*Box()).text;
  const int from = std::clamp(startOffset, 0, static_cast<int>(whole.size()));
  // A negative end means the end of the text. An end before the start gives an empty string: 4 and
  // 2 become 4 and 4.
  const int to = endOffset < 0 ? static_cast<int>(whole.size())
                               : std::clamp(endOffset, from, static_cast<int>(whole.size()));
  return whole.mid(from, to - from);
}

QString TRichBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
  TRichBox* box = Box();
  if (boundaryType != QAccessible::LineBoundary || !box->IsTextBoxLoaded())
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
  const TReaderText reader = ReaderText(*box);
  // The stretch ends where the next line starts, so the blank or CR LF between them belongs to it:
  // a, b, paragraph break, c gives 0 to 4 for the first line.
  const int line = WndMessageEM_LINEFROMCHAR(*box, reader.PositionOf(offset));
  *startOffset = reader.OffsetOf(WndMessageEM_LINEINDEX(*box, line));
  *endOffset = reader.OffsetOf(WndMessageEM_LINEINDEX(*box, line + 1));
  return reader.text.mid(*startOffset, *endOffset - *startOffset);
}

int TRichBoxAccessible::characterCount() const {
  return static_cast<int>(ReaderText(*Box()).text.size());
}

QRect TRichBoxAccessible::characterRect(int offset) const {
  TRichBox* box = Box();
  if (!box->IsTextBoxLoaded()) return QRect();
  const TReaderText reader = ReaderText(*box);
  const int position = reader.PositionOf(offset);
  // The place is worked out here because WndMessageEM_POSFROMCHAR would also move the caret.
  const QPoint at = box->SelStartToPointAbsolute(position);
  const QPoint next = box->SelStartToPointAbsolute(position + 1);
  const int line = box->SelStartToLineControlPtr(position);
  const int height = box->LineArray()[static_cast<size_t>(line)].height;
  int left = at.x();
  // The last character of a line has no right neighbour at the same height and gets a width of 1.
  int width = next.y() == at.y() ? std::max(1, next.x() - at.x()) : 1;
  // The mirrored left edge also gives up the width: a layout width of 400, x 50 and width 10 give
  // 340.
  if (box->RightToLeft()) left = box->LayoutWidth() - at.x() - width;
  const QRect client(left, at.y() - box->FirstVisibleLineTop(), width, height);
  return QRect(box->viewport()->mapToGlobal(client.topLeft()), client.size());
}

int TRichBoxAccessible::offsetAtPoint(const QPoint& point) const {
  TRichBox* box = Box();
  const QPoint client = box->viewport()->mapFromGlobal(point);
  return ReaderText(*box).OffsetOf(WndMessageEM_CHARFROMPOS(*box, client));
}

void TRichBoxAccessible::scrollToSubstring(int startIndex, int /*endIndex*/) {
  Box()->SetSelStart(ReaderText(*Box()).PositionOf(startIndex));
}

QString TRichBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = offset;
  TRichBox* box = Box();
  // The early returns leave both outputs at the asked offset, an empty stretch without attributes.
  if (!box->IsTextBoxLoaded()) return QString();
  const TReaderText reader = ReaderText(*box);
  const int token = box->SelStartToTokenControlPtr(reader.PositionOf(offset));
  if (!box->IsValidTokenControlPtr(token)) return QString();
  const TTokenControl& run = box->Tokens()[static_cast<size_t>(token)];
  if (run.font < 0 || run.font >= static_cast<int>(box->Fonts().size())) return QString();
  *startOffset = reader.OffsetOf(run.textPosition);
  *endOffset = reader.OffsetOf(run.textPosition + run.length);
  return FormatAttributes(box->Fonts()[static_cast<size_t>(run.font)]);
}
