/*
 * Turns the text lines of a module definition into a filled module header, and finds the list file
 * that suits a module's language. MakeVersion drives the definition: it sets defaults, reads
 * keyword lines up to DefineContents, validates the header and only then lets LoadBooks read the
 * book list from where the keywords stopped. The line cursor in TDefinitionLines carries that
 * position from one stage to the next. Book names from a separate file or from an associated Bible
 * are laid over the list last. Messages go through SysLog, which also fills the caller's error
 * list while MakeVersion runs.
 */
#include "compiler/BMVersion.h"

#include <QDate>
#include <QFileInfo>
#include <array>
#include <limits>
#include <optional>
#include <stdexcept>
#include <tuple>

#include "compiler/BMBldMod.h"
#include "compiler/SystemTools.h"
#include "core/DLLMisc.h"
#include "core/EngineSeam.h"
#include "core/QelTypes.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/CompiledModuleFormat.h"
#include "modules/NoteCatalogue.h"
#include "modules/VersionFormat.h"

namespace {

namespace VF = VersionFormat;

// A word's position here is its value in the Keyword enum below, so both lists must change
// together and keep the same order. FindKeyword compares exactly, capitals included: a definition
// has to spell CreationDatPlace and ImbeddedBrackets just as they stand here.
const std::array<const char*, kDefinitionKeywordCount> kKeywords = {
    "Undefined",        "NumberOfBooks",  "NumberOfVerses",  "NumberOfChapters",
    "FirstNTVerse",     "FootnotesFlag",  "AlternateFlag",   "StrongsBase",
    "CaseSensitive",    "ReverseDisplay", "VersionID",       "ModuleShortTitle",
    "ModuleTitle",      "ModuleCode",     "ModuleVersion",   "ModuleOwner",
    "LanguageCode",     "CodePage",       "SmartScrolling",  "DefineContents",
    "NoteIndex",        "LargeDataBase",  "BlankLines",      "ImbeddedBrackets",
    "CheckAns",         "OrphanCheck",    "MixedCaseTokens", "AssociatedBibleVersion",
    "CheckGrammar",     "CheckStrict",    "Author",          "CopyrightHolder",
    "CreationDatPlace", "Creator",        "Categories",      "FontName",
    "FixedFontName",    "UseModuleFont",
};

// Each value is an index into kKeywords: kwStrongsBase is 7, and kKeywords[7] is StrongsBase. The
// 0 in front means no match and ends in the default branch of ReadKeywords.
enum Keyword {
  kwUndefined,
  kwNumberOfBooks,
  kwNumberOfVerses,
  kwNumberOfChapters,
  kwFirstNTVerse,
  kwFootnotesFlag,
  kwAlternateFlag,
  kwStrongsBase,
  kwCaseSensitive,
  kwReverseDisplay,
  kwVersionID,
  kwModuleShortTitle,
  kwModuleTitle,
  kwModuleCode,
  kwModuleVersion,
  kwModuleOwner,
  kwLanguageCode,
  kwCodePage,
  kwSmartScrolling,
  kwDefineContents,
  kwNoteIndex,
  kwLargeDataBase,
  kwBlankLines,
  kwImbeddedBrackets,
  kwCheckAns,
  kwOrphanCheck,
  kwMixedCaseTokens,
  kwAssociatedBibleVersion,
  kwCheckGrammar,
  kwCheckStrict,
  kwAuthor,
  kwCopyrightHolder,
  kwCreationDatPlace,
  kwCreator,
  kwCategories,
  kwFontName,
  kwFixedFontName,
  kwUseModuleFont,
};

// Keys are matched without regard to case and the lookup stops at the first match, so two keys
// must differ in more than their capitals.
struct TOwner {
  const char* key;
  const char* name;
};
// The generic owners. Publishers, translators and the maker are added here
// as their modules are prepared.
const TOwner kOwners[] = {
    {"PD", "Public Domain"},
    {"?", "Unknown"},
    {"USER", "User Generated Module"},
};

// The caller's error list of the definition being compiled.
QStringList* errorList = nullptr;

// Logs to the tool log when the run context is shown; every line of a level
// other than 0 also goes to the caller's error list.
void SysLog(const QString& text, int level) {
  ToolsLog(text, level);
  // Level 0 is plain progress and stays out of the list, so an entry there means a message of
  // another level. Outside MakeVersion the pointer is null and only the log is written.
  if (level != 0 && errorList) errorList->append(text);
}

QString Quoted(const QString& text) {
  return QLatin1Char('"') + text + QLatin1Char('"');
}

int FindKeyword(const QString& token) {
  // Starts at 1, so that the word Undefined in a definition is treated like an unknown word.
  for (int i = 1; i < kDefinitionKeywordCount; ++i) {
    if (token == QLatin1String(kKeywords[static_cast<size_t>(i)])) return i;
  }
  return kwUndefined;
}

bool ParseNumber(const QString& token, int32_t& number) {
  bool ok = false;
  // Read as 64 bits first so that the range test can see an overflow: 2147483648 is refused rather
  // than wrapped to a negative number. On failure `number` keeps its old value.
  const qlonglong value = token.toLongLong(&ok);
  if (!ok || value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    return false;
  number = static_cast<int32_t>(value);
  return true;
}

void SetFlag(TDBControl& header, int offset, bool on = true) {
  header.SetStdByte(offset, on ? 1 : 0);
}

void SetCompileDate(TDBControl& header, const QDate& date) {
  const QByteArray text = date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
  // The date is stored as a length byte followed by its digits: 7 March 2024 becomes 8 and then
  // 20240307.
  header.SetStdByte(VF::kCompileDate, static_cast<uint8_t>(text.size()));
  for (int i = 0; i < text.size(); ++i)
    header.SetStdByte(VF::kCompileDate + 1 + i, static_cast<uint8_t>(text[i]));
}

// The default code page the compiler gives a language.
uint8_t LanguageDefaultCodePage(int32_t language) {
  switch (language) {
    case 8:
      return 7;  // "*Special"
    case 15:
      return 4;  // "Greek" (the program's transliteration)
    case 19:
      return 11;  // "*Thai"
    case 20:
      return 3;  // "*Chinese"
    case 22:
      return 10;  // "*Korean"
    case kUndefinedLanguage:
      return 7;
    default:
      return 0;  // "English"
  }
}

void SetDefaults(TDBControl& header) {
  // VersionClear comes first, so that the values below stand until a keyword replaces them.
  header.VersionClear();
  header.SetStdByte(VF::kVersionId, 8);
  // These are the counts of the common 66-book Bible, with verses 23146 to 31102, 7957 of them, as
  // the New Testament. A definition of such a Bible can leave the count keywords out.
  header.SetStdInt(VF::kNumberOfBooks, 66);
  header.SetStdInt(VF::kNumberOfVerses, 31102);
  header.SetStdInt(VF::kFirstNTVerse, 23146);
  header.SetStdInt(VF::kNumberOfChapters, 1189);
  header.SetStdInt(VF::kLowestHotSlot, static_cast<int32_t>(CompiledModuleFormat::kFirstHotToken));
  // Every word is folded, the divine names too; capitals are text codes.
  header.SetStdByte(VF::kWordCaseFlag, 1);
  header.SetStdInt(VF::kStrongsBase, CompiledModuleFormat::kNoStrongsBase);
  // 9 here and kUndefinedLanguage below mean not given. Validate refuses a header that still holds
  // either, which makes ModuleCode and LanguageCode required.
  header.SetStdByte(VF::kModuleCode, 9);
  header.SetStdByte(VF::kLanguageCode, static_cast<uint8_t>(kUndefinedLanguage));
  SetCompileDate(header, QDate::currentDate());
  header.SetStdInt(VF::kNoteIndex, 0);
  // Readers tell the plain verse index's record width by this number, so it
  // must never be 0, even where the start-up has not set the program's.
  header.SetStdInt(VF::kCompilerVersion, VersionNumberFromText(QString::fromLatin1(kProgramVersionText)));
  header.SetWindowsAnsiCharSetFlg(true);
}

// Everything here is logged at level 0, so none of it reaches the error list. The counts shown are
// those the definition states; LoadBooks compares them with the book list afterwards.
void LogHeader(const TDBControl& header) {
  const TVersionExt& ext = header.FVersionExt;
  const auto number = [&](int offset) { return QString::number(header.StdInt(offset)); };
  SysLog(QStringLiteral("Module Title  - ") + Quoted(ext.title), 0);
  SysLog(QStringLiteral("Module Abbr.  - ") + Quoted(ext.moduleAbr), 0);
  SysLog(QStringLiteral("Code Page     - ") + ConvertFromCodePage(header.StdByte(VF::kCodePage)), 0);
  SysLog(QStringLiteral("Language Code - ") + LanguageName(header.StdByte(VF::kLanguageCode)), 0);
  SysLog(QStringLiteral("Module Code   - ") + ConvertFromModuleCode(header.StdByte(VF::kModuleCode)), 0);
  SysLog(QStringLiteral("Author - ") + ext.author, 0);
  SysLog(QStringLiteral("Copyright Holder - ") + ext.copyrightHolder, 0);
  SysLog(QStringLiteral("Creation Date & Place - ") + ext.creationDatePlace, 0);
  SysLog(QStringLiteral("Module Creator - ") + ext.creator, 0);
  SysLog(QStringLiteral("Version Code    ") + QString::number(header.StdByte(VF::kVersionId)), 0);
  SysLog(QStringLiteral("Encoding Offset ") + number(VF::kLowestHotSlot), 0);
  SysLog(QStringLiteral("Number of Verses ") + number(VF::kNumberOfVerses), 0);
  SysLog(QStringLiteral("NT Verse No.    ") + number(VF::kFirstNTVerse), 0);
  SysLog(QStringLiteral("Number of Books ") + number(VF::kNumberOfBooks), 0);
  SysLog(QStringLiteral("Number of Chapters ") + number(VF::kNumberOfChapters), 0);
  if (header.StdInt(VF::kNoteIndex) > 0)
    SysLog(QStringLiteral("Module Note Index   ") + number(VF::kNoteIndex), 0);
  if (header.StdByte(VF::kStrongsFlag))
    SysLog(QStringLiteral("Strongs Number Base ") + number(VF::kStrongsBase), 0);
  if (header.StdByte(VF::kFootnotesFlag)) SysLog(QStringLiteral("Module has Footnotes"), 0);
  if (header.StdByte(VF::kSmartScrolling)) SysLog(QStringLiteral("Smart Scrolling for Notes Module"), 0);
  if (header.StdByte(VF::kReverseDisplay)) SysLog(QStringLiteral("Reverse Text"), 0);
  if (header.StdByte(VF::kAlternateFlag)) SysLog(QStringLiteral("Module has Alternate Readings"), 0);
  if (header.StdByte(VF::kLargeDataBase)) SysLog(QStringLiteral("Large > 64K word Database"), 0);
  if (header.StdByte(VF::kCaseSensitive)) SysLog(QStringLiteral("Case Sensitive Searches"), 0);
  if (!ext.associatedBible.isEmpty())
    SysLog(QStringLiteral("Associated Bible Version: ") + ext.associatedBible, 0);
}

// The first validation failure, or an empty text.
QString Validate(const TDBControl& header) {
  // Only the first failure is returned, so the order of the tests decides which message a
  // definition with several errors gets.
  const int code = header.StdByte(VF::kModuleCode);
  // The counts size the build's tables and files: each is checked before
  // anything is made from it.
  // The tokenizer's sort records carry a verse or note number in five
  // digits, so a module holds at most 99999 verses; more would be stored
  // and searched as other verses.
  const std::tuple<const char*, int32_t, int32_t> counts[] = {
      {"Verses", header.StdInt(VF::kNumberOfVerses), kMaxModuleVerses},
      {"Chapters", header.StdInt(VF::kNumberOfChapters), CompiledModuleFormat::kMaxVerses},
      {"Books", header.StdInt(VF::kNumberOfBooks), CompiledModuleFormat::kMaxVerses}};
  for (const auto& [name, count, most] : counts) {
    // Zero and negative counts fail here too, so in MakeVersion LoadBooks starts with at least one
    // book, chapter and verse stated.
    if (count < 1 || count > most) {
      return QStringLiteral("*** Error *** Invalid Number of %1 %2: a module holds 1 to %3")
          .arg(QLatin1String(name))
          .arg(count)
          .arg(most);
    }
  }
  if (header.FVersionExt.title.isEmpty()) return QStringLiteral("*** Error *** Missing Module Title");
  // The codes listed here must keep the default total of 31102 verses. A definition that sets
  // another NumberOfVerses for them is refused before its book list is read.
  if ((code == 0 || code == 6 || code == 7 || code == 20 || code == 21) &&
      header.StdInt(VF::kNumberOfVerses) != 31102)
    return QStringLiteral("*** Error *** Bible or Notes Module must has 31102 verses");
  if (header.FVersionExt.moduleAbr.isEmpty())
    return QStringLiteral("*** Error *** Missing Module Abbreviation");
  if (code == 9) return QStringLiteral("*** Error *** Missing Module Code");
  if (header.StdByte(VF::kLanguageCode) == kUndefinedLanguage)
    return QStringLiteral("*** Error *** Missing Language Code");
  // ReadKeywords stores -1 for a note index that is not a number and reads on, so the definition
  // fails only at this point.
  if (header.StdInt(VF::kNoteIndex) == -1) return QStringLiteral("*** Error *** Invalid Note Index");
  return QString();
}

// Handles the keywords of one line. False stops the definition (the
// message is logged already); `done` is set at DefineContents.
bool ReadKeywords(const QString& line, TDBControl& header, uint8_t& options, int32_t& defaultBible,
                  bool& done) {
  TVersionExt& ext = header.FVersionExt;
  // Counts tokens from 1, not characters. After a keyword it stands on the following token, and a
  // case that takes a value must move it on by one, or the value would be read as the next
  // keyword.
  int position = 1;
  for (;;) {
    const TTokenSpan span = FindToken(line, position);
    if (!span.found) return true;
    const QString token = Token(line, position);
    ++position;
    const int keyword = FindKeyword(token);
    int32_t number = 0;
    switch (keyword) {
      case kwNumberOfBooks:
      case kwNumberOfVerses:
      case kwNumberOfChapters:
      case kwFirstNTVerse:
      case kwStrongsBase:
      case kwVersionID: {
        if (!GetNumber(number, line, position)) return false;
        if (keyword == kwNumberOfBooks) header.SetStdInt(VF::kNumberOfBooks, number);
        if (keyword == kwNumberOfVerses) header.SetStdInt(VF::kNumberOfVerses, number);
        if (keyword == kwNumberOfChapters) header.SetStdInt(VF::kNumberOfChapters, number);
        if (keyword == kwFirstNTVerse) header.SetStdInt(VF::kFirstNTVerse, number);
        if (keyword == kwStrongsBase) {
          // 0 asks for the default base. The large flag follows from the resulting number: 32767
          // leaves it alone, 32768 sets it. Giving a base at all also sets the Strongs flag.
          if (number == 0) number = CompiledModuleFormat::kDefaultStrongsBase;
          header.SetStdInt(VF::kStrongsBase, number);
          if (number > 32767) SetFlag(header, VF::kLargeDataBase);
          SetFlag(header, VF::kStrongsFlag);
        }
        if (keyword == kwVersionID) {
          // The version is stored in one byte; without this test 256 would be stored as 0.
          if (number < 0 || number > 255) {
            SysLog(QStringLiteral("*** Error *** Invalid Number ") + Quoted(line), 3);
            return false;
          }
          header.SetStdByte(VF::kVersionId, static_cast<uint8_t>(number));
        }
        break;
      }
      case kwFootnotesFlag:
        SetFlag(header, VF::kFootnotesFlag);
        break;
      case kwAlternateFlag:
        SetFlag(header, VF::kAlternateFlag);
        break;
      case kwCaseSensitive:
        SetFlag(header, VF::kCaseSensitive);
        break;
      case kwReverseDisplay:
        SetFlag(header, VF::kReverseDisplay);
        break;
      case kwSmartScrolling:
        SetFlag(header, VF::kSmartScrolling);
        break;
      case kwModuleShortTitle:
        ext.moduleAbr = Token(line, position++);
        break;
      case kwModuleTitle:
        ext.title = Token(line, position++);
        break;
      case kwModuleVersion:
        // The value is stepped over and not stored.
        ++position;
        break;
      case kwModuleCode: {
        const QString name = Token(line, position++);
        const int32_t code = ConvertToModuleCode(name);
        // 9 is also the header's default, so an unknown name is refused here rather than being
        // reported later as a missing module code.
        if (code == 9) {
          SysLog(QStringLiteral("Undefined ModuleCode ") + name, 3);
          return false;
        }
        header.SetStdByte(VF::kModuleCode, static_cast<uint8_t>(code));
        const TNoteType noteType = ModuleCodeToNoteType(code);
        // For types other than VSN these flags are cleared again, so FootnotesFlag, AlternateFlag
        // and the flag that StrongsBase sets last only when their keywords follow ModuleCode. The
        // Strongs base number itself is left as it is.
        if (noteType != VSN) {
          SetFlag(header, VF::kNonBibleFlag);
          SetFlag(header, VF::kFootnotesFlag, false);
          SetFlag(header, VF::kAlternateFlag, false);
          SetFlag(header, VF::kStrongsFlag, false);
        }
        // Modules that are neither NTS nor VSN, and the four codes named here, get 1 as their
        // first New Testament verse. That replaces a FirstNTVerse given earlier in the definition;
        // one given after ModuleCode stands.
        const bool keepsNewTestament =
            (noteType == NTS || noteType == VSN) && code != 11 && code != 22 && code != 23 && code != 24;
        if (!keepsNewTestament) header.SetStdInt(VF::kFirstNTVerse, 1);
        break;
      }
      case kwModuleOwner: {
        const QString name = ModuleOwnerName(Token(line, position++));
        if (!name.isEmpty()) {
          ext.author = name;
          ext.copyrightHolder = name;
        }
        break;
      }
      case kwLanguageCode: {
        const QString value = Token(line, position++);
        const int32_t language = GetLanguageCode(value);
        if (language == kUndefinedLanguage) {
          SysLog(QStringLiteral("*** Error *** Undefined Language ") + value, 3);
          return false;
        }
        header.SetStdByte(VF::kLanguageCode, static_cast<uint8_t>(language));
        // The language brings its own code page and overwrites one set before, so a CodePage
        // keyword has to come after LanguageCode to count.
        header.SetStdByte(VF::kCodePage, LanguageDefaultCodePage(language));
        break;
      }
      case kwCodePage:
        header.SetStdByte(VF::kCodePage, static_cast<uint8_t>(ConvertToCodePage(Token(line, position++))));
        break;
      case kwDefineContents:
        // What follows DefineContents on the same line is not looked at; the next line belongs to
        // the book list.
        done = true;
        return true;
      case kwNoteIndex:
        // A failed parse would leave `number` at 0, which is the default note index, so the
        // failure is marked with -1 instead.
        if (!ParseNumber(Token(line, position), number)) number = -1;
        ++position;
        header.SetStdInt(VF::kNoteIndex, number);
        break;
      case kwLargeDataBase:
        SetFlag(header, VF::kLargeDataBase);
        // Choosing the large form takes the 16-bit flag away, so that the header does not carry
        // both.
        SetFlag(header, VF::kSixteenBitTokens, false);
        break;
      case kwBlankLines:
        options |= kOptionBlankLines;
        break;
      case kwImbeddedBrackets:
        options |= kOptionImbeddedBrackets;
        break;
      case kwCheckAns:
        options |= kOptionCheckAns;
        break;
      case kwOrphanCheck:
        options |= kOptionOrphanCheck;
        break;
      case kwMixedCaseTokens:
        options |= kOptionMixedCaseTokens;
        break;
      case kwCheckGrammar:
        options |= kOptionCheckGrammar;
        break;
      case kwCheckStrict:
        options |= kOptionCheckStrict;
        break;
      case kwAssociatedBibleVersion: {
        const QString abbreviation = Token(line, position++);
        const auto& find = SystemToolsHooks().findActiveModule;
        // Without the hook no Bible can be looked up; that counts as not found and stops the
        // definition.
        const std::optional<int32_t> found = find ? find(abbreviation) : std::nullopt;
        if (!found) {
          SysLog(QStringLiteral("*** Error *** Associated Bible Version not Found ") + abbreviation, 3);
          return false;
        }
        ext.associatedBible = abbreviation;
        // The Bible found here also becomes the caller's default Bible, replacing the one
        // MakeVersion settled on before the keywords were read.
        defaultBible = *found;
        break;
      }
      case kwAuthor:
        ext.author = Token(line, position++);
        break;
      case kwCopyrightHolder:
        ext.copyrightHolder = Token(line, position++);
        break;
      case kwCreationDatPlace:
        ext.creationDatePlace = Token(line, position++);
        break;
      case kwCreator:
        ext.creator = Token(line, position++);
        break;
      case kwCategories: {
        // Three-digit category numbers separated by blanks.
        const QString text = Token(line, position++);
        // Steps by 4, three digits and a blank: 001 014 120 is read at 0, 4 and 8 and gives 1, 14
        // and 120. A group that is not a number is left out, a rest shorter than three characters
        // ends the loop, and a second Categories keyword adds to the first.
        for (qsizetype at = 0; at + 3 <= text.size(); at += 4) {
          if (ParseNumber(text.mid(at, 3), number)) ext.categories.push_back(number);
        }
        break;
      }
      case kwFontName:
        ext.fontName = Token(line, position++);
        break;
      case kwFixedFontName:
        ext.fixedFontName = Token(line, position++);
        break;
      case kwUseModuleFont:
        header.SetUseModuleFont(true);
        break;
      default:
        // An unknown word ends the definition, since nothing tells whether the token after it is
        // its value or another keyword.
        SysLog(QStringLiteral("*** Error *** Invalid Keyword ") + token, 3);
        return false;
    }
  }
}

}  // namespace

QString ModuleOwnerName(const QString& key) {
  for (const TOwner& owner : kOwners) {
    if (key.compare(QLatin1String(owner.key), Qt::CaseInsensitive) == 0)
      return QString::fromLatin1(owner.name);
  }
  return QString();
}

bool ReadLine(TDefinitionLines& source, QString& line) {
  // `next` also moves over lines that turn out blank or pure comment, so callers do not get to see
  // them and it stands on the first line not yet consumed. A null list reads like an empty one.
  while (source.lines && source.next < source.lines->size()) {
    QString text = source.lines->at(source.next++);
    // A "*" starts a comment, except inside double quotes, where the
    // retired code-page names ("*Arabic") and titles may hold one.
    bool quoted = false;
    // In ModuleTitle "A*B" * draft the star inside the quotes stays, and the line becomes
    // ModuleTitle "A*B". The quote state starts afresh on each line, so an unclosed quote protects
    // stars only to the end of its own line.
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (text[i] == QLatin1Char('"')) quoted = !quoted;
      if (text[i] == QLatin1Char('*') && !quoted) {
        text.truncate(i);
        break;
      }
    }
    while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
    if (!text.isEmpty()) {
      line = text;
      return true;
    }
  }
  line.clear();
  return false;
}

bool GetNumber(int32_t& number, const QString& line, int& position) {
  // `position` moves past the token whether or not it is a number, so a caller must not step over
  // the value a second time.
  const QString token = Token(line, position++);
  if (ParseNumber(token, number)) return true;
  SysLog(QStringLiteral("*** Error *** Invalid Number ") + Quoted(line), 3);
  return false;
}

// `book` counts from 0. The test runs before the abbreviation is stored, with the earlier books
// already in the header. All comparisons are exact, so capitals count.
bool CheckAbbreviation(TDBControl& header, const QString& abbreviation, int book) {
  if (abbreviation.size() <= 1) {
    SysLog(QStringLiteral("*** Error *** One character book abbreviations are invalidpuser: ") +
               Quoted(abbreviation) + QStringLiteral(" Line Number ") + QString::number(book + 1),
           3);
    return false;
  }
  if (header.NumberOfBooks() == 66) {
    const TCanon& canon = BibleCanon();
    for (int other = 0; other < 66; ++other) {
      // A book may use its own standard abbreviation; only that of one of the other 65 is refused.
      // Positions match the canon's rows only in a 66-book module, hence the test above.
      if (other == book) continue;
      const QString standard = canon.rows[static_cast<size_t>(other)].abbreviation;
      if (abbreviation == standard) {
        SysLog(QStringLiteral("*** Error *** Abbreviation conflict ") + Quoted(abbreviation) +
                   QStringLiteral(" with standard abbreviation ") + QLatin1Char('"') + standard,
               3);
        return false;
      }
    }
  }
  const TArrayOfString& stored = header.FVersionExt.bookAbbreviations;
  // Only books before this one are compared, so entries at or after `book` cannot raise a false
  // duplicate. The size test covers a stored list that is shorter than the book number.
  for (int earlier = 0; earlier < book && earlier < stored.size(); ++earlier) {
    if (stored[earlier] == abbreviation) {
      SysLog(QStringLiteral("*** Error *** Duplicate abbreviation ") + Quoted(abbreviation) +
                 QLatin1Char(' ') + StandardAbbreviation(header, book) + QLatin1Char(' ') +
                 StandardAbbreviation(header, earlier),
             3);
      return false;
    }
  }
  return true;
}

// Expects the stated counts in the header and the cursor before the first book line. A book is one
// line with name, abbreviation, chapters and verse total, followed by lines with the verses of
// each chapter. Verse and chapter numbers run through the whole module from 1: a first book of 50
// chapters and 1533 verses puts the second at verse 1534 and chapter 51.
bool LoadBooks(TDBControl& header, TDefinitionLines& source) {
  const int32_t books = header.NumberOfBooks();
  const int32_t chapterCount = header.NumberOfChapters();
  // The running counts add up numbers of 32 bits each: they are kept wider
  // so that a wrong list is reported with its true totals.
  int64_t firstVerse = 1;
  int64_t firstChapter = 1;
  int64_t total = 0;
  const auto stored = [](int64_t value) {
    // A number beyond 32 bits is stored as the largest value instead of wrapping to a negative
    // one.
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
  };
  QString firstName;
  QString lastName;
  const QString endOfFile = QStringLiteral("*** Error *** Unexpected End-of-File");

  // The counts still to be read on the current count line.
  QString countLine;
  int countPosition = 1;

  for (int32_t book = 0; book < books; ++book) {
    QString line;
    if (!ReadLine(source, line)) {
      // A definition without any book list is accepted: the function returns before VersionInit
      // and before the totals are compared.
      if (book == 0) return true;
      SysLog(endOfFile, 3);
      return false;
    }
    // Every book has a line of its own: a count beyond the lines left never
    // sizes the book tables.
    if (book == 0 && books > source.lines->size() - source.next + 1) {
      SysLog(QStringLiteral("*** Error *** Number of Books %1 exceeds the lines of the book list").arg(books),
             3);
      return false;
    }
    // Runs once, after the book count has passed the test above and before the first entry is set.
    if (book == 0) header.VersionInit();
    header.SetBookIndex(book, stored(firstVerse));
    header.SetBookChapterIndex(book, stored(firstChapter));
    // A % stands for a blank, so that a name of several words can be one token: Song%of%Songs
    // becomes Song of Songs. Abbreviations are cut to 4 characters before they are checked, so two
    // that differ only further on count as duplicates.
    const QString name = Token(line, 1).replace(QLatin1Char('%'), QLatin1Char(' '));
    const QString abbreviation = Token(line, 2).left(4);
    if (!CheckAbbreviation(header, abbreviation, book)) return false;
    header.SetBooks(book, name);
    header.SetBookAbr(book, abbreviation);
    if (book == 0) firstName = name;
    lastName = name;

    int32_t chapters = 0;
    int32_t stated = 0;
    if (!ParseNumber(Token(line, 3), chapters)) {
      SysLog(QStringLiteral("*** Error *** Invalid Chapter Number <") + Token(line, 3) +
                 QStringLiteral("> for book ") + name,
             3);
      return false;
    }
    if (!ParseNumber(Token(line, 4), stated)) {
      SysLog(QStringLiteral("*** Error *** Invalid Verse Number <") + Token(line, 4) +
                 QStringLiteral("> for book ") + name,
             3);
      return false;
    }

    int64_t sum = 0;
    // Emptying the line makes the counts of each book begin on a new line. Counts left over on the
    // previous book's last line are not used.
    countLine.clear();
    for (int32_t chapter = 0; chapter < chapters; ++chapter) {
      // The counts may be spread over several lines. countPosition can still be an old value here,
      // but an empty line has no token at any position, so a line is read and the position goes
      // back to 1.
      while (!FindToken(countLine, countPosition).found) {
        if (!ReadLine(source, countLine)) {
          SysLog(endOfFile, 3);
          return false;
        }
        countPosition = 1;
      }
      const QString token = Token(countLine, countPosition++);
      int32_t verses = 0;
      if (!ParseNumber(token, verses)) {
        SysLog(QStringLiteral("*** Error *** Invalid Verse/Chapter Number <") + token +
                   QStringLiteral("> for book ") + name,
               3);
        return false;
      }
      // The chapter's number within the whole module, from 0: with firstChapter at 51, the second
      // chapter of the book gets 51 - 1 + 1 = 51. The test below keeps a list with too many
      // chapters from writing beyond the stated count, while the running total goes on for the
      // final message.
      const int64_t chapterIndex0 = firstChapter - 1 + chapter;
      if (chapterIndex0 < chapterCount)
        header.SetVersesPerChapter(static_cast<int32_t>(chapterIndex0), verses);
      sum += verses;
    }
    // A mismatch is logged and reading goes on, so later books are checked in the same run. It
    // does not change the result by itself; that depends on the module totals at the end.
    if (sum != stated) {
      SysLog(QStringLiteral("*** Error *** Incorrect Verse Total for Book ") + abbreviation +
                 QStringLiteral(" Correct Total: ") + QString::number(sum) +
                 QStringLiteral(" Total Specified: ") + QString::number(stated),
             3);
    }
    total += sum;
    firstVerse += sum;
    firstChapter += chapters;
  }

  QString extra;
  // Blank and comment lines at the end do not count as leftover data, because ReadLine skips them.
  if (ReadLine(source, extra)) {
    SysLog(QStringLiteral("*** Error *** Unprocessed data in file <") + extra +
               QStringLiteral("> Number of Books likely too small."),
           3);
    return false;
  }
  if (books > 0) {
    // One entry beyond the last book, so that the last book's length, like the others', is the
    // next entry minus its own. A module of 66 books and 31102 verses holds 31103 in entry 66.
    header.SetBookIndex(books, stored(firstVerse));
    header.SetBookChapterIndex(books, stored(firstChapter));
  }
  SysLog(QStringLiteral("Books Loaded From ") + firstName + QStringLiteral("  ") + lastName, 0);
  // Both totals are tested before returning, so a list that is wrong in both gets both messages.
  bool ok = true;
  if (total != header.NumberOfVerses()) {
    SysLog(QStringLiteral("*** Error *** Incorrect Total Number of Verses.  Correct Total: ") +
               QString::number(total) + QStringLiteral(" Total Specified: ") +
               QString::number(header.NumberOfVerses()),
           3);
    ok = false;
  }
  if (firstChapter - 1 != chapterCount) {
    SysLog(QStringLiteral("*** Error *** Incorrect Total Number of Chapters.  Correct Total: ") +
               QString::number(firstChapter - 1) + QStringLiteral(" Total Specified: ") +
               QString::number(chapterCount),
           3);
    ok = false;
  }
  return ok;
}

namespace {

bool IsBibleModuleCode(int32_t code) {
  switch (code) {
    case mcBible:
    case mcNonStdBible:
    case mcApocrypha:
    case mcKoran:
    case mcBibleText:
    case mcNonStdBibleText:
    case mcApocryphaText:
    case mcKoranText:
      return true;
    default:
      return false;
  }
}

// Without a book-name file a module takes the book names of its associated
// Bible, when that is installed, is a Bible and names its books itself.
void TakeAssociatedBibleBookNames(TDBControl& header) {
  const QString associated = header.FVersionExt.associatedBible;
  const auto& find = SystemToolsHooks().findActiveModule;
  TEngineSelection* selection = EngineSelection();
  // Whatever is lacking here or below, the function ends without a message and the module keeps
  // the names it has.
  if (associated.isEmpty() || !find || selection == nullptr) return;
  const std::optional<int32_t> notePtr = find(associated);
  if (!notePtr) return;
  // Made before SetMdsPtr changes the engine's selection and kept to the end of the function,
  // because the header read below is the one of the changed selection.
  const MdsPtrSaver saver(*selection);
  if (!selection->SetMdsPtr(VSN, *notePtr, 0, 0)) return;
  // The cast gives null for a header of another type as well as for none, and both end the
  // attempt.
  const auto* bible = dynamic_cast<const TDBControl*>(selection->CurrentHeader());
  if (bible == nullptr || !IsBibleModuleCode(bible->ModuleCode())) return;
  const int32_t books = header.NumberOfBooks();
  const TVersionExt& names = bible->FVersionExt;
  // Names are taken over by position, so both lists must have exactly this module's number of
  // books: a Bible of 73 books cannot name a module of 66.
  if (names.bookNames.empty() || static_cast<int32_t>(names.bookNames.size()) != books ||
      static_cast<int32_t>(names.bookAbbreviations.size()) != books)
    return;
  header.FVersionExt.bookNames = names.bookNames;
  header.FVersionExt.bookAbbreviations = names.bookAbbreviations;
  SysLog(QStringLiteral("Book names taken from ") + associated, 0);
}

}  // namespace

bool UpdateBookNames(TDBControl& header, const QString& fileName) {
  if (!File_Exists(fileName)) {
    TakeAssociatedBibleBookNames(header);
    return true;
  }
  QStringList lines;
  // A file that cannot be loaded, or that holds only blank lines, changes nothing and is no error.
  // The associated Bible is tried only when the file does not exist.
  if (!LoadFromFile(lines, fileName, true)) return true;
  DeleteBlankLines(lines);
  if (lines.isEmpty()) return true;
  const int32_t books = header.NumberOfBooks();
  if (lines.size() != books) {
    SysLog(QStringLiteral("*** Error *** Incorrect Number of booknames: ") + QString::number(lines.size()) +
               QStringLiteral(". Correct count is: ") + QString::number(books),
           3);
    return false;
  }
  TVersionExt& ext = header.FVersionExt;
  // The old lists are given up only once the line count is right. If a later line is refused, the
  // function returns false with just the books before it filled in.
  ext.bookNames = TArrayOfString(books);
  ext.bookAbbreviations = TArrayOfString(books);
  for (int32_t book = 0; book < books; ++book) {
    const QString line = lines[book].trimmed();
    // The tokens are counted to find the last one: it is the abbreviation and everything before it
    // is the name, so a name may contain plain blanks here.
    int tokens = 0;
    while (FindToken(line, tokens + 1).found) ++tokens;
    if (tokens < 2) {
      SysLog(QStringLiteral("*** Error *** Missing BookName Abbreviation on line: ") +
                 QString::number(book + 1) + QStringLiteral(" <<") + line + QStringLiteral(">>"),
             3);
      return false;
    }
    const QString abbreviation = Token(line, tokens);
    if (!CheckAbbreviation(header, abbreviation, book)) return false;
    QString name = line.left(FindToken(line, tokens).start).simplified();
    if (name.size() > 1 && name[0] >= QLatin1Char('1') && name[0] <= QLatin1Char('4') &&
        name[1] == QLatin1Char(' '))
      name.remove(1, 1);
    name.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('%'), QLatin1Char(' '));
    header.SetBooks(book, name);
    header.SetBookAbr(book, abbreviation);
  }
  return true;
}

bool MakeVersion(const QStringList& lines, TDBControl& header, uint8_t& options, QStringList* errors,
                 bool userCompile, bool batchRunning, int32_t& defaultBible) {
  // The list belongs to the caller, so the pointer must not outlast this call. resetList clears it
  // on each way out, the early return in the keyword loop included.
  errorList = errors;
  struct ResetList {
    ~ResetList() { errorList = nullptr; }
  } resetList;

  SysLog(QStringLiteral("MakeVersion Starting"), 0);
  // Compares each pair of owner keys once. A duplicate is logged as an error but does not fail the
  // definition by itself.
  for (size_t i = 0; i < std::size(kOwners); ++i) {
    for (size_t j = i + 1; j < std::size(kOwners); ++j) {
      if (QString::fromLatin1(kOwners[i].key).compare(QLatin1String(kOwners[j].key), Qt::CaseInsensitive) ==
          0)
        SysLog(QStringLiteral("*** Error *** Duplicate Module Owner Id ") + QLatin1String(kOwners[i].key), 3);
    }
  }

  SetDefaults(header);
  options = 0;
  const auto& isInstalled = SystemToolsHooks().isInstalledBible;
  // Settled before the keywords are read, so that AssociatedBibleVersion can still replace it.
  // Without the hook the caller's choice stands untested.
  if (isInstalled && !isInstalled(defaultBible)) defaultBible = DefaultVersion;

  TDefinitionLines source{&lines, 0};
  QString line;
  bool done = false;
  // Ends at DefineContents or when the lines run out; in the second case LoadBooks finds nothing
  // more and accepts the header without a book list. A refused keyword line returns at once,
  // before validation.
  while (!done && ReadLine(source, line)) {
    if (!ReadKeywords(line, header, options, defaultBible, done)) return false;
  }

  if (batchRunning || !userCompile) options |= kOptionOrphanCheck;
  const uint8_t codePage = header.StdByte(VF::kCodePage);
  // Has to follow the line that turns the orphan check on: for these two code pages it stays off,
  // even in a batch run or when the definition asks for it.
  if (codePage == 1 || codePage == 3) {
    SetFlag(header, VF::kCaseSensitive);
    options &= static_cast<uint8_t>(~kOptionOrphanCheck);
  }

  const QString failure = Validate(header);
  bool ok = failure.isEmpty();
  if (ok) {
    LogHeader(header);
  } else {
    SysLog(failure, 3);
  }
  if (ok) {
    ok = LoadBooks(header, source);
    // The names file is looked at only after the book list has been accepted, since it replaces
    // names in that list. Without SystemTools there is no folder to look in and the step is left
    // out.
    if (ok && SystemTools)
      ok = UpdateBookNames(header, SystemTools->ControlFilesPath + QStringLiteral("NewBkNms.Lst"));
  }
  if (ok) {
    // Reached only when all stages have succeeded. After a failure the header may be partly
    // filled, so the caller has to go by the result.
    header.VersionOptimizeStructures();
    SysLog(QStringLiteral("MakeVersion Completed"), 0);
  } else if (SystemTools) {
    SysLog(QStringLiteral("*** Error *** Incompleted. Process aborted."), 3);
  }
  return ok;
}

QString GetFileNameForList(uint8_t noteType, TNotePtr notePtr, const QString& fileName) {
  QString language;
  // Without BibleCtl the language stays empty, which drops both language-specific candidates
  // below.
  if (BibleCtl) {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    language = GetLanguageAbr(noteType, notePtr);
  }
  const qsizetype dot = fileName.lastIndexOf(u'.');
  // The language takes the place of the last extension: Names.Lst with the language abc becomes
  // Names.abc, and a name without a dot gets it added.
  const QString candidate = (dot >= 0 ? fileName.left(dot) : fileName) + u'.' + language;
  const std::optional<TNoteModule> module = FindNoteModule(noteType, notePtr);
  const QString controlFolder = module ? module->noteControlPath : QString();
  // Ordered from the most specific file to the least: the language's file in the module's control
  // folder, the same in the user data folder, then the plain name in the control folder. Folder
  // and name are joined without a separator, so the folder paths must end in one.
  QStringList tries;
  if (!language.isEmpty() && !controlFolder.isEmpty()) tries.append(controlFolder + candidate);
  if (!language.isEmpty()) tries.append(UDPath + candidate);
  if (!controlFolder.isEmpty()) tries.append(controlFolder + fileName);
  for (const QString& file : tries) {
    if (QFileInfo::exists(file)) return file;
  }
  // The last resort is returned without testing that it exists, so a caller must be ready for a
  // file that is not there.
  return UDPath + fileName;
}
