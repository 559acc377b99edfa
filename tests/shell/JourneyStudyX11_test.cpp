// The reader's weekly study tasks, walked on a real X server with a window
// manager and with real keys and clicks: a misspelt word put right by the
// word wheel, the topical Bible by a topic's name, from the dictionary
// viewer and from the library, a Hebrew word in the lexicon, a note read
// back, a recording a note links to, a search's hits as a verse list in a file, the commentary in step
// with the Bible, projector mode and back, and the books that get a tab
// chosen by keyboard. Each starts the workstation on its own copy of the
// bundled content; a message box the task does not ask for fails it.
#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMediaDevices>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

#include "core/DialogBox.h"
#include "core/MultiSel.h"
#include "core/QelTypes.h"
#include "core/VCL_FM.h"
#include "modules/Common.h"
#include "shell/Resource.h"
#include "study/CalendarCalculator.h"
#include "study/Dctnry.h"
#include "study/MultiMed.h"
#include "study/SetNotes.h"
#include "study/ShowTpcs.h"
#include "study/Vlform.h"
#include "study/Wheel.h"
#include "tests/shell/JourneyFixture.h"

namespace {

class StudyJourney : public Journey {
 protected:
  // The topical Bible and the commentary besides the fixture's modules.
  void SetUp() override {
    Journey::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    AddTopicsAndCommentary();
  }

  // A click into the text of a window that has just opened: the window
  // manager may still be placing it, and a click that lands before it does
  // is given again.
  static void ClickIntoANewWindow(TMdiChild& window, QPoint at) {
    ASSERT_TRUE(
        X11::WaitFor([&] { return window.windowHandle() != nullptr && window.windowHandle()->isExposed(); }));
    ASSERT_TRUE(ClickUntil(
        window.MWPBox->viewport(), [at] { return at; },
        [&] { return X11::ActiveWindow() == window.winId() && window.MWPBox->hasFocus(); }))
        << "the click did not give the window the keys";
  }

  // The note pointer of the bundled commentary, -1 when it is not there.
  static int32_t CommentaryNotePtr() {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    return BibleCtl->FindActiveModule(QStringLiteral("MHCC")) ? BibleCtl->GetModuleNotePtr() : -1;
  }

  // The commentary chosen from Select Note of the passage window's pop-up
  // menu, with the pointer.
  static void ChooseTheCommentary(TMdiChild& passage) {
    QMenu* menu = passage.Popup;
    ASSERT_TRUE(X11::Click(passage.MWPBox->viewport(), QPoint(300, 30), 3));
    ASSERT_TRUE(X11::WaitFor([menu] { return menu->isVisible(); })) << "the pop-up menu did not open";
    QAction* select = passage.PopMenuItems[PopMenuNote];
    ASSERT_NE(select->menu(), nullptr);
    ASSERT_TRUE(X11::Click(menu, menu->actionGeometry(select).center()));
    QMenu* notes = select->menu();
    ASSERT_TRUE(X11::WaitFor([notes] { return notes->isVisible(); })) << "Select Note did not open";
    QAction* commentary = nullptr;
    for (QAction* item : notes->actions()) {
      if (item->text().startsWith(QStringLiteral("MHCC"))) commentary = item;
    }
    ASSERT_NE(commentary, nullptr) << "the commentary is not offered";
    ASSERT_TRUE(X11::Click(notes, notes->actionGeometry(commentary).center()));
  }

  // Whether a passage window shows a verse.
  bool APassageWindowShows(int32_t verse) const {
    const QList<TMdiChild*> windows = ShownTextWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [verse](TMdiChild* w) { return w->FormId == ctVSN && w->CurrentVerse() == verse; });
  }

  // Searches "beleive", a word in no verse, so the word wheel comes with
  // the words that sound like it; `inWheel` is what the reader does there.
  // Tells whether the wheel came, and returns the search window it left.
  TMdiChild* SearchMisspeltWordThroughTheWheel(const std::function<void(TWordWheel&)>& inWheel,
                                               bool& wheeled) {
    bool searched = false;
    InDialog<TSearchDialog>(
        [&](TSearchDialog& search) {
          InDialog<TWordWheel>(inWheel, wheeled, &search);
          (void)X11::WaitFor([&] { return search.DLText()->hasFocus(); }, 5000);
          (void)X11::Key(QStringLiteral("ctrl+a"));
          (void)X11::TypeText(QStringLiteral("beleive"));
          (void)X11::WaitFor([&] { return search.DLText()->currentText() == QLatin1String("beleive"); },
                             5000);
          (void)X11::Key(QStringLiteral("Return"));
        },
        searched);
    EXPECT_TRUE(X11::Key(QStringLiteral("F7")));
    EXPECT_TRUE(CameAndWent(searched, "the search dialog"));
    return searched ? NewTextWindow(ctSCH) : nullptr;
  }

  // Types the right word into the word wheel.
  static void TypeBelieve(TWordWheel& wheel) {
    (void)X11::WaitFor([&] { return wheel.WWText()->hasFocus(); }, 5000);
    (void)X11::TypeText(QStringLiteral("Believe"));
    (void)X11::WaitFor([&] { return wheel.WWText()->text() == QLatin1String("Believe"); }, 5000);
  }
};

// The reader searches "beleive": the word is in no verse, so the word wheel
// lists the words that sound like it; the reader types the right one and
// presses Enter, and the search window lists the verses of "Believe".
TEST_F(StudyJourney, AMisspeltWordPutRightByTheWordWheel) {
  ASSERT_NE(Begin(), nullptr);
  bool wheeled = false;
  QStringList candidates;
  TMdiChild* results = SearchMisspeltWordThroughTheWheel(
      [&](TWordWheel& wheel) {
        for (int row = 0; row < wheel.WWList()->count(); ++row)
          candidates << wheel.WWList()->item(row)->text();
        TypeBelieve(wheel);
        (void)X11::Key(QStringLiteral("Return"));
      },
      wheeled);
  ASSERT_TRUE(wheeled) << "no word wheel came for a word in no verse";
  EXPECT_TRUE(candidates.contains(QStringLiteral("Believe")))
      << candidates.join(QLatin1Char(' ')).toStdString();
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(X11::WaitFor([&] { return results->ChildCaption.contains(QStringLiteral("<Believe>")); }))
      << results->ChildCaption.toStdString();
  EXPECT_GT(results->VerseList[0], 100) << "believe is found often";
}

// As before, but the reader goes on to OK with Tab, through the list of
// words that sound alike: the word typed is the one searched.
TEST_F(StudyJourney, AWordTypedInTheWordWheelAndTabbedToOK) {
  ASSERT_NE(Begin(), nullptr);
  bool wheeled = false;
  bool atOk = false;
  TMdiChild* results = SearchMisspeltWordThroughTheWheel(
      [&](TWordWheel& wheel) {
        TypeBelieve(wheel);
        (void)X11::Key(QStringLiteral("Tab"));
        (void)X11::WaitFor([&] { return wheel.WWList()->hasFocus(); }, 5000);
        (void)X11::Key(QStringLiteral("Tab"));
        atOk = X11::WaitFor([&] { return wheel.CmdOK()->hasFocus(); }, 5000);
        (void)X11::Key(QStringLiteral("Return"));
      },
      wheeled);
  ASSERT_TRUE(wheeled) << "no word wheel came for a word in no verse";
  EXPECT_TRUE(atOk) << "Tab from the list of words did not reach OK";
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(X11::WaitFor([&] { return results->ChildCaption.contains(QStringLiteral("<Believe>")); }))
      << results->ChildCaption.toStdString();
}

// File > Open > Topic, "Faith" typed: the topical Bible's entry shows in a
// topic window.
TEST_F(StudyJourney, ATopicOpenedByItsName) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  bool walked = false;
  QString book;
  InDialog<TShowTopics>(
      [&](TShowTopics& topics) {
        if (topics.Topics()->currentItem() != nullptr) book = topics.Topics()->currentItem()->text();
        (void)Retype(topics.TopicItem()->lineEdit(), QStringLiteral("Faith"));
        (void)X11::Key(QStringLiteral("Return"));
      },
      walked);
  ASSERT_TRUE(ActivateMainWindow());
  ChooseFromMenu(QStringLiteral("ViewTopic"));
  ASSERT_TRUE(CameAndWent(walked, "View a Topic"));
  EXPECT_TRUE(book.startsWith(QStringLiteral("Nave"))) << book.toStdString();
  TMdiChild* topic = nullptr;
  ASSERT_TRUE(X11::WaitFor([&] {
    topic = TextWindow(ctNTS);
    return topic != nullptr && topic->NoteType == TPC &&
           topic->MWPBox->GetPlainTextForClipBoard().contains(
               QStringLiteral("General scriptures concerning"));
  })) << "no topic window shows Faith";
}

// What the reader sees of the window layout: each text window's place,
// text size and verse, and the program's text font.
struct Layout {
  struct Window {
    QString caption;
    QRect place;
    int32_t fontSize = 0;
    int32_t verse = 0;
    bool operator==(const Window&) const = default;
  };
  std::vector<Window> windows;
  QString fontName;
  int32_t fontSize = 0;
  bool operator==(const Layout&) const = default;

  std::string Text() const {
    QStringList parts{fontName + QLatin1Char(' ') + QString::number(fontSize)};
    for (const Window& w : windows)
      parts << QStringLiteral("%1 at %2,%3 %4x%5 size %6 verse %7")
                   .arg(w.caption)
                   .arg(w.place.x())
                   .arg(w.place.y())
                   .arg(w.place.width())
                   .arg(w.place.height())
                   .arg(w.fontSize)
                   .arg(w.verse);
    return parts.join(QStringLiteral("; ")).toStdString();
  }
};

// View > Projector Mode on: the passage shows alone in large print on a
// desktop of its own. Off again: the windows are back where they were, at
// the size and the verses they had, and the text font is the reader's.
TEST_F(StudyJourney, ProjectorModeOnAndOffGivesTheLayoutBack) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  GoTo(*passage, QStringLiteral("John 3:16"));
  if (HasFatalFailure()) return;
  ASSERT_NE(Search(QStringLiteral("faith"), false, nullptr), nullptr);
  const auto layout = [this] {
    Layout now;
    QList<TMdiChild*> shown = ShownTextWindows();
    std::sort(shown.begin(), shown.end(),
              [](TMdiChild* a, TMdiChild* b) { return a->SequenceNo < b->SequenceNo; });
    for (TMdiChild* w : shown)
      now.windows.push_back({w->ChildCaption, w->geometry(), w->ChildFontSize, w->CurrentVerse()});
    now.fontName = Opt.fontName;
    now.fontSize = Opt.fontSize;
    return now;
  };
  // The windows settle after the search window is tiled in.
  Layout before = layout();
  (void)X11::WaitFor([&] {
    const Layout now = layout();
    if (now == before) return true;
    before = now;
    return false;
  });
  const QString desktop = main_->FDesktopTitle;
  QAction* projector = main_->MainMenu()->Item(QStringLiteral("ViewProjectorMode"));
  const int32_t size = passage->ChildFontSize;

  ASSERT_TRUE(ActivateMainWindow());
  ChooseFromMenu(QStringLiteral("ViewProjectorMode"));
  ASSERT_TRUE(X11::WaitFor([&] { return projector->isChecked(); })) << "Projector Mode is not ticked";
  EXPECT_TRUE(main_->FDesktopTitle.endsWith(QStringLiteral("(Projector Mode)")))
      << main_->FDesktopTitle.toStdString();
  TMdiChild* large = TextWindow(ctVSN);
  ASSERT_NE(large, nullptr);
  EXPECT_TRUE(X11::WaitFor([&] { return large->ChildFontSize >= 4 * size; }))
      << large->ChildFontSize << " after " << size;

  ASSERT_TRUE(ActivateMainWindow());
  ChooseFromMenu(QStringLiteral("ViewProjectorMode"));
  ASSERT_TRUE(X11::WaitFor([&] { return !projector->isChecked(); })) << "Projector Mode stayed ticked";
  EXPECT_EQ(main_->FDesktopTitle, desktop);
  EXPECT_TRUE(X11::WaitFor([&] { return layout() == before; }))
      << "before: " << before.Text() << "\nafter:  " << layout().Text();
}

// Strong's numbers on at Genesis 1:1: a double click on the number of "In
// the beginning" opens its entry in the Hebrew lexicon, and a double click
// on the entry's link to the word it comes from opens that word's entry.
TEST_F(StudyJourney, AHebrewWordInTheLexiconAndTheLinkToItsRoot) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  GoTo(*passage, QStringLiteral("Genesis 1:1"));
  if (HasFatalFailure()) return;
  TRichBox& text = *passage->MWPBox;
  const int number = ShowStrongsNumber(*passage, QStringLiteral("07225"));
  ASSERT_GE(number, 0);
  ASSERT_TRUE(X11::DoubleClick(text.viewport(), PointAt(text, number + 1)));
  TMdiChild* lexicon = nullptr;
  ASSERT_TRUE(X11::WaitFor([&] {
    lexicon = TextWindow(ctNTS);
    return lexicon != nullptr && lexicon->NoteType == HEB && lexicon->NoteNmbr == 7225 &&
           lexicon->MWPBox->GetPlainTextForClipBoard().contains(QStringLiteral("firstfruit"));
  })) << "no lexicon window shows the entry of 7225"
      << (lexicon != nullptr ? ": " + lexicon->ChildCaption.toStdString() : std::string());

  TRichBox& entry = *lexicon->MWPBox;
  const int link = entry.FindText(QStringLiteral("07218"), 0);
  ASSERT_GE(link, 0) << entry.GetPlainTextForClipBoard().toStdString();
  ClickIntoANewWindow(*lexicon, PointAt(entry, link + 1));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(X11::DoubleClick(entry.viewport(), PointAt(entry, link + 1)));
  EXPECT_TRUE(X11::WaitFor([&] {
    TMdiChild* root = TextWindow(ctNTS);
    return root != nullptr && root->NoteType == HEB && root->NoteNmbr == 7218 &&
           root->MWPBox->GetPlainTextForClipBoard().contains(QStringLiteral("head"));
  })) << "the link did not open the entry of 7218";
}

// The reader writes a note on John 3:16 from Edit Note, saves it with
// Ctrl+S and closes the editor; the verse's number now marks a note, and a
// double click on it shows the note, as saved, in the notes window.
TEST_F(StudyJourney, ANoteSavedAndReadBackInItsWindow) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  GoTo(*passage, QStringLiteral("John 3:16"));
  if (HasFatalFailure()) return;
  const QString note = QStringLiteral("Love gives first");
  TRichBox& text = *passage->MWPBox;
  ClickInto(*passage, PointAt(text, text.FindText(QStringLiteral("For God so loved"), 0) + 2));
  if (HasFatalFailure()) return;
  QPointer<TBasicEditor> editor = EditNote(*passage);
  ASSERT_FALSE(editor.isNull());
  ASSERT_TRUE(X11::TypeText(note));
  ASSERT_TRUE(X11::WaitFor([&] { return editor->Text().contains(note); })) << editor->Text().toStdString();
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+s")));
  ASSERT_TRUE(X11::WaitFor([&] { return !editor->SaveRequired; })) << "Ctrl+S did not save";
  ASSERT_TRUE(X11::Key(QStringLiteral("Escape")));
  ASSERT_TRUE(X11::WaitFor([&] { return editor.isNull() || !editor->isVisible(); })) << "the editor stayed";

  // The verse number begins the line of the verse, at the window's left.
  const int verse = text.FindText(QStringLiteral("For God so loved"), 0);
  ASSERT_GE(verse, 0);
  const QPoint number(8, PointAt(text, verse).y());
  ClickInto(*passage, number);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(X11::DoubleClick(text.viewport(), number));
  TMdiChild* notes = nullptr;
  EXPECT_TRUE(X11::WaitFor([&] {
    notes = TextWindow(ctNTS);
    return notes != nullptr && notes->ChildCaption.contains(QStringLiteral("Joh 3:16")) &&
           notes->MWPBox->GetPlainTextForClipBoard().contains(note);
  })) << "no notes window shows the note"
      << (notes != nullptr ? ": " + notes->ChildCaption.toStdString() : std::string());
}

// A note that links a recording: the reader writes "{see note 7 @@
// hymn.wav}" into the note of John 3:16 and double-clicks the link in the
// notes window. On a computer without a sound device one box says so,
// headed by the file, where the player's window came and went in silence.
TEST_F(StudyJourney, ASoundLinkOfANoteWhereThereIsNoSoundDeviceIsReported) {
  if (!QMediaDevices::audioOutputs().isEmpty()) GTEST_SKIP() << "this computer has a sound device";
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  GoTo(*passage, QStringLiteral("John 3:16"));
  if (HasFatalFailure()) return;
  TRichBox& text = *passage->MWPBox;
  ClickInto(*passage, PointAt(text, text.FindText(QStringLiteral("For God so loved"), 0) + 2));
  if (HasFatalFailure()) return;
  QPointer<TBasicEditor> editor = EditNote(*passage);
  ASSERT_FALSE(editor.isNull());
  ASSERT_TRUE(X11::TypeText(QStringLiteral("Hear it sung {see note 7 @@ hymn.wav}")));
  ASSERT_TRUE(X11::WaitFor([&] { return editor->Text().contains(QStringLiteral("hymn.wav}")); }));
  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+s")));
  ASSERT_TRUE(X11::WaitFor([&] { return !editor->SaveRequired; })) << "Ctrl+S did not save";
  ASSERT_TRUE(X11::Key(QStringLiteral("Escape")));
  ASSERT_TRUE(X11::WaitFor([&] { return editor.isNull() || !editor->isVisible(); })) << "the editor stayed";
  // The recording lies beside the notes, as a notes set ships it.
  QString sound;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    ASSERT_TRUE(BibleCtl->FindModuleType(NTS, BibleCtl->GetModuleDefault(NTS)));
    sound = QDir(BibleCtl->GetModuleNoteControlPath()).filePath(QStringLiteral("m00007.wav"));
  }
  ASSERT_TRUE(QFile::copy(TestSupport::SourceDir() + QStringLiteral("/data/STD.wav"), sound))
      << sound.toStdString();

  const int verse = text.FindText(QStringLiteral("For God so loved"), 0);
  ASSERT_GE(verse, 0);
  const QPoint number(8, PointAt(text, verse).y());
  ClickInto(*passage, number);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(X11::DoubleClick(text.viewport(), number));
  TMdiChild* notes = nullptr;
  ASSERT_TRUE(X11::WaitFor([&] {
    notes = TextWindow(ctNTS);
    return notes != nullptr &&
           notes->MWPBox->GetPlainTextForClipBoard().contains(QStringLiteral("see note 7"));
  })) << "no notes window shows the note";
  boxes_.Expect(QStringLiteral("No sound device was found on this computer"));
  const int link = notes->MWPBox->FindText(QStringLiteral("see note 7"), 0);
  ASSERT_GE(link, 0);
  ClickIntoANewWindow(*notes, PointAt(*notes->MWPBox, link + 2));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(X11::DoubleClick(notes->MWPBox->viewport(), PointAt(*notes->MWPBox, link + 2)));
  EXPECT_TRUE(X11::WaitFor([&] { return boxes_.Missing().isEmpty(); })) << "no box told the reader";
  ASSERT_EQ(boxes_.requests.size(), 1u);
  EXPECT_EQ(boxes_.requests[0].caption, sound);
  EXPECT_TRUE(X11::WaitFor([] { return MultiMediaWindow.isNull(); })) << "the player's window stayed";
}

// A search's hits as a verse list: File > Open > Verse List shows the hits
// of the search "faith" as a list; File > Export > Verse List writes them
// to a file. After another search, File > Import > Verse List reads the
// file back and shows the same verses.
TEST_F(StudyJourney, ASearchsHitsMadeAVerseListExportedAndReadBack) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  TMdiChild* results = Search(QStringLiteral("faith"), false);
  ASSERT_NE(results, nullptr);
  // A search window's list may hold room beyond its count.
  const auto versesOf = [](const TVerseListArray& list) {
    return TVerseListArray(list.begin(), list.begin() + std::min<qsizetype>(list[0] + 1, list.size()));
  };
  const TVerseListArray hits = versesOf(results->VerseList);
  ASSERT_GT(hits[0], 100);
  const auto aListShows = [&](const TVerseListArray& verses) {
    const QList<TMdiChild*> windows = ShownTextWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [&](TMdiChild* w) { return w->FormId == ctXRF && versesOf(w->VerseList) == verses; });
  };
  ASSERT_TRUE(ActivateMainWindow());
  ChooseFromMenu(QStringLiteral("ViewVerseList"));
  ASSERT_TRUE(X11::WaitFor([&] { return aListShows(hits); })) << "no verse list window shows the hits";

  // Export and import are the power user's items.
  main_->MainMenu()->SetPowerUserOptions(true);
  const QString file = root_ + QStringLiteral("Faith.Lst");
  const auto inFileDialog = [&](const char* item) {
    bool walked = false;
    QString typed;
    InDialog<TVL>(
        [&](TVL& dialog) {
          (void)Retype(dialog.FileName()->lineEdit(), file);
          typed = dialog.FileName()->currentText();
          (void)X11::Key(QStringLiteral("Return"));
        },
        walked);
    ASSERT_TRUE(ActivateMainWindow());
    ChooseFromMenu(QLatin1String(item));
    ASSERT_TRUE(CameAndWent(walked, item));
    ASSERT_EQ(typed, file);
  };
  inFileDialog("ExportVerseList");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(QFile::exists(file)) << "nothing was written";

  ClickInto(*passage);
  if (HasFatalFailure()) return;
  TMdiChild* other = Search(QStringLiteral("grace"), false);
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(X11::WaitFor([&] { return versesOf(other->VerseList) != hits; }));
  inFileDialog("ImportVerseList");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(X11::WaitFor([&] { return aListShows(hits); }))
      << "the list read back is not the hits of faith";
}

// The reader opens the commentary beside the Bible at John 3:16 from the
// passage window's pop-up menu (Select Note, the commentary), turns on
// Window > Synchronise Scrolling and reads on into John 4 with Page Down:
// the commentary moves on to the section that covers the verse.
TEST_F(StudyJourney, TheCommentaryBesideTheBibleKeepsInStep) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  GoTo(*passage, QStringLiteral("John 3:16"));
  if (HasFatalFailure()) return;
  const int32_t mhcc = CommentaryNotePtr();
  ASSERT_GE(mhcc, 0);

  ChooseTheCommentary(*passage);
  if (HasFatalFailure()) return;
  TMdiChild* beside = nullptr;
  ASSERT_TRUE(X11::WaitFor([&] {
    beside = TextWindow(ctNTS);
    return beside != nullptr && beside->NotePtr == mhcc &&
           beside->NoteNmbr == SmartNoteMTst(NTS, mhcc, kJohn3v16);
  })) << "the commentary on John 3:16 did not open";

  ASSERT_TRUE(ActivateMainWindow());
  ChooseFromMenu(QStringLiteral("WindowSynchroniseScrolling"));
  ASSERT_TRUE(X11::WaitFor([&] { return main_->FSyncScrolling; })) << "Synchronise Scrolling is off";
  ClickInto(*passage);
  if (HasFatalFailure()) return;
  const int32_t john4 = ReferencePassageToVerseNumber(VSN, 0, QStringLiteral("John 4:1"));
  while (passage->CurrentVerse() < john4) {
    const int32_t before = passage->CurrentVerse();
    ASSERT_TRUE(X11::Key(QStringLiteral("Next")));
    ASSERT_TRUE(X11::WaitFor([&] { return passage->CurrentVerse() > before; })) << "Page Down stopped";
  }
  const int32_t verse = passage->CurrentVerse();
  const int32_t section = SmartNoteMTst(NTS, mhcc, verse);
  ASSERT_NE(section, SmartNoteMTst(NTS, mhcc, kJohn3v16)) << "John 4 in the section of John 3";
  EXPECT_TRUE(X11::WaitFor([&] { return beside->NoteNmbr == section; }))
      << "the commentary stayed at " << beside->NoteNmbr << "; the Bible is at " << verse << ", section "
      << section;
}

// File > Open > View Dictionary, "grace" typed: the word list moves to the
// first word that begins so, and Enter shows that entry of the topical
// Bible in a topic window.
TEST_F(StudyJourney, TheDictionaryViewerFindsATypedWord) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  bool walked = false;
  QString chosen;
  InDialog<TViewDictionary>(
      [&](TViewDictionary& dictionary) {
        (void)X11::WaitFor([&] { return dictionary.DictionaryEntry()->hasFocus(); }, 5000);
        (void)X11::TypeText(QStringLiteral("grace"));
        (void)X11::WaitFor(
            [&] {
              const QListWidgetItem* item = dictionary.DictionaryItems()->currentItem();
              return item != nullptr && item->text().startsWith(QStringLiteral("GRACE"));
            },
            5000);
        if (const QListWidgetItem* item = dictionary.DictionaryItems()->currentItem()) chosen = item->text();
        (void)X11::Key(QStringLiteral("Return"));
      },
      walked);
  ASSERT_TRUE(ActivateMainWindow());
  ChooseFromMenu(QStringLiteral("ViewDictionary"));
  ASSERT_TRUE(CameAndWent(walked, "the dictionary viewer"));
  ASSERT_TRUE(chosen.startsWith(QStringLiteral("GRACE"))) << "the word list is at " << chosen.toStdString();
  TMdiChild* topic = nullptr;
  EXPECT_TRUE(X11::WaitFor([&] {
    topic = TextWindow(ctNTS);
    return topic != nullptr && topic->NoteType == TPC &&
           topic->MWPBox->GetPlainTextForClipBoard().startsWith(chosen);
  })) << "no topic window shows "
      << chosen.toStdString()
      << (topic != nullptr ? ": " + topic->ChildCaption.toStdString() : std::string());
}

// In the dictionary viewer the reader goes to the other dictionary with the
// keys (its list's access key, then an arrow), types "grace" and presses
// Enter: the topic window shows the entry of that dictionary's list.
TEST_F(StudyJourney, ADictionaryChosenByKeyboardInTheViewer) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  bool walked = false;
  int listed = 0;
  QString before;
  QString after;
  QString chosen;
  InDialog<TViewDictionary>(
      [&](TViewDictionary& dictionary) {
        QListWidget* dictionaries = dictionary.Dictionaries();
        listed = dictionaries->count();
        if (listed < 2) return;
        const auto* label = dictionary.findChild<QLabel*>(QStringLiteral("DictionariesLab"));
        const QKeySequence key = QKeySequence::mnemonic(label != nullptr ? label->text() : QString());
        (void)X11::Key(key.toString(QKeySequence::PortableText).toLower());
        (void)X11::WaitFor([&] { return dictionaries->hasFocus(); }, 5000);
        before = dictionaries->currentItem() != nullptr ? dictionaries->currentItem()->text() : QString();
        const int row = dictionaries->currentRow();
        (void)X11::Key(row + 1 < listed ? QStringLiteral("Down") : QStringLiteral("Up"));
        (void)X11::WaitFor([&] { return dictionaries->currentRow() != row; }, 5000);
        after = dictionaries->currentItem() != nullptr ? dictionaries->currentItem()->text() : QString();
        (void)X11::Key(QStringLiteral("alt+e"));
        (void)X11::WaitFor([&] { return dictionary.DictionaryEntry()->hasFocus(); }, 5000);
        (void)X11::Key(QStringLiteral("ctrl+a"));
        (void)X11::TypeText(QStringLiteral("grace"));
        (void)X11::WaitFor(
            [&] {
              const QListWidgetItem* item = dictionary.DictionaryItems()->currentItem();
              return item != nullptr && item->text().startsWith(QStringLiteral("GRACE"));
            },
            5000);
        if (const QListWidgetItem* item = dictionary.DictionaryItems()->currentItem())
          chosen = item->text().section(QStringLiteral("  ["), 0, 0).trimmed();
        (void)X11::Key(QStringLiteral("Return"));
      },
      walked);
  ASSERT_TRUE(ActivateMainWindow());
  ChooseFromMenu(QStringLiteral("ViewDictionary"));
  ASSERT_TRUE(CameAndWent(walked, "the dictionary viewer"));
  ASSERT_GE(listed, 2) << "fewer than two dictionaries listed";
  EXPECT_NE(after, before) << "the arrow did not move to the other dictionary";
  ASSERT_TRUE(chosen.startsWith(QStringLiteral("GRACE"))) << "the word list is at " << chosen.toStdString();
  TMdiChild* topic = nullptr;
  EXPECT_TRUE(X11::WaitFor([&] {
    topic = TextWindow(ctNTS);
    return topic != nullptr && topic->MWPBox->GetPlainTextForClipBoard().startsWith(chosen);
  })) << "no topic window shows "
      << chosen.toStdString() << " of " << after.toStdString()
      << (topic != nullptr ? ": " + topic->ChildCaption.toStdString() : std::string());
}

// The topical Bible from the library: File > Open > Library (F3) shows the
// library beside the windows; a double click on the works listed by title,
// Enter on the topical Bible, "faith" typed into its word list and Enter:
// the topic shows, and a double click on one of its verse links shows the
// verse in the Bible.
TEST_F(StudyJourney, ATopicFromTheLibraryAndAVerseLinkFollowed) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  ASSERT_TRUE(X11::Key(QStringLiteral("F3")));
  QTreeWidget* library = main_->Resources()->LibraryItems();
  QTreeWidgetItem* titles = nullptr;
  ASSERT_TRUE(X11::WaitFor([&] {
    const QList<QTreeWidgetItem*> found =
        library->findItems(QStringLiteral("Works listed by title"), Qt::MatchExactly | Qt::MatchRecursive);
    titles = found.isEmpty() ? nullptr : found.first();
    return library->isVisible() && titles != nullptr;
  })) << "the library shows no works listed by title";

  bool listed = false;
  bool searched = false;
  QString work;
  QString word;
  InDialog<TViewDictionary>(
      [&](TViewDictionary& works) {
        if (const QListWidgetItem* item = works.DictionaryItems()->currentItem()) work = item->text();
        InDialog<TViewDictionary>(
            [&](TViewDictionary& words) {
              (void)X11::WaitFor([&] { return words.DictionaryEntry()->hasFocus(); }, 5000);
              (void)X11::TypeText(QStringLiteral("faith"));
              (void)X11::WaitFor(
                  [&] {
                    const QListWidgetItem* item = words.DictionaryItems()->currentItem();
                    return item != nullptr && item->text() == QLatin1String("FAITH");
                  },
                  5000);
              if (const QListWidgetItem* item = words.DictionaryItems()->currentItem()) word = item->text();
              (void)X11::Key(QStringLiteral("Return"));
            },
            searched);
        (void)X11::Key(QStringLiteral("Return"));
      },
      listed);
  ASSERT_TRUE(X11::DoubleClick(library->viewport(), library->visualItemRect(titles).center()));
  ASSERT_TRUE(CameAndWent(listed, "the works listed by title"));
  EXPECT_TRUE(work.startsWith(QStringLiteral("Nave"))) << work.toStdString();
  ASSERT_TRUE(CameAndWent(searched, "the word list of the topical Bible"));
  EXPECT_EQ(word, QStringLiteral("FAITH"));

  TMdiChild* topic = nullptr;
  ASSERT_TRUE(X11::WaitFor([&] {
    topic = TextWindow(ctNTS);
    return topic != nullptr && topic->NoteType == TPC &&
           topic->MWPBox->GetPlainTextForClipBoard().contains(
               QStringLiteral("General scriptures concerning"));
  })) << "no topic window shows Faith";
  const int32_t verse = ReferencePassageToVerseNumber(VSN, 0, QStringLiteral("Ps 2:12"));
  TRichBox& text = *topic->MWPBox;
  const int link = text.FindText(QStringLiteral("Ps 2:12"), 0);
  ASSERT_GE(link, 0) << text.Text().left(600).toStdString();
  ClickIntoANewWindow(*topic, PointAt(text, link + 2));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(X11::DoubleClick(text.viewport(), PointAt(text, link + 2)));
  EXPECT_TRUE(X11::WaitFor([&] { return APassageWindowShows(verse); })) << "no passage window shows Ps 2:12";
}

// The reader chooses the books that get a tab by keyboard: Library >
// Selection Preferences (F9) from the passage window gives the panel the
// keys; a click on the Books tab, Tab into the list, an arrow and Space
// change a tick, and the list keeps the keys. The reader then closes the
// panel and, asked about the change, presses Esc: the panel shown again
// shows the ticks as they are saved, not the one left unsaved.
TEST_F(StudyJourney, AFavouriteTickedByKeyboardAndNotSavedShowsAsSaved) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  TResources& panel = *main_->Resources();
  ASSERT_TRUE(X11::Key(QStringLiteral("F9")));
  QTabBar* kinds = panel.Favourites()->tabBar();
  ASSERT_TRUE(X11::WaitFor([&] { return kinds->isVisible() && X11::ActiveWindow() == main_->winId(); }))
      << "the Favourites page did not come with the keys";
  ASSERT_TRUE(X11::Click(kinds, kinds->tabRect(fkBooks).center()));
  QListWidget* list = panel.List(fkBooks);
  ASSERT_TRUE(X11::WaitFor([&] { return list->isVisible() && list->count() >= 2; }))
      << "the Books page lists fewer than two works";
  ASSERT_TRUE(X11::Key(QStringLiteral("Tab")));
  ASSERT_TRUE(X11::WaitFor([&] { return list->hasFocus(); })) << "Tab did not go into the list";

  const int chosen = std::max(0, list->currentRow());
  const bool down = chosen + 1 < list->count();
  const int row = down ? chosen + 1 : chosen - 1;
  const Qt::CheckState saved = list->item(row)->checkState();
  ASSERT_TRUE(X11::Key(down ? QStringLiteral("Down") : QStringLiteral("Up")));
  ASSERT_TRUE(X11::Key(QStringLiteral("space")));
  EXPECT_TRUE(X11::WaitFor([&] { return list->item(row)->checkState() != saved; }))
      << "Space changed no tick";
  EXPECT_TRUE(panel.Update(fkBooks)->isEnabled());
  EXPECT_TRUE(list->hasFocus()) << "the list lost the keys";
  EXPECT_EQ(list->currentRow(), row);

  boxes_.Expect(QStringLiteral("Save the changes?"), QStringLiteral("Escape"));
  ClickButton(main_->findChild<QToolButton*>(QStringLiteral("CmdCloseBooks")));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(X11::WaitFor([&] { return !panel.isVisible(); })) << "the panel did not close";
  ASSERT_TRUE(X11::Key(QStringLiteral("F9")));
  ASSERT_TRUE(X11::WaitFor([&] { return list->isVisible() && list->count() > row; }));
  EXPECT_EQ(list->item(row)->checkState(), saved) << "the tick not saved shows as if it were";
  EXPECT_FALSE(panel.Update(fkBooks)->isEnabled());
}

// The reader looks up the morning of New Year's Day 2010 in File > Open >
// Calendar: the day number is the one that began at the noon before, the
// year stays 2010 however often From Calendar is pressed, and Escape leaves.
TEST_F(StudyJourney, TheMorningOfNewYearsDayInTheCalendar) {
  ASSERT_NE(Begin(), nullptr);
  bool walked = false;
  QStringList seen;
  InDialog<TCalendarCalculator>(
      [&](TCalendarCalculator& calendar) {
        for (const auto& [box, text] : {std::pair{calendar.Month(), "jan"},
                                        {calendar.Day(), "1"},
                                        {calendar.Year(), "2010"},
                                        {calendar.Time(), "am"}})
          (void)Retype(box, QLatin1String(text));
        for (int pass = 0; pass < 2; ++pass) {
          (void)X11::Key(QStringLiteral("alt+c"));
          (void)X11::WaitFor([&] { return calendar.Time()->text() == QStringLiteral("AM"); }, 5000);
          seen << calendar.Year()->text() + QLatin1Char('/') + calendar.JulianDay()->text();
        }
        (void)X11::Key(QStringLiteral("Escape"));
      },
      walked);
  ASSERT_TRUE(ActivateMainWindow());
  ChooseFromMenu(QStringLiteral("ToolsCalendar"));
  ASSERT_TRUE(CameAndWent(walked, "the calendar"));
  EXPECT_EQ(seen, (QStringList{QStringLiteral("2010 AD/2455197"), QStringLiteral("2010 AD/2455197")}));
}

// With the program's own tiling the Library menu's Selection Preferences
// (F9) is the Select Notes dialog. The reader clicks the Notes tab and works
// by keyboard: Tab goes into the list of commentaries, an arrow and Space
// change a tick, and Alt+1 opens Select Items. Leaving, the reader keeps the
// default desktop as it is.
TEST_F(StudyJourney, TheNotesOfferedTickedByKeyboardInSelectNotes) {
  ASSERT_NE(Begin(), nullptr);
  ChooseFromMenu(QStringLiteral("WindowTileQELStyle"));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(X11::WaitFor([&] { return main_->FTilingMode == 5; })) << "the program's tiling was not chosen";
  bool walked = false;
  bool tabbedIn = false;
  bool moved = false;
  bool ticked = false;
  bool itemsWalked = false;
  int modules = 0;
  InDialog<TSelectNotes>(
      [&](TSelectNotes& notes) {
        QTabBar* kinds = notes.PageControl();
        int tab = 0;
        while (tab < kinds->count() && kinds->tabText(tab) != QLatin1String("Notes")) ++tab;
        if (tab == kinds->count()) return;
        (void)X11::Click(kinds, kinds->tabRect(tab).center());
        TCheckListBox* list = notes.NtsList();
        (void)X11::WaitFor([&] { return kinds->currentIndex() == tab && kinds->hasFocus(); }, 5000);
        modules = list->count();
        if (modules < 2) return;
        (void)X11::Key(QStringLiteral("Tab"));
        tabbedIn = X11::WaitFor([&] { return list->hasFocus(); }, 5000);
        const int row = std::max(list->currentRow(), 0);
        const int next = row + 1 < list->count() ? row + 1 : row - 1;
        (void)X11::Key(next > row ? QStringLiteral("Down") : QStringLiteral("Up"));
        moved = X11::WaitFor([&] { return list->currentRow() == next; }, 5000);
        const Qt::CheckState before = list->item(next)->checkState();
        (void)X11::Key(QStringLiteral("space"));
        ticked = X11::WaitFor([&] { return list->item(next)->checkState() != before; }, 5000);
        InDialog<TMultiSelect>([](TMultiSelect&) { (void)X11::Key(QStringLiteral("Escape")); }, itemsWalked,
                               &notes);
        (void)X11::Key(QStringLiteral("alt+1"));
        (void)X11::WaitFor([&] { return itemsWalked && QApplication::activeModalWidget() == &notes; }, 10000);
        (void)X11::Key(QStringLiteral("Escape"));
      },
      walked);
  boxes_.Expect(QStringLiteral("You are using the default desktop."), QStringLiteral("Escape"));
  ASSERT_TRUE(ActivateMainWindow());
  ASSERT_TRUE(X11::Key(QStringLiteral("F9")));
  ASSERT_TRUE(CameAndWent(walked, "Select Notes"));
  ASSERT_GE(modules, 2) << "the Notes tab lists fewer than two works";
  EXPECT_TRUE(tabbedIn) << "Tab did not go from the tabs into the list";
  EXPECT_TRUE(moved) << "the arrow did not move in the list";
  EXPECT_TRUE(ticked) << "Space changed no tick";
  EXPECT_TRUE(itemsWalked) << "Alt+1 did not open Select Items";
}

// The reader locks the passage window at John 3:16 from its lock button and
// opens the note on the verse from its F2 key (View a Note): the note comes
// in a notes window with no question about the locked passage window, which
// keeps its verse and its lock.
TEST_F(StudyJourney, ANoteOpenedBesideALockedPassageAsksNothing) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  GoTo(*passage, QStringLiteral("John 3:16"));
  if (HasFatalFailure()) return;
  boxes_.Expect(QStringLiteral("Lock this window?"));
  ClickButton(passage->CmdLockWindow);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(X11::WaitFor([&] { return passage->LockedWindow; })) << "the window did not lock";
  ClickInto(*passage);
  if (HasFatalFailure()) return;

  bool walked = false;
  InDialog<TShowPass>([](TShowPass&) { (void)X11::Key(QStringLiteral("Return")); }, walked);
  ASSERT_TRUE(X11::Key(QStringLiteral("F2")));
  ASSERT_TRUE(CameAndWent(walked, "View a Note"));
  TMdiChild* note = NewTextWindow(ctNTS);
  ASSERT_NE(note, nullptr) << "no notes window";
  EXPECT_EQ(note->NoteType, NTS);
  EXPECT_TRUE(boxes_.refused.empty()) << boxes_.refused.front().text.toStdString();
  EXPECT_TRUE(passage->LockedWindow);
  EXPECT_EQ(passage->FormId, ctVSN);
  EXPECT_EQ(passage->CurrentVerse(), kJohn3v16);
}

// The commentary open beside the Bible at John 3:16 and the Bible moved on
// to Luke 24:4, where the commentary has no note of its own: the commentary
// chosen again from Select Note shows the section of Luke 24 in its window,
// not an empty note.
TEST_F(StudyJourney, TheCommentaryChosenAgainAtAVerseWithoutANoteShowsItsSection) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  GoTo(*passage, QStringLiteral("John 3:16"));
  if (HasFatalFailure()) return;
  const int32_t mhcc = CommentaryNotePtr();
  ASSERT_GE(mhcc, 0);
  ChooseTheCommentary(*passage);
  if (HasFatalFailure()) return;
  TMdiChild* beside = nullptr;
  ASSERT_TRUE(X11::WaitFor([&] {
    beside = TextWindow(ctNTS);
    return beside != nullptr && beside->NotePtr == mhcc;
  })) << "the commentary did not open";

  GoTo(*passage, QStringLiteral("Luke 24:4"));
  if (HasFatalFailure()) return;
  const int32_t verse = passage->CurrentVerse();
  const int32_t section = SmartNoteMTst(NTS, mhcc, verse);
  ASSERT_GT(section, 0);
  ASSERT_NE(section, verse) << "the commentary has a note of its own on Luke 24:4";
  ChooseTheCommentary(*passage);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(X11::WaitFor([&] { return beside->NoteNmbr == section; }))
      << "the commentary shows " << beside->NoteNmbr << " for the section " << section;
  EXPECT_EQ(TextWindow(ctNTS), beside) << "the open commentary window is the one taken over";
  EXPECT_FALSE(beside->MWPBox->Text().trimmed().isEmpty()) << "an empty note";
}

// The reader opens Faith in the topical Bible, clicks its link to Ps 2:12,
// which the Bible window shows, and then searches the topic from its own
// tool bar (Note Search): when the prompt closes the keys are back in the
// topic window, not in the Bible window the link showed.
TEST_F(StudyJourney, NoteSearchFromTheToolBarGivesTheKeysBackToItsWindow) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  bool walked = false;
  InDialog<TShowTopics>(
      [&](TShowTopics& topics) {
        (void)Retype(topics.TopicItem()->lineEdit(), QStringLiteral("Faith"));
        (void)X11::Key(QStringLiteral("Return"));
      },
      walked);
  ASSERT_TRUE(ActivateMainWindow());
  ChooseFromMenu(QStringLiteral("ViewTopic"));
  ASSERT_TRUE(CameAndWent(walked, "View a Topic"));
  TMdiChild* topic = nullptr;
  ASSERT_TRUE(X11::WaitFor([&] {
    topic = TextWindow(ctNTS);
    return topic != nullptr && topic->NoteType == TPC &&
           topic->MWPBox->GetPlainTextForClipBoard().contains(
               QStringLiteral("General scriptures concerning"));
  })) << "no topic window shows Faith";
  TRichBox& text = *topic->MWPBox;
  const int link = text.FindText(QStringLiteral("Ps 2:12"), 0);
  ASSERT_GE(link, 0) << text.Text().left(600).toStdString();
  ClickIntoANewWindow(*topic, PointAt(text, link + 2));
  if (HasFatalFailure()) return;
  const int32_t verse = ReferencePassageToVerseNumber(VSN, 0, QStringLiteral("Ps 2:12"));
  ASSERT_TRUE(X11::DoubleClick(text.viewport(), PointAt(text, link + 2)));
  ASSERT_TRUE(X11::WaitFor([&] { return APassageWindowShows(verse); })) << "no passage window shows Ps 2:12";

  walked = false;
  InDialog<TDialogBox>(
      [&](TDialogBox&) {
        (void)X11::TypeText(QStringLiteral("Isa"));
        (void)X11::Key(QStringLiteral("Return"));
      },
      walked);
  ClickButton(topic->ToolBarButtons[TBSearch]);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(CameAndWent(walked, "Note Search"));
  EXPECT_EQ(topic->NoteSearchText, QStringLiteral("Isa"));
  // The keys are handed on once the prompt has gone: where they end up is
  // where they stay.
  (void)X11::WaitFor([] { return false; }, 1500);
  EXPECT_TRUE(X11::WaitFor([&] { return X11::ActiveWindow() == topic->winId() && text.hasFocus(); }, 3000))
      << "the keys went to "
      << (QApplication::activeWindow() != nullptr ? QApplication::activeWindow()->windowTitle().toStdString()
                                                  : std::string("no window"));
}

// The reader shows the Quick Study panel's library (F3), goes back to the
// passage window with a click and reads on there, then presses Ctrl+F6:
// the panel has the keys again, and Tab goes into the library tree.
TEST_F(StudyJourney, CtrlF6InATextWindowGoesToTheQuickStudyPanel) {
  TMdiChild* passage = Begin();
  ASSERT_NE(passage, nullptr);
  TResources& panel = *main_->Resources();
  ASSERT_TRUE(X11::Key(QStringLiteral("F3")));
  ASSERT_TRUE(X11::WaitFor([&] { return panel.isVisible() && X11::ActiveWindow() == main_->winId(); }))
      << "the library did not come with the keys";
  ClickInto(*passage);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(X11::Key(QStringLiteral("Down")));
  ASSERT_TRUE(X11::WaitFor([&] { return passage->CurrentVerse() == 2; })) << "the passage did not read on";

  ASSERT_TRUE(X11::Key(QStringLiteral("ctrl+F6")));
  ASSERT_TRUE(X11::WaitFor([&] {
    return X11::ActiveWindow() == main_->winId() && panel.PageControl()->hasFocus();
  })) << "the panel did not take the keys";
  ASSERT_TRUE(X11::Key(QStringLiteral("Tab")));
  EXPECT_TRUE(X11::WaitFor([&] { return panel.LibraryItems()->hasFocus(); }))
      << "Tab did not go into the tree";
  EXPECT_EQ(passage->CurrentVerse(), 2) << "the passage moved";
}

}  // namespace
