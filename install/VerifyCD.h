#pragma once
// The integrity list of a program medium: `filechk.lst` names every file of
// the medium, `filechk.crc` holds one 16-bit check value per listed file
// (2 bytes each, low byte first, same order, no header). Both lie in the
// medium's program folder (CDPath).
//
// An entry is a file's path below the medium's root, in lower case, with a
// leading "/" ("/qel/bible/kjv/text.dat"). The medium's root is the folder
// that holds the program folder (CDPath is the root + "Qel/"); the file of an
// entry is the root followed by the entry, found whatever its case.
//
// The check value of an entry is a CRC-16 (reflected polynomial 0xA001,
// started at 0xFFFF, no final XOR) over the bytes of its file name in the
// system code page and then over the file's content, folded into a valid DOS
// time word (FixCRC). A file that cannot be opened gives the CRC of its name
// alone, not folded.
//
// TMediumCheck runs one check or one lock. It reports through callbacks: the
// progress text (the status line), each error line, and a pump for pending
// events, so a window stays responsive and can set `stop`. Headless, GUI
// thread only.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// The lead-ins and results the dialog takes from its message (lines 3 to 8).
struct TIntegrityTexts {
  QString complete;    // status after a clean check or a lock
  QString failure;     // status after a check with errors or a failed step
  QString badFile;     // a file name with characters outside the allowed set
  QString badFolder;   // a folder name with such characters
  QString mismatch;    // a check value that differs, or a list of the wrong length
  QString cannotOpen;  // a file that cannot be opened
};

// The work files and installer files that are never compared: "qel.ex_",
// "qelxp.ex_", "cdverify.exe", "common.801", "filechk.crc", "lang???.801"
// and any file named "Install" with an extension; all ignoring case.
bool SkipFile(const QString& path);

// The characters a listed name may hold: ASCII letters and digits,
// "(", ")", ".", ":", "_", "~" and the path delimiter.
bool IsIntegrityNameCharacter(QChar ch);

// The medium's root for a program folder: its parent folder, with a trailing
// delimiter ("/media/cd/Qel/" gives "/media/cd/").
QString MediumRootOf(const QString& mediumPath);

// The confirmation a lock asks before deleting work files: the files it
// would delete; True lets it go on.
using TConfirmDeletion = std::function<bool(const QStringList& files)>;

class TMediumCheck {
 public:
  struct Callbacks {
    std::function<void(const QString&)> status;     // the status line
    std::function<void(const QString&)> errorLine;  // a line of the error list
    std::function<void()> pump;                     // hand pending events on
  };

  // mediumPath: the medium's program folder with a trailing delimiter.
  TMediumCheck(const QString& mediumPath, const TIntegrityTexts& texts, Callbacks callbacks);

  // Both files are there, so a check can run.
  bool CanCheck() const;
  // The length of filechk.crc in bytes / 2 (0 when it is missing).
  int ExpectedEntryCount() const { return expected_; }

  // Recomputes every listed file's value and reports each one that differs,
  // cannot be read or has a bad name; stops after more than 100 counted
  // errors or when `stop` is set. True when nothing was counted. The status
  // shows the completion or the failure text afterwards.
  bool Check();

  // Prepares the medium below `root` (the folder the developer chose, with a
  // trailing delimiter; the program folder is root + "Qel/"): work files
  // are deleted once `confirm` agrees (never anything outside `root`), the
  // list of the remaining files is written and each one's value computed.
  // False (failure text) when the user declines, the program folder is
  // missing, a file cannot be written or `stop` is set before the values
  // are written (the earlier list and values are left as they were); True
  // shows the completion text with the size in MB.
  bool Lock(const QString& root, const TConfirmDeletion& confirm);

  // The value of one entry; shows the progress text and adds to the size
  // total and the error lines on the way. index counts from 0.
  uint16_t ComputeCRCForFile(const QString& entry, int index);

  int ErrorCount() const { return errorCount_; }
  // Sum over the files read of (length + 2047) / 2048.
  int64_t SizeBlocks() const { return sizeBlocks_; }
  const QStringList& Entries() const { return entries_; }

  // Set by the window's Exit; both loops test it before each entry.
  bool stop = false;

 private:
  void Error(const QString& leadIn, const QString& subject, bool counted);
  void Pump() const;
  QString FullPath(const QString& entry) const;

  QString mediumPath_;
  QString root_;
  TIntegrityTexts texts_;
  Callbacks callbacks_;
  QStringList entries_;
  int expected_ = 0;
  int errorCount_ = 0;
  int64_t sizeBlocks_ = 0;
  QString progress_;
};
