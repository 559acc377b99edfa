/*
 * Lets the user pick note sets and compiles or checks them one after another. The constructor
 * builds the widgets; FormInit then fits them to a mode and fills the list, so it has to run
 * before the form is shown. CmdOKClick takes each picked set through PrepareNoteSetCompile, a
 * tools form and FinishNoteSetCompile, and ends by opening the errors in the editor. Boxes are
 * reached by object name, so the names given to AddBox are keys for the rest of the code. The
 * ticks travel through CompileSettings(): OK and Exit store them, the next FormInit reads them
 * back.
 */
#include "compiler/Compile.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "compiler/BMBldNts.h"
#include "compiler/SystemToolsForm.h"
#include "compiler/UsrTools.h"
#include "core/DLLMisc.h"
#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "display/MdiCTL.h"
#include "modules/DictLib.h"

namespace {

constexpr uint8_t kPlainTextFile = 15;  // the editor opens a file, not a note

}  // namespace

TCompileModule::TCompileModule(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("CompileModule"));
  moduleName_ = new QListWidget(this);
  moduleName_->setObjectName(QStringLiteral("ModuleName"));
  auto* caption = new TStaticText(QString(), this);
  caption->setObjectName(QStringLiteral("ModuleNameLab"));
  SetCaptionForLabel(caption, QStringLiteral("Module Name*"), moduleName_);
  // The order of these calls is part of the behaviour: it fixes the grid rows, and FormInit hands
  // the message lines to the boxes in the same order. A box inserted in the middle needs its
  // caption line at the same place in the message.
  AddBox("CheckBlanks", "CheckBlanks*");
  AddBox("CheckAns", "CheckAns*");
  AddBox("CheckGrammarErrors", "CheckGrammarErrors*");
  AddBox("CheckOrphans", "CheckOrphans*");
  AddBox("AllowImbeddedBrackets", "AllowImbeddedBrackets*");
  AddBox("CreateControlFile", "CreateControlFile*");
  AddBox("CheckStrict", "Strict Checking (Like the Editor)*");
  AddBox("SelectAll", "Select All*");
  AddBox("ForceCompile", "Force Compile*");
  AddBox("CreateDemoModule", "Create Demo Module*");
  for (const char* name : {"CheckBlanks", "CheckAns", "CheckOrphans", "CreateControlFile",
                           "CheckGrammarErrors", "CheckStrict", "ForceCompile"})
    Box(name)->setChecked(true);
  cmdOk_ = DialogButton(this, "CmdOK", QStringLiteral("OK"));
  cmdOk_->setDefault(true);
  cmdExit_ = DialogButton(this, "CmdExit", QStringLiteral("Exit"));
  cmdHelp_ = DialogButton(this, "CmdHelp", QStringLiteral("Help"));

  auto* grid = new QGridLayout(this);
  grid->addWidget(caption, 0, 0);
  // The list spans one row per box: with the ten boxes above it fills rows 1 to 10 of column 0,
  // beside boxes that start at row k + 1.
  grid->addWidget(moduleName_, 1, 0, static_cast<int>(boxes_.size()), 1);
  for (int k = 0; k < boxes_.size(); ++k) grid->addWidget(boxes_[k], k + 1, 1);
  grid->addWidget(cmdOk_, 1, 2);
  grid->addWidget(cmdExit_, 2, 2);
  grid->addWidget(cmdHelp_, 3, 2);

  connect(moduleName_, &QListWidget::itemClicked, this, [this] { cmdOk_->setEnabled(true); });
  connect(moduleName_, &QListWidget::itemSelectionChanged, this,
          [this] { cmdOk_->setEnabled(!moduleName_->selectedItems().isEmpty()); });
  connect(Box("SelectAll"), &QCheckBox::clicked, this, &TCompileModule::SelectAllClick);
  // This works one way: ticking the demo box ticks ForceCompile, unticking it leaves ForceCompile
  // alone. The clicked signal comes from user clicks, not from setChecked calls in FormInit.
  connect(Box("CreateDemoModule"), &QCheckBox::clicked, this, [this](bool on) {
    if (on) Box("ForceCompile")->setChecked(true);
  });
  connect(cmdOk_, &QPushButton::clicked, this, &TCompileModule::CmdOKClick);
  connect(cmdExit_, &QPushButton::clicked, this, &TCompileModule::CmdExitClick);
}

QCheckBox* TCompileModule::AddBox(const char* name, const char* caption) {
  auto* box = new QCheckBox(QLatin1String(caption), this);
  box->setObjectName(QLatin1String(name));
  boxes_ << box;
  return box;
}

// Gives null for a name that no AddBox call used, and the callers dereference the result
// unchecked, so the spelling must match exactly.
QCheckBox* TCompileModule::Box(const char* name) const {
  return findChild<QCheckBox*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

// Later steps override earlier ones: stored settings first, then the form defaults, then the saved
// checks, and last the language rule. Moving a block changes which source wins.
void TCompileModule::FormInit(TMode mode) {
  mode_ = mode;
  TCompileSettings& settings = CompileSettings();
  const bool compile = mode == kCompile;
  // The title, the module list's label and the boxes in the order they were added.
  setWindowTitle(GetMessage(compile ? kFormCompileModule : kFormModuleEditCheck));
  const QString label = GetMessage(0);
  if (!label.isEmpty())
    SetCaptionForLabel(findChild<QLabel*>(QStringLiteral("ModuleNameLab")), label, moduleName_);
  // An empty message line leaves the box with the caption from the constructor, but still uses up
  // that box's turn.
  for (QCheckBox* box : boxes_) {
    const QString caption = GetMessage(0);
    if (!caption.isEmpty()) SetCaptionForCheckBox(box, caption);
  }
  CheckExcessMessageLines();
  moduleName_->setSelectionMode(compile ? QAbstractItemView::ExtendedSelection
                                        : QAbstractItemView::SingleSelection);
  Box("CheckStrict")->setVisible(!compile);
  if (compile) Box("CheckStrict")->setChecked(false);
  Box("SelectAll")->setVisible(compile);
  Box("ForceCompile")->setVisible(compile);
  Box("CreateDemoModule")->setVisible(compile);
  Box("ForceCompile")->setChecked(settings.forceCompile);
  // Once a run: without English verses or the English grammar preference
  // the grammar and a/an checks start switched off.
  if (settings.firstShowing) {
    // The hook may be unset; the two checks then keep the values they already have in the
    // settings.
    const auto& preferred = SystemToolsHooks().englishGrammarPreferred;
    if (preferred && !preferred()) {
      settings.grammarErrors = false;
      settings.checkAns = false;
    }
  }
  settings.firstShowing = false;
  Box("CheckGrammarErrors")->setChecked(settings.grammarErrors);
  Box("CheckAns")->setChecked(settings.checkAns);
  Box("CreateControlFile")->setVisible(Userlevel(1));
  Box("CreateControlFile")->setEnabled(Userlevel(1));
  cmdOk_->setEnabled(false);
  moduleName_->clear();
  moduleName_->addItems(CompileModuleList());
  SetFormDefaults(this);
  // In compile mode the orphan check is not the user's choice: it is ticked here, after the form
  // defaults, and disabled on the next line.
  if (compile) Box("CheckOrphans")->setChecked(true);
  Box("CheckOrphans")->setEnabled(!compile);
  // Orphans and strict checking are restored in check mode only. A check run saved with orphans
  // off therefore cannot switch them off for a compile, where they were just forced on.
  if (settings.checksSaved) {
    const TCompileChecks& checks = settings.checks;
    Box("CheckBlanks")->setChecked(checks.checkBlanks);
    Box("CheckAns")->setChecked(checks.checkAns);
    Box("CheckGrammarErrors")->setChecked(checks.checkGrammarErrors);
    if (!compile) Box("CheckOrphans")->setChecked(checks.checkOrphans);
    Box("AllowImbeddedBrackets")->setChecked(checks.allowImbeddedBrackets);
    Box("CreateControlFile")->setChecked(checks.createControlFile);
    if (!compile) Box("CheckStrict")->setChecked(checks.checkStrict);
  }
  // The a/an and grammar checks know English only.
  if (Opt.language != QLatin1String("Eng")) {
    // Placed after the saved checks, so that a tick kept from earlier cannot turn these back on
    // for another language.
    for (const char* name : {"CheckAns", "CheckGrammarErrors"}) {
      Box(name)->setChecked(false);
      Box(name)->setEnabled(false);
    }
  }
}

// Follows the box both ways, so unticking it clears the whole selection, including rows picked by
// hand. The selection signal then sets the OK button to match.
void TCompileModule::SelectAllClick() {
  const bool all = Box("SelectAll")->isChecked();
  for (int row = 0; row < moduleName_->count(); ++row) moduleName_->item(row)->setSelected(all);
}

void TCompileModule::SaveSettings() {
  TCompileSettings& settings = CompileSettings();
  // The values are matched to the fields of TCompileChecks by position. All of them are bools, so
  // two swapped lines would still compile and silently exchange two checks.
  settings.checks = TCompileChecks{Box("CheckBlanks")->isChecked(),
                                   Box("CheckAns")->isChecked(),
                                   Box("CheckGrammarErrors")->isChecked(),
                                   Box("CheckOrphans")->isChecked(),
                                   Box("AllowImbeddedBrackets")->isChecked(),
                                   Box("CreateControlFile")->isChecked(),
                                   Box("CheckStrict")->isChecked()};
  settings.checksSaved = true;
}

void TCompileModule::CmdOKClick() {
  TCompileSettings& settings = CompileSettings();
  IsDemoModule = Box("CreateDemoModule")->isChecked();
  // These three are stored on OK only; Exit goes through SaveSettings alone, so a changed
  // ForceCompile tick is lost there.
  settings.forceCompile = Box("ForceCompile")->isChecked();
  settings.grammarErrors = Box("CheckGrammarErrors")->isChecked();
  settings.checkAns = Box("CheckAns")->isChecked();
  SaveSettings();
  QStringList names;
  for (int row = 0; row < moduleName_->count(); ++row) {
    if (moduleName_->item(row)->isSelected()) names << Token(moduleName_->item(row)->text(), 1);
  }
  // Clears what earlier runs left, so the errors shown at the end belong to this batch and the
  // name Tools.Txt is free for the rename.
  for (const char* file : {"Tools.Txt", "Tools.Err", "Tools.Log"})
    (void)FileDelete(UDPath + QLatin1String(file));
  cmdOk_->setEnabled(false);

  const bool compile = mode_ == kCompile;
  for (const QString& name : names) {
    // A fresh copy for each set: whatever is changed in it for one set reaches neither the saved
    // settings nor the next set.
    TCompileChecks checks = settings.checks;
    bool stop = false;
    const std::optional<TNoteSetCompile> set = PrepareNoteSetCompile(name, compile, checks, stop);
    // There are two ways out: stop ends the whole batch, while an empty result skips this set and
    // goes on with the next. FinishNoteSetCompile is called in neither case.
    if (stop) break;
    if (!set) continue;
    auto* tools = new TSystemToolsForm(this);
    tools->FormInit(compile ? kToolCompileNotes : kToolCheckNotes, set->associatedBible, true);
    TSystemTools& context = tools->Tools();
    context.SysLog(QStringLiteral("Processing Module: ") + name, 1);
    context.SourcePath = set->sourceFolder;
    context.DestinationPath = set->destinationFolder;
    context.ControlParms = set->compiledName;
    context.ControlPath = set->sourceFolder;
    context.UserCompile = true;
    tools->ShowBoxes();
    // The destination must be known before asking whether it is up to date.
    context.DestinationFolder = set->destinationFolder;
    // A forced compile short-circuits the test, so IsModuleToBeCompiled is not even asked.
    if (settings.forceCompile || context.IsModuleToBeCompiled(set->noteSet)) {
      (void)ShowForm(tools);
    } else {
      context.SysLog(QStringLiteral("Module ") + name + QStringLiteral(" not compiled. Already updated."), 1);
      delete tools;
    }
    // Runs for each prepared set, also for one that was already up to date. It uses only the
    // prepared set, because the tools form may be gone by now.
    FinishNoteSetCompile(*set, compile);
  }

  // The rename fails when there is no error file, and then no editor opens.
  if (FileRename(UDPath + QStringLiteral("Tools.Err"), UDPath + QStringLiteral("Tools.Txt"))) {
    (void)TB_Edit(parentWidget(), 1, kPlainTextFile, -1, -1, UDPath + QStringLiteral("Tools.Txt"), QString(),
                  -1, -1, 0);
  }
  // The listing goes once the editor shows it; the editor keeps it as shown.
  DeleteShownFile(UDPath + QStringLiteral("Tools.Txt"));
  (void)FileDelete(UDPath + QStringLiteral("Tools.Log"));
  // Done once per OK in compile mode, after the loop, even if sets were skipped or the batch was
  // stopped.
  if (compile) BuildSystemDictionaryAndLibrary();
  accept();
}

void TCompileModule::CmdExitClick() {
  SaveSettings();
  reject();
}

void TCompileModule::FormKeyDown(int& key, int shiftState) {
  VBFormKeyDown(cmdOk_, cmdExit_, cmdHelp_, key, shiftState);
}
