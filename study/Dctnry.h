#pragma once
// The View Dictionary window: a dictionary's index as a list of headwords
// shown a page at a time, with a scroll bar over the whole index, a search
// box that jumps to the first matching headword (its drop-down the look-up
// history) and the list of dictionaries. OK follows the chosen headword: a
// pointer to another headword searches for it, an entry of another
// dictionary's index shows that index, any other entry opens its note,
// verse or picture (or, after asking, a document inside the module's or the
// program's folders) and closes the window. Every index shown is pushed on
// the look-up stack (study/DictionaryRtns.h); Exit goes back one and closes
// the window when none is left. In library mode the same window lists the
// libraries and shows the outline of one (study/LibraryView.h); OK opens
// the chosen title and closes the window. The window is made once and kept
// by the main window; the page logic is modules/DictView.h. GUI thread only.

#include <optional>
#include <utility>

#include "core/QelTypes.h"
#include "core/VBForms.h"
#include "modules/DictView.h"
#include "study/DictionaryRtns.h"
#include "study/LibraryView.h"

struct TNoteModule;

class QComboBox;
class QListWidget;
class QPushButton;
class QScrollBar;
class QTreeWidget;
class TStaticText;

class TViewDictionary : public TForm {
 public:
  explicit TViewDictionary(QWidget* parent = nullptr);

  // Prepares a showing of the index note `noteNmbr` (-1 the module's own) of
  // the module (note type 15: every selected dictionary, the one at notePtr
  // chosen), at the top line and chosen line given. False when no
  // dictionary can be listed: the window is then not to be shown. In
  // library mode the module is a library (15: every selected library, the
  // default one shown) and `libraryPos` the outline item last opened.
  bool FormInit(uint8_t noteType, TNotePtr notePtr, int32_t noteNmbr, int32_t top, int32_t selected,
                bool libraryMode = false, int32_t libraryPos = -1);
  // Goes back one look-up (or, with peek, takes the current one) into the
  // window; the look-up, or nothing when the stack is exhausted.
  std::optional<TLookup> FormUnStack(bool peek);

  void CmdOKClick();
  void CmdExitClick();

  const TDictionaryView& View() const { return view_; }
  const TLookupStack& Lookups() const { return lookups_; }
  QComboBox* DictionaryEntry() const { return entry_; }
  QListWidget* DictionaryItems() const { return items_; }
  QListWidget* Dictionaries() const { return dictionaries_; }
  QScrollBar* DictionaryScrollBar() const { return scrollBar_; }
  QPushButton* CmdOK() const { return cmdOk_; }
  QPushButton* CmdEdit() const { return cmdEdit_; }
  QTreeWidget* LibraryItems() const { return libraryItems_; }
  bool LibraryMode() const { return libraryMode_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool FormShowRtn();
  bool ShowDictionaryRtn();
  bool ShowLibraryRtn();
  void FormSetType(bool library);
  void LibrariesClick(bool click);
  void FormAdjustDisplay();
  void DictionariesClick(bool click);
  void ShowPage();
  // The program's text font, or the Greek or Hebrew font for an index of
  // that script.
  void SetDictionaryFont();
  void EntryChanged();
  void MovePage(int key);
  void CmdEditClick();
  // Whether this showing offers Edit at all (a power user without a screen
  // reader), whether or not the window is on the screen yet.
  bool EditOffered() const;
  void FollowEntry(const TDictionaryTarget& target);
  // An entry whose target is a sound, a film or a picture (by its name's
  // extension): the module's medium of the entry's number.
  void FollowMedia(const TNoteModule& module, const TDictionaryTarget& target, uint8_t mediaType);
  int32_t PageSize();
  TLookup Current() const;
  QString SelectedAbbreviation() const;

  TStaticText* entryLab_ = nullptr;
  QComboBox* entry_ = nullptr;
  TStaticText* itemsLab_ = nullptr;
  QListWidget* items_ = nullptr;
  QScrollBar* scrollBar_ = nullptr;
  TStaticText* dictionariesLab_ = nullptr;
  QListWidget* dictionaries_ = nullptr;
  QPushButton* cmdEdit_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
  TStaticText* libraryItemsLab_ = nullptr;
  QTreeWidget* libraryItems_ = nullptr;

  QString dictionaryCaption_ = QStringLiteral("Dictionary*");
  QString dictionariesCaption_ = QStringLiteral("Dictionaries*");
  QString libraryCaption_ = QStringLiteral("Library*");
  QString librariesCaption_ = QStringLiteral("Libraries*");
  bool libraryMode_ = false;
  TLibraryView libraryView_;
  int treeHeight_ = 0;
  TDictionaryView view_;
  TDictionaryList listed_;
  TLookupStack lookups_;
  bool initialised_ = false;
  bool updating_ = false;  // the page is being drawn: list and bar signals are not the reader's
  uint8_t noteType_ = TPC;
  TNotePtr notePtr_ = -1;
  int32_t noteNmbr_ = -1;
  int itemsHeight_ = 0;
  // The top and chosen line of a look-up taken back, shown once its index is.
  std::optional<std::pair<int32_t, int32_t>> restore_;
};

// The View Dictionary command: the index a text window asked for (note
// type 15 when none), else the catalogue's default dictionary, in the
// main window's viewer, made on first use. In library mode: the library
// asked for, else every selected library.
void ViewDictionary(uint8_t noteType, TNotePtr notePtr, int32_t noteNmbr, bool libraryMode = false);

// A notes window opened from the viewer closes: the viewer comes back on
// the look-up it showed. Installed by the program's start.
void InstallDictionaryReturn();
