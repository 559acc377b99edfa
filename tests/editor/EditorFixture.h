#pragma once
// The editor on a note store of its own: the test message file, the host and
// main-window link the editor reaches, the user folder in the store's root
// and a "Topics" note module. Whatever editors a test left open are closed
// before the store goes.

#include <QApplication>
#include <QCoreApplication>

#include "core/MdiLink.h"
#include "core/QelTypes.h"
#include "editor/BasicEdGui.h"
#include "tests/editor/EditorMessages.h"
#include "tests/modules/NoteFixture.h"

class EditorNoteTest : public TestSupport::NoteStoreTest {
 protected:
  void SetUp() override {
    NoteStoreTest::SetUp();
    savedUser_ = UDPath;
    UDPath = root;
    InstallEditorHost(&host);
    InstallMdiLink(&link);
    topics = &AddPlain(TPC, 0, QStringLiteral("Topics"));
  }
  void TearDown() override {
    (void)CloseAllBasicEditors();
    Settle();
    InstallMdiLink(nullptr);
    InstallEditorHost(nullptr);
    UDPath = savedUser_;
    NoteStoreTest::TearDown();
  }

  // Closed windows go, and what they posted is handled.
  static void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  EditorMessages messages;
  TEditorHost host;
  TMdiLink link;
  TNoteModule* topics = nullptr;

 private:
  QString savedUser_;
};
