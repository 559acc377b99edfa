#pragma once
// The message catalogue: every text the user sees is a numbered message of
// the message file of the user's language ("Messages." + language code in
// the program folder). This unit loads and verifies that file and serves its
// messages: single lines, running texts, lists, error, warning and status
// reports and yes/no questions. Boxes go through the box seam
// (platform/Boxes.h), so the unit itself never opens a window.
//
// The file is a series of sections, one per message id 1 to 364 in id
// order, each headed "_" + the message's built-in name; the last header is
// the check line "_ZEnd " + check text. A message that callers read as a
// running text or a list ends with a line "/*". See data/Messages.Eng.
//
// Ids count from 1 (0 means "the next line of the current message" in
// GetMessage). Help topics count from 0 (the contents). GUI thread only.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/IoLib.h"

constexpr int kMessageCount = 364;    // ids 1..364; 364 is the check line
constexpr int kHelpTopicCount = 150;  // topics 0..149

// Message classes, by the prefix of the section header.
enum TMessageClass : uint8_t {
  mcUnknown = 0,
  mcControl = 1,  // "_Control": control data and lists
  mcError = 2,    // "_Error": an error report
  mcForm = 3,     // "_Form": the captions of a form
  mcHint = 4,     // "_Hint"
  mcList = 5,     // "_List"
  mcPopMenu = 6,  // "_PopMenu"
  mcQuery = 7,    // "_Query": a yes/no question
  mcStatus = 8,   // "_Status": an information report
  mcWarning = 9,  // "_Warning"
  mcZEnd = 10,    // "_ZEnd": the check line
};

// Results of LoadMessages.
enum TLoadMessagesResult : int {
  lmLoaded = 0,
  lmFileNotFound = 1,
  lmFileCorrupt = 2,
  lmCategoriesWrong = 3,
};

// Dialog types of the program's message box: TMsgDlgType (core/IoLib.h).
// Button flag: the second button of a question reads Cancel instead of No.
constexpr uint16_t kButtonsOkCancel = 8;
// Answers of the program's message box.
constexpr int kDialogAnswerYes = 6;  // OK or Yes
constexpr int kDialogAnswerNo = 7;   // No, Cancel, or closed without a button

// Set from lines 3 and 4 of message 1 by the start-up.
extern QString MapsModuleAbbreviation;
extern QString WebHelpBaseAddress;
// Ask the web-help question at the first help request; open web pages.
extern bool AskWebHelp;
extern bool UseWebHelp;
// The library category numbers of message 19, in list order. (A module's
// own category list is the type TCategories of the module header.)
extern std::vector<int32_t> LibraryCategories;

// ---- Loading ----------------------------------------------------------------

// Loads and verifies a message file: lmLoaded, lmFileNotFound (box "Message
// file not found: "), lmFileCorrupt (damaged check line at the developer
// level, a missing or misplaced header, a 365th header), lmCategoriesWrong.
// A damaged check line below the developer level still loads, but sets
// ReconfigureAtShutdown and starts the main window's close timer (5372 ms).
// Copies of a failing file go to UDPath as "Messages.Raw" and "Messages.CRC".
int LoadMessages(const QString& fileName);

bool IsMessageFileLoaded();

// Forgets the loaded file and the read position (the unit's start state).
void InitialMsgs();
void FinalMsgs();

// ---- Reading ------------------------------------------------------------------

// id > 0: line 1 of message id, and the read position moves there; id 0: the
// next line of the current message; empty at the end of the message (which
// is reported for Control, Form and PopMenu messages). Trailing blanks are
// removed. Without a loaded file: "Msg: " + the name of id (empty for 0).
QString GetMessage(int id);

// The remaining lines of the current message up to its "/*" line, joined
// with single blanks.
QString GetMessageText();

// Reads message id as a list: appends its lines up to "/*" to `list` (a
// first line "/*" leaves the list untouched); in every line but the first
// the first "%1" becomes `value` when that is not empty. For message 19 the
// list is cleared first and each "nnn Name" line adds "Name" with the number
// as its object. `objects`, when given, receives the item objects parallel
// to the list (0 for other messages).
void GetMessageList(int id, QStringList& list, const QString& value = QString(),
                    std::vector<int32_t>* objects = nullptr);

uint8_t GetMessageClass(int id);
// The class whose prefix starts the header line; 0 (reported) when none.
uint8_t GetMessageClassFromHeader(const QString& header);

// Reports a current message that was not read to its end, then forgets the
// read position. ClearExcessMessageLines forgets it without checking.
void CheckExcessMessageLines();
void ClearExcessMessageLines();

// The built-in name of a message id ("" for 0 and ids out of range), and
// the id of a name (0 when it is none).
QString MessageName(int id);
int MessageIdForName(const QString& name);

// text + " [" + name of id + "]".
QString AssignMessageId(const QString& text, int id);

// The caption of a report or question box: the caption alone, and in debug
// mode with the message's name in square brackets after it.
QString BoxCaption(const QString& caption, int id);

// ---- Reports and questions --------------------------------------------------

// Reports an Error (error box), Status (information box) or Warning
// (warning box) message. The detail, cut to 256 characters and "…", takes
// the place of every "%1" in the text, or is appended as " <<detail>>". The
// finished text is shown when `show` (caption: line 1, see BoxCaption),
// written to the start-up log when `log`, and returned. A message of
// another class is refused with an internal-error box and an empty result.
QString ErrMsgRtn(int id, const QString& detail = QString(), bool log = true, bool show = true);

// Asks the question of a Query message (caption: the query caption of
// message 10, see BoxCaption); true when the user answers Yes. The help topic,
// when not 0, puts a Help button on the box.
bool QueryMessage(int id, const QString& detail = QString(), uint8_t helpTopic = 0);
// The same question, answered as the box answered it (platform/Boxes.h):
// Yes (or OK), No, or Cancel for a box put away without an answer.
int QueryMessageAnswer(int id, const QString& detail = QString(), uint8_t helpTopic = 0);

// Shows a plain text in the program's message box ("\n" becomes a line
// break); the question type is used whenever buttonFlags holds
// kButtonsOkCancel. True when the answer is OK or Yes.
bool MessageBox(const QString& text, uint8_t dialogType, uint16_t buttonFlags, const QString& caption);

// The program's message box through the box seam: one OK button for types
// 0 to 2, Yes/No (or OK/Cancel with kButtonsOkCancel) for type 3. Returns
// kDialogAnswerYes or kDialogAnswerNo.
int ProgramMessageBox(const QString& text, const QString& caption, uint8_t helpTopic, uint8_t dialogType,
                      uint16_t buttonFlags);

// Appends a line break and the text to the clipboard and returns the text's
// display form: the text, a line break and " <" + installer text 31 + ">",
// with every "\n" written in the text (backslash, n) turned into a line
// break. Line breaks are "\n".
QString CopyMessageToClipboard(const QString& text);

// ---- File format helpers ------------------------------------------------------

// Applies the comment rules of message files to every line: a comment runs
// from the first "//" to the end of the line, except that the first "//www."
// and the first "http://" of a line are kept (and "/$" written in the file
// stands for "//"); trailing blanks are removed; a line that held only a
// comment disappears, an empty line stays.
void StripComments(QStringList& list);

// Adds to the menu hot-key characters every character marked with "&" in
// the lines (not "& " and not "&&").
void SetHotKeys(const QStringList& list);
void AddHotKeyToSystem(QChar key);
// The characters menus may take as automatic hot keys (digits, "A" to "Z"
// and every character added since).
QString MenuHotKeys();

// Verifies the check line of a message file's lines (read without code-page
// conversion) and rewrites it: appends "_ZEnd ?????" when the last line is no
// check line, right-trims every other line and replaces the last line by
// "_ZEnd " + the computed check text. True when the stored check matched.
// The message file tool writes check lines with this same routine.
[[nodiscard]] bool MsgVerifyCrc(QStringList& list);

// Encodes a check value as printable text, least significant digit first;
// 0 gives an empty text.
QString MsgCrcCreator(uint32_t value);

// ---- Library categories -----------------------------------------------------

void InitialLibraryCategories();
// The index of the category in LibraryCategories, -1 when it is not there.
int IsValidCategory(int32_t category);
// Checks message 30 against LibraryCategories; every finding is reported.
bool CheckCategories();

// ---- Help ---------------------------------------------------------------------

QString HelpTopicName(int topic);
uint8_t HelpContextId(int topic);

// Chooses how help is shown; called at start-up once the language is known.
void SetUpSystemHelpPath();

// Opens help for a topic (0 = the contents). There is no compiled help
// viewer here: the topic's page is opened from the local copy of the help
// pages ("Source/Html/" under the program folder) when it is installed,
// else from WebHelpBaseAddress.
void TB_Help(uint8_t topic, const QString& helpFile = QString());
// What help does first: the text windows stop reading aloud and forget the
// window opened last (the text windows install it; nothing without).
void SetHelpPrefixRoutine(std::function<void(const QString& caller)> routine);

// The page of a topic: "source/html/" + lower-cased topic name + ".htm".
QString HelpPageName(int topic);

// Developer aid: writes "Qel.H" into UDPath with one "#define IDH_" line per
// topic 1 to 149.
void UpdateQelHpj();
