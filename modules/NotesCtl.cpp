/*
 * Turns the key=value lines of a notes control file into a TNoteControl record and back, and sorts
 * file names into kinds. Loading gathers the raw texts in a table indexed by TNotesKey, then
 * SetFields converts them into a working copy, which replaces the caller's record only once the
 * conversion has gone through. Saving spells its keys from the same kKeys table that loading
 * searches, so the two directions agree. NoteFileType shares nothing with the rest.
 */
#include "modules/NotesCtl.h"

#include <array>
#include <exception>
#include <optional>

#include "core/DLLMisc.h"
#include "core/Fonts.h"
#include "core/IoLib.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"

namespace {

// The keys of a notes control file, the "=" included.
enum TNotesKey : int {
  // The numbers index both kKeys and TValues, so a new key goes in at the same place here and in
  // kKeys, ahead of kNotesKeyCount.
  nkModuleAbr,
  nkTitle,
  nkNoteType,
  nkFont,
  nkFontStyle,
  nkFontCharSet,
  nkFixedFont,
  nkRadix,
  nkDosAsciiFormat,
  nkTopicBookType,
  nkModuleCode,
  nkModuleNoteIndex,
  nkAssociatedBibleVersion,
  nkCodePage,
  nkStrongsNumbers,
  nkFootNotes,
  nkVariants,
  nkLargeDatabase,
  nkCaseSensitive,
  nkReverseDisplay,
  nkAuthor,
  nkCopyRightHolder,
  nkCreator,
  nkCreationDatePlace,
  nkCategories,
  nkLanguage,
  nkSmartScrolling,
  nkUseModuleFont,
  kNotesKeyCount
};

// In the order of TNotesKey. A missing entry would still compile, leaving a null pointer at the
// end and the keys after the gap shifted by one.
constexpr std::array<const char*, kNotesKeyCount> kKeys = {
    "ModuleAbr=",
    "Title=",
    "NoteType=",
    "Font=",
    "FontStyle=",
    "FontCharSet=",
    "FixedFont=",
    "Radix=",
    "DosAsciiFormat=",
    "TopicBookType=",
    "ModuleCode=",
    "ModuleNoteIndex=",
    "AssociatedBibleVersion=",
    "CodePage=",
    "StrongsNumbers=",
    "FootNotes=",
    "Variants=",
    "LargeDatabase=",
    "CaseSensitive=",
    "ReverseDisplay=",
    "Author=",
    "CopyRightHolder=",
    "Creator=",
    "CreationDatePlace=",
    "Categories=",
    "Language=",
    "SmartScrolling=",
    "UseModuleFont=",
};

QString Key(TNotesKey key) {
  return QString::fromLatin1(kKeys[key]);
}

int KeyIndex(const QString& key) {
  for (int k = 0; k < kNotesKeyCount; ++k) {
    if (key == QLatin1String(kKeys[static_cast<size_t>(k)])) return k;
  }
  return -1;
}

int32_t IntegerOr(const QString& text, int32_t fallback) {
  bool ok = false;
  const int32_t value = text.toInt(&ok);
  return ok ? value : fallback;
}

using TValues = std::array<std::optional<QString>, kNotesKeyCount>;

// Takes the values over into the record; throws when one cannot be.
void SetFields(const TValues& values, TNoteControl& record) {
  // An absent key and an empty value look alike through this helper; where the difference counts,
  // the code below tests values[key] itself.
  const auto value = [&](TNotesKey key) { return values[key].value_or(QString()); };

  record.ModuleAbr = value(nkModuleAbr);
  record.Title = value(nkTitle);
  record.NoteType = StrToNoteType(value(nkNoteType));
  // The fonts keep the program's defaults unless the file names its own.
  if (values[nkFont]) record.Font = *values[nkFont];
  record.FontStyle = StrToFontStyle(value(nkFontStyle));
  // Presence decides, not content: a bare "FixedFont=" replaces the default with an empty name.
  if (values[nkFixedFont]) record.FixedFont = *values[nkFixedFont];
  record.Radix = IntegerOr(value(nkRadix), 50);

  if (!value(nkModuleCode).isEmpty()) {
    record.ModuleCode = static_cast<uint8_t>(ConvertToModuleCode(value(nkModuleCode)));
  }
  // For TPC this overrides the code set just above. The mere presence of TopicBookType= selects
  // mcBook, even if ModuleCode= names another kind; without it ModuleCode= is converted again,
  // this time also when empty.
  if (record.NoteType == TPC) {
    if (values[nkTopicBookType]) {
      (void)StrToBool(*values[nkTopicBookType]);  // only reported when it is no Boolean
      record.ModuleCode = mcBook;
    } else {
      record.ModuleCode = static_cast<uint8_t>(ConvertToModuleCode(value(nkModuleCode)));
    }
  }

  record.ModuleNoteIndex = IntegerOr(value(nkModuleNoteIndex), 0);
  record.AssociatedBibleVersion = value(nkAssociatedBibleVersion);
  record.CodePage =
      value(nkCodePage).isEmpty() ? 0 : static_cast<uint8_t>(ConvertToCodePage(value(nkCodePage)));

  record.StrongsNumbers = StrToBool(value(nkStrongsNumbers));
  record.FootNotes = StrToBool(value(nkFootNotes));
  record.Variants = StrToBool(value(nkVariants));
  record.LargeDatabase = StrToBool(value(nkLargeDatabase));
  record.CaseSensitive = StrToBool(value(nkCaseSensitive));
  record.SmartScrolling = StrToBool(value(nkSmartScrolling));
  record.UseModuleFont = StrToBool(value(nkUseModuleFont));
  record.ReverseDisplay = StrToBool(value(nkReverseDisplay));

  record.Author = value(nkAuthor);
  record.CopyRightHolder = value(nkCopyRightHolder);
  record.Creator = value(nkCreator);
  record.CreationDatePlace = value(nkCreationDatePlace);

  const int32_t language = GetLanguageCode(value(nkLanguage));
  // The comparison uses the full 32-bit value; after narrowing to a byte, kUndefinedLanguage might
  // no longer be recognisable.
  record.Language = static_cast<uint8_t>(language == kUndefinedLanguage ? 0 : language);

  const QString categories = value(nkCategories);
  record.Categories.clear();
  // Tokens count from 1, and the first number without a token ends the loop. Tokens that are no
  // integer are dropped singly: 3, x and 7 leave 3 and 7.
  for (int n = 1; FindToken(categories, n).found; ++n) {
    bool ok = false;
    const int32_t category = Token(categories, n).toInt(&ok);
    if (ok) record.Categories.push_back(category);
  }
  // "FontCharSet=", "DosAsciiFormat=" and "TopicBookType=" belong to older
  // files and are never written; the compiler still looks at the last two.
  // A value that is no Boolean is not reported here: the flag was ignored
  // for long and old files must load without a box.
  const QString dosAscii = value(nkDosAsciiFormat);
  // Only the first character counts, so "True" and "1" set the flag while "yes" does not. The
  // empty test must come first because at(0) needs a character.
  record.DosAsciiFormat = !dosAscii.isEmpty() && QStringLiteral("1Tt").contains(dosAscii.at(0));
  record.TopicBookType = IntegerOr(value(nkTopicBookType).trimmed(), 0);
}

}  // namespace

// The abbreviation is held aside because assigning a fresh TNoteControl wipes the whole record.
// That also leaves both fonts empty, so they are filled in afterwards.
void InitNotesCtl(TNoteControl& record) {
  const QString abbreviation = record.ModuleAbr;
  record = TNoteControl();
  record.ModuleAbr = abbreviation;
  record.Font = SystemVariableFont;
  record.FixedFont = SystemFixedFont;
}

bool LoadNotesCtl(const QString& fileName, TNoteControl& record) {
  TStrngLst* file = nullptr;
  if (!OpenList(fileName, kLineInput, file)) return false;

  TValues values;
  QString line;
  // All lines are collected before any is converted, so the order of keys in the file does not
  // matter, although the module code depends on the note type.
  while (GetLine(line, file)) {
    // The first "=" splits the line, so "Title=a=b" keeps "a=b" as its value.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // An empty line lands here too. Leaving by break still closes the list and uses what was
    // gathered.
    if (equals < 0) {
      SignalContinue(QStringLiteral("Damaged Notes Control File: ") + file->Location() +
                     QStringLiteral(" Line: ") + line);
      break;
    }
    const int key = KeyIndex(line.left(equals + 1));
    if (key < 0) {
      // A key from somewhere else: this is not a notes control file we can
      // trust. The file itself stays as it is on disk.
      CloseList(file);
      return false;
    }
    values[static_cast<size_t>(key)] = line.mid(equals + 1);
  }
  CloseList(file);

  // SetFields may throw halfway through; working on a copy keeps the caller's record whole.
  TNoteControl loaded = record;
  InitNotesCtl(loaded);
  try {
    SetFields(values, loaded);
  } catch (const std::exception&) {
    ErrMsgRtn(kErrorInvalidNoteControlRecord, fileName);
    StartupLog(QStringLiteral("BibleCtl: Invalid Note Control Record :") + fileName);
    return false;
  }
  record = loaded;
  return true;
}

bool SaveNotesCtl(const QString& fileName, const TNoteControl& record) {
  if (!MakeDir4File(fileName)) return false;
  const auto line = [](TNotesKey key, const QString& value) { return Key(key) + value; };
  // The order is free, since loading finds keys by name. As TopicBookType= is not among them, a
  // saved TPC record takes its module code from the ModuleCode= line on the next load.
  const QStringList lines = {
      line(nkModuleAbr, record.ModuleAbr),
      line(nkTitle, record.Title),
      line(nkNoteType, NoteTypeToStr(record.NoteType)),
      line(nkFont, record.Font),
      line(nkFontStyle, FontStyleToStr(record.FontStyle)),
      line(nkFixedFont, record.FixedFont),
      line(nkRadix, QString::number(record.Radix)),
      line(nkModuleCode, ConvertFromModuleCode(record.ModuleCode)),
      line(nkModuleNoteIndex, QString::number(record.ModuleNoteIndex)),
      line(nkAssociatedBibleVersion, record.AssociatedBibleVersion),
      line(nkCodePage, ConvertFromCodePage(record.CodePage)),
      line(nkStrongsNumbers, BoolToStr(record.StrongsNumbers)),
      line(nkVariants, BoolToStr(record.Variants)),
      line(nkLargeDatabase, BoolToStr(record.LargeDatabase)),
      line(nkFootNotes, BoolToStr(record.FootNotes)),
      line(nkCaseSensitive, BoolToStr(record.CaseSensitive)),
      line(nkSmartScrolling, BoolToStr(record.SmartScrolling)),
      line(nkReverseDisplay, BoolToStr(record.ReverseDisplay)),
      line(nkLanguage, LanguageAbr(record.Language)),
      line(nkUseModuleFont, BoolToStr(record.UseModuleFont)),
      line(nkAuthor, record.Author),
      line(nkCopyRightHolder, record.CopyRightHolder),
      line(nkCreator, record.Creator),
      line(nkCreationDatePlace, record.CreationDatePlace),
      line(nkCategories, ConvertToExternalCategories(record.Categories, record.ModuleAbr)),
  };
  return SaveToFile(lines, fileName, true);
}

int NoteFileType(const QString& fileName) {
  const qsizetype slash =
      std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
  const QString name = fileName.mid(slash + 1);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString prefix = dot < 0 ? name : name.left(dot);
  const bool hasExtension = dot >= 0;

  int kind = 0;
  // The size test makes prefix[0] valid and leaves five characters for the digits. "g00012" gives
  // 1, "G00012.txt" 0 and "I00012.bmp" 5.
  if (prefix.size() == 6) {
    switch (prefix[0].toUpper().unicode()) {
      case u'G':
        kind = 1;
        break;
      case u'H':
        kind = 2;
        break;
      case u'T':
        kind = 3;
        break;
      case u'N':
        kind = 4;
        break;
      case u'I':
        kind = 5;
        break;
      case u'M':
        kind = 6;
        break;
      default:
        break;
    }
    // Note files (kinds 1 to 4) have no extension; picture and media files
    // keep theirs.
    if (kind != 0 && (!IsNumber(prefix.mid(1)) || (kind <= 4 && hasExtension))) kind = 0;
  }
  // A six-character name that failed the digit test falls through to the tests below: "Gothic.ttf"
  // starts as kind 1, is reset to 0 and still reaches IsTTFont.
  if (kind != 0) return kind;
  if (CompareFileName(name, QStringLiteral("Replace.Lst")) == 0) return 7;
  if (IsTTFont(name)) return 8;
  return 0;
}
