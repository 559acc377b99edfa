// A reader's day on the workstation, walked on a real X server with a
// window manager and with real keys and clicks only: each test is one task
// a reader does on the bundled modules, from the start to the result the
// reader looks for. The workstation runs with everything the program's own
// start installs (the system clipboard among them). A message box that the
// task does not ask for fails the task; the boxes a task does ask for are
// shown as the program shows them and answered with the reader's keys.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>

#include <QDBusConnection>
#include <QDBusMessage>

#include "core/MultiSel.h"
#include "core/VCL_FM.h"
#include "platform/AutomationBus.h"
#include "shell/CSrv.h"
#include "shell/FServer.h"
#include "study/Print.h"
#include "study/Vrs2Cpbd.h"
#include "tests/shell/JourneyFixture.h"
#include "tests/support/PrivateBus.h"

namespace {

// The reader searches a word and opens a hit: the search window lists the
// verses, and a double click on a hit's reference shows it in its passage.
TEST_F(Journey, SearchAWordAndOpenAHit) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  TMdiChild* results = Search(QStringLiteral("faith"), false);
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->VerseList[0], 231);
  EXPECT_TRUE(results->ChildCaption.contains(QStringLiteral("<faith>")))
      << results->ChildCaption.toStdString();
  const int32_t hit = ReferencePassageToVerseNumber(VSN, 0, QStringLiteral("Hab 2:4"));
  TRichBox& text = *results->MWPBox;
  const int reference = text.FindText(QStringLiteral("Hab 2:4"), 0);
  ASSERT_GE(reference, 0) << text.Text().left(600).toStdString();
  ClickInto(*results, PointAt(text, reference + 1));
  ASSERT_TRUE(X11::DoubleClick(text.viewport(), PointAt(text, reference + 1)));
  EXPECT_TRUE(X11::WaitFor([&] {
    const QList<TMdiChild*> windows = ShownTextWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [&](TMdiChild* w) { return w->FormId == ctVSN && w->CurrentVerse() == hit; });
  })) << "no passage window shows the hit";
}

// A reader who presses Enter three times in a row gets one search: the
// presses that come while the search window opens do not search again.
TEST_F(Journey, EnterPressedThriceSearchesOnce) {
  ASSERT_NE(Begin(), nullptr);
  bool walked = false;
  int okClicks = 0;
  InDialog<TSearchDialog>(
      [&](TSearchDialog& search) {
        QObject::connect(search.CmdOK(), &QPushButton::clicked, &search, [&] { ++okClicks; });
        (void)X11::WaitFor([&] { return search.DLText()->hasFocus(); }, 5000);
        (void)X11::Key(QStringLiteral("ctrl+a"));
        (void)X11::TypeText(QStringLiteral("faith"));
        (void)X11::WaitFor([&] { return search.DLText()->currentText() == QStringLiteral("faith"); }, 5000);
        // Three presses in one go, as a key held down gives them: the later
        // ones wait in the queue while the first one's search runs.
        EXPECT_EQ(
            QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                               QStringLiteral("Return"), QStringLiteral("Return"), QStringLiteral("Return")}),
            0);
      },
      walked);
  EXPECT_TRUE(X11::Key(QStringLiteral("F7")));
  ASSERT_TRUE(CameAndWent(walked, "the search dialog"));
  TMdiChild* results = NewTextWindow(ctSCH);
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->VerseList[0], 231);
  EXPECT_EQ(okClicks, 1) << "a search started inside the running one";
}

// A phrase, then a Strong's number: each search lists its verses.
TEST_F(Journey, SearchAPhraseAndAStrongsNumber) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  TMdiChild* results = Search(QStringLiteral("in the beginning"), true);
  ASSERT_NE(results, nullptr);
  EXPECT_GE(results->VerseList[0], 3) << "Genesis 1:1, John 1:1 and 1:2 at least";
  EXPECT_EQ(results->VerseList[1], 1) << "Genesis 1:1 first";
  ClickInto(*passage);
  results = Search(QStringLiteral("26"), false);
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(X11::WaitFor([&] { return results->ChildCaption.contains(QStringLiteral("<26>")); }))
      << results->ChildCaption.toStdString();
  const int32_t matthew = ReferencePassageToVerseNumber(VSN, 0, QStringLiteral("Matt 1:1"));
  ASSERT_GT(results->VerseList[0], 100) << "agape is found often";
  EXPECT_GE(results->VerseList[1], matthew) << "in the New Testament only";
}

// The reader chooses the module to search in the Select dialog with a
// double click on its name: that module is searched, not the one that
// moved up into its place.
TEST_F(Journey, AModuleToSearchChosenByADoubleClick) {
  ASSERT_NE(Begin(), nullptr);
  bool walked = false;
  bool chose = false;
  QString wanted;
  QStringList checked;
  InDialog<TSearchDialog>(
      [&](TSearchDialog& search) {
        InDialog<TMultiSelect>(
            [&](TMultiSelect& select) {
              QListWidget* from = select.SelectFrom();
              if (from->count() < 2) {
                ADD_FAILURE() << "fewer than two modules to choose from";
                select.reject();
                return;
              }
              wanted = from->item(0)->text();
              (void)X11::DoubleClick(from->viewport(), from->visualItemRect(from->item(0)).center());
              (void)X11::WaitFor(
                  [&] {
                    return select.Selected()->count() > 0 && select.Selected()->item(0)->text() == wanted;
                  },
                  5000);
              (void)X11::Key(QStringLiteral("Return"));
            },
            chose, &search);
        (void)X11::Click(search.CmdSelect(), search.CmdSelect()->rect().center());
        (void)X11::WaitFor([&] { return chose && QApplication::activeModalWidget() == &search; }, 10000);
        const TCheckListBox* modules = search.DLSearchDataBase();
        for (int i = 0; i < modules->count(); ++i) {
          if (modules->item(i)->checkState() == Qt::Checked) checked << modules->item(i)->text();
        }
        (void)X11::Key(QStringLiteral("Escape"));
      },
      walked);
  EXPECT_TRUE(X11::Key(QStringLiteral("F7")));
  ASSERT_TRUE(CameAndWent(walked, "the search dialog"));
  ASSERT_TRUE(chose) << "Select did not open the list of modules";
  EXPECT_EQ(checked, QStringList{wanted}) << "chosen: " << wanted.toStdString()
                                          << "; ticked: " << checked.join(QStringLiteral(", ")).toStdString();
}

// Larger text from the tool bar, then smaller: the passage window shows the
// size at once.
TEST_F(Journey, TextSize) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  TRichBox& text = *passage->MWPBox;
  const auto third = [&text] { return ThirdVerseTop(text); };
  const int size = passage->ChildFontSize;
  const int before = third();
  ASSERT_GT(before, 0);
  ClickButton(main_->ToolBar()->FixedButton(QStringLiteral("CmdFontPlus")));
  ClickButton(main_->ToolBar()->FixedButton(QStringLiteral("CmdFontPlus")));
  EXPECT_TRUE(X11::WaitFor([&] { return passage->ChildFontSize == size + 2; })) << passage->ChildFontSize;
  EXPECT_TRUE(X11::WaitFor([&] { return third() > before; })) << "the text on the screen did not grow";
  ClickButton(main_->ToolBar()->FixedButton(QStringLiteral("CmdFontMinus")));
  ClickButton(main_->ToolBar()->FixedButton(QStringLiteral("CmdFontMinus")));
  EXPECT_TRUE(X11::WaitFor([&] { return passage->ChildFontSize == size && third() == before; }))
      << passage->ChildFontSize;
}

// The reader leaves the program by the close button of the main window's
// frame and starts it again: the windows are back, at their verses.
TEST_F(Journey, CloseFromTheFrameAndRestartWithTheWindowsBack) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  GoTo(*passage, QStringLiteral("John 3:16"));
  ASSERT_NE(Search(QStringLiteral("faith"), false), nullptr);
  const int windows = static_cast<int>(ShownTextWindows().size());

  ClickTheCloseButton(*main_);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Ended()) << "the close button did not end the program";

  passage = Begin();
  ASSERT_NE(passage, nullptr);
  EXPECT_TRUE(X11::WaitFor([&] { return ShownTextWindows().size() == windows; }))
      << ShownTextWindows().size();
  EXPECT_EQ(passage->CurrentVerse(), kJohn3v16);
  TMdiChild* results = TextWindow(ctSCH);
  ASSERT_NE(results, nullptr) << "the search window did not come back";
  EXPECT_TRUE(results->ChildCaption.contains(QStringLiteral("<faith>")))
      << results->ChildCaption.toStdString();
}

// The reader has the program minimised and starts it again, once from the
// desktop's menu and once from a terminal outside the desktop session
// (other runtime and temporary folders): each start ends at once and the
// running workstation comes back to the front, with no second one beside it.
TEST_F(Journey, StartingTheProgramAgainBringsTheRunningOneBack) {
  ASSERT_NE(Begin(), nullptr);
  const QString tmp = root_ + QStringLiteral("Tmp");
  ASSERT_TRUE(QDir().mkpath(tmp));
  const QStringList sessions[] = {
      {},
      {QStringLiteral("XDG_RUNTIME_DIR="), QStringLiteral("TMPDIR=") + tmp},
  };
  for (const QStringList& session : sessions) {
    SCOPED_TRACE(session.join(QLatin1Char(' ')).toStdString());
    bool minimised = false;
    X11::Run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(main_->winId())},
             &minimised);
    ASSERT_TRUE(minimised);
    ASSERT_TRUE(X11::WaitFor([&] { return main_->isMinimized(); }));
    QProcess again;
    again.setEnvironment(
        QProcess::systemEnvironment() + session +
        QStringList{QStringLiteral("QEL_USER_DATA_FOLDER=") + user_,
                    QStringLiteral("QEL_SHARED_DATA_FOLDER=") + root_ + QStringLiteral("Shared"),
                    QStringLiteral("QEL_UNATTENDED=1"), QStringLiteral("QEL_REPORT_READY=1")});
    again.start(QStringLiteral(QEL_PROGRAM), {});
    ASSERT_TRUE(X11::WaitFor([&] { return again.state() == QProcess::NotRunning; }, 120000));
    EXPECT_EQ(again.exitCode(), 0) << again.readAllStandardError().constData();
    EXPECT_FALSE(again.readAllStandardOutput().contains("Ready ")) << "a second workstation opened";
    EXPECT_TRUE(X11::WaitFor([&] { return !main_->isMinimized() && main_->isVisible(); }))
        << "the running workstation did not come back";
  }
}

// The reader keeps John 3:16 under a name from the passage window's
// bookmark button, and under a second name with a number in it, typed while
// a bookmark is listed (a digit there is part of the name, not the short cut
// to a bookmark) and added with Enter; reads on elsewhere and finds the
// bookmark again from the Search menu.
TEST_F(Journey, AddABookmarkAndFindItAgain) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  GoTo(*passage, QStringLiteral("John 3:16"));
  if (HasFatalFailure()) return;
  bool walked = false;
  bool listed = false;
  bool typedWithDigits = false;
  bool listedWithDigits = false;
  InDialog<TBookMarks>(
      [&](TBookMarks& marks) {
        (void)Retype(marks.NewBookMarkName(), QStringLiteral("Gospel"));
        (void)X11::Click(marks.CmdAdd(), marks.CmdAdd()->rect().center());
        listed = X11::WaitFor(
            [&] { return RowWith(*marks.BookMarkDescriptions(), QStringLiteral("Gospel")) >= 0; }, 5000);
        typedWithDigits = Retype(marks.NewBookMarkName(), QStringLiteral("Day 10"));
        if (typedWithDigits) (void)X11::Key(QStringLiteral("Return"));
        listedWithDigits = X11::WaitFor(
            [&] { return RowWith(*marks.BookMarkDescriptions(), QStringLiteral("Day 10")) >= 0; }, 5000);
        (void)X11::Key(QStringLiteral("Escape"));
      },
      walked);
  ClickButton(passage->ToolBarButtons[TBBookmark]);
  ASSERT_TRUE(CameAndWent(walked, "the bookmarks of the bookmark button"));
  EXPECT_TRUE(listed) << "the new bookmark was not listed";
  EXPECT_TRUE(typedWithDigits) << "a digit typed into the name did not stay in it";
  EXPECT_TRUE(listedWithDigits) << "the bookmark named with a number was not listed";

  GoTo(*passage, QStringLiteral("Romans 5:1"));
  if (HasFatalFailure()) return;
  QString chosen;
  InDialog<TBookMarks>(
      [&](TBookMarks& marks) {
        QListWidget* list = marks.BookMarkDescriptions();
        const int row = RowWith(*list, QStringLiteral("Gospel"));
        if (row < 0) {
          (void)X11::Key(QStringLiteral("Escape"));
          return;
        }
        chosen = list->item(row)->text();
        (void)X11::DoubleClick(list->viewport(), list->visualItemRect(list->item(row)).center());
      },
      walked);
  ChooseFromMenu(QStringLiteral("SearchBookMark"));
  ASSERT_TRUE(CameAndWent(walked, "the bookmarks of Search > Bookmarks"));
  EXPECT_TRUE(chosen.contains(QStringLiteral("Gospel"))) << "the bookmark was not kept";
  EXPECT_TRUE(X11::WaitFor([&] {
    const QList<TMdiChild*> windows = ShownTextWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [](TMdiChild* w) { return w->FormId == ctVSN && w->CurrentVerse() == kJohn3v16; });
  })) << "no passage window went back to John 3:16";
}

// The reader types a reference into the passage window at 20 ms a key, as
// a quick typist does: Go to Passage opens on the first letter and gets
// every letter after it.
TEST_F(Journey, GoToATypedReference) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  ClickInto(*passage);
  bool walked = false;
  QString typed;
  InDialog<TShowPass>(
      [&](TShowPass& goTo) {
        (void)X11::WaitFor([&] { return goTo.DLText()->currentText().endsWith(QLatin1String("3:16")); },
                           10000);
        typed = goTo.DLText()->currentText();
        (void)X11::Key(QStringLiteral("Return"));
      },
      walked);
  ASSERT_TRUE(X11::TypeText(QStringLiteral("John 3:16")));
  ASSERT_TRUE(CameAndWent(walked, "Go to Passage"));
  EXPECT_EQ(typed, QStringLiteral("John 3:16"));
  EXPECT_TRUE(X11::WaitFor([&] { return passage->CurrentVerse() == kJohn3v16; })) << passage->CurrentVerse();
  EXPECT_TRUE(
      passage->MwpCntrl.Lines.join(QLatin1Char(' ')).contains(QStringLiteral("For God so loved the world")));
}

// The reader asks for the cross references of John 3:16 from the passage
// window's button: a cross-reference window lists them.
TEST_F(Journey, CrossReferencesOfAVerse) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  GoTo(*passage, QStringLiteral("John 3:16"));
  if (HasFatalFailure()) return;
  ClickButton(passage->ToolBarButtons[TBXrefs]);
  TMdiChild* xrefs = nullptr;
  EXPECT_TRUE(X11::WaitFor([&] {
    xrefs = TextWindow(ctXRF);
    return xrefs != nullptr && xrefs->VerseList.size() > 1 && xrefs->VerseList[0] > 0 &&
           xrefs->ChildCaption.contains(QStringLiteral("3:16"));
  })) << "no cross references of John 3:16 show"
      << (xrefs != nullptr ? ": " + xrefs->ChildCaption.toStdString() : std::string());
}

// The reader copies John 3:16 from the passage window's pop-up menu and
// pastes it elsewhere: another program reads the verse with its reference
// from the clipboard, as plain text.
TEST_F(Journey, CopyAVerseAndReadTheClipboard) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  GoTo(*passage, QStringLiteral("John 3:16"));
  if (HasFatalFailure()) return;
  TRichBox& text = *passage->MWPBox;
  const int words = text.FindText(QStringLiteral("For God so loved"), 0);
  ASSERT_GE(words, 0);
  ChooseFromPopUp(*passage, PointAt(text, words + 2), PopMenuCopy);
  if (HasFatalFailure()) return;
  QString copied;
  EXPECT_TRUE(X11::WaitFor([&] {
    copied = QString::fromUtf8(X11::Clipboard());
    return copied.contains(QStringLiteral("For God so loved the world"));
  })) << "the clipboard holds: "
      << copied.toStdString();
  EXPECT_TRUE(copied.startsWith(QStringLiteral("Joh")) && copied.contains(QStringLiteral("3:16")))
      << "no reference first: " << copied.toStdString();
  EXPECT_FALSE(copied.contains(QLatin1Char('{')) || copied.contains(QLatin1Char('<')))
      << copied.toStdString();
}

// The reader copies two passages one after the other from Verses To
// Clipboard as plain text, choosing the format with its key first: the
// second passage is typed straight away, and another program reads each in
// turn from the clipboard.
TEST_F(Journey, CopyTwoPassagesOneAfterTheOther) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  bool walked = false;
  QString first;
  QString second;
  InDialog<TExport2ClipBoard>(
      [&](TExport2ClipBoard& copy) {
        const auto copied = [](const QString& words, QString& text) {
          return X11::WaitFor(
              [&] {
                text = QString::fromUtf8(X11::Clipboard());
                return text.contains(words);
              },
              5000);
        };
        (void)X11::WaitFor([&] { return copy.VerseReference()->hasFocus(); }, 5000);
        (void)X11::Key(QStringLiteral("ctrl+a"));
        (void)X11::TypeText(QStringLiteral("Ge 1:1-3"));
        (void)X11::Key(QStringLiteral("alt+p"));
        (void)X11::WaitFor([&] { return copy.CopyTextMode()->isChecked(); }, 5000);
        (void)X11::Key(QStringLiteral("Return"));
        (void)copied(QStringLiteral("In the beginning"), first);
        (void)X11::TypeText(QStringLiteral("Jude 24"));
        (void)X11::WaitFor([&] { return copy.VerseReference()->currentText() == QStringLiteral("Jude 24"); },
                           5000);
        (void)X11::Key(QStringLiteral("Return"));
        (void)copied(QStringLiteral("Now unto him"), second);
        (void)X11::Key(QStringLiteral("Escape"));
      },
      walked);
  ChooseFromMenu(QStringLiteral("ExportVerses"));
  ASSERT_TRUE(CameAndWent(walked, "Verses To Clipboard"));
  EXPECT_TRUE(first.contains(QStringLiteral("In the beginning"))) << first.toStdString();
  EXPECT_TRUE(second.contains(QStringLiteral("Now unto him that is able"))) << second.toStdString();
}

// The reader writes a note on John 3:16 from the passage window's Edit Note,
// saves it with Ctrl+S and closes the editor with Escape; Edit Note on the
// verse later opens the note again with the words written.
TEST_F(Journey, AddANoteAndFindItAgain) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  GoTo(*passage, QStringLiteral("John 3:16"));
  if (HasFatalFailure()) return;
  const QString note = QStringLiteral("Love gives first");
  TRichBox& text = *passage->MWPBox;
  const int words = text.FindText(QStringLiteral("For God so loved"), 0);
  ASSERT_GE(words, 0);
  ClickInto(*passage, PointAt(text, words + 2));
  if (HasFatalFailure()) return;
  ASSERT_EQ(passage->CurrentVerse(), kJohn3v16);

  QPointer<TBasicEditor> editor = EditNote(*passage);
  ASSERT_FALSE(editor.isNull());
  EXPECT_TRUE(editor->CaptionText.contains(QStringLiteral("John 3:16"))) << editor->CaptionText.toStdString();
  ASSERT_TRUE(X11::TypeText(note));
  ASSERT_TRUE(X11::WaitFor([&] { return editor->Text().contains(note); })) << editor->Text().toStdString();
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+s")));
  ASSERT_TRUE(X11::WaitFor([&] { return !editor->SaveRequired; })) << "Ctrl+S did not save";
  ASSERT_TRUE(X11::Key(QStringLiteral("Escape")));
  ASSERT_TRUE(X11::WaitFor([&] { return editor.isNull() || !editor->isVisible(); })) << "the editor stayed";

  // Elsewhere, then back at John 3:16: Edit Note shows the note written.
  GoTo(*passage, QStringLiteral("Romans 5:1"));
  if (HasFatalFailure()) return;
  GoTo(*passage, QStringLiteral("John 3:16"));
  if (HasFatalFailure()) return;
  ClickInto(*passage, PointAt(text, text.FindText(QStringLiteral("For God so loved"), 0) + 2));
  if (HasFatalFailure()) return;
  editor = EditNote(*passage);
  ASSERT_FALSE(editor.isNull());
  EXPECT_TRUE(editor->Text().contains(note)) << editor->Text().toStdString();
  EXPECT_FALSE(editor->Text().contains(QStringLiteral("For God so loved"))) << "the Bible's own text opened";
  ASSERT_TRUE(X11::Key(QStringLiteral("Escape")));
  EXPECT_TRUE(X11::WaitFor([&] { return editor.isNull() || !editor->isVisible(); })) << "the editor stayed";
}

// The reader switches Strong's numbers on from the passage window's tool
// bar at Habakkuk 2:11 and rests the pointer on the number of "cry": the
// lexicon entry pops up beside it as text. A double click on the number
// opens the entry in a lexicon window.
TEST_F(Journey, AStrongsEntryByHoverAndByDoubleClick) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  GoTo(*passage, QStringLiteral("Habakkuk 2:11"));
  if (HasFatalFailure()) return;
  TRichBox& text = *passage->MWPBox;
  int number = ShowStrongsNumber(*passage, QStringLiteral("02199"));
  ASSERT_GE(number, 0);
  const QString entry = QStringLiteral("assemble, call (together), (make a) cry (out)");

  ASSERT_TRUE(X11::MoveTo(text.viewport(), PointAt(text, number + 1)));
  ASSERT_TRUE(X11::WaitFor([] { return FloatingWindowCount() == 1 && FloatingWindowAt(0)->isVisible(); }))
      << "no pop-up";
  const QString shown = FloatingWindowAt(0)->MWPBox->GetPlainTextForClipBoard();
  EXPECT_TRUE(shown.contains(entry)) << shown.toStdString();
  EXPECT_FALSE(shown.contains(QLatin1Char('{'))) << shown.toStdString();
  EXPECT_TRUE(passage->isActiveWindow()) << "the pop-up took the keyboard";

  // A key closes the pop-up, which lies over the number; the pointer stays.
  ASSERT_TRUE(X11::Key(QStringLiteral("shift")));
  ASSERT_TRUE(X11::WaitFor([] { return FloatingWindowCount() == 0; })) << "the pop-up stayed";
  number = text.FindText(QStringLiteral("02199"), 0);
  ASSERT_GE(number, 0);
  ASSERT_TRUE(X11::DoubleClick(text.viewport(), PointAt(text, number + 1)));
  TMdiChild* lexicon = nullptr;
  EXPECT_TRUE(X11::WaitFor([&] {
    lexicon = TextWindow(ctNTS);
    return lexicon != nullptr && lexicon->NoteType == HEB && lexicon->NoteNmbr == 2199 &&
           lexicon->MWPBox->GetPlainTextForClipBoard().contains(entry);
  })) << "no lexicon window shows the entry"
      << (lexicon != nullptr ? ": " + lexicon->ChildCaption.toStdString() : std::string());
}

// The reader prints John 3 to a PDF file: File > Print (F12), the range
// typed, the printer chosen on the Printer Options page (here the PDF file
// printer), OK, the file named in the save box. Another program reads the
// chapter's words in the PDF, and no more than the chapter.
TEST_F(Journey, PrintJohn3ToAPdfFileAndReadIt) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  const QString pdf = root_ + QStringLiteral("John3.pdf");
  const QString range = QStringLiteral("John 3");
  bool walked = false;
  bool saveBoxWalked = false;
  QString rangeTyped;
  QString fileTyped;
  bool printerChosen = false;
  InDialog<TPrinter>(
      [&](TPrinter& print) {
        (void)Retype(print.Range()->lineEdit(), range);
        rangeTyped = print.Range()->currentText();

        auto* pages = print.findChild<QTabWidget*>(QStringLiteral("PageControl"));
        const int options = pages->indexOf(pages->findChild<QWidget*>(QStringLiteral("PrinterOptionsTab")));
        (void)ClickUntil(
            pages->tabBar(), [&] { return pages->tabBar()->tabRect(options).center(); },
            [&] { return pages->currentIndex() == options; });
        QRadioButton* printer = print.Destination(pdPrinter);
        printerChosen = printer->isChecked() || ClickUntil(
                                                    printer, [&] { return QPoint(8, printer->height() / 2); },
                                                    [&] { return printer->isChecked(); });

        InDialog<QFileDialog>(
            [&](QFileDialog& save) {
              auto* name = save.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
              if (name == nullptr) {
                (void)X11::Key(QStringLiteral("Escape"));
                return;
              }
              (void)Retype(name, pdf);
              fileTyped = name->text();
              (void)X11::Key(QStringLiteral("Return"));
            },
            saveBoxWalked, &print);
        auto* ok = print.findChild<QPushButton*>(QStringLiteral("CmdOk"));
        (void)ClickUntil(
            ok, [&] { return ok->rect().center(); }, [&] { return saveBoxWalked; });
      },
      walked);
  ASSERT_TRUE(X11::Key(QStringLiteral("F12")));
  // The print runs before the dialog closes: once it has come and gone,
  // the file is whole.
  ASSERT_TRUE(CameAndWent(walked, "the print dialog of File > Print"));
  EXPECT_EQ(rangeTyped, range);
  EXPECT_TRUE(printerChosen) << "the printer could not be chosen";
  ASSERT_TRUE(saveBoxWalked) << "no save box asked for the PDF file";
  ASSERT_EQ(fileTyped, pdf);
  ASSERT_TRUE(QFile::exists(pdf)) << "nothing was written";

  bool read = false;
  const QString text =
      QString::fromUtf8(X11::Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &read))
          .simplified();
  ASSERT_TRUE(read) << "pdftotext could not read the file";
  EXPECT_TRUE(text.contains(QStringLiteral("For God so loved the world"))) << text.left(600).toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("a man of the Pharisees, named Nicodemus")))
      << "John 3 does not begin the print: " << text.left(600).toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("baptized more disciples than John")))
      << "John 4 was printed too";
}

// A second passage window from the main window's Go to Passage, then
// Synchronise Scrolling on: moving on in either window moves the other.
TEST_F(Journey, ASecondWindowInStep) {
  TMdiChild* first = Begin();
  ASSERT_NE(first, nullptr);
  TMdiChild* second = OpenInANewWindow(first, QStringLiteral("John 3:16"));
  ASSERT_NE(second, nullptr);

  ChooseFromMenu(QStringLiteral("WindowSynchroniseScrolling"));
  QAction* sync = main_->MainMenu()->Item(QStringLiteral("WindowSynchroniseScrolling"));
  ASSERT_TRUE(X11::WaitFor([&] { return sync->isChecked(); })) << "Synchronise Scrolling is not checked";
  EXPECT_FALSE(second->windowTitle().endsWith(QLatin1Char('~'))) << second->windowTitle().toStdString();

  // Page Down in the first window: the second follows.
  ClickInto(*first);
  const int32_t before = first->CurrentVerse();
  ASSERT_TRUE(X11::Key(QStringLiteral("Next")));
  ASSERT_TRUE(X11::WaitFor([&] { return first->CurrentVerse() > before; })) << first->CurrentVerse();
  EXPECT_TRUE(X11::WaitFor([&] { return second->CurrentVerse() == first->CurrentVerse(); }))
      << "the second window stayed at " << second->CurrentVerse() << ", the first is at "
      << first->CurrentVerse();
  // Down in the second: the first follows.
  ClickInto(*second);
  const int32_t second_before = second->CurrentVerse();
  for (int step = 0; step < 3; ++step) ASSERT_TRUE(X11::Key(QStringLiteral("Down")));
  ASSERT_TRUE(X11::WaitFor([&] { return second->CurrentVerse() > second_before; })) << second->CurrentVerse();
  EXPECT_TRUE(X11::WaitFor([&] { return first->CurrentVerse() == second->CurrentVerse(); }))
      << "the first window stayed at " << first->CurrentVerse() << ", the second is at "
      << second->CurrentVerse();
}

// Synchronise Scrolling on first, then a second passage window at John 3:16
// from Go to Passage with "New window": the new window shows John 3:16 and
// the first follows it there; the re-tiled first window does not pull the
// new one back to its old verse, and the two go on in step.
TEST_F(Journey, ANewWindowWhileSynchronisingShowsTheVerseAskedFor) {
  TMdiChild* first = Begin();
  ASSERT_NE(first, nullptr);
  ChooseFromMenu(QStringLiteral("WindowSynchroniseScrolling"));
  QAction* sync = main_->MainMenu()->Item(QStringLiteral("WindowSynchroniseScrolling"));
  ASSERT_TRUE(X11::WaitFor([&] { return sync->isChecked(); })) << "Synchronise Scrolling is not checked";
  TMdiChild* second = OpenInANewWindow(first, QStringLiteral("John 3:16"));
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->windowTitle().endsWith(QLatin1Char('~'))) << second->windowTitle().toStdString();
  ASSERT_TRUE(X11::WaitFor([&] {
    return first->CurrentVerse() == kJohn3v16 && second->CurrentVerse() == kJohn3v16;
  })) << "the first window is at "
      << first->CurrentVerse() << ", the new one at " << second->CurrentVerse();

  // Down in the new window: it moves on in John 3 and the first follows.
  ClickInto(*second);
  for (int step = 0; step < 3; ++step) ASSERT_TRUE(X11::Key(QStringLiteral("Down")));
  EXPECT_TRUE(X11::WaitFor([&] {
    const int32_t verse = second->CurrentVerse();
    return verse > kJohn3v16 && verse <= kJohn3v16 + 3 && first->CurrentVerse() == verse;
  })) << "the new window is at "
      << second->CurrentVerse() << ", the first at " << first->CurrentVerse();
}

// Two passage windows: Shift+Tab in the second steps back to the first,
// which then has the keys (Down moves it on), not the second's version tabs.
TEST_F(Journey, ShiftTabStepsBackToThePreviousTextWindow) {
  TMdiChild* first = Begin();
  ASSERT_NE(first, nullptr);
  TMdiChild* second = OpenInANewWindow(first, QStringLiteral("Exodus 1:1"));
  ASSERT_NE(second, nullptr);
  ClickInto(*second);
  ASSERT_TRUE(X11::Key(QStringLiteral("shift+Tab")));
  ASSERT_TRUE(X11::WaitFor([&] {
    return X11::ActiveWindow() == first->winId() && first->MWPBox->hasFocus();
  })) << "the keys are at "
      << (QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->metaObject()->className()
                                                 : "nothing");
  const int32_t before = first->CurrentVerse();
  ASSERT_TRUE(X11::Key(QStringLiteral("Down")));
  EXPECT_TRUE(X11::WaitFor([&] { return first->CurrentVerse() == before + 1; })) << first->CurrentVerse();
}

// Four passage windows, the reader steps to the first two with Tab and then
// closes one window after another with Ctrl+F4: after each close a text
// window has the keys, until the last one is gone.
TEST_F(Journey, CloseTheTextWindowsOneByOneWithCtrlF4) {
  TMdiChild* first = Begin();
  ASSERT_NE(first, nullptr);
  std::vector<TMdiChild*> windows{first};
  for (const char* reference : {"Exodus 1:1", "Leviticus 1:1", "Matthew 1:1"}) {
    TMdiChild* window = OpenInANewWindow(windows.back(), QLatin1String(reference));
    ASSERT_NE(window, nullptr);
    windows.push_back(window);
  }
  ClickInto(*windows.back());
  for (TMdiChild* next : {windows[0], windows[1]}) {
    ASSERT_TRUE(X11::Key(QStringLiteral("Tab")));
    ASSERT_TRUE(
        X11::WaitFor([&] { return X11::ActiveWindow() == next->winId() && next->MWPBox->hasFocus(); }));
  }

  for (size_t closing = 1; closing < windows.size(); ++closing) {
    const QPointer<TMdiChild> closed = GetActiveChild();
    ASSERT_FALSE(closed.isNull());
    ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+F4")));
    ASSERT_TRUE(X11::WaitFor([&] { return closed.isNull() || closed->Closed; }));
    EXPECT_TRUE(X11::WaitFor([this] {
      const QList<TMdiChild*> shown = ShownTextWindows();
      return std::any_of(shown.begin(), shown.end(), [](TMdiChild* w) {
        return X11::ActiveWindow() == w->winId() && w->MWPBox != nullptr && w->MWPBox->hasFocus();
      });
    })) << "no text window has the keys after "
        << closing << " closed";
  }
  EXPECT_EQ(ShownTextWindows().size(), 1);
}

// A script drives the workstation over the bus: opening the server closes
// the text windows and sends the workstation to the task bar; asked to show
// John 3:16, it comes back with a passage window there; closing the server
// ends the program.
TEST_F(Journey, AScriptShowsAPassageAndClosesTheProgram) {
  ASSERT_NE(Begin(), nullptr);
  TestSupport::PrivateBus bus;
  if (!bus.Started()) GTEST_SKIP() << bus.Why().toStdString();
  SetServerWindows(MainWindowServerWindows());
  struct Served {
    ~Served() {
      Platform::StopAutomationService();
      SetServerWindows({});
      ResetServer();
    }
  } served;
  ASSERT_TRUE(Platform::StartAutomationService(bus.Connect(QStringLiteral("workstation")), ExecuteRequest,
                                               ServerClientGone));
  const QDBusConnection script = bus.Connect(QStringLiteral("script"));
  const auto ask = [&script](const QString& request) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(Platform::kAutomationService), QLatin1String(Platform::kAutomationObject),
        QLatin1String(Platform::kAutomationInterface), QStringLiteral("ExecuteRequest"));
    call.setArguments({request});
    return script.call(call, QDBus::BlockWithGui, 60000).arguments().value(0).toString();
  };

  EXPECT_EQ(ask(QStringLiteral("OpenServer")), QStringLiteral("Reply: 2.20"));
  EXPECT_TRUE(X11::WaitFor([this] { return main_->isMinimized() && ShownTextWindows().isEmpty(); }))
      << "the text windows close and the workstation goes to the task bar";
  EXPECT_EQ(ask(QStringLiteral("ShowPassage KJV \"John 3:16\"")), QStringLiteral("Reply: "));
  TMdiChild* passage = nullptr;
  EXPECT_TRUE(X11::WaitFor([&] {
    passage = TextWindow(ctVSN);
    return !main_->isMinimized() && passage != nullptr && passage->CurrentVerse() == kJohn3v16;
  })) << "no passage window shows John 3:16";
  EXPECT_EQ(ask(QStringLiteral("GetPassage")), QStringLiteral("Reply: Joh 3:16"));
  EXPECT_EQ(ask(QStringLiteral("CloseServer")), QStringLiteral("Reply: CloseServer"));
  EXPECT_TRUE(Ended());
}

// A script opens the server while the reader has a passage window's print
// dialog up: the dialog belongs to the window, so the window stays until
// the reader has closed the dialog; then the text windows close and the
// workstation goes to the task bar as the script asked.
TEST_F(Journey, AScriptOpeningTheServerWaitsForTheReadersDialog) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  SetServerWindows(MainWindowServerWindows());
  struct Served {
    ~Served() {
      SetServerWindows({});
      ResetServer();
    }
  } served;
  const QPointer<TMdiChild> window = passage;
  bool walked = false;
  QString reply;
  bool windowStayed = false;
  InDialog<TPrinter>(
      [&](TPrinter&) {
        reply = ExecuteRequest(QStringLiteral("OpenServer"), QStringLiteral(":1.7"));
        QElapsedTimer settle;
        settle.start();
        while (!settle.hasExpired(3 * kServerWindowsRetryMs))
          QApplication::processEvents(QEventLoop::AllEvents, 20);
        windowStayed = !window.isNull() && !window->Closed && !main_->isMinimized();
        (void)X11::Key(QStringLiteral("Escape"));
      },
      walked);
  ClickButton(passage->ToolBarButtons[TBPrint]);
  ASSERT_TRUE(CameAndWent(walked, "the passage window's print dialog"));
  EXPECT_EQ(reply, QStringLiteral("Reply: 2.20"));
  EXPECT_TRUE(windowStayed) << "the window went while its dialog was up";
  EXPECT_TRUE(X11::WaitFor([&] { return window.isNull() || window->Closed; }))
      << "the windows close after it";
  EXPECT_TRUE(X11::WaitFor([this] { return main_->isMinimized(); }));
  EXPECT_EQ(ExecuteRequest(QStringLiteral("ShowPassage KJV \"John 3:16\""), QStringLiteral(":1.7")),
            QStringLiteral("Reply: "));
  EXPECT_TRUE(X11::WaitFor([this] {
    TMdiChild* shown = TextWindow(ctVSN);
    return !main_->isMinimized() && shown != nullptr && shown->CurrentVerse() == kJohn3v16;
  })) << "no passage window shows John 3:16";
  EXPECT_EQ(ExecuteRequest(QStringLiteral("CloseServer"), QStringLiteral(":1.7")),
            QStringLiteral("Reply: CloseServer"));
  EXPECT_TRUE(Ended());
}

}  // namespace
