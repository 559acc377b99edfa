#pragma once
// The window helpers of the multi-line text boxes of the editor and the
// small text dialogs (a QPlainTextEdit). Positions: editor/MBCntrl.h.

#include <QString>
#include <cstdint>

class QPlainTextEdit;

// Prepares a text box for display in the options' editor look: leading
// lines that are empty or hold only blanks are removed, the font (name,
// size in points, TFontStyleBit style) is set, and the background and text
// take the editor window's colours of Opt. Does nothing for null.
void MemoInit(QPlainTextEdit* memo, const QString& fontName, int32_t fontSize, uint8_t fontStyle);
