/*
 * Puts a passage window over real modules and gives tests the means to hover, click and read the
 * result. A test calls OpenGenesis, turns a displayed string into a viewport point with PointOf,
 * sends events there and reads a pop-up by its index with PopupText. SetUp changes process-wide
 * state such as Opt, DisplayFlags and main.window, and TearDown puts it back after the windows are
 * gone.
 */
#pragma once
// Hover pop-ups over the bundled King James Version with the Strong's
// lexicons: the offscreen tests and those on a real X server share it.

#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <memory>

#include "core/WinSys.h"
#include "display/Float.h"
#include "display/MdiCTL.h"
#include "display/RichBox.h"
#include "display/WindowServices.h"
#include "modules/BibleCtl.h"
#include "modules/DLLNotes.h"
#include "tests/display/DisplayOptions.h"
#include "tests/display/RegistryFixture.h"
#include "tests/modules/EngineFixture.h"
#include "tests/support/FakeNoteCatalogue.h"
#include "tests/support/TestSupport.h"

// The bundled King James Version with the Strong's lexicons, and a passage
// window showing Genesis 1 with the numbers.
class FloatKjv : public TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    engine_ = std::make_unique<EngineFixture::TEngineScope>();
    // A fatal failure inside the call returns from that call only; the macro makes SetUp stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiledKjv());
    for (const auto& [name, code] : {std::pair{"StrongsG", mcGreek}, {"StrongsH", mcHebrew}}) {
      QString error;
      const QString folder = TestSupport::CompiledNoteSet(QLatin1String(name), error);
      ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
      EngineFixture::TEngineScope::AddCompiled(QLatin1String(name), code, folder);
    }
    saved_ = Opt;
    UseDisplayTestOptions();
    Opt.floatingWindowFontSize = 10;
    DisplayFlags = dfStrongs;
    InitialDLLNotes();
    InstallFloatingWindows();
    frame_.setGeometry(0, 0, 1200, 900);
    main.window = &frame_;
  }
  void TearDown() override {
    CloseAllFloatingWindows();
    TextWindowTest::TearDown();
    // Runs pending deleteLater calls now, while the main window and the engine that the windows
    // may use still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main.window = nullptr;
    NoteTextReset();
    engine_.reset();
    DisplayFlags = 0;
    Opt = saved_;
  }

  TMdiChild* OpenGenesis() {
    TMdiChild* window = TB_Text(nullptr, 1, 0, {}, dfStrongs);
    // ASSERT cannot be used in a function that returns a value, so callers must check for null
    // themselves.
    EXPECT_NE(window, nullptr);
    if (window == nullptr) return nullptr;
    window->SetBounds(100, 100, 640, 360);
    window->show();
    QApplication::processEvents();
    return window;
  }

  // The middle of the first place where the text shows in the control, in
  // its viewport's coordinates.
  static QPoint PointOf(TRichBox& control, const QString& text) {
    const int position = control.FindText(text, 0);
    EXPECT_GE(position, 0) << text.toStdString();
    // One character past the start puts the point inside the match, and 4 pixels down puts it
    // within the line. A failed search gives -1, hence caret 0, with the test already marked as
    // failed.
    const TCaretPosition caret = control.SelStartToCaret(position + 1);
    return QPoint(caret.x, caret.y + 4);
  }

  static void MoveMouse(QWidget* viewport, const QPoint& at,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, modifiers);
    QApplication::sendEvent(viewport, &move);
  }

  static void Click(QWidget* viewport, const QPoint& at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      // Qt reports the buttons still held after the event, so a release carries none.
      QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(viewport, &event);
    }
  }

  static QString PopupText(int index) {
    TFloatingWindow* popup = FloatingWindowAt(index);
    return popup != nullptr ? popup->MWPBox->GetPlainTextForClipBoard() : QString();
  }

  TOpt saved_;
  QWidget frame_;
  std::unique_ptr<EngineFixture::TEngineScope> engine_;
  ScopedWindowServices services_{TWindowServices{}};
  TBibleCtlNoteCatalogue notes_;
  // Declared after the catalogue it points to, so it is destroyed first.
  TestSupport::ScopedNoteCatalogue notesScope_{&notes_};
};
