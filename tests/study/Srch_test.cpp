// The search dialog, its word wheel and its range dialog over the King
// James Version: a query searched in a range opens a search window with the
// engine's verses and its words marked; a missing word offers the word
// wheel, whose choice is searched; a search without hits and an engine
// failure are reported and leave the dialog open.
#include "study/Srch.h"

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <QTemporaryDir>

#include "core/KeyRtns.h"
#include "core/MultiSel.h"
#include "core/VCL_FM.h"
#include "modules/DLLSrch.h"
#include "modules/GrkHeb.h"
#include "study/Setrange.h"
#include "study/ShowPass.h"
#include "study/Wheel.h"
#include "tests/study/StudyDialogs.h"
#include "tests/support/ModalDriver.h"

namespace {

// Types the text key by key, as the reader does: a completer acts on such keys.
void Type(QWidget* box, const QString& text) {
  // Each character goes out as a key press with key code 0 and only its text set, which is what a
  // line edit inserts. sendEvent delivers it at once, so the box needs no focus and its text is
  // complete when the loop ends. setEditText would not do here, since setting the text from code
  // does not set off the completer.
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(box, &press);
  }
}

// Fixture for the dialog tests. A test opens the dialog without showing it, drives its widgets,
// calls CmdOKClick directly, and then reads the result from the state kept in main, the recorded
// message boxes in boxes.shown and the open windows.
class SearchDialog : public StudyDialogs {
 protected:
  // wordMode asks for a word search (true) or a phrase search (false). It is only a request: text
  // of several words proposed by an editor turns a word search into a phrase. FormInit also picks
  // up what an earlier search left in main, so a second Open in the same test starts from the
  // modules remembered there.
  std::unique_ptr<TSearchDialog> Open(bool wordMode = true) {
    auto dialog = std::make_unique<TSearchDialog>();
    dialog->FormInit(false, wordMode);
    return dialog;
  }

  // The words drawn as hits in a window's text control.
  static QStringList HitTokens(const TRichBox& box) {
    QStringList hits;
    // A hit is recognised by colour alone: each token points to an entry in the font table, and an
    // entry whose colour differs from the box's own text colour counts. Other coloured text would
    // be listed too, so callers ask whether a word is contained and do not compare the whole list.
    // The words are lower-cased, so "Faith" and "faith" are the same hit.
    for (int i = 0; i < static_cast<int>(box.Tokens().size()); ++i) {
      if (box.Fonts()[static_cast<size_t>(box.Tokens()[static_cast<size_t>(i)].font)].colour !=
          box.FontColour())
        hits << box.TokenText(i).toLower();
    }
    return hits;
  }
};

// The same query is run twice, once straight through RunSearch and once through the dialog, and
// the two verse lists must agree. The test therefore carries no verse numbers of its own that
// would have to be kept up to date.
TEST_F(SearchDialog, AQueryInARangeOpensASearchWindowWithTheEnginesVerses) {
  std::unique_ptr<TSearchDialog> dialog = Open();
  ASSERT_EQ(dialog->Modules().size(), 1u);
  EXPECT_EQ(dialog->DLSearchDataBase()->item(0)->checkState(), Qt::Checked);
  EXPECT_FALSE(dialog->CmdOK()->isEnabled()) << "nothing to search yet";
  dialog->DLText()->setEditText(QStringLiteral("faith & love"));
  dialog->DLSearchRange()->setEditText(QStringLiteral("New"));
  EXPECT_TRUE(dialog->CmdOK()->isEnabled());
  dialog->show();
  Settle(50);
  Keep(dialog.get(), QStringLiteral("SearchDialog.png"));

  // The request spells out in verse numbers what "New" in the range box has to mean: from Matthew
  // 1:1 to the last verse. If the dialog read the word differently, the lists compared below would
  // differ.
  TSearchRequest request;
  request.query = QStringLiteral("faith & love");
  request.rangeLow = kMatthew1v1;
  request.rangeHigh = kLastVerse;
  const TSearchOutcome expected = RunSearch(request);
  ASSERT_EQ(expected.kind, skFound);

  dialog->CmdOKClick();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // The text after << is evaluated only when the check fails, so shown[0] is not touched while the
  // list is empty.
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].text.toStdString();
  EXPECT_EQ(main.FSearchText, QStringLiteral("faith & love"));
  EXPECT_FALSE(main.FMultiDataBaseSearch);
  EXPECT_EQ(main.FSearchDialog.FSearchModules, QStringList{QStringLiteral("KJV")});
  // The range is remembered as the references it stands for, not as the word "New" that was typed.
  EXPECT_EQ(main.FDefaultRange, QStringLiteral("Mt 1:1 - Re 22:21"));
  EXPECT_EQ(KeyEntries(ktSCH), QStringList{QStringLiteral("faith & love")});
  const std::vector<TMdiChild*> windows = Windows();
  ASSERT_EQ(windows.size(), 1u);
  TMdiChild& window = *windows[0];
  EXPECT_EQ(window.FormId, ctSCH);
  // Element 0 of a verse list is the number of hits and the verses follow from element 1. With n
  // hits the meaningful part is n + 1 elements long, hence begin() + n + 1 on both sides; whatever
  // lies behind that is left out of the comparison.
  const int32_t n = expected.list[0];
  EXPECT_EQ(TVerseListArray(window.VerseList.begin(), window.VerseList.begin() + n + 1),
            TVerseListArray(expected.list.begin(), expected.list.begin() + n + 1));
  window.resize(640, 360);
  window.show();
  Settle();
  Keep(&window, QStringLiteral("SearchFaithAndLove.png"));
  const QStringList hits = HitTokens(*window.MWPBox);
  EXPECT_TRUE(hits.contains(QStringLiteral("faith"))) << hits.join('|').toStdString();
  EXPECT_TRUE(hits.contains(QStringLiteral("love"))) << hits.join('|').toStdString();
}

// "fiath" is not a word of this Bible, so OK brings up the word wheel in place of a result. The
// search then goes on with the word picked there, inside the same CmdOKClick call.
TEST_F(SearchDialog, AMissingWordOffersTheWordWheelAndItsChoiceIsSearched) {
  std::unique_ptr<TSearchDialog> dialog = Open();
  dialog->DLText()->setEditText(QStringLiteral("fiath"));
  QStringList offered;
  bool listEnabled = false;
  // The handler has to be in place before CmdOKClick, which does not return until the wheel is
  // closed. It may use the test's locals by reference because it runs during that call.
  TestSupport::WhenModal([&](QWidget* modal) {
    auto* wheel = dynamic_cast<TWordWheel*>(modal);
    // A failed ASSERT leaves only this handler, not the test. The test still fails afterwards,
    // because offered stays empty and listEnabled stays false.
    ASSERT_NE(wheel, nullptr);
    for (int i = 0; i < wheel->WWList()->count(); ++i) offered << wheel->WWList()->item(i)->text();
    listEnabled = wheel->WWList()->isEnabled();
    // A screen reader says what the list of words is for.
    EXPECT_EQ(
        wheel->WWList()->accessibleName(),
        QString(wheel->findChild<QLabel*>(QStringLiteral("WWPrompt"))->text()).remove(QLatin1Char('&')));
    Keep(wheel, QStringLiteral("WordWheel.png"));
    // MatchFixedString compares the whole text without regard to case, so the word is found
    // however the module's word list spells it. The checks on the chosen word lower-case it for
    // the same reason.
    const QList<QListWidgetItem*> faith =
        wheel->WWList()->findItems(QStringLiteral("faith"), Qt::MatchFixedString);
    ASSERT_FALSE(faith.isEmpty());
    wheel->WWList()->setCurrentItem(faith.first());
    EXPECT_EQ(wheel->WWText()->text().toLower(), QStringLiteral("faith"));
    wheel->CmdOKClick();
  });
  dialog->CmdOKClick();
  EXPECT_TRUE(listEnabled);
  EXPECT_TRUE(offered.contains(QStringLiteral("faith"), Qt::CaseInsensitive))
      << offered.join(' ').toStdString();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  ASSERT_EQ(Windows().size(), 1u);
  // Element 0 is the count: 231 verses contain "faith". A search for the mistyped word could not
  // give this number.
  EXPECT_EQ(Windows()[0]->VerseList[0], 231);
  EXPECT_EQ(main.FSearchText.toLower(), QStringLiteral("faith"));
}

// The word the reader typed in the word wheel stays when Tab goes on
// through the list of words; a word chosen there with the keys replaces it.
TEST_F(SearchDialog, TabThroughTheWordWheelsListKeepsTheWordTyped) {
  std::unique_ptr<TSearchDialog> dialog = Open();
  dialog->DLText()->setEditText(QStringLiteral("fiath"));
  QString afterTab;
  QString afterDown;
  QString chosen;
  TestSupport::WhenModal([&](QWidget* modal) {
    auto* wheel = dynamic_cast<TWordWheel*>(modal);
    ASSERT_NE(wheel, nullptr);
    // Tab moves the keyboard focus only within an active window, so the wheel is made the active
    // one before any key is sent. Without this the focus checks would depend on the platform the
    // test runs on.
    wheel->activateWindow();
    QApplication::setActiveWindow(wheel);
    wheel->WWText()->setFocus();
    wheel->WWText()->setText(QStringLiteral("Faith"));
    TestSupport::PressKey(wheel, Qt::Key_Tab);
    EXPECT_EQ(wheel->focusWidget(), wheel->WWList());
    afterTab = wheel->WWText()->text();
    // Down changes the current row, and that change is what may overwrite the typed word. Arriving
    // in the list by Tab must not count as such a choice, which is why the text is read once after
    // each key.
    TestSupport::PressKey(wheel, Qt::Key_Down);
    afterDown = wheel->WWText()->text();
    chosen = wheel->WWList()->currentItem() != nullptr ? wheel->WWList()->currentItem()->text() : QString();
    // Rejecting ends the modal loop without a choice, so CmdOKClick can return. The values
    // gathered here are compared only after that.
    wheel->reject();
  });
  dialog->CmdOKClick();
  EXPECT_EQ(afterTab, QStringLiteral("Faith"));
  EXPECT_FALSE(chosen.isEmpty());
  EXPECT_EQ(afterDown, chosen);
}

// Three failures follow one another on the same dialog: no hits, no engine, and a range that
// cannot be read. The boxes are not cleared in between, so the expected count rises from 1 to 2 to
// 3, and each report is found at the next index.
TEST_F(SearchDialog, NoHitAndAnEngineFailureAreReportedAndTheDialogStays) {
  std::unique_ptr<TSearchDialog> dialog = Open();
  // Both words occur in this Bible, but no verse holds the two together. The word wheel is
  // therefore not called for, and the miss is reported in a message box that names the query and,
  // in brackets, the module.
  dialog->DLText()->setEditText(QStringLiteral("faith & firmament"));
  dialog->CmdOKClick();
  EXPECT_NE(dialog->result(), QDialog::Accepted);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("faith & firmament (KJV)")))
      << boxes.shown[0].text.toStdString();
  EXPECT_EQ(dialog->DLText()->currentText(), QStringLiteral("faith & firmament"));

  TSearchSource* source = SearchSource();
  // Taking the search source away makes the engine fail for exactly one search. It is put back
  // straight after the click and before any ASSERT, because an ASSERT that fails leaves the test
  // at once and would leave later tests without an engine.
  InstallSearchSource(nullptr);
  dialog->DLText()->setEditText(QStringLiteral("faith"));
  dialog->CmdOKClick();
  InstallSearchSource(source);
  EXPECT_NE(dialog->result(), QDialog::Accepted) << "a failed search is no success";
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_TRUE(boxes.shown[1].text.startsWith(QStringLiteral("Search Failure")))
      << boxes.shown[1].text.toStdString();
  EXPECT_TRUE(Windows().empty());

  // The text box still holds "faith", which has hits, so the range is the only thing that can stop
  // this search. The report must quote the range as it was typed.
  dialog->DLSearchRange()->setEditText(QStringLiteral("Nowhere 9"));
  dialog->CmdOKClick();
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_TRUE(boxes.shown[2].text.contains(QStringLiteral("Nowhere 9"))) << boxes.shown[2].text.toStdString();
}

// The search window lets messages through while it opens: an Enter the
// reader pressed again, waiting in the queue, reaches the dialog then. It
// starts no search inside the running one; once that has ended, Enter
// searches again.
TEST_F(SearchDialog, EnterPressedAgainWhileTheSearchRunsStartsNoSecondSearch) {
  // This lets the opening search window handle queued messages, the condition under which a second
  // Enter can reach the dialog in the middle of a search.
  main.FAllowMessagePump = true;
  struct Case {
    const char* query;
    bool found;
  };
  for (const Case& c : {Case{"faith & love", true}, Case{"faith & firmament", false}}) {
    SCOPED_TRACE(c.query);
    // Windows and boxes of the previous case are cleared away so that the counts below belong to
    // this query alone.
    MdiCloseAll();
    boxes.shown.clear();
    std::unique_ptr<TSearchDialog> dialog = Open();
    dialog->DLText()->setEditText(QString::fromLatin1(c.query));
    dialog->DLSearchRange()->setEditText(QStringLiteral("New"));
    bool running = false;
    int pressedWhileRunning = 0;
    int takenWhileRunning = 0;
    bool exitWhileRunning = false;
    // The function queues itself again each time it runs, so an Enter is always waiting while the
    // search is on. It is a std::function because it has to refer to itself by name. It holds
    // references to this round's locals and stops queuing itself once running is false.
    const std::function<void()> pressEnter = [&] {
      if (!running) return;
      ++pressedWhileRunning;
      // Exit waits, and the window cannot be closed under the search.
      if (dialog->findChild<QPushButton*>(QStringLiteral("CmdExit"))->isEnabled() || dialog->close())
        exitWhileRunning = true;
      // FormKeyDown takes the key by reference and sets it to 0 when the dialog has acted on it. A
      // key that is still 13 (Enter) afterwards means that the press was turned away.
      int key = 13;
      dialog->FormKeyDown(key, 0);
      if (key == 0) ++takenWhileRunning;
      // Held down: it comes again until the search has ended.
      QMetaObject::invokeMethod(dialog.get(), pressEnter, Qt::QueuedConnection);
    };
    // Queued, not called: the first press waits in the event queue until the search itself lets
    // messages through. A direct call here would come before the search and find running still
    // false.
    QMetaObject::invokeMethod(dialog.get(), pressEnter, Qt::QueuedConnection);
    running = true;
    dialog->CmdOKClick();
    running = false;
    // One press may still be in the queue. Handling it now, with running false, lets it return
    // without queuing another, while the variables it refers to still exist.
    QCoreApplication::processEvents();

    // Only the successful search opens a window and is sure to let messages through, so only here
    // must at least one press have arrived. Without that check the test could pass with no Enter
    // ever sent. A miss is judged by its single report instead.
    if (c.found) {
      EXPECT_GT(pressedWhileRunning, 0) << "the search window let no messages through";
      EXPECT_EQ(dialog->result(), QDialog::Accepted);
      EXPECT_EQ(Windows().size(), 1u);
      EXPECT_TRUE(boxes.shown.empty());
    } else {
      EXPECT_NE(dialog->result(), QDialog::Accepted);
      EXPECT_EQ(boxes.shown.size(), 1u) << "one search, one report";
    }
    EXPECT_EQ(takenWhileRunning, 0) << "a search started inside the running one";
    EXPECT_FALSE(exitWhileRunning) << "the dialog could be left under its search";
    EXPECT_TRUE(dialog->CmdOK()->isEnabled());
  }
  // After the search, Enter searches again.
  boxes.shown.clear();
  std::unique_ptr<TSearchDialog> dialog = Open();
  dialog->DLText()->setEditText(QStringLiteral("faith & firmament"));
  // A miss leaves the dialog open, so the same dialog can take both presses. Each one runs a full
  // search and leaves one box, which makes two.
  for (int press = 0; press < 2; ++press) {
    int key = 13;
    dialog->FormKeyDown(key, 0);
  }
  EXPECT_EQ(boxes.shown.size(), 2u) << "each Enter after the search ended is a search";
}

// What the reader types is what is searched: the start of an earlier query
// is not completed into it.
TEST_F(SearchDialog, TypedTextIsNotCompletedFromTheHistory) {
  // The earlier query has to be in the history before the dialog opens, so that there is something
  // that "the" could be completed to.
  KeyPush(QStringLiteral("the * of God"), ktSCH);
  std::unique_ptr<TSearchDialog> dialog = Open();
  dialog->show();
  Settle(20);
  dialog->DLText()->clearEditText();
  // The text is checked twice, in the box after typing and in main.FSearchText after the search. A
  // completion that came in only when OK was pressed would show up in the second check.
  Type(dialog->DLText()->lineEdit(), QStringLiteral("the"));
  EXPECT_EQ(dialog->DLText()->currentText(), QStringLiteral("the"));
  dialog->CmdOKClick();
  EXPECT_EQ(main.FSearchText, QStringLiteral("the"));
}

// No text window is open here, so nothing is proposed and the argument of Open alone decides which
// of the two modes is ticked.
TEST_F(SearchDialog, TwoWordsOfTheActiveWindowOpenAPhraseSearch) {
  std::unique_ptr<TSearchDialog> words = Open(true);
  EXPECT_TRUE(words->WordSearch()->isChecked());
  EXPECT_TRUE(words->DLText()->currentText().isEmpty());

  std::unique_ptr<TSearchDialog> phrase = Open(false);
  EXPECT_TRUE(phrase->PhraseSearch()->isChecked());
  phrase->DLText()->setEditText(QStringLiteral("in the beginning"));
  phrase->CmdOKClick();
  ASSERT_EQ(Windows().size(), 1u);
  // Element 0 is the number of hits, so element 1 is the first verse found. Verses are numbered
  // from 1 at Genesis 1:1, the verse that opens with this phrase.
  EXPECT_EQ(Windows()[0]->VerseList[1], 1);
}

// The text editor, the form active last, proposes its selection or the
// word at its caret; a notes (or lexicon, topics) module it edits is the
// one searched, a file leaves the default Bible.
TEST_F(SearchDialog, TheEditorProposesItsTextAndTheNotesItEdits) {
  // Adding the module leaves it open for the calls that set its code and title, and EndAccess
  // closes it again. Its pointer is an index from 0 within the notes modules, so the last of them
  // is the count less one.
  ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(QStringLiteral("MyNotes"), mcNotes));
  BibleCtl->SetModuleCode(mcNotes);
  BibleCtl->SetModuleTitle(QStringLiteral("MyNotes title"));
  BibleCtl->EndAccess();
  const TNotePtr notes = BibleCtl->ModuleTypeCount(NTS) - 1;
  QWidget editor;
  AddChild(&editor);
  // The proposal hook reads this variable by reference, so assigning a new value further down
  // changes what the next dialog is offered. The blanks at both ends are there to be trimmed, and
  // ntUndefined with -1 stands for text that belongs to no module, such as a file.
  TEditorProposal offered{QStringLiteral(" grace and truth "), ntUndefined, -1};
  InstallEditorProposal([&](QWidget* form) -> std::optional<TEditorProposal> {
    if (form != &editor) return std::nullopt;
    return offered;
  });
  // The clean-up sits in a destructor so that it also runs when an ASSERT leaves the test early.
  // Because it is declared after editor and offered, it is destroyed before them: the hook and the
  // child entry are gone before the objects they refer to.
  struct Restore {
    QWidget* editor;
    ~Restore() {
      InstallEditorProposal(nullptr);
      ForgetChild(editor);
    }
  } restore{&editor};

  // Word mode is asked for, but three words are proposed, and the dialog turns to a phrase search
  // by itself.
  std::unique_ptr<TSearchDialog> file = Open(true);
  EXPECT_EQ(file->DLText()->currentText(), QStringLiteral("grace and truth"));
  EXPECT_TRUE(file->PhraseSearch()->isChecked()) << "two words or more: a phrase";
  EXPECT_EQ(file->ResultNoteType(), ntUndefined);

  offered = {QStringLiteral("mercy"), NTS, notes};
  std::unique_ptr<TSearchDialog> note = Open(true);
  EXPECT_EQ(note->DLText()->currentText(), QStringLiteral("mercy"));
  EXPECT_TRUE(note->WordSearch()->isChecked());
  EXPECT_EQ(note->ResultNoteType(), NTS);
  EXPECT_EQ(note->ResultNotePtr(), notes);

  // The editor still names its notes module, but without any text the whole proposal is dropped,
  // module included.
  offered = {QString(), NTS, notes};
  std::unique_ptr<TSearchDialog> nothing = Open(true);
  EXPECT_TRUE(nothing->DLText()->currentText().isEmpty());
  EXPECT_EQ(nothing->ResultNoteType(), ntUndefined) << "no text: the default Bible";
}

// The King James Version is added a second time under the name KJ2, which gives two modules with
// the same words. That way only the choice of modules can make a difference to the outcome.
TEST_F(SearchDialog, SeveralModulesAreSearchedInTurnAndOneCheckedIsASingleSearch) {
  QString error;
  EngineFixture::TEngineScope::AddCompiled(QStringLiteral("KJ2"), mcBible, TestSupport::CompiledKjv(error));
  BibleCtl->SetSelected(true);
  std::unique_ptr<TSearchDialog> dialog = Open();
  ASSERT_EQ(dialog->Modules().size(), 2u);
  dialog->DLText()->setEditText(QStringLiteral("firm"));
  dialog->MultiDataBaseSearch()->click();
  EXPECT_FALSE(dialog->CmdOK()->isEnabled()) << "ticking the box waits for a change";
  dialog->DLText()->setEditText(QStringLiteral("firmament"));
  EXPECT_TRUE(dialog->CmdOK()->isEnabled());
  dialog->CmdOKClick();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // Several modules were asked for but only one was ticked, so the dialog falls back to a single
  // search and unticks the box as well. Otherwise the next dialog would open in the wrong mode.
  EXPECT_FALSE(main.FMultiDataBaseSearch) << "one module checked: a single search";
  EXPECT_FALSE(dialog->MultiDataBaseSearch()->isChecked());

  std::unique_ptr<TSearchDialog> both = Open();
  EXPECT_EQ(main.FSearchDialog.FSearchModules, QStringList{QStringLiteral("KJV")});
  // In a search of one module this misspelling would bring up the word wheel. Over several modules
  // neither the wheel nor a message may interrupt the run, and the dialog closes even though
  // nothing was found.
  both->DLText()->setEditText(QStringLiteral("fiath"));
  both->findChild<QPushButton*>(QStringLiteral("CmdSelectAll"))->click();
  EXPECT_TRUE(both->MultiDataBaseSearch()->isChecked());
  both->CmdOKClick();
  EXPECT_EQ(both->result(), QDialog::Accepted) << "the dialog closes after the modules were searched";
  EXPECT_TRUE(boxes.shown.empty()) << "a miss says nothing in a search of several modules";
  EXPECT_TRUE(main.FMultiDataBaseSearch);
  EXPECT_EQ(main.FSearchDialog.FSearchModules, (QStringList{QStringLiteral("KJ2"), QStringLiteral("KJV")}));

  std::unique_ptr<TSearchDialog> again = Open();
  EXPECT_TRUE(again->MultiDataBaseSearch()->isChecked()) << "two modules remembered";
  EXPECT_EQ(again->DLSearchDataBase()->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(again->DLSearchDataBase()->item(1)->checkState(), Qt::Checked);
}

// A click on a module's name, not only on its box, is the reader's choice of
// module: the search then runs in the module they see chosen.
TEST_F(SearchDialog, AClickOnAModulesNameTicksItAndTheSearchRunsThere) {
  QString error;
  EngineFixture::TEngineScope::AddCompiled(QStringLiteral("KJ2"), mcBible, TestSupport::CompiledKjv(error));
  BibleCtl->SetSelected(true);
  std::unique_ptr<TSearchDialog> dialog = Open();
  dialog->show();
  QListWidget* list = dialog->DLSearchDataBase();
  ASSERT_EQ(list->count(), 2);
  // The row that is not ticked on opening. Its number is worked out, not assumed, so the test does
  // not depend on the order of the list or on which module is the default.
  const int other = list->item(0)->checkState() == Qt::Checked ? 1 : 0;
  // A list receives the mouse on its viewport, so press and release are sent there, with the
  // position in viewport coordinates. On release the button is no longer among those held down,
  // hence NoButton. The row's state is returned so that each click can be checked in one line.
  const auto click = [list](int row, QPoint at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(list->viewport(), &event);
    }
    return list->item(row)->checkState();
  };
  const QRect name = list->visualItemRect(list->item(other));
  // The centre plus a quarter of the width lies three quarters of the way along the row, well
  // clear of the check box at its left end.
  EXPECT_EQ(click(other, name.center() + QPoint(name.width() / 4, 0)), Qt::Checked);
  EXPECT_EQ(list->item(1 - other)->checkState(), Qt::Unchecked) << "one module outside multi-module mode";
  const QRect box = list->visualItemRect(list->item(1 - other));
  // Half a row height in from the left edge lands on the check box. The list turns the box over by
  // itself; if the handling of name clicks did so too, the two would cancel out and the row would
  // end unticked.
  EXPECT_EQ(click(1 - other, QPoint(box.left() + box.height() / 2, box.center().y())), Qt::Checked)
      << "a click on the box turns it over once";
  EXPECT_EQ(click(other, name.center() + QPoint(name.width() / 4, 0)), Qt::Checked);

  dialog->DLText()->setEditText(QStringLiteral("firmament"));
  dialog->CmdOKClick();
  // A row's text begins with the module's abbreviation followed by a space, so the part before the
  // first space is the name that the search has to record.
  EXPECT_EQ(main.FSearchDialog.FSearchModules,
            QStringList{list->item(other)->text().section(QLatin1Char(' '), 0, 0)});
}

// The range offered for the Old and New Testament does not name the books of
// the bundled deuterocanon: choosing it offers its own books, and a search
// there finds its verses instead of refusing the range.
TEST_F(SearchDialog, ADeuterocanonChosenIsSearchedInItsOwnBooks) {
  QString error;
  const QString folder = TestSupport::CompiledBundledBible(QStringLiteral("WEBDC"), error);
  ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
  EngineFixture::TEngineScope::AddCompiled(QStringLiteral("WEBDC"), mcNonStdBible, folder);
  BibleCtl->SetSelected(true);
  std::unique_ptr<TSearchDialog> dialog = Open(false);
  EXPECT_TRUE(dialog->DLSearchRange()->currentText().startsWith(QStringLiteral("Ge 1:1")));
  QListWidget* list = dialog->DLSearchDataBase();
  const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("WEBDC"), Qt::MatchStartsWith);
  ASSERT_EQ(found.size(), 1);
  // Ticking the item from code signals the change just as a click on its box would, and the dialog
  // answers by replacing the range it offered for the Bible with one from the deuterocanon.
  found[0]->setCheckState(Qt::Checked);
  EXPECT_TRUE(dialog->DLSearchRange()->currentText().startsWith(QStringLiteral("Tob 1:1")))
      << dialog->DLSearchRange()->currentText().toStdString();
  dialog->DLText()->setEditText(QStringLiteral("Raphael"));
  dialog->CmdOKClick();
  ASSERT_TRUE(boxes.shown.empty()) << (boxes.shown[0].caption + u' ' + boxes.shown[0].text).toStdString();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(main.FSearchDialog.FSearchModules, QStringList{QStringLiteral("WEBDC")});
}

// A Bible and a deuterocanon checked together take no range; left alone
// when the reader unticks several modules, the Bible's range is theirs to
// see and change again.
TEST_F(SearchDialog, UntickingSeveralModulesGivesTheBibleLeftItsRangeBack) {
  QString error;
  const QString folder = TestSupport::CompiledBundledBible(QStringLiteral("WEBDC"), error);
  ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
  EngineFixture::TEngineScope::AddCompiled(QStringLiteral("WEBDC"), mcNonStdBible, folder);
  BibleCtl->SetSelected(true);
  std::unique_ptr<TSearchDialog> dialog = Open();
  dialog->DLText()->setEditText(QStringLiteral("faith"));
  // Select All also switches on the search of several modules, so the click further down unticks
  // that box and does not tick it.
  dialog->findChild<QPushButton*>(QStringLiteral("CmdSelectAll"))->click();
  ASSERT_FALSE(dialog->DLSearchRange()->isEnabled()) << "a Bible with a deuterocanon";
  dialog->MultiDataBaseSearch()->click();
  ASSERT_FALSE(dialog->MultiDataBaseSearch()->isChecked());
  int checked = 0;
  // The count makes sure that going back to a single search leaves exactly one module ticked. With
  // two or none, the checks on the range box would say nothing about the case meant here.
  for (int i = 0; i < dialog->DLSearchDataBase()->count(); ++i)
    checked += dialog->DLSearchDataBase()->item(i)->checkState() == Qt::Checked ? 1 : 0;
  ASSERT_EQ(checked, 1);
  EXPECT_TRUE(dialog->DLSearchRange()->isEnabled());
  EXPECT_TRUE(dialog->CmdSetRange()->isEnabled());
}

// The ticks in the search dialog and the lists of the multi-select dialog have to agree in both
// directions: what is ticked on opening is already chosen there, and what is chosen there comes
// back as ticks.
TEST_F(SearchDialog, SelectChoosesTheModulesInTheMultiSelectDialog) {
  QString error;
  EngineFixture::TEngineScope::AddCompiled(QStringLiteral("KJ2"), mcBible, TestSupport::CompiledKjv(error));
  BibleCtl->SetSelected(true);
  std::unique_ptr<TSearchDialog> dialog = Open();
  ASSERT_EQ(dialog->Modules().size(), 2u);  // KJ2, KJV; KJV checked
  dialog->DLText()->setEditText(QStringLiteral("faith"));
  dialog->MultiDataBaseSearch()->click();
  TestSupport::WhenModal([](QWidget* modal) {
    auto* select = static_cast<TMultiSelect*>(modal);
    // KJV is ticked already, so only KJ2 is left to choose from. Space moves it across and Return
    // accepts the dialog.
    EXPECT_EQ(select->SelectFrom()->count(), 1);
    select->SelectFrom()->setFocus();
    TestSupport::PressKey(select->SelectFrom(), Qt::Key_Space);  // KJ2 joins KJV
    TestSupport::PressKey(modal, Qt::Key_Return);
  });
  dialog->CmdSelect()->click();
  EXPECT_EQ(dialog->DLSearchDataBase()->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(dialog->DLSearchDataBase()->item(1)->checkState(), Qt::Checked);
  EXPECT_TRUE(dialog->CmdOK()->isEnabled());
  EXPECT_EQ(dialog->DLSearchDataBase()->currentRow(), 0) << "the first checked module is the current one";
}

// A Bible in the program's Greek encoding (code page 4; the only other
// code page a compiled module has is 0), one Greek word at John 1:1, beside
// the King James Version, with font names of their own for the text, the
// Greek and the dialogs.
class ScriptBibles : public SearchDialog {
 protected:
  void SetUp() override {
    // The base class goes first. The old font names are copied before any is changed, since
    // TearDown puts back exactly these copies.
    SearchDialog::SetUp();
    savedFonts_ = DefaultFontNames;
    savedStandard_ = Opt.standardFontName;
    DefaultFontNames[0] = QStringLiteral("DejaVu Serif");
    DefaultFontNames[4] = QStringLiteral("Liberation Serif");
    Opt.standardFontName = QStringLiteral("DejaVu Sans");
    // The smallest module that will do: a word list with one entry and one verse that refers to it
    // by index, so Word(0) is "lo/gov". The module's text is kept in this encoding, while a window
    // shows the same word in Greek letters.
    EngineFixture::TModuleSource greek;
    greek.abbreviation = QStringLiteral("Grk");
    greek.codePage = 4;
    greek.words = {QStringLiteral("lo/gov")};
    greek.text[kJohn1v1] = {EngineFixture::Word(0)};
    const QString folder = dir_.path() + QStringLiteral("/Grk");
    EngineFixture::WriteModule(folder, greek);
    // An ASSERT that fails inside a helper leaves only the helper. The wrapper ends SetUp as well,
    // so no further step runs on a module that was not added.
    ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiled(QStringLiteral("Grk"), mcBible, folder));
    // FindModule makes Grk the module that the following calls act on, until EndAccess. Its
    // pointer therefore has to be read before that.
    ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("Grk")));
    BibleCtl->SetModuleCodePage(4);
    greekPtr_ = BibleCtl->GetModuleNotePtr();
    BibleCtl->EndAccess();
    BibleCtl->SetSelected(true);
  }
  void TearDown() override {
    // Font names and default version are global and would carry over into other tests, so they are
    // reset here. DefaultVersion is reset for the one test that changes it.
    DefaultFontNames = savedFonts_;
    Opt.standardFontName = savedStandard_;
    DefaultVersion = 0;
    SearchDialog::TearDown();
  }

  // Checks the module's row, as a click on its box does.
  static void Check(TSearchDialog& dialog, const QString& abbreviation) {
    // The rows of the list and the entries of Modules() run in the same order, so one index serves
    // both. A name that is not found is reported as a failure; without that, the test would go on
    // with the wrong module ticked.
    for (int row = 0; row < dialog.DLSearchDataBase()->count(); ++row) {
      if (dialog.Modules()[static_cast<size_t>(row)].abbreviation != abbreviation) continue;
      dialog.DLSearchDataBase()->item(row)->setCheckState(Qt::Checked);
      return;
    }
    ADD_FAILURE() << abbreviation.toStdString() << " is not listed";
  }

  // The running number of John 1:1, counted from Genesis 1:1 as 1.
  static constexpr int32_t kJohn1v1 = 26046;
  // Holds the written module. The folder is deleted together with the fixture object, after
  // TearDown has run.
  QTemporaryDir dir_;
  TNotePtr greekPtr_ = -1;

 private:
  std::array<QString, 13> savedFonts_;
  QString savedStandard_;
};

// The font of the query box depends on what is typed as well as on the module, because a Greek
// query may mix encoded words with capital operators such as NA. Three different font names are
// set up so that the choice made can be told from the family name.
TEST_F(ScriptBibles, TheQueryBoxOfAGreekModuleFollowsTheLastLetterTyped) {
  std::unique_ptr<TSearchDialog> dialog = Open();
  ASSERT_EQ(dialog->Modules().size(), 2u);  // Grk, KJV
  EXPECT_EQ(dialog->DLText()->font().family(), QStringLiteral("DejaVu Serif")) << "the KJV's text font";
  Check(*dialog, QStringLiteral("Grk"));
  EXPECT_EQ(dialog->DLText()->font().family(), QStringLiteral("Liberation Serif"));
  EXPECT_EQ(dialog->DLSearchRange()->font().family(), QStringLiteral("DejaVu Serif"))
      << "a Greek Bible's range is shown in the default Bible's font";

  struct Case {
    const char* typed;
    const char* family;
  };
  const char* const greek = "Liberation Serif";
  const char* const standard = "DejaVu Sans";
  // The last letter decides: lower case gives the Greek font and a capital the standard one. In
  // "NA 12 &" the digits and the sign are passed over and the A counts; in "qeo/ " the o counts.
  // With no letter at all, "12" takes the standard font, while an empty box stays Greek, ready for
  // a Greek word.
  const Case cases[] = {
      {"lo/gov", greek},     {"lo/gov NA", standard}, {"NA lo/gov", greek},
      {"NA 12 &", standard}, {"12", standard},        {"a", greek},
      {"", greek},           {"qeo/ ", greek},
  };

  for (const Case& c : cases) {
    dialog->DLText()->setEditText(QString::fromUtf8(c.typed));
    EXPECT_EQ(dialog->DLText()->font().family(), QString::fromLatin1(c.family)) << c.typed;
  }

  // An English Bible's query box keeps its font whatever is typed.
  Check(*dialog, QStringLiteral("KJV"));
  for (const char* typed : {"faith", "NA", "lo/gov NA"}) {
    dialog->DLText()->setEditText(QString::fromLatin1(typed));
    EXPECT_EQ(dialog->DLText()->font().family(), QStringLiteral("DejaVu Serif")) << typed;
  }
}

// Text selected in a window comes as Unicode, but the module is searched in its own encoding. The
// dialog therefore has to turn the selection back into "lo/gov" and also tick the module that the
// window shows.
TEST_F(ScriptBibles, GreekSelectedInAWindowIsProposedInTheProgramsEncoding) {
  TMdiChild* window = TB_Text(nullptr, kJohn1v1, greekPtr_, {}, 0);
  ASSERT_NE(window, nullptr);
  TRichBox& box = *window->MWPBox;
  // Shown in Unicode, the accent a combining mark.
  const QString word = QStringLiteral("\u03bb\u03bf\u0301\u03b3\u03bf\u03c2");
  const int at = box.FindText(word, 0);
  ASSERT_GE(at, 0);
  box.SetSelStart(at);
  // The length counts the combining accent as a character of its own, so all six are selected and
  // the accent is not cut off.
  box.SetSelLength(static_cast<int>(word.size()));

  std::unique_ptr<TSearchDialog> dialog = Open();
  EXPECT_EQ(dialog->DLText()->currentText(), QStringLiteral("lo/gov"));
  EXPECT_EQ(dialog->ResultNotePtr(), greekPtr_);
  const int row = dialog->DLSearchDataBase()->currentRow();
  ASSERT_GE(row, 0);
  EXPECT_EQ(dialog->Modules()[static_cast<size_t>(row)].abbreviation, QStringLiteral("Grk"));
  EXPECT_EQ(dialog->DLSearchDataBase()->item(row)->checkState(), Qt::Checked);
  EXPECT_EQ(dialog->DLText()->font().family(), QStringLiteral("Liberation Serif"));
}

// Book lists and reference boxes show the text font (not the dialogs'),
// and a Greek Bible's English book names are not put in the Greek font.
TEST_F(ScriptBibles, BookListsTakeTheTextFontAlsoForAGreekBible) {
  for (const TNotePtr bible : {TNotePtr{0}, greekPtr_}) {
    // The default version is set before the dialogs are opened, since they are opened for that
    // Bible. The first round uses module 0 and the second the Greek one, and both must end with
    // the same font.
    DefaultVersion = bible;
    const QString expected = QStringLiteral("DejaVu Serif");
    TShowPass passage;
    passage.FormInit(nullptr, pmViewPassage);
    EXPECT_EQ(passage.BookList()->font().family(), expected) << bible;
    EXPECT_EQ(passage.DLText()->font().family(), expected) << bible;
    QString range;
    bool answer = false;
    TSetRanges ranges;
    ranges.FormInit(range, DefaultVersion, answer);
    EXPECT_EQ(ranges.FromBook()->font().family(), expected) << bible;
    EXPECT_EQ(ranges.ToBook()->font().family(), expected) << bible;
  }
}

// Adds nothing to its base; it gives the tests of the range dialog a group name of their own.
class RangeDialog : public StudyDialogs {};

// Rows count from 0, so each expected row is one less than the number it shows: Matthew, the 40th
// book, is row 39, chapter 5 is row 4 and verse 29 is row 28. The flag starts as true to show that
// FormInit clears it and that only OK sets it again.
TEST_F(RangeDialog, OpensAtTheRangeAndWritesTheChosenOne) {
  QString range = QStringLiteral("Matt 5:1 - Matt 7:29");
  bool answer = true;
  TSetRanges dialog;
  dialog.FormInit(range, 0, answer);
  EXPECT_FALSE(answer);
  EXPECT_EQ(dialog.FromBook()->currentRow(), 39);
  EXPECT_EQ(dialog.FromChapter()->currentRow(), 4);
  EXPECT_EQ(dialog.FromVerse()->currentRow(), 0);
  EXPECT_EQ(dialog.ToChapter()->currentRow(), 6);
  EXPECT_EQ(dialog.ToVerse()->currentRow(), 28);
  dialog.show();
  Settle(50);
  Keep(&dialog, QStringLiteral("SearchRange.png"));

  // The shortcut fills both sides: from Matthew, row 39, to Revelation 22:21, which is book row 65
  // and verse row 20.
  dialog.Shortcut(rsNewTestament)->setChecked(true);
  EXPECT_EQ(dialog.FromBook()->currentRow(), 39);
  EXPECT_EQ(dialog.ToBook()->currentRow(), 65);
  EXPECT_EQ(dialog.ToVerse()->currentRow(), 20);

  // A to-book before the from-book takes the from lists to its start.
  dialog.ToBook()->setCurrentRow(1);
  // Setting the row from code is not a click, so the signal is sent by hand. Exodus lies before
  // Matthew, so the from side moves to Exodus 1:1 and the to side to the end of the book, 40:38,
  // which is chapter row 39 and verse row 37. The shortcut no longer fits and is released.
  Q_EMIT dialog.ToBook()->itemClicked(dialog.ToBook()->item(1));
  EXPECT_FALSE(dialog.Shortcut(rsNewTestament)->isChecked());
  EXPECT_EQ(dialog.FromBook()->currentRow(), 1);
  EXPECT_EQ(dialog.FromChapter()->currentRow(), 0);
  EXPECT_EQ(dialog.ToChapter()->currentRow(), 39);
  EXPECT_EQ(dialog.ToVerse()->currentRow(), 37);
  dialog.CmdOKClick();
  EXPECT_TRUE(answer);
  EXPECT_EQ(range, QStringLiteral("Ex 1:1 - Ex 40:38"));
}

// A reader who moves through the lists with the keys chooses as much as one
// who clicks: the chapters and verses follow the book, the to lists follow a
// from-book past them, and the range written is one the Bible holds.
TEST_F(RangeDialog, KeysInTheListsChooseAsClicksDo) {
  QString range = QStringLiteral("Ge 1:1 - Re 22:21");
  bool answer = false;
  TSetRanges dialog;
  dialog.FormInit(range, 0, answer);
  dialog.Shortcut(rsWholeBible)->setChecked(true);
  dialog.show();
  Settle(50);
  dialog.FromBook()->setFocus();
  // End moves to the last book. The chapter list is filled again with 22 entries and goes back to
  // its first row, and the verse list follows that chapter.
  TestSupport::PressKey(dialog.FromBook(), Qt::Key_End);  // Revelation
  EXPECT_EQ(dialog.FromBook()->currentRow(), 65);
  EXPECT_EQ(dialog.FromChapter()->count(), 22);
  EXPECT_EQ(dialog.FromChapter()->currentRow(), 0);
  EXPECT_EQ(dialog.FromVerse()->count(), 20) << "Revelation 1 has 20 verses";
  EXPECT_FALSE(dialog.Shortcut(rsWholeBible)->isChecked());

  dialog.ToBook()->setFocus();
  TestSupport::PressKey(dialog.ToBook(), Qt::Key_Home);  // Genesis, before the from-book
  EXPECT_EQ(dialog.ToBook()->currentRow(), 0);
  EXPECT_EQ(dialog.ToChapter()->count(), 50);
  EXPECT_EQ(dialog.ToChapter()->currentRow(), 49);
  EXPECT_EQ(dialog.ToVerse()->currentRow(), 25) << "Genesis 50 ends at verse 26";
  EXPECT_EQ(dialog.FromBook()->currentRow(), 0) << "the from lists go to the start of the to-book";
  EXPECT_EQ(dialog.FromChapter()->currentRow(), 0);

  dialog.ToChapter()->setFocus();
  // Up goes from chapter 50 to 49, which has 33 verses where chapter 50 has 26. On the to side the
  // verse moves to the last one of the new chapter, row 32, and does not stay at row 25.
  TestSupport::PressKey(dialog.ToChapter(), Qt::Key_Up);  // Genesis 49
  EXPECT_EQ(dialog.ToVerse()->count(), 33);
  EXPECT_EQ(dialog.ToVerse()->currentRow(), 32);
  dialog.CmdOKClick();
  EXPECT_EQ(range, QStringLiteral("Ge 1:1 - Ge 49:33"));
}

// The program's dialog font, whose fallback on a desktop without it is wider
// than the test platform's default: every caption must still show whole.
TEST_F(RangeDialog, EveryCaptionShowsWholeInTheProgramsFont) {
  QString range;
  bool answer = false;
  for (QWidget* dialog : std::initializer_list<QWidget*>{new TSetRanges, new TSearchDialog}) {
    // Takes ownership of the dialog for this round, so it is deleted before the next one is
    // examined.
    std::unique_ptr<QWidget> owner(dialog);
    QFont font = dialog->font();
    font.setFamily(QStringLiteral("Segoe UI"));
    // The font is set before FormInit, so that whatever the dialog lays out there is already
    // measured in this font.
    dialog->setFont(font);
    if (auto* ranges = dynamic_cast<TSetRanges*>(dialog)) ranges->FormInit(range, 0, answer);
    if (auto* search = dynamic_cast<TSearchDialog*>(dialog)) search->FormInit(false, true);
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
      // sizeHint is the width the text needs in the current font and width is what the label was
      // given. The label's text is cut off when the first is the larger.
      EXPECT_LE(label->sizeHint().width(), label->width())
          << dialog->objectName().toStdString() << " cuts \"" << label->text().toStdString() << "\"";
    }
  }
}

// The range string is handed over by reference, so leaving by Escape must neither write to it nor
// set the answer. A string that cannot be read as a range shows this best: had the dialog written
// back the position it opened at, the text would have changed.
TEST_F(RangeDialog, ExitLeavesTheCallersRange) {
  QString range = QStringLiteral("rubbish");
  bool answer = false;
  auto* dialog = new TSetRanges;
  dialog->FormInit(range, 0, answer);
  EXPECT_EQ(dialog->FromBook()->currentRow(), 0) << "an unreadable range opens at the first verse";
  EXPECT_EQ(dialog->ToVerse()->currentRow(), 0);
  // Set up before ShowForm, which returns only when the dialog has been closed.
  TestSupport::WhenModal([](QWidget* modal) { TestSupport::PressKey(modal, Qt::Key_Escape); });
  ShowForm(dialog);
  EXPECT_FALSE(answer);
  EXPECT_EQ(range, QStringLiteral("rubbish"));
}

}  // namespace
