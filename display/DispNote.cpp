#include "display/DispNote.h"

#include "display/Mdicform.h"

void DispNote_FormInit(TMdiChild& window, bool /*exactNote*/) { window.CloseAfterInit = true; }

void DispNote_FormRefresh(TMdiChild& /*window*/) {}

void DispNote_FormSync(TMdiChild& window, int32_t verse) { window.NoteNmbr = verse; }

void DispNote_FormKeyDown(TMdiChild& /*window*/, uint16_t& /*key*/, TShiftState /*shift*/) {}

void DispNote_ShowTitle(TMdiChild& window, int32_t /*currentLine*/) { window.FormCaptionSet(window.NoteTitle); }

void DispNote_PushItem(TMdiChild& window) {
  TState entry;
  entry.TopicCaption = window.ChildCaption;
  entry.TopicFormId = window.FormId;
  entry.TopicLang = window.NoteLang;
  entry.TopicType = window.NoteType;
  entry.TopicPtr = window.NotePtr;
  entry.TopicNmbr = window.NoteNmbr;
  entry.SrchIndexLow = window.SrchIndexLow;
  entry.SrchIndexHigh = window.SrchIndexHigh;
  entry.SrchIndexPtr = window.SrchIndexPtr;
  entry.SrchSearchText = window.SearchText;
  entry.CreatedFromDictionary = window.CreatedFromDictionary;
  entry.SrchVerseList = window.VerseList;
  entry.AltVersions = window.AltVersionId;
  window.NoteStack.push_back(std::move(entry));
  const size_t limit = window.FormId == ctSCH ? kSearchNoteStackLimit : kNoteStackLimit;
  while (window.NoteStack.size() > limit) window.NoteStack.erase(window.NoteStack.begin());
}

void DispNote_DeleteItem(TMdiChild& window, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(window.NoteStack.size())) return;
  window.NoteStack.erase(window.NoteStack.begin() + index);
}
