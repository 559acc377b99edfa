#pragma once
// The few facts of the application shell that the core needs before the
// shell exists. The shell sets them during start-up.

// True when the program runs on the compatibility branches (under Wine on
// the original platform). On Linux there are no Windows system files to find,
// so the detection always takes these branches; the shell's detection may
// change it at start-up.
bool IsWine();
void SetIsWine(bool wine);
