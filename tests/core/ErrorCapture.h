#pragma once
// Catches what the error routines put out while a test runs: the boxes, the
// clipboard and the start-up log (in a temporary folder), with lines written
// without the elapsed-time prefix.

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "core/WinSys.h"
#include "platform/Boxes.h"
#include "platform/Clipboard.h"

class ErrorCapture {
 public:
  ErrorCapture() : boxSeam_(&boxes), clipboardSeam_(&clipboard) {
    SetInitializationPosted(true);
    SetStartupLogPath(logDir_.path() + QLatin1Char('/'));
  }
  ~ErrorCapture() {
    SetStartupLogPath(QString());
    SetInitializationPosted(false);
  }

  QStringList LogLines() const {
    QFile file(logDir_.filePath(QStringLiteral("Startup.Log")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }

  // The texts of the boxes shown, in order.
  QStringList BoxTexts() const {
    QStringList texts;
    for (const Platform::BoxRequest& box : boxes.shown) texts << box.text;
    return texts;
  }

  Platform::RecordingBoxes boxes;
  Platform::MemoryClipboard clipboard;

 private:
  QTemporaryDir logDir_;
  Platform::ScopedBoxSeam boxSeam_;
  Platform::ScopedClipboardSeam clipboardSeam_;
};
