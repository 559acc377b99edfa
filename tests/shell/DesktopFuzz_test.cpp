// The desktop file fuzz target's entry on its seeds, so that every test run
// exercises it; the fuzzer itself runs in its own clang build (fuzz/).
#include <gtest/gtest.h>
#include <QByteArray>
#include <cstdint>

#include "tests/shell/ShellFixture.h"
#include "tests/support/FuzzChecks.h"

// Feeds a fixed set of byte strings, from empty input to whole desktop files, to one fuzz entry
// function and expects zero back for each. The declaration stands outside the unnamed namespace so
// that it links to a definition elsewhere. The seeds run in order within one test and share its
// two fixture objects.
int FuzzDesktopFile(const uint8_t* data, size_t size);

namespace {

TEST(DesktopFuzz, Seeds) {
  // Named, so it lives to the end of the test; a temporary would be gone before the first seed.
  // Declared first, it is destroyed after the folders.
  const TestSupport::FailedFuzzChecksFailTheTest failedChecksFailTheTest;
  UserFolderFixture folders;
  const QByteArray record =
      "[MdiChild Form]\n\nFormId=ctSCH\nNoteType=ntVSN\nNotePtr=KJV\nNoteNmbr=3\nNoteStack=1\n"
      "VersionId=KJV\nTop=10\nLeft=20\nHeight=300\nWidth=400\n\nVerseListTitle=T\nSearchPtr=1\n"
      "SearchText=love\nXrefVerseNo=0\n[Mdi Verse List]\n\nVL=2\nVL=5\nVL=6\nVL=1\nVL=9\n\n"
      "[Mdi Topic Stack]\nTopicLang=ENG\nTopicType=ntVSN\nTopicPtr=KJV\nTopicNmbr=1\nTopicLine=0\n"
      "TopicCaption=C\nTopicFormId=ctSCH\nSrchVerseList=2 5 6\nSrchSearchText=love\nSrchIndexLow=1\n"
      "SrchIndexHigh=2\nSrchIndexPtr=1\nAltVersions=KJV ASV\n[MdiChild End]\n";
  // Its lines end in CRLF while those of the record end in LF, so the joined seeds mix both
  // endings.
  const QByteArray global =
      "RunNumber=3\r\nDeskTop=Study\r\nWindows=Cascade\r\nScreenHeight=768\r\nScreenLeft=0\r\nScreenTop=0\r\n"
      "ScreenWidth=1024\r\nMdiTop=0\r\nMdiLeft=0\r\nMdiWidth=800\r\nMdiHeight=600\r\nIconSize=16\r\nUL=5\r\n"
      "\r\n[KeyBoard Stack]\r\n\r\nTextColour=1.2.3 4 5 6 7 8 9 10 11 12\r\nHighlightColour=0 0 0 0 0 0 0 0 "
      "0 0\r\n";
  // The damaged seed holds zero bytes, so its length of 179 is given; without it QByteArray would
  // stop at the first zero, after "Versi". Change the text and the length must follow. Its literal
  // is split before "2 5gu" because \0 followed by 2 would read as one octal escape. 2147483647 is
  // the largest int32_t, where adding one would overflow.
  const QByteArray seeds[] = {
      QByteArray(),
      QByteArray("\x01"),
      "\x01" + global + record,
      "\x00" + global + record,
      "\x01" + record + record,
      QByteArray("\x01NoteStack=2147483647\nTopicLang=x\nTopicLang=y\nSrchVerseList=99999999 1\n"),
      QByteArray("\x01[MdiChild Form]\nFormId=ctSCH\nVL=2147483647\nVL=1\nVL=-5\n[MdiChild End]\n"
                 "[MdiChild Form]\nFormId=9\nVL=-1\n[MdiChild End]\n"),
      QByteArray("\x01ScreenWidth=0\nScreenHeight=-1\nMdiHeight=x\nUL=\nSrchVerseList=-3\nFormId=ctXRF\n"),
      QByteArray(
          "\x01[MdiChild Form]\n\nFormId=ctSCH\nNoteType=ntVSN\nePtr=mbr=3\nNoteStack=1\nVersi\0\0\0\0]\n"
          "TopicLang=ete=ntVSN\nTopicPFormId=ctSC\0H\nSrchVerseList= \0"
          "2 5guChild End]\nmlym=KV ASV\n"
          "[MdiChild End]\n",
          179),  // a history entry's verse list on a line skipped for a bad number
      QByteArray("\x01[MdiChild Form]\nFormId=ctSCH\nNoteStack=2147483647\n[MdiChild End]\n"),
  };
  for (const QByteArray& seed : seeds) {
    // Passing the size separately carries embedded zeros through; the empty seed arrives with size
    // 0. EXPECT lets the later seeds run after a failure.
    EXPECT_EQ(
        FuzzDesktopFile(reinterpret_cast<const uint8_t*>(seed.constData()), static_cast<size_t>(seed.size())),
        0);
  }
}

}  // namespace
