#pragma once
// One thin, uniform layer between the program and the widget toolkit: the
// few control classes of our own that the form defaults tell apart, one
// accessor per control kind to read or set its caption, and one routine per
// common dialog (open, save, folder, font, colour). Every dialog routine
// disables the calling form while the dialog is open and enables it again
// afterwards, whatever the answer; each returns true when the user
// confirmed, and leaves its var arguments alone otherwise. GUI thread only.

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QString>
#include <cstdint>

class QAbstractButton;
class QAbstractItemView;
class QAction;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

// A static text: the only kind of text label forms may hold. It may label
// a control (its buddy), whose hot key then focuses that control. A plain
// QLabel on a form is refused by SetFormDefaults.
class TStaticText : public QLabel {
 public:
  using QLabel::QLabel;
};

// A picture on a form (not a text label).
class TImage : public QLabel {
 public:
  using QLabel::QLabel;
};

// A panel: a framed area that may show a centred caption.
class TPanel : public QFrame {
 public:
  explicit TPanel(QWidget* parent = nullptr);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  int BevelWidth() const { return lineWidth(); }
  void SetBevelWidth(int width) { setLineWidth(width); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
};

// A list whose items carry check boxes.
class TCheckListBox : public QListWidget {
 public:
  using QListWidget::QListWidget;
  // From now on a click on an item's text turns its tick over, as a click
  // on its box does.
  void TickOnNameClick();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // The item a mouse press was on, and its tick then: a click that ends with
  // the tick unchanged did not land on the box.
  QListWidgetItem* pressedItem_ = nullptr;
  Qt::CheckState pressedCheck_ = Qt::Unchecked;
};

// ---- Caption accessors ------------------------------------------------------

QString GetCaptionForButton(const QAbstractButton* button);
void SetCaptionForButton(QAbstractButton* button, const QString& caption);
QString GetCaptionForCheckBox(const QCheckBox* box);
void SetCaptionForCheckBox(QCheckBox* box, const QString& caption);
QString GetCaptionForLabel(const QLabel* label);
// Nothing for a null label; otherwise sets the text and, when it differs,
// the control that the label's hot key focuses. A label that focuses no
// control shows the caption without its hot key marker.
void SetCaptionForLabel(QLabel* label, const QString& caption, QWidget* focusControl = nullptr);
// A list that a label names is spoken by that label's caption: the desktop's
// screen readers take the label of an edit field or a combo box from the
// label itself, but a list has only its own accessible name. Does nothing
// for a label of another control, or for a list given a name of its own.
void NameListAfterItsLabel(const QLabel* label);
// The same for a list that lies under a label naming another control (the
// word typed and the list to choose it from).
void NameListAfterLabel(QAbstractItemView* list, const QLabel* label);
// A control that no label leads to is spoken by the caption that says what
// it holds: a read-only field's caption beside it, the title of the group or
// page a list fills, the hint of a result field. The hot key marker is left
// out; nothing for a null control or an empty caption.
void NameControlAfterCaption(QWidget* control, const QString& caption);
QString GetCaptionForMenuItem(const QAction* item);
void SetCaptionForMenuItem(QAction* item, const QString& caption);
QString GetCaptionForPanel(const TPanel* panel);
void SetCaptionForPanel(TPanel* panel, const QString& caption);
QString GetCaptionForRadioButton(const QRadioButton* button);
void SetCaptionForRadioButton(QRadioButton* button, const QString& caption);
QString GetCaptionForRadioGroup(const QGroupBox* group);
void SetCaptionForRadioGroup(QGroupBox* group, const QString& caption);
QString GetCaptionForSpeedButton(const QToolButton* button);
void SetCaptionForSpeedButton(QToolButton* button, const QString& caption);
// A tab sheet is a page of a QTabWidget.
QString GetCaptionForTabSheet(const QWidget* sheet);
void SetCaptionForTabSheet(QWidget* sheet, const QString& caption);
void SetCaptionForGroupBox(QGroupBox* group, const QString& caption);
// A check box, radio button, push button, group box or label, each as its own
// setter above would; nothing for another kind of control or none.
void SetCaptionForControl(QWidget* control, const QString& caption);

// ---- Common dialogs -----------------------------------------------------------

// Disables the form; DialogueEnd brings the main window forward and enables
// the form again.
void DialogueBegin(QWidget* form);
void DialogueEnd(QWidget* form);

// Options of the open dialog.
enum TOpenOption : uint32_t {
  ooPathMustExist = 1,
  ooFileMustExist = 2,
};

// Filters are written "Description|*.a;*.b|Description|*.c".
// Open: on confirmation fileName is the chosen file.
bool DialogueOpen(QWidget* form, const QString& defaultExtension, const QString& filter,
                  const QString& initialFolder, const QString& title, uint32_t options, QString& fileName);
// Save: on confirmation fileName is the chosen name made valid
// (CreateValidFileName).
bool DialogueSave(QWidget* form, const QString& defaultExtension, const QString& filter,
                  const QString& initialFolder, const QString& title, QString& fileName);
// Folder selection, starting at `folder`; on confirmation the chosen folder
// is returned in it. The options (allow create, perform create, prompt) and
// the help context are accepted for the callers' sake.
[[nodiscard]] bool DialogueSelectDirectory(QWidget* form, QString& folder, int options = 0,
                                           int helpContext = 0);

// The device the font is for.
enum TFontDevice : uint8_t { fdScreen = 0, fdPrinter = 1, fdBoth = 2 };
// Extra option of the font dialog: only fixed-pitch fonts.
constexpr uint32_t kFontFixedPitchOnly = 1;
// Font: preset with name, size (points) and style (TFontStyleBit bits).
bool DialogueFont(QWidget* form, uint32_t extraOptions, uint8_t device, QString& fontName, int32_t& size,
                  uint8_t& style);
// Colour: preset with the colour, which is also the one custom colour.
bool DialogueColour(QWidget* form, QColor& colour);

// The toolkit's filter form of a filter written "Description|*.a;*.b|...".
QString QtFilterOf(const QString& filter);
