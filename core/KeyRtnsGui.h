#pragma once
// The keyboard entry histories in a dialog's drop-down lists. GUI thread
// only.

#include <cstdint>

class QComboBox;
class QString;

// Fills the box's list from the history of the kind, newest first, leaving
// out entries the list already holds (ignoring case); the box keeps its
// text, or shows the newest entry when it had none, wholly selected. The
// browse cursors start again at the newest entry. With `clear` the list is
// emptied first. The box no longer completes typed text from its list.
void KeyLoadComboBox(QComboBox* box, uint8_t kind, bool clear);
// Sets the box's text as if typed (the dialog's change handler runs), wholly
// selected, so that what the reader types replaces it.
void SetEditTextSelected(QComboBox* box, const QString& text);
