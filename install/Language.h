#pragma once
// The installer texts and the setup language. "Install.Msg" (and companion
// files "Install.*" of the same folder) ship the installer texts of every
// language in blocks of 36 lines:
//
//   header   code version "display name"   (begins with a non-blank: the
//            three-letter language code, the abbreviation of that language's
//            default Bible, the name shown in the language list)
//   35 lines " NNN text"                   (a blank, three uninterpreted
//            characters, the text from the fifth character on)
//
// Comments are stripped by the message files' rules first. A companion file
// whose line count is not a multiple of 36 is reported and skipped (never
// deleted: it may be on a medium, and the user may want it back). The
// texts of the chosen language fill InstallMessages (core/QelTypes.h) and
// set ProductName. GUI thread only.

#include <QString>
#include <QStringList>
#include <vector>

// One language the setup offers.
struct TInstallLanguage {
  QString code;         // token 1 of the header, as written
  QString version;      // token 2: the default Bible's abbreviation
  QString displayName;  // token 3
};

// "ENG" -> "Eng".
QString FormatLanguagePrefix(const QString& code);

// The merged, comment-free lines of `fileName` and its companions (the
// folder's files "Install.*" sorted by name, `fileName` first, backup names
// skipped). Records the file's folder as the installer-texts folder. Damage
// is reported ("Language.ValidateMessageSubfile - Damaged ...") and the
// file skipped; an unloadable file is reported ("Language.
// LoadInstallMessageFile: <path> FAILED To Load").
QStringList LoadInstallMessageFile(const QString& fileName);

// The folder the installer texts were last loaded from (with delimiter);
// empty before a load.
QString InstallTextsFolder();

// Saves the merged lines of `source` and its companions as `target` (safe
// save). False when nothing could be loaded or the save failed.
[[nodiscard]] bool CopyMessageFile(const QString& source, const QString& target);

// A language can be chosen when the medium holds its language archive
// (SPPath + "Lang" + code + ".101" or ".801") or the program folder its
// message file (HDPath + "Messages." + code).
bool LanguageAvailable(const QString& code);

// The languages of the merged lines that LanguageAvailable accepts, in file
// order. Trailing blanks are removed from `lines` on the way.
std::vector<TInstallLanguage> OfferedLanguages(QStringList& lines);

// The entry to select: the options' language among the entries from the
// second on (ignoring case), else, with more than one entry, the user's
// system language among those (exact case), else the first. -1 when the
// list is empty.
int DefaultLanguageIndex(const std::vector<TInstallLanguage>& languages, const QString& optionsLanguage,
                         const QString& userLanguage);

// Fills InstallMessages with the 35 texts of `code` (ignoring case) unless
// InstallMessages[0] is set already; ProductName := text 14 trimmed, text
// 13 := text 14 + " " + text 13. A code with no block clears text 0. A
// block that is short or holds a line not beginning with a blank raises
// "Language:Loadmsg - Damaged <folder>Install.Msg file. ..." (the file is
// kept).
void LoadInstallTexts(const QStringList& lines, const QString& code);

// Applies the chosen language: LanguageDefaultVersion, the options'
// language code (and, when the user had a choice, marks the standard font
// as the user's own), then LoadInstallTexts.
void ApplyInstallLanguage(const TInstallLanguage& language, bool severalOffered, const QStringList& lines);

// The installer texts file the setup uses: SPPath + "Install.Msg" when it
// exists, else HDPath + "Install.Msg"; empty when neither exists.
QString InstallMessageFile();

// For the normal start: loads the installer texts of the options' language
// from the program folder's "Install.Msg" when there is one. False when
// the file is missing, damaged (told) or holds no such language.
bool LoadInstalledTexts();
