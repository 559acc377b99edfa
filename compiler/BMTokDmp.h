#pragma once
// "Create Module Unqiue Word List" (tool 14): the word list of a compiled
// module written as two plain text files in the destination folder, one
// word a line in word-list order: name + ".Upr" holds the words that begin
// with a capital letter, name + ".Lwr" those that begin with a small letter.
// Words beginning with anything else (digits, the mark strings) are in
// neither. A Hebrew module (code page 5) has each word written reversed.
//
// The module is named by the source folder (without its delimiter) and must
// be an active catalogue module in compiled form. Runs inside the shown run
// context (SystemTools). GUI thread only.

// True when the module was found in compiled form (the files may still have
// failed to open, which is logged).
[[nodiscard]] bool CreateUniqueWordList();

// Registers tool 14 with the tool catalogue.
void InitialBMTokDmp();
