#include "core/MessageReads.h"

#include "core/Msgs.h"

namespace {

using K = TMessageReadKind;

// By message id. A message read in more than one way has a row per way.
const std::vector<TMessageRead> kReads = {
    {1, K::First, 1},   // Control: shell/MenuActions.cpp
    {1, K::First, 4},   // Control: shell/Startup.cpp
    {2, K::List, 1},    // ControlAstroCities: study/AstroCalculatorForm.cpp
    {3, K::List, 1},    // ControlAstroCitiesLongitudes: study/AstroCalculatorForm.cpp
    {4, K::List, 1},    // ControlAstroCountry: study/AstroCalculatorForm.cpp
    {5, K::List, 1},    // ControlAstroEpochBeginning: study/AstroCalculatorForm.cpp
    {6, K::List, 1},    // ControlAstroEpochName: study/AstroCalculatorForm.cpp
    {7, K::List, 1},    // ControlAstroGreg: study/AstroCalculatorForm.cpp
    {8, K::List, 1},    // ControlAstroSolarEclipseZone: study/AstroCalculatorForm.cpp
    {9, K::Lines, 1},   // ControlCheckForProgramUpdates: shell/MenuActions.cpp
    {11, K::Lines, 8},  // ControlDaysOfWeek: study/AstroCalculatorForm.cpp, study/CalendarRtns.cpp
    {12, K::Lines,
     1},  // ControlDefaultBibleRanges: shell/FServer.cpp, shell/StatusLine.cpp, study/SearchRtns.cpp
    {13, K::List, 9},      // ControlDesktops: shell/Desktop.cpp
    {15, K::Lines, 1},     // ControlErrorReportWebsite: shell/MenuActions.cpp
    {16, K::Lines, 9},     // ControlFontObjects: shell/Custom.cpp
    {17, K::Lines, 84},    // ControlGreekParsingCodes: display/Parser.cpp
    {18, K::List, 1},      // ControlInitialization: core/StartupStatus.cpp
    {19, K::List, 1},      // ControlLibraryCategories: editor/CreateNotes.cpp
    {23, K::Lines, 13},    // ControlMonthsOfYear: study/AstroCalculatorForm.cpp, study/CalendarRtns.cpp
    {24, K::Lines, 11},    // ControlPrimaryVersionDirectories: shell/Configur.cpp
    {25, K::List, 5},      // ControlPrinterMessages: install/DeviceTests.cpp
    {26, K::Lines, 8},     // ControlProtocolErrorMessages: shell/FServer.cpp
    {28, K::Lines, 4},     // ControlSystemDictionary: modules/DictLib.cpp
    {29, K::List, 1},      // ControlSystemLibraryByAuthor: modules/DictLib.cpp
    {30, K::List, 1},      // ControlSystemLibraryByContent: modules/DictLib.cpp
    {31, K::List, 1},      // ControlTextStyles: display/Annotate.cpp
    {32, K::Lines, 13},    // ControlToolNames: compiler/ConvTools.cpp
    {33, K::List, 13},     // ControlUserMaterialTypes: editor/CreateNotes.cpp
    {34, K::Lines, 1},     // ControlVisualImpairedOptionActive: shell/MdiForm.cpp
    {35, K::List, 1},      // ControlWindowNames: core/Common.cpp
    {162, K::Lines, 2},    // FormAboutBox: shell/About.cpp
    {163, K::Lines, 8},    // FormAddSupplementaryCD: install/AddCDForm.cpp
    {164, K::Lines, 6},    // FormAnnotateText: display/Annotate.cpp
    {165, K::Lines, 59},   // FormAstroCalendar: study/AstroCalculatorForm.cpp
    {166, K::Lines, 15},   // FormBackupModule: install/BackupForm.cpp
    {167, K::Lines, 16},   // FormBasicEditor: editor/BasicEdFind.cpp
    {168, K::Lines, 2},    // FormBibleLandStories: study/BibleLnd.cpp
    {169, K::Lines, 3},    // FormBibleStories: study/BibleLnd.cpp
    {170, K::Lines, 6},    // FormBookMarks: study/BookMark.cpp
    {171, K::Lines, 2},    // FormBooksPrintCheques: bookkeeping/BKChequeForm.cpp
    {172, K::Lines, 35},   // FormBooksProcess: bookkeeping/BkExecForm.cpp
    {173, K::Lines, 4},    // FormBooksSelect: bookkeeping/BkSelectForm.cpp
    {174, K::Lines, 32},   // FormCalendar: study/CalendarCalculator.cpp, study/CalendarRtns.cpp
    {175, K::Lines, 12},   // FormCompileModule: compiler/Compile.cpp
    {176, K::Lines, 9},    // FormConfigureFunctionKey: shell/ToolBar.cpp
    {177, K::Lines, 7},    // FormConfigureUserSystem: shell/ConfigureUserSystem.cpp
    {178, K::Lines, 5},    // FormConversionTools: compiler/ConvToolsForm.cpp
    {179, K::Lines, 10},   // FormCopyCDToHardDrive: install/CopyCDForm.cpp
    {180, K::Lines, 2},    // FormCreateNewDeskTop: shell/Desktop.cpp
    {181, K::Lines, 43},   // FormCreateUserMaterial: editor/CreateNotes.cpp
    {182, K::Lines, 7},    // FormCustom: shell/Custom.cpp
    {183, K::Lines, 12},   // FormCustomEditor: shell/Custom.cpp
    {184, K::Lines, 6},    // FormCustomFonts: shell/Custom.cpp
    {185, K::Lines, 11},   // FormCustomPrinterOptions: shell/Custom.cpp
    {186, K::Lines, 16},   // FormCustomSetColours: shell/Custom.cpp
    {187, K::Lines, 11},   // FormCustomToolBar: shell/Custom.cpp
    {188, K::Lines, 15},   // FormCustomUserPreferences: shell/Custom.cpp
    {189, K::Lines, 1},    // FormDefineDailyDeskTop: shell/Desktop.cpp
    {190, K::Lines, 2},    // FormDeleteDeskTop: shell/Desktop.cpp
    {191, K::Lines, 5},    // FormDeleteModulesFromHardDrive: install/DeleteHDForm.cpp
    {192, K::Lines, 9},    // FormDirectoryBackup: install/DirBkup.cpp
    {194, K::First, 1},    // FormEditFile: shell/MenuActions.cpp
    {195, K::Lines, 7},    // FormEditNotes: study/ShowPass.cpp
    {197, K::Lines, 4},    // FormEditTopicBookLexicon: study/ShowTpcs.cpp
    {199, K::Lines, 11},   // FormExportModule: editor/ImportNotes.cpp
    {200, K::Lines, 5},    // FormExportVerseList: study/Vlform.cpp
    {201, K::Lines, 8},    // FormHelpTest: install/HelpTest.cpp
    {202, K::Lines, 9},    // FormImportModule: editor/ImportNotes.cpp
    {203, K::Lines, 5},    // FormImportVerseList: study/Vlform.cpp
    {204, K::Lines, 2},    // FormLoadDeskTop: shell/Desktop.cpp
    {205, K::Lines, 2},    // FormLockDeskTop: shell/Desktop.cpp
    {210, K::Lines, 7},    // FormMailCustomMailSystem: shell/MainMenu.cpp
    {220, K::Lines, 1},    // FormMergeDeskTops: shell/Desktop.cpp
    {221, K::Lines, 12},   // FormModuleEditCheck: compiler/Compile.cpp
    {222, K::Lines, 7},    // FormModuleStatus: install/ModStatForm.cpp
    {223, K::Lines, 110},  // FormLumveraBibleParentForm: shell/MainMenu.cpp
    {224, K::Lines, 4},    // FormOpeningMenu: shell/Opening.cpp
    {225, K::Lines, 26},   // FormPDASync: install/PDASyncForm.cpp
    {226, K::Lines, 12},   // FormPreselectionMenu: study/SetNotes.cpp
    {227, K::Lines, 36},   // FormPrint: study/Print.cpp
    {228, K::Lines, 1},    // FormPrintGreek: study/Print.cpp
    {229, K::Lines, 1},    // FormPrintHebrew: study/Print.cpp
    {230, K::Lines, 1},    // FormPrintNotes: study/Print.cpp
    {231, K::Lines, 1},    // FormPrintPassage: study/Print.cpp
    {232, K::Lines, 3},    // FormPrintSelectGreek: core/MultiSel.cpp
    {233, K::Lines, 3},    // FormPrintSelectHebrew: core/MultiSel.cpp
    {234, K::Lines, 3},    // FormPrintSelectNotes: core/MultiSel.cpp
    {235, K::Lines, 3},    // FormPrintSelectVersions: core/MultiSel.cpp
    {236, K::Lines, 1},    // FormPrintVerseList: study/Print.cpp
    {237, K::Lines, 7},    // FormReconfigureLumveraBible: shell/Reconfigure.cpp
    {239, K::Lines, 2},    // FormRenameDeskTop: shell/Desktop.cpp
    {240, K::Lines, 15},   // FormResources: shell/Resource.cpp
    {241, K::Lines, 6},    // FormRestoreBackups: install/RestoreForm.cpp
    {242, K::Lines, 2},    // FormSaveDeskTopAs: shell/Desktop.cpp
    {243, K::Lines, 17},   // FormSearch: study/Srch.cpp
    {244, K::Lines, 3},    // FormSelectAlternateVersions: core/MultiSel.cpp
    {245, K::Lines, 4},    // FormSelectAlternateVersionsSubMenu: study/SetNotes.cpp
    {246, K::Lines, 3},    // FormSelectDictionaries: core/MultiSel.cpp
    {247, K::Lines, 4},    // FormSelectDictionariesSubMenu: study/SetNotes.cpp
    {248, K::Lines, 3},    // FormSelectGreekLexicon: core/MultiSel.cpp
    {249, K::Lines, 4},    // FormSelectGreekLexiconSubMenu: study/SetNotes.cpp
    {250, K::Lines, 3},    // FormSelectHebrewLexicon: core/MultiSel.cpp
    {251, K::Lines, 4},    // FormSelectHebrewLexiconSubMenu: study/SetNotes.cpp
    {252, K::Lines, 3},    // FormSelectLibrary: core/MultiSel.cpp
    {253, K::Lines, 4},    // FormSelectLibrarySubMenu: study/SetNotes.cpp
    {254, K::Lines, 3},    // FormSelectNotes: core/MultiSel.cpp
    {255, K::Lines, 4},    // FormSelectNotesSubMenu: study/SetNotes.cpp
    {256, K::Lines, 3},    // FormSelectSearchItems: core/MultiSel.cpp
    {257, K::Lines, 3},    // FormSelectShowTabs: core/MultiSel.cpp
    {258, K::Lines, 4},    // FormSelectShowTabsSubMenu: study/SetNotes.cpp
    {259, K::Lines, 3},    // FormSelectTopicsBooks: core/MultiSel.cpp
    {260, K::Lines, 4},    // FormSelectTopicsBooksSubMenu: study/SetNotes.cpp
    {261, K::Lines, 3},    // FormSelectVersions: core/MultiSel.cpp
    {262, K::Lines, 4},    // FormSelectVersionsSubMenu: study/SetNotes.cpp
    {263, K::Lines, 3},    // FormSelectWordProcessor: study/SelWp.cpp
    {264, K::Lines, 15},   // FormSendVersesToClipBoard: study/Vrs2Cpbd.cpp
    {265, K::Lines, 2},    // FormSetSearchPattern: core/DialogBox.cpp
    {266, K::Lines, 2},    // FormSetSearchReplacePattern: core/DialogBox.cpp
    {267, K::Lines, 10},   // FormSetStartingAndEndingRange: study/Setrange.cpp
    {268, K::Lines, 12},   // FormSpellCheck: editor/SpellCheckGui.cpp
    {269, K::Lines, 8},    // FormTestCD: install/VerifyCDForm.cpp
    {270, K::Lines, 7},    // FormTestMouse: install/DeviceTests.cpp
    {271, K::Lines, 3},    // FormTestPrinter: install/DeviceTests.cpp
    {272, K::Lines, 3},    // FormTestSound: install/DeviceTests.cpp
    {273, K::Lines, 2},    // FormTestVideoAdapter: install/DeviceTests.cpp
    {274, K::Lines, 9},    // FormTutorial: shell/Tutorial.cpp
    {276, K::Lines, 15},   // FormUserVerseList: study/Vrslst.cpp
    {277, K::Lines, 12},   // FormVersionLanguageSelection: shell/CDOption.cpp
    {278, K::Lines, 5},    // FormViewDefinitions: study/ShowTpcs.cpp
    {279, K::Lines, 9},    // FormViewDictionary: study/Dctnry.cpp
    {280, K::Lines, 9},    // FormViewNotes: study/ShowPass.cpp
    {281, K::Lines, 9},    // FormViewPassage: study/ShowPass.cpp
    {282, K::Lines, 5},    // FormViewTopicsBook: study/ShowTpcs.cpp
    {283, K::Lines, 3},    // FormVisuallyImpairedDocumentation: shell/Setup4.cpp
    {284, K::Lines, 14},   // FormWindowsResources: install/WinInfo.cpp
    {285, K::Lines, 4},    // FormWordCount: study/WordCnt.cpp
    {286, K::Lines, 2},    // FormWordWheel: study/Wheel.cpp
    {287, K::Lines, 40},   // HintAstroControls: study/AstroCalculatorForm.cpp
    {288, K::Lines, 20},   // HintBasicEditor: editor/BasicEdGui.cpp
    {289, K::Lines, 7},    // HintDisplayFonts: shell/ToolBarArea.cpp
    {291, K::Lines, 1},    // HintFunctionButton: shell/ToolBarArea.cpp
    {292, K::Lines, 1},    // HintShowTextWindow: core/ShowText.cpp
    {294, K::Lines, 21},   // HintWindowToolBar: display/MdicformToolBar.cpp
    {307, K::List, 1},     // ListPDAExcludeModules: install/PDASync.cpp
    {308, K::List, 4},     // ListTextEditorFileOnDisk: editor/BasicEdDisk.cpp
    {309, K::Lines, 8},    // PopMenuBasicEditor: editor/BasicEdGui.cpp
    {311, K::Lines, 3},    // PopMenuFloatingWindow: display/Float.cpp
    {312, K::Lines, 44},   // PopMenuForChildWindow: display/MdicformMenu.cpp
    {313, K::Lines, 5},    // PopMenuImages: display/MdicformMenu.cpp
    {339, K::List, 1},     // StatusConsumerLicence: modules/CommonGui.cpp, shell/Opening.cpp
    {340, K::First, 1},    // StatusCopyingMessage: install/RestoreForm.cpp
    {344, K::Text, 1},     // StatusSoundDiagnostic: install/DeviceTests.cpp
    {359, K::List, 1},     // WarningObsoleteProgram: shell/Startup.cpp
    {362, K::List, 1},     // WarningUnsupportedWindowsVersion: shell/Startup.cpp
};

const QString kEndMark = QStringLiteral("/*");

QString TrimRight(const QString& text) {
  int end = text.size();
  while (end > 0 && text.at(end - 1).unicode() <= ' ') --end;
  return text.left(end);
}

// The index of the first "/*" line, -1 when there is none.
int EndMarkAt(const QStringList& lines) {
  return lines.indexOf(kEndMark);
}

QString Finding(int id, const QString& text) {
  return MessageName(id) + QStringLiteral(": ") + text;
}

// A report or question: caption (reports) and text, closed by "/*" as its
// last line.
void CheckReport(int id, const QStringList& lines, int minimumLines, QStringList& findings) {
  const int end = EndMarkAt(lines);
  if (end < 0) {
    findings << Finding(id, QStringLiteral("missing end of message \"/*\""));
  } else if (end != lines.size() - 1) {
    findings << Finding(id, QStringLiteral("lines after the end of message \"/*\""));
  } else if (end < minimumLines) {
    findings << Finding(id, QStringLiteral("not enough lines: a report needs its caption and a text"));
  }
}

void CheckRead(const TMessageRead& read, const QStringList& lines, QStringList& findings) {
  const int end = EndMarkAt(lines);
  const int count = end < 0 ? int(lines.size()) : end;  // lines before "/*"
  const QString expected = QString::number(read.lines);
  switch (read.kind) {
    case K::Lines:
      if (end >= 0)
        findings << Finding(read.id,
                            QStringLiteral("an end of message \"/*\" in a message read line by line"));
      else if (lines.size() > read.lines)
        findings << Finding(
            read.id,
            QStringLiteral("too many lines: %1, the program reads %2").arg(lines.size()).arg(expected));
      else if (lines.size() < read.lines)
        findings << Finding(
            read.id,
            QStringLiteral("not enough lines: %1, the program reads %2").arg(lines.size()).arg(expected));
      break;
    case K::First:
      if (count < read.lines)
        findings << Finding(
            read.id,
            QStringLiteral("not enough lines: %1, the program reads the first %2").arg(count).arg(expected));
      break;
    case K::Text:
    case K::List:
      if (end < 0) {
        findings << Finding(read.id, QStringLiteral("missing end of message \"/*\""));
      } else if (end != lines.size() - 1) {
        findings << Finding(read.id, QStringLiteral("lines after the end of message \"/*\""));
      } else if (count < read.lines) {
        findings << Finding(
            read.id, QStringLiteral("not enough lines: %1, the program needs %2").arg(count).arg(expected));
      }
      break;
  }
}

}  // namespace

TMessageSections SplitMessageFile(const QStringList& fileLines) {
  TMessageSections sections;
  sections.lines.assign(kMessageCount + 1, QStringList());
  sections.present.assign(kMessageCount + 1, false);
  QStringList lines = fileLines;
  StripComments(lines);
  int current = 0;
  for (const QString& raw : lines) {
    const QString line = TrimRight(raw);
    if (line.startsWith(QLatin1Char('_'))) {
      current = MessageIdForName(line.mid(1).section(QLatin1Char(' '), 0, 0));
      if (current > 0) sections.present[static_cast<size_t>(current)] = true;
      continue;
    }
    if (current > 0) sections.lines[static_cast<size_t>(current)].append(line);
  }
  return sections;
}

QStringList CheckMessageReads(const QStringList& fileLines) {
  const TMessageSections sections = SplitMessageFile(fileLines);
  QStringList findings;
  for (int id = 1; id < kMessageCount; ++id) {
    if (!sections.present[static_cast<size_t>(id)]) {
      findings << Finding(id, QStringLiteral("missing message"));
      continue;
    }
    const QStringList& lines = sections.lines[static_cast<size_t>(id)];
    const QString name = MessageName(id);
    if (name.startsWith(QLatin1String("Error")) || name.startsWith(QLatin1String("Status")) ||
        name.startsWith(QLatin1String("Warning")))
      CheckReport(id, lines, 2, findings);
    else if (name.startsWith(QLatin1String("Query")))
      CheckReport(id, lines, 1, findings);
  }
  for (const TMessageRead& read : kReads) {
    if (read.id < 1 || read.id >= kMessageCount || !sections.present[static_cast<size_t>(read.id)]) continue;
    CheckRead(read, sections.lines[static_cast<size_t>(read.id)], findings);
  }
  findings.removeDuplicates();
  return findings;
}
