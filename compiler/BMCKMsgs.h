#pragma once
// The message file tool ("Prepare Unicode Message File"): checks a translated
// message file against the English one section by section, reports every
// difference that would break the message catalogue, keeps the file sorted
// in message order, and when nothing is wrong writes its check line with the
// catalogue's own routine (MsgVerifyCrc, core/Msgs.h), so the catalogue
// accepts it. Problems go to the tool log (Tools.Err) while the system tools
// run; they are counted, and the check line is written only when there is
// none. The routines share their names with the catalogue's, so they live in
// their own namespace.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace BMCKMsgs {

// One section of a loaded message file: its header (the first token of the
// header line; "_ZEnd" for the check line) and the number of its lines that
// do not begin with "//", plus 1000 when one of them begins with "/*".
struct TMessageHeader {
  QString header;
  int count = 0;
};
using TMessageHeaders = std::vector<TMessageHeader>;

constexpr int kEndMarkCount = 1000;

// Checks the target file against HDPath + "Messages.Eng" and, when no problem
// was counted, writes the target's check line. A target without a
// three-letter language extension only logs how to use the tool. The target
// is saved sorted in any case. True when no problem was counted.
bool PrepareUnicodeMessageFile(const QString& targetFile);

// Loads a message file (its encoding found from the file), sorts it, makes a
// "/*" line exact and pulls indented comments to the left. False, logged,
// when the file cannot be read.
bool LoadMessages(QStringList& lines, TMessageHeaders& headers, const QString& fileName);

// Puts the sections in message order (the order of the catalogue's built-in
// names; unknown headers after the last known message, before the check
// line), keeping the lines of each section in their order. Lines before the
// first header stay first. Every header not above its predecessor afterwards
// is logged as a sort error.
void SortMessageFile(QStringList& lines);

// Orders two headers (their first tokens) in message order: negative, 0 or
// positive.
int SortCompare(const QString& a, const QString& b);

// The class of a header (core/Msgs.h TMessageClass), 0 for any other.
uint8_t GetMessageClassForHeader(const QString& header);

// Compares the hot keys of one Form or PopMenu section of both files: a lost
// hot key or a "&" at the end of a line is counted in `errors`; a hot key
// used twice in the section is only logged.
void CheckForDuplicateHotKeys(const QStringList& english, const QStringList& target, const QString& header,
                              int& errors);

// The main window's section must keep every "$" (tool bar name) of the
// English file. Returns the number of problems.
int VerifyMessageComments(QStringList english, QStringList target);

}  // namespace BMCKMsgs

// Registers the tool "Prepare Unicode Message File": it checks the file
// named in the source box.
void InitialBMCKMsgs();
