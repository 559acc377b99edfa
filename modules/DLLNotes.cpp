#include "modules/DLLNotes.h"

bool IsHeader(QString& line) {
  if (line.size() < 5) return false;
  const QChar first = line[0];
  if (first == QLatin1Char(' ') || first == QChar(0x1B) || first == QChar(0x1C)) return false;
  if (line == QLatin1String("@@@@@")) return true;
  const QString key = line.left(5);
  bool integer = true;
  for (const QChar ch : key) {
    if (!(ch.isDigit() && ch.unicode() < 128) && ch != QLatin1Char('-')) integer = false;
  }
  if (integer) {
    bool ok = false;
    key.toLongLong(&ok);
    if (ok) return true;
  }
  line.prepend(QLatin1Char(' '));
  return false;
}

QString GetHeader(const QString& line) { return line.left(5); }
