/*
 * Gathers the machine's figures once, when the dialog is built, and shows them as fixed text;
 * reopening it gives fresh ones. The table kLines ties everything together: its order matches the
 * array of values and the lines of the form's message, and its names become the object names by
 * which ValueOf finds a value again. The two lines outside the table, the system and the screen,
 * are looked up by their own names.
 */
#include "install/WinInfo.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "core/Common.h"
#include "core/FormDefaults.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "platform/MemoryFigures.h"

namespace {

constexpr uint64_t kMegabyte = 1048576;

// The label's component name and the value beside it, in the order of the
// form's message lines.
struct TResourceLine {
  const char* label;
  const char* value;
};
// A new row needs a value at the same place in the constructor's array and a line at the same
// place in the message. The folder rows must stay at 7 to 11, which the constructor addresses by
// number.
constexpr TResourceLine kLines[] = {
    {"MemoryLoad", "MemoryLoadStatus"},
    {"TotalPhysicalMemory", "TotalPhysicalMemoryStatus"},
    {"AvailablePhysicalMemory", "AvailablePhysicalMemoryStatus"},
    {"TotalPageFile", "TotalPageFileStatus"},
    {"AvailablePageFile", "AvailablePageFileStatus"},
    {"TotalVirtualMemory", "TotalVirtualMemoryStatus"},
    {"AvailableVirtualMemory", "AvailableVirtualMemoryStatus"},
    {"ExecPathLab", "ExecPath"},
    {"DataPathLab", "DataPath"},
    {"SharedUserDataLab", "SharedUserData"},
    {"CdPathDirectoryLab", "CdPathDirectory"},
    {"AudioPathLab", "AudioPath"},
};

QString FolderLine(const QString& path, const QString& after = QString()) {
  // The extra text goes between the path and the free space, as in " /data/ <Startup.Log>  (1200
  // MB Free)".
  return QLatin1Char(' ') + path + after + FormatFreeDriveSpace(path);
}

// The system as the catalogue describes it, up to its first ";".
QString SystemDescription() {
  // Without a catalogue the description is empty and the line shows only the account type.
  if (!BibleCtl) return QString();
  return BibleCtl->GetSystemInfo().section(QLatin1Char(';'), 0, 0).trimmed();
}

}  // namespace

QString FormatMemorySize(uint64_t bytes) {
  // Adding one byte less than a megabyte rounds up: 1 byte gives 1 MB, exactly 1048576 bytes still
  // 1 MB, and 0 stays 0.
  return QString::number((bytes + kMegabyte - 1) / kMegabyte) + QStringLiteral(" MB");
}

QString FormatFreeDriveSpace(const QString& path) {
  // An empty path asks about the current folder's volume.
  const int32_t kilobytes = FreeHardDriveSpace(path.isEmpty() ? QStringLiteral(".") : path);
  // A negative figure shows as 0. Unlike the memory sizes this rounds down: 2047 kilobytes give 1
  // MB.
  return QStringLiteral("  (") + QString::number(std::max(0, kilobytes) / 1024) + QStringLiteral(" MB Free)");
}

TWindowsResources::TWindowsResources(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("Resources"));
  const Platform::MemoryFigures memory = Platform::GetMemoryFigures();
  // Twelve values in the order of kLines: seven memory figures, then five folders.
  const QString values[] = {
      QString::number(memory.memoryLoad) + QLatin1Char('%'),
      FormatMemorySize(memory.totalPhys),
      FormatMemorySize(memory.availPhys),
      FormatMemorySize(memory.totalPageFile),
      FormatMemorySize(memory.availPageFile),
      FormatMemorySize(memory.totalVirtual),
      FormatMemorySize(memory.availVirtual),
      FolderLine(HDPath),
      FolderLine(UDPath, QStringLiteral(" <Startup.Log>")),
      FolderLine(SDPath),
      FolderLine(CDPath),
      FolderLine(QString()),  // no audio Bible folder is known yet
  };

  auto* grid = new QGridLayout(this);
  // Selects the form's message; each GetMessage(0) below takes the next line, so the labels must
  // be made in table order.
  setWindowTitle(GetMessage(kFormWindowsResources));
  auto* system = new TStaticText(SystemDescription() + QLatin1Char(' ') + SysGetAccountType(), this);
  system->setObjectName(QStringLiteral("WinVer"));
  grid->addWidget(system, 0, 0, 1, 2);
  int row = 1;
  for (const TResourceLine& line : kLines) {
    auto* label = new TStaticText(GetMessage(0), this);
    label->setObjectName(QLatin1String(line.label));
    // Grid row 0 holds the system line, so row 1 shows values[0].
    auto* value = new TStaticText(values[row - 1], this);
    value->setObjectName(QLatin1String(line.value));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(label, row, 0);
    grid->addWidget(value, row, 1);
    ++row;
  }
  // Its message line follows those of the table, so it is fetched here, before the rest are
  // cleared, though the text is completed further down.
  auto* screen = new TStaticText(GetMessage(0), this);
  screen->setObjectName(QStringLiteral("ScreenSizeInfo"));
  ClearExcessMessageLines();
  cmdOk_ = DialogButton(this, "CmdOK", QStringLiteral("OK*"));
  cmdOk_->setDefault(true);
  grid->addWidget(screen, row++, 0, 1, 2);
  grid->addWidget(cmdOk_, row, 1, Qt::AlignRight);
  connect(cmdOk_, &QPushButton::clicked, this, &QWidget::close);

  SetFormDefaults(this);
  screen->setText(screen->text() + QLatin1Char(' ') + ScreenCharacteristicsText());
  // The five folder lines get a smaller font. The lookup relies on the object names given in the
  // loop above.
  for (int i = 7; i < 12; ++i) {
    auto* path = findChild<TStaticText*>(QLatin1String(kLines[i].value));
    QFont font = path->font();
    font.setPointSize(8);
    path->setFont(font);
  }
  const QScreen* display = QGuiApplication::primaryScreen();
  // With no display the two widths are equal, so the title stays as it is.
  const int screenWidth = display ? display->geometry().width() : ScreenWidth();
  // Only a disagreement is shown: 2560 against 1920 adds " <<Screen Width: 2560 1920".
  if (screenWidth != ScreenWidth()) {
    setWindowTitle(windowTitle() + QStringLiteral(" <<Screen Width: ") + QString::number(screenWidth) +
                   QLatin1Char(' ') + QString::number(ScreenWidth()));
  }
  // With an empty UDPath the file name would be relative to the current folder, hence the second
  // test.
  if (Userlevel(1) && !UDPath.isEmpty()) (void)WindowsFolders(UDPath + QStringLiteral("Folders.Txt"));
}

QString TWindowsResources::ValueOf(const QString& labelName) const {
  // These two have no separate label, so the name given is that of the text itself.
  if (labelName == QLatin1String("WinVer") || labelName == QLatin1String("ScreenSizeInfo")) {
    const auto* text = findChild<TStaticText*>(labelName);
    return text ? text->text() : QString();
  }
  for (const TResourceLine& line : kLines) {
    if (labelName != QLatin1String(line.label)) continue;
    const auto* value = findChild<TStaticText*>(QLatin1String(line.value));
    return value ? value->text() : QString();
  }
  // An unknown name gives an empty string, just as a value that was not found does.
  return QString();
}

void TWindowsResources::FormKeyDown(int& key, int shiftState) {
  // Enter and Esc both close; there is no help.
  VBFormKeyDown(cmdOk_, cmdOk_, nullptr, key, shiftState);
}
