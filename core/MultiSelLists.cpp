#include "core/MultiSelLists.h"

#include <algorithm>

namespace {

// Takes the highlighted item of `source` to the top of `target`, which
// highlights it; the row it left, or -1 when nothing was highlighted.
int MoveToTop(TMultiSelectList& source, TMultiSelectList& target) {
  const int row = source.highlight;
  if (row < 0 || row >= source.items.size()) return -1;
  target.items.prepend(source.items.takeAt(row));
  target.highlight = 0;
  return row;
}

// The highlight stays at the row, or goes to the last item when the row is
// now past the end.
void HighlightRow(TMultiSelectList& list, int row) {
  list.highlight = list.items.isEmpty() ? -1 : std::min(row, static_cast<int>(list.items.size()) - 1);
}

}  // namespace

void TMultiSelectLists::Load(const QStringList& items, const std::vector<bool>& checked, bool multiMode) {
  multi = multiMode;
  from = {};
  selected = {};
  for (int i = 0; i < items.size(); ++i) {
    const bool isChecked = static_cast<size_t>(i) < checked.size() && checked[static_cast<size_t>(i)];
    if (isChecked && (multi || selected.items.isEmpty())) {
      selected.items.append(items[i]);
    } else {
      from.items.append(items[i]);
    }
  }
  from.highlight = from.items.isEmpty() ? -1 : 0;
  selected.highlight = selected.items.isEmpty() ? -1 : 0;
}

void TMultiSelectLists::Choose() {
  const int row = MoveToTop(from, selected);
  if (row < 0) return;
  if (!multi && selected.items.size() > 1) from.items.append(selected.items.takeAt(1));
  HighlightRow(from, row);
}

void TMultiSelectLists::Return() {
  const int row = MoveToTop(selected, from);
  if (row >= 0) HighlightRow(selected, row);
}

void TMultiSelectLists::MoveHighlight(TMultiSelectList& list, int delta) {
  if (list.items.isEmpty()) return;
  list.highlight = std::clamp(list.highlight + delta, 0, static_cast<int>(list.items.size()) - 1);
}

std::vector<bool> TMultiSelectLists::Checks(const QStringList& items) const {
  std::vector<bool> checks(static_cast<size_t>(items.size()), false);
  for (const QString& text : selected.items) {
    const int first = items.indexOf(text);
    if (first >= 0) checks[static_cast<size_t>(first)] = true;
  }
  return checks;
}
