// The dialogs a reader works in, on a real X server with a window manager and
// with real keys and clicks: the standard boxes a dialog opens (a font, a
// colour, the PDF file to print to) take input, the range box of the search
// dialog gives the reader back to the search, the printer options offer and
// keep a range, a print or a copy to the clipboard reaches a program that
// pastes plain text, Go to Passage offers its reference selected and keeps
// the letter that opened it, Word wrap set in Customise lays notes windows
// out at once, and a locked passage window keeps its passage.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>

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
#include "tests/shell/WholeStartFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/X11Session.h"

namespace {

constexpr int32_t kJohn3v16 = 26137;
constexpr int32_t kStrongsFaith = 4102;  // Greek pistis

// Runs the action in the next modal box other than `except`; a loaded
// machine may take a while to open it.
void OnModal(std::function<void(QWidget*)> action, QWidget* except = nullptr) {
  TestSupport::WhenModal(std::move(action), except, 3000);
}

class DialogBoxesX11 : public WholeStartFixture {
 protected:
  void SetUp() override {
    if (!X11::Available()) GTEST_SKIP() << "no X server; run through scripts/with-x11.sh";
    WholeStartFixture::SetUp();
    InstallStudyCommands();
  }

  // The passage window of the default desktop, on the screen, with the keys.
  TMdiChild* FocusedPassage() {
    TMdiChild* passage = nullptr;
    EXPECT_TRUE(X11::WaitFor([&] {
      const QList<TMdiChild*> windows = ShownTextWindows();
      passage = windows.isEmpty() ? nullptr : windows.first();
      return passage != nullptr && passage->windowHandle() != nullptr && passage->windowHandle()->isExposed();
    }));
    if (passage == nullptr) return nullptr;
    EXPECT_TRUE(X11::Click(passage->MWPBox->viewport(), QPoint(120, 8)));
    EXPECT_TRUE(X11::WaitFor([&] { return passage->MWPBox->hasFocus(); }));
    return passage;
  }

  // Waits until the modal box is the active window; false when it never is.
  static bool Active(QWidget* box) {
    return X11::WaitFor([box] { return box->isActiveWindow(); });
  }

  // Closes a box that did not close as the reader asked, so that a fault
  // fails the test instead of hanging it.
  template <typename Dialog>
  static void CloseIfStillOpen(QPointer<Dialog> box) {
    if (!box.isNull() && !X11::WaitFor([&] { return box.isNull() || !box->isVisible(); }, 8000) &&
        !box.isNull())
      box->reject();
  }

  // Whatever happens in a test's action, the box it drives is closed when
  // the action ends.
  static auto ClosedAtTheEnd(QWidget* modal) {
    return qScopeGuard([box = QPointer<QDialog>(qobject_cast<QDialog*>(modal))] { CloseIfStillOpen(box); });
  }

  // Turns a dialog's pages with Ctrl+Tab until the page shows.
  static bool GoToPage(QTabWidget* pages, const char* page) {
    const int index = pages->indexOf(pages->findChild<QWidget*>(QLatin1String(page)));
    if (index < 0) return false;
    for (int turns = 0; turns < pages->count() && pages->currentIndex() != index; ++turns) {
      const int before = pages->currentIndex();
      if (!X11::Key(QStringLiteral("ctrl+Tab")) ||
          !X11::WaitFor([&] { return pages->currentIndex() != before; }, 5000))
        return false;
    }
    return pages->currentIndex() == index;
  }

  // Replaces the text of an editable box as a reader does: a click into it,
  // everything selected, the new text typed.
  static bool TypeInto(QComboBox* box, const QString& text) {
    if (!X11::Click(box, QPoint(box->width() / 3, box->height() / 2))) return false;
    if (!X11::WaitFor([box] { return box->lineEdit() != nullptr && box->lineEdit()->hasFocus(); }))
      return false;
    if (!X11::Key(QStringLiteral("ctrl+a")) || !X11::TypeText(text)) return false;
    return X11::WaitFor([&] { return box->currentText() == text; });
  }
};

// Customise's Fonts page: Select Font opens the font box, which takes a
// click on a size and Enter; the Colours page: Background opens the colour
// box, which takes a typed colour and Enter. Each choice takes effect.
TEST_F(DialogBoxesX11, TheFontAndColourBoxesOfCustomiseTakeTheReadersChoice) {
  TMdiForm* main = Start();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(FocusedPassage(), nullptr);
  const int32_t sizeBefore = Opt.fontSize;
  const int wantedSize = sizeBefore == 20 ? 22 : 20;
  bool fontBoxEnabled = false;
  bool colourBoxEnabled = false;
  int32_t background = -1;
  OnModal([&](QWidget* modal) {
    const auto closed = ClosedAtTheEnd(modal);
    auto* customise = dynamic_cast<TCustomise*>(modal);
    if (customise == nullptr || !Active(customise)) return;
    // The font box, through the Fonts page with the display font chosen.
    if (GoToPage(customise->Pages(), "FontsTab")) {
      auto* objects = customise->Control<QListWidget>("FontObjects");
      (void)X11::Click(objects->viewport(),
                       objects->visualItemRect(objects->item(TCustomise::foDisplay)).center());
      auto* select = customise->Control<QPushButton>("CmdFontsSelect");
      (void)X11::WaitFor([select] { return select->isEnabled(); });
      OnModal(
          [&](QWidget* box) {
            const auto closed = ClosedAtTheEnd(box);
            QPointer<QFontDialog> font = qobject_cast<QFontDialog*>(box);
            if (font.isNull() || !Active(font)) return;
            fontBoxEnabled = font->isEnabled();
            // The third list holds the sizes.
            const QList<QListView*> lists = font->findChildren<QListView*>();
            QListView* sizes = lists.size() >= 3 ? lists[2] : nullptr;
            if (sizes != nullptr) {
              const QModelIndexList found =
                  sizes->model()->match(sizes->model()->index(0, 0), Qt::DisplayRole,
                                        QString::number(wantedSize), 1, Qt::MatchExactly);
              if (!found.isEmpty()) {
                sizes->scrollTo(found.first());
                (void)X11::Click(sizes->viewport(), sizes->visualRect(found.first()).center());
                (void)X11::WaitFor([&] { return font->currentFont().pointSize() == wantedSize; }, 5000);
              }
            }
            (void)X11::Key(QStringLiteral("Return"));
            CloseIfStillOpen(font);
          },
          customise);
      (void)X11::Click(select, select->rect().center());
    }
    // The colour box, through the Colours page's Background button.
    if (GoToPage(customise->Pages(), "ColoursTab")) {
      auto* button = customise->Control<QPushButton>("CmdBackground");
      OnModal(
          [&](QWidget* box) {
            const auto closed = ClosedAtTheEnd(box);
            QPointer<QColorDialog> colour = qobject_cast<QColorDialog*>(box);
            if (colour.isNull() || !Active(colour)) return;
            colourBoxEnabled = colour->isEnabled();
            QLineEdit* html = nullptr;
            for (QLineEdit* edit : colour->findChildren<QLineEdit*>()) {
              if (edit->text().startsWith(QLatin1Char('#'))) html = edit;
            }
            if (html != nullptr) {
              (void)X11::Click(html, html->rect().center());
              (void)X11::Key(QStringLiteral("ctrl+a"));
              (void)X11::TypeText(QStringLiteral("#123456"));
              (void)X11::WaitFor([&] { return colour->currentColor() == QColor(0x12, 0x34, 0x56); }, 5000);
            }
            (void)X11::Key(QStringLiteral("Return"));
            CloseIfStillOpen(colour);
          },
          customise);
      (void)X11::Click(button, button->rect().center());
      background = customise->FBackgroundColours[customise->FColourClass];
    }
    (void)X11::Key(QStringLiteral("Escape"));
    CloseIfStillOpen(QPointer<QDialog>(customise));
  });
  auto* dialog = new TCustomise(*main, main);
  dialog->FormInit(TCustomise::pgFonts);
  ShowForm(dialog);
  EXPECT_TRUE(fontBoxEnabled) << "the font box opened disabled";
  EXPECT_EQ(Opt.fontSize, wantedSize) << "the size chosen in the font box did not take effect";
  EXPECT_TRUE(colourBoxEnabled) << "the colour box opened disabled";
  EXPECT_EQ(background, 0x12 | (0x34 << 8) | (0x56 << 16)) << "the colour chosen did not take effect";
  Stop();
}

// File > Print (F12) to the printer, which is the PDF file printer here:
// the reader names the file in the save box by typing, and the PDF holds
// John 3:16. No caption names another platform's printer.
TEST_F(DialogBoxesX11, PrintingJohn3ToAPdfFileWritesItsText) {
  TMdiForm* main = Start();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(FocusedPassage(), nullptr);
  const QString pdf = root_ + QStringLiteral("John3.pdf");
  QString printerCaption;
  bool saveBoxEnabled = false;
  OnModal([&](QWidget* modal) {
    const auto closed = ClosedAtTheEnd(modal);
    auto* print = dynamic_cast<TPrinter*>(modal);
    if (print == nullptr || !Active(print)) return;
    printerCaption = print->Destination(pdPrinter)->text();
    (void)TypeInto(print->Range(), QStringLiteral("John 3"));
    if (GoToPage(print->findChild<QTabWidget*>(QStringLiteral("PageControl")), "PrinterOptionsTab")) {
      QRadioButton* printer = print->Destination(pdPrinter);
      (void)X11::Click(printer, QPoint(8, printer->height() / 2));
      (void)X11::WaitFor([printer] { return printer->isChecked(); });
    }
    OnModal(
        [&](QWidget* box) {
          const auto closed = ClosedAtTheEnd(box);
          QPointer<QFileDialog> save = qobject_cast<QFileDialog*>(box);
          if (save.isNull() || !Active(save)) return;
          saveBoxEnabled = save->isEnabled();
          auto* name = save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
          if (name != nullptr) {
            (void)X11::Click(name, name->rect().center());
            (void)X11::Key(QStringLiteral("ctrl+a"));
            (void)X11::TypeText(pdf);
            (void)X11::WaitFor([&] { return name->text() == pdf; }, 5000);
          }
          (void)X11::Key(QStringLiteral("Return"));
          CloseIfStillOpen(save);
        },
        print);
    auto* ok = print->findChild<QPushButton*>(QStringLiteral("CmdOk"));
    (void)X11::Click(ok, ok->rect().center());
    CloseIfStillOpen(QPointer<QDialog>(print));
  });
  (void)X11::Key(QStringLiteral("F12"));
  ASSERT_TRUE(X11::WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 60000));
  EXPECT_TRUE(saveBoxEnabled) << "the PDF file box opened disabled";
  EXPECT_FALSE(printerCaption.contains(QStringLiteral("Windows"))) << printerCaption.toStdString();
  ASSERT_TRUE(QFile::exists(pdf)) << "nothing was written";
  bool ran = false;
  const QString text =
      QString::fromUtf8(X11::Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &ran));
  ASSERT_TRUE(ran) << "pdftotext did not run";
  EXPECT_TRUE(text.simplified().contains(QStringLiteral("For God so loved the world")))
      << text.left(400).toStdString();
  Stop();
}

// Set Range of the search dialog: the range box, closed with OK, Enter or
// Escape, gives the reader back to the search with the word typed, which
// then searches. Enter with no word says why nothing is searched and keeps
// the dialog.
TEST_F(DialogBoxesX11, TheSearchDialogOutlivesItsRangeBoxAndSaysWhenThereIsNoWord) {
  TMdiForm* main = Start();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(FocusedPassage(), nullptr);
  QStringList lost;
  bool emptyKept = false;
  size_t boxesBefore = 0;
  OnModal([&](QWidget* modal) {
    const auto closed = ClosedAtTheEnd(modal);
    QPointer<TSearchDialog> search = dynamic_cast<TSearchDialog*>(modal);
    if (search.isNull() || !Active(search)) return;
    // No word: Enter says why and the dialog stays.
    (void)X11::Key(QStringLiteral("ctrl+a"));
    (void)X11::Key(QStringLiteral("BackSpace"));
    (void)X11::WaitFor([&] { return search->DLText()->currentText().isEmpty(); });
    boxesBefore = boxes_.shown.size();
    (void)X11::Key(QStringLiteral("Return"));
    (void)X11::WaitFor([&] { return boxes_.shown.size() > boxesBefore || search.isNull(); }, 5000);
    emptyKept = !search.isNull() && search->isVisible();
    if (search.isNull()) return;
    (void)X11::TypeText(QStringLiteral("faith"));
    (void)X11::WaitFor([&] { return search->DLText()->currentText() == QLatin1String("faith"); });
    for (const char* close : {"Escape", "Return", "CmdOK"}) {
      OnModal(
          [&](QWidget* box) {
            const auto closed = ClosedAtTheEnd(box);
            QPointer<TSetRanges> range = dynamic_cast<TSetRanges*>(box);
            if (range.isNull() || !Active(range)) return;
            if (QString::fromLatin1(close) == QLatin1String("CmdOK")) {
              auto* ok = range->findChild<QPushButton*>(QStringLiteral("CmdOK"));
              if (ok != nullptr) (void)X11::Click(ok, ok->rect().center());
            } else {
              (void)X11::Key(QString::fromLatin1(close));
            }
            CloseIfStillOpen(range);
          },
          search);
      QPushButton* setRange = search->CmdSetRange();
      (void)X11::Click(setRange, setRange->rect().center());
      (void)X11::WaitFor(
          [] { return dynamic_cast<TSetRanges*>(QApplication::activeModalWidget()) == nullptr; });
      if (search.isNull() ||
          !X11::WaitFor([&] { return search.isNull() || search->isActiveWindow(); }, 5000) ||
          search.isNull() || search->DLText()->currentText() != QLatin1String("faith")) {
        lost << QString::fromLatin1(close);
        return;
      }
    }
    (void)X11::Key(QStringLiteral("Return"));
  });
  // The key returns only when the dialog has closed.
  (void)X11::Key(QStringLiteral("F7"));
  ASSERT_TRUE(X11::WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 60000));
  EXPECT_TRUE(emptyKept) << "Enter without a word closed the dialog";
  ASSERT_GT(boxes_.shown.size(), boxesBefore) << "Enter without a word said nothing";
  EXPECT_TRUE(boxes_.shown[boxesBefore].text.contains(QStringLiteral("word or phrase")))
      << boxes_.shown[boxesBefore].text.toStdString();
  EXPECT_TRUE(lost.isEmpty()) << "closing the range box with "
                              << lost.join(QStringLiteral(", ")).toStdString()
                              << " closed the search or lost its word";
  TMdiChild* results = nullptr;
  EXPECT_TRUE(X11::WaitFor([&] {
    for (TMdiChild* w : ShownTextWindows())
      if (w->FormId == ctSCH) results = w;
    return results != nullptr;
  })) << "nothing was searched";
  if (results != nullptr) {
    EXPECT_EQ(results->VerseList[0], 231);
  }
  Stop();
}

// Print offers the chapter before the reader and, the next time, the range
// printed last; a print to the clipboard and the window's Copy button give
// a program that pastes plain text the verses.
TEST_F(DialogBoxesX11, PrintOffersAndKeepsItsRangeAndTheClipboardHoldsPlainText) {
  Platform::SystemClipboard system;
  Platform::ScopedClipboardSeam seam(&system);
  TMdiForm* main = Start();
  ASSERT_NE(main, nullptr);
  TMdiChild* passage = FocusedPassage();
  ASSERT_NE(passage, nullptr);
  ASSERT_TRUE(system.Clear());

  QStringList offered;
  const auto printToClipboard = [&](const QString& range) {
    OnModal([&, range](QWidget* modal) {
      const auto closed = ClosedAtTheEnd(modal);
      auto* print = dynamic_cast<TPrinter*>(modal);
      if (print == nullptr || !Active(print)) return;
      offered << print->Range()->currentText();
      if (range.isEmpty()) {
        (void)X11::Key(QStringLiteral("Escape"));
        CloseIfStillOpen(QPointer<QDialog>(print));
        return;
      }
      (void)TypeInto(print->Range(), range);
      if (GoToPage(print->findChild<QTabWidget*>(QStringLiteral("PageControl")), "PrinterOptionsTab")) {
        QRadioButton* clipboard = print->Destination(pdClipboard);
        (void)X11::Click(clipboard, QPoint(8, clipboard->height() / 2));
        (void)X11::WaitFor([clipboard] { return clipboard->isChecked(); });
      }
      auto* ok = print->findChild<QPushButton*>(QStringLiteral("CmdOk"));
      (void)X11::Click(ok, ok->rect().center());
      CloseIfStillOpen(QPointer<QDialog>(print));
    });
    (void)X11::Key(QStringLiteral("F12"));
    EXPECT_TRUE(X11::WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 60000));
  };
  printToClipboard(QStringLiteral("John 3:16"));
  QByteArray plain;
  EXPECT_TRUE(X11::WaitFor(
      [&] {
        plain = X11::Clipboard(QStringLiteral("UTF8_STRING"));
        return !plain.isEmpty();
      },
      20000))
      << "the print put no plain text on the clipboard";
  EXPECT_TRUE(plain.contains("For God so loved the world")) << plain.constData();
  EXPECT_FALSE(plain.contains("\\par")) << plain.constData();
  EXPECT_TRUE(X11::Clipboard(QStringLiteral("text/rtf")).startsWith("{\\rtf"));
  printToClipboard(QString());
  ASSERT_EQ(offered.size(), 2);
  EXPECT_EQ(offered[0], QStringLiteral("Genesis 1")) << "the chapter of the passage window";
  EXPECT_EQ(offered[1], QStringLiteral("John 3:16")) << "the range printed last";

  // The window's Copy button.
  ASSERT_TRUE(system.Clear());
  QToolButton* copy = passage->ToolBarButtons[9];
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(X11::WaitFor([copy] { return copy->isVisible() && copy->isEnabled(); }));
  ASSERT_TRUE(X11::Click(copy, copy->rect().center()));
  EXPECT_TRUE(X11::WaitFor(
      [&] {
        plain = X11::Clipboard(QStringLiteral("text/plain"));
        return !plain.isEmpty();
      },
      20000))
      << "Copy put no plain text on the clipboard";
  EXPECT_TRUE(plain.contains("In the beginning")) << plain.constData();
  EXPECT_TRUE(X11::Clipboard(QStringLiteral("text/rtf")).startsWith("{\\rtf"));
  Stop();
}

// A passage window the reader locked keeps its passage: Go to Passage asks
// before it shows other text there, and on No opens another window.
TEST_F(DialogBoxesX11, ALockedPassageWindowKeepsItsPassageUnlessTheReaderSaysSo) {
  TMdiForm* main = Start();
  ASSERT_NE(main, nullptr);
  TMdiChild* passage = FocusedPassage();
  ASSERT_NE(passage, nullptr);
  const int32_t verse = passage->NoteNmbr;
  // Lock it with its button: Yes to "Lock this window?".
  boxes_.answers = {Platform::kAnswerYes};
  QToolButton* lock = passage->CmdLockWindow;
  ASSERT_TRUE(X11::WaitFor([lock] { return lock->isVisible() && lock->isEnabled(); }));
  ASSERT_TRUE(X11::Click(lock, lock->rect().center()));
  ASSERT_TRUE(X11::WaitFor([&] { return passage->LockedWindow; }, 5000)) << "the window did not lock";
  ASSERT_TRUE(X11::Click(passage->MWPBox->viewport(), QPoint(120, 8)));
  ASSERT_TRUE(X11::WaitFor([&] { return passage->MWPBox->hasFocus(); }));
  const size_t asked = boxes_.shown.size();
  boxes_.answers = {Platform::kAnswerNo};
  OnModal([&](QWidget* modal) {
    const auto closed = ClosedAtTheEnd(modal);
    QPointer<TShowPass> goTo = dynamic_cast<TShowPass*>(modal);
    if (goTo.isNull() || !Active(goTo)) return;
    (void)X11::TypeText(QStringLiteral("ohn 3:16"));
    (void)X11::WaitFor([&] { return goTo->DLText()->currentText() == QLatin1String("John 3:16"); }, 5000);
    (void)X11::Key(QStringLiteral("Return"));
    CloseIfStillOpen(QPointer<QDialog>(goTo));
  });
  (void)X11::TypeText(QStringLiteral("J"));
  ASSERT_TRUE(X11::WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 30000));
  TMdiChild* other = nullptr;
  EXPECT_TRUE(X11::WaitFor(
      [&] {
        for (TMdiChild* w : ShownTextWindows())
          if (w != passage && w->FormId == ctVSN && w->NoteNmbr == kJohn3v16) other = w;
        return other != nullptr;
      },
      10000))
      << "John 3:16 did not open in another window";
  EXPECT_EQ(passage->NoteNmbr, verse) << "the locked window moved";
  ASSERT_GT(boxes_.shown.size(), asked) << "nobody was asked";
  EXPECT_TRUE(boxes_.shown[asked].text.contains(QStringLiteral("locked")))
      << boxes_.shown[asked].text.toStdString();
  Stop();
}

// Customise > Preferences: Word wrap cleared and OK lays a lexicon entry
// out line by line at once, set again and OK wraps it again; the caption
// boxes the reader left alone change no caption, and the desktop keeps the
// choice.
TEST_F(DialogBoxesX11, WordWrapSetInPreferencesTakesEffectAtOnceAndIsKeptInTheDesktop) {
  TMdiForm* main = Start();
  ASSERT_NE(main, nullptr);
  TMdiChild* passage = FocusedPassage();
  ASSERT_NE(passage, nullptr);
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
    OnModal([&](QWidget* modal) {
      const auto closed = ClosedAtTheEnd(modal);
      auto* customise = dynamic_cast<TCustomise*>(modal);
      if (customise == nullptr || !Active(customise)) return;
      auto* box = customise->Control<QCheckBox>("PreferencesWordWrap");
      if (!box->isVisible() || box->isChecked() == wrap) return;
      (void)X11::Click(box, QPoint(8, box->height() / 2));
      if (!X11::WaitFor([&] { return box->isChecked() == wrap; }, 5000)) return;
      walked = true;
      auto* ok = customise->Control<QPushButton>("CmdOK");
      (void)X11::Click(ok, ok->rect().center());
      CloseIfStillOpen(QPointer<QDialog>(customise));
    });
    // On the default desktop OK offers a desktop of the reader's own: No.
    boxes_.answers = {Platform::kAnswerNo};
    main->MainMenu()->Item(QStringLiteral("ToolsCustomise"))->trigger();
    ASSERT_TRUE(X11::WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 30000));
    ASSERT_TRUE(walked) << "Word wrap was not offered as it was";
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
  TMdiForm* main = Start();
  ASSERT_NE(main, nullptr);
  TMdiChild* passage = FocusedPassage();
  ASSERT_NE(passage, nullptr);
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
    ASSERT_TRUE(X11::Click(passage->MWPBox->viewport(), QPoint(120, 8)));
    ASSERT_TRUE(X11::WaitFor([&] { return passage->MWPBox->hasFocus(); }));
    QString offered;
    QString selected;
    QString typed;
    OnModal([&](QWidget* modal) {
      const auto closed = ClosedAtTheEnd(modal);
      QPointer<TShowPass> goTo = dynamic_cast<TShowPass*>(modal);
      if (goTo.isNull() || !Active(goTo)) return;
      offered = goTo->DLText()->currentText();
      selected = goTo->DLText()->lineEdit()->selectedText();
      (void)X11::TypeText(byButton ? way.reference : way.reference.mid(1));
      (void)X11::WaitFor([&] { return goTo->DLText()->currentText().endsWith(way.reference.right(5)); },
                         10000);
      typed = goTo->DLText()->currentText();
      (void)X11::Key(QStringLiteral("Return"));
      CloseIfStillOpen(QPointer<QDialog>(goTo));
    });
    if (byButton) {
      QToolButton* goToButton = main->ToolBar()->Button(0);
      ASSERT_TRUE(goToButton->toolTip().contains(QStringLiteral("Go to Passage")))
          << goToButton->toolTip().toStdString();
      ASSERT_TRUE(X11::Click(goToButton, goToButton->rect().center()));
    } else {
      ASSERT_TRUE(X11::TypeText(way.reference.left(1)));
    }
    ASSERT_TRUE(X11::WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 30000));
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
  Stop();
}

}  // namespace
