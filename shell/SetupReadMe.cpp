/*
 * Shows the WhatsNew text for the current language in a read-only, fixed-pitch box and can print
 * it. The constructor does the loading and notes the result in loaded_; when the file can't be
 * read, the form closes itself. Printing works from the text in the box, so the file is not read a
 * second time.
 */
#include "shell/SetupReadMe.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/FormDefaults.h"
#include "core/MdiLink.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "editor/MBCntrlGui.h"

namespace {
// The installer texts of the captions.
constexpr int kInstallOK = 3;
constexpr int kInstallPrint = 11;
constexpr int kInstallSetupCaption = 13;
constexpr int kReadMeFontSize = 9;

// Covers an installer text that is empty, so that a button never appears without a caption.
QString CaptionOr(const QString& text, const char* fallback) {
  return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}
}  // namespace

TSetupReadMe::TSetupReadMe(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("SetupReadMe"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  // The main window's caption names the program once there is one.
  const TMdiLink* mdi = MdiForm();
  // Both the link and its window may be null; either case gives an empty caption and so the
  // installer's one.
  const QString mainCaption = mdi && mdi->window ? mdi->window->windowTitle() : QString();
  setWindowTitle(mainCaption.isEmpty() ? InstallMessages[kInstallSetupCaption] : mainCaption);

  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("ReadMe"));
  text_->setReadOnly(true);
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ok_ = new QPushButton(CaptionOr(InstallMessages[kInstallOK], "OK"), this);
  ok_->setObjectName(QStringLiteral("CmdOK"));
  ok_->setDefault(true);
  print_ = new QPushButton(CaptionOr(InstallMessages[kInstallPrint], "Print"), this);
  print_->setObjectName(QStringLiteral("CmdPrint"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(print_);
  layout->addLayout(buttons);
  resize(600, 420);
  SetFormDefaults(this);

  MemoInit(text_, Opt.fontName, Opt.fontSize, Opt.fontStyle);
  // Taken after MemoInit, so the user's font is only the starting point: the family gives way when
  // a standard fixed font is set, and the size always becomes 9 points.
  QFont fixed = text_->font();
  if (!Opt.standardFixedFont.isEmpty()) fixed.setFamily(Opt.standardFixedFont);
  fixed.setStyleHint(QFont::Monospace);
  fixed.setPointSize(kReadMeFontSize);
  text_->setFont(fixed);

  // The read-me's characters are kept as they are written.
  QStringList lines;
  loaded_ = LoadFromFile(lines, HDPath + QStringLiteral("WhatsNew.") + Opt.language);
  if (loaded_) {
    text_->setPlainText(lines.join(QLatin1Char('\n')));
    text_->moveCursor(QTextCursor::Start);
  } else {
    // Queued because the constructor is still running; the close happens once control is back in
    // the event loop.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  }
  connect(ok_, &QPushButton::clicked, this, &QWidget::close);
  connect(print_, &QPushButton::clicked, this, &TSetupReadMe::CmdPrintClick);
}

void TSetupReadMe::FormKeyDown(int& key, int shiftState) {
  if (shiftState == 0 && (key == 13 || key == 27)) {
    // Zeroing the key marks it as used up. With a modifier held, Enter and Esc go to the base form
    // like other keys.
    key = 0;
    close();
    return;
  }
  TForm::FormKeyDown(key, shiftState);
}

void TSetupReadMe::CmdPrintClick() {
  TStrngLst* report = nullptr;
  // When the printer list does not open there is nothing to close, so leaving here is enough.
  if (!OpenList(QStringLiteral("PRN"), kLineOutput, report)) return;
  // Blank lines survive the split: "a", an empty line and "b" give three entries and three printed
  // lines.
  const QStringList lines = text_->toPlainText().split(QLatin1Char('\n'));
  for (const QString& line : lines) (void)PutLine(line, report);
  CloseList(report);
}
