/*
 * Finds the running word processor by comparing the desktop's top-level windows with a table of
 * patterns, then raises it and sends the paste keys. ClipPasteIntoWordProcessor drives this: it
 * tries the program's own editor first and otherwise relies on GetWPIndex for the window.
 * GetWPIndex prefers the remembered choice, then a sole match, and asks through the hooks when
 * several rows match. The table, the choice, the "(none)" text and the hooks are shared by all
 * functions here, and a look-up can change the first two.
 */
#include "study/SelWpRtns.h"

#include "core/Common.h"
#include "platform/Seams.h"
#include "platform/TopLevelWindows.h"

namespace {

// Row 0 stands for no word processor.
const std::vector<TWordProcessor>& StartTable() {
  // Row 0 has no patterns, so it matches no window, and its RTF flag of 1 is what ClipWPUsesRTF
  // gives when nothing is found. Two rows share the class "TApplication" and are told apart by
  // their caption patterns alone. Row numbers are what GetWPIndex returns.
  static const std::vector<TWordProcessor> table = {
      {QString(), QString(), 1, QString(), QString()},
      {QStringLiteral("Microsoft Word"), QStringLiteral("OpusApp"), 1, QString(), QString()},
      {QStringLiteral("Notepad"), QStringLiteral("Notepad"), 0, QString(), QString()},
      {QStringLiteral("Wordpad"), QStringLiteral("WordPadClass"), 0, QString(), QString()},
      {QStringLiteral("WordPro"), QStringLiteral("WordProAppWndNt"), 1, QString(), QString()},
      {QStringLiteral("Word Perfect 8_10"), QStringLiteral("WordPerfect.*"), 1, QString(), QString()},
      {QStringLiteral("TextPad"), QStringLiteral("TextPad*"), 0, QString(), QString()},
      {QStringLiteral("Power Point"), QStringLiteral("PP?FrameClass"), 0, QString(), QString()},
      {QStringLiteral("Lotus Free Lance Graphics"), QStringLiteral("FLWApp"), 1, QString(), QString()},
      {QStringLiteral("Power Point Presenters Mode"), QStringLiteral("PP??FrameClass"), 0, QString(),
       QString()},
      {QStringLiteral("Eudora"), QStringLiteral("EudoraMainWindow"), 1, QString(), QString()},
      {QStringLiteral("Outlook Express"), QStringLiteral("ATH_Note"), 1, QString(), QString()},
      {QStringLiteral("Word Perfect"), QStringLiteral("Word Perfect *"), 1, QString(), QString()},
      {QStringLiteral("Sing And Read"), QStringLiteral("ThunderRT?Main"), 0, QStringLiteral("Sing And Read"),
       QString()},
      {QStringLiteral("EditPad Lite"), QStringLiteral("TApplication"), 0, QStringLiteral("EditPad Lite"),
       QString()},
      {QStringLiteral("EditPad Pro"), QStringLiteral("TApplication"), 0, QStringLiteral("EditPad Pro"),
       QString()},
      {QStringLiteral("Firefox"), QStringLiteral("MozillaWindowClass"), 1, QString(),
       QStringLiteral("navigator.firefox*")},
      // LibreOffice's windows: "libreoffice.libreoffice-writer", older
      // releases "VCLSalFrame.libreoffice-writer" or "soffice.Soffice".
      {QStringLiteral("OpenOffice Writer/Impress"), QStringLiteral("SALFRAME"), 1, QString(),
       QStringLiteral("libreoffice*|vclsalframe*|soffice*")},
      {QStringLiteral("ThunderBird"), QStringLiteral("MozillaUIWindowClass"), 0, QString(),
       QStringLiteral("mail.thunderbird*|msgcompose.thunderbird*")},
  };
  return table;
}

// The working copy, whose class patterns GetWPIndex overwrites. StartTable keeps the original rows
// for ResetWordProcessors.
std::vector<TWordProcessor> table = StartTable();
QString defaultWordProcessor;
QString noneText = QStringLiteral("(none)");

TWordProcessorHooks hooks;
const TSeamDeclaration hookSeams[] = {
    {"SelWpRtns.hooks automaticPaste", hooks.automaticPaste},
    {"SelWpRtns.hooks setAutomaticPaste", hooks.setAutomaticPaste},
    {"SelWpRtns.hooks selectWordProcessor", hooks.selectWordProcessor},
    {"SelWpRtns.hooks stopBringToFront", hooks.stopBringToFront},
    {"SelWpRtns.hooks editorIsTarget", hooks.editorIsTarget},
    {"SelWpRtns.hooks editorPaste", hooks.editorPaste},
};

bool Matches(const QString& text, const QString& pattern) {
  return WildStringCompareText(text.toLower(), pattern.toLower()) == 0;
}

bool AutomaticPaste() {
  return hooks.automaticPaste ? hooks.automaticPaste() : false;
}

// The first window of the list that the row matches; -1 when none.
int MatchingWindow(const TWordProcessor& row, const std::vector<Platform::TopLevelWindow>& windows) {
  for (size_t i = 0; i < windows.size(); ++i) {
    if (WordProcessorMatches(row, windows[i].className, windows[i].caption)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

std::vector<TWordProcessor>& WordProcessors() {
  return table;
}

// Also forgets the choice, but keeps the "(none)" text and the installed hooks.
void ResetWordProcessors() {
  table = StartTable();
  defaultWordProcessor.clear();
}

TWordProcessorHooks& WordProcessorHooks() {
  return hooks;
}

QString GetDefaultWordProcessor() {
  return defaultWordProcessor == noneText ? QString() : defaultWordProcessor;
}

void SetDefaultWordProcessor(const QString& name) {
  defaultWordProcessor = name;
}
void ClearDefaultWordProcessor() {
  defaultWordProcessor.clear();
}
QString NoneWordProcessorText() {
  return noneText;
}
void SetNoneWordProcessorText(const QString& text) {
  noneText = text;
}

bool QueryForWordProcessor() {
  // Tests the stored text itself, so a stored "(none)" counts as an answer here although
  // GetDefaultWordProcessor gives it as empty.
  return AutomaticPaste() && defaultWordProcessor.isEmpty();
}

int GetWpIndexFromName(const QString& name) {
  if (name.isEmpty()) return 0;
  for (int row = 1; row < static_cast<int>(table.size()); ++row) {
    if (table[static_cast<size_t>(row)].name.compare(name, Qt::CaseInsensitive) == 0) return row;
  }
  return 0;
}

bool WordProcessorMatches(const TWordProcessor& row, const QString& className, const QString& caption) {
  // The caption can only rule a window out. A window that passes still needs a class match,
  // through either the Windows pattern or one of the X11 patterns.
  if (!row.captionPattern.isEmpty() && !Matches(caption, row.captionPattern)) return false;
  if (!row.classPattern.isEmpty() && Matches(className, row.classPattern)) return true;
  // "libreoffice*|vclsalframe*|soffice*" gives three patterns, and the class "soffice.Soffice"
  // matches the third. An empty text gives no parts, so the loop is skipped.
  for (const QString& pattern : row.x11ClassPattern.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
    if (Matches(className, pattern)) return true;
  }
  return false;
}

int GetWPIndex(uint64_t& window) {
  window = 0;
  Platform::TopLevelWindowsSeam& desktop = Platform::TopLevelWindows();
  std::vector<Platform::TopLevelWindow> windows = desktop.List();
  // The reader's choice, when its window still runs.
  if (const int row = GetWpIndexFromName(GetDefaultWordProcessor()); row != 0) {
    // A remembered program that still has a window wins without a question, even when others run
    // too.
    const int found = MatchingWindow(table[static_cast<size_t>(row)], windows);
    if (found >= 0) {
      window = windows[static_cast<size_t>(found)].handle;
      return row;
    }
  }
  // The remembered program has no window now. The choice must be empty before the search, or
  // QueryForWordProcessor below would be false and the reader would not be asked.
  ClearDefaultWordProcessor();
  QStringList candidates;
  // For each table row, the index of its window in the list, or -1. It lets the name chosen in the
  // dialog lead back to a window.
  std::vector<int> matchedWindow(table.size(), -1);
  int result = 0;
  for (int row = 1; row < static_cast<int>(table.size()); ++row) {
    TWordProcessor& entry = table[static_cast<size_t>(row)];
    const int found = MatchingWindow(entry, windows);
    if (found < 0) continue;
    // Later look-ups find this window by its own class.
    entry.classPattern = windows[static_cast<size_t>(found)].className.toLower();
    matchedWindow[static_cast<size_t>(row)] = found;
    candidates << entry.name;
    result = row;
    window = windows[static_cast<size_t>(found)].handle;
  }
  // With one candidate, result and window already hold it; with none, both are still 0.
  if (candidates.size() < 2) return result;
  // The loop left the last match in window, so it is cleared for the returns of 0 that follow.
  window = 0;
  if (!QueryForWordProcessor() || !hooks.selectWordProcessor) return 0;
  hooks.selectWordProcessor(candidates);
  const int chosen = GetWpIndexFromName(GetDefaultWordProcessor());
  // The choice is empty after Cancel, and a name whose row matched no window is refused. If row 2
  // matched the window at index 4, choosing its name gives the handle of windows[4].
  if (chosen == 0 || matchedWindow[static_cast<size_t>(chosen)] < 0) return 0;
  window = windows[static_cast<size_t>(matchedWindow[static_cast<size_t>(chosen)])].handle;
  return chosen;
}

uint8_t ClipWPUsesRTF() {
  uint64_t window = 0;
  // GetWPIndex does the full search, so asking for the flag can also open the dialog and change
  // the remembered choice.
  return table[static_cast<size_t>(GetWPIndex(window))].usesRTF;
}

bool ClipPasteIntoWordProcessor() {
  // Tested first, so that no windows are listed and no question is asked while automatic paste is
  // off.
  if (!AutomaticPaste()) return false;
  // An open editor goes before any outside program. Both hooks are needed: without editorPaste the
  // paste falls through to the word processor.
  if (hooks.editorIsTarget && hooks.editorIsTarget() && hooks.editorPaste) {
    hooks.editorPaste();
    return true;
  }
  uint64_t window = 0;
  if (GetWPIndex(window) == 0 || window == 0) return false;
  if (hooks.stopBringToFront) hooks.stopBringToFront();
  Platform::TopLevelWindowsSeam& desktop = Platform::TopLevelWindows();
  // The paste keys carry no window handle, so they are sent only after the window was raised. A
  // false result here leaves the text on the clipboard.
  if (!desktop.BringToTop(window)) return false;
  return desktop.SendPasteKeys();
}
