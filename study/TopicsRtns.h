#pragma once
// What the Topics dialog decides, without the window. The dialog serves
// three commands, each its own mode (the number of the message with its
// texts): 197 edit an entry of a topics, book or lexicon module in the
// editor, 278 view a lexicon definition, 282 view a topic or book entry.
// GUI thread only (it reads the module catalogue and the dictionary cache).

#include <QString>
#include <cstdint>
#include <vector>

#include "core/QelTypes.h"

enum TTopicsMode : int { tmEditEntry = 197, tmViewDefinition = 278, tmViewTopic = 282 };

struct TTopicsModeInfo {
  uint8_t helpTopic;
  uint8_t history;  // the keyboard history of the entries
};
TTopicsModeInfo TopicsModeInfo(int mode);

// A module the dialog lists: "abbreviation - title".
struct TTopicModule {
  uint8_t noteType = ntUndefined;
  TNotePtr notePtr = -1;
  QString abbreviation;
  QString line;
};
struct TTopicModuleList {
  std::vector<TTopicModule> items;  // sorted by line
  int selected = -1;
};
// The selected modules of the mode: edit, the topics, Greek and Hebrew
// modules in text form (compiled ones too for a text window, which the
// editor reaches through their text form); definitions, the Greek then the
// Hebrew lexicons; topics, the topics and books but library indexes. The
// module (noteType, notePtr) is selected when listed, else the first.
TTopicModuleList TopicModuleItems(int mode, uint8_t noteType, TNotePtr notePtr, bool fromTextWindow);

// An entry typed for a module: a number or range of numbers, INDEX (any
// case) for a topics module's index note, or a headword of the module's
// index (any case); in edit mode it may end in "-<line>". The message to
// report when it names nothing (98 edit, 82 definitions, 97 topics), or 0
// with the notes low to high and the line.
struct TTopicEntry {
  int error = 0;
  int32_t low = -1;
  int32_t high = -1;
  int32_t line = 0;
};
TTopicEntry ResolveTopicEntry(int mode, uint8_t noteType, TNotePtr notePtr, const QString& entry);

// A dictionary or library whose index the dictionary cache holds shows in
// the dictionary viewer: its notes are never shown by reusing a window.
bool ShownByTheDictionaryViewer(uint8_t noteType, TNotePtr notePtr);
