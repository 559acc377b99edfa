/*
 * Runs two dialogs over one list of story lines, which the list dialog loads and the frame dialog
 * borrows by pointer. A list row carries the line index of its story's first frame, so a row's
 * place after sorting has no bearing on which story opens. CmdOKClick hands that index to
 * FormInit, which must run before the frame dialog is shown, since stepping reads the borrowed
 * lines from there on. SetUpFrame loads a frame's picture and text, and FitPicture draws the
 * picture again after a resize.
 */
#include "study/BibleLnd.h"

#include <QBoxLayout>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "core/DLLSqsh.h"
#include "core/FormDefaults.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "study/BibleLndRtns.h"

namespace {

constexpr uint8_t kHelpBibleStories = 11;
// Keys (Windows virtual keys).
constexpr int kReturn = 13;
constexpr int kPageUp = 33;
constexpr int kPageDown = 34;
constexpr int kUp = 38;
constexpr int kDown = 40;

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(name));
  return button;
}

}  // namespace

TBibleLand::TBibleLand(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("BibleLand"));
  title_ = new TStaticText(this);
  title_->setObjectName(QStringLiteral("BibleLandTitle"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("BibleLandStoryList"));
  auto* ok = Button(this, "CmdOK", QStringLiteral("&OK"));
  auto* exit = Button(this, "CmdExit", QStringLiteral("E&xit"));
  auto* help = Button(this, "CmdHelp", QStringLiteral("&Help"));
  ok->setDefault(true);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {ok, exit, help}) buttons->addWidget(button);
  auto* column = new QVBoxLayout(this);
  column->addWidget(title_);
  column->addWidget(list_);
  column->addLayout(buttons);
  resize(420, 360);

  setWindowTitle(GetMessage(kFormBibleLandStories));
  SetCaptionForLabel(title_, GetMessage(0), list_);
  ClearExcessMessageLines();
  lines_ = LoadStoryLines(BibleLandPath, Opt.language);
  // The list is sorted by title; the story that opens the file stays the
  // chosen one, wherever the sorting puts it.
  QListWidgetItem* first = nullptr;
  for (const TStoryTitle& story : StoryTitles(lines_)) {
    auto* item = new QListWidgetItem(story.title, list_);
    item->setData(Qt::UserRole, story.line);
    if (first == nullptr || story.line < first->data(Qt::UserRole).toInt()) first = item;
  }
  if (first != nullptr) list_->setCurrentItem(first);
  SetFormDefaults(this);
  connect(ok, &QPushButton::clicked, this, &TBibleLand::CmdOKClick);
  connect(list_, &QListWidget::itemDoubleClicked, this, &TBibleLand::CmdOKClick);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [] { TB_Help(kHelpBibleStories); });
}

bool TBibleLand::HasStories() const {
  return list_->count() > 0;
}

// The zero timer puts off the reject until control is back in the event loop, so the dialog is not
// closed from inside its own show event.
void TBibleLand::showEvent(QShowEvent* event) {
  TForm::showEvent(event);
  // Nothing to list: the dialog closes right away.
  if (!HasStories()) QTimer::singleShot(0, this, &QDialog::reject);
}

void TBibleLand::CmdOKClick() {
  const QListWidgetItem* item = list_->currentItem();
  if (item == nullptr) return;
  // Out of sight while the story is shown. QDialog's own hide would end the
  // list's modal run, so that the reader would not come back to it.
  QWidget::setVisible(false);
  auto* story = new TShowBibleStory(this);
  // The story dialog keeps the address of lines_, which stays valid because this dialog owns the
  // list and is the story's parent.
  story->FormInit(item->data(Qt::UserRole).toInt(), &lines_);
  (void)ShowForm(story);
  QWidget::setVisible(true);
  activateWindow();
  list_->setFocus();
}

TShowBibleStory::TShowBibleStory(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("ShowBibleStory"));
  image_ = new TImage(this);
  image_->setObjectName(QStringLiteral("Image"));
  image_->setAlignment(Qt::AlignCenter);
  // The picture takes the room it is given and never widens the dialog.
  image_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  image_->setMinimumSize(1, 1);
  image_->setWordWrap(true);
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("StoryText"));
  text_->setReadOnly(true);
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  previous_ = Button(this, "CmdPrevious", QStringLiteral("&Previous"));
  next_ = Button(this, "CmdNext", QStringLiteral("&Next"));
  exit_ = Button(this, "CmdExit", QStringLiteral("E&xit"));
  help_ = Button(this, "CmdHelp", QStringLiteral("&Help"));
  next_->setDefault(true);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {previous_, next_, exit_, help_}) buttons->addWidget(button);
  auto* column = new QVBoxLayout(this);
  // Only the picture has a stretch factor, so it takes the height gained when the dialog grows;
  // the text height is fixed below.
  column->addWidget(image_, 1);
  column->addWidget(text_);
  column->addLayout(buttons);
  // Higher screens get a higher form and text.
  const int extra = ScreenHeight() > 480 ? 50 : 0;
  // A screen 768 high gives a text of 140 and a form of 470; one of 480 or less keeps 90 and 420.
  text_->setFixedHeight(90 + extra);
  resize(520, 420 + extra);

  setWindowTitle(GetMessage(kFormBibleStories));
  // Both calls pass 0 and still yield different captions, so the order of the calls decides which
  // button gets which text.
  SetCaptionForButton(previous_, GetMessage(0));
  SetCaptionForButton(next_, GetMessage(0));
  ClearExcessMessageLines();
  connect(previous_, &QPushButton::clicked, this, &TShowBibleStory::ShowPrevious);
  connect(next_, &QPushButton::clicked, this, &TShowBibleStory::ShowNext);
  connect(exit_, &QPushButton::clicked, this, &QDialog::reject);
  connect(help_, &QPushButton::clicked, this, [] { TB_Help(kHelpBibleStories); });
}

void TShowBibleStory::FormInit(int first, const QStringList* lines) {
  lines_ = lines;
  first_ = first;
  last_ = StoryLastFrame(*lines, first);
  frame_ = first;
  setWindowTitle(FrameText(lines->value(first)));
  SetFormDefaults(this);
  // The text in the display font of the options.
  QFont font = text_->font();
  font.setFamily(Opt.fontName);
  // Qt needs a point size above zero, so a size of zero or less becomes 10.
  font.setPointSize(Opt.fontSize > 0 ? Opt.fontSize : 10);
  text_->setFont(font);
  // The first frame is shown once the dialog runs.
  QTimer::singleShot(0, this, &TShowBibleStory::SetUpFrame);
}

void TShowBibleStory::SetUpFrame() {
  const QString line = lines_->value(frame_);
  const QString bitmap = UDPath + FrameBitmapName(line);
  // A picture that cannot be expanded or read leaves the picture empty; the
  // text still shows.
  const QString squashed = FramePictureName(line);
  // Emptied first, so that a failed expansion does not leave the previous frame's picture on show.
  picture_ = QPixmap();
  // The expanded bitmap is needed only until QPixmap has read it into memory, so it can be deleted
  // right after.
  if (ExpandFile(BibleLandPath + squashed, bitmap)) picture_ = QPixmap(bitmap);
  (void)QFile::remove(bitmap);
  // The reader is told in the picture's place; the story goes on.
  missingPicture_ = picture_.isNull() ? squashed : QString();
  FitPicture();
  text_->setPlainText(FrameText(line));
  text_->setFocus();
  text_->moveCursor(QTextCursor::Start);
  text_->verticalScrollBar()->setValue(0);
}

// Scales from the kept original on each call, so repeated resizing does not wear the picture down.
void TShowBibleStory::FitPicture() {
  if (picture_.isNull()) {
    image_->clear();
    if (!missingPicture_.isEmpty())
      image_->setText(QStringLiteral("The picture of this frame cannot be shown: ") + missingPicture_ +
                      QStringLiteral(" is missing or damaged."));
    return;
  }
  const QSize room = image_->contentsRect().size();
  const bool fits = picture_.width() <= room.width() && picture_.height() <= room.height();
  // A 640 by 480 picture in a room of 500 by 300 becomes 400 by 300. One that fits is not
  // enlarged, and an empty room takes the original, since scaling to it would give no picture.
  image_->setPixmap(fits || room.isEmpty()
                        ? picture_
                        : picture_.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TShowBibleStory::resizeEvent(QResizeEvent* event) {
  TForm::resizeEvent(event);
  FitPicture();
}

void TShowBibleStory::ShowNext() {
  // On the last frame accept ends the dialog, and control returns to CmdOKClick, which brings back
  // the list.
  if (frame_ >= last_) {
    accept();
    return;
  }
  ++frame_;
  SetUpFrame();
}

void TShowBibleStory::ShowPrevious() {
  if (frame_ <= first_) return;
  --frame_;
  SetUpFrame();
}

// Up and Down step through the frames instead of scrolling the text. A key taken here is set to 0;
// other keys, and these with a shift state, go on to the common form handler.
void TShowBibleStory::FormKeyDown(int& key, int shiftState) {
  if (shiftState == 0 && (key == kReturn || key == kPageDown || key == kDown)) {
    key = 0;
    ShowNext();
    return;
  }
  if (shiftState == 0 && (key == kPageUp || key == kUp)) {
    key = 0;
    ShowPrevious();
    return;
  }
  VBFormKeyDown(nullptr, exit_, help_, key, shiftState);
}
