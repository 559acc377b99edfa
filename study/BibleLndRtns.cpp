/*
 * Locates the stories folder and takes apart the story file's fixed columns. SetBibleLandPath
 * comes first, as it sets the folder the dialog passes to LoadStoryLines. From then on a story is
 * known by the index of its first line, which StoryTitles returns and from which StoryLastFrame
 * finds the story's end.
 */
#include "study/BibleLndRtns.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "platform/Seams.h"

QString BibleLandPath;
bool BibleLandHtml = false;

namespace {

std::function<void(bool)> menuHook;
const TSeamDeclaration menuSeam("BibleLndRtns.menuHook", menuHook);

// An empty root stays empty; any other must end in a slash, as the folder name is appended
// directly.
QString StoriesFolder(const QString& root) {
  return root.isEmpty() ? QString() : root + QStringLiteral("BibleLnd/");
}

bool HasHtml(const QString& folder) {
  return !folder.isEmpty() && QFileInfo::exists(folder + QStringLiteral("Index.Htm"));
}

bool HasStoryFile(const QString& folder) {
  return !folder.isEmpty() && !QDir(folder).entryList({QStringLiteral("BibleLnd.*")}, QDir::Files).isEmpty();
}

}  // namespace

void SetBibleLandMenuHook(std::function<void(bool visible)> hook) {
  menuHook = std::move(hook);
}

void SetBibleLandPath() {
  BibleLandPath.clear();
  BibleLandHtml = false;
  const QString medium = StoriesFolder(CDPath);
  const QString shared = StoriesFolder(SDPath);
  // The shared folder, tried last, wins over the medium.
  for (const QString& folder : {medium, shared}) {
    if (!HasHtml(folder)) continue;
    BibleLandPath = folder;
    BibleLandHtml = true;
  }
  // HTML in either folder beats story files in both: with Index.Htm on the medium and only
  // BibleLnd.Eng in the shared folder, the medium is taken.
  if (!BibleLandHtml) {
    for (const QString& folder : {medium, shared}) {
      if (HasStoryFile(folder)) BibleLandPath = folder;
    }
  }
  if (menuHook) menuHook(!BibleLandPath.isEmpty());
}

QStringList LoadStoryLines(const QString& folder, const QString& language) {
  for (const QString& code : {language, QStringLiteral("Eng")}) {
    // Read as the program reads its text files: story files of older media
    // are in the Windows code page, newer ones in UTF-8.
    QStringList lines;
    if (!LoadFromFile(lines, folder + QStringLiteral("BibleLnd.") + code)) continue;
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    // A file that was read ends the search even when it holds no lines; English is tried only
    // after a failed read.
    return lines;
  }
  return {};
}

std::vector<TStoryTitle> StoryTitles(const QStringList& lines) {
  std::vector<TStoryTitle> titles;
  for (int i = 0; i < lines.size(); ++i) {
    if (lines.at(i).mid(2, 2) == QLatin1String("01")) titles.push_back({FrameText(lines.at(i)), i});
  }
  // Stable, so stories with equal titles keep their file order.
  std::stable_sort(titles.begin(), titles.end(), [](const TStoryTitle& a, const TStoryTitle& b) {
    return a.title.compare(b.title, Qt::CaseInsensitive) < 0;
  });
  return titles;
}

int StoryLastFrame(const QStringList& lines, int first) {
  // For lines starting 0101, 0102, 0201 and first 0, last stops at 1.
  const QString story = lines.value(first).left(2);
  int last = first;
  while (last + 1 < lines.size() && lines.at(last + 1).left(2) == story) ++last;
  return last;
}

QString FrameText(const QString& line) {
  return line.mid(5);
}

// A line starting 0203 gives i00203.Qel.
QString FramePictureName(const QString& line) {
  return QStringLiteral("i0") + line.left(4) + QStringLiteral(".Qel");
}

QString FrameBitmapName(const QString& line) {
  return QStringLiteral("i0") + line.left(4) + QStringLiteral(".Bmp");
}
