#pragma once
// The driver routines that also serve an editor memo where a window holds
// one in place of a text control (MwpCntrl.h has the text control's forms).

#include <QString>

class QPlainTextEdit;

// The memo's first visible line (wrapped lines count as lines, as the
// memo's scroll bar counts them).
int MWPBox_GetFirstVisibleLine(const QPlainTextEdit& memo);

// The memo's selected text, paragraphs ended by CR LF; True when it is not empty.
bool MWPBox_MGetSelText(const QPlainTextEdit& memo, QString& text);
