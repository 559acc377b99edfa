#include "display/SrchXref.h"

#include "display/DispSrch.h"
#include "display/DispTxt.h"
#include "display/DispXref.h"
#include "display/Mdicform.h"

bool SrchXref_FormInit(TMdiChild& window) {
  switch (window.FormId) {
    case ctXRF:
      return DispXref_FormInit(window);
    case ctSCH:
      return DispSrch_FormInit(window);
    case ctVSN:
      DispTxt_FormInit(window);
      return true;
    default:
      return false;
  }
}

void SrchXref_FormRefresh(TMdiChild& window) {
  if (window.FormId == ctVSN) DispTxt_FormInit(window);
}

bool SrchXref_FormTitle(TMdiChild& window) { return window.FormId <= ctVSN; }

void SrchXref_FormKeyDown(TMdiChild& /*window*/, uint16_t& /*key*/, TShiftState /*shift*/) {}

void SrchXref_FormSyncToVerseNo(TMdiChild& window, int32_t verse) {
  if (window.FormId != ctVSN) return;
  window.NoteNmbr = verse;
  DispTxt_FormInit(window);
}

bool SrchXref_ReLoadTextBox(TMdiChild& window, int32_t index, int /*direction*/) {
  window.SrchIndexPtr = index;
  return SrchXref_FormTitle(window);
}

int32_t VerseIndexToVerseNo(const TMdiChild& window, int32_t index) {
  const auto size = static_cast<int32_t>(window.VerseList.size());
  switch (window.FormId) {
    case ctXRF:
      if (index < 0 || index >= size || index > window.VerseList[0]) return 0;
      return window.VerseList[static_cast<size_t>(index)];
    case ctSCH:
      if (index < 0 || index >= size) return 0;
      return window.VerseList[static_cast<size_t>(index)];
    default:
      return index < 1 ? window.LastVerseNo : index;
  }
}

int32_t VerseNoToVerseIndex(const TMdiChild& window, int32_t verse) {
  switch (window.FormId) {
    case ctXRF:
    case ctSCH: {
      const auto size = static_cast<int32_t>(window.VerseList.size());
      for (int32_t i = 1; i <= window.VerseList[0] && i < size; ++i) {
        if (window.VerseList[static_cast<size_t>(i)] == verse) return i;
      }
      return -1;
    }
    case ctVSN:
      return verse;
    default:
      return -1;
  }
}
