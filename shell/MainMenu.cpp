/*
 * Builds the main menu from a table of item definitions and keeps its items reachable by name and
 * by command value. A chosen command leaves through the run function under its item's name.
 * MenuInit clears the short cuts of the commands it checks, so StandardShortCuts has to come after
 * it. A short cut is kept twice, as the key sequence Qt acts on and as a number in a property, and
 * searches use the number; setting one through SetShortCut keeps the two in step.
 */
#include "shell/MainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>

#include "core/Common.h"
#include "core/IoLib.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "core/WinSysGui.h"

namespace {

// The property that keeps an item's key as the tool bar stores it.
constexpr char kShortCutProperty[] = "qelShortCut";

// Topics that two commands share by design: the later command of each pair.
bool SharesItsHelpTopic(const QString& name) {
  return name == QLatin1String("EditModule") || name == QLatin1String("SearchForWord") ||
         name == QLatin1String("LibraryIndicies") || name == QLatin1String("ViewPassage");
}

// Items a power user sees and nobody else.
constexpr const char* kPowerUserItems[] = {"ImportModule",
                                           "ImportVerseList",
                                           "ExportModule",
                                           "ExportVerseList",
                                           "EditModule",
                                           "EditTextFile",
                                           "EditVerseList",
                                           "EditModuleCheck",
                                           "EditCompileModule",
                                           "ViewDefinition",
                                           "ToolsUserMaterialTools",
                                           "ToolsCreateUserMaterial",
                                           "ToolsReconfigureSystem",
                                           "ToolsCalendar",
                                           "ToolsAstroCalendar",
                                           "ToolsDirectoryBackup",
                                           "WindowTileSingleWindow",
                                           "WindowTileCustomCascade",
                                           "WindowArrangeIcons"};

}  // namespace

// The low byte holds the key and the bits above it the modifiers. A key without a Qt counterpart
// gives an empty sequence, whatever its modifiers.
QKeySequence KeySequenceOf(TShortCut shortCut) {
  const int key = QtKeyOf(shortCut & 0xFF);
  if (key == 0) return {};
  Qt::KeyboardModifiers modifiers;
  if (shortCut & scShift) modifiers |= Qt::ShiftModifier;
  if (shortCut & scCtrl) modifiers |= Qt::ControlModifier;
  if (shortCut & scAlt) modifiers |= Qt::AltModifier;
  return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

TShortCut ShortCutOf(const QKeySequence& sequence) {
  if (sequence.isEmpty()) return 0;
  // Only the first combination of a sequence counts: Ctrl+K, Ctrl+C comes back as Ctrl+K.
  // Modifiers other than Shift, Ctrl and Alt are lost.
  const QKeyCombination combination = sequence[0];
  const int key = VirtualKeyOf(combination.key());
  if (key == 0) return 0;
  TShortCut shortCut = static_cast<TShortCut>(key);
  const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
  if (modifiers & Qt::ShiftModifier) shortCut |= scShift;
  if (modifiers & Qt::ControlModifier) shortCut |= scCtrl;
  if (modifiers & Qt::AltModifier) shortCut |= scAlt;
  return shortCut;
}

TMainMenu::TMainMenu(QMenuBar* bar, std::function<void(const QString& name)> run)
    : QObject(bar), bar_(bar), run_(std::move(run)) {
  helpTopics_.fill(-1);
  for (const TMenuItemDef& def : MainMenuItems()) {
    const QString name = QLatin1String(def.name);
    const QString caption = QLatin1String(def.caption);
    // at throws for an unknown name, so the table must list a submenu before the items inside it.
    // Only submenus may have an empty parent, since the other kinds use the pointer directly.
    QMenu* parent = def.parent[0] == '\0' ? nullptr : menus_.at(QLatin1String(def.parent));
    QAction* action = nullptr;
    if (def.kind == kSubMenu) {
      QMenu* menu = parent != nullptr ? parent->addMenu(caption) : bar_->addMenu(caption);
      menu->setObjectName(name);
      menus_[name] = menu;
      action = menu->menuAction();
    } else if (def.kind == kSeparator) {
      action = parent->addSeparator();
    } else {
      action = parent->addAction(caption);
      action->setCheckable(def.checkable);
      // setChecked does not emit triggered, so neither this call nor the one in the handler below
      // runs a command. When an unchecked item is chosen, Qt checks it first, the handler unchecks
      // it again, and run_ sees it unchecked.
      action->setChecked(def.checked);
      // A command sees its item's check as it was before the choice: the
      // handlers invert it themselves, as they must when the tool bar runs
      // them.
      connect(action, &QAction::triggered, this, [this, action, name]() {
        if (action->isCheckable()) action->setChecked(!action->isChecked());
        if (run_) run_(name);
      });
    }
    action->setObjectName(name);
    if (def.hidden) action->setVisible(false);
    items_[name] = action;
    order_ << action;
    // The test guards the array index; items with values outside the set can be found by name
    // only.
    if (IsMenuItemsSubSet(def.value)) byValue_[def.value] = action;
  }
}

QAction* TMainMenu::Item(const QString& name) const {
  const auto it = items_.find(name);
  return it != items_.end() ? it->second : nullptr;
}

QAction* TMainMenu::Item(int value) const {
  return IsMenuItemsSubSet(value) ? byValue_[static_cast<size_t>(value)] : nullptr;
}

QMenu* TMainMenu::Menu(const QString& name) const {
  const auto it = menus_.find(name);
  return it != menus_.end() ? it->second : nullptr;
}

QList<QAction*> TMainMenu::Items() const {
  return order_;
}

QStringList TMainMenu::MenuInit(const std::function<bool(const QString& name)>& hasAction) {
  QStringList reports;
  std::array<QString, kHelpTopicCount> topicUsers;
  auto report = [&reports](const QString& text) {
    reports << text;
    (void)MessageBox(text, mtError, 0, QStringLiteral("Menus"));
  };
  for (int value = kFirstMenuCommand; value <= kLastMenuCommand; ++value) {
    if (IsReservedMenuValue(value)) continue;
    QAction* item = byValue_[static_cast<size_t>(value)];
    if (item == nullptr)
      Signal(QStringLiteral("Lumvera:MenuInit - Undefined MenuItem ") + QString::number(value));
    const QString name = item->objectName();
    // This takes away any short cut set earlier, so short cuts are to be given out after this
    // method has run.
    SetShortCut(item, 0, false);
    const TMenuItemDef* def = FindMenuItemDef(name);
    const int topic = def != nullptr ? def->help : -1;
    helpTopics_[static_cast<size_t>(value)] = topic;
    const bool subMenu = item->menu() != nullptr;
    // A submenu opens by itself and needs no handler. An empty hasAction counts as no handler at
    // all, so every other item checked is then reported.
    if (!subMenu && !(hasAction && hasAction(name)))
      report(QStringLiteral("Missing OnClick Handler for ") + name);
    // Names starting with "mnu" have their topic recorded above but skip the help checks.
    if (name.startsWith(QLatin1String("mnu"))) continue;
    // Topic 0 is accepted for the table of contents alone. An item reported here still goes
    // through the duplicate check, so it can be reported twice.
    if (topic == 0 && name != QLatin1String("HelpTableOfContents")) {
      report(QStringLiteral("Undefined MenuItem Help ") + name);
    }
    if (topic < 0 || topic >= kHelpTopicCount) continue;
    QString& user = topicUsers[static_cast<size_t>(topic)];
    // The first user of a topic stays on record. If A, B and C all have topic 40, B and C are each
    // reported against A, unless their names are among those allowed to share.
    if (!user.isEmpty() && !SharesItsHelpTopic(name)) {
      report(QStringLiteral("Duplicate MenuItem Help ") + name + QStringLiteral(" With ") + user);
    }
    if (user.isEmpty()) user = name;
  }
  return reports;
}

int TMainMenu::HelpTopic(int value) const {
  return IsMenuItemsSubSet(value) ? helpTopics_[static_cast<size_t>(value)] : -1;
}

bool TMainMenu::MenuTitleLoad() {
  (void)GetMessage(kFormLumveraBibleParentForm);  // the main window's caption
  QStringList lines;
  // One line is read for every value in the range, reserved ones included, so that line and value
  // stay in step.
  for (int value = kFirstMenuCommand; value <= kLastMenuCommand; ++value) lines << GetMessage(0);
  ClearExcessMessageLines();
  const std::optional<TMenuTitles> titles = ParseMenuTitles(lines);
  // The captions are set only after all lines have been parsed, so a failed parse leaves every
  // caption as it was.
  if (!titles) {
    ShutDownProgram();
    return false;
  }
  for (int value = kFirstMenuCommand; value <= kLastMenuCommand; ++value) {
    // A value without an item is passed over; its line has already been read, so the captions
    // after it do not shift.
    if (QAction* item = Item(value))
      SetCaptionForMenuItem(item, titles->captions[static_cast<size_t>(value)]);
  }
  buttonCommands_ = titles->buttonCommands;
  return true;
}

void TMainMenu::SetShortCut(QAction* item, TShortCut shortCut, bool everyWindow) {
  // Null is accepted so that callers can pass on what Item returns for an unknown name.
  if (item == nullptr) return;
  item->setProperty(kShortCutProperty, static_cast<int>(shortCut));
  item->setShortcut(KeySequenceOf(shortCut));
  item->setShortcutContext(everyWindow ? Qt::ApplicationShortcut : Qt::WindowShortcut);
}

QAction* TMainMenu::ItemWithShortCut(TShortCut shortCut) const {
  // An action that never had the property reads as 0, so a search for 0 would match the first such
  // action.
  if (shortCut == 0) return nullptr;
  // The search covers every action under the window, not just those of the menu, so a short cut
  // held elsewhere in the window is found too.
  for (QAction* item : bar_->window()->findChildren<QAction*>()) {
    if (item->property(kShortCutProperty).toInt() == shortCut) return item;
  }
  return nullptr;
}

// Each round sets the found item's property to 0, so the search cannot return it again and the
// loop ends when no holder is left.
void TMainMenu::RemoveShortCut(TShortCut shortCut) {
  while (QAction* item = ItemWithShortCut(shortCut)) SetShortCut(item, 0, false);
}

void TMainMenu::StandardShortCuts() {
  // kVkF1 + 3 is F4, so FileExit gets Alt+F4.
  const std::pair<const char*, TShortCut> kStandard[] = {
      {"FileExit", static_cast<TShortCut>(scAlt | (kVkF1 + 3))},
      {"EditCut", static_cast<TShortCut>(scCtrl | 'X')},
      {"EditCopy", static_cast<TShortCut>(scCtrl | 'C')},
      {"EditPaste", static_cast<TShortCut>(scCtrl | 'V')}};
  for (const auto& [name, shortCut] : kStandard) {
    // Earlier holders lose the key first, because Qt treats a key shared by two active actions as
    // ambiguous and triggers neither.
    RemoveShortCut(shortCut);
    SetShortCut(Item(QLatin1String(name)), shortCut, false);
  }
}

void TMainMenu::SetPowerUserOptions(bool powerUser) {
  for (const char* name : kPowerUserItems) {
    // A name the menu does not have is skipped.
    if (QAction* item = Item(QLatin1String(name))) item->setVisible(powerUser);
  }
  if (QAction* item = Item(QStringLiteral("ToolsDeleteFilesFromDisk"))) {
    // This item does not depend on powerUser: it shows only while the file is absent from the user
    // data folder.
    item->setVisible(!File_Exists(UDPath + QStringLiteral("GrkHeb.Txt")));
  }
  if (QAction* item = Item(QStringLiteral("ToolsDiagnosticsHelpTest"))) item->setVisible(Userlevel(1));
}

// Of the mail items only ProcessBooks can be shown again, and the mailing menu follows it, so the
// menu appears only when both arguments are True. With bookkeeping on but no accounting path, the
// captions are still loaded, then ProcessBooks is hidden again and both it and the menu end up
// hidden and disabled.
void TMainMenu::CustomInit(bool bookkeeping, bool accountingPathSet) {
  static const char* const kMailItems[] = {"MailOrders",  "MailInventory", "MailIndex",
                                           "MailPrinter", "MailConfigure", "ProcessBooks"};
  // Every name in the list must exist in the menu, since the result of Item is used without a
  // test.
  for (const char* name : kMailItems) Item(QLatin1String(name))->setVisible(false);
  QAction* books = Item(QStringLiteral("ProcessBooks"));
  QAction* mailing = Item(QStringLiteral("mnuMailing"));
  books->setVisible(bookkeeping);
  if (bookkeeping) {
    SetCaptionForMenuItem(mailing, GetMessage(kFormMailCustomMailSystem));
    // Each call takes the next message line, so the order of kMailItems has to match the order of
    // the messages.
    for (const char* name : kMailItems) SetCaptionForMenuItem(Item(QLatin1String(name)), GetMessage(0));
    ClearExcessMessageLines();
    books->setVisible(accountingPathSet);
  }
  mailing->setVisible(books->isVisible());
  mailing->setEnabled(mailing->isVisible());
  books->setEnabled(mailing->isVisible());
}
