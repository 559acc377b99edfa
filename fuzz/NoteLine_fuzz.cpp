// Feeds arbitrary note lines to the notes module builder's normalisation and
// checks: the orphan format codes, Greek and Hebrew runs, abbreviations,
// numbers, brackets, case changes, long runs and blank runs, the format-code
// and a/an and grammar checks, the letter list and the paragraph rule. None
// may crash or throw; after FixLongToken no piece is longer than 29
// characters, and after FixBlanks no blank run of the line's inside is left
// unencoded. The first byte chooses the module code, the case sensitivity
// and the check options; the rest is taken as UTF-16, lines parted at LF.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "compiler/BMBldMod.h"
#include "compiler/BMBldNts.h"
#include "compiler/SystemTools.h"
#include "fuzz/FuzzCheck.h"
#include "modules/BibleCtl.h"
#include "modules/NoteText.h"
#include "modules/VersionFormat.h"
#include "platform/Boxes.h"

namespace {

using FuzzCheck::Require;

// The longest run of characters other than blank and "-".
int LongestPiece(const QString& line) {
  int longest = 0;
  int run = 0;
  for (const QChar c : line) {
    run = (c == QLatin1Char(' ') || c == QLatin1Char('-')) ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

}  // namespace

int FuzzNoteLine(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const int32_t codes[] = {mcNotes, mcHebrew, mcBibleText, mcBook};
  Platform::RecordingBoxes boxes;
  Platform::ScopedBoxSeam seam(&boxes);
  TBuildTarget& target = BuildTarget();
  target.header.VersionClear();
  target.header.SetModuleCode(static_cast<uint8_t>(codes[data[0] % 4]));
  target.header.SetStdByte(VersionFormat::kCaseSensitive, (data[0] >> 2) & 1);
  TSystemTools tools;
  tools.ModuleOptions = static_cast<uint8_t>(data[0] & 0xF8) | kOptionCheckAns | kOptionOrphanCheck;
  tools.CrossRefs = new QStringList;
  SystemTools = &tools;
  ResetNotesBuild();

  QString text;
  for (size_t i = 1; i + 1 < size; i += 2) text += QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (const QString& original : lines) {
    QString line = QLatin1Char(' ') + original;
    FixOrphanFormatCodes(line);
    FixGrkHeb(line, true);
    FixGrkHeb(line, false);
    FixAbbreviations(line);
    line = FixNumericPunctuation(line);
    FixPunctuationImbedded(line, QLatin1Char('('), true);
    FixPunctuationImbedded(line, QLatin1Char(')'), false);
    FixXref(line);
    FixCase(line);
    FixLongToken(line);
    Require(LongestPiece(line) <= 29);
    while (line.endsWith(QLatin1Char(' '))) line.chop(1);
    FixBlanks(line);
    Require(!line.contains(QStringLiteral("  ")) || !boxes.shown.empty());

    (void)CheckLine(original);
    (void)CheckXrefs(original);
    (void)CheckFootNotes(original);
    NoteEditCheck(original, false);
    int position = 0;
    QString message;
    DoAnACheck(original, position, message);
    Require(message.isEmpty() || position > 0);
    DoGrammarCheck(original, position, message);
    LettersFrequencyCountListIncrement(*NotesBuild().letters, original, QStringLiteral("fuzz"));
  }
  uint8_t state = pkProse;
  for (int i = 0; i < lines.size(); ++i) {
    const uint8_t before = state;
    (void)IsParagraph(lines, 1 + i % 3, i, state, before);
  }
  delete tools.CrossRefs;
  tools.CrossRefs = nullptr;
  SystemTools = nullptr;
  return 0;
}

#ifdef QEL_FUZZER_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzNoteLine(data, size);
}
#endif
