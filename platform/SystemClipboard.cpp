#include "platform/SystemClipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace Platform {

namespace {

const QString kPlainType = QStringLiteral("text/plain");
const QString kRtfType = QStringLiteral("text/rtf");

QClipboard* SystemBoard() {
  return QGuiApplication::clipboard();
}

// Qt replaces the whole clipboard at once; the other format is carried over,
// as the system clipboard keeps a format that was not replaced.
void Put(const QString& type, const QByteArray& data) {
  QClipboard* board = SystemBoard();
  if (board == nullptr) return;
  auto* content = new QMimeData;
  if (const QMimeData* current = board->mimeData()) {
    for (const QString& kept : {kPlainType, kRtfType}) {
      if (kept != type && current->hasFormat(kept)) content->setData(kept, current->data(kept));
    }
  }
  if (!data.isEmpty()) content->setData(type, data);
  board->setMimeData(content);
}

}  // namespace

QString SystemClipboard::Text() {
  QClipboard* board = SystemBoard();
  return board != nullptr ? board->text() : QString();
}

void SystemClipboard::SetText(const QString& text) {
  Put(kPlainType, text.toUtf8());
}

QByteArray SystemClipboard::Rtf() {
  QClipboard* board = SystemBoard();
  const QMimeData* content = board != nullptr ? board->mimeData() : nullptr;
  return content != nullptr ? content->data(kRtfType) : QByteArray();
}

void SystemClipboard::SetRtf(const QByteArray& rtf) {
  Put(kRtfType, rtf);
}

QByteArray SystemClipboard::Picture() {
  QClipboard* board = SystemBoard();
  const QImage image = board != nullptr ? board->image() : QImage();
  if (image.isNull()) return QByteArray();
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  return image.save(&buffer, "PNG") ? png : QByteArray();
}

void SystemClipboard::SetPicture(const QByteArray& png) {
  QClipboard* board = SystemBoard();
  const QImage image = QImage::fromData(png, "PNG");
  if (board == nullptr || image.isNull()) return;
  // The window system offers it to other programs in every picture format
  // it knows.
  board->setImage(image);
}

bool SystemClipboard::Clear() {
  QClipboard* board = SystemBoard();
  if (board == nullptr) return false;
  board->clear();
  return true;
}

}  // namespace Platform
