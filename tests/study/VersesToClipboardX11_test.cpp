// Verses copied for the clipboard as other programs on a real X display get
// them: read by another program in both formats, pasted into a word
// processor found among the desktop's windows, and opened by LibreOffice.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QWindow>

#include "core/ClpBrd.h"
#include "platform/SystemClipboard.h"
#include "platform/TopLevelWindows.h"
#include "study/SelWpRtns.h"
#include "study/VerseExportRtns.h"
#include "tests/display/DisplayFakes.h"
#include "tests/study/StudyKjv.h"
#include "tests/support/X11Session.h"

namespace {

// A word processor: pastes formatted text as its RTF source, so the test
// sees which format arrived.
class WordProcessorWindow : public QTextEdit {
 public:
  bool canInsertFromMimeData(const QMimeData* source) const override {
    return source->hasFormat(QStringLiteral("text/rtf")) || QTextEdit::canInsertFromMimeData(source);
  }
  void insertFromMimeData(const QMimeData* source) override {
    if (source->hasFormat(QStringLiteral("text/rtf"))) {
      insertPlainText(QString::fromLatin1(source->data(QStringLiteral("text/rtf"))));
    } else {
      QTextEdit::insertFromMimeData(source);
    }
  }
};

class VersesToClipboardX11 : public StudyKjv {
 protected:
  void SetUp() override {
    StudyKjv::SetUp();
    savedOpt_ = Opt;
    Opt.fontName = QStringLiteral("DejaVu Serif");
    Opt.fixedFontName = QStringLiteral("DejaVu Sans Mono");
    metrics_.families = {{Opt.fontName, 0x12}, {Opt.fixedFontName, 0x31}};
  }
  void TearDown() override {
    Opt = savedOpt_;
    StudyKjv::TearDown();
  }
  // Genesis 1:1-3 on the system clipboard.
  void CopyGenesis(bool formatted) {
    TVerseExportOptions options;
    options.formatted = formatted;
    (void)ClipClr();
    PutVerseExportOnClipboard(BuildVerseExport({3, 1, 0, 3}, options, metrics_), formatted);
  }

  FixedMetrics metrics_;
  TOpt savedOpt_;
  Platform::SystemClipboard clipboard_;
  Platform::ScopedClipboardSeam clipboardScope_{&clipboard_};
};

TEST_F(VersesToClipboardX11, OtherProgramsReadTheVersesInBothFormats) {
  QEL_REQUIRE_X11();
  CopyGenesis(true);
  const QByteArray rtf = X11::Clipboard(QStringLiteral("text/rtf"));
  EXPECT_TRUE(rtf.startsWith("{\\rtf")) << rtf.left(60).toStdString();
  EXPECT_TRUE(rtf.contains("In the beginning God created"));
  EXPECT_TRUE(rtf.contains("(Ge 1:1-3 KJV)"));
  CopyGenesis(false);
  const QString text = QString::fromUtf8(X11::Clipboard());
  EXPECT_TRUE(text.startsWith(QStringLiteral("\u201CIn the beginning"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("(Ge 1:1-3 KJV)")));
}

TEST_F(VersesToClipboardX11, TheVersesArePastedIntoTheRunningWordProcessor) {
  QEL_REQUIRE_X11();
  if (!Platform::X11TopLevelWindows::Available()) GTEST_SKIP() << "wmctrl or xdotool is not installed";
  WordProcessorWindow writer;
  writer.setWindowTitle(QStringLiteral("Untitled 1 - LibreOffice Writer"));
  writer.resize(500, 300);
  writer.show();
  ASSERT_TRUE(
      X11::WaitFor([&] { return writer.windowHandle() != nullptr && writer.windowHandle()->isExposed(); }));
  // The window takes LibreOffice's window class.
  bool ok = false;
  (void)X11::Run(
      QStringLiteral("xdotool"),
      {QStringLiteral("set_window"), QStringLiteral("--classname"), QStringLiteral("libreoffice"),
       QStringLiteral("--class"), QStringLiteral("libreoffice-writer"), QString::number(writer.winId())},
      &ok);
  ASSERT_TRUE(ok);

  Platform::X11TopLevelWindows desktop;
  Platform::ScopedTopLevelWindows desktopScope(&desktop);
  const TWordProcessorHooks savedHooks = WordProcessorHooks();
  WordProcessorHooks() = TWordProcessorHooks();
  WordProcessorHooks().automaticPaste = [] { return true; };
  ResetWordProcessors();
  uint64_t window = 0;
  const bool found = X11::WaitFor(
      [&] { return GetWPIndex(window) == GetWpIndexFromName(QStringLiteral("OpenOffice Writer/Impress")); });
  EXPECT_EQ(window, writer.winId());
  // LibreOffice takes formatted text.
  EXPECT_EQ(ClipWPUsesRTF(), 1);
  CopyGenesis(true);
  const bool pasted = found && ClipPasteIntoWordProcessor();
  WordProcessorHooks() = savedHooks;
  ResetWordProcessors();
  ASSERT_TRUE(pasted);
  EXPECT_TRUE(X11::WaitFor([&] { return writer.toPlainText().contains(QStringLiteral("(Ge 1:1-3 KJV)")); }))
      << writer.toPlainText().toStdString();
  EXPECT_TRUE(writer.toPlainText().startsWith(QStringLiteral("{\\rtf")));
}

// What a reader's word processor makes of the formatted copy: LibreOffice
// opens the clipboard's RTF and prints it to PDF, whose text holds the
// verses and their reference; the first page is also rendered as a picture
// (kept in QEL_KEEP_PICTURES when that names a folder).
TEST_F(VersesToClipboardX11, LibreOfficeOpensTheCopiedVerses) {
  QEL_REQUIRE_X11();
  const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (office.isEmpty())
    GTEST_SKIP() << "LibreOffice (soffice) is not installed; scripts/install-deps.sh installs it";
  for (const char* tool : {"pdftotext", "pdftoppm"}) {
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
      GTEST_SKIP() << tool << " is not installed (poppler-utils)";
  }
  CopyGenesis(true);
  const QByteArray rtf = X11::Clipboard(QStringLiteral("text/rtf"));
  ASSERT_FALSE(rtf.isEmpty());
  QTemporaryDir dir;
  const QString source = dir.filePath(QStringLiteral("Verses.rtf"));
  {
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(rtf);
  }
  bool ok = false;
  // A profile of its own, so a LibreOffice the user runs is not disturbed.
  (void)X11::Run(office,
                 {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                  QStringLiteral("--outdir"), dir.path(), source},
                 &ok, 180000);
  ASSERT_TRUE(ok) << "LibreOffice did not convert the RTF";
  const QString pdf = dir.filePath(QStringLiteral("Verses.pdf"));
  const QString text =
      QString::fromUtf8(X11::Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &ok)).simplified();
  ASSERT_TRUE(ok);
  EXPECT_TRUE(text.contains(QStringLiteral("In the beginning God created the heaven and the earth.")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("there was light.\u201D (Ge 1:1-3 KJV)"))) << text.toStdString();

  const QString keep = qEnvironmentVariable("QEL_KEEP_PICTURES");
  const QString picture = (keep.isEmpty() ? dir.path() : keep) + QStringLiteral("/VersesInLibreOffice");
  (void)X11::Run(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                  QStringLiteral("-singlefile"), pdf, picture},
                 &ok);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(QFile::exists(picture + QStringLiteral(".png")));
}

}  // namespace
