#pragma once
// The user's desktops as files: where they are, switching to another one,
// the default desktop rebuilt from the template "Desktop.Idt" that ships in
// the program folder, and the Manage Desktop dialog. GUI thread only.

#include <QString>
#include <QStringList>

#include "core/VBForms.h"

class TStaticText;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;

// UDPath + "Desktops" + delimiter + name, with ".Usr" appended unless the
// name is "Daily.DTP" or "*.Usr" or already ends in ".Usr" (any case).
QString GetDeskTopPath(const QString& name);
// The file beside the desktops that names the desktop of the day.
inline const QString kDailyDesktopFile = QStringLiteral("Daily.DTP");
// ".Usr" files and "Desktop.Idt" (any case).
bool IsValidDeskTopFileName(const QString& name);
// Line 2 of the desktop file is "DeskTop=" + the name without extension.
bool IsDailyDesktop(const QString& name);
// True while a desktop's lines apply (another switch waits meanwhile).
bool IsDesktopLoading();
void SetDesktopLoading(bool on);

// Switches to the named desktop: the current one is saved unless locked; a
// locked target is loaded only when the user agrees (query 319).
void LoadDesktop(const QString& name, bool merge);
// The load is complete: the main window shows its text windows again.
void LoadDesktopCompletion();

// The start's closing desktop step on the compatibility branches: the
// current desktop is saved and loaded again, so that the windows and
// settings are those its file says. When the save wrote back what the file
// said already (its run number aside) the load is skipped and only the
// steps after a load run: each window of the desktop is made once.
void SaveAndReloadDesktop();

// Copies the template into the user data folder, fits it to this machine
// and the installed modules, saves it as the default desktop and loads it.
void RestoreDefaultDesktop(bool saveCurrent);

// After a desktop was loaded: the keyboard goes to the active window when it
// is a Bible passage that may be reused, else to the first text window, in
// their order, that is not minimised.
void SetFocusForDesktop();

// On the default desktop, offers to keep it unchanged (query 318): on Yes
// the Manage Desktop dialog opens on its Create page and the result is True.
// Commands that change settings ask first.
bool CreateNewDesktop();

// The note of the day of a devotional module: its index note lists the
// days ("mm/dd") each with the number of its note, the last five characters
// of the line's first word. "0" when the module is not in the catalogue or
// has no entry for today (reported).
QString NoteOfTheDay(const QString& module, const QDate& today);

// The first line holding the text (plain substring); -1 when none. With
// required, a missing line raises SystemError ("Desktop:FindString.
// Corrupted Default Desktop: Keyword: <text> missing. Reinstall program.").
int FindString(const QStringList& lines, const QString& text, bool required);
// Fits the template's run number, title, first-time flag and window state.
void DefaultDesktopSettings(QStringList& lines);
// The editor takes the lower half of the text window area.
void DefaultEditorSize(QStringList& lines);

// ---- The Manage Desktop dialog ---------------------------------------------------------

// Eight pages over the list of desktops: load, create, the desktop of the
// day, lock or unlock, delete, rename, save as, merge. The caller creates
// the dialog, calls FormInit with the page and shows it (ShowForm). A
// locked desktop is left off the pages that would change it; create and
// rename never replace another desktop (message 68).
class TDeskTops : public TForm {
 public:
  enum TPage : uint8_t { pgLoad, pgCreate, pgDaily, pgLock, pgDelete, pgRename, pgSaveAs, pgMerge };

  explicit TDeskTops(QWidget* parent = nullptr);

  void FormInit(int page);
  void FormKeyDown(int& key, int shiftState) override;

  QTabBar* PageControl() const { return pageControl_; }
  QListWidget* DeskTopList() const { return list_; }
  QLineEdit* NewDeskTopName() const { return name_; }
  TStaticText* NewDesktopNameLab() const { return nameLabel_; }
  QPushButton* CmdOK() const { return ok_; }
  QPushButton* CmdDefault() const { return default_; }
  int Page() const { return page_; }

  // The page actions (OK runs the one of the page).
  void CmdOKClick();
  void DeskTopListClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void PageControlChange(int index);
  void FormInitial();
  void CmdLoad(bool merge);
  void CmdCreate();
  void CmdDaily();
  void CmdLock();
  void CmdDelete();
  void CmdRename();
  void CmdSaveAs();
  void CmdDefaultClick();
  void CmdHelpClick();
  QString SelectedTitle() const;

  QTabBar* pageControl_ = nullptr;
  QListWidget* list_ = nullptr;
  TStaticText* nameLabel_ = nullptr;
  QLineEdit* name_ = nullptr;
  QPushButton* default_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* exit_ = nullptr;
  QPushButton* help_ = nullptr;
  int page_ = pgLoad;
  int selection_ = -1;  // the remembered list selection
  QString dailyDesktopName_, dailyDate_;
  QString lockSuffix_;
};
