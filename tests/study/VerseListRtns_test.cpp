#include "study/VerseListRtns.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/StrngLst.h"
#include "modules/BibleCtl.h"
#include "modules/BibleCtlFormat.h"
#include "modules/DLLHT.h"
#include "platform/Boxes.h"
#include "tests/study/StudyKjv.h"
#include "tests/support/FakeNoteCatalogue.h"
#include "tests/support/NoReadOverride.h"
#include "tests/support/TestSupport.h"

namespace {

// Absolute verses of the standard versification.
constexpr int32_t kGe1v30 = 30;
constexpr int32_t kGe2v1 = 32;
constexpr int32_t kGe50v26 = 1533;
constexpr int32_t kEx1v1 = 1534;

class VerseListFiles : public StudyKjv {
 protected:
  void SetUp() override {
    StudyKjv::SetUp();
    // The same text catalogued a second time stands for a second Bible.
    QString error;
    const QString folder = TestSupport::CompiledKjv(error);
    ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiled(QStringLiteral("AKJ"), mcBible, folder));
    for (const TNotePtr bible : {0, 1}) {  // as the start's catalogue check marks them
      ASSERT_TRUE(BibleCtl->FindModuleType(VSN, bible));
      BibleCtl->SetModuleHeader(BibleCtlFormat::kHeaderAvailable);
      BibleCtl->EndAccess();
    }
    second_ = FindModulePtr(QStringLiteral("AKJ"));
    ASSERT_GE(second_, 0);
    savedUser_ = UserVerseList;
    savedCurrent_ = CurrentVerseList;
    savedLineSize_ = Opt.printerLineSize;
    Opt.printerLineSize = 65;
  }
  void TearDown() override {
    UserVerseList = savedUser_;
    CurrentVerseList = savedCurrent_;
    Opt.printerLineSize = savedLineSize_;
    StudyKjv::TearDown();
  }
  QString FilePath(const QString& name) const { return folder_.filePath(name); }
  int32_t Switch() const { return kModuleSwitchBase + second_; }

  QTemporaryDir folder_;
  TNotePtr second_ = -1;
  TBibleCtlNoteCatalogue notes_;
  TestSupport::ScopedNoteCatalogue notesScope_{&notes_};
  Platform::RecordingBoxes boxes_;
  Platform::ScopedBoxSeam boxScope_{&boxes_};
  TVerseListArray savedUser_;
  TVerseListArray savedCurrent_;
  int32_t savedLineSize_ = 0;
};

TEST_F(VerseListFiles, WritesTheLayoutWithRunsChaptersAndBooks) {
  struct Case {
    const char* what;
    QString title;
    TVerseListArray list;
    int32_t width;
    QStringList lines;
  };
  const QString user = QStringLiteral("User List");
  const std::vector<Case> cases = {
      {"empty list", user, List({}), 65, {user, QString()}},
      {"two verses stay two", QString(), List({1, 2}), 65, {QString(), QStringLiteral("# Ge 1:1,2")}},
      {"three make a run", QString(), List({1, 2, 3}), 65, {QString(), QStringLiteral("# Ge 1:1-3")}},
      {"the example",
       user,
       List({1, 2, 3, 5, kGe2v1, kEx1v1}),
       65,
       {user, QString(), QStringLiteral("# Ge 1:1-3,5  2:1"), QStringLiteral("# Ex 1:1")}},
      {"a run across chapters",
       QString(),
       List({kGe1v30, kGe1v30 + 1, kGe2v1, kGe2v1 + 1, kGe2v1 + 2}),
       65,
       {QString(), QStringLiteral("# Ge 1:30-2:3")}},
      {"no run across books",
       QString(),
       List({kGe50v26 - 1, kGe50v26, kEx1v1}),
       65,
       {QString(), QStringLiteral("# Ge 50:25,26"), QStringLiteral("# Ex 1:1")}},
      {"a long line wraps, repeating book and chapter",
       QString(),
       List({1, 3, 5, 7}),
       10,
       {QString(), QStringLiteral("# Ge 1:1,3,5"), QStringLiteral("# Ge 1:7")}},
      {"a wrap never splits a run",
       QString(),
       List({1, 3, 5, 6, 7}),
       8,
       {QString(), QStringLiteral("# Ge 1:1,3"), QStringLiteral("# Ge 1:5-7")}},
      {"no limit", QString(), List({1, 3, 5, 7}), 0, {QString(), QStringLiteral("# Ge 1:1,3,5,7")}},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildVerseList(c.title, c.list, c.width), c.lines) << c.what;
}

TEST_F(VerseListFiles, AModuleSwitchBeginsALineWithTheBiblesName) {
  EXPECT_EQ(BuildVerseList(QString(), List({1, 2, Switch(), 3, 4, 5}), 65),
            (QStringList{QString(), QStringLiteral("# Ge 1:1,2"), QStringLiteral("# /AKJ Ge 1:3-5")}));
}

TEST_F(VerseListFiles, ReadsReferenceLinesAndReportsEachBadOneOnce) {
  TVerseListArray list = EmptyVerseList();
  ReadVerseListLines({QStringLiteral("User List"), QString(), QStringLiteral("# Ge 1:1-3")}, list);
  EXPECT_EQ(list, List({1, 2, 3}));
  EXPECT_TRUE(boxes_.shown.empty());

  list = EmptyVerseList();
  ReadVerseListLines({QStringLiteral("# Xyz 1:1"), QStringLiteral("a comment"), QStringLiteral("# Ex 1:1"),
                      QStringLiteral("# 2:1")},
                     list);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_TRUE(boxes_.shown[0].text.contains(QStringLiteral("Xyz"))) << boxes_.shown[0].text.toStdString();
  // "2:1" continues the book read last.
  EXPECT_EQ(list, List({kEx1v1, kEx1v1 + 22}));
}

TEST_F(VerseListFiles, AFileThatCannotBeReadLeavesBothListsAsTheyWere) {
  UserVerseList = List({5, 6});
  CurrentVerseList = List({7});
  EXPECT_FALSE(VLGet(FilePath(QStringLiteral("missing.Lst")), false));
  EXPECT_EQ(UserVerseList, List({5, 6}));
  EXPECT_EQ(CurrentVerseList, List({7}));
}

// A file of another kind, or one whose every reference is damaged, gives no
// verse: it is reported and replaces nothing. A list saved empty is read as
// the empty list it is.
TEST_F(VerseListFiles, AFileWithoutAVerseListIsReportedAndReplacesNothing) {
  struct Case {
    const char* name;
    QByteArray bytes;
    size_t boxes;  // 0: read as an empty list
  };
  QByteArray binary("!<arch>\n");
  for (int i = 0; i < 600; ++i) binary += static_cast<char>((i * 37) % 256);
  const std::vector<Case> cases = {
      {"Binary.Lst", binary, 1},
      {"Notes.Lst", "Shopping\r\nbread\r\nmilk\r\n", 1},
      {"Damaged.Lst", "User List\r\n\r\n# Xyz 1:1\r\n# Ge 99:1\r\n", 2},
      {"Empty.Lst", "User List\r\n\r\n", 0},
  };
  for (const Case& c : cases) {
    const QString file = FilePath(QString::fromLatin1(c.name));
    {
      QFile out(file);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(c.bytes);
    }
    boxes_.shown.clear();
    UserVerseList = List({5, 6});
    CurrentVerseList = List({7});
    for (const bool append : {false, true}) {
      EXPECT_EQ(VLGet(file, append), c.boxes == 0) << c.name;
      EXPECT_EQ(boxes_.shown.size(), (append ? 2 : 1) * c.boxes) << c.name;
      if (c.boxes == 0) continue;
      // A damaged list's lines were reported; another file is named.
      if (c.boxes == 1) {
        EXPECT_TRUE(boxes_.shown.back().text.contains(QString::fromLatin1(c.name)))
            << boxes_.shown.back().text.toStdString();
      }
      EXPECT_EQ(UserVerseList, List({5, 6})) << c.name;
      EXPECT_EQ(CurrentVerseList, List({7})) << c.name;
    }
  }
  EXPECT_EQ(UserVerseList, EmptyVerseList());
}

TEST_F(VerseListFiles, ImportReplacesOrAppendsWithoutSortingOrRemovingDuplicates) {
  const QString file = FilePath(QStringLiteral("Some.Lst"));
  ASSERT_TRUE(VLPut(file, false, List({3, 1}), QStringLiteral("User List")));
  UserVerseList = List({9, 3});
  QString title;
  ASSERT_TRUE(VLGet(file, true, &title));
  EXPECT_EQ(UserVerseList, List({9, 3, 3, 1}));
  EXPECT_EQ(CurrentVerseList, UserVerseList);
  EXPECT_EQ(title, QStringLiteral("Some.Lst"));
  ASSERT_TRUE(VLGet(file, false));
  EXPECT_EQ(UserVerseList, List({3, 1}));
  // Writing with Append adds the lines after those there.
  ASSERT_TRUE(VLPut(file, true, List({kEx1v1}), QString()));
  ASSERT_TRUE(VLGet(file, false));
  EXPECT_EQ(UserVerseList, List({3, 1, kEx1v1}));
}

// Appending to a list that is there but cannot be read (another user's file)
// never replaces it with the new verses: the reader is told and the file
// stays as it was.
TEST_F(VerseListFiles, AppendingToAListThatCannotBeReadLeavesIt) {
  const QString file = FilePath(QStringLiteral("Theirs.Lst"));
  ASSERT_TRUE(VLPut(file, false, List({3, 1}), QStringLiteral("User List")));
  const QByteArray held = TestSupport::ReadAll(file);
  const QFileDevice::Permissions permissions = QFile::permissions(file);
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions()));
  {
    TestSupport::ScopedNoReadOverride noOverride;
    QFile probe(file);
    const bool readable = probe.open(QIODevice::ReadOnly);
    if (!readable) {
      EXPECT_FALSE(VLPut(file, true, List({kEx1v1}), QString()));
    }
    ASSERT_TRUE(QFile::setPermissions(file, permissions));
    if (readable) GTEST_SKIP() << "this process reads a file it has no right to";
  }
  EXPECT_EQ(TestSupport::ReadAll(file), held);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_TRUE(boxes_.shown[0].text.contains(QStringLiteral("> could not be read (")))
      << boxes_.shown[0].text.toStdString();
}

// The title is a search phrase, which the reader may have pasted with line
// breaks: the file is the one the phrase on one line gives, whose second
// part is not read as a line of verses.
TEST_F(VerseListFiles, ATitleWithLineBreaksStaysOneLine) {
  const QString broken = FilePath(QStringLiteral("Broken.Lst"));
  const QString whole = FilePath(QStringLiteral("Whole.Lst"));
  ASSERT_TRUE(VLPut(broken, false, List({kGe2v1}),
                    QStringLiteral("\u1F10\u03BD \u1F00\u03C1\u03C7\u1FC7\r\n#love\u2028light")));
  ASSERT_TRUE(VLPut(whole, false, List({kGe2v1}),
                    QStringLiteral("\u1F10\u03BD \u1F00\u03C1\u03C7\u1FC7 #love light")));
  QStringList brokenLines;
  QStringList wholeLines;
  ASSERT_TRUE(LoadFromFileEx(brokenLines, broken));
  ASSERT_TRUE(LoadFromFileEx(wholeLines, whole));
  EXPECT_EQ(brokenLines, wholeLines);
  ASSERT_TRUE(VLGet(broken, false));
  EXPECT_TRUE(boxes_.shown.empty()) << "no line of the title is taken for a reference";
}

// The title is the last search text, which may hold "#" and a number. With
// no verse read before it, such a title was read as a verse of Genesis 1.
// A hand-written list whose first line is a reference keeps it.
TEST_F(VerseListFiles, ATitleHoldingALinkAddsNoVerse) {
  for (const char* title : {"Search: #5", "love #1", "Search: #love", "Top #3 verses"}) {
    const QString file = FilePath(QStringLiteral("Search.Lst"));
    ASSERT_TRUE(VLPut(file, false, List({kEx1v1}), QString::fromLatin1(title)));
    for (const bool append : {false, true}) {
      UserVerseList = EmptyVerseList();
      ASSERT_TRUE(VLGet(file, append)) << title;
      EXPECT_EQ(UserVerseList, List({kEx1v1})) << title;
    }
  }
  EXPECT_TRUE(boxes_.shown.empty());
  const QString handWritten = FilePath(QStringLiteral("Hand.Lst"));
  QFile out(handWritten);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("# Ge 1:30\r\n\r\n# Ex 1:1\r\n");
  out.close();
  ASSERT_TRUE(VLGet(handWritten, false));
  EXPECT_EQ(UserVerseList, List({kGe1v30, kEx1v1}));
}

// A list written by another program, in the Windows code page or in UTF-16,
// keeps its text when verses are appended to it.
TEST_F(VerseListFiles, AppendingKeepsTheTextOfAnOlderFileInItsOwnEncoding) {
  const QString title = QStringLiteral("Grace \u2013 \u201Cpeace\u201D");
  QByteArray utf16("\xFF\xFE");
  for (const QChar c : title + QStringLiteral("\r\n# Ge 1:30\r\n"))
    utf16 += QByteArray(reinterpret_cast<const char*>(&c), 2);  // little-endian, as the mark says
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"Windows-1252", QByteArray("Grace \x96 \x93peace\x94\r\n# Ge 1:30\r\n")},
      {"UTF-16", utf16},
  };
  for (const auto& c : cases) {
    const QString file = FilePath(QStringLiteral("Old.Lst"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(c.bytes);
    out.close();
    ASSERT_TRUE(VLPut(file, true, List({kEx1v1}), QString())) << c.name;
    QStringList lines;
    ASSERT_TRUE(LoadFromFileEx(lines, file)) << c.name;
    ASSERT_GE(lines.size(), 3) << c.name;
    EXPECT_EQ(lines[0], title) << c.name;
    ASSERT_TRUE(VLGet(file, false)) << c.name;
    EXPECT_EQ(UserVerseList, List({kGe1v30, kEx1v1})) << c.name;
  }
}

// 500 verses in runs, pairs and single verses over many books and
// chapters, with a switch to the second Bible and back, written with the
// printer's width and read again.
TEST_F(VerseListFiles, FiveHundredVersesOfTwoBiblesComeBackTheSame) {
  TVerseListArray list = EmptyVerseList();
  int32_t verse = 1;
  int32_t verses = 0;
  for (int32_t i = 0; verses < 500; ++i) {
    if (i == 40) list.push_back(Switch());
    if (i == 90) list.push_back(kModuleSwitchBase + DefaultVersion);
    const int32_t length = 1 + i % 5;  // 1 to 5 consecutive verses
    for (int32_t k = 0; k < length && verses < 500; ++k, ++verses) list.push_back(verse + k);
    verse += length + 1 + (i * 37) % 150;
  }
  list[0] = static_cast<int32_t>(list.size()) - 1;
  ASSERT_LT(verse, 31102);
  const QString file = FilePath(QStringLiteral("Round.Lst"));
  ASSERT_TRUE(VLPut(file, false, list, QStringLiteral("User List")));
  UserVerseList = List({1});
  ASSERT_TRUE(VLGet(file, false));
  EXPECT_EQ(UserVerseList, list);
  EXPECT_TRUE(boxes_.shown.empty());
  for (const QString& line : BuildVerseList(QString(), list, Opt.printerLineSize))
    EXPECT_FALSE(line.endsWith(QLatin1Char('-'))) << line.toStdString();
}

TEST_F(VerseListFiles, EditorOperations) {
  TVerseListArray list = List({5, 3, 5, 1});
  SortVerseListUnique(list);
  EXPECT_EQ(list, List({1, 3, 5}));

  EXPECT_EQ(ParseVerseListEntry(QStringLiteral("Ge 1:1-3")), List({1, 2, 3}));
  EXPECT_EQ(ParseVerseListEntry(QStringLiteral("Xyz 9")), List({}));
  EXPECT_TRUE(IsVerseListEntry(QStringLiteral("Ex 1:1")));
  EXPECT_FALSE(IsVerseListEntry(QStringLiteral("nonsense words")));

  list = List({1, 2, 3, 4});
  InsertVerses(list, 3, List({kEx1v1}));
  EXPECT_EQ(list, List({1, 2, kEx1v1, 3, 4}));
  InsertVerses(list, 0, List({9}));
  InsertVerses(list, 99, List({8}));
  EXPECT_EQ(list, List({9, 1, 2, kEx1v1, 3, 4, 8}));
  RemoveVerse(list, 1);
  RemoveVerse(list, 99);
  EXPECT_EQ(list, List({1, 2, kEx1v1, 3, 4, 8}));

  list = List({4});
  AppendStandardVerses(list, List({31105, 12, Switch()}));
  EXPECT_EQ(list, List({4, 12}));

  EXPECT_EQ(ContextSpan(3).first, 1);
  EXPECT_EQ(ContextSpan(3).last, 8);
  EXPECT_EQ(ContextSpan(20).first, 15);

  EXPECT_EQ(AutoEditLines(List({32, 7}), QStringLiteral("love")),
            (QStringList{QStringLiteral("00007 00001 \"love\" ") + QChar(0xFFFF),
                         QStringLiteral("00032 00001 \"love\" ") + QChar(0xFFFF)}));
}

}  // namespace
