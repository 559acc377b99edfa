#pragma once
// The program reports failed system calls with the Windows error numbers and
// texts it has always used ("5 Access is denied."); the file layer's result
// codes are those numbers too. This turns a Linux errno into them.

#include <QString>

namespace Platform {

struct SystemErrorCode {
  int code = 0;  // 0 = no error
  QString text;  // the system's text for it, ending in a full stop
};

// 2 file not found, 3 path not found, 5 access denied, 6 invalid handle,
// 8 not enough memory, 32 file in use, 80 file exists, 112 disk full,
// 145 folder not empty, 206 name too long; any other errno gives 31
// (device not functioning) with the system's own text.
SystemErrorCode SystemErrorFromErrno(int errnum);

}  // namespace Platform
