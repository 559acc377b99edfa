/*
 * Turns a list of verse start times into scrambled 16-bit differences, one slot per verse, and
 * writes them as the control file. CreateAudioControlFile checks the paths, removes the old
 * control file, has ReadAudioTimings parse the list and hands the values to WriteControlFile.
 * TakeTimingLine judges single lines against running state its caller holds, the last accepted
 * time and the highest accepted verse, so the list must be in verse order.
 */
#include "compiler/BMAudio.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdlib>

#include "compiler/SystemTools.h"
#include "core/QelTypes.h"
#include "core/WinSys.h"
#include "modules/DLLCalls.h"
#include "platform/PathResolver.h"
#include "study/AudioControlFileFormat.h"
#include "study/DLLCrypt.h"

namespace {

namespace Fmt = AudioControlFileFormat;

QString WithoutDelimiter(const QString& path) {
  return path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path;
}

// The problem of one timing line, empty when the line is sound; a sound
// line stores its value and moves `previous` and `highest` on.
QString TakeTimingLine(const QStringList& tokens, std::vector<int16_t>& values, int64_t& previous,
                       int32_t& highest) {
  const QString reference = tokens.value(0) + QLatin1Char(' ') + tokens.value(1);
  const int32_t verse = ReferencePassageToVerseNumber(VSN, DefaultVersion, reference);
  if (verse < 1 || verse > Fmt::kLastVerse) return QStringLiteral("Invalid Verse Reference: ") + reference;
  // Verses must rise strictly, so a repeated one is refused too; a skipped one is allowed and
  // keeps its zero.
  if (verse <= highest) return QStringLiteral("Sequence Error in times at: ") + reference;
  // A line without its time has no valid time either.
  const int64_t time = tokens.size() < 3 ? -1 : ConvertTimeToMilliSeconds(tokens.at(2));
  if (time < 0) return QStringLiteral("Invalid Timing Offset: ") + tokens.value(2);
  // Times start afresh with each chapter. With verse 1 at 0:01.5 and verse 2 at 0:06.25 the stored
  // values are 1500 and 6250 - 1500 = 4750.
  if (ReferenceToVerseNumber(VSN, DefaultVersion, verse) == 1) previous = 0;
  const int64_t duration = time - previous;
  // Tested on the absolute value and ahead of the sign, so a long jump backwards is reported as
  // over the limit and only a short one as a sequence error.
  if (std::llabs(duration) > Fmt::kLongestValue)
    return QStringLiteral("Verse Time > 32 seconds at reference: ") + reference;
  if (duration < 0) return QStringLiteral("Timing sequence error at reference: ") + reference;
  values[static_cast<size_t>(verse - 1)] = static_cast<int16_t>(duration);
  previous = time;
  highest = verse;
  return QString();
}

bool WriteControlFile(const QString& file, const std::vector<int16_t>& values) {
  TSystemTools& tools = *SystemTools;
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly)) {
    tools.SysLog(QStringLiteral("Unabled to open file fpout") + file, 3);
    return false;
  }
  const QByteArray bytes = ScrambleControlValues(values);
  const bool written = out.write(bytes) == bytes.size();
  out.close();
  if (!written) {
    tools.SysLog(QStringLiteral("Unabled to open file fpout") + file, 3);
    return false;
  }
  // Read back the way the player reads it.
  const std::vector<int16_t> back = UnscrambleControlValues(bytes);
  for (size_t k = 0; k < values.size(); ++k) {
    // The size test comes first, so a shorter result counts as a mismatch and is not read past its
    // end.
    if (k >= back.size() || back[k] != values[k]) {
      tools.SysLog(QStringLiteral("Encrption Error at: ") + QString::number(k), 3);
      break;
    }
  }
  return true;
}

}  // namespace

int64_t ConvertTimeToMilliSeconds(const QString& text) {
  QString parts[3];  // minutes, seconds, fraction
  int part = 0;
  for (const QChar c : text) {
    if (c == QLatin1Char(':')) {
      part = 1;
    } else if (c == QLatin1Char('.')) {
      part = 2;
    } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      parts[part] += c;
    } else {
      return -1;
    }
  }
  // "5" is padded to "5000" and cut to "500"; "1234" is cut to "123".
  const QString fraction = (parts[2] + QStringLiteral("000")).left(3);
  // Digits beyond what a time can hold make it invalid rather than wrap.
  if (parts[0].size() > 9 || parts[1].size() > 9) return -1;
  // An empty part converts to 0, so ":05" gives 5000. Nine digits at most keep the sum well inside
  // 64 bits: 999999999 minutes are about 6 * 10^13 milliseconds.
  return parts[0].toLongLong() * 60000 + parts[1].toLongLong() * 1000 + fraction.toLongLong();
}

TAudioTimings ReadAudioTimings(const QStringList& lines) {
  TAudioTimings timings;
  timings.values.assign(Fmt::kValues, 0);
  int64_t previous = 0;
  int32_t highest = 0;
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  for (const QString& line : lines) {
    const QStringList tokens = line.split(blanks, Qt::SkipEmptyParts);
    if (tokens.isEmpty()) continue;
    const QString problem = TakeTimingLine(tokens, timings.values, previous, highest);
    // Reading goes on after a problem. A later line may then be measured from a time further back,
    // so one mistake can bring a second report.
    if (!problem.isEmpty()) timings.problems << problem;
  }
  return timings;
}

bool CreateAudioControlFile() {
  TSystemTools& tools = *SystemTools;
  tools.SourceFolder = WithoutDelimiter(tools.SourceFolder);
  tools.DestinationFolder = WithoutDelimiter(tools.DestinationFolder);
  const QString listFile = tools.SourceFolder;
  const QString controlFile = tools.DestinationFolder;
  // An empty destination box names the source, and writing there would
  // first delete the author's timing list.
  const auto absolute = [](const QString& path) {
    return QFileInfo(Platform::ResolvePath(path)).absoluteFilePath();
  };
  if (absolute(listFile).compare(absolute(controlFile), Qt::CaseInsensitive) == 0) {
    tools.SysLog(QStringLiteral("The control file would replace its timing list: ") + listFile, 3);
    return false;
  }
  (void)FileDelete(controlFile);
  QFile list(listFile);
  if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
    tools.SysLog(QStringLiteral("Unabled to open file: ") + listFile, 3);
    return false;
  }
  const TAudioTimings timings = ReadAudioTimings(QString::fromUtf8(list.readAll()).split(QLatin1Char('\n')));
  for (const QString& problem : timings.problems) tools.SysLog(problem, 3);
  const bool written = WriteControlFile(controlFile, timings.values);
  // The values are written even when lines were refused, and the file is then removed: a refused
  // verse holds 0 and the one after it may span both.
  if (!timings.problems.isEmpty()) {
    (void)FileDelete(controlFile);
    return false;
  }
  return written;
}

void InitialBMAudio() {
  RegisterToolRoutine(kToolCreateAudioControlFile, [] { (void)CreateAudioControlFile(); });
}
