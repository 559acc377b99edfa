#pragma once
// The window of the common unit that needs the module catalogue: a module's
// read-me in the text viewer. (The headless half is modules/Common.h.) GUI
// thread only.

#include <QString>

// Shows the read-me of the module a list line names (SetUpReadMe,
// modules/Common.h) with the copyright and the licence (message 339) in the
// text viewer.
void ShowModuleReadme(const QString& listLine);
