#pragma once
// The ids of the messages the code names, one constant per message, each
// declared here and nowhere else. A constant is "k" + the message's built-in
// name (the section header of the message file without its "_") and its
// value is the id the catalogue gives that name (core/Msgs.cpp); a test
// holds every line below to the catalogue's name table, so a wrong number
// fails the build's tests instead of showing another message's text.
//
// New code names a message by its constant from this header: add the line
// here (in id order) when a message is first named. Not by a number, not by
// a constant of its own file, and not by looking a name up at run time:
// MessageIdForName is for names that arrive as data (a writer's error name,
// a table of names read from a file). Older code that still passes a quoted
// name to MessageIdForName or to a file's own Msg("...") helper moves here
// when it is next touched.

constexpr int kControl = 1;             // 2: file revision, 3: maps module, 4: web help address
constexpr int kControlCmdButtons = 10;  // 2..13: the twelve standard captions
constexpr int kControlDaysOfWeek = 11;
constexpr int kControlDefaultBibleRanges = 12;
constexpr int kControlDesktops = 13;
constexpr int kControlInitialization = 18;  // the progress window's captions by operation id
constexpr int kControlLibraryCategories = 19;
constexpr int kControlMonthsOfYear = 23;
constexpr int kControlPrimaryVersionDirectories = 24;
constexpr int kControlSystemDictionary = 28;
constexpr int kControlSystemLibraryByAuthor = 29;
constexpr int kControlSystemLibraryByContent = 30;
constexpr int kControlTextStyles = 31;
constexpr int kControlUserMaterialTypes = 33;

constexpr int kErrorAssociatedBibleNotSpecified = 37;
constexpr int kErrorAuthorNotSpecified = 38;
constexpr int kErrorBlankLineInNumberedParagraph = 42;
constexpr int kErrorCategoriesNotSpecified = 45;
constexpr int kErrorCreateGreekLexiconDirectories = 57;
constexpr int kErrorCreateHebrewLexiconDirectories = 58;
constexpr int kErrorCreateNoteIndex = 59;
constexpr int kErrorCreateNotesDirectories = 60;
constexpr int kErrorCreateTopicsBooksDirectories = 61;
constexpr int kErrorCrossReferences = 62;
constexpr int kErrorDesktopLocked = 67;
constexpr int kErrorDesktopNameAlreadyExists = 68;
constexpr int kErrorDuplicateFootnote = 70;
constexpr int kErrorDuplicateNoteName = 71;
constexpr int kErrorImbeddedPunctuation = 74;
constexpr int kErrorInsertCDRestartProgram = 75;
constexpr int kErrorInvalidAnAUsage = 78;
constexpr int kErrorInvalidDate = 81;
constexpr int kErrorInvalidDefinitionNumber = 82;
constexpr int kErrorInvalidGrammar = 85;
constexpr int kErrorInvalidGreekHebrewCharacters = 86;
constexpr int kErrorInvalidModuleCode = 87;
constexpr int kErrorInvalidModuleRange = 88;
constexpr int kErrorInvalidNoteControlRecord = 89;
constexpr int kErrorInvalidNoteHeader = 90;
constexpr int kErrorInvalidNoteHeaderSequence = 91;
constexpr int kErrorInvalidNoteName = 92;
constexpr int kErrorInvalidNoteReference = 93;
constexpr int kErrorInvalidPrintFileName = 94;
constexpr int kErrorInvalidPrintRange = 95;
constexpr int kErrorInvalidSearchRange = 96;
constexpr int kErrorInvalidTopicNumber = 97;
constexpr int kErrorInvalidTopicRange = 98;
constexpr int kErrorInvalidVerseCrossReference = 99;
constexpr int kErrorInvalidVerseReference = 100;
constexpr int kErrorLinkNotOpened = 101;  // a page nothing opened; %1: its address
constexpr int kErrorMissingBatchSeparatorBeginningDestination = 120;
constexpr int kErrorMissingBatchSeparatorEndingDestination = 121;
constexpr int kErrorMissingClosingCurlyBrace = 122;
constexpr int kErrorMissingFootnote = 123;
constexpr int kErrorMissingItemInBatchImport = 124;
constexpr int kErrorMissingNoteControlFile = 125;
constexpr int kErrorMissingOpeningCurlyBrace = 127;
constexpr int kErrorNoteSaveFailed = 128;
constexpr int kErrorOddNumberOfDashes = 134;
constexpr int kErrorPrintExegesis = 144;
constexpr int kErrorPrintNotes = 145;
constexpr int kErrorPrintOpenError = 146;
constexpr int kErrorPrintPassage = 147;
constexpr int kErrorRestoreCompressionOverflow = 151;
constexpr int kErrorSendToRecycleBin = 152;
constexpr int kErrorShutDownEditor = 153;
constexpr int kErrorTextOverFlow = 154;
constexpr int kErrorUnmatchedFormattingCodes = 159;
constexpr int kErrorVersesNotFoundInSearch = 160;

constexpr int kFormAboutBox = 162;
constexpr int kFormAnnotateText = 164;
constexpr int kFormAstroCalendar = 165;
constexpr int kFormBasicEditor = 167;
constexpr int kFormBibleLandStories = 168;
constexpr int kFormBibleStories = 169;
constexpr int kFormBookMarks = 170;
constexpr int kFormCalendar = 174;
constexpr int kFormConfigureUserSystem = 177;
constexpr int kFormCreateUserMaterial = 181;
constexpr int kFormExportModule = 199;
constexpr int kFormImportModule = 202;
constexpr int kFormMailCustomMailSystem = 210;
constexpr int kFormLumveraBibleParentForm = 223;
constexpr int kFormOpeningMenu = 224;
constexpr int kFormPreselectionMenu = 226;
constexpr int kFormSearch = 243;
constexpr int kFormSelectSearchItems = 256;
constexpr int kFormSetSearchPattern = 265;
constexpr int kFormSetSearchReplacePattern = 266;
constexpr int kFormSetStartingAndEndingRange = 267;
constexpr int kFormSpellCheck = 268;
constexpr int kFormTutorial = 274;
constexpr int kFormVersionLanguageSelection = 277;
constexpr int kFormViewDictionary = 279;
constexpr int kFormVisuallyImpairedDocumentation = 283;
constexpr int kFormWordCount = 285;
constexpr int kFormWordWheel = 286;

constexpr int kHintAstroControls = 287;
constexpr int kHintBasicEditor = 288;
constexpr int kHintShowTextWindow = 292;
constexpr int kHintWindowToolBar = 294;

constexpr int kPopMenuBasicEditor = 309;
constexpr int kPopMenuFloatingWindow = 311;
constexpr int kPopMenuForChildWindow = 312;
constexpr int kPopMenuImages = 313;

constexpr int kQueryCreateNewDesktop = 318;
constexpr int kQueryDeskTopLocked = 319;
constexpr int kQueryEditDataChanged = 320;
constexpr int kQueryEmbeddedFootnotes = 321;
constexpr int kQueryImportAppend = 323;
constexpr int kQueryUpdateLockedWindow = 336;
constexpr int kQueryUseSecondaryMonitor = 337;
constexpr int kQueryUseWebBasedHelp = 338;

constexpr int kStatusConsumerLicence = 339;
constexpr int kStatusModulesAddedToLumveraBible = 342;

constexpr int kWarningAddNewModules = 346;
constexpr int kWarningAutoFormatApocrypha = 347;
constexpr int kWarningCopyright = 348;
constexpr int kWarningNoItemsExported = 354;
constexpr int kWarningNoItemsImported = 355;
constexpr int kWarningObsoleteDosCombinedModule = 356;
constexpr int kWarningObsoleteNonUnicodeVersions = 358;
constexpr int kWarningObsoleteProgram = 359;
constexpr int kWarningScreenResolution = 360;
constexpr int kWarningUnsupportedWindowsVersion = 362;
constexpr int kWarningViewUnavailable = 363;  // nothing installed to show; %1: the help page's address

constexpr int kZEnd = 364;  // the check line
