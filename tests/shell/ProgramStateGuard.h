#pragma once
// For tests that run the program's own start: the program-wide state the
// start sets (the five paths, the options, what the message file and the
// user's configuration say, the verse limits of the user level, the fonts,
// the title, the current folder) is put back when the guard goes. The
// program sets it once for the life of its process; a test process starts
// many workstations, and the tests after one must not see its temporary
// folders (gone with it) or its choices.

#include <QApplication>
#include <QDir>
#include <QFont>

#include <array>
#include <vector>

#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "shell/Multinst.h"
#include "tests/shell/ShellFixture.h"

namespace TestSupport {

class ScopedProgramState {
 public:
  ScopedProgramState() = default;
  ~ScopedProgramState() {
    // The start moved the current folder into the program folder, which
    // goes with the test's temporary folder.
    QDir::setCurrent(current_);
    SPPath = paths_[0];
    CDPath = paths_[1];
    HDPath = paths_[2];
    SDPath = paths_[3];
    UDPath = paths_[4];
    Opt = options_;
    DefaultVersion = defaultVersion_;
    DisplayFlags = displayFlags_;
    CurrentVerseList = currentVerseList_;
    UserVerseList = userVerseList_;
    ReconfigureAtShutdown = reconfigure_;
    LanguageDefaultVersion = languageDefaultVersion_;
    CDPathCount = cdPathCount_;
    CDGroupFolders = cdGroupFolders_;
    PrintVerseLimit = verseLimits_[0];
    ExportVerseLimit = verseLimits_[1];
    ExportFlagsLimit = verseLimits_[2];
    MapsModuleAbbreviation = mapsModule_;
    WebHelpBaseAddress = webHelpAddress_;
    AskWebHelp = askWebHelp_;
    UseWebHelp = useWebHelp_;
    configuration_.Restore();
    SystemVariableFont = variableFont_;
    SystemFixedFont = fixedFont_;
    DefaultFontNames = defaultFontNames_;
    QApplication::setFont(applicationFont_);
    ApplicationTitle = applicationTitle_;
  }
  ScopedProgramState(const ScopedProgramState&) = delete;
  ScopedProgramState& operator=(const ScopedProgramState&) = delete;

 private:
  const QString current_ = QDir::currentPath();
  const std::array<QString, 5> paths_{SPPath, CDPath, HDPath, SDPath, UDPath};
  const TOpt options_ = Opt;
  const TNotePtr defaultVersion_ = DefaultVersion;
  const uint8_t displayFlags_ = DisplayFlags;
  const TVerseListArray currentVerseList_ = CurrentVerseList;
  const TVerseListArray userVerseList_ = UserVerseList;
  const bool reconfigure_ = ReconfigureAtShutdown;
  const QString languageDefaultVersion_ = LanguageDefaultVersion;
  const int32_t cdPathCount_ = CDPathCount;
  const std::array<QString, 11> cdGroupFolders_ = CDGroupFolders;
  const std::array<int32_t, 3> verseLimits_{PrintVerseLimit, ExportVerseLimit, ExportFlagsLimit};
  const QString mapsModule_ = MapsModuleAbbreviation;
  const QString webHelpAddress_ = WebHelpBaseAddress;
  const bool askWebHelp_ = AskWebHelp;
  const bool useWebHelp_ = UseWebHelp;
  const SavedConfigurationFlags configuration_;
  const QString variableFont_ = SystemVariableFont;
  const QString fixedFont_ = SystemFixedFont;
  const std::array<QString, 13> defaultFontNames_ = DefaultFontNames;
  const QFont applicationFont_ = QApplication::font();
  const QString applicationTitle_ = ApplicationTitle;
};

}  // namespace TestSupport
