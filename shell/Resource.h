#pragma once
// The Quick Study panel (Resources): a panel docked at the left edge of the
// main window's client area, below the tool bar. Its Library page shows the
// outline of the installed library modules (shell/LibCtl.h); its
// Favourites page has one tab per kind of module, where the reader ticks
// the modules that get a tab in the text windows and chooses the default of
// each kind (shell/Favourites.h holds the rules). Text windows are tiled
// beside it; showing, hiding or widening it re-tiles them, and in custom
// cascade keeps each window's place relative to the area it has.
//
// Its width is the main window's FQuickStudyWidth: negative while the panel
// is hidden (the absolute value is the width it comes back with), saved
// with the desktop. Unsaved favourites are never dropped: switching pages
// or the panel asks first. GUI thread only.

#include <array>

#include "core/VCL_FM.h"
#include "shell/Favourites.h"
#include "shell/LibCtl.h"

class QKeyEvent;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class TMdiForm;

class TResources : public TPanel {
 public:
  TResources(TMdiForm& main, QWidget* parent);

  // Captions from message 240 (ResourceFormCreate).
  void ResourceFormCreate();
  // Sets the panel up once per run while its width is positive; True when
  // it exists.
  bool CreateResourcesForm();
  // Window > Show Quick Study Menu, the close buttons and the Library
  // commands: shows the panel when hidden, hides it when shown.
  void ResourcesTurnOnOff();
  // Hides the panel when shown; whether it was shown.
  bool ResourcesHide();
  // Shows the panel when hidden.
  void ActivateResourcePanel();
  bool IsResourceFormVisible() const;
  // The width the panel takes from the client area while it is on (0 when
  // off), known before the panel shows.
  int LaidOutWidth() const;
  bool IsResourceFormExpanded() const { return scale_ == 2; }
  // Doubles the panel's width, or halves it back.
  void ResourceExpandContract();
  // Follows the main window's client area (after its layout).
  void TrackParentForm();
  // A desktop's width: a positive one shows the panel (once it is set up),
  // any other hides it.
  void ApplySavedWidth(int width);
  // Shows every page again and refreshes the text windows.
  void ResourcesRefresh();
  // Selects a page, showing the panel first when needed; `giveKeys` (the
  // Library commands) also makes the main window the active one, so that
  // the keys go to the panel from whichever window the command came.
  void SelectLibraryPage(bool giveKeys = false);
  void SelectFavouritesPage(bool giveKeys = false);
  // The page shown takes the keys, the main window becoming the active one;
  // nothing when the panel is hidden.
  void TakeTheKeys();

  // For tests and pictures.
  QTabWidget* PageControl() const { return pages_; }
  QTabWidget* Favourites() const { return favourites_; }
  QTreeWidget* LibraryItems() const { return libraryView_.tree; }
  TCheckListBox* List(TFavouritesKind kind) const { return pageWidgets_[kind].list; }
  QPushButton* Update(TFavouritesKind kind) const { return pageWidgets_[kind].update; }
  const TFavouritesPage& CurrentFavourites() const { return current_; }
  // Opens the library item that is selected (a double click).
  void LibraryItemOpen();
  // On the way out: unsaved ticks of the page shown are offered for saving.
  void OfferUnsavedFavourites();

 protected:
  // Space ticks and Enter chooses the entry the keyboard is on in a
  // Favourites list.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TPageWidgets {
    QWidget* page = nullptr;
    TCheckListBox* list = nullptr;
    QPushButton* update = nullptr;
    QPushButton* help = nullptr;
    QToolButton* close = nullptr;
    QToolButton* expand = nullptr;
  };

  void BuildLibraryPage();
  void BuildFavouritesPages();
  void ResourceResize();
  void LibraryPageShow();
  // The shown page's own showing: the library listed again, or the
  // Favourites page filled from the catalogue.
  void ShowCurrentPage();
  void FocusPages(bool giveKeys);
  void ShowFavourites(TFavouritesKind kind);
  // Fills the page from the catalogue, unasked.
  void FillFavourites(TFavouritesKind kind);
  // Shows the current page's entries; the keyboard goes to `focusRow`
  // (-1: the default entry).
  void ShowList(int focusRow = -1);
  void ListClicked(int row);
  bool ListKey(TFavouritesKind kind, const QKeyEvent& key);
  // The highlight on the default entry alone, wherever the keyboard is.
  void KeepDefaultSelected();
  // Unsaved ticks: query 320; Yes saves them, any other answer shows the
  // page as saved.
  void AskToSaveFavourites(bool offerNewDesktop = true);
  void SaveFavourites(bool offerNewDesktop = true);
  void SaveSelectionFlags(uint8_t noteType, bool tabs);
  void SetExpandIcons();
  // Re-tiles the text windows after the panel's width changed from
  // `oldWidth` (what QuickStudyWidth gave before).
  void Retile(int oldWidth);

  TMdiForm& main_;
  QTabWidget* pages_ = nullptr;
  QWidget* libraryPage_ = nullptr;
  QWidget* favouritesPage_ = nullptr;
  QTabWidget* favourites_ = nullptr;
  QToolButton* close_ = nullptr;
  QToolButton* expand_ = nullptr;
  QPushButton* help_ = nullptr;
  TLibraryView libraryView_;
  std::array<TPageWidgets, kFavouritesPageCount> pageWidgets_{};
  TFavouritesPage current_;
  bool created_ = false;
  bool resizing_ = false;
  bool showing_ = false;  // a page is being filled: its signals are the program's
  int scale_ = 1;
  uint8_t libraryKind_ = ntUndefined;
  int32_t libraryModule_ = -1;
  int32_t libraryNote_ = -1;
};
