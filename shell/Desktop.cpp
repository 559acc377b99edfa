#include "shell/Desktop.h"

#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/VB.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "modules/BibleCtl.h"
#include "modules/DLLNotes.h"
#include "platform/PathResolver.h"
#include "shell/Env.h"
#include "shell/MdiForm.h"

namespace {

bool desktopLoading = false;

const QStringList kDefaultCommentaries = {QStringLiteral("Penrow"),  QStringLiteral("Wistane"),
                                          QStringLiteral("Ostrel"),  QStringLiteral("Halvur"),
                                          QStringLiteral("Quentor"), QStringLiteral("Selvath")};

bool HasUsrExtension(const QString& name) {
  return QFileInfo(name).suffix().compare(QLatin1String("Usr"), Qt::CaseInsensitive) == 0;
}

// A desktop's name is the name of its file in the Desktops folder, never a
// path: a delimiter typed into it ("Study 1/2", "../Old") would put the file
// into another folder, even outside the user data folder. The delimiters
// take the forbidden characters' replacement as the other forbidden
// characters do.
QString DesktopFileName(const QString& typed) {
  QString name = typed;
  for (QChar& ch : name) {
    if (ch == QLatin1Char('/') || ch == QLatin1Char('\\')) ch = QLatin1Char('_');
  }
  return CreateValidFileName(name);
}

}  // namespace

QString GetDeskTopPath(const QString& name) {
  QString path = UDPath + QStringLiteral("Desktops") + PathDelimiter + name;
  if (CompareFileName(name, kDailyDesktopFile) != 0 && CompareFileName(name, QStringLiteral("*.Usr")) != 0 &&
      !HasUsrExtension(name)) {
    path += QStringLiteral(".Usr");
  }
  return path;
}

bool IsValidDeskTopFileName(const QString& name) {
  return HasUsrExtension(name) ||
         CompareFileName(QFileInfo(name).fileName(), QStringLiteral("Desktop.Idt")) == 0;
}

bool IsDailyDesktop(const QString& name) {
  QStringList lines;
  if (!LoadFromFile(lines, GetDeskTopPath(name)) || lines.size() < 2) return false;
  return SysSameText(lines[1], QStringLiteral("DeskTop=") + ExtractFilePrefix(name));
}

bool IsDesktopLoading() {
  return desktopLoading;
}
void SetDesktopLoading(bool on) {
  desktopLoading = on;
}

void SetFocusForDesktop() {
  TMdiChild* target = FindChild(ctVSN, ctVSN, NoteTypeBit(VSN), false);
  int32_t cursor = 0;
  TMdiChild* window = nullptr;
  while (target == nullptr && GetChild(cursor, window)) {
    if (!window->isMinimized()) target = window;
  }
  if (target != nullptr) (void)SysPostMessage(target, CM_SetChildFocus, 0, 0);
}

bool CreateNewDesktop() {
  TMdiForm* main = MdiFormWindow();
  if (main == nullptr || !IsDefaultDesktop(main->FDesktopTitle) || !QueryMessage(kQueryCreateNewDesktop))
    return false;
  Doevents();
  auto* dialog = new TDeskTops(main);
  dialog->FormInit(TDeskTops::pgCreate);
  (void)ShowForm(dialog);
  return true;
}

void LoadDesktopCompletion() {
  desktopLoading = false;
  TMdiForm* main = MdiFormWindow();
  if (main != nullptr && main->FReady) (void)SysPostMessage(main, CM_SetChildrenVisibleMsg, 0, 0);
}

void LoadDesktop(const QString& name, bool merge) {
  TMdiForm* main = MdiFormWindow();
  if (main == nullptr || IsDesktopLoading()) return;
  const QString previous = main->FDesktopTitle;
  if (name != main->FDesktopTitle) {
    const QString current = GetDeskTopPath(main->FDesktopTitle);
    if (!IsFileReadOnly(current)) EnvDeskTopSave(current);
    main->FDesktopTitle = name;
  }
  const QString path = GetDeskTopPath(main->FDesktopTitle);
  if (IsFileReadOnly(path) && !QueryMessage(kQueryDeskTopLocked, main->FDesktopTitle)) {
    // The windows on the screen are still those of the desktop the reader
    // was in: it stays the current one, or their changes would go to the
    // locked file at the end, which refuses them.
    main->FDesktopTitle = previous;
    return;
  }
  main->FStarted = false;
  EnvDeskTopLoad(path, merge);
  main->FStarted = true;
  SetButtons();
  main->FormResize();
  if (BibleCtl) BibleCtl->SetSystemInfo();
  LoadDesktopCompletion();
  SetFocusForDesktop();
}

namespace {

// A desktop file's lines as a load reads them, without the two a load
// passes over: the run number every save counts up, and the version of the
// program that saved it (new with each build); empty when the file cannot
// be read.
QStringList LinesALoadReads(const QString& path) {
  QStringList lines;
  if (!LoadFromFile(lines, path)) return {};
  lines.removeIf([](const QString& line) {
    return line.startsWith(QLatin1String("RunNumber=")) || line.startsWith(QLatin1String("ProgramVersion="));
  });
  return lines;
}

}  // namespace

void SaveAndReloadDesktop() {
  TMdiForm* main = MdiFormWindow();
  if (main == nullptr || IsDesktopLoading()) return;
  const QString path = GetDeskTopPath(main->FDesktopTitle);
  const QStringList loaded = LinesALoadReads(path);
  EnvDeskTopSave(path);
  // Loading the same lines again would close every window and make it
  // anew, which costs time in proportion to the windows.
  if (loaded.isEmpty() || LinesALoadReads(path) != loaded) {
    LoadDesktop(main->FDesktopTitle, false);
    return;
  }
  SetButtons();
  main->FormResize();
  if (BibleCtl) BibleCtl->SetSystemInfo();
  LoadDesktopCompletion();
  SetFocusForDesktop();
}

QString NoteOfTheDay(const QString& module, const QDate& today) {
  if (!BibleCtl) return QStringLiteral("0");
  uint8_t noteType = 0;
  int32_t notePtr = -1;
  int32_t index = 0;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (!BibleCtl->FindModule(module)) return QStringLiteral("0");
    noteType = BibleCtl->GetModuleNoteType();
    notePtr = BibleCtl->GetModuleNotePtr();
    index = BibleCtl->GetModuleIndex();
  }
  QString day = today.toString(QStringLiteral("MM/dd"));
  day[2] = QLatin1Char('/');
  QStringList lines;
  if (NoteRead(noteType, notePtr, index, lines)) {
    for (const QString& line : lines) {
      if (line.contains(day)) return line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).right(5);
    }
  }
  SignalContinue(QStringLiteral("Default Desktop Module ") + module +
                 QStringLiteral("Does not have daily index entry for ") + day);
  return QStringLiteral("0");
}

int FindString(const QStringList& lines, const QString& text, bool required) {
  for (int i = 0; i < lines.size(); ++i) {
    if (lines[i].contains(text)) return i;
  }
  if (required) {
    Signal(QStringLiteral("Desktop:FindString. Corrupted Default Desktop: Keyword: <") + text +
           QStringLiteral("> missing. Reinstall program.") + InstallMessages[29]);
  }
  return -1;
}

void DefaultDesktopSettings(QStringList& lines) {
  lines[FindString(lines, QStringLiteral("RunNumber="), true)] = QStringLiteral("RunNumber=1");
  lines[FindString(lines, QStringLiteral("DeskTop="), true)] =
      QStringLiteral("DeskTop=Lumvera Bible Desktop");
  if (FindString(lines, QStringLiteral("FirstTime=Y"), false) < 0) {
    lines.insert(FindString(lines, QStringLiteral("DefaultNotes="), true), QStringLiteral("FirstTime=Y"));
  }
  const int sermons = FindString(lines, QStringLiteral("NotePtr=Sermonix_MorningEvening"), false);
  if (sermons >= 0 && sermons + 1 < lines.size()) lines[sermons + 1] = QStringLiteral("NoteNmbr=$");
  for (int i = 0; i < lines.size();) {
    if (lines[i] != QLatin1String("[Mdi Topic Stack]")) {
      ++i;
      continue;
    }
    lines.removeAt(i);
    while (i < lines.size() && !lines[i].startsWith(QLatin1Char('['))) lines.removeAt(i);
  }
}

void DefaultEditorSize(QStringList& lines) {
  const TMdiForm* main = MdiFormWindow();
  const int h = main != nullptr ? main->height() : ScreenHeight();
  lines[FindString(lines, QStringLiteral("EditorTop="), true)] =
      QStringLiteral("EditorTop=") + QString::number(h / 2);
  lines[FindString(lines, QStringLiteral("EditorHeight="), true)] =
      QStringLiteral("EditorHeight=") + QString::number(h - h / 2);
}

void RestoreDefaultDesktop(bool saveCurrent) {
  TMdiForm* main = MdiFormWindow();
  if (main == nullptr || IsDesktopLoading()) return;
  if (saveCurrent) EnvDeskTopSave(GetDeskTopPath(main->FDesktopTitle));
  if (!MakeDir(UDPath + QStringLiteral("Desktops"))) return;
  const QString copy = UDPath + QStringLiteral("Desktop.Idt");
  (void)FileCopy(HDPath + QStringLiteral("Desktop.Idt"), copy);
  QStringList lines;
  if (!LoadFromFile(lines, copy)) {
    SignalContinue(QStringLiteral("Desktop:RestoreDefaultDesktop - Template missing <") + HDPath +
                   QStringLiteral("Desktop.Idt>"));
    return;
  }
  StripComments(lines);
  try {
    DefaultDesktopSettings(lines);
    DefaultEditorSize(lines);
  } catch (const SystemError& error) {
    SignalContinue(error.Message());
    return;
  }
  // The notes window shows the first commentary that is installed.
  if (BibleCtl) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    for (int i = 0; i < lines.size(); ++i) {
      if (!SysSameText(lines[i], QStringLiteral("NotePtr=") + kDefaultCommentaries.first())) continue;
      QString module;
      for (const QString& name : kDefaultCommentaries) {
        if (BibleCtl->FindActiveModule(name)) {
          module = name;
          break;
        }
      }
      if (module.isEmpty() && BibleCtl->FindModuleType(NTS, 0)) module = BibleCtl->GetModuleAbr();
      if (!module.isEmpty()) lines[i] = QStringLiteral("NotePtr=") + module;
      break;
    }
  }
  if (IsWine()) {
    for (int i = 1; i < lines.size(); ++i) {
      if (lines[i] == QLatin1String("DeskTopWindowState=Normal"))
        lines[i] = QStringLiteral("DeskTopWindowState=Maximized");
    }
  }
  // A devotional's window opens at today's note.
  const int daily = lines.indexOf(QStringLiteral("NoteNmbr=$"));
  if (daily > 0) {
    lines[daily] =
        QStringLiteral("NoteNmbr=") + NoteOfTheDay(GetModifier(lines[daily - 1]), QDate::currentDate());
  }
  main->FDesktopTitle = EnvDeskTopDefaults();
  const QString path = GetDeskTopPath(main->FDesktopTitle);
  if (!SaveToFile(lines, path)) return;
  (void)EnvDeskTopSetTitle(path, main->FDesktopTitle);  // a failure is reported; the desktop still loads
  const bool started = main->FStarted;
  main->FStarted = false;
  if (BibleCtl) BibleCtl->ClearAllSelectedModules();
  EnvDeskTopLoad(path, false);
  main->FStarted = started;
  SetDefaultFonts(0);
  if (started) {
    EnvDeskTopSave(path);
    main->FormResize();
  }
  SetFocusForDesktop();
  LoadDesktopCompletion();
  main->TileTemplateWindowsWhenPlaced();
}

// ---- The Manage Desktop dialog ---------------------------------------------------------

namespace {

// Per page: the caption message and the help topic.
constexpr std::array<int, 8> kPageCaptions = {
    kFormLoadDeskTop,   kFormCreateNewDeskTop, kFormDefineDailyDeskTop, kFormLockDeskTop,
    kFormDeleteDeskTop, kFormRenameDeskTop,    kFormSaveDeskTopAs,      kFormMergeDeskTops};
constexpr std::array<uint8_t, 8> kPageHelp = {54, 71, 28, 55, 29, 87, 90, 69};

// The file that names the desktop of the day lies beside the desktops, and
// a desktop's path keeps that name as it is: a desktop under it would be
// listed nowhere and dropped at the next start.
bool IsDailyFileName(const QString& name) {
  return CompareFileName(name, kDailyDesktopFile) == 0;
}

// A desktop file of another desktop under the name, in any letter case.
bool OtherDesktopExists(const QString& name, const QString& except) {
  const QString path = GetDeskTopPath(name);
  if (!File_Exists(path) && !Platform::PathExistsAnyCase(path)) return false;
  return except.isEmpty() || CompareFileName(GetDeskTopPath(except), path) != 0;
}

// Saves the current windows and settings as the named desktop, which becomes
// current. The title goes into the file, so it changes before the save; a
// save the disk refuses (told by the save) gives the old title back, so
// that the status line and the save at shutdown keep to a desktop on disk.
bool SaveCurrentDesktopAs(TMdiForm& main, const QString& name) {
  const QString previous = main.FDesktopTitle;
  main.FDesktopTitle = name;
  if (!EnvDeskTopSave(GetDeskTopPath(name))) {
    main.FDesktopTitle = previous;
    return false;
  }
  main.StatusUpDt();
  return true;
}

// Gives the desktop file its new name. The rename tells why the disk
// refused it, except where it fails without a word: a change of letter case
// only, and a file gone meanwhile.
bool RenameDesktopFile(const QString& from, const QString& to) {
  const bool caseOnly = from.compare(to, Qt::CaseInsensitive) == 0;
  const bool existed = File_Exists(from);
  if (FileRename(from, to)) return true;
  if (caseOnly || !existed) {
    SignalContinue(QStringLiteral("Desktop:CmdRename - Desktop not renamed <") + from +
                   QStringLiteral("> to <") + to + QLatin1Char('>'));
  }
  return false;
}

}  // namespace

TDeskTops::TDeskTops(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("DeskTops"));
  setWindowTitle(QStringLiteral("Manage Desktop"));
  pageControl_ = new QTabBar(this);
  pageControl_->setObjectName(QStringLiteral("PageControl"));
  QStringList tabs;
  GetMessageList(kControlDesktops, tabs);
  static const char* const kTabs[] = {"Load",   "Create", "Daily",  "Lock/Unlock",
                                      "Delete", "Rename", "SaveAs", "Merge"};
  for (int i = 0; i < 8; ++i) pageControl_->addTab(tabs.value(i + 1, QLatin1String(kTabs[i])));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("DeskTopList"));
  nameLabel_ = new TStaticText(this);
  nameLabel_->setText(QStringLiteral("New Desktop Name:"));
  nameLabel_->setObjectName(QStringLiteral("NewDesktopNameLab"));
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("NewDeskTopName"));
  nameLabel_->setBuddy(name_);
  default_ = new QPushButton(QStringLiteral("Load Default"), this);
  default_->setObjectName(QStringLiteral("CmdDefault"));
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("CmdOK"));
  exit_ = new QPushButton(QStringLiteral("Cancel"), this);
  exit_->setObjectName(QStringLiteral("CmdExit"));
  help_ = new QPushButton(QStringLiteral("&Help"), this);
  help_->setObjectName(QStringLiteral("CmdHelp"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pageControl_);
  layout->addWidget(list_, 1);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(nameLabel_);
  nameRow->addWidget(name_, 1);
  layout->addLayout(nameRow);
  // Takes the room of the list on the pages that hide it, so that the name
  // row stays under the tabs and the buttons at the bottom.
  layout->addStretch(0);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(default_);
  buttons->addStretch();
  for (QPushButton* button : {ok_, exit_, help_}) buttons->addWidget(button);
  layout->addLayout(buttons);
  resize(549, 602);

  connect(pageControl_, &QTabBar::currentChanged, this, &TDeskTops::PageControlChange);
  connect(list_, &QListWidget::itemClicked, this, &TDeskTops::DeskTopListClick);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this]() { ok_->click(); });
  connect(name_, &QLineEdit::textEdited, this, [this]() {
    if (page_ == pgCreate) ok_->setEnabled(true);
    // Save As takes a typed name: OK while there is one.
    if (page_ == pgSaveAs) ok_->setEnabled(!name_->text().trimmed().isEmpty());
  });
  connect(ok_, &QPushButton::clicked, this, &TDeskTops::CmdOKClick);
  connect(exit_, &QPushButton::clicked, this, &QWidget::close);
  connect(default_, &QPushButton::clicked, this, &TDeskTops::CmdDefaultClick);
  connect(help_, &QPushButton::clicked, this, &TDeskTops::CmdHelpClick);
}

void TDeskTops::FormInit(int page) {
  page_ = std::clamp(page, 0, 7);
  // The Load tab is in front whatever the page; the page's own caption and
  // controls show on it.
  const QSignalBlocker blocker(pageControl_);
  pageControl_->setCurrentIndex(pgLoad);
  FormInitial();
  SetFormDefaults(this);
}

void TDeskTops::showEvent(QShowEvent* event) {
  TForm::showEvent(event);
  // FormInit runs before the dialog shows, when no control can take the
  // focus: the page's own control takes it now, not the tab row.
  if (name_->isEnabled() && (page_ == pgCreate || page_ == pgRename || page_ == pgSaveAs)) {
    name_->setFocus();
  } else if (ok_->isEnabled()) {
    ok_->setFocus();
  }
}

void TDeskTops::FormKeyDown(int& key, int shiftState) {
  // Ctrl+Tab and Ctrl+Shift+Tab go to the next and the previous page, as in
  // the program's other dialogs with pages.
  constexpr int kTab = 9;
  if (key == kTab && (shiftState == 4 || shiftState == 5)) {
    const int count = pageControl_->count();
    pageControl_->setCurrentIndex((pageControl_->currentIndex() + (shiftState == 4 ? 1 : count - 1)) % count);
    key = 0;
    return;
  }
  VBFormKeyDown(ok_, exit_, help_, key, shiftState);
}

void TDeskTops::PageControlChange(int index) {
  page_ = index;
  FormInitial();
}

void TDeskTops::FormInitial() {
  TMdiForm* main = MdiFormWindow();
  const QString current = main != nullptr ? main->FDesktopTitle : QString();
  list_->setVisible(true);
  list_->setEnabled(true);
  list_->clear();
  nameLabel_->setVisible(false);
  name_->setVisible(false);
  name_->setEnabled(false);
  ok_->setEnabled(true);
  default_->setVisible(false);

  setWindowTitle(GetMessage(kPageCaptions[static_cast<size_t>(page_)]));
  NameControlAfterCaption(list_, windowTitle());
  // Only the pages with a default button, a name row or a lock word have a
  // second line in their message.
  const bool hasSecondLine =
      page_ == pgLoad || page_ == pgCreate || page_ == pgLock || page_ == pgRename || page_ == pgSaveAs;
  const QString second = hasSecondLine ? GetMessage(0) : QString();
  ClearExcessMessageLines();
  switch (page_) {
    case pgLoad:
      default_->setVisible(true);
      if (!second.isEmpty()) default_->setText(second);
      break;
    case pgCreate:
      list_->setVisible(false);
      list_->setEnabled(false);
      nameLabel_->setVisible(true);
      if (!second.isEmpty()) nameLabel_->setText(second);
      name_->setVisible(true);
      name_->setEnabled(true);
      name_->clear();
      break;
    case pgDaily: {
      QStringList lines;
      dailyDesktopName_.clear();
      dailyDate_.clear();
      if (LoadFromFile(lines, GetDeskTopPath(kDailyDesktopFile))) {
        dailyDesktopName_ = lines.value(0);
        dailyDate_ = lines.value(1);
      }
      break;
    }
    case pgLock:
      lockSuffix_ =
          QStringLiteral(" (") + (second.isEmpty() ? QStringLiteral("Locked") : second) + QLatin1Char(')');
      break;
    case pgRename:
    case pgSaveAs:
      // The name may be typed, or taken from the list by a click.
      nameLabel_->setVisible(true);
      if (!second.isEmpty()) nameLabel_->setText(second);
      name_->setVisible(true);
      name_->setEnabled(true);
      name_->clear();
      if (isVisible()) name_->setFocus();
      break;
    default:
      break;
  }

  QStringList names;
  GetFileNames(GetDeskTopPath(QStringLiteral("*.Usr")), names);
  for (const QString& fileName : names) {
    if (!IsValidDeskTopFileName(fileName)) continue;
    QString title;
    if (EnvDeskTopTitle(GetDeskTopPath(fileName), title) == -1) continue;
    if (page_ == pgDelete && CompareFileName(title, current) == 0) continue;
    if (page_ == pgLock && IsDefaultDesktop(title)) continue;
    const bool locked = IsFileReadOnly(GetDeskTopPath(title));
    // Locked desktops cannot be deleted, renamed, saved over or merged.
    if (page_ >= pgDelete && locked) continue;
    auto* item = new QListWidgetItem(page_ == pgLock && locked ? title + lockSuffix_ : title, list_);
    if ((page_ == pgDaily && CompareFileName(title, dailyDesktopName_) == 0) ||
        ((page_ == pgLoad || page_ == pgCreate) && CompareFileName(title, current) == 0)) {
      list_->setCurrentItem(item);
    }
  }

  switch (page_) {
    case pgCreate:
      if (isVisible() && name_->isEnabled()) name_->setFocus();
      ok_->setEnabled(false);
      break;
    case pgDaily:
      ok_->setEnabled(list_->count() > 2);
      break;
    case pgRename:
    case pgSaveAs:
      list_->setCurrentItem(nullptr);
      list_->clearSelection();
      ok_->setEnabled(false);
      break;
    default:
      ok_->setEnabled(list_->currentItem() != nullptr);
      if (ok_->isEnabled() && isVisible()) ok_->setFocus();
      break;
  }
  selection_ = list_->currentItem() != nullptr ? list_->currentRow() : -1;
}

void TDeskTops::DeskTopListClick() {
  if (page_ == pgDaily) {
    // A second click on the chosen desktop takes the choice back.
    if (list_->currentRow() == selection_) {
      list_->setCurrentItem(nullptr);
      list_->clearSelection();
      selection_ = -1;
    } else {
      selection_ = list_->currentRow();
    }
  } else if (page_ == pgLock) {
    CmdLock();
  } else if ((page_ == pgRename || page_ == pgSaveAs) && list_->currentItem() != nullptr) {
    name_->setText(list_->currentItem()->text());
  }
  ok_->setEnabled(true);
}

QString TDeskTops::SelectedTitle() const {
  const QListWidgetItem* item = list_->currentItem();
  return item != nullptr && item->isSelected() ? item->text() : QString();
}

void TDeskTops::CmdOKClick() {
  // The name becomes a valid file name.
  QString name = ExtendedAnsiToUnicode(DesktopFileName(name_->text()).trimmed());
  name_->setText(name);
  switch (page_) {
    case pgLoad:
      hide();
      CmdLoad(false);
      break;
    case pgCreate:
      CmdCreate();
      break;
    case pgDaily:
      CmdDaily();
      break;
    case pgLock:
      close();
      break;
    case pgDelete:
      CmdDelete();
      break;
    case pgRename:
      CmdRename();
      break;
    case pgSaveAs:
      CmdSaveAs();
      break;
    case pgMerge:
      CmdLoad(true);
      break;
    default:
      break;
  }
  list_->clearSelection();
  ok_->setEnabled(false);
}

void TDeskTops::CmdLoad(bool merge) {
  const QString title = SelectedTitle();
  if (!title.isEmpty()) LoadDesktop(title, merge);
  close();
}

void TDeskTops::CmdCreate() {
  TMdiForm* main = MdiFormWindow();
  const QString name = name_->text();
  if (name.isEmpty() || main == nullptr) return;
  // A new desktop never takes the place of another one.
  if (IsDailyFileName(name) || OtherDesktopExists(name, QString())) {
    (void)ErrMsgRtn(kErrorDesktopNameAlreadyExists, name);
    return;
  }
  // A failed save leaves the dialog open for another name or Cancel.
  if (SaveCurrentDesktopAs(*main, name)) close();
}

void TDeskTops::CmdDaily() {
  const QString daily = GetDeskTopPath(kDailyDesktopFile);
  const QString title = SelectedTitle();
  // A choice the disk refuses is told by the save; the choice made before
  // stays as it was.
  if (title.isEmpty()) {
    (void)FileDelete(daily);
  } else {
    (void)SaveToFile({title, QStringLiteral("0000/00/00")}, daily);
  }
  close();
}

void TDeskTops::CmdLock() {
  TMdiForm* main = MdiFormWindow();
  QListWidgetItem* item = list_->currentItem();
  selection_ = list_->currentRow();
  if (item == nullptr) return;
  const qsizetype suffix = item->text().indexOf(lockSuffix_);
  if (suffix >= 0) {
    item->setText(item->text().left(suffix));
    (void)FileReadOnlyClr(GetDeskTopPath(item->text()));
    return;
  }
  const QString title = item->text();
  if (main != nullptr && CompareFileName(title, main->FDesktopTitle) == 0) {
    // The current desktop is kept as it is now; the work goes on in the
    // default desktop.
    EnvDeskTopSave(GetDeskTopPath(title));
    main->FDesktopTitle = EnvDeskTopDefaults();
    main->StatusUpDt();
  }
  if (FileReadOnlySet(GetDeskTopPath(title))) item->setText(title + lockSuffix_);
}

void TDeskTops::CmdDelete() {
  QListWidgetItem* item = list_->currentItem();
  if (item == nullptr || !item->isSelected()) return;
  // The reader confirms which desktop goes: the page's caption and its
  // question, with the desktop's title.
  const QString caption = GetMessage(kFormDeleteDeskTop);
  QString question = GetMessage(0);
  ClearExcessMessageLines();
  question.replace(QLatin1String("%1"), item->text());
  if (!MessageBox(question, mtConfirmation, 0, caption)) return;
  // A file the disk keeps (told by the move) stays listed, as it stays in
  // the folder.
  if (!SendToRecycleBin(GetDeskTopPath(item->text()))) return;
  delete item;
  if (list_->count() == 0) close();
}

void TDeskTops::CmdRename() {
  TMdiForm* main = MdiFormWindow();
  const QString name = name_->text();
  const QString title = SelectedTitle();
  if (name.isEmpty() || title.isEmpty()) return;
  // Renaming never replaces another desktop; a change of letter case only
  // is a rename of the same file.
  if (IsDailyFileName(name) || OtherDesktopExists(name, title)) {
    (void)ErrMsgRtn(kErrorDesktopNameAlreadyExists, name);
    return;
  }
  // A refusal of the disk is told once, by the step that met it, and the
  // desktop keeps its name in its file name and in its title line alike.
  const QString from = GetDeskTopPath(title);
  const QString to = GetDeskTopPath(name);
  if (!RenameDesktopFile(from, to)) return;
  if (!EnvDeskTopSetTitle(to, name)) {
    (void)FileRename(to, from);
    return;
  }
  if (main != nullptr && CompareFileName(title, main->FDesktopTitle) == 0) {
    main->FDesktopTitle = name;
    main->StatusUpDt();
  }
  // The desktop of the day is named in its own file: it follows the rename,
  // or the next start would find no such desktop and drop the choice.
  const QString daily = GetDeskTopPath(kDailyDesktopFile);
  QStringList dailyLines;
  if (LoadFromFile(dailyLines, daily) && !dailyLines.isEmpty() &&
      CompareFileName(dailyLines[0], title) == 0) {
    dailyLines[0] = name;
    (void)SaveToFile(dailyLines, daily);
  }
  close();
}

void TDeskTops::CmdSaveAs() {
  TMdiForm* main = MdiFormWindow();
  const QString name = name_->text();
  if (name.isEmpty() || main == nullptr) return;
  if (IsDailyFileName(name)) {
    (void)ErrMsgRtn(kErrorDesktopNameAlreadyExists, name);
    return;
  }
  // A locked desktop is never replaced: that is told before the question.
  const QString path = GetDeskTopPath(name);
  if (IsFileReadOnly(path)) {
    (void)ErrMsgRtn(kErrorDesktopLocked, path);
    return;
  }
  // Another desktop of that name is replaced only when the reader agrees.
  if (OtherDesktopExists(name, main->FDesktopTitle) && !QueryMessage(kQueryFileAlreadyExists)) {
    return;
  }
  if (SaveCurrentDesktopAs(*main, name)) close();
}

void TDeskTops::CmdDefaultClick() {
  hide();
  RestoreDefaultDesktop(true);
  close();
}

void TDeskTops::CmdHelpClick() {
  TB_Help(kPageHelp[static_cast<size_t>(page_)]);
}
