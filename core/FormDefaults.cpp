/*
 * Gives a form and its controls the program's fonts, colours, captions, hot keys and hints, then
 * fits, fixes and centres it. SetFormDefaults drives this: it fills a TFormWalk, reserves the hot
 * keys that captions already carry, and walks the control tree while collecting the bounding box
 * from which the form's size is computed. Position comes last, because it depends on the final
 * size and on the work area. The options in Opt and the main window link supply the settings, and
 * most steps also manage without a main window. The other functions here are the building blocks,
 * which dialogs can also call directly.
 */
#include "core/FormDefaults.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include "core/Common.h"
#include "core/IoLib.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/UniCode.h"
#include "core/VB.h"
#include "core/VBForms.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"

// Holds the width of the OK button handled last by HandleButton; 75 applies until a form with such
// a button has been walked.
int OkButtonWidth = 75;

namespace {

// Window classes whose option colours the controls take.
constexpr int kEditorWindowClass = 6;
constexpr int kUnknownWindowClass = 9;

QRect workArea;  // cached once a main window exists

const QColor kWhite(255, 255, 255);

QColor StandardTextColour() {
  return ColourOfOption(Opt.textColour[kUnknownWindowClass], QColor(0, 0, 0));
}

void SetBackground(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
  // A child widget does not paint its Window colour by itself, so without this the new colour
  // would not show.
  if (role == QPalette::Window) widget->setAutoFillBackground(true);
}

// QTabWidget keeps its pages in an internal QStackedWidget, so a sheet is recognised by a stack as
// parent and a tab widget as grandparent. A page of a free-standing stack is not a tab sheet.
bool IsTabSheet(const QWidget* widget) {
  const QWidget* parent = widget ? widget->parentWidget() : nullptr;
  return parent && qobject_cast<const QStackedWidget*>(parent) &&
         qobject_cast<const QTabWidget*>(parent->parentWidget());
}

// The tab sheet that shows the control's parent, or null for the form's own
// controls.
const QWidget* PageOf(const QWidget* parent) {
  for (const QWidget* holder = parent; holder != nullptr && !holder->isWindow();
       holder = holder->parentWidget()) {
    if (IsTabSheet(holder)) return holder;
  }
  return nullptr;
}

bool IsPanel(const QWidget* widget) {
  if (dynamic_cast<const TPanel*>(widget)) return true;
  // Compares the exact class name because many Qt widgets, QLabel among them, derive from QFrame
  // and would pass a cast.
  return QLatin1String(widget->metaObject()->className()) == QLatin1String("QFrame");
}

// Puts the recorded size back whenever the recorded dialog is resized.
class FixedSizeKeeper : public QObject {
 public:
  // The form is the parent, so the keeper is deleted together with it.
  explicit FixedSizeKeeper(QWidget* form) : QObject(form), form_(form) { form->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == form_ && event->type() == QEvent::Resize) {
      TMdiLink* mdi = MdiForm();
      // Only the form recorded last is held to its size. The resize here raises another Resize
      // event, but by then both sizes match and the recursion ends.
      if (mdi && mdi->FFixedSizeForm == form_ &&
          (form_->width() != mdi->FFixedSizeWidth || form_->height() != mdi->FFixedSizeHeight))
        form_->resize(mdi->FFixedSizeWidth, mdi->FFixedSizeHeight);
    }
    return false;
  }

 private:
  QPointer<QWidget> form_;
};

// Keeps a centred form centred while it is laid out and fitted before it is
// first shown: it grows about its middle, not from its corner. A form that
// placed itself elsewhere meanwhile is left where it put itself.
class CentredUntilShown : public QObject {
 public:
  explicit CentredUntilShown(QWidget* form) : QObject(form), form_(form), placed_(form->pos()) {
    form->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != form_) return false;
    // The first Show ends the job. deleteLater is used because the object is still inside its own
    // event handler.
    if (event->type() == QEvent::Show) {
      form_->removeEventFilter(this);
      deleteLater();
    } else if (event->type() == QEvent::Resize && !form_->isVisible() && form_->pos() == placed_) {
      // CentreForm moves the form, so the new position is remembered; otherwise the next resize
      // would look like a move made by the form itself.
      CentreForm(form_);
      placed_ = form_->pos();
    }
    return false;
  }

 private:
  QWidget* form_;
  QPoint placed_;
};

// Everything SetFormDefaults keeps while it walks one form.
struct TFormWalk {
  QWidget* form = nullptr;
  QString formName;
  TMdiLink* mdi = nullptr;
  bool isMain = false;
  uint8_t fontFlag = 1;
  bool showHints = true;
  // One table serves the whole form, so that MarkGivenKeys and the walk see each other's keys.
  THotKeys hotKeys;
  TFormDomain domain;
  QWidget* largestPanel = nullptr;
  bool anyControl = false;
};

// True when a layout of the control's parent places it: the layout gives it
// the room its caption asks for, whatever size it has before that.
bool PlacedByLayout(const QWidget* control) {
  const QWidget* parent = control->parentWidget();
  if (!parent || !parent->layout()) return false;
  // Nested layouts place widgets that still have the same parent widget, so the whole layout tree
  // is searched, with a list of pending layouts instead of recursion.
  std::vector<const QLayout*> pending{parent->layout()};
  while (!pending.empty()) {
    const QLayout* layout = pending.back();
    pending.pop_back();
    for (int i = 0; i < layout->count(); ++i) {
      QLayoutItem* item = layout->itemAt(i);
      if (item->widget() == control) return true;
      if (const QLayout* inner = item->layout()) pending.push_back(inner);
    }
  }
  return false;
}

void ShrinkCaption(TFormWalk& walk, QWidget* control, const QString& text) {
  if (PlacedByLayout(control)) return;
  QFont font = control->font();
  // A tenth of the width is kept free at the sides: a control 75 wide leaves 67 for the text. The
  // "&" is removed before measuring because it is not drawn.
  AutoFontSize(walk.form, font, control->width() * 9 / 10, control->height(), DeleteShortCutKey(text));
  control->setFont(font);
}

void SetHint(TFormWalk& walk, QWidget* control) {
  QVariant kept = control->property("qelHint");
  // The first call saves the raw hint in a property, and later calls start from it. Reading the
  // tool tip again would take an already formatted text, or an empty one after hints were switched
  // off.
  if (!kept.isValid()) {
    kept = control->toolTip();
    control->setProperty("qelHint", kept);
  }
  control->setToolTip(walk.showHints ? FmtHint(kept.toString()) : QString());
}

// Needs walk.mdi to be set; the callers test it. An empty result with recognised true means that a
// standard button has no caption stored, and the callers then keep the button's own text.
QString ButtonCaptionFor(const TFormWalk& walk, const QString& name, bool& recognised, bool& isOk) {
  const auto& captions = walk.mdi->FButtonCaptions;
  recognised = true;
  isOk = false;
  const auto is = [&](const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
  if (is("CmdOk")) {
    isOk = true;
    return captions[bcOK];
  }
  if (is("CmdCancel")) return captions[bcCancel];
  if (is("CmdHelp")) return captions[bcHelp];
  if (is("CmdExit")) return captions[bcExit];
  if (is("CmdYes")) return captions[bcYes];
  if (is("CmdNo")) return captions[bcNo];
  // Matched by prefix, so a form can have several browse buttons under different names.
  if (name.startsWith(QLatin1String("CmdBrowse"), Qt::CaseInsensitive)) return captions[bcBrowse];
  if (is("CmdApply")) return captions[bcApply];
  recognised = false;
  return QString();
}

void HandleButton(TFormWalk& walk, QPushButton* button) {
  // Button text starts at 10 points or more: an option of 8 gives 10, one of 12 stays 12.
  // ShrinkCaption may still reduce it afterwards.
  SetStandardFont(walk.fontFlag, button, std::max(Opt.standardFontSize, 10));
  // Without a main window there are no standard captions, and the button keeps its text without a
  // hot key being added.
  if (!walk.mdi) return;
  if (walk.isMain) {
    if (walk.mdi->FToolBarRows > 1) ShrinkCaption(walk, button, button->text());
    return;
  }
  bool recognised = false;
  bool isOk = false;
  const QString caption = ButtonCaptionFor(walk, button->objectName(), recognised, isOk);
  if (recognised) {
    if (!caption.isEmpty()) button->setText(caption);
    if (isOk) {
      // The OK button is given no hot key, which is why MarkGivenKeys passes over it too.
      OkButtonWidth = button->width();
    } else {
      button->setText(AddHotKey(walk.hotKeys, button->text(), button->parentWidget()));
    }
  } else if (walk.formName != QLatin1String("BasicEditor") && walk.formName != QLatin1String("MultiMedia")) {
    button->setText(AddHotKey(walk.hotKeys, button->text(), button->parentWidget()));
  }
  ShrinkCaption(walk, button, button->text());
}

// Declared ahead because HandleControl walks the pages of a tab widget itself, while Walk calls
// HandleControl.
void Walk(TFormWalk& walk, QWidget* parent);

// Marks the keys the captions give themselves ("&") before any caption is
// given one: a caption walked earlier must not take a letter that a later
// control has by its text.
void MarkGivenKeys(TFormWalk& walk) {
  const auto mark = [&](const QString& caption, QWidget* parent) {
    if (caption.contains(QLatin1Char('&'))) (void)AddHotKey(walk.hotKeys, caption, parent);
  };
  for (QWidget* control : walk.form->findChildren<QWidget*>()) {
    // findChildren also goes down into child windows, whose captions belong to another form.
    if (control->window() != walk.form) continue;
    if (auto* button = qobject_cast<QPushButton*>(control)) {
      QString caption = button->text();
      if (walk.mdi && !walk.isMain) {
        bool recognised = false;
        bool isOk = false;
        // The key is taken from the caption that HandleButton will set later, not from the text
        // about to be replaced.
        const QString standard = ButtonCaptionFor(walk, button->objectName(), recognised, isOk);
        if (isOk) continue;
        if (recognised && !standard.isEmpty()) caption = standard;
      }
      mark(caption, button->parentWidget());
    } else if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
      mark(static_cast<QAbstractButton*>(control)->text(), control->parentWidget());
    } else if (auto* text = dynamic_cast<TStaticText*>(control); text && text->buddy()) {
      mark(text->text(), text->parentWidget());
    }
  }
}

// Handles one control; true when its children are controls of the form too.
bool HandleControl(TFormWalk& walk, QWidget* control) {
  // Here domain says whether the control counts towards the form's size, and recurse whether Walk
  // goes on into its children. The first matching branch wins, so order matters: TStaticText and
  // TImage have to be tested before QLabel, whose branch reports whatever reaches it.
  bool domain = true;
  bool recurse = false;
  const QColor listBackground = ColourOfOption(Opt.backgroundColour[kUnknownWindowClass], kWhite);
  if (auto* button = qobject_cast<QPushButton*>(control)) {
    HandleButton(walk, button);
  } else if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
    auto* box = static_cast<QAbstractButton*>(control);
    box->setText(AddHotKey(walk.hotKeys, box->text(), box->parentWidget()));
    SetStandardFont(walk.fontFlag, box, Opt.standardFontSize);
  } else if (auto* speed = qobject_cast<QToolButton*>(control)) {
    speed->setAutoRaise(true);
    SetStandardFont(walk.fontFlag, speed, 13);
    if (walk.mdi && walk.mdi->FToolBarRows > 1) ShrinkCaption(walk, speed, speed->text());
  } else if (auto* text = dynamic_cast<TStaticText*>(control)) {
    text->setAutoFillBackground(false);
    if (text->buddy()) {
      // Only a label with a buddy gets a hot key, since the key's purpose is to move the focus to
      // that buddy.
      text->setText(AddHotKey(walk.hotKeys, text->text(), text->parentWidget()));
      NameListAfterItsLabel(text);
      if (walk.mdi) ShrinkCaption(walk, text, text->text());
      if (ScreenReader() &&
          (qobject_cast<QListView*>(text->buddy()) || qobject_cast<QLineEdit*>(text->buddy())))
        text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      // Where a layout has room to spare, a caption keeps to its line next to
      // the box it names: grown, it would set its text halfway to the box.
      if (PlacedByLayout(text)) {
        QSizePolicy policy = text->sizePolicy();
        policy.setVerticalPolicy(QSizePolicy::Maximum);
        text->setSizePolicy(policy);
      }
    }
    SetStandardFont(walk.fontFlag, text, Opt.standardFontSize);
  } else if (dynamic_cast<TImage*>(control)) {
    // hint and bounding box only
  } else if (qobject_cast<QLabel*>(control)) {
    // After the report the label is still treated like other controls: it gets its hint and counts
    // towards the size.
    Signal(QStringLiteral("Common:SetFormDefaults1 - ") + control->objectName() +
           QStringLiteral(" TLabel on Form ") + walk.formName);
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    SetEditBoxDefaults(edit);
    if (ScreenReader() && walk.mdi && edit->isReadOnly()) edit->setFocusPolicy(Qt::NoFocus);
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    SetBackground(combo, QPalette::Base, listBackground);
    if (walk.formName != QLatin1String("Search") && walk.formName != QLatin1String("WordWheel"))
      SetStandardFont(walk.fontFlag, combo, Opt.standardFontSize);
    const int fontHeight = QFontMetrics(combo->font()).height();
    // Grows a box that is lower than its font: with a height of 22, a font height of 23 gives 25,
    // while a font height of 22 changes nothing.
    if (fontHeight >= combo->height() + 1) combo->resize(combo->width(), fontHeight + 2);
  } else if (auto* checks = dynamic_cast<TCheckListBox*>(control)) {
    SetBackground(checks, QPalette::Base, listBackground);
    SetStandardFont(walk.fontFlag, checks, Opt.standardFontSize);
    // Bold is taken off after SetStandardFont, which would otherwise put the option's style back.
    QFont font = checks->font();
    font.setBold(false);
    checks->setFont(font);
  } else if (auto* tree = qobject_cast<QTreeView*>(control)) {
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SetStandardFont(walk.fontFlag, tree, Opt.standardFontSize);
    SetBackground(tree, QPalette::Base, listBackground);
  } else if (auto* list = qobject_cast<QListView*>(control)) {
    SetBackground(list, QPalette::Base, listBackground);
    SetStandardFont(walk.fontFlag, list, Opt.standardFontSize);
  } else if (auto* pages = qobject_cast<QTabWidget*>(control)) {
    DisableThemes(pages);
    pages->setFocusPolicy(Qt::StrongFocus);
    SetStandardFont(walk.fontFlag, pages, Opt.standardFontSize);
    // Where a layout sizes the form, the tab row asks for the width of all
    // its tabs: a row that scrolls hides pages the reader cannot know of.
    if (PlacedByLayout(pages)) pages->setUsesScrollButtons(false);
    // The pages are walked here and recurse stays false, because the direct children of a tab
    // widget are its internal stack and tab bar, not the controls of the form.
    for (int i = 0; i < pages->count(); ++i) {
      DisableThemes(pages->widget(i));
      Walk(walk, pages->widget(i));
    }
  } else if (auto* tabs = qobject_cast<QTabBar*>(control)) {
    tabs->setFocusPolicy(Qt::StrongFocus);
    if (PlacedByLayout(tabs)) tabs->setUsesScrollButtons(false);
  } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
    SetStandardFont(walk.fontFlag, group, Opt.standardFontSize);
    recurse = true;
  } else if (qobject_cast<QScrollBar*>(control)) {
    control->setFocusPolicy(Qt::NoFocus);
    // A scroll bar neither takes the focus nor enlarges the form.
    domain = false;
  } else if (IsPanel(control)) {
    auto* panel = static_cast<QFrame*>(control);
    if (panel->lineWidth() == 3) panel->setLineWidth(2);
    SetStandardFont(walk.fontFlag, panel, Opt.standardFontSize);
    // A panel replaces the current largest only when it is both wider and higher: after one of 200
    // by 250, a panel of 300 by 200 is not taken. SetFormDomain uses the result for its frame
    // allowance.
    if (!walk.largestPanel ||
        (panel->width() > walk.largestPanel->width() && panel->height() > walk.largestPanel->height()))
      walk.largestPanel = panel;
    recurse = true;
  } else if (qobject_cast<QProgressBar*>(control) || qobject_cast<QTextEdit*>(control) ||
             qobject_cast<QPlainTextEdit*>(control) || qobject_cast<QAbstractSpinBox*>(control)) {
    // hint and bounding box only
  } else if (QLatin1String(control->metaObject()->className()) == QLatin1String("QWidget") ||
             qobject_cast<QStackedWidget*>(control)) {
    // A plain container: its controls belong to the form.
    domain = false;
    recurse = true;
  } else {
    return false;  // left alone
  }
  // isHidden is true only for controls hidden in their own right. isVisible would be false for all
  // of them while the form is not yet shown, and nothing would be measured.
  if (!control->isHidden()) {
    SetHint(walk, control);
    if (domain) {
      FindFormDomain(control, walk.domain);
      walk.anyControl = true;
    }
  }
  return recurse;
}

void Walk(TFormWalk& walk, QWidget* parent) {
  for (QObject* child : parent->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    // A child that is a window of its own is not part of this form's layout.
    if (!control || control->isWindow()) continue;
    if (HandleControl(walk, control)) Walk(walk, control);
  }
}

}  // namespace

// The lowest byte is red, then green, then blue: 0x00C08040 gives red 64, green 128, blue 192.
// Zero means that no colour is set, so it yields the fallback and not black.
QColor ColourOfOption(int32_t value, const QColor& unset) {
  if (value == 0) return unset;
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QFont StandardFont(int size) {
  QFont font;
  if (!Opt.standardFontName.isEmpty()) font.setFamily(Opt.standardFontName);
  // Qt accepts only point sizes above zero, so a missing size becomes 8.
  font.setPointSize(size > 0 ? size : 8);
  SetFontStyle(font, Opt.standardFontStyle);
  return font;
}

void SetFontStyle(QFont& font, uint8_t style) {
  font.setBold(style & fsBold);
  font.setItalic(style & fsItalic);
  font.setUnderline(style & fsUnderline);
  font.setStrikeOut(style & fsStrikeOut);
}

void SetStandardFont(uint8_t flag, QWidget* widget, int size) {
  // Flag 0 lets SetFormDefaults run the same walk over a form whose controls keep their own fonts
  // and text colours.
  if (flag != 1 || !widget) return;
  widget->setFont(StandardFont(size));
  QPalette palette = widget->palette();
  const QColor colour = StandardTextColour();
  // Disabled controls keep the style's greyed text, so that the reader sees
  // which buttons and boxes cannot be used now.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::WindowText, colour);
    palette.setColor(group, QPalette::ButtonText, colour);
    palette.setColor(group, QPalette::Text, colour);
  }
  widget->setPalette(palette);
}

void SetFormColour(QWidget* form) {
  if (form) SetBackground(form, QPalette::Window, ColourOfOption(kFormColour, kWhite));
}

// Links neighbours pair by pair from front to back: a, b, c becomes (a, b) and then (b, c). A list
// of one or none does nothing.
void SetTabOrder(std::initializer_list<QWidget*> shownOrder) {
  for (auto next = shownOrder.begin(); next != shownOrder.end() && next + 1 != shownOrder.end(); ++next)
    QWidget::setTabOrder(*next, *(next + 1));
}

void SetEditBoxDefaults(QWidget* edit) {
  if (!edit) return;
  SetStandardFont(1, edit, Opt.standardFontSize);
  SetBackground(edit, QPalette::Base, ColourOfOption(Opt.backgroundColour[kEditorWindowClass], kWhite));
  const int fontHeight = QFontMetrics(edit->font()).height();
  // Leaves at least 7 pixels beyond the font height: an edit box 22 high with a font height of 16
  // becomes 23, since 22 - 7 is less than 16.
  if (edit->height() - 7 < fontHeight) edit->resize(edit->width(), fontHeight + 7);
}

QPushButton* DialogButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  // In a QDialog, an auto-default button takes over the Enter key when it has the focus; switched
  // off, Enter stays with the button made default explicitly.
  button->setAutoDefault(false);
  // A null rectangle leaves the size and place to a layout.
  if (!geometry.isNull()) button->setGeometry(geometry);
  return button;
}

// Each button stands one step further than the one before: a first x of 92 with a step of 82 gives
// 92, 174 and 256. The object names matter, because ButtonCaptionFor finds the final captions by
// them.
TDialogCommands OkExitHelpButtons(QWidget* parent, const QRect& first, const QPoint& step) {
  TDialogCommands commands{
      DialogButton(parent, "CmdOK", QStringLiteral("OK*"), first),
      DialogButton(parent, "CmdExit", QStringLiteral("Exit*"), first.translated(step)),
      DialogButton(parent, "CmdHelp", QStringLiteral("Help*"), first.translated(2 * step))};
  commands.ok->setDefault(true);
  return commands;
}

void AutoFontSize(QWidget* /*form*/, QFont& font, int width, int height, const QString& text) {
  constexpr int kSmallest = 6;
  // Measures anew at each call, as the lambda sees the font that the loops below are shrinking.
  const auto size = [&] { return QFontMetrics(font).size(0, text); };
  // A font set in pixels reports a point size of -1 and cannot be stepped down in points, so it is
  // left alone.
  if (font.pointSize() <= 0) return;
  // Width is reduced first in both cases; height needs its own loop only when the text was too
  // high at the start. The loops stop at 6 points, even if the text still does not fit.
  if (size().height() > height) {
    while (size().width() > width && font.pointSize() > kSmallest) font.setPointSize(font.pointSize() - 1);
    while (size().height() > height && font.pointSize() > kSmallest) font.setPointSize(font.pointSize() - 1);
  } else {
    while (size().width() > width && font.pointSize() > kSmallest) font.setPointSize(font.pointSize() - 1);
  }
  // Reached with the text still too large only when the smallest size was not enough; the message
  // depends on the user level.
  if (Userlevel(1) && (size().width() > width || size().height() > height))
    ErrMsgRtn(kErrorTextOverFlow, text);
}

QString HintAsName(const QString& hint) {
  // FmtHint may break the hint into lines, and a name has to be a single line, so the breaks
  // become spaces and simplified closes up the doubled ones.
  QString text = FmtHint(hint);
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  text.remove(QLatin1Char('&'));
  return text.simplified();
}

// Breaks a long hint into lines of roughly equal length at spaces. Up to 50 characters stay on one
// line. With 80 characters count is 3 and step 26, so breaks are sought near positions 52 and 26,
// giving three lines.
QString FmtHint(const QString& hint) {
  QString text = hint.trimmed();
  // A backslash followed by "n" in the text stands for a line break; a hint that has its own
  // breaks is not divided further.
  text.replace(QLatin1String("\\n"), QLatin1String("\n"));
  if (text.contains(QLatin1Char('\n'))) return text;
  const int bar = text.indexOf(QLatin1Char('|'));
  if (bar >= 0) text = text.left(bar).trimmed();
  const int length = text.size();
  const int count = (length - 1) / 25;
  if (count <= 1) return text;
  const int step = length / count;
  // Works from the last cut to the first, so that an inserted break does not shift the positions
  // still to come.
  for (int k = count - 1; k >= 1; --k) {
    const int position = k * step;  // 0-based index of the k-th cut
    int after = -1;
    for (int i = position; i < text.size(); ++i) {
      if (text.at(i) == QLatin1Char(' ')) {
        after = i;
        break;
      }
    }
    int before = -1;
    for (int i = std::min<int>(position - 1, text.size() - 1); i >= 0; --i) {
      if (text.at(i) == QLatin1Char(' ')) {
        before = i;
        break;
      }
    }
    int cut = -1;
    // The nearer space wins, and at equal distance the one before the position. With no space on
    // either side cut stays -1 and that break is left out.
    if (after >= 0 && (before < 0 || after - position < position - before)) {
      cut = after;
    } else {
      cut = before;
    }
    if (cut >= 0) text.insert(cut, QLatin1Char('\n'));
  }
  return QLatin1Char('\n') + text;
}

// Returns the caption with "&" before its first free letter and enters that letter in the table
// for its page. With "S" already taken, "Save" becomes "S&ave" and reserves "A". Keys are compared
// in upper case.
QString AddHotKey(THotKeys& table, const QString& caption, QWidget* parent) {
  const QWidget* page = PageOf(parent);
  // A key of the form's own controls is one of every page; a page's key is
  // free for the other pages, which never show beside it.
  const auto taken = [&](QChar key) {
    if (page != nullptr) return table[page].contains(key) || table[nullptr].contains(key);
    for (const auto& [holder, keys] : table) {
      if (keys.contains(key)) return true;
    }
    return false;
  };
  const int amp = caption.indexOf(QLatin1Char('&'));
  // A key chosen by the caption itself is recorded without asking whether it is taken, and the
  // caption is returned unchanged.
  if (amp >= 0) {
    if (amp + 1 < caption.size()) {
      const QChar key = caption.at(amp + 1).toUpper();
      AddHotKeyToSystem(key);
      table[page].insert(key);
    }
    return caption;
  }
  // The last character is not tried, so a caption of a single letter gets no key.
  for (int i = 0; i + 1 < caption.size(); ++i) {
    if (!IsTokenCharacter(caption.at(i))) continue;
    const QChar key = caption.at(i).toUpper();
    AddHotKeyToSystem(key);
    if (!taken(key)) {
      table[page].insert(key);
      QString result = caption;
      result.insert(i, QLatin1Char('&'));
      return result;
    }
  }
  // With no free letter the control simply goes without a hot key.
  return caption;
}

QString DeleteShortCutKey(const QString& caption) {
  QString result = caption;
  result.remove(QLatin1Char('&'));
  return result;
}

// Widens the box to take in the control, in the form's coordinates. A control at x 10 in a panel
// at x 20 counts from 30. The sum stops at the form, or at the first parent of a kind not listed
// here.
void FindFormDomain(QWidget* control, TFormDomain& domain) {
  int x = control->x();
  int y = control->y();
  for (QWidget* parent = control->parentWidget(); parent && !parent->isWindow();
       parent = parent->parentWidget()) {
    if (IsTabSheet(parent) || qobject_cast<QStackedWidget*>(parent) || qobject_cast<QTabWidget*>(parent) ||
        qobject_cast<QGroupBox*>(parent) || qobject_cast<QTabBar*>(parent) || IsPanel(parent) ||
        QLatin1String(parent->metaObject()->className()) == QLatin1String("QWidget")) {
      x += parent->x();
      y += parent->y();
    } else {
      break;
    }
  }
  domain.right = std::max(domain.right, x + control->width());
  domain.bottom = std::max(domain.bottom, y + control->height());
  domain.left = std::min(domain.left, x);
  domain.top = std::min(domain.top, y);
}

void SetFormDomain(QWidget* form, QWidget* largestPanel, const TFormDomain& domain) {
  // An empty box means that nothing was measured, so the form keeps its size.
  if (domain.Empty()) return;
  // The margin below follows the left one but stays between 10 and 15: 8 gives 10, 12 stays 12,
  // and 15 or more gives 15.
  int margin = domain.left;
  if (margin > 14) margin = 15;
  if (margin <= 10) margin = 10;
  // The left margin is repeated on the right. In TDialogBox the prompt runs from 12 to 332, which
  // gives 344; its buttons end at 93, and with a margin of 12 the height is 105.
  const int neededWidth = domain.right + domain.left;
  // The size set is the inside of the form: a form shown before has its
  // window manager's frame around it, which is not part of what it needs.
  int neededHeight = domain.bottom + margin;
  if (auto* panel = qobject_cast<QFrame*>(largestPanel))
    neededHeight -= panel->lineWidth() + panel->frameWidth();
  const QSize largest = LargestFormInside(form);
  // The form is only ever enlarged to its need, never shrunk to it; the limit of the work area is
  // applied last and wins over both.
  const int width = std::min(std::max(form->width(), neededWidth), largest.width());
  const int height = std::min(std::max(form->height(), neededHeight), largest.height());
  form->resize(width, height);
}

QMargins ExpectedFrame(const QWidget* form) {
  const auto frameOf = [](const QWidget* window) {
    const QRect outside = window->frameGeometry();
    const QRect inside = window->geometry();
    return QMargins(inside.left() - outside.left(), inside.top() - outside.top(),
                    outside.right() - inside.right(), outside.bottom() - inside.bottom());
  };
  // Three sources in order of trust: the form's own frame, the main window's, then the style's
  // measurements. A null frame counts as unknown and passes on to the next source.
  if (form != nullptr && form->isVisible() && !frameOf(form).isNull()) return frameOf(form);
  // Before it is shown a form has no frame yet; the window manager gives it
  // the one it gave the main window.
  if (TMdiLink* mdi = MdiForm();
      mdi != nullptr && mdi->window != nullptr && mdi->window->isVisible() && !frameOf(mdi->window).isNull())
    return frameOf(mdi->window);
  const QStyle* style = form != nullptr ? form->style() : QApplication::style();
  const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  return QMargins(border, style->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border);
}

QSize LargestFormInside(const QWidget* form) {
  const QMargins frame = ExpectedFrame(form);
  const QRect area = ScreenWindow();
  // Stays at 1 or more, so a tiny work area cannot produce a zero or negative size.
  return QSize(std::max(1, area.width() - frame.left() - frame.right()),
               std::max(1, area.height() - frame.top() - frame.bottom()));
}

QRect GetDesktopWindowSize() {
  TMdiLink* mdi = MdiForm();
  // This early answer is not cached, so that the monitor of the main window is used as soon as
  // there is one.
  if (!mdi || !mdi->window) {
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry() : QRect(0, 0, 1024, 728);
  }
  // Once found, the area is returned unchanged, even if the main window later moves to another
  // monitor.
  if (workArea.isValid()) return workArea;
  QWidget* main = mdi->window;
  // The monitor that holds the window's middle: its corner may lie just
  // past the edge of the monitor it fills.
  const QPoint corner = main->geometry().center();
  QScreen* screen = QGuiApplication::screenAt(corner);
  // Placing the report's box leads back here through CentreForm. The nested call finds the flag
  // set, skips the report and uses the primary screen, which ends the recursion.
  static bool reporting = false;
  if (!screen && !reporting) {
    // The report's box is placed on the work area too; it must not ask again.
    reporting = true;
    SignalContinue(
        QStringLiteral("Error in Common.GetDesktopWindowSize.Screen.MonitorFromPoint: Mdiform.Left ") +
            QString::number(corner.x()) + QStringLiteral(" MdiForm.Right ") + QString::number(corner.y()),
        1);
    reporting = false;
    // Brings a main window that lies on no monitor back to the origin, and then looks for the
    // screen there.
    main->move(0, 0);
    screen = QGuiApplication::screenAt(QPoint(0, 0));
  }
  if (!screen) screen = QGuiApplication::primaryScreen();
  workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 728);
  return workArea;
}

int ScreenLeft() {
  return GetDesktopWindowSize().left();
}
int ScreenTop() {
  return GetDesktopWindowSize().top();
}
int ScreenWidth() {
  return GetDesktopWindowSize().width();
}
int ScreenHeight() {
  return GetDesktopWindowSize().height();
}
QRect ScreenWindow() {
  return GetDesktopWindowSize();
}

void CentreForm(QWidget* form) {
  if (!form) return;
  TMdiLink* mdi = MdiForm();
  // Until the main window is ready, the form is centred on an area the size of the screen instead.
  const QRect reference = mdi && mdi->FReady && mdi->window ? mdi->window->frameGeometry()
                                                            : QRect(0, 0, ScreenWidth(), ScreenHeight());
  QPoint place = CentreFormPosition(form->size(), reference);
  // A form as tall as the screen, centred at 9/20, would put its title bar
  // above the screen, and one centred on a main window moved partly off the
  // screen goes with it: the reader could neither move it nor reach its
  // buttons. Where the frame would reach past the work area it moves in,
  // the top-left corner last so that the title bar stays in reach.
  const QMargins frame = ExpectedFrame(form);
  const QSize outside = form->size().grownBy(frame);
  const QRect area = ScreenWindow();
  // The far edge is applied first and the near edge last. With an area 1024 wide from 0 and a form
  // of 1100, the first step gives at most -76 and the second brings it back to 0.
  place.setX(std::max(std::min(place.x(), area.left() + area.width() - outside.width()), area.left()));
  place.setY(std::max(std::min(place.y(), area.top() + area.height() - outside.height()), area.top()));
  // For a window, move places the outer frame, which is why the limits above use the size with its
  // frame.
  form->move(place);
}

// Uses repaint, which draws at once, where update would only queue the drawing. The calls to
// Doevents before and after let waiting events run, so handlers may be entered from here.
void RefreshWinControl(QWidget* extra, QWidget* control) {
  Doevents();
  if (TMdiLink* mdi = MdiForm(); mdi && mdi->window) mdi->window->repaint();
  if (extra) extra->repaint();
  if (control) {
    control->repaint();
    control->raise();
  }
  Doevents();
}

void ClearCanvas(QToolButton* button) {
  if (button) button->setIcon(QIcon());
}

// Steps through the pages and wraps at both ends: with three pages, state 4 leads from page 2 to
// 0, and state 5 from 0 to 2. True tells the caller that the key was used.
bool NextTabPage(QTabWidget* pages, int key, int shiftState) {
  if (!pages || key != 9 || pages->count() == 0) return false;
  const int current = pages->currentIndex();
  if (shiftState == 4) {
    pages->setCurrentIndex(current < 0 || current + 1 >= pages->count() ? 0 : current + 1);
    return true;
  }
  if (shiftState == 5) {
    pages->setCurrentIndex(current <= 0 ? pages->count() - 1 : current - 1);
    return true;
  }
  return false;
}

void TabSheetHighLight(QTabWidget* pages) {
  if (!pages) return;
  const bool highlights = IsWinXP();
  QTabBar* bar = pages->tabBar();
  // Goes through all pages, so that the tab highlighted before loses its colour.
  for (int page = 0; page < pages->count(); ++page) {
    // An invalid colour gives the tab the style's own text colour back.
    const bool highlighted = highlights && page == pages->currentIndex();
    bar->setTabTextColor(page, highlighted ? bar->palette().color(QPalette::Highlight) : QColor());
  }
}

void SetFormDefaults(QWidget* form) {
  if (!form) return;
  TFormWalk walk;
  walk.form = form;
  walk.formName = form->objectName();
  walk.mdi = MdiForm();
  walk.isMain = walk.mdi && walk.mdi->window == form;
  // This form keeps the fonts of its controls; the block below gives the form itself only the
  // standard family, leaving its size and style.
  walk.fontFlag = walk.formName == QLatin1String("AstroCalculator") ? 0 : 1;

  // 1. The standard font; the catalogue checks the last message was read.
  SetStandardFont(walk.fontFlag, form, Opt.standardFontSize);
  if (walk.fontFlag == 0 && !Opt.standardFontName.isEmpty()) {
    QFont font = form->font();
    font.setFamily(Opt.standardFontName);
    form->setFont(font);
  }
  CheckExcessMessageLines();
  // 2. Hints.
  walk.showHints = !walk.mdi || (walk.mdi->FShowHints && walk.formName != QLatin1String("ViewDictionary"));
  // 3. The developer sees which form this is.
  if (walk.mdi && walk.mdi->FDebugFlag && Userlevel(1) && !form->windowTitle().contains(walk.formName))
    form->setWindowTitle(form->windowTitle() + QStringLiteral(" <") + walk.formName + QLatin1Char('>'));
  // 4. The form itself.
  SetHint(walk, form);
  SetFormColour(form);
  // 5. Its controls, in creation order.
  MarkGivenKeys(walk);
  // Must follow MarkGivenKeys, or an early control could be given a letter that a later caption
  // claims with "&".
  Walk(walk, form);
  // 6. Size, the kept size and the place of plain dialogs.
  const int formType = form->property("FormType").toInt();
  // The main window and these two form types get fonts, hints and keys, but manage their own size
  // and place.
  if (walk.isMain || formType == 1 || formType == 2) return;
  // A form embedded in another widget is not a window, so it is neither fitted nor moved.
  if (form->windowFlags() & Qt::Window) {
    if (walk.anyControl) SetFormDomain(form, walk.largestPanel, walk.domain);
    const bool ownResize = form->property("qelOwnResize").toBool();
    if (!ownResize && walk.mdi && walk.formName != QLatin1String("MultiMedia") &&
        walk.formName != QLatin1String("BasicEditor")) {
      // Recorded after SetFormDomain, since FixedSizeKeeper will hold the form to exactly these
      // numbers.
      walk.mdi->FFixedSizeForm = form;
      walk.mdi->FFixedSizeWidth = form->width();
      walk.mdi->FFixedSizeHeight = form->height();
      // The property allows one keeper per form, however often the defaults are applied.
      if (!form->property("qelKeepsSize").toBool()) {
        form->setProperty("qelKeepsSize", true);
        new FixedSizeKeeper(form);
      }
    }
    if (walk.formName != QLatin1String("BasicEditor")) {
      CentreForm(form);
      // A form already on screen needs no further centring, and the property prevents a second
      // helper if the defaults run again before the first show.
      if (!form->isVisible() && !form->property("qelCentredUntilShown").toBool()) {
        form->setProperty("qelCentredUntilShown", true);
        new CentredUntilShown(form);
      }
    }
  }
}
