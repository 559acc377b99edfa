#pragma once
// What a text window's commands hand over to other parts of the program:
// the dialogs and players they build (printing, bookmarks, verse
// annotations, word count, the library indexes, the editor, reading aloud,
// the picture driver's copy and print, pasting into a word processor) and
// the hover pop-ups. Each part installs its entries once at start-up.
//
// The rule for a command whose tool is not installed: its menu item stays
// in the menu but disabled, its tool tip says why (CommandWaitingReason),
// and a tool bar button that repeats it is disabled with the same tip. The
// key or tool bar path to such a command does nothing.
//
// GUI thread only.

#include <QString>
#include <cstdint>
#include <functional>

#include "core/QelTypes.h"
#include "core/WinSys.h"

class TMdiChild;

struct TWindowServices {
  // Dialogs for the window's current item, shown modally.
  std::function<void(TMdiChild&)> print;      // the printer options dialog
  std::function<void(TMdiChild&)> bookMark;   // the bookmarks dialog
  std::function<void(TMdiChild&)> annotate;   // the verse annotation dialog
  std::function<void(TMdiChild&)> wordCount;  // the word count dialog
  std::function<void()> library;              // the main window's library indexes
  // The picture driver's commands.
  std::function<void(TMdiChild&)> imageCopy;
  std::function<void(TMdiChild&)> imagePrint;
  std::function<void(TMdiChild&)> imagePrintAsIs;

  // Go to Passage, its reference started with the text typed in a passage
  // window (a letter or digit, which a passage window does not use itself).
  std::function<void(TMdiChild&, const QString& typed)> goToPassage;

  // Hover pop-ups: hide them all; the key and mouse routines that arm them.
  std::function<void()> hideFloatingWindows;
  std::function<bool()> floatingWindowsShown;
  // The keyboard look-up sets the key to 0 when it used it.
  std::function<void(TMdiChild&, uint16_t& key, TShiftState shift)> keyboardFloatingWindow;
  std::function<void(TMdiChild&, TShiftState shift, const TCaretPosition& pointer)> mouseMove;

  // The consolidated note file of a notes set's text module (its name),
  // empty when the set keeps its notes apart; the editor answers.
  std::function<QString(const QString& moduleName)> noteConsolidated;

  // Clipboard extras: an open editor takes what is copied; the reader's
  // word processor may be pasted into (True when it was).
  std::function<bool()> editorIsClipboardTarget;
  std::function<bool()> pasteIntoWordProcessor;

  // Reading aloud. Without `audioBibleEnabled` answering True the audio
  // items stay hidden.
  std::function<bool()> audioBibleEnabled;
  std::function<bool()> audioDriversInstalled;
  std::function<bool()> audioLexiconEnabled;
  // Reads the verse aloud and waits; `lastVerse` carries the verse read
  // before (-1 none). True when it was played.
  std::function<bool(int32_t verse, int32_t& lastVerse)> readVerse;
  // Plays a lexicon entry's pronunciation (language 0 Greek, 1 Hebrew).
  std::function<bool(uint8_t language, int32_t entry)> pronounceWord;
  // The recording of a note (empty when none) and playing it.
  std::function<QString(uint8_t noteType, int32_t module, int32_t note)> recordingPath;
  std::function<void(const QString& path, const QString& caption)> playRecording;
  // Media links: the media file of the number in the first module, else in
  // the second, shown in the media window or (a sound) played. True when a
  // file was found and handled.
  using TMediaLink = std::function<bool(uint8_t noteType, int32_t notePtr, uint8_t secondType,
                                        int32_t secondPtr, int32_t number, const QString& caption)>;
  TMediaLink showMultiMedia;
  TMediaLink soundPlayer;
};

// The installed services; parts set their entries at start-up.
TWindowServices& WindowServices();

// Installs a set of services for the lifetime of the object (tests), then
// puts the previous set back.
class ScopedWindowServices {
 public:
  explicit ScopedWindowServices(TWindowServices services);
  ~ScopedWindowServices();
  ScopedWindowServices(const ScopedWindowServices&) = delete;
  ScopedWindowServices& operator=(const ScopedWindowServices&) = delete;

 private:
  TWindowServices previous_;
};

// Hides the hover pop-ups (nothing while none are installed).
void HideAllFloatingWindows();
// Whether a hover pop-up is on the screen.
bool FloatingWindowsShown();
// Modules that may carry a recording per note (topic books and verse notes).
bool IsAudioItem(uint8_t noteType);

// Why a command item cannot run yet: empty when it can (its tool is
// installed or it needs none), else the text its tool tip shows.
QString CommandWaitingReason(int item);
// The same for the picture menu's items.
QString PictureCommandWaitingReason(int item);
