/*
 * Holds the main menu as one fixed table and converts between the forms in which a command or a
 * shortcut is stored: component name, command value, caption line, key code and key text. Items
 * are found by scanning the table, by name or by value, and the button functions build on the
 * lookup by value. ParseMenuTitles turns the title lines into captions and the list of commands
 * offered to buttons; FunctionKeyNumber then needs that list to judge a stored button setting.
 * Failure is reported through the result: an empty string, a null pointer, nullopt, 0 or
 * miUnknown.
 */
#include "shell/MenuCommands.h"

#include <algorithm>

namespace {

// Field order: name, parent, value, help, caption, kind, hidden, checkable, checked.
// clang-format off
const std::vector<TMenuItemDef> kMenu = {
    {"mnuFile", "", mimnuFile, -1, "&File", kSubMenu, false, false, false},
    {"FileOpen", "mnuFile", miFileOpen, 142, "&Open*", kSubMenu, false, false, false},
    {"ViewPassage", "FileOpen", miViewPassage, 142, "&Passage*", kItem, false, false, false},
    {"ViewVerseList", "FileOpen", miViewVerseList, 146, "&Verse List*", kItem, false, false, false},
    {"ViewNote", "FileOpen", miViewNote, 141, "&Note*", kItem, false, false, false},
    {"ViewLibrary", "FileOpen", miViewLibrary, 53, "Library", kItem, false, false, false},
    {"ViewTopic", "FileOpen", miViewTopic, 145, "&Topic*", kItem, false, false, false},
    {"ViewDictionary", "FileOpen", miViewDictionary, 137, "View Dictionary*", kItem, false, false, false},
    {"ViewDefinition", "FileOpen", miViewDefinition, 136, "&Definition*", kItem, false, false, false},
    {"ViewMaps", "FileOpen", miViewMaps, 138, "Maps && Charts", kItem, false, false, false},
    {"ToolsCalendar", "FileOpen", miToolsCalendar, 14, "Calendar", kItem, false, false, false},
    {"ToolsAstroCalendar", "FileOpen", miToolsAstroCalendar, 5, "Astro Calendar", kItem, false, false, false},
    {"ViewBibleStories", "FileOpen", miViewBibleStories, 11, "Bible Stories*", kItem, false, false, false},
    {"FileOpenUserMaterial", "mnuFile", miFileOpenUserMaterial, 74, "Open User Material*", kSubMenu, false, false, false},
    {"EditNote", "FileOpenUserMaterial", miEditNote, 38, "&Note*", kItem, false, false, false},
    {"EditModule", "FileOpenUserMaterial", miEditModule, 36, "&Module*", kItem, false, false, false},
    {"EditTextFile", "FileOpenUserMaterial", miEditTextFile, 40, "Text &File*", kItem, false, false, false},
    {"EditVerseList", "FileOpenUserMaterial", miEditVerseList, 42, "&Verse List*", kItem, false, false, false},
    {"Print", "mnuFile", miPrint, 79, "Print*", kItem, false, false, false},
    {"PrintSetPrinterOptions", "mnuFile", miPrintSetPrinterOptions, 107, "&Set Printer Options*", kItem, false, false, false},
    {"FileExit", "mnuFile", miFileExit, 43, "E&xit*", kItem, false, false, false},

    {"mnuEdit", "", mimnuEdit, -1, "&Edit", kSubMenu, false, false, false},
    {"EditCut", "mnuEdit", miEditCut, 35, "Cut*", kItem, false, false, false},
    {"EditCopy", "mnuEdit", miEditCopy, 34, "Copy*", kItem, false, false, false},
    {"EditPaste", "mnuEdit", miEditPaste, 39, "Paste*", kItem, false, false, false},
    {"EditCurrentNote", "mnuEdit", miEditCurrentNote, 36, "Edit Current Note*", kItem, true, false, false},
    {"EditAnnotateVerse", "mnuEdit", miEditAnnotateVerse, 3, "Annotate Verse*", kItem, true, false, false},
    {"mnuSearch", "mnuEdit", mimnuSearch, -1, "&Search*", kSubMenu, false, false, false},
    {"SearchForPhrase", "mnuSearch", miSearchForPhrase, 77, "Search for Word or Phrase*", kItem, false, false, false},
    {"SearchForWord", "mnuSearch", miSearchForWord, 77, "Word Search*", kItem, false, false, false},
    {"SearchBookMark", "mnuSearch", miSearchBookMark, 12, "BookMark*", kItem, false, false, false},
    {"ExportVerses", "mnuEdit", miExportVerses, 134, "Verses To Clipboard*", kItem, false, false, false},

    {"mnuView", "", mimnuView, -1, "&View", kSubMenu, false, false, false},
    {"DeskTopLoad", "mnuView", miDeskTopLoad, 54, "Desktop*", kItem, false, false, false},
    {"ViewNext", "mnuView", miViewNext, 140, "Next Note*", kItem, false, false, false},
    {"ViewPrevious", "mnuView", miViewPrevious, 143, "Previous Note*", kItem, false, false, false},
    {"ViewCrossReferences", "mnuView", miViewCrossReferences, 135, "Cross References*", kItem, false, false, false},
    {"OptionsStrongs", "mnuView", miOptionsStrongs, 101, "Strong*", kItem, false, true, false},
    {"OptionsFootNotes", "mnuView", miOptionsFootnotes, 98, "Footnotes*", kItem, false, true, false},
    {"OptionsVariants", "mnuView", miOptionsVariants, 102, "Variants*", kItem, false, true, false},
    {"ViewProjectorMode", "mnuView", miViewApplyProjectorOptions, 144, "Projector Mode*", kItem, false, true, false},
    {"OptionsParagraphMode", "mnuView", miOptionsParagraphMode, 99, "Paragraph Mode*", kItem, false, true, false},
    {"OptionsFloatingWindowLookup", "mnuView", miOptionsFloatingWindowLookup, 95, "Floating Window Lookup*", kItem, false, true, true},
    {"OptionsFloatingWindowWordLookup", "mnuView", miOptionsFloatingWindowWordLookup, 96, "Floating Window Word Lookup*", kItem, false, true, true},
    {"ViewMeditationAid", "mnuView", miViewMeditationAid, 139, "*View Meditation Aid*", kItem, false, false, false},

    {"mnuLibrary", "", mimnuLibrary, -1, "&Library", kSubMenu, false, false, false},
    {"LibraryIndicies", "mnuLibrary", miLibraryIndicies, 53, "Library Indicies*", kItem, false, false, false},
    {"LibrarySelectionPreferences", "mnuLibrary", miLibrarySelectionPreferences, 78, "Selection Preferences*", kItem, false, false, false},

    {"mnuAudio", "", mimnuAudio, 6, "&Audio", kSubMenu, false, false, false},
    {"AudioReadCurrentVerse", "mnuAudio", miAudioReadCurrentVerse, 7, "Read Current Verse*", kItem, false, false, false},
    {"AudioStartReadingFromCurrentVerse", "mnuAudio", miAudioStartReadingFromCurrentVerse, 8, "Start Reading From Current Verse*", kItem, false, false, false},
    {"AudioDiagnosticsTestAudio", "mnuAudio", 0, 115, "Test Audio*", kItem, false, false, false},

    {"mnuMailing", "", 0, -1, "&Customer File", kSubMenu, true, false, false},
    {"MailOrders", "mnuMailing", 0, -1, "Orders", kItem, true, false, false},
    {"MailInventory", "mnuMailing", 0, -1, "Inventory", kItem, true, false, false},
    {"MailIndex", "mnuMailing", 0, -1, "Index", kItem, true, false, false},
    {"MailPrinter", "mnuMailing", 0, -1, "Printer", kItem, true, false, false},
    {"MailConfigure", "mnuMailing", 0, -1, "Configure", kItem, true, false, false},
    {"ProcessBooks", "mnuMailing", 0, -1, "Process Books*", kItem, true, false, false},

    {"mnuTools", "", mimnuTools, -1, "&Tools", kSubMenu, false, false, false},
    {"ToolsCustomise", "mnuTools", miToolsCustomise, 27, "Customise*", kItem, false, false, false},
    {"ToolsCopyCDFilestoDisk", "mnuTools", miToolsCopyCDFilesToDisk, 25, "&Copy CD Files to Disk*", kItem, false, false, false},
    {"ToolsDeleteFilesFromDisk", "mnuTools", miToolsDeleteFilesFromDisk, 30, "Delete Files From Hard Disk*", kItem, false, false, false},
    {"ToolsAddSupplementaryMaterial", "mnuTools", miToolsAddSupplementaryMaterial, 2, "Add Supplementary Material", kItem, false, false, false},
    {"ToolsPDASync", "mnuTools", miToolsPDASync, 76, "PDA Hotsync Interface", kItem, false, false, false},
    {"ToolsUserMaterialTools", "mnuTools", miToolsUserMaterialTools, 129, "User Material Tools*", kSubMenu, false, false, false},
    {"ToolsCreateUserMaterial", "ToolsUserMaterialTools", miToolsCreateUserMaterial, 26, "Create User Material*", kItem, false, false, false},
    {"EditTools", "ToolsUserMaterialTools", miEditTools, 41, "EditTools", kSubMenu, false, false, false},
    {"EditModuleCheck", "EditTools", miEditModuleCheck, 37, "Check Module", kItem, false, false, false},
    {"EditCompileModule", "EditTools", miEditCompileModule, 33, "Compile Module*", kItem, false, false, false},
    {"EditConversionTools", "EditTools", miEditConversionTools, 24, "ConversionTools", kItem, false, false, false},
    {"EditNotesCheck", "EditTools", 0, -1, "Check Notes", kItem, true, false, false},
    {"ToolsSystemTools", "ToolsUserMaterialTools", 0, -1, "System Tools", kItem, false, false, false},
    {"FileImport", "ToolsUserMaterialTools", miFileImport, 47, "&Import*", kSubMenu, false, false, false},
    {"ImportModule", "FileImport", miImportModule, 49, "&Module*", kItem, false, false, false},
    {"ImportVerseList", "FileImport", miImportVerseList, 50, "&Verse List*", kItem, false, false, false},
    {"FileExport", "ToolsUserMaterialTools", miFileExport, 46, "&Export*", kSubMenu, false, false, false},
    {"ExportModule", "FileExport", miExportModule, 44, "&Module*", kItem, false, false, false},
    {"ExportVerseList", "FileExport", miExportVerseList, 45, "&Verse List*", kItem, false, false, false},
    {"ToolsBackup", "mnuTools", miToolsBackup, 9, "&Backup*", kItem, false, false, false},
    {"ToolsRestore", "mnuTools", miToolsRestore, 89, "&Restore*", kItem, false, false, false},
    {"ToolsDirectoryBackup", "mnuTools", miToolsDirectoryBackup, 32, "Backup Directory Tree*", kItem, false, false, false},
    {"ToolsResetProgram", "mnuTools", miToolsResetProgram, 88, "Reset Program*", kItem, false, false, false},
    {"ToolsDiagnostics", "mnuTools", miToolsDiagnostics, 31, "&Diagnostics*", kSubMenu, false, false, false},
    {"ToolsReconfigureSystem", "ToolsDiagnostics", miToolsReconfigureSystem, 86, "Reconfigure &System*", kItem, false, false, false},
    {"ToolsDiagnosticsTestPrinter", "ToolsDiagnostics", miToolsDiagnosticsTestPrinter, 118, "Test Printer*", kItem, false, false, false},
    {"ToolsDiagnosticsTestMouse", "ToolsDiagnostics", miToolsDiagnosticsTestMouse, 116, "Test Mouse Buttons*", kItem, false, false, false},
    {"ToolsDiagnosticsTestAudio", "ToolsDiagnostics", miToolsDiagnosticsTestAudio, 115, "Test Audio*", kItem, false, false, false},
    {"ToolsDiagnosticsTestVGA", "ToolsDiagnostics", miToolsDiagnosticsTestVGA, 119, "Test Video Adapter", kItem, false, false, false},
    {"ToolsDiagnosticsTestCDRom", "ToolsDiagnostics", miToolsDiagnosticsTestCDRom, 133, "Test CD-ROM*", kItem, false, false, false},
    {"ToolsDiagnosticsWindowsResources", "ToolsDiagnostics", miToolsDiagnosticsWindowsResources, 109, "Windows Resources*", kItem, false, false, false},
    {"ToolsDiagnosticsHelpTest", "ToolsDiagnostics", 0, -1, "Test Help Messages", kItem, true, false, false},
    {"ToolsCustom", "mnuTools", 0, -1, "Custom Tool", kItem, false, false, false},

    {"mnuWindow", "", mimnuWindow, -1, "&Window", kSubMenu, false, false, false},
    {"WindowOpenNewWindow", "mnuWindow", miWindowOpenNewWindow, 73, "Open &New Window", kItem, false, true, false},
    {"WindowResourcesMenu", "mnuWindow", miWindowResourcesMenu, 100, "Show Quick Study Menu*", kItem, false, true, false},
    {"WindowBar1", "mnuWindow", 0, -1, "", kSeparator, false, false, false},
    {"WindowTileDefault", "mnuWindow", miWindowTileDefault, 121, "&Default Tiling", kItem, false, true, false},
    {"WindowTileQELStyle", "mnuWindow", miWindowTileQelStyle, 123, "Program &Style", kItem, false, true, true},
    {"WindowTileCustomCascade", "mnuWindow", miWindowTileCustomCascade, 120, "C&ustom Cascade", kItem, false, true, false},
    {"WindowTileSingleWindow", "mnuWindow", miWindowTileSingleWindow, 124, "&Single Window", kItem, false, true, false},
    {"WindowTileCascade", "mnuWindow", miWindowTileCascade, 15, "&Cascade", kItem, false, true, false},
    {"WindowTileHorizontal", "mnuWindow", miWindowTileHorizontal, 122, "Tile &Horizontal", kItem, false, true, false},
    {"WindowTileVertical", "mnuWindow", miWindowTileVertical, 125, "Tile &Vertical", kItem, false, true, false},
    {"WindowTileVerticalHorizontal", "mnuWindow", miWindowTileVerticalHorizontal, 126, "Tile Vertical &and Horizontal", kItem, false, true, false},
    {"WindowBar3", "mnuWindow", 0, -1, "", kSeparator, false, false, false},
    {"WindowSynchroniseScrolling", "mnuWindow", miWindowSynchroniseScrolling, 112, "S&ynchronise Scrolling", kItem, false, true, true},
    {"WindowArrangeIcons", "mnuWindow", miWindowArrangeIcons, 4, "Arrange &Icons", kItem, false, false, false},
    {"DebugState", "mnuWindow", 0, -1, "Debug Flag", kItem, true, true, false},
    {"WindowCloseAllWindows", "mnuWindow", miWindowCloseAllWindows, 22, "C&lose All Windows", kItem, false, false, false},
    {"WindowBar2", "mnuWindow", 0, -1, "", kSeparator, true, false, false},

    {"mnuHelp", "", mimnuHelp, -1, "&Help", kSubMenu, false, false, false},
    {"HelpGettingStartedTutorial", "mnuHelp", miHelpGettingStartedTutorial, 127, "&Getting Started Tutorial*", kItem, false, false, false},
    {"HelpWhatIsNew", "mnuHelp", miHelpWhatisNew, 147, "What is New*", kItem, false, false, false},
    {"HelpTableOfContents", "mnuHelp", miHelpTableOfContents, 0, "Table of Contents*", kItem, false, false, false},
    {"HelpTechSupport", "mnuHelp", miHelpTechSupport, 114, "Technical Support*", kItem, false, false, false},
    {"HelpWebsite", "mnuHelp", miHelpWebSite, 72, "Website*", kItem, false, false, false},
    {"HelpOrdering", "mnuHelp", miHelpOrdering, 75, "&Ordering Information*", kItem, false, false, false},
    {"HelpSubmitErrorReport", "mnuHelp", miHelpSubmitErrorReport, 111, "Submit Error Report*", kItem, false, false, false},
    {"HelpCheckForProgramUpdates", "mnuHelp", miHelpCheckForUpdates, 16, "Check for Program Updates*", kItem, false, false, false},
    {"ToolsModuleStatus", "mnuHelp", miToolsModuleStatus, 70, "Module Status*", kItem, false, false, false},
    {"HelpHallOfShame", "mnuHelp", miHelpHallOfShame, 48, "Hall of Shame*", kItem, false, false, false},
    {"HelpAbout", "mnuHelp", miHelpAbout, 1, "&About*", kItem, false, false, false},

    {"FormButtonShortCuts", "", 0, -1, "HyperText Shortcuts", kSubMenu, true, false, false},
};
// clang-format on

// Windows virtual keys with names of their own.
struct TKeyName {
  // Must fit in eight bits, because ShortCutToText looks up only the low byte of a shortcut.
  int key;
  // Must not contain a plus sign: TextToShortCut splits its text there, so such a name could be
  // written but not read back.
  const char* name;
};
// Read in both directions, by KeyName and KeyOfName, so one row here makes a key both printable
// and parsable. Codes and names must each stay unique, since both searches stop at the first
// match. A one-character name would hide the letter or digit of that name, because the table is
// searched before the general rules.
constexpr TKeyName kKeyNames[] = {
    {8, "BkSp"},  {9, "Tab"},    {13, "Enter"}, {27, "Esc"},  {32, "Space"},
    {33, "PgUp"}, {34, "PgDn"},  {35, "End"},   {36, "Home"}, {37, "Left"},
    {38, "Up"},   {39, "Right"}, {40, "Down"},  {45, "Ins"},  {46, "Del"},
};

// Gives the text for a key code without modifiers: first the named keys, then digits and letters,
// then F1 to F24. An empty result means the key has no text, and ShortCutToText passes that on as
// "no shortcut text".
QString KeyName(int key) {
  for (const TKeyName& entry : kKeyNames) {
    if (entry.key == key) return QLatin1String(entry.name);
  }
  // Digits and capital letters have virtual key codes equal to their character codes, so the code
  // itself is the text: 67 gives "C".
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return QString(QChar(key));
  // The function keys are numbered consecutively from kVkF1, hence the + 1: kVkF1 + 4 gives "F5",
  // and kVkF1 + 23 is the last one accepted, "F24".
  if (key >= kVkF1 && key < kVkF1 + 24) return QStringLiteral("F") + QString::number(key - kVkF1 + 1);
  return QString();
}

// The inverse of KeyName, but ignoring case, so that "pgup" and "PgUp" mean the same key. 0 stands
// for "no such key"; no key in the table or in the rules below has that code.
int KeyOfName(const QString& name) {
  for (const TKeyName& entry : kKeyNames) {
    if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) return entry.key;
  }
  // The length test separates the letter F from the function keys: "F" alone ends here as the
  // letter, while "F1" goes on to the next branch.
  if (name.size() == 1) {
    // Raised to upper case because the virtual key code of a letter is that of its capital: "c"
    // and "C" both give 67.
    const QChar c = name.at(0).toUpper();
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
        (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) {
      return c.unicode();
    }
  }
  if (name.size() >= 2 && name.at(0).toUpper() == QLatin1Char('F')) {
    bool ok = false;
    // The ok flag is needed because toInt also returns 0 for text that is not a number. "f12"
    // gives n = 12 and so kVkF1 + 11; "F25" and "Fx" fall through to 0.
    const int n = name.mid(1).toInt(&ok);
    if (ok && n >= 1 && n <= 24) return kVkF1 + n - 1;
  }
  return 0;
}

// The default commands of buttons 0 to 11.
constexpr std::array<uint8_t, 12> kDefaultButtonCommands = {
    miViewPassage,     miViewNote,       miViewLibrary,
    miViewMaps,        miSearchBookMark, miDeskTopLoad,
    miSearchForPhrase, miExportVerses,   miLibrarySelectionPreferences,
    miEditNote,        miEditVerseList,  miPrint};

}  // namespace

// Hands out the table itself, not a copy. Each parent row stands before its children, so a menu
// can be built in one pass from top to bottom; keep that order when adding rows. The table is a
// vector filled during static initialisation, so static initialisers in other source files must
// not rely on it.
const std::vector<TMenuItemDef>& MainMenuItems() {
  return kMenu;
}

// Compares names exactly, including case, and covers submenus and separators as well as command
// items. This is the way to reach rows whose value is 0, such as AudioDiagnosticsTestAudio, which
// a value cannot identify.
const TMenuItemDef* FindMenuItemDef(const QString& name) {
  const auto it = std::find_if(kMenu.begin(), kMenu.end(), [&name](const TMenuItemDef& item) {
    return name == QLatin1String(item.name);
  });
  // The pointer leads into the constant table, so it stays valid while the program runs and must
  // not be deleted by the caller. A null pointer means the name is unknown.
  return it != kMenu.end() ? &*it : nullptr;
}

// Maps a command value back to its component name, the form in which FunctionKeyNumber compares
// button settings.
QString MenuItemName(int value) {
  // Values without a name of their own are turned away before the search. Many rows share the
  // value 0, so searching for it would return whichever of them stands first in the table, not a
  // meaningful item.
  if (!IsMenuItemsSubSet(value) || IsReservedMenuValue(value)) return QString();
  for (const TMenuItemDef& item : kMenu) {
    if (item.value == value) return QLatin1String(item.name);
  }
  return QString();
}

// Splits a title line into a caption and, after a dollar sign, the name under which buttons offer
// the command. "Print Page $ Print" gives the caption "Print Page" and the name "Print".
TMenuTitleLine ParseMenuTitleLine(const QString& line) {
  TMenuTitleLine result;
  const qsizetype dollar = line.indexOf(QLatin1Char('$'));
  // Without a dollar sign the whole line is the caption, and the result is not marked as offered,
  // so ParseMenuTitles leaves the command out of the button list.
  if (dollar < 0) {
    result.caption = line.trimmed();
    return result;
  }
  // The first dollar sign is the divider; later ones stay in the command name. Offered depends on
  // the sign alone, so a line that ends with it is offered under an empty name.
  result.caption = line.left(dollar).trimmed();
  result.commandName = line.mid(dollar + 1).trimmed();
  result.offered = true;
  return result;
}

// Accepts the lines as a whole or not at all: a single absent or empty line makes the result
// nullopt, so a caller gets no half-filled captions. Lines after the one for kLastMenuCommand are
// ignored.
std::optional<TMenuTitles> ParseMenuTitles(const QStringList& lines) {
  TMenuTitles titles;
  titles.buttonCommands.loaded = true;
  for (int value = kFirstMenuCommand; value <= kLastMenuCommand; ++value) {
    const QString line = lines.value(value - 1);
    if (line.isEmpty()) return std::nullopt;
    // Comes after the empty test on purpose: a reserved value gets neither caption nor button
    // entry, but its line must still be present and filled, or the later lines would no longer
    // match their values.
    if (IsReservedMenuValue(value)) continue;
    const TMenuTitleLine parsed = ParseMenuTitleLine(line);
    titles.captions[static_cast<size_t>(value)] = parsed.caption;
    if (!parsed.offered) continue;
    TButtonCommandList& list = titles.buttonCommands;
    // Must run before the two appends, because the current size is the position the new entry will
    // take. Names and commands grow together, so one position serves both: if 3 is the first value
    // offered, index[3] is 0 and commands[0] is 3.
    list.index[static_cast<size_t>(value)] = static_cast<int>(list.names.size());
    list.names << parsed.commandName;
    list.commands.push_back(static_cast<uint8_t>(value));
  }
  return titles;
}

// Writes the modifiers in the fixed order Shift, Ctrl, Alt, whatever order they were typed in.
// TextToShortCut reads the result back to the same key and modifiers.
QString ShortCutToText(TShortCut shortCut) {
  // The low byte holds the key and the bits above it the modifiers. A key without a name yields an
  // empty text even if modifiers are set, so no bare "Ctrl+" appears.
  const QString name = KeyName(shortCut & 0xFF);
  if (name.isEmpty()) return QString();
  QString text;
  if (shortCut & scShift) text += QStringLiteral("Shift+");
  if (shortCut & scCtrl) text += QStringLiteral("Ctrl+");
  if (shortCut & scAlt) text += QStringLiteral("Alt+");
  return text + name;
}

// Takes modifiers in any order and case, with blanks around the parts. "ctrl + shift + f5" becomes
// scCtrl, scShift and kVkF1 + 4 combined, which ShortCutToText prints as "Shift+Ctrl+F5". The
// result is 0 for text that is not a shortcut.
TShortCut TextToShortCut(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('+'));
  if (parts.isEmpty()) return 0;
  TShortCut modifiers = 0;
  // Stops before the last part, which is the key; the parts ahead of it must all be modifiers.
  for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
    const QString part = parts[i].trimmed();
    // An unknown modifier rejects the whole text instead of being skipped; otherwise a misspelt
    // "Crtl+P" would turn into the plain key P.
    if (part.compare(QLatin1String("Shift"), Qt::CaseInsensitive) == 0)
      modifiers |= scShift;
    else if (part.compare(QLatin1String("Ctrl"), Qt::CaseInsensitive) == 0)
      modifiers |= scCtrl;
    else if (part.compare(QLatin1String("Alt"), Qt::CaseInsensitive) == 0)
      modifiers |= scAlt;
    else
      return 0;
  }
  const int key = KeyOfName(parts.last().trimmed());
  // Modifiers without a valid key count as no shortcut: "Ctrl+" has an empty last part, for which
  // KeyOfName returns 0, and the modifier bits are dropped with it.
  return key == 0 ? TShortCut(0) : static_cast<TShortCut>(modifiers | key);
}

// Index 0 gives miViewPassage and index 11 miPrint; an index outside 0 to 11 gives 0. The bound 12
// must match the length of kDefaultButtonCommands, since the array access itself is unchecked.
uint8_t DefaultButtonCommand(int index) {
  return index >= 0 && index < 12 ? kDefaultButtonCommands[static_cast<size_t>(index)] : uint8_t(0);
}

// Buttons 1 to 11 get the plain keys F2 to F12. Button 0 is the exception with Ctrl+F1, so plain
// F1 is not taken by a button. Other indexes have no shortcut and give 0.
TShortCut FixedButtonShortCut(int index) {
  if (index == 0) return static_cast<TShortCut>(scCtrl | kVkF1);
  if (index > 0 && index < 12) return static_cast<TShortCut>(kVkF1 + index);
  return 0;
}

// Counts from 1 where the index counts from 0, so index 4 gives "F5". Modifiers are not part of
// this name: button 0 is "F1" here, although FixedButtonShortCut gives it Ctrl+F1. The index is
// not range-checked.
QString ButtonKeyName(int index) {
  return QStringLiteral("F") + QString::number(index + 1);
}

// Turns a stored button setting into a command value. Two results are not commands: miUndefined
// for a setting that says so itself, and miUnknown for a name that matches no command or one that
// is not offered.
uint8_t FunctionKeyNumber(const QString& stored, const TButtonCommandList& offered) {
  QString value = stored.trimmed();
  if (value == QLatin1String("miUndefined") || value == QLatin1String("0")) return miUndefined;
  // The next three tests rewrite names that the menu table does not contain, so they must run
  // before the search. The 9 is the length of "Utilities": "UtilitiesBackup" becomes
  // "ToolsBackup".
  if (value.startsWith(QLatin1String("Utilities"))) value = QStringLiteral("Tools") + value.mid(9);
  // Tests only the beginning, so any name starting with "DeskTop" ends as DeskTopLoad, the one
  // table row with that prefix.
  if (value.startsWith(QLatin1String("DeskTop"))) value = QStringLiteral("DeskTopLoad");
  if (value == QLatin1String("SearchWordorPhrase")) value = QStringLiteral("SearchForPhrase");
  for (int b = kFirstMenuCommand; b <= kLastMenuCommand; ++b) {
    // The first matching name decides. A known command missing from the offered list gives
    // miUnknown, so the result depends on the loaded titles as well as on the table.
    if (value == MenuItemName(b)) return offered.Offered(b) ? static_cast<uint8_t>(b) : uint8_t(miUnknown);
  }
  return miUnknown;
}
