#include "editor/EditCheck.h"

uint8_t SetOrphanCheck(uint8_t state, const QString& line) {
  if (line.contains(QStringLiteral("\\-"))) return 0;
  if (line.contains(QStringLiteral("\\+")) || line.contains(QStringLiteral("\\="))) return 1;
  return state;
}
