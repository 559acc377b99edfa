// The dialogs a reader works in, on a real X server with a window manager and
// with real keys and clicks: the standard boxes a dialog opens (a font, a
// colour, the PDF file to print to) take input, the range box of the search
// dialog gives the reader back to the search, the printer options offer and
// keep a range, a print or a copy to the clipboard reaches a program that
// pastes plain text, Go to Passage offers its reference selected and keeps
// the letter that opened it, Word wrap set in Customise lays notes windows
// out at once, and a locked passage window keeps its passage. The boxes the
// program shows on the way are on the screen and answered with the reader's
// keys.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "core/QelTypes.h"
#include "core/VBForms.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/RichBox.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "platform/SystemClipboard.h"
#include "shell/Custom.h"
#include "shell/Desktop.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"
#include "shell/Qel.h"
#include "shell/ToolBarArea.h"
#include "study/Print.h"
#include "study/Setrange.h"
#include "study/ShowPass.h"
#include "study/Srch.h"
#include "tests/shell/JourneyFixture.h"
#include "tests/support/X11Reader.h"
#include "tests/support/X11Session.h"

namespace {

constexpr int32_t kStrongsFaith = 4102;  // Greek pistis

// The reader starts in the passage window's text. The boxes a step expects
// are shown and answered with the reader's keys; any other box fails the
// test.
class DialogBoxesX11 : public Journey {
 protected:
  void SetUp() override {
    Journey::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    passage_ = Begin();
    ASSERT_NE(passage_, nullptr);
    ClickInto(*passage_);
  }

  TMdiChild* passage_ = nullptr;
};

// Customise's Fonts page: Select Font opens the font box, which takes a
// click on a size and Enter; the Colours page: Background opens the colour
// box, which takes a typed colour and Enter. Each choice takes effect.
TEST_F(DialogBoxesX11, TheFontAndColourBoxesOfCustomiseTakeTheReadersChoice) {
  const int32_t sizeBefore = Opt.fontSize;
  const int wantedSize = sizeBefore == 20 ? 22 : 20;
  bool walked = false;
  bool fontBoxWalked = false;
  bool colourBoxWalked = false;
  bool fontBoxEnabled = false;
  bool colourBoxEnabled = false;
  int32_t background = -1;
  InDialog<TCustomise>(
      [&](TCustomise& customise) {
        fontBoxWalked = InDisplayFontBox(customise, [&](QFontDialog& font) {
          fontBoxEnabled = font.isEnabled();
          (void)ClickFontSize(font, [&](int size) { return size == wantedSize; });
          (void)X11::Key(QStringLiteral("Return"));
        });
        colourBoxWalked = InBackgroundColourBox(customise, [&](QColorDialog& colour) {
          colourBoxEnabled = colour.isEnabled();
          (void)TypeColour(colour, QColor(0x12, 0x34, 0x56));
          (void)X11::Key(QStringLiteral("Return"));
        });
        background = customise.FBackgroundColours[customise.FColourClass];
        (void)X11::Key(QStringLiteral("Escape"));
      },
      walked);
  auto* dialog = new TCustomise(*main_, main_);
  dialog->FormInit(TCustomise::pgFonts);
  ShowForm(dialog);
  ASSERT_TRUE(walked) << "Customise did not open";
  EXPECT_TRUE(fontBoxWalked) << "the Fonts page's Select Font opened no font box";
  EXPECT_TRUE(colourBoxWalked) << "the Colours page's Background opened no colour box";
  EXPECT_TRUE(fontBoxEnabled) << "the font box opened disabled";
  EXPECT_EQ(Opt.fontSize, wantedSize) << "the size chosen in the font box did not take effect";
  EXPECT_TRUE(colourBoxEnabled) << "the colour box opened disabled";
  EXPECT_EQ(background, 0x12 | (0x34 << 8) | (0x56 << 16)) << "the colour chosen did not take effect";
}

// File > Print (F12) to the printer, which is the PDF file printer here:
// the reader names the file in the save box by typing, and the PDF holds
// John 3:16. No caption names another platform's printer.
TEST_F(DialogBoxesX11, PrintingJohn3ToAPdfFileWritesItsText) {
  const QString pdf = root_ + QStringLiteral("John3.pdf");
  QString printerCaption;
  bool walked = false;
  bool saveBoxWalked = false;
  bool saveBoxEnabled = false;
  InDialog<TPrinter>(
      [&](TPrinter& print) {
        printerCaption = print.Destination(pdPrinter)->text();
        (void)Retype(print.Range()->lineEdit(), QStringLiteral("John 3"));
        if (TurnTo(print.findChild<QTabWidget*>(QStringLiteral("PageControl")), "PrinterOptionsTab")) {
          QRadioButton* printer = print.Destination(pdPrinter);
          (void)X11::Click(printer, QPoint(8, printer->height() / 2));
          (void)X11::WaitFor([printer] { return printer->isChecked(); });
        }
        InDialog<QFileDialog>(
            [&](QFileDialog& save) {
              saveBoxEnabled = save.isEnabled();
              (void)Retype(save.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), pdf);
              (void)X11::Key(QStringLiteral("Return"));
            },
            saveBoxWalked, &print);
        auto* ok = print.findChild<QPushButton*>(QStringLiteral("CmdOk"));
        (void)X11::Click(ok, ok->rect().center());
      },
      walked);
  (void)X11::Key(QStringLiteral("F12"));
  ASSERT_TRUE(CameAndWent(walked, "the print dialog of File > Print"));
  EXPECT_TRUE(saveBoxWalked) << "no save box asked for the PDF file";
  EXPECT_TRUE(saveBoxEnabled) << "the PDF file box opened disabled";
  EXPECT_FALSE(printerCaption.contains(QStringLiteral("Windows"))) << printerCaption.toStdString();
  ASSERT_TRUE(QFile::exists(pdf)) << "nothing was written";
  bool ran = false;
  const QString text =
      QString::fromUtf8(X11::Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &ran));
  ASSERT_TRUE(ran) << "pdftotext did not run";
  EXPECT_TRUE(text.simplified().contains(QStringLiteral("For God so loved the world")))
      << text.left(400).toStdString();
}

// Set Range of the search dialog: the range box, closed with OK, Enter or
// Escape, gives the reader back to the search with the word typed, which
// then searches. Enter with no word says why nothing is searched and keeps
// the dialog.
TEST_F(DialogBoxesX11, TheSearchDialogOutlivesItsRangeBoxAndSaysWhenThereIsNoWord) {
  QStringList lost;
  QStringList unopened;
  bool walked = false;
  bool emptyKept = false;
  size_t boxesBefore = 0;
  InDialog<TSearchDialog>(
      [&](TSearchDialog& dialog) {
        QPointer<TSearchDialog> search(&dialog);
        // No word: Enter says why and the dialog stays.
        (void)X11::Key(QStringLiteral("ctrl+a"));
        (void)X11::Key(QStringLiteral("BackSpace"));
        (void)X11::WaitFor([&] { return search->DLText()->currentText().isEmpty(); });
        boxesBefore = boxes_.requests.size();
        boxes_.Expect(QStringLiteral("word or phrase"));
        (void)X11::Key(QStringLiteral("Return"));
        (void)X11::WaitFor([&] { return boxes_.requests.size() > boxesBefore || search.isNull(); }, 5000);
        emptyKept = !search.isNull() && search->isVisible();
        if (search.isNull()) return;
        (void)X11::TypeText(QStringLiteral("faith"));
        (void)X11::WaitFor([&] { return search->DLText()->currentText() == QLatin1String("faith"); });
        for (const char* close : {"Escape", "Return", "CmdOK"}) {
          bool rangeWalked = false;
          InDialog<TSetRanges>(
              [&](TSetRanges& range) {
                if (QString::fromLatin1(close) == QLatin1String("CmdOK")) {
                  auto* ok = range.findChild<QPushButton*>(QStringLiteral("CmdOK"));
                  if (ok != nullptr) (void)X11::Click(ok, ok->rect().center());
                } else {
                  (void)X11::Key(QString::fromLatin1(close));
                }
              },
              rangeWalked, search);
          QPushButton* setRange = search->CmdSetRange();
          (void)X11::Click(setRange, setRange->rect().center());
          (void)CameAndWent(rangeWalked, "the range box", search, 20000);
          if (!rangeWalked) unopened << QString::fromLatin1(close);
          if (search.isNull() ||
              !X11::WaitFor([&] { return search.isNull() || search->isActiveWindow(); }, 5000) ||
              search.isNull() || search->DLText()->currentText() != QLatin1String("faith")) {
            lost << QString::fromLatin1(close);
            return;
          }
        }
        (void)X11::Key(QStringLiteral("Return"));
      },
      walked);
  // The key returns only when the dialog has closed.
  (void)X11::Key(QStringLiteral("F7"));
  ASSERT_TRUE(CameAndWent(walked, "the search dialog of F7"));
  EXPECT_TRUE(emptyKept) << "Enter without a word closed the dialog";
  ASSERT_GT(boxes_.requests.size(), boxesBefore) << "Enter without a word said nothing";
  EXPECT_TRUE(boxes_.requests[boxesBefore].text.contains(QStringLiteral("word or phrase")))
      << boxes_.requests[boxesBefore].text.toStdString();
  EXPECT_TRUE(lost.isEmpty()) << "closing the range box with "
                              << lost.join(QStringLiteral(", ")).toStdString()
                              << " closed the search or lost its word";
  EXPECT_TRUE(unopened.isEmpty()) << "Set Range opened no range box to close with "
                                  << unopened.join(QStringLiteral(", ")).toStdString();
  TMdiChild* results = NewTextWindow(ctSCH);
  ASSERT_NE(results, nullptr) << "nothing was searched";
  EXPECT_EQ(results->VerseList[0], 231);
}

// Print offers the chapter before the reader and, the next time, the range
// printed last; a print to the clipboard and the window's Copy button give
// a program that pastes plain text the verses.
TEST_F(DialogBoxesX11, PrintOffersAndKeepsItsRangeAndTheClipboardHoldsPlainText) {
  Platform::SystemClipboard system;
  Platform::ScopedClipboardSeam seam(&system);
  ASSERT_TRUE(system.Clear());

  QStringList offered;
  const auto printToClipboard = [&](const QString& range) {
    bool walked = false;
    InDialog<TPrinter>(
        [&](TPrinter& print) {
          offered << print.Range()->currentText();
          if (range.isEmpty()) {
            (void)X11::Key(QStringLiteral("Escape"));
            return;
          }
          (void)Retype(print.Range()->lineEdit(), range);
          if (TurnTo(print.findChild<QTabWidget*>(QStringLiteral("PageControl")), "PrinterOptionsTab")) {
            QRadioButton* clipboard = print.Destination(pdClipboard);
            (void)X11::Click(clipboard, QPoint(8, clipboard->height() / 2));
            (void)X11::WaitFor([clipboard] { return clipboard->isChecked(); });
          }
          auto* ok = print.findChild<QPushButton*>(QStringLiteral("CmdOk"));
          (void)X11::Click(ok, ok->rect().center());
        },
        walked);
    (void)X11::Key(QStringLiteral("F12"));
    EXPECT_TRUE(CameAndWent(walked, "the print dialog of File > Print"));
  };
  printToClipboard(QStringLiteral("John 3:16"));
  QByteArray plain = ClipboardOnceOffered(QStringLiteral("UTF8_STRING"));
  EXPECT_FALSE(plain.isEmpty()) << "the print put no plain text on the clipboard";
  EXPECT_TRUE(plain.contains("For God so loved the world")) << plain.constData();
  EXPECT_FALSE(plain.contains("\\par")) << plain.constData();
  EXPECT_TRUE(X11::Clipboard(QStringLiteral("text/rtf")).startsWith("{\\rtf"));
  printToClipboard(QString());
  ASSERT_EQ(offered.size(), 2);
  EXPECT_EQ(offered[0], QStringLiteral("Genesis 1")) << "the chapter of the passage window";
  EXPECT_EQ(offered[1], QStringLiteral("John 3:16")) << "the range printed last";

  // The window's Copy button.
  ASSERT_TRUE(system.Clear());
  QToolButton* copy = passage_->ToolBarButtons[9];
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(X11::WaitFor([copy] { return copy->isVisible() && copy->isEnabled(); }));
  ASSERT_TRUE(X11::Click(copy, copy->rect().center()));
  plain = ClipboardOnceOffered(QStringLiteral("text/plain"));
  EXPECT_FALSE(plain.isEmpty()) << "Copy put no plain text on the clipboard";
  EXPECT_TRUE(plain.contains("In the beginning")) << plain.constData();
  EXPECT_TRUE(X11::Clipboard(QStringLiteral("text/rtf")).startsWith("{\\rtf"));
}

// A passage window the reader locked keeps its passage: Go to Passage asks
// before it shows other text there, and on No opens another window.
TEST_F(DialogBoxesX11, ALockedPassageWindowKeepsItsPassageUnlessTheReaderSaysSo) {
  TMdiChild* passage = passage_;
  const int32_t verse = passage->NoteNmbr;
  // Lock it with its button: Yes to "Lock this window?".
  boxes_.Expect(QString(), QStringLiteral("Return"));
  QToolButton* lock = passage->CmdLockWindow;
  ASSERT_TRUE(X11::WaitFor([lock] { return lock->isVisible() && lock->isEnabled(); }));
  ClickButton(lock);
  ASSERT_TRUE(X11::WaitFor([&] { return passage->LockedWindow; }, 5000)) << "the window did not lock";
  const size_t asked = boxes_.requests.size();
  // No to showing John 3:16 in the locked window.
  boxes_.Expect(QString(), QStringLiteral("Escape"));
  TypeReference(*passage, QStringLiteral("John 3:16"));
  if (HasFatalFailure()) return;
  TMdiChild* other = nullptr;
  EXPECT_TRUE(X11::WaitFor(
      [&] {
        other = TextWindow(ctVSN, passage);
        return other != nullptr && other->NoteNmbr == kJohn3v16;
      },
      10000))
      << "John 3:16 did not open in another window";
  EXPECT_EQ(passage->NoteNmbr, verse) << "the locked window moved";
  ASSERT_GT(boxes_.requests.size(), asked) << "nobody was asked";
  EXPECT_TRUE(boxes_.requests[asked].text.contains(QStringLiteral("locked")))
      << boxes_.requests[asked].text.toStdString();
}

// Customise > Preferences: Word wrap cleared and OK lays a lexicon entry
// out line by line at once, set again and OK wraps it again; the caption
// boxes the reader left alone change no caption, and the desktop keeps the
// choice.
TEST_F(DialogBoxesX11, WordWrapSetInPreferencesTakesEffectAtOnceAndIsKeptInTheDesktop) {
  TMdiForm* main = main_;
  TMdiChild* passage = passage_;
  int32_t strongsG = -1;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (BibleCtl->FindActiveModule(QStringLiteral("StrongsG"))) strongsG = BibleCtl->GetModuleNotePtr();
  }
  ASSERT_GE(strongsG, 0);
  TMdiChild* lexicon = TB_Note(passage, QString(), GRK, strongsG, kStrongsFaith, QString(), false);
  ASSERT_NE(lexicon, nullptr);
  ASSERT_EQ(lexicon->FormId, ctNTS);
  TRichBox& text = *lexicon->MWPBox;
  // The derivation line and the definition after it share a line while
  // the entry is wrapped into one paragraph.
  const auto wrapped = [&text] {
    const int from = text.FindText(QStringLiteral("from"), 0);
    const int persuasion = text.FindText(QStringLiteral("persuasion"), 0);
    if (from < 0 || persuasion < 0) return -1;
    return text.SelStartToCaret(from).y == text.SelStartToCaret(persuasion).y ? 1 : 0;
  };
  ASSERT_TRUE(X11::WaitFor([&] { return lexicon->isVisible() && wrapped() == 1; }))
      << "the entry is not wrapped: " << text.Text().left(300).toStdString();
  const int captions = main->FStandardMenuCaptions;
  const int bookNames = main->FShortBookNames;
  for (const bool wrap : {false, true, false}) {
    SCOPED_TRACE(wrap ? "Word wrap set" : "Word wrap cleared");
    bool walked = false;
    bool offered = false;
    InDialog<TCustomise>(
        [&](TCustomise& customise) {
          auto* box = customise.Control<QCheckBox>("PreferencesWordWrap");
          if (!box->isVisible() || box->isChecked() == wrap) return;
          (void)X11::Click(box, QPoint(8, box->height() / 2));
          if (!X11::WaitFor([&] { return box->isChecked() == wrap; }, 5000)) return;
          offered = true;
          auto* ok = customise.Control<QPushButton>("CmdOK");
          (void)X11::Click(ok, ok->rect().center());
        },
        walked);
    // On the default desktop OK offers a desktop of the reader's own: No.
    boxes_.Expect(QStringLiteral("You are using the default desktop."), QStringLiteral("Escape"));
    main->MainMenu()->Item(QStringLiteral("ToolsCustomise"))->trigger();
    ASSERT_TRUE(CameAndWent(walked, "Customise"));
    ASSERT_TRUE(offered) << "Word wrap was not offered as it was";
    EXPECT_EQ(main->FWordWrap, wrap);
    EXPECT_EQ(lexicon->ChildWordWrap, wrap);
    EXPECT_TRUE(X11::WaitFor([&] { return wrapped() == (wrap ? 1 : 0); }))
        << "the entry's layout did not follow: " << text.Text().left(300).toStdString();
    EXPECT_EQ(main->FStandardMenuCaptions, captions) << "a caption box left alone changed the captions";
    EXPECT_EQ(main->FShortBookNames, bookNames);
  }
  const QString desktop = GetDeskTopPath(main->FDesktopTitle);
  Stop();
  QStringList saved;
  ASSERT_TRUE(LoadFromFile(saved, desktop));
  EXPECT_TRUE(saved.contains(QStringLiteral("WordWrap=F"))) << "the desktop did not keep the default";
  EXPECT_TRUE(saved.contains(QStringLiteral("ChildWordWrap=F")))
      << "the desktop did not keep the lexicon's layout";
}

// Go to Passage opened with the pointer (the tool bar's button after a
// click into the text) offers the window's reference selected, so that the
// reference typed replaces it; opened by the first letter of a reference
// typed into the window, it keeps that letter and takes the rest after it.
TEST_F(DialogBoxesX11, GoToPassageReplacesTheOfferedReferenceAndKeepsAHandedOverLetter) {
  TMdiChild* passage = passage_;
  const int32_t matthew17v17 = ReferencePassageToVerseNumber(VSN, 0, QStringLiteral("Mt 17:17"));
  ASSERT_GT(matthew17v17, 0);
  struct TWay {
    const char* name;
    QString reference;  // typed by the reader
    int32_t verse;
  };
  for (const TWay& way : {TWay{"button", QStringLiteral("Mt 17:17"), matthew17v17},
                          TWay{"typed", QStringLiteral("John 3:16"), kJohn3v16}}) {
    SCOPED_TRACE(way.name);
    const bool byButton = QLatin1String(way.name) == QLatin1String("button");
    ClickInto(*passage);
    if (HasFatalFailure()) return;
    QString offered;
    QString selected;
    QString typed;
    bool walked = false;
    InDialog<TShowPass>(
        [&](TShowPass& goTo) {
          offered = goTo.DLText()->currentText();
          selected = goTo.DLText()->lineEdit()->selectedText();
          (void)X11::TypeText(byButton ? way.reference : way.reference.mid(1));
          (void)X11::WaitFor([&] { return goTo.DLText()->currentText().endsWith(way.reference.right(5)); },
                             10000);
          typed = goTo.DLText()->currentText();
          (void)X11::Key(QStringLiteral("Return"));
        },
        walked);
    if (byButton) {
      QToolButton* goToButton = main_->ToolBar()->Button(0);
      ASSERT_TRUE(goToButton->toolTip().contains(QStringLiteral("Go to Passage")))
          << goToButton->toolTip().toStdString();
      ClickButton(goToButton);
    } else {
      ASSERT_TRUE(X11::TypeText(way.reference.left(1)));
    }
    ASSERT_TRUE(CameAndWent(walked, "Go to Passage"));
    if (byButton) {
      EXPECT_FALSE(offered.isEmpty()) << "no reference was offered";
      EXPECT_EQ(selected, offered) << "the offered reference was not selected";
    } else {
      EXPECT_EQ(offered, way.reference.left(1)) << "the letter that opened the dialog was lost";
    }
    EXPECT_EQ(typed, way.reference);
    EXPECT_TRUE(X11::WaitFor([&] { return passage->CurrentVerse() == way.verse; }))
        << passage->CurrentVerse();
  }
}

}  // namespace
