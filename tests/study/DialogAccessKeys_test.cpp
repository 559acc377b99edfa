// Every shown control of a dialog answers to an access key of its own (the
// underlined letter of its "&" caption), with the captions of the message
// file the program ships: where two controls share a letter, Alt+letter
// only moves the focus between them and presses neither. One row per
// dialog, and per mode in which it shows other controls; a dialog with
// pages is checked page by page, as only one page shows at a time.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "core/KeyRtns.h"
#include "core/Msgs.h"
#include "display/PrintJob.h"
#include "editor/ImportNotes.h"
#include "platform/Clipboard.h"
#include "study/Dctnry.h"
#include "study/PassageRtns.h"
#include "study/Print.h"
#include "study/SetNotes.h"
#include "study/Setrange.h"
#include "study/ShowPass.h"
#include "study/ShowTpcs.h"
#include "study/Srch.h"
#include "study/Vrs2Cpbd.h"
#include "study/Vrslst.h"
#include "study/WordCnt.h"
#include "tests/study/DictionaryDialogs.h"
#include "tests/support/AccessKeys.h"
#include "tests/support/ReaderNames.h"

namespace {

class DialogAccessKeys;

struct TDialogRow {
  const char* name;
  QWidget& (DialogAccessKeys::*open)();
};

void PrintTo(const TDialogRow& row, std::ostream* out) {
  *out << row.name;
}

// The dialogs over a Bible and a dictionary, with an empty keyboard history
// for the verse list editor; the verse lists and display choices the
// dialogs touch are put back after each.
class DialogAccessKeys : public DictionaryDialogs, public ::testing::WithParamInterface<TDialogRow> {
 protected:
  void SetUp() override {
    DictionaryDialogs::SetUp();
    // Loaded again with the main window there, as the program loads it: the
    // standard button captions (Help, Exit, Browse) are then the file's.
    ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
    AddDictionary(QStringLiteral("Words"), WordIndex(20));
    SelectAll();
    studyState_.emplace();
    KeyPush(folder_.filePath(QStringLiteral("Verse.Lst")), ktUVL);
  }
  void TearDown() override {
    dialog_.reset();
    studyState_.reset();
    DictionaryDialogs::TearDown();
  }

 public:
  QWidget& ImportModule() { return Keep(std::make_unique<TImportNotes>(true)); }
  QWidget& ExportModule() { return Keep(std::make_unique<TImportNotes>(false)); }
  QWidget& PrinterOptions() {
    auto& dialog = Keep(std::make_unique<TPrinter>());
    dialog.FormInit(pkPassage, {}, 0, EmptyVerseList(), QStringLiteral("KJV"), QStringLiteral("John 3:16"),
                    0);
    return dialog;
  }
  QWidget& VerseListEditor() {
    auto& dialog = Keep(std::make_unique<TVerseLst>());
    dialog.FormInit(TVerseListShell{});
    return dialog;
  }
  QWidget& ViewPassage() {
    auto& dialog = Keep(std::make_unique<TShowPass>());
    dialog.FormInit(nullptr, pmViewPassage);
    return dialog;
  }
  QWidget& ViewNote() {
    auto& dialog = Keep(std::make_unique<TShowPass>());
    dialog.FormInit(nullptr, pmViewNote);
    return dialog;
  }
  QWidget& Search() {
    auto& dialog = Keep(std::make_unique<TSearchDialog>());
    dialog.FormInit(false, true);
    return dialog;
  }
  QWidget& SetRange() {
    auto& dialog = Keep(std::make_unique<TSetRanges>());
    dialog.FormInit(range_, 0, rangeAnswer_);
    return dialog;
  }
  QWidget& ViewDictionary() {
    auto& viewer = Keep(std::make_unique<TViewDictionary>());
    EXPECT_TRUE(viewer.FormInit(ntUndefined, PtrOf(QStringLiteral("Words")), -1, -1, -1));
    return viewer;
  }
  // A power user is offered Edit beside the entry box.
  QWidget& ViewDictionaryPowerUser() {
    main.FPowerUser = true;
    return ViewDictionary();
  }
  QWidget& Topics(int mode) {
    auto& dialog = Keep(std::make_unique<TShowTopics>());
    dialog.FormInit(nullptr, mode);
    return dialog;
  }
  QWidget& ViewTopic() { return Topics(tmViewTopic); }
  QWidget& ViewDefinition() { return Topics(tmViewDefinition); }
  QWidget& EditModule() { return Topics(tmEditEntry); }
  QWidget& WordCount() {
    auto& dialog = Keep(std::make_unique<TWordCount>());
    dialog.FormInit(VSN, 0, 0, {1, 1}, QStringLiteral("the"));
    return dialog;
  }
  QWidget& SelectNotes() { return Keep(std::make_unique<TSelectNotes>()); }
  QWidget& VersesToClipboard() {
    auto& dialog = Keep(std::make_unique<TExport2ClipBoard>());
    TExportShell shell;
    shell.formatted = false;
    shell.remember = [](bool, bool) {};
    dialog.FormInit(DefaultVersion, 1, false, false, shell);
    return dialog;
  }

 private:
  // The opened dialog, kept until the test ends.
  template <typename Dialog>
  Dialog& Keep(std::unique_ptr<Dialog> dialog) {
    Dialog& kept = *dialog;
    dialog_ = std::move(dialog);
    return kept;
  }

  std::unique_ptr<QWidget> dialog_;
  QString range_;  // the range dialog writes its answer here
  bool rangeAnswer_ = false;
  QTemporaryDir folder_;
  Platform::MemoryClipboard clipboard_;
  Platform::ScopedClipboardSeam clipboardScope_{&clipboard_};
  std::optional<ScopedDialogStudyState> studyState_;
};

TEST_P(DialogAccessKeys, EveryShownControlHasAnAccessKeyOfItsOwn) {
  QWidget& dialog = (this->*GetParam().open)();
  auto* pages = dialog.findChild<QTabWidget*>();
  const int pageCount = pages != nullptr ? pages->count() : 1;
  for (int page = 0; page < pageCount; ++page) {
    if (pages != nullptr) pages->setCurrentIndex(page);
    const QStringList clashes = TestSupport::ClashingAccessKeys(dialog);
    EXPECT_TRUE(clashes.isEmpty()) << (pages != nullptr ? pages->tabText(page).toStdString() + ": " : "")
                                   << clashes.join(QLatin1Char('\n')).toStdString();
  }
}

// A screen reader says what a control is for as Tab reaches it: by its
// caption, or by the label that names it. A read-only text view is spoken by
// the text it shows.
TEST_P(DialogAccessKeys, EveryTabStopHasANameAReaderCanSpeak) {
  QWidget& dialog = (this->*GetParam().open)();
  QStringList unnamed;
  for (QWidget* stop : TestSupport::TabStops(dialog)) {
    if (auto* view = qobject_cast<QPlainTextEdit*>(stop); view && view->isReadOnly()) continue;
    if (TestSupport::SpokenName(stop).isEmpty()) unnamed << TestSupport::Describe(stop);
  }
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char('\n')).toStdString();
}

// Tab goes down a column of controls in the order they are shown, page by
// page.
TEST_P(DialogAccessKeys, TabGoesDownEachColumnInTurn) {
  QWidget& dialog = (this->*GetParam().open)();
  auto* pages = dialog.findChild<QTabWidget*>();
  const int pageCount = pages != nullptr ? pages->count() : 1;
  for (int page = 0; page < pageCount; ++page) {
    if (pages != nullptr) pages->setCurrentIndex(page);
    const QStringList backwards = TestSupport::TabStepsBackUp(dialog);
    EXPECT_TRUE(backwards.isEmpty()) << (pages != nullptr ? pages->tabText(page).toStdString() + ": " : "")
                                     << backwards.join(QLatin1Char('\n')).toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogAccessKeys,
    ::testing::Values(TDialogRow{"ImportModule", &DialogAccessKeys::ImportModule},
                      TDialogRow{"ExportModule", &DialogAccessKeys::ExportModule},
                      TDialogRow{"PrinterOptions", &DialogAccessKeys::PrinterOptions},
                      TDialogRow{"VerseListEditor", &DialogAccessKeys::VerseListEditor},
                      TDialogRow{"ViewPassage", &DialogAccessKeys::ViewPassage},
                      TDialogRow{"ViewNote", &DialogAccessKeys::ViewNote},
                      TDialogRow{"Search", &DialogAccessKeys::Search},
                      TDialogRow{"SetRange", &DialogAccessKeys::SetRange},
                      TDialogRow{"ViewDictionary", &DialogAccessKeys::ViewDictionary},
                      TDialogRow{"ViewDictionaryPowerUser", &DialogAccessKeys::ViewDictionaryPowerUser},
                      TDialogRow{"ViewTopic", &DialogAccessKeys::ViewTopic},
                      TDialogRow{"ViewDefinition", &DialogAccessKeys::ViewDefinition},
                      TDialogRow{"EditModule", &DialogAccessKeys::EditModule},
                      TDialogRow{"WordCount", &DialogAccessKeys::WordCount},
                      TDialogRow{"SelectNotes", &DialogAccessKeys::SelectNotes},
                      TDialogRow{"VersesToClipboard", &DialogAccessKeys::VersesToClipboard}),
    [](const ::testing::TestParamInfo<TDialogRow>& row) { return std::string(row.param.name); });

// What the table counts: a label takes a key only when it leads to a
// control, and a label sharing its own buddy's key still clashes, since Qt
// then only moves the focus to the buddy and never clicks it by that key.
TEST(AccessKeyClashes, CountLabelsThatLeadToAControlAndOnlyShownControls) {
  QWidget window;
  new QLabel(QStringLiteral("&Greek lexicons:"), &window);  // leads nowhere
  auto* greek = new QCheckBox(QStringLiteral("&Greek"), &window);
  auto* setRange = new QPushButton(QStringLiteral("Set &Range"), &window);
  setRange->hide();
  auto* rangeLabel = new QLabel(QStringLiteral("&Range:"), &window);
  rangeLabel->setBuddy(new QComboBox(&window));
  EXPECT_TRUE(TestSupport::ClashingAccessKeys(window).isEmpty());

  auto* label = new QLabel(QStringLiteral("&Greek lexicons:"), &window);
  label->setBuddy(greek);
  EXPECT_EQ(TestSupport::ClashingAccessKeys(window),
            QStringList{QStringLiteral("Alt+G: &Greek, &Greek lexicons:")});
}

}  // namespace
