/*
 * Gives the program one set of functions for reading and setting captions on Qt widgets and for
 * running the common dialogs, plus a captioned panel and a check list that ticks on a click on the
 * name. Setting a label's caption also passes it on as the accessible name of the list the label
 * focuses. The dialog functions set up a Qt dialog on their own stack and run it through
 * RunDialog, which keeps the owner form disabled between DialogueBegin and DialogueEnd. Their
 * reference arguments carry the starting values in and the choice out, and stay untouched when the
 * user cancels.
 */
#include "core/VCL_FM.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

#include "core/FormDefaults.h"
#include "core/MdiLink.h"
#include "core/QelTypes.h"
#include "core/WinSys.h"

namespace {

// A QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the sheet's
// grandparent, not its parent. Null for a sheet that is not a page of one.
QTabWidget* TabWidgetOf(const QWidget* sheet) {
  if (!sheet || !sheet->parentWidget()) return nullptr;
  auto* stack = qobject_cast<QStackedWidget*>(sheet->parentWidget());
  return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

// Runs a dialog owned by the form, disabled around it, and frees it. A
// disabled form disables the windows it owns too, so the dialog is enabled
// again on its own: else it would open greyed and take no key or click.
template <typename Dialog>
bool RunDialog(QWidget* form, Dialog* dialog) {
  DialogueBegin(form);
  dialog->setEnabled(true);
  const bool accepted = dialog->exec() == QDialog::Accepted;
  // Reached after a cancel too, so the form does not stay disabled. The dialog object still exists
  // when this returns, and the callers read the selection from it.
  DialogueEnd(form);
  return accepted;
}

}  // namespace

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
}

void TPanel::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void TPanel::paintEvent(QPaintEvent* event) {
  // The frame is painted first, then the caption centred inside it; the other way round the
  // frame's drawing could cover the text.
  QFrame::paintEvent(event);
  if (caption_.isEmpty()) return;
  QPainter painter(this);
  painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

// ---- Check list box ----------------------------------------------------------

void TCheckListBox::TickOnNameClick() {
  // A click on the box itself has already changed the check state by the time itemClicked arrives;
  // a click on the name has not. Pressed unchecked and still unchecked means the name was hit, so
  // the item is ticked here; pressed unchecked and now checked means the box did it, and a second
  // change would undo the tick.
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const bool onName = item == pressedItem_ && item->checkState() == pressedCheck_;
    // Forgotten before the state changes, so that one press counts for one click at the most.
    pressedItem_ = nullptr;
    if (onName) item->setCheckState(pressedCheck_ == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  });
}

void TCheckListBox::mousePressEvent(QMouseEvent* event) {
  // Noted before the base class handles the press, while the check state is still the old one.
  // Null when the press misses the items.
  pressedItem_ = itemAt(event->position().toPoint());
  if (pressedItem_ != nullptr) pressedCheck_ = pressedItem_->checkState();
  QListWidget::mousePressEvent(event);
}

// ---- Caption accessors ------------------------------------------------------

namespace {

// Skips a marker and copies the character after it unread, so the second of a pair survives: "Save
// && E&xit" becomes "Save & Exit". A single "&" at the very end marks nothing and is kept.
QString WithoutHotKeyMarker(const QString& caption) {
  QString text;
  text.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
    text += caption[i];
  }
  return text;
}

}  // namespace

QString GetCaptionForButton(const QAbstractButton* button) {
  return button ? button->text() : QString();
}
void SetCaptionForButton(QAbstractButton* button, const QString& caption) {
  if (button) button->setText(caption);
}
QString GetCaptionForCheckBox(const QCheckBox* box) {
  return box ? box->text() : QString();
}
void SetCaptionForCheckBox(QCheckBox* box, const QString& caption) {
  if (box) box->setText(caption);
}
QString GetCaptionForLabel(const QLabel* label) {
  return label ? label->text() : QString();
}
void SetCaptionForLabel(QLabel* label, const QString& caption, QWidget* focusControl) {
  if (!label) return;
  // The buddy has to be in place before the text, since the next step chooses the text by it. A
  // null focusControl keeps the buddy the label already has.
  if (focusControl && label->buddy() != focusControl) label->setBuddy(focusControl);
  // A label that focuses nothing would show its hot key marker as a
  // literal "&"; it shows the caption without it ("&&" stands for "&").
  label->setText(label->buddy() ? caption : WithoutHotKeyMarker(caption));
  // Comes after setText because the list's name is taken from the label's text.
  NameListAfterItsLabel(label);
}

// A buddy that is missing or is no item view casts to null, which NameListAfterLabel ignores.
void NameListAfterItsLabel(const QLabel* label) {
  if (label != nullptr) NameListAfterLabel(qobject_cast<QAbstractItemView*>(label->buddy()), label);
}

void NameListAfterLabel(QAbstractItemView* list, const QLabel* label) {
  // Marks a name that came from the label, so that a later caption (another
  // mode's, the translated one) replaces it but a name of its own stays.
  static const char* const kNamedByLabel = "qelNamedByLabel";
  if (list == nullptr || label == nullptr) return;
  // The property is unset until the first naming here and then reads as false, so a name given
  // elsewhere ends the call.
  if (!list->accessibleName().isEmpty() && !list->property(kNamedByLabel).toBool()) return;
  list->setAccessibleName(WithoutHotKeyMarker(label->text()));
  list->setProperty(kNamedByLabel, true);
}
// Replaces whatever name the control had, but a caption that is blank without its marker leaves
// the old one. It does not set the mark that NameListAfterLabel looks for.
void NameControlAfterCaption(QWidget* control, const QString& caption) {
  const QString name = WithoutHotKeyMarker(caption).trimmed();
  if (control != nullptr && !name.isEmpty()) control->setAccessibleName(name);
}
QString GetCaptionForMenuItem(const QAction* item) {
  return item ? item->text() : QString();
}
void SetCaptionForMenuItem(QAction* item, const QString& caption) {
  if (item) item->setText(caption);
}
QString GetCaptionForPanel(const TPanel* panel) {
  return panel ? panel->Caption() : QString();
}
void SetCaptionForPanel(TPanel* panel, const QString& caption) {
  if (panel) panel->SetCaption(caption);
}
QString GetCaptionForRadioButton(const QRadioButton* button) {
  return button ? button->text() : QString();
}
void SetCaptionForRadioButton(QRadioButton* button, const QString& caption) {
  if (button) button->setText(caption);
}
QString GetCaptionForRadioGroup(const QGroupBox* group) {
  return group ? group->title() : QString();
}
void SetCaptionForRadioGroup(QGroupBox* group, const QString& caption) {
  if (group) group->setTitle(caption);
}
QString GetCaptionForSpeedButton(const QToolButton* button) {
  return button ? button->text() : QString();
}
void SetCaptionForSpeedButton(QToolButton* button, const QString& caption) {
  if (button) button->setText(caption);
}
QString GetCaptionForTabSheet(const QWidget* sheet) {
  const QTabWidget* tabs = TabWidgetOf(sheet);
  // The cast only satisfies indexOf, which takes a non-const pointer; the sheet is not changed.
  return tabs ? tabs->tabText(tabs->indexOf(const_cast<QWidget*>(sheet))) : QString();
}
void SetCaptionForTabSheet(QWidget* sheet, const QString& caption) {
  if (QTabWidget* tabs = TabWidgetOf(sheet)) tabs->setTabText(tabs->indexOf(sheet), caption);
}
void SetCaptionForGroupBox(QGroupBox* group, const QString& caption) {
  if (group) group->setTitle(caption);
}

// Picks the setter by the widget's real class; other kinds, such as a QToolButton or a TPanel, are
// left as they are. A label goes through its own setter with its present buddy, so its marker and
// its list's name are treated as usual.
void SetCaptionForControl(QWidget* control, const QString& caption) {
  if (auto* box = qobject_cast<QCheckBox*>(control))
    SetCaptionForCheckBox(box, caption);
  else if (auto* radio = qobject_cast<QRadioButton*>(control))
    SetCaptionForRadioButton(radio, caption);
  else if (auto* button = qobject_cast<QPushButton*>(control))
    SetCaptionForButton(button, caption);
  else if (auto* group = qobject_cast<QGroupBox*>(control))
    SetCaptionForGroupBox(group, caption);
  else if (auto* label = qobject_cast<QLabel*>(control))
    SetCaptionForLabel(label, caption, label->buddy());
}

// ---- Common dialogs -----------------------------------------------------------

void DialogueBegin(QWidget* form) {
  if (form) form->setEnabled(false);
}

// Enables the form whatever its state was before DialogueBegin, so pairs must not nest on one
// form: the inner end would open it to input under the outer dialog.
void DialogueEnd(QWidget* form) {
  if (TMdiLink* mdi = MdiForm()) mdi->BringFormToFront(0, false);
  if (form) form->setEnabled(true);
}

// Turns "Text|*.txt;*.log|All|*.*" into "Text (*.txt *.log);;All (*.*)": parts are taken two by
// two as name and patterns. A last part without a partner is dropped, and an empty filter gives an
// empty string.
QString QtFilterOf(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1].trimmed();
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters.append(parts[i].trimmed() + QStringLiteral(" (") + patterns + QLatin1Char(')'));
  }
  return filters.join(QStringLiteral(";;"));
}

bool DialogueOpen(QWidget* form, const QString& defaultExtension, const QString& filter,
                  const QString& initialFolder, const QString& title, uint32_t options, QString& fileName) {
  QFileDialog dialog(form, title, initialFolder, QtFilterOf(filter));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Without ooFileMustExist the user may type the name of a file that does not exist and still get
  // it back. No other option bit is looked at.
  dialog.setFileMode((options & ooFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setDefaultSuffix(defaultExtension);
  if (!fileName.isEmpty()) dialog.selectFile(fileName);
  if (!RunDialog(form, &dialog) || dialog.selectedFiles().isEmpty()) return false;
  fileName = dialog.selectedFiles().first();
  return true;
}

bool DialogueSave(QWidget* form, const QString& defaultExtension, const QString& filter,
                  const QString& initialFolder, const QString& title, QString& fileName) {
  QFileDialog dialog(form, title, initialFolder, QtFilterOf(filter));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(defaultExtension);
  if (!fileName.isEmpty()) dialog.selectFile(fileName);
  if (!RunDialog(form, &dialog) || dialog.selectedFiles().isEmpty()) return false;
  // The caller gets what CreateValidFileName returns, which need not be the name as picked in the
  // dialog.
  fileName = CreateValidFileName(dialog.selectedFiles().first());
  return true;
}

bool DialogueSelectDirectory(QWidget* form, QString& folder, int /*options*/, int /*helpContext*/) {
  QFileDialog dialog(form, QString(), folder);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::Directory);
  // Qt heeds ShowDirsOnly only in Directory mode, so the two settings belong together.
  dialog.setOption(QFileDialog::ShowDirsOnly);
  if (!RunDialog(form, &dialog) || dialog.selectedFiles().isEmpty()) return false;
  folder = dialog.selectedFiles().first();
  return true;
}

bool DialogueFont(QWidget* form, uint32_t extraOptions, uint8_t /*device*/, QString& fontName, int32_t& size,
                  uint8_t& style) {
  // A size of 0 or less opens the dialog at 10 points; after a cancel the caller still has its own
  // value, not the 10.
  QFont font(fontName, size > 0 ? size : 10);
  SetFontStyle(font, style);
  QFontDialog dialog(font, form);
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  if (extraOptions & kFontFixedPitchOnly) dialog.setOption(QFontDialog::MonospacedFonts);
  if (!RunDialog(form, &dialog)) return false;
  const QFont chosen = dialog.selectedFont();
  fontName = chosen.family();
  size = chosen.pointSize();
  // Rebuilds the style bits from the chosen font, so bold and italic together give fsBold |
  // fsItalic, and bits outside these four are lost.
  style = (chosen.bold() ? fsBold : 0) | (chosen.italic() ? fsItalic : 0) |
          (chosen.underline() ? fsUnderline : 0) | (chosen.strikeOut() ? fsStrikeOut : 0);
  return true;
}

bool DialogueColour(QWidget* form, QColor& colour) {
  // Custom colours are shared by the application's colour dialogs, so the current colour goes into
  // the first slot before this one is built, and stays there even after a cancel.
  QColorDialog::setCustomColor(0, colour);
  QColorDialog dialog(colour, form);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (!RunDialog(form, &dialog)) return false;
  colour = dialog.selectedColor();
  return true;
}
