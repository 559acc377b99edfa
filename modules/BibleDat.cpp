/*
 * Answers how a module's books, chapters and verses are numbered, and reads and writes the two
 * header files that describe a module: a fixed-size binary record and a text file of lines.
 * VersionLoad reads the text file first and the record second, and the record's module code then
 * picks one of three built-in canons. The getters prefer the module's own tables and fall back on
 * that canon, while the table setters need VersionInit to have sized those tables. Saving drops
 * tables the canon can supply. Damaged or obsolete modules are offered to a quarantine routine
 * that moves their folders aside, and SplitAbsoluteVerse turns a running verse number into book,
 * chapter and verse.
 */
#include "modules/BibleDat.h"

#include "modules/CompiledModuleFormat.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QFileInfo>
#include <QLatin1String>
#include <algorithm>
#include <stdexcept>

#include "core/Common.h"
#include "core/IoLib.h"
#include "core/MdiLink.h"
#include "core/Msgs.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "modules/BibleCtl.h"
#include "modules/CompiledModuleFormat.h"
#include "platform/PathResolver.h"
#include "platform/Seams.h"

namespace {

// One book as written in the source tables. The position of a row is the book id used by the
// getters, so a row put in the middle renumbers every later book. The two strings pass through
// fromLatin1 and must stay plain single-byte text.
struct TBookRow {
  const char* name;
  const char* abbreviation;
  int32_t chapters;
  // Must equal the sum of the book's entries in the per-chapter table; CheckCanon compares the two
  // for each book.
  int32_t verses;
};

// The published King James Version counts for the Bible; the Apocrypha and
// Koran counts as the program has always shipped them.
constexpr TBookRow kBibleRows[] = {
    {"Genesis", "Ge", 50, 1533},      {"Exodus", "Ex", 40, 1213},
    {"Leviticus", "Le", 27, 859},     {"Numbers", "Nu", 36, 1288},
    {"Deuteronomy", "De", 34, 959},   {"Joshua", "Jos", 24, 658},
    {"Judges", "Jud", 21, 618},       {"Ruth", "Ru", 4, 85},
    {"1Samuel", "1Sa", 31, 810},      {"2Samuel", "2Sa", 24, 695},
    {"1Kings", "1Ki", 22, 816},       {"2Kings", "2Ki", 25, 719},
    {"1Chronicles", "1Ch", 29, 942},  {"2Chronicles", "2Ch", 36, 822},
    {"Ezra", "Ezr", 10, 280},         {"Nehemiah", "Ne", 13, 406},
    {"Esther", "Es", 10, 167},        {"Job", "Job", 42, 1070},
    {"Psalms", "Ps", 150, 2461},      {"Proverbs", "Pr", 31, 915},
    {"Ecclesiastes", "Ec", 12, 222},  {"Song of Solomon", "So", 8, 117},
    {"Isaiah", "Isa", 66, 1292},      {"Jeremiah", "Jer", 52, 1364},
    {"Lamentations", "La", 5, 154},   {"Ezekiel", "Eze", 48, 1273},
    {"Daniel", "Da", 12, 357},        {"Hosea", "Ho", 14, 197},
    {"Joel", "Joe", 3, 73},           {"Amos", "Am", 9, 146},
    {"Obadiah", "Ob", 1, 21},         {"Jonah", "Jon", 4, 48},
    {"Micah", "Mic", 7, 105},         {"Nahum", "Na", 3, 47},
    {"Habakkuk", "Hab", 3, 56},       {"Zephaniah", "Zep", 3, 53},
    {"Haggai", "Hag", 2, 38},         {"Zechariah", "Zec", 14, 211},
    {"Malachi", "Mal", 4, 55},        {"Matthew", "Mt", 28, 1071},
    {"Mark", "Mr", 16, 678},          {"Luke", "Lu", 24, 1151},
    {"John", "Joh", 21, 879},         {"Acts", "Ac", 28, 1007},
    {"Romans", "Ro", 16, 433},        {"1Corinthians", "1Co", 16, 437},
    {"2Corinthians", "2Co", 13, 257}, {"Galatians", "Ga", 6, 149},
    {"Ephesians", "Eph", 6, 155},     {"Philippians", "Php", 4, 104},
    {"Colossians", "Col", 4, 95},     {"1Thessalonians", "1Th", 5, 89},
    {"2Thessalonians", "2Th", 3, 47}, {"1Timothy", "1Ti", 6, 113},
    {"2Timothy", "2Ti", 4, 83},       {"Titus", "Tit", 3, 46},
    {"Philemon", "Phm", 1, 25},       {"Hebrews", "Heb", 13, 303},
    {"James", "Jas", 5, 108},         {"1Peter", "1Pe", 5, 105},
    {"2Peter", "2Pe", 3, 61},         {"1John", "1Jo", 5, 105},
    {"2John", "2Jo", 1, 13},          {"3John", "3Jo", 1, 14},
    {"Jude", "Jude", 1, 25},          {"Revelation", "Re", 22, 404},
};

// One flat list with no marks between books: a book's part is found solely by adding up the
// chapters of the rows before it. Genesis has 50 chapters, so Exodus starts at the 51st entry with
// 22. One entry too many or too few shifts every book after it.
constexpr int32_t kBibleVersesPerChapter[] = {
    // Genesis
    31,
    25,
    24,
    26,
    32,
    22,
    24,
    22,
    29,
    32,
    32,
    20,
    18,
    24,
    21,
    16,
    27,
    33,
    38,
    18,
    34,
    24,
    20,
    67,
    34,
    35,
    46,
    22,
    35,
    43,
    55,
    32,
    20,
    31,
    29,
    43,
    36,
    30,
    23,
    23,
    57,
    38,
    34,
    34,
    28,
    34,
    31,
    22,
    33,
    26,
    // Exodus
    22,
    25,
    22,
    31,
    23,
    30,
    25,
    32,
    35,
    29,
    10,
    51,
    22,
    31,
    27,
    36,
    16,
    27,
    25,
    26,
    36,
    31,
    33,
    18,
    40,
    37,
    21,
    43,
    46,
    38,
    18,
    35,
    23,
    35,
    35,
    38,
    29,
    31,
    43,
    38,
    // Leviticus
    17,
    16,
    17,
    35,
    19,
    30,
    38,
    36,
    24,
    20,
    47,
    8,
    59,
    57,
    33,
    34,
    16,
    30,
    37,
    27,
    24,
    33,
    44,
    23,
    55,
    46,
    34,
    // Numbers
    54,
    34,
    51,
    49,
    31,
    27,
    89,
    26,
    23,
    36,
    35,
    16,
    33,
    45,
    41,
    50,
    13,
    32,
    22,
    29,
    35,
    41,
    30,
    25,
    18,
    65,
    23,
    31,
    40,
    16,
    54,
    42,
    56,
    29,
    34,
    13,
    // Deuteronomy
    46,
    37,
    29,
    49,
    33,
    25,
    26,
    20,
    29,
    22,
    32,
    32,
    18,
    29,
    23,
    22,
    20,
    22,
    21,
    20,
    23,
    30,
    25,
    22,
    19,
    19,
    26,
    68,
    29,
    20,
    30,
    52,
    29,
    12,
    // Joshua
    18,
    24,
    17,
    24,
    15,
    27,
    26,
    35,
    27,
    43,
    23,
    24,
    33,
    15,
    63,
    10,
    18,
    28,
    51,
    9,
    45,
    34,
    16,
    33,
    // Judges
    36,
    23,
    31,
    24,
    31,
    40,
    25,
    35,
    57,
    18,
    40,
    15,
    25,
    20,
    20,
    31,
    13,
    31,
    30,
    48,
    25,
    // Ruth
    22,
    23,
    18,
    22,
    // 1Samuel
    28,
    36,
    21,
    22,
    12,
    21,
    17,
    22,
    27,
    27,
    15,
    25,
    23,
    52,
    35,
    23,
    58,
    30,
    24,
    42,
    15,
    23,
    29,
    22,
    44,
    25,
    12,
    25,
    11,
    31,
    13,
    // 2Samuel
    27,
    32,
    39,
    12,
    25,
    23,
    29,
    18,
    13,
    19,
    27,
    31,
    39,
    33,
    37,
    23,
    29,
    33,
    43,
    26,
    22,
    51,
    39,
    25,
    // 1Kings
    53,
    46,
    28,
    34,
    18,
    38,
    51,
    66,
    28,
    29,
    43,
    33,
    34,
    31,
    34,
    34,
    24,
    46,
    21,
    43,
    29,
    53,
    // 2Kings
    18,
    25,
    27,
    44,
    27,
    33,
    20,
    29,
    37,
    36,
    21,
    21,
    25,
    29,
    38,
    20,
    41,
    37,
    37,
    21,
    26,
    20,
    37,
    20,
    30,
    // 1Chronicles
    54,
    55,
    24,
    43,
    26,
    81,
    40,
    40,
    44,
    14,
    47,
    40,
    14,
    17,
    29,
    43,
    27,
    17,
    19,
    8,
    30,
    19,
    32,
    31,
    31,
    32,
    34,
    21,
    30,
    // 2Chronicles
    17,
    18,
    17,
    22,
    14,
    42,
    22,
    18,
    31,
    19,
    23,
    16,
    22,
    15,
    19,
    14,
    19,
    34,
    11,
    37,
    20,
    12,
    21,
    27,
    28,
    23,
    9,
    27,
    36,
    27,
    21,
    33,
    25,
    33,
    27,
    23,
    // Ezra
    11,
    70,
    13,
    24,
    17,
    22,
    28,
    36,
    15,
    44,
    // Nehemiah
    11,
    20,
    32,
    23,
    19,
    19,
    73,
    18,
    38,
    39,
    36,
    47,
    31,
    // Esther
    22,
    23,
    15,
    17,
    14,
    14,
    10,
    17,
    32,
    3,
    // Job
    22,
    13,
    26,
    21,
    27,
    30,
    21,
    22,
    35,
    22,
    20,
    25,
    28,
    22,
    35,
    22,
    16,
    21,
    29,
    29,
    34,
    30,
    17,
    25,
    6,
    14,
    23,
    28,
    25,
    31,
    40,
    22,
    33,
    37,
    16,
    33,
    24,
    41,
    30,
    24,
    34,
    17,
    // Psalms
    6,
    12,
    8,
    8,
    12,
    10,
    17,
    9,
    20,
    18,
    7,
    8,
    6,
    7,
    5,
    11,
    15,
    50,
    14,
    9,
    13,
    31,
    6,
    10,
    22,
    12,
    14,
    9,
    11,
    12,
    24,
    11,
    22,
    22,
    28,
    12,
    40,
    22,
    13,
    17,
    13,
    11,
    5,
    26,
    17,
    11,
    9,
    14,
    20,
    23,
    19,
    9,
    6,
    7,
    23,
    13,
    11,
    11,
    17,
    12,
    8,
    12,
    11,
    10,
    13,
    20,
    7,
    35,
    36,
    5,
    24,
    20,
    28,
    23,
    10,
    12,
    20,
    72,
    13,
    19,
    16,
    8,
    18,
    12,
    13,
    17,
    7,
    18,
    52,
    17,
    16,
    15,
    5,
    23,
    11,
    13,
    12,
    9,
    9,
    5,
    8,
    28,
    22,
    35,
    45,
    48,
    43,
    13,
    31,
    7,
    10,
    10,
    9,
    8,
    18,
    19,
    2,
    29,
    176,
    7,
    8,
    9,
    4,
    8,
    5,
    6,
    5,
    6,
    8,
    8,
    3,
    18,
    3,
    3,
    21,
    26,
    9,
    8,
    24,
    13,
    10,
    7,
    12,
    15,
    21,
    10,
    20,
    14,
    9,
    6,
    // Proverbs
    33,
    22,
    35,
    27,
    23,
    35,
    27,
    36,
    18,
    32,
    31,
    28,
    25,
    35,
    33,
    33,
    28,
    24,
    29,
    30,
    31,
    29,
    35,
    34,
    28,
    28,
    27,
    28,
    27,
    33,
    31,
    // Ecclesiastes
    18,
    26,
    22,
    16,
    20,
    12,
    29,
    17,
    18,
    20,
    10,
    14,
    // Song of Solomon
    17,
    17,
    11,
    16,
    16,
    13,
    13,
    14,
    // Isaiah
    31,
    22,
    26,
    6,
    30,
    13,
    25,
    22,
    21,
    34,
    16,
    6,
    22,
    32,
    9,
    14,
    14,
    7,
    25,
    6,
    17,
    25,
    18,
    23,
    12,
    21,
    13,
    29,
    24,
    33,
    9,
    20,
    24,
    17,
    10,
    22,
    38,
    22,
    8,
    31,
    29,
    25,
    28,
    28,
    25,
    13,
    15,
    22,
    26,
    11,
    23,
    15,
    12,
    17,
    13,
    12,
    21,
    14,
    21,
    22,
    11,
    12,
    19,
    12,
    25,
    24,
    // Jeremiah
    19,
    37,
    25,
    31,
    31,
    30,
    34,
    22,
    26,
    25,
    23,
    17,
    27,
    22,
    21,
    21,
    27,
    23,
    15,
    18,
    14,
    30,
    40,
    10,
    38,
    24,
    22,
    17,
    32,
    24,
    40,
    44,
    26,
    22,
    19,
    32,
    21,
    28,
    18,
    16,
    18,
    22,
    13,
    30,
    5,
    28,
    7,
    47,
    39,
    46,
    64,
    34,
    // Lamentations
    22,
    22,
    66,
    22,
    22,
    // Ezekiel
    28,
    10,
    27,
    17,
    17,
    14,
    27,
    18,
    11,
    22,
    25,
    28,
    23,
    23,
    8,
    63,
    24,
    32,
    14,
    49,
    32,
    31,
    49,
    27,
    17,
    21,
    36,
    26,
    21,
    26,
    18,
    32,
    33,
    31,
    15,
    38,
    28,
    23,
    29,
    49,
    26,
    20,
    27,
    31,
    25,
    24,
    23,
    35,
    // Daniel
    21,
    49,
    30,
    37,
    31,
    28,
    28,
    27,
    27,
    21,
    45,
    13,
    // Hosea
    11,
    23,
    5,
    19,
    15,
    11,
    16,
    14,
    17,
    15,
    12,
    14,
    16,
    9,
    // Joel
    20,
    32,
    21,
    // Amos
    15,
    16,
    15,
    13,
    27,
    14,
    17,
    14,
    15,
    // Obadiah
    21,
    // Jonah
    17,
    10,
    10,
    11,
    // Micah
    16,
    13,
    12,
    13,
    15,
    16,
    20,
    // Nahum
    15,
    13,
    19,
    // Habakkuk
    17,
    20,
    19,
    // Zephaniah
    18,
    15,
    20,
    // Haggai
    15,
    23,
    // Zechariah
    21,
    13,
    10,
    14,
    11,
    15,
    14,
    23,
    17,
    12,
    17,
    14,
    9,
    21,
    // Malachi
    14,
    17,
    18,
    6,
    // Matthew
    25,
    23,
    17,
    25,
    48,
    34,
    29,
    34,
    38,
    42,
    30,
    50,
    58,
    36,
    39,
    28,
    27,
    35,
    30,
    34,
    46,
    46,
    39,
    51,
    46,
    75,
    66,
    20,
    // Mark
    45,
    28,
    35,
    41,
    43,
    56,
    37,
    38,
    50,
    52,
    33,
    44,
    37,
    72,
    47,
    20,
    // Luke
    80,
    52,
    38,
    44,
    39,
    49,
    50,
    56,
    62,
    42,
    54,
    59,
    35,
    35,
    32,
    31,
    37,
    43,
    48,
    47,
    38,
    71,
    56,
    53,
    // John
    51,
    25,
    36,
    54,
    47,
    71,
    53,
    59,
    41,
    42,
    57,
    50,
    38,
    31,
    27,
    33,
    26,
    40,
    42,
    31,
    25,
    // Acts
    26,
    47,
    26,
    37,
    42,
    15,
    60,
    40,
    43,
    48,
    30,
    25,
    52,
    28,
    41,
    40,
    34,
    28,
    41,
    38,
    40,
    30,
    35,
    27,
    27,
    32,
    44,
    31,
    // Romans
    32,
    29,
    31,
    25,
    21,
    23,
    25,
    39,
    33,
    21,
    36,
    21,
    14,
    23,
    33,
    27,
    // 1Corinthians
    31,
    16,
    23,
    21,
    13,
    20,
    40,
    13,
    27,
    33,
    34,
    31,
    13,
    40,
    58,
    24,
    // 2Corinthians
    24,
    17,
    18,
    18,
    21,
    18,
    16,
    24,
    15,
    18,
    33,
    21,
    14,
    // Galatians
    24,
    21,
    29,
    31,
    26,
    18,
    // Ephesians
    23,
    22,
    21,
    32,
    33,
    24,
    // Philippians
    30,
    30,
    21,
    23,
    // Colossians
    29,
    23,
    25,
    18,
    // 1Thessalonians
    10,
    20,
    13,
    18,
    28,
    // 2Thessalonians
    12,
    17,
    18,
    // 1Timothy
    20,
    15,
    16,
    16,
    25,
    21,
    // 2Timothy
    18,
    26,
    17,
    22,
    // Titus
    16,
    15,
    15,
    // Philemon
    25,
    // Hebrews
    14,
    18,
    19,
    16,
    14,
    20,
    28,
    13,
    28,
    39,
    40,
    29,
    25,
    // James
    27,
    26,
    18,
    17,
    20,
    // 1Peter
    25,
    25,
    22,
    19,
    14,
    // 2Peter
    21,
    22,
    18,
    // 1John
    10,
    29,
    24,
    21,
    21,
    // 2John
    13,
    // 3John
    14,
    // Jude
    25,
    // Revelation
    20,
    29,
    22,
    11,
    14,
    17,
    17,
    13,
    21,
    11,
    19,
    17,
    18,
    20,
    8,
    21,
    18,
    24,
    21,
    15,
    27,
    21,
};

// Book ids start at 0 again here and belong to this canon alone. Esther stands in both lists but
// differs: 10 chapters and 167 verses under "Es" in the Bible, 16 chapters and 272 verses under
// "Est" here.
constexpr TBookRow kApocryphaRows[] = {
    {"1Esdras", "1Es", 9, 448},     {"2Esdras", "2Es", 16, 944},    {"Tobit", "Tob", 14, 244},
    {"Judith", "Jdt", 16, 339},     {"Esther", "Est", 16, 272},     {"Wisdom", "Wis", 19, 436},
    {"Sirach", "Sir", 53, 1406},    {"Baruch", "Bar", 6, 213},      {"Azariah", "Aza", 1, 68},
    {"Susanna", "Sus", 1, 64},      {"Bel", "Bel", 1, 42},          {"Manasses", "Man", 1, 15},
    {"1Maccabees", "1Ma", 16, 924}, {"2Maccabees", "2Ma", 15, 555}, {"3Maccabees", "3Ma", 7, 228},
    {"4Maccabees", "4Ma", 18, 482}, {"2Psalm", "2Ps", 1, 7},
};

// Books of one chapter still take one entry, equal to the row's verse count. The first eight books
// hold 9+16+14+16+16+19+53+6 = 149 chapters, so Azariah is entry 150, with 68.
constexpr int32_t kApocryphaVersesPerChapter[] = {
    // 1Esdras
    58,
    30,
    24,
    63,
    73,
    34,
    15,
    96,
    55,
    // 2Esdras
    40,
    48,
    36,
    52,
    56,
    59,
    140,
    63,
    47,
    59,
    46,
    51,
    58,
    48,
    63,
    78,
    // Tobit
    22,
    14,
    17,
    21,
    22,
    17,
    18,
    21,
    6,
    12,
    19,
    22,
    18,
    15,
    // Judith
    16,
    28,
    10,
    15,
    24,
    21,
    32,
    36,
    14,
    23,
    23,
    20,
    20,
    19,
    13,
    25,
    // Esther
    22,
    23,
    15,
    17,
    14,
    14,
    10,
    17,
    32,
    13,
    12,
    6,
    18,
    19,
    16,
    24,
    // Wisdom
    16,
    24,
    19,
    20,
    23,
    25,
    30,
    21,
    18,
    21,
    26,
    27,
    19,
    31,
    19,
    29,
    21,
    25,
    22,
    // Sirach
    30,
    18,
    31,
    31,
    15,
    37,
    36,
    19,
    18,
    31,
    34,
    18,
    26,
    27,
    20,
    30,
    32,
    33,
    30,
    32,
    28,
    27,
    28,
    34,
    26,
    29,
    30,
    26,
    28,
    25,
    31,
    24,
    31,
    26,
    20,
    26,
    31,
    34,
    35,
    30,
    24,
    25,
    33,
    23,
    26,
    20,
    25,
    25,
    16,
    29,
    30,
    5,
    8,
    // Baruch
    22,
    35,
    37,
    37,
    9,
    73,
    // Azariah
    68,
    // Susanna
    64,
    // Bel
    42,
    // Manasses
    15,
    // 1Maccabees
    64,
    70,
    60,
    61,
    68,
    63,
    50,
    32,
    73,
    89,
    74,
    53,
    53,
    49,
    41,
    24,
    // 2Maccabees
    36,
    32,
    40,
    50,
    27,
    31,
    42,
    36,
    29,
    38,
    38,
    45,
    26,
    46,
    39,
    // 3Maccabees
    29,
    33,
    30,
    21,
    51,
    41,
    23,
    // 4Maccabees
    35,
    24,
    21,
    26,
    38,
    35,
    23,
    29,
    32,
    21,
    27,
    19,
    27,
    20,
    32,
    25,
    24,
    24,
    // 2Psalm
    7,
};

// The whole text is a single book with 114 chapters, so its index tables have just two entries:
// verses {1, 6240} and chapters {1, 115}.
constexpr TBookRow kKoranRows[] = {
    {"Sura", "Su", 114, 6239},
};

constexpr int32_t kKoranVersesPerChapter[] = {
    7,   286, 200, 176, 123, 165, 206, 75, 129, 109, 123, 111, 43, 52, 99, 128, 111, 110, 98,
    135, 112, 78,  118, 64,  77,  227, 93, 88,  69,  60,  34,  30, 73, 54, 45,  83,  182, 88,
    75,  85,  54,  53,  89,  59,  37,  35, 38,  29,  18,  45,  60, 49, 62, 55,  78,  96,  29,
    22,  24,  13,  14,  11,  11,  18,  12, 12,  30,  52,  52,  44, 28, 28, 20,  56,  40,  31,
    50,  40,  46,  42,  29,  19,  36,  25, 22,  17,  19,  26,  30, 20, 15, 21,  11,  8,   8,
    19,  5,   8,   8,   11,  11,  8,   3,  9,   5,   4,   7,   3,  6,  3,  5,   4,   5,   6,
};

// Both array sizes are deduced from the arguments, but nothing here compares them with the rows.
// The totals are passed in rather than summed, which gives CheckCanon an independent figure to
// hold the tables against.
template <size_t N, size_t M>
TCanon MakeCanon(const char* title, const TBookRow (&rows)[N], const int32_t (&counts)[M],
                 int32_t totalVerses, int32_t totalChapters) {
  std::vector<TBookCtl> books;
  books.reserve(N);
  for (const TBookRow& row : rows) {
    books.push_back(
        {QString::fromLatin1(row.name), QString::fromLatin1(row.abbreviation), row.chapters, row.verses});
  }
  return BuildCanon(QString::fromLatin1(title), std::move(books),
                    std::vector<int32_t>(std::begin(counts), std::end(counts)), totalVerses, totalChapters);
}

// Throws std::out_of_range and not SystemError, so LogUnlessSignalled will log it when it surfaces
// during a load. Because it is marked noreturn, the callers can go straight on to the element
// access after their test.
[[noreturn]] void RangeCheck(const char* routine, int64_t index) {
  throw std::out_of_range(std::string("BibleDat:") + routine + " - range check error at index " +
                          std::to_string(index));
}

// The index is 64 bits wide so that a caller can subtract one from any 32-bit number without
// overflow. The sign is tested before the cast to size_t, which would turn -1 into a huge
// position.
template <typename Container>
const auto& At(const Container& values, int64_t index, const char* routine) {
  if (index < 0 || index >= static_cast<int64_t>(values.size())) RangeCheck(routine, index);
  return values[static_cast<size_t>(index)];
}

// The counterpart for containers that may be changed: it returns a reference, which is how the
// setters assign through it. It does not grow a container, so writing to an empty table throws.
template <typename Container>
auto& At(Container& values, int64_t index, const char* routine) {
  if (index < 0 || index >= static_cast<int64_t>(values.size())) RangeCheck(routine, index);
  return values[static_cast<size_t>(index)];
}

// True when the module's own list holds exactly the canon's entries over the
// module's books. A list shorter than the books, or books beyond the canon,
// count as different.
bool RepeatsCanon(const TArrayOfString& own, const TCanon& canon, int32_t books, QString TBookCtl::*field) {
  // An empty list has nothing of its own to keep, so clearing it afterwards changes nothing.
  if (own.isEmpty()) return true;
  // Only the first entries, as many as the module has books, are compared. Entries of the own list
  // beyond that number do not affect the answer, and with no books the answer is true.
  for (int32_t p = 0; p < books; ++p) {
    if (p >= own.size() || p >= static_cast<int32_t>(canon.rows.size())) return false;
    if (own[p] != canon.rows[static_cast<size_t>(p)].*field) return false;
  }
  return true;
}

}  // namespace

// Turns the counts per book into running start numbers, which count from 1. With Genesis (50
// chapters, 1533 verses) and Exodus (40, 1213), chapterIndex begins 1, 51, 91 and bookIndex begins
// 1, 1534, 2747. The counts are taken as given; CheckCanon is the place that tests them.
TCanon BuildCanon(const QString& title, std::vector<TBookCtl> rows, std::vector<int32_t> versesPerChapter,
                  int32_t totalVerses, int32_t totalChapters) {
  TCanon canon;
  canon.title = title;
  canon.rows = std::move(rows);
  canon.versesPerChapter = std::move(versesPerChapter);
  canon.totalVerses = totalVerses;
  canon.totalChapters = totalChapters;
  // One entry more than there are books: the last one closes the final book, so the size of any
  // book is the entry after it minus its own, with no special case at the end.
  canon.bookIndex.assign(canon.rows.size() + 1, 1);
  canon.chapterIndex.assign(canon.rows.size() + 1, 1);
  for (size_t b = 0; b < canon.rows.size(); ++b) {
    canon.chapterIndex[b + 1] = canon.chapterIndex[b] + canon.rows[b].chapters;
    canon.bookIndex[b + 1] = canon.bookIndex[b] + canon.rows[b].verses;
  }
  return canon;
}

// Each test starts from the expected total and subtracts what the table holds, so the number in
// the message is expected minus found: a chapter entered as 30 instead of 31 reports 1, and as 32
// reports -1. Signal raises an error, so the first mismatch ends the check.
void CheckCanon(const TCanon& canon) {
  const QString prefix = QStringLiteral("BibleDat.InitialBibleDat: ") + canon.title;
  const QString verseCount = prefix + QStringLiteral(" Invalid Verse Count - ");
  const QString chapterCount = prefix + QStringLiteral(" Invalid Chapter Count - ");

  int32_t remainder = canon.totalVerses;
  for (int32_t count : canon.versesPerChapter) remainder -= count;
  if (remainder != 0) Signal(verseCount + QString::number(remainder));

  remainder = canon.totalVerses;
  for (const TBookCtl& row : canon.rows) remainder -= row.verses;
  if (remainder != 0) Signal(verseCount + QString::number(remainder));

  remainder = canon.totalChapters;
  for (const TBookCtl& row : canon.rows) remainder -= row.chapters;
  if (remainder != 0) Signal(chapterCount + QString::number(remainder));

  // The totals can agree while a count sits in the wrong book; the queries
  // read a book's chapters through the chapter index, so every book's
  // chapters must add up to its own verses too.
  remainder = canon.totalChapters - static_cast<int32_t>(canon.versesPerChapter.size());
  // Has to come before the loop below. Together with the preceding chapter test it proves that the
  // last chapter index is the table size plus one, and that keeps the unchecked access in the loop
  // inside the table.
  if (remainder != 0) Signal(chapterCount + QString::number(remainder));
  for (size_t b = 0; b < canon.rows.size(); ++b) {
    remainder = canon.rows[b].verses;
    for (int32_t c = canon.chapterIndex[b]; c < canon.chapterIndex[b + 1]; ++c) {
      // The chapter index counts from 1 and the vector from 0, hence the minus one.
      remainder -= canon.versesPerChapter[static_cast<size_t>(c - 1)];
    }
    if (remainder != 0) {
      Signal(prefix + QStringLiteral(" Invalid Book Verse Count - ") + canon.rows[b].abbreviation +
             QLatin1Char(' ') + QString::number(remainder));
    }
  }
}

// Built on the first call and kept until the program ends, so references and pointers to it can be
// held without owning them. The other two canons work the same way.
const TCanon& BibleCanon() {
  static const TCanon canon = MakeCanon("Bible", kBibleRows, kBibleVersesPerChapter, 31102, 1189);
  return canon;
}

const TCanon& ApocryphaCanon() {
  static const TCanon canon = MakeCanon("Apocrypha", kApocryphaRows, kApocryphaVersesPerChapter, 6687, 210);
  return canon;
}

const TCanon& KoranCanon() {
  static const TCanon canon = MakeCanon("Koran", kKoranRows, kKoranVersesPerChapter, 6239, 114);
  return canon;
}

// The text code and the compiled code of a work share one canon. Other codes, the non-standard
// Bibles among them, give null, so each caller has to test the result before falling back on it.
const TCanon* CanonOfModuleCode(int32_t moduleCode) {
  switch (moduleCode) {
    case mcBible:
    case mcBibleText:
      return &BibleCanon();
    case mcApocrypha:
    case mcApocryphaText:
      return &ApocryphaCanon();
    case mcKoran:
    case mcKoranText:
      return &KoranCanon();
    default:
      return nullptr;
  }
}

// Also builds the three canons, if nothing has asked for them yet. An error in one raises at once
// and leaves the later ones unchecked.
void InitialBibleDat() {
  CheckCanon(BibleCanon());
  CheckCanon(ApocryphaCanon());
  CheckCanon(KoranCanon());
}

void FinalBibleDat() {}

// An empty table and one holding only zeros give the same answer. VersionInit fills its tables
// with zeros, so a table that was sized but not filled counts as undefined and
// VersionOptimizeStructures drops it.
bool IsArrayDefined(const TArrayOfInt& values) {
  for (int32_t value : values) {
    if (value != 0) return true;
  }
  return false;
}

// ---- TDBControl --------------------------------------------------------------

TDBControl::TDBControl() {
  VersionClear();
}

uint8_t TDBControl::StdByte(int offset) const {
  return At(FVersionStd, offset, "StdByte");
}

void TDBControl::SetStdByte(int offset, uint8_t value) {
  At(FVersionStd, offset, "SetStdByte") = value;
}

// Puts the number together byte by byte, lowest first, so the result does not depend on the
// machine's byte order or on the offset being aligned. The bytes 7E 79 00 00 give 0x797E, which is
// 31102. The casts to unsigned come before the shifts so that the top byte cannot run into a sign
// bit.
int32_t TDBControl::StdInt(int offset) const {
  if (offset < 0 || offset + 4 > VersionFormat::kVersionStdSize) RangeCheck("StdInt", offset);
  const auto* p = FVersionStd.data() + offset;
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// Going through an unsigned value gives negative numbers a defined bit pattern: -1 is stored as
// four bytes of FF, and StdInt reads it back as -1.
void TDBControl::SetStdInt(int offset, int32_t value) {
  if (offset < 0 || offset + 4 > VersionFormat::kVersionStdSize) RangeCheck("SetStdInt", offset);
  const auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) FVersionStd[static_cast<size_t>(offset + i)] = (bits >> (8 * i)) & 0xFF;
}

int32_t TDBControl::ModuleCode() const {
  return StdByte(VersionFormat::kModuleCode);
}
// The code decides which canon answers for tables the module lacks, so changing it changes the
// results of the getters at once, without touching the module's own tables.
void TDBControl::SetModuleCode(uint8_t code) {
  SetStdByte(VersionFormat::kModuleCode, code);
}
int32_t TDBControl::NumberOfBooks() const {
  return StdInt(VersionFormat::kNumberOfBooks);
}
int32_t TDBControl::NumberOfChapters() const {
  return StdInt(VersionFormat::kNumberOfChapters);
}
int32_t TDBControl::NumberOfVerses() const {
  return StdInt(VersionFormat::kNumberOfVerses);
}
void TDBControl::SetNumberOfVerses(int32_t verses) {
  SetStdInt(VersionFormat::kNumberOfVerses, verses);
}
// Changes the number in the record only. The book tables keep their old size until VersionInit is
// called, so set the book and chapter counts first and call VersionInit after them.
void TDBControl::SetTotalBooks(int32_t books) {
  SetStdInt(VersionFormat::kNumberOfBooks, books);
}
void TDBControl::SetTotalChapters(int32_t chapters) {
  SetStdInt(VersionFormat::kNumberOfChapters, chapters);
}

// Clears the bytes but not the decoded texts in FHotTokens, so VersionStdLoad has to empty those
// separately.
void TDBControl::VersionStdClear() {
  FVersionStd.fill(0);
}

void TDBControl::VersionExtClear() {
  FVersionExt = TVersionExt();
}

// Forgetting the loaded path matters as much as clearing the data: with the old path left in
// place, VersionLoad would return true for that folder and leave the header empty.
void TDBControl::VersionClear() {
  VersionStdClear();
  VersionExtClear();
  FHotTokens.fill(QString());
  FLoadedPath.clear();
  FLoadedFormat = 0;
}

// Once the module has names of its own, they alone answer, and a book number outside them throws
// even if the canon has such a book. With neither names nor canon the result is an empty string.
QString TDBControl::GetBooks(int32_t book) const {
  if (!FVersionExt.bookNames.isEmpty()) return At(FVersionExt.bookNames, book, "GetBooks");
  if (const TCanon* canon = CanonOfModuleCode(ModuleCode())) {
    return At(canon->rows, book, "GetBooks").name;
  }
  return QString();
}

// More lenient than GetBooks: a number the own list does not reach is still looked up in the
// canon, and one that neither knows gives a marker text and a report instead of an exception.
QString TDBControl::GetBookAbr(int32_t book) const {
  const TArrayOfString& own = FVersionExt.bookAbbreviations;
  if (book >= 0 && book < own.size()) return own[book];
  const TCanon* canon = CanonOfModuleCode(ModuleCode());
  if (canon && book >= 0 && book < static_cast<int32_t>(canon->rows.size())) {
    return canon->rows[static_cast<size_t>(book)].abbreviation;
  }
  // A module with no list and no canon has nothing to look up, so it gets an empty string; the
  // report below is for a wrong number in a module that does have a list.
  if (own.isEmpty() && !canon) return QString();
  // A visible marker instead of an abbreviation, so that the place shows up
  // wherever the caller prints it.
  const QString id = QString::number(book);
  SignalContinue(QStringLiteral("BibleDat.GetBookAbr: Invalid Book Id: ") + id +
                     QStringLiteral(" for Module ") + ModuleAbr(),
                 1);
  return QStringLiteral("***BibleDat.GetBookAbr ") + ModuleAbr() + QStringLiteral(" Id: ") + id;
}

// The result is the running number of the book's first verse, counted from 1, or -1 when the
// module has no such table. The number of books is itself a valid argument for a canon or a table
// sized by VersionInit, and gives the number just past the last verse.
int32_t TDBControl::GetBookIndex(int32_t book) const {
  if (!FVersionExt.bookIndex.empty()) return At(FVersionExt.bookIndex, book, "GetBookIndex");
  if (const TCanon* canon = CanonOfModuleCode(ModuleCode())) {
    return At(canon->bookIndex, book, "GetBookIndex");
  }
  return -1;
}

// Gives the place of the book's first chapter in the verses-per-chapter table, counted from 1. The
// chapters of a book are the difference to the next entry: for Genesis 51 - 1 = 50.
int32_t TDBControl::GetBookChapterIndex(int32_t book) const {
  if (!FVersionExt.chapterIndex.empty()) {
    return At(FVersionExt.chapterIndex, book, "GetBookChapterIndex");
  }
  if (const TCanon* canon = CanonOfModuleCode(ModuleCode())) {
    return At(canon->chapterIndex, book, "GetBookChapterIndex");
  }
  return -1;
}

// Takes a chapter number that counts through the whole module from 1, as GetBookChapterIndex
// returns it. In the Bible canon 51 is the first chapter of Exodus and gives 22.
// SetVersesPerChapter counts from 0, so the same chapter is 50 there. The result is -1 when there
// is no table at all.
int32_t TDBControl::GetVersesPerChapter(int32_t chapterIndex) const {
  if (!FVersionExt.versesPerChapter.empty()) {
    return At(FVersionExt.versesPerChapter, int64_t{chapterIndex} - 1, "GetVersesPerChapter");
  }
  if (const TCanon* canon = CanonOfModuleCode(ModuleCode())) {
    return At(canon->versesPerChapter, int64_t{chapterIndex} - 1, "GetVersesPerChapter");
  }
  return -1;
}

// A view, not a copy. If it shows the module's own table, it becomes invalid as soon as that table
// is resized, cleared or loaded again; a view of a canon stays valid. An empty span means there is
// no table.
std::span<const int32_t> TDBControl::VersesPerChapterTable() const {
  if (!FVersionExt.versesPerChapter.empty()) return FVersionExt.versesPerChapter;
  if (const TCanon* canon = CanonOfModuleCode(ModuleCode())) return canon->versesPerChapter;
  return {};
}

bool TDBControl::IsStdBookNameUsed() const {
  return FVersionExt.bookNames.isEmpty();
}

// Turns the order of GetBookAbr round: the canon comes first and the module's own abbreviations
// are ignored where a canon exists. A number outside the canon throws here, while GetBookAbr would
// return its marker text.
QString TDBControl::DefaultBookAbbreviation(int32_t book) const {
  if (const TCanon* canon = CanonOfModuleCode(ModuleCode())) {
    return At(canon->rows, book, "DefaultBookAbbreviation").abbreviation;
  }
  return GetBookAbr(book);
}

// Can replace an entry but not add one. The list must have been sized by VersionInit or filled by
// a load, and a save may have emptied it through VersionOptimizeStructures. The other table
// setters below have the same need.
void TDBControl::SetBooks(int32_t book, const QString& name) {
  At(FVersionExt.bookNames, book, "SetBooks") = name;
}

void TDBControl::SetBookAbr(int32_t book, const QString& abbreviation) {
  At(FVersionExt.bookAbbreviations, book, "SetBookAbr") = abbreviation;
}

void TDBControl::SetBookIndex(int32_t book, int32_t value) {
  At(FVersionExt.bookIndex, book, "SetBookIndex") = value;
}

void TDBControl::SetBookChapterIndex(int32_t book, int32_t value) {
  At(FVersionExt.chapterIndex, book, "SetBookChapterIndex") = value;
}

void TDBControl::SetVersesPerChapter(int32_t chapterIndex0, int32_t value) {
  At(FVersionExt.versesPerChapter, chapterIndex0, "SetVersesPerChapter") = value;
}

// Sizes the tables from the counts in the record, so these must be set beforehand. Whatever the
// tables held is discarded. Negative counts are treated as zero, since they would otherwise become
// enormous sizes in the casts below.
void TDBControl::VersionInit() {
  const int32_t books = std::max(NumberOfBooks(), 0);
  const int32_t chapters = std::max(NumberOfChapters(), 0);
  FVersionExt.bookNames = TArrayOfString(books);
  FVersionExt.bookAbbreviations = TArrayOfString(books);
  // The extra entry holds the closing number after the last book. Code that fills the tables must
  // set it too, because SplitAbsoluteVerse reads the entry after the book it has found.
  FVersionExt.bookIndex.assign(static_cast<size_t>(books) + 1, 0);
  FVersionExt.chapterIndex.assign(static_cast<size_t>(books) + 1, 0);
  FVersionExt.versesPerChapter.assign(static_cast<size_t>(chapters), 0);
}

// Reduces the tables to what the module code calls for. With a canon, only names and abbreviations
// that differ from it stay; a non-standard Bible keeps its tables but no categories; any other
// module keeps its categories and loses the book tables. Since VersionExtSave calls this, saving
// changes the object in memory as well, and the table setters throw afterwards for a table that
// was dropped.
void TDBControl::VersionOptimizeStructures() {
  TVersionExt& ext = FVersionExt;
  const int32_t code = ModuleCode();
  if (const TCanon* canon = CanonOfModuleCode(code)) {
    if (RepeatsCanon(ext.bookNames, *canon, NumberOfBooks(), &TBookCtl::name)) {
      ext.bookNames.clear();
    }
    if (RepeatsCanon(ext.bookAbbreviations, *canon, NumberOfBooks(), &TBookCtl::abbreviation)) {
      ext.bookAbbreviations.clear();
    }
    // Dropped without a comparison, unlike the names: a module with a canon's code takes its
    // numbering from the canon, and differing numbers in its own tables do not survive a save.
    ext.bookIndex.clear();
    ext.chapterIndex.clear();
    ext.versesPerChapter.clear();
    ext.categories.clear();
  } else if (code == mcNonStdBible || code == mcNonStdBibleText) {
    ext.categories.clear();
  } else {
    ext.bookNames.clear();
    ext.bookAbbreviations.clear();
    ext.bookIndex.clear();
    ext.chapterIndex.clear();
    ext.versesPerChapter.clear();
  }
  if (!IsArrayDefined(ext.bookIndex)) ext.bookIndex.clear();
  if (!IsArrayDefined(ext.chapterIndex)) ext.chapterIndex.clear();
  if (!IsArrayDefined(ext.versesPerChapter)) ext.versesPerChapter.clear();
}

// ---- The header files ----------------------------------------------------------

namespace {

using namespace VersionFormat;

const QString kDamagedTail = QStringLiteral(">> Corrupted Module deleted from configuration. Redownload.");

// The program's own errors are raised through Signal, which logs them first;
// any other fault is logged here.
void LogUnlessSignalled(const std::exception& e) {
  if (dynamic_cast<const SystemError*>(&e) == nullptr) StartupLog(QString::fromUtf8(e.what()));
}

// Walks the lines of Version.Ext. A line that is not there, or a count or a
// table entry that is not a number, throws: the file is damaged. Counts are
// never used to size anything before their lines have been read, so a huge
// count in a short file ends at the missing line.
class TExtReader {
 public:
  TExtReader(const QStringList& lines, const QString& fileName) : lines_(lines), fileName_(fileName) {}

  QString Next() {
    if (position_ >= lines_.size()) {
      Signal(QStringLiteral("BibleDat.VersionExtLoad - Line ") + QString::number(position_ + 1) +
             QStringLiteral(" missing: ") + fileName_);
    }
    // Returns the line and then moves on, so from here position_ equals the number of the line
    // just read, counted from 1. That is why the messages in Number and Count use it as it stands,
    // while the one above has to add one.
    return lines_[position_++];
  }

  int32_t Number() {
    const QString line = Next();
    bool ok = false;
    const int32_t value = line.trimmed().toInt(&ok);
    if (!ok) {
      Signal(QStringLiteral("BibleDat.VersionExtLoad - Line ") + QString::number(position_) +
             QStringLiteral(" is not a number <") + line + QStringLiteral(">: ") + fileName_);
    }
    return value;
  }

  int32_t Count() {
    const int32_t count = Number();
    // The loops that use a count run while it is above zero, so a negative one would pass for an
    // empty table and the damage would go unnoticed.
    if (count < 0) {
      Signal(QStringLiteral("BibleDat.VersionExtLoad - Negative count in line ") +
             QString::number(position_) + QStringLiteral(": ") + fileName_);
    }
    return count;
  }

  // True when only blank lines (or none) are left: a stray empty line at the
  // end of an older file does not start the optional font lines.
  bool AtEnd() const {
    for (qsizetype i = position_; i < lines_.size(); ++i) {
      if (!lines_[i].trimmed().isEmpty()) return false;
    }
    return true;
  }

 private:
  // A reference and not a copy: the list of lines has to outlive the reader.
  const QStringList& lines_;
  QString fileName_;
  qsizetype position_ = 0;
};

// A slot is a length byte followed by its text. The length is cut to the slot's maximum, because a
// damaged byte can say up to 255 and would lead into the next slot. The result points into the
// record and is valid only while the record exists; later changes to the bytes show through it.
QByteArrayView SlotBytes(const std::array<uint8_t, kVersionStdSize>& record, int offset, int maximum) {
  const int length = std::min<int>(record[static_cast<size_t>(offset)], maximum);
  return QByteArrayView(reinterpret_cast<const char*>(record.data() + offset + 1), length);
}

// The whole slot is zeroed first, so that nothing of a longer earlier text is left behind the new
// one. One byte of the width belongs to the length, so the text is cut at width minus one, and a
// width above 256 would no longer fit the length byte.
void WriteSlot(std::array<uint8_t, kVersionStdSize>& record, int offset, int width, const QByteArray& bytes) {
  const int length = std::min<int>(static_cast<int>(bytes.size()), width - 1);
  std::fill_n(record.begin() + offset, width, uint8_t{0});
  record[static_cast<size_t>(offset)] = static_cast<uint8_t>(length);
  std::copy_n(reinterpret_cast<const uint8_t*>(bytes.constData()), length, record.begin() + offset + 1);
}

// Kept inside a function so that it is constructed on first use. The declaration below needs it
// while static objects are still being set up, when their order across source files is not fixed.
TModuleRootsProvider& RootsProvider() {
  static TModuleRootsProvider provider;
  return provider;
}
const TSeamDeclaration rootsSeam("BibleDat.moduleRootsProvider", RootsProvider());

// The folder's path with symbolic links resolved; empty when it does not
// exist.
QString CanonicalFolder(const QString& folder) {
  return QFileInfo(UnMakePath(Platform::ResolvePath(MakePath(folder)))).canonicalFilePath();
}

// Strictly below: a folder is not below itself. The slash added to the root keeps a mere common
// beginning from matching, so /mods/ab is not below /mods/a. Both arguments must already be
// resolved paths; an empty one, meaning a folder that does not exist, gives false.
bool IsBelow(const QString& canonical, QString canonicalRoot) {
  if (canonical.isEmpty() || canonicalRoot.isEmpty()) return false;
  if (!canonicalRoot.endsWith(QLatin1Char('/'))) canonicalRoot += QLatin1Char('/');
  return canonical.size() > canonicalRoot.size() && canonical.startsWith(canonicalRoot);
}

}  // namespace

bool TDBControl::Flag(uint8_t bit) const {
  return (StdByte(kFlags) & bit) != 0;
}

// All flags share one byte, so it is read, changed in one bit and written back, leaving the
// neighbouring flags as they were.
void TDBControl::SetFlag(uint8_t bit, bool on) {
  const uint8_t flags = StdByte(kFlags);
  SetStdByte(kFlags, on ? (flags | bit) : (flags & ~bit));
}

bool TDBControl::GetWindowsAnsiCharSetFlg() const {
  return Flag(kFlagWindowsAnsi);
}
void TDBControl::SetWindowsAnsiCharSetFlg(bool on) {
  SetFlag(kFlagWindowsAnsi, on);
}
bool TDBControl::IsUnicodeCompiledModule() const {
  return Flag(kFlagUnicodeCompiled);
}
bool TDBControl::GetUnicodeTokens() const {
  return Flag(kFlagUnicodeWordList);
}
void TDBControl::SetUnicodeTokens(bool on) {
  SetFlag(kFlagUnicodeWordList, on);
}
bool TDBControl::GetUseModuleFont() const {
  return Flag(kFlagUseModuleFont);
}
void TDBControl::SetUseModuleFont(bool on) {
  SetFlag(kFlagUseModuleFont, on);
}

// Two kinds of failure are kept apart. A loader that returns false means the header is not
// available or was rejected, and the call just ends; a loader that throws means the content is
// damaged, and the folder is then handed to the quarantine. After false the object can hold partly
// read data, so its answers should not be used.
bool TDBControl::VersionLoad(const QString& dir, const QString& extDir) {
  // A repeated call for the same folder is answered from memory. Only dir is compared, so neither
  // a different extDir nor a change on disk causes a new read until VersionClear has run.
  if (!FLoadedPath.isEmpty() && FLoadedPath == dir) return true;
  VersionClear();

  bool damaged = false;
  bool loaded = false;
  try {
    loaded = VersionExtLoad(extDir);
  } catch (const std::exception& e) {
    LogUnlessSignalled(e);
    SignalContinue(QStringLiteral("Damaged Version.Ext File <<") + extDir + kDamagedTail);
    damaged = true;
  }
  if (loaded) {
    try {
      loaded = VersionStdLoad(dir);
      if (loaded) FLoadedFormat = VersionId();
    } catch (const std::exception& e) {
      LogUnlessSignalled(e);
      SignalContinue(QStringLiteral("Damaged Version File <<") + dir + kDamagedTail);
      damaged = true;
      loaded = false;
    }
  }
  if (loaded) {
    FLoadedPath = dir;
    return true;
  }

  FLoadedPath.clear();
  // A plain false must not get this far: the file may merely have been unreadable for the moment,
  // and an obsolete module has already been dealt with by RejectObsolete.
  if (damaged) {
    // The folder is moved aside rather than deleted: a module that only
    // looks damaged to this reader, or one the user put there by hand, can
    // still be recovered.
    StartupLog(QStringLiteral("BibleDat.VersionLoad - Removing Module <<") + dir + QStringLiteral(">>"));
    QuarantineModuleDirectory(dir);
    ForceReconfigureAndShutDown();
  }
  return false;
}

// Both results are fetched before they are combined, so a failure with the first file does not
// keep the second from being written.
bool TDBControl::VersionSave(const QString& dir) {
  const bool std = VersionStdSave(dir);
  const bool ext = VersionExtSave(dir);
  return std && ext;
}

bool TDBControl::VersionStdSave(const QString& dir) {
  return VersionStdSaveFile(PathCombine(dir, QString::fromLatin1(kVersionStdFile)));
}

bool TDBControl::VersionStdSaveFile(const QString& path) {
  // The two flags are set in the object as well as in the file, so a header read as an older kind
  // reports itself as Windows ANSI and Unicode compiled after a save.
  SetFlag(kFlagWindowsAnsi, true);
  SetFlag(kFlagUnicodeCompiled, true);
  // Has to match the test in VersionStdLoad, which rejects a file whose flag promises the full
  // record but whose length falls short of it.
  const int32_t size = Flag(kFlagUnicodeHotTokens) ? kVersionStdSize : kVersionStdShortSize;

  // The file layer writes beside the old file and replaces it only once the
  // new one is complete, so a failed save leaves the old header intact.
  TFileRec* file = nullptr;
  if (!VBOpen(path, kOpenCreate, file)) return false;
  // The result is kept instead of returned at once, because the file must be closed whether or not
  // the write succeeded. Success needs all three: the write, the close and a last I/O result of
  // zero.
  const bool written = PutRec(FVersionStd.data(), size, file);
  try {
    VBClose(file);
  } catch (const SystemError&) {
    return false;  // the short file was dropped and the fault logged
  }
  return written && LastIOResult == 0;
}

// Returns false so that callers can end with it directly. No exception is thrown, so VersionLoad
// neither reports damage nor forces a shutdown; the folder is noted in the shared list and offered
// to the quarantine.
bool TDBControl::RejectObsolete(const QString& dir, const QString& reason) {
  ObsoleteVersionDirectories += QLatin1Char(' ') + dir + reason;
  QuarantineModuleDirectory(dir);
  return false;
}

bool TDBControl::VersionStdLoad(const QString& dir) {
  // Tested before the header is opened: the marker file alone is enough to reject the folder,
  // whatever Version.Dat contains.
  if (File_Exists(PathCombine(dir, QString::fromLatin1(kObsoleteModuleMarker)))) {
    return RejectObsolete(dir, QString());
  }

  const QString path = PathCombine(dir, QString::fromLatin1(kVersionStdFile));
  TFileRec* file = nullptr;
  if (!VBOpen(path, kOpenRead, file)) return false;
  // The record is zeroed before the read, so after a file in the shorter layout the bytes beyond
  // its end are zero and not left over from a previous module.
  VersionStdClear();
  FHotTokens.fill(QString());
  int32_t count = kVersionStdSize;
  const bool read = GetRec(FVersionStd.data(), count, file);
  // Copied before the close, since the file record should not be used once VBClose has had it.
  const int32_t ioResult = file->IOResultCode;
  VBClose(file);
  if (ioResult != 0) return false;  // reported by the file layer; the medium, not the module
  // A read that failed without an I/O error is treated as zero bytes, which sends it into the
  // truncated case below.
  if (!read) count = 0;

  // Only the older layout's bytes or the whole record are a header; less is
  // a truncated file, and so is a record whose flag claims the whole layout
  // but whose Unicode hot tokens are cut off.
  if (count < kVersionStdShortSize) {
    Signal(QStringLiteral("BibleDat.VersionStdLoad - Version.Dat holds ") + QString::number(count) +
           QStringLiteral(" bytes, less than a header: ") + path);
  }
  if (Flag(kFlagUnicodeHotTokens) && count < kVersionStdSize) {
    Signal(QStringLiteral("BibleDat.VersionStdLoad - Version.Dat holds ") + QString::number(count) +
           QStringLiteral(" bytes but is marked as the full header: ") + path);
  }

  // The verse count sizes the reader's tables and bounds every verse it is
  // asked for.
  if (NumberOfVerses() < 1 || NumberOfVerses() > CompiledModuleFormat::kMaxVerses) {
    throw SystemError(QStringLiteral("BibleDat.VersionStdLoad - Version.Dat gives ") +
                      QString::number(NumberOfVerses()) + QStringLiteral(" verses: ") + path);
  }

  DecodeHotTokens();
  // Replaces a text module's code in memory by the one ConvertTextModuleCodeToModuleCode gives for
  // it. The file is not rewritten here; the new code reaches it only if the header is saved.
  SetModuleCode(static_cast<uint8_t>(ConvertTextModuleCodeToModuleCode(ModuleCode())));
  // The themes module once shipped with the topics code; it is a dictionary.
  if (CompareModuleAbr(ModuleAbr(), QStringLiteral("Themes")) == 0 && ModuleCode() != mcDictionary) {
    if (IsPocketPCExist()) {
      SignalContinue(QStringLiteral(
          "Bibledat.VersionStdLoad:  Obsolete modules found. Download English Kavrin to correct."));
    }
    SetModuleCode(mcDictionary);
  }
  // Sets this module's code page and flag by name before the tests below, which it then passes
  // whatever its header said.
  if (CompareModuleAbr(ModuleAbr(), QStringLiteral("HebGer")) == 0) {
    SetStdByte(kCodePage, 0);
    SetFlag(kFlagWindowsAnsi, true);
  }
  // Pages 1 and 3 are read as 0, which leaves 0 and 4 as the accepted values. A header with 3
  // therefore loads with 0, while one with 2 is rejected in the next line.
  if (CodePage() == 1 || CodePage() == 3) SetStdByte(kCodePage, 0);
  if (CodePage() != 0 && CodePage() != 4) return RejectObsolete(dir, QStringLiteral(" (CodePage)"));
  // At this point the page is 0 or 4. Page 4 passes without either flag; page 0 needs at least one
  // of them. The flag is set only after this test, which could otherwise not fail.
  if (!IsUnicodeCompiledModule() && !GetWindowsAnsiCharSetFlg() && CodePage() != 4) {
    return RejectObsolete(dir, QStringLiteral(" (ASCII)"));
  }
  SetFlag(kFlagWindowsAnsi, true);
  return true;
}

// Fills FHotTokens, the texts GetHotTokens returns, from the raw record, so it must run again
// whenever the record's bytes are replaced. One flag decides for all slots whether the Unicode or
// the short layout is read.
void TDBControl::DecodeHotTokens() {
  const bool unicodeHot = Flag(kFlagUnicodeHotTokens);
  const bool unicodeCompiled = IsUnicodeCompiledModule();
  for (int slot = kFirstHotSlot; slot <= kLastHotSlot; ++slot) {
    QString text;
    if (unicodeHot) {
      text = UnicodeInsertPunctuationSpaces(
          RawStringToUnicode(SlotBytes(FVersionStd, HotTokenUnicodeOffset(slot), kHotTokenUnicodeBytes)));
    } else {
      // The single characters are exchanged first and the result is converted afterwards. For a
      // module compiled as Unicode both steps leave the text alone.
      text = TranslateLegacyTokens(
          ShortStringToUnicode(SlotBytes(FVersionStd, HotTokenShortOffset(slot), kHotTokenShortChars)),
          unicodeCompiled);
      if (!unicodeCompiled) text = ConvertCompiledTokenToUnicode(text);
    }
    FHotTokens[static_cast<size_t>(slot)] = text;
  }
}

// Reads the lines in the very order VersionExtSave writes them; a line added in one place must be
// added in the other. False means the file could not be loaded, and the old contents are then
// still there; damaged content throws instead.
bool TDBControl::VersionExtLoad(const QString& dir) {
  QStringList lines;
  const QString path = PathCombine(dir, QString::fromLatin1(kVersionExtFile));
  if (!LoadFromFile(lines, path)) return false;
  VersionExtClear();
  TExtReader reader(lines, path);
  TVersionExt& ext = FVersionExt;
  ext.moduleAbr = reader.Next();
  ext.associatedBible = reader.Next();
  ext.title = Trim(reader.Next());
  ext.author = Trim(reader.Next());
  ext.copyrightHolder = reader.Next();
  ext.creator = reader.Next();
  ext.creationDatePlace = reader.Next();
  // The line of categories exists only if the count is above zero, and holds all of them. The
  // count serves as a yes or no and is not compared with how many categories the line yields.
  if (reader.Count() > 0) ext.categories = ConvertToInternalCategories(reader.Next(), ext.moduleAbr);
  for (int32_t n = reader.Count(); n > 0; --n) ext.bookNames << reader.Next();
  for (int32_t n = reader.Count(); n > 0; --n) ext.bookAbbreviations << reader.Next();
  for (TArrayOfInt* table : {&ext.bookIndex, &ext.chapterIndex, &ext.versesPerChapter}) {
    for (int32_t n = reader.Count(); n > 0; --n) table->push_back(reader.Number());
  }
  // The three font lines are optional as a group. The middle one is a separator that is read and
  // dropped; if the group has begun, a missing line counts as damage.
  if (!reader.AtEnd()) {
    ext.fontName = SetModuleFontForXPAndWine(ext.moduleAbr, reader.Next());
    (void)reader.Next();
    ext.fixedFontName = reader.Next();
  }
  return true;
}

// Tables the canon can supply are removed first, so their counts are written as 0. For a Bible
// with standard names that makes 7 text lines, 6 lines with a 0 and 3 font lines, 16 in all.
// Loading them leaves the tables empty, and the getters go to the canon.
bool TDBControl::VersionExtSave(const QString& dir) {
  VersionOptimizeStructures();
  const TVersionExt& ext = FVersionExt;
  QStringList lines;
  lines << ext.moduleAbr << ext.associatedBible << ext.title << ext.author << ext.copyrightHolder
        << ext.creator << ext.creationDatePlace << QString::number(ext.categories.size());
  if (!ext.categories.empty()) lines << ConvertToExternalCategories(ext.categories, ext.moduleAbr);
  for (const TArrayOfString* names : {&ext.bookNames, &ext.bookAbbreviations}) {
    lines << QString::number(names->size()) << *names;
  }
  for (const TArrayOfInt* table : {&ext.bookIndex, &ext.chapterIndex, &ext.versesPerChapter}) {
    lines << QString::number(table->size());
    for (int32_t value : *table) lines << QString::number(value);
  }
  lines << ext.fontName << QString::fromLatin1(kVersionExtFontSeparator) << ext.fixedFontName;
  return SaveToFile(lines, PathCombine(dir, QString::fromLatin1(kVersionExtFile)));
}

// ---- Hot tokens, categories -------------------------------------------------------

QString TDBControl::GetHotTokens(int32_t slot) const {
  if (slot < kFirstHotSlot || slot > kLastHotSlot) {
    SignalContinue(QStringLiteral("TDBControl.GetHotTokens: Delete or reload corrupted database module: ") +
                   ModuleAbr());
    return QString();
  }
  return FHotTokens[static_cast<size_t>(slot)];
}

// Keeps the decoded text and the record in step. The Unicode slot is written every time, the short
// slot only when each character is at most 127. The copy in memory keeps its full length while the
// slots cut it, so a long text can come back shorter after a save and a load.
void TDBControl::SetHotTokens(int32_t slot, const QString& text) {
  if (slot < kFirstHotSlot || slot > kLastHotSlot) RangeCheck("SetHotTokens", slot);
  FHotTokens[static_cast<size_t>(slot)] = text;
  QByteArray raw;
  UnicodeToRawString(text, raw);
  WriteSlot(FVersionStd, HotTokenUnicodeOffset(slot), kHotTokenUnicodeWidth, raw);
  const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.unicode() <= 127; });
  if (ascii) {
    WriteSlot(FVersionStd, HotTokenShortOffset(slot), kHotTokenShortWidth,
              text.left(kHotTokenShortChars).toLatin1());
  } else {
    // Makes VersionStdSaveFile write the full record, which is the one that reaches to the Unicode
    // slots. An ASCII text set later does not clear the flag, as another slot may still need it.
    SetFlag(kFlagUnicodeHotTokens, true);
  }
}

bool TDBControl::GetHotTokensCase(int32_t slot) const {
  if (slot < 0 || slot >= kHotTokenCaseSlots) {
    SignalContinue(
        QStringLiteral("TDBControl.GetHotTokensCase: Delete or reload corrupted database module: ") +
        ModuleAbr() + QStringLiteral(" X=") + QString::number(slot) +
        QStringLiteral(" High(FVersionStd.HotTokensCase)=") + QString::number(kHotTokenCaseSlots - 1));
    return false;
  }
  // Any value other than zero counts as true, though SetHotTokensCase writes one particular value.
  // These slots count from 0, unlike the hot tokens, which run from kFirstHotSlot to kLastHotSlot.
  return StdByte(kHotTokensCase + slot) != 0;
}

void TDBControl::SetHotTokensCase(int32_t slot, bool flag) {
  if (slot < 0 || slot >= kHotTokenCaseSlots) RangeCheck("SetHotTokensCase", slot);
  SetStdByte(kHotTokensCase + slot, flag ? kHotTokenCaseTrue : 0);
}

QString TDBControl::GetCategoriesStr() const {
  return ConvertToExternalCategories(FVersionExt.categories, ModuleAbr());
}

// A category occurs at most once: one already in the list is ignored, even if another position was
// asked for. A position inside the list replaces the entry there; any other appends, so position 7
// in a list of two makes a third entry and leaves no gap.
void TDBControl::SetCategories(int32_t position, int32_t category) {
  if (IsValidCategory(category) < 0) {
    SignalContinue(QStringLiteral("BibleDat.SetCategories Invalid category: ") + QString::number(category) +
                   QStringLiteral(" (") + ModuleAbr() + QLatin1Char(')'));
    return;
  }
  TCategories& categories = FVersionExt.categories;
  if (std::find(categories.begin(), categories.end(), category) != categories.end()) return;
  if (position >= 0 && position < static_cast<int32_t>(categories.size())) {
    categories[static_cast<size_t>(position)] = category;
  } else {
    categories.push_back(category);
  }
}

// ---- Free routines of the header unit ---------------------------------------------

TCategories ConvertToInternalCategories(const QString& text, const QString& moduleAbr) {
  TCategories categories;
  // The text is read in fixed columns, three characters for a number and one between numbers: "012
  // 105" is read at positions 0 and 4 as 12 and 105. One surplus space would shift all groups
  // after it. A group that is no valid category is reported and skipped while the others are kept.
  for (qsizetype position = 0; position < text.size(); position += 4) {
    bool ok = false;
    int32_t category = text.mid(position, 3).toInt(&ok);
    if (!ok) category = -1;
    if (category == -1 || IsValidCategory(category) < 0) {
      SignalContinue(QStringLiteral("Redefine Categories for Module: ") + moduleAbr + QStringLiteral(" <") +
                     text + QLatin1Char('>'));
      continue;
    }
    categories.push_back(category);
  }
  return categories;
}

QString ConvertToExternalCategories(const TCategories& categories, const QString& moduleAbr) {
  QStringList numbers;
  for (int32_t category : categories) {
    if (IsValidCategory(category) < 0) {
      SignalContinue(QStringLiteral("Invalid Module Category: ") + moduleAbr + QStringLiteral(" <") +
                     QString::number(category) + QLatin1Char('>'));
      continue;
    }
    // Padded with zeros to three digits, so 7 becomes "007". The fixed columns in
    // ConvertToInternalCategories depend on this width and on the single space used for joining.
    numbers << QStringLiteral("%1").arg(category, 3, 10, QLatin1Char('0'));
  }
  return TrimLeft(numbers.join(QLatin1Char(' ')));
}

QString TranslateLegacyTokens(const QString& text, bool unicodeCompiled) {
  if (unicodeCompiled) return text;
  QString result = text;
  for (QChar& ch : result) {
    switch (ch.unicode()) {
      case 0x00FF:
        ch = QChar(0x001B);
        break;
      case 0x0178:
        ch = QChar(0x009A);
        break;
      case 0x0161:
        ch = QChar(0x0153);
        break;
      default:
        break;
    }
  }
  return result;
}

// Takes the setting from whichever module is current, and returns the text as it is when none is
// or when it is not a TDBControl. While a header is being loaded, the version with two arguments
// has to be used, because the module being read need not be the current one.
QString TranslateLegacyTokens(const QString& text) {
  const auto* header = dynamic_cast<const TDBControl*>(CurrentVersification());
  if (!header) return text;
  return TranslateLegacyTokens(text, header->IsUnicodeCompiledModule());
}

// Elsewhere than on Wine and Windows XP the stored font name is passed through. On those two it is
// ignored: the listed modules get the program's Greek or Hebrew font, and every other module gets
// an empty name. The module names are compared without regard to case.
QString SetModuleFontForXPAndWine(const QString& moduleAbr, const QString& fontName) {
  if (!IsWine() && !IsWinXP()) return fontName;
  const auto is = [&](const char* name) {
    return moduleAbr.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
  };
  if (is("BYZa") || is("MGreekM") || is("WHa")) return GreekFont();
  if (is("BHvp") || is("BHvpm")) return HebrewFont();
  return QString();
}

void ShowUndefinedModules() {}

// ---- Damaged and obsolete modules ---------------------------------------------------

void SetModuleRootsProvider(TModuleRootsProvider provider) {
  RootsProvider() = std::move(provider);
}

QStringList ModuleRoots() {
  // Asks the provider afresh on each call. While none is set the list is empty, and
  // QuarantineModuleDirectory then finds no root and leaves every folder where it is.
  return RootsProvider() ? RootsProvider()() : QStringList();
}

// Moves a module's folder into the Quarantine folder under the user data, but only after a row of
// tests. Each refusal is logged with its reason, returns false and leaves the folder untouched.
bool QuarantineModuleDirectory(const QString& dir) {
  const auto leave = [&](const char* reason) {
    StartupLog(QStringLiteral("BibleDat.QuarantineModuleDirectory - Module <<") + dir +
               QStringLiteral(">> left in place: ") + QLatin1String(reason));
    return false;
  };
  // The tests and the move all use the resolved path. A link inside a module root that leads to a
  // folder elsewhere is therefore judged by where it leads, and such a folder is left in place.
  const QString folder = CanonicalFolder(dir);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return leave("no such folder");
  if (!File_Exists(PathCombine(folder, QString::fromLatin1(kVersionStdFile))))
    return leave("not a module folder");
  const QStringList roots = ModuleRoots();
  const bool inRoot = std::any_of(roots.cbegin(), roots.cend(), [&](const QString& root) {
    return IsBelow(folder, CanonicalFolder(root));
  });
  if (!inRoot) return leave("not inside a module folder of the program");
  if (UDPath.trimmed().isEmpty()) return leave("no user data folder");
  const QString userData = CanonicalFolder(UDPath);
  // The target lies inside the user data folder, so moving a folder that contains it would mean
  // moving it into itself, along with the user's own files.
  if (userData == folder || IsBelow(userData, folder)) return leave("it holds the user data folder");

  const QString parent = PathCombine(UDPath, QStringLiteral("Quarantine"));
  if (!MakeDir(parent)) return leave("the quarantine folder cannot be made");
  const QString base =
      PathCombine(parent, QFileInfo(folder).fileName() + QLatin1Char('.') +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")));
  // The name carries the time only to the second. If it is already taken, -2, -3 and so on are
  // tried until a free one is found, so an earlier quarantined copy is not overwritten.
  QString target = base;
  for (int n = 2; Platform::PathExistsAnyCase(target); ++n)
    target = base + QLatin1Char('-') + QString::number(n);
  if (!DirectoryRename(folder, target)) return leave("the move failed");
  StartupLog(QStringLiteral("BibleDat.QuarantineModuleDirectory - Module <<") + dir +
             QStringLiteral(">> moved to <<") + target + QStringLiteral(">>"));
  return true;
}

// ---- Free routines on the current module -------------------------------------

std::optional<TBookChapterVerse> SplitAbsoluteVerse(const TVersification& header, int32_t verse) {
  // The last book whose first verse is at most the verse: the first verses
  // ascend, so a binary search finds it.
  int32_t low = 0;
  // Without any books this is -1, the loop does not run and the result is empty. The same happens
  // for a verse before the first book.
  int32_t high = header.NumberOfBooks() - 1;
  int32_t book = -1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    if (header.GetBookIndex(middle) <= verse) {
      book = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  if (book < 0) return std::nullopt;

  const int32_t first = header.GetBookChapterIndex(book);
  const int32_t next = header.GetBookChapterIndex(book + 1);
  // Catches a book without chapters, and also a module without index tables: there both queries
  // give -1, although the search above accepted a book because -1 is not greater than the verse.
  if (next <= first) return std::nullopt;
  // Modules with the code mcBook number their chapters from 0, the others from 1.
  const int32_t base = header.ModuleCode() == mcBook ? 0 : 1;
  // The verse's place within the book, counted from 1, which the loop below uses up chapter by
  // chapter. Verse 1560 of the Bible canon falls in Exodus, which starts at 1534, so rest is 27.
  // Chapter 1 has 22 verses, leaving 5; chapter 2 has 25, so the answer is book 1, chapter 2,
  // verse 5.
  int32_t rest = verse - header.GetBookIndex(book) + 1;
  // The book's chapters straight from the table where it holds them all;
  // one query a chapter otherwise (which reports an index outside it).
  const std::span<const int32_t> table = header.VersesPerChapterTable();
  // Tests both ends of the range once, which covers every chapter the loop visits and allows the
  // table to be read without a check on each access.
  const bool inTable = first >= 1 && next - 1 <= static_cast<int32_t>(table.size());
  const auto versesIn = [&](int32_t c) {
    return inTable ? table[static_cast<size_t>(c - 1)] : header.GetVersesPerChapter(c);
  };
  for (int32_t c = first; c < next; ++c) {
    const int32_t count = versesIn(c);
    if (rest <= count) return TBookChapterVerse{book, c - first + base, rest};
    rest -= count;
  }
  // Reached when the verse lies beyond the end of the last book, or of a book whose chapters add
  // up to less than its index says. The last verse of the book's last chapter is returned instead
  // of nothing: 31103 in the Bible canon gives Revelation 22, verse 21.
  return TBookChapterVerse{book, next - 1 - first + base, versesIn(next - 1)};
}

// Looks for an exact match, including case, and takes the first one. The abbreviation itself comes
// back when there is no current module, no match or no name, so the caller has something to show
// in each case.
QString BookAbrToBookName(const QString& abbreviation) {
  const TVersification* header = CurrentVersification();
  if (!header) return abbreviation;
  const int32_t books = header->NumberOfBooks();
  for (int32_t book = 0; book < books; ++book) {
    if (header->GetBookAbr(book) != abbreviation) continue;
    QString name = header->GetBooks(book);
    if (name.isEmpty()) return abbreviation;
    // Names are stored without a space after a leading digit, so "1Samuel" is returned as "1
    // Samuel". Only the first character is examined, and the space goes right after it.
    if (name.at(0) >= QLatin1Char('0') && name.at(0) <= QLatin1Char('9')) {
      name.insert(1, QLatin1Char(' '));
    }
    return name;
  }
  return abbreviation;
}

QString DefaultBookAbbreviation(int32_t book) {
  const TVersification* header = CurrentVersification();
  // Follows the current module, so the same number can give another abbreviation after the module
  // changes. Without a current module the result is an empty string.
  return header ? header->DefaultBookAbbreviation(book) : QString();
}
