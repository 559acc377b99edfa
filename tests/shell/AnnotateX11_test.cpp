// Annotating a verse on a real X server with a window manager: the reader
// opens Annotate Verse for the passage window's verse, selects a word of the
// dialog's text with the real mouse, clicks a colour and OK; the annotation
// is stored and the passage shows the verse annotated.

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "display/Annotate.h"
#include "display/Markup.h"
#include "display/MdiCTL.h"
#include "display/RichBox.h"
#include "display/WindowServices.h"
#include "shell/MainMenu.h"
#include "tests/shell/WholeStartFixture.h"
#include "tests/support/X11Session.h"

namespace {

class AnnotateX11 : public WholeStartFixture {
 protected:
  void SetUp() override {
    if (!X11::Available()) GTEST_SKIP() << "no X server; run through scripts/with-x11.sh";
    WholeStartFixture::SetUp();
  }

  static QPoint Centre(const QWidget* widget) { return widget->rect().center(); }

  // The point of the text control's viewport in the middle of the line at
  // a text position.
  static QPoint PointAt(TRichBox& box, int position) {
    const TCaretPosition caret = box.SelStartToCaret(position);
    return QPoint(caret.x, caret.y + 4);
  }

  // Drives the dialog the way a reader does; runs inside the dialog's own
  // loop. Whatever goes wrong, the dialog is closed so that the test ends.
  static void Annotate(QString& failure) {
    TAnnotate* dialog = nullptr;
    if (!X11::WaitFor([&] {
          dialog = dynamic_cast<TAnnotate*>(QApplication::activeModalWidget());
          return dialog != nullptr && dialog->isVisible() && !X11::FramedGeometry(dialog).isEmpty();
        })) {
      failure = QStringLiteral("the dialog did not open");
      return;
    }
    TRichBox& box = *dialog->TextControl();
    const auto give_up = [&](const char* why) {
      failure = QLatin1String(why) + QStringLiteral(": ") + dialog->CurrentText();
      dialog->reject();
    };
    const int god = box.FindText(QStringLiteral("God"), 0);
    if (god < 0) return give_up("no \"God\" in the dialog");
    auto* colour = dialog->findChild<QToolButton*>(QStringLiteral("TextColours1"));
    if (colour == nullptr) return give_up("no colour grid");
    // "God" dragged over with the left button, from the left edge of its
    // first letter into its last one. On a busy machine the window manager
    // may still be placing the dialog when the first drag comes, so the
    // drag is tried again from where the word is now, as a reader would.
    const auto selected = [&] { return box.GetSelText() == QLatin1String("God") && colour->isEnabled(); };
    for (int attempt = 0; attempt < 3 && !selected(); ++attempt) {
      if (!X11::DragAt(box.viewport()->mapToGlobal(PointAt(box, god)),
                       box.viewport()->mapToGlobal(PointAt(box, god + 3) - QPoint(2, 0))))
        return give_up("the drag failed");
      (void)X11::WaitFor(selected, 3000);
    }
    if (!selected()) return give_up(("the selection is \"" + box.GetSelText().toStdString() + "\"").c_str());
    if (!X11::Click(colour, Centre(colour))) return give_up("the colour click failed");
    if (!X11::WaitFor([&] { return dialog->CurrentText().contains(QStringLiteral(R"(\cf2 God\cf17 )")); },
                      5000))
      return give_up("the colour did not apply");
    if (!X11::Click(dialog->CmdOK(), Centre(dialog->CmdOK()))) return give_up("the OK click failed");
  }
};

TEST_F(AnnotateX11, AWordSelectedWithTheMouseTakesTheColourClickedAndIsStored) {
  // The Annotate command of the text windows, as the program's body gives it.
  TWindowServices services = WindowServices();
  services.annotate = AnnotateVerse;
  ScopedWindowServices annotate(services);
  TMdiForm* main = Start();
  ASSERT_NE(main, nullptr);
  const QList<TMdiChild*> windows = ShownTextWindows();
  ASSERT_FALSE(windows.isEmpty());
  TMdiChild* passage = windows.first();
  TRichBox& text = *passage->MWPBox;
  ASSERT_FALSE(X11::FramedGeometry(passage).isEmpty());
  // The caret into the first verse.
  const int beginning = text.FindText(QStringLiteral("beginning"), 0);
  ASSERT_GE(beginning, 0);
  ASSERT_TRUE(X11::Click(text.viewport(), PointAt(text, beginning + 2)));
  ASSERT_TRUE(X11::WaitFor([&] { return passage->isActiveWindow() && passage->CurrentVerse() == 1; }, 5000))
      << passage->CurrentVerse();

  QString failure = QStringLiteral("the dialog was not shown");
  QTimer::singleShot(0, main, [&] {
    failure.clear();
    Annotate(failure);
  });
  main->MainMenu()->Item(QStringLiteral("EditAnnotateVerse"))->trigger();
  ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();

  QStringList stored;
  ASSERT_TRUE(ReadAnnotatedText(passage->NoteType, passage->NotePtr, 1, stored));
  // Stored with the colour codes in their stored form.
  EXPECT_TRUE(stored.join(QLatin1Char(' ')).contains(QStringLiteral(u"\uFFFFcf2 God\uFFFFcf17 ")))
      << stored.join(QLatin1Char('|')).toStdString();
  // The passage shows the verse again, starred as annotated.
  EXPECT_TRUE(X11::WaitFor([&] { return text.Text().contains(QStringLiteral("{*")); }, 5000))
      << text.Text().left(400).toStdString();
  EXPECT_TRUE(text.RenderToImage().save(TestSupport::OutputDir(QStringLiteral("shell")) +
                                        QStringLiteral("/AnnotatedPassage.png")));
  Stop();
}

}  // namespace
