// The audio Bible over the spoken test chapters (tests/study/data/AudioBible,
// made by scripts/make_test_audio_bible.sh): its timing list is turned into
// the control file by the Create Audio Control File tool, and the verses are
// played through a player without sound whose position the tests follow.

#include "study/Audio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <map>
#include <set>

#include "compiler/BMAudio.h"
#include "compiler/SystemTools.h"
#include "core/ShellServices.h"
#include "display/MdiCTL.h"
#include "display/WindowServices.h"
#include "platform/MediaPlayer.h"
#include "tests/core/ErrorCapture.h"
#include "tests/display/VerseListFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// Absolute verses of the standard versification.
constexpr int32_t kGenesis1v1 = 1;
constexpr int32_t kGenesis1v29 = 29;
constexpr int32_t kGenesis1v31 = 31;
constexpr int32_t kGenesis2v1 = 32;
constexpr int32_t kGenesis2v2 = 33;
constexpr int32_t kRevelation22v21 = 31102;

// The milliseconds of a test recording (8000 one-byte samples a second
// after a 44-byte header).
int64_t WaveLength(const QString& file) {
  // At 8000 one-byte samples a second a millisecond is 8 bytes, so a file of 8044 bytes lasts 1000
  // ms.
  return (QFileInfo(file).size() - 44) / 8;
}

// The verse starts of the timing list, by verse.
std::map<int32_t, int64_t> ListedStarts(const QString& list, const std::map<QString, int32_t>& firsts) {
  std::map<int32_t, int64_t> starts;
  QFile file(list);
  // A list that cannot be opened gives an empty map; the count of verses checked in SetUp turns
  // that into a failure.
  if (!file.open(QIODevice::ReadOnly)) return starts;
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
    const QStringList tokens = line.split(' ');
    // From "Ge 2:2" this takes "Ge 2", the key under which the caller gives the absolute number of
    // the chapter's first verse. A chapter missing from that map makes at() throw.
    const QString chapter = tokens.at(0) + ' ' + tokens.at(1).section(':', 0, 0);
    // The verse within the chapter counts from 1, hence the - 1: 2:2 becomes 32 + 2 - 1 = 33.
    starts[firsts.at(chapter) + tokens.at(1).section(':', 1).toInt() - 1] =
        ConvertTimeToMilliSeconds(tokens.at(2));
  }
  return starts;
}

// Each test works on its own copy of the recordings in a temporary shared folder, so it may
// delete, cut short or move files without harming the test data or the next test.
class AudioBible : public TextWindowKjv {
 protected:
  void SetUp() override {
    TextWindowKjv::SetUp();
    ASSERT_TRUE(shared_.isValid());
    savedShared_ = SDPath;
    SDPath = shared_.path() + '/';
    savedWine_ = IsWine();
    SetIsWine(false);
    const QString source = TestSupport::SourceDir() + "/tests/study/data/AudioBible/";
    ASSERT_TRUE(QDir().mkpath(Audio() + "Av"));
    for (const QString& name : QDir(source + "Av").entryList(QDir::Files))
      ASSERT_TRUE(QFile::copy(source + "Av/" + name, Audio() + "Av/" + name));
    // A fatal failure inside the helper would only leave the helper; this wrapper makes it end
    // SetUp as well.
    ASSERT_NO_FATAL_FAILURE(MakeControlFile(source + "Av.txt", Audio() + "Av.Ctl"));
    starts_ =
        ListedStarts(source + "Av.txt", {{"Ge 1", kGenesis1v1}, {"Ge 2", kGenesis2v1}, {"Re 22", 31082}});
    // Genesis 1 and 2 and Revelation 22 have 31, 25 and 21 verses. A line listed twice falls on
    // the same key of the map, so it cannot make up for a missing one.
    ASSERT_EQ(starts_.size(), 31u + 25u + 21u);
    // The audio module as the search of the recording registers it.
    player_.lengths = WaveLength;
    // With no medium roots given, drives of the machine running the tests stay out of the search,
    // and the path found has to be the shared folder.
    SetAudioMediumRoots([] { return QStringList(); });
    InitialAudio(false);
    ASSERT_EQ(GetAudioPath(), Audio());
    InstallAudioBible();
    ASSERT_TRUE(IsAudioBibleEnabled());
    // Each switching of the exit is recorded in order. A verse read to its end, or ended by an
    // error, should leave the pair false, true.
    AudioHooks().setExitEnabled = [this](bool on) { exitStates_.push_back(on); };
  }
  void TearDown() override {
    // The hooks capture this fixture, and in one test a local vector of the test body, so they are
    // dropped before anything else can call them.
    AudioHooks() = TAudioHooks{};
    // Some tests install roots that capture a temporary folder of their own, which is gone by now.
    // They must be taken off before InitialAudio searches again.
    SetAudioMediumRoots(nullptr);
    InitialAudio(false);
    SDPath = savedShared_;
    SetIsWine(savedWine_);
    TextWindowKjv::TearDown();
  }

  QString Audio() const { return SDPath + "Audio/"; }

  // The timing tool, run as the tools dialog runs it.
  void MakeControlFile(const QString& list, const QString& control) {
    QTemporaryDir userData;
    const QString savedUser = UDPath;
    // The tool runs with a temporary user folder. The inner block destroys the tool before the
    // folder's path is put back.
    UDPath = userData.path() + '/';
    {
      TSystemTools tools;
      InitialBMAudio();
      tools.FormInit(kToolCreateAudioControlFile, -1, false);
      tools.SourcePath = list;
      tools.DestinationPath = control;
      tools.CmdOKClick();
      // The routine is unregistered, so that it does not stay behind for tests that run later in
      // the same program.
      RegisterToolRoutine(kToolCreateAudioControlFile, nullptr);
    }
    UDPath = savedUser;
    // Checked only after UDPath is restored, because a failed assertion returns at once. The
    // control file has this full size although the list times no more than 77 verses.
    ASSERT_EQ(QFileInfo(control).size(), 62206);
  }

  // Only verses of the timing list may be asked for: at() throws for others instead of giving a
  // start of 0 that would look valid.
  int64_t Start(int32_t verse) const { return starts_.at(verse); }

  ErrorCapture capture_;
  Platform::MemoryMediaPlayer player_;
  // Declared after player_, because members are built in this order and destroyed in reverse: the
  // player exists before it is installed and outlives its installation.
  Platform::ScopedMediaPlayer installed_{&player_};
  std::vector<bool> exitStates_;
  std::map<int32_t, int64_t> starts_;

 private:
  QTemporaryDir shared_;
  QString savedShared_;
  bool savedWine_ = true;
};

TEST_F(AudioBible, ReadingOnIntoTheNextChapterStartsItFromTheBeginning) {
  // ReadVerse takes the verse read before and puts the verse just read in its place; -1 says that
  // nothing came before.
  int32_t previous = -1;
  ASSERT_TRUE(ReadVerse(kGenesis1v31, previous));
  // previous now holds 1:31, so 2:1 counts as read on from it and starts at 0 instead of at its
  // listed start.
  ASSERT_TRUE(ReadVerse(kGenesis2v1, previous));
  EXPECT_EQ(previous, kGenesis2v1);
  ASSERT_EQ(player_.stretches.size(), 2u);
  EXPECT_TRUE(player_.stretches[0].file.endsWith("Av/Ge1.wav"));
  EXPECT_EQ(player_.stretches[0].from, Start(kGenesis1v31));
  EXPECT_EQ(player_.stretches[0].to, WaveLength(Audio() + "Av/Ge1.wav"))
      << "a chapter's last verse plays to the end";
  EXPECT_TRUE(player_.stretches[1].file.endsWith("Av/Ge2.wav"));
  EXPECT_EQ(player_.stretches[1].from, 0) << "the chapter's announcement is heard";
  EXPECT_EQ(player_.stretches[1].to, Start(kGenesis2v2));

  // Alone, 2:1 starts at its recorded start; the open chapter is reused.
  previous = -1;
  ASSERT_TRUE(ReadVerse(kGenesis2v1, previous));
  EXPECT_EQ(player_.stretches.back().from, Start(kGenesis2v1));
  // Without this the check above would prove nothing: a listed start of 0 would look the same as
  // reading on from the chapter before.
  EXPECT_GT(Start(kGenesis2v1), 0);
  EXPECT_EQ(player_.opened.size(), 2u);
  // Three verses were read, and each held the exit back while it played and released it
  // afterwards.
  EXPECT_EQ(exitStates_, (std::vector<bool>{false, true, false, true, false, true}));
  EXPECT_FALSE(IsAudioActive());
}

TEST_F(AudioBible, TheLastVerseOfTheBiblePlaysToTheEndOfItsRecording) {
  int32_t previous = -1;
  // No verse follows 31102, so no next start can end the stretch; its end has to come from the
  // length of the recording.
  ASSERT_TRUE(ReadVerse(kRevelation22v21, previous));
  ASSERT_EQ(player_.stretches.size(), 1u);
  EXPECT_TRUE(player_.stretches[0].file.endsWith("Av/Re22.wav"));
  EXPECT_EQ(player_.stretches[0].from, Start(kRevelation22v21));
  EXPECT_EQ(player_.stretches[0].to, WaveLength(Audio() + "Av/Re22.wav"));
  EXPECT_GT(player_.stretches[0].to, player_.stretches[0].from);
}

TEST_F(AudioBible, AnErrorWhilePlayingEndsThePlayAndLeavesTheProgramFreeToClose) {
  // One millisecond past the start of 1:2, so the playing begins and then breaks off instead of
  // failing at once.
  player_.failAt = Start(kGenesis1v1 + 1) + 1;
  int32_t previous = -1;
  EXPECT_FALSE(ReadVerse(kGenesis1v1 + 1, previous));
  EXPECT_FALSE(IsAudioActive());
  // The exit has to be released on the error path too, or the program could not be closed after a
  // failed verse.
  EXPECT_EQ(exitStates_, (std::vector<bool>{false, true}));
  EXPECT_TRUE(capture_.LogLines().join('|').contains("Audio: Error: Play; Playback failed"));
  EXPECT_EQ(capture_.BoxTexts(), QStringList{"The verse could not be played: Playback failed"})
      << "the reader is told why nothing is heard";

  // A chapter that cannot be opened is reported, and the next verse tries again.
  player_.failAt = -1;
  player_.failOpen = true;
  previous = -1;
  EXPECT_FALSE(ReadVerse(kGenesis2v2, previous));
  EXPECT_TRUE(
      capture_.LogLines().join('|').contains("Audio: Exception raised by MediaPlayer opening file: "));
  player_.failOpen = false;
  EXPECT_TRUE(ReadVerse(kGenesis2v2, previous));
  EXPECT_FALSE(IsAudioActive());
}

TEST_F(AudioBible, MissingPiecesAreReportedNotPlayed) {
  // A chapter without a recording.
  int32_t previous = -1;
  // Genesis 2 ends at 32 + 24 = 56, so 62 is Genesis 3:6, in a chapter the timing list does not
  // hold.
  EXPECT_FALSE(ReadVerse(kGenesis2v1 + 30, previous));
  EXPECT_TRUE(capture_.BoxTexts().join('|').contains("Audio:GetAudioFileName - Missing Audio File: <"));
  // An unreadable control file forgets the recording until it is searched again.
  ASSERT_TRUE(QFile::remove(Audio() + "Av.Ctl"));
  InitialAudio(false);
  EXPECT_FALSE(IsAudioBiblePresent());
  ASSERT_TRUE(
      QFile::copy(TestSupport::SourceDir() + "/tests/study/data/AudioBible/Av.txt", Audio() + "Av.Ctl"));
  // The search goes by the name of the control file and does not mind that this one is an
  // unconverted timing list. Removing it after the search leaves a recording that is registered
  // but cannot be read.
  InitialAudio(false);
  ASSERT_TRUE(QFile::remove(Audio() + "Av.Ctl"));
  EXPECT_FALSE(ReadVerse(kGenesis1v1, previous));
  EXPECT_TRUE(capture_.LogLines().join('|').contains("Audio:ReadVerse Unable to open Audio Control Path <"));
  EXPECT_FALSE(IsAudioBiblePresent());
  // Holds for both refused verses: neither got as far as playing a stretch.
  EXPECT_TRUE(player_.stretches.empty());
}

// A control file cut short (a copy broken off, a damaged medium) holds no
// timings for most verses: read as it is, the verses would pass in silence
// as if they had been heard. It is reported as unreadable instead.
TEST_F(AudioBible, AControlFileCutShortIsReportedNotReadInSilence) {
  QFile control(Audio() + "Av.Ctl");
  ASSERT_TRUE(control.open(QIODevice::ReadWrite));
  // Of 62206 bytes 100 are left, so the file still exists and opens, and only its length gives the
  // damage away.
  ASSERT_TRUE(control.resize(100));
  control.close();
  InitialAudio(false);
  // The search does not notice the damage; it comes to light when a verse is read.
  ASSERT_TRUE(IsAudioBiblePresent());
  int32_t previous = -1;
  EXPECT_FALSE(ReadVerse(kGenesis1v1 + 6, previous));
  EXPECT_TRUE(player_.stretches.empty());
  EXPECT_TRUE(capture_.LogLines().join('|').contains("Audio:ReadVerse Audio Control File damaged <" +
                                                     Audio() + "Av.Ctl>"))
      << capture_.LogLines().join('|').toStdString();
  ASSERT_EQ(capture_.BoxTexts().size(), 1);
  EXPECT_TRUE(capture_.BoxTexts()[0].startsWith("The verse could not be played: "))
      << capture_.BoxTexts()[0].toStdString();
  EXPECT_TRUE(capture_.BoxTexts()[0].contains(Audio() + "Av.Ctl"));
  EXPECT_FALSE(IsAudioBiblePresent()) << "forgotten until the recording is searched again";
}

// Reading continuously from 1:29 shows each verse while it is heard.
TEST_F(AudioBible, TheVerseShownFollowsTheSound) {
  TWindowServices listening;
  // The window reaches the audio through these services, so they are bound to the real functions
  // and the real reading loop is tested.
  listening.audioBibleEnabled = IsAudioBibleEnabled;
  listening.readVerse = ReadVerse;
  ScopedWindowServices services(listening);
  TMdiChild* window = Open(ctVSN, kGenesis1v29);
  ASSERT_NE(window, nullptr);
  ShowWindow(*window);
  ASSERT_EQ(window->CurrentVerse(), kGenesis1v29);
  // The verse heard at a position of the open chapter (the announcement
  // counts as its first verse).
  const auto heard = [this](const QString& file, int64_t position) {
    const bool first = file.endsWith("Ge1.wav");
    // The walk stops at the chapter's last verse. Past 1:31 the starts belong to another
    // recording, and past 2:25 (32 + 24 = 56) Start would throw.
    const int32_t last = first ? kGenesis1v31 : kGenesis2v1 + 24;
    int32_t verse = first ? kGenesis1v1 : kGenesis2v1;
    while (verse < last && Start(verse + 1) <= position) ++verse;
    return verse;
  };
  std::vector<std::pair<int32_t, int32_t>> seen;  // (heard, shown)
  player_.step = 100;
  player_.duringPlay = [&] {
    // The position just reached ends the stretch heard before it.
    seen.emplace_back(heard(player_.open, player_.position - 1), window->CurrentVerse());
    // Interrupting during 2:2 ends the reading there; otherwise it would try to read on.
    if (window->CurrentVerse() == kGenesis2v2) window->Audio.AudioInterrupt = true;
  };
  window->PopMenuStartReadingFromCurrentVerseClick(false);
  // With nothing recorded the loop below would pass without checking a single verse.
  ASSERT_FALSE(seen.empty());
  std::set<int32_t> shown;
  for (const auto& [heardVerse, shownVerse] : seen) {
    EXPECT_EQ(shownVerse, heardVerse);
    shown.insert(shownVerse);
  }
  EXPECT_EQ(shown, (std::set<int32_t>{29, 30, 31, 32, 33}));
  // One stretch for each of the verses 29 to 33, so the one at index 3 is 2:1.
  EXPECT_EQ(player_.stretches.size(), 5u);
  EXPECT_EQ(player_.stretches[3].from, 0) << "2:1 read on from 1:31";
  EXPECT_FALSE(window->Audio.ReadingAloud);
}

TEST_F(AudioBible, PronunciationsPlayEveryClipOfTheirEntry) {
  // Two entries for 3056 and one for 26: header, three entries, clips.
  QByteArray table;
  // Numbers are stored low byte first: 3056 is 0x0BF0 and is written as F0 0B.
  const auto put16 = [&](uint16_t value) { table.append(char(value & 0xFF)).append(char(value >> 8)); };
  put16(3);
  put16(7);
  // The clips follow in the order of the entries, without gaps: 4 bytes "AAAA", 3 bytes "BBB", 2
  // bytes "CC". The entry for 26 lies between the two for 3056, so playing both shows that the
  // search goes on past the first match.
  for (const auto& [number, length] :
       std::vector<std::pair<uint16_t, uint16_t>>{{3056, 4}, {26, 3}, {3056, 2}}) {
    put16(number);
    put16(length);
  }
  table +=
      "AAAA"
      "BBB"
      "CC";
  ASSERT_TRUE(TestSupport::WriteAll(Audio() + "Greek.Wds", table));
  InitialAudio(false);
  EXPECT_TRUE(IsAudioLexiconEnabled());
  EXPECT_TRUE(PronounceWord(0, 3056));
  EXPECT_EQ(player_.sounds, (std::vector<QByteArray>{"AAAA", "CC"}));
  // A number missing from the table is no error: the call succeeds and plays nothing, as the
  // unchanged count of sounds shows below.
  EXPECT_TRUE(PronounceWord(0, 1));
  EXPECT_TRUE(PronounceWord(1, 3056)) << "no Hebrew table: nothing to play";
  EXPECT_EQ(player_.sounds.size(), 2u);
  player_.failSound = true;
  EXPECT_FALSE(PronounceWord(0, 26));
  EXPECT_FALSE(IsAudioActive());
  EXPECT_EQ(exitStates_.back(), true);
}

TEST_F(AudioBible, TheRecordingIsFoundOnAMediumOnlyWhenScanningIsOnOrForced) {
  ASSERT_TRUE(QDir(Audio()).removeRecursively());
  QTemporaryDir medium;
  ASSERT_TRUE(QDir().mkpath(medium.path() + "/Audio"));
  // Written in the reverse of their sorted order; the list of files is expected sorted further
  // down.
  for (const char* name : {"Zz.Ctl", "Av.Ctl"})
    ASSERT_TRUE(TestSupport::WriteAll(medium.path() + "/Audio/" + name, "x"));
  int scans = 0;
  SetAudioMediumRoots([&] {
    ++scans;
    return QStringList{medium.path() + '/'};
  });
  SetIniRegistryReader([](const QString& key) -> std::optional<QString> {
    if (key == "ScanForAudioCD") return QString("0");
    return std::nullopt;
  });
  // Leave only the medium: the catalogue's audio module points at the old folder.
  EXPECT_EQ(FindAudioPath(false), QString());
  // With scanning off the roots are not even asked for, so no drive is touched.
  EXPECT_EQ(scans, 0);
  EXPECT_EQ(FindAudioPath(true), medium.path() + "/Audio/");
  EXPECT_EQ(scans, 1);
  SetIniRegistryReader(nullptr);
  QStringList files;
  InitialAudio(true);
  AudioBibleFiles(files);
  EXPECT_EQ(files, (QStringList{"Av.Ctl", "Zz.Ctl"}));
  ScopedCatalogueCursor cursor(BibleCtl.get());
  EXPECT_TRUE(BibleCtl->FindModule("AudioAv"));
  EXPECT_TRUE(BibleCtl->FindModule("AudioZz"));
}

TEST_F(AudioBible, ARecordingOnAMediumIsCopiedIntoTheSharedFolder) {
  QTemporaryDir medium;
  // Moving the folder, not copying it, leaves the shared folder without a recording, so what is
  // found there later must have been copied back.
  ASSERT_TRUE(QDir(Audio()).rename(Audio(), medium.path() + "/Audio"));
  SetAudioMediumRoots([&] { return QStringList{medium.path() + '/'}; });
  std::vector<std::pair<QString, QString>> written;
  AudioHooks().writeRegistry = [&](const QString& key, const QString& value) {
    written.emplace_back(key, value);
  };
  QStringList copied;
  ASSERT_TRUE(CopyAudioBibleToHardDrive([&](const QString& file) { copied << file; }));
  EXPECT_TRUE(QFileInfo::exists(Audio() + "Av/Re22.wav"));
  EXPECT_TRUE(QFileInfo::exists(Audio() + "Av.Ctl"));
  EXPECT_EQ(GetAudioPath(), Audio());
  // Once the recording is in the shared folder, the search of media is switched off, and nothing
  // else is written.
  EXPECT_EQ(written, (std::vector<std::pair<QString, QString>>{{"ScanForAudioCD", "0"}}));
  int32_t previous = -1;
  EXPECT_TRUE(ReadVerse(kGenesis2v1, previous));
  // The medium still holds the same file, so the full path is compared to show that the copy is
  // the one played.
  EXPECT_EQ(player_.stretches.back().file, Audio() + "Av/Ge2.wav");
  // Switching the audio Bible off forgets the recording.
  AudioBibleDisable();
  EXPECT_FALSE(IsAudioBiblePresent());
}

TEST_F(AudioBible, ItemRecordingsAreNamedByTheirNumber) {
  EXPECT_EQ(GetAudioFilenameForItem(12), "m00012");
  EXPECT_EQ(GetAudioPathForItem(VSN, 0, 12), QString()) << "only notes and topics carry recordings";
}

}  // namespace
