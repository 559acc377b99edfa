/*
 * Loads the program's message file, checks it, and hands its texts to the program as single lines,
 * running texts, lists and message boxes. LoadMessages fills one shared catalogue with the lines
 * and, for each message id, the place of its header and its class. GetMessage with an id starts a
 * message there, while GetMessage(0) and GetMessageText go on from the same read position, so two
 * messages cannot be read in turns. The report and question routines build their boxes on these
 * readers. A last part opens help pages by topic number and writes the topics' context ids to a
 * header file.
 */
#include "core/Msgs.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <array>

#include "core/IoLib.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/MessageReads.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"
#include "platform/PathResolver.h"
#include "platform/Seams.h"
#include "platform/UrlOpener.h"

QString MapsModuleAbbreviation;
// Page names are joined straight onto this address, so it has to end in a slash. While it is empty
// there is no web help, and TB_Help does not put its question.
QString WebHelpBaseAddress;
// True until the first TB_Help call, which clears it whether or not the question could be put, so
// the reader is asked at most once.
bool AskWebHelp = true;
// Counts only while a web address is set: TB_Help then prefers the web page to a local one.
bool UseWebHelp = false;
// The category numbers in the order of their message. IsValidCategory returns positions in this
// vector, and CheckCategories keeps its marks by the same positions.
std::vector<int32_t> LibraryCategories;

namespace {

// The built-in names by message id. The reserved ids have names of our own
// that keep the headers in ascending order.
const std::array<const char*, kMessageCount + 1> kMessageNames = {
    "",
    "Control",
    "ControlAstroCities",
    "ControlAstroCitiesLongitudes",
    "ControlAstroCountry",
    "ControlAstroEpochBeginning",
    "ControlAstroEpochName",
    "ControlAstroGreg",
    "ControlAstroSolarEclipseZone",
    "ControlCheckForProgramUpdates",
    "ControlCmdButtons",
    "ControlDaysOfWeek",
    "ControlDefaultBibleRanges",
    "ControlDesktops",
    "ControlEdit",
    "ControlErrorReportWebsite",
    "ControlFontObjects",
    "ControlGreekParsingCodes",
    "ControlInitialization",
    "ControlLibraryCategories",
    "ControlMailDonationTaxReceipts",
    "ControlMailReportTypes",
    "ControlMailSearch",
    "ControlMonthsOfYear",
    "ControlPrimaryVersionDirectories",
    "ControlPrinterMessages",
    "ControlProtocolErrorMessages",
    "ControlShowFormOptions",
    "ControlSystemDictionary",
    "ControlSystemLibraryByAuthor",
    "ControlSystemLibraryByContent",
    "ControlTextStyles",
    "ControlToolNames",
    "ControlUserMaterialTypes",
    "ControlVisualImpairedOptionActive",
    "ControlWindowNames",
    "ErrorAssociatedBibleNotFound",
    "ErrorAssociatedBibleNotSpecified",
    "ErrorAuthorNotSpecified",
    "ErrorBackupCompressionOverflow",
    "ErrorBackupDirectoryNotExist",
    "ErrorBackupSetNotSpecified",
    "ErrorBlankLineInNumberedParagraph",
    "ErrorBookMarkName",
    "ErrorBookMarkNoEntries",
    "ErrorCategoriesNotSpecified",
    "ErrorCdRomNotInDrive",
    "ErrorCopyingAudioBible",
    "ErrorCopyingAudioBibleError",
    "ErrorCopyingBibleStories",
    "ErrorCopyingBibleVersion",
    "ErrorCopyingFile",
    "ErrorCopyingImages",
    "ErrorCopyingLexicon",
    "ErrorCopyingNoteSet",
    "ErrorCopyingTopicsBooks",
    "ErrorCreateDirectory",
    "ErrorCreateGreekLexiconDirectories",
    "ErrorCreateHebrewLexiconDirectories",
    "ErrorCreateNoteIndex",
    "ErrorCreateNotesDirectories",
    "ErrorCreateTopicsBooksDirectories",
    "ErrorCrossReferences",
    "ErrorDamagedBackupArchive",
    "ErrorDamagedNoteSet",
    "ErrorDeleteDirectory",
    "ErrorDeleteFile",
    "ErrorDesktopLocked",
    "ErrorDesktopNameAlreadyExists",
    "ErrorDuplicateBooks",
    "ErrorDuplicateFootnote",
    "ErrorDuplicateNoteName",
    "ErrorEmptyVerseList",
    "ErrorFontInstallFailure",
    "ErrorImbeddedPunctuation",
    "ErrorInsertCDRestartProgram",
    "ErrorInsufficientFileHandles",
    "ErrorInterruptedEditsKept",
    "ErrorInvalidAnAUsage",
    "ErrorInvalidBackupCRC",
    "ErrorInvalidCommand",
    "ErrorInvalidDate",
    "ErrorInvalidDefinitionNumber",
    "ErrorInvalidDefinitionRange",
    "ErrorInvalidDirectory",
    "ErrorInvalidGrammar",
    "ErrorInvalidGreekHebrewCharacters",
    "ErrorInvalidModuleCode",
    "ErrorInvalidModuleRange",
    "ErrorInvalidNoteControlRecord",
    "ErrorInvalidNoteHeader",
    "ErrorInvalidNoteHeaderSequence",
    "ErrorInvalidNoteName",
    "ErrorInvalidNoteReference",
    "ErrorInvalidPrintFileName",
    "ErrorInvalidPrintRange",
    "ErrorInvalidSearchRange",
    "ErrorInvalidTopicNumber",
    "ErrorInvalidTopicRange",
    "ErrorInvalidVerseCrossReference",
    "ErrorInvalidVerseReference",
    "ErrorLinkNotOpened",
    "ErrorMailAddressNotSpecified",
    "ErrorMailCityNotSpecified",
    "ErrorMailCountryNotSpecified",
    "ErrorMailDuplicateIndexRecords",
    "ErrorMailDuplicateInventoryEntry",
    "ErrorMailInvalidAmount",
    "ErrorMailInvalidDateFormat",
    "ErrorMailInvalidDollarAmount",
    "ErrorMailInvalidPhoneOrFaxNumber",
    "ErrorMailInvalidPostalCode",
    "ErrorMailInvalidQuanity",
    "ErrorMailInvalidRecordSource",
    "ErrorMailInvalidZipCode",
    "ErrorMailMissingDonorLinkEntry",
    "ErrorMailMissingInventoryInformation",
    "ErrorMailNoDonations",
    "ErrorMailNoPaymentMethod",
    "ErrorMailProvinceNotSpecified",
    "ErrorMissingBatchSeparatorBeginningDestination",
    "ErrorMissingBatchSeparatorEndingDestination",
    "ErrorMissingClosingCurlyBrace",
    "ErrorMissingFootnote",
    "ErrorMissingItemInBatchImport",
    "ErrorMissingNoteControlFile",
    "ErrorMissingNoteMapFile",
    "ErrorMissingOpeningCurlyBrace",
    "ErrorNoteSaveFailed",
    "ErrorNoteSequenceError",
    "ErrorObsoleteHelpSystem",
    "ErrorObsoleteModule",
    "ErrorObsoleteToolBar",
    "ErrorObsoleteUnused",
    "ErrorOddNumberOfDashes",
    "ErrorOptionNotAvailableInBasicMode",
    "ErrorOutOfDiskSpace",
    "ErrorPDACommunicationFailure",
    "ErrorPDACopyError",
    "ErrorPDADeleteError",
    "ErrorPDADirectoryError",
    "ErrorPDANetCFError",
    "ErrorPDANoBiblesSelected",
    "ErrorPDAProgramShutdown",
    "ErrorPrintExegesis",
    "ErrorPrintNotes",
    "ErrorPrintOpenError",
    "ErrorPrintPassage",
    "ErrorProgramHelpNotInstalled",
    "ErrorReadonlyFile",
    "ErrorRestoreCompressionNotSupported",
    "ErrorRestoreCompressionOverflow",
    "ErrorSendToRecycleBin",
    "ErrorShutDownEditor",
    "ErrorTextOverFlow",
    "ErrorUnableToAccessDefinition",
    "ErrorUnableToAccessNotes",
    "ErrorUnableToAccessTopics",
    "ErrorUnableToRestoreBackup",
    "ErrorUnmatchedFormattingCodes",
    "ErrorVersesNotFoundInSearch",
    "ErrorVistaStandardAccountControl",
    "FormAboutBox",
    "FormAddSupplementaryCD",
    "FormAnnotateText",
    "FormAstroCalendar",
    "FormBackupModule",
    "FormBasicEditor",
    "FormBibleLandStories",
    "FormBibleStories",
    "FormBookMarks",
    "FormBooksPrintCheques",
    "FormBooksProcess",
    "FormBooksSelect",
    "FormCalendar",
    "FormCompileModule",
    "FormConfigureFunctionKey",
    "FormConfigureUserSystem",
    "FormConversionTools",
    "FormCopyCDToHardDrive",
    "FormCreateNewDeskTop",
    "FormCreateUserMaterial",
    "FormCustom",
    "FormCustomEditor",
    "FormCustomFonts",
    "FormCustomPrinterOptions",
    "FormCustomSetColours",
    "FormCustomToolBar",
    "FormCustomUserPreferences",
    "FormDefineDailyDeskTop",
    "FormDeleteDeskTop",
    "FormDeleteModulesFromHardDrive",
    "FormDirectoryBackup",
    "FormEdit",
    "FormEditFile",
    "FormEditNotes",
    "FormEditNotesSaveAs",
    "FormEditTopicBookLexicon",
    "FormEditTopicBookLexiconSaveAs",
    "FormExportModule",
    "FormExportVerseList",
    "FormHelpTest",
    "FormImportModule",
    "FormImportVerseList",
    "FormLoadDeskTop",
    "FormLockDeskTop",
    "FormMailClientMemo",
    "FormMailCombineDuplicateRecords",
    "FormMailConfiguration",
    "FormMailCustomItem",
    "FormMailCustomMailSystem",
    "FormMailGenerateReports",
    "FormMailInventoryMaintenance",
    "FormMailNameAndAddress",
    "FormMailOrderDetail",
    "FormMailOrderSummary",
    "FormMailOrderSystem",
    "FormMailPrintDonationReceipt",
    "FormMailSearchForClient",
    "FormMailShippingInfo",
    "FormMergeDeskTops",
    "FormModuleEditCheck",
    "FormModuleStatus",
    "FormLumveraBibleParentForm",
    "FormOpeningMenu",
    "FormPDASync",
    "FormPreselectionMenu",
    "FormPrint",
    "FormPrintGreek",
    "FormPrintHebrew",
    "FormPrintNotes",
    "FormPrintPassage",
    "FormPrintSelectGreek",
    "FormPrintSelectHebrew",
    "FormPrintSelectNotes",
    "FormPrintSelectVersions",
    "FormPrintVerseList",
    "FormReconfigureLumveraBible",
    "FormRecoveryReserved",
    "FormRenameDeskTop",
    "FormResources",
    "FormRestoreBackups",
    "FormSaveDeskTopAs",
    "FormSearch",
    "FormSelectAlternateVersions",
    "FormSelectAlternateVersionsSubMenu",
    "FormSelectDictionaries",
    "FormSelectDictionariesSubMenu",
    "FormSelectGreekLexicon",
    "FormSelectGreekLexiconSubMenu",
    "FormSelectHebrewLexicon",
    "FormSelectHebrewLexiconSubMenu",
    "FormSelectLibrary",
    "FormSelectLibrarySubMenu",
    "FormSelectNotes",
    "FormSelectNotesSubMenu",
    "FormSelectSearchItems",
    "FormSelectShowTabs",
    "FormSelectShowTabsSubMenu",
    "FormSelectTopicsBooks",
    "FormSelectTopicsBooksSubMenu",
    "FormSelectVersions",
    "FormSelectVersionsSubMenu",
    "FormSelectWordProcessor",
    "FormSendVersesToClipBoard",
    "FormSetSearchPattern",
    "FormSetSearchReplacePattern",
    "FormSetStartingAndEndingRange",
    "FormSpellCheck",
    "FormTestCD",
    "FormTestMouse",
    "FormTestPrinter",
    "FormTestSound",
    "FormTestVideoAdapter",
    "FormTutorial",
    "FormUnused",
    "FormUserVerseList",
    "FormVersionLanguageSelection",
    "FormViewDefinitions",
    "FormViewDictionary",
    "FormViewNotes",
    "FormViewPassage",
    "FormViewTopicsBook",
    "FormVisuallyImpairedDocumentation",
    "FormWindowsResources",
    "FormWordCount",
    "FormWordWheel",
    "HintAstroControls",
    "HintBasicEditor",
    "HintDisplayFonts",
    "HintFloatingWindow",
    "HintFunctionButton",
    "HintShowTextWindow",
    "HintWindowRightMouseButton",
    "HintWindowToolBar",
    "ListMailAbbreviations",
    "ListMailCities",
    "ListMailCountries",
    "ListMailCouriers",
    "ListMailDegrees",
    "ListMailPaymentMethods",
    "ListMailProvinces",
    "ListMailRecordSource",
    "ListMailRecordTypes",
    "ListMailServiceTypes",
    "ListMailTitles",
    "ListMailVendors",
    "ListPDAExcludeModules",
    "ListTextEditorFileOnDisk",
    "PopMenuBasicEditor",
    "PopMenuEditor",
    "PopMenuFloatingWindow",
    "PopMenuForChildWindow",
    "PopMenuImages",
    "QueryAddModuleToShowTabsList",
    "QueryAddSupplementaryMaterial",
    "QueryClearData",
    "QueryCorrectNextNoteTopic",
    "QueryCreateNewDesktop",
    "QueryDeskTopLocked",
    "QueryEditDataChanged",
    "QueryEmbeddedFootnotes",
    "QueryFileAlreadyExists",
    "QueryImportAppend",
    "QueryInsertBlankDisk",
    "QueryInsertNextBackupDisk",
    "QueryMailDeleteInvoice",
    "QueryMailDeleteRecord",
    "QueryMailRecordChanged",
    "QueryPDAInstallError",
    "QueryPDAModuleLimit",
    "QueryPDARemoteLink",
    "QueryRedefineFunctionKey",
    "QueryResetProgram",
    "QueryRestoreLumveraBibleCD",
    "QuerySupplementaryMaterialDetected",
    "QueryUpdateLockedWindow",
    "QueryUseSecondaryMonitor",
    "QueryUseWebBasedHelp",
    "StatusConsumerLicence",
    "StatusCopyingMessage",
    "StatusMailThankYouNote",
    "StatusModulesAddedToLumveraBible",
    "StatusPatternCountTotal",
    "StatusSoundDiagnostic",
    "WarningActiveSyncInstallError",
    "WarningAddNewModules",
    "WarningAutoFormatApocrypha",
    "WarningCopyright",
    "WarningDeleteItemsFromHardDrive",
    "WarningMailItemOutOfStock",
    "WarningMailPitneyBowes",
    "WarningNewFontsAddedToSystem",
    "WarningNoAudioFilesFound",
    "WarningNoItemsExported",
    "WarningNoItemsImported",
    "WarningObsoleteDosCombinedModule",
    "WarningObsoleteInstallProgram",
    "WarningObsoleteNonUnicodeVersions",
    "WarningObsoleteProgram",
    "WarningScreenResolution",
    "WarningUndefinedModules",
    "WarningUnsupportedWindowsVersion",
    "WarningViewUnavailable",
    "ZEnd",
};

// One row per topic, found by its position, so a row put in or taken out renumbers every topic
// after it. The name is also the page's file name. The context ids are not unique (80 and 148 each
// stand in two rows), so a topic cannot be found from its id.
struct THelpTopic {
  const char* name;
  uint8_t contextId;
};

// Help topics by number, with their compiled-help context ids (topic 0 is the
// contents; 52 and 128 are reserved).
const std::array<THelpTopic, kHelpTopicCount> kHelpTopics = {{
    {"Index", 0},
    {"HelpAboutHelp", 1},
    {"HelpAddSupplementaryMaterial", 2},
    {"HelpAnnotateText", 31},
    {"HelpArrangeIcons", 3},
    {"HelpAstroCalendar", 4},
    {"HelpAudio", 5},
    {"HelpAudioReadCurrentVerse", 6},
    {"HelpAudioStartReadingFromCurrentVerse", 7},
    {"HelpBackup", 8},
    {"HelpBasicEditor", 151},
    {"HelpBibleStories", 9},
    {"HelpBookMarks", 10},
    {"HelpButton", 11},
    {"HelpCalendar", 12},
    {"HelpCascadeWindows", 13},
    {"HelpCheckForProgramUpdatesHelp", 148},
    {"HelpChildImage", 15},
    {"HelpChildNotes", 16},
    {"HelpChildPassage", 17},
    {"HelpChildSearch", 18},
    {"HelpChildXref", 19},
    {"HelpCloseAllWindows", 20},
    {"HelpConfigureUserSystem", 100},
    {"HelpConversionTools", 22},
    {"HelpCopyCDFilestoDisk", 23},
    {"HelpCreateUserMaterial", 25},
    {"HelpCustomise", 26},
    {"HelpDailyDesktop", 27},
    {"HelpDeleteDesktop", 28},
    {"HelpDeleteFilesFromDisk", 29},
    {"HelpDiagnostics", 30},
    {"HelpDirectoryBackup", 147},
    {"HelpEditCompileModule", 32},
    {"HelpEditCopy", 33},
    {"HelpEditCut", 34},
    {"HelpEditModule", 35},
    {"HelpEditModuleCheck", 36},
    {"HelpEditNote", 38},
    {"HelpEditPaste", 40},
    {"HelpEditTextFile", 41},
    {"HelpEditTools", 42},
    {"HelpEditVerseList", 44},
    {"HelpExitProgram", 45},
    {"HelpExportModule", 46},
    {"HelpExportVerseList", 47},
    {"HelpFileExport", 48},
    {"HelpFileImport", 49},
    {"HelpHallOfShameHelp", 50},
    {"HelpImportModule", 51},
    {"HelpImportVerseList", 52},
    {"HelpInstallFailure", 53},
    {"HelpKeyboardReserved", 54},
    {"HelpLibrary", 56},
    {"HelpLoadDesktop", 57},
    {"HelpLockDesktop", 55},
    {"HelpMailClientMemo", 58},
    {"HelpMailCombineDuplicateRecords", 59},
    {"HelpMailConfiguration", 60},
    {"HelpMailCustomItem", 61},
    {"HelpMailInventoryMaintenance", 62},
    {"HelpMailNameAndAddress", 64},
    {"HelpMailOrderDetail", 65},
    {"HelpMailOrderSummary", 66},
    {"HelpMailOrderSystem", 67},
    {"HelpMailPrintDonationReceipt", 68},
    {"HelpMailReports", 69},
    {"HelpMailSearchForClient", 70},
    {"HelpMeditation", 72},
    {"HelpMergeDesktop", 73},
    {"HelpModuleStatus", 76},
    {"HelpNewDesktop", 74},
    {"HelpLumveraBibleWebSite", 75},
    {"HelpOpenNewWindow", 77},
    {"HelpOpenUserMaterial", 78},
    {"HelpOrderingInformationHelp", 79},
    {"HelpPDASync", 80},
    {"HelpPhraseSearch", 81},
    {"HelpPreSelectItems", 82},
    {"HelpPrintAll", 83},
    {"HelpPrintGreek", 84},
    {"HelpPrintHebrew", 85},
    {"HelpPrintNotes", 86},
    {"HelpPrintPassage", 87},
    {"HelpPrintTopics", 88},
    {"HelpPrintVerseList", 89},
    {"HelpReconfigureSystem", 90},
    {"HelpRenameDeskTop", 91},
    {"HelpResetProgram", 80},
    {"HelpRestoreBackups", 92},
    {"HelpSaveDesktop", 93},
    {"HelpSearchPattern", 94},
    {"HelpSearchReplace", 95},
    {"HelpSearchWordCount", 96},
    {"HelpSelectColours", 97},
    {"HelpSelectFloatingWindowLookup", 63},
    {"HelpSelectFloatingWindowWordLookup", 149},
    {"HelpSelectFont", 98},
    {"HelpSelectFootNotes", 99},
    {"HelpSelectParagraphMode", 43},
    {"HelpSelectResourcesMenu", 146},
    {"HelpSelectStrongs", 101},
    {"HelpSelectVariants", 102},
    {"HelpSelectWordProcessor", 21},
    {"HelpSetPreferences", 103},
    {"HelpSetRange", 104},
    {"HelpSetupEditor", 105},
    {"HelpSetupPrinter", 106},
    {"HelpSetupToolBar", 107},
    {"HelpShowResources", 108},
    {"HelpSpellCheck", 24},
    {"HelpSubmitErrorReportHelp", 112},
    {"HelpSynchroniseScrolling", 109},
    {"HelpTableOfContents", 110},
    {"HelpTechnicalSupport", 111},
    {"HelpTestAudio", 113},
    {"HelpTestMouse", 114},
    {"HelpTestLumveraHelps", 115},
    {"HelpTestPrinter", 116},
    {"HelpTestVideo", 117},
    {"HelpTileCustomCascade", 148},
    {"HelpTileDefault", 118},
    {"HelpTileHorizontal", 119},
    {"HelpTileQELStyle", 120},
    {"HelpTileScreenReader", 121},
    {"HelpTileVertical", 122},
    {"HelpTileVerticalHorizontal", 123},
    {"HelpTutorial", 124},
    {"HelpUnusedTopic", 126},
    {"HelpUserMaterialTools", 127},
    {"HelpVIPreSelectItems", 128},
    {"HelpVISearchSelect", 129},
    {"HelpVISupport", 130},
    {"HelpVerifyCDROM", 131},
    {"HelpVersesToClipboard", 132},
    {"HelpViewCrossReferences", 133},
    {"HelpViewDefinition", 134},
    {"HelpViewDictionary", 135},
    {"HelpViewMapsCharts", 136},
    {"HelpViewMeditationAid", 150},
    {"HelpViewNext", 137},
    {"HelpViewNote", 138},
    {"HelpViewPassage", 139},
    {"HelpViewPrevious", 140},
    {"HelpViewProjectorMode", 141},
    {"HelpViewTopic", 142},
    {"HelpViewVerseList", 71},
    {"HelpWhatsNew", 143},
    {"HelpWordSearch", 144},
    {"HelpWordWheel", 145},
}};

// Indexed by the message class, so the order must follow the mc constants.
// GetMessageClassFromHeader takes the first prefix a header starts with.
const std::array<const char*, 11> kClassPrefixes = {"",        "_Control", "_Error",   "_Form",
                                                    "_Hint",   "_List",    "_PopMenu", "_Query",
                                                    "_Status", "_Warning", "_ZEnd"};

// The English file still names the maker's old web host in a few places.
const QString kOldWebHost = QStringLiteral("www.lumvera.com");
// Put in while the lines are indexed, which is after the check line was compared, so the
// replacement does not count in the sum.
const QString kNewWebHost = QStringLiteral("www.lumverabible.org");

// How long the program keeps running after a damaged message file.
constexpr int kDamagedFileCloseMs = 5372;
// Counted in QString characters. A longer detail is cut to this length and gets an ellipsis, so
// 300 characters become 257.
constexpr int kMaxDetailLength = 256;

// ---- The check line ----------------------------------------------------
// A weighted sum of every character of every line but the last, kept to 28
// bits, and its complement, each written in a 32-letter alphabet. The message
// file tool writes the same line through MsgVerifyCrc.
constexpr uint32_t kCheckMask = 0x0FFFFFFF;
// Seed, counter start, mask and alphabet together decide the check line. Change one of them and
// every message file written before fails its check.
constexpr uint32_t kCheckSeed = 0x02F6C1A3;
// The weight of the file's first character. It grows by one with each character and is not reset
// between lines.
constexpr uint64_t kCheckCounterStart = 17;
// Holds no I, O, 0 or 1. The position of a letter is its digit value, from A for 0 to 9 for 31.
const char kCheckAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
// Has to equal the number of letters in the alphabet, because a remainder of this base is used as
// an index into it.
constexpr uint32_t kCheckBase = 32;

// Everything known of the loaded file, together with the one read position shared by all readers.
// It is not locked, so reading belongs to one thread at a time.
struct TCatalogue {
  bool loaded = false;
  QStringList lines;
  // Index in `lines` of each message's header line. The braces give zeros, which would be a real
  // line, so InitialMsgs fills in -1 for "absent" before the array is used.
  std::array<int, kMessageCount + 1> header{};
  // The class of each message, worked out once from its header while loading.
  std::array<uint8_t, kMessageCount + 1> cls{};
  // The read position: the current message and the line last read.
  int currentId = 0;
  // While a message is being read this is the line last given out, and right after the start of
  // one it is the header itself. With -1 no message is being read and NextLine fails.
  int position = -1;
  // Set for Control, Form and PopMenu messages, from which callers take a known number of lines.
  // For these GetMessage reports running out of lines; for the other classes it just returns an
  // empty text.
  bool mustReadAll = false;
  QString helpFile;
};

// Loading and reading both work on this object. A new load throws away the read position too, so
// no message may be half read at that time.
TCatalogue catalogue;
// Starts with the digits and the plain capitals and only grows. InitialMsgs does not reset it, so
// keys from an earlier file stay after another one is loaded.
QString menuHotKeys = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// An underscore in the first column is the only mark of a header, so no line of a message's text
// may begin with one: it would end the message and shift the ids of all that follow.
bool IsHeader(const QString& line) {
  return line.startsWith(QLatin1Char('_'));
}

// Cuts blanks, tabs and any other character up to code 32 from the end and leaves leading ones
// alone. MsgVerifyCrc trims by this rule before summing, so a change here also changes the check
// line.
QString TrimRight(const QString& text) {
  int end = text.size();
  while (end > 0 && text.at(end - 1).unicode() <= ' ') --end;
  return text.left(end);
}

// Ids run from 1. Entry 0 of the name, header and class arrays is a filler, which lets an id serve
// as the index.
bool ValidId(int id) {
  return id >= 1 && id <= kMessageCount;
}

// Line `n` (from 1) of message id without moving the read position; empty
// when the message has fewer lines.
QString MessageLine(int id, int n) {
  if (!catalogue.loaded || !ValidId(id) || catalogue.header[id] < 0) return QString();
  const int index = catalogue.header[id] + n;
  if (index >= catalogue.lines.size()) return QString();
  // Looks at every line between the header and the wanted one, because a header on the way means
  // that the message is shorter and the index already lies in another message.
  for (int i = catalogue.header[id] + 1; i <= index; ++i) {
    if (IsHeader(catalogue.lines[i])) return QString();
  }
  return TrimRight(catalogue.lines[index]);
}

// Moves the read position to the next line of the current message; false at
// the end of the message (the position then stays on its last line).
bool NextLine(QString& line) {
  line.clear();
  // A position of -1 covers both "nothing started" and "message not found", so a reader that goes
  // on after a failed GetMessage gets false here and not a line of some other message.
  if (!catalogue.loaded || catalogue.position < 0) return false;
  const int next = catalogue.position + 1;
  if (next >= catalogue.lines.size() || IsHeader(catalogue.lines[next])) return false;
  catalogue.position = next;
  line = TrimRight(catalogue.lines[next]);
  return true;
}

// Takes the name from the current message, so it has to be called before ClearExcessMessageLines
// resets the id.
void ReportMissingTerminator() {
  SignalContinue(QStringLiteral("Msgs:GetMessageText - Missing end of message \"/*\" in Message ") +
                 MessageName(catalogue.currentId));
}

// Keeps copies of a message file that failed its checks in the user data
// folder, for the maker to look at.
void SaveDamagedCopies(const QStringList& rawLines) {
  // Without a user data folder there is nowhere to keep the copies, and nothing is written.
  if (UDPath.isEmpty()) return;
  // LoadMessages passes the lines after MsgVerifyCrc has worked on them: trailing blanks are gone
  // and the last line already carries the newly computed check letters, not those that were
  // stored.
  QStringList raw = rawLines;
  if (!SaveToFileRaw(raw, UDPath + QStringLiteral("Messages.Raw")))
    StartupLog(QStringLiteral("Msgs:LoadMessages - Unable to save ") + UDPath +
               QStringLiteral("Messages.Raw"));
  (void)SaveToFile(rawLines, UDPath + QStringLiteral("Messages.CRC"));
}

// The texts shown here are written in the code, because the message file they complain of cannot
// be relied on to supply them. The file name is the caption.
void LoadBox(const QString& text, const QString& fileName) {
  ProgramMessageBox(text, fileName, 0, mtError, 0);
}

// The language is the part after the last dot, so "Messages.Eng" gives "Eng".
QString LanguageOfFile(const QString& fileName) {
  return QFileInfo(fileName).suffix();
}

}  // namespace

// ---- Names and classes --------------------------------------------------------

QString MessageName(int id) {
  // An id out of range gives an empty text and not an error, so the reporting routines can put any
  // id through here.
  if (!ValidId(id)) return QString();
  return QString::fromLatin1(kMessageNames[id]);
}

// Compares every name exactly, case included, and without the header's underscore. 0 means not
// found, which no message has as its id.
int MessageIdForName(const QString& name) {
  for (int id = 1; id <= kMessageCount; ++id) {
    if (name == QLatin1String(kMessageNames[id])) return id;
  }
  return 0;
}

QString BoxCaption(const QString& caption, int id) {
  // The message's name is the developer's handle on it; a reader sees the
  // caption alone.
  return DebugMode() ? AssignMessageId(caption, id) : caption;
}

// Gives for instance "Bookmarks [FormBookMarks]" for the text "Bookmarks".
QString AssignMessageId(const QString& text, int id) {
  return text + QStringLiteral(" [") + MessageName(id) + QLatin1Char(']');
}

// Without a loaded file each id is mcUnknown. ReportMessage then takes its internal error branch,
// and QueryMessageAnswer signals a type error but still asks.
uint8_t GetMessageClass(int id) {
  if (!catalogue.loaded || !ValidId(id)) return mcUnknown;
  return catalogue.cls[id];
}

// Needs the header with its underscore: "_ErrorInvalidDate" starts with "_Error" and is mcError. A
// header of no known class is signalled and comes back as mcUnknown, which LoadMessages treats as
// a damaged file.
uint8_t GetMessageClassFromHeader(const QString& header) {
  for (uint8_t c = mcControl; c <= mcZEnd; ++c) {
    if (header.startsWith(QLatin1String(kClassPrefixes[c]))) return c;
  }
  SignalContinue(QStringLiteral("Msgs:GetMessageClassFromHeader - ***Internal Error. No message "
                                "class for <") +
                 header + QStringLiteral("> Message file likely corrupted during installation."));
  return mcUnknown;
}

// ---- Loading --------------------------------------------------------------------

void InitialMsgs() {
  catalogue = TCatalogue();
  // A fresh TCatalogue holds zeros, and 0 is a valid line index. Without this fill a missing
  // message would seem to begin at the top of the file.
  catalogue.header.fill(-1);
  catalogue.cls.fill(mcUnknown);
  LibraryCategories.clear();
}

void FinalMsgs() {
  InitialMsgs();
}

bool IsMessageFileLoaded() {
  return catalogue.loaded;
}

// Works in a fixed order: compare the check line on the stored characters, decode, strip comments,
// index the headers, compare their names, then hand out captions and categories. A file that fails
// from the header scan on leaves the catalogue loaded with what was indexed so far, so the caller
// has to go by the result and not by IsMessageFileLoaded.
int LoadMessages(const QString& fileName) {
  const QString path = Platform::ResolvePath(fileName);
  if (!QFileInfo(path).isFile()) {
    LoadBox(QStringLiteral("Message file not found: ") + fileName, fileName);
    return lmFileNotFound;
  }
  QStringList lines;
  // The lines are taken undecoded, because the sum is made over the stored characters. Decoding
  // follows further down.
  if (!LoadFromFileRaw(lines, path)) {
    LoadBox(QStringLiteral("Message file not found: ") + fileName, fileName);
    return lmFileNotFound;
  }
  int result = lmLoaded;
  // Has to come before decoding and StripComments: the sum covers the comments too, and it would
  // differ once characters are converted or lines removed.
  if (!MsgVerifyCrc(lines)) {
    StartupLog(QStringLiteral("Messages File Corrupted:  ") + fileName);
    SaveDamagedCopies(lines);
    LoadBox(QStringLiteral("Message file CRC corrupt: ") + fileName, fileName);
    // Leaves before InitialMsgs, so a catalogue loaded earlier stays in use. For other users
    // loading goes on, and the result can still be lmLoaded in spite of the failed check.
    if (Userlevel(1)) return lmFileCorrupt;
    // Everyone else keeps working for a moment; the catalogue of modules is
    // rebuilt at the next start, when the file has been reinstalled.
    if (TMdiLink* mdi = MdiForm()) mdi->StartCloseTimer(kDamagedFileCloseMs);
    ReconfigureAtShutdown = true;
  }
  // Kept for SaveDamagedCopies, because the steps below convert the text and drop comment lines.
  const QStringList rawLines = lines;

  // Resets only now that the file has been read, so a missing file does not cost the program the
  // catalogue it already has.
  InitialMsgs();
  // The file is 8-bit text in the extended ANSI code page.
  lines = ExtendedAnsiToUnicode(lines);
  // Must run before the headers are indexed. It removes lines, and indexes taken earlier would
  // then point at the wrong ones.
  StripComments(lines);
  // Runs on the stripped lines, so an ampersand inside a comment does not become a hot key.
  SetHotKeys(lines);
  catalogue.lines = lines;
  // Set before the scan because MessageLine and GetMessageList, both used further down, give
  // nothing while it is false.
  catalogue.loaded = true;
  catalogue.helpFile.clear();

  const bool english = LanguageOfFile(fileName).compare(QLatin1String("Eng"), Qt::CaseInsensitive) == 0;
  int count = 0;
  for (int i = 0; i < catalogue.lines.size(); ++i) {
    QString& line = catalogue.lines[i];
    if (english) line.replace(kOldWebHost, kNewWebHost);
    if (!IsHeader(line)) continue;
    // One header more than there are ids. Stopping here keeps the writes to `header` and `cls`
    // within their arrays, whose last index is kMessageCount.
    if (count == kMessageCount) {
      StartupLog(QStringLiteral("Msgs:LoadMessages - More than 364 messages in ") + fileName +
                 QStringLiteral(": ") + line);
      result = lmFileCorrupt;
      break;
    }
    // Ids are given by position alone: the first header is message 1, whatever its name. A header
    // missing in the middle moves all later messages down by one, which the comparison of names
    // below finds.
    ++count;
    catalogue.header[count] = i;
    catalogue.cls[count] = GetMessageClassFromHeader(line);
  }

  if (result == lmLoaded) {
    // The last id is left out because its header is the check line, "_ZEnd" followed by the check
    // letters, which would not equal the bare name.
    for (int id = 1; id < kMessageCount; ++id) {
      const int at = catalogue.header[id];
      const QString line = at >= 0 ? catalogue.lines[at] : QString();
      // Also the case for a file with too few headers: ids not reached by the scan keep mcUnknown
      // from InitialMsgs.
      if (catalogue.cls[id] == mcUnknown) {
        LoadBox(
            QStringLiteral("Message File Header Corrupt (a) - _") + MessageName(id) + QLatin1Char(' ') + line,
            fileName);
        result = lmFileCorrupt;
        break;
      }
      // The whole line has to match, case included. If "_ControlAstroCities" is missing, id 2
      // holds "_ControlAstroCitiesLongitudes", and the box names "Control" as the last match. Only
      // the first mismatch is shown, since the ones after it usually follow from it.
      if (line != QLatin1Char('_') + MessageName(id)) {
        LoadBox(QStringLiteral("Message File Header Corrupt (b) - _") + MessageName(id) + QLatin1Char(' ') +
                    line + QStringLiteral(". Last match:") + MessageName(id - 1),
                fileName);
        result = lmFileCorrupt;
        break;
      }
    }
  }

  if (result == lmLoaded) {
    if (TMdiLink* mdi = MdiForm()) {
      for (int i = 0; i < kButtonCaptionCount; ++i)
        mdi->FButtonCaptions[i] = MessageLine(kControlCmdButtons, i + 2);
    }
  }
  if (result == lmLoaded) {
    // Has to come first: CheckCategories compares against the LibraryCategories filled here.
    InitialLibraryCategories();
    if (!CheckCategories()) result = lmCategoriesWrong;
  }
  // Covers wrong categories as well as bad headers. A file that failed only its check line was
  // saved further up.
  if (result != lmLoaded) SaveDamagedCopies(rawLines);
  return result;
}

// ---- Check line -------------------------------------------------------------------

QString MsgCrcCreator(uint32_t value) {
  // Writes the lowest digit first, without padding: 33 gives "BB" and 32 gives "AB". Zero gives an
  // empty text. A 28-bit value takes at most six letters.
  QString text;
  while (value > 0) {
    text += QLatin1Char(kCheckAlphabet[value % kCheckBase]);
    value /= kCheckBase;
  }
  return text;
}

// Changes the caller's list: lines lose their trailing blanks, and the last line becomes the
// correct check line for the content. That is how a tool can produce a valid file from any list.
// The result tells whether the line that stood there before agreed.
bool MsgVerifyCrc(QStringList& list) {
  // From here on the last line is sure to be a check line, even for an empty list. The question
  // marks are not in the alphabet, so a file without its check line cannot pass.
  if (list.isEmpty() || !list.last().startsWith(QLatin1String("_ZEnd")))
    list.append(QStringLiteral("_ZEnd ?????"));
  uint32_t sum = kCheckSeed;
  uint64_t counter = kCheckCounterStart;
  // Stops before the last line, which holds the result and cannot be part of its own sum.
  for (int i = 0; i + 1 < list.size(); ++i) {
    list[i] = TrimRight(list[i]);
    for (QChar c : list[i]) {
      // Each character is multiplied by its place in the file, so exchanging two different
      // characters changes the sum. A leading "A" (65) adds 65 * 17 = 1105. The product is made in
      // 64 bits and then masked, so nothing overflows. Line ends are not counted.
      sum = static_cast<uint32_t>((sum + uint64_t(c.unicode()) * counter) & kCheckMask);
      ++counter;
    }
  }
  // The complement is masked again because ~ also sets the four bits above the 28 in use.
  const QString check = MsgCrcCreator(sum) + MsgCrcCreator(~sum & kCheckMask);
  const QString stored = list.last();
  list.last() = QStringLiteral("_ZEnd ") + check;
  // "_ZEnd " is six characters long, so position 7 of the stored line is position 1 of the check
  // text. Seven letters from there are compared; the first letter and those after the eighth are
  // not.
  return check.mid(1, 7) == stored.mid(7, 7);
}

// ---- Comments and hot keys --------------------------------------------------------

void StripComments(QStringList& list) {
  // Goes from the end to the start, so that removing a line does not move the ones still to be
  // visited.
  for (int i = list.size() - 1; i >= 0; --i) {
    QString line = list[i];
    // Web addresses are no comments: their "//" is protected as "/$" while
    // the comment is looked for.
    int at = line.indexOf(QLatin1String("//www."));
    if (at >= 0) line[at + 1] = QLatin1Char('$');
    at = line.indexOf(QLatin1String("http://"));
    if (at >= 0) line[at + 6] = QLatin1Char('$');
    const int comment = line.indexOf(QLatin1String("//"));
    const bool hadComment = comment >= 0;
    if (hadComment) line.truncate(comment);
    at = line.indexOf(QLatin1String("/$"));
    if (at >= 0) line.replace(at, 2, QStringLiteral("//"));
    line = TrimRight(line);
    // Only a line that held nothing but a comment is removed. A line that was blank from the start
    // stays, because callers count lines and its loss would shift the ones after it.
    if (hadComment && line.isEmpty()) {
      list.removeAt(i);
    } else {
      list[i] = line;
    }
  }
}

void AddHotKeyToSystem(QChar key) {
  // Each character is kept once, in the order it was first met.
  if (!menuHotKeys.contains(key)) menuHotKeys += key;
}

QString MenuHotKeys() {
  return menuHotKeys;
}

// Collects the letters marked with "&" in menu and button texts. "&File" adds nothing because F is
// there from the start, while an accented capital is added on its first use.
void SetHotKeys(const QStringList& list) {
  for (const QString& line : list) {
    // Stops one short of the end, so there is always a following character to look at. An
    // ampersand that ends the line marks nothing.
    for (int i = 0; i + 1 < line.size(); ++i) {
      if (line.at(i) != QLatin1Char('&')) continue;
      const QChar next = line.at(i + 1);
      if (next == QLatin1Char('&')) {
        ++i;  // "&&" is a literal ampersand
        continue;
      }
      // An ampersand before a blank is plain text. Keys are stored as capitals, so "&é" and "&É"
      // count as one.
      if (next != QLatin1Char(' ')) AddHotKeyToSystem(next.toUpper());
    }
  }
}

// ---- Reading ------------------------------------------------------------------------

void ClearExcessMessageLines() {
  // Ends the current read without any check. GetMessageLines uses it to drop what is left on
  // purpose; after it GetMessage(0) gives an empty text.
  catalogue.currentId = 0;
  catalogue.position = -1;
  catalogue.mustReadAll = false;
}

// Called at the start of each new message, so a caller that read too few lines is reported only
// when the next message is begun. The signal names the message read before, not the new one.
// Message 1 is exempt.
void CheckExcessMessageLines() {
  const int id = catalogue.currentId;
  if (catalogue.loaded && id > 1 && catalogue.position >= 0) {
    const int next = catalogue.position + 1;
    const QStringList& lines = catalogue.lines;
    bool excess = next < lines.size() && !IsHeader(lines[next]);
    // A lone end-of-message line left unread is no excess.
    if (excess && lines[next] == QLatin1String("/*") &&
        (next + 1 >= lines.size() || IsHeader(lines[next + 1])))
      excess = false;
    if (excess) {
      // The position is cleared before the signal, so a message read while reporting would not
      // meet the same excess again. The name comes from the copy in `id`, because currentId is 0
      // by then.
      ClearExcessMessageLines();
      SignalContinue(QStringLiteral("Msg:CheckExcessMessageLines - Too many lines in Message: <") +
                     MessageName(id) + QLatin1Char('>'));
    }
  }
  ClearExcessMessageLines();
}

QString GetMessage(int id) {
  if (!catalogue.loaded) {
    // The name stands in for the text, so a caption is still recognisable without a message file.
    return id > 0 ? QStringLiteral("Msg: ") + MessageName(id) : QString();
  }
  if (id > 0) {
    CheckExcessMessageLines();
    // The check above has already cleared the position, so GetMessage(0) calls after a missing
    // message give empty texts and no report.
    if (!ValidId(id) || catalogue.header[id] < 0) return QStringLiteral("Msg: ") + MessageName(id);
    catalogue.currentId = id;
    catalogue.position = catalogue.header[id];
    const uint8_t cls = catalogue.cls[id];
    catalogue.mustReadAll = cls == mcControl || cls == mcForm || cls == mcPopMenu;
  }
  QString line;
  if (!NextLine(line)) {
    // An id of 0 means that no message is under way, and then there is nothing to report.
    if (catalogue.mustReadAll && catalogue.currentId > 0) {
      SignalContinue(QStringLiteral("Msgs:GetMessage - Not enough lines in Message ") +
                     MessageName(catalogue.currentId));
    }
    return QString();
  }
  // Only the first line of a form, its title, gets the name. The test of id comes first because a
  // continued read passes 0.
  if (id > 0 && DebugMode() && catalogue.cls[id] == mcForm)
    line += QStringLiteral(" [") + MessageName(id) + QLatin1Char(']');
  return line;
}

QStringList GetMessageLines(int id) {
  QStringList lines;
  // Goes through GetMessage so that the previous message is checked for excess and a form's title
  // gets its name in debug mode.
  const QString first = GetMessage(id);
  // GetMessage leaves currentId at 0 for a message it did not find. Without this test its
  // substitute text "Msg: ..." would pass for a line of the message.
  if (!catalogue.loaded || catalogue.currentId != id) return lines;
  lines.append(first);
  QString line;
  while (NextLine(line) && line != QLatin1String("/*")) lines.append(line);
  ClearExcessMessageLines();
  return lines;
}

QString MessageLineOr(const QStringList& lines, int index, const char* fallback) {
  return index >= 0 && index < lines.size() && !lines[index].isEmpty() ? lines[index]
                                                                       : QString::fromUtf8(fallback);
}

// Reads on from the current position, so GetMessage(id) has to come first; the line it took is not
// part of this text. The remaining lines are joined with single blanks.
QString GetMessageText() {
  QStringList parts;
  QString line;
  while (true) {
    if (!NextLine(line)) {
      // Without a current message, as after an id that was not found, the result is just an empty
      // text and no report.
      if (catalogue.currentId > 0) ReportMissingTerminator();
      break;
    }
    if (line == QLatin1String("/*")) break;
    parts.append(line);
  }
  return parts.join(QLatin1Char(' '));
}

// Adds to what the list already holds, so a caller wanting only this message passes an empty list.
// The library categories are the exception: list and numbers are cleared first.
void GetMessageList(int id, QStringList& list, const QString& value, std::vector<int32_t>* objects) {
  const QString first = GetMessage(id);
  // An empty list in the file. This returns before the clearing below, so even the categories are
  // left as they were.
  if (first == QLatin1String("/*")) return;
  if (!catalogue.loaded || catalogue.currentId != id) return;
  const bool categories = id == kControlLibraryCategories;
  if (categories) {
    list.clear();
    if (objects) objects->clear();
  }
  auto add = [&](const QString& line) {
    if (categories) {
      // A category line has its number in the first three characters, then one separator, then the
      // name: "012 Maps" gives 12 and "Maps".
      list.append(line.mid(4));
      if (objects) objects->push_back(line.left(3).trimmed().toInt());
    } else {
      list.append(line);
      // A zero for each line keeps `objects` in step with `list`, provided both had the same
      // length before.
      if (objects) objects->push_back(0);
    }
  };
  add(first);
  QString line;
  while (true) {
    if (!NextLine(line)) {
      ReportMissingTerminator();
      break;
    }
    if (line == QLatin1String("/*")) break;
    if (!value.isEmpty()) {
      const int at = line.indexOf(QLatin1String("%1"));
      if (at >= 0) line.replace(at, 2, value);
    }
    add(line);
  }
}

// ---- Boxes --------------------------------------------------------------------------

QString CopyMessageToClipboard(const QString& text) {
  // The report is appended, separated from what is already there by a blank
  // line, so a user can paste every error of a session into one mail.
  Platform::ClipboardSeam& clipboard = Platform::Clipboard();
  const QString line = QLatin1Char('\n') + text;
  const QString current = clipboard.Text();
  clipboard.SetText(current.isEmpty() ? line : current + QStringLiteral("\n\n") + line);

  // The note that the report went to the clipboard comes from the installer
  // texts; a program folder without them shows no empty brackets instead.
  QString result = text;
  const QString copiedNote = InstallMessages[31].trimmed();
  if (!copiedNote.isEmpty()) result += QStringLiteral("\n <") + copiedNote + QLatin1Char('>');
  // The two characters "\n" in a message text stand for a line break. They are replaced only in
  // the returned text; the clipboard got the text with them still in it.
  result.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
  return result;
}

namespace {

// The box the program's message routines show for a message of this type.
Platform::BoxRequest ProgramBoxRequest(const QString& text, const QString& caption, uint8_t helpTopic,
                                       uint8_t dialogType, uint16_t buttonFlags) {
  Platform::BoxRequest request;
  request.caption = caption;
  request.text = text;
  // Only a question carries its help topic on; every other type gets 0.
  request.helpTopic = dialogType == mtConfirmation ? helpTopic : 0;
  switch (dialogType) {
    case mtWarning:
      request.icon = Platform::BoxIcon::Warning;
      break;
    case mtError:
      request.icon = Platform::BoxIcon::Error;
      break;
    case mtInformation:
      request.icon = Platform::BoxIcon::Information;
      break;
    case mtConfirmation:
      request.icon = Platform::BoxIcon::Question;
      break;
    default:
      request.icon = Platform::BoxIcon::None;
      break;
  }
  // The OK/Cancel flag counts only for a confirmation. Every other type has the OK button alone,
  // so its answer decides nothing.
  if (dialogType == mtConfirmation) {
    request.buttons = (buttonFlags & kButtonsOkCancel) ? Platform::kBoxOkCancel : Platform::kBoxYesNo;
  } else {
    request.buttons = Platform::kBoxOk;
  }
  return request;
}

}  // namespace

// Reduces the box's answers to two: OK and Yes are yes, and everything else, such as Cancel, is
// no.
int ProgramMessageBox(const QString& text, const QString& caption, uint8_t helpTopic, uint8_t dialogType,
                      uint16_t buttonFlags) {
  const int answer = Platform::ShowBox(ProgramBoxRequest(text, caption, helpTopic, dialogType, buttonFlags));
  return answer == Platform::kAnswerOk || answer == Platform::kAnswerYes ? kDialogAnswerYes : kDialogAnswerNo;
}

bool MessageBox(const QString& text, uint8_t dialogType, uint16_t buttonFlags, const QString& caption) {
  QString shown = text;
  shown.replace(QLatin1String("\\n"), QLatin1String("\n"));
  // The flag also turns the box into a confirmation, since ProgramBoxRequest gives two buttons to
  // that type only. An error box asked for with OK/Cancel therefore shows the question icon.
  const uint8_t type = (buttonFlags & kButtonsOkCancel) ? uint8_t(mtConfirmation) : dialogType;
  if (IsWine()) StartupLog(QStringLiteral("MessageBox: (") + caption + QStringLiteral(") ") + text);
  return ProgramMessageBox(shown, caption, 0, type, buttonFlags) == kDialogAnswerYes;
}

namespace {

// ErrMsgRtn with the box's type chosen by the caller (kTypeByClass: by the
// message's class).
constexpr uint8_t kTypeByClass = 0xFF;

QString ReportMessage(int id, const QString& detail, bool log, bool show, uint8_t forcedType) {
  QString cut = detail;
  if (cut.size() > kMaxDetailLength) cut = cut.left(kMaxDetailLength) + QChar(0x2026);
  uint8_t type = mtError;
  switch (GetMessageClass(id)) {
    case mcError:
      type = mtError;
      break;
    case mcStatus:
      type = mtInformation;
      break;
    case mcWarning:
      type = mtWarning;
      break;
    default:
      // Reached for Form, Query and similar ids and, without a message file, for every id. This
      // box appears even when `show` is false, and the detail serves as its caption.
      MessageBox(QStringLiteral("***Internal Error. Incorrect message type passed to error routine: ") +
                     MessageName(id),
                 mtError, 0, cut);
      return QString();
  }
  // Has to stand before GetMessageText, which continues from the position this call sets.
  const QString caption = BoxCaption(GetMessage(id), id);
  QString text = GetMessageText();
  if (!cut.isEmpty()) {
    // The detail goes to each place the text marks with "%1". Without such a mark it is put at the
    // end in double angle brackets, so it is not lost.
    if (text.contains(QLatin1String("%1"))) {
      text.replace(QLatin1String("%1"), cut);
    } else if (DebugMode()) {
      text +=
          QStringLiteral(" <<") + cut.trimmed() + QLatin1Char(',') + MessageName(id) + QStringLiteral(">>");
    } else {
      text += QStringLiteral(" <<") + cut.trimmed() + QStringLiteral(">>");
    }
  }
  if (show) MessageBox(text, forcedType != kTypeByClass ? forcedType : type, 0, caption);
  // The log gets the text alone, without the caption.
  if (log) StartupLog(text);
  return text;
}

}  // namespace

QString ErrMsgRtn(int id, const QString& detail, bool log, bool show) {
  return ReportMessage(id, detail, log, show, kTypeByClass);
}

QString InformMsgRtn(int id, const QString& detail) {
  return ReportMessage(id, detail, false, true, mtInformation);
}

// For callers that need only yes or no. QueryMessageAnswer gives the box's own answer code.
bool QueryMessage(int id, const QString& detail, uint8_t helpTopic) {
  const int answer = QueryMessageAnswer(id, detail, helpTopic);
  return answer == Platform::kAnswerYes || answer == Platform::kAnswerOk;
}

int QueryMessageAnswer(int id, const QString& detail, uint8_t helpTopic) {
  // Signals a wrong class but goes on and asks, since the caller needs an answer.
  if (GetMessageClass(id) != mcQuery)
    SignalContinue(QStringLiteral("Msgs:Query - MessageType Error for: ") + MessageName(id));
  // Looked up with the offset LoadMessages uses for the captions. If the message has no such line,
  // the caption kept in the main window serves, and without a main window an English word.
  QString queryCaption = MessageLine(kControlCmdButtons, 2 + bcQueryCaption);
  if (queryCaption.isEmpty()) {
    queryCaption = MdiForm() ? MdiForm()->FButtonCaptions[bcQueryCaption] : QStringLiteral("Question");
  }
  const QString caption = BoxCaption(queryCaption, id);
  const QString first = GetMessage(id);
  QString text = TrimRight(first + QLatin1Char(' ') + GetMessageText());
  if (!detail.isEmpty()) text += QStringLiteral(" <<") + detail.trimmed() + QStringLiteral(">>");
  text.replace(QLatin1String("\\n"), QLatin1String("\n"));
  return Platform::ShowBox(ProgramBoxRequest(text, caption, helpTopic, mtConfirmation, 0));
}

// ---- Library categories ---------------------------------------------------------------

void InitialLibraryCategories() {
  LibraryCategories.clear();
  QStringList names;
  std::vector<int32_t> numbers;
  // Only the numbers are kept; the names are read because the list comes with them.
  GetMessageList(kControlLibraryCategories, names, QString(), &numbers);
  LibraryCategories = numbers;
}

// Returns the position and not a yes or no: 0 is a valid find, so callers have to test for a
// negative result.
int IsValidCategory(int32_t category) {
  for (size_t i = 0; i < LibraryCategories.size(); ++i) {
    if (LibraryCategories[i] == category) return static_cast<int>(i);
  }
  return -1;
}

// Checks both ways: each number used in the content list must be a known category, and each known
// category must be used there. It does not stop at the first finding, so one run reports them all.
bool CheckCategories() {
  QStringList lines;
  GetMessageList(kControlSystemLibraryByContent, lines);
  std::vector<bool> used(LibraryCategories.size(), false);
  bool ok = true;
  for (const QString& line : lines) {
    const QStringList tokens = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& token : tokens) {
      bool isNumber = false;
      const int number = token.toInt(&isNumber);
      // The numbers stand at the front of a line, and the first other word ends them: in "12 30
      // Maps 7" the 12 and 30 are checked and the 7 is part of the name.
      if (!isNumber) break;
      const int index = IsValidCategory(number);
      if (index < 0) {
        SignalContinue(QStringLiteral("Invalid Library Category: ") + QString::number(number));
        ok = false;
      } else {
        used[index] = true;
      }
    }
  }
  // IsValidCategory finds the first match only, so a number listed twice among the categories
  // leaves its second entry unmarked and is reported here.
  for (size_t i = 0; i < LibraryCategories.size(); ++i) {
    if (!used[i]) {
      SignalContinue(QStringLiteral("Missing Library Category: ") + QString::number(LibraryCategories[i]));
      ok = false;
    }
  }
  return ok;
}

// ---- Help -------------------------------------------------------------------------------

QString HelpTopicName(int topic) {
  if (topic < 0 || topic >= kHelpTopicCount) return QString();
  return QString::fromLatin1(kHelpTopics[topic].name);
}

uint8_t HelpContextId(int topic) {
  // 0 is also the context id of the contents page, so a number out of range leads there.
  if (topic < 0 || topic >= kHelpTopicCount) return 0;
  return kHelpTopics[topic].contextId;
}

// The whole path is put in lower case, so the files must be named that way where case matters.
// Topic 1 gives "source/html/helpabouthelp.htm".
QString HelpPageName(int topic) {
  const QString name = topic == 0 ? QStringLiteral("Index") : HelpTopicName(topic);
  return (QStringLiteral("Source/Html/") + name + QStringLiteral(".Htm")).toLower();
}

void SetUpSystemHelpPath() {
  catalogue.helpFile.clear();
  if (IsWine()) {
    // The compiled help viewer is not available here: help always opens as
    // pages, so there is nothing to ask.
    AskWebHelp = false;
    return;
  }
  // Needs HDPath and Opt.language to be set beforehand. If there is no file for the language, the
  // English one is named without a check that it exists.
  const QString own = HDPath + QStringLiteral("Help") + Opt.language + QStringLiteral(".Chm");
  catalogue.helpFile = Platform::PathExistsAnyCase(own) ? own : HDPath + QStringLiteral("HelpEng.Chm");
}

namespace {
std::function<void(const QString&)> helpPrefixRoutine;
// Stands after the routine it refers to, because objects of one file are constructed in the order
// they are written.
const TSeamDeclaration helpPrefixSeam("Msgs.helpPrefixRoutine", helpPrefixRoutine);
}  // namespace

// Replaces the routine set before. An empty function switches the call off, since TB_Help tests
// for one before calling.
void SetHelpPrefixRoutine(std::function<void(const QString& caller)> routine) {
  helpPrefixRoutine = std::move(routine);
}

void TB_Help(uint8_t topic, const QString& helpFile) {
  if (AskWebHelp) {
    // Without a web address the question is skipped and the answer counts as no.
    UseWebHelp = !WebHelpBaseAddress.isEmpty() && QueryMessage(kQueryUseWebBasedHelp);
    AskWebHelp = false;
  }
  if (helpPrefixRoutine) helpPrefixRoutine(QStringLiteral("Msgs.TB_Help"));
  (void)helpFile;  // the compiled help file cannot be shown here
  const QString page = HelpPageName(topic);
  const QString local = Platform::ResolvePath(HDPath + page);
  // With an empty HDPath the page would be looked for relative to the current folder, so that case
  // counts as no local page.
  const bool haveLocal = !HDPath.isEmpty() && QFileInfo(local).isFile();
  const bool haveWeb = !WebHelpBaseAddress.isEmpty();
  bool opened = false;
  // The local page wins unless the reader chose web help and there is an address for it. The next
  // branch therefore serves that choice and also the case where no local page exists.
  if (haveLocal && !(UseWebHelp && haveWeb)) {
    opened = Platform::OpenUrl(QUrl::fromLocalFile(QFileInfo(local).absoluteFilePath()));
  } else if (haveWeb) {
    opened = Platform::OpenUrl(QUrl(WebHelpBaseAddress + page));
  } else {
    // No page to name: a path that is not there would send the reader
    // looking for it.
    StartupLog(QStringLiteral("Msgs.TB_Help: No help pages for topic ") + HelpTopicName(topic));
    (void)ErrMsgRtn(kErrorProgramHelpNotInstalled, QString(), false);
    return;
  }
  // The reader always learns where the page is when nothing showed it (no
  // web browser, no desktop to hand it to).
  if (!opened) (void)ErrMsgRtn(kErrorLinkNotOpened, HelpAddress(topic));
}

QString HelpAddress(int topic) {
  // The web address comes first whenever one is set, even if TB_Help had tried the local page, so
  // the reader is given a link that works from any machine with a browser.
  if (!WebHelpBaseAddress.isEmpty()) return WebHelpBaseAddress + HelpPageName(topic);
  return QDir::toNativeSeparators(HDPath + HelpPageName(topic));
}

void UpdateQelHpj() {
  QStringList lines;
  // Begins at 1, so the contents page gets no define. Topic 1 gives the line "#define
  // IDH_HelpAboutHelp  1".
  for (int topic = 1; topic < kHelpTopicCount; ++topic) {
    lines.append(QStringLiteral("#define IDH_") + HelpTopicName(topic) + QStringLiteral("  ") +
                 QString::number(HelpContextId(topic)));
  }
  (void)SaveToFile(lines, UDPath + QStringLiteral("Qel.H"));
}
