#pragma once
// Screen readers on this platform (through the desktop's accessibility bus)
// read the text control through Qt's accessibility text interface. It
// answers from the same text, selection and caret as the edit-control
// answers of RichEdit.h: the text is what WM_GETTEXT gives (wrapped lines
// joined by a blank, paragraphs by CR LF), and offsets into it are turned
// into the control's text positions and back (TReaderText). GUI thread only.

#include <QAccessibleWidget>

class TRichBox;

class TRichBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TRichBoxAccessible(TRichBox* box);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::State state() const override;
  // The name is the control's own accessible name, else the caption of the
  // window it shows text in ("(King James Version) Genesis 1"), so a reader
  // says which window the focus entered.
  QString text(QAccessible::Text t) const override;

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  // Lines are display lines; other boundaries as Qt finds them in the text.
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  // The font of the stretch (token) at the offset, and that stretch.
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  TRichBox* Box() const;
};

// Lets Qt's accessibility find TRichBoxAccessible for every text control
// (once per run; the controls call it).
void InstallRichBoxAccessibility();
