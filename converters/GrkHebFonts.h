#pragma once
// Greek and Hebrew in the legacy fonts of HTML documents. Such fonts put
// their letters on Latin code points; the routines here bring a run of text
// from its font's encoding into the program's own 8-bit transliteration (the
// text of the note markup's "\~" Greek and "\^" Hebrew spans), optionally
// turn Greek into a phonetic Latin spelling, and check the result letter by
// letter.
//
// Each converter maps character by character: a character its font keeps
// stays, one it maps becomes its mapping, any other is dropped.
//
// Pure text routines: any thread.

#include <QString>
#include <QStringList>

// The fonts the HTML import knows, by number (0: none or not one of these).
enum THtmlFont : int {
  hfNone = 0,
  hfQelGrk = 1,    // "QELGrk.ttf": already the transliteration
  hfQelHeb = 2,    // "QELHeb.ttf"
  hfKoine = 3,     // "koine"
  hfGideon = 4,    // "gideon"
  hfGreek = 5,     // "greek"
  hfGreekTl = 6,   // "greektl": Greek, written out phonetically
  hfHebrew = 7,    // "hebrew"
  hfHebrewTl = 8,  // "hebrewtl"
  hfScholar = 9,   // "scholar"
};

// The language of a span: what CheckLanguage checks the text against.
enum THtmlLanguage : int { hlNone = 0, hlGreek = 1, hlHebrew = 2, hlLatin = 3 };

// The font's name as written in a document ("QELGrk.ttf", "koine", ...).
QString HtmlFontName(int font);
// The number of a font name: matched ignoring case, after cutting the name
// at its first "-" or ","; hfNone for any other name.
int HtmlFontNumber(const QString& face);

// The font the font (or face) attribute `keyword` of a tag's attribute text
// names. A name that is none of the nine and not "Arial" adds
// "Unknown Font: " + name to the problems; it and an absent attribute give
// hfNone.
int GetFont(const QString& attributes, const QString& keyword, QStringList& problems);

QString ConvertBSCGreekToQELGrk(const QString& text);
QString ConvertKoineToQELGrk(const QString& text);
QString ConvertBSCHebrewToQELHeb(const QString& text);
QString ConvertGideonToQELHeb(const QString& text);
// The transliteration read aloud: "C" "Ch", "F" "Ph", "H" "E", "Q" "Ps",
// "V" "S", "Y" "Th" and the same in small letters ("qeos" gives "theos").
QString ConvertQelGreekToPhonetic(const QString& text);
// Hebrew keeps its transliteration: the text as it is.
QString ConvertQelHebrewToPhonetic(const QString& text);

// The run converted by its font (the fonts QELGrk.ttf, QELHeb.ttf and
// scholar as they are), then checked by the span's language: Greek and
// Hebrew on the result, Latin on the text as given. The first character
// that does not belong adds "Invalid Greek Character <c>" (Hebrew, Latin
// likewise) to the problems; checking stops there. Returns the converted
// text.
QString CheckLanguage(const QString& text, int language, int font, QStringList& problems);
