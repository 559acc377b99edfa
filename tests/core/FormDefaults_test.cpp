#include "core/FormDefaults.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/Common.h"
#include "core/IoLib.h"
#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/VBForms.h"
#include "core/VCL_FM.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"
#include "tests/support/DialogFit.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(FormDefaults, HintLayout) {
  const QString sixty = QStringLiteral("Shows the verse in every version that you have chosen today.");
  ASSERT_EQ(sixty.size(), 60);
  const QString fifty = sixty.left(50);
  EXPECT_EQ(FmtHint(QStringLiteral("  Open the file|Opens a file ")), QStringLiteral("Open the file"));
  EXPECT_EQ(FmtHint(QStringLiteral("One\\nTwo")), QStringLiteral("One\nTwo"));
  EXPECT_EQ(FmtHint(fifty), fifty);
  const QString cut = FmtHint(sixty);
  EXPECT_TRUE(cut.startsWith(QLatin1Char('\n')));
  EXPECT_EQ(cut.count(QLatin1Char('\n')), 2);
  EXPECT_EQ(QString(cut).remove(QLatin1Char('\n')), sixty);
}

TEST(FormDefaults, HotKeysAreUniquePerPage) {
  THotKeys table;
  EXPECT_EQ(AddHotKey(table, QStringLiteral("&Save"), nullptr), QStringLiteral("&Save"));
  EXPECT_EQ(AddHotKey(table, QStringLiteral("Save"), nullptr), QStringLiteral("S&ave"));
  EXPECT_EQ(AddHotKey(table, QStringLiteral("Sa"), nullptr), QStringLiteral("Sa"));  // last letter never
  EXPECT_EQ(DeleteShortCutKey(QStringLiteral("S&ave &As")), QStringLiteral("Save As"));
  // Each page of a page control has its own keys.
  QTabWidget pages;
  auto* first = new QWidget;
  auto* second = new QWidget;
  pages.addTab(first, QStringLiteral("One"));
  pages.addTab(second, QStringLiteral("Two"));
  EXPECT_EQ(AddHotKey(table, QStringLiteral("Open"), first), QStringLiteral("&Open"));
  EXPECT_EQ(AddHotKey(table, QStringLiteral("Open"), second), QStringLiteral("&Open"));
  EXPECT_EQ(AddHotKey(table, QStringLiteral("Open"), second), QStringLiteral("O&pen"));
}

// The form's own buttons show with every page, so no page's control takes
// their keys, whichever is given its key first; a control in a group box or
// panel of a page counts on that page.
TEST(FormDefaults, HotKeysOfTheFormAreTakenOnEveryPageAndABoxCountsOnItsPage) {
  QWidget form;
  auto* pages = new QTabWidget(&form);
  auto* first = new QWidget;
  auto* second = new QWidget;
  pages->addTab(first, QStringLiteral("One"));
  pages->addTab(second, QStringLiteral("Two"));
  auto* box = new QGroupBox(second);
  THotKeys table;
  EXPECT_EQ(AddHotKey(table, QStringLiteral("Print"), first), QStringLiteral("&Print"));
  EXPECT_EQ(AddHotKey(table, QStringLiteral("Range"), box), QStringLiteral("&Range"));
  // The form's button avoids what either page took.
  EXPECT_EQ(AddHotKey(table, QStringLiteral("Preview"), &form), QStringLiteral("Pr&eview"));
  EXPECT_EQ(AddHotKey(table, QStringLiteral("Exit"), &form), QStringLiteral("E&xit"));
  // A page's control avoids the form's keys and its own page's, not the
  // other page's.
  EXPECT_EQ(AddHotKey(table, QStringLiteral("Exact"), box), QStringLiteral("Ex&act"));
  EXPECT_EQ(AddHotKey(table, QStringLiteral("Reverse"), first), QStringLiteral("&Reverse"));
  EXPECT_EQ(AddHotKey(table, QStringLiteral("Pages"), box), QStringLiteral("&Pages"));
}

TEST(FormDefaults, NextTabPageWrapsRound) {
  QTabWidget pages;
  for (int i = 0; i < 3; ++i) pages.addTab(new QWidget, QString::number(i));
  const struct {
    int start, key, shift;
    bool switched;
    int end;
  } cases[] = {{2, 9, 4, true, 0}, {0, 9, 4, true, 1},  {0, 9, 5, true, 2},
               {1, 9, 5, true, 0}, {1, 9, 0, false, 1}, {1, 13, 4, false, 1}};
  for (const auto& c : cases) {
    pages.setCurrentIndex(c.start);
    EXPECT_EQ(NextTabPage(&pages, c.key, c.shift), c.switched);
    EXPECT_EQ(pages.currentIndex(), c.end);
  }
}

class FormDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mdi.FButtonCaptions[bcCancel] = QStringLiteral("Cancel");
    mdi.FButtonCaptions[bcOK] = QStringLiteral("OK");
    InstallMdiLink(&mdi);
  }
  void TearDown() override { InstallMdiLink(nullptr); }
  TMdiLink mdi;
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam seam{&boxes};
  Platform::MemoryClipboard clipboard;
  Platform::ScopedClipboardSeam clipboardSeam{&clipboard};
};

TEST_F(FormDefaultsTest, ATestFormGetsTheCommonLook) {
  QWidget form(nullptr, Qt::Dialog);
  form.setObjectName(QStringLiteral("TestForm"));
  form.setWindowTitle(QStringLiteral("Form Defaults"));
  form.resize(200, 100);
  auto* nameLab = new TStaticText(QStringLiteral("Name:"), &form);
  nameLab->setObjectName(QStringLiteral("NameLab"));
  nameLab->setGeometry(8, 12, 60, 20);
  auto* name = new QLineEdit(&form);
  name->setObjectName(QStringLiteral("Name"));
  name->setGeometry(70, 10, 330, 12);
  name->setToolTip(QStringLiteral("The name of the desktop that you are about to create now|more"));
  nameLab->setBuddy(name);
  auto* newWindow = new QCheckBox(QStringLiteral("New window"), &form);
  newWindow->setGeometry(8, 40, 150, 20);
  auto* cancel = new QPushButton(QStringLiteral("x"), &form);
  cancel->setObjectName(QStringLiteral("CmdCANCEL"));  // recognised whatever its case
  cancel->setGeometry(240, 70, 75, 25);
  auto* ok = new QPushButton(QStringLiteral("x"), &form);
  ok->setObjectName(QStringLiteral("CmdOk"));
  ok->setGeometry(160, 70, 80, 25);

  SetFormDefaults(&form);

  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(255, 251, 240));
  EXPECT_EQ(nameLab->text(), QStringLiteral("&Name:"));
  EXPECT_EQ(newWindow->text(), QStringLiteral("N&ew window"));  // N is taken
  EXPECT_EQ(cancel->text(), QStringLiteral("&Cancel"));
  EXPECT_EQ(ok->text(), QStringLiteral("OK"));
  EXPECT_EQ(OkButtonWidth, 80);
  EXPECT_EQ(name->toolTip(),
            FmtHint(QStringLiteral("The name of the desktop that you are about to create now")));
  EXPECT_TRUE(name->toolTip().startsWith(QLatin1Char('\n')));
  EXPECT_GE(name->height(), QFontMetrics(name->font()).height() + 7);
  // The controls reach x = 400 with the leftmost at 8.
  EXPECT_GE(form.width(), 408);
  EXPECT_EQ(mdi.FFixedSizeForm, &form);
  EXPECT_TRUE(MenuHotKeys().contains(QLatin1Char('E')));

  const QString picture =
      TestSupport::OutputDir(QStringLiteral("core")) + QStringLiteral("/FormDefaults.png");
  EXPECT_TRUE(form.grab().save(picture)) << picture.toStdString();
}

// The reader must see which buttons and boxes cannot be used now: the
// standard text colour leaves the greyed look of disabled controls alone.
// A caption given its key by the walk never takes a letter that a control
// made after it has by its own text, nor the key of a standard button's
// caption: each control keeps a key of its own.
TEST_F(FormDefaultsTest, AGivenKeyIsNeverTakenByACaptionWalkedBeforeIt) {
  mdi.FButtonCaptions[bcCancel] = QStringLiteral("&Cancel");
  TForm form;
  form.setObjectName(QStringLiteral("GivenKeys"));
  auto* topics = new TStaticText(QStringLiteral("Topics to test:"), &form);
  topics->setBuddy(new QListWidget(&form));
  auto* parms = new TStaticText(QStringLiteral("Control parms:"), &form);
  parms->setBuddy(new QLineEdit(&form));
  auto* test = new QPushButton(QStringLiteral("&Test"), &form);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), &form);
  cancel->setObjectName(QStringLiteral("CmdCancel"));
  SetFormDefaults(&form);
  EXPECT_EQ(test->text(), QStringLiteral("&Test"));
  EXPECT_EQ(cancel->text(), QStringLiteral("&Cancel"));
  EXPECT_EQ(topics->text(), QStringLiteral("T&opics to test:"));
  EXPECT_EQ(parms->text(), QStringLiteral("Co&ntrol parms:"));
}

TEST_F(FormDefaultsTest, DisabledControlsStillLookDisabled) {
  QWidget form(nullptr, Qt::Dialog);
  form.setObjectName(QStringLiteral("TestForm"));
  auto* sort = new QPushButton(QStringLiteral("Sort"), &form);
  sort->setObjectName(QStringLiteral("CmdSort"));
  sort->setEnabled(false);
  auto* box = new QCheckBox(QStringLiteral("Double space"), &form);
  box->setEnabled(false);

  SetFormDefaults(&form);

  for (QWidget* control : {static_cast<QWidget*>(sort), static_cast<QWidget*>(box)}) {
    const QPalette palette = control->palette();
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text}) {
      EXPECT_NE(palette.color(QPalette::Disabled, role), palette.color(QPalette::Active, role))
          << control->metaObject()->className() << " role " << role;
    }
  }
}

TEST_F(FormDefaultsTest, OnlyTheFormSetUpLastKeepsItsSize) {
  QWidget first(nullptr, Qt::Dialog);
  first.setObjectName(QStringLiteral("First"));
  first.resize(300, 200);
  SetFormDefaults(&first);
  QWidget second(nullptr, Qt::Dialog);
  second.setObjectName(QStringLiteral("Second"));
  second.resize(320, 220);
  SetFormDefaults(&second);
  first.show();
  second.show();
  second.resize(500, 500);
  first.resize(500, 400);
  QCoreApplication::processEvents();
  EXPECT_EQ(second.size(), QSize(320, 220));
  EXPECT_EQ(first.size(), QSize(500, 400));
}

TEST_F(FormDefaultsTest, APlainLabelIsRefused) {
  QWidget form(nullptr, Qt::Dialog);
  form.setObjectName(QStringLiteral("Bad"));
  auto* label = new QLabel(QStringLiteral("plain"), &form);
  label->setObjectName(QStringLiteral("Label1"));
  try {
    SetFormDefaults(&form);
    FAIL() << "no SystemError";
  } catch (const SystemError& e) {
    EXPECT_TRUE(
        e.Message().startsWith(QStringLiteral("Common:SetFormDefaults1 - Label1 TLabel on Form Bad")));
  }
}

TEST_F(FormDefaultsTest, FormDomainGrowsWithTheControls) {
  QWidget form(nullptr, Qt::Dialog);
  form.resize(100, 50);
  TFormDomain domain;
  EXPECT_TRUE(domain.Empty());
  auto* a = new QWidget(&form);
  a->setGeometry(8, 10, 100, 20);
  auto* b = new QWidget(&form);
  b->setGeometry(300, 40, 100, 30);
  FindFormDomain(a, domain);
  FindFormDomain(b, domain);
  EXPECT_EQ(domain.left, 8);
  EXPECT_EQ(domain.right, 400);
  EXPECT_EQ(domain.bottom, 70);
  SetFormDomain(&form, nullptr, domain);
  EXPECT_EQ(form.width(), 408);
  EXPECT_EQ(form.height(), 70 + 10 + (form.frameGeometry().height() - form.height()));
}

// A form whose controls reach past a small screen (a netbook's, less its
// task bar) opens with its frame whole on the work area: its title bar in
// reach, not above the screen, and its bottom edge not under the panel; its
// contents scroll, so that its buttons can be reached.
TEST_F(FormDefaultsTest, AFormLargerThanTheScreenOpensWithItsFrameOnTheWorkArea) {
  const QRect area = ScreenWindow();
  auto* form = new TForm(nullptr);
  form->setObjectName(QStringLiteral("Tall"));
  form->setWindowTitle(QStringLiteral("Calendar of historical events"));
  auto* year = new QLineEdit(form);
  year->setObjectName(QStringLiteral("Year"));
  year->setGeometry(12, 10, 100, 24);
  auto* ok = new QPushButton(QStringLiteral("OK"), form);
  ok->setObjectName(QStringLiteral("CmdOk"));
  ok->setGeometry(area.width() + 100, area.height() + 100, 95, 25);
  SetFormDefaults(form);

  QRect frame, inside;
  bool okInReach = false;
  TestSupport::WhenModal([&](QWidget* modal) {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    frame = modal->frameGeometry();
    inside = modal->geometry();
    // The reader tabs from the first box to the button.
    year->setFocus();
    TestSupport::PressKey(year, Qt::Key_Tab);
    QCoreApplication::processEvents();
    okInReach = ok->hasFocus() && modal->rect().contains(QRect(ok->mapTo(modal, QPoint()), ok->size()));
    static_cast<QDialog*>(modal)->reject();
  });
  (void)ShowForm(form);

  ASSERT_FALSE(frame.isEmpty()) << "the form never showed";
  EXPECT_TRUE(area.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width()
                                    << "x" << frame.height() << " on a work area of " << area.width() << "x"
                                    << area.height();
  // Still about as large as the work area (a frame not known before the
  // form shows is estimated).
  EXPECT_GE(inside.height(), area.height() * 9 / 10);
  EXPECT_GE(inside.width(), area.width() * 9 / 10);
  EXPECT_TRUE(okInReach) << "the OK button cannot be brought into the form";
}

// A dialog with an owner that its layout places, filled after the common
// set-up as dialogs are: it must open at the size its contents ask for, with
// every tab, list item and caption readable, not at the stand-in size it had
// while it was set up.
TEST_F(FormDefaultsTest, ALaidOutDialogWithAnOwnerOpensAtTheSizeItsContentsAsk) {
  QWidget owner;
  auto* form = new TForm(&owner);
  form->setObjectName(QStringLiteral("LaidOut"));
  form->setWindowTitle(QStringLiteral("Restore Backups"));
  auto* layout = new QVBoxLayout(form);
  auto* pages = new QTabWidget(form);
  for (const char* tab : {"Output Options", "Printer Options", "Versions", "Notes", "Greek"})
    pages->addTab(new QWidget(pages), QLatin1String(tab));
  layout->addWidget(pages);
  auto* folder = new QComboBox(form);
  folder->setEditable(true);
  layout->addWidget(folder);
  auto* titles = new QListWidget(form);
  titles->setObjectName(QStringLiteral("TitleBox"));
  layout->addWidget(titles);
  auto* buttons = new QHBoxLayout;
  auto* setRange = new QPushButton(QStringLiteral("Set Range of Verses"), form);
  setRange->setObjectName(QStringLiteral("CmdSetRange"));
  buttons->addWidget(setRange);
  layout->addLayout(buttons);
  const int captionSize = std::max(Opt.standardFontSize, 10);

  SetFormDefaults(form);
  folder->setCurrentText(QStringLiteral("/home/reader/Documents/Lumvera Bible/Backups/"));
  titles->addItem(QStringLiteral("ScofXref - Cross References of the Scofield Reference Notes (1917)"));

  QStringList cut{QStringLiteral("the form never showed")};
  int tabRoom = 0;
  int fontSize = 0;
  QSize kept;
  TestSupport::WhenModal([&](QWidget* modal) {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    cut = TestSupport::CutContents(modal);
    tabRoom = pages->tabBar()->width() - pages->tabBar()->sizeHint().width();
    fontSize = setRange->font().pointSize();
    kept = QSize(mdi.FFixedSizeWidth, mdi.FFixedSizeHeight);
    EXPECT_EQ(kept, modal->size()) << "the form is held at another size than it shows";
    // Where the set-up centres a form of the size it opened at.
    EXPECT_EQ(modal->pos(), CentreFormPosition(modal->size(), QRect(0, 0, ScreenWidth(), ScreenHeight())))
        << "the form did not grow about its middle";
    static_cast<QDialog*>(modal)->reject();
  });
  (void)ShowForm(form);

  EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
  EXPECT_GE(tabRoom, 0) << "the tab row scrolls";
  EXPECT_EQ(fontSize, captionSize) << "a caption its layout makes room for was shrunk";
}

// A form that places its controls by hand: a list that grows to show its
// widest item pushes the controls right of it along and the form grows with
// them, so that nothing is covered and nothing falls off the form; a control
// below the lists stays where it was put.
TEST_F(FormDefaultsTest, AListThatGrowsInAHandPlacedFormCoversNothing) {
  QWidget owner;
  auto* form = new TForm(&owner);
  form->setObjectName(QStringLiteral("HandPlaced"));
  auto* from = new QListWidget(form);
  from->setObjectName(QStringLiteral("From"));
  from->setGeometry(12, 28, 220, 120);
  auto* to = new QListWidget(form);
  to->setObjectName(QStringLiteral("To"));
  to->setGeometry(244, 28, 220, 120);
  auto* ok = new QPushButton(QStringLiteral("OK"), form);
  ok->setGeometry(476, 28, 75, 25);
  auto* below = new QCheckBox(QStringLiteral("Search several modules"), form);
  below->setGeometry(12, 160, 200, 22);
  auto* help = new QPushButton(QStringLiteral("Help"), form);
  help->setGeometry(300, 160, 75, 25);
  form->resize(563, 200);
  SetFormDefaults(form);
  from->addItem(QStringLiteral("WEBA - World English Bible (deuterocanonical books)"));
  to->addItem(QStringLiteral("MHCC - Concise Commentary on the Whole Bible"));

  QStringList problems{QStringLiteral("the form never showed")};
  QPoint helpPlace;
  TestSupport::WhenModal([&](QWidget* modal) {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    problems = TestSupport::CutContents(modal);
    const QList<QWidget*> children = modal->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const QWidget* a : children) {
      if (!modal->rect().contains(a->geometry()))
        problems << a->metaObject()->className() + a->objectName() + QStringLiteral(" lies outside the form");
      for (const QWidget* b : children) {
        if (a < b && a->geometry().intersects(b->geometry()))
          problems << QStringLiteral("%1 and %2 overlap")
                          .arg(a->metaObject()->className() + a->objectName(),
                               b->metaObject()->className() + b->objectName());
      }
    }
    helpPlace = help->pos();
    static_cast<QDialog*>(modal)->reject();
  });
  (void)ShowForm(form);
  EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(helpPlace, QPoint(300, 160)) << "a button below the lists stays where it was put";
}

// On a page placed by hand a list grows for its widest item only into the
// room beside it: never past the page, which would cut it off, nor over the
// button right of it.
TEST_F(FormDefaultsTest, AListThatGrowsOnAHandPlacedPageStaysOnItsPage) {
  QWidget owner;
  auto* form = new TForm(&owner);
  form->setObjectName(QStringLiteral("HandPlacedPages"));
  auto* pages = new QTabWidget(form);
  pages->setGeometry(8, 8, 400, 220);
  auto* page = new QWidget;
  pages->addTab(page, QStringLiteral("Description"));
  auto* names = new QListWidget(page);
  names->setGeometry(8, 8, 160, 150);
  auto* button = new QPushButton(QStringLiteral("Rename"), page);
  button->setGeometry(180, 8, 80, 25);
  auto* categories = new QListWidget(page);
  categories->setGeometry(270, 40, 110, 140);
  form->resize(416, 240);
  SetFormDefaults(form);
  names->addItem(QStringLiteral("ScofXref - Cross References of the Scofield Reference Notes (1917)"));
  categories->addItem(QStringLiteral("Cross References of the Scofield Reference Notes (1917)"));

  QStringList past{QStringLiteral("the form never showed")};
  int namesRight = 0;
  TestSupport::WhenModal([&](QWidget* modal) {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    past = TestSupport::ControlsPastTheirPage(*modal);
    namesRight = names->geometry().right();
    static_cast<QDialog*>(modal)->reject();
  });
  (void)ShowForm(form);
  EXPECT_TRUE(past.isEmpty()) << past.join(QLatin1Char('\n')).toStdString();
  EXPECT_LT(namesRight, 180) << "the list covers the button right of it";
  EXPECT_GT(namesRight, 168) << "the list did not grow into the room it had";
}

// A form that gave itself a size keeps it, but grows where its layout's tab
// row needs more room than that.
TEST_F(FormDefaultsTest, ALaidOutTabRowShowsEveryTab) {
  QWidget owner;
  QDialog form(&owner);
  form.setObjectName(QStringLiteral("TabRow"));
  auto* layout = new QVBoxLayout(&form);
  auto* tabs = new QTabBar(&form);
  for (const char* tab : {"Load", "Create", "Daily", "Lock/Unlock", "Delete", "Rename", "Save As", "Modify"})
    tabs->addTab(QLatin1String(tab));
  layout->addWidget(tabs);
  layout->addWidget(new QListWidget(&form));
  form.resize(300, 400);

  SetFormDefaults(&form);
  form.show();
  QCoreApplication::processEvents();

  EXPECT_GE(tabs->width(), tabs->sizeHint().width()) << "the tab row scrolls";
  EXPECT_GE(form.height(), 400);
}

}  // namespace
