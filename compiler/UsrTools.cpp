#include "compiler/UsrTools.h"

#include <QDir>

#include "core/Common.h"
#include "core/UniCode.h"
#include "core/IoLib.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/Common.h"
#include "modules/DLLNotes.h"
#include "modules/NoteCatalogue.h"
#include "modules/NotesCtl.h"

namespace {

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

}  // namespace

int32_t NoteSetVerseCount(const QString& noteSet, uint8_t noteType) {
  for (int k = 99; k >= 0; k -= 3) {
    const QString folder = CreateNoteDirectoryPath(noteSet, k);
    if (!Directory_Exists(folder)) continue;
    // The last note file listed (folder 00 also holds the notes control file).
    QString last;
    for (QString name = ReadDir(folder + QLatin1Char('/') + GetModuleSuffix(noteType) + QStringLiteral("?????"), 0, true);
         !name.isEmpty(); name = ReadDir(QString(), 0, false)) {
      if (k == 0 && name.mid(1, 5) == QLatin1String("03000")) continue;
      if (IsNoteTextFile(name, noteType)) last = name;
    }
    QStringList lines;
    if (last.isEmpty() || !LoadFromFile(lines, folder + QLatin1Char('/') + last)) return 0;
    int32_t highest = -1;
    for (const QString& line : lines) {
      if (line.size() >= 5 && IsNumber(line.left(5))) highest = line.left(5).toInt();
    }
    return highest + 1;
  }
  return 0;
}

bool BuildDefFile(const QString& noteSet, const QString& moduleName, const QString& folder,
                  const QString& author, const QString& copyrightHolder, const QString& creationDatePlace,
                  const QString& creator, const QString& categories, bool smartScrolling, bool blankLines,
                  bool checkAns, bool checkGrammar, bool orphanCheck, bool imbeddedBrackets, bool checkStrict) {
  const QString fileName = MakePath(folder) + moduleName + QStringLiteral(".Def");
  (void)FileDelete(fileName);

  const std::optional<TNoteModule> module = FindNoteModule(noteSet);
  if (!module || module->header != 1) {
    SignalContinue(QStringLiteral("UsrTools.BuildDefFile: Module Note Found: ") + noteSet);
    return false;
  }
  if (module->dbCode != 0) return false;

  TNoteControl record;
  InitNotesCtl(record);
  if (!LoadNotesCtl(module->noteControlPath + GetModuleSuffix(module->noteType) + QStringLiteral("03000"), record))
    return false;

  QStringList lines;
  lines << QStringLiteral("ModuleTitle ") + Quoted(record.Title)
        << QStringLiteral("ModuleShortTitle ") + moduleName
        << QStringLiteral("LanguageCode English")
        << QStringLiteral("FontName ") + Quoted(record.Font)
        << QStringLiteral("FixedFontName ") + Quoted(record.FixedFont)
        << QStringLiteral("ModuleCode ") + ConvertFromModuleCode(record.ModuleCode);
  // A later LanguageCode line wins over the first.
  if (record.Language != kUndefinedLanguage) lines << QStringLiteral("LanguageCode ") + LanguageAbr(record.Language);
  if (record.StrongsNumbers) lines << QStringLiteral("StrongsBase 0");
  const std::pair<bool, const char*> flags[] = {
      {record.Variants, "AlternateFlag"},         {record.FootNotes, "FootnotesFlag"},
      {record.LargeDatabase, "LargeDataBase"},    {record.ReverseDisplay, "ReverseDisplay"},
      {record.CaseSensitive, "CaseSensitive"},    {record.UseModuleFont, "UseModuleFont"},
  };
  for (const auto& [set, keyword] : flags) {
    if (set) lines << QString::fromLatin1(keyword);
  }
  const std::pair<const QString&, const char*> texts[] = {
      {author, "Author"}, {copyrightHolder, "CopyrightHolder"}, {creationDatePlace, "CreationDatPlace"},
      {creator, "Creator"}, {categories, "Categories"},
  };
  for (const auto& [text, keyword] : texts) {
    if (!text.isEmpty()) lines << QString::fromLatin1(keyword) + QLatin1Char(' ') + Quoted(text);
  }
  const std::pair<bool, const char*> options[] = {
      {smartScrolling, "SmartScrolling"}, {blankLines, "BlankLines"},       {checkAns, "CheckAns"},
      {orphanCheck, "OrphanCheck"},       {checkGrammar, "CheckGrammar"},   {checkStrict, "CheckStrict"},
      {imbeddedBrackets, "ImbeddedBrackets"},
  };
  for (const auto& [set, keyword] : options) {
    if (set) lines << QString::fromLatin1(keyword);
  }

  if (record.ModuleCode != mcNonStdBibleText) {
    int32_t books = 1, chapters = 1, verses = 0;
    if (module->noteType == NTS) {
      switch (record.ModuleCode) {
        case mcApocryphaText: books = 17, chapters = 210, verses = 6687; break;
        case mcKoranText: books = 1, chapters = 114, verses = 6239; break;
        default: books = 66, chapters = 1189, verses = 31102; break;
      }
    } else {
      verses = NoteSetVerseCount(noteSet, module->noteType);
    }
    lines << QStringLiteral("NumberOfBooks ") + QString::number(books)
          << QStringLiteral("NumberOfChapters ") + QString::number(chapters)
          << QStringLiteral("NumberOfVerses ") + QString::number(verses);
  }
  // The definition reads a "*" as the start of a comment; the names of the
  // retired code pages begin with one and are written in quotes.
  const QString codePage = ConvertFromCodePage(record.CodePage);
  lines << QStringLiteral("CodePage ") + (codePage.startsWith(QLatin1Char('*')) ? Quoted(codePage) : codePage)
        << QStringLiteral("NoteIndex ") + QString::number(record.ModuleNoteIndex);
  if (!record.AssociatedBibleVersion.isEmpty())
    lines << QStringLiteral("AssociatedBibleVersion ") + record.AssociatedBibleVersion;
  if (record.ModuleCode == mcNonStdBibleText) {
    QStringList bookList;
    if (NoteRead(module->noteType, module->notePtr, 0, bookList)) lines << bookList;
  }
  return SaveToFile(lines, fileName);
}
