/*
 * Checks how a medium's kind and note type follow from its extension, first through two free
 * functions given a bare extension, then through the link services given a whole file name.
 * Neither test sets up or changes anything, so they can run in either order.
 */
#include "study/MultiMedRtns.h"

#include <gtest/gtest.h>

#include "core/QelTypes.h"
#include "modules/DLLHT.h"

namespace {

TEST(MediaTable, KindsAndNoteTypesOfExtensions) {
  struct TCase {
    const char* extension;
    int32_t kind;
    uint8_t noteType;
  };
  // The leading dot is optional and case is ignored, but the rest must match whole: .wav is a
  // sound and .wave is nothing.
  const TCase cases[] = {
      {"AVI", mkVideo, MMP},     {".avi", mkVideo, MMP},         {".jpg", mkPicture, IMG},
      {".Png", mkPicture, IMG},  {"png", mkPicture, IMG},        {".QEL", mkPicture, IMG},
      {".mpg", mkSound, MMP},    {".mp3", mkSound, MMP},         {".wav", mkSound, SMP},
      {".WAV", mkSound, SMP},    {"wav", mkSound, SMP},          {".bmp", mkNone, ntUndefined},
      {"", mkNone, ntUndefined}, {".wave", mkNone, ntUndefined},
  };
  for (const TCase& c : cases) {
    const QString extension = QString::fromLatin1(c.extension);
    EXPECT_EQ(MultiMediaType(extension), c.kind) << c.extension;
    EXPECT_EQ(GetMultiMediaNoteType(extension), c.noteType) << c.extension;
  }
}

// Only what follows the last dot counts: map.v2.JPG is a picture, and the 1 of "Ge 1.1" is no
// known extension.
TEST(MediaTable, TheLinkParserSortsFileNames) {
  TLinkServices& services = MultiMediaLinkServices();
  EXPECT_EQ(services.MultiMediaType(QStringLiteral("m00012.mp3")), mkSound);
  EXPECT_EQ(services.GetMultiMediaNoteType(QStringLiteral("m00012.mp3")), MMP);
  EXPECT_EQ(services.GetMultiMediaNoteType(QStringLiteral("Psalm 23.Wav")), SMP);
  EXPECT_EQ(services.GetMultiMediaNoteType(QStringLiteral("map.v2.JPG")), IMG);
  EXPECT_EQ(services.MultiMediaType(QStringLiteral("Joh 3:16")), mkNone);
  EXPECT_EQ(services.MultiMediaType(QStringLiteral("Ge 1.1")), mkNone);
}

}  // namespace
