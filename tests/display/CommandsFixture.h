#pragma once
// Text windows over the bundled King James Version whose commands are under
// test: the verse-list windows' fixture with a main-window link of the
// test's own (power user on, Open New Window off), the catalogue's note
// routines, the clipboard, the boxes and the web pages opened recorded, and
// every window closed at the end.

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTimer>
#include <functional>

#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/MwpCntrl.h"
#include "display/PopRtns.h"
#include "display/RichBox.h"
#include "modules/NoteCatalogue.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"
#include "platform/UrlOpener.h"
#include "tests/display/RegistryFixture.h"
#include "tests/display/VerseListFixture.h"

// Runs a command as the menu would: set up, then the item triggered
// (commands that are hidden or disabled do nothing).
inline void Choose(TMdiChild& window, int item) {
  window.PopupPopup();
  QAction* action = window.PopMenuItems[static_cast<size_t>(item)];
  if (action->isVisible() && action->isEnabled()) action->trigger();
}
// Whether the menu offers the command (shown and enabled).
inline bool Offered(TMdiChild& window, int item) {
  window.PopupPopup();
  const QAction* action = window.PopMenuItems[static_cast<size_t>(item)];
  return action->isVisible() && action->isEnabled();
}

class KjvCommands : public TextWindowKjv {
 protected:
  void SetUp() override {
    TextWindowKjv::SetUp();
    InstallMdiLink(&main);
    main.FPowerUser = true;
    // A desktop's band is set: the first default tiling of a run would
    // switch Open New Window on.
    main.FTileSizes.FDefaultHeight = 350;
    SetActivateLock(false);
    InstallNoteCatalogue(&notes_);
    Platform::InstallUrlOpener(&urls);
    InitialPopRtns();
    BibleCtl->SetSelected(true);
  }
  void TearDown() override {
    MdiCloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetActivateLock(false);
    Platform::InstallUrlOpener(nullptr);
    InstallNoteCatalogue(nullptr);
    InstallMdiLink(nullptr);
    UserVerseList = EmptyVerseList();
    TextWindowKjv::TearDown();
  }

  // A module the catalogue lists without files, chosen for lists (once).
  static int32_t AddListed(const QString& abbreviation, uint8_t code) {
    if (BibleCtl->FindActiveModule(abbreviation)) {
      const int32_t module = BibleCtl->GetModuleNotePtr();
      BibleCtl->EndAccess();
      return module;
    }
    EXPECT_TRUE(BibleCtl->AddModuleWithModuleCode(abbreviation, code));
    BibleCtl->SetModuleCode(code);
    BibleCtl->SetModulePath(QStringLiteral("/nonexistent/") + abbreviation);
    BibleCtl->SetModuleTitle(abbreviation + QStringLiteral(" title"));
    BibleCtl->SetModuleSelected(true);
    const int32_t module = BibleCtl->GetModuleNotePtr();
    BibleCtl->EndAccess();
    return module;
  }
  // A second catalogue entry of the bundled KJV.
  static void AddSecondVersion() {
    const bool added = BibleCtl->FindActiveModule(QStringLiteral("KJ2"));
    BibleCtl->EndAccess();
    if (added) return;
    EngineFixture::TEngineScope::AddCompiledKjv(QStringLiteral("KJ2"));
    BibleCtl->SetSelected(true);
  }

  // A passage window at the verse, filled and shown.
  TMdiChild* Passage(int32_t verse) {
    TMdiChild* window = Open(ctVSN, verse);
    if (window != nullptr) ShowWindow(*window);
    return window;
  }
  // A notes window of a listed module showing the paragraphs (not read
  // from the module).
  static TMdiChild* Notes(uint8_t noteType, int32_t module, const QStringList& paragraphs) {
    return Showing(ctNTS, wcNoteWindowClass, noteType, module, paragraphs,
                   [](TMdiChild& window) { window.NoteNmbr = 1; });
  }
  // A search list of a listed notes module: its hits at the verses, showing
  // the paragraphs.
  static TMdiChild* NoteSearch(uint8_t noteType, int32_t module, const TVerseListArray& verses,
                               const QStringList& paragraphs) {
    return Showing(ctSCH, wcSearchWindowClass, noteType, module, paragraphs, [&](TMdiChild& window) {
      window.VersionId = 0;
      window.VerseList = verses;
    });
  }
  // A window of the kind showing the paragraphs, with what `setUp` gives it
  // before it is filled.
  static TMdiChild* Showing(TChildType formId, uint8_t windowClass, uint8_t noteType, int32_t module,
                            const QStringList& paragraphs, const std::function<void(TMdiChild&)>& setUp) {
    TMdiChild* window = MdiMake(nullptr, formId, wsNormal, QRect(40, 40, 500, 300), noteType, module);
    window->FormId = formId;
    window->WindowClass = windowClass;
    window->NoteType = noteType;
    window->NotePtr = module;
    setUp(*window);
    MWPBox_FormInit(*window->MWPBox, window->MwpCntrl, 0, 0, {}, noteType, window->WindowClass, 0);
    for (int i = 0; i < paragraphs.size(); ++i) MWPBox_ParaInsert(window->MwpCntrl, i + 1, paragraphs[i]);
    MWPBox_FormEnd(*window->MWPBox, window->MwpCntrl, window->WindowClass, 1, -1, -1);
    window->MwpCntrl.Enabled = 1;
    window->show();
    window->PopMenuSetup();
    return window;
  }

  TestMainLink main;
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam boxScope{&boxes};
  Platform::MemoryClipboard clipboard;
  Platform::ScopedClipboardSeam clipboardScope{&clipboard};
  Platform::RecordingUrlOpener urls;

 private:
  TBibleCtlNoteCatalogue notes_;
};
