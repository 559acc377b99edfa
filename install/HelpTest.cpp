/*
 * Steps a tester through the help topics and collects the failed ones in a second list. The row in
 * the first list is the topic number, which Test Help passes to the help viewer; Pass and Fail
 * both move on to the next row, and Fail first copies the name across. The obsolete check fills
 * that same second list with unused names instead, and Exit hands whatever it holds to
 * SaveDefectiveHelps before closing.
 */
#include "install/HelpTest.h"

#include <QApplication>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

#include "core/FormDefaults.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/VB.h"
#include "core/VCL_FM.h"
#include "install/HelpCheck.h"

namespace {

constexpr uint8_t kHelpTestLumveraHelps = 117;

}  // namespace

TTestLumveraHelps::TTestLumveraHelps(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("TestLumveraHelps"));
  const auto label = [this](const char* name) {
    auto* text = new TStaticText(QString(), this);
    text->setObjectName(QLatin1String(name));
    return text;
  };
  const auto list = [this](const char* name) {
    auto* box = new QListWidget(this);
    box->setObjectName(QLatin1String(name));
    return box;
  };
  auto* helpsLabel = label("HelpsToTestLab");
  auto* defectiveLabel = label("DefectiveHelpsLab");
  helps_ = list("HelpsToTest");
  defective_ = list("DefectiveHelps");
  progress_ = label("ProgressIndicator");
  cmdTest_ = DialogButton(this, "CmdTest", QStringLiteral("Test Help*"));
  cmdPass_ = DialogButton(this, "CmdPass", QStringLiteral("Pass*"));
  cmdFail_ = DialogButton(this, "CmdFail", QStringLiteral("Fail*"));
  cmdObsolete_ = DialogButton(this, "CmdObsolete", QStringLiteral("Obsolete Check*"));
  cmdHjp_ = DialogButton(this, "CmdHjp", QStringLiteral("Make Qel.Hjp"));
  cmdHelp_ = DialogButton(this, "CmdHelp", QStringLiteral("Help*"));
  cmdExit_ = DialogButton(this, "CmdExit", QStringLiteral("Exit*"));

  auto* grid = new QGridLayout(this);
  grid->addWidget(helpsLabel, 0, 0);
  grid->addWidget(defectiveLabel, 0, 1);
  grid->addWidget(helps_, 1, 0, 7, 1);
  grid->addWidget(defective_, 1, 1, 7, 1);
  int row = 1;
  for (QPushButton* button : {cmdTest_, cmdPass_, cmdFail_, cmdObsolete_, cmdHjp_, cmdHelp_, cmdExit_}) {
    grid->addWidget(button, row++, 2);
  }
  grid->addWidget(progress_, 8, 0, 1, 3);

  // As the captions are taken line by line from one message, the calls with 0 must keep this
  // order: the two labels, then the buttons from Test Help to Make Qel.Hjp. Help and Exit take no
  // line from it.
  setWindowTitle(GetMessage(kFormHelpTest));
  SetCaptionForLabel(helpsLabel, GetMessage(0), helps_);
  SetCaptionForLabel(defectiveLabel, GetMessage(0), defective_);
  for (QPushButton* button : {cmdTest_, cmdPass_, cmdFail_, cmdObsolete_, cmdHjp_}) {
    SetCaptionForButton(button, GetMessage(0));
  }
  ClearExcessMessageLines();

  // A list index is the topic number.
  // Topic 0 has no name of its own in the table: it is the contents.
  helps_->addItem(QStringLiteral("Help Contents"));
  for (int topic = 1; topic < kHelpTopicCount; ++topic) helps_->addItem(HelpTopicName(topic));
  // The row is set before currentRowChanged is connected below, so the first progress text needs
  // its own call.
  helps_->setCurrentRow(0);
  ShowProgress();
  SetFormDefaults(this);
  // The check reads the program's own sources, so it is offered only where the configured folder
  // is found to hold them.
  cmdObsolete_->setEnabled(IsProgramSourceFolder(HelpTestSourceFolder()));

  connect(helps_, &QListWidget::currentRowChanged, this, [this] { ShowProgress(); });
  connect(cmdTest_, &QPushButton::clicked, this, &TTestLumveraHelps::CmdTestClick);
  connect(cmdPass_, &QPushButton::clicked, this, &TTestLumveraHelps::CmdPassClick);
  connect(cmdFail_, &QPushButton::clicked, this, &TTestLumveraHelps::CmdFailClick);
  connect(cmdObsolete_, &QPushButton::clicked, this, &TTestLumveraHelps::CmdObsoleteClick);
  connect(cmdHjp_, &QPushButton::clicked, this, [] { UpdateQelHpj(); });
  connect(cmdHelp_, &QPushButton::clicked, this, [] { TB_Help(kHelpTestLumveraHelps); });
  connect(cmdExit_, &QPushButton::clicked, this, &TTestLumveraHelps::CmdExitClick);
}

QString TTestLumveraHelps::ProgressText() const {
  return progress_->text();
}

void TTestLumveraHelps::ShowProgress() {
  // With 150 topics the first row shows "0/149", as the contents page is topic 0.
  progress_->setText(QString::number(helps_->currentRow()) + QLatin1Char('/') +
                     QString::number(kHelpTopicCount - 1));
}

void TTestLumveraHelps::CmdTestClick() {
  // The row is -1 when nothing is selected, which would turn into 255 in the cast; it is raised to
  // 0, the contents.
  TB_Help(static_cast<uint8_t>(std::max(0, helps_->currentRow())));
}

void TTestLumveraHelps::CmdPassClick() {
  // After the last topic the selection wraps to the first: with 150 rows, row 149 gives 150, which
  // is not below the count, so 0 is taken. No selection (-1) leads to row 0 as well.
  const int next = helps_->currentRow() + 1;
  helps_->setCurrentRow(next < helps_->count() ? next : 0);
  helps_->scrollToItem(helps_->currentItem());
  ShowProgress();
}

void TTestLumveraHelps::CmdFailClick() {
  // The name is copied before CmdPassClick moves the selection. A topic failed again on a second
  // round is listed twice.
  if (const QListWidgetItem* item = helps_->currentItem()) defective_->addItem(item->text());
  CmdPassClick();
}

void TTestLumveraHelps::CmdObsoleteClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QStringList unused = UnusedHelpAndMessageNames(HelpTestSourceFolder(), [this](const QString& text) {
    progress_->setText(text);
    // The check runs inside this click, so messages have to be pumped here for the counts to show
    // while it works.
    Doevents();
  });
  // The findings replace what the list held, topics marked as failed included, and CmdExitClick
  // saves the list as it then stands.
  defective_->clear();
  defective_->addItems(unused);
  QApplication::restoreOverrideCursor();
}

void TTestLumveraHelps::CmdExitClick() {
  QStringList names;
  // An empty list is passed on too, since that is what removes an older Help.Err. The dialog
  // closes whether or not the save succeeded.
  for (int row = 0; row < defective_->count(); ++row) names << defective_->item(row)->text();
  (void)SaveDefectiveHelps(names);
  close();
}

void TTestLumveraHelps::FormKeyDown(int& key, int shiftState) {
  // Exit is given both as the main and as the cancel button, so leaving by either key goes through
  // CmdExitClick and saves the list.
  VBFormKeyDown(cmdExit_, cmdExit_, cmdHelp_, key, shiftState);
}
