/*
 * Reads the installer's texts, finds which of their languages can be installed and puts the chosen
 * one into InstallMessages. LoadInstallMessageFile merges the text files of a folder into one list
 * of lines, made of blocks with a header and its texts. OfferedLanguages picks the usable headers
 * from that list, and ApplyInstallLanguage sets the options and has LoadInstallTexts copy the
 * block. The folder read last is remembered for the message about a damaged file.
 */
#include "install/Language.h"

#include "core/DLLMisc.h"
#include "core/IoLib.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"

#include <QFileInfo>

namespace {

constexpr int kTextCount = 35;
// One block is 36 lines, so a file with two languages must have 72 lines once its comments are
// gone.
constexpr int kBlockLines = kTextCount + 1;
constexpr int kTextSetupCaption = 13;
constexpr int kTextProductName = 14;

QString installTextsFolder;

QString DamagedEnding() {
  return QStringLiteral(" file. Each entry must have ") + QString::number(kTextCount) +
         QStringLiteral(" lines plus a header.");
}

// The comment-free lines of one file; false (reported) when it is damaged
// or cannot be loaded, or when it has the retired layout.
bool LoadSubfile(const QString& path, QStringList& lines) {
  if (!LoadFromFile(lines, path)) {
    SignalContinue(QStringLiteral("Language.LoadInstallMessageFile: ") + path +
                   QStringLiteral(" FAILED To Load"));
    return false;
  }
  StripComments(lines);
  // The retired layout numbered its header "00": it holds no texts we read.
  if (lines.size() > 1 && Token(lines[1], 1) == QLatin1String("00")) return false;
  // An empty file passes this test, since 0 leaves no remainder, and adds nothing to the merged
  // list.
  if (lines.size() % kBlockLines != 0) {
    SignalContinue(QStringLiteral("Language.ValidateMessageSubfile - Damaged ") + path + QLatin1Char(' ') +
                   FileCreationDateString(path) + DamagedEnding() + QStringLiteral(" Actual line count is ") +
                   QString::number(lines.size()));
    return false;
  }
  return true;
}

// Headers start in the first column and text lines with a blank; the whole block layout rests on
// this.
bool IsHeader(const QString& line) {
  return !line.isEmpty() && line[0] != QLatin1Char(' ');
}

}  // namespace

QString FormatLanguagePrefix(const QString& code) {
  if (code.isEmpty()) return code;
  return code.left(1).toUpper() + code.mid(1).toLower();
}

QStringList LoadInstallMessageFile(const QString& fileName) {
  const QFileInfo info(fileName);
  const QString folder = MakePath(info.absolutePath());
  installTextsFolder = folder;
  QStringList names;
  GetFileNames(folder + QStringLiteral("Install.*"), names);
  QStringList files;
  // The named file goes first. LoadInstallTexts takes the first header that fits, so its texts win
  // over the same language in another file.
  files << info.fileName();
  for (const QString& name : names) {
    // The named file also fits the mask and would otherwise be loaded twice; backups would bring
    // in old texts.
    if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0 || IsBackupFileName(name)) continue;
    if (QFileInfo(folder + name).isDir()) continue;
    files << name;
  }
  QStringList merged;
  for (const QString& name : files) {
    if (!File_Exists(folder + name)) continue;
    QStringList lines;
    if (LoadSubfile(folder + name, lines)) merged += lines;
  }
  return merged;
}

QString InstallTextsFolder() {
  return installTextsFolder;
}

// The target receives the merged lines of all the text files in the source's folder, without
// comments, so it is not a plain copy. When nothing could be loaded, no file is written.
bool CopyMessageFile(const QString& source, const QString& target) {
  const QStringList lines = LoadInstallMessageFile(source);
  return !lines.isEmpty() && SaveToFile(lines, target);
}

bool LanguageAvailable(const QString& code) {
  const QString lang = QStringLiteral("Lang") + code;
  return (!SPPath.isEmpty() && (File_Exists(SPPath + lang + QStringLiteral(".101")) ||
                                File_Exists(SPPath + lang + QStringLiteral(".801")))) ||
         (!HDPath.isEmpty() && File_Exists(HDPath + QStringLiteral("Messages.") + code));
}

// Trailing blanks are cut in the caller's own list, which is why it is passed by reference. The
// code is formatted only for the test; the entry keeps it as the header spells it.
std::vector<TInstallLanguage> OfferedLanguages(QStringList& lines) {
  std::vector<TInstallLanguage> languages;
  for (QString& line : lines) {
    while (line.endsWith(QLatin1Char(' '))) line.chop(1);
    if (!IsHeader(line)) continue;
    const QString code = FormatLanguagePrefix(Token(line, 1));
    if (!LanguageAvailable(code)) continue;
    languages.push_back({Token(line, 1), Token(line, 2), Token(line, 3)});
  }
  return languages;
}

// The language from the options goes before the user's, whatever their places in the list. An
// empty list gives -1, which must not be used as an index.
int DefaultLanguageIndex(const std::vector<TInstallLanguage>& languages, const QString& optionsLanguage,
                         const QString& userLanguage) {
  if (languages.empty()) return -1;
  const int count = static_cast<int>(languages.size());
  // The first entry is never matched: it is only the fallback.
  for (int i = 1; i < count; ++i) {
    if (languages[i].code.compare(optionsLanguage, Qt::CaseInsensitive) == 0) return i;
  }
  if (count > 1) {
    for (int i = 1; i < count; ++i) {
      if (languages[i].code == userLanguage) return i;
    }
  }
  return 0;
}

void LoadInstallTexts(const QStringList& lines, const QString& code) {
  if (installTextsFolder.isEmpty()) installTextsFolder = HDPath;
  // A first text that is filled means the texts are loaded, so a later call with another code
  // changes nothing.
  if (!InstallMessages[0].isEmpty()) return;
  qsizetype header = -1;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // Only the first three characters count, in any case: "Eng" finds a header starting with
    // "ENG".
    if (lines[i].left(3).compare(code.left(3), Qt::CaseInsensitive) == 0 && IsHeader(lines[i])) {
      header = i;
      break;
    }
  }
  if (header < 0) {
    InstallMessages[0].clear();
    return;
  }
  // The block is gathered here first, so a damaged one does not leave InstallMessages half
  // replaced. The loop relies on Signal not returning, because the line after the test reads
  // lines[at].
  std::array<QString, kTextCount> texts;
  for (int i = 0; i < kTextCount; ++i) {
    const qsizetype at = header + 1 + i;
    if (at >= lines.size() || !lines[at].startsWith(QLatin1Char(' '))) {
      Signal(QStringLiteral("Language:Loadmsg - Damaged ") + installTextsFolder +
             QStringLiteral("Install.Msg") + DamagedEnding() + QStringLiteral(" Reinstall the program."));
    }
    // The first four columns are not part of the text: " 07 Free" gives "Free".
    texts[static_cast<size_t>(i)] = lines[at].mid(4);
  }
  for (int i = 0; i < kTextCount; ++i)
    InstallMessages[static_cast<size_t>(i)] = texts[static_cast<size_t>(i)];
  ProductName = InstallMessages[kTextProductName].trimmed();
  InstallMessages[kTextSetupCaption] =
      InstallMessages[kTextProductName] + QLatin1Char(' ') + InstallMessages[kTextSetupCaption];
}

void ApplyInstallLanguage(const TInstallLanguage& language, bool severalOffered, const QStringList& lines) {
  LanguageDefaultVersion = language.version;
  if (severalOffered) Opt.standardFontChosen = true;
  // The language is set before the texts are loaded, since its formatted code is what they are
  // searched by.
  Opt.language = FormatLanguagePrefix(language.code);
  LoadInstallTexts(lines, Opt.language);
}

// The medium goes before the program folder; the result is empty when neither has the file.
QString InstallMessageFile() {
  if (!SPPath.isEmpty() && File_Exists(SPPath + QStringLiteral("Install.Msg"))) {
    return SPPath + QStringLiteral("Install.Msg");
  }
  if (!HDPath.isEmpty() && File_Exists(HDPath + QStringLiteral("Install.Msg"))) {
    return HDPath + QStringLiteral("Install.Msg");
  }
  return {};
}

bool LoadInstalledTexts() {
  if (HDPath.isEmpty() || !File_Exists(HDPath + QStringLiteral("Install.Msg"))) return false;
  try {
    const QStringList lines = LoadInstallMessageFile(HDPath + QStringLiteral("Install.Msg"));
    LoadInstallTexts(lines, Opt.language);
  } catch (const SystemError&) {
    return false;  // told and logged; the start goes on with the built-in texts
  }
  // LoadInstallTexts returns no result, so the first text shows whether the language was found.
  return !InstallMessages[0].isEmpty();
}
