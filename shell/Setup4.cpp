/*
 * Builds the screen-reader read-me form and stores the choice made in its check box. The
 * constructor creates the controls, loads the text and, as its last sizing step, records the size
 * that resizeEvent then holds the form to. Ticking the box changes nothing by itself; the mode is
 * set and saved only in CmdOKClick.
 */
#include "shell/Setup4.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "core/FormDefaults.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/VCL_FM.h"
#include "shell/Configur.h"
#include "shell/Opening.h"

namespace {
constexpr uint8_t kHelpVISupport = 132;
}  // namespace

// The name is appended to HDPath directly, so HDPath must already end in a separator.
QString VIReadMeFileName() {
  const QString own = HDPath + QStringLiteral("VIReadMe.") + Opt.language;
  return QFileInfo::exists(own) ? own : HDPath + QStringLiteral("VIReadMe.Eng");
}

TVIForm::TVIForm(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("VIForm"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setWindowTitle(GetMessage(kFormVisuallyImpairedDocumentation));
  // The two GetMessage(0) calls follow the caption's message and depend on order: the first text
  // goes to the label, the second to the check box.
  auto* label = new TStaticText(GetMessage(0), this);
  label->setObjectName(QStringLiteral("VITextLab"));
  support_ = new QCheckBox(GetMessage(0), this);
  support_->setObjectName(QStringLiteral("VISupport"));
  ClearExcessMessageLines();
  support_->setChecked(IsScreenReader());

  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("VIText"));
  text_->setReadOnly(true);
  label->setBuddy(text_);
  QStringList lines;
  // If loading fails the box stays empty, but the form still opens and the mode can still be
  // switched.
  if (LoadFromFile(lines, VIReadMeFileName())) text_->setPlainText(lines.join(QLatin1Char('\n')));

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("CmdOK"));
  help_ = new QPushButton(QStringLiteral("Help"), this);
  help_->setObjectName(QStringLiteral("CmdHelp"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(text_);
  layout->addWidget(support_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(help_);
  layout->addLayout(buttons);
  // The read-me is read before the choice it explains.
  SetTabOrder({text_, support_, ok_, help_});
  resize(560, 400);

  SetFormDefaults(this);
  PrepareReadMeBox(text_);
  text_->moveCursor(QTextCursor::Start);
  // Until here size_ is invalid, which lets the resizes above pass through resizeEvent unhindered.
  size_ = size();

  connect(ok_, &QPushButton::clicked, this, &TVIForm::CmdOKClick);
  connect(help_, &QPushButton::clicked, this, []() { TB_Help(kHelpVISupport); });
}

void TVIForm::FormKeyDown(int& key, int shiftState) {
  // Esc takes the choice as OK does.
  if (shiftState == 0 && key == 27) key = 13;
  TForm::FormKeyDown(key, shiftState);
}

// The inner resize raises this event again with size_ itself, so the second pass does nothing and
// the recursion ends.
void TVIForm::resizeEvent(QResizeEvent* event) {
  TForm::resizeEvent(event);
  // The form keeps the size it was made with.
  if (size_.isValid() && event->size() != size_) resize(size_);
}

void TVIForm::CmdOKClick() {
  // The mode is set before saving, so that the configuration is written with the new choice.
  SetScreenReader(support_->isChecked());
  SaveUserConfiguration();
  close();
}
