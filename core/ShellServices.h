#pragma once
// The few facts of the application shell that the core needs before the
// shell exists. The shell sets them during start-up.

// True when the program runs on the compatibility branches (under Wine on
// the original platform). On Linux there are no Windows system files to find,
// so the detection always takes these branches; the shell's detection may
// change it at start-up.
bool IsWine();
void SetIsWine(bool wine);

// Settings of the shell that the text control reads while it lays out and
// paints. All start False.
// Screen-reader mode (User.Ini [Install] "ScreenReader"): blank tokens are
// painted and the caret is one pixel wide.
bool ScreenReader();
void SetScreenReader(bool on);
// The main window's Reverse Hebrew Text preference.
bool ReverseHebrewText();
void SetReverseHebrewText(bool on);
// Whether the main window's Projector Mode menu item is checked.
bool ViewProjectorMode();
void SetViewProjectorMode(bool on);
