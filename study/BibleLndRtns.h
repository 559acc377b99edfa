#pragma once
// The Bible picture stories: illustrated Bible stories in the folder
// "BibleLnd" of the program medium (CDPath) or of the shared data folder
// (which wins when both have them), either as HTML ("Index.Htm") or as
// pictures with a story file.
//
// Story file: "BibleLnd." + the language code of the options (else
// "BibleLnd.Eng") in the stories folder, one line per frame: characters 1-2
// the story number (the frames of a story are consecutive lines with the
// same two characters), 3-4 the frame number ("01" opens a story), 5 a
// separator, 6 on the frame's text (the first frame's text is also the
// story's title). A frame's picture is the squashed bitmap "i0" +
// characters 1-4 + ".Qel" of the stories folder. GUI thread only.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The stories folder with a trailing "/", empty when there is none, and
// whether it holds the HTML form.
extern QString BibleLandPath;
extern bool BibleLandHtml;

// Looks for the stories anew and shows the main menu's Bible Stories item
// exactly when they were found (through the hook below).
void SetBibleLandPath();
void SetBibleLandMenuHook(std::function<void(bool visible)> hook);

// The story file's lines (the language's, else the English one); empty
// when neither can be read.
QStringList LoadStoryLines(const QString& folder, const QString& language);

struct TStoryTitle {
  QString title;
  int line = 0;  // the index of the story's first frame
};
// The stories of the lines, sorted by title.
std::vector<TStoryTitle> StoryTitles(const QStringList& lines);

// The last frame line of the story whose first frame is `first`.
int StoryLastFrame(const QStringList& lines, int first);
// A frame's text and the file names of its picture: squashed and expanded.
QString FrameText(const QString& line);
QString FramePictureName(const QString& line);
QString FrameBitmapName(const QString& line);
