#pragma once
// The two lists of the multi-select dialog, without the windows: the items
// of a check list not chosen ("from") and chosen ("selected"), each with its
// highlighted row (-1 none). Choosing moves the highlighted item of the from
// list to the top of the selected list; returning moves it back to the top
// of the from list. In single mode the selected list holds one item: a new
// choice sends the one chosen before to the end of the from list. Item texts
// are the check list's; two equal texts stand for the first such item.

#include <QStringList>
#include <vector>

struct TMultiSelectList {
  QStringList items;
  int highlight = -1;
};

class TMultiSelectLists {
 public:
  // Checked items go to the selected list in order (only the first one in
  // single mode), every other item to the from list; each non-empty list
  // highlights its first item.
  void Load(const QStringList& items, const std::vector<bool>& checked, bool multi);

  // Nothing without a highlighted item in the list moved from.
  void Choose();
  void Return();
  // Moves the list's highlight by delta rows, stopping at its ends.
  static void MoveHighlight(TMultiSelectList& list, int delta);

  // The check marks of the caller's items after OK: only the first item of
  // each selected text is checked.
  std::vector<bool> Checks(const QStringList& items) const;

  TMultiSelectList from;
  TMultiSelectList selected;
  bool multi = true;
};
