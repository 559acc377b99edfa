#pragma once
// The automation service on the user's D-Bus session bus: one object with
// one method, ExecuteRequest(request line) -> reply line, through which
// scripts (gdbus, qdbus) and other programs of the same user drive the
// program. Calls are delivered on the thread that started the service (the
// GUI thread), between its other events, also inside a modal dialog's loop.
//
// A call from a process of another user is refused with
// org.freedesktop.DBus.Error.AccessDenied: a session bus is normally the
// user's own, but one that lets others in must not let them drive the
// program.
//
// The service file in the user's data folder lets the bus start the program
// ("/automation" on its command line) when a client calls it while it is not
// running.

#include <QString>
#include <functional>

class QDBusConnection;

namespace Platform {

inline constexpr char kAutomationService[] = "org.qel.Qel";
inline constexpr char kAutomationObject[] = "/org/qel/Qel";
inline constexpr char kAutomationInterface[] = "org.qel.Qel.ProcessQELRequest";

// The longest reply sent, in bytes of UTF-8: a bus message has a hard limit
// (128 MiB), and a connection that tries to send past it is cut off by the
// bus, which would end the service for every client. A longer reply, or a
// null one (the handler found it would be too long), is refused instead
// with org.freedesktop.DBus.Error.LimitsExceeded.
inline constexpr qsizetype kAutomationReplyLimit = 32 * 1024 * 1024;

// The reply line to a request line of a client (the caller's unique name on
// the bus, ":1.42").
using AutomationHandler = std::function<QString(const QString& request, const QString& client)>;
// Told when a client that made a call has left the bus (its connection
// ended: the process finished or died), with its unique name.
using AutomationClientGone = std::function<void(const QString& client)>;

// Offers the handler on the connection: registers the object and takes the
// service name. False when the connection is not up, or the object or the
// name is taken (another instance serves it). Replaces a service started
// before.
bool StartAutomationService(const QDBusConnection& connection, AutomationHandler handler,
                            AutomationClientGone clientGone = {});
// The same on the session bus.
bool StartAutomationService(AutomationHandler handler, AutomationClientGone clientGone = {});
// Gives the object and the name up again; nothing when not started.
void StopAutomationService();

// The service file: <data home>/dbus-1/services/org.qel.Qel.service, the
// data home by default the user's ($XDG_DATA_HOME or ~/.local/share).
QString AutomationServiceFile(const QString& dataHome = QString());
// Writes the service file naming the program file; False when it cannot be
// written.
[[nodiscard]] bool RegisterAutomationService(const QString& programFile, const QString& dataHome = QString());
// Removes it; True when it is gone (also when there was none).
[[nodiscard]] bool UnregisterAutomationService(const QString& dataHome = QString());

}  // namespace Platform
