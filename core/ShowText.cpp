/*
 * Builds a form around one read-only text box that simple input closes. The constructor makes the
 * widgets, starts a one-second timer that calls BringToFrontRtn and settles the font. SetLines
 * then supplies the text, while FormKeyDown and eventFilter watch for the input that ends in
 * close().
 */
#include "core/ShowText.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "core/FormDefaults.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/VCL_FM.h"

TShowText::TShowText(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("ShowText"));
  setWindowTitle(QStringLiteral("ShowText"));
  resize(600, 400);
  auto* panel = new TPanel(this);
  panel->setObjectName(QStringLiteral("Panel"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel);
  text_ = new QPlainTextEdit(panel);
  text_->setObjectName(QStringLiteral("TxtBox"));
  text_->setReadOnly(true);
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* inner = new QVBoxLayout(panel);
  inner->setContentsMargins(2, 2, 2, 2);
  inner->addWidget(text_);
  // A scroll area receives its mouse events on the viewport, so a filter on the text box itself
  // would miss the clicks.
  text_->viewport()->installEventFilter(this);
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, [this] { BringToFrontRtn(timer_); });
  timer_->start(1000);

  // Stays on top unless a desktop is being loaded behind it.
  const TMdiLink* mdi = MdiForm();
  // Decided once, before the window is shown; the flag is not looked at again when the loading
  // ends.
  setWindowFlag(Qt::WindowStaysOnTopHint, !(mdi && mdi->FDesktopLoading));
  UseDisplayFont();
  setToolTip(GetMessage(kHintShowTextWindow));
  ClearExcessMessageLines();
  text_->moveCursor(QTextCursor::Start);
  SetFormDefaults(this);
  // The memo reads in the standard size; the default Bible's own font is the
  // display's to choose once the engine can be asked for it.
  text_->setFont(StandardFont(Opt.standardFontSize));
}

void TShowText::UseDisplayFont() {
  // An empty name falls back to the form's own family and a size of 0 or less to 10, since QFont
  // needs a positive point size.
  QFont display(Opt.fontName.isEmpty() ? font().family() : Opt.fontName,
                Opt.fontSize > 0 ? Opt.fontSize : 10);
  display.setBold(Opt.fontStyle & fsBold);
  display.setItalic(Opt.fontStyle & fsItalic);
  text_->setFont(display);
}

void TShowText::SetLines(const QStringList& lines) {
  text_->setPlainText(lines.join(QLatin1Char('\n')));
  text_->moveCursor(QTextCursor::Start);
}

void TShowText::FormKeyDown(int& key, int shiftState) {
  // Only the bare keys count, 13 for Enter and 27 for Esc; with a shift state they go on to TForm.
  if (shiftState == 0 && (key == 13 || key == 27)) {
    key = 0;
    close();
    return;
  }
  TForm::FormKeyDown(key, shiftState);
}

bool TShowText::eventFilter(QObject* watched, QEvent* event) {
  // The release of any mouse button closes the form, including the one that ends a drag over the
  // text.
  if (watched == text_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    close();
    return true;
  }
  return TForm::eventFilter(watched, event);
}
