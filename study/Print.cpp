/*
 * Builds the print dialog, fills it for one kind of printing and turns its controls into the
 * choices a print job runs with. The entry functions at the end create the dialog, call FormInit
 * and then show it; FormInit sets the kind on which captions, tabs and rules depend. Changing the
 * destination or certain options runs ApplyRules, which greys what cannot be used. OK collects the
 * choices, has the job check them, saves settings and histories, and runs the job. The main form's
 * FPrinter settings and the remembered range carry over from one dialog to the next.
 */
#include "study/Print.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>
#include <memory>

#include "core/FormDefaults.h"
#include "core/KeyRtns.h"
#include "core/KeyRtnsGui.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/MultiSel.h"
#include "core/UniCode.h"
#include "core/VBForms.h"
#include "core/VCL_FM.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/PrntRTFGui.h"
#include "display/RichBox.h"
#include "display/RichBoxMetrics.h"
#include "display/WindowServices.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "study/Setrange.h"

namespace {

constexpr uint8_t kTitleHistory = 25;
constexpr uint8_t kRangeHistory = 3;
constexpr uint8_t kFileHistory = 6;
// A selection longer than this is not a title.
constexpr int kLongestSelectedTitle = 60;
// The tab of each module list, and the message its selection dialog
// takes its captions from.
constexpr int kListTab[kPrintModuleLists] = {4, 5, 3, 2};
constexpr int kListMessage[kPrintModuleLists] = {232, 233, 234, 235};
// The row is the list's number; the four names are the tab, its label, its list and its button.
// LoadCaptions looks up the labels and buttons by these same names, so a name changed here must be
// changed there too.
constexpr const char* kListNames[kPrintModuleLists][4] = {
    {"PrintGreekTab", "PrinterGreekLab", "PrinterGreek", "CmdGreek"},
    {"PrintHebrewTab", "PrinterHebrewLab", "PrinterHebrew", "CmdHebrew"},
    {"PrintNotesTab", "PrinterNotesLab", "PrinterNotes", "CmdNotes"},
    {"PrintVersionsTab", "PrinterVersionsLab", "PrinterVersions", "CmdVersions"}};

QCheckBox* CheckBox(QWidget* parent, const char* name) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

// The range the main window's Print printed last in this session.
QString lastPrintedRange;
// The main window that printed it: another main window (a new session in
// the same process) starts without a remembered range.
QPointer<QObject> lastPrintedWindow;

QObject* MainWindowObject() {
  // Casts across from the main form to its QObject side, which a QPointer can watch. Without a
  // main form the result is null.
  return dynamic_cast<QObject*>(MdiForm());
}

// The book and chapter the active passage window shows ("John 3"); empty
// when no passage window is active.
QString ActivePassageChapter() {
  const TMdiChild* active = ActiveMdiChildForm();
  if (active == nullptr || active->FormId != ctVSN || active->VersionId < 0) return {};
  const int32_t verse = active->CurrentVerse();
  // Verses count from 1, so a lower number means the window has no verse to name.
  if (verse < 1) return {};
  // The reference is cut at its first colon: "John 3:16" leaves "John 3", so the range offered is
  // the whole chapter.
  return VrsToRef(VSN, active->VersionId, verse, 3).section(QLatin1Char(':'), 0, 0).trimmed();
}

}  // namespace

// Creates every control and connection but leaves the captions empty and the kind unset, which
// FormInit supplies. The object names matter: LoadCaptions finds its controls by them. Widgets are
// freed by their Qt parents.
TPrinter::TPrinter(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("Printer"));
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl"));
  layout->addWidget(pages_);

  auto* format = new QWidget(pages_);
  format->setObjectName(QStringLiteral("PrintOutPutOptionsTab"));
  auto* formatLayout = new QVBoxLayout(format);
  twoColumns_ = CheckBox(format, "P_TwoColumnsUp");
  doubleSpace_ = CheckBox(format, "P_Double");
  alternates_ = CheckBox(format, "P_IncludeAlternateVersions");
  verseListBox_ = CheckBox(format, "P_VerseList");
  paragraphMode_ = CheckBox(format, "P_ParagraphMode");
  exegesis_ = CheckBox(format, "P_Exegesis");
  verseText_ = CheckBox(format, "P_IncludeVerseText");
  verseText_->setChecked(true);
  verseTextWithNotes_ = CheckBox(format, "P_IncludeVerseTextWithVerseNotes");
  verseNotes_ = CheckBox(format, "P_IncludeVerseNotes");
  crossReferences_ = CheckBox(format, "P_IncludeNoteXrefVerses");
  for (QCheckBox* box : {twoColumns_, doubleSpace_, exegesis_, verseText_, verseTextWithNotes_, verseNotes_,
                         crossReferences_, alternates_, verseListBox_, paragraphMode_})
    formatLayout->addWidget(box);
  // Gives the boxes the order they are laid out in, which differs from the order they were created
  // in. The two lists must be kept alike, or the Tab key jumps about the page.
  SetTabOrder({twoColumns_, doubleSpace_, exegesis_, verseText_, verseTextWithNotes_, verseNotes_,
               crossReferences_, alternates_, verseListBox_, paragraphMode_});
  rangeLabel_ = new TStaticText(QString(), format);
  rangeLabel_->setObjectName(QStringLiteral("P_Range"));
  range_ = new QComboBox(format);
  range_->setObjectName(QStringLiteral("P_RangeTxt"));
  range_->setEditable(true);
  setRange_ = new QPushButton(format);
  setRange_->setObjectName(QStringLiteral("CmdSetRange"));
  auto* titleLabel = new TStaticText(QString(), format);
  titleLabel->setObjectName(QStringLiteral("P_PageTitleLab"));
  title_ = new QComboBox(format);
  title_->setObjectName(QStringLiteral("P_PageTitle"));
  title_->setEditable(true);
  // The buddy does more than pass on the label's shortcut key: ApplyRules greys a label by the
  // state of its buddy, so a label without one is never greyed there.
  rangeLabel_->setBuddy(range_);
  titleLabel->setBuddy(title_);
  for (QWidget* w : std::initializer_list<QWidget*>{rangeLabel_, range_, setRange_, titleLabel, title_})
    formatLayout->addWidget(w);
  // The room a page has over its controls goes below them: the labels grown
  // instead would set their captions halfway down to the next box.
  formatLayout->addStretch(1);
  pages_->addTab(format, QString());

  auto* output = new QWidget(pages_);
  output->setObjectName(QStringLiteral("PrinterOptionsTab"));
  auto* outputLayout = new QVBoxLayout(output);
  auto* copiesLabel = new TStaticText(QString(), output);
  copiesLabel->setObjectName(QStringLiteral("P_CopiesLab"));
  copies_ = new QSpinBox(output);
  copies_->setObjectName(QStringLiteral("P_Copies"));
  copies_->setRange(1, 99);
  auto* destination = new QGroupBox(output);
  destination->setObjectName(QStringLiteral("P_Destination"));
  auto* destinationLayout = new QVBoxLayout(destination);
  // The position in this array is the destination's number, which CheckedDestination returns and
  // the settings store. Another order would send output to the wrong place.
  static const char* const kDestinations[] = {"P_WindowsPrinter", "P_Clipboard", "P_FileOutput"};
  for (int i = 0; i < 3; ++i) {
    destinations_[i] = new QRadioButton(destination);
    destinations_[i]->setObjectName(QString::fromLatin1(kDestinations[i]));
    destinationLayout->addWidget(destinations_[i]);
    // ApplyRules reads boxes that are created further down, such as html_, so no destination may
    // be checked until the constructor has finished; FormInit checks the first one. Switching
    // destinations runs the rules twice, for the button going off and for the one coming on.
    connect(destinations_[i], &QRadioButton::toggled, this, [this] { ApplyRules(); });
  }
  auto* fileLabel = new TStaticText(QString(), output);
  fileLabel->setObjectName(QStringLiteral("P_FileLab"));
  file_ = new QComboBox(output);
  file_->setObjectName(QStringLiteral("P_File"));
  file_->setEditable(true);
  browse_ = new QPushButton(QStringLiteral("&Browse*"), output);
  browse_->setObjectName(QStringLiteral("CmdBrowse"));
  copiesLabel->setBuddy(copies_);
  fileLabel->setBuddy(file_);
  html_ = CheckBox(output, "P_HTMLFormat");
  split_ = CheckBox(output, "P_SplitFile");
  for (QWidget* w : std::initializer_list<QWidget*>{copiesLabel, copies_, destination, fileLabel, file_,
                                                    browse_, html_, split_})
    outputLayout->addWidget(w);
  outputLayout->addStretch(1);
  pages_->addTab(output, QString());

  // The module lists of the main window's Print, a tab each.
  std::array<QWidget*, kPrintModuleLists> tabs{};
  for (uint8_t list = 0; list < kPrintModuleLists; ++list) {
    auto* tab = new QWidget(pages_);
    tab->setObjectName(QString::fromLatin1(kListNames[list][0]));
    auto* tabLayout = new QVBoxLayout(tab);
    auto* label = new TStaticText(QString(), tab);
    label->setObjectName(QString::fromLatin1(kListNames[list][1]));
    lists_[list] = new TCheckListBox(tab);
    lists_[list]->setObjectName(QString::fromLatin1(kListNames[list][2]));
    label->setBuddy(lists_[list]);
    auto* choose = new QPushButton(tab);
    choose->setObjectName(QString::fromLatin1(kListNames[list][3]));
    for (QWidget* w : std::initializer_list<QWidget*>{label, lists_[list], choose}) tabLayout->addWidget(w);
    // The list number is captured by value because the loop variable is gone by the time the
    // button is clicked.
    connect(choose, &QPushButton::clicked, this,
            [this, list] { (void)DoCheckList(lists_[list], kListMessage[list], true, this); });
    tabs[list] = tab;
  }
  // The tabs were built in list order but are added in reading order. After the two option pages
  // they become page 2 for versions, 3 for notes, 4 for Greek and 5 for Hebrew. LoadCaptions hands
  // out the tab captions by page, so another order here would mix them up.
  for (const uint8_t list : {plVersions, plNotes, plGreek, plHebrew}) pages_->addTab(tabs[list], QString());
  // A notes module ticked asks for verse notes.
  connect(lists_[plNotes], &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (item->checkState() == Qt::Checked) verseNotes_->setChecked(true);
  });

  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("OK*"), this);
  ok->setObjectName(QStringLiteral("CmdOk"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel*"), this);
  cancel->setObjectName(QStringLiteral("CmdExit"));
  auto* help = new QPushButton(QStringLiteral("Help*"), this);
  help->setObjectName(QStringLiteral("CmdHelp"));
  for (QPushButton* b : {ok, cancel, help}) buttons->addWidget(b);
  layout->addLayout(buttons);

  connect(html_, &QCheckBox::toggled, this, [this] { ApplyRules(); });
  for (QCheckBox* box : {verseListBox_, verseNotes_, crossReferences_, exegesis_})
    connect(box, &QCheckBox::toggled, this, [this] { ApplyRules(); });
  // Verse text with the notes makes sense only when the notes print, so ticking it ticks them as
  // well. Unticking it leaves the notes as they are.
  connect(verseTextWithNotes_, &QCheckBox::toggled, this, [this](bool checked) {
    if (checked) verseNotes_->setChecked(true);
    ApplyRules();
  });
  connect(browse_, &QPushButton::clicked, this, [this] { Browse(); });
  connect(setRange_, &QPushButton::clicked, this, [this] { SetRange(); });
  connect(ok, &QPushButton::clicked, this, [this] { CmdOkClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] {
    verseList_ = EmptyVerseList();
    reject();
  });
  // The kind is read at the click and not at the connection, since FormInit sets it after the
  // constructor has run.
  connect(help, &QPushButton::clicked, this, [this] { TB_Help(PrintFormHelpTopic(kind_)); });
}

// Takes the captions line by line: the first call names the message and each GetMessage(0) gives
// its next line. The order of the calls is therefore the order of the lines in the message: the
// title, the tabs by page, then the controls as listed.
void TPrinter::LoadCaptions() {
  setWindowTitle(GetMessage(kFormPrint));
  for (int page = 0; page < pages_->count(); ++page) pages_->setTabText(page, GetMessage(0));
  const auto caption = [this](const char* name) {
    // One line is used up for each name, so a name added, removed or moved in the list below
    // shifts the captions of the controls after it unless the message changes with it.
    const QString text = GetMessage(0);
    SetCaptionForControl(findChild<QWidget*>(QString::fromLatin1(name)), text);
  };
  for (const char* name : {"P_TwoColumnsUp",
                           "P_Double",
                           "P_Exegesis",
                           "P_IncludeVerseText",
                           "P_IncludeVerseTextWithVerseNotes",
                           "P_IncludeVerseNotes",
                           "P_IncludeNoteXrefVerses",
                           "P_IncludeAlternateVersions",
                           "P_Range",
                           "P_PageTitleLab",
                           "P_VerseList",
                           "P_ParagraphMode",
                           "P_CopiesLab",
                           "P_Destination",
                           "P_WindowsPrinter",
                           "P_Clipboard",
                           "P_FileOutput",
                           "P_FileLab",
                           "CmdSetRange",
                           "PrinterVersionsLab",
                           "CmdVersions",
                           "PrinterNotesLab",
                           "CmdNotes",
                           "PrinterGreekLab",
                           "CmdGreek",
                           "PrinterHebrewLab",
                           "CmdHebrew",
                           "P_HTMLFormat",
                           "P_SplitFile"})
    caption(name);
  // Must stay behind the last caption, as it ends the reading of this message; the title of a
  // special kind comes from another message.
  ClearExcessMessageLines();
  // reads: FormPrintGreek FormPrintHebrew FormPrintNotes FormPrintPassage FormPrintVerseList
  if (kind_ != pkMain && kind_ != pkTopics) setWindowTitle(GetMessage(PrintFormCaption(kind_)));
}

// Prepares the dialog for one request, in an order that matters: the kind before the captions, the
// histories before the texts, the saved settings before the rules. The texts given are
// suggestions: a selection replaces the title, and an empty range may be filled for the main
// window's Print.
void TPrinter::FormInit(uint8_t kind, const TAltVersion& altVersions, uint8_t displayFlags,
                        const TVerseListArray& verseList, const QString& pageTitle, const QString& rangeText,
                        int32_t module, uint8_t moduleType) {
  kind_ = kind;
  module_ = module;
  moduleType_ = moduleType;
  altVersions_ = altVersions;
  displayFlags_ = displayFlags;
  verseList_ = verseList;
  // Reads kind_ to choose the window title, so the fields above must be set first.
  LoadCaptions();
  SetFormDefaults(this);

  // A short selection in the active window is the title.
  QString title = pageTitle;
  if (TMdiChild* active = ActiveMdiChildForm(); active != nullptr && active->MWPBox != nullptr) {
    const QString selected = active->MWPBox->GetSelText().trimmed();
    // A selection of 59 characters still becomes the title; one of 60 is taken for a passage of
    // text and the caller's title stays.
    if (!selected.isEmpty() && selected.size() < kLongestSelectedTitle) title = selected;
  }
  // The histories are loaded before the edit texts are set, so that whatever loading leaves in a
  // box is replaced by this request's own text.
  KeyLoadComboBox(title_, kTitleHistory, true);
  KeyLoadComboBox(range_, kRangeHistory, true);
  KeyLoadComboBox(file_, kFileHistory, true);
  title_->setEditText(title);
  // A long title opens at its start: the end of a title says less.
  title_->lineEdit()->setCursorPosition(0);
  // The main window's Print offers the range it printed last, else the
  // chapter the reader has before him.
  QString range = rangeText;
  if (range.isEmpty() && kind_ == pkMain) {
    // The QPointer turns null when its window is destroyed, so a new main window that happens to
    // get the same address is not mistaken for the old one.
    if (!lastPrintedWindow.isNull() && lastPrintedWindow.data() == MainWindowObject())
      range = lastPrintedRange;
    if (range.isEmpty()) range = ActivePassageChapter();
  }
  range_->setEditText(range);

  // Pages 0 and 1 hold the options every kind uses. The module lists from page 2 on belong to the
  // main window's Print, since the other kinds print the module of their window.
  for (int page = 2; page < pages_->count(); ++page) pages_->setTabVisible(page, kind_ == pkMain);
  verseListBox_->setChecked(kind_ == pkVerseList);
  // Either source is enough: the alternate versions of the session or those the calling window
  // brought along.
  alternates_->setEnabled(!AltVersions.empty() || !altVersions_.empty());
  // For the kinds from pkGreek to pkTopics the range is hidden unless Userlevel(1) holds. A hidden
  // box keeps its text, and Choices still reads it.
  const bool rangeShown = !(kind_ >= pkGreek && kind_ <= pkTopics) || Userlevel(1);
  rangeLabel_->setVisible(rangeShown);
  range_->setVisible(rangeShown);
  if (kind_ == pkMain) {
    const auto lists = PrintDefaultModules(MdiForm() ? MdiForm()->FPrinter.FPrinterModules : QStringList());
    for (uint8_t list = 0; list < kPrintModuleLists; ++list) {
      // Ticking a default notes module would otherwise fire itemChanged, and the handler set up in
      // the constructor would turn on verse notes without the reader asking.
      const QSignalBlocker quiet(lists_[list]);
      lists_[list]->clear();
      for (qsizetype row = 0; row < lists[list].items.size(); ++row) {
        auto* item = new QListWidgetItem(lists[list].items[row], lists_[list]);
        // The lists' items and checked marks run side by side, so one row number serves both.
        item->setCheckState(lists[list].checked[static_cast<size_t>(row)] ? Qt::Checked : Qt::Unchecked);
      }
    }
  }

  const TMdiLink* main = MdiForm();
  // The saved number is used as an index, so it is held to the three destinations: 5 gives 2 and
  // -1 gives 0. Without a main form the printer is chosen.
  const int destination = main != nullptr ? std::clamp(main->FPrinter.FPrinterOutput, 0, 2) : 0;
  destinations_[destination]->setChecked(true);
  if (main != nullptr) {
    doubleSpace_->setChecked(main->FPrinter.FPrinterDoubleSpace);
    twoColumns_->setChecked(main->FPrinter.FPrinterTwoColumns);
    // A saved count of 0 or less becomes 1; the spin box itself stops a high one at 99.
    copies_->setValue(std::max(1, main->FPrinter.FPrinterCopies));
    file_->setEditText(main->FPrinter.FPrinterOutputFile);
    paragraphMode_->setChecked(main->FParagraphMode);
  }
  pages_->setCurrentIndex(0);
  // Needed although many of the calls above fire signals: setting a box to the state it already
  // has fires none. It also comes after paragraphMode_ was set from the settings, so that the
  // rules can untick it.
  ApplyRules();
}

void TPrinter::FormKeyDown(int& key, int shiftState) {
  if (NextTabPage(pages_, key, shiftState)) {
    // A zero key marks the key as used. The base class is not called then, so one key press does
    // not do two things.
    key = 0;
    return;
  }
  TForm::FormKeyDown(key, shiftState);
}

uint8_t TPrinter::CheckedDestination() const {
  for (uint8_t i = 0; i < 3; ++i)
    if (destinations_[i]->isChecked()) return i;
  // Reached while no destination is checked yet, as before FormInit has chosen one.
  return pdPrinter;
}

// Gathers the state of the controls, lets PrintFormRules decide, and puts the answer back into the
// controls. The decision uses nothing but this state, so a new rule that depends on another box
// needs that box in the state and its toggled signal connected here.
void TPrinter::ApplyRules() {
  TPrintFormState state;
  state.kind = kind_;
  state.destination = CheckedDestination();
  state.html = html_->isChecked();
  state.verseList = verseListBox_->isChecked();
  state.developer = Userlevel(1);
  state.verseNotes = verseNotes_->isChecked();
  state.crossReferences = crossReferences_->isChecked();
  state.exegesis = exegesis_->isChecked();
  const TPrintFormEnabled enabled = PrintFormRules(state);
  const std::pair<QCheckBox*, bool> extras[] = {{exegesis_, enabled.exegesis},
                                                {verseText_, enabled.verseText},
                                                {verseNotes_, enabled.verseNotes},
                                                {verseTextWithNotes_, enabled.verseTextWithVerseNotes},
                                                {crossReferences_, enabled.crossReferences}};
  // These boxes are greyed but keep their marks, so a mark returns when the box can be used again.
  // Choices must therefore ask whether they are enabled; the HTML, split and paragraph boxes lose
  // their marks instead.
  for (const auto& [box, usable] : extras) box->setEnabled(usable);
  copies_->setEnabled(enabled.copies);
  twoColumns_->setEnabled(enabled.twoColumns);
  doubleSpace_->setEnabled(enabled.doubleSpace);
  file_->setEnabled(enabled.file);
  browse_->setEnabled(enabled.file);
  html_->setEnabled(enabled.html);
  // Unticking fires toggled, which runs ApplyRules again inside this call. That inner run finds
  // the box already off and so goes no deeper.
  if (!enabled.html) html_->setChecked(false);
  split_->setEnabled(enabled.splitFile);
  if (!enabled.splitFile) split_->setChecked(false);
  verseListBox_->setEnabled(enabled.verseList);
  range_->setEnabled(enabled.range);
  setRange_->setEnabled(enabled.range);
  paragraphMode_->setEnabled(enabled.paragraphMode);
  if (!enabled.paragraphMode) paragraphMode_->setChecked(false);
  // A label greys with its box, so that it does not offer a box that takes
  // nothing.
  for (QLabel* label : findChildren<QLabel*>()) {
    // Has to follow all the changes above, since it copies the state the buddies ended up with.
    if (label->buddy() != nullptr) label->setEnabled(label->buddy()->isEnabled());
  }
}

// Reads the controls without changing them. Which module vectors are filled depends on the kind:
// the ticked lists for the main window's Print, otherwise the one module the dialog was opened
// for, with the alternate versions where asked.
TPrintChoices TPrinter::Choices() const {
  TPrintChoices choices;
  choices.kind = kind_;
  choices.destination = CheckedDestination();
  choices.twoColumns = twoColumns_->isChecked();
  choices.doubleSpace = doubleSpace_->isChecked();
  choices.copies = copies_->value();
  choices.fileName = file_->currentText().trimmed();
  choices.html = html_->isChecked();
  choices.splitFiles = split_->isChecked();
  choices.verseList = verseListBox_->isChecked();
  choices.includeAlternateVersions = alternates_->isChecked();
  choices.paragraphMode = paragraphMode_->isChecked();
  // A box that may not be used says nothing, whatever its mark.
  const auto chosen = [](const QCheckBox* box) { return box->isEnabled() && box->isChecked(); };
  choices.exegesis = chosen(exegesis_);
  // The verse text box has a say in the main window's Print alone; for the other kinds the text is
  // included whatever its mark.
  choices.includeVerseText = kind_ != pkMain || chosen(verseText_);
  choices.includeVerseNotes = chosen(verseNotes_);
  choices.verseTextWithVerseNotes = chosen(verseTextWithNotes_);
  choices.crossReferences = chosen(crossReferences_);
  choices.displayFlags = displayFlags_;
  choices.pageTitle = ExtendedAnsiToUnicode(title_->currentText().trimmed());
  choices.rangeText = range_->currentText().trimmed();
  choices.list = verseList_;
  if (kind_ == pkMain) {
    // The order follows the list numbers, as in kListNames: Greek, Hebrew, notes, versions. A
    // different order would file the ticked modules under the wrong kind.
    std::vector<int32_t>* const targets[kPrintModuleLists] = {&choices.greek, &choices.hebrew, &choices.notes,
                                                              &choices.versions};
    for (uint8_t list = 0; list < kPrintModuleLists; ++list) {
      for (const QString& line : CheckedLines(list)) {
        const int32_t module = PrintListModule(list, line);
        // A line that no longer stands for a module gives a negative number and is left out
        // without stopping the others.
        if (module >= 0) targets[list]->push_back(module);
      }
    }
  } else if (kind_ == pkVerseList && moduleType_ != VSN) {
    // A search of a commentary or a dictionary lists its notes: they print,
    // not the Bible verses their numbers would name.
    choices.listNoteType = moduleType_;
    choices.notes.push_back(module_);
  } else if (kind_ == pkPassage || kind_ == pkVerseList) {
    // The window's own module comes first and the alternates follow in their order: module 4 with
    // alternates 7 and 9 gives 4, 7, 9.
    choices.versions.push_back(module_);
    if (choices.includeAlternateVersions)
      choices.versions.insert(choices.versions.end(), altVersions_.begin(), altVersions_.end());
  } else if (kind_ >= pkGreek && kind_ <= pkNotes) {
    choices.notes.push_back(module_);
  }
  return choices;
}

// Runs the whole printing from the OK button. The steps that can still be refused, the check and
// the PDF name, come before anything is saved, so leaving there changes no setting and no history.
// The dialog closes only when the job reports that it is done.
void TPrinter::CmdOkClick() {
  TPrintChoices choices = Choices();
  title_->setEditText(choices.pageTitle);
  title_->lineEdit()->setCursorPosition(0);
  // "PRN" is the printer, not a file name.
  if (choices.fileName.compare(QLatin1String("PRN"), Qt::CaseInsensitive) == 0) choices.fileName.clear();
  // Declared before the job that works with it, and so destroyed after it. The job is built from
  // the choices here, which is why "PRN" has to be cleared from them earlier.
  TQtTextMetrics metrics;
  TPrintJob job(choices, metrics);
  // A range that does not read, or a module the choices need, is told
  // before the reader is asked for a PDF file to print into.
  if (!job.Check()) return;
  // The PDF file printer prints to a file the reader names now; cancelling
  // that leaves the dialog as it was.
  QString pdf = choices.fileName;
  // The answer goes into pdf, which starts as the typed file name, and not into the choices. The
  // settings and the file history below thus keep what stood in the file box.
  const bool toPdf = choices.destination == pdPrinter && OptionsPrinterIsPdf();
  if (toPdf && !AskPdfFileName(this, pdf)) return;
  // Saved before the job runs, so the reader's choices are kept even if the printing then fails.
  if (TMdiLink* main = MdiForm()) {
    main->FPrinter.FPrinterOutput = choices.destination;
    main->FPrinter.FPrinterDoubleSpace = choices.doubleSpace;
    main->FPrinter.FPrinterTwoColumns = choices.twoColumns;
    main->FPrinter.FPrinterCopies = choices.copies;
    main->FPrinter.FPrinterOutputFile = choices.fileName;
    if (kind_ == pkMain) {
      main->FPrinter.FPrinterModules.clear();
      for (const uint8_t list : {plGreek, plHebrew, plNotes, plVersions})
        for (const QString& line : CheckedLines(list))
          main->FPrinter.FPrinterModules << line.section(QLatin1Char(' '), 0, 0);
    }
  }
  // Empty texts are not pushed, so they take no place in the histories.
  if (!choices.pageTitle.isEmpty()) KeyPush(choices.pageTitle, kTitleHistory);
  if (!choices.rangeText.isEmpty()) KeyPush(choices.rangeText, kRangeHistory);
  if (!choices.fileName.isEmpty()) KeyPush(choices.fileName, kFileHistory);

  // While it runs the job cannot be left, and the range box tells how far a
  // long one has come. However it ends (a damaged module raises a failure
  // half-way), the box gets its range back, Exit comes back and so does the
  // pointer.
  bool done = false;
  {
    bool running = false;
    // This and the two guards below work by their destructors, which run in reverse order on a
    // normal end and on an exception alike. They must stay inside this block, so that the dialog
    // is usable again before the steps after it.
    const TControlsWait waiting(running, {findChild<QPushButton*>(QStringLiteral("CmdExit"))});
    const auto rangeBack = qScopeGuard([this, &choices] { range_->setEditText(choices.rangeText); });
    job.SetProgress([this](int32_t done, int32_t total) {
      range_->setEditText(QString::number(done) + QStringLiteral(" / ") + QString::number(total));
      // The job keeps the event loop from running, so an ordinary update would not show until the
      // end; repaint draws the count at once. The done in this lambda is that count and hides the
      // flag outside.
      range_->repaint();
    });
    const TBusyPointer busy;
    if (choices.destination == pdPrinter) {
      const std::unique_ptr<QPrinter> printer = OpenOptionsPrinter(toPdf ? pdf : QString());
      // The canvas draws on the printer, so it is declared after it and destroyed before it. If no
      // printer could be opened the canvas is null, and the job is run with a null pointer.
      std::unique_ptr<TQtPrintCanvas> canvas = printer ? std::make_unique<TQtPrintCanvas>(*printer) : nullptr;
      done = job.Run(canvas.get());
    } else {
      // The clipboard and a file need no canvas to draw on.
      done = job.Run(nullptr);
    }
  }
  // A copy goes on into the reader's word processor when the reader asked
  // for that (the pasting service decides by the reader's preference).
  if (done && choices.destination == pdClipboard) {
    if (const auto& paste = WindowServices().pasteIntoWordProcessor) (void)paste();
  }
  // Shows the name actually written, which may differ from the one typed. With split files there
  // are several, so the box is left alone.
  if (choices.destination == pdFile && !job.WrittenFiles().isEmpty() && !choices.splitFiles)
    file_->setEditText(job.WrittenFiles().first());
  // Remembered after a finished job alone, and not for a verse list or an empty range, so the next
  // dialog does not offer a range that was never printed as one.
  if (done && kind_ == pkMain && !choices.verseList && !choices.rangeText.isEmpty()) {
    lastPrintedRange = choices.rangeText;
    lastPrintedWindow = MainWindowObject();
  }
  if (done) accept();
}

QStringList TPrinter::CheckedLines(uint8_t list) const {
  QStringList lines;
  for (int row = 0; row < lists_[list]->count(); ++row) {
    // Rows are read from the top, so the lines come in the order shown, which is also the order in
    // which the modules reach the job and the settings.
    const QListWidgetItem* item = lists_[list]->item(row);
    if (item->checkState() == Qt::Checked) lines << item->text();
  }
  return lines;
}

void TPrinter::Browse() {
  // The name goes in as the suggestion and comes back as the answer; the box is changed only when
  // the save dialog was confirmed.
  QString name = file_->currentText();
  if (DialogueSave(this, QStringLiteral("Rtf"), QStringLiteral("(*.Rtf) |*.Rtf"), UDPath, windowTitle(),
                   name))
    file_->setEditText(name);
}

void TPrinter::SetRange() {
  QString range = range_->currentText();
  bool answer = false;
  // The range box opens over this dialog, which stays shown: hiding a dialog
  // would end it.
  auto* dialog = new TSetRanges(parentWidget());
  // The main window's Print has no module of its own, so its range is chosen in the default Bible.
  // The dialog writes to range and answer, which are locals here and are read as soon as ShowForm
  // returns.
  dialog->FormInit(range, kind_ == pkMain ? DefaultVersion : module_, answer);
  ShowForm(dialog);
  if (answer) range_->setEditText(range);
}

void PrintFromMainWindow() {
  auto* dialog = new TPrinter(MdiForm() != nullptr ? MdiForm()->window : nullptr);
  // The module is -1 because this kind takes its modules from the ticked lists. The empty range
  // lets FormInit offer the last one printed or the chapter being read.
  dialog->FormInit(pkMain, {}, DisplayFlags, CurrentVerseList, QString(), QString(), -1);
  ShowForm(dialog);
}

// Derives the kind from the window and its note type, then the range from the kind. A verse list
// gets no range text, as its verses are passed along in window.VerseList.
void PrintWindow(TMdiChild& window) {
  uint8_t kind = pkPassage;
  QString range;
  switch (window.FormId) {
    case ctXRF:
    case ctSCH:
      kind = pkVerseList;
      break;
    case ctNTS:
      // Greek, Hebrew and topic windows have kinds of their own; a window of any other note type
      // prints as notes.
      kind = window.NoteType == GRK   ? pkGreek
             : window.NoteType == HEB ? pkHebrew
             : window.NoteType == TPC ? pkTopics
                                      : pkNotes;
      break;
    default:
      break;
  }
  if (kind == pkPassage || kind == pkNotes) {
    // A passage is named in the window's own Bible. A notes window shows a module that is no
    // Bible, so its verse is named in the default one.
    range = VrsToRef(VSN, kind == pkPassage ? window.NotePtr : DefaultVersion, window.CurrentVerse(), 3);
  } else if (kind != pkVerseList) {
    // A Hebrew number gets a leading 0 that tells it from a Greek one: note 430 gives "0430" in
    // Hebrew and "430" in Greek. Topics use the plain number.
    range = (kind == pkHebrew ? QStringLiteral("0") : QString()) + QString::number(window.NoteNmbr);
  }
  auto* dialog = new TPrinter(&window);
  // Hands over the window's own alternates, flags, list and caption, so the print follows this
  // window and not the settings of the session.
  dialog->FormInit(kind, window.AltVersionId, window.ChildDisplayFlags, window.VerseList, window.ChildCaption,
                   range, window.NotePtr, window.NoteType);
  ShowForm(dialog);
}

void InstallPrintDialog() {
  // Other code reaches the print dialog through this service entry, so it must be installed before
  // a window's print command is used.
  WindowServices().print = PrintWindow;
}
