/*
 * Finds the folder of a recorded Bible, keeps it with its timings in one process-wide state, and
 * plays verses, lexicon clips and whole sound files through the current media player.
 * FindAudioPath drops what was cached and picks a folder, and its callers store the result in the
 * state. ReadVerse then loads the timing table if needed, names and opens the chapter file, turns
 * the timings into a stretch and plays it, in that order, because each step uses what the one
 * before left behind. The windows are reached only through hooks, and an unset hook is skipped.
 */
#include "study/Audio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QtEndian>

#include "core/Common.h"
#include "core/IoLib.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/BibleCtlFormat.h"
#include "modules/BibleDat.h"
#include "modules/BibleFil.h"
#include "modules/DLLCalls.h"
#include "platform/MediaPlayer.h"
#include "platform/Seams.h"
#include "study/AudioControlFileFormat.h"
#include "study/DLLCrypt.h"

namespace {

namespace Fmt = AudioControlFileFormat;

TAudioHooks hooks;
// Must stay below hooks: statics of one file are built in the order they are written, and these
// entries take its members.
const TSeamDeclaration hookSeams[] = {
    {"Audio.hooks setExitEnabled", hooks.setExitEnabled},
    {"Audio.hooks hideFloatingWindows", hooks.hideFloatingWindows},
    {"Audio.hooks writeRegistry", hooks.writeRegistry},
};
std::function<QStringList()> mediumRoots;
const TSeamDeclaration rootsSeam("Audio.mediumRoots", mediumRoots, TSeamUse::TestsOnly);

const QString kOldLayoutFolder = QStringLiteral("Vocaro/Resource/Bible/");
const QString kAuthor = QStringLiteral("Lumvera Bible Society");

// What the searches find and the players use. The path and controlName belong together: a new
// folder needs its own control file name, or ControlFilePath points to a file that is not there.
struct TAudioState {
  QString path;         // with a trailing "/", empty when none
  QString controlName;  // "Av.Ctl"
  std::vector<int16_t> durations;
  // Set back to -1 whenever the recording may have changed, which makes LoadDurations read the
  // control file again.
  int32_t tableBible = -1;  // -1: the table is not loaded
  // The chapter file the player holds, empty when none; OpenChapter compares against it to avoid
  // opening the same file twice.
  QString openFile;
  bool playing = false;
  std::optional<TPronunciationTable> greek;
  std::optional<TPronunciationTable> hebrew;
  // The last item recording asked for.
  struct {
    // The first three fields are the key of the kept answer. An empty answer is kept too, so
    // valid, not the answer, tells whether anything is stored.
    uint8_t noteType = ntUndefined;
    int32_t module = -1;
    int32_t item = -1;
    QString answer;
    bool valid = false;
  } item;
};
TAudioState audio;

// An empty folder stays empty, since adding the delimiter would turn "none" into the root "/".
QString WithDelimiter(const QString& folder) {
  return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The empty folder is turned away first because QDir takes an empty path as the current directory.
// The order ignores case, and GetAudioControlFileName relies on it when it takes the first name.
QStringList ControlFiles(const QString& folder) {
  if (folder.isEmpty()) return {};
  QDir dir(folder);
  QStringList names =
      dir.entryList({QStringLiteral("*.Ctl"), QStringLiteral("*.ctl"), QStringLiteral("*.CTL")}, QDir::Files,
                    QDir::Name | QDir::IgnoreCase);
  names.removeDuplicates();
  return names;
}

// The folder of the registered audio module, empty when none.
QString RegisteredAudioFolder() {
  if (!BibleCtl) return QString();
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (!BibleCtl->FindModuleType(ADB, 0)) return QString();
  return WithDelimiter(BibleCtl->GetModulePath());
}

QStringList MediumRoots() {
  // A function that is set replaces the mounted volumes completely; nothing is merged.
  if (mediumRoots) return mediumRoots();
  QStringList roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (volume.isValid() && volume.isReady()) roots << WithDelimiter(volume.rootPath());
  }
  return roots;
}

// A table that cannot be read becomes nullopt, which leaves that language without clips but does
// not affect the verses.
void LoadPronunciationTables(const QString& folder) {
  audio.greek = ReadPronunciationTable(folder + QStringLiteral("Greek.Wds"));
  audio.hebrew = ReadPronunciationTable(folder + QStringLiteral("Hebrew.Wds"));
}

// Playing: the flag set and Exit disabled for the scope, whatever happens.
class ScopedPlaying {
 public:
  // The destructor does the clearing, so an early return cannot leave Exit disabled. Scopes must
  // not be nested: the inner one would clear the flag while the outer still plays. That is why
  // PronounceWord holds one and PronounceLexiconWord does not.
  ScopedPlaying() {
    audio.playing = true;
    if (hooks.setExitEnabled) hooks.setExitEnabled(false);
  }
  ~ScopedPlaying() {
    audio.playing = false;
    if (hooks.setExitEnabled) hooks.setExitEnabled(true);
  }
  ScopedPlaying(const ScopedPlaying&) = delete;
  ScopedPlaying& operator=(const ScopedPlaying&) = delete;
};

void HideFloating() {
  if (hooks.hideFloatingWindows) hooks.hideFloatingWindows();
}

Platform::MediaPlayer* Player() {
  return Platform::CurrentMediaPlayer();
}

// In the new layout the control file lies beside the recording; in the old one it comes from the
// shared data folder, where FindAudioPath has checked for it.
QString ControlFilePath() {
  return (IsNewAudioFormat() ? audio.path : SDPath) + audio.controlName;
}

// The durations of the control file, read on the first verse played.
bool LoadDurations() {
  if (audio.tableBible >= 0) return true;
  const QString file = ControlFilePath();
  QFile in(file);
  if (audio.path.isEmpty() || !in.open(QIODevice::ReadOnly)) {
    StartupLog(QStringLiteral("Audio:ReadVerse Unable to open Audio Control Path <") + file +
               QStringLiteral(">"));
    // With the path gone, IsAudioBiblePresent turns False and later verses fail here as well,
    // until a new search sets a folder.
    audio.path.clear();
    return false;
  }
  const QByteArray bytes = in.readAll();
  // A file cut short holds no timings for most verses: they would pass in
  // silence as if they had been heard.
  if (bytes.size() < Fmt::kFileBytes) {
    StartupLog(QStringLiteral("Audio:ReadVerse Audio Control File damaged <") + file + QStringLiteral(">"));
    (void)MessageBox(
        QStringLiteral("The verse could not be played: the timing file of the recording is damaged <") +
            file + QStringLiteral(">"),
        mtWarning, 0, QStringLiteral("Audio Bible"));
    audio.path.clear();
    return false;
  }
  audio.durations = UnscrambleControlValues(bytes);
  audio.tableBible = DefaultVersion;
  return true;
}

// An index outside the table counts as 0 ms, so callers may sum without checking bounds.
int16_t Duration(int32_t k) {
  return k >= 0 && static_cast<size_t>(k) < audio.durations.size() ? audio.durations[static_cast<size_t>(k)]
                                                                   : 0;
}

struct TChapterOf {
  int32_t book = 0;     // from 1
  int32_t chapter = 0;  // from 1
};
TChapterOf ChapterOf(int32_t verse) {
  return {ReferenceToBookNumber(VSN, DefaultVersion, verse),
          ReferenceToChapterNumber(VSN, DefaultVersion, verse)};
}

// The old layout's name of a book: the first word of its name, 8
// characters at most, with the medium's own spellings.
QString OldLayoutBookWord(int32_t book) {
  // Book 1 is row 0. The special spellings are compared after the cut to 8 characters: "Leviticus"
  // becomes "Leviticu" and then "levitic", "Philippians" becomes "Philippi" and then "philipp".
  const std::vector<TBookCtl>& rows = BibleCanon().rows;
  if (book < 1 || static_cast<size_t>(book) > rows.size()) return QString();
  QString word = rows[static_cast<size_t>(book - 1)].name.section(QLatin1Char(' '), 0, 0).left(8);
  if (word == QLatin1String("Leviticu")) word = QStringLiteral("levitic");
  if (word == QLatin1String("Psalms")) word = QStringLiteral("psalm");
  if (word == QLatin1String("Philippi")) word = QStringLiteral("philipp");
  return word;
}

// The caller must have made sure that a player exists, as ReadVerse does. Verses of one chapter
// read in a row reuse the open file.
bool OpenChapter(const QString& file) {
  Platform::MediaPlayer* player = Player();
  if (file.compare(audio.openFile, Qt::CaseInsensitive) == 0) return true;
  player->Close();
  audio.openFile = file;
  if (!player->Open(file)) {
    StartupLog(QStringLiteral("Audio: Exception raised by MediaPlayer opening file: ") + file);
    (void)CheckFunction(QStringLiteral("Open"));
    // Forgotten again, or the next verse of this chapter would take the failed file for an open
    // one.
    audio.openFile.clear();
    return false;
  }
  return true;
}

}  // namespace

TAudioHooks& AudioHooks() {
  return hooks;
}

// An empty function brings back the search of the mounted volumes.
void SetAudioMediumRoots(std::function<QStringList()> roots) {
  mediumRoots = std::move(roots);
}

// ---- Pronunciation tables ------------------------------------------------------------------

std::optional<TPronunciationTable> ReadPronunciationTable(const QString& file) {
  // Both sizes are checked before anything is decoded, so a file cut short gives no table instead
  // of a partial one. The count has 16 bits, and the products are taken in 64 bits.
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray header = in.read(Fmt::kTableHeaderBytes);
  if (header.size() < Fmt::kTableHeaderBytes) return std::nullopt;
  const uint16_t count = qFromLittleEndian<uint16_t>(header.constData() + Fmt::kTableCountOffset);
  TPronunciationTable table;
  table.secondWord = qFromLittleEndian<uint16_t>(header.constData() + Fmt::kTableSecondWordOffset);
  const QByteArray entries = in.read(int64_t{count} * Fmt::kTableEntryBytes);
  if (entries.size() < int64_t{count} * Fmt::kTableEntryBytes) return std::nullopt;
  for (int32_t i = 0; i < count; ++i) {
    const char* entry = entries.constData() + int64_t{i} * Fmt::kTableEntryBytes;
    table.entries.push_back({qFromLittleEndian<int16_t>(entry + Fmt::kEntryNumberOffset),
                             qFromLittleEndian<uint16_t>(entry + Fmt::kEntryLengthOffset)});
  }
  return table;
}

// The file stores only lengths, so the offset must grow by every entry, matching or not. With the
// clips starting at h and entries (5, 100), (7, 50), (5, 30), number 5 gives (h, 100) and (h +
// 150, 30).
std::vector<std::pair<int64_t, int64_t>> PronunciationClips(const TPronunciationTable& table,
                                                            int32_t number) {
  std::vector<std::pair<int64_t, int64_t>> clips;
  int64_t offset = Fmt::TableClipsOffset(static_cast<int32_t>(table.entries.size()));
  for (const TPronunciationEntry& entry : table.entries) {
    if (entry.number == number) clips.emplace_back(offset, entry.length);
    offset += entry.length;
  }
  return clips;
}

// ---- Finding and registering -------------------------------------------------------------

void InitialAudio(bool forceScan) {
  // Where audio cannot play, the path is left as it was; the rest of the state is reset in either
  // case.
  if (AudioCanPlay()) audio.path = FindAudioPath(forceScan);
  audio.tableBible = -1;
  audio.openFile.clear();
  audio.playing = false;
}

// Returns the folder for the caller to store; only the volume scan sets audio.path itself. The
// caches are cleared before the first return, so a failed search leaves no timings or tables of an
// earlier recording.
QString FindAudioPath(bool forceScan) {
  audio.durations.clear();
  audio.tableBible = -1;
  audio.greek.reset();
  audio.hebrew.reset();
  audio.openFile.clear();
  audio.item.valid = false;
  // Where nothing plays, a recording found would only be offered in vain.
  if (!AudioCanPlay()) return QString();
  QString result;
  QString candidate = RegisteredAudioFolder();
  if (candidate.isEmpty() && !SDPath.isEmpty()) candidate = SDPath + QStringLiteral("Audio/");
  if (!candidate.isEmpty()) {
    audio.controlName = GetAudioControlFileName(candidate);
    // The existence check is needed because GetAudioControlFileName answers "Av.Ctl" even for a
    // folder without control files.
    if (QFileInfo::exists(candidate + audio.controlName)) result = candidate;
  }
  if (result.isEmpty()) {
    // This return also skips the old layout below, so that one is looked for only when scanning is
    // on or forced.
    if (!forceScan && !StrToBool(IniRegistryRead(QStringLiteral("ScanForAudioCD")))) return QString();
    for (const QString& root : MediumRoots()) {
      const QString folder = root + QStringLiteral("Audio/");
      if (ControlFiles(folder).isEmpty()) continue;
      result = folder;
      audio.controlName = GetAudioControlFileName(folder);
      // Set before the call because InstallAudioBible reads the folder from the state.
      audio.path = result;
      InstallAudioBible();
      break;
    }
  }
  if (result.isEmpty() && !SDPath.isEmpty() && QFileInfo::exists(SDPath + QStringLiteral("Av.Ctl"))) {
    for (const QString& root : MediumRoots()) {
      if (!QFileInfo::exists(root + kOldLayoutFolder + QStringLiteral("Genesis.001"))) continue;
      result = root + kOldLayoutFolder;
      audio.controlName = QStringLiteral("Av.Ctl");
      break;
    }
  }
  if (!result.isEmpty()) LoadPronunciationTables(result);
  return result;
}

QString GetAudioControlFileName(const QString& folder) {
  const QStringList names = ControlFiles(folder);
  return names.isEmpty() ? QStringLiteral("Av.Ctl") : names.first();
}

void AudioBibleFiles(QStringList& list) {
  list = ControlFiles(audio.path);
}

void InstallAudioBible() {
  if (audio.path.isEmpty() || !BibleCtl) return;
  for (const QString& control : ControlFiles(audio.path)) {
    // "Av.Ctl" is registered as "AudioAv"; several control files in one folder give several
    // modules.
    const QString name = QStringLiteral("Audio") + QFileInfo(control).completeBaseName();
    if (!BibleCtl->AddModuleWithNoteType(name, ADB)) {
      // Registered before (found on a medium, or deleted from the disk):
      // the entry moves to this folder and is available again.
      if (BibleCtl->FindModule(name)) {
        BibleCtl->SetModulePath(audio.path);
        BibleCtl->SetModuleHeader(BibleCtlFormat::kHeaderAvailable);
      }
      BibleCtl->EndAccess();
      continue;
    }
    BibleCtl->SetModuleCode(mcAudio);
    BibleCtl->SetModulePath(audio.path);
    BibleCtl->SetModuleDBCode(BibleCtlFormat::kDbVirtual);
    BibleCtl->SetModuleTitle(name + QStringLiteral(" Audio Lumvera Bible"));
    BibleCtl->SetModuleAuthor(kAuthor);
    // The date look-up moves the cursor: the entry is found again after it.
    const QString date = BibleCtl->GetModuleLastAccessDate(ADB, 0);
    if (BibleCtl->FindModule(name)) BibleCtl->SetModuleDate(date);
    BibleCtl->EndAccess();
    StartupLog(QStringLiteral("  Dummy-2: Module Added to Bible.Win ") + name);
  }
}

// InstallAudioBible reports nothing, so the catalogue is asked again to learn whether the entry
// was made.
bool RegisterAudioBibleOnDisk() {
  if (!IsAudioBibleOnHardDrive() || IsAudioBibleEnabled()) return false;
  InstallAudioBible();
  return IsAudioBibleEnabled();
}

// The catalogue entry stays, so IsAudioBibleEnabled can still be True. Playing stops because
// LoadDurations fails on the empty path, and it gets that far only with the table marked as not
// loaded.
void AudioBibleDisable() {
  audio.path.clear();
  audio.tableBible = -1;
}

void AudioBibleStartupLog() {
  StartupLog(IsAudioBibleEnabled() ? QStringLiteral("Audio: Audio Path: ") + audio.path
                                   : QStringLiteral("Audio: Audio Not Enabled"));
  StartupLog(IsAudioLexiconEnabled() ? QStringLiteral("Audio: Audio Lexicons Present")
                                     : QStringLiteral("Audio: Audio Lexicons Not Present"));
}

// Judged by the text of the path alone. An empty path is not the new format, which is how copying
// and deleting turn away when no recording is known.
bool IsNewAudioFormat() {
  return audio.path.contains(QLatin1String("Audio"), Qt::CaseInsensitive);
}

// Asks the catalogue, whereas IsAudioBiblePresent looks at the found folder; either can be True
// without the other.
bool IsAudioBibleEnabled() {
  if (!BibleCtl) return false;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  return BibleCtl->FindModuleType(ADB, 0);
}

bool IsAudioBiblePresent() {
  return !audio.path.isEmpty();
}

// A recording copied to the disk lies in the shared data folder; one in the
// program or user data folder is on the disk too.
bool IsAudioBibleOnHardDrive() {
  return IsAudioBiblePresent() &&
         (IsOnHardDrive(audio.path) || IsOnSharedHardDrive(audio.path) || IsOnUserHardDrive(audio.path));
}

bool IsAudioBibleOnCDDrive() {
  return IsAudioBiblePresent() && IsNewAudioFormat() && !IsAudioBibleOnHardDrive();
}

// A table that was read but has no entries counts as absent.
bool IsAudioLexiconEnabled() {
  const auto any = [](const std::optional<TPronunciationTable>& table) {
    return table && !table->entries.empty();
  };
  return IsAudioBibleEnabled() && (any(audio.greek) || any(audio.hebrew));
}

bool IsAudioDriversInstalled() {
  return Player() != nullptr;
}

bool IsAudioActive() {
  return audio.playing;
}

QString GetAudioPath() {
  return audio.path;
}

bool CopyAudioBibleToHardDrive(const std::function<void(const QString&)>& status) {
  audio.path = FindAudioPath(true);
  if (!IsNewAudioFormat()) {
    StartupLog(QStringLiteral("Audio: Path ") + audio.path + QStringLiteral(" Invalid Format"));
    return false;
  }
  const QString target = SDPath + QStringLiteral("Audio");
  StartupLog(QStringLiteral("Audio: Copying Audio Files from ") + audio.path + QStringLiteral(" to ") +
             target);
  const bool copied = DirectoryCopyTree(audio.path, target, status, QStringLiteral("*.*"));
  if (copied) {
    // Later unforced searches then no longer go through the volumes, as the copy is found by its
    // registration or in the shared data folder.
    if (hooks.writeRegistry) hooks.writeRegistry(QStringLiteral("ScanForAudioCD"), QStringLiteral("0"));
    // The path moves to the copy first, so that InstallAudioBible points the catalogue entries
    // there and not to the medium.
    audio.path = WithDelimiter(target);
    InstallAudioBible();
  } else {
    (void)DirectoryDeleteTree(target, true);
  }
  InitialAudio(false);
  for (const char* name : {"filechk.lst", "filechk.crc", "_CDRomCk.Exe", "_FileChk.Bat"})
    (void)FileDelete(audio.path + QLatin1String(name));
  return copied;
}

bool DeleteAudioBibleFromHardDrive() {
  bool deleted = false;
  if (IsNewAudioFormat()) {
    const QString folder = audio.path;
    // The trailing "/" is cut off for the recycle bin. The tree is deleted directly only when the
    // recycle bin refuses it.
    deleted = SendToRecycleBin(folder.chopped(1)) || DirectoryDeleteTree(folder, true);
    if (deleted && BibleCtl) {
      ScopedCatalogueCursor cursor(BibleCtl.get());
      if (BibleCtl->FindModuleType(ADB, 0)) BibleCtl->SetModuleHeader(2);
      ReconfigureAtShutdown = true;
    }
  }
  InitialAudio(false);
  return deleted;
}

// ---- Playing -------------------------------------------------------------------------------

QString GetAudioFileName(int32_t verse) {
  // With control file "Av.Ctl", abbreviation "Gen" and chapter 3, the new layout gives
  // "Av/Gen3.wav" below the recording's folder, then "Av/Gen3.mp3". The old one gives
  // "Genesis.003", then "Genesis.003.mp3". An empty result makes ReadVerse give up.
  const TChapterOf place = ChapterOf(verse);
  const std::vector<TBookCtl>& rows = BibleCanon().rows;
  if (place.book < 1 || static_cast<size_t>(place.book) > rows.size() || place.chapter < 1) return QString();
  QString first;
  QString second;
  if (IsNewAudioFormat()) {
    const QString base = audio.path + QFileInfo(audio.controlName).completeBaseName() + QLatin1Char('/') +
                         rows[static_cast<size_t>(place.book - 1)].abbreviation +
                         QString::number(place.chapter);
    first = base + QStringLiteral(".wav");
    second = base + QStringLiteral(".mp3");
  } else {
    first = audio.path + OldLayoutBookWord(place.book) + QLatin1Char('.') +
            QStringLiteral("%1").arg(place.chapter, 3, 10, QLatin1Char('0'));
    second = first + QStringLiteral(".mp3");
  }
  if (QFileInfo::exists(first)) return first;
  if (QFileInfo::exists(second)) return second;
  SignalContinue(QStringLiteral("Audio:GetAudioFileName - Missing Audio File: <") + first +
                 QStringLiteral("> or <") + second + QStringLiteral(">") +
                 QStringLiteral(" Audio Files not installed correctly or some files are missing.") +
                 QStringLiteral(" Uninstall and reinstall the program to correct the problem."));
  return QString();
}

// The chapter file must be open before this call, because the last verse of a chapter takes its
// end from the player's track length.
void GetStartStopTimeValues(int32_t verse, int32_t& previous, int64_t& from, int64_t& to) {
  const TChapterOf place = ChapterOf(verse);
  const int32_t inChapter = ReferenceToVerseNumber(VSN, DefaultVersion, verse);
  // A verse number below 1 is taken as 1, so that first cannot lie after the verse itself.
  const int32_t first = verse - std::max(inChapter, 1) + 1;
  // The comparison comes first and keeps the look-up from going past the last verse of the Bible.
  const bool hasSuccessor = verse < Fmt::kLastVerse && [&] {
    const TChapterOf next = ChapterOf(verse + 1);
    return next.book == place.book && next.chapter == place.chapter;
  }();
  from = 0;
  // Value k is the time from verse k to the next, but the value of a chapter's last verse is where
  // the next chapter's first verse starts in its own file. If a chapter opens with verse 32 and
  // values 31, 32 and 33 are 3000, 5000 and 7000, verse 33 runs from 8000 to 15000.
  for (int32_t k = first - 1; k <= verse - 1; ++k) from += Duration(k);
  if (hasSuccessor) {
    to = from + Duration(verse);
  } else {
    // The last verse of a chapter, and of the whole Bible, runs to the end
    // of its recording (value 31102 holds no time of its own).
    Platform::MediaPlayer* player = Player();
    to = from > 0 && player != nullptr ? player->TrackLength() : 0;
  }
  // Done after the end is computed, so only the start moves: in the example above, verse 32 read
  // after 31 plays 0 to 8000 instead of 3000 to 8000. A run that begins with previous at -1 starts
  // verse 1 at its own time.
  if (verse == previous + 1 && verse == first) from = 0;
  previous = verse;
}

// Failures before the times are computed leave previous unchanged; after that it holds this verse,
// even if playing fails.
bool ReadVerse(int32_t verse, int32_t& previous) {
  HideFloating();
  if (!IsAudioBibleEnabled()) return false;
  Platform::MediaPlayer* player = Player();
  if (player == nullptr) {
    StartupLog(QStringLiteral("Audio: Error: Play; No media player"));
    return false;
  }
  player->Stop();
  if (!LoadDurations()) return false;
  const QString file = GetAudioFileName(verse);
  if (file.isEmpty() || !OpenChapter(file)) return false;
  int64_t from = 0;
  int64_t to = 0;
  GetStartStopTimeValues(verse, previous, from, to);
  // A verse without a stretch plays nothing and counts as read, so a caller going through verses
  // sees no failure.
  if (from == to) return true;
  bool played = false;
  {
    // The inner block ends the playing state before the message box opens, so Exit is enabled
    // again while the box waits.
    ScopedPlaying playing;
    played = player->PlayStretch(from, to);
  }
  if (!played) {
    (void)CheckFunction(QStringLiteral("Play;"));
    (void)MessageBox(QStringLiteral("The verse could not be played: ") + player->ErrorText(), mtWarning, 0,
                     QStringLiteral("Audio Bible"));
  }
  HideFloating();
  return played;
}

bool PronounceWord(uint8_t language, int32_t entry) {
  // Other language codes count as success, without touching the player or the flag.
  if (language > 1) return true;
  const std::optional<TPronunciationTable>& table = language == 0 ? audio.greek : audio.hebrew;
  const QString file =
      audio.path + (language == 0 ? QStringLiteral("Greek.Wds") : QStringLiteral("Hebrew.Wds"));
  // One scope around all clips keeps the flag set between them.
  ScopedPlaying playing;
  bool all = true;
  if (table) {
    // The call stands left of the "&&", so the remaining clips still play after one has failed.
    for (const auto& [offset, length] : PronunciationClips(*table, entry))
      all = PronounceLexiconWord(file, offset, length) && all;
  }
  return all;
}

bool PronounceLexiconWord(const QString& file, int64_t offset, int64_t length) {
  HideFloating();
  QFile in(file);
  Platform::MediaPlayer* player = Player();
  bool played = false;
  if (player != nullptr && in.open(QIODevice::ReadOnly) && in.seek(offset)) {
    const QByteArray clip = in.read(length);
    player->Stop();
    // A read that ends early, at the end of the file, gives fewer bytes than asked; such a clip is
    // refused, not played in part.
    played = clip.size() == length && player->PlaySound(clip, true);
  }
  HideFloating();
  return played;
}

// A missing file has size 0 and then fails to open, so the answer is False.
bool SyncSoundPlayer(const QString& file) {
  return PronounceLexiconWord(file, 0, QFileInfo(file).size());
}

// IsAudioActive does not cover this sound: no ScopedPlaying is held, and the call returns while it
// may still play.
bool AsyncSoundPlayer(const QString& file) {
  HideFloating();
  QFile in(file);
  Platform::MediaPlayer* player = Player();
  bool started = false;
  if (player != nullptr && in.open(QIODevice::ReadOnly)) {
    player->Stop();
    started = player->PlaySound(in.readAll(), false);
  }
  HideFloating();
  return started;
}

bool CheckFunction(const QString& operation) {
  Platform::MediaPlayer* player = Player();
  // A missing player counts as an error too, so the result is True only when a player exists and
  // reports nothing.
  const QString error = player != nullptr ? player->ErrorText() : QStringLiteral("No media player");
  if (error.isEmpty()) return true;
  StartupLog(QStringLiteral("Audio: Error: ") + operation + QLatin1Char(' ') + error);
  return false;
}

// ---- Item recordings -----------------------------------------------------------------------

QString GetAudioFilenameForItem(int32_t item) {
  // Item 42 gives "m00042". Five digits are the least, not the most: 123456 gives "m123456".
  return QStringLiteral("m") + QStringLiteral("%1").arg(item, 5, 10, QLatin1Char('0'));
}

QString GetAudioPathForItem(uint8_t noteType, int32_t module, int32_t item) {
  // The kept answer is not checked against the disk. A file added later is seen only after another
  // item was asked for or FindAudioPath dropped the answer.
  if (audio.item.valid && audio.item.noteType == noteType && audio.item.module == module &&
      audio.item.item == item)
    return audio.item.answer;
  QString answer;
  if ((noteType == TPC || noteType == NTS) && BibleCtl) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (BibleCtl->FindModuleType(noteType, module)) {
      const QString base =
          WithDelimiter(BibleCtl->GetModuleNoteControlPath()) + GetAudioFilenameForItem(item);
      // Here ".mp3" comes before ".wav", the reverse of the chapter files in GetAudioFileName.
      if (QFileInfo::exists(base + QStringLiteral(".mp3"))) {
        answer = base + QStringLiteral(".mp3");
      } else if (QFileInfo::exists(base + QStringLiteral(".wav"))) {
        answer = base + QStringLiteral(".wav");
      }
    }
  }
  // Stored also when nothing was found or the note type carries no recordings, so repeated
  // questions about a silent item skip the catalogue and the disk.
  audio.item = {noteType, module, item, answer, true};
  return answer;
}

bool IsAudioPresentForItem(uint8_t noteType, int32_t module, int32_t item) {
  return !GetAudioPathForItem(noteType, module, item).isEmpty();
}
