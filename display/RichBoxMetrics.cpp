#include "display/RichBoxMetrics.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <cmath>

namespace {

constexpr char16_t kLeftToRightOverride = 0x202D;
constexpr char16_t kPopDirectionalFormatting = 0x202C;

// Pitch-and-family values as the font header writes them.
constexpr uint8_t kRoman = 16;
constexpr uint8_t kSwiss = 32;
constexpr uint8_t kModern = 48;
constexpr uint8_t kVariablePitch = 1;
constexpr uint8_t kVector = 2;
constexpr uint8_t kOutline = 4;

// A font's kept widths are dropped past this many texts, so a control that
// shows text after text keeps under a megabyte a font: a window's loaded
// verses (a few hundred) hold a few thousand different words.
constexpr qsizetype kMaxKeptWidths = 8192;

}  // namespace

QFont RichBoxFont(const TFontControl& font) {
  QFont q(font.name);
  q.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * 96.0 / 72.0))));
  q.setBold((font.style & fsBold) != 0);
  q.setItalic((font.style & fsItalic) != 0);
  q.setUnderline((font.style & fsUnderline) != 0);
  q.setStrikeOut((font.style & fsStrikeOut) != 0);
  // Each token is shaped on its own; kerning across the pieces of a line
  // would not add up to the widths the layout measured.
  q.setKerning(false);
  return q;
}

QString LeftToRightRun(QStringView text) {
  QString run;
  run.reserve(text.size() + 2);
  run += QChar(kLeftToRightOverride);
  run += text;
  run += QChar(kPopDirectionalFormatting);
  return run;
}

void TQtTextMetrics::SelectFont(const TFontControl& font) {
  for (Entry& entry : fonts_) {
    // The colour does not change a measure.
    if (entry.font.size == font.size && entry.font.style == font.style &&
        entry.font.name.compare(font.name, Qt::CaseInsensitive) == 0) {
      current_ = &entry;
      return;
    }
  }
  fonts_.push_back(Entry{font, std::make_unique<QFontMetrics>(RichBoxFont(font)), {}});
  current_ = &fonts_.back();
}

TExtent TQtTextMetrics::Extent(QStringView text) {
  if (current_ == nullptr) SelectFont(TFontControl{QString(), 0, 10, 0});
  const QFontMetrics& metrics = *current_->metrics;
  QHash<QString, int>& widths = current_->widths;
  QString key = text.toString();
  if (const auto kept = widths.constFind(key); kept != widths.constEnd()) return {*kept, metrics.height()};
  bool plain = true;
  for (const QChar c : text) {
    if (c.unicode() >= 0x0590) {
      plain = false;
      break;
    }
  }
  // Latin and Greek need no override; measuring without it is much cheaper.
  const int width = plain ? metrics.horizontalAdvance(key) : metrics.horizontalAdvance(LeftToRightRun(text));
  if (widths.size() >= kMaxKeptWidths) widths.clear();
  widths.insert(std::move(key), width);
  return {width, metrics.height()};
}

std::optional<uint8_t> TQtTextMetrics::PitchAndFamily(const QString& fontName) {
  const auto cached = families_.constFind(fontName);
  if (cached != families_.constEnd()) return *cached;
  // A family the system lacks is measured as the installed family the
  // platform's font matching puts in its place (what the text is then drawn
  // in); the requested name still tells a serif face from a sans one.
  QString installed = fontName;
  if (!QFontDatabase::hasFamily(fontName)) {
    QFont wanted(fontName);
    installed = QFontInfo(wanted).family();
    if (installed.isEmpty() || !QFontDatabase::hasFamily(installed)) return std::nullopt;
  }
  uint8_t value = kOutline | kVector;
  if (QFontDatabase::isFixedPitch(installed)) {
    value |= kModern;
  } else {
    value |= kVariablePitch;
    const QString lower = fontName.toLower();
    value |= (lower.contains(QLatin1StringView("serif")) && !lower.contains(QLatin1StringView("sans"))) ||
                     lower.contains(QLatin1StringView("roman")) || lower.contains(QLatin1StringView("times"))
                 ? kRoman
                 : kSwiss;
  }
  families_.insert(fontName, value);
  return value;
}
