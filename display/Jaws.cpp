/*
 * Finds two screen readers by their desktop windows, keeps control files for one of them up to
 * date, and tidies RTF lines before they are read aloud. InitialJaws lists the windows once and
 * records the class and title it really found in two shared identities. JawsSettingsDirectories
 * later searches by exactly that identity, so detection has to run first when the reader's window
 * differs from the starting values. SetupJawsClasses then writes the generated text into each
 * settings folder whose file differs.
 */
#include "display/Jaws.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <iterator>
#include <optional>

#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "display/PrntRTF.h"
#include "platform/TopLevelWindows.h"

namespace {

// The 40 pairs "program window class=JAWS class" in the order JAWS reads
// them.
struct TJawsClass {
  const char* program;
  const char* jaws;
};
// The order goes into the control file, and SetupJawsClasses compares whole files, so moving an
// entry causes existing files to be rewritten.
constexpr TJawsClass kJawsClasses[] = {
    {"TButton", "Button"},
    {"TCheckBox", "CheckBox"},
    {"TCheckListBox", "ExtendedSelectListBox"},
    {"TColorDialog", "Dialog"},
    {"TComboBox", "ComboBox"},
    {"TDirectoryListBox", "ListBox"},
    {"TDriveComboBox", "ComboBox"},
    {"TEdit", "Edit"},
    {"TFileListBox", "ListBox"},
    {"TFilterComboBox", "ComboBox"},
    {"TFindDialog", "Dialog"},
    {"TFontDialog", "Dialog"},
    {"TGroupBox", "GroupBox"},
    {"THeaderControl", "HeaderBar"},
    {"TLabel", "Static"},
    {"TListBox", "ListBox"},
    {"TListView", "ListView"},
    {"TMaskEdit", "Edit"},
    {"TMemo", "Edit"},
    {"TOpenDialog", "Dialog"},
    {"TOpenPictureDialog", "Dialog"},
    {"TPageControl", "TabControl"},
    {"TPrintDialog", "Dialog"},
    {"TPrinterSetupDialog", "Dialog"},
    {"TRadioButton", "RadioButton"},
    {"TRadioGroup", "GroupBox"},
    {"TReplaceDialog", "Dialog"},
    {"TRichEdit", "Edit"},
    {"TSaveDialog", "Dialog"},
    {"TSavePictureDialog", "Dialog"},
    {"TScrollBar", "ScrollBar"},
    {"TSpeedButton", "Button"},
    {"TStaticText", "Static"},
    {"TStatusBar", "StatusBar"},
    {"TTabControl", "TabControl"},
    {"TTabSheet", "TabControl"},
    {"TToolBar", "ToolBar"},
    {"TTrackBar", "Slider"},
    {"TTreeView", "TreeView"},
    {"TUpDown", "SpinBox"},
};

// A window showing this file (an editor, a debugger) names it in its
// caption; it is never the screen reader.
QString SourceFileName() {
  return QFileInfo(QStringLiteral(__FILE__)).fileName();
}

// Window classes are compared without regard to case; on X11 the class is
// "instance.class" and either part names the program.
bool ClassMatches(const QString& windowClass, const QString& wanted) {
  if (windowClass.compare(wanted, Qt::CaseInsensitive) == 0) return true;
  // Only the first dot splits the name: "app.Main.Win" is compared as "app" and as "Main.Win".
  const qsizetype dot = windowClass.indexOf(QLatin1Char('.'));
  return dot >= 0 && (windowClass.left(dot).compare(wanted, Qt::CaseInsensitive) == 0 ||
                      windowClass.mid(dot + 1).compare(wanted, Qt::CaseInsensitive) == 0);
}

using TWindows = std::vector<Platform::TopLevelWindow>;

// The class is matched loosely, but the caption must be equal, including case. The first match is
// returned as a copy, so it stays valid when the list was a temporary.
std::optional<Platform::TopLevelWindow> FindWindow(const TWindows& windows, const QString& className,
                                                   const QString& title) {
  for (const Platform::TopLevelWindow& window : windows) {
    if (ClassMatches(window.className, className) && window.caption == title) return window;
  }
  return std::nullopt;
}

// The sub-folders of a folder, by name.
QStringList SubFolders(const QString& folder) {
  // A folder that does not exist gives an empty list, so callers can loop without checking first.
  return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

// Returns the one shared, changeable identity. Detection overwrites it, and later searches use
// what was found.
TScreenReaderIdentity& JawsIdentity() {
  static TScreenReaderIdentity identity{QStringLiteral("JFWUI2"), QStringLiteral("JAWS")};
  return identity;
}

TScreenReaderIdentity& WindowEyesIdentity() {
  static TScreenReaderIdentity identity{QStringLiteral("GWMExternalControl"),
                                        QStringLiteral("External Control")};
  return identity;
}

namespace {

// Tries the exact identity first, then any window whose class or caption contains the title. A
// loose match is written back: title "JAWS" and a window captioned "Jaws Home" leave that window's
// class and full caption in the parameters, so an exact search finds it next time. On False both
// stay unchanged.
bool DetectIn(const TWindows& windows, QString& className, QString& title) {
  if (FindWindow(windows, className, title)) return true;
  // The source file's name itself contains "Jaws", so an editor showing it would otherwise pass
  // the loose test.
  const QString source = SourceFileName();
  for (const Platform::TopLevelWindow& window : windows) {
    const QString text = window.className + QLatin1Char(' ') + window.caption;
    if (text.contains(title, Qt::CaseInsensitive) && !text.contains(source, Qt::CaseInsensitive)) {
      className = window.className;
      title = window.caption;
      return true;
    }
  }
  return false;
}

}  // namespace

bool InitialScreenReader(int /*flag*/, QString& className, QString& title) {
  return DetectIn(Platform::TopLevelWindows().List(), className, title);
}

void InitialJaws(int /*flag*/) {
  // The desktop's windows are listed once for both readers.
  const TWindows windows = Platform::TopLevelWindows().List();
  TScreenReaderIdentity& jaws = JawsIdentity();
  TScreenReaderIdentity& windowEyes = WindowEyesIdentity();
  // The identities are passed by reference, so this also updates what JawsSettingsDirectories will
  // search for.
  const bool jawsFound = DetectIn(windows, jaws.className, jaws.title);
  const bool windowEyesFound = DetectIn(windows, windowEyes.className, windowEyes.title);
  SetScreenReadersDetected(jawsFound, windowEyesFound, false);
}

// SetupJawsClasses compares this text line by line with the files on disk, so a change here leads
// to every differing file being written again. The first pair gives the line "TButton=Button".
QStringList BuildJawsControlFile() {
  QStringList lines{QStringLiteral("[WindowClasses]")};
  for (const TJawsClass& pair : kJawsClasses) {
    lines << QLatin1String(pair.program) + QLatin1Char('=') + QLatin1String(pair.jaws);
  }
  lines << QStringLiteral("[RichEdit and Edit Control Options]") << QStringLiteral("UseOSM=0")
        << QStringLiteral("[Braille]") << QStringLiteral("UseOSMForEdit=0") << QStringLiteral("[OSM]")
        << QStringLiteral("IncludeGraphics=1");
  return lines;
}

QString GetProcessNameFromWnd(uint64_t window) {
  const TWindows windows = Platform::TopLevelWindows().List();
  // The handle is checked against the current windows, so one that has closed gives an empty
  // string and ProgramPath is not asked.
  const bool exists = std::any_of(windows.begin(), windows.end(),
                                  [window](const Platform::TopLevelWindow& w) { return w.handle == window; });
  return exists ? Platform::TopLevelWindows().ProgramPath(window) : QString();
}

QStringList JawsSettingsDirectories() {
  const TScreenReaderIdentity& jaws = JawsIdentity();
  const std::optional<Platform::TopLevelWindow> window =
      FindWindow(Platform::TopLevelWindows().List(), jaws.className, jaws.title);
  // Without a running reader there are no folders, so SetupJawsClasses writes nothing.
  if (!window) return {};
  QStringList folders;
  const QString appData = GetShellFolder(26);
  // With an empty path or a bare "/", the search would start from a place that is not a user's
  // data folder.
  if (!appData.isEmpty() && appData != QLatin1String("/")) {
    const QString root = appData + QStringLiteral("Freedom Scientific/Jaws/");
    for (const QString& version : SubFolders(root)) {
      const QString settings = root + version + QStringLiteral("/Settings/");
      if (!Directory_Exists(settings)) continue;
      // One folder per version and language: version V with language L gives a path ending in
      // "V/Settings/L/".
      for (const QString& language : SubFolders(settings)) folders << settings + language + QLatin1Char('/');
    }
  }
  // The second source is the Settings folder beside the reader's program file, added to the user
  // folders and not used in their place.
  const QString program = GetProcessNameFromWnd(window->handle);
  if (!program.isEmpty()) {
    const QString settings = MakePath(QFileInfo(program).absolutePath()) + QStringLiteral("Settings/");
    for (const QString& folder : SubFolders(settings)) {
      if (folder.toLower() != QLatin1String("mrgtemp")) folders << settings + folder + QLatin1Char('/');
    }
  }
  // Puts folders from both sources into one order regardless of case.
  std::sort(folders.begin(), folders.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return folders;
}

// True means at least one file was written. False covers both "everything was current" and "no
// write succeeded"; failures are reported one by one.
bool SetupJawsClasses(const QString& programName) {
  const QStringList text = BuildJawsControlFile();
  bool written = false;
  for (const QString& folder : JawsSettingsDirectories()) {
    const QString file = folder + programName + QStringLiteral(".Jcf");
    QStringList present;
    // Only a file that loads and is identical is skipped; a missing one is created.
    if (LoadFromFileEx(present, file) && present == text) continue;
    if (SaveToFile(text, file, false)) {
      StartupLog(QStringLiteral("Jaws.SetupJawsClasses: Updated Jaws Control file: ") + file);
      written = true;
    } else {
      // The loop goes on, so one write-protected folder does not keep the others from being
      // updated.
      SignalContinue(QStringLiteral("Jaws.SetupJawsClasses: Unable to update Jaws Control file: ") + file);
    }
  }
  return written;
}

bool MoveQelControlKeyOverrides(const QString& programName, const QString& folder) {
  const QStringList files = QDir(folder).entryList({programName + QStringLiteral(".*")},
                                                   QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  const bool jaws = IsJawsScreenReader();
  bool copied = true;
  for (const QString& name : files) {
    // With the reader running, files move to the program folder. Otherwise nothing is copied, and
    // each name found is deleted from both folders.
    if (jaws) {
      if (!FileCopy(folder + name, HDPath + name)) {
        // After the first failure, later files are still copied but their originals stay. If b
        // fails among a, b and c, a is moved, b stays, and c ends up in both places.
        copied = false;
      } else if (copied) {
        (void)FileDelete(folder + name);
      }
    } else {
      (void)FileDelete(HDPath + name);
      (void)FileDelete(folder + name);
    }
  }
  // Also True when no file matched or the reader is not running.
  return copied;
}

void PrepareRTFTextForScreenReader(QStringList& lines) {
  static const QString kParagraph = QStringLiteral("\\par ");
  for (qsizetype i = lines.size() - 1; i >= 0; --i) {
    QString& line = lines[i];
    // Applies to lines of any length and takes off one closing mark; such a line is not checked
    // for an opening mark.
    if (line.endsWith(kParagraph)) {
      line.chop(kParagraph.size());
      continue;
    }
    // Lines of 100 characters or more keep an opening mark.
    if (line.size() >= 100) continue;
    // A paragraph that opens with a paragraph mark would be read as an
    // empty line first; the mark goes with the delimiter it consumed (a
    // "\par" followed by another control word keeps that word whole).
    const QString prepared = PrepareRtfLine(line);
    int pos = 0;
    TRtfToken token;
    if (!GetToken(prepared, pos, token)) continue;
    // The whole token is compared, so "\pard" is not mistaken for "\par".
    if (QStringView(prepared).mid(token.start, token.length) == QLatin1String("\\par")) line.remove(0, pos);
  }
}

void SetBlinkingCursorRate() {}
