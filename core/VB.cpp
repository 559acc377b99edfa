/*
 * Lets pending events run during a long operation while a counter records that a pump is on the
 * stack, and maps the 1-based string positions of its callers to Qt's 0-based ones.
 */
#include "core/VB.h"

#include <QCoreApplication>
#include <QDir>

#include "core/MdiLink.h"

namespace {

// A count rather than a flag, because pumps nest: with two alive, the end of the inner leaves 1
// and LongOperationPumping stays true for the outer.
int longOperationPumps = 0;

}  // namespace

TLongOperationPump::TLongOperationPump() {
  ++longOperationPumps;
}

TLongOperationPump::~TLongOperationPump() {
  --longOperationPumps;
}

bool LongOperationPumping() {
  return longOperationPumps > 0;
}

void Doevents() {
  const TMdiLink* mdi = MdiForm();
  if (!mdi || !mdi->FAllowMessagePump || !QCoreApplication::instance()) return;
  const TLongOperationPump pump;
  for (int pass = 0; pass < kDoeventsPasses; ++pass) QCoreApplication::processEvents();
}

QChar Character(const QString& text, int position) {
  if (StringRangeCheck(text, position)) return QLatin1Char(' ');
  return text.at(position - 1);
}

bool StringRangeCheck(const QString& text, int position) {
  return position < 1 || position > text.size();
}

QString VBMid(const QString& text, int position) {
  if (position < 1) return text;
  return text.mid(position - 1);
}

QString VBRight(const QString& text, int n) {
  if (n <= 0) return QString();
  if (n >= text.size()) return text;
  return text.right(n);
}

QString Space(int n) {
  return n > 0 ? QString(n, QLatin1Char(' ')) : QString();
}

QString CurDir(int /*drive*/) {
  return QDir::currentPath() + QLatin1Char('/');
}
