#include "shell/Env.h"

#include <algorithm>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <exception>
#include <limits>
#include <optional>
#include <set>
#include <variant>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/KeyRtns.h"
#include "core/MailRtns.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/StartupStatus.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "core/WinSysGui.h"
#include "display/Jaws.h"
#include "display/MdiCTL.h"
#include "display/RichBoxModel.h"
#include "display/Tiling.h"
#include "modules/BibleCtl.h"
#include "modules/BibleFil.h"
#include "modules/Common.h"
#include "modules/DLLHT.h"
#include "platform/PathResolver.h"
#include "platform/Seams.h"
#include "platform/TerminationSignals.h"
#include "shell/Colours.h"
#include "shell/Custom.h"
#include "shell/Desktop.h"
#include "shell/MainMenu.h"
#include "shell/MdiForm.h"
#include "shell/MenuCommands.h"
#include "shell/ProjectorMode.h"
#include "shell/Resource.h"
#include "shell/StatusLine.h"
#include "shell/ToolBarArea.h"
#include "shell/WindowCommands.h"

namespace {

// The records of a desktop beyond the windows a load opens (or left when the
// program was asked to end during the load): not shown, and written back
// after the open windows, so that the desktop loses none of them.
std::vector<TDesktopWindowRecord>& UnopenedWindowRecords() {
  static std::vector<TDesktopWindowRecord> records;
  return records;
}

// The highest note pointer a desktop may name by number.
constexpr int32_t kLastNotePtr = 65535;

// A verse (0 numbers the text before the first), or the mark of the version
// the verses after it are shown in.
bool IsVerseListEntry(int32_t entry) {
  return entry >= 0 && entry <= kModuleSwitchBase + kLastNotePtr;
}

// The tool bar's standard buttons, which every desktop has.
constexpr int kStandardButtons = 12;
// The dialogs' remembered folders (FDefaultDirectory) the desktop keeps.
constexpr int kDefaultDirectorySlots = 5;

const std::array<const char*, 5> kFormIdNames = {"ctXRF", "ctSCH", "ctVSN", "ctNTS", "ctIMG"};

// The tiling modes by their lines; mode 4 alone has the keyword "Window=".
const std::array<const char*, 9> kTilingLines = {"",
                                                 "Windows=Cascade",
                                                 "Windows=Horizontal",
                                                 "Windows=Vertical",
                                                 "Window=VerticalHorizontal",
                                                 "Windows=QELStyle",
                                                 "Windows=SingleWindow",
                                                 "Windows=CustomCascade",
                                                 "Windows=Default"};

// The keyed lines of the format that belong to windows and dialogs with
// their own settings: accepted as they come.
const std::set<QString> kAcceptedKeywords = {
    QStringLiteral("QELVersion="),
    QStringLiteral("FunctionKey="),
    QStringLiteral("FunctionShortCut="),
    QStringLiteral("FunctionIcon="),
    QStringLiteral("FunctionHypertext="),
    QStringLiteral("FunctionHint="),
    QStringLiteral("SourcePath="),
    QStringLiteral("DestinationPath="),
    QStringLiteral("WorkingPath="),
    QStringLiteral("ControlPath="),
    QStringLiteral("ControlParm="),
    QStringLiteral("MdiCustomCascadeLeft="),
    QStringLiteral("MdiCustomCascadeWidth="),
    QStringLiteral("StandardFontCharSet="),
    QStringLiteral("FontCharSet="),
    QStringLiteral("FixedFontCharSet="),
    QStringLiteral("PrinterFixedFontCharSet="),
    QStringLiteral("PrinterFontCharSet="),
    QStringLiteral("EditorFontCharSet="),
    QStringLiteral("PersonalNotesFontCharSet="),
    QStringLiteral("FileName="),
    QStringLiteral("HelpId="),
    QStringLiteral("DoubleClick="),
    QStringLiteral("BasicEditor="),

};

// The flag lines of the format that this program accepts without a setting
// of its own to change.
const std::set<QString> kAcceptedFlags = {

    QStringLiteral("DefaultParagraphMode=T"), QStringLiteral("FloatingWindowLookup=F"),
    QStringLiteral("ProjectorMode=T"),

    QStringLiteral("ScreenReaderMode=Y"),     QStringLiteral("TranslateNotes=F"),

    QStringLiteral("WindowState=Maximized"),

};

// While a desktop's lines apply, another switch of desktops waits: the
// windows a load makes can run events of their own.
class TDesktopLoadingScope {
 public:
  TDesktopLoadingScope() : was_(IsDesktopLoading()) { SetDesktopLoading(true); }
  ~TDesktopLoadingScope() { SetDesktopLoading(was_); }
  TDesktopLoadingScope(const TDesktopLoadingScope&) = delete;
  TDesktopLoadingScope& operator=(const TDesktopLoadingScope&) = delete;

 private:
  bool was_;
};

[[noreturn]] void ConversionError(const QString& text) {
  Signal(QStringLiteral("Env: Invalid number <") + text + QStringLiteral(">"));
}

int32_t ParseNumber(const QString& text) {
  bool ok = false;
  const int32_t value = text.trimmed().toInt(&ok);
  if (!ok) ConversionError(text);
  return value;
}

// The present work area.
QRect WorkArea() {
  return QRect(ScreenLeft(), ScreenTop(), ScreenWidth(), ScreenHeight());
}

// The ratio of the present work area's width or height to the saved one.
// Kept as the two lengths, not as a whole percentage: a percentage cut to a
// whole number loses a little of every window at each change of screen, and
// a desktop taken between two screens day by day shrank with every trip.
struct TScale {
  int present = 1;
  int saved = 1;
};

// The value scaled, to the nearest pixel.
int Scaled(int value, TScale scale) {
  const int64_t product = static_cast<int64_t>(value) * scale.present;
  const int64_t half = scale.saved / 2;
  const int64_t scaled = (product >= 0 ? product + half : product - half) / scale.saved;
  return static_cast<int>(
      std::clamp<int64_t>(scaled, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool OneMonitor() {
  return QGuiApplication::screens().size() <= 1;
}

// The main window's edge on a single monitor, saved on a work area starting
// at `savedStart`: its place and size scale with the screen, as the text
// windows' do, so that a desktop keeps its arrangement on a screen of
// another size; one kept as saved left the text windows, scaled to the
// screen, cut to slivers by a main window that had not grown with them.
// (Several monitors keep the saved place: it may be on another of them.)
int OnPresentArea(int value, int savedStart, int presentStart, TScale scale) {
  return presentStart + Scaled(value - savedStart, scale);
}

// Bounds moved, and where larger cut, to lie wholly on the present work
// area.
QRect WithinWorkArea(QRect bounds) {
  const QRect area = WorkArea();
  bounds.setWidth(std::min(bounds.width(), area.width()));
  bounds.setHeight(std::min(bounds.height(), area.height()));
  bounds.moveLeft(std::clamp(bounds.left(), area.left(), area.left() + area.width() - bounds.width()));
  bounds.moveTop(std::clamp(bounds.top(), area.top(), area.top() + area.height() - bounds.height()));
  return bounds;
}

// The state of one load.
struct TLoadState {
  bool merge = false;
  TScale hFactor, vFactor;
  QRect savedArea;
  bool inRecord = false;
  TDesktopWindowRecord pending;
  int topicEntry = -1;  // the pending stack entry the topic lines fill
  bool lexiconLines = false;
  int mdiTop = 0, mdiLeft = 0, mdiWidth = 0;
  int defaultNotesIndex = 0;
  int button = -1;  // the tool bar button the last "FunctionKey=" line started
  // The windows made, with the caller numbers their records hold.
  std::vector<std::pair<QPointer<TMdiChild>, int32_t>> callers;
  // Window records read, and those kept without a window.
  int windowRecords = 0;
  int notOpened = 0;
  bool syncScrolling = false;  // "MdiSyncFlg=T" was read
  // A "WindowTabModule=" line was read: the selected Bibles and notes no
  // longer get a tab each, as they do from a desktop written before tabs.
  bool windowTabLines = false;
  QString path;  // the desktop's, for what the reader is told
  // The modules not installed that kept windows of this desktop closed.
  QStringList missingModules;
};

// What a line did to the load.
enum class TLineOutcome { NotMine, Applied, StopLoad };

// A line the load could not follow, shown to the reader in a box captioned
// with the desktop. The start may load its desktop twice: the reader is
// told once, repeats go to the log.
void TellIgnoredLine(const QString& path, const QString& text) {
  static QStringList told;
  const QString once = path + QLatin1Char('\n') + text;
  if (told.contains(once)) {
    StartupLog(QStringLiteral("Desktop <") + path + QStringLiteral(">: ") + text);
    return;
  }
  told << once;
  (void)MessageBox(text, mtWarning, 0, QStringLiteral("Desktop <") + path + QStringLiteral(">"));
}

// A colour line whose value is no set of colours keeps the colours there
// were (the defaults, as the load began) and is told like an unknown line.
TLineOutcome ReadColours(std::array<int32_t, kWindowClassCount>& colours, const TLoadState& state,
                         const QString& line, TLineOutcome applied) {
  QString value = line;
  QString notUnderstood;
  if (!EnvGetColours(colours, value, notUnderstood)) {
    TellIgnoredLine(state.path, QStringLiteral("Invalid colour \"") + notUnderstood +
                                    QStringLiteral("\"**\"") + line + QStringLiteral("\" (ignored)"));
  }
  return applied;
}

// The five lines of a tool bar button: "FunctionKey=" starts the next button
// and names its command; the other four apply to it. False for any other
// line.
bool ApplyToolBarLine(TMdiForm& main, TLoadState& state, const QString& keyword, const QString& value) {
  TToolBarArea& toolBar = *main.ToolBar();
  if (keyword == QLatin1String("FunctionKey=")) {
    ++state.button;
    toolBar.FormButtonAdd(state.button);
    TButtons& record = main.FButtons[static_cast<size_t>(state.button)];
    record.command = FunctionKeyNumber(value, main.MainMenu()->ButtonCommands());
    if (record.command == miUnknown) {
      (void)ErrMsgRtn(kErrorObsoleteToolBar, value);
      StartupLog(QStringLiteral("ENV: Obsolete Tool Bar Item: ") + value);
    }
    return true;
  }
  static const QStringList kButtonKeys = {
      QStringLiteral("FunctionShortCut="), QStringLiteral("FunctionIcon="),
      QStringLiteral("FunctionHypertext="), QStringLiteral("FunctionHint=")};
  if (!kButtonKeys.contains(keyword)) return false;
  if (state.button < 0) return true;  // before any button: nothing to apply it to
  const int index = state.button;
  TButtons& record = main.FButtons[static_cast<size_t>(index)];
  if (keyword == QLatin1String("FunctionShortCut=")) {
    record.shortCut = TextToShortCut(value);
    toolBar.FormButtonShortCutAdd(index);
  } else if (keyword == QLatin1String("FunctionHypertext=")) {
    record.hypertext = value.trimmed();
    if (!record.hypertext.isEmpty()) record.command = miHypertext;
  } else if (keyword == QLatin1String("FunctionHint=")) {
    record.hint = value.trimmed();
  } else {
    const QString name = value.isEmpty() ? ButtonKeyName(index) : value;
    if (name != record.iconName) {
      record.iconName = name.left(1).toUpper() + name.mid(1).toLower();
      record.iconKey.clear();
    }
  }
  return true;
}

// The lines of every button that has a command.
void SaveToolBar(const TMdiForm& main, QStringList& out) {
  for (const TButtons& record : main.FButtons) {
    if (record.command == miUndefined || record.command == miUnknown) continue;
    out << QStringLiteral("FunctionKey=") +
               (record.command == miHypertext ? QStringLiteral("0") : MenuItemName(record.command));
    out << QStringLiteral("FunctionShortCut=") + ShortCutToText(record.shortCut);
    out << QStringLiteral("FunctionIcon=") + record.iconName;
    out << QStringLiteral("FunctionHypertext=") + record.hypertext.trimmed();
    out << QStringLiteral("FunctionHint=") + record.hint.trimmed();
  }
}

// A custom-cascade line of the desktop, scaled to the present work area
// and stored for its class.
void ApplyCustomCascadeLine(const TLoadState& state, const QString& value) {
  uint8_t cascadeClass = 0;
  QRect rect;
  CustomCascadeReadValue(value, cascadeClass, rect);
  if (cascadeClass == 0) return;
  const int top = Scaled(ChildFormTopExternal(rect.top()), state.vFactor);
  const QRect scaled(Scaled(rect.left(), state.hFactor), ChildFormTopInternal(top),
                     Scaled(rect.width(), state.hFactor), Scaled(rect.height(), state.vFactor));
  CustomCascadeUpdate(nullptr, CustomCascadeWriteValue(cascadeClass, scaled));
}

// A stored custom-cascade line with the present font size of its class.
QString CascadeLineWithFontSize(const QString& line) {
  QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (uint8_t cascadeClass = 1; !fields.isEmpty() && !CustomCascadeID(cascadeClass).isEmpty();
       ++cascadeClass) {
    if (fields[0] != CustomCascadeID(cascadeClass)) continue;
    while (fields.size() < 6) fields << QStringLiteral("0");
    fields[5] = QString::number(Opt.windowFontSize[cascadeClass]);
  }
  return fields.join(QLatin1Char(' '));
}

// Buttons whose command this program no longer has: past the twelve
// standard ones they go; one of the twelve, or a desktop older than the
// present commands of the tool bar, brings back the standard tool bar.
void CheckObsoleteToolBar(TMdiForm& main, const QString& path) {
  bool standardObsolete = false;
  for (int index = static_cast<int>(main.FButtons.size()) - 1; index >= 0; --index) {
    TButtons& record = main.FButtons[static_cast<size_t>(index)];
    if (record.command != miUnknown) continue;
    if (index < kStandardButtons) {
      standardObsolete = true;
      continue;
    }
    // Only the last button can go; one between others becomes free.
    record.command = miUndefined;
    main.ToolBar()->FormButtonDelete(index);
  }
  if (!standardObsolete && FileCreationDate(path) >= QLatin1String("20000704")) return;
  (void)ErrMsgRtn(kErrorObsoleteToolBar, path);
  for (int index = static_cast<int>(main.FButtons.size()) - 1; index >= kStandardButtons; --index) {
    main.ToolBar()->FormButtonDelete(index);
  }
  main.ToolBar()->SetButtonDefaults();
}

void ApplyScreenWidth(TMdiForm& main, TLoadState& state, int width) {
  state.savedArea.setWidth(width);
  const QRect present = WorkArea();
  if (state.savedArea == present || state.savedArea.width() <= 0 || state.savedArea.height() <= 0) return;
  QRect bounds = SysGetWindowRect(&main);
  bounds.moveLeft(std::max(bounds.left(), present.left()));
  bounds.moveTop(std::max(bounds.top(), present.top()));
  state.hFactor = {present.width(), state.savedArea.width()};
  state.vFactor = {present.height(), state.savedArea.height()};
  main.FReferenceWidth = state.savedArea.width();
  main.FReferenceHeight = state.savedArea.height();
  const int width2 = Scaled(bounds.width(), state.hFactor);
  const int height2 = Scaled(bounds.height(), state.vFactor);
  bounds.setWidth(width2);
  bounds.setHeight(height2);
  // On one monitor the window stays whole on it; a window right of the
  // present work area's edge would otherwise get a width below nothing.
  SysSetWindowRect(&main, OneMonitor() ? WithinWorkArea(bounds) : bounds);
}

// ---- The key table -------------------------------------------------------------------
//
// Every setting of the desktop file outside the tool bar, the keyboard
// histories and the window records, in the order written. Most keep one
// value in one line: the table says where the value lives, how the load
// scales it, the values it may take and the value a load gives it before
// reading. The others (the screen and the main window's bounds, the
// defaults, colours, fonts, module lists, bookmarks and the user's verse
// list) name their own writer and reader in their row. The writer and the
// reader both go by this table, so each key is read and written in one
// place.

// A field of one of the main window's records, for a key to keep its value
// in: InEditor<&TEditorSettings::FEditorWidth> is main.FEditor.FEditorWidth.
template <typename T>
using TRecordField = T& (*)(TMdiForm&);
template <auto record, auto field>
auto& InRecord(TMdiForm& main) {
  return main.*record.*field;
}
using TEditorSettings = TMdiForm::TEditorSettings;
template <auto field>
constexpr auto InEditor = &InRecord<&TMdiForm::FEditor, field>;
template <auto field>
constexpr auto InPrinter = &InRecord<&TMdiForm::FPrinter, field>;
template <auto field>
constexpr auto InSearchDialog = &InRecord<&TMdiForm::FSearchDialog, field>;
template <auto field>
constexpr auto InTileSizes = &InRecord<&TMdiForm::FTileSizes, field>;

// Where a key keeps its value: a field of the main window, of one of its
// records or of the options.
using TKeyTarget =
    std::variant<int TMdiForm::*, bool TMdiForm::*, QString TMdiForm::*, QStringList TMdiForm::*,
                 TRecordField<int>, TRecordField<bool>, TRecordField<QString>, TRecordField<QStringList>,
                 int32_t TOpt::*, bool TOpt::*, QString TOpt::*>;

enum class TKeyForm : uint8_t {
  Number,  // "Key=" n, always written
  Text,    // "Key=" text, always written
  Flag,    // the whole line, written only when the target holds the flag's value
  List,    // "Key=" the lines joined by "\", always written; a load empties it first
  Lines,   // "Key=" one line per entry; a load empties the list, each line appends
  Named,   // "Key=" the name of the number (`names`), always written
  Own,     // rules of its own: `write` and `read`
};
enum class TKeyScale : uint8_t { None, Horizontal, Vertical };
// What a key does besides setting its target.
enum class TKeyRule : uint8_t {
  None,
  AtLeastOne,         // raised to 1
  NoteWidthFollows,   // the program-style notes width takes the same value
  CourierNew,         // "Courier" (exact) is read as "Courier New"
  WrittenWhenSet,     // a text written only when it is not empty
  UnknownNameIsZero,  // a name the key does not know reads as 0 (else the value stays)
};
// Where the writer puts the line: the file keeps the order older readers
// rely on (before the colours only what the early start-up load needs).
enum class TKeyGroup : uint8_t { Layout, Options, Printer, Editor };

struct TDesktopKey {
  const char* line;  // the keyword, or the whole line of a flag
  TKeyForm form;
  TKeyTarget target;
  TKeyGroup group;
  int flagValue = 0;                        // a flag: the value its line gives the target
  std::optional<int> reset = std::nullopt;  // numbers and flags; none: the target keeps its value
  TKeyScale scale = TKeyScale::None;
  int lowest = std::numeric_limits<int>::min();
  int highest = std::numeric_limits<int>::max();
  TKeyRule rule = TKeyRule::None;
  const std::vector<const char*>* names = nullptr;  // a named number: the name of each value
  // A key with rules of its own: the lines it writes (none: only older
  // desktops hold it), and what one line of it does as it is read.
  QStringList (*write)(TMdiForm& main, const QString& key) = nullptr;
  TLineOutcome (*read)(TMdiForm& main, TLoadState& state, const QString& line) = nullptr;
};

using TKeyWriter = QStringList (*)(TMdiForm& main, const QString& key);
using TKeyReader = TLineOutcome (*)(TMdiForm& main, TLoadState& state, const QString& line);

TDesktopKey OwnKey(const char* line, TKeyGroup group, TKeyWriter write, TKeyReader read) {
  TDesktopKey key{line, TKeyForm::Own, {}, group};
  key.write = write;
  key.read = read;
  return key;
}

// The pieces the own rules are made of.
QStringList Line(const QString& key, int value) {
  return {key + QString::number(value)};
}
QStringList Line(const QString& key, const QString& value) {
  return {key + value};
}
QStringList FlagLine(const QString& key, bool on) {
  return on ? QStringList{key} : QStringList{};
}
int32_t LineNumber(const QString& line) {
  QString value = line;
  return EnvNumber(value);
}
TLineOutcome Accepted(TMdiForm&, TLoadState&, const QString&) {
  return TLineOutcome::Applied;
}

// A font size of a damaged or hand-made desktop that no font dialog gives
// (none, or hundreds of points: menus of one giant letter that cannot be
// reached to put it right) costs its line, as a bad number does.
int32_t FontSizeOfLine(const QString& line) {
  const int32_t size = LineNumber(line);
  if (size < 1 || size > kTextSizeMaximum)
    Signal(QStringLiteral("Env: No font size <") + QString::number(size) + u'>');
  return size;
}

TLineOutcome ReadTiling(TMdiForm& main, TLoadState&, const QString& line) {
  for (int mode = 1; mode <= 8; ++mode) {
    if (line == QLatin1String(kTilingLines[static_cast<size_t>(mode)])) {
      SetWindowMode(main, mode);
      return TLineOutcome::Applied;
    }
  }
  return TLineOutcome::NotMine;
}

// The modules of one kind the desktop selects; a desktop without lexicon,
// topic or picture lines selects all of those.
template <uint8_t type>
QStringList WriteSelectedModules(TMdiForm&, const QString& key) {
  QStringList out;
  if (!BibleCtl) return out;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  TModuleHandle handle = -1;
  while (BibleCtl->GetNextModuleHandle(handle)) {
    if (BibleCtl->GetModuleSelectedDomain() && BibleCtl->GetModuleNoteType() == type)
      out << key + BibleCtl->GetModuleAbr();
  }
  return out;
}
template <uint8_t type>
TLineOutcome ReadSelectedModule(TMdiForm&, TLoadState& state, const QString& line) {
  QString value = line;
  (void)StrToNotePtr(type, value);
  if (type != VSN && type != NTS) state.lexiconLines = true;
  if ((type == VSN || type == NTS) && !state.windowTabLines && BibleCtl) {
    const QString module = GetModifier(line).trimmed();
    bool known = false;
    {
      ScopedCatalogueCursor cursor(BibleCtl.get());
      known = BibleCtl->FindModule(module);
    }
    if (known && !IsInstallationModule(module)) AddWindowTabModule(module, false);
  }
  return TLineOutcome::Applied;
}

TLineOutcome ReadDefaultModule(TMdiForm&, const QString& line, void (TBibleCtl::*set)(int32_t)) {
  QString value = line;
  const int32_t module = DefaultStrToNotePtr(TPC, value);
  if (module >= 0 && BibleCtl) (BibleCtl.get()->*set)(module);
  return TLineOutcome::Applied;
}

// Fonts and their sizes; the standard font's lines apply unless the reader
// has chosen it.
QString CourierNew(const QString& name) {
  return name == QLatin1String("Courier") ? QStringLiteral("Courier New") : name;
}

const std::vector<const char*> kBackupCompressionNames = {"On", "Off", "Internet"};
const std::vector<const char*> kPrinterOutputNames = {"WindowsPrinter", "Clipboard", "File"};

const std::vector<TDesktopKey>& DesktopKeys() {
  using F = TKeyForm;
  using G = TKeyGroup;
  using S = TKeyScale;
  using R = TKeyRule;
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  static const std::vector<TDesktopKey> keys = {
      OwnKey(
          "RunNumber=", G::Layout,
          [](TMdiForm& main, const QString& key) { return Line(key, ++main.FRunNumber); }, Accepted),
      OwnKey(
          "DeskTop=", G::Layout,
          [](TMdiForm& main, const QString& key) { return Line(key, main.FDesktopTitle); },
          [](TMdiForm& main, TLoadState& state, const QString& line) {
            if (!state.merge) main.FDesktopTitle = GetModifier(line);
            return TLineOutcome::Applied;
          }),
      OwnKey(
          "ProgramVersion=", G::Layout,
          [](TMdiForm&, const QString& key) {
            return Line(key, ProgramVersion + QLatin1Char(' ') + ProgramDate);
          },
          Accepted),
      OwnKey(
          "MdiSyncFlg=T", G::Layout,
          [](TMdiForm& main, const QString& key) { return FlagLine(key, main.FSyncScrolling); },
          [](TMdiForm&, TLoadState& state, const QString&) {
            // Switched on once the windows are in their places: a window
            // opening at its saved verse does not move the others.
            state.syncScrolling = true;
            return TLineOutcome::Applied;
          }),
      // The tiling mode is a line of its own for each mode.
      OwnKey(
          "Windows=", G::Layout,
          [](TMdiForm& main, const QString&) {
            const bool known = main.FTilingMode >= 1 && main.FTilingMode <= 8;
            return known
                       ? QStringList{QString::fromLatin1(kTilingLines[static_cast<size_t>(main.FTilingMode)])}
                       : QStringList{};
          },
          ReadTiling),
      OwnKey("Window=", G::Layout, nullptr, ReadTiling),
      // The work area the desktop was saved on: the windows are scaled from
      // it to the present one.
      OwnKey(
          "ScreenHeight=", G::Layout,
          [](TMdiForm&, const QString& key) { return Line(key, WorkArea().height()); },
          [](TMdiForm&, TLoadState& state, const QString& line) {
            state.savedArea.setHeight(LineNumber(line));
            return TLineOutcome::Applied;
          }),
      OwnKey(
          "ScreenLeft=", G::Layout,
          [](TMdiForm&, const QString& key) { return Line(key, WorkArea().left()); },
          [](TMdiForm&, TLoadState& state, const QString& line) {
            state.savedArea.moveLeft(LineNumber(line));
            return TLineOutcome::Applied;
          }),
      OwnKey(
          "ScreenTop=", G::Layout, [](TMdiForm&, const QString& key) { return Line(key, WorkArea().top()); },
          [](TMdiForm&, TLoadState& state, const QString& line) {
            state.savedArea.moveTop(LineNumber(line));
            return TLineOutcome::Applied;
          }),
      OwnKey(
          "ScreenWidth=", G::Layout,
          [](TMdiForm&, const QString& key) { return Line(key, WorkArea().width()); },
          [](TMdiForm& main, TLoadState& state, const QString& line) {
            ApplyScreenWidth(main, state, LineNumber(line));
            return TLineOutcome::Applied;
          }),
      // The main window's bounds with its frame, as they are read back.
      OwnKey(
          "MdiTop=", G::Layout,
          [](TMdiForm& main, const QString& key) { return Line(key, SysGetWindowRect(&main).top()); },
          [](TMdiForm&, TLoadState& state, const QString& line) {
            state.mdiTop = OneMonitor() ? OnPresentArea(LineNumber(line), state.savedArea.top(), ScreenTop(),
                                                        state.vFactor)
                                        : std::max(LineNumber(line), ScreenTop());
            return TLineOutcome::Applied;
          }),
      OwnKey(
          "MdiLeft=", G::Layout,
          [](TMdiForm& main, const QString& key) { return Line(key, SysGetWindowRect(&main).left()); },
          [](TMdiForm&, TLoadState& state, const QString& line) {
            state.mdiLeft = OneMonitor() ? OnPresentArea(LineNumber(line), state.savedArea.left(),
                                                         ScreenLeft(), state.hFactor)
                                         : std::max(LineNumber(line), ScreenLeft());
            return TLineOutcome::Applied;
          }),
      OwnKey(
          "MdiWidth=", G::Layout,
          [](TMdiForm& main, const QString& key) { return Line(key, SysGetWindowRect(&main).width()); },
          [](TMdiForm& main, TLoadState& state, const QString& line) {
            state.mdiWidth = LineNumber(line);
            if (OneMonitor()) state.mdiWidth = std::min(Scaled(state.mdiWidth, state.hFactor), ScreenWidth());
            main.FReferenceWidth = state.mdiWidth;
            return TLineOutcome::Applied;
          }),
      OwnKey(
          "MdiHeight=", G::Layout,
          [](TMdiForm& main, const QString& key) { return Line(key, SysGetWindowRect(&main).height()); },
          [](TMdiForm& main, TLoadState& state, const QString& line) {
            const int height = std::min(
                OneMonitor() ? Scaled(LineNumber(line), state.vFactor) : LineNumber(line), ScreenHeight());
            QRect bounds(state.mdiLeft, state.mdiTop, state.mdiWidth, height);
            // On one monitor the window comes up whole on its work area.
            if (OneMonitor()) bounds = WithinWorkArea(bounds);
            if (bounds.width() > 0 && bounds.height() > 0 && SysGetWindowRect(&main) != bounds)
              SysSetWindowRect(&main, bounds);
            main.FReferenceHeight = height;
            return TLineOutcome::Applied;
          }),
      OwnKey(
          "EditorTop=", G::Layout,
          [](TMdiForm& main, const QString& key) { return Line(key, main.FEditor.FEditorTop); },
          [](TMdiForm& main, TLoadState&, const QString& line) {
            main.FEditor.FEditorTop = std::max(LineNumber(line), 1);
            return TLineOutcome::Applied;
          }),
      {"PowerUser=Y", F::Flag, &TMdiForm::FPowerUser, G::Layout, 1},
      {"Sockets=Y", F::Flag, &TMdiForm::FSockets, G::Layout, 1},
      {"EditorLeft=",
       F::Number,
       InEditor<&TEditorSettings::FEditorLeft>,
       G::Layout,
       0,
       {},
       S::None,
       kMin,
       kMax,
       R::AtLeastOne},
      {"EditorWidth=",
       F::Number,
       InEditor<&TEditorSettings::FEditorWidth>,
       G::Layout,
       0,
       {},
       S::Horizontal,
       0},
      {"EditorHeight=",
       F::Number,
       InEditor<&TEditorSettings::FEditorHeight>,
       G::Layout,
       0,
       {},
       S::Vertical,
       0},
      {"DefaultHeight=", F::Number, InTileSizes<&TTileSizes::FDefaultHeight>, G::Layout, 0, 0, S::Vertical,
       0},
      {"QelStyleHeight=",
       F::Number,
       InTileSizes<&TTileSizes::FQelStyleHeight>,
       G::Layout,
       0,
       {},
       S::Vertical,
       0},
      {"QelStyleWidth=",
       F::Number,
       InTileSizes<&TTileSizes::FQelStyleWidth>,
       G::Layout,
       0,
       {},
       S::Horizontal,
       0,
       kMax,
       R::NoteWidthFollows},
      {"QelStyleNoteWidth=",
       F::Number,
       InTileSizes<&TTileSizes::FQelStyleNoteWidth>,
       G::Layout,
       0,
       {},
       S::Horizontal,
       0},
      OwnKey(
          "DeskTopWindowState=", G::Options,
          [](TMdiForm& main, const QString& key) {
            return Line(key,
                        main.FMaximize.FMaximized ? QStringLiteral("Maximized") : QStringLiteral("Normal"));
          },
          [](TMdiForm& main, TLoadState&, const QString& line) {
            const QString state = GetModifier(line);
            if (state == QLatin1String("Maximized")) {
              main.FReferenceWidth = main.width();
              main.FReferenceHeight = main.height();
              // The program's own maximise, as Window > Maximise does it: the
              // work area (the text windows keep their places), the bounds
              // before it kept for the restore.
              if (!main.FMaximize.FMaximized) WindowMaximizeRestore(main);
            } else if (state == QLatin1String("Normal")) {
              main.FMaximize.FMaximized = false;
              main.FReferenceWidth = main.width();
              main.FReferenceHeight = main.height();
            } else {
              return TLineOutcome::NotMine;
            }
            return TLineOutcome::Applied;
          }),
      // The folders the dialogs open at, by slot (SaveDefaultDirectory). Each
      // is quoted, as folders may hold blanks. A slot never set, or a folder
      // that holds a double quote and cannot be written, is written empty and
      // stays unset, so that its dialog opens at its own default: for
      // backups that is not the user data folder, where archives are
      // installed at the next start.
      OwnKey(
          "DefaultDirectory=", G::Options,
          [](TMdiForm& main, const QString& key) {
            QStringList folders;
            for (int slot = 0; slot < kDefaultDirectorySlots; ++slot) {
              const auto found = main.FDefaultDirectory.find(slot);
              QString folder = found != main.FDefaultDirectory.end() ? found->second : QString();
              if (folder.contains(QLatin1Char('"'))) folder.clear();
              folders << QLatin1Char('"') + folder + QLatin1Char('"');
            }
            return Line(key, folders.join(QLatin1Char(' ')));
          },
          [](TMdiForm& main, TLoadState&, const QString& line) {
            const QString folders = GetModifier(line);
            for (int slot = 0; slot < kDefaultDirectorySlots; ++slot) {
              const QString folder = Token(folders, slot + 1).trimmed();
              if (folder.isEmpty())
                main.FDefaultDirectory.erase(slot);
              else
                main.FDefaultDirectory[slot] = MakePath(folder);
            }
            return TLineOutcome::Applied;
          }),
      // The modules that get a tab in the text windows.
      OwnKey(
          "WindowTabModule=", G::Options,
          [](TMdiForm& main, const QString& key) {
            QStringList out;
            for (const QString& module : main.FWindowTabModules) out << key + module;
            return out;
          },
          [](TMdiForm&, TLoadState& state, const QString& line) {
            state.windowTabLines = true;
            const QString module = GetModifier(line).trimmed();
            if (!module.isEmpty()) AddWindowTabModule(module, false);
            return TLineOutcome::Applied;
          }),
      {"MultiLineTabs=T", F::Flag, &TMdiForm::FMultiLineTabs, G::Options, 1, 0},
      {"ReverseHebrewText=T", F::Flag, &TMdiForm::FReverseHebrewText, G::Options, 1, 0},
      {"ShowHints=F", F::Flag, &TMdiForm::FShowHints, G::Options, 0, 1},
      {"ShowToolBar=F", F::Flag, &TMdiForm::FShowToolBar, G::Options, 0, 1},
      {"ShowWindowsToolBar=F", F::Flag, &TMdiForm::FShowWindowsToolBar, G::Options, 0, 1},
      {"ShowStatusLine=F", F::Flag, &TMdiForm::FShowStatusLine, G::Options, 0, 1},
      {"WordWrap=F", F::Flag, &TMdiForm::FWordWrap, G::Options, 0, 1},
      {"AutomaticPasteIntoWordProcessor=F", F::Flag, &TMdiForm::FAutomaticPaste, G::Options, 0, 1},
      {"FrenchVerseStyle=T", F::Flag, &TMdiForm::FVerseStyle, G::Options, 1, 0},
      {"GermanVerseStyle=T", F::Flag, &TMdiForm::FVerseStyle, G::Options, 2},
      {"StandardMenuCaptions=Y", F::Flag, &TMdiForm::FStandardMenuCaptions, G::Options, 2, 1},
      {"StandardMenuCaptions=XrefLong", F::Flag, &TMdiForm::FStandardMenuCaptions, G::Options, 3},
      {"ShortBookNames=Y", F::Flag, &TMdiForm::FShortBookNames, G::Options, 1, 3},
      // Always one of the two written; a desktop with neither line keeps
      // double clicks.
      {"DoubleClick=Y", F::Flag, &TMdiForm::FDoubleClickHyperlinks, G::Options, 1, 1},
      {"DoubleClick=N", F::Flag, &TMdiForm::FDoubleClickHyperlinks, G::Options, 0},
      {"FloatingWindowWordLookup=F", F::Flag, &TMdiForm::FFloatingWordLookup, G::Options, 0, 1},
      {"ShowTabs=F", F::Flag, &TMdiForm::FShowTabs, G::Options, 0, 1},
      {"CopyIncludeVerseNumbers=Y", F::Flag, &TMdiForm::FCopyIncludeVerseNumbers, G::Options, 1, 0},
      {"CopyRTFMode=N", F::Flag, &TMdiForm::FCopyRTFMode, G::Options, 0, 1},
      {"OpenAssociatedResources=T", F::Flag, &TMdiForm::FOpenAssociatedResources, G::Options, 1},
      {"IconSize=", F::Number, &TMdiForm::FIconSize, G::Options, 0, 24, S::None, 16, 64},
      {"SearchForWords=T", F::Flag, InSearchDialog<&TSearchDialogChoices::FSearchForWords>, G::Options, 1, 0},
      {"SearchModules=", F::List, InSearchDialog<&TSearchDialogChoices::FSearchModules>, G::Options},
      {"ShowAlternateVersions=F", F::Flag, InSearchDialog<&TSearchDialogChoices::FShowAlternateVersions>,
       G::Options, 0, 1},
      // The search dialog's other boxes keep their last state with the
      // desktop too.
      {"SearchUserVerseList=T", F::Flag, InSearchDialog<&TSearchDialogChoices::FSearchUserVerseList>,
       G::Options, 1, 0},
      {"ShowBiblesOnly=T", F::Flag, InSearchDialog<&TSearchDialogChoices::FShowBiblesOnly>, G::Options, 1, 0},
      {"MultiDataBaseSearch=T", F::Flag, &TMdiForm::FMultiDataBaseSearch, G::Options, 1, 0},
      OwnKey(
          "DictionaryWidth=", G::Options,
          [](TMdiForm& main, const QString& key) { return Line(key, main.FQuickStudyWidth); },
          [](TMdiForm& main, TLoadState&, const QString& line) {
            main.Resources()->ApplySavedWidth(LineNumber(line));
            return TLineOutcome::Applied;
          }),
      OwnKey(
          "NewWindowFlg=T", G::Options,
          [](TMdiForm& main, const QString& key) { return FlagLine(key, main.FOpenNewWindow); },
          [](TMdiForm& main, TLoadState&, const QString&) {
            main.SetNewWindowFlg(true);
            return TLineOutcome::Applied;
          }),
      OwnKey(
          "IconToolBar=T", G::Options,
          [](TMdiForm& main, const QString& key) { return FlagLine(key, main.FToolBarRows == 1); },
          [](TMdiForm& main, TLoadState&, const QString&) {
            main.FToolBarRows = 1;
            main.FButtonsPerRow = 12;
            return TLineOutcome::Applied;
          }),
      // The user's verse list, one verse a line after its count.
      OwnKey(
          "UL=", G::Options,
          [](TMdiForm&, const QString& key) {
            QStringList out;
            for (size_t i = 1; i < UserVerseList.size() && static_cast<int32_t>(i) <= UserVerseList[0]; ++i) {
              out << key + QString::number(UserVerseList[i]);
            }
            return out;
          },
          [](TMdiForm&, TLoadState&, const QString& line) {
            // A verse, or the mark of the version the verses after it are
            // shown in. Anything else (a damaged file) would spoil the whole
            // list when it is shown: its line is skipped.
            const int32_t entry = LineNumber(line);
            if (!IsVerseListEntry(entry))
              Signal(QStringLiteral("Env: No verse <") + QString::number(entry) + u'>');
            UserVerseList.push_back(entry);
            UserVerseList[0] += 1;
            return TLineOutcome::Applied;
          }),
      // After the tool bar and the keyboard histories: the default modules,
      // display choices and colours.
      OwnKey(
          "DefaultVersion=", G::Printer,
          [](TMdiForm&, const QString& key) { return Line(key, NotePtrToStr(VSN, DefaultVersion)); },
          [](TMdiForm&, TLoadState&, const QString& line) {
            QString value = line;
            const int32_t version = DefaultStrToNotePtr(VSN, value);
            if (version >= 0) {
              DefaultVersion = version;
              if (BibleCtl) BibleCtl->SetModuleDefault(VSN, version);
            }
            return TLineOutcome::Applied;
          }),
      OwnKey(
          "DefaultAltVersion=", G::Printer,
          [](TMdiForm&, const QString& key) {
            QStringList out;
            for (int32_t slot = 1; BibleCtl; ++slot) {
              const QString alternate = BibleCtl->FindDefaultNote(VSN, slot);
              if (alternate.isEmpty()) break;
              out << key + alternate;
            }
            return out;
          },
          [](TMdiForm&, TLoadState&, const QString& line) {
            QString value = line;
            const int32_t version = DefaultStrToNotePtr(VSN, value);
            if (version >= 0) AltVersions.push_back(version);
            return TLineOutcome::Applied;
          }),
      OwnKey(
          "DefaultStrongs=T", G::Printer,
          [](TMdiForm&, const QString& key) { return FlagLine(key, DisplayFlags & dfStrongs); },
          [](TMdiForm&, TLoadState&, const QString&) {
            DisplayFlags |= dfStrongs;
            return TLineOutcome::Applied;
          }),
      OwnKey(
          "DefaultFootNotes=T", G::Printer,
          [](TMdiForm&, const QString& key) { return FlagLine(key, DisplayFlags & dfFootnotes); },
          [](TMdiForm&, TLoadState&, const QString&) {
            DisplayFlags |= dfFootnotes;
            return TLineOutcome::Applied;
          }),
      OwnKey(
          "DefaultVariants=T", G::Printer,
          [](TMdiForm&, const QString& key) { return FlagLine(key, DisplayFlags & dfVariants); },
          [](TMdiForm&, TLoadState&, const QString&) {
            DisplayFlags |= dfVariants;
            return TLineOutcome::Applied;
          }),
      OwnKey(
          "DefaultRange=", G::Printer,
          [](TMdiForm& main, const QString& key) { return Line(key, main.FDefaultRange); },
          [](TMdiForm& main, TLoadState&, const QString& line) {
            // The range of the default Bible, which only the full load knows.
            if (main.FLayoutReady) SetRng(DefaultVersion, GetModifier(line));
            return TLineOutcome::Applied;
          }),
      OwnKey(
          "TextColour=", G::Printer,
          [](TMdiForm&, const QString& key) { return Line(key, EnvPutColours(Opt.textColour)); },
          [](TMdiForm&, TLoadState& state, const QString& line) {
            return ReadColours(Opt.textColour, state, line, TLineOutcome::Applied);
          }),
      OwnKey(
          "BackgroundColour=", G::Printer,
          [](TMdiForm&, const QString& key) { return Line(key, EnvPutColours(Opt.backgroundColour)); },
          [](TMdiForm&, TLoadState& state, const QString& line) {
            return ReadColours(Opt.backgroundColour, state, line, TLineOutcome::Applied);
          }),
      OwnKey(
          "HighlightColour=", G::Printer,
          [](TMdiForm&, const QString& key) { return Line(key, EnvPutColours(Opt.highlightColour)); },
          [](TMdiForm& main, TLoadState& state, const QString& line) {
            // Before the window is laid out only the lines up to here apply,
            // whatever the colours hold.
            return ReadColours(Opt.highlightColour, state, line,
                               main.FLayoutReady ? TLineOutcome::Applied : TLineOutcome::StopLoad);
          }),
      // Older versions kept the floating windows' colours on lines of their
      // own: they are element 7 of the three arrays.
      OwnKey("FloatingTextColour=", G::Printer, nullptr,
             [](TMdiForm&, TLoadState&, const QString& line) {
               Opt.textColour[wcFloatingWindow] = LineNumber(line);
               return TLineOutcome::Applied;
             }),
      OwnKey("FloatingBackgroundColour=", G::Printer, nullptr,
             [](TMdiForm&, TLoadState&, const QString& line) {
               Opt.backgroundColour[wcFloatingWindow] = LineNumber(line);
               return TLineOutcome::Applied;
             }),
      OwnKey("FloatingHighlightColour=", G::Printer, nullptr,
             [](TMdiForm&, TLoadState&, const QString& line) {
               Opt.highlightColour[wcFloatingWindow] = LineNumber(line);
               return TLineOutcome::Applied;
             }),
      {"AdvancedShowPassageStyle=T", F::Flag, &TMdiForm::FAdvancedShowPassageStyle, G::Printer, 1, 0},
      {"UseUSSpellings=T", F::Flag, &TOpt::useUSSpellings, G::Printer, 1, 0},
      {"SmartMouseMove=F", F::Flag, &TMdiForm::FSmartMouseMove, G::Printer, 0, 1},
      {"IgnoreNumbersFilenamesInternetAddresses=N", F::Flag,
       &TMdiForm::FIgnoreNumbersFilenamesInternetAddresses, G::Printer, 0, 1},
      {"BackupCompression=",
       F::Named,
       &TMdiForm::FBackupCompression,
       G::Printer,
       0,
       {},
       S::None,
       kMin,
       kMax,
       R::None,
       &kBackupCompressionNames},
      {"Printer=", F::Text, &TOpt::printer, G::Printer},
      {"PrinterPageSize=", F::Number, &TOpt::printerPageSize, G::Printer},
      {"PrinterLineSize=", F::Number, &TOpt::printerLineSize, G::Printer},
      {"PrinterTopMargin=", F::Number, &TOpt::printerTopMargin, G::Printer},
      {"PrinterLeftMargin=", F::Number, &TOpt::printerLeftMargin, G::Printer},
      {"PrinterLineSpacing=", F::Number, &TOpt::printerLineSpacing, G::Printer},
      {"PrinterIndex=", F::Number, &TOpt::printerIndex, G::Printer},
      {"PrinterOutputFile=", F::Text, InPrinter<&TPrinterChoices::FPrinterOutputFile>, G::Printer},
      {"PrintInColour=T", F::Flag, &TOpt::printInColour, G::Printer, 1, 0},
      {"PrinterModules=", F::Lines, InPrinter<&TPrinterChoices::FPrinterModules>, G::Printer},
      // The printer options dialog's other choices keep their last state
      // with the desktop too.
      {"PrinterDoubleSpace=T", F::Flag, InPrinter<&TPrinterChoices::FPrinterDoubleSpace>, G::Printer, 1, 0},
      {"PrinterTwoColumns=T", F::Flag, InPrinter<&TPrinterChoices::FPrinterTwoColumns>, G::Printer, 1, 0},
      {"PrinterCopies=", F::Number, InPrinter<&TPrinterChoices::FPrinterCopies>, G::Printer, 0, 1, S::None,
       kMin, kMax, R::AtLeastOne},
      {"PrinterOutput=",
       F::Named,
       InPrinter<&TPrinterChoices::FPrinterOutput>,
       G::Printer,
       0,
       {},
       S::None,
       kMin,
       kMax,
       R::UnknownNameIsZero,
       &kPrinterOutputNames},
      {"PrinterFontName=", F::Text, &TOpt::printerFontName, G::Printer},
      {"PrinterFontSize=",
       F::Number,
       &TOpt::printerFontSize,
       G::Printer,
       0,
       {},
       S::None,
       1,
       kTextSizeMaximum},
      {"PrinterFixedFontSize=",
       F::Number,
       &TOpt::printerFixedFontSize,
       G::Printer,
       0,
       {},
       S::None,
       1,
       kTextSizeMaximum},
      {"PrinterFixedFontName=",
       F::Text,
       &TOpt::printerFixedFontName,
       G::Printer,
       0,
       {},
       S::None,
       kMin,
       kMax,
       R::CourierNew},
      OwnKey(
          "StandardFontName=", G::Printer,
          [](TMdiForm&, const QString& key) { return Line(key, Opt.standardFontName); },
          [](TMdiForm&, TLoadState&, const QString& line) {
            if (!Opt.standardFontChosen) Opt.standardFontName = GetModifier(line);
            return TLineOutcome::Applied;
          }),
      OwnKey(
          "StandardFixedFont=", G::Printer,
          [](TMdiForm&, const QString& key) { return Line(key, Opt.standardFixedFont); },
          [](TMdiForm&, TLoadState&, const QString& line) {
            const QString value = GetModifier(line);
            if (!Opt.standardFontChosen)
              Opt.standardFixedFont = value.contains(u'=') ? SystemFixedFont : value;
            return TLineOutcome::Applied;
          }),
      OwnKey(
          "StandardFontSize=", G::Printer,
          [](TMdiForm&, const QString& key) { return Line(key, Opt.standardFontSize); },
          [](TMdiForm&, TLoadState&, const QString& line) {
            const int32_t size = FontSizeOfLine(line);
            if (!Opt.standardFontChosen) Opt.standardFontSize = size;
            return TLineOutcome::Applied;
          }),
      OwnKey(
          "FloatingWindowFontSize=", G::Printer,
          [](TMdiForm&, const QString& key) { return Line(key, Opt.floatingWindowFontSize); },
          [](TMdiForm&, TLoadState&, const QString& line) {
            const int32_t size = FontSizeOfLine(line);
            if (!Opt.standardFontChosen) Opt.floatingWindowFontSize = size;
            return TLineOutcome::Applied;
          }),
      OwnKey(
          "FontName=", G::Printer,
          [](TMdiForm&, const QString& key) {
            DefaultFontNames[0] = Opt.fontName;
            return Line(key, Opt.fontName);
          },
          [](TMdiForm&, TLoadState&, const QString& line) {
            Opt.fontName = GetModifier(line);
            DefaultFontNames[0] = Opt.fontName;
            return TLineOutcome::Applied;
          }),
      OwnKey(
          "FontSize=", G::Printer, [](TMdiForm&, const QString& key) { return Line(key, Opt.fontSize); },
          [](TMdiForm&, TLoadState&, const QString& line) {
            const int32_t size = LineNumber(line);
            if (!IsTextSize(size))
              Signal(QStringLiteral("Env: No text size <") + QString::number(size) + u'>');
            Opt.fontSize = size;
            SetDefaultWindowFontSize();
            return TLineOutcome::Applied;
          }),
      OwnKey(
          "FixedFontSize=", G::Printer,
          [](TMdiForm&, const QString& key) { return Line(key, Opt.fixedFontSize); },
          [](TMdiForm&, TLoadState&, const QString& line) {
            Opt.fixedFontSize = FontSizeOfLine(line);
            return TLineOutcome::Applied;
          }),
      OwnKey(
          "FixedFontName=", G::Printer,
          [](TMdiForm&, const QString& key) { return Line(key, Opt.fixedFontName); },
          [](TMdiForm&, TLoadState&, const QString& line) {
            Opt.fixedFontName = CourierNew(GetModifier(line));
            return TLineOutcome::Applied;
          }),
      // The custom-cascade places of the window kinds, each with its font size.
      OwnKey(
          "CustomCascadeDefault=", G::Printer,
          [](TMdiForm& main, const QString& key) {
            QStringList out;
            for (const QString& cascade : main.FCustomCascadeLines)
              out << key + CascadeLineWithFontSize(cascade);
            return out;
          },
          [](TMdiForm&, TLoadState& state, const QString& line) {
            ApplyCustomCascadeLine(state, GetModifier(line));
            return TLineOutcome::Applied;
          }),
      {"EditorFontName=",
       F::Text,
       &TOpt::editorFontName,
       G::Editor,
       0,
       {},
       S::None,
       kMin,
       kMax,
       R::CourierNew},
      {"EditorFontSize=", F::Number, &TOpt::editorFontSize, G::Editor, 0, {}, S::None, 1, kTextSizeMaximum},
      {"EditorTabSize=", F::Number, &TOpt::editorTabSize, G::Editor},
      {"EditorMaximumMemoLines=", F::Number, &TOpt::editorMaximumMemoLines, G::Editor},
      {"EditorEnglishGrammarCheck=T", F::Flag, InEditor<&TEditorSettings::FEditorEnglishGrammarCheck>,
       G::Editor, 1, 0},
      {"EditorWrapEditorText=F", F::Flag, InEditor<&TEditorSettings::FEditorWrapText>, G::Editor, 0, 1},
      {"EditorRightMargin=", F::Number, InEditor<&TEditorSettings::FEditorRightMargin>, G::Editor, 0, 70},
      {"EditorShowRightMargin=Y", F::Flag, InEditor<&TEditorSettings::FEditorShowRightMargin>, G::Editor, 1,
       0},
      {"AstroCalendarSettings=",
       F::Text,
       &TMdiForm::FAstroCalendarSettings,
       G::Editor,
       0,
       {},
       S::None,
       kMin,
       kMax,
       R::WrittenWhenSet},
      {"PersonalNotesFontName=", F::Text, &TOpt::personalNotesFontName, G::Editor},
      // The default notes of each kind from the Greek lexicon to the notes,
      // in that order.
      OwnKey(
          "DefaultNotes=", G::Editor,
          [](TMdiForm&, const QString& key) {
            QStringList out;
            for (uint8_t type = GRK; type <= NTS; ++type) {
              out << key + NotePtrToStr(type, BibleCtl ? BibleCtl->GetModuleDefault(type) : -1);
            }
            return out;
          },
          [](TMdiForm&, TLoadState& state, const QString& line) {
            QString value = line;
            const uint8_t type = static_cast<uint8_t>(std::min(state.defaultNotesIndex, int(NTS)));
            const int32_t module = DefaultStrToNotePtr(type, value);
            if (module >= 0 && BibleCtl) BibleCtl->SetModuleDefault(type, module);
            ScopedCatalogueCursor cursor(BibleCtl.get());
            if (BibleCtl && !BibleCtl->FindModuleType(NTS, BibleCtl->GetModuleDefault(NTS))) {
              BibleCtl->SetModuleDefault(NTS, 0);
            }
            ++state.defaultNotesIndex;
            return TLineOutcome::Applied;
          }),
      // The modules the desktop selects, by kind.
      OwnKey("Versions=", G::Editor, WriteSelectedModules<VSN>, ReadSelectedModule<VSN>),
      OwnKey("Notes=", G::Editor, WriteSelectedModules<NTS>, ReadSelectedModule<NTS>),
      OwnKey("GreekLexicon=", G::Editor, WriteSelectedModules<GRK>, ReadSelectedModule<GRK>),
      OwnKey("HebrewLexicon=", G::Editor, WriteSelectedModules<HEB>, ReadSelectedModule<HEB>),
      OwnKey("Topics=", G::Editor, WriteSelectedModules<TPC>, ReadSelectedModule<TPC>),
      OwnKey("Images=", G::Editor, WriteSelectedModules<IMG>, ReadSelectedModule<IMG>),
      OwnKey(
          "BookMark=", G::Editor,
          [](TMdiForm& main, const QString& key) {
            QStringList out;
            for (const QString& bookmark : main.FBookMarks) out << key + bookmark;
            return out;
          },
          [](TMdiForm& main, TLoadState&, const QString& line) {
            main.FBookMarks << GetModifier(line);
            return TLineOutcome::Applied;
          }),
      // Lines only older desktops hold.
      OwnKey("DefaultDictionary=", G::Editor, nullptr,
             [](TMdiForm& main, TLoadState&, const QString& line) {
               return ReadDefaultModule(main, line, &TBibleCtl::SetDefaultDictionary);
             }),
      OwnKey("DefaultLibrary=", G::Editor, nullptr,
             [](TMdiForm& main, TLoadState&, const QString& line) {
               return ReadDefaultModule(main, line, &TBibleCtl::SetDefaultLibrary);
             }),
      // The folder the file dialogs start in; one that is gone is passed over.
      OwnKey("DefaultDrivePath=", G::Editor, nullptr,
             [](TMdiForm&, TLoadState&, const QString& line) {
               (void)QDir::setCurrent(Platform::FromStoredPath(GetModifier(line)));
               return TLineOutcome::Applied;
             }),
      OwnKey("SearchText=", G::Editor, nullptr,
             [](TMdiForm& main, TLoadState&, const QString& line) {
               main.FSearchText = GetModifier(line);
               return TLineOutcome::Applied;
             }),
      OwnKey("CopyRTFMode=Y", G::Editor, nullptr, Accepted),
      // Written by the start for a new user's first desktop.
      OwnKey("FirstTime=Y", G::Editor, nullptr,
             [](TMdiForm&, TLoadState&, const QString&) {
               SetDefaultFonts(0);
               return TLineOutcome::Applied;
             }),
  };
  return keys;
}

int KeyNumber(TMdiForm& main, const TKeyTarget& target) {
  return std::visit(
      [&main](auto field) -> int {
        using T = decltype(field);
        if constexpr (std::is_same_v<T, int TMdiForm::*> || std::is_same_v<T, bool TMdiForm::*>) {
          return static_cast<int>(main.*field);
        } else if constexpr (std::is_same_v<T, TRecordField<int>> || std::is_same_v<T, TRecordField<bool>>) {
          return static_cast<int>(field(main));
        } else if constexpr (std::is_same_v<T, int32_t TOpt::*> || std::is_same_v<T, bool TOpt::*>) {
          return static_cast<int>(Opt.*field);
        } else {
          return 0;
        }
      },
      target);
}

void SetKeyNumber(TMdiForm& main, const TKeyTarget& target, int value) {
  std::visit(
      [&main, value](auto field) {
        using T = decltype(field);
        if constexpr (std::is_same_v<T, int TMdiForm::*>)
          main.*field = value;
        else if constexpr (std::is_same_v<T, bool TMdiForm::*>)
          main.*field = value != 0;
        else if constexpr (std::is_same_v<T, TRecordField<int>>)
          field(main) = value;
        else if constexpr (std::is_same_v<T, TRecordField<bool>>)
          field(main) = value != 0;
        else if constexpr (std::is_same_v<T, int32_t TOpt::*>)
          Opt.*field = value;
        else if constexpr (std::is_same_v<T, bool TOpt::*>)
          Opt.*field = value != 0;
      },
      target);
}

QStringList& KeyList(TMdiForm& main, const TKeyTarget& target) {
  if (const auto* field = std::get_if<TRecordField<QStringList>>(&target)) return (*field)(main);
  return main.*std::get<QStringList TMdiForm::*>(target);
}

QString& KeyText(TMdiForm& main, const TKeyTarget& target) {
  if (const auto* field = std::get_if<QString TMdiForm::*>(&target)) return main.**field;
  if (const auto* field = std::get_if<TRecordField<QString>>(&target)) return (*field)(main);
  return Opt.*std::get<QString TOpt::*>(target);
}

// The lines of a group, in table order.
void WriteKeys(TMdiForm& main, TKeyGroup group, QStringList& out) {
  for (const TDesktopKey& key : DesktopKeys()) {
    if (key.group != group) continue;
    switch (key.form) {
      case TKeyForm::Number:
        out << QLatin1String(key.line) + QString::number(KeyNumber(main, key.target));
        break;
      case TKeyForm::Text:
        if (key.rule != TKeyRule::WrittenWhenSet || !KeyText(main, key.target).isEmpty())
          out << QLatin1String(key.line) + KeyText(main, key.target);
        break;
      case TKeyForm::Named: {
        const size_t value = static_cast<size_t>(KeyNumber(main, key.target));
        out << QLatin1String(key.line) +
                   QLatin1String(value < key.names->size() ? (*key.names)[value] : (*key.names)[0]);
        break;
      }
      case TKeyForm::Flag:
        if (KeyNumber(main, key.target) == key.flagValue) out << QLatin1String(key.line);
        break;
      case TKeyForm::List:
        out << QLatin1String(key.line) + StringsToStr(KeyList(main, key.target));
        break;
      case TKeyForm::Lines:
        for (const QString& entry : KeyList(main, key.target)) out << QLatin1String(key.line) + entry;
        break;
      case TKeyForm::Own:
        if (key.write != nullptr) out << key.write(main, QLatin1String(key.line));
        break;
    }
  }
}

void ResetKeys(TMdiForm& main) {
  for (const TDesktopKey& key : DesktopKeys()) {
    if (key.reset) SetKeyNumber(main, key.target, *key.reset);
    if (key.form == TKeyForm::List || key.form == TKeyForm::Lines) KeyList(main, key.target).clear();
  }
}

// The key's rule applied to the line; NotMine when no key of the table takes
// it. A number outside the key's limits is a bad value (SystemError).
TLineOutcome ApplyKey(TMdiForm& main, TLoadState& state, const QString& line) {
  const QString keyword = GetKeyWord(line);
  for (const TDesktopKey& key : DesktopKeys()) {
    if (key.form == TKeyForm::Own) {
      const bool flag = !QLatin1String(key.line).endsWith(QLatin1Char('='));
      if ((flag ? line : keyword) != QLatin1String(key.line)) continue;
      const TLineOutcome outcome = key.read(main, state, line);
      if (outcome != TLineOutcome::NotMine) return outcome;
      continue;
    }
    if (key.form == TKeyForm::Flag) {
      if (line != QLatin1String(key.line)) continue;
      SetKeyNumber(main, key.target, key.flagValue);
      return TLineOutcome::Applied;
    }
    if (keyword != QLatin1String(key.line)) continue;
    if (key.form == TKeyForm::Text) {
      const QString value = GetModifier(line);
      const bool courier = key.rule == TKeyRule::CourierNew && value == QLatin1String("Courier");
      KeyText(main, key.target) = courier ? QStringLiteral("Courier New") : value;
      return TLineOutcome::Applied;
    }
    if (key.form == TKeyForm::Named) {
      const QString name = GetModifier(line);
      for (size_t value = 0; value < key.names->size(); ++value) {
        if (name == QLatin1String((*key.names)[value])) {
          SetKeyNumber(main, key.target, static_cast<int>(value));
          return TLineOutcome::Applied;
        }
      }
      if (key.rule == TKeyRule::UnknownNameIsZero) SetKeyNumber(main, key.target, 0);
      return TLineOutcome::Applied;
    }
    if (key.form == TKeyForm::List) {
      QStringList& list = KeyList(main, key.target);
      list.clear();
      StrToStrings(GetModifier(line), list, QStringLiteral("\\"));
      return TLineOutcome::Applied;
    }
    if (key.form == TKeyForm::Lines) {
      const QString entry = GetModifier(line).trimmed();
      if (!entry.isEmpty()) KeyList(main, key.target) << entry;
      return TLineOutcome::Applied;
    }
    QString value = line;
    int number = EnvNumber(value);
    if (number < key.lowest || number > key.highest) {
      Signal(QStringLiteral("Env: ") + keyword + QString::number(number) + QStringLiteral(" outside ") +
             QString::number(key.lowest) + QStringLiteral("..") + QString::number(key.highest));
    }
    if (key.scale == TKeyScale::Horizontal) number = Scaled(number, state.hFactor);
    if (key.scale == TKeyScale::Vertical) number = Scaled(number, state.vFactor);
    if (key.rule == TKeyRule::AtLeastOne) number = std::max(number, 1);
    SetKeyNumber(main, key.target, number);
    if (key.rule == TKeyRule::NoteWidthFollows) main.FTileSizes.FQelStyleNoteWidth = number;
    return TLineOutcome::Applied;
  }
  return TLineOutcome::NotMine;
}

// A window's history holds at most this many entries; a desktop that
// announces more is cut to it.
constexpr int32_t kMaxNoteStack = kSearchNoteStackLimit;

TState* PendingTopic(TLoadState& state) {
  std::vector<TState>& stack = state.pending.noteStack;
  if (state.topicEntry < 0 || state.topicEntry >= static_cast<int>(stack.size())) {
    Signal(QStringLiteral("Env: Topic line without an announced entry"));
  }
  return &stack[static_cast<size_t>(state.topicEntry)];
}

// One keyed line of a text-window record; False when it is not one.
bool ApplyRecordLine(TLoadState& state, const QString& keyword, QString line) {
  TDesktopWindowRecord& w = state.pending;
  if (keyword == QLatin1String("FormId="))
    w.formId = static_cast<TChildType>(StrToFormId(line));
  else if (keyword == QLatin1String("NoteLang="))
    w.noteLang = GetModifier(line);
  else if (keyword == QLatin1String("NoteType="))
    w.noteType = StrToNoteTypeInternal(line);
  else if (keyword == QLatin1String("NotePtr="))
    w.notePtr = StrToNotePtr(w.noteType, line);
  else if (keyword == QLatin1String("NoteNmbr="))
    w.noteNmbr = EnvNumber(line);
  else if (keyword == QLatin1String("NoteLine="))
    w.noteLine = EnvNumber(line);
  else if (keyword == QLatin1String("NoteChar="))
    w.noteChar = EnvNumber(line);
  else if (keyword == QLatin1String("NoteStack=")) {
    const int32_t highest = EnvNumber(line);
    if (highest >= kMaxNoteStack) {
      StartupLog(QStringLiteral("Env: NoteStack=") + QString::number(highest) + QStringLiteral(" cut to ") +
                 QString::number(kMaxNoteStack));
    }
    w.noteStack.assign(static_cast<size_t>(std::clamp(highest, -1, kMaxNoteStack - 1) + 1), TState{});
    state.topicEntry = -1;
  } else if (keyword == QLatin1String("VersionId="))
    w.versionId = StrToNotePtr(VSN, line);
  else if (keyword == QLatin1String("AltVersionId=")) {
    const int32_t version = StrToNotePtr(VSN, line);
    if (version >= 0) w.altVersionIds.push_back(version);
  } else if (keyword == QLatin1String("NoteTypeImage="))
    w.noteTypeImage = StrToNoteTypeInternal(line);
  else if (keyword == QLatin1String("NotePtrImage="))
    w.notePtrImage = StrToNotePtr(w.noteTypeImage, line);
  else if (keyword == QLatin1String("VertPosn="))
    w.vertPosn = EnvNumber(line);
  else if (keyword == QLatin1String("ChildFontSize=")) {
    // A size no button gives left the text unreadable, a dot or a letter
    // filling the window: the window takes its kind's size instead.
    const int32_t size = EnvNumber(line);
    w.childFontSize = IsTextSize(size) ? size : 0;
  }
  // A window's place scales with its size, as a custom-cascade place does:
  // a desktop from another screen keeps its arrangement. A place kept as
  // it was beside a scaled size left a window from the right half of a
  // large screen a sliver at the edge of a small one.
  else if (keyword == QLatin1String("Top="))
    w.top = Scaled(EnvNumber(line), state.vFactor);
  else if (keyword == QLatin1String("Left="))
    w.left = Scaled(EnvNumber(line), state.hFactor);
  else if (keyword == QLatin1String("Height="))
    w.height = Scaled(EnvNumber(line), state.vFactor);
  else if (keyword == QLatin1String("Width="))
    w.width = Scaled(EnvNumber(line), state.hFactor);
  else if (keyword == QLatin1String("NormalTop="))
    w.normalTop = Scaled(EnvNumber(line), state.vFactor);
  else if (keyword == QLatin1String("NormalLeft="))
    w.normalLeft = Scaled(EnvNumber(line), state.hFactor);
  else if (keyword == QLatin1String("NormalHeight="))
    w.normalHeight = Scaled(EnvNumber(line), state.vFactor);
  else if (keyword == QLatin1String("NormalWidth="))
    w.normalWidth = Scaled(EnvNumber(line), state.hFactor);
  else if (keyword == QLatin1String("CallerForm="))
    w.callerForm = EnvNumber(line);
  else if (keyword == QLatin1String("VerseListTitle="))
    w.verseListTitle = GetModifier(line);
  else if (keyword == QLatin1String("SearchPtr="))
    w.searchPtr = EnvNumber(line);
  else if (keyword == QLatin1String("SearchText=")) {
    w.searchText = GetModifier(line);
    MdiFormWindow()->FSearchText = w.searchText;
  } else if (keyword == QLatin1String("XrefVerseNo="))
    w.xrefVerseNo = EnvNumber(line);
  else if (keyword == QLatin1String("VL=")) {
    // The verse list of the record fills the shared list from its count on.
    w.verseList.push_back(EnvNumber(line));
  } else if (keyword == QLatin1String("TopicLang=")) {
    ++state.topicEntry;
    PendingTopic(state)->TopicLang = GetModifier(line);
  } else if (keyword == QLatin1String("TopicType="))
    PendingTopic(state)->TopicType = StrToNoteTypeInternal(line);
  else if (keyword == QLatin1String("TopicPtr=")) {
    TState* entry = PendingTopic(state);
    entry->TopicPtr = StrToNotePtr(entry->TopicType, line);
  } else if (keyword == QLatin1String("TopicNmbr="))
    PendingTopic(state)->TopicNmbr = EnvNumber(line);
  else if (keyword == QLatin1String("TopicLine="))
    PendingTopic(state)->TopicLine = EnvNumber(line);
  else if (keyword == QLatin1String("TopicCaption="))
    PendingTopic(state)->TopicCaption = GetModifier(line);
  else if (keyword == QLatin1String("TopicFormId=")) {
    TState* entry = PendingTopic(state);
    entry->TopicFormId = static_cast<TChildType>(StrToFormId(line));
  } else if (keyword == QLatin1String("SrchVerseList=")) {
    TState* entry = PendingTopic(state);
    StrToVerseList(GetModifier(line), entry->SrchVerseList);
  } else if (keyword == QLatin1String("SrchSearchText="))
    PendingTopic(state)->SrchSearchText = GetModifier(line);
  else if (keyword == QLatin1String("SrchIndexLow="))
    PendingTopic(state)->SrchIndexLow = EnvNumber(line);
  else if (keyword == QLatin1String("SrchIndexHigh="))
    PendingTopic(state)->SrchIndexHigh = EnvNumber(line);
  else if (keyword == QLatin1String("SrchIndexPtr="))
    PendingTopic(state)->SrchIndexPtr = EnvNumber(line);
  else if (keyword == QLatin1String("AltVersions=")) {
    TState* entry = PendingTopic(state);
    entry->AltVersions.clear();
    if (BibleCtl) {
      ScopedCatalogueCursor cursor(BibleCtl.get());
      for (const QString& name : GetModifier(line).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (BibleCtl->FindModule(name)) entry->AltVersions.push_back(BibleCtl->GetModuleNotePtr());
      }
    }
  } else {
    return false;
  }
  return true;
}

bool ApplyRecordFlag(TLoadState& state, const QString& line) {
  TDesktopWindowRecord& w = state.pending;
  if (line == QLatin1String("StrongsFlg=T"))
    w.displayFlags |= dfStrongs;
  else if (line == QLatin1String("VariantsFlg=T"))
    w.displayFlags |= dfVariants;
  else if (line == QLatin1String("FootNotesFlg=T"))
    w.displayFlags |= dfFootnotes;
  else if (line == QLatin1String("WindowState=Minimized"))
    w.minimized = true;
  else if (line == QLatin1String("WindowState=Maximized"))
    w.minimized = false;
  else if (line == QLatin1String("ParagraphMode=T"))
    w.paragraphMode = true;
  else if (line == QLatin1String("SyncScroll=F"))
    w.syncScroll = false;
  else if (line == QLatin1String("ShowHint=F"))
    w.showHint = false;
  else if (line == QLatin1String("ChildWordWrap=F"))
    w.childWordWrap = false;
  else if (line == QLatin1String("DebugFlg=T"))
    w.debug = true;  // accepted; the display stays off
  else if (line == QLatin1String("WindowMaximized=Y"))
    w.windowMaximized = true;
  else if (line == QLatin1String("LockedWindow=Y"))
    w.lockedWindow = true;
  else if (line == QLatin1String("TSKXrefs=Y"))
    w.tskXrefs = true;
  else
    return false;
  return true;
}

// Entries of a damaged file that are neither (negative, past every mark)
// go, with the count: one would make the shown list fail as a whole. What
// follows the counted entries (a search window's second part) stays.
void DropWhatIsNoVerse(TVerseListArray& list) {
  const auto end = list.begin() + 1 + list[0];
  if (std::all_of(list.begin() + 1, end, IsVerseListEntry)) return;
  TVerseListArray kept{0};
  std::copy_if(list.begin() + 1, end, std::back_inserter(kept), IsVerseListEntry);
  StartupLog(QStringLiteral("Env: verse list entries that are no verse dropped: ") +
             QString::number(list[0] - static_cast<int32_t>(kept.size() - 1)));
  kept[0] = static_cast<int32_t>(kept.size()) - 1;
  kept.insert(kept.end(), end, list.end());
  list = kept;
}

// The count at the head of a record's verse list, and for a search window
// the length of its second part, are checked against the entries that
// follow them; counts beyond them are cut back (and logged).
void CheckVerseListCounts(TDesktopWindowRecord& w) {
  TVerseListArray& list = w.verseList;
  if (list.empty()) {
    list = EmptyVerseList();
    return;
  }
  const auto entries = static_cast<int32_t>(list.size()) - 1;
  if (list[0] < 0 || list[0] > entries) {
    StartupLog(QStringLiteral("Env: verse list count ") + QString::number(list[0]) +
               QStringLiteral(" cut to ") + QString::number(std::max(entries, 0)));
    list[0] = std::clamp(list[0], 0, entries);
  }
  DropWhatIsNoVerse(list);
  const auto trailer = static_cast<size_t>(list[0]) + 1;
  if (w.formId != ctSCH || trailer >= list.size()) return;
  const auto values = static_cast<int32_t>(list.size() - trailer) - 1;
  if (list[trailer] < 0 || list[trailer] > values) {
    StartupLog(QStringLiteral("Env: search trailer length ") + QString::number(list[trailer]) +
               QStringLiteral(" cut to ") + QString::number(values));
    list[trailer] = std::clamp(list[trailer], 0, values);
  }
}

// The caller numbers of the windows a load made become the windows: the
// number is a position among the open text windows.
void IdsToCallerForm(const std::vector<std::pair<QPointer<TMdiChild>, int32_t>>& callers) {
  for (const auto& [window, id] : callers) {
    if (window.isNull()) continue;
    QWidget* caller = IdToCallerForm(id);
    window->CallerForm = caller != window.data() ? caller : nullptr;
  }
}

void StartRecord(TLoadState& state) {
  const TChildType kind = state.pending.formId;
  const int32_t noteLine = state.pending.noteLine, noteChar = state.pending.noteChar;
  const int32_t vertPosn = state.pending.vertPosn;
  state.pending = TDesktopWindowRecord{};
  // Kept from the previous record.
  state.pending.formId = kind;
  state.pending.noteLine = noteLine;
  state.pending.noteChar = noteChar;
  state.pending.vertPosn = vertPosn;
  state.pending.verseList.clear();
  state.topicEntry = -1;
  state.inRecord = true;
}

bool ApplyFontStyleFlag(const QString& line) {
  struct StyleLine {
    const char* prefix;
    uint8_t TOpt::*field;
  };
  static const StyleLine kStyles[] = {{"StandardFont", &TOpt::standardFontStyle},
                                      {"PrinterFont", &TOpt::printerFontStyle},
                                      {"EditorFont", &TOpt::editorFontStyle},
                                      {"Font", &TOpt::fontStyle}};
  static const std::pair<const char*, uint8_t> kBits[] = {
      {"Bold=T", fsBold}, {"Italic=T", fsItalic}, {"Underline=T", fsUnderline}, {"StrikeOut=T", fsStrikeOut}};
  for (const StyleLine& style : kStyles) {
    for (const auto& [suffix, bit] : kBits) {
      if (line != QLatin1String(style.prefix) + QLatin1String(suffix)) continue;
      if (style.field == &TOpt::standardFontStyle && Opt.standardFontChosen) return true;
      Opt.*style.field |= bit;
      // The display style's italic, underline and strike-out carry over to
      // the printer; the printer's own lines come later in the file.
      if (style.field == &TOpt::fontStyle && bit != fsBold) Opt.printerFontStyle = Opt.fontStyle;
      return true;
    }
  }
  return false;
}

}  // namespace

void ForgetUnopenedWindowRecords() {
  UnopenedWindowRecords().clear();
}

// ---- Value conversions -------------------------------------------------------------

QString GetKeyWord(const QString& line) {
  const qsizetype equals = line.indexOf(QLatin1Char('='));
  return equals < 0 ? line : line.left(equals + 1);
}

QString GetModifier(const QString& line) {
  const qsizetype equals = line.indexOf(QLatin1Char('='));
  return equals < 0 ? QString() : line.mid(equals + 1);
}

int32_t EnvNumber(QString& line) {
  const QString value = GetModifier(line);
  line.clear();
  return ParseNumber(value);
}

uint8_t StrToNoteTypeInternal(QString& line) {
  const QString value = GetModifier(line);
  line.clear();
  const uint8_t named = StrToNoteType(value);
  if (named != ntUndefined) return named;
  bool ok = false;
  const int number = value.trimmed().toInt(&ok);
  if (!ok) return ntUndefined;
  if (number >= 0 && number <= 4) return static_cast<uint8_t>(number);
  if (number >= 5 && number <= 7) return VSN;
  return ntUndefined;
}

QString FormIdToStr(uint8_t kind) {
  return kind < kFormIdNames.size() ? QString::fromLatin1(kFormIdNames[kind]) : QString();
}

uint8_t StrToFormId(QString& line) {
  const QString value = GetModifier(line);
  line.clear();
  for (size_t i = 0; i < kFormIdNames.size(); ++i) {
    if (value == QLatin1String(kFormIdNames[i])) return static_cast<uint8_t>(i);
  }
  static const uint8_t kOldKinds[] = {ctIMG, ctNTS, ctVSN, ctXRF, ctSCH};  // old numbers 3..7
  const int32_t number = ParseNumber(value);
  if (number < 3 || number > 7)
    Signal(QStringLiteral("Env: FormId out of range <") + value + QStringLiteral(">"));
  return kOldKinds[number - 3];
}

QString NotePtrToStr(uint8_t noteType, int32_t notePtr) {
  if (!BibleCtl) return QStringLiteral("-1");
  ScopedCatalogueCursor cursor(BibleCtl.get());
  return BibleCtl->FindModuleType(noteType, notePtr) ? BibleCtl->GetModuleAbr() : QStringLiteral("-1");
}

QString RemoveAliasNames(const QString& name) {
  if (CompareModuleAbr(name, QStringLiteral("Greek")) == 0) return QStringLiteral("GrkEng");
  if (CompareModuleAbr(name, QStringLiteral("Hebrew")) == 0) return QStringLiteral("HebEng");
  if (CompareModuleAbr(name, QStringLiteral("Topics")) == 0) return QStringLiteral("TpcEng");
  return name;
}

int32_t StrToNotePtr(uint8_t noteType, QString& line) {
  const QString value = RemoveAliasNames(GetModifier(line));
  line.clear();
  if (!BibleCtl) return -1;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (BibleCtl->FindModule(value)) BibleCtl->SetModuleSelectedDomain(true);
  int32_t result = -1;
  if (BibleCtl->FindActiveModule(value)) {
    result = BibleCtl->GetModuleNotePtr();
    BibleCtl->SetModuleSelected(true);
  } else {
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    if (ok && number >= -1 && number <= kLastNotePtr) result = number;
  }
  if (result != -1) {
    if (BibleCtl->FindModuleType(noteType, result)) {
      BibleCtl->SetModuleSelected(true);
    } else {
      result = -1;
    }
  }
  return result;
}

int32_t DefaultStrToNotePtr(uint8_t noteType, QString& line) {
  const QString value = RemoveAliasNames(GetModifier(line));
  if (BibleCtl && BibleCtl->FindModule(value)) {
    int32_t slot = 0;
    while (!BibleCtl->FindDefaultNote(noteType, slot).isEmpty()) ++slot;
    BibleCtl->AddDefaultNote(noteType, slot, value);
  }
  return StrToNotePtr(noteType, line);
}

void FixPaths(QStringList& lines) {
  for (QString& line : lines) {
    line.replace(QStringLiteral("r:\\zz\\"), QStringLiteral("r:\\aa\\"));
    line.replace(QStringLiteral("R:\\zz\\"), QStringLiteral("r:\\aa\\"));
  }
}

QString VerseListToStr(const TVerseListArray& list) {
  if (list.size() < 2) return QStringLiteral("0");
  QStringList numbers;
  for (int32_t value : list) numbers << QString::number(value);
  return numbers.join(QLatin1Char(' '));
}

void StrToVerseList(const QString& text, TVerseListArray& list) {
  const QStringList tokens = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (tokens.isEmpty()) {
    list.assign(1, 0);
    return;
  }
  // The count is checked against the numbers that follow it: a count
  // beyond them (or below 0) is cut to them, so that a damaged count never
  // sizes the list.
  const int32_t count = ParseNumber(tokens[0]);
  const auto following = static_cast<int32_t>(tokens.size() - 1);
  TVerseListArray read;
  read.reserve(tokens.size());
  read.push_back(std::clamp(count, 0, following));
  for (qsizetype i = 1; i < tokens.size(); ++i) read.push_back(ParseNumber(tokens[i]));
  // Only a whole list replaces the one there: a line skipped for a bad
  // number leaves the list as it was, never empty.
  list = std::move(read);
}

QString EnvPutColours(const std::array<int32_t, kWindowClassCount>& colours) {
  QStringList texts;
  for (int32_t colour : colours) texts << ExportColour(colour);
  return texts.join(QLatin1Char(' '));
}

bool EnvGetColours(std::array<int32_t, kWindowClassCount>& colours, QString& line, QString& notUnderstood) {
  const QString value = GetModifier(line).trimmed();
  const QStringList tokens = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  line.clear();
  notUnderstood.clear();
  // The template leaves its colours empty: the defaults.
  if (tokens.isEmpty()) return true;
  if (tokens.size() < kWindowClassCount) {
    notUnderstood = value;
    return false;
  }
  // All or none: one colour that is not understood changes no other.
  std::array<int32_t, kWindowClassCount> read = colours;
  for (int i = 0; i < 8; ++i) {
    try {
      read[static_cast<size_t>(i)] = ImportColour(tokens[i]);
    } catch (const SystemError&) {
      notUnderstood = tokens[i];
      return false;
    }
  }
  colours = read;
  return true;
}

// ---- Titles ------------------------------------------------------------------------

namespace {

// The run number a desktop's lines begin with; -1 when they do not begin as
// a desktop does.
int32_t DesktopRunNumber(QStringList lines) {
  StripComments(lines);
  if (lines.isEmpty() || !lines[0].startsWith(QLatin1String("RunNumber="))) return -1;
  bool ok = false;
  const int32_t number = lines[0].mid(10).trimmed().toInt(&ok);
  return ok ? number : -1;
}

}  // namespace

QString EnvDeskTopDefaults() {
  const qsizetype dash = ProductName.indexOf(QLatin1Char('-'));
  return (dash < 0 ? ProductName : ProductName.left(dash)).trimmed() + QStringLiteral(" DeskTop");
}

bool IsDefaultDesktop(const QString& title) {
  return title == EnvDeskTopDefaults();
}

int32_t EnvDeskTopTitle(const QString& path, QString& title) {
  title.clear();
  if (!IsValidDeskTopFileName(QFileInfo(path).fileName())) return -1;
  QStringList lines;
  const int32_t runNumber = LoadFromFile(lines, path) ? DesktopRunNumber(lines) : -1;
  if (runNumber == -1) SignalContinue(QStringLiteral("Env.EnvDeskTopTitle: Damaged Desktop: ") + path);
  title = ExtractFilePrefix(path);
  return runNumber;
}

bool EnvDeskTopSetTitle(const QString& path, const QString& title) {
  QStringList lines;
  bool renamed = LoadFromFile(lines, path) && lines.size() >= 2;
  if (renamed) {
    lines[1] = QStringLiteral("DeskTop=") + title;
    renamed = SaveToFile(lines, path, false);
  }
  if (!renamed)
    SignalContinue(QStringLiteral("Env:EnvDeskTopSetTitle - Desktop not renamed <") + path +
                   QLatin1Char('>'));
  return renamed;
}

// ---- Writing --------------------------------------------------------------------------

QStringList DesktopKeyLines() {
  QStringList lines;
  for (const TDesktopKey& key : DesktopKeys()) {
    if (key.form != TKeyForm::Own) lines << QLatin1String(key.line);
  }
  return lines;
}

QStringList EnvChildSave(const TDesktopWindowRecord& w) {
  QStringList out;
  auto number = [&out](const char* key, int32_t value) {
    out << QLatin1String(key) + QString::number(value);
  };
  auto flag = [&out](bool on, const char* line) {
    if (on) out << QLatin1String(line);
  };
  out << QStringLiteral("[MdiChild Form]") << QString();
  out << QStringLiteral("FormId=") + FormIdToStr(w.formId);
  out << QStringLiteral("NoteLang=") + w.noteLang;
  out << QStringLiteral("NoteType=") + NoteTypeToStr(w.noteType);
  out << QStringLiteral("NotePtr=") + NotePtrToStr(w.noteType, w.notePtr);
  number("NoteNmbr=", w.noteNmbr);
  number("NoteLine=", w.noteLine);
  number("NoteChar=", w.noteChar);
  number("NoteStack=", static_cast<int32_t>(w.noteStack.size()) - 1);
  out << QStringLiteral("VersionId=") + NotePtrToStr(VSN, w.versionId);
  for (int32_t alternate : w.altVersionIds)
    out << QStringLiteral("AltVersionId=") + NotePtrToStr(VSN, alternate);
  out << QStringLiteral("NoteTypeImage=") + NoteTypeToStr(w.noteTypeImage);
  out << QStringLiteral("NotePtrImage=") + NotePtrToStr(w.noteTypeImage, w.notePtrImage);
  flag(!w.showHint, "ShowHint=F");
  flag(w.displayFlags & dfStrongs, "StrongsFlg=T");
  flag(w.displayFlags & dfVariants, "VariantsFlg=T");
  flag(w.displayFlags & dfFootnotes, "FootNotesFlg=T");
  flag(!w.childWordWrap, "ChildWordWrap=F");
  flag(w.debug, "DebugFlg=T");
  flag(!w.syncScroll, "SyncScroll=F");
  if (w.formId == ctNTS) number("VertPosn=", w.vertPosn);
  flag(w.minimized, "WindowState=Minimized");
  flag(w.windowMaximized, "WindowMaximized=Y");
  if (w.childFontSize != 0) number("ChildFontSize=", w.childFontSize);
  number("Top=", w.top);
  number("Left=", w.left);
  number("Height=", w.height);
  number("Width=", w.width);
  number("NormalTop=", w.normalTop);
  number("NormalLeft=", w.normalLeft);
  number("NormalHeight=", w.normalHeight);
  number("NormalWidth=", w.normalWidth);
  number("CallerForm=", w.callerForm);
  flag(w.lockedWindow, "LockedWindow=Y");
  flag(w.paragraphMode, "ParagraphMode=T");
  flag(w.tskXrefs, "TSKXrefs=Y");
  out << QString();
  out << QStringLiteral("VerseListTitle=") + w.verseListTitle;
  const bool hasList = w.verseList.size() > 1;
  if (hasList) {
    number("SearchPtr=", w.searchPtr);
    out << QStringLiteral("SearchText=") + w.searchText;
    number("XrefVerseNo=", w.xrefVerseNo);
  }
  if (hasList && w.verseList[0] > 0) {
    out << QStringLiteral("[Mdi Verse List]") << QString();
    for (int32_t v : w.verseList) number("VL=", v);
    out << QString();
  }
  if (!w.noteStack.empty()) {
    out << QStringLiteral("[Mdi Topic Stack]");
    for (auto entry = w.noteStack.rbegin(); entry != w.noteStack.rend(); ++entry) {
      out << QStringLiteral("TopicLang=") + entry->TopicLang;
      out << QStringLiteral("TopicType=") + NoteTypeToStr(entry->TopicType);
      out << QStringLiteral("TopicPtr=") + NotePtrToStr(entry->TopicType, entry->TopicPtr);
      number("TopicNmbr=", entry->TopicNmbr);
      number("TopicLine=", entry->TopicLine);
      out << QStringLiteral("TopicCaption=") + entry->TopicCaption;
      out << QStringLiteral("TopicFormId=") + FormIdToStr(entry->TopicFormId);
      out << QStringLiteral("SrchVerseList=") + VerseListToStr(entry->SrchVerseList);
      out << QStringLiteral("SrchSearchText=") + entry->SrchSearchText;
      number("SrchIndexLow=", entry->SrchIndexLow);
      number("SrchIndexHigh=", entry->SrchIndexHigh);
      number("SrchIndexPtr=", entry->SrchIndexPtr);
      QStringList names;
      for (int32_t alternate : entry->AltVersions) {
        const QString name = NotePtrToStr(VSN, alternate);
        if (name != QLatin1String("-1")) names << name;
      }
      out << QStringLiteral("AltVersions=") + names.join(QLatin1Char(' '));
    }
  }
  out << QStringLiteral("[MdiChild End]");
  return out;
}

namespace {

// A desktop line is one line of its file: a value the reader pasted with
// line breaks (a search phrase, a bookmark name) keeps its words on the
// line, a blank for each break, so that no part of it becomes a line the
// next load cannot follow.
QString OnOneLine(const QString& line) {
  static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
  if (!line.contains(breaks)) return line;
  QString result = line;
  return result.replace(breaks, QStringLiteral(" "));
}

}  // namespace

namespace {

TDesktopSaveObserver saveObserver;
const TSeamDeclaration saveObserverSeam("Env.saveObserver", saveObserver, TSeamUse::TestsOnly);

}  // namespace

void SetDesktopSaveObserver(TDesktopSaveObserver observer) {
  saveObserver = std::move(observer);
}

QStringList EnvSysSave(int32_t* status) {
  int32_t unused = 0;
  int32_t& step = status ? *status : unused;
  const auto reach = [&step](int32_t now) {
    step = now;
    if (saveObserver) saveObserver(now);
  };
  TMdiForm& main = *MdiFormWindow();
  QStringList out;
  // The run number is the desktop's first line, raised as it is written.
  reach(kDesktopSaveRunNumber);
  WriteKeys(main, TKeyGroup::Layout, out);
  WriteKeys(main, TKeyGroup::Options, out);
  SaveToolBar(main, out);
  out << QString();
  KeySave(out);
  WriteKeys(main, TKeyGroup::Printer, out);
  WriteKeys(main, TKeyGroup::Editor, out);
  reach(kDesktopSaveGlobalPart);
  // The text windows as they are now, in the order they were made; picture
  // windows last.
  for (const bool pictures : {false, true}) {
    int32_t cursor = 0;
    TMdiChild* window = nullptr;
    while (GetChild(cursor, window)) {
      if ((window->FormId == ctIMG) != pictures) continue;
      reach(pictures ? kDesktopSavePictureWindows : kDesktopSaveTextWindow);
      out << EnvChildSave(RecordOfWindow(*window));
    }
    reach(pictures ? kDesktopSavePictureWindows : kDesktopSaveTextWindows);
  }
  for (const TDesktopWindowRecord& record : UnopenedWindowRecords())
    out << (RecordModulesInstalled(record) ? EnvChildSave(record) : record.storedLines);
  for (QString& line : out) line = OnOneLine(line);
  reach(kDesktopSaveAssembled);
  return out;
}

bool EnvDeskTopSave(const QString& path) {
  TMdiForm* main = MdiFormWindow();
  if (main == nullptr) return false;
  if (IsFileReadOnly(path)) {
    (void)ErrMsgRtn(kErrorDesktopLocked, path);
    return false;
  }
  for (const QString& unread : main->FUnreadDesktops) {
    if (CompareFileName(unread, path) != 0) continue;
    StartupLog(QStringLiteral("Desktop not saved over a desktop that could not be read <") + path +
               QLatin1Char('>'));
    return false;
  }
  const QString folder = QFileInfo(Platform::FromStoredPath(path)).absolutePath();
  if (!ReadWriteAccess(folder)) {
    // Why, in the system's words: a full disk or a read-only folder is no
    // matter for the virus protection.
    const QString problem = FolderWriteProblem(folder, 0);
    (void)MessageBox(
        InstallMessages[12] + QStringLiteral(" <") + folder + QStringLiteral(">") +
            (problem.isEmpty() ? QString() : QStringLiteral(": ") + problem + QStringLiteral(". ")) +
            CopyMessageToClipboard(InstallMessages[29]),
        mtError, 0, ProductName);
    StartupLog(QStringLiteral("Unable to Save Desktop (Access/Rights) <") + path + QStringLiteral(">"));
    return false;
  }
  // The desktop keeps the panel's normal width and the text windows placed
  // beside it, not the widened panel's.
  if (TResources* panel = main->Resources(); panel != nullptr && panel->IsResourceFormExpanded())
    panel->ResourceExpandContract();
  SortStringArray(main->FWindowTabModules);
  QStringList lines;
  int32_t status = 0;
  QString fault;
  try {
    lines = EnvSysSave(&status);
  } catch (const std::exception& error) {
    fault = QString::fromUtf8(error.what());
    if (fault.isEmpty()) fault = QStringLiteral("unknown error");
  } catch (...) {
    fault = QStringLiteral("unknown error");
  }
  if (!fault.isEmpty()) {
    // Nothing was written: the desktop on disk is the one saved last. The
    // status says how far the assembly came, the fault why it stopped.
    (void)MessageBox(
        QStringLiteral("Unable to save <") + path + QStringLiteral("> Status(") + QString::number(status) +
            QStringLiteral(") (") + fault +
            QStringLiteral(") Save likely blocked by your firewall or virus protector program.") +
            CopyMessageToClipboard(InstallMessages[29]),
        mtError, 0, ProductName);
    StartupLog(QStringLiteral("Unable to Save Desktop (Virus Program) <") + path + QStringLiteral(">"));
    return false;
  }
  if (!SaveToFile(lines, path, false)) {
    (void)MessageBox(
        QStringLiteral("Unable to update <") + path + QStringLiteral("> ") + SaveFailureReason() +
            QStringLiteral("Update likely blocked by your firewall or virus protector program.") +
            CopyMessageToClipboard(InstallMessages[29]),
        mtError, 0, ProductName);
    StartupLog(QStringLiteral("Unable to update Desktop (Virus Program) <") + path + QStringLiteral(">"));
    return false;
  }
  return true;
}

// ---- Reading ----------------------------------------------------------------------------

namespace {

// The reset: every setting a desktop may hold starts from its default;
// unless merging, the open text windows close.
void ResetForLoad(TMdiForm& main, bool merge) {
  if (BibleCtl) {
    BibleCtl->SetSelected(false);
    // Modules added in this run are selected in every desktop.
    for (const QString& added : main.FAddedModules) {
      ScopedCatalogueCursor cursor(BibleCtl.get());
      if (BibleCtl->FindActiveModule(added)) BibleCtl->SetModuleSelected(true);
    }
    BibleCtl->ClearDefaultNoteNames();
    BibleCtl->SetDefaultDictionary(-1);
    BibleCtl->SetDefaultLibrary(-1);
  }
  ResetKeys(main);
  main.SetNewWindowFlg(false);
  main.SetSyncScrolling(false);
  UserVerseList = EmptyVerseList();
  AltVersions.clear();
  SetWindowMode(main, 8);
  main.FBookMarks.clear();
  main.FToolBarRows = 1;
  main.FButtonsPerRow = 12;
  main.FSearchText.clear();
  DisplayFlags = 0;
  main.FormResize();
  SetDefaultFonts(0);
  Opt.editorFontStyle = 0;
  SetDefaultColours();
  main.FWindowTabModules.clear();
  for (const QString& added : main.FAddedModules) {
    bool available = false;
    if (BibleCtl) {
      ScopedCatalogueCursor cursor(BibleCtl.get());
      available = BibleCtl->FindActiveModule(added);
    }
    if (available) main.FWindowTabModules.append(added);
  }
  (void)main.ResourcesHide();
  // The buttons are the desktop's: each starts without command or icon.
  for (TButtons& record : main.FButtons) {
    record.command = miUndefined;
    record.iconName.clear();
    record.iconKey.clear();
    record.hypertext.clear();
    record.hint.clear();
  }
  if (!merge) {
    MdiCloseAll();
    main.FWindowRecords.clear();
    UnopenedWindowRecords().clear();
    // The places and font sizes of the window kinds are the desktop's too: a
    // kind the new desktop has no line for would otherwise open where, and
    // as large as, the last desktop (a projector desktop) had it.
    main.FCustomCascadeLines.clear();
  }
}

// The flag lines that no key of the table takes: the window records', the
// font styles of older desktops and those accepted without a setting.
bool ApplyFlagLine(TLoadState& state, const QString& line) {
  if (state.inRecord && ApplyRecordFlag(state, line)) return true;
  return ApplyFontStyleFlag(line) || kAcceptedFlags.count(line) != 0;
}

// The final steps, after the last line.
// Older versions stored colours as numbers of a small palette (0 to 36);
// read as colours they are black or nearly so, text unreadable on its
// background.
bool HoldsPaletteColours() {
  const auto palette = [](int32_t colour) { return colour >= 0 && colour <= 36; };
  return palette(Opt.textColour[0]) && palette(Opt.backgroundColour[0]) && palette(Opt.highlightColour[0]);
}

// A window of a module that is not installed (removed, or on a folder not
// there now) is not opened, but its record stays in the desktop as the file
// held it, so that the window comes back once the module is installed
// again. A record naming no module at all is not kept. The default desktop
// is left out: it is made from the program's template, which may name a
// module this installation never had.
void KeepWindowOfMissingModules(TLoadState& state, const TDesktopWindowRecord& record) {
  if (RecordModulesInstalled(record) || IsDefaultDesktop(ExtractFilePrefix(state.path))) return;
  QStringList names;
  for (const QString& line : record.storedLines) {
    const bool module = line.startsWith(QLatin1String("NotePtr=")) && record.notePtr == -1;
    const bool version =
        line.startsWith(QLatin1String("VersionId=")) && record.versionId == -1 && record.formId != ctNTS;
    const QString name = GetModifier(line).trimmed();
    if ((module || version) && !name.isEmpty() && name != QLatin1String("-1")) names << name;
  }
  if (names.isEmpty()) return;
  UnopenedWindowRecords().push_back(record);
  for (const QString& name : names) {
    if (!state.missingModules.contains(name)) state.missingModules << name;
  }
}

// The start may load its desktop twice: the reader is told once, the log
// gets the repeats.
void TellOnce(const QString& text, uint8_t dialogType = mtWarning) {
  static QStringList told;
  if (told.contains(text)) {
    StartupLog(text);
  } else {
    told << text;
    SignalContinue(text, dialogType);
  }
}

// A desktop that ends inside a window's record was cut short (a disk that
// filled, a copy stopped midway): the half record makes no window.
// A record begun before the one before it ended: the file is damaged there,
// and the unended record makes no window.
QString UnendedRecordText(const QString& path) {
  return QStringLiteral("The desktop <") + path +
         QStringLiteral(
             "> holds the record of a window that does not end before the next one begins: the file is "
             "damaged there, and that window is not opened.");
}

QString CutShortText(const QString& path) {
  return QStringLiteral("The desktop <") + path +
         QStringLiteral(
             "> ends inside the record of a window: the file was cut short, and that window "
             "is not opened.");
}

void TellWindowsOfMissingModules(const TLoadState& state) {
  if (state.missingModules.isEmpty()) return;
  TellOnce(QStringLiteral("The desktop <") + state.path +
           QStringLiteral("> has windows of modules that are not installed (") +
           state.missingModules.join(QStringLiteral(", ")) +
           QStringLiteral("). They are not opened, and they stay in the desktop: once the modules are "
                          "installed again, the next load opens them."));
}

void FinishLoad(TMdiForm& main, const TLoadState& state) {
  // The final steps. Buttons the desktop did not name go from index 12 on;
  // a desktop written without tool bar lines gets the standard buttons.
  for (int index = static_cast<int>(main.FButtons.size()) - 1; index >= std::max(12, state.button + 1);
       --index) {
    main.ToolBar()->FormButtonDelete(index);
  }
  if (state.button < 0) main.ToolBar()->SetButtonDefaults();
  SortStringArray(main.FWindowTabModules);
  if (CurrentVerseList.empty() || CurrentVerseList[0] < 1) CurrentVerseList = UserVerseList;
  if (!state.lexiconLines && BibleCtl) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    for (uint8_t type = GRK; type <= IMG; ++type) {
      for (int32_t n = 0; BibleCtl->FindModuleType(type, n); ++n) BibleCtl->SetModuleSelected(true);
    }
  }
  if (HoldsPaletteColours()) SetDefaultColours();
  if (main.FEditor.FEditorWidth == 0 || main.FEditor.FEditorHeight == 0) {
    main.FEditor.FEditorWidth = main.width();
    main.FEditor.FEditorHeight = main.height();
  }
  // The menus, the Quick Study panel and the status line take the common
  // fonts and colours now, not first when the reader changes a font size:
  // the window looks the same before and after such a change, and after a
  // restart as the session left it.
  SetFormDefaults(&main);
  // The power-user items and the rules of the user's files (a GrkHeb.Txt
  // hides Delete Files From Hard Disk).
  if (main.MainMenu() != nullptr) main.MainMenu()->SetPowerUserOptions(main.FPowerUser);
  IdsToCallerForm(state.callers);
  SetReferenceStyles(main);
  main.SetSyncScrolling(state.syncScrolling);
}

}  // namespace

bool EnvLoad(const QStringList& lines, bool merge, const QString& path) {
  TMdiForm& main = *MdiFormWindow();
  TLoadState state;
  state.merge = merge;
  state.path = path;
  state.savedArea = WorkArea();

  ResetForLoad(main, merge);

  for (qsizetype index = 0; index < lines.size(); ++index) {
    const QString& line = lines[index];
    if (state.inRecord) state.pending.storedLines << line;
    if (line.isEmpty()) continue;
    if (line == QLatin1String("[MdiChild Form]")) {
      if (state.inRecord) TellOnce(UnendedRecordText(state.path));
      StartRecord(state);
      state.pending.storedLines = QStringList{line};
      continue;
    }
    if (line == QLatin1String("[MdiChild End]")) {
      state.inRecord = false;
      TDesktopWindowRecord record = state.pending;
      // The history is written from its last item back to its first; the
      // items read take their order again.
      const auto read = std::min<size_t>(record.noteStack.size(), static_cast<size_t>(state.topicEntry + 1));
      std::reverse(record.noteStack.begin(), record.noteStack.begin() + static_cast<std::ptrdiff_t>(read));
      CheckVerseListCounts(record);
      main.FWindowRecords.push_back(record);
      // Each window costs time and memory to make: a desktop opens a
      // bounded number, and none once the program is asked to end.
      if (++state.windowRecords > kMostWindowsOnLoad || Platform::TerminationRequested()) {
        UnopenedWindowRecords().push_back(record);
        ++state.notOpened;
        continue;
      }
      TMdiChild* made = nullptr;
      if (MakeTextWindow(record, &made)) {
        if (made != nullptr) state.callers.emplace_back(made, record.callerForm);
      } else {
        KeepWindowOfMissingModules(state, record);
      }
      continue;
    }
    if (line == QLatin1String("[KeyBoard Stack]")) {
      index = KeyLoad(lines, static_cast<int>(index + 1)) - 1;
      continue;
    }
    if (line.startsWith(QLatin1Char('['))) continue;
    // A value that does not convert costs its own line only: it is logged
    // and the rest of the desktop loads.
    try {
      const QString keyword = GetKeyWord(line);
      bool accepted = false;
      if (line.contains(QLatin1Char('='))) {
        QString value = line;
        if (state.inRecord && ApplyRecordLine(state, keyword, value)) {
          accepted = true;
        } else if (const TLineOutcome outcome = ApplyKey(main, state, line);
                   outcome != TLineOutcome::NotMine) {
          // Before the window is laid out only the lines up to the colours apply.
          if (outcome == TLineOutcome::StopLoad) {
            main.SetSyncScrolling(state.syncScrolling);
            return true;
          }
          accepted = true;
        } else if (ApplyToolBarLine(main, state, keyword, GetModifier(line))) {
          accepted = true;
        } else {
          accepted = kAcceptedKeywords.count(keyword) != 0;
        }
      }
      // Flag lines are recognised only as the whole line.
      if (!accepted) accepted = ApplyFlagLine(state, line);
      if (!accepted) {
        TellIgnoredLine(path, QStringLiteral("Invalid KeyWord=\"") + keyword + QStringLiteral("\"**\"") +
                                  line + QStringLiteral("\" (ignored)"));
      }
    } catch (const SystemError& error) {
      const QString text = QStringLiteral("Desktop <") + path + QStringLiteral(">: line skipped: ") + line +
                           QStringLiteral(" (") + error.Message() + QLatin1Char(')');
      StartupLog(text);
      // A developer sees each skipped line at once.
      if (Userlevel(1)) SignalContinue(text);
    }
  }

  FinishLoad(main, state);
  if (state.inRecord) TellOnce(CutShortText(state.path));
  TellWindowsOfMissingModules(state);
  if (state.notOpened > 0 && !Platform::TerminationRequested()) {
    TellOnce(QStringLiteral("The desktop <") + path + QStringLiteral("> holds ") +
             QString::number(state.windowRecords) + QStringLiteral(" windows; at most ") +
             QString::number(kMostWindowsOnLoad) + QStringLiteral(" are opened, so ") +
             QString::number(state.notOpened) +
             QStringLiteral(" were not. They stay in the desktop: once windows are closed, the next load "
                            "opens them in their place."));
  }
  return true;
}

void EnvDeskTopLoad(const QString& path, bool merge) {
  TMdiForm& main = *MdiFormWindow();
  // A load after the start places its own windows. (The start loads the
  // default desktop again after making it from the template.)
  if (main.FReady) main.CancelTemplateTiling();
  const bool ready = main.FReady;
  const bool showChildren = main.FShowChildren;
  main.FReady = false;
  // The windows of the desktop stay hidden until the load has completed.
  main.FShowChildren = false;
  // Before the windows are made: they take their look from the mode.
  if (!merge) FollowProjectorDesktop(main, ExtractFilePrefix(path));
  ProgressFormBegin(21);
  ProgressFormStatus(path);
  DesktopBeginUpdate();
  main.FDailyDesktopFile.clear();
  if (IsDailyDesktop(QFileInfo(path).fileName())) main.FDailyDesktopFile = path;
  QStringList lines;
  bool loaded = LoadFromFile(lines, path);
  bool setAside = false;
  if (loaded && DesktopRunNumber(lines) == -1) {
    // Not a desktop (a damaged file): what loading it left was a workstation
    // without windows, saved over it at the end. It is set aside, as a
    // desktop that does not parse is, and the default desktop takes its
    // place.
    StartupLog(QStringLiteral("Env: Damaged Desktop set aside <") + path + QLatin1Char('>'));
    setAside = SysSendToRecycleBin(path);
    loaded = !setAside;
  }
  const auto markUnread = [&main, &path](bool unread) {
    main.FUnreadDesktops.removeIf([&path](const QString& p) { return CompareFileName(p, path) == 0; });
    if (unread) main.FUnreadDesktops << path;
  };
  markUnread(!loaded && File_Exists(path));
  if (!loaded) {
    // Rebuilding the default desktop loads it; the unreadable file is left.
    if (!setAside)
      SignalContinue(QStringLiteral("Attempt to load non-existent Desktop <") + path + QStringLiteral(">"));
    DesktopEndUpdate();
    ProgressFormEnd(21);
    main.FReady = ready;
    main.FShowChildren = showChildren;
    RestoreDefaultDesktop(false);
    return;
  }
  if (Userlevel(1)) FixPaths(lines);
  const TDesktopLoadingScope loading;
  const bool protectedLoad = PosText(QStringLiteral("DebugDesktop"), path) == 0;
  bool failed = false;
  if (protectedLoad) {
    try {
      (void)EnvLoad(lines, merge, path);
    } catch (const ModuleDamageError& error) {
      // A module the desktop shows is damaged, not the desktop: it is kept,
      // and the report names the module and its file. The start may load its
      // desktop twice; the same damage is told once, repeats go to the log.
      failed = true;
      TellOnce(QStringLiteral("Error Loading desktop: ") + path + QStringLiteral(". ") + error.Message(),
               mtError);
    } catch (const std::exception& error) {
      failed = true;
      markUnread(true);
      const auto* system = dynamic_cast<const SystemError*>(&error);
      SignalContinue(QStringLiteral("Error Loading desktop: ") + path + QStringLiteral(". ") +
                     (system != nullptr ? system->Message() : QString::fromUtf8(error.what())));
      (void)SysSendToRecycleBin(path);
    }
  } else {
    (void)EnvLoad(lines, merge, path);
  }
  if (!failed && main.FLayoutReady) SetButtons();
  main.FDesktopTitle = ExtractFilePrefix(path);
  DesktopEndUpdate();
  if (main.FLayoutReady && !failed) {
    CheckObsoleteToolBar(main, path);
    EnvConfigDefaults();
    main.StatusUpDt();
  }
  main.FPowerUser = true;
  ProgressFormEnd(21);
  // The caret's blink rate follows the screen reader's setting.
  SetBlinkingCursorRate();
  main.FReady = ready;
  main.FShowChildren = showChildren;
}

void EnvDeskTopSetUp(bool daily) {
  TMdiForm& main = *MdiFormWindow();
  struct TDesktop {
    QString title;
    int32_t runNumber;
  };
  std::vector<TDesktop> desktops;
  QStringList names;
  GetFileNames(GetDeskTopPath(QStringLiteral("*.Usr")), names);
  for (const QString& name : names) {
    if (!IsValidDeskTopFileName(name)) continue;
    QString title;
    const int32_t run = EnvDeskTopTitle(GetDeskTopPath(name), title);
    if (run != -1) desktops.push_back({title, run});
  }
  bool found = false;
  if (daily) {
    const QString dailyFile = GetDeskTopPath(kDailyDesktopFile);
    QStringList lines;
    if (LoadFromFile(lines, dailyFile) && !lines.isEmpty()) {
      const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
      if (lines.value(1) != today) {
        if (!SaveToFile({lines[0], today}, dailyFile, false)) (void)FileDelete(dailyFile);
        const QString path = GetDeskTopPath(lines[0]);
        QString title;
        if (File_Exists(path) && EnvDeskTopTitle(path, title) != -1) {
          main.FDesktopTitle = lines[0];
          found = true;
        } else if (!File_Exists(path)) {
          (void)FileDelete(dailyFile);
        }
      }
    }
  }
  if (!found) {
    for (const TDesktop& desktop : desktops) {
      if (CompareFileName(desktop.title, main.FDesktopTitle) == 0) {
        main.FDesktopTitle = desktop.title;
        found = true;
        break;
      }
    }
  }
  main.FRunNumber = 0;
  for (const TDesktop& desktop : desktops) {
    if (desktop.runNumber < main.FRunNumber) continue;
    main.FRunNumber = desktop.runNumber;
    if (!found) main.FDesktopTitle = desktop.title;
  }
  // No desktop is listed, yet the default one's file is there: it is
  // damaged. Loading it sets it aside and rebuilds the default desktop;
  // without a load the reader had no windows, saved over it at the end.
  if (main.FDesktopTitle.isEmpty() && desktops.empty() && File_Exists(GetDeskTopPath(EnvDeskTopDefaults())))
    main.FDesktopTitle = EnvDeskTopDefaults();
  main.FPowerUser = true;
  EnvConfig(daily);
}

void EnvConfig(bool apply) {
  TMdiForm& main = *MdiFormWindow();
  const bool started = main.FStarted;
  main.FStarted = false;
  if (!main.FDesktopTitle.isEmpty()) {
    EnvDeskTopLoad(GetDeskTopPath(main.FDesktopTitle), false);
  } else {
    main.FDesktopTitle = EnvDeskTopDefaults();
  }
  main.FPowerUser = true;
  if (apply) {
    EnvConfigDefaults();
    main.FStarted = started;
    main.FormResize();
    main.update();
  }
  main.FStarted = started;
}

void EnvConfigDefaults() {
  if (!BibleCtl) return;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (BibleCtl->DefaultLibrary() < 0) {
    for (int32_t n = 0; BibleCtl->FindModuleType(TPC, n); ++n) {
      if (BibleCtl->GetModuleCode() == mcLibraryIndex) {
        BibleCtl->SetDefaultLibrary(n);
        break;
      }
    }
  }
  if (BibleCtl->DefaultDictionary() < 0) {
    int32_t first = -1;
    for (int32_t n = 0; BibleCtl->FindModuleType(TPC, n); ++n) {
      if (BibleCtl->GetModuleCode() != mcDictionary) continue;
      if (first < 0) first = n;
      if (BibleCtl->GetModuleSelected()) {
        first = n;
        break;
      }
    }
    if (first >= 0) BibleCtl->SetDefaultDictionary(first);
  }
  if (BibleCtl->GetModuleDefault(TPC) < 0 && BibleCtl->FindActiveModule(QStringLiteral("TOPICS"))) {
    BibleCtl->SetModuleDefault(TPC, BibleCtl->GetModuleNotePtr());
  }
  if (DefaultVersion >= 0 && BibleCtl->FindModuleType(VSN, DefaultVersion)) {
    BibleCtl->SetModuleSelected(true);
    BibleCtl->SetModuleDefault(VSN, DefaultVersion);
  }
}
