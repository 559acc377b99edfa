#include "shell/ToolBarArea.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include "core/Common.h"
#include "core/EngineSeam.h"
#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/VCL_FM.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "display/Tiling.h"
#include "modules/Common.h"
#include "shell/Desktop.h"
#include "shell/Env.h"
#include "shell/HyperLinks.h"
#include "shell/Icons.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"
#include "shell/MenuActions.h"
#include "shell/ToolBar.h"

namespace {

constexpr int kButtonHeight = 28;
constexpr int kStandardButtons = 12;
constexpr int32_t kButtonExecCaller = 74;
constexpr uint16_t kVirtualKeyTab = 9;

// The fixed buttons from the right edge leftwards, with their icons.
struct TFixedButton {
  const char* name;
  const char* icon;
  const char* caption;  // shown while the icon is missing
};
constexpr TFixedButton kFixed[] = {
    {"CmdFontMinus", "Large-", "A-"},   {"CmdFontPlus", "Large+", "A+"},
    {"CmdTabWindow", "ArrowRt", "Tab"}, {"CmdDefault", "Default", "Def"},
    {"CmdCustomise", "Custom", "Cust"}, {"CmdResetProgram", "Reset", "Reset"},
};
// The order in which message 289 gives the fixed buttons' hints after the
// area's own: Font Plus, Font Minus, Default, Customise, Reset, Tab Window.
constexpr int kHintOrder[] = {1, 0, 3, 4, 5, 2};

QString PlainCaption(QString caption) {
  caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  caption.remove(QLatin1Char('&'));
  return caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// Right clicks reach the tool bar from its buttons and its free part.
class TRightClicks : public QObject {
 public:
  TRightClicks(QObject* parent, std::function<void(QWidget*, int)> onRightClick)
      : QObject(parent), onRightClick_(std::move(onRightClick)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::RightButton) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    onRightClick_(widget, widget->mapToParent(mouse->position().toPoint()).x());
    return true;
  }

 private:
  std::function<void(QWidget*, int)> onRightClick_;
};

}  // namespace

std::vector<QRect> ToolBarButtonPlaces(int count, int rows, int buttonsPerRow, int iconSize, int width) {
  std::vector<QRect> places(static_cast<size_t>(count));
  const bool iconBar = rows == 1;
  const int perRow = iconBar ? count : buttonsPerRow;
  const int w = iconSize + 4;
  int next = 0;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= perRow && next < count; ++column, ++next) {
      if (!iconBar && next >= kStandardButtons) continue;
      int left = (column - 1) * w;
      int buttonWidth = w;
      if (!iconBar) {
        left = (column - 1) * width / buttonsPerRow;
        buttonWidth = column * width / buttonsPerRow - left;
      }
      places[static_cast<size_t>(next)] =
          QRect(left, kButtonHeight * (row - 1) + 1, buttonWidth, kButtonHeight);
    }
  }
  return places;
}

bool IsButtonReconfigurable(int x, int lastButtonWidth, int resetLeft) {
  return 15 * lastButtonWidth <= x && x <= resetLeft;
}

TToolBarArea::TToolBarArea(TMdiForm& main, QWidget* area) : QObject(area), main_(main), area_(area) {
  rightClicks_ = new TRightClicks(this, [this](QWidget* widget, int x) {
    const auto it = std::find(buttons_.begin(), buttons_.end(), widget);
    RightClick(it != buttons_.end() ? static_cast<int>(it - buttons_.begin()) : -1, x);
  });
  area_->installEventFilter(rightClicks_);
  for (size_t i = 0; i < fixed_.size(); ++i) {
    auto* button = new QToolButton(area_);
    button->setObjectName(QLatin1String(kFixed[i].name));
    button->setText(QLatin1String(kFixed[i].caption));
    button->setAutoRaise(true);
    // Shown once the first layout has put it in its place: until then every
    // button would lie at the bar's corner over the others.
    button->hide();
    fixed_[i] = button;
  }
  connect(fixed_[0], &QToolButton::clicked, this, [this]() { ChangeFontSize(-1); });
  connect(fixed_[1], &QToolButton::clicked, this, [this]() { ChangeFontSize(+1); });
  connect(fixed_[2], &QToolButton::clicked, this, [this]() { TabWindow(); });
  connect(fixed_[3], &QToolButton::clicked, this, [this]() { DefaultDesktop(); });
  connect(fixed_[4], &QToolButton::clicked, this,
          [this]() { main_.RunCommand(QStringLiteral("ToolsCustomise")); });
  connect(fixed_[5], &QToolButton::clicked, this, []() { ResetProgram(true); });
  main_.FButtons.clear();
  for (int i = 0; i < kStandardButtons; ++i) FormButtonAdd(i);
}

QToolButton* TToolBarArea::Button(int index) const {
  return index >= 0 && index < ButtonCount() ? buttons_[static_cast<size_t>(index)] : nullptr;
}

QToolButton* TToolBarArea::FixedButton(const QString& name) const {
  for (QToolButton* button : fixed_) {
    if (button->objectName() == name) return button;
  }
  return nullptr;
}

QToolButton* TToolBarArea::MakeButton(int index) {
  auto* button = new QToolButton(area_);
  button->setObjectName(QStringLiteral("UserButton%1").arg(index));
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // Shown by the layout in its place (buttons beyond the standard twelve only
  // with the icon tool bar).
  button->hide();
  button->setProperty("qelButtonIndex", index);
  connect(button, &QToolButton::clicked, this,
          [this, button]() { FXClick(button->property("qelButtonIndex").toInt()); });
  button->installEventFilter(rightClicks_);
  return button;
}

// ---- The buttons ---------------------------------------------------------------------

void TToolBarArea::FormButtonAdd(int index) {
  if (index < 0) return;
  std::vector<TButtons>& records = main_.FButtons;
  if (index >= static_cast<int>(records.size())) records.resize(static_cast<size_t>(index) + 1);
  while (ButtonCount() <= index) buttons_.push_back(MakeButton(ButtonCount()));
  QToolButton* button = buttons_[static_cast<size_t>(index)];
  QFont font = button->font();
  if (!Opt.standardFontName.isEmpty()) font.setFamily(Opt.standardFontName);
  font.setPixelSize(13);
  button->setFont(font);
  TButtons& record = records[static_cast<size_t>(index)];
  if (index < kStandardButtons) {
    record.shortCut = FixedButtonShortCut(index);
    record.hypertext.clear();
  }
}

void TToolBarArea::FormButtonDelete(int index) {
  if (index < kStandardButtons || index >= ButtonCount()) return;
  FormButtonShortCutDelete(index);
  if (index != ButtonCount() - 1) return;
  delete buttons_.back();
  buttons_.pop_back();
  main_.FButtons.resize(buttons_.size());
}

QAction* TToolBarArea::ShortCutItem(int index) const {
  QMenu* menu = main_.MainMenu()->Menu(QStringLiteral("FormButtonShortCuts"));
  for (QAction* item : menu->actions()) {
    if (item->property("qelButtonIndex").toInt() == index) return item;
  }
  return nullptr;
}

void TToolBarArea::FormButtonShortCutAdd(int index) {
  if (index < kStandardButtons || index >= static_cast<int>(main_.FButtons.size())) return;
  QAction* item = ShortCutItem(index);
  if (item == nullptr) {
    QMenu* menu = main_.MainMenu()->Menu(QStringLiteral("FormButtonShortCuts"));
    item = menu->addAction(QString::number(index));
    item->setProperty("qelButtonIndex", index);
    // The menu is hidden; the item works through the main window, in every
    // window of the program.
    main_.addAction(item);
    connect(item, &QAction::triggered, this, [this, item]() {
      const int target = item->property("qelButtonIndex").toInt();
      if (target >= kStandardButtons && target < ButtonCount()) FXClick(target);
    });
  }
  // A button for a menu command leaves its key to that command's item: two
  // actions with one key would make it ambiguous, and it would run neither.
  const TButtons& record = main_.FButtons[static_cast<size_t>(index)];
  main_.MainMenu()->SetShortCut(item, IsMenuItemsSubSet(record.command) ? 0 : record.shortCut, true);
}

void TToolBarArea::FormButtonShortCutDelete(int index) {
  if (index < kStandardButtons) return;
  QMenu* menu = main_.MainMenu()->Menu(QStringLiteral("FormButtonShortCuts"));
  const QList<QAction*> items = menu->actions();
  for (qsizetype i = items.size() - 1; i >= 0; --i) {
    QAction* item = items[i];
    const int tag = item->property("qelButtonIndex").toInt();
    if (tag > index) {
      item->setProperty("qelButtonIndex", tag - 1);
    } else if (tag == index) {
      menu->removeAction(item);
      main_.removeAction(item);
      item->deleteLater();
    }
  }
}

void TToolBarArea::FXClick(int index) {
  if (index < 0 || index >= static_cast<int>(main_.FButtons.size())) return;
  if (!main_.MainMenu()->Item(QStringLiteral("mnuFile"))->isEnabled()) return;
  const uint8_t command = main_.FButtons[static_cast<size_t>(index)].command;
  if (command == miUndefined) {
    ButtonConfigure(index);
  } else if (command == miHypertext) {
    // A link that fails is reported once, here; the program goes on.
    try {
      ButtonExec(index);
    } catch (const std::exception& error) {
      SignalContinue(QString::fromUtf8(error.what()));
    }
  } else if (QAction* item = main_.MainMenu()->Item(command); item != nullptr && item->isEnabled()) {
    RunMenuCommand(main_, command, {Button(index), true});
  }
}

void TToolBarArea::ButtonExec(int index) {
  const QString link = main_.FButtons[static_cast<size_t>(index)].hypertext;
  if (ClassifyOutsideLink(link).kind != TOutsideLinkKind::Web) {
    if (TEngineSelection* engine = EngineSelection())
      (void)engine->SetMdsPtr(VSN, DefaultVersion, 0, kButtonExecCaller);
  }
  (void)FollowHypertextLink(&main_, link, VSN, DefaultVersion);
}

void TToolBarArea::RightClick(int index, int x) {
  const int last = ButtonCount() - 1;
  const int lastWidth = buttons_[static_cast<size_t>(last)]->width();
  const int resetLeft = FixedButton(QStringLiteral("CmdResetProgram"))->x();
  if (index >= 0) {
    if (IsButtonReconfigurable(Button(index)->x(), lastWidth, resetLeft)) {
      ButtonConfigure(index);
      return;
    }
    x = buttons_[static_cast<size_t>(last)]->geometry().right() + 1;
  }
  const int next = ButtonCount();
  if (!main_.FPowerUser) {
    (void)ErrMsgRtn(kErrorOptionNotAvailableInBasicMode, ButtonKeyName(next));
    return;
  }
  if (area_->width() < next * buttons_.front()->width() || !IsButtonReconfigurable(x, lastWidth, resetLeft))
    return;
  FormButtonAdd(next);
  ButtonConfigure(next);
  if (main_.FButtons[static_cast<size_t>(next)].command == miUndefined) {
    FormButtonDelete(next);
  } else {
    main_.FormResize();
  }
}

void TToolBarArea::ButtonConfigure(int index) {
  if (!main_.FPowerUser) {
    (void)ErrMsgRtn(kErrorOptionNotAvailableInBasicMode, ButtonKeyName(index));
    return;
  }
  TToolBar::Configure(main_, *this, index);
}

int TToolBarArea::CarrierOf(uint8_t command, int except) const {
  for (size_t i = 0; i < main_.FButtons.size(); ++i) {
    if (static_cast<int>(i) != except && main_.FButtons[i].command == command) return static_cast<int>(i);
  }
  return -1;
}

QString TToolBarArea::CommandName(uint8_t command) const {
  const QString name = main_.MainMenu()->ButtonCommands().NameOf(command);
  if (!name.isEmpty()) return name;
  const QAction* item = main_.MainMenu()->Item(command);
  return item != nullptr ? PlainCaption(item->text()) : QString();
}

void TToolBarArea::UpdateButton(int index, uint8_t command, const TButtonFields& fields) {
  TMainMenu& menu = *main_.MainMenu();
  if (index < static_cast<int>(main_.FButtons.size()))
    menu.RemoveShortCut(main_.FButtons[static_cast<size_t>(index)].shortCut);
  FormButtonAdd(index);
  TButtons& record = main_.FButtons[static_cast<size_t>(index)];
  if (command == miUndefined) {
    record = TButtons{};
    record.iconName = ButtonKeyName(index);
    if (index < kStandardButtons) record.shortCut = FixedButtonShortCut(index);
    FormButtonShortCutDelete(index);
    RefreshButton(index);
    menu.StandardShortCuts();
    return;
  }
  if (command != miHypertext && CarrierOf(command, index) >= 0) {
    // The command stays on the button that has it.
    if (index >= kStandardButtons) {
      FormButtonDelete(index);
      main_.FormResize();
    } else {
      UpdateButton(index, miUndefined, {});
    }
    return;
  }
  record.iconName = fields.icon.isEmpty() ? ButtonKeyName(index) : fields.icon;
  record.iconKey.clear();
  record.shortCut =
      index < kStandardButtons ? FixedButtonShortCut(index) : TextToShortCut(fields.shortCutText);
  record.hypertext = fields.hypertext.trimmed();
  record.command = record.hypertext.isEmpty() ? command : uint8_t(miHypertext);
  record.hint = record.command == miHypertext ? fields.hint.trimmed() : QString();
  FormButtonShortCutAdd(index);
  RefreshButton(index);
  menu.StandardShortCuts();
}

// A button that runs a menu command is enabled exactly while the command's
// menu item is: it never offers what the menu greys.
void TToolBarArea::FollowMenuItem(int index) {
  QToolButton* button = buttons_[static_cast<size_t>(index)];
  if (menuWatch_.size() < buttons_.size()) menuWatch_.resize(buttons_.size());
  QMetaObject::Connection& watch = menuWatch_[static_cast<size_t>(index)];
  QObject::disconnect(watch);
  const uint8_t command = main_.FButtons[static_cast<size_t>(index)].command;
  QAction* item = IsMenuItemsSubSet(command) ? main_.MainMenu()->Item(command) : nullptr;
  if (item == nullptr) {
    button->setEnabled(true);
    return;
  }
  button->setEnabled(item->isEnabled());
  watch = connect(item, &QAction::changed, button, [button, item] { button->setEnabled(item->isEnabled()); });
}

void TToolBarArea::SetButtonDefaults() {
  for (int index = 0; index < kStandardButtons; ++index) UpdateButton(index, DefaultButtonCommand(index), {});
}

void TToolBarArea::RefreshButtons() {
  for (int index = 0; index < ButtonCount(); ++index) {
    FormButtonAdd(index);
    FormButtonShortCutAdd(index);
    RefreshButton(index);
  }
  main_.MainMenu()->StandardShortCuts();
}

// Caption, hint, icon and menu key of one button from its record. With the
// icon tool bar a button shows its picture and its hint names its key and
// what it does; with the text tool bar it shows both as its caption.
void TToolBarArea::RefreshButton(int index) {
  QToolButton* button = buttons_[static_cast<size_t>(index)];
  TButtons& record = main_.FButtons[static_cast<size_t>(index)];
  FollowMenuItem(index);
  const bool iconBar = main_.FToolBarRows == 1;
  const QString key = ShortCutToText(record.shortCut);
  QString does;
  if (IsMenuItemsSubSet(record.command)) does = CommandName(record.command);
  if (record.command == miHypertext) does = record.hint.isEmpty() ? record.hypertext : record.hint;
  if (does.isEmpty()) {
    // An unassigned button invites the user to give it a command.
    button->setText(QStringLiteral("f") + QString::number(index + 1));
    button->setToolTip(FmtHint(GetMessage(kHintFunctionButton)));
    ClearExcessMessageLines();
    button->setIcon(QIcon());
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAccessibleName(QString());
    return;
  }
  if (iconBar) {
    button->setText(QString());
    button->setToolTip(FmtHint(key + QStringLiteral(" <") + does + QLatin1Char('>')));
    if (!LoadButtonIcon(button, record, main_.FIconSize)) {
      // Without its picture the button names its key.
      button->setText(ButtonKeyName(index));
      button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    } else {
      button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
  } else {
    button->setIcon(QIcon());
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setText(key + QStringLiteral(" - ") + does);
    button->setToolTip(FmtHint(key));
  }
  // A reader names the button by its key and command, hints shown or not.
  button->setAccessibleName(HintAsName(key + QLatin1Char(' ') + does));
  if (!main_.FShowHints) button->setToolTip(QString());
  // The command's menu item carries the key, so that it works like the
  // button from every window.
  if (IsMenuItemsSubSet(record.command) && record.shortCut != 0) {
    main_.MainMenu()->SetShortCut(main_.MainMenu()->Item(record.command), record.shortCut, true);
  }
}

// ---- Layout and the fixed buttons -----------------------------------------------------------

int TToolBarArea::Layout(int width) {
  if (!main_.FShowToolBar) {
    area_->hide();
    return 0;
  }
  const bool iconBar = main_.FToolBarRows == 1;
  const int height = 2 + kButtonHeight * main_.FToolBarRows;
  // The text buttons share the row left of the fixed buttons.
  const int rowWidth = std::max(0, width - height * static_cast<int>(fixed_.size()));
  const std::vector<QRect> places =
      ToolBarButtonPlaces(ButtonCount(), main_.FToolBarRows, main_.FButtonsPerRow, main_.FIconSize, rowWidth);
  for (int i = 0; i < ButtonCount(); ++i) {
    QToolButton* button = buttons_[static_cast<size_t>(i)];
    const QRect& place = places[static_cast<size_t>(i)];
    button->setVisible(!place.isEmpty() && (iconBar || i < kStandardButtons));
    if (!place.isEmpty()) button->setGeometry(place);
    button->setIconSize(QSize(main_.FIconSize, main_.FIconSize));
  }
  // The fixed buttons are squares of the bar's height at the right edge.
  for (size_t i = 0; i < fixed_.size(); ++i) {
    fixed_[i]->setGeometry(width - height * static_cast<int>(i + 1), 0, height, height);
    fixed_[i]->show();
    fixed_[i]->setIconSize(QSize(24, 24));
    if (fixed_[i]->icon().isNull())
      (void)LoadFixedIcon(fixed_[i], QLatin1String(kFixed[i].icon), i == 2 ? 16 : 24);
    if (!fixed_[i]->icon().isNull()) fixed_[i]->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
  area_->setGeometry(0, 0, width, height);
  area_->show();
  return height;
}

void TToolBarArea::LoadHints() {
  area_->setToolTip(FmtHint(GetMessage(kHintDisplayFonts)));
  for (const int index : kHintOrder) fixed_[static_cast<size_t>(index)]->setToolTip(FmtHint(GetMessage(0)));
  ClearExcessMessageLines();
}

void TToolBarArea::ChangeFontSize(int delta) {
  Opt.fontSize = std::clamp(Opt.fontSize + delta, kTextSizeMinimum, kTextSizeMaximum);
  SetDefaultWindowFontSize();
  SetFormDefaults(&main_);
  main_.update();
  main_.SaveCurrentDesktop();
  MdiRefresh((1u << ctXRF) | (1u << ctSCH) | (1u << ctVSN) | (1u << ctNTS));
}

void TToolBarArea::DefaultDesktop() {
  QToolButton* button = FixedButton(QStringLiteral("CmdDefault"));
  button->setEnabled(false);
  // What the Manage Desktop dialog's Load Default does: the current desktop
  // is saved, and the default desktop rebuilt and loaded.
  RestoreDefaultDesktop(true);
  button->setEnabled(true);
}

void TToolBarArea::TabWindow() {
  // Ctrl+Tab goes to the active text window, whose key handler brings the
  // next window forward and makes it the active one.
  TMdiChild* active = GetActiveChild();
  if (active == nullptr || active->Closed) return;
  uint16_t key = kVirtualKeyTab;
  active->FormKeyDown(key, ssCtrl, false);
}
