/*
 * Holds the decisions behind the conversion dialog as functions of an entry number, which is also
 * the row in the dialog's list. Before a run they supply the list lines, the modules to offer and
 * the file pairs; after it, AfterConversionRun reads the logs in the user data folder and says
 * what to show and whether to go on. The catalogue helpers work on the entry under the shared
 * BibleCtl cursor, so their tests make sense only inside the walk of SelectedModules.
 */
#include "compiler/ConvTools.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "core/Common.h"
#include "core/IoLib.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/BibleCtlFormat.h"
#include "modules/BibleFil.h"

namespace {

// Indexed by entry, giving the tool number: entry 0 runs tool 12, entry 7 runs tool 3 and the last
// entry, 15, runs tool 24. The order must stay in step with ConversionToolLines.
constexpr std::array<int, kConversionEntryCount> kEntryTools = {12, 13, 14, 15, 16, 17, 18, 3,
                                                                19, 20, 21, 22, 23, 25, 26, 24};
constexpr int kToolNameLines = 13;

// The abbreviations of the selected catalogue entries of the note types
// that `accept` takes (it looks at the entry under the cursor).
QStringList SelectedModules(std::initializer_list<uint8_t> types, const std::function<bool()>& accept,
                            bool sorted) {
  // Without a catalogue the list is empty. Unsorted results keep the order of `types`, then the
  // catalogue order within each type.
  QStringList names;
  if (!BibleCtl) return names;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  for (const uint8_t type : types) {
    for (int32_t index = 0; index < BibleCtl->ModuleTypeCount(type); ++index) {
      // The order of the tests matters: FindModuleType moves the cursor, and both the selected
      // test and accept() read the entry it moved to.
      if (!BibleCtl->FindModuleType(type, index) || !BibleCtl->GetModuleSelected() || !accept()) continue;
      names << BibleCtl->GetModuleAbr();
    }
  }
  if (sorted) (void)SortStrings(names, -1);
  return names;
}

// Dereferences BibleCtl unchecked; SelectedModules has already returned if it is null.
bool CodeIn(std::initializer_list<uint8_t> codes) {
  const uint8_t code = BibleCtl->GetModuleCode();
  for (const uint8_t wanted : codes) {
    if (code == wanted) return true;
  }
  return false;
}

bool IsNoteSet() {
  return BibleCtl->GetModuleDBCode() == BibleCtlFormat::kDbText;
}
bool IsCompiled() {
  return BibleCtl->GetModuleDBCode() == BibleCtlFormat::kDbCompiled;
}

QStringList BibleTextNoteSets() {
  return SelectedModules(
      {GRK, HEB, TPC, NTS, VSN},
      [] {
        return CodeIn({mcBibleText, mcNonStdBibleText, mcApocryphaText, mcKoranText});
      },
      false);
}

QStringList NoteSets(bool sharedToo) {
  // With sharedToo false, note sets on a shared drive are left out; the Autoformat entry asks for
  // that, the index and later note set entries take them too.
  return SelectedModules(
      {GRK, HEB, TPC, NTS, VSN},
      [sharedToo] { return IsNoteSet() && (sharedToo || !IsOnSharedHardDrive(BibleCtl->GetModulePath())); },
      true);
}

// Keeps the separator and accepts either kind: "C:\a\b.txt" gives "C:\a\". Without a separator the
// cut is -1 and the result is empty.
QString FolderOf(const QString& path) {
  const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return path.left(cut + 1);
}

}  // namespace

int ConversionEntryTool(int entry) {
  return entry >= 0 && entry < kConversionEntryCount ? kEntryTools[static_cast<size_t>(entry)] : -1;
}

QStringList ConversionToolLines() {
  QStringList lines;
  QString line = GetMessage(kControlToolNames);
  for (int entry = 0; entry < kToolNameLines; ++entry) {
    lines << (entry == 5 ? QStringLiteral("Autoformat an Entire Noteset") : line);
    // The message has these lines and no more: no read past the last.
    if (entry + 1 < kToolNameLines) line = GetMessage(0);
  }
  ClearExcessMessageLines();
  lines << QStringLiteral("Create Create Strongs Noteset") << QStringLiteral("Extract Strongs Noteset");
  // This entry has to stay last: leaving it out then shifts no other row against its entry number.
  if (Userlevel(1)) lines << QStringLiteral("Prepare Unicode Message File");
  return lines;
}

TConversionChoices ConversionChoices(int entry) {
  TConversionChoices choices;
  switch (entry) {
    case kConvertBibleText:
      choices.output = BibleTextNoteSets();
      break;
    case 2:
      choices.input = SelectedModules(
          {GRK, HEB, TPC, NTS, VSN},
          [] { return IsCompiled() && !IsInstallationModule(BibleCtl->GetModuleAbr()); }, true);
      break;
    case 4:
      choices.input = SelectedModules(
          {TPC},
          [] {
            return IsNoteSet() && CodeIn({mcBook, mcDictionary});
          },
          false);
      break;
    case 5:
      choices.input = NoteSets(false);
      break;
    case kCdSummary:
      // These are folders, not modules, and CDPath may be empty; the dialog then skips the run.
      choices.input = {CDPath};
      choices.output = {UDPath};
      break;
    case 8:
      choices.input = BibleTextNoteSets();
      break;
    case kCreateStrongsNoteSet:
      choices.input = SelectedModules(
          {VSN},
          [] {
            return CodeIn({mcBible, mcNonStdBible, mcApocrypha, mcKoran});
          },
          false);
      choices.output = SelectedModules(
          {NTS}, [] { return true; }, false);
      break;
    case 14:
      choices.input = SelectedModules(
          {NTS}, [] { return true; }, false);
      break;
    case kIndexEntriesFromList:
    case 9:
    case 10:
    case 11:
    case 12:
      choices.input = NoteSets(true);
      break;
    default:
      break;
  }
  return choices;
}

std::vector<TConversionPair> ConversionPairs(int entry, const QString& input, const QString& output) {
  std::vector<TConversionPair> pairs;
  if (entry == kConvertHtml && !input.isEmpty()) {
    const QString inputFolder = FolderOf(input);
    const QString outputFolder = FolderOf(output);
    const QString extension = output.isEmpty() ? QString() : QLatin1Char('.') + QFileInfo(output).suffix();
    for (QString name = ReadDir(input, 0, true); !name.isEmpty(); name = ReadDir(input, 0, false)) {
      // A folder whose name fits the pattern is passed over.
      if (!QFileInfo(inputFolder + name).isFile()) continue;
      pairs.push_back({inputFolder + name, outputFolder + QFileInfo(name).completeBaseName() +
                                               (extension == QLatin1String(".") ? QString() : extension)});
    }
  }
  // Ensures at least one pair, so the tool also runs when the pattern matches nothing.
  if (pairs.empty()) pairs.push_back({input, output});
  return pairs;
}

TConversionOutcome AfterConversionRun(int entry, const QString& input, QStringList& htmlLog) {
  TConversionOutcome outcome;
  const QString errors = UDPath + QStringLiteral("Tools.Err");
  switch (entry) {
    // Only this entry can have several pairs, and it leaves goOn true. Both logs are deleted after
    // each file, so that the next file's lines are not mixed with these.
    case kConvertHtml: {
      const QString log = UDPath + QStringLiteral("html.log");
      QStringList lines;
      if (File_Exists(log) && LoadFromFile(lines, log)) {
        htmlLog << QLatin1Char('*') + input;
        for (const QString& line : std::as_const(lines)) htmlLog << QStringLiteral("   ") + line;
      }
      (void)FileDelete(log);
      (void)FileDelete(errors);
      break;
    }
    case kIndexEntriesFromList: {
      const QString text = UDPath + QStringLiteral("Tools.Txt");
      if (FileRename(errors, text)) {
        outcome.showFile = text;
        // The input box may hold the note set with a trailing separator; "Abc/" is cut to "Abc"
        // for the catalogue search.
        QString module = input;
        while (module.endsWith(QLatin1Char('/')) || module.endsWith(QLatin1Char('\\'))) module.chop(1);
        outcome.attachModule = module;
      }
      outcome.goOn = false;
      break;
    }
    case kCdSummary: {
      const QString summary = UDPath + QStringLiteral("Summary.Txt");
      if (File_Exists(summary)) {
        QStringList joined;
        QStringList old;
        (void)LoadFromFile(joined, summary);
        if (File_Exists(errors)) (void)LoadFromFile(old, errors);
        // The summary goes above the errors, and both end up in the one error file that is shown.
        joined << old;
        (void)SaveToFile(joined, errors);
        (void)FileDelete(summary);
      }
      if (File_Exists(errors)) outcome.showFile = errors;
      outcome.deleteShown = true;
      outcome.goOn = false;
      break;
    }
    // Unlike the default case this leaves deleteShown false, so the error file stays on disk after
    // it has been shown.
    case kPrepareMessageFile:
      if (File_Exists(errors)) {
        outcome.showFile = errors;
        outcome.goOn = false;
      }
      break;
    default:
      if (File_Exists(errors)) {
        outcome.showFile = errors;
        outcome.deleteShown = true;
        outcome.goOn = false;
      }
      break;
  }
  return outcome;
}
