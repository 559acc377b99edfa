// A reader's work in the richer dialogs, walked on a real X server with a
// window manager and with real keys and clicks only, as the other journeys
// are: a larger text size and a background colour chosen in Customise, the
// desktop saved under a name of the reader's own and loaded back, a module
// backed up and restored, and an author's own Bible built in System Tools.
// The questions and messages each task brings are answered as a reader
// answers them; any other box fails the task.
#include <gtest/gtest.h>
#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QToolButton>

#include "compiler/Compile.h"
#include "compiler/SelectTool.h"
#include "compiler/SystemToolsForm.h"
#include "core/QelTypes.h"
#include "editor/BasicEdGui.h"
#include "editor/CreateNotes.h"
#include "editor/CreateNotesRtns.h"
#include "install/BackupForm.h"
#include "install/RestoreForm.h"
#include "modules/DLLNotes.h"
#include "shell/Custom.h"
#include "shell/Desktop.h"
#include "shell/ToolBar.h"
#include "shell/ToolBarArea.h"
#include "tests/shell/JourneyFixture.h"
#include "tests/support/TestSupport.h"

namespace {

class DialogJourney : public Journey {
 protected:
  // A click on a list's row that holds the text; false when none does.
  static bool ClickRow(QListWidget* list, const QString& text) {
    const int row = RowWith(*list, text);
    if (row < 0) {
      QStringList rows;
      for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
      ADD_FAILURE() << "no row holds " << text.toStdString() << ": "
                    << rows.join(QStringLiteral(" | ")).toStdString();
      return false;
    }
    list->scrollToItem(list->item(row));
    // Near the row's left end: a long title runs on beyond the list's edge.
    const QRect at = list->visualItemRect(list->item(row));
    return X11::Click(list->viewport(), QPoint(at.left() + 12, at.center().y())) &&
           X11::WaitFor([&] { return list->currentRow() == row && list->item(row)->isSelected(); }, 5000);
  }
  // Escape in a dialog once the boxes above it are answered, unless it has
  // closed by then. On a busy machine the window manager can hand the keys
  // back to the dialog after its box some time after Qt sees it active, and
  // an Escape sent meanwhile goes elsewhere: so Escape goes only once the
  // window manager too has the dialog active, and again while it stays open.
  static void LeaveWithEscape(const QPointer<QWidget>& dialog) {
    QElapsedTimer asked;
    QElapsedTimer sent;
    (void)X11::WaitFor(
        [&] {
          if (dialog.isNull() || !dialog->isVisible()) return true;
          if (QApplication::activeModalWidget() != dialog) return false;
          if (X11::ActiveWindow() != dialog->winId()) {
            if (!asked.isValid() || asked.hasExpired(500)) {
              dialog->activateWindow();
              asked.start();
            }
            return false;
          }
          if (!sent.isValid() || sent.hasExpired(4000)) {
            (void)X11::Key(QStringLiteral("Escape"));
            sent.start();
          }
          return false;
        },
        20000);
  }
  // The colour the screen shows at a point of a widget.
  static QColor ScreenColour(QWidget* widget, QPoint at) {
    const QPoint global = widget->mapToGlobal(at);
    const QImage shot = widget->screen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage();
    return shot.isNull() ? QColor() : shot.pixelColor(0, 0);
  }
};

// Customise: on the Fonts page the reader picks the display font's size in
// the font box, on the Colours page a background for passage windows in the
// colour box, and OK; asked whether to make a desktop of their own first,
// the reader says No. The passage window shows the larger text on the new
// background.
TEST_F(DialogJourney, ChangeTheFontSizeAndABackgroundColourInCustomise) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  TRichBox& text = *passage->MWPBox;
  const auto third = [&text] { return ThirdVerseTop(text); };
  const int before = third();
  ASSERT_GT(before, 0);
  int size = 0;
  const QColor colour(0xE0, 0xF0, 0xC8);
  bool walked = false;
  bool fontBoxWalked = false;
  bool colourBoxWalked = false;
  bool fontChosen = false;
  bool colourChosen = false;
  InDialog<TCustomise>(
      [&](TCustomise& customise) {
        fontBoxWalked = InDisplayFontBox(customise, [&](QFontDialog& font) {
          // The first size offered at least four points above the present one.
          size = ClickFontSize(font, [](int offered) { return offered >= Opt.fontSize + 4; });
          fontChosen = size != 0;
          (void)X11::Key(QStringLiteral("Return"));
        });
        colourBoxWalked = InBackgroundColourBox(
            customise,
            [&](QColorDialog& box) {
              colourChosen = TypeColour(box, colour);
              (void)X11::Key(QStringLiteral("Return"));
            },
            passage->WindowClass);
        auto* ok = customise.Control<QPushButton>("CmdOK");
        (void)X11::Click(ok, ok->rect().center());
      },
      walked);
  boxes_.Expect(QStringLiteral("You are using the default desktop."), QStringLiteral("Escape"));
  ChooseFromMenu(QStringLiteral("ToolsCustomise"));
  ASSERT_TRUE(CameAndWent(walked, "Customise"));
  EXPECT_TRUE(fontBoxWalked) << "the Fonts page's Select Font opened no font box";
  EXPECT_TRUE(colourBoxWalked) << "the Colours page's Background opened no colour box";
  EXPECT_TRUE(fontChosen) << "the font box did not take the size";
  EXPECT_TRUE(colourChosen) << "the colour box did not take the colour";
  EXPECT_EQ(Opt.fontSize, size);
  EXPECT_TRUE(X11::WaitFor([&] { return third() > before; })) << "the text on the screen did not grow";
  const TColour wanted = RgbColour(colour.red(), colour.green(), colour.blue());
  EXPECT_EQ(Opt.backgroundColour[passage->WindowClass], static_cast<int32_t>(wanted));
  // The right edge of the text shows the background between the lines.
  QWidget* viewport = text.viewport();
  QStringList shown;
  EXPECT_TRUE(X11::WaitFor([&] {
    shown.clear();
    for (int step = 1; step <= 5; ++step) {
      const QColor at = ScreenColour(viewport, QPoint(viewport->width() - 3, viewport->height() * step / 6));
      if (at == colour) return true;
      shown << at.name();
    }
    return false;
  })) << "the screen shows "
      << shown.join(QStringLiteral(", ")).toStdString();
}

// View > Desktop: the reader saves the desktop, with the passage at John
// 3:16, under a name of their own, goes to the default desktop, reads
// elsewhere there, and loads their desktop back: the passage is at John 3:16
// again.
// The reader right-clicks the free part of the tool bar, gives the new
// button the Calendar and the arrow picture, and confirms; the button runs
// the Calendar. After closing the program and starting it again the button
// is there with its picture.
TEST_F(DialogJourney, AddAToolBarButtonAndFindItWithItsPictureAfterARestart) {
  // The pictures the build makes for the program folder.
  const QDir pictures(QFileInfo(QStringLiteral(QEL_PROGRAM)).absolutePath() + QStringLiteral("/Icons"));
  ASSERT_TRUE(pictures.exists(QStringLiteral("ArrowRt.Png")));
  ASSERT_TRUE(QDir().mkpath(program_ + QStringLiteral("Icons")));
  for (const QString& file : pictures.entryList(QDir::Files))
    ASSERT_TRUE(QFile::copy(pictures.filePath(file), program_ + QStringLiteral("Icons/") + file));
  ASSERT_NE(Begin(), nullptr);
  TToolBarArea* bar = main_->ToolBar();
  const int added = bar->ButtonCount();
  const QToolButton* last = bar->Button(added - 1);
  // Right of fifteen button widths and left of the fixed buttons.
  const QPoint free(15 * last->width() + 30, last->geometry().center().y());
  ASSERT_LT(free.x(), bar->FixedButton(QStringLiteral("CmdResetProgram"))->x());
  bool walked = false;
  bool chosen = false;
  InDialog<TToolBar>(
      [&](TToolBar& dialog) {
        auto* commands = dialog.findChild<QListWidget*>(QStringLiteral("MenuList"));
        auto* icons = dialog.findChild<QListWidget*>(QStringLiteral("ButtonIcons"));
        const auto click = [](QListWidget* list, const QString& text) {
          const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
          if (found.isEmpty()) return false;
          list->scrollToItem(found.first());
          const QRect at = list->visualItemRect(found.first());
          return X11::Click(list->viewport(), QPoint(at.left() + 12, at.center().y())) &&
                 X11::WaitFor([&] { return list->currentItem() == found.first(); }, 5000);
        };
        chosen = click(commands, QStringLiteral("Calendar")) && click(icons, QStringLiteral("ArrowRt"));
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("CmdOK"));
        (void)X11::Click(ok, ok->rect().center());
      },
      walked);
  boxes_.Expect(QStringLiteral("Give this tool bar button a new command?"), QStringLiteral("Return"));
  ASSERT_TRUE(X11::Click(main_->ToolBarArea(), free, 3));
  ASSERT_TRUE(CameAndWent(walked, "Configure Button"));
  ASSERT_TRUE(chosen) << "the Calendar or the arrow picture was not offered";
  ASSERT_EQ(bar->ButtonCount(), added + 1);
  EXPECT_EQ(main_->FButtons[static_cast<size_t>(added)].command, miToolsCalendar);
  EXPECT_FALSE(bar->Button(added)->icon().isNull());

  ClickTheCloseButton(*main_);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Ended()) << "the close button did not end the program";
  ASSERT_NE(Begin(), nullptr);
  bar = main_->ToolBar();
  ASSERT_EQ(bar->ButtonCount(), added + 1) << "the added button did not come back";
  EXPECT_EQ(main_->FButtons[static_cast<size_t>(added)].command, miToolsCalendar);
  EXPECT_FALSE(bar->Button(added)->icon().isNull()) << "the button came back without its picture";
  EXPECT_TRUE(bar->Button(added)->text().isEmpty()) << bar->Button(added)->text().toStdString();
}

TEST_F(DialogJourney, SaveTheDesktopUnderANewNameAndLoadItBack) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  const QString start = main_->FDesktopTitle;
  GoTo(*passage, QStringLiteral("John 3:16"));
  if (HasFatalFailure()) return;
  const QString name = QStringLiteral("Evening Study");
  bool walked = false;
  bool named = false;
  InDialog<TDeskTops>(
      [&](TDeskTops& desktops) {
        if (!TurnPages([&] { return desktops.Page(); }, TDeskTops::pgSaveAs, 8)) return;
        QLineEdit* field = desktops.NewDeskTopName();
        if (!X11::WaitFor([&] { return field->isVisible() && field->hasFocus(); }, 5000)) return;
        (void)X11::TypeText(name);
        named = X11::WaitFor([&] { return field->text() == name; }, 5000);
        (void)X11::Key(QStringLiteral("Return"));
      },
      walked);
  ChooseFromMenu(QStringLiteral("DeskTopLoad"));
  ASSERT_TRUE(CameAndWent(walked, "the desktop dialog"));
  ASSERT_TRUE(named) << "the Save As page took no name";
  EXPECT_EQ(main_->FDesktopTitle, name);
  ASSERT_TRUE(QFile::exists(GetDeskTopPath(name)));

  // Another desktop, read elsewhere, then the reader's own again from the
  // Load page.
  const auto load = [&](const QString& title) {
    bool chosen = false;
    InDialog<TDeskTops>(
        [&](TDeskTops& desktops) {
          if (desktops.Page() != TDeskTops::pgLoad) return;
          chosen = ClickRow(desktops.DeskTopList(), title);
          (void)X11::Key(QStringLiteral("Return"));
        },
        walked);
    ChooseFromMenu(QStringLiteral("DeskTopLoad"));
    EXPECT_TRUE(CameAndWent(walked, "the desktop dialog"));
    EXPECT_TRUE(chosen) << "the Load page does not list " << title.toStdString();
    EXPECT_TRUE(X11::WaitFor([&] { return main_->FDesktopTitle == title; }))
        << main_->FDesktopTitle.toStdString();
  };
  load(start);
  passage = NewTextWindow(ctVSN);
  ASSERT_NE(passage, nullptr);
  EXPECT_NE(passage->CurrentVerse(), kJohn3v16);
  GoTo(*passage, QStringLiteral("Romans 5:1"));
  if (HasFatalFailure()) return;
  load(name);
  EXPECT_TRUE(X11::WaitFor([&] {
    TMdiChild* window = TextWindow(ctVSN);
    return window != nullptr && window->CurrentVerse() == kJohn3v16;
  })) << "the reader's desktop did not come back at John 3:16";
}

// Tools > User Material Tools > Create User Material: an author names a new
// set of notes "Nave", as the topical Bible is named, and presses Enter. The
// name is refused as one another module has, the dialog stays for another
// name, and Escape leaves it; the topical Bible is still the library's.
TEST_F(DialogJourney, ANewNoteSetNamedLikeTheTopicalBibleIsRefused) {
  AddTopicsAndCommentary();
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  QString nave;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    ASSERT_TRUE(BibleCtl->FindActiveModule(QStringLiteral("Nave")));
    nave = BibleCtl->GetModulePath();
  }
  boxes_.Expect(QStringLiteral("The name is already used by another module"));
  bool walked = false, typed = false, stayed = false;
  InDialog<TCreateNotes>(
      [&](TCreateNotes& create) {
        (void)X11::WaitFor([&] { return create.NoteName->hasFocus(); }, 5000);
        (void)X11::TypeText(QStringLiteral("Nave"));
        typed = X11::WaitFor([&] { return create.NoteName->currentText() == QLatin1String("Nave"); }, 5000);
        (void)X11::Key(QStringLiteral("Return"));
        QPointer<QWidget> dialog(&create);
        stayed = X11::WaitFor(
            [&] { return boxes_.shown.size() == 1 && QApplication::activeModalWidget() == dialog; }, 20000);
        LeaveWithEscape(dialog);
      },
      walked);
  ChooseFromMenu(QStringLiteral("ToolsCreateUserMaterial"));
  ASSERT_TRUE(CameAndWent(walked, "Create User Material"));
  EXPECT_TRUE(typed) << "the name box did not take the name";
  EXPECT_TRUE(stayed) << "the dialog did not stay for another name";
  ScopedCatalogueCursor cursor(BibleCtl.get());
  ASSERT_TRUE(BibleCtl->FindActiveModule(QStringLiteral("Nave")));
  EXPECT_EQ(BibleCtl->GetModulePath(), nave);
  EXPECT_EQ(BibleCtl->GetModuleDBCode(), BibleCtlFormat::kDbCompiled);
  EXPECT_FALSE(QFile::exists(user_ + QStringLiteral("Nave00")));
}

// Tools > User Material Tools > Edit Tools > Compile Module: the author
// compiles a small set of study notes; it is too small to become a module,
// and the compiler's listing opens in an editor that says why. The editor
// comes to the front without a box about its file, which the program has
// set aside once shown, and Save and exit closes it.
TEST_F(DialogJourney, ACompiledNoteSetsListingIsReadWithoutABox) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  TNoteSetChoices choices;
  choices.name = QStringLiteral("Study");
  choices.kindRow = UserMaterialTypeRow(mcNotes);
  choices.notePath = user_;
  choices.title = QStringLiteral("Study notes");
  choices.author = QStringLiteral("Unknown");
  choices.radix = DefaultRadix(mcNotes);
  TNoteControl record;
  InitNotesCtl(record);
  QString modulePath;
  ASSERT_EQ(CreateNoteSet(record, choices, modulePath, {}), TNoteSetOutcome::Created);
  TNotePtr study = -1;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    ASSERT_TRUE(BibleCtl->FindActiveModule(QStringLiteral("Study")));
    study = BibleCtl->GetModuleNotePtr();
  }
  QStringList note = {QStringLiteral("God so loved the world that he gave.")};
  ASSERT_TRUE(NoteTextWrite(NTS, study, kJohn3v16, note, QString(), false, true));

  bool walked = false, chosen = false;
  InDialog<TCompileModule>(
      [&](TCompileModule& compile) {
        chosen = ClickRow(compile.ModuleName(), QStringLiteral("Study"));
        (void)X11::Key(QStringLiteral("Return"));
      },
      walked);
  ChooseFromMenu(QStringLiteral("EditCompileModule"));
  ASSERT_TRUE(CameAndWent(walked, "Compile Module", nullptr, 120000));
  ASSERT_TRUE(chosen) << "the list does not offer the study notes";
  QPointer<TBasicEditor> listing;
  ASSERT_TRUE(X11::WaitFor([&] {
    for (const QPointer<TBasicEditor>& editor : BasicEditors()) {
      if (editor && editor->WorkSpace.FileName.endsWith(QLatin1String("Tools.Txt"))) listing = editor;
    }
    return listing && listing->isActiveWindow();
  })) << "no editor shows the listing";
  EXPECT_TRUE(listing->Text().contains(QStringLiteral("NOT COMPILED"))) << listing->Text().toStdString();
  // The look at the listing's file comes as the editor takes the front.
  (void)X11::WaitFor([] { return false; }, 1500);
  EXPECT_TRUE(boxes_.refused.empty()) << boxes_.unexpected.join(QLatin1Char('|')).toStdString();
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+z")));
  EXPECT_TRUE(X11::WaitFor([&] { return listing.isNull() || !listing->isVisible(); })) << "the editor stayed";
}

// Tools > Backup writes a module's archive and says where; Tools > Restore
// asks before it replaces the installed module, and on Yes restores it and
// says so.
TEST_F(DialogJourney, BackUpAModuleAndRestoreIt) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  const QString module = QStringLiteral("StrongsG");
  bool chosen = false;
  bool walked = false;
  InDialog<TBackup>(
      [&](TBackup& backup) {
        chosen = ClickRow(backup.NoteNames(), module);
        if (chosen) chosen = X11::WaitFor([&] { return backup.CmdOK()->isEnabled(); }, 5000);
        const QPointer<QWidget> open(&backup);
        ClickButton(backup.CmdOK());
        // The archive is written and told; the reader leaves.
        (void)X11::WaitFor([&] { return boxes_.shown.size() == 1; }, 60000);
        LeaveWithEscape(open);
      },
      walked);
  boxes_.Expect(QStringLiteral("StrongsG.801"));
  ChooseFromMenu(QStringLiteral("ToolsBackup"));
  ASSERT_TRUE(CameAndWent(walked, "Backup"));
  ASSERT_TRUE(chosen) << "the module was not offered";
  ASSERT_TRUE(QFile::exists(user_ + QStringLiteral("Backups/StrongsG.801")));

  // A file of the installed module goes missing; the restore brings it back.
  QString folder;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    ASSERT_TRUE(BibleCtl->FindModule(module));
    folder = QDir(BibleCtl->GetModulePath()).absolutePath() + QLatin1Char('/');
  }
  const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
  ASSERT_FALSE(files.isEmpty()) << folder.toStdString();
  ASSERT_TRUE(QFile::remove(folder + files.first()));
  chosen = false;
  InDialog<TRestr>(
      [&](TRestr& restore) {
        chosen = ClickRow(restore.TitleBox(), module);
        if (chosen) chosen = X11::WaitFor([&] { return restore.CmdOK()->isEnabled(); }, 5000);
        const QPointer<QWidget> open(&restore);
        ClickButton(restore.CmdOK());
        (void)X11::WaitFor([&] { return boxes_.shown.size() == 3; }, 60000);
        LeaveWithEscape(open);
      },
      walked);
  boxes_.Expect(QStringLiteral("Replace it with the backup?"));
  boxes_.Expect(QStringLiteral("is restored."));
  ChooseFromMenu(QStringLiteral("ToolsRestore"));
  ASSERT_TRUE(CameAndWent(walked, "Restore"));
  ASSERT_TRUE(chosen) << "the backup was not listed";
  EXPECT_TRUE(QFile::exists(folder + files.first())) << "the module was not restored";
}

// The author's road: System Tools is offered at the developer level on the
// developer's own machine, and the start says it is. The program folder
// has its tool bar icons, whose absence the developer level reports.
class AuthorJourney : public DialogJourney {
 protected:
  void SetUp() override {
    DialogJourney::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    QString output;
    ASSERT_EQ(TestSupport::RunProgram(TestSupport::QelIconsProgram(), {program_ + QStringLiteral("Icons")},
                                      60000, output),
              0)
        << output.toStdString();
    qputenv("QEL_DEVELOPER", "1");
    ASSERT_TRUE(QDir().mkpath(user_));
    ASSERT_TRUE(TestSupport::WriteAll(user_ + QStringLiteral("MyComputer.Id"), ""));
    boxes_.Expect(QStringLiteral("System Tools Activated."));
  }
  void TearDown() override {
    DialogJourney::TearDown();
    qunsetenv("QEL_DEVELOPER");
    SetDeveloperSetting(false);
  }

  // A Bible of one book, Obadiah with its Strong's numbers (a module needs
  // some hundreds of words), in a folder of its own: its definition, its
  // book list, its introduction and the book, whose verses are `verses`.
  QString WriteObadiah(const QString& folder, const QStringList& verses) const {
    const QString path = root_ + folder + QLatin1Char('/');
    EXPECT_TRUE(QDir().mkpath(path));
    EXPECT_TRUE(
        TestSupport::WriteAll(path + QStringLiteral("Tiny.Def"),
                              "ModuleShortTitle Tiny\r\n"
                              "ModuleTitle \"Obadiah Alone\"\r\n"
                              "ModuleCode NonStdBible\r\n"
                              "LanguageCode ENG\r\n"
                              "ModuleOwner PD\r\n"
                              "StrongsBase 0\r\n"
                              "NumberOfBooks 1 NumberOfChapters 1 NumberOfVerses 21 FirstNTVerse 22\r\n"
                              "DefineContents\r\n"
                              "Obadiah Ob 1 21\r\n"
                              "21\r\n"));
    EXPECT_TRUE(TestSupport::WriteAll(path + QStringLiteral("Books.Inp"), "Ob\r\n"));
    EXPECT_TRUE(TestSupport::WriteAll(path + QStringLiteral("Copyrite.Dat"), "Public domain.\r\n"));
    EXPECT_TRUE(TestSupport::WriteAll(path + QStringLiteral("Ob"), (verses.join("\r\n") + "\r\n").toUtf8()));
    return path;
  }

  // A box of the dialog filled as a reader fills it: its label's hot key,
  // everything selected, the text typed. True once the box holds the text.
  static bool FillIn(QComboBox* box, const QString& hotKey, const QString& text) {
    return X11::Key(hotKey) && X11::WaitFor([box] { return box->hasFocus(); }, 5000) &&
           X11::Key(QStringLiteral("ctrl+a")) && X11::TypeText(text) &&
           X11::WaitFor([&] { return box->currentText() == text; }, 5000);
  }
  // The last line of the dialog's log, without its time of day.
  static QString LastLogLine(TSystemToolsForm& tools) {
    QString line = tools.SystemLog()->toPlainText().split(QLatin1Char('\n')).last().trimmed();
    static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d "));
    return line.remove(time);
  }
};

// Tools > User Material Tools > System Tools: the author picks Build Module,
// types the source, destination and module name into the boxes and presses
// Enter; the log ends with "Process Completed" and the library holds the new
// Bible. A source with a verse beyond its chapter then fails, and the log
// says so and why.
TEST_F(AuthorJourney, BuildABibleInSystemToolsAndSeeABadVerseFail) {
  const QStringList verses =
      QString::fromUtf8(
          TestSupport::ReadAll(TestSupport::SourceDir() + QStringLiteral("/tests/compiler/fixtures/KJV3/Ob")))
          .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(verses.size(), 21);
  ASSERT_TRUE(verses[2].startsWith(QLatin1String("1:3 ")));
  const QString good = WriteObadiah(QStringLiteral("Good"), verses);
  QStringList wrong = verses;
  wrong[2].replace(0, 3, QStringLiteral("1:30"));
  const QString bad = WriteObadiah(QStringLiteral("Bad"), wrong);
  const QString module = root_ + QStringLiteral("Tiny/");
  ASSERT_TRUE(QDir().mkpath(module));
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);

  bool picked = false, selectWalked = false, toolsWalked = false;
  bool filled = false, refilled = false;
  QString caption, built, failed, builtScreen;
  QStringList failedScreen;
  const auto run = [](TSystemToolsForm& tools, const QString& outcome) {
    (void)X11::Key(QStringLiteral("Return"));
    (void)X11::WaitFor([&] { return tools.CmdOK()->isEnabled() && LastLogLine(tools).contains(outcome); });
    return LastLogLine(tools);
  };
  InDialog<TSelectTool>(
      [&](TSelectTool& select) {
        // The list opens on Compile Notes; Build Module is its first tool.
        (void)X11::WaitFor([&] { return select.ToolList()->hasFocus(); }, 5000);
        (void)X11::Key(QStringLiteral("Home"));
        picked = X11::WaitFor(
            [&] {
              return select.ToolList()->currentItem() != nullptr &&
                     select.ToolList()->currentItem()->text() == QLatin1String("1 Build Module");
            },
            5000);
        InDialog<TSystemToolsForm>(
            [&](TSystemToolsForm& tools) {
              caption = tools.windowTitle();
              filled = FillIn(tools.SourcePath(), QStringLiteral("alt+s"), good) &&
                       FillIn(tools.DestinationPath(), QStringLiteral("alt+d"), module) &&
                       FillIn(tools.ControlParms(), QStringLiteral("alt+p"), QStringLiteral("Tiny")) &&
                       FillIn(tools.ControlPath(), QStringLiteral("alt+f"), good);
              if (!filled) return;
              built = run(tools, QStringLiteral("Process Completed"));
              builtScreen = tools.SystemLog()->toPlainText();
              refilled = FillIn(tools.SourcePath(), QStringLiteral("alt+s"), bad) &&
                         FillIn(tools.ControlPath(), QStringLiteral("alt+f"), bad);
              if (!refilled) return;
              failed = run(tools, QStringLiteral("Module NOT COMPILED"));
              for (const QString& line : tools.SystemLog()->toPlainText().split(QLatin1Char('\n')))
                failedScreen << line.trimmed();
              ClickButton(tools.CmdExit());
            },
            toolsWalked, &select);
        (void)X11::Key(QStringLiteral("Return"));
      },
      selectWalked);
  ChooseFromMenu(QStringLiteral("ToolsSystemTools"));
  ASSERT_TRUE(CameAndWent(selectWalked, "Select Tool"));
  ASSERT_TRUE(CameAndWent(toolsWalked, "System Tools"));
  ASSERT_TRUE(picked) << "Home did not reach Build Module";
  EXPECT_EQ(caption, QStringLiteral("System Tools - Build Module"));
  ASSERT_TRUE(filled) << "the boxes did not take the author's typing";
  EXPECT_EQ(built, QStringLiteral("Process Completed")) << builtScreen.toStdString();
  EXPECT_TRUE(QFileInfo(module + QStringLiteral("Text.Dat")).size() > 0);
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    EXPECT_TRUE(BibleCtl->FindModule(QStringLiteral("Tiny"))) << "the library does not hold the new Bible";
  }
  ASSERT_TRUE(refilled) << "the source box did not take the second source";
  EXPECT_EQ(failed, QStringLiteral("Module NOT COMPILED"))
      << failedScreen.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(failedScreen.contains(QStringLiteral("Invalid Verse Ob 1:30")))
      << failedScreen.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
