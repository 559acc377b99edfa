#pragma once
// The automation interpreter: another program of the same user sends a
// request line (a command word and up to four arguments) and gets one reply
// line, "Reply: " + value or "Error: (n) text <detail>". The commands answer
// questions about the installed Bible versions and move the Bible window to
// a passage; nothing else can be reached through them. GUI thread only.
//
// Request line: blank-separated tokens (a token opening with a double quote
// runs to the next one); the command word, then arguments 1 to 4, "*" for an
// empty one; further tokens are ignored. Command words are matched in their
// exact letter case. Every command but "OpenServer" is refused (error 6)
// until a client has opened the server; then it stays open.
//
// Each client (a connection of the automation bus) keeps its own count of
// "OpenServer" requests; its "CloseServer" lowers only its own count, and the
// program closes when no client holds the server open any more. A client
// whose connection ends gives its count up (a script of separate calls is
// a new client each time); when it was the last, the minimised windows come
// back.
//
// The error texts are lines 2 to 8 of message 26 (ControlProtocolErrorMessages).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// The command words in table order; a command's number is its index.
inline constexpr int kServerCommandCount = 13;
extern const char* const kServerCommands[kServerCommandCount];

// What the commands need of the windows; the program's start installs it
// with the main window. Members left empty do nothing (and give 0).
struct TServerWindows {
  // The main window is laid out and may serve requests.
  std::function<bool()> ready;
  // "OpenServer": close every text window, hide the Quick Study panel and
  // minimise the main window and the application (at once, or once the
  // reader's dialogs have closed).
  std::function<void()> openServer;
  // The last client closed: restore the application and close the main
  // window (the program shuts down). Called inside a request; the closing
  // happens after the reply has gone.
  std::function<void()> closeProgram;
  // The last client holding the server open went without closing it:
  // bring the minimised main window and text windows back.
  std::function<void()> restoreWindows;
  // The current verse of the first Bible-text window in window order; 0
  // when there is none.
  std::function<int32_t()> firstBibleVerse;
  // Brings the minimised main window and text windows back and makes a
  // reusable Bible-text window follow the verse; without one (the server's
  // opening closed them all) a Bible window of the version opens there.
  std::function<void(int32_t verse, int32_t version)> syncToVerse;
};
void SetServerWindows(TServerWindows windows);

// The interpreter's state back to that of the start (closed, no clients,
// no list separator, no Unicode).
void ResetServer();

// The longest reply made, in characters. A request whose reply would be
// longer (a long "Options" separator between many search hits, a huge
// unknown request echoed back) gets a null reply, and the transport refuses
// it as too large: such a reply could not go to the client at all.
inline constexpr qsizetype kServerReplyLimit = 8 * 1024 * 1024;

// The automation method: "    LumveraBible Not Ready" (four blanks) until
// the main window is ready, then ExecuteRemoteRequest.
QString ExecuteRequest(const QString& request, const QString& client = QString());

// The interpreter: the reply line to one request of `client`; null when it
// would pass kServerReplyLimit.
QString ExecuteRemoteRequest(const QString& request, const QString& client = QString());

// "Error: (n) " + the error's text, and " <detail>" when a detail is given.
QString ErrorMessage(int error, const QString& detail);

// A client has opened the server (the main window then stays minimised).
bool IsServerOpen();
// Some client holds the server open now (its "OpenServer" not yet matched
// by "CloseServer", its connection still there).
bool ServerHeldOpen();
// The "OpenServer" requests of a client not yet matched by "CloseServer".
int ServerOpenCount(const QString& client);
// The client left the bus: its count is dropped (the server stays open).
void ServerClientGone(const QString& client);

// The socket transport of older versions: only its left-over file in the
// user data folder is removed. Always 0.
int OpenServerTransportLayer();
void CloseServerTransportLayer();
