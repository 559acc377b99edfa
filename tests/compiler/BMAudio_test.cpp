/*
 * Checks the tool that turns a list of verse start times into an audio control file of 16-bit
 * values in milliseconds. A table test covers the time parser alone. The fixture tests write or
 * point at a list, run the tool through its dialog entry points, then compare the control file on
 * disk and the messages in Tools.Err. Absolute verse n is found at index n - 1 of the unscrambled
 * values.
 */
#include "compiler/BMAudio.h"

#include <QFile>

#include "study/AudioControlFileFormat.h"
#include "study/DLLCrypt.h"
#include "tests/compiler/ToolsFixture.h"
#include "tests/modules/EngineFixture.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(AudioTimes, TimesReadAsMinutesSecondsAndFraction) {
  // A number with no colon counts as minutes, so "3.25" is 180000 + 250. Digits past the third
  // decimal are dropped, and a second colon is skipped, so "1:2:3" reads as 1:23, or 83000. Empty
  // text gives 0, while -1 marks text that is refused.
  const std::pair<const char*, int64_t> cases[] = {
      {"0:03.5", 3500},  {"1:02", 62000}, {"3.25", 180250}, {"0:00.123456", 123}, {":7", 7000},
      {"0:03.05", 3050}, {"", 0},         {"0:0x", -1},     {"-1:00", -1},        {"1:2:3", 83000},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(ConvertTimeToMilliSeconds(QString::fromLatin1(text)), expected) << text;
}

// Absolute verses of the standard versification.
constexpr int32_t kGenesis1v1 = 1;
constexpr int32_t kGenesis2v1 = 32;
constexpr int32_t kRevelation22v21 = 31102;

class AudioTimingTool : public ToolsFixture {
 protected:
  void SetUp() override {
    ToolsFixture::SetUp();
    // A fatal failure inside the helper returns only from the helper; this wrapper makes SetUp
    // stop as well.
    ASSERT_NO_FATAL_FAILURE(EngineFixture::TEngineScope::AddCompiledKjv());
    InitialBMAudio();
  }
  // Runs the tool over the lines; the lines it logged to Tools.Err.
  QStringList Run(const QStringList& lines) {
    // An ASSERT macro needs a function returning void, so a failed write is recorded here and the
    // run goes on.
    EXPECT_TRUE(TestSupport::WriteAll(Path("times.txt"), lines.join('\n').toUtf8()));
    tools_->FormInit(kToolCreateAudioControlFile, -1, false);
    tools_->SourcePath = Path("times.txt");
    tools_->DestinationPath = Path("Av.Ctl");
    tools_->CmdOKClick();
    QStringList errors;
    for (const QString& line : UserFile("Tools.Err")) errors << WithoutTime(line);
    return errors;
  }
  // Being a member, the scope exists before SetUp adds the module and lasts until after TearDown.
  EngineFixture::TEngineScope engine_;
};

TEST_F(AudioTimingTool, ChaptersStartAgainAndTheFileHoldsEachVersesStretch) {
  const QStringList errors = Run({"Ge 1:1 0:03.5", "Ge 1:2 0:07", "", "Ge 1:3 0:09.25", "Ge 2:1 0:02",
                                  "Ge 2:2 0:06.5", "Re 22:1 0:03", "Re 22:21 0:04"});
  const QByteArray bytes = TestSupport::ReadAll(Path("Av.Ctl"));
  // The size must hold before the reads below, which index without a bounds check.
  ASSERT_EQ(bytes.size(), AudioControlFileFormat::kFileBytes) << errors.join('|').toStdString();
  EXPECT_EQ(qFromLittleEndian<int16_t>(bytes.constData()), 3500) << "Genesis 1:1 is stored plain";
  const std::vector<int16_t> values = UnscrambleControlValues(bytes);
  EXPECT_EQ(values[kGenesis1v1 - 1], 3500);
  EXPECT_EQ(values[kGenesis1v1], 3500);
  // Each value is the time since the previous verse of the chapter: 9250 - 7000 = 2250.
  EXPECT_EQ(values[kGenesis1v1 + 1], 2250);
  EXPECT_EQ(values[kGenesis1v1 + 2], 0) << "an untimed verse";
  EXPECT_EQ(values[kGenesis2v1 - 1], 2000) << "chapter 2 starts again at 0";
  EXPECT_EQ(values[kGenesis2v1], 4500);
  EXPECT_EQ(values[kRevelation22v21 - 1], 1000) << "the time since Revelation 22:1";
  EXPECT_EQ(values[kRevelation22v21], 0);
}

TEST_F(AudioTimingTool, ProblemsAreLoggedAndLeaveNoFile) {
  // With a file already in place, its absence afterwards shows that the failed run removed it.
  ASSERT_TRUE(TestSupport::WriteAll(Path("Av.Ctl"), "an old file"));
  const QStringList errors = Run({"Ge 1:1 0:03", "Ge 1:2 0:05", "Ge 1:2 0:06", "Ge 1:3 0:04", "Xyz 1:1 0:01",
                                  "Ge 1:4 0:0x", "Ge 1:5 1:00", "Ge 1:6"});
  EXPECT_FALSE(QFile::exists(Path("Av.Ctl")));
  const QStringList expected = {"Sequence Error in times at: Ge 1:2",
                                "Timing sequence error at reference: Ge 1:3",
                                "Invalid Verse Reference: Xyz 1:1",
                                "Invalid Timing Offset: 0:0x",
                                "Verse Time > 32 seconds at reference: Ge 1:5",
                                "Invalid Timing Offset: "};
  for (const QString& line : expected)
    EXPECT_TRUE(errors.contains(line)) << line.toStdString() << " in " << errors.join('|').toStdString();
}

TEST_F(AudioTimingTool, AMissingListIsReported) {
  // Run is not used here because it would create the list.
  tools_->FormInit(kToolCreateAudioControlFile, -1, false);
  tools_->SourcePath = Path("none.txt");
  tools_->DestinationPath = Path("Av.Ctl");
  tools_->CmdOKClick();
  QStringList lines;
  for (const QString& line : UserFile("Tools.Err")) lines << WithoutTime(line);
  EXPECT_TRUE(lines.contains("Unabled to open file: " + Path("none.txt"))) << lines.join('|').toStdString();
  EXPECT_FALSE(QFile::exists(Path("Av.Ctl")));
}

// An empty destination box gives the source as the control file: the
// timing list is kept and the run fails with a reason.
TEST_F(AudioTimingTool, AControlFileThatIsTheListKeepsTheList) {
  const QByteArray list = "Ge 1:1 0:03.5\nGe 1:2 0:07\n";
  ASSERT_TRUE(TestSupport::WriteAll(Path("times.txt"), list));
  tools_->FormInit(kToolCreateAudioControlFile, -1, false);
  tools_->SourcePath = Path("times.txt");
  tools_->DestinationPath.clear();
  tools_->CmdOKClick();
  EXPECT_EQ(TestSupport::ReadAll(Path("times.txt")), list);
  QStringList lines;
  for (const QString& line : UserFile("Tools.Err")) lines << WithoutTime(line);
  EXPECT_TRUE(lines.contains("The control file would replace its timing list: " + Path("times.txt")))
      << lines.join('|').toStdString();
}

}  // namespace
