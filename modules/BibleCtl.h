#pragma once
// The vocabulary of the module catalogue: module codes and their note types,
// code pages, languages, valid abbreviations and aliases, alternate titles,
// and the small converters and system report of the catalogue unit.

#include <QString>
#include <cstdint>

#include "core/QelTypes.h"

// Module codes, stored with every catalogue entry and module header as a
// byte. The names are those of ConvertFromModuleCode.
enum TModuleCode : int32_t {
  mcBible = 0,
  mcNonStdBible = 1,
  mcGreek = 2,
  mcHebrew = 3,
  mcTopics = 4,  // kept only as an alias of mcBook
  mcBook = 5,
  mcNotes = 6,
  mcXrefs = 7,
  mcDictionary = 8,
  mcUndefined = 9,
  mcImage = 10,
  mcApocrypha = 11,
  mcControl = 12,  // system entries
  mcReserved13 = 13,
  mcKoran = 14,
  mcMMPlayer = 15,
  mcSPlayer = 16,
  mcExplorer = 17,
  mcDocument = 18,
  mcLibraryIndex = 19,
  mcBibleText = 20,  // the text (note set) forms of 0, 1, 11 and 14
  mcThemes = 21,
  mcNonStdBibleText = 22,
  mcApocryphaText = 23,
  mcKoranText = 24,
  mcLatin = 25,
  mcPocketPC = 26,
  mcAudio = 27,
  mcReserved28 = 28,
};
constexpr int32_t kLastModuleCode = 28;
