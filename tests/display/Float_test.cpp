/*
 * Exercises pop-ups from their arithmetic up to what a reader does with them. Size and placement
 * are tested as plain functions; in the hover tests a mouse move over an item arms a timer, its
 * expiry opens a pop-up, and a link inside opens another on top. The classification tests skip the
 * mouse: they fill a TFloatingSource and examine the THT made from it, while the lines for a
 * parsing code or a Latin word are read from FloatingResultList. Options, paths and the fields of
 * main are process-wide, so a test that changes them has to put them back.
 */
#include "display/Float.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>

#include "core/FormDefaults.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "display/FloatExt.h"
#include "display/MdiCTL.h"
#include "display/Parser.h"
#include "display/RichBox.h"
#include "display/WindowServices.h"
#include "modules/BibleCtl.h"
#include "modules/BibleCtlFormat.h"
#include "modules/DLLNotes.h"
#include "modules/NotesCtl.h"
#include "platform/Clipboard.h"
#include "tests/display/DisplayOptions.h"
#include "tests/display/FloatFixture.h"
#include "tests/display/RegistryFixture.h"
#include "tests/modules/EngineFixture.h"
#include "tests/support/FakeNoteCatalogue.h"
#include "tests/support/TestSupport.h"

namespace {

// The size is 6/10 of the owner's, held between the floating size and twice that, then multiplied
// by the factor. With a floating size of 10, an owner of 20 gives 12, 40 gives 24 and is cut to
// 20, and 10 gives 6 and is raised to 10. The limits come before the factor, so 40 with factor 3
// gives 60.
TEST(FloatingWindowSize, TheFontFollowsItsOwnerWithinItsLimitsAndTheFactorOnce) {
  const TOpt saved = Opt;
  Opt.floatingWindowFontSize = 10;
  const struct {
    int32_t displaySize;
    int factor;
    bool projector;
    int32_t expected;
  } cases[] = {
      {20, 1, false, 12}, {40, 1, false, 20},  // the upper limit, twice the floating size
      {10, 1, false, 10},                      // the lower limit
      {20, 3, false, 36},                      // original-language text: three times, once
      {40, 3, false, 60}, {20, 1, true, 20},   // projector mode: twice the floating size
      {20, 3, true, 60},
  };
  for (const auto& c : cases) {
    Opt.fontSize = c.displaySize;
    // Projector mode ignores the 6/10 rule: an owner of 20 gives 20 instead of 12, and the factor
    // then makes it 60.
    SetViewProjectorMode(c.projector);
    EXPECT_EQ(GetFloatingWindowFontSize(c.factor), c.expected) << c.displaySize << " x" << c.factor;
  }
  SetViewProjectorMode(false);
  Opt = saved;
}

class FloatingPlacement : public TextWindowTest {};

TEST_F(FloatingPlacement, APopUpThatWouldPassTheMainWindowMovesInsideByTheMargin) {
  QWidget frame;
  const QRect area = ScreenWindow();
  // Leaves free screen on every side, so that the main window's edges and not the screen's decide
  // the result.
  frame.setGeometry(area.left() + 20, area.top() + 20, area.width() - 60, area.height() - 60);
  main.window = &frame;
  const QRect bounds = frame.frameGeometry();
  const QSize size(200, 100);
  // QRect's right() and bottom() lie one short of left plus width and top plus height, so 1 is
  // added to reach the true edge. The pop-up's 200 by 100 and the margin are then taken off it.
  const struct {
    int band;  // tool bar area and status line together
    QPoint at;
    QPoint expected;
  } cases[] = {
      {30, {200, 200}, {200, 200}},  // fits: at the mouse
      // Too far right or down: the margin is 20 while the band is below 40.
      {30, {bounds.right() - 50, 200}, {bounds.right() + 1 - 200 - 20, 200}},
      {30, {200, bounds.bottom() - 10}, {200, bounds.bottom() + 1 - 100 - 20}},
      // A higher band gives half of it.
      {90,
       {bounds.right() - 50, bounds.bottom() - 10},
       {bounds.right() + 1 - 200 - 45, bounds.bottom() + 1 - 100 - 45}},
  };
  for (const auto& c : cases) {
    main.FToolBarAndStatusLineHeight = c.band;
    EXPECT_EQ(FloatingWindowPlace(c.at, size), c.expected) << c.band << " " << c.at.x() << "," << c.at.y();
  }
  // The frame is a local, so the global pointer must be cleared before it goes out of scope.
  main.window = nullptr;
}

// A main window the reader dragged partly off the screen, past its right
// and bottom edges (or under a task bar): a pop-up near the text window's
// corner opens on the work area, the margin kept from its edges, not beside
// the part of the main window that cannot be seen.
TEST_F(FloatingPlacement, APopUpStaysOnTheScreenWhenTheMainWindowReachesPastIt) {
  const QRect area = ScreenWindow();
  QWidget frame;
  // Starting at the centre with the full size of the work area, the frame hangs out by about half
  // to the right and below.
  frame.setGeometry(area.center().x(), area.center().y(), area.width(), area.height());
  main.window = &frame;
  main.FToolBarAndStatusLineHeight = 30;  // a margin of 20
  const QSize size(200, 100);
  const QPoint place = FloatingWindowPlace(area.bottomRight() - QPoint(30, 30), size);
  // The mouse is 30 pixels from the corner, too near for 200 by 100, so the screen's edges take
  // the place of the main window's: 220 and 120 back from the corner.
  EXPECT_EQ(place, area.bottomRight() + QPoint(1, 1) - QPoint(200 + 20, 100 + 20));
  // Larger than the room between the main window's top and the screen's
  // foot: its top-left corner stays on the screen.
  const QPoint tall = FloatingWindowPlace(frame.pos() + QPoint(10, 10), QSize(200, area.height() + 50));
  EXPECT_GE(tall.y(), area.top());
  main.window = nullptr;
}

TEST_F(FloatKjv, RestingOnAStrongsNumberShowsItsLexiconEntryAndANestedPopUpClosesFirst) {
  TMdiChild* window = OpenGenesis();
  ASSERT_NE(window, nullptr);
  QWidget* viewport = window->MWPBox->viewport();
  const QPoint number = PointOf(*window->MWPBox, QStringLiteral("0430"));

  // Shift held, or the look-up switched off: nothing is armed.
  MoveMouse(viewport, number, Qt::ShiftModifier);
  EXPECT_FALSE(IsFloatTimerArmed());
  // Shift is no longer held from here on, so the switch alone must keep the timer unarmed. It is
  // set again before the hover that should work.
  main.FFloatingWindowLookup = false;
  MoveMouse(viewport, number);
  EXPECT_FALSE(IsFloatTimerArmed());
  main.FFloatingWindowLookup = true;

  MoveMouse(viewport, number);
  ASSERT_TRUE(IsFloatTimerArmed());
  // In milliseconds; the look-up by key further down uses 100 instead.
  EXPECT_EQ(FloatTimerDelay(), 1000);
  EXPECT_EQ(FloatingWindowCount(), 0) << "the pop-up waits for the delay";
  ASSERT_TRUE(WaitUntil([] { return FloatingWindowCount() == 1; }, 3000));
  TFloatingWindow* entry = FloatingWindowAt(0);
  EXPECT_TRUE(PopupText(0).contains(QStringLiteral("\u2019\u0115l\u00f4h\u00eeym")))
      << PopupText(0).toStdString();
  EXPECT_TRUE(entry->windowFlags().testFlag(Qt::FramelessWindowHint));
  // The pop-up must not take the keyboard focus, or the text window would lose the keys while the
  // reader only hovers.
  EXPECT_TRUE(entry->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_FALSE(IsFloatTimerArmed());
  const QRect placed = entry->frameGeometry();
  EXPECT_TRUE(frame_.frameGeometry().contains(placed)) << "inside the main window";
  // Leaves a picture to look at; the check covers only that rendering and saving succeed.
  EXPECT_TRUE(entry->MWPBox->RenderToImage().save(TestSupport::OutputDir(QStringLiteral("display")) +
                                                  QStringLiteral("/FloatStrongs.png")));

  // A click on the link to another entry opens a pop-up on top.
  Click(entry->MWPBox->viewport(), PointOf(*entry->MWPBox, QStringLiteral("0433")));
  // A click needs no delay: the second pop-up is there as soon as the event has been handled,
  // without waiting for the timer.
  ASSERT_EQ(FloatingWindowCount(), 2);
  EXPECT_TRUE(PopupText(1).contains(QStringLiteral("\u2019\u0115l\u00f4ahh"))) << PopupText(1).toStdString();
  EXPECT_EQ(FloatingWindowAt(0), entry);

  // Esc in the top pop-up closes it alone.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Sent to the nested pop-up's own box, as it would arrive if that pop-up had the keys.
  QApplication::sendEvent(FloatingWindowAt(1)->MWPBox, &escape);
  EXPECT_EQ(FloatingWindowCount(), 1);
  EXPECT_EQ(FloatingWindowAt(0), entry);

  // Ctrl+C in a pop-up with nothing chosen copies its whole text, as the
  // pop-up's menu says, in place of what the clipboard held.
  Platform::MemoryClipboard clipboard;
  // Puts the memory clipboard in place of the desktop's for this scope. It is declared after the
  // clipboard it points to, so it ends first.
  Platform::ScopedClipboardSeam clipboardScope(&clipboard);
  clipboard.text = QStringLiteral("before");
  entry->MWPBox->SetSelLength(0);
  QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
  QApplication::sendEvent(entry->MWPBox, &copy);
  EXPECT_TRUE(clipboard.text.contains(QStringLiteral("\u2019\u0115l\u00f4h\u00eeym")))
      << clipboard.text.toStdString();
  EXPECT_FALSE(clipboard.text.contains(QStringLiteral("before")));

  // A click in the text window closes them all.
  Click(viewport, QPoint(5, 5));
  EXPECT_EQ(FloatingWindowCount(), 0);
}

TEST_F(FloatKjv, EscInTheTextWindowWhileAPopUpShowsClosesThePopUpOnly) {
  TMdiChild* window = OpenGenesis();
  ASSERT_NE(window, nullptr);
  QWidget* viewport = window->MWPBox->viewport();
  MoveMouse(viewport, PointOf(*window->MWPBox, QStringLiteral("0430")));
  ASSERT_TRUE(WaitUntil([] { return FloatingWindowCount() == 1; }, 3000));
  // A window without history closes on Esc. Only with an empty stack does its survival below prove
  // that the pop-up used up the key.
  ASSERT_TRUE(window->NoteStack.empty()) << "Esc would close this window";

  // The pop-up shows without the keys: they still go to the text.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(window->MWPBox, &escape);
  EXPECT_EQ(FloatingWindowCount(), 0);
  // Closing may delete the window at once or only mark it Closed. The QPointer turns null on
  // deletion, so both outcomes can be tested without touching a dead object.
  const QPointer<TMdiChild> open = window;
  ASSERT_TRUE(!open.isNull() && !open->Closed) << "the Esc was the pop-up's";

  QKeyEvent again(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(window->MWPBox, &again);
  EXPECT_TRUE(open.isNull() || open->Closed) << "with no pop-up, Esc closes a window without history";
}

TEST_F(FloatKjv, CtrlEnterOpensThePopUpForTheItemAtTheCaretSooner) {
  TMdiChild* window = OpenGenesis();
  ASSERT_NE(window, nullptr);
  TRichBox& text = *window->MWPBox;
  const int position = text.FindText(QStringLiteral("0430"), 0);
  ASSERT_GE(position, 0);
  // One past the match's start puts the caret inside the number, not at its edge.
  text.SetSelStart(position + 1);
  text.SetSelLength(0);
  // Switched off beforehand, so that the check after the key can tell an option put back from one
  // left on.
  main.FFloatingWordLookup = false;
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
  QApplication::sendEvent(&text, &enter);
  ASSERT_TRUE(IsFloatTimerArmed());
  EXPECT_EQ(FloatTimerDelay(), 100);
  EXPECT_FALSE(main.FFloatingWordLookup) << "the options are put back";
  ASSERT_TRUE(WaitUntil([] { return FloatingWindowCount() == 1; }, 3000));
  EXPECT_TRUE(PopupText(0).contains(QStringLiteral("\u2019\u0115l\u00f4h\u00eeym")))
      << PopupText(0).toStdString();
  main.FFloatingWordLookup = true;
}

TEST_F(FloatKjv, ItemsAreClassifiedInTheirOrder) {
  ASSERT_NE(OpenGenesis(), nullptr);
  // A line is a code, a space and its meaning, so {V} is answered with Verb.
  LoadGreekParsingCodes({QStringLiteral("V Verb"), QStringLiteral("N Noun")});
  const struct {
    const char16_t* hypertext;
    const char16_t* word;
    uint8_t noteType;
    int32_t number;
  } cases[] = {
      {u"", u"\uFF440430", HEB, 430},       // an Old Testament Strong's number
      {u"", u"\uFF442316", GRK, 2316},      // a New Testament one
      {u"{V}", u"", LAT, 0},                // a parsing code
      {u"#Ge 1:2", u"", VSN, 2},            // a verse reference
      {u"", u"beginning", ntUndefined, 0},  // a plain word without a dictionary
  };
  for (const auto& c : cases) {
    TFloatingSource source;
    source.textWindow = true;
    source.noteType = VSN;
    source.notePtr = 0;
    source.noteNmbr = 1;
    source.hypertext = source.markedHypertext = QString::fromUtf16(c.hypertext);
    source.word = source.plainWord = QString::fromUtf16(c.word);
    THT item;
    // For the plain word the call must return false and also leave the type undefined, which the
    // next check covers.
    EXPECT_EQ(ClassifyFloatingItem(source, item), c.noteType != ntUndefined)
        << source.hypertext.toStdString();
    EXPECT_EQ(item.noteType, c.noteType) << source.hypertext.toStdString() << source.word.toStdString();
    if (c.noteType == LAT) {
      // Parsing codes share the type LAT with Latin words. Their text is not a note, so it is
      // found in the result list and not through a note number.
      EXPECT_EQ(FloatingResultList(), QStringList{QStringLiteral("Verb")});
    }
    if (c.noteType == VSN) {
      // Element 0 holds the count and the verses start at index 1, so a list with one verse has
      // two elements.
      ASSERT_GE(item.verseList.size(), 2u);
      EXPECT_EQ(item.verseList[1], c.number);
    } else if (c.noteType != ntUndefined) {
      EXPECT_EQ(item.noteNumber, c.number);
    }
  }
  // A word in braces is not a parsing code; the link parser may take it.
  TFloatingSource braces;
  braces.hypertext = braces.markedHypertext = QStringLiteral("{love}");
  THT item;
  (void)ClassifyFloatingItem(braces, item);
  EXPECT_NE(item.noteType, LAT);
  // Drops the parsing codes loaded at the start, which would otherwise reach later tests.
  FinalParser();
}

TEST_F(FloatKjv, ANumberOfABibleTextNoteSetWithStrongsNumbersOpensTheLexiconOfItsTestament) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // A Bible-text note set, with or without the Strong's-numbers key.
  const auto addNoteSet = [&](const QString& name, bool strongs, uint8_t& type, int32_t& pointer) {
    ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(name, mcBibleText));
    BibleCtl->SetModuleCode(mcBibleText);
    BibleCtl->SetModuleDBCode(BibleCtlFormat::kDbText);
    BibleCtl->SetModulePath(folder.filePath(name));
    // These getters name no module and speak of the current one, so type, pointer and control file
    // are all read before EndAccess.
    type = BibleCtl->GetModuleNoteType();
    pointer = BibleCtl->GetModuleNotePtr();
    const QString file = BibleCtl->GetModuleNoteControlFile(type);
    BibleCtl->EndAccess();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    // The control file is what tells the two sets apart; the classifier must read the Strong's
    // setting from it.
    TNoteControl control;
    control.StrongsNumbers = strongs;
    ASSERT_TRUE(SaveNotesCtl(file, control));
  };
  uint8_t type = ntUndefined;
  int32_t pointer = -1;
  addNoteSet(QStringLiteral("KjvText"), true, type, pointer);
  const auto classify = [&](const QString& word, uint8_t noteType, int32_t notePtr, THT& item) {
    TFloatingSource source;
    source.textWindow = true;
    source.windowKind = ctNTS;
    source.noteType = noteType;
    source.notePtr = notePtr;
    source.noteNmbr = 1;
    source.word = source.plainWord = word;
    // With the word look-up off, a number can only be accepted for its Strong's meaning.
    source.wordLookup = false;
    return ClassifyFloatingItem(source, item);
  };
  // The number itself decides: up to 23145 it belongs to HEB, from 23146 on to GRK. The source's
  // note number stays 1 throughout, so it plays no part.
  const struct {
    const char* word;
    uint8_t noteType;
  } cases[] = {{"1234", HEB}, {"23145", HEB}, {"23146", GRK}, {"40000", GRK}};
  for (const auto& c : cases) {
    THT item;
    ASSERT_TRUE(classify(QLatin1String(c.word), type, pointer, item)) << c.word;
    EXPECT_EQ(item.noteType, c.noteType) << c.word;
    EXPECT_EQ(item.noteNumber, QByteArray(c.word).toInt()) << c.word;
    // A number names no lexicon, so the default note set of the chosen type is taken.
    EXPECT_EQ(item.modulePtr, BibleCtl->FindDefaultNotePtr(c.noteType)) << c.word;
  }
  THT item;
  EXPECT_FALSE(classify(QStringLiteral("12a"), type, pointer, item)) << "not a number";
  // Overwrites type and pointer, so the next call asks about the second set with the same digits
  // that the first one accepted.
  addNoteSet(QStringLiteral("KjvPlain"), false, type, pointer);
  EXPECT_FALSE(classify(QStringLiteral("1234"), type, pointer, item))
      << "a note set without Strong's numbers";
  EXPECT_FALSE(classify(QStringLiteral("1234"), VSN, 0, item)) << "a Bible version";
}

TEST_F(FloatKjv, AnEditorTriesItsOwnItemsAndItsPopUpOpensAtTheMouse) {
  // What the editor's text holds under the mouse: the classifiers it uses.
  constexpr uint8_t kNone = 0xFF;
  // Both constants are markers of this table and not note types. kNone expects a refusal;
  // kOriginal expects flag 2 on the item and leaves its note type unchecked.
  constexpr uint8_t kOriginal = 0xFE;  // flagged as original-language text
  const struct {
    const char16_t* hypertext;
    const char16_t* word;
    bool wordLookup;
    uint8_t noteType;
  } cases[] = {
      {u"#Ge 1:2", u"", false, VSN},        // a verse reference
      {u"\\~agaph", u"", true, kOriginal},  // original-language text
      {u"\\~agaph", u"", false, kNone},     // ... only with the word look-up
      {u"", u"\uFF440430", false, kNone},   // Strong's marks are not the editor's
  };
  for (const auto& c : cases) {
    TFloatingSource source;
    source.noteType = NTS;
    source.notePtr = 0;
    source.noteNmbr = 1;
    source.hypertext = source.markedHypertext = QString::fromUtf16(c.hypertext);
    source.word = source.plainWord = QString::fromUtf16(c.word);
    source.wordLookup = c.wordLookup;
    THT item;
    const std::string what = source.hypertext.toStdString() + source.word.toStdString();
    ASSERT_EQ(ClassifyEditorItem(source, item), c.noteType != kNone) << what;
    if (c.noteType == kNone) continue;
    EXPECT_EQ(item.flags[2] != 0, c.noteType == kOriginal) << what;
    if (c.noteType != kOriginal) {
      EXPECT_EQ(item.noteType, c.noteType) << what;
    }
  }

  // A reference resting under the mouse in an editor's text box.
  QWidget editor;
  editor.setGeometry(150, 150, 500, 300);
  QWidget box(&editor);
  // The box is set off from its parent, so a position wrongly mapped from the editor would show up
  // in the placement check.
  box.setGeometry(10, 10, 480, 280);
  editor.show();
  QApplication::processEvents();
  TFloatingSource source;
  source.hypertext = source.markedHypertext = QStringLiteral("#Ge 1:3");
  // A refused move must arm nothing, and the same position is then accepted without the key.
  EXPECT_FALSE(EditorMouseMoveRtn(editor, box, ssShift, QPoint(40, 30), source, 20, 0)) << "Shift held";
  ASSERT_TRUE(EditorMouseMoveRtn(editor, box, 0, QPoint(40, 30), source, 20, 0));
  EXPECT_EQ(box.cursor().shape(), Qt::PointingHandCursor);
  // Called directly in place of waiting for the timer, so the pop-up opens within this call.
  FloatTimerExpired();
  ASSERT_EQ(FloatingWindowCount(), 1);
  EXPECT_TRUE(PopupText(0).contains(QStringLiteral("Let there be"))) << PopupText(0).toStdString();
  // The editor at 150,150, the box at 10,10 and the mouse at 40,30 add up to about 200,190. That
  // lies well inside the 1200 by 900 main window, so nothing pushes the pop-up away from the
  // mouse.
  EXPECT_EQ(FloatingWindowAt(0)->pos(), box.mapToGlobal(QPoint(40, 30))) << "at the mouse";
  // The 20 handed over with the mouse move counts as the owner's size; 12 lies between the limits
  // 10 and 20 and stays as it is.
  EXPECT_EQ(GetFloatingWindowFontSize(1), 12) << "6/10 of the editor's 20 points";
  EXPECT_NE(box.cursor().shape(), Qt::PointingHandCursor);
  CloseAllFloatingWindows();
  EXPECT_EQ(FloatingWindowCount(), 0);
}

TEST_F(FloatKjv, AVerseListShowsItsFirst200Verses) {
  ASSERT_NE(OpenGenesis(), nullptr);
  THT item;
  item.noteType = VSN;
  // The first element is the count, followed by the 250 verse numbers pushed below.
  item.verseList = TVerseListArray{250};
  for (int32_t verse = 1; verse <= 250; ++verse) item.verseList.push_back(verse);
  QStringList list;
  // Starts at a value the builder would not leave, so the 1 below shows that it was set.
  int factor = 0;
  ASSERT_TRUE(BuildFloatingWindowList(item, list, factor));
  EXPECT_EQ(list.size(), 200);
  EXPECT_EQ(factor, 1);
  EXPECT_TRUE(list.first().contains(QStringLiteral("beginning"))) << list.first().toStdString();
}

// The Latin look-up with a stand-in for the outside program: a script that
// counts its runs and answers from a file of the test.
class LatinLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    root_ = folder_.path() + QLatin1Char('/');
    savedHd_ = HDPath;
    savedUd_ = UDPath;
    // Program and user folders are kept apart: the look-up expects its program under the first and
    // puts its exchange files and log in the second.
    HDPath = root_ + QStringLiteral("Program/");
    UDPath = root_ + QStringLiteral("User/");
    QDir().mkpath(HDPath + QStringLiteral("Latin"));
    QDir().mkpath(UDPath);
    SetStartupLogPath(UDPath);
    // A control with the Latin module as its only entry, since without that module no word is
    // looked up.
    BibleCtl = std::make_unique<TBibleCtl>();
    ASSERT_TRUE(BibleCtl->AddModuleWithNoteType(QStringLiteral("Latin"), LAT));
    BibleCtl->SetModuleCode(mcLatin);
    BibleCtl->SetModuleDBCode(3);
    // Module data naming another program is never run.
    BibleCtl->SetModulePath(root_ + QStringLiteral("elsewhere"));
    BibleCtl->EndAccess();
    // Switches the look-up on again, in case an earlier failure turned it off for the whole
    // process.
    InitialFloatExt();
    SetLatinWaitLimit(5000);
  }
  void TearDown() override {
    // The state is process-wide, so a look-up disabled by this test must not stay so for the next.
    InitialFloatExt();
    SetLatinWaitLimit(5000);
    BibleCtl.reset();
    SetStartupLogPath(QString());
    HDPath = savedHd_;
    UDPath = savedUd_;
  }

  // The program: counts a run, checks its arguments, then answers.
  void WriteProgram(const QByteArray& body) {
    // The first argument names the file with the word, the second the file for the answer. The
    // word must read amo once carriage returns are removed, so looking up Amo works only if it is
    // handed over in lower case; anything else exits with 3 before the body runs.
    const QString path = LatinProgramPath();
    ASSERT_TRUE(
        TestSupport::WriteAll(path, "#!/bin/sh\necho run >> \"" + (root_ + QStringLiteral("runs")).toUtf8() +
                                        "\"\n[ \"$(tr -d '\\r' < \"$1\")\" = \"amo\" ] || exit 3\n" + body));
    // The script is written as an ordinary file and cannot be started without the owner's execute
    // permission.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
  }
  // A start appends one line before anything is checked, so runs that fail or hang are counted
  // too.
  int Runs() const {
    return static_cast<int>(TestSupport::ReadAll(root_ + QStringLiteral("runs")).count("run"));
  }
  QString Log() const {
    return QString::fromUtf8(TestSupport::ReadAll(UDPath + QStringLiteral("Startup.Log")));
  }

  QTemporaryDir folder_;
  QString root_, savedHd_, savedUd_;
};

TEST_F(LatinLookup, AWordIsLookedUpOnceAndItsAbbreviationsSpelledOut) {
  // The answer has three lines. PRES, ACTIVE and IND are spelled out, the closing star is dropped,
  // and a control line is put in front, which again makes three.
  WriteProgram("printf 'am.o  V 1 1 PRES ACTIVE IND 1 S\\nlove\\n*\\n' > \"$2\"\n");
  THT item;
  ASSERT_TRUE(IsLatinWord(QStringLiteral("Amo"), item));
  EXPECT_EQ(item.noteType, LAT);
  EXPECT_EQ(item.secondText, QStringLiteral("Amo"));
  EXPECT_EQ(FloatingResultList(),
            (QStringList{QStringLiteral("\\="), QStringLiteral("am.o  V 1 1 Present Active Indicative 1 S"),
                         QStringLiteral("love")}));
  // The files used to pass the word and the answer must not stay behind in the user folder.
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("LatinIn.Txt")));
  EXPECT_FALSE(QFile::exists(UDPath + QStringLiteral("LatinOut.Txt")));
  // Differs from the first call in its capital only, so the cache has to ignore case.
  ASSERT_TRUE(IsLatinWord(QStringLiteral("amo"), item));
  EXPECT_EQ(Runs(), 1) << "the same word again comes from the cache";
  EXPECT_EQ(FloatingResultList().size(), 3);
  EXPECT_TRUE(LatinEnabled());
  EXPECT_FALSE(IsLatinWord(QStringLiteral("1234"), item));
}

TEST_F(LatinLookup, AnUnknownWordGivesNothingAndIsNotAskedAgain) {
  // An answer containing UNKNOWN counts as no result, although the program itself ran properly.
  // That refusal is remembered as well, and the look-up stays enabled.
  WriteProgram("printf 'amo\\n  UNKNOWN\\n' > \"$2\"\n");
  THT item;
  EXPECT_FALSE(IsLatinWord(QStringLiteral("amo"), item));
  EXPECT_TRUE(FloatingResultList().isEmpty());
  EXPECT_FALSE(IsLatinWord(QStringLiteral("amo"), item));
  EXPECT_EQ(Runs(), 1);
  EXPECT_TRUE(LatinEnabled());
}

TEST_F(LatinLookup, AMissingOrHangingProgramSwitchesTheLookUpOffAndSaysSo) {
  THT item;
  EXPECT_FALSE(IsLatinWord(QStringLiteral("amo"), item)) << "no program in the program folder";
  EXPECT_FALSE(LatinEnabled());
  EXPECT_TRUE(Log().contains(QStringLiteral("Latin Parser disabled. Looking up Latin word: amo")))
      << Log().toStdString();

  // The missing program has switched the look-up off; without this reset the hanging one would
  // never be started.
  InitialFloatExt();
  SetLatinWaitLimit(300);
  WriteProgram("sleep 30\n");
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(IsLatinWord(QStringLiteral("amo"), item));
  // The script sleeps 30 seconds and the limit is 300 milliseconds, so 10 seconds leaves room for
  // a slow machine and still proves that the program was not waited for.
  EXPECT_LT(clock.elapsed(), 10000) << "the wait is bounded";
  EXPECT_FALSE(LatinEnabled());
  EXPECT_FALSE(IsLatinWord(QStringLiteral("amare"), item)) << "off for the rest of the run";
  // The one run is the hanging one, counted before it slept. The second word started nothing, or
  // the script would have counted it before refusing it.
  EXPECT_EQ(Runs(), 1);
}

TEST_F(LatinLookup, WithoutTheLatinModuleNoWordIsLookedUp) {
  WriteProgram("printf 'love\\n' > \"$2\"\n");
  // Replaces the control with an empty one while the program stays in place, so the missing module
  // is the only reason left for the refusal.
  BibleCtl = std::make_unique<TBibleCtl>();
  THT item;
  EXPECT_FALSE(IsLatinWord(QStringLiteral("amo"), item));
  EXPECT_EQ(Runs(), 0);
}

}  // namespace
