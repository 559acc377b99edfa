#pragma once
// Pasting what the program put on the clipboard into the reader's word
// processor, or into the program's own open text editor.
//
// A running word processor is found among the top-level windows
// (platform/TopLevelWindows.h) through a table of 19 rows; row 0 stands for
// none. A row matches a window by its window class and, where the row has
// one, its caption; patterns take "*" (the rest matches) and "?" (any one
// character) and ignore case. Each row carries the class names of its
// program on Windows and, where the program runs there too, on X11
// (WM_CLASS as "instance.class"). A matched row remembers the window's
// class, so the next look-up by name finds that window directly.
//
// When several word processors run and the reader has not chosen one, the
// Select Word Processor dialog asks (the hooks below); the choice is
// remembered until the program ends. Choosing "(none)" switches the
// automatic paste off.
//
// What Linux offers: the program's text is on the clipboard in both forms
// (text/plain and text/rtf); the word processor is raised through the
// window manager and sent Ctrl+V, which pastes through its own paste. On a
// display without those (Wayland, no window manager tools) nothing is
// pasted and the text stays on the clipboard.
//
// GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

struct TWordProcessor {
  QString name;
  QString classPattern;     // Windows window class
  uint8_t usesRTF = 0;      // 1: takes formatted text (RTF)
  QString captionPattern;   // empty: any caption
  QString x11ClassPattern;  // X11 WM_CLASS patterns, "|" between them; empty: none
};

constexpr int kWordProcessorRows = 19;

// The table, program state from the start (matched rows keep the class of
// the window they matched).
std::vector<TWordProcessor>& WordProcessors();
// Back to the table as it starts.
void ResetWordProcessors();

// What the paste needs of the main window and the editor. The shell installs
// them at start-up.
struct TWordProcessorHooks {
  // The preference "Automatically paste clipboard into Word Processor".
  std::function<bool()> automaticPaste;
  std::function<void(bool on)> setAutomaticPaste;
  // The Select Word Processor dialog over the candidates' names; the reader's
  // choice is left with SetDefaultWordProcessor (or forgotten on Cancel).
  std::function<void(const QStringList& names)> selectWordProcessor;
  // Stops the main window's bring-to-front timer, so it does not take the
  // focus back from the word processor.
  std::function<void()> stopBringToFront;
  // Whether an open text editor takes the clipboard, and pasting into it
  // (the editor to the front, the clipboard pasted into its text).
  std::function<bool()> editorIsTarget;
  std::function<void()> editorPaste;
};
TWordProcessorHooks& WordProcessorHooks();

// The remembered choice. GetDefaultWordProcessor gives empty for none and
// for the "(none)" entry.
QString GetDefaultWordProcessor();
void SetDefaultWordProcessor(const QString& name);
void ClearDefaultWordProcessor();
// The "(none)" entry's text (line 3 of the dialog's message).
QString NoneWordProcessorText();
void SetNoneWordProcessorText(const QString& text);
// True when automatic paste is on and no word processor is remembered.
bool QueryForWordProcessor();

// The row whose name is `name` (ignoring case); 0 for none and for "".
int GetWpIndexFromName(const QString& name);

// Whether a window matches a row.
bool WordProcessorMatches(const TWordProcessor& row, const QString& className, const QString& caption);

// The running word processor: its row (0 none) and its window (0 none).
// With several and QueryForWordProcessor, the reader is asked.
int GetWPIndex(uint64_t& window);

// The uses-RTF flag of the word processor GetWPIndex finds (1 for none).
uint8_t ClipWPUsesRTF();

// Pastes the clipboard into the open text editor when it takes the
// clipboard, else into the running word processor. False when automatic
// paste is off or there is nothing to paste into.
bool ClipPasteIntoWordProcessor();
