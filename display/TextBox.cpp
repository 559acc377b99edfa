/*
 * Builds the table in MarkupReps that maps the markup codes of module text to RTF control words,
 * and supplies the font and size words it is made of. HTStrings resolves the fonts and sizes,
 * clears the table and refills it set by set; the size helpers turn point sizes into RTF words for
 * it. MarkupReps is shared state: a call replaces the table of the call before, so the strings
 * must be set up again when the module, sizes or rendering mode change. GetFont stands apart and
 * picks a display font from the options by code page.
 */
#include "display/TextBox.h"

#include "core/EngineSeam.h"
#include "core/IoLib.h"
#include "core/ShellServices.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "modules/DLLCalls.h"

namespace {

// The first HTStrings of a run checks the one-character markup strings.
bool tableChecked = false;

// Characters the markup of module text may use on their own: the excerpt
// mark, brackets, backslash, braces and guillemets.
bool IsMarkupCharacter(QChar c) {
  return c == QChar(0x1F) || c == u'[' || c == u'\\' || c == u']' || c == u'{' || c == u'}' ||
         c == QChar(0xAB) || c == QChar(0xBB);
}

// RTF measures \fs in half points, so 12 points arrive here as 24 and give "\fs24 ". The trailing
// blank ends the control word; without it a digit at the start of the text would be read as part
// of the size.
QString SizeWord(int32_t halfPoints) {
  return QStringLiteral("\\fs%1 ").arg(halfPoints);
}

void CheckSingleCharacterEntries() {
  // The bound is inclusive because lastIndex is the last filled slot, not a count.
  for (int i = 0; i <= MarkupReps.lastIndex; ++i) {
    const QString& markup = MarkupReps.entries[static_cast<size_t>(i)].markup;
    // The size test comes first, so markup[0] is never read from an empty string.
    if (markup.size() == 1 && !IsMarkupCharacter(markup[0])) {
      SignalContinue(
          QStringLiteral("TextBox:HtStrings - Invalid Search String <%1>").arg(markup[0].unicode()), mtError);
    }
  }
}

}  // namespace

QString GetNormalTextFontSize(int32_t size) {
  return SizeWord(2 * size);
}

QString GetFixedTextFontSize(int32_t size) {
  return SizeWord(2 * size);
}

// Two thirds of the text size in half points, rounded up: 12 gives 50 / 3 = 16, which is 8 points,
// and 10 gives 42 / 3 = 14. For a screen reader or a projector the text keeps its full size.
QString GetFootNoteFontSize(int32_t size) {
  if (ScreenReader() || ViewProjectorMode()) return SizeWord(2 * size);
  return SizeWord((4 * size + 2) / 3);
}

// One and a quarter times the text size, rounded up to a half point: 11 gives 284 / 10 = 28, which
// is 14 points.
QString GetHebrewFontSize(int32_t size) {
  return SizeWord((25 * size + 9) / 10);
}

// Nine tenths of the text size, rounded up to a half point: 12 gives 225 / 10 = 22, which is 11
// points.
QString GetQuotedTextFontSize(int32_t size) {
  return SizeWord((18 * size + 9) / 10);
}

// Bold at 1.1 times the text size, rounded up: 12 gives 273 / 10 = 27, or 13.5 points. The word
// switches bold on and leaves it on, so whatever closes a title must set bold again.
QString GetTitleFontSize(int32_t size) {
  return QStringLiteral("\\b1 ") + SizeWord((22 * size + 9) / 10);
}

TDefaultFont GetFont(uint8_t codePage) {
  TDefaultFont font;
  // A code page past the table, or one with an empty name there, falls back to the font name of
  // the options.
  if (codePage < DefaultFontNames.size()) font.name = DefaultFontNames[codePage];
  if (font.name.isEmpty()) font.name = Opt.fontName;
  font.size = Opt.fontSize;
  // Code page 5 is never shown below 15 points; larger option sizes pass unchanged. Bold from the
  // options reaches code page 0 only.
  if (codePage == 5 && font.size < 15) font.size = 15;
  font.bold = codePage == 0 && (Opt.fontStyle & fsBold) != 0;
  return font;
}

void HTStrings(int32_t textFontSize, int32_t fixedFontSize, uint8_t mode, uint8_t noteType,
               TNotePtr notePtr) {
  const bool bold = (Opt.fontStyle & fsBold) != 0;
  // Bold is stated either way, so inserting the font string also cancels bold left on by a title.
  const QString boldWord = bold ? QStringLiteral("\\b1 ") : QStringLiteral("\\b0 ");

  // 1. The module's own font (10), unless it cannot be selected or writes
  // Greek in the program's encoding, which the text font shows.
  TEngineSelection* selection = EngineSelection();
  const bool selected = selection != nullptr && selection->SetMdsPtr(noteType, notePtr, 0, 0);
  // The || stops at a failed selection, so CodePage is asked only about a module that was
  // selected.
  QString font =
      (!selected || CodePage(noteType, notePtr) == 4 ? QStringLiteral("\\f1 ") : QStringLiteral("\\f10 ")) +
      boldWord;

  // 2. Sizes; -1 takes the size of the previous call.
  if (textFontSize == -1) {
    // After a call with 14, a call with -1 uses 14 again. Opt.fontSize counts only while no size
    // is remembered, so a changed option needs an explicit size to take effect.
    textFontSize = MarkupReps.lastTextFontSize == -1 ? Opt.fontSize : MarkupReps.lastTextFontSize;
  }
  if (fixedFontSize == -1) {
    fixedFontSize = MarkupReps.lastFixedFontSize == -1 ? Opt.fixedFontSize : MarkupReps.lastFixedFontSize;
  }
  MarkupReps.lastTextFontSize = textFontSize;
  MarkupReps.lastFixedFontSize = fixedFontSize;
  const QString footnote = GetFootNoteFontSize(textFontSize);
  QString normal = GetNormalTextFontSize(textFontSize);
  const QString title = GetTitleFontSize(textFontSize);
  const QString fixed = GetFixedTextFontSize(fixedFontSize);

  // 3. Fixed-font rendering.
  if (mode == 1) {
    // Replacing both strings here, before the entries are built, makes codes that return to normal
    // text return to the fixed font. Title and footnote sizes still come from the text size.
    normal = fixed;
    font = QStringLiteral("\\f4 ") + boldWord;
  }

  // 4.
  HTClr();
  MarkupReps.normalFont = normal;
  MarkupReps.titleFont = title;
  MarkupReps.footnoteFont = footnote;

  // 5. The entries; where several selected entries share a markup string the
  // earlier one takes its occurrences.
  const QString none;
  const QString ellipsis(QChar(0x2026));
  const QString nbsp = IsVistaOrLater() ? QString(QChar(0x00A0)) : QString();
  const QString spacer(SpacerBeforeItalics());
  const bool colour = Opt.printInColour;
  // Quoted text runs in footnote size until the closing string restores the normal one. The
  // no-break space keeps a guillemet on the same line as its text; before Vista it is left out.
  const QString opening = footnote + QChar(0xAB) + nbsp;
  const QString closing = nbsp + QChar(0xBB) + normal;

  // Set 1: character codes hidden, an excerpt mark shown.
  HTRep(1, QStringLiteral(R"(\\)"), none, none, 0);
  // These entries precede those of set 8, so with both sets selected a code such as \! is hidden
  // instead of formatted.
  HTRep(1, QStringLiteral(R"(\%)"), none, none, 0);
  HTRep(1, QStringLiteral(R"(\@)"), none, none, 0);
  HTRep(1, QStringLiteral(R"(\!)"), none, none, 0);
  HTRep(1, QStringLiteral(R"(\$)"), none, none, 0);
  HTRep(1, QString(QChar(0x1F)), font + normal + ellipsis + u' ', QStringLiteral(R"( …\par )"), 1);
  // Set 2: verse text (hanging paragraphs, titles, guillemets).
  HTRep(2, QStringLiteral("||"), QStringLiteral(R"(\li360\fi-360 )") + font + normal,
        QStringLiteral(R"(\par )"), 1);
  HTRep(2, QStringLiteral("|*"), QStringLiteral(R"(\li360\fi-360 )") + font + normal,
        QStringLiteral(R"(\par )"), 1);
  // The closing string carries the bold word of the options, which ends the title's bold without
  // losing bold body text.
  HTRep(2, QStringLiteral(R"(\$)"), title, font + normal, 3);
  HTRep(2, QString(QChar(0x1F)), QStringLiteral(" "), QStringLiteral(" "), 0);
  HTRep(2, QStringLiteral("<<"), opening, opening, 4);
  HTRep(2, QStringLiteral(">>"), closing, closing, 5);
  // Set 128: the printed form of highlights and page breaks.
  HTRep(128, QStringLiteral(R"(\\)"), colour ? QStringLiteral(R"(\cf18 )") : QStringLiteral(R"(\b1 )"),
        colour ? QStringLiteral(R"(\cf17 )") : QStringLiteral(R"(\b0 )"), 0);
  // Without colour printing, bold stands in for the highlight colour, so the marking still shows
  // on paper.
  HTRep(128, QStringLiteral(R"(\_)"),
        colour ? QStringLiteral(R"(\ul1 \cf18 )") : QStringLiteral(R"(\ul1 \b1 )"),
        colour ? QStringLiteral(R"(\ul0 \cf17 )") : QStringLiteral(R"(\ul0 \b0 )"), 0);
  HTRep(128, QStringLiteral("||"), font + normal, none, 0);
  // The code is also RTF's own page break, so it is replaced by itself.
  HTRep(128, QStringLiteral(R"(\page)"), QStringLiteral(R"(\page)"), QStringLiteral(R"(\page)"), 0);
  HTRep(128, QStringLiteral(R"(\$)"), title, font + normal, 3);
  HTRep(128, QString(QChar(0x1F)), QStringLiteral(" "), QStringLiteral(" "), 0);
  // Set 1024: annotation editing.
  HTRep(1024, QStringLiteral("||"), none, none, 0);
  // Set 4: plain text, every code stripped.
  HTRep(4, QStringLiteral(R"(\\)"), none, none, 0);
  HTRep(4, QStringLiteral("||"), none, none, 0);
  HTRep(4, QStringLiteral(R"(\_)"), none, none, 0);
  // Here and for \^ the bare character stays in the plain text: "\~" becomes "~".
  HTRep(4, QStringLiteral(R"(\~)"), QStringLiteral("~"), QStringLiteral("~"), 0);
  HTRep(4, QStringLiteral(R"(\;)"), none, none, 0);
  HTRep(4, QStringLiteral(R"(\^)"), QStringLiteral("^"), QStringLiteral("^"), 0);
  for (const char* code :
       {R"(\&)", R"(\page)", R"(\.)", R"(\:)", R"(\+)", R"(\-)", R"(\=)", R"(\!)", R"(\$)"}) {
    HTRep(4, QString::fromLatin1(code), none, none, 0);
  }
  // Set 64: "||" as a font reset without a paragraph end.
  HTRep(64, QStringLiteral("||"), font + normal, none, 1);
  // Set 16: square brackets as italics.
  HTRep(16, QStringLiteral("[["), QStringLiteral("[["), QStringLiteral("[["), 0);
  HTRep(16, QStringLiteral("]]"), QStringLiteral("]]"), QStringLiteral("]]"), 0);
  // Opening and closing strings are equal because the two brackets are separate codes: "[" always
  // starts italics and "]" always ends them.
  HTRep(16, QStringLiteral("["), QStringLiteral(R"(\i1 )"), QStringLiteral(R"(\i1 )"), 0);
  HTRep(16, QStringLiteral("]"), QStringLiteral(R"(\i0 )"), QStringLiteral(R"(\i0 )"), 0);
  // Set 32: braces as small italic text.
  if (ScreenReader()) {
    // A bare brace would open or close a group in RTF, so it is written escaped. The screen reader
    // form changes only the size, without italics.
    const QString open = footnote + QStringLiteral(R"(\{)");
    const QString close = QStringLiteral(R"(\})") + normal;
    HTRep(32, QStringLiteral("{"), open, open, 0);
    HTRep(32, QStringLiteral("}"), close, close, 0);
  } else {
    const QString open = footnote + QStringLiteral(R"(\i1 \{)");
    HTRep(32, QStringLiteral("{"), open, open, 4);
    HTRep(32, QStringLiteral("}"), spacer + QStringLiteral(R"(\}\i0 )") + normal,
          spacer + QStringLiteral(R"(\}\i0 )"), 5);
  }
  // Set 8: the common character formatting.
  HTRep(8, QStringLiteral(R"(\\)"), QStringLiteral(R"(\cf18 )"), QStringLiteral(R"(\cf17 )"), 0);
  HTRep(8, QStringLiteral(R"(\_)"), QStringLiteral(R"(\ul1 \cf18 )"), QStringLiteral(R"(\cf17 \ul0 )"), 0);
  HTRep(8, QStringLiteral(R"(\%)"), QStringLiteral(R"(\ul1 )"), QStringLiteral(R"(\ul0 )"), 0);
  HTRep(8, QStringLiteral(R"(\@)"), QStringLiteral(R"(\i1 )"), QStringLiteral(R"(\i0 )"), 0);
  HTRep(8, QStringLiteral(R"(\!)"), footnote, normal, 2);
  // The digits after "\:" in the text complete the font number.
  HTRep(8, QStringLiteral(R"(\:)"), QStringLiteral(R"(\f)"), font, 0);
  HTRep(8, QStringLiteral(R"(\.)"), QStringLiteral(R"(\f10 )"), font, 0);
  // Both strings switch to the fixed font, so the code does not toggle; \+ or \= brings back the
  // module font and normal size.
  HTRep(8, QStringLiteral(R"(\-)"), fixed + QStringLiteral(R"(\f4 )"), fixed + QStringLiteral(R"(\f4 )"), 0);
  HTRep(8, QStringLiteral(R"(\+)"), font + normal, font + normal, 0);
  HTRep(8, QStringLiteral(R"(\=)"), font + normal, font + normal, 0);
  HTRep(8, QStringLiteral(R"(\&)"), QStringLiteral(R"(\par )"), QStringLiteral(R"(\par )"), 0);
  HTRep(8, QStringLiteral(R"(\page)"), QStringLiteral(R"(\page)"), QStringLiteral(R"(\page)"), 0);
  HTRep(8, QStringLiteral(R"(\$)"), title, QStringLiteral(R"(\b0 )") + normal, 3);
  // Sets 256 and 512: Greek (font 3) and Hebrew (font 2), in normal text and
  // inside fixed-font blocks.
  HTRep(256, QStringLiteral(R"(\~)"), QStringLiteral(R"(\f3 )"), font, 0);
  HTRep(256, QStringLiteral(R"(\^)"), QStringLiteral(R"(\f2 )"), font, 0);
  HTRep(256, QStringLiteral(R"(\;)"), QStringLiteral(R"(\i1 )"), QStringLiteral(R"(\i0 )"), 0);
  // Foreign text in a fixed block must end in \f4; the closing font of set 256 would drop the rest
  // of the block out of the fixed font.
  HTRep(512, QStringLiteral(R"(\~)"), QStringLiteral(R"(\f3 )"), QStringLiteral(R"(\f4 )"), 0);
  HTRep(512, QStringLiteral(R"(\^)"), QStringLiteral(R"(\f2 )"), QStringLiteral(R"(\f4 )"), 0);
  HTRep(512, QStringLiteral(R"(\;)"), QStringLiteral(R"(\i1 )"), QStringLiteral(R"(\i0 )"), 0);
  // Set 2048: "\", "{" and "}" escaped for RTF; " !!" a blank.
  HTRep(2048, QStringLiteral(R"(\)"), QStringLiteral(R"(\\)"), QStringLiteral(R"(\\)"), 0);
  // Set 32 also has entries for the braces and comes earlier, so its small italic form wins when
  // both sets are selected.
  HTRep(2048, QStringLiteral("{"), QStringLiteral(R"(\{)"), QStringLiteral(R"(\{)"), 0);
  HTRep(2048, QStringLiteral("}"), QStringLiteral(R"(\})"), QStringLiteral(R"(\})"), 0);
  HTRep(2048, QStringLiteral(" !!"), QStringLiteral(" "), QStringLiteral(" "), 0);

  // 6.
  if (!tableChecked) {
    // One check is enough, since the arguments and options change only the replacements, never the
    // markup strings. It has to follow the filling of the table, which it reads.
    tableChecked = true;
    CheckSingleCharacterEntries();
  }
}
