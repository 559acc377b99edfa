#pragma once
// The study dialogs over topics and dictionary modules written by the test
// as note sets of a catalogue in temporary folders: the engine started, a
// main window link that records the View Dictionary requests, the display's
// test fonts, recorded boxes and addresses; text windows and the dictionary
// viewer are closed after each test.

#include <QCoreApplication>
#include <QListWidget>
#include <array>
#include <vector>

#include "core/KeyRtns.h"
#include "core/MdiLink.h"
#include "core/QelTypes.h"
#include "display/MdiCTL.h"
#include "modules/DLLInit.h"
#include "platform/Boxes.h"
#include "platform/UrlOpener.h"
#include "study/Vrs2Cpbd.h"
#include "tests/display/DisplayOptions.h"
#include "tests/modules/DictionaryFixture.h"

// A main window that records what the text windows ask of the viewer.
class RecordingMain : public TMdiLink {
 public:
  void ViewDictionary(uint8_t noteType, int32_t notePtr, int32_t noteNmbr, int mode) override {
    requests.push_back({noteType, notePtr, noteNmbr, mode});
  }
  // The offers of a new desktop (the reader declines them).
  bool CreateNewDesktop() override {
    ++newDesktopOffers;
    return false;
  }
  std::vector<std::array<int32_t, 4>> requests;
  int newDesktopOffers = 0;
};

// The verse lists, display flags and export choices the dialogs touch,
// empty while one lives and put back after it.
class ScopedDialogStudyState {
 public:
  ScopedDialogStudyState() : user_(UserVerseList), current_(CurrentVerseList), flags_(DisplayFlags) {
    UserVerseList = EmptyVerseList();
    CurrentVerseList = EmptyVerseList();
    DisplayFlags = 0;
    ExportRemembered() = TExportRemembered();
  }
  ~ScopedDialogStudyState() {
    ExportRemembered() = TExportRemembered();
    UserVerseList = user_;
    CurrentVerseList = current_;
    DisplayFlags = flags_;
  }
  ScopedDialogStudyState(const ScopedDialogStudyState&) = delete;
  ScopedDialogStudyState& operator=(const ScopedDialogStudyState&) = delete;

 private:
  TVerseListArray user_;
  TVerseListArray current_;
  uint8_t flags_;
};

class DictionaryDialogs : public DictionaryTest {
 protected:
  void SetUp() override {
    DictionaryTest::SetUp();
    // Text windows read the default Bible: the compiled King James Version.
    QString error;
    const QString kjv = TestSupport::CompiledKjv(error);
    ASSERT_FALSE(kjv.isEmpty()) << error.toStdString();
    ASSERT_TRUE(BibleCtl->FindModule(QStringLiteral("KJV")));
    BibleCtl->SetModuleDBCode(BibleCtlFormat::kDbCompiled);
    BibleCtl->SetModulePath(kjv.endsWith(QLatin1Char('/')) ? kjv.chopped(1) : kjv);
    BibleCtl->EndAccess();
    InitialDLLInit();
    saved_ = Opt;
    UseDisplayTestOptions();
    InstallMdiLink(&main);
    InitialKeyRtns();
    Platform::InstallUrlOpener(&urls);
  }
  void TearDown() override {
    SetReturnToDictionary({});
    // MdiCloseAll forgets the viewer, which the main window would own.
    delete main.viewDictionaryForm;
    main.viewDictionaryForm = nullptr;
    MdiCloseAll();
    QCoreApplication::processEvents();
    Platform::InstallUrlOpener(nullptr);
    InstallMdiLink(nullptr);
    KeyEnd();
    Opt = saved_;
    ShutDownAllDatabases();
    FinalDLLInit();
    DictionaryTest::TearDown();
  }

  // Every module offered (the catalogue's selected mark), as a reader's
  // selection would have them.
  static void SelectAll() { BibleCtl->SetSelected(true); }

  static TNotePtr PtrOf(const QString& abbreviation) { return FindNoteModule(abbreviation)->notePtr; }

  static QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
  }

  RecordingMain main;
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam boxScope{&boxes};
  Platform::RecordingUrlOpener urls;

 private:
  TOpt saved_;
};
