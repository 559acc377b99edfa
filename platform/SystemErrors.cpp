/*
 * Maps an errno to a fixed pair of number and English text through one switch, in which several
 * errno values may share an answer: EACCES, EPERM, EROFS and EISDIR all come out as 5. It keeps no
 * state and never reads errno itself, so the caller must pass a value taken before another call
 * could overwrite it.
 */
#include "platform/SystemErrors.h"

#include <cerrno>
#include <cstring>

namespace Platform {

SystemErrorCode SystemErrorFromErrno(int errnum) {
  switch (errnum) {
    case 0:
      return {0, QString()};
    case ENOENT:
      return {2, QStringLiteral("The system cannot find the file specified.")};
    case ENOTDIR:
      return {3, QStringLiteral("The system cannot find the path specified.")};
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return {5, QStringLiteral("Access is denied.")};
    case EBADF:
      return {6, QStringLiteral("The handle is invalid.")};
    case ENOMEM:
      return {8, QStringLiteral("Not enough memory resources are available to process this command.")};
    case EBUSY:
    case ETXTBSY:
      return {32, QStringLiteral(
                      "The process cannot access the file because it is being used by another process.")};
    case EEXIST:
      return {80, QStringLiteral("The file exists.")};
    case ENOSPC:
    case EDQUOT:
      return {112, QStringLiteral("There is not enough space on the disk.")};
    case ENOTEMPTY:
      return {145, QStringLiteral("The directory is not empty.")};
    case ENAMETOOLONG:
      return {206, QStringLiteral("The filename or extension is too long.")};
    default:
      // strerror answers in the locale's encoding and without a full stop, so one is added to
      // match the texts above.
      return {31, QString::fromLocal8Bit(std::strerror(errnum)) + QLatin1Char('.')};
  }
}

}  // namespace Platform
