#pragma once
// The few facts of the application shell that the core needs before the
// shell exists. The shell sets them during start-up.

#include <QString>
#include <functional>
#include <optional>

// True when the program runs on the compatibility branches (under Wine on
// the original platform). On Linux there are no Windows system files to find,
// so the detection always takes these branches; the shell's detection may
// change it at start-up.
bool IsWine();
void SetIsWine(bool wine);

// Whether the audio Bible, its menu and its recordings are offered. Under
// Wine the system's media control does not play, so they are left out
// there; but this program plays through its own media player, so wherever
// that player is installed audio plays, compatibility branches or not.
bool AudioCanPlay();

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

// Screen readers the shell detected at start (all False until it has looked).
// IsScreenReader is also True when the system reports some other active
// screen reader: `other` of the detection, or the system's answer now (the
// accessibility layer may connect to a reader after the start).
bool IsJawsScreenReader();
bool IsWindowEyesScreenReader();
bool IsScreenReader();
void SetScreenReadersDetected(bool jaws, bool windowEyes, bool other);
// The system's screen-reader query; the shell installs it at start (until
// then, and with nullptr, the system reports none).
void SetSystemScreenReaderQuery(std::function<bool()> query);

// Texts of the window layers that the system description reports. The
// windows install providers once they exist; until then the texts are empty.
// The screen: the work area, the font scaling and the main window's place.
QString ScreenCharacteristicsText();
void SetScreenCharacteristicsProvider(std::function<QString()> provider);
// The window mode: " (Mdi)" or " (non-MDI)".
QString WindowModeSuffix();
void SetWindowModeProvider(std::function<QString()> provider);

// The shell's reader of the [Registry] section of User.Ini in the user data
// folder. Until the shell installs its reader every key reads as missing,
// which gives the defaults: "1" for "ScanForQelCD" and "ScanForAudioCD",
// empty for every other key. The reader answers nullopt for a missing key.
QString IniRegistryRead(const QString& key);
void SetIniRegistryReader(std::function<std::optional<QString>(const QString&)> reader);
