/*
 * Holds the shell's settings and callbacks in file-level variables, set through one group of
 * functions and read through another. Plain flags come back as last stored. Callbacks run anew
 * when their value is asked for, and an empty one gives a fallback instead of being called.
 */
#include "core/ShellServices.h"

#include "platform/MediaPlayer.h"
#include "platform/Seams.h"

namespace {
bool wineBranches = true;
bool screenReader = false;
bool reverseHebrewText = false;
bool viewProjectorMode = false;
bool jawsDetected = false;
bool windowEyesDetected = false;
bool otherScreenReader = false;
std::function<QString()> screenCharacteristics;
std::function<QString()> windowMode;
std::function<bool()> systemScreenReader;
// The declarations follow the function objects they are given, because objects in one file are
// initialised in order.
const TSeamDeclaration systemScreenReaderSeam("ShellServices.systemScreenReader", systemScreenReader);
const TSeamDeclaration screenSeam("ShellServices.screenCharacteristics", screenCharacteristics);
const TSeamDeclaration windowModeSeam("ShellServices.windowMode", windowMode);
}  // namespace

bool IsWine() {
  return wineBranches;
}
void SetIsWine(bool wine) {
  wineBranches = wine;
}

bool AudioCanPlay() {
  // The player is looked up only on the compatibility branches; otherwise the answer is True
  // without it.
  return !IsWine() || Platform::CurrentMediaPlayer() != nullptr;
}

bool ScreenReader() {
  return screenReader;
}
void SetScreenReader(bool on) {
  screenReader = on;
}
bool ReverseHebrewText() {
  return reverseHebrewText;
}
void SetReverseHebrewText(bool on) {
  reverseHebrewText = on;
}
bool ViewProjectorMode() {
  return viewProjectorMode;
}
void SetViewProjectorMode(bool on) {
  viewProjectorMode = on;
}

bool IsJawsScreenReader() {
  return jawsDetected;
}
bool IsWindowEyesScreenReader() {
  return windowEyesDetected;
}
bool IsScreenReader() {
  // The query runs only when no flag is set, and its answer is not stored, so the result can
  // change between calls.
  return jawsDetected || windowEyesDetected || otherScreenReader ||
         (systemScreenReader && systemScreenReader());
}
void SetSystemScreenReaderQuery(std::function<bool()> query) {
  systemScreenReader = std::move(query);
}
// Replaces all three flags, so each call must pass the complete result. The ScreenReader() setting
// is separate and does not change.
void SetScreenReadersDetected(bool jaws, bool windowEyes, bool other) {
  jawsDetected = jaws;
  windowEyesDetected = windowEyes;
  otherScreenReader = other;
}

QString ScreenCharacteristicsText() {
  return screenCharacteristics ? screenCharacteristics() : QString();
}
// The provider is called later, so whatever it captures by reference must live until the provider
// is replaced or cleared with nullptr.
void SetScreenCharacteristicsProvider(std::function<QString()> provider) {
  screenCharacteristics = std::move(provider);
}
QString WindowModeSuffix() {
  return windowMode ? windowMode() : QString();
}
void SetWindowModeProvider(std::function<QString()> provider) {
  windowMode = std::move(provider);
}

namespace {
std::function<std::optional<QString>(const QString&)> iniRegistryReader;
const TSeamDeclaration iniReaderSeam("ShellServices.iniRegistryReader", iniRegistryReader);
}  // namespace

QString IniRegistryRead(const QString& key) {
  if (iniRegistryReader) {
    // Presence decides, not content: a stored empty string is returned as it is and does not
    // become "1".
    if (std::optional<QString> value = iniRegistryReader(key)) return *value;
  }
  if (key == QLatin1String("ScanForQelCD") || key == QLatin1String("ScanForAudioCD"))
    return QStringLiteral("1");
  return QString();
}

void SetIniRegistryReader(std::function<std::optional<QString>(const QString&)> reader) {
  iniRegistryReader = std::move(reader);
}
