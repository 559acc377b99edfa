#pragma once
// HTML and ThML import: HTML pages, ThML documents (a theological XML
// markup) and HTML saved by word processors become note text in the
// program's markup.
//
// Two ways in share one routine: tool 12 of the system tools
// (ConvertHtml2Qel) converts the file named by the tools' source path and
// writes "<name>.Txt" beside it, ready for note import; the auto-formatter
// converts a note that holds HTML in memory (ConvertHtml2QelRoutine).
//
// A run first puts every tag on a line of its own (FormatCommands), then
// walks the document a tag or a run of text at a time (ProcessHtml,
// Html2QelTags.cpp), keeping bold, italic, underline, size, footnote and
// language states, and writes paragraphs of markup: footnotes in braces,
// scripture links, numbered divisions (div1 to div7) as notes with titles
// and an index note "$$$ 0" / "$Index" listing them, page and section
// numbers, lists and poetry blocks. Kept line breaks travel through the run
// as U+007F until FixFormatStyles turns them into line breaks inside poetry
// and drops them elsewhere.
//
// What a run could not convert goes to its problem list: entities and tags
// it does not know ("Undefined MetaCode - &x;", "Undefined Command - x",
// each once), tags left open ("Unmatched Html/Xml Command: <b>  Count=1"),
// characters that do not belong to a Greek, Hebrew or Latin span, unknown
// fonts and unbalanced format codes. The tool logs them at level 3 and
// keeps them in "html.log" in the user data folder (deleted after a run
// without problems); the conversion always runs to the end and writes its
// output.
//
// GUI thread only (the tool reads the catalogue and the tools' context).

#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/QelTypes.h"

// The line width the paragraphs of a conversion are wrapped at.
constexpr int kHtmlLineWidth = 90;
// The width of the footnotes written at the end of a division.
constexpr int kHtmlFootnoteWidth = 70;

// ---- The driver ---------------------------------------------------------------

// Tool 12: converts the tools' source file into "<name>.Txt" in its folder;
// a source that is itself named ".Txt" keeps its text and the result goes
// to "<name>.Qel.Txt". The associated Bible (whose book names count) is the
// module the control-files box names, else the default Bible. True when the
// run reported no problem.
bool ConvertHtml2Qel();

// Converts the lines in place. `problems` is cleared first and receives
// what could not be converted. False when undefined entities or tags were
// met.
bool ConvertHtml2QelRoutine(QStringList& lines, QStringList& problems, TNotePtr associatedBible);

// True when one of the first 11 lines has a first token that begins with
// "<" and names a tag of the tag table (the name up to ">" or a blank,
// ignoring case).
bool IsHTML(const QStringList& lines);

// Appends the lines of the file (read as the line files read text); False
// when it cannot be read.
bool LoadHtmlFile(QStringList& lines, const QString& fileName);

// The text as the tools' status line while the tools run; nothing
// otherwise.
void StatusLog(const QString& text);

// Every tag on a line of its own: character 0 becomes a blank, line feeds
// and soft hyphens go, a line break outside a tag becomes U+007F and a
// blank (inside a tag a blank); empty lines go, no-break spaces become
// blanks; the conditional comment blocks of word processors
// ("<!--[if ...]>" ... "<![endif]-->") go with what they hold.
void FormatCommands(QStringList& lines);

// "\=" or "\-" starts and "\+" ends a line-keeping section: U+007F becomes
// a line break inside one and goes elsewhere. Then a blank line before and
// a blank line after each document flow control line go.
void FixFormatStyles(QStringList& lines);

// Registers tool 12 with the system tools. The start calls it.
void InitialHtml2Qel();

// ---- Tag conversion (Html2QelTags.cpp) --------------------------------------

// What one conversion collects beside its lines.
struct THtmlRun {
  TNotePtr associatedBible = 0;
  int width = kHtmlLineWidth;
  QStringList undefinedEntities;  // each once, as written ("&x;")
  QStringList undefinedTags;      // each once
  QStringList index;              // "00012 title" per division
};

// Replaces the prepared lines (FormatCommands) by the converted text.
void ProcessHtml(QStringList& lines, QStringList& problems, THtmlRun& run);

// The number of a tag name in the tag table (0-based), -1 when absent.
int HtmlTagNumber(const QString& name);

// Takes from the front of the text one tag ("<" through the next ">") or
// the text before the next "<", and removes it; ". . ." in it becomes "…".
QString GetItem(QString& text);

// The value of an attribute: "=" signs read as blanks, the tokens as pairs
// of name and value (a value in double quotes may hold blanks); the value
// after the first name equal to the keyword, ignoring case. Values of
// title, font, passage and text keep their case, others are lower-cased.
// Empty when absent; the keyword "dictionary" with no value reads "true".
QString ScanForKeyWord(const QString& attributes, const QString& keyword);

// A class or id value: contents 1, footnote 2, foreward 3, indexes 4,
// titlepage 5, footnotenumber 6; 0 otherwise.
int GetTagModifier(const QString& text);
// The lang attribute: gr 1, he 2, la 3; 0 otherwise.
int GetLanguage(const QString& attributes);

// The text with its entities replaced: numeric ones ("&#...;", at most 8
// characters) by their character (a no-break space by a blank, a lone
// surrogate by U+FFFD), named ones of HTML's Latin-1 set and &quot;
// &laquo; &raquo; &lt; &gt; &amp; &mdash; &ndash; &lsquo; &rsquo; &ldquo;
// &rdquo; &nbsp; by theirs. Any other stays in the text and is added to
// `undefined` once.
QString ReplaceMetaCharacters(const QString& text, QStringList& undefined);
