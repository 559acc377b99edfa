#include "shell/FServer.h"

#include <map>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/EngineSeam.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "display/Common.h"
#include "modules/BibleCtl.h"
#include "modules/DLLCalls.h"
#include "modules/DLLSrch.h"
#include "modules/DLLVTxt.h"
#include "platform/Seams.h"

const char* const kServerCommands[kServerCommandCount] = {"GetBookAbbreviationsForVersion",
                                                          "GetBookNamesForVersion",
                                                          "GetChapterCountForBook",
                                                          "GetPassage",
                                                          "GetSearchList",
                                                          "GetVerseCountForChapter",
                                                          "GetVerseText",
                                                          "GetVersionList",
                                                          "GetVersionTitleList",
                                                          "ShowPassage",
                                                          "OpenServer",
                                                          "Options",
                                                          "CloseServer"};

namespace {

enum TServerCommand : int {
  scBookAbbreviations,
  scBookNames,
  scChapterCount,
  scPassage,
  scSearchList,
  scVerseCount,
  scVerseText,
  scVersionList,
  scVersionTitleList,
  scShowPassage,
  scOpenServer,
  scOptions,
  scCloseServer,
};

enum TServerError : int {
  seUnknownCommand = 0,
  seVersion = 1,
  seReference = 2,
  seNoVerse = 3,
  seSearch = 4,
  seRange = 5,
  seNotOpen = 6,
};

struct TServerState {
  bool open = false;
  bool unicode = false;
  QString separator;
  std::map<QString, int> openCounts;  // by client
};

TServerState state;
TServerWindows windows;
// Set by a list that would make a reply past kServerReplyLimit.
bool replyTooLong = false;

const TSeamDeclaration windowSeams[] = {
    {"FServer.ready", windows.ready},
    {"FServer.openServer", windows.openServer},
    {"FServer.closeProgram", windows.closeProgram},
    {"FServer.restoreWindows", windows.restoreWindows},
    {"FServer.firstBibleVerse", windows.firstBibleVerse},
    {"FServer.syncToVerse", windows.syncToVerse},
};

// The selectable Bible version of the abbreviation: its note pointer, or -1
// when the catalogue has no available entry of that name or it cannot be
// made current (caller id `caller`, silent below 0).
TNotePtr UsableVersion(const QString& version, int32_t caller) {
  if (BibleCtl == nullptr || version.isEmpty() || !BibleCtl->FindActiveModule(version)) return -1;
  if (BibleCtl->GetModuleNoteType() != VSN) return -1;
  const TNotePtr notePtr = BibleCtl->GetModuleNotePtr();
  if (!SetMdsPtr(VSN, notePtr, 0, caller)) return -1;
  return notePtr;
}

// The list joined by the separator; a null text, and the request marked as
// too long, when the whole would pass the reply limit: a long separator
// between thousands of search hits would otherwise be built in full.
QString Joined(const QStringList& items) {
  qsizetype size = items.isEmpty() ? 0 : state.separator.size() * (items.size() - 1);
  for (const QString& item : items) size += item.size();
  if (size > kServerReplyLimit) {
    replyTooLong = true;
    return QString();
  }
  return items.join(state.separator);
}

// The book (0-based) of the reference's verse in the version, with the
// verse; -1 when the reference names no verse of it.
int32_t BookOf(TNotePtr version, const QString& reference, int32_t& verse) {
  verse = ReferencePassageToVerseNumber(VSN, version, reference);
  if (verse <= 0) return -1;
  const int32_t book = ReferenceToBookNumber(VSN, version, verse) - 1;
  return book >= 0 && SetMdsPtr(VSN, version, 0, 0) && CurrentVersification() != nullptr ? book : -1;
}

QString BookList(const QString& version, int32_t caller, bool names, QString& reply) {
  const TNotePtr notePtr = UsableVersion(version, caller);
  if (notePtr < 0) return reply = ErrorMessage(seVersion, version);
  const TVersification* header = CurrentVersification();
  QStringList books;
  for (int32_t book = 0; header != nullptr && book < header->NumberOfBooks(); ++book)
    books << (names ? header->GetBooks(book) : header->DefaultBookAbbreviation(book));
  return reply = Joined(books);
}

QString ChapterCount(const QString& version, const QString& book) {
  const TNotePtr notePtr = UsableVersion(version, -41);
  if (notePtr < 0) return ErrorMessage(seVersion, version);
  const QString reference = book + QStringLiteral(" 1:1");
  int32_t verse = 0;
  const int32_t index = BookOf(notePtr, reference, verse);
  if (index < 0) return ErrorMessage(seReference, reference);
  // A book's chapters run from its first chapter to the next book's first.
  const TVersification* header = CurrentVersification();
  return QString::number(header->GetBookChapterIndex(index + 1) - header->GetBookChapterIndex(index));
}

QString VerseCount(const QString& version, const QString& book, const QString& chapter) {
  const TNotePtr notePtr = UsableVersion(version, -42);
  if (notePtr < 0) return ErrorMessage(seVersion, version);
  const QString reference = book + QLatin1Char(' ') + chapter + QStringLiteral(":1");
  int32_t verse = 0;
  const int32_t index = BookOf(notePtr, reference, verse);
  if (index < 0) return ErrorMessage(seReference, reference);
  const int32_t chapterNumber = ReferenceToChapterNumber(VSN, notePtr, verse);
  // The reference reader makes the best of what it is given ("Ps -5" reads
  // as the psalms' first chapter): the count is of the chapter asked for or
  // of none.
  bool isNumber = false;
  if (chapter.trimmed().toInt(&isNumber) != chapterNumber || !isNumber)
    return ErrorMessage(seReference, reference);
  (void)SetMdsPtr(VSN, notePtr, 0, 0);
  const TVersification* header = CurrentVersification();
  return QString::number(header->GetVersesPerChapter(header->GetBookChapterIndex(index) + chapterNumber - 1));
}

QString Passage() {
  const int32_t verse = windows.firstBibleVerse ? windows.firstBibleVerse() : 0;
  if (verse <= 0) return QStringLiteral("Ge 1:1");
  return VrsToRef(VSN, DefaultVersion, verse, 2);
}

// Drops entry `index` of a search result; its trailer moves down with the
// entries behind it.
void RemoveListedVerse(TVerseListArray& list, int32_t index) {
  list.erase(list.begin() + index);
  --list[0];
}

// The phrase flag as StrToBool reads it. A flag it cannot read is logged
// and taken as false, never put in a box: the client's reply would wait
// until the reader closed it, and the box would take the reader's clipboard.
bool PhraseFlag(const QString& text) {
  if (const std::optional<bool> flag = ReadBool(text)) return *flag;
  StartupLog(QStringLiteral("StrToBool Conversion Error <") + text + QLatin1Char('>'));
  return false;
}

QString SearchList(const QString& version, const QString& text, const QString& phraseFlag,
                   const QString& range) {
  const bool phrase = PhraseFlag(phraseFlag);
  const TNotePtr notePtr = UsableVersion(version, 0);
  if (notePtr < 0) return ErrorMessage(seVersion, version);
  const QString keywords = GetMessage(kControlDefaultBibleRanges);
  ClearExcessMessageLines();
  int32_t low = 0, high = 0;
  if (!SearchRg(VSN, notePtr, range, keywords, low, high)) return ErrorMessage(seRange, range);
  if (TMdiLink* main = MdiForm()) {
    main->FSearchRangeLow = low;
    main->FSearchRangeHigh = high;
  }
  const int32_t result = phrase ? SearchPh(VSN, notePtr, DisplayFlags, text, CurrentVerseList)
                                : SearchWd(VSN, notePtr, DisplayFlags, text, CurrentVerseList);
  if (result != 0) return ErrorMessage(seSearch, text);
  // Where the shown text may differ from the indexed one, only verses whose
  // shown text holds a hit count.
  if (DoElm(VSN, notePtr, 3) && !HitsChecked(CurrentVerseList, DisplayFlags)) {
    (void)SetMdsPtr(VSN, notePtr, DisplayFlags, 43);
    for (int32_t index = 1; index <= (CurrentVerseList.empty() ? 0 : CurrentVerseList[0]);) {
      if (VerseHit(VSN, notePtr, CurrentVerseList[index], DisplayFlags, CurrentVerseList) == 0)
        ++index;
      else
        RemoveListedVerse(CurrentVerseList, index);
    }
  }
  const int32_t count = CurrentVerseList.empty() ? 0 : CurrentVerseList[0];
  if (count <= 0) return ErrorMessage(seNoVerse, text);
  const int32_t style = MdiForm() != nullptr ? MdiForm()->FShortBookNames : 1;
  QStringList references;
  for (int32_t index = 1; index <= count; ++index)
    references << VrsToRef(VSN, notePtr, CurrentVerseList[index], style);
  return Joined(references);
}

QString VerseText(const QString& version, const QString& reference) {
  const TNotePtr notePtr = UsableVersion(version, 0);
  if (notePtr < 0) return ErrorMessage(seVersion, version);
  const int32_t verse = ReferencePassageToVerseNumber(VSN, notePtr, reference);
  if (verse < 1) return ErrorMessage(seReference, reference);
  HTPRT(VSN, notePtr);
  QString text;
  if (VerseTxt(VSN, notePtr, verse, 0, text, lsModuleAbbreviation, true, {}, true, false) != kVerseOk)
    return ErrorMessage(seReference, reference);
  // Plain text for the client: no formatting codes, no display markers.
  text = RemoveControlCharactersFromText(RemoveFormattingCodes(text, lsPlain)).trimmed();
  return state.unicode ? text : UnicodeToExtentedAnsi(text);
}

QStringList SelectedVersions(bool titles) {
  QStringList list;
  if (BibleCtl == nullptr) return list;
  for (TNotePtr notePtr = 0; notePtr < BibleCtl->ModuleTypeCount(VSN); ++notePtr) {
    if (!BibleCtl->FindModuleType(VSN, notePtr) || !BibleCtl->GetModuleSelected()) continue;
    list << (titles ? BibleCtl->Title(VSN, notePtr) : BibleCtl->GetModuleAbr());
  }
  return list;
}

QString ShowPassage(const QString& version, const QString& reference) {
  const TNotePtr notePtr = UsableVersion(version, 0);
  const TNotePtr shown = notePtr < 0 ? DefaultVersion : notePtr;
  const int32_t verse = ReferencePassageToVerseNumber(VSN, shown, reference);
  if (verse < 1) return ErrorMessage(seReference, reference);
  if (windows.syncToVerse) windows.syncToVerse(verse, shown);
  return QString();
}

QString OpenServer(const QString& option, const QString& client) {
  state.open = true;
  state.unicode = option == QLatin1String("Unicode");
  // Counted before the windows close: their closing lets events run, and a
  // client that leaves meanwhile must find its count there to give it up,
  // or it would hold the program open after it had gone.
  ++state.openCounts[client];
  if (windows.openServer) windows.openServer();
  state.separator = QStringLiteral("\r\n");
  return QStringLiteral("2.20");
}

// A client's "CloseServer" lowers only its own count: another client's
// stray or repeated close cannot end the program under one still open.
QString CloseServer(const QString& client) {
  const auto it = state.openCounts.find(client);
  if (it != state.openCounts.end() && --it->second <= 0) state.openCounts.erase(it);
  if (state.openCounts.empty() && windows.closeProgram) windows.closeProgram();
  return QStringLiteral("CloseServer");
}

QString RunCommand(int command, const QStringList& a, const QString& client) {
  QString reply;
  switch (command) {
    case scBookAbbreviations:
      return BookList(a[0], -39, false, reply);
    case scBookNames:
      return BookList(a[0], -40, true, reply);
    case scChapterCount:
      return ChapterCount(a[0], a[1]);
    case scPassage:
      return Passage();
    case scSearchList:
      return SearchList(a[0], a[1], a[2], a[3]);
    case scVerseCount:
      return VerseCount(a[0], a[1], a[2]);
    case scVerseText:
      return VerseText(a[0], a[1]);
    case scVersionList:
      return Joined(SelectedVersions(false));
    case scVersionTitleList:
      return Joined(SelectedVersions(true));
    case scShowPassage:
      return ShowPassage(a[0], a[1]);
    case scOpenServer:
      return OpenServer(a[0], client);
    case scOptions:
      state.separator = a[0];
      return QString();
    case scCloseServer:
      return CloseServer(client);
    default:
      return ErrorMessage(seUnknownCommand, QString());
  }
}

}  // namespace

void SetServerWindows(TServerWindows serverWindows) {
  windows = std::move(serverWindows);
}
void ResetServer() {
  state = TServerState{};
}

bool IsServerOpen() {
  return state.open;
}

bool ServerHeldOpen() {
  return !state.openCounts.empty();
}

int ServerOpenCount(const QString& client) {
  const auto it = state.openCounts.find(client);
  return it == state.openCounts.end() ? 0 : it->second;
}

void ServerClientGone(const QString& client) {
  if (state.openCounts.erase(client) == 0) return;
  if (state.openCounts.empty() && windows.restoreWindows) windows.restoreWindows();
}

QString ExecuteRequest(const QString& request, const QString& client) {
  if (!windows.ready || !windows.ready()) return QStringLiteral("    LumveraBible Not Ready");
  return ExecuteRemoteRequest(request, client);
}

QString ExecuteRemoteRequest(const QString& request, const QString& client) {
  QStringList tokens;
  for (int n = 1; n <= 5; ++n) {
    const QString token = Token(request, n);
    tokens << (token == QLatin1String("*") ? QString() : token);
  }
  QString reply = ErrorMessage(seUnknownCommand, request);
  replyTooLong = false;
  for (int command = 0; command < kServerCommandCount; ++command) {
    if (tokens[0] != QLatin1String(kServerCommands[command])) continue;
    reply = state.open || command == scOpenServer ? RunCommand(command, tokens.mid(1), client)
                                                  : ErrorMessage(seNotOpen, request);
    break;
  }
  if (!reply.startsWith(QLatin1String("Error: "))) reply.prepend(QStringLiteral("Reply: "));
  // An unknown command echoes the request: a huge one makes a reply too
  // long to go as well.
  if (replyTooLong || reply.size() > kServerReplyLimit) return QString();
  return reply;
}

QString ErrorMessage(int error, const QString& detail) {
  QString text = GetMessage(kControlProtocolErrorMessages);
  for (int line = 0; line <= error; ++line) text = GetMessage(0);
  ClearExcessMessageLines();
  QString reply = QStringLiteral("Error: (") + QString::number(error) + QStringLiteral(") ") + text;
  if (!detail.isEmpty()) reply += QStringLiteral(" <") + detail + QLatin1Char('>');
  return reply;
}

int OpenServerTransportLayer() {
  (void)FileDelete(UDPath + QStringLiteral("Server.Qel"));
  return 0;
}

void CloseServerTransportLayer() {}
