/*
 * Offers the tools as numbered lines and opens the System Tools form for the one picked. The
 * number at the start of a line is the only link between the two steps: SelectToolLines writes it
 * and CmdOKClick reads it back from the text, so the line format must change in both places.
 */
#include "compiler/SelectTool.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

#include "compiler/SystemTools.h"
#include "compiler/SystemToolsForm.h"
#include "core/DLLMisc.h"
#include "core/FormDefaults.h"
#include "core/QelTypes.h"
#include "core/VCL_FM.h"

QStringList SelectToolLines() {
  QStringList lines;
  // Below this user level the list stays empty; OK then finds no current item and just closes the
  // dialog.
  if (!Userlevel(1)) return lines;
  for (int tool = 1; tool <= 26; ++tool) {
    if (QLatin1String(ToolEntry(tool).batchCommand).isEmpty()) continue;  // reserved
    QString name = QString::fromLatin1(ToolEntry(tool).displayName);
    if (name.startsWith(QLatin1Char('*'))) name.remove(0, 1);
    lines << QString::number(tool) + QLatin1Char(' ') + name;
  }
  return lines;
}

TSelectTool::TSelectTool(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("SelectTool"));
  setWindowTitle(QStringLiteral("Select Tool"));
  toolList_ = new QListWidget(this);
  toolList_->setObjectName(QStringLiteral("ToolList"));
  auto* caption = new TStaticText(QString(), this);
  caption->setObjectName(QStringLiteral("SelToolLab"));
  SetCaptionForLabel(caption, QStringLiteral("Select Tool:"), toolList_);
  cmdOk_ = DialogButton(this, "CmdOK", QStringLiteral("OK*"));
  cmdOk_->setDefault(true);
  cmdExit_ = DialogButton(this, "CmdExit", QStringLiteral("Exit*"));
  cmdHelp_ = DialogButton(this, "CmdHelp", QStringLiteral("Help*"));

  auto* grid = new QGridLayout(this);
  grid->addWidget(caption, 0, 0);
  grid->addWidget(toolList_, 1, 0, 4, 1);
  grid->addWidget(cmdOk_, 1, 1);
  grid->addWidget(cmdExit_, 2, 1);
  grid->addWidget(cmdHelp_, 3, 1);

  const QStringList lines = SelectToolLines();
  toolList_->addItems(lines);
  // Compile Notes is the tool most often wanted.
  for (int row = 0; row < lines.size(); ++row) {
    // The space after the digit makes the whole number match, so a line starting with "4 " is
    // selected and one starting with "14 " is not.
    if (lines.at(row).startsWith(QLatin1String("4 "))) toolList_->setCurrentRow(row);
  }
  connect(cmdOk_, &QPushButton::clicked, this, &TSelectTool::CmdOKClick);
  connect(cmdExit_, &QPushButton::clicked, this, &QDialog::reject);
  connect(toolList_, &QListWidget::itemDoubleClicked, this, &TSelectTool::CmdOKClick);
  SetFormDefaults(this);
}

void TSelectTool::CmdOKClick() {
  const QListWidgetItem* item = toolList_->currentItem();
  // For "4 Compile Notes" the first token is "4". A missing item gives 0, which opens nothing.
  const int tool = item ? Token(item->text(), 1).toInt() : 0;
  accept();
  if (tool <= 0) return;
  // Parented to this dialog's own parent, because accept() has already closed this dialog.
  auto* tools = new TSystemToolsForm(parentWidget());
  tools->FormInit(tool, DefaultVersion, false);
  (void)ShowForm(tools);
}

void TSelectTool::FormKeyDown(int& key, int shiftState) {
  VBFormKeyDown(cmdOk_, cmdExit_, cmdHelp_, key, shiftState);
}
