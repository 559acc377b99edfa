// Print jobs over the bundled King James Version: passages to the
// clipboard, files and a PDF printer, the verse limit, the output file's
// name, and the reader's alternate versions around a job.
#include "display/PrintJob.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>

#include "core/ClpBrd.h"
#include "display/PrntRTFGui.h"
#include "display/RichBoxMetrics.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/DLLNotes.h"
#include "modules/DLLVTxt.h"
#include "modules/NoteMapFormat.h"
#include "modules/NoteMaps.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"
#include "tests/display/RecordingCanvas.h"
#include "tests/display/VerseListFixture.h"
#include "tests/modules/NoteFixture.h"
#include "tests/support/FakeNoteCatalogue.h"

namespace {

// Both name functions work on strings alone, so the folders in these names need not exist.
TEST(PrintJobFiles, TheOutputFileChangesOnlyItsSuffix) {
  struct Case {
    QString name;
    bool html;
    QString expected;
  };
  // Everything from the first dot of the file's own name is replaced, so x.tar.gz becomes x.rtf
  // and not x.tar.rtf. A name without a dot gains the suffix.
  const Case cases[] = {
      {"x.txt", false, "x.rtf"},
      {"x", false, "x.rtf"},
      {"notes.rtf", true, "notes.htm"},
      {"x.tar.gz", false, "x.rtf"},
      // A dot in a folder's name is not the file's.
      {"/home/me/my.notes/print", false, "/home/me/my.notes/print.rtf"},
      {"/home/me/my.notes/print.txt", true, "/home/me/my.notes/print.htm"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PrintOutputFileName(c.name, c.html), c.expected) << c.name.toStdString();
  // The note's number goes in before the suffix, padded to five digits: 42 gives 00042. The suffix
  // becomes htm whatever it was, as the RTF name on the next line shows.
  EXPECT_EQ(SplitNoteFileName(QStringLiteral("/a.b/notes.htm"), 42), QStringLiteral("/a.b/notes.00042.htm"));
  EXPECT_EQ(SplitNoteFileName(QStringLiteral("notes.RTF"), 7), QStringLiteral("notes.00007.htm"));
}

// Base for jobs that print Bible text. It fixes the printer options and the verse limit, and
// catches message boxes and the clipboard in memory so that tests can read what a job said and
// copied.
class PrintJobKjv : public TextWindowKjv {
 protected:
  void SetUp() override {
    TextWindowKjv::SetUp();
    Opt.printerFontName = QStringLiteral("DejaVu Serif");
    Opt.printerFixedFontName = QStringLiteral("DejaVu Sans Mono");
    Opt.printerFontSize = 11;
    Opt.printerFixedFontSize = 10;
    Opt.printerLeftMargin = 6;
    Opt.printerTopMargin = 6;
    Opt.printerLineSize = 65;
    Opt.printerPageSize = 59;
    Opt.printerLineSpacing = 100;
    // The limit is global: it is saved before it is overwritten, and TearDown puts it back. The
    // limit tests count on 200, which falls on Genesis 8:16.
    savedLimit_ = PrintVerseLimit;
    PrintVerseLimit = 200;
  }
  void TearDown() override {
    PrintVerseLimit = savedLimit_;
    TextWindowKjv::TearDown();
  }

  // The smallest passage job, with catalogue version 0, the King James Version, as its only
  // version. Tests start from it and change only the fields they are about.
  static TPrintChoices Passage(const QString& range, uint8_t destination) {
    TPrintChoices choices;
    choices.kind = pkPassage;
    choices.versions = {0};
    choices.destination = destination;
    choices.rangeText = range;
    return choices;
  }

  TQtTextMetrics metrics;
  // The scopes hold pointers to the objects declared just before them. Members are destroyed in
  // reverse order, so each scope ends while its object still exists; keep every object ahead of
  // its scope.
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam boxScope{&boxes};
  Platform::MemoryClipboard clipboard;
  Platform::ScopedClipboardSeam clipboardScope{&clipboard};
  int32_t savedLimit_ = 200;
};

// Reaching the limit is no failure: Run still returns true, the verses up to the limit are copied,
// and Limited() together with one message box tells that the rest was left out.
TEST_F(PrintJobKjv, ThreeHundredVersesToTheClipboardStopAtTheLimitAndSaySo) {
  // Genesis 1:1 to 12:1 is 300 verses.
  TPrintJob job(Passage(QStringLiteral("Genesis 1:1-12:1"), pdClipboard), metrics);
  // A clipboard job needs no canvas, so Run gets a null pointer.
  ASSERT_TRUE(job.Run(nullptr));
  EXPECT_TRUE(job.Limited());
  const QString rtf = QString::fromUtf8(clipboard.rtf);
  EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf"))) << rtf.left(80).toStdString();
  EXPECT_TRUE(rtf.contains(QStringLiteral("In the beginning God created the heaven and the earth.")));
  // Verse 200 is Genesis 8:16, verse 201 Genesis 8:17.
  EXPECT_TRUE(rtf.contains(QStringLiteral("Go forth of the ark")));
  EXPECT_FALSE(rtf.contains(QStringLiteral("Bring forth with thee every living thing")));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("200"))) << boxes.shown[0].text.toStdString();

  // Within the limit nothing is said.
  boxes.shown.clear();
  // A new job on the same clipboard and boxes. Clearing the boxes first makes the empty list below
  // speak for this job alone.
  TPrintJob small(Passage(QStringLiteral("John 3:16"), pdClipboard), metrics);
  ASSERT_TRUE(small.Run(nullptr));
  EXPECT_FALSE(small.Limited());
  EXPECT_TRUE(boxes.shown.empty());
}

// The reader's file name is only a starting point. WrittenFiles() gives the name really used, and
// no file may appear under the name that was asked for.
TEST_F(PrintJobKjv, AFileNamedTxtIsWrittenAsRtfBesideIt) {
  QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/qel.print-XXXXXX"));
  ASSERT_TRUE(dir.isValid());
  TPrintChoices choices = Passage(QStringLiteral("John 3:16-17"), pdFile);
  choices.fileName = dir.filePath(QStringLiteral("x.txt"));
  choices.pageTitle = QStringLiteral("Gospel");
  TPrintJob job(choices, metrics);
  ASSERT_TRUE(job.Run(nullptr));
  const QString written = dir.filePath(QStringLiteral("x.rtf"));
  EXPECT_EQ(job.WrittenFiles(), QStringList{written});
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.txt"))));
  const QString rtf = QString::fromUtf8(TestSupport::ReadAll(written));
  EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf")));
  // \margl sets the left margin, \qc centres the page title, and \b1 with \b0 puts the chapter
  // heading in bold.
  EXPECT_TRUE(rtf.contains(QStringLiteral("\\margl")));
  EXPECT_TRUE(rtf.contains(QStringLiteral("\\qc Gospel")));
  EXPECT_TRUE(rtf.contains(QStringLiteral("\\b1 John 3\\b0")));
  EXPECT_TRUE(rtf.contains(QStringLiteral("For God so loved the world")));
  // The last brace closes the group opened by {\rtf; without it the document would be cut short.
  // Trimming allows for a line end after it.
  EXPECT_TRUE(rtf.trimmed().endsWith(QLatin1Char('}')));

  // A folder that does not exist is said and nothing is written.
  TPrintChoices nowhere = choices;
  // Only the name differs from the job that succeeded, so the missing folder is what makes this
  // one fail.
  nowhere.fileName = dir.filePath(QStringLiteral("missing/x.txt"));
  TPrintJob failing(nowhere, metrics);
  EXPECT_FALSE(failing.Run(nullptr));
  EXPECT_FALSE(boxes.shown.empty());
}

// A job borrows the global AltVersions while it runs. Three ways out are tried: a stop for want of
// a printer, a success, and a range that cannot be read. Each job lives in its own block, so it is
// already destroyed when the global is checked.
TEST_F(PrintJobKjv, AJobPutsTheAlternateVersionsBackOnEveryWayOut) {
  // None of the jobs below asks for version 3, so finding it afterwards shows that the reader's
  // own list came back.
  AltVersions = {3};
  {
    // No printer: the job stops after it took the versions over.
    TPrintChoices choices = Passage(QStringLiteral("John 3:16"), pdPrinter);
    // Naming version 0 twice gives the job a second version, and so an alternate to put in place
    // of the reader's, with no other Bible in the catalogue.
    choices.versions = {0, 0};
    TPrintJob job(choices, metrics);
    EXPECT_FALSE(job.Run(nullptr));
  }
  EXPECT_EQ(AltVersions, TAltVersion{3});
  {
    TPrintChoices choices = Passage(QStringLiteral("John 3:16"), pdClipboard);
    choices.versions = {0, 0};
    TPrintJob job(choices, metrics);
    EXPECT_TRUE(job.Run(nullptr));
    // The abbreviation shows that the second version was really printed, so the job did use its
    // own alternates before giving them back.
    EXPECT_TRUE(QString::fromUtf8(clipboard.rtf).contains(QStringLiteral("(KJV)")));
  }
  EXPECT_EQ(AltVersions, TAltVersion{3});
  {
    TPrintJob job(Passage(QStringLiteral("not a range"), pdClipboard), metrics);
    EXPECT_FALSE(job.Run(nullptr));
  }
  EXPECT_EQ(AltVersions, TAltVersion{3});
  // Leaves the global list empty for the tests that follow.
  AltVersions.clear();
}

TEST_F(PrintJobKjv, APassageRangePrintsOneHeadingPerChapterOnAPdfPrinter) {
  const QString pdf = TestSupport::OutputDir(QStringLiteral("print")) + QStringLiteral("/KjvJohn2-3.pdf");
  // A file left by an earlier run would satisfy the size check below even if this job wrote
  // nothing.
  QFile::remove(pdf);
  {
    // The block ends the life of the canvas and then of the printer, so the PDF is finished before
    // its size is read.
    auto printer = OpenPdfPrinter(pdf, 300);
    TQtPrintCanvas canvas(*printer);
    // John 2:25 is the last verse of its chapter, so this short range of three verses crosses a
    // chapter boundary.
    TPrintChoices choices = Passage(QStringLiteral("John 2:25-3:2"), pdPrinter);
    choices.pageTitle = QStringLiteral("John");
    TPrintJob job(choices, metrics);
    ASSERT_TRUE(job.Run(&canvas));
  }
  EXPECT_GT(QFileInfo(pdf).size(), 1000);
  // The same job to the clipboard shows the headings.
  TPrintJob copy(Passage(QStringLiteral("John 2:25-3:2"), pdClipboard), metrics);
  ASSERT_TRUE(copy.Run(nullptr));
  const QString rtf = QString::fromUtf8(clipboard.rtf);
  // One heading per chapter, not per verse: 3:1 and 3:2 share the heading of John 3.
  EXPECT_EQ(rtf.count(QStringLiteral("\\b1 John 2\\b0")), 1);
  EXPECT_EQ(rtf.count(QStringLiteral("\\b1 John 3\\b0")), 1);
}

TEST_F(PrintJobKjv, JohnThreeInTheKjvAndTheWebSideBySideOnPdfPages) {
  QEL_REQUIRE_SHARED_DATA();
  QString error;
  // An empty path means that the Bible could not be compiled; error then holds the reason and the
  // test stops with it.
  const QString web = TestSupport::CompiledWeb(error);
  ASSERT_FALSE(web.isEmpty()) << error.toStdString();
  // Added after the bundled Bible, so WEB is version 1 in the choices below.
  EngineFixture::TEngineScope::AddCompiled(QStringLiteral("WEB"), mcBible, web + QStringLiteral("WEB"));
  const QString pdf = TestSupport::OutputDir(QStringLiteral("print")) + QStringLiteral("/KjvWebJohn3.pdf");
  QFile::remove(pdf);
  {
    auto printer = OpenPdfPrinter(pdf, 300);
    TQtPrintCanvas canvas(*printer);
    TPrintChoices choices = Passage(QStringLiteral("John 3"), pdPrinter);
    choices.versions = {0, 1};
    choices.pageTitle = QStringLiteral("John 3");
    TPrintJob job(choices, metrics);
    ASSERT_TRUE(job.Run(&canvas));
    EXPECT_FALSE(job.Errors());
  }
  ASSERT_GT(QFileInfo(pdf).size(), 1000);
  const QStringList pages = TestSupport::PdfPagesAsPngs(pdf, QStringLiteral("KjvWebJohn3"));
  // An empty list means that the pages could not be turned into pictures. The skip leaves the test
  // here, so the clipboard checks further down run only where the pictures could be made.
  if (pages.isEmpty()) GTEST_SKIP() << "pdftoppm is not installed; the PDF is kept at " << pdf.toStdString();
  EXPECT_GE(pages.size(), 2) << "36 verses in two versions fill more than a page";
  // A page that loads as an image was at least rendered; what it looks like is left to whoever
  // opens the kept pictures.
  for (const QString& page : pages) EXPECT_FALSE(QImage(page).isNull());

  // Each verse in both versions, the second with its abbreviation.
  TPrintChoices copy = Passage(QStringLiteral("John 3:16"), pdClipboard);
  copy.versions = {0, 1};
  TPrintJob job(copy, metrics);
  ASSERT_TRUE(job.Run(nullptr));
  const QString rtf = QString::fromUtf8(clipboard.rtf);
  EXPECT_TRUE(rtf.contains(QStringLiteral("(KJV)")));
  EXPECT_TRUE(rtf.contains(QStringLiteral("(WEB)")));
  EXPECT_TRUE(rtf.contains(QStringLiteral("only begotten Son")));
}

// PrintFormRules gets a plain state and returns which controls may be used, so the rules are
// tested without opening a dialog.
TEST(PrintForm, TheDestinationDecidesWhatMayBeUsed) {
  struct Case {
    const char* what;
    TPrintFormState state;
    // What PrintFormRules must return, in the order used by the rows below.
    bool copies, doubleSpace, file, html, split, range;
  };
  // The state's values are, in order, the kind, the destination, HTML chosen, verse list chosen
  // and developer; those left out keep their defaults. Notes to the printer have HTML chosen and
  // still get neither HTML nor splitting, because the destination decides first.
  const Case cases[] = {
      {"printer", {pkPassage, pdPrinter}, true, true, false, false, false, true},
      {"clipboard", {pkPassage, pdClipboard}, true, false, false, false, false, true},
      {"file", {pkPassage, pdFile}, false, false, true, false, false, true},
      // Notes and topics go to HTML files, split only once HTML is chosen.
      {"notes to a file", {pkNotes, pdFile}, false, false, true, true, false, false},
      {"notes as HTML", {pkNotes, pdFile, true}, false, false, true, true, true, false},
      {"notes to the printer", {pkNotes, pdPrinter, true}, true, true, false, false, false, false},
      {"topics as HTML", {pkTopics, pdFile, true}, false, false, true, true, true, false},
      // The main window's verse list replaces the range.
      {"main window, verse list", {pkMain, pdPrinter, false, true}, true, true, false, false, false, false},
      {"developer", {pkGreek, pdPrinter, false, false, true}, true, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    const TPrintFormEnabled enabled = PrintFormRules(c.state);
    EXPECT_EQ(enabled.copies, c.copies) << c.what;
    EXPECT_EQ(enabled.doubleSpace, c.doubleSpace) << c.what;
    EXPECT_EQ(enabled.file, c.file) << c.what;
    EXPECT_EQ(enabled.html, c.html) << c.what;
    EXPECT_EQ(enabled.splitFile, c.split) << c.what;
    EXPECT_EQ(enabled.range, c.range) << c.what;
  }
}

// Verse notes written to HTML files: one file per note when split, else
// one document.
class PrintNotesToFiles : public TestSupport::NoteStoreTest {
 protected:
  // Verse notes are numbered by Bible verse, so 1, 2 and 5 are the notes on Genesis 1:1, 1:2 and
  // 1:5. The gaps lie inside the printed range and must yield no files.
  void SetUp() override {
    TestSupport::NoteStoreTest::SetUp();
    AddPlain(NTS, 0, QStringLiteral("Mine"));
    for (const int32_t verse : {1, 2, 5}) {
      // The less-than sign tests HTML escaping and the doubled backslashes mark bold text. The
      // verse number tells the notes apart in the output.
      QStringList lines{QStringLiteral("On verse %1: a < b and \\\\bold\\\\.").arg(verse)};
      ASSERT_TRUE(NoteTextWrite(NTS, 0, verse, lines, QStringLiteral("V"), false, true));
    }
  }

  // Both ways of writing differ only in splitFiles. The txt name is given on purpose, since the
  // job has to turn it into htm.
  TPrintChoices Notes(bool split) const {
    TPrintChoices choices;
    choices.kind = pkNotes;
    choices.notes = {0};
    choices.destination = pdFile;
    choices.html = true;
    choices.splitFiles = split;
    choices.fileName = root + QStringLiteral("out/notes.txt");
    choices.rangeText = QStringLiteral("Genesis 1:1-6");
    return choices;
  }

  TQtTextMetrics metrics;
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam boxScope{&boxes};
};

TEST_F(PrintNotesToFiles, SplitHtmlWritesOneFilePerNoteAndNoMainFile) {
  // The folder must exist before the job runs, because a job does not write into a folder that is
  // missing.
  ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("out")));
  TPrintJob split(Notes(true), metrics);
  ASSERT_TRUE(split.Run(nullptr)) << (boxes.shown.empty() ? "" : boxes.shown.back().text.toStdString());
  const QString out = root + QStringLiteral("out/");
  // The files carry the verse numbers, not a running count, so the third file is 00005 and not
  // 00003.
  EXPECT_EQ(split.WrittenFiles(),
            (QStringList{out + "notes.00001.htm", out + "notes.00002.htm", out + "notes.00005.htm"}));
  EXPECT_FALSE(QFile::exists(out + QStringLiteral("notes.htm")));
  const QString second = QString::fromUtf8(TestSupport::ReadAll(out + QStringLiteral("notes.00002.htm")));
  EXPECT_TRUE(second.startsWith(QStringLiteral("<html>"))) << second.toStdString();
  EXPECT_TRUE(second.trimmed().endsWith(QStringLiteral("</html>")));
  EXPECT_TRUE(second.contains(QStringLiteral("On verse 2: a &lt; b and <b>bold</b>.")))
      << second.toStdString();
  // Each file holds its own note only; text left over from the note before would show up here.
  EXPECT_FALSE(second.contains(QStringLiteral("On verse 1")));

  // Without splitting the notes make one document.
  TPrintJob whole(Notes(false), metrics);
  ASSERT_TRUE(whole.Run(nullptr));
  EXPECT_EQ(whole.WrittenFiles(), QStringList{out + QStringLiteral("notes.htm")});
  const QString all = QString::fromUtf8(TestSupport::ReadAll(out + QStringLiteral("notes.htm")));
  // One opening and one closing tag around three notes: the document is wrapped once, not once per
  // note.
  EXPECT_EQ(all.count(QStringLiteral("<html>")), 1);
  EXPECT_EQ(all.count(QStringLiteral("</html>")), 1);
  EXPECT_EQ(all.count(QStringLiteral("On verse")), 3);
}

TEST_F(PrintNotesToFiles, ALexiconEntryPrintsItsNote) {
  AddPlain(GRK, 0, QStringLiteral("Lex"));
  // A plain lexicon file written by hand, with one entry: the line with number and word, then its
  // text. The range "26" below has to find the entry stored as 00026.
  WriteFile(root + QStringLiteral("Lex00/g00000"), "00026 Agape\r\n Love, charity.\r\n");
  // This fixture catches boxes but has no clipboard, so the test brings its own.
  Platform::MemoryClipboard clipboard;
  Platform::ScopedClipboardSeam clipboardScope{&clipboard};
  TPrintChoices choices;
  choices.kind = pkGreek;
  choices.notes = {0};
  choices.destination = pdClipboard;
  // For a lexicon the range is an entry number, not a Bible reference.
  choices.rangeText = QStringLiteral("26");
  TPrintJob job(choices, metrics);
  ASSERT_TRUE(job.Run(nullptr)) << (boxes.shown.empty() ? "" : boxes.shown.back().text.toStdString());
  const QString rtf = QString::fromUtf8(clipboard.rtf);
  EXPECT_TRUE(rtf.contains(QStringLiteral("Love, charity."))) << rtf.toStdString();
  EXPECT_FALSE(rtf.contains(QStringLiteral("In the beginning")));
}

}  // namespace

namespace {

// The bundled King James Version with the Strong's lexicons, a verse notes
// set and a topics book of the reader's: what the main window's Print puts
// beside the verses, and notes with the verses they refer to.
class PrintJobStudy : public PrintJobKjv {
 protected:
  // The base comes first, because it sets up the catalogue that the lexicons and the reader's sets
  // are added to. UDPath must then point to the temporary folder before AddPlain, which builds
  // module paths from it.
  void SetUp() override {
    PrintJobKjv::SetUp();
    ASSERT_TRUE(folder_.isValid());
    savedUd_ = UDPath;
    UDPath = folder_.path() + QLatin1Char('/');
    // Modules are counted within their own kind, so both lexicons are number 0, one as Greek and
    // one as Hebrew. The same holds for Mine and Study, which is why the tests choose {0}
    // throughout.
    for (const auto& [name, code] : {std::pair{"StrongsG", mcGreek}, {"StrongsH", mcHebrew}}) {
      QString error;
      const QString compiled = TestSupport::CompiledNoteSet(QLatin1String(name), error);
      ASSERT_FALSE(compiled.isEmpty()) << error.toStdString();
      EngineFixture::TEngineScope::AddCompiled(QLatin1String(name), code, compiled);
    }
    AddPlain(QStringLiteral("Mine"), mcNotes);
    AddPlain(QStringLiteral("Study"), mcBook);
    ASSERT_TRUE(TestSupport::WriteAll(UDPath + QStringLiteral("Mine.Map"),
                                      QByteArray(NoteMapFormat::kPlainMapBytes, '\0')));
    // The notes are initialised only once the folder, the modules and the map file are in place,
    // and maps kept from an earlier test are dropped.
    InitialDLLNotes();
    NoteMapClear();
  }
  // The note state is dropped while UDPath still names the temporary folder. Only then does the
  // path go back, and the base takes down its own part last.
  void TearDown() override {
    NoteTextReset();
    NoteMapClear();
    UDPath = savedUd_;
    PrintJobKjv::TearDown();
  }

  // Adding the module leaves it open for the setters that follow, which all act on that module
  // until EndAccess.
  static void AddPlain(const QString& name, int32_t code) {
    ASSERT_TRUE(BibleCtl->AddModuleWithModuleCode(name, code));
    BibleCtl->SetModuleCode(code);
    BibleCtl->SetModuleDBCode(BibleCtlFormat::kDbText);
    BibleCtl->SetModulePath(UDPath + name);
    BibleCtl->SetModuleTitle(name + QStringLiteral(" title"));
    BibleCtl->EndAccess();
  }
  // Writes into set 0 of the given kind. The number is a verse number for NTS and a topic number
  // for TPC.
  static void Write(uint8_t noteType, int32_t number, QStringList lines) {
    ASSERT_TRUE(NoteTextWrite(noteType, 0, number, lines, QStringLiteral("T"), false, true));
  }
  // Turns a reference into the verse number of the bundled Bible, under which its verse note is
  // stored.
  static int32_t Verse(const QString& reference) { return ReferencePassageToVerseNumber(VSN, 0, reference); }

  // The main window's kind of job, sent to the clipboard so that the text can be read back.
  static TPrintChoices Main(const QString& range) {
    TPrintChoices choices = Passage(range, pdClipboard);
    choices.kind = pkMain;
    return choices;
  }
  // Runs a job that is expected to succeed and returns the RTF it copied. On failure the last
  // message box is shown, since that is where a job gives its reason.
  QString Copied(const TPrintChoices& choices) {
    TPrintJob job(choices, metrics);
    EXPECT_TRUE(job.Run(nullptr)) << (boxes.shown.empty() ? "" : boxes.shown.back().text.toStdString());
    return QString::fromUtf8(clipboard.rtf);
  }

  // A folder of its own for each test, removed with the fixture, so notes written by one test are
  // not seen by another.
  QTemporaryDir folder_;
  QString savedUd_;
  TBibleCtlNoteCatalogue notes_;
  TestSupport::ScopedNoteCatalogue notesScope_{&notes_};
};

TEST_F(PrintJobStudy, VerseNotesPrintBesideTheirVersesOrAlone) {
  Write(NTS, Verse(QStringLiteral("John 3:16")), {QStringLiteral("The gospel in one verse.")});
  TPrintChoices choices = Main(QStringLiteral("John 3:15-17"));
  choices.notes = {0};

  // With the verse text: only verses that have notes, each note after its verse.
  choices.includeVerseText = false;
  choices.verseTextWithVerseNotes = true;
  QString rtf = Copied(choices);
  const qsizetype verse = rtf.indexOf(QStringLiteral("For God so loved the world"));
  const qsizetype note = rtf.indexOf(QStringLiteral("The gospel in one verse."));
  // indexOf gives -1 for missing text, and any note position would be greater than that. The verse
  // must therefore be found before the order means anything.
  EXPECT_GE(verse, 0) << rtf.toStdString();
  EXPECT_GT(note, verse);
  EXPECT_FALSE(
      rtf.contains(QStringLiteral("whosoever believeth in him should not perish, but have eternal life")))
      << "John 3:15 has no note";
  EXPECT_FALSE(rtf.contains(QStringLiteral("John 3:16 (Mine)"))) << "the verse above names it";

  // Notes alone carry their verse in the title.
  choices.verseTextWithVerseNotes = false;
  choices.includeVerseNotes = true;
  rtf = Copied(choices);
  EXPECT_TRUE(rtf.contains(QStringLiteral("John 3:16 (Mine)"))) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains(QStringLiteral("The gospel in one verse.")));
  EXPECT_FALSE(rtf.contains(QStringLiteral("For God so loved the world")));

  // Every verse with the notes among them.
  choices.includeVerseText = true;
  rtf = Copied(choices);
  EXPECT_TRUE(rtf.contains(QStringLiteral("should not perish, but have eternal life"))) << rtf.toStdString();
  // The two comparisons place the note after verse 16 and before verse 17, where it belongs.
  EXPECT_GT(rtf.indexOf(QStringLiteral("The gospel in one verse.")),
            rtf.indexOf(QStringLiteral("For God so loved")));
  EXPECT_LT(rtf.indexOf(QStringLiteral("The gospel in one verse.")),
            rtf.indexOf(QStringLiteral("For God sent not")));
}

TEST_F(PrintJobStudy, ACommentarysSearchListPrintsItsNotesNotBibleVerses) {
  Write(NTS, Verse(QStringLiteral("John 3:16")), {QStringLiteral("The gospel in one verse.")});
  Write(NTS, Verse(QStringLiteral("Genesis 1:1")), {QStringLiteral("All things have a beginning.")});
  TPrintChoices choices;
  choices.kind = pkVerseList;
  choices.destination = pdClipboard;
  choices.listNoteType = NTS;
  choices.notes = {0};
  // The first element is the count and the verse numbers follow it, so two verses make a list of
  // three values.
  choices.list = {2, Verse(QStringLiteral("Genesis 1:1")), Verse(QStringLiteral("John 3:16"))};
  choices.pageTitle = QStringLiteral("(Mine) (1/2) <beginning> [Search]");
  const QString rtf = Copied(choices);
  const qsizetype genesis = rtf.indexOf(QStringLiteral("Genesis 1:1 (Mine)"));
  const qsizetype john = rtf.indexOf(QStringLiteral("John 3:16 (Mine)"));
  EXPECT_GE(genesis, 0) << rtf.toStdString();
  EXPECT_GT(rtf.indexOf(QStringLiteral("All things have a beginning.")), genesis);
  // With the checks around it this fixes the full order: each title, then its note, in the order
  // of the list.
  EXPECT_GT(john, genesis);
  EXPECT_GT(rtf.indexOf(QStringLiteral("The gospel in one verse.")), john);
  for (const char* verse : {"In the beginning God created", "For God so loved"})
    EXPECT_FALSE(rtf.contains(QLatin1String(verse))) << verse << " is Bible text, not the window's notes";

  // A topics book's list holds each topic's number + 1, as its search
  // window labels them.
  for (const int32_t topic : {6, 7})
    Write(TPC, topic, {QStringLiteral("%1 Topic").arg(topic), QStringLiteral("On topic %1.").arg(topic)});
  choices.listNoteType = TPC;
  // One entry with the value 7 stands for topic 6. Topic 7 exists as well, so a job that took the
  // value as it stands would print the wrong note instead of nothing.
  choices.list = {1, 7};
  const QString topics = Copied(choices);
  EXPECT_TRUE(topics.contains(QStringLiteral("On topic 6."))) << topics.toStdString();
  EXPECT_FALSE(topics.contains(QStringLiteral("On topic 7.")));
}

TEST_F(PrintJobStudy, VerseNotesStopAtTheVerseLimitOnThePrinterToo) {
  // Genesis 10:15 is the 250th verse.
  for (const QString& reference : {QStringLiteral("Genesis 1:1"), QStringLiteral("Genesis 10:15")})
    Write(NTS, Verse(reference), {QStringLiteral("Note on ") + reference + QLatin1Char('.')});
  // The range covers 250 verses but holds only two notes. The limit counts the verses gone
  // through, not the notes printed, so the job stops after verse 200 and does not reach the second
  // note.
  TPrintChoices choices = Main(QStringLiteral("Genesis 1:1-10:15"));
  choices.destination = pdPrinter;
  choices.notes = {0};
  choices.includeVerseText = false;
  choices.includeVerseNotes = true;
  TestSupport::RecordingCanvas canvas;
  TPrintJob job(choices, metrics);
  ASSERT_TRUE(job.Run(&canvas));
  // Laid out text reaches the canvas in pieces. Joining them and reducing the white space lets a
  // sentence be found even when it was broken over lines.
  const QString printed = canvas.Texts().join(QLatin1Char(' ')).simplified();
  EXPECT_TRUE(printed.contains(QStringLiteral("Note on Genesis 1:1."))) << printed.toStdString();
  EXPECT_FALSE(printed.contains(QStringLiteral("Note on Genesis 10:15.")));
  EXPECT_TRUE(job.Limited());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("200")));
}

// Notes beside the verses, the lexicon entries and the verses a note
// refers to, on PDF pages kept as pictures.
TEST_F(PrintJobStudy, TheMainWindowsPrintWithEverythingOnPdfPages) {
  Write(NTS, Verse(QStringLiteral("John 3:16")), {QStringLiteral("The love of God: see \\\\#Ro 5:8\\\\.")});
  const QString pdf = TestSupport::OutputDir(QStringLiteral("print")) + QStringLiteral("/StudyJohn3.pdf");
  QFile::remove(pdf);
  {
    auto printer = OpenPdfPrinter(pdf, 300);
    TQtPrintCanvas canvas(*printer);
    TPrintChoices choices = Main(QStringLiteral("John 3:16-17"));
    choices.destination = pdPrinter;
    choices.pageTitle = QStringLiteral("Study of John 3");
    choices.notes = {0};
    // Verse text, notes, the verses a note refers to and lexicon entries are all switched on
    // together, so one job runs through every part. The note written above has a link for the
    // cross references to follow.
    choices.verseTextWithVerseNotes = true;
    choices.crossReferences = true;
    choices.exegesis = true;
    choices.greek = {0};
    TPrintJob job(choices, metrics);
    ASSERT_TRUE(job.Run(&canvas));
    EXPECT_FALSE(job.Errors());
  }
  ASSERT_GT(QFileInfo(pdf).size(), 1000);
  const QStringList pages = TestSupport::PdfPagesAsPngs(pdf, QStringLiteral("StudyJohn3"));
  if (pages.isEmpty()) GTEST_SKIP() << "pdftoppm is not installed; the PDF is kept at " << pdf.toStdString();
  for (const QString& page : pages) EXPECT_FALSE(QImage(page).isNull());
}

TEST_F(PrintJobStudy, ExegesisPrintsTheLexiconEntriesOfEachVerse) {
  TPrintChoices choices = Main(QStringLiteral("John 3:16"));
  choices.exegesis = true;
  choices.greek = {0};
  const QString rtf = Copied(choices);
  const qsizetype verse = rtf.indexOf(QStringLiteral("only begotten"));
  EXPECT_GE(verse, 0) << rtf.toStdString();
  // "loved" is 25 and "world" 2889 in the Greek lexicon.
  EXPECT_GT(rtf.indexOf(QStringLiteral("to love (in a social or moral sense)")), verse);
  EXPECT_GT(rtf.indexOf(QStringLiteral("orderly arrangement")), verse);
  int16_t number = 0;
  // A job marks the lexicon numbers it meets in shared state. False here means that no Greek
  // number is left over for the next job.
  EXPECT_FALSE(Exegesis(number, exNextGreek)) << "the marks are cleared after the job";

  // A lexicon must be chosen, and a notes set for verse notes.
  for (const bool notes : {false, true}) {
    boxes.shown.clear();
    TPrintChoices missing = Main(QStringLiteral("John 3:16"));
    // The first pass asks for exegesis without a lexicon, the second for verse notes without a
    // notes set. Each must fail with exactly one message.
    missing.exegesis = !notes;
    missing.includeVerseNotes = notes;
    TPrintJob job(missing, metrics);
    EXPECT_FALSE(job.Run(nullptr));
    EXPECT_EQ(boxes.shown.size(), 1u) << notes;
  }
}

// A note's sections are each followed by the verses they refer to, the
// links printing as words.
TEST_F(PrintJobStudy, ANotePrintsTheVersesEachSectionRefersTo) {
  // The \break line divides the note into two sections, each with one link, so the verses have to
  // appear between the sections and not all at the end.
  Write(NTS, Verse(QStringLiteral("John 3:16")),
        {QStringLiteral("God shows his love: \\\\#Ro 5:8\\\\."), QStringLiteral("\\break"),
         QStringLiteral("Compare \\\\#1Jo 4:9\\\\.")});
  TPrintChoices choices = Passage(QStringLiteral("John 3:16"), pdClipboard);
  choices.kind = pkNotes;
  choices.notes = {0};
  choices.crossReferences = true;
  const QString rtf = Copied(choices);
  const qsizetype first = rtf.indexOf(QStringLiteral("God shows his love"));
  const qsizetype romans = rtf.indexOf(QStringLiteral("commendeth his love toward us"));
  const qsizetype second = rtf.indexOf(QStringLiteral("Compare"));
  const qsizetype john = rtf.indexOf(QStringLiteral("In this was manifested the love of God"));
  // Only the first position needs a check against -1; each later one must be greater than the one
  // before it, which a missing text cannot be.
  EXPECT_GE(first, 0) << rtf.toStdString();
  EXPECT_GT(romans, first);
  EXPECT_GT(second, romans);
  EXPECT_GT(john, second);
  EXPECT_FALSE(rtf.contains(QStringLiteral("\\\\#"))) << "the links lose their marks";

  // Without the choice the note prints alone.
  choices.crossReferences = false;
  const QString alone = Copied(choices);
  EXPECT_FALSE(alone.contains(QStringLiteral("commendeth his love toward us")));
}

// A topics range prints the topics that exist, note by note, on the
// printer (copies stop at the first).
TEST_F(PrintJobStudy, TopicsPrintNoteByNote) {
  for (const int32_t topic : {3, 7, 120})
    Write(TPC, topic, {QStringLiteral("%1 Topic").arg(topic), QStringLiteral("On topic %1.").arg(topic)});
  // The range runs far beyond the three topics written, so nearly all of its numbers have no note
  // and have to be passed over.
  TPrintChoices choices = Passage(QStringLiteral("1-500"), pdPrinter);
  choices.kind = pkTopics;
  choices.notes = {0};
  TestSupport::RecordingCanvas canvas;
  TPrintJob job(choices, metrics);
  std::vector<std::pair<int32_t, int32_t>> progress;
  job.SetProgress([&progress](int32_t done, int32_t total) { progress.emplace_back(done, total); });
  ASSERT_TRUE(job.Run(&canvas));
  const QString printed = canvas.Texts().join(QLatin1Char(' ')).simplified();
  for (const int32_t topic : {3, 7, 120})
    EXPECT_TRUE(printed.contains(QStringLiteral("topic %1.").arg(topic))) << printed.toStdString();
  // Told at each topic (and at the number tried after the last), not at
  // every number of the range.
  EXPECT_TRUE(std::find(progress.begin(), progress.end(), std::pair<int32_t, int32_t>{120, 500}) !=
              progress.end());
  // Three topics call for only a few reports; one for each number of the range would give
  // hundreds.
  EXPECT_LE(progress.size(), 6u);
}

// What a sermon gains on paper comes in before the note is laid out.
TEST_F(PrintJobStudy, APrintedEntryGetsTheSermonExtras) {
  Write(TPC, 3, {QStringLiteral("3 Grace"), QStringLiteral("Saved by grace.")});
  // The callback may change the lines before layout. It adds only to topics, and what it appends
  // must come out after the note's own text.
  SetSermonPrintExtras([](uint8_t noteType, TNotePtr, QStringList& lines) {
    if (noteType == TPC) lines << QStringLiteral("Hymn: Amazing grace.");
  });
  TPrintChoices choices = Passage(QStringLiteral("3"), pdClipboard);
  choices.kind = pkTopics;
  choices.notes = {0};
  const QString rtf = Copied(choices);
  // The callback is global; an empty one takes it away again so that later jobs print without the
  // hymn.
  SetSermonPrintExtras({});
  // If the hymn were missing its position would be -1, which is never greater than the other, so
  // this one comparison checks both presence and order.
  EXPECT_GT(rtf.indexOf(QStringLiteral("Hymn: Amazing grace.")),
            rtf.indexOf(QStringLiteral("Saved by grace.")))
      << rtf.toStdString();
}

// The two purges differ in reach and in what they count. The footnote purge changes only links
// inside braces and counts marks, two for a closed link; the text purge changes links everywhere
// and counts each link once.
TEST(PrintJobLinks, CrossReferenceMarksArePurged) {
  struct Case {
    QString line;
    QString footnotes;  // after the footnote purge
    int footnoteMarks;
    QString text;  // after the text purge
    int links;
  };
  // In the second case the slash after the number sign goes with the mark, leaving "Ro 5:8". In
  // the last the link is never closed: the text purge still removes its opening mark and counts
  // one link.
  const Case cases[] = {
      {"See \\\\#Ro 5:8\\\\ now", "See \\\\#Ro 5:8\\\\ now", 0, "See Ro 5:8 now", 1},
      {"a {note \\\\#/Ro 5:8\\\\} b", "a {note Ro 5:8} b", 2, "a {note Ro 5:8} b", 1},
      {"{\\\\#Ge 1:1\\\\} and \\\\#Ex 2:2\\\\", "{Ge 1:1} and \\\\#Ex 2:2\\\\", 2, "{Ge 1:1} and Ex 2:2", 2},
      {"\\\\#Ge 1:1 without end", "\\\\#Ge 1:1 without end", 0, "Ge 1:1 without end", 1},
  };
  for (const Case& c : cases) {
    // Each purge changes its list in place, so both start from a fresh copy of the line.
    QStringList footnotes{c.line};
    EXPECT_EQ(PurgeFootNoteCrossReferenceBolding(footnotes), c.footnoteMarks) << c.line.toStdString();
    EXPECT_EQ(footnotes.first(), c.footnotes) << c.line.toStdString();
    QStringList text{c.line};
    EXPECT_EQ(PurgeTextCrossReferenceBolding(text), c.links) << c.line.toStdString();
    EXPECT_EQ(text.first(), c.text) << c.line.toStdString();
  }
}

}  // namespace
