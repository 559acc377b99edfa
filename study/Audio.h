#pragma once
// The audio Bible: a recorded Bible played verse by verse in step with the
// text, the Greek and Hebrew lexicon pronunciations, and the recordings that
// notes and topics modules may carry per item. The recording is a folder of
// chapter files with one control file saying where each verse starts in its
// chapter (doc/formats/AudioControlFile.md); a verse plays as the stretch
// from its start to the next verse's start through the installed media
// player (platform/MediaPlayer.h).
//
// Where the recording is: the registered audio module's folder, else the
// shared data folder's "Audio/"; when neither holds a control file, and the
// "ScanForAudioCD" setting is on or a scan is forced, the root of every
// mounted volume is searched for an "Audio" folder with a "*.Ctl" file,
// which is then registered as audio module(s) "Audio" + control file name.
// A recording in the old layout of a narrator's medium (a folder
// "Vocaro/Resource/Bible" holding "Genesis.001") is found last, with the
// shared data folder's control file; its chapter files are the book name's
// first word (8 characters at most) + "." + the chapter in 3 digits.
// Under Wine nothing is searched.
//
// Numbers are those of the default Bible (DefaultVersion). While a verse or
// a word plays, IsAudioActive is True and the main window's File > Exit is
// disabled (through the hook below); the flag is cleared and Exit enabled
// again however the play ends, and a play always ends (see MediaPlayer.h),
// so the program can always be closed. Process-wide state; GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// ---- Pronunciation tables --------------------------------------------------------------

struct TPronunciationEntry {
  int16_t number = 0;   // the lexicon entry (Strong's number)
  uint16_t length = 0;  // bytes of its clip
};
struct TPronunciationTable {
  uint16_t secondWord = 0;  // kept, not used
  std::vector<TPronunciationEntry> entries;
};
// The table of a "*.Wds" file; nullopt when it cannot be read or is shorter
// than its count says.
std::optional<TPronunciationTable> ReadPronunciationTable(const QString& file);
// Where the clips of an entry number lie in the file: (offset, length) of
// each entry with that number, in file order.
std::vector<std::pair<int64_t, int64_t>> PronunciationClips(const TPronunciationTable& table, int32_t number);

// ---- Finding and registering the recording -------------------------------------------------

// Searches the recording anew (see above) unless running under Wine; the
// control table is read again on the next verse, the open chapter file is
// forgotten and the playing flag cleared.
void InitialAudio(bool forceScan);
QString FindAudioPath(bool forceScan);
// The first "*.Ctl" of the folder in sorted order, "Av.Ctl" when none.
QString GetAudioControlFileName(const QString& folder);
// The sorted "*.Ctl" names of the recording's folder.
void AudioBibleFiles(QStringList& list);
// Registers every control file of the recording's folder as an audio module.
void InstallAudioBible();
// A recording on the disk that the catalogue does not know yet (put into
// the shared data folder since the catalogue was built) is registered, so
// that a start finds it without a rebuild; True when it was.
bool RegisterAudioBibleOnDisk();
// Forgets the recording (the configuration dialog switched it off).
void AudioBibleDisable();
// Writes the recording's state to the start-up log.
void AudioBibleStartupLog();

bool IsNewAudioFormat();
bool IsAudioBibleEnabled();  // an audio module is registered
bool IsAudioBiblePresent();  // the recording's folder is known
// On the disk: in the program, shared or user data folder.
bool IsAudioBibleOnHardDrive();
bool IsAudioBibleOnCDDrive();
bool IsAudioLexiconEnabled();
// The playback the recordings need is there: a media player is installed.
// (The system's codecs come with its media playback; there is no codec of
// our own to install.)
bool IsAudioDriversInstalled();
bool IsAudioActive();
QString GetAudioPath();

// Copies the found recording into the shared data folder's "Audio" and
// makes it the recording; False (a partial copy removed) on failure.
// `status` is told each file.
[[nodiscard]] bool CopyAudioBibleToHardDrive(const std::function<void(const QString&)>& status);
// Removes a copied recording (to the trash when it can); the audio module
// is marked as on an absent medium and the catalogue rebuilt at shutdown.
[[nodiscard]] bool DeleteAudioBibleFromHardDrive();

// ---- Playing -----------------------------------------------------------------------------

// The chapter file of a verse ("" with a message when it is missing).
QString GetAudioFileName(int32_t verse);
// Where the verse's stretch lies in its chapter file (ms). `previous` is
// the verse read before in this run (-1 none) and becomes `verse`: a verse
// that opens its chapter right after the verse before it starts at 0, so
// the chapter's announcement is heard too. The last verse of a chapter (and
// of the Bible) runs to the end of the recording.
void GetStartStopTimeValues(int32_t verse, int32_t& previous, int64_t& from, int64_t& to);
// Plays one verse and waits; False when it could not be played.
bool ReadVerse(int32_t verse, int32_t& previous);
// Plays the pronunciations of a lexicon entry (language 0 Greek, 1 Hebrew);
// True when every clip of the entry played (also when it has none).
bool PronounceWord(uint8_t language, int32_t entry);
bool PronounceLexiconWord(const QString& file, int64_t offset, int64_t length);
// A whole wave file, waited for.
bool SyncSoundPlayer(const QString& file);
// A whole wave file, not waited for; True when it started.
bool AsyncSoundPlayer(const QString& file);
// False with the player's error logged ("Audio: Error: " + operation) when
// the player reports one.
bool CheckFunction(const QString& operation);

// ---- Item recordings -------------------------------------------------------------------

// "m" and the item number in 5 digits.
QString GetAudioFilenameForItem(int32_t item);
// The recording of a notes or topics item (".mp3", else ".wav"), empty when
// none; the last answer is kept.
QString GetAudioPathForItem(uint8_t noteType, int32_t module, int32_t item);
bool IsAudioPresentForItem(uint8_t noteType, int32_t module, int32_t item);

// ---- What the windows provide -----------------------------------------------------------

struct TAudioHooks {
  // Enables or disables the main window's File > Exit.
  std::function<void(bool enabled)> setExitEnabled;
  // Hides the hover pop-ups.
  std::function<void()> hideFloatingWindows;
  // Writes a key of the [Registry] section of the user configuration.
  std::function<void(const QString& key, const QString& value)> writeRegistry;
};
TAudioHooks& AudioHooks();
// The roots searched for a recording medium; by default the mounted
// volumes (tests give their own folders).
void SetAudioMediumRoots(std::function<QStringList()> roots);
