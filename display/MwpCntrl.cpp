/*
 * Builds a window's text as a list of RTF lines and hands that list to the rich text control.
 * MWPBox_FormInit starts a document with a header line and a closing brace, insertions and
 * deletions then change the lines between them, and MWPBox_FormEnd passes the result on and
 * restores the caret. The Shown flag ties these steps together: an edit clears it and a hand-over
 * sets it, so an unchanged document is not loaded again. The header numbers the colours and fonts
 * that the body's lines select. The colour string, the list of reported fonts and the installed
 * font lookup are shared by all windows.
 */
#include "display/MwpCntrl.h"

#include <algorithm>

#include "core/IoLib.h"
#include "core/Msgs.h"
#include "core/ShellServices.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "display/PrntRTF.h"
#include "display/TextBox.h"
#include "modules/NoteRTF.h"
#include "platform/Seams.h"
#include "platform/SystemPalette.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString standardColours;
QStringList reportedFonts;

// Not owned here: the installed lookup has to stay alive while headers are built. While it is
// null, the two functions below fall back to the reader's text font and to font numbers counted
// from 11.
TModuleFontLookup* moduleFonts = nullptr;
const TSeamDeclaration fontsSeam("MwpCntrl.moduleFonts", moduleFonts);

QString ModuleFontName(int32_t moduleIndex) {
  return moduleFonts != nullptr ? moduleFonts->ModuleFontName(moduleIndex) : Opt.fontName;
}

int32_t ModuleFontId(int32_t moduleIndex) {
  return moduleFonts != nullptr ? moduleFonts->ModuleFontId(moduleIndex) : 11 + moduleIndex;
}

// Entries 0 to 7 and 12 to 19 of the system palette: the sixteen colours
// that \cf1 to \cf16 select. Made on first use when the start did not.
const QString& StandardColours() {
  if (standardColours.isEmpty()) {
    const std::array<TColour, 20>& palette = Platform::SystemDefaultPalette();
    for (size_t i = 0; i < palette.size(); ++i) {
      // Leaving out entries 8 to 11 closes the gap, so palette entry 12 becomes \cf9 and entry 19
      // becomes \cf16.
      if (i < 8 || i >= 12) standardColours += MWPBox_Colour(palette[i]);
    }
  }
  return standardColours;
}

TColour OptColour(const std::array<int32_t, kWindowClassCount>& colours, uint8_t windowClass) {
  // A window class beyond the table takes the colour of the last class instead of reading past the
  // end.
  return static_cast<TColour>(colours[std::min<size_t>(windowClass, kWindowClassCount - 1)]);
}

// The control receives the complete document each time, so its old lines are cleared first. The
// conversion works on document.Lines itself, which afterwards holds the converted strings.
void HandOver(TRichBoxModel& control, TMwpCntrl& document, uint8_t windowClass, int32_t groupSize) {
  document.Shown = 1;
  control.SetColor(OptColour(Opt.backgroundColour, windowClass));
  control.ClearLines();
  PrepareStringForRichTextBox(document.Lines);
  control.AddLines(document.Lines);
  control.SetScrollBarSmallChange(groupSize);
}

// With a screen reader running, the control's scroll limits are left as they are.
void SetExtremeRange(TRichBoxModel& control, int32_t low, int32_t high) {
  if (!ScreenReader()) control.SetScrollBarExtremeLimits(low, high, ViewProjectorMode());
}

}  // namespace

// ---- The driver --------------------------------------------------------------

void MWPBox_ControlInit(TRichBoxModel& control) {
  control.ClearLines();
}

void MWPBox_FormInit(TRichBoxModel& control, TMwpCntrl& document, uint8_t /*flag*/, int32_t moduleIndex,
                     const TAltVersion& altVersions, uint8_t /*noteType*/, uint8_t windowClass,
                     uint8_t rightToLeft) {
  document.Header.clear();
  control.HookRichBoxCreate(QStringLiteral("MWPBox_FormInit"), windowClass);
  document.Lines.clear();
  control.ClearLines();
  control.SetRightToLeft(rightToLeft == 1);
  document.SelStart = 0;
  document.SelLength = 0;
  document.LastLine = -1;
  // Set before the insertions, because MWPBox_ParaInsert only ever raises these limits.
  document.LoadLimitHigh = kLoadLimitHigh;
  document.LoadLimitLow = kLoadLimitLow;
  document.Header = MWPBox_BuildRTFHeader(control.Metrics(), 1, Opt.fontName, Opt.fixedFontName, Opt.fontSize,
                                          Opt.fontStyle, moduleIndex, altVersions, windowClass);
  MWPBox_ParaInsert(document, 0, document.Header);
  MWPBox_ParaInsert(document, 1, MWPBox_BuildRTFTrailer());
  document.Shown = 0;
}

void MWPBox_ParaInsert(TMwpCntrl& document, int32_t index, const QString& text) {
  const QString line = index == 0 ? text + kCrLf : text;
  if (index > document.LastLine) {
    document.Lines.append(line);
  } else {
    document.Lines.insert(std::max(0, index), line);
  }
  document.LastLine = static_cast<int32_t>(document.Lines.size()) - 1;
  // Allows four units for each character of this one line, capped at the largest 32-bit value: a
  // line of 5000 characters asks for 20000. A shorter line never lowers a limit.
  const int32_t grown = static_cast<int32_t>(std::min<qsizetype>(4 * line.size(), INT32_MAX));
  document.LoadLimitHigh = std::max(document.LoadLimitHigh, grown);
  document.LoadLimitLow = std::max(document.LoadLimitLow, grown);
  document.Shown = 0;
}

void MWPBox_ParaDelete(TMwpCntrl& document, int32_t index) {
  if (index >= 1 && index <= document.LastLine - 1) {
    document.Lines.removeAt(index);
    document.LastLine = static_cast<int32_t>(document.Lines.size()) - 1;
  } else {
    (void)MessageBox(QStringLiteral("Delete Range Error: %1 %2").arg(document.LastLine).arg(index), mtError,
                     0, QStringLiteral("MWPCntrl"));
  }
  document.Shown = 0;
}

// Nothing to prepare: insertions and deletions touch only the document, and the control sees them
// in MWPBox_FormUpdtEnd.
void MWPBox_FormUpdtBegin(TRichBoxModel& /*control*/) {}

// Hands the document over whatever Shown says, unlike MWPBox_FormEnd, which comes here only when
// there are changes.
void MWPBox_FormUpdtEnd(TRichBoxModel& control, TMwpCntrl& document, uint8_t windowClass, int32_t groupSize,
                        int32_t extremeLow, int32_t extremeHigh) {
  HandOver(control, document, windowClass, groupSize);
  SetExtremeRange(control, extremeLow, extremeHigh);
  control.HookRichBoxShow(QStringLiteral("MWPBox_FormUpdtEnd"));
  control.SetSelLength(0);
}

void MWPBox_FormEnd(TRichBoxModel& control, TMwpCntrl& document, uint8_t windowClass, int32_t groupSize,
                    int32_t extremeLow, int32_t extremeHigh) {
  if (document.Shown == 0) {
    MWPBox_FormUpdtEnd(control, document, windowClass, groupSize, extremeLow, extremeHigh);
  } else {
    SetExtremeRange(control, extremeLow, extremeHigh);
    control.HookRichBoxSetFocus(QStringLiteral("MWPBox_FormEnd"));
  }
  // Comes last because a hand-over replaces the text this position counts in. Zero means that no
  // position is to be restored.
  if (document.SelStart > 0) control.SetSelStart(document.SelStart);
}

int MWPBox_GetFirstVisibleLine(const TRichBoxModel& control) {
  return control.GetFirstVisibleLineNumber();
}

bool MWPBox_MGetSelText(TRichBoxModel& control, QString& text) {
  text = control.GetSelText();
  return !text.isEmpty();
}

// ---- The document header ---------------------------------------------------------

void InstallModuleFontLookup(TModuleFontLookup* lookup) {
  moduleFonts = lookup;
}

// The lowest byte is red, so 0xFF8000 gives \red0\green128\blue255. The semicolon ends the entry
// in the colour table.
QString MWPBox_Colour(TColour colour) {
  return QStringLiteral("\\red%1\\green%2\\blue%3;")
      .arg(colour % 256)
      .arg((colour / 256) % 256)
      .arg((colour / 65536) % 256);
}

void InitialMwpCntrl() {
  // Notes switch the markup table to the fixed font for their "\-" stretches.
  SetNoteMarkupModeSwitch(
      [](uint8_t mode, uint8_t noteType, TNotePtr notePtr) { HTStrings(-1, -1, mode, noteType, notePtr); });
  reportedFonts.clear();  // a new run reports every font again
  // StandardColours builds only when the string is empty, so without this a new run would keep the
  // earlier palette's colours.
  standardColours.clear();
  (void)StandardColours();
}

// Returns what stands between a font's \f number and the ";}" that ends its entry. A value of 0x22
// gives \fswiss\fprq2, a space and the name.
QString MWPBox_MGetFontRTFHeader(TTextMetrics& canvas, const QString& name) {
  QString fontName = name;
  // A misspelt name of an old font release.
  if (fontName == QLatin1StringView("TimeITEE")) fontName = QStringLiteral("TimelTEE");
  const std::optional<uint8_t> pitchAndFamily = canvas.PitchAndFamily(fontName);
  if (!pitchAndFamily) {
    if (!reportedFonts.contains(fontName)) {
      reportedFonts.append(fontName);
      // Nothing the reader can act on: the text is drawn in the font the
      // platform matches instead. The log keeps it for support.
      StartupLog(QStringLiteral("Font not available, drawn in the nearest installed font: ") + fontName);
    }
    // Without metrics, family and pitch are left out. The space is still needed, as it separates
    // the \f number from the name.
    return QLatin1Char(' ') + fontName;
  }
  QString family;
  switch (*pitchAndFamily & 0xF0) {
    case 16:
      family = QStringLiteral("\\froman");
      break;
    case 32:
      family = QStringLiteral("\\fswiss");
      break;
    case 48:
      family = QStringLiteral("\\fmodern");
      break;
    case 64:
      family = QStringLiteral("\\fscript");
      break;
    case 80:
      family = QStringLiteral("\\fdecor");
      break;
    default:
      family = QStringLiteral("\\fnil");
      break;
  }
  if (fontName == QLatin1StringView("TimelTEE")) family = QStringLiteral("\\fnil");
  const int low = *pitchAndFamily & 0x0F;
  // The order of the tests matters: bit 8 wins over bit 4, and bit 4 over bit 1, so a low half of
  // 5 gives pitch 2, not 1.
  const int pitch = (low & 8) ? 0 : (low & 4) ? 2 : (low & 1) ? 1 : (low & 2);
  return family + QStringLiteral("\\fprq%1 ").arg(pitch) + fontName;
}

QString MWPBox_BuildRTFHeader(TTextMetrics& canvas, uint8_t full, const QString& textFontName,
                              const QString& fixedFontName, int32_t textFontSize, uint8_t textFontStyle,
                              int32_t moduleIndex, const TAltVersion& altVersions, uint8_t windowClass) {
  QString header;
  // Any other value of full skips the tables and returns only the bold and line spacing codes, for
  // use inside a document that already has its tables.
  if (full == 1) {
    // The semicolon after \colortbl leaves entry 0 as the default colour. The sixteen standard
    // colours follow, then the window's text colour as 17 and its highlight colour as 18.
    header = QStringLiteral("{\\rtf\\ansi") + kCrLf + QStringLiteral("{\\colortbl;") + StandardColours() +
             MWPBox_Colour(OptColour(Opt.textColour, windowClass)) +
             MWPBox_Colour(OptColour(Opt.highlightColour, windowClass)) + QLatin1Char('}') + kCrLf;
    header += QStringLiteral("{\\") + QStringLiteral("fonttbl") + kCrLf;
    header += QStringLiteral("{\\f1") + MWPBox_MGetFontRTFHeader(canvas, textFontName) +
              QStringLiteral(";}") + kCrLf;
    header += QStringLiteral("{\\f2") + MWPBox_MGetFontRTFHeader(canvas, GetFont(5).name) +
              QStringLiteral(";}") + kCrLf;
    header += QStringLiteral("{\\f3") + MWPBox_MGetFontRTFHeader(canvas, GetFont(4).name) +
              QStringLiteral(";}") + kCrLf;
    header +=
        QStringLiteral("{\\f4") + MWPBox_MGetFontRTFHeader(canvas, fixedFontName) + QStringLiteral(";}");
    header += kCrLf + QStringLiteral("{\\f10") +
              MWPBox_MGetFontRTFHeader(canvas, ModuleFontName(moduleIndex)) + QStringLiteral(";}");
    // These numbers come from ModuleFontId, so text in an alternate version has to select its font
    // by the same number.
    for (const int32_t alternate : altVersions) {
      header += kCrLf + QStringLiteral("{\\f%1").arg(ModuleFontId(alternate)) +
                MWPBox_MGetFontRTFHeader(canvas, ModuleFontName(alternate)) + QStringLiteral(";}");
    }
    // Fonts of other systems' interfaces show in the reader's text font.
    header.replace(QStringLiteral("Segoe UI"), textFontName);
    header.replace(QStringLiteral("Tahoma"), textFontName);
    // The brace closes the font table. \fs counts half points, so size 12 is written as \fs24.
    header +=
        QLatin1Char('}') + kCrLf + QStringLiteral("\\pard\\plain\\f1\\fs%1\\cf17 ").arg(2 * textFontSize);
  }
  header += (textFontStyle & fsBold) != 0 ? QStringLiteral("\\b1 ") : QStringLiteral("\\b0 ");
  if (Opt.printerLineSpacing < 100) {
    // In RTF 240 stands for single spacing, so 80 percent becomes \sl192. At 100 or more no
    // spacing code is written.
    header += QStringLiteral("\\sl%1 \\slmult1 ").arg(Opt.printerLineSpacing * 240 / 100);
  }
  return header;
}

// Closes the group opened by a full header, so it has to remain the document's last line.
QString MWPBox_BuildRTFTrailer() {
  return QStringLiteral("}");
}

QString FormatFootNoteBolding(const QString& text) {
  QString result = text;
  result.replace(QStringLiteral("{\\\\"), QStringLiteral("\\\\{"));
  result.replace(QStringLiteral("\\\\}"), QStringLiteral("}\\\\"));
  return result;
}

// ---- Marker characters -------------------------------------------------------------

bool IsControlCharacter(QChar c) {
  return IsRtfMarker(c.unicode());
}

QChar HTVerseIdIndicator() {
  return QChar(0xFF43);
}

bool IsVerseId(const QString& text) {
  // Only the first character counts, and empty text is no verse id. The value must stay equal to
  // the one HTVerseIdIndicator returns.
  return !text.isEmpty() && text[0] == QChar(0xFF43);
}

bool IsStrongsId(const QString& text) {
  return !text.isEmpty() && text[0] == QChar(0xFF44);
}

bool IsStrongsId(QChar c) {
  return c == QChar(0xFF44);
}

bool IsNewItem(const QString& text) {
  return !text.isEmpty() && (text[0] == QChar(0xFF42) || text[0] == QChar(0xFF41));
}

void PrepareStringForRichTextBox(QStringList& lines) {
  lines = ConvertUniCodeRTFToStrings(lines);
}
