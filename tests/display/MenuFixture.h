#pragma once
// Text windows whose menus are under test: a catalogue of small compiled
// Bibles (written by the test, with the attributes a case needs) and of
// note modules known only to the catalogue, the engine started over it, a
// main-window link of the test's own (power user on) and every window
// closed at the end.

#include <gtest/gtest.h>
#include <QAction>
#include <QCoreApplication>
#include <QStringList>

#include "core/MdiLink.h"
#include "core/ShellServices.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/PopRtns.h"
#include "modules/NoteCatalogue.h"
#include "tests/display/DisplayOptions.h"
#include "tests/display/RegistryFixture.h"
#include "tests/modules/EngineFixture.h"

class TextWindowMenus : public EngineTest {
 protected:
  void SetUp() override {
    saved_ = Opt;
    UseDisplayTestOptions();
    InstallMdiLink(&main);
    main.FPowerUser = true;
    SetScreenReader(false);
    SetActivateLock(false);
    InitialPopRtns();
    // The note routines read the catalogue as the program's do.
    InstallNoteCatalogue(&notes_);
  }
  void TearDown() override {
    MdiCloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetActivateLock(false);
    InstallMdiLink(nullptr);
    InstallNoteCatalogue(nullptr);
    Opt = saved_;
  }

  // A compiled Bible written for the test (its text in the ordinary code
  // page); all are chosen for lists.
  void AddBible(const char* abbreviation, bool attributes = false, uint8_t code = mcBible,
                uint8_t codePage = 0, bool reverse = false) {
    EngineFixture::TModuleSource source;
    source.abbreviation = QLatin1String(abbreviation);
    source.moduleCode = code;
    source.strongs = source.footnotes = source.variants = attributes;
    AddModule(source);
    // The menus read the code page and direction from the catalogue.
    ASSERT_TRUE(BibleCtl->FindActiveModule(source.abbreviation));
    BibleCtl->SetModuleCodePage(codePage);
    BibleCtl->SetModuleReverseText(reverse);
    BibleCtl->EndAccess();
    BibleCtl->SetSelected(true);
  }
  // A module the catalogue lists without files (notes, lexicons, topics).
  void AddListed(const char* abbreviation, uint8_t code) {
    Add(*BibleCtl, QLatin1String(abbreviation), code, UDPath + QLatin1String(abbreviation));
    BibleCtl->SetSelected(true);
  }

  // A window of the kind showing the module, made as the registry makes
  // windows, not filled.
  TMdiChild* Window(TChildType kind, uint8_t noteType, int32_t module = 0) {
    TMdiChild* window = MdiMake(nullptr, kind, wsNormal, QRect(20, 20, 600, 400), noteType, module);
    EXPECT_NE(window, nullptr);
    window->FormId = kind;
    window->NoteType = noteType;
    window->NotePtr = module;
    window->VersionId = noteType == VSN ? module : 0;
    window->MwpCntrl.Enabled = 1;
    window->show();
    return window;
  }

  // The items the window's menu shows, by name, in menu order.
  static QStringList Shown(const TMdiChild& window) {
    QStringList names;
    for (const QAction* item : window.PopMenuItems)
      if (item->isVisible()) names << item->objectName();
    return names;
  }
  static QStringList Captions(const std::vector<QAction*>& items) {
    QStringList captions;
    for (const QAction* item : items)
      if (item->isVisible()) captions << item->text();
    return captions;
  }

  TestMainLink main;

 private:
  TOpt saved_;
  TBibleCtlNoteCatalogue notes_;
};
