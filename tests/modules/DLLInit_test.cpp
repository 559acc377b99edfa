#include "modules/DLLInit.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <QDir>

#include <set>

#include "core/IoLib.h"
#include "modules/DLLVTxt.h"
#include "modules/DLLVrsn.h"
#include "tests/modules/EngineFixture.h"

namespace {

using EngineFixture::Word;

class OpenModules : public EngineTest {
 protected:
  // A Bible whose verse 1 reads "<name> text".
  EngineFixture::TModuleSource Bible(const QString& name) {
    EngineFixture::TModuleSource source;
    source.abbreviation = name;
    source.words = {name, QStringLiteral("text")};
    source.text[1] = {Word(0), Word(1)};
    return source;
  }

  QString Verse1(TNotePtr notePtr) {
    QString text;
    EXPECT_EQ(VerseTxt(VSN, notePtr, 1, 0, text, lsPlain, true, {}, true, false), kVerseOk);
    return text;
  }

  static int32_t HandleOf(TNotePtr notePtr) {
    const int32_t handle = BibleCtl->FindModuleType(VSN, notePtr) ? BibleCtl->GetModuleHandle() : -1;
    BibleCtl->EndAccess();
    return handle;
  }

  static QString SignalText(const std::function<void()>& call) {
    try {
      call();
    } catch (const SystemError& error) {
      return error.Message();
    }
    return QString();
  }
};

TEST_F(OpenModules, SelectionErrorsCarryTheirNumbers) {
  EXPECT_TRUE(SignalText([] {
                (void)SetMdsPtr(ntUndefined, -1, 0, 5);
              }).contains(QStringLiteral("DllCalls:SetMdsPtr - Error (1):5NoteType=nt???")))
      << "nothing current to keep";
  EXPECT_FALSE(SetMdsPtr(VSN, 3, 0, 0)) << "silent";
  EXPECT_TRUE(SignalText([] {
                (void)SetMdsPtr(VSN, 3, 0, 12);
              }).contains(QStringLiteral("DllCalls:SetMdsPtr - Error (3):10012NoteType=ntVSN NotePtr=3 <>")));
}

TEST_F(OpenModules, SelectingKeepsFlagsAndCountsUses) {
  AddModule(Bible(QStringLiteral("One")));
  AddModule(Bible(QStringLiteral("Two")));
  ASSERT_TRUE(SetMdsPtr(VSN, 0, dfStrongs, 1));
  TMds* one = MdsPtr;
  EXPECT_EQ(one->useCount, 1);
  EXPECT_TRUE(SetMdsPtr(VSN, 0, dfFootnotes, 1));
  EXPECT_EQ(MdsPtr, one);
  EXPECT_EQ(one->useCount, 2) << "the same module again";
  EXPECT_TRUE(SetMdsPtr(ntUndefined, -1, dfVariants, 1));
  EXPECT_EQ(one->qel.displayFlags, dfFootnotes) << "(15, -1) keeps module and flags";

  EXPECT_EQ(MdsPtrPush(), one);
  ASSERT_TRUE(SetMdsPtr(VSN, 1, dfVariants, 1));
  EXPECT_NE(MdsPtr, one);
  ASSERT_TRUE(SetMdsPtr(VSN, 0, dfStrongs, 1));
  EXPECT_EQ(MdsPtrPop(), one);
  EXPECT_EQ(one->qel.displayFlags, dfFootnotes) << "the saved flags come back";
  EXPECT_THROW(MdsPtrPop(), std::out_of_range);

  // Core sees the same selection.
  ASSERT_NE(EngineSelection(), nullptr);
  EXPECT_EQ(EngineSelection()->CurrentHeader(), &one->header);
  EXPECT_EQ(MDSGetMdsID(), one->qel.catalogueHandle);
  EXPECT_EQ(GetDataBaseHandle(VSN, 1), HandleOf(1));
  EXPECT_EQ(MDSGet(HandleOf(1))->qel.notePtr, 1);
}

TEST_F(OpenModules, ATextModuleReadsThroughTheDefaultBible) {
  AddModule(Bible(QStringLiteral("KJV")));
  Add(*BibleCtl, QStringLiteral("Plain"), mcBible, Folder(QStringLiteral("Plain")), BibleCtlFormat::kDbText);
  DefaultVersion = 0;
  ASSERT_TRUE(SetMdsPtr(VSN, 1, 0, 1));
  EXPECT_EQ(MdsPtr->qel.noteType, VSN);
  EXPECT_EQ(MdsPtr->qel.notePtr, 0);
  EXPECT_EQ(Verse1(1), QStringLiteral("KJV text"));
}

TEST_F(OpenModules, RequiredAndOptionalFiles) {
  AddModule(Bible(QStringLiteral("NoStrongs")));  // the writer makes no XrefNdxs.Dat
  EXPECT_TRUE(SetMdsPtr(VSN, 0, 0, 1));
  AddModule(Bible(QStringLiteral("NoXref")));
  ASSERT_TRUE(QFile::remove(root + QStringLiteral("Modules/NoXref/Xref.Dat")));
  ASSERT_TRUE(BibleCtl->FindModuleType(VSN, 1));
  const int32_t handle = BibleCtl->GetModuleHandle();
  EXPECT_EQ(QELOpen(VSN, 1, handle), kOpenFailed);
  EXPECT_EQ(MDSGet(handle), nullptr) << "a failed open leaves no record";
  EXPECT_EQ(MdsPtr, nullptr);
  EXPECT_FALSE(SetMdsPtr(VSN, 1, 0, 0));
  // The reader is told which module and which file.
  const QString told = SignalText([] { (void)SetMdsPtr(VSN, 1, 0, 7); });
  EXPECT_TRUE(told.contains(QStringLiteral("The module NoXref cannot be opened: ")) &&
              told.contains(QStringLiteral("Modules/NoXref/Xref.Dat is missing")))
      << told.toStdString();
  EXPECT_EQ(Verse1(0), QStringLiteral("NoStrongs text"));
}

TEST_F(OpenModules, ThePartOfACombinedRecordFollowsTheModuleIndex) {
  AddModule(Bible(QStringLiteral("Comb")));
  ASSERT_TRUE(BibleCtl->FindModuleType(VSN, 0));
  BibleCtl->SetModuleIndex(3);
  BibleCtl->EndAccess();
  ASSERT_TRUE(SetMdsPtr(VSN, 0, 0, 1));
  EXPECT_EQ(MdsPtr->qel.partMask, 4);
}

// Limits the process to `free` more file handles below the lowest of
// `above`, so that handles above them cannot be used again; restores the
// limit at the end.
class FileHandleLimit {
 public:
  FileHandleLimit() { getrlimit(RLIMIT_NOFILE, &saved_); }
  ~FileHandleLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }

  static std::set<int> OpenHandles() {
    std::set<int> handles;
    for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System))
      handles.insert(name.toInt());
    return handles;
  }

  bool SetSoft(int limit) {
    rlimit lowered = saved_;
    lowered.rlim_cur = static_cast<rlim_t>(limit);
    return setrlimit(RLIMIT_NOFILE, &lowered) == 0;
  }

  // The soft limit becomes the smallest number below which exactly `free`
  // handle numbers are unused, no higher than `ceiling`.
  bool Leave(int free, int ceiling) {
    const std::set<int> open = OpenHandles();
    int unused = 0;
    for (int limit = 0; limit <= ceiling; ++limit) {
      if (unused == free) return SetSoft(limit);
      if (open.count(limit) == 0) ++unused;
    }
    return false;
  }

 private:
  rlimit saved_{};
};

// An open module keeps none of its files open (it reads them whole), so
// open modules never run the process out of file handles. When the handles
// run out all the same, an open first closes the other modules and tries
// again; with no room even then it fails with one report.
TEST_F(OpenModules, OpenModulesHoldNoHandlesAndAnOpenWithoutAnyFailsWithOneReport) {
  for (const char* name : {"A", "B", "C", "D"}) AddModule(Bible(QLatin1String(name)));
  const std::set<int> before = FileHandleLimit::OpenHandles();
  for (TNotePtr module : {0, 1, 2}) ASSERT_TRUE(SetMdsPtr(VSN, module, 0, 1));
  EXPECT_EQ(FileHandleLimit::OpenHandles(), before);
  {
    FileHandleLimit limit;
    ASSERT_TRUE(limit.Leave(0, *before.rbegin() + 1));
    EXPECT_FALSE(SetMdsPtr(VSN, 3, 0, 0));
  }
  for (TNotePtr module : {0, 1, 2}) {
    ASSERT_TRUE(BibleCtl->FindModuleType(VSN, module));
    EXPECT_EQ(BibleCtl->GetModuleDatabasePtr(), nullptr);
  }
  BibleCtl->EndAccess();
  ASSERT_EQ(capture.BoxTexts().size(), 1);
  EXPECT_TRUE(capture.BoxTexts().first().contains(QStringLiteral("Out of resources for module: D")));
  EXPECT_EQ(Verse1(3), QStringLiteral("D text")) << "opens once there are handles again";
}

TEST_F(OpenModules, EngineStartFindsTheBibleAndTheParagraphMap) {
  EXPECT_EQ(QelInit(), 301) << "no Bible installed";
  AddModule(Bible(QStringLiteral("KJV")));
  QByteArray map(kParagraphMapSize, '\0');
  // By verse note number: Genesis 1:1 follows the 7,957 verses of the New
  // Testament.
  map[7957 / 8] = static_cast<char>(0x80 >> (7957 % 8));
  ASSERT_TRUE(TestSupport::WriteAll(HDPath + QStringLiteral("Paragrap.Map"), map));
  EXPECT_EQ(QelInit(), 0);
  ASSERT_TRUE(SetMdsPtr(VSN, 0, 0, 1));
  EXPECT_TRUE(IsNewParagraph(VSN, 1));
  EXPECT_FALSE(IsNewParagraph(VSN, 2));
  EXPECT_FALSE(IsNewParagraph(NTS, 1));
  ASSERT_TRUE(QFile::remove(HDPath + QStringLiteral("Paragrap.Map")));
  ParaMInt();
  EXPECT_FALSE(IsNewParagraph(VSN, 1)) << "no map, no paragraphs";

  (void)ElapsedTime();
  EXPECT_LE(ElapsedTime(), 1000);
  ResetElapsedTime();
  // Counted from the reset; the millisecond tick may turn between the calls.
  EXPECT_LE(ElapsedTime(), 50) << "counted from the reset";
}

}  // namespace
