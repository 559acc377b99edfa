/*
 * Passes clipboard text to and from the desktop through QGuiApplication; without a clipboard
 * object, reading gives an empty text and writing does nothing.
 */
#include "platform/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Platform {

QString QtClipboard::Text() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard != nullptr ? clipboard->text() : QString();
}

void QtClipboard::SetText(const QString& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

void InstallQtClipboard() {
  static QtClipboard clipboard;
  InstallClipboardSeam(&clipboard);
}

}  // namespace Platform
