#pragma once
// The media kinds of file names, as the link parser, the dictionary window
// and the media players sort files: by extension, from a fixed table
// compared without regard to case (".avi" video, ".mpg" ".mp3" ".wav" sound
// or movie, ".jpg" ".png" ".qel" picture). The video window itself is
// study/MultiMed.

#include <QString>
#include <cstdint>

class TLinkServices;

// Media kinds.
enum TMultiMediaKind : int32_t { mkNone = 0, mkPicture = 1, mkSound = 2, mkVideo = 3 };

// The kind of an extension, with or without its leading "." ("AVI" gives
// mkVideo); mkNone for one not in the table.
int32_t MultiMediaType(const QString& extension);

// The extension of a file name (".wav" of "m00012.wav"), or the text itself
// when it has no "." (a bare extension).
QString MultiMediaExtension(const QString& name);

// The note type a medium opens in: IMG for a picture, SMP for a wave sound,
// MMP for any other sound, movie or video, ntUndefined for none.
uint8_t GetMultiMediaNoteType(const QString& extension);

// The link parser's view of the table (modules/DLLHT.h), installed by the
// program's start; static, never freed.
TLinkServices& MultiMediaLinkServices();
