#pragma once
// The search results window's driver.

class TMdiChild;

// First fill; False when the window closes itself (nothing to show).
bool DispSrch_FormInit(TMdiChild& window);
