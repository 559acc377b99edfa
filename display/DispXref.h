#pragma once
// The cross-reference window's driver.

class TMdiChild;

// First fill; False when the window closes itself (nothing to show).
bool DispXref_FormInit(TMdiChild& window);
