/*
 * Sorts media files by extension alone, without opening them. One fixed table gives the kind, and
 * the note type follows from the kind. The link parser's adapter takes whole file names and cuts
 * them to their extension first; the table functions expect an extension.
 */
#include "study/MultiMedRtns.h"

#include <array>

#include "core/QelTypes.h"
#include "modules/DLLHT.h"

namespace {

struct TMediaExtension {
  const char* extension;
  int32_t kind;
};

constexpr std::array<TMediaExtension, 7> kExtensions = {{
    {".avi", mkVideo},
    {".jpg", mkPicture},
    {".png", mkPicture},
    {".mpg", mkSound},
    {".mp3", mkSound},
    {".qel", mkPicture},
    {".wav", mkSound},
}};

class TMediaLinkServices : public TLinkServices {
 public:
  // The leading :: picks the free function; without it the method would call itself without end.
  int32_t MultiMediaType(const QString& name) override { return ::MultiMediaType(MultiMediaExtension(name)); }
  uint8_t GetMultiMediaNoteType(const QString& name) override {
    return ::GetMultiMediaNoteType(MultiMediaExtension(name));
  }
};

}  // namespace

int32_t MultiMediaType(const QString& extension) {
  // Puts "mp3" and ".mp3" on the same entry. An empty text becomes ".", which matches none.
  const QString key = extension.startsWith(QLatin1Char('.')) ? extension : QLatin1Char('.') + extension;
  for (const TMediaExtension& entry : kExtensions) {
    if (key.compare(QLatin1String(entry.extension), Qt::CaseInsensitive) == 0) return entry.kind;
  }
  return mkNone;
}

QString MultiMediaExtension(const QString& name) {
  // The last dot counts, so "a.b.wav" gives ".wav".
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? name : name.mid(dot);
}

uint8_t GetMultiMediaNoteType(const QString& extension) {
  switch (MultiMediaType(extension)) {
    case mkPicture:
      return IMG;
    case mkSound: {
      // Wave sounds go to the sound player, other sounds and movies to the
      // media player. The extension is found within ".wav", so a bare "wav"
      // or "av" counts as well.
      const QString bare = extension.startsWith(QLatin1Char('.')) ? extension : QLatin1Char('.') + extension;
      return QStringLiteral(".wav").contains(bare, Qt::CaseInsensitive) ? SMP : MMP;
    }
    case mkVideo:
      return MMP;
    default:
      return ntUndefined;
  }
}

TLinkServices& MultiMediaLinkServices() {
  // Built on the first call; later calls return the same object.
  static TMediaLinkServices services;
  return services;
}
