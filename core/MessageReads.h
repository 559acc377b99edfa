#pragma once
// The reads the program makes of its message file, declared in one table,
// and the check of a message file against them. A read names a message and
// how the code takes it: so many lines and no more, the first lines of a
// longer message, a few lines and then a running text up to its "/*" line,
// or a list up to "/*" with at least so many items. Reports and questions
// (ErrMsgRtn, QueryMessage) need no row: every message of those classes is
// checked as a caption and a text ending in "/*".
//
// The table is held to the code by scripts/check_message_reads.py (run as a
// test): every read in the sources resolves to a message, and every message
// read by GetMessage or GetMessageList has a row of the same kind; where
// the number of lines read is plain from the code, the row's count is
// compared too. The shipped file is held to the table by the message tests,
// and the message file tool checks a translation with the same rules.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

enum class TMessageReadKind : uint8_t {
  Lines,  // exactly `lines` lines; no "/*" line
  First,  // the first `lines` lines of a longer message (the rest is skipped); no "/*" among them
  Text,   // `lines` lines, then a running text up to the message's closing "/*"
  List,   // lines up to the closing "/*", at least `lines` of them
};

struct TMessageRead {
  int id = 0;
  TMessageReadKind kind = TMessageReadKind::Lines;
  int lines = 0;
};

// The lines of every message of a message file's lines as stored (comments
// are stripped as the catalogue strips them), by id from 1; a message whose
// header is missing is absent (empty list, `present` false).
struct TMessageSections {
  std::vector<QStringList> lines;
  std::vector<bool> present;
};
TMessageSections SplitMessageFile(const QStringList& fileLines);

// ---- Reading and reporting (defined with the catalogue, core/Msgs.cpp) -------

// Every line of message id up to its end (or its "/*" line), from line 1;
// the read is complete, so nothing is reported for the lines a caller does
// not use. In debug mode line 1 of a Form message carries the message's name
// as GetMessage gives it. Empty without a loaded file.
QStringList GetMessageLines(int id);

// Line `index` of lines GetMessageLines gave, or `fallback` when the line is
// missing or empty (no message file, an older one).
QString MessageLineOr(const QStringList& lines, int index, const char* fallback);

// Shows a report message as ErrMsgRtn does, but in an information box and
// without logging: for an ordinary state of the program that the message
// file files among the errors (no bookmarks yet, an empty verse list).
QString InformMsgRtn(int id, const QString& detail = QString());

// Where a reader finds the help page of a topic: the web address, or
// without web help the local file. TB_Help names it in the box
// kErrorLinkNotOpened when no page could be opened.
QString HelpAddress(int topic);

// ---- The check ------------------------------------------------------------------

// Every disagreement between a message file's lines and the program's reads,
// one text per finding, naming the message ("ControlDesktops: ...").
// Empty when the file serves every read.
QStringList CheckMessageReads(const QStringList& fileLines);
