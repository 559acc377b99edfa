#include "study/Print.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

#include "core/FormDefaults.h"
#include "core/KeyRtns.h"
#include "core/KeyRtnsGui.h"
#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "core/UniCode.h"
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
const QString kNotYet = QStringLiteral("Not available in this version.");

QCheckBox* CheckBox(QWidget* parent, const char* name) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

// The boxes of what the job cannot print yet: shown, never usable.
QCheckBox* Waiting(QWidget* parent, const char* name) {
  QCheckBox* box = CheckBox(parent, name);
  box->setEnabled(false);
  box->setToolTip(kNotYet);
  return box;
}

}  // namespace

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
  for (QCheckBox* box : {twoColumns_, doubleSpace_, alternates_, verseListBox_, paragraphMode_})
    formatLayout->addWidget(box);
  for (const char* name : {"P_Exegesis", "P_IncludeVerseTextWithVerseNotes", "P_IncludeVerseNotes",
                           "P_IncludeNoteXrefVerses"})
    formatLayout->addWidget(Waiting(format, name));
  auto* rangeLabel = new TStaticText(QString(), format);
  rangeLabel->setObjectName(QStringLiteral("P_Range"));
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
  rangeLabel->setBuddy(range_);
  titleLabel->setBuddy(title_);
  for (QWidget* w : std::initializer_list<QWidget*>{rangeLabel, range_, setRange_, titleLabel, title_})
    formatLayout->addWidget(w);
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
  static const char* const kDestinations[] = {"P_WindowsPrinter", "P_Clipboard", "P_FileOutput"};
  for (int i = 0; i < 3; ++i) {
    destinations_[i] = new QRadioButton(destination);
    destinations_[i]->setObjectName(QString::fromLatin1(kDestinations[i]));
    destinationLayout->addWidget(destinations_[i]);
    connect(destinations_[i], &QRadioButton::toggled, this, [this] { ApplyRules(); });
  }
  auto* fileLabel = new TStaticText(QString(), output);
  fileLabel->setObjectName(QStringLiteral("P_FileLab"));
  file_ = new QLineEdit(output);
  file_->setObjectName(QStringLiteral("P_File"));
  browse_ = new QPushButton(QStringLiteral("&Browse*"), output);
  browse_->setObjectName(QStringLiteral("CmdBrowse"));
  copiesLabel->setBuddy(copies_);
  fileLabel->setBuddy(file_);
  html_ = CheckBox(output, "P_HTMLFormat");
  split_ = CheckBox(output, "P_SplitFile");
  for (QWidget* w : std::initializer_list<QWidget*>{copiesLabel, copies_, destination, fileLabel, file_, browse_, html_,
                                                    split_})
    outputLayout->addWidget(w);
  pages_->addTab(output, QString());

  auto* versions = new QWidget(pages_);
  versions->setObjectName(QStringLiteral("PrintVersionsTab"));
  auto* versionsLayout = new QVBoxLayout(versions);
  versions_ = new QListWidget(versions);
  versions_->setObjectName(QStringLiteral("PrinterVersions"));
  versionsLayout->addWidget(versions_);
  pages_->addTab(versions, QString());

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
  connect(verseListBox_, &QCheckBox::toggled, this, [this] { ApplyRules(); });
  connect(browse_, &QPushButton::clicked, this, [this] { Browse(); });
  connect(setRange_, &QPushButton::clicked, this, [this] { SetRange(); });
  connect(ok, &QPushButton::clicked, this, [this] { CmdOkClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] {
    verseList_ = EmptyVerseList();
    reject();
  });
  connect(help, &QPushButton::clicked, this, [this] { TB_Help(PrintFormHelpTopic(kind_)); });
}

void TPrinter::LoadCaptions() {
  setWindowTitle(GetMessage(227));
  for (int page = 0; page < 2; ++page) pages_->setTabText(page, GetMessage(0));
  pages_->setTabText(2, GetMessage(0));
  for (int skipped = 0; skipped < 3; ++skipped) (void)GetMessage(0);  // the notes, Greek and Hebrew tabs
  const auto caption = [this](const char* name) {
    QWidget* w = findChild<QWidget*>(QString::fromLatin1(name));
    const QString text = GetMessage(0);
    if (auto* box = qobject_cast<QCheckBox*>(w)) SetCaptionForCheckBox(box, text);
    else if (auto* radio = qobject_cast<QRadioButton*>(w)) SetCaptionForRadioButton(radio, text);
    else if (auto* button = qobject_cast<QPushButton*>(w)) SetCaptionForButton(button, text);
    else if (auto* group = qobject_cast<QGroupBox*>(w)) SetCaptionForGroupBox(group, text);
    else if (auto* label = qobject_cast<QLabel*>(w)) SetCaptionForLabel(label, text, label->buddy());
  };
  for (const char* name :
       {"P_TwoColumnsUp", "P_Double", "P_Exegesis", "P_IncludeVerseText", "P_IncludeVerseTextWithVerseNotes",
        "P_IncludeVerseNotes", "P_IncludeNoteXrefVerses", "P_IncludeAlternateVersions", "P_Range", "P_PageTitleLab",
        "P_VerseList", "P_ParagraphMode", "P_CopiesLab", "P_Destination", "P_WindowsPrinter", "P_Clipboard",
        "P_FileOutput", "P_FileLab", "CmdSetRange", "PrinterVersionsLab", "CmdVersions", "PrinterNotesLab",
        "CmdNotes", "PrinterGreekLab", "CmdGreek", "PrinterHebrewLab", "CmdHebrew", "P_HTMLFormat", "P_SplitFile"})
    caption(name);
  ClearExcessMessageLines();
  if (kind_ != pkMain && kind_ != pkTopics) setWindowTitle(GetMessage(PrintFormCaption(kind_)));
}

void TPrinter::FormInit(uint8_t kind, const TAltVersion& altVersions, uint8_t displayFlags,
                        const TVerseListArray& verseList, const QString& pageTitle, const QString& rangeText,
                        int32_t module) {
  kind_ = kind;
  module_ = module;
  altVersions_ = altVersions;
  displayFlags_ = displayFlags;
  verseList_ = verseList;
  LoadCaptions();
  SetFormDefaults(this);

  // A short selection in the active window is the title.
  QString title = pageTitle;
  if (TMdiChild* active = ActiveMdiChildForm(); active != nullptr && active->MWPBox != nullptr) {
    const QString selected = active->MWPBox->GetSelText().trimmed();
    if (!selected.isEmpty() && selected.size() < kLongestSelectedTitle) title = selected;
  }
  KeyLoadComboBox(title_, kTitleHistory, true);
  KeyLoadComboBox(range_, kRangeHistory, true);
  title_->setEditText(title);
  range_->setEditText(rangeText);

  pages_->setTabVisible(2, kind_ == pkMain);
  verseListBox_->setChecked(kind_ == pkVerseList);
  alternates_->setEnabled(!AltVersions.empty() || !altVersions_.empty());
  range_->setVisible(!(kind_ >= pkGreek && kind_ <= pkTopics) || Userlevel(1));
  if (kind_ == pkMain && BibleCtl) {
    const QStringList remembered = MdiForm() ? MdiForm()->FPrinterModules : QStringList();
    for (int32_t version = 0; version < BibleCtl->ModuleTypeCount(VSN); ++version) {
      const QString name = BibleCtl->Name(VSN, version);
      auto* item = new QListWidgetItem(BibleCtl->Title(VSN, version), versions_);
      item->setData(Qt::UserRole, version);
      const bool chosen = remembered.isEmpty() ? version == DefaultVersion
                                               : remembered.contains(name, Qt::CaseInsensitive);
      item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    }
  }

  const TMdiLink* main = MdiForm();
  const int destination = main != nullptr ? std::clamp(main->FPrinterOutput, 0, 2) : 0;
  destinations_[destination]->setChecked(true);
  if (main != nullptr) {
    doubleSpace_->setChecked(main->FPrinterDoubleSpace);
    twoColumns_->setChecked(main->FPrinterTwoColumns);
    copies_->setValue(std::max(1, main->FPrinterCopies));
    file_->setText(main->FPrinterOutputFile);
    paragraphMode_->setChecked(main->FParagraphMode);
  }
  pages_->setCurrentIndex(0);
  ApplyRules();
}

uint8_t TPrinter::CheckedDestination() const {
  for (uint8_t i = 0; i < 3; ++i)
    if (destinations_[i]->isChecked()) return i;
  return pdPrinter;
}

void TPrinter::ApplyRules() {
  TPrintFormState state;
  state.kind = kind_;
  state.destination = CheckedDestination();
  state.html = html_->isChecked();
  state.verseList = verseListBox_->isChecked();
  state.developer = Userlevel(1);
  const TPrintFormEnabled enabled = PrintFormRules(state);
  copies_->setEnabled(enabled.copies);
  twoColumns_->setEnabled(enabled.twoColumns);
  doubleSpace_->setEnabled(enabled.doubleSpace);
  file_->setEnabled(enabled.file);
  browse_->setEnabled(enabled.file);
  html_->setEnabled(enabled.html);
  if (!enabled.html) html_->setChecked(false);
  split_->setEnabled(enabled.splitFile);
  if (!enabled.splitFile) split_->setChecked(false);
  verseListBox_->setEnabled(enabled.verseList);
  range_->setEnabled(enabled.range);
  setRange_->setEnabled(enabled.range);
  paragraphMode_->setEnabled(enabled.paragraphMode);
  if (!enabled.paragraphMode) paragraphMode_->setChecked(false);
}

TPrintChoices TPrinter::Choices() const {
  TPrintChoices choices;
  choices.kind = kind_;
  choices.destination = CheckedDestination();
  choices.twoColumns = twoColumns_->isChecked();
  choices.doubleSpace = doubleSpace_->isChecked();
  choices.copies = copies_->value();
  choices.fileName = file_->text().trimmed();
  choices.html = html_->isChecked();
  choices.splitFiles = split_->isChecked();
  choices.verseList = verseListBox_->isChecked();
  choices.includeAlternateVersions = alternates_->isChecked();
  choices.paragraphMode = paragraphMode_->isChecked();
  choices.displayFlags = displayFlags_;
  choices.pageTitle = ExtendedAnsiToUnicode(title_->currentText().trimmed());
  choices.rangeText = range_->currentText().trimmed();
  choices.list = verseList_;
  if (kind_ == pkMain) {
    for (int row = 0; row < versions_->count(); ++row) {
      const QListWidgetItem* item = versions_->item(row);
      if (item->checkState() == Qt::Checked) choices.versions.push_back(item->data(Qt::UserRole).toInt());
    }
  } else if (kind_ == pkPassage || kind_ == pkVerseList) {
    choices.versions.push_back(module_);
    if (choices.includeAlternateVersions)
      choices.versions.insert(choices.versions.end(), altVersions_.begin(), altVersions_.end());
  } else if (kind_ >= pkGreek && kind_ <= pkNotes) {
    choices.notes.push_back(module_);
  }
  return choices;
}

void TPrinter::CmdOkClick() {
  TPrintChoices choices = Choices();
  title_->setEditText(choices.pageTitle);
  // "PRN" is the printer, not a file name.
  if (choices.fileName.compare(QLatin1String("PRN"), Qt::CaseInsensitive) == 0) choices.fileName.clear();
  if (TMdiLink* main = MdiForm()) {
    main->FPrinterOutput = choices.destination;
    main->FPrinterDoubleSpace = choices.doubleSpace;
    main->FPrinterTwoColumns = choices.twoColumns;
    main->FPrinterCopies = choices.copies;
    main->FPrinterOutputFile = choices.fileName;
    if (kind_ == pkMain) {
      main->FPrinterModules.clear();
      for (const int32_t version : choices.versions) main->FPrinterModules << BibleCtl->Name(VSN, version);
    }
  }
  if (!choices.pageTitle.isEmpty()) KeyPush(choices.pageTitle, kTitleHistory);
  if (!choices.rangeText.isEmpty()) KeyPush(choices.rangeText, kRangeHistory);
  if (!choices.fileName.isEmpty()) KeyPush(choices.fileName, kFileHistory);

  TQtTextMetrics metrics;
  TPrintJob job(choices, metrics);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool done = false;
  if (choices.destination == pdPrinter) {
    const std::unique_ptr<QPrinter> printer = OpenOptionsPrinter();
    std::unique_ptr<TQtPrintCanvas> canvas = printer ? std::make_unique<TQtPrintCanvas>(*printer) : nullptr;
    done = job.Run(canvas.get());
  } else {
    done = job.Run(nullptr);
  }
  QApplication::restoreOverrideCursor();
  if (choices.destination == pdFile && !job.WrittenFiles().isEmpty() && !choices.splitFiles)
    file_->setText(job.WrittenFiles().first());
  if (done) accept();
}

void TPrinter::Browse() {
  QString name = file_->text();
  if (DialogueSave(this, QStringLiteral("Rtf"), QStringLiteral("(*.Rtf) |*.Rtf"), UDPath, windowTitle(), name))
    file_->setText(name);
}

void TPrinter::SetRange() {
  QString range = range_->currentText();
  bool answer = false;
  hide();
  auto* dialog = new TSetRanges(parentWidget());
  dialog->FormInit(range, kind_ == pkMain ? DefaultVersion : module_, answer);
  ShowForm(dialog);
  if (answer) range_->setEditText(range);
  show();
}

void PrintFromMainWindow() {
  auto* dialog = new TPrinter(MdiForm() != nullptr ? MdiForm()->window : nullptr);
  dialog->FormInit(pkMain, {}, DisplayFlags, CurrentVerseList, QString(), QString(), -1);
  ShowForm(dialog);
}

void PrintWindow(TMdiChild& window) {
  uint8_t kind = pkPassage;
  QString range;
  switch (window.FormId) {
    case ctXRF:
    case ctSCH:
      kind = pkVerseList;
      break;
    case ctNTS:
      kind = window.NoteType == GRK ? pkGreek : window.NoteType == HEB ? pkHebrew : window.NoteType == TPC ? pkTopics : pkNotes;
      break;
    default:
      break;
  }
  if (kind == pkPassage || kind == pkNotes) {
    range = VrsToRef(VSN, kind == pkPassage ? window.NotePtr : DefaultVersion, window.CurrentVerse(), 3);
  } else if (kind != pkVerseList) {
    range = (kind == pkHebrew ? QStringLiteral("0") : QString()) + QString::number(window.NoteNmbr);
  }
  auto* dialog = new TPrinter(&window);
  dialog->FormInit(kind, window.AltVersionId, window.ChildDisplayFlags, window.VerseList, window.ChildCaption, range,
                   window.NotePtr);
  ShowForm(dialog);
}

void InstallPrintDialog() { WindowServices().print = PrintWindow; }
