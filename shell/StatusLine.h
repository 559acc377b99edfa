#pragma once
// The status line's text and the default search range of the default Bible.
// The status line names the default modules (the Bible with "*" while
// synchronised scrolling is on, then the notes, topics and Greek and Hebrew
// lexicons) and the current desktop; the main window shows it
// (TMdiForm::StatusUpDt). The default range is the one the search dialog
// offers; it lives in the main window's fields (core/MdiLink.h). Headless:
// the engine's range parser and reference formatter do the work. GUI thread
// only.

#include <QString>
#include <cstdint>

// The abbreviations of the default modules; empty for one that is missing.
struct TStatusModules {
  QString bible, notes, topics, greek, hebrew;
};

// "(KJV* / TSK | Topics | Greek | Hebrew)    [Study]", trimmed.
QString StatusLineText(const TStatusModules& modules, bool syncScrolling, const QString& desktopTitle);

// The range to try for a version whose range text did not parse: "1es -
// 2ma" for "APC", "1es - 2ps" for "RAPC", "su 1:1 - su 114:6" for "Koran"
// (compared ignoring case); otherwise the text itself, and "ge - re" for an
// empty text.
QString FallbackRangeText(const QString& abbreviation, const QString& text);

// SetRng: parses the range text for the Bible version (with the range words
// of message 12) and sets the main window's default range: its first and
// last verse and the text "<first reference> - <last reference>". A text
// that does not parse is tried once more in its fallback form; when that
// fails too the range stays empty. Nothing without a main window.
void SetRng(int32_t version, const QString& text);
