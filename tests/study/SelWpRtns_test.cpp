/*
 * Checks how a running word processor is found among the desktop's windows and how the clipboard
 * is pasted into it. Windows are matched by class and caption against a table of known programs;
 * one match is used directly, while several lead to a question whose answer is remembered as long
 * as that window runs. The paste then raises the chosen window and sends the paste to it, unless
 * an open editor of the program takes it first. Table, hooks and remembered choice are shared by
 * the whole process, so the fixture resets them around its tests and puts a desktop held in memory
 * in place of the real one. The last test reads the window manager's text listing, from which real
 * windows are made.
 */
#include "study/SelWpRtns.h"

#include <gtest/gtest.h>

#include "platform/TopLevelWindows.h"

namespace {

class WordProcessorPaste : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old hooks are saved before they are overwritten. The new ones capture this fixture, so
    // they must not outlive it, and TearDown puts the saved ones back.
    saved_ = WordProcessorHooks();
    ResetWordProcessors();
    WordProcessorHooks() = TWordProcessorHooks();
    TWordProcessorHooks& hooks = WordProcessorHooks();
    hooks.automaticPaste = [this] { return automatic_; };
    hooks.setAutomaticPaste = [this](bool on) { automatic_ = on; };
    hooks.stopBringToFront = [this] { ++stopped_; };
    // Plays the reader's part in the selection dialog: it records the names offered, then answers
    // with choice_. Choosing None also switches the automatic paste off, so a test sets choice_
    // before the call that may ask.
    hooks.selectWordProcessor = [this](const QStringList& names) {
      offered_ = names;
      SetDefaultWordProcessor(choice_);
      if (choice_ == NoneWordProcessorText()) automatic_ = false;
    };
  }
  void TearDown() override {
    WordProcessorHooks() = saved_;
    // Finding a window can rewrite the class pattern of its table row, so the table is reset here
    // too and the next test starts from the original rows.
    ResetWordProcessors();
  }
  void Run(const QString& className, const QString& caption) {
    // Handles count up from 100 in the order of the calls: the first window is 100, the second
    // 101.
    desktop_.windows.push_back({static_cast<uint64_t>(desktop_.windows.size() + 100), className, caption});
  }

  TWordProcessorHooks saved_;
  bool automatic_ = true;
  int stopped_ = 0;
  QStringList offered_;
  QString choice_;
  Platform::MemoryTopLevelWindows desktop_;
  // Declared after desktop_, whose address it holds: members are destroyed in reverse order, so
  // the scope ends while the desktop still exists.
  Platform::ScopedTopLevelWindows scope_{&desktop_};
};

TEST_F(WordProcessorPaste, TheTableFindsWordProcessorsByClassAndCaption) {
  ASSERT_EQ(WordProcessors().size(), static_cast<size_t>(kWordProcessorRows));
  struct Case {
    const char* className;
    const char* caption;
    const char* found;  // "" none
  };
  // TApplication is the usual class of Delphi programs, so there the caption has to decide. The
  // entries with a dot have the X11 form of instance and class, and match on part of it.
  const std::vector<Case> cases = {
      {"OpusApp", "Document1 - Word", "Microsoft Word"},
      {"notepad", "Untitled - Notepad", "Notepad"},
      {"PP9FrameClass", "", "Power Point"},
      {"PP12FrameClass", "", "Power Point Presenters Mode"},
      {"TApplication", "EditPad Pro", "EditPad Pro"},
      {"TApplication", "Some Delphi program", ""},
      {"libreoffice.libreoffice-writer", "Untitled 1 - LibreOffice Writer", "OpenOffice Writer/Impress"},
      {"VCLSalFrame.libreoffice-writer", "Untitled 1", "OpenOffice Writer/Impress"},
      {"Navigator.firefox-esr", "Mozilla Firefox", "Firefox"},
      {"xterm.XTerm", "xterm", ""},
  };
  for (const Case& c : cases) {
    int found = 0;
    // Row 0 means no word processor, so the search starts at 1 and leaves found at 0 when nothing
    // matches. It stops at the first match, which makes the order of the rows count.
    for (int row = 1; row < kWordProcessorRows && found == 0; ++row) {
      if (WordProcessorMatches(WordProcessors()[static_cast<size_t>(row)], QString::fromUtf8(c.className),
                               QString::fromUtf8(c.caption)))
        found = row;
    }
    EXPECT_EQ(found, GetWpIndexFromName(QString::fromUtf8(c.found))) << c.className;
  }
  EXPECT_EQ(GetWpIndexFromName(QStringLiteral("notepad")), 2);
  EXPECT_EQ(GetWpIndexFromName(QString()), 0);
}

TEST_F(WordProcessorPaste, OneWordProcessorIsPastedIntoAndItsFormatDecidesRtf) {
  uint64_t window = 0;
  EXPECT_EQ(GetWPIndex(window), 0);
  EXPECT_EQ(ClipWPUsesRTF(), 1);  // none: formatted text may be chosen
  EXPECT_FALSE(ClipPasteIntoWordProcessor());

  Run(QStringLiteral("xterm.XTerm"), QStringLiteral("xterm"));
  Run(QStringLiteral("Notepad"), QStringLiteral("Untitled - Notepad"));
  // The terminal at handle 100 matches no row and is passed over; Notepad is row 2 and its window
  // is 101.
  EXPECT_EQ(GetWPIndex(window), 2);
  EXPECT_EQ(window, 101u);
  EXPECT_EQ(ClipWPUsesRTF(), 0);
  // The row now names the window's own class.
  EXPECT_EQ(WordProcessors()[2].classPattern, QStringLiteral("notepad"));

  EXPECT_TRUE(ClipPasteIntoWordProcessor());
  EXPECT_EQ(desktop_.raised, std::vector<uint64_t>{101});
  EXPECT_EQ(desktop_.pastes, 1);
  // The program stops bringing itself to the front once, or it could cover the window just raised.
  // With a single candidate the reader is not asked, so no names were offered.
  EXPECT_EQ(stopped_, 1);
  EXPECT_TRUE(offered_.isEmpty());

  // Automatic paste off: nothing is pasted.
  automatic_ = false;
  EXPECT_FALSE(ClipPasteIntoWordProcessor());
  EXPECT_EQ(desktop_.pastes, 1);
}

TEST_F(WordProcessorPaste, SeveralWordProcessorsAskTheReaderOnce) {
  Run(QStringLiteral("OpusApp"), QStringLiteral("Document1"));
  Run(QStringLiteral("Notepad"), QStringLiteral("Untitled - Notepad"));
  choice_ = QStringLiteral("Notepad");
  uint64_t window = 0;
  EXPECT_EQ(GetWPIndex(window), 2);
  EXPECT_EQ(window, 101u);
  EXPECT_EQ(offered_, (QStringList{QStringLiteral("Microsoft Word"), QStringLiteral("Notepad")}));
  // Remembered: not asked again while its window runs.
  offered_.clear();
  EXPECT_EQ(GetWPIndex(window), 2);
  EXPECT_TRUE(offered_.isEmpty());
  EXPECT_EQ(GetDefaultWordProcessor(), QStringLiteral("Notepad"));
  // Its window gone: forgotten, and Word alone is found.
  desktop_.windows.pop_back();
  EXPECT_EQ(GetWPIndex(window), 1);
  EXPECT_TRUE(GetDefaultWordProcessor().isEmpty());
}

TEST_F(WordProcessorPaste, ChoosingNoneSwitchesTheAutomaticPasteOff) {
  Run(QStringLiteral("OpusApp"), QStringLiteral("Document1"));
  Run(QStringLiteral("Notepad"), QStringLiteral("Untitled - Notepad"));
  // The hook answers None while the paste is under way, so the call must end without raising a
  // window. None is not kept as the default word processor either.
  choice_ = NoneWordProcessorText();
  EXPECT_FALSE(ClipPasteIntoWordProcessor());
  EXPECT_EQ(offered_.size(), 2);
  EXPECT_FALSE(automatic_);
  EXPECT_TRUE(desktop_.raised.empty());
  EXPECT_TRUE(GetDefaultWordProcessor().isEmpty());
  EXPECT_FALSE(QueryForWordProcessor());
}

// Notepad is running and would be a valid target, so the count of 0 desktop pastes shows that the
// editor is asked before the windows are searched.
TEST_F(WordProcessorPaste, AnOpenEditorTakesThePasteFirst) {
  Run(QStringLiteral("Notepad"), QStringLiteral("Untitled - Notepad"));
  int editorPastes = 0;
  WordProcessorHooks().editorPaste = [&] { ++editorPastes; };
  WordProcessorHooks().editorIsTarget = [] { return true; };
  EXPECT_TRUE(ClipPasteIntoWordProcessor());
  EXPECT_EQ(editorPastes, 1);
  EXPECT_EQ(desktop_.pastes, 0);
}

TEST(TopLevelWindows, TheWindowManagersListIsRead) {
  // The fields are handle, desktop, class, host and title; the title may contain spaces and runs
  // to the end of the line. A window with an empty title is kept, while a line that is no window
  // entry is dropped, so three lines give two windows.
  const QString output = QStringLiteral(
      "0x01e00003  0 libreoffice.libreoffice-writer  host Untitled 1 - LibreOffice Writer\n"
      "0x00c00007 -1 N/A                   host \n"
      "nonsense\n");
  const std::vector<Platform::TopLevelWindow> windows = Platform::ParseWindowManagerList(output);
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[0].handle, 0x01e00003u);
  EXPECT_EQ(windows[0].className, QStringLiteral("libreoffice.libreoffice-writer"));
  EXPECT_EQ(windows[0].caption, QStringLiteral("Untitled 1 - LibreOffice Writer"));
  EXPECT_TRUE(windows[1].caption.isEmpty());

  // `wmctrl -lp` lists the owning process in place of the class.
  const QString processes = QStringLiteral(
      "0x01e00003  0 4711   host Untitled 1 - LibreOffice Writer\n"
      "0x00c00007 -1 0      host \n");
  EXPECT_EQ(Platform::ProcessIdFromWindowManagerList(processes, 0x01e00003u), 4711);
  // A listed window without a known process and a handle missing from the list both give 0, so
  // callers have to read 0 as not known.
  EXPECT_EQ(Platform::ProcessIdFromWindowManagerList(processes, 0x00c00007u), 0);
  EXPECT_EQ(Platform::ProcessIdFromWindowManagerList(processes, 0x2u), 0);
}

}  // namespace
