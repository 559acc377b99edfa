#pragma once
// The report writer's device on this machine: the screen's font measures
// and the printer of the printer options (BKPrint.h). The program's start
// installs it.

// Installs the device; InstallReportDevice({}) takes it away again.
void InstallReportPrinting();
