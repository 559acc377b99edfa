/*
 * Renames and converts all pictures of a folder in two steps: first the whole folder is read and
 * each output name worked out, then the files are converted one by one. Both tools share this path
 * and differ only in the TImageTool record they pass, which holds the texts, pattern, extension
 * and conversion routine. Nothing is converted unless the plan is free of name clashes.
 */
#include "compiler/BMImSqsh.h"

#include <QSet>

#include "compiler/SystemTools.h"
#include "core/DLLSqsh.h"
#include "core/IoLib.h"
#include "core/WinSys.h"

namespace {

// One run of either tool: its log texts, what it reads and what it writes.
struct TImageTool {
  const char* startText;
  const char* endText;
  const char* statusText;
  QString pattern;    // "*.Bmp" or "*.Qel"
  QString extension;  // of the files written
  bool (*convert)(const QString& input, const QString& output);
};

bool ExpandAndDelete(const QString& input, const QString& output) {
  // The input goes only after a successful expansion. A failed delete also counts as a failed
  // conversion, although the output has then been written.
  return ExpandFile(input, output) && FileDelete(input);
}

// The pictures of the source folder in directory order, each with its new
// name; empty with the refusals logged when two of them give one name.
bool PlanConversions(const QString& folder, const TImageTool& tool, QStringList& inputs,
                     QStringList& outputs) {
  // Names are compared in lower case, so "Map.a.Bmp" and "map.b.Bmp" clash: both come to
  // "map.qel".
  QSet<QString> seen;
  bool clash = false;
  for (QString name = ReadDir(folder + tool.pattern, 0, true); !name.isEmpty();
       name = ReadDir(QString(), 0, false)) {
    const QString output = SquashedName(name, tool.extension);
    if (seen.contains(output.toLower())) {
      SystemTools->SysLog(QStringLiteral("Two files give one name, none converted: ") + folder + name +
                              QStringLiteral(" -> ") + folder + output,
                          3);
      // The scan goes on after a clash, so that one run logs each of them.
      clash = true;
    }
    seen.insert(output.toLower());
    inputs << folder + name;
    outputs << folder + output;
  }
  return !clash;
}

bool RunImageTool(const TImageTool& tool) {
  TSystemTools& tools = *SystemTools;
  tools.DestinationPath.clear();
  tools.SysLog(QString::fromLatin1(tool.startText), 0);
  QStringList inputs;
  QStringList outputs;
  if (!PlanConversions(tools.SourceFolder, tool, inputs, outputs)) return false;
  for (qsizetype k = 0; k < inputs.size(); ++k) {
    tools.SysStatus(QString::fromLatin1(tool.statusText) + inputs.at(k));
    if (!tool.convert(inputs.at(k), outputs.at(k))) {
      tools.SysLog(QStringLiteral("Conversion failed for ") + inputs.at(k), 3);
      // Pictures converted before the failure stay converted; there is no way back to the earlier
      // state.
      return false;
    }
  }
  tools.SysLog(QString::fromLatin1(tool.endText), 0);
  return true;
}

}  // namespace

QString SquashedName(const QString& fileName, const QString& extension) {
  const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
  // A name without a full stop is kept whole and just gets the extension.
  return (dot < 0 ? fileName : fileName.left(dot)) + extension;
}

bool CompressImages() {
  return RunImageTool({"Compress Images Starting", "Compress Images Finished", "Crushing ",
                       QStringLiteral("*.Bmp"), QStringLiteral(".Qel"), CrushFile});
}

bool ExpandImages() {
  return RunImageTool({"Expand Images Starting", "Expand Images Finished", "Expanding ",
                       QStringLiteral("*.Qel"), QStringLiteral(".Bmp"), ExpandAndDelete});
}

void InitialBMImSqsh() {
  RegisterToolRoutine(kToolCompressImages, [] { (void)CompressImages(); });
  RegisterToolRoutine(kToolExpandImages, [] { (void)ExpandImages(); });
}
