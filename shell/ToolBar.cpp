/*
 * Runs the dialog that edits one tool bar button, from the stored record to the stored result.
 * Configure builds the form, FormInit picks the button and loads its text fields, and ShowRoutine
 * fills the icon and command lists and selects what the record holds. From then on the selection
 * handlers keep the preview, the text fields and the OK button in step. The click handlers hand
 * the outcome to the tool bar area, which is the one place where a button changes. FormInit has to
 * run before the form is shown, since every handler works on the index it sets.
 */
#include "shell/ToolBar.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "core/FormDefaults.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/VCL_FM.h"
#include "core/WinSysGui.h"
#include "modules/Common.h"
#include "shell/Icons.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"
#include "shell/MenuCommands.h"
#include "shell/ToolBarArea.h"

namespace {

// Indexes 0 to 11 are the standard buttons, so index 12 is the first with fields the user may
// edit.
constexpr int kStandardButtons = 12;
constexpr uint8_t kHelpButton = 13;
// The shift state is a bit mask, so held keys add up: Shift with Ctrl is 1 + 4 = 5.
constexpr int kShiftKeyState = 1;
constexpr int kCtrlKeyState = 4;
constexpr int kAltKeyState = 2;

// The low byte carries the key and the flags are added above it. Key 0x74 with state 5 gives 0x74
// with scShift and scCtrl set.
TShortCut ShortCutOfState(int virtualKey, int shiftState) {
  TShortCut shortCut = static_cast<TShortCut>(virtualKey & 0xFF);
  if (shiftState & kShiftKeyState) shortCut |= scShift;
  if (shiftState & kCtrlKeyState) shortCut |= scCtrl;
  if (shiftState & kAltKeyState) shortCut |= scAlt;
  return shortCut;
}

}  // namespace

QString ShortCutFieldText(int virtualKey, int shiftState) {
  // Alt counts as an addition, not on its own: state 2 masks to 0 and is refused, while state 6
  // (Ctrl and Alt) passes because the Ctrl bit remains.
  if ((shiftState & (kShiftKeyState | kCtrlKeyState)) == 0) return QString();
  const QString text = ShortCutToText(ShortCutOfState(virtualKey, shiftState));
  return text.size() <= 1 ? QString() : text;
}

bool ConfigureButtonCanConfirm(bool commandChosen, const QString& hypertext, bool iconChosen) {
  // Blanks do not count as a hypertext, and OkClick trims in the same way before it stores one.
  return (commandChosen || !hypertext.trimmed().isEmpty()) && iconChosen;
}

// The form owns its widgets through Qt parenting, but holds main and toolBar by reference, so both
// must outlive it.
TToolBar::TToolBar(TMdiForm& main, TToolBarArea& toolBar) : TForm(&main), main_(main), toolBar_(toolBar) {
  setObjectName(QStringLiteral("ToolBar"));
  setWindowTitle(QStringLiteral("Configure Button"));
  preview_ = new QToolButton(this);
  preview_->setObjectName(QStringLiteral("ButtonIcon"));
  preview_->setIconSize(QSize(24, 24));
  preview_->setFixedSize(36, 36);
  // It only shows the chosen icon: Tab passes it by.
  preview_->setFocusPolicy(Qt::NoFocus);
  icons_ = new QListWidget(this);
  icons_->setObjectName(QStringLiteral("ButtonIcons"));
  iconsLabel_ = new TStaticText(QStringLiteral("&Icons:"), this);
  iconsLabel_->setObjectName(QStringLiteral("ButtonIconLab"));
  commands_ = new QListWidget(this);
  commands_->setObjectName(QStringLiteral("MenuList"));
  commandsLabel_ = new TStaticText(QStringLiteral("C&ommands:"), this);
  commandsLabel_->setObjectName(QStringLiteral("MenuListLab"));
  shortCut_ = new QLineEdit(this);
  shortCut_->setObjectName(QStringLiteral("ShortCutKey"));
  shortCutLabel_ = new TStaticText(QStringLiteral("&Short cut:"), this);
  shortCutLabel_->setObjectName(QStringLiteral("ShortCutKeyLab"));
  hypertext_ = new QLineEdit(this);
  hypertext_->setObjectName(QStringLiteral("HyperText"));
  hypertextLabel_ = new TStaticText(QStringLiteral("H&ypertext:"), this);
  hypertextLabel_->setObjectName(QStringLiteral("HyperTextLab"));
  hint_ = new QLineEdit(this);
  hint_->setObjectName(QStringLiteral("ButtonHintText"));
  hintLabel_ = new TStaticText(QStringLiteral("Hi&nt:"), this);
  hintLabel_->setObjectName(QStringLiteral("ButtonHintTextLab"));
  const auto makeButton = [this](const char* name, const QString& caption) {
    return DialogButton(this, name, caption);
  };
  const TMdiLink& link = main_;
  ok_ = makeButton("CmdOK", link.FButtonCaptions[bcOK]);
  exit_ = makeButton("CmdExit", link.FButtonCaptions[bcExit]);
  help_ = makeButton("CmdHelp", link.FButtonCaptions[bcHelp]);
  default_ = makeButton("CmdDefault", QStringLiteral("&Restore Default"));
  delete_ = makeButton("CmdDelete", QStringLiteral("&Delete Button"));
  clear_ = makeButton("CmdClear", QStringLiteral("C&lear"));

  auto* grid = new QGridLayout(this);
  grid->addWidget(iconsLabel_, 0, 0);
  grid->addWidget(commandsLabel_, 0, 1);
  grid->addWidget(icons_, 1, 0);
  grid->addWidget(commands_, 1, 1);
  grid->addWidget(preview_, 1, 2, Qt::AlignTop);
  grid->addWidget(shortCutLabel_, 2, 0);
  grid->addWidget(shortCut_, 2, 1);
  grid->addWidget(hypertextLabel_, 3, 0);
  grid->addWidget(hypertext_, 3, 1);
  grid->addWidget(hintLabel_, 4, 0);
  grid->addWidget(hint_, 4, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {ok_, exit_, help_, default_, delete_, clear_}) buttons->addWidget(button);
  grid->addLayout(buttons, 5, 0, 1, 3);
  resize(560, 420);

  shortCut_->installEventFilter(this);
  hypertext_->installEventFilter(this);
  // The row signals also fire when code changes the row, which is why ShowRoutine blocks them
  // while it fills the lists.
  connect(icons_, &QListWidget::currentRowChanged, this, [this] { IconChosen(); });
  connect(commands_, &QListWidget::currentRowChanged, this, [this] { CommandChosen(); });
  connect(hypertext_, &QLineEdit::editingFinished, this, [this] { UpdateOk(); });
  connect(ok_, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(exit_, &QPushButton::clicked, this, &QWidget::close);
  connect(help_, &QPushButton::clicked, this, [] { TB_Help(kHelpButton); });
  connect(delete_, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(clear_, &QPushButton::clicked, this, [this] { ClearClick(); });
  connect(default_, &QPushButton::clicked, this, [this] { DefaultClick(true); });
  SetFormDefaults(this);
}

void TToolBar::Configure(TMdiForm& main, TToolBarArea& toolBar, int index) {
  auto* dialog = new TToolBar(main, toolBar);
  // Until this call index_ is 0, so a form shown without it would edit the first button.
  dialog->FormInit(index, false);
  (void)ShowForm(dialog);
}

// The index must be a valid position in FButtons; it is not checked here.
void TToolBar::FormInit(int index, bool restoreDefault) {
  index_ = index;
  const bool standard = index < kStandardButtons;
  default_->setEnabled(standard);
  for (QLineEdit* field : {shortCut_, hypertext_, hint_}) field->setEnabled(!standard);
  const TButtons& record = main_.FButtons[static_cast<size_t>(index)];
  shortCut_->setText(ShortCutToText(record.shortCut));
  hypertext_->setText(record.hypertext);
  hint_->setText(record.hint);
  // The standard command is stored before ShowRoutine reads the record, so the lists come up with
  // the restored command selected.
  if (restoreDefault) DefaultClick(false);
  ShowRoutine();
}

QString TToolBar::ButtonCaption() const {
  return ButtonKeyName(index_);
}

void TToolBar::ShowRoutine() {
  // This call opens the form's message, and each GetMessage(0) below takes its next line. The
  // order of the captions must therefore follow the message file.
  setWindowTitle(GetMessage(kFormConfigureFunctionKey) + QLatin1Char(' ') + ButtonCaption());
  SetCaptionForButton(delete_, GetMessage(0));
  SetCaptionForButton(default_, GetMessage(0));
  SetCaptionForLabel(iconsLabel_, GetMessage(0), icons_);
  SetCaptionForLabel(commandsLabel_, GetMessage(0), commands_);
  SetCaptionForLabel(shortCutLabel_, GetMessage(0), shortCut_);
  SetCaptionForLabel(hypertextLabel_, GetMessage(0), hypertext_);
  SetCaptionForLabel(hintLabel_, GetMessage(0), hint_);
  SetCaptionForButton(clear_, GetMessage(0));
  ClearExcessMessageLines();

  const TButtons& record = main_.FButtons[static_cast<size_t>(index_)];
  // Without the blockers, selecting the stored command would run CommandChosen, which empties and
  // disables the hint and hypertext fields. They last to the end of the method, so IconChosen and
  // UpdateOk are called directly there.
  QSignalBlocker blockIcons(icons_);
  QSignalBlocker blockCommands(commands_);
  icons_->clear();
  icons_->addItems(ToolBarIconNames());
  icons_->setVisible(icons_->count() > 0);
  iconsLabel_->setVisible(icons_->count() > 0);
  // MatchFixedString ignores case. An icon name that is not in the list leaves no icon selected.
  const QList<QListWidgetItem*> icon = icons_->findItems(record.iconName, Qt::MatchFixedString);
  icons_->setCurrentItem(icon.isEmpty() ? nullptr : icon.first());

  commands_->clear();
  const TButtonCommandList& offered = main_.MainMenu()->ButtonCommands();
  for (size_t i = 0; i < offered.commands.size(); ++i) {
    auto* item = new QListWidgetItem(offered.names[static_cast<qsizetype>(i)], commands_);
    // Sorting moves the rows, so the command number travels with its item; a row cannot be used as
    // an index into the offered commands.
    item->setData(Qt::UserRole, offered.commands[i]);
  }
  commands_->sortItems();
  // A record whose command is not offered keeps no row selected, and ChosenCommand then returns 0.
  commands_->setCurrentRow(-1);
  for (int row = 0; row < commands_->count(); ++row) {
    if (commands_->item(row)->data(Qt::UserRole).toInt() == record.command) commands_->setCurrentRow(row);
  }
  const bool menuCommand = IsMenuItemsSubSet(record.command);
  for (QWidget* widget : {static_cast<QWidget*>(hint_), static_cast<QWidget*>(hintLabel_),
                          static_cast<QWidget*>(hypertext_), static_cast<QWidget*>(hypertextLabel_)}) {
    widget->setVisible(!menuCommand);
  }
  // Just the last button beyond the standard ones can be deleted, so no other button changes its
  // index. With 15 buttons that is index 14.
  delete_->setEnabled(index_ >= kStandardButtons && index_ == toolBar_.ButtonCount() - 1);
  IconChosen();
  UpdateOk();
}

// 0 means that no command is chosen; UpdateOk, the event filter and OkClick rely on it.
uint8_t TToolBar::ChosenCommand() const {
  const QListWidgetItem* item = commands_->currentItem();
  return item != nullptr ? static_cast<uint8_t>(item->data(Qt::UserRole).toInt()) : uint8_t(0);
}

QString TToolBar::ChosenIcon() const {
  const QListWidgetItem* item = icons_->currentItem();
  return item != nullptr ? item->text() : QString();
}

void TToolBar::IconChosen() {
  QIcon glyph;
  // A missing or unloadable icon blanks the preview, so the picture of an earlier choice does not
  // linger.
  if (!ChosenIcon().isEmpty() && LoadGraphicIntoGlyph(glyph, ChosenIcon(), 24, QString()))
    preview_->setIcon(glyph);
  else
    preview_->setIcon(QIcon());
  UpdateOk();
}

void TToolBar::CommandChosen() {
  // A list that loses its selection must not wipe the text fields.
  if (commands_->currentItem() == nullptr) return;
  // The first icon is taken when none is chosen, as OK needs one as well as a command.
  if (icons_->currentItem() == nullptr && icons_->count() > 0) icons_->setCurrentRow(0);
  // A command and a hypertext exclude each other, so choosing a command drops what was typed.
  hint_->clear();
  hypertext_->clear();
  hint_->setEnabled(false);
  hypertext_->setEnabled(false);
  UpdateOk();
}

void TToolBar::UpdateOk() {
  ok_->setEnabled(
      ConfigureButtonCanConfirm(ChosenCommand() != 0, hypertext_->text(), !ChosenIcon().isEmpty()));
}

bool TToolBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const int virtualKey = VirtualKeyOf(key->key());
    const int shiftState = ShiftStateOf(key->modifiers());
    // Tab and Shift+Tab move on to the next control as in any other field, so
    // that the field can be left without a mouse.
    const bool movesFocus = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
                            (key->modifiers() & Qt::ControlModifier) == 0;
    if (watched == shortCut_ && !movesFocus) {
      // The key itself never reaches the field: the field shows its name.
      shortCut_->setText(ShortCutFieldText(virtualKey, shiftState));
      return true;
    }
    if (watched == hypertext_) {
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        THT item;
        // Enter enables OK once the link parses, and is consumed either way so that it goes no
        // further than this field.
        if (HTPARSE(hypertext_->text().trimmed(), item, VSN, DefaultVersion, -1)) UpdateOk();
        return true;
      }
      // Typing makes the link unchecked again, so OK stays off until Enter parses it or leaving
      // the field runs UpdateOk. With a command chosen, OK does not depend on this text.
      if (ChosenCommand() == 0) ok_->setEnabled(false);
    }
  }
  return TForm::eventFilter(watched, event);
}

void TToolBar::FormKeyDown(int& key, int shiftState) {
  // Keys pressed in the short-cut field are input, not form keys; 27 (Escape) alone still reaches
  // the form's handling.
  if (QApplication::focusWidget() == shortCut_ && key != 27) return;
  VBFormKeyDown(ok_, exit_, help_, key, shiftState);
}

void TToolBar::OkClick() {
  // Answering no closes the dialog and leaves the button as it was.
  if (!QueryMessage(kQueryRedefineFunctionKey, QLatin1Char(' ') + ButtonCaption())) {
    close();
    return;
  }
  const TButtonFields fields{ChosenIcon(), shortCut_->text(), hypertext_->text(), hint_->text()};
  // A chosen command takes precedence. Without one the button becomes a hypertext button, and an
  // empty link keeps the dialog open with OK disabled.
  if (ChosenCommand() == 0) {
    if (hypertext_->text().trimmed().isEmpty()) {
      ok_->setEnabled(false);
      return;
    }
    toolBar_.UpdateButton(index_, miHypertext, fields);
  } else {
    toolBar_.UpdateButton(index_, ChosenCommand(), fields);
  }
  close();
}

void TToolBar::DeleteClick() {
  if (!QueryMessage(kQueryRedefineFunctionKey, QLatin1Char('"') + ButtonCaption() + QLatin1Char('"'))) return;
  if (index_ >= kStandardButtons) {
    // The short cut is read from the record, so it has to leave the menu before the record is
    // deleted. The resize afterwards lays the window out for the shorter bar.
    main_.MainMenu()->RemoveShortCut(main_.FButtons[static_cast<size_t>(index_)].shortCut);
    toolBar_.FormButtonDelete(index_);
    main_.FormResize();
  } else {
    toolBar_.UpdateButton(index_, miUndefined, {});
  }
  close();
}

void TToolBar::ClearClick() {
  // Clearing keeps the button in its place with no command. The old key is removed first, because
  // the update below passes empty fields.
  if (index_ >= kStandardButtons)
    main_.MainMenu()->RemoveShortCut(main_.FButtons[static_cast<size_t>(index_)].shortCut);
  toolBar_.UpdateButton(index_, miUndefined, {});
  close();
}

void TToolBar::DefaultClick(bool closeAfter) {
  // Dropping the row runs IconChosen when an icon was selected, which blanks the preview and turns
  // OK off.
  icons_->setCurrentRow(-1);
  toolBar_.UpdateButton(index_, DefaultButtonCommand(index_), {});
  // FormInit passes false because it still has to fill the form; the button's own click passes
  // true.
  if (closeAfter) close();
}
