#pragma once
// The interlinear note set ("_Interlinear", topics module 0) with an editor
// host, the main window's link and the interlinear editing installed, for
// the editor window's tests offscreen and on an X server. Note 7 is the one
// the tests open.

#include <gtest/gtest.h>
#include <QApplication>
#include <QPlainTextEdit>

#include "converters/InterLin.h"
#include "core/MdiLink.h"
#include "editor/BasicEdGui.h"
#include "editor/MBCntrl.h"
#include "editor/MBCntrlGui.h"
#include "tests/editor/EditorMessages.h"
#include "tests/modules/NoteFixture.h"

// The point of the text box's viewport where the character at `offset`
// (CR LF counting) is drawn, moved by `nudge`.
inline QPoint PointOfOffset(QPlainTextEdit* memo, int32_t offset, QPoint nudge = {}) {
  QTextCursor cursor(memo->document());
  cursor.setPosition(MemoPositionOfOffset(MemoLines(memo), offset));
  return memo->cursorRect(cursor).center() + nudge;
}

class InterlinearEditorTest : public TestSupport::NoteStoreTest {
 protected:
  void SetUp() override {
    NoteStoreTest::SetUp();
    savedUser_ = UDPath;
    UDPath = root;
    InstallEditorHost(&host_);
    InstallMdiLink(&link_);
    InstallInterlinearEditing();
    (void)AddPlain(TPC, 0, QStringLiteral("_Interlinear"));
  }
  void TearDown() override {
    (void)CloseAllBasicEditors();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    InterlinearEditing() = TInterlinearEditing();
    InterlinearMwpBoxMouseClear();
    InstallMdiLink(nullptr);
    InstallEditorHost(nullptr);
    UDPath = savedUser_;
    NoteStoreTest::TearDown();
  }
  // Writes the note into note 7 of the module and opens it in an editor.
  TBasicEditor* Open(TNotePtr module, const QStringList& note) {
    QStringList lines = note;
    EXPECT_TRUE(NoteTextWrite(TPC, module, 7, lines, QString(), false, true));
    TBasicEditor* editor = BasicEditorFormInit(nullptr, TPC, module, 7, QString(), QString(), 0, 0, rmNone);
    EXPECT_NE(editor, nullptr);
    return editor;
  }

  EditorMessages messages_;
  TEditorHost host_;
  TMdiLink link_;
  QString savedUser_;
};
