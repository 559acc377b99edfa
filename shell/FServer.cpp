#include "shell/FServer.h"

#include "core/WinSys.h"
#include "core/QelTypes.h"

int OpenServerTransportLayer() {
  (void)FileDelete(UDPath + QStringLiteral("Server.Qel"));
  return 0;
}

void CloseServerTransportLayer() {}
